// Intersection predicates of the mesher. They read node_list, tol_inters
// and vomex_version and nothing else.
#include <cfloat>
#include <cmath>

#include "Msh3D/msh3d.h"

namespace msh3d {

namespace {

// The corner after corner i of a triangle, going round its edges.
constexpr int next_corner[3] = {1, 2, 0};

using vec::cross;
using vec::sub;

inline bool near(const double h[3], const double k[3], double tol) {
  return std::fabs(h[0] - k[0]) < tol && std::fabs(h[1] - k[1]) < tol &&
         std::fabs(h[2] - k[2]) < tol;
}

// GeoNorm leaves a vector shorter than this as it is.
inline double norm_bound() { return vomex_version == 0 ? 1e-7 : 1e-12; }

inline bool same_point(const double p[3], const double q[3]) {
  return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
}

// h lies at a node when every coordinate is within tol_inters of it.
inline bool at_node(const double h[3], const double a[3], const double b[3], const double c[3]) {
  const double tol = tol_inters;
  return near(h, a, tol) || near(h, b, tol) || near(h, c, tol);
}

}  // namespace

double GeoNorm(double v[3]) {
  double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len >= norm_bound()) {
    v[0] /= len;
    v[1] /= len;
    v[2] /= len;
  }
  return len;
}

double* GeoCrossNorm(const double a[3], const double b[3], const double c[3], double n[3]) {
  double r[3], s[3];
  sub(b, a, r);
  sub(c, a, s);
  cross(r, s, n);
  GeoNorm(n);
  return n;
}

double PtDistPlane(int node, const double n[3], const double p[3]) {
  double d = -GeoDot(n, node_list[node].coord);
  return GeoDot(n, p) + d;
}

int PtBelowHalfPlane(int node, const double n[3], const double p[3]) {
  return PtDistPlane(node, n, p) < 0.0 ? 1 : 0;
}

int PtAboveHalfPlane(int node, const double n[3], const double p[3]) {
  return PtDistPlane(node, n, p) > 0.0 ? 1 : 0;
}

int PtInsideElement(Msh3DBdryFace face, int q, const double p[3]) {
  if (PtBelowHalfPlane(face->verts[0], face->r_x_s, p)) return 0;
  const double* pq = node_list[q].coord;
  for (int i = 0; i < 3; ++i) {
    int a = face->verts[i], b = face->verts[(i + 1) % 3];
    double e[3], f[3], nrm[3];
    sub(node_list[b].coord, node_list[a].coord, e);
    sub(pq, node_list[a].coord, f);
    cross(e, f, nrm);
    if (PtAboveHalfPlane(a, nrm, p)) return 0;
  }
  return 1;
}

namespace {

using Dir = SegDir;

const Dir& dir_of(Dir& d, const double from[3], const double to[3]) {
  if (!d.made) {
    sub(to, from, d.w);
    d.l = GeoNorm(d.w);
    d.finite = std::isfinite(d.w[0]) && std::isfinite(d.w[1]) && std::isfinite(d.w[2]);
    d.made = true;
  }
  return d;
}

// The segment-segment test past its directions: (p1, w1, l1) and
// (p2, w2, l2). Kept inline: the in-plane segment test runs it for most
// edges, and the call was a good share of its cost.
[[gnu::always_inline]] inline int seg_seg(const double p1[3], const Dir& d1, const double p2[3],
                                          const Dir& d2, double p[3]) {
  const double* w1 = d1.w;
  const double* w2 = d2.w;
  double c[3], d[3], t1[3];
  cross(w1, w2, c);
  double cc = GeoDot(c, c);
  if (cc < tol_inters) return 0;
  sub(p2, p1, d);
  cross(w1, c, t1);
  double t = GeoDot(d, t1) / cc;
  if (t < 0.0 || t > d2.l) return 0;
  cross(w2, c, t1);
  double s = GeoDot(d, t1) / cc;
  if (s < 0.0 || s > d1.l) return 0;
  for (int k = 0; k < 3; ++k) p[k] = p1[k] + s * w1[k];
  return 1;
}

}  // namespace

int GeoSegSegIntersect(const double p1[3], const double q1[3], const double p2[3],
                       const double q2[3], double p[3]) {
  Dir d1{}, d2{};
  return seg_seg(p1, dir_of(d1, p1, q1), p2, dir_of(d2, p2, q2), p);
}

