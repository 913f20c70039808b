/*
 * Exercises UtlFileListNew in temporary directories. Each test writes its files, changes into the
 * directory and compares the names returned by the list helper, which end with the entry "cancel"
 * whatever matched. The change of directory has to come before the call, because relative patterns
 * are resolved against the current directory.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Utl/utlfile.h"
#include "support/tmpdir.h"

namespace {

using Names = std::vector<std::string>;

// The names of a file list; checks the count and the null terminator.
Names list(const char* pattern, const char* extn) {
  int num = -1;
  char** names = UtlFileListNew(pattern, extn, &num);
  Names out;
  // Copies the names, since the next call replaces the list they point into. The loop relies on
  // num counting "cancel" as well, so that names[num] is the terminator.
  for (int i = 0; i < num; i++) out.push_back(names[i]);
  EXPECT_EQ(names[num], nullptr);
  return out;
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

TEST(UtlFileList, NoMatchGivesJustCancel) {
  kt::TempDir dir;
  kt::ScopedChdir in(dir.path());
  EXPECT_EQ(list("*", "xyz"), (Names{"cancel"}));
  EXPECT_FALSE(exists(dir.file("ff.list")));
}

TEST(UtlFileList, BaseNamesInByteOrderWithInnerDotsKept) {
  kt::TempDir dir;
  for (const char* f : {"b.rsp.2.cplr", "a.rsp.1.cplr", "Z.rsp.9.cplr",
                        "c.rsp.3.txt", "x.cplr", ".h.rsp.1.cplr", "a.rsp.1.cplr.bak"})
    dir.write(f, "");
  ASSERT_EQ(mkdir(dir.file("d.rsp.4.cplr").c_str(), 0700), 0);
  kt::ScopedChdir in(dir.path());
  // Byte order puts Z before a. Left out are x.cplr without the .rsp. part, the .txt and .bak
  // files with other endings, the dot file, which needs a leading dot in the pattern, and the
  // directory d.rsp.4.cplr.
  EXPECT_EQ(list("*.rsp.*", "cplr"), (Names{"Z.rsp.9", "a.rsp.1", "b.rsp.2", "cancel"}));
  EXPECT_EQ(list("a.*", "cplr"), (Names{"a.rsp.1", "cancel"}));
  EXPECT_EQ(list(".*", "cplr"), (Names{".h.rsp.1", "cancel"}));
  EXPECT_EQ(list("*", "txt"), (Names{"c.rsp.3", "cancel"}));
  EXPECT_FALSE(exists(dir.file("ff.list")));
}

TEST(UtlFileList, LongNamesStayWhole) {
  kt::TempDir dir;
  std::string base(150, 'n');
  dir.write(base + ".rsp.1.cplr", "");
  kt::ScopedChdir in(dir.path());
  EXPECT_EQ(list("*.rsp.*", "cplr"), (Names{base + ".rsp.1", "cancel"}));
}

TEST(UtlFileList, DirectoryPartOfThePattern) {
  kt::TempDir dir;
  ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0700), 0);
  dir.write("sub/m.rsp.1.cplr", "");
  dir.write("top.rsp.1.cplr", "");
  kt::ScopedChdir in(dir.path());
  EXPECT_EQ(list("sub/*.rsp.*", "cplr"), (Names{"sub/m.rsp.1", "cancel"}));
  EXPECT_EQ(list("missing/*", "cplr"), (Names{"cancel"}));
  EXPECT_EQ(list((dir.path() + "/*").c_str(), "cplr"),
            (Names{dir.path() + "/top.rsp.1", "cancel"}));
}

TEST(UtlFileList, ShellTextIsOnlyAPattern) {
  kt::TempDir dir;
  dir.write("a.rsp.1.cplr", "");
  kt::ScopedChdir in(dir.path());
  // The text would create the file pwned if a shell ran it; as a plain pattern it matches nothing.
  EXPECT_EQ(list("*; touch pwned; echo", "cplr"), (Names{"cancel"}));
  EXPECT_EQ(list("$(touch pwned2)*", "cplr"), (Names{"cancel"}));
  EXPECT_EQ(list("*", "cplr `touch pwned3`"), (Names{"cancel"}));
  EXPECT_FALSE(exists(dir.file("pwned")));
  EXPECT_FALSE(exists(dir.file("pwned2")));
  EXPECT_FALSE(exists(dir.file("pwned3")));
}

// Each call replaces the previous list; the sanitizer checks the release.
TEST(UtlFileList, RepeatedCallsReplaceTheList) {
  kt::TempDir dir;
  for (int i = 0; i < 12; i++) dir.write("f" + std::to_string(i) + ".cplr", "");
  kt::ScopedChdir in(dir.path());
  // Twelve files plus the closing "cancel" make 13.
  EXPECT_EQ(list("*", "cplr").size(), 13u);
  EXPECT_EQ(list("f1*", "cplr"), (Names{"f1", "f10", "f11", "cancel"}));
  EXPECT_EQ(list("*", "cplr").size(), 13u);
  EXPECT_EQ(list("none", "cplr"), (Names{"cancel"}));
}

}  // namespace
