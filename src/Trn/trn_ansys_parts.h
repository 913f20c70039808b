#pragma once
// The steps of the ANSYS deck reader, for its own files and their tests:
// element kinds and node orders, the side files, the result listings and
// the boundary faces.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Trn/trn.h"
#include "Trn/trn_faces.h"
#include "Utl/hash.h"
#include "Utl/utl_echo.h"

// Writes text as the whole file; 0 when it cannot, after "Error opening
// file %s" / "Error writing file %s" when say is set.
int trn_write_file(const std::string& name, const std::string& text, bool say);
// Appends printf-style text.
void trn_add(std::string* s, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// A file written as its text is made, through a bounded buffer, so that a
// large file never sits whole in memory. trn_out_open and trn_out_close
// answer and say as trn_write_file does; a file left open is closed by the
// destructor without a message.
struct TrnOut {
  FILE* fp = nullptr;
  std::string name;
  std::string buf;
  bool ok = true;
  bool say = false;
  TrnOut() = default;
  TrnOut(const TrnOut&) = delete;
  TrnOut& operator=(const TrnOut&) = delete;
  ~TrnOut();
  TrnOut& operator+=(const std::string& s);
  TrnOut& operator+=(const char* s);
  TrnOut& operator+=(char c);
  void push_back(char c) { *this += c; }
};
int trn_out_open(TrnOut* out, const std::string& name, bool say);
int trn_out_close(TrnOut* out);
void trn_add(TrnOut* out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// Appends v as "%d" writes it, then the text after.
void trn_put_int(TrnOut* out, int v, const char* after);
// Appends v as "%g" writes it (C locale), then the text after.
void trn_put_g(TrnOut* out, double v, const char* after);

// ---- element kinds and flavours (trn_ansys_kinds.cpp)
// 1 when the ANSYS type is translated (the element's kind is set), else 0
// after "Element type %d not translated ".
int check_element_type(int etype, ElemInfo* elems, int index);
int element_flavor(int num_elem, ElemInfo* elems, NodeInfo* nodes);
int Find8NodeFlavor(int index, ElemInfo* elems, NodeInfo* nodes);
int Find6NodeFlavor(int index, ElemInfo* elems, NodeInfo* nodes);
int Find5NodeFlavor(int index, ElemInfo* elems, NodeInfo* nodes);
int Find4NodeFlavor(int index, ElemInfo* elems, NodeInfo* nodes);
int reorder_eleminfo(int num_elem, ElemInfo* elems);
// The corner order of the linear element of a kind and flavour (count set),
// or null for a kind without one.
const int* trn_linear_order(int kind, int flavor, int* count);

// ---- side files (trn_ansys_files.cpp)
// A node value: the slot it belongs to (-1: none) and up to six values.
struct FEMDataInfo {
  int node;
  double data[6];
};

struct SfeInfo {
  int elem;     // element index
  int face;
  int num_node;
  int node[4];  // node slots
  double pres[4];
};

// One temperature table of a material property.
struct MatTemp {
  int id = -1;        // material
  std::string label;  // property ("EX", "DENS", ...)
  int tcnt = 0;       // values held
  std::vector<double> temp;
  std::vector<double> data;
  std::vector<char> temp_set, data_set;  // locations filled
};

int save_elements_linear(int num_elem, const ElemInfo* elems, int num_node, const NodeInfo* nodes,
                         const char* base);
int save_MRP(const char* file, const ElemInfo* elems, int num_elem, const NodeInfo* nodes,
             int num_node, int nfv, const FEMDataInfo* values, const int* codes, int extrapolate);
int save_sfe_MRP(const char* file, const NodeInfo* nodes, int num_node, const SfeInfo* sfe,
                 int num_sfe);
// Completes the tables over one temperature list per material and writes
// "<deck>_mat_<k>" for the k-th material (the tables' arrays are replaced
// by the completed ones), the material named "<mat_word>_<id>", values in
// value_format, the tables of the labels listed (null-terminated; null:
// every label the program's material files know), each key line in
// key_format (the label and the count); "Saving material ..." through say.
int write_materials(const char* deck, const int* mat_ids, int num_mat, MatTemp* tables,
                    int num_tables, const char* mat_word = "ansys_mat", const char* value_format = "%lg ",
                    const char* const* labels = nullptr, const char* key_format = "%s %d\n",
                    int (*say)(const char*, ...) = utl_echo);
int CompareTemp(const void* a, const void* b);
// The response-file element code and node order (positions) of a kind:
// the first order, or the other one (for a linear tetrahedron its second
// and third corners exchanged); null for a kind without one.
const int* trn_mrp_order(int kind, bool first, int* code, int* count);
// The response-file element type code of a kind, or -1.
int trn_kind_code(int kind);

// ---- result listings (trn_ansys_dsp.cpp)
struct DspInfo {
  int node;
  int set[3];
  double disp[3];
};
struct StressInfo {
  int node;
  double stress[6];  // XX YY ZZ XY XZ YZ
};
// A listing's kind: header words "NODE" and key (exactly, or as
// prefixes), values per data line, whether node numbers above the deck's
// refuse the listing (after the message either way), whether gaps in the
// numbering are counted.
struct TrnListing {
  const char* key;
  const char* ext;   // "str", "dsp": named in the messages
  const char* what;  // "stress", "displacement"
  int nv;
  bool exact_header;
  bool refuse_larger;
  bool count_gaps;
};
// Reads the listing's blocks (lines whose values run together repaired)
// into values by the slot slot_of gives a node number (-1: none); 1 when
// read, 0 when refused.
int trn_read_listing(FILE* fp, const TrnListing& l, int largest_node, int num_slots,
                     const std::function<int(int)>& slot_of, std::vector<std::vector<float>>* values);
// One pass over a listing's blocks: a header is a line whose first two
// words begin with "NODE" and one of keys (null-terminated); the data
// lines after it (a node and nv numbers) go to each, in listing order,
// until a line that does not convert ends the block. With repair that
// line is read again with a blank before every "-" that follows a digit.
// 0 on a read error.
int trn_scan_listing(FILE* fp, const char* const* keys, int nv, bool repair,
                     const std::function<void(int, const double*)>& each);
// Gives the mid-side nodes of quadratic elements (slots with a node and no
// values) the mean of their edge's corners; a corner without values counts
// 0 with missing_as_zero, else the node keeps none.
void trn_midside_average(int num_slots, const NodeInfo* nodes, int num_elem, const ElemInfo* elems,
                         bool missing_as_zero, std::vector<std::vector<float>>* values);
int Trn_AnsysDisplacement(const char* deck, int num_node, HashTable node_table, DspInfo* out);
int Trn_AnsysStress(const char* deck, int num_node, const NodeInfo* nodes, HashTable node_table,
                    int num_elem, const ElemInfo* elems, StressInfo* out);

// ---- boundary faces (trn_shell.cpp)
void Trn_ConnToShell_Help(FEMData* data, int* num_faces, Conn2d** faces, Coords** coords);
int trn_shell_to_geometry(int dim, int num_faces, const Conn2d* faces, const Coords* coords,
                          FEMData* data, const char* file);

// ---- load cases (trn_tract.cpp)
double TriArea(const double* p0, const double* p1, const double* p2);
double QuadArea(const double* p0, const double* p1, const double* p2, const double* p3);
struct _elcHandle;
// The surface record of a volume record's faces met once (node positions);
// tractions 0. Freed with mrpFreeRep.
_elcHandle* trn_surface_record(const _elcHandle* vol, const std::vector<Conn2d>& faces);
// The surface record of a volume record: trn_surface_record of its faces
// met once. Freed with mrpFreeRep.
_elcHandle* VolumeToSurfMrp(const _elcHandle* vol);
// A deep copy of a record: scalars, codes, nodes with their values,
// elements with connectivity and boxes; element value arrays are made but
// not copied; no node hash, k-d tree or crack index. Freed with mrpFreeRep.
_elcHandle* CopySurfMrp(const _elcHandle* m);
// Adds each face's share of its area to its nodes.
void ComputeTribArea(const _elcHandle* surf, double* area);
