// Exterior faces made on the five levels at once, and the mesh-level edge
// and element-face operators.
#include "Red/red_addmanif.h"

#include <vector>

#include "Err/err.h"
#include "Red/red_box.h"
#include "Red/red_chk.h"
#include "Red/red_editops.h"
#include "Red/red_levelface.h"
#include "Red/red_planface.h"
#include "Red/red_splface.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"
#include "Utl/utl_mem.h"

namespace {

// Entity accessor (level 0) or level accessor (GEO_MODEL .. MSH_MODEL).
intptr_t send(Desc_type kind, int level, int message, Attr_ptr a, intptr_t a2 = 0,
              intptr_t a3 = 0, intptr_t a4 = 0) {
  // A null attribute block gives 0 without any message being sent, so a result of 0 can mean a
  // missing block as well as an empty answer.
  return a != nullptr ? red_sas_msg(kind, level, message, a, a2, a3, a4) : 0;
}

template <class T>
intptr_t word(T* p) {
  return reinterpret_cast<intptr_t>(p);
}

// The sum relies on the MAKE messages of each kind being numbered consecutively from GEO to MSH. A
// kind other than region, face or edge is taken as a vertex.
int make_message(Desc_type kind, int k) {
  switch (kind) {
    case REGION: return MAKE_GEO_REGION + k;
    case FACE: return MAKE_GEO_FACE + k;
    case EDGE: return MAKE_GEO_EDGE + k;
    default: return MAKE_GEO_VERTEX + k;
  }
}

// The level index of the mesh level.
constexpr int msh = 4;

// Link messages by level index (GEO 0 .. MSH 4).
constexpr int set_down[4] = {SET_G_D_PTR, SET_D_S_PTR, SET_S_V_PTR, SET_V_M_PTR};
// Slot 0 of both up tables is filler, since GEO has no level above it; link_up is called with k
// from 1 to 4.
constexpr int set_up_typed[5] = {0, SET_D_UPPTR, SET_S_UPPTR, SET_V_UPPTR, SET_M_UPPTR};
constexpr int set_up_plain[5] = {0, SET_D_G_PTR, SET_S_D_PTR, SET_V_S_PTR, SET_M_V_PTR};

// Whether the up link of kind at level index k records the parent's kind.
bool typed_up(Desc_type kind, int k) {
  // A region hangs under a region, so its link needs no kind. Edges and vertices made by
  // mesh_block hang under an SDV face instead of an entity of their own kind, which is why the MSH
  // link records the kind.
  if (kind == REGION) return false;
  switch (k) {
    case 1: return true;
    case 2: return kind != FACE;
    case 3: return kind == VERTEX;
    default: return true;
  }
}

// The up link of a child at level index k (1 .. 4) to its parent.
void link_up(Desc_type kind, int k, void* child, Desc_type parent_kind, void* parent) {
  Attr_ptr a = red_attr_of(kind, child);
  // The two message families take their arguments differently: the typed one has the parent's kind
  // before the pointer, the plain one the pointer alone.
  if (typed_up(kind, k))
    send(kind, GEO_MODEL + k, set_up_typed[k], a, parent_kind, word(parent));
  else
    send(kind, GEO_MODEL + k, set_up_plain[k], a, word(parent));
}

// Links one entity per level, from level index top to MSH, down and up.
void link_chain(Desc_type kind, void* const ents[5], int top = 0) {
  // Slots above top are not read, so they may stay null. With top 1 the down links start at levels
  // 1, 2 and 3 and the up links at 2, 3 and 4; the up link of the top entity itself is left to the
  // caller, whose parent may be of another kind.
  for (int k = top; k < 4; ++k)
    send(kind, GEO_MODEL + k, set_down[k], red_attr_of(kind, ents[k]), word(ents[k + 1]));
  for (int k = top + 1; k < 5; ++k) link_up(kind, k, ents[k], kind, ents[k - 1]);
}

void store_region_box(Region* r, const float box[6]) {
  send(REGION, 0, SET_REGION_BOX, r->a_ptr, word(box));
}

// The face's element type from its topology.
void set_elem_type(Face* f) {
  Mesh_f_type t = RED_NO_ELEMENT;
  red_chk_bemface(f, &t);
  send(FACE, MSH_MODEL, SET_M_F_TYPE, f->a_ptr, t);
}

// Block and up link of a new MSH entity inside the SDV face.
void mesh_block(Desc_type kind, void* x, Face* sdv_face) {
  // The level block is made before the up link is set, the same order that red_lvf_blocks keeps.
  send(kind, 0, make_message(kind, msh), red_attr_of(kind, x));
  link_up(kind, msh, x, FACE, sdv_face);
}

}  // namespace

