// Symmetry cracks on a boundary face of the block: the front, the
// crack-edge line and the face coded on all five levels with one side only,
// and owned by the crack object at GEO.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Gas/gas.h"
#include "Red/red_glue.h"
#include "Red/red_ops.h"
#include "Red/red_supcrk.h"
#include "Red/red_symmcrk.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/crack_models.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"
#include "support/red_o3t_fixtures.h"

namespace {

// Marks a boundary face of the block and its edges as a symmetry crack and reads the codes back
// from the attribute blocks on all five levels. symm_face picks the entities by their coordinates
// at GEO, and kt::red_face_at and its fellows find their counterparts on level k. The order of the
// marking calls counts: codes given to the front and the line stay when the face is marked later,
// while a face marked alone hands its own code to its edges and vertices.
Attr_ptr block_of(Desc_type kind, void* x) {
  return kind == FACE   ? static_cast<Face*>(x)->a_ptr
         : kind == EDGE ? static_cast<Edge*>(x)->a_ptr
                        : static_cast<Vertex*>(x)->a_ptr;
}
// The message hands back the code itself as an integer; the tests read 0 as an entity on no crack.
int code_of(Desc_type kind, void* x) {
  return static_cast<int>(red_sas_msg(kind, 0, GET_FRAC_CODE, block_of(kind, x), 0, 0, 0));
}
// For this message the result is a pointer, and null means there is no mate.
void* mate_of(Desc_type kind, void* x) {
  return reinterpret_cast<void*>(red_sas_msg(kind, 0, GET_CRK_MATE, block_of(kind, x), 0, 0, 0));
}

// Compares each coordinate by itself within 1e-5, a small box and not a distance.
bool at(GeoPoint p, float x, float y, float z) {
  return std::fabs(p.x - x) < 1e-5 && std::fabs(p.y - y) < 1e-5 && std::fabs(p.z - z) < 1e-5;
}

class SymmetryCrack : public GeoTest {
 protected:
  // The block is not built here: each test makes its own and asserts on it first.
  void SetUp() override {
    GeoTest::SetUp();
    gas_InitCRK();
    crk_ = kt::crk_new_crack(gasSymCrk, "SymCrack_1");
  }
  void TearDown() override {
    kt::crk_free_cracks();
    GeoTest::TearDown();
  }
  OdcObject crk_ = 0;
};

// The GEO face y = 0, x <= 0.5 of the block, its edge on x = 0.5 (the
// front) and its other three edges in chain order from (0.5, 0, 0).
struct SymmFace {
  Face* f = nullptr;
  Edge* front = nullptr;
  std::vector<Edge*> line;
  // Index 0 is the end at z = 0 and index 1 the end at z = 1, for both vertex pairs.
  Vertex* front_end[2] = {};
  Vertex* line_inner[2] = {};
};

SymmFace symm_face() {
  SymmFace s;
  red_setmodel(GEO_MODEL);
  for (Face* f : kt::red_level_faces(0)) {
    bool all = true;
    for (Vertex* v : kt::red_loop_vertices(f)) {
      GeoPoint p = kt::red_xyz(v);
      // Every corner must pass. The neighbouring face on y = 0 has corners at x = 1 and drops out.
      all = all && std::fabs(p.y) < 1e-5 && p.x < 0.5f + 1e-5;
    }
    if (all) s.f = f;
  }
  // With no face found, line stays empty, so callers must check f before they index into it.
  if (s.f == nullptr) return s;
  Edge* by_pos[4] = {};
  for (Edge* e : kt::red_level_edges(0)) {
    Vertex* a = nullptr;
    Vertex* b = nullptr;
    red_g_ve(e, &a, &b);
    GeoPoint p = kt::red_xyz(a), q = kt::red_xyz(b);
    if (std::fabs(p.y) > 1e-5 || std::fabs(q.y) > 1e-5 || p.x > 0.5f + 1e-5 || q.x > 0.5f + 1e-5)
      continue;
    // An edge belongs to a side when both its ends do. From (0, 0, 0) to (0.5, 0, 0) each x test
    // fails at one end and only z_zero holds, so it goes to by_pos[1].
    const bool x_half = std::fabs(p.x - 0.5f) < 1e-5 && std::fabs(q.x - 0.5f) < 1e-5;
    const bool x_zero = std::fabs(p.x) < 1e-5 && std::fabs(q.x) < 1e-5;
    const bool z_zero = std::fabs(p.z) < 1e-5 && std::fabs(q.z) < 1e-5;
    const bool z_one = std::fabs(p.z - 1) < 1e-5 && std::fabs(q.z - 1) < 1e-5;
    if (x_half) by_pos[0] = e;
    if (z_zero) by_pos[1] = e;
    if (x_zero) by_pos[2] = e;
    if (z_one) by_pos[3] = e;
  }
  s.front = by_pos[0];
  // From here line has three entries, null where no edge matched.
  s.line = {by_pos[1], by_pos[2], by_pos[3]};
  for (Vertex* v : kt::red_level_vertices(0)) {
    GeoPoint p = kt::red_xyz(v);
    if (at(p, 0.5f, 0, 0)) s.front_end[0] = v;
    if (at(p, 0.5f, 0, 1)) s.front_end[1] = v;
    if (at(p, 0, 0, 0)) s.line_inner[0] = v;
    if (at(p, 0, 0, 1)) s.line_inner[1] = v;
  }
  return s;
}

TEST_F(SymmetryCrack, FrontLineAndFaceCodedOnEveryLevel) {
  const kt::CrkBlock b = kt::crk_block();
  ASSERT_TRUE(b.ok);
  SymmFace s = symm_face();
  ASSERT_NE(s.f, nullptr);
  ASSERT_NE(s.front, nullptr);
  for (Edge* e : s.line) ASSERT_NE(e, nullptr);
  // Front, then line, then face, with the model checked after each step, so a failure points to
  // the call that caused it.
  ASSERT_EQ(red_set_symmcrkfront(crk_, 1, &s.front), 1);
  EXPECT_MODEL_SOUND();
  ASSERT_EQ(red_set_symmcrkedge(crk_, 3, s.line.data()), 1);
  EXPECT_MODEL_SOUND();
  ASSERT_EQ(red_set_symmcrkface(crk_, 1, &s.f), 1);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k));
    Face* f = kt::red_face_at(s.f, k);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(code_of(FACE, f), 0x0001);
    EXPECT_EQ(mate_of(FACE, f), nullptr);
    Edge* front = kt::red_edge_at(s.front, k);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(code_of(EDGE, front), 0x0003);  // coded before the face: kept
    for (Edge* e : s.line) {
      Edge* x = kt::red_edge_at(e, k);
      ASSERT_NE(x, nullptr);
      EXPECT_EQ(code_of(EDGE, x), 0x0002);
      EXPECT_EQ(mate_of(EDGE, x), nullptr);
    }
    // The front's ends also end the line, but keep the tip code 4 and do not drop to the line's 2.
    for (Vertex* v : s.front_end) EXPECT_EQ(code_of(VERTEX, kt::red_vertex_at(v, k)), 0x0004);
    for (Vertex* v : s.line_inner) EXPECT_EQ(code_of(VERTEX, kt::red_vertex_at(v, k)), 0x0002);
    // Every edge and vertex on the face carries a code with no side.
    for (Vertex* v : kt::red_loop_vertices(f)) {
      EXPECT_NE(code_of(VERTEX, v), 0);
      EXPECT_EQ(code_of(VERTEX, v) & 0xff00, 0);
    }
  }
  red_setmodel(GEO_MODEL);
  EXPECT_EQ(red_face_in_crack_obj(s.f, crk_), 1);
  EXPECT_EQ(red_edge_in_crack_obj(s.front, crk_), 1);
  for (Edge* e : s.line) EXPECT_EQ(red_edge_in_crack_obj(e, crk_), 1);
}

