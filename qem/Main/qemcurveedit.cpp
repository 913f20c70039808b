// Curves derived from patches and the curve editing commands.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Dgb/dgb.h"
#include "Dgb/dgb_points.h"
#include "Geo/geo.h"
#include "Uik/uikglobal.h"
#include "Ugn/ugn_filebox.h"
#include "Utl/utl_mem.h"
#include "qem/Dgb/qemdgb.h"
#include "qem/Gobj/plane.h"
#include "qem/Gobj/splcrv.h"
#include "qem/Main/qemapp.h"
#include "qem/Main/qemclassify.h"
#include "qem/Main/qemfocus.h"
#include "qem/Main/qemmodify.h"
#include "qem/Main/qemselect.h"

namespace {

// The numbers of segments last entered.
int num_pts = 2;  // "Evaluate Curve"
int num_seg = 3;  // "In Equal Segments ..."

const char kBadMerge[] = "Invalid collection of edges to merge./n";

// The most segments a curve is cut into (the points are held at once).
constexpr int kMaxSegments = 100000;

// Asks for a number of segments; 0 on cancel or for fewer than one segment
// or more than kMaxSegments (then the remembered number stays).
int ask_segments(int* remembered) {
  int n = *remembered;
  if (!DgbBlockingNumberSegments(&n)) return 0;
  if (n < 1) {
    std::printf("The number of segments must be at least 1.\n");
    return 0;
  }
  // Cutting into n segments takes n + 1 points, so the largest accepted answer makes a caller hold
  // 100001 of them.
  if (n > kMaxSegments) {
    std::printf("The number of segments must be at most %d.\n", kMaxSegments);
    return 0;
  }
  *remembered = n;
  return n;
}

// Adds the curve (made from a polyline of npts points, null when it had
// too few) to the model and the selection; a polyline of fewer than two
// points is reported.
void add_polyline_curve(int slot, OdcObject crv, int npts) {
  // The count is tested before the pointer because a polyline that is too short comes with a null
  // curve, which the next test would drop without a message.
  if (npts < 2) {
    std::printf("Invalid curve with %d points\n", npts);
    return;
  }
  if (!crv) return;
  // The curve is handed over here: the model keeps it or it is freed at once, so a caller must not
  // use its handle after this call.
  if (!OdcSendMsg(mod_tbl[slot].geom, "addCurve", crv)) {
    // the model holds this curve already
    OdcSendMsg(crv, "free");
    return;
  }
  QemSelectAdd(select_info, crv);
}

float dist(const GeoCoord& a, const GeoCoord& b) {
  GeoCoord p = a, q = b;
  return GeoDist(&p, &q);
}

// A spline through the points under a fresh curve name (not added).
OdcObject new_spline(int slot, int n, const GeoCoord* pts) {
  std::string name = qem_create::fresh_name(slot, "uniqueCurveName");
  return OdcObject(
      OdcSendFactoryMsg(SplCrvClass, "new", n, OdcPtrArg(pts), OdcPtrArg(name.c_str())));
}

// Adds a spline through the points to the model, reparametrised; null
// when the model refuses it (then nothing is left of it).
OdcObject add_spline(int slot, int n, const GeoCoord* pts) {
  OdcObject model = mod_tbl[slot].geom;
  OdcObject crv = new_spline(slot, n, pts);
  if (!crv) return 0;
  // Until the model accepts the spline it belongs to this function, which therefore frees it on
  // refusal. A handle that is returned is already held by the model and must be removed through
  // it, as SplitCurve does.
  if (!OdcSendMsg(model, "addCurve", crv)) {
    OdcSendMsg(crv, "free");
    return 0;
  }
  OdcSendMsg(crv, "uniformParam");
  return crv;
}

}  // namespace

// Turns the boundary polylines of each selected patch into curves of the model and selects them.
// The loop runs over a copy of the selection, because add_polyline_curve adds to the live one
// while the patches are still being visited.
void QemFaceBoundCrv() {
  int slot = qem_create::model_slot();
  if (slot < 0) return;
  for (OdcObject obj : qem_create::selection()) {
    if (QemClassify(obj) != 3) continue;
    int n = 0;
    GeoCurve* curves = nullptr;
    OdcSendMsg(obj, "boundCurves", OdcPtrArg(&n), OdcPtrArg(&curves));
    for (int i = 0; i < n && curves; ++i)
      add_polyline_curve(slot, qem_new_curve(slot, curves[i].npts, curves[i].pts), curves[i].npts);
    // The polylines stay allocated until every curve has been built from them, and they are
    // released for each patch before the next one overwrites the pointer.
    qem_free_curves(n, curves);
    mod_tbl[slot].dirty = 1;
  }
  qem_redraw_selection(slot);
}