// Returns 1 with the GEO face in *f. On any other status *f stays null, as it is set only once all
// five levels have their face.
int red_a_gextf(double tol, Geo_type type, Tplgy_pts* vts, Intrp_pts* pts, Face** f) {
  *f = nullptr;
  const int n = vts->n_verts;
  const float ftol = static_cast<float>(tol);
  std::vector<Map_pnt> corners(static_cast<size_t>(n));
  GeoPoint cp{0, 0, 0};
  int status = red_lvf_corners(type, vts, pts, corners.data(), &cp, nullptr);
  if (status != 1) return status;
  // Set after red_lvf_corners has filled the corners, so that the caller's tolerance is the one
  // the look-ups on every level use.
  for (Map_pnt& c : corners) c.c_tol = ftol;
  if (red_i_emptydb()) red_a_mr();

  Red_levelface L[5];
  // The region is searched for once, at SDM, and the other four are reached through its links: GEO
  // upwards, SRG, SDV and MSH downwards. The five are thus the same region on each level, which
  // separate searches would not ensure.
  red_setmodel(SDM_MODEL);
  float cpt[3] = {cp.x, cp.y, cp.z};
  red_chk_region(cpt, &L[1].r);
  L[0].r = reinterpret_cast<Region*>(send(REGION, SDM_MODEL, GET_D_G_PTR, L[1].r->a_ptr));
  L[2].r = reinterpret_cast<Region*>(send(REGION, SDM_MODEL, GET_D_S_PTR, L[1].r->a_ptr));
  L[3].r = reinterpret_cast<Region*>(send(REGION, SRG_MODEL, GET_S_V_PTR, L[2].r->a_ptr));
  L[4].r = reinterpret_cast<Region*>(send(REGION, SDV_MODEL, GET_V_M_PTR, L[3].r->a_ptr));

  // Every level is looked at before any is changed, so that a refusal on
  // one leaves all five as they were.
  for (int k = 0; k < 5; ++k) {
    Red_levelface& lv = L[k];
    lv.c = corners;
    lv.e.assign(static_cast<size_t>(n), nullptr);
    lv.fe.assign(static_cast<size_t>(n), 0);
    lv.v.assign(static_cast<size_t>(n), nullptr);
    lv.fv.assign(static_cast<size_t>(n), 0);
    // The look-ups work on the current model, so the level has to be selected before each check
    // and again before each face is made.
    red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k));
    Shell* s = nullptr;
    if (!red_chk_genextf(n, lv.c.data(), lv.e.data(), lv.fe.data(), lv.v.data(), lv.fv.data(),
                         nullptr, &s))
      return 0;
  }
  for (int k = 0; k < 5; ++k) {
    Red_levelface& lv = L[k];
    // The corners are copied afresh because the check had write access to them. The edge, vertex
    // and found arrays go in as the check left them.
    lv.c = corners;
    red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k));
    status = red_a_genextf(n, lv.c.data(), lv.r, lv.e.data(), lv.fe.data(), lv.v.data(),
                           lv.fv.data(), &lv.f, &lv.newr, &lv.constsh, &lv.news);
    if (status != 1) return status;
  }

  *f = L[0].f;
  red_lvf_blocks(L, 0, n, type, pts, vts, nullptr);
  // The result is ignored because a face that closes off no new region still counts as made.
  red_lvf_regions(L, 0, nullptr);
  return 1;
}

