// ABAQUS shell input written from meshed plates (elements, sections, edge
// and face loads) and shell results read back into the analysis model.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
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
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// write() leaves the deck's text in deck and what the writer printed in out, which the tests show
// when a check fails.
class AbqShell : public kt::AitTest {
 protected:
  // The file box name set by a results test is global, so it is cleared before the next test can
  // pick it up.
  void TearDown() override {
    UgnClearFileBoxNames();
    kt::AitTest::TearDown();
  }
  // Writes the deck of the current model; the writer's result.
  int write(int quad) {
    // Mode "w" empties the file, so a second write in the same test leaves nothing of the first
    // deck.
    FILE* fp = std::fopen(dir.file("shell.inp").c_str(), "w");
    EXPECT_NE(fp, nullptr);
    testing::internal::CaptureStdout();
    // The file is read back right after this call and fp is not closed here, so the deck is
    // complete only if the writer has flushed or closed it.
    const int r = abaqus_write_shell_inp(fp, quad);
    out = testing::internal::GetCapturedStdout();
    deck = kt::read_file(dir.file("shell.inp"));
    return r;
  }
  // The GEO edge of the plate side through the two points.
  static Edge* geo_edge(GeoPoint a, GeoPoint b) {
    // The points must be the two ends of a single mesh edge, in either order, not the ends of the
    // whole side. On the 2 x 1 plate with two elements along x, (0,0) to (1,0) finds the bottom
    // side, while (0,0) to (2,0) matches no mesh edge and gives nullptr.
    for (Edge* e : kt::ait_mesh_edges()) {
      Vertex *v0 = nullptr, *v1 = nullptr;
      red_g_ve(e, &v0, &v1);
      const GeoPoint p = kt::ait_xyz(v0), q = kt::ait_xyz(v1);
      // z is not compared, which is enough for plates lying in the x-y plane.
      auto near = [](GeoPoint s, GeoPoint t) {
        return std::fabs(s.x - t.x) < 1e-5f && std::fabs(s.y - t.y) < 1e-5f;
      };
      if ((near(p, a) && near(q, b)) || (near(p, b) && near(q, a))) {
        sasTopEntity t{};
        sas_GetMshEdgeParentEntity(e, GEO, &t);
        // A mesh edge inside the plate has no GEO edge as its parent and gives nullptr.
        return t.type == EDGE ? t.top.e : nullptr;
      }
    }
    return nullptr;
  }
  // Puts a uniform load on a GEO edge: the record is created first, which yields its number, then
  // filled, then attached to the edge by that number. Components missing from v are zero, so {0.5,
  // 0, 0} sets a force along x and no moments. local goes into the record unchanged; the tests use
  // 0 for loads in global axes and 1 for loads in the edge's own axes.
  static void edge_load(Edge* geo, int local, const std::vector<float>& v) {
    gasEdgeBCs l{};
    l.local = local;
    l.cs_num = -1;
    l.mrp_num = -1;
    for (int k = 0; k < 6; ++k) {
      // 1u makes the component a force; the supports of the CalculiX test use 0u to hold a
      // direction instead.
      l.force[k] = 1u;
      l.unif_val[k] = k < int(v.size()) ? v[std::size_t(k)] : 0.0f;
    }
    int num = -1;
    gas_NewEdgeBCs("edge", 1, &num);
    gas_SetEdgeBCs(num, 0, &l);
    sas_geo_edge(ADD_BC, sas_w(geo->a_ptr), num);
  }
  // The same steps as edge_load for a GEO face, without the choice of local axes.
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

// Two elements by one give 3 x 2 = 6 nodes. Both kinds of load are expected as a magnitude
// followed by the load vector as entered, not scaled to unit length: (0.5, 0, 0) becomes 0.5 and
// then 0.5, 0, 0.
TEST_F(AbqShell, LinearPlateWithEdgeAndFaceLoads) {
  kt::MshFace plate = kt::ait_plate(2, 1, 2.0f, 1.0f);
  ASSERT_TRUE(plate.ok);
  Edge* bottom = geo_edge({0, 0, 0}, {1, 0, 0});
  ASSERT_NE(bottom, nullptr);
  edge_load(bottom, 0, {0.5f, 0, 0});
  face_load(plate.geo, {0, 0, -100});
  ASSERT_EQ(write(0), 1) << out;
  // rfind with position 0 matches at the very start of the deck and nowhere else.
  EXPECT_EQ(deck.rfind("** 0\n*HEADING\nKALVERN Generated Abaqus .inp file\n"
                       "**Total number of nodes:    6\n**Total number of elements:    2\n"
                       "**Node List\n*NODE, NSET = ALL_NODES\n",
                       0),
            0u)
      << deck;
  EXPECT_TRUE(contains(deck, "*ELEMENT, TYPE=S4, ELSET=SHELL_SECTION_0\n"));
  EXPECT_FALSE(contains(deck, "SHELL_SECTION_1"));
  EXPECT_TRUE(contains(deck, "**Define Shell Section\n*SHELL SECTION, ELSET=SHELL_SECTION_0, OFFSET="));
  // The surface is named after the number of the GEO edge, not of a mesh edge, so one name covers
  // the whole side.
  const std::string surf = "Surf-" + std::to_string(bottom->cnt);
  EXPECT_TRUE(contains(deck, "*Surface, type=ELEMENT, name=" + surf + "\n")) << deck;
  EXPECT_TRUE(contains(deck, "*DSLOAD\n" + surf + ", EDLD, 0.500000, 0.500000, 0.000000, 0.000000\n"))
      << deck;
  // The load on the one GEO face is expected once per element, and the card that follows directly
  // shows that no further record was written.
  EXPECT_TRUE(contains(deck, "*DLOAD\n1, SPOS, TRVEC, 100.000000, 0.000000, 0.000000, -100.000000\n"
                             "2, SPOS, TRVEC, 100.000000, 0.000000, 0.000000, -100.000000\n"
                             "*FILE FORMAT, ASCII\n"))
      << deck;
  EXPECT_TRUE(contains(deck, "NFORC, \n*RESTART,WRITE, FREQUENCY=1\n"));
  EXPECT_TRUE(contains(deck, "*EL PRINT, FREQUENCY=1\n*END STEP\n"));
}

// The third local component, 7, has to come out as EDNOR with the opposite sign, and no general
// edge load may appear beside it.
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
    // The model lists corners and midside nodes in turn around the element, corners at the even
    // positions. The deck wants the four corners first, here starting from c[2], then the midside
    // nodes in the same sense: c[3] lies between c[2] and c[4], and c[1] closes the ring between
    // c[0] and c[2].
    std::snprintf(line, sizeof line,
                  "*ELEMENT, TYPE=S8R5, ELSET=SHELL_SECTION_0\n%4d, %4d, %4d, %4d, %4d, %4d, %4d, %4d, %4d\n",
                  o, c[2], c[4], c[6], c[0], c[3], c[5], c[7], c[1]);
    EXPECT_TRUE(contains(deck, line)) << line << deck;
  }
}

