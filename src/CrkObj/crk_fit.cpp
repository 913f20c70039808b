// Fits of a front's new points (one polynomial, a polynomial per piece, a
// closed Hermite curve), the points where the fitted front meets the
// model's surfaces, and the selectors that run and show a fit.
#include <cmath>
#include <cstring>
#include <vector>

#include "CrkObj/crk_grow.h"
#include "CrkObj/crk_local.h"
#include "Dgb/dgb_crksif.h"
#include "Gbl/gbl_modchk.h"
#include "Gsw/gsw_hilite.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

namespace {

// The highest polynomial order of the front fits (seven coefficients).
constexpr int kMaxOrder = 6;

// Settings shared by successive interactive shows. What is set in one dialog is still there at the
// next, because the defaults are filled in once, guarded by interactive_preset.
DgbPoly interactive_poly{};
bool interactive_preset = false;
// Settings of the automatic show. Its poly_type, fixed_order and use_fit are overwritten on each
// run, so nothing in those three carries over.
DgbPoly auto_poly{};

// A checked front: its crack record, its response record, its index and its point count. The count
// is n_sdv + 1, since n_sdv counts the intervals between points. Both pointers are borrowed from
// the crack record.
struct FrontRef {
  ThreeDCrkRec* c = nullptr;
  SifResp* r = nullptr;
  int front = -1;
  int count = 0;
};

// Fills ref only when it returns true. Because n_sdv must be positive, count is at least 2, which
// lets the fits divide by count - 1. The index is held against both num_fronts and alloc_fronts
// before sif_resp is read.
bool front_ok(OdcObject crack, int front, FrontRef* ref) {
  ThreeDCrkRec* c = crk_3d(crack);
  if (!c || front < 0 || front >= c->num_fronts || front >= c->alloc_fronts) return false;
  SifResp* r = &c->sif_resp[front];
  if (r->n_sdv <= 0 || !r->new_pts || !r->fit_pts || !r->pt_list) return false;
  *ref = FrontRef{c, r, front, r->n_sdv + 1};
  return true;
}

// Reads the current model, so the fits call it after red_setmodel. The fits leave runs in this
// region unsearched. Null when there is no current model.
Region* outside_region() {
  Model* m = nullptr;
  red_getcurrmodel(&m);
  return m ? m->mr_ptr : nullptr;
}

// The upper limit also protects memory: coefficient arrays here hold kMaxOrder + 1 points, so a
// higher order would write past them.
bool order_ok(int order) {
  if (order < 0 || order > kMaxOrder) {
    utl_echo("Front fit: polynomial order %d refused (0 to %d).\n", order, kMaxOrder);
    return false;
  }
  return true;
}

// A non-null marker stored as the face of a fitted point where two polynomial pieces meet. It is
// not a real face, so compare it with this value before following a face pointer.
Face* junction_mark() { return reinterpret_cast<Face*>(std::intptr_t(1)); }

// Classifies the fitted points (coordinates in pts) into fit; the
// single-region flag. With ask set, points in several regions of a
// one-region model are forced into it (after the question, interactively).
int classify(const FrontRef& f, std::vector<GeoPoint>& pts, Reg_pnt* fit, bool ask) {
  // Returns -1 when the classification fails, otherwise the flag as the check gave it. Forcing
  // changes the regions in fit but not that flag, so after a forced classification the callers
  // still take their branches for several regions.
  float ctol = crk_new_front_tol(f.c, f.r);
  int single = 0;
  if (!gbl_chk_PtsInSameReg(GEO, f.count, pts.data(), &ctol, fit, &single, 0)) return -1;
  if (!ask) return single;
  int n_reg = 0;
  Region* only = nullptr;
  if (single != 1 && gbl_chk_NumReg(&n_reg, &only) && n_reg == 1) {
    uikglobal.gbl_message(UIK_MSG_INFO, "Points in multiple regions.");
    // A batch run has nobody to answer, so it forces the points without asking. Otherwise button
    // 0, "Yes", forces them.
    bool force = batch_run != 0;
    if (!force) {
      const char* lines[] = {"New crack front points fall in multiple regions.",
                             "Force all points into single region ?", nullptr};
      const char* buttons[] = {"Yes", "No", nullptr};
      force = DgbBlockingMessage(lines, buttons) == 0;
    }
    if (force)
      for (int i = 0; i < f.count; ++i) fit[i].reg = only;
  }
  return single;
}

// The three tries of a surface search of a polynomial front end.
bool search_end(const FrontRef& f, int order, GeoPoint* coefs, float sp, float fp, int end_flag,
                int num_faces, Face** faces, int point, Map_pnt* out, float* par) {
  // The tries run from narrow to wide: first the faces passed in, then the same search without a
  // face list, and last a step of length ext from the front's point along its local triad. The
  // first success wins.
  float tol = f.c->tolerance;
  float lo = sp, hi = fp;
  if (num_faces > 0 &&
      PolyIntsctSurfAtPar(GEO, order, coefs, &tol, &lo, &hi, end_flag, out, par, num_faces, faces))
    return true;
  // The search takes the bounds by pointer, so they are set again in case the first try moved
  // them.
  lo = sp;
  hi = fp;
  if (PolyIntsctSurfAtPar(GEO, order, coefs, &tol, &lo, &hi, end_flag, out, par, 0, nullptr))
    return true;
  // A negative point means the caller has no front point to step from, which rules out the third
  // try.
  if (point < 0) return false;
  float step = f.r->ext ? f.r->ext[point] : 0.0f;
  if (!f.r->loc_triad || !(step > 0.0f)) return false;
  GeoPoint pt = f.r->pt_list[point];
  if (IntsctAnySurf(&pt, &step, &f.r->loc_triad[point], out)) {
    // The step yields no curve parameter, so one is estimated from the point's index. With 11
    // points n is 10: a start at point 0 gives 0.1, and an end at point 10 gives 0.8.
    const float n = float(f.count - 1);
    *par = end_flag == 0 ? float(point + 1) / n : float(point - 2) / n;
    return true;
  }
  return false;
}

// Of two consecutive fitted points on one face, the second loses it.
void single_face_marks(Reg_pnt* fit, int count) {
  // Going backwards compares each point with a neighbour that is still unchanged. Three points on
  // face A end as A, none, none; going forwards would leave A, none, A.
  for (int i = count - 1; i >= 1; --i)
    if (fit[i].pt.face && fit[i].pt.face == fit[i - 1].pt.face) fit[i].pt.face = nullptr;
}

}  // namespace

