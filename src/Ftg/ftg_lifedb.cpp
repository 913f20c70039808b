// The fatigue life dialog "ftgLife": nine settings, each with its
// description and a "Configure" button, the choice panels behind six of
// them, and the prediction run by "Fatigue Life".
#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_message.h"
#include "Ftg/ftg_dialogs.h"
#include "Ftg/ftg_place.h"
#include "Ugn/ugn_filebox.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacButton.h"
#include "Xtk/FacField.h"
#include "Xtk/FacFrame.h"
#include "Xtk/RealEstMngr.h"

// A choice panel and the press that answered it.
struct _FtgConfigData {
  // Kept across openings, since run_panel builds the record once and then only rebinds its button
  // pointers.
  DgbForm form;
  // The choices in panel order, then "Cancel" last. form.buttons points into this vector's
  // storage, so adding an entry requires setting that pointer again, as run_panel does on each
  // opening.
  std::vector<FacButtonItem> buttons;
  _FtgData* data;
};

// Client data of one panel button. It carries both the answer and the panel it belongs to, so
// panel_pressed can serve the buttons of every panel.
struct _FtgButtonData {
  int button;  // 0 "Cancel", k the k-th choice
  _FtgConfigData* conf_data;
};

namespace {

// The outer frame, child of toplevel, that is managed to show the dialog and unmanaged to hide it.
// It and life_db are null until the dialog is built, during a batch run, and again after the frame
// is destroyed.
Widget life_frame = nullptr;
Widget life_db = nullptr;
// The last verdict of FtgValidData, kept apart from the widget so that FtgLifeButtonSensitive can
// answer when there is no dialog.
int life_sensitive = 0;

// ---------------------------------------------------------------------------
// Descriptions and sensitivity

void show_description(const char* text, _WidgetRec* widget) {
  // Installed as FtgShowDescription. With no dialog, or a field pointer cleared by dialog_gone,
  // the call does nothing.
  if (widget && life_db) FacFieldSetText(widget, text);
}

// Must run after a change to the settings that validity depends on, or the "Fatigue Life" button,
// number 0 in the dialog's button row, keeps its old state.
void update_sensitivity(const _FtgData* d) {
  life_sensitive = FtgValidData(d);
  if (life_db) FacDialogButtonSensitivity(life_db, 0, life_sensitive);
}

// The two arrays are owned by the record, so they go before it. Setting the pointer to null makes
// a second call harmless and tells the later tests that there is no working history.
void free_history(_FtgData* d) {
  if (!d->file_data) return;
  if (d->file_data->a) utl_free(d->file_data->a);
  if (d->file_data->K) utl_free(d->file_data->K);
  utl_free(d->file_data);
  d->file_data = nullptr;
}

// Replaces the working history by a copy of the model history.
void copy_model_history(_FtgData* d, const _SIFHist* h) {
  if (!d->file_data) {
    d->file_data = (_FtgKvsADataRec*)utl_calloc(1, sizeof(_FtgKvsADataRec));
  } else {
    // The record itself is reused; only its arrays are released, because the new history may have
    // a different number of points.
    if (d->file_data->a) utl_free(d->file_data->a);
    if (d->file_data->K) utl_free(d->file_data->K);
  }
  // A count of zero or less, or a missing array, gives an empty history: num_pts 0 and both arrays
  // null. The record still exists, so file_data is not null even then.
  const int n = h->n_pts > 0 && h->x_a && h->y_K ? h->n_pts : 0;
  d->file_data->num_pts = n;
  d->file_data->a = n ? (double*)utl_calloc(size_t(n), sizeof(double)) : nullptr;
  d->file_data->K = n ? (double*)utl_calloc(size_t(n), sizeof(double)) : nullptr;
  // The points are copied one by one, so the working history stays independent of the caller's
  // arrays and can be freed here.
  for (int i = 0; i < n; ++i) {
    d->file_data->a[i] = h->x_a[i];
    d->file_data->K[i] = h->y_K[i];
  }
}

// ---------------------------------------------------------------------------
// Choice panels

void panel_pressed(Widget, XtPointer client, int) {
  auto* bd = (_FtgButtonData*)client;
  // The form result is the button number plus one: "Cancel" ends it with 1, the third choice with
  // 4. run_panel takes the one off again.
  dgb_form_end(&bd->conf_data->form, bd->button + 1);
}

// One button data entry per choice of the widest panel, and "Cancel".
_FtgButtonData button_data[5];

// Runs a panel: its choices, then "Cancel". Result the choice (1 … n) or 0.
int run_panel(_FtgConfigData** rec, _FtgData* d, const char* title,
              std::initializer_list<const char*> choices, bool first_offered = true) {
  // The title and the choices are fixed by the first call for a given rec. Later calls must pass
  // the same number of choices, because the button index of "Cancel" is computed from it.
  if (!*rec) {
    *rec = new _FtgConfigData();
    (*rec)->form = dgb_form(title, nullptr, 0, 200, 100, "");
    for (const char* c : choices) (*rec)->buttons.push_back({c, panel_pressed, nullptr});
    (*rec)->buttons.push_back({"Cancel", panel_pressed, nullptr});
  }
  _FtgConfigData* cd = *rec;
  cd->data = d;
  const int n = int(choices.size());
  // button_data is shared by all panels, so it is bound again on each opening; otherwise a press
  // could end the form of the panel opened before. This also means that two panels must not run at
  // once. With four choices, k = 0 goes to buttons[4], "Cancel", and k = 1 to 4 go to buttons[0]
  // to [3].
  for (int k = 0; k <= n; ++k) {
    button_data[k].button = k;
    button_data[k].conf_data = cd;
    cd->buttons[size_t(k == 0 ? n : k - 1)].client_data = &button_data[k];
  }
  // Set after the client data is filled in, so the form sees the finished button list.
  cd->form.buttons = cd->buttons.data();
  cd->form.n_buttons = int(cd->buttons.size());
  bool batch = false;
  FtgPlaceAtPointer(&cd->form);
  // A form that does not begin counts as cancelled, so the callers leave the settings alone.
  if (!dgb_form_begin(&cd->form, &batch)) return 0;
  char* no_record[1] = {nullptr};  // the items edit no value of a record
  dgb_form_show(&cd->form, no_record);
  // Greys out the first choice when it is not on offer. A headless form has no button to grey out,
  // which is why the answer is tested again below.
  if (!cd->form.headless && cd->form.dialog) FacDialogButtonSensitivity(cd->form.dialog, 0, first_offered);
  // Undoes the offset of panel_pressed: a result of 3 becomes choice 2, and 1 becomes 0 for
  // "Cancel". A result of 0 becomes -1, which the return statement turns into 0 as well.
  int r = dgb_form_loop(&cd->form, 1) - 1;
  dgb_form_hide(&cd->form);
  // Only the first choice can be withheld. The refusal is journalled under the button's name and
  // then treated as a cancel.
  if (r == 1 && !first_offered) {
    dgb_journal("  refused " + std::string(cd->buttons[0].name));
    r = 0;
  }
  return r < 0 ? 0 : r;
}

// One record per panel, null until run_panel builds it on first use and then kept for later
// openings.
_FtgConfigData* units_panel = nullptr;
_FtgConfigData* hist_panel = nullptr;
_FtgConfigData* growth_panel = nullptr;
_FtgConfigData* retard_panel = nullptr;
_FtgConfigData* loads_panel = nullptr;
_FtgConfigData* flaw_panel = nullptr;

// The openers work on the shared global state when they are called without client data, so they do
// not depend on the dialog having been built.
_FtgData* state_of(XtPointer client) { return client ? (_FtgData*)client : &global_ftg_data; }

// Shows the working history; "Use Data" keeps it, "Discard" frees it.
bool accept_history(_FtgData* d) {
  // Shows file_data as it stands, so the history must be loaded before this call. After a false
  // result file_data is null and must not be read.
  if (FtgBlockingHistPlot(d->file_data, d->units)) return true;
  free_history(d);
  return false;
}

void FtgConfigHistHandler(_FtgData* d, int choice) {
  if (choice == 1) {
    // With no working history there is nothing to show, and the settings stay as they were.
    if (!d->file_data) return;
    if (!accept_history(d)) {
      // The discard has just freed the working history, so validity has to be judged anew even
      // though no choice was made.
      update_sensitivity(d);
      return;
    }
    d->hist_data = 1;
    FtgSetDescription(d->hist_print, sizeof d->hist_print, d->hist_widget, "Current Model Data");
  } else if (choice == 2) {
    // The returned name belongs to this function. It is copied into path before it is freed, and a
    // null name ends up as an empty path, which means no file was picked.
    char* name = BlockingFileBox(".hst");
    const std::string path = name ? name : "";
    if (name) utl_free(name);
    if (path.empty()) return;
    // A negative result ends the choice before the plot is shown or the source and description are
    // changed.
    if (FtgReadHistoryFile(path.c_str(), d) < 0) return;
    if (!accept_history(d)) {
      update_sensitivity(d);
      return;
    }
    d->hist_data = 2;
    FtgSetDescription(d->hist_print, sizeof d->hist_print, d->hist_widget, "History File: %s",
                      path.c_str());
  } else {
    return;
  }
  update_sensitivity(d);
}

void FtgConfigGrowthHandler(_FtgData* d, int choice) {
  switch (choice) {
    case 1: {
      // The material dialog edits a copy, starting from the present properties or from zeros. Only
      // an accepted answer is copied back, so cancelling leaves both the law constants and the
      // selected model untouched.
      _FtgFNKPropsRec scratch{};
      if (d->fnk_data) scratch = *d->fnk_data;
      if (FtgBlockingMatData(d->units, d->thickness, &scratch)) {
        // Allocated on first acceptance only; later ones overwrite the same record.
        if (!d->fnk_data) d->fnk_data = (_FtgFNKPropsRec*)utl_calloc(1, sizeof(_FtgFNKPropsRec));
        *d->fnk_data = scratch;
        d->growth_model = 1;
        FtgSetDescription(d->growth_print, sizeof d->growth_print, d->growth_widget, "FNK: %s",
                          d->fnk_data->name);
      }
      break;
    }
    case 2:
      // The model number and description change only on acceptance. The description reads
      // paris_data directly, so FtgParisDB must leave that record in place when it succeeds; the
      // sinh case relies on the same of sinh_data.
      if (FtgParisDB(d)) {
        d->growth_model = 2;
        FtgSetDescription(d->growth_print, sizeof d->growth_print, d->growth_widget,
                          "Paris: C = %g, n = %g : %s", d->paris_data->C, d->paris_data->n,
                          d->paris_data->material);
      }
      break;
    case 3:
      if (FtgSinhDB(d)) {
        d->growth_model = 3;
        FtgSetDescription(d->growth_print, sizeof d->growth_print, d->growth_widget,
                          "Sinh: A = %g, B = %g : %s", d->sinh_data->A, d->sinh_data->B,
                          d->sinh_data->material);
      }
      break;
    case 4:
      FtgLookUpDB(d);  // the table law is chosen whatever the dialog answers
      d->growth_model = 4;
      FtgSetDescription(d->growth_print, sizeof d->growth_print, d->growth_widget,
                        "Lookup Table: ... ");
      break;
    // A cancelled panel gives 0 and lands here, returning without a new validity check because
    // nothing changed.
    default: return;
  }
  update_sensitivity(d);
}

void FtgConfigLoadsHandler(_FtgData* d, int choice) {
  if (choice == 1) {
    // The stress ratio shown is read back from const_R after the dialog has accepted it.
    if (FtgConstAmpDB(d)) {
      d->loads_model = 1;
      FtgSetDescription(d->loads_print, sizeof d->loads_print, d->loads_widget,
                        "Constant Amplitude: R=%g", d->const_R);
    }
  } else if (choice == 2) {
    // Receives the new spectrum while the old one stays in use, so cancelling the dialog loses
    // nothing.
    _FtgSpectrum* spect = nullptr;
    char name[80] = "";
    if (FtgBlockingDefSpectrum(&spect, name)) {
      if (!d->spect_data)
        d->spect_data = (_FtgSpectLdDataRec*)utl_calloc(1, sizeof(_FtgSpectLdDataRec));
      // The previous spectrum is released before its pointer is overwritten, as this record owns
      // it. Ownership of the new one passes to spect_data.
      if (d->spect_data->spectrum) FtgFreeSpectrum(d->spect_data->spectrum);
      d->spect_data->spectrum = spect;
      std::snprintf(d->spect_data->name, sizeof d->spect_data->name, "%s", name);
      d->loads_model = 2;
      FtgSetDescription(d->loads_print, sizeof d->loads_print, d->loads_widget,
                        "Spectrum Loading: %s", d->spect_data->name);
    }
  } else {
    return;
  }
  update_sensitivity(d);
}

void FtgConfigFlawHandler(_FtgData* d, int choice) {
  if (choice == 1) {
    // Only the flag changes; init_flaw_size keeps its value but is no longer the selected source.
    d->flaw_flag = 0;
    FtgSetDescription(d->flaw_print, sizeof d->flaw_print, d->flaw_widget, "from history data");
  } else if (choice == 2) {
    if (FtgInitialFlawDB(d)) {
      d->flaw_flag = 1;
      FtgSetDescription(d->flaw_print, sizeof d->flaw_print, d->flaw_widget,
                        "Initial Flaw Size: %g", d->init_flaw_size);
    }
  } else {
    return;
  }
  update_sensitivity(d);
}

// ---------------------------------------------------------------------------
// The dialog

Arg label_args[] = {{(String) "facMargin", 5}};
Arg text_args[] = {
    {(String) "facEditable", 0}, {(String) "facJustify", 0}, {(String) "facMargin", 5}};

// The order of the nine settings. The tables openers, description_widget and description_text are
// indexed by the same number, so a row added or moved here must be added or moved in all of them.
// Index 7, for example, is the initial flaw size in each.
const char* const row_labels[9] = {
    "Units:",         "SIF History:",       "SIF Transfer Function:",
    "Fatigue Growth Model:", "Retardation Model:", "Loads Model:",
    "Loads Transfer Function:", "Initial Flaw Size:", "Thickness:"};
XtCallbackProc const openers[9] = {FtgConfigUnits, FtgConfigHistory, FtgConfigSIFTrans,
                                   FtgConfigGrowth, FtgConfigRetard,  FtgConfigLoads,
                                   FtgConfigTrans,  FtgConfigFlaw,    FtgConfigThick};

std::vector<FacDialogItem> life_items() {
  std::vector<FacDialogItem> items;
  for (int g = 0; g < 9; ++g) {
    // Each setting takes two grid rows: label and button on the first, the description field
    // across both columns below. Setting 0 uses rows 1 and 2, setting 8 rows 17 and 18.
    const int row = 2 * g + 1;
    // The push order label, button, field is what build_dialog counts on when it looks widgets up
    // by index.
    items.push_back({1, row, 1, 1, row_labels[g], &facLabelWidgetClass, 0, nullptr, label_args, 1});
    items.push_back({2, row, 1, 1, "Configure", &facButtonWidgetClass, 0, nullptr, label_args, 1});
    items.push_back({1, row + 1, 2, 1, "", &facFieldWidgetClass, 0, nullptr, text_args, 3});
  }
  return items;
}

// Returns the address of the field pointer rather than its value, so that build_dialog can set it
// and dialog_gone can clear it.
_WidgetRec** description_widget(_FtgData* d, int g) {
  _WidgetRec** w[9] = {&d->units_widget, &d->hist_widget,  &d->hist_trans_widget,
                       &d->growth_widget, &d->retard_widget, &d->loads_widget,
                       &d->trans_widget,  &d->flaw_widget,  &d->thick_widget};
  return w[g];
}

const char* description_text(const _FtgData* d, int g) {
  const char* t[9] = {d->units_print,  d->hist_print,  d->hist_trans_print,
                      d->growth_print, d->retard_print, d->loads_print,
                      d->trans_print,  d->flaw_print,  d->thick_print};
  return t[g];
}

// The dialog goes with its shell: forget it and the description fields.
void dialog_gone(Widget, XtPointer client, XtPointer) {
  _FtgData* d = (_FtgData*)client;
  // Clears the pointers to widgets that are going away, so later descriptions are not written to
  // them. With life_db null, the next FtgLife can build the dialog afresh.
  for (int g = 0; g < 9; ++g) *description_widget(d, g) = nullptr;
  life_frame = nullptr;
  life_db = nullptr;
}

void build_dialog(_FtgData* d) {
  // Static, because the dialog receives bare pointers to these lists. They are filled once and
  // serve again if the dialog is rebuilt, which works because FtgLife passes the same global
  // record each time.
  static std::vector<FacDialogItem> items = life_items();
  static FacButtonItem buttons[3] = {{"Fatigue Life", FtgComputeLife, d},
                                     {"Reports", FtgReports, d},
                                     {"Cancel", FtgCancel, d}};
  Arg fa[2];
  XtSetArg(fa[0], XtNx, 150);
  XtSetArg(fa[1], XtNy, 50);
  // Created unmanaged; FtgLife manages it once the settings are ready.
  life_frame = XtCreateWidget("", facFrameWidgetClass, toplevel, fa, 2);
  Arg da[6];
  Cardinal n = 0;
  XtSetArg(da[n], (String) "facDialogItems", (XtArgVal)items.data()); ++n;
  XtSetArg(da[n], (String) "facDialogNumItems", (int)items.size()); ++n;
  XtSetArg(da[n], (String) "facButtonItems", (XtArgVal)buttons); ++n;
  XtSetArg(da[n], (String) "facButtonNumItems", 3); ++n;
  XtSetArg(da[n], (String) "facSpace", 10); ++n;
  XtSetArg(da[n], (String) "facMargin", 10); ++n;
  life_db = XtCreateManagedWidget("ftgLife", facDialogWidgetClass, life_frame, da, n);
  // Attached to the frame, the outermost widget created here, so destroying the frame or its
  // parent triggers the cleanup.
  XtAddCallback(life_frame, XtNdestroyCallback, dialog_gone, d);
  for (int g = 0; g < 9; ++g) {
    // Three items per setting: for g = 2 the label is item 6, the button 7 and the field 8.
    Widget button = FacDialogGetItemWidget(life_db, 3 * g + 1);
    XtAddCallback(button, "callback", openers[g], d);
    Widget field = FacDialogGetItemWidget(life_db, 3 * g + 2);
    *description_widget(d, g) = field;
    // Fills the field from the text already held in the record, so choices made before the dialog
    // existed are displayed too.
    FacFieldSetText(field, description_text(d, g));
  }
}

// Widgets are built only when this holds. Without them the settings still work through the global
// record, since the display steps test for null.
bool on_screen() { return !batch_run && toplevel && XtIsRealized(toplevel); }

}  // namespace

