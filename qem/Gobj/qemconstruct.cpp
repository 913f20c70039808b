// The model's construction operations: patches from corners and curves,
// sweeps, moves, mirrored copies, ellipse points and the hand-over of the
// surfaces to the radial-edge build.
#include "qem/Gobj/qemconstruct.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "Utl/utl_mem.h"
#include "qem/Gobj/line.h"
#include "qem/Gobj/path.h"
#include "qem/Gobj/plnpatch.h"
#include "qem/Gobj/point.h"
#include "qem/Gobj/qemobject.h"
#include "qem/Gobj/splcrv.h"

// Carries out the model's construction messages, with the model as self. New patches go through
// finish_patch, which adds them or frees them as duplicates; those made from corners first find or
// create their side curves. Sweeps and mirroring take the caller's object array, copy each listed
// item, add the copy to the model and write its handle back, so the array then names the new
// items. All list operations first take a snapshot of the model's items through item_kinds and
// pass over objects not in it. Ellipse points and the radial-edge hand-over stand apart at the
// end.
static OdcObject obj(OdcReturnVal r) { return static_cast<OdcObject>(r); }

// Copies the answer at once, because the next name request may reuse the buffer behind it.
static std::string name_of(OdcObject model, const char* sel) {
  return reinterpret_cast<const char*>(OdcSendMsg(model, sel));
}

static GeoPoint curve_at(OdcObject curve, float u) {
  GeoPoint p = {0, 0, 0};
  OdcSendMsg(curve, "evaluate", OdcPtrArg(&u), OdcPtrArg(&p));
  return p;
}

static GeoPoint location(OdcObject point) {
  GeoPoint p = {0, 0, 0};
  OdcSendMsg(point, "location", OdcPtrArg(&p));
  return p;
}

static OdcObject new_path(bool tri) {
  return obj(OdcSendFactoryMsg(tri ? TriPathClass : QuadPathClass, "new", OdcPtrArg("tmp_path")));
}

// The duplicate test and adding of a blended patch; frees a duplicate.
static OdcReturnVal finish_patch(OdcObject model, OdcObject patch, OdcArg duplicate) {
  if (!patch) return 0;
  // The caller's pointer goes along to the test, so the message can report the patch that is
  // already there.
  if (OdcSendMsg(model, "duplicatePatch", patch, duplicate)) {
    OdcSendMsg(patch, "free");
    return 0;
  }
  OdcSendMsg(model, "addSurface", patch);
  return patch;
}

// Feeds the curves to a new path and blends it; 0 at the first curve that
// does not join.
static OdcObject blend_curves(int n, const OdcObject* curves, const char* name) {
  // Three curves need a triangular path and four a quadrilateral one; other counts have no path
  // here.
  if (n != 3 && n != 4) return 0;
  OdcObject path = new_path(n == 3);
  OdcObject patch = 0;
  bool joined = true;
  for (int i = 0; i < n && joined; ++i) joined = OdcSendMsg(path, "addCurve", curves[i]) != 0;
  if (joined) patch = obj(OdcSendMsg(path, "blendPatch", OdcPtrArg(name)));
  // The path is only a tool for the blend and is freed whether or not the curves joined.
  OdcSendMsg(path, "free");
  return patch;
}

ODC_METHOD(qem_model_add_patch_by_corners) {
  const int n = int(a1);
  const GeoPoint* corners = OdcPtrResult<const GeoPoint>(a2);
  if (n < 3 || n > 4 || !corners) return 0;
  // own copy: the curve names generated below share the name buffer
  const std::string name = a3 ? OdcPtrResult<const char>(a3) : "";
  OdcObject sides[4] = {0, 0, 0, 0};
  for (int i = 0; i < n; ++i) {
    // The last side wraps round to the first corner: with n = 4, side 3 runs from corner 3 to
    // corner 0.
    const int j = (i + 1) % n;
    GeoPoint c0 = corners[i], c1 = corners[j];
    // An existing curve between the corners is preferred, so neighbouring patches share it, and a
    // curved side stays curved. Otherwise a straight line is made.
    if (OdcSendMsg(self, "joiningCurve", OdcPtrArg(&c0), OdcPtrArg(&c1), OdcPtrArg(&sides[i])))
      continue;
    std::string cname = name_of(self, "uniqueCurveName");
    sides[i] = obj(OdcSendFactoryMsg(LineClass, "new", OdcPtrArg(&c0), OdcPtrArg(&c1),
                                     OdcPtrArg(cname.c_str())));
    if (!OdcSendMsg(self, "addCurve", sides[i])) {
      // an equal side exists after all (its ends differ within tolerance)
      OdcObject dup = 0;
      float tol = 0.0f;
      OdcSendMsg(sides[i], "tolerance", OdcPtrArg(&tol));
      OdcSendMsg(self, "duplicateCurve", sides[i], OdcPtrArg(&tol), OdcPtrArg(&dup));
      // A refused line still belongs to this method. It must stay alive until duplicateCurve has
      // compared it, and only then can it be freed.
      OdcSendMsg(sides[i], "free");
      sides[i] = dup;
      if (!dup) return 0;
    }
  }
  return finish_patch(self, blend_curves(n, sides, name.c_str()), a4);
}

