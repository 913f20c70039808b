// J-integral along a crack front from finite-element results: rosettes of
// points in the plane normal to the front about points chosen on the mesh
// or on the geometry, displacements interpolated at them from the results'
// response set, and the six-node-triangle J-integral with its quarter-point
// displacement correlation, plotted along the front. The symmetry-plane
// crack uses half rosettes on its modelled side.
#include <cmath>
#include <cstdio>
#include <vector>

#include "Att/mrp_query.h"
#include "CrkObj/crk_local.h"
#include "CrkObj/crk_ptsif.h"
#include "CrkObj/crk_sif.h"
#include "CrkObj/jint.h"
#include "Dgb/dgb.h"
#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_modchk.h"
#include "Gsw/gsw_hilite.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

// ---------------------------------------------------------------------------
// Dialogs

CrkJIntDialogs crk_jint_dialogs = {nullptr, nullptr, nullptr};

// An installed hook replaces the blocking dialog. Otherwise *value supplies the dialog's starting
// value and is left alone when the dialog returns 0.
int crk_ask_int_value(const char* label, int* value) {
  if (crk_jint_dialogs.int_value) return crk_jint_dialogs.int_value(label, value);
  DgbIntValue v{*value, label};
  if (!DgbBlockingIntValue(&v)) return 0;
  *value = v.int_value;
  return 1;
}

int crk_ask_float_value(const char* label, float* value) {
  if (crk_jint_dialogs.float_value) return crk_jint_dialogs.float_value(label, value);
  DgbFloatValue v{*value, label};
  if (!DgbBlockingFloatValue(&v)) return 0;
  *value = v.float_value;
  return 1;
}

int crk_ask_jint_opt(DgbCrkJIntOpt* opt) {
  return crk_jint_dialogs.jint_opt ? crk_jint_dialogs.jint_opt(opt) : DgbBlockingCrkJIntOpt(opt);
}

// ---------------------------------------------------------------------------
// Rosettes

void crk_fem_rosette(const float P[3], const _locbasis* b, float r, GeoPoint pts[27]) {
  // Points 10 to 18 are joined by their midpoints in 19 to 26, so 10 and 11 give 19, and 17 and 18
  // give 26. Passing the address of x relies on GeoPoint holding x, y and z in a row.
  crk_jint_rosette(P, b, r, pts);
  for (int i = 0; i < 8; ++i) CrkUtlAverage2Vecs(&pts[10 + i].x, &pts[11 + i].x, &pts[19 + i].x);
}

void crk_fem_half_rosette(const float P[3], const _locbasis* b, float r, GeoPoint pts[27]) {
  // Keeps the centre and the first five points of both rows, renumbered without gaps: full points
  // 1 to 5 stay, 10 to 14 become 6 to 10, and their midpoints fill 11 to 14. Entries from 15 on
  // stay zero.
  GeoPoint full[27];
  crk_jint_rosette(P, b, r, full);
  for (int i = 0; i < 27; ++i) pts[i] = GeoPoint{0, 0, 0};
  pts[0] = full[0];
  for (int i = 0; i < 5; ++i) {
    pts[1 + i] = full[1 + i];
    pts[6 + i] = full[10 + i];
  }
  for (int i = 0; i < 4; ++i) CrkUtlAverage2Vecs(&pts[6 + i].x, &pts[7 + i].x, &pts[11 + i].x);
}

// ---------------------------------------------------------------------------
// Front positions and tangents

namespace {

// The unit vector from a to b (zero when they coincide).
GeoPoint unit_from(const GeoPoint& a, const GeoPoint& b) {
  GeoPoint d;
  GeoDiffVec(&b, &a, &d);
  // Normalising a zero vector would divide by its length, so coincident points are answered first.
  if (!(GeoVecLen(&d) > 0.0f)) return GeoPoint{0, 0, 0};
  GeoVecNormalize(&d, &d);
  return d;
}

}  // namespace

