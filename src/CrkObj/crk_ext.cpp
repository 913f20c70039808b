// Growth direction, extension and new point of every point of a front.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "CrkObj/crk_grow.h"
#include "CrkObj/crk_intern.h"
#include "CrkObj/crk_local.h"
#include "CrkObj/crk_sif.h"
#include "Gsw/gsw_hilite.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

namespace {

// Works out how far and in which direction the points of a crack front move, and keeps the result
// in the front's record. On the interactive path the user picks a model and directions, extensions
// and new points follow in one call. The automatic path has three steps: raw extensions, their
// largest and smallest values, then scaling to a given step by a largest value the caller passes
// in. Methods that write new points end in finish_store, which closes a closed front and sets the
// flags that the reading methods test. The variable here keeps the chosen models between calls.
DgbCrkModel growth_model{0, 0};

// The front holding the edge and its record; null when the edge lies on
// no front of the crack.
SifResp* front_record(OdcObject self, OdcArg edge, int* front) {
  // Starting at -1 means that a message which succeeds without writing an index is refused by the
  // range test. The index must lie below both num_fronts and alloc_fronts before sif_resp is read.
  int f = -1;
  if (!OdcSendMsg(self, "getFrontFromEdge", edge, OdcPtrArg(&f))) return nullptr;
  ThreeDCrkRec* c = crk_3d(self);
  if (!c || f < 0 || f >= c->num_fronts || f >= c->alloc_fronts) return nullptr;
  if (front) *front = f;
  return &c->sif_resp[f];
}

// n_sdv counts intervals, not points: 4 intervals have 5 points.
int count_of(const SifResp* r) { return r->n_sdv + 1; }

// With a unit direction the point moves by exactly ext: from (1, 2, 0) along (0, 1, 0) with ext
// 0.25 it goes to (1, 2.25, 0).
void new_point(SifResp* r, int i) {
  r->new_pts[i].x = r->pt_list[i].x + r->ext[i] * r->dir[i].x;
  r->new_pts[i].y = r->pt_list[i].y + r->ext[i] * r->dir[i].y;
  r->new_pts[i].z = r->pt_list[i].z + r->ext[i] * r->dir[i].z;
}

GeoPoint mid(const GeoPoint& a, const GeoPoint& b) {
  return GeoPoint{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}
// Gives the direction halfway between two unit vectors: (1, 0, 0) and (0, 1, 0) give about (0.707,
// 0.707, 0). Opposite vectors cancel to length zero, and then the first is returned instead of
// dividing by zero.
GeoPoint unit_sum(const GeoPoint& a, const GeoPoint& b) {
  GeoPoint s{a.x + b.x, a.y + b.y, a.z + b.z};
  const float l = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
  return l > 0.0f ? GeoPoint{s.x / l, s.y / l, s.z / l} : a;
}
float dist(const GeoPoint& a, const GeoPoint& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

// A closed front's points start at its tip and end there again: its new
// points, their fit and the growth take them so. Points at the midpoints
// of its mesh edges (m of them, from the tip's first edge round to its
// last) never reach the tip; their record becomes one of the m + 1 mesh
// nodes, the tip first and last: node i + 1 = 2 (midpoint i) - node i from
// the tip, every value of a node the mean of those of the midpoints on
// either side. A list that already closes, or whose nodes do not come back
// to the tip, is left as it is.
void close_at_tip(OdcObject self, int front, SifResp* r) {
  const int m = count_of(r);
  ThreeDCrkRec* c = crk_3d(self);
  Vertex* tip = reinterpret_cast<Vertex*>(OdcSendMsg(self, "getTipVertex", front));
  if (!c || !tip || m < 3 || !r->new_pts || !r->dir) return;
  // A tenth of the crack's tolerance, or 1e-4 when the crack has none set.
  const float tol = c->tolerance > 0.0f ? c->tolerance / 10.0f : 1e-4f;
  if (dist(r->pt_list[0], r->pt_list[m - 1]) <= tol) return;
  std::vector<GeoPoint> node(size_t(m) + 1);
  node[0] = crk_xyz(tip);
  for (int i = 0; i < m; ++i) {
    const GeoPoint& p = r->pt_list[i];
    // Take the tip (0, 0) and midpoints (1, 0), (2, 1), (1, 2), (0, 1) of a square's sides. The
    // nodes come out as (2, 0), (2, 2), (0, 2) and again (0, 0), so the list closes.
    node[size_t(i) + 1] = GeoPoint{2 * p.x - node[size_t(i)].x, 2 * p.y - node[size_t(i)].y,
                                   2 * p.z - node[size_t(i)].z};
  }
  if (dist(node[size_t(m)], node[0]) > tol) return;
  node[size_t(m)] = node[0];
  // This copy keeps the old arrays reachable. The record is zeroed before the allocation so that
  // the new arrays cannot disturb the old ones, which are read below and freed at the end.
  const SifResp old = *r;
  std::memset(r, 0, sizeof *r);
  // m was the number of midpoints and is now the number of intervals, which gives m + 1 nodes.
  AllocSifResp(self, front, m);
  // Node i lies between midpoints i - 1 and i (cyclically).
  for (int i = 0; i <= m; ++i) {
    // With m = 4, node 0 takes midpoints 3 and 0, node 2 takes 1 and 2, and node 4 takes 3 and 0
    // again. First and last node therefore get the same means.
    const int a = (i + m - 1) % m, b = i % m;
    const auto mean = [&](const float* v) { return v ? (v[a] + v[b]) / 2 : 0.0f; };
    r->pt_list[i] = node[size_t(i)];
    // There are m edges for m + 1 nodes, so the last node repeats the last edge.
    r->edge_list[i] = old.edge_list[i < m ? i : m - 1];
    r->loc_triad[i].e1 = unit_sum(old.loc_triad[a].e1, old.loc_triad[b].e1);
    r->loc_triad[i].e2 = unit_sum(old.loc_triad[a].e2, old.loc_triad[b].e2);
    r->loc_triad[i].e3 = unit_sum(old.loc_triad[a].e3, old.loc_triad[b].e3);
    r->cd_points[i] = old.cd_points[b];
    r->cd_disp[i] = old.cd_disp[b];
    r->cd_dist[i] = old.cd_dist[b];
    // The ends are set by hand because the mean would mix both ends of the front: 0.875 and 0.125
    // would put 0.5 at the tip.
    r->csi[i] = i == 0 ? 0.0f : i == m ? 1.0f : mean(old.csi);
    r->ki[i] = mean(old.ki);
    r->kii[i] = mean(old.kii);
    r->kiii[i] = mean(old.kiii);
    r->temp[i] = mean(old.temp);
    r->emod[i] = mean(old.emod);
    r->nu[i] = mean(old.nu);
    r->angle[i] = mean(old.angle);
    // The node moves by the mean of its neighbours' moves.
    const GeoPoint da{old.new_pts[a].x - old.pt_list[a].x, old.new_pts[a].y - old.pt_list[a].y,
                      old.new_pts[a].z - old.pt_list[a].z};
    const GeoPoint db{old.new_pts[b].x - old.pt_list[b].x, old.new_pts[b].y - old.pt_list[b].y,
                      old.new_pts[b].z - old.pt_list[b].z};
    const GeoPoint move = mid(da, db);
    const float len = std::sqrt(move.x * move.x + move.y * move.y + move.z * move.z);
    // Extension and direction are both taken from the mean move, so that point plus ext times dir
    // still gives the new point.
    r->ext[i] = len;
    r->dir[i] = len > 0.0f ? GeoPoint{move.x / len, move.y / len, move.z / len}
                           : unit_sum(old.dir[a], old.dir[b]);
    r->new_pts[i] = GeoPoint{node[size_t(i)].x + move.x, node[size_t(i)].y + move.y,
                             node[size_t(i)].z + move.z};
  }
  r->sif_avail = old.sif_avail;
  SifResp gone = old;
  crk_free_sifresp(&gone);
}

// The closed-front copy, the highlight and the flags of a store.
void finish_store(OdcObject self, int front, SifResp* r, bool hilite) {
  if (OdcSendMsg(self, "closedFront", front)) close_at_tip(self, front, r);
  // Counted only after close_at_tip, which may have added a point.
  const int n = count_of(r);
  // Also covers a closed front whose list was left as it was: its first new point is made equal to
  // the last.
  if (OdcSendMsg(self, "closedFront", front)) r->new_pts[0] = r->new_pts[n - 1];
  r->ext_avail = CrkTrue;
  // A fit made through earlier new points no longer applies.
  r->fit_avail = CrkFalse;
  // The points are handed over as a plain run of floats from the first x, which relies on GeoPoint
  // being three packed floats.
  if (hilite) gsw_hilite_pts(n, &r->new_pts[0].x);
}

void fail(const char* message, const char* echo) {
  uikglobal.gbl_message(UIK_MSG_INFO, message);
  utl_echo("%s", echo);
}

bool record_ready(const SifResp* r) { return r && r->n_sdv > 0 && r->pt_list && r->ext; }

}  // namespace

DgbCrkModel* Crk_GrowthModel() { return &growth_model; }

ODC_METHOD(crk_m_getExtDir) {
  int front = -1;
  SifResp* r = front_record(self, a1, &front);
  if (!r) return 0;
  const float* max_ext = OdcPtrResult<float>(a2);
  const float* k_max = OdcPtrResult<float>(a3);
  const float max_e = max_ext ? *max_ext : 0.0f;
  const float k_ref = k_max ? *k_max : 0.0f;
  // k_ref is a divisor further down, so it is checked before any work is done. Written as a
  // negated comparison, the test also refuses a NaN.
  if (max_e > 0.0f && !(k_ref > 0.0f)) {
    fail("Reference K_I is not positive\n",
         "ThreeDCrk:GetExtDir -> reference K_I is not positive\n");
    return 0;
  }
  if (!r->sif_avail) {
    if (!OdcSendMsg(self, "getSifs", a1)) return 0;
    // The record is looked up again because computing the stress intensities may have replaced it.
    r = front_record(self, a1, &front);
    if (!r || !r->sif_avail) return 0;
  }
  if (!record_ready(r)) return 0;
  const float tol = crk_3d(self)->tolerance / 10.0f;
  // A zero answer stops before any direction or extension is written.
  if (!DgbBlockingCrkModel(&growth_model)) return 0;
  const int n = count_of(r);
  if (!GetCrkDirection(growth_model.dir_model, self, n, r->pt_list, r->edge_list, r->ki, r->kii,
                       r->kiii, r->loc_triad, r->dir, r->angle)) {
    fail("Propagation direction not calculated\n",
         "ThreeDCrk:GetExtDir -> propagation direction not calculated\n");
    return 0;
  }
  if (!GetCrkExtension(growth_model.ext_model, self, n, r->pt_list, r->edge_list, r->ki, r->kii,
                       r->kiii, r->loc_triad, r->ext)) {
    fail("Propagation extension not calculated\n",
         "ThreeDCrk:GetExtDir -> propagation extension not calculated\n");
    return 0;
  }
  // With a maximum given, the model's extensions are replaced by values in proportion to K_I:
  // maximum 0.5, reference 20 and K_I 10 give 0.25. The point with the reference K_I gets the
  // maximum itself.
  if (max_e > 0.0f)
    for (int i = 0; i < n; ++i) r->ext[i] = max_e * r->ki[i] / k_ref;
  for (int i = 0; i < n; ++i) {
    // End points are judged by their own extension, inner points by their two neighbours. With tol
    // 0.01, extensions 0.005, 0.3, 0.002 all become 0, so a lone inner point does not grow between
    // two that stay.
    if (i == 0 || i == n - 1) {
      if (r->ext[i] < tol) r->ext[i] = 0.0f;
    } else if (r->ext[i - 1] < tol && r->ext[i + 1] < tol) {
      r->ext[i] = 0.0f;
    }
    new_point(r, i);
  }
  finish_store(self, front, r, true);
  return 1;
}

// First step of the automatic path, without any dialogue. The extensions are raw powers of K_I and
// not yet lengths, so new_pts is left alone here; setExtFrtPtsAuto scales the values and fills it.
ODC_METHOD(crk_m_getExtDirAuto) {
  int front = -1;
  SifResp* r = front_record(self, a1, &front);
  const int* dir_model = OdcPtrResult<int>(a2);
  const float* params = OdcPtrResult<float>(a3);
  if (!r || !dir_model || !params || !record_ready(r)) return 0;
  const int n = count_of(r);
  if (!GetCrkDirection(*dir_model, self, n, r->pt_list, r->edge_list, r->ki, r->kii, r->kiii,
                       r->loc_triad, r->dir, r->angle)) {
    fail("Propagation direction not calculated\n",
         "ThreeDCrk:GetExtDir -> propagation direction not calculated\n");
    return 0;
  }
  const float power = params[1];
  const float min_extension = params[2];
  for (int i = 0; i < n; ++i) {
    if (r->ki[i] > 0.0f) {
      r->ext[i] = std::pow(std::fabs(r->ki[i]), power);
    } else {
      // A negative minimum means there is no fallback, so one point with K_I at or below zero
      // fails the whole front.
      if (min_extension < 0.0f) return 0;
      r->ext[i] = min_extension;
    }
  }
  r->ext_avail = CrkTrue;
  r->fit_avail = CrkFalse;
  return 1;
}

ODC_METHOD(crk_m_getMaxMinExtension) {
  SifResp* r = front_record(self, a1, nullptr);
  if (!r || !r->ext_avail || !record_ready(r)) return 0;
  // largest starts at 0, so a front with no positive extension reports 0. Either output pointer
  // may be null and is then skipped.
  double largest = 0.0, smallest = double(FLT_MAX);
  for (int i = 0; i < count_of(r); ++i) {
    if (r->ext[i] > largest) largest = r->ext[i];
    if (r->ext[i] < smallest) smallest = r->ext[i];
  }
  if (double* out = OdcPtrResult<double>(a2)) *out = largest;
  if (double* out = OdcPtrResult<double>(a3)) *out = smallest;
  return 1;
}

ODC_METHOD(crk_m_setExtFrtPts) {
  int front = -1;
  SifResp* r = front_record(self, a1, &front);
  const float* ext = OdcPtrResult<float>(a2);
  if (!r || !ext || !record_ready(r)) return 0;
  // The caller's array must hold one value per point of the record as it is now. On a closed front
  // an earlier store may have raised the count by one.
  for (int i = 0; i < count_of(r); ++i) {
    r->ext[i] = ext[i];
    new_point(r, i);
  }
  finish_store(self, front, r, true);
  return 1;
}

ODC_METHOD(crk_m_setExtFrtPtsAuto) {
  int front = -1;
  SifResp* r = front_record(self, a1, &front);
  const float* params = OdcPtrResult<float>(a2);
  const double* largest_all = OdcPtrResult<double>(a3);
  if (!r || !params || !largest_all || !r->ext_avail || !record_ready(r)) return 0;
  const int n = count_of(r);
  float largest = 0.0f;
  for (int i = 0; i < n; ++i)
    if (r->ext[i] > largest) largest = r->ext[i];
  // Tested on this front's own largest value, so a front that does not grow is refused before any
  // scaling.
  if (largest < 1e-20f) {
    fail("Extension less than tolerance\n",
         "ThreeDCrk:GetExtDir -> extension less than tolerance\n");
    return 0;
  }
  const float L = float(*largest_all);
  const float step_max = params[0];
  const float min_extension = params[2];
  for (int i = 0; i < n; ++i) {
    // With step_max 0.5 and L 400, a raw value of 100 becomes 0.125. The values are overwritten in
    // place, so a second call needs fresh raw values from getExtDirAuto or it scales twice.
    r->ext[i] = r->ext[i] * step_max / L;
    // The floor applies after scaling and is thus a length; a negative minimum switches it off.
    if (min_extension >= 0.0f && r->ext[i] < min_extension) r->ext[i] = min_extension;
    new_point(r, i);
  }
  finish_store(self, front, r, true);
  return 1;
}

ODC_METHOD(crk_m_setNewFrtPts) {
  int front = -1;
  SifResp* r = front_record(self, a1, &front);
  const float* ext = OdcPtrResult<float>(a2);
  const float* pts = OdcPtrResult<float>(a3);
  if (!r || !ext || !pts || !record_ready(r)) return 0;
  const int n = count_of(r);
  for (int i = 0; i < n; ++i) {
    // One extension serves all points, while the new points are taken as given and dir is not
    // updated. If close_at_tip then rebuilds the record, ext and dir are worked out again from the
    // actual moves.
    r->ext[i] = *ext;
    r->new_pts[i] = GeoPoint{pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]};
  }
  finish_store(self, front, r, true);
  return 1;
}

ODC_METHOD(crk_m_getNewFrtPts) {
  SifResp* r = front_record(self, a1, nullptr);
  float* out = OdcPtrResult<float>(a2);
  if (!r || !out || !r->ext_avail || !record_ready(r)) return 0;
  // The caller must provide three floats for each point.
  std::memcpy(out, r->new_pts, sizeof(GeoPoint) * size_t(count_of(r)));
  return 1;
}

ODC_METHOD(crk_m_extAvail) {
  ThreeDCrkRec* c = crk_3d(self);
  // Here a1 is the index of the front itself, not an edge as in the other methods.
  const int f = int(a1);
  if (!c || f < 0 || f >= c->num_fronts || f >= c->alloc_fronts) return 0;
  return c->sif_resp[f].ext_avail ? 1 : 0;
}

// The growth directions of a front by the criterion given, without
// extensions: the front of the edge (a1) with the criterion dir_model (a2).
ODC_METHOD(crk_m_getHyFracDir) {
  int front = -1;
  SifResp* r = front_record(self, a1, &front);
  if (!r || r->n_sdv <= 0 || !r->pt_list || !r->edge_list || !r->dir || !r->ki) return 0;
  int mtype = 0;
  float emod[3], nu[3], gmod[3], kic[3], angles[3], temp = 0.0f;
  // A front whose first point has no material properties is refused before any direction is
  // written.
  if (!Crk_MatProps(self, r->edge_list[0], r->pt_list[0], &mtype, emod, nu, gmod, kic, angles,
                    &temp))
    return 0;
  const int n = count_of(r);
  std::vector<float> theta(std::size_t(n), 0.0f);
  // The directions go into the record, but the angles go to a local array, so the stored angles
  // and the flags keep their values.
  if (!GetCrkDirection(static_cast<int>(a2), self, n, r->pt_list, r->edge_list, r->ki, r->kii,
                       r->kiii, r->loc_triad, r->dir, theta.data())) {
    utl_echo("ThreeDCrk:GetDir -> propagation direction not calculated\n");
    return 0;
  }
  return 1;
}
