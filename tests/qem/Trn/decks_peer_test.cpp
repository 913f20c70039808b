// gmsh's ABAQUS and I-DEAS universal files of a 2 x 1 x 0.5 box (the
// recipes and gmsh's output checked in under data/abaqus and data/univ)
// through their translators and the mesh conversion: two bricks give the
// box's six sides, tetrahedra one triangle per boundary triangle gmsh
// wrote. With gmsh installed the files are made again and must give the
// same models.
#include <cmath>
#include <string>
#include <vector>

#include "deck_testing.h"
#include "support/run_program.h"

namespace {

struct Deck {
  const char* file;  // under data/
  const char* geo;   // its recipe, under data/abaqus
  std::vector<std::string> options;  // gmsh's options besides the recipe's
  bool universal;
  const char* boundary_type;  // the triangle type gmsh wrote with -save_all, or null (bricks)
};

const Deck kDecks[] = {
    {"abaqus/hex8.inp", "box_bricks.geo", {"-format", "inp"}, false, nullptr},
    {"abaqus/hex20.inp", "box_bricks.geo", {"-order", "2", "-setnumber", "Mesh.SecondOrderIncomplete", "1", "-format", "inp"}, false, nullptr},
    {"abaqus/tet4.inp", "box_tets.geo", {"-save_all", "-format", "inp"}, false, "CPS3"},
    {"abaqus/tet10.inp", "box_tets.geo", {"-order", "2", "-save_all", "-format", "inp"}, false, "CPS6"},
    {"univ/hex20.unv", "box_bricks.geo", {"-order", "2", "-setnumber", "Mesh.SecondOrderIncomplete", "1", "-format", "unv"}, true, nullptr},
};

// The data lines of the element blocks of a type in an ABAQUS deck.
int elements_of_type(const std::string& deck, const std::string& type) {
  int n = 0;
  bool in = false;
  for (const std::string& l : qt::lines_of(deck)) {
    if (!l.empty() && l[0] == '*') {
      in = l.find("type=" + type + ",") != std::string::npos;
      continue;
    }
    if (in && !l.empty()) ++n;
  }
  return n;
}

// A deck's text translated and converted; the model's counts checked.
void check_deck(const Deck& c, const std::string& text) {
  const qt::Translation t = c.universal ? qt::translate_with(Trn_UnivToConn, text, "box.unv")
                                        : qt::translate_with(Trn_AbaqusToConn, text, "box.inp");
  ASSERT_EQ(t.result, 1) << t.out;
  qt::Conversion run;
  ASSERT_EQ(run.run(t.conn), 1) << run.out;
  qt::Model m;
  ASSERT_TRUE(m.read(run.model));
  EXPECT_NEAR(m.volume(), 1.0, 1e-6);
  if (c.boundary_type == nullptr) {
    EXPECT_EQ(qt::lines_of(t.conn)[0], c.universal ? "2 32" : std::string("2 ") + (text.find("C3D20") != std::string::npos ? "32 32" : "12 12"));
    EXPECT_EQ(m.d->num_patches, 10);
    EXPECT_EQ(m.d->num_curves, 20);
    EXPECT_EQ(m.d->num_points, 12);
    for (int i = 0; i < m.d->num_patches; ++i) EXPECT_EQ(m.d->patches[i].num_coord, 4);
  } else {
    const int triangles = elements_of_type(text, c.boundary_type);
    EXPECT_GT(triangles, 0);
    EXPECT_EQ(m.d->num_patches, triangles);
    EXPECT_EQ(m.d->num_points - m.d->num_curves + m.d->num_patches, 2);
    for (int i = 0; i < m.d->num_patches; ++i) EXPECT_EQ(m.d->patches[i].num_coord, 3);
  }
}

TEST(DecksPeer, GmshBoxDecksGiveTheBox) {
  for (const Deck& c : kDecks) {
    SCOPED_TRACE(c.file);
    ASSERT_NO_FATAL_FAILURE(check_deck(c, qt::fixture(c.file)));
  }
}

TEST(DecksPeer, UniversalFileNamesItsDatasetsAndWritesEveryLabel) {
  const qt::Translation t = qt::translate_with(Trn_UnivToConn, qt::fixture("univ/hex20.unv"), "box.unv");
  ASSERT_EQ(t.result, 1) << t.out;
  EXPECT_NE(t.out.find("Found code : 2411\n"), std::string::npos) << t.out;
  EXPECT_NE(t.out.find("Found code : 2412\n"), std::string::npos) << t.out;
  EXPECT_NE(t.out.find("Number of nodes is : 32\n"), std::string::npos) << t.out;
  const std::vector<std::string> l = qt::lines_of(t.conn);
  ASSERT_EQ(l.size(), 1u + 2 + 32 + 1);
  EXPECT_EQ(l.back(), "-1");
  EXPECT_EQ(l[3], "1 0.000000e+00 0.000000e+00 0.000000e+00");
}

TEST(DecksPeer, GmshMakesTheCheckedInDecksAgain) {
  for (const Deck& c : kDecks) {
    SCOPED_TRACE(c.file);
    kt::TempDir dir;
    dir.write(c.geo, qt::fixture(std::string("abaqus/") + c.geo));
    std::vector<std::string> argv = {"gmsh", "-3"};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    argv.insert(argv.end(), {"-o", "made", c.geo});
    kt::RunResult r;
    if (!qt::run_peer(argv, dir.path(), &r)) GTEST_SKIP() << "gmsh is not installed (scripts/install-deps.sh --peers)";
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    ASSERT_NO_FATAL_FAILURE(check_deck(c, kt::read_file(dir.file("made"))));
  }
}

}  // namespace
