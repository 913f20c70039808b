// The interior edges of a flaw: a control edge's classified chain has its
// ends moved onto the model's surfaces and its region crossings marked,
// and then becomes one model edge per marked piece.
#include <cmath>
#include <cstdint>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Gbl/gbl_newgeom.h"
#include "Red/red_addmanif.h"
#include "Red/red_ops.h"
#include "Spl/spl.h"
#include "Utl/utl_mem.h"

namespace {

// Turns a control edge's chain of region-classified points into model edges.
// crk_lib_IntersectFront moves the chain's ends and region crossings onto model faces,
// crk_lib_NumInternEdge counts the pieces, and crk_lib_AddInternEdge creates an edge for each
// piece that does not lie outside. The steps communicate through the caller's records, changed in
// place: a non-null face marks the end of a piece. Where no face was found, the address 1 serves
// as a placeholder; it must not be dereferenced or handed to the modeller.
Face* mark() { return reinterpret_cast<Face*>(std::intptr_t(1)); }
bool marked(const Reg_pnt& r) { return r.pt.face != nullptr; }
bool real_face(const Reg_pnt& r) { return r.pt.face != nullptr && r.pt.face != mark(); }
GeoPoint xyz(const Reg_pnt& r) { return {r.pt.x, r.pt.y, r.pt.z}; }

struct Hit {
  float t;
  Map_pnt pt;
};

// The hits of the straight line from a to b on the model's faces (each
// mapped onto its face), in the order the surfaces were met.
std::vector<Hit> line_hits(GeoPoint a, GeoPoint b, float* tol) {
  // The direction is b - a without normalising, and callers read t accordingly: 0 at a, 1 at b,
  // and values outside that range beyond the ends.
  GeoLine line{a, {b.x - a.x, b.y - a.y, b.z - a.z}};
  int count = 0;
  Map_pnt* pts = nullptr;
  Fgeomdesc_attr** descs = nullptr;
  float* pars = nullptr;
  LineIntsctSurf(0, tol, &a, &line, &count, &pts, &descs, &pars, 0, nullptr);
  std::vector<Hit> out;
  for (int i = 0; i < count; ++i)
    if (pts[i].face) out.push_back({pars[i], pts[i]});
  // The three arrays come back allocated and are released here, the descriptors too, although they
  // are not used.
  if (pts) utl_free(pts);
  if (descs) utl_free(descs);
  if (pars) utl_free(pars);
  return out;
}

// The first hit with lo <= t <= hi replaces the record's point.
bool take_first_hit(const std::vector<Hit>& hits, float lo, float hi, Reg_pnt& rec) {
  // Takes the first match in list order, which need not be the one with the smallest t.
  for (const Hit& h : hits)
    if (h.t >= lo && h.t <= hi) {
      rec.pt = h.pt;
      rec.pt.vt = nullptr;
      return true;
    }
  return false;
}

// One end of a spline chain: the segment from the end record towards its
// neighbour, else the end leg of the control net slightly widened.
bool spline_end(Reg_pnt& end, const Reg_pnt& next, GeoPoint net_a, GeoPoint net_b, float* tol,
                float min_dist) {
  const GeoPoint p = xyz(end), q = xyz(next);
  if (take_first_hit(line_hits(p, q, tol), 0.0f, 1.0f, end)) return true;
  const float leg = GeoDist(&net_a, &net_b);
  // Widens the search by a tenth of min_dist, expressed as a fraction of the leg: a leg of 2 with
  // min_dist 1 gives 0.05, so t may run from -0.05 to 1.05. The fraction is capped at 1, which is
  // also used for a leg of zero length.
  const float e = leg > 0.0f ? std::fmin(1.0f, (min_dist / 10.0f) / leg) : 1.0f;
  return take_first_hit(line_hits(net_a, net_b, tol), -e, 1.0f + e, end);
}

int intersect_spline(int n, Reg_pnt* recs, float* tol, int n_front_edges, float* min_dist,
                     Region* outside, bool* redo) {
  std::vector<GeoPoint> pts(static_cast<size_t>(n)), net(static_cast<size_t>(n) + 2);
  std::vector<float> knots(static_cast<size_t>(n) + 4);
  for (int i = 0; i < n; ++i) pts[size_t(i)] = xyz(recs[i]);
  const int np = n - 1;
  // The control net is computed from the points before any of them is moved, as its end legs are
  // the fallback search lines for both ends.
  spl_get_crv_net(&np, pts.data(), knots.data(), net.data());
  const float md = min_dist ? *min_dist : 0.0f;
  // Start.
  if (recs[0].reg == outside && recs[1].reg != outside) recs[0].reg = recs[1].reg;
  if (!(recs[0].reg == outside && recs[1].reg == outside)) {
    // Marked before the search, so the record still counts as the end of a piece when no face is
    // hit. With a single front edge a miss instead asks the caller for a polynomial fit.
    recs[0].pt.face = mark();
    if (!spline_end(recs[0], recs[1], net[0], net[1], tol, md) && n_front_edges == 1) {
      *redo = true;
      return 0;
    }
  }
  // Region changes: the chain splits where it crosses into another region.
  int s = 0;
  // s is the first record of the current run in one region. For regions A A A B B the change shows
  // at k = 3, and the hit between records 2 and 3 goes into both: one closes the first piece, the
  // other opens the second. A run of a single record gets no crossing.
  for (int k = 1; k < n; ++k) {
    if (recs[k].reg == recs[s].reg) continue;
    if (k - s > 1) {
      for (const Hit& h : line_hits(xyz(recs[k - 1]), xyz(recs[k]), tol))
        if (h.t >= 0.0f && h.t <= 1.0f) {
          recs[k - 1].pt = recs[k].pt = h.pt;
          recs[k - 1].pt.vt = recs[k].pt.vt = nullptr;
          break;
        }
    }
    s = k;
  }
  // End.
  Reg_pnt& last = recs[n - 1];
  if (last.reg == outside && recs[n - 2].reg != outside) last.reg = recs[n - 2].reg;
  // The last record may already carry a crossing found in the final span, and that point is kept.
  if (last.reg != outside && !marked(last)) {
    last.pt.face = mark();
    // The net's last leg is passed in reverse, so that t = 0 lies at the chain's end, as it does
    // at the start.
    if (!spline_end(last, recs[n - 2], net[size_t(n) + 1], net[size_t(n)], tol, md) &&
        n_front_edges == 1) {
      *redo = true;
      return 0;
    }
  }
  return 1;
}

int intersect_line(int n, Reg_pnt* recs, int* n_regions, float* tol) {
  Reg_pnt& first = recs[0];
  Reg_pnt& last = recs[n - 1];
  // Both ends already lie on faces and share a region, so there is nothing to move or split.
  if (first.reg == last.reg && marked(first) && marked(last)) return 1;
  first.pt.face = mark();
  last.pt.face = mark();
  std::vector<Hit> kept;
  for (const Hit& h : line_hits(xyz(first), xyz(last), tol)) {
    if (h.t < -0.01f || h.t > 1.01f) continue;
    bool near = false;
    // Hits within 0.001 of a kept crossing count as the same one; a second copy would use up the
    // records meant for the next crossing.
    for (const Hit& k : kept) near = near || std::fabs(k.t - h.t) < 0.001f;
    if (near) continue;
    // Hits within one percent of an end move that end and do not split the line: t = 0.005 moves
    // the start, 0.995 the end, and 0.5 is kept as a crossing.
    if (h.t <= 0.01f) {
      first.pt = h.pt;
      first.pt.vt = nullptr;
    } else if (h.t >= 0.99f) {
      last.pt = h.pt;
      last.pt.vt = nullptr;
    } else {
      kept.push_back(h);
    }
  }
  Region* cur = first.reg;
  const int crossings = n_regions ? *n_regions - 1 : 0;
  // Crossing i fills records 2i - 1 and 2i, so three regions use six records paired 0-1, 2-3 and
  // 4-5. Taking the smallest remaining t each time walks the line from start to end.
  for (int i = 1; i <= crossings && 2 * i < n && !kept.empty(); ++i) {
    size_t best = 0;
    for (size_t k = 1; k < kept.size(); ++k)
      if (kept[k].t < kept[best].t) best = k;
    const Map_pnt pt = kept[best].pt;
    kept.erase(kept.begin() + static_cast<long>(best));
    recs[2 * i - 1].pt = recs[2 * i].pt = pt;
    Region* r1 = nullptr;
    Region* r2 = nullptr;
    // A face separates two regions. The one the walk is in belongs to the piece that ends here,
    // and the other becomes the region of the next piece.
    red_g_rf(pt.face, &r1, &r2);
    if (r1 == cur) {
      recs[2 * i - 1].reg = cur;
      cur = r2;
    } else {
      recs[2 * i - 1].reg = r2;
      cur = r1;
    }
    recs[2 * i].reg = cur;
  }
  return 1;
}

int intersect_poly(int order, int n, Reg_pnt* recs, float* tol) {
  std::vector<GeoPoint> pts(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) pts[size_t(i)] = xyz(recs[i]);
  GeoPoint coefs[5];
  if (!FitPolyToCoords(order, n, pts.data(), coefs)) return 0;
  auto search = [&](float sp, float fp, int end_flag, Map_pnt* out, float* par) {
    return PolyIntsctSurfAtPar(0, order, coefs, tol, &sp, &fp, end_flag, out, par, 0, nullptr);
  };
  Map_pnt out{};
  float par = 0.0f;
  recs[0].pt.face = mark();
  // The search window is a tenth of the curve on either side of the start, and a result is
  // accepted a little beyond it. Without one, the record keeps its position and its placeholder
  // mark.
  if (search(-0.1f, 0.1f, 0, &out, &par) && par > -0.2f && par < 0.25f) {
    recs[0].pt = out;
    recs[0].pt.vt = nullptr;
  }
  int s = 0;
  for (int k = 1; k <= n - 2; ++k) {
    if (recs[k].reg == recs[s].reg) continue;
    if (k - s > 1) {
      const bool inner = k < n - 2;
      // Record k is taken to lie at k / (n - 1). The crossing is between k - 1 and k, so the
      // window adds one span on each side: for n = 11 and k = 5 it runs from 0.3 to 0.6.
      const float sp = inner ? float(k - 2) / float(n - 1) : 0.9f;
      const float fp = inner ? float(k + 1) / float(n - 1) : 1.1f;
      if (search(sp, fp, 0.5f * (sp + fp) >= 0.5f ? 1 : 0, &out, &par)) {
        recs[k - 1].pt = recs[k].pt = out;
        recs[k - 1].pt.vt = recs[k].pt.vt = nullptr;
        recs[k - 1].reg = recs[s].reg;
      }
    }
    s = k;
  }
  Reg_pnt& last = recs[n - 1];
  last.pt.face = mark();
  if (search(0.9f, 1.1f, 1, &out, &par) && par > 0.75f && par < 1.2f) {
    last.pt = out;
    last.pt.vt = nullptr;
  }
  return 1;
}

int intersect_division(int n, Reg_pnt* recs, int* n_regions, float* tol) {
  // A division edge is a plain two-point line within one region; anything longer or split is
  // refused.
  if (n >= 3 || (n_regions && *n_regions >= 2)) return 0;
  Reg_pnt& first = recs[0];
  Reg_pnt& last = recs[n - 1];
  if (first.reg == last.reg && marked(first) && marked(last)) return 1;
  first.pt.face = mark();
  last.pt.face = mark();
  const Hit* best = nullptr;
  const std::vector<Hit> hits = line_hits(xyz(first), xyz(last), tol);
  for (const Hit& h : hits)
    if (h.t > 0.0f && (!best || std::fabs(h.t - 1.0f) < std::fabs(best->t - 1.0f))) best = &h;
  if (best) {
    last.pt = best->pt;
    last.pt.vt = nullptr;
    last.reg = first.reg;
  }
  return 1;
}

}  // namespace

