#pragma once
// A five-level model for the subdivision tests, on the real attribute
// schema: the empty database of red_a_mr, then on every level GEO .. MSH the
// same plane polygon (or the same wire polyline) made with the make
// primitives, every entity with its level block, straight edges on GEO
// shared down to SDM and SRG, vertex positions, face parameters (the
// polygon's plane on every level), and every face, edge and vertex linked
// to its twin one level down and back up, as the editing operators leave
// them.
#include <gtest/gtest.h>

#include <vector>

#include "Red/red_editops.h"
#include "Red/red_ops.h"
#include "Red/red_subdiv.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "support/geo_models.h"

namespace st {

// A level message (up to three words) through the schema's level accessor.
inline intptr_t lv(Desc_type kind, int level, int message, void* a, intptr_t a2 = 0,
                   intptr_t a3 = 0, intptr_t a4 = 0) {
  return red_sas_msg(kind, level, message, a, a2, a3, a4);
}
inline intptr_t w(const void* p) { return reinterpret_cast<intptr_t>(p); }

struct Five {
  bool ok = false;
  Region* r[5] = {};
  std::vector<Vertex*> v[5];  // by point index
  std::vector<Edge*> e[5];    // edge i runs from point i to point i + 1 (mod n for a face)
  Face* f[5] = {};            // null for a wire polyline
};

// The first regions of the five models of red_a_mr, by level.
inline void five_regions(Region* r[5]) {
  Model* first = red_model_head.model;
  Model* m = first;
  do {
    int k = red_model_level(m) - 1;
    if (k >= 0 && k < 5) r[k] = m->mr_ptr;
    m = m->m_next;
  } while (m != nullptr && m != first);
}

// A polygon (closed) or a polyline (wire) on all five levels.
inline Five five_levels(const std::vector<GeoPoint>& pts, bool closed) {
  Five F;
  red_a_mr();
  five_regions(F.r);
  const size_t n = pts.size();
  const int make_v[5] = {MAKE_GEO_VERTEX, MAKE_SDM_VERTEX, MAKE_SRG_VERTEX, MAKE_SDV_VERTEX,
                         MAKE_MSH_VERTEX};
  const int make_e[5] = {MAKE_GEO_EDGE, MAKE_SDM_EDGE, MAKE_SRG_EDGE, MAKE_SDV_EDGE,
                         MAKE_MSH_EDGE};
  const int make_f[5] = {MAKE_GEO_FACE, MAKE_SDM_FACE, MAKE_SRG_FACE, MAKE_SDV_FACE,
                         MAKE_MSH_FACE};
  for (int k = 0; k < 5; ++k) {
    red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k));
    std::vector<Vertex*>& v = F.v[k];
    std::vector<Edge*>& e = F.e[k];
    v.assign(n, nullptr);
    Shell* s = nullptr;
    if (red_m_sv(F.r[k], &s, &v[0]) != 1) return F;
    for (size_t i = 1; i < n; ++i) {
      Edge* x = nullptr;
      if (red_m_ev(v[i - 1], F.r[k], &x, &v[i]) != 1) return F;
      e.push_back(x);
    }
    if (closed) {
      Edge* x = nullptr;
      if (red_m_e(v[n - 1], v[0], F.r[k], &x) != 1) return F;
      e.push_back(x);
    }
    for (size_t i = 0; i < n; ++i) {
      sas_vertex(SET_XYZ, sas_w(v[i]->a_ptr), sas_w(&pts[i]));
      sas_vertex(make_v[k], sas_w(v[i]->a_ptr));
    }
    for (size_t i = 0; i < e.size(); ++i) {
      if (k == 0) {
        const GeoPoint& a = pts[i];
        const GeoPoint& b = pts[(i + 1) % n];
        float ends[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
        Intrp_pts line{1, 0, ends};
        sas_edge(SET_E_GEOTYPE, sas_w(e[i]->a_ptr), LINE_EDGE, sas_w(&line));
      } else if (k <= 2) {
        sas_edge(CPY_E_GEOTYPE, sas_w(e[i]->a_ptr), sas_w(F.e[0][i]->a_ptr));
      }
      sas_edge(make_e[k], sas_w(e[i]->a_ptr));
      if (!closed) red_set_nm_eparcoords(e[i], 1);
    }
    if (closed) {
      std::vector<Face*> fl(n, nullptr);
      std::vector<Orient> fo(n, UNSPECIFIED), eo(n, UNSPECIFIED);
      Loop* l = nullptr;
      Region* nr = nullptr;
      Shell* ns = nullptr;
      if (red_m_f(static_cast<int>(n), e.data(), fl.data(), fo.data(), eo.data(), SAME, &F.f[k], &l,
                  &nr, &ns) != 1)
        return F;
      if (kt::geo_plane_face(F.f[k], pts) != 1) return F;
      sas_face(make_f[k], sas_w(F.f[k]->a_ptr));
    }
  }
  // Down links, and up links typed where the level keeps a kind.
  const int down[4] = {SET_G_D_PTR, SET_D_S_PTR, SET_S_V_PTR, SET_V_M_PTR};
  for (int k = 0; k < 4; ++k) {
    auto link = [&](Desc_type kind, void* up, void* dn) {
      Attr_ptr ua = static_cast<Face*>(up)->a_ptr;
      Attr_ptr da = static_cast<Face*>(dn)->a_ptr;
      lv(kind, GEO_MODEL + k, down[k], ua, w(dn));
      switch (GEO_MODEL + k + 1) {
        case SDM_MODEL: lv(kind, SDM_MODEL, SET_D_UPPTR, da, kind, w(up)); break;
        case SRG_MODEL:
          if (kind == FACE) lv(kind, SRG_MODEL, SET_S_D_PTR, da, w(up));
          else lv(kind, SRG_MODEL, SET_S_UPPTR, da, kind, w(up));
          break;
        case SDV_MODEL:
          if (kind == VERTEX) lv(kind, SDV_MODEL, SET_V_UPPTR, da, kind, w(up));
          else lv(kind, SDV_MODEL, SET_V_S_PTR, da, w(up));
          break;
        default: lv(kind, MSH_MODEL, SET_M_UPPTR, da, kind, w(up)); break;
      }
    };
    for (size_t i = 0; i < n; ++i) link(VERTEX, F.v[k][i], F.v[k + 1][i]);
    for (size_t i = 0; i < F.e[k].size(); ++i) link(EDGE, F.e[k][i], F.e[k + 1][i]);
    if (closed) link(FACE, F.f[k], F.f[k + 1]);
  }
  F.ok = true;
  return F;
}

}  // namespace st
