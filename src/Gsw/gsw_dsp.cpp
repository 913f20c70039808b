// Drawing of model entities (faces, edges, vertices), of whole surfaces,
// and of small symbols (lines, coordinate triads).
#include "Gsw/gsw_dsp.h"

#include <cmath>
#include <vector>

#include "Gsw/gsw_walk.h"
#include "Gsw/gsw_prim.h"
#include "Gsw/gsw_seg.h"
#include "Gsw/gsw_triad.h"
#include "Red/red_link.h"
#include "Sas/sas_surfgeom.h"
#include "Spl/spl.h"
#include "Utl/utl_echo.h"

namespace {

// Work arrays of the tessellations: they only ever grow, so a redraw does
// not allocate per face.
struct QuaWork {
  // The allocated grid, not the one in use. cols is also the row stride, so both arrays must hold
  // rows * cols points and be refilled whenever cols changes.
  int rows = 10, cols = 10;
  std::vector<TdgVertex> pts = std::vector<TdgVertex>(100), nrm = std::vector<TdgVertex>(100);
  TdgVertex* at(int i, int j) { return &pts[static_cast<size_t>(i) * cols + j]; }
  TdgVertex* nat(int i, int j) { return &nrm[static_cast<size_t>(i) * cols + j]; }
};
QuaWork qua_work;
std::vector<TdgVertex> tri_pts(10), tri_nrm(10);
std::vector<TdgVertex> crv_pts(10);
std::vector<TdgVertex> face_pts(4);

// Null when the face has no attributes, which the callers take as nothing to draw.
Fgeomdesc_attr* FaceDesc(Face* f) {
  if (!f || !f->a_ptr) return nullptr;
  return sas_p<Fgeomdesc_attr>(sas_face(GET_F_GEOMDESC, sas_w(f->a_ptr)));
}

void PolygonOf(std::vector<TdgVertex>& pts, int n, int mode, TdgVertex* normals) {
  gsw_polygon(ctx, mode, n, pts.data(), normals);
}

}  // namespace

// Works in two passes over the loops: the first counts points to size the shared array, the second
// fills it and joins all loops into one polygon.
void gsw_dsp_planarface(Face* f) {
  if (!f || !ctx) return;
  const std::vector<Loop*> loops = red_face_loops(f);
  size_t total = 0;
  for (Loop* l : loops) {
    // Loops not made of edges are skipped here and in the second pass; the two tests must agree or
    // the count would not match the points written.
    if (!l->llu_ptr || l->llu_ptr->downptr != EDGEUSE) continue;
    int n = 0;
    red_g_nvul(l, &n);
    // The extra point is for closing the loop: an outer loop of 4 vertices and a hole of 3 need 5
    // + 4 = 9 points.
    total += static_cast<size_t>(n) + 1;
  }
  if (total > face_pts.size()) face_pts.resize(total + 4);
  size_t k = 0;
  for (Loop* l : loops) {
    Loopuse* lu = l->llu_ptr;
    if (!lu || lu->downptr != EDGEUSE) continue;
    const Orient o = lu->lufu_ptr ? lu->lufu_ptr->orientation : SAME;
    // The loop is walked backwards when its face use is reversed, so the points follow the
    // orientation of that use; a loop use without a face use counts as SAME.
    const Query_type step = (o == OPPOSITE || o == INSIDE) ? PREVIOUS : NEXT;
    Vertexuse* first = nullptr;
    red_g_vul(l, FIRST, &first);
    const size_t loop_start = k;
    for (Vertexuse* vu = first; vu != nullptr && k < face_pts.size();) {
      face_pts[k++] = gsw_local::VertexXyz(vu->vuv_ptr);
      red_g_vul(l, step, &vu);
      if (vu == first) break;
    }
    // Each loop closes on its first point, so that the even-odd fill of the
    // one polygon cuts the holes out of the outer loop.
    if (k > loop_start && loops.size() > 1 && k < face_pts.size()) face_pts[k++] = face_pts[loop_start];
  }
  if (k >= 3) PolygonOf(face_pts, static_cast<int>(k), DEFAULT_POLYGON, nullptr);
}

void gsw_dsp_splquaface(Face* f) {
  if (Fgeomdesc_attr* d = FaceDesc(f)) gsw_dsp_splqua(d);
}

void gsw_dsp_spltriface(Face* f) {
  if (Fgeomdesc_attr* d = FaceDesc(f)) gsw_dsp_spltri(d);
}

void gsw_dsp_plansurf(Fgeomdesc_attr* surf) {
  if (surf && surf->data) gsw_dsp_poly(static_cast<GeoPoly*>(surf->data));
}

