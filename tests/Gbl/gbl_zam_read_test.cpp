// Readers of the solver's result files into the analysis model.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_zam.h"
#include "Gbl/gbl_zam_testing.h"
#include "Pos/pos_bem.h"
#include "Pos/resp_codes.h"
#include "support/ait_models.h"
#include "support/tmpdir.h"

namespace {

class ZamRead : public kt::AitTest {
 protected:
  void SetUp() override {
    kt::AitTest::SetUp();
    ASSERT_TRUE(kt::ait_read_cube());
    kzam::set_material(0, 1000.0f, 0.25f);
    int rc = -1;
    kzam::write_zam(0, &rc);  // builds the analysis model of the cube
    ASSERT_EQ(rc, 1);
  }

  static int analtype() {
    int t = -9;
    gbl_kalvcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&t), 0);
    return t;
  }

  // Reads a displacement file of this text (and a stress file when given)
  // with gbl_input_zam_file; the console text in *out.
  int read(const std::string& zamout, const std::string* con, std::string* out) {
    const std::string path = dir_.write("plate.l.zamout", zamout);
    if (con) dir_.write("plate.l.con", *con);
    else std::remove(dir_.file("plate.l.con").c_str());
    FILE* f = std::fopen(path.c_str(), "r");
    testing::internal::CaptureStdout();
    const int rc = gbl_input_zam_file(path.c_str(), f);
    *out = testing::internal::GetCapturedStdout();
    std::fclose(f);
    return rc;
  }

  kt::TempDir dir_;
};

// "UES" and "PES" records of every cube element, node i of element e
// holding (e, i, k) in the displacement file and (-e, -i, -k) as traction.
std::string cube_results(int n_nodes = 4) {
  std::ostringstream t;
  for (int e = 1; e <= 6; ++e) {
    for (const char* kind : {"UES", "PES"}) {
      const int s = kind[0] == 'U' ? 1 : -1;
      t << " " << kind << " " << e << " " << n_nodes << "\n";
      for (int i = 0; i < n_nodes; ++i) t << s * e << " " << s * i << " " << s * 0.5 << "\n";
    }
  }
  return t.str();
}

// A stress file of the cube: every node of element e holds the stresses
// (e, 2e, 3e, 0, 0, i) for its i-th node in the file.
std::string cube_stresses(int count = 6) {
  std::ostringstream t;
  t << count << " 0 0\n0 0 0 0\n";
  for (int e = 1; e <= 6; ++e) {
    t << e << " 4\n";
    for (int i = 0; i < 4; ++i) t << "0 0 0 " << e << " " << 2 * e << " " << 3 * e << " 0 0 " << i << "\n";
  }
  return t.str();
}

TEST_F(ZamRead, DisplacementsAndTractionsWithoutStresses) {
  std::string out;
  const std::string text = "header\n" + cube_results() + "quit\n UES 1 5\n1 2 3\n";
  ASSERT_EQ(read(text, nullptr, &out), 1) << out;
  EXPECT_NE(out.find(" Unrecognized ZAM input header \n"), std::string::npos) << out;
  EXPECT_NE(out.find("gbl_input_zam: Stress-file not found."), std::string::npos) << out;
  EXPECT_EQ(analtype(), 0);
  char name[80] = {};
  gbl_kalvcurr(GET_ANAL_FILENAME, reinterpret_cast<intptr_t>(name), 0);
  EXPECT_EQ(std::string(name), dir_.file("plate.l.zamout").substr(0, 79));
  // Element 6 is the last "UES" record of its nodes: node at connectivity
  // position p holds (6, p, 0.5); its tractions (-e, -p, -0.5) up to the
  // sense of the written normal; stresses stay 0.
  int n = 0, conn[20];
  ASSERT_EQ(AitGetConnectivity(6, &n, conn), 1);
  for (int p = 0; p < n; ++p) {
    float* u = nullptr;
    int* codes = nullptr;
    ASSERT_EQ(AitGetNodeResponse(conn[p], &u, &codes), 1);
    EXPECT_EQ(u[0], 6.0f);
    EXPECT_EQ(u[1], static_cast<float>(p));
    float* v = nullptr;
    ASSERT_EQ(AitGetElemResponse(6, p, &v, &codes), 1);
    EXPECT_EQ(std::abs(v[0]), 6.0f);
    EXPECT_EQ(std::abs(v[1]), static_cast<float>(p));
    EXPECT_EQ(v[pos_BEMRespPosition(SIGMA_XX)], 0.0f);
    EXPECT_EQ(v[pos_BEMRespPosition(VON_MISES)], 0.0f);
  }
}

