// The BzaPatch class.
#include "qem/Gobj/bzapatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "Spl/spl.h"
#include "Utl/utl_mem.h"
#include "qem/Gobj/qemrec.h"

// Evaluates, edits, draws, picks and saves a cubic triangular surface. make() keeps the ten
// defining points in coord_list and turns them into ten control points in gobj.coords, from which
// at() computes points and normals for the other methods. The two sets and the centroid describe
// one shape, so translate, rotateAxis and mirror have to move all three alike. Edits to the
// geometry call qem_geometry_changed first, and the base class is reached through OdcSendSuper.
// The tables at the end bind message names to these functions.
static BzaPatchRec* rec(OdcObject h) {
  return reinterpret_cast<BzaPatchRec*>(OdcObjectAddress(h));
}

// The index here is the node number that extra_pts uses: u grows slowly and v fast, so node 1 is
// (0, 1/3) and node 7 is (2/3, 0). Nodes 0, 3 and 9 are the corners, and node 5 is inside the
// triangle.
static const GeoSurfPar cpts[10] = {{0, 0},
                                    {0, 0.3333333f},
                                    {0, 0.6666667f},
                                    {0, 1},
                                    {0.3333333f, 0},
                                    {0.3333333f, 0.3333333f},
                                    {0.3333333f, 0.6666667f},
                                    {0.6666667f, 0},
                                    {0.6666667f, 0.3333333f},
                                    {1, 0}};
// Parameters a little inside the three corners, used by bp_display for the outline and as the feet
// of the normals. The largest u + v is 0.95, so the points stay within the triangle.
static const GeoSurfPar dpts[3] = {{0.05f, 0.05f}, {0.9f, 0.05f}, {0.05f, 0.9f}};

// Evaluates from the control points, not from coord_list, so a change to coord_list alone does not
// alter the surface. The normal is requested through flag only when the caller gives a place for
// it.
static GeoCoord at(const BzaPatchRec* p, float u, float v, GeoCoord* normal = nullptr) {
  float val[3] = {0, 0, 0}, nrm[3] = {0, 0, 0};
  int flag = normal ? 1 : 0;
  spl_evl_tri(&flag, &u, &v, p->gobj.coords, val, nrm);
  if (normal) *normal = {nrm[0], nrm[1], nrm[2]};
  return {val[0], val[1], val[2]};
}

static GeoCoord at(const BzaPatchRec* p, GeoSurfPar s) { return at(p, s.u, s.v); }

// The order is nodes 0, 3 and 9. bp_display lists the same corners with the last two exchanged, so
// the two orders wind in opposite directions.
static void corners_of(const BzaPatchRec* p, GeoCoord c[3]) {
  c[0] = at(p, 0, 0);
  c[1] = at(p, 0, 1);
  c[2] = at(p, 1, 0);
}

// Replaces the list with a private copy; a count of zero or less leaves no list. The old list is
// released before the copy, so nodes must not point into the patch's own list.
static void set_extra(BzaPatchRec* p, int n, const int* nodes) {
  if (p->bpatch.num_pts > 0 && p->bpatch.extra_pts) utl_free(p->bpatch.extra_pts);
  p->bpatch.extra_pts = nullptr;
  p->bpatch.num_pts = n > 0 ? n : 0;
  if (n > 0) {
    p->bpatch.extra_pts = static_cast<int*>(utl_calloc(unsigned(n), sizeof(int)));
    std::memcpy(p->bpatch.extra_pts, nodes, std::size_t(n) * sizeof(int));
  }
}

// Node numbers are stored unchecked here; bp_reverse is where a number other than 1, 2, 4, 6, 7 or
// 8 is reported.
static ODC_METHOD(bp_insert_extra) {
  set_extra(rec(self), int(a1), OdcPtrResult<const int>(a2));
  return self;
}

static ODC_METHOD(bp_return_extra) {
  *OdcPtrResult<int>(a1) = rec(self)->bpatch.num_pts;
  *OdcPtrResult<int*>(a2) = rec(self)->bpatch.extra_pts;
  return self;
}

