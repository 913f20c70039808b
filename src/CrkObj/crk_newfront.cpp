// The edges of a grown front: new front edges along the fitted points,
// transition edges where the fit leaves the model, connecting edges from
// the old front's vertices to their partners on the new front, and the
// closing edges on the model's faces at both ends.
#include <cmath>
#include <cstdint>
#include <vector>

#include "CrkObj/crk_local.h"
#include "CrkObj/crk_nucleate.h"
#include "Gbl/gbl_crksplit.h"
#include "Gbl/gbl_newgeom.h"
#include "Red/red_ops.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// Turns the fitted points of a grown crack front into model edges and ties them to the old front.
// CreateEdges cuts the fit at records that carry a face, makes the front edges piece by piece,
// bridges outside stretches along the surfaces and sorts the result into one chain. That chain
// goes to CreateConnectEdges as three lists in step: one edge, two end vertices and two fit
// indices per link. The last stage joins old-front vertices to the new front on inner faces.
// Vertices are compared by pointer throughout, and address 1 in a face field marks a break that
// lies on no real face.
Face* junction_mark() { return reinterpret_cast<Face*>(std::intptr_t(1)); }

void say(const char* message) { uikglobal.gbl_message(UIK_MSG_INFO, message); }

float dist(GeoPoint a, GeoPoint b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}
GeoPoint at(const Reg_pnt& p) { return {p.pt.x, p.pt.y, p.pt.z}; }

// Keeps the list as an ordered set compared by pointer: null is dropped, and a repeat leaves the
// first entry where it stands.
template <class T>
void add_once(std::vector<T*>& list, T* x) {
  if (!x) return;
  for (T* y : list)
    if (y == x) return;
  list.push_back(x);
}

// The point at the middle of an edge's parameter range.
GeoPoint edge_centre(Edge* e) {
  // Both bounds start at 0, so a call that leaves the box untouched gives parameter 0.
  float box[2] = {0.0f, 0.0f};
  red_edge_parbox(e, box);
  // This is the middle in parameter, which need not be halfway along the length; a range of 0 to 3
  // gives 1.5.
  float mid = 0.5f * (box[0] + box[1]);
  GeoPoint p{};
  red_edge_pt_at_par(e, &mid, &p);
  return p;
}

// The box holds a minimum and a maximum per axis: x in slots 0 and 1, y in 2 and 3, z in 4 and 5.
// With first set, the old values are not read, so the array may be uninitialised. Starting at
// (1,2,3) and adding (0,5,3) gives 0,1, 2,5, 3,3.
void grow_box(float box[6], GeoPoint p, bool first) {
  const float c[3] = {p.x, p.y, p.z};
  for (int k = 0; k < 3; ++k) {
    if (first || c[k] < box[2 * k]) box[2 * k] = c[k];
    if (first || c[k] > box[2 * k + 1]) box[2 * k + 1] = c[k];
  }
}

// Transition edges from v0 to v1 along the model's surfaces, appended to
// out; 0 when they cannot be made.
int transition(Vertex* v0, Vertex* v1, GeoPoint guide, const std::vector<GeoPoint>& in_box,
               float* tol, std::vector<Edge*>& out) {
  float box[6];
  grow_box(box, guide, true);
  for (const GeoPoint& p : in_box) grow_box(box, p, false);
  // The guide serves twice: it seeds the search box, and it is the third point of the cutting
  // plane that crk_lib_AddSurfEdge lays through both vertices.
  float plane[3] = {guide.x, guide.y, guide.z};
  int count = 0;
  // A null list with count 0 makes the callee allocate the array itself, so it must be freed here.
  Edge** list = nullptr;
  const int ok = crk_lib_Transition(v0, v1, plane, tol, box, &count, &list);
  for (int i = 0; ok && list && i < count; ++i)
    if (list[i]) out.push_back(list[i]);
  // The array can exist after a failure too, because edges are stored while the walk is still
  // under way; it is freed whatever ok says. Only the pointers go, the edges belong to the model.
  if (list) utl_free(list);
  return ok ? 1 : 0;
}

