// The renderer: redraws a whole context from its display list, polygons
// with flat shading in a per-structure painter's order, vectors on top.
#include <algorithm>
#include <cmath>

#include "Tdg/tdg.h"

namespace {

// Working lists shared by every traversal (the last polygon structure's
// polygons stay here for the Warnock redraw).
std::vector<XPoint> vert_list;
// Descriptors of one structure's polygons. vert_ptr in them is an index into vert_list, and
// bkt_list holds indices into this list, so _TdgBuildPolyList clears and refills the three
// together.
std::vector<TdgPolyDescr> poly_list;
// Polygons grouped by min_z in steps of bkt_quantum from -1 to 1. A lower bucket holds lower
// min_z, so sorting each bucket and taking them in turn gives the order of one full sort.
std::vector<uint32_t> bkt_list[10];
const float bkt_quantum = 0.2f;
std::vector<TdgHVertex> clip_in, clip_out;

// Width over height of the context being drawn, 1.33 for 800 by 600. The clipping calls read it,
// so the render functions set it afresh before they use it.
float aspect = 1.0f;

const unsigned short StipGray_1[4] = {0x8888, 0x0000, 0x2222, 0x0000};
const unsigned short StipGray_2[4] = {0x8888, 0x2222, 0x8888, 0x2222};
const unsigned short StipGray_3[4] = {0xaaaa, 0x4444, 0xaaaa, 0x1111};
const unsigned short StipGray_4[4] = {0xaaaa, 0x4545, 0xaaaa, 0x5454};
const unsigned short StipGray_5[4] = {0xaaaa, 0x5555, 0xaaaa, 0x5555};
const unsigned short StipGray_6[4] = {0x5555, 0xbaba, 0x5555, 0xabab};
const unsigned short StipGray_7[4] = {0x5555, 0xbbbb, 0x5555, 0xeeee};
const unsigned short StipGray_8[4] = {0x7777, 0xdddd, 0x7777, 0xdddd};
const unsigned short StipGray_9[4] = {0x7777, 0xffff, 0x7777, 0xffff};
const unsigned short StipGray_10[4] = {0xaaaa, 0xffff, 0xaaaa, 0xffff};
const unsigned short* const kStip[10] = {StipGray_1, StipGray_2, StipGray_3, StipGray_4, StipGray_5,
                                          StipGray_6, StipGray_7, StipGray_8, StipGray_9, StipGray_10};

// half is half the window height and scales both axes, so a unit is equally long in x and y. extra
// centres that square in the width and is negative in a window taller than wide.
struct ScreenMap {
  int half, extra;
};

// An 800 by 600 window gives half 300 and extra 100. Hardcopy gets 1200 and 400, a grid four times
// as fine.
ScreenMap screen_map(const TdgContext* ctx, int hc_mode) {
  ScreenMap m{ctx->height / 2, (ctx->width - ctx->height) / 2};
  if (hc_mode) {
    m.half *= 4;
    m.extra *= 4;
  }
  return m;
}

// With half 300 and extra 100, the point (0, 0) lands on pixel (400, 300) and x/w = 1 on column
// 700. y is turned over because pixel rows count downwards. w must not be zero, so points are
// clipped or classified first.
void project(const ScreenMap& m, const TdgHVertex& p, int* px, int* py) {
  *px = static_cast<int>(m.half * (p.x / p.w) + m.half + m.extra);
  *py = static_cast<int>(m.half - m.half * (p.y / p.w));
}

// Row vector (x, y, z, 1) times m, divided by the resulting w.
TdgVertex MultiplyIt(const TdgMatrix m, const TdgVertex& p) {
  TdgHVertex h;
  TdgTransformPoint(m, &p, &h);
  return {h.x / h.w, h.y / h.w, h.z / h.w};
}

// Convex on the screen (taken on the unrounded projected points): every
// turn the same way and the outline winds once (the x direction changes
// sign at most twice). Collinear runs count as neither.
bool screen_convex(const std::vector<TdgHVertex>& p) {
  size_t n = p.size();
  if (n <= 3) return true;
  auto X = [&](size_t i) { return static_cast<double>(p[i % n].x) / p[i % n].w; };
  auto Y = [&](size_t i) { return static_cast<double>(p[i % n].y) / p[i % n].w; };
  int sign = 0, xflips = 0, last_dx = 0, first_dx = 0;
  for (size_t i = 0; i < n; i++) {
    double ex = X(i + 1) - X(i), ey = Y(i + 1) - Y(i);
    double fx = X(i + 2) - X(i + 1), fy = Y(i + 2) - Y(i + 1);
    double cross = ex * fy - ey * fx;
    if (cross != 0.0) {
      int s = cross > 0 ? 1 : -1;
      if (sign == 0)
        sign = s;
      else if (s != sign)
        return false;
    }
    // Vertical edges have no x direction and are passed over, so they neither count as a change
    // nor hide one.
    if (ex != 0.0) {
      int sdx = ex > 0 ? 1 : -1;
      if (first_dx == 0) first_dx = sdx;
      if (last_dx != 0 && sdx != last_dx) xflips++;
      last_dx = sdx;
    }
  }
  // Closes the cycle by comparing the last direction with the first. A square runs right, then
  // left: one change in the loop and one here, so 2 passes. A five-pointed star drawn in one
  // stroke turns one way throughout but changes four times and fails.
  if (first_dx != 0 && first_dx != last_dx) xflips++;
  return xflips <= 2;
}

// a and b are copies because the clipper gets pointers to them: a polyline caller uses its end
// point again as the start of the next line and needs it unclipped.
void draw_vect(TdgContext* ctx, const TdgXStructVect* v, const ScreenMap& m, int hc_mode, TdgHVertex a,
               TdgHVertex b) {
  if (!_TdgVectClipper(&a, &b, aspect)) return;
  int x0, y0, x1, y1;
  project(m, a, &x0, &y0);
  project(m, b, &x1, &y1);
  if (hc_mode) {
    TdgColor c = v->color_tdg;
    TdgHCVector(x0, y0, x1, y1, &c);
  } else if (ctx->display) {
    XSetForeground(ctx->display, ctx->vect_gc, v->color);
    XDrawLine(ctx->display, ctx->drawable, ctx->vect_gc, x0, y0, x1, y1);
  }
}

// Maps min_z 0.5 to 1.5 / 0.2, bucket 7. The clamp puts values below -1 into bucket 0 and those
// past the top into bucket 9.
int bucket_of(float min_z) {
  int b = static_cast<int>((static_cast<double>(min_z) + 1.0) / static_cast<double>(bkt_quantum));
  return std::clamp(b, 0, 9);
}

}  // namespace

