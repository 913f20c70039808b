// The message list of the main window on a private Xvfb: one message added
// to a list that already holds 10^3 or 10^4 lines, timed until the server
// has drawn the list again (the scroll box copies the whole list at every
// message).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Ugn/ugn.h"
#include "Xtk/RealEstMngr.h"
#include "support/xt_app.h"
#include "support/xvfb.h"

namespace {

struct Screen {
  std::unique_ptr<kt::XvfbServer> server;
  int lines = 0;  // lines in the list
};

Screen& screen() {
  static Screen s;
  if (s.server) return s;
  s.server = std::make_unique<kt::XvfbServer>();
  Widget shell = kt::xt_app().shell;
  toplevel = XtCreateManagedWidget("rem", realEstMngrWidgetClass, shell, nullptr, 0);
  XtRealizeWidget(shell);
  GblMessage(cLear, "");
  kt::xt_drain();
  return s;
}

void FillTo(Screen& s, int n) {
  if (s.lines > n) {
    GblMessage(cLear, "");
    s.lines = 0;
  }
  while (s.lines < n) {
    GblMessage(Info, ("Reading face " + std::to_string(s.lines) + " of the model").c_str());
    if (++s.lines % 200 == 0) kt::xt_drain();
  }
  kt::xt_drain();
}

void BM_MessageIntoList(benchmark::State& state) {
  Screen& s = screen();
  FillTo(s, (int)state.range(0));
  for (auto _ : state) {
    GblMessage(Info, "Select the faces of the crack");
    ++s.lines;
    kt::xt_drain();
  }
  state.counters["lines"] = s.lines;
}
BENCHMARK(BM_MessageIntoList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
