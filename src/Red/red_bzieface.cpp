// Bezier triangle faces: the table functions and the vertex parameters and
// construction point of a new face.
#include <algorithm>
#include <cmath>

#include "Err/err.h"
#include "Red/red_edge.h"
#include "Red/red_planface.h"
#include "Red/red_splface.h"
#include "Utl/utl_mem.h"

namespace {

// Supplies the geometry functions of faces whose surface is a Bezier triangle, and prepares the
// vertex parameters and construction point of a new one. Ten points describe the surface, in rows
// of 4, 3, 2 and 1: u is constant along a row and v grows by thirds. The reversal, the vertex
// matching and the construction point all depend on that numbering, so a change to it must reach
// all three. Evaluation and line intersection go to the spl_ routines, with the surface taken from
// the face's descriptor.
Spl_tri* tri_of(Fgeomdesc_attr* fdesc) { return static_cast<Spl_tri*>(fdesc->data); }

Fgeomdesc_attr* desc_of(Attr_ptr f_att) {
  return reinterpret_cast<Fgeomdesc_attr*>(red_sas_face(GET_F_GEOMDESC, f_att, nullptr));
}

int eval(const Spl_tri* t, float u, float v, GeoPoint* pt, GeoPoint* normal = nullptr) {
  int flag = normal != nullptr ? 1 : 0;
  float val[3], nrm[3] = {0, 0, 0};
  int r = spl_evl_tri(&flag, &u, &v, t->coords, val, nrm);
  *pt = {val[0], val[1], val[2]};
  if (normal != nullptr) *normal = {nrm[0], nrm[1], nrm[2]};
  return r;
}

}  // namespace

// Measures parameter change per unit of length at the corner (0, 0), over a third of the range in
// each direction. A chord of 2 gives a ratio of about 0.167.
void red_bziemaptol(Fgeomdesc_attr* fdesc, float ratio_tol[2]) {
  const float third = 1.0f / 3.0f;
  GeoPoint p0, pu, pv;
  eval(tri_of(fdesc), 0.0f, 0.0f, &p0);
  eval(tri_of(fdesc), third, 0.0f, &pu);
  eval(tri_of(fdesc), 0.0f, third, &pv);
  ratio_tol[0] = third / GeoDist(&pu, &p0);
  ratio_tol[1] = third / GeoDist(&pv, &p0);
}

void red_bziebox(Attr_ptr f_att, float bnd_box[6]) {
  Fgeomdesc_attr* d = desc_of(f_att);
  std::fill(bnd_box, bnd_box + 6, 0.0f);
  if (d == nullptr) return;
  Spl_tri* t = tri_of(d);
  float pb[4];
  red_face_box(red_att_face(f_att), pb);
  float du = pb[1] - pb[0], dv = pb[3] - pb[2];
  // One count serves both directions, so the samples form a triangle with i + j <= k. Ranges of 1
  // and 0.5 with step 0.25 give k = 4 and 15 samples. The minimum of 1 keeps the division valid
  // and samples three corners.
  int k = static_cast<int>(std::floor(std::max(du, dv) / t->step_size + 0.5f));
  k = std::max(k, 1);
  bool first = true;
  for (int i = 0; i <= k; ++i)
    for (int j = 0; j <= k - i; ++j) {
      GeoPoint p;
      eval(t, pb[0] + (static_cast<float>(i) / k) * du, pb[2] + (static_cast<float>(j) / k) * dv, &p);
      if (first) {
        bnd_box[0] = bnd_box[1] = p.x;
        bnd_box[2] = bnd_box[3] = p.y;
        bnd_box[4] = bnd_box[5] = p.z;
        first = false;
        continue;
      }
      bnd_box[0] = std::min(bnd_box[0], p.x);
      bnd_box[1] = std::max(bnd_box[1], p.x);
      bnd_box[2] = std::min(bnd_box[2], p.y);
      bnd_box[3] = std::max(bnd_box[3], p.y);
      bnd_box[4] = std::min(bnd_box[4], p.z);
      bnd_box[5] = std::max(bnd_box[5], p.z);
    }
}

int red_intsctlinebzie(Attr_ptr f_att, GeoLine* line, float* line_par) {
  Face* f = red_att_face(f_att);
  Fgeomdesc_attr* d = desc_of(f_att);
  if (f == nullptr || d == nullptr) return 0;
  GeoPoint pt;
  GeoPointPar t;
  GeoSurfPar par;
  // Only hits at a line parameter of zero or below go on to red_face_line_hit.
  if (spl_intsct_line_tri(line, tri_of(d), &pt, &t, &par) == 0 || t > 0.0f) return 0;
  // The hit is judged where the line is at t.
  GeoEvalLine(&t, line, &pt);
  return red_face_line_hit(f, pt, t, par, line_par, d);
}

