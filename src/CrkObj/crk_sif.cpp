// Stress intensity factors along one front by displacement correlation:
// the crack opening sampled a short distance behind each front point,
// turned into K_I, K_II and K_III with the near-tip displacement field of
// the material. Three placements: points spread along the geometric front,
// the midpoints of the front's mesh edges, and its mesh nodes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "CrkObj/MIntegral.h"
#include "CrkObj/crk_local.h"
#include "CrkObj/crk_ptsif.h"
#include "Dgb/dgb_crksif.h"
#include "Red/red_ops.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_surfgeom.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

GeoPoint sub(GeoPoint a, GeoPoint b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float norm(GeoPoint a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
GeoPoint unit(GeoPoint a) {
  const float n = norm(a);
  return n > 0.0f ? GeoPoint{a.x / n, a.y / n, a.z / n} : GeoPoint{0, 0, 0};
}
float dist(GeoPoint a, GeoPoint b) { return norm(sub(a, b)); }

// The unit normal of a face at a point; false when the point cannot be put
// on the face.
bool face_normal(Face* f, GeoPoint p, GeoPoint* n) {
  if (!f) return false;
  float pt[3] = {p.x, p.y, p.z};
  sgCoordSys t{};
  if (!sgUnitTriadAtPt(f, pt, &t)) return false;
  *n = unit(t.n3);
  return norm(*n) > 0.0f;
}

Face* crack_face_at(OdcObject crack, GeoPoint p, Edge* edge, float tol) {
  float pt[3] = {p.x, p.y, p.z};
  Face* f = nullptr;
  if (!OdcSendMsg(crack, "getCrkFaceFromPt", OdcPtrArg(pt), OdcPtrArg(edge), OdcPtrArg(&tol),
                  OdcPtrArg(&f)))
    return nullptr;
  return f;
}

void mark_failed(SifResp& r, int i) {
  r.ki[i] = r.kii[i] = r.kiii[i] = CRK_FAILED_SIF;
  r.cd_dist[i] = 0.0f;
  r.cd_points[i] = r.pt_list[i];
}

// The material of one point.
struct PointMat {
  int mtype = 0;
  float emod[3] = {}, nu[3] = {}, gmod[3] = {}, kic[3] = {}, angles[3] = {};
  float temp = 0.0f;
};

bool point_material(OdcObject crack, Edge* edge, GeoPoint pt, SifResp& r, int i, PointMat* m) {
  if (!Crk_MatProps(crack, edge, pt, &m->mtype, m->emod, m->nu, m->gmod, m->kic, m->angles,
                    &m->temp))
    return false;
  r.temp[i] = m->temp;
  r.emod[i] = m->emod[0];
  r.nu[i] = m->nu[0];
  return true;
}

// The factors of point i from its sample; a failed conversion marks it.
void point_factors(SifResp& r, int i, const PointMat& m) {
  float k[3] = {};
  if (!Crk_SifsFromOpening(m.mtype, m.emod, m.nu, m.gmod, m.angles, &r.loc_triad[i],
                           &r.cd_disp[i], r.cd_dist[i], k)) {
    mark_failed(r, i);
    return;
  }
  r.ki[i] = k[0];
  r.kii[i] = k[1];
  r.kiii[i] = k[2];
}

// The start vertex of a front and the front's length.
GeoPoint front_start(ThreeDCrkRec* c, int f) {
  return c->end_bdry_vt[f] ? crk_xyz(c->end_bdry_vt[f]) : GeoPoint{0, 0, 0};
}

// csi of points 0 .. n: the distance from the start vertex to point 0, then
// from point to point, over the front length; the last limited to 1 when
// asked.
void fill_csi(SifResp& r, int n, GeoPoint start, float length, bool first_zero, bool limit) {
  if (n < 0) return;
  crk_front_positions(r.pt_list, n + 1, first_zero ? r.pt_list[0] : start, length, limit ? 1 : 0,
                      r.csi);
}

float crack_tolerance(OdcObject crack) {
  float t = 0.0f;
  OdcSendMsg(crack, "getCrackTolerance", OdcPtrArg(&t));
  return t;
}

int edge_front(OdcObject crack, Edge* edge, int fallback) {
  int f = fallback;
  if (edge && OdcSendMsg(crack, "getFrontFromEdge", OdcPtrArg(edge), OdcPtrArg(&f))) return f;
  return fallback;
}

// The mesh edges (and nodes) of a front, walked on the mesh level from the
// descendant of its start vertex along eFrntBdry edges, the first one a
// child of the front's first geometric edge.
bool mesh_front_walk(ThreeDCrkRec* c, int f, std::vector<Edge*>* edges,
                     std::vector<Vertex*>* nodes) {
  Vertex* tip = c->end_bdry_vt[f];
  Edge* first_geo = c->end_bdry_edge[f];
  if (c->fronts[f].elst && lstSIZE(c->fronts[f].elst) > 0) {
    lstPtr x = nullptr;
    lstRETRIEVE(c->fronts[f].elst, lstNUM(c->fronts[f].elst, 1), &x);
    first_geo = *static_cast<Edge**>(x);
  }
  for (int level = GEO_MODEL; level < MSH_MODEL && tip; ++level)
    tip = static_cast<Vertex*>(red_child_of(VERTEX, tip, level));
  red_setmodel(MSH_MODEL);
  if (!tip || !first_geo) return false;
  const int limit = c->num_edges;
  Vertex* at = tip;
  Edge* came = nullptr;
  nodes->push_back(tip);
  while (static_cast<int>(edges->size()) < limit) {
    int n = 0;
    red_g_nev(at, &n);
    std::vector<Edge*> around(static_cast<std::size_t>(n > 0 ? n : 0));
    if (n > 0) red_g_evlist(at, around.data(), n);
    Edge* next = nullptr;
    for (Edge* e : around) {
      if (e == came || sas_GetDCedge(e) != eFrntBdry) continue;
      if (!came) {
        Desc_type k;
        if (crk_geo_parent(EDGE, e, &k) != first_geo || k != EDGE) continue;
      }
      next = e;
      break;
    }
    if (!next) break;
    Vertex* a = nullptr;
    Vertex* b = nullptr;
    red_g_ve(next, &a, &b);
    edges->push_back(next);
    at = a == at ? b : a;
    nodes->push_back(at);
    came = next;
    if (at == tip) break;
  }
  return !edges->empty();
}

// The chain of mesh edges behind a front; the array belongs to the chain.
struct Chain {
  Edge** edges = nullptr;
  int count = 0;
  Chain(OdcObject crack, int f, int room) {
    count = room;
    edges = static_cast<Edge**>(utl_calloc(static_cast<unsigned>(room), sizeof(Edge*)));
    if (!GetCrkMeshCDEdges(crack, f, &edges, &count)) count = 0;
  }
  ~Chain() {
    if (edges) utl_free(edges);
  }
  Chain(const Chain&) = delete;
  Chain& operator=(const Chain&) = delete;
};

// The chain edges that a correlation search from a point can meet: the
// search line runs at most 20 steps from the point, so only edges whose
// midpoints lie within that (plus the tolerance and half the longest edge)
// can be met. A grid of cells of that size over the midpoints keeps the
// lookup per point independent of the chain's length; candidates keep the
// chain's order, so the search finds what it would on the whole chain.
class NearChain {
 public:
  NearChain(const Chain& chain, float step, float tol) : chain_(chain) {
    float half = 0.0f;
    mids_.resize(static_cast<std::size_t>(chain.count > 0 ? chain.count : 0));
    for (int i = 0; i < chain.count; ++i) {
      Vertex* a = nullptr;
      Vertex* b = nullptr;
      if (chain.edges[i]) red_g_ve(chain.edges[i], &a, &b);
      const GeoPoint pa = crk_xyz(a), pb = crk_xyz(b);
      mids_[static_cast<std::size_t>(i)] =
          GeoPoint{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, (pa.z + pb.z) / 2};
      half = std::fmax(half, dist(pa, pb) / 2);
    }
    // Twice the step: a step mapped onto a curved face may grow a little.
    cell_ = 40.0f * step + tol + half;
    if (!(cell_ > 0.0f)) cell_ = 1.0f;
    for (int i = 0; i < chain.count; ++i) cells_[key(cell_of(mids_[static_cast<std::size_t>(i)]))].push_back(i);
  }
  // The candidates for a search from p, in chain order.
  void near(GeoPoint p, std::vector<Edge*>* out) const {
    out->clear();
    idx_.clear();
    const Cell c = cell_of(p);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz) {
          auto it = cells_.find(key(Cell{c.x + dx, c.y + dy, c.z + dz}));
          if (it != cells_.end()) idx_.insert(idx_.end(), it->second.begin(), it->second.end());
        }
    std::sort(idx_.begin(), idx_.end());
    for (int i : idx_) out->push_back(chain_.edges[i]);
  }

 private:
  struct Cell {
    long long x, y, z;
  };
  Cell cell_of(GeoPoint p) const {
    return Cell{static_cast<long long>(std::floor(p.x / cell_)),
                static_cast<long long>(std::floor(p.y / cell_)),
                static_cast<long long>(std::floor(p.z / cell_))};
  }
  static unsigned long long key(Cell c) {
    const unsigned long long m = (1ull << 21) - 1;
    return ((static_cast<unsigned long long>(c.x) & m) << 42) |
           ((static_cast<unsigned long long>(c.y) & m) << 21) | (static_cast<unsigned long long>(c.z) & m);
  }
  const Chain& chain_;
  std::vector<GeoPoint> mids_;
  float cell_ = 1.0f;
  std::unordered_map<unsigned long long, std::vector<int>> cells_;
  mutable std::vector<int> idx_;
};

// Turns a front point's basis so that e1 points away from its crack face:
// the face vertex farthest off the front's line through the point lies
// behind the front. false (basis unchanged) when no vertex lies farther
// off than tol or the basis has no e1.
bool orient_away_from_face(Face* face, GeoPoint pt, float tol, LocBasis* b) {
  if (norm(b->e1) <= 0.0f || norm(b->e3) <= 0.0f) return false;
  int n = 0;
  red_g_nvf(face, &n);
  if (n <= 0) return false;
  std::vector<Vertex*> verts(static_cast<std::size_t>(n));
  red_g_vflist(face, verts.data(), n);
  const GeoPoint t = unit(b->e3);
  GeoPoint behind{0, 0, 0};
  float far = tol;
  for (Vertex* v : verts) {
    const GeoPoint s = sub(crk_xyz(v), pt);
    const float along = s.x * t.x + s.y * t.y + s.z * t.z;
    const GeoPoint off{s.x - along * t.x, s.y - along * t.y, s.z - along * t.z};
    if (norm(off) > far) {
      far = norm(off);
      behind = off;
    }
  }
  if (far <= tol || norm(behind) <= 0.0f) return false;
  if (behind.x * b->e1.x + behind.y * b->e1.y + behind.z * b->e1.z > 0.0f) {
    b->e1 = GeoPoint{-b->e1.x, -b->e1.y, -b->e1.z};
    b->e3 = GeoPoint{-b->e3.x, -b->e3.y, -b->e3.z};
  }
  return true;
}

// Mesh points (midpoints) or nodes of a front.
int fill_mesh_placement(OdcObject crack, Edge* edge, int f, bool nodes_placement) {
  ThreeDCrkRec* c = crk_3d(crack);
  if (!c || f < 0 || f >= c->num_fronts) return 0;
  redPushModel();
  struct Pop {
    ~Pop() { redPopModel(); }
  } pop;
  FreeSifResp(crack, f);
  std::vector<Edge*> medges;
  std::vector<Vertex*> mnodes;
  if (!mesh_front_walk(c, f, &medges, &mnodes)) return 0;
  const int m = static_cast<int>(medges.size());
  AllocSifResp(crack, f, nodes_placement ? m : m);
  SifResp& r = c->sif_resp[f];
  Chain chain(crack, f, 100);
  if (crack_tolerance(crack) <= 0.0f) OdcSendMsg(crack, "setCrackTolerance");
  const float t = crack_tolerance(crack);
  const NearChain near(chain, 2.0f * t, t);
  std::vector<Edge*> candidates;
  float length = 0.0f;
  OdcSendMsg(crack, "crackFrontLength", OdcPtrArg(edge), OdcPtrArg(&length), 0);
  const int n_pts = nodes_placement ? m + 1 : m;
  int reversed_count = 0;
  std::vector<Face*> faces(static_cast<std::size_t>(n_pts), nullptr);
  for (int i = 0; i < n_pts; ++i) {
    Edge* me = medges[static_cast<std::size_t>(i < m ? i : m - 1)];
    Vertex* a = nullptr;
    Vertex* b = nullptr;
    red_g_ve(me, &a, &b);
    // The edge in walk order: from node i to node i + 1.
    Vertex* from = mnodes[static_cast<std::size_t>(i < m ? i : m - 1)];
    Vertex* to = a == from ? b : a;
    GeoPoint tang = unit(sub(crk_xyz(to), crk_xyz(from)));
    GeoPoint pt;
    if (nodes_placement) {
      pt = crk_xyz(mnodes[static_cast<std::size_t>(i)]);
      if (i > 0 && i < m) {
        Edge* pe = medges[static_cast<std::size_t>(i - 1)];
        Vertex* pa = nullptr;
        Vertex* pb = nullptr;
        red_g_ve(pe, &pa, &pb);
        Vertex* pfrom = mnodes[static_cast<std::size_t>(i - 1)];
        Vertex* pto = pa == pfrom ? pb : pa;
        const GeoPoint prev_tang = unit(sub(crk_xyz(pto), crk_xyz(pfrom)));
        tang = unit(GeoPoint{tang.x + prev_tang.x, tang.y + prev_tang.y, tang.z + prev_tang.z});
      }
    } else {
      const GeoPoint pa = crk_xyz(a), pb = crk_xyz(b);
      pt = GeoPoint{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, (pa.z + pb.z) / 2};
    }
    // The sampling below may leave another level current.
    red_setmodel(MSH_MODEL);
    Desc_type kind;
    auto* parent = static_cast<Edge*>(crk_geo_parent(EDGE, me, &kind));
    if (!parent || kind != EDGE) return 0;
    r.pt_list[i] = pt;
    r.edge_list[i] = parent;
    PointMat mat;
    if (!point_material(crack, parent, pt, r, i, &mat)) return 0;
    Face* face = crack_face_at(crack, pt, parent, t);
    if (!face) return 0;
    faces[static_cast<std::size_t>(i)] = face;
    GeoPoint e2{};
    bool have = face_normal(face, pt, &e2);
    if (!have && nodes_placement && i < m) {
      const GeoPoint pa = crk_xyz(a), pb = crk_xyz(b);
      have = face_normal(face, GeoPoint{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, (pa.z + pb.z) / 2},
                         &e2);
    }
    bool failed = false;
    if (!have) {
      if (i == 0) failed = true;
      else e2 = r.loc_triad[i - 1].e2;
    }
    r.loc_triad[i].e2 = e2;
    r.loc_triad[i].e3 = tang;
    GetSurfVector(&r.loc_triad[i]);
    if (!failed) {
      float p3[3] = {pt.x, pt.y, pt.z};
      float tol = t;
      float step = 2.0f * t;
      int num_steps = 0;
      near.near(pt, &candidates);
      reversed_count += IntersectMeshEdges(crack, p3, parent, static_cast<int>(candidates.size()),
                                           candidates.data(), &tol, &num_steps, &step,
                                           &r.cd_points[i], &r.cd_disp[i], &r.loc_triad[i]);
      if (num_steps > 0 && step > 0.0f) {
        r.cd_dist[i] = step;
        point_factors(r, i, mat);
      } else {
        failed = true;
      }
    }
    if (failed) mark_failed(r, i);
  }
  r.n_sdv = n_pts - 1;
  c->crk_options->n_sdv = r.n_sdv;
  fill_csi(r, r.n_sdv, front_start(c, f), length, nodes_placement, !nodes_placement);
  // A point without an opening still needs its basis ahead of the front
  // (its factors may come from elsewhere and the growth follows e1): it is
  // turned away from its crack face. Where the face cannot tell, the basis
  // turns as the others had to.
  for (int i = 0; i <= r.n_sdv; ++i) {
    if (!Crk_IsFailedSif(r.ki[i])) continue;
    LocBasis& b = r.loc_triad[i];
    if (faces[static_cast<std::size_t>(i)] &&
        orient_away_from_face(faces[static_cast<std::size_t>(i)], r.pt_list[i], 0.1f * t, &b))
      continue;
    if (reversed_count > 0) {
      b.e1 = GeoPoint{-b.e1.x, -b.e1.y, -b.e1.z};
      b.e3 = GeoPoint{-b.e3.x, -b.e3.y, -b.e3.z};
    }
  }
  r.sif_avail = CrkTrue;
  return 1;
}

}  // namespace

