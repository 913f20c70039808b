// The load spectrum editor "ftgDefSpectrum": the block schedule, the event
// schedule of the selected block and the cycles of the selected event in
// three sheets, a plot of the load sequence, and buttons to read, save,
// load TURBISTAN, clear and dismiss. The editor keeps its spectrum between
// openings; the caller receives a copy.
//
// Edits are found by comparing each sheet with what the editor last wrote
// into it, when the user moves to another cell and before every button, so
// a cell left as it was changes nothing.
#include <X11/StringDefs.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_message.h"
#include "Ftg/ftg_dialogs.h"
#include "Ftg/ftg_spectdb.h"
#include "Ugn/ugn_filebox.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacButton.h"
#include "Xtk/FacField.h"
#include "Xtk/FacSpreadSheet.h"
#include "Xtk/FacXY.h"

namespace {

// Indices into items[] below; inserting or reordering an item means renumbering here. The two left
// out, 6 and 9, are the fixed captions of the plot view and the name.
enum { BLOCK_LABEL = 0, BLOCK_SHEET = 1, EVENT_LABEL = 2, EVENT_SHEET = 3, CYCLE_LABEL = 4,
       CYCLE_SHEET = 5, PLOT_VIEW = 7, PLOT = 8, NAME_FIELD = 10 };
// Typing an ID grows the matching list to that many records, so this bound also limits what a
// single cell can allocate.
constexpr int kMaxId = 10000;
// Only the sheet stops at this row; further cycles stay in the event and in the plot.
constexpr int kCycleRowsShown = 99;

// State of the single editor, kept in a static object. The spectrum is owned here and is swapped
// through replace_spectrum.
struct _FtgSpectData {
  DgbForm form;
  std::string name;
  _FtgSpectrum* spectrum = nullptr;
  // Set by each accepted cell edit, cleared by InitSpect and by a successful save; Dismiss uses it
  // to decide whether to ask.
  int dirty = 0;
  // Current block and event are 1-based IDs, not sheet rows; 0 means nothing is selected.
  int cur_block = 0;
  int cur_event = 0;
  // Follows the order of plot_views: 0 whole spectrum, 1 current block, 2 current event.
  int plot_type = 0;
  // Plot buffers, x in cycles and y in loads. They grow together and are never shrunk, so their
  // size may exceed the number of points in use.
  std::vector<float> cycles, loads;
  // What the editor last wrote into each sheet: (sheet, row, col) -> text.
  std::map<std::tuple<int, int, int>, std::string> written;
  int valid = -1;
};

Arg title_args[] = {{(String) "facJustify", 2}};
Arg label_args[] = {{(String) "facJustify", 1}};
Arg id_sheet_args[] = {{(String) "facRows", 10},        {(String) "facCols", 2},
                       {(String) "facRowsShown", 5},    {(String) "facColsShown", 2},
                       {(String) "facEditable", True},  {(String) "facFieldSize", -1},
                       {(String) "facFieldType", 1},    {(String) "facInfiniteRows", True}};
Arg cycle_sheet_args[] = {{(String) "facRows", 10},        {(String) "facCols", 2},
                          {(String) "facRowsShown", 5},    {(String) "facColsShown", 2},
                          {(String) "facEditable", True},  {(String) "facFieldSize", 12},
                          {(String) "facFieldType", 2},    {(String) "facInfiniteRows", True}};
const char* plot_views[] = {"Spectrum", "Block", "Event", nullptr};
Arg view_args[] = {{(String) "facFacetWidth", 0},
                   {(String) "facToggleType", 0},
                   {(String) "facOrientation", 2},
                   {(String) "facList", (XtArgVal)plot_views}};
float initial_x[2] = {0, 1};
float initial_y[2] = {0, 0};
Arg plot_args[] = {{(String) "facTitle", (XtArgVal) "Load Spectrum"},
                   {(String) "facXLabel", (XtArgVal) "Cycles"},
                   {(String) "facYLabel", (XtArgVal) "Load"},
                   {(String) "facXValues", (XtArgVal)initial_x},
                   {(String) "facYValues", (XtArgVal)initial_y},
                   {(String) "facXYNumPoints", 2},
                   {(String) "facNoPreferedSize", True}};
Arg name_args[] = {{(String) "facJustify", 2}, {(String) "facEditable", False}};

// The position in this table is the item's index, and the enum above depends on it.
const FacDialogItem items[] = {
    {1, 2, 4, 1, "Spectrum Block Schedule", &facLabelWidgetClass, 0, nullptr, title_args, 1},
    {1, 3, 4, 4, "", &facSpreadSheetWidgetClass, 0, nullptr, id_sheet_args, 8},
    {5, 2, 4, 1, "Event Schedule: Block [1]", &facLabelWidgetClass, 0, nullptr, title_args, 1},
    {5, 3, 4, 4, "", &facSpreadSheetWidgetClass, 0, nullptr, id_sheet_args, 8},
    {9, 2, 4, 1, "Cycles: Event [1]", &facLabelWidgetClass, 0, nullptr, title_args, 1},
    {9, 3, 4, 4, "", &facSpreadSheetWidgetClass, 0, nullptr, cycle_sheet_args, 8},
    {1, 7, 2, 1, "Plot View:", &facLabelWidgetClass, 0, nullptr, title_args, 1},
    {1, 8, 2, 3, "", &facTogBoxWidgetClass, 0, nullptr, view_args, 4},
    {3, 7, 10, 5, "", &facXYWidgetClass, 0, nullptr, plot_args, 7},
    {5, 1, 2, 1, "Spectrum Name:", &facLabelWidgetClass, 0, nullptr, label_args, 1},
    {7, 1, 2, 1, "", &facFieldWidgetClass, 0, nullptr, name_args, 2},
};

void FtgDefSpectRead(Widget, XtPointer, int);
void FtgDefSpectWrite(Widget, XtPointer, int);
void FtgDefTURBISTAN(Widget, XtPointer, int);
void FtgDefClearSpectrum(Widget, XtPointer, int);
void FtgDefSpectDismiss(Widget, XtPointer, int);

_FtgSpectData def_spect;

const FacButtonItem buttons[] = {
    {"Read Spectrum", FtgDefSpectRead, &def_spect},
    {"Save Spectrum", FtgDefSpectWrite, &def_spect},
    {"Load TURBISTAN", FtgDefTURBISTAN, &def_spect},
    {"Clear All", FtgDefClearSpectrum, &def_spect},
    {"Dismiss", FtgDefSpectDismiss, &def_spect},
};

DgbForm& form() { return def_spect.form; }

// ---------------------------------------------------------------------------
// Sheets

void put(int sheet, int row, int col, const std::string& text) {
  // The form and the record of written texts must change together: a cell set without the record
  // would look like a user's edit at the next sync.
  dgb_form_set_cell(&form(), sheet, row, col, text.c_str());
  def_spect.written[{sheet, row, col}] = text;
}

// The recorded texts go too; otherwise each emptied cell would differ from its record and be
// applied as an edit to zero.
void clear_sheet(int sheet) {
  dgb_form_clear_sheet(&form(), sheet);
  for (auto it = def_spect.written.begin(); it != def_spect.written.end();)
    it = std::get<0>(it->first) == sheet ? def_spect.written.erase(it) : std::next(it);
}

std::string written(int sheet, int row, int col) {
  auto it = def_spect.written.find({sheet, row, col});
  return it == def_spect.written.end() ? std::string() : it->second;
}

// Empty or non-numeric text counts as 0 and trailing characters are ignored: "12x" gives 12.
// Clearing an ID cell therefore stores 0, the value that ends a schedule.
int int_of(const std::string& t) {
  int v = 0;
  return std::sscanf(t.c_str(), "%d", &v) == 1 ? v : 0;
}

void highlight(int sheet, int row) {
  if (form().headless || !form().dialog) return;
  if (Widget w = FacDialogGetItemWidget(form().dialog, sheet)) FacSpreadSheetHighlightRow(w, row);
}

void set_label(int item, const char* fmt, int id) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, id);
  dgb_form_set_label(&form(), item, buf);
}

