// The bench's modelling window: a FacTdg window with a pixmap on a private
// Xvfb, its context made the model display's.
#include "gsw_rebuild_window.h"

#include <X11/IntrinsicP.h>
#include <X11/Xresource.h>

#include <memory>

#include "Gsw/gsw_seg.h"
#include "Tdg/tdg.h"
#include "Xtk/FacTdg.h"
#include "Xtk/RealEstMngr.h"
#include "support/xt_app.h"
#include "support/xvfb.h"

namespace kb {

namespace {
std::unique_ptr<kt::XvfbServer> server;
Widget window = nullptr;
}  // namespace

void gsw_bench_window() {
  if (window) return;
  server = std::make_unique<kt::XvfbServer>();
  kt::XtApp& a = kt::xt_app();
  XrmDatabase db = XtDatabase(XtDisplay(a.shell));
  XrmPutLineResource(&db, "*tdgUsePixmap: True");
  toplevel = XtCreateManagedWidget("rem", realEstMngrWidgetClass, a.shell, nullptr, 0);
  XtRealizeWidget(a.shell);
  window = XtVaCreateManagedWidget("win", facTdgWidgetClass, toplevel, XtNwidth, 820, XtNheight, 640, nullptr);
  kt::xt_drain();
  ctx = XtGetTdgCtx(window);
  batch_mode = 1;  // switching segments does not redraw; the bench redraws itself
}

void gsw_bench_redraw() {
  batch_mode = 0;
  TdgXRequestTraversal(ctx);
  XSync(XtDisplay(window), False);
  batch_mode = 1;
}

}  // namespace kb