bool crk_mesh_front_walk(ThreeDCrkRec* c, int f, std::vector<Edge*>* edges,
                         std::vector<Vertex*>* nodes) {
  return mesh_front_walk(c, f, edges, nodes);
}
bool crk_face_normal(Face* f, GeoPoint p, GeoPoint* n) { return face_normal(f, p, n); }
Face* crk_crack_face_at(OdcObject crack, GeoPoint p, Edge* edge, float tol) {
  return crack_face_at(crack, p, edge, tol);
}
GeoPoint crk_front_start(ThreeDCrkRec* c, int f) { return front_start(c, f); }

// ---------------------------------------------------------------------------
// Factors from a crack opening

int Crk_SifsFromOpening(int mtype, const float emod[3], const float nu[3], const float gmod[3],
                        const float angles[3], const LocBasis* basis, const LocPoint* d, float r,
                        float k[3]) {
  if (!(r > 0.0f)) return 0;
  if (mtype == CRK_MAT_ISO) {
    const float E = emod[0], v = nu[0];
    if (E == 0.0f || std::fabs(1.0f - v * v) == 0.0f) return 0;
    k[0] = Crk_DcCdSif(1, &d->v, &r, &E, &v, 0);
    k[1] = Crk_DcCdSif(2, &d->u, &r, &E, &v, 0);
    k[2] = Crk_DcCdSif(3, &d->w, &r, &E, &v, 0);
    return 1;
  }
  const double E[3] = {emod[0], emod[1], emod[2]};
  const double V[3] = {nu[0], nu[1], nu[2]};
  const double G[3] = {gmod[0], gmod[1], gmod[2]};
  const double ang[3] = {angles[0], angles[1], angles[2]};
  double t3[3][3];
  FindTransformationMatrix(ang, t3);
  double S[6][6];
  if (!OrthotropicComplianceMatrix(E, V, G, t3, S)) return 0;
  // Rows of the front basis in global components.
  const double B[3][3] = {{basis->e1.x, basis->e1.y, basis->e1.z},
                          {basis->e2.x, basis->e2.y, basis->e2.z},
                          {basis->e3.x, basis->e3.y, basis->e3.z}};
  double S_loc[6][6], Sp[6][6];
  RotateOrthoComplianceMatrix(B, S, S_loc);
  ComputePlaneStrainCompliance(S_loc, Sp);
  // The class of the compliance in the front basis decides which field
  // applies: material axes that are not the front's couple the modes.
  const int cls = DetermineSymmetryPlanes(S_loc);
  double M[3][3];
  FCOMPLEX mu[3] = {}, b[3] = {};
  if (cls == 0) {
    AssembleIsotropicDispMtx(r, CRK_PI, S_loc, M);
  } else if (cls == 1) {
    ComputeMusSymZ(Sp, mu);
    ComputeBs(mu, CRK_PI, b);
    AssembleSymZDispMtx(r, b, mu, Sp, M);
  } else {
    FCOMPLEX lamb[3], p[3][3], N_inv[3][3];
    ComputeMus(Sp, mu);
    ComputeLambdas(mu, Sp, lamb);
    ComputePMtx(mu, lamb, Sp, p);
    ComputeNInverse(mu, lamb, N_inv);
    ComputeBs(mu, CRK_PI, b);
    AssembleGeneralDispMtx(r, b, p, N_inv, M);
  }
  const double det = M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) -
                     M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0]) +
                     M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0]);
  if (!std::isfinite(det) || std::fabs(det) < 1e-300) return 0;
  double inv[3][3];
  Invert3x3(M, inv);
  const double half[3] = {d->u / 2.0, d->v / 2.0, d->w / 2.0};
  for (int i = 0; i < 3; ++i) {
    const double v = inv[i][0] * half[0] + inv[i][1] * half[1] + inv[i][2] * half[2];
    if (!std::isfinite(v)) return 0;
    k[i] = static_cast<float>(v);
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Front points and bases

ODC_METHOD(crk_m_fillCrackFrontPoints) {
  ThreeDCrkRec* c = crk_3d(self);
  const int f = static_cast<int>(a1);
  int* count = OdcPtrResult<int>(a2);
  int* end_pos_in = OdcPtrResult<int>(a3);
  if (!c || f < 0 || f >= c->num_fronts || !c->fronts[f].elst) return 0;
  FreeSifResp(self, f);
  if (c->crk_options->n_sdv == 0) {
    utl_echo("ThreeDCrk:FillCrackFrontPoints -> number of subdivisions is 0\n");
    return 0;
  }
  lstHandle vlst = c->fronts[f].vlst, elst = c->fronts[f].elst;
  const int n_edges = lstSIZE(elst);
  if (n_edges <= 0) return 0;
  std::vector<int> edge_nseg(static_cast<std::size_t>(n_edges), 0);
  std::vector<int> end_pos_local(static_cast<std::size_t>(n_edges) + 1, 0);
  int* end_pos = end_pos_in ? end_pos_in : end_pos_local.data();
  int max_nseg = 0;
  int n_sdv = c->crk_options->n_sdv;
  redPushModel();
  GetNumSubdivisions(self, vlst, elst, n_edges, edge_nseg.data(), &max_nseg, &n_sdv);
  c->crk_options->n_sdv = n_sdv;
  const int n = n_sdv + 1;
  if (count) *count = n;
  AllocSifResp(self, f, n_sdv);
  SifResp& r = c->sif_resp[f];
  std::vector<GeoPoint> tang(static_cast<std::size_t>(n));
  const int ok = SubdivideFront(self, f, vlst, elst, max_nseg, edge_nseg.data(), tang.data(),
                                r.pt_list, r.edge_list, end_pos);
  redPopModel();
  if (!ok) return 0;
  auto* pts = reinterpret_cast<const float(*)[3]>(r.pt_list);
  if (!Crk_ChkNullTang(n, pts, reinterpret_cast<float(*)[3]>(tang.data()))) return 0;
  const float t = crack_tolerance(self);
  for (int i = 0; i < n; ++i) {
    Face* face = crack_face_at(self, r.pt_list[i], r.edge_list[i], t);
    if (!face) return 0;
    GeoPoint e2{0, 0, 0};
    if (!face_normal(face, r.pt_list[i], &e2)) e2 = GeoPoint{0, 0, 0};
    r.loc_triad[i].e2 = e2;
    r.loc_triad[i].e3 = tang[static_cast<std::size_t>(i)];
  }
  if (!Crk_ChkNullNormal(n, pts, r.loc_triad)) return 0;
  for (int i = 0; i < n; ++i) GetSurfVector(&r.loc_triad[i]);
  return 1;
}

// ---------------------------------------------------------------------------
// Factors at the three placements

ODC_METHOD(crk_m_fillSifsAtGeomPts) {
  ThreeDCrkRec* c = crk_3d(self);
  const int f = static_cast<int>(a1);
  Edge* edge = OdcPtrResult<Edge>(a2);
  const bool second = a3 != 0;
  if (!c || f < 0 || f >= c->num_fronts) return 0;
  if (crack_tolerance(self) <= 0.0f) OdcSendMsg(self, "setCrackTolerance");
  int count = 0;
  const int n_edges = c->fronts[f].elst ? lstSIZE(c->fronts[f].elst) : 0;
  std::vector<int> end_pos(static_cast<std::size_t>(n_edges > 0 ? n_edges : 0) + 1, 0);
  if (!crk_m_fillCrackFrontPoints(self, "fillCrackFrontPoints", f, OdcPtrArg(&count),
                                  OdcPtrArg(end_pos.data()), 1, 0, 0))
    return 0;
  SifResp& r = c->sif_resp[f];
  float length = 0.0f;
  OdcSendMsg(self, "crackFrontLength", OdcPtrArg(edge ? edge : r.edge_list[0]),
             OdcPtrArg(&length), 0);
  const GeoPoint start = front_start(c, f);
  const float t = crack_tolerance(self);
  Chain chain(self, f, 10);
  if (second) chain.count = 0;
  const NearChain near(chain, 1.1f * t, 0.1f * t);
  std::vector<Edge*> candidates;
  int failed = 0;
  for (int i = 0; i < count; ++i) {
    PointMat mat;
    if (!point_material(self, r.edge_list[i], r.pt_list[i], r, i, &mat)) return 0;
    float p3[3] = {r.pt_list[i].x, r.pt_list[i].y, r.pt_list[i].z};
    float tol = 0.1f * t;
    int num_steps = 0;
    float step = 0.0f;
    if (chain.count > 0) {
      step = 1.1f * t;
      near.near(r.pt_list[i], &candidates);
      IntersectMeshEdges(self, p3, r.edge_list[i], static_cast<int>(candidates.size()),
                         candidates.data(), &tol, &num_steps, &step, &r.cd_points[i],
                         &r.cd_disp[i], &r.loc_triad[i]);
    } else {
      step = 0.5f * t;
      TakeStepOnFace(self, p3, r.edge_list[i], &tol, &num_steps, &step, &r.cd_points[i],
                     &r.cd_disp[i], &r.loc_triad[i]);
    }
    if (num_steps > 0) {
      r.cd_dist[i] = step;
      point_factors(r, i, mat);
      if (Crk_IsFailedSif(r.ki[i])) ++failed;
    } else {
      mark_failed(r, i);
      ++failed;
    }
  }
  fill_csi(r, count - 1, start, length, false, true);
  if (!second && failed > count / 2)
    return crk_m_fillSifsAtGeomPts(self, msg, f, OdcPtrArg(edge), 1, 0, 0, 0);
  r.sif_avail = CrkTrue;
  return 1;
}

ODC_METHOD(crk_m_fillSifsAtMeshPts) {
  return fill_mesh_placement(self, OdcPtrResult<Edge>(a2), static_cast<int>(a1), false);
}

ODC_METHOD(crk_m_fillSifsAtNodes) {
  return fill_mesh_placement(self, OdcPtrResult<Edge>(a2), static_cast<int>(a1), true);
}

// ---------------------------------------------------------------------------
// One front computed and post-processed

int ComputeSifs(OdcObject crack, Edge* edge, int front) {
  ThreeDCrkRec* c = crk_3d(crack);
  if (!c || front < 0 || front >= c->num_fronts) return 0;
  front = edge_front(crack, edge, front);
  DgbCrkOpt* opt = c->crk_options;
  bool done = false;
  if (opt->pt_opt != 0) {
    if (c->num_verts != 0 && c->num_edges != 0) {
      done = crk_m_fillSifsAtMeshPts(crack, "fillSifsAtMeshPts", front, OdcPtrArg(edge), 0, 0, 0,
                                     0) != 0;
      if (!done) utl_echo("ThreeDCrk:ComputeSifs -> Error computing sif's.\n");
    } else {
      utl_echo("ThreeDCrk:ComputeSifs -> Invalid mesh nodes and edges.\n");
    }
    if (!done) {
      done = crk_m_fillSifsAtGeomPts(crack, "fillSifsAtGeomPts", front, OdcPtrArg(edge), 0, 0, 0,
                                     0) != 0;
      if (done) utl_echo("ThreeDCrk:ComputeSifs -> sif's computed at geometry points.\n");
    }
  } else {
    done = crk_m_fillSifsAtGeomPts(crack, "fillSifsAtGeomPts", front, OdcPtrArg(edge), 0, 0, 0,
                                   0) != 0;
  }
  if (!done) {
    utl_echo("ThreeDCrk:ComputeSifs -> Error computing sif's.\n");
    return 0;
  }
  SifResp& r = c->sif_resp[front];
  const int n = r.n_sdv;
  // Failed points take the mean of the nearest good values around them; a
  // repaired value counts as good for the points after it.
  for (int i = 0; i <= n; ++i) {
    if (!Crk_IsFailedSif(r.ki[i])) continue;
    Crk_OrientSurfVec(n, r.loc_triad, r.ki, i);
    Crk_AverageK(n, r.kii, i, &r.kii[i]);
    Crk_AverageK(n, r.kiii, i, &r.kiii[i]);
    Crk_AverageK(n, r.ki, i, &r.ki[i]);
  }
  // Results of a size the factors cannot hold (a displacement of 1e38)
  // give factors that are not finite: no factor of the front is taken.
  for (int i = 0; i <= n; ++i) {
    if (std::isfinite(r.ki[i]) && std::isfinite(r.kii[i]) && std::isfinite(r.kiii[i])) continue;
    utl_echo("ThreeDCrk:ComputeSifs -> the factors of front %d are not finite numbers.\n", front);
    r.sif_avail = CrkFalse;
    return 0;
  }
  const bool closed = OdcSendMsg(crack, "closedFront", front) != 0;
  if (!closed) {
    float* ks[3] = {r.ki, r.kii, r.kiii};
    if (opt->end_sifs_option == 1) {
      if (n >= 1)
        for (float* k : ks) {
          k[0] = k[1];
          k[n] = k[n - 1];
        }
      std::printf("Use neighbor SIFs at ends of crack front\n");
    } else if (opt->end_sifs_option == 2) {
      // Linear extrapolation needs three points; shorter fronts keep theirs.
      if (n >= 2) {
        const float* s = r.csi;
        for (float* k : ks) {
          const float d0 = s[2] - s[1], dn = s[n - 2] - s[n - 1];
          if (d0 != 0.0f) k[0] = k[2] - (s[2] - s[0]) * (k[2] - k[1]) / d0;
          if (dn != 0.0f) k[n] = k[n - 2] - (s[n - 2] - s[n]) * (k[n - 2] - k[n - 1]) / dn;
        }
      }
      std::printf("Extrapolate SIFs at ends of crack front\n");
    } else {
      utl_echo("Retain computed SIFs at ends of crack front\n");
    }
    std::fflush(stdout);
  }
  char name[80] = {};
  std::snprintf(name, sizeof name, "%s", c->crack.name);
  if (opt->plt) {
    Crk_PlotKs(0, 3, n + 1, r.kiii, r.csi, name, front, opt->pt_opt);
    Crk_PlotKs(0, 2, n + 1, r.kii, r.csi, name, front, opt->pt_opt);
    Crk_PlotKs(0, 1, n + 1, r.ki, r.csi, name, front, opt->pt_opt);
  }
  if (opt->pltsmooth) {
    Crk_PlotKs(1, 3, n + 1, r.kiii, r.csi, name, front, opt->pt_opt);
    Crk_PlotKs(1, 2, n + 1, r.kii, r.csi, name, front, opt->pt_opt);
    Crk_PlotKs(1, 1, n + 1, r.ki, r.csi, name, front, opt->pt_opt);
  }
  if (opt->avg_Ks) {
    double s1 = 0, s2 = 0, s3 = 0;
    for (int i = 0; i <= n; ++i) s1 += r.ki[i], s2 += r.kii[i], s3 += r.kiii[i];
    const double m = n + 1;
    char line[160];
    std::snprintf(line, sizeof line, "K_I=%f  K_II=%f  K_III=%f", s1 / m, s2 / m, s3 / m);
    utl_echo("%s\n", line);
    const char* lines[] = {"Average Stress Intensity Factor Along Crack Front:", " ", line,
                           nullptr};
    DgbBlockingMessage(lines, nullptr);
  }
  if (opt->save_sifs) OdcSendMsg(crack, "saveSIFHistory");
  return 1;
}
