// The modeller's attribute schema and geometry descriptors.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <unistd.h>

#include "Red/red_editops.h"
#include "qem/Sas/sas.h"

namespace {

// Each test starts with an empty attribute store, so a block count of 0 at the end of a test means
// that it released all it made.
class QemSas : public ::testing::Test {
 protected:
  void SetUp() override { sas_init(); }
  void TearDown() override { sas_init(); }
};

// A unit square in the xy-plane as the corner list of a planar face.
struct Square {
  // The corner list points at the array in the same object. A copied Square would still refer to
  // the original's points, so it is passed by reference.
  float pts[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  Tplgy_pts vts{4, pts};
};

// A planar face is defined by its corners, so the slot for interpolation points stays 0 and the
// corner list goes into the one after it.
Fgeomdesc_attr* plane_desc(Square& sq) {
  return sas_p<Fgeomdesc_attr>(sas_geomdesc(INSTANCE, PLAN_FACE, 0, sas_w(&sq.vts)));
}

// The ten points of a flat cubic triangle, in rows by the power of u.
struct Triangle {
  float pts[30];
  // The net refers to this object's own array, so a Triangle must outlive the use of its net and
  // should not be copied.
  Intrp_pts net{0, 0, pts};
  Triangle() {
    int k = 0;
    // Rows of 4, 3, 2 and 1 points fill indices 0 to 3, 4 to 6, 7 to 8 and 9. The triangle's
    // corners are therefore points 0, 3 and 9.
    for (int i = 0; i <= 3; ++i)
      for (int j = 0; j <= 3 - i; ++j) {
        pts[3 * k] = static_cast<float>(i) / 3.0f;
        pts[3 * k + 1] = static_cast<float>(j) / 3.0f;
        pts[3 * k + 2] = 0.0f;
        ++k;
      }
  }
};

// The number of blocks now held by the attribute store, used to prove that deletes release all
// they should.
int store_blocks() { return att_store.num_nodes; }

// ---------------------------------------------------------------------------
// Geometry descriptors

TEST_F(QemSas, SharedFaceDescriptorSurvivesOneDeleteAndTheHeadMovesOn) {
  Square sq;
  Fgeomdesc_attr* first = plane_desc(sq);
  Fgeomdesc_attr* second = plane_desc(sq);
  // A new descriptor becomes the head of the surface list. With two entries the list is a ring in
  // which each is the other's next.
  ASSERT_EQ(sas_surf_head(), second);
  EXPECT_EQ(second->next, first);
  EXPECT_EQ(first->next, second);

  // Copying returns the same address and raises the reference count to 2. The first delete only
  // lowers it, so the descriptor keeps its place as head until the second.
  EXPECT_EQ(sas_geomdesc(CPY_GEOMDESC, sas_w(second)), sas_w(second));
  EXPECT_EQ(second->ref_cnt, 2);
  sas_geomdesc(DELETE, sas_w(second));
  EXPECT_EQ(sas_surf_head(), second);
  EXPECT_EQ(second->ref_cnt, 1);

  sas_geomdesc(DELETE, sas_w(second));  // the head goes: its successor leads
  EXPECT_EQ(sas_surf_head(), first);
  // A single remaining entry must link to itself in both directions, or walking the ring would run
  // into the freed one.
  EXPECT_EQ(first->next, first);
  EXPECT_EQ(first->last, first);

  sas_geomdesc(DELETE, sas_w(first));  // the only one: the list is empty
  EXPECT_EQ(sas_surf_head(), nullptr);
  EXPECT_EQ(store_blocks(), 0);
}

TEST_F(QemSas, StepSizesOfNewDescriptors) {
  Triangle tri;
  Sas_word bz = sas_geomdesc(INSTANCE, BZIE_FACE, sas_w(&tri.net));
  float got[2] = {-1, -1};
  sas_geomdesc(GET_STEPSIZE, bz, sas_w(got));
  // The triangle starts with a step of one third, while the spline edge below starts with 1.
  EXPECT_EQ(got[0], 0.33333334f);
  float set[2] = {0.25f, 0};
  sas_geomdesc(SET_STEPSIZE, bz, sas_w(set));
  sas_geomdesc(GET_STEPSIZE, bz, sas_w(got));
  EXPECT_EQ(got[0], 0.25f);

  float line_pts[9] = {0, 0, 0, 1, 0.5f, 0, 2, 0, 0};
  Intrp_pts crv{2, 0, line_pts};
  Sas_word se = sas_geomdesc(INSTANCE, BSPL_EDGE, sas_w(&crv));
  sas_geomdesc(GET_STEPSIZE, se, sas_w(got));
  EXPECT_EQ(got[0], 1.0f);
  // Only the first of the two values is set and compared for the edge.
  set[0] = 0.5f;
  sas_geomdesc(SET_STEPSIZE, se, sas_w(set));
  sas_geomdesc(GET_STEPSIZE, se, sas_w(got));
  EXPECT_EQ(got[0], 0.5f);

  // Edge descriptors are on no list, so the block count is the only sign that both were released.
  sas_geomdesc(DELETE, bz);
  sas_geomdesc(DELETE, se);
  EXPECT_EQ(store_blocks(), 0);
}

TEST_F(QemSas, CrackSurfaceFlagOnlyOnFaceDescriptors) {
  Square sq;
  Fgeomdesc_attr* f = plane_desc(sq);
  Sas_word line = sas_geomdesc(INSTANCE, LINE_EDGE);
  // A null descriptor is a valid question and is answered with 0.
  EXPECT_EQ(sas_geomdesc(TST_CRK_SURF, 0), 0);
  // Setting the flag on an edge descriptor has no effect and raises no error, as the test after it
  // shows.
  sas_geomdesc(SET_CRK_SURF, line);
  EXPECT_EQ(sas_geomdesc(TST_CRK_SURF, line), 0);
  sas_geomdesc(SET_CRK_SURF, sas_w(f));
  EXPECT_EQ(sas_geomdesc(TST_CRK_SURF, sas_w(f)), 1);
  sas_geomdesc(CLR_CRK_SURF, sas_w(f));
  EXPECT_EQ(sas_geomdesc(TST_CRK_SURF, sas_w(f)), 0);
  // The free type and the type number 6 yield no descriptor but 0, so callers have to be ready for
  // a null.
  EXPECT_EQ(sas_geomdesc(INSTANCE, FREE_GEOT), 0);
  EXPECT_EQ(sas_geomdesc(INSTANCE, 6), 0);
}

TEST_F(QemSas, BoundaryEdgeOfAPlaneIsALineWithoutData) {
  Square sq;
  Fgeomdesc_attr* f = plane_desc(sq);
  auto* e = sas_p<Egeomdesc_attr>(sas_geomdesc(INST_BDRY_EDGE, sas_w(f), 2));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->geo_type, LINE_EDGE);
  // A straight edge is fully given by its end points, so the descriptor carries no curve data.
  EXPECT_EQ(e->data, nullptr);
  EXPECT_EQ(sas_surf_head(), f);  // an edge descriptor is on no list
}

TEST_F(QemSas, BoundaryEdgeOfATriangleIsACubicThroughItsCorners) {
  Triangle tri;
  auto* f = sas_p<Fgeomdesc_attr>(sas_geomdesc(INSTANCE, BZIE_FACE, sas_w(&tri.net)));
  // Here the side is taken from the triangle's net, so unlike the side of a plane it needs curve
  // data of its own.
  auto* e = sas_p<Egeomdesc_attr>(sas_geomdesc(INST_BDRY_EDGE, sas_w(f), 0));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->geo_type, BSPL_EDGE);
  ASSERT_NE(e->data, nullptr);
  EXPECT_EQ(e->data->n, 3);
}

