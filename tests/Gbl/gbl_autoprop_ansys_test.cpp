// The pieces of the ANSYS growth loops: command files, load-step files,
// the ANSYS command line, the run of ANSYS through PATH with stand-in
// programs, the removal of step files and the refusals before a run.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Gbl/gbl_auto.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_autoprop_ansys.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_testing.h"
#include "support/echo_state.h"
#include "support/tmpdir.h"

namespace {

// The tests compare what the growth loops would hand to ANSYS with literal text, and check the
// side effects in temporary folders. Settings start from preset(), a test changes one or two
// fields, and the generated lines are cut with tail() or from() and matched whole. The run tests
// put shell scripts in front of PATH and read back the echo, standard error and the result. The
// refusal tests call the two loops themselves, which work on program-wide state: the fixture sets
// it to an acceptable start, so the one value a test spoils explains the refusal, and puts it back
// afterwards.
bool exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// The count is cut to the list's size, so a list shorter than n comes back whole and the
// comparison fails normally instead of forming an iterator before begin().
std::vector<std::string> tail(const std::vector<std::string>& l, size_t n) {
  return std::vector<std::string>(l.end() - static_cast<long>(std::min(n, l.size())), l.end());
}

// The names in a folder other than "." and "..".
std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  // A folder that cannot be opened gives the same empty answer as an empty one, so a caller that
  // takes empty to mean "nothing written" must pass a folder that exists.
  if (d == nullptr) return names;
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  ::closedir(d);
  return names;
}

// Lines are compared whole, not by prefix. That is what keeps "nummrg,node,0.000100,,sele," apart
// from the same command ending in "low".
bool has(const std::vector<std::string>& l, const std::string& line) {
  return std::find(l.begin(), l.end(), line) != l.end();
}

// The lines from the first that equals `from` on (empty when none does).
std::vector<std::string> from(const std::vector<std::string>& l, const std::string& first) {
  // When the line is missing the result is empty, so callers either check the size first or use
  // at(), which throws instead of reading past the end.
  auto it = std::find(l.begin(), l.end(), first);
  return std::vector<std::string>(it, l.end());
}

// A blank follows each word, the last included, which is why the expected command lines end in a
// blank.
std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& a : v) s += a + " ";
  return s;
}

// These four values are also the ones MissingSettings expects the ANSYS loop to fill in by itself,
// so a change here has to agree with the program's own preset. The other fields keep the defaults
// of DgbRunFEM.
DgbRunFEM preset() {
  DgbRunFEM f;
  f.executable = "ansys81";
  f.license = "prf";
  f.memory = 512;
  f.db_mem = 256;
  return f;
}

// ---------------------------------------------------------------------------
// The ANSYS loop's command file

TEST(FemAcf, HeadAndTailLines) {
  const std::vector<std::string> l = gbl_auto_fem_acf_lines(preset(), "b_STEP_2");
  // The size is asserted before iterators are taken at begin() + 5, which would be undefined on a
  // shorter list.
  ASSERT_GT(l.size(), 10u);
  EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 5),
            (std::vector<std::string>{"/BATCH,LIST", "/FIL,b_STEP_2", "/CONFIG,NOELDBW,1",
                                      "/CONFIG,NPROC,1", "/FORMAT,9,G,20,12"}));
  EXPECT_EQ(tail(l, 7), (std::vector<std::string>{"/POST1", "set,last", "/OUTPUT,b_STEP_2,dsp",
                                                  "prnsol,dof", "/OUTPUT", "fini",
                                                  "/EXIT,nosav"}));
  // The deck takes its name from the step, not from the model setting, which is empty here. The
  // check after it counts from this line as 0, so the merge must stand exactly seven lines below
  // the read.
  EXPECT_TRUE(has(l, "/INPUT,b_STEP_2.cdb"));
  // The program's part merged with the given model's surface.
  EXPECT_EQ(from(l, "/INPUT,b_STEP_2.cdb").at(7), "nummrg,node,1.0e-5,,sele,low");
}

