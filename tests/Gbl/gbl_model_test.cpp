// The model file: header bytes, data flags, round trips in both forms, the
// backup, writes that fail, refused and corrupt files, versions and their
// updates, the title tag and the model name.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <dirent.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Ait/ait_analysis.h"
#include "Err/err.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_model_testing.h"
#include "Red/red.h"
#include "Sas/sas.h"
#include "Sas/sas_msg.h"
#include "Utl/utl_echo.h"
#include "support/echo_state.h"
#include "support/red_fixtures.h"
#include "support/tmpdir.h"

namespace {

// The error handler is a plain function with no link to a fixture, so what it receives is kept at
// namespace scope. SetUp installs record_report and empties this list. A test that loops over
// failing cases must clear it again itself, or a message from an earlier case would satisfy the
// search for a later one.
std::vector<std::string> reports;
void record_report(const char* rpt) { reports.emplace_back(rpt); }

std::string bytes_of(const std::string& path) { return kt::read_file(path); }

// Returns void because ASSERT_NE can only be used in a void function. The write goes by size
// rather than as a C string, since a binary model holds zero bytes.
void put_bytes(const std::string& path, const std::string& bytes) {
  FILE* fp = std::fopen(path.c_str(), "wb");
  ASSERT_NE(fp, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), fp);
  std::fclose(fp);
}

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Walks one kind of entity at the current model level, so callers choose the level with
// red_setmodel first. The walk ends on a null or when the first entity comes round again, which
// covers both an open list and a ring; with no entity at all the result is 0.
int count_of(Desc_type kind) {
  int n = 0;
  void* first = red_g_b(FIRST, kind);
  for (void* x = first; x != nullptr;) {
    ++n;
    x = red_g_b(NEXT, kind);
    if (x == first) break;
  }
  return n;
}

class GblModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The echo stream is in place before gbl_kalvinit, so whatever start-up echoes lands in the
    // temporary file. The error handler is set after it, and the list is emptied last so that each
    // test starts with no reports.
    print_echo = 1;
    echo_file = std::tmpfile();
    gbl_kalvinit();
    err_user_action_routine(record_report);
    reports.clear();
  }
  void TearDown() override {
    // The reset runs while echo_file is still open, as it may echo. The pointer is cleared after
    // the close so that nothing later writes to a closed stream.
    gbl_kalvreset();
    if (echo_file) std::fclose(echo_file);
    echo_file = nullptr;
  }
  // What was echoed since the test began.
  std::string echoed() {
    // The same stream is written by the program and read here, and C requires a flush or a seek
    // between the two. Reading starts at the beginning each time, so the result is the whole text
    // so far; a test that wants only new text notes the size before its call and takes the rest.
    std::fflush(echo_file);
    std::rewind(echo_file);
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, echo_file)) > 0) text.append(buf, n);
    // Puts the position back at the end, so the next echo is appended.
    std::fseek(echo_file, 0, SEEK_END);
    return text;
  }
  std::string all_reports() {
    std::string all;
    for (const std::string& r : reports) all += r + "\n";
    return all;
  }
  // The program holds no model and the tables are the defaults.
  void expect_empty_program(const std::string& why) {
    // An empty model is not enough: the group count and the material "alu", which expect_cube
    // looks up, show that the attribute tables were reset too. All checks are EXPECT, so one
    // failure still reports the others.
    EXPECT_EQ(red_i_emptydb(), 1) << why;
    EXPECT_EQ(gbl_kalvcurr(TST_EMPTY_DATABASE, 0, 0), 1) << why;
    int n = -1;
    gas_GetNumGroup(&n);
    EXPECT_EQ(n, 0) << why;
    int mat = -1;
    EXPECT_EQ(gas_GetMPFromName("alu", &mat), gasFalse) << why;
  }
  // The cube's model is there, with its material and group.
  void expect_cube(const std::string& why) {
    // A failing ASSERT leaves only this helper and not the test that called it, so the caller goes
    // on after a failure here.
    ASSERT_EQ(red_i_emptydb(), 0) << why;
    // count_of walks the current level, and a read need not have left GEO_MODEL current.
    red_setmodel(GEO_MODEL);
    EXPECT_EQ(count_of(FACE), 6) << why;
    EXPECT_EQ(count_of(EDGE), 12) << why;
    EXPECT_EQ(count_of(VERTEX), 8) << why;
    int mat = -1;
    ASSERT_EQ(gas_GetMPFromName("alu", &mat), gasTrue) << why;
    gasMatProps m;
    ASSERT_EQ(gas_GetMPs(mat, &m), gasTrue);
    // Exact comparison is right even after the ASCII form, because 70000 has an exact float value
    // and a short decimal one.
    EXPECT_EQ(m.mp_handle->E11, 70000.0f);
    int n = 0;
    gas_GetNumGroup(&n);
    ASSERT_EQ(n, 1) << why;
    int key = -1;
    gas_GetFirstGroup(&key);
    gasGroup g;
    ASSERT_EQ(gas_GetGroup(key, &g), gasTrue);
    EXPECT_STREQ(g.name, "group_1");
    EXPECT_EQ(g.handle->num_face, 2) << why;
  }
  kt::EchoState echo;
  kt::TempDir dir;
};

