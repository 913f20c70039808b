// One expose of an XY plot of 10^4 points with a 30-character y label (the
// label is turned in client memory at every expose), on a private Xvfb,
// timed to the server's answer (XSync).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Xtk/FacXY.h"
#include "Xtk/RealEstMngr.h"
#include "support/xt_app.h"
#include "support/xvfb.h"

namespace {

struct Plot {
  std::unique_ptr<kt::XvfbServer> server;
  std::vector<float> x, y;
  Widget plot = nullptr;
};

Plot& plot() {
  static Plot p;
  if (p.plot) return p;
  p.server = std::make_unique<kt::XvfbServer>();
  Widget shell = kt::xt_app().shell;
  toplevel = XtCreateManagedWidget("rem", realEstMngrWidgetClass, shell, nullptr, 0);
  XtRealizeWidget(shell);
  const int n = 10000;
  for (int i = 0; i < n; ++i) {
    p.x.push_back((float)i * 0.01f);
    p.y.push_back(std::sin((float)i * 0.01f) * 100.0f + (float)(i % 7));
  }
  p.plot = XtVaCreateManagedWidget(
      "xy", facXYWidgetClass, toplevel, "facXYNumPoints", n, "facXValues", p.x.data(),
      "facYValues", p.y.data(), "facTitle", "Crack growth", "facXLabel", "cycles",
      "facYLabel", "stress intensity factor range", "appHorizDist", 10, "appVertDist", 10,
      nullptr);
  kt::xt_drain();
  return p;
}

void BM_XYPlotExpose(benchmark::State& state) {
  Plot& p = plot();
  Widget w = p.plot;
  Display* dpy = XtDisplay(w);
  for (auto _ : state) {
    XClearWindow(dpy, XtWindow(w));
    XtClass(w)->core_class.expose(w, nullptr, nullptr);
    XSync(dpy, False);
  }
}
BENCHMARK(BM_XYPlotExpose)->Unit(benchmark::kMillisecond);

}  // namespace