TEST(FemAcf, ModelLineByTheModelsExtension) {
  // The extension must match whole, so x.dbx is no database. With two extensions the first one
  // decides: a.cdb.db is read with /INPUT and a.db.cdb with resum. A dot in a folder name does not
  // disturb this, as dir.v2/m.cdb shows.
  struct Case {
    const char* model;
    const char* line6;  // the sixth line
  } cases[] = {
      {"x.cdb", "/INPUT,x.cdb"},     {"x.db", "resum,x.db"},
      {"", "/PREP7"},                {"x", "/PREP7"},
      {"x.dbx", "/PREP7"},           {"a.cdb.db", "/INPUT,a.cdb.db"},
      {"a.db.cdb", "resum,a.db.cdb"}, {"dir.v2/m.cdb", "/INPUT,dir.v2/m.cdb"},
  };
  for (const Case& c : cases) {
    DgbRunFEM f = preset();
    f.model = c.model;
    // Five fixed head lines come first, so index 5 holds the model line. Without a usable model no
    // line is written in its place and /PREP7 moves up to that index.
    EXPECT_EQ(gbl_auto_fem_acf_lines(f, "s").at(5), c.line6) << c.model;
  }
}

TEST(FemAcf, EquationSolverBySetting) {
  // Values outside 0 to 2 write no eqslv line at all, so "solve" directly follows "/SOLU". The
  // tolerance expected for PCG and SPARSE is 1.0e-8, and FRONT has none.
  struct Case {
    int solver;
    const char* line;  // the line after "/SOLU"
  } cases[] = {{0, "eqslv,PCG,1.0e-8"}, {1, "eqslv,SPARSE,1.0e-8"}, {2, "eqslv,FRONT"},
               {3, "solve"},             {-1, "solve"}};
  for (const Case& c : cases) {
    DgbRunFEM f = preset();
    f.solver = c.solver;
    EXPECT_EQ(from(gbl_auto_fem_acf_lines(f, "s"), "/SOLU").at(1), c.line) << c.solver;
  }
}

// ---------------------------------------------------------------------------
// The Vestro loop's command file

std::vector<FemNodeLoad> forces(std::initializer_list<FemNodeLoad> f) { return f; }

GblVestroAcf two_cases() {
  GblVestroAcf a;
  a.base = "b";
  a.step = 3;
  a.title = "wing";
  // Node indices count from 0 here but from 1 in the command file: index 4 becomes "F,5" and index
  // 0 becomes "F,1". The two cases load different nodes, so forces left over from the first would
  // show in the second.
  a.cases = {forces({{4, {1.5f, 0.0f, -2.0f}}}), forces({{0, {0.0f, 3.0f, 0.0f}}})};
  return a;
}

// The processor count shows up as "/CONFIG,NPROC,4", and the tolerance 1e-6 is printed as 1e-06 in
// the PCG line.
DgbRunFEM vestro_settings() {
  DgbRunFEM f = preset();
  f.processors = 4;
  f.solver_tol = 1e-6f;
  return f;
}

TEST(VestroAcf, TwoLoadCasesGiveTwoForceBlocksAndTwoListings) {
  const std::vector<std::string> l = gbl_auto_vestro_acf_lines(vestro_settings(), two_cases());
  EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 6),
            (std::vector<std::string>{"/BATCH,LIST", "/FIL,b_STEP_3", "/CONFIG,NOELDBW,1",
                                      "/CONFIG,NPROC,4", "/NOPR", "/FORMAT,9,G,20,12"}));
  EXPECT_EQ(l.at(6), "/TITLE, wing");
  const std::vector<std::string> solve = from(l, "antype,static,new");
  ASSERT_GE(solve.size(), 12u);
  // A loaded node gets three F lines, zero components included, with six decimals. LSWRITE stores
  // the case as a load step, and fdele then clears the forces; without it the second case would
  // still carry the load on node 5.
  EXPECT_EQ(std::vector<std::string>(solve.begin(), solve.begin() + 12),
            (std::vector<std::string>{"antype,static,new", "kuse,1", "F,5,FX,1.500000",
                                      "F,5,FY,0.000000", "F,5,FZ,-2.000000", "LSWRITE,",
                                      "fdele,all,all,", "F,1,FX,0.000000", "F,1,FY,3.000000",
                                      "F,1,FZ,0.000000", "LSWRITE,", "fdele,all,all,"}));
  // The middle number of lssolve is the count of cases. The results are then walked with
  // "set,first" and "set,next", and each case is listed to its own file, numbered from 1. The
  // comparison runs to the end of the list, so an extra line after "/EXIT,nosav" would fail too.
  EXPECT_EQ(from(l, "lssolve,1,2,1"),
            (std::vector<std::string>{"lssolve,1,2,1", "fini", "save", "/PREP7", "resum",
                                      "/POST1", "rsys,0", "set,first",
                                      "/OUTPUT,b_STEP_3_lc_1,dsp", "prnsol,dof", "/OUTPUT",
                                      "set,next", "/OUTPUT,b_STEP_3_lc_2,dsp", "prnsol,dof",
                                      "/OUTPUT", "fini", "/EXIT,nosav"}));
  // These two lines belong to the path without load cases, where a single solution is computed and
  // its last result set is listed.
  EXPECT_FALSE(has(l, "solve"));
  EXPECT_FALSE(has(l, "set,last"));
}