// ------------------------------------------------------------------ header

TEST_F(GblModelTest, HeaderBytesOfBothForms) {
  gt_model::build_cube();
  for (int ascii : {0, 1}) {
    std::string path = dir.file(ascii ? "cube.afys" : "cube.fys");
    ASSERT_EQ(gbl_write_fys(path.c_str(), "plate with a hole", ascii), 1);
    std::string b = bytes_of(path);
    // Both forms share a text header of 512 bytes, offsets 0 to 511, and a marker line of 34
    // bytes, so the sections begin at 512 + 34 = 546. The fields checked below follow each other
    // without gaps: for example the title takes 33 to 191, its newline is 192 and the file type
    // starts at 193.
    ASSERT_GT(b.size(), 546u);
    EXPECT_EQ(b.substr(0, 32), std::string(gbl_header_id));
    EXPECT_EQ(b.substr(0, 32), "10101010101010101010101010101010");
    EXPECT_EQ(b[32], '\n');
    EXPECT_EQ(b.substr(33, 159), "plate with a hole" + std::string(159 - 17, ' '));
    EXPECT_EQ(b[192], '\n');
    EXPECT_EQ(b.substr(193, 10), " FS State\n");
    EXPECT_EQ(b.substr(203, 6), "03.02\n");
    // A date field is 24 characters and a newline. A file written under a new name carries the
    // same text in both fields.
    EXPECT_EQ(b.substr(209, 25), b.substr(234, 25)) << "creation and modification dates";
    EXPECT_EQ(b[233], '\n');
    EXPECT_EQ(b.substr(259, 3), ascii ? "FU\n" : "UU\n");
    EXPECT_EQ(b.substr(262, 36), "00000000 00000000 00000000 00000000\n");
    EXPECT_EQ(b.substr(298, 36), "00000000 00000000 00000000 00000000\n");
    EXPECT_EQ(b.substr(334, 177), std::string(176, ' ') + "\n");
    EXPECT_EQ(b[511], '\0');
    EXPECT_EQ(b.substr(512, 34), "This file contains red & att data\n");
  }
  EXPECT_STREQ(gbl_get_problem_desc(), "plate with a hole");
}

// The three titles lie below, at and above the field width. Whatever the length, the newline must
// stay at 33 + 159 = 192, since the fields after it are found by fixed offset.
TEST_F(GblModelTest, TitlesAreBlankPaddedAndCutTo159) {
  gt_model::build_cube();
  const struct {
    std::string title, field;
  } cases[] = {
      {"", std::string(159, ' ')},
      {std::string(159, 't'), std::string(159, 't')},
      {std::string(200, 'u'), std::string(159, 'u')},
  };
  for (const auto& c : cases) {
    std::string path = dir.file("t.fys");
    ASSERT_EQ(gbl_write_fys(path.c_str(), c.title.c_str(), 0), 1);
    std::string b = bytes_of(path);
    EXPECT_EQ(b.substr(33, 159), c.field);
    EXPECT_EQ(b[192], '\n');
  }
}

// The leftmost digit is the highest bit: with only the first and last digits set the word is
// 2147483648 + 1 = 2147483649. The groups of eight are bytes from high to low, so 00000001
// 00000010 00000100 00001000 gives 0x01020408.
TEST(GblDataFlag, TextAndWordRoundTrip) {
  const struct {
    const char* text;
    GblioFlag word;
  } cases[] = {
      {"00000000 00000000 00000000 00000000\n", 0u},
      {"10000000 00000000 00000000 00000001\n", 2147483649u},
      {"11111111 11111111 11111111 11111111\n", 0xffffffffu},
      {"00000001 00000010 00000100 00001000\n", 0x01020408u},
  };
  for (const auto& c : cases) {
    // Starts with bits set, so the all-clear case passes only if the conversion also clears bits.
    GblioFlag word = 7;
    ConvertStringToDataFlag(c.text, &word);
    EXPECT_EQ(word, c.word) << c.text;
    // The text needs 32 digits, 3 blanks, a newline and the end mark, 37 characters.
    char text[40];
    ConvertDataFlagToString(c.word, text);
    EXPECT_STREQ(text, c.text);
  }
  // Any character other than "1" leaves its bit clear.
  GblioFlag word = 0;
  ConvertStringToDataFlag("1x000000 0000000? 00000000 0000000I\n", &word);
  EXPECT_EQ(word, 0x80000000u);
}

