// A spreadsheet of N rows by 4 columns on a private Xvfb: created, laid out
// and realized, then paged down from the first row to the last through its
// vertical scroll bar, then destroyed. One pass is timed to the server's
// answer (XSync). The time per row should stay about the same from 250 to
// 4,000 rows: items_per_second counts rows.
#include <benchmark/benchmark.h>

#include <memory>

#include "Xtk/FacScrollbar.h"
#include "Xtk/FacSpreadSheetP.h"
#include "Xtk/RealEstMngr.h"
#include "support/xt_app.h"
#include "support/xvfb.h"

namespace {

Widget Manager() {
  static std::unique_ptr<kt::XvfbServer> server;
  if (!server) {
    server = std::make_unique<kt::XvfbServer>();
    Widget shell = kt::xt_app().shell;
    toplevel = XtCreateManagedWidget("rem", realEstMngrWidgetClass, shell, nullptr, 0);
    XtRealizeWidget(shell);
    kt::xt_drain();
  }
  return toplevel;
}

void BM_SpreadSheetCreateLayOutPageDown(benchmark::State& state) {
  Widget rem = Manager();
  int rows = (int)state.range(0);
  for (auto _ : state) {
    Widget fs = XtVaCreateManagedWidget("sheet", facSpreadSheetWidgetClass, rem, "facRows", rows,
                                        "facCols", 4, "facRowsShown", 10, "facColsShown", 4,
                                        "facEditable", True, nullptr);
    FacSpreadSheetPart& p = ((FacSpreadSheetWidget)fs)->spread;
    FacScrollbarCallbackRec page = {4, 0};
    int pages = 0;
    for (int last = -1; p.start_row != last; ++pages) {
      last = p.start_row;
      XtCallCallbacks(p.vert_scroll, XtNcallback, &page);
    }
    XSync(XtDisplay(fs), False);
    state.PauseTiming();
    if (p.start_row + p.rows_shown - 1 != rows) state.SkipWithError("did not reach the last row");
    state.counters["pages"] = pages;
    XtDestroyWidget(fs);
    kt::xt_drain();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_SpreadSheetCreateLayOutPageDown)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
