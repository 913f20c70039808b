// A surface crack face: opened along a run of existing edges (the
// crack-edge line) and closed by a new front through the body, on one
// level and through the five levels.
#include <cstdint>
#include <vector>

#include "Err/err.h"
#include "Red/red_addcrk.h"
#include "Red/red_box.h"
#include "Red/red_chk.h"
#include "Red/red_editops.h"
#include "Red/red_glue.h"
#include "Red/red_levelface.h"
#include "Red/red_ops.h"
#include "Red/red_squeeze.h"
#include "Red/red_subdiv.h"
#include "Red/red_supcrk.h"
#include "Red/red_supcrk_local.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"
#include "Utl/utl_mem.h"

namespace crk = red_crk;

namespace {

int no_edge_crack_obj(Edge*, OdcObject* obj) {
  *obj = 0;
  return 0;
}

}  // namespace

int (*red_edge_crack_obj)(Edge* e, OdcObject* obj) = no_edge_crack_obj;

namespace {

constexpr int kSurf = 1, kOpenBdry = 2, kFrntBdry = 3, kBranch = 4, kMixedBdry = 4;

void raise(const char* mnemonic) { err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM); }

template <class T>
intptr_t word(T* p) {
  return reinterpret_cast<intptr_t>(p);
}

intptr_t send(Desc_type kind, int level, int message, Attr_ptr a, intptr_t a2 = 0,
              intptr_t a3 = 0, intptr_t a4 = 0) {
  return a != nullptr ? red_sas_msg(kind, level, message, a, a2, a3, a4) : 0;
}

Attr_ptr block_of(Desc_type kind, void* x) { return crk::block(kind, x); }

void select(int k) { red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k)); }

void set_xyz(Vertex* v, const Map_pnt& p) {
  float xyz[3] = {p.x, p.y, p.z};
  send(VERTEX, 0, SET_XYZ, v->a_ptr, word(xyz));
}

void store_face_box(Face* f) {
  float box[4];
  red_chk_parbndbox(f, box);
  send(FACE, 0, SET_FACE_BOX, f->a_ptr, word(box));
}

Vertex* other_end(Edge* e, Vertex* v) {
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  return a == v ? b : a;
}

// Main side first: the mate gets the main entity's level block where it
// has none.
template <class D>
void mate_pair(Desc_type k, D* main_side, D* other_side) {
  crk::msg(k, main_side, SET_CRK_MATE, word(other_side));
  crk::msg(k, other_side, SET_CRK_MATE, word(main_side));
}

constexpr int kSetDown[4] = {SET_G_D_PTR, SET_D_S_PTR, SET_S_V_PTR, SET_V_M_PTR};

// Links one entity per level down and up (the typed up links of edges and
// vertices, the plain and typed ones of faces).
void link_chain(Desc_type kind, void* const ents[5]) {
  for (int k = 0; k < 4; ++k) send(kind, GEO_MODEL + k, kSetDown[k], block_of(kind, ents[k]), word(ents[k + 1]));
  send(kind, SDM_MODEL, SET_D_UPPTR, block_of(kind, ents[1]), kind, word(ents[0]));
  if (kind == FACE) {
    send(kind, SRG_MODEL, SET_S_D_PTR, block_of(kind, ents[2]), word(ents[1]));
    send(kind, SDV_MODEL, SET_V_S_PTR, block_of(kind, ents[3]), word(ents[2]));
  } else {
    send(kind, SRG_MODEL, SET_S_UPPTR, block_of(kind, ents[2]), kind, word(ents[1]));
    if (kind == VERTEX)
      send(kind, SDV_MODEL, SET_V_UPPTR, block_of(kind, ents[3]), kind, word(ents[2]));
    else
      send(kind, SDV_MODEL, SET_V_S_PTR, block_of(kind, ents[3]), word(ents[2]));
  }
  send(kind, MSH_MODEL, SET_M_UPPTR, block_of(kind, ents[4]), kind, word(ents[3]));
}

// Level blocks of a new entity on every level (faces and edges with the
// GEO entity's geometry copied where the levels carry it), then links.
void new_face_chain(Face* const f[5]) {
  for (int k = 1; k < 5; ++k) send(FACE, 0, CPY_F_GEOTYPE, f[k]->a_ptr, word(f[0]->a_ptr));
  for (int k = 0; k < 5; ++k) send(FACE, 0, MAKE_GEO_FACE + k, f[k]->a_ptr);
  void* ents[5] = {f[0], f[1], f[2], f[3], f[4]};
  link_chain(FACE, ents);
}
void new_edge_chain(Edge* const e[5]) {
  for (int k = 0; k < 5; ++k) {
    if (k == 1 || k == 2) send(EDGE, 0, CPY_E_GEOTYPE, e[k]->a_ptr, word(e[k - 1]->a_ptr));
    send(EDGE, 0, MAKE_GEO_EDGE + k, e[k]->a_ptr);
  }
  void* ents[5] = {e[0], e[1], e[2], e[3], e[4]};
  link_chain(EDGE, ents);
}
void new_vertex_chain(Vertex* const v[5]) {
  for (int k = 0; k < 5; ++k) send(VERTEX, 0, MAKE_GEO_VERTEX + k, v[k]->a_ptr);
  void* ents[5] = {v[0], v[1], v[2], v[3], v[4]};
  link_chain(VERTEX, ents);
}

