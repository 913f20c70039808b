// Layer sweeps: a region between meshed source and target faces, whose
// side faces carry structured strips of quadrilaterals, filled with one
// layer of wedges (from triangles) or bricks (from quadrilaterals) per
// layer of its side meshes. The source and target surface meshes are
// paired edge use by edge use, the node paths of the source vertices run
// along the side meshes or are interpolated between the boundary rings of
// the layers, and the elements are stored as one volume mesh.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Att/msh_mesh.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Msh/msh3d.h"
#include "Msh/msh3d_local.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

int sweep_pt_idx = 0;

namespace {

// Walks around a ring or along a line stop after walk_limit uses: at
// least 500, and as many as the shell holds edge uses (a walk of distinct
// uses cannot be longer, so a longer one is going round in circles).
constexpr int kWalk = 500;
int walk_limit = kWalk;

// The source face uses in the order the pairing first reaches them, and
// the set of those listed.
std::vector<Faceuse*> static_list;
std::unordered_set<Faceuse*> static_listed;

void list_add(Faceuse* fu) {
  if (static_listed.insert(fu).second) static_list.push_back(fu);
}

Edgeuse* mark_of(Edgeuse* eu) {
  return sas_p<Edgeuse>(sas_msh_edgeuse(GET_MARK, sas_w(&eu->a_ptr), 0, 0, 0));
}
void set_mark(Edgeuse* eu, Edgeuse* m) {
  sas_msh_edgeuse(SET_MARK, sas_w(&eu->a_ptr), sas_w(m), 0, 0);
}

Vertex* start_of(Edgeuse* eu) { return msh3d_eu_start(eu); }
Vertex* far_end(Edgeuse* eu) { return msh3d_eu_tip(eu); }
Edgeuse* next_in_line(Edgeuse* eu) {
  Edgeuse* out = nullptr;
  g_nexteuinline(eu, &out);
  return out;
}
Edgeuse* prev_in_line(Edgeuse* eu) {
  Edgeuse* out = nullptr;
  g_preveuinline(eu, &out);
  return out;
}

Faceuse* faceuse_of(Edgeuse* eu) {
  return eu != nullptr && eu->upptr == LOOPUSE && eu->up.eulu_ptr != nullptr
             ? eu->up.eulu_ptr->lufu_ptr
             : nullptr;
}
Face* sdm_face_of(Edgeuse* eu) {
  Faceuse* fu = faceuse_of(eu);
  return fu != nullptr ? msh3d_msh_face_sdm(fu->fuf_ptr) : nullptr;
}
Region* sdm_region_of(Edgeuse* eu) {
  Faceuse* fu = faceuse_of(eu);
  if (fu == nullptr || fu->fus_ptr == nullptr) return nullptr;
  return msh3d_msh_region_sdm(fu->fus_ptr->sr_ptr);
}

GeoPoint xyz(Vertex* v) {
  float p[3] = {0, 0, 0};
  sas_vertex(GET_XYZ, sas_w(v->a_ptr), sas_w(p));
  return {p[0], p[1], p[2]};
}

bool in_list(Face* f, int n, Face** list) {
  for (int i = 0; i < n; ++i)
    if (list[i] == f) return true;
  return false;
}

// The edge between two MSH vertices, null when there is none.
Edge* common_edge(Vertex* a, Vertex* b) {
  Edge* e0 = nullptr;
  red_g_ev(a, FIRST, &e0);
  for (Edge* e = e0; e != nullptr;) {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    if ((v1 == a && v2 == b) || (v1 == b && v2 == a)) return e;
    red_g_ev(a, NEXT, &e);
    if (e == e0) break;
  }
  return nullptr;
}

std::vector<Edgeuse*> uses_of(Edge* e) {
  std::vector<Edgeuse*> out;
  Edgeuse* u0 = nullptr;
  red_g_eue(e, FIRST, &u0);
  for (Edgeuse* u = u0; u != nullptr;) {
    out.push_back(u);
    red_g_eue(e, NEXT, &u);
    if (u == u0) break;
  }
  return out;
}

// The edge of v[0] and v[1]. Ends given on the wrong side of a crack are
// replaced by their crack mates where only those share an edge: v[0]'s
// mate, then v[1]'s, then both.
Edge* edge_of_ends(Vertex** v) {
  Edge* e = common_edge(v[0], v[1]);
  if (e != nullptr) return e;
  Vertex* m0 = v[0] != nullptr ? sas_GetMateVt(v[0]) : nullptr;
  Vertex* m1 = v[1] != nullptr ? sas_GetMateVt(v[1]) : nullptr;
  if (m0 != nullptr && (e = common_edge(m0, v[1])) != nullptr) {
    v[0] = m0;
  } else if (m1 != nullptr && (e = common_edge(v[0], m1)) != nullptr) {
    v[1] = m1;
  } else if (m0 != nullptr && m1 != nullptr && (e = common_edge(m0, m1)) != nullptr) {
    v[0] = m0;
    v[1] = m1;
  }
  return e;
}

// The two uses of edge v[0]-v[1] in loops of the region: the one on a
// face of `surface` (n faces) and the other, on the side face.
bool region_uses(Region* r_sdm, Vertex** v, int n, Face** surface, Edgeuse** surf,
                 Edgeuse** bdry) {
  Edge* e = edge_of_ends(v);
  if (e == nullptr) return false;
  std::vector<Edgeuse*> found;
  for (Edgeuse* u : uses_of(e))
    if (u->upptr == LOOPUSE && sdm_region_of(u) == r_sdm) found.push_back(u);
  if (found.size() != 2) return false;
  const bool first = in_list(sdm_face_of(found[0]), n, surface);
  const bool second = in_list(sdm_face_of(found[1]), n, surface);
  if (first == second) return false;
  *surf = first ? found[0] : found[1];
  *bdry = first ? found[1] : found[0];
  return true;
}

// The uses of edges A and B in the region: each on its surface (source or
// target face) and on the side face next to it.
int get_bdry_eus(Vertex** vA, Vertex** vB, Region* r_sdm, Edgeuse** euA_surf, Edgeuse** euA_bdry,
                 Edgeuse** euB_surf, Edgeuse** euB_bdry, int n_src, Face** src_f, int n_tgt,
                 Face** tgt_f) {
  return region_uses(r_sdm, vA, n_src, src_f, euA_surf, euA_bdry) &&
                 region_uses(r_sdm, vB, n_tgt, tgt_f, euB_surf, euB_bdry)
             ? 1
             : 0;
}

// Marks a boundary ring: each use with itself, walking in line.
void self_mark_ring(Edgeuse* start) {
  Edgeuse* eu = start;
  for (int n = 0; eu != nullptr && n < walk_limit; ++n) {
    set_mark(eu, eu);
    eu = next_in_line(eu);
    if (eu == start) break;
  }
}

// Pairs the source and target surfaces use by use: source loops forward,
// target loops backward, radial neighbours after loop neighbours; the
// self-marked rings stop it at the perimeter. Walked with an explicit
// stack in the order of the depth-first search.
int dfs_surf(Edgeuse* a0, Edgeuse* b0) {
  struct Frame {
    Edgeuse *a, *b;
    int stage;
  };
  std::vector<Frame> stack{{a0, b0, 0}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.stage == 0) {
      list_add(faceuse_of(f.a));
      Edgeuse *ma = mark_of(f.a), *mb = mark_of(f.b);
      if (!((ma == nullptr && mb == nullptr) || (ma == f.b && mb == f.a))) return 0;
      set_mark(f.a, f.b);
      set_mark(f.b, f.a);
      f.stage = 1;
      Edgeuse *an = msh3d_loop_next(f.a), *bp = msh3d_loop_prev(f.b);
      if (an == nullptr || bp == nullptr) return 0;
      if (mark_of(an) == nullptr || mark_of(bp) == nullptr) stack.push_back({an, bp, 0});
    } else if (f.stage == 1) {
      f.stage = 2;
      Edgeuse *ar = f.a->eueu_radial_ptr, *br = f.b->eueu_radial_ptr;
      if (ar == nullptr || br == nullptr) return 0;
      if (mark_of(ar) == nullptr || mark_of(br) == nullptr) stack.push_back({ar, br, 0});
    } else {
      stack.pop_back();
    }
  }
  return 1;
}

