// The stress-intensity history of a 3D crack: the K_I of the middle front
// point step by step, the largest K_I against the crack area, K_I where
// the fronts cross a path, the check for a growing mode II factor, and the
// hand-over of the plotted history to the fatigue life dialog.
#include <cmath>
#include <cstdio>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Dgb/dgb_message.h"
#include "Ftg/ftg_state.h"
#include "Gbl/gbl_crk_local.h"
#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_pick.h"
#include "Gbl/gbl_sif_hist.h"
#include "Gsw/gsw_defseg.h"
#include "Gsw/gsw_hilite.h"
#include "Sas/sas_fraccode.h"
#include "Tdg/tdg_pick.h"
#include "Ugn/ugn_plot.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

using gbl_crk::arg;

namespace {

const char* const sif_error_msg_txt[] = {"average mode II sif increasing from previous step",
                                         "Please re-examine amount of crack advance!", nullptr};

// The crack's saved steps (none: empty).
struct Steps {
  FatigueData* data = nullptr;
  int count = 0;
};
Steps history_of(OdcObject crk, Edge* e) {
  Steps s;
  // A refused message and a null array both count as no steps, so the callers need to test the
  // count alone.
  if (!OdcSendMsg(crk, "getSIFHistory", arg(e), arg(&s.data), arg(&s.count)) || !s.data)
    s.count = 0;
  return s;
}

// Refills the store with room for n points.
void refill_store(int n) {
  gbl_clear_sif_hist();
  sif_hist.x_a = static_cast<float*>(utl_calloc(static_cast<unsigned>(n), sizeof(float)));
  sif_hist.y_K = static_cast<float*>(utl_calloc(static_cast<unsigned>(n), sizeof(float)));
  // n is only the capacity. The point count stays 0 until a caller has stored its values, because
  // steps may be left out.
  sif_hist.n_pts = 0;
}

// A window's pick line as the model's hit tests take it.
Pick_pnt pick_of(const _TdgPickVector& v) { return Pick_pnt{v.p0, v.p1, v.t0, v.t1}; }

float dist(const GeoPoint& a, const GeoPoint& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// Gives K_I at the middle front point of the saved steps. The x values are the advances from one
// stored step to the next, not running sums: middle points at 0, 2 and 5 along a line give 0, 2,
// 3.
int gbl_sif_hist_auto(const CrkObjEdgeDsc* r, int* count, float** k, float** x) {
  *count = 0;
  // When 0 is returned, only *count has been set; *k and *x keep what they held.
  if (r == nullptr || r->crk_obj == 0) return 0;
  const Steps s = history_of(r->crk_obj, r->frt_edge);
  if (s.count <= 0) return 0;
  refill_store(s.count);
  int stored = 0;
  GeoPoint prev{0, 0, 0};
  for (int i = 0; i < s.count; ++i) {
    const FatigueData& d = s.data[i];
    // A step without points or K_I leaves no gap in the arrays; the next advance is measured from
    // the last step that was stored.
    if (d.n_pts <= 0 || !d.pts || !d.Ki) continue;
    // Integer halving: 5 points give index 2, and 4 points give index 2 as well.
    const int mid = d.n_pts / 2;
    sif_hist.y_K[stored] = d.Ki[mid];
    sif_hist.x_a[stored] = stored == 0 ? 0.0f : dist(d.pts[mid], prev);
    prev = d.pts[mid];
    ++stored;
  }
  // The arrays are handed out; the store keeps them but counts no points.
  *count = stored;
  *k = sif_hist.y_K;
  *x = sif_hist.x_a;
  sif_hist.n_pts = 0;
  return 1;
}

int gbl_sif_hist_maxKvsArea(CrkObjEdgeDsc* r) {
  if (!gbl_crk::front_record(r)) return 0;
  gsw_open_defseg();
  const Steps s = history_of(r->crk_obj, r->frt_edge);
  gsw_close_defseg();
  if (s.count <= 0) return 0;
  gbl_clear_sif_hist();
  std::vector<float> x, y;
  for (int i = 0; i < s.count; ++i) {
    const FatigueData& d = s.data[i];
    // Starting from 0 means that negative K_I values never count. A step holding only -3 and -1
    // keeps the maximum 0 and is left out of the plot.
    float k_max = 0.0f;
    for (int j = 0; d.Ki && j < d.n_pts; ++j)
      if (d.Ki[j] > k_max) k_max = d.Ki[j];
    if (k_max == 0.0f) continue;
    // The root turns the area into a length, so an area of 9 is plotted at 3.
    x.push_back(std::sqrt(d.area));
    y.push_back(k_max);
  }
  if (!x.empty()) {
    // The vectors hold at most one entry per step, so room for all the steps is enough. When no
    // step qualified, nothing is plotted, yet the answer is still 1.
    refill_store(s.count);
    for (size_t i = 0; i < x.size(); ++i) {
      sif_hist.x_a[i] = x[i];
      sif_hist.y_K[i] = y[i];
    }
    sif_hist.n_pts = static_cast<int>(x.size());
    sif_hist_avail = 1;
    SetupXYPlt("SIF History", "Maximum KI versus Crack Area", "sqrt(crack area)", "maximum KI",
               sif_hist.n_pts, sif_hist.x_a, sif_hist.y_K);
  }
  gsw_clr_defseg();
  return 1;
}

// The two pick lines span a four-sided polygon through the model. Each step's front, taken as
// straight pieces between its points, is cut with that polygon, and its first crossing gives one
// point of the plot.
int gbl_sif_hist_path(const FatigueData* steps, int count, const _TdgPickVector* start,
                      const _TdgPickVector* end, const GeoPoint* origin) {
  gbl_clear_sif_hist();
  if (count <= 0) return 0;
  // The corners run down the first pick line and back up the second. With the last two exchanged,
  // two sides of the polygon would cross each other.
  GeoPoint quad[4] = {start->p0, start->p1, end->p1, end->p0};
  GeoPoly poly{};
  poly.n_verts = 4;
  poly.verts = quad;
  GeoGenPoly(&poly.n_verts, quad, &poly);
  refill_store(count);
  if (!gsw_tst_defsegopen()) gsw_open_defseg();
  gsw_clr_defseg();
  int k = 0;
  GeoPoint last{0, 0, 0};
  for (int i = 0; i < count; ++i) {
    const FatigueData& d = steps[i];
    for (int j = 0; d.pts && d.Ki && j + 1 < d.n_pts; ++j) {
      GeoLine line;
      GeoGenLine(&d.pts[j], &d.pts[j + 1], &line);
      GeoPoint x{0, 0, 0};
      GeoPointPar t = -1.0f;
      GeoSurfPar spar{};
      if (GeoIntscLinePoly(&line, &poly, &x, &t, &spar) != GeoValid || t < 0.0f || t > 1.0f)
        continue;
      // The plain mean of the piece's two ends, wherever the crossing lies between them: 10 and 14
      // give 12.
      const float kv = (d.Ki[j] + d.Ki[j + 1]) * 0.5f;
      // A mean of exactly zero stores no point, but the step still ends at this crossing.
      if (kv != 0.0f) {
        const float xyz[3] = {x.x, x.y, x.z};
        gsw_hilite_pts(1, xyz);
        sif_hist.y_K[k] = kv;
        // The distances are summed here, unlike in gbl_sif_hist_auto. With the origin 1 away from
        // the first crossing and further crossings 2 and 3 apart, x becomes 1, 3, 6; without an
        // origin it becomes 0, 2, 5.
        if (k == 0)
          sif_hist.x_a[k] = origin ? dist(*origin, x) : 0.0f;
        else
          sif_hist.x_a[k] = sif_hist.x_a[k - 1] + dist(last, x);
        last = x;
        ++k;
      }
      // Stopping at the first crossing keeps k within count, the size of the store; a front that
      // crosses the polygon twice would otherwise write past its end.
      break;
    }
  }
  gsw_close_defseg();
  sif_hist.n_pts = k;
  if (k > 0) {
    SetupXYPlt("SIF History", "KI versus Crack Advance", "crack front advance along path",
               "KI at point on front", k, sif_hist.x_a, sif_hist.y_K);
    sif_hist_avail = 1;
  } else {
    gbl_clear_sif_hist();
  }
  return 1;
}

int gbl_sif_hist_userPath(_TdgPickVector* picks) {
  // The array must hold three pick lines: the first chooses the front edge, the second and third
  // are the start and end of the path.
  if (picks == nullptr) return 0;
  // The first pick line chooses the front edge it meets nearest the eye.
  Pick_pnt front = pick_of(picks[0]);
  EdgPnt hit{};
  if (!gbl_hit_edge(GEO, &front, &hit) || hit.edge == nullptr) {
    uikglobal.gbl_message(UIK_MSG_INFO, "Failed to find crack front edge");
    utl_echo("Failed to find crack front edge\n");
    return 0;
  }
  OdcObject crk = 0;
  if (!gbl_crk_edge_init(hit.edge, &crk)) return 0;
  gsw_open_defseg();
  const Steps s = history_of(crk, hit.edge);
  gsw_close_defseg();
  if (s.count <= 0) return 0;
  // The path starts where its first pick line meets a crack surface, if
  // it does.
  Pick_pnt start = pick_of(picks[1]);
  Map_pnt on{};
  const bool has_origin =
      gbl_hit_crk_face(&start, &on) && on.face != nullptr && sas_GetDCface(on.face) == 1;
  const GeoPoint origin{on.x, on.y, on.z};
  return gbl_sif_hist_path(s.data, s.count, &picks[1], &picks[2], has_origin ? &origin : nullptr);
}

int gbl_sif_hist_SIF_error(CrkObjEdgeDsc* r) {
  if (!gbl_crk::front_record(r)) return 0;
  const Steps s = history_of(r->crk_obj, r->frt_edge);
  if (s.count <= 0) return 0;
  gbl_clear_sif_hist();
  std::vector<double> k2(static_cast<size_t>(s.count), 0.0);
  for (int i = 0; i < s.count; ++i) {
    const FatigueData& d = s.data[i];
    // The averages run over all the front points of a step. A missing factor array counts as
    // zeros, and a step without points keeps zeros instead of dividing by 0.
    double m[3] = {0, 0, 0};
    for (int j = 0; j < d.n_pts; ++j) {
      m[0] += d.Ki ? d.Ki[j] : 0.0f;
      m[1] += d.Kii ? d.Kii[j] : 0.0f;
      m[2] += d.Kiii ? d.Kiii[j] : 0.0f;
    }
    for (double& v : m)
      if (d.n_pts > 0) v /= d.n_pts;
    k2[static_cast<size_t>(i)] = m[1];
    utl_echo("Step %d: K_1_avg=%f  K_2_avg=%f  K_3_avg=%f\n", i, m[0], m[1], m[2]);
  }
  // Only the last two steps are compared, so averages of 1, 3, 2 raise no box while 1, 2, 3 do.
  // The answer is 1 either way; the warning goes to the user, not to the caller.
  if (s.count >= 2 && k2[static_cast<size_t>(s.count - 1)] > k2[static_cast<size_t>(s.count - 2)]) {
    utl_echo("average mode II sif increasing from previous step\n");
    utl_echo("Please re-examine amount of crack advance!\n");
    DgbBlockingMessage(sif_error_msg_txt, nullptr);
  }
  gsw_clr_defseg();
  return 1;
}