// ---------------------------------------------------------------------------
// Level blocks and links of a face made through the levels

int red_lvf_corners(Geo_type type, Tplgy_pts* vts, Intrp_pts* pts, Map_pnt* corners,
                    GeoPoint* cp, GeoPoint* normal) {
  // Each face type goes through the same steps: corners, then construction point, then the normal
  // if one is asked for. A failure at the corners leaves cp and normal unset, and an unknown type
  // gives 0.
  int status;
  switch (type) {
    case PLAN_FACE:
      status = red_vtxparvalplan(vts, pts, corners);
      if (status == 1) red_constrpntplan(vts, pts, cp);
      if (status == 1 && normal != nullptr) status = red_constrnormplan(vts, pts, normal);
      break;
    case BSPL_FACE:
      status = red_vtxparvalbspl(vts, pts, corners);
      if (status == 1) red_constrpntbspl(vts, pts, cp);
      if (status == 1 && normal != nullptr) status = red_constrnormbspl(vts, pts, normal);
      break;
    case BZIE_FACE:
      status = red_vtxparvalbzie(vts, pts, corners);
      if (status == 1) red_constrpntbzie(vts, pts, cp);
      if (status == 1 && normal != nullptr) status = red_constrnormbzie(vts, pts, normal);
      break;
    default: return 0;
  }
  return status;
}

// Expects a face on every level from top to MSH, and edges and vertices filled in for each corner
// not marked as found. geo_region is used only when top is 1.
void red_lvf_blocks(Red_levelface* L, int top, int n, Geo_type type, Intrp_pts* pts,
                    Tplgy_pts* vts, Region* geo_region) {
  // The top face, edges and vertices of SDM lie in a GEO region.
  auto top_up = [&](Desc_type kind, void* x) {
    if (top == 1) link_up(kind, 1, x, REGION, geo_region);
  };
  Face* tf = L[top].f;
  // The top face gets its geometry first, because the lower faces copy it and the edge curves
  // further down are derived from its descriptor.
  send(FACE, 0, SET_F_GEOTYPE, tf->a_ptr, type, word(pts), word(vts));
  send(FACE, 0, make_message(FACE, top), tf->a_ptr);
  for (int k = top + 1; k < 5; ++k) {
    send(FACE, 0, CPY_F_GEOTYPE, L[k].f->a_ptr, word(tf->a_ptr));
    send(FACE, 0, make_message(FACE, k), L[k].f->a_ptr);
  }
  {
    void* faces[5] = {L[0].f, L[1].f, L[2].f, L[3].f, L[4].f};
    link_chain(FACE, faces, top);
    top_up(FACE, tf);
  }

  // Edges and vertices, with the found flags of the last level. The top
  // edge and the one below it carry the curve.
  auto* fdesc = reinterpret_cast<Fgeomdesc_attr*>(send(FACE, 0, GET_F_GEOMDESC, tf->a_ptr));
  for (int i = 0; i < n; ++i) {
    // The last edge wraps round: with n = 4, i = 3 gives j = 0, so it runs from corner 3 back to
    // corner 0.
    const int j = (i + 1) % n;
    // A found edge was there before this face and keeps its blocks and links; one that is new at
    // MSH is treated as new on all levels.
    if (!L[4].fe[i]) {
      Edge* e[5] = {};
      for (int k = top; k < 5; ++k) e[k] = L[k].e[i];
      if (fdesc != nullptr && fdesc->geo_func != nullptr && fdesc->geo_func->edgedesc_func) {
        Map_pnt ends[2] = {L[top].c[i], L[top].c[j]};
        Geo_type etype = FREE_GEOT;
        Intrp_pts ip{0, 0, nullptr};
        fdesc->geo_func->edgedesc_func(fdesc, ends, &etype, &ip);
        red_sas_edge(SET_E_GEOTYPE, e[top]->a_ptr, etype, word(&ip));
        // The point array filled in by edgedesc_func belongs to this loop and is released once
        // SET_E_GEOTYPE has used it.
        if (ip.points != nullptr) utl_free(ip.points);
      }
      for (int k = top; k < 5; ++k) {
        // Each copy reads the level just above, so k must ascend. With top 0 the curve reaches k =
        // 1 and 2, with top 1 only k = 2; SDV and MSH edges get none here.
        if (k > top && k <= 2) send(EDGE, 0, CPY_E_GEOTYPE, e[k]->a_ptr, word(e[k - 1]->a_ptr));
        send(EDGE, 0, make_message(EDGE, k), e[k]->a_ptr);
      }
      void* ents[5] = {e[0], e[1], e[2], e[3], e[4]};
      link_chain(EDGE, ents, top);
      top_up(EDGE, e[top]);
    }
    // Tested apart from the edge, since a new edge can end at a vertex that was already there.
    if (!L[4].fv[i]) {
      void* ents[5] = {};
      for (int k = top; k < 5; ++k) ents[k] = L[k].v[i];
      for (int k = top; k < 5; ++k)
        send(VERTEX, 0, make_message(VERTEX, k), red_attr_of(VERTEX, ents[k]));
      link_chain(VERTEX, ents, top);
      top_up(VERTEX, ents[top]);
    }
  }
}

