#pragma once
// Boundary conditions, loads and the neutral-file writers of the
// finite-element export.
//
// The boundary conditions of the model are stored per geometry vertex,
// edge and face in the global tables; the FE nodes, edges and faces carry
// the first condition number of their geometry parent (bc_num). The
// builders below turn those conditions into a constraint record per node,
// a force record per node and a distributed-load record per element face,
// which the neutral-file writers write. Every builder reads one layer of a
// condition and adds to a record the caller has cleared.
//
// Components are numbered 0 to 5: x, y, z translation, then x, y, z
// rotation. Component codes: -1 not set (the caller's value), 1 prescribed
// displacement or rotation, 2 force, 3 surface traction.
#include <cstdio>
#include <vector>

#include "Gas/gas.h"
#include "Sas/sas_surfgeom.h"

// The constraint record of one node.
typedef struct _KinBC {
  int defined;         // 1 once a prescribed value was added
  int cs_num;          // coordinate system of the prescribed values
  int comp[6];         // 1 for each prescribed component
  float disp[6];       // prescribed values, summed over the conditions
  int local;           // 1 when a local face condition constrains a translation
  int num_normal;      // stored directions, at most 3
  float normal[3][3];  // unit face normals at the node
  float fvec[3][3];    // the first in-plane unit vector of the same faces
} KinBC;

// The force record of one node.
typedef struct _NodeForceBC {
  int comp[6];  // 2 for each force component
  float force[6];
} NodeForceBC;

// The distributed-load record of one element face (or edge).
typedef struct _DistPress {
  int cs_num;
  int local;
  int element;       // owning element (elem_table, or shell_elems for a shell face)
  int element_type;  // its type code
  int type;          // 2 face, 1 edge
  int type_id;       // local face (edge) number within the element
  int eflag;         // 1 uniform, 2 sampled from a response record
  int num_nodes;     // corners sampled (3 or 4); as the caller set it when uniform
  int nodes[4];      // corner nodes of the face
  int comp[6];       // 3 for each traction component
  float press[4][6];  // one row per corner, one value per component
  float normal[3];   // unit normal of the parent geometry face at its centre
} DistPress;

// A caller's surface load on one element face (residual crack-face loads).
typedef struct _CrackResid {
  int elem_id;        // element number
  int face;           // the element's face in the system's face numbering
  int num_node;       // number of nodal values, at most 4
  float norm[3];      // face normal
  float face_tract[4];  // nodal pressures
} CrackResid;

// A node to be fixed in all three directions.
typedef struct _Constraint {
  int node_id;
} Constraint;

// Clears a record as the writers do before a builder fills it: counts,
// flags and values 0, every component code -1.
void gbl_fem_kinbc_clear(KinBC* kin);
void gbl_fem_force_clear(NodeForceBC* f);
void gbl_fem_press_clear(DistPress* dp);

// ---------------------------------------------------------------------------
// Builders

// The constraint of a node of global_nodes (shell_nodes) from the
// conditions of its faces, edges and vertex; returns the record's defined.
int gbl_fem_node_kinbc(int node, KinBC* kin, int layer);
int gbl_fem_shell_node_kinbc(int node, KinBC* kin, int layer);
// Adds one face (edge) condition layer at a node point; triad is the unit
// triad of the face at the point. 1, or 0 when its response record cannot
// be read or sampled.
int gbl_fem_face_kinbc(const float pt[3], gasFaceBCs bc, KinBC* kin, const sgCoordSys* triad);
int gbl_fem_edge_kinbc(const float pt[3], gasEdgeBCs bc, KinBC* kin);
// The force of a node of global_nodes from its vertex condition: 1 when a
// force component was added.
int gbl_fem_node_force(int node, NodeForceBC* f, int layer);
// Rewrites the flags and values of a condition given in coordinate system
// cs_num (the last cs_table entry of that number) into global components:
// a cylindrical system reads components 0, 1 (and 3, 4) as radius and
// angle in degrees. 1, or 0 (nothing changed) when no entry has the number.
int gbl_fem_transform(unsigned force[6], float val[6], int cs_num);
// The load of a face of face_table: 1 when a traction component was set.
// The shell form reads element types from shell_elems.
int gbl_fem_face_press(int face, DistPress* dp, int layer);
int gbl_fem_shell_face_press(int face, DistPress* dp, int layer);
// The load of an edge of edge_table from its edge condition.
int gbl_fem_edge_press(int edge, DistPress* dp, int layer);
// The temperature of every FE node from the model's condition, sampled
// from its response record (0 where sampling fails). 0 when the model has
// no condition with a response record.
int gbl_fem_model_bc(int layer, int unused, float* temps);
// The point at the centre of a geometry face's parameter range and the
// unit triad there.
int gbl_fem_local_sys(face_desc* f, sgCoordSys* triad, float pt[3]);