void crk_front_positions(const GeoPoint* pts, int n, GeoPoint start, float length, int limit,
                         float* csi) {
  // Sums straight distances between neighbours, beginning with the distance from start, and
  // divides by the front's length. Points at 1, 2 and 4 from the start of a straight front of
  // length 4 get 0.25, 0.5 and 1. Without a positive length the values are plain distances.
  if (n <= 0) return;
  const float len = length > 0.0f ? length : 1.0f;
  csi[0] = GeoDist(&start, &pts[0]) / len;
  for (int i = 1; i < n; ++i) csi[i] = csi[i - 1] + GeoDist(&pts[i - 1], &pts[i]) / len;
  // The straight sums and the given length need not agree exactly, so the last position is held to
  // 1 on request; earlier ones are not cut.
  if (limit && csi[n - 1] > 1.0f) csi[n - 1] = 1.0f;
}

void crk_front_tangents(const GeoPoint* pts, int n, GeoPoint* e3) {
  for (int i = 0; i < n; ++i) {
    // An inner point takes the direction from its previous to its next neighbour, an end point
    // that of its single segment. A lone point gets a zero tangent.
    const GeoPoint& a = pts[i > 0 ? i - 1 : 0];
    const GeoPoint& b = pts[i + 1 < n ? i + 1 : n - 1];
    e3[i] = unit_from(a, b);
  }
}

// ---------------------------------------------------------------------------
// One rosette evaluated

int crk_fem_jint_point(JPts* jp, int half, elcHandle* mrp, float tol, double E, double nu,
                       CrkFemJIntResult* out) {
  *out = CrkFemJIntResult{};
  // Works on the rosette in place: the triad is reversed and the points are turned into local
  // axes. A rosette can therefore be evaluated only once, and its global positions must be read
  // beforehand.
  crk_reverse_basis(&jp->triad);
  // Where the three displacement components sit among the queried values; the first three unless
  // the response set says otherwise.
  int pos[3] = {0, 1, 2};
  if (mrp) crk_mrp_disp_positions(mrp, pos);
  const int n = half ? 15 : 27;
  for (int i = 0; i < n; ++i) {
    // The points on the two crack faces are looked up among the elements
    // of their own face.
    int flag = 0;
    if (!half && (i == 1 || i == 10)) flag = 3;
    if (!half && (i == 9 || i == 18)) flag = 4;
    float vals[MRP_MAX_QUERY_VALUES] = {};
    const GeoPoint& p = jp->pts[i];
    GeoPoint d{0, 0, 0};
    if (mrp && mrpQuery(mrp, Elc3DVect{p.x, p.y, p.z}, &tol, vals, flag, 1))
      d = {vals[pos[0]], vals[pos[1]], vals[pos[2]]};
    else
      ++out->missing;
    // The point is still being read through the reference p, so the turned values go into
    // temporaries before they replace it.
    GeoPoint lp, ld;
    Crk_RotToLocBasis(&jp->triad, &p.x, &lp.x);
    Crk_RotToLocBasis(&jp->triad, &d.x, &ld.x);
    jp->pts[i] = lp;
    jp->dsp[i] = ld;
  }
  // One missing displacement is enough to give up the integral. The factors then keep their
  // cleared values, and out->missing tells how many points failed.
  if (out->missing) return 0;
  if (half)
    T6Jintegral_Sym(jp->pts, jp->dsp, E, nu, jp->radius, out->G, out->K, out->DC);
  else
    T6Jintegral(jp->pts, jp->dsp, E, nu, jp->radius, out->G, out->K, out->DC);
  return 1;
}

// ---------------------------------------------------------------------------
// Points and bases of a front

