// The collectors' pick, buttons, count list and segments.
#include "Col/col_screen.h"

#include <list>
#include <string>

#include "Gsw/gsw_prim.h"
#include "Gsw/gsw_seg.h"
#include "Tdg/tdg.h"
#include "Ugn/ugn_collect.h"
#include "Utl/utl_echo.h"

namespace {

// The pick armed through this module.
struct {
  ColPickFunc func = nullptr;
  void* data = nullptr;
  int armed = 0;
  int on_window = 0;  // also armed on the modelling window
} pick;

// The click has used up the window's pick, so only the table is cleared. That happens before func
// runs, since func often arms the next pick and clearing afterwards would wipe it out.
void WindowPick(TdgPickVector* vec, void*) {
  if (!pick.armed) return;
  ColPickFunc func = pick.func;
  void* data = pick.data;
  pick.armed = pick.on_window = 0;
  func(vec, data);
}

// Each kind has its own set-up and cancel call in the widget layer; the stored kind lets
// col_cancel_button choose the matching one.
enum Kind { PLAIN, FINISH, SELECT_ALL, UNSELECT };

struct Button {
  Kind kind;
  std::string label;
  ColButtonFunc func;
  void* data;
  void* widget = nullptr;  // the widget layer's record
};
// Stable addresses: the handles point at the entries.
std::list<Button> buttons;

// line owns the text that items[0] points into, and items[1] stays null. The record must therefore
// live as long as the widget shows it.
struct CountList {
  std::string line;
  const char* items[2] = {nullptr, nullptr};
  void* widget = nullptr;
};
// The list set or changed last, for ColCountLine; it does not own the record.
CountList* shown_list = nullptr;

void AddButton(Kind kind, const char* label, int x, int y, ColButtonFunc func, void* data,
               void** handle) {
  // The entry is stored first and its address taken afterwards, because the widget layer gets
  // pointers to the label and widget inside it. For the three special kinds x, y and the label do
  // not reach the widget layer; there the label serves the lookup by ColButtonPress.
  buttons.push_back(Button{kind, label ? label : "", func, data});
  Button* b = &buttons.back();
  *handle = b;
  switch (kind) {
    case PLAIN: SetupButton(x, y, b->label.c_str(), func, &b->widget, data); break;
    case FINISH: SetupFinish(func, data, &b->widget); break;
    case SELECT_ALL: SetupSelectAll(func, data, &b->widget); break;
    case UNSELECT: SetupUnSelect(func, data, &b->widget); break;
  }
}

}  // namespace

ColObjRec col_template(const char* prompt_string, const char* print_name, const char* help_text,
                       ColSetupFunc setup, ColContinFunc contin, ColDisarm disarm,
                       ColDestroy destroy, ColEcho echo, ColOffEcho off_echo) {
  // Value initialisation leaves the members not set below at zero or null.
  ColObjRec c{};
  c.type = Collectable;
  c.prompt_string = prompt_string;
  c.print_name = print_name;
  c.help_text = help_text;
  c.setup_func = setup;
  c.col_contin = contin;
  c.disarm = disarm;
  c.destroy = destroy;
  c.echo = echo;
  c.off_echo = off_echo;
  return c;
}

// The table is filled before the window is armed, as WindowPick gets no data of its own and reads
// func and data from there. Without a context the pick waits in the table for ColPickDeliver.
void col_arm_pick(ColPickFunc func, void* data) {
  col_disarm_pick();
  pick.func = func;
  pick.data = data;
  pick.armed = 1;
  if (TdgContext* c = col_ctx()) {
    pick.on_window = 1;
    TdgGetAsyncPick(c, WindowPick, nullptr);
  }
}

void col_disarm_pick() {
  if (pick.armed && pick.on_window && col_ctx()) TdgDisarmAsyncPick(col_ctx());
  pick.armed = pick.on_window = 0;
}

// The data pointer identifies the owner, so a collector being torn down leaves a pick armed by
// another one in place.
void col_disarm_pick_of(void* data) {
  if (pick.armed && pick.data == data) col_disarm_pick();
}

int ColPickArmed() { return pick.armed; }

int ColPickDeliver(TdgPickVector* vec) {
  if (!pick.armed) return 0;
  // Copied out before disarming, so that func can arm a new pick without it being cleared on
  // return.
  ColPickFunc func = pick.func;
  void* data = pick.data;
  col_disarm_pick();
  func(vec, data);
  return 1;
}

void col_button(int x, int y, const char* label, ColButtonFunc func, void* data, void** handle) {
  AddButton(PLAIN, label, x, y, func, data, handle);
}
void col_finish_button(ColButtonFunc func, void* data, void** handle) {
  AddButton(FINISH, "   Finish   ", 0, 0, func, data, handle);
}
void col_selectall_button(ColButtonFunc func, void* data, void** handle) {
  AddButton(SELECT_ALL, "Select All", 0, 0, func, data, handle);
}
void col_unselect_button(ColButtonFunc func, void* data, void** handle) {
  AddButton(UNSELECT, " UnSelect", 0, 0, func, data, handle);
}