namespace {

// The same segment given as an edge, in either direction: the segment-segment
// test then meets parallel unit directions (w2 = ±w1 exactly, so their cross
// product is exactly zero, under tol_inters > 0, which in_plane_crosses
// has for the spared tests) and answers 0 without a point. The caller has
// found the ends equal.
bool same_segment(const double e0[3], const double e1[3]) {
  // A non-finite difference would give NaN directions, which pass on.
  for (int k = 0; k < 3; ++k)
    if (!std::isfinite(e1[k] - e0[k])) return false;
  return true;
}

// An edge starting at the segment's start u (the same coordinates, as at a
// node the two triangles share): the segment-segment test then has
// d = p2 - p1 = 0 exactly. Either the directions count as parallel (no
// point), or t = s = 0, which pass the range tests, and the point is
// p1 + 0 * w1 = e0, a node of the triangle: no crossing either way. This
// holds when both directions are finite (their components are then at most
// about 1, so |c|^2 is finite and, past the parallel test, at least
// tol_inters, which in_plane_crosses has above 0; the lengths are not NaN;
// an infinite e0 would have made the edge's direction NaN), so the test is
// spared. The caller has found e0 = u.
bool starts_at_start(const Dir& de, const Dir& duv) {
  return de.finite && duv.finite;
}

// An edge e0-e1 meeting the segment u-v at an end X they share (the same
// coordinates) other than e0 = u: e1 = u, e0 = v or e1 = v. The two lines
// then meet at that node X, and the segment-segment test, when it finds a
// point at all, finds one next to X, which the node test takes for X: no
// crossing either way, so the test is spared. Next to X means: with unit
// directions (GeoNorm normalised both: lengths at its bound or more, and
// finite), each component within a few roundings of the exact one, the
// computed lines pass within about 5 u (l1 + l2) of X (u = 2^-53), the
// closest-point parameter s along the edge differs from X's by at most about
// 50 u (l1 + l2) / |c| (c the computed cross product of the directions,
// |c|^2 >= tol_inters past the parallel test) and the point e0 + s w1 from
// X by that plus 7 u (l1 + |X|) per component. So |h - X| < tol_inters
// holds when 256 DBL_EPSILON ((l1 + l2) / sqrt(tol) + |X|) < tol, which
// is asked as two halves, each component of X under tol / (512
// DBL_EPSILON) and l1 + l2 under tol^1.5 / (512 DBL_EPSILON) (a margin of
// ten over the estimate, which also covers the roundings of these limits).
// Any NaN fails a comparison and leaves the test to run. The caller finds
// X, u or v.
// The limits are kept for the tolerance they were made for (a NaN
// tolerance equals none, so they are remade on each call); GeoNorm's bound
// is asked each time. tol > 0 needs no look of its own: a tolerance of 0
// or under gives a node limit of 0 or under and a NaN one a NaN limit, and
// no |X[k]| is under either, so the test is then never spared.
struct SharedEndLimits {
  double tol = -1.0, node = 0.0, len = 0.0;
};
SharedEndLimits shared_end_limits;

bool meets_at_shared_end(const double x[3], const Dir& de, const Dir& duv) {
  const double tol = tol_inters;
  SharedEndLimits& lim = shared_end_limits;
  if (lim.tol != tol) {
    constexpr double k = 512.0 * DBL_EPSILON;
    lim.tol = tol;
    lim.node = tol / k;
    lim.len = tol * std::sqrt(tol) / k;
  }
  const double lb = norm_bound();
  return de.finite && duv.finite && de.l >= lb && duv.l >= lb &&
         std::fabs(x[0]) < lim.node && std::fabs(x[1]) < lim.node &&
         std::fabs(x[2]) < lim.node && de.l + duv.l < lim.len;
}

// A triangle of the segment tests: its unit normal, nodes and the
// directions of its edges p[i] -> p[i + 1], each made when first needed.
struct Tri {
  const double* n;
  const double* p[3];
  Dir* e[3];
  const Dir& edge(int i) {
    return dir_of(*e[i], p[i], p[next_corner[i]]);
  }
};

// Whether d = n . GeoCrossNorm(h, a, b) passes d > bound (strict) or
// d >= bound, for bound <= 0. The unnormalised n . t (t the cross product
// before GeoNorm) has the sign of d, and |d| = |n . t| / |t|, up to a few
// roundings of sum |n[k] t[k]|: when n . t stands clear of those, the
// answer is known without the square root and divisions of GeoNorm;
// otherwise d is computed as it always was. The sign needs no look at |t|:
// a t under GeoNorm's bound stays as it is, and d is then n . t itself.
// The size test (against a bound under 0) needs |t| clear of GeoNorm's
// bound. Kept inline in the inside test, its only caller.
[[gnu::always_inline]] inline bool edge_passes(const double n[3], const double h[3],
                                               const double a[3], const double b[3],
                                               double bound, bool strict) {
  double r[3], s[3], t[3];
  sub(a, h, r);
  sub(b, h, s);
  cross(r, s, t);
  if (bound <= 0.0) {
    const double d0 = GeoDot(n, t);
    const double e =
        1e-13 * (std::fabs(n[0] * t[0]) + std::fabs(n[1] * t[1]) + std::fabs(n[2] * t[2])) +
        1e-290;
    if (d0 > e) return true;  // d > 0 >= bound
    if (d0 < -e) {
      if (bound == 0.0) return false;  // d < 0 = bound
      const double tt = t[0] * t[0] + t[1] * t[1] + t[2] * t[2];
      const double lb = norm_bound();
      const double m = -d0 - e;  // |d| > |bound| for sure
      if (tt > 1.001 * lb * lb && m * m > bound * bound * tt * (1.0 + 1e-12)) return false;
    }
  }
  GeoNorm(t);
  const double d = GeoDot(n, t);
  return strict ? d > bound : d >= bound;
}

// Strictly inside the triangle: on the positive side of all three edges.
// An edge that fails settles it: the others are not computed.
bool inside(const Tri& T, const double h[3], double bound, bool strict) {
  return edge_passes(T.n, h, T.p[0], T.p[1], bound, strict) &&
         edge_passes(T.n, h, T.p[1], T.p[2], bound, strict) &&
         edge_passes(T.n, h, T.p[2], T.p[0], bound, strict);
}

// What is known of an end of a segment against a triangle, for the other
// segments sharing that end: whether it lies at one of the triangle's nodes
// and whether strictly inside it (-1 not yet known), and, found with the
// first, which nodes it has the same coordinates as (bit k for node k; 0
// for an end not at a node).
struct EndMemo {
  signed char at = -1, in = -1, same = 0;
};

// at_node, and the nodes h equals from the first it lies at on. With
// tol_inters > 0 and h finite it equals none of those before (one of its
// differences from each is not under tol_inters, so not 0).
// An end that is itself one of the nodes (the same coordinates, as at a
// node the two triangles share) equals it without comparing them: the
// comparisons run only from a node h lies at, and lying at a node asks
// |h[i] - p[i]| < tol_inters of every coordinate, which no infinite or NaN
// h[i] passes (the difference is infinite or NaN); so h is finite there,
// and a finite point equals itself.
[[gnu::always_inline]] inline bool end_at_node(const Tri& T, const double h[3], EndMemo* memo) {
  if (memo->at < 0) {
    const double tol = tol_inters;
    int k = 0;
    while (k < 3 && !near(h, T.p[k], tol)) ++k;
    memo->at = k < 3 ? 1 : 0;
    int same = 0;
    for (; k < 3; ++k)
      if (h == T.p[k] || same_point(h, T.p[k])) same |= 1 << k;
    memo->same = static_cast<signed char>(same);
  }
  return memo->at != 0;
}

bool end_inside(const Tri& T, const double h[3], EndMemo* memo) {
  if (memo->in < 0) memo->in = inside(T, h, 0.0, true) ? 1 : 0;
  return memo->in != 0;
}

// Which of the tests sparing the segment-segment test of edge i (from
// node i to node i + 1) apply, by the nodes the segment's ends u and v
// equal (the memos' bits): the edge is the segment itself (e0 = u and
// e1 = v, or e0 = v and e1 = u); it starts at u (e0 = u); it meets the
// segment at u (e1 = u), or else at v (e0 = v or e1 = v).
enum : unsigned char { kSpareSame = 1, kSpareStart = 2, kSpareMeetU = 4, kSpareMeetV = 8 };
struct SpareTable {
  unsigned char k[8][8][3];
};
constexpr SpareTable make_spare_table() {
  SpareTable t{};
  for (int su = 0; su < 8; ++su)
    for (int sv = 0; sv < 8; ++sv)
      for (int i = 0; i < 3; ++i) {
        const int bi = 1 << i, bj = 1 << next_corner[i];
        unsigned char f = 0;
        if (((su & bi) && (sv & bj)) || ((sv & bi) && (su & bj))) f |= kSpareSame;
        if (su & bi) f |= kSpareStart;
        if (su & bj)
          f |= kSpareMeetU;
        else if (sv & (bi | bj))
          f |= kSpareMeetV;
        t.k[su][sv][i] = f;
      }
  return t;
}
constexpr SpareTable spare_table = make_spare_table();

// A segment whose ends both lie in the triangle's plane (within the
// tolerance): true when an end lies strictly inside the triangle away from
// its nodes, or the segment crosses one of its edges away from its nodes.
// The node test is the cheaper of the two pure tests; asking it first gives
// the same answer and spares the three normals at a shared node.
bool in_plane_crosses(Tri& T, const double u[3], const double v[3], Dir& duv, EndMemo* mu,
                      EndMemo* mv) {
  const double* a = T.p[0];
  const double* b = T.p[1];
  const double* c = T.p[2];
  const bool u_at = end_at_node(T, u, mu);
  if (!u_at && end_inside(T, u, mu)) return true;
  const bool v_at = end_at_node(T, v, mv);
  if (!v_at && end_inside(T, v, mv)) return true;
  // Which ends have the coordinates of which nodes, from the ends' memos:
  // the same answers as comparing the coordinates wherever a test below
  // spares one. Each of those tests needs tol_inters > 0, which always
  // holds here (this test runs only for ends whose plane distances s both
  // have |s| < tol_inters, seg_crosses's near_u and near_v, and as |s| >= 0,
  // or NaN, that fails unless tol_inters > 0: the tests take it as given),
  // and finite ends (same_segment asks for a finite difference of the
  // ends, the other two for a finite direction of the segment, and an
  // infinite or NaN end gives neither); a finite end with a node's
  // coordinates then lies at it (each difference is 0 < tol_inters), and
  // its memo has every node it equals.
  // Elsewhere a bit may be missing (all are 0 for an end not at a node):
  // then none of the tests spares one, with or without the bit.
  const unsigned char* spare = spare_table.k[mu->same][mv->same];
  // The segment's direction depends on u and v alone (kept in duv): made
  // once for the three edges.
  const Dir& du = dir_of(duv, u, v);
#pragma GCC unroll 3
  for (int i = 0; i < 3; ++i) {
    const double* e0 = T.p[i];
    const unsigned f = spare[i];
    if ((f & kSpareSame) && same_segment(e0, T.p[next_corner[i]])) continue;
    const Dir& de = T.edge(i);
    if ((f & kSpareStart) && starts_at_start(de, du)) continue;
    if ((f & (kSpareMeetU | kSpareMeetV)) &&
        meets_at_shared_end((f & kSpareMeetU) ? u : v, de, du))
      continue;
    double h[3];
    if (seg_seg(e0, de, u, du, h) && !at_node(h, a, b, c)) return true;
  }
  return false;
}

// The edge (from node i to node i + 1) that the last point through_crosses
// found outside of a triangle lay outside of.
int through_lead = 0;

// inside, asking edge lead first and the others after it in turn, and lead
// set to the edge that fails. The three edge tests read only their
// arguments, tol_inters and vomex_version, and change nothing: inside is
// true when all three pass, whatever the order they are asked in, and the
// order only decides which of them the first failing one spares. The
// points of neighbouring segments mostly lie outside the same edge of a
// triangle, so the edge that failed last is asked first.
bool inside_from(const Tri& T, const double h[3], double bound, bool strict, int& lead) {
  int i = lead;
  for (int j = 0; j < 3; ++j) {
    if (!edge_passes(T.n, h, T.p[i], T.p[next_corner[i]], bound, strict)) {
      lead = i;
      return false;
    }
    i = next_corner[i];
  }
  return true;
}

// A segment whose ends lie on opposite sides of the triangle's plane (plane
// distances su and sv): true when it passes through the triangle, the
// tolerance included, away from its nodes. Such a segment often passes
// through a node the two triangles share, so the cheap node test goes
// first.
bool through_crosses(const Tri& T, const double u[3], const double v[3], double su, double sv) {
  double h[3];
  double f = su / (su - sv);
  for (int k = 0; k < 3; ++k) h[k] = u[k] + f * (v[k] - u[k]);
  return !at_node(h, T.p[0], T.p[1], T.p[2]) &&
         inside_from(T, h, -tol_inters, false, through_lead);
}

// Whether a plane distance lies within the tolerance of the plane.
inline bool in_tol(double s, double tol) { return std::fabs(s) < tol; }

// The segment test past its plane distances: su and sv are n.u - n.a and
// n.v - n.a as GeoTriSegIntersect computes them, near_u and near_v whether
// each is within the tolerance, duv the segment's direction. true when u-v
// crosses the triangle away from its nodes. Each condition on the plane
// distances is computed once. Kept inline so that a segment that cannot
// cross costs no call.
[[gnu::always_inline]] inline bool seg_crosses(Tri& T, const double u[3], const double v[3],
                                               Dir& duv, double su, double sv, bool near_u,
                                               bool near_v, EndMemo* mu, EndMemo* mv) {
  if (near_u && near_v) return in_plane_crosses(T, u, v, duv, mu, mv);
  return su * sv < 0.0 && through_crosses(T, u, v, su, sv);
}

}  // namespace

