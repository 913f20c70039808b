// Crack faces from loops of edges: the loop search over an edge table with
// backtracking, the judging and splitting of loops with more than four
// corners, and the segment tests the splitting uses.
#include <algorithm>
#include <cmath>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Gbl/gbl_newgeom.h"
#include "Red/red_chk.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// Turns a set of edges into crack faces. The search finds the shortest closed loop through a start
// edge, and crk_lib_BreakLoop then judges it: ready for a face, divided by a new edge, or
// hopeless. After a division the whole search starts again with the new edges added; faces are
// created only once a round passes without one. The search stack is shared by the whole file, so a
// search must end before another begins. The region variant runs this for one region after another
// and passes split edges on to the later ones.
constexpr float kCornerAngle = 2.9670596f;    // 170 degrees
// Largest corner angle at which crk_lib_CutOffTriangle may cut the corner off.
constexpr float kTriangleAngle = 1.6580628f;  // 95 degrees

// One edge of the search. skip lists the edges from which this one has already been tried; while
// an edge is in it, the search does not step from that edge to this one again.
struct EdgeEntry {
  Edge* edge;
  Vertex* v0;
  Vertex* v1;
  float len;
  std::vector<Edge*> skip;
};

struct StackEntry {
  Edge* edge;
  Vertex* vertex;
  float len;
};

// The search stack: one search at a time.
std::vector<StackEntry> bt_stack;
int stack_size = 0;
// The number of entries in use, and so also the index of the next free one.
int top_of_stack = 0;

// End 0 is the vertex of the edge's own use, end 1 that of its mate. A missing edge, use or vertex
// gives null.
Vertex* end_vertex(Edge* e, int end) {
  Edgeuse* eu = e ? e->eeu_ptr : nullptr;
  if (eu && end == 1) eu = eu->eueu_mate_ptr;
  return eu && eu->euvu_ptr ? eu->euvu_ptr->vuv_ptr : nullptr;
}

GeoPoint vpos(Vertex* v) {
  GeoPoint p{0, 0, 0};
  red_vertex_xyz(v, &p);
  return p;
}

// An angle computed with the geometry tolerance lowered for the duration.
float angle_at(const GeoPoint& pivot, const GeoPoint& a, const GeoPoint& b, double tol) {
  float old = 0.0f;
  GeoGetTolerance(&old);
  GeoSetTolerance(tol);
  float ang = GeoAngPtAboutPt(&pivot, &a, &b);
  // The tolerance is a setting of the geometry library as a whole, so the old value must be back
  // before any other call relies on it.
  GeoSetTolerance(old);
  return ang;
}

// Used in place of the far end of an edge, so that the direction at the vertex is also right for a
// curved edge. p starts as the vertex position.
GeoPoint near_point(Edge* e, Vertex* v) {
  GeoPoint p = vpos(v);
  red_chk_GetClosePtCoords(e, v, &p);
  return p;
}

int edge_kind(Edge* e) { return static_cast<int>(sas_edge(GET_E_GEOTYPE, sas_w(e->a_ptr))); }

Spl_crv* edge_curve(Edge* e) {
  auto* d = sas_p<Egeomdesc_attr>(sas_edge(GET_E_GEOMDESC, sas_w(e->a_ptr)));
  return d ? d->data : nullptr;
}

struct Table {
  std::vector<EdgeEntry> entries;
  // The pointer leads into the vector, so it holds only as long as no entry is added. build_table
  // adds them all before a search starts.
  EdgeEntry* find(Edge* e) {
    for (auto& x : entries)
      if (x.edge == e) return &x;
    return nullptr;
  }
};

Table build_table(const std::vector<Edge*>& edges) {
  Table t;
  for (Edge* e : edges) {
    // Null edges and repeats are dropped, so each edge has exactly one entry.
    if (!e || t.find(e)) continue;
    EdgeEntry x{e, end_vertex(e, 0), end_vertex(e, 1), 0.0f, {}};
    x.skip.reserve(4);
    gbl_geo_edge_length(e, &x.len);
    t.entries.push_back(std::move(x));
  }
  return t;
}

// Called when e leaves the path: the steps tried from e become open again, because e may be
// reached later by another path.
void crk_lib_ClearSkipEdges(Table& t, Edge* e) {
  for (auto& x : t.entries) std::erase(x.skip, e);
}

bool has_skip(const EdgeEntry& x, Edge* e) {
  for (Edge* s : x.skip)
    if (s == e) return true;
  return false;
}

