#pragma once
// Boundary conditions of the analysis model and its stored responses.
//
// Conditions are kept per geometry vertex, edge and face in the global
// boundary-condition tables (Gas/gas.h); only an entity's first condition
// counts. These operations map them onto analysis nodes and elements: the
// complete condition record at a node (aitBC), the fixity of a node (which
// of its six degrees of freedom are held at zero), the kinematic flags of
// nodes, element edges and element faces (which translations are
// prescribed at all) and the local systems in which conditions are given.
// Conditions sampled from a response record are interpolated at the node;
// sampled stresses become surface tractions.
//
// Stored responses: after a mode-1 AitInitialize every node holds
// AitGetLengthNodeFvals() values and every element node
// AitGetLengthElemFvals() values, position k under the code k of the
// response-code list of the current analysis type (Pos/resp_codes.h).
// ait_node_resp[n] {node_num, real_resp, resp_value} per node n;
// ait_elem_resp[e] {elem_num, num_nodes, real_resp, resp_value[i]} per
// element e and connectivity position i.
//
// Status codes as in Ait.h: 1 success, 3 not applicable or invalid, 8 bad
// node, 9 bad element; 0 not found where said.
#include "Ait/Ait.h"
#include "Gas/gas.h"
#include "Sas/sas_hierarchy.h"

// The boundary condition at one node (or of one element at one node):
// components 0-2 translations, 3-5 rotations.
typedef struct {
  int num_comp;             // 6
  int local;                // 1: values in the local system of the entity
  int cs_num;               // user coordinate system, -1 none
  aitBoolean force[6];      // force, traction or moment; else prescribed motion
  aitBoolean non_zero[6];   // the value is not zero (|v| >= 1e-6)
  aitFval bc_val[6];
} aitBC;

// One bit per component (1, 2, 4, 8, 16, 32 for components 0-5).
typedef unsigned short fixMASK;

// Degrees of freedom of a node.
constexpr int max_dofs = 6;

// ---------------------------------------------------------------------------
// Condition queries by node and element number

// fixity[1..6]: 1 for each degree of freedom held at zero at the node by
// its parent entity or a geometry edge or face that contains it; fixity[0]
// 1 when any is. 1 or 8.
AitStatus AitGetFixity(int ait_node_number, int fixity[7]);
// The number of nodes with some fixed degree of freedom; 1.
AitStatus AitGetNumFixedNodes(int* num_fixed_nds);
// The fixities of the node's local edge conditions expressed in base_sys,
// or, when a vertex node has a system of its own among several local edge
// systems, in that system (then copied to base_sys; with a prescribed
// non-zero motion there every fixity is cleared). 1, 3 (no parent) or 8.
AitStatus AitGetLocalFixity(int ait_node_number, aitCoordSys* base_sys, int fixity[7]);
// The user coordinate system of the first local edge condition at the
// node (on the node's layer), 0 when none, 8 for a bad node.
int AitGetUserLocal(int ait_node_number);
// That coordinate system's axes (first = local[0..2], third =
// local[3..5], second = third x first, all normalised). 1 or 8.
AitStatus AitGetUserLocalSys(int ait_node_number, aitCoordSys* sys);
// Locates the same system and delivers nothing. 1 or 8.
AitStatus AitGetCylinUserLocalSys(int ait_node_number, int user_local, aitCoordSys* sys);
// The kinematic flags (prescribed translations) of a node. 1 or 8.
AitStatus AitPtHasKinBC(int ait_node_number, aitBoolean kinbc[3]);
// The kinematic flags of edge edge_num (0-based, at most 5 edges) of a face
// element. 1 or 9 (also for an edge number outside 0-4); flags 0 when the
// element's edges cannot be read.
AitStatus AitEdgeHasKinBC(int ait_elem_num, int edge_num, int kinbc[3]);
// The kinematic flags of the element's parent face. 1 or 9.
AitStatus AitFaceHasKinBC(int ait_elem_num, aitBoolean kinbc[3]);
// 1 with the condition of the geometry vertex the node lies on, 0 when it
// lies on none, 8 for a bad node.
AitStatus AitGetPointBC(int ait_node_number, aitBC* bc);
// The condition of the geometry edge above the mesh edge of two nodes, at
// nd0 on nd0's layer: 1, 0 (no condition, or a bad node number) or 3 (no
// common mesh edge).
AitStatus AitGetEdgeBC(aitEdge edge, aitBC* bc_at0);
// 1 when nd1 follows nd0 in the element's connectivity (cyclically).
int EdgeAlignedWithConnec(aitEdge edge_on_elem, int elem);
// The condition on a free edge of a thin shell element (a face with the
// same region on both sides, the edge's geometry edge bounding one face);
// a local condition is turned into the element's edge direction. 1, 0 or
// 3 (no mesh edge).
AitStatus AitGetElemEdgeBC(int elem, aitEdge edge_on_elem, aitBC* bc);
// The condition of the element's parent geometry face at its node
// nd_on_elem, on the element's layer: 1, 0 (none, or a bad element).
AitStatus AitGetSurfaceBC(int ait_elem_num, int nd_on_elem, aitBC* bc);

// ---------------------------------------------------------------------------
// Stored responses

