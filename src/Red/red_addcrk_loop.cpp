// A surface-loop crack: one four-sided crack face per edge of a chain of
// surface edges, joined to its neighbours along side edges, with a front
// running parallel to the chain; on one level, through the five levels,
// and nucleated from the chain and its front points.
#include <cstdint>
#include <vector>

#include "Err/err.h"
#include "Red/red_addcrk.h"
#include "Red/red_addcrk_local.h"
#include "Red/red_editops.h"
#include "Red/red_gensplit.h"
#include "Red/red_gensurf.h"
#include "Red/red_glue.h"
#include "Red/red_ops.h"
#include "Red/red_splface.h"
#include "Red/red_squeeze.h"
#include "Red/red_supcrk.h"
#include "Red/red_supcrk_local.h"
#include "Utl/utl_mem.h"

using namespace red_addcrk;
namespace crk = red_crk;

namespace {

Loop* loop_of(Face* f) { return f->ffu_ptr->fulu_ptr->lul_ptr; }

bool has_edge(Face* f, Edge* e) {
  for (Edge* x : crk::first_loop_edges(f))
    if (x == e) return true;
  return false;
}

Map_pnt at_vertex(Vertex* v) {
  Map_pnt p{};
  float xyz[3] = {0, 0, 0};
  send(VERTEX, 0, GET_XYZ, v->a_ptr, word(xyz));
  p.x = xyz[0];
  p.y = xyz[1];
  p.z = xyz[2];
  return p;
}

}  // namespace

