// Crack faces and normals: the edges on a face collection, the angle
// between face normals at a common edge and the orientation walk, on the
// unit cube (every face its own plane) with the normals read from the
// surfaces or given by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "Gbl/gbl_facecol.h"
#include "Red/red_supcrk_faces.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"

namespace {

// A collection over the listed faces.
struct Collection {
  std::vector<_FaceData> data;
  _gblFaceCollection col{};
  explicit Collection(const std::vector<Face*>& faces) {
    for (Face* f : faces) data.push_back({f, 0});
    col.num_faces = static_cast<int>(data.size());
    col.face_data = data.data();
  }
};

// The faces of a cube face's first loop neighbours.
bool share_edge(Face* a, Face* b) {
  Face* adj = nullptr;
  Edge* e = nullptr;
  return red_GetAdjCrkFace(a, 1, &b, &adj, &e) == 1;
}

GeoPoint real_normal(Face* f) {
  GeoPoint n{};
  EXPECT_EQ(red_face_normal_at_centre(f, &n), 1);
  return n;
}
float dot(const GeoPoint& a, const GeoPoint& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Normals the test hands to the angle measurement.
std::map<Face*, GeoPoint>* g_normals = nullptr;
std::map<Face*, bool>* g_no_normal_at_pt = nullptr;
int stub_at_pt(Face* f, const GeoPoint*, GeoPoint* n) {
  if (g_no_normal_at_pt->count(f) != 0) return 0;
  auto it = g_normals->find(f);
  if (it == g_normals->end()) return 0;
  *n = it->second;
  return 1;
}
int stub_at_centre(Face* f, GeoPoint* n) {
  auto it = g_normals->find(f);
  if (it == g_normals->end()) return 0;
  *n = it->second;
  return 1;
}

class CrackFaces : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    cube_ = kt::red_unit_cube();
    ASSERT_TRUE(cube_.ok);
    red_setmodel(GEO_MODEL);
    // a neighbours b; c is opposite a.
    a_ = cube_.f[0];
    for (Face* f : cube_.f)
      if (f != a_ && share_edge(a_, f) && b_ == nullptr) b_ = f;
    for (Face* f : cube_.f)
      if (f != a_ && !share_edge(a_, f)) c_ = f;
    ASSERT_NE(b_, nullptr);
    ASSERT_NE(c_, nullptr);
    at_pt_ = red_face_normal_at_pt;
    at_centre_ = red_face_normal_at_centre;
  }
  void TearDown() override {
    red_face_normal_at_pt = at_pt_;
    red_face_normal_at_centre = at_centre_;
    g_normals = nullptr;
    g_no_normal_at_pt = nullptr;
    GeoTest::TearDown();
  }
  void use_stub_normals() {
    g_normals = &normals_;
    g_no_normal_at_pt = &no_at_pt_;
    red_face_normal_at_pt = stub_at_pt;
    red_face_normal_at_centre = stub_at_centre;
  }
  void use_real_normals() {
    red_face_normal_at_pt = at_pt_;
    red_face_normal_at_centre = at_centre_;
  }
  Edge* common_edge(Face* x, Face* y) {
    Face* adj = nullptr;
    Edge* e = nullptr;
    EXPECT_EQ(red_GetAdjCrkFace(x, 1, &y, &adj, &e), 1);
    return e;
  }

  kt::RedCube cube_;
  Face* a_ = nullptr;
  Face* b_ = nullptr;
  Face* c_ = nullptr;
  int (*at_pt_)(Face*, const GeoPoint*, GeoPoint*) = nullptr;
  int (*at_centre_)(Face*, GeoPoint*) = nullptr;
  std::map<Face*, GeoPoint> normals_;
  std::map<Face*, bool> no_at_pt_;
};

