// Boundary conditions of the analysis model: the stored conditions of
// geometry vertices, edges and faces mapped onto analysis nodes and
// elements, fixities, kinematic flags and local systems.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Ait/Ait.h"
#include "Att/mrp_query.h"
#include "Pos/resp_codes.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_surfgeom.h"
#include "Utl/utl_echo.h"

using ait::elem_table;

namespace {

// Selects the geometry model for the lifetime of the guard.
class GeoModelGuard {
 public:
  // The previous model is pushed first, and the destructor pops it on whichever return path the
  // caller leaves by. Callers resolve a node's parent before making the guard, so that lookup
  // still runs under the model they were called with.
  GeoModelGuard() {
    redPushModel();
    red_setmodel(GEO_MODEL);
  }
  ~GeoModelGuard() { redPopModel(); }
  // A copied guard would pop the model stack twice for one push.
  GeoModelGuard(const GeoModelGuard&) = delete;
  GeoModelGuard& operator=(const GeoModelGuard&) = delete;
};


// The record a missing condition reads as: a free entity.
template <class L>
L free_layer() {
  // A component with force set and value 0 is an unloaded, unrestrained one. Both mask functions
  // below therefore give 0 for this record.
  L l{};
  l.local = 0;
  l.bc_setid = 0;
  l.cs_num = -1;
  for (int k = 0; k < 6; ++k) {
    l.force[k] = gasTrue;
    l.unif_val[k] = 0.0f;
  }
  return l;
}

gasEdgeBCs free_edge_layer() {
  gasEdgeBCs l = free_layer<gasEdgeBCs>();
  // The value -1 means that no response record is attached, which makes the MapGasToAitBC
  // functions take the uniform values.
  l.mrp_num = -1;
  return l;
}
gasFaceBCs free_face_layer() {
  gasFaceBCs l = free_layer<gasFaceBCs>();
  l.mrp_num = -1;
  return l;
}

// First condition numbers of geometry entities (-1 none).
int vt_bc(Vertex* v) { return static_cast<int>(sas_geo_vertex(GET_BC, sas_w(v->a_ptr), 0)); }
int edge_bc(Edge* e) { return static_cast<int>(sas_geo_edge(GET_BC, sas_w(e->a_ptr), 0)); }
int face_bc(Face* f) { return static_cast<int>(sas_geo_face(GET_BC, sas_w(f->a_ptr), 0)); }

// The record starts out free, so an entity without a condition still reads as unrestrained if the
// lookup stores nothing. The edge and face versions work alike.
gasVtBCs vt_layer(Vertex* v, int layer) {
  gasVtBCs l = free_layer<gasVtBCs>();
  gas_GetVtBCs(vt_bc(v), layer, &l);
  return l;
}
gasEdgeBCs edge_layer(Edge* e, int layer) {
  gasEdgeBCs l = free_edge_layer();
  gas_GetEdgeBCs(edge_bc(e), layer, &l);
  return l;
}
gasFaceBCs face_layer(Face* f, int layer) {
  gasFaceBCs l = free_face_layer();
  gas_GetFaceBCs(face_bc(f), layer, &l);
  return l;
}

// Bit k: component k a prescribed motion of value zero.
template <class L>
fixMASK fixity_mask(const L& l) {
  fixMASK m = 0;
  for (int k = 0; k < 6; ++k) {
    float v = l.unif_val[k];
    // A prescribed motion other than zero is not a fixity, though kinematic_mask does count it.
    // With x and z held at 0 and y prescribed as 0.5, the fixity mask is binary 101, or 5, and the
    // kinematic mask is 111, or 7.
    if (!l.force[k] && gas_ZeroVal(&v)) m = static_cast<fixMASK>(m | (1u << k));
  }
  return m;
}

// Bit k (k < 3): translation k a prescribed motion.
template <class L>
fixMASK kinematic_mask(const L& l) {
  fixMASK m = 0;
  for (int k = 0; k < 3; ++k)
    if (!l.force[k]) m = static_cast<fixMASK>(m | (1u << k));
  return m;
}

// The count is asked for first and sizes the list for the second call. A vertex without edges
// gives an empty vector, so callers can loop without a test. faces_at and faces_on follow the same
// pattern.
std::vector<Edge*> edges_at(Vertex* v) {
  int n = 0;
  red_g_nev(v, &n);
  std::vector<Edge*> list(n > 0 ? n : 0);
  if (n > 0) red_g_evlist(v, list.data(), n);
  return list;
}

std::vector<Face*> faces_at(Vertex* v) {
  int n = 0;
  red_g_nfv(v, &n);
  std::vector<Face*> list(n > 0 ? n : 0);
  if (n > 0) red_g_fvlist(v, list.data(), n);
  return list;
}

std::vector<Face*> faces_on(Edge* e) {
  int n = 0;
  red_g_nfe_unique(e, &n);
  std::vector<Face*> list(n > 0 ? n : 0);
  if (n > 0) red_g_f_on_e(e, list.data(), n);
  return list;
}

// The union of a mask over the parent and the geometry edges and faces
// that contain it.
template <class VtMask, class EdgeMask, class FaceMask>
fixMASK union_about(const sasTopEntity& p, VtMask vm, EdgeMask em, FaceMask fm) {
  // A restraint on any adjoining entity holds the node too. A vertex between an edge fixed in x
  // (mask 1) and a face fixed in z (mask 4) gets 5. Parents of other types give 0. The adjacency
  // queries concern geometry entities, so the callers hold a GeoModelGuard.
  fixMASK m = 0;
  switch (p.type) {
    case VERTEX:
      m = vm(p.top.v);
      for (Edge* e : edges_at(p.top.v)) m = static_cast<fixMASK>(m | em(e));
      for (Face* f : faces_at(p.top.v)) m = static_cast<fixMASK>(m | fm(f));
      break;
    case EDGE:
      m = em(p.top.e);
      for (Face* f : faces_on(p.top.e)) m = static_cast<fixMASK>(m | fm(f));
      break;
    case FACE: m = fm(p.top.f); break;
    default: break;
  }
  return m;
}

void set_flags(fixMASK m, int* flags, int n) {
  // Bit 0 goes to flags[0], so mask 5 with n = 3 yields 1, 0, 1. Bits from n upward are dropped.
  for (int k = 0; k < n; ++k) flags[k] = (m >> k) & 1u ? 1 : 0;
}
void set_flags(fixMASK m, aitBoolean* flags, int n) {
  for (int k = 0; k < n; ++k) flags[k] = (m >> k) & 1u ? aitTrue : aitFalse;
}

void copy_sys(const sgCoordSys& s, aitCoordSys* out) {
  const GeoPoint* in[3] = {&s.n1, &s.n2, &s.n3};
  float* to[3] = {out->n1, out->n2, out->n3};
  for (int i = 0; i < 3; ++i) {
    to[i][0] = in[i]->x;
    to[i][1] = in[i]->y;
    to[i][2] = in[i]->z;
  }
}

float dot3(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void normalise(float v[3]) {
  const float len = std::sqrt(dot3(v, v));
  // A zero vector is left as it is, which avoids a division by zero.
  if (len > 0.0f)
    for (int i = 0; i < 3; ++i) v[i] /= len;
}

// Numbers run from 1 to the count inclusive because entry 0 of the table is unused. The null test
// covers the time when no model is built.
bool node_ok(int n) { return n >= 1 && n <= ait_num_nodes && node_table != nullptr; }
bool elem_ok(int e) { return e >= 1 && e <= ait_num_elements && elem_table != nullptr; }

// The position written for a node (layer offsets applied).
void node_xyz(int n, float xyz[3]) {
  Ait3DVect p{0.0f, 0.0f, 0.0f};
  AitGetDiscreteCoord(n, &p);
  xyz[0] = p.x;
  xyz[1] = p.y;
  xyz[2] = p.z;
}

// The mesh position of a node (no layer offset).
void node_plain_xyz(int n, float xyz[3]) {
  Ait3DVect p{0.0f, 0.0f, 0.0f};
  AitGetCoord(n, &p);
  xyz[0] = p.x;
  xyz[1] = p.y;
  xyz[2] = p.z;
}

// The unit normal of an element at one of its nodes.
bool elem_normal(int elem_num, int node, float n[3]) {
  Ait3DVect v{0.0f, 0.0f, 0.0f};
  if (AitGetElemNormal(elem_num, node, &v) != AIT_OK) return false;
  n[0] = v.x;
  n[1] = v.y;
  n[2] = v.z;
  return true;
}

// Stored components in the order of the record.
void zero_force(aitBC* bc) {
  // Zero force in all six components is the starting point for sampled conditions, so a component
  // for which the record has no code ends up free.
  for (int k = 0; k < 6; ++k) {
    bc->force[k] = aitTrue;
    bc->bc_val[k] = 0.0f;
    bc->non_zero[k] = aitFalse;
  }
}

aitBoolean non_zero(float v) { return gas_ZeroVal(&v) ? aitFalse : aitTrue; }

template <class L>
void copy_uniform(const L& l, aitBC* bc) {
  for (int k = 0; k < 6; ++k) {
    bc->force[k] = l.force[k] ? aitTrue : aitFalse;
    bc->bc_val[k] = l.unif_val[k];
    bc->non_zero[k] = non_zero(l.unif_val[k]);
  }
}

void set_comp(aitBC* bc, int k, bool force, float v) {
  bc->force[k] = force ? aitTrue : aitFalse;
  bc->bc_val[k] = v;
  bc->non_zero[k] = non_zero(v);
}

// The values of a response record at a node: node values then element
// values, with their codes; false after the console message when the
// record is missing or the query fails.
bool sample(int mrp_num, int ait_node, std::vector<float>& values, std::vector<int>& codes) {
  elcHandle* mrp = nullptr;
  // A missing record returns without a message from here; the console line below belongs to a
  // failed query.
  if (!gas_GetMRP(mrp_num, &mrp) || mrp == nullptr) return false;
  float xyz[3];
  node_xyz(ait_node, xyz);
  // A record without a positive tolerance of its own is searched with 0.01.
  const float tol = mrp->tol > 0.0f ? mrp->tol : 0.01f;
  // With 3 values per node and 6 per element, n is 9: entries 0 to 2 are nodal and 3 to 8 belong
  // to the element. MapGasToAitBCEdge relies on this order to pick out the nodal part.
  const int n = std::max(0, mrp->num_fvs_per_node) + std::max(0, mrp->num_fvs_per_elem);
  values.assign(n, 0.0f);
  codes.assign(n, NO_RESP);
  if (n > 0) mrpRespCodes(mrp, codes.data());
  if (!mrpQuery(mrp, Elc3DVect{xyz[0], xyz[1], xyz[2]}, &tol, values.data(), 0, 1)) {
    utl_echo("mrpQuery returned FALSE.\n");
    return false;
  }
  return true;
}

// The component a sampled code sets and whether it is force type; false
// for codes that set nothing.
bool code_component(int code, int* comp, bool* force) {
  // Components 0 to 2 are translations or tractions and 3 to 5 rotations or moments. DISPL_X gives
  // 0 as a motion, TRACT_X gives 0 as a force and MOMENT_X gives 3 as a force. Stress codes and
  // TRACT_NORM are refused, since the callers treat those themselves.
  if (code >= DISPL_X && code <= ROT_Z) {
    *comp = code - DISPL_X;
    *force = false;
    return true;
  }
  if (code >= TRACT_X && code <= TRACT_Z) {
    *comp = code - TRACT_X;
    *force = true;
    return true;
  }
  if (code >= MOMENT_X && code <= MOMENT_Z) {
    *comp = 3 + code - MOMENT_X;
    *force = true;
    return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Masks of stored conditions

fixMASK GetVtFixity(Vertex* v) { return fixity_mask(vt_layer(v, 0)); }
// The fixity and kinematic masks look at layer 0 of the stored condition only, whatever layer the
// node or element itself is on.
fixMASK GetEdgeFixity(Edge* e) { return fixity_mask(edge_layer(e, 0)); }
fixMASK GetFaceFixity(Face* f) { return fixity_mask(face_layer(f, 0)); }
fixMASK GetVtKinBC(Vertex* v) { return kinematic_mask(vt_layer(v, 0)); }
fixMASK GetEdgeKinBC(Edge* e) { return kinematic_mask(edge_layer(e, 0)); }
fixMASK GetFaceKinBC(Face* f) { return kinematic_mask(face_layer(f, 0)); }

// True means that the node kind was recognised, not that a parent of a certain type was found, so
// callers still have to test parent->type. For any other kind the parent comes back cleared.
aitBoolean NodeParent(const aitNodeMapping* node, sasTopEntity* parent) {
  parent->top.v = nullptr;
  parent->type = static_cast<Desc_type>(0);
  if (node->type == EDGE) {
    sas_GetMshEdgeParentEntity(node->top.e, GEO, parent);
    return aitTrue;
  }
  if (node->type == VERTEX) {
    sas_GetMshVtParentEntity(node->top.v, GEO, parent);
    return aitTrue;
  }
  return aitFalse;
}

aitBoolean ElemParent(const aitElemMapping* elem, sasTopEntity* parent) {
  parent->top.f = nullptr;
  parent->type = static_cast<Desc_type>(0);
  if (elem->type != FACE) return aitFalse;
  sas_GetMshFaceParentEntity(elem->top.f, GEO, parent);
  return aitTrue;
}

void AitPushModel() { redPushModel(); }
void AitPopModel() { redPopModel(); }

// The tolerance is absolute, so it suits direction cosines: 0.00005 counts as zero and 0.001 does
// not.
aitBoolean ZeroVal(double v) {
  const float f = static_cast<float>(v);
  return f > -1e-4f && f < 1e-4f ? aitTrue : aitFalse;
}

// Each component is reduced to its sign, whatever its size. For example (0, -0.9999, 0.00002)
// becomes (0, -1, 0) and returns 2. A result of 2 means that the direction lies along one axis,
// which is what MapFixityToBaseSys requires.
int MapToIdent(const float v[3], int ident[3]) {
  int zeros = 0;
  for (int j = 0; j < 3; ++j) {
    if (ZeroVal(v[j])) {
      ident[j] = 0;
      ++zeros;
    } else {
      ident[j] = v[j] > 0.0f ? 1 : -1;
    }
  }
  return zeros;
}

aitBoolean AllForceBC(gasEdgeBCs bc) {
  for (int k = 0; k < 6; ++k)
    if (!bc.force[k]) return aitFalse;
  return aitTrue;
}

// ---------------------------------------------------------------------------
// Fixity and kinematic flags

AitStatus AitGetNodalFixity(const aitNodeMapping* node, int fixity_flag[6]) {
  // If the parent cannot be found the flags stay unwritten, which is why AitGetFixity clears its
  // array beforehand.
  sasTopEntity p;
  if (!NodeParent(node, &p)) return AIT_FAIL;
  GeoModelGuard geo;
  const fixMASK m = union_about(p, GetVtFixity, GetEdgeFixity, GetFaceFixity);
  set_flags(m, fixity_flag, 6);
  return AIT_OK;
}

AitStatus AitPtHasKinematicBC(const aitNodeMapping* node, aitBoolean kinbc_flag[3]) {
  sasTopEntity p;
  if (!NodeParent(node, &p)) return AIT_FAIL;
  GeoModelGuard geo;
  const fixMASK m = union_about(p, GetVtKinBC, GetEdgeKinBC, GetFaceKinBC);
  set_flags(m, kinbc_flag, 3);
  return AIT_OK;
}

AitStatus AitFaceHasKinematicBC(const aitElemMapping* elem, aitBoolean kinbc_flag[3]) {
  sasTopEntity p;
  if (!ElemParent(elem, &p)) return AIT_FAIL;
  // Only the face's own condition is read and no neighbours are searched, so the model is not
  // switched here.
  const fixMASK m = p.type == FACE ? GetFaceKinBC(p.top.f) : fixMASK(0);
  set_flags(m, kinbc_flag, 3);
  return AIT_OK;
}

// Row i of the result belongs to the i-th edge use of the face's loop. Up to five rows are
// written, so the caller must provide five. Rows past the last edge are left alone.
AitStatus AitEdgeHasKinematicBC(const aitElemMapping* elem, aitBoolean kinbc[][3]) {
  sasTopEntity p;
  if (!ElemParent(elem, &p) || p.type != FACE) return AIT_FAIL;
  Face* f = elem->top.f;
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(f, &r1, &r2);
  auto exterior = [](Region* r) {
    // A region counts as exterior when the first face use of its shell is oriented OUTSIDE. A
    // missing region, or a shell not made of face uses, does not count as exterior.
    if (r == nullptr || r->rs_ptr == nullptr || r->rs_ptr->downptr != FACEUSE) return false;
    const Faceuse* fu = r->rs_ptr->dwn.sfu_ptr;
    return fu != nullptr && fu->orientation == OUTSIDE;
  };
  const bool ext1 = exterior(r1), ext2 = exterior(r2);
  // With exterior space on both sides there is no interior side whose loop could give the edge
  // order.
  if (ext1 && ext2) return AIT_FAIL;
  Faceuse* fu = f->ffu_ptr;
  if (fu == nullptr) return AIT_FAIL;
  const bool in_first = fu->fus_ptr != nullptr && fu->fus_ptr->sr_ptr == r1;
  // The face use is taken from the second region unless that one is exterior, and then from the
  // first. If neither is exterior, the second region wins. When the stored use lies on the wrong
  // side, its mate is taken.
  if (!ext2) {
    if (in_first) fu = fu->fufu_mate_ptr;  // the use in the second region
  } else if (!in_first) {
    fu = fu->fufu_mate_ptr;  // the use in the first region
  }
  Loopuse* lu = nullptr;
  red_g_lufu(fu, FIRST, &lu);
  if (lu == nullptr) return AIT_FAIL;
  std::vector<Edgeuse*> uses;
  Edgeuse* eu = nullptr;
  red_g_eulu(lu, FIRST, &eu);
  Edgeuse* first = eu;
  // The walk ends when it returns to its first edge use, or after five uses, which bounds the rows
  // written.
  while (eu != nullptr && uses.size() < 5) {
    uses.push_back(eu);
    red_g_eulu(lu, NEXT, &eu);
    if (eu == first) break;
  }
  for (size_t i = 0; i < uses.size(); ++i)
    for (int c = 0; c < 3; ++c) kinbc[i][c] = aitFalse;
  for (size_t i = 0; i < uses.size(); ++i) {
    sasTopEntity ep;
    ep.top.e = nullptr;
    ep.type = static_cast<Desc_type>(0);
    sas_GetMshEdgeParentEntity(uses[i]->eue_ptr, GEO, &ep);
    // A mesh edge inside the geometry face has no geometry edge as parent, so its row stays false.
    if (ep.type != EDGE) continue;
    set_flags(GetEdgeKinBC(ep.top.e), kinbc[i], 3);
  }
  return AIT_OK;
}

// ---------------------------------------------------------------------------
// Condition records

aitBoolean AitGetNodalPtBC(const aitNodeMapping* node, aitBC* bc) {
  sasTopEntity p;
  // Only a node whose parent is a geometry vertex can carry a point condition. For the rest bc is
  // not touched.
  if (!NodeParent(node, &p) || p.type != VERTEX) return aitFalse;
  const gasVtBCs l = vt_layer(p.top.v, 0);
  bc->num_comp = 6;
  bc->local = l.local;
  bc->cs_num = l.cs_num;
  copy_uniform(l, bc);
  return aitTrue;
}

aitBoolean AitGetNodalEdgeBC(Edge* msh_edge, int ait_node, int layer, int /*load_case*/,
                             aitBC* bc) {
  sasTopEntity p;
  p.top.e = nullptr;
  p.type = static_cast<Desc_type>(0);
  sas_GetMshEdgeParentEntity(msh_edge, GEO, &p);
  if (p.type != EDGE) return aitFalse;
  const int num = edge_bc(p.top.e);
  // Asking for a layer that the condition does not have answers false and leaves bc alone, rather
  // than giving a free record.
  if (layer < 0 || layer >= gas_GetEdgeBCNumLayers(num)) return aitFalse;
  const gasEdgeBCs l = edge_layer(p.top.e, layer);
  return MapGasToAitBCEdge(&l, ait_node, bc);
}

aitBoolean AitGetNodalSurfBC(const aitElemMapping* elem, int elem_num, int ait_node, int layer,
                             int /*load_case*/, aitBC* bc) {
  sasTopEntity p;
  if (!ElemParent(elem, &p) || p.type != FACE) return aitFalse;
  const int num = face_bc(p.top.f);
  if (layer < 0 || layer >= gas_GetFaceBCNumLayers(num)) return aitFalse;
  const gasFaceBCs l = face_layer(p.top.f, layer);
  return MapGasToAitBCFace(&l, elem, elem_num, ait_node, bc);
}

aitBoolean MapGasToAitBCEdge(const gasEdgeBCs* l, int ait_node, aitBC* bc) {
  bc->num_comp = 6;
  bc->local = l->local;
  bc->cs_num = l->cs_num;
  // Uniform conditions are copied as they stand. Otherwise the attached record is sampled at the
  // node's position with its layer offset applied.
  if (l->mrp_num == -1) {
    copy_uniform(*l, bc);
    return aitTrue;
  }
  std::vector<float> values;
  std::vector<int> codes;
  if (!sample(l->mrp_num, ait_node, values, codes)) return aitFalse;
  zero_force(bc);
  elcHandle* mrp = nullptr;
  // The record is fetched again for its nodal count, as sample does not return it. It cannot be
  // missing at this point because sample has already succeeded with the same number.
  gas_GetMRP(l->mrp_num, &mrp);
  const int nodal = std::max(0, mrp->num_fvs_per_node);
  for (int i = 0; i < nodal; ++i) {
    int comp = 0;
    bool force = false;
    // Turning a stress into a traction needs a surface normal, which an edge cannot supply, so the
    // value is reported and skipped.
    if (codes[i] >= SIGMA_XX && codes[i] <= SIGMA_YZ) {
      std::printf("MapGasToAitBCEdge: cannot map stresses onto an edge \n");
      std::fflush(stdout);
    } else if (code_component(codes[i], &comp, &force)) {
      set_comp(bc, comp, force, values[i]);
    }
  }
  return aitTrue;
}

aitBoolean MapGasToAitBCFace(const gasFaceBCs* l, const aitElemMapping* elem, int elem_num,
                             int ait_node, aitBC* bc) {
  bc->num_comp = 6;
  bc->local = l->local;
  bc->cs_num = l->cs_num;
  if (l->mrp_num == -1) {
    copy_uniform(*l, bc);
    return aitTrue;
  }
  std::vector<float> values;
  std::vector<int> codes;
  if (!sample(l->mrp_num, ait_node, values, codes)) return aitFalse;
  zero_force(bc);
  float s[6] = {0, 0, 0, 0, 0, 0};
  bool stress = false;
  // Unlike the edge version, this loop also reads the element values. Stresses are only gathered
  // here, because all six are needed before a traction can be formed.
  for (size_t i = 0; i < codes.size(); ++i) {
    int comp = 0;
    bool force = false;
    if (codes[i] >= SIGMA_XX && codes[i] <= SIGMA_YZ) {
      s[codes[i] - SIGMA_XX] = values[i];
      stress = true;
    } else if (codes[i] == TRACT_NORM) {
      // A normal traction turns the condition into a local one and is stored with opposite sign in
      // component 0, so a sampled 5 becomes -5.
      bc->local = 1;
      bc->force[0] = aitTrue;
      bc->bc_val[0] = -values[i];
      bc->non_zero[0] = aitTrue;
    } else if (code_component(codes[i], &comp, &force)) {
      set_comp(bc, comp, force, values[i]);
    }
  }
  if (!stress) return aitTrue;
  // A mesh face on the opposite side of its geometry face needs the surface normal reversed. The
  // factor applies to the geometry normal only; the fallback element normal is used as returned.
  const float side = elem->type == FACE && sas_GetDSface(elem->top.f) == sOther ? -1.0f : 1.0f;
  sasTopEntity p;
  if (!ElemParent(elem, &p) || p.type != FACE) return aitFalse;
  float xyz[3];
  node_xyz(ait_node, xyz);
  float n[3];
  sgCoordSys triad;
  if (sgUnitTriadAtPt(p.top.f, xyz, &triad)) {
    n[0] = side * triad.n3.x;
    n[1] = side * triad.n3.y;
    n[2] = side * triad.n3.z;
  } else if (!elem_normal(elem_num, ait_node, n)) {
    return aitFalse;
  }
  // s: xx, yy, zz, xy, xz, yz.
  const float t[3] = {s[0] * n[0] + s[3] * n[1] + s[4] * n[2],
                      s[3] * n[0] + s[1] * n[1] + s[5] * n[2],
                      s[4] * n[0] + s[5] * n[1] + s[2] * n[2]};
  // The traction is the stress tensor times the normal, stored negated. With xx = 10 alone and n =
  // (1, 0, 0), component 0 becomes -10 and the other two become 0. This runs after the loop, so it
  // replaces translations or tractions sampled for components 0 to 2, while 3 to 5 keep their
  // values.
  for (int k = 0; k < 3; ++k) set_comp(bc, k, true, -t[k]);
  return aitTrue;
}

// ---------------------------------------------------------------------------
// Local systems

aitBoolean EdgeLocalSys(Edge* geo_edge, Ait3DVect pt, aitCoordSys* sys) {
  // Only an edge whose layer 0 condition is marked local has a system. It is evaluated at the
  // curve parameter closest to the point. On a false return sys has not been written.
  const gasEdgeBCs l = edge_layer(geo_edge, 0);
  if (l.local == 0) return aitFalse;
  float p[3] = {pt.x, pt.y, pt.z};
  GeoPointPar par = 0.0f;
  if (!segClstParToPt(geo_edge, p, &par)) return aitFalse;
  sgCoordSys s{};
  segLocalSys(geo_edge, &par, &s);
  copy_sys(s, sys);
  return aitTrue;
}

// The return value tells only whether the parent was resolved. Whether sys holds anything is told
// by *local. At a vertex, the first adjoining edge that yields a system decides.
aitBoolean AitGetNodeSys(const aitNodeMapping* node, const float coord[3], aitBoolean* local,
                         aitCoordSys* sys) {
  sasTopEntity p;
  if (!NodeParent(node, &p)) return aitFalse;
  GeoModelGuard geo;
  const Ait3DVect pt{coord[0], coord[1], coord[2]};
  *local = aitFalse;
  if (p.type == EDGE) {
    *local = EdgeLocalSys(p.top.e, pt, sys);
  } else if (p.type == VERTEX) {
    for (Edge* e : edges_at(p.top.v))
      if (EdgeLocalSys(e, pt, sys)) {
        *local = aitTrue;
        break;
      }
  }
  return aitTrue;
}

aitBoolean AitCheckNodeSys(const aitNodeMapping* node, const float coord[3], aitCoordSys* sys,
                           int* flag_local_disp) {
  sasTopEntity p;
  if (!NodeParent(node, &p) || p.type != VERTEX) return aitFalse;
  GeoModelGuard geo;
  const std::vector<Edge*> edges = edges_at(p.top.v);
  // A choice between systems arises only where at least two geometry edges meet; elsewhere the
  // answer is false.
  if (edges.size() < 2) return aitFalse;
  std::vector<Edge*> local;
  for (Edge* e : edges) {
    const gasEdgeBCs l = edge_layer(e, 0);
    // An edge that is local but prescribes no motion has no say in the choice.
    if (l.local != 0 && !AllForceBC(l)) local.push_back(e);
  }
  // This answers true with sys unwritten, so a caller must know by other means that a restrained
  // local edge exists.
  if (local.empty()) return aitTrue;
  const Ait3DVect pt{coord[0], coord[1], coord[2]};
  EdgeLocalSys(local[0], pt, sys);
  // The first local edge supplies the system by default. Among several, the first one prescribing
  // a non-zero motion takes over, and the flag is raised. The flag is not cleared here, so the
  // caller must set it to 0 beforehand.
  if (local.size() >= 2)
    for (Edge* e : local) {
      const gasEdgeBCs l = edge_layer(e, 0);
      bool moves = false;
      for (int k = 0; k < 6; ++k)
        if (!l.force[k] && l.unif_val[k] != 0.0f) moves = true;
      if (moves) {
        EdgeLocalSys(e, pt, sys);
        *flag_local_disp = 1;
        break;
      }
    }
  return aitTrue;
}

fixMASK MapFixityToBaseSys(const aitCoordSys* base_sys, const aitCoordSys* sys, fixMASK fix) {
  const float* base[3] = {base_sys->n1, base_sys->n2, base_sys->n3};
  const float* axes[3] = {sys->n1, sys->n2, sys->n3};
  int ident[3][3];
  for (int r = 0; r < 3; ++r) {
    const float d[3] = {dot3(base[r], axes[0]), dot3(base[r], axes[1]), dot3(base[r], axes[2])};
    // Every base axis must coincide with an axis of the other system, up to sign. A fixity at a
    // skew angle cannot be expressed as single component flags, so in that case the mask is
    // returned unmapped after the message.
    if (MapToIdent(d, ident[r]) != 2) {
      utl_echo("AitUtl.MapfixityToBaseSys(): 2 local systems not orthogonal.\n");
      return fix;
    }
  }
  fixMASK out = 0;
  for (int r = 0; r < 3; ++r) {
    int trans = 0, rot = 0;
    for (int j = 0; j < 3; ++j) {
      // Each row has one non-zero entry, so the sum picks out a single bit and cancellation cannot
      // occur. If base axis 0 is the reverse of axis 1, the row is (0, -1, 0), and a fix with bit
      // 1 set sums to -1 and sets bit 0. The sign is irrelevant, as a direction is fixed both
      // ways. Rotations use bits 3 to 5 likewise.
      trans += ident[r][j] * ((fix >> j) & 1);
      rot += ident[r][j] * ((fix >> (3 + j)) & 1);
    }
    if (trans != 0) out = static_cast<fixMASK>(out | (1u << r));
    if (rot != 0) out = static_cast<fixMASK>(out | (1u << (3 + r)));
  }
  return out;
}

aitBoolean AitGetLocalNodalFixity(const aitNodeMapping* node, const float coord[3],
                                  const aitCoordSys* base_sys, int fixity_flag[6]) {
  sasTopEntity p;
  if (!NodeParent(node, &p)) return aitFalse;
  GeoModelGuard geo;
  const Ait3DVect pt{coord[0], coord[1], coord[2]};
  fixMASK m = 0;
  aitCoordSys s;
  if (p.type == EDGE) {
    if (EdgeLocalSys(p.top.e, pt, &s)) m = MapFixityToBaseSys(base_sys, &s, GetEdgeFixity(p.top.e));
  } else if (p.type == VERTEX) {
    // Restraints of several local edges are combined only after each has been turned into the
    // common base system, since their bits refer to different axes before that. Edges without a
    // local condition add nothing.
    for (Edge* e : edges_at(p.top.v))
      if (EdgeLocalSys(e, pt, &s))
        m = static_cast<fixMASK>(m | MapFixityToBaseSys(base_sys, &s, GetEdgeFixity(e)));
  }
  set_flags(m, fixity_flag, 6);
  return aitTrue;
}

// ---------------------------------------------------------------------------
// Queries by node and element number

AitStatus AitGetFixity(int n, int fixity[7]) {
  if (!node_ok(n)) return AIT_BAD_NODE;
  int f[6] = {0, 0, 0, 0, 0, 0};
  AitGetNodalFixity(&node_table[n], f);
  // Entry 0 is a summary that is 1 when any component is fixed, and the components follow from
  // entry 1. A node fixed in y alone gives 1, 0, 1, 0 and so on. Only max_dofs components are
  // written.
  fixity[0] = 0;
  for (int k = 0; k < max_dofs; ++k) {
    fixity[k + 1] = f[k];
    if (f[k] != 0) fixity[0] = 1;
  }
  return AIT_OK;
}

AitStatus AitGetNumFixedNodes(int* num_fixed_nds) {
  int count = 0;
  for (int n = 1; n <= ait_num_nodes; ++n) {
    int fixity[7];
    if (AitGetFixity(n, fixity) == AIT_OK && fixity[0] == 1) ++count;
  }
  *num_fixed_nds = count;
  return AIT_OK;
}

// base_sys is both input and output. The first pass maps the fixities into the caller's system. If
// any is found at a vertex where edges meet, the system chosen by AitCheckNodeSys replaces
// base_sys and the fixities are mapped again, so that flags and system agree.
AitStatus AitGetLocalFixity(int n, aitCoordSys* base_sys, int fixity[7]) {
  if (!node_ok(n)) return AIT_BAD_NODE;
  int f = 0;
  float xyz[3];
  node_plain_xyz(n, xyz);
  int fix[6] = {0, 0, 0, 0, 0, 0};
  if (!AitGetLocalNodalFixity(&node_table[n], xyz, base_sys, fix)) return AIT_INVALID;
  bool any = false;
  for (int k = 0; k < 6; ++k) any = any || fix[k] != 0;
  if (any) {
    aitCoordSys own;
    if (AitCheckNodeSys(&node_table[n], xyz, &own, &f)) {
      *base_sys = own;
      if (f != 0) {
        // A prescribed non-zero motion governs this node, so no fixity is reported along with its
        // system.
        for (int& x : fix) x = 0;
      } else {
        AitGetLocalNodalFixity(&node_table[n], xyz, base_sys, fix);
      }
    }
  }
  fixity[0] = 0;
  for (int k = 0; k < max_dofs; ++k) {
    fixity[k + 1] = fix[k];
    if (fix[k] != 0) fixity[0] = 1;
  }
  return AIT_OK;
}

namespace {

// The coordinate system of the first local edge condition at a node, on
// the node's layer; 0 when none.
int user_cs(int n) {
  sasTopEntity p;
  if (!NodeParent(&node_table[n], &p)) return 0;
  GeoModelGuard geo;
  std::vector<Edge*> candidates;
  if (p.type == VERTEX)
    candidates = edges_at(p.top.v);
  else if (p.type == EDGE)
    candidates.push_back(p.top.e);
  const int layer = node_table[n].layer_num;
  for (Edge* e : candidates) {
    const int num = edge_bc(e);
    // The condition must reach up to the node's own layer. Unlike the fixity masks, this search
    // does not fall back on layer 0.
    if (gas_GetEdgeBCNumLayers(num) <= layer) continue;
    const gasEdgeBCs l = edge_layer(e, layer);
    // Coordinate system numbers are positive, so an edge holding 0 or the free record's -1 is
    // passed over and the next one is tried.
    if (l.cs_num > 0) return l.cs_num;
  }
  return 0;
}

}  // namespace

int AitGetUserLocal(int n) {
  if (!node_ok(n)) return AIT_BAD_NODE;
  return user_cs(n);
}

// A node without a user system also returns AIT_OK, with sys unwritten, so the caller should fill
// it with a default first.
AitStatus AitGetUserLocalSys(int n, aitCoordSys* sys) {
  if (!node_ok(n)) return AIT_BAD_NODE;
  const int cs_num = user_cs(n);
  gasCoordSys cs{};
  if (cs_num > 0 && gas_GetCS(cs_num, &cs) && cs.cs_handle != nullptr) {
    const float* l = cs.cs_handle->local;
    for (int i = 0; i < 3; ++i) {
      sys->n1[i] = l[i];
      sys->n3[i] = l[3 + i];
    }
    // The handle stores the first and third axes. The second is the cross product n3 x n1, which
    // makes the system right-handed: n1 = (1, 0, 0) and n3 = (0, 0, 1) give n2 = (0, 1, 0).
    sys->n2[0] = sys->n3[1] * sys->n1[2] - sys->n3[2] * sys->n1[1];
    sys->n2[1] = sys->n3[2] * sys->n1[0] - sys->n3[0] * sys->n1[2];
    sys->n2[2] = sys->n3[0] * sys->n1[1] - sys->n3[1] * sys->n1[0];
    normalise(sys->n1);
    normalise(sys->n2);
    normalise(sys->n3);
  }
  return AIT_OK;
}

AitStatus AitGetCylinUserLocalSys(int n, int /*user_local*/, aitCoordSys* /*sys*/) {
  if (!node_ok(n)) return AIT_BAD_NODE;
  const int cs_num = user_cs(n);
  gasCoordSys cs{};
  if (cs_num > 0) gas_GetCS(cs_num, &cs);
  return AIT_OK;
}

AitStatus AitPtHasKinBC(int n, aitBoolean kinbc[3]) {
  if (!node_ok(n)) return AIT_BAD_NODE;
  AitPtHasKinematicBC(&node_table[n], kinbc);
  return AIT_OK;
}

AitStatus AitEdgeHasKinBC(int e, int edge_num, int kinbc[3]) {
  if (!elem_ok(e) || edge_num < 0 || edge_num >= 5) return AIT_BAD_ELEM;
  // The rows start as false, so an edge number beyond the element's last edge, such as 3 on a
  // triangle, answers no motion instead of stale data.
  aitBoolean rows[5][3] = {};
  AitEdgeHasKinematicBC(&elem_table[e], rows);
  for (int c = 0; c < 3; ++c) kinbc[c] = rows[edge_num][c];
  return AIT_OK;
}

AitStatus AitFaceHasKinBC(int e, aitBoolean kinbc[3]) {
  if (!elem_ok(e)) return AIT_BAD_ELEM;
  AitFaceHasKinematicBC(&elem_table[e], kinbc);
  return AIT_OK;
}

AitStatus AitGetPointBC(int n, aitBC* bc) {
  if (!node_ok(n)) return AIT_BAD_NODE;
  return AitGetNodalPtBC(&node_table[n], bc) ? AIT_OK : AIT_FAIL;
}

// The condition is evaluated at nd0 and on its layer; nd1 serves only to identify the mesh edge.
// Swapping the nodes can therefore change a sampled value.
AitStatus AitGetEdgeBC(aitEdge edge, aitBC* bc_at0) {
  if (!node_ok(edge.nd0) || !node_ok(edge.nd1)) return AIT_FAIL;
  Edge* e = MshEdge(edge);
  if (e == nullptr) return AIT_INVALID;
  return AitGetNodalEdgeBC(e, edge.nd0, node_table[edge.nd0].layer_num, 0, bc_at0) ? AIT_OK
                                                                                   : AIT_FAIL;
}

int EdgeAlignedWithConnec(aitEdge edge, int elem) {
  if (ait_elems == nullptr || elem < 1 || elem > ait_num_elements) return 0;
  const elcElemInfo& el = ait_elems[elem];
  for (int i = 0; i < el.num_nodes; ++i)
    if (el.connectivity[i] == edge.nd0)
      return el.connectivity[(i + 1) % el.num_nodes] == edge.nd1 ? 1 : 0;
  return 0;
}

AitStatus AitGetElemEdgeBC(int elem, aitEdge edge, aitBC* bc) {
  if (!elem_ok(elem) || elem_table[elem].type != FACE) return AIT_FAIL;
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(elem_table[elem].top.f, &r1, &r2);
  // The face must have the same region on both sides, and the test on nf further down admits only
  // a geometry edge with a single face.
  if (r1 != r2) return AIT_FAIL;
  Edge* me = MshEdge(edge);
  if (me == nullptr) return AIT_INVALID;
  sasTopEntity p;
  p.top.e = nullptr;
  p.type = static_cast<Desc_type>(0);
  sas_GetMshEdgeParentEntity(me, GEO, &p);
  if (p.type != EDGE) return AIT_FAIL;
  int nf = 0;
  red_g_nfe(p.top.e, &nf);
  if (nf != 1) return AIT_FAIL;
  aitBC rec;
  if (AitGetEdgeBC(edge, &rec) == AIT_FAIL) return AIT_FAIL;
  *bc = rec;
  if (rec.local == 1) {
    float p0[3], p1[3];
    node_plain_xyz(edge.nd0, p0);
    node_plain_xyz(edge.nd1, p1);
    float mid[3] = {0.5f * (p0[0] + p1[0]), 0.5f * (p0[1] + p1[1]), 0.5f * (p0[2] + p1[2])};
    GeoPointPar par = 0.0f;
    segClstParToPt(p.top.e, mid, &par);
    sgCoordSys s{};
    segLocalSys(p.top.e, &par, &s);
    const float t[3] = {s.n1.x, s.n1.y, s.n1.z};
    float d[3];
    const bool along = EdgeAlignedWithConnec(edge, elem) == 1;
    // The vector d follows the element's node order whichever way the caller named the edge. Its
    // sign against the curve's first axis t then shows whether element and curve run the same way.
    for (int i = 0; i < 3; ++i) d[i] = along ? p1[i] - p0[i] : p0[i] - p1[i];
    const float* a = rec.bc_val;
    // The in-plane pair is turned by 90 degrees, in a sense that depends on that direction. A
    // stored (2, 3) becomes (3, -2) when the two oppose each other and (-3, 2) otherwise.
    // Components 3 and 4 turn the same way, while 2 and 5 keep their values. Reading from rec
    // matters because bc is overwritten in place.
    if (dot3(d, t) < 0.0f) {
      bc->bc_val[0] = a[1];
      bc->bc_val[1] = -a[0];
      bc->bc_val[3] = a[4];
      bc->bc_val[4] = -a[3];
    } else {
      bc->bc_val[0] = -a[1];
      bc->bc_val[1] = a[0];
      bc->bc_val[3] = -a[4];
      bc->bc_val[4] = a[3];
    }
  }
  return AIT_OK;
}

AitStatus AitGetSurfaceBC(int e, int nd_on_elem, aitBC* bc) {
  if (!elem_ok(e)) return AIT_FAIL;
  // The element's own layer selects the layer of the face condition, so an element above the last
  // stored layer answers AIT_FAIL.
  return AitGetNodalSurfBC(&elem_table[e], e, nd_on_elem, elem_table[e].layer_num, 0, bc)
             ? AIT_OK
             : AIT_FAIL;
}
