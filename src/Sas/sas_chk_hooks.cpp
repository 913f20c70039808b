// The hooks through which the topology's checks and look-ups read crack
// sides, mates and branch rings, vertex levels, the down links of the level
// hierarchy, node normals and region template flags.
#include <cmath>

#include "Red/red_addcrk.h"
#include "Red/red_chk.h"
#include "Red/red_glue.h"
#include "Red/red_supcrk_faces.h"
#include "Red/red_supcrk.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_local.h"
#include "Sas/sas_surfgeom.h"

namespace {

// Like the other hooks here, answers a neutral value (0 or null) for an entity without an
// attribute block, so the topology can ask before attributes exist.
int vertex_side(void* v) {
  return static_cast<Vertex*>(v)->a_ptr ? sas_GetDSvt(static_cast<Vertex*>(v)) : 0;
}
int face_in_crack(void* f) {
  return static_cast<Face*>(f)->a_ptr ? sas_FaceIsPartOfCrk(static_cast<Face*>(f)) : 0;
}
Vertex* vertex_mate(Vertex* v) { return v->a_ptr ? sas_GetMateVt(v) : nullptr; }
Vertex* vertex_branch_first(Vertex* v) { return v->a_ptr ? sas_GetFirstBranchVt(v) : nullptr; }
Vertex* vertex_branch_next(Vertex* v) {
  // Gives the stored ring link as it stands; unlike the first-branch hook it goes straight to the
  // vertex accessor.
  return v->a_ptr ? sas_p<Vertex>(sas_vertex(GET_BRANCH_MATE_PTR, sas_w(v->a_ptr))) : nullptr;
}
int edge_frac_code(Edge* e) {
  return e->a_ptr ? static_cast<int>(sas_edge(GET_FRAC_CODE, sas_w(e->a_ptr))) : 0;
}
int edge_symm_side(Edge* e) {
  return e->a_ptr ? static_cast<int>(sas_edge(TST_SYMM_CRKSIDE, sas_w(e->a_ptr))) : 0;
}
Edge* edge_mate(Edge* e) { return e->a_ptr ? sas_GetMateEdge(e) : nullptr; }
Edge* edge_branch_first(Edge* e) { return e->a_ptr ? sas_GetFirstBranchEdge(e) : nullptr; }
// The result is the block's sub_type, that is the level + 1: a GEO vertex answers 1, and one
// without a block or level answers 0.
int vertex_level(Vertex* v) {
  return v->a_ptr ? static_cast<int>(sas_vertex(GET_SUB_TYPE, sas_w(v->a_ptr))) : GEN_VERT;
}

// Follows the link one level down, for faces and vertices only. The entity's own sub_type selects
// the level accessor, so the current model plays no part. Null for other kinds, for entities
// without a level and for mesh entities, which have nothing below them.
void* level_child(Desc_type kind, void* entity) {
  if (kind != FACE && kind != VERTEX) return nullptr;
  void* a = red_attr_of(kind, entity);
  if (a == nullptr) return nullptr;
  int level = kind == FACE ? static_cast<F_attrib*>(a)->sub_type : static_cast<V_attrib*>(a)->sub_type;
  Sas_word w = sas_w(a);
  // The V_sub_type names serve faces as well, because both enums give the five levels the same
  // numbers 1 to 5.
  switch (level) {
    case GEO_VERT: return sas_p<void>(kind == FACE ? sas_geo_face(GET_G_D_PTR, w) : sas_geo_vertex(GET_G_D_PTR, w));
    case SDM_VERT: return sas_p<void>(kind == FACE ? sas_sdm_face(GET_D_S_PTR, w) : sas_sdm_vertex(GET_D_S_PTR, w));
    case SRG_VERT: return sas_p<void>(kind == FACE ? sas_srg_face(GET_S_V_PTR, w) : sas_srg_vertex(GET_S_V_PTR, w));
    case SDV_VERT: return sas_p<void>(kind == FACE ? sas_sdv_face(GET_V_M_PTR, w) : sas_sdv_vertex(GET_V_M_PTR, w));
    default: return nullptr;
  }
}

int node_normal(Vertex* mv, Face* f, float normal[3]) {
  if (mv->a_ptr == nullptr) return 0;
  return static_cast<int>(sas_msh_vertex(GET_NODE_NORMAL, sas_w(mv->a_ptr), sas_w(f), sas_w(normal)));
}

int face_in_crack_obj(Face* f, OdcObject obj) {
  return f->a_ptr ? sas_FaceIsPartOfCrkObj(f, obj) : 0;
}

int edge_in_crack_obj(Edge* e, OdcObject obj) { return e->a_ptr ? sas_EdgeIsPartOfCrkObj(e, obj) : 0; }
int vertex_in_crack_obj(Vertex* v, OdcObject obj) {
  return v->a_ptr ? sas_VtIsPartOfCrkObj(v, obj) : 0;
}
void face_set_crack_obj(Face* f, OdcObject obj) {
  if (f->a_ptr) sas_SetCrkGeoFace(f, obj);
}
void edge_set_crack_obj(Edge* e, OdcObject obj) {
  if (e->a_ptr) sas_SetCrkGeoEdge(e, obj);
}
// *obj is 0 whenever the result is 0; the looked-up object goes through a local and is handed over
// only on success.
int edge_crack_obj(Edge* e, OdcObject* obj) {
  *obj = 0;
  if (e->a_ptr == nullptr) return 0;
  OdcObject o = 0;
  if (sas_GetCrkGeoEdge(e, &o) != 1) return 0;
  *obj = o;
  return 1;
}

// Scales n to length 1, with the length computed in double: (0,3,4) has length 5 and gives
// (0,0.6,0.8). The negated test turns away a NaN length as well as a zero one, and *out is then
// left alone.
bool unit(const GeoPoint& n, GeoPoint* out) {
  double len = std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z);
  if (!(len > 0.0)) return false;
  *out = {float(n.x / len), float(n.y / len), float(n.z / len)};
  return true;
}
int face_normal_at_pt(Face* f, const GeoPoint* pt, GeoPoint* normal) {
  if (f->a_ptr == nullptr) return 0;
  float p[3] = {pt->x, pt->y, pt->z};
  sgCoordSys triad{};
  // The triad is used only when the point evaluation succeeded; otherwise *normal stays unwritten.
  return sgUnitTriadAtPt(f, p, &triad) && unit(triad.n3, normal) ? 1 : 0;
}
int face_normal_at_centre(Face* f, GeoPoint* normal) {
  if (f->a_ptr == nullptr) return 0;
  GeoSurfPar par{};
  sgParCenter(f, &par);
  // The result of the call below is not looked at. The triad starts as zeros, so if it is left
  // unfilled, unit refuses the zero normal and the hook answers 0.
  sgCoordSys triad{};
  sgUnitTriadAtPar(f, &par, &triad);
  return unit(triad.n3, normal) ? 1 : 0;
}