// -------------------------------------------------------------- round trip

TEST_F(GblModelTest, BinaryAsciiBinaryKeepsTheModelAndTheBytes) {
  gt_model::build_cube();
  std::string first = dir.file("cube.fys"), text = dir.file("cube.afys"),
              again = dir.file("again.fys");
  ASSERT_EQ(gbl_write_fys(first.c_str(), "", 0), 1);
  int version[2] = {-1, -1};
  // Without the reset, expect_cube could pass on the model still in memory rather than on what the
  // file gave back.
  gbl_kalvreset();
  ASSERT_EQ(gbl_read_fys(first.c_str(), version, 0), 1) << all_reports();
  EXPECT_EQ(version[0], 3);
  EXPECT_EQ(version[1], 2);
  expect_cube("binary read");
  ASSERT_EQ(gbl_write_fys(text.c_str(), "", 1), 1);
  gbl_kalvreset();
  ASSERT_EQ(gbl_read_fys(text.c_str(), version, 1), 1) << all_reports();
  expect_cube("ASCII read");
  ASSERT_EQ(gbl_write_fys(again.c_str(), "", 0), 1);
  std::string a = bytes_of(first), c = bytes_of(again);
  ASSERT_EQ(a.size(), c.size());
  // The dates at 209 to 258 depend on when each file was written, so the comparison stops before
  // them and resumes at 259.
  EXPECT_EQ(a.substr(0, 209), c.substr(0, 209));
  EXPECT_TRUE(a.substr(259) == c.substr(259)) << "bytes after the dates differ";
  std::string t = bytes_of(text);
  EXPECT_EQ(t.substr(0, 209), a.substr(0, 209));
  EXPECT_EQ(t.substr(259, 3), "FU\n");
  // From 262 to 546 is 284 bytes: the rest of the header and the marker line, which are the same
  // text in both forms. Only the form code at 259 and the sections differ.
  EXPECT_EQ(t.substr(262, 284), a.substr(262, 284));
  EXPECT_TRUE(reports.empty()) << all_reports();
}

// Three folder names of 60 letters with their slashes give 183 characters and the file name 22
// more, so the path passes 200 even before the temporary folder's own length is added.
TEST_F(GblModelTest, ReadOnlyFilesAndLongPathsAreRead) {
  gt_model::build_cube();
  std::string deep = dir.path();
  for (int i = 0; i < 3; ++i) {
    deep += "/" + std::string(60, char('a' + i));
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  }
  std::string path = deep + "/model with blanks.fys";
  ASSERT_GT(path.size(), 200u);
  ASSERT_EQ(gbl_write_fys(path.c_str(), "", 0), 1);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  gbl_kalvreset();
  int version[2];
  ASSERT_EQ(gbl_read_fys(path.c_str(), version, 0), 1) << all_reports();
  expect_cube("read-only file");
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u) << "reading must not touch the file";
}

// ------------------------------------------------------------------ backup

TEST_F(GblModelTest, AnExistingFileIsBackedUpInProcess) {
  gt_model::build_cube();
  // A command run by a shell would create PWNED in the current folder, so the test works inside
  // its own folder, where such a file would be seen.
  kt::ScopedChdir here(dir.path());
  // Each name holds characters a shell would act on, apart from the first, which is the ordinary
  // case. They must be treated as plain file names when the backup is made.
  const std::string names[] = {"plain.fys", "x;touch PWNED;.fys", "$(touch PWNED).fys",
                               "with blanks `touch PWNED`.fys", "a'b\"c.fys"};
  for (const std::string& name : names) {
    std::string path = dir.file(name);
    ASSERT_EQ(gbl_write_fys(path.c_str(), "first", 0), 1) << name;
    EXPECT_FALSE(exists(path + ".bck")) << "a new name makes no backup: " << name;
    std::string old = bytes_of(path);
    ASSERT_EQ(gbl_write_fys(path.c_str(), "second", 1), 1) << name;
    ASSERT_TRUE(exists(path + ".bck")) << name;
    EXPECT_TRUE(bytes_of(path + ".bck") == old) << name;
    EXPECT_EQ(bytes_of(path).substr(33, 6), "second");
  }
  EXPECT_FALSE(exists(dir.file("PWNED")));
  EXPECT_FALSE(exists("PWNED"));
  // Only the models and their backups are left: no temporary files.
  EXPECT_EQ(kt::dir_names(dir.path()).size(), 2 * std::size(names));
}