// Samples each side at thirds, which are the nodes on that side. The curve array and the three
// point arrays are separate heap blocks handed to the receiver.
static ODC_METHOD(bp_bound_curves) {
  const BzaPatchRec* p = rec(self);
  // The first two sides both start at (0, 0) and the third runs along u + v = 1, so the second has
  // to be walked backwards to go round the boundary in one direction.
  static const GeoSurfPar sides[3][4] = {
      {{0, 0}, {0.3333333f, 0}, {0.6666667f, 0}, {1, 0}},
      {{0, 0}, {0, 0.3333333f}, {0, 0.6666667f}, {0, 1}},
      {{1, 0}, {0.6666667f, 0.3333333f}, {0.3333333f, 0.6666667f}, {0, 1}}};
  auto* curves = static_cast<GeoCurve*>(utl_calloc(3, sizeof(GeoCurve)));
  for (int s = 0; s < 3; ++s) {
    curves[s].npts = 4;
    curves[s].pts = qem_copy_points(4, nullptr);
    for (int k = 0; k < 4; ++k) curves[s].pts[k] = at(p, sides[s][k]);
  }
  *OdcPtrResult<int>(a1) = 3;
  *OdcPtrResult<GeoCurve*>(a2) = curves;
  return self;
}

// Projects both end points onto the surface and samples the straight line between them in (u, v).
// If either projection fails, the answer is 0 and the output curve is untouched, since it is
// filled in last.
static ODC_METHOD(bp_overlay_curve) {
  const BzaPatchRec* p = rec(self);
  const auto* ends = OdcPtrResult<const GeoCoord>(a1);
  Spl_tri tri = {p->gobj.coords, 0.0f};
  GeoCoord clst;
  GeoSurfPar p0, p1;
  if (!spl_clst_pt_tri(&tri, &ends[0], &clst, &p0)) return 0;
  if (!spl_clst_pt_tri(&tri, &ends[1], &clst, &p1)) return 0;
  // The segment count follows the larger parameter distance. From (0, 0) to (0.5, 0.2), nu is 2
  // and nv is 1, so n is 2, doubled below to 4, which gives 5 points.
  float nu = std::ceil(std::fabs(p1.u - p0.u) * 3.0f);
  float nv = std::ceil(std::fabs(p1.v - p0.v) * 3.0f);
  int n = int(nu > nv ? nu : nv);
  if (n < 20) n *= 2;
  // Ends that project to the same parameters give n = 0, and the step below would divide by zero.
  // One segment yields two equal points instead.
  if (n < 1) n = 1;
  GeoCoord* pts = qem_copy_points(n + 1, nullptr);
  const float step = 1.0f / float(n);
  for (int i = 0; i <= n; ++i) {
    float s = float(i) * step;
    // Rounding in the blend could push a parameter just past 0 or 1, so u and v are each limited
    // to that range.
    float u = std::clamp((1 - s) * p0.u + s * p1.u, 0.0f, 1.0f);
    float v = std::clamp((1 - s) * p0.v + s * p1.v, 0.0f, 1.0f);
    pts[i] = at(p, u, v);
  }
  auto* curve = OdcPtrResult<GeoCurve>(a2);
  curve->npts = n + 1;
  curve->pts = pts;
  return 1;
}

static ODC_METHOD(bp_evaluate) {
  *OdcPtrResult<GeoCoord>(a3) = at(rec(self), *OdcPtrResult<float>(a1), *OdcPtrResult<float>(a2));
  return self;
}

// Shares the evaluation in at(): the returned position is dropped and the normal goes straight to
// the caller's a3.
static ODC_METHOD(bp_normal) {
  at(rec(self), *OdcPtrResult<float>(a1), *OdcPtrResult<float>(a2), OdcPtrResult<GeoCoord>(a3));
  return self;
}

// The base class duplicates the control points and names the copy from a1. This method then gives
// the copy its own defining points and extra list, so either patch can be freed without harming
// the other.
static ODC_METHOD(bp_duplicate) {
  OdcObject copy = static_cast<OdcObject>(OdcSendSuper(self, BzaPatchClass, "duplicate", a1));
  BzaPatchPart& to = rec(copy)->bpatch;
  const BzaPatchPart& from = rec(self)->bpatch;
  to = from;
  to.coord_list = qem_copy_points(from.num_coord, from.coord_list);
  to.added_to_oct_tree = 0;
  // After the struct copy, extra_pts is still the source's list. Without clearing both fields
  // first, set_extra would free that list while the source uses it.
  to.num_pts = 0;
  to.extra_pts = nullptr;
  set_extra(rec(copy), from.num_pts, from.extra_pts);
  return copy;
}

