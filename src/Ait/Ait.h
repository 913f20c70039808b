#pragma once
// The analysis model interface: the numbered view of the mesh that every
// analysis file writer and result reader works with.
//
// The analysis model is a node table and an element table, both numbered
// from 1 (entry 0 stays empty), built from the mesh level of the model
// hierarchy by AitInitialize. Only mesh faces on a geometry face become
// elements, one per layer of the face's geometric property; nodes are mesh
// vertices (corner nodes) and, with quadratic interpolation, mesh edges
// (mid-side nodes), one per layer where the parent entity carries
// connected layers. The same model is offered to the element library and
// post-processing as an elcHandle (node coordinates, element connectivity
// with bounding boxes, stored responses).
#include "Att/mrp.h"
#include "Red/red.h"

// ---------------------------------------------------------------------------
// Scalar types and enumerations

// Status of the operations of the interface: 1 success; 3 not applicable to
// this node or element kind, or invalid; 8 node number out of range; 9
// element number out of range; 11 material-property entry out of range; 0
// not found or false where an operation says so.
typedef int AitStatus;
enum {
  AIT_FAIL = 0,
  AIT_OK = 1,
  AIT_INVALID = 3,
  AIT_TOO_MANY_NODES = 4,
  AIT_BAD_NODE = 8,
  AIT_BAD_ELEM = 9,
  AIT_BAD_MAT = 11
};

typedef int aitNode;
typedef int aitElem;
typedef int aitMat;
typedef int aitGeomProp;
typedef float aitFval;

typedef enum : int { aitFalse = 0, aitTrue = 1 } aitBoolean;
typedef enum : int { aitGET = 0, aitSET = 1 } aitMode;
typedef enum : int {
  aitTRIANGLE = 0,
  aitQUADRILATERAL = 1,
  aitPENTAGONAL = 2
} AitCoreTopologyType;
typedef enum : int { aitUSERMAP = 0, aitPROFILEMIN = 1 } AitRenumberScheme;

typedef struct {
  float x, y, z;
} Ait3DVect;

// A local system: three unit vectors, first axis first.
typedef struct {
  float n1[3], n2[3], n3[3];
} aitCoordSys;

typedef struct {
  int nd0, nd1;
} aitEdge;

typedef struct {
  int mat_slot;
} aitPsnMat;

// Crack code of a face element: 0 on no crack (or without a side code), 1
// side-1 face with a mate, 2 side-2 face with a mate, 3 side-1 face
// without a mate (one-sided crack surface).
typedef struct {
  int num;   // element number
  int crk;   // crack code
  int mate;  // element number of the mate face's layer-0 element
} aitCrkElemInfo;

typedef struct {
  int num_elems;
  aitCrkElemInfo* elem_info;  // num_elems + 1 entries, 1-based
} aitCrkElemHandle;

// ---------------------------------------------------------------------------
// Table records (every field 32 bits in memory order as listed)

// One node table entry.
typedef struct _aitNodeMapping {
  union {
    Vertex* v;  // corner node
    Edge* e;    // mid-side node
  } top;
  Desc_type type;  // VERTEX or EDGE
  int num_layers;  // nodes the entity carries (1 without connected layers)
  int layer_num;   // 0-based layer of this node
  float eccent;    // offset of the layer
  // Connection of this layer to the next lower layer in eccentricity
  // order: 0 none, 1 joined without a spring, 2 rivet spring, 3 adhesive
  // spring.
  int rivet_opt;
  int rivet_node;    // node of the next lower layer a spring connects to
  int rivet_gp_num;  // geometric property whose rivet pattern matched
} aitNodeMapping;

// One element table entry.
typedef struct _aitElemMapping {
  union {
    Edge* e;
    Face* f;
    Region* r;
  } top;
  Desc_type type;     // FACE (REGION and EDGE are recognised, never made)
  int layer_num;      // 0-based layer of the face's geometric property
  float eccent;       // offset of that layer
  int el_eccent_opt;  // set by the connectivity query
} aitElemMapping;

// ---------------------------------------------------------------------------
// Module state. Owned by the module until ait_Reset; read by the queries.

extern aitNodeMapping* node_table;  // ait_num_nodes + 1 entries
// The finite-element export keeps a table of the same name; the analysis
// model's lives in namespace ait and its files name it with a
// using-declaration.
namespace ait {
extern aitElemMapping* elem_table;  // ait_num_elements + 1 entries
}
extern int ait_num_nodes;
extern int ait_num_elements;
extern int interp_order;     // 0 linear, 1 quadratic (copied at build time)
extern int global_conn_opt;  // 1 when some vertex's parent has connected layers
extern int num_tris, num_quads;  // per layer element
extern int num_bricks, num_wedges, num_pyrs, num_tets;  // always 0
// The element-library view of the model; null when no model was built
// since the last reset.
extern elcHandle* aitElc;
extern elcNodeInfo* ait_nodes;  // ait_num_nodes + 1 records
extern elcElemInfo* ait_elems;  // ait_num_elements + 1 records
// Stored responses (layout: ait_cond.h).
extern elcNodeResp* ait_node_resp;
extern int* ait_node_resp_code;
extern int ait_num_node_resp;
extern elcElemResp* ait_elem_resp;
extern int* ait_elem_resp_code;
extern int ait_num_elem_resp;
extern aitCrkElemHandle aitCrkElem;
extern elcHandle* initial_values;
extern int initial_values_exist;
extern int prev_mode;

