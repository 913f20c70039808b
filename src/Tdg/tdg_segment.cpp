// The display list of a graphics context: the reference list of vector and
// polygon structures, segments, primitives and their attribute blocks.
#include <cmath>
#include <cstddef>
#include <cstring>

#include <X11/StringDefs.h>

#include "Tdg/tdg.h"
#include "Utl/utl_mem.h"

namespace {

// Builds and edits the display list that the traversal walks. Client calls such as TdgVector merge
// the caller's attributes with defaults, allocate a node with its vertices behind it and append it
// through link_prim to the open segment or, with none open, to the context's default structures.
// The references hang in one list as vector and polygon pairs, starting with the default pair from
// TdgXStructInitialize, which has to run before the other calls on a context. Adding primitives
// requests no redraw; switching a segment on or off does, unless batch_mode is set.
TdgVectAtts VectAttsDef = {TdgSrcDefault, {0.95f, 0.6f, 0.01f}, nullptr, TdgMDMD, -1.0f};
TdgPolygonAtts PolygonAttsDef = {TdgSrcDefault, {0.95f, 0.6f, 0.01f}, nullptr, nullptr, -1.0f};
// Const, unlike the two above: _TdgSetVectAttsDef changes the default colour of vectors but not
// that of graphs.
const TdgGraphAtts GraphAttsDef = {TdgSrcDefault, {0.95f, 0.6f, 0.01f}, nullptr, -1.0f};

#define FIELD(T, f) static_cast<int>(sizeof(T::f))
#define OFFSET(T, f) static_cast<int>(offsetof(T, f))
// Sizes here pair index by index with the offsets in VectAttsOff. The index is also the bit number
// in the caller's flags (bit 1 is vect_color, bit 4 shade), so both tables keep this order.
const int VectAttsVec[5] = {FIELD(TdgVectAtts, color_src), FIELD(TdgVectAtts, vect_color),
                            FIELD(TdgVectAtts, v_colors), FIELD(TdgVectAtts, vect_conn),
                            FIELD(TdgVectAtts, shade)};
const int VectAttsOff[5] = {OFFSET(TdgVectAtts, color_src), OFFSET(TdgVectAtts, vect_color),
                            OFFSET(TdgVectAtts, v_colors), OFFSET(TdgVectAtts, vect_conn),
                            OFFSET(TdgVectAtts, shade)};
const int PolygonAttsVec[5] = {FIELD(TdgPolygonAtts, color_src), FIELD(TdgPolygonAtts, poly_color),
                               FIELD(TdgPolygonAtts, v_colors), FIELD(TdgPolygonAtts, normals),
                               FIELD(TdgPolygonAtts, shade)};
const int PolygonAttsOff[5] = {OFFSET(TdgPolygonAtts, color_src), OFFSET(TdgPolygonAtts, poly_color),
                               OFFSET(TdgPolygonAtts, v_colors), OFFSET(TdgPolygonAtts, normals),
                               OFFSET(TdgPolygonAtts, shade)};
// Without a vect_conn entry, shade is bit 3 here but bit 4 for vectors and polygons.
const int GraphAttsVec[4] = {FIELD(TdgGraphAtts, color_src), FIELD(TdgGraphAtts, vect_color),
                             FIELD(TdgGraphAtts, v_colors), FIELD(TdgGraphAtts, shade)};
const int GraphAttsOff[4] = {OFFSET(TdgGraphAtts, color_src), OFFSET(TdgGraphAtts, vect_color),
                             OFFSET(TdgGraphAtts, v_colors), OFFSET(TdgGraphAtts, shade)};
#undef FIELD
#undef OFFSET

// A new node of the given size with n vertices behind it; coords is set by
// the caller from the returned pointer.
template <class T>
T* new_prim(int n) {
  // Header and vertices share one block, so a single utl_free releases both and coords must not be
  // freed on its own. n must not be negative.
  size_t bytes = sizeof(T) + static_cast<size_t>(n) * sizeof(TdgVertex);
  T* node = static_cast<T*>(utl_calloc(1, static_cast<unsigned>(bytes)));
  node->coords = reinterpret_cast<TdgVertex*>(reinterpret_cast<char*>(node) + sizeof(T));
  return node;
}

// Appends node to the open segment's structure or to the default one. A null *last stands for an
// empty list: node then replaces ref->structure, so the old nodes must be cleared before the last
// pointer is reset.
void link_prim(TdgContext* ctx, TdgXStructNode* node, TdgXStructNode** seg_last, TdgXStructRef* seg_ref,
               TdgXStructNode** def_last, TdgXStructRef* def_ref) {
  TdgXStructNode** last = ctx->segment_open ? seg_last : def_last;
  TdgXStructRef* ref = ctx->segment_open ? seg_ref : def_ref;
  if (*last == nullptr) {
    node->prev = node->next = nullptr;
    ref->structure = node;
    // The default polygon reference starts off and TdgErase switches both default ones off, so the
    // first primitive turns its reference on. A segment waits for TdgOnSegment instead.
    if (!ctx->segment_open) ref->on = 1;
  } else {
    node->prev = *last;
    node->next = nullptr;
    (*last)->next = node;
  }
  *last = node;
}

// batch_mode is one flag shared by the contexts, so a batch started for one holds back these
// redraws for the others too.
void redraw_unless_batch(TdgContext* ctx) {
  if (!batch_mode) TdgXRequestTraversal(ctx);
}

unsigned short color_component(float c) { return static_cast<unsigned short>(static_cast<int>(c * 255) << 8); }

}  // namespace