// --- shared with the Warnock redraw -----------------------------------------------

const TdgPolyDescr* TdgPolyList(int* count) {
  *count = static_cast<int>(poly_list.size());
  // Points into the shared list, so the result holds until the next _TdgBuildPolyList, whichever
  // context that is for.
  return poly_list.data();
}

const XPoint* TdgScreenVertList() { return vert_list.data(); }

// Yields indices into poly_list in ascending min_z, then max_z: the order for painting, where
// later polygons cover earlier ones.
void TdgDrawOrder(std::vector<uint32_t>* order) {
  order->clear();
  for (auto& b : bkt_list) order->insert(order->end(), b.begin(), b.end());
}

// --- depth sort of a bucket ---------------------------------------------------------

int _TdgFindPivot(int i, int j, const uint32_t* list) {
  // Looks for the first entry that differs from entry i and returns the larger of the two, or -1
  // if the keys are all equal. With min_z 0.3, 0.3, 0.1 and equal max_z, it returns i. The pivot
  // thus has a smaller entry in the range, so neither part of the partition is empty.
  const TdgPolyDescr& a = poly_list[list[i]];
  for (int k = i + 1; k <= j; ++k) {
    const TdgPolyDescr& b = poly_list[list[k]];
    if (b.min_z > a.min_z) return k;
    if (b.min_z < a.min_z) return i;
    if (b.max_z > a.max_z) return k;
    if (b.max_z < a.max_z) return i;
  }
  return -1;
}

