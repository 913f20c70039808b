// The modeller's blocking dialogs.
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_items.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacButton.h"
#include "Xtk/FacDiagram.h"
#include "Xtk/FacField.h"
#include "Xtk/FacSpreadSheet.h"
#include "qem/Dgb/qemdgb.h"

namespace {

// Describes the modeller's blocking dialogs as static tables of items and runs them through the
// shared form code. Each item gives its grid place, its widget class, the byte offset of its field
// in the caller's record, a default and its resource arguments; a form joins one such table to a
// title and a position. Most entry points pass the caller's record straight to dgb_form_run. The
// mirror dialog goes through a wider local record, and the material list steps through the form
// calls itself, collecting its numbers in a button callback. The forms and the list's storage are
// file-level state that outlives each call.
Arg label_args[] = {{(String) "facJustify", 2}};
Arg value_args[] = {
    {(String) "facEditable", 1}, {(String) "facJustify", 1}, {(String) "facInitialSize", 16}};
// Same layout as value_args with editing off, for numbers the user may see but not change.
Arg shown_args[] = {
    {(String) "facEditable", 0}, {(String) "facJustify", 1}, {(String) "facInitialSize", 16}};
Arg name_args[] = {{(String) "facEditable", 0}, {(String) "facJustify", 1},
                   {(String) "facInitialSize", 16}, {(String) "facRelief", 2}};

// A label has no field in the record, so its offset is 0 and its default null. The closing number
// in each item macro is the length of its argument array and must change with it.
#define LABEL(x, y, w, text) \
  { x, y, w, 1, text, &facLabelWidgetClass, 0, nullptr, label_args, 1 }
#define FLOAT(x, y, rec, field, def) \
  { x, y, 1, 1, "", &facFloatFieldWidgetClass, int(offsetof(rec, field)), def, value_args, 3 }
// Takes a member designator with an index, such as pt1[2], so each element of an array member gets
// its own field.
#define FLOAT_AT(x, y, rec, off, def) \
  { x, y, 1, 1, "", &facFloatFieldWidgetClass, int(offsetof(rec, off)), def, value_args, 3 }

// Tolerance.
char tol_name_default[] = "tolerance";
// A default is given as the address of a value of the field's own type. The name field holds a
// char*, so its default is the address of this pointer and not the text itself.
char* tol_name_ptr = tol_name_default;
float tol_default = 0.001f;
const FacDialogItem tol_items[] = {
    {1, 1, 2, 1, "TOLERANCE", &facLabelWidgetClass, 0, nullptr, label_args, 1},
    {1, 2, 1, 1, "", &facFieldWidgetClass, int(offsetof(DgbTolerance, tol_name)), &tol_name_ptr,
     name_args, 4},
    FLOAT(2, 2, DgbTolerance, tol_value, &tol_default),
};
// The item count is written by hand here and in the other forms, so it has to follow when a row is
// added to or taken from the table.
DgbForm tol_form = dgb_form("TOLERANCE", tol_items, 3, 50, 50, "DB");

// Number of segments (the record is one int).
const FacDialogItem seg_items[] = {
    {1, 1, 2, 1, "Number of Segments", &facLabelWidgetClass, 0, nullptr, label_args, 1},
    LABEL(1, 2, 1, "Number"),
    {2, 2, 1, 1, "", &facIntFieldWidgetClass, 0, nullptr, value_args, 3},
};
DgbForm seg_form = dgb_form("Number of Segments", seg_items, 3, 250, 150, "segDB");

// Equal centre.
const char* point_list[] = {"point 1", "point 2", "point 3", nullptr};
// The box holds one of three choices and stores its position, 0 to 2, in the record's point. The
// list ends with a null pointer.
Arg point_args[] = {{(String) "facToggleType", 0}, {(String) "facOrientation", FacVertical},
                    {(String) "facList", (XtArgVal)point_list}, {(String) "facFacetWidth", 0}};
// The coordinates are display fields: they show the caller's three points, and the choice of point
// is the only thing the user can edit.
#define SHOWN(x, y, off) \
  { x, y, 1, 1, "", &facFloatFieldWidgetClass, int(offsetof(DgbEqualCenter, off)), nullptr, shown_args, 3 }
// The toggle box starts in row 4 and is three rows high, so that its choices line up with the
// coordinate rows 4, 5 and 6 beside them.
const FacDialogItem center_items[] = {
    {1, 1, 4, 1, "Select the point to be used", &facLabelWidgetClass, 0, nullptr, label_args, 1},
    {1, 2, 4, 1, "as the center of the circular arc", &facLabelWidgetClass, 0, nullptr,
     label_args, 1},
    LABEL(1, 3, 1, "points"), LABEL(2, 3, 1, "x"), LABEL(3, 3, 1, "y"), LABEL(4, 3, 1, "z"),
    {1, 4, 1, 3, "", &facTogBoxWidgetClass, int(offsetof(DgbEqualCenter, point)), nullptr,
     point_args, 4},
    SHOWN(2, 4, coord0[0]), SHOWN(3, 4, coord0[1]), SHOWN(4, 4, coord0[2]),
    SHOWN(2, 5, coord1[0]), SHOWN(3, 5, coord1[1]), SHOWN(4, 5, coord1[2]),
    SHOWN(2, 6, coord2[0]), SHOWN(3, 6, coord2[1]), SHOWN(4, 6, coord2[2]),
};
DgbForm center_form = dgb_form("Equal Center", center_items, 16, 250, 150, "equalCenterDB");

// Ellipse, with a sketch of the semi-axes and the angle in a unit square.
constexpr float kCx = 0.5f, kCy = 7.0f / 18;
// The size is exact: 2 axes, 13 elliptic chords, 1 slanted line and 14 chords of the angle make
// 30. Another segment needs a larger array here and a new facNumVectors below.
FacVector ellipse_vectors[30];
char text_b[] = "b", text_a[] = "a", text_c[] = "c", text_x[] = "x", text_y[] = "y", text_o[] = "o";
FacString ellipse_strings[9];
FacScaleRec unit_scale = {0, 1, 0, 1};

// The sketch: axes, the elliptic arc (13 chords of 10 degrees), the radius
// to the arc's end, the arc of the angle (14 chords), the letters and the
// point marks.
bool sketch_made = [] {
  // The work is done while the program's static objects are initialised, since the diagram needs
  // the finished coordinates. The arrays are declared above, and diagram_args holds only their
  // addresses.
  constexpr double kDeg = 3.14159265358979 / 180;
  // Lengths are fractions of the unit square: ra and rb are the horizontal and vertical half-axes
  // of the ellipse, about 0.311 and 0.222, and rc is the radius of the small angle arc.
  const float ra = 14.0f / 45, rb = 2.0f / 9, rc = 1.0f / 9;
  int n = 0;
  ellipse_vectors[n++] = {1.0f / 9, kCy, 8.0f / 9, kCy};
  ellipse_vectors[n++] = {kCx, kCy, kCx, 13.0f / 18};
  // Chord k joins the ellipse points at 10k and 10(k + 1) degrees, so the last one ends at 130
  // degrees of the ellipse's parameter.
  for (int k = 0; k < 13; ++k)
    ellipse_vectors[n++] = {kCx + ra * float(std::cos(k * 10 * kDeg)), kCy + rb * float(std::sin(k * 10 * kDeg)),
                            kCx + ra * float(std::cos((k + 1) * 10 * kDeg)),
                            kCy + rb * float(std::sin((k + 1) * 10 * kDeg))};
  ellipse_vectors[n++] = {kCx, kCy, 2.0f / 9, 11.0f / 18};
  // These chords turn through 140 degrees, not 130. The parameter 130 on an ellipse with unequal
  // half-axes lies at a true angle of about 139.6 degrees, so the angle arc needs one chord more
  // to reach the slanted line.
  for (int k = 0; k < 14; ++k)
    ellipse_vectors[n++] = {kCx + rc * float(std::cos(k * 10 * kDeg)), kCy + rc * float(std::sin(k * 10 * kDeg)),
                            kCx + rc * float(std::cos((k + 1) * 10 * kDeg)),
                            kCy + rc * float(std::sin((k + 1) * 10 * kDeg))};
  // The end of the elliptic arc, about (0.300, 0.559), computed with the same 130 degrees as the
  // last chord so that its mark sits on the curve.
  const float ex = kCx + ra * float(std::cos(130 * kDeg)), ey = kCy + rb * float(std::sin(130 * kDeg));
  // The letter b stands by the horizontal half-axis and a by the vertical one. The entries with
  // text_o are the point marks: the centre, the top and right ends of the ellipse, and the end of
  // the arc.
  FacString s[9] = {{2.0f / 3, 1.0f / 3, text_b, 4},     {kCx - 0.03f, 0.56f, text_a, 4},
                    {11.0f / 18, 0.5f, text_c, 4},       {17.0f / 18, kCy, text_x, 4},
                    {kCx, 37.0f / 45, text_y, 4},        {kCx + 0.02f, kCy, text_o, 4},
                    {kCx, kCy + rb, text_o, 4},          {ex, ey, text_o, 4},
                    {kCx + ra, kCy, text_o, 4}};
  // Copied out of the local table because the diagram is given the address of ellipse_strings,
  // which must stay valid after this function returns.
  for (int i = 0; i < 9; ++i) ellipse_strings[i] = s[i];
  return n == 30;
}();

// The two counts must agree with the sizes of the arrays that they go with, 30 segments and 9
// strings.
Arg diagram_args[] = {{(String) "facVectorList", (XtArgVal)ellipse_vectors},
                      {(String) "facNumVectors", 30},
                      {(String) "facStringList", (XtArgVal)ellipse_strings},
                      {(String) "facNumStrings", 9},
                      {(String) "facScale", (XtArgVal)&unit_scale}};
int ellipse_pts_default = 8;
// Both half-axes share this default, so changing it changes a and b together.
float one = 1.0f, ninety = 90.0f;
const FacDialogItem ellipse_items[] = {
    {1, 1, 2, 5, "", &facDiagramWidgetClass, 0, nullptr, diagram_args, 5},
    LABEL(3, 1, 1, "Num Points"),
    {4, 1, 1, 1, "", &facIntFieldWidgetClass, int(offsetof(DgbEllipse, num_pts)),
     &ellipse_pts_default, value_args, 3},
    LABEL(3, 2, 1, "a"), FLOAT(4, 2, DgbEllipse, a, &one),
    LABEL(3, 3, 1, "b"), FLOAT(4, 3, DgbEllipse, b, &one),
    LABEL(3, 4, 1, "c (deg)"), FLOAT(4, 4, DgbEllipse, c_deg, &ninety),
};
DgbForm ellipse_form = dgb_form("Ellipse", ellipse_items, 9, 250, 150, "ellipseDB");

// Mirror plane (on its own DgbMirrorLoc).
const char* mirror_list[] = {"x = ", "y = ", "z = ", nullptr};
Arg mirror_args[] = {{(String) "facToggleType", 0}, {(String) "facOrientation", FacVertical},
                     {(String) "facList", (XtArgVal)mirror_list}, {(String) "facFacetWidth", 0}};
// The choices x, y and z fill rows 2 to 4, each beside its own number field. That is why the form
// needs three floats where DgbMirror has a single value.
const FacDialogItem mirror_items[] = {
    {1, 1, 2, 1, "MIRROR PLANE", &facLabelWidgetClass, 0, nullptr, label_args, 1},
    {1, 2, 1, 3, "", &facTogBoxWidgetClass, int(offsetof(DgbMirrorLoc, axis)), nullptr,
     mirror_args, 4},
    FLOAT(2, 2, DgbMirrorLoc, x, nullptr),
    FLOAT(2, 3, DgbMirrorLoc, y, nullptr),
    FLOAT(2, 4, DgbMirrorLoc, z, nullptr),
};
DgbForm mirror_form = dgb_form("MIRROR PLANE", mirror_items, 5, 250, 150, "mirrorDB");

// Axis rotation.
const char* axis_list[] = {"x axis", "y axis", "z axis", "arbitrary", nullptr};
Arg axis_args[] = {{(String) "facToggleType", 0}, {(String) "facOrientation", FacHorizontal},
                   {(String) "facList", (XtArgVal)axis_list}, {(String) "facFacetWidth", 0}};
// Both points of the arbitrary axis are in the form whichever axis is chosen. The choice is stored
// as 0 to 3, and 3 is the one that refers to them.
const FacDialogItem axis_items[] = {
    {1, 1, 4, 1, "ROTATE ABOUT AN AXIS", &facLabelWidgetClass, 0, nullptr, label_args, 1},
    {1, 2, 2, 1, "Amount of Rotation", &facLabelWidgetClass, 0, nullptr, label_args, 1},
    FLOAT(3, 2, DgbAxisRotate, amount, nullptr),
    LABEL(4, 2, 1, "degrees"),
    LABEL(1, 3, 1, "axis"),
    {2, 3, 3, 1, "", &facTogBoxWidgetClass, int(offsetof(DgbAxisRotate, axis)), nullptr,
     axis_args, 4},
    LABEL(1, 4, 1, "arbitrary axis"), LABEL(2, 4, 1, "x"), LABEL(3, 4, 1, "y"), LABEL(4, 4, 1, "z"),
    LABEL(1, 5, 1, "point 1"),
    FLOAT_AT(2, 5, DgbAxisRotate, pt1[0], nullptr), FLOAT_AT(3, 5, DgbAxisRotate, pt1[1], nullptr),
    FLOAT_AT(4, 5, DgbAxisRotate, pt1[2], nullptr),
    LABEL(1, 6, 1, "point 2"),
    FLOAT_AT(2, 6, DgbAxisRotate, pt2[0], nullptr), FLOAT_AT(3, 6, DgbAxisRotate, pt2[1], nullptr),
    FLOAT_AT(4, 6, DgbAxisRotate, pt2[2], nullptr),
};
DgbForm axis_form = dgb_form("ROTATE ABOUT AN AXIS", axis_items, 18, 250, 150, "axisDB");

// STI material list.
enum { STI_SHEET = 1, STI_RUNNING = 0, STI_CANCELLED = 1, STI_ACCEPTED = 2 };
// The sheet starts with ten rows, five of them in view, but may grow, so its row count has to be
// asked for when it is read.
Arg sti_sheet_args[] = {{(String) "facCols", 1},      {(String) "facRows", 10},
                        {(String) "facColsShown", 1}, {(String) "facRowsShown", 5},
                        {(String) "facEditable", 1},  {(String) "facFieldSize", 8},
                        {(String) "facFieldType", 1}, {(String) "facInfiniteRows", 1}};
const FacDialogItem sti_items[] = {
    {1, 1, 9, 1, "STI GEOM3D Material List", &facLabelWidgetClass, 0, nullptr, label_args, 1},
    {1, 2, 9, 7, "", &facSpreadSheetWidgetClass, 0, nullptr, sti_sheet_args, 8},
};
// Numbers gathered by the accept callback, held until DgbBlockingSTIMatList copies them out.
std::vector<int> sti_numbers;
// The array last handed to a caller. It is owned here and freed at the next opening.
int* sti_array = nullptr;

// Declared ahead because the references form a circle: the callbacks use sti_form, which needs
// sti_buttons, which names the callbacks.
void sti_accept(Widget, XtPointer, int);
void sti_cancel(Widget, XtPointer, int);
const FacButtonItem sti_buttons[] = {{"Accept", sti_accept, nullptr},
                                     {"Cancel", sti_cancel, nullptr}};
DgbForm sti_form = dgb_form("STI GEOM3D Material List", sti_items, 2, 100, 200, "DB", sti_buttons, 2);
// The sheet widget that already has its column heading, so that a heading is set once for each
// widget.
Widget labelled_sheet = nullptr;

void sti_accept(Widget, XtPointer, int) {
  sti_numbers.clear();
  // Rows and columns count from 1. The cells are read here, before the form is told to end and
  // then hidden.
  int rows = dgb_form_sheet_rows(&sti_form, STI_SHEET);
  for (int r = 1; r <= rows; ++r) {
    std::string text = dgb_form_cell(&sti_form, STI_SHEET, r, 1);
    // Empty rows are skipped without ending the list, so the rows "7", "" and "12" give 7 and 12.
    // Text with no leading number still adds an entry, 0.
    if (text.empty()) continue;
    // A decimal integer up to the first character that is not a digit.
    sti_numbers.push_back(int(std::strtol(text.c_str(), nullptr, 10)));
  }
  dgb_form_end(&sti_form, STI_ACCEPTED);
}

void sti_cancel(Widget, XtPointer, int) { dgb_form_end(&sti_form, STI_CANCELLED); }

}  // namespace

