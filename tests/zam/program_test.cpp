#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/tmpdir.h"
#include "ZamMain.h"
#include "zam_testing.h"

namespace {

const std::string kData = ZAM_TEST_DATA;

struct Program {
  const char* name;
  const char* path;
  const char* tolerance;
};
const Program kPrograms[] = {
    {"cge_zam", CGE_ZAM, " 3.000E-08"},
    {"cocqr_zam", COCQR_ZAM, " 3.000E-08"},
    {"cit_zam", CIT_ZAM, " 3.000E-07"},
    {"cocit_zam", COCIT_ZAM, " 3.000E-07"},
};

using zt::has;

std::string usage_text() {
  testing::internal::CaptureStdout();
  zam_help();
  return testing::internal::GetCapturedStdout();
}

TEST(ZamProgram, UsageTextAndStatus) {
  std::string usage = usage_text();
  ASSERT_EQ(usage.rfind(" \n cge_zam <optional flags> -file file_name \n", 0), 0u);
  EXPECT_TRUE(has(usage, " Optional flags include:\n\n quad -> use quadratic"));
  EXPECT_TRUE(has(usage, " TFQMR -> transpose free quasi-minimum residual \n \n"));
  for (const Program& p : kPrograms) {
    for (std::vector<std::string> args :
         {std::vector<std::string>{p.path}, {p.path, "-help"}, {p.path, "quad", "help"}}) {
      kt::RunResult r = kt::run_program(args);
      EXPECT_EQ(r.exit_code, 1) << p.name;
      EXPECT_EQ(r.out, usage) << p.name;
    }
  }
}

TEST(ZamProgram, CommandFileThatCannotBeOpened) {
  kt::TempDir dir;
  kt::RunOptions opt;
  opt.cwd = dir.path();
  struct Case {
    std::vector<std::string> args;
    std::string opened;
  } cases[] = {
      {{"-file", "nosuch"}, "nosuch.zam"},
      {{"-file", "nosuch.zam"}, "nosuch.zam"},
      {{"-file", "nosuch.txt"}, "nosuch.txt.zam"},
      {{"-quad"}, ".zam"},
      {{"-np", "4", "-parallel_init", "-file", "x"}, "x.zam"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{CGE_ZAM};
    args.insert(args.end(), c.args.begin(), c.args.end());
    kt::RunResult r = kt::run_program(args, opt);
    EXPECT_EQ(r.exit_code, 1) << c.opened;
    EXPECT_EQ(r.out, "File " + c.opened + " could not be opened\nFailed processing ZAM command!\n");
  }
}

TEST(ZamProgram, BadValueArguments) {
  kt::RunResult r = kt::run_program({CIT_ZAM, "-file"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(has(r.out, "needs a value"));
  r = kt::run_program({CIT_ZAM, "-file", std::string(200, 'a')});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(has(r.out, "too long"));
}

TEST(ZamProgram, BaseNameKeepsEmptyPieces) {
  struct Case {
    const char* name;
    const char* base;
  } cases[] = {
      {"model.zam", "model"}, {"model", "model"},       {"a.b.zam", "a.b"},
      {"model.txt", "model.txt"}, {"./model", "./model"}, {"../x.zam", "../x"},
      {"run.zam/x", "run.zam/x"}, {"a..zam", "a."},        {"", ""},
      {"zam", "zam"},         {".zam", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(zam_base_name(c.name), c.base) << c.name;
}

TEST(ZamProgram, UnitCubeIsRead) {
  for (const Program& p : kPrograms) {
    kt::TempDir dir;  // the run writes its result files next to the model
    dir.write("cube.zam", kt::read_file(kData + "/cube.zam"));
    kt::RunOptions opt;
    opt.cwd = dir.path();
    kt::RunResult r = kt::run_program({p.path, "-file", "cube.zam"}, opt);
    EXPECT_EQ(r.exit_code, 0) << p.name;
    const std::string& o = r.out;
    EXPECT_TRUE(has(o, "  Material data for region  1\n")) << o;
    EXPECT_TRUE(has(o, "    G     400\n"));
    EXPECT_TRUE(has(o, " Constitutive matrix E(ij)(kl)\n"
                       "  3.0000 0.0000 0.0000 0.0000 1.0000 0.0000 0.0000 0.0000 1.0000\n"));
    EXPECT_TRUE(has(o, " Elements                     6\n"
                       " Nodes                        8\n"
                       " Vertex-element uses         24\n"));
    EXPECT_TRUE(has(o, "    0 0 1   1 noncrack           8\n"));
    EXPECT_TRUE(has(o, " *** Tolerance for zero distance tests = " + std::string(p.tolerance)))
        << p.name;
    EXPECT_TRUE(has(o, "6 elements, 8 nodes\ncd_finish_domain returns errors = 0\n"));
    EXPECT_TRUE(has(o, "Set all elements linear\n"));
    EXPECT_FALSE(has(o, "is not built yet")) << p.name;
  }
}

TEST(ZamProgram, QuadraticElementsAndTheOrderFlags) {
  struct Case {
    std::vector<std::string> flags;
    bool demoted;
  } cases[] = {
      {{}, true},
      {{"-quad"}, false},
      {{"quad"}, false},
      {{"-quad", "-linear"}, true},
      {{"linear", "quad"}, false},
      {{"-flex"}, false},
      {{"-dump", "-linear"}, true},
  };
  for (const Case& c : cases) {
    kt::TempDir dir;
    dir.write("cube_q8.zam", kt::read_file(kData + "/cube_q8.zam"));
    kt::RunOptions opt;
    opt.cwd = dir.path();
    std::vector<std::string> args{CIT_ZAM};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    args.push_back("-file");
    args.push_back("cube_q8");
    kt::RunResult r = kt::run_program(args, opt);
    std::string label = c.flags.empty() ? "(none)" : c.flags[0];
    EXPECT_EQ(has(r.out, "/// ****** COLLAPSING ELEMENTS TO LINEAR *****\n"
                         "        Elements not changed:     0\n"
                         "        Elements demoted:         6\n"),
              c.demoted)
        << label;
    EXPECT_EQ(has(r.out, "Set all elements linear\n"), c.demoted) << label;
  }
}

TEST(ZamProgram, CountedErrorsInTheFileAreReported) {
  kt::TempDir dir;
  std::string text = kt::read_file(kData + "/cube.zam");
  text.replace(text.find(" 1 4 1 4 3 2"), 12, " 1 4 1 4 3 99");
  dir.write("bad.zam", text);
  kt::RunResult r = kt::run_program({CGE_ZAM, "-file", dir.file("bad")});
  EXPECT_TRUE(has(r.out, "cd_finish_domain returns errors = 2\n")) << r.out;
  EXPECT_EQ(r.exit_code, 1);
}

// Elements naming nodes the domain does not hold: the run stops with the
// error count before any later step looks the nodes up. A node on no
// element is no such fault.
TEST(ZamProgram, ElementsNamingNodesTheDomainDoesNotHoldStopTheRun) {
  struct Case {
    const char* what;
    const char* find;
    const char* replace;
    const char* said;  // names the element and the node
    int status;
  } cases[] = {
      {"node number at the integer limit", " 1 4 1 4 3 2\n", " 1 4 1 4 3 2147483647\n",
       "= 2147483647 in cd_finish_domain        1 called by element", 1},
      {"node number 0", " 1 4 1 4 3 2\n", " 1 4 1 4 3 0\n", "=     0 in cd_finish_domain        1 called by element", 1},
      {"node line missing", "cd_define_node\n 3 1 1 0\n", "",
       "cd_finish_domain, element 1 names node 3, which is not defined", 1},
      {"element after the finish", "cd_finish_domain\n",
       "cd_finish_domain\ncd_define_element\n 7 3 1 2 9\n",
       "cd_domain_usable, element 7 names node 9, which is not defined", 1},
      {"node on no element", "cd_define_element\n 1 ", "cd_define_node\n 12 5 5 5\ncd_define_element\n 1 ",
       "", 0},
  };
  for (const Case& c : cases) {
    kt::TempDir dir;
    std::string text = kt::read_file(kData + "/cube.zam");
    size_t at = text.find(c.find);
    ASSERT_NE(at, std::string::npos) << c.what;
    text.replace(at, std::strlen(c.find), c.replace);
    dir.write("bad.zam", text);
    kt::RunOptions opt;
    opt.cwd = dir.path();
    kt::RunResult r = kt::run_program({CGE_ZAM, "-file", "bad"}, opt);
    EXPECT_EQ(r.exit_code, c.status) << c.what << "\n" << r.out << r.err;
    EXPECT_TRUE(has(r.out, c.said)) << c.what << "\n" << r.out;
    EXPECT_EQ(has(r.out, "EXECUTION HALTED"), c.status != 0) << c.what;
    EXPECT_FALSE(has(r.err, "runtime error")) << c.what << r.err;
    EXPECT_FALSE(has(r.err, "Sanitizer")) << c.what << r.err;
  }
}

bool file_exists(const std::string& path) { return std::ifstream(path).good(); }

std::string replaced(std::string text, const std::string& find, const std::string& by) {
  for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + by.size()))
    text.replace(at, find.size(), by);
  return text;
}

// A record the reader refuses or skips leaves a domain other than the one
// the file describes: the run ends with the count after the file is read,
// in every build, and the results of an earlier run stay as they were.
TEST(ZamProgram, RecordsRefusedWhileReadingStopTheRunBeforeTheSolve) {
  const std::string letters(100000, 'q');
  struct Case {
    const char* what;
    std::string find;
    std::string replace;
    const char* said;
    bool cut = false;  // the file ends where find begins
  } cases[] = {
      {"element line not readable", "cd_define_element\n 1 ", "cd_define_element\nx 1 ",
       "cd_define_element: argument line not readable, record skipped"},
      {"condition on local node 9", "cd_simple_bc\n 1 1 ", "cd_simple_bc\n 1 9 ", "cd_simple_bc"},
      {"region of an element not defined", "cd_element_regions\n 1 ",
       "cd_element_regions\n 1 1 1\ncd_define_element\n 0 4 1 2 3 4\ncd_element_regions\n 1 ",
       "cd_define_element"},
      // damage to the file's structure
      {"cut before the second element", "cd_define_element\n 2 ", "",
       "cube.zam ends before the domain is finished: no cd_finish_domain", true},
      {"an element's keyword line gone", "cd_define_element\n 2 ", " 2 ",
       "numbers where a keyword line belongs (cube.zam, line 55)"},
      {"a region keyword line gone", "cd_element_regions\n 4 ", " 4 ",
       "numbers where a keyword line belongs (cube.zam, line 117)"},
      {"a line of 100,000 letters", "cd_cf_edge\n", letters + "\ncd_cf_edge\n",
       "line longer than 254 characters (cube.zam, line 29)"},
      // an element's keyword misspelt, or its definition lost: its own
      // records go to the element before it
      {"an element's keyword misspelt", "cd_define_element\n 2 ", "cd_define_elemant\n 2 ",
       "cd_element_regions: the regions of element 1 are given twice (cube.zam, line 58)"},
      {"an element's definition lost", "cd_define_element\n 2 4 5 6 7 8\ncd_element_regions\n 2 1 0\n",
       "", "cd_simple_bc: the condition of element 1, node 1, axis 1 is given twice (cube.zam, line 58)"},
      // read past as another program's record: the element lies in no
      // region, which the stress recovery finds
      {"a region keyword misspelt", "cd_element_regions\n 4 ", "cd_element_regionz\n 4 ",
       "region               =     0 in cd_choose_region"},
  };
  const std::string cube = kt::read_file(kData + "/cube.zam");
  for (const std::string& program : {std::string(CGE_ZAM), std::string(COCQR_ZAM),
                                     std::string(CIT_ZAM), std::string(COCIT_ZAM)}) {
    for (const Case& c : cases) {
      const std::string label = program + ": " + c.what;
      std::string text = cube;
      const size_t at = text.find(c.find);
      ASSERT_NE(at, std::string::npos) << label;
      if (c.cut)
        text.resize(at);
      else
        text.replace(at, c.find.size(), c.replace);
      kt::TempDir dir;
      dir.write("cube.zam", text);
      dir.write("cube.l.zamout", "earlier results\n");
      kt::RunOptions opt;
      opt.cwd = dir.path();
      kt::RunResult r = kt::run_program({program, "-file", "cube"}, opt);
      EXPECT_EQ(r.exit_code, 1) << label << "\n" << r.out << r.err;
      EXPECT_TRUE(has(r.out, c.said)) << label << "\n" << r.out;
      EXPECT_TRUE(has(r.out, "EXECUTION HALTED")) << label << "\n" << r.out;
      EXPECT_EQ(kt::read_file(dir.file("cube.l.zamout")), "earlier results\n") << label;
      EXPECT_FALSE(file_exists(dir.file("cube.l.con"))) << label;
    }
  }
}

// A value that is not finite, in the matrix, the right-hand side, the
// solution or the stresses, stops the run with the first place it was met
// named and counted, before a result file is written, in every build.
TEST(ZamProgram, ValuesThatAreNotFiniteStopTheRunBeforeAnyResultIsWritten) {
  const std::string cube = kt::read_file(kData + "/cube.zam");
  std::string solution;  // the cube's solution, as a run writes it
  {
    kt::TempDir dir;
    dir.write("cube.zam", cube);
    kt::RunOptions opt;
    opt.cwd = dir.path();
    ASSERT_EQ(kt::run_program({CGE_ZAM, "-file", "cube"}, opt).exit_code, 0);
    solution = kt::read_file(dir.file("cube.l.zamout"));
  }
  const size_t slot = solution.find(" 0 0 0\n", solution.find(" UES     1"));
  ASSERT_NE(slot, std::string::npos);
  struct Case {
    const char* what;
    std::vector<std::string> flags;
    std::string model, solution;
    const char* said;  // nullptr: the iterative builds fail otherwise
  } cases[] = {
      {"Poisson's ratio NaN: every integral", {}, replaced(cube, " 1 1000.0 0.25\n", " 1 1000.0 nan\n"),
       "", " ERROR:   Integral not finite: element  1\n        collocation point of element 1\n"},
      {"traction NaN: a right-hand side", {}, replaced(cube, " 2 1 3 4 10\n", " 2 1 3 4 nan\n"), "",
       " ERROR:   Coefficient or right-hand side not finite: equation "},
      {"displacements beyond the doubles", {},
       replaced(replaced(cube, " 1 1000.0 0.25\n", " 1 1e-300 0.25\n"), " 3 4 10\n", " 3 4 1e300\n"),
       "", nullptr},
      {"-dump: a NaN in the solution read", {"-dump"}, cube,
       std::string(solution).replace(slot, 7, " nan 0 0\n"),
       "element 1 has a value that is not finite for slot 1"},
      {"-dumpq: a NaN in the solution read", {"-dumpq"}, cube,
       std::string(solution).replace(slot, 7, " nan 0 0\n"),
       "element 1 has a value that is not finite for slot 1"},
      {"-dump: stresses beyond the doubles", {"-dump"}, cube,
       std::string(solution).replace(slot, 7, " 1e308 -1e308 1e308\n"),
       " ERROR:   Stress not finite: element  1\n        node "},
  };
  for (const Case& c : cases)
    for (const Program& p : kPrograms) {
      kt::TempDir dir;
      dir.write("cube.zam", c.model);
      if (!c.solution.empty()) dir.write("cube.q.zamout", c.solution);
      kt::RunOptions opt;
      opt.cwd = dir.path();
      std::vector<std::string> args{p.path};
      args.insert(args.end(), c.flags.begin(), c.flags.end());
      args.insert(args.end(), {"-file", "cube"});
      kt::RunResult r = kt::run_program(args, opt);
      const std::string label = std::string(c.what) + " " + p.name;
      EXPECT_EQ(r.exit_code, 1) << label << "\n" << r.out;
      if (c.said) {
        EXPECT_TRUE(has(r.out, c.said)) << label << "\n" << r.out;
      } else if (p.path == std::string(CGE_ZAM)) {
        EXPECT_TRUE(has(r.out, " ERROR:   Solution not finite: unknown ")) << label << "\n" << r.out;
      }
      for (const char* result : {"cube.l.zamout", "cube.l.con", "cube.q.con"})
        EXPECT_FALSE(file_exists(dir.file(result))) << label << " " << result;
      EXPECT_EQ(file_exists(dir.file("cube.q.zamout")), !c.solution.empty()) << label;
    }
}

// Two crack faces sharing a front, taken from a surface crack's mesh (the
// mid-side nodes next to the front go to the quarter points): the front
// corners' angles of one face are obtuse, so the collocation points on the
// front made every integral of that face NaN, and the run wrote NaN for
// every value and ended with status 0.
TEST(ZamProgram, CrackFrontOfAnObtuseCornerSolvesFinite) {
  const std::string text = kt::read_file(kData + "/crack_front_faces.zam");
  kt::TempDir dir;
  dir.write("front.zam", text);
  kt::RunOptions opt;
  opt.cwd = dir.path();
  kt::RunResult r = kt::run_program({CGE_ZAM, "-quad", "-nostress", "-file", "front"}, opt);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_FALSE(has(r.out, "coefficient of eliminated column?")) << r.out;
  EXPECT_FALSE(has(r.out, "not finite")) << r.out;
  const std::string out = kt::read_file(dir.file("front.q.zamout"));
  EXPECT_FALSE(out.empty());
  EXPECT_FALSE(has(out, "NaN") || has(out, "nan") || has(out, "Inf") || has(out, "inf")) << out;
}

// Runs cge_zam -file cube in the process in dir with the stage hook set;
// ends the process with 0 when the run succeeded and the hook saw the five
// stages in order.
[[noreturn]] void solve_cube_with_stage_hook(const std::string& dir) {
  static std::vector<ZamStage> seen;
  zam_stage_end = [](ZamStage stage) { seen.push_back(stage); };
  if (chdir(dir.c_str()) != 0) std::exit(2);
  const ZamBuild build = {"cge_zam", ZAM_IN_MEMORY, ZAM_LU, 3e-8, 20.0, 10.0, 0.0, 0,
                          true, " mmf Error: Attempt to zeo a null array "};
  const char* argv[] = {"cge_zam", "-file", "cube"};
  const int status = zam_main(3, const_cast<char**>(argv), build);
  const std::vector<ZamStage> want = {ZamStage::sparse_part, ZamStage::integration,
                                      ZamStage::factorization, ZamStage::backsub,
                                      ZamStage::stresses};
  std::fflush(stdout);
  std::exit(status != 0 ? 3 : seen == want ? 0 : 4);
}

// The stage hook is called as each stage of a solve ends, in order, and a
// run with it writes the result files of the program run without it. The
// run in the process is made in a child, which keeps the solver's state
// from the other tests.
TEST(ZamProgramDeathTest, StageHookSeesEachStageInOrderAndChangesNoResult) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child writes into this test's folder
  kt::TempDir with_hook, without;
  for (kt::TempDir* d : {&with_hook, &without})
    d->write("cube.zam", kt::read_file(kData + "/cube.zam"));
  kt::RunOptions opt;
  opt.cwd = without.path();
  ASSERT_EQ(kt::run_program({CGE_ZAM, "-file", "cube"}, opt).exit_code, 0);
  EXPECT_EXIT(solve_cube_with_stage_hook(with_hook.path()), testing::ExitedWithCode(0), "");
  for (const char* name : {"cube.l.zamout", "cube.l.con"}) {
    const std::string ours = kt::read_file(with_hook.file(name));
    EXPECT_FALSE(ours.empty()) << name;
    EXPECT_EQ(ours, kt::read_file(without.file(name))) << name;
  }
}

}  // namespace

namespace {

// Whether a small tmpfs could be mounted on dir (root without a container
// that forbids it); the caller unmounts it.
bool mount_small_tmpfs(const std::string& dir, const char* size) {
  const std::string opts = std::string("size=") + size;
  return mount("tmpfs", dir.c_str(), "tmpfs", 0, opts.c_str()) == 0;
}

struct Unmount {
  std::string dir;
  ~Unmount() {
    if (!dir.empty()) umount2(dir.c_str(), MNT_DETACH);
  }
};

}  // namespace

// An element line of a node count no element shape has stops every build
// with a message before any integration reads past the element's slots.
TEST(ZamProgram, ElementOfTwoNodesStopsTheRun) {
  for (const Program& p : kPrograms) {
    kt::TempDir dir;
    std::string text = kt::read_file(kData + "/cube.zam");
    text.replace(text.find(" 1 4 1 4 3 2\n"), 13, " 1 2 1 4\n");
    dir.write("two.zam", text);
    kt::RunOptions opt;
    opt.cwd = dir.path();
    kt::RunResult r = kt::run_program({p.path, "-file", "two"}, opt);
    EXPECT_EQ(r.exit_code, 1) << p.name << r.out << r.err;
    EXPECT_TRUE(has(r.out, "cd_define_element: element 1 has 2 nodes: only 3, 4, 6 or 8 are solved"))
        << p.name << r.out;
    EXPECT_TRUE(has(r.out, "record of line 25 of two.zam")) << p.name << r.out;
    EXPECT_FALSE(has(r.err, "Sanitizer")) << p.name << r.err;
  }
}

// The command-file name is the whole argument, blanks and all.
TEST(ZamProgram, CommandFileNameWithABlank) {
  kt::TempDir dir;
  dir.write("my cube.zam", kt::read_file(kData + "/cube.zam"));
  kt::RunOptions opt;
  opt.cwd = dir.path();
  kt::RunResult r = kt::run_program({CGE_ZAM, "-file", "my cube.zam"}, opt);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(kt::read_file(dir.file("my cube.l.zamout")).find("UES"), std::string::npos);
}

// Result files are written whole or not at all: a full disk or a read-only
// old file keeps the old file, and the run names the file and the reason
// and ends with status 1. A symlinked result has the file it names
// written, with that file's permission bits.
TEST(ZamProgram, ResultFilesReplacedWholeOrNotAtAll) {
  const std::string old_text = "old results\n";
  struct Case {
    const char* what;
    bool tmpfs;         // the run's directory is a tmpfs the old files fill
    const char* limit;  // else a byte limit on the writes
    bool read_only;
    const char* reason;
  } cases[] = {
      {"full tmpfs", true, nullptr, false, "No space left on device"},
      {"write limit", false, "1000", false, "No space left on device"},
      {"read-only target", false, nullptr, true, "Permission denied"},
  };
  for (const Case& c : cases) {
    kt::TempDir dir;
    Unmount unmount;
    if (c.tmpfs) {
      // two pages: the command file's and the old results'
      if (!mount_small_tmpfs(dir.path(), "8k")) {
        std::printf("no tmpfs could be mounted: the write-limit case stands for it\n");
        continue;
      }
      unmount.dir = dir.path();
    }
    dir.write("cube.zam", kt::read_file(kData + "/cube.zam"));
    dir.write("cube.l.zamout", old_text);
    if (c.read_only) chmod(dir.file("cube.l.zamout").c_str(), 0444);
    kt::RunOptions opt;
    opt.cwd = dir.path();
    if (c.limit) opt.env_set.push_back(std::string("UTL_WRITE_LIMIT=") + c.limit);
    kt::RunResult r = kt::run_program({CGE_ZAM, "-file", "cube"}, opt);
    EXPECT_EQ(r.exit_code, 1) << c.what << r.out;
    EXPECT_TRUE(has(r.out, "Error writing file cube.l.zamout: " + std::string(c.reason)))
        << c.what << r.out;
    EXPECT_EQ(kt::read_file(dir.file("cube.l.zamout")), old_text) << c.what;
    std::vector<std::string> names = kt::dir_names(dir.path());
    std::sort(names.begin(), names.end());
    // the stress file, written after the results, finds no room either
    std::vector<std::string> left = {"cube.l.zamout", "cube.zam"};
    if (c.read_only) left.insert(left.begin(), "cube.l.con");
    EXPECT_EQ(names, left) << c.what;
  }

  kt::TempDir dir;
  dir.write("cube.zam", kt::read_file(kData + "/cube.zam"));
  mkdir(dir.file("kept").c_str(), 0755);
  dir.write("kept/results", old_text);
  chmod(dir.file("kept/results").c_str(), 0640);
  ASSERT_EQ(symlink("kept/results", dir.file("cube.l.zamout").c_str()), 0);
  kt::RunOptions opt;
  opt.cwd = dir.path();
  kt::RunResult r = kt::run_program({CGE_ZAM, "-file", "cube"}, opt);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  struct stat st;
  ASSERT_EQ(lstat(dir.file("cube.l.zamout").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(dir.file("kept/results").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_NE(kt::read_file(dir.file("kept/results")).find("UES"), std::string::npos);
  EXPECT_EQ(kt::dir_names(dir.file("kept")), std::vector<std::string>{"results"});
}