void FtgLife(int sif_hist_avail, const _SIFHist* sif_hist) {
  _FtgData* d = &global_ftg_data;
  // Both the flag and the pointer are required, so copy_model_history can read sif_hist without
  // testing it.
  d->current_data_avail = sif_hist_avail && sif_hist ? 1 : 0;
  FtgInitData(d);
  FtgShowDescription = show_description;
  // Built at most once while it lives. FtgInitData comes first because the build copies the
  // description texts into the fields.
  if (!life_db && on_screen()) build_dialog(d);
  // Precedes the sensitivity update so that validity is judged with the new history. Without model
  // data, an earlier working history is not replaced here.
  if (d->current_data_avail) copy_model_history(d, sif_hist);
  update_sensitivity(d);
  if (life_frame) {
    XtManageChild(life_frame);
    // The frame has a window to raise only once it is realized.
    if (XtIsRealized(life_frame)) XRaiseWindow(XtDisplay(life_frame), XtWindow(life_frame));
  }
}

Widget FtgLifeDialog() { return life_db; }
int FtgLifeButtonSensitive() { return life_sensitive; }

void FtgCancel(Widget, XtPointer, int) {
  // Hides the dialog without destroying it, so the settings and widgets are there when FtgLife
  // shows it again.
  if (life_frame) XtUnmanageChild(life_frame);
}