DgbPoly* Crk_InteractivePoly() { return &interactive_poly; }
DgbPoly* Crk_AutoPoly() { return &auto_poly; }

// Matches each vertex of the list, in order, to the nearest point of search, and writes that index
// to idx and the point at the same index of copy to out. Both arrays need room for every vertex.
// Returns 0 for a null vertex or when there are no points to search; an empty list returns 1 and
// writes nothing.
int GetSegEndPosition(lstHandle vlst, GeoPoint* out, int* idx, int n, GeoPoint* search,
                      GeoPoint* copy) {
  int from = 0;
  int k = 0;
  for (lstPos p = lstFIRST(vlst); p != lstEND(vlst); p = lstNEXT(vlst, p), ++k) {
    lstPtr e = nullptr;
    lstRETRIEVE(vlst, p, &e);
    Vertex* v = e ? *static_cast<Vertex**>(e) : nullptr;
    if (!v || from >= n) return 0;
    const GeoPoint at = crk_xyz(v);
    int best = -1;
    float best_d = 0.0f;
    for (int i = from; i < n; ++i) {
      const float d = GeoDist(&at, &search[i]);
      // Of points at equal distance the lowest index wins.
      if (best < 0 || d < best_d) {
        best = i;
        best_d = d;
      }
    }
    idx[k] = best;
    out[k] = copy[best];
    // The next search starts at this match, so indices never decrease. Two vertices may still get
    // the same index, and callers have to reject that.
    from = best;
  }
  return 1;
}

