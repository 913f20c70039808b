// Trilinear mapping of a hexahedral SDM region whose six sides carry
// structured quadrilateral meshes: corners, node lines along the region's
// edges and node nets of its sides read from the MSH model by walking edge
// uses, the interior by transfinite interpolation, the bricks stored as one
// volume mesh.
#include <vector>

#include "Att/msh_mesh.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Msh/msh3d.h"
#include "Msh/msh3d_local.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// The entity a level message of accessor `acc` names on e's block; null
// for an entity without a block or link.
template <class T>
T* link(Sas_word (*acc)(int, Sas_word, Sas_word, Sas_word, Sas_word), int message, T* e) {
  // A null here passes through nested calls, so a gap at any level of a chain ends as null and
  // callers test only the final pointer.
  if (e == nullptr || e->a_ptr == nullptr) return nullptr;
  return sas_p<T>(acc(message, sas_w(e->a_ptr), 0, 0, 0));
}

template <class T>
Sas_word ask(Sas_word (*acc)(int, Sas_word, Sas_word, Sas_word, Sas_word), int message, T* e) {
  return e != nullptr && e->a_ptr != nullptr ? acc(message, sas_w(e->a_ptr), 0, 0, 0) : 0;
}

Vertex* sdm_to_msh(Vertex* v) {
  return link(sas_sdv_vertex, GET_V_M_PTR,
              link(sas_srg_vertex, GET_S_V_PTR, link(sas_sdm_vertex, GET_D_S_PTR, v)));
}

// The SDM vertex above an MSH vertex; null when it does not lie on
// vertices all the way up.
Vertex* msh_to_sdm(Vertex* v) {
  if (ask(sas_msh_vertex, GET_M_UPPTR, v) != VERTEX) return nullptr;
  Vertex* v_sdv = link(sas_msh_vertex, GET_M_V_PTR, v);
  if (ask(sas_sdv_vertex, GET_V_UPPTR, v_sdv) != VERTEX) return nullptr;
  Vertex* v_srg = link(sas_sdv_vertex, GET_V_S_PTR, v_sdv);
  if (ask(sas_srg_vertex, GET_S_UPPTR, v_srg) != VERTEX) return nullptr;
  return link(sas_srg_vertex, GET_S_D_PTR, v_srg);
}

Region* msh_region_to_sdm(Region* r) {
  return link(sas_srg_region, GET_S_D_PTR,
              link(sas_sdv_region, GET_V_S_PTR, link(sas_msh_region, GET_M_V_PTR, r)));
}

Region* sdm_region_to_sdv(Region* r) {
  return link(sas_srg_region, GET_S_V_PTR, link(sas_sdm_region, GET_D_S_PTR, r));
}

// The SDV face holding an MSH face; null for an element inside a region.
Face* msh_face_to_sdv(Face* f) {
  if (ask(sas_msh_face, GET_M_UPPTR, f) != FACE) return nullptr;
  return link(sas_msh_face, GET_M_V_PTR, f);
}

// The SDM face above an MSH face; null for an element inside a region.
Face* msh_face_to_sdm(Face* f) {
  return link(sas_srg_face, GET_S_D_PTR, link(sas_sdv_face, GET_V_S_PTR, msh_face_to_sdv(f)));
}

// The loop neighbour is read only when a loop use owns eu; a null or shell-held use gives null, so
// steps can be chained without tests between them.
Edgeuse* loop_next(Edgeuse* eu) {
  return eu != nullptr && eu->upptr == LOOPUSE ? eu->fwd.lueu_cw : nullptr;
}
Edgeuse* loop_prev(Edgeuse* eu) {
  return eu != nullptr && eu->upptr == LOOPUSE ? eu->bck.lueu_ccw : nullptr;
}

// The longest line a walk follows before it gives up: a line on a
// structured mesh passes each edge of the model at most twice.
long walk_limit() {
  // Counts round the ring of the current model's edges, so the MSH model has to be current. Ten
  // edges give a limit of 24, an empty model 4.
  Model* m = nullptr;
  red_getcurrmodel(&m);
  long n = 0;
  if (m != nullptr && m->me_ptr != nullptr) {
    Edge* e = m->me_ptr;
    do {
      ++n;
      e = e->e_next;
    } while (e != nullptr && e != m->me_ptr);
  }
  return 2 * n + 4;
}

// The MSH model's edge count bound, kept for the walks of one meshing run.
long g_walk_limit = -1;