TEST_F(QemSas, DeletingALineDescriptorReleasesIt) {
  Sas_word line = sas_geomdesc(INSTANCE, LINE_EDGE);
  // Line descriptors are counted like face descriptors: one copy makes two references, so the
  // first delete leaves the single block and the second frees it.
  sas_geomdesc(CPY_GEOMDESC, line);
  sas_geomdesc(DELETE, line);
  EXPECT_EQ(store_blocks(), 1);
  sas_geomdesc(DELETE, line);
  EXPECT_EQ(store_blocks(), 0);
}

// ---------------------------------------------------------------------------
// Entity and level blocks

TEST_F(QemSas, NewBlocksAnswerTheirInitialValues) {
  Face f{};
  // INSTANCE returns the block without a need to store it in the entity. This test keeps it in a
  // variable and sends all messages to that.
  Sas_word fb = sas_face(INSTANCE, sas_w(&f));
  EXPECT_EQ(sas_face(GET_QEMOBJ, fb), 0);
  EXPECT_EQ(sas_face(GET_F_GEOTYPE, fb), FREE_GEOT);
  EXPECT_EQ(sas_face(GET_F_GEOMDESC, fb), 0);
  EXPECT_EQ(sas_face(GET_HCHYDATADESC, fb), 0);
  sas_face(SET_QEMOBJ, fb, 77);
  EXPECT_EQ(sas_face(GET_QEMOBJ, fb), 77);

  // The geometry level is a further block that has to be made before sas_geo_face can be asked
  // anything. Its crack number starts at -1 and its material number at 0.
  sas_face(MAKE_GEO_FACE, fb);
  EXPECT_EQ(sas_geo_face(GET_CRKNUM, fb), -1);
  EXPECT_EQ(sas_geo_face(GET_MATNUM, fb), 0);
  float ang = -1;
  sas_geo_face(GET_ROTANG, fb, sas_w(&ang));
  EXPECT_EQ(ang, 0.0f);

  Model m{};
  Sas_word mb = sas_model(INSTANCE, sas_w(&m));
  EXPECT_EQ(sas_model(CHK_MODEL_TYPE, mb), 0);
  sas_model(MAKE_GEO_MODEL, mb);
  EXPECT_EQ(sas_model(CHK_MODEL_TYPE, mb), 1);
  sasModelBCs bcs{};
  // The 9 is put there so that a query which wrote nothing would be noticed.
  bcs.bc_flag = 9;
  sas_geo_model(GET_GMODEL_BCS, mb, sas_w(&bcs));
  EXPECT_EQ(bcs.bc_flag, 0);
  EXPECT_STREQ(bcs.fem_conn, "none");
  EXPECT_STREQ(bcs.fem_stress, "none");

  Edge e{};
  Sas_word eb = sas_edge(INSTANCE, sas_w(&e));
  sas_edge(MAKE_GEO_EDGE, eb);
  EXPECT_EQ(sas_geo_edge(GET_CRKNUM, eb), -1);
  EXPECT_EQ(sas_geo_edge(TST_SPLIT_GE, eb), 0);

  // Deleting an entity's block takes its geometry level with it. Otherwise the count below would
  // not reach 0.
  sas_face(DELETE, fb);
  sas_model(DELETE, mb);
  sas_edge(DELETE, eb);
  EXPECT_EQ(store_blocks(), 0);
}

