#pragma once
// The x-y plot window. This layer draws nothing yet: it keeps a copy of the
// texts and points of the latest plot, which the caller may free right
// after the call, so tests can read back what would have been shown.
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