// Segments from eu, walking forward in line, to the far end v.
int trav_to_v(Edgeuse* eu, Vertex* v, int* numsegs) {
  int n = 1;
  Vertex* t = far_end(eu);
  while (t != v && n <= walk_limit - 1 && eu != nullptr) {
    eu = next_in_line(eu);
    t = eu != nullptr ? far_end(eu) : nullptr;
    ++n;
  }
  *numsegs = n;
  return n != walk_limit && t == v ? 1 : 0;
}

int chk_surfmsh_ident(Region* r_sdm, Vertex** vA, Vertex** vB, SwpData* d, int n_src,
                      Face** src_f, int n_tgt, Face** tgt_f) {
  if (!get_bdry_eus(vA, vB, r_sdm, &d->euA_surf, &d->euA_bdry, &d->euB_surf, &d->euB_bdry, n_src,
                    src_f, n_tgt, tgt_f))
    return 0;
  // Clear the marks of the shell's edge uses, counting them.
  Shell* s = faceuse_of(d->euA_surf)->fus_ptr;
  int uses = 0;
  for (Loopuse* lu : msh3d_shell_loopuses(s)) {
    Edgeuse* eu0 = nullptr;
    red_g_eulu(lu, FIRST, &eu0);
    for (Edgeuse* eu = eu0; eu != nullptr;) {
      set_mark(eu, nullptr);
      ++uses;
      red_g_eulu(lu, NEXT, &eu);
      if (eu == eu0) break;
    }
  }
  walk_limit = std::max(kWalk, uses);
  self_mark_ring(d->euA_bdry);
  self_mark_ring(d->euB_bdry);
  return dfs_surf(d->euA_surf, d->euB_surf);
}

