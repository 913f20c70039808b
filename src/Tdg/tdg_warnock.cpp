// Warnock's area subdivision over the polygons of the last rendered
// polygon structure: windows are split until at most two polygons meet
// them, then filled with the visible one.
#include <algorithm>

#include "Tdg/tdg.h"

namespace {

// One stack serves every call and _TdgWarnock clears it on entry, so a fill function must not
// start another subdivision while one is running.
std::vector<TdgWarnStackEntry> stack;

// The casts narrow to 16 bits, so the context's width and height must fit the entry's fields.
void _TdgWarnPush(int x, int y, int w, int h) {
  stack.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(w),
                   static_cast<uint16_t>(h)});
}

bool _TdgStackData() { return !stack.empty(); }

// The stack must not be empty, which the caller's loop ensures through _TdgStackData. Last in,
// first out makes the subdivision depth first.
TdgWarnStackEntry _TdgWarnPop() {
  TdgWarnStackEntry e = stack.back();
  stack.pop_back();
  return e;
}

// Disjoint screen boxes.
bool _TdgBoundingBox(const TdgPolyDescr& p, const TdgWarnStackEntry& w) {
  // Windows cover whole pixels, hence the - 1: with x 0 and w 100 the last column is 99, so a
  // polygon with min_x 99 still meets the window and one with min_x 100 does not.
  return p.min_x > w.x + w.w - 1 || p.max_x < w.x || p.min_y > w.y + w.h - 1 || p.max_y < w.y;
}

enum { kLeft, kRight, kBottom, kTop };

// Points on the edge count as inside. Screen y grows downwards, so the bottom edge keeps the
// smaller y values.
bool _Tdg2dInside(const XPoint& p, int edge, int c) {
  switch (edge) {
    case kLeft: return p.x >= c;
    case kRight: return p.x <= c;
    case kBottom: return p.y <= c;
    default: return p.y >= c;
  }
}

// The two points must lie on opposite sides of the edge, which also keeps the divisor from being
// zero. For kLeft at c 10 with a (20,10) and b (0,30), s is -1 and the result is (10,20).
XPoint _Tdg2dClipEdge(const XPoint& a, const XPoint& b, int edge, int c) {
  if (edge == kLeft || edge == kRight) {
    float s = static_cast<float>(b.y - a.y) / static_cast<float>(b.x - a.x);
    return {static_cast<short>(c), static_cast<short>(static_cast<int>((c - a.x) * s) + a.y)};
  }
  float s = static_cast<float>(b.x - a.x) / static_cast<float>(b.y - a.y);
  return {static_cast<short>(static_cast<int>((c - a.y) * s) + a.x), static_cast<short>(c)};
}

// Sutherland-Hodgman clipping against one edge. The previous vertex starts as the last one, so the
// closing side is clipped too; the swap leaves the result in pts and the old points in the scratch
// vector.
void _Tdg2dClipPolygon(std::vector<XPoint>* pts, int edge, int c, std::vector<XPoint>* out) {
  out->clear();
  size_t n = pts->size();
  if (n == 0) return;
  const XPoint* p = &(*pts)[n - 1];
  for (size_t i = 0; i < n; i++) {
    const XPoint& v = (*pts)[i];
    if (_Tdg2dInside(v, edge, c)) {
      if (!_Tdg2dInside(*p, edge, c)) out->push_back(_Tdg2dClipEdge(v, *p, edge, c));
      out->push_back(v);
    } else if (_Tdg2dInside(*p, edge, c)) {
      out->push_back(_Tdg2dClipEdge(v, *p, edge, c));
    }
    p = &v;
  }
  pts->swap(*out);
}

// Does polygon i meet the window? Its clipped outline goes to out.
bool _TdgCheckWindow(int i, const TdgPolyDescr* list, const XPoint* verts, const TdgWarnStackEntry& w,
                     std::vector<XPoint>* out) {
  const TdgPolyDescr& p = list[i];
  if (_TdgBoundingBox(p, w)) return false;
  static std::vector<XPoint> tmp;
  out->assign(verts + p.vert_ptr, verts + p.vert_ptr + p.num_vert);
  _Tdg2dClipPolygon(out, kLeft, w.x, &tmp);
  _Tdg2dClipPolygon(out, kRight, w.x + w.w - 1, &tmp);
  _Tdg2dClipPolygon(out, kBottom, w.y + w.h - 1, &tmp);
  _Tdg2dClipPolygon(out, kTop, w.y, &tmp);
  // Overlapping boxes do not prove contact: a slanted polygon can miss the window, and then
  // clipping leaves no points.
  return !out->empty();
}

}  // namespace

