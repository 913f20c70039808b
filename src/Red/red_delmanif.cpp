// Deleting the surface and volume meshes below subdivision faces and
// regions, and the two edits of an interior mesh vertex: deleting it and
// moving it along its face.
#include <algorithm>
#include <vector>

#include "Err/err.h"
#include "Msh/msh.h"
#include "Red/red_box.h"
#include "Red/red_chk.h"
#include "Red/red_delmanif.h"
#include "Red/red_gensplit.h"
#include "Red/red_ring.h"
#include "Red/red_subdiv.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

namespace {

// Merges mesh elements back together and keeps the SDV entities linked to what remains. Deletion
// first collects the entities lying inside an SDV face or region, removes them one by one, then
// points the SDV entity at the surviving MSH face or region and clears its mesh flag. Surface
// deletion runs volume deletion first on flagged regions beside the face. Both vertex edits start
// from the same picking step, which selects the MSH model.
intptr_t sdv(Desc_type kind, int message, void* entity_block, intptr_t a2 = 0) {
  return red_sas_level(kind, SDV_MODEL, message, entity_block, a2);
}

intptr_t msh(Desc_type kind, int message, void* entity_block, intptr_t a2 = 0) {
  return red_sas_level(kind, MSH_MODEL, message, entity_block, a2);
}

template <class T>
intptr_t w(T* p) {
  return reinterpret_cast<intptr_t>(p);
}

// A mesh entity lies inside the SDV entity `parent` of that kind.
bool inside(Desc_type kind, Attr_ptr a, Desc_type parent_kind, void* parent) {
  // The kind is compared along with the pointer, so an element lying on a bounding edge or face of
  // the parent does not count as inside it.
  return a != nullptr && msh(kind, GET_M_UPPTR, a) == parent_kind &&
         msh(kind, GET_M_V_PTR, a) == w(parent);
}

void refuse(const char* mnemonic) {
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

// The interior mesh vertex at the picked point, on the MSH model: 0 after
// NO_DV_VERTFOUND or CHILD_VERTEX.
int picked_vertex(Map_pnt coords, Vertex** v) {
  red_setmodel(MSH_MODEL);
  int found = 0;
  *v = nullptr;
  red_chk_mapverts(1, &coords, v, &found);
  if (!found || *v == nullptr) {
    refuse("NO_DV_VERTFOUND");
    return 0;
  }
  // Only a vertex whose parent is a face can be edited here; one that descends from an SDV edge or
  // vertex is refused.
  if (msh(VERTEX, GET_M_UPPTR, (*v)->a_ptr) != FACE) {
    refuse("CHILD_VERTEX");
    return 0;
  }
  return 1;
}

void set_xyz(Vertex* v, float xyz[3]) {
  if (v != nullptr) red_sas_vertex(SET_XYZ, v->a_ptr, xyz);
}

}  // namespace

int red_d_srgmesh(Face* f_srg) {
  auto* f_sdv = reinterpret_cast<Face*>(red_sas_level(FACE, SRG_MODEL, GET_S_V_PTR, f_srg->a_ptr, 0));
  // Tested here because red_d_mesharea deletes neighbouring volume meshes even for an unmeshed
  // face; this exit leaves them untouched.
  if (f_sdv == nullptr || sdv(FACE, TST_MESH_FLAG, f_sdv->a_ptr) == 0) return 0;
  red_d_mesharea(f_sdv);
  return 1;
}

int red_d_mesharea(Face* sdv_face) {
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(sdv_face, &r1, &r2);
  // A face with the same region on both sides would otherwise have that region handled twice.
  for (Region* r : {r1, r2 != r1 ? r2 : nullptr})
    if (r != nullptr && sdv(REGION, TST_MESH_FLAG, r->a_ptr) != 0) red_d_volmesh(r);
  if (sdv(FACE, TST_MESH_FLAG, sdv_face->a_ptr) == 0) return 0;
  red_setmodel(MSH_MODEL);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  // The edges inside the face, not on crack side 2, in list order from the
  // first of them (side-2 edges go with their side-1 mates, interior
  // vertices with their last edge).
  std::vector<Edge*> all = m != nullptr ? red_ring_list(m->me_ptr, &Edge::e_next) : std::vector<Edge*>{};
  // Collected before the first deletion, so the walk does not depend on a ring that is being
  // changed.
  std::vector<Edge*> doomed;
  for (Edge* e : all)
    if (inside(EDGE, e->a_ptr, FACE, sdv_face) && red_edge_crack_side(e) != RED_SOTHER)
      doomed.push_back(e);
  // A flagged face without interior edges has nothing to merge: its flag is cleared and its links
  // stay as they are.
  if (doomed.empty()) {
    sdv(FACE, CLR_MESH_FLAG, sdv_face->a_ptr);
    return 0;
  }
  Face* survivor = nullptr;
  for (Edge* e : doomed) {
    Face *f0 = nullptr, *f1 = nullptr;
    Loop *l0 = nullptr, *l1 = nullptr;
    red_g_fmanife(e, UNSPECIFIED, nullptr, &f0, &f1, &l0, &l1);
    int f_deleted = 0;
    // The survivor changes only when a deletion also removed a face, so it ends as the f0 of the
    // last merge. An edge that goes without merging two faces leaves it alone.
    if (red_d_genev(e, f0, &f_deleted) == 1 && f_deleted == 1) survivor = f0;
  }
  if (survivor != nullptr) {
    float box[4] = {0, 0, 0, 0};
    // The merged face covers more than the element it grew from, so its box is computed again.
    red_chk_parbndbox(survivor, box);
    red_sas_face(SET_FACE_BOX, survivor->a_ptr, box);
    msh(FACE, SET_M_F_TYPE, survivor->a_ptr, RED_NO_ELEMENT);
    // The link is restored in both directions: down from the SDV face here, up from the survivor
    // in the next call.
    sdv(FACE, SET_V_M_PTR, sdv_face->a_ptr, w(survivor));
    red_sas_msg(FACE, MSH_MODEL, SET_M_UPPTR, survivor->a_ptr, FACE, w(sdv_face), 0);
  }
  sdv(FACE, CLR_MESH_FLAG, sdv_face->a_ptr);
  return 1;
}

int red_d_volmesh(Region* r_sdv) {
  if (sdv(REGION, TST_MESH_FLAG, r_sdv->a_ptr) == 0) return 1;
  auto* r_srg = reinterpret_cast<Region*>(sdv(REGION, GET_V_S_PTR, r_sdv->a_ptr));
  // There is no direct step from SDV to SDM here; the region is reached by way of its SRG parent.
  auto* r_sdm = r_srg != nullptr ? reinterpret_cast<Region*>(red_sas_level(
                                       REGION, SRG_MODEL, GET_S_D_PTR, r_srg->a_ptr, 0))
                                 : nullptr;
  msh3d_delete(r_sdm);
  red_setmodel(MSH_MODEL);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  if (m == nullptr) return 0;
  std::vector<Face*> doomed;
  for (Face* f : red_ring_list(m->mf_ptr, &Face::f_next))
    if (inside(FACE, f->a_ptr, REGION, r_sdv)) doomed.push_back(f);
  if (doomed.empty()) {
    sdv(REGION, CLR_MESH_FLAG, r_sdv->a_ptr);
    return 1;
  }
  // A failure leaves the region's mesh flag set, because the flag is cleared only once the down
  // link is restored.
  for (Face* f : doomed)
    if (red_d_genf(f, 0) != 1) return 0;
  // The merges may have removed the region the down link named, so a remaining MSH region is
  // looked up by its up link to r_sdv.
  for (Region* r : red_ring_list(m->mr_ptr, &Region::mr_next))
    if (r->a_ptr != nullptr && red_sas_level(REGION, MSH_MODEL, GET_M_V_PTR, r->a_ptr, 0) == w(r_sdv)) {
      sdv(REGION, SET_V_M_PTR, r_sdv->a_ptr, w(r));
      sdv(REGION, CLR_MESH_FLAG, r_sdv->a_ptr);
      return 1;
    }
  return 0;
}

int red_d_mv(Map_pnt coords) {
  Vertex* v = nullptr;
  if (!picked_vertex(coords, &v)) return 0;
  // The SDV face's down link, when it is an element around v, may go.
  auto* f_sdv = reinterpret_cast<Face*>(msh(VERTEX, GET_M_V_PTR, v->a_ptr));
  Face* down = f_sdv != nullptr ? reinterpret_cast<Face*>(sdv(FACE, GET_V_M_PTR, f_sdv->a_ptr))
                                : nullptr;
  int nf = 0;
  red_g_nfv(v, &nf);
  std::vector<Face*> around(static_cast<size_t>(nf));
  if (nf > 0) red_g_fvlist(v, around.data(), nf);
  // Found out before the deletion, while the faces around v can still be listed; afterwards down
  // is compared by address and not read.
  const bool down_around = std::find(around.begin(), around.end(), down) != around.end();
  Face* surv = nullptr;
  if (red_d_genv(v, &surv) != 1) return 0;
  if (surv == nullptr) return 1;
  Mesh_f_type type = RED_NO_ELEMENT;
  // The merged face has a new outline, so its element type is determined again.
  red_chk_bemface(surv, &type);
  msh(FACE, SET_M_F_TYPE, surv->a_ptr, type);
  // The down link is replaced only if it named a face around v other than the survivor; a link to
  // an element elsewhere in the face stays valid.
  if (f_sdv != nullptr && down_around && down != surv) sdv(FACE, SET_V_M_PTR, f_sdv->a_ptr, w(surv));
  return 1;
}

int red_move_mv(Map_pnt coord_orig, Map_pnt coord_new) {
  Vertex* v = nullptr;
  if (!picked_vertex(coord_orig, &v)) return 0;
  if (coord_orig.face != coord_new.face) {
    err_direct_error(ERR_INFORMATION, "RED_DELMANIF", "MOVE_OFF_FACE",
                     "red_move_mv: Cannot move vertex off of its \n", "original face.", nullptr,
                     ERR_NO_PARAM);
    return 0;
  }
  Fgeomdesc_attr* desc = coord_orig.face != nullptr ? red_face_geomdesc(coord_orig.face) : nullptr;
  // Checked before anything is written, so a face that cannot be evaluated leaves the vertex
  // unmoved.
  if (desc == nullptr || desc->geo_func == nullptr || desc->geo_func->eval_func == nullptr) return 0;
  float uv[2] = {coord_new.u, coord_new.v};
  red_vu_set_uv(v->vvu_ptr, uv);
  Map_pnt at{};
  at.face = coord_orig.face;
  at.u = coord_new.u;
  at.v = coord_new.v;
  GeoPoint normal{0, 0, 0};
  // The position comes from evaluating the surface at the new u and v; the x, y and z of coord_new
  // are not used. The normal is not needed afterwards.
  desc->geo_func->eval_func(desc, &at, 0, &normal);
  float xyz[3] = {at.x, at.y, at.z};
  set_xyz(v, xyz);
  // The mate on the other crack side gets the same position, so that the two sides stay together.
  if (red_vertex_crack_side(v) == RED_SMAIN) {
    set_xyz(red_vertex_crack_mate(v), xyz);
  } else if (Vertex* first = red_vertex_branch_first(v)) {
    // Every other vertex of the ring; the walk ends where it began.
    int bound = 0;
    // The bound ends the walk if the ring never leads back to its first vertex.
    for (Vertex* b = first; b != nullptr && bound < 1000; ++bound) {
      if (b != v) set_xyz(b, xyz);
      b = red_vertex_branch_next(b);
      if (b == first) break;
    }
  }
  return 1;
}