// The child of a GEO edge or vertex on each level below.
template <class D>
void children(Desc_type kind, D* geo, D* out[5]) {
  out[0] = geo;
  for (int k = 1; k < 5; ++k)
    out[k] = out[k - 1] != nullptr ? static_cast<D*>(red_child_of(kind, out[k - 1], GEO_MODEL + k - 1))
                                   : nullptr;
}

void own_face(OdcObject crkobj, Face* f) {
  red_face_set_crack_obj(f, crkobj);
  if (Face* m = crk::mate(FACE, f)) red_face_set_crack_obj(m, crkobj);
}
void own_edge(OdcObject crkobj, Edge* e) {
  red_edge_set_crack_obj(e, crkobj);
  if (Edge* m = crk::mate(EDGE, e)) red_edge_set_crack_obj(m, crkobj);
}

// Re-subdivides an SRG edge into its least number of SDV segments.
void resubdivide(Edge* srg_edge) {
  if (srg_edge == nullptr) return;
  int n = 1;
  if (red_edge_minsubdv(srg_edge, &n) != 1 || n < 1) n = 1;
  float ratio = 1.0f;
  select(2);
  red_sdv_ve(srg_edge, n, &ratio, 1);
}

}  // namespace

int red_a_gensurfcrk(int n_crke, int n_frne, Edge** e_crk, Vertex* v_begin, Vertex* v_end,
                     Map_pnt* coords, Edge** e_frnt, Vertex** v_frnt, Face** f_crk) {
  *f_crk = nullptr;
  if (n_crke < 1 || n_frne < 1) return 0;
  // The line may continue an adjacent crack only through its front, with
  // the same orientation.
  std::vector<int> was_front(static_cast<size_t>(n_crke), 0);
  Vertex* cur = v_begin;
  for (int i = 0; i < n_crke; ++i) {
    const int cat = crk::category(EDGE, e_crk[i]);
    if (cat == kOpenBdry || cat == kSurf || cat == kBranch) {
      raise("NO_CRK_INTERACTION");
      return 0;
    }
    if (cat == kFrntBdry) {
      Face *right = nullptr, *left = nullptr;
      Loop *rl = nullptr, *ll = nullptr;
      red_g_fmanife(e_crk[i], OUTSIDE, cur, &right, &left, &rl, &ll);
      if (left == nullptr || crk::side(FACE, left) != crk::kSMain) {
        raise("DIFF_ADJCRK_ORIENT");
        return 0;
      }
      was_front[i] = 1;
    }
    cur = other_end(e_crk[i], cur);
  }
  std::vector<Vertex*> line_v(static_cast<size_t>(n_crke), nullptr);
  std::vector<int> v_was_front(static_cast<size_t>(n_crke), 0);
  cur = v_begin;
  for (int i = 0; i + 1 < n_crke; ++i) {
    cur = other_end(e_crk[i], cur);
    v_was_front[i] = crk::category(VERTEX, cur) == kFrntBdry;
  }

  std::vector<Edge*> twins(static_cast<size_t>(n_crke), nullptr);
  std::vector<Vertex*> twin_v(static_cast<size_t>(n_crke), nullptr);
  Face* f = nullptr;
  Loop* l = nullptr;
  if (!red_temfl(n_crke, e_crk, v_begin, v_end, twins.data(), line_v.data(), twin_v.data(), OUTSIDE,
                 &f, &l))
    return 0;
  Edge* front = nullptr;
  Face* mf = nullptr;
  Loop* ml = nullptr;
  if (!red_mm_e(v_end, twins[n_crke - 1], CW, v_begin, twins[0], CCW, f, OUTSIDE, &front, &mf, &ml))
    return 0;
  e_frnt[0] = front;
  for (int i = 1; i < n_frne; ++i) {
    Edge* ne = nullptr;
    Vertex* nv = nullptr;
    if (!red_esplit(e_frnt[i - 1], v_begin, &ne, &nv)) return 0;
    e_frnt[i] = ne;
    v_frnt[i - 1] = nv;
  }
  *f_crk = f;

  red_setfirst_vl(v_begin, l);
  red_setfirst_vl(v_begin, ml);
  // Tips: a front vertex where the line continues an adjacent crack's front.
  if (was_front[0])
    crk::set_word(VERTEX, v_begin, kFrntBdry);
  else
    crk::set_category(VERTEX, v_begin, kMixedBdry);
  if (was_front[n_crke - 1])
    crk::set_word(VERTEX, v_end, kFrntBdry);
  else
    crk::set_category(VERTEX, v_end, kMixedBdry);
  for (int i = 0; i + 1 < n_crke; ++i) {
    float xyz[3];
    send(VERTEX, 0, GET_XYZ, line_v[i]->a_ptr, word(xyz));
    send(VERTEX, 0, SET_XYZ, twin_v[i]->a_ptr, word(xyz));
    const int base = v_was_front[i] ? kSurf : kOpenBdry;
    crk::set_word(VERTEX, line_v[i], base | crk::kMainByte);
    crk::set_word(VERTEX, twin_v[i], base | crk::kOtherByte);
    mate_pair(VERTEX, line_v[i], twin_v[i]);
  }
  for (int i = 0; i < n_crke; ++i) {
    const int base = was_front[i] ? kSurf : kOpenBdry;
    crk::set_word(EDGE, e_crk[i], base | crk::kMainByte);
    crk::set_word(EDGE, twins[i], base | crk::kOtherByte);
    mate_pair(EDGE, e_crk[i], twins[i]);
  }
  for (int i = 0; i < n_frne; ++i) crk::set_word(EDGE, e_frnt[i], kFrntBdry);
  for (int i = 0; i + 1 < n_frne; ++i) {
    set_xyz(v_frnt[i], coords[n_crke + 1 + i]);
    crk::set_word(VERTEX, v_frnt[i], kFrntBdry);
  }
  crk::set_word(FACE, f, 0x0101);
  crk::set_word(FACE, mf, 0x1001);
  crk::link_mates(FACE, f, mf);

  const int n = n_crke + n_frne;
  if (!red_set_fparcoords(f, OUTSIDE, v_begin, n, coords)) return 0;
  if (!red_set_fparcoords(mf, INSIDE, v_begin, n, coords)) return 0;
  store_face_box(f);
  return 1;
}