void _TdgWarnock(TdgContext* ctx, Display* dpy, Drawable drawable, GC gc, const TdgPolyDescr* polys,
                 const XPoint* verts, int num_polys, TdgWarnFillFunc fill, void* fill_data) {
  stack.clear();
  if (stack.capacity() < 64) stack.reserve(64);
  _TdgWarnPush(0, 0, ctx->width, ctx->height);
  std::vector<XPoint> outline_a, outline_b, outline_c;
  while (_TdgStackData()) {
    TdgWarnStackEntry w = _TdgWarnPop();
    int a = -1, b = -1;
    bool third = false;
    for (int i = 0; i < num_polys; i++) {
      if (a < 0) {
        if (_TdgCheckWindow(i, polys, verts, w, &outline_a)) a = i;
      } else if (b < 0) {
        if (_TdgCheckWindow(i, polys, verts, w, &outline_b)) b = i;
      } else if (_TdgCheckWindow(i, polys, verts, w, &outline_c)) {
        third = true;
        break;
      }
    }
    // No polygon here, so the background the caller painted stays visible.
    if (a < 0) continue;
    if (third) {
      // Both sides must exceed one pixel, so each part is smaller than its parent and the loop
      // ends. A 5 by 3 window splits into widths 2 and 3 and heights 1 and 2, covering it without
      // gap or overlap.
      if (w.w > 1 && w.h > 1) {
        int wl = std::max(w.w / 2, 1), ht = std::max(w.h / 2, 1);
        int wr = w.w - wl, hb = w.h - ht;
        _TdgWarnPush(w.x, w.y, wl, ht);
        if (wr > 0) _TdgWarnPush(w.x + wl, w.y, wr, ht);
        if (hb > 0) _TdgWarnPush(w.x, w.y + ht, wl, hb);
        if (wr > 0 && hb > 0) _TdgWarnPush(w.x + wl, w.y + ht, wr, hb);
      }
      continue;
    }
    // The test on b comes first because -1 must not index polys.
    bool use_b = b >= 0 && polys[b].max_z > polys[a].min_z;
    int vis = use_b ? b : a;
    std::vector<XPoint>& outline = use_b ? outline_b : outline_a;
    // A fill function replaces the X drawing altogether, so the display, drawable and GC go unused
    // then.
    if (fill) {
      fill(outline.data(), static_cast<int>(outline.size()), vis, fill_data);
      continue;
    }
    _TdgSetPolyShade(ctx, gc, &polys[vis]);
    // The shape is a promise to the server. Clipping a convex outline to a rectangle keeps it
    // convex, so the polygon's own flag still holds for the clipped piece.
    XFillPolygon(dpy, drawable, gc, outline.data(), static_cast<int>(outline.size()),
                 polys[vis].complex ? Complex : Convex, CoordModeOrigin);
  }
}

void TdgWarnock(TdgContext* ctx) {
  if (!ctx->display) return;
  // The target must be cleared first, since the subdivision paints nothing where no polygon lies.
  // With a pixmap the finished picture reaches the window in one copy at the end.
  if (ctx->pixmap)
    XFillRectangle(ctx->display, ctx->pixmap, ctx->pixmap_gc, 0, 0, static_cast<unsigned>(ctx->width),
                   static_cast<unsigned>(ctx->height));
  else
    XClearWindow(ctx->display, ctx->window);
  int count = 0;
  const TdgPolyDescr* polys = TdgPolyList(&count);
  _TdgWarnock(ctx, ctx->display, ctx->drawable, ctx->poly_gc, polys, TdgScreenVertList(), count, nullptr, nullptr);
  if (ctx->pixmap)
    XCopyArea(ctx->display, ctx->pixmap, ctx->window, DefaultGC(ctx->display, 0), 0, 0,
              static_cast<unsigned>(ctx->width), static_cast<unsigned>(ctx->height), 0, 0);
}