void event_label(int block) {
  if (block > 0) set_label(EVENT_LABEL, "Event Schedule: Block [%d]", block);
  else dgb_form_set_label(&form(), EVENT_LABEL, "Event Schedule: Block [-]");
}

void cycle_label(int event) {
  if (event > 0) set_label(CYCLE_LABEL, "Cycles: Event [%d]", event);
  else dgb_form_set_label(&form(), CYCLE_LABEL, "Cycles: Event [-]");
}

// The result points into block_list, so it must be fetched again after that list grows, because
// growing moves the records.
_FtgBlockList* block_of(int id) {
  _FtgSpectrum* s = def_spect.spectrum;
  return s && id >= 1 && id <= s->num_blocks ? &s->block_list[id - 1] : nullptr;
}

_FtgEvent* event_of(int id) {
  _FtgSpectrum* s = def_spect.spectrum;
  return s && id >= 1 && id <= s->num_events ? &s->event_list[id - 1] : nullptr;
}

void FillBlockSchedule() {
  _FtgSpectrum* s = def_spect.spectrum;
  // The first scheduled block becomes the current one; FillEventSchedule is then called with it.
  def_spect.cur_block = s && s->schedule_size > 0 ? s->block_schedule[0].block_id : 0;
  for (int i = 0; s && i < s->schedule_size; ++i) {
    put(BLOCK_SHEET, i + 1, 1, std::to_string(s->block_schedule[i].block_id));
    put(BLOCK_SHEET, i + 1, 2, std::to_string(s->block_schedule[i].repeat_count));
  }
  if (s && s->schedule_size > 0) highlight(BLOCK_SHEET, 1);
}

