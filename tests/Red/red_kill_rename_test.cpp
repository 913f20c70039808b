// Killing edges renames the uses of the shorter loop side; when that is the
// side keeping its loop, loop-use records trade places. Nothing of that may
// show: the model written after a mesh is built, deleted and partly built
// again is the same byte for byte as when the new or absorbed loop is
// always renamed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Red/red_addmanif.h"
#include "Red/red_delmanif.h"
#include "Red/red_ops.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_fixtures.h"

namespace {

class KillRename : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    red_catch_reports();
  }
  void TearDown() override {
    red_k_e_rename_shorter = true;
    GeoTest::TearDown();
  }
};

// The topology section as written (ascii).
std::string written() {
  FILE* fp = std::tmpfile();
  EXPECT_NE(fp, nullptr);
  if (fp == nullptr) return "";
  EXPECT_EQ(red_mem_write(fp, 1), 1);
  std::string out;
  std::rewind(fp);
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) out.append(buf, n);
  std::fclose(fp);
  return out;
}

// Elements (i, j) of an n x n grid of Q4 over the middle of the square's
// MSH face, made with red_a_mf in the order given.
bool mesh(const kt::RedFaceStack& t, int n, const std::vector<std::pair<int, int>>& cells) {
  auto at = [&](int i, int j) {
    GeoPoint p{0.1f + 0.8f * static_cast<float>(i) / n, 0.1f + 0.8f * static_cast<float>(j) / n, 0};
    Map_pnt m = kt::red_plane_point_at(t.msh, p, 1e-5f);
    return m;
  };
  red_setmodel(MSH_MODEL);
  for (auto [i, j] : cells) {
    Map_pnt pts[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
    Vertex* bdry[4] = {};
    if (red_a_mf(4, pts, bdry, t.sdv) != 1) return false;
  }
  return true;
}

std::vector<std::pair<int, int>> cells(int n, bool backwards) {
  std::vector<std::pair<int, int>> out;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) out.push_back(backwards ? std::pair{n - 1 - i, n - 1 - j} : std::pair{i, j});
  return out;
}

// Build n x n, delete a few interior vertices, delete the mesh, build the
// first row again; the files written after each vertex and at the end.
std::string build_delete_rebuild(int n, bool backwards) {
  kt::RedFaceStack t = kt::red_face_stack({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  EXPECT_TRUE(t.ok);
  if (!t.ok) return "";
  EXPECT_TRUE(mesh(t, n, cells(n, backwards)));
  // Interior vertices deleted one by one: the faces around each merge and
  // the survivors stay in the model.
  std::string out;
  for (int k = 1; k < n; k += 2) {
    GeoPoint p{0.1f + 0.8f * static_cast<float>(k) / n, 0.1f + 0.8f * static_cast<float>(k) / n, 0};
    Vertex* v = kt::red_msh_vertex_at(p);
    EXPECT_NE(v, nullptr) << k;
    if (v == nullptr) continue;
    Face* f = kt::red_msh_face_with({v});
    EXPECT_EQ(red_d_mv(kt::red_msh_point(f, v)), 1) << k;
    EXPECT_EQ(kt::red_check_invariants(), "");
    out += written();
  }
  EXPECT_EQ(red_d_mesharea(t.sdv), 1);
  EXPECT_EQ(kt::red_check_invariants(), "");
  std::vector<std::pair<int, int>> row;
  for (int i = 0; i < n; ++i) row.push_back({i, 0});
  // The rebuilt elements take the ids the deletion freed.
  EXPECT_TRUE(mesh(kt::RedFaceStack{true, t.geo, t.sdv, kt::red_child(t.sdv, 3), {}}, n, row));
  EXPECT_EQ(kt::red_check_invariants(), "");
  EXPECT_EQ(kt::red_check_level_links(), "");
  return out + written();
}

TEST_F(KillRename, MeshDeletionWritesTheSameModelAsThePlainRenaming) {
  for (int n : {3, 6}) {
    for (bool backwards : {false, true}) {
      red_k_e_rename_shorter = false;
      const long before = red_k_e_exchanges();
      std::string plain = build_delete_rebuild(n, backwards);
      EXPECT_EQ(red_k_e_exchanges(), before) << "the plain way trades no records";
      kt::geo_clear();
      kt::geo_init();
      red_k_e_rename_shorter = true;
      std::string shorter = build_delete_rebuild(n, backwards);
      EXPECT_GT(red_k_e_exchanges(), before) << n << " " << backwards << ": no trade was tested";
      ASSERT_FALSE(plain.empty());
      EXPECT_EQ(shorter, plain) << n << " " << backwards;
      kt::geo_clear();
      kt::geo_init();
    }
  }
}

}  // namespace
