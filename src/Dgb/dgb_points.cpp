// The point list dialog.
#include "Dgb/dgb_points.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_items.h"
#include "Utl/utl_mem.h"
#include "Utl/utl_points.h"

namespace {

// Gathers points in a three-column sheet and hands the complete rows back to the caller.
// DgbBlockingAddPoints fills the sheet and waits in dgb_form_loop while the button handlers edit
// the cells. Until Accept, the cell texts are the only store of the points; Accept turns them into
// numbers in collected, which is copied to the caller's array once the loop has ended. The
// handlers share highlighted, the row the next point goes to, so code that writes a point there
// calls next_incomplete first.
enum { SHEET = 1, X_FIELD = 5, Y_FIELD = 6, Z_FIELD = 7 };
enum { RUNNING = 0, CANCELLED = 1, ACCEPTED = 2 };

// The entry fields start empty; this record only gives them a place.
struct Entry {
  float x, y, z;
};

Arg sheet_args[] = {{(String) "facCols", 3},         {(String) "facRows", 15},
                    {(String) "facColsShown", 3},    {(String) "facRowsShown", 10},
                    {(String) "facEditable", 1},     {(String) "facFieldSize", 8},
                    {(String) "facFieldType", 2},    {(String) "facInfiniteRows", 1}};

// SHEET and X_FIELD to Z_FIELD are positions in this table counted from 0: title 0, sheet 1,
// labels 2 to 4, entry fields 5 to 7. An item inserted before them shifts them, and the count 8
// given to dgb_form must follow the table.
const FacDialogItem items[] = {
    {1, 1, 9, 1, "Type in Points and Select Accept to Add to Model", &facLabelWidgetClass, 0,
     nullptr, dgb_title_args, 1},
    {1, 2, 9, 7, "", &facSpreadSheetWidgetClass, 0, nullptr, sheet_args, 8},
    {1, 9, 3, 1, "x coordinate", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {4, 9, 3, 1, "y coordinate", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {7, 9, 3, 1, "z coordinate", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {1, 10, 3, 1, "", &facFloatFieldWidgetClass, offsetof(Entry, x), nullptr, dgb_field5_args, 3},
    {4, 10, 3, 1, "", &facFloatFieldWidgetClass, offsetof(Entry, y), nullptr, dgb_field5_args, 3},
    {7, 10, 3, 1, "", &facFloatFieldWidgetClass, offsetof(Entry, z), nullptr, dgb_field5_args, 3},
};

void Import(Widget, XtPointer, int);
void Add(Widget, XtPointer, int);
void Delete(Widget, XtPointer, int);
void Clear(Widget, XtPointer, int);
void Accept(Widget, XtPointer, int);
void Cancel(Widget, XtPointer, int);
const FacButtonItem buttons[] = {
    {"Import", Import, nullptr}, {"Add", Add, nullptr},       {"Delete", Delete, nullptr},
    {"Clear", Clear, nullptr},   {"Accept", Accept, nullptr}, {"Cancel", Cancel, nullptr},
};

DgbForm form = dgb_form("Points", items, 8, 100, 200, nullptr, buttons, 6);
int highlighted = 0;  // the highlighted row, 0 when none
// Outlives a call, so it is emptied at the start of each one and again in Accept.
std::vector<DgbCoordinates> collected;
Widget hooked_sheet = nullptr;  // the sheet the row handler is registered on

Widget sheet_widget() { return form.dialog ? FacDialogGetItemWidget(form.dialog, SHEET) : nullptr; }

// next_incomplete ends its search only because this is false for a row past the filled ones.
bool row_complete(int row) {
  for (int c = 1; c <= 3; ++c)
    if (dgb_form_cell(&form, SHEET, row, c).empty()) return false;
  return true;
}

void highlight(int row) {
  highlighted = row;
  if (Widget w = sheet_widget()) {
    int rows = 0, cols = 0;
    FacSpreadSheetGetSize(w, &rows, &cols);
    // Rows are added until the wanted one exists: with 10 rows and row 12 asked for, two are
    // added.
    while (rows < row) {
      FacSpreadSheetAddRow(w);
      ++rows;
    }
    FacSpreadSheetHighlightRow(w, row);
  }
}

void unhighlight() {
  highlighted = 0;
  if (Widget w = sheet_widget()) FacSpreadSheetUnHighlightRow(w);
}

// The first row with an empty cell (a new row when all are complete)
// becomes the highlighted one.
void next_incomplete() {
  // The search starts at the top, so a gap is filled before the rows after it: with rows 1 and 3
  // complete and row 2 emptied, row 2 is next.
  int row = 1;
  while (row_complete(row)) ++row;
  highlight(row);
}

// %g writes at most six significant digits: 1234.5678 gives "1234.57".
std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", (double)v);
  return buf;
}

// Needs highlighted to be a valid row; filling its three cells completes it, so the highlight then
// moves on.
void put_point(const float p[3]) {
  for (int c = 0; c < 3; ++c) dgb_form_set_cell(&form, SHEET, highlighted, c + 1, number(p[c]).c_str());
  next_incomplete();
}

// Leaves highlighted at 0, which is no row, so next_incomplete has to follow before a point is
// written.
void clear_all() {
  unhighlight();
  dgb_form_clear_sheet(&form, SHEET);
  for (int i : {X_FIELD, Y_FIELD, Z_FIELD}) dgb_form_set_text(&form, i, "");
}

// The row the user moves to becomes the one Delete empties; Add searches for its own row.
void MoveCell(Widget, XtPointer, XtPointer call) {
  const auto* at = (const FacSpreadShtMoveCellRec*)call;
  if (at) highlight(at->row);
}

void Import(Widget, XtPointer, int) {
  std::string path;
  if (!dgb_choose_file(0, &path)) return;
  std::vector<float> xyz;
  std::string err;
  if (utl_read_points(path.c_str(), false, &xyz, &err) < 0) return;
  next_incomplete();
  // Consecutive rows from the first incomplete one.
  for (size_t k = 0; k + 2 < xyz.size(); k += 3) {
    const int row = highlighted;
    for (int c = 0; c < 3; ++c) dgb_form_set_cell(&form, SHEET, row, c + 1, number(xyz[k + c]).c_str());
    // Stepping by one row keeps the imported points together, and highlight adds the row if the
    // sheet ends here.
    highlight(row + 1);
  }
  next_incomplete();
}

void Add(Widget, XtPointer, int) {
  // Whatever row the user selected, the point goes to the first incomplete one, so Add overwrites
  // no complete row.
  next_incomplete();
  const std::string x = dgb_form_text(&form, X_FIELD), y = dgb_form_text(&form, Y_FIELD),
                    z = dgb_form_text(&form, Z_FIELD);
  // The typed texts go in unchanged, and only when all three are there; the fields keep them
  // afterwards.
  if (!x.empty() && !y.empty() && !z.empty()) {
    dgb_form_set_cell(&form, SHEET, highlighted, 1, x.c_str());
    dgb_form_set_cell(&form, SHEET, highlighted, 2, y.c_str());
    dgb_form_set_cell(&form, SHEET, highlighted, 3, z.c_str());
  }
  next_incomplete();
}

// Empties the cells but keeps the row, so later rows keep their numbers and Accept skips the gap.
void Delete(Widget, XtPointer, int) {
  if (highlighted > 0) {
    for (int c = 1; c <= 3; ++c) dgb_form_set_cell(&form, SHEET, highlighted, c, "");
    unhighlight();
  }
  next_incomplete();
}

void Clear(Widget, XtPointer, int) {
  clear_all();
  next_incomplete();
}

// Reads a leading number and ignores what follows: "2.5mm" gives 2.5, and a text that starts with
// no number gives 0.
float value_of(const std::string& text) {
  float v = 0;
  if (std::sscanf(text.c_str(), "%f", &v) != 1) v = 0;
  return v;
}

void Accept(Widget, XtPointer, int) {
  collected.clear();
  int rows = dgb_form_sheet_rows(&form, SHEET);
  // Points keep the sheet order and gaps close up: complete rows 1 and 3 become points 0 and 1.
  for (int r = 1; r <= rows; ++r) {
    if (!row_complete(r)) continue;
    collected.push_back({value_of(dgb_form_cell(&form, SHEET, r, 1)),
                         value_of(dgb_form_cell(&form, SHEET, r, 2)),
                         value_of(dgb_form_cell(&form, SHEET, r, 3))});
  }
  const std::string x = dgb_form_text(&form, X_FIELD), y = dgb_form_text(&form, Y_FIELD),
                    z = dgb_form_text(&form, Z_FIELD);
  if (collected.empty() && !x.empty() && !y.empty() && !z.empty())
    collected.push_back({value_of(x), value_of(y), value_of(z)});
  dgb_form_end(&form, ACCEPTED);
}

void Cancel(Widget, XtPointer, int) { dgb_form_end(&form, CANCELLED); }

}  // namespace

int DgbBlockingAddPoints(int* count, DgbCoordinates** points, DgbPointsStart start) {
  bool batch = false;
  if (!dgb_form_begin(&form, &batch)) return 0;
  collected.clear();
  Entry entry{0, 0, 0};
  dgb_form_show(&form, &entry);
  // Xt keeps every callback added, so registering on each call would run MoveCell several times
  // per move. The handler is added again only when the form has a different sheet widget.
  if (Widget w = sheet_widget(); w && w != hooked_sheet) {
    XtAddCallback(w, "facMoveCell", MoveCell, nullptr);
    for (int c = 0; c < 3; ++c) FacSpreadSheetSetColLabel(w, c + 1, c == 0 ? "X" : c == 1 ? "Y" : "Z");
    hooked_sheet = w;
  }
  // The zeros of entry must not stay in the fields: Accept on an empty sheet would take them as a
  // point.
  for (int i : {X_FIELD, Y_FIELD, Z_FIELD}) dgb_form_set_text(&form, i, "");
  if (*count > 0 && *points) {
    clear_all();
    // put_point writes to highlighted, which clear_all has just set to 0.
    next_incomplete();
    for (int k = 0; k < *count; ++k) {
      const float p[3] = {(*points)[k].x, (*points)[k].y, (*points)[k].z};
      put_point(p);
    }
  } else {
    if (start == DgbEmptyList) clear_all();
    next_incomplete();
  }
  const int r = dgb_form_loop(&form, CANCELLED);
  dgb_form_hide(&form);
  if (r != ACCEPTED) return 0;
  // An accepted empty list asks for one byte instead of a size of zero, and the caller gets *count
  // 0.
  const unsigned n = unsigned(collected.size());
  *points = (DgbCoordinates*)utl_realloc(*points, n ? n * unsigned(sizeof(DgbCoordinates)) : 1u);
  for (unsigned k = 0; k < n; ++k) (*points)[k] = collected[k];
  *count = int(n);
  return 1;
}