// Sets cur_event as a side effect, to the first scheduled event or to 0 when the block has none.
// It does not clear old rows, so callers empty the sheet first.
void FillEventSchedule(int block) {
  event_label(block);
  def_spect.cur_event = 0;
  const _FtgBlockList* b = block_of(block);
  if (!b || !b->event_schedule || b->schedule_size <= 0) return;
  def_spect.cur_event = b->event_schedule[0].event_id;
  for (int i = 0; i < b->schedule_size; ++i) {
    put(EVENT_SHEET, i + 1, 1, std::to_string(b->event_schedule[i].event_id));
    put(EVENT_SHEET, i + 1, 2, std::to_string(b->event_schedule[i].repeat_count));
  }
  highlight(EVENT_SHEET, 1);
}

// Six significant digits are shown, but the record keeps its full value, since an untouched cell
// is not applied: 0.1234567 appears as 0.123457 and stays 0.1234567 in the event.
std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", (double)v);
  return buf;
}

void FillCycleSchedule(int block, int event) {
  cycle_label(event);
  if (event <= 0 || block <= 0) return;
  const _FtgEvent* e = event_of(event);
  if (!e || !e->min_values || !e->max_values) return;
  for (int i = 0; i < e->num_cycles && i < kCycleRowsShown; ++i) {
    put(CYCLE_SHEET, i + 1, 1, number(e->min_values[i]));
    put(CYCLE_SHEET, i + 1, 2, number(e->max_values[i]));
  }
}

// ---------------------------------------------------------------------------
// Plot

void set_plot(int n) {
  if (form().headless || !form().dialog) return;
  Widget w = FacDialogGetItemWidget(form().dialog, PLOT);
  if (!w) return;
  // The widget keeps its own copies; hand it fresh arrays each time.
  std::vector<float> x(def_spect.cycles.begin(), def_spect.cycles.begin() + n);
  std::vector<float> y(def_spect.loads.begin(), def_spect.loads.begin() + n);
  Arg a[3];
  XtSetArg(a[0], (String) "facXValues", (XtArgVal)x.data());
  XtSetArg(a[1], (String) "facYValues", (XtArgVal)y.data());
  XtSetArg(a[2], (String) "facXYNumPoints", n);
  XtSetValues(w, a, 3);
}

