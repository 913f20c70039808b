// NASTRAN decks gmsh and CalculiX cgx write of a 2 x 1 x 0.5 box (the
// recipes and the decks checked in under data/nastran): two bricks, linear
// and quadratic, in small and large fields, and tetrahedra, linear and
// quadratic, with the boundary triangles gmsh writes beside them. With
// both programs installed the decks are made again and must give the same.
#include <string>
#include <vector>

#include "deck_testing.h"
#include "support/run_program.h"

namespace {

const qt::Shape box = {10, 20, 12, 1.0};

// The number of lines of the deck that begin with the entry's name.
int entries(const std::string& deck, const std::string& name) {
  int n = 0;
  for (const std::string& l : qt::lines_of(deck))
    if (l.compare(0, name.size() + 1, name + " ") == 0) ++n;
  return n;
}

// A deck translated and converted: a box of two bricks, or of tetrahedra
// whose boundary has one triangle per boundary element gmsh wrote.
void check_deck(const std::string& text, const char* triangles) {
  qt::DeckRun r;
  ASSERT_EQ(r.translate(Trn_NastranToConn, "box.bdf", text), 1) << r.out;
  qt::Conversion run;
  qt::Model m;
  if (!triangles) {
    ASSERT_NO_FATAL_FAILURE(qt::check_model(r.conn, box, &run, &m));
    return;
  }
  ASSERT_EQ(run.run(r.conn), 1) << run.out;
  ASSERT_TRUE(m.read(run.model));
  const int tris = entries(text, triangles);
  ASSERT_GT(tris, 0);
  EXPECT_EQ(m.d->num_patches, tris);
  EXPECT_EQ(m.d->num_points - m.d->num_curves + m.d->num_patches, 2);
  EXPECT_EQ(2 * m.d->num_curves, 3 * m.d->num_patches);
  EXPECT_NEAR(m.volume(), 1.0, 1e-5);
  // Every tetrahedron kept.
  const std::vector<std::string> l = qt::lines_of(r.conn);
  ASSERT_FALSE(l.empty());
  EXPECT_EQ(l[0].substr(0, l[0].find(' ')), std::to_string(entries(text, "CTETRA")));
}

const struct {
  const char* deck;
  const char* triangles;  // the boundary elements of a tetrahedral mesh
} decks[] = {
    {"hex8.bdf", nullptr},      {"hex20.bdf", nullptr},   {"hex8_cgx.bdf", nullptr},
    {"tet4.bdf", "CTRIA3"},     {"tet10.bdf", "CTRIA6"},
};

TEST(NastranPeer, CheckedInDecksGiveTheBox) {
  for (const auto& d : decks) {
    SCOPED_TRACE(d.deck);
    ASSERT_NO_FATAL_FAILURE(check_deck(qt::fixture(std::string("nastran/") + d.deck), d.triangles));
  }
}

TEST(NastranPeer, GridStarDeckMatchesTheSmallFieldOne) {
  // cgx numbers the grids as gmsh did: the same neutral mesh but for the
  // element numbers.
  qt::DeckRun small, large;
  ASSERT_EQ(small.translate(Trn_NastranToConn, "a.bdf", qt::fixture("nastran/hex8.bdf")), 1);
  ASSERT_EQ(large.translate(Trn_NastranToConn, "b.bdf", qt::fixture("nastran/hex8_cgx.bdf")), 1);
  std::vector<std::string> a = qt::lines_of(small.conn), b = qt::lines_of(large.conn);
  ASSERT_EQ(a.size(), 15u);
  ASSERT_EQ(b.size(), 15u);
  for (size_t i = 3; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]);
  EXPECT_EQ(a[1].substr(a[1].find(' ')), b[1].substr(b[1].find(' ')));
}

TEST(NastranPeer, GmshAndCgxMakeTheDecksAgain) {
  const struct {
    const char* geo;
    std::vector<std::string> options;
    const char* triangles;
  } made[] = {
      {"box_hex.geo", {}, nullptr},
      {"box_hex.geo", {"-order", "2", "-setnumber", "Mesh.SecondOrderIncomplete", "1"}, nullptr},
      {"box_tet.geo", {}, "CTRIA3"},
      {"box_tet.geo", {"-order", "2"}, "CTRIA6"},
  };
  for (const auto& c : made) {
    SCOPED_TRACE(std::string(c.geo) + (c.options.empty() ? "" : " -order 2"));
    kt::TempDir dir;
    dir.write(c.geo, qt::fixture(std::string("nastran/") + c.geo));
    std::vector<std::string> gmsh = {"gmsh", "-3"};
    gmsh.insert(gmsh.end(), c.options.begin(), c.options.end());
    gmsh.insert(gmsh.end(), {"-format", "bdf", "-o", "mesh.bdf", c.geo});
    kt::RunResult r;
    if (!qt::run_peer(gmsh, dir.path(), &r)) GTEST_SKIP() << "gmsh is not installed (scripts/install-deps.sh --peers)";
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    ASSERT_NO_FATAL_FAILURE(check_deck(kt::read_file(dir.file("mesh.bdf")), c.triangles));
  }
  kt::TempDir dir;
  for (const char* name : {"box_hex.geo", "cgx_send_nas.fbd"}) dir.write(name, qt::fixture(std::string("nastran/") + name));
  kt::RunResult r;
  ASSERT_TRUE(qt::run_peer({"gmsh", "-3", "-format", "inp", "-o", "mesh.inp", "box_hex.geo"}, dir.path(), &r));
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  if (!qt::run_peer({"cgx", "-bg", "cgx_send_nas.fbd"}, dir.path(), &r))
    GTEST_SKIP() << "CalculiX cgx is not installed (scripts/install-deps.sh --peers)";
  ASSERT_FALSE(r.timed_out);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const std::string deck = kt::read_file(dir.file("all.bdf"));
  EXPECT_EQ(deck, qt::fixture("nastran/hex8_cgx.bdf"));
  ASSERT_NO_FATAL_FAILURE(check_deck(deck, nullptr));
}

}  // namespace