TEST(VestroAcf, OneLoadWithoutLoadCases) {
  GblVestroAcf a = two_cases();
  // With no cases the listing loses its "_lc_" suffix and is named by the step alone, and the load
  // is solved directly instead of through load-step files.
  a.cases.clear();
  const std::vector<std::string> l = gbl_auto_vestro_acf_lines(vestro_settings(), a);
  EXPECT_TRUE(has(l, "solve"));
  EXPECT_FALSE(has(l, "LSWRITE,"));
  EXPECT_EQ(tail(l, 6), (std::vector<std::string>{"set,last", "/OUTPUT,b_STEP_3,dsp",
                                                  "prnsol,dof", "/OUTPUT", "fini",
                                                  "/EXIT,nosav"}));
}

TEST(VestroAcf, FileOptionOneCallsTheFractureMacroAndWritesLoadSteps) {
  kt::TempDir dir;
  DgbRunFEM f = vestro_settings();
  f.file_option = 1;
  GblVestroAcf a = two_cases();
  // The base becomes a full path because gbl_auto_write_load_steps writes its files beside it. The
  // same path then appears quoted in the macro call.
  a.base = dir.file("b");
  const std::vector<std::string> l = gbl_auto_vestro_acf_lines(f, a);
  // The macro receives the base, the step 3 and the number of load cases 2. The forces are not in
  // this command file; they go to one .lstp file per case.
  EXPECT_EQ(tail(l, 4), (std::vector<std::string>{"/FORMAT,9,G,20,12",
                                                  "Z_FRAC,'" + dir.file("b") + "',3,2", "fini",
                                                  "/EXIT,nosav"}));
  ASSERT_TRUE(gbl_auto_write_load_steps(a));
  EXPECT_EQ(kt::read_file(dir.file("b_STEP_3_LC_1.lstp")),
            "F,5,FX,1.500000\nF,5,FY,0.000000\nF,5,FZ,-2.000000\n");
  EXPECT_EQ(kt::read_file(dir.file("b_STEP_3_LC_2.lstp")),
            "F,1,FX,0.000000\nF,1,FY,3.000000\nF,1,FZ,0.000000\n");
  // Two cases must leave exactly two files, numbered from 1, so a third would mean the loop ran
  // one too far.
  EXPECT_FALSE(exists(dir.file("b_STEP_3_LC_3.lstp")));

  // Any other option writes the head lines only.
  f.file_option = 2;
  EXPECT_EQ(gbl_auto_vestro_acf_lines(f, a).back(), "/FORMAT,9,G,20,12");
}

TEST(VestroAcf, SurfaceMeshPathMeshesInAnsysFirst) {
  GblVestroAcf a = two_cases();
  a.surface_mesh = 1;
  const std::vector<std::string> l = gbl_auto_vestro_acf_lines(vestro_settings(), a);
  // The meshing macro stands between "/BATCH,LIST" and "/FIL", so it runs before the rest of the
  // deck, and the later lines move down by one.
  EXPECT_EQ(l.at(0), "/BATCH,LIST");
  EXPECT_EQ(l.at(1), "Z_MESH,'b_STEP_3','scdb'");
  EXPECT_EQ(l.at(2), "/FIL,b_STEP_3");
  // The deck read is still the one named by the step.
  EXPECT_TRUE(has(l, "/INPUT,b_STEP_3.cdb"));
}

