// Region sweeps from picked faces and edges: the region is found and
// checked, the target faces are made ready, the side faces are brought in
// line column by column around the source faces, and the layer sweep
// fills the region.
#include <algorithm>
#include <vector>

#include "Dgb/dgb_message.h"
#include "Err/err.h"
#include "Msh/msh3d.h"
#include "Msh/msh3d_local.h"
#include "Red/red_chk.h"
#include "Red/red_delmanif.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"
#include "Utl/utl_echo.h"

namespace {

// Takes a region sweep from picked faces and edges to the layer sweep, returning 0 at the first
// check or step that fails. Source and target faces sit in two tables whose flags and partners
// record which source face goes with which target. Each pass orders a chain of edges leaving the
// source, finds the column of side faces beside it, meshes that column and takes its far-side
// edges as the next chain, until the walk is back at its first source vertex. Source faces still
// unpaired are then matched through paired neighbours, and the first column gives the sweep its
// orientation.
Vertex* other_end(Edge* e, Vertex* v) {
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  // A vertex that is not on the edge yields the edge's first end, so v must be one of its two
  // ends.
  return a == v ? b : a;
}

// Goes down two models, from SDM to SRG to SDV, and gives null as soon as a level has no
// counterpart.
Face* sdv_face(Face* f_sdm) {
  Face* s = sas_p<Face>(sas_sdm_face(GET_D_S_PTR, sas_w(f_sdm->a_ptr)));
  return s != nullptr ? sas_p<Face>(sas_srg_face(GET_S_V_PTR, sas_w(s->a_ptr))) : nullptr;
}
// A face without an SDV counterpart counts as not meshed.
bool face_meshed(Face* f_sdm) {
  Face* v = sdv_face(f_sdm);
  return v != nullptr && sas_sdv_face(TST_MESH_FLAG, sas_w(v->a_ptr)) == 1;
}

// The region between the faces, null when they share none.
Region* common_region(int num_src, Face** src, int num_tgt, Face** tgt, Edge* first_swp, Region* reg,
                      bool crack) {
  // The first region of the model stands for the outer one: passing it as reg counts as no choice,
  // and the search runs as if reg were null.
  Region* F = static_cast<Region*>(red_g_b(FIRST, REGION));
  if (reg != nullptr && reg != F) return reg;
  Region *s0 = nullptr, *s1 = nullptr, *t0 = nullptr, *t1 = nullptr;
  red_g_rf(src[0], &s0, &s1);
  red_g_rf(tgt[0], &t0, &t1);
  auto on_target = [&](Region* r) { return r != nullptr && (r == t0 || r == t1); };
  // The regions around the first sweep edge narrow the choice. A lone region is taken as it is;
  // among several, one must bound both the first source and the first target face. Without a match
  // the search falls through to the faces alone, which is also where a crack-front sweep starts.
  if (!crack && first_swp != nullptr) {
    int n = 0;
    red_g_nre(first_swp, &n);
    std::vector<Region*> around(size_t(std::max(n, 0)));
    if (n > 0) red_g_relist(first_swp, around.data(), n);
    std::vector<Region*> distinct;
    for (Region* r : around)
      if (std::find(distinct.begin(), distinct.end(), r) == distinct.end()) distinct.push_back(r);
    if (distinct.size() == 1) return distinct[0];
    // The outer region bounds every boundary face too; it is never swept.
    for (Region* r : distinct) {
      if (r == F) continue;
      if (r == s0 && on_target(s0)) return s0;
      if (r == s1 && on_target(s1)) return s1;
    }
  }
  if (on_target(s0) && s0 != F) return s0;
  if (on_target(s1) && s1 != F) return s1;
  // A picked face with a mate may lie on the side that bounds a different region, so the mate is
  // tried. When it fits, the whole list is overwritten in the caller's array and the later steps
  // work on the mates. Target mates are tried only when the first source face has none.
  if (sas_FaceHasMate(src[0])) {
    red_g_rf(sas_GetMateFace(src[0]), &s0, &s1);
    Region* r = on_target(s0) && s0 != F ? s0 : on_target(s1) && s1 != F ? s1 : nullptr;
    if (r != nullptr) {
      for (int i = 0; i < num_src; ++i) src[i] = sas_GetMateFace(src[i]);
      return r;
    }
  } else if (sas_FaceHasMate(tgt[0])) {
    red_g_rf(sas_GetMateFace(tgt[0]), &t0, &t1);
    auto on_source = [&](Region* r) { return r != nullptr && (r == s0 || r == s1); };
    Region* r = on_source(t0) && t0 != F ? t0 : on_source(t1) && t1 != F ? t1 : nullptr;
    if (r != nullptr) {
      for (int i = 0; i < num_tgt; ++i) tgt[i] = sas_GetMateFace(tgt[i]);
      return r;
    }
  }
  return nullptr;
}

struct Faces {
  // The records hold raw pointers into verts and edges, so those lists must stay alive and
  // unresized while rec is in use. A copied Faces would still point into the original's lists.
  std::vector<SwpFace> rec;
  std::vector<std::vector<Vertex*>> verts;
  std::vector<std::vector<Edge*>> edges;
  void fill(int n, Face** f) {
    rec.resize(size_t(n));
    verts.resize(size_t(n));
    edges.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
      verts[size_t(i)] = msh3d_face_vertices(f[i]);
      edges[size_t(i)] = msh3d_face_edges(f[i]);
      // A record starts unpaired, with flag 0 and no partner; both change together once a partner
      // is found.
      rec[size_t(i)] = {0, f[i], int(verts[size_t(i)].size()), verts[size_t(i)].data(),
                        int(edges[size_t(i)].size()), edges[size_t(i)].data(), nullptr};
    }
  }
  // Also serves as the membership test: -1 means the face is not in this table.
  int index(Face* f) const {
    for (size_t i = 0; i < rec.size(); ++i)
      if (rec[i].face == f) return int(i);
    return -1;
  }
  bool has_vertex(Vertex* v) const {
    for (const auto& vs : verts)
      if (std::find(vs.begin(), vs.end(), v) != vs.end()) return true;
    return false;
  }
};