// Fits one polynomial through all new points, then walks the fitted points in runs of equal region
// and looks for a surface at both ends of each run inside the model. A result of 1 means the fit
// and the classification worked; a run whose ends met no surface does not make it fail.
int FitFrntPts_Open(OdcObject crack, int front, int order, Reg_pnt* fit, int num_faces,
                    Face** faces) {
  FrontRef f;
  if (!front_ok(crack, front, &f) || !order_ok(order)) return 0;
  // Each return after this push needs its own redPopModel, or the caller is left in the geometry
  // model.
  redPushModel();
  red_setmodel(GEO_MODEL);
  Region* outside = outside_region();
  const int count = f.count;
  const int last = count - 1;
  const float n = float(count - 1);
  GeoPoint coefs[kMaxOrder + 1] = {};
  if (!FitPolyToCoords(order, count, f.r->new_pts, coefs)) {
    redPopModel();
    return 0;
  }
  // Regions are judged on the fitted curve, not on the raw new points, because the fitted curve is
  // what gets cut by the surfaces.
  std::vector<GeoPoint> eval(static_cast<size_t>(count));
  EvaluatePolyAll(count, order, coefs, eval.data());
  const int single = classify(f, eval, fit, true);
  if (single < 0) {
    redPopModel();
    return 0;
  }
  float start_par = 0.0f, end_par = 1.0f;
  bool start_found = false, end_found = false;
  for (int g = 0; g < last;) {
    int fe = g + 1;
    while (fe < last && fit[fe].reg == fit[g].reg) ++fe;
    Region* run = fit[g].reg;
    // A run closed by a change of region holds g .. fe - 1; one that
    // reaches the last point holds it too, so a front of two points in one
    // region is a run of two whose ends are searched.
    const int run_pts = fit[fe].reg == run ? fe - g + 1 : fe - g;
    // Runs outside the model have no end to find, and a single point has no length between a start
    // and an end.
    if (run == outside || run_pts < 2) {
      g = fe;
      continue;
    }
    Map_pnt mp{};
    float par = 0.0f;
    float sp, fp;
    // Parameters run from 0 to 1 along the fitted front. With a single region the curve may have
    // to be extended to reach a surface, so the window opens to -1. In the last case the crossing
    // lies near g: with n = 10 and g = 5 it is sought from 0.4 to 0.6.
    if (single == 1) {
      sp = -1.0f;
      fp = 0.45f;
    } else if (g == 0) {
      sp = -0.5f;
      fp = 3.0f / n;
    } else {
      sp = float(g - 1) / n;
      fp = float(g + 1) / n;
    }
    const bool s_ok = search_end(f, order, coefs, sp, fp, 0, num_faces, faces, g, &mp, &par);
    if (s_ok) {
      fit[g].pt = mp;
      fit[g].reg = run;
      start_par = par;
      start_found = true;
    }
    int fend = fe;
    if (single == 1) {
      sp = 0.55f;
      fp = 2.0f;
    } else {
      // When the run ended at a change of region, fe is the first point of the next run, so one
      // step back gives the last point of this one.
      if (fend < last) --fend;
      // With n = 10, an end at point 6 is sought from 0.4 to 0.8. An end at one of the last two
      // points is sought from 0.7 to 1.4, past the end of the fitted points.
      if (fend < count - 2) {
        sp = float(fend - 2) / n;
        fp = float(fend + 2) / n;
      } else {
        sp = 1.0f - 3.0f / n;
        fp = 1.4f;
      }
    }
    const bool e_ok = search_end(f, order, coefs, sp, fp, 1, num_faces, faces, fend, &mp, &par);
    if (e_ok) {
      const int at = fend < last && fend > 1 ? fend - 1 : fend;
      fit[at].pt = mp;
      fit[at].reg = run;
      end_par = par;
      end_found = true;
    }
    // A hit at the start does not stand without one at the end: the face at g is cleared if either
    // search failed. The coordinates stay as they are.
    if (!s_ok || !e_ok) {
      fit[g].pt.face = nullptr;
      fit[fend < last && fend > 0 ? fend - 1 : fend].pt.face = nullptr;
    }
    g = fe;
  }
  // With a single region the hits were stored at the front's outermost points, though the curve
  // may cross the surface further in. Here each hit moves to the point nearest its parameter, and
  // the points it passes become outside points.
  if (single == 1) {
    const float h = 1.0f / (2.0f * float(count));
    if (start_found)
      for (int i = 0; i <= count - 2; ++i) {
        // With count = 10, h is 0.05. For start_par 0.22 the hit moves from point 0 to 1 (0.22 >
        // 0.05) and on to 2 (0.22 > 0.15), then stays, as 0.22 is below 0.25. Points 0 and 1 end
        // up outside.
        if (float(i) / float(count) >= start_par) break;
        if (start_par > float(i) / float(count) + h && fit[i].pt.face) {
          fit[i + 1] = fit[i];
          fit[i].pt.face = nullptr;
          fit[i].reg = outside;
        }
      }
    if (end_found)
      for (int i = count - 1; i >= 1; --i) {
        // The same from the other end. With count = 10 and end_par 0.78 the hit moves from point 9
        // to 8 and then to 7, where 0.75 no longer exceeds 0.78.
        if (float(i + 1) / float(count) <= end_par) break;
        if (float(i + 1) / float(count) - h > end_par && fit[i].pt.face) {
          fit[i - 1] = fit[i];
          fit[i].pt.face = nullptr;
          fit[i].reg = outside;
        }
      }
  }
  single_face_marks(fit, count);
  redPopModel();
  return 1;
}

