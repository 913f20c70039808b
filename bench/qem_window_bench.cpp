// A model of n planar patches drawn into a real model window, and one pick
// in it. Drawing sends each patch once and a pick looks at each patch
// once, so both should grow about linearly with n. Needs an X display
// (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <X11/IntrinsicP.h>
#include <X11/Shell.h>

#include <string>

#include "Tdg/tdg_pick.h"
#include "Xtk/RealEstMngr.h"
#include "qem/Gobj/plnpatch.h"
#include "qem/Gobj/qemobject.h"
#include "qem/Wobj/locwindow.h"

namespace {

struct Screen {
  XtAppContext app = nullptr;
  Widget shell = nullptr;
  OdcObject window = 0;
  bool ok = false;
  Screen() {
    static char name[] = "qem";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    XtToolkitInitialize();
    app = XtCreateApplicationContext();
    Display* dpy = XtOpenDisplay(app, nullptr, "qem", "Qem", nullptr, 0, &argc, argv);
    if (!dpy) return;
    shell = XtAppCreateShell("qem", "Qem", applicationShellWidgetClass, dpy, nullptr, 0);
    toplevel = XtCreateManagedWidget("rem", realEstMngrWidgetClass, shell, nullptr, 0);
    XtRealizeWidget(shell);
    window = OdcObject(OdcSendFactoryMsg(LocTdgWindowClass, "new", OdcPtrArg(toplevel),
                                         OdcPtrArg("bench")));
    ok = window != 0;
  }
};

Screen& screen() {
  static Screen s;
  return s;
}

// n unit squares on a square lattice in the plane z = 0.
OdcObject lattice(int n) {
  OdcObject m = OdcObject(OdcSendFactoryMsg(QemObjectClass, "new"));
  int side = 1;
  while (side * side < n) ++side;
  for (int i = 0; i < n; ++i) {
    float x = float(i % side), y = float(i / side);
    GeoCoord v[4] = {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}};
    std::string name = "p" + std::to_string(i);
    OdcObject p =
        OdcObject(OdcSendFactoryMsg(PlnPatchClass, "new", 4, OdcPtrArg(v), OdcPtrArg(name.c_str())));
    OdcSendMsg(m, "add", p);
  }
  return m;
}

void BM_DisplayPlanarPatches(benchmark::State& state) {
  Screen& s = screen();
  if (!s.ok) {
    state.SkipWithError("no X display");
    return;
  }
  const int n = int(state.range(0));
  OdcObject m = lattice(n);
  OdcSendMsg(m, "setDispScale", s.window);
  for (auto _ : state) {
    OdcSendMsg(m, "display", s.window);
    OdcSendMsg(s.window, "forceUpdate");
    XSync(XtDisplay(s.shell), False);
  }
  OdcSendMsg(m, "free");
  state.SetComplexityN(n);
}
BENCHMARK(BM_DisplayPlanarPatches)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_PickPlanarPatch(benchmark::State& state) {
  const int n = int(state.range(0));
  OdcObject m = lattice(n);
  TdgPickVector ray = {{0.5f, 0.5f, 10}, {0.5f, 0.5f, -10}, 0.01f, 0.01f};
  for (auto _ : state) {
    OdcObject hit = 0;
    float t = 0;
    benchmark::DoNotOptimize(
        OdcSendMsg(m, "hitTest", 4, OdcPtrArg(&ray), OdcPtrArg(&hit), OdcPtrArg(&t)));
  }
  OdcSendMsg(m, "free");
  state.SetComplexityN(n);
}
BENCHMARK(BM_PickPlanarPatch)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