// A path in walking order: edges[k] runs from verts[k] to verts[k + 1], so verts has one entry
// more than edges. In a closed loop the first and last vertex are the same. view() hands out
// pointers into these vectors and is valid only while they stay unchanged.
struct LoopData {
  std::vector<Edge*> edges;
  std::vector<float> lengths;
  std::vector<Vertex*> verts;
  float length = 0.0f;
  CrkLoop view() {
    return CrkLoop{static_cast<int>(edges.size()), edges.data(), lengths.data(), verts.data()};
  }
};

// At least one entry is allocated, even for an empty table.
void reset_stack(int size) {
  stack_size = size;
  top_of_stack = 0;
  bt_stack.assign(size > 0 ? size : 1, StackEntry{nullptr, nullptr, 0.0f});
}

LoopData loop_from_stack(Vertex* start) {
  LoopData l;
  l.verts.push_back(start);
  for (int i = 0; i < top_of_stack; ++i) {
    l.edges.push_back(bt_stack[i].edge);
    l.lengths.push_back(bt_stack[i].len);
    l.verts.push_back(bt_stack[i].vertex);
    l.length += bt_stack[i].len;
  }
  return l;
}

float path_length() {
  float s = 0.0f;
  for (int i = 0; i < top_of_stack; ++i) s += bt_stack[i].len;
  return s;
}

// Depth-first search for closed loops from the edge on the stack's bottom;
// every closed loop holding a non-crack edge is handed to found, which may
// lower the bound.
template <class Found>
void crk_lib_IsLoop(Table& t, Vertex* start, float* bound, Found found) {
  // Ends a search after a million steps; the loops found by then still count.
  int guard = 0;
  while (top_of_stack > 0 && ++guard < 1000000) {
    StackEntry top = bt_stack[top_of_stack - 1];
    bool back = false;
    if (top.vertex == start) {
      LoopData l = loop_from_stack(start);
      bool any_plain = false;
      for (Edge* e : l.edges)
        if (!sas_EdgeIsPartOfCrk(e)) any_plain = true;
      // The loop may lower the bound here, which cuts off longer paths from now on.
      if (any_plain) found(l, bound);
      // A closed path is not extended; stepping back from its last edge lets the search go on to
      // other loops.
      back = true;
    } else {
      std::vector<EdgeEntry*> cand;
      for (auto& x : t.entries)
        if (x.edge != top.edge && (x.v0 == top.vertex || x.v1 == top.vertex) &&
            !has_skip(x, top.edge))
          cand.push_back(&x);
      if (cand.empty()) {
        back = true;
      } else {
        EdgeEntry* pick = cand[0];
        // With several ways on, the one at the smallest angle to the edge just walked is tried
        // first. The others are not lost: they come up after stepping back.
        if (cand.size() > 1) {
          GeoPoint pivot = vpos(top.vertex);
          GeoPoint from = near_point(top.edge, top.vertex);
          float best = 0.0f;
          for (size_t i = 0; i < cand.size(); ++i) {
            GeoPoint p = near_point(cand[i]->edge, top.vertex);
            float a = angle_at(pivot, p, from, 1e-30);
            if (i == 0 || a < best) {
              best = a;
              pick = cand[i];
            }
          }
        }
        // Noted before the push, so that after stepping back the same step is not taken again and
        // the search comes to an end.
        pick->skip.push_back(top.edge);
        Vertex* other = pick->v0 == top.vertex ? pick->v1 : pick->v0;
        if (!crk_lib_PushOnStack(pick->edge, other, pick->len)) {
          back = true;  // the stack is full: step back from the top
        } else {
          // A vertex met twice would close a loop that misses the start. The start vertex itself
          // is never in the stack before the path closes, so coming home does not count as a
          // repeat.
          bool repeat = false;
          for (int i = 0; i < top_of_stack - 1; ++i)
            if (bt_stack[i].vertex == other) repeat = true;
          if (repeat || path_length() > *bound) back = true;
        }
      }
    }
    if (back) {
      Edge* e = bt_stack[top_of_stack - 1].edge;
      // Only the steps tried from e are reopened. The note that e was tried from its predecessor
      // stays, so the predecessor moves on to its next candidate.
      crk_lib_ClearSkipEdges(t, e);
      --top_of_stack;
    }
  }
}

GeoLine seg_line(const GeoPoint& a, const GeoPoint& b) {
  GeoLine l;
  GeoGenLine(&a, &b, &l);
  return l;
}