// Exchanges v with 1 - u - v at constant u, which turns the surface over while keeping its shape.
// Control points, defining points and extra node numbers get the same permutation, so they keep
// matching.
static ODC_METHOD(bp_reverse) {
  qem_geometry_changed(self);
  // Slot k takes the old entry perm[k]: node 1 at (0, 1/3) receives old node 2 at (0, 2/3), and
  // node 9 stays. The table is its own inverse, so reversing twice restores the order. Being
  // static, it can be read by the lambda without a capture.
  static const int perm[10] = {3, 2, 1, 0, 6, 5, 4, 8, 7, 9};
  BzaPatchRec* p = rec(self);
  auto reorder = [](GeoCoord* pts) {
    GeoCoord old[10];
    std::copy(pts, pts + 10, old);
    for (int k = 0; k < 10; ++k) pts[k] = old[perm[k]];
  };
  reorder(p->gobj.coords);
  if (p->bpatch.num_coord == 10) reorder(p->bpatch.coord_list);
  for (int i = 0; i < p->bpatch.num_pts; ++i) {
    int& e = p->bpatch.extra_pts[i];
    // These are the pairs that perm exchanges. A number outside them is reported and left as it
    // was.
    switch (e) {
      case 1: e = 2; break;
      case 2: e = 1; break;
      case 4: e = 6; break;
      case 6: e = 4; break;
      case 7: e = 8; break;
      case 8: e = 7; break;
      default: std::fputs("Incorrect extra boundary point for Bezier surface.\n", stdout);
    }
  }
  // Toggles between 1 and 2. The 0 of a newly made patch becomes 1, as does every other value
  // except 1.
  p->bpatch.normal_dir = p->bpatch.normal_dir == 1 ? 2 : 1;
  return self;
}

static ODC_METHOD(bp_translate) {
  qem_geometry_changed(self);
  OdcSendSuper(self, BzaPatchClass, "translate", a1);
  BzaPatchPart& b = rec(self)->bpatch;
  // The base class has moved just the control points; the defining points and centroid belong to
  // this class and need the same shift.
  qem_translate_points(b.num_coord, b.coord_list, &b.centroid, *OdcPtrResult<GeoCoord>(a1));
  return self;
}

// Does not go through the base class: the axis is asked once and the same rotation serves the
// control points, the defining points and the centroid.
static ODC_METHOD(bp_rotate_axis) {
  qem_geometry_changed(self);
  BzaPatchRec* p = rec(self);
  QemAxisRotation rot;
  qem_axis_rotation(static_cast<OdcObject>(a1), OdcPtrResult<float>(a2), &rot);
  for (unsigned i = 0; i < p->gobj.num_c; i++) p->gobj.coords[i] = qem_rotate(&rot, p->gobj.coords[i]);
  qem_rotate_points(&rot, p->bpatch.num_coord, p->bpatch.coord_list, &p->bpatch.centroid);
  return self;
}

static ODC_METHOD(bp_mirror) {
  qem_geometry_changed(self);
  // The base method must run first because it starts by setting the flag at a3 to 1; run second,
  // it would wipe out a 0 stored by qem_mirror_points.
  OdcSendSuper(self, BzaPatchClass, "mirror", a1, a2, a3);
  BzaPatchPart& b = rec(self)->bpatch;
  qem_mirror_points(b.num_coord, b.coord_list, &b.centroid, int(a1),
                    *OdcPtrResult<float>(a2), OdcPtrResult<int>(a3));
  return self;
}

// Intersects the pick line with the surface itself. t is not limited to the pick's length here;
// GeomComp's hitTest discards values outside 0 to 1.
static ODC_METHOD(bp_hit_test) {
  const GeoPickRec* pick = OdcPtrResult<GeoPickRec>(a1);
  Spl_tri tri = {rec(self)->gobj.coords, 0.0f};
  GeoPoint pt;
  GeoPointPar t = 0.0f;
  GeoSurfPar sp;
  if (!spl_intsct_line_tri(&pick->vector, &tri, &pt, &t, &sp)) return 0;
  *OdcPtrResult<float>(a2) = t;
  return 1;
}

static ODC_METHOD(bp_hit_box) {
  const auto* planes = OdcPtrResult<const float[4]>(a1);
  const BzaPatchRec* p = rec(self);
  // A nonzero a2 tests the centroid alone. Otherwise all three corners must be inside, and a bulge
  // between them is not looked at.
  if (a2 != 0) return qem_in_box(planes, &p->bpatch.centroid);
  GeoCoord c[3];
  corners_of(p, c);
  return qem_in_box(planes, &c[0]) && qem_in_box(planes, &c[1]) && qem_in_box(planes, &c[2]);
}