const TdgVectAtts* TdgVectAttsDefault() { return &VectAttsDef; }
const TdgPolygonAtts* TdgPolygonAttsDefault() { return &PolygonAttsDef; }
const TdgGraphAtts* TdgGraphAttsDefault() { return &GraphAttsDef; }

// Affects polygons built afterwards; nodes already in a list hold their own copy of the colour.
void _TdgSetPolygonAttsDef(TdgColor* color) { PolygonAttsDef.poly_color = *color; }
void _TdgSetVectAttsDef(TdgColor* color) { VectAttsDef.vect_color = *color; }

// Bit i of the flags takes field i from clientatts, a clear bit takes it from defatts. With the
// vector tables, flags 0x12 (bits 1 and 4) give the caller's colour and shade and defaults for the
// rest. Null flags or null clientatts mean defaults throughout.
void bld_att_block(int fields, const int* sizevec, const int* offsetvec, const TdgFlags* clientflags,
                   const void* clientatts, const void* defatts, void* outatts) {
  TdgFlags flags = clientflags ? *clientflags : 0;
  for (int i = 0; i < fields; i++) {
    const void* from = ((flags >> i) & 1u) && clientatts ? clientatts : defatts;
    std::memcpy(static_cast<char*>(outatts) + offsetvec[i], static_cast<const char*>(from) + offsetvec[i],
                static_cast<size_t>(sizevec[i]));
  }
}

// --- reference list ---------------------------------------------------------

void _TdgXLinkRef(TdgContext* ctx, TdgXStructNode* node) {
  node->prev = ctx->reference_last;
  node->next = nullptr;
  ctx->reference_last->next = node;
  ctx->reference_last = node;
}

void _TdgXUnlinkRef(TdgContext* ctx, TdgXStructNode* node) {
  if (!node) return;
  if (node->prev) node->prev->next = node->next;
  if (node->next) node->next->prev = node->prev;
  // Moving reference_last back keeps the next _TdgXLinkRef from writing to a node that is about to
  // be freed.
  if (ctx->reference_last == node) ctx->reference_last = node->prev;
}

TdgXStructRef* TdgXNewRef(TdgContext* ctx, TdgXStructNode* structure) {
  auto* ref = static_cast<TdgXStructRef*>(utl_calloc(1, sizeof(TdgXStructRef)));
  ref->hdr.type = TdgXRefNode;
  ref->on = 0;
  ref->structure = structure;
  _TdgXLinkRef(ctx, &ref->hdr);
  return ref;
}