TEST_F(GblModelTest, ANewFileGetsTheUsualPermissionsAndAReplacedOneKeepsItsOwn) {
  gt_model::build_cube();
  std::string path = dir.file("m.fys");
  // The mask is fixed so that the expected mode does not depend on the user's settings: 0666
  // without 022 is 0644. The later 0640 differs from that default, so finding it after the second
  // write shows that the mode came from the replaced file.
  mode_t mask = umask(022);
  ASSERT_EQ(gbl_write_fys(path.c_str(), "", 0), 1);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(gbl_write_fys(path.c_str(), "", 0), 1);
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  umask(mask);
}

// Writes fail once the file would pass `limit` bytes.
struct FileSizeLimit {
  // By default SIGXFSZ ends the process; when it is ignored, the write call returns an error that
  // the program can handle. Only the soft limit is lowered, because an ordinary process may raise
  // it again up to the untouched hard limit.
  explicit FileSizeLimit(rlim_t limit) {
    old_handler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit l = old;
    l.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &l);
  }
  // The limit goes back first, so the signal is still ignored for as long as the cap holds. The
  // limit covers the whole process, hence the short scope around the one call under test.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);
  }
  rlimit old;
  void (*old_handler)(int);
};

TEST_F(GblModelTest, AFailingWriteLeavesTheOldFileAndItsBackup) {
  // The old file is the empty program's model, smaller than the cube's, so
  // that a size limit between the two lets the backup through and stops
  // the new file inside its sections.
  std::string path = dir.file("cube.fys");
  // Two writes set up the state the loop relies on: the file holds "old" and its backup holds
  // "older". The differing titles make it visible which of the two a failed write has left in the
  // backup.
  ASSERT_EQ(gbl_write_fys(path.c_str(), "older", 0), 1);
  const std::string older = bytes_of(path);
  ASSERT_EQ(gbl_write_fys(path.c_str(), "old", 0), 1);
  const std::string old = bytes_of(path);
  gt_model::build_cube();
  std::string cube_bytes;
  {
    // Written under a name of its own to learn the cube file's size, then removed, because the
    // loop expects only the model and its backup in the folder.
    std::string probe = dir.file("probe.fys");
    ASSERT_EQ(gbl_write_fys(probe.c_str(), "new", 0), 1);
    cube_bytes = bytes_of(probe);
    std::remove(probe.c_str());
  }
  const rlim_t small = old.size(), large = cube_bytes.size();
  // Keeps the middle limits apart: small + 1 and small + 300 must both fall well short of the new
  // file's full size.
  ASSERT_LT(small + 600, large);
  // Limits below the old size stop the backup (inside the header, inside
  // the marker, inside the sections); limits above it stop the new file
  // inside its sections or one byte short of its end.
  for (rlim_t limit : {rlim_t(100), rlim_t(530), small / 2, small + 1, small + 300,
                       (small + large) / 2, large - 1}) {
    // Limits below the old size must stay first in the list. With small / 2 the copy of the old
    // file fails and the backup is still "older"; with small + 1 the copy fits and the backup
    // becomes "old" for the rest of the loop.
    int ok;
    {
      FileSizeLimit cap(limit);
      ok = gbl_write_fys(path.c_str(), "new", 0);
    }
    EXPECT_EQ(ok, 0) << limit;
    EXPECT_TRUE(bytes_of(path) == old) << limit;
    EXPECT_TRUE(bytes_of(path + ".bck") == (limit < small ? older : old)) << limit;
    EXPECT_EQ(kt::dir_names(dir.path()), (std::vector<std::string>{"cube.fys", "cube.fys.bck"}))
        << limit;
  }
  // The model itself is still there and writes once the limit is gone.
  ASSERT_EQ(gbl_write_fys(path.c_str(), "new", 0), 1);
  // Compared from 546 on, past the header, since the dates in the two files may differ.
  EXPECT_TRUE(bytes_of(path).substr(546) == cube_bytes.substr(546));
  EXPECT_TRUE(bytes_of(path + ".bck") == old);
}