bool in(const std::vector<Face*>& l, Face* f) { return std::find(l.begin(), l.end(), f) != l.end(); }

}  // namespace

// Finds where a set of sweep edges meets the source faces. The first source vertex that ends one
// of the edges wins, in the order of the source faces and their vertices. On 0 the two outputs are
// left untouched, as happens with no edges at all.
int msh_swp_init_chain(int num_src, SwpFace* swp_src, int num_swp, EdgeChain* swp_tmp, Vertex** src_vt,
                       Edge** swp_edge) {
  for (int i = 0; i < num_src; ++i)
    for (int k = 0; k < swp_src[i].nv; ++k) {
      Vertex* v = swp_src[i].vert[k];
      for (int j = 0; j < num_swp; ++j)
        if (swp_tmp[j].v0 == v || swp_tmp[j].v1 == v) {
          *src_vt = v;
          *swp_edge = swp_tmp[j].edge;
          return 1;
        }
    }
  return 0;
}

// Puts unordered edges in order from the source outwards, each entry turned so that v0 is the end
// nearer the source. With A on the source, the edges BC and AB come out as AB from A to B, then BC
// from B to C. swp_chain must have room for num_swp entries.
int msh_swp_chain(int num_swp, EdgeChain* swp_tmp, Vertex* src_v, Edge* swp_e, EdgeChain* swp_chain) {
  Edge* e = swp_e;
  Vertex* v = src_v;
  for (int k = 0; k < num_swp; ++k) {
    Vertex* far = other_end(e, v);
    swp_chain[k] = {e, v, far};
    if (k == num_swp - 1) break;
    Edge* next = nullptr;
    for (Edge* c : msh3d_vertex_edges(far)) {
      // The edge just walked also meets far, and taking it again would turn the walk back.
      if (c == e) continue;
      for (int j = 0; j < num_swp && next == nullptr; ++j)
        if (swp_tmp[j].edge == c) next = c;
      if (next != nullptr) break;
    }
    if (next != nullptr) e = next;
    v = far;
  }
  return 1;
}

// Lists the far-side edges of a finished column and checks that one of them touches the far end of
// the column's source edge. The list is neither ordered nor turned, so it has to pass through
// msh_swp_init_chain and msh_swp_chain before it serves as a chain.
int msh_swp_nxt_chain(Vertex* src_v, Edge* src_e, int num_nxt, Edge** nxt_swp_e,
                      std::vector<EdgeChain>* nxt_chain) {
  Vertex* far = other_end(src_e, src_v);
  nxt_chain->clear();
  bool touches = false;
  for (int i = 0; i < num_nxt; ++i) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(nxt_swp_e[i], &a, &b);
    nxt_chain->push_back({nxt_swp_e[i], a, b});
    touches = touches || a == far || b == far;
  }
  return touches ? 1 : 0;
}