// The factor 5 widens the pick tolerance at the centroid to five times its normal size.
static ODC_METHOD(bp_hit_centroid) {
  return qem_pick_near(OdcPtrResult<GeoPickRec>(a1), &rec(self)->bpatch.centroid, 5.0f,
                       OdcPtrResult<float>(a2));
}

// Uses the control points. A Bezier surface lies within the convex hull of its control points, so
// the box encloses the patch but may be larger than it.
static ODC_METHOD(bp_max_and_min) {
  const GeoObjectPart& g = rec(self)->gobj;
  qem_max_min(int(g.num_c), g.coords, OdcPtrResult<GeoCoord>(a1), OdcPtrResult<GeoCoord>(a2));
  return self;
}

// Gets the nodes back by evaluating the surface, so the results follow the control points and may
// differ from coord_list by rounding.
static void node_points(const BzaPatchRec* p, GeoCoord out[10]) {
  for (int k = 0; k < 10; ++k) out[k] = at(p, cpts[k]);
}

static ODC_METHOD(bp_report) {
  FILE* fd = OdcPtrResult<FILE>(a1);
  const BzaPatchRec* p = rec(self);
  int code = (int(a2) == 1 || p->bpatch.interior) ? 6 : 3;
  // The extra point count goes in the header lines because the node numbers themselves come last,
  // after the ten points.
  std::fprintf(fd, "%s\t%d\n%d\n", p->gobj.name, code, p->bpatch.num_pts);
  GeoCoord nodes[10];
  node_points(p, nodes);
  for (const GeoCoord& c : nodes) {
    qem_print_point(fd, c);
    std::fputs("\n", fd);
  }
  for (int i = 0; i < p->bpatch.num_pts; ++i) std::fprintf(fd, "%d\n", p->bpatch.extra_pts[i]);
  return self;
}

static ODC_METHOD(bp_interp_points) {
  GeoCoord* pts = qem_copy_points(10, nullptr);
  node_points(rec(self), pts);
  *OdcPtrResult<GeoCoord*>(a1) = pts;
  *OdcPtrResult<int>(a2) = 10;
  return self;
}

// a2 asks for the surface, a3 for the normals, and a4 equal to 1 selects filled polygons. Filled
// drawing uses one flat triangle through the corners, whatever the curvature.
static ODC_METHOD(bp_display) {
  OdcObject win = static_cast<OdcObject>(a1);
  const BzaPatchRec* p = rec(self);
  const bool shaded = a4 == 1;
  GeoCoord tri[3] = {at(p, 0, 0), at(p, 1, 0), at(p, 0, 1)};
  if (a2) {
    if (shaded) {
      OdcSendMsg(win, "addPolygon", 3, OdcPtrArg(tri), 0);
    } else {
      // The first point is repeated so that the outline closes.
      GeoCoord inset[4] = {at(p, dpts[0]), at(p, dpts[1]), at(p, dpts[2]), at(p, dpts[0])};
      OdcSendMsg(win, "addVectors", 1, 4, OdcPtrArg(inset));
    }
  }
  // Interior patches get no normals, even when a3 asks for them.
  if (a3 && !p->bpatch.interior) {
    if (shaded) {
      OdcSendMsg(win, "addPolygon", 3, OdcPtrArg(tri), p->bpatch.normal_dir);
    } else {
      float cs = 0.0f;
      OdcSendMsg(win, "characteristicSize", OdcPtrArg(&cs));
      // Normals are drawn eight characteristic sizes long, so their length follows the window's
      // scale and not the size of the patch.
      const float len = 8.0f * cs;
      GeoCoord seg[6];
      for (int i = 0; i < 3; ++i) {
        GeoCoord n;
        GeoCoord q = at(p, dpts[i].u, dpts[i].v, &n);
        seg[2 * i] = q;
        // Points go in as foot and tip pairs, making three separate strokes out of six points.
        seg[2 * i + 1] = {q.x + len * n.x, q.y + len * n.y, q.z + len * n.z};
      }
      OdcSendMsg(win, "addVectors", 0, 6, OdcPtrArg(seg));
    }
  }
  return self;
}

static ODC_METHOD(bp_corners) {
  *OdcPtrResult<int>(a1) = 3;
  corners_of(rec(self), OdcPtrResult<GeoCoord>(a2));
  return self;
}