void FtgConfigUnits(Widget, XtPointer client, XtPointer) {
  _FtgData* d = state_of(client);
  const int k = run_panel(&units_panel, d, "Units", {"ksi - in", "psi - in", "MPa - mm", "MPa - m"});
  // Panel choices count from 1 and unit codes from 0: "ksi - in" gives 0 and "MPa - m" gives 3.
  if (k) FtgSetUnits(d, k - 1);
}

void FtgConfigHistory(Widget, XtPointer client, XtPointer) {
  _FtgData* d = state_of(client);
  // Availability alone is not enough: after a discard file_data is null, and the first choice is
  // then withheld.
  const bool model = d->current_data_avail && d->file_data;
  FtgConfigHistHandler(
      d, run_panel(&hist_panel, d, "SIF History", {"Use Current Model Data", "Read From File"},
                   model));
}

void FtgConfigGrowth(Widget, XtPointer client, XtPointer) {
  _FtgData* d = state_of(client);
  FtgConfigGrowthHandler(d, run_panel(&growth_panel, d, "Fatigue Growth Model",
                                      {"Forman-Newman-de Koning", "Paris", "Sinh", "Lookup Table"}));
}

void FtgConfigRetard(Widget, XtPointer client, XtPointer) {
  _FtgData* d = state_of(client);
  const int k = run_panel(&retard_panel, d, "Retardation Model", {"Willenborg", "no retardation"});
  // Must come before the assignment, because 0 means "Cancel" here but "no retardation" in
  // retard_model.
  if (!k) return;
  d->retard_model = k == 1 ? 1 : 0;
  FtgSetDescription(d->retard_print, sizeof d->retard_print, d->retard_widget, "%s",
                    k == 1 ? "Willenborg" : "no retardation");
  update_sensitivity(d);
}