Map_pnt vertex_point(Vertex* v, float tol) {
  Map_pnt m{};
  GeoPoint p = vpos(v);
  m.x = p.x, m.y = p.y, m.z = p.z;
  m.c_tol = tol;
  m.vt = v;
  return m;
}

// The remainder of a negative number is negative in C++, hence the added n: for n = 5, -1 gives 4
// and 5 gives 0.
int wrap(int i, int n) { return ((i % n) + n) % n; }

// A spline edge too curved to cut a corner next to it.
bool too_curved(Edge* e) {
  if (edge_kind(e) != BSPL_EDGE) return false;
  Spl_crv* c = edge_curve(e);
  if (!c || !c->coords) return false;
  const int count = c->n + 1;
  float measure = 0.0f;
  for (int j = 2; j <= count - 4; ++j) {
    float a = GeoAngPtAboutPt(&c->coords[j + 1], &c->coords[j], &c->coords[j + 2]);
    measure += a <= 3.1415926f ? std::fabs(a) : std::fabs(a - 3.1415926f);
  }
  return measure > 5.0f;
}

}  // namespace

// A full stack returns 0 and is left unchanged.
int crk_lib_PushOnStack(Edge* edge, Vertex* vertex, float length) {
  if (top_of_stack >= stack_size) return 0;
  bt_stack[top_of_stack++] = StackEntry{edge, vertex, length};
  return 1;
}

// Takes the common perpendicular and accepts when its two feet are within the tolerance and both
// parameters lie in 0 to 1, ends included. pt is written only on success and lies on line1. Lines
// for which no perpendicular is found count as not meeting.
int crk_lib_IntersectLines(GeoLine* line1, GeoLine* line2, float* tol, GeoPoint* pt) {
  GeoLine perp;
  float s = 0.0f, t = 0.0f, w = 0.0f;
  if (GeoPerpLine(line1, line2, &perp, &s, &t, &w) != GeoValid) return 0;
  GeoPoint a, b;
  GeoEvalLine(&s, line1, &a);
  GeoEvalLine(&t, line2, &b);
  if (GeoDist(&a, &b) > *tol) return 0;
  if (s < 0.0f || s > 1.0f || t < 0.0f || t > 1.0f) return 0;
  *pt = a;
  return 1;
}

// Unlike crk_lib_IntersectLines this treats the lines as endless: s and t are not limited.
int crk_lib_IntersectLines_old(GeoLine* line1, GeoLine* line2) {
  const double eps = 1e-10;
  const double d1[3] = {line1->e.x, line1->e.y, line1->e.z};
  const double d2[3] = {line2->e.x, line2->e.y, line2->e.z};
  const double w[3] = {double(line2->d.x) - line1->d.x, double(line2->d.y) - line1->d.y,
                       double(line2->d.z) - line1->d.z};
  const double c[3] = {d1[1] * d2[2] - d1[2] * d2[1], d1[2] * d2[0] - d1[0] * d2[2],
                       d1[0] * d2[1] - d1[1] * d2[0]};
  const double cc = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
  // cc is a squared length, so it is compared with eps squared.
  if (cc < eps * eps) {
    // Parallel: they meet only when one lies on the other.
    const double x[3] = {w[1] * d1[2] - w[2] * d1[1], w[2] * d1[0] - w[0] * d1[2],
                         w[0] * d1[1] - w[1] * d1[0]};
    return std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]) <= eps ? 1 : 0;
  }
  // s along line 1 and t along line 2 from (w x d2) . c and (w x d1) . c.
  const double wd2[3] = {w[1] * d2[2] - w[2] * d2[1], w[2] * d2[0] - w[0] * d2[2],
                         w[0] * d2[1] - w[1] * d2[0]};
  const double wd1[3] = {w[1] * d1[2] - w[2] * d1[1], w[2] * d1[0] - w[0] * d1[2],
                         w[0] * d1[1] - w[1] * d1[0]};
  const double s = (wd2[0] * c[0] + wd2[1] * c[1] + wd2[2] * c[2]) / cc;
  const double t = (wd1[0] * c[0] + wd1[1] * c[1] + wd1[2] * c[2]) / cc;
  for (int k = 0; k < 3; ++k) {
    // Reads x, y and z by index, which relies on the three lying one after the other.
    const double p = (&line1->d.x)[k] + s * d1[k];
    const double q = (&line2->d.x)[k] + t * d2[k];
    if (std::fabs(p - q) > eps) return 0;
  }
  return 1;
}

