// Point lists of crack-front curves: circular and elliptical arcs, and the
// front lines inside a penny crack's outer front.
#include <cmath>
#include <cstring>
#include <vector>

#include "Red/red_gensurf.h"
#include "Spl/spl.h"
#include "Utl/utl_mem.h"

namespace {

// Turns crack-front data into point lists. Both arc generators set up a plane frame, take the
// start and end angles from angu, let span_degrees and arc_segments choose the number of segments,
// and step clockwise from p0 to p1. The inner front lines are instead placed on the rays to an
// outer front, fitted with a spline and resampled for each patch. Finished points go through
// hand_over, which allocates the caller's array.
constexpr float kTwoPi = 6.28318530717958647692f;

GeoPoint sub(const GeoPoint& a, const GeoPoint& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
GeoPoint scaled(const GeoPoint& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
GeoPoint plane_point(const GeoPoint& o, const GeoPoint& e1, const GeoPoint& e2, float x, float y) {
  return {o.x + x * e1.x + y * e2.x, o.y + x * e1.y + y * e2.y, o.z + x * e1.z + y * e2.z};
}

// Span in degrees of the clockwise sweep from angle a0 to angle a1.
float span_degrees(float a0, float a1) {
  // When a1 is not below a0 the sweep passes through zero: from 216.87 to 323.13 degrees it is 360
  // - 106.26 = 253.74. Equal angles give a full turn.
  const float span = a1 < a0 ? a0 - a1 : kTwoPi - (a1 - a0);
  return span * 57.29578f;
}

// Keeps a segment to at most 11.25 degrees; the limits are inclusive, so exactly 90 degrees gives
// 8.
int arc_segments(float degrees) {
  if (degrees <= 90.0f) return 8;
  if (degrees <= 180.0f) return 16;
  if (degrees <= 270.0f) return 24;
  return 32;
}

// n counts segments, one less than the points. out stays untouched when the allocation fails.
int hand_over(const std::vector<GeoPoint>& p, Intrp_pts* out) {
  auto* buf = static_cast<float*>(utl_calloc(static_cast<unsigned>(3 * p.size()), sizeof(float)));
  if (buf == nullptr) return 0;
  std::memcpy(buf, p.data(), sizeof(GeoPoint) * p.size());
  out->n = static_cast<int>(p.size()) - 1;
  out->m = 0;
  out->points = buf;
  return 1;
}

}  // namespace

float angu(GeoSurfPar* pt0, GeoSurfPar* pt1) {
  const float du = pt1->u - pt0->u, dv = pt1->v - pt0->v;
  if (du == 0.0f && dv == 0.0f) return 0.0f;
  float a = std::atan2(dv, du);
  if (a < 0.0f) a += kTwoPi;
  return a;
}

int red_gen_circrkfrnt(GeoPoint* p0, GeoPoint* p1, GeoPoint* midpt, float* toler,
                       Intrp_pts* frntpts) {
  const float tol5 = 5.0f * std::fabs(*toler);
  const float L = GeoDist(p0, p1);
  if (tol5 > L) return 0;
  GeoLine line;
  GeoGenLine(p0, p1, &line);
  GeoPoint proj;
  GeoPointPar t;
  GeoClstPtLine(&line, midpt, &proj, &t);
  const float h = GeoDist(midpt, &proj);
  if (tol5 > h) return 0;
  const GeoPoint e1 = scaled(sub(*p1, *p0), 1.0f / L);
  // The arc bulges towards midpt, which supplies only height and side; the arc need not pass
  // through it.
  const GeoPoint e2 = scaled(sub(*midpt, proj), 1.0f / h);
  // With L = 8 and h = 2, r = (4 + 16) / 4 = 5 and the centre is (4, -3) in the frame p0, e1, e2.
  // The angles are about 143.13 and 36.87 degrees, so the span of 106.26 takes 16 segments.
  const float r = (h * h + L * L / 4.0f) / (2.0f * h);
  GeoSurfPar c{L / 2.0f, h - r}, q0{0.0f, 0.0f}, q1{L, 0.0f};
  const float a0 = angu(&c, &q0), a1 = angu(&c, &q1);
  const float degrees = span_degrees(a0, a1);
  const float span = degrees / 57.29578f;
  const int count = arc_segments(degrees);
  std::vector<GeoPoint> p;
  // Both ends are copied, not computed, so rounding cannot move them off p0 and p1.
  p.push_back(*p0);
  for (int i = 1; i < count; ++i) {
    const float a = a0 - static_cast<float>(i) * span / static_cast<float>(count);
    p.push_back(plane_point(*p0, e1, e2, c.u + r * std::cos(a), c.v + r * std::sin(a)));
  }
  p.push_back(*p1);
  return hand_over(p, frntpts);
}

int red_gen_elpscrkfrnt(GeoPoint* p0, GeoPoint* p1, GeoPoint* center, GeoPoint* normal,
                        float* toler, Intrp_pts* frntpts) {
  const float r0 = GeoDist(p0, center), r1 = GeoDist(p1, center);
  if (GeoDist(p0, p1) < *toler || r0 < *toler || r1 < *toler) return 0;
  const GeoPoint e1 = scaled(sub(*p1, *center), 1.0f / r1);
  const GeoPoint second = scaled(sub(*p0, *center), 1.0f / r0);
  GeoPoint nrm;
  GeoCrossProd(&e1, &second, &nrm);
  // The cross product of two unit vectors has the sine of their angle as length, so points in line
  // fall back to normal.
  if (GeoVecLen(&nrm) < *toler) {
    if (GeoVecLen(normal) < *toler) return 0;
    nrm = *normal;
  }
  GeoVecNormalize(&nrm, &nrm);
  GeoPoint e2;
  GeoCrossProd(&nrm, &e1, &e2);
  if (GeoVecLen(&e2) < *toler) return 0;
  GeoVecNormalize(&e2, &e2);
  const GeoPoint d0 = sub(*p0, *center);
  GeoSurfPar origin{0.0f, 0.0f}, q0{GeoDotProd(&d0, &e1), GeoDotProd(&d0, &e2)}, q1{r1, 0.0f};
  const float a0 = angu(&origin, &q0), a1 = angu(&origin, &q1);
  const float degrees = span_degrees(a0, a1);
  const float span = degrees / 57.29578f;
  const int count = arc_segments(degrees);
  std::vector<GeoPoint> p;
  p.push_back(*p0);
  for (int i = 1; i < count; ++i) {
    const float a = a0 - static_cast<float>(i) * span / static_cast<float>(count);
    p.push_back(plane_point(*center, e1, e2, r1 * std::cos(a), r0 * std::sin(a)));
  }
  p.push_back(*p1);
  return hand_over(p, frntpts);
}

int red_gen_intbziefrntlines(int n_patchs, GeoPoint* center, GeoPoint* intp0, GeoPoint* intp1,
                             Intrp_pts* extfrntpts, Intrp_pts* intfrntpts) {
  const int N = extfrntpts->n;
  if (n_patchs < 1 || N < 1 || extfrntpts->points == nullptr) return 0;
  const auto* ext = reinterpret_cast<const GeoPoint*>(extfrntpts->points);
  const float i0 = GeoDist(intp0, center), i1 = GeoDist(intp1, center);
  std::vector<GeoPoint> inner;
  inner.push_back(*intp0);
  for (int k = 1; k < N; ++k) {
    const float f = static_cast<float>(k) / static_cast<float>(N);
    // The radius runs linearly from i0 to i1. With i0 = 2, i1 = 4, N = 8 and k = 2 it is 2.5; an
    // outer point at distance 5 then gives q = 0.5, halfway along its ray.
    const float rho = f * i1 + (1.0f - f) * i0;
    const float dist = GeoDist(&ext[k], center);
    if (!(dist > 0.0f)) return 0;
    const float q = rho / dist;
    if (q >= 1.0f) return 0;
    inner.push_back({q * ext[k].x + (1.0f - q) * center->x, q * ext[k].y + (1.0f - q) * center->y,
                     q * ext[k].z + (1.0f - q) * center->z});
  }
  inner.push_back(*intp1);

  int np = N;
  std::vector<float> knots(static_cast<size_t>(N + 5));
  std::vector<GeoPoint> coords(static_cast<size_t>(N + 3));
  spl_get_crv_net(&np, inner.data(), knots.data(), coords.data());
  const Spl_bdy_cond bc = FREE_END_NET;
  const int last = N + 2;

  // Rounds N / n_patchs to the nearest whole number, but keeps at least three segments: 16 over 3
  // patches gives 5.
  const int s = std::max(3, static_cast<int>(std::floor(static_cast<float>(N) /
                                                            static_cast<float>(n_patchs) + 0.5f)));
  // Cleared first so that a failed hand_over leaves no stale pointers in later entries; earlier
  // ones are freed below.
  for (int i = 0; i < n_patchs; ++i) intfrntpts[i] = Intrp_pts{0, 0, nullptr};
  for (int i = 0; i < n_patchs; ++i) {
    // Patches count down from intp1 while t rises within each: for N = 16 and 2 patches, patch 0
    // covers 8 to 16 and patch 1 covers 0 to 8.
    const float lo = static_cast<float>(N) * (1.0f - static_cast<float>(i + 1) / n_patchs);
    const float hi = static_cast<float>(N) * (1.0f - static_cast<float>(i) / n_patchs);
    std::vector<GeoPoint> p;
    for (int j = 0; j <= s; ++j) {
      float t = lo + (hi - lo) * static_cast<float>(j) / static_cast<float>(s);
      GeoPoint out{0, 0, 0};
      spl_evl_crv(&bc, &t, knots.data(), coords.data(), &last, &out);
      p.push_back(out);
    }
    if (hand_over(p, &intfrntpts[i]) != 1) {
      for (int k = 0; k < i; ++k) {
        utl_free(intfrntpts[k].points);
        intfrntpts[k] = Intrp_pts{0, 0, nullptr};
      }
      return 0;
    }
  }
  return 1;
}
