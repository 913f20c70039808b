// Queries over the analysis model.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "Ait/Ait.h"
#include "Ait/ait_local.h"
#include "Geo/geo.h"
#include "Geo/geo2d.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_bem.h"
#include "Sas/sas_surfgeom.h"

// ---------------------------------------------------------------------------
// Indexes over the tables

namespace {

// The raw pointer stored in top.v serves as the key whatever the entry's type is, so nodes stacked
// on one vertex or one mid-side edge compare equal without looking at the type.
void* node_top(const aitNodeMapping& m) { return reinterpret_cast<void*>(m.top.v); }

// Groups node numbers by the mesh entity they sit on, for ait_stack_nodes. The index belongs to
// one table pointer and one node count; the starting count of -1 matches no real table, so the
// first lookup builds it.
struct StackIndex {
  aitNodeMapping* tb = nullptr;
  int count = -1;
  std::unordered_map<void*, std::vector<int>> by_top;
};
StackIndex stack_ix;

// The table is read from entry 1 up to and including ait_NN(). Nodes are visited in rising order,
// so each list comes out sorted by node number.
void build_stack_index(aitNodeMapping* tb) {
  stack_ix.by_top.clear();
  stack_ix.tb = tb;
  stack_ix.count = ait_NN();
  for (int m = 1; m <= stack_ix.count; ++m) stack_ix.by_top[node_top(tb[m])].push_back(m);
}

// Reverse lookups from node, mesh face and element number to positions in the element table. The
// two table pointers and two counts record what the index was built from, and elem_index_current
// compares just those.
struct ElemIndex {
  elcElemInfo* elems = nullptr;
  aitElemMapping* et = nullptr;
  int ne = -1;
  int nn = -1;
  std::vector<std::vector<int>> by_node;  // per node: elements, once per position
  std::unordered_map<Face*, std::vector<int>> by_face;
  std::vector<int> pos_of_num;  // first record position of an element number
};
ElemIndex elem_ix;

// Only pointers and counts are compared, not the contents. Code that rewrites connectivity or
// mappings in place, with the same tables and counts, has to call ait_QueryIndexReset before the
// next lookup.
bool elem_index_current() {
  return elem_ix.elems == ait_EI() && elem_ix.et == ait_ET() && elem_ix.ne == ait_NE() &&
         elem_ix.nn == ait_NN();
}

// Starts from a fresh ElemIndex, so nothing of an earlier mesh survives. The vectors have one slot
// more than the count because node and element numbers start at 1. Either table may be null: its
// share of the index then stays empty.
void build_elem_index() {
  elem_ix = ElemIndex{};
  elem_ix.elems = ait_EI();
  elem_ix.et = ait_ET();
  elem_ix.ne = ait_NE();
  elem_ix.nn = ait_NN();
  elem_ix.by_node.assign(static_cast<size_t>(elem_ix.nn) + 1, {});
  elem_ix.pos_of_num.assign(static_cast<size_t>(elem_ix.ne) + 1, 0);
  elcElemInfo* ei = elem_ix.elems;
  for (int e = 1; e <= elem_ix.ne; ++e) {
    if (elem_ix.et != nullptr && elem_ix.et[e].type == FACE)
      elem_ix.by_face[elem_ix.et[e].top.f].push_back(e);
    if (ei == nullptr) continue;
    const int num = ei[e].elem_num;
    // The first record with a given number wins, and 0 means that no record has it. With three
    // records numbered 2, 2 and 1, pos_of_num[2] is 1, pos_of_num[1] is 3 and pos_of_num[3] stays
    // 0.
    if (num >= 1 && num <= elem_ix.ne && elem_ix.pos_of_num[static_cast<size_t>(num)] == 0)
      elem_ix.pos_of_num[static_cast<size_t>(num)] = e;
    if (ei[e].connectivity == nullptr) continue;
    for (int k = 0; k < ei[e].num_nodes; ++k) {
      const int nd = ei[e].connectivity[k];
      // Node numbers outside 1..nn are dropped, since they would index past by_node. A node that
      // appears twice in one element enters that element twice in a row, which
      // AitGetElemsOnBranch_Node relies on to skip repeats.
      if (nd >= 1 && nd <= elem_ix.nn) elem_ix.by_node[static_cast<size_t>(nd)].push_back(e);
    }
  }
}

// The shared empty result. The lookups return references, so a miss needs an object that outlives
// the call.
const std::vector<int> kNone;

}  // namespace

// Destroys the stored lists, so references obtained earlier from ait_stack_nodes,
// ait_elems_of_node or ait_elems_of_face must not be used afterwards.
void ait_QueryIndexReset() {
  stack_ix = StackIndex{};
  elem_ix = ElemIndex{};
}

// Returns the numbers of the nodes that share this node's mesh entity, itself included, in rising
// order. The reference lasts only until the index is rebuilt or reset, so copy the list before
// changing the node table or asking about another table.
const std::vector<int>& ait_stack_nodes(aitNodeMapping* tb, int node) {
  if (tb == nullptr || node < 1 || node > ait_NN()) return kNone;
  if (stack_ix.tb != tb || stack_ix.count != ait_NN()) build_stack_index(tb);
  void* top = node_top(tb[node]);
  auto it = stack_ix.by_top.find(top);
  bool ok = it != stack_ix.by_top.end();
  // A matching pointer and count do not prove that the entries stayed put. The list is accepted
  // only if each node in it still carries the same entity pointer and the node asked for is among
  // them; otherwise the index is rebuilt once and searched again.
  if (ok) {
    bool has_node = false;
    for (int m : it->second) {
      if (m > stack_ix.count || node_top(tb[m]) != top) ok = false;
      if (m == node) has_node = true;
    }
    ok = ok && has_node;
  }
  if (!ok) {
    // The table changed under the index (entries moved or rewritten).
    build_stack_index(tb);
    it = stack_ix.by_top.find(top);
  }
  return it != stack_ix.by_top.end() ? it->second : kNone;
}