// The faces at v that lie inside the body (no use faces the outside).
std::vector<Face*> inner_faces_at(Vertex* v) {
  std::vector<Face*> out;
  int n = 0;
  red_g_nfv(v, &n);
  if (n <= 0) return out;
  std::vector<Face*> all(static_cast<size_t>(n));
  red_g_fvlist(v, all.data(), n);
  for (Face* f : all) {
    Faceuse* fu = f ? f->ffu_ptr : nullptr;
    if (!fu) continue;
    Faceuse* mate = fu->fufu_mate_ptr;
    // A face has a use on either side, so both are tested; one outside use puts the face on the
    // skin of the body. A missing mate does not exclude the face.
    if (fu->orientation == OUTSIDE || (mate && mate->orientation == OUTSIDE)) continue;
    out.push_back(f);
  }
  return out;
}

std::vector<Vertex*> face_vertices(Face* f) {
  std::vector<Vertex*> out;
  int n = 0;
  red_g_nvf(f, &n);
  if (n <= 0) return out;
  out.resize(static_cast<size_t>(n));
  red_g_vflist(f, out.data(), n);
  return out;
}

// Fills in position, tolerance and vertex pointer and leaves the rest zero, so the edge builders
// receive the existing vertex along with its coordinates.
Map_pnt map_of(Vertex* v, float tol) {
  Map_pnt m{};
  const GeoPoint p = crk_xyz(v);
  m.x = p.x;
  m.y = p.y;
  m.z = p.z;
  m.c_tol = tol;
  m.vt = v;
  return m;
}

// A region other than the outside that holds both vertices.
Region* common_region(Vertex* a, Vertex* b, Region* outside) {
  auto regions = [](Vertex* v) {
    int n = 0;
    red_g_nrv_new(v, &n);
    std::vector<Region*> r(static_cast<size_t>(n > 0 ? n : 0));
    if (n > 0) red_g_rvlist(v, r.data(), n);
    return r;
  };
  // The list of b is fetched once, and the order of a's list decides which shared region wins.
  // Null means that the two share no region besides the outside.
  const std::vector<Region*> rb = regions(b);
  for (Region* r : regions(a))
    for (Region* s : rb)
      if (r == s && r != outside) return r;
  return nullptr;
}

// A straight connecting line that leaves its region: it is split where it
// first crosses a model face that is no crack face, each half made in the
// region on its side of that face.
int split_at_surface(Vertex* old_v, Vertex* partner, Region* reg, float* tol,
                     std::vector<Edge*>& out) {
  GeoPoint p0 = crk_xyz(old_v), p1 = crk_xyz(partner);
  // The direction is the full difference of the points, not a unit vector, so parameter 0 is the
  // old vertex and 1 the partner. The range test below relies on that.
  GeoLine line{p0, {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z}};
  int count = 0;
  Map_pnt* pts = nullptr;
  Fgeomdesc_attr** descs = nullptr;
  float* pars = nullptr;
  LineIntsctSurf(0, tol, &p0, &line, &count, &pts, &descs, &pars, 0, nullptr);
  int found = -1;
  for (int i = 0; i < count && found < 0; ++i)
    if (pars[i] >= 0.0f && pars[i] <= 1.0f && pts[i].face && !sas_FaceIsPartOfCrk(pts[i].face))
      found = i;
  // The chosen hit is copied before the three arrays are freed, since they are owned here once the
  // call returns.
  Map_pnt hit{};
  if (found >= 0) hit = pts[found];
  if (pts) utl_free(pts);
  if (descs) utl_free(descs);
  if (pars) utl_free(pars);
  if (found < 0) return 0;
  // The geometry model is current only for this insertion. The pop comes before the result is
  // tested, so the early return leaves no push behind.
  redPushModel();
  red_setmodel(GEO_MODEL);
  const int added = gbl_add_gvf(&hit);
  redPopModel();
  if (!added) return 0;
  Region* r1 = nullptr;
  Region* r2 = nullptr;
  red_g_rf(hit.face, &r1, &r2);
  // reg serves the half that ends at the partner; the region across the face serves the half that
  // starts at the old vertex.
  Region* other = r1 == reg ? r2 : r1;
  Map_pnt m_old = map_of(old_v, *tol), m_new = map_of(partner, *tol);
  hit.vt = nullptr;
  Edge* e0 = nullptr;
  Edge* e1 = nullptr;
  if (!AddEdgeToRegion(tol, &hit, &m_new, reg, &e0)) return 0;
  out.push_back(e0);
  if (!AddEdgeToRegion(tol, &m_old, &hit, other, &e1)) return 0;
  out.push_back(e1);
  return 1;
}

