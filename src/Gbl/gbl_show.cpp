// The highlight of a show command: own segment, FINISH button, off.
#include "Gbl/gbl_show.h"

#include "Gbl/gbl_sim_local.h"
#include "Gsw/gsw_seg.h"
#include "Utl/utl_echo.h"

// Draws a highlight into a segment of its own: opening clears the record's earlier one through
// gbl_show_off, which may be called repeatedly because it nulls what it has released.
void gbl_show_off(GblShow* show) {
  if (show->seg && ctx) {
    TdgOffSegment(ctx, show->seg);
    TdgFreeSegment(ctx, show->seg);
  }
  show->seg = nullptr;
  if (show->finish) CancelFinish(&show->finish);
  show->finish = nullptr;
  show->up = 0;
}

void gbl_show_open(GblShow* show) {
  gbl_show_off(show);
  if (ctx && !batch_run) show->seg = TdgOpenSegment(ctx, nullptr);
  // Set even when no segment was opened, as in batch runs.
  show->up = 1;
}

void gbl_show_close(GblShow* show) {
  if (show->seg) {
    TdgCloseSegment(ctx);
    TdgOnSegment(ctx, show->seg);
  }
}

void gbl_show_finish(GblShow* show, void (*off)(void*), void* client) {
  gbl_show_close(show);
  SetupFinish(off, client, &show->finish);
}