TEST_F(ZamRead, StressesInClockwiseOrder) {
  std::string out;
  const std::string con = cube_stresses();
  ASSERT_EQ(read(cube_results(), &con, &out), 1) << out;
  EXPECT_EQ(out.find("Stress-file not found"), std::string::npos);
  // The i-th node of the file is connectivity position cw_from_ccw[1][i]:
  // the second node of the file lands at position 3.
  const int expect_i[4] = {0, 3, 2, 1};
  for (int e = 1; e <= 6; ++e) {
    for (int p = 0; p < 4; ++p) {
      float* v = nullptr;
      int* codes = nullptr;
      ASSERT_EQ(AitGetElemResponse(e, p, &v, &codes), 1);
      EXPECT_EQ(v[pos_BEMRespPosition(SIGMA_XX)], float(e));
      EXPECT_EQ(v[pos_BEMRespPosition(SIGMA_ZZ)], float(3 * e));
      EXPECT_EQ(v[pos_BEMRespPosition(SIGMA_YZ)], float(expect_i[p]));
      float s[6] = {float(e), float(2 * e), float(3 * e), 0, 0, float(expect_i[p])};
      float pr[3], vm, tau;
      pos_PrincipalStress(s, pr);
      pos_vonMisesStress(s, &vm);
      pos_TauMax(pr, &tau);
      EXPECT_FLOAT_EQ(v[pos_BEMRespPosition(SIGMA_1)], pr[2]);
      EXPECT_FLOAT_EQ(v[pos_BEMRespPosition(SIGMA_3)], pr[0]);
      EXPECT_FLOAT_EQ(v[pos_BEMRespPosition(VON_MISES)], vm);
      EXPECT_FLOAT_EQ(v[pos_BEMRespPosition(TAU_MAX)], tau);
    }
  }
}

