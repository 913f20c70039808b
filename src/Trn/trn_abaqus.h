#pragma once
// ABAQUS ASCII results files (".fil") turned into the program's
// finite-element result files (".ffr"): one "D" line of twelve values per
// node (displacement and rotation, force and moment).
#include <cstdio>
#include <string>
#include <vector>

// 1 once a conversion began; 0 after it failed.
extern int VALID_MODEL_FLAG;

// The values gathered for one node: nid is the node number once a record
// named it (0 before), resp its twelve values.
struct _RespVals {
  int nid;
  double resp[12];
};

// Converts the open results file fp (named fil_name; null: no results,
// every node written as -1 with zeros) into ffr_name, one line per node
// of num_nodes, and closes fp. 1 on success. 0, with nothing written, when
// the file is not a results file ("Processing of file failed:\n"), a
// record names a node past num_nodes, or the result file cannot be
// written ("Cannot open file: (%s)\n" on standard error). The conversion
// never ends the program: callers report and go on.
int abaqus_convert_fil(FILE* fp, const char* fil_name, const char* ffr_name, int num_nodes);

// The steps, for the converter's tests and fuzzing.
// Reads the records of fp into vals (num_nodes + 1 entries); 1 at the end
// of the file, 0 when the file is not a results file.
int read_abaqus_results(FILE* fp, const char* fil_name, int num_nodes, std::vector<_RespVals>* vals);
// The result file's text for the first num_nodes entries.
std::string write_KALVE_text(const std::vector<_RespVals>& vals, int num_nodes);
// Writes that text to the result file; false after "Cannot open file: (%s)"
// on standard error when it cannot be written.
bool write_KALVE_file(const char* ffr_name, const std::vector<_RespVals>& vals, int num_nodes);
