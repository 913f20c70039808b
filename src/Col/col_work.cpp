// The pick, segment, button and count-list services of the collectors.
#include "Col/col_work.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Gbl/gbl_state.h"
#include "Gsw/gsw_prim.h"
#include "Gsw/gsw_seg.h"
#include "Tdg/tdg.h"
#include "Ugn/ugn_collect.h"
#include "Xtk/TdGraphics.h"
#include "Uik/uikglobal.h"
#include "Ugn/ugn_filebox.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Utl/utl_points.h"

namespace {

// A batch run counts as having no window even when ctx is set, so code that draws or makes widgets
// must test this rather than ctx alone.
bool OnWindow() { return ctx != nullptr && !batch_run; }

// Picks come from the modelling window's graphics widget only; a context
// drawn on another kind of widget shows picks but cannot deliver them.
bool PickWindow() {
  return OnWindow() && ctx->widget && XtIsSubclass(ctx->widget, tdGraphicsWidgetClass);
}

// A null func means that no pick is armed. on_window records whether the graphics window was asked
// for the pick, so that disarming withdraws a request only where one was made.
struct ArmedPick {
  ColPickFunc func = nullptr;
  void* data = nullptr;
  bool on_window = false;
};
ArmedPick armed;

// The armed state is copied out and cleared before the callback runs, because the callback may arm
// the next pick. Clearing afterwards would wipe that new pick out.
void WindowPick(TdgPickVector* pick, void*) {
  ArmedPick taken = armed;
  armed = ArmedPick{};
  if (taken.func) taken.func(pick, taken.data);
}

enum ButtonKind { kFinish, kSelectAll, kUnSelect, kOther };

struct ButtonRec {
  ButtonKind kind;
  std::string label;
  ColButtonFunc func;
  void* data;
  void* widget;  // the menu interpreter's record
};
// Each record is allocated separately so that its address survives growth of the vector. That
// address is the caller's handle, and the address of its widget field is passed to the menu
// interpreter.
std::vector<std::unique_ptr<ButtonRec>> buttons;

// *handle is read first, so it must be null or hold an earlier handle on entry. An earlier button
// is cancelled before its word is overwritten. The label is copied into the record.
ButtonRec* AddButton(ButtonKind kind, const char* label, ColButtonFunc func, void* data,
                     void** handle) {
  if (*handle) ColCancelButton(handle);
  buttons.push_back(std::make_unique<ButtonRec>(ButtonRec{kind, label, func, data, nullptr}));
  *handle = buttons.back().get();
  return buttons.back().get();
}

std::string count_line;
// Only the address of this byte matters: it makes the caller's word non-null and tells a headless
// list from a real one.
char count_list_token;  // the handle of the list while it is shown headless
ColCountListWatch count_watch = nullptr;

// The watcher is called after the stored line is updated, so ColCountListLine already gives the
// new text inside it.
void SetCountLine(const char* line) {
  count_line = line;
  if (count_watch) count_watch(line);
}

}  // namespace

const char* const COL_FINISH_LABEL = "FINISH";
const char* const COL_SELECTALL_LABEL = "SELECT ALL";
const char* const COL_UNSELECT_LABEL = "UNSELECT";

// Without a pick window the callback is only recorded, and ColPickDeliver is then the way to fire
// it.
void ColArmPick(ColPickFunc func, void* data) {
  ColDisarmPick();
  armed.func = func;
  armed.data = data;
  if (PickWindow()) {
    armed.on_window = true;
    TdgGetAsyncPick(ctx, WindowPick, nullptr);
  }
}

void ColDisarmPick() {
  if (armed.on_window && ctx) TdgDisarmAsyncPick(ctx);
  armed = ArmedPick{};
}

int ColPickArmed() { return armed.func != nullptr; }

int ColPickArmedFor(void* data) { return armed.func != nullptr && armed.data == data; }

// A collector going away can call this freely: a pick that another collector has armed since, with
// different data, stays armed.
void ColDisarmPickOf(void* data) {
  if (ColPickArmedFor(data)) ColDisarmPick();
}

int ColPickDeliver(const TdgPickVector* pick) {
  if (!armed.func) return 0;
  // Disarming resets the shared record, so the callback and its data are saved first. It also
  // withdraws any window request, so one arming cannot fire twice, and it comes before the call so
  // that the callback may arm again.
  ArmedPick taken = armed;
  ColDisarmPick();
  // The callback takes a non-const pick, so it gets a local copy that lives only until it returns.
  TdgPickVector copy = *pick;
  taken.func(&copy, taken.data);
  return 1;
}

TdgContext* ColContext() { return OnWindow() ? ctx : nullptr; }

int ColSegOpen(TdgSegment* segment) {
  if (!OnWindow()) return 0;
  TdgSegment opened = TdgOpenSegment(ctx, *segment);
  if (!opened) return 0;  // another segment is open
  *segment = opened;
  return 1;
}

