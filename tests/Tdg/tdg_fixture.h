#pragma once
// Frees what a test put in a context's display list: the given segments,
// the default structures and the reference list itself.
#include "Tdg/tdg.h"
#include "Utl/utl_mem.h"

#include <cstring>
#include <initializer_list>
#include <vector>

inline void tdg_free_list(TdgContext* c, std::initializer_list<TdgSegment> segs = {}) {
  for (TdgSegment s : segs) TdgFreeSegment(c, s);
  for (TdgXStructNode* n = c->struct_head; n;) {
    TdgXStructNode* next = n->next;
    TdgXStructClear(reinterpret_cast<TdgXStructRef*>(n));
    utl_free(n);
    n = next;
  }
  c->struct_head = nullptr;
}

// A context without a window (drawing calls change nothing on screen): a
// 400 x 300 area, the default camera, both kinds of primitive shown.
inline void tdg_listonly_ctx(TdgContext* c) {
  *c = TdgContext{};
  c->width = 400;
  c->height = 300;
  c->vect_on_off = c->poly_on_off = 1;
  c->camera = CameraAttsDef;
  _TdgCompCtm(&c->camera, c->ctm);
  TdgSegInitialize(c);
}

// A context of the realized widget's window with an empty display list,
// both kinds of primitive shown and the default camera; no GCs nor
// drawable yet.
inline TdgContext* tdg_bare_window_ctx(Widget w) {
  TdgContext* c = new TdgContext{};
  c->display = XtDisplay(w);
  c->window = XtWindow(w);
  c->widget = w;
  c->vect_on_off = c->poly_on_off = 1;
  c->cur_shade = -1;
  c->camera = CameraAttsDef;
  _TdgCompCtm(&c->camera, c->ctm);
  TdgSegInitialize(c);
  return c;
}

// A context drawing into a pixmap of width x height for the realized
// widget's window: vectors white, background black, the default camera.
inline TdgContext* tdg_window_ctx(Widget w, int width, int height) {
  Display* dpy = XtDisplay(w);
  TdgContext* c = tdg_bare_window_ctx(w);
  TdgRenderInitialize(c);
  XGCValues v;
  v.foreground = WhitePixel(dpy, 0);
  c->vect_gc = XCreateGC(dpy, c->window, GCForeground, &v);
  c->poly_gc = XCreateGC(dpy, c->window, 0, &v);
  v.foreground = BlackPixel(dpy, 0);
  c->pixmap_gc = XCreateGC(dpy, c->window, GCForeground, &v);
  c->width = width;
  c->height = height;
  c->pixmap = XCreatePixmap(dpy, c->window, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            static_cast<unsigned>(DefaultDepth(dpy, 0)));
  c->drawable = c->pixmap;
  return c;
}

// Frees what tdg_window_ctx made (not the display list).
inline void tdg_free_window_ctx(TdgContext* c) {
  Display* dpy = c->display;
  XFreePixmap(dpy, c->pixmap);
  TdgRenderRelease(c);
  XFreeGC(dpy, c->vect_gc);
  XFreeGC(dpy, c->poly_gc);
  XFreeGC(dpy, c->pixmap_gc);
  delete c;
}

// A polygon structure built by hand (no colour allocation involved).
struct TdgPolyChain {
  std::vector<TdgXStructPoly*> nodes;
  TdgPolyChain() = default;
  TdgPolyChain(const TdgPolyChain&) = delete;
  TdgPolyChain& operator=(const TdgPolyChain&) = delete;
  ~TdgPolyChain() {
    for (auto* n : nodes) utl_free(n);
  }
  TdgXStructNode* first() { return nodes.empty() ? nullptr : &nodes[0]->hdr; }
  void Add(const std::vector<TdgVertex>& v, uint32_t base = 0, TdgVertex normal = {0, 0, 1}) {
    size_t bytes = sizeof(TdgXStructPoly) + v.size() * sizeof(TdgVertex);
    auto* p = static_cast<TdgXStructPoly*>(utl_calloc(1, static_cast<unsigned>(bytes)));
    p->hdr.type = TdgXPolyNode;
    p->coords = reinterpret_cast<TdgVertex*>(p + 1);
    std::memcpy(p->coords, v.data(), v.size() * sizeof(TdgVertex));
    p->num_vert = static_cast<int>(v.size());
    p->color_base = base;
    p->normal = normal;
    p->shade = -1.0f;
    if (!nodes.empty()) {
      nodes.back()->hdr.next = &p->hdr;
      p->hdr.prev = &nodes.back()->hdr;
    }
    nodes.push_back(p);
  }
};


// n small squares at scattered places, depths and tilts inside the default
// camera's view (the same scene for the same seed), colours from ramp 0.
inline void tdg_random_quads(TdgPolyChain* ch, int n, unsigned seed = 12345u) {
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;  // 0..1
  };
  for (int i = 0; i < n; i++) {
    float cx = next() * 1.2f - 0.6f, cy = next() * 0.9f - 0.45f, cz = next() * 1.6f - 0.8f;
    float r = 0.02f + 0.08f * next(), tilt = (next() - 0.5f) * r;
    ch->Add({{cx - r, cy - r, cz - tilt}, {cx + r, cy - r, cz + tilt}, {cx + r, cy + r, cz + tilt},
             {cx - r, cy + r, cz - tilt}},
            0, {0, 0, 1});
  }
}
