// The bundled penny sample's model file is what its builder makes of the
// sample's inputs today (only the dates of the file's header may differ).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Gbl/gbl_testing.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(PennySample, RebuiltModelFileMatchesTheBundledOne) {
  kt::TempDir dir;
  for (const char* f : {"block.dat", "steel.mat"})
    dir.write(f, kt::read_file(std::string(KALV_DATA_DIR "/penny/") + f));
  kt::RunOptions opt;
  opt.env_unset = {"DISPLAY"};
  const kt::RunResult r = kt::run_program({PENNY_SAMPLE_EXE, dir.path()}, opt);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(kt::read_file(dir.file("penny.flaw")), kt::read_file(KALV_DATA_DIR "/penny/penny.flaw"));
  const std::vector<std::string> got = lines(kt::read_file(dir.file("block.afys")));
  const std::vector<std::string> want = lines(kt::read_file(KALV_DATA_DIR "/penny/block.afys"));
  ASSERT_EQ(got.size(), want.size());
  ASSERT_GT(got.size(), 6u);
  // Lines 5 and 6 of the header hold the dates the file was made and changed.
  for (size_t i = 0; i < got.size(); ++i) {
    if (i != 4 && i != 5) {
      ASSERT_EQ(got[i], want[i]) << "line " << i + 1;
    }
  }
}

}  // namespace
