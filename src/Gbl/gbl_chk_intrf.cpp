// The surface data and tolerance of a new interior face over its boundary.
#include <cmath>
#include <vector>

#include "Err/err.h"
#include "Gbl/gbl_chk.h"
#include "Red/red_gensurf.h"
#include "Utl/utl_mem.h"

namespace {

// Turns the boundary description of a new interior face into a tolerance and the input of the
// matching surface generator. The plane case fills the boundary positions itself and leaves the
// net empty, while the two curved cases measure their corners and hand the boundary on to the
// topology. Tolerances written here start from edge or corner distances and are never below
// kLeastTol. The last two functions pass fields of the same descriptor to the topology and keep
// its results there.
constexpr float kStartTol = 0.001f;
constexpr float kLeastTol = 0.00001f;

// The vertex's own position wins over pt_list; with neither at hand the point is the origin.
GeoPoint boundary_point(const IntrFcBdyDsc* dsc, int i) {
  GeoPoint p{0, 0, 0};
  if (dsc->found_vert && dsc->found_vert[i] && dsc->v_list && dsc->v_list[i])
    red_vertex_xyz(dsc->v_list[i], &p);
  else if (dsc->pt_list)
    p = GeoPoint{dsc->pt_list[i].x, dsc->pt_list[i].y, dsc->pt_list[i].z};
  return p;
}

GeoPoint corner_point(const IntrFcBdyDsc* dsc, int j) {
  const VtxPnt& c = dsc->v_corners[j];
  GeoPoint p{c.x, c.y, c.z};
  if (c.vertex) red_vertex_xyz(c.vertex, &p);
  return p;
}

bool is_vertex(const IntrFcBdyDsc* dsc, int i) {
  return dsc->found_vert && dsc->found_vert[i] && dsc->v_list && dsc->v_list[i];
}

void clear(Intrp_pts* pts) {
  pts->n = pts->m = 0;
  pts->points = nullptr;
}

}  // namespace

int gbl_chk_planintrface(IntrFcBdyDsc* dsc, float* tol, Tplgy_pts* vts, Intrp_pts* pts) {
  clear(pts);
  const int n = dsc->n_verts;
  vts->n_verts = n;
  // Room for one point is requested even when n is 0, so the size is never zero.
  vts->points = static_cast<float*>(utl_calloc(static_cast<unsigned>(3 * (n > 0 ? n : 1)),
                                               sizeof(float)));
  std::vector<GeoPoint> p(static_cast<size_t>(n > 0 ? n : 0));
  for (int i = 0; i < n; ++i) {
    p[i] = boundary_point(dsc, i);
    vts->points[3 * i] = p[i].x;
    vts->points[3 * i + 1] = p[i].y;
    vts->points[3 * i + 2] = p[i].z;
  }
  float t = kStartTol;
  for (int i = 0; i + 1 < n; ++i) {
    const float d = GeoDist(&p[i], &p[i + 1]);
    // Only a gap shorter than the current tolerance lowers it, to a hundredth of that gap: 0.002
    // leaves 0.001, while 0.0005 gives 0.000005, which the floor then raises to 0.00001.
    if (t > d) t = 0.01f * d;
  }
  *tol = t < kLeastTol ? kLeastTol : t;
  return 1;
}

int gbl_chk_bsplintrface(IntrFcBdyDsc* dsc, float* tol, Tplgy_pts* vts, Intrp_pts* pts) {
  const int n = dsc->n_verts;
  auto bad = [] {
    err_assert_error(ERR_INFORMATION, "CHK_BAD_BSPL_DATA", nullptr, ERR_NO_PARAM);
    return 0;
  };
  if (n <= 0 || dsc->n_corners != 4 || !dsc->v_corners) return bad();
  // The boundary index of the first corner's vertex.
  int start = 0;
  // A first corner without a vertex matches nothing here, so the walk then starts at index 0.
  for (int i = 0; i < n; ++i)
    if (is_vertex(dsc, i) && dsc->v_list[i] == dsc->v_corners[0].vertex) {
      start = i;
      break;
    }
  int corner_id[4] = {0, 0, 0, 0};
  int j = 0;
  for (int i = 0; i < n; ++i) {
    // The walk wraps round the boundary: with n = 6 and start = 4 it visits 4, 5, 0, 1, 2, 3.
    const int k = (i + start) % n;
    if (j >= 4) {
      // A further corner vertex after the fourth is still inconsistent.
      continue;
    }
    if (is_vertex(dsc, k)) {
      // An existing vertex that is not the awaited corner is passed over as a point along a side.
      if (dsc->v_list[k] == dsc->v_corners[j].vertex) corner_id[j++] = k;
    } else if (!dsc->v_corners[j].vertex) {
      corner_id[j++] = k;
    } else {
      return bad();
    }
  }
  if (j != 4) return bad();
  float t = kStartTol;
  for (int c = 0; c + 1 < dsc->n_corners; ++c) {
    GeoPoint a = corner_point(dsc, c), b = corner_point(dsc, c + 1);
    const float d = 0.01f * GeoDist(&a, &b);
    if (t > d) t = 0.01f * d;
  }
  *tol = t < kLeastTol ? kLeastTol : t;
  return red_gen_bsplintrface(n, dsc->v_list, dsc->e_list, dsc->found_vert, dsc->found_edge,
                              corner_id, dsc->edpts_list, 4, 6, vts, pts);
}

int gbl_chk_bzieintrface(IntrFcBdyDsc* dsc, float* tol, Tplgy_pts* vts, Intrp_pts* pts) {
  if (dsc->n_corners < 3 || !dsc->v_corners) return 0;
  // Negative means that no side has been measured yet.
  float shortest = -1.0f;
  for (int c = 0; c < 3; ++c) {
    // The modulo closes the triangle, so the sides 0-1, 1-2 and 2-0 are all measured.
    GeoPoint a = corner_point(dsc, c), b = corner_point(dsc, (c + 1) % 3);
    const float d = GeoDist(&a, &b);
    if (shortest < 0.0f || d < shortest) shortest = d;
  }
  const float t = 0.01f * shortest;
  *tol = t < kLeastTol ? kLeastTol : t;
  Vertex* corners[3] = {};
  int ncv = 0;
  for (int c = 0; c < 3; ++c) {
    // A corner at a new point stays null in the array and is left out of ncv.
    corners[c] = dsc->v_corners[c].vertex;
    if (corners[c]) ++ncv;
  }
  return red_gen_bzieintrface(dsc->v_list, dsc->n_found_v, dsc->e_list, dsc->n_found_e,
                              dsc->found_vert, dsc->found_edge, ncv, corners, dsc->edpts_list,
                              vts, pts);
}

int gbl_chk_ecircuit(IntrFcBdyDsc* dsc) {
  return red_get_ecircuit(dsc->n_verts, &dsc->n_found_e, dsc->v_list, dsc->e_list,
                          dsc->found_vert, dsc->found_edge);
}

int gbl_chk_intrfacetype(IntrFcBdyDsc* dsc, GeoPoint* pts) {
  Geo_type type = FREE_GEOT;
  int r = red_get_intrfacetype(dsc->n_verts, pts, dsc->e_list, dsc->found_edge, dsc->edpts_list,
                               &dsc->n_corners, &type);
  // The type is stored whatever r is, so r must be tested before geo_type is relied on.
  dsc->geo_type = type;
  return r;
}