TEST_F(QemSas, MakeGeoFaceTwiceGivesAFreshBlock) {
  Face f{};
  Sas_word fb = sas_face(INSTANCE, sas_w(&f));
  sas_face(MAKE_GEO_FACE, fb);
  sas_geo_face(SET_CRKNUM, fb, 4);
  sas_geo_face(SET_MATNUM, fb, 3);
  // The count is taken with one level block in place. An equal count afterwards, together with the
  // reset numbers, means the old block was replaced and its values 4 and 3 were not carried over.
  int before = store_blocks();
  sas_face(MAKE_GEO_FACE, fb);
  EXPECT_EQ(store_blocks(), before);  // the old level block was freed
  EXPECT_EQ(sas_geo_face(GET_CRKNUM, fb), -1);
  EXPECT_EQ(sas_geo_face(GET_MATNUM, fb), 0);
}

// A face pair on a crack: f on side 1 (code 0x101), its mate on side 2.
struct CrackPair {
  Face f{}, mate{};
  Sas_word fb, mb;
  // Links each face to its own block, because a mate is named by its face and its block is then
  // reached through a_ptr. The mate links themselves are left to the tests. The blocks are not
  // released here but by sas_init in TearDown.
  CrackPair() {
    fb = sas_face(INSTANCE, sas_w(&f));
    mb = sas_face(INSTANCE, sas_w(&mate));
    f.a_ptr = sas_p<void>(fb);
    mate.a_ptr = sas_p<void>(mb);
    sas_face(SET_FRAC_CODE, fb, 0x101);
    sas_face(SET_FRAC_CODE, mb, 0x1001);
  }
};