// Returns 1 when the segment runs through the region, 2 when a sample falls outside it and 0 when
// the midpoint lies on a face. Callers go on only with 1.
int crk_lib_LineInReg(float* p0, float* p1, Region* region, float* tol) {
  const GeoPoint a = {p0[0], p0[1], p0[2]};
  const GeoPoint b = {p1[0], p1[1], p1[2]};
  // Samples run from 0.05 to 0.90 of the length. The ends are left out because they lie on the
  // region's boundary.
  for (int i = 1; i <= 18; ++i) {
    const float f = i / 20.0f;
    GeoPoint p = {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)};
    if (!gbl_chk_cur_region(GEO, &p, region)) return 2;
    if (i == 10) {
      float near_tol = *tol / 100.0f;
      Map_pnt mp{};
      if (gbl_clstpt_face(GEO, &near_tol, &p, &mp, 0)) return 0;
    }
  }
  return 1;
}

// Returns 1 when the segment meets none of the edges. Null edges, other kinds of edge and splines
// without coordinates are passed over.
int crk_lib_CrossEdges(float* p0, float* p1, int n, Edge** edges, float* tol) {
  const GeoPoint a = {p1[0], p1[1], p1[2]};
  const GeoPoint b = {p0[0], p0[1], p0[2]};
  GeoLine seg = seg_line(a, b);
  GeoPoint hit;
  for (int i = 0; i < n; ++i) {
    Edge* e = edges[i];
    if (!e) continue;
    const int kind = edge_kind(e);
    if (kind == BSPL_EDGE) {
      Spl_crv* c = edge_curve(e);
      if (!c || !c->coords) continue;
      const int count = c->n + 1;
      // The outer two points at either end are left out, so a cut that ends at the edge's own
      // vertex is not taken for a crossing. With 8 points the pieces are 2-3, 3-4 and 4-5.
      for (int j = 2; j <= count - 4; ++j) {
        GeoLine piece = seg_line(c->coords[j], c->coords[j + 1]);
        if (crk_lib_IntersectLines(&seg, &piece, tol, &hit)) return 0;
      }
    } else if (kind == LINE_EDGE) {
      Vertex* v0 = end_vertex(e, 0);
      Vertex* v1 = end_vertex(e, 1);
      if (!v0 || !v1) continue;
      // The straight edge is likewise taken between points near its vertices, not at them.
      GeoLine piece = seg_line(near_point(e, v0), near_point(e, v1));
      if (crk_lib_IntersectLines(&seg, &piece, tol, &hit)) return 0;
    }
  }
  return 1;
}

// The test is made on the vertices of the loop: 0 when one, other than i0 and i1, lies within five
// tolerances of the segment. Passing the same index twice excludes a single vertex.
int crk_lib_LineCloseToEdge(int i0, int i1, const CrkLoop* loop, float* tol, float* p0,
                            float* p1) {
  const GeoPoint a = {p0[0], p0[1], p0[2]};
  const GeoPoint b = {p1[0], p1[1], p1[2]};
  GeoLine l = seg_line(a, b);
  for (int k = 0; k < loop->n; ++k) {
    if (k == i0 || k == i1) continue;
    GeoPoint v = vpos(loop->verts[k]), clst;
    GeoPointPar par = 0.0f;
    GeoClstPtLine(&l, &v, &clst, &par);
    if (GeoDist(&v, &clst) < 5.0f * *tol && par >= 0.0f && par <= 1.0f) return 0;
  }
  return 1;
}

// Angle k lies at verts[k], between the edge leaving it and the edge arriving there. This relies
// on the edges and vertices being in walking order.
void crk_lib_LoopAngles(const CrkLoop* loop, float* angles) {
  for (int k = 0; k < loop->n; ++k) {
    Vertex* v = loop->verts[k];
    const GeoPoint pivot = vpos(v);
    const GeoPoint own = near_point(loop->edges[k], v);
    const GeoPoint prev = near_point(loop->edges[wrap(k - 1, loop->n)], v);
    angles[k] = angle_at(pivot, own, prev, 1e-30);
  }
}

