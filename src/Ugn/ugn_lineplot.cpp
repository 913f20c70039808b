// The surface line plot window.
#include "Ugn/ugn_lineplot.h"

#include <X11/StringDefs.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_seg.h"
#include "Tdg/tdg.h"
#include "Ugn/ugn_collect.h"
#include "Ugn/ugn_lineplot_local.h"
#include "Utl/utl_echo.h"
#include "Xtk/FacMenu.h"
#include "Xtk/FacTdg.h"
#include "Xtk/RealEstMngr.h"

namespace {

// Opens surface line-plot windows and redraws each one when another response is chosen from its
// "Data" menu. UgnCreateNLinePlotWidget copies the picked lines into a new _widgetData, computes
// the values of the response slots, creates the window from them and then draws the model and the
// lines into two segments. LineHandler later picks another slot from the values already held in
// the record. The menu tables and label strings are shared by the windows, so they have to be
// refilled just before a window takes them. The record lives until WindowGone deletes it.
constexpr int kSlots = POS_NUM_RECORD_VALUES;
constexpr int kPoints = UGN_LP_MAX_POINTS;

// One line-plot window's record, freed by its close procedure.
struct _widgetData {
  // Null until the window is created; FreeSegments tests for that before asking for a context.
  Widget lpw = nullptr;
  // Name of the analysis file when the window was opened; LineHandler ignores a choice unless
  // ugn_ReOK accepts it.
  char fname[80] = {};
  posResp code = DISPL_X;
  int num_data = 0;
  std::vector<float> length;
  // Indexed [slot][point], with kSlots rows of kPoints values; only the first num_data values of a
  // row are plotted.
  std::vector<std::vector<float>> resp;
  // Response code held by each slot, -1 until data has been computed.
  std::vector<int> resp_codes;
  // Set to 1 once a line was computed; while it is 0, choosing a response computes the data again.
  int resp_computed = 0;
  int num_pts = 0;
  UgnLpPoints* resp_line = nullptr;
  int num_resp_chks = 0;
  int cur_chk = 0;
  // Counted from 0; the title shows it plus one.
  int layer = 0;
  TdgSegment seg[2] = {nullptr, nullptr};
  FacTdgView view = {};
  // The texts handed to the window, which keeps the pointers: each window
  // has its own, and a new text is handed over before the old one goes.
  std::vector<char> title, ylabel;
};

// Shared by every line-plot window: the "Data" pulldown (the menu copies
// its tables) and the labels, rewritten as each window is created or
// switches its response.
const char* men_str[] = {"Response value", nullptr};
std::vector<const char*> menu_names;
// Only the first entry is True, the others are False, which agrees with cur_chk starting at 0.
Boolean lpCHK[36] = {True};
FacPulldownOptionRec men_options[] = {{0, nullptr, lpCHK}, {-1, nullptr, nullptr}};
const char* x_label = "Normalized distance along line";
std::string y_label, main_label;

int requests = 0;
Widget last_window = nullptr;

int AnalType() {
  // The query writes through the address passed as an integer. A type still at -1, or past the
  // table, becomes 0, so the result can index posRespLP.
  int t = -1;
  gbl_kalvcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&t), 0);
  return t >= 0 && t < POS_NUM_ANAL_TYPES ? t : 0;
}

void InitWidgetData(_widgetData* w, const _gblPtCollection* lines, int layer) {
  char name[80] = {};
  gbl_kalvcurr(GET_ANAL_FILENAME, reinterpret_cast<intptr_t>(name), 0);
  // Ends the name even if the query filled all 80 bytes.
  name[79] = '\0';
  std::memcpy(w->fname, name, sizeof w->fname);
  w->cur_chk = 0;
  w->code = posBEM_CODE[0];
  w->layer = layer;
  w->resp_line = ugn_lp_copy(lines);
  w->num_pts = ugn_lp_count(w->resp_line);
  w->length.assign(kPoints, 0.0f);
  // Sized once here and afterwards only overwritten, so the addresses given to the window as plot
  // values stay the same.
  w->resp.assign(kSlots, std::vector<float>(kPoints, 0.0f));
  w->resp_codes.assign(kSlots, -1);
  w->resp_computed = 0;
}

