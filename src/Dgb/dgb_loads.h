#pragma once
// The dialogs of the load pages: boundary conditions layer by layer, their
// read-only displays, BC sets, coordinate systems, the face-system
// rotation and response sets. Each answers 1 on Accept and 0 on Cancel (the
// record as it was); texts belong to the dialog until its next run. Items
// are numbered as in every form of this module: field k (from 0) of a
// dialog is item 2 k + 1, its label item 2 k. Queued answers: dgb_hook.h.

// The name (and the layer count) of a new boundary condition.
typedef struct _dgbNewBC {
  char* name;
  int layers;
} dgbNewBC;
// Items 1 name, 3 layers (at least 1).
int DgbBlockingNewFaceBC(dgbNewBC* rec);
int DgbBlockingNewEdgeBC(dgbNewBC* rec);
int DgbBlockingNewVertBC(dgbNewBC* rec);
// Item 1 name.
int DgbBlockingNewModelBC(dgbNewBC* rec);

// A model BC (one layer).
typedef struct _dgbBCmodel {
  char* name;
  int bc_setid;
  int model_bc;
  float x_rot, y_rot, z_rot;
  float x_acc, y_acc, z_acc;
  int mrp_num;
} dgbBCmodel;

// One layer of a face or edge BC (layer_num from 1). disp_trac: 0
// displacement (rotation), 1 traction (moment).
typedef struct _dgbBCface {
  char* name;
  int num_layers;
  int layer_num;
  int global_local;
  int cs_num;
  int bc_setid;
  int mrp_num;
  int disp_trac0;
  float unif0;
  int disp_trac1;
  float unif1;
  int disp_trac2;
  float unif2;
  int disp_trac3;
  float unif3;
  int disp_trac4;
  float unif4;
  int disp_trac5;
  float unif5;
} dgbBCface;
typedef dgbBCface dgbBCedge;

// One layer of a vertex BC.
typedef struct _dgbBCvt {
  char* name;
  int bc_setid;
  int num_layers;
  int layer_num;
  int global_local;
  int cs_num;
  int disp_trac0;
  float unif0;
  int disp_trac1;
  float unif1;
  int disp_trac2;
  float unif2;
  int disp_trac3;
  float unif3;
  int disp_trac4;
  float unif4;
  int disp_trac5;
  float unif5;
} dgbBCvt;

// Called on "Prev Layer" / "Next Layer" with the shown record and the new
// layer (0-based); it loads the new layer into the record (an editing pager
// stores the shown one first).
typedef void (*DgbBCfacePager)(dgbBCface* rec, int new_layer);
typedef void (*DgbBCvtPager)(dgbBCvt* rec, int new_layer);
typedef void (*DgbBCmodelPager)(dgbBCmodel* rec, int new_layer);

// Buttons "Accept", "Prev Layer", "Next Layer", "Cancel", from the 0-based
// layer first of layers.
// Face and edge items: 1 name, 3 layer (shown), 5 global 0 / point local
// 1 / user 2, 7 coordinate system, 9 BC set, 11 response set, then for
// degree of freedom i the choice at 13 + 4 i and the value at 15 + 4 i.
int DgbBlockingFaceBC(dgbBCface* rec, int first, int layers, DgbBCfacePager pager);
int DgbBlockingEdgeBC(dgbBCedge* rec, int first, int layers, DgbBCfacePager pager);
// Vertex items: 1 name, 3 layer, 5 frame, 7 coordinate system, 9 BC set,
// then the choices at 11 + 4 i and the values at 13 + 4 i.
int DgbBlockingVertBC(dgbBCvt* rec, int first, int layers, DgbBCvtPager pager);
// Model items: 1 name, 3 BC set, 5 kind (0 none, 1 rotation, 2
// acceleration), 7..11 rotation, 13..17 acceleration, 19 response set.
int DgbBlockingModelBC(dgbBCmodel* rec, DgbBCmodelPager pager);

// The read-only displays: buttons "Dismiss", "Prev Layer", "Next Layer";
// nothing is stored into the record. 0 always.
int DgbBlockingShowFaceBC(dgbBCface* rec, int layers, DgbBCfacePager pager);
int DgbBlockingShowEdgeBC(dgbBCedge* rec, int layers, DgbBCfacePager pager);
int DgbBlockingShowVertBC(dgbBCvt* rec, int layers, DgbBCvtPager pager);
int DgbBlockingShowModelBC(dgbBCmodel* rec);

// A BC set's name (item 1).
typedef struct _DgbBCSet {
  char* name;
} DgbBCSet;
int DgbBlockingBCSet(DgbBCSet* rec);

// A coordinate system (type 0 cartesian, 1 cylindrical, 2 spherical; the
// local x or r axis, then the local y or theta axis; rotations thxy, thyz,
// thzx; vec_rot 0 use the axes, 1 use the rotations). Items: 1 type,
// 3 name, 6, 8, 10 origin, 11 vec_rot, 14 .. 18 and 21 .. 25 (every
// second) the two local axes, 28, 30, 32 the rotations. Built anew on
// every call (dgb_attr.cpp).
typedef struct _DgbCoordSys {
  char* name;
  int type;
  float origin[3];
  float local[6];
  float rot[3];
  int vec_rot;
} DgbCoordSys;
int DgbBlockingCoordSys(DgbCoordSys* rec);

// "ROTATE COORDINATE SYSTEM": item 2 "rotation" (degrees).
int DgbBlockingRotation(float* rot_ang);

// A response set as the dialog holds it.
typedef struct _NodePoint {
  int id;
  float x, y, z;
} NodePoint;
typedef struct _ElemData {
  int id;
  int type;
  int mat;
  int num_nodes;
  int conn[20];
} ElemData;
typedef struct _NodeValues {
  int node_id;
  int real_resp;
  float resp_value[25];
} NodeValues;
typedef struct _ElemValues {
  int elem_id;
  int real_resp;
  float resp_value[20][25];
} ElemValues;
typedef struct _dgbMRP {
  int created;
  char* name;
  int num_nodes;
  int num_elems;
  int num_node_values;
  int num_elem_values;
  int num_crk_elems;
  int extrapolate;
  NodePoint* nodes;
  ElemData* elems;
  int* node_resp_codes;
  NodeValues* node_values;
  int* elem_resp_codes;
  ElemValues* elem_values;
} dgbMRP;
// Most codes per node or element and nodes per element the record holds.
constexpr int DGB_MRP_MAX_CODES = 25;
constexpr int DGB_MRP_MAX_ELEM_NODES = 20;
// Item 1 the name, item 3 a file name; buttons "Accept", "Import",
// "Export", "Cancel". "Import" replaces the record by the file's set
// through the reader, "Export" writes the record through the writer (both
// given by the caller, either may be null); the tables travel unchanged
// otherwise.
typedef int (*DgbMRPFile)(const char* file, const char* name, dgbMRP* rec);
int DgbBlockingMRP(dgbMRP* rec, DgbMRPFile read = nullptr, DgbMRPFile write = nullptr);