int crk_lib_CutOffTriangle(CrkLoop* loop, const float* angles, Region* region, float* tol,
                           Edge** new_edge) {
  const int n = loop->n;
  for (int k = 0; k < n; ++k) {
    if (angles[k] > kTriangleAngle) continue;
    if (too_curved(loop->edges[k]) || too_curved(loop->edges[wrap(k - 1, n)])) continue;
    // The new edge joins the two neighbours of corner k. With n = 5 and k = 0 these are vertices 4
    // and 1.
    const int kb = wrap(k - 1, n), ka = wrap(k + 1, n);
    GeoPoint pb = vpos(loop->verts[kb]), pa = vpos(loop->verts[ka]);
    float p0[3] = {pb.x, pb.y, pb.z}, p1[3] = {pa.x, pa.y, pa.z};
    const int in_reg = crk_lib_LineInReg(p0, p1, region, tol);
    // A cut outside the region moves on to the next corner, whereas a crossing or a vertex too
    // close ends the attempt altogether.
    if (in_reg != 1) continue;
    if (crk_lib_CrossEdges(p0, p1, n, loop->edges, tol) != 1) return 0;
    if (crk_lib_LineCloseToEdge(kb, ka, loop, tol, p0, p1) != 1) return 0;
    Map_pnt m0 = vertex_point(loop->verts[kb], *tol);
    Map_pnt m1 = vertex_point(loop->verts[ka], *tol);
    return AddEdgeToRegion(tol, &m0, &m1, region, new_edge);
  }
  return 0;
}

// Finds the nearest place on the rest of the loop to which corner k can be joined, and returns it
// in pt. It returns 0 when no edge allows a cut.
int crk_lib_ClosestLoopEdge(CrkLoop* loop, int k, Region* region, float* tol, EdgPnt* pt) {
  const int n = loop->n;
  const GeoPoint corner = vpos(loop->verts[k]);
  float cp[3] = {corner.x, corner.y, corner.z};
  bool found = false;
  float best_d = 0.0f;
  Edge* best_e = nullptr;
  GeoPoint best_p{};
  for (int i = 0; i < n; ++i) {
    // The two edges at the corner and the one beyond each are left out. With n = 5 and k = 0 edges
    // 3, 4, 0 and 1 drop out and only edge 2 remains, so a loop needs at least five edges.
    if (i == wrap(k - 2, n) || i == wrap(k - 1, n) || i == k || i == wrap(k + 1, n)) continue;
    Edge* e = loop->edges[i];
    float par = 0.0f, box[2] = {0.0f, 1.0f};
    if (!red_edge_clst_par(e, &corner, &par)) continue;
    red_edge_parbox(e, box);
    const float lo = std::fmin(box[0], box[1]), hi = std::fmax(box[0], box[1]);
    if (hi - lo <= 0.0f) continue;
    const float norm = (par - lo) / (hi - lo);
    // Keeps the split away from the ends of the edge, where it would leave a tiny piece. On a
    // parameter range of 2 to 6, a value of 3 gives 0.25 and passes, while 2.05 gives 0.0125 and
    // does not.
    if (!(norm > 0.025f && norm <= 0.975f)) continue;
    GeoPoint on;
    red_edge_pt_at_par(e, &par, &on);
    float op[3] = {on.x, on.y, on.z};
    if (crk_lib_LineInReg(cp, op, region, tol) != 1) continue;
    std::vector<Edge*> others;
    // The edge being hit and the two edges at the corner touch the cut by nature, so they are not
    // tested for a crossing.
    for (int j = 0; j < n; ++j)
      if (j != i && j != k && j != wrap(k - 1, n)) others.push_back(loop->edges[j]);
    if (!crk_lib_CrossEdges(cp, op, static_cast<int>(others.size()), others.data(), tol)) continue;
    if (!crk_lib_LineCloseToEdge(k, k, loop, tol, cp, op)) continue;
    const float d = GeoDist(&corner, &on);
    if (!found || d < best_d) {
      found = true;
      best_d = d;
      best_e = e;
      best_p = on;
    }
  }
  if (!found) return 0;
  return gbl_i_clstpt_edge(GEO, tol, best_e, &best_p, pt, 0);
}

