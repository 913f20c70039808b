// Files replaced whole: a write that fails on a full disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Utl/utl_newfile.h"
#include "support/tmpdir.h"

namespace {

// Runs in a child started afresh (the write limit is read once per
// process): on a disk with no room left, a write takes nothing and says
// so, the old file stays, the reason is the system's and no temporary is
// left. Exit 0 when all of that holds.
void write_on_full_disk(const std::string& dir, int limit) {
  const std::string target = dir + "/model.afys";
  std::string why;
  UtlNewFile f;
  if (!utl_newfile_begin(&f, target.c_str(), &why)) std::_Exit(2);
  static char block[50000];
  for (char& c : block) c = 'x';
  const size_t first = std::fwrite(block, 1, sizeof block, f.fp);
  // Nothing past the room there was may be counted as written.
  if (first > static_cast<size_t>(limit)) std::_Exit(3);
  for (int i = 0; i < 20; ++i) std::fwrite(block, 1, sizeof block, f.fp);
  if (std::fprintf(f.fp, "%14.8e\n", 1.0) < 0 && !std::ferror(f.fp)) std::_Exit(4);
  if (utl_newfile_commit(&f, &why)) std::_Exit(5);
  if (why != "Error writing file " + target + ": No space left on device") std::_Exit(6);
  if (kt::read_file(target) != "old model\n") std::_Exit(7);
  if (kt::dir_names(dir) != std::vector<std::string>{"model.afys"}) std::_Exit(8);
  std::_Exit(0);
}

TEST(UtlNewFile, FullDiskWriteTakesNothingAndKeepsTheOldFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int limit : {0, 4096, 8192, 70000}) {
    SCOPED_TRACE(limit);
    kt::TempDir dir;
    dir.write("model.afys", "old model\n");
    setenv("UTL_WRITE_LIMIT", std::to_string(limit).c_str(), 1);
    EXPECT_EXIT(write_on_full_disk(dir.path(), limit), testing::ExitedWithCode(0), "");
    unsetenv("UTL_WRITE_LIMIT");
  }
}

}  // namespace
