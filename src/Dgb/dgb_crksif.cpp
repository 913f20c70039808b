// The stress-intensity, M-integral and crack-front region dialogs.
#include "Dgb/dgb_crksif.h"

#include <cstddef>
#include <string>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_items.h"

namespace {

// Edits the stress-intensity, M-integral and crack-front region options through three static forms
// built from item tables. The first two give the caller's record straight to dgb_form_run, while
// the region is edited in a copy so that its display-only ring count can be restored. The forms
// share toggle lists and default values, so a change to one of these can reach more than one
// dialog. Each blocking call answers 0 for a null record without showing anything.
const char* point_list[] = {"points on geometry edges", "points along mesh edges", nullptr};
const char* ends_list[] = {"retain", "ignore", "smooth", nullptr};
const char* plot_list[] = {"plot SIF", nullptr};
const char* smooth_list[] = {"plot smoothed SIF", nullptr};
const char* average_list[] = {"print average SIFs", nullptr};
const char* history_list[] = {"save SIF history", nullptr};

// A one-of-many box: pt_opt receives the index of the chosen name, so the order of point_list is
// part of the record's meaning.
Arg point_args[] = {{(String) "facToggleType", 0}, {(String) "facOrientation", 2},
                    {(String) "facList", (XtArgVal)point_list}};
Arg ends_args[] = {{(String) "facToggleType", 0}, {(String) "facOrientation", 1},
                   {(String) "facList", (XtArgVal)ends_list}};
// A single toggle: a many-of-many box of one toggle whose bit 0 is the field.
#define DGB_SINGLE(list) \
  {{(String) "facToggleType", 1}, {(String) "facOrientation", 2}, {(String) "facList", (XtArgVal)list}}
Arg plot_args[] = DGB_SINGLE(plot_list);
Arg smooth_args[] = DGB_SINGLE(smooth_list);
Arg average_args[] = DGB_SINGLE(average_list);
Arg history_args[] = DGB_SINGLE(history_list);
#undef DGB_SINGLE

int point_default = 1;
int points_default = 24;
int on_default = 1;
// Used as the default of plain integer fields as well as toggles, so it has to stay 0 for both.
int off_default = 0;

// Takes its own width and height for boxes with several names; SINGLE below fixes both at one
// cell.
#define TOGGLE(x, y, w, h, field, def, args) \
  {x, y, w, h, "", &facTogBoxWidgetClass, offsetof(DgbCrkOpt, field), def, args, 3}
#define SINGLE(x, y, field, def, args) \
  {x, y, 1, 1, "", &facTogBoxWidgetClass, offsetof(DgbCrkOpt, field), def, args, 3}
// Positions matter to DgbSetCrkSIFOptAnswer: 0 is the title, 2 and 8 are labels, and the other
// seven are the values it queues.
const FacDialogItem items[] = {
    {1, 1, 2, 1, "STRESS INTENSITY FACTORS", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    TOGGLE(1, 2, 1, 2, pt_opt, &point_default, point_args),
    {2, 2, 1, 1, "number of points", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 3, 1, 1, "", &facIntFieldWidgetClass, offsetof(DgbCrkOpt, n_sdv), &points_default,
     dgb_field5_args, 3},
    SINGLE(1, 4, plt, &on_default, plot_args),
    SINGLE(2, 4, pltsmooth, &off_default, smooth_args),
    SINGLE(1, 5, avg_Ks, &off_default, average_args),
    SINGLE(2, 5, save_sifs, &on_default, history_args),
    {1, 6, 1, 1, "Sifs at ends:", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    TOGGLE(2, 6, 2, 1, end_sifs_option, &off_default, ends_args),
};
#undef TOGGLE
#undef SINGLE

DgbForm form = dgb_form("Stress Intensity Factors", items, 10, 100, 50);

// M-integral.
int rings_default = 2;
// Reuses plot_args and ends_args from the dialog above, so both show the same plot toggle and the
// same choices for the ends.
const FacDialogItem mint_items[] = {
    {1, 1, 3, 1, "M-Integral", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {1, 2, 2, 1, "number of rings of elements", &facLabelWidgetClass, 0, nullptr, dgb_label_args,
     1},
    {3, 2, 1, 1, "", &facIntFieldWidgetClass, offsetof(DgbCrkMIntOpt, num_rings), &rings_default,
     dgb_field5_args, 3},
    {1, 3, 3, 1, "", &facTogBoxWidgetClass, offsetof(DgbCrkMIntOpt, plt), &off_default, plot_args,
     3},
    {1, 4, 1, 1, "Sifs at ends:", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 4, 2, 1, "", &facTogBoxWidgetClass, offsetof(DgbCrkMIntOpt, end_opt), &off_default,
     ends_args, 3},
};
DgbForm mint_form = dgb_form("M-Integral", mint_items, 6, 100, 50);

// Crack-front region.
const char* terminate_list[] = {"terminate", nullptr};
const char* subdivide_list[] = {"subdivide edges", nullptr};
const char* volume_list[] = {"mesh_volume", nullptr};
#define DGB_SINGLE(list) \
  {{(String) "facToggleType", 1}, {(String) "facOrientation", 2}, {(String) "facList", (XtArgVal)list}}
Arg terminate_args[] = DGB_SINGLE(terminate_list);
Arg subdivide_args[] = DGB_SINGLE(subdivide_list);
Arg volume_args[] = DGB_SINGLE(volume_list);
#undef DGB_SINGLE
// With facEditable 0 the field only displays its value; num_rings_around uses it.
Arg shown_int_args[] = {{(String) "facEditable", 0}, {(String) "facJustify", 1},
                        {(String) "facInitialSize", 5}};
// A default is passed by address without its type, so the float field gets a float object of its
// own rather than off_default.
float zero_float = 0.0f;

#define LABEL(row, text) {1, row, 1, 1, text, &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1}
// Takes the widget class by name and adds the address itself, so integer, float and toggle items
// can share one macro. The class must suit the type of the named member.
#define REG(x, row, w, cls, field, def, args) \
  {x, row, w, 1, "", &cls, offsetof(DgbCrkReg, field), def, args, 3}
const FacDialogItem reg_items[] = {
    {1, 1, 2, 1, "CRACK FRONT REGION", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    LABEL(2, "radius: "),
    REG(2, 2, 1, facFloatFieldWidgetClass, radius, &zero_float, dgb_field5_args),
    REG(1, 3, 2, facTogBoxWidgetClass, chop_ends, &off_default, terminate_args),
    LABEL(4, "cut length: "),
    REG(2, 4, 1, facIntFieldWidgetClass, chop_length, &off_default, dgb_field5_args),
    REG(1, 5, 2, facTogBoxWidgetClass, subdivide_edge, &off_default, subdivide_args),
    LABEL(6, "num rings around front: "),
    REG(2, 6, 1, facIntFieldWidgetClass, num_rings_around, &off_default, shown_int_args),
    LABEL(7, "num rings along front: "),
    REG(2, 7, 1, facIntFieldWidgetClass, num_rings_along, &off_default, dgb_field5_args),
    REG(1, 8, 1, facTogBoxWidgetClass, mesh_volume, &off_default, volume_args),
};
#undef LABEL
#undef REG
// The 12 counts the rows of reg_items. The null button table and its 0 are spelled out only to
// reach the last argument.
DgbForm reg_form =
    dgb_form("Crack Front Region", reg_items, 12, 50, 10, nullptr, nullptr, 0, DGB_PER_CALL);

}  // namespace

int DgbBlockingCrkSIFOpt(_DgbCrkOpt* options) {
  if (!options) return 0;
  return dgb_form_run(&form, options, 0);
}

void DgbSetCrkSIFOptAnswer(int accept, const _DgbCrkOpt* answer) {
  if (accept && answer) {
    // Parallel to the item numbers below: the value at k goes to the item at k, so the seventh
    // value, end_sifs_option, answers item 9. A new option needs an entry in both arrays and a
    // higher loop bound.
    const int values[] = {answer->pt_opt,    answer->n_sdv,     answer->plt,
                          answer->pltsmooth, answer->avg_Ks,    answer->save_sifs,
                          answer->end_sifs_option};
    const int item[] = {1, 3, 4, 5, 6, 7, 9};
    for (int k = 0; k < 7; ++k) DgbAnswerItem(item[k], std::to_string(values[k]).c_str());
  }
  // Queued after the values so that they are entered before the dialog closes; without an answer
  // record, accept takes the dialog as shown.
  DgbAnswerButton(accept ? "Accept" : "Cancel");
}

int DgbCrkSIFOptCount() { return form.shown; }

int DgbBlockingCrkMIntOpt(DgbCrkMIntOpt* options) {
  if (!options) return 0;
  return dgb_form_run(&mint_form, options, 0);
}

int DgbBlockingCrkReg(DgbCrkReg* region) {
  if (!region) return 0;
  // Work on a copy: a cancel returns before anything is written back, so the caller's region keeps
  // all its values.
  DgbCrkReg edited = *region;
  if (!dgb_form_run(&reg_form, &edited, 0)) return 0;
  // The caller's count goes back into the copy before the whole struct is assigned, so whatever
  // the form stored for that item cannot reach the region: 3 rings on entry are 3 on return.
  edited.num_rings_around = region->num_rings_around;  // shown, not edited
  *region = edited;
  return 1;
}
