// The spring property dialogs and the data-sheet dialog.
#include "Dgb/dgb_sheets.h"

#include <X11/IntrinsicP.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_items.h"
#include "Xtk/FacSpreadSheet.h"

namespace {

// Lets the user edit a spring record or a data sheet and writes accepted values into the caller's
// struct. The spring dialog holds only name and kind; its toggle callback opens a second dialog,
// for a rigid link or a generalized spring, on the same record, which it finds through spring_rec.
// The cells of the data sheet have no offsets in the item table, so DgbBlockingSpdSheet fills them
// once the form is shown and parses them after the loop ends. The defaults are handed to the item
// tables by address and therefore have static storage.
char unknown_text[] = "unknown";
char* unknown = unknown_text;
int zero_int = 0;
float rg_scale_default = 1000000.0f;

#define TITLE(x, w, text) \
  {x, 1, w, 1, text, &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1}

// ------------------------------------------------------------ spring

const char* kind_list[] = {"rigid link", "generalized spring", nullptr};
Arg kind_args[] = {{(String) "facToggleType", 0},
                   {(String) "facOrientation", 1},
                   {(String) "facList", (XtArgVal)kind_list}};

// Position of the toggle box in spring_items, counted from 0; kind_chosen compares against it.
enum { SPRING_KIND = 3 };
const FacDialogItem spring_items[] = {
    TITLE(1, 2, "SPRING PROPERTIES"),
    {1, 2, 1, 1, "spring name", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 2, 1, 1, "", &facFieldWidgetClass, int(offsetof(DgbSpring, name)), &unknown,
     dgb_field5_args, 3},
    {1, 3, 2, 1, "", &facTogBoxWidgetClass, int(offsetof(DgbSpring, elem_type)), &zero_int,
     kind_args, 3},
};
DgbForm spring_form = dgb_form("Spring Properties", spring_items, 4, 50, 50, "DB", nullptr, 0,
                               DGB_PER_CALL);

const FacDialogItem rg_items[] = {
    TITLE(1, 2, "RIGID LINK PROPERTIES"),
    {1, 2, 1, 1, "element scale factor", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 2, 1, 1, "", &facFloatFieldWidgetClass, int(offsetof(DgbSpring, rg_scale)),
     &rg_scale_default, dgb_field5_args, 3},
};
DgbForm rg_form = dgb_form("Rigid Link Properties", rg_items, 3, 50, 50, "DB");

const char* behaviour_list[] = {"elastic i", "elastic all", "elastic none", "plastic i",
                                "plastic all", nullptr};
Arg behaviour_args[] = {{(String) "facToggleType", 0},
                        {(String) "facOrientation", 1},
                        {(String) "facList", (XtArgVal)behaviour_list}};
const char* dof_labels[6] = {"local x translation", "local y translation", "local z translation",
                             "local x rotation",    "local y rotation",    "local z rotation"};

// Built in a loop because the six degrees of freedom differ only in label and offsets. Item 0 is
// the title and each d adds three items: for d = 2 the label is item 7 and the name field item 8,
// both on row 6, and the behaviour is item 9 on row 7.
const std::vector<FacDialogItem> gen_items = [] {
  std::vector<FacDialogItem> items;
  items.push_back(TITLE(1, 3, "GENERALIZED SPRING PROPERTIES"));
  for (int d = 0; d < 6; ++d) {
    items.push_back({2, 2 + 2 * d, 1, 1, dof_labels[d], &facLabelWidgetClass, 0, nullptr,
                     dgb_label_args, 1});
    // The offset steps through the array by element size: d = 3 lies three pointers past the start
    // and reaches table_name[3].
    items.push_back({3, 2 + 2 * d, 1, 1, "", &facFieldWidgetClass,
                     int(offsetof(DgbSpring, table_name) + sizeof(char*) * size_t(d)), &unknown,
                     dgb_field5_args, 3});
    items.push_back({1, 3 + 2 * d, 3, 1, "", &facTogBoxWidgetClass,
                     int(offsetof(DgbSpring, spring_type) + sizeof(int) * size_t(d)), &zero_int,
                     behaviour_args, 3});
  }
  return items;
}();
// Must stay below gen_items: it takes the vector's address and size during static initialization,
// which runs from top to bottom within a file.
DgbForm gen_form = dgb_form("Generalized Spring Properties", gen_items.data(),
                            int(gen_items.size()), 50, 50, "DB");

// The record of the running spring dialog, which its kind's dialog edits.
DgbSpring* spring_rec = nullptr;

// Runs inside the spring dialog's loop, so the kind's dialog is nested in it. Toggles of other
// items, and one that comes while no spring dialog is running, are ignored.
void kind_chosen(int item, int index) {
  if (item != SPRING_KIND || !spring_rec) return;
  if (index == 0) DgbBlockingRG_Link(spring_rec);
  else if (index == 1) DgbBlockingGEN_Spring(spring_rec);
}

// ------------------------------------------------------------ data sheet

constexpr int kSheetRows = 12;
// kSheetRows must not exceed the 12 elements of stress and strain in DgbSpdSheet, since each row
// can yield one pair.
Arg sheet_args[] = {{(String) "facCols", 2},        {(String) "facRows", kSheetRows},
                    {(String) "facColsShown", 2},   {(String) "facRowsShown", kSheetRows},
                    {(String) "facEditable", 1},    {(String) "facFieldSize", 10},
                    {(String) "facFieldType", 2},   {(String) "facInfiniteRows", 0}};
enum { SHEET = 3 };
const FacDialogItem sheet_items[] = {
    TITLE(2, 4, "TYPE IN OR MODIFY DATA"),
    {2, 2, 2, 1, "data name", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {4, 2, 2, 1, "", &facFieldWidgetClass, int(offsetof(DgbSpdSheet, name)), &unknown,
     dgb_field5_args, 3},
    {1, 3, 6, 7, "", &facSpreadSheetWidgetClass, 0, nullptr, sheet_args, 8},
};
DgbForm sheet_form =
    dgb_form("Data Sheet", sheet_items, 4, 70, 70, "DB", nullptr, 0, DGB_PER_CALL);

#undef TITLE

// Writes six decimals, so 0.002 becomes 0.002000. The longest finite float takes 47 characters,
// which the buffer holds.
std::string cell_text(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%f", (double)v);
  return buf;
}

// Takes the window off the screen and handles what the display already
// queued, so that the caller goes on with the dialog gone.
void take_down(DgbForm* f) {
  if (f->headless || !f->frame) return;
  XtUnmapWidget(f->frame);
  Display* dpy = XtDisplay(f->frame);
  // Waits until the server has handled the unmap, so that the events it caused have arrived; False
  // keeps them queued. The loop below then handles X events only, not timers or other inputs, and
  // stops when none is pending.
  XSync(dpy, False);
  XtAppContext app = XtWidgetToApplicationContext(f->frame);
  while (XtAppPending(app) & XtIMXEvent) XtAppProcessEvent(app, XtIMXEvent);
}

}  // namespace

int DgbBlockingRG_Link(DgbSpring* rec) { return dgb_form_run(&rg_form, rec, 0); }

int DgbBlockingGEN_Spring(DgbSpring* rec) { return dgb_form_run(&gen_form, rec, 0); }

int DgbBlockingSpring(DgbSpring* rec) {
  spring_form.toggled = kind_chosen;
  spring_form.loaded = false;  // built anew at each call
  // Saved and put back so that a nested call gives the callback its outer record again, and the
  // outermost call leaves it null.
  DgbSpring* outer = spring_rec;
  spring_rec = rec;
  const int r = dgb_form_run(&spring_form, rec, 0);
  spring_rec = outer;
  return r;
}

int DgbBlockingSpdSheet(DgbSpdSheet* rec) {
  DgbForm* f = &sheet_form;
  f->loaded = false;  // built anew at each call: its defaults show again
  bool batch = false;
  if (!dgb_form_begin(f, &batch)) return 0;
  dgb_form_clear_sheet(f, SHEET);
  dgb_form_show(f, rec);
  if (!f->headless && f->dialog) {
    Widget sheet = FacDialogGetItemWidget(f->dialog, SHEET);
    FacSpreadSheetSetColLabel(sheet, 1, "stress (force)");
    FacSpreadSheetSetColLabel(sheet, 2, "strain (displ.)");
  }
  // A count outside the arrays is cut to their range: -3 shows no pairs and 20 shows 12.
  const int shown = rec->num_vals < 0 ? 0 : rec->num_vals > kSheetRows ? kSheetRows : rec->num_vals;
  for (int i = 0; i < shown; ++i) {
    // Sheet rows and columns count from 1, the arrays from 0.
    dgb_form_set_cell(f, SHEET, i + 1, 1, cell_text(rec->stress[i]).c_str());
    dgb_form_set_cell(f, SHEET, i + 1, 2, cell_text(rec->strain[i]).c_str());
  }
  const int r = dgb_form_loop(f, 0);
  take_down(f);
  if (r) {
    dgb_form_store(f, rec);
    // Counts kept pairs, not rows, so gaps close up: with rows 1 and 3 filled and row 2 lacking
    // its strain, row 3 goes to index 1 and num_vals becomes 2. Elements from n on keep their old
    // values.
    int n = 0;
    for (int row = 1; row <= kSheetRows; ++row) {
      const std::string s = dgb_form_cell(f, SHEET, row, 1), e = dgb_form_cell(f, SHEET, row, 2);
      float sv = 0, ev = 0;
      if (s.empty() || e.empty()) continue;
      // A cell that does not start with a number drops its whole row, which keeps stress and
      // strain paired.
      if (std::sscanf(s.c_str(), "%f", &sv) != 1 || std::sscanf(e.c_str(), "%f", &ev) != 1)
        continue;
      rec->stress[n] = sv;
      rec->strain[n] = ev;
      ++n;
    }
    rec->num_vals = n;
  }
  dgb_form_hide(f);
  return r ? 1 : 0;
}