int chk_swptmsh_okay(SwpData* d) {
  Edgeuse *a = d->euA_bdry, *b = d->euB_bdry;
  int ref = -1;
  for (int step = 0; step < walk_limit; ++step) {
    int n = 0;
    if (!trav_to_v(msh3d_loop_next(b), start_of(a), &n)) return 0;
    if (ref < 0) ref = n;
    if (n != ref) return 0;
    b = prev_in_line(b);
    a = next_in_line(a);
    if (a == nullptr || b == nullptr) return 0;
    if (a == d->euA_bdry) return 1;
  }
  return 0;
}

int msh3d_chk_sweep(Region* r_sdm, Vertex** vA, Vertex** vB, SwpData* d, int n_src, Face** src_f,
                    int n_tgt, Face** tgt_f) {
  if (msh3d_free_region(r_sdm)) {
    msh3d_report("CANT_MSH_FREE_REG", "msh3d_sdm_xxx: chosen region is external\n",
                 " free region and therefore can not be meshed.");
    return 0;
  }
  Region* r_sdv = msh3d_sdm_region_sdv(r_sdm);
  if (r_sdv != nullptr && sas_sdv_region(TST_MESH_FLAG, sas_w(r_sdv->a_ptr)) == 1) {
    msh3d_report("ALREADY_MSHED", "msh3d_sdm_xxx: chosen region has already\n",
                 " been volume meshed.");
    return 0;
  }
  int shells = 0;
  red_g_nsr(r_sdm, &shells);
  if (shells != 1) return 0;
  if (msh3d_region_faces(r_sdm, [](Face*, int) { return true; }, true) != 1) return 0;
  redPushModel();
  red_setmodel(MSH_MODEL);
  const int ok = chk_surfmsh_ident(r_sdm, vA, vB, d, n_src, src_f, n_tgt, tgt_f) &&
                 chk_swptmsh_okay(d);
  redPopModel();
  return ok;
}

std::vector<Vertex*> loop_vertices(Faceuse* fu) {
  Loopuse* lu = nullptr;
  red_g_lufu(fu, FIRST, &lu);
  return lu != nullptr ? msh3d_loop_vertices(lu) : std::vector<Vertex*>{};
}

// The sweep descriptor of the paired source faces; false for a face of
// more than four vertices (nothing allocated then).
bool msh3d_sweep_data(Faceuse** fuA, int len_fuA, SwpData* d) {
  d->num_fuA = len_fuA;
  int segs = 0;
  trav_to_v(msh3d_loop_next(d->euB_bdry), start_of(d->euA_bdry), &segs);
  d->num_rings = 1 + segs;
  std::vector<Vertex*> verts;
  std::unordered_map<Vertex*, int> pos;
  std::vector<std::vector<Vertex*>> faces(static_cast<size_t>(len_fuA));
  for (int j = 0; j < len_fuA; ++j) {
    faces[size_t(j)] = loop_vertices(fuA[j]);
    if (faces[size_t(j)].size() > 4 || faces[size_t(j)].size() < 3) {
      utl_echo("Can only sweep 3 or 4 noded elements.\n");
      return false;
    }
    for (Vertex* v : faces[size_t(j)])
      if (pos.emplace(v, int(verts.size())).second) verts.push_back(v);
  }
  d->size_ring = int(verts.size());
  alloc_sweepdata(d);
  for (int i = 0; i < d->size_ring; ++i) d->vt_index[i] = {verts[size_t(i)], i};
  for (int j = 0; j < len_fuA; ++j) {
    FuIndex& f = d->fu_index[j];
    f.fu = fuA[j];
    f.num_vts = int(faces[size_t(j)].size());
    for (int k = 0; k < f.num_vts; ++k) f.vt_index[k] = pos[faces[size_t(j)][size_t(k)]];
  }
  return true;
}

// ---------------------------------------------------------------------------
// Rings and paths

// The weighted sum of the len ring points, added to pt_out.
void apply_wts(const double* weight, const GeoPoint* bdry, int len, double pt_out[3]) {
  for (int i = 0; i < len; ++i) {
    pt_out[0] += weight[i] * bdry[i].x;
    pt_out[1] += weight[i] * bdry[i].y;
    pt_out[2] += weight[i] * bdry[i].z;
  }
}

void compute_interp_params(const GeoPoint& P, const GeoPoint* R, int n, float* wt, GeoPoint* r) {
  double S = 0;
  std::vector<double> d(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    d[size_t(i)] = GeoDist(&P, &R[i]);
    if (d[size_t(i)] > 0) S += 1 / d[size_t(i)];
  }
  std::vector<double> w(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    wt[i] = d[size_t(i)] > 0 ? float((1 / d[size_t(i)]) / S) : 0.0f;
    w[size_t(i)] = wt[i];
  }
  double sum[3] = {0, 0, 0};
  apply_wts(w.data(), R, n, sum);
  *r = {float(P.x - sum[0]), float(P.y - sum[1]), float(P.z - sum[2])};
}

struct RingPlane {
  bool ok = false;
  GeoPlanEqn eq{};
};

