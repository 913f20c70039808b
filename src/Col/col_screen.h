#pragma once
// What the pick collectors do on the screen, declared without the X
// headers (whose Region clashes with the topology's): the one pick armed on
// the modelling window, the collector buttons and the count list, and the
// display segments of the modelling window's context.
//
// The pick and the buttons are also kept in a small table of this module,
// so that a collector waits in the same way with or without a display: with
// no modelling window nothing is armed or shown, and ColPickDeliver and
// ColButtonPress (used by tests and scripted input) stand in for the click.
#include "Col/col.h"
#include "Gsw/gsw_tdgfwd.h"
#include "Tdg/tdg_pick.h"

// Hands a collector's value to its closure (the interpreter's, as set-up
// got it).
inline void col_deliver(ColClosure* closure, void* value) {
  if (closure && closure->func) closure->func(value, closure->data, nullptr);
}

// A Collectable template with its texts and hooks (the prompt hook left to
// the interpreter, which shows the prompts at level 0).
ColObjRec col_template(const char* prompt_string, const char* print_name, const char* help_text,
                       ColSetupFunc setup, ColContinFunc contin, ColDisarm disarm,
                       ColDestroy destroy, ColEcho echo, ColOffEcho off_echo);

typedef void (*ColPickFunc)(TdgPickVector* pick, void* data);
typedef void (*ColButtonFunc)(void* data);

// Arms the one pick (replacing a pick armed through this module, which is
// disarmed first); disarms it.
void col_arm_pick(ColPickFunc func, void* data);
void col_disarm_pick();
// Disarms the pick only when it was armed with this data (a collector going
// away while its pick is armed).
void col_disarm_pick_of(void* data);
// 1 when a pick is armed through this module.
int ColPickArmed();
// Hands a pick vector to the armed pick (which is used up first, as a
// click uses it up); 0 when none is armed.
int ColPickDeliver(TdgPickVector* pick);

// A collector button: its label at (x, y) (negative values count from the
// right and bottom edges), calling func(data). *handle is set (non-null);
// col_cancel_button removes it and clears *handle (nothing when null).
void col_button(int x, int y, const char* label, ColButtonFunc func, void* data, void** handle);
void col_cancel_button(void** handle);
// The FINISH, SELECT ALL and UNSELECT buttons ("   Finish   ",
// "Select All", " UnSelect"), each with its own cancel.
void col_finish_button(ColButtonFunc func, void* data, void** handle);
void col_selectall_button(ColButtonFunc func, void* data, void** handle);
void col_unselect_button(ColButtonFunc func, void* data, void** handle);
// Presses the button of this label; 0 when there is none.
int ColButtonPress(const char* label);
// 1 when a button of this label exists.
int ColButtonShown(const char* label);

// The count list "Collected:" at (-150, -150) with one line; set, change,
// remove (nothing when *handle is null). The line shown last stays
// readable through ColCountLine ("" when no list exists).
void col_count_list(const char* line, void** handle);
void col_cancel_count_list(void** handle);
const char* ColCountLine();

// The modelling window's context (null without a display).
TdgContext* col_ctx();
// Reopens (or opens a new) segment for drawing: 1 when a segment is open
// and the caller draws, then calls col_segment_show; 0 without a context.
int col_segment_open(TdgSegment* seg);
void col_segment_show(TdgSegment seg);
// Hides and frees the segment; 1 when there was one. *seg is cleared.
int col_segment_off(TdgSegment* seg);

// A red wire cube around each point (the marker of a point that is not a
// model vertex), drawn into the open segment.
void col_marker_cubes(int count, const GeoPoint* pts);
