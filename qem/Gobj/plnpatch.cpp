// The PlnPatch class.
#include "qem/Gobj/plnpatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "Utl/utl_mem.h"
#include "qem/Gobj/qemrec.h"

// Implements a flat polygonal patch whose vertex list is the source of two derived forms: a
// parametric plane used by evaluate, and a polygon with its own vertex copy used by the hit test.
// The methods that move or reorder vertices first call qem_geometry_changed, then change the
// coordinates and call rebuild, so that the derived forms match again. The centroid is kept
// separately and has to be moved alongside. New patches come from points or from a stored record,
// and both ways pass through make.
static PlnPatchRec* rec(OdcObject h) {
  return reinterpret_cast<PlnPatchRec*>(OdcObjectAddress(h));
}

// plane and poly from the vertices.
static void rebuild(PlnPatchRec* p) {
  const GeoCoord* v = p->gobj.coords;
  int n = int(p->gobj.num_c);
  // The plane is built from the first three vertices alone, so a different vertex order can change
  // which point a given u and v stand for in pp_evaluate.
  GeoGenPlane(&v[0], &v[1], &v[2], &p->ppatch.plane);
  GeoGenPoly(&n, v, &p->ppatch.poly);
  p->ppatch.poly.n_verts = n;
  // The polygon owns its vertex list, so the former one is released before a new copy takes its
  // place.
  if (p->ppatch.poly.verts) utl_free(p->ppatch.poly.verts);
  p->ppatch.poly.verts = qem_copy_points(n, v);
}

static int corners_of(const PlnPatchRec* p, GeoCoord out[4]) {
  const int n = int(p->gobj.num_c);
  const GeoCoord* v = p->gobj.coords;
  if (n <= 4) {
    std::copy(v, v + n, out);
    return n;
  }
  std::vector<float> ang(std::size_t(n), 0.0f);
  // The angle at each vertex between its two neighbours, in degrees; adding n before the remainder
  // is taken keeps the index valid for vertex 0.
  for (int i = 0; i < n; ++i)
    ang[std::size_t(i)] = GeoAngPtAboutPt(&v[i], &v[(i + n - 1) % n], &v[(i + 1) % n]) * 180.0f /
                          3.141592654f;
  std::vector<float> sorted = ang;
  std::sort(sorted.begin(), sorted.end());
  int num = 0;
  for (int k = 0; k < 4; ++k) {
    // The four smallest angles are the candidates, and those over 120 degrees are passed over.
    // Angles of 60, 80, 100, 130 and 170 give three corners; a regular heptagon, at about 128.6,
    // gives none.
    if (sorted[std::size_t(k)] > 120.0f) continue;
    for (int i = 0; i < n; ++i)
      if (ang[std::size_t(i)] == sorted[std::size_t(k)]) {
        out[num++] = v[i];
        break;
      }
  }
  return num;
}

static ODC_METHOD(pp_extra_points) {
  *OdcPtrResult<int>(a1) = 0;
  return self;
}

// Turns each edge into a two-point polyline, the last one running back to vertex 0. The array and
// the point lists are separate heap blocks that pass to the caller.
static ODC_METHOD(pp_bound_curves) {
  const PlnPatchRec* p = rec(self);
  const int n = int(p->gobj.num_c);
  auto* curves = static_cast<GeoCurve*>(utl_calloc(unsigned(n), sizeof(GeoCurve)));
  for (int i = 0; i < n; ++i) {
    GeoCoord ends[2] = {p->gobj.coords[i], p->gobj.coords[(i + 1) % n]};
    curves[i].npts = 2;
    curves[i].pts = qem_copy_points(2, ends);
  }
  *OdcPtrResult<int>(a1) = n;
  *OdcPtrResult<GeoCurve*>(a2) = curves;
  return self;
}

