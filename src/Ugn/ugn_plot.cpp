// The x-y plot window: a graphics window without a drawing area that only
// holds an x-y plot, with the "File" pulldown of such windows. A copy of
// the latest plot's texts and points is kept for the program's own checks.
#include "Ugn/ugn_plot.h"

#include <X11/Intrinsic.h>
#include <X11/StringDefs.h>

#include "Utl/utl_echo.h"
#include "Xtk/FacTdg.h"
#include "Xtk/RealEstMngr.h"

namespace {

int plot_count = 0;
UgnXYPlot last_plot;

std::string text_or_empty(const char* s) { return s ? std::string(s) : std::string(); }

// The close procedure: the plot keeps no data of its own beyond the window.
void DestroyPlot(Widget grip, XtPointer, XtPointer) { FacTdgDestroy(grip); }

}  // namespace

void SetupXYPlt(const char* main_title, const char* subtitle, const char* x_label,
                const char* y_label, int num_pts, const float* x, const float* y) {
  if (num_pts < 0 || !x || !y) num_pts = 0;
  UgnXYPlot p;
  p.main_title = text_or_empty(main_title);
  p.subtitle = text_or_empty(subtitle);
  p.x_label = text_or_empty(x_label);
  p.y_label = text_or_empty(y_label);
  if (num_pts > 0) {
    p.x.assign(x, x + num_pts);
    p.y.assign(y, y + num_pts);
  }
  last_plot = std::move(p);
  plot_count++;
  if (batch_run || !toplevel) return;
  // The plot copies the points and texts it is given.
  Widget w = XtVaCreateManagedWidget(
      "xYPlot", facTdgWidgetClass, toplevel, "type", RemTypeLarge, XtNwidth, 512, XtNheight, 480,
      "facHasXYPlot", True, "facHasGraphics", False, "facLabel", main_title, "facXYNumPoints",
      num_pts, "facXValues", x, "facYValues", y, "facTitle", subtitle, "facXLabel", x_label,
      "facYLabel", y_label, nullptr);
  FacTdgAddDestroyCallback(w, DestroyPlot, nullptr);
}

int UgnXYPlotCount() { return plot_count; }

const UgnXYPlot* UgnLastXYPlot() { return plot_count > 0 ? &last_plot : nullptr; }

void UgnClearXYPlots() {
  plot_count = 0;
  last_plot = UgnXYPlot();
}