// The close call names no segment, so use this only after a ColSegOpen that returned 1. Otherwise
// it could close a segment opened elsewhere.
void ColSegShow(TdgSegment segment) {
  if (!OnWindow() || !segment) return;
  TdgCloseSegment(ctx);
  TdgOnSegment(ctx, segment);
}

void ColSegRebuild(TdgSegment* segment, void (*draw)(void*), void* data) {
  if (!ColSegOpen(segment)) return;
  draw(data);
  ColSegShow(*segment);
}

int ColSegRemove(TdgSegment* segment) {
  if (!*segment) return 0;
  // This tests ctx alone, not the batch flag. The caller's word is cleared even without a context,
  // so a second call returns 0.
  if (ctx) {
    TdgOffSegment(ctx, *segment);
    TdgFreeSegment(ctx, *segment);
  }
  *segment = nullptr;
  return 1;
}

void ColEchoShow(void** echo_data, void (*draw)(void*), void* argument) {
  // The untyped word cannot be passed as a TdgSegment pointer, so a local carries the segment in
  // and the possibly new one back out.
  TdgSegment segment = static_cast<TdgSegment>(*echo_data);
  ColSegRebuild(&segment, draw, argument);
  *echo_data = segment;
}

void ColEchoOff(void** echo_data) {
  TdgSegment segment = static_cast<TdgSegment>(*echo_data);
  ColSegRemove(&segment);
  *echo_data = nullptr;
}

void ColSetupFinish(ColButtonFunc func, void* data, void** handle) {
  AddButton(kFinish, COL_FINISH_LABEL, func, data, handle);
  auto* rec = static_cast<ButtonRec*>(*handle);
  // The interpreter gets the address of the record's own widget field, not the caller's handle, so
  // the record must exist before this call.
  SetupFinish(func, data, &rec->widget);
}

void ColSetupSelectAll(ColButtonFunc func, void* data, void** handle) {
  AddButton(kSelectAll, COL_SELECTALL_LABEL, func, data, handle);
  auto* rec = static_cast<ButtonRec*>(*handle);
  SetupSelectAll(func, data, &rec->widget);
}

void ColSetupUnSelect(ColButtonFunc func, void* data, void** handle) {
  AddButton(kUnSelect, COL_UNSELECT_LABEL, func, data, handle);
  auto* rec = static_cast<ButtonRec*>(*handle);
  SetupUnSelect(func, data, &rec->widget);
}

void ColSetupButton(int x, int y, const char* label, ColButtonFunc func, void* data,
                    void** handle) {
  AddButton(kOther, label, func, data, handle);
  auto* rec = static_cast<ButtonRec*>(*handle);
  // Here data comes last, after the widget address, unlike in the three standard setup calls.
  SetupButton(x, y, label, func, &rec->widget, data);
}

void ColCancelButton(void** handle) {
  if (!handle || !*handle) return;
  // The handle is compared with the known records before it is dereferenced, so an unknown one is
  // merely cleared. The search must precede the clearing because the lambda reads *handle.
  auto it = std::find_if(buttons.begin(), buttons.end(),
                         [&](const std::unique_ptr<ButtonRec>& b) { return b.get() == *handle; });
  *handle = nullptr;
  if (it == buttons.end()) return;
  ButtonRec* rec = it->get();
  // A null widget means the interpreter holds nothing to cancel. Otherwise the cancel call must
  // match the kind of setup that made the button.
  if (rec->widget) {
    switch (rec->kind) {
      case kFinish: CancelFinish(&rec->widget); break;
      case kSelectAll: CancelSelectAll(&rec->widget); break;
      case kUnSelect: CancelUnSelect(&rec->widget); break;
      case kOther: CancelButton(&rec->widget); break;
    }
  }
  buttons.erase(it);
}

int ColPressButton(const char* label) {
  // Searching from the back lets the newest button win: with two FINISH buttons set up, the later
  // one is pressed.
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    if ((*it)->label != label) continue;
    // The callback may cancel its own button, which frees the record and invalidates the iterator.
    // Both values are therefore copied out, and neither is touched after the call.
    ColButtonFunc func = (*it)->func;
    void* data = (*it)->data;
    func(data);
    return 1;
  }
  return 0;
}

int ColButtonShown(const char* label) {
  for (const auto& b : buttons)
    if (b->label == label) return 1;
  return 0;
}

void ColSetupCountList(const char* line, void** handle) {
  SetCountLine(line);
  if (OnWindow()) {
    const char* items[] = {line, nullptr};
    SetupList(-150, -150, "Collected:", items, handle);
  }
  // The token stands in whenever no list widget filled the word, so later changes and the cancel
  // still see a list as shown.
  if (!*handle) *handle = &count_list_token;
}

void ColModifyCountList(const char* line, void** handle) {
  if (!*handle) return;
  SetCountLine(line);
  if (*handle != &count_list_token) {
    const char* items[] = {line, nullptr};
    ModifyList(items, handle);
  }
}

