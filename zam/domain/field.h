// The solver domain: fixed-capacity arrays in named global blocks, created
// zeroed at start. Numbers are 1-based; array index = number - 1. The C
// arrays are declared [element][slot][component] so that, as in the record
// layout, the component varies fastest.
#pragma once

constexpr int MAX_NODES = 100000;
constexpr int MAX_ELEMENTS = 100000;
constexpr int MAX_SLOTS = 8;
constexpr int MAX_USES = 800000;
constexpr int MAX_REGIONS = 40;
// Collocation points per element: one per slot and side, so that an
// interface element of eight nodes collocated off every node has room for
// the points of both its regions.
constexpr int MAX_COLLOC = 2 * MAX_SLOTS;

struct FieldInt1 {
  int n_nodes;
  int n_elements;
  int n_uses;
  int max_element_nodes;
  int element_type[MAX_ELEMENTS];
  int element_node_count[MAX_ELEMENTS];
  int element_nodes[MAX_ELEMENTS][MAX_SLOTS];
  int node_first_use[MAX_NODES];
  int node_last_use[MAX_NODES];
  int use_element[MAX_USES];
  int use_shape[MAX_USES];
  int use_node[MAX_USES];
  int element_active[MAX_ELEMENTS];
  int u_dof[MAX_ELEMENTS][MAX_SLOTS][3];
  int p_dof[MAX_ELEMENTS][MAX_SLOTS][3];
  int element_colloc_count[MAX_ELEMENTS];
  int bc_kind[MAX_ELEMENTS][MAX_SLOTS][3];
  int element_eqn[MAX_ELEMENTS][MAX_SLOTS][2][3];
};

struct FieldInt2 {
  int colloc_eqn[MAX_ELEMENTS][MAX_COLLOC][3];
  int colloc_type[MAX_ELEMENTS][MAX_COLLOC];
  int colloc_node[MAX_ELEMENTS][MAX_COLLOC];
  int node_class[MAX_NODES];
  int element_mate[MAX_ELEMENTS];
  int colloc_approach[MAX_ELEMENTS][MAX_COLLOC];
  int colloc_tent[MAX_ELEMENTS][MAX_COLLOC];
  int node_mate[MAX_NODES];
  int element_regions[MAX_ELEMENTS][2];
  int colloc_region[MAX_ELEMENTS][MAX_COLLOC];
  int use_sector_master[MAX_USES];
  int use_bc_side[MAX_USES];
};

struct FieldReal {
  double node_xyz[MAX_NODES][3];
  double element_p[MAX_ELEMENTS][MAX_SLOTS][3];
  double element_u[MAX_ELEMENTS][MAX_SLOTS][3];
  double colloc_uv[MAX_ELEMENTS][MAX_COLLOC][2];
  double bc_value[MAX_ELEMENTS][MAX_SLOTS][3];
  double colloc_xyz[MAX_ELEMENTS][MAX_COLLOC][3];
  double colloc_free_term[MAX_ELEMENTS][MAX_COLLOC][9];
  double colloc_normal[MAX_ELEMENTS][MAX_COLLOC][3];
  double colloc_direction[MAX_ELEMENTS][MAX_COLLOC][3];
  double domain_tol;
  double element_centroid[MAX_ELEMENTS][3];
  double max_abs_coord;
  double traction_scale;
};

struct FieldLaplaceReal {
  double use_phi[MAX_ELEMENTS][MAX_SLOTS];
  double use_flux[MAX_ELEMENTS][MAX_SLOTS];
};

extern FieldInt1 field_int1;
extern FieldInt2 field_int2;
extern FieldReal field_real;
extern FieldLaplaceReal field_laplace_real;