// Returns 2 when the loop can become a face as it is, 1 when a new edge divides it and 0 when
// neither works. The caller depends on these three values.
int crk_lib_BreakLoop(float* tol, CrkLoop* loop, Region* region, Edge** new_edge,
                      Edge** split_half) {
  *new_edge = nullptr;
  *split_half = nullptr;
  const int n = loop->n;
  std::vector<float> ang(n);
  crk_lib_LoopAngles(loop, ang.data());
  std::vector<int> corners;
  // A vertex where the edges run on almost straight, above 170 degrees, is not a corner. A loop of
  // six edges can thus still count as four-sided.
  for (int k = 0; k < n; ++k)
    if (ang[k] <= kCornerAngle) corners.push_back(k);
  const int nc = static_cast<int>(corners.size());
  if ((nc == 3 && n == 3) || (nc == 4 && n > 3)) return 2;
  if (nc == 3 && n > 3) {
    if (crk_lib_CutOffTriangle(loop, ang.data(), region, tol, new_edge)) return 1;
    // With three corners and no triangle to cut off, four edges are still taken as a face; more
    // than four are not.
    return n == 4 ? 2 : 0;
  }
  int chosen = -1;
  EdgPnt chosen_pt{};
  float best_sum = 0.0f, best_diff = 3.14f;
  int n_found = 0;
  std::vector<EdgPnt> pts(n);
  std::vector<int> have(n, 0);
  for (int k : corners)
    if (crk_lib_ClosestLoopEdge(loop, k, region, tol, &pts[k])) {
      have[k] = 1;
      ++n_found;
      chosen = k;  // the default: the last corner with a split point
    }
  if (n_found == 0) return 0;
  if (n_found > 1) {
    for (int k : corners) {
      if (!have[k]) continue;
      Vertex* v = loop->verts[k];
      const GeoPoint c = vpos(v);
      const GeoPoint sp = {pts[k].x, pts[k].y, pts[k].z};
      const GeoPoint prev = near_point(loop->edges[wrap(k - 1, n)], v);
      const GeoPoint own = near_point(loop->edges[k], v);
      const float a1 = angle_at(c, sp, prev, 0.0);
      const float a2 = angle_at(c, sp, own, 0.0);
      // Prefers the corner whose cut divides its angle most evenly, with both parts below 90
      // degrees. A later corner wins only with a larger sum and a smaller difference together, so
      // the order of the corners matters. If none qualifies, the default stays.
      if (a1 + a2 > best_sum && std::fabs(a1 - a2) < best_diff && std::fabs(a1) < 1.5707964f &&
          std::fabs(a2) < 1.5707964f) {
        best_sum = a1 + a2;
        best_diff = std::fabs(a1 - a2);
        chosen = k;
      }
    }
  }
  chosen_pt = pts[chosen];
  chosen_pt.e_type = GEO_MODEL;
  red_setmodel(GEO_MODEL);
  Edge* half = nullptr;
  Vertex* split_v = nullptr;
  // The split changes the model at once. split_half is set before the new edge is added, so it can
  // be filled although the result is 0.
  if (red_spt_ge(&chosen_pt, &half, &split_v) != 1 || !split_v) return 0;
  *split_half = half;
  Map_pnt m0 = vertex_point(loop->verts[chosen], *tol);
  Map_pnt m1 = vertex_point(split_v, *tol);
  return AddEdgeToRegion(tol, &m0, &m1, region, new_edge) ? 1 : 0;
}

// Checks in order that the edges form a chain, share a region, have corners and fit a patch type.
// Each check feeds the next, and any failure returns 0 with a message before a face is made.
int crk_lib_CreateFace(int n, Edge** edges, Region* region, Face** face) {
  std::vector<EdgeData> ed(n > 0 ? n : 1);
  for (int i = 0; i < n; ++i) ed[i] = EdgeData{edges[i], GEO};
  Vertex* vb = nullptr;
  Vertex* ve = nullptr;
  if (!gbl_chk_face_edges(ed.data(), n, &vb, &ve)) {
    utl_echo("crk_lib_CreateFace:  Edges do not form a face.\n");
    return 0;
  }
  Region* r = nullptr;
  if (!gbl_chk_reg_edges(ed.data(), n, &r)) {
    utl_echo("crk_lib_CreateFace:  Edges not in same region.\n");
    return 0;
  }
  std::vector<VtData> corners(n + 4);
  int nc = 0;
  if (!gbl_chk_corners(n, ed.data(), corners.data(), &nc, vb, ve)) {
    utl_echo("crk_lib_CreateFace:  Corners vertices not found.\n");
    return 0;
  }
  int face_type = -1;
  if (!gbl_chk_patch(n, ed.data(), nc, &face_type)) {
    utl_echo("crk_lib_CreateFace:  Incorrect patch geometry.\n");
    return 0;
  }
  // A region given by the caller takes precedence over the one found from the edges.
  CreateFaceDsc dsc{region ? region : r, n, ed.data(), vb, nc, corners.data(), face_type};
  if (!GblCreateNewFace(&dsc, face, 0)) {
    utl_echo("crk_lib_CreateFace:  Failed to add new face.\n");
    return 0;
  }
  return 1;
}

