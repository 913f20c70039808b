// Side faces of a region sweep: the edges of a column of side faces are
// re-subdivided to agree with the column's source edge across the sweep
// and with the chain of sweep edges along it, the faces are meshed with
// the four-sided map, and their far-side edges are handed back for the
// next chain.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Gbl/gbl_meshparm.h"
#include "Msh/msh3d.h"
#include "Msh/msh3d_local.h"
#include "Msh/msh_face.h"
#include "Red/red_ops.h"
#include "Red/red_subdiv.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"

namespace {

Edge* srg_edge(Edge* e_sdm) { return sas_p<Edge>(sas_sdm_edge(GET_D_S_PTR, sas_w(e_sdm->a_ptr))); }

// Re-subdivides an SDM edge through its SRG edge (or that edge's crack
// mate on the second side), the ratio recorded first.
void subdivide(Edge* e_sdm, int n, float ratio) {
  Edge* s = srg_edge(e_sdm);
  if (s == nullptr) return;
  redPushModel();
  red_setmodel(SRG_MODEL);
  if (sas_GetDSedge(s) == sOther && sas_GetMateEdge(s) != nullptr) s = sas_GetMateEdge(s);
  if (float* stored = sas_p<float>(sas_srg_edge(GET_RATIO_SE, sas_w(s->a_ptr)))) *stored = ratio;
  red_sdv_ve(s, n, &ratio, 0);
  redPopModel();
}

float edge_length(Edge* e_sdm) {
  auto* d = sas_p<Egeomdesc_attr>(sas_edge(GET_E_GEOMDESC, sas_w(e_sdm->a_ptr)));
  return d != nullptr && d->geo_func != nullptr && d->geo_func->len_func != nullptr
             ? d->geo_func->len_func(e_sdm->a_ptr)
             : 0.0f;
}

void ends_of(Edge* e, std::vector<Vertex*>* out) {
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  out->push_back(a);
  out->push_back(b);
}

// 1 when the first listed end of e is its second one, else 0.
int direction(Edge* e, const std::vector<Vertex*>& ends) {
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  for (Vertex* v : ends) {
    if (v == a) return 0;
    if (v == b) return 1;
  }
  return 0;
}

int sum_nseg(const std::vector<Edge*>& edges) {
  int s = 0;
  for (Edge* e : edges) s += msh_swp_nseg(e);
  return s;
}

// Makes e carry s segments at the ratio r (inverted when it runs the
// other way than the reference), unless it already does within 1e-5.
void match(Edge* e, int s, float r, bool same_way) {
  const float want = same_way ? r : 1.0f / r;
  if (msh_swp_nseg(e) != s || std::fabs(msh_swp_ratio(e) - want) > 1e-5f) subdivide(e, s, want);
}

// The edges grouped into runs joined end to end.
std::vector<std::vector<Edge*>> joined_runs(const std::vector<Edge*>& edges) {
  std::vector<std::vector<Edge*>> runs;
  std::vector<bool> taken(edges.size(), false);
  for (size_t i = 0; i < edges.size(); ++i) {
    if (taken[i]) continue;
    taken[i] = true;
    std::vector<Edge*> run{edges[i]};
    std::vector<Vertex*> ends;
    ends_of(edges[i], &ends);
    for (bool grew = true; grew;) {
      grew = false;
      for (size_t k = 0; k < edges.size(); ++k) {
        if (taken[k]) continue;
        std::vector<Vertex*> mine;
        ends_of(edges[k], &mine);
        if (std::find(ends.begin(), ends.end(), mine[0]) == ends.end() &&
            std::find(ends.begin(), ends.end(), mine[1]) == ends.end())
          continue;
        taken[k] = grew = true;
        run.push_back(edges[k]);
        ends.insert(ends.end(), mine.begin(), mine.end());
      }
    }
    runs.push_back(run);
  }
  return runs;
}

struct SideEdges {
  std::vector<Edge*> swp, nxt, adj;
};

SideEdges classify(Face* f, int num_src, SwpFace* src, int num_tgt, SwpFace* tgt, int num_swp,
                   EdgeChain* chain, int num_faces, Face** column) {
  SideEdges out;
  auto on_cap = [](Edge* e, int n, SwpFace* faces) {
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < faces[i].ne; ++k)
        if (faces[i].edge[k] == e) return true;
    return false;
  };
  for (Edge* e : msh3d_face_edges(f)) {
    if (on_cap(e, num_src, src) || on_cap(e, num_tgt, tgt)) continue;
    bool in_chain = false;
    for (int i = 0; i < num_swp && !in_chain; ++i) in_chain = chain[i].edge == e;
    if (in_chain) {
      out.swp.push_back(e);
      continue;
    }
    bool shared = false;
    for (Face* g : msh3d_edge_faces(e))
      for (int i = 0; i < num_faces && !shared; ++i) shared = column[i] != f && column[i] == g;
    (shared ? out.adj : out.nxt).push_back(e);
  }
  return out;
}

}  // namespace

