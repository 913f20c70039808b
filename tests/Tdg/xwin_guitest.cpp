#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/Xresource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Tdg/tdg.h"
#include "Xtk/FacTdg.h"
#include "Xtk/TdGraphics.h"
#include "support/run_program.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

// Colour tables and graphics resources are made once per process: each
// case runs the probe program, a fresh process on this test's display.
TEST(TdgWindow, ColourRampsAndPixmapFromTheResources) {
  for (const char* scenario : {"thirty", "grey", "thirteen", "pixmap"}) {
    SCOPED_TRACE(scenario);
    const kt::RunResult r = kt::run_program({TDG_PROBE, scenario});
    EXPECT_EQ(r.exit_code, 0) << r.err << r.out;
  }
}

struct Picked {
  int count = 0;
  TdgPickVector v{};
};
void record_pick(TdgPickVector* pick, void* data) {
  auto* p = static_cast<Picked*>(data);
  p->count++;
  p->v = *pick;
}

// Distance of q from the line through a and b, and the parameter of its foot.
double line_distance(TdgVertex a, TdgVertex b, TdgVertex q, double* t) {
  const double d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  const double e[3] = {q.x - a.x, q.y - a.y, q.z - a.z};
  const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  *t = (e[0] * d[0] + e[1] * d[1] + e[2] * d[2]) / dd;
  double s = 0;
  for (int k = 0; k < 3; ++k) s += std::pow(e[k] - *t * d[k], 2);
  return std::sqrt(s);
}

TEST(TdgAsyncPick, XdotoolClickOnAnArmedAreaGivesARayThroughTheVertex) {
  kt::RemScope rem;
  Widget w = XtVaCreateManagedWidget("win", facTdgWidgetClass, toplevel, XtNwidth, 420,
                                     XtNheight, 340, nullptr);
  ASSERT_TRUE(kt::wait_viewable(FacTdgArea(w)));
  TdgContext* ctx = XtGetTdgCtx(w);
  ASSERT_NE(ctx, nullptr);
  // Where a model vertex shows on the screen.
  const TdgVertex vertex = {0.3f, -0.2f, 0.1f};
  TdgHVertex h;
  TdgTransformPoint(ctx->ctm, &vertex, &h);
  const float aspect = static_cast<float>(ctx->width) / ctx->height;
  const int px = static_cast<int>(std::lround((h.x / h.w + aspect) * ctx->width / (2 * aspect)));
  const int py = static_cast<int>(std::lround((1 - h.y / h.w) * ctx->height / 2));

  Picked first, second;
  TdgGetAsyncPick(ctx, record_pick, &first);
  testing::internal::CaptureStdout();
  TdgGetAsyncPick(ctx, record_pick, &second);  // refused: the first stays armed
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "XtTdGraphicsArm : widget already armed\n");

  Window child;
  int rx, ry;
  Display* dpy = XtDisplay(w);
  XTranslateCoordinates(dpy, XtWindow(FacTdgArea(w)), DefaultRootWindow(dpy), px, py, &rx, &ry,
                        &child);
  XSync(dpy, False);
  const kt::RunResult r = kt::run_program(
      {"xdotool", "mousemove", std::to_string(rx), std::to_string(ry), "click", "1"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_TRUE(kt::xt_wait_for([&] { return first.count == 1; }));
  EXPECT_EQ(second.count, 0);
  double t;
  const double off = line_distance(first.v.p0, first.v.p1, vertex, &t);
  EXPECT_GT(t, 0.0);
  EXPECT_LT(t, 1.0);
  EXPECT_LE(off, first.v.t0 + t * (first.v.t1 - first.v.t0));
  EXPECT_GT(first.v.t1, first.v.t0);
  // Consumed: a second click goes to the window, not to the client.
  kt::click_at(FacTdgArea(w), px, py);
  kt::xt_wait_for([] { return false; }, 100);
  EXPECT_EQ(first.count, 1);
  // Armed and disarmed again: nothing left to deliver.
  TdgGetAsyncPick(ctx, record_pick, &second);
  TdgDisarmAsyncPick(ctx);
  kt::click_at(FacTdgArea(w), px, py);
  kt::xt_wait_for([] { return false; }, 100);
  EXPECT_EQ(second.count, 0);
}

TEST(TdgAsyncPick, ZeroSizeFallsBackToThePickBox) {
  kt::RemScope rem;
  Widget w = XtVaCreateManagedWidget("win", facTdgWidgetClass, toplevel, nullptr);
  ASSERT_TRUE(kt::wait_viewable(FacTdgArea(w)));
  TdgContext* ctx = XtGetTdgCtx(w);
  Picked got;
  // The continuation as the area calls it, with a pick box of 0 pixels.
  TdgGetAsyncPick(ctx, record_pick, &got);
  int data[3] = {ctx->width / 2, ctx->height / 2, 0};
  void* armed = XtTdGraphicsDisarm(FacTdgArea(w));
  ASSERT_NE(armed, nullptr);
  TdgGetAsyncContin(FacTdgArea(w), armed, data);
  EXPECT_EQ(got.count, 1);
  EXPECT_EQ(got.v.t0, 0.0f);
  EXPECT_EQ(got.v.t1, 0.0f);
}

}  // namespace
