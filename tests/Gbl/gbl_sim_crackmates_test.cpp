// The attribute pages on a torn crack: the through crack's face and its
// mate share every edge but the front as pairs of mate edges. A rivet
// orientation takes an edge whose mate bounds the face; a cohesive
// surface takes a crack face with its mate.
#include <algorithm>
#include <array>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Gbl/gbl_sim_local.h"
#include "Gbl/gbl_sim_testing.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "support/crack_blocks.h"
#include "support/crack_models.h"

namespace {

using Point = kt::SimPoint;
Point xyz(Vertex* v) { return kt::sim_xyz(v); }
std::vector<Edge*> edges_of(Face* f) { return kt::sim_face_edges(f); }

// The edge of the list whose two ends have coordinate axis equal to value.
Edge* edge_with(const std::vector<Edge*>& edges, int axis, float value) {
  for (Edge* e : edges) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    if (a && b && xyz(a)[size_t(axis)] == value && xyz(b)[size_t(axis)] == value) return e;
  }
  return nullptr;
}

// The attribute pages on the halves block with face A (x = 0.5, y <= 0.5)
// torn into a through crack.
class SimCrackMates : public kt::SimTest {
 protected:
  void SetUp() override {
    kt::SimTest::SetUp();
    red_set_qlevel(0);
    crk_RegisterClasses();
    const kt::CrkBlockCrack through = kt::crk_through_block();
    ASSERT_TRUE(through.ok);
    for (Face* f : gbl_sim_local::geo_faces())
      if (sas_FaceIsPartOfCrk(f) && sas_FaceHasMate(f)) torn.push_back(f);
    ASSERT_EQ(torn.size(), 2u);
    ASSERT_EQ(sas_GetMateFace(torn[0]), torn[1]);
  }
  void TearDown() override {
    kt::crk_free_cracks();
    kt::SimTest::TearDown();
  }
  std::vector<Face*> torn;  // the crack face and its mate
};

}  // namespace

TEST_F(SimCrackMates, RivetEdgeWhoseMateBoundsTheFaceIsAccepted) {
  Face* a = torn[0];
  const std::vector<Edge*> own = edges_of(a);
  // The crack face's edge on z = 0 runs from the mouth to the front; its
  // mate lies on the other face only.
  Edge* bottom = edge_with(own, 2, 0.0f);
  Edge* front = edge_with(own, 1, 0.5f);
  ASSERT_TRUE(bottom && front);
  ASSERT_TRUE(sas_EdgeIsPartOfCrk(bottom));
  Edge* mate = sas_GetMateEdge(bottom);
  ASSERT_NE(mate, nullptr);
  ASSERT_NE(mate, bottom);
  ASSERT_EQ(std::find(own.begin(), own.end(), mate), own.end());

  ASSERT_EQ(kt::sim_orient_rivet(a, mate, front), 1);
  const int num = int(sas_geo_face(GET_RIVET_ORTNUM, sas_w(a->a_ptr)));
  gasRivet_ort ort{};
  ASSERT_TRUE(gas_GetRivet_orts(num, &ort));
  EXPECT_EQ(ort.rivet_ort, 1);
  // P at the mouth, O at the front's end on z = 0, Q the front's other end.
  const Point want[3] = {{0.5f, 0, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 1}};
  for (int k = 0; k < 3; ++k)
    for (int c = 0; c < 3; ++c)
      EXPECT_FLOAT_EQ(ort.rivet_ref[3 * k + c], want[k][size_t(c)]) << k << " " << c;

  // An edge of neither the face nor its mate's pairs is still refused.
  Edge* off = nullptr;
  for (Face* g : gbl_sim_local::geo_faces())
    if (g != a && g != torn[1])
      for (Edge* x : edges_of(g))
        if (!sas_EdgeIsPartOfCrk(x) && std::find(own.begin(), own.end(), x) == own.end()) off = x;
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(kt::sim_orient_rivet(a, off, front), 0);
  EXPECT_STREQ(DgbMessageLastText(), "Selected edges are not on the face!");
}

TEST_F(SimCrackMates, CohesiveCrackFaceBringsItsMate) {
  answer({});
  ASSERT_EQ(gbl_sim_add_CohesiveSurface(), 1);
  _FaceData one[1] = {{torn[0], 0}};
  _gblFaceCollection picked{1, one};
  ASSERT_EQ(gbl_sim_add_FaceToCohSurf(&picked), 1);
  gasCohSurf c{};
  ASSERT_TRUE(gas_GetCohSurf(active_cohsurf_num, &c));
  ASSERT_EQ(c.cohsurf_handle->num_face, 2);
  EXPECT_EQ(c.cohsurf_handle->faces[0], torn[0]);
  EXPECT_EQ(c.cohsurf_handle->faces[1], torn[1]);
  EXPECT_STREQ(gbl_sim_CohSurfBoxLine(1), "# of Faces: 2");

  // A pick clears one slot, the first holding the face or its mate: the
  // mate picked clears the crack face's slot, a second pick the other.
  _FaceData other[1] = {{torn[1], 0}};
  _gblFaceCollection remove{1, other};
  ASSERT_EQ(gbl_sim_delete_FaceFromCohSurf(&remove), 1);
  ASSERT_TRUE(gas_GetCohSurf(active_cohsurf_num, &c));
  ASSERT_EQ(c.cohsurf_handle->num_face, 1);
  EXPECT_EQ(c.cohsurf_handle->faces[0], torn[1]);
  ASSERT_EQ(gbl_sim_delete_FaceFromCohSurf(&remove), 1);
  ASSERT_TRUE(gas_GetCohSurf(active_cohsurf_num, &c));
  EXPECT_EQ(c.cohsurf_handle->num_face, 0);
  EXPECT_STREQ(gbl_sim_CohSurfBoxLine(1), "# of Faces: 0");
}
