// Parent queries: one level up per step, by the up kinds of the level
// blocks.
#include "Sas/sas_hierarchy.h"

#include "Sas/sas.h"
#include "Utl/utl_echo.h"

namespace {

// Finds a parent by climbing one level per call. Each function stops if the asked level is its
// own; otherwise it asks the entity's block, through the accessor of its level, for the link
// upwards and passes that on to the function of the next level and kind. Where a link may lead to
// another kind, the kind is read first, as it decides both the cast and the next function. The SDM
// functions end the chain and write whatever the link gives. Nothing is shared between calls
// except the caller's result.
template <class D>
Sas_word blk(D* d) {
  return sas_w(d->a_ptr);
}

// The answer is cast unchecked, so D must agree with the kind the block reports. Callers that know
// the kind only at run time use void and leave the cast to found.
template <class D>
D* up(Sas_accessor acc, int message, Sas_word b) {
  return sas_p<D>(acc(message, b, 0, 0, 0));
}

// Sets the union member and the type together, as the type is the only clue to which member is
// valid. Everything but a region, face or edge is stored as a vertex, so kinds are checked before
// the call.
void found(sasTopEntity* top, void* d, Desc_type kind) {
  switch (kind) {
    case REGION: top->top.r = static_cast<Region*>(d); break;
    case FACE: top->top.f = static_cast<Face*>(d); break;
    case EDGE: top->top.e = static_cast<Edge*>(d); break;
    default: top->top.v = static_cast<Vertex*>(d); break;
  }
  top->type = kind;
}

// Only prints. The query functions return nothing, so a caller that must notice a failure has to
// preset the result and compare it afterwards.
void upptr_error(const char* fn) { utl_echo("\nERROR: upptr. not set correctly in %s\n", fn); }

// Kept as int so that a value outside Desc_type can be compared and refused before it is cast.
int kind_of(Sas_accessor acc, int message, Sas_word b) {
  return static_cast<int>(acc(message, b, 0, 0, 0));
}

}  // namespace

// ---------------------------------------------------------------------------
// Regions

void sas_GetSdmRegionParentEntity(Region* r, int parent, sasTopEntity* top) {
  // A region comes from a region at every level, so the region functions need no kind query.
  if (parent == SDM) return found(top, r, REGION);
  // No further test of the level: whatever was asked and not met below ends here.
  found(top, up<Region>(sas_sdm_region, GET_D_G_PTR, blk(r)), REGION);
}

void sas_GetSrgRegionParentEntity(Region* r, int parent, sasTopEntity* top) {
  if (parent == SRG) return found(top, r, REGION);
  sas_GetSdmRegionParentEntity(up<Region>(sas_srg_region, GET_S_D_PTR, blk(r)), parent, top);
}

void sas_GetSdvRegionParentEntity(Region* r, int parent, sasTopEntity* top) {
  if (parent == SDV) return found(top, r, REGION);
  sas_GetSrgRegionParentEntity(up<Region>(sas_sdv_region, GET_V_S_PTR, blk(r)), parent, top);
}

void sas_GetMshRegionParentEntity(Region* r, int parent, sasTopEntity* top) {
  // There is no stop at the mesh level itself; the climb always takes at least this step. Asked
  // for SRG, it passes the SDV region and stops one link later.
  sas_GetSdvRegionParentEntity(up<Region>(sas_msh_region, GET_M_V_PTR, blk(r)), parent, top);
}

// ---------------------------------------------------------------------------
// Faces

void sas_GetSdmFaceParentEntity(Face* f, int parent, sasTopEntity* top) {
  if (parent == SDM) return found(top, f, FACE);
  // The kind is tested before the link is read, so a bad value never reaches the cast or the
  // result.
  int kind = kind_of(sas_sdm_face, GET_D_UPPTR, blk(f));
  if (kind != REGION && kind != FACE) return upptr_error("sas_GetSdmFaceParentEntity");
  found(top, up<void>(sas_sdm_face, GET_D_G_PTR, blk(f)), static_cast<Desc_type>(kind));
}

void sas_GetSrgFaceParentEntity(Face* f, int parent, sasTopEntity* top) {
  if (parent == SRG) return found(top, f, FACE);
  // An SRG face always lies on an SDM face, hence no kind query.
  sas_GetSdmFaceParentEntity(up<Face>(sas_srg_face, GET_S_D_PTR, blk(f)), parent, top);
}

void sas_GetSdvFaceParentEntity(Face* f, int parent, sasTopEntity* top) {
  if (parent == SDV) return found(top, f, FACE);
  sas_GetSrgFaceParentEntity(up<Face>(sas_sdv_face, GET_V_S_PTR, blk(f)), parent, top);
}

void sas_GetMshFaceParentEntity(Face* f, int parent, sasTopEntity* top) {
  int kind = kind_of(sas_msh_face, GET_M_UPPTR, blk(f));
  Sas_word b = blk(f);
  // From here the climb continues among regions, so a query that began with a face may well answer
  // with a region.
  if (kind == REGION)
    sas_GetSdvRegionParentEntity(up<Region>(sas_msh_face, GET_M_V_PTR, b), parent, top);
  else if (kind == FACE)
    sas_GetSdvFaceParentEntity(up<Face>(sas_msh_face, GET_M_V_PTR, b), parent, top);
  else
    upptr_error("sas_GetMshFaceParentEntity");
}

// ---------------------------------------------------------------------------
// Edges

