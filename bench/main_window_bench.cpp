// The start-up's widget tree of the main window on a private Xvfb: the
// real-estate manager with the title, the view control, the modelling window
// and the root menu, resized between two sizes. One pass is timed to the
// server's answer (XSync): the manager's layout, and then a full redraw of
// every window.
#include <benchmark/benchmark.h>

#include <memory>

#include "Xtk/FacMenu.h"
#include "Xtk/FacTdg.h"
#include "Xtk/FacTitle.h"
#include "Xtk/FacView.h"
#include "Xtk/RealEstMngr.h"
#include "support/xt_app.h"
#include "support/xvfb.h"

namespace {

struct Tree {
  std::unique_ptr<kt::XvfbServer> server;
  Widget shell = nullptr;
};

// Built once for the whole program, as the start-up builds it.
Tree& tree() {
  static Tree t;
  if (t.shell) return t;
  t.server = std::make_unique<kt::XvfbServer>();
  t.shell = kt::xt_app().shell;
  toplevel = XtCreateManagedWidget("rem", realEstMngrWidgetClass, t.shell, nullptr, 0);
  XtVaCreateManagedWidget("title", facTitleWidgetClass, toplevel, "appHorizRef", RemLeft,
                          "appHorizSide", RemLeft, "appHorizDist", 550, "appVertRef", RemTop,
                          "appVertSide", RemTop, "appVertDist", 10, nullptr);
  XtRealizeWidget(t.shell);
  XtVaCreateManagedWidget("viewSpec", facViewWidgetClass, toplevel, "appHorizRef", RemRight,
                          "appHorizSide", RemRight, "appHorizDist", 50, "appVertRef", RemTop,
                          "appVertSide", RemTop, "appVertDist", 150, nullptr);
  XtVaCreateManagedWidget("modelingWindow", facTdgWidgetClass, toplevel, "type", 12,
                          "facLabel", "Modeling Window", "facPickBox", False, "facHasClose",
                          False, nullptr);
  static const char* root_page[] = {"KALVERN MAIN MENU",         "Read Geometry File",
                                    "Read KALVERN File",         "Read KALVERN Ascii File",
                                    "Write KALVERN File",        "Write KALVERN ASCII File",
                                    "Develop Model",             "Read/Write Analysis Files",
                                    "Visualize/Analyze Results", "end",
                                    nullptr};
  XtVaCreateManagedWidget("menu", facMenuWidgetClass, toplevel, "type", RemTypeMenu,
                          "facMenuStrings", root_page, nullptr);
  kt::xt_drain();
  return t;
}

const Dimension sizes[2][2] = {{1270, 984}, {900, 700}};

void ClearTree(Display* dpy, Window w) {
  XClearArea(dpy, w, 0, 0, 0, 0, True);
  Window root, parent, *kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(dpy, w, &root, &parent, &kids, &n)) return;
  for (unsigned i = 0; i < n; ++i) ClearTree(dpy, kids[i]);
  if (kids) XFree(kids);
}

// The manager resized to the other size: anchored children move; done when
// the server has carried out every request.
void BM_MainWindowLayout(benchmark::State& state) {
  Tree& t = tree();
  Display* dpy = XtDisplay(t.shell);
  int which = 0;
  for (auto _ : state) {
    which ^= 1;
    XtResizeWidget(toplevel, sizes[which][0], sizes[which][1], toplevel->core.border_width);
    XSync(dpy, False);
    state.PauseTiming();
    kt::xt_drain();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MainWindowLayout)->Unit(benchmark::kMillisecond);

// The resize followed by a full redraw: every window cleared with exposures
// and every expose handled, to the server's answer.
void BM_MainWindowResizeAndRedraw(benchmark::State& state) {
  Tree& t = tree();
  Display* dpy = XtDisplay(t.shell);
  int which = 0;
  for (auto _ : state) {
    which ^= 1;
    XtResizeWidget(toplevel, sizes[which][0], sizes[which][1], toplevel->core.border_width);
    ClearTree(dpy, XtWindow(toplevel));
    kt::xt_drain();
    XSync(dpy, False);
    kt::xt_drain();
  }
}
BENCHMARK(BM_MainWindowResizeAndRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
