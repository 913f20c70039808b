// The subdivision settings dialog.
#include "Dgb/dgb_subdiv.h"

#include <cstddef>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_items.h"

namespace {

// The null entry ends the list. The position is the value of sdv_opt, so the order must stay as it
// is.
const char* opt_names[] = {"number of segments", "segment length", nullptr};
// Stored by position as 0, 1 or 2, in the order given for the bias field in the header.
const char* bias_names[] = {"none", "center", "ansys", nullptr};
Arg opt_args[] = {{(String) "facToggleType", 0}, {(String) "facOrientation", 2},
                  {(String) "facList", (XtArgVal)opt_names}};
Arg bias_args[] = {{(String) "facToggleType", 0}, {(String) "facOrientation", 2},
                   {(String) "facList", (XtArgVal)bias_names}};
// Shared by all integer and toggle items of the table, so changing it would change every one of
// these defaults.
int int_default = 0;
float float_default = 0;

// Each input names the offset of its DgbSubDiv field and the address of a default; the captions
// have neither. The last number of an entry is the length of its argument list.
const FacDialogItem subdiv_items[] = {
    {1, 1, 2, 1, "EDGE SUBDIVISION", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {1, 2, 2, 1, "", &facTogBoxWidgetClass, offsetof(DgbSubDiv, sdv_opt), &int_default, opt_args,
     3},
    {1, 3, 1, 1, "segment length", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 3, 1, 1, "", &facFloatFieldWidgetClass, offsetof(DgbSubDiv, len_sdv), &float_default,
     dgb_field5_args, 3},
    {1, 4, 1, 1, "number of segments", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 4, 1, 1, "", &facIntFieldWidgetClass, offsetof(DgbSubDiv, n_sdv), &int_default,
     dgb_field5_args, 3},
    {1, 5, 1, 1, "first segment", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 5, 1, 1, "", &facIntFieldWidgetClass, offsetof(DgbSubDiv, ratio_first), &int_default,
     dgb_field5_args, 3},
    {1, 6, 1, 1, "last segment", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 6, 1, 1, "", &facIntFieldWidgetClass, offsetof(DgbSubDiv, ratio_last), &int_default,
     dgb_field5_args, 3},
    {1, 7, 1, 1, "bias", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 7, 1, 1, "", &facTogBoxWidgetClass, offsetof(DgbSubDiv, bias), &int_default, bias_args,
     3},
};
// The 12 is the number of entries in subdiv_items and has to follow any change to the table.
DgbForm subdiv_form = dgb_form("Subdivision", subdiv_items, 12, 100, 100);

}  // namespace

// The form moves values to and from the record by the offsets in the table, so no field is copied
// by hand here.
int DgbBlockingSubDiv(DgbSubDiv* rec) { return dgb_form_run(&subdiv_form, rec, 0); }