TEST_F(GblModelTest, AFileThatCannotBeCreatedFailsNamingIt) {
  gt_model::build_cube();
  std::string path = dir.file("no such folder/cube.fys");
  EXPECT_EQ(gbl_write_fys(path.c_str(), "", 0), 0);
  EXPECT_NE(all_reports().find("FILE_OPEN_ERR"), std::string::npos) << all_reports();
  EXPECT_NE(all_reports().find(path), std::string::npos) << all_reports();
  EXPECT_EQ(red_i_emptydb(), 0) << "a failed write leaves the model alone";
}

// ----------------------------------------------------------- reading fails

TEST_F(GblModelTest, AMissingFileFailsNamingItAndLeavesTheProgramEmpty) {
  gt_model::build_cube();
  std::string path = dir.file("absent.fys");
  int version[2] = {5, 5};
  EXPECT_EQ(gbl_read_fys(path.c_str(), version, 0), 0);
  EXPECT_NE(all_reports().find("FILE_OPEN_ERR"), std::string::npos);
  EXPECT_NE(all_reports().find(path), std::string::npos);
  expect_empty_program("missing file");
}

TEST_F(GblModelTest, AFileWithoutMagicIsRefusedAsVersionZero) {
  std::string path = dir.write("old.fys", "01010101010101010101010101010101\nrest of an old file\n");
  // Starts at 5 so that the zeros checked below can only come from the read.
  int version[2] = {5, 5};
  const std::size_t before = echoed().size();
  EXPECT_EQ(gbl_read_fys(path.c_str(), version, 0), 0);
  EXPECT_EQ(version[0], 0);
  EXPECT_EQ(version[1], 0);
  EXPECT_EQ(echoed().substr(before), "The file: " + path + " is in format of KALVERN version 0.\n" +
                          "You are running KALVERN version 3.\n" +
                          "Files from version 0 cannot be read into the current KALVERN version.\n");
  expect_empty_program("no magic");
}

// A valid file of the cube in each form, and where its sections begin.
struct Layout {
  std::string bytes;
  // Only the topology offset is fixed, as header and marker have a constant size. cube_file
  // measures the other two.
  std::size_t topology = 546, attributes = 0, tables = 0;
};

// Finds the section borders by writing the topology and then the attributes again to a scratch
// file and reading the position after each: if the topology took 1000 bytes, the attributes would
// begin at 1546. This holds only while the calls and their order match what gbl_write_fys puts in
// the file. EXPECT is used because ASSERT cannot be used in a function that returns a value.
Layout cube_file(const kt::TempDir& dir, int ascii) {
  gt_model::build_cube();
  Layout l;
  std::string path = dir.file(ascii ? "src.afys" : "src.fys");
  EXPECT_EQ(gbl_write_fys(path.c_str(), "", ascii), 1);
  l.bytes = bytes_of(path);
  FILE* fp = std::tmpfile();
  att_mark();
  red_mem_write(fp, ascii);
  l.attributes = l.topology + std::size_t(std::ftell(fp));
  att_write(fp, ascii);
  l.tables = l.topology + std::size_t(std::ftell(fp));
  std::fclose(fp);
  std::remove(path.c_str());
  return l;
}

// Where the file's last item begins: the last byte in the binary form, the
// last token in the ASCII form (a missing final newline is no damage).
std::size_t last_token(const Layout& l, int ascii) {
  if (!ascii) return l.bytes.size() - 1;
  // For a text ending in "12 34" and a newline, end is the 4, start is the blank before the 3, and
  // the result is the index of the 3.
  std::size_t end = l.bytes.find_last_not_of(" \n\t");
  std::size_t start = l.bytes.find_last_of(" \n\t", end);
  return start + 1;
}