// Replaces the base rule, which looks at the first two control points, with one based on the three
// surface corners.
static ODC_METHOD(bp_tolerance) {
  GeoCoord c[3];
  corners_of(rec(self), c);
  *OdcPtrResult<float>(a1) = qem_corner_tolerance(3, c);
  return self;
}

static ODC_METHOD(bp_script) {
  FILE* fd = OdcPtrResult<FILE>(a1);
  const BzaPatchRec* p = rec(self);
  std::fprintf(fd, "define tri_patch %s = %d {\n", p->gobj.name, p->bpatch.num_pts);
  GeoCoord nodes[10];
  node_points(p, nodes);
  qem_script_points(fd, 10, nodes);
  // The braced group of node numbers is left out altogether when the count in the heading is 0.
  if (p->bpatch.num_pts > 0) {
    std::fputs(" {", fd);
    for (int i = 0; i < p->bpatch.num_pts; ++i) std::fprintf(fd, " %d", p->bpatch.extra_pts[i]);
    std::fputs(" }", fd);
  }
  qem_script_interior(fd, p->bpatch.interior);
  // The base class writes the attribute list, which therefore ends the definition, just before the
  // newline.
  OdcSendSuper(self, BzaPatchClass, "script", a1);
  std::fputs("\n", fd);
  return self;
}

static ODC_METHOD(bp_set_interior) {
  rec(self)->bpatch.interior = int(a1);
  return self;
}
static ODC_METHOD(bp_get_interior) { return rec(self)->bpatch.interior; }
static ODC_METHOD(bp_set_material) {
  rec(self)->bpatch.material = int(a1);
  return self;
}
static ODC_METHOD(bp_get_material) { return rec(self)->bpatch.material; }
// Counts as a geometry change, unlike setting the interior flag or the material.
static ODC_METHOD(bp_set_normal) {
  qem_geometry_changed(self);
  rec(self)->bpatch.normal_dir = int(a1);
  return self;
}

// Fills the caller's record with copies of the lists, so it does not depend on the patch
// afterwards. The control points are not stored, since xDR_Read computes them again from the
// defining points.
static ODC_METHOD(bp_xdr_write) {
  auto* r = OdcPtrResult<QemPatchClass_>(a1);
  const BzaPatchRec* p = rec(self);
  qem_rec_name(r->name, p->gobj.name);
  r->patch_type = QEM_PATCH_TRIANGULAR;
  r->num_coord = p->bpatch.num_coord;
  r->coords = qem_copy_points(r->num_coord, p->bpatch.coord_list);
  r->num_u = r->num_v = 0;
  r->group = int(a2);
  r->material = p->bpatch.material;
  r->interior = p->bpatch.interior;
  r->normal_dir = p->bpatch.normal_dir;
  r->centroid = p->bpatch.centroid;
  r->num_extra = p->bpatch.num_pts;
  r->extra_pts = nullptr;
  if (r->num_extra > 0) {
    r->extra_pts = static_cast<int*>(utl_calloc(unsigned(r->num_extra), sizeof(int)));
    std::memcpy(r->extra_pts, p->bpatch.extra_pts, std::size_t(r->num_extra) * sizeof(int));
  }
  return self;
}

// This class's lists have to go before the base "free", which releases the rest of the object;
// self must not be used after that.
static ODC_METHOD(bp_free) {
  BzaPatchPart& b = rec(self)->bpatch;
  if (b.num_coord != 0 && b.coord_list) utl_free(b.coord_list);
  b.coord_list = nullptr;
  b.num_coord = 0;
  if (b.num_pts > 0 && b.extra_pts) utl_free(b.extra_pts);
  b.extra_pts = nullptr;
  b.num_pts = 0;
  return OdcSendSuper(self, BzaPatchClass, "free");
}

// A patch through ten defining points, without extra points.
static OdcObject make(OdcObject factory, const GeoCoord* points, OdcArg name) {
  // With a null coordinate pointer the base factory allocates ten zeroed control points, which
  // spl_get_tri_net fills below.
  OdcObject h = static_cast<OdcObject>(
      OdcSendSuper(factory, &_BzaPatchClassRec, "new", 10, OdcArg(0), name));
  BzaPatchRec* p = rec(h);
  // Clears flags, counts and pointers, so that a later set_extra finds no old list to release.
  p->bpatch = BzaPatchPart{};
  p->bpatch.num_coord = 10;
  p->bpatch.coord_list = qem_copy_points(10, points);
  spl_get_tri_net(points, p->gobj.coords);
  p->bpatch.centroid = at(p, 0.5f, 0.5f);
  return h;
}