// Counts the cycles of the chosen view first, sizes the buffers from that count, then lets the
// matching sequence function fill them. Both switches must select the same view, or the buffers
// could be too small.
void FtgUpdatePlot() {
  _FtgSpectrum* s = def_spect.spectrum;
  if (!s) return;
  int n = 0;
  switch (def_spect.plot_type) {
    case 1: n = FtgBlockCountCycles(s, def_spect.cur_block); break;
    case 2: n = FtgEventCountCycles(s, def_spect.cur_block, def_spect.cur_event); break;
    default: n = FtgSpectCountCycles(s); break;
  }
  // Without cycles the previous plot stays on screen; the closing point below also needs at least
  // one cycle to read x[2n-1].
  if (n <= 0) return;
  // Two points per cycle plus one closing point: 3 cycles need 7 entries.
  if (def_spect.cycles.size() < size_t(2 * n + 1)) {
    def_spect.cycles.resize(size_t(2 * n + 1));
    def_spect.loads.resize(size_t(2 * n + 1));
  }
  float* x = def_spect.cycles.data();
  float* y = def_spect.loads.data();
  switch (def_spect.plot_type) {
    case 1: FtgBlockCycles(s, def_spect.cur_block, x, y); break;
    case 2: FtgEventCycles(s, def_spect.cur_block, def_spect.cur_event, x, y); break;
    default: FtgSpectrumCycles(s, x, y); break;
  }
  // Ends the curve at zero load half a step after the last maximum. For n = 3 the last maximum is
  // at x[5] = 2.5, so x[6] = 3 and y[6] = 0.
  x[2 * n] = x[2 * n - 1] + 0.5f;
  y[2 * n] = 0;
  set_plot(2 * n + 1);
}

// All counts are 0 and all lists null, a state from which the grow functions can start.
_FtgSpectrum* empty_spectrum() {
  return (_FtgSpectrum*)utl_calloc(1, sizeof(_FtgSpectrum));
}

// Takes ownership of s and frees the previous spectrum unless it is the same one. After a null,
// InitSpect has to follow, because the edit functions use the spectrum without a null check.
void replace_spectrum(_FtgSpectrum* s) {
  if (def_spect.spectrum && def_spect.spectrum != s) FtgFreeSpectrum(def_spect.spectrum);
  def_spect.spectrum = s;
}

// Rebuilds the whole display from the spectrum and discards the selection. The fills run in a
// fixed order: the block fill sets cur_block for the event fill, which sets cur_event for the
// cycle fill.
void InitSpect() {
  def_spect.cur_block = def_spect.cur_event = 0;
  def_spect.dirty = 0;
  clear_sheet(BLOCK_SHEET);
  clear_sheet(EVENT_SHEET);
  clear_sheet(CYCLE_SHEET);
  if (def_spect.spectrum) {
    FillBlockSchedule();
    FillEventSchedule(def_spect.cur_block);
    FillCycleSchedule(def_spect.cur_block, def_spect.cur_event);
    FtgUpdatePlot();
  } else {
    def_spect.spectrum = empty_spectrum();
    event_label(0);
    cycle_label(0);
    if (def_spect.cycles.size() < 10) {
      def_spect.cycles.resize(10);
      def_spect.loads.resize(10);
    }
    // An empty spectrum is drawn as a flat line at zero from 0 to 1.
    const float xs[3] = {0, 0.5f, 1}, ys[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      def_spect.cycles[size_t(i)] = xs[i];
      def_spect.loads[size_t(i)] = ys[i];
    }
    set_plot(3);
    def_spect.name = "Untitled";
  }
  dgb_form_set_text(&form(), NAME_FIELD, def_spect.name.c_str());
}

// ---------------------------------------------------------------------------
// Applying edits

template <typename T>
void grow(T** list, int* count, int need) {
  // Grows to exactly the needed count and never shrinks. New records are zero, so a new schedule
  // row has ID 0 and a new event no cycles. Old records move with their inner pointers, so only
  // the outer array is freed; references into it become invalid.
  if (need <= *count) return;
  T* n = (T*)utl_calloc(size_t(need), sizeof(T));
  for (int i = 0; i < *count; ++i) n[i] = (*list)[i];
  if (*list) utl_free(*list);
  *list = n;
  *count = need;
}

// The caller passes the present length and a larger one; new entries are 0, and a null array is
// taken as empty.
void grow_floats(float** v, int have, int need) {
  float* n = (float*)utl_calloc(size_t(need), sizeof(float));
  for (int i = 0; i < have && *v; ++i) n[i] = (*v)[i];
  if (*v) utl_free(*v);
  *v = n;
}

// Reverts a refused cell to what the editor wrote.
void revert(int sheet, int row, int col) { put(sheet, row, col, written(sheet, row, col)); }

// Gives an empty spectrum a block and a schedule row running block 1 once, so edits in the other
// sheets have somewhere to go. Existing lists are kept. The new row is shown through put, so it
// does not count as an edit.
void ensure_block_one() {
  _FtgSpectrum* s = def_spect.spectrum;
  if (s->num_blocks == 0) grow(&s->block_list, &s->num_blocks, 1);
  if (s->schedule_size == 0) {
    grow(&s->block_schedule, &s->schedule_size, 1);
    s->block_schedule[0] = {1, 1};
    FillBlockSchedule();
  }
  if (def_spect.cur_block == 0) def_spect.cur_block = 1;
}