// Fits one polynomial per piece. Pieces run between front vertices for type 1, follow the user's
// point counts for type 2, and otherwise form one piece over the whole front. Boundaries are point
// indices, and neighbouring pieces share their boundary point.
int FitFrntPtsMulti_Open(OdcObject crack, int front, DgbPoly* poly, Reg_pnt* fit, int num_faces,
                         Face** faces) {
  FrontRef f;
  if (!front_ok(crack, front, &f) || !poly) return 0;
  const int count = f.count;
  const int last = count - 1;
  // Piece boundaries and orders.
  std::vector<int> bnd;
  std::vector<int> orders;
  if (poly->poly_type == 1) {
    lstHandle vlst = f.c->fronts[front].vlst;
    const int nv = vlst ? lstSIZE(vlst) : 0;
    if (nv < 2) return 0;
    std::vector<GeoPoint> out(static_cast<size_t>(nv));
    bnd.assign(size_t(nv), 0);
    // The vertices are matched against pt_list but the indices are then used on new_pts, so the
    // two arrays must correspond point by point.
    if (!GetSegEndPosition(vlst, out.data(), bnd.data(), count, f.r->pt_list, f.r->pt_list))
      return 0;
    // The ends are pinned so that the pieces cover the whole front, whatever the nearest match
    // was.
    bnd.front() = 0;
    bnd.back() = last;
  } else if (poly->poly_type == 2) {
    const DgbUserPoly& u = poly->user_poly;
    if (u.num_pieces <= 0 || !u.num_pts || !u.order) return 0;
    bnd.push_back(0);
    for (int k = 0; k + 1 < u.num_pieces; ++k) {
      // Here num_pts counts intervals, and the last piece takes whatever is left. With last = 10
      // and counts 4 and 3 before the final piece, the boundaries are 0, 4, 7, 10.
      const int b = bnd.back() + u.num_pts[k];
      if (u.num_pts[k] <= 0 || b >= last) {
        utl_echo("Front fit: the user pieces do not fit the %d front points.\n", count);
        return 0;
      }
      bnd.push_back(b);
    }
    bnd.push_back(last);
    orders.assign(u.order, u.order + u.num_pieces);
  } else {
    bnd = {0, last};
  }
  const int n_pieces = int(bnd.size()) - 1;
  // Boundaries must strictly increase. This refuses two vertices matched to the same point, which
  // would leave a piece without length.
  for (int s = 0; s < n_pieces; ++s)
    if (bnd[size_t(s + 1)] <= bnd[size_t(s)]) return 0;
  if (orders.empty()) orders.assign(size_t(n_pieces), poly->fixed_order);
  for (int o : orders)
    if (!order_ok(o)) return 0;
  redPushModel();
  red_setmodel(GEO_MODEL);
  Region* outside = outside_region();
  std::vector<std::vector<GeoPoint>> coefs(static_cast<size_t>(n_pieces),
                                           std::vector<GeoPoint>(kMaxOrder + 1, GeoPoint{}));
  std::vector<GeoPoint> eval(static_cast<size_t>(count));
  for (int s = 0; s < n_pieces; ++s) {
    const int b0 = bnd[size_t(s)], b1 = bnd[size_t(s + 1)];
    const int np = b1 - b0 + 1;
    if (!FitPolyToCoords(orders[size_t(s)], np, &f.r->new_pts[b0], coefs[size_t(s)].data())) {
      redPopModel();
      return 0;
    }
    // Each piece has its own parameter range. At a shared boundary point the value of the later
    // piece replaces that of the earlier one.
    EvaluatePolyAll(np, orders[size_t(s)], coefs[size_t(s)].data(), &eval[size_t(b0)]);
  }
  const int single = classify(f, eval, fit, true);
  if (single < 0) {
    redPopModel();
    return 0;
  }
  // Marks go in before the surface search, so a hit stored at a boundary point replaces its mark.
  for (int b : bnd)
    if (fit[b].reg != outside) fit[b].pt.face = junction_mark();
  Region* cur = outside;
  for (int i = 0; i <= last; ++i) {
    // Acts where the region changes, and also at the last point if the front is still inside the
    // model there. Since cur starts as the outside region, a front that begins inside triggers a
    // search at point 0.
    if (!(fit[i].reg != cur || (i == last && cur != outside))) continue;
    int s = 0;
    while (s + 1 < n_pieces && !(bnd[size_t(s)] <= i && i <= bnd[size_t(s + 1)])) ++s;
    // Away from the two ends the hit goes to the point before the change: the last outside point
    // on entering, the last inside point on leaving.
    const int store = i > 0 && i < last ? i - 1 : i;
    int before = 0;
    for (int k = 0; k < s; ++k) before += bnd[size_t(k + 1)] - bnd[size_t(k)] + 1;
    const int K = i - before;
    const float N = float(bnd[size_t(s + 1)] - bnd[size_t(s)] + 1);
    float sp, fp;
    if (single == 1) {
      sp = K > 0 ? 0.5f : -1.0f;
      fp = K > 0 ? 2.0f : 0.5f;
    } else if (K > 0) {
      sp = float(K - 2) / N;
      fp = float(K + 2) / N;
    } else {
      sp = -2.0f / N;
      fp = 2.0f / N;
    }
    Map_pnt mp{};
    float par = 0.0f;
    if (search_end(f, orders[size_t(s)], coefs[size_t(s)].data(), sp, fp, K > 0 ? 1 : 0,
                   num_faces, faces, -1, &mp, &par)) {
      Region* keep = fit[store].reg;
      fit[store].pt = mp;
      // On entering, the stored point was outside and takes the region being entered. On leaving,
      // point i is outside, so the stored point keeps its own region.
      fit[store].reg = fit[i].reg != outside ? fit[i].reg : keep;
    }
    cur = fit[i].reg;
  }
  redPopModel();
  return 1;
}

