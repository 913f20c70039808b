// The blocking plots of the life dialog: the stress-intensity history that
// the user accepts or discards, and the predicted life curve with its
// "File" export.
#include <X11/StringDefs.h>

#include <cstdio>
#include <string>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_message.h"
#include "Ftg/ftg_dialogs.h"
#include "Xtk/FacXY.h"

namespace {

// The curve of the life plot while it is up.
struct LifeCurve {
  int num;
  const float* x;
  const float* y;
};
// The button callback receives only the form, so the points to export reach it through this
// variable. It borrows the caller's arrays: set it before run_plot and clear it afterwards.
LifeCurve shown_curve{0, nullptr, nullptr};

// The buttons end the loop with their result + 1 (0 keeps it running).
void HistPlotButton(Widget, XtPointer client, int index) {
  // Button 0, "Use Data", ends the loop with 2 and button 1, "Discard", with 1; run_plot subtracts
  // 1, so the caller sees 1 or 0.
  dgb_form_end((DgbForm*)client, index == 0 ? 2 : 1);
}

// "Dismiss" ends the loop, while "File" writes the points and leaves the plot up, so the curve can
// be exported several times.
void XYPlotButton(Widget, XtPointer client, int index) {
  if (index == 1) {
    dgb_form_end((DgbForm*)client, 2);
    return;
  }
  std::string path;
  if (!dgb_choose_file(1, &path) || path.empty()) return;
  if (!FtgWritePlotPoints(path.c_str(), shown_curve.num, shown_curve.x, shown_curve.y)) {
    const std::string line = "Could not open file (" + path + ")";
    const char* lines[] = {line.c_str(), nullptr};
    DgbBlockingMessage(lines, nullptr);
  }
}

// The growth-rate plot's buttons: the same as the life plot's.
void DadNPlotButton(Widget w, XtPointer client, int index) { XYPlotButton(w, client, index); }

// One XY plot item in cell 1, 1 of a dialog run once.
int run_plot(const char* name, const char* title, Arg* args, int n_args, const char* b0,
             const char* b1, FacButtonProc proc, int batch_result) {
  FacDialogItem item = {1, 1, 1, 1, "", &facXYWidgetClass, 0, nullptr, args, n_args};
  DgbForm f = dgb_form(title, &item, 1, 50, 50, name, nullptr, 0, DGB_PER_CALL);
  // The buttons carry the address of the form, so they can only be filled in after it exists.
  // Form, item and buttons are all local, and the loop below keeps them alive while the dialog is
  // up.
  FacButtonItem buttons[2] = {{b0, proc, &f}, {b1, proc, &f}};
  f.buttons = buttons;
  f.n_buttons = 2;
  bool batch = false;
  // When the form does not start, a batch run yields the caller's batch_result and any other case
  // 0.
  if (!dgb_form_begin(&f, &batch)) return batch ? batch_result : 0;
  char* no_record[1] = {nullptr};  // the items edit no value of a record
  dgb_form_show(&f, no_record);
  const int r = dgb_form_loop(&f, 1);
  dgb_form_hide(&f);
  return r - 1;
}

}  // namespace

const char* FtgLengthLabel(int units) {
  switch (units) {
    case 2: return "Crack Length (mm)";
    case 3: return "Crack Length (m)";
    default: return "Crack Length (in)";
  }
}

const char* FtgSIFLabel(int units) {
  switch (units) {
    case 1: return "Stress Intensity Factor (psi*sqrt(in))";
    case 2: return "Stress Intensity Factor (MPa*sqrt(mm))";
    case 3: return "Stress Intensity Factor (MPa*sqrt(m))";
    default: return "Stress Intensity Factor (ksi*sqrt(in))";
  }
}

// Fills x and y with two curves one after the other, for R = 0 and for R = R_cl, and returns the
// total number of points. The arrays must have room for both.
int FtgFNKRateCurves(const _FtgFNKPropsRec* mat, int units, double thickness, float* x, float* y,
                     int counts[2]) {
  float lo[2], hi[2], x0, x1;
  FtgFNKLimits(mat, units, 0.0, thickness, &x0, &lo[0], &x1, &hi[0]);
  FtgFNKLimits(mat, units, mat->R_cl, thickness, &x0, &lo[1], &x1, &hi[1]);
  // Both curves are computed over one common range, from the smaller lower limit to the larger
  // upper limit.
  const double lower = lo[0] < lo[1] ? lo[0] : lo[1];
  const double upper = hi[0] > hi[1] ? hi[0] : hi[1];
  FtgFNKData(mat, units, 0.0, thickness, lower, upper, x, y, &counts[0]);
  // The second curve starts right behind the first, so counts[0] must be known by now: with 100
  // points in the first curve, the second begins at x[100].
  FtgFNKData(mat, units, mat->R_cl, thickness, lower, upper, x + counts[0], y + counts[0],
             &counts[1]);
  return counts[0] + counts[1];
}