// The position in coords is replaced by the surface point at its u and v, whatever status is
// returned. The normal needs norm_flag equal to 1.
int red_evalbzie(Fgeomdesc_attr* fdesc, Map_pnt* coords, int norm_flag, GeoPoint* normal) {
  float val[3], nrm[3] = {0, 0, 0};
  int r = spl_evl_tri(&norm_flag, &coords->u, &coords->v, tri_of(fdesc)->coords, val, nrm);
  coords->x = val[0];
  coords->y = val[1];
  coords->z = val[2];
  if (norm_flag == 1 && normal != nullptr) *normal = {nrm[0], nrm[1], nrm[2]};
  return r;
}

int red_hittestbzie(Fgeomdesc_attr* fdesc, GeoLine* line, float* par_line, Map_pnt* coords) {
  GeoPoint pt;
  GeoSurfPar par;
  // On a miss coords keeps its old content. A hit is reported for either sign of the line
  // parameter, without the check red_intsctlinebzie makes.
  if (spl_intsct_line_tri(line, tri_of(fdesc), &pt, par_line, &par) == 0) return 0;
  coords->x = pt.x;
  coords->y = pt.y;
  coords->z = pt.z;
  coords->u = par.u;
  coords->v = par.v;
  return 1;
}

void red_bziefacenorm(Attr_ptr f_att, GeoPoint* normal) {
  Fgeomdesc_attr* d = desc_of(f_att);
  if (d == nullptr) return;
  float pb[4];
  red_face_box(red_att_face(f_att), pb);
  GeoPoint p;
  // For a parameter box of 0..1 in both directions this is (1/3, 1/3), the centroid of the
  // triangle; the middle of the box, (0.5, 0.5), would lie on its slanted edge.
  eval(tri_of(d), (pb[0] + pb[1]) / 3.0f, (pb[2] + pb[3]) / 3.0f, &p, normal);
}

int red_intsctplanbzie() { return 0; }
int red_splitbzie() { return 0; }
int red_squeezebzie(Attr_ptr, Attr_ptr, Edge*, Vertex**, Tplgy_pts*, Intrp_pts*) { return 0; }

int red_reversebzie(Fgeomdesc_attr* fdesc) {
  // Reverses each row, which takes (u, v) to (u, 1 - u - v): points 0 and 3 change places, as do 1
  // and 2, 4 and 6, 7 and 8, while 5 and 9 stay. Applying it twice restores the net.
  static const int from[10] = {3, 2, 1, 0, 6, 5, 4, 8, 7, 9};
  GeoPoint* c = tri_of(fdesc)->coords;
  auto* copy = static_cast<GeoPoint*>(utl_malloc(sizeof(GeoPoint) * 10));
  std::copy(c, c + 10, copy);
  for (int k = 0; k < 10; ++k) c[k] = copy[from[k]];
  utl_free(copy);
  return 1;
}

// Matches the vertices in order against the nine border points. Corners have to match, other
// border points may be passed over. Three corner vertices get the parameters (0, 0), (0, 1) and
// (1, 0).
int red_vtxparvalbzie(Tplgy_pts* vts, Intrp_pts* pts, Map_pnt* coords) {
  const auto* t = reinterpret_cast<const GeoPoint*>(pts->points);
  const auto* vp = reinterpret_cast<const GeoPoint*>(vts->points);
  const float third = 1.0f / 3.0f, two_thirds = 2.0f / 3.0f;
  struct Boundary {
    int index;
    float u, v;
    bool corner;
  };
  // The order runs round the triangle from point 0 along u = 0, down the slanted edge and back
  // along v = 0. Point 5 is absent because it lies inside.
  const Boundary order[9] = {{0, 0, 0, true},          {1, 0, third, false},
                             {2, 0, two_thirds, false}, {3, 0, 1, true},
                             {6, third, two_thirds, false}, {8, two_thirds, third, false},
                             {9, 1, 0, true},          {7, two_thirds, 0, false},
                             {4, third, 0, false}};
  const float tol = 0.0005f * (GeoDist(&t[0], &t[1]) + GeoDist(&t[0], &t[4]));
  int k = 0;
  for (const Boundary& b : order) {
    const GeoPoint& p = t[b.index];
    // The count is tested first so that vp is not read past its end; a corner reached with no
    // vertex left therefore fails.
    bool matched = k < vts->n_verts && std::fabs(p.x - vp[k].x) <= tol &&
                   std::fabs(p.y - vp[k].y) <= tol && std::fabs(p.z - vp[k].z) <= tol;
    if (matched) {
      coords[k].x = p.x;
      coords[k].y = p.y;
      coords[k].z = p.z;
      coords[k].u = b.u;
      coords[k].v = b.v;
      ++k;
    } else if (b.corner) {
      err_assert_error(ERR_INFORMATION, "CORNER_ISNOT_VERT", nullptr, ERR_NO_PARAM);
      return 0;
    }
  }
  return 1;
}

// Point 5 is the one net point off the border, so it serves as the construction point without any
// averaging.
void red_constrpntbzie(Tplgy_pts*, Intrp_pts* pts, GeoPoint* cnstrpt) {
  *cnstrpt = reinterpret_cast<const GeoPoint*>(pts->points)[5];
}
