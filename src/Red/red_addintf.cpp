// Interior faces (interfaces) made inside a region: at GEO and on every
// level below, or at SDM and below to divide a GEO region into subdomains.
#include <cstdint>
#include <vector>

#include "Err/err.h"
#include "Red/red_chk.h"
#include "Red/red_editops.h"
#include "Red/red_genadd.h"
#include "Red/red_intf.h"
#include "Red/red_levelface.h"
#include "Red/red_ops.h"
#include "Red/red_squeeze.h"
#include "Red/red_subdiv.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

namespace {

void select(int k) { red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k)); }

template <class T>
T* down(Desc_type kind, int k, T* x) {
  constexpr int get_down[4] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};
  if (x == nullptr) return nullptr;
  return reinterpret_cast<T*>(red_sas_msg(kind, GEO_MODEL + k, get_down[k], x->a_ptr, 0, 0, 0));
}

// What the caller hands in about the corners at the top level.
struct Supplied {
  int* fnd_edges;
  Edge** e_list;
  int* fnd_verts;
  Vertex** v_list;
};

// A face being made on levels top .. MSH, with each level's supplied
// edges and vertices: at the top level the caller's (where its flags are
// 1), below the children of those of the level above.
struct Interface {
  int n = 0;
  int top = 0;
  std::vector<Map_pnt> corners;
  GeoPoint normal{0, 0, 0};
  Red_levelface L[5];
  std::vector<Edge*> el[5];
  std::vector<Vertex*> vl[5];
};

void supply(Interface& fi, const Supplied& s) {
  const size_t n = static_cast<size_t>(fi.n);
  for (int k = fi.top; k < 5; ++k) {
    fi.el[k].assign(n, nullptr);
    fi.vl[k].assign(n, nullptr);
    for (size_t i = 0; i < n; ++i) {
      if (k == fi.top) {
        if (s.fnd_edges[i] == 1) fi.el[k][i] = s.e_list[i];
        if (s.fnd_verts[i] == 1) fi.vl[k][i] = s.v_list[i];
      } else {
        fi.el[k][i] = down(EDGE, k - 1, fi.el[k - 1][i]);
        fi.vl[k][i] = down(VERTEX, k - 1, fi.vl[k - 1][i]);
      }
    }
  }
}

// Fresh per-level arrays with the caller's found flags.
void reset_level(Interface& fi, int k, const Supplied& s) {
  Red_levelface& lv = fi.L[k];
  const size_t n = static_cast<size_t>(fi.n);
  lv.c = fi.corners;
  lv.e.assign(n, nullptr);
  lv.v.assign(n, nullptr);
  lv.fe.assign(s.fnd_edges, s.fnd_edges + n);
  lv.fv.assign(s.fnd_verts, s.fnd_verts + n);
}

// The look-ups and wing checks of levels lo .. hi, nothing made.
int check_levels(Interface& fi, int lo, int hi, int loc, const Supplied& s) {
  for (int k = lo; k <= hi; ++k) {
    reset_level(fi, k, s);
    Red_levelface& lv = fi.L[k];
    std::vector<Face*> wings(static_cast<size_t>(fi.n));
    std::vector<Orient> wing_orient(static_cast<size_t>(fi.n));
    float nrm[3] = {fi.normal.x, fi.normal.y, fi.normal.z};
    Shell* cs = nullptr;
    select(k);
    const int ok = red_chk_genf(fi.n, lv.c.data(), lv.r, nrm, lv.e.data(), lv.fe.data(),
                                lv.v.data(), lv.fv.data(), wings.data(), wing_orient.data(), &cs,
                                loc, fi.el[k].data(), fi.vl[k].data());
    if (ok != 1) return ok;
  }
  return 1;
}

// The face on levels top .. MSH.
int make_levels(Interface& fi, int loc, const Supplied& s) {
  for (int k = fi.top; k < 5; ++k) {
    reset_level(fi, k, s);
    Red_levelface& lv = fi.L[k];
    float nrm[3] = {fi.normal.x, fi.normal.y, fi.normal.z};
    select(k);
    const int ok = red_a_genf(fi.n, lv.c.data(), lv.r, nrm, lv.e.data(), lv.fe.data(),
                              lv.v.data(), lv.fv.data(), &lv.f, &lv.newr, &lv.constsh, &lv.news,
                              loc, fi.el[k].data(), fi.vl[k].data());
    if (ok != 1) return ok;
  }
  return 1;
}

// Corners, construction point and normal; the corners take the narrowed
// tolerance.
int prepare(Interface& fi, double tol, Geo_type type, Tplgy_pts* vts, Intrp_pts* pts,
            GeoPoint* cp) {
  fi.n = vts->n_verts;
  if (fi.n < 3) return 0;
  fi.corners.assign(static_cast<size_t>(fi.n), Map_pnt{});
  const int status = red_lvf_corners(type, vts, pts, fi.corners.data(), cp, &fi.normal);
  if (status != 1) return status;
  for (Map_pnt& c : fi.corners) c.c_tol = static_cast<float>(tol);
  return 1;
}

}  // namespace

