#pragma once
// The highlight of a show command: the command draws into a display
// segment of its own on the modelling window, the segment is shown, and a
// FINISH button takes the highlight away again. One record per command
// kind; opening a highlight clears the earlier one of the same record.
#include "Gsw/gsw_tdgfwd.h"

typedef struct GblShow {
  TdgSegment seg = nullptr;  // the open or shown segment (null in batch runs)
  void* finish = nullptr;    // the FINISH button while the highlight is up
  int up = 0;                // 1 from gbl_show_open until gbl_show_off
} GblShow;

// Clears the record's earlier highlight and opens a new segment into which
// the caller draws.
void gbl_show_open(GblShow* show);
// Closes and shows the segment.
void gbl_show_close(GblShow* show);
// Closes and shows the segment and sets up a FINISH button whose action is
// off (called with client).
void gbl_show_finish(GblShow* show, void (*off)(void*), void* client);
// Hides and frees the segment and removes the FINISH button.
void gbl_show_off(GblShow* show);
