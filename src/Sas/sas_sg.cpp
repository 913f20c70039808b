// Surface and edge queries of GEO faces and edges: ranges, centres, sizes,
// points, local systems and closest parameters.
#include <algorithm>
#include <vector>

#include "Red/red_ops.h"
#include "Sas/sas_sg_local.h"

// Both end vertices need an entity block. The order is that of red_g_ve and ignores the edge's
// opposite flag; segStartVt takes that flag into account.
void segLineEndPts(Edge* e, float p0[3], float p1[3]) {
  Vertex *v0, *v1;
  red_g_ve(e, &v0, &v1);
  sas_vertex(GET_XYZ, sas_w(v0->a_ptr), sas_w(p0));
  sas_vertex(GET_XYZ, sas_w(v1->a_ptr), sas_w(p1));
}

void segStartVt(Edge* e, Vertex** v_start) {
  Vertex *v0, *v1;
  red_g_ve(e, &v0, &v1);
  *v_start = segOpposite(e) ? v1 : v0;
}

GeoPointPar segRatioToPar(Edge* e, float* ratio) {
  GeoPointPar box[2] = {0.0f, 0.0f};
  segEdgeParBox(e, box);
  return box[0] + *ratio * (box[1] - box[0]);
}

sgBool sgOpposite(Face* f) {
  return sas_geo_face(GET_OPPOSITE, sas_w(f->a_ptr)) != 0 ? sgTrue : sgFalse;
}

sgBool segOpposite(Edge* e) {
  return sas_geo_edge(GET_OPPOSITE, sas_w(e->a_ptr)) != 0 ? sgTrue : sgFalse;
}

// The size is the diagonal of the bounding box, whose values come as low and high per axis.
// Extents of 3, 4 and 0 give 5.
float sgLength(Face* f) {
  Fgeomdesc_attr* d = sg::face_desc(f);
  if (d == nullptr || d->geo_func == nullptr || d->geo_func->bndbox_func == nullptr) return 0.0f;
  float box[6] = {0, 0, 0, 0, 0, 0};
  d->geo_func->bndbox_func(f->a_ptr, box);
  GeoPoint lo{box[0], box[2], box[4]}, hi{box[1], box[3], box[5]};
  return GeoDist(&lo, &hi);
}

// Without a length function the result is 0, which also makes the capture distances derived from
// it 0.
float segLength(Edge* e) {
  Egeomdesc_attr* d = sg::edge_desc(e);
  if (d == nullptr || d->geo_func == nullptr || d->geo_func->len_func == nullptr) return 0.0f;
  return d->geo_func->len_func(e->a_ptr);
}

void sgParCenter(Face* f, GeoSurfPar* par) {
  float box[4] = {0, 0, 0, 0};
  sg::face_box(f, box);
  par->u = (box[0] + box[1]) * 0.5f;
  par->v = (box[2] + box[3]) * 0.5f;
}

void segParCenter(Edge* e, GeoPointPar* par) {
  GeoPointPar box[2] = {0.0f, 0.0f};
  segEdgeParBox(e, box);
  *par = (box[0] + box[1]) * 0.5f;
}

// pt is left as it was when the surface has no evaluator.
void sgPtAtPar(Face* f, GeoSurfPar* par, float pt[3]) {
  Fgeomdesc_attr* d = sg::face_desc(f);
  if (d == nullptr || d->geo_func == nullptr || d->geo_func->eval_func == nullptr) return;
  Map_pnt mp{};
  mp.face = f;
  mp.u = par->u;
  mp.v = par->v;
  GeoPoint normal;
  d->geo_func->eval_func(d, &mp, 0, &normal);
  pt[0] = mp.x;
  pt[1] = mp.y;
  pt[2] = mp.z;
}

void sgLocalSys(Face* f, GeoSurfPar* par, sgCoordSys* sys) {
  sgCoordSys t{};
  sgUnitTriadAtPar(f, par, &t);
  sys->n3 = t.n3;
  // The normal is flipped before the turn, so the rotation angle is applied about the final n3,
  // and n2 = n3 x n1 keeps the system right-handed.
  if (sgOpposite(f)) sys->n3 = {-t.n3.x, -t.n3.y, -t.n3.z};
  float angle = 0.0f;
  sas_geo_face(GET_ROTANG, sas_w(f->a_ptr), sas_w(&angle));
  GeoPoint turned;
  GeoRotateAxis(&sys->n3, &angle, &t.n1, &turned);
  GeoVecNormalize(&turned, &sys->n1);
  GeoPoint n2;
  GeoCrossProd(&sys->n3, &sys->n1, &n2);
  GeoVecNormalize(&n2, &sys->n2);
}

