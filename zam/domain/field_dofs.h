// Unknowns, equation slots and collocation points of the domain, the
// continuity equations between the uses of a node, and the collocation types
// (displacement or traction integral equation) of the points.
//
// Every slot of an active element owns six unknowns (u_dof, p_dof) and six
// equation slots (element_eqn, three per side). A node is collocated either
// at the node itself (nodal) or at points moved into its elements
// (pseudo-nodal). Elements, slots, uses, nodes and points are numbered from 1.
#pragma once

// Side 1 gives +1, side 2 gives -1.
extern const double approach_sign[2];

// The node counts of the last collocation pass.
struct CollocCounts {
  int conforming_nodes;
  int nonconforming_nodes;
};
extern CollocCounts colloc_counts;

// The whole sparse part of the global system, ending with the switch to
// dense mode: mode 1 conforming, 2 nonconforming.
// Numbering, collocation points and the boundary-condition rows, up to the
// switch to dense mode.
void cd_sparse_rows(int mode);
void cd_sparse_part(int mode);

void cd_assign_dofs();
void cd_assign_equations();
void cd_colloc_pts_and_bc_eqns(int mode);
void cd_find_traction_sectors(int node);
// nodal: 1 nodal, 0 pseudo-nodal; flag carries the same value.
void cd_test_nodal_collocation(int node, int& nodal, int& flag, int mode);
bool single_master(int node);
void cd_build_nodal_equations(int node);
void cd_build_psuedo_nodal_eqns(int node);

// Points on each side of the element that faces a region. vector is the
// approach direction of an unmoved point (3 doubles).
void cd_place_colloc(int element, int slot, int moved, const double* vector, int approach,
                     int tent);
void cd_place_psuedo_colloc(int element, int slot, int moved, const double* vector,
                            int master_element, int master_slot, int approach, int tent);
void cd_place_colloc_point_in_region(int element, int slot, const int* equations, int moved,
                                     const double* vector, int approach, int tent, int region,
                                     double sign);
void cd_clear_colloc_pts();

// Continuity rows written into the equation slot of use_b on the given side.
void cd_equate_displacements(int side, int use_a, int use_b);
void cd_equate_tractions(int side, int use_a, int use_b);
// The row drop - keep = 0 at the equation; nothing when keep == drop.
void suppress_dof(int equation, int dof_keep, int dof_drop);
void cd_mark_bc_side(int use, int side);

// The node of the element's crack mate that coincides with node, else 0.
int cd_node_face_mate(int node, int element);

// The equation collocated with an unknown (same node, same component); the
// second argument is not read. An unknown no element holds ends the run.
void identify_equation(int& dof, int& spare, int& equation);
// The dense ids (map, -1 when eliminated) of the unknowns around the
// unknown `index`: list holds room for 300.
void identify_dofslist(int& index, const int* map, int& count, int* list);

// Collocation types: 0 displacement integral equation, 1 traction integral
// equation; on coincident crack faces the face met first gets first_type and
// its partner second_type.
void cd_select_up_collocation();
void cd_set_collocation_types(int first_type, int second_type);
void cd_count_dup_colloc(int from, int to, int element, const double* xyz, int& count,
                         double* direction);
void assign_type(int point, int element, int node, int mate_node, int first_type,
                 int second_type, int& type_out);
