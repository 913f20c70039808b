#pragma once
// Parameter segments kept for large loops, so that a vertex look-up in a
// face holding a loop of thousands of uses visits the few uses near the
// point instead of walking the ring.
//
// A kept loop (one whose box red_loopbox keeps) holds, per edge-use of its
// first loop-use, the segment from its start's (u, v) to its mate's start
// (u, v), binned by the v-band of the segment (a horizontal ray at v meets
// only segments of v's band) and by the (u, v) cell of its start. Every
// upkeep hook of red_loopbox also names the edge-uses whose segment may have
// changed; they are read again before the next look-up.
#include "Red/red_geom.h"

// The uses of l near c and the crossings of c's ray with l's segments, as
// the walk in ring order finds them: `vu`, `u`, `v` of the use least far
// from c within c's tolerances (vu null when none), and in *crossings the
// number of segments red_seg_intrct counts (when crossings is not null).
// 0 when the index cannot prove the walk's answer (l not kept, a tie in
// distance, tolerances or a point the cells cannot hold): walk l then.
struct Red_lsegs_hit {
  Vertexuse* vu;
  float u, v;
};
int red_lsegs_find(Loop* l, const Map_pnt* c, Red_lsegs_hit* hit, int* crossings);

// Upkeep (called by red_loopbox's hooks and the mate links).
void red_lsegs_touch_eu(Edgeuse* eu);
void red_lsegs_touch_key(const void* vu_or_block);
void red_lsegs_turned(Loopuse* lu);
void red_lsegs_killed(Desc_type kind, void* x);
void red_lsegs_clear();