// Builds a curve on a patch between two points. The selection must be exactly one patch and two
// points, in any order; anything else returns without a message. The points keep their selection
// order in ends, which is what the patch receives.
void QemFaceOverlayCrv() {
  int slot = qem_create::model_slot();
  std::vector<OdcObject> sel = qem_create::selection();
  if (slot < 0 || sel.size() != 3) return;
  OdcObject model = mod_tbl[slot].geom;
  OdcObject patch = 0;
  GeoCoord ends[2];
  int points = 0, patches = 0;
  for (OdcObject obj : sel) {
    int kind = QemClassify(obj);
    if (kind == 3) {
      patch = obj;
      ++patches;
    } else if (kind == 1) {
      // The count goes on past two while the array does not, so three selected points stay within
      // ends and are turned away by the test after the loop.
      if (points < 2) ends[points] = qem_location(obj);
      ++points;
    }
  }
  if (points != 2 || patches != 1) return;
  GeoCurve poly = {0, nullptr};
  // No point of the patch near one of the two: nothing to build from.
  if (!OdcSendMsg(patch, "overlayCurve", OdcPtrArg(ends), OdcPtrArg(&poly))) {
    // The patch may have filled in the polyline even though it answered 0, so the array is
    // released on this path too.
    if (poly.pts) utl_free(poly.pts);
    return;
  }
  OdcObject crv = qem_new_curve(slot, poly.npts, poly.pts);
  // A polyline of just two points gives the curve alone, with no new points.
  if (poly.npts > 2) {
    for (int i = 1; i < poly.npts; ++i) {
      OdcObject pt = qem_new_point(slot, poly.pts[i]);
      if (!pt) continue;
      // A point the model declines (one lies there already) is not kept.
      if (OdcSendMsg(model, "addUniquePoint", pt))
        QemSelectAdd(select_info, pt);
      else
        OdcSendMsg(pt, "free");
    }
  }
  add_polyline_curve(slot, crv, poly.npts);
  if (poly.pts) utl_free(poly.pts);
  mod_tbl[slot].dirty = 1;
  qem_redraw_selection(slot);
}

// Samples each selected curve at equal parameter steps, asking for the number of segments anew for
// each one. Index 0 writes the samples to a text file and index 1 offers them in an editable table
// whose rows become points of the model. Cancelling the number or the file name ends the whole
// command, not just the current curve.
void QemEvaluateCrv(long index) {
  if (index != 0 && index != 1) return;
  int slot = qem_create::model_slot();
  if (slot < 0) return;
  OdcObject model = mod_tbl[slot].geom;
  for (OdcObject crv : qem_selection_of(2)) {
    int n = ask_segments(&num_pts);
    if (n < 1) return;
    std::vector<GeoCoord> pts(std::size_t(n) + 1);
    // Both ends are included: with n = 4 the parameters are 0, 0.25, 0.5, 0.75 and 1.
    for (int k = 0; k <= n; ++k) pts[std::size_t(k)] = qem_curve_at(crv, float(k) / float(n));
    if (index == 0) {
      char* name = BlockingFileBoxOutput(nullptr, nullptr);
      if (!name) return;
      FILE* fp = std::fopen(name, "w");
      if (!fp) {
        std::printf("Could not open the file %s\n", name);
      } else {
        // The write comes before "&& ok", so later lines are still attempted after a failure. The
        // result of fclose counts as well, since buffered output may fail only when it is flushed
        // there.
        bool ok = true;
        for (const GeoCoord& p : pts)
          ok = std::fprintf(fp, "%16.9g %16.9g %16.9g\n", p.x, p.y, p.z) > 0 && ok;
        ok = std::fclose(fp) == 0 && ok;
        if (!ok) std::printf("Could not write the file %s\n", name);
      }
      utl_free(name);
    } else {
      int count = n + 1;
      auto* rows = static_cast<DgbCoordinates*>(utl_malloc(unsigned(count) * sizeof(DgbCoordinates)));
      for (int k = 0; k < count; ++k) rows[k] = {pts[std::size_t(k)].x, pts[std::size_t(k)].y, pts[std::size_t(k)].z};
      // Count and rows are passed by address, so the loop below and the release must use the
      // values the box leaves in them, not n + 1 or an earlier copy of the pointer.
      if (DgbBlockingAddPoints(&count, &rows)) {
        double tol = 0.00001;
        OdcArg arg = 0;
        // The message argument carries the bit pattern of the double, not a converted number, so
        // OdcArg must be at least as wide as a double.
        std::memcpy(&arg, &tol, sizeof tol);
        OdcSendMsg(model, "setAddTol", arg);
        for (int k = 0; k < count; ++k) {
          OdcObject pt = qem_new_point(slot, {rows[k].x, rows[k].y, rows[k].z});
          if (!pt) continue;
          if (!OdcSendMsg(model, "addUniquePoint", pt)) OdcSendMsg(pt, "free");
          mod_tbl[slot].dirty = 1;
        }
      }
      utl_free(rows);
    }
  }
  qem_create::redraw(slot);
}