void SetResponseList(_widgetData* w) {
  const posRespDesc& list = posRespLP[AnalType()];
  menu_names.assign(list.responses, list.responses + list.num_responses);
  // The null entry ends the list and must go in before data() is taken, since push_back may move
  // the array.
  menu_names.push_back(nullptr);
  men_options[0].strings = menu_names.data();
  men_options[0].chks = lpCHK;
  w->num_resp_chks = list.num_responses;
}

void GetPlotResponseData(_widgetData* w) {
  // Static to keep the large table off the stack. It is cleared on each call, so points that get
  // no value are copied as 0.
  static float y[kSlots][kPoints];
  std::memset(y, 0, sizeof y);
  w->num_data = ugn_lp_data(w->resp_line, w->layer, w->length.data(), y, w->resp_codes.data(),
                            &w->resp_computed);
  // All slots are kept, not just the shown one, so a later change of response needs no new
  // computation.
  for (int s = 0; s < kSlots; ++s) std::copy(y[s], y[s] + kPoints, w->resp[size_t(s)].begin());
}

int GetResponsePosition(const _widgetData* w) {
  for (int s = 0; s < kSlots; ++s)
    if (w->resp_codes[size_t(s)] == w->code) return s;
  // Slot 0 stands in when no slot carries the code, as when no line got a point and the codes are
  // still -1.
  return 0;
}

void ConvertRespCode(_widgetData* w) {
  const posRespDesc& list = posRespLP[AnalType()];
  // The analysis type is asked for anew, so the list may be shorter than when the menu was built;
  // an index past its end gives NO_RESP.
  w->code = w->cur_chk < list.num_responses ? list.resp_code[w->cur_chk] : NO_RESP;
}

void SetLabels(const _widgetData* w) {
  y_label = pos_RespString(w->code, 1);
  char title[512];
  // For analysis type 2 the title names the layer, so layer 0 reads "(layer: 1)"; other types get
  // "along surface line".
  if (AnalType() == 2)
    std::snprintf(title, sizeof title, "%s (layer: %d)", y_label.c_str(), w->layer + 1);
  else
    std::snprintf(title, sizeof title, "%s along surface line", y_label.c_str());
  main_label = title;
}

// A writable copy including the closing null: "abc" gives 4 chars.
std::vector<char> Text(const std::string& s) { return std::vector<char>(s.c_str(), s.c_str() + s.size() + 1); }

void AlterTitleBar(Widget window, posResp code) {
  XtVaSetValues(window, "facLabel", ugn_TitleString("Surface N_Line Plot", code), nullptr);
}

void BuildOnSegments(_widgetData* w) {
  TdgContext* c = XtGetTdgCtx(w->lpw);
  // Without a context both segments stay null, which FreeSegments accepts.
  if (!c) return;
  w->seg[0] = TdgOpenSegment(c, nullptr);
  if (w->seg[0]) {
    gsw_GenerateCoreView(c, 4, 1);
    TdgCloseSegment(c);
    TdgOnSegment(c, w->seg[0]);
  }
  w->seg[1] = TdgOpenSegment(c, nullptr);
  if (w->seg[1]) {
    ugn_lp_draw_lines(c, w->resp_line);
    TdgCloseSegment(c);
    TdgOnSegment(c, w->seg[1]);
  }
}

// The segments go while the window's context is there.
void FreeSegments(_widgetData* w) {
  TdgContext* c = w->lpw ? XtGetTdgCtx(w->lpw) : nullptr;
  for (TdgSegment& s : w->seg) {
    if (c && s) TdgFreeSegment(c, s);
    // Nulling each entry makes a second call harmless: the close procedure frees the segments
    // first, and WindowGone calls this again.
    s = nullptr;
  }
}