void FtgConfigLoads(Widget, XtPointer client, XtPointer) {
  _FtgData* d = state_of(client);
  FtgConfigLoadsHandler(
      d, run_panel(&loads_panel, d, "Loads Model", {"Constant Amplitude", "Spectrum Loading"}));
}

void FtgConfigFlaw(Widget, XtPointer client, XtPointer) {
  _FtgData* d = state_of(client);
  FtgConfigFlawHandler(d, run_panel(&flaw_panel, d, "Initial Flaw Size",
                                    {"From History Data", "Specify Initial Size"}));
}

void FtgConfigSIFTrans(Widget, XtPointer client, XtPointer) {
  _FtgData* d = state_of(client);
  // On acceptance hist_trans_data is read without a null test, so FtgSIFTransDB must have left a
  // record there. FtgConfigTrans depends on FtgLinTransDB for trans_data in the same way.
  if (!FtgSIFTransDB(d)) return;
  FtgSetDescription(d->hist_trans_print, sizeof d->hist_trans_print, d->hist_trans_widget,
                    "effective K = %g * K + %g", d->hist_trans_data->factor,
                    d->hist_trans_data->offset);
}

void FtgConfigTrans(Widget, XtPointer client, XtPointer) {
  _FtgData* d = state_of(client);
  if (!FtgLinTransDB(d)) return;
  FtgSetDescription(d->trans_print, sizeof d->trans_print, d->trans_widget,
                    "effective S = %g * S + %g", d->trans_data->factor, d->trans_data->offset);
}

void FtgConfigThick(Widget, XtPointer client, XtPointer) {
  _FtgData* d = state_of(client);
  // A cancelled dialog leaves the old description standing.
  if (!FtgThicknessDB(d)) return;
  FtgSetDescription(d->thick_print, sizeof d->thick_print, d->thick_widget, "thickness: %g",
                    d->thickness);
}
