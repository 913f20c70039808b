// Crack codes of a torn crack: the links recorded after each tear, every
// code of the crack derived on all five levels, branch rings carried down
// the levels and the vertex category rule.
#include <gtest/gtest.h>

#include <vector>

#include "Gas/gas.h"
#include "Red/red_ops.h"
#include "Red/red_supcrk_faces.h"
#include "Red/red_supcrk_links.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/crack_models.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"
#include "support/red_o3t_fixtures.h"

namespace {

int word_of(Desc_type k, void* x) {
  Attr_ptr a = k == FACE ? static_cast<Face*>(x)->a_ptr
               : k == EDGE ? static_cast<Edge*>(x)->a_ptr
                           : static_cast<Vertex*>(x)->a_ptr;
  switch (k) {
    case FACE: return static_cast<int>(sas_face(GET_FRAC_CODE, sas_w(a), 0, 0, 0));
    case EDGE: return static_cast<int>(sas_edge(GET_FRAC_CODE, sas_w(a), 0, 0, 0));
    default: return static_cast<int>(sas_vertex(GET_FRAC_CODE, sas_w(a), 0, 0, 0));
  }
}
template <class D>
D* mate_of(Desc_type k, D* x) {
  Sas_word w = k == FACE   ? sas_face(GET_CRK_MATE, sas_w(reinterpret_cast<Face*>(x)->a_ptr), 0, 0, 0)
               : k == EDGE ? sas_edge(GET_CRK_MATE, sas_w(reinterpret_cast<Edge*>(x)->a_ptr), 0, 0, 0)
                           : sas_vertex(GET_CRK_MATE, sas_w(reinterpret_cast<Vertex*>(x)->a_ptr), 0, 0, 0);
  return reinterpret_cast<D*>(w);
}

class CrackLinks : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    gas_InitCRK();
    crk_ = kt::crk_new_crack(gasThreeDCrk, "ThreeDCrack_1");
  }
  void TearDown() override {
    kt::crk_free_cracks();
    GeoTest::TearDown();
  }
  OdcObject crk_ = 0;
};

// The interior square of the split box torn face first, then its four
// edges and corners (side B moving), each recorded right after its tear:
// a crack cutting the block through, every edge a mouth edge.
TEST_F(CrackLinks, TornSquareCodedOnEveryLevel) {
  kt::RedTornBox b = kt::red_torn_box();
  ASSERT_TRUE(b.ok);
  red_SetGeoFaceCrkNum(b.face, b.copy, crk_);
  for (int i = 0; i < 4; ++i) {
    int rkill = 0;
    ASSERT_EQ(kt::red_tear_box_edge(b, i, &rkill), 1) << i;
    red_SetGeoEdgeCrkNum(b.edge[i], b.new_edge[i], crk_);
  }
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(kt::red_tear_box_corner(b, i), 1) << i;
    red_SetGeoVtCrkNum(b.corner[i], b.new_corner[i], crk_);
  }
  red_setmodel(SDV_MODEL);
  EXPECT_EQ(red_SetAllCrackCodes(crk_), 1);
  EXPECT_EQ(curr_model, kt::red_level_model(0));
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    Face* f = kt::red_face_at(b.face, k);
    Face* g = kt::red_face_at(b.copy, k);
    EXPECT_EQ(word_of(FACE, f), 0x0101);
    EXPECT_EQ(word_of(FACE, g), 0x1001);
    EXPECT_EQ(mate_of(FACE, f), g);
    EXPECT_EQ(mate_of(FACE, g), f);
    for (int i = 0; i < 4; ++i) {
      Edge* e = kt::red_edge_at(b.edge[i], k);
      Edge* ne = kt::red_edge_at(b.new_edge[i], k);
      EXPECT_EQ(word_of(EDGE, e), 0x0102) << i;
      EXPECT_EQ(word_of(EDGE, ne), 0x1002) << i;
      EXPECT_EQ(mate_of(EDGE, e), ne);
      EXPECT_EQ(mate_of(EDGE, ne), e);
      Vertex* v = kt::red_vertex_at(b.corner[i], k);
      Vertex* nv = kt::red_vertex_at(b.new_corner[i], k);
      EXPECT_EQ(word_of(VERTEX, v), 0x0102) << i;
      EXPECT_EQ(word_of(VERTEX, nv), 0x1002) << i;
      EXPECT_EQ(mate_of(VERTEX, v), nv);
      EXPECT_EQ(mate_of(VERTEX, nv), v);
    }
  }
  // The crack's faces are its main-side face.
  int n = 0;
  EXPECT_EQ(red_NumCrackFaces(crk_, &n), 1);
  EXPECT_EQ(n, 1);
  Face* list[2] = {nullptr, nullptr};
  EXPECT_EQ(red_GetCrackFaces(crk_, 0, list), 0);
  EXPECT_EQ(list[0], nullptr);
  ASSERT_EQ(red_GetCrackFaces(crk_, 2, list), 1);
  EXPECT_EQ(list[0], b.face);
  EXPECT_EQ(gas_GetCRKtag(crk_), sas_geo_face(GET_CRKNUM, sas_w(b.copy->a_ptr), 0, 0, 0));
  EXPECT_EQ(gas_GetCRKtag(crk_), sas_geo_edge(GET_CRKNUM, sas_w(b.new_edge[0]->a_ptr), 0, 0, 0));
}