void new_point(SwpData* d, int p, int k, const GeoPoint& pt, int vt) {
  d->pt_list[p].pt[k] = pt;
  d->pt_list[p].idx[k] = sweep_pt_idx++;
  d->vt_cnt[p][k] = vt;
}

}  // namespace

void alloc_sweepdata(SwpData* d) {
  const int N = d->num_rings, S = d->size_ring, F = d->num_fuA;
  auto zalloc = [](size_t n, size_t sz) { return utl_calloc(unsigned(n > 0 ? n : 1), unsigned(sz)); };
  d->s_par = static_cast<float*>(zalloc(size_t(N), sizeof(float)));
  d->vt_index = static_cast<VtIndex*>(zalloc(size_t(S), sizeof(VtIndex)));
  d->fu_index = static_cast<FuIndex*>(zalloc(size_t(F), sizeof(FuIndex)));
  d->ring = static_cast<PtsList*>(zalloc(size_t(N), sizeof(PtsList)));
  for (int k = 0; k < N; ++k) d->ring[k].pt = static_cast<GeoPoint*>(zalloc(size_t(S), sizeof(GeoPoint)));
  d->pt_list = static_cast<PtsList*>(zalloc(size_t(S), sizeof(PtsList)));
  d->vt_cnt = static_cast<int**>(zalloc(size_t(S), sizeof(int*)));
  for (int p = 0; p < S; ++p) {
    d->pt_list[p].pt = static_cast<GeoPoint*>(zalloc(size_t(N), sizeof(GeoPoint)));
    d->pt_list[p].idx = static_cast<int*>(zalloc(size_t(N), sizeof(int)));
    d->vt_cnt[p] = static_cast<int*>(zalloc(size_t(N), sizeof(int)));
  }
  d->wtA = static_cast<float*>(zalloc(size_t(S), sizeof(float)));
  d->wtB = static_cast<float*>(zalloc(size_t(S), sizeof(float)));
}

void free_sweepdata(SwpData* d) {
  for (int k = 0; k < d->num_rings; ++k) utl_free(d->ring[k].pt);
  for (int p = 0; p < d->size_ring; ++p) {
    utl_free(d->pt_list[p].pt);
    utl_free(d->pt_list[p].idx);
    utl_free(d->vt_cnt[p]);
  }
  utl_free(d->s_par);
  utl_free(d->vt_index);
  utl_free(d->fu_index);
  utl_free(d->ring);
  utl_free(d->pt_list);
  utl_free(d->vt_cnt);
  utl_free(d->wtA);
  utl_free(d->wtB);
}

namespace {

// The offsets of rings 1 .. N-1 from ring 0 (the mean over the ring's
// points), when every ring is ring 0 moved by one vector: its points'
// offsets agree within 16 float steps of the largest coordinate, the
// rounding of meshes made face by face. Empty otherwise. A blend of the
// offsets with weights summing to one stays within their spread of the
// mean, so the shortcut below moves no point by more than that.
std::vector<std::array<double, 3>> ring_shifts(const SwpData* d) {
  const int N = d->num_rings, nb = d->size_ring_bdry;
  if (nb < 1) return {};
  std::vector<std::array<double, 3>> t(static_cast<size_t>(N), {0, 0, 0});
  for (int k = 1; k < N; ++k) {
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300}, sum[3] = {0, 0, 0}, scale = 0;
    for (int i = 0; i < nb; ++i) {
      const GeoPoint &p = d->ring[k].pt[i], &o = d->ring[0].pt[i];
      const double off[3] = {double(p.x) - o.x, double(p.y) - o.y, double(p.z) - o.z};
      for (int c = 0; c < 3; ++c) {
        lo[c] = std::min(lo[c], off[c]);
        hi[c] = std::max(hi[c], off[c]);
        sum[c] += off[c];
      }
      scale = std::max({scale, std::fabs(double(p.x)), std::fabs(double(p.y)), std::fabs(double(p.z)),
                        std::fabs(double(o.x)), std::fabs(double(o.y)), std::fabs(double(o.z))});
    }
    const double tol = 16 * double(FLT_EPSILON) * scale;
    for (int c = 0; c < 3; ++c) {
      if (hi[c] - lo[c] > tol) return {};
      t[size_t(k)][size_t(c)] = sum[c] / nb;
    }
  }
  return t;
}

