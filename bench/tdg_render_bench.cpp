// The renderer on n scattered quads: the processor stage alone (transform,
// clip, shade, bucket sort) at 10^3 .. 10^5, and a full redraw into a pixmap
// by the painter's sort against the Warnock subdivision at 10^2 and 10^3 on
// a private Xvfb.
#include <benchmark/benchmark.h>

#include <memory>

#include "Tdg/tdg.h"
#include "Tdg/tdg_fixture.h"
#include "support/xvfb.h"

namespace {

// A context of 800 x 600 with the default camera and no window.
TdgContext BareCtx() {
  TdgContext c{};
  c.width = 800;
  c.height = 600;
  c.camera = CameraAttsDef;
  _TdgCompCtm(&c.camera, c.ctm);
  return c;
}

void BM_TdgCpuStage(benchmark::State& state) {
  TdgPolyChain ch;
  tdg_random_quads(&ch, static_cast<int>(state.range(0)));
  TdgContext c = BareCtx();
  TdgResources res{};
  res.cur_quantum = 20;
  for (auto _ : state) benchmark::DoNotOptimize(_TdgBuildPolyList(&c, ch.first(), &res, 0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TdgCpuStage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// One X server, window and pixmap context for the drawing benchmarks.
struct XScene {
  std::unique_ptr<kt::XvfbServer> server;
  Display* dpy = nullptr;
  TdgContext c{};
  TdgResources res{};
  XScene() {
    server = std::make_unique<kt::XvfbServer>();
    dpy = XOpenDisplay(nullptr);
    c = BareCtx();
    c.display = dpy;
    c.window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 800, 600, 0, 0, 0);
    XMapWindow(dpy, c.window);
    c.pixmap = XCreatePixmap(dpy, c.window, 800, 600, static_cast<unsigned>(DefaultDepth(dpy, 0)));
    c.drawable = c.pixmap;
    XGCValues v{};
    c.poly_gc = XCreateGC(dpy, c.window, 0, &v);
    c.pixmap_gc = XCreateGC(dpy, c.window, 0, &v);
    c.cur_shade = -1;
    res.cur_quantum = 20;
    poly_colors.clear();
    for (unsigned long i = 0; i < 20; i++) poly_colors.push_back(0x10101 * (255 - 10 * i));
    XSync(dpy, False);
  }
  ~XScene() {
    XCloseDisplay(dpy);
    poly_colors.clear();
  }
};

XScene& Scene() {
  static XScene s;
  return s;
}

void BM_TdgPainter(benchmark::State& state) {
  XScene& s = Scene();
  TdgPolyChain ch;
  tdg_random_quads(&ch, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    XFillRectangle(s.dpy, s.c.pixmap, s.c.pixmap_gc, 0, 0, 800, 600);
    _TdgRenderPoly(&s.c, ch.first(), &s.res, 0);
    XSync(s.dpy, False);
  }
}
BENCHMARK(BM_TdgPainter)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_TdgWarnock(benchmark::State& state) {
  XScene& s = Scene();
  TdgPolyChain ch;
  tdg_random_quads(&ch, static_cast<int>(state.range(0)));
  _TdgBuildPolyList(&s.c, ch.first(), &s.res, 0);
  for (auto _ : state) {
    TdgWarnock(&s.c);
    XSync(s.dpy, False);
  }
}
BENCHMARK(BM_TdgWarnock)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
