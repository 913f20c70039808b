#pragma once
// The loads of a release 5.4 and later ANSYS deck as response files beside
// the deck: temperatures, prescribed displacements, nodal forces and face
// pressures.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "Trn/trn.h"
#include "Trn/trn_ansys_parts.h"

struct TrnAnsysPressure {
  int line;                 // the deck line of the record
  int elem, face;
  std::vector<double> values;  // up to four
  // Resolved: the face's corners (node numbers) and their pressures.
  int num_node = 0;
  int node[4] = {0, 0, 0, 0};
  double pres[4] = {0, 0, 0, 0};
};

struct TrnAnsysLoads {
  bool temp_flag = false, disp_flag = false, force_flag = false;
  double uniform = 0;
  std::map<int, double> temps;               // by node number, the last record's
  std::map<int, std::array<double, 3>> disp;  // by node number
  std::map<int, std::array<int, 3>> disp_set;
  std::map<int, std::array<double, 3>> force;
  std::vector<TrnAnsysPressure> pressures;
  std::vector<MatTemp> tables;  // material tables in deck order; the last one current
  std::vector<int> mat_ids;      // materials in order of first appearance
  bool wants_values = false;  // the last line was a pressure record awaiting its values
  std::string error;          // why a line or record was refused
};

// What the mesh pass gives the loads: the nodes, one each, in ascending
// node number, and element lists in reading order.
struct TrnAnsysMesh {
  const std::vector<NodeInfo>* nodes;
  const std::vector<ElemInfo>* elems;
  const std::vector<ElemInfo>* surfs;
  int distinct_nodes;
};

// The position of a node number among nodes held in ascending number, or
// -1 for a number without a node.
int trn_ansys_node_slot(const std::vector<NodeInfo>& nodes, int node);

// Takes a deck line (commas as blanks) when it is a load or material
// record; false with error set when the record is out of range (a face
// number outside 1 to 6, a material table position outside its length,
// values before their temperatures).
bool trn_ansys_load_line(const std::string& text, int line, TrnAnsysLoads* loads);
// The values line after a pressure record.
void trn_ansys_load_values(const std::string& text, TrnAnsysLoads* loads);
// The pressures' faces and corners from the elements; false with the
// record's line when a face has no corners of its own (a wedge's face 4, a
// pyramid's face 6, a tetrahedron's face 6).
bool trn_ansys_resolve_loads(const TrnAnsysMesh& mesh, TrnAnsysLoads* loads, int* line);
// Writes "<base>_temp.mrp", "_disp.mrp", "_force.mrp" and "_sfe.mrp" as the
// loads call for; 0 after a message when a file cannot be written.
int trn_ansys_write_loads(const TrnAnsysMesh& mesh, const TrnAnsysLoads& loads, const std::string& base);
// The header line, counts line and mesh block of a response file: the
// elements numbered from 1 with their response codes and node orders (of
// their flavour), the node lines in node_format (number, x, y, z).
std::string trn_response_mesh_block(const TrnAnsysMesh& mesh, const char* title, int node_codes,
                                    const char* node_format);
// Converts the stress (".str") and displacement (".dsp") listings beside
// the deck into "<base>_res_str.mrp" and "<base>_res_dsp.mrp"; a missing
// listing is passed over. Answers the files written.
int trn_ansys_listings(const TrnAnsysMesh& mesh, const std::string& base);
// Writes "<base>_mat_<k>" for each material with a complete table.
void trn_ansys_write_materials(TrnAnsysLoads* loads, const std::string& base);
