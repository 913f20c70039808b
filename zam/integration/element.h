// Element types and the current element.
//
// All geometric and integration work is done on one element at a time, the
// current element: ce_setup_element copies its nodes into ce_int/ce_float,
// applies the quarter-point rule to the copy, measures it, evaluates its
// centre and prepares the far-field Gauss rule with everything the kernels
// need at each Gauss point. Every ce_ routine then works on that state.
//
// Families: 1 T3, 2 Q4, 3 T6, 4 Q8. Local nodes and edges are 1-based in the
// tables; arrays of per-node or per-point values are 0-based in C++.
#pragma once

constexpr int CE_MAX_NODES = 8;
constexpr int CE_MAX_GAUSS = 3000;
enum ElementFamily { FAMILY_T3 = 1, FAMILY_Q4 = 2, FAMILY_T6 = 3, FAMILY_Q8 = 4 };

// Element-type tables, indexed by family - 1.
struct EtIndexing {
  int node_count[4];
  int edge_count[4];
  int midside_count[4];
  int corner_cycle[4][8];     // edge i runs from cycle(i) to cycle(i+1)
  int midside_of_edge[4][8];  // mid-side node of edge i, 0 when none
  int boundary_walk[4][16];   // counter-clockwise from node 1, repeated
  int loose_nodes[4][8];      // local node k takes input point loose_nodes(k)
  int identity[16];           // 1..16
};
struct EtIndexingDouble {
  double node_uv[4][8][2];
  double centroid_uv[4][2];
  double colloc_fraction[4];  // pull-in of collocation points per family
};
extern const EtIndexing et_indexing;
extern const EtIndexingDouble et_indexing_double;
extern const char et_family_names[4][3];  // "T3", "Q4", "T6", "Q8"

// family 1..4 by node count 3, 4, 6, 8 (0 otherwise); nodes = code / 10,
// variant = code mod 10.
void et_unpack(int code, int& family, int& variant, int& nodes);

struct CeInt {
  int ce_type;     // family 1..4
  int ce_nodes;    // node count
  int ce_ngauss;   // far-field Gauss points prepared
  int ce_nsing;    // printed by the dump; stays 0
  int ce_params;   // coordinates kept per Gauss point: 3 for T3, else 2
  int ce_element;  // domain element number, 0 for loose coordinates
  int ce_global[CE_MAX_NODES];
  int ce_quarter_points;  // quarter-point switch
  // mid-side nodes of the current element placed at a quarter point: its
  // mapping is then far from affine next to those corners
  int ce_quarter_nodes;
};
// Per-point arrays are [point][component]: the component varies fastest.
struct CeFloat {
  double ce_xyz[CE_MAX_NODES][3];  // after the quarter-point rule
  double ce_gp_xyz[CE_MAX_GAUSS][3];
  double ce_gp_normal[CE_MAX_GAUSS][3];
  double ce_gp_jacobian[CE_MAX_GAUSS];  // halved for T3
  double ce_gp_weight[CE_MAX_GAUSS];
  double ce_gp_uv[CE_MAX_GAUSS][3];  // area coordinates (T3) or square (xi, eta)
  double ce_gp_shape[CE_MAX_GAUSS][CE_MAX_NODES];
  double ce_gp_dshape_u[CE_MAX_GAUSS][CE_MAX_NODES];
  double ce_gp_dshape_v[CE_MAX_GAUSS][CE_MAX_NODES];
  double ce_gp_tangent_u[CE_MAX_GAUSS][3];
  double ce_gp_tangent_v[CE_MAX_GAUSS][3];
  double ce_gp_wj[CE_MAX_GAUSS];  // weight x Jacobian
  double ce_qp_window, ce_qp_fraction;
  double ce_size;  // longest edge chord
  double ce_center[3], ce_center_normal[3], ce_center_jacobian;
  double ce_phi[CE_MAX_NODES];
};
// One current element per thread: assembly threads integrate elements of
// their own (a new thread starts from a copy of the main thread's).
extern thread_local CeInt ce_int;
extern thread_local CeFloat ce_float;

// Makes an element current. node_list holds one 1-based index per node into
// coordinates (3 doubles per point, point 1 first). Bad family or node count
// is reported and counted, and the previous current element stays.
void ce_setup_element(int element, const int* node_list, const double* coordinates, int far_order,
                      int unused, int nodes, int family);
// Element 0 from loose points in boundary-walk order (3 doubles each).
void ce_define_element(int family, int unused, const double* points);
// Element 0 from points in local node order.
void ce_define_staggered_element(int family, const double* points, int nodes);
void ce_reset_far_order(int order);
void ce_set_far_gauss(int order);
void set_quarter_point_flag(int on, double window, double fraction);
void ce_define_phi(const double* values, int count);
// Enough to rebuild the element later with ce_define_staggered_element.
void ce_get_element_data(int& family, double* xyz, int& nodes);

void ce_query_nodes(int& nodes);
void ce_query_edges(int& edges);
void ce_query_size(double& size);
void ce_query_uv_nodes(double* uv, int& nodes);  // 2 per node
void ce_query_cw_integral_order(int& nodes, int* order);
void ce_centroid_uv(double* uv);
void ce_dump();

// Evaluation at natural coordinates uv = (u,v) of the current element.
// Vectors have 3 doubles; a frame Q is 3 x 3 by columns (e1, e2, e3 = normal).
void ce_uv_to_xyz(const double* uv, double* xyz);
void ce_uv_to_ni(const double* uv, double* N);
void ce_uv_to_phi(const double* uv, double& phi);
void ce_uv_of_node(int k, double* uv);
// Step, as a fraction of the way to the centroid in natural coordinates,
// from a crack-front node to the point that stands in for it where the
// quarter-point mapping is singular.
constexpr double CE_FRONT_STEP = 0.05;
// uv moved CE_FRONT_STEP of the way towards the current element's centroid.
void ce_uv_off_front(const double* uv, double* at);
// At a point where the mapping is singular (a crack-front node) the normal is
// the one a step off the front, the jacobian the (zero) one of the point.
void ce_uv_to_xyz_ni(const double* uv, double* xyz, double* normal, double& jacobian, double* N);
void ce_uv_to_cartesian(const double* uv, double* xyz, double* normal, double& jacobian);
void ce_uv_to_q(const double* uv, double* Q);
// Whether the mapping is regular at uv: both tangents non-zero and not near
// parallel. It is not along a crack front, where the mid-side nodes of the
// edges leaving the front sit at the quarter points.
bool ce_uv_is_regular(const double* uv);
// d = (x_u, x_v), dd = (x_uu, x_vv, x_uv).
void ce_uv_to_xyz_tangents(const double* uv, double* xyz, double* d, double* dd);
// table: column 1 N_k, 2 dN_k/dx', 3 dN_k/dy' (x', y' along e1, e2), leading
// dimension ld.
void ce_uv_to_xyz_taylor_tang(const double* uv, double* xyz, double* Q, int ld, double* table,
                              double* xu, double* xv);
void ce_uv_to_xyz_taylor(const double* uv, double* xyz, double* Q, int ld, double* table);
// table: N_k, dN_k/du, dN_k/dv (ld must be 8).
void ce_uv_to_param_taylor(const double* uv, double* xyz, double* Q, int ld, double* table);
// n points at points + ldc i; N at N + ldn i; xyz and normals 3 per point.
void vec_ce_uv_to_xyz_ni(int n, const double* points, int ldc, int ldn, double* xyz,
                         double* normals, double* jacobians, double* N);
void ce_edge_param(int edge, double t, double* uv);
void ce_uv_on_edge(const double* uv, int edge, int& flag);
