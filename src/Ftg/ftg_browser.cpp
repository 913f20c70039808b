// The material browser "ftgMatData": walks the crack-growth material
// database by class, subclass, material and condition, shows the fourteen
// FNK constants of the chosen condition, plots its growth rates, lists the
// abbreviations of the condition texts and lets the user define a material
// of their own ("DB", with Import and Export of a small text file).
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <X11/StringDefs.h>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_message.h"
#include "Ftg/ftg_dialogs.h"
#include "Ftg/ftg_mdb.h"
#include "Ugn/ugn_filebox.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacButton.h"
#include "Xtk/FacField.h"
#include "Xtk/FacFrame.h"
#include "Xtk/FacScrollbox.h"
#include "Xtk/RealEstMngr.h"

namespace {

// The closing nullptr is the only end mark: AbbButtonCallback walks the table until it meets it,
// and the same array is handed to the popup's scrollbox and to callers of FtgMatAbbreviations. New
// entries go before it.
const char* const abbreviations[] = {
    "A     - Annealed", "ASW   - Aircraft Sump Water Environment", "BA    - Beta Annealed",
    "CL    - Class", "CR    - Cold-rolled", "CRT   - Cold-rolled and tempered",
    "CW    - Cold Worked", "DA    - Dry Air Environment", "DW    - Distilled Water Environment",
    "EB    - Electron Beam", "ELI   - Extra-low Interstitial", "Extr  - Extrusion",
    "Forg  - Forging", "GMA   - Gas Metal Arc", "GN2   - Gaseous Nitrogen Environment",
    "GTA   - Gas Tungsten Arc", "Grd   - Grade", "HAZ   - Heat Affected Zone",
    "HHA   - High Humidity Air Environment", "JP-4  - JP-4 Jet Fuel Environment",
    "LA    - Laboratory Air Environment", "LN2   - Liquid Nitrogen Environment",
    "LHe   - Liquid Helium Environment", "LH2   - Liquid Hydrogen Environment",
    "MA    - Mill Annealed", "Plt   - Plate", "RA    - Recrystallization Annealed",
    "Rc    - Rockwell Table C Hardness", "Rnd   - Round", "SA    - Submerged Arc",
    "SCT   - Sub-cooled and tempered", "Sht   - Sheet", "SMA   - Shielded Metal Arc",
    "SR    - Stress Relieved", "ST    - Solution Treated", "STA   - Solution Treated and Aged",
    "SW    - Seawater Environment", "UTS   - Ultimate Tensile Strength",
    "VAR   - Vacuum Arc Remelted", nullptr};

// The position in this table is the index k used throughout for a constant: it must match the
// order of FtgFNKProp and of the floats in _FtgFNKUserMat. Both the browser and the user dialog
// take their labels from here.
const char* const prop_labels[FTG_FNK_NPROPS] = {
    "ultimate tensile stress",     "uniaxial yield stress",        "part through toughness",
    "plane strain toughness",      "plane stress/strain param Ak", "plane stress/strain param Bk",
    "da/dN parameter C",           "da/dN parameter n",            "da/dN parameter p",
    "da/dN parameter q",           "threshold delta K (R=0)",      "closure R",
    "constraint parameter alpha",  "stress ratio S_max / S_flow"};

// Item numbers in browser_items: 0 is the list, 1 to 4 the description rows, 5 to 18 the labels of
// the constants, 19 to 32 their values. The constant k is shown in item PROP0 + k, so k = 13 lands
// in item 32, the last of the 33.
enum { SCROLL = 0, DESC0 = 1, PROP0 = 19, N_ITEMS = 33 };

// State of the one browser, reset by FtgBlockingMatData at each opening. mat_props points at the
// caller's record, which is not owned here and is written directly while the user browses.
// props_displayed tells whether a full set of constants is on show and decides what Use Data and
// Plot may do.
struct _FtgMatData {
  DgbForm form;
  int mats_level = 0;
  int props_displayed = 0;
  // Eleven bytes hold "UserDefine", ten characters, with its terminating null and nothing more.
  char mat_code[11] = "";
  _FtgFNKPropsRec* mat_props = nullptr;
  int units = 0;
  double thickness = 1.0;
  // The abbreviations popup, created at the first press of its button and then only hidden and
  // shown again; null until then.
  Widget abb = nullptr;
};
_FtgMatData browser;

Arg scroll_args[] = {{(String) "facNumShown", 6}};
Arg centred[] = {{(String) "facJustify", 2}};
// The constants are read-only in the browser; they change through a selection or through the user
// material dialog.
Arg prop_field_args[] = {
    {(String) "facEditable", False}, {(String) "facJustify", 1}, {(String) "facInitialSize", 10}};

FacDialogItem browser_items[N_ITEMS];

// The first four numbers of an item are column, row, width and height. Twelve constants fill the
// right side, with labels in columns 5 to 7 and values in column 8; the last two sit at the lower
// left, in rows 11 and 12 under the description rows.
void describe_browser_items() {
  FacDialogItem* it = browser_items;
  it[0] = {1, 1, 4, 6, "", &facScrollboxWidgetClass, 0, nullptr, scroll_args, 1};
  for (int i = 0; i < 4; ++i)
    it[DESC0 + i] = {1, 7 + i, 4, 1, "", &facFieldWidgetClass, 0, nullptr, centred, 1};
  for (int i = 0; i < 12; ++i)
    it[5 + i] = {5, 1 + i, 3, 1, prop_labels[i], &facLabelWidgetClass, 0, nullptr, centred, 1};
  for (int i = 0; i < 2; ++i)
    it[17 + i] = {1, 11 + i, 3, 1, prop_labels[12 + i], &facLabelWidgetClass, 0, nullptr, centred, 1};
  for (int i = 0; i < 12; ++i)
    it[PROP0 + i] = {8, 1 + i, 1, 1, "", &facFieldWidgetClass, 0, nullptr, prop_field_args, 3};
  // Item 31 is PROP0 + 12, so the values stay consecutive in the array although these two are
  // placed elsewhere on the form. Loops over PROP0 + k depend on that.
  for (int i = 0; i < 2; ++i)
    it[31 + i] = {4, 11 + i, 1, 1, "", &facFieldWidgetClass, 0, nullptr, prop_field_args, 3};
}

DgbForm& form() { return browser.form; }

// Without a display there is no widget to fill, so a headless run leaves here.
void set_list() {
  if (form().headless || !form().dialog) return;
  Arg a[1];
  XtSetArg(a[0], (String) "facList", (XtArgVal)StrGetList());
  XtSetValues(FacDialogGetItemWidget(form().dialog, SCROLL), a, 1);
}

// Button 1 is "Plot da/dN" by its position in browser_buttons; moving that entry means changing
// the number here.
void plot_sensitive(int on) {
  if (!form().headless && form().dialog) FacDialogButtonSensitivity(form().dialog, 1, on);
}

}  // namespace

