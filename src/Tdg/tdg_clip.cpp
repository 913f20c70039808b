// Clipping in clip space against the six planes of the view volume:
// -aspect*W <= X <= aspect*W, -W <= Y <= W, -W <= Z <= W.
#include "Tdg/tdg.h"

namespace {

enum { kLeft, kRight, kBottom, kTop, kFront, kBack };

// Signed distance of p to a plane, positive outside.
float plane_dist(const TdgHVertex* p, int plane, float aspect) {
  switch (plane) {
    case kLeft: return -(p->x + aspect * p->w);
    case kRight: return p->x - aspect * p->w;
    case kBottom: return -(p->y + p->w);
    case kTop: return p->y - p->w;
    case kFront: return p->z - p->w;
    default: return -(p->z + p->w);
  }
}

}  // namespace

int _TdgClassifyPt(const TdgHVertex* p, float aspect) {
  int code = 0;
  if (p->x < -aspect * p->w) code |= 0x01;
  if (p->x > aspect * p->w) code |= 0x02;
  if (p->y < -p->w) code |= 0x04;
  if (p->y > p->w) code |= 0x08;
  if (p->z > p->w) code |= 0x10;
  if (p->z < -p->w) code |= 0x20;
  return code;
}

int _TdgInside(const TdgHVertex* p, int plane, float aspect) {
  switch (plane) {
    case kLeft: return p->x >= -aspect * p->w;
    case kRight: return p->x <= aspect * p->w;
    case kBottom: return p->y >= -p->w;
    case kTop: return p->y <= p->w;
    case kFront: return p->z <= p->w;
    default: return p->z >= -p->w;
  }
}

void _TdgClipEdge(const TdgHVertex* a, const TdgHVertex* b, TdgHVertex* p, int plane, float aspect) {
  // Distances with the sign convention of the plane equations (left
  // X + aspect*W, right X - aspect*W, ...); t is the same either way.
  float da = plane_dist(a, plane, aspect), db = plane_dist(b, plane, aspect);
  float t = da / (da - db);
  TdgHVertex r;
  r.x = a->x + t * (b->x - a->x);
  r.y = a->y + t * (b->y - a->y);
  r.z = a->z + t * (b->z - a->z);
  r.w = a->w + t * (b->w - a->w);
  switch (plane) {
    case kLeft: r.x = -aspect * r.w; break;
    case kRight: r.x = aspect * r.w; break;
    case kBottom: r.y = -r.w; break;
    case kTop: r.y = r.w; break;
    case kFront: r.z = r.w; break;
    default: r.z = -r.w; break;
  }
  *p = r;
}

int _TdgVectClipper(TdgHVertex* a, TdgHVertex* b, float aspect) {
  int ca = _TdgClassifyPt(a, aspect), cb = _TdgClassifyPt(b, aspect);
  for (;;) {
    if ((ca | cb) == 0) return 1;
    if (ca & cb) return 0;
    int code = ca ? ca : cb;
    int plane = 0;
    while (!(code & (1 << plane))) plane++;
    TdgHVertex p;
    _TdgClipEdge(a, b, &p, plane, aspect);
    if (ca) {
      *a = p;
      ca = _TdgClassifyPt(a, aspect) & ~(1 << plane);
    } else {
      *b = p;
      cb = _TdgClassifyPt(b, aspect) & ~(1 << plane);
    }
  }
}

int _TdgClipPolygon(const TdgHVertex* in, int n, std::vector<TdgHVertex>* out, float aspect) {
  // Each pass can add at most one point per edge crossing; the buffers grow.
  static thread_local std::vector<TdgHVertex> work;
  work.assign(in, in + n);
  out->clear();
  for (int plane = kLeft; plane <= kBack; plane++) {
    out->clear();
    int m = static_cast<int>(work.size());
    if (m == 0) break;
    const TdgHVertex* p = &work[static_cast<size_t>(m - 1)];
    for (int i = 0; i < m; i++) {
      const TdgHVertex* v = &work[static_cast<size_t>(i)];
      TdgHVertex x;
      if (_TdgInside(v, plane, aspect)) {
        if (!_TdgInside(p, plane, aspect)) {
          _TdgClipEdge(v, p, &x, plane, aspect);
          out->push_back(x);
        }
        out->push_back(*v);
      } else if (_TdgInside(p, plane, aspect)) {
        _TdgClipEdge(v, p, &x, plane, aspect);
        out->push_back(x);
      }
      p = v;
    }
    work.swap(*out);
  }
  out->swap(work);
  return static_cast<int>(out->size());
}
