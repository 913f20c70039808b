// The J-integral options dialog.
#include "Dgb/dgb_crkjint.h"

#include <cstddef>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_items.h"

namespace {

// Shows one dialog for the J-integral options and lets dgb_form_run move the values between its
// items and the record by member offset. Name lists feed the Arg arrays, these feed the item table
// and the table feeds the static form, so the definitions must stay in this order.
const char* locations[] = {"mid-element", "geometry points", "mesh nodes", nullptr};
const char* plot[] = {"plot points", nullptr};
const char* modes[] = {"plane strain", "plane stress", nullptr};
Arg location_args[] = {{(String) "facToggleType", 0}, {(String) "facOrientation", 1},
                       {(String) "facList", (XtArgVal)locations}};
// One toggle of the bit type, so plt is 1 when ticked and 0 when not.
Arg plot_args[] = {{(String) "facToggleType", 1}, {(String) "facOrientation", 1},
                   {(String) "facList", (XtArgVal)plot}};
Arg mode_args[] = {{(String) "facToggleType", 0}, {(String) "facOrientation", 1},
                   {(String) "facList", (XtArgVal)modes}};

const FacDialogItem items[] = {
    {1, 1, 2, 1, "J-Integral/QP-COD", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {1, 2, 2, 1, "", &facTogBoxWidgetClass, offsetof(_DgbCrkJIntOpt, loc_opt), nullptr,
     location_args, 3},
    {1, 3, 1, 1, "number of points", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 3, 1, 1, "", &facIntFieldWidgetClass, offsetof(_DgbCrkJIntOpt, n_sdv), nullptr,
     dgb_field5_args, 3},
    {1, 4, 1, 1, "radius for ring-points", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 4, 1, 1, "", &facFloatFieldWidgetClass, offsetof(_DgbCrkJIntOpt, radius), nullptr,
     dgb_field5_args, 3},
    {1, 5, 2, 1, "", &facTogBoxWidgetClass, offsetof(_DgbCrkJIntOpt, plt), nullptr, plot_args, 3},
    {1, 6, 2, 1, "", &facTogBoxWidgetClass, offsetof(_DgbCrkJIntOpt, pln_mode), nullptr,
     mode_args, 3},
};

DgbForm form = dgb_form("J-Integral/QP-COD", items, 8, 100, 50);

}  // namespace

int DgbBlockingCrkJIntOpt(_DgbCrkJIntOpt* opt) {
  if (!dgb_form_run(&form, opt, 0)) return 0;
  // Runs only after accept, so a cancel leaves the caller's radius alone. An entry of 0 or -1
  // becomes 0.01, while 0.5 stays.
  if (opt->radius < 0.01f) opt->radius = 0.01f;
  return 1;
}