int GeoTriSegIntersect(const double n[3], const double a[3], const double b[3],
                       const double c[3], const double u[3], const double v[3]) {
  double D = -GeoDot(n, a);
  double su = GeoDot(n, u) + D;
  double sv = GeoDot(n, v) + D;
  Dir e[3] = {};
  Tri T{n, {a, b, c}, {&e[0], &e[1], &e[2]}};
  Dir duv{};
  EndMemo mu, mv;
  const double tol = tol_inters;
  return seg_crosses(T, u, v, duv, su, sv, in_tol(su, tol), in_tol(sv, tol), &mu, &mv) ? 0 : 1;
}

namespace {

// Each triangle's edges are the other's segments, in the same direction.
// in_F[i] keeps what is known of S's node i against F.
int tri_tri(Tri& F, Tri& S, EndMemo* const in_F[3], const double du[3], const double da[3]) {
  const double tol = tol_inters;
  const bool nu[3] = {in_tol(du[0], tol), in_tol(du[1], tol), in_tol(du[2], tol)};
  if (seg_crosses(F, S.p[0], S.p[1], *S.e[0], du[0], du[1], nu[0], nu[1], in_F[0], in_F[1]) ||
      seg_crosses(F, S.p[1], S.p[2], *S.e[1], du[1], du[2], nu[1], nu[2], in_F[1], in_F[2]) ||
      seg_crosses(F, S.p[2], S.p[0], *S.e[2], du[2], du[0], nu[2], nu[0], in_F[2], in_F[0]))
    return 0;
  EndMemo in_S[3];
  const bool na[3] = {in_tol(da[0], tol), in_tol(da[1], tol), in_tol(da[2], tol)};
  if (seg_crosses(S, F.p[0], F.p[1], *F.e[0], da[0], da[1], na[0], na[1], &in_S[0], &in_S[1]) ||
      seg_crosses(S, F.p[1], F.p[2], *F.e[1], da[1], da[2], na[1], na[2], &in_S[1], &in_S[2]) ||
      seg_crosses(S, F.p[2], F.p[0], *F.e[2], da[2], da[0], na[2], na[0], &in_S[2], &in_S[0]))
    return 0;
  return 1;
}

}  // namespace

