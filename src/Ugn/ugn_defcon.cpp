// The deformation and contour result window: its record, the three
// pulldowns, the two display-control dialogs and the rules that decide
// which display segment is rebuilt when. (This file draws through the
// model display and reads the program state, the tables and the value
// dialogs; programs that open the window link those modules.)
//
// X's Region would clash with the topology's: the X headers come first
// with theirs renamed.
#define Region XRegion
#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include "Tdg/tdg.h"
#include "Ugn/ugn_defcon.h"
#include "Xtk/FacButton.h"
#include "Xtk/FacDialog.h"
#include "Xtk/FacMenu.h"
#include "Xtk/FacTdg.h"
#include "Xtk/RealEstMngr.h"
#undef Region

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Dgb/dgb.h"
#include "Gas/gas.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_contour.h"
#include "Gsw/gsw_filter.h"
#include "Gsw/gsw_outline.h"
#include "Pos/pos_bem.h"
#include "Pos/resp_codes.h"
#include "Red/red_box.h"
#include "Ugn/ugn_collect.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

namespace {

// Entries a filter set holds.
constexpr int kFilterEntries = 64;

// An index means the same display in seg_on, seg, disp_list, the switch of BuildDefSegments and
// the bits of def_DB_data: 0 undeformed edges, 1 undeformed boundary edges, 2 deformed edges, 3
// deformed boundary edges, 4 deformed faces. Reordering one of them means reordering them all.
struct _defData {
  int seg_on[5];
  TdgSegment seg[5];
  float magfac;
};

struct _conData {
  // 1 while the segment matches the current settings. UpdateConSegments returns at once while it
  // is 1, so a handler that changes the response, range, contour kind or filters must clear it
  // first.
  int seg_valid;
  TdgSegment seg;
  int resp_code;
  int use_range;
  // Keeps the last limits entered even when use_range goes back to 0, so the range dialog comes up
  // preset with them.
  float resp_range[2];
};

// One Attribute list: "cancel", the names, "all"; a flag per entry.
struct AttrList {
  // Entry 0 is "cancel" and the last entry is "all", so the real name at list entry i is filter
  // entry i - 1.
  std::vector<std::string> names;
  std::vector<const char*> strings;  // null-terminated, into names
  // Boolean is a plain integer type, so data() gives the contiguous array that the option record
  // needs; a vector of bool could not.
  std::vector<Boolean> flags;
};

// One heap record per window. Its address is the client data of the menu handlers and window
// callbacks, and the option records point into its vectors, so it must neither move nor be copied.
// UgnCreateDefConWidget makes it and lists it in open_windows; WindowGone unlists and deletes it.
struct _widgetData {
  Widget dcw = nullptr;
  TdgContext* ctx = nullptr;
  char fname[80] = {};
  int num_resp_chks = 0;
  int num_mp_chks = 0, num_gp_chks = 0, num_ly_chks = 0;
  _defData def_data = {};
  _conData con_data = {};
  int con_code = 0;
  int cur_chk = 0;
  GswFilterSet mask_mp_chk = {}, mask_gp_chk = {}, mask_ly_chk = {};
  Widget def_dialog = nullptr, con_dialog = nullptr;
  FacPulldownOptionRec attr_options[4] = {};
  // Data behind the option records: the three lists, the response names.
  AttrList attr[3];
  // Handed to the menu as raw pointers through con_options; resizing either vector later would
  // leave those pointers dangling.
  std::vector<const char*> resp_names;
  std::vector<Boolean> resp_chks;
  FacPulldownOptionRec con_options[2] = {};
  int has_attribute = 0;
  int con_shown = 0;
};

const char* def_strings[] = {"Alter magnification", "Display control", nullptr};
const char* con_strings[] = {"Response value", "Alter range", "Clear range", "Display control",
                             "Clear contours", nullptr};
const char* attr_strings[] = {"Material Property", "Geometric Property", "Layer Number", nullptr};

const char* disp_list[] = {"Undeformed Edges", "Undeformed Boundary Edges", "Deformed Edges",
                           "Deformed Boundary Edges", "Deformed Faces", nullptr};
// The position in this list is con_code itself: odd codes are drawn on the deformed shape and
// codes from 2 up are smoothed. BuildConSegment relies on that order.
const char* con_disp_list[] = {"Unsmoothed responses on undeformed shape",
                               "Unsmoothed responses on deformed shape",
                               "Smoothed responses on undeformed shape",
                               "Smoothed responses on deformed shape", nullptr};
const char* mag_name = "MAGNIFICATION FACTOR";

// The dialogs' client records, shared by every window: each dialog loads
// them from its own window before it is shown.
int def_DB_data = 0;
// Also the contour kind a new window starts with: 3 at first, later whatever the dialog last held
// for any window.
int con_DB_data = 3;
int defDispData = 0;
int defConDispData = 0;

Arg disp_toggle_args[] = {{(String) "facToggleType", 1},
                          {(String) "facOrientation", 2},
                          {(String) "facList", (XtArgVal)disp_list},
                          {(String) "facFacetWidth", 0}};
Arg con_disp_toggle_args[] = {{(String) "facToggleType", 0},
                              {(String) "facOrientation", 2},
                              {(String) "facList", (XtArgVal)con_disp_list},
                              {(String) "facFacetWidth", 0}};
FacDialogItem disp_dialog_def[] = {
    {1, 1, 1, 5, "", &facTogBoxWidgetClass, 0, &defDispData, disp_toggle_args, 4}};
FacDialogItem con_disp_dialog_def[] = {
    {1, 1, 1, 5, "", &facTogBoxWidgetClass, 0, &defConDispData, con_disp_toggle_args, 4}};

void DefDialogHandler(Widget, XtPointer client, int);
void ConDialogHandler(Widget, XtPointer client, int);
FacButtonItem def_buttons[] = {{"OK", DefDialogHandler, nullptr}};
FacButtonItem con_buttons[] = {{"OK", ConDialogHandler, nullptr}};

int requests = 0;
// The open windows' records.
std::vector<_widgetData*> open_windows;

// The -1 stands if the call stores nothing; DefConList then falls back to list 0.
int CurrentAnalType() {
  int t = -1;
  gbl_kalvcurr(GET_ANALTYPE, (intptr_t)&t, 0);
  return t;
}

// The response list of the analysis type (the boundary-element one for a
// type without a list).
const posRespDesc& DefConList(int t) {
  return posRespDefCon[t >= 0 && t < POS_NUM_ANAL_TYPES ? t : 0];
}

// Fetches the drawing context on first need and keeps it. It may still be null, so callers test
// the result before drawing.
TdgContext* Ctx(_widgetData* d) {
  if (!d->ctx) d->ctx = XtGetTdgCtx(d->dcw);
  return d->ctx;
}

// Every rebuild passes this gate, which checks the results file name stored when the window was
// opened, so fname must be filled before the first build.
bool ResultsOK(const _widgetData* d) { return ugn_ReOK(d->fname) == 1; }

// ------------------------------------------------------------ lists

void SetResponseList(_widgetData* d) {
  // The list is chosen by the analysis type current at this moment; ConHandler looks the codes up
  // again by the same index when an entry is picked.
  const posRespDesc& list = DefConList(CurrentAnalType());
  d->num_resp_chks = list.num_responses;
  d->resp_names.assign(list.responses, list.responses + list.num_responses);
  // The null ends the name array for the menu but is not counted in num_resp_chks.
  d->resp_names.push_back(nullptr);
  d->resp_chks.assign((size_t)list.num_responses, False);
  d->con_options[0] = {0, d->resp_names.data(), d->resp_chks.data()};
  d->con_options[1] = {-1, nullptr, nullptr};
}

// Fills an Attribute list from the names; names past what a filter set
// holds are left out with a caution.
void SetAttrList(AttrList* l, const std::vector<std::string>& names, const char* what) {
  l->names.clear();
  l->names.push_back("cancel");
  // With 70 names, 64 are kept and the caution reports 6 left out; the finished list then has 66
  // entries, counting "cancel" and "all".
  const size_t kept = std::min(names.size(), (size_t)kFilterEntries);
  l->names.insert(l->names.end(), names.begin(), names.begin() + (long)kept);
  l->names.push_back("all");
  if (names.size() > kept) {
    char msg[160];
    std::snprintf(msg, sizeof msg, "Only the first %d %s can be filtered; %zu left out.",
                  kFilterEntries, what, names.size() - kept);
    uikglobal.gbl_message(UIK_MSG_CAUTION, msg);
  }
  // The pointers are taken only after names is complete, because adding a name can move the
  // strings and invalidate earlier c_str() results.
  l->strings.clear();
  for (const std::string& s : l->names) l->strings.push_back(s.c_str());
  l->strings.push_back(nullptr);
  l->flags.assign(l->names.size(), False);
}

void SetMatPropList(_widgetData* d) {
  int n = 0;
  gas_GetNumMPs(&n);
  std::vector<std::string> names;
  for (int i = 1; i <= n; ++i) {
    int num = 0;
    gas_GetMatnumMPs(i, &num);
    gasMatProps mp = {};
    // A failed lookup still adds an empty name, so that later materials keep their list position
    // and with it their filter number. strnlen guards against a name that fills its array without
    // a terminator.
    names.push_back(gas_GetMPs(num, &mp) ? std::string(mp.name, strnlen(mp.name, sizeof mp.name))
                                         : std::string());
  }
  SetAttrList(&d->attr[0], names, "materials");
  // Counts "cancel" and "all" too; AttrHandler needs this total to recognise the last entry.
  d->num_mp_chks = (int)d->attr[0].names.size();
}

void SetGeomPropList(_widgetData* d) {
  int n = 0;
  gas_GetNumGPs(&n);
  std::vector<std::string> names;
  for (int i = 1; i <= n; ++i) {
    int num = 0;
    gas_GetGpnumGPs(i, &num);
    const char* name = gas_GetGPName(num);
    // As with the materials, a property without a name keeps its place as an empty entry.
    names.push_back(name ? name : "");
  }
  SetAttrList(&d->attr[1], names, "geometric properties");
  d->num_gp_chks = (int)d->attr[1].names.size();
}

void SetLayerList(_widgetData* d) {
  const int layers = pos_MaxLayersInModel();
  std::vector<std::string> names;
  for (int l = 1; l <= layers; ++l) names.push_back("layer " + std::to_string(l));
  SetAttrList(&d->attr[2], names, "layers");
  d->num_ly_chks = (int)d->attr[2].names.size();
}

// Must run after the three lists are filled, since it stores the addresses of their current
// arrays. The -1 record ends the table.
void SetAttrOptions(_widgetData* d) {
  for (int i = 0; i < 3; ++i)
    d->attr_options[i] = {i, d->attr[i].strings.data(), d->attr[i].flags.data()};
  d->attr_options[3] = {-1, nullptr, nullptr};
}

// ------------------------------------------------------------ segments

void BuildDefSegments(_widgetData* d) {
  if (!ResultsOK(d)) return;
  TdgContext* c = Ctx(d);
  if (!c) return;
  _defData& dd = d->def_data;
  for (int i = 0; i < 5; ++i) {
    // Passing the old handle reopens that segment, and a null one is the first build. The returned
    // handle replaces the stored one, and whatever is drawn up to TdgCloseSegment goes into it.
    dd.seg[i] = TdgOpenSegment(c, dd.seg[i]);
    switch (i) {
      // The mesh displays take the three attribute filters; the two boundary displays, cases 1 and
      // 3, do not, so they look the same whatever is filtered.
      case 0: gsw_UndeformMesh(c, d->mask_mp_chk, d->mask_gp_chk, d->mask_ly_chk); break;
      case 1: gsw_UndeformBdryMesh(c); break;
      case 2: gsw_DeformMesh(c, &dd.magfac, d->mask_mp_chk, d->mask_gp_chk, d->mask_ly_chk); break;
      case 3: gsw_DeformBdryMesh(c, &dd.magfac); break;
      case 4:
        gsw_DeformSolidMesh(c, &dd.magfac, d->mask_mp_chk, d->mask_gp_chk, d->mask_ly_chk);
        break;
    }
    TdgCloseSegment(c);
  }
}

// Rebuilding does not by itself show anything, so the displays marked in seg_on are switched on
// again afterwards. If the results check fails, nothing is rebuilt and the old segments are simply
// switched on.
void UpdateDefSegments(_widgetData* d) {
  BuildDefSegments(d);
  TdgContext* c = Ctx(d);
  for (int i = 0; i < 5; ++i)
    if (c && d->def_data.seg_on[i] && d->def_data.seg[i]) TdgOnSegment(c, d->def_data.seg[i]);
}

// Hides the contour without freeing it or touching the chosen response; the handle stays for the
// next build to reopen.
void ContourOff(_widgetData* d) {
  if (Ctx(d) && d->con_data.seg) TdgOffSegment(d->ctx, d->con_data.seg);
  d->con_shown = 0;
}

void BuildConSegment(_widgetData* d) {
  _conData& cd = d->con_data;
  // With no response chosen, seg_valid stays 0, so a range or contour kind set now takes effect
  // when a response is picked later.
  if (!ResultsOK(d) || cd.resp_code == -1) return;
  TdgContext* c = Ctx(d);
  if (!c) return;
  cd.seg = TdgOpenSegment(c, cd.seg);
  d->con_shown = 0;
  // Code 0 gives unsmoothed on the undeformed shape, 1 unsmoothed on the deformed, 2 smoothed on
  // the undeformed and 3 smoothed on the deformed.
  const int smooth = d->con_code >= 2 ? 1 : 0;
  if (d->con_code == 1 || d->con_code == 3)
    gsw_ContourDeformMesh(d->dcw, smooth, cd.use_range, cd.resp_range, cd.resp_code,
                          &d->def_data.magfac, d->mask_mp_chk, d->mask_gp_chk, d->mask_ly_chk);
  else
    gsw_ContourUndeformMesh(d->dcw, smooth, cd.use_range, cd.resp_range, cd.resp_code,
                            d->mask_mp_chk, d->mask_gp_chk, d->mask_ly_chk);
  TdgCloseSegment(c);
  cd.seg_valid = 1;
}

void UpdateConSegments(_widgetData* d) {
  if (d->con_data.seg_valid == 1) return;
  BuildConSegment(d);
  // Tests seg_valid again because BuildConSegment can return without building. When it is 1 the
  // build has already fetched the context, so d->ctx can be used directly.
  if (d->con_data.seg_valid == 1 && d->con_data.seg) {
    TdgOnSegment(d->ctx, d->con_data.seg);
    d->con_shown = 1;
  }
}

void AlterTitleBar(Widget w, int code) {
  XtVaSetValues(w, "facLabel", ugn_TitleString("Contour", code), nullptr);
}

// ------------------------------------------------------------ dialogs

// Shows a display-control dialog of the window with its top-left corner at
// the pointer, loaded from the record.
void ShowDialog(Widget* dialog, Widget window, FacDialogItem* items, FacButtonItem* buttons,
                int* record) {
  if (!*dialog) {
    *dialog = XtVaCreateWidget("dialog", facDialogWidgetClass, window, "facDialogItems", items,
                               "facDialogNumItems", 1, "facButtonItems", buttons,
                               "facButtonNumItems", 1, nullptr);
    // The dialog is managed but kept unmapped, so it stays hidden until it has been moved and
    // loaded; XtMapWidget at the end shows it. Later calls reuse the same dialog.
    XtSetMappedWhenManaged(*dialog, False);
    XtManageChild(*dialog);
  }
  Window root, child;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  Position ox = 0, oy = 0;
  if (XtIsRealized(window)) {
    XQueryPointer(XtDisplay(window), XtWindow(window), &root, &child, &rx, &ry, &wx, &wy, &mask);
    XtTranslateCoords(window, 0, 0, &ox, &oy);
    // The pointer position is relative to the screen and the dialog's to its parent window, so the
    // window's origin is subtracted: a pointer at x 500 over a window at x 300 puts the dialog at
    // 200.
    XtMoveWidget(*dialog, (Position)(rx - ox), (Position)(ry - oy));
  }
  FacDialogSetValues(*dialog, record);
  if (XtIsRealized(*dialog)) XRaiseWindow(XtDisplay(*dialog), XtWindow(*dialog));
  XtMapWidget(*dialog);
}

void DefDialogHandler(Widget, XtPointer client, int) {
  _widgetData* d = (_widgetData*)client;
  FacDialogGetValues(d->def_dialog, &def_DB_data);
  XtUnmapWidget(d->def_dialog);
  TdgContext* c = Ctx(d);
  for (int i = 0; i < 5; ++i) {
    // Bit i is the toggle of display i, so a value of 6 (binary 110) asks for displays 1 and 2.
    // Displays whose state does not change are skipped.
    const int want = (def_DB_data >> i) & 1;
    if (want == d->def_data.seg_on[i]) continue;
    if (c && d->def_data.seg[i]) {
      if (want) TdgOnSegment(c, d->def_data.seg[i]);
      else TdgOffSegment(c, d->def_data.seg[i]);
    }
    // Recorded even when the segment does not exist yet, so that UpdateDefSegments shows it once
    // it has been built.
    d->def_data.seg_on[i] = want;
  }
}

void ConDialogHandler(Widget, XtPointer client, int) {
  _widgetData* d = (_widgetData*)client;
  const int before = con_DB_data;
  FacDialogGetValues(d->con_dialog, &con_DB_data);
  XtUnmapWidget(d->con_dialog);
  // ConHandler loaded con_DB_data from the window before showing the dialog, so an equal value
  // means that OK was pressed without a change and no rebuild is due.
  if (con_DB_data == before) return;
  d->con_code = con_DB_data;
  d->con_data.seg_valid = 0;
  if (d->con_data.resp_code != -1) UpdateConSegments(d);
}

// ------------------------------------------------------------ handlers

void DefHandler(Widget, XtPointer client, XtPointer call) {
  _widgetData* d = (_widgetData*)client;
  const XtFacMenuData* m = (const XtFacMenuData*)call;
  switch (m->men_but) {
    case 0: {
      if (!ResultsOK(d)) return;
      DgbFloatValue v{d->def_data.magfac, mag_name};
      if (!DgbBlockingFloatValue(&v)) return;
      d->def_data.magfac = v.float_value;
      UpdateDefSegments(d);
      // Only kinds 1 and 3 are drawn with the magnification, so contours on the undeformed shape
      // are left as they are.
      if (d->con_code == 1 || d->con_code == 3) {
        d->con_data.seg_valid = 0;
        UpdateConSegments(d);
      }
      break;
    }
    case 1: {
      // Packs the window's switches into the toggle mask: displays 1 and 2 on give 2 + 4 = 6.
      def_DB_data = 0;
      for (int i = 0; i < 5; ++i)
        if (d->def_data.seg_on[i]) def_DB_data |= 1 << i;
      def_buttons[0].client_data = (XtPointer)d;
      ShowDialog(&d->def_dialog, d->dcw, disp_dialog_def, def_buttons, &def_DB_data);
      break;
    }
    default: break;
  }
}

void ConHandler(Widget menu, XtPointer client, XtPointer call) {
  _widgetData* d = (_widgetData*)client;
  const XtFacMenuData* m = (const XtFacMenuData*)call;
  _conData& cd = d->con_data;
  switch (m->men_but) {
    case 0: {
      const int s = m->pop_but;
      // Picking the current entry again does nothing, which also keeps its check mark from being
      // cleared.
      if (s < 0 || s >= d->num_resp_chks || !ResultsOK(d) || s == d->cur_chk) return;
      // The old mark is cleared before the new one is set, so exactly one response stays checked;
      // cur_chk remembers which to clear next time.
      XtFacMenuSetPopupChk(menu, 0, d->cur_chk, 0);
      XtFacMenuSetPopupChk(menu, 0, s, 1);
      d->cur_chk = s;
      cd.resp_code = DefConList(CurrentAnalType()).resp_code[s];
      AlterTitleBar(d->dcw, cd.resp_code);
      cd.seg_valid = 0;
      // An entry whose code is -1 means no contour, so the segment is hidden instead of rebuilt.
      if (cd.resp_code != -1) UpdateConSegments(d);
      else ContourOff(d);
      break;
    }
    case 1: {
      if (!ResultsOK(d)) return;
      DgbScaleLimits lim{cd.resp_range[0], cd.resp_range[1]};
      // Cancelling leaves the range and the contour untouched; accepting stores both limits and
      // turns the user's range on.
      if (!DgbBlockingScaleLimits(&lim)) return;
      cd.resp_range[0] = lim.lower;
      cd.resp_range[1] = lim.upper;
      cd.use_range = 1;
      cd.seg_valid = 0;
      UpdateConSegments(d);
      break;
    }
    case 2:
      // Without a user range there is nothing to clear, and returning here saves a rebuild.
      if (cd.use_range != 1) return;
      cd.use_range = 0;
      cd.seg_valid = 0;
      UpdateConSegments(d);
      break;
    case 3:
      con_DB_data = d->con_code;
      con_buttons[0].client_data = (XtPointer)d;
      ShowDialog(&d->con_dialog, d->dcw, con_disp_dialog_def, con_buttons, &con_DB_data);
      break;
    case 4: ContourOff(d); break;
    default: break;
  }
}

void AttrHandler(Widget menu, XtPointer client, XtPointer call) {
  _widgetData* d = (_widgetData*)client;
  const XtFacMenuData* m = (const XtFacMenuData*)call;
  const int b = m->men_but;
  if (b < 0 || b > 2) return;
  AttrList& l = d->attr[b];
  const int n = b == 0 ? d->num_mp_chks : b == 1 ? d->num_gp_chks : d->num_ly_chks;
  const int s = m->pop_but;
  // Entry 0 is "cancel" and falls out here with the negative values.
  if (s <= 0 || s >= n || !ResultsOK(d)) return;
  uint32_t* set = b == 0 ? d->mask_mp_chk : b == 1 ? d->mask_gp_chk : d->mask_ly_chk;
  if (s == n - 1) {
    // With three materials the list has n = 5 entries, and "all" is entry 4. Entries 1 to 3 are
    // checked and filter entries 0 to 2 are added; "all" itself is not flagged.
    for (int i = 1; i <= n - 2; ++i) {
      XtFacMenuSetPopupChk(menu, b, i, 1);
      l.flags[(size_t)i] = True;
      gsw_FilterAdd(set, i - 1);
    }
  } else {
    const int on = XtFacMenuGetPopupChk(menu, b, s, 0);
    XtFacMenuSetPopupChk(menu, b, s, on ? 0 : 1);
    l.flags[(size_t)s] = on ? False : True;
    // A deselected entry has to leave the set, so the set is emptied and filled again from the
    // flags, which are the master copy.
    std::memset(set, 0, sizeof(GswFilterSet));
    for (int i = 1; i <= n - 2; ++i)
      if (l.flags[(size_t)i]) gsw_FilterAdd(set, i - 1);
  }
  // The filters apply to both the shapes and the contour, so both are rebuilt.
  d->con_data.seg_valid = 0;
  UpdateDefSegments(d);
  if (d->con_data.resp_code != -1) UpdateConSegments(d);
  else ContourOff(d);
}

// Clears each handle after freeing it, so a second call does nothing; closing by the grip runs it
// here and again in WindowGone. It reads d->ctx directly and so does not ask a widget being
// destroyed for a context.
void FreeSegments(_widgetData* d) {
  TdgContext* c = d->ctx;
  for (TdgSegment& s : d->def_data.seg) {
    if (c && s) TdgFreeSegment(c, s);
    s = nullptr;
  }
  if (c && d->con_data.seg) TdgFreeSegment(c, d->con_data.seg);
  d->con_data.seg = nullptr;
}

// The close procedure: the display segments go, then the window; the
// record goes with the window (WindowGone), however it is destroyed.
void FreeWidgetData(Widget grip, XtPointer client, XtPointer) {
  FreeSegments((_widgetData*)client);
  FacTdgDestroy(grip);
}

// The window's destroy callback (called before any widget of the window is
// destroyed, so the drawing area's display list is still there): frees
// what is left and the record.
void WindowGone(Widget, XtPointer client, XtPointer) {
  _widgetData* d = (_widgetData*)client;
  FreeSegments(d);
  // Unlisting comes before the delete, so Find cannot reach a freed record.
  open_windows.erase(std::remove(open_windows.begin(), open_windows.end(), d),
                     open_windows.end());
  // The shared OK records must not keep pointing at a freed window.
  if (def_buttons[0].client_data == d) def_buttons[0].client_data = nullptr;
  if (con_buttons[0].client_data == d) con_buttons[0].client_data = nullptr;
  delete d;
}

// Must follow SetResponseList, whose count it uses, and come before BuildDefSegments, which needs
// fname, the empty handles and the magnification.
void InitWidgetData(_widgetData* d, float magnification) {
  d->ctx = XtGetTdgCtx(d->dcw);
  gbl_kalvcurr(GET_ANAL_FILENAME, (intptr_t)d->fname, 0);
  d->fname[sizeof d->fname - 1] = '\0';
  for (int i = 0; i < 5; ++i) {
    d->def_data.seg_on[i] = 0;
    d->def_data.seg[i] = nullptr;
  }
  d->def_data.magfac = magnification;
  d->con_data = {0, nullptr, -1, 0, {0, 0}};
  d->con_code = con_DB_data;
  // The last entry of the response list starts as the current one, in step with resp_code -1. With
  // 12 responses that is index 11.
  d->cur_chk = d->num_resp_chks - 1;
  d->def_dialog = d->con_dialog = nullptr;
}

_widgetData* Find(Widget w) {
  for (_widgetData* d : open_windows)
    if (d->dcw == w) return d;
  return nullptr;
}

}  // namespace