TEST(VestroAcf, SolverShapeCheckAndKuseLines) {
  struct Case {
    int solver;
    float tol;
    int kuse;
    int shape_check;
    // Three lines are compared in each row, so a row without an eqslv or kuse line shows the first
    // force lines in its place. The rows give three rules: a tolerance of 0 is left out, the
    // tolerance is written for PCG but not for SPARSE or FRONT, and a kuse setting of 2 is still
    // written as "kuse,1".
    std::vector<std::string> after_solu;  // up to "antype,static,new" or past it
  } cases[] = {
      {0, 1e-6f, 1, 0, {"eqslv,PCG,1e-06", "antype,static,new", "kuse,1"}},
      {0, 0.0f, 0, 0, {"eqslv,PCG", "antype,static,new", "F,5,FX,1.500000"}},
      {1, 1e-6f, 2, 1, {"eqslv,SPARSE", "antype,static,new", "kuse,1"}},
      {2, 1e-6f, 0, 1, {"eqslv,FRONT", "antype,static,new", "F,5,FX,1.500000"}},
      {3, 1e-6f, 0, 0, {"antype,static,new", "F,5,FX,1.500000", "F,5,FY,0.000000"}},
  };
  for (const Case& c : cases) {
    DgbRunFEM f = vestro_settings();
    f.solver = c.solver;
    f.solver_tol = c.tol;
    f.solver_kuse = c.kuse;
    f.shape_check = c.shape_check;
    const std::vector<std::string> l = gbl_auto_vestro_acf_lines(f, two_cases());
    const std::vector<std::string> s = from(l, "/SOLU");
    ASSERT_GE(s.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(s.begin() + 1, s.begin() + 4), c.after_solu) << c.solver;
    // The switch works in reverse: "SHPP,OFF" is written when shape_check is 0 and is absent when
    // it is 1.
    EXPECT_EQ(has(l, "SHPP,OFF"), c.shape_check == 0) << c.shape_check;
  }
}

TEST(VestroAcf, ConnectionToTheGivenModel) {
  struct Case {
    const char* model;
    int connect;
    bool joined;    // the model's components and merges are written
    bool replaced;  // the overlapping elements are removed first
  } cases[] = {{"g.cdb", 0, false, false}, {"g.cdb", 1, true, true}, {"g.cdb", 2, true, false},
               {"", 2, false, false},      {"g.db", 2, true, false}};
  for (const Case& c : cases) {
    DgbRunFEM f = vestro_settings();
    f.model = c.model;
    f.connect = c.connect;
    const std::vector<std::string> l = gbl_auto_vestro_acf_lines(f, two_cases());
    const std::string ctx = std::string(c.model) + " " + std::to_string(c.connect);
    EXPECT_EQ(has(l, "cm,ansys_part,node"), c.joined) << ctx;
    EXPECT_EQ(has(l, "nummrg,node,0.000100,,sele,"), c.joined) << ctx;
    EXPECT_EQ(has(l, "nummrg,node,0.000100,,sele,low"), c.joined) << ctx;
    EXPECT_EQ(has(l, "nummrg,node,0.000100,,,low"), c.joined) << ctx;
    EXPECT_EQ(has(l, "cmsel,,kalvern_part"), c.joined) << ctx;
    EXPECT_EQ(has(l, "modmsh,nocheck"), c.replaced) << ctx;
    EXPECT_EQ(has(l, "emid,remove,both"), c.replaced) << ctx;
    // Seven head lines, the title among them, fill indices 0 to 6. A joined model is read at index
    // 7, before /PREP7. With connect 0 the given model is not read there even though its name is
    // set, and /PREP7 takes index 7.
    if (c.joined) {
      EXPECT_EQ(l.at(7), gbl_auto_acf_model_line(c.model)) << ctx;
      EXPECT_EQ(l.at(8), "/PREP7") << ctx;
    } else {
      EXPECT_EQ(l.at(7), "/PREP7") << ctx;
    }
  }
}

TEST(AcfNames, NamesThatCouldCarryAnotherCommandAreRefused) {
  // In ANSYS input a comma separates fields, "$" separates commands on one line and "!" starts a
  // comment, so such a name would change the command it is put into. Line ends and both kinds of
  // quote are refused too. The empty name passes, because a run need not have a model.
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {{"plate", true},  {"/tmp/a_b/plate_STEP_2", true}, {"a.b-c", true},
               {"", true},       {"a,b", false},  {"a\nb", false},  {"a\rb", false},
               {"a'b", false},   {"a\"b", false}, {"a$b", false},   {"a!b", false}};
  for (const Case& c : cases) EXPECT_EQ(gbl_auto_acf_name_ok(c.name), c.ok) << c.name;

  DgbRunFEM f = preset();
  std::string out = kt::echoed([&] { EXPECT_TRUE(gbl_auto_acf_names_ok("b", "t", f)); });
  EXPECT_EQ(out, "");
  // The base and title are still good, so the message has to name the one of the three that
  // failed.
  f.model = "m.cdb,/SYS";
  out = kt::echoed([&] { EXPECT_FALSE(gbl_auto_acf_names_ok("b", "t", f)); });
  EXPECT_EQ(out, "Name not usable in an ANSYS command file: m.cdb,/SYS\n");
}