// Applies one cell of the block schedule; false makes sync_sheet put the old text back. Negative
// numbers are refused in both columns, the ID limit holds for column 1 only.
bool UpdateBlock(int row, int col, const std::string& text) {
  _FtgSpectrum* s = def_spect.spectrum;
  const int v = int_of(text);
  if (v < 0 || (col == 1 && v > kMaxId)) return false;
  // A row past the end pads the gap with zero rows: editing row 4 of a 2-row schedule also creates
  // row 3 with ID 0, which ends the schedule there until it is filled in.
  grow(&s->block_schedule, &s->schedule_size, row);
  _FtgBlockSchedule& e = s->block_schedule[row - 1];
  if (col == 1) {
    // A new ID creates the blocks up to it: ID 5 with 2 blocks adds blocks 3 to 5 without events.
    // Growing block_list leaves the reference e intact, since e lies in block_schedule.
    grow(&s->block_list, &s->num_blocks, v);
    e.block_id = v;
    // A new row holds repeat 0, so a blank repeat cell becomes 1. If the user typed a repeat as
    // well, the cell is not blank and is applied as its own edit.
    if (dgb_form_cell(&form(), BLOCK_SHEET, row, 2).empty()) {
      e.repeat_count = 1;
      put(BLOCK_SHEET, row, 2, "1");
    }
  } else {
    e.repeat_count = v;
  }
  return true;
}

// Works like UpdateBlock, but on the schedule of the current block, so cur_block must already
// match the sheet. Events are shared: the ID indexes the spectrum's single event list, whichever
// block uses it.
bool UpdateEvent(int row, int col, const std::string& text) {
  const int v = int_of(text);
  if (v < 0 || (col == 1 && v > kMaxId)) return false;
  _FtgSpectrum* s = def_spect.spectrum;
  if (s->num_blocks == 0) ensure_block_one();
  _FtgBlockList* b = block_of(def_spect.cur_block);
  if (!b) return false;  // no block selected: nothing to edit
  grow(&b->event_schedule, &b->schedule_size, row);
  _FtgEventSchedule& e = b->event_schedule[row - 1];
  if (col == 1) {
    e.event_id = v;
    grow(&s->event_list, &s->num_events, v);
    if (dgb_form_cell(&form(), EVENT_SHEET, row, 2).empty()) {
      e.repeat_count = 1;
      put(EVENT_SHEET, row, 2, "1");
    }
  } else {
    e.repeat_count = v;
  }
  return true;
}

// An emptied cell counts as load 0, while text that is no number is refused.
bool UpdateCycles(int row, int col, const std::string& text) {
  float v = 0;
  if (!text.empty() && std::sscanf(text.c_str(), "%f", &v) != 1) return false;
  _FtgSpectrum* s = def_spect.spectrum;
  if (s->num_blocks == 0 || s->schedule_size == 0) ensure_block_one();
  // The first cycle typed into an empty spectrum builds the chain above it: block 1 run once, then
  // event 1 run once. Without those rows the cycle would belong to no schedule.
  if (s->num_events == 0) {
    _FtgBlockList* b = block_of(def_spect.cur_block);
    if (!b) return false;
    grow(&s->event_list, &s->num_events, 1);
    if (b->schedule_size == 0) {
      grow(&b->event_schedule, &b->schedule_size, 1);
      b->event_schedule[0] = {1, 1};
    }
    // The refill shows the new row and sets cur_event, which event_of needs just below.
    clear_sheet(EVENT_SHEET);
    FillEventSchedule(def_spect.cur_block);
  }
  _FtgEvent* e = event_of(def_spect.cur_event);
  if (!e) return false;  // no event selected: nothing to edit
  // Both arrays grow together and the count changes last, because both calls need the old length.
  // Typing a minimum in row 5 of a 2-cycle event makes cycles 3 and 4 zero and leaves the maximum
  // of 5 at 0.
  if (e->num_cycles < row) {
    grow_floats(&e->min_values, e->num_cycles, row);
    grow_floats(&e->max_values, e->num_cycles, row);
    e->num_cycles = row;
  }
  (col == 1 ? e->min_values : e->max_values)[row - 1] = v;
  return true;
}

