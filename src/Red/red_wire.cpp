// Wire edges made at the SDM level and carried from SDM to MSH, and the
// curve a new wire edge takes through its points.
#include "Red/red_wire.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "Red/red_genadd.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

namespace {

template <class T>
intptr_t word(T* p) {
  return reinterpret_cast<intptr_t>(p);
}

// A null entity, or one without an attribute block, sends nothing and answers 0. Read as a pointer
// that is a null child, which carry_wire treats as a vertex still to be made or a region that ends
// the descent.
template <class T>
intptr_t msg(Desc_type kind, int level, int message, T* x, intptr_t a2 = 0, intptr_t a3 = 0) {
  return x != nullptr && x->a_ptr != nullptr
             ? red_sas_msg(kind, level, message, x->a_ptr, a2, a3, 0)
             : 0;
}

double dist(const GeoPoint& a, const Map_pnt& p) {
  const double dx = static_cast<double>(a.x) - p.x;
  const double dy = static_cast<double>(a.y) - p.y;
  const double dz = static_cast<double>(a.z) - p.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// What tells the carried levels apart.
struct WireLevel {
  M_sub_type model;
  int get_child;     // a vertex's child (sent at the level above)
  int set_down;      // the parent's down link (at the level above)
  int make_vertex, make_edge;
  int set_vertex_up;  // typed
  int set_edge_up;    // typed, or untyped for SDV
  // When set, the up message carries the kind and then the parent; otherwise the parent alone is
  // its first word.
  bool edge_up_typed;
  // Set for SDM and SRG, whose edges take the parent's curve; SDV and MSH edges get none here.
  bool copy_geometry;
  int region_down;  // the region one level below (0 at MSH)
};

const WireLevel kSdm{SDM_MODEL,   GET_G_D_PTR, SET_G_D_PTR, MAKE_SDM_VERTEX, MAKE_SDM_EDGE,
                     SET_D_UPPTR, SET_D_UPPTR, true,        true,            GET_D_S_PTR};
const WireLevel kSrg{SRG_MODEL,   GET_D_S_PTR, SET_D_S_PTR, MAKE_SRG_VERTEX, MAKE_SRG_EDGE,
                     SET_S_UPPTR, SET_S_UPPTR, true,        true,            GET_S_V_PTR};
const WireLevel kSdv{SDV_MODEL,   GET_S_V_PTR, SET_S_V_PTR, MAKE_SDV_VERTEX, MAKE_SDV_EDGE,
                     SET_V_UPPTR, SET_V_S_PTR, false,       false,           GET_V_M_PTR};
const WireLevel kMsh{MSH_MODEL,   GET_V_M_PTR, SET_V_M_PTR, MAKE_MSH_VERTEX, MAKE_MSH_EDGE,
                     SET_M_UPPTR, SET_M_UPPTR, true,        false,           0};

// Makes the wire edge on one level, links it with its parent and calls the wrapper for the next
// level, which comes back here until MSH. A 0 from a lower level is passed up, but the edges
// already made above it stay. The current model is left at the last level entered.
int carry_wire(const WireLevel& L, Region* r, const int found_above[2], int n_pts, Map_pnt* pts,
               Vertex* above_v0, Vertex* above_v1, Edge* above_e) {
  if (r == nullptr || above_e == nullptr) return 0;
  const int above = L.model - 1;
  Vertex* above_v[2] = {above_v0, above_v1};
  Vertex* v[2] = {nullptr, nullptr};
  int found[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    if (!found_above[i]) continue;
    v[i] = reinterpret_cast<Vertex*>(msg(VERTEX, above, L.get_child, above_v[i]));
    // An end counts as found only if its parent existed beforehand and has a child here. A found
    // parent without a child is therefore handled like a new end: it gets a vertex and links in
    // both directions.
    found[i] = v[i] != nullptr;
  }
  red_setmodel(L.model);
  Edge* e = nullptr;
  if (!red_a_nmanif_e(L.model - GEO_MODEL, r, found, n_pts, pts, &v[0], &v[1], &e)) return 0;
  for (int i = 0; i < 2; ++i) {
    // Found ends already have their attributes and level links.
    if (found[i]) continue;
    msg(VERTEX, 0, L.make_vertex, v[i]);
    msg(VERTEX, above, L.set_down, above_v[i], word(v[i]));
    msg(VERTEX, L.model, L.set_vertex_up, v[i], VERTEX, word(above_v[i]));
  }
  if (L.copy_geometry) red_sas_edge(CPY_E_GEOTYPE, e->a_ptr, word(above_e->a_ptr), 0);
  msg(EDGE, 0, L.make_edge, e);
  msg(EDGE, above, L.set_down, above_e, word(e));
  if (L.edge_up_typed)
    msg(EDGE, L.model, L.set_edge_up, e, EDGE, word(above_e));
  else
    msg(EDGE, L.model, L.set_edge_up, e, word(above_e));
  if (L.model == MSH_MODEL) return 1;
  // If the region has no child, below is null and the next call answers 0 at its first test.
  auto* below = reinterpret_cast<Region*>(msg(REGION, L.model, L.region_down, r));
  const int next = L.model + 1 - GEO_MODEL;
  switch (L.model) {
    case SDM_MODEL: return red_a_nm_hse(next, below, found, n_pts, pts, v[0], v[1], e) == 1;
    case SRG_MODEL: return red_a_nm_hve(next, below, found, n_pts, pts, v[0], v[1], e) == 1;
    default: return red_a_nm_hme(next, below, found, n_pts, pts, v[0], v[1], e) == 1;
  }
}

}  // namespace

void red_set_nm_egeom(Edge* e, int n_pts, const Map_pnt* pts) {
  const Geo_type kind = n_pts == 2 ? LINE_EDGE : BSPL_EDGE;
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(e, &a, &b);
  GeoPoint pa{}, pb{};
  red_vertex_xyz(a, &pa);
  red_vertex_xyz(b, &pb);
  // The points may come in either direction, but the curve must start at the edge's first vertex.
  // With pts[0] at x = 0, a at x = 5 and b at x = 0, the distances are 0 for b and 5 for a, so the
  // points are taken backwards.
  const bool in_order = dist(pb, pts[0]) > dist(pa, pts[0]);
  std::vector<float> xyz;
  xyz.reserve(3 * static_cast<size_t>(n_pts));
  for (int i = 0; i < n_pts; ++i) {
    const Map_pnt& p = pts[in_order ? i : n_pts - 1 - i];
    xyz.insert(xyz.end(), {p.x, p.y, p.z});
  }
  // The first field is the index of the last point, not the count: three points give 2. Both ip
  // and xyz are locals, so their addresses hold only until this function returns.
  Intrp_pts ip{n_pts - 1, 0, xyz.data()};
  red_sas_edge(SET_E_GEOTYPE, e->a_ptr, kind, word(&ip));
  // A spline is resampled at even arc length, three given points becoming a target of 15; a line
  // needs no such step.
  if (kind == BSPL_EDGE) red_reparm_spl(e, n_pts);
}

int red_a_nm_de(int /*level*/, Region* r, int found[2], int n_pts, Map_pnt* pts, Vertex** v0,
                Vertex** v1, Edge** newe) {
  // Set ahead of the tests, so SDM_MODEL is current even when the arguments are refused.
  red_setmodel(SDM_MODEL);
  if (n_pts < 2 || r == nullptr) return 0;
  const intptr_t geo_r = msg(REGION, SDM_MODEL, GET_D_G_PTR, r);
  if (!red_a_nmanif_e(SDM_MODEL - GEO_MODEL, r, found, n_pts, pts, v0, v1, newe)) return 0;
  Edge* e = *newe;
  msg(EDGE, 0, MAKE_SDM_EDGE, e);
  // This wire starts at SDM and has no geometry edge above it, so its up link names the geometry
  // region, and the kind REGION says so. New vertices are linked the same way.
  msg(EDGE, SDM_MODEL, SET_D_UPPTR, e, REGION, geo_r);
  Vertex* v[2] = {*v0, *v1};
  for (int i = 0; i < 2; ++i) {
    if (found[i]) continue;
    msg(VERTEX, 0, MAKE_SDM_VERTEX, v[i]);
    msg(VERTEX, SDM_MODEL, SET_D_UPPTR, v[i], REGION, geo_r);
  }
  // The curve must be in place before the descent, because the SRG edge copies it from this one.
  red_set_nm_egeom(e, n_pts, pts);
  auto* srg_r = reinterpret_cast<Region*>(msg(REGION, SDM_MODEL, GET_D_S_PTR, r));
  const int ok = red_a_nm_hse(SRG_MODEL - GEO_MODEL, srg_r, found, n_pts, pts, *v0, *v1, e);
  // The descent leaves a lower level current.
  red_setmodel(SDM_MODEL);
  return ok == 1 ? 1 : 0;
}

// Unlike red_a_nm_de this starts from an existing geometry edge, so the SDM edge links up to that
// edge and copies its curve instead of fitting one through pts.
int red_a_nm_hde(int /*level*/, Region* r, int found[2], int n_pts, Map_pnt* pts,
                 Vertex* geo_v0, Vertex* geo_v1, Edge* geo_e) {
  return carry_wire(kSdm, r, found, n_pts, pts, geo_v0, geo_v1, geo_e);
}
int red_a_nm_hse(int /*level*/, Region* r, int found[2], int n_pts, Map_pnt* pts,
                 Vertex* sdm_v0, Vertex* sdm_v1, Edge* sdm_e) {
  return carry_wire(kSrg, r, found, n_pts, pts, sdm_v0, sdm_v1, sdm_e);
}
int red_a_nm_hve(int /*level*/, Region* r, int found[2], int n_pts, Map_pnt* pts,
                 Vertex* srg_v0, Vertex* srg_v1, Edge* srg_e) {
  return carry_wire(kSdv, r, found, n_pts, pts, srg_v0, srg_v1, srg_e);
}
int red_a_nm_hme(int /*level*/, Region* r, int found[2], int n_pts, Map_pnt* pts,
                 Vertex* sdv_v0, Vertex* sdv_v1, Edge* sdv_e) {
  return carry_wire(kMsh, r, found, n_pts, pts, sdv_v0, sdv_v1, sdv_e);
}