int crk_lib_IntersectFront(int edge_type, int n, Reg_pnt* recs, int* n_regions, float* tol,
                           int n_front_edges, float* min_dist) {
  if (n < 2 || !recs || !tol) return 0;
  recs[0].pt.vt = nullptr;
  recs[n - 1].pt.vt = nullptr;
  Region* outside = crk_outside_region();
  switch (edge_type) {
    case 0: {
      bool redo = false;
      const int ok = intersect_spline(n, recs, tol, n_front_edges, min_dist, outside, &redo);
      // The fallback fits a cubic through the records as the spline attempt left them, including
      // any marks and points it had already changed.
      return redo ? intersect_poly(3, n, recs, tol) : ok;
    }
    case 1: return intersect_line(n, recs, n_regions, tol);
    case 2:
    case 3:
    case 4: return intersect_poly(edge_type, n, recs, tol);
    case 6: return intersect_division(n, recs, n_regions, tol);
    default: return 0;
  }
}

int crk_lib_NumInternEdge(int n, Reg_pnt* recs, int* count) {
  int m = 0;
  // Each piece has two marked ends, so the count is half the marks. Null records give zero.
  for (int i = 0; recs && i < n; ++i) m += marked(recs[i]);
  *count = m / 2;
  return 1;
}

int crk_lib_AddInternEdge(int n, Reg_pnt* recs, float* tol, int* count, Edge** edges,
                          Map_pnt* first, Map_pnt* last) {
  // count works both ways: on entry it is the number of pieces expected and the room in edges, on
  // success the number of edges made.
  const int room = count ? *count : 0;
  if (!recs || n < 2 || !count) return 0;
  // Both ends lie on the same real face, so the edge is added as a line on that face and not
  // through a region.
  if (n == 2 && real_face(recs[0]) && recs[0].pt.face == recs[1].pt.face) {
    MapLine line{recs[0].pt, recs[1].pt};
    Edge* e = nullptr;
    const int ok = GblAddNewEdge(&line, &e);
    *count = 0;
    if (ok && e && room > 0 && edges) edges[(*count)++] = e;
    if (first) *first = recs[0].pt;
    if (last) *last = recs[1].pt;
    return ok ? 1 : 0;
  }
  std::vector<int> ends;
  for (int i = 0; i < n; ++i)
    if (marked(recs[i])) ends.push_back(i);
  // The marks must pair up exactly with the expected count, or starts and ends would be matched
  // wrongly. An odd number of marks fails here as well.
  if (static_cast<int>(ends.size()) != 2 * room) return 0;
  Region* outside = crk_outside_region();
  int made = 0;
  for (size_t k = 0; k + 1 < ends.size(); k += 2) {
    const int s = ends[k], e = ends[k + 1];
    Region* reg = nullptr;
    bool skip = false;
    if (n < 3) {
      // With two records there is no interior point to tell the region, so the end that is not
      // outside decides.
      reg = recs[0].reg == recs[1].reg || recs[0].reg == outside ? recs[1].reg : recs[0].reg;
    } else {
      reg = recs[s + 1 <= e ? s + 1 : e].reg;
      for (int i = s + 1; i < e; ++i) skip = skip || recs[i].reg == outside;
    }
    // Pieces that lie or pass outside the model make no edge, so the final count can be lower than
    // the one passed in.
    if (skip || reg == outside) continue;
    const int np = e - s + 1;
    if (np < 2) return 0;
    Region* at = recs[s + 1 < n ? s + 1 : s].reg;
    if (np == 2 && at == outside) continue;
    std::vector<Map_pnt> pts;
    for (int i = s; i <= e; ++i) {
      Map_pnt m = recs[i].pt;
      // The placeholder becomes null here, so that the modeller sees either a real face or none.
      if (m.face == mark()) m.face = nullptr;
      pts.push_back(m);
    }
    CreateEdgeDsc dsc{{at, 0}, np, pts.data()};
    Edge* edge = nullptr;
    if (!GblCreateNewEdge(&dsc, tol, &edge) || !edge) return 0;
    // first is set by the first edge made and last is overwritten by each one, so together they
    // span the whole row even when pieces are skipped.
    if (made == 0 && first) *first = pts.front();
    if (last) *last = pts.back();
    if (edges && made < room) edges[made] = edge;
    ++made;
  }
  *count = made;
  return 1;
}