// ---------------------------------------------------------------------------
// Build, reset and numbering

// Builds the analysis model unless the program state marks it current.
// Mode 1 also makes zeroed response storage for the current analysis type
// and prepares the crack objects; mode 0 on a rebuild leaves no stored
// responses. 1, or 3 (invalid mesh, failed count or numbering).
AitStatus AitInitialize(aitMode mode);
// Frees everything the module owns and returns it to the empty state.
void ait_Reset();

// The four build steps, in this order. The two "Table" steps and
// AitDefineNodes answer 1 or 0.
int AitDefineNodesTable();
void AitDefineElementsTable();
int AitDefineNodes();
void AitDefineElements();

// Rewrites the node table entries of one mesh vertex from number cur_node
// (crack-mate renumbering). 1, or 0 when the layer count fails.
int AitResetNodeTable(Vertex* vt, int cur_node);

// 2 when every mesh face is a triangle, quadrilateral or five-edge face,
// else 3.
int AitCheckValidMesh();

// Stable insertion sort of n floats into descending order, permuting the
// parallel index array alike.
void Ait_Pick_Sort(int n, float* value, int* value_index);

// 1 when the node is a mid-side node (no range check).
int aitMidsideNode(int ait_node);

// The mesh edge of a pair of nodes: the edge of nd0 or nd1 when either is a
// mid-side node, else the edge joining their vertices, or null.
Edge* MshEdge(aitEdge ait_edge);

// The first node number of the node's entity; the first element number of
// the element's face (its own number for a region element, else 0).
int AitCoreNodeNum(int ait_node_num);
int AitCoreElemNum(int ait_elem_num);

// The interpolation order and analysis type held by the program state
// (analysis types: 0 boundary-element solver, 1 finite-element results, 2
// STAGS, 4 ABAQUS).
void AitSetGblAnalParams(int interp_order, int gbl_analtype);
void AitGetGblAnalParams(int* interp_order, int* gbl_analtype);

// Initial values: a mesh-response record owned by the module once set.
// Set answers 1 (a previous record is freed); Get 1 with the record or 0
// when none is present.
int AitSetInitialValues(elcHandle* model_mrp);
int AitGetInitialValues(elcHandle** model_mrp);

// Prepares every three-dimensional crack object for result processing.
void InitCrkObjData();
// (Re)makes zeroed response storage for the current analysis type; 1.
int AitInitEquilState();

// Renumbering entry points: the Sloan orderings applied to the tables and
// written to "reorder.dat".
void AitReorderElements();
void AitReorderNodes();
void AitReorderShellElements();

// ---------------------------------------------------------------------------
// Counts and face node numbering

// Number of analysis nodes the mesh yields (quadratic: mid-side nodes
// too). aitTrue with the count; aitFalse when a layer count fails.
aitBoolean AitNumNodes(int quadratic, int* num_nodes);
// Number of shell elements the mesh yields.
int AitNumElements();

// The node list of a face element in its order: corner, mid-side, corner,
// ... from the start vertex of the loop's first edge use, or from a
// five-node element's straight-through corner; rewritten to the offset
// nodes of connected layers when global_conn_opt is set (then corners
// first, mid-sides after them). 1 success; 0 failure; 3 no offset node for
// a layered connection; 4 more nodes than max_nodes (the count written).
AitStatus AitGetFaceNodeNumbers(aitElemMapping* elem_tbl, int elem_num,
                                aitNodeMapping* node_tbl, float* eccent, int max_nodes,
                                int conn_opt, int* num_nodes, int* node_nums,
                                int* el_eccent_opt);

// Queries of solid elements through the element classes: node numbers,
// vertex uses (count in/out) and the total of values over the regions
// (recovery flag 2 every region, 1 those with a face on a geometry face).
// 1 success; 4 not enough room; 0 when the element class call fails.
AitStatus AitGetRegionNodeNumbers(int elem_order, Region* r, int max_nodes, int* num_nodes,
                                  int* node_nums);
AitStatus AitGetRegionVertexuses(Region* r, int* count, Vertexuse** vus);
AitStatus AitCountTotalRespVals(int recovery, int* total);

// Crack mates of an element of a result mesh, for interpolation across a
// crack (answers through the element library's hook).
int AitGetMateElements(elcElemInfo* fnd_elem, int* fnd_idx, elcElemInfo* mate_elem,
                       int* mate_idx);

#include "Ait/ait_cond.h"
#include "Ait/ait_layers.h"
#include "Ait/ait_props.h"
#include "Ait/ait_query.h"
#include "Ait/ait_renum.h"
