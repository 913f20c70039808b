// Plane faces and the construction normal of a face.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Err/err.h"
#include "Red/red_link.h"
#include "Red/red_planface.h"
#include "Red/red_region_incl.h"
#include "Utl/utl_mem.h"

namespace {
// Computes on plane faces by taking the GeoPoly out of the face's descriptor, handing it to the
// Geo routines and copying the results into Map_pnt records or plain arrays. Functions given a
// face block reach the descriptor through red_sas_face and the face itself through red_att_face,
// so both hooks must be installed first. Functions given a Tplgy_pts need no descriptor and work
// from the corner coordinates alone. Line tests end in red_face_line_hit, which decides whether a
// point on the surface belongs to the bounded face.
Face* no_face(Attr_ptr) { return nullptr; }

GeoPoly* poly_of(Fgeomdesc_attr* fdesc) { return static_cast<GeoPoly*>(fdesc->data); }

Fgeomdesc_attr* desc_of(Attr_ptr f_att) {
  return reinterpret_cast<Fgeomdesc_attr*>(red_sas_face(GET_F_GEOMDESC, f_att, nullptr));
}

void raise(const char* mnemonic) { err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM); }

// The positions of the vertex-uses of a loop, in red_g_vul order.
void loop_points(Loop* l, std::vector<GeoPoint>& out) {
  Vertexuse* first = nullptr;
  red_g_vul(l, FIRST, &first);
  // The ring is closed, so the walk stops when the first use comes round again, and each position
  // is taken once; an empty loop adds nothing.
  for (Vertexuse* vu = first; vu != nullptr;) {
    GeoPoint p;
    red_vertex_xyz(vu->vuv_ptr, &p);
    out.push_back(p);
    red_g_vul(l, NEXT, &vu);
    if (vu == first) break;
  }
}
}  // namespace

Face* (*red_att_face)(Attr_ptr) = no_face;

// Plane parameters are lengths, so a distance in space has the same size in u and v and both
// ratios are 1.
void red_planmaptol(Fgeomdesc_attr*, float ratio_tol[2]) { ratio_tol[0] = ratio_tol[1] = 1.0f; }

void red_planbox(Attr_ptr f_att, float bnd_box[6]) {
  Face* f = red_att_face(f_att);
  std::vector<GeoPoint> p;
  if (f != nullptr)
    for (Loop* l : red_face_loops(f)) loop_points(l, p);
  // Without a face or any vertices the box is all zeros, so callers cannot tell this case from a
  // point at the origin.
  if (p.empty()) {
    std::fill(bnd_box, bnd_box + 6, 0.0f);
    return;
  }
  // The box starts from the first point, not from zero, or it would stretch to the origin: x
  // values 2 and 5 must give 2 to 5, not 0 to 5.
  bnd_box[0] = bnd_box[1] = p[0].x;
  bnd_box[2] = bnd_box[3] = p[0].y;
  bnd_box[4] = bnd_box[5] = p[0].z;
  for (const GeoPoint& q : p) {
    bnd_box[0] = std::min(bnd_box[0], q.x);
    bnd_box[1] = std::max(bnd_box[1], q.x);
    bnd_box[2] = std::min(bnd_box[2], q.y);
    bnd_box[3] = std::max(bnd_box[3], q.y);
    bnd_box[4] = std::min(bnd_box[4], q.z);
    bnd_box[5] = std::max(bnd_box[5], q.z);
  }
}