void UgnCreateDefConWidget(float* magnification) {
  // Counted before the early return, so requests that open no window are included.
  ++requests;
  if (batch_run || !toplevel || !magnification) return;
  _widgetData* d = new _widgetData;
  FacTdgView view = {{0, 0, 0}, 0, 30.0f};
  red_chk_modelsize(view.center, &view.half_space);
  d->dcw = XtVaCreateManagedWidget("defCon", facTdgWidgetClass, toplevel, "type", 12,
                                   "facTdgView", &view, nullptr);
  FacTdgAddDestroyCallback(d->dcw, FreeWidgetData, (XtPointer)d);
  XtAddCallback(d->dcw, XtNdestroyCallback, WindowGone, (XtPointer)d);
  open_windows.push_back(d);
  const int t = CurrentAnalType();
  // The lists and option records are filled before the menus are added, because FacTdgAddMenu is
  // given pointers to them.
  SetResponseList(d);
  SetMatPropList(d);
  SetGeomPropList(d);
  SetLayerList(d);
  SetAttrOptions(d);
  FacTdgAddMenu(d->dcw, "Deformation", DefHandler, (XtPointer)d, def_strings, nullptr);
  FacTdgAddMenu(d->dcw, "Contour", ConHandler, (XtPointer)d, con_strings, d->con_options);
  // Other analysis types get no Attribute pulldown. Nothing else writes the filter masks, so they
  // stay all zero in such a window.
  if (t == 2) {
    FacTdgAddMenu(d->dcw, "Attribute", AttrHandler, (XtPointer)d, attr_strings,
                  d->attr_options);
    d->has_attribute = 1;
  }
  InitWidgetData(d, *magnification);
  BuildDefSegments(d);
  AlterTitleBar(d->dcw, -1);
  // A new window starts with the undeformed boundary edges and the deformed edges. Their switches
  // are set even if nothing could be built, so a later update shows them.
  for (int i : {1, 2}) {
    if (d->ctx && d->def_data.seg[i]) TdgOnSegment(d->ctx, d->def_data.seg[i]);
    d->def_data.seg_on[i] = 1;
  }
}