void gsw_dsp_poly(GeoPoly* poly) {
  if (!poly || !ctx || poly->n_verts < 3 || !poly->verts) return;
  gsw_polygon(ctx, DEFAULT_POLYGON, poly->n_verts, poly->verts, nullptr);
}

// Evaluates the surface on a regular parameter grid first and draws the quads afterwards, so an
// evaluation that fails leaves nothing half drawn.
void gsw_dsp_splqua(Fgeomdesc_attr* surf) {
  if (!surf || !surf->data || !ctx) return;
  Spl_qua* qua = static_cast<Spl_qua*>(surf->data);
  // With FREE_END_NET the parameter range starts at the third knot, otherwise at the first; it
  // ends at knot n or m in both cases.
  const int lo = qua->bound_cond == FREE_END_NET ? 2 : 0;
  const float u_min = qua->u[lo], u_max = qua->u[qua->n];
  const float v_min = qua->v[lo], v_max = qua->v[qua->m];
  // The number of intervals is rounded to the nearest: a range of 2 with step 0.75 gives 2.67 and
  // so 3 intervals. A step that is not positive gives one.
  int np = qua->step_size_u > 0 ? static_cast<int>(std::floor((u_max - u_min) / qua->step_size_u + 0.5f)) : 1;
  int mp = qua->step_size_v > 0 ? static_cast<int>(std::floor((v_max - v_min) / qua->step_size_v + 0.5f)) : 1;
  if (np < 1) np = 1;
  if (mp < 1) mp = 1;
  QuaWork& w = qua_work;
  // np intervals need np + 1 points. Old contents can be dropped on growth because each call
  // writes its grid points before reading them.
  if (np + 1 > w.rows || mp + 1 > w.cols) {
    w.rows = std::max(w.rows, np + 10);
    w.cols = std::max(w.cols, mp + 10);
    w.pts.assign(static_cast<size_t>(w.rows) * w.cols, TdgVertex{0, 0, 0});
    w.nrm.assign(w.pts.size(), TdgVertex{0, 0, 0});
  }
  const int norm_flag = 0;
  for (int i = 0; i <= np; ++i)
    for (int j = 0; j <= mp; ++j) {
      const float r = static_cast<float>(i) / np, s = static_cast<float>(j) / mp;
      // Blending between the ends, rather than adding up steps, makes the last row and column land
      // exactly on the upper limits.
      float u = (1 - r) * u_min + r * u_max, v = (1 - s) * v_min + s * v_max;
      float val[3], nrm[3];
      if (spl_evl_qua(&qua->bound_cond, &norm_flag, &u, &v, qua->u, qua->v, qua->coords, &qua->n, &qua->m, val,
                      nrm) != 1)
        return;
      *w.at(i, j) = TdgVertex{val[0], val[1], val[2]};
    }
  for (int i = 0; i < np; ++i)
    for (int j = 0; j < mp; ++j) {
      // The corners go round the cell, so the outline does not cross itself.
      TdgVertex quad[4] = {*w.at(i, j), *w.at(i, j + 1), *w.at(i + 1, j + 1), *w.at(i + 1, j)};
      TdgVertex nq[4] = {*w.nat(i, j), *w.nat(i, j + 1), *w.nat(i + 1, j + 1), *w.nat(i + 1, j)};
      gsw_polygon(ctx, CURVED_POLYGON, 4, quad, nq);
    }
}

void gsw_dsp_spltri(Fgeomdesc_attr* surf) {
  if (!surf || !surf->data || !ctx) return;
  Spl_tri* tri = static_cast<Spl_tri*>(surf->data);
  // The 0.1 absorbs rounding when the quotient falls just short of a whole number. Step 0.25 gives
  // 3 * 4 = 12 intervals; step 2 gives 0, which the next line raises to 1.
  int np = tri->step_size > 0 ? 3 * static_cast<int>(std::floor(1.0f / tri->step_size + 0.1f)) : 1;
  if (np < 1) np = 1;
  // The rows hold np + 1, np, ... 1 points, so np = 3 gives 4 + 3 + 2 + 1 = 10.
  const int npoints = (np + 1) * (np + 2) / 2;
  if (npoints > static_cast<int>(tri_pts.size())) {
    tri_pts.resize(static_cast<size_t>(npoints) + 10);
    tri_nrm.assign(tri_pts.size(), TdgVertex{0, 0, 0});
  }
  const int norm_flag = 0;
  int k = 0;
  for (int i = 0; i <= np; ++i)
    for (int j = 0; j <= np - i; ++j) {
      float u = static_cast<float>(i) / np, v = static_cast<float>(j) / np;
      float val[3], nrm[3];
      if (spl_evl_tri(&norm_flag, &u, &v, tri->coords, val, nrm) != 1) return;
      tri_pts[k++] = TdgVertex{val[0], val[1], val[2]};
    }
  // Index of the first point of row i: the total less the points from row i on. For np = 3 the
  // rows start at 0, 4, 7 and 9. It must match the order in which the loop above stores the
  // points.
  auto row = [&](int i) { return npoints - (np - i + 1) * (np - i + 2) / 2; };
  auto draw = [&](int a, int b, int c) {
    TdgVertex t[3] = {tri_pts[a], tri_pts[b], tri_pts[c]};
    TdgVertex n[3] = {tri_nrm[a], tri_nrm[b], tri_nrm[c]};
    gsw_polygon(ctx, CURVED_POLYGON, 3, t, n);
  };
  for (int i = 0; i < np; ++i) {
    const int r0 = row(i), r1 = row(i + 1);
    // Each cell but the last of a strip is cut into two triangles; for np = 3 the strips have 5, 3
    // and 1 triangles.
    for (int j = 0; j <= np - i - 2; ++j) {
      draw(r0 + j, r0 + j + 1, r1 + j);
      draw(r1 + j, r0 + j + 1, r1 + j + 1);
    }
    // The last cell lies on the slanted side, where row i + 1 has one point fewer, so only one
    // triangle remains.
    const int j = np - i - 1;
    draw(r0 + j, r0 + j + 1, r1 + j);
  }
}