// Fits a periodic chain of Hermite pieces, one between each pair of neighbouring vertices. The
// last front point repeats the first, so there are n = count - 1 distinct points and indices are
// taken modulo n.
int FitFrntPts_Closed(OdcObject crack, int front, Reg_pnt* fit) {
  FrontRef f;
  if (!front_ok(crack, front, &f)) return 0;
  float length = 0.0f;
  lstHandle vlst = f.c->fronts[front].vlst;
  if (!f.c->fronts[front].elst || !FrontLength(f.c->fronts[front].elst, &length)) return 0;
  const int count = f.count;
  const int n = count - 1;
  // The vertices once each (a closed front's list repeats its first).
  lstHandle once = nullptr;
  lstINIT(&once, sizeof(Vertex*));
  Vertex* first_v = nullptr;
  for (lstPos p = lstFIRST(vlst); p != lstEND(vlst); p = lstNEXT(vlst, p)) {
    lstPtr e = nullptr;
    lstRETRIEVE(vlst, p, &e);
    Vertex* v = *static_cast<Vertex**>(e);
    if (!first_v)
      first_v = v;
    else if (v == first_v)
      break;
    lstINSERT(once, &v, lstEND(once));
  }
  const int nv = lstSIZE(once);
  std::vector<int> bnd(static_cast<size_t>(nv) + 1);
  std::vector<GeoPoint> out(static_cast<size_t>(nv));
  const int matched =
      nv > 0 && GetSegEndPosition(once, out.data(), bnd.data(), count, f.r->pt_list, f.r->pt_list);
  lstFREE(&once);
  if (!matched) return 0;
  // Closes the ring by ending the last piece at the first vertex again, one lap on. With count =
  // 13 and the first vertex at point 2 this is 14, and 14 % 12 is 2.
  bnd[size_t(nv)] = bnd[0] + count - 1;
  // One Hermite piece per front edge.
  const int n_intv = nv;
  std::vector<std::vector<float>> xs(static_cast<size_t>(n_intv)), ys(static_cast<size_t>(n_intv)), zs(static_cast<size_t>(n_intv));
  std::vector<HermSegment> segs(static_cast<size_t>(n_intv));
  for (int s = 0; s < n_intv; ++s) {
    const int b0 = bnd[size_t(s)], b1 = bnd[size_t(s + 1)];
    const int np = b1 - b0 + 1;
    // A piece needs at least four points. This also refuses two vertices matched to the same
    // point.
    if (np < 4) return 0;
    float len = 0.0f;
    for (int i = b0; i <= b1; ++i) {
      const GeoPoint& p = f.r->new_pts[i % n];
      xs[size_t(s)].push_back(p.x);
      ys[size_t(s)].push_back(p.y);
      zs[size_t(s)].push_back(p.z);
      if (i > b0) len += GeoDist(&f.r->new_pts[(i - 1) % n], &p);
    }
    // The segment points into xs, ys and zs without owning them, so those vectors must stay
    // unchanged for as long as segs is used.
    segs[size_t(s)] = HermSegment{np, xs[size_t(s)].data(), ys[size_t(s)].data(),
                                  zs[size_t(s)].data(), len};
  }
  HermPoly hp{};
  if (!DetermineHermPolyCoefs(n_intv, segs.data(), &hp, 1)) {
    HermPolyFree(&hp);
    return 0;
  }
  std::vector<GeoPoint> eval(static_cast<size_t>(count));
  EvaluateHermPoly(n_intv, segs.data(), &hp, eval.data());
  // Back into front order (the fit starts at the first matched point).
  std::vector<GeoPoint> ordered(static_cast<size_t>(count));
  // With n = 12 and the first match at point 2, eval[0] goes to point 2 and eval[11] wraps round
  // to point 1.
  for (int j = 0; j < n; ++j) ordered[size_t((bnd[0] + j) % n)] = eval[size_t(j)];
  ordered[size_t(n)] = ordered[0];
  redPushModel();
  red_setmodel(GEO_MODEL);
  Region* outside = outside_region();
  const int single = classify(f, ordered, fit, false);
  if (single < 0) {
    redPopModel();
    HermPolyFree(&hp);
    return 0;
  }
  if (single > 0) {
    float ctol = crk_new_front_tol(f.c, f.r);
    int g = 0;
    for (int i = 1; i < count; ++i) {
      if (fit[i].reg == fit[g].reg) continue;
      if (i - g > 1) {
        // The piece holding i, in the fit's own order.
        const int j = (i - bnd[0] + n) % n;
        int s = 0;
        while (s + 1 < n_intv && bnd[size_t(s + 1)] - bnd[0] < j) ++s;
        const HermSegment& seg = segs[size_t(s)];
        const int local = j - (bnd[size_t(s)] - bnd[0]);
        // The window is measured in chord length along the piece, centred on the point before i
        // and reaching two first chords either way. With points 1 apart and local = 5, arc is 4
        // and the window runs from 2 to 6.
        float arc = 0.0f;
        for (int k = 1; k < local && k < seg.n_pts; ++k)
          arc += std::hypot(seg.x[k] - seg.x[k - 1],
                            std::hypot(seg.y[k] - seg.y[k - 1], seg.z[k] - seg.z[k - 1]));
        const float d = seg.n_pts > 1 ? std::hypot(seg.x[1] - seg.x[0],
                                                   std::hypot(seg.y[1] - seg.y[0],
                                                              seg.z[1] - seg.z[0]))
                                      : 0.0f;
        float sp = arc - 2.0f * d, fp = arc + 2.0f * d;
        Map_pnt mp{};
        if (HermIntsctSurfAtPar(GEO, s, &hp, &ctol, &sp, &fp, &mp)) {
          fit[i - 1].pt = mp;
          fit[i - 1].reg = fit[g].reg;
        }
      }
      g = i;
    }
  }
  // Unlike in the open fit, the marks go in after the search, so at a vertex inside the model the
  // mark replaces any face found there.
  for (int s = 0; s <= n_intv; ++s) {
    const int b = bnd[size_t(s)] % n;
    if (fit[b].reg != outside) fit[b].pt.face = junction_mark();
  }
  // The last point repeats the first and has to carry the same mark.
  if (fit[0].pt.face == junction_mark()) fit[n].pt.face = junction_mark();
  redPopModel();
  HermPolyFree(&hp);
  return 1;
}