TEST_F(GblModelTest, CorruptAndTruncatedFilesFailNamingTheFileAndLeaveTheProgramEmpty) {
  for (int ascii : {0, 1}) {
    const Layout l = cube_file(dir, ascii);
    // Each section must have some bytes, or several of the cuts below would fall on the same place
    // and test less than they appear to.
    ASSERT_LT(l.topology, l.attributes);
    ASSERT_LT(l.attributes, l.tables);
    ASSERT_LT(l.tables, l.bytes.size());
    struct Case {
      std::string why, bytes;
    };
    std::vector<Case> cases;
    auto cut = [&](std::size_t at) {
      cases.push_back({"cut at " + std::to_string(at), l.bytes.substr(0, at)});
    };
    // The cuts go through the file in order: nothing at all, inside the magic, the title, the
    // version and the flags, the header without its marker, inside the marker, then at the start,
    // just after the start and in the middle of each section, and last before the final item.
    for (std::size_t at : {std::size_t(0), std::size_t(20), std::size_t(40), std::size_t(205),
                           std::size_t(300), std::size_t(512), std::size_t(530), l.topology,
                           l.topology + 7, (l.topology + l.attributes) / 2, l.attributes,
                           l.attributes + 5, (l.attributes + l.tables) / 2, l.tables,
                           l.tables + 3, (l.tables + l.bytes.size()) / 2, last_token(l, ascii)})
      cut(at);
    // Overwrites as many bytes as the new text has, so the file keeps its length and every later
    // offset still holds.
    auto patch = [&](const std::string& why, std::size_t at, const std::string& with) {
      std::string b = l.bytes;
      b.replace(at, with.size(), with);
      cases.push_back({why, b});
    };
    patch("marker byte", 520, "X");
    patch("marker newline", 545, " ");
    patch("minor -1", 203, "03.-1");
    patch("minor x1", 203, "03.x1");
    patch("major xx", 203, "xx.02");
    patch("file type", 193, " FS Stat3\n");
    // Counts and ids at the head of each section, set huge or negative.
    for (std::size_t at : {l.topology, l.topology + 4, l.topology + 8, l.attributes,
                           l.attributes + 4, l.tables, l.tables + 4}) {
      // In the binary form the bytes are little-endian integers: ff ff ff 7f is 2147483647 and f9
      // ff ff ff is -7.
      patch("huge at " + std::to_string(at), at, ascii ? "99999999" : "\xff\xff\xff\x7f");
      patch("negative at " + std::to_string(at), at, ascii ? "-7" : "\xf9\xff\xff\xff");
    }
    for (const Case& c : cases) {
      std::string why = (ascii ? "ASCII " : "binary ") + c.why;
      std::string path = dir.file("bad model.fys");
      put_bytes(path, c.bytes);
      // A model is loaded before each read, so an empty program afterwards shows that the failed
      // read discarded it, and not that there was nothing to discard.
      gt_model::build_cube();
      reports.clear();
      std::string before = echoed();
      int version[2];
      int ok = gbl_read_fys(path.c_str(), version, ascii);
      if (ok) {
        // Only a change that the sections do not notice may read; the
        // model is then whole.
        ADD_FAILURE() << why << " was read";
        continue;
      }
      // A failure may name the file through the error handler or in the echo, so both are
      // searched. Only the echo added since this case began counts, as the path is the same for
      // every case.
      std::string said = all_reports() + echoed().substr(before.size());
      EXPECT_NE(said.find(path), std::string::npos) << why << ": " << said;
      expect_empty_program(why);
    }
  }
}

TEST_F(GblModelTest, Version1EndsTheProgramWithStatus1) {
  gt_model::build_cube();
  std::string path = dir.file("v1.fys");
  ASSERT_EQ(gbl_write_fys(path.c_str(), "", 0), 1);
  std::string b = bytes_of(path);
  // Five characters replace five at 203, so the newline at 208 and all later fields stay where
  // they were.
  b.replace(203, 5, "01.00");
  put_bytes(path, b);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The threadsafe style starts the test binary again and runs this test in the child up to this
  // statement. The pattern is matched against the child's stderr, so the echo is sent there; the
  // assignment does not reach the parent.
  EXPECT_EXIT(
      {
        echo_file = stderr;
        int version[2];
        gbl_read_fys(path.c_str(), version, 0);
      },
      ::testing::ExitedWithCode(1), "Cannot restart from Version 0 or 1 files\\.");
}

// ---------------------------------------------------------------- versions

// Writes the cube with a boundary condition and a template on a face, an
// edge and a vertex, and a mesh class on the SRG faces when there are any,
// under the given version text.
std::string versioned_cube(const kt::TempDir& dir, const kt::GeoSolid& cube, const char* version) {
  sas_geo_face(ADD_BC, sas_w(cube.f[0]->a_ptr), 3);
  sas_geo_edge(ADD_BC, sas_w(cube.e(0, 1)->a_ptr), 2);
  sas_geo_vertex(ADD_BC, sas_w(cube.v[0]->a_ptr), 1);
  sas_geo_face(SET_TMPL, sas_w(cube.f[0]->a_ptr), 4);
  sas_geo_edge(SET_TMPL, sas_w(cube.e(0, 1)->a_ptr), 4);
  sas_geo_vertex(SET_TMPL, sas_w(cube.v[0]->a_ptr), 4);
  std::string path = dir.file(std::string("v") + version + ".fys");
  EXPECT_EQ(gbl_write_fys(path.c_str(), "", 0), 1);
  std::string b = bytes_of(path);
  // Only the version text changes and the sections keep the current layout, so the cases differ
  // just in which update steps the version selects.
  b.replace(203, 5, version);
  put_bytes(path, b);
  return path;
}