namespace {

int front_of(OdcObject crack, Edge* edge) {
  // A refused message and an edge that belongs to no front both end as a negative number, which
  // callers test for.
  int front = -1;
  if (!OdcSendMsg(crack, "getFrontFromEdge", OdcPtrArg(edge), OdcPtrArg(&front))) return -1;
  return front;
}

// The GEO front edge of a mesh node: its parent when that is an edge, else
// the parent of the walked front edge at the node.
Edge* node_edge(Vertex* v, Edge* walked) {
  // A node at a geometry vertex has no edge as parent; the walked mesh edge next to it then
  // supplies the GEO edge.
  Desc_type kind;
  void* p = crk_geo_parent(VERTEX, v, &kind);
  if (p && kind == EDGE) return static_cast<Edge*>(p);
  p = crk_geo_parent(EDGE, walked, &kind);
  return p && kind == EDGE ? static_cast<Edge*>(p) : nullptr;
}

// The mesh nodes of a front, or the midpoints of its mesh edges, with their
// GEO edges and bases, into the front's SIF record. false (no points) when
// the walk finds no edge, a midpoint's edge has no GEO edge parent, or a
// point has no crack face.
bool mesh_points(OdcObject crack, int f, bool nodes) {
  ThreeDCrkRec* c = crk_3d(crack);
  // The old record goes first, so after a failure the front has no earlier points to fall back on.
  FreeSifResp(crack, f);
  std::vector<Edge*> me;
  std::vector<Vertex*> mv;
  // The model is pushed before the walk and popped after the points are gathered; no return may be
  // added between the two.
  redPushModel();
  std::vector<GeoPoint> pts;
  std::vector<Edge*> parents;
  std::vector<GeoPoint> e3;
  bool ok = crk_mesh_front_walk(c, f, &me, &mv) && !me.empty();
  if (ok) {
    const int m = static_cast<int>(me.size());
    if (nodes) {
      for (int i = 0; i <= m; ++i) {
        pts.push_back(crk_xyz(mv[static_cast<size_t>(i)]));
        // A front of m mesh edges has m + 1 nodes, so the last node borrows the last edge.
        parents.push_back(node_edge(mv[static_cast<size_t>(i)], me[static_cast<size_t>(i < m ? i : m - 1)]));
      }
      e3.resize(pts.size());
      crk_front_tangents(pts.data(), static_cast<int>(pts.size()), e3.data());
    } else {
      for (int i = 0; i < m && ok; ++i) {
        const GeoPoint a = crk_xyz(mv[static_cast<size_t>(i)]);
        const GeoPoint b = crk_xyz(mv[static_cast<size_t>(i + 1)]);
        pts.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2});
        e3.push_back(unit_from(a, b));
        Desc_type kind;
        void* p = crk_geo_parent(EDGE, me[static_cast<size_t>(i)], &kind);
        // A failed parent ends the loop. The pointer is still pushed below, but the test of ok
        // after the pop rejects the whole list before it is used.
        ok = p && kind == EDGE;
        parents.push_back(static_cast<Edge*>(p));
      }
    }
  }
  redPopModel();
  const int n = static_cast<int>(pts.size());
  // Two points are the least accepted, so a front with one mesh edge can be sampled at its nodes
  // but not at its midpoint.
  if (!ok || n < 2) return false;
  for (Edge* e : parents)
    if (!e) return false;
  // The crack faces and their normals are looked up on the geometry, not on the mesh the points
  // came from.
  red_setmodel(GEO_MODEL);
  const float t = c->tolerance;
  std::vector<GeoPoint> e2(static_cast<size_t>(n));
  std::vector<char> have(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    Face* face = crk_crack_face_at(crack, pts[static_cast<size_t>(i)], parents[static_cast<size_t>(i)], t);
    if (!face) {
      // Shows the user the point for which no crack face was found.
      gsw_hilite_pts(1, &pts[static_cast<size_t>(i)].x);
      return false;
    }
    GeoPoint nrm{0, 0, 0};
    if (crk_face_normal(face, pts[static_cast<size_t>(i)], &nrm) &&
        (std::fabs(nrm.x) >= 0.01f || std::fabs(nrm.y) >= 0.01f || std::fabs(nrm.z) >= 0.01f)) {
      e2[static_cast<size_t>(i)] = nrm;
      have[static_cast<size_t>(i)] = 1;
    }
  }
  // A null normal takes the previous point's; at the first point the next
  // point's that has one.
  for (int i = 0; i < n && !have[0]; ++i)
    if (have[static_cast<size_t>(i)]) e2[0] = e2[static_cast<size_t>(i)], have[0] = 1;
  if (!have[0]) return false;
  for (int i = 1; i < n; ++i)
    if (!have[static_cast<size_t>(i)]) e2[static_cast<size_t>(i)] = e2[static_cast<size_t>(i - 1)];
  // The record counts intervals, not points: n points are stored as n_sdv = n - 1. The options get
  // the same number, replacing the one asked for in the dialog.
  AllocSifResp(crack, f, n - 1);
  SifResp& r = c->sif_resp[f];
  r.n_sdv = n - 1;
  c->crk_options->n_sdv = n - 1;
  for (int i = 0; i < n; ++i) {
    r.pt_list[i] = pts[static_cast<size_t>(i)];
    r.edge_list[i] = parents[static_cast<size_t>(i)];
    r.loc_triad[i].e2 = e2[static_cast<size_t>(i)];
    r.loc_triad[i].e3 = e3[static_cast<size_t>(i)];
    // Needs e2 and e3 from the two lines above, as it derives e1 from them.
    GetSurfVector(&r.loc_triad[i]);
  }
  return true;
}