// ---------------------------------------------------------------------------
// The command line and the run

TEST(AnsysArgv, PresetAndOptionalMemories) {
  DgbRunFEM f = preset();
  EXPECT_EQ(joined(gbl_auto_ansys_argv(f, "p_STEP_1")),
            "ansys81 -b -p prf -m 512 -db 256 -i p_STEP_1.acf -o p_STEP_1.out ");
  // A memory of 0 or below drops its option together with the value. The two are judged
  // separately: with -5 and 64 only "-db 64" remains.
  f.memory = 0;
  f.db_mem = 0;
  EXPECT_EQ(joined(gbl_auto_ansys_argv(f, "p_STEP_1")),
            "ansys81 -b -p prf -i p_STEP_1.acf -o p_STEP_1.out ");
  f.memory = -5;
  f.db_mem = 64;
  EXPECT_EQ(joined(gbl_auto_ansys_argv(f, "p_STEP_1")),
            "ansys81 -b -p prf -db 64 -i p_STEP_1.acf -o p_STEP_1.out ");
  // Several words of the executable lead the vector, each an argument of
  // its own (no shell parses them).
  f.executable = "  /opt/ans/v81/ansys81   -custom ./a;b ";
  const std::vector<std::string> argv = gbl_auto_ansys_argv(f, "s");
  ASSERT_GE(argv.size(), 3u);
  EXPECT_EQ(argv[0], "/opt/ans/v81/ansys81");
  EXPECT_EQ(argv[1], "-custom");
  EXPECT_EQ(argv[2], "./a;b");
}

// Stand-in ANSYS programs in a temporary folder first on PATH.
class AnsysRun : public testing::Test {
 protected:
  void SetUp() override {
    old_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir_.path() + ":" + old_path_).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", old_path_.c_str(), 1); }
  // The execute bits are needed for the start through PATH to work; a test that wants a failed
  // start writes its file with dir_.write instead.
  void program(const std::string& name, const std::string& body) {
    dir_.write(name, "#!/bin/sh\n" + body);
    ::chmod(dir_.file(name).c_str(), 0755);
  }
  // The call runs inside the temporary folder, so files a script writes by relative name land
  // there. The echo and standard error are kept in out_ and err_ until the next call. The start
  // value -1 is neither of the expected results, 0 and 1.
  int run(const std::vector<std::string>& argv, const char* caller) {
    kt::ScopedChdir cd(dir_.path());
    testing::internal::CaptureStderr();
    int r = -1;
    out_ = kt::echoed([&] { r = gbl_auto_run_ansys(argv, caller); });
    err_ = testing::internal::GetCapturedStderr();
    return r;
  }
  kt::TempDir dir_;
  std::string old_path_, out_, err_;
};

