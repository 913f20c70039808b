// The fatigue reports: the "reports" dialog that chooses what goes into the
// two panels of a one-page report, the generators that fill a panel, the
// legend and information boxes, and the page itself (a pasteup window that
// prints itself as PostScript).
#include <X11/StringDefs.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_message.h"
#include "Ftg/ftg_dialogs.h"
#include "Ftg/ftg_reports.h"
#include "Utl/utl_echo.h"
#include "Xtk/FacButton.h"
#include "Xtk/FacDiagram.h"
#include "Xtk/FacField.h"
#include "Xtk/FacPasteup.h"
#include "Xtk/FacScrollbox.h"
#include "Xtk/FacXY.h"
#include "Xtk/RealEstMngr.h"

namespace {

int KvsAAvail(const _FtgData* d) { return d->hist_data != 0; }
int dadNAvail(const _FtgData* d) { return d->growth_model != 0; }
// Constantly 0, which keeps the growth properties, whose generator is null, out of the list of
// reports.
int PropsAvail(const _FtgData*) { return 0; }
int LoadAvail(const _FtgData* d) { return d->loads_model != 0; }
int LifeAvail(const _FtgData*) { return FtgLifeAvail(); }

void FtgKvsARpt(Widget, _FtgData*, int, int, int);
void FtgdadNRpt(Widget, _FtgData*, int, int, int);
void FtgLoadRpt(Widget, _FtgData*, int, int, int);
void FtgLifeRpt(Widget, _FtgData*, int, int, int);

// One kind of report. The param value goes to the generator and separates two reports that share
// it: 0 shows the raw data, 1 the data after the transfer function.
struct _RptTable {
  const char* print_name;
  int param;
  int (*available)(const _FtgData*);
  void (*generate)(Widget, _FtgData*, int, int, int);
};

// The index in this table is what panel_rpt stores, and the names are used to find that index
// again, so each name must be unique. The loops and range checks below repeat the size 7.
const _RptTable reports_table[7] = {
    {"input delta K vs. length", 0, KvsAAvail, FtgKvsARpt},
    {"transfered delta K vs. length", 1, KvsAAvail, FtgKvsARpt},
    {"da/dN vs. delta K", 0, dadNAvail, FtgdadNRpt},
    {"fatigue growth properties", 0, PropsAvail, nullptr},
    {"raw load history", 0, LoadAvail, FtgLoadRpt},
    {"transfered load history", 1, LoadAvail, FtgLoadRpt},
    {"predicted fatigue life", 0, LifeAvail, FtgLifeRpt},
};

struct _FtgRptsData {
  // Index into reports_table for each panel; -1 leaves the panel empty.
  int panel_rpt[2] = {-1, -1};
  _FtgData* ftg_data = nullptr;
};
// Shared by the dialog, its callbacks and the page. FtgReports sets it up anew each time it opens.
_FtgRptsData rpts;

const char* const months[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// ---------------------------------------------------------------------------
// The reports dialog

FacVector page_vectors[7] = {{0.1136f, 0, 0.1136f, 1},          {0.1136f, 1, 0.8864f, 1},
                             {0.8864f, 1, 0.8864f, 0},          {0.8864f, 0, 0.1136f, 0},
                             {0.1136f, 0.1228f, 0.8864f, 0.1228f}, {0.1136f, 0.5614f, 0.8864f, 0.5614f},
                             {0.311f, 0, 0.311f, 0.1228f}};
char panel1_text[] = "panel 1";
char panel2_text[] = "panel 2";
// The sketch has the proportions of the printed page, whose height is 28 + 100 + 100 = 228 units.
// The dividing lines lie at 28 / 228 = 0.1228 and 128 / 228 = 0.5614, and the panel names halfway
// between lines: (1 + 0.5614) / 2 = 0.7807 and (0.5614 + 0.1228) / 2 = 0.3421.
FacString page_strings[2] = {{0.5f, 0.7807f, panel1_text, 4}, {0.5f, 0.3421f, panel2_text, 4}};
FacScaleRec page_scale = {0.05f, 1.05f, -0.05f, 1.05f};
Arg sketch_args[] = {{(String) "facNumVectors", 7},
                     {(String) "facVectorList", (XtArgVal)page_vectors},
                     {(String) "facNumStrings", 2},
                     {(String) "facStringList", (XtArgVal)page_strings},
                     {(String) "facScale", (XtArgVal)&page_scale}};
Arg margin_args[] = {{(String) "facMargin", 5}};
Arg desc_args[] = {{(String) "facEditable", False}, {(String) "facJustify", 0}, {(String) "facMargin", 5}};

// The code below addresses these items by their index from 0: 2 and 5 are the "Configure" buttons,
// 3 and 6 the fields that show the chosen report. An item inserted before them shifts those
// numbers.
const FacDialogItem report_items[] = {
    {1, 1, 2, 4, "", &facDiagramWidgetClass, 0, nullptr, sketch_args, 5},
    {3, 1, 1, 1, "Panel 1:", &facLabelWidgetClass, 0, nullptr, margin_args, 1},
    {5, 1, 1, 1, "Configure", &facButtonWidgetClass, 0, nullptr, margin_args, 1},
    {3, 2, 3, 1, "", &facFieldWidgetClass, 0, nullptr, desc_args, 3},
    {3, 3, 1, 1, "Panel 2:", &facLabelWidgetClass, 0, nullptr, margin_args, 1},
    {5, 3, 1, 1, "Configure", &facButtonWidgetClass, 0, nullptr, margin_args, 1},
    {3, 4, 3, 1, "", &facFieldWidgetClass, 0, nullptr, desc_args, 3},
};
DgbForm report_form = dgb_form("reports", report_items, 7, 200, 300, "reports");

// FtgSelectReportPanel overwrites both values before each run, the first with the number of
// visible rows and the second with the list of names.
Arg choice_args[] = {{(String) "facNumShown", 10}, {(String) "facList", 0}};
FacDialogItem choice_items[] = {
    {1, 1, 1, 1, "", &facScrollboxWidgetClass, 0, nullptr, choice_args, 2}};

// ---------------------------------------------------------------------------
// Panels

Widget make_label(Widget parent, const char* name, const char* text, int x, int y, int w, int h,
                  int justify, XFontStruct* font = nullptr) {
  Arg a[8];
  Cardinal n = 0;
  XtSetArg(a[n], (String) "facText", (XtArgVal)text); ++n;
  XtSetArg(a[n], (String) "facJustify", justify); ++n;
  XtSetArg(a[n], (String) "facFormX", x); ++n;
  XtSetArg(a[n], (String) "facFormY", y); ++n;
  XtSetArg(a[n], (String) "facFormWidth", w); ++n;
  XtSetArg(a[n], (String) "facFormHeight", h); ++n;
  // Without a font the resource is left out and the label keeps the default of its widget class.
  if (font) {
    XtSetArg(a[n], (String) "facFont", (XtArgVal)font); ++n;
  }
  return XtCreateManagedWidget(name, facLabelWidgetClass, parent, a, n);
}

// The two rows take the heights 2 to 7 and 7 to 12, which is why the plots below them start at 12
// and are h - 12 high, 88 in a panel of 100.
void titles(Widget panel, int w, const char* title, const std::string& subtitle) {
  make_label(panel, "title", title, 0, 2, w, 5, 2);
  make_label(panel, "subtitle", subtitle.c_str(), 0, 7, w, 5, 2);
}

void missing(Widget panel, int w, int h, const char* text) {
  make_label(panel, "missing", text, 0, h / 2, w, 10, 2);
}

// The data of one plot. The doubles flag tells the element type behind x and y and must agree with
// the arrays; log applies to both axes. With counts null there is a single curve of n points,
// otherwise counts holds the points of each curve and n their sum.
struct Plot {
  const void* x;
  const void* y;
  int n;
  bool doubles = false, log = false;
  int curves = 1;
  int* counts = nullptr;
};

void make_plot(Widget panel, int y, int w, int h, const char* xl, const char* yl, const Plot& p) {
  // Twelve entries are set in any case and two more for several curves, so the array is exactly
  // full; a further resource needs a larger array.
  Arg a[14];
  Cardinal n = 0;
  XtSetArg(a[n], (String) "facFormX", 0); ++n;
  XtSetArg(a[n], (String) "facFormY", y); ++n;
  XtSetArg(a[n], (String) "facFormWidth", w); ++n;
  XtSetArg(a[n], (String) "facFormHeight", h); ++n;
  XtSetArg(a[n], (String) "facXLabel", (XtArgVal)xl); ++n;
  XtSetArg(a[n], (String) "facYLabel", (XtArgVal)yl); ++n;
  XtSetArg(a[n], (String) "facXValues", (XtArgVal)p.x); ++n;
  XtSetArg(a[n], (String) "facYValues", (XtArgVal)p.y); ++n;
  XtSetArg(a[n], (String) "facXYNumPoints", p.n); ++n;
  XtSetArg(a[n], (String) "facDoubles", p.doubles); ++n;
  XtSetArg(a[n], (String) "facLogX", p.log); ++n;
  XtSetArg(a[n], (String) "facLogY", p.log); ++n;
  if (p.counts) {
    XtSetArg(a[n], (String) "facNumCurves", p.curves); ++n;
    XtSetArg(a[n], (String) "facCurvePts", (XtArgVal)p.counts); ++n;
  }
  XtCreateManagedWidget("plot", facXYWidgetClass, panel, a, n);
}

// Brings the unit number into 0 to 3, so that it can index the label and range tables.
int units_of(const _FtgData* d) { return d->units >= 0 && d->units <= 3 ? d->units : 0; }

// The attribute lets the compiler check the arguments against the format string, as it does for
// printf.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
  // vsnprintf cuts a longer text to 511 characters and the null.
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

const char* file_name(const _FtgData* d) { return d->file_data ? d->file_data->file : ""; }

// With param 0 the history is plotted as read; otherwise the transfer function is applied to a
// copy, so the stored history stays unchanged.
void FtgKvsARpt(Widget panel, _FtgData* d, int param, int w, int h) {
  const _FtgKvsADataRec* hd = d->file_data;
  if (!hd || hd->num_pts <= 0) return missing(panel, w, h, "K vs. A Data Not Currently Available");
  const int u = units_of(d);
  if (param == 0) {
    titles(panel, w, "Input Stress Intensity Factor History", format("Data File: %s", hd->file));
    make_plot(panel, 12, w, h - 12, FtgLengthLabel(u), FtgSIFLabel(u), {hd->a, hd->K, hd->num_pts, true});
    return;
  }
  // Without a transfer record factor 1 and offset 0 apply, which leave K as it is.
  const _FtgTransferDataRec t = d->hist_trans_data ? *d->hist_trans_data : _FtgTransferDataRec{1, 0};
  std::vector<double> k(size_t(hd->num_pts));
  // With factor 2 and offset 1, a K of 10 is plotted as 21.
  for (int i = 0; i < hd->num_pts; ++i) k[size_t(i)] = t.factor * hd->K[i] + t.offset;
  titles(panel, w, "Stress Intensity Factor History, Transfer Function Applied",
         format("Data File: %s    Keff = K * %g + %g", hd->file, t.factor, t.offset));
  make_plot(panel, 12, w, h - 12, FtgLengthLabel(u), FtgSIFLabel(u), {hd->a, k.data(), hd->num_pts, true});
}

const char* const dk_labels[4] = {"Stress Intensity Factor Range (ksi*sqrt(in))",
                                  "Stress Intensity Factor Range (psi*sqrt(in))",
                                  "Stress Intensity Factor Range (MPa*sqrt(mm))",
                                  "Stress Intensity Factor Range(MPa*sqrt(m))"};
const char* const rate_labels[4] = {"Crack Growth Rate (in/cycle)", "Crack Growth Rate (in/cycle)",
                                    "Crack Gowth Rate (mm/cycle)", "Crack Growth Rate (m/cycle)"};

// Chooses the plot by the growth model: 2 is the Paris law, 1 the Forman-Newman-deKoning model, 4
// the look-up table. The first two are drawn only if their parameter record exists.
void FtgdadNRpt(Widget panel, _FtgData* d, int, int w, int h) {
  const int u = units_of(d);
  // The defaults for all models here: float values and logarithmic axes.
  Plot p{nullptr, nullptr, 0, false, true};
  if (d->growth_model == 0) return missing(panel, w, h, "Growth Model Not Currently Defined");
  if (d->growth_model == 2 && d->paris_data) {
    // On logarithmic axes C * x^n is a straight line, so its two ends are enough. The range
    // depends on the units: 1 to 100 in ksi is the same as 1000 to 100000 in psi.
    static const float ends[4][2] = {{1, 100}, {1000, 100000}, {100, 10000}, {1, 100}};
    float x[2] = {ends[u][0], ends[u][1]};
    float y[2];
    // With C = 1e-9 and n = 3, the ends x = 1 and x = 100 give 1e-9 and 1e-3.
    for (int i = 0; i < 2; ++i) y[i] = float(d->paris_data->C * std::pow(x[i], d->paris_data->n));
    titles(panel, w, "Paris Fatigue Crack Growth Model",
           format("da/dN = %g * (delta K)^%g", d->paris_data->C, d->paris_data->n));
    p.x = x;
    p.y = y;
    p.n = 2;
    make_plot(panel, 12, w, h - 12, dk_labels[u], rate_labels[u], p);
  } else if (d->growth_model == 1 && d->fnk_data) {
    const _FtgFNKPropsRec* m = d->fnk_data;
    static float x[256], y[256];
    static int counts[2];
    // Both curves lie in the same arrays one behind the other, and counts tells the plot where the
    // first one ends.
    FtgFNKRateCurves(m, u, d->thickness, x, y, counts);
    titles(panel, w, "Forman-Newman-deKoning Fatigue Crack Growth Model",
           format("%s  %s", m->name, m->condition));
    // This extra row takes the heights 12 to 17, so the plot starts at 17 here and not at 12.
    make_label(panel, "rvalues", format("Plotted for R = 0.0 and R = %4.2f", m->R_cl).c_str(), 0,
               12, w, 5, 2);
    p.x = x;
    p.y = y;
    p.n = counts[0] + counts[1];
    p.curves = 2;
    p.counts = counts;
    make_plot(panel, 17, w, h - 17, dk_labels[u], rate_labels[u], p);
  } else if (d->growth_model == 4) {
    static float x[2] = {0, 1}, y[2] = {1, 1};
    titles(panel, w, "Table Lookup Fatigue Crack Growth Model", "!! identify material !!");
    p.x = x;
    p.y = y;
    p.n = 2;
    make_plot(panel, 12, w, h - 12, dk_labels[u], rate_labels[u], p);
  }
}

// The load transfer counts as applied when it is not factor 1, offset 0.
bool transfer_on(const _FtgData* d) {
  return d->trans_data && (d->trans_data->factor != 1.0f || d->trans_data->offset != 0.0f);
}

void FtgLoadRpt(Widget panel, _FtgData* d, int param, int w, int h) {
  if (d->loads_model == 0) return missing(panel, w, h, "Load Data Not Currently Available");
  static float x[101], y[101];
  // The points already include the transfer function when param is 1; the branches below only
  // choose the matching titles.
  FtgLoadReportPoints(d, param, x, y);
  if (param == 0) {
    titles(panel, w, "Constant Amplitude Cyclic Loading", format("R = %f", d->const_R));
  } else if (transfer_on(d)) {
    titles(panel, w, "Constant Amplitude Loading, Load Transfer Function Applied",
           format("R = %f    Seff = S * %g + %g", d->const_R, d->trans_data->factor,
                  d->trans_data->offset));
  } else {
    // A missing transfer or one that changes nothing is printed as the identity, so the subtitle
    // still shows what was applied.
    titles(panel, w, "Constant Amplitude Loading, Load Transfer Function Applied",
           format("R = %f    Seff = S * 1.0 + 0.0", d->const_R));
  }
  // 101 is the number of points that FtgLoadReportPoints writes, for s from 0 to 100.
  make_plot(panel, 12, w, h - 12, "Cycles", "Load Multiplier", {x, y, 101});
}

void FtgLifeRpt(Widget panel, _FtgData* d, int, int w, int h) {
  static float cycles[FTG_PLOT_POINTS], length[FTG_PLOT_POINTS];
  int n = 0;
  FtgGetLifeData(&n, cycles, length);
  std::string sub = format("Data File: %s", file_name(d));
  // A negative arrest length means that no arrest is reported; zero or more adds the length to the
  // subtitle.
  if (life_arrest_length >= 0.0f)
    sub += format("    The crack stops growing at a = %g", life_arrest_length);
  titles(panel, w, "Predicted fatigue life", sub);
  make_plot(panel, 12, w, h - 12, "Cycles", FtgLengthLabel(units_of(d)), {cycles, length, n});
}

}  // namespace

// ---------------------------------------------------------------------------

std::vector<std::string> FtgReportNames(const _FtgData* d) {
  std::vector<std::string> names;
  // The names keep the order of the table. A report without an availability function would be
  // listed in any case.
  for (const _RptTable& r : reports_table)
    if (!r.available || r.available(d)) names.push_back(r.print_name);
  return names;
}

// Writes 101 points of a sine wave over two load cycles, so x and y need at least that many
// places. The wave swings between m * R and m for R up to 1.
void FtgLoadReportPoints(const _FtgData* d, int param, float* x, float* y) {
  // The peak load of 1 goes through the transfer function and then scales the whole wave: factor 2
  // and offset 1 give m = 3. Otherwise m stays 1.
  const double m = param == 1 && transfer_on(d) ? d->trans_data->factor * 1.0 + d->trans_data->offset : 1.0;
  const double R = d->const_R;
  for (int s = 0; s <= 100; ++s) {
    // Fifty steps make one cycle, so x runs from 0 to 2, and the sine below completes a period
    // over the same fifty steps.
    x[s] = float(s / 50.0);
    // The first term is the amplitude and the last the mean. For m = 1 and R = 0.5 they are 0.25
    // and 0.75, so the load runs between 0.5 and 1.
    y[s] = float(m * (1 - R) / 2 * std::sin(4 * M_PI * s / 100.0) + m * (1 + R) / 2);
  }
}

std::string FtgReportDate(const char* resource_date) {
  // A date set through the resources takes precedence over the clock.
  if (resource_date && *resource_date) return resource_date;
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // tm_mon counts from 0 and indexes the month names directly, 2 giving "MAR"; tm_year counts from
  // 1900, so 100 becomes 2000.
  return format("%d-%s-%d", tm.tm_mday, months[tm.tm_mon], tm.tm_year + 1900);
}

_RptResources* FacGetRptResources() {
  static _RptResources res;
  static bool read = false;
  // The resources are read once, and only when toplevel exists. An earlier call gets the still
  // zeroed record and does not set the flag, so a later call can read them.
  if (read || !toplevel) return &res;
// Each default is given as a string, and Xt converts it to the type of the field; this is how a
// font name becomes a loaded XFontStruct.
#define RES(name, cls, type, field, def)                                                     \
  {(String)name, (String)cls, (String)type, sizeof(res.field), XtOffsetOf(_RptResources, field), \
   (String)XtRString, (XtPointer)def}
  static XtResource resources[] = {
      RES("rptProgName", "RptProgName", XtRString, prog_name, "KALVERN"),
      RES("rptProgVersion", "RptProgVersion", XtRString, prog_version, "Version 2.0"),
      RES("rptProgVendor1", "RptProgVendor1", XtRString, prog_vendor1, "Fracture Analysis Suite"),
      RES("rptProgVendor2", "RptProgVendor2", XtRString, prog_vendor2, "Crack Growth Simulation"),
      RES("rptDate", "RptDate", XtRString, date, ""),
      RES("rptNameFont", "RptNameFont", XtRFontStruct, name_font, "*times-bold-r-*-140*"),
      RES("rptFont", "RptFont", XtRFontStruct, font, "*times-medium-r-*-120*"),
      RES("rptInfoFont", "RptInfoFont", XtRFontStruct, info_font, "*times-medium-r-*-100*"),
  };
#undef RES
  // Entries in the user's resource database take precedence over the defaults in the table above.
  XtGetApplicationResources(toplevel, &res, resources, XtNumber(resources), nullptr, 0);
  read = true;
  return &res;
}

// The five rows fill the heights 1 to 28, which is the full height of the legend box that
// FtgCreateReport makes.
void FacFillLegend(Widget legend, int w) {
  _RptResources* r = FacGetRptResources();
  make_label(legend, "name", r->prog_name, 0, 1, w, 7, 2, r->name_font);
  make_label(legend, "version", r->prog_version, 0, 8, w, 5, 2, r->font);
  make_label(legend, "vendor1", r->prog_vendor1, 0, 13, w, 5, 2, r->font);
  make_label(legend, "vendor2", r->prog_vendor2, 0, 18, w, 5, 2, r->font);
  make_label(legend, "date", FtgReportDate(r->date).c_str(), 0, 23, w, 5, 2, r->font);
}

void FacFillInfo(Widget info, _FtgData* d, int w, int h) {
  (void)h;
  _RptResources* r = FacGetRptResources();
  const std::string texts[8] = {
      format("File name:  %s", d->hist_print),           format("Units:  %s", d->units_print),
      format("SIF tranfer function:  %s", d->hist_trans_print),
      format("Growth model:  %s", d->growth_print),      format("Retardation model:  %s", d->retard_print),
      format("Initial flaw size:  %s", d->flaw_print),   format("Loads model:  %s", d->loads_print),
      format("Loads transfer function:  %s", d->trans_print)};
  // Even entries go to the left column and odd ones to the right, two to a row and 4 units apart.
  // With w = 119, entry 5 lands at x = 59, y = 8.
  for (int i = 0; i < 8; ++i)
    make_label(info, "info", texts[i].c_str(), (i % 2) * (w / 2), 4 * (i / 2), w / 2, 3, 0,
               r->info_font);
  // Two editable lines for notes that the user can type on the page. The texts above end at 12 + 3
  // = 15, where the first note begins; the second ends at 26, inside the box height of 28.
  for (int row : {15, 21}) {
    // Exactly enough for the seven fixed entries and the font.
    Arg a[8];
    Cardinal n = 0;
    XtSetArg(a[n], (String) "facFormX", 1); ++n;
    XtSetArg(a[n], (String) "facFormY", row); ++n;
    XtSetArg(a[n], (String) "facFormWidth", w); ++n;
    XtSetArg(a[n], (String) "facFormHeight", 5); ++n;
    XtSetArg(a[n], (String) "facJustify", 2); ++n;
    XtSetArg(a[n], (String) "facFacetWidth", 0); ++n;
    XtSetArg(a[n], (String) "facEditable", True); ++n;
    if (r->font) {
      XtSetArg(a[n], (String) "facFont", (XtArgVal)r->font); ++n;
    }
    XtCreateManagedWidget("note", facFieldWidgetClass, info, a, n);
  }
}

// Builds the page and returns its window, or null when there is no realized toplevel. The panels
// are stacked at heights 0 and 100, and the strip below them at 200 is divided into legend and
// info, 45 + 119 = 164 units wide like the panels.
Widget FtgCreateReport(_FtgData* d) {
  if (!toplevel || !XtIsRealized(toplevel)) return nullptr;
  Widget hc = XtCreateWidget("hc", facPasteupWidgetClass, toplevel, nullptr, 0);
  struct Child {
    const char* name;
    int x, y, w, h, outline;
  } children[4] = {{"panel1", 0, 0, 164, 100, 2},
                   {"panel2", 0, 100, 164, 100, 2},
                   {"legend", 0, 200, 45, 28, 8},
                   {"info", 45, 200, 119, 28, 0}};
  Widget w[4];
  for (int i = 0; i < 4; ++i) {
    Arg a[7];
    Cardinal n = 0;
    XtSetArg(a[n], (String) "facFormX", children[i].x); ++n;
    XtSetArg(a[n], (String) "facFormY", children[i].y); ++n;
    XtSetArg(a[n], (String) "facFormWidth", children[i].w); ++n;
    XtSetArg(a[n], (String) "facFormHeight", children[i].h); ++n;
    XtSetArg(a[n], (String) "facMargin", 0); ++n;
    // An outline of 0 leaves the resource unset, as for the info box.
    if (children[i].outline) {
      XtSetArg(a[n], (String) "facPasteupOutline", children[i].outline); ++n;
    }
    w[i] = XtCreateManagedWidget(children[i].name, facPasteupWidgetClass, hc, a, n);
  }
  // The sizes passed here and to the generators below repeat those of children and must be changed
  // together with them.
  FacFillLegend(w[2], 45);
  FacFillInfo(w[3], d, 119, 28);
  for (int p = 0; p < 2; ++p) {
    const int k = rpts.panel_rpt[p];
    // A panel that was never configured has index -1 and stays blank.
    if (k >= 0 && k < 7 && reports_table[k].generate)
      reports_table[k].generate(w[p], d, reports_table[k].param, 164, 100);
  }
  // Managed only after all its contents exist, so the page is laid out once and appears complete.
  XtManageChild(hc);
  return hc;
}

// Lets the user choose the report of one panel; the client data is the panel number, and anything
// other than 2 counts as panel 1. Only the reports that have data at this moment are offered.
void FtgSelectReportPanel(Widget, XtPointer client, XtPointer) {
  const int panel = (int)(intptr_t)client == 2 ? 2 : 1;
  _FtgData* d = rpts.ftg_data ? rpts.ftg_data : &global_ftg_data;
  const std::vector<std::string> names = FtgReportNames(d);
  if (names.empty()) {
    const char* lines[] = {"There in no information available to create a report", nullptr};
    DgbBlockingMessage(lines, nullptr);
    return;
  }
  std::vector<const char*> list;
  // These pointers refer to the strings in names, and the scroll box is given the array itself, so
  // both must stay unchanged until the form has been run.
  for (const std::string& n : names) list.push_back(n.c_str());
  list.push_back(nullptr);
  choice_args[0].value = XtArgVal(names.size() < 10 ? names.size() : 10);
  choice_args[1].value = (XtArgVal)list.data();
  DgbForm f = dgb_form("reports", choice_items, 1, 200, 300, "reports", nullptr, 0, DGB_PER_CALL);
  for (size_t i = 0; i < names.size(); ++i) dgb_journal("  " + names[i]);
  // The form stores the chosen row here, and -1 remains when none was picked. The checks below
  // leave the panel as it was after a cancel or a row out of range.
  int chosen = -1;
  if (!dgb_form_run(&f, &chosen, 0) || chosen < 0 || size_t(chosen) >= names.size()) return;
  // The row counts only the available reports, so it is turned into a table index by name. If load
  // data alone exist, row 0 is "raw load history", which is entry 4 of the table.
  for (int k = 0; k < 7; ++k)
    if (names[size_t(chosen)] == reports_table[k].print_name) rpts.panel_rpt[panel - 1] = k;
  dgb_form_set_text(&report_form, panel == 1 ? 3 : 6, names[size_t(chosen)].c_str());
}

int FtgReportPanel(int panel) { return panel == 2 ? rpts.panel_rpt[1] : rpts.panel_rpt[0]; }

// Ends the dialog with the value of the pressed button and creates the page if that value is 1.
// The headless path passes a null widget, since there is no dialog to close.
void FtgReportsButtonHandler(Widget w, XtPointer, XtPointer call) {
  const int value = (int)(intptr_t)call;
  if (w) FacDialogBlockingReturn(w, value);
  if (value == 1) FtgCreateReport(rpts.ftg_data ? rpts.ftg_data : &global_ftg_data);
}

// Opens the dialog on the given state, or on the global one without client data, and returns after
// it is closed. The page is made by FtgReportsButtonHandler on both the screen and the headless
// path.
void FtgReports(Widget, XtPointer client, int) {
  rpts.ftg_data = client ? (_FtgData*)client : &global_ftg_data;
  // Choices from an earlier run are dropped, in agreement with the "(unspecified)" texts set
  // below.
  rpts.panel_rpt[0] = rpts.panel_rpt[1] = -1;
  bool batch = false;
  if (!dgb_form_begin(&report_form, &batch)) return;
  char* no_record[1] = {nullptr};  // the items edit no value of a record
  dgb_form_show(&report_form, no_record);
  // The form object is used again for each run, so the names shown last time have to be
  // overwritten.
  dgb_form_set_text(&report_form, 3, "(unspecified)");
  dgb_form_set_text(&report_form, 6, "(unspecified)");
  static Widget wired = nullptr;  // the dialog whose buttons have their callbacks
  // XtAddCallback adds another entry at each call. Without this test a dialog widget that is kept
  // between runs would call its handlers once more for every opening.
  if (!report_form.headless && report_form.dialog && report_form.dialog != wired) {
    wired = report_form.dialog;
    XtAddCallback(report_form.dialog, "callback", FtgReportsButtonHandler, nullptr);
    XtAddCallback(FacDialogGetItemWidget(report_form.dialog, 2), "callback", FtgSelectReportPanel,
                  (XtPointer)1);
    XtAddCallback(FacDialogGetItemWidget(report_form.dialog, 5), "callback", FtgSelectReportPanel,
                  (XtPointer)2);
  }
  // The callbacks run inside this loop, so both panels can be configured, even repeatedly, before
  // the dialog ends.
  const int r = dgb_form_loop(&report_form, 0);
  // On the screen the buttons call the handler; a headless run ends here.
  if (report_form.headless) FtgReportsButtonHandler(nullptr, nullptr, (XtPointer)(intptr_t)r);
  dgb_form_hide(&report_form);
}
