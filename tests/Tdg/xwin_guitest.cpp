#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/Xresource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Tdg/tdg.h"
#include "Ugn/ugn_filebox.h"
#include "Xtk/FacTdg.h"
#include "Xtk/TdGraphics.h"
#include "support/run_program.h"
#include "support/tmpdir.h"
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

// A 20-point disc drawn on the screen and copied to PostScript: ghostscript
// fills it where the window shows it.
TEST(TdgHardCopy, TwentyPointDiscLandsWhereTheScreenShowsIt) {
  kt::RemScope rem;
  Widget w = XtVaCreateManagedWidget("win", facTdgWidgetClass, toplevel, XtNwidth, 420,
                                     XtNheight, 340, nullptr);
  Widget area = FacTdgArea(w);
  ASSERT_TRUE(kt::wait_viewable(area));
  TdgContext* ctx = XtGetTdgCtx(w);
  TdgVertex disc[20];
  for (int i = 0; i < 20; ++i) {
    const double a = i * 2 * M_PI / 20;
    disc[i] = TdgVertex{static_cast<float>(0.8 * std::cos(a)), static_cast<float>(0.8 * std::sin(a)), 0};
  }
  int n = 20;
  TdgFlags flags = 0;
  TdgSegment seg = TdgOpenSegment(ctx, nullptr);
  TdgPolygon(ctx, &n, disc, nullptr, &flags);
  TdgCloseSegment(ctx);
  TdgOnSegment(ctx, seg);
  kt::xt_drain();
  // Window points: the centre, inside near the rim, and a corner outside.
  struct Probe {
    int x, y;
    bool filled;
  } probes[] = {{ctx->width / 2, ctx->height / 2, true},
                {ctx->width / 2, ctx->height / 2 - ctx->height / 4, true},
                {6, 6, false}};
  const kt::Rgb black = kt::named_color(area, "black");
  for (const Probe& p : probes) {
    const kt::Rgb c = kt::pixel_at(area, p.x, p.y);
    EXPECT_EQ(c.r == black.r && c.g == black.g && c.b == black.b, !p.filled) << p.x << "," << p.y;
  }

  kt::TempDir dir;
  UgnSetFileBoxName(dir.file("disc").c_str());
  TdgHardCopy(ctx);
  const std::string ps = kt::read_file(dir.file("disc.ps"));
  EXPECT_NE(ps.find(" 0.90 setgray fill\n"), std::string::npos);  // over 12 points: a path
  const std::string out = dir.file("disc.ppm");
  const kt::RunResult r = kt::run_program({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q",
                                           "-sDEVICE=pgmraw", "-sPAPERSIZE=letter",
                                           "-dFIXEDMEDIA", "-r72", "-sOutputFile=" + out,
                                           dir.file("disc.ps")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string img = kt::read_file(out);
  // "P5\n612 792\n255\n" then one byte per pixel.
  const size_t at = img.size() - 612 * 792;
  ASSERT_EQ(img.substr(0, 2), "P5");
  // The window's aspect maps onto the page: x to 72 + x·468/width points,
  // y from the top of the picture area.
  const double scale = 468.0 / ctx->width;
  const double top = (1584 + (ctx->height * 4.0 * 1872 / (ctx->width * 4.0)) / 2) / 4;
  for (const Probe& p : probes) {
    const int px = static_cast<int>(72 + p.x * scale);
    const int py = 792 - static_cast<int>(top - p.y * scale);
    const int grey = static_cast<unsigned char>(img[at + static_cast<size_t>(py) * 612 + px]);
    EXPECT_NEAR(grey, p.filled ? 230 : 255, 3) << p.x << "," << p.y;
  }
  TdgFreeSegment(ctx, seg);
}

}  // namespace
