// The finite-element neutral file of a unit cube meshed with one brick,
// tetrahedron or wedge, with a material, a constraint, a force, a surface
// load and a node group, translated into an ANSYS deck and read back by the
// deck reader: the same coordinates, element kinds and corners, and the
// constraint, force, load and component records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_testing.h"
#include "Trn/trn.h"
#include "Trn/trn_ansys_convert.h"
#include "fem_tables.h"
#include "support/echo_state.h"
#include "support/tmpdir.h"

namespace {

using Point = std::array<double, 3>;

// Fixture for a model that lives in t: a test adds nodes, elements, faces and groups to it, and
// install() puts them in place before the writer is called. SetUp supplies the two parts shared by
// the cases, the cube whose faces carry loads and the steel material. The condition helpers return
// a number, which a node keeps in bc_num or a face receives as its last argument.
class FemDeck : public kt::GblTest {
 protected:
  void SetUp() override {
    kt::GblTest::SetUp();
    gbl_kalvreset();
    cube = kt::geo_cube({0, 0, 0}, {1, 1, 1});
    ASSERT_TRUE(cube.ok);
    mpInit(&steel);
    steel->E11 = 2e5f;
    steel->v12 = 0.3f;
    t.mat("steel", steel, {1});
  }
  // The tables are uninstalled before steel is freed, because t was given that handle in SetUp.
  void TearDown() override {
    t.uninstall();
    mpFree(steel);
    kt::GblTest::TearDown();
  }
  // Makes a one-layer vertex condition and returns its number. A true flag makes the component a
  // force and a false one makes it a prescribed displacement, so the same value ends up in an F or
  // a D record of the deck.
  int vt_bc(const bool force[6], const float val[6]) {
    int n = -1;
    gas_NewVertBCs("v", 1, &n);
    gasVtBCs bc{};
    for (int i = 0; i < 6; ++i) {
      bc.force[i] = force[i];
      bc.unif_val[i] = val[i];
    }
    gas_SetVtBCs(n, 0, &bc);
    return n;
  }
  // A uniform traction on a face (global directions).
  int face_traction(float tz) {
    int n = -1;
    gas_NewFaceBCs("f", 1, &n);
    gasFaceBCs bc{};
    // With -1 no response record is sampled and the load comes from unif_val; the zero left by
    // bc{} would not say that.
    bc.mrp_num = -1;
    // Every component is flagged as a load, so x and y become zero tractions instead of zero
    // displacements.
    for (int i = 0; i < 6; ++i) bc.force[i] = true;
    bc.unif_val[2] = tz;
    gas_SetFaceBCs(n, 0, &bc);
    return n;
  }