int red_a_surfcrk(OdcObject crkobj, int n_crke, int n_frne, Edge** e_geo, Vertex** v_geo,
                  Vertex* vtip0_geo, Vertex* vtip1_geo, Geo_type type, Tplgy_pts* vts,
                  Intrp_pts* pts, int tip0_offset, Edge** efrnt_geo, Vertex** vfrnt_geo) {
  const int n = n_crke + n_frne;
  if (n_crke < 1 || n_frne < 1 || vts->n_verts != n) return 0;
  select(0);
  // The crack-edge line may only run along free edges or an adjacent
  // crack's front; the owner of such a front is absorbed once the new
  // face stands.
  OdcObject old_obj = 0;
  for (int i = 0; i < n_crke; ++i) {
    const int cat = crk::category(EDGE, e_geo[i]);
    if (cat == kSurf || cat == kOpenBdry || cat == kBranch) return 0;
    if (cat == kFrntBdry) {
      OdcObject o = 0;
      if (red_edge_crack_obj(e_geo[i], &o) == 1) old_obj = o;
    }
  }

  std::vector<Map_pnt> mapped(static_cast<size_t>(n));
  GeoPoint cp{0, 0, 0};
  int status = red_lvf_corners(type, vts, pts, mapped.data(), &cp, nullptr);
  if (status != 1) return status;
  std::vector<Map_pnt> corners(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) corners[i] = mapped[(tip0_offset + i) % n];

  for (int i = 0; i < n_crke; ++i) {
    status = red_sqz_hge(e_geo[i]);
    if (status != 1) return status;
  }
  select(0);
  for (int i = 0; i + 1 < n_crke; ++i) send(VERTEX, GEO_MODEL, CLR_SPLIT_GV, v_geo[i]->a_ptr);

  // Each level's line edges, their interior vertices and the tips.
  std::vector<std::vector<Edge*>> le(5, std::vector<Edge*>(static_cast<size_t>(n_crke)));
  std::vector<std::vector<Vertex*>> lv(5, std::vector<Vertex*>(static_cast<size_t>(n_crke)));
  Vertex* tips[2][5];
  children(VERTEX, vtip0_geo, tips[0]);
  children(VERTEX, vtip1_geo, tips[1]);
  for (int i = 0; i < n_crke; ++i) {
    Edge* c[5];
    children(EDGE, e_geo[i], c);
    for (int k = 0; k < 5; ++k) le[k][i] = c[k];
  }
  for (int i = 0; i + 1 < n_crke; ++i) {
    Vertex* c[5];
    children(VERTEX, v_geo[i], c);
    for (int k = 0; k < 5; ++k) lv[k][i] = c[k];
  }
  for (int k = 0; k < 5; ++k) {
    if (tips[0][k] == nullptr || tips[1][k] == nullptr) return 0;
    for (int i = 0; i < n_crke; ++i)
      if (le[k][i] == nullptr) return 0;
  }

  std::vector<std::vector<Edge*>> fe(5, std::vector<Edge*>(static_cast<size_t>(n_frne)));
  std::vector<std::vector<Vertex*>> fv(5, std::vector<Vertex*>(static_cast<size_t>(n_frne)));
  Face* faces[5] = {};
  for (int k = 0; k < 5; ++k) {
    select(k);
    std::vector<Map_pnt> c = corners;
    status = red_a_gensurfcrk(n_crke, n_frne, le[k].data(), tips[0][k], tips[1][k], c.data(),
                              fe[k].data(), fv[k].data(), &faces[k]);
    if (status != 1) {
      select(0);
      return status;
    }
  }
  select(0);

  // Level blocks and links: the face and its mate, the new front, the line
  // edges and vertices (again) with their twins.
  send(FACE, 0, SET_F_GEOTYPE, faces[0]->a_ptr, type, word(pts), word(vts));
  new_face_chain(faces);
  Face* mates[5];
  for (int k = 0; k < 5; ++k) mates[k] = crk::mate(FACE, faces[k]);
  new_face_chain(mates);
  auto* fdesc = reinterpret_cast<Fgeomdesc_attr*>(send(FACE, 0, GET_F_GEOMDESC, faces[0]->a_ptr));
  for (int i = 0; i < n_frne; ++i) {
    Edge* e[5] = {fe[0][i], fe[1][i], fe[2][i], fe[3][i], fe[4][i]};
    if (fdesc != nullptr && fdesc->geo_func != nullptr && fdesc->geo_func->edgedesc_func != nullptr) {
      Map_pnt ends[2] = {corners[n_crke + i], corners[(n_crke + i + 1) % n]};
      Geo_type etype = FREE_GEOT;
      Intrp_pts ip{0, 0, nullptr};
      fdesc->geo_func->edgedesc_func(fdesc, ends, &etype, &ip);
      red_sas_edge(SET_E_GEOTYPE, e[0]->a_ptr, etype, word(&ip));
      if (ip.points != nullptr) utl_free(ip.points);
    }
    new_edge_chain(e);
  }
  for (int i = 0; i + 1 < n_frne; ++i) {
    Vertex* v[5] = {fv[0][i], fv[1][i], fv[2][i], fv[3][i], fv[4][i]};
    new_vertex_chain(v);
  }
  for (int i = 0; i < n_crke; ++i) {
    void* e[5] = {le[0][i], le[1][i], le[2][i], le[3][i], le[4][i]};
    link_chain(EDGE, e);
    void* t[5];
    for (int k = 0; k < 5; ++k) {
      Edge* twin = crk::mate(EDGE, le[k][i]);
      t[k] = twin;
    }
    link_chain(EDGE, t);
  }
  for (int i = 0; i + 1 < n_crke; ++i) {
    void* v[5] = {lv[0][i], lv[1][i], lv[2][i], lv[3][i], lv[4][i]};
    link_chain(VERTEX, v);
    void* t[5];
    for (int k = 0; k < 5; ++k) {
      Vertex* twin = crk::mate(VERTEX, lv[k][i]);
      t[k] = twin;
    }
    link_chain(VERTEX, t);
  }
  for (int i = 0; i < n_crke; ++i) resubdivide(le[2][i]);
  for (int i = 0; i < n_frne; ++i) resubdivide(fe[2][i]);
  select(0);

  // The adjacent crack whose front was continued is absorbed now that the
  // face stands on every level.
  if (old_obj != 0 && old_obj != crkobj) {
    for (Face* f : crk::model_faces())
      if (red_face_in_crack_obj(f, old_obj)) red_face_set_crack_obj(f, crkobj);
    for (Edge* e : crk::model_edges())
      if (red_edge_in_crack_obj(e, old_obj)) red_edge_set_crack_obj(e, crkobj);
    OdcSendMsg(old_obj, "free");
  }
  own_face(crkobj, faces[0]);
  for (int i = 0; i < n_frne; ++i) {
    own_edge(crkobj, fe[0][i]);
    efrnt_geo[i] = fe[0][i];
  }
  for (int i = 0; i < n_crke; ++i) own_edge(crkobj, e_geo[i]);
  for (int i = 0; i + 1 < n_frne; ++i) vfrnt_geo[i] = fv[0][i];
  return 1;
}