void ColCancelCountList(void** handle) {
  if (!*handle) return;
  if (*handle != &count_list_token) CancelList(handle);
  *handle = nullptr;
  // The line is cleared directly, so the watcher is not told of a cancel.
  count_line.clear();
}

// The pointer is good only until the next setup, change or cancel of a count list.
const char* ColCountListLine() { return count_line.c_str(); }

void ColWatchCountList(ColCountListWatch watch) { count_watch = watch; }

void ColMarkerCubes(int count, const GeoPoint* pts) {
  const float red[3] = {1, 0, 0};
  ColMarkerCubesAs(count, pts, red, 1.0f);
}

void ColMarkerCubesAs(int count, const GeoPoint* pts, const float rgb[3], float scale) {
  if (!OnWindow() || count <= 0) return;
  // Corners lie half an edge either side of the point, so scale 1 gives an edge of exactly
  // RATIO_MARKER_SIZE times the characteristic size.
  const float half = 0.5f * scale * RATIO_MARKER_SIZE * TdgInqCharacteristicSize(ctx);
  TdgGraphAtts atts{};
  atts.color_src = TdgSrcVector;
  atts.vect_color = TdgColor{rgb[0], rgb[1], rgb[2]};
  for (int k = 0; k < count; ++k) {
    TdgVertex corner[8];
    // Bits 0, 1 and 2 of the corner number choose the side in x, y and z: corner 5 (binary 101)
    // lies at +x, -y, +z.
    for (int i = 0; i < 8; ++i)
      corner[i] = TdgVertex{pts[k].x + ((i & 1) ? half : -half),
                            pts[k].y + ((i & 2) ? half : -half),
                            pts[k].z + ((i & 4) ? half : -half)};
    // The twelve edges join corners that differ in one coordinate.
    TdgEdge e[12];
    // Each edge is stored once, from the end whose bit is clear: corner 0 gives 0-1, 0-2 and 0-4,
    // corner 3 gives only 3-7, and corner 7 none. That makes 8 * 3 / 2 = 12, which just fills the
    // array.
    int n = 0;
    for (int i = 0; i < 8; i++)
      for (int bit = 1; bit < 8; bit <<= 1)
        if (!(i & bit)) e[n++] = TdgEdge{static_cast<int16_t>(i), static_cast<int16_t>(i | bit)};
    TdgFlags flags = 0x1 | 0x2;  // colour source and vector colour
    int num_vert = 8, num_edge = 12;
    TdgGraph(ctx, &num_vert, &num_edge, e, corner, &atts, &flags);
  }
}

namespace {
bool view_corners_set = false;
TdgPickVector view_corners[4];
}  // namespace

int ColWindowCorners(TdgPickVector corners[4]) {
  if (OnWindow()) {
    int width = 0, height = 0;
    TdgGetWindowSize(ctx, &width, &height);
    // Window rows count downwards, so the lower-left corner is (0, height): an 800 by 600 window
    // is passed as 0, 600, 800, 0.
    TdgPickTransformBox(ctx, 0, height, width, 0, &corners[0], &corners[1], &corners[2],
                        &corners[3]);
    return 1;
  }
  if (!view_corners_set) return 0;
  for (int i = 0; i < 4; i++) corners[i] = view_corners[i];
  return 1;
}

void ColSetViewCorners(const TdgPickVector corners[4]) {
  // Null only drops the flag; the old corners stay in the array but are no longer read. A real
  // window takes precedence over corners set here.
  view_corners_set = corners != nullptr;
  if (corners)
    for (int i = 0; i < 4; i++) view_corners[i] = corners[i];
}

void ColShowPrompts(const char* prompt_string, void**, const char* dyn_prompt) {
  if (!uikglobal.gbl_message) return;
  if (dyn_prompt) uikglobal.gbl_message(UIK_MSG_INFO, dyn_prompt);
  if (prompt_string) uikglobal.gbl_message(UIK_MSG_INFO, prompt_string);
}

void ColNoOffPrompt(const char*, void**) {}

int ColCurrentLevel() { return gbl_kalvcurr(GET_HCHY_LEVEL, 0, 0); }

int ColSurfaceLevel() { return gbl_kalvcurr(GET_SURFTYPE, 0, 0); }

int ColReadPointFile(std::vector<float>* xyz, bool* stopped) {
  char* name = BlockingFileBox();
  if (!name) return 0;
  std::string err;
  const int n = utl_read_points(name, true, xyz, &err, stopped);
  // The name is freed before the result is tested, so success and failure both release it.
  utl_free(name);
  // A count of zero is still a successful read; only a negative count is reported as a failure to
  // open.
  if (n >= 0) return 1;
  if (uikglobal.gbl_message) uikglobal.gbl_message(UIK_MSG_CAUTION, "Could not open selected file ");
  return -1;
}

void ColMessage(const char* text) {
  if (uikglobal.gbl_message) uikglobal.gbl_message(UIK_MSG_INFO, text);
}