int red_face_line_hit(Face* f, const GeoPoint& pt, GeoPointPar t, GeoSurfPar par, float* line_par,
                      Fgeomdesc_attr* clamped) {
  if (clamped != nullptr) {
    // A search that stopped at the edge of the surface's domain gives the
    // line's point off the surface: it is a hit only where the surface
    // passes through it.
    float b[6];
    clamped->geo_func->bndbox_func(f->a_ptr, b);
    // The length of the box diagonal sets the scale of the test: a box of 3 by 4 by 0 has size 5,
    // so the surface may miss the line's point by at most 0.0005.
    float size = std::sqrt((b[1] - b[0]) * (b[1] - b[0]) + (b[3] - b[2]) * (b[3] - b[2]) +
                           (b[5] - b[4]) * (b[5] - b[4]));
    Map_pnt on{};
    on.face = f;
    on.u = par.u;
    on.v = par.v;
    if (clamped->geo_func->eval_func(clamped, &on, 0, nullptr) == 0) return 0;
    GeoPoint q{on.x, on.y, on.z};
    if (GeoDist(&q, &pt) > 1e-4f * size) return 0;
  }
  // The face is closed: a point on its boundary (within a small part of
  // its parameter box) counts, so that a line through an edge is met by
  // both faces there and counted once by the shell's test.
  float box[4];
  red_face_box(f, box);
  // The tolerance grows with the parameter box: u from 0 to 2 and v from 0 to 3 give 1e-5 * 5 =
  // 5e-5. The box test below is a cheap rejection before the loops are examined.
  float tol = 1e-5f * ((box[1] - box[0]) + (box[3] - box[2]));
  if (par.u < box[0] - tol || par.u > box[1] + tol || par.v < box[2] - tol || par.v > box[3] + tol)
    return 0;
  Map_pnt mp{};
  mp.face = f;
  mp.x = pt.x;
  mp.y = pt.y;
  mp.z = pt.z;
  mp.u = par.u;
  mp.v = par.v;
  // The boundary search runs only when the inclusion test fails, and it needs the two tolerances
  // set first. The edge-use it finds is not used, only whether there is one.
  if (!red_i_finclsn(&mp, f)) {
    mp.mu_tol = mp.mv_tol = tol;
    Edgeuse* eu = nullptr;
    if (red_i_proxfbdry(&mp, f, &eu) == 0) return 0;
  }
  if (line_par != nullptr) *line_par = t;
  return 1;
}

int red_intsctlineplan(Attr_ptr f_att, GeoLine* line, float* line_par) {
  Face* f = red_att_face(f_att);
  Fgeomdesc_attr* d = desc_of(f_att);
  if (f == nullptr || d == nullptr) return 0;
  GeoPoint pt;
  GeoPointPar t;
  GeoSurfPar par;
  // A hit with a positive parameter is dropped, while one at exactly zero counts. On any refusal
  // *line_par keeps its old value.
  if (GeoIntscLinePlane(line, static_cast<const GeoNormPlane*>(poly_of(d)), &pt, &t, &par) !=
          GeoValid ||
      t > 0.0f)
    return 0;
  return red_face_line_hit(f, pt, t, par, line_par);
}

int red_evalplan(Fgeomdesc_attr* fdesc, Map_pnt* coords, int norm_flag, GeoPoint* normal) {
  GeoSurfPar par{coords->u, coords->v};
  GeoPoint p;
  GeoEvalPlane(&par, static_cast<const GeoNormPlane*>(poly_of(fdesc)), &p);
  coords->x = p.x;
  coords->y = p.y;
  coords->z = p.z;
  // The normal is written only when norm_flag is 1, so a caller passing another flag may pass null
  // for it.
  if (norm_flag == 1) *normal = poly_of(fdesc)->n;
  return 1;
}

int red_i_planprox(Fgeomdesc_attr* fdesc, Map_pnt* coords) {
  GeoPoint pt{coords->x, coords->y, coords->z}, clst;
  GeoSurfPar par;
  GeoStatus s = GeoClstPtPoly(poly_of(fdesc), &pt, &clst, &par);
  // The parameters are stored before either check, so u and v change even when the answer is 0.
  // The position moves onto the polygon only when it lies within c_tol.
  coords->u = par.u;
  coords->v = par.v;
  if (s != GeoValid) return 0;
  if (GeoDist(&pt, &clst) > coords->c_tol) return 0;
  coords->x = clst.x;
  coords->y = clst.y;
  coords->z = clst.z;
  return 1;
}

int red_hittestplan(Fgeomdesc_attr* fdesc, GeoLine* line, float* par_line, Map_pnt* coords) {
  GeoPoint pt;
  GeoSurfPar par;
  if (GeoIntscLinePoly(line, poly_of(fdesc), &pt, par_line, &par) != GeoValid) return 0;
  coords->x = pt.x;
  coords->y = pt.y;
  coords->z = pt.z;
  coords->u = par.u;
  coords->v = par.v;
  return 1;
}