ODC_METHOD(qem_model_add_patch_by_curves) {
  const OdcObject* curves = OdcPtrResult<const OdcObject>(a2);
  if (!curves) return 0;
  return finish_patch(self, blend_curves(int(a1), curves, OdcPtrResult<const char>(a3)), a4);
}

ODC_METHOD(qem_model_add_patch_by_data) {
  const auto* pd = OdcPtrResult<const PatchData>(a1);
  if (!pd || !pd->curves) return 0;
  const char* id = OdcPtrResult<const char>(a2);
  // One curve per corner means plain sides, as in the by-curves method.
  if (pd->ncorner == pd->ncrv && (pd->ncrv == 3 || pd->ncrv == 4))
    return finish_patch(self, blend_curves(pd->ncrv, pd->curves, id), a3);
  // More curves than corners means that some side consists of several curves, for example 4
  // corners with 6 curves. The path then needs the whole PatchData to divide them. Combinations
  // such as 4 corners with 3 curves fall through to 0.
  if ((pd->ncorner == 3 && pd->ncrv > 3) || (pd->ncorner == 4 && pd->ncrv > 4)) {
    OdcObject path = new_path(pd->ncorner == 3);
    OdcObject patch = obj(OdcSendMsg(path, "blendPatchData", a1, a2));
    OdcSendMsg(path, "free");
    return finish_patch(self, patch, a3);
  }
  return 0;
}

ODC_METHOD(qem_model_add_planar_polygon) {
  // The factory gives 0 for points that are not planar, which finish_patch passes on.
  OdcObject patch = obj(OdcSendFactoryMsg(PlnPatchClass, "new", a1, a2, a3));
  return finish_patch(self, patch, a4);
}

// ------------------------------------------------------------ lists

// The kind of every item directly in the model.
static std::unordered_map<OdcObject, int> item_kinds(OdcObject model) {
  // Callers take this map before they change the model, so items added during their loop are not
  // in it and the table is not walked while it grows. Members of groups are absent too, since just
  // the model's own table is read.
  std::unordered_map<OdcObject, int> kinds;
  tblHandle t = reinterpret_cast<GeomCompRec*>(OdcObjectAddress(model))->gcm.itemTBL;
  tblPtr p;
  tblKey key;
  for (tblBoolean ok = tblFIRST(t, &p, &key); ok; ok = tblNEXT(t, &p, &key)) {
    const auto* it = static_cast<const gcmItem*>(p);
    kinds.emplace(it->obj, it->obj_type);
  }
  return kinds;
}

static OdcObject copy_named(OdcObject model, OdcObject item, const char* name_sel) {
  std::string name = name_of(model, name_sel);
  return obj(OdcSendMsg(item, "duplicate", OdcPtrArg(name.c_str())));
}

// A surface copy turned over and added unless it duplicates a patch.
static bool place_surface_copy(OdcObject model, OdcObject copy) {
  OdcObject dup = 0;
  if (OdcSendMsg(model, "duplicatePatch", copy, OdcPtrArg(&dup))) {
    OdcSendMsg(copy, "free");
    return false;
  }
  OdcSendMsg(model, "addSurface", copy);
  return true;
}

static void patch_by_corners(OdcObject model, int n, GeoPoint* c) {
  std::string name = name_of(model, "uniqueSurfaceName");
  OdcObject dup = 0;
  // Called as a plain function, so the selector and the two unused arguments are filled in by
  // hand. The result is dropped: a sweep goes on when no patch was made.
  qem_model_add_patch_by_corners(model, "addPatchByCorners", n, OdcPtrArg(c),
                                 OdcPtrArg(name.c_str()), OdcPtrArg(&dup), 0, 0);
}