// ---------------------------------------------------------------------------
// Selectors

namespace {

// Runs the open-front fit that the record asks for; 1 when one succeeded.
int fit_open(OdcObject self, int front, DgbPoly* poly, Reg_pnt* fit, int nf, Face** faces) {
  // An order of 0 means a constant for one polynomial, but becomes 2 for a polynomial per edge.
  // That 2 is written into the caller's record. Type 2 carries its own orders, so it runs whatever
  // fixed_order says. Unknown types give 0.
  const int order = poly->fixed_order;
  const int type = poly->poly_type;
  if (order > 0) {
    if (type == 0) return FitFrntPts_Open(self, front, order, fit, nf, faces);
    if (type == 1 || type == 2) return FitFrntPtsMulti_Open(self, front, poly, fit, nf, faces);
  } else if (order == 0) {
    if (type == 0) return FitFrntPts_Open(self, front, 0, fit, nf, faces);
    if (type == 1) {
      poly->fixed_order = 2;
      return FitFrntPtsMulti_Open(self, front, poly, fit, nf, faces);
    }
    if (type == 2) return FitFrntPtsMulti_Open(self, front, poly, fit, nf, faces);
  } else if (type == 1 || type == 2) {
    return FitFrntPtsMulti_Open(self, front, poly, fit, nf, faces);
  }
  return 0;
}

// The faces around the front's tips, which the surface searches try first. If there are none,
// count stays 0 and that first try is skipped. The extra slot keeps the array from being empty.
struct TipFaces {
  std::vector<Face*> faces;
  int count = 0;
  TipFaces(OdcObject crack, int front) {
    int room = 0;
    GetNumFacesAboutTips(crack, front, &room);
    faces.assign(size_t(room) + 1, nullptr);
    if (room > 0) GetFacesAboutTips(crack, front, &count, faces.data());
  }
};

// The front of the edge with its record, after taking the new points.
bool take_new_points(OdcObject self, OdcArg edge, const float* pts, FrontRef* f) {
  int front = -1;
  if (!OdcSendMsg(self, "getFrontFromEdge", edge, OdcPtrArg(&front))) return false;
  if (!front_ok(self, front, f) || !pts) return false;
  // The caller's array must hold count points of three floats each. They overwrite the stored new
  // points even if the fit later fails or is cancelled.
  std::memcpy(f->r->new_pts, pts, sizeof(GeoPoint) * size_t(f->count));
  f->r->ext_avail = CrkTrue;
  // The surface searches use the crack's tolerance, so it has to be set before any fit runs.
  if (f->c->tolerance <= 0.0f) OdcSendMsg(self, "setCrackTolerance");
  return true;
}

// With use_fit 0 the fitted points inside the model keep the new points.
void keep_new_points(const FrontRef& f) {
  for (int i = 0; i < f.count; ++i) {
    Map_pnt& p = f.r->fit_pts[i].pt;
    // A junction mark is not a surface hit, so such a point goes back to its new position too.
    // Points on a real face keep the hit.
    if (p.face == nullptr || p.face == junction_mark()) {
      p.x = f.r->new_pts[i].x;
      p.y = f.r->new_pts[i].y;
      p.z = f.r->new_pts[i].z;
    }
  }
}

void hilite_fit(const FrontRef& f) {
  std::vector<float> xyz;
  for (int i = 0; i < f.count; ++i) {
    xyz.push_back(f.r->fit_pts[i].pt.x);
    xyz.push_back(f.r->fit_pts[i].pt.y);
    xyz.push_back(f.r->fit_pts[i].pt.z);
  }
  gsw_hilite_pts(f.count, xyz.data());
}

}  // namespace

