// The line-plot window's model side: the plot data along the picked lines,
// and the lines drawn on the model.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_map.h"
#include "Gsw/gsw_hilite.h"
#include "Pos/pos_points.h"
#include "Red/red_addmanif.h"
#include "Red/red_box.h"
#include "Ugn/ugn_lineplot_local.h"
#include "Utl/utl_mem.h"

// Computes plot values along picked lines and draws those lines on the model, working from a
// private copy of the points. Points are taken in pairs, start then end, so an odd last point is
// ignored. UgnLinePlotPoints shares the plot points among the lines by length and joins the
// results into one run of distances; ugn_lp_data calls it with the copy. ugn_lp_draw_lines takes
// the same pairs and maps each onto its face for highlighting.
struct _UgnLpPoints {
  std::vector<Map_pnt> pts;
};

namespace {

constexpr int kSlots = POS_NUM_RECORD_VALUES;
constexpr int kPoints = UGN_LP_MAX_POINTS;

}  // namespace

// Measures the lines first, then samples each one. With lengths 3 and 1 the total is 4, so the
// lines get 75 and 25 points; the second starts with pre at 3, which puts its t = 0 at distance
// 0.75 and its t = 1 at 1.
int UgnLinePlotPoints(int num_pts, const Map_pnt* pts, int layer, float* length,
                      float resp[POS_NUM_RECORD_VALUES][UGN_LP_MAX_POINTS], int* resp_codes,
                      int* computed) {
  const int n_lines = pts && num_pts > 0 ? num_pts / 2 : 0;
  std::vector<double> len(size_t(n_lines), 0.0);
  double total = 0.0;
  for (int j = 0; j < n_lines; ++j) {
    const Map_pnt& a = pts[2 * j];
    const Map_pnt& b = pts[2 * j + 1];
    // Lengths are straight distances between the end points, not lengths along the face.
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, dz = double(b.z) - a.z;
    len[size_t(j)] = std::sqrt(dx * dx + dy * dy + dz * dz);
    total += len[size_t(j)];
  }
  // Returns before anything is written and keeps the divisions below from dividing by 0; the
  // negated test catches a NaN total too.
  if (!(total > 0.0)) return 0;
  // Shared between calls, so the function must not be entered again while it runs.
  static float t[kPoints];
  static float y[kSlots][kPoints];
  int c = 0;
  double pre = 0.0;
  for (int j = 0; j < n_lines && c < kPoints; ++j) {
    // Truncated shares of the points: a line below 1 % of the total gets
    // none, one that gets a single point gives its value at its start.
    const int n = std::min(int(double(kPoints) * len[size_t(j)] / total), kPoints - c);
    if (n > 0) {
      const Map_pnt& a = pts[2 * j];
      const Map_pnt& b = pts[2 * j + 1];
      const posMapPt line[2] = {{a.u, a.v, a.face}, {b.u, b.v, b.face}};
      int codes[kSlots];
      PosLinePlotData(line, n - 1, layer, t, y, codes);
      if (computed) *computed = 1;
      for (int i = 0; i < n; ++i) {
        length[c + i] = float((pre + double(t[i]) * len[size_t(j)]) / total);
        for (int s = 0; s < kSlots; ++s) resp[s][c + i] = y[s][i];
      }
      if (resp_codes) std::copy(codes, codes + kSlots, resp_codes);
      c += n;
    }
    // Advances for lines without points as well, so later lines keep their true place along the
    // whole.
    pre += len[size_t(j)];
  }
  return c;
}

// Returns an empty copy, not null, when there is nothing to copy; the caller releases it with
// ugn_lp_free.
UgnLpPoints* ugn_lp_copy(const gblPtCollection* lines) {
  auto* copy = new UgnLpPoints;
  if (lines && lines->pt_data && lines->num_pts > 0)
    copy->pts.assign(lines->pt_data, lines->pt_data + lines->num_pts);
  return copy;
}

void ugn_lp_free(UgnLpPoints* pts) { delete pts; }

int ugn_lp_count(const UgnLpPoints* pts) { return pts ? int(pts->pts.size()) : 0; }

int ugn_lp_data(const UgnLpPoints* pts, int layer, float* length,
                float resp[POS_NUM_RECORD_VALUES][UGN_LP_MAX_POINTS], int* resp_codes,
                int* computed) {
  if (!pts) return 0;
  return UgnLinePlotPoints(int(pts->pts.size()), pts->pts.data(), layer, length, resp,
                           resp_codes, computed);
}

// One line, mapped onto its face, as a highlighted polyline.
static void BuildLine(TdgContext* c, const Map_pnt& a, const Map_pnt& b) {
  MapLine line{a, b};
  int n = 0;
  GeoPoint* poly = nullptr;
  gbl_map_line(&line, &n, &poly);
  // The cast relies on GeoPoint being laid out as plain consecutive floats.
  if (poly && n > 0) gsw_HilightSegs(c, n, reinterpret_cast<const float*>(poly));
  if (poly) utl_free(poly);
}

void ugn_lp_draw_lines(TdgContext* c, const UgnLpPoints* pts) {
  if (!pts) return;
  const size_t n_lines = pts->pts.size() / 2;
  for (size_t j = 0; j < n_lines; ++j) BuildLine(c, pts->pts[2 * j], pts->pts[2 * j + 1]);
  // At least one full pair is needed, which also guarantees that pts[0] exists.
  if (n_lines > 0) {
    const Map_pnt& p = pts->pts[0];
    const float start[3] = {p.x, p.y, p.z};
    gsw_HilightPts(c, 1, start);
  }
}

void ugn_lp_model_box(float center[3], float* half_size) { red_chk_modelsize(center, half_size); }
