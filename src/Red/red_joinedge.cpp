// Joining two GEO edges at a vertex into one B-spline edge, and turning a
// GEO edge into a straight line.
#include "Red/red_joinedge.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Red/red_chk.h"
#include "Red/red_squeeze.h"
#include "Red/red_subdiv.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

namespace {

intptr_t word(const void* p) { return reinterpret_cast<intptr_t>(p); }

bool alive(void* d) { return d != nullptr && !red_chk_deldesc(static_cast<Gendesc*>(d)); }

GeoPoint xyz(Vertex* v) {
  GeoPoint p{};
  red_vertex_xyz(v, &p);
  return p;
}

Vertex* other_end(Edge* e, Vertex* v) {
  Vertex *a, *b;
  red_g_ve(e, &a, &b);
  return a == v ? b : a;
}

// The instances of a GEO edge on every level, GEO first (null where the
// chain breaks off).
void instances(Edge* e, Edge* chain[5]) {
  chain[0] = e;
  for (int k = 1; k < 5; ++k) {
    Edge* up = chain[k - 1];
    chain[k] = up != nullptr ? static_cast<Edge*>(red_child_of(EDGE, up, GEO_MODEL + k - 1))
                             : nullptr;
    if (!alive(chain[k])) chain[k] = nullptr;
  }
}

// Sets the edge's curve to the polyline points (a line for two points, a
// B-spline interpolating them otherwise).
void set_curve(Edge* e, Geo_type type, std::vector<GeoPoint> pts) {
  Intrp_pts ip{static_cast<int>(pts.size()) - 1, 0, &pts[0].x};
  red_sas_edge(SET_E_GEOTYPE, e->a_ptr, type, word(&ip));
}

// The GEO edge's curve copied to its SDM and SRG edges.
void copy_down(Edge* e) {
  Edge* chain[5];
  instances(e, chain);
  for (int k = 1; k <= 2; ++k)
    if (chain[k] != nullptr) red_sas_edge(CPY_E_GEOTYPE, chain[k]->a_ptr, word(e->a_ptr), 0);
}

// The interior sample points of an edge, from its start vertex: its minimum
// subdivision, at least three segments for a B-spline and two for a line,
// at equal spacing.
std::vector<GeoPoint> samples(Edge* e) {
  int n = 1;
  red_edge_minsubdv(e, &n);
  const intptr_t type = red_sas_edge(GET_E_GEOTYPE, e->a_ptr, 0, 0);
  if (type == BSPL_EDGE && n <= 2) n = 3;
  if (type == LINE_EDGE && n <= 1) n = 2;
  if (n < 2) return {};
  std::vector<GeoPoint> pts(static_cast<size_t>(n - 1));
  if (red_edge_subdvd(e, n, 0, 1.0, pts.data()) != 1) return {};
  return pts;
}

// Appends the interior points of an edge in the order met going away from
// `from`.
void append_from(std::vector<GeoPoint>& list, std::vector<GeoPoint> pts, const GeoPoint& from) {
  if (pts.empty()) return;
  if (GeoDist(&from, &pts.back()) <= GeoDist(&from, &pts.front()))
    std::reverse(pts.begin(), pts.end());
  list.insert(list.end(), pts.begin(), pts.end());
}

void flip(Edgeuse* eu) {
  eu->orientation = eu->orientation == SAME ? OPPOSITE : eu->orientation == OPPOSITE ? SAME
                                                                                      : UNSPECIFIED;
}

// Reverses a GEO edge: its curve runs from its second vertex to its first,
// every use of it and of its instances changes orientation, and the
// edge's direction with it.
void reverse_edge(Edge* e) {
  Vertex *a, *b;
  red_g_ve(e, &a, &b);
  Edge* chain[5];
  instances(e, chain);
  for (int k = 0; k < 5; ++k) {
    Edge* x = chain[k];
    if (x == nullptr) continue;
    std::vector<Edgeuse*> uses;
    Edgeuse* eu = nullptr;
    red_g_eue(x, FIRST, &eu);
    for (Edgeuse* first = eu; eu != nullptr;) {
      uses.push_back(eu);
      red_g_eue(x, NEXT, &eu);
      if (eu == first) break;
    }
    for (Edgeuse* u : uses) flip(u);
    if (x->eeu_ptr->orientation != SAME) red_chg_edgedir(x);
  }
  red_setmodel(GEO_MODEL);
  set_curve(e, LINE_EDGE, {xyz(b), xyz(a)});
  copy_down(e);
}

// After the squeeze: a loop-use whose entry names a use of a deleted edge
// enters at the surviving edge's use instead (its mate likewise).
void fix_entry(Loopuse* lu, Edge* surv) {
  if (!alive(lu) || lu->downptr != EDGEUSE) return;
  Edgeuse* entry = lu->dwn.lueu_ptr;
  if (alive(entry) && alive(entry->eue_ptr)) return;
  Edgeuse* eu = surv->eeu_ptr;
  if (eu->upptr != LOOPUSE) return;
  red_lu_set_eu(eu->up.eulu_ptr, eu);
  Loopuse* mate = eu->up.eulu_ptr->lulu_mate_ptr;
  if (mate != nullptr && eu->eueu_mate_ptr->upptr == LOOPUSE) red_lu_set_eu(mate, eu->eueu_mate_ptr);
}

}  // namespace

