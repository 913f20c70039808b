#pragma once
// The input decks of the shell-analysis program STAGS: the
// solution-control deck ("bin") and the model deck ("inp"), written into
// the coupler model file (ait_cplr.h). Every record ends with "$ (label)",
// the STAGS record label, which STAGS reads as a comment.
//
// The model deck carries the analysis model as a shell model: user points
// from the analysis nodes (plus extra nodes for the released node sets),
// spring elements for rivets, fasteners and adhesive, triangular and
// quadrilateral shell elements (triangles numbered first), wall
// configurations, material tables and loads.
#include <cstdio>

#include "Ait/Ait.h"
#include "Dgb/dgb_runstags.h"
#include "Red/red_chain.h"  // VtData

// A picked face and its level.
typedef struct {
  Face* face;
  int f_type;
} FaceData;

// The node sets that the model deck releases into extra nodes: free double
// nodes, master-slave nodes, slave nodes of a crack and of a symmetric
// crack, and crack nodes kept closed. A flag is 1 once its set was
// collected. The program's record (stags_inp_data) lives in Gbl.
typedef struct STAGSInpData {
  int free;
  int num_free_vts;
  VtData* vt_free_data;
  int num_free_faces;
  FaceData* free_face_data;
  int master_slave;
  int num_master_vts;
  VtData* vt_master_data;
  int num_slave_faces;
  FaceData* slave_face_data;
  int crack;
  int num_crack_vts;
  VtData* vt_crack_data;
  int num_faces_oneside;
  FaceData* face_crack_data;
  int symcrack;
  int num_scrk_vts;
  VtData* vt_scrk_data;
  int close;
  int num_close_vts;
  VtData* vt_close_data;
} STAGSInpData;

// An extra STAGS node and the analysis node it duplicates.
typedef struct {
  int node_num;
  int master_num;
} ExtraNodes;

// One wall configuration per distinct pair of geometric property and layer.
typedef struct {
  int gp_num;
  int layer;
  int elem;  // the first element of the pair
} WallConfig;

// One rivet configuration per distinct rivet property of a rivet node
// whose spring element type is 1.
typedef struct {
  int rivet_num;
  int node;
} RivetConfig;

// Writes the solution-control deck; 1.
int ait_writeSTAGSBin(FILE* fp, const char* model, const DgbRunSTAGS* run);
// Writes the model deck; 1, or 0 when the node sets cannot be combined, the
// equivalence file of a symmetric crack cannot be written, a reference node
// of a spring cannot be found or an element's connectivity cannot be read.
int ait_writeSTAGSInp(FILE* fp, const char* model, const DgbRunSTAGS* run,
                      const STAGSInpData* sets);

// Boundary-condition checks on records of num_comp components. Each first
// checks the record's count (a mismatch is reported and answers 0).
// NonZero: some component is marked non-zero; NonZeroTr: some force
// component is non-zero; AllKin: no force component; OneKin: at least one
// kinematic component; AllForce: every component a force component.
int ChkBCNonZero(const aitBC* bc, int num_comp);
int ChkBCNonZeroTr(const aitBC* bc, int num_comp);
int ChkBCAllKin(const aitBC* bc, int num_comp);
int ChkBCOneKin(const aitBC* bc, int num_comp);
int ChkBCAllForce(const aitBC* bc, int num_comp);

// The point condition of a node with a non-zero component; 1 with its six
// flags and values, else 0.
int STAGSPointBC(int node, int non_zero[6], int force[6], float vals[6]);
// The first edge condition about the node with a non-zero and a kinematic
// component; 1 with its flags and values, else 0.
int STAGSNodeBC(int node, int non_zero[6], int force[6], float vals[6]);
// The surface load of an element: the mean over its nodes of the three
// translation components (every node must carry a surface condition, all
// components forces, no tangential component of a local condition).
// non_zero[i] is set when |mean| > 1e-6 (compressive loads count). 1 when
// any component is marked non-zero at some node, else 0.
int STAGSElemBC(int elem, int* local, int non_zero[3], int force[3], float vals[3]);
// The U-3 records the three load loops write.
int STAGSNumNodeBCs();
int STAGSNumEdgeLoads();
int STAGSNumElemBCs();

// The analysis type (0) and element type (410) of a STAGS model; no deck
// uses them.
void GetSTAGSParams(int* anal_type, int* elem_type);

// Prints the report of a boundary condition the decks cannot carry.
void STAGS_ErrorBCs(const char* func, const char* msg);

// Which set an element's face belongs to: 1 free faces, 2 slave faces, 3
// crack faces on one side (tested in this order, each only when its flag
// is set); otherwise 4 while the symmetric-crack set is active, else 0.
int AitCheckFaces(int ait_elem_num, const STAGSInpData* pre_stags_data);

// The extra nodes of a set (the array sized to the set), numbered after
// the analysis nodes in the order free, master-slave, crack (the
// symmetric-crack set is numbered like the crack set).
void STAGSExtraFreeNodes(const STAGSInpData* sets, ExtraNodes* extra);
void STAGSExtraMasterNodes(const STAGSInpData* sets, ExtraNodes* extra);
void STAGSExtraCrackNodes(const STAGSInpData* sets, ExtraNodes* extra);
void STAGSExtraScrkNodes(const STAGSInpData* sets, ExtraNodes* extra);

// Sets *open_close to 0 when the close set holds vertex i of the crack set
// (of the symmetric-crack set when symmetric is set).
void STAGSOpenCloseNodes(int i, int symmetric, const STAGSInpData* sets, int* open_close);

// Replaces in conn (num nodes) every node that the element's set releases
// by its extra node.
void STAGS_ReplaceConn(int elem, const STAGSInpData* sets, int num, const ExtraNodes* free_nds,
                       const ExtraNodes* master_nds, const ExtraNodes* crack_nds,
                       const ExtraNodes* scrk_nds, int* conn);

// The mesh-level node number of a vertex.
int STAGSVertexNode(Vertex* vt);