ODC_METHOD(qem_model_sweep) {
  const int n = int(a1);
  OdcObject* objects = OdcPtrResult<OdcObject>(a2);
  const auto* trans = OdcPtrResult<GeoPoint>(a3);
  const auto kinds = item_kinds(self);
  for (int i = 0; i < n; ++i) {
    // Objects the model does not hold directly keep their entry in the array.
    auto k = kinds.find(objects[i]);
    if (k == kinds.end()) continue;
    OdcObject src = objects[i];
    switch (k->second) {
      case GCM_POINT: {
        OdcObject copy = copy_named(self, src, "uniquePointName");
        OdcSendMsg(copy, "translate", a3);
        OdcSendMsg(self, "addPoint", copy);
        GeoPoint p0 = location(src), p1 = location(copy);
        std::string cname = name_of(self, "uniqueCurveName");
        OdcObject l = obj(OdcSendFactoryMsg(LineClass, "new", OdcPtrArg(&p0), OdcPtrArg(&p1),
                                            OdcPtrArg(cname.c_str())));
        // A refused line was not taken over by the model, so it is freed here; the point copy
        // stays the new entry either way.
        if (!OdcSendMsg(self, "addCurve", l)) OdcSendMsg(l, "free");
        objects[i] = copy;
        break;
      }
      case GCM_CURVE: {
        OdcObject copy = copy_named(self, src, "uniqueCurveName");
        OdcSendMsg(copy, "translate", OdcPtrArg(trans));
        // The copy has to be in the model before the patch is made, so that the search for joining
        // curves can find it as the far side.
        OdcSendMsg(self, "addCurve", copy);
        // The corners run round the patch, out along the source and back along the copy. A line
        // from (0,0,0) to (1,0,0) swept by (0,0,2) gives (0,0,0), (1,0,0), (1,0,2), (0,0,2).
        GeoPoint c[4] = {curve_at(src, 0), curve_at(src, 1), curve_at(copy, 1), curve_at(copy, 0)};
        patch_by_corners(self, 4, c);
        objects[i] = copy;
        break;
      }
      case GCM_SURFACE: {
        OdcObject copy = copy_named(self, src, "uniqueSurfaceName");
        OdcSendMsg(copy, "translate", OdcPtrArg(trans));
        // Turned over, because the two ends of a swept volume face opposite ways.
        OdcSendMsg(copy, "reverse");
        if (place_surface_copy(self, copy)) objects[i] = copy;
        break;
      }
      case GCM_GROUP:
        // The group does its own sweep with the model passed along, and its answer becomes the
        // entry.
        objects[i] = obj(OdcSendMsg(src, "sweep", a3, self));
        break;
    }
  }
  return self;
}