TEST_F(CrackFaces, EdgesOnFacesCountedAndListedWithinCapacity) {
  Collection one({a_});
  Collection two({a_, b_, a_});
  int n = 0;
  EXPECT_EQ(red_GetNumEdgesOnFaces(&one.col, &n), 1);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(red_GetNumEdgesOnFaces(&two.col, &n), 1);
  EXPECT_EQ(n, 7);  // the shared edge and the repeated face count once
  std::vector<Edge*> list(8, nullptr);
  EXPECT_EQ(red_GetAllEdgesOnFaces(&two.col, 7, list.data()), 1);
  for (int i = 0; i < 7; ++i)
    for (int j = i + 1; j < 7; ++j) EXPECT_NE(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
  std::vector<Edge*> small(7, nullptr);
  EXPECT_EQ(red_GetAllEdgesOnFaces(&two.col, 6, small.data()), 0);
  EXPECT_EQ(small[6], nullptr);  // nothing written beyond the capacity
}

TEST_F(CrackFaces, AngleOfCubeNeighboursIsARightAngle) {
  float angle = -1.0f;
  ASSERT_EQ(red_AngleBtwnFaceNormals(common_edge(a_, b_), a_, b_, &angle), 1);
  EXPECT_NEAR(angle, 1.5707963f, 1e-4f);
}

TEST_F(CrackFaces, AngleFallsBackToTheParameterCentre) {
  use_stub_normals();
  normals_[a_] = {0, 0, 1};
  normals_[b_] = {0, 1, 0};
  no_at_pt_[b_] = true;  // measured at b's centre
  float angle = -1.0f;
  ASSERT_EQ(red_AngleBtwnFaceNormals(common_edge(a_, b_), a_, b_, &angle), 1);
  EXPECT_NEAR(angle, 1.5707963f, 1e-4f);
  normals_.erase(b_);  // no normal anywhere: 0, angle untouched
  angle = -1.0f;
  EXPECT_EQ(red_AngleBtwnFaceNormals(common_edge(a_, b_), a_, b_, &angle), 0);
  EXPECT_EQ(angle, -1.0f);
}

// The second face is turned over only when the normals are more than
// 1.57 rad apart; the turn is seen on the face's own surface normal.
TEST_F(CrackFaces, SecondFaceTurnedOnlyBeyondTheLimit) {
  struct Case {
    float angle;
    bool turned;
  } cases[] = {{0.0f, false}, {1.5f, false}, {1.569f, false}, {1.572f, true}, {3.1f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle);
    use_real_normals();
    GeoPoint before = real_normal(b_);
    use_stub_normals();
    normals_[a_] = {1, 0, 0};
    normals_[b_] = {std::cos(c.angle), std::sin(c.angle), 0};
    Collection col({a_, b_});
    EXPECT_EQ(red_ChkFaceNormals(&col.col), 1);
    use_real_normals();
    GeoPoint after = real_normal(b_);
    EXPECT_NEAR(dot(before, after), c.turned ? -1.0f : 1.0f, 1e-4f);
    EXPECT_MODEL_SOUND();
  }
}

TEST_F(CrackFaces, OneFaceIsOrientedAndUnreachedFacesGiveZero) {
  Collection one({a_});
  EXPECT_EQ(red_ChkFaceNormals(&one.col), 1);
  // a and the opposite face c share no edge: a patch of its own.
  Collection apart({a_, c_});
  EXPECT_EQ(red_ChkFaceNormals(&apart.col), 0);
  // b joins them: every face is reached.
  Collection joined({a_, c_, b_});
  EXPECT_EQ(red_ChkFaceNormals(&joined.col), 1);
  EXPECT_MODEL_SOUND();
}

// A face that touches the consistent set only through its crack mate is
// replaced by the mate, which is what the step returns.
TEST_F(CrackFaces, FaceMetThroughItsMateIsReplacedByIt) {
  sas_face(SET_MATE, sas_w(c_->a_ptr), sas_w(b_), 0, 0);
  sas_face(SET_MATE, sas_w(b_->a_ptr), sas_w(c_), 0, 0);
  Face* set[] = {a_};
  Face* col[] = {nullptr, c_};
  Face* rev = nullptr;
  ASSERT_EQ(red_CompareFaceNormals(1, set, 2, col, &rev), 1);
  EXPECT_EQ(rev, b_);
  EXPECT_EQ(col[1], b_);
  // Without the mate link nothing is adjacent.
  sas_face(SET_MATE, sas_w(c_->a_ptr), 0, 0, 0);
  sas_face(SET_MATE, sas_w(b_->a_ptr), 0, 0, 0);
  Face* col2[] = {c_};
  rev = a_;
  EXPECT_EQ(red_CompareFaceNormals(1, set, 1, col2, &rev), 0);
  EXPECT_EQ(rev, nullptr);
}

}  // namespace