// Values per node and per element node of the current analysis type.
int AitGetLengthNodeFvals();
int AitGetLengthElemFvals();
// Copy the code lists of the current analysis type into ait_node_resp_code
// and ait_elem_resp_code (replacing them); 1.
int AitDefineNodeRespCode();
int AitDefineElemRespCode();
// Value position index[i] of the node <- resp[i], i < num. 1; 8 bad node;
// 3 when there is no response storage or a position is outside the
// node's values (nothing is stored then).
AitStatus AitDefineNodeResponse(int ait_node_num, int num, const int* index, const float* resp);
// The node's values and the node codes (the module's own arrays, valid
// until the next reset or rebuild). 1; 3 no response storage; 8.
AitStatus AitGetNodeResponse(int ait_node_num, float** resp, int** code);
// Value position index[i] of element node elem_node_num (connectivity
// position from 0) <- resp[i]. 1; 9 bad element; 3 no storage, or a node
// position or value position out of range (nothing stored).
AitStatus AitDefineElemResponse(int ait_elem_num, int elem_node_num, int num, const int* index,
                                const float* resp);
// The values of that element node and the element codes. 1; 3 no storage
// or a bad node position; 9.
AitStatus AitGetElemResponse(int ait_elem_num, int elem_node_num, float** resp, int** code);

// ---------------------------------------------------------------------------
// Mapping of stored conditions (node and element records are entries of
// node_table and elem_table)

// Fixity mask (prescribed motion of value zero) and kinematic mask
// (prescribed translation) of the entity's first condition, layer 0.
fixMASK GetVtFixity(Vertex* v);
fixMASK GetEdgeFixity(Edge* e);
fixMASK GetFaceFixity(Face* f);
fixMASK GetVtKinBC(Vertex* v);
fixMASK GetEdgeKinBC(Edge* e);
fixMASK GetFaceKinBC(Face* f);

// The geometry-level parent of a node's mesh vertex or edge, of a face
// element's mesh face; aitFalse for other record kinds.
aitBoolean NodeParent(const aitNodeMapping* node, sasTopEntity* parent);
aitBoolean ElemParent(const aitElemMapping* elem, sasTopEntity* parent);

// Six flags: the union of the fixity masks of the parent and of the
// geometry edges and faces containing it. 1, 0 without a parent.
AitStatus AitGetNodalFixity(const aitNodeMapping* node, int fixity_flag[6]);
// Three flags from the union of the kinematic masks likewise. 1 or 0.
AitStatus AitPtHasKinematicBC(const aitNodeMapping* node, aitBoolean kinbc_flag[3]);
// Row i: the kinematic flags of the i-th edge of the face element's loop
// (rows for 5 edges). 1; 0 when the element has no parent face or both
// regions beside its face are exterior.
AitStatus AitEdgeHasKinematicBC(const aitElemMapping* elem, aitBoolean kinbc[][3]);
// The kinematic flags of a face element's parent face. 1, 0 not a face
// element.
AitStatus AitFaceHasKinematicBC(const aitElemMapping* elem, aitBoolean kinbc_flag[3]);

// The condition of a node on a geometry vertex (aitFalse otherwise).
aitBoolean AitGetNodalPtBC(const aitNodeMapping* node, aitBC* bc);
// The condition of the geometry edge above a mesh edge at a node, for a
// layer (the load case is not used).
aitBoolean AitGetNodalEdgeBC(Edge* msh_edge, int ait_node, int layer, int load_case, aitBC* bc);
// The condition of the geometry face above a face element at one of its
// nodes, for a layer (the load case is not used).
aitBoolean AitGetNodalSurfBC(const aitElemMapping* elem, int elem_num, int ait_node, int layer,
                             int load_case, aitBC* bc);
// One stored layer turned into a condition at a node: uniform values
// copied, or values sampled from the layer's response record at the node.
// Edge: stress codes print "MapGasToAitBCEdge: cannot map stresses onto an
// edge \n" and are ignored. Face: stresses become the traction -sigma.n
// (n reversed on the other side of a crack), "TRACT_NORM" a local normal
// traction.
aitBoolean MapGasToAitBCEdge(const gasEdgeBCs* bc_layer, int ait_node, aitBC* bc);
aitBoolean MapGasToAitBCFace(const gasFaceBCs* bc_layer, const aitElemMapping* elem, int elem_num,
                             int ait_node, aitBC* bc);

// The local system of a geometry edge whose condition is local, at the
// edge point closest to pt.
aitBoolean EdgeLocalSys(Edge* geo_edge, Ait3DVect pt, aitCoordSys* sys);
// *local: whether the node has a local edge system, filled in sys.
// aitFalse without a parent.
aitBoolean AitGetNodeSys(const aitNodeMapping* node, const float coord[3], aitBoolean* local,
                         aitCoordSys* sys);
// Chooses among the local systems of edges at a vertex node; sets
// *flag_local_disp to 1 when the chosen edge prescribes a non-zero motion.
aitBoolean AitCheckNodeSys(const aitNodeMapping* node, const float coord[3], aitCoordSys* sys,
                           int* flag_local_disp);
// The fixity of the node's local edge conditions expressed in base_sys.
aitBoolean AitGetLocalNodalFixity(const aitNodeMapping* node, const float coord[3],
                                  const aitCoordSys* base_sys, int fixity_flag[6]);
// A mask given in sys re-expressed in base_sys; the mask unchanged, after
// "AitUtl.MapfixityToBaseSys(): 2 local systems not orthogonal.\n" on the
// console echo, when an axis of base_sys is parallel to no axis of sys.
fixMASK MapFixityToBaseSys(const aitCoordSys* base_sys, const aitCoordSys* sys, fixMASK fix);
// Each of the three values to 0 (ZeroVal), +1 or -1; the number of zeros.
int MapToIdent(const float v[3], int ident[3]);
// Strictly between -1e-4 and 1e-4 (tested as a float).
aitBoolean ZeroVal(double v);
// All six components of the layer are force type.
aitBoolean AllForceBC(gasEdgeBCs bc);
// Save and restore the current topology model.
void AitPushModel();
void AitPopModel();