// Replaces the selected curves by one spline through samples of them. It finds the neighbour at
// each curve end, follows the neighbours from a free end, fixes a walking direction for each curve
// and then samples along the walk. Nothing in the model changes until the new spline has been
// accepted, so every refusal before that leaves the curves alone.
void QemMergeCrv() {
  int slot = qem_create::model_slot();
  if (slot < 0) return;
  OdcObject model = mod_tbl[slot].geom;
  std::vector<OdcObject> crv = qem_selection_of(2);
  const int n = int(crv.size());
  struct Ends {
    GeoCoord end1, end2;
  };
  struct Conn {
    int edge1 = -1, edge2 = -1;
  };
  std::vector<Ends> ends(static_cast<std::size_t>(n));
  std::vector<Conn> conn(static_cast<std::size_t>(n));
  float tol = 0.1f;
  for (int i = 0; i < n; ++i) {
    ends[i] = {qem_curve_at(crv[i], 0), qem_curve_at(crv[i], 1)};
    // The tolerance follows the shortest distance between the two ends of a curve, capped at 0.1,
    // and is then cut to a hundredth. With a shortest distance of 0.05 it becomes 0.0005, small
    // enough that the two ends of one short curve are not taken for the same place.
    tol = std::fmin(tol, dist(ends[i].end1, ends[i].end2));
  }
  tol *= 0.01f;

  // Which curve touches each end of each curve; an end touched twice is a
  // branch.
  for (int i = 0; i < n; ++i)
    for (int e = 0; e < 2; ++e) {
      const GeoCoord& at = e == 0 ? ends[i].end1 : ends[i].end2;
      int& slot_of = e == 0 ? conn[i].edge1 : conn[i].edge2;
      for (int j = 0; j < n; ++j) {
        if (j == i) continue;
        if (dist(at, ends[j].end1) < tol || dist(at, ends[j].end2) < tol) {
          if (slot_of != -1) {
            std::printf("%s", kBadMerge);
            return;
          }
          slot_of = j;
        }
      }
    }
  int free_ends = 0, start = -1;
  for (int i = 0; i < n; ++i) {
    bool f1 = conn[i].edge1 == -1, f2 = conn[i].edge2 == -1;
    // A curve that touches no other cannot be merged, so a single selected curve ends here. So
    // does a selection with a curve whose ends coincide: it brings the tolerance to 0, and no
    // distance is less than 0.
    if (f1 && f2) {
      std::printf("%s", kBadMerge);
      return;
    }
    if (f1 || f2) {
      ++free_ends;
      if (start < 0) start = i;
    }
  }
  // One open chain has two curves with a free end. Two separate chains would give four, while a
  // closed loop or an empty selection gives none and leaves start at -1.
  if (free_ends > 2 || start < 0) {
    std::printf("%s", kBadMerge);
    return;
  }
  // The chain from its free end; it must take in every curve (closed
  // loops beside an open chain are refused).
  std::vector<int> chain;
  std::vector<char> seen(static_cast<std::size_t>(n), 0);
  for (int cur = start, prev = -1; cur >= 0 && !seen[cur];) {
    seen[cur] = 1;
    chain.push_back(cur);
    int next = -1;
    // Excluding prev keeps the walk from turning back. At the last curve one neighbour is prev and
    // the other is -1, so next stays -1 and the loop ends.
    if (conn[cur].edge1 >= 0 && conn[cur].edge1 != prev)
      next = conn[cur].edge1;
    else if (conn[cur].edge2 >= 0 && conn[cur].edge2 != prev)
      next = conn[cur].edge2;
    prev = cur;
    cur = next;
  }
  if (int(chain.size()) != n) {
    std::printf("%s", kBadMerge);
    return;
  }

  // Walking directions: 1 forward, 0 reversed.
  std::vector<int> forward(chain.size(), 1);
  for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
    const Ends& a = ends[chain[k]];
    const Ends& b = ends[chain[k + 1]];
    // The index tells which ends meet: 0 and 1 use the first end of a, 2 and 3 its second, and
    // even values use the first end of b.
    float d[4] = {dist(a.end1, b.end1), dist(a.end1, b.end2), dist(a.end2, b.end1),
                  dist(a.end2, b.end2)};
    int best = 0;
    for (int c = 1; c < 4; ++c)
      if (d[c] < d[best]) best = c;
    if (d[best] > tol) {
      std::printf("Edge end points do not match.\n");
      return;
    }
    // Only the first joint decides the direction of the first curve; later curves got theirs from
    // the joint before. If best is 3 at the first joint, the second ends meet, so the first curve
    // runs forward and the next one reversed.
    if (k == 0) forward[0] = best >= 2;
    forward[k + 1] = best == 0 || best == 2;
  }
  // Here t runs along the walk, so for a reversed curve t = 0 is its own parameter 1.
  auto at = [&](std::size_t k, float t) {
    return qem_curve_at(crv[chain[k]], forward[k] ? t : 1 - t);
  };
  std::vector<GeoCoord> pts;
  pts.push_back(at(0, 0));
  for (std::size_t k = 0; k < chain.size(); ++k) {
    // A curve of one segment adds only its far end, others nine inner samples as well. The near
    // end is left out because the curve before has added it, and a repeated point would otherwise
    // enter the spline. One single-segment curve followed by one of several segments gives 1 + 1 +
    // 10 = 12 points.
    if (OdcSendMsg(crv[chain[k]], "getNumSegments") > 1)
      for (int s = 1; s <= 9; ++s) pts.push_back(at(k, float(s) / 10));
    pts.push_back(at(k, 1));
  }
  // A merged curve the model refuses leaves the curves as they were.
  if (!add_spline(slot, int(pts.size()), pts.data())) return;
  qem_create::redraw(slot);
  mod_tbl[slot].dirty = 1;
  // The selection is emptied before the curves go, so it does not keep handles of removed objects;
  // crv still lists them for the removal.
  qem_clear_selection();
  qem_remove_objects(model, crv);
  qem_create::redraw(slot);
}