// Returns 0 so that a caller can report and give up in a single statement.
int connect_fail(const char* message) {
  say(message);
  say("No connecting edges added\n");
  return 0;
}

}  // namespace

// Takes the head of the geometry model's region list and restores the caller's model afterwards.
// The result is null when there is no current model.
Region* crk_outside_region() {
  redPushModel();
  red_setmodel(GEO_MODEL);
  Region* r = curr_model ? curr_model->mr_ptr : nullptr;
  redPopModel();
  return r;
}

// Takes the old vertices in order, finds a partner for each in ends, and tries the simplest link
// first: an existing edge, an edge on a shared face, then a straight line through the region or,
// for vMixedBdry vertices, a path along the surfaces. ends and end_idx must hold two entries per
// new edge. Links are appended to out, and the first failure returns 0.
int CreateConnectEdges(OdcObject crack, int front, Reg_pnt* fit, const std::vector<Edge*>& new_edges,
                       const std::vector<Vertex*>& ends, const std::vector<int>& end_idx,
                       std::vector<Edge*>& out) {
  ThreeDCrkRec* c = crk_3d(crack);
  SifResp* r = &c->sif_resp[front];
  // n_sdv is the last index, so there is one point more than its value.
  const int count = r->n_sdv + 1;
  const std::vector<Vertex*> old_v = crk_list_entries<Vertex>(c->fronts[front].vlst);
  const int nv = static_cast<int>(old_v.size());
  // The extra slot gives both arrays storage even for an empty front, as they are sized before nv
  // is tested.
  std::vector<int> idx(static_cast<size_t>(nv) + 1, 0);
  std::vector<GeoPoint> matched(static_cast<size_t>(nv) + 1);
  if (nv < 1 || new_edges.empty() ||
      !GetSegEndPosition(c->fronts[front].vlst, matched.data(), idx.data(), count, r->pt_list,
                         r->pt_list)) {
    say("Error getting front points\n");
    utl_echo("ThreeDCrk.CreateConnectEdges:  Error getting front points.\n");
    return 0;
  }
  const bool closed = OdcSendMsg(crack, "closedFront", front) != 0;
  Region* outside = crk_outside_region();
  const size_t n_pairs = new_edges.size();
  // An index of -1 comes from a chain vertex that no pair names, and fit_i + 1 can run past the
  // end. With count 5, -1 becomes 0 and 5 becomes 4.
  auto clamp = [count](int i) { return i < 0 ? 0 : i >= count ? count - 1 : i; };
  std::vector<Edge*> made;
  for (int k = 0; k < nv; ++k) {
    Vertex* partner = nullptr;
    Region* reg = nullptr;
    int fit_i = 0;
    if (k == 0) {
      partner = ends[0];
      fit_i = end_idx[0];
      reg = fit[clamp(end_idx[1])].reg;
    } else if (k == nv - 1) {
      if (closed) continue;
      partner = ends[2 * n_pairs - 1];
      fit_i = end_idx[2 * n_pairs - 1];
      reg = fit[clamp(fit_i)].reg;
    } else {
      // An inner vertex is matched by fit index. With end_idx 0,4,4,9 and index 4, the search
      // stops at slot 1, the far end of the first edge. A vertex without a match is skipped below.
      for (size_t j = 0; j < 2 * n_pairs && !partner; ++j)
        if (end_idx[j] == idx[size_t(k)]) partner = ends[j];
      fit_i = idx[size_t(k)];
      // The region is read one record past the break, inside the piece that starts there.
      reg = fit[clamp(fit_i + 1)].reg;
    }
    Vertex* v = old_v[size_t(k)];
    if (!partner || partner == v) continue;
    const float d = dist(crk_xyz(v), crk_xyz(partner));
    // The tolerance stays well below the gap it has to bridge: with c->tolerance 0.1, a distance
    // of 0.05 gives 0.0005 and a distance of 2 gives 0.01.
    float tol = d < c->tolerance ? d / 100.0f : c->tolerance / 10.0f;
    // An outside or missing region is replaced by one that both vertices touch. If that is null
    // too, in_reg below is 0 and the straight link fails.
    if (reg == outside || !reg) reg = common_region(v, partner, outside);
    Edge* e = nullptr;
    if (EdgesBtwnTips(v, partner, &e)) {
      out.push_back(e);
      made.push_back(e);
      continue;
    }
    Face* face = nullptr;
    std::vector<Edge*> here;
    if (VertsOnSameFace(v, partner, &face)) {
      // A tenth of the distance is never finer than tol, whichever branch set tol above.
      float ftol = d / 10.0f;
      if (!AddEdgeOnFace(v, partner, face, &ftol, &e)) return connect_fail("Error adding connecting edges\n");
      here.push_back(e);
    } else if (sas_GetDCvt(v) != vMixedBdry) {
      GeoPoint p0 = crk_xyz(v), p1 = crk_xyz(partner);
      float a[3] = {p0.x, p0.y, p0.z}, b[3] = {p1.x, p1.y, p1.z};
      // Answer 1 draws the line in one piece and 2 sends it to split_at_surface; any other answer
      // ends the whole function.
      const int in_reg = reg ? crk_lib_LineInReg(a, b, reg, &tol) : 0;
      Map_pnt m0 = map_of(v, tol), m1 = map_of(partner, tol);
      if (in_reg == 1) {
        if (!AddEdgeToRegion(&tol, &m0, &m1, reg, &e)) return connect_fail("Error adding new crack edge\n");
        here.push_back(e);
      } else if (in_reg != 2 || !split_at_surface(v, partner, reg, &tol, here)) {
        return connect_fail("Error adding new crack edge\n");
      }
    } else {
      const std::vector<Edge*> old_e = crk_list_entries<Edge>(c->fronts[front].elst);
      Edge* at_tip = nullptr;
      for (Edge* x : old_e) {
        Vertex* a = nullptr;
        Vertex* b = nullptr;
        red_g_ve(x, &a, &b);
        if (a == v || b == v) {
          at_tip = x;
          break;
        }
      }
      // The centre of an old-front edge at this vertex steers the cutting plane; without such an
      // edge the vertex itself is used.
      const GeoPoint guide = at_tip ? edge_centre(at_tip) : crk_xyz(v);
      // This point only widens the search box: the first fitted point for the first vertex, the
      // last one otherwise.
      const GeoPoint end_pt = at(fit[k == 0 ? 0 : count - 1]);
      if (!transition(v, partner, guide, {crk_xyz(v), crk_xyz(partner), end_pt}, &tol, here))
        return connect_fail("Error adding transition edges\n");
    }
    // made holds connecting edges only, while out may already contain the caller's front edges,
    // whose ends must not be looked at below.
    for (Edge* x : here) {
      out.push_back(x);
      made.push_back(x);
    }
  }
  // Ends of connecting edges that lie on neither front are joined, on the
  // body's inner faces, to the new-front vertices of those faces.
  std::vector<Vertex*> new_front(ends.begin(), ends.end());
  std::vector<Vertex*> loose;
  for (Edge* e : made) {
    Vertex* a = nullptr;
    Vertex* b = nullptr;
    red_g_ve(e, &a, &b);
    // A split point is a typical loose end: the edges old-hit and hit-partner share a vertex that
    // neither front knows.
    for (Vertex* x : {a, b}) {
      bool known = false;
      for (Vertex* y : new_front) known = known || x == y;
      for (Vertex* y : old_v) known = known || x == y;
      if (!known) add_once(loose, x);
    }
  }
  for (Vertex* x : loose)
    for (Face* f : inner_faces_at(x))
      for (Vertex* w : face_vertices(f)) {
        bool on_new = false;
        for (Vertex* y : new_front) on_new = on_new || w == y;
        Edge* e = nullptr;
        // The model is asked anew for each pair, so an edge just added on one face is not added
        // again from a neighbouring face with the same two vertices.
        if (!on_new || w == x || EdgesBtwnTips(x, w, &e)) continue;
        float ftol = dist(crk_xyz(x), crk_xyz(w)) / 100.0f;
        if (!AddEdgeOnFace(x, w, f, &ftol, &e)) {
          say("Edge not added\n");
          return 0;
        }
        add_once(out, e);
      }
  return 1;
}