// The close procedure: the segments, then the window; the record goes
// with the window (WindowGone).
void FreeWidgetData(Widget grip, XtPointer client, XtPointer) {
  if (auto* w = static_cast<_widgetData*>(client)) FreeSegments(w);
  FacTdgDestroy(grip);
}

// The window is destroyed, by its close grip or with its parent (its
// children's destroy procedures run after every destroy callback, so the
// context is still there): its segments and record go with it.
void WindowGone(Widget window, XtPointer client, XtPointer) {
  if (last_window == window) last_window = nullptr;
  auto* w = static_cast<_widgetData*>(client);
  if (!w) return;
  FreeSegments(w);
  ugn_lp_free(w->resp_line);
  delete w;
}

void LineHandler(Widget menu, XtPointer client, XtPointer call) {
  auto* w = static_cast<_widgetData*>(client);
  const auto* data = static_cast<const XtFacMenuData*>(call);
  if (!w || !data) return;
  if (!ugn_ReOK(w->fname)) return;
  const int chosen = data->pop_but;
  // Choosing the current response again changes nothing, so it returns before the check marks are
  // touched.
  if (chosen < 0 || chosen >= w->num_resp_chks || chosen == w->cur_chk) return;
  XtFacMenuSetPopupChk(menu, data->men_but, w->cur_chk, 0);
  XtFacMenuSetPopupChk(menu, data->men_but, chosen, 1);
  w->cur_chk = chosen;
  ConvertRespCode(w);
  if (w->code == NO_RESP) return;
  AlterTitleBar(w->lpw, w->code);
  if (!w->resp_computed) GetPlotResponseData(w);
  SetLabels(w);
  const int p = GetResponsePosition(w);
  // Built beside the old texts, which the window still points to until the call below has replaced
  // them.
  std::vector<char> title = Text(main_label), ylabel = Text(y_label);
  XtVaSetValues(w->lpw, "facNewPlotData", True, "facTitle", title.data(), "facYLabel",
                ylabel.data(), "facXYNumPoints", w->num_data, "facXValues", w->length.data(),
                "facYValues", w->resp[size_t(p)].data(), nullptr);
  // Swapping vectors leaves their buffers in place, so the pointers just handed over stay valid,
  // and the old texts are freed when the locals go out of scope.
  w->title.swap(title);
  w->ylabel.swap(ylabel);
}

}  // namespace

void UgnCreateNLinePlotWidget(_gblPtCollection* lines, int layer) {
  ++requests;
  if (batch_run || !toplevel) return;
  // Owned by the window from the moment WindowGone is registered with it as client data.
  auto* w = new _widgetData;
  InitWidgetData(w, lines, layer);
  SetResponseList(w);
  GetPlotResponseData(w);
  ugn_lp_model_box(w->view.center, &w->view.half_space);
  w->view.pers_angle = 30.0f;
  SetLabels(w);
  const int p = GetResponsePosition(w);
  // The texts must sit in the record before the window is created, because it keeps pointers to
  // them.
  w->title = Text(main_label);
  w->ylabel = Text(y_label);
  w->lpw = XtVaCreateManagedWidget(
      "Surface N_LinePlot Window", facTdgWidgetClass, toplevel, XtNwidth, 800, XtNheight, 440,
      "type", 12, "facTdgView", &w->view, "facHasXYPlot", True, "facTitle", w->title.data(),
      "facXLabel", x_label, "facYLabel", w->ylabel.data(), "facXYNumPoints", w->num_data,
      "facXValues", w->length.data(), "facYValues", w->resp[size_t(p)].data(), nullptr);
  last_window = w->lpw;
  XtAddCallback(w->lpw, XtNdestroyCallback, WindowGone, w);
  FacTdgAddDestroyCallback(w->lpw, FreeWidgetData, w);
  FacTdgAddMenu(w->lpw, "Data", LineHandler, w, men_str, men_options);
  // Comes after creation because the drawing context is obtained from w->lpw.
  BuildOnSegments(w);
  AlterTitleBar(w->lpw, w->code);
}

int UgnLinePlotRequests() { return requests; }
_WidgetRec* UgnLastLinePlot() { return last_window; }
