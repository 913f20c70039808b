// CalculiX cgx's ANSYS file of gmsh's two-brick box (the recipes and cgx's
// output checked in under data/) gives the model of a hand-made release 5.4
// deck of the same box; with both programs installed the file is made again
// and must give that model too.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ansys_testing.h"
#include "support/run_program.h"

namespace {

// A face of a model: its corners, rounded to 1e-6 and sorted, so that the
// same box meshed alike gives the same faces whatever its node numbers.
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

// A deck translated and its neutral mesh converted to a model.
struct BoxModel {
  qt::Translation deck;
  qt::Conversion run;
  qt::Model model;
};

// The two-brick box's model of a deck's text: ten faces, twenty edges,
// twelve points, volume 2.
void box_model(const std::string& text, BoxModel* b) {
  b->deck = qt::translate(text);
  ASSERT_EQ(b->deck.result, 1) << b->deck.out;
  ASSERT_EQ(b->run.run(b->deck.conn), 1) << b->run.out;
  EXPECT_TRUE(b->run.said("10 Unique Faces : \n")) << b->run.out;
  EXPECT_TRUE(b->run.said("20 Unique Edges : \n")) << b->run.out;
  EXPECT_TRUE(b->run.said("12 Unique Nodes : \n")) << b->run.out;
  ASSERT_TRUE(b->model.read(b->run.model));
  EXPECT_EQ(b->model.d->num_patches, 10);
  EXPECT_EQ(b->model.d->num_curves, 20);
  EXPECT_EQ(b->model.d->num_points, 12);
  EXPECT_NEAR(b->model.volume(), 2.0, 1e-6);
}

TEST(AnsysPeer, CgxFileGivesTheModelOfTheHandMadeDeck) {
  BoxModel cgx;
  ASSERT_NO_FATAL_FAILURE(box_model(qt::fixture("two_bricks_cgx.ans"), &cgx));
  // The same numbering as gmsh's mesh: the same lines after the header
  // (the command stream's has no mesh kind), the same face names.
  BoxModel hand;
  ASSERT_NO_FATAL_FAILURE(box_model(qt::fixture("two_bricks_gmsh_54.cdb"), &hand));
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
  EXPECT_EQ(faces_of(cgx.model), faces_of(hand.model));
  // Another numbering of the box: other names, the same faces.
  BoxModel other;
  ASSERT_NO_FATAL_FAILURE(box_model(qt::fixture("two_bricks_54.cdb"), &other));
  EXPECT_EQ(faces_of(other.model), faces_of(cgx.model));
}

// Runs a peer program in dir; false when it is not installed.
bool run_peer(const std::vector<std::string>& argv, const std::string& dir, kt::RunResult* r) {
  kt::RunOptions opt;
  opt.cwd = dir;
  opt.env_unset = {"DISPLAY"};
  opt.timeout_s = 120;
  *r = kt::run_program(argv, opt);
  return r->err.rfind("spawn failed: ", 0) != 0;
}

TEST(AnsysPeer, GmshAndCgxMakeTheCheckedInFileAgain) {
  kt::TempDir dir;
  for (const char* name : {"two_bricks_box.geo", "two_bricks_box.fbd"}) dir.write(name, qt::fixture(name));
  kt::RunResult r;
  if (!run_peer({"gmsh", "-3", "-format", "inp", "-o", "two_bricks_box.inp", "two_bricks_box.geo"}, dir.path(), &r))
    GTEST_SKIP() << "gmsh is not installed (scripts/install-deps.sh --peers)";
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  if (!run_peer({"cgx", "-bg", "two_bricks_box.fbd"}, dir.path(), &r))
    GTEST_SKIP() << "CalculiX cgx is not installed (scripts/install-deps.sh --peers)";
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  ASSERT_FALSE(r.timed_out);
  BoxModel made, copy;
  ASSERT_NO_FATAL_FAILURE(box_model(kt::read_file(dir.file("all.msh")), &made));
  ASSERT_NO_FATAL_FAILURE(box_model(qt::fixture("two_bricks_cgx.ans"), &copy));
  EXPECT_EQ(faces_of(made.model), faces_of(copy.model));
}

}  // namespace