TEST_F(AbqShell, LayersShareASectionUnlessTheyDiffer) {
  {
    // One mesh element with two layers makes two shell elements. As the layers are alike, both
    // belong to section 0.
    kt::MshFace plate = kt::ait_plate(1, 1);
    ASSERT_TRUE(plate.ok);
    kt::ait_layered_gp(plate.geo, {{0.0f, 0}, {0.0f, 0}});
    ASSERT_EQ(write(0), 1) << out;
    EXPECT_TRUE(contains(deck, "**Total number of elements:    2\n")) << deck;
    EXPECT_FALSE(contains(deck, "SHELL_SECTION_1")) << deck;
  }
  // Starts a fresh model within the same test. The base class versions are called by name, so the
  // fixture's own TearDown() still runs once, at the end.
  kt::AitTest::TearDown();
  kt::AitTest::SetUp();
  kt::MshFace plate = kt::ait_plate(1, 1);
  ASSERT_TRUE(plate.ok);
  // The second layer now differs in its first value, which is enough to need a section of its own.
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
    // Nodes count from 0 in the results file but from 1 in the model, so line "D 2" belongs to
    // node 3. Each value carries both its node and its position: node 3 has 2.1 as its first value
    // and 8 as its last.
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
    // The response codes give the order of the twelve values: displacements, rotations, forces,
    // moments.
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
    // The first line is valid and would set node 1 to 9. That the node still holds 0.1 afterwards
    // shows that the reader stores nothing until the whole file has been accepted.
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
  // The command looks for the input file beside the results under the same base name. Its first
  // line has the form the writer gives a deck of linear elements, "** 0".
  dir.write("model.inp", "** 0\n*HEADING\n");
  dir.write("model.fil", "not a results file\n");
  UgnSetFileBoxName(dir.file("model.fil").c_str());
  // Emptied so that the comparison below covers the command's messages alone: exactly these two,
  // in this order.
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

// ---------------------------------------------------------------------------
// CalculiX as the peer: a plate pulled on two opposite edges.

namespace {

// Looks through the directories of PATH for an executable ccx. For "/a:/b" the parts are [0, 2)
// and [3, 5), and the next start, 6, ends the loop. Empty parts are skipped, and an unset PATH
// gives false.
bool ccx_on_path() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  std::size_t at = 0;
  while (at <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', at), dirs.size());
    const std::string d = dirs.substr(at, end - at);
    if (!d.empty() && ::access((d + "/ccx").c_str(), X_OK) == 0) return true;
    at = end + 1;
  }
  return false;
}

// Splits at commas and drops leading blanks. Empty fields are kept, so a line ending in a comma
// yields a last field that is empty.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> f;
  std::size_t at = 0;
  while (at <= line.size()) {
    const std::size_t end = std::min(line.find(',', at), line.size());
    std::string s = line.substr(at, end - at);
    s.erase(0, s.find_first_not_of(' '));
    f.push_back(s);
    at = end + 1;
  }
  return f;
}

}  // namespace

