// The crack-growth dialogs: growth models, the three extension laws, the
// crack information file and the fit of a new crack front.
#include "Dgb/dgb_crkgrow.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_items.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Vsp/vsp_dial.h"
#include "Xtk/RealEstMngr.h"

namespace {

// Runs the blocking dialogs that edit the crack-growth records, each from a static item table
// whose offsets tie an item to a record member. The growth models and the three laws hand the
// record straight to dgb_form_run, while the crack file goes through a view struct. The front fit
// drives begin, show, loop, hide and store itself, because its buttons work on the live record
// while the loop runs. The answer setters queue values by item position, so a table and its setter
// must change together. Forms, last-shown copies and the poly_ pointers are state shared by the
// whole unit.
std::string number(float v) {
  // Nine significant digits bring any finite float back unchanged: 0.1f becomes 0.100000001, which
  // reads as the same float. The longest results, such as -1.17549435e-38, fit easily in 40 bytes.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", (double)v);
  return buf;
}

// An item number is the zero-based position in the item table, with titles and labels counted. In
// pow_items the titles are 0 and 1, the first label is 2 and its field is 3.
void queue_items(std::initializer_list<std::pair<int, std::string>> items) {
  for (const auto& [item, text] : items) DgbAnswerItem(item, text.c_str());
}

// The setters call this last, so the values are queued ahead of the button that closes the dialog.
void queue_end(int accept) { DgbAnswerButton(accept ? "Accept" : "Cancel"); }

#define TITLE(row, width, text) \
  {1, row, width, 1, text, &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1}
#define LABEL(x, row, text) {x, row, 1, 1, text, &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1}
// The offset is all that links the field to the record, and the compiler cannot check it. The rec
// named here must be the type later passed to dgb_form_run with this table.
#define FLOAT(row, rec, field) \
  {2, row, 1, 1, "", &facFloatFieldWidgetClass, offsetof(rec, field), &one, dgb_field5_args, 3}

// The item tables hold the addresses of these two, so they need static lifetime, and a new value
// here would change the default of each item that points to them.
float one = 1.0f;
int zero = 0;

// ------------------------------------------------------------ growth model

const char* dir_list[] = {"Sigma_Max", "G_Max", "S_Min", "Planar", "Tian", nullptr};
// The position in the list is the number kept in ext_model, so reordering the names changes what
// existing records mean. The nullptr ends the list.
const char* ext_list[] = {"power of K1", "K1-K1c / K1max-K1c", "K_effective", nullptr};
// Toggle type 0 goes with members that hold one index; lists whose member holds bits, such as
// save_list, use type 1.
Arg dir_args[] = {{(String) "facToggleType", 0}, {(String) "facOrientation", 1},
                  {(String) "facList", (XtArgVal)dir_list}};
Arg ext_args[] = {{(String) "facToggleType", 0}, {(String) "facOrientation", 1},
                  {(String) "facList", (XtArgVal)ext_list}};
const FacDialogItem model_items[] = {
    TITLE(1, 4, "CRACK PROPAGATION MODELS"),
    LABEL(1, 2, "direction"),
    {2, 2, 3, 1, "", &facTogBoxWidgetClass, offsetof(DgbCrkModel, dir_model), &zero, dir_args, 3},
    LABEL(1, 3, "extension"),
    {2, 3, 3, 1, "", &facTogBoxWidgetClass, offsetof(DgbCrkModel, ext_model), &zero, ext_args, 3},
};
// The 5 is the row count of model_items, typed by hand here as in the other forms; it must follow
// each row added or removed.
DgbForm model_form = dgb_form("Crack Propagation Models", model_items, 5, 150, 250);
DgbCrkModel model_shown{};

// ------------------------------------------------------------ extension laws

const FacDialogItem pow_items[] = {
    TITLE(1, 2, "CRACK EXTENSION MODEL:  POWER OF KI"),
    TITLE(2, 2, "extension = max_ext * (K1^b) / MAX(K1^b)"),
    LABEL(1, 3, "maximum extension"),
    FLOAT(3, DgbCrkExtPOW, max_da),
    LABEL(1, 4, "value of b"),
    FLOAT(4, DgbCrkExtPOW, pow_b),
};
DgbForm pow_form = dgb_form("Crack Extension: Power Of KI", pow_items, 6, 250, 250);

// Worked from the formula in the title: with a = 2, b = 1, c = 0.5, KIc = 10 and KImax = 25, a
// point at K1 = 15 extends by 2 * (15 - 5) / (25 - 5) = 1, and the point at KImax by a itself.
const FacDialogItem k1c_items[] = {
    TITLE(1, 2, "CRACK EXTENSION MODEL:  (K1 - K1c) / (K1max - K1c)"),
    TITLE(2, 2, "extension = a * ( (K1 - c * KIc) / (KImax - c * KIc) ) ^ b "),
    LABEL(1, 3, "value of a"),
    FLOAT(3, DgbCrkExtK1c, ext_a),
    LABEL(1, 4, "value of b"),
    FLOAT(4, DgbCrkExtK1c, pow_b),
    LABEL(1, 5, "value of c"),
    FLOAT(5, DgbCrkExtK1c, mul_c),
};
DgbForm k1c_form = dgb_form("Crack Extension: K1c Threshold", k1c_items, 8, 250, 250);

// Four title rows come first, so the fields are items 5, 7, 9 and 11. For the factors: KIc = 10
// and KIIc = 20 give F2 = 0.25, and then KI = 3, KII = 8, KIII = 0 give K_eff = sqrt(9 + 16) = 5.
const FacDialogItem keff_items[] = {
    TITLE(1, 2, "CRACK EXTENSION MODEL:  K_Effective"),
    TITLE(2, 2, "extension = max_ext * (K_eff^b) / MAX(K_eff^b)"),
    TITLE(3, 2, "K_eff = sqrt(KI^2 + F2*KII^2 + F3*KIII^2)"),
    TITLE(4, 2, "F2 = (KIc/KIIc)^2 and F3 = (KIc/KIIIc)^2"),
    LABEL(1, 5, "maximum extension"),
    FLOAT(5, DgbCrkExtKEff, max_da),
    LABEL(1, 6, "value of b"),
    FLOAT(6, DgbCrkExtKEff, pow_b),
    LABEL(1, 7, "F2"),
    FLOAT(7, DgbCrkExtKEff, F2),
    LABEL(1, 8, "F3"),
    FLOAT(8, DgbCrkExtKEff, F3),
};
DgbForm keff_form = dgb_form("Crack Extension: K Effective", keff_items, 12, 250, 250);

// ------------------------------------------------------------ crack file

const char* save_list[] = {"old front point coordinates",
                           "local coordinate system",
                           "crack displacements",
                           "displacement_point coordinates",
                           "mode I stress intensity factor",
                           "mode II stress intensity factor",
                           "mode III stress intensity factor",
                           "distance along old crack front",
                           "crack extension direction",
                           "crack extension amount",
                           "new front point coordinates",
                           "fitted front point coordinates",
                           "Temperatures",
                           "Young's modulus",
                           "Poisson's ratio",
                           "crack extension angle",
                           nullptr};
// Each toggle is one bit of save_data, counted from the first name as bit 0: choosing the first
// and third entries gives 1 + 4 = 5. Inserting a name in the middle would shift the bits of those
// after it.
Arg save_args[] = {{(String) "facToggleType", 1},
                   {(String) "facOrientation", 2},
                   {(String) "facList", (XtArgVal)save_list},
                   {(String) "facFacetWidth", 0}};
Arg centred_args[] = {{(String) "facJustify", 2}};

// The dialog's view of a DgbCrkFile: the name as a text.
struct FileView {
  // The text item works on a char* member, whereas DgbCrkFile holds its characters inline, so the
  // record cannot be given to the form directly.
  char* file_name;
  int save_data;
};
// The offsets are those of FileView, so this table must be run with a FileView and not with a
// DgbCrkFile.
const FacDialogItem file_items[] = {
    TITLE(1, 5, "SAVE CRACK INFORMATION TO FILE"),
    {1, 2, 1, 1, "file name", &facLabelWidgetClass, 0, nullptr, centred_args, 1},
    {2, 2, 4, 1, "", &facFieldWidgetClass, offsetof(FileView, file_name), nullptr,
     dgb_field10_args, 3},
    {1, 3, 5, 11, "", &facTogBoxWidgetClass, offsetof(FileView, save_data), &zero, save_args, 4},
};
DgbForm file_form = dgb_form("Save Crack Information", file_items, 4, 250, 150);
DgbCrkFile file_shown{};

// ------------------------------------------------------------ front fit

const char* type_list[] = {"single", "piecewise", "user defined", nullptr};
const char* fit_list[] = {"use curve-fit points", nullptr};
const char* division_list[] = {"automatically resubdivide", "retain edge subdivisions", nullptr};
Arg type_args[] = {{(String) "facToggleType", 0}, {(String) "facOrientation", 1},
                   {(String) "facList", (XtArgVal)type_list}};
Arg fit_args[] = {{(String) "facToggleType", 1}, {(String) "facOrientation", 2},
                  {(String) "facList", (XtArgVal)fit_list}};
Arg division_args[] = {{(String) "facToggleType", 0}, {(String) "facOrientation", 1},
                       {(String) "facList", (XtArgVal)division_list}};
int order_default = 3;
int fit_default = 1;

// Two different numberings: POLY_TYPE is an item position in poly_items, POLY_USER an index into
// type_list.
enum { POLY_TYPE = 1, POLY_USER = 2 };
const FacDialogItem poly_items[] = {
    TITLE(1, 2, "FIT CURVE TO NEW CRACK FRONT"),
    {1, 2, 2, 1, "", &facTogBoxWidgetClass, offsetof(DgbPoly, poly_type), &zero, type_args, 3},
    LABEL(1, 3, "single/piecewise order"),
    {2, 3, 1, 1, "", &facIntFieldWidgetClass, offsetof(DgbPoly, fixed_order), &order_default,
     dgb_field5_args, 3},
    {1, 4, 2, 1, "", &facTogBoxWidgetClass, offsetof(DgbPoly, use_fit), &fit_default, fit_args, 3},
    {1, 5, 2, 1, "", &facTogBoxWidgetClass, offsetof(DgbPoly, edge_division), &zero,
     division_args, 3},
};

// The Accept and Cancel buttons pass these to dgb_form_end, and DgbBlockingPoly goes on to its
// final store only for POLY_ACCEPT.
enum { POLY_RUNNING = 0, POLY_CANCEL = 1, POLY_ACCEPT = 2 };
// Declared ahead because poly_form needs the button table and the callbacks need poly_form.
void Calculate(Widget, XtPointer, int);
void Save(Widget, XtPointer, int);
void ZoomOut(Widget, XtPointer, int);
void PolyAccept(Widget, XtPointer, int);
void PolyCancel(Widget, XtPointer, int);
const FacButtonItem poly_buttons[] = {
    {"Calculate", Calculate, nullptr}, {"Save", Save, nullptr},
    {"Zoom Out", ZoomOut, nullptr},    {"Accept", PolyAccept, nullptr},
    {"Cancel", PolyCancel, nullptr},
};
DgbForm poly_form = dgb_form("Fit Curve To New Crack Front", poly_items, 6, 250, 250, nullptr,
                             poly_buttons, 5);
// The caller's own record, set only while DgbBlockingPoly has the dialog up; the callbacks do
// nothing when it is null.
DgbPoly* poly_current = nullptr;
DgbPoly poly_shown{};
DgbPolyProc poly_calculate = nullptr;
DgbPolyProc poly_save = nullptr;
int piece_total = 0;  // points of the pieces last copied into a record

Arg piece_sheet_args[] = {{(String) "facCols", 2},      {(String) "facRows", 10},
                          {(String) "facColsShown", 2}, {(String) "facRowsShown", 5},
                          {(String) "facEditable", 1},  {(String) "facFieldSize", 8},
                          {(String) "facFieldType", 1}, {(String) "facInfiniteRows", 1}};
// Positions in piece_items: the empty label that receives the point count, and the sheet.
enum { PIECE_COUNT = 2, PIECE_SHEET = 3 };
// No item here is bound to a record member; edit_pieces moves the values to and from the sheet by
// hand.
const FacDialogItem piece_items[] = {
    {2, 1, 4, 1, "USER DEFINED PIECEWISE POLYNOMIAL", &facLabelWidgetClass, 0, nullptr,
     dgb_title_args, 1},
    {1, 2, 2, 1, "total number of points", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {3, 2, 2, 1, "", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {1, 3, 6, 7, "", &facSpreadSheetWidgetClass, 0, nullptr, piece_sheet_args, 8},
};
DgbForm piece_form = dgb_form("User Defined Piecewise Polynomial", piece_items, 4, 250, 250);

// Reads a leading integer, so "12abc" gives 12. Text without one gives 0, which the caller cannot
// tell from a typed 0.
int parse_int(const std::string& cell) {
  int v = 0;
  return std::sscanf(cell.c_str(), "%d", &v) == 1 ? v : 0;
}

// Lets the user list the pieces of the record's fit; on accept the record
// holds the listed pieces and the piece total their points.
void edit_pieces(DgbPoly* rec) {
  DgbUserPoly& u = rec->user_poly;
  bool batch = false;
  if (!dgb_form_begin(&piece_form, &batch)) return;
  // The show call takes a record, but these items have none to show, so a placeholder is enough.
  int dummy = 0;
  dgb_form_show(&piece_form, &dummy);
  // Shows the total the listed pieces have to add up to, since DgbBlockingPoly compares the two on
  // accept.
  dgb_form_set_label(&piece_form, PIECE_COUNT, std::to_string(u.num_points).c_str());
  // Column headings are set on the widget itself, which a headless run does not have.
  if (!piece_form.headless && piece_form.dialog) {
    Widget w = FacDialogGetItemWidget(piece_form.dialog, PIECE_SHEET);
    FacSpreadSheetSetColLabel(w, 1, "num_pts");
    FacSpreadSheetSetColLabel(w, 2, "order");
  }
  // The form is static and reused, so rows from an earlier, longer list must go before the current
  // pieces are written.
  dgb_form_clear_sheet(&piece_form, PIECE_SHEET);
  // Sheet rows and columns count from 1, so piece 0 goes to row 1. A record without both arrays
  // leaves the sheet empty.
  for (int i = 0; i < u.num_pieces && u.num_pts && u.order; ++i) {
    dgb_form_set_cell(&piece_form, PIECE_SHEET, i + 1, 1, std::to_string(u.num_pts[i]).c_str());
    dgb_form_set_cell(&piece_form, PIECE_SHEET, i + 1, 2, std::to_string(u.order[i]).c_str());
  }
  // This loop runs nested inside the front fit's loop, because the sheet opens from a toggle
  // callback.
  const int ok = dgb_form_loop(&piece_form, 0);
  std::vector<std::pair<int, int>> pieces;
  if (ok) {
    int rows = 0;
    if (piece_form.headless) {
      rows = dgb_form_sheet_rows(&piece_form, PIECE_SHEET);
    } else {
      int cols = 0;
      FacSpreadSheetGetSize(FacDialogGetItemWidget(piece_form.dialog, PIECE_SHEET), &rows, &cols);
    }
    // A row counts only when both cells are filled, and gaps close up: rows 1 and 3 filled with
    // row 2 blank become pieces 0 and 1.
    for (int row = 1; row <= rows; ++row) {
      const std::string n = dgb_form_cell(&piece_form, PIECE_SHEET, row, 1);
      const std::string o = dgb_form_cell(&piece_form, PIECE_SHEET, row, 2);
      if (!n.empty() && !o.empty()) pieces.push_back({parse_int(n), parse_int(o)});
    }
  }
  dgb_form_hide(&piece_form);
  // On cancel the record's pieces and piece_total stay as they were.
  if (!ok) return;
  const int n = int(pieces.size());
  // The old num_pieces serves as the known capacity. Going from 3 pieces to 2 reuses the arrays;
  // going from 2 to 4 replaces both, so they keep equal length.
  if (n > u.num_pieces || !u.num_pts || !u.order) {
    // Room for the pieces; the old arrays are the record's to give back.
    int* pts = (int*)utl_calloc(unsigned(n > 0 ? n : 1), sizeof(int));
    // At least one element is requested, so an empty list still leaves both pointers usable for a
    // later edit.
    int* order = (int*)utl_calloc(unsigned(n > 0 ? n : 1), sizeof(int));
    // The record's arrays are released with utl_free, so a caller that fills them must allocate
    // them to match.
    if (u.num_pts) utl_free(u.num_pts);
    if (u.order) utl_free(u.order);
    u.num_pts = pts;
    u.order = order;
  }
  u.num_pieces = n;
  // Rebuilt from zero on each accept: pieces of 3 and 4 points give 7.
  piece_total = 0;
  for (int i = 0; i < n; ++i) {
    u.num_pts[i] = pieces[size_t(i)].first;
    u.order[i] = pieces[size_t(i)].second;
    piece_total += u.num_pts[i];
  }
}

// Handles only the type box. The index goes into the record before the sheet opens, and choosing
// the user-defined entry opens the sheet at once.
void type_selected(int item, int index) {
  if (item != POLY_TYPE || !poly_current) return;
  poly_current->poly_type = index;
  if (index == POLY_USER) edit_pieces(poly_current);
}

void Calculate(Widget, XtPointer, int) {
  if (!poly_current) return;
  // The helper sees only the record, so the entries on screen are stored first. The dialog stays
  // up afterwards.
  dgb_form_store(&poly_form, poly_current);
  if (poly_calculate) poly_calculate(poly_current);
}

void Save(Widget, XtPointer, int) {
  if (!poly_current) return;
  dgb_form_store(&poly_form, poly_current);
  // Calculating again before saving makes the saved fit follow the current entries, even if the
  // user never pressed Calculate.
  if (poly_calculate) poly_calculate(poly_current);
  if (poly_save) poly_save(poly_current);
}

void ZoomOut(Widget, XtPointer, int) {
  if (!poly_form.headless) DialZoomOut();
}

// The button only ends the loop; DgbBlockingPoly does the storing once the loop has returned.
void PolyAccept(Widget, XtPointer, int) { dgb_form_end(&poly_form, POLY_ACCEPT); }
void PolyCancel(Widget, XtPointer, int) { dgb_form_end(&poly_form, POLY_CANCEL); }

#undef TITLE
#undef LABEL
#undef FLOAT

}  // namespace

int DgbBlockingCrkModel(DgbCrkModel* rec) {
  // Copied before the form runs, so it holds what was shown and not what the user entered.
  model_shown = *rec;
  return dgb_form_run(&model_form, rec, 0);
}
int DgbBlockingCrkExtPOW(DgbCrkExtPOW* rec) { return dgb_form_run(&pow_form, rec, 0); }
int DgbBlockingCrkExtK1c(DgbCrkExtK1c* rec) { return dgb_form_run(&k1c_form, rec, 0); }
int DgbBlockingCrkExtKEff(DgbCrkExtKEff* rec) { return dgb_form_run(&keff_form, rec, 0); }

int DgbBlockingCrkFile(DgbCrkFile* rec) {
  // The name is read as a C string below, so it must end inside the array; a name filling all 256
  // bytes loses its last character.
  rec->file_name[DGB_CRKFILE_NAME - 1] = '\0';
  file_shown = *rec;
  std::string name = rec->file_name;
  // The form works on this local text, so the record's name and bits change only after accept and
  // the length check.
  FileView view{name.data(), rec->save_data};
  if (!dgb_form_run(&file_form, &view, 0)) return 0;
  const size_t len = std::strlen(view.file_name);
  // The terminator needs a byte too: 255 characters fit, 256 are refused with a message and the
  // same 0 as a cancel.
  if (len >= size_t(DGB_CRKFILE_NAME)) {
    uikglobal.gbl_message(UIK_MSG_ERROR, "The crack information file name is too long.");
    return 0;
  }
  // The extra byte copies the terminator.
  std::memcpy(rec->file_name, view.file_name, len + 1);
  rec->save_data = view.save_data;
  return 1;
}

int DgbBlockingPoly(DgbPoly* rec) {
  poly_form.toggled = type_selected;
  poly_form.grab_exclusive = 0;  // the graphics window stays usable
  poly_shown = *rec;
  bool batch = false;
  if (!dgb_form_begin(&poly_form, &batch)) return 0;
  // Set before the dialog shows, so a toggle or button callback finds the record.
  poly_current = rec;
  dgb_form_show(&poly_form, rec);
  // The modelling window joins the dialog's grab: the user can zoom and
  // pick there while the fit is up; the menus wait.
  Widget model = nullptr;
  // XtWindow gives a usable window only once the frame is realized, hence the test before raising
  // it.
  if (!poly_form.headless && poly_form.frame && XtIsRealized(poly_form.frame)) {
    XRaiseWindow(XtDisplay(poly_form.frame), XtWindow(poly_form.frame));
    model = XtNameToWidget(toplevel, "modelingWindow");
    if (model) XtAddGrab(model, False, False);
  }
  const int code = dgb_form_loop(&poly_form, POLY_CANCEL);
  // XtRemoveGrab also drops grabs added after the given widget, so the modelling window, added
  // last, comes off before the dialog is hidden.
  if (model) XtRemoveGrab(model);
  dgb_form_hide(&poly_form);
  poly_current = nullptr;
  if (code != POLY_ACCEPT) return 0;
  // Picks up entries changed since the last Calculate or Save.
  dgb_form_store(&poly_form, rec);
  // User pieces must cover the front exactly: pieces of 3 and 4 points against num_points 8 give
  // 7, so both numbers are echoed and the answer is 0.
  if (rec->poly_type == POLY_USER && piece_total != rec->user_poly.num_points) {
    utl_echo("Number of user defined points (%d) is inconsistent with\n", piece_total);
    utl_echo(" number of crack front subdivisions (%d) \n", rec->user_poly.num_points);
    return 0;
  }
  return 1;
}

void DgbSetPolyHelpers(DgbPolyProc calculate, DgbPolyProc save) {
  poly_calculate = calculate;
  poly_save = save;
}

void DgbSetCrkModelAnswer(int accept, const DgbCrkModel* answer) {
  if (accept && answer)
    queue_items({{2, std::to_string(answer->dir_model)}, {4, std::to_string(answer->ext_model)}});
  queue_end(accept);
}
void DgbSetCrkExtPOWAnswer(int accept, const DgbCrkExtPOW* answer) {
  if (accept && answer) queue_items({{3, number(answer->max_da)}, {5, number(answer->pow_b)}});
  queue_end(accept);
}
void DgbSetCrkExtK1cAnswer(int accept, const DgbCrkExtK1c* answer) {
  if (accept && answer)
    queue_items({{3, number(answer->ext_a)}, {5, number(answer->pow_b)}, {7, number(answer->mul_c)}});
  queue_end(accept);
}
void DgbSetCrkExtKEffAnswer(int accept, const DgbCrkExtKEff* answer) {
  if (accept && answer)
    queue_items({{5, number(answer->max_da)},
                 {7, number(answer->pow_b)},
                 {9, number(answer->F2)},
                 {11, number(answer->F3)}});
  queue_end(accept);
}
void DgbSetPolyAnswer(int accept, const DgbPoly* answer) {
  if (accept && answer) {
    queue_items({{1, std::to_string(answer->poly_type)}});
    // Answering item 1 with the user-defined type opens the piece sheet at once, so its Accept
    // must be queued here, ahead of items 3 to 5. The queue then reads type, Accept, three values,
    // final button.
    if (answer->poly_type == POLY_USER) DgbAnswerButton("Accept");  // the pieces as shown
    queue_items({{3, std::to_string(answer->fixed_order)},
                 {4, std::to_string(answer->use_fit)},
                 {5, std::to_string(answer->edge_division)}});
  }
  queue_end(accept);
}
void DgbSetCrkFileAnswer(int accept, const DgbCrkFile* answer) {
  // strnlen stops at the array size, so a name without a terminator is not read past its end.
  if (accept && answer)
    queue_items({{2, std::string(answer->file_name, strnlen(answer->file_name, DGB_CRKFILE_NAME))},
                 {3, std::to_string(answer->save_data)}});
  queue_end(accept);
}

// The counts are kept in the forms themselves; an unknown kind gives 0.
int DgbCrkGrowCount(int kind) {
  switch (kind) {
    case DGB_CRK_MODEL: return model_form.shown;
    case DGB_CRK_EXT_POW: return pow_form.shown;
    case DGB_CRK_EXT_K1C: return k1c_form.shown;
    case DGB_CRK_EXT_KEFF: return keff_form.shown;
    case DGB_CRK_POLY: return poly_form.shown;
    case DGB_CRK_FILE: return file_form.shown;
    default: return 0;
  }
}
const DgbCrkModel* DgbCrkModelShown() { return &model_shown; }
const DgbPoly* DgbPolyShown() { return &poly_shown; }
const DgbCrkFile* DgbCrkFileShown() { return &file_shown; }