ODC_METHOD(qem_model_sweep_axis) {
  const int n = int(a1);
  OdcObject* objects = OdcPtrResult<OdcObject>(a2);
  OdcObject line = obj(a3);
  GeoPoint l0 = curve_at(line, 0), l1 = curve_at(line, 1);
  GeoLine axis;
  GeoGenLine(&l0, &l1, &axis);
  // Returns the point of the axis closest to p and its distance through d; a distance of 0 means
  // that p lies on the axis.
  auto foot = [&](const GeoPoint& p, float* d) {
    GeoPoint f;
    GeoPointPar t;
    GeoClstPtLine(&axis, &p, &f, &t);
    *d = GeoDist(&f, &p);
    return f;
  };
  const auto kinds = item_kinds(self);
  for (int i = 0; i < n; ++i) {
    auto k = kinds.find(objects[i]);
    if (k == kinds.end()) continue;
    OdcObject src = objects[i];
    switch (k->second) {
      case GCM_POINT: {
        GeoPoint p = location(src);
        float d;
        GeoPoint centre = foot(p, &d);
        // A point on the axis does not move when turned, and its arc would have no radius, so the
        // entry stays as it is.
        if (d == 0.0f) break;
        OdcObject copy = copy_named(self, src, "uniquePointName");
        OdcSendMsg(copy, "rotateAxis", a3, a4);
        OdcSendMsg(self, "addPoint", copy);
        GeoPoint q = location(copy);
        std::string cname = name_of(self, "uniqueCurveName");
        OdcObject arc = obj(OdcSendFactoryMsg(ArcCrvClass, "new", OdcPtrArg(&p), OdcPtrArg(&q),
                                              OdcPtrArg(&centre), OdcPtrArg(cname.c_str())));
        // The arc runs from the old to the new place about the foot on the axis. Curves swept
        // later in the list can pick it up as a side, so points should precede the curves they
        // bound.
        if (arc) {
          if (!OdcSendMsg(self, "addCurve", arc)) OdcSendMsg(arc, "free");
          objects[i] = copy;
        }
        break;
      }
      case GCM_CURVE: {
        GeoPoint c0 = curve_at(src, 0), c1 = curve_at(src, 1);
        float d0, d1;
        foot(c0, &d0);
        foot(c1, &d1);
        // A straight line on the axis sweeps out nothing. Curves of other classes may leave the
        // axis between their ends, so they are still turned.
        if (OdcObjectAddress(src)->class_ == LineClass && d0 == 0.0f && d1 == 0.0f) break;
        OdcObject copy = copy_named(self, src, "uniqueCurveName");
        OdcSendMsg(copy, "rotateAxis", a3, a4);
        OdcSendMsg(self, "addCurve", copy);
        GeoPoint c2 = curve_at(copy, 1), c3 = curve_at(copy, 0);
        // An end on the axis stays put, so two of the four corners coincide and a triangle
        // remains. For a line from (0,0,0) to (1,0,0) and a quarter turn about z taking x to y,
        // the corners are (1,0,0), (0,1,0), (0,0,0).
        if (d0 == 0.0f) {
          GeoPoint t[3] = {c1, c2, c3};
          patch_by_corners(self, 3, t);
        } else if (d1 == 0.0f) {
          GeoPoint t[3] = {c0, c2, c3};
          patch_by_corners(self, 3, t);
        } else {
          GeoPoint q[4] = {c0, c1, c2, c3};
          patch_by_corners(self, 4, q);
        }
        objects[i] = copy;
        break;
      }
      case GCM_SURFACE: {
        OdcObject copy = copy_named(self, src, "uniqueSurfaceName");
        OdcSendMsg(copy, "rotateAxis", a3, a4);
        OdcSendMsg(copy, "reverse");
        // When the copy duplicates a patch it has been freed, so the entry must keep the source.
        if (place_surface_copy(self, copy)) objects[i] = copy;
        break;
      }
      case GCM_GROUP:
        objects[i] = obj(OdcSendMsg(src, "sweepAxis", a3, a4, self));
        break;
    }
  }
  return self;
}

// Sends sel with b1 and b2 to each listed object the model holds directly. The objects change in
// place, so the array is left alone.
static void move_listed(OdcObject self, OdcArg a1, OdcArg a2, const char* sel, OdcArg b1,
                        OdcArg b2) {
  const int n = int(a1);
  const OdcObject* objects = OdcPtrResult<const OdcObject>(a2);
  const auto kinds = item_kinds(self);
  for (int i = 0; i < n; ++i)
    if (kinds.count(objects[i])) OdcSendMsg(objects[i], sel, b1, b2);
}

ODC_METHOD(qem_model_translate) {
  move_listed(self, a1, a2, "translate", a3, 0);
  return self;
}

ODC_METHOD(qem_model_translate_axis) {
  // The message is "rotateAxis": the items are turned with the same two arguments that the axis
  // sweep passes on.
  move_listed(self, a1, a2, "rotateAxis", a3, a4);
  return self;
}

ODC_METHOD(qem_model_mirror) {
  const int n = int(a1);
  OdcObject* objects = OdcPtrResult<OdcObject>(a2);
  const auto kinds = item_kinds(self);
  for (int i = 0; i < n; ++i) {
    auto k = kinds.find(objects[i]);
    if (k == kinds.end()) continue;
    // Indexed by the item kind, so the order must match the GCM_ constants; groups never reach it.
    static const char* const names[] = {nullptr, "uniquePointName", "uniqueCurveName",
                                        "uniqueSurfaceName"};
    OdcObject copy = k->second == GCM_GROUP
                         ? obj(OdcSendMsg(objects[i], "duplicate", OdcPtrArg("")))
                         : copy_named(self, objects[i], names[k->second]);
    if (!copy) continue;
    // Starts at 1, so a copy is kept only if "mirror" clears the flag. An item lying in the mirror
    // plane would just coincide with its own image.
    int on_plane = 1;
    OdcSendMsg(copy, "mirror", a3, a4, OdcPtrArg(&on_plane));
    if (on_plane) {
      OdcSendMsg(copy, "free");
      continue;
    }
    switch (k->second) {
      case GCM_POINT:
        OdcSendMsg(self, "addPoint", copy);
        break;
      case GCM_CURVE:
        if (!OdcSendMsg(self, "addCurve", copy)) {
          OdcSendMsg(copy, "free");
          // Moves on to the next object, past the assignment after the switch, so the entry does
          // not name a freed curve.
          continue;
        }
        break;
      case GCM_SURFACE:
        if (!place_surface_copy(self, copy)) continue;
        break;
      case GCM_GROUP:
        OdcSendMsg(self, "addGroup", copy, 0);
        break;
    }
    objects[i] = copy;
  }
  return self;
}

