// The README's worked example, run as a reader would run it: the block of
// commands after the marker line is taken from README.md itself, its copy
// and change of folder done here, every program line started with the
// built programs first on the search path. The growth loop must end well
// and the factors table it leads to must hold the penny's K_I.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/tmpdir.h"

namespace fs = std::filesystem;

namespace {

const char* const kMarker = "<!-- the README test runs the next block -->";

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The lines of the first fenced block after the marker.
std::vector<std::string> example_block(const std::string& readme) {
  std::vector<std::string> block;
  std::istringstream in(readme);
  bool marked = false, inside = false;
  for (std::string l; std::getline(in, l);) {
    if (!marked) {
      marked = l.find(kMarker) != std::string::npos;
      continue;
    }
    if (l.rfind("```", 0) == 0) {
      if (inside) break;
      inside = true;
      continue;
    }
    if (inside) block.push_back(l);
  }
  return block;
}

TEST(ReadmeExample, GrowsThePennyAndGivesItsFactorsTable) {
  const std::string source = KALV_SOURCE_DIR;
  const std::vector<std::string> block = example_block(kt::read_file(source + "/README.md"));
  ASSERT_FALSE(block.empty()) << "README.md has no block after the marker " << kMarker;

  const std::set<std::string> programs = {"kalvern", "qem", "cge_zam", "cocqr_zam", "cit_zam",
                                          "cocit_zam"};
  kt::TempDir dir;
  fs::path cwd = dir.path();
  kt::RunOptions opt;
  opt.env_unset = {"DISPLAY"};
  opt.env_set = {std::string("PATH=") + KALV_BIN_DIR + ":" + std::getenv("PATH")};
  opt.timeout_s = 1500;  // three solves; the sanitized solver takes minutes
  std::string sifs_file;
  int commands = 0;
  for (const std::string& line : block) {
    // "a && b" runs a, then b
    std::vector<std::vector<std::string>> parts(1);
    for (const std::string& w : words(line)) {
      if (w == "#") break;
      if (w == "&&") parts.emplace_back();
      else parts.back().push_back(w);
    }
    for (const std::vector<std::string>& cmd : parts) {
      if (cmd.empty()) continue;
      ++commands;
      if (cmd[0] == "cp" && cmd.size() == 4 && cmd[1] == "-r") {
        // a folder of the source tree copied into the scratch folder
        std::error_code ec;
        fs::copy(fs::path(source) / cmd[2], cwd / cmd[3], fs::copy_options::recursive, ec);
        ASSERT_FALSE(ec) << line << ": " << ec.message();
      } else if (cmd[0] == "cd" && cmd.size() == 2) {
        cwd /= cmd[1];
        ASSERT_TRUE(fs::is_directory(cwd)) << line;
      } else {
        ASSERT_TRUE(programs.count(cmd[0])) << "the example runs what the test does not know: " << line;
        opt.cwd = cwd.string();
        std::vector<std::string> argv = cmd;
        argv[0] = std::string(KALV_BIN_DIR) + "/" + cmd[0];  // the built one, as on PATH
        const kt::RunResult r = kt::run_program(argv, opt);
        ASSERT_EQ(r.exit_code, 0) << line << "\n" << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0) << r.err;
        if (cmd[0] == "kalvern" && cmd.size() > 1 && cmd[1] == "-sifs") {
          sifs_file = (cwd / fs::path(cmd[2]).stem()).string() + ".SIFs";
        }
      }
    }
  }
  ASSERT_GE(commands, 3);
  ASSERT_FALSE(sifs_file.empty()) << "the example computes no factors with -sifs";

  // The table: a header, then one row per front point: position, K_I, ...
  std::istringstream table(kt::read_file(sifs_file));
  std::string header;
  std::getline(table, header);
  ASSERT_NE(header.find("K_I"), std::string::npos) << header;
  const double sigma = 100, a = 1;
  const double k_exact = 2 * sigma * std::sqrt(a / M_PI);
  int rows = 0;
  for (std::string l; std::getline(table, l);) {
    std::istringstream in(l);
    double position, k1;
    if (!(in >> position >> k1)) break;
    ++rows;
    EXPECT_NEAR(k1 / k_exact, 1.0, 0.05) << l;
  }
  EXPECT_EQ(rows, 25);
}

}  // namespace