TEST_F(AnsysRun, EndsOfTheProgram) {
  // Each argument is written with a bar after it, so the file shows where one argument ends and
  // the next begins.
  program("ansys_ok", "printf '%s|' \"$@\" > args.txt\nexit 0\n");
  program("ansys_bad", "exit 3\n");
  // The shell kills itself, so the program ends by a signal and has no exit status of its own.
  program("ansys_killed", "kill -9 $$\n");
  dir_.write("ansys_noexec", "#!/bin/sh\nexit 0\n");  // not executable
  struct Case {
    const char* program;
    const char* caller;
    // Only an exit status of 0 gives 1. Status 3, death by a signal and a failed start all give 0,
    // and only the failed start also prints something.
    int result;
    const char* err;  // what standard error starts with ("" nothing)
    bool said;        // the echo about the failed start
  } cases[] = {
      {"ansys_ok", "gbl_auto_RunFEM", 1, "", false},
      {"ansys_bad", "gbl_auto_RunFEM", 0, "", false},
      {"ansys_killed", "gbl_auto_RunVestro", 0, "", false},
      {"no_such_ansys_program", "gbl_auto_RunFEM", 0, "execvp in gbl_auto_RunFEM: ", true},
      {"no_such_ansys_program", "gbl_auto_RunVestro", 0, "execvp in gbl_auto_RunVestro: ", true},
      {"ansys_noexec", "gbl_auto_RunFEM", 0, "execvp in gbl_auto_RunFEM: ", true},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> argv{c.program, "-b", "-i", "s.acf"};
    EXPECT_EQ(run(argv, c.caller), c.result) << c.program;
    // The command line first, then only what the failure says.
    const std::string line = std::string(c.program) + " -b -i s.acf \n";
    EXPECT_EQ(out_, line + (c.said ? "Failed trying to execute ANSYS from KALVERN !\n" : ""))
        << c.program;
    // Only the start is compared, because the system's own error text follows the caller's name.
    EXPECT_EQ(err_.substr(0, std::string(c.err).size()), c.err) << c.program;
    // An empty prefix matches whatever was written, so the silent cases need this check of the
    // whole text.
    if (*c.err == '\0') {
      EXPECT_EQ(err_, "") << c.program;
    }
  }
  // Only ansys_ok writes this file, so its content survives the later cases. The program's name is
  // missing because "$@" leaves it out.
  EXPECT_EQ(kt::read_file(dir_.file("args.txt")), "-b|-i|s.acf|");
}

// ---------------------------------------------------------------------------
// Removal of step files

TEST(StepFiles, ScratchFilesGoOthersStay) {
  kt::TempDir dir;
  const std::string step = dir.file("p_STEP_1");
  const std::vector<std::string> scratch = gbl_auto_fem_scratch_extensions();
  EXPECT_EQ(scratch, (std::vector<std::string>{"acf", "BCS", "esav", "fem", "full", "mntr",
                                               "out", "PVTS"}));
  // These names differ from a scratch file in just one respect: another extension, upper case,
  // another step number, or a longer stem. They catch a removal that matches by prefix or ignores
  // case. The upper-case name needs a file system that tells case apart.
  const std::vector<std::string> kept{step + ".fys", step + ".cdb",     step + ".dsp",
                                      step + ".ffr", step + ".ACF",     dir.file("p_STEP_2.acf"),
                                      step + "_lc_1.dsp", dir.file("p_STEP_1x.fem")};
  for (const std::string& e : scratch) dir.write("p_STEP_1." + e, "x");
  for (const std::string& k : kept) dir.write(k.substr(dir.path().size() + 1), "x");
  // Some scratch files are missing: no error.
  ::unlink((step + ".BCS").c_str());
  std::string out = kt::echoed([&] { EXPECT_TRUE(gbl_auto_remove_step_files(step, scratch)); });
  EXPECT_EQ(out, "");
  for (const std::string& e : scratch) EXPECT_FALSE(exists(step + "." + e)) << e;
  for (const std::string& k : kept) EXPECT_TRUE(exists(k)) << k;
}

TEST(StepFiles, ExtensionsThatAreNoPlainWordAreRefused) {
  // Letters, digits and the underscore are accepted. The refused ones hold path parts, blanks,
  // wildcards or shell characters, or are empty.
  struct Case {
    const char* ext;
    bool ok;
  } cases[] = {{"esav", true}, {"rst_1", true}, {"A9", true}, {"", false},     {"a*b", false},
               {"../x", false}, {"x y", false}, {"x;y", false}, {"a.b", false}, {"-f", false},
               {"$(x)", false}, {"a/b", false}};
  for (const Case& c : cases) EXPECT_EQ(gbl_auto_extension_ok(c.ext), c.ok) << c.ext;

  kt::TempDir dir;
  const std::string step = dir.file("p_STEP_1");
  dir.write("p_STEP_1.acf", "x");
  dir.write("p_STEP_1.a", "x");
  dir.write("p_STEP_1.ab", "x");
  std::string out =
      kt::echoed([&] { EXPECT_FALSE(gbl_auto_remove_step_files(step, {"acf", "a*b"})); });
  EXPECT_EQ(out, "Invalid file extension to delete: a*b\n");
  // Nothing is removed when one extension is refused.
  for (const char* f : {"p_STEP_1.acf", "p_STEP_1.a", "p_STEP_1.ab"})
    EXPECT_TRUE(exists(dir.file(f))) << f;
}

// ---------------------------------------------------------------------------
// Refusals before the first step: nothing is written.