// The general path of an interior source vertex: blended inverse-distance
// weights over the rings, projected onto each inner ring's plane.
//   Q_k = rA + s (rB - rA) + sum_i (wA_i + s (wB_i - wA_i)) R^k_i
// with rA = A - sum_i wA_i R^0_i and rB likewise, the weights of each end
// summing to one. When the rings are translates of ring 0 (offsets t_k,
// `shifts`), the sums reduce to the offsets:
//   Q_k = (1 - s) (A + t_k) + s (B + t_k - t_(N-1)),
// which costs no walk over the ring.
// The point of the path from A to B at inner ring k (residuals rA, rB and
// the weights wtA, wtB of the ends, or the rings' offsets when given).
GeoPoint interp_pt(const SwpData* d, int k, const GeoPoint& A, const GeoPoint& B, const GeoPoint& rA,
                   const GeoPoint& rB, const RingPlane& pl,
                   const std::vector<std::array<double, 3>>& shifts, std::vector<double>* w) {
  const int N = d->num_rings, nb = d->size_ring_bdry;
  const float s = d->s_par[k];
  double q[3];
  if (!shifts.empty()) {
    const std::array<double, 3>&t = shifts[size_t(k)], &tn = shifts[size_t(N - 1)];
    const double a[3] = {A.x, A.y, A.z}, b[3] = {B.x, B.y, B.z};
    for (int c = 0; c < 3; ++c) q[c] = (1 - double(s)) * (a[c] + t[size_t(c)]) + s * (b[c] + t[size_t(c)] - tn[size_t(c)]);
  } else {
    q[0] = rA.x + s * (rB.x - rA.x);
    q[1] = rA.y + s * (rB.y - rA.y);
    q[2] = rA.z + s * (rB.z - rA.z);
    w->resize(static_cast<size_t>(nb));
    for (int i = 0; i < nb; ++i) (*w)[size_t(i)] = d->wtA[i] + s * (d->wtB[i] - d->wtA[i]);
    apply_wts(w->data(), d->ring[k].pt, nb, q);
  }
  if (pl.ok) {
    const double dist = pl.eq.a * q[0] + pl.eq.b * q[1] + pl.eq.c * q[2] + pl.eq.d;
    q[0] -= dist * pl.eq.a;
    q[1] -= dist * pl.eq.b;
    q[2] -= dist * pl.eq.c;
  }
  return {float(q[0]), float(q[1]), float(q[2])};
}

void compute_path(SwpData* d, int p, Vertex* v_start, Vertex* v_dest,
                  const std::vector<RingPlane>& planes, const std::vector<std::array<double, 3>>& shifts) {
  const int N = d->num_rings, nb = d->size_ring_bdry;
  const GeoPoint A = xyz(v_start), B = xyz(v_dest);
  new_point(d, p, 0, A, v_start->cnt);
  GeoPoint rA{}, rB{};
  if (shifts.empty()) {
    compute_interp_params(A, d->ring[0].pt, nb, d->wtA, &rA);
    compute_interp_params(B, d->ring[N - 1].pt, nb, d->wtB, &rB);
  }
  std::vector<double> w;
  for (int k = 1; k < N - 1; ++k)
    new_point(d, p, k, interp_pt(d, k, A, B, rA, rB, planes[size_t(k)], shifts, &w), -1);
  new_point(d, p, N - 1, B, v_dest->cnt);
}

// What the crack-front paths read: the boundary vertices of every ring in
// walk order, the tip's position in them and the crack layer count.
struct CrackRings {
  std::vector<std::vector<Vertex*>> v_list;
  int tip_pos = -1;
  int crk_cnt = 0;
};

// 1 when the radial use of eu is marked with itself: the edge lies on the
// sweep boundary.
int on_swpbdry(Edgeuse* eu) {
  Edgeuse* r = eu->eueu_radial_ptr;
  return r != nullptr && mark_of(r) == r ? 1 : 0;
}

// The side-path start of source vertex v: the next use in its loop of the
// radial mate of the first use at v, in shell sh, whose mate lies on the
// sweep boundary (self-marked); null for an interior vertex.
Edgeuse* side_start(Vertex* v, Shell* sh) {
  Edge* e0 = nullptr;
  red_g_ev(v, FIRST, &e0);
  for (Edge* ed = e0; ed != nullptr;) {
    for (Edgeuse* u : uses_of(ed)) {
      if (start_of(u) != v || red_i_vus(u->euvu_ptr, sh) != 1) continue;
      if (on_swpbdry(u)) return msh3d_loop_next(u->eueu_radial_ptr);
    }
    red_g_ev(v, NEXT, &ed);
    if (ed == e0) break;
  }
  return nullptr;
}