void red_bspltoline(Edge* edge) {
  Vertex *a, *b;
  red_g_ve(edge, &a, &b);
  set_curve(edge, LINE_EDGE, {xyz(a), xyz(b)});
  copy_down(edge);
}

int red_d_gve(Vertex* v) {
  red_setmodel(GEO_MODEL);
  int n_edges = 0;
  red_g_nev(v, &n_edges);
  if (n_edges != 2) return 0;
  Edge* el[2] = {nullptr, nullptr};
  red_g_evlist(v, el, 2);
  Edge *e0 = el[0], *e1 = el[1];
  if (e0 == nullptr || e1 == nullptr || e0 == e1) return 0;
  Vertex* far0 = other_end(e0, v);
  Vertex* far1 = other_end(e1, v);
  if (far0 == v || far1 == v) return 0;
  red_sas_level(VERTEX, GEO_MODEL, CLR_SPLIT_GV, far0->a_ptr, 0);
  red_sas_level(VERTEX, GEO_MODEL, CLR_SPLIT_GV, far1->a_ptr, 0);

  // One edge on every level below each.
  if (red_sqz_hge(e0) != 1) return 0;
  red_setmodel(GEO_MODEL);
  if (red_sqz_hge(e1) != 1) return 0;
  red_setmodel(GEO_MODEL);

  // The points the joined edge interpolates, from the far end of e0.
  const GeoPoint p0 = xyz(far0), pv = xyz(v), p1 = xyz(far1);
  std::vector<GeoPoint> list{p0};
  append_from(list, samples(e0), p0);
  list.push_back(pv);
  append_from(list, samples(e1), pv);
  list.push_back(p1);

  for (Edge* e : {e0, e1})
    if (red_sas_edge(GET_E_GEOTYPE, e->a_ptr, 0, 0) == BSPL_EDGE) red_bspltoline(e);

  // Both edges run the same way through v.
  auto direction = [](Edge* e) {
    Vertex *a, *b;
    red_g_ve(e, &a, &b);
    const GeoPoint pa = xyz(a), pb = xyz(b);
    return GeoPoint{pb.x - pa.x, pb.y - pa.y, pb.z - pa.z};
  };
  const GeoPoint d0 = direction(e0), d1 = direction(e1);
  if (d0.x * d1.x + d0.y * d1.y + d0.z * d1.z < 0.0f)
    reverse_edge(e0->eeu_ptr->orientation == SAME ? e0 : e1);

  red_setmodel(GEO_MODEL);
  red_sas_msg(VERTEX, GEO_MODEL, SET_SPLIT_GV, v->a_ptr, word(e0), word(e1), 0);
  Edgeuse* eu0 = e0->eeu_ptr;
  Loopuse* noted = eu0->upptr == LOOPUSE ? eu0->up.eulu_ptr : nullptr;

  Edge* surv = e0;
  if (red_sqz_ge(&surv) != 1) return 0;
  red_setmodel(GEO_MODEL);
  if (noted != nullptr && alive(noted) && noted->downptr == EDGEUSE &&
      !(alive(noted->dwn.lueu_ptr) && alive(noted->dwn.lueu_ptr->eue_ptr))) {
    Edge* chain[5];
    instances(surv, chain);
    for (Edge* x : chain)
      if (x != nullptr && x->eeu_ptr->upptr == LOOPUSE) fix_entry(x->eeu_ptr->up.eulu_ptr, x);
  }

  // The joined curve, from the surviving edge's first vertex.
  Vertex *a, *b;
  red_g_ve(surv, &a, &b);
  const GeoPoint pa = xyz(a);
  if (GeoDist(&pa, &list.back()) <= GeoDist(&pa, &list.front()))
    std::reverse(list.begin(), list.end());
  const int n = static_cast<int>(list.size()) - 1;
  set_curve(surv, BSPL_EDGE, list);
  red_reparm_spl(surv, n);
  copy_down(surv);
  red_setmodel(GEO_MODEL);
  return 1;
}
