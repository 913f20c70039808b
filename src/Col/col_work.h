#pragma once
// What the pick collectors share around their picks: the one pick armed on
// the modelling window, the working display segment, the collector buttons
// and the "Collected:" count list. Declared without the X headers, so that
// the collectors, which walk the topology, can use them.
//
// Without a modelling window (no graphics context, or a batch run) nothing
// is drawn and no widget is made, but the armed pick and the buttons are
// still recorded here: ColPickDeliver and ColPressButton hand them a pick or
// a press as the window or the button would.
#include <vector>

#include "Col/col.h"
#include "Geo/geo.h"
#include "Gsw/gsw_tdgfwd.h"
#include "Tdg/tdg_pick.h"
#include "Utl/utl_mem.h"

// A Collectable template with its texts and hooks (the prompt hook left to
// the interpreter, which shows the prompts at level 0).
constexpr ColObjRec ColTemplate(const char* prompt_string, const char* print_name,
                                const char* help_text, ColSetupFunc setup, ColContinFunc contin,
                                ColDisarm disarm, ColDestroy destroy, ColEcho echo,
                                ColOffEcho off_echo) {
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

// Frees a block of the program's allocator when there is one (the
// allocator reports a null block).
inline void ColFree(void* block) {
  if (block) utl_free(block);
}

// A prompt hook that shows the parameter's own prompt, when there is one,
// then the collector's, both at level 0 (what the interpreter does for a
// template without one); and the off-prompt hook that has nothing to take
// away.
void ColShowPrompts(const char* prompt_string, void** prompt_data, const char* dyn_prompt);
void ColNoOffPrompt(const char* prompt_string, void** prompt_data);

// The release, Disarm and Destroy hooks of a collector whose working state
// Data (made with utl_malloc) keeps the value it made in its `result`
// (utl_malloc'ed too) and has nothing else to undo but what Drop, when
// given, takes away first. Disarm reports no working segment.
template <class Data, void (*Drop)(Data*) = nullptr>
struct ColPlainState {
  static void Release(void* arg_data) {
    auto* d = static_cast<Data*>(arg_data);
    if (!d) return;
    if constexpr (Drop != nullptr) Drop(d);
    utl_free(d->result);
    utl_free(d);
  }
  static int Disarm(void*, void* arg_data) {
    Release(arg_data);
    return 0;
  }
  static void Destroy(void*, void* arg_data) { Release(arg_data); }
};

// Hands a collector's value to the closure its starter gave it.
inline void ColHandOver(ColClosure* closure, void* value, ColObj self = nullptr) {
  if (closure && closure->func) closure->func(value, closure->data, self);
}

// Hands the closure a copy of value made with utl_malloc and kept in
// *result, which the collector frees when it goes.
template <class T>
void ColHandOverCopy(ColClosure* closure, T** result, const T& value, ColObj self = nullptr) {
  *result = static_cast<T*>(utl_malloc(sizeof(T)));
  **result = value;
  ColHandOver(closure, *result, self);
}

typedef void (*ColPickFunc)(TdgPickVector* pick, void* data);
typedef void (*ColButtonFunc)(void* data);

// Arms the one pick: the next pick on the modelling window goes to
// func(pick, data) once. A pick armed before is disarmed first.
void ColArmPick(ColPickFunc func, void* data);
// Disarms the pick (nothing when none is armed).
void ColDisarmPick();
// 1 while a pick is armed (for data).
int ColPickArmed();
int ColPickArmedFor(void* data);
// Disarms the pick only when it is armed for data (a collector going away).
void ColDisarmPickOf(void* data);
// Hands pick to the armed callback as the window would; 0 when no pick was
// armed.
int ColPickDeliver(const TdgPickVector* pick);

// The working segment of a collector: draw(data) runs with the segment
// (created when *segment is null) open and emptied; it is then closed and
// shown. Nothing happens without a modelling window.
void ColSegRebuild(TdgSegment* segment, void (*draw)(void*), void* data);
// The same in two steps: ColSegOpen opens the segment (created when
// *segment is null) emptied and returns 1, then the caller draws and calls
// ColSegShow; 0 (nothing opened) without a modelling window.
int ColSegOpen(TdgSegment* segment);
void ColSegShow(TdgSegment segment);
// Hides and frees the segment; 1 when there was one, with *segment cleared.
int ColSegRemove(TdgSegment* segment);

// The echo of a delivered value: draw(argument) into a new segment kept
// in *echo_data; ColEchoOff hides and frees it.
void ColEchoShow(void** echo_data, void (*draw)(void*), void* argument);
void ColEchoOff(void** echo_data);

// Buttons kept in the caller's word until the matching cancel, which clears
// the word. FINISH, SELECT ALL and UNSELECT are the interpreter's three;
// the others stand at (x, y) with their label.
void ColSetupFinish(ColButtonFunc func, void* data, void** handle);
void ColSetupSelectAll(ColButtonFunc func, void* data, void** handle);
void ColSetupUnSelect(ColButtonFunc func, void* data, void** handle);
void ColSetupButton(int x, int y, const char* label, ColButtonFunc func, void* data,
                    void** handle);
void ColCancelButton(void** handle);  // any of the four kinds
// Labels under which ColPressButton finds the three standard buttons.
extern const char* const COL_FINISH_LABEL;
extern const char* const COL_SELECTALL_LABEL;
extern const char* const COL_UNSELECT_LABEL;
// Presses the most recent button with this label; 0 when there is none.
int ColPressButton(const char* label);
// 1 when a button with this label is set up.
int ColButtonShown(const char* label);

// The "Collected:" list at (-150, -150) with its one line.
void ColSetupCountList(const char* line, void** handle);
void ColModifyCountList(const char* line, void** handle);
void ColCancelCountList(void** handle);
// The line of the count list shown last ("" when none is shown).
const char* ColCountListLine();
// Calls watch(line) each time a count list is set up or changed (null
// stops it).
typedef void (*ColCountListWatch)(const char* line);
void ColWatchCountList(ColCountListWatch watch);

// The pick vectors of the corners of the whole modelling window
// (lower-left, lower-right, upper-right, upper-left); 0 when there is no
// window and no view box was set.
int ColWindowCorners(TdgPickVector corners[4]);
// The corners used when there is no modelling window (tests; null clears).
void ColSetViewCorners(const TdgPickVector corners[4]);

// A wire cube around each point (the marker of a point that is not a
// model vertex), its edge RATIO_MARKER_SIZE times the view's characteristic
// size, drawn into the open segment.
void ColMarkerCubes(int count, const GeoPoint* pts);
// The same cubes in colour rgb, their edge `scale` times that length.
void ColMarkerCubesAs(int count, const GeoPoint* pts, const float rgb[3], float scale);

// The modelling window's graphics context; null without a window (no
// context, or a batch run).
TdgContext* ColContext();

// The hierarchy level picks are made at (the program state's current one).
int ColCurrentLevel();
// The level whose faces the active menu page works on (face picks of the
// surface collectors).
int ColSurfaceLevel();

// Asks for a point file with the file box (any file) and reads its points,
// three floats each, into *xyz, stopping at the first line that does not
// hold three numbers (*stopped then set). 1 when read; 0 when no file was
// chosen; -1 after "Could not open selected file " (level 1).
int ColReadPointFile(std::vector<float>* xyz, bool* stopped);

// A message through the message hook (level 0 information).
void ColMessage(const char* text);
