// The modelling window's menus: the "Model" dialog choosing the hierarchy
// level shown, and the "Display" menu with the feature dialog, a full
// redraw and the marker size.
#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include "Gsw/gsw_prim.h"
#include "Gsw/gsw_seg.h"
#include "Gsw/gsw_update.h"
#include "Ugn/ugn.h"
#include "Ugn/ugn_gswres.h"
#include "Utl/utl_echo.h"
#include "Xtk/FacButton.h"
#include "Xtk/FacDialog.h"
#include "Xtk/FacMenu.h"
#include "Xtk/FacTdg.h"

namespace {

// The level shown by the "Model" dialog (0 "Geometry" ... 4 "Mesh").
int model_DB_data = 0;
// The feature dialog's check boxes: bit i for item i of feature_list.
int disp_DB_data = 0;
// Null while no feature dialog exists. The dialog is made on first use and then hidden and shown
// again, not rebuilt.
Widget disp_dialog = nullptr;

// The position in this list is the hierarchy level: ModelHandler passes the chosen index on as the
// level, so the order must stay.
const char* model_list[] = {"Geometry", "Volume Decomposition", "Surface Decomposition",
                            "Edge Decomposition", "Mesh", nullptr};
// The value of this dialog is used as a single index, while that of the feature dialog is a set of
// bits; facToggleType differs accordingly, 0 here and 1 in disp_args.
Arg model_args[] = {{(String) "facToggleType", 0},
                    {(String) "facOrientation", 2},
                    {(String) "facList", (XtArgVal)model_list},
                    {(String) "facFacetWidth", 0}};
FacDialogItem model_dialog[] = {
    {1, 1, 1, 5, nullptr, &facTogBoxWidgetClass, 0, nullptr, model_args, 4}};

// The order fixes the bit numbers. CurrentFeatures packs them and DispDialogHandler unpacks them,
// so a change here must be made in both.
const char* feature_list[] = {"vertices",    "edges",       "faces",   "crack verts",
                              "crack edges", "crack faces", "FE mesh", nullptr};
Arg disp_args[] = {{(String) "facToggleType", 1},
                   {(String) "facOrientation", 2},
                   {(String) "facList", (XtArgVal)feature_list},
                   {(String) "facFacetWidth", 0}};
FacDialogItem disp_dialog_def[] = {
    {1, 1, 1, 1, nullptr, &facTogBoxWidgetClass, 0, nullptr, disp_args, 4}};

// DisplayHandler switches on the position in this list.
const char* display_items[] = {"Features", "Redraw Screen", "Bigger Vertices",
                               "Smaller Vertices", nullptr};

// For set 35 (binary 100011), items 0, 1 and 5 give 1 and the others 0.
int bit(int set, int i) { return (set >> i) & 1; }

// The shown level, the crack features and the finite-element mesh, all
// rebuilt and shown.
void RedrawAll() {
  // GetDspObj turns a model number outside 1 to 4 into object 0, so there is always a level to
  // rebuild.
  gsw_BuildDisplayableObject(GetDspObj(gsw_QueryCoreViewModel()));
  gsw_BuildDisplayableObject(5);
  gsw_BuildDisplayableObject(6);
}

// The check boxes from the state shown now.
int CurrentFeatures() {
  // Starting from 0 means a query that stores nothing leaves its box unchecked.
  int verts = 0, edges = 0, faces = 0;
  gsw_QueryCoreView(gsw_QueryCoreViewModel(), &verts, &edges, &faces);
  int crk_faces = 0, crk_edges = 0, crk_verts = 0, mesh = 0;
  gsw_QueryFeatureView(0, &crk_faces);
  gsw_QueryFeatureView(1, &crk_edges);
  gsw_QueryFeatureView(2, &crk_verts);
  gsw_QueryFeatureView(3, &mesh);
  // Vertices, edges and crack faces shown give 1 + 2 + 32 = 35.
  return (verts ? 1 : 0) | (edges ? 2 : 0) | (faces ? 4 : 0) | (crk_verts ? 8 : 0) |
         (crk_edges ? 16 : 0) | (crk_faces ? 32 : 0) | (mesh ? 64 : 0);
}

// Runs when the dialog is destroyed, for instance along with its parent window, so that the next
// request creates a new one instead of using a dead widget.
void ForgetDialog(Widget, XtPointer, XtPointer) { disp_dialog = nullptr; }

// Reads the state anew at each opening, so the boxes show what is displayed now and not what was
// last ticked. The dialog is moved and filled before it is mapped.
void ShowFeatureDialog(Widget menu) {
  disp_DB_data = CurrentFeatures();
  Widget window = XtParent(menu);
  if (!disp_dialog) {
    // Static, so the item outlives this call; its client data is the record that DispDialogHandler
    // fills.
    static FacButtonItem ok[] = {{"OK", DispDialogHandler, (XtPointer)&disp_DB_data}};
    // With mapping on manage turned off, managing the dialog does not show it yet; XMapWindow
    // below does.
    disp_dialog = XtVaCreateWidget("dialog", facDialogWidgetClass, window, "facDialogItems",
                                   disp_dialog_def, "facDialogNumItems", 1, "facButtonItems", ok,
                                   "facButtonNumItems", 1, XtNmappedWhenManaged, False, nullptr);
    XtManageChild(disp_dialog);
    XtAddCallback(disp_dialog, XtNdestroyCallback, ForgetDialog, nullptr);
  }
  // The dialog's top-left corner at the pointer.
  Display* dpy = XtDisplay(window);
  Window root = 0, child = 0;
  int root_x = 0, root_y = 0, win_x = 0, win_y = 0;
  unsigned int mask = 0;
  XQueryPointer(dpy, XtWindow(window), &root, &child, &root_x, &root_y, &win_x, &win_y, &mask);
  Position wx = 0, wy = 0;
  XtTranslateCoords(window, 0, 0, &wx, &wy);
  // Both positions are in root coordinates, so their difference is relative to the parent: pointer
  // x 500 in a window at x 300 gives 200.
  XtMoveWidget(disp_dialog, Position(root_x - wx), Position(root_y - wy));
  FacDialogSetValues(disp_dialog, &disp_DB_data);
  // An unrealized dialog has no X window to raise or map.
  if (XtIsRealized(disp_dialog)) {
    XRaiseWindow(dpy, XtWindow(disp_dialog));
    XMapWindow(dpy, XtWindow(disp_dialog));
  }
}

}  // namespace

