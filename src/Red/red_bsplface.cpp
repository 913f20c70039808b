// B-spline quadrilateral faces: the table functions and the vertex
// parameters and construction point of a new face.
#include <algorithm>
#include <cmath>

#include "Err/err.h"
#include "Red/red_edge.h"
#include "Red/red_planface.h"
#include "Red/red_splface.h"
#include "Utl/utl_mem.h"

namespace {

// Supplies the geometry functions of faces whose surface is a B-spline quadrilateral, and prepares
// the vertex parameters and construction point of a new one. The surface data is a Spl_qua held in
// the face's descriptor: knots in u and v and a net of (n + 1) x (m + 1) points stored row by row,
// u running fastest. Functions given an attribute block look the descriptor up first, the others
// receive it directly. Evaluation, line intersection and closest point are left to the spl_
// routines, and the code around them converts tolerances, samples and filters hits.
Spl_qua* qua_of(Fgeomdesc_attr* fdesc) { return static_cast<Spl_qua*>(fdesc->data); }

Fgeomdesc_attr* desc_of(Attr_ptr f_att) {
  return reinterpret_cast<Fgeomdesc_attr*>(red_sas_face(GET_F_GEOMDESC, f_att, nullptr));
}

void raise(const char* mnemonic) { err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM); }

// The surface point at (u, v); the unit normal too when normal is given.
int eval(const Spl_qua* q, float u, float v, GeoPoint* pt, GeoPoint* normal = nullptr) {
  int flag = normal != nullptr ? 1 : 0;
  float val[3], nrm[3] = {0, 0, 0};
  int r = spl_evl_qua(&q->bound_cond, &flag, &u, &v, q->u, q->v, q->coords, &q->n, &q->m, val, nrm);
  *pt = {val[0], val[1], val[2]};
  if (normal != nullptr) *normal = {nrm[0], nrm[1], nrm[2]};
  return r;
}

// The first point sets both ends of each range, so the zeros the box held before do not count as a
// point.
void box_add(float box[6], const GeoPoint& p, bool first) {
  if (first) {
    box[0] = box[1] = p.x;
    box[2] = box[3] = p.y;
    box[4] = box[5] = p.z;
    return;
  }
  box[0] = std::min(box[0], p.x);
  box[1] = std::max(box[1], p.x);
  box[2] = std::min(box[2], p.y);
  box[3] = std::max(box[3], p.y);
  box[4] = std::min(box[4], p.z);
  box[5] = std::max(box[5], p.z);
}

// Whether two points match within tol, coordinate by coordinate.
bool matches(const GeoPoint& a, const GeoPoint& b, float tol) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

}  // namespace

void red_bsplmaptol(Fgeomdesc_attr* fdesc, float ratio_tol[2]) {
  Spl_qua* q = qua_of(fdesc);
  float su = q->u[1] - q->u[0], sv = q->v[1] - q->v[0];
  GeoPoint p0, pu, pv;
  eval(q, 0.0f, 0.0f, &p0);
  eval(q, su, 0.0f, &pu);
  eval(q, 0.0f, sv, &pv);
  ratio_tol[0] = su / GeoDist(&pu, &p0);
  ratio_tol[1] = sv / GeoDist(&pv, &p0);
}

void red_bsplbox(Attr_ptr f_att, float bnd_box[6]) {
  Fgeomdesc_attr* d = desc_of(f_att);
  std::fill(bnd_box, bnd_box + 6, 0.0f);
  if (d == nullptr) return;
  Spl_qua* q = qua_of(d);
  float pb[4];
  red_face_box(red_att_face(f_att), pb);
  // Adding 0.5 before floor rounds to the nearest count: a range of 2 with step 0.5 gives 4
  // intervals and 5 samples. The minimum of 1 below keeps the divisions by nu and nv valid and
  // still samples the corners of the parameter box.
  int nu = static_cast<int>(std::floor((pb[1] - pb[0]) / q->step_size_u + 0.5f));
  int nv = static_cast<int>(std::floor((pb[3] - pb[2]) / q->step_size_v + 0.5f));
  nu = std::max(nu, 1);
  nv = std::max(nv, 1);
  for (int j = 0; j <= nv; ++j)
    for (int i = 0; i <= nu; ++i) {
      float u = pb[0] + (static_cast<float>(i) / nu) * (pb[1] - pb[0]);
      float v = pb[2] + (static_cast<float>(j) / nv) * (pb[3] - pb[2]);
      GeoPoint p;
      eval(q, u, v, &p);
      box_add(bnd_box, p, i == 0 && j == 0);
    }
}

