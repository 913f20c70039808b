// Sweeping a group along a vector or about an axis. A swept group's new
// group goes into the model; the new group of a nested group goes only
// into its enclosing new group, so every object has one owner.
#include <cmath>
#include <string>
#include <vector>

#include "Utl/utl_mem.h"
#include "qem/Gobj/geomcomp.h"
#include "qem/Gobj/group.h"
#include "qem/Gobj/line.h"
#include "qem/Gobj/splcrv.h"

// Builds the swept copy of a group by sending messages to the group, the model and the copies.
// Both methods take one snapshot of the group's items and walk it by kind in a fixed order:
// points, curves, surfaces, nested groups. Copies of points, curves and surfaces are named by the
// model, moved and handed to the new group; points also leave a line or arc, and curves a side
// patch. Nested groups are swept by the same message with the nested argument set.
ODC_METHOD(qem_group_sweep);
ODC_METHOD(qem_group_sweep_axis);

namespace {

struct Item {
  int kind;
  OdcObject obj;
};

// Copies the 0-terminated list into a vector together with the kinds and frees the array at once,
// so the callers can walk the items once per kind without asking again. A null list gives an empty
// vector, and the sweep then returns an empty group.
std::vector<Item> group_items(OdcObject g) {
  std::vector<Item> out;
  OdcObject* list = OdcPtrResult<OdcObject>(OdcSendMsg(g, "itemList"));
  if (!list) return out;
  for (OdcObject* p = list; *p; ++p) out.push_back({qem_item_kind(*p), *p});
  utl_free(list);
  return out;
}

// Copies the name into a string of its own, so it stays valid while further messages go to the
// model; a null answer becomes an empty string.
std::string fresh(OdcObject model, const char* sel) {
  const char* t = reinterpret_cast<const char*>(OdcSendMsg(model, sel));
  return t ? t : "";
}

GeoPoint location(OdcObject point) {
  GeoPoint p = {0, 0, 0};
  OdcSendMsg(point, "location", OdcPtrArg(&p));
  return p;
}

GeoPoint curve_at(OdcObject curve, float u) {
  GeoPoint p = {0, 0, 0};
  OdcSendMsg(curve, "evaluate", OdcPtrArg(&u), OdcPtrArg(&p));
  return p;
}

// Compares component by component, so t bounds each axis and not the distance. With t = 0 only
// equal points are near.
bool near_axes(const GeoPoint& a, const GeoPoint& b, float t) {
  return std::fabs(a.x - b.x) <= t && std::fabs(a.y - b.y) <= t && std::fabs(a.z - b.z) <= t;
}

// Links both ways: into lists obj, and obj is told its group. A null obj is skipped, so a nested
// sweep that returned 0 adds nothing.
void put(OdcObject into, const char* sel, OdcObject obj) {
  if (!obj) return;
  OdcSendMsg(into, sel, obj);
  OdcSendMsg(obj, "setGroup", into);
}

// A new group, in the model unless it is the sweep of a nested group.
OdcObject new_group(OdcObject model, bool nested) {
  OdcObject g = OdcObject(OdcSendFactoryMsg(GroupClass, "new"));
  if (!nested) OdcSendMsg(model, "addGroup", g, g);
  return g;
}

}  // namespace

ODC_METHOD(qem_group_sweep) {
  const OdcObject model = OdcObject(a2);
  OdcObject out = new_group(model, a3 != 0);
  const std::vector<Item> all = group_items(self);
  // Points go first because the curve pass looks up the moved corners among the points already in
  // out.
  for (const Item& it : all) {
    if (it.kind != GCM_POINT) continue;
    const std::string pn = fresh(model, "uniquePointName");
    OdcObject copy = OdcObject(OdcSendMsg(it.obj, "duplicate", OdcPtrArg(pn.c_str())));
    OdcSendMsg(copy, "translate", a1);
    put(out, "addPoint", copy);
    GeoPoint p = location(it.obj), q = location(copy);
    const std::string cn = fresh(model, "uniqueCurveName");
    put(out, "addCurve",
        OdcObject(OdcSendFactoryMsg(LineClass, "new", OdcPtrArg(&p), OdcPtrArg(&q), OdcPtrArg(cn.c_str()))));
  }
  for (const Item& it : all) {
    if (it.kind != GCM_CURVE) continue;
    const std::string cn = fresh(model, "uniqueCurveName");
    OdcObject copy = OdcObject(OdcSendMsg(it.obj, "duplicate", OdcPtrArg(cn.c_str())));
    OdcSendMsg(copy, "translate", a1);
    put(out, "addCurve", copy);
    OdcObject p0 = 0, p1 = 0, q0 = 0, q1 = 0;
    // When endPoints answers 0 the copied curve stays in the new group but gets no side patch.
    if (!OdcSendMsg(self, "endPoints", it.obj, OdcPtrArg(&p0), OdcPtrArg(&p1))) continue;
    OdcSendMsg(out, "endPoints", copy, OdcPtrArg(&q0), OdcPtrArg(&q1));
    if (!p0 || !p1 || !q0 || !q1) return 0;
    // The corners run round the outline: along the old curve, across to the copy, back along the
    // copy. A line from (0,0,0) to (2,0,0) moved by (0,0,3) gives (0,0,0), (2,0,0), (2,0,3),
    // (0,0,3).
    GeoPoint c[4] = {location(p0), location(p1), location(q1), location(q0)};
    const GeoPoint s = curve_at(copy, 0.0f), e = curve_at(copy, 1.0f);
    // A thousandth of the chord, so 0.002 for a chord of 2. A closed curve with equal ends has
    // tolerance 0, and its coinciding corners still count as near.
    const float tol = GeoDist(&s, &e) / 1000.0f;
    bool degenerate = false;
    // The modulo also pairs the last corner with the first. One collapsed side is enough to drop
    // the patch.
    for (int k = 0; k < 4; ++k) degenerate = degenerate || near_axes(c[k], c[(k + 1) % 4], tol);
    if (degenerate) continue;
    const std::string sn = fresh(model, "uniqueSurfaceName");
    OdcObject dup = 0;
    OdcSendMsg(model, "addPatchByCorners", 4, OdcPtrArg(c), OdcPtrArg(sn.c_str()), OdcPtrArg(&dup));
  }
  for (const Item& it : all) {
    if (it.kind != GCM_SURFACE) continue;
    const std::string sn = fresh(model, "uniqueSurfaceName");
    OdcObject copy = OdcObject(OdcSendMsg(it.obj, "duplicate", OdcPtrArg(sn.c_str())));
    OdcSendMsg(copy, "translate", a1);
    OdcSendMsg(copy, "reverse");
    put(out, "addSurface", copy);
  }
  for (const Item& it : all)
    if (it.kind == GCM_GROUP) put(out, "addGroup", OdcObject(OdcSendMsg(it.obj, "sweep", a1, a2, 1)));
  return out;
}

