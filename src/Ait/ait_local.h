#pragma once
// Helpers shared by the query, property and layer code of the analysis
// model (not part of the interface).
#include <vector>

#include "Ait/Ait.h"
#include "Gas/gas.h"
#include "Red/red.h"
#include "Sas/sas_hierarchy.h"

// The tables of the module.
inline aitNodeMapping* ait_NT() { return node_table; }
inline aitElemMapping* ait_ET() { return ait::elem_table; }
inline int ait_NN() { return node_table != nullptr ? ait_num_nodes : 0; }
inline int ait_NE() { return ait::elem_table != nullptr ? ait_num_elements : 0; }
inline elcNodeInfo* ait_NI() { return ait_nodes; }
inline elcElemInfo* ait_EI() { return ait_elems; }
inline aitCrkElemInfo* ait_crk_info() { return aitCrkElem.elem_info; }

// Makes a level model current for a scope and restores the previous one.
class AitModelScope {
 public:
  explicit AitModelScope(M_sub_type level) {
    redPushModel();
    red_setmodel(level);
  }
  ~AitModelScope() { redPopModel(); }
  AitModelScope(const AitModelScope&) = delete;
  AitModelScope& operator=(const AitModelScope&) = delete;
};

// The geometry faces around a parent entity in topology order (a face: the
// face itself; an edge: its distinct faces; a vertex: the faces at it).
// The caller selects the model.
std::vector<Face*> ait_faces_about(const sasTopEntity& ent);
// The property number of a geometry face (0 when it has no block).
int ait_face_gp(Face* geo_face);
// One layer of a property set, zeroed when the set or layer is missing.
gasLP ait_gp_layer(int gp_num, int layer);
// Node numbers stored on a mesh vertex or mesh edge (0 when none).
int ait_node_of_vertex(Vertex* v);
int ait_node_of_edge(Edge* e);
void ait_vertex_xyz(Vertex* v, float xyz[3]);
// |n1 . n2| > 1 - AIT_PARALLEL_TOL.
bool ait_normals_parallel(const float n1[3], const float n2[3]);

// The nodes of the table whose entity (top) is that of `node`, in table
// order; built once per table and checked on use.
const std::vector<int>& ait_stack_nodes(aitNodeMapping* node_tb, int node);
// The elements whose connectivity holds a node, once per position that
// holds it, in element order.
const std::vector<int>& ait_elems_of_node(int node);
// The elements of a mesh face in number order.
const std::vector<int>& ait_elems_of_face(Face* msh_face);
