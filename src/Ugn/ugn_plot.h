#pragma once
// The x-y plot window ("xYPlot", 512 x 480, on the real-estate manager):
// the plot under the main title with its subtitle and axis labels, and a
// "File" pulldown that writes it as ASCII or PostScript. The plot copies
// the points and texts, so the caller may free its arrays right after the
// call. A copy of the latest plot is also kept (in batch runs too) so
// that its callers' tests can read back what was shown.
#include <string>
#include <vector>

void SetupXYPlt(const char* main_title, const char* subtitle, const char* x_label,
                const char* y_label, int num_pts, const float* x, const float* y);

typedef struct _UgnXYPlot {
  std::string main_title, subtitle, x_label, y_label;
  std::vector<float> x, y;
} UgnXYPlot;

// The number of plots set up since the start (or the last UgnClearXYPlots),
// and the latest one (null when there is none).
int UgnXYPlotCount();
const UgnXYPlot* UgnLastXYPlot();
void UgnClearXYPlots();