ODC_METHOD(crk_m_showNewFront) {
  FrontRef f;
  if (!take_new_points(self, a1, OdcPtrResult<float>(a2), &f)) return 0;
  int n_edges = 0;
  OdcSendMsg(self, "getNumCrkFrntEdges", f.front, OdcPtrArg(&n_edges));
  TipFaces tips(self, f.front);
  DgbPoly* poly = &interactive_poly;
  int ok = 0;
  if (OdcSendMsg(self, "closedFront", f.front)) {
    ok = FitFrntPts_Closed(self, f.front, f.r->fit_pts);
  } else {
    // Defaults are set once: a cubic for a front of one edge, otherwise a quadratic per edge. This
    // replaces whatever was written through Crk_InteractivePoly before the first show of an open
    // front.
    if (!interactive_preset) {
      interactive_poly = DgbPoly{};
      interactive_poly.poly_type = n_edges == 1 ? 0 : 1;
      interactive_poly.fixed_order = n_edges == 1 ? 3 : 2;
      interactive_poly.use_fit = 1;
      interactive_poly.user_poly.num_points = f.count;
      interactive_preset = true;
    }
    if (!DgbBlockingPoly(poly)) return 0;
    ok = fit_open(self, f.front, poly, f.r->fit_pts, tips.count, tips.faces.data());
  }
  if (ok) f.r->fit_avail = CrkTrue;
  if (int* div = OdcPtrResult<int>(a3)) *div = poly->edge_division;
  if (!f.r->fit_avail) return 0;
  if (poly->use_fit == 0) keep_new_points(f);
  hilite_fit(f);
  return 1;
}