// ------------------------------------------------------------ ellipse

// n points of the arc t0..t1 spaced evenly along its chords.
static void ellipse_segment(const EllipseData* e, double t0, double t1, int n,
                            std::vector<GeoPoint>* out) {
  // The parameter angle starts on the x axis: t = 0 gives (b, 0, 0) and a quarter turn gives (0,
  // a, 0).
  auto at = [&](double t) {
    return GeoPoint{float(double(e->b) * std::cos(t)), float(double(e->a) * std::sin(t)), 0.0f};
  };
  auto chord = [](const GeoPoint& p, const GeoPoint& q) {
    double dx = double(p.x) - q.x, dy = double(p.y) - q.y, dz = double(p.z) - q.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  };
  if (n < 2) {  // too few points to space: the start alone
    out->push_back(at(t0));
    return;
  }
  // Equal steps in t are not equal lengths when a and b differ, so the arc is measured in 10000
  // short chords and the points are then placed by length.
  const double step = (t1 - t0) / 10000.0;
  double total = 0.0;
  GeoPoint prev = at(t0);
  for (int k = 1; t0 + k * step <= t1; ++k) {
    GeoPoint p = at(t0 + k * step);
    total += chord(prev, p);
    prev = p;
  }
  // One slot more than needed, because the closing assignment below may write to index n.
  std::vector<GeoPoint> seg(std::size_t(n) + 1);
  seg[0] = at(t0);
  int next = 1;
  double acc = 0.0;
  prev = seg[0];
  GeoPoint last = seg[0];
  for (int k = 1; t0 + k * step <= t1; ++k) {
    GeoPoint p = at(t0 + k * step);
    acc += chord(prev, p);
    prev = p;
    last = p;
    // Point number next belongs at next / (n - 1) of the length. With n = 5 the targets are 1/4,
    // 2/4, 3/4 and the full length, each met by the first step that reaches it.
    if (next < n && acc >= double(next) * total / double(n - 1)) seg[std::size_t(next++)] = p;
  }
  // Rounding can keep the last target from being reached; the end point then fills that slot. If
  // it was reached, this writes the spare one, which is not copied out.
  seg[std::size_t(next)] = last;
  out->insert(out->end(), seg.begin(), seg.begin() + n);
}

int qem_ellipse_points(const EllipseData* e, std::vector<GeoPoint>* pts) {
  if (e->c < 0.0f || e->c > 360.0f) {
    std::printf("Angle must be between 0 and 360 degrees.\n");
    return 0;
  }
  if (e->num_pts < 1) {
    std::printf("Number of points must be greater than 0.\n");
    return 0;
  }
  // The arc is cut at quarter turns, and the limits lie 15 degrees past them, so the last segment
  // covers more than 15 and at most 105 degrees instead of a tiny rest.
  const int nseg = e->c <= 105.0f ? 1 : e->c <= 195.0f ? 2 : e->c <= 285.0f ? 3 : 4;
  const double end = double(e->c) * 3.141592653589793 / 180.0;
  const double quarter = 3.141592653589793 / 2.0;
  if (nseg == 1) {
    ellipse_segment(e, 0.0, end, e->num_pts, pts);
    return 1;
  }
  // Each full quarter gets its share of the points: 360 degrees with 20 points gives 5 for each of
  // four segments, and 120 degrees with 10 gives 7 and then 3.
  const int f = int(90.0 / double(e->c) * double(e->num_pts));
  int last = e->num_pts - (nseg - 1) * f;
  // The rest may not exceed a full quarter's count. For 195 degrees and 10 points f is 4 and the
  // rest 6, cut to 4, so 8 points result. Segments of two or more points include both ends, so
  // inner quarter points occur twice.
  if (last > f) last = f;
  for (int k = 0; k < nseg; ++k)
    ellipse_segment(e, k * quarter, k + 1 == nseg ? end : (k + 1) * quarter,
                    k + 1 == nseg ? last : f, pts);
  return 1;
}