// Returns 0 with nothing changed unless every level from top down gained a new region, so the
// levels cannot end up with differing region trees.
int red_lvf_regions(Red_levelface* L, int top, Region* geo_region) {
  for (int k = top; k < 5; ++k)
    if (L[k].newr == nullptr) return 0;
  void* regions[5] = {};
  for (int k = top; k < 5; ++k) {
    regions[k] = L[k].newr;
    send(REGION, 0, make_message(REGION, k), L[k].newr->a_ptr);
  }
  link_chain(REGION, regions, top);
  if (top == 1) link_up(REGION, 1, L[1].newr, REGION, geo_region);
  for (int k = top; k < 5; ++k) {
    red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k));
    red_chglkshells(L[k].r, L[k].newr, L[k].constsh, L[k].news);
  }
  // The loop above left MSH selected. The boxes are measured on the top level only, after the
  // shells have been dealt with, and the same two are then stored on every level.
  red_setmodel(static_cast<M_sub_type>(GEO_MODEL + top));
  float box_old[6] = {0, 0, 0, 0, 0, 0};
  float box_new[6] = {0, 0, 0, 0, 0, 0};
  red_chk_bndbox(L[top].r, box_old);
  red_chk_bndbox(L[top].newr, box_new);
  for (int k = top; k < 5; ++k) {
    store_region_box(L[k].r, box_old);
    store_region_box(L[k].newr, box_new);
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Mesh level

int red_a_me(MapLine* coords) {
  // Both ends must lie on the same face; otherwise the call ends before anything is made.
  if (coords->pt0.face != coords->pt1.face) {
    err_assert_error(ERR_INFORMATION, "NOT_ON_SAME_SURF", nullptr, ERR_NO_PARAM);
    return 0;
  }
  Map_pnt pts[2] = {coords->pt0, coords->pt1};
  int found[2] = {0, 0};
  Vertex* verts[2] = {nullptr, nullptr};
  red_setmodel(MSH_MODEL);
  Edge* newe = nullptr;
  Orient dir = UNSPECIFIED;
  Face* cf = nullptr;
  Face* newf = nullptr;
  if (!red_a_manife(pts, &newe, &dir, found, verts, &cf, &newf)) return 0;
  if (dir == OPPOSITE) red_chg_edgedir(newe);
  // The new edge, vertices and face all take the SDV parent of the face the edge was drawn in.
  auto* sdv = reinterpret_cast<Face*>(send(FACE, MSH_MODEL, GET_M_V_PTR, cf->a_ptr));
  mesh_block(EDGE, newe, sdv);
  for (int i = 0; i < 2; ++i)
    if (!found[i]) mesh_block(VERTEX, verts[i], sdv);
  // Both halves need their type worked out again: a four-sided face cut along its diagonal leaves
  // two three-sided ones, so the old type of cf no longer fits.
  if (newf != nullptr) {
    send(FACE, 0, CPY_F_GEOTYPE, newf->a_ptr, word(cf->a_ptr));
    mesh_block(FACE, newf, sdv);
    set_elem_type(cf);
    set_elem_type(newf);
  }
  send(FACE, SDV_MODEL, SET_MESH_FLAG, sdv->a_ptr);
  return 1;
}

// Closes a loop through the given corners into a mesh face under sdv_face, then completes the
// blocks and links of what the loop created. Any status of red_a_genloop other than 1 is passed
// straight back.
int red_a_mf(int num_verts, Map_pnt* coords, Vertex** bdry_vts, Face* sdv_face) {
  // A negative count becomes 0 here, as converting it directly would ask for an enormous array.
  const size_t n = static_cast<size_t>(num_verts > 0 ? num_verts : 0);
  // One face drawn in per closing edge at most: num_verts entries.
  std::vector<Edge*> edges(n);
  std::vector<int> found_edges(n);
  std::vector<Vertex*> verts(n);
  std::vector<int> found_verts(n);
  std::vector<Face*> constf(n);
  int num_constf = 0;
  Face* newf = nullptr;
  red_setmodel(MSH_MODEL);
  int status = red_a_genloop(num_verts, coords, bdry_vts, edges.data(), found_edges.data(),
                             verts.data(), found_verts.data(), constf.data(), &num_constf, &newf);
  if (status != 1) return status;
  // A face that already has both a level block and a nonzero element type was there before the
  // call, so its edges, vertices and links are left alone. The type is asked for only if the block
  // exists.
  const bool existed = send(FACE, 0, GET_HCHYDATADESC, newf->a_ptr) != 0 &&
                       send(FACE, MSH_MODEL, GET_M_F_TYPE, newf->a_ptr) != 0;
  if (!existed) {
    for (size_t i = 0; i < n; ++i) {
      if (!found_edges[i]) mesh_block(EDGE, edges[i], sdv_face);
      if (!found_verts[i]) mesh_block(VERTEX, verts[i], sdv_face);
    }
    send(FACE, 0, CPY_F_GEOTYPE, newf->a_ptr, word(sdv_face->a_ptr));
    send(FACE, 0, MAKE_MSH_FACE, newf->a_ptr);
    set_elem_type(newf);
    link_up(FACE, msh, newf, FACE, sdv_face);
    send(FACE, SDV_MODEL, SET_MESH_FLAG, sdv_face->a_ptr);
  }
  // These faces are handled even when newf already existed. Geometry and block are added only
  // where absent, while the element type and up link are set every time, since the new edges may
  // have changed the boundary.
  for (int k = 0; k < num_constf; ++k) {
    Face* cf = constf[static_cast<size_t>(k)];
    if (send(FACE, 0, GET_F_GEOMDESC, cf->a_ptr) == 0)
      send(FACE, 0, CPY_F_GEOTYPE, cf->a_ptr, word(sdv_face->a_ptr));
    if (send(FACE, 0, GET_HCHYDATADESC, cf->a_ptr) == 0) send(FACE, 0, MAKE_MSH_FACE, cf->a_ptr);
    set_elem_type(cf);
    link_up(FACE, msh, cf, FACE, sdv_face);
  }
  return status;
}