// Starts at a tenth of the record's tolerance and drops to half the smallest nonzero step between
// matching old and new points. With tolerance 0.1 and a smallest step of 0.004, 0.01 becomes
// 0.002. Points that did not move are ignored, as they would force the result to 0.
float crk_new_front_tol(const ThreeDCrkRec* c, const SifResp* r) {
  float tol = c ? c->tolerance / 10.0f : 0.0f;
  if (r && r->pt_list && r->new_pts && r->ext_avail)
    for (int i = 0; i <= r->n_sdv; ++i) {
      const float step = dist(r->pt_list[i], r->new_pts[i]);
      if (step > 0.0f && 0.5f * step < tol) tol = 0.5f * step;
    }
  return tol;
}

// fit must hold n_sdv + 1 records, with a non-null face wherever a piece begins or ends. out is
// not written until the new front chain is complete; after that, connecting and closing edges are
// added to it.
int CreateEdges(OdcObject crack, int front, Reg_pnt* fit, std::vector<Edge*>& out) {
  say("Adding the new crack edges\n");
  ThreeDCrkRec* c = crk_3d(crack);
  if (!c || front < 0 || front >= c->num_fronts || !fit) return 0;
  SifResp* r = &c->sif_resp[front];
  const int count = r->n_sdv + 1;
  std::vector<int> breaks;
  for (int i = 0; i < count; ++i)
    if (fit[i].pt.face) breaks.push_back(i);
  if (breaks.size() < 2) {
    say("Error adding new front edges\n");
    return 0;
  }
  float old_len = 0.0f;
  if (!c->fronts[front].elst || !FrontLength(c->fronts[front].elst, &old_len)) return 0;
  float etol = crk_new_front_tol(c, r);
  Region* outside = crk_outside_region();

  // One slot pair per new edge and per gap, in front order.
  struct Pair {
    Edge* edge = nullptr;  // null: a gap
    Vertex* v[2] = {nullptr, nullptr};
    int idx[2] = {-1, -1};
    // True for a gap whose neighbours have not been copied in yet. A filled gap still has no edge,
    // and that is how the transition loop recognises it.
    bool empty() const { return !v[0] && !v[1]; }
  };
  std::vector<Pair> pairs;
  bool any_gap = false;
  int n_new = 0;
  for (size_t k = 0; k + 1 < breaks.size(); ++k) {
    const int u = breaks[k], e = breaks[k + 1];
    const bool last = k + 2 == breaks.size();
    bool leaves = false;
    // Only the records between the breaks are tested. Neighbouring breaks have none, so they get
    // their own test further down.
    for (int i = u + 1; i < e; ++i) leaves = leaves || fit[i].reg == outside;
    if (leaves) {
      // A gap slot asks for a later edge to bridge to, so an outside stretch at the very end of
      // the front gets none.
      if (fit[u + 1].reg == outside && !last) {
        pairs.push_back(Pair{});
        any_gap = true;
      }
      continue;
    }
    if (e == u + 1 && (fit[u].reg == outside || fit[e].reg == outside)) continue;
    std::vector<Map_pnt> pts;
    for (int i = u; i <= e; ++i) {
      Map_pnt m = fit[i].pt;
      // Address 1 is a mark and must not reach the edge builders as a face; a real face pointer is
      // passed on.
      if (m.face == junction_mark()) m.face = nullptr;
      pts.push_back(m);
    }
    const GeoPoint first = at(fit[u]), lastp = at(fit[e]);
    // A short piece is reduced to its ends and the middle of its chord. With an old front of
    // length 10, this applies to 3 or 4 points whose ends are less than 0.5 apart.
    if ((pts.size() == 3 || pts.size() == 4) && dist(first, lastp) < old_len / 20.0f) {
      Map_pnt mid = pts.front();
      mid.face = nullptr;
      mid.vt = nullptr;
      mid.x = 0.5f * (first.x + lastp.x);
      mid.y = 0.5f * (first.y + lastp.y);
      mid.z = 0.5f * (first.z + lastp.z);
      // The braces copy both old ends before the vector is overwritten.
      pts = {pts.front(), mid, pts.back()};
    }
    // A front grown along a face that divides the body splits that face;
    // elsewhere the new front edge runs through the region.
    Edge* edge = nullptr;
    const int across = gbl_crk_EdgeAcrossInnerFace(static_cast<int>(pts.size()), pts.data(),
                                                   &etol, &edge);
    CreateEdgeDsc dsc{{fit[u + 1].reg, 0}, static_cast<int>(pts.size()), pts.data()};
    if (across < 0 || (across == 0 && !GblCreateNewEdge(&dsc, &etol, &edge)) || !edge) {
      say("Error adding front edge\n");
      utl_echo("ThreeDCrk.CreateNewFrontEdges:  Error adding front edge.\n");
      return 0;
    }
    ++n_new;
    Pair p;
    p.edge = edge;
    Vertex* a = nullptr;
    Vertex* b = nullptr;
    red_g_ve(edge, &a, &b);
    // The edge may run either way, so its ends are swapped if needed: v[0] must be the end near
    // fitted point u to agree with idx[0].
    if (dist(crk_xyz(b), first) < dist(crk_xyz(a), first)) std::swap(a, b);
    p.v[0] = a;
    p.v[1] = b;
    p.idx[0] = u;
    p.idx[1] = e;
    pairs.push_back(p);
  }
  if (n_new == 0) {
    say("No crack front edges added\n");
    utl_echo("ThreeDCrk.CreateNewFrontEdges:  No crack front edges added.\n");
    return 0;
  }
  std::vector<Edge*> edges;
  std::vector<Vertex*> ends;
  std::vector<int> end_idx;
  if (!any_gap) {
    for (const Pair& p : pairs) {
      edges.push_back(p.edge);
      ends.insert(ends.end(), {p.v[0], p.v[1]});
      end_idx.insert(end_idx.end(), {p.idx[0], p.idx[1]});
    }
  } else {
    // A gap spans from the edge before it to the next edge after it.
    for (size_t i = 0; i < pairs.size(); ++i) {
      if (!pairs[i].empty()) continue;
      if (i == 0) {
        say("Invalid front edge\n");
        return 0;
      }
      size_t j = i + 1;
      while (j < pairs.size() && pairs[j].empty()) ++j;
      if (j == pairs.size()) {
        say("Failed adding edges\n");
        return 0;
      }
      // Only the first slot of a run of gaps is filled. For edge, gap, gap, edge, slot 1 takes its
      // ends from slots 0 and 3 and slot 2 stays empty, to be skipped later.
      pairs[i].v[0] = pairs[i - 1].v[1];
      pairs[i].idx[0] = pairs[i - 1].idx[1];
      pairs[i].v[1] = pairs[j].v[0];
      pairs[i].idx[1] = pairs[j].idx[0];
      // The loop's own increment then lands on the edge that closed the run.
      i = j - 1;
    }
    const std::vector<Edge*> old_e = crk_list_entries<Edge>(c->fronts[front].elst);
    std::vector<Edge*> all;
    for (const Pair& p : pairs)
      if (p.edge) all.push_back(p.edge);
    for (const Pair& p : pairs) {
      if (p.edge || p.empty()) continue;
      const GeoPoint v1 = crk_xyz(p.v[1]);
      // The guide is the centre of the old-front edge nearest to the gap's far vertex, so the
      // transition bends towards the old front.
      GeoPoint guide = v1;
      float best = 0.0f;
      for (size_t k = 0; k < old_e.size(); ++k) {
        const GeoPoint ctr = edge_centre(old_e[k]);
        const float d = dist(ctr, v1);
        if (k == 0 || d < best) {
          best = d;
          guide = ctr;
        }
      }
      if (!transition(p.v[0], p.v[1], guide, {crk_xyz(p.v[0]), v1}, &etol, all)) {
        say("Failed adding edges\n");
        return 0;
      }
    }
    // The chain from the first new edge's first vertex.
    auto pair_index = [&pairs](Vertex* v) {
      // Neighbouring pieces share their break index, so the first match is enough. Vertices inside
      // a transition belong to no pair and give -1.
      for (const Pair& p : pairs)
        for (int s = 0; s < 2; ++s)
          if (p.v[s] == v) return p.idx[s];
      return -1;
    };
    Edge* cur = pairs[0].edge;
    Vertex* from = pairs[0].v[0];
    std::vector<bool> used(all.size(), false);
    // Slot 0 of all is the edge of pairs[0], since a gap in first place was refused above.
    used[0] = true;
    // The size test stops a closed chain, and the used flags keep the search from turning back
    // along an edge already placed.
    while (cur && edges.size() < all.size()) {
      Vertex* a = nullptr;
      Vertex* b = nullptr;
      red_g_ve(cur, &a, &b);
      Vertex* to = a == from ? b : a;
      edges.push_back(cur);
      ends.insert(ends.end(), {from, to});
      end_idx.insert(end_idx.end(), {pair_index(from), pair_index(to)});
      Edge* next = nullptr;
      for (size_t k = 0; k < all.size() && !next; ++k) {
        if (used[k] || all[k] == cur) continue;
        Vertex* x = nullptr;
        Vertex* y = nullptr;
        red_g_ve(all[k], &x, &y);
        if (x == to || y == to) {
          next = all[k];
          used[k] = true;
        }
      }
      cur = next;
      from = to;
    }
  }
  // edges stays a separate list because CreateConnectEdges reads it while it appends to out.
  out = edges;
  if (!CreateConnectEdges(crack, front, fit, edges, ends, end_idx, out)) return 0;

  // The old tips are closed on the body's inner faces to the nearest
  // new-front vertex of each face.
  std::vector<Vertex*> old_ends;
  // This collects all vertices of the old front, each once; inner_faces_at then decides which of
  // them have anything to close.
  for (Edge* e : crk_list_entries<Edge>(c->fronts[front].elst)) {
    Vertex* a = nullptr;
    Vertex* b = nullptr;
    red_g_ve(e, &a, &b);
    add_once(old_ends, a);
    add_once(old_ends, b);
  }
  for (Vertex* v : old_ends)
    for (Face* f : inner_faces_at(v)) {
      Vertex* best = nullptr;
      float best_d = 0.0f;
      for (Vertex* w : face_vertices(f)) {
        bool on_new = false;
        for (Vertex* y : ends) on_new = on_new || w == y;
        if (!on_new) continue;
        const float d = dist(crk_xyz(v), crk_xyz(w));
        if (!best || d < best_d) {
          best = w;
          best_d = d;
        }
      }
      if (!best || best == v) continue;
      Edge* e = nullptr;
      // An edge that is already there is not made again but is still reported in out.
      if (!EdgesBtwnTips(v, best, &e)) {
        float ftol = best_d / 100.0f;
        if (!AddEdgeOnFace(v, best, f, &ftol, &e)) return 0;
      }
      add_once(out, e);
    }
  return 1;
}
