// The x-y plot window's least layer: keeps a copy of the latest plot.
#include "Ugn/ugn_plot.h"

namespace {
int plot_count = 0;
UgnXYPlot last_plot;
}  // namespace

static std::string text_or_empty(const char* s) { return s ? std::string(s) : std::string(); }

void SetupXYPlt(const char* main_title, const char* subtitle, const char* x_label,
                const char* y_label, int num_pts, const float* x, const float* y) {
  UgnXYPlot p;
  p.main_title = text_or_empty(main_title);
  p.subtitle = text_or_empty(subtitle);
  p.x_label = text_or_empty(x_label);
  p.y_label = text_or_empty(y_label);
  if (num_pts > 0 && x && y) {
    p.x.assign(x, x + num_pts);
    p.y.assign(y, y + num_pts);
  }
  last_plot = std::move(p);
  plot_count++;
}

int UgnXYPlotCount() { return plot_count; }

const UgnXYPlot* UgnLastXYPlot() { return plot_count > 0 ? &last_plot : nullptr; }

void UgnClearXYPlots() {
  plot_count = 0;
  last_plot = UgnXYPlot();
}