int red_intsctlinebspl(Attr_ptr f_att, GeoLine* line, float* line_par) {
  Face* f = red_att_face(f_att);
  Fgeomdesc_attr* d = desc_of(f_att);
  if (f == nullptr || d == nullptr) return 0;
  GeoPoint pt;
  GeoPointPar t;
  GeoSurfPar par;
  // Hits at a positive line parameter are dropped; t = 0 still counts.
  if (spl_intsct_line_qua(line, qua_of(d), &pt, &t, &par) == 0 || t > 0.0f) return 0;
  // The hit is judged where the line is at t.
  GeoEvalLine(&t, line, &pt);
  return red_face_line_hit(f, pt, t, par, line_par, d);
}

// Reads u and v from coords and replaces its x, y and z. The normal is written only when norm_flag
// is exactly 1.
int red_evalbspl(Fgeomdesc_attr* fdesc, Map_pnt* coords, int norm_flag, GeoPoint* normal) {
  Spl_qua* q = qua_of(fdesc);
  float val[3], nrm[3] = {0, 0, 0};
  int r = spl_evl_qua(&q->bound_cond, &norm_flag, &coords->u, &coords->v, q->u, q->v, q->coords,
                      &q->n, &q->m, val, nrm);
  coords->x = val[0];
  coords->y = val[1];
  coords->z = val[2];
  if (norm_flag == 1 && normal != nullptr) *normal = {nrm[0], nrm[1], nrm[2]};
  return r;
}

int red_i_bsplprox(Fgeomdesc_attr* fdesc, Map_pnt* coords) {
  GeoPoint pt{coords->x, coords->y, coords->z}, clst;
  GeoSurfPar par;
  if (spl_clst_pt_qua(qua_of(fdesc), &pt, &clst, &par) == 0) return 0;
  // The parameters are stored before the distance test, so they change even when 0 is returned for
  // a point farther away than c_tol. The position moves only on success.
  coords->u = par.u;
  coords->v = par.v;
  if (GeoDist(&pt, &clst) > coords->c_tol) return 0;
  coords->x = clst.x;
  coords->y = clst.y;
  coords->z = clst.z;
  return 1;
}

// Unlike red_intsctlinebspl, this accepts either sign of the line parameter and does not consult
// red_face_line_hit.
int red_hittestbspl(Fgeomdesc_attr* fdesc, GeoLine* line, float* par_line, Map_pnt* coords) {
  GeoPoint pt;
  GeoSurfPar par;
  if (spl_intsct_line_qua(line, qua_of(fdesc), &pt, par_line, &par) == 0) return 0;
  coords->x = pt.x;
  coords->y = pt.y;
  coords->z = pt.z;
  coords->u = par.u;
  coords->v = par.v;
  return 1;
}

void red_bspledgedesc(Fgeomdesc_attr* fdesc, Map_pnt coords[2], Geo_type* type, Intrp_pts* pts) {
  Spl_qua* q = qua_of(fdesc);
  *type = BSPL_EDGE;
  float su = q->u[1] - q->u[0], sv = q->v[1] - q->v[0];
  float du = std::fabs(coords[1].u - coords[0].u), dv = std::fabs(coords[1].v - coords[0].v);
  // Counts the knot steps crossed in the direction that crosses more, then doubles counts below
  // 50. With du = 2.5, su = 1 and dv = 0, k goes from 3 to 6, which makes 7 points. Equal end
  // parameters give 0, raised to 1 so that the division by k is valid.
  int k = std::max(static_cast<int>(std::ceil(du / su)), static_cast<int>(std::ceil(dv / sv)));
  if (k < 50) k *= 2;
  if (k <= 0) k = 1;
  red_polyline_alloc(pts, k);
  auto* p = reinterpret_cast<GeoPoint*>(pts->points);
  for (int i = 0; i <= k; ++i) {
    float s = static_cast<float>(i) / static_cast<float>(k);
    float u = (1.0f - s) * coords[0].u + s * coords[1].u;
    float v = (1.0f - s) * coords[0].v + s * coords[1].v;
    // Keeps rounding in the blend, or an end point slightly outside, from leaving the knot range
    // used for evaluation.
    u = std::clamp(u, q->u[2], q->u[q->n]);
    v = std::clamp(v, q->v[2], q->v[q->m]);
    eval(q, u, v, &p[i]);
  }
}

void red_bsplfacenorm(Attr_ptr f_att, GeoPoint* normal) {
  Fgeomdesc_attr* d = desc_of(f_att);
  if (d == nullptr) return;
  float pb[4];
  red_face_box(red_att_face(f_att), pb);
  GeoPoint p;
  // The normal is taken at the middle of the face's parameter box. It stays unwritten when there
  // is no descriptor.
  eval(qua_of(d), (pb[0] + pb[1]) * 0.5f, (pb[2] + pb[3]) * 0.5f, &p, normal);
}