struct Marks {
  int face_bc, edge_bc, vertex_bc, face_tmpl, edge_tmpl, vertex_tmpl;
};

// The boundary conditions and templates summed over all GEO faces, edges
// and vertices (the file keeps ids, not the order of the walk).
Marks marks_of_geo_entities() {
  red_setmodel(GEO_MODEL);
  // red_g_b returns an untyped pointer, so the first parameter serves only to tell the lambda
  // which type to cast to. The null pointers passed for it below are never followed.
  auto sum = []<class T>(T*, Desc_type kind, Sas_accessor acc, int msg) {
    int total = 0;
    void* first = red_g_b(FIRST, kind);
    for (void* x = first; x != nullptr;) {
      // Entities without a mark add 0, so one marked face among the six gives 1 for its boundary
      // condition and 4 for its template.
      total += static_cast<int>(acc(msg, sas_w(static_cast<T*>(x)->a_ptr), 0, 0, 0));
      x = red_g_b(NEXT, kind);
      if (x == first) break;
    }
    return total;
  };
  Face* f = nullptr;
  Edge* e = nullptr;
  Vertex* v = nullptr;
  Marks m;
  m.face_bc = sum(f, FACE, sas_geo_face, GET_NUMBC);
  m.edge_bc = sum(e, EDGE, sas_geo_edge, GET_NUMBC);
  m.vertex_bc = sum(v, VERTEX, sas_geo_vertex, GET_NUMBC);
  m.face_tmpl = sum(f, FACE, sas_geo_face, GET_TMPL);
  m.edge_tmpl = sum(e, EDGE, sas_geo_edge, GET_TMPL);
  m.vertex_tmpl = sum(v, VERTEX, sas_geo_vertex, GET_TMPL);
  return m;
}

TEST_F(GblModelTest, OlderVersionsRunTheirUpdateStepsAndTheCurrentOneNone) {
  // The cases lie on both sides of each limit. Boundary conditions are cleared up to 02.06 and
  // templates up to 02.08, so 02.07 keeps the first and loses the second, while 02.09 keeps both.
  // A version above the current one, 09.09, is still read and runs no step.
  const struct {
    const char* version;
    int major, minor;
    bool cleared;
  } cases[] = {
      {"02.05", 2, 5, true}, {"02.06", 2, 6, true},  {"02.07", 2, 7, false},
      {"02.09", 2, 9, false}, {"03.00", 3, 0, false}, {"03.02", 3, 2, false},
      {"09.09", 9, 9, false},
  };
  for (const auto& c : cases) {
    kt::GeoSolid cube = gt_model::build_cube();
    std::string path = versioned_cube(dir, cube, c.version);
    gbl_kalvreset();
    int version[2] = {0, 0};
    ASSERT_EQ(gbl_read_fys(path.c_str(), version, 0), 1) << c.version << all_reports();
    EXPECT_EQ(version[0], c.major);
    EXPECT_EQ(version[1], c.minor);
    // Taken between the two calls to show that reading alone leaves the marks in place; it is
    // Reestablish_Consistency that runs the steps.
    Marks before = marks_of_geo_entities();
    EXPECT_EQ(before.face_bc, 1) << c.version;
    EXPECT_EQ(before.face_tmpl, 4) << c.version;
    red_setmodel(GEO_MODEL);
    redPushModel();
    ASSERT_EQ(Reestablish_Consistency(version), 1);
    Model* m = nullptr;
    red_getcurrmodel(&m);
    EXPECT_EQ(red_model_level(m), GEO_MODEL) << "the level is restored";
    Marks after = marks_of_geo_entities();
    const int bc = c.cleared ? 0 : 1;
    // update28_29 runs for every 2.m with m <= 8.
    const int tmpl = c.major == 2 && c.minor <= 8 ? 0 : 4;
    EXPECT_EQ(after.face_bc, bc) << c.version;
    EXPECT_EQ(after.edge_bc, bc) << c.version;
    EXPECT_EQ(after.vertex_bc, bc) << c.version;
    EXPECT_EQ(after.face_tmpl, tmpl) << c.version;
    EXPECT_EQ(after.edge_tmpl, tmpl) << c.version;
    EXPECT_EQ(after.vertex_tmpl, tmpl) << c.version;
  }
}