void FtgDisplayMatProps(_FtgFNKPropsRec* rec) {
  for (int k = 0; k < FTG_FNK_NPROPS; ++k) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", *FtgFNKProp(rec, k));
    dgb_form_set_text(&form(), PROP0 + k, buf);
  }
}

void FtgClearMatProps() {
  for (int k = 0; k < FTG_FNK_NPROPS; ++k) dgb_form_set_text(&form(), PROP0 + k, "");
}

namespace {

// Gives the record and the browser the code "UserDefine", which select_item and FtgBlockingMatData
// test to avoid a database lookup. The constants must already be in the record, as they are only
// displayed here.
void show_user_material() {
  _FtgFNKPropsRec* r = browser.mat_props;
  std::snprintf(r->mat_code, sizeof r->mat_code, "UserDefine");
  std::snprintf(browser.mat_code, sizeof browser.mat_code, "UserDefine");
  std::snprintf(r->name, sizeof r->name, "user defined material");
  std::snprintf(r->condition, sizeof r->condition, "user defined condition");
  browser.props_displayed = 1;
  FtgDisplayMatProps(r);
  plot_sensitive(1);
  dgb_form_set_text(&form(), DESC0, r->name);
  dgb_form_set_text(&form(), DESC0 + 1, r->condition);
  dgb_form_set_text(&form(), DESC0 + 2, "");
  dgb_form_set_text(&form(), DESC0 + 3, "");
}

// Handles one choice, from the mouse or from a typed answer. Row 0 opens the user material dialog
// at the top level and steps back one level below it; row k > 0 stands for labels[k - 1]. At level
// 2, for example, k = 3 takes labels[2], puts it in item DESC0 + 2 and copies it to the record as
// the material's name.
void select_item(int k) {
  if (k < 0) return;
  _FtgFNKPropsRec* r = browser.mat_props;
  MdbDataRec_* m = FtgMdbData();
  const int level = m ? m->cur_level : 0;
  if (k == 0 && level == 0) {
    _FtgFNKUserMat u{};
    // The dialog starts from the current material if there is one, otherwise from zeros.
    // "UserDefine" is tested first because its constants are in the record already.
    if (std::strcmp(browser.mat_code, "UserDefine") == 0 || FtgSetMaterial(browser.mat_code)) {
      // Walks the members as an array: the fourteen floats must follow uts without a gap, in the
      // order of FtgFNKProp.
      float* f = &u.uts;
      for (int i = 0; i < FTG_FNK_NPROPS; ++i) f[i] = (float)*FtgFNKProp(r, i);
    }
    // Nonzero means Accept. After Cancel neither the record nor the display is touched.
    if (FtgBlockingMatProps(&u)) {
      const float* f = &u.uts;
      for (int i = 0; i < FTG_FNK_NPROPS; ++i) *FtgFNKProp(r, i) = f[i];
      show_user_material();
    }
    return;
  }
  if (k == 0) {
    // Level is at least 1 here, since row 0 at level 0 has returned above. Stepping back from
    // level 2 blanks DESC0 + 1, the choice that led there.
    dgb_form_set_text(&form(), DESC0 + level - 1, "");
  } else {
    if (!m || k > m->num_entries) return;
    const char* text = m->labels[k - 1];
    dgb_form_set_text(&form(), DESC0 + level, text);
    if (level == 2) std::snprintf(r->name, sizeof r->name, "%s", text);
    if (level == 3) std::snprintf(r->condition, sizeof r->condition, "%s", text);
  }
  // A positive result means the choice has led to a material code, whose constants can be fetched.
  // Any other result takes constants still on show off the form, so that they never stand beside a
  // half-made selection.
  if (FtgMdbProcessSelection(k, &browser.mats_level, browser.mat_code) > 0) {
    browser.props_displayed = 1;
    FtgMdbGetMatProps(browser.mat_code, r);
    FtgDisplayMatProps(r);
    plot_sensitive(1);
  } else if (browser.props_displayed) {
    browser.props_displayed = 0;
    FtgClearMatProps();
    plot_sensitive(0);
  }
  set_list();
}

void ScrollboxCallback(Widget, XtPointer, XtPointer call) {
  auto* rec = (FacScrollboxCallbackRec*)call;
  if (rec) select_item(rec->list_position);
}

// The typed route into select_item: the answer is the row number as text, so "3" picks the third
// label. atoi turns empty text into 0, the first row.
void scroll_answered(DgbForm* f, int item) {
  if (item == SCROLL) select_item(std::atoi(dgb_form_text(f, SCROLL).c_str()));
}

// Ends the form with 2, the one result FtgBlockingMatData reports as success. With nothing
// selected, answer 0 to the message closes the browser as Discard does, and another answer leaves
// it open.
void UseButtonCallback(Widget, XtPointer, int) {
  if (browser.props_displayed) return dgb_form_end(&form(), 2);
  const char* lines[] = {"No material has been selected!", nullptr};
  const char* buttons[] = {"Dismiss", "Cancel", nullptr};
  if (DgbBlockingMessage(lines, buttons) == 0) dgb_form_end(&form(), 1);
}

void PlotButtonCallback(Widget, XtPointer, int) {
  // Tested again because plot_sensitive does nothing in a headless run, where the button is not
  // greyed.
  if (browser.props_displayed)
    FtgBlockingdadNPlot(browser.mat_props, browser.units, browser.thickness);
}

// Gives up the grab taken in AbbButtonCallback and hides the frame without destroying it, so the
// next press can show it again.
void AbbDismissCallback(Widget, XtPointer client, int) {
  Widget frame = (Widget)client;
  XtRemoveGrab(frame);
  XtUnmanageChild(frame);
}

void AbbButtonCallback(Widget, XtPointer, int) {
  // Written to the journal before the display test, so a headless run gets the list too.
  dgb_journal("  abbreviations");
  for (int i = 0; abbreviations[i]; ++i) dgb_journal(std::string("    ") + abbreviations[i]);
  if (form().headless || !form().frame) return;
  // A second press while the popup is up must not add a second grab, as Dismiss removes the frame
  // only once.
  if (browser.abb && XtIsManaged(browser.abb)) return;
  if (!browser.abb) {
    static Arg list_args[] = {{(String) "facNumShown", 12},
                              {(String) "facList", (XtArgVal)abbreviations}};
    static FacDialogItem item = {1, 1, 4, 6, "", &facScrollboxWidgetClass, 0, nullptr,
                                 list_args, 2};
    Arg fa[2];
    XtSetArg(fa[0], XtNx, 400);
    XtSetArg(fa[1], XtNy, 500);
    browser.abb = XtCreateWidget("", facFrameWidgetClass, toplevel, fa, 2);
    static FacButtonItem dismiss = {"Dismiss", AbbDismissCallback, nullptr};
    // Set by assignment, not in the static initialiser, which runs only once: the frame is a new
    // widget each time the browser is reopened.
    dismiss.client_data = browser.abb;
    Arg da[6];
    Cardinal n = 0;
    XtSetArg(da[n], (String) "facDialogItems", (XtArgVal)&item); ++n;
    XtSetArg(da[n], (String) "facDialogNumItems", 1); ++n;
    XtSetArg(da[n], (String) "facButtonItems", (XtArgVal)&dismiss); ++n;
    XtSetArg(da[n], (String) "facButtonNumItems", 1); ++n;
    XtSetArg(da[n], (String) "facSpace", 1); ++n;
    XtSetArg(da[n], (String) "facMargin", 10); ++n;
    XtCreateManagedWidget("ftgAbbreviations", facDialogWidgetClass, browser.abb, da, n);
  }
  // Not exclusive: the popup joins the modal cascade without shutting out the widgets already in
  // it.
  XtAddGrab(browser.abb, False, False);
  XtManageChild(browser.abb);
}

void DisButtonCallback(Widget, XtPointer, int) { dgb_form_end(&form(), 1); }

const FacButtonItem browser_buttons[] = {
    {"Use Data", UseButtonCallback, &browser},
    {"Plot da/dN", PlotButtonCallback, &browser},
    {"Abbreviations", AbbButtonCallback, &browser},
    {"Discard", DisButtonCallback, &browser},
};

// ---------------------------------------------------------------------------
// User material dialog

Arg user_field_args[] = {
    {(String) "facEditable", True}, {(String) "facJustify", 1}, {(String) "facInitialSize", 5}};
Arg right[] = {{(String) "facJustify", 1}};
// One heading and fourteen pairs: label k is item 1 + 2k, its field item 2 + 2k. For k = 3 these
// are items 7 and 8.
FacDialogItem user_items[29];

void ImportCallback(Widget, XtPointer, int);
void ExportCallback(Widget, XtPointer, int);
DgbForm user_form;
void AcceptCallback(Widget, XtPointer, int) { dgb_form_end(&user_form, 2); }
void CancelCallback(Widget, XtPointer, int) { dgb_form_end(&user_form, 1); }
const FacButtonItem user_buttons[] = {{"Import", ImportCallback, nullptr},
                                      {"Export", ExportCallback, nullptr},
                                      {"Accept", AcceptCallback, nullptr},
                                      {"Cancel", CancelCallback, nullptr}};

// Takes over the string from the file box and frees it. A null becomes an empty path, on which
// Import and Export return quietly.
std::string chosen(char* name) {
  std::string s = name ? name : "";
  if (name) utl_free(name);
  return s;
}

// Reads the text of the fields, not the record, which is filled only on Accept; edits not yet
// accepted are therefore exported.
void ExportCallback(Widget, XtPointer, int) {
  const std::string path = chosen(BlockingFileBoxOutput(nullptr, nullptr));
  if (path.empty()) return;
  FILE* fp = std::fopen(path.c_str(), "w");
  if (!fp) {
    const std::string line = "Could not open file (" + path + ")";
    const char* lines[] = {line.c_str(), nullptr};
    DgbBlockingMessage(lines, nullptr);
    return;
  }
  for (int k = 0; k < FTG_FNK_NPROPS; ++k) {
    float v = 0;
    // An empty or unreadable field is written as 0, so the file keeps its fourteen lines and
    // Import finds each value at its position.
    if (std::sscanf(dgb_form_text(&user_form, 2 + 2 * k).c_str(), "%g", &v) != 1) v = 0;
    std::fprintf(fp, "%s: %g\n", ftg_fnk_prop_names[k], (double)v);
  }
  std::fclose(fp);
}

// Values are taken by position: the key before the colon is skipped. Lines
// missing at the end leave their fields as they are.
void ImportCallback(Widget, XtPointer, int) {
  const std::string path = chosen(BlockingFileBox(nullptr));
  if (path.empty()) return;
  FILE* fp = std::fopen(path.c_str(), "r");
  if (!fp) {
    const std::string line = "Could not open file (" + path + ")";
    const char* lines[] = {line.c_str(), nullptr};
    DgbBlockingMessage(lines, nullptr);
    return;
  }
  char line[256];
  for (int k = 0; k < FTG_FNK_NPROPS && std::fgets(line, sizeof line, fp); ++k) {
    const char* p = std::strchr(line, ':');
    // A line without a colon is read as a bare number.
    p = p ? p + 1 : line;
    float v;
    // k still advances, so an unreadable line leaves its own field alone and later lines keep
    // their places.
    if (std::sscanf(p, " %g", &v) != 1) continue;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", (double)v);
    dgb_form_set_text(&user_form, 2 + 2 * k, buf);
  }
  std::fclose(fp);
}

}  // namespace