ODC_METHOD(qem_group_sweep_axis) {
  const OdcObject axis_obj = OdcObject(a1);
  const OdcObject model = OdcObject(a3);
  OdcObject out = new_group(model, a4 != 0);
  // Only the points at u = 0 and u = 1 of the axis object define the line used for the feet below.
  GeoPoint a0 = curve_at(axis_obj, 0.0f), a1p = curve_at(axis_obj, 1.0f);
  GeoLine axis;
  GeoGenLine(&a0, &a1p, &axis);
  // The closest point on the axis, which is the centre of the circle that p travels on.
  auto foot = [&](const GeoPoint& p) {
    GeoPoint c;
    GeoPointPar t;
    GeoClstPtLine(&axis, &p, &c, &t);
    return c;
  };
  const std::vector<Item> all = group_items(self);
  for (const Item& it : all) {
    if (it.kind != GCM_POINT) continue;
    GeoPoint p = location(it.obj);
    GeoPoint c = foot(p);
    // A point on the axis does not move, so it gets neither a copy nor an arc of zero radius. The
    // test is for exactly zero.
    if (GeoDist(&p, &c) == 0.0f) continue;
    const std::string pn = fresh(model, "uniquePointName");
    OdcObject copy = OdcObject(OdcSendMsg(it.obj, "duplicate", OdcPtrArg(pn.c_str())));
    OdcSendMsg(copy, "rotateAxis", a1, a2);
    put(out, "addPoint", copy);
    GeoPoint q = location(copy);
    const std::string cn = fresh(model, "uniqueCurveName");
    put(out, "addCurve",
        OdcObject(OdcSendFactoryMsg(ArcCrvClass, "new", OdcPtrArg(&p), OdcPtrArg(&q), OdcPtrArg(&c),
                                    OdcPtrArg(cn.c_str()))));
  }
  for (const Item& it : all) {
    if (it.kind != GCM_CURVE) continue;
    // The ends come from the curve itself, so unlike in qem_group_sweep this pass does not need
    // the group's points.
    GeoPoint c0 = curve_at(it.obj, 0.0f), c1 = curve_at(it.obj, 1.0f);
    GeoPoint f0 = foot(c0), f1 = foot(c1);
    const bool on0 = GeoDist(&c0, &f0) == 0.0f, on1 = GeoDist(&c1, &f1) == 0.0f;
    // A straight line with both ends on the axis turns into itself. Other curves may leave the
    // axis between their ends and are still copied.
    if (on0 && on1 && OdcSendMsg(it.obj, "isKindOf", OdcPtrArg(LineClass))) continue;
    const std::string cn = fresh(model, "uniqueCurveName");
    OdcObject copy = OdcObject(OdcSendMsg(it.obj, "duplicate", OdcPtrArg(cn.c_str())));
    OdcSendMsg(copy, "rotateAxis", a1, a2);
    put(out, "addCurve", copy);
    GeoPoint r0 = curve_at(copy, 0.0f), r1 = curve_at(copy, 1.0f);
    GeoPoint corners[4];
    int n = 4;
    // An end on the axis is shared by the curve and its copy, so three corners do. A line from
    // (0,0,0) to (2,0,0) turned by 90 degrees about z gives (2,0,0), (0,0,0), (0,2,0).
    if (on0) {
      corners[0] = c1, corners[1] = r0, corners[2] = r1, n = 3;
    } else if (on1) {
      corners[0] = c0, corners[1] = r0, corners[2] = r1, n = 3;
    } else {
      corners[0] = c0, corners[1] = c1, corners[2] = r1, corners[3] = r0;
    }
    const std::string sn = fresh(model, "uniqueSurfaceName");
    OdcObject dup = 0;
    put(out, "addSurface",
        OdcObject(OdcSendMsg(model, "addPatchByCorners", n, OdcPtrArg(corners),
                             OdcPtrArg(sn.c_str()), OdcPtrArg(&dup))));
  }
  for (const Item& it : all) {
    if (it.kind != GCM_SURFACE) continue;
    const std::string sn = fresh(model, "uniqueSurfaceName");
    OdcObject copy = OdcObject(OdcSendMsg(it.obj, "duplicate", OdcPtrArg(sn.c_str())));
    OdcSendMsg(copy, "rotateAxis", a1, a2);
    OdcSendMsg(copy, "reverse");
    put(out, "addSurface", copy);
  }
  for (const Item& it : all)
    if (it.kind == GCM_GROUP)
      put(out, "addGroup", OdcObject(OdcSendMsg(it.obj, "sweepAxis", a1, a2, a3, 1)));
  return out;
}
