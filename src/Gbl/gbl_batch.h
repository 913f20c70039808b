#pragma once
// The batch modes selected by kalvern's first argument. Each reads its own
// further arguments from the whole argument vector, runs without a display
// and returns 1 on success, 0 on failure (main then ends with status 0 or
// 1).
#include <string>
#include <vector>

int gbl_kalv_batch_ZAM(int argc, char** argv);
int gbl_kalv_batch_FEM(int argc, char** argv);
void gbl_kalv_batch_VESTRO(int argc, char** argv);
int gbl_kalv_batch_read_write(int argc, char** argv);
int gbl_kalv_batch_compute_sifs(int argc, char** argv);

// The name rules the modes share, for their callers and tests.
struct GblModelName {
  std::string base;  // the name up to its first recognised extension
  std::string ext;   // that extension, or else the name's last component
};
// Splits name at every "."; the base name is the first component and each
// later one up to (not including) the first that is one of exts.
GblModelName gbl_batch_model_name(const std::string& name, const std::vector<std::string>& exts);
// With a step above 1, "_STEP_<step>" is appended to base unless a
// component after the first of base split at "_" is "STEP".
std::string gbl_batch_step_name(const std::string& base, int step);
