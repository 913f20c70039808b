#pragma once
// The translators the ANSYS growth loops run around ANSYS: the program's
// finite-element neutral file (".fem") to an ANSYS input deck, and ANSYS's
// nodal solution listings to the program's finite-element result file
// (".ffr").
#include <cstdio>
#include <string>
#include <vector>

// (first neutral-file flag and name, second flag and name, deck flag and
// name, material output, coordinate-system output; -1 leaves materials or
// coordinate systems out): 1 when the neutral files were read and the deck
// written (or not asked for), 0 after a message naming the file and the
// problem. Nothing is written from a neutral file that does not read.
int ans_convert_fem_cdb(int use_fem, const char* fem, int use_fem2, const char* fem2, int use_cdb,
                        const char* cdb, int out_mat, int out_cs);

// (displacement flag and listing, temperature flag and listing, stress
// flag and listing, result-file flag and name): 1 when the result file
// was written; 0 after "No displacement results; return FALSE status\n"
// (no file written) or after a message naming a result file that could
// not be written. A listing that does not open counts as empty.
int ans_convert_results(int use_dsp, const char* dsp, int use_tmp, const char* tmp, int use_str,
                        const char* str, int use_ffr, const char* ffr);

// One listing as read: n is the largest node number met (0 when none);
// entry k holds nodes[k] (listing node - 1) and values [k*nv, k*nv + nv),
// in listing order. At most n + 1 entries are kept; entries 0 to n - 1
// are written.
struct AnsListing {
  int nv = 0;
  int n = 0;
  std::vector<int> nodes;
  std::vector<double> values;
};
// Readers of an open listing; 1, or 0 on a read error.
int read_ansys_disp(FILE* fp, AnsListing* out);
int read_ansys_temp(FILE* fp, AnsListing* out);
// Stresses kept as XX, YY, ZZ, XY, XZ, YZ (the listing gives YZ before XZ).
int read_ansys_stress(FILE* fp, AnsListing* out);
// The result file's text: "D" lines, then "T", then "S".
void write_fem_results(std::string* out, const AnsListing& disp, const AnsListing& temp,
                       const AnsListing& stress);