TdgXStructNode* TdgXStructInitialize(TdgContext* ctx) {
  auto* head = static_cast<TdgXStructRef*>(utl_calloc(1, sizeof(TdgXStructRef)));
  head->hdr.type = TdgXRefNode;
  head->on = 1;
  head->structure = nullptr;
  ctx->reference_last = &head->hdr;
  ctx->def_vect = head;
  // The traversal steps by two, from the head for vectors and from its successor for polygons, so
  // references have to be added and removed in such pairs.
  ctx->def_poly = TdgXNewRef(ctx, nullptr);
  ctx->def_vect_last = ctx->def_poly_last = nullptr;
  ctx->segment_open = 0;
  return &head->hdr;
}

void TdgXNewSeg(TdgContext* ctx, TdgXStructRef** vect_ref, TdgXStructRef** poly_ref) {
  *vect_ref = ctx->segment_vect = TdgXNewRef(ctx, nullptr);
  *poly_ref = ctx->segment_poly = TdgXNewRef(ctx, nullptr);
  ctx->segment_vect_last = ctx->segment_poly_last = nullptr;
  ctx->segment_open = 1;
}

// Expects both structures to be cleared already, as TdgOpenSegment does: with null last pointers
// link_prim starts a new list and overwrites ref->structure without freeing it.
void TdgXOpenSegment(TdgContext* ctx, TdgXStructRef* vect_ref, TdgXStructRef* poly_ref) {
  ctx->segment_vect = vect_ref;
  ctx->segment_poly = poly_ref;
  ctx->segment_vect_last = ctx->segment_poly_last = nullptr;
  ctx->segment_open = 1;
}

void TdgXCloseSegment(TdgContext* ctx) {
  ctx->segment_vect = ctx->segment_poly = nullptr;
  ctx->segment_vect_last = ctx->segment_poly_last = nullptr;
  ctx->segment_open = 0;
}

void TdgXOnSegment(TdgXStructRef* vect_ref, TdgXStructRef* poly_ref) { vect_ref->on = poly_ref->on = 1; }
void TdgXOffSegment(TdgXStructRef* vect_ref, TdgXStructRef* poly_ref) { vect_ref->on = poly_ref->on = 0; }

// Leaves the reference linked, but empty and off. next is read before the free because it lives in
// the node. The matching last pointer in ctx is untouched, so callers that go on adding primitives
// have to null it.
void TdgXStructClear(TdgXStructRef* ref) {
  TdgXStructNode* n = ref->structure;
  while (n) {
    TdgXStructNode* next = n->next;
    utl_free(n);
    n = next;
  }
  ref->on = 0;
  ref->structure = nullptr;
}

// Frees the two references but not the nodes under them, so TdgXStructClear has to run first.
void TdgXFreeSegment(TdgContext* ctx, TdgXStructRef* vect_ref, TdgXStructRef* poly_ref) {
  _TdgXUnlinkRef(ctx, &vect_ref->hdr);
  _TdgXUnlinkRef(ctx, &poly_ref->hdr);
  utl_free(vect_ref);
  utl_free(poly_ref);
}

void _TdgXLinkVect(TdgContext* ctx, TdgXStructNode* node) {
  link_prim(ctx, node, &ctx->segment_vect_last, ctx->segment_vect, &ctx->def_vect_last, ctx->def_vect);
}

void _TdgXLinkPoly(TdgContext* ctx, TdgXStructNode* node) {
  link_prim(ctx, node, &ctx->segment_poly_last, ctx->segment_poly, &ctx->def_poly_last, ctx->def_poly);
}

