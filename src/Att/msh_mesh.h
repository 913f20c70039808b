#pragma once
// The volume mesh of one region: nodes with coordinates and elements that
// refer to them, kept by the global mesh table and saved in the model file.
#include <cstdio>

// A node. vt_cnt is the id of the mesh-level vertex the node stands on, -1
// when there is none. local_id is working space of the meshers; it is not
// saved, and reads back as 0.
struct _mshMesh3dPt {
  int local_id;
  int vt_cnt;
  float x, y, z;
};

constexpr int MSH_MAX_ELEM_NODES = 20;

// An element: the first num_nodes entries of vec_nodes refer to nodes of
// the same record.
struct _mshEl3d {
  int elm_type;
  int msh_num;
  int num_nodes;
  int vec_nodes[MSH_MAX_ELEM_NODES];
};

struct _mshMesh3d {
  int num_nodes;
  int num_elems;
  _mshMesh3dPt* coo_nodes;  // num_nodes entries (null when there are none)
  _mshEl3d* con_elems;      // num_elems entries (null when there are none)
};
typedef _mshMesh3d* mshMesh3dHandle;

// A record with zeroed arrays of nd nodes and el elements (each with one
// spare zeroed entry behind it, as mshRead makes them). A count of 0 or
// below gives a null array and a count of 0.
mshMesh3dHandle mshNewRep(int nd, int el);

// Releases the arrays and the record.
void mshFreeRep(mshMesh3dHandle msh);

// Writes the record, binary when ascii is 0, one value per line otherwise.
// The element and node groups are saved only when both counts are above 0;
// otherwise the record is its header and counts, and it reads back with
// those counts and null arrays.
// 1 on success, 0 when the record cannot be written (an element with more
// than 20 nodes, an output error); a message says why.
int mshWrite(FILE* fp, int ascii, mshMesh3dHandle msh);

// Reads a record written by mshWrite into a new record stored in *msh.
// 1 on success (also for an empty mesh). 0 when the header is missing or
// foreign, or the file is truncated or holds impossible counts or node
// references; then *msh is null, nothing is left allocated and a message
// names the problem.
int mshRead(FILE* fp, int ascii, mshMesh3dHandle* msh);