// Asks the GEO accessor directly without testing the level, so r has to be a GEO region when it
// has a block.
int region_tmpl(Region* r) {
  return r->a_ptr ? static_cast<int>(sas_geo_region(GET_TMPL, sas_w(r->a_ptr))) : 0;
}

}  // namespace

// Only assigns global function pointers, so a repeated call sets the same hooks again. A new hook
// needs both its function above and its line here.
void sas_install_chk_hooks() {
  red_vertex_crack_side = vertex_side;
  red_face_is_crack = face_in_crack;
  red_vertex_crack_mate = vertex_mate;
  red_vertex_branch_first = vertex_branch_first;
  red_vertex_branch_next = vertex_branch_next;
  red_edge_frac_code = edge_frac_code;
  red_edge_symm_side = edge_symm_side;
  red_edge_crack_mate = edge_mate;
  red_edge_branch_first = edge_branch_first;
  red_vertex_level = vertex_level;
  red_level_child = level_child;
  red_node_normal = node_normal;
  red_region_tmpl = region_tmpl;
  red_face_in_crack_obj = face_in_crack_obj;
  red_face_normal_at_pt = face_normal_at_pt;
  red_face_normal_at_centre = face_normal_at_centre;
  red_edge_in_crack_obj = edge_in_crack_obj;
  red_vertex_in_crack_obj = vertex_in_crack_obj;
  red_face_set_crack_obj = face_set_crack_obj;
  red_edge_set_crack_obj = edge_set_crack_obj;
  red_edge_crack_obj = edge_crack_obj;
}