// The rosettes of the front's points on the program heap (null when n is 0).
JPts* make_rosettes(const SifResp& r, float radius, bool half) {
  const int n = r.n_sdv + 1;
  // The array passes to the caller through the get methods. Each rosette receives a copy of its
  // triad, so the front's bases must have their final orientation before this point.
  auto* jp = static_cast<JPts*>(utl_calloc(static_cast<unsigned>(n), sizeof(JPts)));
  std::vector<GeoPoint> shown;
  shown.reserve(static_cast<size_t>(n) * (half ? 15 : 27));
  for (int i = 0; i < n; ++i) {
    JPts& p = jp[i];
    p.radius = radius;
    p.triad = r.loc_triad[i];
    if (half)
      crk_fem_half_rosette(&r.pt_list[i].x, &p.triad, radius, p.pts);
    else
      crk_fem_rosette(&r.pt_list[i].x, &p.triad, radius, p.pts);
    shown.insert(shown.end(), p.pts, p.pts + (half ? 15 : 27));
  }
  gsw_hilite_pts(static_cast<int>(shown.size()), &shown[0].x);
  return jp;
}

// The point is taken by value because its address goes to gbl_chk_region. An answer without a
// region counts as outside.
bool in_model(GeoPoint p) {
  Region* reg = nullptr;
  return gbl_chk_region(GEO, &p, &reg) && reg;
}

// A half rosette lies on the -e2 side of the crack plane. The first front
// point at which one side is in the model and the other is not decides:
// when the model lies on the +e2 side, every e2 (and with it e3 = e1 x e2)
// is turned over so that the rosettes sample the modelled side.
void modelled_side(const SifResp& r, float d) {
  for (int k = 0; k <= r.n_sdv; ++k) {
    const GeoPoint& P = r.pt_list[k];
    const GeoPoint& n = r.loc_triad[k].e2;
    // Probes one distance d to either side of the crack plane. Equal answers decide nothing and
    // the next point is tried; if no point decides, the bases stay as they are.
    const bool below = in_model({P.x - d * n.x, P.y - d * n.y, P.z - d * n.z});
    const bool above = in_model({P.x + d * n.x, P.y + d * n.y, P.z + d * n.z});
    if (below == above) continue;
    if (above)
      for (int i = 0; i <= r.n_sdv; ++i) {
        _locbasis& b = r.loc_triad[i];
        // Turning e2 and e3 together leaves e1 unchanged, because the two signs cancel in e2 x e3.
        b.e2 = {-b.e2.x, -b.e2.y, -b.e2.z};
        b.e3 = {-b.e3.x, -b.e3.y, -b.e3.z};
      }
    return;
  }
}

}  // namespace

int GetFEMJIntegralPts_MidElem(OdcObject crack, Edge* edge, int* n_out, JPts** out,
                               const DgbCrkJIntOpt* opt) {
  ThreeDCrkRec* c = crk_3d(crack);
  const int front = c != nullptr ? front_of(crack, edge) : -1;
  // Any choice other than the mesh nodes samples the midpoints of the mesh edges. On failure *out
  // and *n_out are not touched.
  if (front < 0 || !mesh_points(crack, front, opt->loc_opt == CRK_JINT_AT_MESH_NODES)) return 0;
  // Orientation comes after the points are stored, since it works on the front's record, and
  // before the rosettes copy the bases.
  if (!crk_orient_front_bases(crack, front, opt->radius, 1)) return 0;
  const SifResp& r = c->sif_resp[front];
  *out = make_rosettes(r, opt->radius, false);
  *n_out = r.n_sdv + 1;
  return 1;
}

