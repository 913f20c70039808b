#pragma once
// Mesh-response records (".mrp"): a finite-element mesh with values at its
// nodes and at the nodes of its elements (displacements, tractions,
// stresses, ... named by response codes). Results, distributed loads and
// load cases travel between runs and between parts of the program in this
// form.
//
// A record is in file form as read and as written: nodes in file order,
// element connectivity by node numbers, element boxes zero, no hash table
// and no k-d tree. The response-set code turns it into query form (node
// positions in the connectivity, boxes, tolerance, hash table, k-d tree)
// before point queries, and back before writing.
//
// File layout (binary: 32-bit little-endian ints and floats; ASCII: one
// value per line through the attribute converters):
//   header "%+ Creator: mrpWrite() [tol=<tol>]"
//   num_elems, num_nodes, num_fvs_per_node, num_fvs_per_elem,
//   num_crk_elems, extrapolate
//   and, when there are nodes and elements:
//   per element: elem_num, mat_num, elem_type, num_nodes, connectivity
//   per node: node_num, x, y, z
//   node value codes, then per node: node_num, real_resp, values
//   element value codes, then per element: elem_num, num_nodes, real_resp,
//     values node after node
//   per crack element: position, flag
// The version-2.1 layout has four counts, no crack elements and no switch,
// node values as (code, value) pairs and per element its codes in place of
// real_resp.
#include <cstdio>

#include "Geo/kdtree.h"
#include "Utl/hash.h"

struct Elc3DVect {
  float x, y, z;
};

typedef struct _elcNodeInfo {
  int node_num;  // -1: a placeholder, not written
  Elc3DVect coords;
} elcNodeInfo;

typedef struct _elcNodeResp {
  int node_num;       // -1: a placeholder, not written
  int real_resp;      // nonzero when the node carries real values
  float* resp_value;  // num_fvs_per_node values
} elcNodeResp;

typedef struct _elcElemInfo {
  int elem_num;   // -1: a placeholder, not written
  int elem_type;  // element type code (Elc/elc_types.h)
  int mat_num;
  int num_nodes;       // at most ELC_MAX_ELEM_NODES
  int* connectivity;   // num_nodes node numbers (query form: node positions)
  Elc3DVect max, min;  // bounding box (query form only)
} elcElemInfo;

typedef struct _elcElemResp {
  int elem_num;  // -1: a placeholder, not written
  int num_nodes;
  int real_resp;
  float** resp_value;  // num_nodes arrays of num_fvs_per_elem values
} elcElemResp;

// Most values per node a record may carry.
constexpr int MRP_MAX_NODE_VALUES = 32;

typedef struct _elcHandle {
  float tol;  // point-location tolerance; 0 until set
  int num_nodes;
  elcNodeInfo* node_info;  // num_nodes entries
  elcNodeResp* node_resp;  // num_nodes entries
  int num_fvs_per_node;
  int* node_resp_code;  // num_fvs_per_node codes
  int num_elems;
  elcElemInfo* elem_info;  // num_elems entries
  elcElemResp* elem_resp;  // num_elems entries
  int num_fvs_per_elem;
  int* elem_resp_code;  // num_fvs_per_elem codes
  int num_crk_elems;
  int* crk_elems;       // positions in elem_info
  int* crk_elem_flags;  // matched against the crack flag of a point query
  int extrapolate;
  int hash_created;
  HashTable hash;  // node numbers -> node positions
  int kdtree_created;
  KDTreeEntry* kdtree;  // element boxes
  // The point search's index of the crack elements' boxes, made on the first
  // query by crack flag and released with the record. Copies of a record
  // start without one.
  void* crk_index;
  void (*crk_index_free)(void* index);
  // Optional, set by a caller on its own copy of a record: per element
  // position, elem_value_stride pointers to what the caller reads of a
  // found element (its nodes' value arrays, then its own per node; a null
  // first entry: none given). Point location only asks for them ahead.
  const float* const* elem_values;
  int elem_value_stride;
} elcHandle;

// Writes the record, binary when ascii is 0, ASCII otherwise. Entries
// numbered -1 are left out: a node goes when its node_info or (with node
// values) its node_resp entry is numbered -1, an element likewise with its
// elem_resp entry, and crack entries of elements left out go too; the
// counts written are those of what is written, and crack positions are
// renumbered to match. A record without nodes or without elements is its
// header and counts only.
// 1 on success; 0 when the record cannot be written in a form the reader
// takes back (more than 32 values per node, an element of more than 20
// nodes; then nothing is written) or on an output error, after a message.
int mrpWrite(FILE* fp, int ascii, elcHandle* mrp);

// Reads a record written by mrpWrite into a new record stored in *mrp; the
// record is in file form, tol 0. 1 on success. 0, with *mrp null and a
// message naming the problem, when the header is missing or foreign, the
// record has no nodes or no elements, or the file is truncated or holds
// counts the record cannot take (more than 32 values per node, more than 20
// nodes per element, more groups than the file has bytes for). A record
// without any values is taken, after "MRP has no response data or field
// values!" under the console-echo rule.
int mrpRead(FILE* fp, int ascii, elcHandle** mrp);

// The same for the version-2.1 layout (model files of version 2.0 and 2.1).
// Node value codes are those of the last node group, element value codes
// those of the last element group; every element's real_resp is 1.
int mrpRead_vers_2_1(FILE* fp, int ascii, elcHandle** mrp);

// Releases the record with all its arrays and its hash table. Null is
// accepted. Arrays may be partly filled (null where absent).
void mrpFreeRep(elcHandle* mrp);