// The patch is flat, so a straight segment joins two of its points without leaving the plane, and
// no points in between are needed.
static ODC_METHOD(pp_overlay_curve) {
  auto* c = OdcPtrResult<GeoCurve>(a2);
  c->npts = 2;
  c->pts = qem_copy_points(2, OdcPtrResult<GeoCoord>(a1));
  return 1;
}

static ODC_METHOD(pp_evaluate) {
  GeoSurfPar par = {*OdcPtrResult<float>(a1), *OdcPtrResult<float>(a2)};
  GeoEvalPlane(&par, &rec(self)->ppatch.plane, OdcPtrResult<GeoCoord>(a3));
  return self;
}

static ODC_METHOD(pp_duplicate) {
  OdcObject copy = static_cast<OdcObject>(OdcSendSuper(self, PlnPatchClass, "duplicate", a1));
  PlnPatchPart& to = rec(copy)->ppatch;
  const PlnPatchPart& from = rec(self)->ppatch;
  // The assignment also copies the pointer to the polygon's vertices, so a fresh copy replaces it
  // at once; otherwise both patches would free the same block. The octtree flag is cleared because
  // it describes the source, not the copy.
  to = from;
  to.poly.verts = qem_copy_points(from.poly.n_verts, from.poly.verts);
  to.added_to_oct_tree = 0;
  return copy;
}

static ODC_METHOD(pp_reverse) {
  qem_geometry_changed(self);
  PlnPatchRec* p = rec(self);
  // Vertices a, b, c, d become d, c, b, a, which turns the normal round. The set of points is the
  // same, so the centroid stays.
  std::reverse(p->gobj.coords, p->gobj.coords + p->gobj.num_c);
  rebuild(p);
  p->ppatch.normal_dir = p->ppatch.normal_dir == 1 ? 2 : 1;
  return self;
}

static ODC_METHOD(pp_translate) {
  qem_geometry_changed(self);
  OdcSendSuper(self, PlnPatchClass, "translate", a1);
  PlnPatchRec* p = rec(self);
  const GeoCoord* d = OdcPtrResult<GeoCoord>(a1);
  // The centroid is shifted and not recomputed, because one read from a record need not be the
  // mean of the vertices.
  p->ppatch.centroid = {p->ppatch.centroid.x + d->x, p->ppatch.centroid.y + d->y,
                        p->ppatch.centroid.z + d->z};
  rebuild(p);
  return self;
}

static ODC_METHOD(pp_rotate_axis) {
  qem_geometry_changed(self);
  PlnPatchRec* p = rec(self);
  QemAxisRotation rot;
  qem_axis_rotation(static_cast<OdcObject>(a1), OdcPtrResult<float>(a2), &rot);
  // The vertices are turned here without the superclass, with the same rotation that is then
  // applied to the centroid.
  for (unsigned i = 0; i < p->gobj.num_c; i++) p->gobj.coords[i] = qem_rotate(&rot, p->gobj.coords[i]);
  p->ppatch.centroid = qem_rotate(&rot, p->ppatch.centroid);
  rebuild(p);
  return self;
}

static ODC_METHOD(pp_mirror) {
  qem_geometry_changed(self);
  OdcSendSuper(self, PlnPatchClass, "mirror", a1, a2, a3);
  PlnPatchRec* p = rec(self);
  qem_mirror_point(&p->ppatch.centroid, int(a1), *OdcPtrResult<float>(a2), OdcPtrResult<int>(a3));
  rebuild(p);
  return self;
}

static ODC_METHOD(pp_hit_test) {
  const GeoPickRec* pick = OdcPtrResult<GeoPickRec>(a1);
  GeoPoint pt;
  GeoPointPar t = 0.0f;
  GeoSurfPar sp;
  if (GeoIntscLinePoly(&pick->vector, &rec(self)->ppatch.poly, &pt, &t, &sp) != GeoValid) return 0;
  *OdcPtrResult<float>(a2) = t;
  return 1;
}