// The ring step of both variants; crack null for the general one. 0 when
// a crack-front path cannot be made (no tip on the source boundary, fewer
// than two crack layers or no spoke beyond them, a ring shorter than the
// source's).
int ring_step(Faceuse** fuA, int len_fuA, SwpData* d, CrackRings* crack) {
  const int N = d->num_rings, S = d->size_ring;
  if (crack != nullptr) crack->v_list.assign(size_t(N), {});
  // Ring 0: the source boundary.
  int nb = 0;
  for (Edgeuse* eu = d->euA_bdry; eu != nullptr && nb < walk_limit && nb < S;) {
    Vertex* v = start_of(eu);
    d->ring[0].pt[nb++] = xyz(v);
    if (crack != nullptr) crack->v_list[0].push_back(v);
    eu = next_in_line(eu);
    if (eu == d->euA_bdry) break;
  }
  d->size_ring_bdry = nb;
  // Rings 1 .. N-1 along the side meshes.
  Edgeuse* e = msh3d_loop_next(d->euA_bdry);
  for (int k = 1; k < N && e != nullptr; ++k) {
    Edgeuse* start = msh3d_loop_next(e);
    int n = 0;
    for (Edgeuse* eu = start; eu != nullptr && n < walk_limit && n < S;) {
      Vertex* v = far_end(eu);
      d->ring[k].pt[n++] = xyz(v);
      if (crack != nullptr) crack->v_list[size_t(k)].push_back(v);
      eu = prev_in_line(eu);
      if (eu == start) break;
    }
    e = next_in_line(e);
  }
  // Sweep parameter from the ring centroids.
  std::vector<GeoPoint> c(static_cast<size_t>(N));
  for (int k = 0; k < N; ++k) GeoCentroid(&nb, d->ring[k].pt, &c[size_t(k)]);
  std::vector<double> acc(static_cast<size_t>(N), 0.0);
  for (int k = 1; k < N; ++k) acc[size_t(k)] = acc[size_t(k - 1)] + GeoDist(&c[size_t(k - 1)], &c[size_t(k)]);
  const double L = acc[size_t(N - 1)];
  d->s_par[0] = 0;
  d->s_par[N - 1] = 1;
  for (int k = 1; k < N - 1; ++k) d->s_par[k] = L > 0 ? float(acc[size_t(k)] / L) : 0.0f;
  // One plane per inner ring.
  std::vector<RingPlane> planes(static_cast<size_t>(N));
  std::vector<std::array<double, 3>> shifts;
  if (crack == nullptr) {
    shifts = ring_shifts(d);
    float saved_tol = 0;
    GeoGetTolerance(&saved_tol);
    GeoSetTolerance(1e-6);
    for (int k = 1; k < N - 1; ++k)
      planes[size_t(k)].ok = GeoLstSqrPlanEqn(&nb, d->ring[k].pt, &planes[size_t(k)].eq) == GeoValid;
    GeoSetTolerance(saved_tol);
  } else {
    // The tip: the last source boundary vertex on the front; the layers:
    // the source boundary vertices on the first crack side.
    const std::vector<Vertex*>& v0 = crack->v_list[0];
    for (int i = 0; i < nb; ++i) {
      const DCvt dc = sas_GetDCvt(v0[size_t(i)]);
      if (dc == vMixedBdry || dc == vFrntBdry) crack->tip_pos = i;
    }
    for (int i = 0; i < nb; ++i)
      if (i != crack->tip_pos && sas_GetDSvt(v0[size_t(i)]) == sMain) ++crack->crk_cnt;
  }

  std::unordered_map<Vertex*, int> pos;
  for (int i = 0; i < S; ++i) pos.emplace(d->vt_index[i].vt, i);
  std::vector<Edgeuse*> side_of(static_cast<size_t>(S), nullptr);
  std::vector<Shell*> side_shell(static_cast<size_t>(S), nullptr);
  for (int j = 0; j < len_fuA; ++j) {
    Loopuse* lu = nullptr;
    red_g_lufu(fuA[j], FIRST, &lu);
    if (lu == nullptr) continue;
    Edgeuse* eu0 = nullptr;
    red_g_eulu(lu, FIRST, &eu0);
    for (Edgeuse* eu = eu0; eu != nullptr;) {
      Vertex* v_start = start_of(eu);
      Edgeuse* partner = mark_of(eu);
      Vertex* v_dest = partner != nullptr ? far_end(partner) : nullptr;
      const auto at = pos.find(v_start);
      const int p = at != pos.end() ? at->second : -1;
      // A use at v_start along the sweep boundary starts a side path; a
      // vertex shared by several source faces is looked up once.
      Shell* sh = fuA[j]->fus_ptr;
      Edgeuse* side = nullptr;
      if (p >= 0 && side_shell[size_t(p)] == sh)
        side = side_of[size_t(p)];
      else {
        side = side_start(v_start, sh);
        if (p >= 0) {
          side_shell[size_t(p)] = sh;
          side_of[size_t(p)] = side;
        }
      }
      if (p >= 0 && v_dest != nullptr) {
        if (side != nullptr) {
          new_point(d, p, 0, xyz(v_start), v_start->cnt);
          Edgeuse* s = side;
          for (int k = 1; k < N && s != nullptr; ++k) {
            Vertex* t = far_end(s);
            new_point(d, p, k, xyz(t), t->cnt);
            if (t == v_dest) break;
            s = next_in_line(s);
          }
        } else if (crack == nullptr) {
          compute_path(d, p, v_start, v_dest, planes, shifts);
        } else if (!compute_path_crkfrt(v_start, v_dest, p, d, crack->v_list.data(), crack->crk_cnt,
                                        crack->tip_pos)) {
          return 0;
        }
      }
      red_g_eulu(lu, NEXT, &eu);
      if (eu == eu0) break;
    }
  }
  return 1;
}

}  // namespace

void msh3d_gen_ringdata(Faceuse** fuA, int len_fuA, SwpData* d) { ring_step(fuA, len_fuA, d, nullptr); }

