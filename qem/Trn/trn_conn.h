#pragma once
// The neutral mesh file read into memory, and its boundary shell: the
// steps of Trn_ConnToShell and Trn_Conn2DToShell, for their tests and the
// translators.
#include <cstdio>
#include <vector>

#include "Trn/trn.h"
#include "Trn/trn_faces.h"

// The longest line (without its end) the neutral mesh file may hold.
#define TRN_CONN_LINE 126
// The ASCII model a volume mesh's conversion leaves in the current folder.
#define TRN_CONN_MOD "tmp_conn.mod"

struct TrnConnElem {
  int count;      // node count as written
  int nodes[10];  // the first `count` node numbers
};

struct TrnConnMesh {
  int dim = 3;                     // 3 volume mesh, 2 shell mesh
  std::vector<TrnConnElem> elems;  // in file order
  std::vector<NodeInfo> nodes;     // one per node number read, ascending
};

struct TrnConnShell {
  int full_faces = 0;          // faces of all elements (volume mesh)
  std::vector<Conn2d> faces;   // patches, in order
  std::vector<Conn1d> edges;   // lines, in order
  std::vector<int> nodes;      // points, in order
};

// Reads a whole neutral mesh; a header of four fields with 2 or 3 as the
// last sets the kind, else asked_dim does. False after a line naming the
// file, the line and the problem, when the file is outside the format
// (counts, node numbers, lines too long or missing).
bool trn_read_conn(FILE* fp, const char* name, int asked_dim, TrnConnMesh* mesh);
// The patches, lines and points of a mesh read, with the progress lines.
TrnConnShell trn_conn_shell(const TrnConnMesh& mesh);