int red_a_genloopcrk(int loop_state, int n_crke, Edge** e_crk, Vertex** v_crk,
                     Vertex* /*v_begin*/, Vertex* /*v_end*/, Map_pnt* coords, Edge** e_frnt,
                     Vertex** v_frnt, Face** f_crk, Edge** e_corner_mate, Vertex** v_mate) {
  const int n = n_crke;
  const bool closed = loop_state == 2;
  if (n < 1 || (loop_state != 1 && loop_state != 2) || (closed && n < 2)) return 0;
  const int nv = closed ? n : n + 1;  // chain vertices, front vertices, side edges
  auto next = [&](int i) { return closed ? (i + 1) % n : i + 1; };
  for (int i = 0; i < n; ++i) f_crk[i] = nullptr;
  for (int k = 0; k < nv; ++k) {
    v_mate[k] = nullptr;
    v_frnt[k] = nullptr;
    e_corner_mate[k] = nullptr;
  }

  // What the chain continues: a front vertex or edge of an adjacent crack
  // turns into an inner crack entity.
  std::vector<int> v_was_front(static_cast<size_t>(nv)), e_was_front(static_cast<size_t>(n));
  for (int k = 0; k < nv; ++k) v_was_front[k] = crk::category(VERTEX, v_crk[k]) == kFrntBdry;
  for (int i = 0; i < n; ++i) e_was_front[i] = crk::category(EDGE, e_crk[i]) == kFrntBdry;

  // Each chain edge opened on its own into a two-edge slit face.
  std::vector<Edge*> twin(static_cast<size_t>(n), nullptr);
  for (int i = 0; i < n; ++i) {
    Vertex* unused_v[1] = {nullptr};
    Vertex* unused_t[1] = {nullptr};
    Face* slit = nullptr;
    Loop* sl = nullptr;
    if (!red_temfl(1, &e_crk[i], v_crk[i], v_crk[next(i)], &twin[i], unused_v, unused_t, OUTSIDE,
                   &slit, &sl))
      return 0;
    Map_pnt ends[2] = {at_vertex(v_crk[i]), at_vertex(v_crk[next(i)])};
    if (!red_set_fparcoords(slit, OUTSIDE, v_crk[i], 2, ends)) return 0;
    red_store_face_box(slit);
    if (i == 0) f_crk[0] = slit;
  }
  Face* rest = f_crk[0];
  if (rest->ffu_ptr->orientation != OUTSIDE) return 0;

  // The slit faces joined at each opened chain vertex: the vertex split
  // along the surface on the chain's left merges the slits, and a side edge
  // from the new vertex back to the chain vertex cuts off the finished
  // crack face.
  std::vector<Face*> face(static_cast<size_t>(n), nullptr);
  std::vector<Edge*> side(static_cast<size_t>(nv), nullptr);
  auto join = [&](int k, int before, int after, Vertex* tail, Direction d_mate, Direction d_crk) {
    Face *right = nullptr, *left = nullptr;
    Loop *rl = nullptr, *ll = nullptr;
    red_g_fmanife(e_crk[before], OUTSIDE, tail, &right, &left, &rl, &ll);
    if (left == nullptr) return false;
    if (!red_tv_manifsector(e_crk[before], e_crk[after], left, OUTSIDE, rest, &v_mate[k]))
      return false;
    Edge* wing = k == 0 ? e_crk[after] : e_crk[before];
    Edge* wing_twin = k == 0 ? twin[after] : twin[before];
    Face* nf = nullptr;
    Loop* nl = nullptr;
    if (!red_mm_e(v_mate[k], wing, d_mate, v_crk[k], wing_twin, d_crk, rest, OUTSIDE, &side[k], &nf,
                  &nl))
      return false;
    Face* cut = has_edge(nf, e_crk[before]) ? nf : rest;
    face[before] = cut;
    rest = cut == nf ? rest : nf;
    return true;
  };
  for (int k = 1; k < n; ++k)
    if (!join(k, k - 1, k, k == 1 ? v_crk[0] : v_mate[k - 1], CCW, CW)) return 0;
  if (closed) {
    // The last cut parts the merged face into the faces of the last and
    // the first chain edge.
    if (!join(0, n - 1, 0, v_mate[n - 1], CW, CCW)) return 0;
    face[0] = rest;
  } else {
    face[n - 1] = rest;
  }

  // The front vertices on the side edges, next to the new vertices.
  for (int k = 0; k < nv; ++k) {
    if (side[k] == nullptr) continue;
    if (!red_esplit(side[k], v_mate[k], &e_corner_mate[k], &v_frnt[k])) return 0;
  }

  // The front across every crack face cuts off its mate face. An open
  // chain's front starts at its first tip; from its second face on, the
  // last front edge is made from the far tip back.
  std::vector<Face*> mate(static_cast<size_t>(n), nullptr);
  for (int i = 0; i < n; ++i) {
    const int j = next(i);
    const bool tip_a = !closed && i == 0, tip_b = !closed && i == n - 1;
    Vertex* a = tip_a ? v_crk[0] : v_frnt[i];
    Edge* wa = tip_a ? twin[0] : side[i];
    Vertex* b = tip_b ? v_crk[n] : v_frnt[j];
    Edge* wb = tip_b ? twin[n - 1] : side[j];
    Face* nf = nullptr;
    Loop* nl = nullptr;
    const int made = tip_b && n > 1
                         ? red_mm_e(b, wb, CW, a, wa, CCW, face[i], OUTSIDE, &e_frnt[i], &nf, &nl)
                         : red_mm_e(a, wa, CCW, b, wb, CW, face[i], OUTSIDE, &e_frnt[i], &nf, &nl);
    if (!made) return 0;
    mate[i] = has_edge(nf, e_crk[i]) ? face[i] : nf;
    face[i] = mate[i] == nf ? face[i] : nf;
  }
  if (!closed) {
    if (!red_esplit(e_frnt[0], v_crk[0], &e_corner_mate[0], &v_frnt[0])) return 0;
    if (!red_esplit(e_frnt[n - 1], v_crk[n], &e_corner_mate[n], &v_frnt[n])) return 0;
  }

  auto start = [&](int i) { return !closed && i == 0 ? v_crk[0] : v_mate[i]; };
  for (int i = 0; i < n; ++i) {
    red_setfirst_vl(start(i), loop_of(face[i]));
    red_setfirst_vl(v_crk[i], loop_of(mate[i]));
  }

  // Codes and mates.
  for (int k = 0; k < nv; ++k) {
    if (v_mate[k] == nullptr) continue;
    copy_xyz(v_crk[k], v_mate[k]);
    const int base = v_was_front[k] ? kSurf : kOpenBdry;
    crk::set_word(VERTEX, v_mate[k], base | crk::kMainByte);
    crk::set_word(VERTEX, v_crk[k], base | crk::kOtherByte);
    mate_pair(VERTEX, v_mate[k], v_crk[k]);
  }
  // The tips of an open chain; a tip on the front of an adjacent crack that
  // the chain continues stays inside the joined front.
  if (!closed) {
    const int ends[2] = {0, n};
    const int end_edges[2] = {0, n - 1};
    for (int t = 0; t < 2; ++t) {
      if (e_was_front[end_edges[t]])
        crk::set_word(VERTEX, v_crk[ends[t]], kFrntBdry);
      else
        crk::set_category(VERTEX, v_crk[ends[t]], kMixedBdry);
    }
  }
  for (int k = 0; k < nv; ++k) {
    set_xyz(v_frnt[k], coords[k < n ? 3 * n + k : 3 * n - 1]);
    crk::set_word(VERTEX, v_frnt[k], kFrntBdry);
  }
  for (int i = 0; i < n; ++i) {
    const int base = e_was_front[i] ? kSurf : kOpenBdry;
    crk::set_word(EDGE, e_crk[i], base | crk::kMainByte);
    crk::set_word(EDGE, twin[i], base | crk::kOtherByte);
    mate_pair(EDGE, e_crk[i], twin[i]);
    crk::set_word(EDGE, e_frnt[i], kFrntBdry);
  }
  for (int k = 0; k < nv; ++k) {
    if (side[k] == nullptr) {
      crk::set_word(EDGE, e_corner_mate[k], kFrntBdry);
      continue;
    }
    crk::set_word(EDGE, e_corner_mate[k], kSurf | crk::kMainByte);
    crk::set_word(EDGE, side[k], kSurf | crk::kOtherByte);
    mate_pair(EDGE, e_corner_mate[k], side[k]);
  }
  for (int i = 0; i < n; ++i) {
    crk::set_word(FACE, face[i], 0x0101);
    crk::set_word(FACE, mate[i], 0x1001);
    crk::link_mates(FACE, face[i], mate[i]);
    f_crk[i] = face[i];
  }

  // Parameters of the corners in both faces, from their first vertices.
  for (int i = 0; i < n; ++i) {
    Map_pnt c[4] = {coords[i], coords[n + i], coords[2 * n + i], coords[3 * n + i]};
    if (!red_set_fparcoords(face[i], OUTSIDE, start(i), 4, c)) return 0;
    if (!red_set_fparcoords(mate[i], INSIDE, v_crk[i], 4, c)) return 0;
    red_store_face_box(face[i]);
  }
  return 1;
}