  kt::GeoSolid cube;
  mpHandle* steel = nullptr;
  kt::FemTables t;
  kt::TempDir dir;
};

TEST_F(FemDeck, CubesThroughTheDeckAndBack) {
  struct Case {
    const char* what;
    int type;                 // FE element type code
    std::vector<Point> pts;   // the element's nodes, FE order
    int kind;                 // the deck reader's element kind
    int face;                 // local face loaded
    // Indices into pts. They serve as node numbers too, since the node table is emptied before
    // each case; all three faces lie in the plane z = 0.
    std::vector<int> face_nodes;
  };
  const Case cases[] = {
      {"brick", 9,
       {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}},
       8, 0, {0, 1, 5, 4}},
      {"tetrahedron", 18, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 4, 0, {0, 1, 2}},
      {"wedge", 12, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, 6, 0,
       {0, 1, 2}},
  };
  // Holds the three translations at zero; the rotations stay free as zero forces.
  const bool fixed[6] = {false, false, false, true, true, true};
  const bool forced[6] = {true, true, true, true, true, true};
  const float zero[6] = {0, 0, 0, 0, 0, 0};
  const float down[6] = {0, 0, -10, 0, 0, 0};
  for (const Case& c : cases) {
    // The material from SetUp stays, but the mesh lists are emptied so that node and element
    // numbers start at 0 again.
    t.uninstall();
    t.nodes.clear();
    t.elems.clear();
    t.faces.clear();
    t.ngroups.clear();
    std::vector<int> ns;
    for (const Point& p : c.pts)
      ns.push_back(t.node(float(p[0]), float(p[1]), float(p[2])));
    t.elem(c.type, 1, ns);
    t.nodes[0].bc_num = vt_bc(fixed, zero);
    // The last node is 7, 3 or 5 depending on the shape, never node 0, so constraint and force
    // fall on different nodes.
    t.nodes[ns.back()].bc_num = vt_bc(forced, down);
    t.face(0, c.face, c.face_nodes, cube.f[0], face_traction(-3.0f));
    t.node_group("BASE", {0, 1});
    t.install();

    const std::string base = dir.file(c.what);
    FILE* fp = std::fopen((base + ".fem").c_str(), "w");
    ASSERT_NE(fp, nullptr);
    ASSERT_EQ(gbl_write_femFmt(fp, c.what, 1, 0, nullptr, 0, nullptr), 1);
    std::fclose(fp);
    int r = -1;
    std::string out = kt::echoed([&] {
      r = ans_convert_fem_cdb(1, (base + ".fem").c_str(), 0, nullptr, 1, (base + ".cdb").c_str(),
                              0, -1);
    });
    ASSERT_EQ(r, 1) << c.what << out;
    const std::string deck = kt::read_file(base + ".cdb");
    // Deck numbers are one higher than table numbers: node 0 is written as 1.
    EXPECT_NE(deck.find("D,       1,UX,               0, 0.0\n"), std::string::npos) << deck;
    // The node number is left out of the pattern because it differs between the shapes.
    EXPECT_NE(deck.find(",FZ,             -10, 0.0\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("SFE,1,"), std::string::npos) << c.what << deck;
    EXPECT_NE(deck.find("MP, EX, 2, 200000\n"), std::string::npos) << deck;

    FEMData data;
    // A writable array, since a string literal cannot be bound to char*.
    char name[] = "BASE";
    char* names[] = {name};
    fp = std::fopen((base + ".cdb").c_str(), "r");
    ASSERT_NE(fp, nullptr);
    out = kt::echoed([&] {
      r = Trn_ReadAnsysCdb(fp, (base + ".cdb").c_str(), &data, 1, names, 0, nullptr,
                           (base + "_side").c_str());
    });
    std::fclose(fp);
    ASSERT_EQ(r, 1) << c.what << out << deck;
    ASSERT_EQ(data.num_node, static_cast<int>(c.pts.size())) << c.what;
    const NodeInfo* nodes = trn_nodes(&data);
    for (int i = 0; i < data.num_node; ++i) {
      ASSERT_EQ(nodes[i].node, i + 1) << c.what;
      EXPECT_NEAR(nodes[i].x, c.pts[i][0], 1e-6) << c.what << i;
      EXPECT_NEAR(nodes[i].y, c.pts[i][1], 1e-6) << c.what << i;
      EXPECT_NEAR(nodes[i].z, c.pts[i][2], 1e-6) << c.what << i;
    }
    ASSERT_EQ(data.num_elem, 1) << c.what;
    const ElemInfo& e = trn_elems(&data)[0];
    EXPECT_EQ(e.type, c.kind) << c.what;
    // Negative slots are skipped and repeated corners collapse, so the comparison depends neither
    // on corner order nor on how the reader pads its slots. Exact equality works because 0 and 1
    // have exact floating-point forms.
    std::vector<Point> corners;
    for (int k = 0; k < e.ncnt; ++k)
      if (e.n[k] >= 0) corners.push_back({nodes[e.n[k]].x, nodes[e.n[k]].y, nodes[e.n[k]].z});
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    std::vector<Point> want = c.pts;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(corners, want) << c.what;
    EXPECT_EQ(data.num_cm, 2) << c.what;
    // The members of BASE come back as zero-based positions, although the deck counts from 1.
    EXPECT_EQ(std::vector<int>(trn_cm(&data), trn_cm(&data) + data.num_cm), (std::vector<int>{0, 1}));
    for (const char* side : {"_disp_bc.mrp", "_force_bc.mrp", "_sfe.mrp"})
      EXPECT_EQ(::access((base + "_side" + side).c_str(), R_OK), 0) << c.what << side << out;
  }
}

}  // namespace