int red_a_gintf(double tol, Geo_type type, Tplgy_pts* vts, Intrp_pts* pts, Region* r_const,
                Face** face, int loc, int* fnd_edges, Edge** e_list, int* fnd_verts,
                Vertex** v_list) {
  *face = nullptr;
  Interface fi;
  fi.top = 0;
  GeoPoint cp{0, 0, 0};
  int status = prepare(fi, tol, type, vts, pts, &cp);
  if (status != 1) return status;
  if (red_i_emptydb()) red_a_mr();
  const Supplied s{fnd_edges, e_list, fnd_verts, v_list};
  select(0);
  Region* r = r_const;
  if (r == nullptr) {
    float c[3] = {cp.x, cp.y, cp.z};
    red_chk_region(c, &r);
  }
  if (r == nullptr) return 0;
  fi.L[0].r = r;
  supply(fi, s);
  // GEO is looked at before the subdomain interfaces go (they are not on
  // GEO), the levels below once they are gone, and all before anything is
  // made.
  status = check_levels(fi, 0, 0, loc, s);
  if (status != 1) return status;
  status = red_d_sdmregion(r);
  if (status != 1) return status;
  for (int k = 1; k < 5; ++k) fi.L[k].r = down(REGION, k - 1, fi.L[k - 1].r);
  for (int k = 1; k < 5; ++k)
    if (fi.L[k].r == nullptr) return 0;
  supply(fi, s);
  status = check_levels(fi, 1, 4, loc, s);
  if (status != 1) return status;
  status = make_levels(fi, loc, s);
  if (status != 1) return status;

  red_lvf_blocks(fi.L, 0, fi.n, type, pts, vts, nullptr);
  if (red_lvf_regions(fi.L, 0, nullptr)) {
    select(0);
    red_chk_faceorient(fi.L[0].r, fi.L[0].newr, fi.L[0].f);
  }
  *face = fi.L[0].f;
  return 1;
}

int red_a_dintf(double tol, Geo_type type, Tplgy_pts* vts, Intrp_pts* pts, Region* r_const,
                Face** face, int loc, int* fnd_edges, Edge** e_list, int* fnd_verts,
                Vertex** v_list) {
  *face = nullptr;
  Interface fi;
  fi.top = 1;
  GeoPoint cp{0, 0, 0};
  int status = prepare(fi, tol, type, vts, pts, &cp);
  if (status != 1) return status;
  const Supplied s{fnd_edges, e_list, fnd_verts, v_list};
  select(1);
  Region* r = r_const;
  if (r == nullptr) {
    float c[3] = {cp.x, cp.y, cp.z};
    red_chk_region(c, &r);
    if (r == nullptr || r == r->rm_ptr->mr_ptr) {
      err_assert_error(ERR_INFORMATION, "FREE_REGION", nullptr, ERR_NO_PARAM);
      return 0;
    }
  }
  auto* r_geo =
      reinterpret_cast<Region*>(red_sas_msg(REGION, SDM_MODEL, GET_D_G_PTR, r->a_ptr, 0, 0, 0));
  fi.L[1].r = r;
  for (int k = 2; k < 5; ++k) fi.L[k].r = down(REGION, k - 1, fi.L[k - 1].r);
  for (int k = 2; k < 5; ++k)
    if (fi.L[k].r == nullptr) return 0;
  supply(fi, s);
  // SDM is looked at first; the edges it finds get one child on each
  // level below, which are then looked at before anything is made.
  status = check_levels(fi, 1, 1, loc, s);
  if (status != 1) return status;
  const std::vector<int> found_at_sdm = fi.L[1].fe;
  const std::vector<Edge*> edges_at_sdm = fi.L[1].e;
  for (int i = 0; i < fi.n; ++i)
    if (found_at_sdm[i] && (status = red_sqz_hde(edges_at_sdm[i])) != 1) return status;
  supply(fi, s);
  status = check_levels(fi, 2, 4, loc, s);
  if (status != 1) return status;
  status = make_levels(fi, loc, s);
  if (status != 1) return status;

  red_lvf_blocks(fi.L, 1, fi.n, type, pts, vts, r_geo);
  red_lvf_regions(fi.L, 1, r_geo);

  // Every SRG edge of the face in its minimum number of segments.
  select(2);
  for (int i = 0; i < fi.n; ++i) {
    Edge* e = fi.L[2].e[static_cast<size_t>(i)];
    if (e == nullptr) continue;
    Edge* mate = red_edge_crack_mate != nullptr ? red_edge_crack_mate(e) : nullptr;
    if (mate != nullptr && red_edge_crack_side != nullptr && red_edge_crack_side(e) == 2)
      e = mate;
    else if (Edge* first = red_edge_branch_first != nullptr ? red_edge_branch_first(e) : nullptr)
      e = first;
    int n_seg = 1;
    if (red_edge_minsubdv != nullptr) red_edge_minsubdv(e, &n_seg);
    float ratio = 1.0f;
    select(2);
    status = red_sdv_ve(e, n_seg, &ratio, 1);
    if (status != 1) return status;
  }
  *face = fi.L[1].f;
  return 1;
}