TEST_F(ZamRead, BadFilesFailWithTheirMessage) {
  struct Case {
    const char* name;
    std::string zamout;
    std::string con;  // empty: no stress file
    const char* message;
  };
  std::string five = cube_results();
  five.replace(five.find(" UES 1 4"), 8, " UES 1 5");
  std::string out_of_range = cube_results();
  out_of_range.replace(out_of_range.find(" PES 6 4"), 8, " PES 9 4");
  std::string short_number = cube_results();
  short_number.replace(short_number.find("-6 -3 -0.5"), 10, "-6 -3 x0.5");
  std::string tri = " UES 1 3\n1 1 1\n1 1 1\n1 1 1\n";
  // cut after element 3's records, as a full disk leaves it
  std::string cut = cube_results();
  cut.resize(cut.find(" UES 4 4"));
  std::string bad_count = cube_stresses(5);
  std::string con_nodes = cube_stresses();
  con_nodes.replace(con_nodes.find("\n2 4\n"), 5, "\n2 3\n");
  std::string con_six = cube_stresses();
  con_six.replace(con_six.find("\n2 4\n"), 5, "\n2 6\n");
  std::string con_short = cube_stresses();
  con_short.resize(con_short.size() - 6);
  // a vector line repeated: the record's last vector lands where the next
  // record belongs (line 6)
  std::string line_twice = cube_results();
  const size_t second = line_twice.find('\n') + 1;
  line_twice.insert(second, line_twice.substr(second, line_twice.find('\n', second) + 1 - second));
  // a whole record repeated, with other values
  std::string record_twice = cube_results();
  record_twice.insert(record_twice.find(" UES 3 4"), " UES 2 4\n9 9 9\n9 9 9\n9 9 9\n9 9 9\n");
  const Case cases[] = {
      {"a line repeated", line_twice, "",
       "plate.l.zamout, line 6: numbers where a UES or PES record belongs"},
      {"a record repeated", record_twice, "", "plate.l.zamout, line 21: a second UES record of element 2"},
      {"a record's header lost", "1 2 3\n" + cube_results(), "",
       "plate.l.zamout, line 1: numbers where a UES or PES record belongs"},
      {"five nodes", five, "", "number of nodes incorrect in .zamout file"},
      {"element out of range", out_of_range, "", "element number 9 out of range"},
      {"short number", short_number, "", "ioFSCANF3 macro failed in gbl_check_quad_flag()."},
      {"node count of the element", tri, "", "differs from the model"},
      {"cut at a record", cut, "", "The .zamout file ends early: results for 3 of 6 elements"},
      {"cut with a stress file", cut, cube_stresses(),
       "The .zamout file ends early: results for 3 of 6 elements"},
      {"stress element count", cube_results(), bad_count,
       "gbl_readzamStress(): num_ait_elems != num_elems in con-file."},
      {"stress node count", cube_results(), con_nodes,
       "gbl_readzamStress(): ait_nnodes != nnodes in con-file."},
      {"stress six nodes", cube_results(), con_six,
       "gbl_readzamStress(): ait_nnodes != nnodes in con-file."},
      {"stress cut", cube_results(), con_short, "ioFSCANF1 macro failed in gbl_readzamStress()."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    EXPECT_EQ(read(c.zamout, c.con.empty() ? nullptr : &c.con, &out), 0);
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(analtype(), -1);
  }
}

TEST_F(ZamRead, ElementOrderOfTheFile) {
  struct Case {
    std::string text;
    int result, quad;
  };
  auto recs = [](std::vector<int> counts) {
    std::string t;
    int e = 0;
    for (int n : counts) {
      t += " UES " + std::to_string(++e) + " " + std::to_string(n) + "\n";
      for (int i = 0; i < n; ++i) t += "0 0 0\n";
    }
    return t;
  };
  const Case cases[] = {
      {recs({4, 4, 3}), 1, 0},
      {recs({8, 8}), 1, 1},
      {recs({6, 8}), 1, 1},
      {recs({4, 6}), 0, -5},
      {recs({3, 8}), 0, -5},
      {"", 1, 0},
      {recs({8}) + "quit\n" + recs({4}), 1, 1},
  };
  for (const Case& c : cases) {
    const std::string path = dir_.write("q.zamout", c.text);
    FILE* f = std::fopen(path.c_str(), "r");
    int quad = -5;
    EXPECT_EQ(gbl_check_quad_flag(f, &quad), c.result) << c.text;
    EXPECT_EQ(quad, c.quad) << c.text;
    EXPECT_EQ(std::ftell(f), 0L);  // rewound
    std::fclose(f);
  }
}

TEST_F(ZamRead, CutAndGarbledFilesFailCleanly) {
  const std::string good = cube_results();
  const std::string con = cube_stresses();
  // Every cut of the displacement file and of the stress file.
  for (size_t cut = 0; cut < good.size(); cut += 7) {
    std::string out;
    const int rc = read(good.substr(0, cut), nullptr, &out);
    EXPECT_TRUE(rc == 0 || rc == 1);
    if (rc == 0) {
      EXPECT_EQ(analtype(), -1);
    }
  }
  for (size_t cut = 0; cut < con.size(); cut += 5) {
    std::string out;
    const std::string c = con.substr(0, cut);
    EXPECT_EQ(read(good, &c, &out), 0) << cut;
  }
  // Garbled words and numbers.
  for (const char* garble : {" UES -1 4", " PES 2147483647 4", " UES 1 -4", " UES 1 99999999999",
                             " PES 1e9 4", " UES nan 4", " UES 1 4 inf inf inf"}) {
    std::string bad = good;
    bad.replace(0, 8, garble);
    std::string out;
    EXPECT_EQ(read(bad, nullptr, &out), 0) << garble;
  }
  // A stress file with a huge element count.
  std::string huge = "2147483647 0 0\n0 0 0 0\n1 4\n";
  std::string out;
  EXPECT_EQ(read(good, &huge, &out), 0);
}

TEST_F(ZamRead, ByBaseName) {
  // The linear name first, else the quadratic one; neither: 0, nothing
  // changes.
  int t = 7;
  gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&t), 0);
  EXPECT_EQ(gbl_input_zam_withname(dir_.file("none").c_str()), 0);
  EXPECT_EQ(analtype(), 7);
  dir_.write("b.q.zamout", cube_results());
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_input_zam_withname(dir_.file("b").c_str()), 1);
  testing::internal::GetCapturedStdout();
  char name[80] = {};
  gbl_kalvcurr(GET_ANAL_FILENAME, reinterpret_cast<intptr_t>(name), 0);
  EXPECT_EQ(std::string(name), dir_.file("b.q.zamout").substr(0, 79));
  dir_.write("b.l.zamout", " UES 1 5\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_input_zam_withname(dir_.file("b").c_str()), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(analtype(), -1);
}

TEST(ZamNames, StressAndCommandFiles) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : {Case{"plate.l.zamout", "plate.l.con"}, Case{"res.out", "res.out.con"},
                        Case{"a.q.zamout.x", "a.q.con"}, Case{"dir.v2/p.l.zamout", "dir.v2/p.l.con"},
                        Case{"zamout", "zamout.con"}})
    EXPECT_EQ(gbl_zam_stress_name(c.in), c.out) << c.in;
  for (const Case& c : {Case{"plate", "plate.zam"}, Case{"plate.zam", "plate.zam"},
                        Case{"run.2.zam", "run.2.zam"}, Case{"a.zam.old", "a.zam"},
                        Case{"case.b.zam.old", "case.b.zam"}, Case{"zam", "zam.zam"}})
    EXPECT_EQ(gbl_zam_command_name(c.in), c.out) << c.in;
}

}  // namespace