// Replaces a curve by two splines that meet at the place on it found for coords. On success coords
// holds the point actually on the curve, which callers use for the new joint point. Answers 0 with
// the curve still in the model when no inner parameter is found or a piece is refused; first and
// second are written only on success. Marking the model changed is left to the caller.
int SplitCurve(OdcObject curve, GeoCoord* coords, OdcObject* first, OdcObject* second) {
  int slot = qem_create::model_slot();
  if (slot < 0 || !curve) return 0;
  OdcObject model = mod_tbl[slot].geom;
  OdcSendMsg(curve, "uniformParam");
  float p = 0;
  if (!OdcSendMsg(curve, "findParameter", OdcPtrArg(coords), OdcPtrArg(&p))) return 0;
  // A split at an end would leave a piece of no length.
  if (!(p > 0 && p < 1)) return 0;
  *coords = qem_curve_at(curve, p);
  int m = int(OdcSendMsg(curve, "getNumSegments"));
  if (m < 1) m = 1;
  std::vector<GeoCoord> a(std::size_t(m) + 1), b(std::size_t(m) + 1);
  for (int k = 0; k <= m; ++k) {
    // Each piece gets as many segments as the whole curve had. With p = 0.25 and m = 2 the first
    // is sampled at 0, 0.125 and 0.25, the second at 0.25, 0.625 and 1. The last parameter is
    // given exactly, so rounding cannot open a gap at the joint.
    a[std::size_t(k)] = qem_curve_at(curve, k == m ? p : p * float(k) / float(m));
    b[std::size_t(k)] = qem_curve_at(curve, k == m ? 1.0f : p + (1 - p) * float(k) / float(m));
  }
  OdcObject c1 = add_spline(slot, m + 1, a.data());
  OdcObject c2 = c1 ? add_spline(slot, m + 1, b.data()) : 0;
  if (!c2) {
    // the curve stays whole
    if (c1) qem_remove_objects(model, {c1});
    return 0;
  }
  // The old curve is removed only now, since both pieces were sampled from it and it must survive
  // if either is refused.
  qem_remove_objects(model, {curve});
  if (first) *first = c1;
  if (second) *second = c2;
  return 1;
}