// An edge torn a second time joins its copy, its mate and its copies in
// one ring of eBranch members with no side and no mate; the ring is
// repeated by the children on every level.
TEST_F(CrackLinks, EdgeTornAgainBecomesABranchRingOnEveryLevel) {
  kt::RedCube cube = kt::red_unit_cube();
  ASSERT_TRUE(cube.ok);
  red_setmodel(GEO_MODEL);
  std::vector<Edge*> e = kt::red_level_edges(0);
  ASSERT_GE(e.size(), 3u);
  red_SetGeoEdgeCrkNum(e[0], e[1], crk_);
  EXPECT_EQ(word_of(EDGE, e[0]), 0x0001);
  EXPECT_EQ(mate_of(EDGE, e[0]), e[1]);
  red_SetGeoEdgeCrkNum(e[0], e[2], crk_);
  const std::vector<Edge*> ring = {e[0], e[2], e[1]};
  red_SetHierEdgeCodes(crk_);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    for (size_t i = 0; i < ring.size(); ++i) {
      Edge* x = kt::red_edge_at(ring[i], k);
      Edge* next = kt::red_edge_at(ring[(i + 1) % ring.size()], k);
      Attr_ptr a = x->a_ptr;
      EXPECT_EQ(word_of(EDGE, x), 0x0004) << i;
      EXPECT_EQ(mate_of(EDGE, x), nullptr) << i;
      EXPECT_EQ(sas_edge(GET_BRANCH_MATE_PTR, sas_w(a), 0, 0, 0), sas_w(next)) << i;
      EXPECT_EQ(sas_edge(GET_BRANCH_MATE_FST, sas_w(a), 0, 0, 0), sas_w(kt::red_edge_at(e[0], k)))
          << i;
    }
  }
  // A vertex torn twice: a ring of vBranch members at GEO.
  std::vector<Vertex*> v = kt::red_level_vertices(0);
  red_SetGeoVtCrkNum(v[0], v[1], crk_);
  EXPECT_EQ(mate_of(VERTEX, v[0]), v[1]);
  red_SetGeoVtCrkNum(v[0], v[2], crk_);
  for (Vertex* x : {v[0], v[2], v[1]}) {
    EXPECT_EQ(word_of(VERTEX, x), 0x0005);
    EXPECT_EQ(mate_of(VERTEX, x), nullptr);
    EXPECT_EQ(sas_vertex(GET_BRANCH_MATE_FST, sas_w(x->a_ptr), 0, 0, 0), sas_w(v[0]));
  }
}