int GeoTriIntersectDist(const double n1[3], const double a[3], const double b[3],
                        const double c[3], const double n2[3], const double u[3],
                        const double v[3], const double w[3], const double du[3],
                        const double da[3]) {
  Dir fe[3] = {}, se[3] = {};
  Tri F{n1, {a, b, c}, {&fe[0], &fe[1], &fe[2]}};
  Tri S{n2, {u, v, w}, {&se[0], &se[1], &se[2]}};
  EndMemo in_F[3];
  EndMemo* const memo[3] = {&in_F[0], &in_F[1], &in_F[2]};
  return tri_tri(F, S, memo, du, da);
}

namespace {

// Where a plane distance puts a point: 0 within the tolerance of the plane
// (in_tol), 1 beyond it on the positive side, 2 beyond it on the negative
// side or nowhere (not a number). The segment test of two ends on the same
// side other than 0 answers false at once: neither lies in the plane, and
// the product of their distances is not negative (it is positive, a zero or
// not a number), so the segment does not pass through the plane either.
inline int plane_side(double s, double tol) {
  return std::fabs(s) < tol ? 0 : s > 0.0 ? 1 : 2;
}

// seg_crosses of the segment from the triangle's corner i to corner j of
// another triangle (ends p, directions dir, distances d from T's plane and
// their sides c), skipped when the sides alone settle it.
[[gnu::always_inline]] inline bool corner_seg_crosses(Tri& T, const double* const p[],
                                                      Dir& dir, const double d[],
                                                      const int c[], EndMemo* memo, int i,
                                                      int j) {
  if (c[i] == c[j] && c[i] != 0) return false;
  return seg_crosses(T, p[i], p[j], dir, d[i], d[j], c[i] == 0, c[j] == 0, &memo[i], &memo[j]);
}

}  // namespace

