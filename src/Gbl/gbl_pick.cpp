// Mapping computed points onto the faces, edges and vertices of a level.
#include "Gbl/gbl_pick.h"

#include <vector>

#include "Err/err.h"
#include "Red/red.h"
#include "Red/red_ring.h"
#include "Red/red_chk.h"
#include "Red/red_region_incl.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"

namespace {

// The faces and edges of the current model, in model order.
std::vector<Face*> model_faces() {
  // The list comes from whichever model is current, so a caller selects its level first. Without a
  // current model the list is empty.
  Model* m = nullptr;
  red_getcurrmodel(&m);
  return m ? red_ring_list(m->mf_ptr, &Face::f_next) : std::vector<Face*>{};
}
[[maybe_unused]] std::vector<Edge*> model_edges() {
  Model* m = nullptr;
  red_getcurrmodel(&m);
  return m ? red_ring_list(m->me_ptr, &Edge::e_next) : std::vector<Edge*>{};
}

// The searches add 1 to the level and cast it to a model kind, so this range check keeps that cast
// within the known levels.
bool level_ok(int level) { return level >= GEO && level <= MSH; }

// Callers raise a message only when their flag is set, because a miss is often an ordinary answer
// to a search.
void raise(const char* mnemonic) {
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

Fgeomdesc_attr* surf_of(Face* f) {
  return sas_p<Fgeomdesc_attr>(sas_face(GET_F_GEOMDESC, sas_w(f->a_ptr)));
}

Egeomdesc_attr* egeom_of(Edge* e) {
  return sas_p<Egeomdesc_attr>(sas_edge(GET_E_GEOMDESC, sas_w(e->a_ptr)));
}

// Turns the distance tolerance into tolerances along u and v, so c_tol must be set before. Ratios
// 0.5 and 0.25 with c_tol 0.02 give 0.01 and 0.005; a surface without the function gives 0 and no
// widening.
void set_maptol(Fgeomdesc_attr* fdesc, Map_pnt* pt) {
  float ratio[2] = {0.0f, 0.0f};
  if (fdesc && fdesc->geo_func && fdesc->geo_func->maptol_func) fdesc->geo_func->maptol_func(fdesc, ratio);
  pt->mu_tol = ratio[0] * pt->c_tol;
  pt->mv_tol = ratio[1] * pt->c_tol;
}

// The box holds the lowest and highest u, then the lowest and highest v. Points on its border
// count as inside.
bool in_box(const float box[4], float u, float v, float du, float dv) {
  return u >= box[0] - du && u <= box[1] + du && v >= box[2] - dv && v <= box[3] + dv;
}

// The faces of the current model on fdesc, crack side 2 left out.
std::vector<Face*> candidates(Fgeomdesc_attr* fdesc) {
  std::vector<Face*> out;
  for (Face* f : model_faces()) {
    // Faces share a surface when they point to the same description; the geometry itself is not
    // compared.
    if (surf_of(f) != fdesc) continue;
    if (sas_GetDSface(f) == sOther) continue;
    out.push_back(f);
  }
  return out;
}

// Evaluates the surface at the point again after a match near a boundary, so that its position
// agrees with its u and v. The normal is not used.
void reeval(Fgeomdesc_attr* fdesc, Map_pnt* pt) {
  if (fdesc && fdesc->geo_func && fdesc->geo_func->eval_func) {
    GeoPoint normal;
    fdesc->geo_func->eval_func(fdesc, pt, 0, &normal);
  }
}

// First pass: inside the box and the loops; second: the widened box and
// near the boundary.
bool face_holds(Face* f, Map_pnt* pt, bool widened) {
  float box[4] = {0, 0, 0, 0};
  red_face_box(f, box);
  // The box test comes first and spares the loop test for points that are clearly outside.
  if (!widened) return in_box(box, pt->u, pt->v, 0.0f, 0.0f) && red_i_finclsn(pt, f);
  // The margins are those from set_maptol, which must have run for this surface.
  if (!in_box(box, pt->u, pt->v, pt->mu_tol, pt->mv_tol)) return false;
  Edgeuse* eu = nullptr;
  return red_i_proxfbdry(pt, f, &eu) != 0;
}

}  // namespace

int gbl_chk_mapface(int level, Map_pnt* coords, Fgeomdesc_attr* fdesc, Face** face) {
  *face = nullptr;
  // The model is selected before the candidates are gathered, since the list is read from the
  // current model.
  if (level_ok(level)) red_setmodel(static_cast<M_sub_type>(level + 1));
  std::vector<Face*> cand = candidates(fdesc);
  // All faces get the strict test before any gets the widened one. A face that really contains the
  // point therefore wins over a neighbour listed earlier that is only near it.
  for (Face* f : cand)
    if (face_holds(f, coords, false)) {
      *face = f;
      return 1;
    }
  for (Face* f : cand)
    if (face_holds(f, coords, true)) {
      reeval(fdesc, coords);
      *face = f;
      return 1;
    }
  return 0;
}

int gbl_chk_allmapfaces(int level, Map_pnt* coords, Fgeomdesc_attr* fdesc, int* n_faces,
                        Face** list) {
  // *n_faces carries the room in the list on entry and the count on return.
  int room = *n_faces;
  *n_faces = 0;
  if (level_ok(level)) red_setmodel(static_cast<M_sub_type>(level + 1));
  std::vector<Face*> cand = candidates(fdesc);
  auto add = [&](Face* f) {
    // A face already listed counts as added; only a full list answers false, and that makes the
    // whole call return 0.
    for (int i = 0; i < *n_faces; ++i)
      if (list[i] == f) return true;
    if (*n_faces >= room) return false;
    list[(*n_faces)++] = f;
    return true;
  };
  bool found = false;
  for (Face* f : cand)
    if (face_holds(f, coords, false)) {
      found = true;
      if (!add(f)) return 0;
    }
  // Near faces are gathered only when no face contains the point, for instance when it lies just
  // off an edge shared by two faces. The result 1 can come with a count of 0.
  if (found) return 1;
  for (Face* f : cand)
    if (face_holds(f, coords, true)) {
      reeval(fdesc, coords);
      if (!add(f)) return 0;
    }
  return 1;
}

int gbl_clstpt_face(int level, float* tol, GeoPoint* pt, Map_pnt* out, int flag) {
  // The surface functions read the position and tolerance from out and write their result back
  // there, so it is filled before the walk.
  out->c_tol = *tol;
  out->x = pt->x;
  out->y = pt->y;
  out->z = pt->z;
  out->face = nullptr;
  out->vt = nullptr;
  if (!level_ok(level)) {
    if (flag) raise("WRONG_MODEL");
    return 0;
  }
  Fgeomdesc_attr* first = sas_g_surf(FIRST);
  // Geometry surfaces first: the first near one decides.
  for (Fgeomdesc_attr* d = first; d;) {
    if (d->level == 0 && d->geo_type != FREE_GEOT && d->geo_func && d->geo_func->proxmty_func &&
        d->geo_func->proxmty_func(d, out)) {
      out->f_type = level;
      set_maptol(d, out);
      if (gbl_chk_mapface(level, out, d, &out->face)) return 1;
      if (flag) raise("NOT_CLOSE_TO_FACE");
      return 0;
    }
    // sas_g_surf keeps one shared cursor that wraps round, so coming back to the first surface
    // ends the walk.
    d = sas_g_surf(NEXT);
    if (d == first) break;
  }
  if (level != GEO && first) {
    // Puts the cursor back at the start, so that the next step gives the second surface.
    sas_g_surf(FIRST);
    for (Fgeomdesc_attr* d = first; d;) {
      if (d->level != 0 && d->geo_type != FREE_GEOT && d->geo_func &&
          d->geo_func->proxmty_func && d->geo_func->proxmty_func(d, out)) {
        out->f_type = level;
        set_maptol(d, out);
        // Here a near surface without a matching face does not end the search, unlike in the
        // geometry pass above.
        if (gbl_chk_mapface(level, out, d, &out->face)) return 1;
      }
      d = sas_g_surf(NEXT);
      if (d == first) break;
    }
  }
  if (flag) raise("NOT_CLOSE_TO_FACE");
  return 0;
}

// Tests just the given face and its surface, and leaves the current model as it is. A null face
// counts as a miss.
int gbl_i_clstpt_face(int level, float* tol, Face* face, GeoPoint* pt, Map_pnt* out, int flag) {
  out->c_tol = *tol;
  out->x = pt->x;
  out->y = pt->y;
  out->z = pt->z;
  out->face = nullptr;
  out->vt = nullptr;
  Fgeomdesc_attr* d = face ? surf_of(face) : nullptr;
  if (d && d->geo_func && d->geo_func->proxmty_func && d->geo_func->proxmty_func(d, out)) {
    set_maptol(d, out);
    bool ok = face_holds(face, out, false);
    if (!ok && face_holds(face, out, true)) {
      reeval(d, out);
      ok = true;
    }
    if (ok) {
      out->face = face;
      out->f_type = level;
      return 1;
    }
  }
  if (flag) raise("NOT_CLOSE_TO_FACE");
  return 0;
}

namespace {

int edge_near(float* tol, Edge* e, GeoPoint* pt, EdgPnt* out) {
  Egeomdesc_attr* d = egeom_of(e);
  if (!d || !d->geo_func || !d->geo_func->proxmty_func) return 0;
  // The surface search may move the point it is given, so it gets a copy; out is written only on a
  // hit.
  GeoPoint p = *pt, tang;
  float ratio = 0.0f;
  if (!d->geo_func->proxmty_func(tol, e->a_ptr, &p, &ratio, &tang)) return 0;
  out->edge = e;
  out->x = p.x;
  out->y = p.y;
  out->z = p.z;
  out->ratio = ratio;
  return 1;
}

}  // namespace

int gbl_clstpt_edge(int level, float* tol, GeoPoint* pt, EdgPnt* out, int flag) {
  out->x = pt->x;
  out->y = pt->y;
  out->z = pt->z;
  out->edge = nullptr;
  if (!level_ok(level)) {
    if (flag) raise("WRONG_MODEL");
    return 0;
  }
  red_setmodel(static_cast<M_sub_type>(level + 1));
  out->e_type = static_cast<M_sub_type>(level);
  for (Edge* e : model_edges()) {
    if (sas_GetDSedge(e) == sOther) continue;
    // The first edge within tolerance in model order is taken, which need not be the nearest one.
    if (edge_near(tol, e, pt, out)) return 1;
  }
  if (flag) raise("NOT_CLOSE_TO_EDGE");
  return 0;
}

int gbl_i_clstpt_edge(int level, float* tol, Edge* edge, GeoPoint* pt, EdgPnt* out, int flag) {
  out->x = pt->x;
  out->y = pt->y;
  out->z = pt->z;
  out->edge = nullptr;
  if (!level_ok(level)) {
    if (flag) raise("WRONG_MODEL");
    return 0;
  }
  red_setmodel(static_cast<M_sub_type>(level + 1));
  out->e_type = static_cast<M_sub_type>(level);
  if (edge && edge_near(tol, edge, pt, out)) return 1;
  if (flag) raise("NOT_CLOSE_TO_EDGE");
  return 0;
}

int gbl_clstpt_vertex(int level, float* tol, GeoPoint* pt, VtxPnt* out, int flag) {
  out->v_type = level;
  out->x = pt->x;
  out->y = pt->y;
  out->z = pt->z;
  out->vertex = nullptr;
  // A level outside the range selects nothing, and the search then runs in the model that is
  // current.
  if (level_ok(level)) red_setmodel(static_cast<M_sub_type>(level + 1));
  Vertex* v = nullptr;
  int found = 0;
  GeoPoint p = *pt;
  red_chk_verts(*tol, 1, &p, &v, &found);
  if (found && v) {
    GeoPoint at;
    // The vertex's own position is reported, not the searched point, which may be up to the
    // tolerance away.
    red_vertex_xyz(v, &at);
    out->vertex = v;
    out->x = at.x;
    out->y = at.y;
    out->z = at.z;
    return 1;
  }
  if (flag) raise("NOT_CLOSE_TO_VERT");
  return 0;
}

int gbl_clstpt_allgeofaces(float* tol, GeoPoint* pt, Face** list, int* len) {
  int room = *len;
  *len = 0;
  Map_pnt work{};
  work.c_tol = *tol;
  work.x = pt->x;
  work.y = pt->y;
  work.z = pt->z;
  Fgeomdesc_attr* first = sas_g_surf(FIRST);
  // At least one element is allocated even when the caller has no room.
  std::vector<Face*> scratch(room > 0 ? room : 1);
  for (Fgeomdesc_attr* d = first; d;) {
    if (d->level == 0 && d->geo_type != FREE_GEOT && d->geo_func && d->geo_func->proxmty_func &&
        d->geo_func->proxmty_func(d, &work)) {
      work.f_type = GEO;
      set_maptol(d, &work);
      // The count is reset to the full room for each surface, because the call overwrites it with
      // the number found.
      int n = room;
      if (!gbl_chk_allmapfaces(GEO, &work, d, &n, scratch.data())) return 0;
      // With room for 4, 3 faces stored and 2 more found, the call returns 0 and the list keeps
      // the first 3.
      if (*len + n > room) return 0;
      for (int i = 0; i < n; ++i) list[(*len)++] = scratch[i];
    }
    // gbl_chk_allmapfaces walks faces only; the surface cursor is ours.
    d = sas_g_surf(NEXT);
    if (d == first) break;
  }
  return 1;
}