// Gives record positions, with an element repeated if the node fills several of its positions. The
// range is tested after the refresh, so it uses the node count of the current index.
const std::vector<int>& ait_elems_of_node(int node) {
  if (!elem_index_current()) build_elem_index();
  if (node < 1 || node > elem_ix.nn) return kNone;
  return elem_ix.by_node[static_cast<size_t>(node)];
}

const std::vector<int>& ait_elems_of_face(Face* msh_face) {
  if (!elem_index_current()) build_elem_index();
  auto it = elem_ix.by_face.find(msh_face);
  return it != elem_ix.by_face.end() ? it->second : kNone;
}

namespace {

// The position of the first element record numbered num, 0 when none.
int record_of_elem_num(int num) {
  // Element numbers and record positions are kept apart: callers hold a number taken from a mesh
  // face or a crack record and need the position at which to read ait_EI().
  if (!elem_index_current()) build_elem_index();
  if (num < 1 || num > elem_ix.ne) return 0;
  return elem_ix.pos_of_num[static_cast<size_t>(num)];
}

bool node_ok(int n) { return n >= 1 && n <= ait_NN(); }
bool elem_ok(int e) { return e >= 1 && e <= ait_NE(); }

void append_int(lstHandle l, int v) { lstINSERT(l, &v, lstEND(l)); }

Face* geo_parent_face(Face* msh_face) {
  if (msh_face == nullptr) return nullptr;
  sasTopEntity top{};
  // The type is preset to a value that is not FACE, so if the lookup leaves top unfilled the
  // result is null and not a stray pointer.
  top.type = static_cast<Desc_type>(-1);
  sas_GetMshFaceParentEntity(msh_face, GEO, &top);
  return top.type == FACE ? top.top.f : nullptr;
}

// Reads the element number stored with the mesh face. It returns 0 when the face is null or has no
// attribute data, and elem_ok rejects that 0.
int first_elem_of_face(Face* msh_face) {
  if (msh_face == nullptr || msh_face->a_ptr == nullptr) return 0;
  return static_cast<int>(sas_msh_face(GET_BEMELEM_NUM, sas_w(msh_face->a_ptr)));
}

// The mesh faces about a node's entity: the faces at a corner node's
// vertex, the distinct faces on a mid-side node's edge. False for other
// kinds. The mesh model must be current.
bool mesh_faces_about(int node, std::vector<Face*>* faces) {
  faces->clear();
  const aitNodeMapping& m = ait_NT()[node];
  sasTopEntity ent{};
  if (m.type == VERTEX) {
    ent.type = VERTEX;
    ent.top.v = m.top.v;
  } else if (m.type == EDGE) {
    ent.type = EDGE;
    ent.top.e = m.top.e;
  } else {
    return false;
  }
  *faces = ait_faces_about(ent);
  return true;
}

Ait3DVect vec(const float p[3]) { return Ait3DVect{p[0], p[1], p[2]}; }

float dist(const Ait3DVect& a, const Ait3DVect& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// ---------------------------------------------------------------------------
// Counts and identity

AitStatus AitGetNumNodes(int* num_nds) {
  *num_nds = ait_NN();
  return 1;
}

AitStatus AitGetNumElements(int* num_els) {
  *num_els = ait_NE();
  return 1;
}

AitStatus AitGetNumShellElements(int* num_triangles, int* num_quadrilaterals) {
  *num_triangles = num_tris;
  *num_quadrilaterals = num_quads;
  return 1;
}

AitStatus AitGetNumSolidElements(int* num_bricks, int* num_wedges, int* num_pyramids,
                                 int* num_tetrahedrons) {
  *num_bricks = *num_wedges = *num_pyramids = *num_tetrahedrons = 0;
  return 1;
}

AitStatus AitGetNumTransElements(int* num_trans_els) {
  int n = 0;
  elcElemInfo* ei = ait_EI();
  for (int e = 1; ei != nullptr && e <= ait_NE(); ++e)
    if (ei[e].num_nodes == 5) ++n;
  *num_trans_els = n;
  return 1;
}

AitStatus AitGetInterpOrder(int* order) {
  *order = interp_order;
  return 1;
}

int AitGetNumNodesAboutNd(int nd) { return ait_NT()[nd].num_layers; }

// Relies on the nodes of a stack being numbered consecutively, with nd the first of them: for nd 7
// with 3 layers the result is 7, 8, 9. The array needs room for num_layers values, and nd is not
// range checked.
AitStatus AitGetAllNodesAboutNd(int nd, int* all_nds) {
  const int n = ait_NT()[nd].num_layers;
  for (int i = 0; i < n; ++i) all_nds[i] = nd + i;
  return 1;
}

AitStatus AitGetNodeNum(int ait_node_number, int* nodenum) {
  if (!node_ok(ait_node_number)) return 8;
  *nodenum = ait_node_number;
  return 1;
}

AitStatus AitGetElemNum(int ait_elem_num, int* elemnum) {
  if (!elem_ok(ait_elem_num)) return 9;
  *elemnum = ait_elem_num;
  return 1;
}

// Returns 0 and leaves the outputs untouched when there are no nodes, no elements or no tables.
// The pointers handed out are the ones ait_NI and ait_EI return, not copies made here, so writing
// through them also affects the element index.
AitStatus AitGetMesh(int* n_nodes, elcNodeInfo** node_info, int* n_elems, elcElemInfo** elem_info) {
  if (ait_NN() == 0 || ait_NE() == 0 || ait_NI() == nullptr || ait_EI() == nullptr) return 0;
  *n_nodes = ait_NN();
  *node_info = ait_NI();
  *n_elems = ait_NE();
  *elem_info = ait_EI();
  return 1;
}

// ---------------------------------------------------------------------------
// Mesh and hierarchy entities

Vertex* AitGetVertex(int node_num) { return ait_NT()[node_num].top.v; }
Vertex* AitGetMSHVert(int ait_node_num) { return ait_NT()[ait_node_num].top.v; }
Vertex* AitGetNodeParent(int ait_node_num) { return ait_NT()[ait_node_num].top.v; }
Face* AitGetMSHFace(int elem_num) { return ait_ET()[elem_num].top.f; }

// No range or type check is made. The zeroed top makes the result null if the lookup fills in
// nothing.
Face* AitGetSRGFace(int elem_num) {
  sasTopEntity top{};
  sas_GetMshFaceParentEntity(ait_ET()[elem_num].top.f, SRG, &top);
  return top.top.f;
}

namespace {
// Shared by the SRG and SDV queries, which differ only in the level they ask for. The preset type
// turns an unfilled answer into 0, and vt is written only when the parent really is a vertex.
int parent_vert_at(int node_num, int level, Vertex** vt) {
  sasTopEntity top{};
  top.type = static_cast<Desc_type>(-1);
  sas_GetMshVtParentEntity(ait_NT()[node_num].top.v, level, &top);
  if (top.type != VERTEX) return 0;
  *vt = top.top.v;
  return 1;
}
}  // namespace

int AitHasSRGParentVert(int node_num, Vertex** vt) { return parent_vert_at(node_num, SRG, vt); }
int AitHasSDVParentVert(int node_num, Vertex** vt) { return parent_vert_at(node_num, SDV, vt); }

Face* AitGetElemParentFace(int ait_elem_num) {
  return geo_parent_face(ait_ET()[ait_elem_num].top.f);
}

// The two region numbers are the result; the region pointers r1 and r2 are there only because the
// call wants somewhere to put them.
AitStatus AitGetFaceRegions(int ait_elem_num, int* region_1, int* region_2) {
  if (!elem_ok(ait_elem_num)) return 9;
  if (ait_ET()[ait_elem_num].type != FACE) return 3;
  Region *r1 = nullptr, *r2 = nullptr;
  AitModelScope scope(MSH_MODEL);
  sas_zam_face_reg(ait_ET()[ait_elem_num].top.f, region_1, region_2, &r1, &r2);
  return 1;
}

AitStatus AitGetElemFracCode(int ait_elem_num, int* frac_code, DSentity* side) {
  if (!elem_ok(ait_elem_num)) return 9;
  if (ait_ET()[ait_elem_num].type != FACE) return 3;
  AitModelScope scope(MSH_MODEL);
  sas_bem_GetElemEdgeFracCodes(ait_ET()[ait_elem_num].top.f, frac_code, side);
  return 1;
}

AitStatus AitGetElemLocation(int ait_elem_num, int* adj_to_surface) {
  if (!elem_ok(ait_elem_num)) return 9;
  // An element that is not a face gives 0 with status 1, unlike the neighbouring queries, which
  // return 3 for it.
  const aitElemMapping& m = ait_ET()[ait_elem_num];
  *adj_to_surface = m.type == FACE && geo_parent_face(m.top.f) != nullptr ? 1 : 0;
  return 1;
}

// top_type is written only for the three codes in the switch. For other codes, and for elements
// that are not faces, the status is still 1 and the output keeps its old value, so callers should
// set it beforehand.
AitStatus AitGetCoreTopology(int ait_elem_num, AitCoreTopologyType* top_type) {
  if (!elem_ok(ait_elem_num)) return 9;
  const aitElemMapping& m = ait_ET()[ait_elem_num];
  if (m.type != FACE) return 1;
  AitModelScope scope(MSH_MODEL);
  Mesh_f_type code = 0;
  red_chk_bemface(m.top.f, &code);
  switch (code) {
    case 2: *top_type = aitTRIANGLE; break;
    case 3: *top_type = aitQUADRILATERAL; break;
    case 8: *top_type = aitPENTAGONAL; break;
    default: break;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Coordinates

AitStatus AitGetCoord(int ait_node_number, Ait3DVect* coord) {
  if (!node_ok(ait_node_number)) return 8;
  const aitNodeMapping& m = ait_NT()[ait_node_number];
  float p[3] = {0, 0, 0};
  if (m.type == VERTEX) {
    ait_vertex_xyz(m.top.v, p);
  } else if (m.type == EDGE) {
    if (m.top.e == nullptr) return 3;
    // The stored mid-side coordinate is preferred. sas_GetENodeCoords computes the point only if
    // the edge has no attribute data or the query returns 0.
    if (m.top.e->a_ptr == nullptr ||
        sas_msh_edge(GET_MIDSIDE_COORD, sas_w(m.top.e->a_ptr), sas_w(p)) == 0)
      sas_GetENodeCoords(m.top.e, p);
  } else {
    return 3;
  }
  *coord = vec(p);
  return 1;
}

// Takes the plain node position and shifts it along the surface normal by the node's eccentricity,
// so nodes stacked on one vertex can get distinct points. The normal comes from an element on the
// most heavily layered face about the node.
AitStatus AitGetDiscreteCoord(int ait_node_number, Ait3DVect* coord) {
  if (!node_ok(ait_node_number)) return 8;
  const aitNodeMapping& m = ait_NT()[ait_node_number];
  if (m.type != VERTEX && m.type != EDGE) return 3;
  Ait3DVect p{};
  const AitStatus st = AitGetCoord(ait_node_number, &p);
  if (st != 1) return st;
  int elem = 0;
  {
    // The mesh scope covers only the search over faces. It closes before AitGetElemNormal runs,
    // which sets the models it needs by itself.
    AitModelScope scope(MSH_MODEL);
    std::vector<Face*> faces;
    mesh_faces_about(ait_node_number, &faces);
    int best = 0;
    for (Face* f : faces) {
      Face* gf = geo_parent_face(f);
      if (gf == nullptr) continue;
      const int nl = gas_GetGPNumLayers(ait_face_gp(gf));
      // The strict comparison keeps the first face on a tie and never picks a face without layers.
      // Layer counts of 1, 3 and 3 select the second face.
      if (nl > best) {
        best = nl;
        elem = first_elem_of_face(f);
      }
    }
  }
  // No layered face about the node: nothing to offset along.
  if (!elem_ok(elem)) {
    *coord = p;
    return 1;
  }
  Ait3DVect n{};
  // Without a normal there is no direction to shift in, so the plain position is returned with
  // status 1.
  if (AitGetElemNormal(elem, ait_node_number, &n) != 1) {
    *coord = p;
    return 1;
  }
  // The sign of the eccentricity picks the side: point (1, 2, 0), normal (0, 0, 1) and
  // eccentricity -0.05 give (1, 2, -0.05).
  const float e = m.eccent;
  coord->x = p.x + e * n.x;
  coord->y = p.y + e * n.y;
  coord->z = p.z + e * n.z;
  return 1;
}

// ---------------------------------------------------------------------------
// Connectivity

int AitGetElemNodeNum(int elem, int node) {
  // The position returned counts from 0, so 0 is a hit and callers must test for >= 0. The element
  // number itself is not checked.
  const elcElemInfo& ei = ait_EI()[elem];
  for (int k = 0; ei.connectivity != nullptr && k < ei.num_nodes; ++k)
    if (ei.connectivity[k] == node) return k;
  return -1;
}

// Fills connec with the element's nodes in order, reversing them where the geometry face is
// opposite. Despite being a query, it also writes el_eccent_opt into the element mapping, even
// when the node lookup then fails. The callers in this file pass arrays of 20, matching the limit
// given below.
AitStatus AitGetConnectivity(int ait_elem_num, int* num, int* connec) {
  if (!elem_ok(ait_elem_num)) return 9;
  float thickness = 0.0f, eccent = 0.0f;
  int mat = 0, conn = 0, geo_type = 0;
  AitGetGeomProps(ait_elem_num, &thickness, &eccent, &mat, &conn, &geo_type);
  aitElemMapping* et = ait_ET();
  int eopt = 1;
  const AitStatus st = AitGetFaceNodeNumbers(et, ait_elem_num, ait_NT(), &eccent, 20,
                                             global_conn_opt, num, connec, &eopt);
  et[ait_elem_num].el_eccent_opt = eopt;
  if (st != 1) return st;
  if (et[ait_elem_num].type == FACE) {
    Face* mf = et[ait_elem_num].top.f;
    Region *r1 = nullptr, *r2 = nullptr;
    Face* gf = nullptr;
    {
      // The mesh queries have to finish, and their scope end, before the orientation test below
      // switches to the geometry model.
      AitModelScope scope(MSH_MODEL);
      red_g_rf(mf, &r1, &r2);
      gf = geo_parent_face(mf);
    }
    bool opposite = false;
    // The order is reversed only if the mesh face has the same region on both sides and its
    // geometry face is reported as opposite.
    if (r1 == r2 && gf != nullptr) {
      AitModelScope scope(GEO_MODEL);
      opposite = sgOpposite(gf) == sgTrue;
    }
    if (opposite) {
      int n = *num;
      AitGetFaceNumNodes(mf, &n);
      // With five nodes only the first four are reversed and the fifth keeps its place: 11, 12,
      // 13, 14, 15 becomes 14, 13, 12, 11, 15. With three nodes, 1, 2, 3 becomes 3, 2, 1.
      const int len = n == 5 ? 4 : n;
      for (int i = 0, j = len - 1; i < j; ++i, --j) std::swap(connec[i], connec[j]);
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Normals

namespace {

// The (u, v) of a node on the element's mesh face; false when the node is
// not on it or is of another kind.
bool node_par_on_face(const aitNodeMapping& m, Face* mf, GeoSurfPar* par) {
  AitModelScope scope(MSH_MODEL);
  if (m.type == EDGE) {
    sas_GetENodeParCoords(m.top.e, mf, par);
    return true;
  }
  if (m.type != VERTEX) return false;
  // The parameters are read from the vertex's use on this face and not from the vertex, because
  // one vertex can have different (u, v) values on different faces.
  Vertexuse* vu = nullptr;
  if (!red_chk_vuonface(m.top.v, mf, &vu) || vu == nullptr || vu->a_ptr == nullptr) return false;
  float uv[2] = {0, 0};
  sas_vertexuse(GET_UV, sas_w(vu->a_ptr), sas_w(uv));
  par->u = uv[0];
  par->v = uv[1];
  return true;
}

sgCoordSys local_sys(Face* gf, GeoSurfPar* par) {
  sgCoordSys sys{};
  AitModelScope scope(GEO_MODEL);
  sgLocalSys(gf, par, &sys);
  return sys;
}

}  // namespace

// Evaluates the normal of the underlying geometry face at the node's (u, v), so it follows a
// curved surface where AitGetNormal gives one flat normal per element. Elements without a parent
// geometry face, and nodes not on the element's face, return 3 and leave normal untouched.
AitStatus AitGetElemNormal(int ait_elem_num, int ait_node_num, Ait3DVect* normal) {
  if (!elem_ok(ait_elem_num)) return 9;
  if (!node_ok(ait_node_num)) return 8;
  const aitElemMapping& em = ait_ET()[ait_elem_num];
  if (em.type != FACE) return 3;
  Face* gf = geo_parent_face(em.top.f);
  if (gf == nullptr) return 3;
  GeoSurfPar par{};
  if (!node_par_on_face(ait_NT()[ait_node_num], em.top.f, &par)) return 3;
  const sgCoordSys sys = local_sys(gf, &par);
  Ait3DVect n{sys.n3.x, sys.n3.y, sys.n3.z};
  // The local system gives the same direction for both sides, so the normal is turned round on the
  // sOther side.
  if (sas_GetDSface(gf) == sOther) {
    n.x = -n.x;
    n.y = -n.y;
    n.z = -n.z;
  }
  *normal = n;
  return 1;
}

// Works from node coordinates alone and needs no geometry face. Elements with more than four nodes
// use their first four.
AitStatus AitGetNormal(int ait_elem_num, Ait3DVect* normal) {
  if (!elem_ok(ait_elem_num)) return 9;
  const elcElemInfo& ei = ait_EI()[ait_elem_num];
  if (ei.connectivity == nullptr || ei.num_nodes < 3) return 3;
  Ait3DVect p[4]{};
  const int k = ei.num_nodes == 3 ? 3 : 4;
  for (int i = 0; i < k; ++i) AitGetCoord(ei.connectivity[i], &p[i]);
  Ait3DVect a, b;
  // A triangle crosses two edges, a quadrilateral its two diagonals, and both follow the
  // right-hand rule of the node order. For the square (0,0), (1,0), (1,1), (0,1) the diagonals are
  // (-1,-1) and (1,-1), whose cross product is +2 in z, so the normal is (0, 0, 1).
  if (ei.num_nodes == 3) {
    a = {p[0].x - p[1].x, p[0].y - p[1].y, p[0].z - p[1].z};
    b = {p[0].x - p[2].x, p[0].y - p[2].y, p[0].z - p[2].z};
  } else {
    a = {p[0].x - p[2].x, p[0].y - p[2].y, p[0].z - p[2].z};
    b = {p[1].x - p[3].x, p[1].y - p[3].y, p[1].z - p[3].z};
  }
  Ait3DVect c{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  const float len = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
  // A collapsed element has a zero cross product; it is returned as a zero vector with status 1 in
  // place of a division by zero.
  if (len > 0.0f) {
    c.x /= len;
    c.y /= len;
    c.z /= len;
  }
  *normal = c;
  return 1;
}

// Returns the first axis of the surface's local system at the centroid of the element's corners in
// (u, v) space. Since it goes through AitGetConnectivity, it too updates the element's
// eccentricity option.
AitStatus AitGetElemUVec(int ait_elem_num, Ait3DVect* uvec) {
  if (!elem_ok(ait_elem_num)) return 9;
  const aitElemMapping& em = ait_ET()[ait_elem_num];
  if (em.type != FACE) return 3;
  int num = 0;
  int connec[20];
  if (AitGetConnectivity(ait_elem_num, &num, connec) != 1) return 3;
  Face* gf = geo_parent_face(em.top.f);
  if (gf == nullptr) return 3;
  std::vector<g2dPt> uv;
  for (int i = 0; i < num; ++i) {
    const int nd = connec[i];
    // Nodes that are not on vertices are left out, so the centroid comes from the corners alone.
    if (!node_ok(nd) || ait_NT()[nd].type != VERTEX) continue;
    GeoSurfPar par{};
    if (!node_par_on_face(ait_NT()[nd], em.top.f, &par)) return 3;
    uv.push_back(g2dPt{par.u, par.v});
  }
  if (uv.empty()) return 3;
  g2dPt c{};
  g2dCentroid(uv.data(), static_cast<int>(uv.size()), &c);
  GeoSurfPar par{c.x, c.y};
  const sgCoordSys sys = local_sys(gf, &par);
  *uvec = Ait3DVect{sys.n1.x, sys.n1.y, sys.n1.z};
  return 1;
}

AitStatus AitGetNodalSys(int ait_node_number, int* local, aitCoordSys* loc_sys) {
  if (!node_ok(ait_node_number)) return 8;
  Ait3DVect p{};
  AitGetCoord(ait_node_number, &p);
  const float coord[3] = {p.x, p.y, p.z};
  aitBoolean is_local = aitFalse;
  if (!AitGetNodeSys(&ait_NT()[ait_node_number], coord, &is_local, loc_sys)) return 3;
  *local = is_local;
  return 1;
}

// ---------------------------------------------------------------------------
// Adjacency

int AitCheckValidEdge(aitEdge ait_edge) {
  // Sharing one element is enough; the two nodes need not be neighbours on its outline, so the two
  // ends of a quadrilateral's diagonal pass. An out-of-range nd0 has no elements and gives 0.
  for (int e : ait_elems_of_node(ait_edge.nd0))
    if (AitGetElemNodeNum(e, ait_edge.nd1) >= 0) return 1;
  return 0;
}

// Walks the mesh edges at the node's entity and translates their end vertices into nodes on the
// node's own layer. An edge is listed only if both ends have a node on that layer and
// AitCheckValidEdge finds an element holding the pair.
AitStatus AitGetEdgesAboutNode(int ait_node_num, lstHandle edgLST) {
  if (!node_ok(ait_node_num)) return 8;
  lstCLEAR(edgLST);
  const aitNodeMapping& m = ait_NT()[ait_node_num];
  const int layer = m.layer_num;
  AitModelScope scope(MSH_MODEL);
  // A vertex leads first to one node of its stack, and from there to the stack's node on the
  // wanted layer.
  auto layer_node = [&](Vertex* v, int* out) {
    const int first = ait_node_of_vertex(v);
    return first >= 1 && AitGetChildNodeOnLayer(first, layer, out) == 1;
  };
  auto add_edge = [&](Edge* e, bool to_first_end) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    int na = 0, nb = 0;
    if (!layer_node(a, &na) || !layer_node(b, &nb)) return;
    int other;
    // A mid-side node is not an end of its edge, so it is paired with the first end. For a corner
    // node the other end is whichever one is not the node itself.
    if (to_first_end)
      other = na;
    else
      other = na != ait_node_num ? na : nb;
    aitEdge ed{ait_node_num, other};
    if (AitCheckValidEdge(ed)) lstINSERT(edgLST, &ed, lstEND(edgLST));
  };
  if (m.type == VERTEX) {
    int n = 0;
    red_g_nev(m.top.v, &n);
    std::vector<Edge*> edges(static_cast<size_t>(n > 0 ? n : 0));
    if (n > 0) red_g_evlist(m.top.v, edges.data(), n);
    for (Edge* e : edges) add_edge(e, false);
    return 1;
  }
  if (m.type == EDGE) {
    add_edge(m.top.e, true);
    return 1;
  }
  return 3;
}

AitStatus AitGetEdgesAboutElem(int ait_elem_num, lstHandle edgLST) {
  int num = 0;
  int connec[20];
  // Any failure, a bad element number included, becomes 3, and the list is cleared only after this
  // step succeeds.
  if (AitGetConnectivity(ait_elem_num, &num, connec) != 1) return 3;
  lstCLEAR(edgLST);
  for (int i = 0; i < num; ++i) {
    // The modulo closes the outline: nodes 5, 6, 7, 8 give 5-6, 6-7, 7-8 and 8-5.
    aitEdge e{connec[i], connec[(i + 1) % num]};
    lstINSERT(edgLST, &e, lstEND(edgLST));
  }
  return 1;
}

AitStatus AitGetElemsAboutNode(int ait_node_num, lstHandle elemLST) {
  if (!node_ok(ait_node_num)) return 8;
  lstCLEAR(elemLST);
  AitModelScope scope(MSH_MODEL);
  std::vector<Face*> faces;
  if (!mesh_faces_about(ait_node_num, &faces)) return 3;
  for (Face* f : faces) {
    const int e = first_elem_of_face(f);
    // Keeps one element per mesh face, and only if it lies on layer 0. AitGetElemsAboutNodeLy
    // lists the other layers as well.
    if (elem_ok(e) && ait_ET()[e].layer_num == 0) append_int(elemLST, e);
  }
  return 1;
}

AitStatus AitGetElemsAboutNodeLy(int ait_node_num, lstHandle elemLST) {
  if (!node_ok(ait_node_num)) return 8;
  lstCLEAR(elemLST);
  AitModelScope scope(MSH_MODEL);
  std::vector<Face*> faces;
  if (!mesh_faces_about(ait_node_num, &faces)) return 3;
  for (Face* f : faces) {
    Face* gf = geo_parent_face(f);
    if (gf == nullptr) continue;
    const int first = first_elem_of_face(f);
    const int nl = gas_GetGPNumLayers(ait_face_gp(gf));
    // The layer count comes from the geometry face's property, while the lookup decides which
    // layers really have an element, so layers without one are skipped.
    for (int i = 0; i < nl; ++i) {
      int child = 0;
      if (AitGetChildElemOnLayer(first, i, &child) == 1) append_int(elemLST, child);
    }
  }
  return 1;
}

// Uses connectivity and not mesh topology, so it finds just the elements attached to this very
// node and not to others in its stack. An element may be listed twice if it repeats the node, and
// an empty result returns 0.
AitStatus AitGetElemsAboutNodeConn(int ait_node_num, lstHandle elemLST) {
  if (!node_ok(ait_node_num)) return 8;
  lstCLEAR(elemLST);
  const std::vector<int>& elems = ait_elems_of_node(ait_node_num);
  for (int e : elems) append_int(elemLST, e);
  return elems.empty() ? 0 : 1;
}

// Collects the elements connected to the node whose surface normal there lies within
// AIT_OFF_PLANE_TOL of the given element's. Adjacency plays no part, which is the difference from
// AitGetElemsOnBranchAboutNode.
AitStatus AitGetElemsOnBranch_Node(int ait_elem_num, int ait_node_num, lstHandle elemLST) {
  if (!elem_ok(ait_elem_num)) return 9;
  if (!node_ok(ait_node_num)) return 8;
  if (ait_ET()[ait_elem_num].type != FACE) return 3;
  lstCLEAR(elemLST);
  Ait3DVect ref{};
  if (AitGetElemNormal(ait_elem_num, ait_node_num, &ref) != 1) return 3;
  const GeoPoint origin{0, 0, 0};
  const GeoPoint r{ref.x, ref.y, ref.z};
  int last = 0;
  for (int e : ait_elems_of_node(ait_node_num)) {
    if (e == last) continue;  // once per element
    last = e;
    Ait3DVect n{};
    if (AitGetElemNormal(e, ait_node_num, &n) != 1) continue;
    const GeoPoint q{n.x, n.y, n.z};
    if (GeoAngPtAboutPt(&origin, &r, &q) < AIT_OFF_PLANE_TOL) append_int(elemLST, e);
  }
  return 1;
}

namespace {

// One step still to be taken in the walk around a node: the edge to cross and the face from which
// it is crossed.
struct EdgeFace {
  Edge* e;
  Face* f;
};

// The mesh edges at a node on a mesh face: a mid-side node's own edge, the
// edges at a corner node's vertex that bound the face.
std::vector<Edge*> EdgesOnElemAboutNode(const aitNodeMapping& m, Face* f) {
  std::vector<Edge*> out;
  if (m.type == EDGE) {
    out.push_back(m.top.e);
    return out;
  }
  if (m.type != VERTEX) return out;
  int n = 0;
  red_g_nev(m.top.v, &n);
  std::vector<Edge*> at(static_cast<size_t>(n > 0 ? n : 0));
  if (n > 0) red_g_evlist(m.top.v, at.data(), n);
  for (Edge* e : at) {
    int nf = 0;
    red_g_nfe_unique(e, &nf);
    std::vector<Face*> fs(static_cast<size_t>(nf > 0 ? nf : 0));
    if (nf > 0) red_g_f_on_e(e, fs.data(), nf);
    if (std::find(fs.begin(), fs.end(), f) != fs.end()) out.push_back(e);
  }
  return out;
}

// The face on the other side of an edge that bounds exactly two faces.
Face* Faces2AboutEdge(Edge* e, Face* f) {
  // Null at a free edge and at an edge where three or more faces meet, which ends the walk in that
  // direction.
  int nf = 0;
  red_g_nfe_unique(e, &nf);
  if (nf != 2) return nullptr;
  Face* fs[2] = {nullptr, nullptr};
  red_g_f_on_e(e, fs, 2);
  return fs[0] == f ? fs[1] : fs[0];
}

bool CompareEdges(const EdgeFace& a, const EdgeFace& b) { return a.e == b.e; }

}  // namespace

// Walks from face to face around the node, starting across the given element's edges there. It
// goes on while the neighbour has an element on the same layer and its normal stays within
// tolerance of the starting one, so a sharp fold or a branching edge stops it.
AitStatus AitGetElemsOnBranchAboutNode(int ait_elem_num, int ait_node_num, lstHandle elemLST) {
  if (!elem_ok(ait_elem_num)) return 9;
  if (!node_ok(ait_node_num)) return 8;
  const aitElemMapping& em = ait_ET()[ait_elem_num];
  if (em.type != FACE) return 3;
  lstCLEAR(elemLST);
  Ait3DVect ref{};
  if (AitGetElemNormal(ait_elem_num, ait_node_num, &ref) != 1) return 3;
  const GeoPoint origin{0, 0, 0};
  const GeoPoint r{ref.x, ref.y, ref.z};
  const aitNodeMapping node = ait_NT()[ait_node_num];
  std::vector<EdgeFace> work;
  {
    AitModelScope scope(MSH_MODEL);
    for (Edge* e : EdgesOnElemAboutNode(node, em.top.f)) work.push_back({e, em.top.f});
  }
  append_int(elemLST, ait_elem_num);
  while (!work.empty()) {
    const EdgeFace cur = work.front();
    work.erase(work.begin());
    Face* nb = nullptr;
    std::vector<Edge*> nb_edges;
    {
      AitModelScope scope(MSH_MODEL);
      nb = Faces2AboutEdge(cur.e, cur.f);
      if (nb != nullptr) nb_edges = EdgesOnElemAboutNode(node, nb);
    }
    if (nb == nullptr) continue;
    int nb_elem = 0;
    // The neighbouring face is known by its first element, so the one on the starting element's
    // layer has to be looked up.
    if (AitGetChildElemOnLayer(first_elem_of_face(nb), em.layer_num, &nb_elem) != 1) continue;
    Ait3DVect n{};
    if (AitGetElemNormal(nb_elem, ait_node_num, &n) != 1) continue;
    const GeoPoint q{n.x, n.y, n.z};
    if (!(GeoAngPtAboutPt(&origin, &r, &q) < AIT_OFF_PLANE_TOL)) continue;
    append_int(elemLST, nb_elem);
    // At a mid-side node the neighbour has only that one edge, so the walk ends after the direct
    // neighbour. At a corner it leaves by the edge it did not enter through.
    if (nb_edges.size() != 2) continue;
    const EdgeFace other{nb_edges[0] == cur.e ? nb_edges[1] : nb_edges[0], nb};
    // If the edge is already waiting, the walk has come round from the other side and both steps
    // are dropped. With faces A, B, C, D around a corner, A queues AB and DA; B queues BC, D
    // queues CD, and C then finds CD waiting and removes it. The list is A, B, D, C, with no
    // repeats.
    auto it = std::find_if(work.begin(), work.end(),
                           [&](const EdgeFace& x) { return CompareEdges(x, other); });
    if (it != work.end())
      work.erase(it);
    else
      work.push_back(other);
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Crack mates

int AitGetMateElements(elcElemInfo* fnd_elem, int* fnd_indx, elcElemInfo* mate_elem,
                       int* mate_indx) {
  // Orders a crack pair so that the found element is on the first side and the mate on the sOther
  // side, overwriting the caller's found record if need be. Without a mate it returns 0, with the
  // element's own number in fnd_indx, or 0 there if the element is unusable.
  const int num = fnd_elem->elem_num;
  if (!elem_ok(num) || ait_ET() == nullptr || ait_ET()[num].type != FACE) {
    *fnd_indx = 0;
    return 0;
  }
  Face* f = ait_ET()[num].top.f;
  Face* mate = nullptr;
  DSentity side;
  {
    AitModelScope scope(MSH_MODEL);
    side = sas_GetDSface(f);
    if (sas_FaceHasMate(f)) mate = sas_GetMateFace(f);
  }
  if (mate == nullptr && side != sSymm) {
    *fnd_indx = num;
    return 0;
  }
  // On a symmetry face without a mate the element stands as its own mate.
  if (mate == nullptr) mate = f;
  Face* first = f;
  if (side == sOther) std::swap(first, mate);
  // The indices returned are record positions. A side whose element has no record leaves its
  // outputs as they were, though the result is still 1.
  const int p1 = record_of_elem_num(first_elem_of_face(first));
  const int p2 = record_of_elem_num(first_elem_of_face(mate));
  if (p1 != 0) {
    *fnd_elem = ait_EI()[p1];
    *fnd_indx = p1;
  }
  if (p2 != 0) {
    *mate_elem = ait_EI()[p2];
    *mate_indx = p2;
  }
  return 1;
}

// Does the pairing from the crack table and not from topology, and takes its element from
// *fnd_indx. A result of 0 means that the recorded mate has no element record; an element with no
// crack entry gives 1 with a mate number and index of 0.
int AitGetCrkMateElements(elcElemInfo* fnd_elem, int* fnd_indx, elcElemInfo* mate_elem,
                          int* mate_indx) {
  const int num = *fnd_indx;
  const aitCrkElemInfo* info =
      ait_crk_info() != nullptr && elem_ok(num) ? &ait_crk_info()[num] : nullptr;
  const int crk = info != nullptr ? info->crk : 0;
  if (crk == 1) {
    const int p = record_of_elem_num(info->mate);
    if (p == 0) return 0;
    *mate_elem = ait_EI()[p];
    *mate_indx = p;
    return 1;
  }
  // Here the given element is the second of the pair, so the roles swap. It has to be copied into
  // the mate before the found record is overwritten: found 4 with its mate at position 9 ends as
  // found 9, mate 4.
  if (crk == 2) {
    const int p = record_of_elem_num(info->mate);
    if (p == 0) return 0;
    *mate_elem = *fnd_elem;
    *mate_indx = *fnd_indx;
    *fnd_elem = ait_EI()[p];
    *fnd_indx = p;
    return 1;
  }
  mate_elem->elem_num = 0;
  *mate_indx = 0;
  return 1;
}

int AitGetMainMeshFace(int* elem, Face** f_main) {
  if (!elem_ok(*elem) || ait_ET()[*elem].type != FACE) return 0;
  Face* f = ait_ET()[*elem].top.f;
  AitModelScope scope(MSH_MODEL);
  if (!sas_FaceHasMate(f)) return 0;
  // The main face is the one not marked sOther. *elem is then replaced by that face's first
  // element, whatever layer the caller's element was on; when 0 is returned, both arguments stay
  // unchanged.
  Face* side1 = sas_GetDSface(f) == sOther ? sas_GetMateFace(f) : f;
  *elem = first_elem_of_face(side1);
  *f_main = side1;
  return 1;
}

// Returns 1 when the node is not yet in the list and 0 when it is, so 1 means it may be added. An
// empty list gives 1.
int AitCheckNodeExist(const int* nd_rivet_pat, int num_nd_rivet, int ait_node_num) {
  for (int i = 0; i < num_nd_rivet; ++i)
    if (nd_rivet_pat[i] == ait_node_num) return 0;
  return 1;
}

// ---------------------------------------------------------------------------
// Areas

namespace {

// Reads the first k nodes at their eccentric positions, so the areas below are those of the
// shifted layer. Elements with more than k nodes are accepted, and p may be partly filled when
// false is returned.
bool corners(int elem, int k, Ait3DVect* p) {
  if (!elem_ok(elem)) return false;
  const elcElemInfo& ei = ait_EI()[elem];
  if (ei.connectivity == nullptr || ei.num_nodes < k) return false;
  for (int i = 0; i < k; ++i)
    if (AitGetDiscreteCoord(ei.connectivity[i], &p[i]) != 1) return false;
  return true;
}

}  // namespace

// Multiplies the mean lengths of the two pairs of opposite sides. A 3 by 2 rectangle gives 3 * 2 =
// 6; only side lengths count, so a skewed shape with the same sides gives 6 too.
AitStatus AitQuadElemArea(int ait_elem_num, float* area) {
  Ait3DVect p[4];
  if (!elem_ok(ait_elem_num)) return 9;
  if (!corners(ait_elem_num, 4, p)) return 3;
  *area = ((dist(p[1], p[0]) + dist(p[3], p[2])) / 2.0f) *
          ((dist(p[2], p[1]) + dist(p[0], p[3])) / 2.0f);
  return 1;
}

// Half the length of the cross product of two edges from the first node: (0,0), (3,0), (0,4) gives
// 12 / 2 = 6. Nodes in one line give 0 with status 1.
AitStatus AitTriElemArea(int ait_elem_num, float* area) {
  Ait3DVect p[3];
  if (!elem_ok(ait_elem_num)) return 9;
  if (!corners(ait_elem_num, 3, p)) return 3;
  const Ait3DVect a{p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z};
  const Ait3DVect b{p[2].x - p[0].x, p[2].y - p[0].y, p[2].z - p[0].z};
  const float cx = a.y * b.z - a.z * b.y, cy = a.z * b.x - a.x * b.z, cz = a.x * b.y - a.y * b.x;
  *area = 0.5f * std::sqrt(cx * cx + cy * cy + cz * cz);
  return 1;
}