// Cuts every selected curve into the same number of splines, asked for once, and puts a point at
// each inner joint.
void QemSplitCrvInSegments() {
  int slot = qem_create::model_slot();
  if (slot < 0) return;
  int n = ask_segments(&num_seg);
  if (n < 1) return;
  OdcObject model = mod_tbl[slot].geom;
  std::vector<OdcObject> crv = qem_selection_of(2);
  for (OdcObject c : crv) {
    OdcSendMsg(c, "uniformParam");
    for (int i = 0; i < n; ++i) {
      GeoCoord pts[5];
      // Neighbouring pieces share a parameter and so meet exactly. With n = 3, piece 1 is sampled
      // from 4/12 to 8/12, and piece 2 starts at 8/12.
      for (int k = 0; k < 5; ++k) pts[k] = qem_curve_at(c, float(4 * i + k) / float(4 * n));
      // The last piece ends at the end of the curve, not at a joint, so three segments add two
      // points.
      if (i < n - 1) {
        OdcObject pt = qem_new_point(slot, pts[4]);
        if (!pt) break;
        OdcSendMsg(model, "addPoint", pt);
      }
      if (add_spline(slot, 5, pts)) mod_tbl[slot].dirty = 1;
    }
  }
  qem_clear_selection();
  qem_remove_objects(model, crv);
  qem_create::redraw(slot);
}

// Splits the one selected curve near coordinates the user enters, with the middle of the curve as
// the starting proposal. The selection is copied and then cleared before any check, so a refusal
// or a cancel also leaves nothing selected.
void QemSplitCrvAtPoint() {
  int slot = qem_create::model_slot();
  std::vector<OdcObject> sel = qem_create::selection();
  qem_clear_selection();
  if (sel.size() != 1 || QemClassify(sel[0]) != 2) {
    std::printf("Only one edge can be split at a point.\n");
    return;
  }
  if (slot < 0) return;
  DgbCoordinates c;
  GeoCoord mid = qem_curve_at(sel[0], 0.5f);
  c = {mid.x, mid.y, mid.z};
  if (!DgbBlockingCoordinates(&c)) return;
  GeoCoord at = {c.x, c.y, c.z};
  OdcObject a = 0, b = 0;
  if (!SplitCurve(sel[0], &at, &a, &b)) return;
  OdcObject model = mod_tbl[slot].geom;
  // SplitCurve has moved the entered coordinates onto the curve, so the point lies where the two
  // pieces meet.
  OdcObject pt = qem_new_point(slot, at);
  if (pt) {
    OdcSendMsg(model, "addPoint", pt);
    QemSelectAdd(select_info, pt);
  }
  mod_tbl[slot].dirty = 1;
  qem_redraw_selection(slot);
}

// Splits each selected curve where it meets a plane through three entered points and selects the
// new joint points. Curves the plane misses, or meets only at an end, stay whole.
void QemCutCurveWithPlane() {
  int slot = qem_create::model_slot();
  if (slot < 0) return;
  uikglobal.gbl_message(UIK_MSG_CLEAR, "");
  uikglobal.gbl_message(UIK_MSG_INFO, "Define cutting plane using three points.");
  int count = 0;
  DgbCoordinates* rows = nullptr;
  if (!DgbBlockingAddPoints(&count, &rows)) return;
  std::vector<GeoPoint> corner;
  // Rows after the third are ignored. The coordinates are copied so that the table can be released
  // before the plane is made.
  for (int k = 0; k < count && k < 3; ++k) corner.push_back({rows[k].x, rows[k].y, rows[k].z});
  utl_free(rows);
  if (corner.size() < 3) return;
  OdcObject plane = OdcObject(OdcSendFactoryMsg(PlaneClass, "new", OdcPtrArg(&corner[0]),
                                                OdcPtrArg(&corner[1]), OdcPtrArg(&corner[2]),
                                                OdcPtrArg("CuttingPlane")));
  if (!plane) return;
  OdcObject model = mod_tbl[slot].geom;
  std::vector<OdcObject> crv = qem_selection_of(2);
  // SplitCurve removes the curves it splits, so the selection is cleared first and the loop works
  // from the copy in crv.
  qem_clear_selection();
  std::vector<OdcObject> made;
  for (OdcObject c : crv) {
    GeoPoint hit = {0, 0, 0};
    float par = 0;
    if (!OdcSendMsg(plane, "intersect", c, OdcPtrArg(&hit), OdcPtrArg(&par))) continue;
    std::printf("Intersection point is  %f  %f  %f\n", hit.x, hit.y, hit.z);
    OdcObject a = 0, b = 0;
    if (!SplitCurve(c, &hit, &a, &b)) continue;
    OdcObject pt = qem_new_point(slot, hit);
    if (!pt) continue;
    OdcSendMsg(model, "addPoint", pt);
    made.push_back(pt);
  }
  // The plane is a helper that is not added to the model; it has to last until the last curve has
  // been intersected and is freed here.
  OdcSendMsg(plane, "free");
  mod_tbl[slot].dirty = 1;
  for (OdcObject pt : made) QemSelectAdd(select_info, pt);
  qem_redraw_selection(slot);
}
