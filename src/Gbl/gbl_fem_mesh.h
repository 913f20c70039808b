#pragma once
// Nodes, elements, faces, edges, incidence, groups and the shell mesh of
// the finite-element export data.
//
// Called by gbl_fem_initialize in the order shell mesh, groups, nodes,
// elements, incidence; each returns 1 for success, 0 for failure.
// "Quadratic" is mode 1 or 3.

// The shell mesh of the one region without a volume mesh: shell_nodes
// (node_count entries, by node number) and shell_elems (one per mesh face
// between that region and the outer region or a crack void), and the
// crack node groups of the shell cracks. 0 when the model has no
// unmeshed region or more than one, or the region gives no node or face.
int gbl_fem_define_shellmesh(int mode, int node_count, int face_count);
// Frees the crack node groups of the shell mesh (gbl_fem_done keeps them
// until the next shell-mesh build replaces them).
void gbl_fem_release_shell_node_groups();
// The groups of the global table and "crack_nodes", and the crack-front
// regions (grp_reg, crk_num_reg). Always 1.
int gbl_fem_define_groups();
// global_nodes: the volume meshes' nodes merged through their mesh vertex
// and mesh edge ids (split across cohesive surfaces), with the mid-side
// nodes when quadratic; local_global_node, the cohesive node sets and the
// node sets of the groups. 0 when a region has no volume mesh and
// shell_flag is 0.
int gbl_fem_define_nodes(int mode, int shell_flag, int node_count);
// elem_table: one element per volume-mesh element in the node order of
// the export (crack-front wedges turned and given quarter points), and
// the element sets. 0 for a region without a mesh (without shell_flag) or
// an element with other than 4, 5, 6 or 8 corners.
int gbl_fem_define_elems(int mode, int shell_flag);
// face_table, edge_table and the incidence lists of every node. 0 when
// there are no elements or an element type has no face and edge maps.
int gbl_fem_define_incidence();

// The face and edge maps of an element type: solid types by element class
// code (B8 9, B20 10, W6 12, W15 13, P5 15, P13 16, T4 18, T10 19), shell
// types by neutral-file type (SurfTri1I 10, SurfQuad1I 11, SurfTri2I 5,
// SurfQuad2I 6). Local face k is face_nodes[k][0 .. face_size[k] - 1]
// (element node positions); local edge k is edges[k][0 .. edge_size - 1]
// (end, end and, for quadratic types, the middle).
struct FemElemMaps {
  int num_faces;
  int face_size[6];
  int face_nodes[6][8];
  int num_edges;
  int edge_size;
  int edges[12][3];
};
// Null for a type without maps.
const FemElemMaps* gbl_fem_elem_maps(int type, int solid);