void gsw_dsp_lineedge(Edge* e) {
  if (!e) return;
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  const TdgVertex seg[2] = {gsw_local::VertexXyz(a), gsw_local::VertexXyz(b)};
  gsw_vectors(MDMD_VECTOR, 2, seg);
}

// An edge without curve data is drawn straight between its vertices.
void gsw_dsp_splcrv(Edge* e) {
  if (!e || !e->a_ptr) return;
  auto* d = sas_p<Egeomdesc_attr>(sas_edge(GET_E_GEOMDESC, sas_w(e->a_ptr)));
  if (!d || !d->data) {
    gsw_dsp_lineedge(e);
    return;
  }
  Spl_crv* crv = d->data;
  const float u_min = crv->u[crv->bound_cond == FREE_END_NET ? 2 : 0], u_max = crv->u[crv->n];
  int np = crv->step_size > 0 ? static_cast<int>(std::floor((u_max - u_min) / crv->step_size + 0.5f)) : 1;
  if (np < 1) np = 1;
  if (np + 1 > static_cast<int>(crv_pts.size())) crv_pts.resize(static_cast<size_t>(np) + 10);
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  // The end points come from the vertices and only the inner ones from the curve, so edges sharing
  // a vertex meet there exactly. With a single interval the curve is never evaluated.
  crv_pts[0] = gsw_local::VertexXyz(a);
  crv_pts[np] = gsw_local::VertexXyz(b);
  for (int i = 1; i < np; ++i) {
    const float r = static_cast<float>(i) / np;
    float u = (1 - r) * u_min + r * u_max;
    if (spl_evl_crv(&crv->bound_cond, &u, crv->u, crv->coords, &crv->n, &crv_pts[i]) != 1) return;
  }
  gsw_vectors(MDDD_VECTOR, np + 1, crv_pts.data());
}

void gsw_dsp_vert(Vertex* v) {
  if (!v || !v->a_ptr) return;
  const TdgVertex p = gsw_local::VertexXyz(v);
  // Passes the vertex as three consecutive floats, starting at x.
  gsw_point(&p.x);
}

void gsw_dsp_sdvvert(Vertex* v) { gsw_dsp_vert(v); }


// Draws the local axes of the face at a parameter point, sized relative to the face: a face length
// of 2 gives axes of 0.3.
void gsw_dsp_FaceSys(Face* face, GeoSurfPar* par) {
  if (batch_run || !ctx || !face || !par) return;
  const float len = 0.15f * sgLength(face);
  sgCoordSys sys{};
  sgLocalSys(face, par, &sys);
  float origin[3] = {0, 0, 0};
  sgPtAtPar(face, par, origin);
  const GeoPoint axes[3] = {sys.n1, sys.n2, sys.n3};
  gsw_DisplayAxes(origin, axes, len);
}

// The edge counterpart of the face triad. par is the function's own copy, so passing its address
// below cannot change the caller's value.
void gsw_dsp_EdgeSys(Edge* edge, GeoPointPar par) {
  if (batch_run || !ctx || !edge) return;
  const float len = 0.15f * segLength(edge);
  sgCoordSys sys{};
  segLocalSys(edge, &par, &sys);
  float origin[3] = {0, 0, 0};
  segPtAtPar(edge, &par, origin);
  const GeoPoint axes[3] = {sys.n1, sys.n2, sys.n3};
  gsw_DisplayAxes(origin, axes, len);
}