namespace {

// Appends an item, moving the list to a larger block when it is full or null. The old block goes
// back through utl_free, so the caller's list must come from utl_malloc. A full list of 5 with
// step 10 grows to 15.
template <class T>
void grow_and_put(T*** list, int* room, int* count, T* item, int step) {
  if (*count >= *room || !*list) {
    const int new_room = std::max(*room, *count) + step;
    T** grown = static_cast<T**>(utl_malloc(static_cast<unsigned>(new_room * sizeof(T*))));
    for (int i = 0; i < *count; ++i) grown[i] = (*list)[i];
    if (*list) utl_free(*list);
    *list = grown;
    *room = new_room;
  }
  (*list)[(*count)++] = item;
}

}  // namespace

int crk_lib_FaceFromEdges(float* tol, int n, Edge** edges, Region* region, int* n_faces,
                          Face*** faces, int* n_split, Edge*** split) {
  // On entry the two counts give the room in the caller's arrays; on return they give the number
  // of items stored.
  int face_room = *n_faces, split_room = *n_split;
  *n_faces = 0;
  *n_split = 0;
  if (n < 3) {
    utl_echo("crk_lib_FaceFromEdges: Error adding face; %d edges\n", n);
    return 0;
  }
  auto make_one = [&](int m, Edge** list) {
    Face* f = nullptr;
    if (!crk_lib_CreateFace(m, list, region, &f)) return 0;
    grow_and_put(faces, &face_room, n_faces, f, 10);
    return 1;
  };
  if (n == 3) return make_one(3, edges);
  {
    int front = 0;
    for (int i = 0; i < n; ++i)
      if (sas_GetDCedge(edges[i]) == eFrntBdry) ++front;
    // A chain with exactly one front edge becomes a single face, whatever its number of corners.
    if (front == 1) {
      std::vector<Edge*> chain(edges, edges + n);
      Vertex* vb = nullptr;
      Vertex* ve = nullptr;
      if (red_chk_continchain(n, chain.data(), &vb, &ve)) return make_one(n, edges);
    }
  }
  std::vector<Edge*> edge_list(edges, edges + n);
  std::vector<LoopData> pending;
  for (int round = 0; round < 1000; ++round) {
    Table table = build_table(edge_list);
    // Edges are struck out of this copy once dealt with, so they no longer start a search. The
    // table keeps them all, because neighbouring loops share edges.
    std::vector<Edge*> work = edge_list;
    float total = 0.0f;
    for (auto& x : table.entries) total += x.len;
    // Loops accepted before a division are dropped and searched for again, since the division
    // changed the edges.
    pending.clear();
    bool split_done = false;
    for (;;) {
      // The start edge: the first plain edge, or the last crack edge
      // listed before it.
      int pick = -1, last_crack = -1;
      for (int i = 0; i < static_cast<int>(work.size()); ++i) {
        if (!work[i]) continue;
        if (sas_EdgeIsPartOfCrk(work[i])) {
          last_crack = i;
          continue;
        }
        pick = last_crack >= 0 ? last_crack : i;
        break;
      }
      // Only crack edges are left, and a loop made of those alone is never reported, so the round
      // is over.
      if (pick < 0) break;
      EdgeEntry* start = table.find(work[pick]);
      if (!start) {
        work[pick] = nullptr;
        continue;
      }
      LoopData shortest, second;
      bool have_short = false, have_second = false;
      // The search is exhaustive below its bound, so a loose bound on many
      // edges explodes; the bound grows from a small share of the total
      // until a loop is found.
      for (float limit = total / 1024.0f; !have_short; limit *= 2.0f) {
        // Twice the total length is more than any path without repeats can reach, so this pass
        // misses nothing. Doubling from 1/1024 of the total gets there in 12 passes at most; a
        // total of zero makes the first pass the last.
        const bool last_try = limit >= 2.0f * total;
        float bound = last_try ? 2.0f * total : limit;
        for (auto& x : table.entries) x.skip.clear();
        reset_stack(static_cast<int>(table.entries.size()));
        // The start edge is walked from v0 to v1, so a loop closes on reaching v0.
        crk_lib_PushOnStack(start->edge, start->v1, start->len);
        crk_lib_IsLoop(table, start->v0, &bound, [&](LoopData& l, float* b) {
          if (!have_short || l.length < shortest.length) {
            if (have_short) {
              // second holds only what a shorter loop displaced: lengths 10 and then 8 leave 8 as
              // the shortest and 10 as second. A longer loop found after the shortest is not kept.
              second = shortest;
              have_second = true;
            }
            shortest = l;
            have_short = true;
            *b = l.length;
          }
        });
        if (last_try) break;
      }
      // Two edges cannot bound a face, so this start edge is given up and the next one tried.
      if (!have_short || shortest.edges.size() <= 2) {
        work[pick] = nullptr;
        continue;
      }
      Edge* new_edge = nullptr;
      Edge* half = nullptr;
      LoopData* used = &shortest;
      CrkLoop view = shortest.view();
      int res = crk_lib_BreakLoop(tol, &view, region, &new_edge, &half);
      if (res == 0 && have_second && second.edges.size() > 2) {
        used = &second;
        view = second.view();
        res = crk_lib_BreakLoop(tol, &view, region, &new_edge, &half);
      }
      if (half) grow_and_put(split, &split_room, n_split, half, 5);
      if (res == 2) {
        // Limits the number of accepted loops to the number of edges, so the round cannot go on
        // without end.
        if (pending.size() >= edge_list.size()) return 0;
        pending.push_back(*used);
        for (Edge* e : used->edges)
          for (auto& w : work)
            if (w == e) w = nullptr;
        for (auto& x : table.entries) x.skip.clear();
        top_of_stack = 0;
        continue;
      }
      if (res == 1) {
        std::vector<Edge*> front;
        if (new_edge) front.push_back(new_edge);
        if (half) front.push_back(half);
        // Put at the front so that the next round meets the new edges first. The round must
        // restart because the split edge has changed and the table's lengths and vertices no
        // longer fit.
        edge_list.insert(edge_list.begin(), front.begin(), front.end());
        split_done = true;
        break;
      }
      return 0;
    }
    // No division in this round, so the pending loops are final.
    if (!split_done) break;
  }
  for (auto& l : pending) {
    Face* f = nullptr;
    // A loop that gives no face is passed over and the others still get theirs; the return value
    // stays 1.
    if (crk_lib_CreateFace(static_cast<int>(l.edges.size()), l.edges.data(), region, &f))
      grow_and_put(faces, &face_room, n_faces, f, 10);
  }
  return 1;
}