int DgbBlockingtolerance(DgbTolerance* tol) { return dgb_form_run(&tol_form, tol, 0); }

int DgbBlockingNumberSegments(int* segments) { return dgb_form_run(&seg_form, segments, 0); }

int DgbBlockingEqualCenter(DgbEqualCenter* center) {
  return dgb_form_run(&center_form, center, 0);
}

int DgbBlockingEllipse(DgbEllipse* ellipse) { return dgb_form_run(&ellipse_form, ellipse, 0); }

int DgbBlockingMirrorPlane(DgbMirror* mirror) {
  // The caller's value is not carried in: all three fields start at 0. Working on a local record
  // also leaves mirror untouched when the dialog is cancelled.
  DgbMirrorLoc loc = {mirror->axis, 0, 0, 0};
  if (!dgb_form_run(&mirror_form, &loc, 0)) return 0;
  mirror->axis = loc.axis;
  // Keeps the number beside the chosen axis and drops the other two. With axis 1 and fields 0, 2.5
  // and 0 the result is the plane y = 2.5.
  mirror->value = loc.axis == 0 ? loc.x : loc.axis == 1 ? loc.y : loc.z;
  return 1;
}

int DgbBlockingAxisRotate(DgbAxisRotate* rotate) { return dgb_form_run(&axis_form, rotate, 0); }