int GeoTriIntersectSides(Msh3DBdryFace face, const double nF[3], const double a[3],
                         const double b[3], const double c[3], const SideTris& s,
                         const double sF[4]) {
  Msh3DFaceGeomRec& g = face->geom;
  Tri F{nF, {a, b, c}, {&g.e[0], &g.e[1], &g.e[2]}};
  const double tol = tol_inters;
  // Each side's edges are segments between the candidate's four points;
  // when all four lie beyond the face's plane on the same side, none of
  // them meets the face. The tests are pure: their order does not change
  // the answer, which is false as soon as one segment crosses.
  const int cF[4] = {plane_side(sF[0], tol), plane_side(sF[1], tol), plane_side(sF[2], tol),
                     plane_side(sF[3], tol)};
  const bool apart = cF[0] != 0 && cF[0] == cF[1] && cF[0] == cF[2] && cF[0] == cF[3];
  EndMemo in_F[4];
  for (int m = 0; m < 3; ++m) {
    const int m1 = next_corner[m];
    if (!apart && (corner_seg_crosses(F, s.p, *s.dir[m][0], sF, cF, in_F, m, m1) ||
                   corner_seg_crosses(F, s.p, *s.dir[m][1], sF, cF, in_F, m1, 3) ||
                   corner_seg_crosses(F, s.p, *s.dir[m][2], sF, cF, in_F, 3, m)))
      return 0;
    // The face's edges against side m.
    const double* nS = s.n[m];
    const double DS = s.d[m];
    const double da[3] = {GeoDot(nS, a) + DS, GeoDot(nS, b) + DS, GeoDot(nS, c) + DS};
    const int cS[3] = {plane_side(da[0], tol), plane_side(da[1], tol), plane_side(da[2], tol)};
    if (cS[0] != 0 && cS[0] == cS[1] && cS[0] == cS[2]) continue;
    Tri S{nS, {s.p[m], s.p[m1], s.p[3]}, {s.dir[m][0], s.dir[m][1], s.dir[m][2]}};
    EndMemo in_S[3];
    if (corner_seg_crosses(S, F.p, *F.e[0], da, cS, in_S, 0, 1) ||
        corner_seg_crosses(S, F.p, *F.e[1], da, cS, in_S, 1, 2) ||
        corner_seg_crosses(S, F.p, *F.e[2], da, cS, in_S, 2, 0))
      return 0;
  }
  return 1;
}

int GeoTriIntersect(const double n1[3], const double a[3], const double b[3], const double c[3],
                    int fa, int fb, int fc, const double n2[3], const double u[3],
                    const double v[3], const double w[3], int fu, int fv, int fw) {
  if (!fu && !GeoTriSegIntersect(n1, a, b, c, u, v)) return 0;
  if (!fv && !GeoTriSegIntersect(n1, a, b, c, v, w)) return 0;
  if (!fw && !GeoTriSegIntersect(n1, a, b, c, w, u)) return 0;
  if (!fa && !GeoTriSegIntersect(n2, u, v, w, a, b)) return 0;
  if (!fb && !GeoTriSegIntersect(n2, u, v, w, b, c)) return 0;
  if (!fc && !GeoTriSegIntersect(n2, u, v, w, c, a)) return 0;
  return 1;
}

}  // namespace msh3d

int Msh3DTmp7(const double n1[3], const double a[3], const double b[3], const double c[3], int fa,
              int fb, int fc, const double n2[3], const double u[3], const double v[3],
              const double w[3], int fu, int fv, int fw) {
  return msh3d::GeoTriIntersect(n1, a, b, c, fa, fb, fc, n2, u, v, w, fu, fv, fw) != 0 ? 1 : 0;
}