// Links the node before its vertices are there; the caller copies them into coords right after,
// before a traversal can read them. node->color is the pixel for drawing in a window, color_tdg
// the colour used for hardcopy.
TdgXStructVect* TdgXNewVect(TdgContext* ctx, TdgColor* color, int num_verts, TdgVecCon draw_mode, TdgShade* shade) {
  TdgXStructVect* node = new_prim<TdgXStructVect>(num_verts);
  _TdgXLinkVect(ctx, &node->hdr);
  node->hdr.type = TdgXVectNode;
  node->color_tdg = *color;
  node->num_vert = num_verts;
  node->draw_mode = draw_mode;
  node->shade = *shade;
  if (ctx->display) {
    Display* dpy = ctx->display;
    int scr = DefaultScreen(dpy);
    Colormap cmap = DefaultColormap(dpy, scr);
    int depth = DefaultDepth(dpy, scr);
    // A pixel value has meaning only in its own colormap, so the widget's colormap and depth
    // replace the screen defaults.
    if (ctx->widget) {
      Cardinal wdepth = 0;
      XtVaGetValues(ctx->widget, XtNcolormap, &cmap, XtNdepth, &wdepth, nullptr);
      depth = static_cast<int>(wdepth);
    }
    XColor xc{};
    if (depth > 1) {
      xc.red = color_component(color->r);
      xc.green = color_component(color->g);
      xc.blue = color_component(color->b);
    } else {
      xc.red = xc.green = xc.blue = 65535;
    }
    xc.flags = DoRed | DoGreen | DoBlue;
    XAllocColor(dpy, cmap, &xc);
    node->color = static_cast<uint32_t>(xc.pixel);
  }
  return node;
}

TdgXStructPoly* TdgXNewPoly(TdgContext* ctx, TdgColor* color, int num_verts, TdgShade* shade) {
  TdgXStructPoly* node = new_prim<TdgXStructPoly>(num_verts);
  _TdgXLinkPoly(ctx, &node->hdr);
  node->hdr.type = TdgXPolyNode;
  // The start of a ramp in poly_colors; the renderer adds the lighting level to it, so no pixel is
  // chosen here.
  node->color_base = _TdgXBaseColor(ctx, color);
  node->color_tdg = *color;
  node->num_vert = num_verts;
  node->shade = *shade;
  return node;
}

// Crosses v0 - v1 with v[i] - v1 and scales to unit length. For (1,0,0), (0,0,0), (0,1,0) this is
// (1,0,0) x (0,1,0) = (0,0,1). Fewer than three corners, or corners all on one line, give (0,0,0).
void _TdgComputeNormal(int num_vert, const TdgVertex* verts, TdgVertex* normal) {
  normal->x = normal->y = normal->z = 0.0f;
  if (num_vert < 3) return;
  float ax = verts[0].x - verts[1].x, ay = verts[0].y - verts[1].y, az = verts[0].z - verts[1].z;
  // A corner in line with the first two gives a zero product, so the loop moves on to the first
  // one that spans a plane with them.
  for (int i = 2; i < num_vert; i++) {
    float bx = verts[i].x - verts[1].x, by = verts[i].y - verts[1].y, bz = verts[i].z - verts[1].z;
    normal->x = ay * bz - by * az;
    normal->y = az * bx - bz * ax;
    normal->z = ax * by - bx * ay;
    if (normal->x != 0.0f || normal->y != 0.0f || normal->z != 0.0f) break;
  }
  float len = static_cast<float>(
      std::sqrt(static_cast<double>(normal->x) * normal->x + static_cast<double>(normal->y) * normal->y +
                static_cast<double>(normal->z) * normal->z));
  if (len != 0.0f) {
    normal->x /= len;
    normal->y /= len;
    normal->z /= len;
  }
}

// --- client operations --------------------------------------------------------

void TdgSegInitialize(TdgContext* ctx) {
  ctx->open_segment = 0;
  ctx->struct_head = TdgXStructInitialize(ctx);
}

// Returns null while a segment is open, so segments do not nest. A given handle is emptied and
// refilled under the same references, which keeps its place in the drawing order but leaves it off
// until the next TdgOnSegment.
TdgSegment TdgOpenSegment(TdgContext* ctx, TdgSegment handle) {
  if (ctx->open_segment) return nullptr;
  if (handle) {
    TdgXStructClear(handle->vect_ref);
    TdgXStructClear(handle->poly_ref);
    TdgXOpenSegment(ctx, handle->vect_ref, handle->poly_ref);
  } else {
    handle = static_cast<TdgSegment>(utl_calloc(1, sizeof(TdgSegRec)));
    TdgXNewSeg(ctx, &handle->vect_ref, &handle->poly_ref);
  }
  ctx->open_segment = 1;
  return handle;
}