static ODC_METHOD(pp_hit_centroid) {
  return qem_pick_near(OdcPtrResult<GeoPickRec>(a1), &rec(self)->ppatch.centroid, 5.0f,
                       OdcPtrResult<float>(a2));
}

static ODC_METHOD(pp_hit_box) {
  const auto* planes = OdcPtrResult<const float[4]>(a1);
  const PlnPatchRec* p = rec(self);
  // A nonzero a2 tests the centroid alone. Otherwise the corners from corners_of must all lie in
  // the box; with more than four vertices the remaining ones are not looked at.
  if (a2 != 0) return qem_in_box(planes, &p->ppatch.centroid);
  GeoCoord c[4];
  int n = corners_of(p, c);
  for (int i = 0; i < n; ++i)
    if (!qem_in_box(planes, &c[i])) return 0;
  return 1;
}

static ODC_METHOD(pp_max_and_min) {
  const GeoObjectPart& g = rec(self)->gobj;
  qem_max_min(int(g.num_c), g.coords, OdcPtrResult<GeoCoord>(a1), OdcPtrResult<GeoCoord>(a2));
  return self;
}

static ODC_METHOD(pp_report) {
  FILE* fd = OdcPtrResult<FILE>(a1);
  const PlnPatchRec* p = rec(self);
  int code = (int(a2) == 1 || p->ppatch.interior) ? 4 : 1;
  std::fprintf(fd, "%s\t%d\t%d\n", p->gobj.name, code, int(p->gobj.num_c));
  for (unsigned i = 0; i < p->gobj.num_c; ++i) {
    qem_print_point(fd, p->gobj.coords[i]);
    std::fputs("\n", fd);
  }
  return self;
}

static ODC_METHOD(pp_display) {
  OdcObject win = static_cast<OdcObject>(a1);
  const PlnPatchRec* p = rec(self);
  const int n = int(p->gobj.num_c);
  const bool shaded = a4 == 1;
  std::vector<GeoCoord> arr(p->gobj.coords, p->gobj.coords + n);
  // The first vertex is repeated to close the drawn outline: vectors take all n + 1 points, a
  // polygon just the first n.
  arr.push_back(p->gobj.coords[0]);
  if (a2) {
    if (shaded)
      OdcSendMsg(win, "addPolygon", n, OdcPtrArg(arr.data()), 0);
    else
      OdcSendMsg(win, "addVectors", 1, n + 1, OdcPtrArg(arr.data()));
  }
  // Interior patches show no normals. Shaded mode passes normal_dir along with the polygon; line
  // mode draws a segment along the normal from each vertex, 4 long for a characteristic size of
  // 0.5.
  if (a3 && !p->ppatch.interior) {
    if (shaded) {
      OdcSendMsg(win, "addPolygon", n, OdcPtrArg(arr.data()), p->ppatch.normal_dir);
    } else {
      float cs = 0.0f;
      OdcSendMsg(win, "characteristicSize", OdcPtrArg(&cs));
      float len = 8.0f * cs;
      GeoPoint nv = {0, 0, 0};
      GeoPolyNormal(&n, p->gobj.coords, &nv);
      for (int i = 0; i < n; ++i) {
        const GeoCoord& v = p->gobj.coords[i];
        GeoCoord seg[2] = {v, {v.x + len * nv.x, v.y + len * nv.y, v.z + len * nv.z}};
        OdcSendMsg(win, "addVectors", 0, 2, OdcPtrArg(seg));
      }
    }
  }
  return self;
}

static ODC_METHOD(pp_corners) {
  *OdcPtrResult<int>(a1) = corners_of(rec(self), OdcPtrResult<GeoCoord>(a2));
  return self;
}

static ODC_METHOD(pp_tolerance) {
  GeoCoord c[4];
  int n = corners_of(rec(self), c);
  *OdcPtrResult<float>(a1) = qem_corner_tolerance(n, c);
  return self;
}

