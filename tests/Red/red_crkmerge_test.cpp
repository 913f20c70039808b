// Handing one crack's surface to another: crack numbers replaced, side
// marks cleared and face normals turned like the other crack's, on two
// interior pennies in the block.
#include <gtest/gtest.h>

#include <vector>

#include "Gas/gas.h"
#include "Red/red_addcrk.h"
#include "Red/red_supcrk_faces.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"
#include "red_crack_codes.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/crack_models.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"

namespace {

// Each test starts from a block holding two separate penny cracks, one at x = 0.25 and one at x =
// 0.75. The tests pick out a crack's faces and edges by comparing the crack number stored on each
// entity with the crack's tag. They then run a merge step and read numbers, codes and mates back
// from the same pointers. Both nucleations must return 1 before a test body runs.
class CrackMerge : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    gas_InitCRK();
    ASSERT_TRUE(kt::crk_block().ok);
    first_ = kt::crk_new_crack(gasThreeDCrk, "ThreeDCrack_1");
    second_ = kt::crk_new_crack(gasThreeDCrk, "ThreeDCrack_2");
    ASSERT_EQ(penny(first_, 0.25f), 1);
    ASSERT_EQ(penny(second_, 0.75f), 1);
    // The bodies walk level 0 entities, so GEO is made current again after the nucleations.
    red_setmodel(GEO_MODEL);
  }
  void TearDown() override {
    kt::crk_free_cracks();
    GeoTest::TearDown();
  }
  // The four rim points lie 0.2 from the centre in the plane of constant x, at +y, +z, -y and -z
  // in turn.
  static int penny(OdcObject crk, float x) {
    float ctr[3] = {x, 0.5f, 0.5f};
    float pts[12] = {x, 0.7f, 0.5f, x, 0.5f, 0.7f, x, 0.3f, 0.5f, x, 0.5f, 0.3f};
    red_setmodel(GEO_MODEL);
    return red_ncl_intrpennycrk(crk, 1e-5, ctr, pts);
  }
  template <class T>
  static std::vector<T*> numbered(const std::vector<T*>& all, Desc_type kind, int key) {
    std::vector<T*> out;
    for (T* x : all)
      if (crknum(kind, x) == key) out.push_back(x);
    return out;
  }
  OdcObject first_ = 0, second_ = 0;
};

TEST_F(CrackMerge, NumbersMoveToTheOtherCrackOnBothSides) {
  const int k1 = gas_GetCRKtag(first_), k2 = gas_GetCRKtag(second_);
  ASSERT_NE(k1, k2);
  // Gathered before the replacement, because filtering by k1 finds nothing afterwards and the code
  // check still needs these pointers.
  const std::vector<Face*> f1 = numbered(kt::red_level_faces(0), FACE, k1);
  const std::vector<Edge*> e1 = numbered(kt::red_level_edges(0), EDGE, k1);
  const size_t f2 = numbered(kt::red_level_faces(0), FACE, k2).size();
  const size_t e2 = numbered(kt::red_level_edges(0), EDGE, k2).size();
  ASSERT_EQ(f1.size(), 16u);  // eight patches and their mates
  ASSERT_GT(e1.size(), 0u);
  std::vector<int> codes;
  for (Face* f : f1) codes.push_back(code_of(FACE, f));

  EXPECT_EQ(red_ReplaceCrackNum(first_, second_), 1);
  EXPECT_TRUE(numbered(kt::red_level_faces(0), FACE, k1).empty());
  EXPECT_TRUE(numbered(kt::red_level_edges(0), EDGE, k1).empty());
  // Comparing sums shows that no face was lost or counted twice: the second crack gains exactly
  // the 16 faces of the first.
  EXPECT_EQ(numbered(kt::red_level_faces(0), FACE, k2).size(), f2 + f1.size());
  EXPECT_EQ(numbered(kt::red_level_edges(0), EDGE, k2).size(), e2 + e1.size());
  // Crack codes and mates are not touched.
  for (size_t i = 0; i < f1.size(); ++i) EXPECT_EQ(code_of(FACE, f1[i]), codes[i]);
  EXPECT_MODEL_SOUND();
}

TEST_F(CrackMerge, SideMarksClearedOnTheListedEntitiesOnly) {
  const int k1 = gas_GetCRKtag(first_);
  std::vector<Face*> main_faces, other_faces;
  // Everything that is not 0x0101 lands in other_faces; the 0x1001 check at the end confirms what
  // those faces are.
  for (Face* f : numbered(kt::red_level_faces(0), FACE, k1))
    (code_of(FACE, f) == 0x0101 ? main_faces : other_faces).push_back(f);
  ASSERT_EQ(main_faces.size(), 8u);
  ASSERT_EQ(other_faces.size(), 8u);
  std::vector<Edge*> main_edges;
  for (Edge* e : numbered(kt::red_level_edges(0), EDGE, k1))
    if (code_of(EDGE, e) == 0x0101) main_edges.push_back(e);
  ASSERT_FALSE(main_edges.empty());
  std::vector<Edge*> fronts;
  for (Edge* e : numbered(kt::red_level_edges(0), EDGE, k1))
    if (code_of(EDGE, e) == 3) fronts.push_back(e);
  ASSERT_EQ(fronts.size(), 4u);

  std::vector<Face*> with_null = main_faces;
  // The null sits at index 3 of nine entries, so five real faces follow it and would keep 0x0101
  // if the walk stopped there.
  with_null.insert(with_null.begin() + 3, nullptr);
  red_RemoveFaceSides(static_cast<int>(with_null.size()), with_null.data());
  red_RemoveEdgeSides(static_cast<int>(main_edges.size()), main_edges.data());
  red_RemoveEdgeSides(static_cast<int>(fronts.size()), fronts.data());
  red_RemoveFaceSides(0, nullptr);
  // Only the high byte goes: 0x0101 becomes 0x0001, with the category in the low byte kept.
  for (Face* f : main_faces) EXPECT_EQ(code_of(FACE, f), 0x0001);
  for (Face* f : other_faces) EXPECT_EQ(code_of(FACE, f), 0x1001);
  for (Edge* e : main_edges) EXPECT_EQ(code_of(EDGE, e), 0x0001);
  for (Edge* e : fronts) EXPECT_EQ(code_of(EDGE, e), 3);  // no side byte to clear
  // Clearing a side must leave the mate pointer, which still pairs the face with its unlisted
  // twin.
  for (Face* f : main_faces) EXPECT_NE(mate_of(FACE, f), nullptr);
}

// The result is 1 even when there is nothing to turn, and 0 only where two cracks with faces have
// no common edge to carry the orientation across.
TEST_F(CrackMerge, NormalsFollowTheOtherCracksFaces) {
  // A crack agrees with itself: nothing to turn.
  EXPECT_EQ(red_CrackCrackNormals(first_, first_), 1);
  // Two pennies apart share no edge: the faces cannot be joined.
  EXPECT_EQ(red_CrackCrackNormals(first_, second_), 0);
  // A crack without faces orients nothing and fails nothing.
  OdcObject empty = kt::crk_new_crack(gasThreeDCrk, "ThreeDCrack_3");
  EXPECT_EQ(red_CrackCrackNormals(empty, first_), 1);
}

}  // namespace