void sas_GetSdmEdgeParentEntity(Edge* e, int parent, sasTopEntity* top) {
  if (parent == SDM) return found(top, e, EDGE);
  int kind = kind_of(sas_sdm_edge, GET_D_UPPTR, blk(e));
  if (kind != REGION && kind != FACE && kind != EDGE)
    return upptr_error("sas_GetSdmEdgeParentEntity");
  found(top, up<void>(sas_sdm_edge, GET_D_G_PTR, blk(e)), static_cast<Desc_type>(kind));
}

void sas_GetSrgEdgeParentEntity(Edge* e, int parent, sasTopEntity* top) {
  if (parent == SRG) return found(top, e, EDGE);
  Sas_word b = blk(e);
  // An SRG edge may lie on a face or an edge; a region is refused here, although the SDM level
  // accepts one.
  int kind = kind_of(sas_srg_edge, GET_S_UPPTR, b);
  if (kind == FACE)
    sas_GetSdmFaceParentEntity(up<Face>(sas_srg_edge, GET_S_D_PTR, b), parent, top);
  else if (kind == EDGE)
    sas_GetSdmEdgeParentEntity(up<Edge>(sas_srg_edge, GET_S_D_PTR, b), parent, top);
  else
    upptr_error("sas_GetSrgEdgeParentEntity");
}

void sas_GetSdvEdgeParentEntity(Edge* e, int parent, sasTopEntity* top) {
  if (parent == SDV) return found(top, e, EDGE);
  sas_GetSrgEdgeParentEntity(up<Edge>(sas_sdv_edge, GET_V_S_PTR, blk(e)), parent, top);
}

void sas_GetMshEdgeParentEntity(Edge* e, int parent, sasTopEntity* top) {
  Sas_word b = blk(e);
  // For a mesh edge inside a face and parent SDM, the kind is FACE, and the climb runs through the
  // SDV and SRG faces to the SDM face, which is returned with type FACE.
  int kind = kind_of(sas_msh_edge, GET_M_UPPTR, b);
  if (kind == REGION)
    sas_GetSdvRegionParentEntity(up<Region>(sas_msh_edge, GET_M_V_PTR, b), parent, top);
  else if (kind == FACE)
    sas_GetSdvFaceParentEntity(up<Face>(sas_msh_edge, GET_M_V_PTR, b), parent, top);
  else if (kind == EDGE)
    sas_GetSdvEdgeParentEntity(up<Edge>(sas_msh_edge, GET_M_V_PTR, b), parent, top);
  else
    upptr_error("sas_GetMshEdgeParentEntity");
}

// ---------------------------------------------------------------------------
// Vertices

void sas_GetSdmVtParentEntity(Vertex* v, int parent, sasTopEntity* top) {
  if (parent == SDM) return found(top, v, VERTEX);
  // A vertex at this level may come from any of the four kinds.
  int kind = kind_of(sas_sdm_vertex, GET_D_UPPTR, blk(v));
  if (kind != REGION && kind != FACE && kind != EDGE && kind != VERTEX)
    return upptr_error("sas_GetSdmVtParentEntity");
  found(top, up<void>(sas_sdm_vertex, GET_D_G_PTR, blk(v)), static_cast<Desc_type>(kind));
}

void sas_GetSrgVtParentEntity(Vertex* v, int parent, sasTopEntity* top) {
  if (parent == SRG) return found(top, v, VERTEX);
  Sas_word b = blk(v);
  int kind = kind_of(sas_srg_vertex, GET_S_UPPTR, b);
  if (kind == FACE)
    sas_GetSdmFaceParentEntity(up<Face>(sas_srg_vertex, GET_S_D_PTR, b), parent, top);
  else if (kind == EDGE)
    sas_GetSdmEdgeParentEntity(up<Edge>(sas_srg_vertex, GET_S_D_PTR, b), parent, top);
  else if (kind == VERTEX)
    sas_GetSdmVtParentEntity(up<Vertex>(sas_srg_vertex, GET_S_D_PTR, b), parent, top);
  else
    upptr_error("sas_GetSrgVtParentEntity");
}

void sas_GetSdvVtParentEntity(Vertex* v, int parent, sasTopEntity* top) {
  if (parent == SDV) return found(top, v, VERTEX);
  Sas_word b = blk(v);
  // Only an edge or a vertex is accepted as the origin of an SDV vertex; the SRG function called
  // next reads its own kind again.
  int kind = kind_of(sas_sdv_vertex, GET_V_UPPTR, b);
  if (kind == EDGE)
    sas_GetSrgEdgeParentEntity(up<Edge>(sas_sdv_vertex, GET_V_S_PTR, b), parent, top);
  else if (kind == VERTEX)
    sas_GetSrgVtParentEntity(up<Vertex>(sas_sdv_vertex, GET_V_S_PTR, b), parent, top);
  else
    upptr_error("sas_GetSdvVtParentEntity");
}

void sas_GetMshVtParentEntity(Vertex* v, int parent, sasTopEntity* top) {
  Sas_word b = blk(v);
  // Region, face and vertex are followed here, each into the SDV function of that kind.
  int kind = kind_of(sas_msh_vertex, GET_M_UPPTR, b);
  if (kind == REGION)
    sas_GetSdvRegionParentEntity(up<Region>(sas_msh_vertex, GET_M_V_PTR, b), parent, top);
  else if (kind == FACE)
    sas_GetSdvFaceParentEntity(up<Face>(sas_msh_vertex, GET_M_V_PTR, b), parent, top);
  else if (kind == VERTEX)
    sas_GetSdvVtParentEntity(up<Vertex>(sas_msh_vertex, GET_M_V_PTR, b), parent, top);
  else
    upptr_error("sas_GetMshVtParentEntity");
}