// Moves entries below the pivot, by min_z and then max_z, to the left and returns the index of the
// first one not below it. The scans have no bounds check: they stay in range because _TdgFindPivot
// guarantees an entry on either side.
int _TdgPartition(int l, int r, float pivot_min_z, float pivot_max_z, uint32_t* list) {
  auto key = [list](int k) -> const TdgPolyDescr& { return poly_list[list[k]]; };
  do {
    // The swap comes before the scans, even on the first pass, which does no harm as the scans
    // test the swapped entries again. A scan can also stop early on an entry of its own side, when
    // a differing min_z follows a run of equal ones; a later pass picks it up.
    std::swap(list[l], list[r]);
    while (pivot_min_z > key(l).min_z) ++l;
    while (key(r).min_z > pivot_min_z) --r;
    while (key(l).min_z == pivot_min_z && pivot_max_z > key(l).max_z) ++l;
    while (key(r).min_z == pivot_min_z && key(r).max_z >= pivot_max_z) --r;
  } while (l <= r);
  return l;
}

void _TdgQuickSort(int i, int j, uint32_t* list) {
  // The two parts are sorted apart from each other: the smaller by
  // recursion, the larger in this loop, so the depth stays logarithmic.
  while (i < j) {
    const int p = _TdgFindPivot(i, j, list);
    if (p < 0) return;
    // Refers into poly_list, which stays put while the partition swaps the indices in list.
    const TdgPolyDescr& pivot = poly_list[list[p]];
    const int k = _TdgPartition(i, j, pivot.min_z, pivot.max_z, list);
    if (k - i < j - k) {
      _TdgQuickSort(i, k - 1, list);
      i = k;
    } else {
      _TdgQuickSort(k, j, list);
      j = k - 1;
    }
  }
}

// --- entry points --------------------------------------------------------------------

void TdgXRequestTraversal(TdgContext* ctx) { _TdgXTraverse(ctx); }

void TdgXFlush(TdgContext* ctx) {
  if (ctx->display) XFlush(ctx->display);
}

// Redraws at once when the state really changes, without looking at batch_mode.
void TdgVectOnOff(TdgContext* ctx, int on_off) {
  if ((on_off != 0) == (ctx->vect_on_off != 0)) return;
  ctx->vect_on_off = on_off != 0;
  TdgXRequestTraversal(ctx);
}

void TdgPolyOnOff(TdgContext* ctx, int on_off) {
  if ((on_off != 0) == (ctx->poly_on_off != 0)) return;
  ctx->poly_on_off = on_off != 0;
  TdgXRequestTraversal(ctx);
}

void TdgRenderInitialize(TdgContext* ctx) {
  if (!ctx->display) return;
  // The depth of the window itself: a context draws on its own window,
  // whatever the other screens or windows of the display are.
  ctx->depth = DefaultDepth(ctx->display, 0);
  Window root;
  int x, y;
  unsigned w, h, border, d;
  if (ctx->window && XGetGeometry(ctx->display, ctx->window, &root, &x, &y, &w, &h, &border, &d))
    ctx->depth = static_cast<int>(d);
  if (ctx->depth == 1) _TdgMakeStipples(ctx);
}

void _TdgMakeStipples(TdgContext* ctx) {
  // The first pixmap doubles as the mark that the set exists; TdgRenderRelease zeroes it, so the
  // set can be made again.
  if (ctx->stipple[0]) return;
  for (int k = 0; k < 10; k++) {
    unsigned char bits[32];
    for (int row = 0; row < 16; row++) {
      // Four rows repeat down the 16-row tile. The low byte goes first, as the X bitmap format
      // expects.
      unsigned short v = kStip[k][row % 4];
      bits[2 * row] = static_cast<unsigned char>(v & 0xff);
      bits[2 * row + 1] = static_cast<unsigned char>(v >> 8);
    }
    ctx->stipple[k] = XCreatePixmapFromBitmapData(ctx->display, ctx->window, reinterpret_cast<char*>(bits),
                                                  16, 16, 1, 0, 1);
  }
}

