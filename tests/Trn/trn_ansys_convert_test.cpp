// The ANSYS translators of the growth loops refuse, naming the files, and
// write nothing while they are not built.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "Trn/trn_ansys_convert.h"
#include "support/echo_state.h"
#include "support/tmpdir.h"

namespace {

// True for anything stat can reach, directories included; any failure of stat counts as absent.
bool exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

TEST(AnsysConvert, TranslatorsRefuseAndWriteNothing) {
  kt::TempDir dir;
  // The inputs are really written, so a refusal cannot come from a file that fails to open.
  const std::string fem = dir.write("s.fem", "#CNT\n0 0 0 0\n#END\n");
  // For the outputs only a path is formed. The test never creates them, so finding one at the end
  // would mean that a translator had written it.
  const std::string cdb = dir.file("s.cdb");
  const std::string dsp = dir.write("s.dsp", "");
  const std::string ffr = dir.file("s.ffr");
  int r = -1;
  std::string out = kt::echoed([&] { r = ans_convert_fem_cdb(1, fem.c_str(), 0, fem.c_str(), 1,
                                                              cdb.c_str(), 0, 0); });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(out, "ans_convert_fem_cdb: the translation of " + fem + " into the ANSYS deck " + cdb +
                     " is not built\n");
  out = kt::echoed([&] {
    r = ans_convert_results(1, dsp.c_str(), 0, nullptr, 0, nullptr, 1, ffr.c_str());
  });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(out, "ans_convert_results: the translation of " + dsp + " into " + ffr +
                     " is not built\n");
  EXPECT_FALSE(exists(cdb));
  EXPECT_FALSE(exists(ffr));
}

}  // namespace
