#pragma once
// The finite-element view of the current model: one global table of
// nodes, one of elements, one of element faces and one of element edges,
// the materials with their temperature-dependent property sets, the
// coordinate systems, the groups, the cohesive surfaces and, for shell
// models, a shell mesh with the node groups of its cracks.
//
// gbl_fem_initialize builds everything from the mesh level of the model
// and the global attribute tables; gbl_fem_done releases it. A node's
// position in global_nodes and an element's position in elem_table are
// the numbers of every FE file written or read back. All positions and
// numbers are 0-based; arrays come from the program's heap (utl_malloc).
#include <vector>

#include "Gas/gas.h"
#include "Gbl/gbl_fem_hash.h"

struct region_desc;
struct face_desc;
struct edge_desc;
struct vertex_desc;

// ---------------------------------------------------------------------------
// Records

// One FE node (an entry of global_nodes or shell_nodes).
struct FemNode {
  int index;          // own position; for a shell node its node number
  int num_inst;       // mesh-local nodes merged into this node
  int* inst_msh;      // num_inst mesh numbers (-1: copied from the shell mesh)
  int* inst_local;    // 2 x num_inst: (local, -1) corner, (a, b) mid-side
  float x, y, z;
  int kind;           // 0 corner, 1 mid-side
  int ent_id;         // id of the mesh vertex (kind 0) or edge (kind 1); -1 none
  void* ent;          // that mesh vertex or edge, null when none
  int parent_type;    // desc_type of the geometry-level parent; -1 none
  void* parent;       // the geometry-level parent, null when none
  int num_edges, max_edges;
  int* edges;         // positions in edge_table (capacity 5, grows by 5)
  int num_faces, max_faces;
  int* faces;         // positions in face_table (capacity 5, grows by 5)
  int num_elems, max_elems;
  int* elems;         // pairs (element, position in the element); capacity 8, +5
  int bc_num;         // first boundary-condition number of a vertex parent; -1
};

// One FE element (an entry of elem_table or shell_elems).
struct FemElem {
  int type;           // elcElemType code (solid) or neutral-file shell type
  int msh_num;        // volume mesh (FE domain) number; 1 for shell elements
  int num_nodes;
  int nodes[20];      // global node positions or shell node numbers; rest 0
};

struct FemFace {
  int index;
  int num_nodes;      // 3, 4, 6 or 8
  int nodes[9];
  int num_uses;       // always 1
  int elem;           // owning element
  int local_face;     // face number within the element; 0 for a shell face
  face_desc* mesh_face;
  int parent_type;    // -1 when none
  void* parent;
  int bc_num;         // first boundary-condition number of a face parent; -1
  int solid;          // 1 solid element face, 0 shell face
};

struct FemEdge {
  int index;
  int num_nodes;      // 2 or 3 (end, end, middle)
  int nodes[3];
  int num_uses;       // always 1
  int uses[1][2];     // (owning element, edge number within the element)
  edge_desc* mesh_edge;
  int parent_type;    // -1 when none
  void* parent;
  int bc_num;         // first boundary-condition number of an edge parent; -1
  int solid;          // 1 solid, 0 shell
};

// A material record of the global table: the handle (ref_temp, ref_mat)
// and the name. Copies share the handle with the table.
typedef gasMatProps FemTempSet;

// Most temperature-dependent property sets kept per material.
constexpr int FEM_MAX_TEMP_SETS = 20;

struct FemMaterial {
  int num_msh, max_msh;
  int* msh_list;      // mesh numbers of the regions of this material (+100)
  FemTempSet mat;     // the base material
  int mat_num;        // its number in the global table
  int num_temp;       // at most FEM_MAX_TEMP_SETS
  FemTempSet* temp;   // FEM_MAX_TEMP_SETS + 1 entries, sorted by ref_temp
};

struct FemCoordSys {
  char name[32];
  int num;            // number in the global table
  int type;           // 0 Cartesian, 1 cylindrical, 2 spherical
  float origin[3];
  float axis1[3], axis2[3], axis3[3];
  float T[9];         // row-major: T[r][i] = component r of unit axis i
  float a, b, c;      // rotation angles about x, y, z (degrees)
};

struct FemGroup {
  char name[32];
  int num_vt, num_et, num_ft, num_rg;
  HashPtrTable vt_table, et_table, ft_table, rg_table;
};

struct FemIndexList {
  char name[32];
  int kind;           // 0 node set, 1 element set
  int num;
  int* list;
};

struct FemShellNodeGroup {
  char name[32];      // "crack_nodes_%d"
  int kind;           // 0
  int num, max;
  int* nodes;         // node numbers (capacity 200, grows by 200)
  float* normals;     // 3 per node
};

struct FemCohesiveSurface {
  char name[32];
  cohsurfMat mat;
  float normal[3];
  int num_vt, num_et, num_ft;
  HashPtrTable vt_table, et_table, ft_table;
};

struct FemCohesiveNode {
  int msh_num;
  int mat;            // mat_table position of the mesh, -1 when none
  int node;           // global node
  int partner;        // node on the other side of the surface, or -1
};

struct FemCohesiveNodeSet {
  char name[32];
  float normal[3];
  int num, max;
  FemCohesiveNode* nodes;
};

// ---------------------------------------------------------------------------
// Tables

