// Cohesive surfaces: proposed names and material defaults, the face list,
// the active surface after deletion and the box lines.
#include <string>
#include <vector>

#include "Gbl/gbl_sim_local.h"
#include "Gbl/gbl_sim_testing.h"

namespace {

using SimCohSurf = kt::SimTest;

// The result of gas_GetCohSurf is not checked and callers follow cohsurf_handle straight away, so
// num must belong to a live surface; -1, the value of active_cohsurf_num when none is active, must
// not get here.
gasCohSurf surface(int num) {
  gasCohSurf c{};
  gas_GetCohSurf(num, &c);
  return c;
}

TEST_F(SimCohSurf, NewSurfacesTakeTheCountAndTheDefaultMaterial) {
  read_cube();
  ClsterFrame* page = open(&SimCohSurfMenu);
  // With no item and text pairs the dialog is accepted as proposed, so the values journaled next
  // are the defaults themselves.
  answer({});
  UikClsterAction(1, page, 0);  // "New Cohesive Surface"
  // 1e-5 has no exact float: the nearest one prints as 9.99999975e-06 at nine digits, which is why
  // the text differs from the 1e-5f compared below.
  for (const char* shown : {"  [2] CohesiveSurface_0", "  [5] 19", "  [3] 0", "  [7] 10.415",
                            "  [9] 288.036", "  [11] 9.99999975e-06", "  [13] 9.99999975e-06",
                            "  [15] 9.99999975e-06", "  [17] 1"})
    EXPECT_TRUE(journal_has(shown)) << shown << "\n" << DgbJournal();
  // Fatal on purpose: the number is used for a lookup on the next line.
  ASSERT_GE(active_cohsurf_num, 0);
  const gasCohSurf c = surface(active_cohsurf_num);
  EXPECT_STREQ(c.name, "CohesiveSurface_0");
  EXPECT_EQ(c.cohsurf_handle->mat.mat_id, 19);
  EXPECT_FLOAT_EQ(c.cohsurf_handle->mat.initial_k, 288.036f);
  EXPECT_FLOAT_EQ(c.cohsurf_handle->mat.delta_soft_crit, 1e-5f);
  EXPECT_STREQ(gbl_sim_CohSurfBoxLine(0), "CohesiveSurface_0");
  EXPECT_STREQ(gbl_sim_CohSurfBoxLine(1), "# of Faces: 0");
  DgbJournalClear();
  // Item 3 was proposed as 0 above; the 1 typed here must arrive in mat_type, while the proposed
  // name moves on to the next free number.
  answer({{3, "1"}});
  UikClsterAction(1, page, 0);
  EXPECT_TRUE(journal_has("  [2] CohesiveSurface_1")) << DgbJournal();
  EXPECT_EQ(surface(active_cohsurf_num).cohsurf_handle->mat.mat_type, 1);
  // A taken name creates nothing.
  answer({{2, "CohesiveSurface_0"}});
  EXPECT_EQ(gbl_sim_add_CohesiveSurface(), 0);
  int n = 0;
  gas_GetNumCohSurf(&n);
  EXPECT_EQ(n, 2);
}

TEST_F(SimCohSurf, FacesAreAddedInPickOrderAndRemovedOnce) {
  read_cube();
  const std::vector<Face*> all = gbl_sim_local::geo_faces();
  // The first face is listed twice: duplicates are not merged, so the surface ends up with three
  // slots: all[0], all[1], all[0].
  _FaceData fd[3] = {{all[0], 0}, {all[1], 0}, {all[0], 0}};
  _gblFaceCollection picked{3, fd};
  EXPECT_EQ(gbl_sim_add_FaceToCohSurf(&picked), 0);
  EXPECT_TRUE(said("No active cohesive surface - faces not added"));
  answer({});
  ASSERT_EQ(gbl_sim_add_CohesiveSurface(), 1);
  ASSERT_EQ(gbl_sim_add_FaceToCohSurf(&picked), 1);
  cohsurfHandle* h = surface(active_cohsurf_num).cohsurf_handle;
  ASSERT_EQ(h->num_face, 3);
  EXPECT_EQ(h->faces[0], all[0]);
  EXPECT_EQ(h->faces[1], all[1]);
  EXPECT_STREQ(gbl_sim_CohSurfBoxLine(1), "# of Faces: 3");
  EXPECT_EQ(gbl_sim_show_CohesiveSurface(), 1);
  EXPECT_EQ(gbl_sim_HilitedCount(), 3);
  // Two picked together: each clears one slot.
  _FaceData two[2] = {{all[0], 0}, {all[1], 0}};
  _gblFaceCollection remove{2, two};
  ASSERT_EQ(gbl_sim_delete_FaceFromCohSurf(&remove), 1);
  h = surface(active_cohsurf_num).cohsurf_handle;
  // From the slots all[0], all[1], all[0], the two picks take out one all[0] and the all[1], which
  // leaves a single all[0]. Clearing every match would leave none.
  ASSERT_EQ(h->num_face, 1);
  EXPECT_EQ(h->faces[0], all[0]);
  // The same picks again: all[0] clears the last slot and all[1] finds nothing. One cleared slot
  // is enough for a return of 1; only the third call, on an empty list, returns 0.
  ASSERT_EQ(gbl_sim_delete_FaceFromCohSurf(&remove), 1);
  EXPECT_EQ(surface(active_cohsurf_num).cohsurf_handle->num_face, 0);
  // A surface that has lost its last face stays in the table and stays active.
  EXPECT_STREQ(gbl_sim_CohSurfBoxLine(0), "CohesiveSurface_0");
  EXPECT_STREQ(gbl_sim_CohSurfBoxLine(1), "# of Faces: 0");
  EXPECT_EQ(gbl_sim_delete_FaceFromCohSurf(&remove), 0);  // nothing left to remove
}

TEST_F(SimCohSurf, DeletingTheActiveSurfaceMovesToItsNeighbour) {
  read_cube();
  for (int i = 0; i < 3; ++i) {
    // Each add opens its own dialog and needs its own answer; the proposed names run from
    // CohesiveSurface_0 to CohesiveSurface_2, the last one made being active.
    answer({});
    ASSERT_EQ(gbl_sim_add_CohesiveSurface(), 1);
  }
  // The last of three, active: the second becomes active.
  UgnSetScrollListAnswer(2);
  ASSERT_EQ(gbl_sim_delete_CohesiveSurface(), 1);
  EXPECT_STREQ(gbl_sim_CohSurfBoxLine(0), "CohesiveSurface_1");
  // The first of two, active after a select: the one after it.
  UgnSetScrollListAnswer(0);
  // The select is needed because CohesiveSurface_1 is active here; without it the delete would
  // remove a surface that is not active and the move to the next one would go untested.
  ASSERT_EQ(gbl_sim_select_CohesiveSurface(), 1);
  UgnSetScrollListAnswer(0);
  ASSERT_EQ(gbl_sim_delete_CohesiveSurface(), 1);
  EXPECT_STREQ(gbl_sim_CohSurfBoxLine(0), "CohesiveSurface_1");
  // The only one: none is active.
  UgnSetScrollListAnswer(0);
  ASSERT_EQ(gbl_sim_delete_CohesiveSurface(), 1);
  EXPECT_EQ(active_cohsurf_num, -1);
  EXPECT_STREQ(gbl_sim_CohSurfBoxLine(0), "none selected");
  EXPECT_STREQ(gbl_sim_CohSurfBoxLine(1), "# of Faces: 0");
  EXPECT_EQ(gbl_sim_edit_CohesiveSurface(), 0);
}

TEST_F(SimCohSurf, EditRenamesAndStoresTheMaterial) {
  read_cube();
  answer({});
  ASSERT_EQ(gbl_sim_add_CohesiveSurface(), 1);
  // Item 2 is the name and item 7 ends up in sigma_crit.
  answer({{2, "glue"}, {7, "12.5"}});
  ASSERT_EQ(gbl_sim_edit_CohesiveSurface(), 1);
  const gasCohSurf c = surface(active_cohsurf_num);
  EXPECT_STREQ(c.name, "glue");
  EXPECT_FLOAT_EQ(c.cohsurf_handle->mat.sigma_crit, 12.5f);
  EXPECT_STREQ(gbl_sim_CohSurfBoxLine(0), "glue");
  // The 1 typed before Cancel must be dropped: the call returns 0 and the stored 12.5 stays.
  answer({{7, "1"}}, "Cancel");
  EXPECT_EQ(gbl_sim_edit_CohesiveSurface(), 0);
  EXPECT_FLOAT_EQ(surface(active_cohsurf_num).cohsurf_handle->mat.sigma_crit, 12.5f);
}

}  // namespace