int red_intsctplanbspl() { return 0; }
int red_splitbspl() { return 0; }

int red_reversebspl(Fgeomdesc_attr* fdesc) {
  Spl_qua* q = qua_of(fdesc);
  const int cols = q->n + 1;
  // The copy is needed because each row is mirrored in u: a b c d becomes d c b a, and writing in
  // place would overwrite points still to be read. Rows keep their order in v.
  auto* copy = static_cast<GeoPoint*>(utl_malloc(sizeof(GeoPoint) * cols * (q->m + 1)));
  std::copy(q->coords, q->coords + cols * (q->m + 1), copy);
  for (int j = 0; j <= q->m; ++j)
    for (int i = 0; i <= q->n; ++i) q->coords[j * cols + i] = copy[j * cols + (q->n - i)];
  utl_free(copy);
  return 1;
}

// Walks the border of the net and pairs its points with the vertices, which must come in the same
// order, starting at (0, 0) and going along v first. A border point that is no corner may go
// unmatched. On failure coords may already be partly filled.
int red_vtxparvalbspl(Tplgy_pts* vts, Intrp_pts* pts, Map_pnt* coords) {
  GeoSurfPar step;
  red_gen_bsplstepsize(vts, pts, &step);
  const int n = pts->n, m = pts->m;
  const auto* net = reinterpret_cast<const GeoPoint*>(pts->points);
  const auto* vp = reinterpret_cast<const GeoPoint*>(vts->points);
  auto at = [&](int i, int j) -> const GeoPoint& { return net[j * (n + 1) + i]; };
  // The tolerance scales with the net: first spacings of 2 and 2 give 0.002.
  const float tol = 0.0005f * (GeoDist(&at(0, 0), &at(1, 0)) + GeoDist(&at(0, 0), &at(0, 1)));
  // The four sides: start (i, j), step (di, dj), number of points.
  struct Side {
    int i, j, di, dj, count;
  };
  // Each side leaves out its end corner, which starts the next side, so no corner is visited
  // twice. For n = m = 3 and four corner vertices, the matches fall at (0,0), (0,3), (3,3) and
  // (3,0).
  const Side sides[4] = {{0, 0, 0, 1, m}, {0, m, 1, 0, n}, {n, m, 0, -1, m}, {n, 0, -1, 0, n}};
  int k = 0;
  for (int s = 0; s < 4; ++s) {
    const Side& sd = sides[s];
    for (int p = 0; p < sd.count; ++p) {
      int i = sd.i + p * sd.di, j = sd.j + p * sd.dj;
      if (k >= vts->n_verts) {
        // Once the vertices are used up, the rest of the last side has nothing left to match.
        if (s == 3) continue;
        raise("WRNG_NUMB_TOPOL_PT");
        return 0;
      }
      const GeoPoint& np = at(i, j);
      if (matches(np, vp[k], tol)) {
        // The vertex takes the net point's position, so it agrees exactly with the surface data.
        coords[k].x = np.x;
        coords[k].y = np.y;
        coords[k].z = np.z;
        coords[k].u = static_cast<float>(i) * step.u;
        coords[k].v = static_cast<float>(j) * step.v;
        ++k;
      } else if (p == 0) {
        raise("CORNER_ISNOT_VERT");
        return 0;
      }
    }
  }
  // Vertices left over were not met on the border in walking order.
  if (k < vts->n_verts) {
    raise("WRNG_NUMB_TOPOL_PT");
    return 0;
  }
  return 1;
}

void red_constrpntbspl(Tplgy_pts*, Intrp_pts* pts, GeoPoint* cnstrpt) {
  const int n = pts->n, m = pts->m;
  const auto* net = reinterpret_cast<const GeoPoint*>(pts->points);
  // Picks the middle net points: n = 3 gives columns 1 and 2, while n = 4 gives column 2 twice.
  // With n and m both even, the four weights of 0.25 fall on a single point.
  int a = n / 2, b = a + n % 2, c = m / 2, d = c + m % 2;
  const GeoPoint* q[4] = {&net[c * (n + 1) + a], &net[c * (n + 1) + b], &net[d * (n + 1) + a],
                          &net[d * (n + 1) + b]};
  *cnstrpt = {0, 0, 0};
  for (const GeoPoint* p : q) {
    cnstrpt->x += p->x * 0.25f;
    cnstrpt->y += p->y * 0.25f;
    cnstrpt->z += p->z * 0.25f;
  }
}