const char* const* FtgMatAbbreviations() { return abbreviations; }

// Runs the dialog and returns 1 only after Accept, the sole case in which the fields are stored in
// rec. The form is described at the first call and reused afterwards.
int FtgBlockingMatProps(_FtgFNKUserMat* rec) {
  static bool described = false;
  if (!described) {
    user_items[0] = {1, 1, 2, 1, "USER DEFINED FNK MATERIAL", &facLabelWidgetClass, 0, nullptr,
                     centred, 1};
    for (int k = 0; k < FTG_FNK_NPROPS; ++k) {
      user_items[1 + 2 * k] = {1, 2 + k, 1, 1, prop_labels[k], &facLabelWidgetClass, 0, nullptr,
                               right, 1};
      // The offset binds field k to the k-th float of the record: k = 3 gives 12 bytes.
      user_items[2 + 2 * k] = {2, 2 + k, 1, 1, "", &facFloatFieldWidgetClass,
                               int(k * sizeof(float)), nullptr, user_field_args, 3};
    }
    user_form = dgb_form("USER DEFINED FNK MATERIAL", user_items, 29, 100, 50, "DB",
                         user_buttons, 4);
    described = true;
  }
  bool batch = false;
  if (!dgb_form_begin(&user_form, &batch)) return 0;
  dgb_form_show(&user_form, rec);
  const int r = dgb_form_loop(&user_form, 1);
  if (r == 2) dgb_form_store(&user_form, rec);
  dgb_form_hide(&user_form);
  return r == 2 ? 1 : 0;
}

