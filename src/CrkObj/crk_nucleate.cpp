// Flaw insertion: crack edges from the current flaw's control edges, crack
// faces from their loops, and the crack object that owns them.
#include "CrkObj/crk_nucleate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "CrkObj/crk_local.h"
#include "Gbl/gbl_facecol.h"
#include "Gbl/gbl_newgeom.h"
#include "Gsw/gsw_defseg.h"
#include "Red/red_box.h"
#include "Red/red_geom.h"
#include "Red/red_region_incl.h"
#include "Red/red_supcrk_faces.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_msg.h"
#include "Red/red_addvert.h"
#include "Spl/spl.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

// Builds a crack in the model from the flaw that crk_lib_Flaw returns. crk_lib_Nucleate runs the
// steps in a fixed order: interior edges, vertices, mouth edges, interface edges, faces, and last
// the crack object. Sampled points travel as Reg_pnt records whose face field also marks piece
// ends, so crk_lib_IntersectFront must set the marks before crk_lib_NumInternEdge counts them and
// crk_lib_AddInternEdge cuts at them. Positions found in the model are written back to the control
// points, from which later steps start. The hook is asked by name before a step and can stop the
// run.
int (*crk_lib_nucleate_step_hook)(const char* step) = nullptr;

namespace {

// Without a hook the step goes ahead; with one, a result of 0 refuses it.
bool step_ok(const char* step) { return !crk_lib_nucleate_step_hook || crk_lib_nucleate_step_hook(step); }

float dist3(const float* a, const float* b) {
  const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

GeoPoint gp(const Map_pnt& m) { return GeoPoint{m.x, m.y, m.z}; }

// The model's first region: the outside of the body.
Region* outside_region() {
  redPushModel();
  red_setmodel(GEO_MODEL);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  Region* r = m ? m->mr_ptr : nullptr;
  redPopModel();
  return r;
}

bool is_out(const Reg_pnt& r, Region* out) { return r.reg == nullptr || r.reg == out; }

// The mark of a record: 0 ordinary, else the end of a piece.
bool marked(const Reg_pnt& r) { return r.pt.face != nullptr; }
// Only a null face is replaced, so a real face found earlier survives and serves as the mark
// itself.
void mark(Reg_pnt& r) {
  if (!r.pt.face) r.pt.face = reinterpret_cast<Face*>(std::intptr_t(1));
}
// Separates a real face from the mark value 1, which must never be dereferenced.
Face* real_face(const Map_pnt& m) {
  return reinterpret_cast<std::intptr_t>(m.face) == 1 ? nullptr : m.face;
}

// Replaces a record's point by a hit, keeping its region.
void take_point(Reg_pnt& r, const Map_pnt& hit) {
  // The whole point is replaced, including vertex and tolerances. A hit without a face still
  // leaves the record marked.
  r.pt = hit;
  if (!r.pt.face) mark(r);
}

// The hits of the line through a and b with the model's faces (parameter
// 0 at a, 1 at b).
struct SegHit {
  Map_pnt pt;
  float par;
};
std::vector<SegHit> segment_hits(GeoPoint a, GeoPoint b, float* tol) {
  GeoLine line;
  GeoGenLine(&a, &b, &line);
  int count = 0;
  Map_pnt* pts = nullptr;
  Fgeomdesc_attr** descs = nullptr;
  float* pars = nullptr;
  std::vector<SegHit> out;
  // Hits keep the order of the library call and may lie beyond either end; callers choose by
  // parameter.
  if (LineIntsctSurf(GEO, tol, &a, &line, &count, &pts, &descs, &pars, 0, nullptr))
    for (int i = 0; i < count; i++)
      if (pts[i].face) out.push_back({pts[i], pars[i]});
  // The arrays are released even when the call fails, and the hits handed on are copies.
  if (pts) utl_free(pts);
  if (descs) utl_free(descs);
  if (pars) utl_free(pars);
  return out;
}

// The first hit of the segment a-b with parameter in [lo, hi], or false.
bool segment_hit(GeoPoint a, GeoPoint b, float* tol, float lo, float hi, Map_pnt* out) {
  // First means first in list order, not the lowest parameter. *out is left alone when nothing
  // fits.
  for (const SegHit& h : segment_hits(a, b, tol))
    if (h.par >= lo && h.par <= hi) {
      *out = h.pt;
      return true;
    }
  return false;
}

// Type 0 and polynomial region changes: from the start, every place where
// record k's region differs from its run's (k - s > 1) is cut by fn(k).
template <class Fn>
void region_changes(int n, Reg_pnt* recs, int from, int to, Fn fn) {
  int s = 0;
  for (int k = std::max(1, from); k <= to && k < n; k++) {
    if (recs[k].reg == recs[s].reg) continue;
    // A change is cut only when the run behind it has at least two records, so that record k - 1
    // can end a piece it did not start. For regions A A B B, fn gets k = 2; for A B B, the change
    // at k = 1 only moves the run's start.
    if (k - s > 1) fn(k, recs[s].reg);
    s = k;
  }
}

// Snaps the start, the region changes and the end of a sampled spline to the model's faces. At the
// ends the chord between samples is tried first, then the outer leg of the control net. The return
// value is 1 on every path; a request for the cubic fit is passed through as_type3.
int intersect_spline(int n, Reg_pnt* recs, Region* out, float* tol, int n_front_edges,
                     float* min_dist, bool* as_type3) {
  std::vector<GeoPoint> pts(static_cast<std::size_t>(n));
  for (int i = 0; i < n; i++) pts[i] = gp(recs[i].pt);
  // n points make n - 1 spans, with np + 5 knots and np + 3 net points. For n = 5 that is 9 knots
  // and net points 0 to 6, so the last leg runs from net[n] to net[n + 1].
  const int np = n - 1;
  std::vector<float> u(static_cast<std::size_t>(np + 5));
  std::vector<GeoPoint> net(static_cast<std::size_t>(np + 3));
  spl_get_crv_net(&np, pts.data(), u.data(), net.data());
  // Expresses a tenth of min_dist as a fraction of the leg, capped at 1. With min_dist 1 and a leg
  // of length 2 the result is 0.05, and the search runs from -0.05 to 1.05. A leg without length
  // gets the full 1.
  auto leg_window = [&](GeoPoint a, GeoPoint b) {
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    return len > 0.0f ? std::min(1.0f, (*min_dist / 10.0f) / len) : 1.0f;
  };
  // Start.
  if (is_out(recs[0], out) && !is_out(recs[1], out)) recs[0].reg = recs[1].reg;
  // When the first two records are both outside, the start gets no mark, so no piece begins there.
  if (!(is_out(recs[0], out) && is_out(recs[1], out))) {
    mark(recs[0]);
    Map_pnt hit{};
    if (segment_hit(pts[0], pts[1], tol, 0.0f, 1.0f, &hit)) {
      take_point(recs[0], hit);
    } else {
      const float e = leg_window(net[0], net[1]);
      if (segment_hit(net[0], net[1], tol, -e, 1.0f + e, &hit)) {
        take_point(recs[0], hit);
      } else if (n_front_edges == 1) {
        *as_type3 = true;
        // Leaves before the region changes and the far end are treated, because the caller then
        // reworks the whole front with a cubic, which sets its own end marks.
        return 1;
      }
    }
  }
  // Region changes.
  region_changes(n, recs, 1, n - 1, [&](int k, Region*) {
    Map_pnt hit{};
    if (segment_hit(gp(recs[k - 1].pt), gp(recs[k].pt), tol, 0.0f, 1.0f, &hit)) {
      // Both neighbours receive the same hit, so one piece ends exactly where the next begins,
      // while their regions stay different.
      take_point(recs[k - 1], hit);
      take_point(recs[k], hit);
    }
  });
  // End.
  const int l = n - 1;
  // Mirrors the start: a lone outside end takes its neighbour's region and so counts as inside.
  if (is_out(recs[l], out) && !is_out(recs[l - 1], out)) recs[l].reg = recs[l - 1].reg;
  // A change at the very last record has already marked it with a hit, which is kept.
  if (!is_out(recs[l], out) && !marked(recs[l])) {
    mark(recs[l]);
    Map_pnt hit{};
    if (segment_hit(gp(recs[l - 1].pt), gp(recs[l].pt), tol, 0.0f, 1.0f, &hit)) {
      take_point(recs[l], hit);
    } else {
      const float e = leg_window(net[n], net[n + 1]);
      if (segment_hit(net[n], net[n + 1], tol, -e, 1.0f + e, &hit)) {
        take_point(recs[l], hit);
      } else if (n_front_edges == 1) {
        *as_type3 = true;
      }
    }
  }
  return 1;
}

// Fits a polynomial to the samples and looks for surfaces near both ends and near region changes.
// The windows treat the first sample as parameter 0 and the last as 1. Both ends are marked before
// the search, so a front that touches no surface still forms a piece. Returns 0 only when the fit
// fails.
int intersect_poly(int order, int n, Reg_pnt* recs, float* tol) {
  std::vector<GeoPoint> pts(static_cast<std::size_t>(n));
  for (int i = 0; i < n; i++) pts[i] = gp(recs[i].pt);
  std::vector<GeoPoint> coefs(static_cast<std::size_t>(order + 1));
  if (!FitPolyToCoords(order, n, pts.data(), coefs.data())) return 0;
  auto search = [&](float lo, float hi, int end_flag, Map_pnt* out, float* par) {
    return PolyIntsctSurfAtPar(GEO, order, coefs.data(), tol, &lo, &hi, end_flag, out, par, 0,
                               nullptr) != 0;
  };
  Map_pnt hit{};
  float par = 0.0f;
  mark(recs[0]);
  // The search window is -0.1 to 0.1; the wider limits are a second test on the parameter that
  // comes back.
  if (search(-0.1f, 0.1f, 0, &hit, &par) && par > -0.2f && par < 0.25f) take_point(recs[0], hit);
  region_changes(n, recs, 1, n - 2, [&](int k, Region* run) {
    // The window reaches from two samples before the change to one after it. With n = 11 and k = 5
    // it is 0.3 to 0.6, around a change between 0.4 and 0.5. A change at n - 2 uses the end window
    // instead.
    const float lo = k < n - 2 ? float(k - 2) / float(n - 1) : 0.9f;
    const float hi = k < n - 2 ? float(k + 1) / float(n - 1) : 1.1f;
    Map_pnt h{};
    float p = 0.0f;
    if (search(lo, hi, 1, &h, &p)) {
      take_point(recs[k - 1], h);
      take_point(recs[k], h);
      recs[k - 1].reg = run;
    }
  });
  const int l = n - 1;
  mark(recs[l]);
  if (search(0.9f, 1.1f, 1, &hit, &par) && par > 0.75f && par < 1.2f) take_point(recs[l], hit);
  return 1;
}

// A hit of the straight edge with a surface, at line parameter t.
struct LineHit {
  Map_pnt pt;
  float t;
};

// Hits the straight line with the model's surfaces, snaps the ends to near hits and fills the
// inner records pairwise along the line. Expects two records per region, the layout that
// crk_lib_Nucleate prepares. Returns early when both ends are already marked and lie in one
// region.
int intersect_line(int n, Reg_pnt* recs, int n_regions, float* tol) {
  if (recs[0].reg == recs[n - 1].reg && marked(recs[0]) && marked(recs[n - 1])) return 1;
  mark(recs[0]);
  mark(recs[n - 1]);
  GeoPoint a = gp(recs[0].pt), b = gp(recs[n - 1].pt);
  GeoLine line;
  GeoGenLine(&a, &b, &line);
  std::vector<LineHit> kept;
  // FIRST and NEXT step through a list held by the library, so the loop stops on null or when the
  // first surface comes round again.
  Fgeomdesc_attr* first = sas_g_surf(FIRST);
  for (Fgeomdesc_attr* d = first; d;) {
    if (d->level == 0 && d->geo_type != FREE_GEOT && d->geo_func && d->geo_func->hit_func) {
      Map_pnt mp{};
      float t = 0.0f;
      // Hits up to one percent beyond either end still count, so that an end lying just short of a
      // surface can be moved onto it.
      if (d->geo_func->hit_func(d, &line, &t, &mp) == 1 && t >= -0.01f && t <= 1.01f) {
        float ratio[2] = {1.0f, 1.0f};
        if (d->geo_func->maptol_func) d->geo_func->maptol_func(d, ratio);
        // The tolerance is converted to the surface's two parameter directions: a ratio of 2 with
        // tolerance 0.01 gives 0.02. Without a conversion function both ratios stay 1.
        mp.mu_tol = ratio[0] * *tol;
        mp.mv_tol = ratio[1] * *tol;
        mp.c_tol = *tol;
        mp.f_type = GEO;
        Face* face = nullptr;
        // Crossings closer than 0.001 in parameter count as one, as when two surfaces meet where
        // the line passes: 0.4000 and 0.4005 give a single hit.
        const bool near = std::any_of(kept.begin(), kept.end(),
                                      [&](const LineHit& h) { return std::fabs(h.t - t) < 0.001f; });
        if (!near && gbl_chk_mapface(GEO, &mp, d, &face) && face) {
          mp.face = face;
          // A hit within one percent of an end replaces that end's point. It also goes into kept,
          // so that a second surface at the same place is seen as a repeat.
          if (t <= 0.01f)
            recs[0].pt = mp;
          else if (t >= 0.99f)
            recs[n - 1].pt = mp;
          kept.push_back({mp, t});
        }
      }
    }
    d = sas_g_surf(NEXT);
    if (d == first) break;
  }
  // End hits have done their work by now; only true inner crossings may split the line.
  std::erase_if(kept, [](const LineHit& h) { return h.t <= 0.01f || h.t >= 0.99f; });
  // The walk starts in the region of the first record and changes sides at each crossing, taken in
  // order of parameter.
  Region* current = recs[0].reg;
  for (int i = 1; i < n_regions && 2 * i < n && !kept.empty(); i++) {
    auto it = std::min_element(kept.begin(), kept.end(),
                               [](const LineHit& x, const LineHit& y) { return x.t < y.t; });
    const Map_pnt hit = it->pt;
    kept.erase(it);
    // The crossing is stored twice, as the end of one piece and the start of the next. With three
    // regions and hits at 0.3 and 0.7, records 1 and 2 get the first, 3 and 4 the second.
    recs[2 * i - 1].pt = hit;
    recs[2 * i].pt = hit;
    Region* r1 = nullptr;
    Region* r2 = nullptr;
    // A face separates two regions: the record before the crossing gets the near one and the
    // record after it the far one, which becomes current.
    red_g_rf(hit.face, &r1, &r2);
    recs[2 * i - 1].reg = r1 == current ? current : r2;
    current = r1 == current ? r2 : r1;
    recs[2 * i].reg = current;
  }
  return 1;
}

// Handles exactly two records in fewer than two regions and refuses anything else. The first point
// stays fixed and only the second is moved to a surface.
int intersect_division(int n, Reg_pnt* recs, int n_regions, float* tol) {
  if (n >= 3 || n_regions >= 2 || n < 2) return 0;
  if (recs[0].reg == recs[1].reg && marked(recs[0]) && marked(recs[1])) return 1;
  mark(recs[0]);
  mark(recs[1]);
  const SegHit* best = nullptr;
  // The list must outlive best, which points into it.
  const std::vector<SegHit> hits = segment_hits(gp(recs[0].pt), gp(recs[1].pt), tol);
  // Among hits ahead of the start, the one nearest to parameter 1 wins: from 0.2, 0.9 and 1.3 it
  // is 0.9. With no such hit both points stay put, still marked.
  for (const SegHit& h : hits)
    if (h.par > 0.0f && (!best || std::fabs(h.par - 1.0f) < std::fabs(best->par - 1.0f))) best = &h;
  if (best) {
    recs[1].pt = best->pt;
    recs[1].reg = recs[0].reg;
  }
  return 1;
}

}  // namespace

// min_dist becomes the smallest nonzero distance between control points, at most twice the size.
// The tolerance is the lesser of half that distance and one percent of the size, but not below
// 0.00001. Size 10 with points 0.1 apart gives 0.05.
float crk_lib_InsertTolerance(float size, const CrkLibFlaw* flaw, float* min_dist) {
  float md = 2.0f * size;
  for (int i = 0; i < flaw->nctrl_pts; i++)
    for (int j = i + 1; j < flaw->nctrl_pts; j++) {
      const float a[3] = {flaw->ctrl_pts[i].x, flaw->ctrl_pts[i].y, flaw->ctrl_pts[i].z};
      const float b[3] = {flaw->ctrl_pts[j].x, flaw->ctrl_pts[j].y, flaw->ctrl_pts[j].z};
      const float d = dist3(a, b);
      // Coincident control points are passed over; a distance of 0 would push the tolerance down
      // to its floor.
      if (d > 0.0f && d < md) md = d;
    }
  if (min_dist) *min_dist = md;
  float tol = std::min(md / 2.0f, size / 100.0f);
  if (tol < 0.00001f) tol = 0.00001f;
  return tol;
}

// Chooses the search by edge type and leaves its answer in the records: marks at piece ends,
// points moved onto faces and, in some cases, corrected regions. An unknown type returns 0.
int crk_lib_IntersectFront(int edge_type, int n, Reg_pnt* recs, int* n_regions, float* tol,
                           int n_front_edges, float* min_dist) {
  if (n < 2 || !recs || !n_regions || !tol || !min_dist) return 0;
  // Vertex pointers at the two ends are dropped, since these points may be about to move.
  recs[0].pt.vt = nullptr;
  recs[n - 1].pt.vt = nullptr;
  Region* out = outside_region();
  switch (edge_type) {
    case 0: {
      bool as_type3 = false;
      if (!intersect_spline(n, recs, out, tol, n_front_edges, min_dist, &as_type3)) return 0;
      // The cubic works on the same records, including whatever the spline attempt has already
      // changed.
      return as_type3 ? intersect_poly(3, n, recs, tol) : 1;
    }
    case 1:
      return intersect_line(n, recs, *n_regions, tol);
    case 2:
    case 3:
    case 4:
      // A polynomial needs one point more than its order, so a cubic takes at least four.
      return n > edge_type ? intersect_poly(edge_type, n, recs, tol) : 0;
    case 6:
      return intersect_division(n, recs, *n_regions, tol);
    default:
      return 0;
  }
}

// Two marks bound one piece: four marks give 2, and so do five. crk_lib_AddInternEdge refuses the
// odd case because its marks must number exactly twice the count.
int crk_lib_NumInternEdge(int n, const Reg_pnt* recs, int* count) {
  int m = 0;
  for (int i = 0; i < n; i++) m += marked(recs[i]) ? 1 : 0;
  *count = m / 2;
  return 1;
}

// *count comes in as the room in edges and goes out as the number of edges made. Marks are taken
// in pairs, and pieces that run outside the body are passed over. first and last receive the outer
// ends of the edges actually made.
int crk_lib_AddInternEdge(int n, Reg_pnt* recs, float* tol, int* count, Edge** edges,
                          Map_pnt* first, Map_pnt* last) {
  if (n < 2 || !count || !edges) return 0;
  const int room = *count;
  Region* out = outside_region();
  // Two points on one real face: one edge across it.
  if (n == 2 && real_face(recs[0].pt) && real_face(recs[0].pt) == real_face(recs[1].pt)) {
    // The line is added straight on the shared face, and *count is 0 until that has worked.
    MapLine ml{recs[0].pt, recs[1].pt};
    Edge* e = nullptr;
    *count = 0;
    if (room < 1 || !GblAddNewEdge(&ml, &e) || !e) return 0;
    edges[0] = e;
    *count = 1;
    if (first) *first = recs[0].pt;
    if (last) *last = recs[1].pt;
    return 1;
  }
  std::vector<int> marks;
  for (int i = 0; i < n; i++)
    if (marked(recs[i])) marks.push_back(i);
  if (int(marks.size()) != 2 * room) {
    *count = 0;
    return 0;
  }
  int made = 0;
  bool have_first = false;
  // Steps by two, because the stretch between one piece's end and the next one's start is no edge.
  // Marks 0,3,4,7 give the pieces 0 to 3 and 4 to 7.
  for (std::size_t p = 0; p + 1 < marks.size(); p += 2) {
    const int s = marks[p], e = marks[p + 1];
    Region* reg = nullptr;
    if (n < 3) {
      // With only two records there is no inner one to name the region, so the record that is not
      // outside decides.
      reg = (recs[0].reg == recs[1].reg || is_out(recs[0], out)) ? recs[1].reg : recs[0].reg;
    } else {
      // One outside record between the marks drops the whole piece without failing the call.
      bool skip = false;
      for (int k = s + 1; k < e; k++)
        if (is_out(recs[k], out)) skip = true;
      if (skip) continue;
      reg = s + 1 < n ? recs[s + 1].reg : recs[s].reg;
    }
    if (!reg || reg == out) continue;
    const int npts = e - s + 1;
    if (npts < 2) {
      *count = made;
      return 0;
    }
    // This matters for two records with the second outside: reg then comes from the first, yet the
    // piece is dropped.
    const Region* piece_reg = s + 1 < n ? recs[s + 1].reg : nullptr;
    if (npts == 2 && (piece_reg == nullptr || piece_reg == out)) continue;
    std::vector<Map_pnt> pts(static_cast<std::size_t>(npts));
    for (int k = 0; k < npts; k++) {
      // The mark is stripped from the copies only; the caller's records keep theirs.
      pts[k] = recs[s + k].pt;
      if (reinterpret_cast<std::intptr_t>(pts[k].face) == 1) pts[k].face = nullptr;
    }
    CreateEdgeDsc dsc{{reg, GEO}, npts, pts.data()};
    Edge* edge = nullptr;
    if (made >= room || !GblCreateNewEdge(&dsc, tol, &edge) || !edge) {
      *count = made;
      return 0;
    }
    edges[made++] = edge;
    if (!have_first && first) *first = pts[0];
    have_first = true;
    if (last) *last = pts[npts - 1];
  }
  *count = made;
  return 1;
}

// The first point seeds the box, so the loop starts at 1. The layout is a minimum and maximum per
// axis, and without points the box is all zero.
int crk_lib_BoundBox(int n, const float (*pts)[3], float box[6]) {
  for (int k = 0; k < 3; k++) {
    box[2 * k] = n > 0 ? pts[0][k] : 0.0f;
    box[2 * k + 1] = box[2 * k];
  }
  for (int i = 1; i < n; i++)
    for (int k = 0; k < 3; k++) {
      box[2 * k] = std::min(box[2 * k], pts[i][k]);
      box[2 * k + 1] = std::max(box[2 * k + 1], pts[i][k]);
    }
  return 1;
}

// Gathers the regions the edges lie in, each once. *count is the room on entry and the number
// found on return. *regions may be replaced by a larger array, so the caller must free the pointer
// it holds afterwards.
int crk_lib_NumRegionsOfEdges(int n, Edge** edges, int* count, Region*** regions) {
  std::vector<Region*> found;
  for (int i = 0; i < n; i++) {
    Edge* e = edges[i];
    if (!e) continue;
    Edgeuse* eu = nullptr;
    red_g_eue(e, FIRST, &eu);
    // Only the first use of an edge is looked at, and it leads to a region only when it hangs
    // directly on a shell. Other edges contribute nothing.
    if (!eu || eu->upptr != SHELL || !eu->up.eus_ptr) continue;
    Region* r = eu->up.eus_ptr->sr_ptr;
    if (r && std::find(found.begin(), found.end(), r) == found.end()) found.push_back(r);
  }
  if (int(found.size()) > *count || !*regions) {
    // The old array is freed without copying, since the full list is written just below.
    const int room = int(found.size()) + 10;
    auto* grown = static_cast<Region**>(utl_calloc(unsigned(room), sizeof(Region*)));
    if (*regions) utl_free(*regions);
    *regions = grown;
  }
  for (std::size_t i = 0; i < found.size(); i++) (*regions)[i] = found[i];
  *count = int(found.size());
  return 1;
}

namespace {

// Appends an edge to a heap list that grows by step.
void append(Edge*** list, int* n, int* room, Edge* e, int step) {
  // An edge already in the list is not stored twice, so callers may offer the same edge
  // repeatedly.
  for (int i = 0; i < *n; i++)
    if ((*list)[i] == e) return;
  // A null list is allocated even if room claims space. An empty list with step 10 gets 10 slots,
  // and the old array is freed after copying.
  if (*n >= *room || !*list) {
    const int grown = std::max(*room, *n) + step;
    auto* l = static_cast<Edge**>(utl_calloc(unsigned(grown), sizeof(Edge*)));
    for (int i = 0; i < *n; i++) l[i] = (*list)[i];
    if (*list) utl_free(*list);
    *list = l;
    *room = grown;
  }
  (*list)[(*n)++] = e;
}

// The first face of both vertices that is not a crack face.
Face* common_face(Vertex* a, Vertex* b) {
  const std::vector<Face*> fb = crk_vt_faces(b);
  for (Face* f : crk_vt_faces(a))
    if (!sas_FaceIsPartOfCrk(f) && std::find(fb.begin(), fb.end(), f) != fb.end()) return f;
  return nullptr;
}

// The edge between two vertices of a face: an existing one, or one added
// on the face. Null when neither.
Edge* join_on_face(Vertex* a, Vertex* b, Face* f, float* tol, bool* existed) {
  Edge* e = nullptr;
  *existed = false;
  // The search goes by the two vertices alone; the face is not consulted until an edge has to be
  // made.
  if (EdgesBtwnTips(a, b, &e) && e) {
    *existed = true;
    return e;
  }
  e = nullptr;
  if (!AddEdgeOnFace(a, b, f, tol, &e)) return nullptr;
  red_setmodel(GEO_MODEL);
  return e;
}

GeoPoint vxyz(Vertex* v) { return crk_xyz(v); }

float dot(GeoPoint a, GeoPoint b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
GeoPoint sub(GeoPoint a, GeoPoint b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
GeoPoint cross(GeoPoint a, GeoPoint b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float norm(GeoPoint a) { return std::sqrt(dot(a, a)); }

bool in_box(const float box[6], GeoPoint p, float widen) {
  return p.x >= box[0] - widen && p.x <= box[1] + widen && p.y >= box[2] - widen &&
         p.y <= box[3] + widen && p.z >= box[4] - widen && p.z <= box[5] + widen;
}

// Where the cutting plane (through p0, normal nrm) crosses an edge of the
// face that is no crack edge and does not touch cur; the closest point on
// that edge. 1 with *ep.
int other_edge_point(Face* f, Vertex* cur, GeoPoint p0, GeoPoint nrm, float tol,
                     const float box[6], EdgPnt* ep) {
  for (Edge* e : crk_face_edges(f)) {
    if (sas_EdgeIsPartOfCrk(e)) continue;
    Vertex* a = nullptr;
    Vertex* b = nullptr;
    red_g_ve(e, &a, &b);
    if (!a || !b || a == cur || b == cur) continue;
    const GeoPoint pa = vxyz(a), pb = vxyz(b);
    // Signed distances of the edge's ends from the plane. With 2 and -1, the crossing lies at t =
    // 2/3 from the first end.
    const float da = dot(nrm, sub(pa, p0)), db = dot(nrm, sub(pb, p0));
    // Equal signs mean that the edge does not cross. Equal values cover an edge parallel to the
    // plane and keep the division below from having a zero divisor.
    if (da == db || da * db > 0.0f) continue;
    const float t = da / (da - db);
    if (t < 0.0f || t > 1.0f) continue;
    GeoPoint q{pa.x + t * (pb.x - pa.x), pa.y + t * (pb.y - pa.y), pa.z + t * (pb.z - pa.z)};
    // A crossing within tolerance of p0 on all three axes is the starting point itself and would
    // make no progress.
    if (std::fabs(q.x - p0.x) < tol && std::fabs(q.y - p0.y) < tol && std::fabs(q.z - p0.z) < tol)
      continue;
    if (!in_box(box, q, tol)) continue;
    // A fresh copy for each edge, as the call takes the tolerance by pointer.
    float t2 = tol;
    if (gbl_i_clstpt_edge(GEO, &t2, e, &q, ep, 0)) return 1;
  }
  return 0;
}

// The face among the list that the line from probe to s hits (no crack
// faces); 1 with *face.
int hit_face_in_list(const std::vector<Face*>& faces, GeoPoint probe, GeoPoint s, Face** face) {
  GeoLine line;
  GeoGenLine(&probe, &s, &line);
  for (Face* f : faces) {
    if (sas_FaceIsPartOfCrk(f)) continue;
    Fgeomdesc_attr* d = sas_p<Fgeomdesc_attr>(sas_face(GET_F_GEOMDESC, sas_w(f->a_ptr)));
    if (!d || !d->geo_func || !d->geo_func->hit_func) continue;
    Map_pnt mp{};
    float t = 0.0f;
    if (d->geo_func->hit_func(d, &line, &t, &mp) != 1) continue;
    mp.face = f;
    Edgeuse* eu = nullptr;
    // The line hits the surface that carries the face, which can extend past it, so the point must
    // also lie inside the face or close to its boundary.
    if (red_i_finclsn(&mp, f) || red_i_proxfbdry(&mp, f, &eu)) {
      *face = f;
      return 1;
    }
  }
  return 0;
}

}  // namespace

// Finds or makes the vertex at pt: an existing vertex is used as it is, an edge is split, and a
// face gets a new vertex. A point on none of these fails. On success pt is overwritten with the
// vertex's position, so callers go on with model coordinates.
int crk_lib_AddEndPt(float pt[3], float* tol, Vertex** v) {
  red_setmodel(GEO_MODEL);
  Map_pnt mp{};
  mp.x = pt[0];
  mp.y = pt[1];
  mp.z = pt[2];
  mp.c_tol = *tol;
  mp.f_type = GEO;
  Vertex* vt = nullptr;
  Edge* e = nullptr;
  Face* f = nullptr;
  Region* r = nullptr;
  const int kind = gbl_chk_point(GEO, tol, &mp, &vt, &e, &f, &r);
  red_setmodel(GEO_MODEL);
  switch (kind) {
    case GBL_ON_VERTEX:
      break;
    case GBL_ON_EDGE: {
      // The point is first moved to the closest place on the edge, and the split is made there.
      GeoPoint p{mp.x, mp.y, mp.z};
      EdgPnt ep{};
      if (!gbl_i_clstpt_edge(GEO, tol, e, &p, &ep, 0) || !gbl_spt_ge(&ep)) {
        uikglobal.gbl_message(0, "Could not add vertex to edge.");
        return 0;
      }
      VtxPnt vp{};
      // The vertex created by the split is then looked up by its position.
      GeoPoint q{ep.x, ep.y, ep.z};
      if (!gbl_clstpt_vertex(GEO, tol, &q, &vp, 0) || !vp.vertex) {
        uikglobal.gbl_message(0, "Vertex not found on edge.");
        return 0;
      }
      vt = vp.vertex;
      break;
    }
    case GBL_ON_FACE:
      mp.face = f;
      if (!red_a_gv(FACE, GEO, &mp, &vt, f) || !vt) {
        uikglobal.gbl_message(0, "Vertex could not be added to face.");
        return 0;
      }
      break;
    default:
      uikglobal.gbl_message(0, "Point not close to any face.");
      return 0;
  }
  red_setmodel(GEO_MODEL);
  const GeoPoint p = vxyz(vt);
  pt[0] = p.x;
  pt[1] = p.y;
  pt[2] = p.z;
  *v = vt;
  return 1;
}

// Joins two points along the model's surface. Points on a common face need one edge; otherwise the
// path follows a cutting plane from face to face, splitting edges on the way. *edges may be null
// or a utl_ heap array with room for *count entries. It may be replaced, and edges already stored
// stay in it after a failure.
int crk_lib_AddSurfEdge(float p0[3], float p1[3], float plane_pt[3], float* tol, float box[6],
                        int* count, Edge*** edges) {
  int room = *edges ? *count : 0;
  *count = 0;
  Vertex* v0 = nullptr;
  Vertex* v1 = nullptr;
  if (!crk_lib_AddEndPt(p0, tol, &v0) || !crk_lib_AddEndPt(p1, tol, &v1)) return 0;
  red_setmodel(GEO_MODEL);
  // Both points landed on one vertex, which counts as success with no edges.
  if (v0 == v1) return 1;
  bool existed = false;
  if (Face* f = common_face(v0, v1)) {
    Edge* e = join_on_face(v0, v1, f, tol, &existed);
    if (!e) {
      uikglobal.gbl_message(0, "No valid edge on face between points.");
      return 0;
    }
    if (existed) uikglobal.gbl_message(0, "Edge exists on face between points.");
    append(edges, count, &room, e, 10);
    return 1;
  }
  // The cutting plane through p0, p1 and the plane point.
  const GeoPoint a{p0[0], p0[1], p0[2]}, b{p1[0], p1[1], p1[2]};
  const GeoPoint pp{plane_pt[0], plane_pt[1], plane_pt[2]};
  GeoPoint nrm = cross(sub(b, a), sub(pp, a));
  const float nlen = norm(nrm);
  // Three points in a line span no plane; this too ends as success with no edges. The negated test
  // also catches a value that is not a number.
  if (!(nlen > 0.0f)) return 1;
  nrm = {nrm.x / nlen, nrm.y / nlen, nrm.z / nlen};
  // The first face.
  std::vector<Face*> start;
  for (Face* f : crk_vt_faces(v0))
    if (!sas_FaceIsPartOfCrk(f)) start.push_back(f);
  if (start.empty()) return 1;
  // A single candidate needs no search. With several, lines from a probe point beside the chord
  // decide which face the path enters first.
  Face* face = start.size() == 1 ? start[0] : nullptr;
  if (!face) {
    const float len = norm(sub(b, a));
    const GeoPoint m{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    const GeoPoint d{(b.x - a.x) / len, (b.y - a.y) / len, (b.z - a.z) / len};
    // This vector lies in the cutting plane at right angles to the chord, so the probe stands one
    // chord length from the middle.
    GeoPoint side = cross(nrm, d);
    GeoPoint probe{m.x + len * side.x, m.y + len * side.y, m.z + len * side.z};
    // The probe is moved to the other side when it faces away from the plane point, so that point
    // decides which way the path goes.
    if (dot(sub(probe, m), sub(pp, m)) < 0.0f) probe = {m.x - len * side.x, m.y - len * side.y,
                                                         m.z - len * side.z};
    // Aims at 100 places from one percent along the chord to its far end; the first face hit is
    // taken.
    for (int k = 1; k <= 100 && !face; k++) {
      const float t = len * float(k) / 100.0f;
      const GeoPoint s{a.x + t * d.x, a.y + t * d.y, a.z + t * d.z};
      hit_face_in_list(start, probe, s, &face);
    }
    if (!face) return 0;
  }
  // The walk over the faces.
  Vertex* cur = v0;
  // The bound makes the walk end even if the faces lead round in a circle.
  for (int steps = 0; steps < 10000; steps++) {
    EdgPnt ep{};
    float wide[6];
    for (int k = 0; k < 3; k++) {
      // Half the extent is added on either side, which doubles the box: 0 to 4 becomes -2 to 6.
      // Only the second attempt uses it, with twice the tolerance.
      const float half = (box[2 * k + 1] - box[2 * k]) / 2.0f;
      wide[2 * k] = box[2 * k] - half;
      wide[2 * k + 1] = box[2 * k + 1] + half;
    }
    if (!other_edge_point(face, cur, a, nrm, *tol, box, &ep) &&
        !other_edge_point(face, cur, a, nrm, 2.0f * *tol, wide, &ep))
      return 0;
    GeoPoint q{ep.x, ep.y, ep.z};
    // The result is not tested here. The lookup that follows decides, and it ends the walk if no
    // vertex is found at the crossing or if it is the current one.
    gbl_spt_ge(&ep);
    red_setmodel(GEO_MODEL);
    VtxPnt vp{};
    if (!gbl_clstpt_vertex(GEO, tol, &q, &vp, 0) || !vp.vertex || vp.vertex == cur) return 0;
    red_setmodel(GEO_MODEL);
    Vertex* next = vp.vertex;
    Edge* e = join_on_face(cur, next, face, tol, &existed);
    if (e) append(edges, count, &room, e, 10);
    Face* prev_face = face;
    cur = next;
    face = nullptr;
    for (Face* f : crk_vt_faces(cur)) {
      // The way on must leave the last face and avoid crack faces; a face that already holds the
      // new edge is ruled out too.
      if (f == prev_face || sas_FaceIsPartOfCrk(f)) continue;
      const std::vector<Edge*> fe = crk_face_edges(f);
      if (e && std::find(fe.begin(), fe.end(), e) != fe.end()) continue;
      face = f;
      break;
    }
    // Tested before the missing-face check, because the walk can finish here even when no further
    // face was found.
    if (Face* f = common_face(cur, v1)) {
      Edge* last = join_on_face(cur, v1, f, tol, &existed);
      if (!last) {
        uikglobal.gbl_message(0, "No valid edge on face between points.");
        return 0;
      }
      append(edges, count, &room, last, 10);
      return 1;
    }
    if (!face) return 0;
  }
  return 0;
}

int crk_lib_Transition(Vertex* v0, Vertex* v1, float plane_pt[3], float* tol, float box[6],
                       int* count, Edge*** edges) {
  const GeoPoint a = vxyz(v0), b = vxyz(v1);
  // The vertices are passed on as positions, and crk_lib_AddEndPt looks them up again. Its
  // snapping writes to these copies.
  float p0[3] = {a.x, a.y, a.z}, p1[3] = {b.x, b.y, b.z};
  return crk_lib_AddSurfEdge(p0, p1, plane_pt, tol, box, count, edges);
}

// Collects the end vertices of all new edges and joins those that meet on a face inside the body,
// so that crack pieces on both sides of an interface share edges there. A face with two such
// vertices gets one edge, and one with three gets up to two.
int crk_lib_AddInterfaceEdge(float* tol, int n_edges, CrkLibEdge* lib, int* count,
                             Edge*** out) {
  int room = *out ? *count : 0;
  *count = 0;
  std::vector<Vertex*> ends;
  auto add_end = [&](Vertex* v) {
    if (v && std::find(ends.begin(), ends.end(), v) == ends.end()) ends.push_back(v);
  };
  for (int i = 0; i < n_edges; i++)
    for (int k = 0; k < lib[i].num_new; k++)
      if (auto* e = static_cast<Edge*>(lib[i].new_edges[k])) {
        Vertex* a = nullptr;
        Vertex* b = nullptr;
        red_g_ve(e, &a, &b);
        add_end(a);
        add_end(b);
      }
  red_setmodel(GEO_MODEL);
  // A pair is met from both of its vertices. The second time join_on_face finds the existing edge
  // and append drops the repeat.
  auto add = [&](Vertex* v, Vertex* w, Face* f) {
    bool existed = false;
    Edge* e = join_on_face(v, w, f, tol, &existed);
    if (!e) return false;
    append(out, count, &room, e, 5);
    return true;
  };
  for (Vertex* v : ends)
    for (Face* f : crk_vt_faces(v)) {
      Faceuse* fu = f->ffu_ptr;
      // Faces with an outside use on either side are skin, not an interface between two regions.
      if (!fu || fu->orientation == OUTSIDE ||
          (fu->fufu_mate_ptr && fu->fufu_mate_ptr->orientation == OUTSIDE))
        continue;
      std::vector<Vertex*> others;
      for (Vertex* w : crk_face_vertices(f))
        if (w != v && std::find(ends.begin(), ends.end(), w) != ends.end()) others.push_back(w);
      if (others.size() == 1) {
        if (!add(v, others[0], f)) return 0;
      } else if (others.size() == 2) {
        Vertex* t[3] = {v, others[0], others[1]};
        float len[3];
        for (int k = 0; k < 3; k++) len[k] = norm(sub(vxyz(t[k]), vxyz(t[(k + 1) % 3])));
        // Sides shorter than the longest are joined, leaving the triangle open: lengths 3, 4 and 5
        // give the edges of 3 and 4.
        const float longest = std::max({len[0], len[1], len[2]});
        for (int k = 0; k < 3; k++)
          if (len[k] < longest && !add(t[k], t[(k + 1) % 3], f)) return 0;
      }
    }
  return 1;
}

namespace {

// The working lists of one insertion, freed on every exit.
struct Work {
  Edge** surf = nullptr;
  Edge** iface = nullptr;
  Region** regions = nullptr;
  Face** faces = nullptr;
  Edge** split = nullptr;
  ~Work() {
    for (void* p : {static_cast<void*>(surf), static_cast<void*>(iface),
                    static_cast<void*>(regions), static_cast<void*>(faces),
                    static_cast<void*>(split)})
      if (p) utl_free(p);
    // Runs on early returns as well, because it sits in the destructor. The frees above release
    // the arrays only, not the edges, faces and regions they point to.
    gsw_clr_defseg();
  }
};

// Swaps the old list for n zeroed slots, or null for n = 0. num_new stays 0 until the caller has
// something to count.
void set_new_edges(CrkLibEdge& e, int n) {
  if (e.new_edges) utl_free(e.new_edges);
  e.new_edges = n > 0 ? static_cast<void**>(utl_calloc(unsigned(n), sizeof(void*))) : nullptr;
  e.num_new = 0;
}

int fail_echo(const char* text) {
  utl_echo("%s", text);
  return 0;
}

// A flaw may reach past the body (the parts outside are cut off), but not
// by more than the model's own size: a point farther out is no flaw of this
// model, and the edges through it would be cut into pieces without end.
bool far_outside(const float p[3], const float center[3], float half_size) {
  // Without a positive size there is nothing to measure against, so the test is switched off.
  if (!(half_size > 0.0f)) return false;
  // Applies per axis from the centre: a half size of 2 around 0 allows coordinates from -8 to 8.
  const float reach = 4.0f * half_size;
  // Written as a negated comparison so that a coordinate that is not a number counts as outside.
  for (int c = 0; c < 3; c++)
    if (!(std::fabs(p[c] - center[c]) <= reach)) return true;
  return false;
}

// "" when every point of the flaw lies within reach of the model.
std::string flaw_outside(const CrkLibFlaw* flaw, const float center[3], float half_size) {
  // Only the first offending point is described, control points before edge points.
  char text[200];
  for (int i = 0; i < flaw->nctrl_pts; i++) {
    const CrkLibCtrlPt& c = flaw->ctrl_pts[i];
    const float p[3] = {c.x, c.y, c.z};
    if (!far_outside(p, center, half_size)) continue;
    std::snprintf(text, sizeof text, "control point %d (%g %g %g)", i, double(p[0]),
                  double(p[1]), double(p[2]));
    return text;
  }
  for (int i = 0; i < flaw->nlib_edges; i++) {
    const CrkLibEdge& e = flaw->edge_lib[i];
    for (int k = 0; k < e.num_pts && e.pts; k++) {
      if (!far_outside(e.pts[k], center, half_size)) continue;
      std::snprintf(text, sizeof text, "point %d (%g %g %g) of edge %d", k, double(e.pts[k][0]),
                    double(e.pts[k][1]), double(e.pts[k][2]), i);
      return text;
    }
  }
  return "";
}

}  // namespace

// Returns 0 at the first step that fails, otherwise the answer of the crack's initiate message.
// Interior edges come first because they settle where the control points end up; vertices and
// mouth edges start from those moved points. The flaw's control points, edge points and edge lists
// are changed along the way.
int crk_lib_Nucleate() {
  CrkLibFlaw* flaw = crk_lib_Flaw();
  if (flaw->nctrl_pts < 1 || flaw->nlib_edges < 1) return 0;
  Work work;
  red_setmodel(GEO_MODEL);
  std::vector<float> cpts;
  for (int i = 0; i < flaw->nctrl_pts; i++) {
    cpts.push_back(flaw->ctrl_pts[i].x);
    cpts.push_back(flaw->ctrl_pts[i].y);
    cpts.push_back(flaw->ctrl_pts[i].z);
  }
  float box[6];
  crk_lib_BoundBox(flaw->nctrl_pts, reinterpret_cast<const float(*)[3]>(cpts.data()), box);
  float center[3], size = 0.0f, min_dist = 0.0f;
  gbl_chk_modelsize(center, &size);
  float reach_center[3] = {center[0], center[1], center[2]}, reach_size = size;
  if (!(reach_size > 0.0f)) red_chk_modelbndbox(reach_center, &reach_size);  // no box kept yet
  red_setmodel(GEO_MODEL);
  // Checked before any edge is made, so a flaw that is too far away changes nothing in the model.
  const std::string far = flaw_outside(flaw, reach_center, reach_size);
  if (!far.empty()) {
    utl_echo("crk_lib_Nucleate: flaw %s lies farther outside the model than its size.\n",
             far.c_str());
    return fail_echo("crk_lib_Nucleate: Interior crack edge not added.\n");
  }
  float tol = crk_lib_InsertTolerance(size, flaw, &min_dist);
  Region* out = outside_region();

  int n_front_edges = 0;
  // Counts the front edges; with exactly one, a spline that meets no surface is reworked as a
  // cubic.
  for (int i = 0; i < flaw->nlib_edges; i++) n_front_edges += flaw->edge_lib[i].location == 0;
  bool crosses = false;
  // Interior edges.
  for (int i = 0; i < flaw->nlib_edges; i++) {
    CrkLibEdge& e = flaw->edge_lib[i];
    if (e.location != 0) continue;
    if (!step_ok("interior")) return fail_echo("crk_lib_Nucleate: Interior crack edge not added.\n");
    int n = e.num_pts;
    if (n < 2 || !e.pts) return fail_echo("crk_lib_Nucleate: Interior crack edge not added.\n");
    std::vector<GeoPoint> pts(static_cast<std::size_t>(n));
    for (int k = 0; k < n; k++) pts[k] = {e.pts[k][0], e.pts[k][1], e.pts[k][2]};
    std::vector<Reg_pnt> recs(static_cast<std::size_t>(n));
    // The region check uses a tenth of the tolerance, unless that is already at its floor.
    float ctol = tol == 0.00001f ? tol : tol / 10.0f;
    int n_regions = 0;
    if (!gbl_chk_PtsInSameReg(GEO, n, pts.data(), &ctol, recs.data(), &n_regions, 0))
      return fail_echo("crk_lib_Nucleate: Interior crack edge not added.\n");
    red_setmodel(GEO_MODEL);
    for (Reg_pnt& r : recs) r.pt.face = nullptr;  // no piece ends yet
    // Leading and trailing points outside the body.
    int lead = 0;
    while (lead < n / 2 && is_out(recs[lead], out) && is_out(recs[lead + 1], out)) lead++;
    // An end point is dropped only if its inner neighbour is outside too, so one outside point
    // stays to bracket the crossing. With two outside, three inside and one outside, lead is 1 and
    // trail 0. The limits at n / 2 keep the two cuts from meeting.
    int trail = 0;
    while (n - 1 - trail > n / 2 && is_out(recs[n - 1 - trail], out) &&
           is_out(recs[n - 2 - trail], out))
      trail++;
    recs = std::vector<Reg_pnt>(recs.begin() + lead, recs.end() - trail);
    n = int(recs.size());
    if (n_regions > 1) crosses = true;
    if (e.edge_type == 1 && n_regions > 1) {
      // A two-point line with one end outside needs no extra records: the outside end takes the
      // region of the inner one.
      if (n == 2 && is_out(recs[0], out) != is_out(recs[1], out)) {
        (is_out(recs[0], out) ? recs[0] : recs[1]).reg =
            (is_out(recs[0], out) ? recs[1] : recs[0]).reg;
      } else if (!(n == 2 && is_out(recs[0], out) && is_out(recs[1], out))) {
        // Other straight edges get two records per region with only the outer ones filled;
        // intersect_line sets the inner pairs.
        std::vector<Reg_pnt> wide(static_cast<std::size_t>(2 * n_regions));
        wide[0] = recs[0];
        wide.back() = recs[n - 1];
        recs = wide;
        n = int(recs.size());
      }
    }
    if (!crk_lib_IntersectFront(e.edge_type, n, recs.data(), &n_regions, &tol, n_front_edges,
                                &min_dist))
      return fail_echo("crk_lib_Nucleate: Interior crack edge not added.\n");
    int k = 0;
    crk_lib_NumInternEdge(n, recs.data(), &k);
    set_new_edges(e, k);
    Map_pnt first{}, last{};
    int made = k;
    if (k == 0 || !crk_lib_AddInternEdge(n, recs.data(), &tol, &made,
                                         reinterpret_cast<Edge**>(e.new_edges), &first, &last))
      return fail_echo("crk_lib_Nucleate: Interior crack edge not added.\n");
    e.num_new = k;
    red_setmodel(GEO_MODEL);
    // The trimmed front ends go back to the control points, which edges refer to by index, so a
    // mouth edge using the same point starts where the front meets the surface.
    CrkLibCtrlPt& c0 = flaw->ctrl_pts[e.ctrl_pt0];
    CrkLibCtrlPt& c1 = flaw->ctrl_pts[e.ctrl_pt1];
    c0.x = first.x, c0.y = first.y, c0.z = first.z;
    c1.x = last.x, c1.y = last.y, c1.z = last.z;
  }
  // Vertices at the control points inside the body.
  if (!step_ok("vertex")) return 0;
  for (int i = 0; i < flaw->nctrl_pts; i++) {
    CrkLibCtrlPt& c = flaw->ctrl_pts[i];
    GeoPoint p{c.x, c.y, c.z};
    Region* r = nullptr;
    red_setmodel(GEO_MODEL);
    // A control point for which no region is found simply stays without a vertex.
    if (!gbl_chk_region(GEO, &p, &r)) continue;
    Map_pnt mp{};
    mp.x = c.x, mp.y = c.y, mp.z = c.z;
    mp.c_tol = tol;
    mp.f_type = GEO;
    Vertex* v = nullptr;
    if (gbl_add_vertex(&mp, &tol, 0, &v) && v) {
      red_setmodel(GEO_MODEL);
      const GeoPoint q = vxyz(v);
      // The vertex may sit slightly off the requested place, so its own position is taken over.
      c.x = q.x, c.y = q.y, c.z = q.z;
      c.vertex = v;
    }
  }
  red_setmodel(GEO_MODEL);
  for (int i = 0; i < flaw->nlib_edges; i++) {
    CrkLibEdge& e = flaw->edge_lib[i];
    // Stored edge points follow the moved control points at both ends; the points between them
    // keep their values.
    if (e.num_pts < 2 || !e.pts) continue;
    const CrkLibCtrlPt& c0 = flaw->ctrl_pts[e.ctrl_pt0];
    const CrkLibCtrlPt& c1 = flaw->ctrl_pts[e.ctrl_pt1];
    e.pts[0][0] = c0.x, e.pts[0][1] = c0.y, e.pts[0][2] = c0.z;
    float* l = e.pts[e.num_pts - 1];
    l[0] = c1.x, l[1] = c1.y, l[2] = c1.z;
  }
  // Mouth edges on the surface.
  for (int i = 0; i < flaw->nlib_edges; i++) {
    CrkLibEdge& e = flaw->edge_lib[i];
    if (e.location != 1) continue;
    if (!step_ok("surface")) return 0;
    CrkLibCtrlPt& c0 = flaw->ctrl_pts[e.ctrl_pt0];
    CrkLibCtrlPt& c1 = flaw->ctrl_pts[e.ctrl_pt1];
    float p0[3] = {c0.x, c0.y, c0.z}, p1[3] = {c1.x, c1.y, c1.z};
    // Twenty slots are a starting size, as crk_lib_AddSurfEdge can enlarge the list.
    set_new_edges(e, 20);
    int n = 20;
    Edge** list = reinterpret_cast<Edge**>(e.new_edges);
    const int ok = crk_lib_AddSurfEdge(p0, p1, flaw->plane_pt, &tol, box, &n, &list);
    // Stored before ok is tested: the callee may have freed the old array, and the edge must not
    // keep pointing to it.
    e.new_edges = reinterpret_cast<void**>(list);
    e.num_new = n;
    red_setmodel(GEO_MODEL);
    if (!ok) return 0;
    // Success without edges, as when both ends fall on one vertex, is no use for a mouth edge.
    if (n == 0) return fail_echo("crk_lib_Nucleate: Surface crack edge not added.\n");
  }
  // Edges along region interfaces.
  int n_iface = 0;
  // Needed only when some front edge passes through more than one region. The list starts with a
  // single slot and grows as required.
  if (crosses) {
    if (!step_ok("interface")) return 0;
    n_iface = 1;
    work.iface = static_cast<Edge**>(utl_calloc(1, sizeof(Edge*)));
    if (!crk_lib_AddInterfaceEdge(&tol, flaw->nlib_edges, flaw->edge_lib, &n_iface, &work.iface))
      return 0;
  }
  // All new edges, each once.
  std::vector<Edge*> all;
  for (int i = 0; i < flaw->nlib_edges; i++) {
    const CrkLibEdge& e = flaw->edge_lib[i];
    for (int k = 0; k < e.num_new; k++) {
      auto* x = static_cast<Edge*>(e.new_edges[k]);
      if (!x) return 0;
      if (std::find(all.begin(), all.end(), x) == all.end()) all.push_back(x);
    }
  }
  for (int k = 0; k < n_iface; k++)
    if (work.iface[k] && std::find(all.begin(), all.end(), work.iface[k]) == all.end())
      all.push_back(work.iface[k]);
  // Faces from the loops, region by region.
  if (!step_ok("faces")) return 0;
  red_setmodel(GEO_MODEL);
  // The room for five can be outgrown; the call then swaps the array in work, whose destructor
  // frees whichever one is there at the end.
  int n_reg = 5;
  work.regions = static_cast<Region**>(utl_calloc(5, sizeof(Region*)));
  crk_lib_NumRegionsOfEdges(int(all.size()), all.data(), &n_reg, &work.regions);
  if (n_reg == 0) return 0;
  // Goes in as capacity and comes back as the number of faces.
  int n_faces = n_reg + 5, n_split = 5;
  work.faces = static_cast<Face**>(utl_calloc(unsigned(n_faces), sizeof(Face*)));
  work.split = static_cast<Edge**>(utl_calloc(unsigned(n_split), sizeof(Edge*)));
  int made = 0;
  if (n_reg == 1)
    made = crk_lib_FaceFromEdges(&tol, int(all.size()), all.data(), work.regions[0], &n_faces,
                                 &work.faces, &n_split, &work.split);
  else
    made = crk_lib_FaceFromEdgesInReg(&tol, int(all.size()), all.data(), n_reg, work.regions,
                                      &n_faces, &work.faces);
  red_setmodel(GEO_MODEL);
  if (!made || n_faces < 1) return 0;
  // The collection below only points into this vector, which must therefore stay alive and
  // unchanged until the crack has been initiated.
  std::vector<_FaceData> data;
  for (int i = 0; i < n_faces; i++)
    if (work.faces[i]) data.push_back({work.faces[i], 0});
  _gblFaceCollection col{int(data.size()), data.data()};
  // Checked before a crack object exists, so faces that do not hang together leave none behind.
  if (!step_ok("normals") || !red_ChkFaceNormals(&col))
    return fail_echo("crk_lib_Nucleate: Collected faces not all adjacent.\n");
  red_setmodel(GEO_MODEL);
  if (!step_ok("crack")) return 0;
  const auto crack =
      static_cast<OdcObject>(OdcSendFactoryMsg(&ThreeDCrkClassRec, "new", CRK_TYPE_THREED, 0));
  if (!crack) return 0;
  // This answer becomes the function's result; the reply to setFrontRegion is not looked at.
  const int result = static_cast<int>(OdcSendMsg(crack, "initiate", OdcPtrArg(&col)));
  OdcSendMsg(crack, "setFrontRegion", flaw->front_region, OdcPtrArg(&flaw->front_radius));
  red_setmodel(GEO_MODEL);
  return result;
}