namespace {

// One column: its faces, source and target face, source and target edge,
// target vertex.
struct Column {
  // Runs from the face at the source to the face at the target, in the order in which the column
  // was climbed.
  std::vector<Face*> faces;
  Face *src_f = nullptr, *tgt_f = nullptr;
  Edge *src_e = nullptr, *tgt_e = nullptr;
  Vertex* tgt_v = nullptr;
};

// Climbs one column of side faces along the chain. It starts at a face on the first chain edge
// that also shares an edge with a source face, then steps across edges until it reaches a target
// face. prev holds the column on the other side of the chain and keeps the walk from going back.
// The chain must be ordered, since only its first edge is used for the start.
int msh_swp_dir_faces(const Faces& S, const Faces& T, const std::vector<EdgeChain>& chain,
                      const std::vector<Face*>& prev, size_t room, Column* col) {
  col->faces.clear();
  std::vector<Face*> around = msh3d_edge_faces(chain[0].edge);
  Face* cur = nullptr;
  for (size_t i = 0; i < around.size() && cur == nullptr; ++i) {
    Face* f = around[i];
    if (in(prev, f)) {
      if (i + 1 == around.size()) return 0;
      continue;
    }
    for (Edge* e : msh3d_face_edges(f)) {
      for (Face* g : msh3d_edge_faces(e))
        if (g != f && S.index(g) >= 0) {
          cur = f;
          col->src_f = g;
          col->src_e = e;
          break;
        }
      if (cur != nullptr) break;
    }
  }
  if (cur == nullptr) return 0;
  col->faces.push_back(cur);
  auto chain_vertex = [&](Vertex* v) {
    for (const EdgeChain& c : chain)
      if (c.v0 == v || c.v1 == v) return true;
    return false;
  };
  auto chain_edge = [&](Edge* e) {
    for (const EdgeChain& c : chain)
      if (c.edge == e) return true;
    return false;
  };
  for (;;) {
    Face* next = nullptr;
    for (Edge* e : msh3d_face_edges(cur)) {
      // Crossing a chain edge would lead sideways into a neighbouring column instead of on towards
      // the target.
      if (chain_edge(e)) continue;
      for (Face* g : msh3d_edge_faces(e)) {
        if (g == cur || in(col->faces, g) || in(prev, g) || S.index(g) >= 0) continue;
        if (T.index(g) >= 0) {
          col->tgt_f = g;
          col->tgt_e = e;
          Vertex *a = nullptr, *b = nullptr;
          red_g_ve(e, &a, &b);
          // The target vertex is the end of the target edge that lies on the chain. It is the
          // counterpart of the chain's source vertex, and copying the mesh needs the two as a
          // matching pair.
          for (const EdgeChain& c : chain)
            for (Vertex* cv : {c.v0, c.v1})
              for (Vertex* end : {a, b})
                if (cv == end) col->tgt_v = end;
          return col->tgt_v != nullptr ? 1 : 0;
        }
        bool link = false;
        // The next face must touch the chain at a vertex strictly between source and target, which
        // keeps the climb beside the chain. The first such face is kept while the remaining edges
        // are still searched, because a target face on any of them ends the climb.
        for (Vertex* v : msh3d_face_vertices(g))
          link = link || (chain_vertex(v) && !S.has_vertex(v) && !T.has_vertex(v));
        if (link && next == nullptr) next = g;
      }
    }
    if (next == nullptr) return 0;
    // Bounds the climb. The drive passes 20 faces per chain edge, so a chain of two edges allows a
    // column of at most 40 faces.
    if (col->faces.size() >= room) return 0;
    col->faces.push_back(next);
    cur = next;
  }
}

// The MSH vertex below an SDM vertex and the other end of its first MSH
// edge under the SDM edge e.
bool msh_direction(Vertex* v_sdm, Edge* e_sdm, Vertex** out) {
  Vertex* s = sas_p<Vertex>(sas_sdm_vertex(GET_D_S_PTR, sas_w(v_sdm->a_ptr)));
  Vertex* d = s != nullptr ? sas_p<Vertex>(sas_srg_vertex(GET_S_V_PTR, sas_w(s->a_ptr))) : nullptr;
  Vertex* m = d != nullptr ? sas_p<Vertex>(sas_sdv_vertex(GET_V_M_PTR, sas_w(d->a_ptr))) : nullptr;
  if (m == nullptr) return false;
  // The counterparts are looked up before the model changes; the edges around m are read in the
  // MSH model. The push and pop enclose the whole search, so the caller's model is current again
  // whether or not an edge was found.
  redPushModel();
  red_setmodel(MSH_MODEL);
  out[0] = m;
  out[1] = nullptr;
  for (Edge* e : msh3d_vertex_edges(m)) {
    sasTopEntity top{};
    top.top.e = nullptr;
    sas_GetMshEdgeParentEntity(e, SDM, &top);
    if (top.type == EDGE && top.top.e == e_sdm) {
      out[1] = other_end(e, m);
      break;
    }
  }
  redPopModel();
  return out[1] != nullptr;
}

// Pairs the unpaired source face idx with the unpaired target face next to
// the partner of a paired source face beside it, and copies its mesh.
bool msh_swp_find_tgt(int idx, Faces& S, Faces& T) {
  Face* sf = S.rec[size_t(idx)].face;
  auto other_face = [](Edge* e, Face* f) -> Face* {
    std::vector<Face*> around = msh3d_edge_faces(e);
    if (around.size() != 2) return nullptr;
    return around[0] == f ? around[1] : around[0];
  };
  Face* A = nullptr;
  Edge* src_e = nullptr;
  for (Edge* e : msh3d_face_edges(sf)) {
    int nu = 0;
    red_g_nfe_unique(e, &nu);
    // An edge with other than two distinct faces gives no clear neighbour, so the pairing is given
    // up. The loop therefore runs over all edges even after a paired neighbour has been found.
    if (nu != 2) return false;
    Face* g = other_face(e, sf);
    const int gi = g != nullptr ? S.index(g) : -1;
    if (A == nullptr && gi >= 0 && S.rec[size_t(gi)].flag == 1) {
      A = S.rec[size_t(gi)].tgt_f;
      src_e = e;
    }
  }
  if (A == nullptr) return false;
  Face* tf = nullptr;
  Edge* tgt_e = nullptr;
  for (Edge* e : msh3d_face_edges(A)) {
    int nu = 0;
    red_g_nfe_unique(e, &nu);
    if (nu != 2) return false;
    Face* g = other_face(e, A);
    const int gi = g != nullptr ? T.index(g) : -1;
    if (tf == nullptr && gi >= 0 && T.rec[size_t(gi)].flag == 0) {
      tf = g;
      tgt_e = e;
    }
  }
  if (tf == nullptr) return false;
  Vertex *sv = nullptr, *sv1 = nullptr, *tv = nullptr, *tv1 = nullptr;
  red_g_ve(src_e, &sv, &sv1);
  red_g_ve(tgt_e, &tv, &tv1);
  if (!msh_swp_dup_src(sf, tf, src_e, tgt_e, sv, tv)) return false;
  const int ti = T.index(tf);
  // Both records are marked only after the copy succeeded. From then on this face can act as the
  // paired neighbour for a later source face.
  S.rec[size_t(idx)].flag = T.rec[size_t(ti)].flag = 1;
  S.rec[size_t(idx)].tgt_f = tf;
  T.rec[size_t(ti)].tgt_f = sf;
  return true;
}

// The order matters: the region search may swap the faces for their mates, so the tables are
// filled after it, and the side faces are meshed before the MSH edges at the end are looked up.
// The checks up to the source mesh test come before any mesh is cleared or copied.
int drive(float* tol, int num_src, Face** src, int num_tgt, Face** tgt, int num_swp, Edge** swpline,
          Region* reg, int auto_flag, bool crack) {
  if (num_src <= 0 || num_tgt <= 0 || num_src != num_tgt) {
    utl_echo("Number of source and target faces do not match\n");
    return 0;
  }
  Region* region = common_region(num_src, src, num_tgt, tgt, num_swp > 0 ? swpline[0] : nullptr, reg, crack);
  if (region == nullptr) {
    utl_echo("Source and target faces do not share a common region.\n");
    return 0;
  }
  Region* r_sdv = msh3d_sdm_region_sdv(region);
  if (r_sdv != nullptr && sas_sdv_region(TST_MESH_FLAG, sas_w(r_sdv->a_ptr)) == 1) {
    msh3d_report("ALREADY_MSHED", "msh3d_sdm_xxx: chosen region has already\n", " been volume meshed.");
    return 0;
  }
  int shells = 0;
  red_g_nsr(region, &shells);
  if (shells != 1) {
    utl_echo("Cannot sweep a region that has more than one shell.\n");
    return 0;
  }
  Shell* sh = nullptr;
  red_g_sr(region, FIRST, &sh);
  int nf = 0;
  red_g_nfs(sh, &nf);
  // The smallest sweepable region is a triangular prism, with two caps and three sides; a brick
  // has six faces. That is why five faces call for triangular caps.
  if (nf < 5) {
    utl_echo("Cannot sweep a region that has less than five faces.\n");
    return 0;
  }
  if (nf == 5 && (msh3d_face_edges(src[0]).size() != 3 || msh3d_face_edges(tgt[0]).size() != 3)) {
    utl_echo("Source and target must be triangular when 5 faces in region.\n");
    return 0;
  }
  // Only a notice. A column may hold several faces, so the sweep goes on.
  if (nf > 6 && num_src == 1 && num_tgt == 1)
    utl_echo("More than 6 faces in region with one source/target face selected.\n");
  for (int i = 0; i < num_src; ++i) {
    if (face_meshed(src[i])) continue;
    Face* v = sdv_face(src[i]);
    // The code stays 0 when there is no SDV face, so the return below is taken before v is used. A
    // nonzero code lets a face without the flag pass, and the flag is then set.
    Mesh_f_type code = 0;
    if (v != nullptr) {
      redPushModel();
      red_setmodel(SDV_MODEL);
      red_chk_bemface(v, &code);
      redPopModel();
    }
    if (code == 0) {
      utl_echo("Source face must be meshed before sweeping.\n");
      return 0;
    }
    sas_sdv_face(SET_MESH_FLAG, sas_w(v->a_ptr));
  }
  bool keep = false;
  // The first meshed target decides for all of them, so the question comes up at most once. With
  // auto_flag 1 the existing meshes are kept without asking.
  for (int i = 0; i < num_tgt && !keep; ++i) {
    if (!face_meshed(tgt[i])) continue;
    if (auto_flag == 1) {
      keep = true;
    } else {
      const char* lines[] = {" Target surface(s) already meshed; clear the mesh?", nullptr};
      const char* buttons[] = {"Yes", "No", nullptr};
      keep = DgbBlockingMessage(lines, buttons) != 0;  // only "Yes" clears
    }
    break;
  }
  if (!keep)
    for (int i = 0; i < num_tgt; ++i)
      if (Face* s = sas_p<Face>(sas_sdm_face(GET_D_S_PTR, sas_w(tgt[i]->a_ptr)))) red_d_srgmesh(s);

  Faces S, T;
  S.fill(num_src, src);
  T.fill(num_tgt, tgt);
  std::vector<EdgeChain> picked;
  for (int i = 0; i < num_swp; ++i) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(swpline[i], &a, &b);
    picked.push_back({swpline[i], a, b});
  }
  auto pair_up = [&](const Column& c) {
    const int si = S.index(c.src_f), ti = T.index(c.tgt_f);
    if (si < 0 || ti < 0) return;
    S.rec[size_t(si)].flag = T.rec[size_t(ti)].flag = 1;
    S.rec[size_t(si)].tgt_f = c.tgt_f;
    T.rec[size_t(ti)].tgt_f = c.src_f;
  };
  // The target face of a column takes the mesh of its source face, unless
  // the targets keep their own.
  auto copy_mesh = [&](const Column& c, Vertex* src_v) {
    if (keep || msh_swp_dup_src(c.src_f, c.tgt_f, c.src_e, c.tgt_e, src_v, c.tgt_v)) return true;
    utl_echo("error in duplicating source mesh on target face\n");
    return false;
  };
  Vertex* start_v = nullptr;
  Edge* chain_e = nullptr;
  if (!msh_swp_init_chain(num_src, S.rec.data(), int(picked.size()), picked.data(), &start_v, &chain_e))
    return 0;
  std::vector<EdgeChain> chain(picked.size());
  msh_swp_chain(int(picked.size()), picked.data(), start_v, chain_e, chain.data());
  Column col;
  if (!msh_swp_dir_faces(S, T, chain, {}, 20 * chain.size(), &col)) {
    utl_echo("error in finding matching source and target faces\n");
    return 0;
  }
  // The first column's vertices and edges are saved because start_v and col are overwritten on
  // each pass. They mark where the walk closes and later give the sweep its direction.
  Vertex* const walk_v = start_v;
  Edge* const walk_src_e = col.src_e;
  Vertex* const walk_tgt_v = col.tgt_v;
  Edge* const walk_tgt_e = col.tgt_e;
  if (!copy_mesh(col, start_v)) return 0;
  pair_up(col);
  // Sized by the same maximum that msh_swp_bilinear uses as its limit, so the edges it hands back
  // fit.
  std::vector<Edge*> nxt(std::max(col.faces.size(), chain.size()));
  int num_nxt = 0;
  if (!msh_swp_bilinear(num_src, S.rec.data(), num_tgt, T.rec.data(), int(chain.size()), chain.data(),
                        int(col.faces.size()), col.faces.data(), col.src_e, &num_nxt, nxt.data())) {
    utl_echo("error in bilinear meshing of sweep direction faces\n");
    return 0;
  }
  std::vector<Face*> prev = col.faces;
  for (int guard = 0; guard < 100000; ++guard) {
    std::vector<EdgeChain> list;
    // Must run before msh_swp_init_chain replaces start_v, since the start vertex and col.src_e
    // have to belong to the same column here.
    if (!msh_swp_nxt_chain(start_v, col.src_e, num_nxt, nxt.data(), &list)) {
      utl_echo("error: the side faces do not continue around the source faces\n");
      return 0;
    }
    if (!msh_swp_init_chain(num_src, S.rec.data(), int(list.size()), list.data(), &start_v, &chain_e)) {
      utl_echo("error finding source face adjacent to sweep direction edge\n");
      return 0;
    }
    // The walk has closed. On a brick with one source face, the first column is built above, three
    // more are built here, and the fourth pass ends at this test.
    if (start_v == walk_v) break;
    chain.assign(list.size(), EdgeChain{});
    msh_swp_chain(int(list.size()), list.data(), start_v, chain_e, chain.data());
    if (!msh_swp_dir_faces(S, T, chain, prev, 20 * chain.size(), &col)) {
      utl_echo("error in finding matching source and target faces\n");
      return 0;
    }
    const int si = S.index(col.src_f);
    // A source face borders as many columns as it has outer edges, but its mesh is copied only for
    // the first of them.
    if (si >= 0 && S.rec[size_t(si)].flag == 0) {
      if (!copy_mesh(col, start_v)) return 0;
      pair_up(col);
    }
    nxt.assign(std::max(col.faces.size(), chain.size()), nullptr);
    if (!msh_swp_bilinear(num_src, S.rec.data(), num_tgt, T.rec.data(), int(chain.size()), chain.data(),
                          int(col.faces.size()), col.faces.data(), col.src_e, &num_nxt, nxt.data())) {
      utl_echo("error in bilinear meshing of sweep direction faces\n");
      return 0;
    }
    prev = col.faces;
  }
  // Source faces inside a group touch no side face, so the walk cannot pair them. Each success can
  // help a later face; the first failure ends the loop and is reported below.
  if (!crack)
    for (int i = 0; i < num_src; ++i)
      if (S.rec[size_t(i)].flag == 0 && !msh_swp_find_tgt(i, S, T)) break;
  for (const SwpFace& s : S.rec)
    if (s.flag == 0) {
      utl_echo("a source face was not duplicated to a target face\n");
      return 0;
    }
  // Each pair holds an MSH vertex and its neighbour along the cap edge, vA on the source and vB on
  // the target, so the sweep can line up the two caps.
  Vertex* vA[2] = {};
  Vertex* vB[2] = {};
  if (!msh_direction(walk_v, walk_src_e, vA) || !msh_direction(walk_tgt_v, walk_tgt_e, vB)) return 0;
  return crack ? msh3d_sweep_crkfrt(tol, region, vA, vB, num_src, src, num_tgt, tgt)
               : msh3d_sweep(tol, region, vA, vB, num_src, src, num_tgt, tgt);
}

}  // namespace

int msh3d_sdm_sweep(float* tol, int num_src, Face** src, int num_tgt, Face** tgt, int num_swp,
                    Edge** swpline, Region* reg, int auto_flag) {
  return drive(tol, num_src, src, num_tgt, tgt, num_swp, swpline, reg, auto_flag, false);
}

// The crack flag changes three things: the region is sought from the faces alone, unpaired source
// faces are not matched through neighbours, and the crack-front routine does the final sweep.
int msh3d_sdm_sweep_crkfrt(float* tol, int num_src, Face** src, int num_tgt, Face** tgt, int num_swp,
                           Edge** swpline, Region* reg, int auto_flag) {
  return drive(tol, num_src, src, num_tgt, tgt, num_swp, swpline, reg, auto_flag, true);
}