ODC_METHOD(crk_m_getFEMJIntegralPts) {
  Edge* edge = OdcPtrResult<Edge>(a1);
  int* n_out = OdcPtrResult<int>(a2);
  JPts** out = OdcPtrResult<JPts*>(a3);
  ThreeDCrkRec* c = crk_3d(self);
  if (!c || !n_out || !out) return 0;
  // The tolerance supplies the dialog's default radius, so it is made available first.
  if (!(c->tolerance > 0.0f)) OdcSendMsg(self, "setCrackTolerance");
  DgbCrkJIntOpt opt{CRK_JINT_AT_MID_ELEM, c->crk_options->n_sdv, 1.2f * c->tolerance, 1, 0};
  // A return of 0 means bad arguments or a refused dialog. From here on the method answers 1 even
  // when it finds no points, and the caller must look at *n_out.
  if (!crk_ask_jint_opt(&opt)) return 0;
  red_setmodel(GEO_MODEL);
  *n_out = 0;
  *out = nullptr;
  const int front = front_of(self, edge);
  if (front < 0) return 1;
  jint_SetPlnMode(opt.pln_mode);
  c->crk_options->n_sdv = opt.n_sdv;
  c->crk_options->plt = opt.plt;
  if (!(opt.radius > 0.0f)) return 1;
  if (opt.loc_opt != CRK_JINT_AT_GEOM_PTS) {
    // The result is not needed: if it fails, *n_out stays 0 and *out null as set above.
    GetFEMJIntegralPts_MidElem(self, edge, n_out, out, &opt);
    return 1;
  }
  int count = 0;
  // The limit applies to geometry points alone, since for mesh points the mesh decides the number.
  if (opt.n_sdv < 1 || opt.n_sdv > CRK_MAX_POINT_COUNT) return 1;
  if (!OdcSendMsg(self, "fillCrackFrontPoints", front, OdcPtrArg(&count), 0, 1)) return 1;
  if (!crk_orient_front_bases(self, front, opt.radius, 1)) return 1;
  const SifResp& r = c->sif_resp[front];
  *out = make_rosettes(r, opt.radius, false);
  *n_out = r.n_sdv + 1;
  return 1;
}

ODC_METHOD(crk_m_sym_getFEMJIntegralPts) {
  Edge* edge = OdcPtrResult<Edge>(a1);
  int* n_out = OdcPtrResult<int>(a2);
  JPts** out = OdcPtrResult<JPts*>(a3);
  ThreeDCrkRec* c = crk_3d(self);
  if (!c || !n_out || !out) return 0;
  red_setmodel(GEO_MODEL);
  *n_out = 0;
  *out = nullptr;
  const int front = front_of(self, edge);
  // Unlike the full-rosette method, this one answers 0 for a missing front, a refused dialog or
  // points that could not be made.
  if (front < 0) return 0;
  if (!(c->tolerance > 0.0f)) OdcSendMsg(self, "setCrackTolerance");
  DgbCrkJIntOpt opt{CRK_JINT_AT_MID_ELEM, c->crk_options->n_sdv, c->tolerance, 1, 1};
  if (!crk_ask_jint_opt(&opt)) return 0;
  jint_SetPlnMode(opt.pln_mode);
  c->crk_options->n_sdv = opt.n_sdv;
  c->crk_options->plt = opt.plt;
  if (opt.n_sdv < 1 || opt.n_sdv > CRK_MAX_POINT_COUNT || !(opt.radius > 0.0f)) return 0;
  int count = 0;
  if (!OdcSendMsg(self, "fillCrackFrontPoints", front, OdcPtrArg(&count), 0, 1)) return 0;
  if (!crk_orient_front_bases(self, front, opt.radius, 1)) return 0;
  const SifResp& r = c->sif_resp[front];
  // Has to come after the bases are oriented and before the rosettes are built, because it may
  // turn over the triads that the rosettes copy.
  modelled_side(r, opt.radius);
  *out = make_rosettes(r, opt.radius, true);
  *n_out = r.n_sdv + 1;
  return 1;
}

// ---------------------------------------------------------------------------
// The factors along the front

