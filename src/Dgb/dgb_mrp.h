#pragma once
// The response-set (MRP) dialog: a set's name, nodes, elements and the
// response codes and values at the nodes and at the element nodes, edited
// in four spreadsheets on a working copy that only "Accept" (or "Export")
// hands back.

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
// Arrays are utl_malloc'ed and owned by the record.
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
// Most codes per node or element node and nodes per element the record
// holds.
constexpr int DGB_MRP_MAX_CODES = 25;
constexpr int DGB_MRP_MAX_ELEM_NODES = 20;

// The response-file operations of "Import" and "Export": read the file
// into the record under name (the record's arrays replaced; created 0
// when it held no set), write the record to the file.
typedef int (*DgbMRPFile)(const char* file, const char* name, dgbMRP* rec);

// Main items: 2 name, 4 node count, 6 element count, 8 BCs per node, 10
// BCs per element, 11 to 14 the buttons "Define Nodes", "Define Elements",
// "Define Node BCs", "Define Element BCs" (headless: a queued value for the
// item presses it), 15 interpolate 0 / extrapolate 1. Buttons "Import",
// "Export", "Accept", "Cancel". 1 when accepted with at least one node and
// one element: the record then holds the set (created 1, arrays new, the
// name pointing into the dialog); else 0 and the record as the buttons
// left it (an Import or Export changes it).
// Sheets (item 1 of each sub-dialog, rows and columns from 1): headless, a
// queued value N for item 1 presses the header of column N.
int DgbBlockingMRP(dgbMRP* rec, DgbMRPFile read = nullptr, DgbMRPFile write = nullptr);

// Frees the record's arrays and sets their pointers to null.
void dgb_mrp_free(dgbMRP* rec);

// The console error print of the dialog.
void dgb_mrp_error(const char* routine, const char* message);

// The response codes the dialog offers, in list order (set by the program;
// none until then).
typedef struct _DgbRespName {
  const char* resp;
  int resp_code;
} DgbRespName;
void DgbSetRespNames(const DgbRespName* names, int count);