TEST_F(QemSas, CrackMateOnSideOneGetsALevelBlockAndTheSharedDescriptor) {
  CrackPair p;
  Square sq;
  // Giving the face a type also builds its descriptor from the corner list, which is the one to be
  // shared below.
  sas_face(SET_F_GEOTYPE, p.fb, PLAN_FACE, 0, sas_w(&sq.vts));
  sas_face(MAKE_GEO_FACE, p.fb);
  EXPECT_EQ(sas_face(GET_HCHYDATADESC, p.mb), 0);

  // This one message does more than store the mate: it makes a geometry level for the other side
  // and lets both faces refer to one descriptor.
  sas_face(SET_CRK_MATE, p.fb, sas_w(&p.mate));
  EXPECT_NE(sas_face(GET_HCHYDATADESC, p.mb), 0);
  auto* d = sas_p<Fgeomdesc_attr>(sas_face(GET_F_GEOMDESC, p.fb));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(sas_face(GET_F_GEOMDESC, p.mb), sas_w(d));
  // The two references matter on deletion, because removing one face must not take the surface
  // from its mate.
  EXPECT_EQ(d->ref_cnt, 2);
  EXPECT_EQ(sas_face(GET_F_GEOTYPE, p.mb), PLAN_FACE);

  // A level block made again on side 1 marks the shared surface a crack.
  sas_face(MAKE_GEO_FACE, p.fb);
  EXPECT_EQ(sas_face(TST_CRK_SURF, p.fb), 1);
}

TEST_F(QemSas, FaceBoxReachesTheMateFromSideOneOnly) {
  CrackPair p;
  // Both links are set, so the difference between the two directions below can come only from the
  // sides given by the codes.
  sas_face(SET_MATE, p.fb, sas_w(&p.mate));
  sas_face(SET_MATE, p.mb, sas_w(&p.f));
  float box1[4] = {0, 1, 0, 2};
  sas_face(SET_FACE_BOX, p.fb, sas_w(box1));
  float got[4] = {};
  sas_face(GET_FACE_BOX, p.mb, sas_w(got));
  EXPECT_EQ(std::memcmp(got, box1, sizeof box1), 0);

  float box2[4] = {5, 6, 7, 8};
  // Setting the box on side two stays local: side one still answers 0, 1, 0, 2, while side two now
  // has its own 5, 6, 7, 8.
  sas_face(SET_FACE_BOX, p.mb, sas_w(box2));
  sas_face(GET_FACE_BOX, p.fb, sas_w(got));
  EXPECT_EQ(std::memcmp(got, box1, sizeof box1), 0);
  sas_face(GET_FACE_BOX, p.mb, sas_w(got));
  EXPECT_EQ(std::memcmp(got, box2, sizeof box2), 0);
}

TEST_F(QemSas, CrackSideTests) {
  struct Case {
    int code;
    int main, other, symm_face, symm_edge;
  };
  // The columns expect at most one crack side per code. Code 0x002 counts as symmetric for an edge
  // but not for a face, so the two accessors must not share one test.
  const Case cases[] = {
      {0x101, 1, 0, 0, 0}, {0x1001, 0, 1, 0, 0}, {0x001, 0, 0, 1, 1},
      {0x002, 0, 0, 0, 1}, {0, 0, 0, 0, 0},
  };
  Face f{};
  Edge e{};
  Sas_word fb = sas_face(INSTANCE, sas_w(&f));
  Sas_word eb = sas_edge(INSTANCE, sas_w(&e));
  // The same two blocks take the codes in turn, so setting a code has to replace the earlier one.
  // Adding bits would leave 0x1101 after the second case.
  for (const Case& c : cases) {
    // The trace prints the code in decimal, so a failure of 0x101 is shown as 257.
    SCOPED_TRACE(c.code);
    sas_face(SET_FRAC_CODE, fb, c.code);
    sas_edge(SET_FRAC_CODE, eb, c.code);
    EXPECT_EQ(sas_face(TST_MAIN_CRKSIDE, fb), c.main);
    EXPECT_EQ(sas_face(TST_OTHR_CRKSIDE, fb), c.other);
    EXPECT_EQ(sas_face(TST_SYMM_CRKSIDE, fb), c.symm_face);
    EXPECT_EQ(sas_edge(TST_SYMM_CRKSIDE, eb), c.symm_edge);
  }
}

