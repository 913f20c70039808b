// Manifold edges drawn on a GEO, SDM or SRG face and carried down to every
// level below, and the parameter ratio of a point along an edge.
#include "Red/red_addedge.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Err/err.h"
#include "Red/red_chk.h"
#include "Red/red_clear.h"
#include "Red/red_delmanif.h"
#include "Red/red_editops.h"
#include "Red/red_ops.h"
#include "Red/red_split.h"
#include "Red/red_subdiv.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"
#include "Utl/utl_mem.h"

namespace {

void refuse(const char* mnemonic) {
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

template <class T>
intptr_t word(T* p) {
  return reinterpret_cast<intptr_t>(p);
}

// A message to an entity's block (level 0) or to its level block.
intptr_t send(Desc_type kind, int level, int message, Attr_ptr a, intptr_t a2 = 0,
              intptr_t a3 = 0) {
  return a != nullptr ? red_sas_msg(kind, level, message, a, a2, a3, 0) : 0;
}
intptr_t sendf(int level, int message, Face* f, intptr_t a2 = 0, intptr_t a3 = 0) {
  return f != nullptr ? send(FACE, level, message, f->a_ptr, a2, a3) : 0;
}
intptr_t sende(int level, int message, Edge* e, intptr_t a2 = 0, intptr_t a3 = 0) {
  return e != nullptr ? send(EDGE, level, message, e->a_ptr, a2, a3) : 0;
}
intptr_t sendv(int level, int message, Vertex* v, intptr_t a2 = 0, intptr_t a3 = 0) {
  return v != nullptr ? send(VERTEX, level, message, v->a_ptr, a2, a3) : 0;
}

template <class T>
T* ptr(intptr_t w) {
  return reinterpret_cast<T*>(w);
}

// The face an edge-use lies in; null for a wire use.
Face* face_of(Edgeuse* eu) {
  if (eu == nullptr || eu->upptr != LOOPUSE || eu->up.eulu_ptr == nullptr) return nullptr;
  Faceuse* fu = eu->up.eulu_ptr->lufu_ptr;
  return fu != nullptr ? fu->fuf_ptr : nullptr;
}

// Whether an edge has a use in a loop of f.
bool edge_in_face(Edge* e, Face* f) {
  Edgeuse* first = e->eeu_ptr;
  Edgeuse* eu = first;
  do {
    if (face_of(eu) == f) return true;
    eu = eu->eueu_mate_ptr->eueu_radial_ptr;
  } while (eu != nullptr && eu != first);
  return false;
}

Vertex* start_of(Edge* e) { return e->eeu_ptr->euvu_ptr->vuv_ptr; }

bool is_end_of(Vertex* v, Edge* e) {
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(e, &a, &b);
  return v == a || v == b;
}

// The two points as the array the generic operator takes.
struct Ends {
  Map_pnt p[2];
  explicit Ends(const MapLine* c) : p{c->pt0, c->pt1} {}
};

// The messages and operators that tell the three levels edges are drawn on
// apart.
struct DrawLevel {
  M_sub_type level;
  const char* retry_mnemonic;  // null: no retry
};

bool on_crack_face(Face* f) {
  const int side = f != nullptr ? red_face_crack_side(f) : 0;
  return side == RED_SMAIN || side == RED_SOTHER;
}

bool on_crack(Vertex* v) {
  const int side = red_vertex_crack_side(v);
  return side == RED_SMAIN || side == RED_SOTHER || red_vertex_branch_first(v) != nullptr;
}

Map_pnt midpoint(const Map_pnt& a, const Map_pnt& b) {
  Map_pnt m = a;
  m.vt = nullptr;
  m.u = 0.5f * (a.u + b.u);
  m.v = 0.5f * (a.v + b.v);
  m.x = 0.5f * (a.x + b.x);
  m.y = 0.5f * (a.y + b.y);
  m.z = 0.5f * (a.z + b.z);
  return m;
}

// The clamp of the parameter tolerances of pt1 between two existing
// vertices: at most a tenth of their distance in u and in v. A zero
// distance gives 0, or at SDM the tolerance of pt0.
void clamp_tolerances(MapLine* c, M_sub_type level) {
  if (c->pt0.vt == nullptr || c->pt1.vt == nullptr) return;
  const double du = std::fabs(static_cast<double>(c->pt0.u) - c->pt1.u);
  const double dv = std::fabs(static_cast<double>(c->pt0.v) - c->pt1.v);
  double utol = 0.1 * du;
  double vtol = 0.1 * dv;
  if (level == SDM_MODEL) {
    if (du == 0.0) utol = c->pt0.mu_tol;
    if (dv == 0.0) vtol = c->pt0.mv_tol;
  }
  c->pt1.mu_tol = static_cast<float>(std::min<double>(c->pt1.mu_tol, utol));
  c->pt1.mv_tol = static_cast<float>(std::min<double>(c->pt1.mv_tol, vtol));
}

bool self_loop(const MapLine* c) {
  return red_map_same_uv(c->pt0, c->pt1);
}

// The end points as they will stand once the edges through them are
// split: an existing vertex, a point on an existing edge (its split vertex
// to be) or a free point of the face.
struct EndState {
  int found[2] = {0, 0};
  Vertex* vert[2] = {nullptr, nullptr};
  Edge* on_edge[2] = {nullptr, nullptr};
};

void locate_ends(MapLine* c, EndState* s) {
  Map_pnt* pts[2] = {&c->pt0, &c->pt1};
  for (int i = 0; i < 2; ++i) {
    if (pts[i]->vt != nullptr) {
      s->found[i] = 1;
      s->vert[i] = pts[i]->vt;
    } else {
      red_chk_mapverts(1, pts[i], &s->vert[i], &s->found[i]);
    }
  }
  for (int i = 0; i < 2; ++i) {
    if (s->found[i]) continue;
    Map_pnt probe = *pts[i];
    Edge* e = nullptr;
    int found_edge = 0;
    Face* f = nullptr;
    red_chk_ef(&probe, &e, &found_edge, &f);
    if (found_edge && e != nullptr) s->on_edge[i] = e;
  }
}

// The generic operator's refusals judged at the level drawn on before
// anything is cleared or split. A point on an edge counts as the vertex
// its split will make. Crack faces are left to the crack variant.
int check_draw(MapLine* c, const EndState& s) {
  Map_pnt* ends[2] = {&c->pt0, &c->pt1};
  for (int i = 0; i < 2; ++i) {
    float ratio = 0.0f;
    if (s.on_edge[i] != nullptr &&
        !red_chk_ratiouv(s.on_edge[i], start_of(s.on_edge[i]), ends[i], &ratio))
      return 0;
  }
  if (on_crack_face(c->pt0.face)) return 1;
  Map_pnt mid = midpoint(c->pt0, c->pt1);
  Face* cf = nullptr;
  if (!red_chk_face(&mid, &cf) || cf == nullptr) return 0;
  Map_pnt* pts[2] = {&c->pt0, &c->pt1};
  for (int i = 0; i < 2; ++i) {
    if (s.found[i]) {
      Vertex* v = s.vert[i];
      if (on_crack(v)) continue;
      Vertexuse* vu = nullptr;
      if (!red_chk_vuonface(v, cf, &vu)) {
        refuse("NOT_AMNFE_SAMEFACE");
        return 0;
      }
    } else if (s.on_edge[i] != nullptr) {
      if (!edge_in_face(s.on_edge[i], cf)) {
        refuse("NOT_AMNFE_SAMEFACE");
        return 0;
      }
    } else {
      Map_pnt probe = *pts[i];
      Edge* e = nullptr;
      int near_edge = 0;
      Face* f = nullptr;
      red_chk_ef(&probe, &e, &near_edge, &f);
      if (f != cf) {
        refuse("NOT_AMNFE_SAMEFACE");
        return 0;
      }
    }
  }
  if (s.found[0] && s.found[1]) {
    if (s.vert[0] == s.vert[1]) {
      refuse("NO_AMNFE_SELFLOOP");
      return 0;
    }
    Edge* e = nullptr;
    int n = 0;
    Face* f = nullptr;
    red_chk_ev(s.vert[0], s.vert[1], &e, &n, &f);
    if (n > 0) {
      refuse("EXIST_AMNFE_EDGE");
      return 0;
    }
  }
  // A split vertex is joined to the ends of its edge by the two pieces, and
  // two points on one edge by the piece between them.
  bool joined = s.on_edge[0] != nullptr && s.on_edge[0] == s.on_edge[1];
  for (int i = 0; i < 2 && !joined; ++i)
    if (s.on_edge[i] != nullptr && s.found[1 - i] && is_end_of(s.vert[1 - i], s.on_edge[i]))
      joined = true;
  if (joined) {
    refuse("EXIST_AMNFE_EDGE");
    return 0;
  }
  return 1;
}

// Splits the edge through each end point that has no vertex yet with the
// level's split operator; the split vertex is the end's vertex from then
// on. 0 when a ratio cannot be found or a split fails.
int split_end_edges(MapLine* c, M_sub_type level, EndState* s) {
  Map_pnt* pts[2] = {&c->pt0, &c->pt1};
  for (int i = 0; i < 2; ++i) {
    if (s->found[i]) continue;
    red_setmodel(level);
    Map_pnt probe = *pts[i];
    Edge* e = nullptr;
    int found_edge = 0;
    Face* f = nullptr;
    red_chk_ef(&probe, &e, &found_edge, &f);
    if (!found_edge || e == nullptr) continue;
    EdgPnt ep{};
    ep.edge = e;
    ep.e_type = level;
    ep.x = pts[i]->x;
    ep.y = pts[i]->y;
    ep.z = pts[i]->z;
    if (!red_chk_ratiouv(e, start_of(e), pts[i], &ep.ratio)) return 0;
    int ok;
    if (level == GEO_MODEL) {
      Edge* newe = nullptr;
      Vertex* vsplit = nullptr;
      ok = red_spt_ge(&ep, &newe, &vsplit);
      if (ok == 1 && vsplit != nullptr) {
        s->found[i] = 1;
        s->vert[i] = vsplit;
      }
    } else if (level == SDM_MODEL) {
      ok = red_spt_de(&ep);
    } else {
      ok = red_spt_se(&ep);
    }
    if (ok != 1) return 0;
  }
  return 1;
}

// The geometry of a new edge from the surface of the face of pt0, set
// before its level block is made.
void set_edge_geometry(Edge* e, MapLine* c) {
  auto* fdesc = ptr<Fgeomdesc_attr>(sendf(0, GET_F_GEOMDESC, c->pt0.face));
  if (fdesc == nullptr || fdesc->geo_func == nullptr || fdesc->geo_func->edgedesc_func == nullptr)
    return;
  Map_pnt ends[2] = {c->pt0, c->pt1};
  Geo_type type = FREE_GEOT;
  Intrp_pts ip{0, 0, nullptr};
  fdesc->geo_func->edgedesc_func(fdesc, ends, &type, &ip);
  red_sas_edge(SET_E_GEOTYPE, e->a_ptr, type, word(&ip));
  if (ip.points != nullptr) utl_free(ip.points);
}

// The crack number of the face drawn in on the new GEO edge and its crack
// mate, or on every member of its branch ring.
void set_edge_crknum(Edge* e, int crknum) {
  sende(GEO_MODEL, SET_CRKNUM, e, crknum);
  if (Edge* mate = red_edge_crack_mate(e)) {
    sende(GEO_MODEL, SET_CRKNUM, mate, crknum);
    return;
  }
  std::vector<Edge*> ring;
  for (Edge* x = red_edge_branch_first(e);
       x != nullptr && std::find(ring.begin(), ring.end(), x) == ring.end();
       x = ptr<Edge>(red_sas_edge(GET_BRANCH_MATE_PTR, x->a_ptr, 0, 0)))
    ring.push_back(x);
  for (Edge* x : ring) sende(GEO_MODEL, SET_CRKNUM, x, crknum);
}

// Level blocks and up links of what the generic operator made on the level
// drawn on.
void make_blocks(M_sub_type level, Edge* e, const int found[2], Vertex* const verts[2], Face* cf,
                 Face* nf) {
  switch (level) {
    case GEO_MODEL: {
      const int crknum = static_cast<int>(sendf(GEO_MODEL, GET_CRKNUM, cf));
      sende(0, MAKE_GEO_EDGE, e);
      set_edge_crknum(e, crknum);
      for (int i = 0; i < 2; ++i)
        if (!found[i]) sendv(0, MAKE_GEO_VERTEX, verts[i]);
      if (nf != nullptr) {
        sendf(0, CPY_F_GEOTYPE, nf, word(cf->a_ptr));
        sendf(0, MAKE_GEO_FACE, nf);
        sendf(GEO_MODEL, CPY_ATTRIBUTE, nf, word(cf->a_ptr));
        sendf(GEO_MODEL, SET_CRKNUM, nf, crknum);
        if (Face* mate = red_face_crack_mate(nf)) sendf(GEO_MODEL, SET_CRKNUM, mate, crknum);
      }
      break;
    }
    case SDM_MODEL: {
      const intptr_t kind = sendf(SDM_MODEL, GET_D_UPPTR, cf);
      const intptr_t parent = sendf(SDM_MODEL, GET_D_G_PTR, cf);
      sende(0, MAKE_SDM_EDGE, e);
      sende(SDM_MODEL, SET_D_UPPTR, e, kind, parent);
      if (kind == REGION) sende(SDM_MODEL, SET_SPLIT_DE, e, 0, 0);
      for (int i = 0; i < 2; ++i) {
        if (found[i]) continue;
        sendv(0, MAKE_SDM_VERTEX, verts[i]);
        sendv(SDM_MODEL, SET_D_UPPTR, verts[i], kind, parent);
      }
      if (nf != nullptr) {
        sendf(0, CPY_F_GEOTYPE, nf, word(cf->a_ptr));
        sendf(0, MAKE_SDM_FACE, nf);
        sendf(SDM_MODEL, SET_D_UPPTR, nf, kind, parent);
      }
      break;
    }
    default: {
      const intptr_t parent = sendf(SRG_MODEL, GET_S_D_PTR, cf);
      sende(0, MAKE_SRG_EDGE, e);
      sende(SRG_MODEL, SET_S_UPPTR, e, FACE, parent);
      for (int i = 0; i < 2; ++i) {
        if (found[i]) continue;
        sendv(0, MAKE_SRG_VERTEX, verts[i]);
        sendv(SRG_MODEL, SET_S_UPPTR, verts[i], FACE, parent);
      }
      if (nf != nullptr) {
        sendf(0, CPY_F_GEOTYPE, nf, word(cf->a_ptr));
        sendf(0, MAKE_SRG_FACE, nf);
        sendf(SRG_MODEL, SET_S_D_PTR, nf, parent);
      }
      break;
    }
  }
}

void halve_tolerances(MapLine* c) {
  for (Map_pnt* p : {&c->pt0, &c->pt1}) {
    p->c_tol *= 0.5f;
    p->mu_tol *= 0.5f;
    p->mv_tol *= 0.5f;
  }
}

// The area below the face drawn in, cleared before a new edge is drawn.
void clear_below(M_sub_type level, Face* f) {
  switch (level) {
    case GEO_MODEL: red_d_sdmarea(f); break;
    case SDM_MODEL: red_d_srgarea(f); break;
    default: red_d_srgmesh(f); break;
  }
}

// The direct operator on the level drawn on.
int add_edge(M_sub_type level, MapLine* c, Edge** newe_out, Face** newf_out) {
  if (c->pt0.face != c->pt1.face) {
    refuse("NOT_ON_SAME_SURF");
    return 0;
  }
  // Every refusal of the level drawn on comes before the area below the
  // face is cleared or an edge is split.
  clamp_tolerances(c, level);
  if (self_loop(c)) {
    refuse("NO_AMNFE_SELFLOOP");
    return 0;
  }
  red_setmodel(level);
  EndState s;
  locate_ends(c, &s);
  if (!check_draw(c, s)) return 0;

  clear_below(level, c->pt0.face);
  if (!split_end_edges(c, level, &s)) return 0;

  red_setmodel(level);
  Ends ends(c);
  Edge* e = nullptr;
  Orient dir = UNSPECIFIED;
  Face* cf = nullptr;
  Face* nf = nullptr;
  if (!red_a_manife(ends.p, &e, &dir, s.found, s.vert, &cf, &nf)) return 0;
  if (dir == OPPOSITE) red_chg_edgedir(e);
  if (level != SRG_MODEL) {
    *newe_out = e;
    *newf_out = nf;
  }
  set_edge_geometry(e, c);
  make_blocks(level, e, s.found, s.vert, cf, nf);

  if (level == SRG_MODEL) {
    halve_tolerances(c);
    if (!red_a_hve(c, s.vert, s.found, e, cf, nf)) return 0;
    *newe_out = e;
    *newf_out = nf;
    return 1;
  }
  auto carry = [&]() {
    return level == GEO_MODEL ? red_a_hde(c, s.vert, s.found, e, cf, nf)
                              : red_a_hse(c, s.vert, s.found, e, cf, nf);
  };
  if (carry() == 1) return 1;
  if (level == GEO_MODEL) {
    red_d_sdmarea(cf);
    refuse("SDM_AREA_DELETED");
  } else {
    red_d_srgarea(cf);
    refuse("SRG_AREA_DELETED");
  }
  return carry() == 1 ? 1 : 0;
}

// The messages of one carrying step (the level carried to and the one
// above).
struct Carry {
  M_sub_type level;     // the level made on
  int get_down;         // down link of the level above
  int set_down;         // its setter
  int set_up;           // typed up link of the level made on
  int set_face_up;      // up link of a face (typed or plain)
  bool face_up_typed;
  int make_edge, make_vertex, make_face;
};

// Makes the edge on the level below that of upper_e: same points, the
// children of the found upper vertices. Leaves the new edge, vertices,
// faces and flags in the out arguments.
int carry_edge(const Carry& k, MapLine* c, Vertex* const upper_verts[2], const int upper_found[2],
               Edge* upper_e, Face* upper_cf, Face* upper_nf, Vertex* verts[2], int found[2],
               Edge** e, Face** cf, Face** nf) {
  const int upper_level = k.level - 1;
  red_setmodel(k.level);
  for (int i = 0; i < 2; ++i) {
    found[i] = upper_found[i];
    verts[i] = found[i] ? ptr<Vertex>(sendv(upper_level, k.get_down, upper_verts[i])) : nullptr;
    if (found[i] && verts[i] == nullptr) found[i] = 0;
  }
  Ends ends(c);
  Orient dir = UNSPECIFIED;
  if (!red_a_manife(ends.p, e, &dir, found, verts, cf, nf)) return 0;
  if (dir == OPPOSITE) red_chg_edgedir(*e);

  red_sas_edge(CPY_E_GEOTYPE, (*e)->a_ptr, word(upper_e->a_ptr), 0);
  sende(0, k.make_edge, *e);
  sende(upper_level, k.set_down, upper_e, word(*e));
  sende(k.level, k.set_up, *e, EDGE, word(upper_e));
  for (int i = 0; i < 2; ++i) {
    if (found[i]) continue;
    sendv(0, k.make_vertex, verts[i]);
    sendv(upper_level, k.set_down, upper_verts[i], word(verts[i]));
    sendv(k.level, k.set_up, verts[i], VERTEX, word(upper_verts[i]));
  }
  auto face_up = [&](Face* child, Face* parent) {
    if (k.face_up_typed)
      sendf(k.level, k.set_face_up, child, FACE, word(parent));
    else
      sendf(k.level, k.set_face_up, child, word(parent));
  };
  if (*nf != nullptr) {
    sendf(0, CPY_F_GEOTYPE, *nf, word((*cf)->a_ptr));
    sendf(0, k.make_face, *nf);
    if (upper_nf != nullptr) {
      sendf(upper_level, k.set_down, upper_nf, word(*nf));
      face_up(*nf, upper_nf);
    } else {
      face_up(*nf, upper_cf);
    }
  }
  sendf(upper_level, k.set_down, upper_cf, word(*cf));
  face_up(*cf, upper_cf);
  return 1;
}

constexpr Carry to_sdm{SDM_MODEL,      GET_G_D_PTR,     SET_G_D_PTR,   SET_D_UPPTR,
                       SET_D_UPPTR,    true,            MAKE_SDM_EDGE, MAKE_SDM_VERTEX,
                       MAKE_SDM_FACE};
constexpr Carry to_srg{SRG_MODEL,      GET_D_S_PTR,     SET_D_S_PTR,   SET_S_UPPTR,
                       SET_S_D_PTR,    false,           MAKE_SRG_EDGE, MAKE_SRG_VERTEX,
                       MAKE_SRG_FACE};

// The edge piece below one end vertex on SDV and MSH.
Vertex* child_vertex(int level, int message, Vertex* v) {
  return v != nullptr ? ptr<Vertex>(sendv(level, message, v)) : nullptr;
}

}  // namespace

int red_a_ge(MapLine* coords, Edge** newe, Face** newf) {
  return add_edge(GEO_MODEL, coords, newe, newf);
}

int red_a_de(MapLine* coords, Edge** newe, Face** newf) {
  return add_edge(SDM_MODEL, coords, newe, newf);
}

int red_a_se(MapLine* coords, Edge** srg_edge, Face** srg_face) {
  return add_edge(SRG_MODEL, coords, srg_edge, srg_face);
}

int red_a_hde(MapLine* coords, Vertex** geo_verts, int* found_verts, Edge* geo_newe,
              Face* geo_constf, Face* geo_newf) {
  Vertex* verts[2] = {nullptr, nullptr};
  int found[2] = {0, 0};
  Edge* e = nullptr;
  Face* cf = nullptr;
  Face* nf = nullptr;
  if (!carry_edge(to_sdm, coords, geo_verts, found_verts, geo_newe, geo_constf, geo_newf, verts,
                  found, &e, &cf, &nf))
    return 0;
  if (geo_newf != nullptr) red_chg_hierptraddgeof(geo_constf, geo_newf, cf);
  if (red_a_hse(coords, verts, found, e, cf, nf) == 1) return 1;
  red_d_srgarea(cf);
  refuse("SRG_AREA_DELETED");
  return red_a_hse(coords, verts, found, e, cf, nf) == 1 ? 1 : 0;
}

int red_a_hse(MapLine* coords, Vertex** sdm_verts, int* found_verts, Edge* sdm_newe,
              Face* sdm_constf, Face* sdm_newf) {
  Vertex* verts[2] = {nullptr, nullptr};
  int found[2] = {0, 0};
  Edge* e = nullptr;
  Face* cf = nullptr;
  Face* nf = nullptr;
  if (!carry_edge(to_srg, coords, sdm_verts, found_verts, sdm_newe, sdm_constf, sdm_newf, verts,
                  found, &e, &cf, &nf))
    return 0;
  if (sdm_newf != nullptr) red_chg_hierptraddsdmf(sdm_constf, sdm_newf, cf);
  halve_tolerances(coords);
  return red_a_hve(coords, verts, found, e, cf, nf);
}

int red_a_hve(MapLine* coords, Vertex** srg_verts, int* found_verts, Edge* srg_newe,
              Face* srg_constf, Face* srg_newf) {
  red_setmodel(SDV_MODEL);
  Vertex* sdv_v[2] = {nullptr, nullptr};
  Vertex* msh_v[2] = {nullptr, nullptr};
  int sdv_found[2] = {0, 0};
  int msh_found[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    if (!found_verts[i]) continue;
    sdv_v[i] = child_vertex(SRG_MODEL, GET_S_V_PTR, srg_verts[i]);
    msh_v[i] = child_vertex(SDV_MODEL, GET_V_M_PTR, sdv_v[i]);
    sdv_found[i] = sdv_v[i] != nullptr;
    msh_found[i] = msh_v[i] != nullptr;
  }
  if (Face* sdv_face = ptr<Face>(sendf(SRG_MODEL, GET_S_V_PTR, srg_constf))) {
    if (red_d_mesharea(sdv_face)) refuse("MSH_AREA_DELETED");
  }

  red_setmodel(SDV_MODEL);
  Ends sdv_ends(coords);
  Edge* sdv_e = nullptr;
  Orient sdv_dir = UNSPECIFIED;
  Face* sdv_cf = nullptr;
  Face* sdv_nf = nullptr;
  if (!red_a_manife(sdv_ends.p, &sdv_e, &sdv_dir, sdv_found, sdv_v, &sdv_cf, &sdv_nf)) return 0;
  red_setmodel(MSH_MODEL);
  Ends msh_ends(coords);
  Edge* msh_e = nullptr;
  Orient msh_dir = UNSPECIFIED;
  Face* msh_cf = nullptr;
  Face* msh_nf = nullptr;
  if (!red_a_manife(msh_ends.p, &msh_e, &msh_dir, msh_found, msh_v, &msh_cf, &msh_nf)) return 0;
  if (msh_dir == OPPOSITE) {
    red_chg_edgedir(sdv_e);
    red_chg_edgedir(msh_e);
  }

  sende(0, MAKE_SDV_EDGE, sdv_e);
  sende(0, MAKE_MSH_EDGE, msh_e);
  sende(SRG_MODEL, SET_S_V_PTR, srg_newe, word(sdv_e));
  sende(SDV_MODEL, SET_V_S_PTR, sdv_e, word(srg_newe));
  sende(SDV_MODEL, SET_V_M_PTR, sdv_e, word(msh_e));
  sende(MSH_MODEL, SET_M_UPPTR, msh_e, EDGE, word(sdv_e));
  for (int i = 0; i < 2; ++i) {
    if (!sdv_found[i]) {
      sendv(0, MAKE_SDV_VERTEX, sdv_v[i]);
      sendv(SRG_MODEL, SET_S_V_PTR, srg_verts[i], word(sdv_v[i]));
      sendv(SDV_MODEL, SET_V_UPPTR, sdv_v[i], VERTEX, word(srg_verts[i]));
    }
    if (!msh_found[i]) {
      sendv(0, MAKE_MSH_VERTEX, msh_v[i]);
      sendv(SDV_MODEL, SET_V_M_PTR, sdv_v[i], word(msh_v[i]));
      sendv(MSH_MODEL, SET_M_UPPTR, msh_v[i], VERTEX, word(sdv_v[i]));
    }
  }
  if (sdv_nf != nullptr) {
    sendf(0, CPY_F_GEOTYPE, sdv_nf, word(sdv_cf->a_ptr));
    sendf(0, MAKE_SDV_FACE, sdv_nf);
    if (msh_nf != nullptr) {
      sendf(0, CPY_F_GEOTYPE, msh_nf, word(msh_cf->a_ptr));
      sendf(0, MAKE_MSH_FACE, msh_nf);
    }
    // The face drawn in and the one split off, on SDV and MSH; an SDV face
    // split off without an SRG one stays under the SRG face drawn in.
    Face* srg_of_new = srg_newf != nullptr ? srg_newf : srg_constf;
    sendf(SRG_MODEL, SET_S_V_PTR, srg_constf, word(sdv_cf));
    if (srg_newf != nullptr) sendf(SRG_MODEL, SET_S_V_PTR, srg_newf, word(sdv_nf));
    sendf(SDV_MODEL, SET_V_S_PTR, sdv_cf, word(srg_constf));
    sendf(SDV_MODEL, SET_V_S_PTR, sdv_nf, word(srg_of_new));
    Face* sdv_pair[2] = {sdv_cf, sdv_nf};
    Face* msh_pair[2] = {msh_cf, msh_nf};
    for (int j = 0; j < 2; ++j) {
      if (msh_pair[j] == nullptr) continue;
      sendf(SDV_MODEL, SET_V_M_PTR, sdv_pair[j], word(msh_pair[j]));
      sendf(MSH_MODEL, SET_M_UPPTR, msh_pair[j], FACE, word(sdv_pair[j]));
    }
  } else if (srg_newf != nullptr) {
    sendf(SRG_MODEL, SET_S_V_PTR, srg_newf, word(sdv_cf));
  }

  int n_seg = 1;
  red_edge_minsubdv(srg_newe, &n_seg);
  float ratio = 1.0f;
  red_sdv_ve(srg_newe, n_seg, &ratio, 1);
  red_setmodel(MSH_MODEL);
  return 1;
}

int red_chk_ratiouv(Edge* e, Vertex* v_tail, Map_pnt* coords, float* ratio_uv) {
  Edgeuse* first = e->eeu_ptr;
  if (first == nullptr || first->upptr == SHELL) return 0;
  Edgeuse* start = first;
  if (v_tail != nullptr && first->euvu_ptr->vuv_ptr != v_tail && first->eueu_mate_ptr != nullptr)
    start = first->eueu_mate_ptr;
  Fgeomdesc_attr* surface = red_face_geomdesc(coords->face);
  Edgeuse* eu = start;
  auto on_surface = [&](Edgeuse* x) {
    Face* f = face_of(x);
    return f != nullptr && red_face_geomdesc(f) == surface;
  };
  while (!on_surface(eu)) {
    Edgeuse* mate = eu->eueu_mate_ptr;
    eu = mate != nullptr ? mate->eueu_radial_ptr : nullptr;
    if (eu == nullptr || eu == start) return 0;
  }
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  red_vu_uv(eu->euvu_ptr, &u0, &v0);
  red_vu_uv(eu->fwd.lueu_cw->euvu_ptr, &u1, &v1);
  const double du = static_cast<double>(u1) - u0;
  const double dv = static_cast<double>(v1) - v0;
  const double size = std::sqrt(du * du + dv * dv);
  if (size == 0.0) return 0;
  double ratio;
  if (std::fabs(du) <= 0.001 * size)
    ratio = (static_cast<double>(coords->v) - v0) / dv;
  else
    ratio = (static_cast<double>(coords->u) - u0) / du;
  *ratio_uv = static_cast<float>(ratio);
  return 1;
}