extern FemNode* global_nodes;
extern int num_global_nodes;
extern FemNode* shell_nodes;
extern int num_shell_nodes;
extern FemElem* elem_table;
extern int num_elems;
extern FemElem* shell_elems;
extern int num_shell_elems;
extern FemFace* face_table;
extern int num_faces;
extern FemEdge* edge_table;
extern int num_edges;
extern FemMaterial* mat_table;       // num_mats + 1 slots, 0 .. num_mats valid
extern int num_mats;
extern FemCoordSys* cs_table;
extern int num_coords;
extern FemGroup* group;
extern int num_groups;
extern FemIndexList* node_group;
extern int num_node_groups;
extern FemIndexList* elem_group;
extern int num_elem_groups;
extern FemShellNodeGroup* shell_node_group;
extern int num_shell_node_groups;
extern FemCohesiveSurface* cohesive_surface;
extern int num_cohesive_surface;
extern FemCohesiveNodeSet* cohesive_nodes;
extern int num_cohesive_nodes;
extern region_desc** grp_reg;        // crack-front regions with a volume mesh
extern int* crk_num_reg;             // the number of each one's crack
extern int num_grp_reg;
extern int* local_global_node;       // num_mesh x mesh_max_node, -1 unmapped
extern int mesh_max_node;
extern int num_mesh;
extern int gbl_fem_initialized;      // -1 none built, else the last mode
extern elcHandle* fem_dsp_mrp;       // FE results response set
struct FemAitNodeMapRec;             // Gbl/gbl_ffr.h
extern FemAitNodeMapRec* fem_ait_node_map;  // analysis-node map of the FE results
extern int fem_node_cnt;             // its entries in use

extern HashPtrTable vt_hash;               // mesh vertex id -> mesh vertex
extern HashPtrTable et_hash;               // mesh edge id -> mesh edge
extern HashNodeTable local_node_hash;      // (mesh, local) -> mesh-node position
extern HashMidNodeTable local_midnode_hash;  // (mesh, a, b) -> global mid-side node
extern HashEdgeVtsTable edge_vts_hash;     // vertex-id pair -> mesh edge
extern HashFaceVtsTable face_vts_hash;     // 3 or 4 vertex ids -> mesh face
extern HashFaceParentTable face_parent_hash;  // parent id -> first face position
extern HashGlobalCntTable node_cnt_hash;   // mesh vertex id -> global node
extern HashGlobalCntTable midnode_cnt_hash;  // mesh edge id -> mid-side global node

// ---------------------------------------------------------------------------
// Build and release

// Builds the FE data: 1, or 0 with a message when the shell mesh, the
// nodes, the elements or the incidence fail. Mode 0 linear, 1 quadratic;
// 2 and 3 are 0 and 1 without cohesive surfaces, groups, boundary-condition
// numbers and coordinate systems. shell_flag 1 exports the one unmeshed
// region as a shell with the solid meshes. Data already built go first.
int gbl_fem_initialize(int mode, int shell_flag);
// Releases every table and hash table and the FE results data; a second
// call does nothing.
void gbl_fem_done();
// Frees the FE results response set, when there is one.
void gbl_fem_dsp_mrp_done();
// 1 with the FE results response set in *mrp; 0 (*mrp null) when none is
// loaded.
int gbl_fem_get_mrp(elcHandle** mrp);

// ---------------------------------------------------------------------------
// Accessors and helpers

int gbl_fem_num_nodes();
// 1 and the mat_table position of the first material whose mesh list
// holds msh_num; 0 (out untouched) when none does.
int gbl_fem_msh_mat(int msh_num, int* mat);
// The file name cut before the token equal to stop (tokens split at any
// character of delims, joined with "."). A static 80-character buffer,
// overwritten by the next call.
char* gbl_output_basename(const char* name, const char* delims, const char* stop);

// T[r][i] = dot(A row r, B row i) for 3 x 3 row-major bases.
void MakeTransMatrix(const float* A, const float* B, float* T);
// Rotation angles (radians) about x, y and z of T = Rx(a) Ry(b) Rz(c).
void TransformRotationAngles(const float* T, float* a, float* b, float* c);
// Sets cs->T and the angles (radians) from the three axes: 1, or 0 (both
// untouched) when an axis has zero length.
int DefineTransRot(FemCoordSys* cs);

// The sub-domain regions that can hold a volume mesh, in walking order:
// every region but the first (the outer region) and the crack voids.
std::vector<region_desc*> gbl_fem_sdm_regions();

// The materials, cohesive surfaces, boundary-condition numbers and
// coordinate systems of gbl_fem_initialize (each has no failure).
void gbl_fem_define_materials();
void gbl_fem_define_cohesive(int mode);
void gbl_fem_define_bc_nums();
void gbl_fem_define_coords();

// Appending to the growing lists of a node: an instance (mesh, a, b),
// an edge, a face, an element use (element, position in the element).
void gbl_fem_node_add_instance(FemNode* node, int msh, int a, int b);
void gbl_fem_node_add_edge(FemNode* node, int edge);
void gbl_fem_node_add_face(FemNode* node, int face);
void gbl_fem_node_add_elem(FemNode* node, int elem, int pos);
// Appends a record to a cohesive node set, growing it when full.
void gbl_fem_cohesive_add(FemCohesiveNodeSet* set, int msh, int mat, int node, int partner);
// Frees the arrays a node owns (not the node itself).
void gbl_fem_node_free(FemNode* node);

// Reports a failed build step: the message hook at level 0 and the echo
// line (with "\n") under the console-echo rule.
void gbl_fem_fail(const char* message, const char* echo_line);

#include "Gbl/gbl_fem_mesh.h"
#include "Gbl/gbl_fem_out.h"