int msh3d_gen_ringdata_crkfrt(Faceuse** fuA, int len_fuA, SwpData* d) {
  CrackRings crack;
  return ring_step(fuA, len_fuA, d, &crack);
}

int compute_path_crkfrt(Vertex* v_start, Vertex* v_dest, int index, SwpData* d,
                        const std::vector<Vertex*>* v_list, int crk_cnt, int tip_pos) {
  const int N = d->num_rings, nb = d->size_ring_bdry, C = crk_cnt, t = tip_pos;
  const int n_spokes = nb - 2 * C;
  if (t < 0 || C < 2 || n_spokes < 1) return 0;
  for (int k = 0; k < N; ++k)
    if (int(v_list[k].size()) < nb) return 0;
  // Ring positions counted forward from the tip, around the ring.
  auto X = [&](int k, int i) { return xyz(v_list[k][size_t(i % nb)]); };
  const GeoPoint T0 = X(0, t);
  std::vector<double> r(size_t(C) + 1, 0.0);
  for (int m = 1; m <= C; ++m) {
    const GeoPoint q = X(0, t + m);
    r[size_t(m)] = GeoDist(&T0, &q);
  }
  const GeoPoint T1 = X(1, t);
  GeoLine axis{T0, {T1.x - T0.x, T1.y - T0.y, T1.z - T0.z}};
  const GeoPoint e_ref = X(0, t + C);
  std::vector<double> a(size_t(n_spokes) + 1, 0.0);
  for (int j = 1; j <= n_spokes; ++j) {
    const GeoPoint q = X(0, t + C + j);
    a[size_t(j)] = GeoAngPtAboutLine(&axis, &q, &e_ref);
  }
  const GeoPoint P = xyz(v_start);
  const double dist = GeoDist(&T0, &P);
  int layer = 1;
  if (C != 2) {
    const double tol = (r[2] - r[1]) / 2;
    for (int m = 1; m <= C; ++m)
      if (r[size_t(m)] - tol <= dist && dist <= r[size_t(m)] + tol) {
        layer = m;
        break;
      }
  }
  const GeoPoint e_layer = X(0, t + layer);
  const double alpha = GeoAngPtAboutLine(&axis, &P, &e_layer);
  const double a_tol = n_spokes > 1 ? std::fabs(a[1] - a[2]) / 4 : 0.0;
  int spoke = 1;
  for (int j = 1; j <= n_spokes; ++j)
    if (a[size_t(j)] - a_tol <= alpha && alpha <= a[size_t(j)] + a_tol) {
      spoke = j;
      break;
    }
  new_point(d, index, 0, P, v_start->cnt);
  for (int k = 1; k < N - 1; ++k) {
    const GeoPoint T = X(k, t), F = X(k, t + C + spoke);
    const float f = float(layer) / float(C);
    new_point(d, index, k, {T.x + f * (F.x - T.x), T.y + f * (F.y - T.y), T.z + f * (F.z - T.z)}, -1);
  }
  new_point(d, index, N - 1, xyz(v_dest), v_dest->cnt);
  return 1;
}

namespace {

GeoPoint node_pt(const _mshMesh3dPt* nodes, int i) { return {nodes[i].x, nodes[i].y, nodes[i].z}; }

int flavor(const _mshEl3d* e, const _mshMesh3dPt* nodes, int a, int b, int top) {
  const GeoPoint p0 = node_pt(nodes, e->vec_nodes[0]), pa = node_pt(nodes, e->vec_nodes[a]),
                 pb = node_pt(nodes, e->vec_nodes[b]), pt = node_pt(nodes, e->vec_nodes[top]);
  if (GeoDist(&p0, &pt) <= 1e-5f) return 0;
  const double u[3] = {pa.x - p0.x, pa.y - p0.y, pa.z - p0.z};
  const double v[3] = {pb.x - p0.x, pb.y - p0.y, pb.z - p0.z};
  const double w[3] = {pt.x - p0.x, pt.y - p0.y, pt.z - p0.z};
  const double d = (u[1] * v[2] - u[2] * v[1]) * w[0] + (u[2] * v[0] - u[0] * v[2]) * w[1] +
                   (u[0] * v[1] - u[1] * v[0]) * w[2];
  // Right-handed elements: the first face runs counterclockwise seen from
  // the second, the corner Jacobian at node 0 is positive.
  return d < 0 ? 1 : 2;
}

int msh3d_sweep_facetoface(SwpData* d, _mshMesh3d* mesh, int* nd_num, int* el_num) {
  std::unordered_map<int, int> number;
  int nd = 0, el = 0;
  for (int j = 0; j < d->num_fuA; ++j) {
    const FuIndex& f = d->fu_index[j];
    const int n = f.num_vts;
    const int* p = f.vt_index;
    const int order3[3] = {p[0], p[2], p[1]};
    const int order4[4] = {p[0], p[3], p[2], p[1]};
    const int* order = n == 3 ? order3 : order4;
    for (int k = 0; k + 1 < d->num_rings; ++k) {
      _mshEl3d& e = mesh->con_elems[el];
      e.num_nodes = 2 * n;
      for (int layer = 0; layer < 2; ++layer)
        for (int i = 0; i < n; ++i) {
          const int path = order[i], ring = k + layer;
          const int id = d->pt_list[path].idx[ring];
          auto [it, added] = number.emplace(id, nd);
          if (added) ++nd;
          _mshMesh3dPt& node = mesh->coo_nodes[it->second];
          node.vt_cnt = d->vt_cnt[path][ring];
          node.x = d->pt_list[path].pt[ring].x;
          node.y = d->pt_list[path].pt[ring].y;
          node.z = d->pt_list[path].pt[ring].z;
          e.vec_nodes[layer * n + i] = it->second;
        }
      const int fl = n == 3 ? w6_elem_flavor(&e, mesh->coo_nodes) : b8_elem_flavor(&e, mesh->coo_nodes);
      if (fl == 0) {
        *nd_num = nd;
        *el_num = el;
        return 0;
      }
      if (fl == 2) {
        if (n == 3) {
          std::swap(e.vec_nodes[1], e.vec_nodes[2]);
          std::swap(e.vec_nodes[4], e.vec_nodes[5]);
        } else {
          std::swap(e.vec_nodes[1], e.vec_nodes[3]);
          std::swap(e.vec_nodes[5], e.vec_nodes[7]);
        }
      }
      ++el;
    }
  }
  *nd_num = nd;
  *el_num = el;
  return 1;
}

}  // namespace