std::vector<Edge*> msh3d_face_edges(Face* f) {
  int n = 0;
  red_g_nef(f, &n);
  std::vector<Edge*> out(size_t(std::max(n, 0)));
  if (n > 0) red_g_eflist(f, out.data(), n);
  return out;
}

std::vector<Vertex*> msh3d_face_vertices(Face* f) {
  int n = 0;
  red_g_nvf(f, &n);
  std::vector<Vertex*> out(size_t(std::max(n, 0)));
  if (n > 0) red_g_vflist(f, out.data(), n);
  return out;
}

std::vector<Face*> msh3d_edge_faces(Edge* e) {
  int n = 0;
  red_g_nfe(e, &n);
  std::vector<Face*> all(size_t(std::max(n, 0))), out;
  if (n > 0) red_g_f_on_e(e, all.data(), n);
  for (Face* f : all)
    if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
  return out;
}

std::vector<Edge*> msh3d_vertex_edges(Vertex* v) {
  int n = 0;
  red_g_nev(v, &n);
  std::vector<Edge*> out(size_t(std::max(n, 0)));
  if (n > 0) red_g_evlist(v, out.data(), n);
  return out;
}

int msh_swp_nseg(Edge* e_sdm) {
  Edge* s = srg_edge(e_sdm);
  return s != nullptr ? int(sas_srg_edge(GET_NSEG_SE, sas_w(s->a_ptr))) : 0;
}

float msh_swp_ratio(Edge* e_sdm) {
  Edge* s = srg_edge(e_sdm);
  const float* r = s != nullptr ? sas_p<float>(sas_srg_edge(GET_RATIO_SE, sas_w(s->a_ptr))) : nullptr;
  return r != nullptr ? *r : 1.0f;
}

void msh_swp_share(int n, int m, Edge** edges) {
  if (m <= 0) return;
  int longest = 0;
  float best = 0;
  for (int i = 0; i < m; ++i) {
    const float len = edge_length(edges[i]);
    if (len > best) {
      best = len;
      longest = i;
    }
  }
  for (int i = 0; i < m; ++i) subdivide(edges[i], n / m + (i == longest ? n % m : 0), 1.0f);
}

int msh_swp_reduce(int n, int m, Edge** edges) {
  if (m <= 0) return 0 <= n;
  int S = 0;
  for (int i = 0; i < m; ++i) S += msh_swp_nseg(edges[i]);
  bool last_above_one = true;
  while (S > n && last_above_one) {
    for (int i = 0; i < m; ++i) {
      const int c = msh_swp_nseg(edges[i]);
      if (i == m - 1) last_above_one = c > 1;
      if (c > 1) {
        subdivide(edges[i], c - 1, 1.0f);
        --S;
      }
    }
  }
  return S > n ? 0 : 1;
}