void MakeModelingWindowMenus(Widget window) {
  if (batch_run || !window) return;
  FacTdgAddDialog(window, "Model", ModelHandler, nullptr, model_dialog, 1, &model_DB_data);
  FacTdgAddMenu(window, "Display", DisplayHandler, nullptr, display_items, nullptr);
}

void ModelHandler(Widget, XtPointer, XtPointer db_data) {
  // Without a value from the dialog the recorded level is used.
  const int level = db_data ? *static_cast<int*>(db_data) : model_DB_data;
  if (level >= 0 && level <= 4) gsw_UpdateDisplayableObject(level);
  // Object 5 is rebuilt even if the level was out of range and not updated.
  gsw_BuildDisplayableObject(5);
}

// A new marker size shows only once the objects are built again, so both size items end in a full
// redraw.
void DisplayHandler(Widget menu, XtPointer, XtPointer menu_data) {
  if (!menu_data) return;
  switch (static_cast<const XtFacMenuData*>(menu_data)->men_but) {
    case 0: ShowFeatureDialog(menu); break;
    case 1: RedrawAll(); break;
    case 2:
      gsw_increase_marker_size();
      RedrawAll();
      break;
    case 3:
      gsw_decrease_marker_size();
      RedrawAll();
      break;
    default: break;
  }
}

void DispDialogHandler(Widget, XtPointer client, int) {
  int* record = client ? static_cast<int*>(client) : &disp_DB_data;
  if (disp_dialog) {
    // Without a dialog this is skipped, and the bits already in the record are applied.
    FacDialogGetValues(disp_dialog, record);
    // Only unmapped, so ShowFeatureDialog can use the same widget again.
    if (XtIsRealized(disp_dialog)) XUnmapWindow(XtDisplay(disp_dialog), XtWindow(disp_dialog));
  }
  const int set = *record;
  // The vertex, edge and face bits go to the level shown now; other levels keep their settings.
  const int level = gsw_QueryCoreViewModel();
  gsw_AlterCoreView(level, bit(set, 0), bit(set, 1), bit(set, 2));
  gsw_PresentCoreView(level, 1);
  // Feature numbers run opposite to the list: crack faces are feature 0 but bit 5, crack edges 1
  // and bit 4, crack vertices 2 and bit 3.
  gsw_AlterFeatureView(0, bit(set, 5));
  gsw_AlterFeatureView(1, bit(set, 4));
  gsw_AlterFeatureView(2, bit(set, 3));
  // The mesh view is built before its flag is set, and also when its box is off.
  gsw_BuildFeatureView(3);
  gsw_AlterFeatureView(3, bit(set, 6));
  gsw_PresentFeatureView();
}

Widget UgnFeatureDialog() { return disp_dialog; }

int GetDspObj(int level) { return level >= 1 && level <= 4 ? level : 0; }

void SetDspObj(int dsp_obj) {
  // Ignoring other values keeps the record a valid index into model_list.
  if (dsp_obj >= 0 && dsp_obj <= 4) model_DB_data = dsp_obj;
}

int GswLastDspObj() { return model_DB_data; }