void TdgRenderRelease(TdgContext* ctx) {
  for (Pixmap& p : ctx->stipple) {
    if (p) XFreePixmap(ctx->display, p);
    p = 0;
  }
}

// Level 7 of 20 gives 3.5, pattern 3; level 4 of 5 gives pattern 8. A q of zero or less falls back
// to pattern 0.
int TdgStippleIndex(int level, int q) {
  if (q <= 0) return 0;
  // Ten patterns spread evenly over the q levels (q / 10 may be below one).
  int k = static_cast<int>(static_cast<double>(level) * 10.0 / static_cast<double>(q));
  return std::clamp(k, 0, 9);
}

// Clears the target, draws the polygons of the switched-on structures, then the vectors, and
// copies the pixmap to the window if there is one. Depth is sorted within one structure only, so a
// later structure covers an earlier one whatever its depth. If TdgHardCopyOn fails, nothing is
// drawn.
void _TdgXTraverse(TdgContext* ctx) {
  TdgResources* res = _TdgGetResources();
  aspect = static_cast<float>(ctx->width) / static_cast<float>(ctx->height);
  if (hardcopy_mode) {
    if (!TdgHardCopyOn(ctx)) return;
  } else if (ctx->display) {
    if (ctx->pixmap)
      XFillRectangle(ctx->display, ctx->pixmap, ctx->pixmap_gc, 0, 0, static_cast<unsigned>(ctx->width),
                     static_cast<unsigned>(ctx->height));
    else
      XClearWindow(ctx->display, ctx->window);
  }
  if (ctx->poly_on_off) {
    // Polygon references are every second node, starting behind the head; r->next is the vector
    // reference of the next pair and is stepped over.
    for (TdgXStructNode* r = ctx->struct_head ? ctx->struct_head->next : nullptr; r;
         r = r->next ? r->next->next : nullptr) {
      auto* ref = reinterpret_cast<TdgXStructRef*>(r);
      if (ref->on) _TdgRenderPoly(ctx, ref->structure, res, hardcopy_mode);
    }
  }
  if (ctx->vect_on_off) {
    for (TdgXStructNode* r = ctx->struct_head; r; r = r->next ? r->next->next : nullptr) {
      auto* ref = reinterpret_cast<TdgXStructRef*>(r);
      if (ref->on) _TdgRenderVect(ctx, ref->structure, res, hardcopy_mode);
    }
  }
  if (!hardcopy_mode && ctx->display && ctx->pixmap)
    XCopyArea(ctx->display, ctx->pixmap, ctx->window, DefaultGC(ctx->display, 0), 0, 0,
              static_cast<unsigned>(ctx->width), static_cast<unsigned>(ctx->height), 0, 0);
  if (hardcopy_mode) TdgHardCopyOff();
}

// The type is checked on the first node alone, which relies on a structure holding one kind of
// primitive.
void _TdgRenderVect(TdgContext* ctx, TdgXStructNode* first, TdgResources*, int hc_mode) {
  if (!first || first->type != TdgXVectNode) return;
  aspect = static_cast<float>(ctx->width) / static_cast<float>(ctx->height);
  ScreenMap m = screen_map(ctx, hc_mode);
  for (TdgXStructNode* n = first; n; n = n->next) {
    auto* v = reinterpret_cast<TdgXStructVect*>(n);
    if (v->draw_mode == TdgMDDD) {
      if (v->num_vert < 1) continue;
      TdgHVertex prev;
      TdgTransformPoint(ctx->ctm, &v->coords[0], &prev);
      for (int i = 1; i < v->num_vert; i++) {
        TdgHVertex cur;
        TdgTransformPoint(ctx->ctm, &v->coords[i], &cur);
        draw_vect(ctx, v, m, hc_mode, prev, cur);
        prev = cur;
      }
    } else {
      // Vertices are taken in pairs, so five vertices give two lines and the last one is ignored.
      for (int i = 0; i + 1 < v->num_vert; i += 2) {
        TdgHVertex a, b;
        TdgTransformPoint(ctx->ctm, &v->coords[i], &a);
        TdgTransformPoint(ctx->ctm, &v->coords[i + 1], &b);
        // A line with an end at negative w is dropped whole here, before the clipper sees it.
        if (a.w < 0.0f || b.w < 0.0f) continue;
        draw_vect(ctx, v, m, hc_mode, a, b);
      }
    }
  }
}