// The cube on all five levels, as the geometry reader makes it: it reads
// back on every level, and update26_27 clears its SRG faces' mesh classes.
TEST_F(GblModelTest, AFiveLevelModelReadsBackAndOldVersionsLoseTheirMeshClasses) {
  const struct {
    const char* version;
    int mesh_class;
  } cases[] = {{"02.05", 0}, {"02.06", 0}, {"02.07", 2}, {"03.00", 2}};
  for (const auto& c : cases) {
    gbl_kalvreset();
    red_set_qlevel(0);
    ASSERT_TRUE(kt::red_unit_cube().ok);
    for (Face* f : kt::red_level_faces(SRG)) sas_srg_face(SET_MESH_CLASS, sas_w(f->a_ptr), 2);
    // Counted before the write, as the reset below discards the model these numbers describe.
    std::vector<kt::RedCounts> counts = kt::red_all_counts();
    std::string path = dir.file("five.fys");
    ASSERT_EQ(gbl_write_fys(path.c_str(), "", 0), 1);
    std::string b = bytes_of(path);
    b.replace(203, 5, c.version);
    put_bytes(path, b);
    gbl_kalvreset();
    int version[2];
    ASSERT_EQ(gbl_read_fys(path.c_str(), version, 0), 1) << all_reports();
    EXPECT_EQ(kt::red_all_counts(), counts);
    ASSERT_EQ(Reestablish_Consistency(version), 1);
    std::vector<Face*> srg = kt::red_level_faces(SRG);
    // Without this check an empty SRG level would let the loop below pass without testing a face.
    ASSERT_EQ(srg.size(), 6u);
    for (Face* f : srg)
      EXPECT_EQ(sas_srg_face(GET_MESH_CLASS, sas_w(f->a_ptr)), c.mesh_class) << c.version;
  }
}

TEST(GblUpdateTable, StepsAreInTheirSlots) {
  // The slot number is the minor version a step starts from, so slot 6 takes 2.6 to 2.7. A step in
  // the wrong slot would run for the wrong files.
  const GblUpdateStep v2[] = {update20_21, update21_22, update22_23, update23_24, update24_25,
                              update25_26, update26_27, update27_28, update28_29};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(gbl_updateV2[i], v2[i]) << i;
  EXPECT_EQ(gbl_updateV3[0], update30_31);
  EXPECT_EQ(gbl_updateV3[1], update31_32);
}

// --------------------------------------------------------------- title tag

TEST_F(GblModelTest, ATitleThatBeginsWithAnIntegerTagsTheAnalysisObject) {
  // Leading blanks and a sign are accepted and text after the number is ignored. The tag is 0 when
  // no digits come first, as in "x7" or "-", and also when the number does not fit an int, as with
  // 99999999999.
  const struct {
    const char* title;
    int tag;
  } cases[] = {{"7", 7}, {"  12 coupler model", 12}, {"-3", -3}, {"Untitled", 0}, {"", 0},
               {"x7", 0}, {"-", 0}, {"99999999999", 0}};
  for (const auto& c : cases) {
    gt_model::build_cube();
    std::string path = dir.file("tag.fys");
    ASSERT_EQ(gbl_write_fys(path.c_str(), c.title, 0), 1);
    gbl_kalvreset();
    // The reset must bring the tag back to 0, or the tag of the case before could pass for the
    // result of this read.
    EXPECT_EQ(OdcSendMsg(AitAO(), "fsTag"), 0);
    int version[2];
    ASSERT_EQ(gbl_read_fys(path.c_str(), version, 0), 1) << c.title;
    EXPECT_EQ(OdcSendMsg(AitAO(), "fsTag"), c.tag) << c.title;
  }
}

// The program starts with "kalv" as its file name; the check runs in a fresh
// process of its own, since other tests in this binary set names.
TEST(GblModelNameDeathTest, CurrentFileNameStartsAsKalv) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(std::strcmp(gbl_get_cur_file_name(), "kalv") == 0 ? 0 : 1),
              testing::ExitedWithCode(0), "");
}

TEST(GblModelName, CurrentFileNameTakesAnyLength) {
  // The long name is followed by a short one to show that nothing of the longer text remains. The
  // name is shared by the whole process, so it is set back to "kalv" at the end.
  std::string long_name(300, 'p');
  gbl_set_cur_file_name(long_name.c_str());
  EXPECT_EQ(std::string(gbl_get_cur_file_name()), long_name);
  gbl_set_cur_file_name("plate.b");
  EXPECT_STREQ(gbl_get_cur_file_name(), "plate.b");
  gbl_set_cur_file_name("kalv");
}

}  // namespace
