#pragma once
// The tables the neutral-file reader of the ANSYS deck translator fills,
// and its steps, for the translator's tests, fuzzing and benchmarks.
#include <cstdio>
#include <string>
#include <vector>

struct AnsCoordSys {
  int cs_num = 0;
  int cs_type = 0;  // 0 Cartesian, 1 cylindrical, 2 spherical
  double origin[3] = {0, 0, 0};
  double angles[3] = {0, 0, 0};
};

struct AnsNode {
  int id = 0;
  double coord[3] = {0, 0, 0};
};

struct AnsElem {
  int id = 0;
  int elem_type = -1;  // index into ans_elem_types, -1 for none
  int mat_num = 0;
  int num_nodes = 0;
  int nodes[20] = {};
};

constexpr int kAnsMaxProps = 30;

struct AnsMaterial {
  int id = 0;
  std::string name;
  int nprop = 0;
  std::string prop_label[kAnsMaxProps];
  double props[kAnsMaxProps] = {};
};

struct AnsGroup {
  std::string name;
  int type = 0;  // 0 nodes, 1 elements
  std::vector<int> id;
};

struct AnsDispBC {
  int node = 0;
  char comp = 'x';  // 'x', 'y', 'z' or 'n'
  double disp[3] = {0, 0, 0};
  double fvec[3] = {0, 0, 0};
};

struct AnsForceBC {
  int node = 0;
  char comp = 'x';
  double force[3] = {0, 0, 0};
};

struct AnsPressBC {
  int element = 0;
  int element_type = -1;
  int type = 0;     // 0 pressure, 1 traction
  int type_id = 0;  // the face index of the neutral file
  int comp[6] = {0, 0, 0, 0, 0, 0};
  double press[4][6] = {};
};

struct AnsFemTables {
  std::vector<AnsCoordSys> coord_sys;
  std::vector<AnsNode> nodes;
  std::vector<AnsElem> elements;
  std::vector<AnsMaterial> materials;
  std::vector<AnsGroup> groups;
  std::vector<AnsDispBC> kin_bcs;
  std::vector<AnsForceBC> force_bcs;
  std::vector<AnsPressBC> press_bcs;
  std::vector<double> temps;  // by node number; empty without "#TBF"
};
extern AnsFemTables ans_fem;

// Element types of the neutral file: name, ANSYS type number of the deck,
// nodes written and the element's node positions written, and the ANSYS
// face of each face index (no faces: surface elements, always face 1).
struct AnsElemType {
  const char* name;
  int et;
  int num_nodes;
  int order[20];
  int num_faces;
  int faces[6];
};
constexpr int kAnsNumElemTypes = 12;
extern const AnsElemType ans_elem_types[kAnsNumElemTypes];
// The ANSYS face of face index face of an element type, -1 when there is
// none.
int ans_face_number(int type, int face);

// Pairs (element number, element type) met.
struct _HashElemTable;
typedef _HashElemTable* HashElemTable;
HashElemTable NewHashElemTable();
// Adds the pair unless present; the number of pairs held.
int HashElemInsert(HashElemTable t, int elem, int type);
// The number of pairs held when the pair is present, else -1.
int HashElemRetrieve(HashElemTable t, int elem, int type);
void HashElemFree(HashElemTable t);

// Empties the tables.
void ans_fem_clear();
// Adds one open neutral file to the tables: 1, or 0 after a message naming
// the file, the line and the problem (the tables then unchanged).
int ansys_convert_fem_cdb(FILE* fp, const char* name);
// Appends the deck of the tables; 0 after a message when a name cannot be
// written into a deck.
int ans_write_cdb(std::string* out, int out_mat, int out_cs);
