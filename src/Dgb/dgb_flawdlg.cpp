// The flaw-template dialog's widgets: the main dialog, the templates'
// parameter dialogs with their drawings, the shape chooser and the write
// pop-up.
#include "Dgb/dgb_flawdlg.h"

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_items.h"
#include "Xtk/FacDiagram.h"
#include "Xtk/FacDialog.h"
#include "Xtk/FacSpreadSheet.h"

namespace {

// Shows a flaw template's parameters, its placement and two point tables in one dialog, and passes
// the buttons on to the operations in ops. DgbFlawDialog sets ops, lets make_shapes fill the
// static tables once and shows main_form, with the current template's own form nested as item 0.
// Typed values wait in the forms until a store copies them into the records, so Calculate stores
// first, then computes, then refreshes the tables. Choosing another template changes the resources
// of item 0 and rebuilds the dialog around it.
const DgbFlawOps* ops = nullptr;

// ------------------------------------------------------------ drawings

// A thumbnail: lines and labels in its own coordinates, and the diagram
// resources that show it.
struct Sketch {
  // finish puts the addresses of both vectors' data and of scale into args, so nothing may be
  // added after finish, and a finished Sketch must not be copied or moved.
  std::vector<FacVector> vectors;
  std::vector<FacString> strings;
  FacScaleRec scale{};
  Arg args[7];

