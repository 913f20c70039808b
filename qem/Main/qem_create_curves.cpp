// The creation commands for points and curves: points typed in or read
// from a file, a spline or line segments through the selected points, a
// circular arc through three of them and the points of an ellipse.
#include <cstdio>
#include <string>
#include <vector>

#include "Dgb/dgb_points.h"
#include "Ugn/ugn_filebox.h"
#include "Utl/utl_mem.h"
#include "Utl/utl_points.h"
#include "qem/Dgb/qemdgb.h"
#include "qem/Gobj/line.h"
#include "qem/Gobj/point.h"
#include "qem/Gobj/qemconstruct.h"
#include "qem/Gobj/splcrv.h"
#include "qem/Main/qemclassify.h"
#include "qem/Main/qemcreate.h"
#include "qem/Main/qemcreate_common.h"

using namespace qem_create;

namespace {

// Turns the selection, typed coordinates or a points file into points and curves of a model. Each
// command asks for a model slot and gives up when it is negative, then gathers its input and
// builds objects under fresh names. They reach the model through add_point or add_curve, which
// free whatever it refuses; the ellipse command instead has the model make its own objects.
// Redrawing follows the additions.
const char* const mult_node_pick[] = {
    "This is not a valid selection for creating a circular arc.",
    "There are not three unique points in the selection.", nullptr};
const char* const bad_arc_pick[] = {
    "This is not a valid selection for creating a circular arc.",
    "To be valid, two of the first three points in the selection",
    "should be the same distance from the third, which is used",
    "as the center of the arc.  Try again with a new selection.", nullptr};
const char* const colinear_arc[] = {
    "This is not a valid selection for creating a circular arc.",
    "The first three points in the selection are colinear.  These",
    "three points specify an infinite number of possible arcs.", nullptr};

void say(const char* fmt, const char* name) {
  std::printf(fmt, name);
  std::fflush(stdout);
}

// The coordinates of the selected points, in selection order.
std::vector<GeoCoord> selected_points() {
  // Objects that do not classify as 1 are skipped, so the result can be shorter than the
  // selection, or empty.
  std::vector<GeoCoord> pts;
  for (OdcObject obj : selection())
    if (QemClassify(obj) == 1) pts.push_back(qem_location(obj));
  return pts;
}

// A new point of the model at c; false when the model refuses it.
bool add_point(int slot, GeoCoord c) {
  std::string name = fresh_name(slot, "uniquePointName");
  auto pt = OdcObject(OdcSendFactoryMsg(PointClass, "new", OdcPtrArg(&c), OdcPtrArg(name.c_str())));
  if (!pt) return false;
  // A nonzero answer means the model took the point; after a refusal it still belongs to this
  // function, which must free it.
  if (OdcSendMsg(mod_tbl[slot].geom, "addPoint", pt)) return true;
  OdcSendMsg(pt, "free");
  return false;
}

// Hands a made curve to the model; a refused one is freed.
bool add_curve(int slot, OdcObject curve) {
  // A null curve counts as refused, so callers may pass a factory result unchecked.
  if (!curve) return false;
  if (OdcSendMsg(mod_tbl[slot].geom, "addCurve", curve)) return true;
  OdcSendMsg(curve, "free");
  return false;
}

OdcObject new_line(GeoCoord a, GeoCoord b, const std::string& name) {
  return OdcObject(OdcSendFactoryMsg(LineClass, "new", OdcPtrArg(&a), OdcPtrArg(&b),
                                     OdcPtrArg(name.c_str())));
}

// The comparison is exact, without tolerance: points a hair apart count as different.
bool same_place(const GeoCoord& a, const GeoCoord& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace

void QemAddVertices() {
  int slot = model_slot();
  if (slot < 0) return;
  int count = 0;
  // The buffer goes to the dialog by address, so pts must be read again afterwards, and it is
  // freed on both paths.
  auto* pts = static_cast<DgbCoordinates*>(utl_calloc(1, sizeof(DgbCoordinates)));
  if (!DgbBlockingAddPoints(&count, &pts)) {
    utl_free(pts);
    return;
  }
  for (int i = 0; i < count; ++i)
    if (add_point(slot, {pts[i].x, pts[i].y, pts[i].z})) mod_tbl[slot].dirty = 1;
  redraw(slot);
  utl_free(pts);
}

void QemFileVertices() {
  int slot = model_slot();
  if (slot < 0) return;
  char* chosen = BlockingFileBox(nullptr);
  if (!chosen) return;
  // Copying the name lets the box's string be freed here, ahead of the early returns below.
  std::string name = chosen;
  utl_free(chosen);
  std::vector<float> xyz;
  std::string err;
  bool stopped = false;
  int n = utl_read_points(name.c_str(), true, &xyz, &err, &stopped);
  if (n < 0) {
    say("Could not open the vertex file %s\n", name.c_str());
    return;
  }
  // Coordinates lie flat in threes: point 2 is xyz[6], xyz[7], xyz[8].
  for (int i = 0; i < n; ++i) add_point(slot, {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]});
  if (stopped) {
    // The points before the bad line stay; they show at the next redraw.
    say("error reading the vertex file %s\n", name.c_str());
    return;
  }
  redraw_changed(slot);
}

void QemAddCurve() {
  int slot = model_slot();
  if (slot < 0) return;
  std::vector<GeoCoord> pts = selected_points();
  std::string name = fresh_name(slot, "uniqueCurveName");
  OdcObject curve = 0;
  // Two points give a straight line in selection order; any other count is chained by SortCoords
  // and becomes a spline.
  if (pts.size() == 2) {
    curve = new_line(pts[0], pts[1], name);
  } else {
    GeoCoord* chain = nullptr;
    int n = SortCoords(int(pts.size()), pts.data(), &chain);
    curve = OdcObject(OdcSendFactoryMsg(SplCrvClass, "new", n, OdcPtrArg(chain),
                                        OdcPtrArg(name.c_str())));
    if (curve) OdcSendMsg(curve, "uniformParam");
    if (chain) utl_free(chain);
  }
  if (add_curve(slot, curve)) redraw_changed(slot);
}

void QemDefineLineSegments() {
  int slot = model_slot();
  if (slot < 0) return;
  std::vector<GeoCoord> pts = selected_points();
  GeoCoord* chain = nullptr;
  int n = SortCoords(int(pts.size()), pts.data(), &chain);
  if (n >= 2) {
    // The coordinates were copied out above, so the selection can be emptied and refilled with the
    // new lines.
    QemSelectClear(select_info);
    // Each segment joins neighbours in the chain, so 4 points give 3 lines.
    for (int k = 1; k < n; ++k) {
      OdcObject line = new_line(chain[k - 1], chain[k], fresh_name(slot, "uniqueCurveName"));
      // Only accepted lines are selected, since add_curve has already freed a refused one.
      if (add_curve(slot, line)) QemSelectAdd(select_info, line);
    }
    redraw(slot);
    QemSelectDisplay(select_info);
    mod_tbl[slot].dirty = 1;
  }
  if (chain) utl_free(chain);
}

void QemDefineArc() {
  int slot = model_slot();
  if (slot < 0) return;
  GeoCoord p[3];
  int np = 0;
  // Collects the first three distinct positions; repeated positions and other objects are passed
  // over.
  for (OdcObject obj : selection()) {
    if (np == 3) break;
    if (QemClassify(obj) != 1) continue;
    GeoCoord c = qem_location(obj);
    bool seen = false;
    for (int q = 0; q < np; ++q) seen = seen || same_place(p[q], c);
    if (!seen) p[np++] = c;
  }
  if (np < 3) {
    acknowledge(mult_node_pick);
    return;
  }
  float d0 = GeoDist(&p[0], &p[1]), d1 = GeoDist(&p[1], &p[2]), d2 = GeoDist(&p[2], &p[0]);
  float shortest = d0 < d1 ? d0 : d1;
  if (d2 < shortest) shortest = d2;
  // Distances match within 2% of the shortest. With 10, 10.1 and 15 the tolerance is 0.2, so d0
  // and d1 match and their shared point p[1] becomes the centre.
  float t = 0.02f * shortest;
  auto equal = [t](float a, float b) { return (a > b ? a - b : b - a) <= t; };
  int start, end, centre;
  // When all three match, any point could be the centre, so the user chooses.
  if (equal(d0, d1) && equal(d0, d2)) {
    DgbEqualCenter dlg = {0, {p[0].x, p[0].y, p[0].z}, {p[1].x, p[1].y, p[1].z},
                          {p[2].x, p[2].y, p[2].z}};
    if (!DgbBlockingEqualCenter(&dlg)) return;
    // An answer outside 0 to 2 falls back to point 0. Choosing 1 makes the arc run from p[2] to
    // p[0].
    int k = dlg.point < 0 || dlg.point > 2 ? 0 : dlg.point;
    centre = k;
    start = (k + 1) % 3;
    end = (k + 2) % 3;
  } else if (equal(d0, d1)) {
    start = 0, end = 2, centre = 1;
  } else if (equal(d0, d2)) {
    start = 1, end = 2, centre = 0;
  } else if (equal(d1, d2)) {
    start = 0, end = 1, centre = 2;
  } else {
    acknowledge(bad_arc_pick);
    return;
  }
  std::string name = fresh_name(slot, "uniqueCurveName");
  auto arc = OdcObject(OdcSendFactoryMsg(ArcCrvClass, "new", OdcPtrArg(&p[start]),
                                         OdcPtrArg(&p[end]),
                                         OdcPtrArg(&p[centre]),
                                         OdcPtrArg(name.c_str())));
  // Evenly spaced points on a line pass the distance test (1, 1 and 2), so colinearity is reported
  // only here, when no arc comes back.
  if (!arc) {
    acknowledge(colinear_arc);
    return;
  }
  if (add_curve(slot, arc)) redraw_changed(slot);
}

void QemGenerateCrv(long index) {
  int slot = model_slot();
  if (index != 0 || slot < 0) return;
  DgbEllipse dlg = {24, 1.0f, 1.0f, 360.0f};
  if (DgbBlockingEllipse(&dlg)) {
    EllipseData e = {dlg.num_pts, dlg.a, dlg.b, dlg.c_deg};
    int num = 0;
    OdcObject* made = nullptr;
    OdcSendMsg(mod_tbl[slot].geom, "createCurve", 0, OdcPtrArg(&e), OdcPtrArg(&num),
               OdcPtrArg(&made));
    // The list comes back even when it is empty.
    if (made) utl_free(made);
  }
  // Reached after a cancelled dialog too.
  redraw(slot);
}