// ---------------------------------------------------------------------------
// The neutral file

// Element type names of the neutral file, by index.
extern const char* const gbl_fem_elem_types[12];

// One element as the neutral file writes it.
typedef struct _FemElemOut {
  int type;        // index into gbl_fem_elem_types
  int mat;         // material number
  int num_nodes;
  int nodes[20];
} FemElemOut;

// A cohesive element: a pair of element faces on one mesh face.
typedef struct _gblCohesiveElem {
  int face_0, face_1;  // positions in face_table (side 0 the earlier)
  int num_nodes;
  int nodes_0[9], nodes_1[9];
  int coh_mat;         // num_mats + mat_id
} gblCohesiveElem;

// The cohesive materials of the cohesive surfaces, first of each mat_id.
std::vector<cohsurfMat> gbl_fem_cohesive_materials();
// The pairs of faces of face_table on one mesh face that lies on a
// cohesive surface, in the order of the first face, then the second.
std::vector<gblCohesiveElem> gbl_fem_cohesive_elems();
// The element records of the solid form: elem_table, then the cohesive
// elements; returns their number.
int gbl_fem_process_elements(std::vector<FemElemOut>* out);
// The face number the neutral file writes for face `face` of an element
// of type code `type`; -1 for a type without a face map.
int gbl_fem_face_number(int type, int face);

// Writes the solid form (".fem") of the current FE data. The surface loads
// of the caller and the nodes to fix come on top of the model's. 1, or 0
// when the stream reports an output error. Does not close the file.
int gbl_write_femFmt(FILE* fp, const char* base, int flag, int num_resid,
                     const CrackResid* resid, int num_fixed, const Constraint* fixed);
// Writes the shell form (".sfem"), then the shell crack normals into
// base + ".nrm" (skipped when that file cannot be opened).
int gbl_write_femShellFmt(FILE* fp, const char* base, int flag, int num_resid,
                          const CrackResid* resid, int num_fixed, const Constraint* fixed);

// Section writers: each writes its marker line and its entries; 1, or 0
// on an output error.
int gbl_fem_write_count(FILE* fp, int nodes, int elems, int mats, int coords);
int gbl_fem_write_coordsys(FILE* fp, int n, const FemCoordSys* cs);
int gbl_fem_write_node(FILE* fp, int n, const FemNode* nodes);
int gbl_fem_write_element(FILE* fp, int n, const FemElemOut* elems);
// Writes the slots 0 .. n_mats of mat_table whose mesh list is not empty
// and whose kind is known, each header announcing exactly the property
// lines under it, then the cohesive materials of kind 0 and 1.
int gbl_fem_write_material(FILE* fp, int n_mats, const FemMaterial* mats, int n_coh,
                           const cohsurfMat* coh);
// The number of slot headers gbl_fem_write_material writes.
int gbl_fem_material_count(int n_mats, const FemMaterial* mats, int n_coh);
// Constraint entries: node, value, direction 'x', 'y', 'z' or 'n', and
// for 'n' the normal and in-plane vector (three floats per entry each).
// Component entries are written before normal entries.
int gbl_fem_write_kinematic_bc(FILE* fp, int n, const int* nodes, const float* disp,
                               const char* dirs, const float* normals, const float* fvecs);
// Load entries: element, face number, kind (0 normal pressure, 1
// traction), normal and values (three floats per entry each).
int gbl_fem_write_surface_pressure(FILE* fp, int n, const int* elems, const int* faces,
                                   const int* kinds, const float* normals, const float* values);
int gbl_fem_write_node_force(FILE* fp);
int gbl_fem_write_group(FILE* fp);
int gbl_fem_write_shell_group(FILE* fp);
int gbl_fem_write_shell_crack_normals(FILE* fp);

// Records the format defines that no command writes.
int gbl_fem_write_rotation(FILE* fp, int num, float value);
int gbl_fem_write_acceleration(FILE* fp, int num, float value);
int gbl_fem_write_body_force(FILE* fp, const float* temps);
int gbl_fem_write_cohesive_nodes(FILE* fp);
// One block per boundary-condition set when there is more than one set:
// "L  <name> ", the constrained and forced node directions and the loaded
// faces, then "$L  <name> ". No command writes these blocks.
int gbl_fem_write_bcgroup(FILE* fp);

// Menu commands: write the ".fem" (and for the shell command also the
// ".sfem" and ".nrm") file of the current model, chosen through the file
// box. Non-zero when every file was written.
int gbl_output_fem();
int gbl_output_fem_shell();
