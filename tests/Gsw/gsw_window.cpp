#include "Gsw/gsw_window.h"

#include <X11/StringDefs.h>

#include "Gsw/gsw_display.h"
#include "Gsw/gsw_seg.h"
#include "Tdg/tdg.h"
#include "Tdg/tdg_fixture.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace gt {

namespace {
const int kW = 400, kH = 300;
kt::RemScope* rem = nullptr;
Widget area = nullptr;
TdgContext* context = nullptr;
}  // namespace

WindowScope::WindowScope() {
  rem = new kt::RemScope;
  area = XtVaCreateManagedWidget("tdgArea", widgetClass, toplevel, XtNwidth, kW, XtNheight, kH, XtNbackground,
                                 BlackPixel(XtDisplay(toplevel), 0), nullptr);
  kt::wait_viewable(area);
  TdgContext* c = tdg_window_ctx(area, kW, kH);
  context = c;
  ctx = c;
  batch_mode = 1;  // the tests redraw when they have drawn everything
  gsw_Init();
}

WindowScope::~WindowScope() {
  batch_mode = 1;
  TdgContext* c = context;
  FreeGswSegments();
  tdg_free_list(c);
  tdg_free_window_ctx(c);
  ctx = nullptr;
  context = nullptr;
  batch_mode = 0;
  delete rem;
  rem = nullptr;
}

void WindowScope::Redraw() {
  batch_mode = 0;
  TdgXRequestTraversal(context);
  XSync(context->display, False);
  batch_mode = 1;
}

Rgb8 WindowScope::AtPixelOffset(float x, float y, float z, int dx, int dy) {
  TdgVertex p{x, y, z};
  TdgHVertex h;
  TdgTransformPoint(context->ctm, &p, &h);
  const int px = static_cast<int>(150 * h.x / h.w + 150 + 50) + dx;
  const int py = static_cast<int>(150 - 150 * h.y / h.w) + dy;
  if (px < 0 || py < 0 || px >= kW || py >= kH) return Rgb8{-1, -1, -1};  // outside the window
  const kt::Rgb c = kt::pixel_at(area, px, py);
  return Rgb8{c.r >> 8, c.g >> 8, c.b >> 8};
}

Rgb8 WindowScope::AtWorld(float x, float y) { return AtPixelOffset(x, y, 0, 0, 0); }

}  // namespace gt