namespace {

// Evaluates the rosettes one by one, then positions them along the front for the record and the
// plots. The rosettes stay the caller's to free but are changed on the way, so a second run needs
// fresh ones.
int compute_fem_jintegral(OdcObject crack, Edge* edge, int n, JPts* jp, bool half) {
  ThreeDCrkRec* c = crk_3d(crack);
  if (!c) return 0;
  const int front = front_of(crack, edge);
  if (front < 0) return 0;
  float length = 0.0f;
  OdcSendMsg(crack, "crackFrontLength", OdcPtrArg(edge), OdcPtrArg(&length), 0);
  const GeoPoint start = crk_front_start(c, front);
  elcHandle* mrp = nullptr;
  if (!gbl_fem_get_mrp(&mrp) || !mrp) return 0;
  if (n < 0 || (n > 0 && !jp)) return 0;
  // The search tolerance comes from the response set, with 0.01 where that has none.
  const float tol = mrp->tol > 0.0f ? mrp->tol : 0.01f;
  std::vector<float> k1(static_cast<size_t>(n)), k2(static_cast<size_t>(n)),
      dc1(static_cast<size_t>(n)), dc2(static_cast<size_t>(n)), csi(static_cast<size_t>(n));
  std::vector<GeoPoint> at(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    JPts& p = jp[i];
    // The centre is saved now, since the evaluation below turns the points into local axes and the
    // front positions need global ones.
    at[static_cast<size_t>(i)] = p.pts[0];
    int mtype = 0;
    float emod[3] = {}, nu[3] = {}, gmod[3] = {}, kic[3] = {}, angles[3] = {}, temp = 0.0f;
    // Material is looked up at every point, so it may vary along the front. A failure ends the
    // whole computation, with the earlier rosettes already converted.
    if (!Crk_MatProps(crack, edge, p.pts[0], &mtype, emod, nu, gmod, kic, angles, &temp))
      return 0;
    CrkFemJIntResult res;
    // The return value is passed over: a point with missing displacements stays in the curves with
    // its cleared factors, which keeps the arrays in step with the positions.
    crk_fem_jint_point(&p, half ? 1 : 0, mrp, tol, emod[0], nu[0], &res);
    const size_t k = static_cast<size_t>(i);
    // The half rosette reports magnitudes for the first factor; the full one keeps its sign.
    k1[k] = static_cast<float>(half ? std::fabs(res.K[0]) : res.K[0]);
    k2[k] = static_cast<float>(res.K[1]);
    dc1[k] = static_cast<float>(half ? std::fabs(res.DC[0]) : res.DC[0]);
    dc2[k] = static_cast<float>(res.DC[1]);
  }
  // The last position is held to 1 for the full rosettes only.
  if (n > 0) crk_front_positions(at.data(), n, start, length, half ? 0 : 1, csi.data());
  SifResp& r = c->sif_resp[front];
  // The record has room for n_sdv + 1 positions; if it was rebuilt with fewer points since the
  // rosettes were made, nothing is stored.
  if (r.csi && n <= r.n_sdv + 1)
    for (int i = 0; i < n; ++i) r.csi[i] = csi[static_cast<size_t>(i)];
  if (c->crk_options->plt && n > 0) {
    // The half rosettes plot only the first factor from each of the two methods, the full ones the
    // second as well.
    if (half) {
      Crk_PlotKs(0, 1, n, k1.data(), csi.data(), c->crack.name, front, 0);
      Crk_PlotKs(0, 1, n, dc1.data(), csi.data(), "Displacement Correlation", front, 0);
    } else {
      Crk_PlotKs(0, 2, n, k2.data(), csi.data(), "Equivalent Domain (Slice) Integral", front, 1);
      Crk_PlotKs(0, 1, n, k1.data(), csi.data(), "Equivalent Domain (Slice) Integral", front, 1);
      Crk_PlotKs(0, 2, n, dc2.data(), csi.data(), "Quarter Point Displacement Correlation", front,
                 1);
      Crk_PlotKs(0, 1, n, dc1.data(), csi.data(), "Quarter Point Displacement Correlation", front,
                 1);
    }
  }
  return 1;
}

}  // namespace

ODC_METHOD(crk_m_computeFEMJIntegral) {
  // a1 is the front edge, a2 the number of rosettes and a3 the array, as handed out by the
  // matching get method.
  return compute_fem_jintegral(self, OdcPtrResult<Edge>(a1), static_cast<int>(a2),
                               OdcPtrResult<JPts>(a3), false);
}

ODC_METHOD(crk_m_sym_computeFEMJIntegral) {
  // Must be given half rosettes: their 15 points are numbered differently from the 27 of the full
  // layout.
  return compute_fem_jintegral(self, OdcPtrResult<Edge>(a1), static_cast<int>(a2),
                               OdcPtrResult<JPts>(a3), true);
}
