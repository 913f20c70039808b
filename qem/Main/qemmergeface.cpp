// "Merge Surfaces": one patch in place of two four-sided patches that
// share a side.
#include <vector>

#include "Geo/geo.h"
#include "qem/Main/qemapp.h"
#include "qem/Main/qemcreate.h"
#include "qem/Main/qemfocus.h"
#include "qem/Main/qemmodify.h"
#include "qem/Main/qemselect.h"

namespace {

// A patch's bounding polylines, released with the record.
struct Sides {
  int n = 0;
  GeoCurve* curves = nullptr;
  explicit Sides(OdcObject patch) {
    // The message fills both members through their addresses. A null array forces the count to 0,
    // so the size check in QemMergeFace ends the command before first or last reads a point.
    OdcSendMsg(patch, "boundCurves", OdcPtrArg(&n), OdcPtrArg(&curves));
    if (!curves) n = 0;
  }
  ~Sides() { qem_free_curves(n, curves); }
  // Each record releases its array in the destructor, so a copy would release the same array a
  // second time.
  Sides(const Sides&) = delete;
  Sides& operator=(const Sides&) = delete;
  const GeoCoord& first(int i) const { return curves[i].pts[0]; }
  const GeoCoord& last(int i) const { return curves[i].pts[curves[i].npts - 1]; }
};

float dist(GeoCoord a, GeoCoord b) { return GeoDist(&a, &b); }

// Frees the objects made for the new patch when the command ends.
struct Made {
  std::vector<OdcObject> objs;
  ~Made() {
    for (OdcObject o : objs) OdcSendMsg(o, "free");
  }
};

}  // namespace

void QemMergeFace() {
  int slot = qem_create::model_slot();
  std::vector<OdcObject> patches = qem_selection_of(3);
  if (slot < 0 || patches.size() < 2) return;
  OdcObject a = patches[0], b = patches[1];
  float t = 0;
  OdcSendMsg(a, "tolerance", OdcPtrArg(&t));
  Sides sa(a), sb(b);
  if (sa.n != 4 || sb.n != 4) return;
  for (int i = 0; i < 4; ++i)
    if (sa.curves[i].npts < 1 || sb.curves[i].npts < 1) return;

  int shared_a = -1, shared_b = -1;
  for (int i = 0; i < 4 && shared_a < 0; ++i)
    for (int j = 0; j < 4; ++j) {
      if (sa.curves[i].npts != sb.curves[j].npts) continue;
      // The two polylines may run in opposite directions, so both pairings of their ends are
      // tried. With t = 0.01, ends 0.004 and 0.006 apart match; a distance of exactly 0.01 does
      // not.
      bool direct = dist(sa.first(i), sb.first(j)) < t && dist(sa.last(i), sb.last(j)) < t;
      bool cross = dist(sa.first(i), sb.last(j)) < t && dist(sa.last(i), sb.first(j)) < t;
      if (direct || cross) {
        shared_a = i;
        shared_b = j;
        break;
      }
    }
  if (shared_a < 0) {
    qem_acknowledge({"Patches cannot be merged."});
    return;
  }
  const GeoCoord end0 = sa.first(shared_a), end1 = sa.last(shared_a);

  Made curves, points;
  // Sides 0 to 3 belong to a and 4 to 7 to b, so side 5 is curve 1 of sb. Leaving out the shared
  // side of each patch gives six curves.
  for (int side = 0; side < 8; ++side) {
    const Sides& s = side < 4 ? sa : sb;
    int i = side % 4;
    if (i == (side < 4 ? shared_a : shared_b)) continue;
    OdcObject crv = qem_new_curve(slot, s.curves[i].npts, s.curves[i].pts);
    if (!crv) return;
    curves.objs.push_back(crv);
  }
  int from_a = 0;
  for (OdcObject patch : {a, b}) {
    int n = 0;
    GeoCoord corners[4];
    OdcSendMsg(patch, "corners", OdcPtrArg(&n), OdcPtrArg(corners));
    for (int k = 0; k < n && k < 4; ++k) {
      // A corner within t of either end of the shared side is dropped, as it belongs to the side
      // that disappears.
      if (!(dist(corners[k], end0) > t && dist(corners[k], end1) > t)) continue;
      if (patch == a) ++from_a;
      // Patch a may give at most two corners and both patches together at most four. One more ends
      // the command, and the destructors of Made free what was created so far.
      if (from_a > 2 || points.objs.size() >= 4) return;
      OdcObject pt = qem_new_point(slot, corners[k]);
      if (!pt) return;
      points.objs.push_back(pt);
    }
  }
  OdcObject patch = 0;
  Qem_PatchByCurvesCorners(int(curves.objs.size()), curves.objs.data(), int(points.objs.size()),
                           points.objs.data(), &patch, 1);
  if (!patch) return;
  qem_clear_selection();
  QemSelectAdd(select_info, patch);
  qem_redraw_selection(slot);
}
