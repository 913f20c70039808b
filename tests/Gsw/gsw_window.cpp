/*
 * Opens a real X window for the screen tests, makes its context the global ctx, and turns world
 * points into pixels to read or click. The constructor builds either a bare drawing area or a
 * modelling widget, and the destructor undoes just what that kind set up. Window, context and
 * saved flag are shared at namespace level, so only one scope may live at a time.
 */
#include "Gsw/gsw_window.h"

#include <X11/StringDefs.h>

#include "Gsw/gsw_color.h"
#include "Gsw/gsw_display.h"
#include "Gsw/gsw_seg.h"
#include "Tdg/tdg.h"
#include "Tdg/tdg_fixture.h"
#include "Utl/utl_echo.h"
#include "Xtk/FacTdg.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace gt {

namespace {
const int kW = 400, kH = 300;
kt::RemScope* rem = nullptr;
Widget area = nullptr;  // where the pixels are: the drawing area itself
TdgContext* context = nullptr;
int saved_batch_run = 0;
}  // namespace

WindowScope::WindowScope(Kind kind) : kind_(kind) {
  rem = new kt::RemScope;
  if (kind_ == kPickArea) {
    saved_batch_run = batch_run;
    batch_run = 0;
    Widget window = XtVaCreateManagedWidget("modelling", facTdgWidgetClass, toplevel, XtNwidth, kW,
                                            XtNheight, kH, nullptr);
    area = FacTdgArea(window);
    kt::wait_viewable(area);
    context = XtGetTdgCtx(window);
    ctx = context;
    gsw_SetDefaultColors();
    return;
  }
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
  if (kind_ == kPickArea) {
    // The widget frees its context with it.
    batch_run = saved_batch_run;
  } else {
    batch_mode = 1;
    TdgContext* c = context;
    // The segments and the display list go before the context they belong to, and the window goes
    // last with rem.
    FreeGswSegments();
    tdg_free_list(c);
    tdg_free_window_ctx(c);
    batch_mode = 0;
  }
  ctx = nullptr;
  context = nullptr;
  delete rem;
  rem = nullptr;
  area = nullptr;
}

void WindowScope::Redraw() {
  batch_mode = 0;
  TdgXRequestTraversal(context);
  XSync(context->display, False);
  batch_mode = 1;
}

// The view's height spans [-1, 1]; its width as much more as the window is
// wider than high.
void WindowScope::PixelOf(float x, float y, float z, int* px, int* py) const {
  // For a 400 x 300 window half_h is 150 and the side margin 50, so the view's centre lands on
  // pixel (200, 150). Pixel rows grow downwards, hence the minus for y.
  TdgVertex p{x, y, z};
  TdgHVertex h;
  TdgTransformPoint(context->ctm, &p, &h);
  const float half_h = 0.5f * context->height;
  *px = static_cast<int>(half_h * h.x / h.w + half_h + 0.5f * (context->width - context->height));
  *py = static_cast<int>(half_h - half_h * h.y / h.w);
}

Rgb8 WindowScope::AtPixelOffset(float x, float y, float z, int dx, int dy) {
  int px = 0, py = 0;
  PixelOf(x, y, z, &px, &py);
  px += dx;
  py += dy;
  if (px < 0 || py < 0 || px >= context->width || py >= context->height)
    return Rgb8{-1, -1, -1};  // outside the window
  const kt::Rgb c = kt::pixel_at(area, px, py);
  // X colour channels have 16 bits; the shift keeps the upper eight.
  return Rgb8{c.r >> 8, c.g >> 8, c.b >> 8};
}

Rgb8 WindowScope::AtWorld(float x, float y) { return AtPixelOffset(x, y, 0, 0, 0); }

void WindowScope::ClickAt(float x, float y, float z) {
  int px = 0, py = 0;
  PixelOf(x, y, z, &px, &py);
  kt::click_at(area, px, py);
}

bool WindowScope::WaitFor(const std::function<bool()>& cond) { return kt::xt_wait_for(cond); }

}  // namespace gt
