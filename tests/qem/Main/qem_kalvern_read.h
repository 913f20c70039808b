#pragma once
// What kalvern makes of a boundary-surface file qem wrote: kalvern reads it
// ("-FEM -dat") and the counting program on kalvern's own libraries prints
// "faces edges vertices regions closed" and then one vertex a line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace qem_gui {

// The counting program's lines (empty when kalvern or the count failed,
// with the failure recorded).
inline std::vector<std::string> kalvern_read(const std::string& dat, const std::string& cwd) {
  kt::RunOptions opt;
  opt.cwd = cwd;
  opt.timeout_s = 300;
  kt::RunResult k = kt::run_program({KALVERN_EXE, "-FEM", "-dat", dat}, opt);
  EXPECT_EQ(k.exit_code, 0) << k.out << k.err;
  kt::RunResult r = kt::run_program({QEM_KALVERN_COUNT, dat}, opt);
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  std::vector<std::string> lines;
  if (r.exit_code != 0) return lines;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace qem_gui