int UgnDefConRequests() { return requests; }

int UgnDefConState(Widget window, UgnDefConView* v) {
  const _widgetData* d = Find(window);
  if (!d || !v) return 0;
  *v = {};
  for (int i = 0; i < 5; ++i) v->seg_on[i] = d->def_data.seg_on[i];
  v->magfac = d->def_data.magfac;
  v->con_code = d->con_code;
  v->resp_code = d->con_data.resp_code;
  v->cur_chk = d->cur_chk;
  v->seg_valid = d->con_data.seg_valid;
  v->con_shown = d->con_shown;
  v->use_range = d->con_data.use_range;
  v->resp_range[0] = d->con_data.resp_range[0];
  v->resp_range[1] = d->con_data.resp_range[1];
  v->num_resp_chks = d->num_resp_chks;
  v->num_mp_chks = d->num_mp_chks;
  v->num_gp_chks = d->num_gp_chks;
  v->num_ly_chks = d->num_ly_chks;
  std::memcpy(v->mask_mp_chk, d->mask_mp_chk, sizeof v->mask_mp_chk);
  std::memcpy(v->mask_gp_chk, d->mask_gp_chk, sizeof v->mask_gp_chk);
  std::memcpy(v->mask_ly_chk, d->mask_ly_chk, sizeof v->mask_ly_chk);
  v->has_attribute = d->has_attribute;
  return 1;
}

const char* UgnDefConAttrName(Widget window, int list, int entry) {
  const _widgetData* d = Find(window);
  if (!d || list < 0 || list > 2 || entry < 0 || entry >= (int)d->attr[list].names.size())
    return nullptr;
  // The pointer belongs to the window's record and is valid only while that window exists.
  return d->attr[list].names[(size_t)entry].c_str();
}

int UgnDefConAttrFlag(Widget window, int list, int entry) {
  const _widgetData* d = Find(window);
  if (!d || list < 0 || list > 2 || entry < 0 || entry >= (int)d->attr[list].flags.size())
    return -1;
  return d->attr[list].flags[(size_t)entry] ? 1 : 0;
}
