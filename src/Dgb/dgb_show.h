#pragma once
// Stepping through the faces or regions under a pick: the dialog highlights
// one at a time; "Next" and "Prev" step round the list, "Accept" takes the
// one shown. The graphics window stays usable while the dialog is up.
#include "Red/red.h"

typedef struct DgbFaceID {
  int num_face;
  Face** faces;  // owned by the caller
  int face_id;   // 1-based: the proposal on entry, the choice on accept
} DgbFaceID;

typedef struct DgbRegID {
  int num_reg;
  Region** regions;  // owned by the caller
  int reg_id;        // 1-based
} DgbRegID;

// 1 accept (the choice stored), 0 cancel or an empty list (record
// unchanged). The highlight is gone when they return.
int DgbFaceShow(DgbFaceID* rec);
int DgbRegShow(DgbRegID* rec);

// Where DgbRegShow takes the current hierarchy level from (the program
// state sets it; GEO until then).
void DgbSetHierarchyLevelSource(int (*level)());