TEST_F(QemSas, VertexUseBlocksAreSharedAndCopied) {
  Vertexuse a{}, b{};
  EXPECT_EQ(sas_vertexuse(DELETE, 0), 0);  // nothing to free
  // The destination comes first. Copying from a vertex-use without a block leaves the destination
  // without one and does not fail.
  sas_vertexuse(CPY_VU_ATTR, sas_w(&a), sas_w(&b));
  EXPECT_EQ(a.a_ptr, nullptr);

  b.a_ptr = sas_p<void>(sas_vertexuse(INSTANCE));
  float uv[2] = {0.25f, 0.75f};
  sas_vertexuse(SET_UV, sas_w(b.a_ptr), sas_w(uv));
  // The copy shares the block, so both vertex-uses see the same parameters until CPY_TO_NEW_INST
  // gives the first a block of its own with the values carried over.
  sas_vertexuse(CPY_VU_ATTR, sas_w(&a), sas_w(&b));
  EXPECT_EQ(a.a_ptr, b.a_ptr);
  sas_vertexuse(CPY_TO_NEW_INST, sas_w(&a));
  EXPECT_NE(a.a_ptr, b.a_ptr);
  float got[2] = {};
  sas_vertexuse(GET_UV, sas_w(a.a_ptr), sas_w(got));
  EXPECT_EQ(got[0], 0.25f);
  EXPECT_EQ(got[1], 0.75f);
  // There are two blocks by now, so each one needs its own delete.
  sas_vertexuse(DELETE, sas_w(a.a_ptr));
  sas_vertexuse(DELETE, sas_w(b.a_ptr));
  EXPECT_EQ(store_blocks(), 0);
}

TEST_F(QemSas, InitLeavesNoEntityAndNoBlock) {
  red_a_mr();
  Square sq;
  // The descriptor is dropped on purpose: it belongs to no face, and sas_init still has to find
  // and release it.
  plane_desc(sq);
  ASSERT_GT(store_blocks(), 0);
  ASSERT_FALSE(red_i_emptydb());
  sas_init();
  EXPECT_EQ(store_blocks(), 0);
  EXPECT_TRUE(red_i_emptydb());
  EXPECT_EQ(sas_surf_head(), nullptr);
  // Emptying the stores must not make them unusable, so a model is built once more.
  red_a_mr();  // works again on the empty stores
  EXPECT_FALSE(red_i_emptydb());
}

// ---------------------------------------------------------------------------
// Messages of the main program's other levels are refused

using QemSasDeathTest = QemSas;

TEST_F(QemSasDeathTest, UnansweredMessagesAbortWithTheAccessorsName) {
  // In this style the child process runs the test binary afresh up to the statement and inherits
  // no state from tests that ran before in the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    // A function pointer carries no default arguments, so calls made through it have to give all
    // five.
    Sas_word (*acc)(int, Sas_word, Sas_word, Sas_word, Sas_word);
    int message;
    const char* text;
  };
  const Case cases[] = {
      {sas_face, MAKE_SDM_FACE, "Invalid message passed to class : sas_face \n"},
      {sas_vertex, MAKE_SDM_VERTEX, "Invalid message passed to class : sas_vertex \n"},
      {sas_edge, MAKE_SDM_EDGE, "Invalid message passed to class : sas_edge \n"},
      {sas_geomdesc, GET_GEOMDESC_DATA, "Invalid message passed to class : sas_geomdesc \n"},
      {sas_geo_face, SET_D_S_PTR, "Invalid message passed to class : sas_geo \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A death test compares only what the child writes to standard error, so the child first
    // redirects standard output there. The set-up is inside the statement, giving each accessor a
    // block of its own kind. The geometry level is made for sas_geo_face alone, so that the
    // refusal comes from the message and not from a missing level.
    EXPECT_EXIT(
        {
          sas_init();
          Face f{};
          Edge e{};
          Vertex v{};
          Sas_word b = c.acc == sas_vertex ? sas_vertex(INSTANCE, sas_w(&v))
                       : c.acc == sas_edge ? sas_edge(INSTANCE, sas_w(&e))
                                           : sas_face(INSTANCE, sas_w(&f));
          if (c.acc == sas_geo_face) sas_face(MAKE_GEO_FACE, b);
          dup2(2, 1);  // the text goes to standard output
          c.acc(c.message, b, 0, 0, 0);
        },
        ::testing::KilledBySignal(SIGABRT), c.text);
  }
}

}  // namespace