// Trial fit for given settings. It works on copies of the fitted points and of the settings, so
// neither the record nor the caller's poly changes. It fits the new points already stored in the
// record, and out must hold three floats per front point.
ODC_METHOD(crk_m_showNewFront_Helper) {
  int front = -1;
  FrontRef f;
  DgbPoly* poly = OdcPtrResult<DgbPoly>(a2);
  float* out = OdcPtrResult<float>(a3);
  if (!poly || !out) return 0;
  if (!OdcSendMsg(self, "getFrontFromEdge", a1, OdcPtrArg(&front))) return 0;
  if (!front_ok(self, front, &f)) return 0;
  TipFaces tips(self, front);
  std::vector<Reg_pnt> fit(static_cast<size_t>(f.count));
  for (int i = 0; i < f.count; ++i) fit[size_t(i)] = f.r->fit_pts[i];
  DgbPoly copy = *poly;
  if (!fit_open(self, front, &copy, fit.data(), tips.count, tips.faces.data())) return 0;
  for (int i = 0; i < f.count; ++i) {
    out[3 * i] = fit[size_t(i)].pt.x;
    out[3 * i + 1] = fit[size_t(i)].pt.y;
    out[3 * i + 2] = fit[size_t(i)].pt.z;
  }
  return 1;
}

ODC_METHOD(crk_m_showNewFrontAuto) {
  FrontRef f;
  DgbAutoProp* ap = OdcPtrResult<DgbAutoProp>(a3);
  if (!ap || !take_new_points(self, a1, OdcPtrResult<float>(a2), &f)) return 0;
  auto_poly.use_fit = 1;
  int type = ap->poly_type;
  // Type 2 is run as a single polynomial. Type -1 does the same but also drops the fitted
  // positions away from the surfaces. Both changes are written back, so the caller sees type 0
  // afterwards.
  if (type == 2) {
    ap->poly_type = 0;
    type = 0;
  } else if (type == -1) {
    ap->poly_type = 0;
    type = 0;
    auto_poly.use_fit = 0;
  }
  auto_poly.poly_type = type;
  auto_poly.fixed_order = ap->poly_order;
  TipFaces tips(self, f.front);
  Reg_pnt* fit = f.r->fit_pts;
  int ok = 0;
  if (OdcSendMsg(self, "closedFront", f.front)) {
    ok = FitFrntPts_Closed(self, f.front, fit);
  } else if (type == 0 && ap->poly_order == 0) {
    // Order 0 asks for a choice among orders 2 to 5. An order wins only by lowering both the
    // overall and the end error: after 0.4 and 0.3, a try with 0.2 and 0.35 is rejected, while 0.1
    // and 0.2 is taken. If no try succeeds, 2 is used.
    int chosen = 2;
    float best_all = 1e30f, best_end = 1e30f;
    std::vector<GeoPoint> fitted(static_cast<size_t>(f.count));
    for (int order = 2; order <= 5; ++order) {
      if (!FitFrntPts_Open(self, f.front, order, fit, tips.count, tips.faces.data())) continue;
      for (int i = 0; i < f.count; ++i)
        fitted[size_t(i)] = GeoPoint{fit[i].pt.x, fit[i].pt.y, fit[i].pt.z};
      float all = 0.0f, end = 0.0f;
      EvaluateCrvFit(f.count, f.r->new_pts, fitted.data(), &all);
      EvaluateEndFit(f.count, f.r->new_pts, fitted.data(), &end);
      if (all < best_all && end < best_end) {
        best_all = all;
        best_end = end;
        chosen = order;
      }
    }
    // Each try overwrote fit, so the chosen order has to be run again.
    ok = FitFrntPts_Open(self, f.front, chosen, fit, tips.count, tips.faces.data());
  } else if (type == 0 && ap->poly_order > 0) {
    ok = FitFrntPts_Open(self, f.front, ap->poly_order, fit, tips.count, tips.faces.data());
  } else if (type == 1) {
    ok = FitFrntPtsMulti_Open(self, f.front, &auto_poly, fit, tips.count, tips.faces.data());
  }
  if (ok) f.r->fit_avail = CrkTrue;
  if (!f.r->fit_avail) return 0;
  if (auto_poly.use_fit == 0) keep_new_points(f);
  return 1;
}

// Takes a front index, unlike the show selectors, which take an edge. An index out of range
// answers 0, the same as a front without a fit.
ODC_METHOD(crk_m_fitAvail) {
  ThreeDCrkRec* c = crk_3d(self);
  const int f = int(a1);
  if (!c || f < 0 || f >= c->num_fronts || f >= c->alloc_fronts) return 0;
  return c->sif_resp[f].fit_avail ? 1 : 0;
}