int red_a_loopcrk(OdcObject crkobj, int n_crke, Edge** e_geo, Vertex** v_geo, Vertex* vtip0_geo,
                  Vertex* vtip1_geo, Tplgy_pts* face_vts, Intrp_pts* face_pts, int state) {
  const int n = n_crke;
  const bool closed = state == 2;
  if (n < 1 || (state != 1 && state != 2) || (closed && n < 2)) return 0;
  const int nv = closed ? n : n + 1;
  select(0);
  OdcObject old_obj = 0;
  if (!line_owner(n, e_geo, &old_obj)) return 0;

  // Corner k of face i, mapped onto its surface, at k * n + i.
  std::vector<Map_pnt> coords(static_cast<size_t>(4 * n));
  for (int i = 0; i < n; ++i) {
    if (face_vts[i].n_verts != 4) return 0;
    Map_pnt c[4] = {};
    const int status = red_vtxparvalbspl(&face_vts[i], &face_pts[i], c);
    if (status != 1) return status;
    for (int k = 0; k < 4; ++k) coords[static_cast<size_t>(k * n + i)] = c[k];
  }

  for (int i = 0; i < n; ++i) {
    const int status = red_sqz_hge(e_geo[i]);
    if (status != 1) return status;
  }
  select(0);
  // The chain vertices that open (not the tips of an open chain).
  for (int k = closed ? 0 : 1; k < n; ++k) send(VERTEX, GEO_MODEL, CLR_SPLIT_GV, v_geo[k]->a_ptr);

  // Each level's chain.
  std::vector<std::vector<Edge*>> le(5, std::vector<Edge*>(static_cast<size_t>(n)));
  std::vector<std::vector<Vertex*>> lv(5, std::vector<Vertex*>(static_cast<size_t>(nv)));
  Vertex* ends[2][5];
  children(VERTEX, vtip0_geo, ends[0]);
  children(VERTEX, vtip1_geo, ends[1]);
  for (int i = 0; i < n; ++i) {
    Edge* c[5];
    children(EDGE, e_geo[i], c);
    for (int k = 0; k < 5; ++k) {
      if (c[k] == nullptr) return 0;
      le[k][i] = c[k];
    }
  }
  for (int i = 0; i < nv; ++i) {
    Vertex* c[5];
    children(VERTEX, v_geo[i], c);
    for (int k = 0; k < 5; ++k) {
      if (c[k] == nullptr) return 0;
      lv[k][i] = c[k];
    }
  }

  // Per level: front edges, side edges (main pieces), front vertices,
  // twins of the chain vertices, crack faces.
  using Edges = std::vector<std::vector<Edge*>>;
  using Vertices = std::vector<std::vector<Vertex*>>;
  const auto per_edge = static_cast<size_t>(n), per_vertex = static_cast<size_t>(nv);
  Edges fe(5, std::vector<Edge*>(per_edge)), cm(5, std::vector<Edge*>(per_vertex));
  Vertices fv(5, std::vector<Vertex*>(per_vertex)), vm(5, std::vector<Vertex*>(per_vertex));
  std::vector<std::vector<Face*>> ff(5, std::vector<Face*>(per_edge));
  for (int k = 0; k < 5; ++k) {
    select(k);
    std::vector<Map_pnt> c = coords;
    const int status =
        red_a_genloopcrk(state, n, le[k].data(), lv[k].data(), ends[0][k], ends[1][k], c.data(),
                         fe[k].data(), fv[k].data(), ff[k].data(), cm[k].data(), vm[k].data());
    if (status != 1) {
      select(0);
      return status;
    }
  }
  select(0);

  // Level blocks and links.
  std::vector<Edge*> other_piece(static_cast<size_t>(nv), nullptr);  // SRG
  auto corner = [&](int i, int k) { return coords[static_cast<size_t>(k * n + i)]; };
  for (int i = 0; i < n; ++i) {
    Face* f[5] = {ff[0][i], ff[1][i], ff[2][i], ff[3][i], ff[4][i]};
    send(FACE, 0, SET_F_GEOTYPE, f[0]->a_ptr, BSPL_FACE, word(&face_pts[i]), word(&face_vts[i]));
    new_face_chain(f);
    Face* m[5];
    for (int k = 0; k < 5; ++k) m[k] = crk::mate(FACE, f[k]);
    new_face_chain(m);

    void* e[5] = {le[0][i], le[1][i], le[2][i], le[3][i], le[4][i]};
    link_chain(EDGE, e);
    void* t[5];
    for (int k = 0; k < 5; ++k) t[k] = crk::mate(EDGE, le[k][i]);
    link_chain(EDGE, t);

    // The front edge runs along the face between its fourth and third
    // corners.
    Edge* fr[5] = {fe[0][i], fe[1][i], fe[2][i], fe[3][i], fe[4][i]};
    edge_on_face_along(f[0], fr[0], corner(i, 3), corner(i, 2));
    new_edge_chain(fr);
  }
  for (int k = 0; k < nv; ++k) {
    // Side edge k lies on face k; the far tip's front piece of an open
    // chain on the last face.
    const int i = k < n ? k : n - 1;
    Edge* s[5] = {cm[0][k], cm[1][k], cm[2][k], cm[3][k], cm[4][k]};
    if (k < n)
      edge_on_face_along(ff[0][i], s[0], corner(i, 0), corner(i, 3));
    else
      edge_on_face_along(ff[0][i], s[0], corner(i, 1), corner(i, 2));
    new_edge_chain(s);
    // The other piece of the side edge, from the front vertex to the chain
    // vertex, is a new edge of its own.
    if (crk::mate(EDGE, s[0]) != nullptr) {
      Edge* o[5];
      for (int l = 0; l < 5; ++l) o[l] = crk::mate(EDGE, s[l]);
      if (o[1] == nullptr || o[2] == nullptr || o[3] == nullptr || o[4] == nullptr) return 0;
      edge_on_face_along(ff[0][i], o[0], corner(i, 0), corner(i, 3));
      new_edge_chain(o);
      other_piece[static_cast<size_t>(k)] = o[2];
    }
    Vertex* v[5] = {fv[0][k], fv[1][k], fv[2][k], fv[3][k], fv[4][k]};
    new_vertex_chain(v);
    if (vm[0][k] != nullptr) {
      Vertex* m[5] = {vm[0][k], vm[1][k], vm[2][k], vm[3][k], vm[4][k]};
      new_vertex_chain(m);
      void* c[5] = {lv[0][k], lv[1][k], lv[2][k], lv[3][k], lv[4][k]};
      link_chain(VERTEX, c);
    }
  }
  for (int i = 0; i < n; ++i) {
    resubdivide(le[2][i]);
    resubdivide(fe[2][i]);
  }
  for (int k = 0; k < nv; ++k) {
    resubdivide(cm[2][k]);
    resubdivide(other_piece[static_cast<size_t>(k)]);
  }

  absorb(old_obj, crkobj);
  select(0);
  for (int i = 0; i < n; ++i) {
    own_face(crkobj, ff[0][i]);
    own_edge(crkobj, e_geo[i]);
    own_edge(crkobj, fe[0][i]);
  }
  for (int k = 0; k < nv; ++k) own_edge(crkobj, cm[0][k]);
  return 1;
}