// Applies every cell of a sheet whose text differs from what was written.
// Result the last row changed (0 none).
int sync_sheet(int sheet) {
  // The last recorded row is included as well, so a row the user emptied at the bottom is still
  // compared.
  int rows = dgb_form_sheet_rows(&form(), sheet);
  for (const auto& [key, text] : def_spect.written)
    if (std::get<0>(key) == sheet && std::get<1>(key) > rows) rows = std::get<1>(key);
  int last = 0;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= 2; ++c) {
      const std::string now = dgb_form_cell(&form(), sheet, r, c);
      if (now == written(sheet, r, c)) continue;
      // The update functions may write further cells through put; the walk over the record above
      // is finished by then, so the map may change.
      bool ok = sheet == BLOCK_SHEET   ? UpdateBlock(r, c, now)
                : sheet == EVENT_SHEET ? UpdateEvent(r, c, now)
                                       : UpdateCycles(r, c, now);
      if (!ok) {
        dgb_journal("  refused cell " + std::to_string(r) + ", " + std::to_string(c));
        revert(sheet, r, c);
        continue;
      }
      // Recording the accepted text keeps the next sync from applying the same edit again.
      def_spect.written[{sheet, r, c}] = now;
      def_spect.dirty = 1;
      last = r;
    }
  return last;
}

// Selects the block of a row of the block sheet and refills what follows.
void select_block_row(int row) {
  highlight(BLOCK_SHEET, row);
  const int id = int_of(dgb_form_cell(&form(), BLOCK_SHEET, row, 1));
  // The same ID leaves the lower sheets and the selected event alone, even when the row is a
  // different one.
  if (id == def_spect.cur_block) return;
  clear_sheet(EVENT_SHEET);
  clear_sheet(CYCLE_SHEET);
  def_spect.cur_block = id;
  // This fill must come first, since it sets the cur_event passed to the next one.
  FillEventSchedule(id);
  FillCycleSchedule(id, def_spect.cur_event);
}

void select_event_row(int row) {
  highlight(EVENT_SHEET, row);
  // A row without an ID gives 0, which empties the cycle sheet and leaves no event selected.
  const int id = int_of(dgb_form_cell(&form(), EVENT_SHEET, row, 1));
  if (id == def_spect.cur_event) return;
  clear_sheet(CYCLE_SHEET);
  def_spect.cur_event = id;
  FillCycleSchedule(def_spect.cur_block, id);
}

// Applies the pending edits of all sheets; the rows edited last select.
void sync_edits() {
  // Works from the top down: the block sheet decides which block receives the event edits, and the
  // event sheet which event receives the cycle edits.
  bool changed = false;
  if (int r = sync_sheet(BLOCK_SHEET)) {
    changed = true;
    select_block_row(r);
  }
  if (int r = sync_sheet(EVENT_SHEET)) {
    changed = true;
    select_event_row(r);
  }
  if (sync_sheet(CYCLE_SHEET)) changed = true;
  // The view is also read from the form, so a change that did not come through ChangePlot is
  // picked up; values outside 0 to 2 are ignored.
  const int view = int_of(dgb_form_text(&form(), PLOT_VIEW));
  if (view != def_spect.plot_type && view >= 0 && view <= 2) {
    def_spect.plot_type = view;
    changed = true;
  }
  if (changed) FtgUpdatePlot();
}

// Edits are applied before the selection moves, because they belong to the block and event
// selected so far and a new selection clears their sheets.
void MoveCell(Widget, XtPointer, XtPointer call) {
  auto* cell = (FacSpreadShtMoveCellRec*)call;
  sync_edits();
  if (!cell || !form().dialog) return;
  if (cell->spread_sheet == FacDialogGetItemWidget(form().dialog, BLOCK_SHEET))
    select_block_row(cell->row);
  else if (cell->spread_sheet == FacDialogGetItemWidget(form().dialog, EVENT_SHEET))
    select_event_row(cell->row);
  // The block and event views follow the selection; the whole-spectrum view does not depend on it,
  // and sync_edits has already redrawn it after an edit.
  if (def_spect.plot_type != 0) FtgUpdatePlot();
}

