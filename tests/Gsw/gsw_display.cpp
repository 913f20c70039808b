/*
 * Gives tests a display list without a window and reads back what was drawn into it. DisplayScope
 * points the global ctx at one context kept here, and drawing code then fills that context's list
 * until the scope ends. The context, the list of opened segments and the saved batch_run are
 * shared by the whole program, so scopes must not overlap. The reading functions walk the linked
 * nodes of a segment and return copies.
 */
#include "Gsw/gsw_display.h"

#include "Gsw/gsw_defseg.h"
#include "Gsw/gsw_seg.h"
#include "Gsw/gsw_update.h"
#include "Tdg/tdg.h"
#include "Tdg/tdg_fixture.h"
#include "Utl/utl_echo.h"

namespace gt {

namespace {
TdgContext context;
std::vector<TdgSegment> made;
int batch_before = 0;
}  // namespace

DisplayScope::DisplayScope() {
  // A modelling window exists: not a batch run.
  batch_before = batch_run;
  batch_run = 0;
  tdg_listonly_ctx(&context);
  batch_mode = 1;
  ctx = &context;
  gsw_Init();
}

// The order matters: FreeGswSegments works through ctx, so ctx is cleared only after the segments
// and the list are gone.
DisplayScope::~DisplayScope() {
  // The model display's segments, then the list with what is left in it.
  FreeGswSegments();
  // Only segments from OpenFresh are in this list; the model display's own are found through their
  // records.
  for (TdgSegment s : made) TdgFreeSegment(&context, s);
  made.clear();
  tdg_free_list(&context);
  gsw_InitDefaultSegment();
  batch_mode = 0;
  ctx = nullptr;
  batch_run = batch_before;
}

void FreeGswSegments() {
  std::vector<TdgSegment> segs;
  for (int level = 0; level < GSW_NUM_LEVELS; ++level)
    for (int kind = 0; kind < 3; ++kind) segs.push_back(gsw_CoreSegment(level, kind)->handle);
  for (int f = 0; f < GSW_NUM_FEATURES; ++f) segs.push_back(gsw_FeatureSegment(f)->handle);
  // The default segment's handle counts only once its record is marked initialized.
  if (gsw_DefaultSegment()->initialized) segs.push_back(gsw_DefaultSegment()->handle);
  if (ctx->open_segment) TdgCloseSegment(ctx);
  for (TdgSegment s : segs) TdgFreeSegment(ctx, s);
  gsw_InitDefaultSegment();
}

namespace {
// Node is the vector or polygon structure. The cast relies on both starting with the common
// TdgXStructNode links.
template <class Node>
std::vector<Drawn> Nodes(TdgXStructRef* ref) {
  std::vector<Drawn> out;
  if (!ref) return out;
  for (TdgXStructNode* n = ref->structure; n; n = n->next) {
    auto* node = reinterpret_cast<Node*>(n);
    Drawn d;
    d.pts.assign(node->coords, node->coords + node->num_vert);
    d.rgb[0] = node->color_tdg.r;
    d.rgb[1] = node->color_tdg.g;
    d.rgb[2] = node->color_tdg.b;
    out.push_back(d);
  }
  return out;
}
}  // namespace

std::vector<Drawn> SegVectors(TdgSegment seg) { return seg ? Nodes<TdgXStructVect>(seg->vect_ref) : std::vector<Drawn>{}; }
std::vector<Drawn> SegPolygons(TdgSegment seg) { return seg ? Nodes<TdgXStructPoly>(seg->poly_ref) : std::vector<Drawn>{}; }
bool SegIsOn(TdgSegment seg) { return seg && seg->vect_ref->on; }

TdgSegment OpenFresh() {
  TdgSegment s = TdgOpenSegment(ctx, nullptr);
  if (s) made.push_back(s);
  return s;
}
void CloseOpen() { TdgCloseSegment(ctx); }

void DefaultVectorColor(float rgb[3]) {
  const TdgColor c = TdgVectAttsDefault()->vect_color;
  rgb[0] = c.r;
  rgb[1] = c.g;
  rgb[2] = c.b;
}

// Two own segments and the default structures make six references, so the result is 3.
size_t SegmentCount() {
  // Every segment holds one vector and one polygon reference.
  size_t refs = 0;
  for (TdgXStructNode* n = ctx->struct_head; n; n = n->next) ++refs;
  return refs / 2;
}

size_t PointCount(const std::vector<Drawn>& nodes) {
  size_t n = 0;
  for (const Drawn& d : nodes) n += d.pts.size();
  return n;
}

}  // namespace gt
