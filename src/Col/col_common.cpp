/*
 * Supplies the segment, marker, count-list and array helpers that collectors share. The state
 * lives in handles owned by the caller, where zero or null means that nothing exists yet; the
 * helpers write the handle back, so removing or cancelling twice does no harm. The marker cube
 * opens no segment itself and therefore belongs inside a draw function run by col_seg_rebuild.
 */
#include "Col/col_common.h"

#include <cstdio>

#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_prim.h"
#include "Gsw/gsw_seg.h"
#include "Tdg/tdg.h"
#include "Ugn/ugn_collect.h"
#include "Utl/utl_mem.h"

TdgContext* col_ctx() { return ctx; }

int col_level() { return gbl_kalvcurr(GET_HCHY_LEVEL, 0, 0); }

void col_seg_rebuild(TdgSegment* segment, ColDrawFunc draw, void* data) {
  TdgContext* c = col_ctx();
  if (!c) return;
  *segment = TdgOpenSegment(c, *segment);
  if (draw) draw(data);
  TdgCloseSegment(c);
  TdgOnSegment(c, *segment);
}

void col_seg_remove(TdgSegment* segment) {
  TdgContext* c = col_ctx();
  if (!c || !*segment) return;
  TdgOffSegment(c, *segment);
  TdgFreeSegment(c, *segment);
  *segment = 0;
}

void col_marker_cube(const float p[3], const float rgb[3]) {
  TdgContext* c = col_ctx();
  if (!c) return;
  const float h = 0.5f * RATIO_MARKER_SIZE * TdgInqCharacteristicSize(c);
  TdgVertex v[8];
  // Bits 0, 1 and 2 of the index choose the side in x, y and z: corner 5 lies at +h, -h, +h.
  for (int i = 0; i < 8; i++) {
    v[i].x = p[0] + ((i & 1) ? h : -h);
    v[i].y = p[1] + ((i & 2) ? h : -h);
    v[i].z = p[2] + ((i & 4) ? h : -h);
  }
  // The twelve edges join corners that differ in one coordinate.
  TdgEdge e[12];
  int n = 0;
  // An edge starts at the corner whose bit is clear, so it is stored once: corner 0 gives 0-1, 0-2
  // and 0-4, corner 7 gives none.
  for (int i = 0; i < 8; i++)
    for (int bit = 1; bit < 8; bit <<= 1)
      if (!(i & bit)) e[n++] = TdgEdge{static_cast<int16_t>(i), static_cast<int16_t>(i | bit)};
  TdgGraphAtts atts{};
  atts.color_src = TdgSrcVector;
  atts.vect_color = TdgColor{rgb[0], rgb[1], rgb[2]};
  TdgFlags flags = 0x3;  // colour source and vector colour
  int num_vert = 8, num_edge = 12;
  TdgGraph(c, &num_vert, &num_edge, e, v, &atts, &flags);
}

namespace {

// The list's one line; the list keeps its own copy of the items.
void count_line(char* line, size_t size, const char* format, int count) {
  std::snprintf(line, size, format, count);
}

}  // namespace

void col_count_list_show(void** list_data, const char* format, int count) {
  char line[64];
  count_line(line, sizeof line, format, count);
  const char* items[] = {line, nullptr};
  SetupList(-150, -150, "Collected:", items, list_data);
}

void col_count_list_update(void** list_data, const char* format, int count) {
  if (!*list_data) return;
  char line[64];
  count_line(line, sizeof line, format, count);
  const char* items[] = {line, nullptr};
  ModifyList(items, list_data);
}

void col_count_list_cancel(void** list_data) {
  if (*list_data) CancelList(list_data);
  *list_data = nullptr;
}

void* col_grow(void* array, int count, int* alloc, int step, size_t entry_size) {
  // Call this before storing the entry. With step 10, a count of 10 in an array of 10 grows it to
  // 20, and the returned pointer replaces the old one.
  if (count < *alloc) return array;
  *alloc = *alloc ? *alloc + step : step;
  return utl_realloc(array, static_cast<unsigned>(*alloc * entry_size));
}
