// The creation commands for patches: from three or four corner points,
// from three or four bounding curves, from curves with marked corners, and
// planar polygons.
#include <utility>
#include <vector>

#include "qem/Gobj/path.h"  // PatchData
#include "qem/Main/qemclassify.h"
#include "qem/Main/qemcreate.h"
#include "qem/Main/qemcreate_common.h"

using namespace qem_create;

namespace {

const char* const bad_patch_pts[] = {
    "This is not a valid selection for creating a surface patch.",
    "To be valid, the selection must contain 3 or 4 unique",
    "points, and if there are 4 points, they must define a", "convex quadrilateral.", nullptr};
const char* const coincident_pts[] = {"No patch was added because the new patch would have",
                                      "been coincident with an already existing patch.", nullptr};
const char* const bad_patch_crvs[] = {
    "This is not a valid selection for creating a surface patch.",
    "The selected curves do not form a 3 or 4 sided closed region.", nullptr};
const char* const bad_patch_crvs_corners[] = {
    "This is not a valid selection for creating a surface patch.",
    "The selected curves and corners do not match.", nullptr};

// The selected objects of one kind, in selection order.
std::vector<OdcObject> selected(int kind) {
  std::vector<OdcObject> out;
  for (OdcObject obj : selection())
    if (QemClassify(obj) == kind) out.push_back(obj);
  return out;
}

float smallest_tolerance(int n, const OdcObject* curves) {
  float tol = tolerance(curves[0]);
  for (int i = 1; i < n; ++i) {
    float t = tolerance(curves[i]);
    if (t < tol) tol = t;
  }
  return tol;
}

// The distinct coordinates (by exact distance) of the selected points, in
// selection order, at most limit of them.
std::vector<GeoCoord> distinct_points(std::size_t limit) {
  std::vector<GeoCoord> out;
  for (OdcObject obj : selection()) {
    if (out.size() == limit) break;
    if (QemClassify(obj) != 1) continue;
    GeoCoord c = qem_location(obj);
    bool seen = false;
    for (const GeoCoord& q : out) seen = seen || GeoDist(&q, &c) == 0;
    if (!seen) out.push_back(c);
  }
  return out;
}

// Asks the model for a patch with one of the add requests (the name and
// the out coincident patch are its last two arguments, added here); the
// common outcome: a new patch redraws and marks the model changed, a
// coincident one is reported.
template <typename... Args>
void add_patch(const char* request, Args... args) {
  int slot = model_slot();
  std::string name = fresh_name(slot, "uniqueSurfaceName");
  OdcObject dup = 0;
  if (OdcSendMsg(mod_tbl[slot].geom, request, args..., OdcPtrArg(name.c_str()), OdcPtrArg(&dup)))
    redraw_changed(slot);
  else
    acknowledge(coincident_pts);
}

}  // namespace

void QemDefinePatchByCorners() {
  if (model_slot() < 0) return;
  std::vector<GeoCoord> c = distinct_points(4);
  if (c.size() == 4) {
    GeoCoord ordered[4];
    if (!FindQuadCorners(c.data(), ordered)) {
      acknowledge(bad_patch_pts);
      return;
    }
    add_patch("addPatchByCorners", 4, OdcPtrArg(ordered));
  } else if (c.size() == 3) {
    add_patch("addPatchByCorners", 3, OdcPtrArg(c.data()));
  } else {
    acknowledge(bad_patch_pts);
  }
}

void QemDefinePatchByCurves() {
  std::vector<OdcObject> curves = selected(2);
  if (curves.size() > 4) curves.resize(4);
  OdcObject patch = 0;
  Qem_PatchByCurves(int(curves.size()), curves.data(), &patch, 1);
}

void Qem_PatchByCurves(int n, OdcObject* curves, OdcObject* patch, int message) {
  int slot = model_slot();
  if (slot < 0) return;
  if (n < 3 || n > 4) {
    acknowledge(bad_patch_crvs);
    return;
  }
  float tol = smallest_tolerance(n, curves);
  GeoCoord open = qem_curve_at(curves[0], 1);
  for (int i = 1; i < n; ++i) {
    int found = -1;
    for (int j = i; j < n && found < 0; ++j) {
      GeoCoord s = qem_curve_at(curves[j], 0), e = qem_curve_at(curves[j], 1);
      if (GeoDist(&s, &open) <= tol) {
        found = j;
        open = e;
      } else if (GeoDist(&e, &open) <= tol) {
        found = j;
        open = s;
      }
    }
    if (found < 0) {
      acknowledge(bad_patch_crvs);
      return;
    }
    std::swap(curves[i], curves[found]);
  }
  GeoCoord first = qem_curve_at(curves[0], 0);
  if (GeoDist(&first, &open) > tol) {
    acknowledge(bad_patch_crvs);
    return;
  }
  std::string name = fresh_name(slot, "uniqueSurfaceName");
  OdcObject dup = 0;
  auto made = OdcObject(OdcSendMsg(mod_tbl[slot].geom, "addPatchByCurves", n, OdcPtrArg(curves),
                                   OdcPtrArg(name.c_str()), OdcPtrArg(&dup)));
  if (made) {
    *patch = made;
    if (message) redraw_changed(slot);
  } else {
    *patch = dup;
    if (message) acknowledge(coincident_pts);
  }
}