// Within a run the count cached by WalkLimit serves, so walks may start while the SDM model is
// current, as in chk_trimap. Outside a run the edges of whichever model is current are counted.
long limit() { return g_walk_limit > 0 ? g_walk_limit : walk_limit(); }

void report(const char* mnemonic, const char* text1, const char* text2) {
  err_direct_error(ERR_INFORMATION, "MSH3D", mnemonic, text1, text2, nullptr, ERR_NO_PARAM);
}

// A walk from eu toward `target` (or back to `start`): the edge count when
// the line arrives, 0 when it does not.
long line_length(Edgeuse* eu, Vertex* start, Vertex* target) {
  // n includes the edge under eu, so a target at the first tip gives 1. A line that runs out,
  // returns to start or passes the cap gives 0.
  long n = 1;
  const long cap = limit();
  while (eu != nullptr && n <= cap) {
    Vertex* tip = msh3d_eu_tip(eu);
    if (tip == target) return n;
    if (tip == start) return 0;
    g_nexteuinline(eu, &eu);
    ++n;
  }
  return 0;
}

void node_of(Vertex* v, Pt_xyz* p) {
  float xyz[3] = {0, 0, 0};
  sas_vertex(GET_XYZ, sas_w(v->a_ptr), sas_w(xyz));
  p->vt_cnt = v->cnt;
  p->x = xyz[0];
  p->y = xyz[1];
  p->z = xyz[2];
}

}  // namespace

Vertex* msh3d_eu_start(Edgeuse* eu) {
  return eu != nullptr && eu->euvu_ptr != nullptr ? eu->euvu_ptr->vuv_ptr : nullptr;
}

// An edge use holds only its starting vertex, so the far end is read from its mate, which runs
// along the same edge the other way.
Vertex* msh3d_eu_tip(Edgeuse* eu) {
  return eu != nullptr ? msh3d_eu_start(eu->eueu_mate_ptr) : nullptr;
}

// ---------------------------------------------------------------------------
// Edge-use walks

void g_nexteuinline(Edgeuse* eu_st, Edgeuse** eu_next) {
  // Going straight on through a node takes three moves: to the next edge in this face's loop,
  // across it to the adjoining face, and to the next edge in that loop. A move with nowhere to go
  // makes the result null.
  Edgeuse* a = loop_next(eu_st);
  Edgeuse* b = a != nullptr ? a->eueu_radial_ptr : nullptr;
  *eu_next = loop_next(b);
}

void g_preveuinline(Edgeuse* eu_st, Edgeuse** eu_prev) {
  Edgeuse* a = loop_prev(eu_st);
  Edgeuse* b = a != nullptr ? a->eueu_radial_ptr : nullptr;
  *eu_prev = loop_prev(b);
}

void g_euinline(Edgeuse* eu_st, Edgeuse** eu_out, int forward) {
  if (forward == 1) g_nexteuinline(eu_st, eu_out);
  else g_preveuinline(eu_st, eu_out);
}

// For numv 5 it writes the start and four tips, taking three steps between edges. Where the line
// breaks off the remaining entries become null, and callers test for that, as there is no return
// code.
void g_lineofverts(Edgeuse* eu_st, int numv, Vertex** vert) {
  if (numv <= 0) return;
  vert[0] = msh3d_eu_start(eu_st);
  Edgeuse* eu = eu_st;
  for (int i = 1; i < numv; ++i) {
    vert[i] = msh3d_eu_tip(eu);
    if (i + 1 < numv) g_nexteuinline(eu, &eu);
  }
}

int vnet_os1(int i, int j, int npts_i) { return j * npts_i + i; }

// Reads the same row from its far end: with npts_i 4 and j 1, i 0 gives 7 here but 4 from
// vnet_os1.
int vnet_os2(int i, int j, int npts_i) { return (j + 1) * npts_i - i - 1; }

// Collects only the nodes inside a side. e moves along the base line; at the tip of each base edge
// loop_next turns into the side, and one more step in line leaves the boundary node behind, so ls
// starts at the first inner node. Each line fills one row of npts_m entries.
int g_quad_vertnet(Edgeuse* eu_base, int npts_m, int npts_n, Vertex** net) {
  Edgeuse* e = eu_base;
  for (int line = 0; line < npts_n; ++line) {
    Edgeuse* ls = nullptr;
    g_nexteuinline(loop_next(e), &ls);
    if (ls == nullptr) return 0;
    g_lineofverts(ls, npts_m, net + static_cast<long>(line) * npts_m);
    for (int i = 0; i < npts_m; ++i)
      if (net[static_cast<long>(line) * npts_m + i] == nullptr) return 0;
    if (line + 1 < npts_n) g_nexteuinline(e, &e);
  }
  return 1;
}

