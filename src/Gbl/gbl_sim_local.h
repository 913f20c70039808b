#pragma once
// What the simulation attribute pages share between their source files:
// the active entries, the highlight segments, the refusals and the
// collectors of their commands.
#include <cstdint>
#include <string>
#include <vector>

#include "Col/col_list.h"
#include "Col/col_picks.h"
#include "Gas/gas.h"
#include "Gbl/gbl_sim.h"
#include "Gsw/gsw_tdgfwd.h"

// The list, selector and FINISH services of the widget layer
// (Ugn/ugn_collect.h) and the segments of the graphics layer, declared without the X headers that clash with the
// topology's names.
typedef void (*UgnActionFunc)(void*);
void SetupFinish(UgnActionFunc finish_func, void* client_data, void** finish_data);
void CancelFinish(void** finish_data);
void SetupList(int Nx, int Ny, const char* title, const char* const* list_items,
               void** list_data);
void ModifyList(const char* const* list_items, void** list_data);
void CancelList(void** list_data);
int BlockingSelector(const char* const* options);
TdgSegment TdgOpenSegment(TdgContext* ctx, TdgSegment handle);
void TdgCloseSegment(TdgContext* ctx);
void TdgOnSegment(TdgContext* ctx, TdgSegment handle);
void TdgOffSegment(TdgContext* ctx, TdgSegment handle);
void TdgFreeSegment(TdgContext* ctx, TdgSegment handle);

namespace gbl_sim_local {

extern int cur_matnum;
extern int cur_gpnum;
extern int cur_spring_num;
extern int cur_spdsheet_num;

// A highlight of a show command: its segment, its FINISH button and the
// entities drawn.
struct HiliteSeg {
  TdgSegment seg = nullptr;
  void* finish = nullptr;
  std::vector<void*> drawn;
};
// Clears an earlier highlight, opens a new segment and makes it the one
// the show queries report.
void seg_open(HiliteSeg* h);
// Closes the segment, switches it on and adds a FINISH button running off.
void seg_show(HiliteSeg* h, void (*off)(void*));
// Hides and frees the segment, removes the button, forgets the entities.
void seg_off(HiliteSeg* h);

// The refusal of a taken name: "<name> exists; <what> not created ".
void refuse_name(const char* name, const char* what);
// A message box without buttons.
void message_box(const char* line);
// The message hook at level 0.
void info(const char* text);

// The geometry-level regions and faces in model order (the level's model
// current while they are collected; the caller's model restored).
std::vector<Region*> geo_regions();
std::vector<Face*> geo_faces();
std::vector<Edge*> geo_edges();
std::vector<Vertex*> geo_vertices();

// A null-terminated list of name copies for the list widgets.
struct NameList {
  std::vector<std::string> names;
  std::vector<const char*> ptrs;
  const char* const* c_list();
};
// The scroll list over the names: the chosen 0-based index, -1 for none.
int scroll_pick(const NameList& list);
// The names as heap copies (utl_free each and the array), null-terminated.
void to_heap(const NameList& list, char*** names, int* count);
// The selector over "cancel" and the names: the chosen index (0 "cancel").
int selector_pick(const NameList& list);

// An attribute table as its delete command sees it: the store's count,
// the number at a list position and the removal, the page's pick from its
// list (a 1-based position, below 1 for none), and the refusal of deleting
// the table's last entry.
struct TableOps {
  void (*count)(int* num);
  void (*num_at)(int position, int* num);
  void (*erase)(int num);
  int (*pick)();
  void (*refuse)(const char* text);
  const char* last_text;
};
// Deletes the entry picked from the table's list, unless it is the last
// one, and makes the first entry current (*cur). Answers the deleted
// entry's number, or -1 when nothing was deleted.
int delete_picked(const TableOps& table, int* cur);
// Every shell layer of the geometry faces' property sets whose field
// names `from` takes `to`.
void repoint_layers(int gasLP::*field, int from, int to);

// The box of the material and geometric property pages.
void BuildmboxMPList();
void BuildmboxGPList();

}  // namespace gbl_sim_local
