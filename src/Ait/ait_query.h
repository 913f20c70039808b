#pragma once
// Queries over the analysis model: counts, mesh and hierarchy entities of
// nodes and elements, coordinates, connectivity, normals and adjacency.
// None rebuilds the model: callers run AitInitialize first. Numbers are
// the 1-based table positions; statuses 1 success, 3 not applicable, 8 bad
// node, 9 bad element unless a function says otherwise.
//
// Queries that would scan every element or node per call (elements about
// a node, nodes of a layer stack, elements of a mesh face, element records
// by number) read indexes built from the tables on first use. The indexes
// follow the tables they were built from; ait_QueryIndexReset drops them
// (the reset and every renumbering of the tables call it).
#include "Att/mrp.h"
#include "Red/red.h"
#include "Sas/sas_fraccode.h"
#include "Utl/lst.h"

// Largest angle (radians) between two element normals at a node that still
// counts as the same shell branch.
constexpr float AIT_OFF_PLANE_TOL = 0.1745f;

void ait_QueryIndexReset();

// Counts and identity
AitStatus AitGetNumNodes(int* num_nds);
AitStatus AitGetNumElements(int* num_els);
AitStatus AitGetNumShellElements(int* num_triangles, int* num_quadrilaterals);
AitStatus AitGetNumSolidElements(int* num_bricks, int* num_wedges, int* num_pyramids,
                                 int* num_tetrahedrons);
AitStatus AitGetNumTransElements(int* num_trans_els);
AitStatus AitGetInterpOrder(int* order);
// num_layers of a node (no range check).
int AitGetNumNodesAboutNd(int nd);
// nd, nd + 1, ..., nd + num_layers - 1.
AitStatus AitGetAllNodesAboutNd(int nd, int* all_nds);
AitStatus AitGetNodeNum(int ait_node_number, int* nodenum);
AitStatus AitGetElemNum(int ait_elem_num, int* elemnum);
// 0 when either table is empty; else the counts and record arrays.
AitStatus AitGetMesh(int* n_nodes, elcNodeInfo** node_info, int* n_elems, elcElemInfo** elem_info);

// Mesh and hierarchy entities (no range checks unless stated)
Vertex* AitGetVertex(int node_num);
Vertex* AitGetMSHVert(int ait_node_num);
Vertex* AitGetNodeParent(int ait_node_num);
Face* AitGetMSHFace(int elem_num);
Face* AitGetSRGFace(int elem_num);
int AitHasSRGParentVert(int node_num, Vertex** vt);
int AitHasSDVParentVert(int node_num, Vertex** vt);
// The geometry face above the element's mesh face, null otherwise.
Face* AitGetElemParentFace(int ait_elem_num);
// The boundary-element domain numbers of the regions on the two sides of
// the element's face.
AitStatus AitGetFaceRegions(int ait_elem_num, int* region_1, int* region_2);
AitStatus AitGetElemFracCode(int ait_elem_num, int* frac_code, DSentity* side);
AitStatus AitGetElemLocation(int ait_elem_num, int* adj_to_surface);
AitStatus AitGetCoreTopology(int ait_elem_num, AitCoreTopologyType* top_type);

// Coordinates, connectivity, normals
AitStatus AitGetCoord(int ait_node_number, Ait3DVect* coord);
// The plain position moved by the node's eccentricity along the normal of
// the most layered element about it; the plain position when no layered
// face lies about the node.
AitStatus AitGetDiscreteCoord(int ait_node_number, Ait3DVect* coord);
// 0-based position of node in the element's connectivity, or -1.
int AitGetElemNodeNum(int elem, int node);
// connec must hold 20 entries.
AitStatus AitGetConnectivity(int ait_elem_num, int* num, int* connec);
AitStatus AitGetElemNormal(int ait_elem_num, int ait_node_num, Ait3DVect* normal);
AitStatus AitGetNormal(int ait_elem_num, Ait3DVect* normal);
AitStatus AitGetElemUVec(int ait_elem_num, Ait3DVect* uvec);
// *local: whether an edge-based local system exists at the node, held in
// loc_sys; 3 when the node has no parent.
AitStatus AitGetNodalSys(int ait_node_number, int* local, aitCoordSys* loc_sys);

// Adjacency (lists of int element numbers or aitEdge entries, cleared
// first)
int AitCheckValidEdge(aitEdge ait_edge);
AitStatus AitGetEdgesAboutNode(int ait_node_num, lstHandle edgLST);
AitStatus AitGetEdgesAboutElem(int ait_elem_num, lstHandle edgLST);
AitStatus AitGetElemsAboutNode(int ait_node_num, lstHandle elemLST);
AitStatus AitGetElemsAboutNodeLy(int ait_node_num, lstHandle elemLST);
// 8, or 1 when an element was found, else 0.
AitStatus AitGetElemsAboutNodeConn(int ait_node_num, lstHandle elemLST);
AitStatus AitGetElemsOnBranch_Node(int ait_elem_num, int ait_node_num, lstHandle elemLST);
// The same branch found by walking from the element across the edges at
// the node, face by face, on the element's layer.
AitStatus AitGetElemsOnBranchAboutNode(int ait_elem_num, int ait_node_num, lstHandle elemLST);
// AitGetMateElements (Ait.h): side-1 data in fnd_elem/fnd_idx, the mate's
// in mate_elem/mate_idx.
int AitGetCrkMateElements(elcElemInfo* fnd_elem, int* fnd_indx, elcElemInfo* mate_elem,
                          int* mate_indx);
int AitGetMainMeshFace(int* elem, Face** f_main);
// 0 when node is among the first num_nd_rivet entries, else 1.
int AitCheckNodeExist(const int* nd_rivet_pat, int num_nd_rivet, int ait_node_num);
AitStatus AitQuadElemArea(int ait_elem_num, float* area);
AitStatus AitTriElemArea(int ait_elem_num, float* area);