static ODC_METHOD(bp_factory_new) {
  if (!a1) return 0;
  return make(self, OdcPtrResult<const GeoCoord>(a1), a2);
}

static ODC_METHOD(bp_factory_xdr_read) {
  auto* r = OdcPtrResult<QemPatchClass_>(a1);
  // The surface is cubic: exactly ten defining points.
  if (r->num_coord != 10 || !r->coords) return 0;
  // A positive count without a list would make set_extra copy from a null pointer.
  if (r->num_extra > 0 && !r->extra_pts) return 0;
  char name[QEM_REC_NAME + 1];
  qem_rec_name_text(r->name, name);
  // The local name buffer is enough because the base factory makes its own copy of the name.
  OdcObject h = make(self, r->coords, OdcPtrArg(name));
  BzaPatchRec* p = rec(h);
  set_extra(p, r->num_extra, r->extra_pts);
  p->bpatch.material = r->material;
  p->bpatch.interior = r->interior;
  p->bpatch.normal_dir = r->normal_dir;
  const GeoCoord& c = r->centroid;
  // A centroid of exactly (0, 0, 0) is taken as not given, and the one computed by make() stays.
  if (c.x != 0.0f || c.y != 0.0f || c.z != 0.0f) p->bpatch.centroid = c;
  return h;
}

// Messages not listed here, such as "name", "setGroup" or "setStringAtt", are answered by
// GeoObject.
static const OdcSelEntry bp_selectors[] = {
    {"insertExtraPoints", bp_insert_extra},
    {"returnExtraPoints", bp_return_extra},
    {"boundCurves", bp_bound_curves},
    {"overlayCurve", bp_overlay_curve},
    {"evaluate", bp_evaluate},
    {"normal", bp_normal},
    {"duplicate", bp_duplicate},
    {"reverse", bp_reverse},
    {"translate", bp_translate},
    {"rotateAxis", bp_rotate_axis},
    {"mirror", bp_mirror},
    {"hitTest", bp_hit_test},
    {"hitBox", bp_hit_box},
    {"hitCentroid", bp_hit_centroid},
    {"maxAndMin", bp_max_and_min},
    {"report", bp_report},
    {"interpPoints", bp_interp_points},
    {"display", bp_display},
    {"corners", bp_corners},
    {"tolerance", bp_tolerance},
    {"script", bp_script},
    {"setInteriorFlag", bp_set_interior},
    {"getInteriorFlag", bp_get_interior},
    {"setMaterial", bp_set_material},
    {"getMaterial", bp_get_material},
    {"setNormal", bp_set_normal},
    {"xDR_Write", bp_xdr_write},
    {"free", bp_free},
};

// Offsets are counted from the start of the whole record, hence the sum of the part's offset and
// the field's offset within it.
#define BP_ITEM(f) {#f, int(offsetof(BzaPatchRec, bpatch) + offsetof(BzaPatchPart, f))}
static const OdcInstItem bp_items[] = {
    BP_ITEM(interior),   BP_ITEM(material), BP_ITEM(normal_dir),        BP_ITEM(num_coord),
    BP_ITEM(coord_list), BP_ITEM(centroid), BP_ITEM(added_to_oct_tree), BP_ITEM(num_pts),
    BP_ITEM(extra_pts)};
#undef BP_ITEM

static const OdcSelEntry bp_factory_selectors[] = {{"new", bp_factory_new},
                                                   {"xDR_Read", bp_factory_xdr_read}};

// The superclass is GeoObject's factory, which is how "new" in make() reaches the code that
// allocates coordinates and name.
OdcClassRec _BzaPatchClassRec = {&_OdcObjectClassRec, &_GeoObjectClassRec, "BzaPatch Factory",
                                 sizeof(OdcObjectRec), bp_factory_selectors,
                                 unsigned(std::size(bp_factory_selectors)), 0, 0, nullptr};

// The size covers the base parts as well, because GeoObject's methods work on the same block of
// memory.
OdcClassRec BzaPatchClassRec = {&_BzaPatchClassRec, &GeoObjectClassRec, "BzaPatch",
                                sizeof(BzaPatchRec), bp_selectors, unsigned(std::size(bp_selectors)),
                                0, unsigned(std::size(bp_items)), bp_items};

OdcClassRec* BzaPatchClass = &BzaPatchClassRec;
