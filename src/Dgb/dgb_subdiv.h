#pragma once
// The subdivision settings dialog of the edge subdivision page.

typedef struct DgbSubDiv {
  int sdv_opt;      // 0 number of segments, 1 segment length
  float len_sdv;    // segment length
  int n_sdv;        // number of segments
  int ratio_first;  // ratio between the first and the last segment
  int ratio_last;
  int bias;         // 0 kalvern style, 1 centre bias, 2 ANSYS style
} DgbSubDiv;

// Item numbers of the headless answers (DgbAnswerItem): the option and the
// bias take the number of their toggle.
enum {
  DGB_SUBDIV_OPT = 2,
  DGB_SUBDIV_BIAS = 5,
  DGB_SUBDIV_NUM = 7,
  DGB_SUBDIV_FIRST = 9,
  DGB_SUBDIV_LAST = 11,
  DGB_SUBDIV_LEN = 14
};

// 1 on Accept (the record holds the edited settings), 0 on Cancel.
int DgbBlockingSubDiv(DgbSubDiv* rec);