int red_ncl_surfloopcrk(OdcObject crkobj, int n_crke, Edge** e_list, Vertex** v_list,
                        Vertex** v_begin, Vertex** v_end, Intrp_pts* frntpts) {
  if (n_crke < 1 || frntpts == nullptr || frntpts->points == nullptr) return 0;
  int state = 0;
  select(0);
  int status = red_chk_crkedgeloop(n_crke, e_list, v_list, v_begin, v_end, &state);
  if (status != 1) return status;
  const int n = n_crke;
  const int nv = state == 2 ? n : n + 1;
  auto refuse = [] {
    err_direct_error(ERR_INFORMATION, "RED", "ERR_ADD_LOOPCRK",
                     "red_ncl_surfloopcrk: could not nucleate\n", " surface-loop crack.", nullptr,
                     ERR_NO_PARAM);
    return 0;
  };
  // The front points are listed as the points of a curve: n + 1 of them.
  if (frntpts->n + 1 < nv) return refuse();

  std::vector<GeoPoint> q(static_cast<size_t>(nv)), f(static_cast<size_t>(nv));
  const auto* fp = reinterpret_cast<const GeoPoint*>(frntpts->points);
  for (int k = 0; k < nv; ++k) {
    float xyz[3] = {0, 0, 0};
    send(VERTEX, 0, GET_XYZ, v_list[k]->a_ptr, word(xyz));
    q[k] = {xyz[0], xyz[1], xyz[2]};
    f[k] = fp[k];
  }

  // One four-sided B-spline face per chain edge: the chain edge, then
  // straight edges down to the front, along it and back up.
  struct Faces {
    std::vector<Tplgy_pts> vts;
    std::vector<Intrp_pts> pts;
    explicit Faces(size_t m) : vts(m, Tplgy_pts{0, nullptr}), pts(m, Intrp_pts{0, 0, nullptr}) {}
    Faces(const Faces&) = delete;
    Faces& operator=(const Faces&) = delete;
    ~Faces() {
      for (Tplgy_pts& t : vts)
        if (t.points != nullptr) utl_free(t.points);
      for (Intrp_pts& p : pts)
        if (p.points != nullptr) utl_free(p.points);
    }
  } faces(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int j = state == 2 ? (i + 1) % n : i + 1;
    Vertex* verts[4] = {v_list[i], v_list[j], nullptr, nullptr};
    Edge* edges[4] = {e_list[i], nullptr, nullptr, nullptr};
    int fvf[4] = {1, 1, 0, 0}, fef[4] = {1, 0, 0, 0}, corner_id[4] = {0, 1, 2, 3};
    GeoPoint sides[3][2] = {{q[j], f[j]}, {f[j], f[i]}, {f[i], q[i]}};
    Intrp_pts lists[4] = {Intrp_pts{0, 0, nullptr}, Intrp_pts{1, 0, &sides[0][0].x},
                          Intrp_pts{1, 0, &sides[1][0].x}, Intrp_pts{1, 0, &sides[2][0].x}};
    const auto at = static_cast<size_t>(i);
    status = red_gen_bsplintrface(4, verts, edges, fvf, fef, corner_id, lists, 1, 8, &faces.vts[at],
                                  &faces.pts[at]);
    if (status != 1) return status;
  }
  status = red_a_loopcrk(crkobj, n, e_list, v_list, *v_begin, *v_end, faces.vts.data(),
                         faces.pts.data(), state);
  return status == 0 ? refuse() : status;
}