// Writes one tab-separated pair a line, with the six significant digits of %g. Zero points give an
// empty file and still count as success.
int FtgWritePlotPoints(const char* path, int num, const float* x_vals, const float* y_vals) {
  FILE* fp = std::fopen(path, "w");
  if (!fp) return 0;
  bool ok = true;
  for (int i = 0; i < num && ok; ++i)
    ok = std::fprintf(fp, "%g\t%g\n", (double)x_vals[i], (double)y_vals[i]) > 0;
  // Buffered output may fail only when it is flushed, so the result of fclose counts too.
  return std::fclose(fp) == 0 && ok ? 1 : 0;
}

// Returns 1 if the user takes the data, and 0 for "Discard", a missing history or a batch run.
int FtgBlockingHistPlot(const _FtgKvsADataRec* history, int units) {
  if (!history) return 0;
  Arg args[] = {
      {(String) "facTitle", (XtArgVal) "Stress Intensity Factor History"},
      {(String) "facXLabel", (XtArgVal)FtgLengthLabel(units)},
      {(String) "facYLabel", (XtArgVal)FtgSIFLabel(units)},
      {(String) "facXValues", (XtArgVal)history->a},
      {(String) "facYValues", (XtArgVal)history->K},
      {(String) "facXYNumPoints", (XtArgVal)history->num_pts},
      {(String)XtNwidth, 500},
      {(String)XtNheight, 450},
      {(String) "facDoubles", True},
  };
  // The 9 must match the entries of args. facDoubles is True here because the history holds
  // doubles; the float plots below pass False.
  return run_plot("ftgHistPlot", "Stress Intensity Factor History", args, 9, "Use Data",
                  "Discard", HistPlotButton, 0);
}

int FtgBlockingXYPlot(int num, const float* x_vals, const float* y_vals, const char* x_lab,
                      const char* y_lab) {
  shown_curve = {num, x_vals, y_vals};
  Arg args[] = {
      {(String) "facXLabel", (XtArgVal)x_lab},
      {(String) "facYLabel", (XtArgVal)y_lab},
      {(String) "facXValues", (XtArgVal)x_vals},
      {(String) "facYValues", (XtArgVal)y_vals},
      {(String) "facXYNumPoints", (XtArgVal)num},
      {(String)XtNwidth, 500},
      {(String)XtNheight, 450},
      {(String) "facDoubles", False},
  };
  run_plot("ftgXYPlot", "Predicted Life", args, 8, "File", "Dismiss", XYPlotButton, 1);
  // The arrays belong to the caller, so no pointer to them is kept once the plot is closed.
  shown_curve = {0, nullptr, nullptr};
  return 1;
}

int FtgBlockingdadNPlot(const _FtgFNKPropsRec* mat, int units, double thickness) {
  // The two curves share these 256 places. The arrays are local, which suffices because run_plot
  // returns only after the plot is closed.
  float x[256], y[256];
  int counts[2] = {0, 0};
  const int total = FtgFNKRateCurves(mat, units, thickness, x, y, counts);
  static const char* const x_labels[4] = {"Stress Intensity Factor Range (ksi*sqrt(in))",
                                          "Stress Intensity Factor Range (psi*sqrt(in))",
                                          "Stress Intensity Factor Range (MPa*sqrt(mm))",
                                          "Stress Intensity Factor Range (MPa*sqrt(m))"};
  static const char* const y_labels[4] = {"Crack Growth Rate (in/cycle)", "Crack Growth Rate (in/cycle)",
                                          "Crack Growth Rate (mm/cycle)", "Crack Growth Rate (m/cycle)"};
  // A unit number outside 0 to 3 gets the labels of unit 0.
  const int u = units >= 0 && units <= 3 ? units : 0;
  // "File" exports both curves as one run of points, the R = 0 curve first, with no separator
  // between them.
  shown_curve = {total, x, y};
  Arg args[] = {
      {(String) "facTitle", (XtArgVal) "Crack Growth Rate Model"},
      {(String) "facXLabel", (XtArgVal)x_labels[u]},
      {(String) "facYLabel", (XtArgVal)y_labels[u]},
      {(String) "facXValues", (XtArgVal)x},
      {(String) "facYValues", (XtArgVal)y},
      {(String) "facXYNumPoints", (XtArgVal)total},
      {(String) "facNumCurves", 2},
      {(String) "facCurvePts", (XtArgVal)counts},
      {(String)XtNwidth, 500},
      {(String)XtNheight, 450},
      {(String) "facDoubles", False},
      {(String) "facLogX", True},
      {(String) "facLogY", True},
  };
  run_plot("ftgHistPlot", "Crack Growth Rate Model", args, 13, "File", "Dismiss", DadNPlotButton, 1);
  shown_curve = {0, nullptr, nullptr};
  return 1;
}