void QemDefinePatchByCurvesCorners() {
  std::vector<OdcObject> curves = selected(2), points = selected(1);
  OdcObject patch = 0;
  Qem_PatchByCurvesCorners(int(curves.size()), curves.data(), int(points.size()), points.data(),
                           &patch, 1);
}

void Qem_PatchByCurvesCorners(int nc, const OdcObject* curves, int np, const OdcObject* points,
                              OdcObject* patch, int message) {
  int slot = model_slot();
  if (slot < 0) return;
  if (nc < 1 || np < 1) {
    acknowledge(bad_patch_crvs_corners);
    return;
  }
  float tol = smallest_tolerance(nc, curves);
  std::vector<OdcObject> walk;
  std::vector<int> orient;
  std::vector<GeoCoord> junctions, corners;
  PatchData pd = {};
  int side_count = 1, side = 0;
  GeoCoord pos = qem_location(points[0]);
  junctions.push_back(pos);
  corners.push_back(pos);
  int last = -1;
  bool closed = false;
  auto refuse = [] { acknowledge(bad_patch_crvs_corners); };
  while (int(walk.size()) < nc) {
    // The next curve: one end at the current position; the curve just
    // walked is not taken back.
    int found = -1, forward = 0;
    for (int j = 0; j < nc && found < 0; ++j) {
      if (j == last) continue;
      GeoCoord s = qem_curve_at(curves[j], 0), e = qem_curve_at(curves[j], 1);
      if (GeoDist(&s, &pos) <= tol) {
        found = j;
        forward = 1;
      } else if (GeoDist(&e, &pos) <= tol) {
        found = j;
      }
    }
    if (found < 0) return refuse();
    walk.push_back(curves[found]);
    orient.push_back(forward);
    last = found;
    pos = qem_curve_at(curves[found], forward ? 1.0f : 0.0f);
    // A selected point there ends a side; otherwise the model must have a
    // point at the junction inside the side.
    int corner = -1;
    for (int q = 0; q < np && corner < 0; ++q) {
      GeoCoord c = qem_location(points[q]);
      if (GeoDist(&c, &pos) <= tol) corner = q;
    }
    closed = corner == 0;
    if (corner >= 0) {
      if (side == 4) return refuse();  // a patch has four sides at most
      pd.nseg[side++] = side_count;
      side_count = 1;
      junctions.push_back(pos);
      corners.push_back(pos);
      if (int(corners.size()) > np + 1) return refuse();
    } else {
      OdcObject junction = 0;
      if (!OdcSendMsg(mod_tbl[slot].geom, "duplicatePoint", OdcPtrArg(&pos), OdcPtrArg(&tol),
                      OdcPtrArg(&junction)) ||
          !junction)
        return refuse();
      junctions.push_back(qem_location(junction));
      ++side_count;
    }
  }
  // The walk closes where it began; the closing repeat is dropped.
  if (!closed) return refuse();
  junctions.pop_back();
  corners.pop_back();
  pd.ncrv = nc;
  pd.curves = walk.data();
  pd.orient = orient.data();
  pd.npts = int(junctions.size());
  pd.points = junctions.data();
  pd.ncorner = int(corners.size());
  pd.corners = corners.data();
  std::string name = fresh_name(slot, "uniqueSurfaceName");
  OdcObject dup = 0;
  auto made = OdcObject(OdcSendMsg(mod_tbl[slot].geom, "addPatchByCurvesAndCorners",
                                   OdcPtrArg(&pd), OdcPtrArg(name.c_str()), OdcPtrArg(&dup)));
  if (made) {
    *patch = made;
    if (message) redraw_changed(slot);
  } else if (dup) {
    *patch = dup;
    if (message) acknowledge(coincident_pts);
  } else if (message) {
    refuse();
  }
}

void QemDefinePlanarPoly() {
  if (model_slot() < 0) return;
  std::vector<GeoCoord> c = distinct_points(std::size_t(-1));
  if (c.size() <= 2) return;
  add_patch("addPlanarPolygon", int(c.size()), OdcPtrArg(c.data()));
}