// Transforms, clips, projects and lights the polygons of one structure, then sorts them for
// drawing. Returns how many are left. The lists are cleared before the first test, so an empty
// structure leaves them empty rather than holding the previous one's polygons.
int _TdgBuildPolyList(TdgContext* ctx, TdgXStructNode* first, TdgResources* res, int hc_mode) {
  poly_list.clear();
  vert_list.clear();
  for (auto& b : bkt_list) b.clear();
  if (!first || first->type != TdgXPolyNode) return 0;
  aspect = static_cast<float>(ctx->width) / static_cast<float>(ctx->height);
  ScreenMap m = screen_map(ctx, hc_mode);

  // Light directions, fixed to the screen.
  TdgMatrix inv;
  // The inverse camera matrix carries the fixed light points and the origin into model space,
  // where the stored normals are, so turning the view changes the shading.
  TdgInqInvCameraMatrix(ctx, inv);
  TdgVertex origin = MultiplyIt(inv, TdgVertex{0.0f, 0.0f, 0.0f});
  TdgVertex L[3];
  for (int i = 0; i < 3; i++) {
    TdgVertex lp = MultiplyIt(inv, light[i]);
    TdgVertex d{origin.x - lp.x, origin.y - lp.y, origin.z - lp.z};
    GeoVecNormalize(&d, &L[i]);
  }
  int Q = res && res->cur_quantum > 0 ? res->cur_quantum : 20;

  for (TdgXStructNode* n = first; n; n = n->next) {
    auto* p = reinterpret_cast<TdgXStructPoly*>(n);
    clip_in.resize(static_cast<size_t>(p->num_vert));
    // all_out starts with six bits set and keeps those that every vertex shares; any_out collects
    // those set by at least one. A polygon without vertices keeps 0x3f and is skipped.
    int any_out = 0, all_out = 0x3f;
    for (int i = 0; i < p->num_vert; i++) {
      TdgHVertex& h = clip_in[static_cast<size_t>(i)];
      TdgTransformPoint(ctx->ctm, &p->coords[i], &h);
      int code = _TdgClassifyPt(&h, aspect);
      any_out |= code;
      all_out &= code;
    }
    // Wholly inside: clipping would hand back the same points; wholly
    // outside one plane: nothing.
    if (all_out) continue;
    int nc;
    if (any_out) {
      nc = _TdgClipPolygon(clip_in.data(), p->num_vert, &clip_out, aspect);
    } else {
      // A swap saves the copy; clip_in is resized and overwritten for the next polygon. clip_out
      // then has exactly nc points, which matters because screen_convex below goes by its size.
      clip_out.swap(clip_in);
      nc = p->num_vert;
    }
    if (nc < 3) continue;

    TdgPolyDescr d{};
    // An index, not a pointer, because vert_list may move as it grows.
    d.vert_ptr = static_cast<uint32_t>(vert_list.size());
    d.num_vert = static_cast<uint32_t>(nc);
    d.hc_shade = p->shade;
    d.color_tdg = p->color_tdg;
    int min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    float min_z = 0.0f, max_z = 0.0f;
    for (int i = 0; i < nc; i++) {
      const TdgHVertex& h = clip_out[static_cast<size_t>(i)];
      int px, py;
      project(m, h, &px, &py);
      float z = h.z / h.w;
      vert_list.push_back({static_cast<short>(px), static_cast<short>(py)});
      if (i == 0) {
        min_x = max_x = px;
        min_y = max_y = py;
        min_z = max_z = z;
      } else {
        min_x = std::min(min_x, px);
        max_x = std::max(max_x, px);
        min_y = std::min(min_y, py);
        max_y = std::max(max_y, py);
        min_z = std::min(min_z, z);
        max_z = std::max(max_z, z);
      }
    }
    d.min_x = static_cast<int16_t>(min_x);
    d.max_x = static_cast<int16_t>(max_x);
    d.min_y = static_cast<int16_t>(min_y);
    d.max_y = static_cast<int16_t>(max_y);
    d.min_z = min_z;
    d.max_z = max_z;

    // The absolute value lights both faces alike, so the direction of the normal, and with it the
    // corner order, does not matter.
    float shade = ambient_frac;
    for (int i = 0; i < 3; i++)
      shade += light_frac[i] *
               std::fabs(p->normal.x * L[i].x + p->normal.y * L[i].y + p->normal.z * L[i].z);
    d.shade = shade;
    // Level 0 is the brightest. With Q = 20, shade 0.75 gives 20 - 15 = 5; shade 0.02 gives 20,
    // clamped to 19; a sum above 1 is clamped to 0.
    int k = Q - static_cast<int>(static_cast<float>(Q) * shade);
    k = std::clamp(k, 0, Q - 1);
    d.indx = static_cast<int16_t>(static_cast<int>(p->color_base) + k);
    d.level = static_cast<int16_t>(k);
    d.complex = !screen_convex(clip_out);

    // Runs before the push_back, so the current size is the index this polygon is about to get.
    bkt_list[bucket_of(min_z)].push_back(static_cast<uint32_t>(poly_list.size()));
    poly_list.push_back(d);
  }
  for (auto& b : bkt_list)
    if (!b.empty()) _TdgQuickSort(0, static_cast<int>(b.size()) - 1, b.data());
  return static_cast<int>(poly_list.size());
}