static ODC_METHOD(pp_script) {
  FILE* fd = OdcPtrResult<FILE>(a1);
  const PlnPatchRec* p = rec(self);
  const unsigned n = p->gobj.num_c;
  std::fprintf(fd, "define pln_patch %s = %d {\n", p->gobj.name, int(n));
  qem_script_points(fd, int(n), p->gobj.coords);
  qem_script_interior(fd, p->ppatch.interior);
  OdcSendSuper(self, PlnPatchClass, "script", a1);
  std::fputs("\n", fd);
  return self;
}

static ODC_METHOD(pp_set_interior) {
  rec(self)->ppatch.interior = int(a1);
  return self;
}
static ODC_METHOD(pp_get_interior) { return rec(self)->ppatch.interior; }
static ODC_METHOD(pp_set_material) {
  rec(self)->ppatch.material = int(a1);
  return self;
}
static ODC_METHOD(pp_get_material) { return rec(self)->ppatch.material; }
static ODC_METHOD(pp_set_normal) {
  qem_geometry_changed(self);
  rec(self)->ppatch.normal_dir = int(a1);
  return self;
}

static ODC_METHOD(pp_xdr_write) {
  auto* r = OdcPtrResult<QemPatchClass_>(a1);
  const PlnPatchRec* p = rec(self);
  qem_rec_name(r->name, p->gobj.name);
  r->patch_type = QEM_PATCH_PLANAR;
  r->num_coord = int(p->gobj.num_c);
  // The record gets its own copy of the vertices, so it stays valid when the patch is changed or
  // freed.
  r->coords = qem_copy_points(r->num_coord, p->gobj.coords);
  r->num_u = r->num_v = 0;
  r->num_extra = 0;
  r->extra_pts = nullptr;
  r->group = int(a2);
  r->material = p->ppatch.material;
  r->interior = p->ppatch.interior;
  r->normal_dir = p->ppatch.normal_dir;
  r->centroid = p->ppatch.centroid;
  return self;
}

static ODC_METHOD(pp_free) {
  PlnPatchRec* p = rec(self);
  // The polygon's vertices must go before the superclass frees the object, since their pointer
  // lives in its record.
  if (p->ppatch.poly.verts) utl_free(p->ppatch.poly.verts);
  p->ppatch.poly.verts = nullptr;
  return OdcSendSuper(self, PlnPatchClass, "free");
}

// A patch from n >= 3 vertices with plane, poly and centroid built.
static OdcObject make(OdcObject factory, int n, const GeoCoord* v, OdcArg name) {
  OdcObject h = static_cast<OdcObject>(
      OdcSendSuper(factory, &_PlnPatchClassRec, "new", n, OdcPtrArg(v), name));
  PlnPatchRec* p = rec(h);
  // Cleared before rebuild, which frees whatever poly.verts points to; without this it could
  // release an uninitialised pointer.
  p->ppatch = PlnPatchPart{};
  rebuild(p);
  p->ppatch.centroid = qem_mean_point(n, p->gobj.coords);
  return h;
}

static ODC_METHOD(pp_factory_new) {
  const int n = int(a1);
  const auto* v = OdcPtrResult<const GeoCoord>(a2);
  if (n < 3 || !v) return 0;
  // Three points always fit a plane, so only larger outlines are tested. The limit is absolute and
  // not scaled to the size: a unit square with one corner raised by 0.001 lies about 0.00025 off
  // the fitted plane at each corner and is refused.
  if (n > 3) {
    GeoPlanEqn eqn;
    GeoNormPlane pl;
    GeoLstSqrPlanEqn(&n, v, &eqn);
    GeoPlanEqnToParPlan(&eqn, &pl);
    for (int i = 0; i < n; ++i)
      if (GeoDistPtNormPlane(&pl, &v[i]) > 1e-5f) {
        std::fputs("Polygon created but points are not planar!\n", stdout);
        return 0;
      }
  }
  return make(self, n, v, a3);
}