int crk_lib_FaceFromEdgesInReg(float* tol, int n, Edge** edges, int n_reg, Region** regions,
                               int* n_faces, Face*** faces) {
  int room = *n_faces;
  *n_faces = 0;
  // A copy, because halves of split edges are added while the regions are worked through. The
  // edges must not be null.
  std::vector<Edge*> list(edges, edges + n);
  int ok = 1;
  for (int r = 0; r < n_reg; ++r) {
    std::vector<Edge*> mine;
    for (Edge* e : list) {
      bool in = false;
      for (Edgeuse* eu : {e->eeu_ptr, e->eeu_ptr ? e->eeu_ptr->eueu_mate_ptr : nullptr}) {
        if (!eu) continue;
        // An edge that bounds no face hangs on a shell directly, and the shell names its region.
        if (eu->upptr == SHELL && eu->up.eus_ptr && eu->up.eus_ptr->sr_ptr == regions[r]) in = true;
      }
      if (!in && e->eeu_ptr && e->eeu_ptr->upptr == LOOPUSE) {
        // A face edge: one of its faces bounds the region.
        Edgeuse* eu0 = e->eeu_ptr;
        // Goes round the faces at the edge and stops at the first that borders the region, or when
        // back at the first use.
        for (Edgeuse* eu = eu0; eu;) {
          if (eu->upptr == LOOPUSE && eu->up.eulu_ptr && eu->up.eulu_ptr->lufu_ptr) {
            Region* fr[2];
            gbl_face_regions(eu->up.eulu_ptr->lufu_ptr->fuf_ptr, fr);
            if (fr[0] == regions[r] || fr[1] == regions[r]) in = true;
          }
          eu = eu->eueu_radial_ptr;
          if (eu == eu0 || in) break;
        }
      }
      if (in) mine.push_back(e);
    }
    // Passed in as the room of the two arrays and returned as the number of items in them.
    int nf = 5, ns = 5;
    Face** f = static_cast<Face**>(utl_malloc(5 * sizeof(Face*)));
    Edge** s = static_cast<Edge**>(utl_malloc(5 * sizeof(Edge*)));
    if (!crk_lib_FaceFromEdges(tol, static_cast<int>(mine.size()), mine.data(), regions[r], &nf,
                               &f, &ns, &s))
      ok = 0;
    for (int i = 0; i < nf; ++i) grow_and_put(faces, &room, n_faces, f[i], nf);
    // Later regions must see both halves of an edge that this region split.
    for (int i = 0; i < ns; ++i) list.push_back(s[i]);
    utl_free(f);
    utl_free(s);
  }
  return ok;
}