// The deck of a linear plate 2 x 1 (thickness 0.1, E 1000) with an edge
// load of 1 per length pulling each short edge outward, held at three
// corners, runs in CalculiX with its edge loads made nodal forces (for the
// run only: CalculiX reads neither element-edge surfaces nor EDLD):
// every surface member names the element edge on the loaded side, and the
// displacements are those of the membrane stress 10.
TEST_F(AbqShell, CalculixSolvesThePlatePulledAtItsEnds) {
  if (!ccx_on_path()) GTEST_SKIP() << "CalculiX (ccx) is not installed";
  // The load per length over the thickness gives the membrane stress, 1 / 0.1 = 10.
  const float w = 2.0f, h = 1.0f, t = 0.1f, E = 1000.0f, nu = 0.25f, load = 1.0f;
  kt::MshFace plate = kt::ait_plate(4, 2, w, h);
  ASSERT_TRUE(plate.ok);
  gasMatProps mat{};
  gas_DefaultMP(&mat);
  mat.mp_handle->E11 = E;
  mat.mp_handle->v12 = nu;
  gas_CopyName(mat.name, "plate");
  int key = -1;
  ASSERT_EQ(gas_AddMPs(&mat, 0, nullptr, &key), gasTrue);
  const int gp = kt::ait_layered_gp(plate.geo, {{0.0f, 0}});
  gasLP lp{};
  // The layer is read, changed and written back, so its other fields keep what the helper gave
  // them.
  gas_GetGPs(gp, 0, &lp);
  lp.thickness = t;
  lp.mp_num = key;
  gas_SetGPs(gp, 0, &lp);
  // The plate's sides, found by their first mesh edges.
  Edge* left = geo_edge({0, 0, 0}, {0, h / 2, 0});
  // Four by two elements make mesh edges 0.5 long in both directions, hence h / 2 and w / 4 as the
  // far ends.
  Edge* right = geo_edge({w, 0, 0}, {w, h / 2, 0});
  Edge* bottom = geo_edge({0, 0, 0}, {w / 4, 0, 0});
  ASSERT_TRUE(left && right && bottom);
  edge_load(left, 0, {-load, 0, 0});
  edge_load(right, 0, {load, 0, 0});
  // Supports: (0, 0) in x, y, z; (0, h) in x and z; (w, 0) in z.
  Vertex *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  red_g_ve(left, &a, &b);
  red_g_ve(bottom, &c, &d);
  // Holds the listed directions at a vertex. The others remain forces of value zero, so the
  // rotations are free at each support.
  auto support = [](Vertex* v, std::vector<int> fixed) {
    gasVtBCs l{};
    l.cs_num = -1;
    for (int k = 0; k < 6; ++k) l.force[k] = 1u;
    for (int k : fixed) l.force[k] = 0u;
    int num = -1;
    gas_NewVertBCs("support", 1, &num);
    gas_SetVtBCs(num, 0, &l);
    sas_geo_vertex(ADD_BC, sas_w(v->a_ptr), num);
  };
  // The order of an edge's two vertices is not assumed; coordinates decide which one is meant.
  Vertex* origin = kt::ait_xyz(a).y == 0 ? a : b;
  support(origin, {0, 1, 2});
  // Together the three supports stop the rigid motions and nothing more. The held components are
  // zero in the uniform solution too, and y stays free here so that the plate can contract.
  support(origin == a ? b : a, {0, 2});
  support(kt::ait_xyz(c).x == w ? c : d, {2});
  ASSERT_EQ(write(0), 1) << out;

  // The deck for CalculiX: the surfaces and edge loads become the nodal
  // forces of the load per length along each member's edge (half of the
  // edge's share at either end).
  std::map<int, std::array<double, 3>> xyz, force;
  std::map<int, std::vector<int>> elems;
  std::map<std::string, std::vector<std::pair<int, int>>> surfaces;
  std::string ccx, card, surf, line;
  std::istringstream in(deck);
  while (std::getline(in, line)) {
    // A keyword line sets card, which tells how the data lines after it are read. Comment lines
    // leave card alone and are copied.
    if (line[0] == '*' && line.rfind("**", 0) != 0) {
      card = line;
      if (card.rfind("*Surface", 0) == 0) {
        surf = card.substr(card.find("name=") + 5);
        continue;
      }
      if (card.rfind("*DSLOAD", 0) == 0) continue;
      // The nodal forces are written when this card comes up, so the deck must have its *Surface
      // and *DSLOAD blocks before it. The card itself is still copied, after the *CLOAD block.
      if (card.rfind("*DLOAD", 0) == 0) {
        ccx += "*CLOAD\n";
        for (const auto& [n, f] : force)
          for (int k = 0; k < 3; ++k)
            ccx += std::to_string(n) + ", " + std::to_string(k + 1) + ", " + std::to_string(f[std::size_t(k)]) + "\n";
      }
    } else if (line.rfind("**", 0) != 0) {
      const std::vector<std::string> f = split(line);
      // The comma keeps out other cards that begin with *NODE, such as those requesting output.
      if (card.rfind("*NODE,", 0) == 0) {
        xyz[std::stoi(f[0])] = {std::stod(f[1]), std::stod(f[2]), std::stod(f[3])};
      } else if (card.rfind("*ELEMENT", 0) == 0) {
        for (std::size_t k = 1; k < f.size(); ++k) elems[std::stoi(f[0])].push_back(std::stoi(f[k]));
      } else if (card.rfind("*Surface", 0) == 0) {
        // The second field is one letter followed by the number of the element edge.
        surfaces[surf].push_back({std::stoi(f[0]), std::stoi(f[1].substr(1))});
        continue;
      } else if (card.rfind("*DSLOAD", 0) == 0) {
        ASSERT_EQ(f[1], "EDLD") << line;
        const double mag = std::stod(f[2]);
        const double L[3] = {std::stod(f[3]), std::stod(f[4]), std::stod(f[5])};
        // The vector in the deck need not have unit length, so it is divided by its length before
        // the magnitude is applied.
        const double len = std::sqrt(L[0] * L[0] + L[1] * L[1] + L[2] * L[2]);
        ASSERT_FALSE(surfaces[f[0]].empty()) << line;
        for (const auto& [e, k] : surfaces[f[0]]) {
          const std::vector<int>& n = elems.at(e);
          ASSERT_EQ(n.size(), 4u);
          // Edge k joins nodes k and k + 1 of the element, and k % 4 wraps the last one: edge 4
          // runs from n[3] back to n[0].
          const int a = n[std::size_t(k - 1)], b = n[std::size_t(k % 4)];
          const auto& p = xyz.at(a);
          const auto& q = xyz.at(b);
          // Edge k of the element lies on the loaded side, whose outward
          // normal is the load's direction.
          EXPECT_NEAR(p[0], q[0], 1e-6) << line << " edge " << k;
          EXPECT_TRUE(std::fabs(p[0]) < 1e-6 || std::fabs(p[0] - w) < 1e-6) << line << " edge " << k;
          EXPECT_GT(L[0] * (p[0] < w / 2 ? -1 : 1), 0) << line;
          const double edge = std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
          // An edge of length 0.5 under load 1 gives 0.25 to either end. The node shared by the
          // two edges of a side collects 0.5, and the side's total is 1, the load times the
          // height.
          for (int node : {a, b})
            for (int c = 0; c < 3; ++c) force[node][std::size_t(c)] += 0.5 * edge * mag * L[c] / len;
        }
        continue;
      }
    }
    // Lines not skipped above reach CalculiX unchanged.
    ccx += line + "\n";
  }
  dir.write("plate.inp", ccx);
  kt::RunOptions opt;
  opt.cwd = dir.path();
  opt.timeout_s = 300;
  const kt::RunResult r = kt::run_program({"ccx", "-i", "plate"}, opt);
  EXPECT_EQ(r.exit_code, 0) << r.out << ccx;
  EXPECT_EQ(r.out.find("*ERROR"), std::string::npos) << r.out;
  // The ".frd" file: the nodes of CalculiX's expansion of the shell into a
  // layer of solids (blocks "2C", then "-4  DISP", lines " -1" with the
  // node and three values, 12 characters each), u = (sigma x, -nu sigma y,
  // -nu sigma z) / E at every one.
  const std::string frd = kt::read_file(dir.file("plate.frd"));
  std::istringstream fin(frd);
  std::map<int, std::array<double, 3>> at;
  int block = 0, seen = 0;
  const double sigma = load / t;
  double worst = 0, ux_end[2] = {0, 0};
  int n_end[2] = {0, 0};
  while (std::getline(fin, line)) {
    // Node and displacement lines look alike, so the block decides what the three numbers are. "
    // -3" closes a block; without it the " -1" lines of later results would be taken for
    // displacements.
    if (line.rfind("    2C", 0) == 0) block = 1;
    if (line.find("-4  DISP") != std::string::npos) block = 2;
    if (line.rfind(" -3", 0) == 0) block = 0;
    // 3 + 10 + 3 x 12 = 49 characters make a full line. The fields are cut by column because a
    // negative value fills its 12 characters and leaves no blank before it.
    if (block == 0 || line.rfind(" -1", 0) != 0 || line.size() < 49) continue;
    const int n = std::stoi(line.substr(3, 10));
    const std::array<double, 3> v = {std::stod(line.substr(13, 12)), std::stod(line.substr(25, 12)),
                                     std::stod(line.substr(37, 12))};
    if (block == 1) {
      at[n] = v;
      continue;
    }
    ASSERT_EQ(at.count(n), 1u) << line;
    const auto& p = at.at(n);
    // At the pulled end x = 2 this gives 10 * 2 / 1000 = 0.02 along x.
    const double want[3] = {sigma * p[0] / E, -nu * sigma * p[1] / E, -nu * sigma * p[2] / E};
    for (int k = 0; k < 3; ++k) worst = std::max(worst, std::fabs(v[std::size_t(k)] - want[k]));
    for (int side = 0; side < 2; ++side)
      if (std::fabs(p[0] - side * w) < 1e-6) ux_end[side] += v[0], ++n_end[side];
    ++seen;
  }
  // The membrane stress from the stretch, and the whole field.
  ASSERT_TRUE(n_end[0] > 0 && n_end[1] > 0);
  // The mean stretch between the two ends, 0.02 over a length of 2, times E gives back 10.
  EXPECT_NEAR(E * (ux_end[1] / n_end[1] - ux_end[0] / n_end[0]) / w, sigma, 1e-3 * sigma);
  // The bound is a thousandth of the largest displacement, 2e-5.
  EXPECT_LT(worst, 1e-3 * sigma * w / E);
  // The plate has 5 x 3 = 15 nodes, and the expansion into solids places at least two through the
  // thickness for each, so 30 or more must have been compared.
  EXPECT_GE(seen, 2 * int(xyz.size())) << frd.substr(0, 2000);
}