int g_surf_mesh(Edgeuse* eu_base, int npts_m, int npts_n, int flip_m, Matrix2_xyz surf_xyz) {
  // An edge with only two nodes has no inner ones and arrives here as 0; that is a valid empty
  // net, not a failure.
  if (npts_m <= 0 || npts_n <= 0) return 1;
  std::vector<Vertex*> net(static_cast<size_t>(npts_m) * static_cast<size_t>(npts_n), nullptr);
  if (g_quad_vertnet(eu_base, npts_m, npts_n, net.data()) != 1) return 0;
  for (int j = 0; j < npts_n; ++j)
    for (int i = 0; i < npts_m; ++i) {
      // Lines walked against the side's first parameter are read backwards, so that surf_xyz[0][j]
      // is the low end on both opposite sides.
      int k = flip_m != 0 ? vnet_os2(i, j, npts_m) : vnet_os1(i, j, npts_m);
      node_of(net[static_cast<size_t>(k)], &surf_xyz[i][j]);
    }
  return 1;
}

// npts has to be the count g_nvts gives for the same corners, because the last vertex is not
// compared with v_end. A broken line fails, possibly after part of edge_xyz is written.
int g_edge_mesh(Region* r_sdm, Vertex* v_st, Vertex* v_end, int npts, Pt_xyz* edge_xyz) {
  Edgeuse* deu = nullptr;
  if (g_directed_eu(r_sdm, v_st, v_end, &deu) != 1) return 0;
  std::vector<Vertex*> verts(static_cast<size_t>(npts), nullptr);
  g_lineofverts(deu, npts, verts.data());
  for (int i = 0; i < npts; ++i) {
    if (verts[static_cast<size_t>(i)] == nullptr) return 0;
    node_of(verts[static_cast<size_t>(i)], &edge_xyz[i]);
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Corners

int g_3eu_aboutvert(Region* r_sdm, Vertex* vert, Edgeuse** eu_out) {
  // Gathers the edge uses that leave vert on r_sdm's side of its faces. A corner of a hexahedral
  // region has three, one in each side meeting there; another count gives 0, possibly with eu_out
  // partly filled. eu_out needs room for three.
  if (vert == nullptr) return 0;
  redPushModel();
  red_setmodel(MSH_MODEL);
  int ne = 0;
  red_g_nev(vert, &ne);
  std::vector<Edge*> edges(static_cast<size_t>(ne > 0 ? ne : 1), nullptr);
  if (ne > 0) red_g_evlist(vert, edges.data(), ne);
  int found = 0;
  bool ok = true;
  for (int i = 0; i < ne && ok; ++i) {
    Edge* e = edges[static_cast<size_t>(i)];
    if (e == nullptr || e->eeu_ptr == nullptr) continue;
    Edgeuse* first = e->eeu_ptr;
    // The uses of the edge: radially around it, each with its mate.
    std::vector<Edgeuse*> uses;
    Edgeuse* eu = first;
    do {
      uses.push_back(eu);
      if (eu->eueu_mate_ptr != nullptr && eu->eueu_mate_ptr != eu) uses.push_back(eu->eueu_mate_ptr);
      eu = eu->eueu_radial_ptr;
    } while (eu != nullptr && eu != first && uses.size() < 4096);
    for (Edgeuse* u : uses) {
      if (msh3d_eu_start(u) != vert || u->upptr == SHELL) continue;
      Loopuse* lu = u->up.eulu_ptr;
      Faceuse* fu = lu != nullptr ? lu->lufu_ptr : nullptr;
      Shell* s = fu != nullptr ? fu->fus_ptr : nullptr;
      Region* r = s != nullptr ? s->sr_ptr : nullptr;
      // The uses on the two sides of a face climb to different shells, so this keeps the ones
      // facing r_sdm.
      if (r == nullptr || msh_region_to_sdm(r) != r_sdm) continue;
      bool seen = false;
      // One use can be listed both as a mate and by the radial walk, and must count once.
      for (int k = 0; k < found; ++k) seen = seen || eu_out[k] == u;
      if (seen) continue;
      if (found == 3) {
        ok = false;
        break;
      }
      eu_out[found++] = u;
    }
  }
  redPopModel();
  return ok && found == 3 ? 1 : 0;
}

// Lines run on past corners, so more than one of the three uses may reach v_end, some the long way
// round; the shortest is taken as the region's edge. As a use in one side's loop, *deu also
// decides which side g_quad_vertnet walks.
int g_directed_eu(Region* r_sdm, Vertex* v_st, Vertex* v_end, Edgeuse** deu) {
  *deu = nullptr;
  Vertex* m_st = sdm_to_msh(v_st);
  Vertex* m_end = sdm_to_msh(v_end);
  if (m_st == nullptr || m_end == nullptr) return 0;
  Edgeuse* e3[3] = {};
  if (g_3eu_aboutvert(r_sdm, m_st, e3) != 1) return 0;
  long best = 0;
  for (Edgeuse* e : e3) {
    long n = line_length(e, m_st, m_end);
    if (n > 0 && (best == 0 || n < best)) {
      best = n;
      *deu = e;
    }
  }
  return *deu != nullptr ? 1 : 0;
}

int g_nvts(Region* r_sdm, Vertex* v_st, Vertex* v_end, int* num_vts) {
  Edgeuse* deu = nullptr;
  if (g_directed_eu(r_sdm, v_st, v_end, &deu) != 1) return 0;
  // The length is in edges: a region edge cut into four gives 5 vertices, both corners included.
  long n = line_length(deu, sdm_to_msh(v_st), sdm_to_msh(v_end));
  if (n <= 0) return 0;
  *num_vts = static_cast<int>(n + 1);
  return 1;
}

// Null entries of vlist are passed over, which lets ReorderCorners strike corners out. *eu_fnd is
// the use arriving at the vertex found, so loop_next of it leaves that corner within the same
// face. On failure the outputs stay unwritten.
int trav_to_v_inlist(Edgeuse* eu_st, Vertex** vlist, int len, Edgeuse** eu_fnd, Vertex** v_fnd) {
  Vertex* start = msh3d_eu_start(eu_st);
  Edgeuse* eu = eu_st;
  const long cap = limit();
  for (long steps = 0; eu != nullptr && steps <= cap; ++steps) {
    Vertex* tip = msh3d_eu_tip(eu);
    for (int i = 0; i < len; ++i)
      if (vlist[i] != nullptr && vlist[i] == tip) {
        *eu_fnd = eu;
        *v_fnd = tip;
        return 1;
      }
    if (tip == start) return 0;
    g_nexteuinline(eu, &eu);
  }
  return 0;
}

// A corner is a vertex of the region with exactly three edge uses there. They come in model order,
// so ReorderCorners has to follow. The SDM model stays current afterwards.
int g_corners(Region* r_sdm, Vertex** crner) {
  red_setmodel(SDM_MODEL);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  if (m == nullptr || m->mv_ptr == nullptr) return 0;
  int found = 0;
  Vertex* v = m->mv_ptr;
  do {
    Vertexuse* vu = nullptr;
    Edgeuse* eu = nullptr;
    Loopuse* lu = nullptr;
    Faceuse* fu = nullptr;
    Shell* s = nullptr;
    if (red_i_vr(v, r_sdm, &vu, &eu, &lu, &fu, &s) == 1) {
      Vertex* mv = sdm_to_msh(v);
      Edgeuse* e3[3] = {};
      if (mv != nullptr && g_3eu_aboutvert(r_sdm, mv, e3) == 1) {
        Vertex* up = msh_to_sdm(mv);
        if (up != nullptr) crner[found++] = up;
      }
    }
    v = v->v_next;
  } while (found < 8 && v != nullptr && v != m->mv_ptr);
  return found == 8 ? 1 : 0;
}

// Numbers the corners so that 0, 1, 2, 3 run round one side and 4, 5, 6, 7 lie opposite them; 0 to
// 3 is then s, 0 to 1 is t and 0 to 4 is u. Results are written only at the end, so both arrays
// may be the same, as in the driver.
int ReorderCorners(Region* r_sdm, Vertex** c_in, Vertex** c_out) {
  Vertex* m[8];
  for (int i = 0; i < 8; ++i) {
    m[i] = sdm_to_msh(c_in[i]);
    if (m[i] == nullptr) return 0;
  }
  red_setmodel(MSH_MODEL);
  Vertex* c[8] = {};
  c[0] = m[0];
  Vertex* cand[7];
  for (int i = 0; i < 7; ++i) cand[i] = m[i + 1];
  // Strikes every copy of v, so a vertex given twice among the last seven leaves too few
  // candidates and the call fails.
  auto remove = [&cand](Vertex* v) {
    for (Vertex*& x : cand)
      if (x == v) x = nullptr;
  };
  Edgeuse* e[3] = {};
  if (g_3eu_aboutvert(r_sdm, c[0], e) != 1) return 0;
  Edgeuse* at = nullptr;
  if (trav_to_v_inlist(e[0], cand, 7, &at, &c[1]) != 1) return 0;
  remove(c[1]);
  if (trav_to_v_inlist(loop_next(at), cand, 7, &at, &c[2]) != 1) return 0;
  remove(c[2]);
  if (trav_to_v_inlist(loop_next(at), cand, 7, &at, &c[3]) != 1) return 0;
  // c[3] is still a candidate here, because meeting it first tells which of the two remaining uses
  // follows the s edge; the other one leads to c[4].
  Vertex* first = nullptr;
  if (trav_to_v_inlist(e[1], cand, 7, &at, &first) != 1) return 0;
  Edgeuse* toward_c3 = first == c[3] ? e[1] : e[2];
  Edgeuse* other = first == c[3] ? e[2] : e[1];
  Vertex* got = nullptr;
  // Walked again because at may hold the end of the other line; the turn at c[3] then leads to
  // c[7].
  if (trav_to_v_inlist(toward_c3, cand, 7, &at, &got) != 1) return 0;
  remove(got);
  if (trav_to_v_inlist(loop_next(at), cand, 7, &at, &c[7]) != 1) return 0;
  remove(c[7]);
  if (trav_to_v_inlist(other, cand, 7, &at, &c[4]) != 1) return 0;
  remove(c[4]);
  if (trav_to_v_inlist(loop_next(at), cand, 7, &at, &c[5]) != 1) return 0;
  remove(c[5]);
  // Six candidates are struck out by now, so the one left is the corner opposite c[0].
  for (Vertex* x : cand)
    if (x != nullptr) {
      c[6] = x;
      break;
    }
  if (c[6] == nullptr) return 0;
  Vertex* out[8];
  for (int i = 0; i < 8; ++i) {
    out[i] = msh_to_sdm(c[i]);
    if (out[i] == nullptr) return 0;
  }
  for (int i = 0; i < 8; ++i) c_out[i] = out[i];
  return 1;
}

// A second shell would mean a hole inside, which a single block of bricks cannot follow. ngd is
// written only once all the counts agree.
int chk_trimap(Region* r_sdm, Vertex** c, NumGPts* ngd, Edgeuse** beu) {
  red_setmodel(SDM_MODEL);
  int nsh = 0;
  red_g_nsr(r_sdm, &nsh);
  if (nsh != 1) return 0;
  // Two sides sharing an edge run along it in opposite directions, so a directed pair selects one
  // side. 0 to 4 selects 0, 4, 5, 1, with lines running as 0 to 1. 2 to 6 selects 2, 6, 7, 3, with
  // lines running as 6 to 7, against t, hence the flip in the driver's sides table, whose order
  // must match.
  static const int base[6][2] = {{0, 4}, {2, 6}, {0, 3}, {5, 6}, {0, 1}, {7, 6}};
  for (int i = 0; i < 6; ++i)
    if (g_directed_eu(r_sdm, c[base[i][0]], c[base[i][1]], &beu[i]) != 1) return 0;
  int ns = 0, nt = 0, nu = 0;
  if (g_nvts(r_sdm, c[0], c[3], &ns) != 1 || g_nvts(r_sdm, c[0], c[1], &nt) != 1 ||
      g_nvts(r_sdm, c[0], c[4], &nu) != 1)
    return 0;
  struct Par {
    int a, b;
    int n;
  };
  // The remaining nine edges against their parallels: with 5 nodes from 0 to 3, 6 nodes from 4 to
  // 7 refuse the region.
  const Par par[9] = {{1, 2, ns}, {5, 6, ns}, {4, 7, ns}, {4, 5, nt}, {7, 6, nt},
                      {3, 2, nt}, {3, 7, nu}, {2, 6, nu}, {1, 5, nu}};
  for (const Par& p : par) {
    int n = 0;
    if (g_nvts(r_sdm, c[p.a], c[p.b], &n) != 1 || n != p.n) return 0;
  }
  ngd->ns = ns;
  ngd->nt = nt;
  ngd->nu = nu;
  return 1;
}

// ---------------------------------------------------------------------------
// Driver

namespace {

// Step 2: every MSH face on the region's boundary is a quadrilateral (its
// type computed first when its SDV face is not flagged meshed).
int check_faces(Region* r_sdm) {
  const int result = msh3d_region_faces(r_sdm, [](Face*, int type) {
    return type == 3 || type == 5 || type == 7;
  });
  // A result of -1 was already announced by msh3d_region_faces, so only a refused type is reported
  // here.
  if (result == 0)
    report("MSH_NOT_ALL_QUADS", "msh3d_sdm_trimap: chosen region has some     \n",
           " mesh faces which are not quadrilaterals.");
  return result == 1 ? 1 : 0;
}

// The nets of one run, freed whatever happens.
struct Nets {
  NumGPts ngd{0, 0, 0};
  Matrix2_xyz s_edge = nullptr, t_edge = nullptr, u_edge = nullptr;
  Matrix3_xyz s_surf = nullptr, t_surf = nullptr, u_surf = nullptr;
  Pt_xyz* nodes = nullptr;
  ~Nets() {
    msh3d_free_edge(s_edge);
    msh3d_free_edge(t_edge);
    msh3d_free_edge(u_edge);
    // Each count is the first size passed to msh3d_alloc_surf, so ngd must not change once the
    // nets are allocated.
    msh3d_free_surf(s_surf, ngd.nt);
    msh3d_free_surf(t_surf, ngd.nu);
    msh3d_free_surf(u_surf, ngd.ns);
    if (nodes != nullptr) utl_free(nodes);
  }
};

// Counts once with the MSH model current and restores the caller's model. The destructor drops the
// count on every return, so a later run cannot use an outdated one.
struct WalkLimit {
  WalkLimit() {
    redPushModel();
    red_setmodel(MSH_MODEL);
    g_walk_limit = walk_limit();
    redPopModel();
  }
  ~WalkLimit() { g_walk_limit = -1; }
};

}  // namespace

// Each stage rests on the one before: the walks need ordered corners, the arrays are sized by the
// counts, and the interpolation needs all edge rows and side nets. The mesh flag is set last, so a
// failed run leaves the region open to another try.
int msh3d_sdm_trimap(float* /*tol*/, Region* r_sdm, int crner_flg, Vertex** crner) {
  if (msh3d_free_region(r_sdm)) {
    report("CANT_MSH_FREE_REG", "msh3d_sdm_xxx: chosen region is external\n",
           " free region and therefore can not be meshed.");
    return 0;
  }
  Region* r_sdv = sdm_region_to_sdv(r_sdm);
  if (r_sdv != nullptr && sas_sdv_region(TST_MESH_FLAG, sas_w(r_sdv->a_ptr)) != 0) {
    report("ALREADY_MSHED", "msh3d_sdm_xxx: chosen region has already\n", " been volume meshed.");
    return 0;
  }
  if (check_faces(r_sdm) != 1) return 0;
  WalkLimit walk;
  Vertex* c[8] = {};
  if (crner_flg != 0) {
    for (int i = 0; i < 8; ++i) c[i] = crner != nullptr ? crner[i] : nullptr;
  } else if (g_corners(r_sdm, c) != 1) {
    report("TRIMAP_NEED_CORNERS", "msh3d_sdm_trimap: must specify corners to\n",
           " attempt trilinear map. alg. with this region.");
    return 0;
  }
  bool all = true;
  for (Vertex* v : c) all = all && v != nullptr;
  if (!all || ReorderCorners(r_sdm, c, c) != 1) {
    report("TRIMAP_BAD_CORNERS", "msh3d_sdm_trimap: topology of given reg. is\n",
           " incorrect for trilinear map. alg.");
    return 0;
  }
  Nets n;
  Edgeuse* beu[6] = {};
  if (chk_trimap(r_sdm, c, &n.ngd, beu) != 1) {
    report("TRIMAP_WRG_DATA", "msh3d_sdm_trimap: data is inconsistent with\n",
           " the trilinear mapping algorithm.");
    return 0;
  }
  const int ns = n.ngd.ns, nt = n.ngd.nt, nu = n.ngd.nu;
  n.s_edge = msh3d_alloc_edge(ns);
  n.t_edge = msh3d_alloc_edge(nt);
  n.u_edge = msh3d_alloc_edge(nu);
  n.s_surf = msh3d_alloc_surf(nt, nu);
  n.t_surf = msh3d_alloc_surf(nu, ns);
  n.u_surf = msh3d_alloc_surf(ns, nt);
  const long total = static_cast<long>(ns) * nt * nu;
  n.nodes = static_cast<Pt_xyz*>(utl_calloc(static_cast<unsigned>(total), sizeof(Pt_xyz)));
  // The twelve edge rows: s rows, t rows, u rows, each from the first
  // corner named to the second.
  struct Row {
    Matrix2_xyz set;
    int row, a, b, npts;
  };
  // All rows of a set run toward growing s, t or u, so equal indices lie opposite each other;
  // reversing a pair would twist the interpolation.
  const Row rows[12] = {{n.s_edge, 0, 0, 3, ns}, {n.s_edge, 1, 1, 2, ns}, {n.s_edge, 2, 5, 6, ns},
                        {n.s_edge, 3, 4, 7, ns}, {n.t_edge, 0, 0, 1, nt}, {n.t_edge, 1, 4, 5, nt},
                        {n.t_edge, 2, 7, 6, nt}, {n.t_edge, 3, 3, 2, nt}, {n.u_edge, 0, 0, 4, nu},
                        {n.u_edge, 1, 3, 7, nu}, {n.u_edge, 2, 2, 6, nu}, {n.u_edge, 3, 1, 5, nu}};
  for (const Row& r : rows)
    if (g_edge_mesh(r_sdm, c[r.a], c[r.b], r.npts, r.set[r.row]) != 1) {
      report("BAD_EDGE_NET_EXTRACT", "msh3d_sdm_trimap: coordinates along edges\n",
             " of region could not be extracted.");
      return 0;
    }
  struct Side {
    Matrix2_xyz net;
    int m, nn, flip;
  };
  // Two fewer each way, since the nodes on the region's edges are in the rows above. With nt 4 and
  // nu 3 an s side has a net of 2 by 1.
  const Side sides[6] = {{n.s_surf[0], nt - 2, nu - 2, 0}, {n.s_surf[1], nt - 2, nu - 2, 1},
                         {n.t_surf[0], nu - 2, ns - 2, 0}, {n.t_surf[1], nu - 2, ns - 2, 1},
                         {n.u_surf[0], ns - 2, nt - 2, 0}, {n.u_surf[1], ns - 2, nt - 2, 1}};
  for (int i = 0; i < 6; ++i)
    if (g_surf_mesh(beu[i], sides[i].m, sides[i].nn, sides[i].flip, sides[i].net) != 1) {
      report("BAD_SURF_NET_EXTRACT", "msh3d_sdm_trimap: existing surface mesh\n",
             " coordinate net could not be extracted.");
      return 0;
    }
  msh3d_transfin3d(0, &n.ngd, n.s_edge, n.t_edge, n.u_edge, n.s_surf, n.t_surf, n.u_surf, n.nodes);
  // With 5, 4 and 3 nodes along s, t and u this makes 60 nodes and 4 * 3 * 2 = 24 bricks.
  mshMesh3dHandle mesh =
      mshNewRep(static_cast<int>(total), (ns - 1) * (nt - 1) * (nu - 1));
  for (long i = 0; i < total; ++i) {
    mesh->coo_nodes[i].vt_cnt = n.nodes[i].vt_cnt;
    mesh->coo_nodes[i].x = n.nodes[i].x;
    mesh->coo_nodes[i].y = n.nodes[i].y;
    mesh->coo_nodes[i].z = n.nodes[i].z;
  }
  long k = 0;
  for (int gu = 0; gu <= nu - 2; ++gu)
    for (int gs = 0; gs <= ns - 2; ++gs)
      for (int gt = 0; gt <= nt - 2; ++gt) {
        // Numbers the corners through tf_os, so the connectivity holds only while msh3d_transfin3d
        // stores its nodes by the same offset.
        auto N = [&](int a, int b, int cc) {
          GrdPt g{gs + a, gt + b, gu + cc};
          return tf_os(&g, &n.ngd);
        };
        _mshEl3d& el = mesh->con_elems[k++];
        el.num_nodes = 8;
        // Round the lower u layer, then the upper one in the same turn, matching the corner
        // numbering of ReorderCorners.
        const int v[8] = {N(0, 0, 0), N(0, 1, 0), N(1, 1, 0), N(1, 0, 0),
                          N(0, 0, 1), N(0, 1, 1), N(1, 1, 1), N(1, 0, 1)};
        for (int i = 0; i < 8; ++i) el.vec_nodes[i] = v[i];
      }
  int number = -1;
  gas_AddMSH(gasTrue, "junk.jq", mesh, &number);
  sas_sdm_region(SET_FEMDOMAIN_NUM, sas_w(r_sdm->a_ptr), number);
  if (r_sdv != nullptr) sas_sdv_region(SET_MESH_FLAG, sas_w(r_sdv->a_ptr));
  return 1;
}

// ---------------------------------------------------------------------------
// Shared with the other volume meshers

Region* msh3d_sdm_region_sdv(Region* r_sdm) { return sdm_region_to_sdv(r_sdm); }
Region* msh3d_sdm_region_msh(Region* r_sdm) {
  return link(sas_sdv_region, GET_V_M_PTR, sdm_region_to_sdv(r_sdm));
}
Face* msh3d_msh_face_sdv(Face* f) { return msh_face_to_sdv(f); }
Face* msh3d_msh_face_sdm(Face* f) { return msh_face_to_sdm(f); }
// The first region in the model's list counts as the external one. A null region or one without a
// block also gives true, so the driver can read r_sdm->a_ptr after this test.
bool msh3d_free_region(Region* r_sdm) {
  return r_sdm == nullptr || r_sdm->a_ptr == nullptr || r_sdm->rm_ptr == nullptr ||
         r_sdm->rm_ptr->mr_ptr == r_sdm;
}
void msh3d_report(const char* mnemonic, const char* text1, const char* text2) {
  report(mnemonic, text1, text2);
}

// Hands each MSH face bordering r_sdm to the callback with its type. The result is 1 when none was
// refused, even if there were no faces, 0 at the first refusal, and -1 at the first face without
// an element.
int msh3d_region_faces(Region* r_sdm, const std::function<bool(Face*, int)>& face, bool flag_sdv) {
  redPushModel();
  red_setmodel(MSH_MODEL);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  int result = 1;
  if (m != nullptr && m->mf_ptr != nullptr) {
    Face* f = m->mf_ptr;
    do {
      Face* f_sdm = msh_face_to_sdm(f);
      Faceuse* fu = nullptr;
      Shell* s = nullptr;
      if (f_sdm != nullptr && red_i_fr(f_sdm, r_sdm, &fu, &s) == 1) {
        Face* f_sdv = msh_face_to_sdv(f);
        // A flagged SDV face has its stored type used as it stands. With flag_sdv false the flag
        // stays clear, so a later call works the type out again.
        if (f_sdv != nullptr && sas_sdv_face(TST_MESH_FLAG, sas_w(f_sdv->a_ptr)) == 0) {
          if (flag_sdv) utl_echo("Face does not have mesh flag set\n");
          Mesh_f_type t = RED_NO_ELEMENT;
          red_chk_bemface(f, &t);
          if (t == RED_NO_ELEMENT) {
            if (flag_sdv) {
              utl_echo("Face not meshed!\n");
            } else {
              uikglobal.gbl_message(UIK_MSG_INFO, "Some faces not meshed\n");
              utl_echo("Some faces not meshed!\n");
            }
            // Leaving by break instead of return lets redPopModel restore the caller's model.
            result = -1;
            break;
          }
          sas_msh_face(SET_M_F_TYPE, sas_w(f->a_ptr), t);
          if (flag_sdv) sas_sdv_face(SET_MESH_FLAG, sas_w(f_sdv->a_ptr));
        }
        if (!face(f, static_cast<int>(sas_msh_face(GET_M_F_TYPE, sas_w(f->a_ptr))))) {
          result = 0;
          break;
        }
      }
      f = f->f_next;
    } while (f != nullptr && f != m->mf_ptr);
  }
  redPopModel();
  return result;
}

Edgeuse* msh3d_loop_next(Edgeuse* eu) { return loop_next(eu); }
Edgeuse* msh3d_loop_prev(Edgeuse* eu) { return loop_prev(eu); }
Region* msh3d_msh_region_sdm(Region* r) { return msh_region_to_sdm(r); }