  void line(float x0, float y0, float x1, float y1) { vectors.push_back({x0, y0, x1, y1}); }
  // The elliptical arc about (cx, cy) with semi-axes rx (along x) and ry
  // from angle t0 to t1 (degrees).
  void arc(float cx, float cy, float rx, float ry, float t0, float t1) {
    // One chord for about every 7.5 degrees, but at least 4: 90 degrees give 12 chords, 240 give
    // 32 and 360 give 48.
    const int n = std::max(4, int(std::fabs(t1 - t0) / 7.5f));
    const float k = 3.14159265f / 180.0f;
    for (int i = 0; i < n; ++i) {
      const float a = (t0 + (t1 - t0) * float(i) / float(n)) * k;
      const float b = (t0 + (t1 - t0) * float(i + 1) / float(n)) * k;
      // The angle is the ellipse's parameter, not the polar angle: with rx 1 and ry 0.7, t = 45
      // gives (0.707, 0.495). Lines meant to meet an arc must compute their ends the same way.
      line(cx + rx * std::cos(a), cy + ry * std::sin(a), cx + rx * std::cos(b),
           cy + ry * std::sin(b));
    }
  }
  void label(float x, float y, const char* text) {
    // The pointer is stored, not the characters, so text must live as long as the sketch; the
    // callers here pass string literals.
    strings.push_back({x, y, const_cast<char*>(text), 4});
  }
  void mark(float x, float y) { label(x, y, "o"); }
  // Fills the resources; size > 0 asks for a square diagram of that many
  // pixels.
  void finish(float x0, float x1, float y0, float y1, int size) {
    // Call this last, when the vectors have stopped growing: a later push_back could move their
    // data and leave args pointing at the old place.
    scale = {x0, x1, y0, y1};
    Cardinal n = 0;
    XtSetArg(args[n], (String) "facNumVectors", int(vectors.size())); ++n;
    XtSetArg(args[n], (String) "facVectorList", (XtArgVal)vectors.data()); ++n;
    XtSetArg(args[n], (String) "facNumStrings", int(strings.size())); ++n;
    XtSetArg(args[n], (String) "facStringList", (XtArgVal)strings.data()); ++n;
    XtSetArg(args[n], (String) "facScale", (XtArgVal)&scale); ++n;
    XtSetArg(args[n], XtNwidth, size); ++n;
    XtSetArg(args[n], XtNheight, size); ++n;
    // Width and height are the last two of the 7 arguments; with size 0 the count stops at 5, so
    // they are filled in but not passed on.
    num_args = size > 0 ? int(n) : 5;
  }
  int num_args = 0;
};

void axes(Sketch* s, float x0, float x1, float y0, float y1) {
  s->line(x0, 0, x1, 0);
  s->line(0, y0, 0, y1);
  s->label(x1 + 0.08f, 0, "x");
  s->label(0, y1 + 0.08f, "y");
}

// The drawings of the templates, in chooser order.
void draw(int shape, Sketch* s, int size) {
  // The case numbers are the template indexes used by shapes, the titles in make_shapes,
  // ops->params and the queued chooser answers, so a new drawing must keep this order.
  switch (shape) {
    case 0:  // quarter ellipse
      axes(s, 0, 1.2f, 0, 0.95f);
      s->arc(0, 0, 1, 0.7f, 0, 90);
      s->label(0.5f, -0.1f, "b");
      s->label(-0.1f, 0.35f, "a");
      s->mark(1, 0);
      s->mark(0, 0.7f);
      s->mark(0, 0);
      s->finish(-0.25f, 1.4f, -0.25f, 1.15f, size);
      break;
    case 1:  // half ellipse
      axes(s, -1.2f, 1.2f, 0, 0.95f);
      s->arc(0, 0, 1, 0.7f, 0, 180);
      s->label(0.5f, -0.1f, "b");
      s->label(-0.1f, 0.35f, "a");
      s->mark(1, 0);
      s->mark(-1, 0);
      s->mark(0, 0);
      s->finish(-1.3f, 1.4f, -0.4f, 1.15f, size);
      break;
    case 2:  // full ellipse
      axes(s, -1.2f, 1.2f, -0.9f, 0.9f);
      s->arc(0, 0, 1, 0.7f, 0, 360);
      s->label(0.5f, -0.1f, "b");
      s->label(-0.1f, 0.35f, "a");
      s->mark(1, 0);
      s->mark(0, 0.7f);
      s->mark(-1, 0);
      s->mark(0, -0.7f);
      s->finish(-1.3f, 1.4f, -1.1f, 1.1f, size);
      break;
    case 3:  // part ellipse
      axes(s, -1.2f, 1.2f, -0.9f, 0.9f);
      s->arc(0, 0, 1, 0.7f, 0, 240);
      // 4.18879 is 240 degrees in radians, the end angle of the arc above, so this radius ends on
      // the arc at about (-0.5, -0.606), where the mark below also lies.
      s->line(0, 0, std::cos(4.18879f), 0.7f * std::sin(4.18879f));
      // The small arc over the same 240 degrees shows which angle the label c stands for.
      s->arc(0, 0, 0.25f, 0.2f, 0, 240);
      s->label(-0.3f, 0.3f, "c");
      s->label(0.5f, -0.1f, "b");
      s->label(-0.1f, 0.5f, "a");
      s->mark(1, 0);
      s->mark(std::cos(4.18879f), 0.7f * std::sin(4.18879f));
      s->mark(0, 0);
      s->finish(-1.3f, 1.4f, -1.1f, 1.1f, size);
      break;
    case 4:  // through crack
      axes(s, 0, 1.2f, 0, 0.95f);
      s->line(1, 0, 1, 0.6f);
      // The parabola through (0, a), (d/2, b), (d, c).
      for (int i = 0; i < 12; ++i) {
        // y(0) = 0.5, y(0.5) = 0.725 and y(1) = 0.6, so the curve starts on the mark at (0, 0.5)
        // and ends on top of the upright line at x = 1.
        auto y = [](float x) { return 0.5f + 0.8f * x - 0.7f * x * x; };
        const float x0 = float(i) / 12, x1 = float(i + 1) / 12;
        s->line(x0, y(x0), x1, y(x1));
      }
      s->label(-0.1f, 0.25f, "a");
      s->label(0.5f, 0.85f, "b");
      s->label(1.1f, 0.3f, "c");
      s->label(0.5f, -0.12f, "d");
      s->label(0.25f, 0.1f, "d/2");
      s->mark(0, 0.5f);
      s->mark(1, 0.6f);
      s->mark(1, 0);
      s->mark(0, 0);
      s->finish(-0.25f, 1.4f, -0.3f, 1.15f, size);
      break;
    case 5:  // external half ellipse
      axes(s, -1.2f, 1.2f, 0, 0.95f);
      // The quarter arcs have their centres at x = -0.4 and 0.4 and a half width of 0.6, so they
      // reach the axis at -1 and 1, and their tops meet the ends of the straight line at height
      // 0.7.
      s->arc(-0.4f, 0, 0.6f, 0.7f, 90, 180);
      s->line(-0.4f, 0.7f, 0.4f, 0.7f);
      s->arc(0.4f, 0, 0.6f, 0.7f, 0, 90);
      s->label(0.7f, -0.1f, "b");
      s->label(0.15f, 0.35f, "a");
      s->label(0, 0.8f, "c");
      s->mark(-1, 0);
      s->mark(1, 0);
      s->mark(-0.4f, 0.7f);
      s->mark(0.4f, 0.7f);
      s->finish(-1.3f, 1.4f, -0.4f, 1.15f, size);
      break;
    default:  // donut
      axes(s, -1.2f, 1.2f, -0.9f, 0.9f);
      s->arc(0, 0, 1, 0.7f, 0, 360);
      s->arc(0, 0, 0.5f, 0.3f, 0, 360);
      s->label(0.75f, -0.1f, "b");
      s->label(-0.1f, 0.55f, "a");
      s->label(0.25f, -0.1f, "d");
      s->label(-0.1f, 0.15f, "c");
      s->mark(1, 0);
      s->mark(0.5f, 0);
      s->finish(-1.3f, 1.4f, -1.1f, 1.1f, size);
      break;
  }
}

// ------------------------------------------------------------ parameter dialogs

const char* fit_list[] = {"bsp", "p2", "p3", "p4", nullptr};
// The record receives the index of the choice, not the count: picking "64" stores 1 in num_pts.
const char* count_list[] = {"36", "64", "128", nullptr};
const char* inner_list[] = {"inner edges on surface", nullptr};
const char* outer_list[] = {"outer edges on surface", nullptr};
Arg fit_args[] = {{(String) "facToggleType", 0},
                  {(String) "facOrientation", 1},
                  {(String) "facList", (XtArgVal)fit_list}};
Arg count_args[] = {{(String) "facToggleType", 0},
                    {(String) "facOrientation", 1},
                    {(String) "facList", (XtArgVal)count_list}};
Arg inner_args[] = {{(String) "facToggleType", 1}, {(String) "facList", (XtArgVal)inner_list}};
Arg outer_args[] = {{(String) "facToggleType", 1}, {(String) "facList", (XtArgVal)outer_list}};

// One template's drawings, item table and nested form. The Arg lists and the form hold addresses
// inside this object, which is why the elements stay in a static array.
struct Shape {
  Sketch sketch;                    // in the parameter dialog
  Sketch thumb;                     // in the chooser, 150 by 150
  // Complete before nested and form are filled, since both keep the address of its data.
  std::vector<FacDialogItem> items;
  Arg nested[4];                    // the resources of main item 0
  DgbForm form;                     // the parameter dialog as a nested item
};
Shape shapes[DGB_FLAW_SHAPES];

void add(Shape* s, int x, int y, int w, const char* text, WidgetClass* cls, int offset,
         Arg* args, int num_args) {
  // The push may move the earlier items, so code must not hold on to an item's address while the
  // table still grows.
  s->items.push_back({x, y, w, 1, text, cls, offset, nullptr, args, num_args});
}
// A label in column 3 and its field in column 4.
void labelled(Shape* s, int row, const char* label, WidgetClass* cls, int offset,
              Arg* args = dgb_field10_args, int num_args = 3) {
  // The label goes in before the field, which fixes the numbers queued answers use: after the
  // drawing at 0, row 1 has label 1 and field 2, row 2 has label 3 and field 4.
  add(s, 3, row, 1, label, &facLabelWidgetClass, 0, dgb_label_args, 1);
  add(s, 4, row, 1, "", cls, offset, args, num_args);
}

// Curve-fitted shapes: "Num Points", the sizes named, "Curve fit:"; the
// parameter records all begin with num_pts and the float sizes.
void fitted(Shape* s, std::initializer_list<const char*> sizes, int fit_offset) {
  labelled(s, 1, "Num Points", &facIntFieldWidgetClass, 0, dgb_field5_args, 3);
  // The sizes are found by counting, not by name: the first float lies right after num_pts at 4,
  // the next at 8. The names must therefore follow the member order of the record.
  int row = 2, offset = int(sizeof(int));
  for (const char* name : sizes) {
    labelled(s, row++, name, &facFloatFieldWidgetClass, offset);
    offset += int(sizeof(float));
  }
  // The loop leaves row just below the last size: row 4 for two sizes, row 6 for four.
  labelled(s, row, "Curve fit:", &facTogBoxWidgetClass, fit_offset, fit_args, 3);
}

bool shapes_made = false;
void make_shapes() {
  // A second pass would append the same items and lines again and move data that forms and widgets
  // already point to.
  if (shapes_made) return;
  shapes_made = true;
  static const char* titles[DGB_FLAW_SHAPES] = {
      "Quarter Ellipse", "Half Ellipse", "Full Ellipse", "Part Ellipse",
      "Through Crack", "External Half Ellipse", "Donut"};
  for (int k = 0; k < DGB_FLAW_SHAPES; ++k) {
    Shape* s = &shapes[k];
    // The same drawing is made twice because each Sketch owns its data: size 0 leaves the size of
    // the diagram open, while the thumbnail asks for 150 by 150 pixels.
    draw(k, &s->sketch, 0);
    draw(k, &s->thumb, 150);
    // The drawing must be the first item pushed; the numbering of the labels and fields after it
    // counts on that.
    s->items.push_back({1, 1, 2, 5, "diag", &facDiagramWidgetClass, 0, nullptr, s->sketch.args,
                        s->sketch.num_args});
  }
  fitted(&shapes[0], {"a", "b"}, offsetof(_ArbQrtrEllipseRec, fit));
  fitted(&shapes[1], {"a", "b"}, offsetof(_ArbHalfEllipseRec, fit));
  // The number of points is a choice from count_list here, not a typed number. The record's fit
  // has no item, so a store leaves it as it is.
  labelled(&shapes[2], 1, "Num Points", &facTogBoxWidgetClass, 0, count_args, 3);
  labelled(&shapes[2], 2, "a", &facFloatFieldWidgetClass, offsetof(_ArbFullEllipseRec, a));
  labelled(&shapes[2], 3, "b", &facFloatFieldWidgetClass, offsetof(_ArbFullEllipseRec, b));
  fitted(&shapes[3], {"a", "b", "c (deg)"}, offsetof(_ArbPartEllipseRec, fit));
  fitted(&shapes[4], {"a", "b", "c", "d"}, offsetof(_ArbThroughRec, fit));
  fitted(&shapes[5], {"a", "b", "c"}, offsetof(_ArbExtEllipseRec, fit));
  Shape* donut = &shapes[6];
  // The count choice has no label in front of it, so the numbers shift by one against the other
  // templates: choice 1, then a, b, c and d at 3, 5, 7 and 9, and the two surface toggles at 10
  // and 11.
  add(donut, 3, 1, 2, "", &facTogBoxWidgetClass, 0, count_args, 3);
  labelled(donut, 2, "a", &facFloatFieldWidgetClass, offsetof(_ArbDonutRec, a));
  labelled(donut, 3, "b", &facFloatFieldWidgetClass, offsetof(_ArbDonutRec, b));
  labelled(donut, 4, "c", &facFloatFieldWidgetClass, offsetof(_ArbDonutRec, c));
  labelled(donut, 5, "d", &facFloatFieldWidgetClass, offsetof(_ArbDonutRec, d));
  add(donut, 3, 6, 2, "", &facTogBoxWidgetClass, offsetof(_ArbDonutRec, inner), inner_args, 2);
  add(donut, 3, 7, 2, "", &facTogBoxWidgetClass, offsetof(_ArbDonutRec, outer), outer_args, 2);
  // A separate loop, because the addresses and counts of the items are final only after all the
  // tables above are complete.
  for (int k = 0; k < DGB_FLAW_SHAPES; ++k) {
    Shape* s = &shapes[k];
    Cardinal n = 0;
    XtSetArg(s->nested[n], (String) "facDialogItems", (XtArgVal)s->items.data()); ++n;
    XtSetArg(s->nested[n], (String) "facDialogNumItems", int(s->items.size())); ++n;
    XtSetArg(s->nested[n], (String) "facSpace", 1); ++n;
    XtSetArg(s->nested[n], (String) "facMargin", 5); ++n;
    // This form gets no buttons and never builds a frame; show_shape attaches it to the widget
    // nested in the main dialog.
    s->form = dgb_form(titles[k], s->items.data(), int(s->items.size()), 0, 0);
  }
}

// ------------------------------------------------------------ main dialog

enum {
  // Indexes into main_items that must follow its order: three rotations of 5 items fill 1 to 15,
  // the translation heading is 16, its label and field pairs fill 17 to 22, and each table comes
  // after its title.
  PARAMS = 0,
  FRONT_TABLE = 24,
  EDGE_TABLE = 26,
  NUM_ITEMS = 27,
};

// Serves both as the choices of the rotation axis and, in show_tables, as the column labels of the
// two sheets.
const char* axis_list[] = {"X", "Y", "Z", nullptr};
Arg axis_args[] = {{(String) "facToggleType", 0},
                   {(String) "facOrientation", 1},
                   {(String) "facList", (XtArgVal)axis_list}};
// 12 rows are only the starting size, 8 of them in view; show_tables adds rows when the logic
// reports more.
Arg front_args[] = {{(String) "facCols", 3},       {(String) "facRows", 12},
                    {(String) "facColsShown", 3},  {(String) "facRowsShown", 8},
                    {(String) "facEditable", 0},   {(String) "facFieldSize", 12}};
Arg edge_args[] = {{(String) "facCols", 3},       {(String) "facRows", 4},
                   {(String) "facColsShown", 3},  {(String) "facRowsShown", 2},
                   {(String) "facEditable", 0},   {(String) "facFieldSize", 12}};
// The defaults are Z, Y and X for the first, second and third rotation; dgb_form_show then loads
// the client record over them.
int axis_default[3] = {2, 1, 0};
float zero = 0;

#define CLIENT(f) int(offsetof(_ArbCrackDataRec, f))
// Expands to five items over two grid rows, with the axis choice third and the amount fifth. For k
// = 1 these are items 8 and 10, and the offsets step to element 1 of the two arrays.
#define ROTATION(row, title, k)                                                               \
  {1, row, 1, 1, title, &facLabelWidgetClass, 0, nullptr, nullptr, 0},                         \
      {2, row, 1, 1, "About Axis", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},       \
      {3, row, 1, 1, "", &facTogBoxWidgetClass, CLIENT(rotation_about) + k * int(sizeof(int)), \
       &axis_default[k], axis_args, 3},                                                        \
      {2, row + 1, 1, 1, "Amount (deg)", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1}, \
      {3, row + 1, 1, 1, "", &facFloatFieldWidgetClass,                                        \
       CLIENT(rotation_amount) + k * int(sizeof(float)), &zero, dgb_field10_args, 3}
// Expands to a label and a field, so the three fields are items 18, 20 and 22.
#define TRANSLATION(row, title, k)                                                             \
  {2, row, 1, 1, title, &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},                  \
      {3, row, 1, 1, "", &facFloatFieldWidgetClass,                                            \
       CLIENT(translations) + k * int(sizeof(float)), &zero, dgb_field10_args, 3}

// Not const, because show_shape and DgbFlawDialog write the current template's resources into item
// 0. Adding or moving an item changes the numbers in the enum above and those used by queued
// answers.
FacDialogItem main_items[NUM_ITEMS] = {
    {1, 1, 3, 5, "shape", &facDialogWidgetClass, CLIENT(crack_params), nullptr, nullptr, 0},
    ROTATION(6, "First Rotation:", 0),
    ROTATION(8, "Second Rotation:", 1),
    ROTATION(10, "Third Rotation:", 2),
    {1, 13, 1, 1, "Translations:", &facLabelWidgetClass, 0, nullptr, nullptr, 0},
    TRANSLATION(13, "Along X Axis", 0),
    TRANSLATION(14, "Along Y Axis", 1),
    TRANSLATION(15, "Along Z Axis", 2),
    {4, 1, 3, 1, "Front Points:", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {4, 2, 3, 9, "", &facSpreadSheetWidgetClass, 0, nullptr, front_args, 6},
    {4, 12, 3, 1, "Edge Points:", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {4, 13, 3, 3, "", &facSpreadSheetWidgetClass, 0, nullptr, edge_args, 6},
};
#undef ROTATION
#undef TRANSLATION
#undef CLIENT

void ArbSelectShapeCallback(Widget, XtPointer, int);
void Calculate(Widget, XtPointer, int);
void ArbWriteFileCallback(Widget, XtPointer, int);
void Accept(Widget, XtPointer, int);
void Cancel(Widget, XtPointer, int);
const FacButtonItem main_buttons[] = {{"Select Shape", ArbSelectShapeCallback, nullptr},
                                      {"Calculate", Calculate, nullptr},
                                      {"Write File", ArbWriteFileCallback, nullptr},
                                      {"Accept", Accept, nullptr},
                                      {"Cancel", Cancel, nullptr}};
// Set up before main runs, which works because dgb_form just copies pointers and numbers and makes
// no widget.
DgbForm main_form = dgb_form("arbcrack", main_items, NUM_ITEMS, 150, 250, "arbcrack",
                             main_buttons, 5);
int built_shape = -1;  // the template item 0 shows

int current() {
  // Without ops, or with an index outside 0 to 6, the first template is used, so the result can
  // always index shapes.
  const int k = ops ? ops->current() : 0;
  return k >= 0 && k < DGB_FLAW_SHAPES ? k : 0;
}

// Item 0 shows the current template: its dialog as a nested item, loaded
// from its record.
void show_shape() {
  const int k = current();
  Shape& s = shapes[k];
  // Item 0 must name the new resources before the rebuild, because the dialog is made again from
  // main_items. The rebuilt widgets start without the client's values, so the caller has to load
  // main_form again.
  if (k != built_shape) {
    main_items[PARAMS].widget_args = s.nested;
    main_items[PARAMS].num_args = 4;
    if (built_shape >= 0) dgb_form_rebuild(&main_form);
    built_shape = k;
  }
  // Fetched after the rebuild, which destroys the former nested widget; the attach must in turn
  // come before the load, which writes through it.
  Widget nested = main_form.dialog ? FacDialogGetItemWidget(main_form.dialog, PARAMS) : nullptr;
  dgb_form_attach(&s.form, &main_form, nested);
  dgb_form_load(&s.form, ops->params[k]);
}

// The two tables as the logic holds them, the sheets grown to their rows.
void show_tables() {
  const int items[2] = {FRONT_TABLE, EDGE_TABLE};
  for (int t = 0; t < 2; ++t) {
    const int rows = ops->rows(t);
    if (Widget w = main_form.headless || !main_form.dialog
                       ? nullptr
                       : FacDialogGetItemWidget(main_form.dialog, items[t])) {
      int have = 0, cols = 0;
      FacSpreadSheetGetSize(w, &have, &cols);
      // Rows are only added, so a sheet that is already long enough keeps its size.
      for (; have < rows; ++have) FacSpreadSheetAddRow(w);
      for (int c = 1; c <= 3; ++c) FacSpreadSheetSetColLabel(w, c, axis_list[c - 1]);
    }
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= 3; ++c) dgb_form_set_cell(&main_form, items[t], r, c, ops->cell(t, r, c));
  }
}

// The values typed into the records.
void store_values() {
  // The nested form needs a store of its own: storing main_form passes over item 0, because
  // dgb_form_store handles no nested dialogs. For the same reason crack_params is set here by
  // hand.
  const int k = current();
  ops->client->crack_params = ops->params[k];
  dgb_form_store(&shapes[k].form, ops->params[k]);
  dgb_form_store(&main_form, ops->client);
}

void close_dialog() {
  // Headless, the flag ends the loop that takes the answers; on the screen no loop of this dialog
  // is running, so hiding it is enough.
  if (main_form.headless) dgb_form_end(&main_form, 1);
  else dgb_form_hide(&main_form);
}

// ---- shape chooser

void SelectButtonCallback(Widget, XtPointer, int);
const FacButtonItem chooser_buttons[] = {{"Accept", SelectButtonCallback, nullptr}};
std::vector<FacDialogItem> chooser_items;
DgbForm chooser;
// Stays -1 when no drawing was picked or ops->select turned the pick down.
int chosen = -1;

void SelectButtonCallback(Widget, XtPointer, int) { dgb_form_end(&chooser, 1); }
// Takes effect at the click, not at "Accept": ops->select switches the template at once, and after
// several picks the last one it agreed to counts.
void choose(int k) {
  if (k < 0 || k >= DGB_FLAW_SHAPES) return;
  dgb_journal("  shape " + std::to_string(k));
  if (ops->select(k)) chosen = k;
}
// Headless, the item number itself is the pick and its text is ignored.
void chooser_answered(DgbForm*, int item) { choose(item); }
void drawing_clicked(Widget, XtPointer client, XtPointer) { choose(int((long)client)); }

void ArbSelectShapeCallback(Widget, XtPointer, int) {
  if (chooser_items.empty()) {
    // Two drawings to a row: template 5 goes to column 2, row 3. The items are made on the first
    // use and kept, as the form points to them.
    for (int k = 0; k < DGB_FLAW_SHAPES; ++k)
      chooser_items.push_back({1 + k % 2, 1 + k / 2, 1, 1, "diag", &facDiagramWidgetClass, 0,
                               nullptr, shapes[k].thumb.args, shapes[k].thumb.num_args});
    chooser = dgb_form("Select Shape", chooser_items.data(), DGB_FLAW_SHAPES, 150, 250, "scroll",
                       chooser_buttons, 1, DGB_PER_CALL);
    chooser.item_changed = chooser_answered;
  }
  bool batch = false;
  if (!dgb_form_begin(&chooser, &batch)) return;
  chosen = -1;
  // Drawings carry no value, so a dummy integer serves as the record.
  int none = 0;
  dgb_form_show(&chooser, &none);
  // Added on every call, because a DGB_PER_CALL form destroys its widgets when hidden and the next
  // show makes new ones.
  if (!chooser.headless && chooser.dialog)
    for (int k = 0; k < DGB_FLAW_SHAPES; ++k)
      XtAddCallback(FacDialogGetItemWidget(chooser.dialog, k), XtNcallback, drawing_clicked,
                    (XtPointer)(long)k);
  dgb_form_loop(&chooser, 1);
  dgb_form_hide(&chooser);
  // The loop's result is ignored; chosen alone tells whether anything must be redrawn.
  if (chosen < 0) return;
  // The typed rotations and translation stay across the rebuild.
  dgb_form_store(&main_form, ops->client);
  // The order matters: the rebuild inside makes new, empty widgets, and only then can the stored
  // placement and the tables be put back.
  show_shape();
  dgb_form_load(&main_form, ops->client);
  show_tables();
}

// ---- the other buttons

void Calculate(Widget, XtPointer, int) {
  // calculate takes no arguments and works from the records, so the typed values must be there
  // first.
  store_values();
  ops->calculate();
  show_tables();
}

const char* file_list[] = {"Front Only", "All Data", nullptr};
Arg file_args[] = {{(String) "facToggleType", 0},
                   {(String) "facOrientation", 1},
                   {(String) "facList", (XtArgVal)file_list}};
const FacDialogItem file_items[] = {
    {1, 1, 2, 1, "", &facTogBoxWidgetClass, 0, nullptr, file_args, 3}};
DgbForm file_form = dgb_form("Write File", file_items, 1, 150, 250, "file", nullptr, 0, DGB_PER_CALL);

void ArbWriteFileCallback(Widget, XtPointer, int) {
  int all_data = 0;
  // Cancel, a batch run and an unanswered dialog all give 0 here, so the file box opens only after
  // "Accept". all_data is then 0 for "Front Only" or 1 for "All Data".
  if (!dgb_form_run(&file_form, &all_data, 0)) return;
  std::string path;
  if (!dgb_choose_file(1, &path)) return;
  ops->write(all_data, path.c_str());
}

void Accept(Widget, XtPointer, int) {
  ops->accept();
  // The logic may keep the dialog up after "Accept" through open(); "Cancel" below closes it
  // without asking.
  if (!ops->open()) close_dialog();
}

void Cancel(Widget, XtPointer, int) {
  ops->cancel();
  close_dialog();
}

// Headless "k=text" for item 0: item k of the parameter dialog.
void main_answered(DgbForm* f, int item) {
  if (item != PARAMS) return;
  // An answer "4=0.5" splits at the equals sign into item 4 and text "0.5", which sets the field
  // of a in most templates. The value stays in the nested form until store_values; text without an
  // equals sign is ignored.
  const std::string t = dgb_form_text(f, PARAMS);
  const size_t eq = t.find('=');
  if (eq == std::string::npos) return;
  dgb_form_set_text(&shapes[current()].form, std::atoi(t.substr(0, eq).c_str()),
                    t.substr(eq + 1).c_str());
}

}  // namespace

void DgbFlawDialog(const DgbFlawOps* o) {
  ops = o;
  make_shapes();
  // Lets the headless loop stop quietly when the answers run out, instead of reporting the dialog
  // as unanswered.
  main_form.modeless = 1;
  main_form.item_changed = main_answered;
  bool batch = false;
  if (!ops || !dgb_form_begin(&main_form, &batch)) return;
  const int k = current();
  // The resources must be in item 0 before dgb_form_show builds the widgets. A dialog that already
  // exists is left to show_shape, which rebuilds it if the template has changed since.
  if (!main_form.dialog) {  // made afresh: item 0 as the current template
    main_items[PARAMS].widget_args = shapes[k].nested;
    main_items[PARAMS].num_args = 4;
    built_shape = k;
  }
  dgb_form_show(&main_form, ops->client);
  show_shape();
  show_tables();
  // On the screen the function returns here, and the button callbacks run later from the program's
  // own event loop.
  if (main_form.headless) dgb_form_loop(&main_form, 0);
}

int DgbFlawDialogShown() {
  return main_form.frame && !main_form.headless && XtIsManaged(main_form.frame) ? 1 : 0;
}

_WidgetRec* DgbFlawDialogWidget() { return main_form.headless ? nullptr : main_form.dialog; }