// The category of a vertex from the crack's edges at it.
TEST_F(CrackLinks, VertexCategoryRule) {
  kt::RedCube cube = kt::red_unit_cube();
  ASSERT_TRUE(cube.ok);
  red_setmodel(GEO_MODEL);
  OdcObject other = kt::crk_new_crack(gasThreeDCrk, "ThreeDCrack_2");
  Vertex* v = kt::red_level_vertices(0)[0];
  std::vector<Edge*> at;
  for (Edge* e : kt::red_level_edges(0)) {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    if (v1 == v || v2 == v) at.push_back(e);
  }
  ASSERT_EQ(at.size(), 3u);
  struct Case {
    const char* what;
    int words[3];
    bool third_other_crack;
    int want;
  } cases[] = {
      {"mouth and front", {0x0102, 0x0003, 0}, false, vMixedBdry},
      {"branch and front", {0x0004, 0x0003, 0}, false, vBranchBdry},
      {"three fronts", {0x0003, 0x0103, 0x1003}, false, vMixedBdry},
      {"two fronts", {0x0003, 0x0103, 0}, false, vFrntBdry},
      {"branch", {0x0004, 0x0001, 0}, false, vBranch},
      {"mouth", {0x0102, 0x0102, 0}, false, vOpenBdry},
      {"mouth on the other side only", {0x1002, 0x0101, 0}, false, vSurf},
      {"front of another crack", {0x0101, 0x0101, 0x0003}, true, vSurf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < 3; ++i) {
      sas_edge(SET_FRAC_CODE, sas_w(at[static_cast<size_t>(i)]->a_ptr), c.words[i], 0, 0);
      sas_SetCrkGeoEdge(at[static_cast<size_t>(i)], i == 2 && c.third_other_crack ? other : crk_);
    }
    int dc = -1;
    red_GetVertexCrackCode(v, crk_, &dc);
    EXPECT_EQ(dc, c.want);
  }
}

// Two crack faces sharing an edge: the shared edge meets two crack faces
// and becomes eSurf on both sheets; its ends, with no mate, get their
// category only. A crack with no faces is left as it was.
TEST_F(CrackLinks, SharedEdgeOfTwoCrackFacesIsASurfaceEdge) {
  kt::RedCube cube = kt::red_unit_cube();
  ASSERT_TRUE(cube.ok);
  red_setmodel(GEO_MODEL);
  OdcObject empty = kt::crk_new_crack(gasThreeDCrk, "ThreeDCrack_2");
  EXPECT_EQ(red_SetAllCrackCodes(empty), 1);
  for (Face* f : kt::red_level_faces(0)) EXPECT_EQ(word_of(FACE, f), 0);
  // a and b neighbour across e; their stand-in copies are two other faces.
  Face* a = cube.f[0];
  Face* b = nullptr;
  Edge* e = nullptr;
  for (Face* f : cube.f) {
    Face* adj = nullptr;
    Edge* com = nullptr;
    if (b == nullptr && f != a && red_GetAdjCrkFace(a, 1, &f, &adj, &com) == 1) {
      b = f;
      e = com;
    }
  }
  ASSERT_NE(b, nullptr);
  std::vector<Face*> rest;
  for (Face* f : cube.f)
    if (f != a && f != b) rest.push_back(f);
  Edge* e_copy = nullptr;
  for (Edge* x : kt::red_level_edges(0))
    if (x != e && e_copy == nullptr) e_copy = x;
  red_SetGeoFaceCrkNum(a, rest[0], crk_);
  red_SetGeoFaceCrkNum(b, rest[1], crk_);
  red_SetGeoEdgeCrkNum(e, e_copy, crk_);
  EXPECT_EQ(red_SetAllCrackCodes(crk_), 1);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(red_CrkFaceAdjToEdge(e), 2);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    EXPECT_EQ(word_of(FACE, kt::red_face_at(a, k)), 0x0101);
    EXPECT_EQ(word_of(FACE, kt::red_face_at(b, k)), 0x0101);
    EXPECT_EQ(word_of(FACE, kt::red_face_at(rest[0], k)), 0x1001);
    EXPECT_EQ(word_of(EDGE, kt::red_edge_at(e, k)), 0x0101);
    EXPECT_EQ(word_of(EDGE, kt::red_edge_at(e_copy, k)), 0x1001);
    EXPECT_EQ(mate_of(EDGE, kt::red_edge_at(e, k)), kt::red_edge_at(e_copy, k));
  }
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(e, &v1, &v2);
  EXPECT_EQ(word_of(VERTEX, v1), vSurf);
  EXPECT_EQ(word_of(VERTEX, v2), vSurf);
}

}  // namespace