int DgbBlockingSTIMatList(int* count, int** numbers) {
  // Freed before the dialog opens, so an array from an earlier call is gone even when this call is
  // cancelled.
  if (sti_array) {
    utl_free(sti_array);
    sti_array = nullptr;
  }
  sti_numbers.clear();
  bool batch = false;
  if (!dgb_form_begin(&sti_form, &batch)) return 0;
  // No item of this form stores into a record, so a small zeroed buffer is passed as one.
  int no_record[4] = {};
  dgb_form_show(&sti_form, no_record);
  if (sti_form.dialog) {
    Widget w = FacDialogGetItemWidget(sti_form.dialog, STI_SHEET);
    // The form may have no dialog, and a rebuilt dialog has a new sheet widget. Comparing widgets
    // gives the new sheet its heading and spares the old one.
    if (w && w != labelled_sheet) {
      FacSpreadSheetSetColLabel(w, 1, "number");
      labelled_sheet = w;
    }
  }
  // Removes the rows typed at an earlier opening, which would otherwise be read again on accept.
  dgb_form_clear_sheet(&sti_form, STI_SHEET);
  int code = dgb_form_loop(&sti_form, STI_CANCELLED);
  dgb_form_hide(&sti_form);
  // Leaves before either output is written, so the caller may read them only after a return of 1.
  if (code != STI_ACCEPTED) return 0;
  int n = int(sti_numbers.size());
  // At least one element is requested, so accepting an empty list gives a count of 0 with an array
  // still allocated.
  sti_array = static_cast<int*>(utl_calloc(unsigned(n > 0 ? n : 1), sizeof(int)));
  for (int i = 0; i < n; ++i) sti_array[i] = sti_numbers[i];
  *count = n;
  *numbers = sti_array;
  return 1;
}