void segLocalSys(Edge* e, GeoPointPar* par, sgCoordSys* sys) {
  *sys = sgCoordSys{};
  // An edge without uses, or one whose use belongs directly to a shell, has no face to take a
  // normal from; sys stays zero.
  if (e->eeu_ptr == nullptr || e->eeu_ptr->upptr == SHELL) return;
  // The face look-up runs with GEO_MODEL current; the pop comes before the null test so that every
  // return leaves the caller's model in place.
  redPushModel();
  red_setmodel(GEO_MODEL);
  Face* f = nullptr;
  Loop* l = nullptr;
  red_g_fe(e, nullptr, FIRST, &f, &l);
  redPopModel();
  if (f == nullptr) return;
  float p[3] = {0, 0, 0};
  segPtAtPar(e, par, p);
  // The face must pass within 5% of the edge length: 0.1 for an edge of length 2.
  float tol = 0.05f * segLength(e);
  GeoSurfPar fpar{0.0f, 0.0f};
  if (!sgClstParToPt(f, p, &fpar, &tol)) return;
  sgCoordSys fs{};
  sgLocalSys(f, &fpar, &fs);
  sys->n3 = fs.n3;
  float t[3] = {0, 0, 0};
  segUnitTanAtPar(e, par, t);
  sys->n1 = {t[0], t[1], t[2]};
  if (segOpposite(e)) sys->n1 = {-t[0], -t[1], -t[2]};
  GeoPoint n2;
  GeoCrossProd(&sys->n3, &sys->n1, &n2);
  GeoVecNormalize(&n2, &sys->n2);
}

sgBool segRatioAtPt(Edge* e, float pt[3], float* ratio) {
  Egeomdesc_attr* d = sg::edge_desc(e);
  if (d == nullptr || d->geo_func == nullptr || d->geo_func->proxmty_func == nullptr) return sgFalse;
  // Points farther away than a tenth of the edge length are meant to be out of reach; ratio is
  // written only on success.
  float tol = 0.1f * segLength(e);
  GeoPoint p{pt[0], pt[1], pt[2]}, tang;
  float r = 0.0f;
  if (d->geo_func->proxmty_func(&tol, e->a_ptr, &p, &r, &tang) == 0) return sgFalse;
  *ratio = r;
  return sgTrue;
}

sgBool segClstParToPt(Edge* e, float pt[3], GeoPointPar* par) {
  float ratio = 0.0f;
  if (!segRatioAtPt(e, pt, &ratio)) return sgFalse;
  *par = segRatioToPar(e, &ratio);
  return sgTrue;
}

sgBool segUnitTanAtPt(Edge* e, float pt[3], float unit_tan[3]) {
  GeoPointPar par = 0.0f;
  if (!segClstParToPt(e, pt, &par)) return sgFalse;
  segUnitTanAtPar(e, &par, unit_tan);
  return sgTrue;
}

// The capture distance is 5% of the shortest edge, so lengths 4, 2 and 10 give 0.1. A face without
// edges gets 0.
sgBool sgUnitTriadAtPt(Face* f, float pt[3], sgCoordSys* triad) {
  int n = 0;
  red_g_nef(f, &n);
  std::vector<Edge*> edges(static_cast<size_t>(std::max(n, 0)));
  if (n > 0) red_g_eflist(f, edges.data(), n);
  float shortest = 0.0f;
  for (size_t i = 0; i < edges.size(); ++i) {
    float len = segLength(edges[i]);
    if (i == 0 || len < shortest) shortest = len;
  }
  float tol = 0.05f * shortest;
  GeoSurfPar par{0.0f, 0.0f};
  if (!sgClstParToPt(f, pt, &par, &tol)) return sgFalse;
  sgCoordSys t{};
  sgUnitTriadAtPar(f, &par, &t);
  // n1 is copied so that it can be normalised back into t, and n2 is then rebuilt from n3 and n1.
  // The caller's triad is written only on success.
  GeoPoint n1 = t.n1, n2;
  GeoVecNormalize(&n1, &t.n1);
  GeoCrossProd(&t.n3, &t.n1, &n2);
  GeoVecNormalize(&n2, &t.n2);
  *triad = t;
  return sgTrue;
}
