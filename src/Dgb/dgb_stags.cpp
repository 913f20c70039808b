// The run dialog of the shell-analysis coupler and the sub-dialogs that its
// choices open: stress-strain curve, solution options, crack tip opening
// angle, rivet pattern, part-through crack layer and global constraints.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Dgb/dgb_attr_items.h"
#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_runstags.h"
#include "Uik/uikglobal.h"

namespace {

using namespace dgb_grid;

// ---------------------------------------------------------------------------
// Run dialog

DGB_CHOICE(load, "load system A", "load system B");
// The position in the list is the stored value, counted from 0: elastic is 0 and plastic is 1.
// run_toggled relies on this when it opens the curve sheet on 1, so a new choice belongs at the
// end.
DGB_CHOICE(material, "elastic", "plastic");
// Stored as 0, 1 and 2. The values 1 and 2 open the solution options, while 0 opens nothing.
DGB_CHOICE(solution, "linear", "geom-linear", "non-linear");
DGB_FLAG(constraint, "global constraints for whole model");
DGB_FLAG(ctoa, "crack tip opening angle criterion");
DGB_FLAG(rivet, "special rivet pattern for whole model");
DGB_FLAG(part, "part through-layer crack for whole model");

// The position in this list is the item number, counted from 0 with the title: the load system is
// item 1, the material 3, the file name 11. Inserting or moving an entry shifts the DGB_STAGS_
// numbers that run_toggled and DgbSetRunSTAGSAnswer depend on.
const std::vector<FacDialogItem>* run_items = [] {
  using R = DgbRunSTAGS;
  return keep({
      title(1, 1, 2, "WRITE CPLR/STAGS FILE COMMAND LINE"),
      toggles(1, 2, 2, offsetof(R, load_system), &zero_int, load_args),
      title(1, 3, 2, "Analysis Parameters"),
      toggles(1, 4, 2, offsetof(R, material), &zero_int, material_args),
      toggles(1, 5, 2, offsetof(R, solution), &zero_int, solution_args),
      toggles(1, 6, 2, offsetof(R, global_contraint), &zero_int, constraint_args),
      title(1, 7, 2, "Fracture Parameters"),
      toggles(1, 8, 2, offsetof(R, CTOA_criterion), &zero_int, ctoa_args),
      toggles(1, 9, 2, offsetof(R, rivet_pattern), &zero_int, rivet_args),
      toggles(1, 10, 2, offsetof(R, part_through), &zero_int, part_args),
      label(1, 11, 1, "Filename"),
      text_field(2, 11, 1, offsetof(R, file_name), nullptr),
  });
}();

// Declared ahead because run_form takes its address, while its body reads run_form.
void run_toggled(int item, int index);
DgbForm run_form = [] {
  DgbForm f = form_of("WRITE CPLR/STAGS FILE COMMAND LINE", run_items, 250, 150);
  f.toggled = run_toggled;
  return f;
}();

// The record of the current call: the sub-dialogs write into it.
DgbRunSTAGS* current = nullptr;

// ---------------------------------------------------------------------------
// Sub-dialogs

DGB_CHOICE(corot, "corotational", "non-corotational");
// The item table below keeps the addresses of these defaults, not their values, so they must stay
// variables of static lifetime. The CPU limit is in seconds: 2700 is 45 minutes.
float solution_start_default = 0.01f;
float solution_incre_default = 0.01f;
int solution_cpu_default = 2700;
int solution_cut_default = 20;
// Labels and fields alternate after the toggle, which puts the editable items at the odd numbers
// 1, 3, 5, 7, 9 and 11. DgbSetRunSTAGSAnswer uses these numbers directly.
const std::vector<FacDialogItem>* solution_items = [] {
  using R = DgbSolution;
  return keep({
      title(1, 1, 2, "SOLUTION OPTIONS"),
      toggles(1, 2, 2, offsetof(R, corotation), &zero_int, corot_args),
      label(1, 3, 1, "Starting Load Factor"),
      float_field(2, 3, 1, offsetof(R, start_load_factor), &solution_start_default),
      label(1, 4, 1, "Load Factor Increment"),
      float_field(2, 4, 1, offsetof(R, load_factor_incre), &solution_incre_default),
      label(1, 5, 1, "Maximum Load Factor"),
      float_field(2, 5, 1, offsetof(R, max_load_factor), &one_float),
      label(1, 6, 1, "Limit of CPU Seconds"),
      int_field(2, 6, 1, offsetof(R, cpu_time), &solution_cpu_default),
      label(1, 7, 1, "Limit of Step Cut"),
      int_field(2, 7, 1, offsetof(R, step_cut), &solution_cut_default),
  });
}();
DgbForm solution_form = form_of("SOLUTION OPTIONS", solution_items, 250, 200, DGB_PER_CALL);

float ctoa_angle_default = 6.0f;
// The angle field is item 2 and the distance field item 4; the scripted answers address them by
// these numbers.
const std::vector<FacDialogItem>* ctoa_items =
    keep({title(1, 1, 2, "CTOA OPTIONS"), label(1, 2, 1, "Crack Tip Opening Angle"),
          float_field(2, 2, 1, offsetof(DgbCtoa, ctoa_angle), &ctoa_angle_default),
          label(1, 3, 1, "Distance Behind Tip"),
          float_field(2, 3, 1, offsetof(DgbCtoa, ctoa_distance), &zero_float)});
DgbForm ctoa_form = form_of("CTOA OPTIONS", ctoa_items, 250, 200, DGB_PER_CALL);

// Saved in rivet_ptn_opt as 0 for the rigid link, 1 for the rigid spring and 2 for the least
// square pattern.
DGB_CHOICE(pattern, "rigid link", "rigid spring", "least square");
const std::vector<FacDialogItem>* rivet_items =
    keep({title(1, 1, 3, "RIVET PATTERN OPTIONS"),
          toggles(1, 2, 3, offsetof(DgbRivetPtn, rivet_ptn_opt), &zero_int, pattern_args)});
DgbForm rivet_form = form_of("RIVET PATTERN OPTIONS", rivet_items, 250, 200, DGB_PER_CALL);

const std::vector<FacDialogItem>* part_items =
    keep({title(1, 1, 2, "PART-THROUGH CRACK OPTION"), label(1, 2, 1, "The Layer With A Crack"),
          int_field(2, 2, 1, offsetof(DgbPThrough, part_through_layer), &one_int)});
DgbForm part_form = form_of("PART-THROUGH CRACK OPTION", part_items, 250, 200, DGB_PER_CALL);

// A constraint of 0 leaves the direction free and 1 fixes it.
DGB_CHOICE(fix, "free", "fixed");
// Six "free" / "fixed" boxes, each under its caption: displacements in
// column 1, rotations in column 4. Entry k has its caption at item
// 1 + 2 k and its box at 2 + 2 k.
const std::vector<FacDialogItem>* fix_items = [] {
  static const char* const captions[6] = {"Dispacement X", "Dispacement Y", "Dispacement Z",
                                          "Rotation X",    "Rotation Y",    "Rotation Z"};
  std::vector<FacDialogItem> it = {title(1, 1, 5, "GLOBAL CONSTRAINTS FOR WHOLE MODEL")};
  for (int k = 0; k < 6; ++k) {
    // The first three entries fill one column and the last three the other, two rows apart. For k
    // = 4, Rotation Y, this gives column 4 and row 4, with the box in row 5.
    const int col = k < 3 ? 1 : 4, row = 2 + 2 * (k % 3);
    it.push_back(title(col, row, 2, captions[k]));
    // The offset reaches fixity[k] by adding k ints to the start of the array, so fixity has to
    // remain a plain array of int.
    it.push_back(toggles(col, row + 1, 2, offsetof(DgbFixity, fixity) + sizeof(int) * k,
                         &zero_int, fix_args));
  }
  return keep(std::move(it));
}();
DgbForm fix_form = form_of("GLOBAL CONSTRAINTS FOR WHOLE MODEL", fix_items, 250, 200, DGB_PER_CALL);

// The stress-strain sheet: 10 rows of two real cells, all shown.
enum { SHEET = 1, SHEET_ROWS = 10 };
// The eight settings here are counted by hand in the sheet entry of plastic_items; change both
// together.
Arg sheet_args[] = {{(String) "facCols", 2},      {(String) "facRows", SHEET_ROWS},
                    {(String) "facColsShown", 2}, {(String) "facRowsShown", SHEET_ROWS},
                    {(String) "facEditable", 1},  {(String) "facFieldSize", 10},
                    {(String) "facFieldType", 2}, {(String) "facInfiniteRows", 0}};
// The sheet has no default and is not bound to a record field. DgbBlockingPlasticSpread therefore
// fills the cells before the loop and reads them back afterwards. Its place in this table is the
// number SHEET.
const FacDialogItem plastic_items[] = {
    {1, 1, 2, 1, "Stress/Strain Curve Data", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {1, 2, 2, 8, "", &facSpreadSheetWidgetClass, 0, nullptr, sheet_args, 8},
};
enum { PLASTIC_ACCEPT = 1, PLASTIC_CANCEL = 2 };
// Declared before the button table that names them; the bodies have to follow plastic_form, which
// they end.
void plastic_accept(Widget, XtPointer, int);
void plastic_cancel(Widget, XtPointer, int);
const FacButtonItem plastic_buttons[] = {{"Accept", plastic_accept, nullptr},
                                         {"Cancel", plastic_cancel, nullptr}};
DgbForm plastic_form = dgb_form("Stress/Strain Curve Data", plastic_items, 2, 300, 200, nullptr,
                                plastic_buttons, 2, DGB_PER_CALL);
void plastic_accept(Widget, XtPointer, int) { dgb_form_end(&plastic_form, PLASTIC_ACCEPT); }
void plastic_cancel(Widget, XtPointer, int) { dgb_form_end(&plastic_form, PLASTIC_CANCEL); }

// Reads a leading number and ignores what follows, so "12abc" gives 12. Text without a number at
// its start returns false and leaves *v alone.
bool parse_float(const std::string& text, float* v) {
  return std::sscanf(text.c_str(), "%f", v) == 1;
}

// ---------------------------------------------------------------------------
// The handlers of the run dialog's choices: each edits a copy of the
// current record's fields and writes them back only when accepted.

void open_plastic() {
  // The arrays are copied whole, with the sizes taken from DgbPlastic, so the arrays in
  // DgbRunSTAGS must have the same length and element type.
  DgbPlastic p{};
  p.num_vals = current->num_vals;
  std::memcpy(p.stress, current->stress, sizeof p.stress);
  std::memcpy(p.strain, current->strain, sizeof p.strain);
  if (!DgbBlockingPlasticSpread(&p)) return;
  // The count can differ from the one passed in, because the sheet drops incomplete rows. It has
  // to be copied together with both arrays.
  current->num_vals = p.num_vals;
  std::memcpy(current->stress, p.stress, sizeof p.stress);
  std::memcpy(current->strain, p.strain, sizeof p.strain);
}

// The argument is the corotation choice the dialog starts with; the value it returns on Accept is
// what the record keeps. The braces fill DgbSolution by position, so the order of its fields
// matters here.
void open_solution(int corotation) {
  DgbSolution s{corotation,         current->start_load_factor, current->load_factor_incre,
                current->max_load_factor, current->cpu_time,   current->step_cut};
  if (!DgbBlockingSolution(&s)) return;
  current->corotation = s.corotation;
  current->start_load_factor = s.start_load_factor;
  current->load_factor_incre = s.load_factor_incre;
  current->max_load_factor = s.max_load_factor;
  current->cpu_time = s.cpu_time;
  current->step_cut = s.step_cut;
}

void run_toggled(int item, int) {
  // Without a running call there is no record to edit, and the toggle is ignored.
  if (!current) return;
  // The new choice is read from the form, since the record does not receive the toggles until the
  // run dialog is accepted. Empty text counts as 0 and opens nothing.
  const int v = std::atoi(dgb_form_text(&run_form, item).c_str());
  switch (item) {
    case DGB_STAGS_MATERIAL:
      if (v == 1) open_plastic();
      break;
    case DGB_STAGS_SOLUTION:
      // A geometrically linear solution is always non-corotational.
      if (v == 1) open_solution(1);
      else if (v == 2) open_solution(current->corotation);
      break;
    case DGB_STAGS_CONSTRAINT:
      // The yes/no boxes are tested by their lowest bit, and only switching one on opens its
      // sub-dialog. Cancelling the sub-dialog keeps the old parameters and does not switch the box
      // off again.
      if (v & 1) {
        DgbFixity f{};
        std::memcpy(f.fixity, current->fix, sizeof f.fixity);
        if (DgbBlockingGlobalCon(&f)) std::memcpy(current->fix, f.fixity, sizeof f.fixity);
      }
      break;
    case DGB_STAGS_CTOA:
      if (v & 1) {
        DgbCtoa c{current->ctoa_angle, current->ctoa_distance};
        if (DgbBlockingCtoa(&c)) {
          current->ctoa_angle = c.ctoa_angle;
          current->ctoa_distance = c.ctoa_distance;
        }
      }
      break;
    case DGB_STAGS_RIVET:
      if (v & 1) {
        DgbRivetPtn r{current->rivet_ptn_opt};
        if (DgbBlockingRivetPtn(&r)) current->rivet_ptn_opt = r.rivet_ptn_opt;
      }
      break;
    case DGB_STAGS_PART_THROUGH:
      if (v & 1) {
        DgbPThrough p{current->part_through_layer};
        if (DgbBlockingPThrough(&p)) current->part_through_layer = p.part_through_layer;
      }
      break;
    default:
      break;
  }
}

// Nine significant digits are enough to bring any float back unchanged when the text is parsed:
// 0.01f is written as 0.00999999978.
std::string number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

}  // namespace

// Runs the dialog on the caller's record and returns 1 once the edits and the name are stored.
// name_size is the full size of the file_name buffer, terminating null included.
int DgbBlockingRunSTAGS(DgbRunSTAGS* run, int name_size) {
  bool batch = false;
  if (!dgb_form_begin(&run_form, &batch)) return 0;
  // The previous record is put back at the end, so a call made while another one runs does not
  // leave the outer dialog without its record. current has to be set before the loop, or
  // run_toggled would ignore the choices.
  DgbRunSTAGS* outer = current;
  current = run;
  dgb_form_show(&run_form, run);
  const int r = dgb_form_loop(&run_form, 0);
  int result = 0;
  if (r) {
    char* const buffer = run->file_name;
    // Copied only after the loop, so that it contains what the sub-dialogs wrote into the record
    // through current. Storing into the copy keeps the record unchanged if the name turns out too
    // long.
    DgbRunSTAGS edited = *run;
    dgb_form_store(&run_form, &edited);
    // The store may redirect the file_name pointer, so the text is taken first and the caller's
    // own buffer is put back into the copy.
    const std::string name = edited.file_name ? edited.file_name : "";
    edited.file_name = buffer;
    // The name needs one byte more than its length: with name_size 8, seven characters fit and
    // eight are refused. A null buffer skips the check, and the name is then dropped.
    if (buffer && (name_size <= 0 || name.size() >= std::size_t(name_size))) {
      uikglobal.gbl_message(UIK_MSG_ERROR, "The model name is too long.");
    } else {
      if (buffer) std::memcpy(buffer, name.c_str(), name.size() + 1);
      *run = edited;
      result = 1;
    }
  }
  dgb_form_hide(&run_form);
  current = outer;
  return result;
}

// Shows up to ten stress-strain pairs and, on Accept, replaces the whole record with the complete
// rows. On any other end the record is not written.
int DgbBlockingPlasticSpread(DgbPlastic* rec) {
  bool batch = false;
  if (!dgb_form_begin(&plastic_form, &batch)) return 0;
  dgb_form_show(&plastic_form, rec);
  // The column headings need a real widget; the cell calls below go through the form and are made
  // either way.
  if (Widget w = plastic_form.dialog ? FacDialogGetItemWidget(plastic_form.dialog, SHEET) : nullptr) {
    FacSpreadSheetSetColLabel(w, 1, "stress");
    FacSpreadSheetSetColLabel(w, 2, "strain");
  }
  // Clears what an earlier run left, as only the first n rows are written below.
  dgb_form_clear_sheet(&plastic_form, SHEET);
  // Keeps the count within the sheet: -1 becomes 0 and 12 becomes 10.
  const int n = rec->num_vals < 0 ? 0 : rec->num_vals > SHEET_ROWS ? SHEET_ROWS : rec->num_vals;
  for (int i = 0; i < n; ++i) {
    // Large enough for any finite float in this format: at most 39 digits before the point, six
    // after it, and a sign.
    char text[64];
    std::snprintf(text, sizeof text, "%f", (double)rec->stress[i]);
    dgb_form_set_cell(&plastic_form, SHEET, i + 1, 1, text);
    std::snprintf(text, sizeof text, "%f", (double)rec->strain[i]);
    dgb_form_set_cell(&plastic_form, SHEET, i + 1, 2, text);
  }
  const int code = dgb_form_loop(&plastic_form, PLASTIC_CANCEL);
  if (code == PLASTIC_ACCEPT) {
    DgbPlastic got{};
    for (int row = 1; row <= SHEET_ROWS; ++row) {
      float s = 0, e = 0;
      const std::string a = dgb_form_cell(&plastic_form, SHEET, row, 1);
      const std::string b = dgb_form_cell(&plastic_form, SHEET, row, 2);
      // A row counts only if both cells hold a number. Others are skipped and the rest close up:
      // with rows 1 and 3 filled, the pairs land at index 0 and 1 and num_vals is 2.
      if (a.empty() || b.empty() || !parse_float(a, &s) || !parse_float(b, &e)) continue;
      got.stress[got.num_vals] = s;
      got.strain[got.num_vals] = e;
      ++got.num_vals;
    }
    *rec = got;
  }
  dgb_form_hide(&plastic_form);
  return code == PLASTIC_ACCEPT ? 1 : 0;
}

int DgbBlockingSolution(DgbSolution* rec) { return dgb_form_run(&solution_form, rec, 0); }
int DgbBlockingCtoa(DgbCtoa* rec) { return dgb_form_run(&ctoa_form, rec, 0); }
int DgbBlockingRivetPtn(DgbRivetPtn* rec) { return dgb_form_run(&rivet_form, rec, 0); }
int DgbBlockingPThrough(DgbPThrough* rec) { return dgb_form_run(&part_form, rec, 0); }
int DgbBlockingGlobalCon(DgbFixity* rec) { return dgb_form_run(&fix_form, rec, 0); }

// Queues the answers in the order the dialogs ask for them. Setting a toggle can open a
// sub-dialog, so its cells or items and its own Accept must follow at once, before the next item
// of the run dialog. The conditions here therefore have to match those in run_toggled.
void DgbSetRunSTAGSAnswer(int accept, const DgbRunSTAGS* a) {
  if (!accept || !a) {
    DgbAnswerButton("Cancel");
    return;
  }
  auto item = [](int i, const std::string& text) { DgbAnswerItem(i, text.c_str()); };
  item(DGB_STAGS_LOAD_SYSTEM, std::to_string(a->load_system));
  item(DGB_STAGS_MATERIAL, std::to_string(a->material));
  if (a->material == 1) {
    const int n = a->num_vals < 0 ? 0 : a->num_vals > SHEET_ROWS ? SHEET_ROWS : a->num_vals;
    for (int i = 0; i < n; ++i) {
      DgbAnswerCell(SHEET, i + 1, 1, number(a->stress[i]).c_str());
      DgbAnswerCell(SHEET, i + 1, 2, number(a->strain[i]).c_str());
    }
    // Blanks the stress cell of the unused rows, which is enough for the reader to skip them. With
    // three pairs, rows 4 to 10 are blanked, so preset values there do not come back.
    for (int i = n; i < SHEET_ROWS; ++i) DgbAnswerCell(SHEET, i + 1, 1, "");
    DgbAnswerButton("Accept");
  }
  item(DGB_STAGS_SOLUTION, std::to_string(a->solution));
  if (a->solution == 1 || a->solution == 2) {
    item(1, std::to_string(a->corotation));
    item(3, number(a->start_load_factor));
    item(5, number(a->load_factor_incre));
    item(7, number(a->max_load_factor));
    item(9, std::to_string(a->cpu_time));
    item(11, std::to_string(a->step_cut));
    DgbAnswerButton("Accept");
  }
  item(DGB_STAGS_CONSTRAINT, std::to_string(a->global_contraint & 1));
  if (a->global_contraint & 1) {
    // Boxes sit at the even items: k = 0 is item 2 and k = 5 is item 12.
    for (int k = 0; k < 6; ++k) item(2 + 2 * k, std::to_string(a->fix[k]));
    DgbAnswerButton("Accept");
  }
  item(DGB_STAGS_CTOA, std::to_string(a->CTOA_criterion & 1));
  if (a->CTOA_criterion & 1) {
    item(2, number(a->ctoa_angle));
    item(4, number(a->ctoa_distance));
    DgbAnswerButton("Accept");
  }
  item(DGB_STAGS_RIVET, std::to_string(a->rivet_pattern & 1));
  if (a->rivet_pattern & 1) {
    item(1, std::to_string(a->rivet_ptn_opt));
    DgbAnswerButton("Accept");
  }
  item(DGB_STAGS_PART_THROUGH, std::to_string(a->part_through & 1));
  if (a->part_through & 1) {
    item(2, std::to_string(a->part_through_layer));
    DgbAnswerButton("Accept");
  }
  // A null name queues nothing, so the field keeps the text it was shown with. The Accept after it
  // ends the run dialog itself.
  if (a->file_name) item(DGB_STAGS_FILE_NAME, a->file_name);
  DgbAnswerButton("Accept");
}

int DgbRunSTAGSCount() { return run_form.shown; }
