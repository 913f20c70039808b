// ANSYS files CalculiX cgx writes of gmsh meshes (the recipes and cgx's
// output checked in under data/, see data/cgx_send_ans.fbd): the two-brick
// box gives the model of a hand-made release 5.4 deck of it, in linear and
// quadratic bricks; single tetrahedra and a wedge give their faces. With both
// programs installed the files are made again and must give those models.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "deck_testing.h"
#include "support/run_program.h"

namespace {

// A face of a model: its corners, rounded to 1e-6 and sorted, so that the
// same solid meshed alike gives the same faces whatever its node numbers.
using Face = std::vector<std::array<long long, 3>>;

std::vector<Face> faces_of(const qt::Model& m) {
  std::vector<Face> faces;
  for (int i = 0; m.d && i < m.d->num_patches; ++i) {
    const QemPatchClass_& p = m.d->patches[i];
    Face f;
    for (int k = 0; k < p.num_coord; ++k)
      f.push_back({std::llround(p.coords[k].x * 1e6), std::llround(p.coords[k].y * 1e6),
                   std::llround(p.coords[k].z * 1e6)});
    std::sort(f.begin(), f.end());
    faces.push_back(f);
  }
  std::sort(faces.begin(), faces.end());
  return faces;
}

using qt::Shape;
const Shape box = {10, 20, 12, 2.0};
const Shape tet = {4, 6, 4, 1.0 / 6};
const Shape wedge = {5, 9, 6, 0.5};

// A deck translated and its neutral mesh converted to a model.
struct DeckModel {
  qt::Translation deck;
  qt::Conversion run;
  qt::Model model;
};

void model_of(const std::string& text, const Shape& want, DeckModel* b) {
  b->deck = qt::translate(text);
  ASSERT_EQ(b->deck.result, 1) << b->deck.out;
  ASSERT_NO_FATAL_FAILURE(qt::check_model(b->deck.conn, want, &b->run, &b->model, 1e-6));
}

TEST(AnsysPeer, CgxBoxGivesTheModelOfTheHandMadeDeck) {
  DeckModel cgx;
  ASSERT_NO_FATAL_FAILURE(model_of(qt::fixture("two_bricks_cgx.ans"), box, &cgx));
  // The same numbering as gmsh's mesh: the same lines after the header
  // (the command stream's has no mesh kind), the same face names.
  DeckModel hand;
  ASSERT_NO_FATAL_FAILURE(model_of(qt::fixture("two_bricks_gmsh_54.cdb"), box, &hand));
  std::vector<std::string> a = qt::lines_of(cgx.deck.conn), b = qt::lines_of(hand.deck.conn);
  ASSERT_EQ(a.size(), 15u) << cgx.deck.conn;
  ASSERT_EQ(b.size(), 15u) << hand.deck.conn;
  EXPECT_EQ(a[0], "2 12 12");
  EXPECT_EQ(b[0], "2 12 12 3");
  EXPECT_EQ(a[1], "1 8 1 4 10 9 5 8 12 11");
  a.erase(a.begin());
  b.erase(b.begin());
  EXPECT_EQ(a, b);
  EXPECT_EQ(cgx.model.patch_names(), hand.model.patch_names());
  const std::vector<Face> faces = faces_of(hand.model);
  EXPECT_EQ(faces_of(cgx.model), faces);
  // Another numbering of the box: other names, the same faces.
  DeckModel other;
  ASSERT_NO_FATAL_FAILURE(model_of(qt::fixture("two_bricks_54.cdb"), box, &other));
  EXPECT_EQ(faces_of(other.model), faces);
  // Twenty-node bricks (EN and two EMORE lines each): their corners.
  DeckModel quadratic;
  ASSERT_NO_FATAL_FAILURE(model_of(qt::fixture("two_bricks_cgx_20.ans"), box, &quadratic));
  const std::vector<std::string> q = qt::lines_of(quadratic.deck.conn);
  ASSERT_GE(q.size(), 3u);
  EXPECT_EQ(q[1], "1 8 1 4 13 9 5 8 21 17");
  EXPECT_EQ(q[2], "2 8 9 13 3 2 17 21 7 6");
  EXPECT_EQ(faces_of(quadratic.model), faces);
}

TEST(AnsysPeer, CgxSingleElementsGiveTheirFaces) {
  const struct {
    const char* file;
    Shape shape;
    const char* header;
    const char* line;  // the element line written
  } cases[] = {
      // ANSYS 285: EN with the four corners.
      {"one_tet_cgx.ans", tet, "1 4 4", "1 4 1 3 4 2"},
      // ANSYS 187: EN with the corners and four mid-side nodes, then EMORE
      // with the last two: a tetrahedron of the first four.
      {"one_tet_cgx_10.ans", tet, "1 10 10", "1 4 1 3 4 2"},
      // ANSYS 185 with N3 = N4 and N7 = N8.
      {"one_wedge_cgx.ans", wedge, "1 6 6", "1 6 1 3 2 4 6 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    DeckModel cgx;
    ASSERT_NO_FATAL_FAILURE(model_of(qt::fixture(c.file), c.shape, &cgx));
    const std::vector<std::string> l = qt::lines_of(cgx.deck.conn);
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[0], c.header);
    EXPECT_EQ(l[1], c.line);
  }
}

TEST(AnsysPeer, GmshAndCgxMakeTheCheckedInFilesAgain) {
  const struct {
    const char* geo;
    std::vector<std::string> options;
    const char* copy;
    Shape shape;
  } cases[] = {
      {"two_bricks_box.geo", {}, "two_bricks_cgx.ans", box},
      {"two_bricks_box.geo", {"-order", "2", "-setnumber", "Mesh.SecondOrderIncomplete", "1"}, "two_bricks_cgx_20.ans", box},
      {"one_tet.geo", {}, "one_tet_cgx.ans", tet},
      {"one_tet.geo", {"-order", "2"}, "one_tet_cgx_10.ans", tet},
      {"one_wedge.geo", {}, "one_wedge_cgx.ans", wedge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.copy);
    kt::TempDir dir;
    for (const char* name : {c.geo, "cgx_send_ans.fbd"}) dir.write(name, qt::fixture(name));
    std::vector<std::string> gmsh = {"gmsh", "-3"};
    gmsh.insert(gmsh.end(), c.options.begin(), c.options.end());
    gmsh.insert(gmsh.end(), {"-format", "inp", "-o", "mesh.inp", c.geo});
    kt::RunResult r;
    if (!qt::run_peer(gmsh, dir.path(), &r)) GTEST_SKIP() << "gmsh is not installed (scripts/install-deps.sh --peers)";
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    if (!qt::run_peer({"cgx", "-bg", "cgx_send_ans.fbd"}, dir.path(), &r))
      GTEST_SKIP() << "CalculiX cgx is not installed (scripts/install-deps.sh --peers)";
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    DeckModel made, copy;
    ASSERT_NO_FATAL_FAILURE(model_of(kt::read_file(dir.file("all.msh")), c.shape, &made));
    ASSERT_NO_FATAL_FAILURE(model_of(qt::fixture(c.copy), c.shape, &copy));
    EXPECT_EQ(faces_of(made.model), faces_of(copy.model));
  }
}

}  // namespace