int w6_elem_flavor(_mshEl3d* elem, _mshMesh3dPt* nodes) { return flavor(elem, nodes, 2, 1, 3); }
int b8_elem_flavor(_mshEl3d* elem, _mshMesh3dPt* nodes) { return flavor(elem, nodes, 3, 1, 4); }

namespace {

int sweep_region(Region* r_sdm, Vertex** vA, Vertex** vB, int n_src, Face** src_f, int n_tgt,
                 Face** tgt_f, bool crack) {
  sweep_pt_idx = 0;
  walk_limit = kWalk;
  static_list.clear();
  static_listed.clear();
  SwpData d{};
  int status = 0;
  bool built = false;
  if (!msh3d_chk_sweep(r_sdm, vA, vB, &d, n_src, src_f, n_tgt, tgt_f)) {
    msh3d_report("SWEEP_WRG_DATA", "msh3d_sweep: data inconsistent with\n",
                 " the sweep meshing algorithm.");
  } else {
    redPushModel();
    red_setmodel(MSH_MODEL);
    std::vector<Faceuse*> fuA = static_list;
    built = msh3d_sweep_data(fuA.data(), int(fuA.size()), &d);
    if (built) {
      mshMesh3dHandle mesh = mshNewRep((d.num_rings + 1) * d.num_fuA * 4, (d.num_rings - 1) * d.num_fuA);
      int nd = 0, el = 0, rings = 1;
      if (crack)
        rings = msh3d_gen_ringdata_crkfrt(fuA.data(), int(fuA.size()), &d);
      else
        msh3d_gen_ringdata(fuA.data(), int(fuA.size()), &d);
      if (!rings) {
        // The source section has no crack front this sweep can follow.
        msh3d_report("SWEEP_WRG_DATA", "msh3d_sweep: data inconsistent with\n",
                     " the sweep meshing algorithm.");
        mshFreeRep(mesh);
      } else if (!msh3d_sweep_facetoface(&d, mesh, &nd, &el)) {
        err_direct_error(ERR_WARNING, "MSH3D", "SWEEP_ERR_ADD", "msh3d_sweep: Failure while adding fem \n",
                         "elements.  (Database corrupted.)", nullptr, ERR_NO_PARAM);
        mshFreeRep(mesh);
      } else {
        mesh->num_nodes = nd;
        mesh->num_elems = el;
        int number = -1;
        gas_AddMSH(gasTrue, "junk.jq", mesh, &number);
        sas_sdm_region(SET_FEMDOMAIN_NUM, sas_w(r_sdm->a_ptr), number);
        Region* r_sdv = msh3d_sdm_region_sdv(r_sdm);
        if (r_sdv != nullptr) sas_sdv_region(SET_MESH_FLAG, sas_w(r_sdv->a_ptr));
        status = 1;
      }
    }
    redPopModel();
  }
  static_list.clear();
  static_list.shrink_to_fit();
  static_listed.clear();
  if (built) free_sweepdata(&d);
  return status;
}

}  // namespace

int msh3d_sweep(float* /*tol*/, Region* r_sdm, Vertex** vA, Vertex** vB, int n_src, Face** src_f,
                int n_tgt, Face** tgt_f) {
  return sweep_region(r_sdm, vA, vB, n_src, src_f, n_tgt, tgt_f, false);
}

int msh3d_sweep_crkfrt(float* /*tol*/, Region* r_sdm, Vertex** vA, Vertex** vB, int n_src,
                       Face** src_f, int n_tgt, Face** tgt_f) {
  return sweep_region(r_sdm, vA, vB, n_src, src_f, n_tgt, tgt_f, true);
}