int msh_swp_bilinear(int num_src, SwpFace* swp_src, int num_tgt, SwpFace* swp_tgt, int num_swp,
                     EdgeChain* swp_chain, int num_swp_face, Face** swp_face, Edge* src_e,
                     int* num_nxt, Edge** nxt_swp_edge) {
  *num_nxt = 0;
  if (src_e == nullptr || swp_face == nullptr || nxt_swp_edge == nullptr) return 0;
  // Every face classified first: a column whose far-side edges would not
  // fit is refused before any edge changes.
  std::vector<SideEdges> sides;
  size_t far_side = 0;
  for (int i = 0; i < num_swp_face; ++i) {
    sides.push_back(classify(swp_face[i], num_src, swp_src, num_tgt, swp_tgt, num_swp, swp_chain,
                             num_swp_face, swp_face));
    far_side += sides.back().nxt.size();
  }
  if (far_side > size_t(std::max(num_swp_face, num_swp))) return 0;

  std::vector<Vertex*> src_ends;
  for (int i = 0; i < num_src; ++i)
    for (int k = 0; k < swp_src[i].ne; ++k) ends_of(swp_src[i].edge[k], &src_ends);

  for (int i = 0; i < num_swp_face; ++i) {
    Face* f = swp_face[i];
    SideEdges& c = sides[size_t(i)];
    std::vector<Vertex*> chain_ends;
    for (Edge* e : c.swp) ends_of(e, &chain_ends);
    // Across the sweep: each side as the column's source edge. A face
    // inside a column of three or more meets its neighbours on two
    // opposite sides, each a run of joined edges.
    const int s0 = msh_swp_nseg(src_e);
    const float r0 = msh_swp_ratio(src_e);
    for (std::vector<Edge*>& run : joined_runs(c.adj)) {
      if (run.size() == 1) {
        match(run[0], s0, r0, direction(run[0], chain_ends) == direction(src_e, chain_ends));
      } else {
        const int S = sum_nseg(run);
        if (S < s0) msh_swp_share(s0, int(run.size()), run.data());
        if (S > s0 && !msh_swp_reduce(s0, int(run.size()), run.data())) return 0;
      }
    }
    // Along the sweep: the far side as the chain.
    const int Ss = sum_nseg(c.swp), St = sum_nseg(c.nxt);
    if (c.swp.size() == c.nxt.size()) {
      for (size_t k = 0; k < c.swp.size(); ++k)
        match(c.nxt[k], msh_swp_nseg(c.swp[k]), msh_swp_ratio(c.swp[k]),
              direction(c.swp[k], src_ends) == direction(c.nxt[k], src_ends));
    } else if (c.swp.size() == 1) {
      if (St != Ss) msh_swp_share(Ss, int(c.nxt.size()), c.nxt.data());
    } else if (c.nxt.size() == 1) {
      if (St != Ss) subdivide(c.nxt[0], Ss, 1.0f);
    } else if (St < Ss) {
      msh_swp_share(Ss, int(c.nxt.size()), c.nxt.data());
    } else if (St > Ss && !msh_swp_reduce(Ss, int(c.nxt.size()), c.nxt.data())) {
      return 0;
    }
    // Meshing: the second side of a crack shares its mate's mesh.
    const DSentity side = sas_GetDSface(f);
    if (side != sOther) {
      Face* f_srg = sas_p<Face>(sas_sdm_face(GET_D_S_PTR, sas_w(f->a_ptr)));
      Face* f_sdv = f_srg != nullptr ? sas_p<Face>(sas_srg_face(GET_S_V_PTR, sas_w(f_srg->a_ptr))) : nullptr;
      if (f_srg == nullptr || f_sdv == nullptr) return 0;
      Map_pnt mp{};
      gbl_mappt_face(2, f_srg, &mp);
      if (sas_sdv_face(TST_MESH_FLAG, sas_w(f_sdv->a_ptr)) != 1) {
        int given = 0, type = 4, opt = 1;
        Vertex* corners[4] = {};
        if (msh_srg_bimap(&mp, &given, &type, &opt, corners) != 1) return 0;
      }
      if (side == sMain) msh_smooth_blinear(f_srg);
    }
    for (Edge* e : c.nxt) nxt_swp_edge[(*num_nxt)++] = e;
  }
  return 1;
}

std::vector<Loopuse*> msh3d_shell_loopuses(Shell* s) {
  std::vector<Loopuse*> out;
  Faceuse* fu0 = nullptr;
  red_g_fus(s, FIRST, &fu0);
  for (Faceuse* fu = fu0; fu != nullptr;) {
    Loopuse* lu0 = nullptr;
    red_g_lufu(fu, FIRST, &lu0);
    for (Loopuse* lu = lu0; lu != nullptr;) {
      out.push_back(lu);
      red_g_lufu(fu, NEXT, &lu);
      if (lu == lu0) break;
    }
    red_g_fus(s, NEXT, &fu);
    if (fu == fu0) break;
  }
  return out;
}
