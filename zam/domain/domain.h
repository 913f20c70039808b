// Builders, queries, iterators and predicates over the solver domain, the
// crack classification of its nodes and elements and the reduction of
// quadratic elements to linear ones.
#pragma once
#include "field.h"

// builders
void cd_clear_domain(int number);
void cd_define_node(int node, const double* xyz);
void cd_define_element(int element, int count, const int* nodes);
void cd_element_regions(int element, int region1, int region2);
void cd_simple_bc(int element, int slot, int axis, int kind, double value);
void cd_xyz_bc(int element, int slot, const int* kinds, const double* values);
void cd_finish_domain(int& errors);
// Whether every slot of every element names a defined node. The later steps
// index by these node numbers, so the run must not go on otherwise. Slots
// that the last cd_finish_domain did not see are reported here as counted
// errors naming the element and the node.
bool cd_domain_usable();
// Whether a cd_finish_domain came after the last node or element defined.
bool cd_domain_finished();

// queries
bool node_in_use(int node);
bool element_in_use(int element);
bool valid_use(int use, int& element, int& slot);
void cd_find_use(int node, int element, int& use);
void cd_find_position(int node, int element, int& slot);
void cd_count_elements(int& count);
void cd_stat();

// iterators: the cursor starts at 0
void cd_init_use_loop(int& cursor);
bool cd_next_use(int& cursor, int& use, int& element, int& slot);
void cd_init_node_loop(int& cursor);
bool cd_next_node(int& cursor, int& node);

// predicates; region 0 is the exterior
bool interior_region(int region);
bool exterior_region(int region);
bool exterior_element(int element);
bool interior_element(int element);
int region_el(int element);
int cd_get_bc_side(int element);
void cd_get_sides(int element, int& side_a, int& side_b);
bool crack_element(int element);
bool biregion_node(int node);
bool multiregion_node(int node, int& count);
double region_orientation(int region, int element);
// collocation point `slot` of `element` against a target element
double colloc_orientation(int slot, int element, int target);
bool collocation_check(int slot, int element, int type);
bool colloc_element_check(int slot, int element, int type, int target, double& orientation);

// element services
// Makes the element current (element.h) with its collocation points in the
// point set and its nodal potentials.
void cd_choose_element(int element);
// Unit normal of the element at one of its nodes and the shorter of the two
// boundary edges there. A normal that cannot be formed ends the run through
// halt_if_errors.
void cd_normal_and_edge_at_node(int element, int slot, double* normal, double& edge);

// crack classification and element order
void cd_compute_centroids();
void cd_find_element_mate();
void cd_find_node_mate();
void cd_evaluate_crack_stat();
void cd_independent_traction_sectors();
void cd_activate_all_elements();
void cd_get_node_types(int element, int* counts);  // counts[0..8]
bool cd_test_element(int element, int selection);
using ElementTest = bool (*)(int element, int selection);
void cd_linear_elements(ElementTest test, int selection);

// crack classes of nodes
enum NodeClass {
  NODE_NONE = 0, NODE_TIP = 1, NODE_FACE = 2, NODE_FRONT = 3,
  NODE_EDGE = 4, NODE_BRANCH = 5, NODE_NONCRACK = 6
};