void TdgCloseSegment(TdgContext* ctx) {
  TdgXCloseSegment(ctx);
  ctx->open_segment = 0;
}

void TdgOnSegment(TdgContext* ctx, TdgSegment handle) {
  TdgXOnSegment(handle->vect_ref, handle->poly_ref);
  redraw_unless_batch(ctx);
}

void TdgOffSegment(TdgContext* ctx, TdgSegment handle) {
  if (!handle) return;
  TdgXOffSegment(handle->vect_ref, handle->poly_ref);
  redraw_unless_batch(ctx);
}

// Nodes go first, then the references leading to them, then the handle. Close the segment
// beforehand, as the segment pointers in ctx are not reset here. No redraw is requested.
void TdgFreeSegment(TdgContext* ctx, TdgSegment handle) {
  if (!handle) return;
  TdgXStructClear(handle->vect_ref);
  TdgXStructClear(handle->poly_ref);
  TdgXFreeSegment(ctx, handle->vect_ref, handle->poly_ref);
  utl_free(handle);
}

void TdgStartBatch(TdgContext*, TdgSegment) { batch_mode = 1; }

// batch_mode is a flag, not a count: one release ends the batch however often TdgStartBatch was
// called.
void TdgReleaseBatch(TdgContext* ctx, TdgSegment) {
  batch_mode = 0;
  TdgXRequestTraversal(ctx);
}

void TdgErase(TdgContext* ctx) {
  TdgXStructClear(ctx->def_vect);
  TdgXStructClear(ctx->def_poly);
  // Without this link_prim would append the next primitive to a freed node.
  ctx->def_vect_last = ctx->def_poly_last = nullptr;
}

void TdgVector(TdgContext* ctx, int* num_vert, TdgVertex* vertices, void* att_block, TdgFlags* att_flags) {
  int n = *num_vert;
  if (n <= 0) return;
  TdgVectAtts a;
  bld_att_block(5, VectAttsVec, VectAttsOff, att_flags, att_block, &VectAttsDef, &a);
  TdgXStructVect* node = TdgXNewVect(ctx, &a.vect_color, n, a.vect_conn, &a.shade);
  std::memcpy(node->coords, vertices, static_cast<size_t>(n) * sizeof(TdgVertex));
}

// Edge i becomes the vertex pair 2i and 2i + 1, so a triangle's three edges take six vertices,
// with shared corners copied. head and tail are zero-based and must lie within vertices.
void TdgGraph(TdgContext* ctx, int* num_vert, int* num_edge, TdgEdge* edges, TdgVertex* vertices, void* att_block,
              TdgFlags* att_flags) {
  if (*num_vert <= 0 || *num_edge <= 0) return;
  TdgGraphAtts a;
  bld_att_block(4, GraphAttsVec, GraphAttsOff, att_flags, att_block, &GraphAttsDef, &a);
  TdgXStructVect* node = TdgXNewVect(ctx, &a.vect_color, 2 * *num_edge, TdgMDMD, &a.shade);
  for (int i = 0; i < *num_edge; i++) {
    node->coords[2 * i] = vertices[edges[i].head];
    node->coords[2 * i + 1] = vertices[edges[i].tail];
  }
}

void TdgPolygon(TdgContext* ctx, int* num_vert, TdgVertex* vertices, void* att_block, TdgFlags* att_flags) {
  int n = *num_vert;
  if (n <= 0) return;
  TdgPolygonAtts a;
  bld_att_block(5, PolygonAttsVec, PolygonAttsOff, att_flags, att_block, &PolygonAttsDef, &a);
  TdgXStructPoly* node = TdgXNewPoly(ctx, &a.poly_color, n, &a.shade);
  std::memcpy(node->coords, vertices, static_cast<size_t>(n) * sizeof(TdgVertex));
  // Taken once in model space; the traversal brings the lights into that space instead of
  // transforming normals.
  _TdgComputeNormal(n, node->coords, &node->normal);
}