ODC_METHOD(qem_model_create_curve) {
  int* num = OdcPtrResult<int>(a3);
  auto* objects = OdcPtrResult<OdcObject*>(a4);
  *num = 0;
  if (a1 != 0 || !a2) return 0;
  std::vector<GeoPoint> pts;
  if (!qem_ellipse_points(OdcPtrResult<const EllipseData>(a2), &pts)) return 0;
  std::vector<OdcObject> added;
  for (GeoPoint& p : pts) {
    std::string name = name_of(self, "uniquePointName");
    OdcObject point = obj(OdcSendFactoryMsg(PointClass, "new", OdcPtrArg(&p),
                                            OdcPtrArg(name.c_str())));
    // Points the model refuses, such as the repeated quarter ends, are freed and left out of the
    // list.
    if (OdcSendMsg(self, "addUniquePoint", point))
      added.push_back(point);
    else
      OdcSendMsg(point, "free");
  }
  // The extra zeroed element ends the list and keeps the allocation from being empty. The array
  // passes to the caller; the points in it belong to the model.
  auto* list = static_cast<OdcObject*>(utl_calloc(unsigned(added.size() + 1), sizeof(OdcObject)));
  std::copy(added.begin(), added.end(), list);
  *num = int(added.size());
  *objects = list;
  return 1;
}

// ------------------------------------------------------------ radial edge

ODC_METHOD(qem_model_add_surface_to_red) {
  OdcObject red = obj(a1);
  int total = 0;
  // The items are copied out so that the passes below see the same order and send their messages
  // with no table walk open.
  std::vector<gcmItem> items;
  {
    tblHandle t = reinterpret_cast<GeomCompRec*>(OdcObjectAddress(self))->gcm.itemTBL;
    tblPtr p;
    tblKey key;
    for (tblBoolean ok = tblFIRST(t, &p, &key); ok; ok = tblNEXT(t, &p, &key))
      items.push_back(*static_cast<gcmItem*>(p));
  }
  for (const gcmItem& it : items) {
    // The group gets the running total itself, so it has to add to the count rather than replace
    // it.
    if (it.obj_type == GCM_GROUP) OdcSendMsg(it.obj, "numberOfSurfaces", OdcPtrArg(&total));
    total += it.obj_type == GCM_SURFACE;
  }
  if (total == 0) return 0;
  // Both lists have room for the full count, as all surfaces may turn out to be of one kind.
  std::vector<OdcObject> ext(std::size_t(total) + 1, 0), in(std::size_t(total) + 1, 0);
  int next = 0, nin = 0;
  for (const gcmItem& it : items)
    if (it.obj_type == GCM_GROUP)
      OdcSendMsg(it.obj, "addSurfaceToRED", OdcPtrArg(&next), OdcPtrArg(ext.data()), OdcPtrArg(&nin),
                 OdcPtrArg(in.data()));
  float tol = 0.001f;  // the value when every surface lies in a group
  for (const gcmItem& it : items) {
    if (it.obj_type != GCM_SURFACE) continue;
    float t = 0.0f;
    OdcSendMsg(it.obj, "tolerance", OdcPtrArg(&t));
    // Tolerances outside 0.00001..0.001 are replaced by 0.001: both 0.01 and 0.000001 become
    // 0.001, while 0.0005 is kept.
    tol = (t > 0.001f || t < 0.00001f) ? 0.001f : t;
    if (OdcSendMsg(it.obj, "getInteriorFlag"))
      in[std::size_t(nin++)] = it.obj;
    else
      ext[std::size_t(next++)] = it.obj;
  }
  // Interior surfaces alone are not handed over; at least one exterior surface is needed.
  if (next == 0 || !red) return 0;
  OdcReturnVal r = OdcSendMsg(red, "addSurfaceToRED", OdcPtrArg(&tol), next, OdcPtrArg(ext.data()), 0);
  // The interior surfaces follow only when the exterior ones were accepted with 1, and the last
  // argument tells the two calls apart.
  if (r == 1 && nin > 0)
    r = OdcSendMsg(red, "addSurfaceToRED", OdcPtrArg(&tol), nin, OdcPtrArg(in.data()), 1);
  return r;
}
