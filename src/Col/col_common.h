#pragma once
// What the collectors of the modelling window share: the window's graphics
// context and current level, the working segment that shows what has been
// collected so far, the marker cube of points that are not model vertices,
// the "Collected:" count list and growable pick arrays.
#include <cstdlib>

#include "Col/col.h"
#include "Gsw/gsw_tdgfwd.h"

// The modelling window's graphics context; null without a window (batch runs
// and headless tests): a collector then arms no pick and just waits.
TdgContext* col_ctx();
// The current hierarchy level (GEO 0 ... MSH 4), read at each pick.
int col_level();

// The working segment: *segment is 0 while none exists. Rebuild reopens it
// (creating it the first time), lets draw fill it, closes it and shows it;
// Remove hides and frees it. Nothing happens without a context.
typedef void (*ColDrawFunc)(void* data);
void col_seg_rebuild(TdgSegment* segment, ColDrawFunc draw, void* data);
void col_seg_remove(TdgSegment* segment);

// A wire cube around p (half edge: half the marker size, RATIO_MARKER_SIZE
// times the view's characteristic size) in colour rgb, drawn into the open
// segment of the context.
void col_marker_cube(const float p[3], const float rgb[3]);

// The count list titled "Collected:" at (-150, -150): one line made from
// format ("%d vertices", "%d edges", "%d faces") and count. Show creates it,
// Update changes its line, Cancel removes it; *list_data is null while none.
void col_count_list_show(void** list_data, const char* format, int count);
void col_count_list_update(void** list_data, const char* format, int count);
void col_count_list_cancel(void** list_data);

// Makes room for one more entry of a pick array holding count entries:
// when count has reached *alloc, *alloc grows by step (from 0 to step) and
// the array is reallocated from the program heap.
void* col_grow(void* array, int count, int* alloc, int step, size_t entry_size);
template <typename T>
inline void col_grow(T** array, int count, int* alloc, int step) {
  *array = static_cast<T*>(col_grow(*array, count, alloc, step, sizeof(T)));
}
