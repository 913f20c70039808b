// Merging the two GEO faces of a manifold edge, fusing their surfaces when
// they lie on different ones.
#include "Red/red_mrgface.h"

#include <vector>

#include "Err/err.h"
#include "Red/red_chk.h"
#include "Red/red_clear.h"
#include "Red/red_deledge.h"
#include "Red/red_gensplit.h"
#include "Red/red_gfdesc.h"
#include "Red/red_joinedge.h"
#include "Red/red_planface.h"
#include "Red/red_splface.h"
#include "Utl/utl_mem.h"

namespace {

bool alive(void* d) { return d != nullptr && !red_chk_deldesc(static_cast<Gendesc*>(d)); }

// The arrays a squeeze function allocates, released on every way out.
struct Fused {
  Vertex* first = nullptr;
  Tplgy_pts vts{0, nullptr};
  Intrp_pts pts{0, 0, nullptr};
  Fused() = default;
  Fused(const Fused&) = delete;
  Fused& operator=(const Fused&) = delete;
  ~Fused() {
    if (vts.points != nullptr) utl_free(vts.points);
    if (pts.points != nullptr) utl_free(pts.points);
  }
};

int loops_of(Face* f) {
  int n = 0;
  red_g_nlf(f, &n);
  return n;
}

int vertices_of(Face* f) {
  Loop* l = nullptr;
  red_g_lf(f, FIRST, &l);
  int n = 0;
  if (l != nullptr) red_g_nvl(l, &n);
  return n;
}

// What the new surface of the merged face would be refused for, checked
// while both faces still exist: a face of more than one loop or with a
// dangling edge, a corner list that is not the merged loop's, corners the
// fused surface cannot place.
bool fused_surface_fits(Face* f_right, Face* f_left, Geo_type type, Fused& fused) {
  Vertex* dangling = nullptr;
  for (Face* f : {f_right, f_left})
    if (loops_of(f) != 1 || !red_i_homogface(f, &dangling)) return false;
  const int n_verts = vertices_of(f_right) + vertices_of(f_left) - 2;
  if (fused.vts.points == nullptr || fused.vts.n_verts != n_verts || n_verts < 3) return false;
  std::vector<Map_pnt> coords(static_cast<size_t>(n_verts), Map_pnt{});
  switch (type) {
    case PLAN_FACE: return red_vtxparvalplan(&fused.vts, &fused.pts, coords.data()) == 1;
    case BSPL_FACE: return red_vtxparvalbspl(&fused.vts, &fused.pts, coords.data()) == 1;
    case BZIE_FACE: return red_vtxparvalbzie(&fused.vts, &fused.pts, coords.data()) == 1;
    default: return true;
  }
}

// A corner where exactly two edges now meet is joined away.
int join_corner(Vertex* v) {
  red_setmodel(GEO_MODEL);
  if (!alive(v)) return 1;
  Edge *e0 = nullptr, *e1 = nullptr;
  if (red_i_homogvert(v, &e0, &e1) != 1) return 1;
  return red_d_gve(v);
}

}  // namespace

int red_mrg_gf(Edge* e, Face** del_face) {
  *del_face = nullptr;
  red_setmodel(GEO_MODEL);
  Face *f_right = nullptr, *f_left = nullptr;
  if (!alive(e) || !red_i_manife(e, &f_right, &f_left)) return 0;
  Vertex *va = nullptr, *vb = nullptr;
  red_g_ve(e, &va, &vb);

  Fused fused;
  Fgeomdesc_attr* d_right = red_face_geomdesc(f_right);
  if (d_right == red_face_geomdesc(f_left)) {
    if (red_d_ge(e) != 1) return 0;
  } else {
    Loop *l_right = nullptr, *l_left = nullptr;
    red_g_fmanife(e, OUTSIDE, va, &f_right, &f_left, &l_right, &l_left);
    if (f_right == nullptr) red_g_fmanife(e, SAME, va, &f_right, &f_left, &l_right, &l_left);
    d_right = red_face_geomdesc(f_right);
    if (d_right == nullptr || d_right->geo_func == nullptr ||
        d_right->geo_func->squeeze_func == nullptr ||
        d_right->geo_func->squeeze_func(f_right->a_ptr, f_left->a_ptr, e, &fused.first,
                                        &fused.vts, &fused.pts) != 1) {
      err_direct_error(ERR_INFORMATION, "RED", "FAIL_MRGGF",
                       "red_mrg_gf: could not merge geometry faces\n",
                       " geometry squeeze function returned FALSE.\n", nullptr, ERR_NO_PARAM);
      return 0;
    }
    red_setmodel(GEO_MODEL);
    const Geo_type type = d_right->geo_type;
    if (!fused_surface_fits(f_right, f_left, type, fused)) return 0;

    red_d_sdmarea(f_right);
    red_d_sdmarea(f_left);
    if (red_d_hde(e, f_right) != 1) return 0;
    red_setmodel(GEO_MODEL);
    int f_deleted = 0;
    if (red_d_genev(e, f_right, &f_deleted) != 1) return 0;
    if (f_deleted) red_chg_hierptrdelgeof(f_right, f_left);
    if (red_set_gfdesc(f_right, fused.first, type, &fused.vts, &fused.pts) != 1) return 0;
  }
  if (join_corner(va) != 1 || join_corner(vb) != 1) return 0;
  red_setmodel(GEO_MODEL);
  *del_face = f_left;
  return 1;
}