void col_cancel_button(void** handle) {
  if (!handle || !*handle) return;
  for (auto it = buttons.begin(); it != buttons.end(); ++it) {
    // Handles are compared by address with the list entries. *handle is cleared below even when no
    // entry matches.
    if (&*it != *handle) continue;
    switch (it->kind) {
      case PLAIN: CancelButton(&it->widget); break;
      case FINISH: CancelFinish(&it->widget); break;
      case SELECT_ALL: CancelSelectAll(&it->widget); break;
      case UNSELECT: CancelUnSelect(&it->widget); break;
    }
    buttons.erase(it);
    break;
  }
  *handle = nullptr;
}

int ColButtonPress(const char* label) {
  for (Button& b : buttons) {
    // The comparison is exact, blanks included: the finish button answers to "   Finish   " and
    // not to "Finish". With equal labels the button made first is pressed.
    if (b.label != label) continue;
    // func may cancel its own button, which erases b, so both values are copied first and the loop
    // is left right after the call.
    ColButtonFunc func = b.func;
    void* data = b.data;
    func(data);
    return 1;
  }
  return 0;
}

int col_screen_button_shown(const char* label) {
  for (const Button& b : buttons)
    if (b.label == label) return 1;
  return 0;
}

// *handle must be null before the first call, as that is how a new list is told from a change to
// an existing one.
void col_count_list(const char* line, void** handle) {
  CountList* l = static_cast<CountList*>(*handle);
  const bool fresh = l == nullptr;
  if (fresh) l = new CountList;
  l->line = line;
  // Taken again on each call, since assigning the string may move its characters.
  l->items[0] = l->line.c_str();
  if (fresh) {
    SetupList(-150, -150, "Collected:", l->items, &l->widget);
    *handle = l;
  } else {
    ModifyList(l->items, &l->widget);
  }
  shown_list = l;
}

void col_cancel_count_list(void** handle) {
  CountList* l = static_cast<CountList*>(*handle);
  if (!l) return;
  CancelList(&l->widget);
  // Another list shown later keeps its place as the readable one.
  if (shown_list == l) shown_list = nullptr;
  delete l;
  *handle = nullptr;
}

// The pointer is into the list's own string, so it holds only until that list is changed or
// cancelled.
const char* ColCountLine() { return shown_list ? shown_list->line.c_str() : ""; }

// Batch runs count as having no display, even if ctx is set.
TdgContext* col_ctx() { return batch_run ? nullptr : ctx; }

int col_segment_open(TdgSegment* seg) {
  TdgContext* c = col_ctx();
  if (!c) return 0;
  // *seg is overwritten only on success, so after a failed open the caller still has its old
  // segment.
  TdgSegment s = TdgOpenSegment(c, *seg);
  if (!s) return 0;
  *seg = s;
  return 1;
}

void col_segment_show(TdgSegment seg) {
  TdgContext* c = col_ctx();
  if (!c || !seg) return;
  TdgCloseSegment(c);
  TdgOnSegment(c, seg);
}

// The handle is cleared and 1 returned even when the context is gone and there is nothing left to
// free it from.
int col_segment_off(TdgSegment* seg) {
  if (!*seg) return 0;
  if (TdgContext* c = col_ctx()) {
    TdgOffSegment(c, *seg);
    TdgFreeSegment(c, *seg);
  }
  *seg = nullptr;
  return 1;
}

void col_marker_cubes(int count, const GeoPoint* pts) {
  TdgContext* c = col_ctx();
  if (!c || count <= 0) return;
  // Half the cube's side, scaled with the context's characteristic size so that markers keep their
  // proportion to the scene.
  const float half = 0.5f * RATIO_MARKER_SIZE * TdgInqCharacteristicSize(c);
  // Corner numbers are bit patterns: 1 is +x, 2 is +y, 4 is +z, so corner 5 lies at +x, -y, +z.
  // Each edge joins two corners that differ in one bit, such as 1 and 3 along y.
  static const TdgEdge edges[12] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                    {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  TdgGraphAtts atts{};
  atts.color_src = TdgSrcVector;
  atts.vect_color = TdgColor{1, 0, 0};
  TdgFlags flags = 0x1 | 0x2;
  for (int k = 0; k < count; ++k) {
    TdgVertex corner[8];
    for (int i = 0; i < 8; ++i)
      corner[i] = TdgVertex{pts[k].x + ((i & 1) ? half : -half),
                            pts[k].y + ((i & 2) ? half : -half),
                            pts[k].z + ((i & 4) ? half : -half)};
    // TdgGraph takes the edges and counts through non-const pointers, so each cube gets fresh
    // copies and the static table stays as it is.
    TdgEdge e[12];
    for (int i = 0; i < 12; ++i) e[i] = edges[i];
    int nv = 8, ne = 12;
    TdgGraph(c, &nv, &ne, e, corner, &atts, &flags);
  }
}