void ChangePlot(Widget, XtPointer, XtPointer call) {
  // The toggle's index is carried in the pointer value itself, so it is converted and not
  // dereferenced.
  def_spect.plot_type = int(reinterpret_cast<intptr_t>(call));
  FtgUpdatePlot();
}

// ---------------------------------------------------------------------------
// Buttons

void acknowledge_open_failure(const std::string& path) {
  const std::string line = "Could not open file (" + path + ")";
  const char* lines[] = {line.c_str(), nullptr};
  DgbBlockingMessage(lines, nullptr);
}

// Result 1 only when the file was written and closed; a cancelled file box gives 0 like a failure,
// which lets Dismiss stay open in both cases.
int SaveFile() {
  char* chosen = BlockingFileBoxOutput(".fsf", "");
  std::string path = chosen ? chosen : "";
  if (chosen) utl_free(chosen);
  if (path.empty()) return 0;
  // The suffix is added only if it occurs nowhere in the path: "load" becomes "load.fsf".
  if (path.find(".fsf") == std::string::npos) path += ".fsf";
  FILE* fp = std::fopen(path.c_str(), "w");
  if (!fp) {
    acknowledge_open_failure(path);
    return 0;
  }
  const bool ok = FtgWriteSpectrum(fp, def_spect.spectrum) == 1;
  // Closing can fail too, when buffered output is flushed. It is tested first so that the file is
  // closed even after a failed write.
  if (std::fclose(fp) != 0 || !ok) {
    acknowledge_open_failure(path);
    return 0;
  }
  def_spect.dirty = 0;
  def_spect.name = path;
  dgb_form_set_text(&form(), NAME_FIELD, path.c_str());
  return 1;
}

void FtgDefSpectRead(Widget, XtPointer, int) {
  // Pending edits are applied before the file box opens, so they are kept if the user cancels or
  // the read fails.
  sync_edits();
  char* chosen = BlockingFileBox(".fsf");
  const std::string path = chosen ? chosen : "";
  if (chosen) utl_free(chosen);
  if (path.empty()) return;  // the spectrum shown stays
  FILE* fp = std::fopen(path.c_str(), "r");
  if (!fp) {
    acknowledge_open_failure(path);
    return;
  }
  // The file is read into a separate pointer; the editor's spectrum is replaced only after
  // success.
  _FtgSpectrum* s = nullptr;
  const int ok = FtgReadSpectrumNamed(fp, path.c_str(), &s);
  std::fclose(fp);
  if (!ok) {
    utl_echo("Error reading Spectrum (%s)\n", path.c_str());
    return;
  }
  replace_spectrum(s);
  // The name is set before InitSpect, which displays it and clears the dirty flag.
  def_spect.name = path;
  InitSpect();
}

void FtgDefSpectWrite(Widget, XtPointer, int) {
  sync_edits();
  SaveFile();
}

void FtgDefTURBISTAN(Widget, XtPointer, int) {
  sync_edits();
  _FtgSpectrum* s = nullptr;
  FtgTURBISTANSpectrum(&s);
  // The built-in sequence may be unavailable; the user then gets the reason and nothing is
  // replaced.
  if (s == nullptr) {  // the spectrum shown stays
    const std::string problem = FtgTURBISTANProblem();
    const char* lines[] = {problem.c_str(), nullptr};
    DgbBlockingMessage(lines, nullptr);
    return;
  }
  replace_spectrum(s);
  def_spect.name = "TURBISTAN";
  InitSpect();
}

void FtgDefClearSpectrum(Widget, XtPointer, int) {
  sync_edits();
  // With no spectrum left, InitSpect creates an empty one named "Untitled".
  replace_spectrum(nullptr);
  InitSpect();
}

void end(int valid) {
  def_spect.valid = valid;
  // The form's result is shifted by one: 1 for discard and 2 for accept. FtgBlockingDefSpectrum
  // subtracts it again.
  dgb_form_end(&form(), valid + 1);
}

// Drops the spectrum and its name, so the next opening starts empty and the caller receives
// nothing.
void discard() {
  replace_spectrum(nullptr);
  def_spect.name.clear();
  end(0);
}