void red_planedgedesc(Fgeomdesc_attr*, Map_pnt coords[2], Geo_type* type, Intrp_pts* pts) {
  *type = LINE_EDGE;
  pts->n = 1;
  // Holds both end points, three floats each. The array passes to the caller, who must release it
  // with utl_free.
  pts->points = static_cast<float*>(utl_malloc(6 * sizeof(float)));
  for (int i = 0; i < 2; ++i) {
    pts->points[3 * i] = coords[i].x;
    pts->points[3 * i + 1] = coords[i].y;
    pts->points[3 * i + 2] = coords[i].z;
  }
}

void red_planfacenorm(Attr_ptr f_att, GeoPoint* normal) {
  Fgeomdesc_attr* d = desc_of(f_att);
  if (d != nullptr) *normal = poly_of(d)->n;
}

int red_intsctplanplan() { return 0; }
int red_splitplan() { return 0; }
int red_squeezeplan(Attr_ptr, Attr_ptr, Edge*, Vertex**, Tplgy_pts*, Intrp_pts*) { return 0; }

int red_reverseplan(Fgeomdesc_attr* fdesc) {
  GeoPoly* g = poly_of(fdesc);
  std::vector<GeoPoint> copy(g->verts, g->verts + g->n_verts);
  std::reverse(copy.begin(), copy.end());
  std::copy(copy.begin(), copy.end(), g->verts);
  // The plane data were derived from the old vertex order, so the polygon is generated again from
  // the reversed one; reordering alone would leave the old normal in place.
  GeoGenPoly(&g->n_verts, g->verts, g);
  return 1;
}

int red_vtxparvalplan(Tplgy_pts* vts, Intrp_pts*, Map_pnt* coords) {
  // The floats are read as GeoPoint records, so they must be packed as x, y, z for each vertex.
  const GeoPoint* p = reinterpret_cast<const GeoPoint*>(vts->points);
  GeoNormPlane frame;
  if (GeoGenPoly(&vts->n_verts, p, &frame) != GeoValid) {
    raise("NULL_FACEFNC_NORMAL");
    return 0;
  }
  for (int i = 0; i < vts->n_verts; ++i) {
    coords[i].x = p[i].x;
    coords[i].y = p[i].y;
    coords[i].z = p[i].z;
    // The first vertex off the plane ends the work, with the entries before it already filled;
    // coords is usable only when the answer is 1.
    if (GeoIsOnPlane(&p[i], &frame) != GeoTrue) {
      raise("NON_PLANAR_POLYGON");
      return 0;
    }
    GeoPoint d;
    // Parameters are the offset from the frame origin projected on its axes. With origin (1, 1, 0)
    // and axes along x and y, the vertex (4, 3, 0) gets u = 3 and v = 2.
    GeoDiffVec(&p[i], &frame.a, &d);
    coords[i].u = GeoDotProd(&d, &frame.u);
    coords[i].v = GeoDotProd(&d, &frame.v);
  }
  return 1;
}

void red_constrpntplan(Tplgy_pts* vts, Intrp_pts*, GeoPoint* cnstrpt) {
  GeoCentroid(&vts->n_verts, reinterpret_cast<const GeoPoint*>(vts->points), cnstrpt);
}

int red_constrnormplan(Tplgy_pts* vts, Intrp_pts*, GeoPoint* normal) {
  if (GeoPolyNormal(&vts->n_verts, reinterpret_cast<const GeoPoint*>(vts->points), normal) !=
      GeoValid) {
    raise("NULL_FACEFNC_NORMAL");
    return 0;
  }
  return 1;
}

int red_faceconstrnorm(Face* f, GeoPoint* normal) {
  std::vector<GeoPoint> p;
  for (Loop* l : red_face_loops(f))
    if (l->llu_ptr->downptr == EDGEUSE) loop_points(l, p);
  int n = static_cast<int>(p.size());
  // A face with only vertex loops leaves the list empty, and it is refused here before the polygon
  // routine is called.
  if (n == 0 || GeoPolyNormal(&n, p.data(), normal) != GeoValid) {
    raise("NULL_FACEFNC_NORMAL");
    return 0;
  }
  return 1;
}
