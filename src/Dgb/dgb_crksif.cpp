// The stress-intensity options dialog.
#include "Dgb/dgb_crksif.h"

#include <cstddef>
#include <string>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_items.h"

namespace {

const char* point_list[] = {"points on geometry edges", "points along mesh edges", nullptr};
const char* ends_list[] = {"retain", "ignore", "smooth", nullptr};
const char* plot_list[] = {"plot SIF", nullptr};
const char* smooth_list[] = {"plot smoothed SIF", nullptr};
const char* average_list[] = {"print average SIFs", nullptr};
const char* history_list[] = {"save SIF history", nullptr};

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
int off_default = 0;

#define TOGGLE(x, y, w, h, field, def, args) \
  {x, y, w, h, "", &facTogBoxWidgetClass, offsetof(DgbCrkOpt, field), def, args, 3}
#define SINGLE(x, y, field, def, args) \
  {x, y, 1, 1, "", &facTogBoxWidgetClass, offsetof(DgbCrkOpt, field), def, args, 3}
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

}  // namespace

int DgbBlockingCrkSIFOpt(_DgbCrkOpt* options) {
  if (!options) return 0;
  return dgb_form_run(&form, options, 0);
}

void DgbSetCrkSIFOptAnswer(int accept, const _DgbCrkOpt* answer) {
  if (accept && answer) {
    const int values[] = {answer->pt_opt,    answer->n_sdv,     answer->plt,
                          answer->pltsmooth, answer->avg_Ks,    answer->save_sifs,
                          answer->end_sifs_option};
    const int item[] = {1, 3, 4, 5, 6, 7, 9};
    for (int k = 0; k < 7; ++k) DgbAnswerItem(item[k], std::to_string(values[k]).c_str());
  }
  DgbAnswerButton(accept ? "Accept" : "Cancel");
}

int DgbCrkSIFOptCount() { return form.shown; }