static ODC_METHOD(pp_factory_xdr_read) {
  auto* r = OdcPtrResult<QemPatchClass_>(a1);
  if (r->num_coord < 3 || !r->coords) return 0;
  char name[QEM_REC_NAME + 1];
  qem_rec_name_text(r->name, name);
  OdcObject h = make(self, r->num_coord, r->coords, OdcPtrArg(name));
  PlnPatchRec* p = rec(h);
  p->ppatch.material = r->material;
  p->ppatch.interior = r->interior;
  p->ppatch.normal_dir = r->normal_dir;
  const GeoCoord& c = r->centroid;
  // An all-zero centroid counts as not stored and is replaced by the plane's point at u = v = 0.5;
  // any other value overrides the mean set by make.
  if (c.x == 0.0f && c.y == 0.0f && c.z == 0.0f) {
    GeoSurfPar half = {0.5f, 0.5f};
    GeoEvalPlane(&half, &p->ppatch.plane, &p->ppatch.centroid);
  } else {
    p->ppatch.centroid = c;
  }
  return h;
}

static const OdcSelEntry pp_selectors[] = {
    {"returnExtraPoints", pp_extra_points},
    {"boundCurves", pp_bound_curves},
    {"overlayCurve", pp_overlay_curve},
    {"evaluate", pp_evaluate},
    {"duplicate", pp_duplicate},
    {"reverse", pp_reverse},
    {"translate", pp_translate},
    {"rotateAxis", pp_rotate_axis},
    {"mirror", pp_mirror},
    {"hitTest", pp_hit_test},
    {"hitCentroid", pp_hit_centroid},
    {"hitBox", pp_hit_box},
    {"maxAndMin", pp_max_and_min},
    {"report", pp_report},
    {"display", pp_display},
    {"corners", pp_corners},
    {"tolerance", pp_tolerance},
    {"script", pp_script},
    {"setInteriorFlag", pp_set_interior},
    {"getInteriorFlag", pp_get_interior},
    {"setMaterial", pp_set_material},
    {"getMaterial", pp_get_material},
    {"setNormal", pp_set_normal},
    {"xDR_Write", pp_xdr_write},
    {"free", pp_free},
};

// GeoPoly derives from GeoNormPlane, so the record is not standard-layout:
// the offsets are measured on an instance.
static const PlnPatchRec pp_probe{};
#define PP_ITEM(f)                                                      \
  {#f, int(reinterpret_cast<const char*>(&pp_probe.ppatch.f) -          \
           reinterpret_cast<const char*>(&pp_probe))}
// A reinterpret_cast cannot be part of a constant expression, so these offsets may be filled in at
// start-up instead of at compile time.
static const OdcInstItem pp_items[] = {PP_ITEM(plane),      PP_ITEM(poly),
                                       PP_ITEM(interior),   PP_ITEM(material),
                                       PP_ITEM(normal_dir), PP_ITEM(centroid),
                                       PP_ITEM(added_to_oct_tree)};
#undef PP_ITEM

static const OdcSelEntry pp_factory_selectors[] = {{"new", pp_factory_new},
                                                   {"xDR_Read", pp_factory_xdr_read}};

OdcClassRec _PlnPatchClassRec = {&_OdcObjectClassRec, &_GeoObjectClassRec, "PlnPatch Factory",
                                 sizeof(OdcObjectRec), pp_factory_selectors,
                                 unsigned(std::size(pp_factory_selectors)), 0, 0, nullptr};

OdcClassRec PlnPatchClassRec = {&_PlnPatchClassRec, &GeoObjectClassRec, "PlnPatch",
                                sizeof(PlnPatchRec), pp_selectors, unsigned(std::size(pp_selectors)),
                                0, unsigned(std::size(pp_items)), pp_items};

OdcClassRec* PlnPatchClass = &PlnPatchClassRec;
