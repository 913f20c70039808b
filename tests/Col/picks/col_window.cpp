// The collectors' modelling window on the tests' X server.
#include "col_window.h"

#include <X11/IntrinsicP.h>

#include <cmath>

#include "Gsw/gsw_color.h"
#include "Gsw/gsw_seg.h"
#include "Tdg/tdg.h"
#include "Utl/utl_echo.h"
#include "Xtk/FacTdg.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace ct {

namespace {
// These live in the file and not in the class, so only one PickWindow may exist at a time: a
// second would overwrite rem and saved_batch.
kt::RemScope* rem = nullptr;
Widget window = nullptr;
int saved_batch = 0;

void PixelOf(const GeoPoint& p, int* px, int* py) {
  TdgContext* c = ctx;
  TdgHVertex h;
  TdgTransformPoint(c->ctm, &p, &h);
  // Projected x spans -ratio to ratio and y spans -1 to 1, with y pointing up while pixel rows
  // count down. In a 400 by 200 area ratio is 2, so x/w = 0 gives column 200 and y/w = 1 gives row
  // 0.
  const float ratio = static_cast<float>(c->width) / c->height;
  *px = static_cast<int>(std::lround((h.x / h.w + ratio) * c->width / (2 * ratio)));
  *py = static_cast<int>(std::lround((1 - h.y / h.w) * c->height / 2));
}
}  // namespace

PickWindow::PickWindow() {
  saved_batch = batch_run;
  batch_run = 0;
  rem = new kt::RemScope;
  window = XtVaCreateManagedWidget("modelling", facTdgWidgetClass, toplevel, XtNwidth, 420,
                                   XtNheight, 340, nullptr);
  // XGetImage fails on a window that is not viewable, so this wait comes before any click or pixel
  // read.
  kt::wait_viewable(FacTdgArea(window));
  ctx = XtGetTdgCtx(window);
  gsw_SetDefaultColors();
}

PickWindow::~PickWindow() {
  ctx = nullptr;
  delete rem;
  rem = nullptr;
  window = nullptr;
  batch_run = saved_batch;
}

void PickWindow::ClickAt(const GeoPoint& p) {
  int px = 0, py = 0;
  PixelOf(p, &px, &py);
  kt::click_at(FacTdgArea(window), px, py);
}

namespace {
// Pixels within r of where p shows for which the test holds.
int CountNear(const GeoPoint& p, int r, bool (*test)(const kt::Rgb&)) {
  // The area is a square of side 2r + 1, so r = 2 reads 25 pixels; each true result adds 1.
  int px = 0, py = 0;
  PixelOf(p, &px, &py);
  int n = 0;
  for (int dx = -r; dx <= r; ++dx)
    for (int dy = -r; dy <= r; ++dy) n += test(kt::pixel_at(FacTdgArea(window), px + dx, py + dy));
  return n;
}
}  // namespace

int PickWindow::RedNear(const GeoPoint& p, int r) {
  return CountNear(p, r, [](const kt::Rgb& c) { return c.r > 50000 && c.g < 16000 && c.b < 16000; });
}

int PickWindow::GreenNear(const GeoPoint& p, int r) {
  return CountNear(p, r, [](const kt::Rgb& c) { return c.g > 50000 && c.r < 16000 && c.b < 16000; });
}

bool PickWindow::WaitFor(const std::function<bool()>& cond) { return kt::xt_wait_for(cond); }

}  // namespace ct