class AnsysLoopRefusal : public kt::GblTest {
 protected:
  void SetUp() override {
    kt::GblTest::SetUp();
    model_selected = 1;
    FEM_selected = 1;
    auto_FEM = preset();
    auto_prop = DgbAutoProp();
  }
  // These are program-wide variables, so values left behind would leak into later tests. The base
  // class is taken down last, the reverse of SetUp.
  void TearDown() override {
    model_selected = 0;
    FEM_selected = 0;
    auto_FEM = DgbRunFEM();
    auto_prop = DgbAutoProp();
    gbl_set_cur_file_name("");
    kt::GblTest::TearDown();
  }
  // The other arguments are zero or null, which is enough because these calls are expected to
  // return before the first step.
  int vestro(const char* job, std::vector<const char*> exts) {
    return gbl_auto_RunVestro(1, 0, 0, nullptr, nullptr, 0, nullptr, nullptr, job,
                              static_cast<int>(exts.size()), exts.data());
  }
  // This only means something while the current folder is dir_, since the names given to the loops
  // are relative; hence the ScopedChdir at the start of each test.
  bool nothing_written() const { return names_in(dir_.path()).empty(); }
  kt::TempDir dir_;
};

TEST_F(AnsysLoopRefusal, BadNamesAndExtensions) {
  kt::ScopedChdir cd(dir_.path());
  gbl_set_cur_file_name("plate,1");
  std::string out = kt::echoed([&] { EXPECT_EQ(gbl_auto_RunFEM(), 0); });
  EXPECT_EQ(out, "Name not usable in an ANSYS command file: plate,1\n");
  EXPECT_TRUE(nothing_written());

  gbl_set_cur_file_name("plate");
  auto_FEM.model = "global'.cdb";
  out = kt::echoed([&] { EXPECT_EQ(gbl_auto_RunFEM(), 0); });
  EXPECT_EQ(out, "Name not usable in an ANSYS command file: global'.cdb\n");
  out = kt::echoed([&] { EXPECT_EQ(vestro("wing", {}), 0); });
  EXPECT_EQ(out, "Name not usable in an ANSYS command file: global'.cdb\n");
  // The bad model name is cleared so that the next refusal can come only from the job name.
  auto_FEM.model.clear();

  out = kt::echoed([&] { EXPECT_EQ(vestro("wing$x", {}), 0); });
  EXPECT_EQ(out, "Name not usable in an ANSYS command file: wing$x\n");
  // A valid extension stands before the bad one, so checking just the first entry would not be
  // enough.
  for (const char* bad : {"a*b", "../x", "x y", "x;y"}) {
    out = kt::echoed([&] { EXPECT_EQ(vestro("wing", {"esav", bad}), 0); });
    EXPECT_EQ(out, std::string("Invalid file extension to delete: ") + bad + "\n");
  }
  EXPECT_TRUE(nothing_written());
}

TEST_F(AnsysLoopRefusal, MissingSettings) {
  kt::ScopedChdir cd(dir_.path());
  gbl_set_cur_file_name("plate");
  model_selected = 0;
  std::string out = kt::echoed([&] { EXPECT_EQ(gbl_auto_RunFEM(), 0); });
  EXPECT_EQ(out, "No crack growth model.\n");
  out = kt::echoed([&] { EXPECT_EQ(vestro("wing", {}), 0); });
  EXPECT_EQ(out, "No crack growth model.\n");
  model_selected = 1;
  // The missing control stops the Vestro loop at once, whereas the ANSYS loop below goes on with
  // the same flag at 0 and fills in its own settings.
  FEM_selected = 0;
  out = kt::echoed([&] { EXPECT_EQ(vestro("wing", {}), 0); });
  EXPECT_EQ(out, "No ANSYS control.\n");
  // Without settings from a file the ANSYS loop takes the preset into the
  // run dialog, which a batch run cancels.
  auto_FEM = DgbRunFEM();
  // The settings were emptied just before, so the values read next can only come from this call,
  // even though it returns 0.
  out = kt::echoed([&] { EXPECT_EQ(gbl_auto_RunFEM(), 0); });
  EXPECT_EQ(auto_FEM.executable, "ansys81");
  EXPECT_EQ(auto_FEM.license, "prf");
  EXPECT_EQ(auto_FEM.memory, 512);
  EXPECT_EQ(auto_FEM.db_mem, 256);
  EXPECT_TRUE(nothing_written());
  EXPECT_EQ(compute_MInt, 1);
}

}  // namespace