TEST_F(SymmetryCrack, FaceAloneGivesItsEdgesAndVerticesTheSurfaceCode) {
  const kt::CrkBlock b = kt::crk_block();
  ASSERT_TRUE(b.ok);
  SymmFace s = symm_face();
  ASSERT_NE(s.f, nullptr);
  ASSERT_EQ(red_set_symmcrkface(crk_, 1, &s.f), 1);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k));
    Face* f = kt::red_face_at(s.f, k);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(code_of(FACE, f), 0x0001);
    // With no front marked beforehand, this edge takes 1 from the face and not 3.
    EXPECT_EQ(code_of(EDGE, kt::red_edge_at(s.front, k)), 0x0001);
    for (Vertex* v : kt::red_loop_vertices(f)) EXPECT_EQ(code_of(VERTEX, v), 0x0001);
  }
  // Faces off the crack are untouched.
  red_setmodel(GEO_MODEL);
  int coded = 0;
  for (Face* f : kt::red_level_faces(0)) coded += code_of(FACE, f) != 0 ? 1 : 0;
  EXPECT_EQ(coded, 1);
}

TEST_F(SymmetryCrack, BrokenChainIsRefusedWithItsStatus) {
  const kt::CrkBlock b = kt::crk_block();
  ASSERT_TRUE(b.ok);
  SymmFace s = symm_face();
  ASSERT_NE(s.f, nullptr);
  Edge* broken[2] = {s.line[0], s.line[2]};  // z = 0 and z = 1: not joined
  using Mark = int (*)(OdcObject, int, Edge**);
  // Both calls have the same signature, so one loop puts the same broken chain to each.
  for (Mark mark : {Mark{red_set_symmcrkedge}, Mark{red_set_symmcrkfront}}) {
    std::string out = printed([&] { EXPECT_EQ(mark(crk_, 2, broken), 0); });
    EXPECT_NE(out.find("DISCONT_CRKE_CHAIN"), std::string::npos) << out;
    EXPECT_MODEL_SOUND();
    red_setmodel(GEO_MODEL);
    // Neither edge may be left half marked: the chain is refused as a whole, with no code and no
    // owner on its first edge either.
    for (Edge* e : broken) {
      EXPECT_EQ(code_of(EDGE, e), 0);
      EXPECT_EQ(red_edge_in_crack_obj(e, crk_), 0);
    }
  }
}

}  // namespace