// Skips the X calls when indx equals ctx->cur_shade. That cache belongs to the context, not to gc,
// so code that changes the fill of the GC elsewhere has to keep cur_shade in step.
void _TdgSetPolyShade(TdgContext* ctx, GC gc, const TdgPolyDescr* d) {
  if (d->indx == ctx->cur_shade) return;
  if (ctx->depth == 1 && ctx->stipple[0]) {
    // The level within the ramp picks the pattern: ramps after a remade
    // first one need not start at a multiple of the level count.
    const TdgResources* res = _TdgGetResources();
    int q = res->cur_quantum > 0 ? res->cur_quantum : 20;
    XSetStipple(ctx->display, gc, ctx->stipple[TdgStippleIndex(d->level, q)]);
  } else {
    XGCValues v;
    size_t i = static_cast<size_t>(d->indx);
    // An index outside poly_colors gives pixel 0; a negative indx turns into a huge size_t and is
    // caught by the same test.
    v.foreground = i < poly_colors.size() ? poly_colors[i] : 0;
    XChangeGC(ctx->display, gc, GCForeground, &v);
  }
  ctx->cur_shade = d->indx;
}

// Paints in bucket order and, within a bucket, in sorted order, so polygons with higher min_z come
// later and cover the others. The lists stay filled afterwards.
void _TdgRenderPoly(TdgContext* ctx, TdgXStructNode* first, TdgResources* res, int hc_mode) {
  if (_TdgBuildPolyList(ctx, first, res, hc_mode) == 0) return;
  for (auto& b : bkt_list) {
    for (uint32_t idx : b) {
      TdgPolyDescr& d = poly_list[idx];
      XPoint* pts = &vert_list[d.vert_ptr];
      if (hc_mode) {
        TdgColor c = d.color_tdg;
        // Colour hardcopy uses the lighting result, the other kind the shade the client gave with
        // the polygon. s and c are copies, so the list entry is out of reach of the call.
        float s = hardcopy_in_color ? d.shade : d.hc_shade;
        TdgHCPolygon(static_cast<int>(d.num_vert), pts, &s, &c);
        continue;
      }
      if (!ctx->display) continue;
      _TdgSetPolyShade(ctx, ctx->poly_gc, &d);
      // Convex is a promise to the X server, which may draw an outline that breaks it wrongly;
      // hence the screen_convex test on the clipped points.
      XFillPolygon(ctx->display, ctx->drawable, ctx->poly_gc, pts, static_cast<int>(d.num_vert),
                   d.complex ? Complex : Convex, CoordModeOrigin);
    }
  }
}
