// A full redraw of a graphics window on a private Xvfb, drawn into the
// window's pixmap and copied to the window: transform, clip, shade, depth
// sort and fill of 10^3 to 10^5 polygons, timed to the server's answer
// (XSync).
#include <benchmark/benchmark.h>

#include <X11/IntrinsicP.h>
#include <X11/Xresource.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Tdg/tdg.h"
#include "Xtk/FacTdg.h"
#include "Xtk/RealEstMngr.h"
#include "support/xt_app.h"
#include "support/xvfb.h"

namespace {

struct Scene {
  std::unique_ptr<kt::XvfbServer> server;
  Widget window = nullptr;
  TdgContext* ctx = nullptr;
  TdgSegment seg = nullptr;
  int count = 0;
};

// One window for the whole program, with a pixmap, as the program's
// fallback resources ask.
Scene& scene() {
  static Scene s;
  if (s.window) return s;
  s.server = std::make_unique<kt::XvfbServer>();
  kt::XtApp& a = kt::xt_app();
  XrmDatabase db = XtDatabase(XtDisplay(a.shell));
  XrmPutLineResource(&db, "*tdgUsePixmap: True");
  toplevel = XtCreateManagedWidget("rem", realEstMngrWidgetClass, a.shell, nullptr, 0);
  XtRealizeWidget(a.shell);
  s.window = XtVaCreateManagedWidget("win", facTdgWidgetClass, toplevel, XtNwidth, 820,
                                     XtNheight, 640, nullptr);
  kt::xt_drain();
  s.ctx = XtGetTdgCtx(s.window);
  return s;
}

// n small quadrilaterals on a wavy sheet over the view, in two colours,
// drawn as one segment (replacing the previous one).
void build(Scene& s, int n) {
  if (s.count == n) return;
  TdgStartBatch(s.ctx, nullptr);
  if (s.seg) TdgFreeSegment(s.ctx, s.seg);
  s.seg = TdgOpenSegment(s.ctx, nullptr);
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const float h = 2.0f / side;
  TdgPolygonAtts atts{};
  int made = 0;
  for (int i = 0; i < side && made < n; ++i)
    for (int j = 0; j < side && made < n; ++j, ++made) {
      const float x = -1 + i * h, y = -1 + j * h;
      auto z = [](float u, float v) { return 0.2f * std::sin(3 * u) * std::cos(2 * v); };
      TdgVertex q[4] = {{x, y, z(x, y)},
                        {x + h, y, z(x + h, y)},
                        {x + h, y + h, z(x + h, y + h)},
                        {x, y + h, z(x, y + h)}};
      atts.poly_color = (i + j) % 2 ? TdgColor{0.8f, 0.3f, 0.2f} : TdgColor{0.3f, 0.6f, 0.9f};
      TdgFlags flags = 0x02;
      int four = 4;
      TdgPolygon(s.ctx, &four, q, &atts, &flags);
    }
  TdgCloseSegment(s.ctx);
  TdgXOnSegment(s.seg->vect_ref, s.seg->poly_ref);
  batch_mode = 0;
  s.count = n;
}

void BM_FullRedraw(benchmark::State& state) {
  Scene& s = scene();
  build(s, static_cast<int>(state.range(0)));
  Display* dpy = XtDisplay(s.window);
  for (auto _ : state) {
    TdgXRequestTraversal(s.ctx);
    XSync(dpy, False);
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FullRedraw)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
