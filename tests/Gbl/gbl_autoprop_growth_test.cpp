// After growth: the crack-face conditions spread over a crack's faces, and
// the geometry level's dangling flags set again from the checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_ncl.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_testing.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Utl/lst.h"
#include "support/crack_blocks.h"
#include "support/geo_models.h"

namespace {

// The tests build small geometries, call the growth code on them and read the outcome back from
// the model. For the crack faces, conditions are attached to chosen faces of a penny crack and the
// lists on its main faces are compared after gbl_auto_ApplyBCs. For the dangling flags, a cube or
// a single face is built and gbl_update_homog_data is judged by its result, the flags and the
// filed error reports. The flags are program-wide and are sent and queried as messages through
// state(), so each case sets them before the call.
int state(int msg) { return gbl_kalvcurr(msg, 0, 0); }

class CrackFaceBCs : public testing::Test {
 protected:
  void SetUp() override { kt::crk_blocks_init(); }
  void TearDown() override { kt::crk_blocks_clear(); }
  // The order of the returned faces matters, since the tests rely on the first loaded face in it
  // being the one that leads. The list stores Face pointers by value, so an entry's address is a
  // pointer to a pointer and is dereferenced once.
  static std::vector<Face*> main_faces(OdcObject crack) {
    lstHandle list = nullptr;
    lstINIT(&list, sizeof(Face*));
    FillMainFaceLST(crack, GEO, list);
    std::vector<Face*> out;
    for (lstPos p = lstFIRST(list); p != lstEND(list); p = lstNEXT(list, p)) {
      lstPtr x = nullptr;
      lstRETRIEVE(list, p, &x);
      out.push_back(*static_cast<Face**>(x));
    }
    lstFREE(&list);
    return out;
  }
  // Conditions come back in the order they were attached, duplicates included.
  static std::vector<int> bcs(Face* f) {
    std::vector<int> out;
    const int n = int(sas_geo_face(GET_NUMBC, sas_w(f->a_ptr), 0));
    for (int i = 0; i < n; ++i) out.push_back(int(sas_geo_face(GET_BC, sas_w(f->a_ptr), i)));
    return out;
  }
  static void add(Face* f, int bc) { sas_geo_face(ADD_BC, sas_w(f->a_ptr), bc); }
};

TEST_F(CrackFaceBCs, FirstLoadedFaceSpreadsItsConditionEachCall) {
  kt::CrkBlockCrack p = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(p.ok);
  const std::vector<Face*> faces = main_faces(p.crack);
  ASSERT_GE(faces.size(), 3u);
  add(faces[1], 3);  // A = faces[0], B = faces[1], C = the rest
  add(faces[1], 8);  // only the first condition of B is copied
  // Face 1 is the first with a condition, so its 3 goes to the others while it keeps {3, 8}
  // itself.
  ASSERT_EQ(gbl_auto_ApplyBCs(), 1);
  for (size_t i = 0; i < faces.size(); ++i)
    EXPECT_EQ(bcs(faces[i]), i == 1 ? (std::vector<int>{3, 8}) : std::vector<int>{3}) << i;
  // Again: A now leads, and everything else gets 3 once more.
  ASSERT_EQ(gbl_auto_ApplyBCs(), 1);
  EXPECT_EQ(bcs(faces[0]), (std::vector<int>{3}));
  // Copies are appended without looking for an equal one: face 0 now leads with 3, so face 1 grows
  // to {3, 8, 3} and the rest to {3, 3}.
  EXPECT_EQ(bcs(faces[1]), (std::vector<int>{3, 8, 3}));
  EXPECT_EQ(bcs(faces[2]), (std::vector<int>{3, 3}));
}

TEST_F(CrackFaceBCs, AFullFaceSaysSoAndTheOthersAreStillHandled) {
  kt::CrkBlockCrack p = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(p.ok);
  const std::vector<Face*> faces = main_faces(p.crack);
  ASSERT_GE(faces.size(), 3u);
  add(faces[0], 5);
  // Six conditions fill the face, so the 5 from face 0 cannot be added. The call still returns 1,
  // and the exact text shows the message came once.
  for (int i = 0; i < 6; ++i) add(faces[1], 20 + i);
  testing::internal::CaptureStdout();
  ASSERT_EQ(gbl_auto_ApplyBCs(), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Cannot attach more than 6 bc's to a face\n");
  EXPECT_EQ(bcs(faces[1]), (std::vector<int>{20, 21, 22, 23, 24, 25}));
  for (size_t i = 2; i < faces.size(); ++i) EXPECT_EQ(bcs(faces[i]), std::vector<int>{5}) << i;
}

TEST_F(CrackFaceBCs, CracksWithoutConditionsAreLeftAlone) {
  kt::CrkBlockCrack p = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(p.ok);
  ASSERT_EQ(gbl_auto_ApplyBCs(), 1);
  for (Face* f : main_faces(p.crack)) EXPECT_TRUE(bcs(f).empty());
}

using HomogData = kt::GblTest;

TEST_F(HomogData, EmptyDatabaseAnswersZeroAndSendsNothing) {
  state(SET_EMPTY_DATABASE);
  state(SET_GEO_DNGFACES);
  state(SET_GEO_DNGEDGES);
  EXPECT_EQ(gbl_update_homog_data(), 0);
  // Both flags were set beforehand, so finding them still set shows the checks did not rewrite
  // them.
  EXPECT_EQ(state(TST_GEO_DNGFACES), 1);
  EXPECT_EQ(state(TST_GEO_DNGEDGES), 1);
  EXPECT_EQ(reports_with("dangling") + reports_with("a region exists"), 0);
}

TEST_F(HomogData, FlagsAndErrorsFollowTheChecks) {
  enum Model { kCube, kCubeWithVertexLoop, kLamina };
  struct Case {
    const char* name;
    Model model;
    bool shell;
    // The result is 0 exactly in the rows that expect an error report. A dangling face alone is no
    // failure: the shell row has the flag at 1 and still succeeds.
    int result, dng_edges, dng_faces, face_errors, region_errors;
  };
  const Case cases[] = {
      {"closed solid", kCube, false, 1, 0, 0, 0, 0},
      // A lone vertex in a face fails the face check.
      {"vertex loop in a solid", kCubeWithVertexLoop, false, 0, 1, 0, 1, 0},
      // One face with the outside on both sides fails the region check.
      {"open face in a solid model", kLamina, false, 0, 0, 1, 0, 1},
      {"open face in a shell model", kLamina, true, 1, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::geo_clear();
    gas_init();
    // Reports pile up over calls, so they are emptied to make the counts belong to this case
    // alone.
    kt::gbl_reports().clear();
    kt::geo_init();
    if (c.model == kLamina) {
      kt::geo_lamina({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    } else {
      kt::GeoSolid cube = kt::geo_cube({0, 0, 0}, {1, 1, 1});
      Vertex* v = nullptr;
      Loop* l = nullptr;
      if (c.model == kCubeWithVertexLoop) {
        ASSERT_EQ(red_m_vl(cube.f[0], &v, &l), 1);
      }
    }
    // The flag is cleared once the model exists; with it set the update would answer 0 without
    // checking.
    state(CLR_EMPTY_DATABASE);
    state(c.shell ? SET_SHELL_TOPOLOGY : CLR_SHELL_TOPOLOGY);
    // Both flags start at the opposite of what is expected, so a call that leaves them untouched
    // fails.
    state(c.dng_edges ? CLR_GEO_DNGEDGES : SET_GEO_DNGEDGES);
    state(c.dng_faces ? CLR_GEO_DNGFACES : SET_GEO_DNGFACES);
    EXPECT_EQ(gbl_update_homog_data(), c.result);
    EXPECT_EQ(state(TST_GEO_DNGEDGES), c.dng_edges);
    state(CLR_SHELL_TOPOLOGY);  // a shell model always answers no dangling faces
    EXPECT_EQ(state(TST_GEO_DNGFACES), c.dng_faces);
    EXPECT_EQ(reports_with("a dangling edge was found"), c.face_errors);
    EXPECT_EQ(reports_with("a region exists on both sides"), c.region_errors);
    // The display refresh sets the dangling-edge flag the same way.
    state(c.dng_edges ? CLR_GEO_DNGEDGES : SET_GEO_DNGEDGES);
    UpdateCrackDisplay();
    EXPECT_EQ(state(TST_GEO_DNGEDGES), c.dng_edges);
  }
  // The flag outlives the test, so it is cleared for those that follow.
  state(CLR_SHELL_TOPOLOGY);
}

}  // namespace
