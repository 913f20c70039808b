#pragma once
// A strict reader of the finite-element neutral file for the tests: it
// parses a ".fem" (solid form) or ".sfem" (shell form) file back and checks
// what a consumer relies on: every marker line of 39 characters, the
// section order, the counts of CNT against the node, element, material and
// coordinate-system sections, every material header against the property
// lines under it, the entry counts of DBC, FBC, PBC and GRP, node numbers of
// elements, constraints, forces and groups within the node count, element
// numbers of loads within the element count, and END as the last line.
#include <string>
#include <vector>

namespace kt {

struct FemCsRec {
  int num = -1;
  std::string type;
  double origin[3] = {0, 0, 0};
  double angles[3] = {0, 0, 0};
};

struct FemNodeRec {
  int num = -1;
  double x = 0, y = 0, z = 0;
};

struct FemElemRec {
  int num = -1;
  std::string type;
  int mat = -1;
  std::vector<int> nodes;
};

struct FemPropLine {
  std::string key;
  std::vector<double> values;
};

struct FemMatRec {
  int num = -1;
  std::string type;  // LEI, EPI, LEO, EPO, CCZM_TH, SFCZM
  int nprop = 0;     // as the header announces
  std::string name;  // empty for cohesive materials
  std::vector<FemPropLine> props;
};

struct FemDbcRec {
  int node = -1;
  char dir = 0;  // 'x', 'y', 'z' or 'n'
  double value = 0;
  double normal[3] = {0, 0, 0};
  double fvec[3] = {0, 0, 0};
};

struct FemFbcRec {
  int node = -1;
  std::string axis;
  double force = 0;
};

struct FemPbcRec {
  int elem = -1;
  int face = -1;
  bool traction = false;
  double v[3] = {0, 0, 0};
};

struct FemGrpRec {
  std::string kind;  // "node" or "element"
  std::string name;
  std::vector<int> members;
};

struct FemFile {
  bool shell = false;
  std::vector<std::string> tags;  // section tags in file order
  int cnt[4] = {0, 0, 0, 0};
  std::vector<FemCsRec> cs;
  std::vector<FemNodeRec> nodes;
  std::vector<FemElemRec> elems;
  std::vector<FemMatRec> mats;
  std::vector<FemDbcRec> dbc;
  std::vector<FemFbcRec> fbc;
  std::vector<FemPbcRec> pbc;
  std::vector<FemGrpRec> groups;

  const FemMatRec* mat(int num) const;
  const FemGrpRec* group(const std::string& name) const;
};

// Parses the text of a neutral file; "" on success, else the first problem
// with its line number.
std::string fem_parse(const std::string& text, FemFile* out);
// The same for a file.
std::string fem_read(const std::string& path, FemFile* out);

// The marker line of a section tag ("CNT" -> "#CNT---...---#"), without
// the newline.
std::string fem_marker(const std::string& tag);

}  // namespace kt
