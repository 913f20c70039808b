// The growth-settings dialog, its propagation and remeshing sub-dialogs and
// the value dialogs of their per-step lists. Every dialog here works on one
// working copy of the caller's record; only the main dialog's Accept hands
// it back.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "Dgb/dgb_autoprop.h"
#include "Dgb/dgb_crksif.h"
#include "Dgb/dgb_form.h"
#include "Dgb/dgb_items.h"
#include "Dgb/dgb_parmfile.h"
#include "Uik/uikglobal.h"

namespace {

// ------------------------------------------------------------ working state

DgbAutoProp work;  // the copy every dialog of this file edits

// The lists as the sub-dialogs edit them; they reach the working copy when
// the propagation or remeshing dialog is accepted.
std::vector<float> ext_list;
// Edited beside ext_list and stored in the working copy together with it, so a cancelled
// propagation dialog drops both.
float ext_slope = 0.0f;
std::vector<int> elem_list;
// The slope that goes with elem_list, stored when the remeshing dialog is accepted.
float elem_slope = 0.0f;

// The given entries of a record's lists (a count past the allocation reads
// zeros for the missing entries).
std::vector<float> given_ext(const DgbAutoProp& p) {
  // The count sets the length and a negative one gives an empty list. A count of 3 over an
  // allocation holding only {0.01} gives {0.01, 0, 0}; a count of 1 over five allocated entries
  // gives just the first.
  std::vector<float> v(size_t(p.n_max_values > 0 ? p.n_max_values : 0), 0.0f);
  for (size_t i = 0; i < v.size() && int(i) < p.max_ext_size && p.max_ext_values; ++i)
    v[i] = p.max_ext_values[i];
  return v;
}

std::vector<int> given_elems(const DgbAutoProp& p) {
  // Same rule as given_ext: the count decides the length, and the allocation only limits what is
  // read.
  std::vector<int> v(size_t(p.n_elem_values > 0 ? p.n_elem_values : 0), 0);
  for (size_t i = 0; i < v.size() && int(i) < p.num_elems_size && p.num_elems; ++i)
    v[i] = p.num_elems[i];
  return v;
}

// The surface and volume meshing fields, which the dialog never hands back.
void copy_mesh_fields(DgbAutoProp* to, const DgbAutoProp& from) {
  to->vol_mesh = from.vol_mesh;
  to->surf_mesh_size = from.surf_mesh_size;
  to->edge_division = from.edge_division;
  to->surf_trans = from.surf_trans;
  to->surf_bdry = from.surf_bdry;
  to->vol_mesh_trans = from.vol_mesh_trans;
}

// The first entry of a list, or the record default when it is empty.
float first_ext(const std::vector<float>& v) { return v.empty() ? 0.01f : v[0]; }
// The fallback 10 is the same value the record's constructor puts in its element list, as 0.01 is
// for the extension list.
int first_elems(const std::vector<int>& v) { return v.empty() ? 10 : v[0]; }

// Expands to the three arguments of a toggle box, hence the count of 3 in the item tables. An
// exclusive box gets type 0 (one of many), the other type 1 (many of many). The list must end with
// a null pointer.
#define TOGGLES(list, exclusive, orientation)                                      \
  {{(String) "facToggleType", exclusive ? 0 : 1}, {(String) "facOrientation", orientation}, \
   {(String) "facList", (XtArgVal)list}}

// ------------------------------------------------------------ value dialogs

float float_default = 0.01f;
float zero_float = 0.0f;
int zero_int = 0;

// Labels sit in column 1 and fields in column 2 of the same row. The position in the array is the
// item number, so alternating label and field makes the fields items 1 and 3.
#define VALUE_LABEL(row, text) \
  {1, row, 1, 1, text, &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1}
// The offset ties the field to one record type; the form must be run on a record of that type.
#define VALUE_FIELD(row, cls, rec, field, def) \
  {2, row, 1, 1, "", &cls, offsetof(rec, field), def, dgb_field5_args, 3}

const FacDialogItem const_float_items[] = {
    VALUE_LABEL(1, "constant value"),
    VALUE_FIELD(1, facFloatFieldWidgetClass, DgbConstantFloat, constant, &float_default),
};
const FacDialogItem linear_float_items[] = {
    VALUE_LABEL(1, "initial value"),
    VALUE_FIELD(1, facFloatFieldWidgetClass, DgbLinearFloat, initial, &float_default),
    VALUE_LABEL(2, "linear slope"),
    VALUE_FIELD(2, facFloatFieldWidgetClass, DgbLinearFloat, slope, &zero_float),
};
const FacDialogItem const_int_items[] = {
    VALUE_LABEL(1, "constant value"),
    VALUE_FIELD(1, facIntFieldWidgetClass, DgbConstantInt, constant, &zero_int),
};
const FacDialogItem linear_int_items[] = {
    VALUE_LABEL(1, "initial value"),
    VALUE_FIELD(1, facIntFieldWidgetClass, DgbLinearInt, initial, &zero_int),
    VALUE_LABEL(2, "linear slope"),
    VALUE_FIELD(2, facIntFieldWidgetClass, DgbLinearInt, slope, &zero_int),
};
#undef VALUE_LABEL
#undef VALUE_FIELD

// The item counts of these forms are written by hand and must follow the tables: 2 for one label
// and field pair, 4 for two.
DgbForm const_float_form =
    dgb_form("Constant Value", const_float_items, 2, 100, 50, nullptr, nullptr, 0, DGB_PER_CALL);
DgbForm linear_float_form =
    dgb_form("Linear Values", linear_float_items, 4, 100, 50, nullptr, nullptr, 0, DGB_PER_CALL);
DgbForm const_int_form =
    dgb_form("Constant Count", const_int_items, 2, 100, 50, nullptr, nullptr, 0, DGB_PER_CALL);
DgbForm linear_int_form =
    dgb_form("Linear Counts", linear_int_items, 4, 100, 50, nullptr, nullptr, 0, DGB_PER_CALL);

// ------------------------------------------------------------ user tables

Arg float_sheet_args[] = {{(String) "facCols", 1},         {(String) "facRows", 6},
                          {(String) "facColsShown", 1},    {(String) "facRowsShown", 2},
                          {(String) "facEditable", 1},     {(String) "facFieldSize", 16},
                          {(String) "facFieldType", 2},    {(String) "facInfiniteRows", 1}};
// run_table writes into entries 1 (rows) and 3 (rows shown) of this array and of float_sheet_args,
// so the order of the arguments must not change.
Arg int_sheet_args[] = {{(String) "facCols", 1},         {(String) "facRows", 6},
                        {(String) "facColsShown", 1},    {(String) "facRowsShown", 2},
                        {(String) "facEditable", 1},     {(String) "facFieldSize", 20},
                        {(String) "facFieldType", 1},    {(String) "facInfiniteRows", 1}};
// The sheet is the only item, so it is item 0 in every cell call of run_table.
const FacDialogItem float_sheet_items[] = {
    {1, 1, 1, 1, "", &facSpreadSheetWidgetClass, 0, nullptr, float_sheet_args, 8}};
const FacDialogItem int_sheet_items[] = {
    {1, 1, 1, 1, "", &facSpreadSheetWidgetClass, 0, nullptr, int_sheet_args, 8}};
DgbForm float_sheet_form =
    dgb_form("Maximum Extension Values", float_sheet_items, 1, 100, 50, nullptr, nullptr, 0,
             DGB_PER_CALL);
DgbForm int_sheet_form = dgb_form("Number Of Elements Values", int_sheet_items, 1, 100, 50,
                                  nullptr, nullptr, 0, DGB_PER_CALL);

// Runs a table dialog over n values: texts(i) writes entry i, parse reads
// one cell into the collected list.
template <typename T, typename Text, typename Parse>
int run_table(DgbForm* f, Arg* args, const char* column, std::vector<T>* values, Text text,
              Parse parse) {
  const int n = int(values->size());
  // An empty list gives 5 rows with 1 shown, 10 values give 15 rows with 11 shown, and 11 values
  // give 16 rows with 5 shown. The spare rows leave room for new entries.
  const int rows = n + 5, shown = n > 10 ? 5 : n + 1;
  // The argument arrays are static and keep the numbers of the previous run, so both are set again
  // before the form begins.
  args[1].value = rows;
  args[3].value = shown;
  bool batch = false;
  // When the form does not begin, the caller's values stay as they are and the answer is 0, the
  // same as for Cancel.
  if (!dgb_form_begin(f, &batch)) return 0;
  // The table has no record behind it; its values travel through the cells, and this int only
  // gives the form something to point at.
  int dummy = 0;
  dgb_form_clear_sheet(f, 0);
  dgb_form_show(f, &dummy);
  dgb_journal("  rows " + std::to_string(rows) + " shown " + std::to_string(shown));
  // The column label is set on the widget itself, which a headless run does not have.
  if (!f->headless && f->dialog)
    FacSpreadSheetSetColLabel(FacDialogGetItemWidget(f->dialog, 0), 1, column);
  // Rows and columns count from 1, so entry i goes to row i + 1.
  for (int i = 0; i < n; ++i) dgb_form_set_cell(f, 0, i + 1, 1, text((*values)[size_t(i)]).c_str());
  const int r = dgb_form_loop(f, 0);
  if (r) {
    std::vector<T> got;
    // The sheet may have grown beyond the rows it started with, so the row count is asked for
    // again instead of using rows.
    const int last = f->headless ? dgb_form_sheet_rows(f, 0) : [&] {
      int rs = 0, cs = 0;
      FacSpreadSheetGetSize(FacDialogGetItemWidget(f->dialog, 0), &rs, &cs);
      return rs;
    }();
    for (int row = 1; row <= last; ++row) {
      const std::string cell = dgb_form_cell(f, 0, row, 1);
      // Blank cells close up: the cells 0.1, blank, 0.3 give a list of two entries, and 0.3
      // becomes the entry of the second step. The caller's list is replaced only after all rows
      // are read.
      if (cell.empty()) continue;
      got.push_back(parse(cell));
    }
    *values = std::move(got);
  }
  dgb_form_hide(f);
  return r ? 1 : 0;
}

// ------------------------------------------------------------ propagation

const char* dir_list[] = {"Sigma_Theta_Max", "Energy_Release_Rate", "Strain_Energy_Density",
                          "Planar", nullptr};
// The order of these names fixes the index that ext_option_selected branches on, and so the
// meaning of max_ext_opt.
const char* ext_opt_list[] = {"constant max_ext", "linear max_ext", "user defined max_ext",
                              nullptr};
const char* save_list[] = {"save crack info", nullptr};
const char* poly_list[] = {"single polynomial", "piece-wise polynomial", nullptr};
Arg dir_args[] = TOGGLES(dir_list, true, 1);
Arg ext_opt_args[] = TOGGLES(ext_opt_list, true, 1);
Arg save_args[] = TOGGLES(save_list, false, 2);
Arg poly_args[] = TOGGLES(poly_list, true, 1);
float one_float = 1.0f;
int order_default = 3;

// Position of the maximum-extension toggle box in prop_items; inserting an item before it means
// changing this number.
enum { PROP_EXT_OPT = 5 };
// By the formula in the label, a point whose K1 is half the maximum gets a quarter of max_ext when
// b is 2: 0.01 becomes 0.0025.
const FacDialogItem prop_items[] = {
    {1, 1, 4, 1, "PROPAGATION OPTIONS", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {1, 2, 4, 1, "", &facTogBoxWidgetClass, offsetof(DgbPropOpt, dir_model), &zero_int, dir_args,
     3},
    {1, 3, 2, 1, "extension = max_ext((K1^b)/MAX(K1^b))", &facLabelWidgetClass, 0, nullptr,
     dgb_title_args, 1},
    {3, 3, 1, 1, "value for b", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {4, 3, 1, 1, "", &facFloatFieldWidgetClass, offsetof(DgbPropOpt, power), &one_float,
     dgb_field5_args, 3},
    {1, 4, 3, 1, "", &facTogBoxWidgetClass, offsetof(DgbPropOpt, max_ext_opt), &zero_int,
     ext_opt_args, 3},
    {4, 4, 1, 1, "", &facTogBoxWidgetClass, offsetof(DgbPropOpt, save_info), &zero_int, save_args,
     3},
    {1, 5, 2, 1, "", &facTogBoxWidgetClass, offsetof(DgbPropOpt, poly_type), &zero_int, poly_args,
     3},
    {3, 5, 1, 1, "polynomial order", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {4, 5, 1, 1, "", &facIntFieldWidgetClass, offsetof(DgbPropOpt, poly_order), &order_default,
     dgb_field5_args, 3},
    {2, 6, 2, 1, "minimum extension", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {4, 6, 1, 1, "", &facFloatFieldWidgetClass, offsetof(DgbPropOpt, min_extension), &zero_float,
     dgb_field5_args, 3},
};
DgbForm prop_form =
    dgb_form("Propagation Options", prop_items, 12, 100, 50, nullptr, nullptr, 0, DGB_PER_CALL);

// Runs while the propagation dialog is open and changes only ext_list and ext_slope. Each option
// starts from the first entry of the current list, so going from the table {0.02, 0.03} to a
// constant offers 0.02, and accepting it cuts the list to that one value. Cancelling a value
// dialog leaves list and slope alone.
void ext_option_selected(int item, int index) {
  if (item != PROP_EXT_OPT) return;
  if (index == 0) {
    DgbConstantFloat c{first_ext(ext_list)};
    if (DgbBlockingConstantFloat(&c)) ext_list.assign(1, c.constant);
  } else if (index == 1) {
    DgbLinearFloat l{first_ext(ext_list), ext_slope};
    if (DgbBlockingLinearFloat(&l)) {
      ext_list.assign(1, l.initial);
      ext_slope = l.slope;
    }
  } else if (index == 2) {
    // The answer can be ignored, because the table writes to the list only when accepted. It may
    // leave the list empty, which DgbBlockingPropOptions deals with.
    DgbBlockingUserDefFloat(&ext_list);
  }
}

// ------------------------------------------------------------ remeshing

const char* elem_opt_list[] = {"default", "constant", "linear", "user defined", nullptr};
Arg elem_opt_args[] = TOGGLES(elem_opt_list, true, 1);

// Position of the element-count toggle box in remesh_items.
enum { REMESH_ELEM_OPT = 2 };
const FacDialogItem remesh_items[] = {
    {1, 1, 4, 1, "CRACK SURFACE REMESHING OPTIONS", &facLabelWidgetClass, 0, nullptr,
     dgb_title_args, 1},
    {1, 2, 4, 1, "set number of crack front elements", &facLabelWidgetClass, 0, nullptr,
     dgb_title_args, 1},
    {1, 3, 4, 1, "", &facTogBoxWidgetClass, offsetof(DgbRemeshOpt, num_elem_opt), &zero_int,
     elem_opt_args, 3},
    {1, 4, 4, 1, "set mesh transition (between 0.0 and 1.0)", &facLabelWidgetClass, 0, nullptr,
     dgb_title_args, 1},
    {1, 5, 3, 1, "1.0 gives maximum refinement", &facLabelWidgetClass, 0, nullptr, dgb_title_args,
     1},
    {4, 5, 1, 1, "", &facFloatFieldWidgetClass, offsetof(DgbRemeshOpt, transition), &one_float,
     dgb_field5_args, 3},
};
DgbForm remesh_form =
    dgb_form("Remeshing Options", remesh_items, 6, 100, 50, nullptr, nullptr, 0, DGB_PER_CALL);

// The counterpart of ext_option_selected for the element counts, with one more option in front, so
// constant, linear and table are 1, 2 and 3 here.
void elem_option_selected(int item, int index) {
  if (item != REMESH_ELEM_OPT) return;
  if (index == 0) {
    // The default option opens no dialog; it cuts the list to its first entry, or to 10 when there
    // is none.
    elem_list.assign(1, first_elems(elem_list));
  } else if (index == 1) {
    DgbConstantInt c{first_elems(elem_list)};
    if (DgbBlockingConstantInt(&c)) elem_list.assign(1, c.constant);
  } else if (index == 2) {
    // The dialog edits a whole-number slope, so a stored 1.5 is offered as 1. The float is
    // replaced only on Accept; after Cancel it is still 1.5.
    DgbLinearInt l{first_elems(elem_list), int(elem_slope)};
    if (DgbBlockingLinearInt(&l)) {
      elem_list.assign(1, l.initial);
      elem_slope = float(l.slope);
    }
  } else if (index == 3) {
    DgbBlockingUserDefInt(&elem_list);
  }
}

// ------------------------------------------------------------ main dialog

enum { STEPS_FIELD = 2, STEP_FIELD = 4 };
// Only the two step fields belong to this form directly. The other settings are reached through
// the buttons, whose sub-dialogs write into the working copy.
const FacDialogItem main_items[] = {
    {1, 1, 6, 1, "AUTOMATIC CRACK PROPAGATION CONTROL PARAMETERS", &facLabelWidgetClass, 0,
     nullptr, dgb_title_args, 1},
    {1, 3, 2, 1, "number of propagation steps", &facLabelWidgetClass, 0, nullptr, dgb_label_args,
     1},
    {3, 3, 1, 1, "", &facIntFieldWidgetClass, offsetof(DgbAutoProp, num_steps), nullptr,
     dgb_field5_args, 3},
    {4, 3, 2, 1, "current step number", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {6, 3, 1, 1, "", &facIntFieldWidgetClass, offsetof(DgbAutoProp, cur_step), nullptr,
     dgb_field5_args, 3},
    {1, 4, 2, 1, "", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
};

// Declared ahead because the button table needs the callbacks, while several callbacks need
// main_form, which is built from that table.
void Sifs(Widget, XtPointer, int);
void Propagation(Widget, XtPointer, int);
void Remeshing(Widget, XtPointer, int);
void Import(Widget, XtPointer, int);
void Export(Widget, XtPointer, int);
void Accept(Widget, XtPointer, int);
void Cancel(Widget, XtPointer, int);
const FacButtonItem main_buttons[] = {
    {"SIF's", Sifs, nullptr},       {"Propagation", Propagation, nullptr},
    {"Remeshing", Remeshing, nullptr}, {"Import", Import, nullptr},
    {"Export", Export, nullptr},       {"Accept", Accept, nullptr},
    {"Cancel", Cancel, nullptr},
};
DgbForm main_form = dgb_form("Automatic Crack Propagation", main_items, 6, 100, 50, "auto_prop",
                             main_buttons, 7, DGB_PER_CALL);

// Reads one step field: empty gives empty_value, text that does not parse
// keeps *value.
void parse_step(int item, int empty_value, int* value) {
  const std::string t = dgb_form_text(&main_form, item);
  // A field holding only spaces or tabs counts as empty.
  if (t.find_first_not_of(" \t") == std::string::npos) {
    *value = empty_value;
    return;
  }
  int v = 0;
  // A leading number is enough: "12abc" gives 12, while "abc" leaves *value untouched.
  if (std::sscanf(t.c_str(), "%d", &v) == 1) *value = v;
}

// Brings the typed step numbers into the working copy. Export and the accepting path of
// DgbBlockingAutoProp call it before they use those two values.
void parse_steps() {
  parse_step(STEPS_FIELD, 0, &work.num_steps);
  parse_step(STEP_FIELD, 1, &work.cur_step);
}

void Sifs(Widget, XtPointer, int) {
  // The dialog works on its own record, so Cancel leaves the working copy alone. The two zeros are
  // starting values for members that are not copied back.
  DgbCrkOpt opt{work.sif_opt, work.num_geom_pts, work.plot, work.plot_smooth, 0, 0,
                work.end_sifs_option};
  if (!DgbBlockingCrkSIFOpt(&opt)) return;
  work.sif_opt = opt.pt_opt;
  work.num_geom_pts = opt.n_sdv;
  work.plot = opt.plt;
  work.plot_smooth = opt.pltsmooth;
  work.end_sifs_option = opt.end_sifs_option;
}

void Propagation(Widget, XtPointer, int) {
  // The initialiser goes by position and must follow the member order of DgbPropOpt. The extension
  // list, its count and the slope are not part of opt: DgbBlockingPropOptions stores them in the
  // working copy itself before it returns.
  DgbPropOpt opt{work.dir_model,  work.power,     work.max_ext_opt,  work.poly_type,
                 work.poly_order, work.save_info, work.min_extension};
  if (!DgbBlockingPropOptions(&opt)) return;
  work.dir_model = opt.dir_model;
  work.power = opt.power;
  work.max_ext_opt = opt.max_ext_opt;
  work.poly_type = opt.poly_type;
  work.poly_order = opt.poly_order;
  work.save_info = opt.save_info;
  work.min_extension = opt.min_extension;
}

// As in Propagation, only the plain options pass through opt; DgbBlockingRemesh has already stored
// the element list and its slope.
void Remeshing(Widget, XtPointer, int) {
  DgbRemeshOpt opt{work.transition, work.num_elem_opt};
  if (!DgbBlockingRemesh(&opt)) return;
  work.transition = opt.transition;
  work.num_elem_opt = opt.num_elem_opt;
}

void Import(Widget, XtPointer, int) {
  std::string path;
  if (!dgb_choose_file(0, &path)) return;
  std::string err;
  if (!DgbReadCrkGrowthFile(path.c_str(), DGB_PARM_IMPORT, &work, &err)) {
    uikglobal.gbl_message(UIK_MSG_ERROR, err.c_str());
    return;
  }
  // The fields must show the imported steps, because parse_steps reads them back later and would
  // otherwise put the old text over the imported numbers.
  dgb_form_load(&main_form, &work);
}

void Export(Widget, XtPointer, int) {
  std::string path;
  if (!dgb_choose_file(1, &path)) return;
  // Done so that the file gets the step numbers as typed, even though the dialog has not been
  // accepted yet. Choosing no file returns before this and changes nothing.
  parse_steps();
  std::string err;
  if (!DgbWriteCrkGrowthFile(path.c_str(), &work, &err))
    uikglobal.gbl_message(UIK_MSG_ERROR, err.c_str());
}

void Accept(Widget, XtPointer, int) { dgb_form_end(&main_form, 1); }
// The value differs from the 1 of Accept, the only result for which DgbBlockingAutoProp hands the
// record back.
void Cancel(Widget, XtPointer, int) { dgb_form_end(&main_form, -1); }

#undef TOGGLES

}  // namespace

// This and the next three run their form directly on the caller's record, whose type must be the
// one used for the offsets in the item table.
int DgbBlockingConstantFloat(DgbConstantFloat* rec) {
  return dgb_form_run(&const_float_form, rec, 0);
}
int DgbBlockingLinearFloat(DgbLinearFloat* rec) { return dgb_form_run(&linear_float_form, rec, 0); }
int DgbBlockingConstantInt(DgbConstantInt* rec) { return dgb_form_run(&const_int_form, rec, 0); }
int DgbBlockingLinearInt(DgbLinearInt* rec) { return dgb_form_run(&linear_int_form, rec, 0); }

int DgbBlockingUserDefFloat(std::vector<float>* values) {
  return run_table(
      &float_sheet_form, float_sheet_args, "maximum extension", values,
      [](float v) {
        char buf[64];
        // Six decimals are written, so 0.01 appears as 0.010000. Accept parses every cell again,
        // so even an untouched 0.0123456 comes back as 0.012346. The longest float takes 47
        // characters in this format, which fits the buffer.
        std::snprintf(buf, sizeof buf, "%f", (double)v);
        return std::string(buf);
      },
      [](const std::string& cell) {
        float v = 0.0f;
        return std::sscanf(cell.c_str(), "%f", &v) == 1 ? v : 0.0f;
      });
}

int DgbBlockingUserDefInt(std::vector<int>* values) {
  return run_table(
      &int_sheet_form, int_sheet_args, "number of elements", values,
      [](int v) { return std::to_string(v); },
      [](const std::string& cell) {
        int v = 0;
        // Reading stops at the first character that is not part of a whole number, so 12.7 gives
        // 12.
        return std::sscanf(cell.c_str(), "%d", &v) == 1 ? v : 0;
      });
}

// Works on the scratch list as well as on rec: the plain options go back through rec, the list and
// slope straight into the working copy. It therefore depends on work having been filled by
// DgbBlockingAutoProp.
int DgbBlockingPropOptions(DgbPropOpt* rec) {
  prop_form.toggled = ext_option_selected;
  // Loaded afresh on each call, so edits from an earlier cancelled run do not come back.
  ext_list = given_ext(work);
  ext_slope = work.max_slope;
  const int ok = dgb_form_run(&prop_form, rec, 0);
  if (ok) {
    // An accepted empty table would leave no extension at all, so the first entry from before the
    // dialog is kept, or 0.01 if there was none. The stored list thus has at least one entry.
    if (ext_list.empty()) ext_list.assign(1, first_ext(given_ext(work)));
    DgbAutoPropSetMaxExt(&work, int(ext_list.size()), ext_list.data());
    work.max_slope = ext_slope;
  }
  return ok;
}

// Follows the same steps as DgbBlockingPropOptions, with the element counts in place of the
// extensions.
int DgbBlockingRemesh(DgbRemeshOpt* rec) {
  remesh_form.toggled = elem_option_selected;
  elem_list = given_elems(work);
  elem_slope = work.elem_slope;
  const int ok = dgb_form_run(&remesh_form, rec, 0);
  if (ok) {
    // The same fallback for an empty table: the previous first count, or 10.
    if (elem_list.empty()) elem_list.assign(1, first_elems(given_elems(work)));
    DgbAutoPropSetNumElems(&work, int(elem_list.size()), elem_list.data());
    work.elem_slope = elem_slope;
  }
  return ok;
}

int DgbBlockingAutoProp(DgbAutoProp* rec) {
  // The working copy: the caller's values with the lists cut to their
  // counts, and the surface and volume meshing fields at their fixed values.
  work = *rec;
  // Taken from rec with its count as the length. A record with five allocated extensions but a
  // count of 1 gives a working list of one entry.
  const std::vector<float> ext = given_ext(*rec);
  const std::vector<int> elems = given_elems(*rec);
  DgbAutoPropSetMaxExt(&work, int(ext.size()), ext.data());
  DgbAutoPropSetNumElems(&work, int(elems.size()), elems.data());
  // A temporary record supplies the defaults for the six meshing fields; the caller's own values
  // are put back before anything is returned.
  copy_mesh_fields(&work, DgbAutoProp());

  bool batch = false;
  // Returning here leaves rec untouched, since only the working copy has been written so far.
  if (!dgb_form_begin(&main_form, &batch)) return 0;
  dgb_form_show(&main_form, &work);
  const int r = dgb_form_loop(&main_form, -1);
  if (r == 1) {
    parse_steps();
    // The result is built in a separate record, so tot_steps and the meshing fields can be
    // restored from rec while rec still holds its old values.
    DgbAutoProp out(work);
    out.tot_steps = rec->tot_steps;
    copy_mesh_fields(&out, *rec);
    // After the swap rec owns the new lists, and out frees the old ones when it goes out of scope.
    // Pointers to the old lists taken before the dialog are then no longer valid.
    DgbAutoPropSwap(rec, &out);
  }
  dgb_form_hide(&main_form);
  return r == 1 ? 1 : 0;
}

// The counter belongs to main_form, so the sub-dialogs, which have forms of their own, are not
// included.
int DgbAutoPropCount() { return main_form.shown; }