// Closes the editor only through end or discard; Cancel, or a save that did not succeed, returns
// to it. The first button's text depends on whether there are cycles, while its index 0 and that
// of Discard, 1, stay the same.
void FtgDefSpectDismiss(Widget, XtPointer, int) {
  sync_edits();
  const char* buttons3[] = {nullptr, "Discard", "Cancel", nullptr};
  if (FtgSpectCountCycles(def_spect.spectrum) > 0) {
    // A spectrum with cycles and no unsaved edits is accepted without a question.
    if (!def_spect.dirty) return end(1);
    const char* lines[] = {"Do you wish to save and retain the",
                           "the current load spectrum information", nullptr};
    buttons3[0] = "Save";
    const int r = DgbBlockingMessage(lines, buttons3);
    if (r == 0 && SaveFile()) end(1);
    else if (r == 1) discard();
    return;
  }
  const char* lines[] = {"There are no load cycles defined in this",
                         "spectrum.  Do you wish to continue?", nullptr};
  buttons3[0] = "Continue";
  const int r = DgbBlockingMessage(lines, buttons3);
  if (r == 0) {
    // An empty spectrum is accepted at once only if it is unchanged and has a name other than
    // "Untitled"; otherwise it has to be saved first.
    if ((!def_spect.dirty && def_spect.name != "Untitled") || SaveFile()) end(1);
  } else if (r == 1) {
    discard();
  }
}

void attach_callbacks() {
  if (form().headless || !form().dialog) return;
  const char* heads[3][2] = {{"Block ID", "Repeat"}, {"Event ID", "Repeat"}, {"min", "max"}};
  const int sheets[3] = {BLOCK_SHEET, EVENT_SHEET, CYCLE_SHEET};
  // Runs after the form is shown, since the widgets are looked up in its dialog. The three sheets
  // share MoveCell, which tells them apart by widget.
  for (int k = 0; k < 3; ++k) {
    Widget w = FacDialogGetItemWidget(form().dialog, sheets[k]);
    FacSpreadSheetSetColLabel(w, 1, heads[k][0]);
    FacSpreadSheetSetColLabel(w, 2, heads[k][1]);
    XtAddCallback(w, "facMoveCell", MoveCell, &def_spect);
  }
  XtAddCallback(FacDialogGetItemWidget(form().dialog, PLOT_VIEW), "callback", ChangePlot,
                &def_spect);
}

}  // namespace

// Runs the editor until it is dismissed. Result 1 gives the caller a copy of its own and the name;
// on 0 both arguments are left untouched. The name buffer must hold 80 characters including the
// terminator, and a longer path is cut.
int FtgBlockingDefSpectrum(_FtgSpectrum** spect, char* name) {
  static bool described = false;
  // The form is described once and reused, while the display state below is reset at each opening.
  if (!described) {
    form() = dgb_form("Load Spectrum", items, int(sizeof items / sizeof items[0]), 50, 50,
                      "ftgDefSpectrum", buttons, int(sizeof buttons / sizeof buttons[0]),
                      DGB_PER_CALL);
    form().space = 10;
    described = true;
  }
  bool batch = false;
  if (!dgb_form_begin(&form(), &batch)) return 0;
  char* no_record[1] = {nullptr};  // the items edit no value of a record
  // Texts recorded in an earlier session must not be compared with the newly shown sheets.
  def_spect.written.clear();
  def_spect.plot_type = 0;
  def_spect.valid = -1;
  dgb_form_show(&form(), no_record);
  dgb_form_set_text(&form(), PLOT_VIEW, "0");
  attach_callbacks();
  // Shows the spectrum kept from the last opening, or creates an empty one the first time and
  // after a discard.
  InitSpect();
  const int r = dgb_form_loop(&form(), 1) - 1;
  dgb_form_hide(&form());
  if (r != 1) return 0;
  *spect = FtgCopySpectrum(def_spect.spectrum);
  std::snprintf(name, 80, "%s", def_spect.name.c_str());
  return 1;
}

// The pointer remains the editor's own; it becomes invalid when another spectrum is read, loaded,
// cleared or discarded.
const _FtgSpectrum* FtgDefSpectrumShown() { return def_spect.spectrum; }
int FtgDefSpectrumDirty() { return def_spect.dirty; }
std::string FtgDefSpectrumCell(int sheet, int row, int col) {
  return dgb_form_cell(&form(), sheet, row, col);
}
int FtgDefSpectrumSheetRows(int sheet) { return dgb_form_sheet_rows(&form(), sheet); }