// Runs the browser until a button ends it; returns 1 for Use Data and 0 for Discard or when the
// form cannot begin. rec serves both ways: its mat_code decides what is shown first, and
// selections are written into it.
int FtgBlockingMatData(int units, double thickness, _FtgFNKPropsRec* rec) {
  static bool described = false;
  if (!described) {
    describe_browser_items();
    form() = dgb_form("Material Data", browser_items, N_ITEMS, 50, 100, "ftgMatData",
                      browser_buttons, 4, DGB_PER_CALL);
    form().item_changed = scroll_answered;
    described = true;
  }
  browser.units = units;
  browser.thickness = thickness;
  browser.mat_props = rec;
  browser.mats_level = 0;
  browser.props_displayed = 0;
  browser.abb = nullptr;
  std::snprintf(browser.mat_code, sizeof browser.mat_code, "%s", rec->mat_code);
  FtgMdbMatInit(units);
  bool batch = false;
  if (!dgb_form_begin(&form(), &batch)) return 0;
  char* no_record[1] = {nullptr};  // the items edit no value of a record
  dgb_form_show(&form(), no_record);
  // Attached after dgb_form_show, when the dialog exists to be asked for its scrollbox.
  if (!form().headless && form().dialog)
    XtAddCallback(FacDialogGetItemWidget(form().dialog, SCROLL), "callback", ScrollboxCallback,
                  &browser);
  set_list();
  // A user material has no database entry, so the constants in rec are shown as they stand. A
  // database code is looked up afresh, and an empty code starts with no constants and Plot greyed.
  if (std::strcmp(rec->mat_code, "UserDefine") == 0) {
    show_user_material();
  } else if (rec->mat_code[0]) {
    FtgMdbGetMatProps(rec->mat_code, rec);
    browser.props_displayed = 1;
    FtgDisplayMatProps(rec);
    plot_sensitive(1);
  } else {
    plot_sensitive(0);
  }
  const int r = dgb_form_loop(&form(), 1);
  // Cleared as well as destroyed, so that the next opening builds a new popup instead of managing
  // a dead widget.
  if (browser.abb) XtDestroyWidget(browser.abb);
  browser.abb = nullptr;
  dgb_form_hide(&form());
  return r == 2 ? 1 : 0;
}
