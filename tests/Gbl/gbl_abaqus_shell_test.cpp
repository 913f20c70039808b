// ABAQUS shell input written from meshed plates (elements, sections, edge
// and face loads) and shell results read back into the analysis model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Ait/ait_cond.h"
#include "Ait/ait_query.h"
#include "Gas/gas.h"
#include "Gbl/gbl_abaqus.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Pos/resp_codes.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_hierarchy.h"
#include "Ugn/ugn_filebox.h"
#include "support/ait_models.h"
#include "support/tmpdir.h"

namespace {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class AbqShell : public kt::AitTest {
 protected:
  void TearDown() override {
    UgnClearFileBoxNames();
    kt::AitTest::TearDown();
  }
  // Writes the deck of the current model; the writer's result.
  int write(int quad) {
    FILE* fp = std::fopen(dir.file("shell.inp").c_str(), "w");
    EXPECT_NE(fp, nullptr);
    testing::internal::CaptureStdout();
    const int r = abaqus_write_shell_inp(fp, quad);
    out = testing::internal::GetCapturedStdout();
    deck = kt::read_file(dir.file("shell.inp"));
    return r;
  }
  // The GEO edge of the plate side through the two points.
  static Edge* geo_edge(GeoPoint a, GeoPoint b) {
    for (Edge* e : kt::ait_mesh_edges()) {
      Vertex *v0 = nullptr, *v1 = nullptr;
      red_g_ve(e, &v0, &v1);
      const GeoPoint p = kt::ait_xyz(v0), q = kt::ait_xyz(v1);
      auto near = [](GeoPoint s, GeoPoint t) {
        return std::fabs(s.x - t.x) < 1e-5f && std::fabs(s.y - t.y) < 1e-5f;
      };
      if ((near(p, a) && near(q, b)) || (near(p, b) && near(q, a))) {
        sasTopEntity t{};
        sas_GetMshEdgeParentEntity(e, GEO, &t);
        return t.type == EDGE ? t.top.e : nullptr;
      }
    }
    return nullptr;
  }
  static void edge_load(Edge* geo, int local, const std::vector<float>& v) {
    gasEdgeBCs l{};
    l.local = local;
    l.cs_num = -1;
    l.mrp_num = -1;
    for (int k = 0; k < 6; ++k) {
      l.force[k] = 1u;
      l.unif_val[k] = k < int(v.size()) ? v[std::size_t(k)] : 0.0f;
    }
    int num = -1;
    gas_NewEdgeBCs("edge", 1, &num);
    gas_SetEdgeBCs(num, 0, &l);
    sas_geo_edge(ADD_BC, sas_w(geo->a_ptr), num);
  }
  static void face_load(Face* geo, const std::vector<float>& v) {
    gasFaceBCs l{};
    l.cs_num = -1;
    l.mrp_num = -1;
    for (int k = 0; k < 6; ++k) {
      l.force[k] = 1u;
      l.unif_val[k] = k < int(v.size()) ? v[std::size_t(k)] : 0.0f;
    }
    int num = -1;
    gas_NewFaceBCs("face", 1, &num);
    gas_SetFaceBCs(num, 0, &l);
    sas_geo_face(ADD_BC, sas_w(geo->a_ptr), num);
  }
  kt::TempDir dir;
  std::string out, deck;
};

TEST_F(AbqShell, LinearPlateWithEdgeAndFaceLoads) {
  kt::MshFace plate = kt::ait_plate(2, 1, 2.0f, 1.0f);
  ASSERT_TRUE(plate.ok);
  Edge* bottom = geo_edge({0, 0, 0}, {1, 0, 0});
  ASSERT_NE(bottom, nullptr);
  edge_load(bottom, 0, {0.5f, 0, 0});
  face_load(plate.geo, {0, 0, -100});
  ASSERT_EQ(write(0), 1) << out;
  EXPECT_EQ(deck.rfind("** 0\n*HEADING\nKALVERN Generated Abaqus .inp file\n"
                       "**Total number of nodes:    6\n**Total number of elements:    2\n"
                       "**Node List\n*NODE, NSET = ALL_NODES\n",
                       0),
            0u)
      << deck;
  EXPECT_TRUE(contains(deck, "*ELEMENT, TYPE=S4, ELSET=SHELL_SECTION_0\n"));
  EXPECT_FALSE(contains(deck, "SHELL_SECTION_1"));
  EXPECT_TRUE(contains(deck, "**Define Shell Section\n*SHELL SECTION, ELSET=SHELL_SECTION_0, OFFSET="));
  const std::string surf = "Surf-" + std::to_string(bottom->cnt);
  EXPECT_TRUE(contains(deck, "*Surface, type=ELEMENT, name=" + surf + "\n")) << deck;
  EXPECT_TRUE(contains(deck, "*DSLOAD\n" + surf + ", EDLD, 0.500000, 0.500000, 0.000000, 0.000000\n"))
      << deck;
  EXPECT_TRUE(contains(deck, "*DLOAD\n1, SPOS, TRVEC, 100.000000, 0.000000, 0.000000, -100.000000\n"
                             "2, SPOS, TRVEC, 100.000000, 0.000000, 0.000000, -100.000000\n"
                             "*FILE FORMAT, ASCII\n"))
      << deck;
  EXPECT_TRUE(contains(deck, "NFORC, \n*RESTART,WRITE, FREQUENCY=1\n"));
  EXPECT_TRUE(contains(deck, "*EL PRINT, FREQUENCY=1\n*END STEP\n"));
}

TEST_F(AbqShell, LocalEdgeLoadNormalIsReversed) {
  kt::MshFace plate = kt::ait_plate(2, 1, 2.0f, 1.0f);
  ASSERT_TRUE(plate.ok);
  Edge* bottom = geo_edge({0, 0, 0}, {1, 0, 0});
  ASSERT_NE(bottom, nullptr);
  edge_load(bottom, 1, {0, 0, 7});
  ASSERT_EQ(write(0), 1) << out;
  EXPECT_TRUE(contains(deck, "Surf-" + std::to_string(bottom->cnt) + ", EDNOR, -7.000000\n")) << deck;
  EXPECT_FALSE(contains(deck, "EDLD"));
}

TEST_F(AbqShell, QuadraticElementsCornersFirst) {
  kt::MshFace plate = kt::ait_plate(2, 1, 2.0f, 1.0f);
  ASSERT_TRUE(plate.ok);
  ASSERT_EQ(write(1), 1) << out;
  EXPECT_EQ(deck.rfind("** 1\n*HEADING\n", 0), 0u);
  for (int o = 1; o <= 2; ++o) {
    int n = 0, c[20] = {};
    ASSERT_EQ(AitGetConnectivity(o, &n, c), AIT_OK);
    ASSERT_EQ(n, 8);
    char line[200];
    std::snprintf(line, sizeof line,
                  "*ELEMENT, TYPE=S8R5, ELSET=SHELL_SECTION_0\n%4d, %4d, %4d, %4d, %4d, %4d, %4d, %4d, %4d\n",
                  o, c[2], c[4], c[6], c[0], c[3], c[5], c[7], c[1]);
    EXPECT_TRUE(contains(deck, line)) << line << deck;
  }
}

TEST_F(AbqShell, LayersShareASectionUnlessTheyDiffer) {
  {
    kt::MshFace plate = kt::ait_plate(1, 1);
    ASSERT_TRUE(plate.ok);
    kt::ait_layered_gp(plate.geo, {{0.0f, 0}, {0.0f, 0}});
    ASSERT_EQ(write(0), 1) << out;
    EXPECT_TRUE(contains(deck, "**Total number of elements:    2\n")) << deck;
    EXPECT_FALSE(contains(deck, "SHELL_SECTION_1")) << deck;
  }
  kt::AitTest::TearDown();
  kt::AitTest::SetUp();
  kt::MshFace plate = kt::ait_plate(1, 1);
  ASSERT_TRUE(plate.ok);
  kt::ait_layered_gp(plate.geo, {{0.0f, 0}, {0.5f, 0}});
  ASSERT_EQ(write(0), 1) << out;
  EXPECT_TRUE(contains(deck, "*ELEMENT, TYPE=S4, ELSET=SHELL_SECTION_1\n")) << deck;
  EXPECT_TRUE(contains(deck, "*SHELL SECTION, ELSET=SHELL_SECTION_1")) << deck;
}

TEST_F(AbqShell, ShellResultsReadBack) {
  kt::MshFace plate = kt::ait_plate(2, 1, 2.0f, 1.0f);
  ASSERT_TRUE(plate.ok);
  ASSERT_EQ(write(0), 1) << out;
  int n = 0;
  AitGetNumNodes(&n);
  ASSERT_EQ(n, 6);
  std::string ffr;
  for (int i = 0; i < n; ++i) {
    char line[300];
    std::snprintf(line, sizeof line, "D %d %e %e %e %e %e %e %e %e %e %e %e %e\n", i, i + 0.1,
                  i + 0.2, i + 0.3, i + 0.4, i + 0.5, i + 0.6, i + 1.0, i + 2.0, i + 3.0, i + 4.0,
                  i + 5.0, i + 6.0);
    ffr += line;
  }
  dir.write("shell.ffr", ffr);
  ASSERT_EQ(abaqus_read_shell_ffr(dir.file("shell.ffr").c_str()), 1);
  for (int i = 1; i <= n; ++i) {
    float* v = nullptr;
    int* code = nullptr;
    ASSERT_EQ(AitGetNodeResponse(i, &v, &code), AIT_OK);
    EXPECT_EQ(std::vector<int>(code, code + 12),
              (std::vector<int>{DISPL_X, DISPL_Y, DISPL_Z, ROT_X, ROT_Y, ROT_Z, FORCE_X, FORCE_Y,
                                FORCE_Z, MOMENT_X, MOMENT_Y, MOMENT_Z}));
    EXPECT_FLOAT_EQ(v[0], float(i - 1 + 0.1));
    EXPECT_FLOAT_EQ(v[5], float(i - 1 + 0.6));
    EXPECT_FLOAT_EQ(v[6], float(i - 1 + 1.0));
    EXPECT_FLOAT_EQ(v[11], float(i - 1 + 6.0));
  }
  // A node beyond the model, or a short line: refused, nothing stored.
  for (const char* bad : {"D 6 1 2 3 4 5 6 7 8 9 10 11 12\n", "D 0 1 2 3\n"}) {
    dir.write("bad.ffr", std::string("D 0 9 9 9 9 9 9 9 9 9 9 9 9\n") + bad);
    testing::internal::CaptureStdout();
    EXPECT_EQ(abaqus_read_shell_ffr(dir.file("bad.ffr").c_str()), 0);
    EXPECT_TRUE(contains(testing::internal::GetCapturedStdout(), "bad.ffr, line 2"));
    float* v = nullptr;
    int* code = nullptr;
    ASSERT_EQ(AitGetNodeResponse(1, &v, &code), AIT_OK);
    EXPECT_FLOAT_EQ(v[0], 0.1f);
  }
}

TEST_F(AbqShell, ResultsCommandWithoutATranslationGivesTheTwoMessages) {
  kt::MshFace plate = kt::ait_plate(2, 1, 2.0f, 1.0f);
  ASSERT_TRUE(plate.ok);
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  dir.write("model.inp", "** 0\n*HEADING\n");
  dir.write("model.fil", "not a results file\n");
  UgnSetFileBoxName(dir.file("model.fil").c_str());
  kt::ait_messages().clear();
  testing::internal::CaptureStdout();
  EXPECT_EQ(read_abaqusSHELLfil(), 0);
  testing::internal::GetCapturedStdout();
  const std::vector<std::string> want = {
      "0:Number of nodes in current model and chosen results file don't match.",
      "0:Make sure the current .inp was written with the same interpolation order as the chosen .fil"};
  EXPECT_EQ(kt::ait_messages(), want);
  // No input file beside the results: nothing to rebuild the model with.
  std::remove(dir.file("model.inp").c_str());
  UgnSetFileBoxName(dir.file("model.fil").c_str());
  testing::internal::CaptureStdout();
  EXPECT_EQ(read_abaqusSHELLfil(), 0);
  EXPECT_TRUE(contains(testing::internal::GetCapturedStdout(), "model.inp"));
}

}  // namespace
