// The plane-view dialog "VSP_OPT": look along one of the six axes.
#include <X11/StringDefs.h>

#include <cstddef>

#include "Vsp/vsp.h"
#include "Xtk/FacButton.h"
#include "Xtk/FacDialog.h"
#include "Xtk/FacFrame.h"
#include "Xtk/RealEstMngr.h"

namespace {

// Shows a blocking dialog for the viewing axis and hands the choice back through VspOpt. The
// widgets are built on the first call and only hidden between calls; when the frame is destroyed,
// forget clears both pointers and the next call builds them again.
Widget frame = nullptr;
Widget dialog = nullptr;

// The toggle box numbers its toggles by position here and stops at the null, so a new order
// changes what a stored choice means.
const char* toggle_list[] = {"no change", "+x_axis", "+y_axis", "+z_axis",
                             "-x_axis",   "-y_axis", "-z_axis", nullptr};
int defInPlane = 0;

Arg label_args[] = {{const_cast<String>("facJustify"), 2}};
Arg box_args[] = {{const_cast<String>("facToggleType"), 0},
                  {const_cast<String>("facOrientation"), 2},
                  {const_cast<String>("facList"), reinterpret_cast<XtArgVal>(toggle_list)},
                  {const_cast<String>("facFacetWidth"), 0}};

// The offset ties the toggle box to in_plane of VspOpt. The item count given when the dialog is
// created must match this table.
FacDialogItem items[] = {
    {1, 1, 1, 1, "View model from:", &facLabelWidgetClass, 0, nullptr, label_args, 1},
    {1, 2, 1, 7, "", &facTogBoxWidgetClass, offsetof(VspOpt, in_plane), &defInPlane, box_args, 4},
};

void forget(Widget, XtPointer, XtPointer) { frame = dialog = nullptr; }

}  // namespace

int VspBlockingOption(VspOpt* vsp_opt) {
  if (!frame) {
    frame = XtVaCreateWidget("", facFrameWidgetClass, toplevel, XtNx, 650, XtNy, 50, nullptr);
    dialog = XtVaCreateManagedWidget("VSP_OPT", facDialogWidgetClass, frame, "facDialogItems",
                                     items, "facDialogNumItems", 2, "facSpace", 1, "facMargin",
                                     10, nullptr);
    // A new top level (a test's, or after a restart) makes them anew.
    XtAddCallback(frame, XtNdestroyCallback, forget, nullptr);
  }
  FacDialogSetValues(dialog, vsp_opt);
  XtManageChild(frame);
  const int result = FacDialogBlocking(dialog);
  if (result == 0) {
    XtUnmanageChild(frame);
    return 0;
  }
  // Reached only on a nonzero result, so a result of 0 copies nothing back.
  FacDialogGetValues(dialog, vsp_opt);
  XtUnmanageChild(frame);
  return 1;
}
