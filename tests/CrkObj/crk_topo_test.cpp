// Queries on the crack topology: front walks, subdivision counts and
// points, front element sizes, crack-face lists, faces about the tips and
// edges between vertices.
#include <cmath>
#include <vector>

#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mem.h"
#include "crk_model_testing.h"
#include "support/crack_models.h"
#include "support/geo_models.h"
#include "support/red_fixtures.h"

namespace {

// Copies the elements out of a list in order. T must be the type whose size was given to lstINIT,
// since each retrieved pointer is read as a T.
template <class T>
std::vector<T> items(lstHandle l) {
  std::vector<T> out;
  for (lstPos p = lstFIRST(l); p != lstEND(l); p = lstNEXT(l, p)) {
    lstPtr e = nullptr;
    lstRETRIEVE(l, p, &e);
    out.push_back(*static_cast<T*>(e));
  }
  return out;
}

// The list stores the pointers themselves, hence the address of e. Inserting at the end keeps the
// order of the vector, and the caller frees the list.
lstHandle edge_list(const std::vector<Edge*>& es) {
  lstHandle l = nullptr;
  lstINIT(&l, sizeof(Edge*));
  for (Edge* e : es) lstINSERT(l, &e, lstEND(l));
  return l;
}

GeoPoint xyz(Vertex* v) {
  GeoPoint p{};
  red_vertex_xyz(v, &p);
  return p;
}

class CrackTopology : public CrkModelTest {};

TEST_F(CrackTopology, SegmentsPerFrontEdge) {
  // Edges of lengths 1 (x) and 3 (y) of a box.
  const kt::GeoSolid box = kt::geo_cube({0, 0, 0}, {1, 3, 2});
  ASSERT_TRUE(box.ok);
  Edge* ex = box.e(0, 1);
  Edge* ey = box.e(0, 2);
  ASSERT_NE(ex, nullptr);
  ASSERT_NE(ey, nullptr);
  struct Case {
    int asked;
    std::vector<int> segs;
    int total, max;
  };
  // The lengths 1 and 3 share the asked count as 1/4 and 3/4. For 40 that is 10 and 30, so the
  // total is unchanged; for 8 it is 2 and 6, and raising the 2 to the minimum of 3 makes the total
  // 9.
  const std::vector<Case> cases = {
      {8, {3, 6}, 9, 6},    // floor(2.5) = 2 raised to 3, floor(6.5) = 6
      {4, {3, 3}, 6, 3},    // both raised
      {40, {10, 30}, 40, 30},
  };
  lstHandle el = edge_list({ex, ey});
  for (const Case& k : cases) {
    SCOPED_TRACE(k.asked);
    int nseg[2] = {0, 0};
    int mx = 0;
    // In and out: the asked number goes in and the sum of the segments comes back, so each case
    // needs a fresh copy.
    int n = k.asked;
    // Neither a crack nor a vertex list is passed; the edge list alone determines the subdivision
    // here.
    EXPECT_EQ(GetNumSubdivisions(0, nullptr, el, 2, nseg, &mx, &n), 1);
    EXPECT_EQ(nseg[0], k.segs[0]);
    EXPECT_EQ(nseg[1], k.segs[1]);
    EXPECT_EQ(n, k.total);
    EXPECT_EQ(mx, k.max);
  }
  float len = 0;
  EXPECT_EQ(FrontLength(el, &len), 1);
  EXPECT_FLOAT_EQ(len, 4.0f);
  lstFREE(&el);
}

// The rule is the mean length, unless it exceeds three times the shortest, when the shortest is
// used. For 1, 1, 10 the mean 4 is above 3 and gives 1; for 1, 1, 7 the mean is exactly 3 and
// stays.
TEST_F(CrackTopology, FrontElementLengthRule) {
  struct Case {
    std::vector<float> l;
    float want;
  };
  const std::vector<Case> cases = {
      {{1, 1, 10}, 1.0f},  // mean 4 above three times the minimum
      {{1, 2}, 1.5f},
      {{1, 1, 7}, 3.0f},  // mean 3 is not above 3
      {{}, 0.0f},
  };
  // For the empty case data() may be null, so the count of 0 must keep the function from reading
  // it.
  for (const Case& k : cases) EXPECT_FLOAT_EQ(crk_front_elem_length(k.l.data(), static_cast<int>(k.l.size())), k.want);
}

TEST_F(CrackTopology, ThroughCrackSizesAndEnds) {
  const kt::CrkBlockCrack c = kt::crk_through_block();
  ASSERT_TRUE(c.ok);
  // The crack face is one element: the edges leaving the front into it run
  // along the block faces z = 0 and z = 1, 0.5 long.
  EXPECT_EQ(OdcSendMsg(c.crack, "setCrackTolerance"), 1);
  float tol = 0;
  OdcSendMsg(c.crack, "getCrackTolerance", OdcPtrArg(&tol));
  EXPECT_FLOAT_EQ(tol, 0.5f);
  EXPECT_EQ(OdcSendMsg(c.crack, "setNumCrkFrntElems"), 1);
  EXPECT_EQ(OdcSendMsg(c.crack, "getNumCrkFrntElems"), 1);
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  OdcSendMsg(c.crack, "getTipVertices", 0, OdcPtrArg(&a), OdcPtrArg(&b));
  Vertex* other = nullptr;
  EXPECT_EQ(GetVertexAtOtherEnd(c.crack, a, &other), 1);
  EXPECT_EQ(other, b);
  // Only from a mixed-boundary end.
  EXPECT_EQ(GetVertexAtOtherEnd(c.crack, kt::red_geo_vertex_at({0, 0, 0}), &other), 0);
  lstHandle faces = nullptr;
  lstINIT(&faces, sizeof(FREntry));
  FillFaceRegLST(c.crack, faces);
  const std::vector<FREntry> fr = items<FREntry>(faces);
  ASSERT_EQ(fr.size(), 1u);
  EXPECT_EQ(sas_GetDSface(fr[0].f), sMain);
  EXPECT_NE(fr[0].r, nullptr);
  lstFREE(&faces);
  lstHandle msh = nullptr;
  lstINIT(&msh, sizeof(Face*));
  // The same list is filled twice, for MSH and then for GEO. The second size is expected to be 1,
  // not 2, so a fill replaces the earlier contents.
  FillMainFaceLST(c.crack, MSH, msh);
  EXPECT_EQ(lstSIZE(msh), 1);
  FillMainFaceLST(c.crack, GEO, msh);
  ASSERT_EQ(lstSIZE(msh), 1);
  // The GEO list and the face-region list must name the very same face.
  EXPECT_EQ(items<Face*>(msh)[0], fr[0].f);
  lstFREE(&msh);
}

TEST_F(CrackTopology, FacesAboutTipsSkipTheCracksOwnAndListAnothers) {
  const kt::CrkBlockCrack c = kt::crk_through_block();
  ASSERT_TRUE(c.ok);
  int room = 0;
  // Gives the room to allocate, an upper bound: the fill below may return fewer faces but not
  // more.
  EXPECT_EQ(GetNumFacesAboutTips(c.crack, 0, &room), 1);
  ASSERT_GT(room, 0);
  std::vector<Face*> faces(static_cast<std::size_t>(room));
  int n = 0;
  EXPECT_EQ(GetFacesAboutTips(c.crack, 0, &n, faces.data()), 1);
  ASSERT_GT(n, 0);
  EXPECT_LE(n, room);
  Face* other_half = nullptr;
  for (int i = 0; i < n; ++i) {
    const Face* f = faces[static_cast<std::size_t>(i)];
    EXPECT_FALSE(sas_FaceIsPartOfCrkObj(const_cast<Face*>(f), c.crack));
    // Compares with each earlier entry, so no face may be listed twice.
    for (int j = 0; j < i; ++j) EXPECT_NE(faces[static_cast<std::size_t>(j)], f);
    // Half B: the interior face at x = 0.5.
    if (!sas_FaceIsPartOfCrk(const_cast<Face*>(f))) {
      Region* r1 = nullptr;
      Region* r2 = nullptr;
      red_g_rf(const_cast<Face*>(f), &r1, &r2);
      // A face between two solids has two different regions, neither of them the model's outer
      // region mr_ptr. A face on the block's surface has the outer region on one side and so
      // reaches an inner count of 1 only.
      if (r1 != r2) {
        int inner = 0;
        for (Region* r : {r1, r2}) inner += r != curr_model->mr_ptr;
        if (inner == 2) other_half = const_cast<Face*>(f);
      }
    }
  }
  ASSERT_NE(other_half, nullptr);
  // Half B made a face of a second crack: it stays in the list.
  const OdcObject second = kt::crk_new_threed();
  sas_SetDCface(other_half, 1);
  sas_SetDSface(other_half, sMain);
  sas_SetCrkGeoFace(other_half, second);
  // Only the codes of half B have changed since the first call, so the faces are left out by owner
  // and not merely for being crack faces.
  EXPECT_EQ(GetFacesAboutTips(c.crack, 0, &n, faces.data()), 1);
  bool listed = false;
  for (int i = 0; i < n; ++i) listed = listed || faces[static_cast<std::size_t>(i)] == other_half;
  EXPECT_TRUE(listed);
  // Takes the marks off again, the link to the second crack before the two codes.
  sas_RemoveCrkGeoFace(other_half);
  sas_SetDCface(other_half, 0);
  sas_SetDSface(other_half, 0);
}

TEST_F(CrackTopology, EdgesBetweenVertices) {
  ASSERT_TRUE(kt::crk_block().ok);
  red_setmodel(GEO_MODEL);
  Vertex* o = kt::red_geo_vertex_at({0, 0, 0});
  Vertex* mid = kt::red_geo_vertex_at({0.5f, 0, 0});
  Vertex* x1 = kt::red_geo_vertex_at({1, 0, 0});
  Vertex* top = kt::red_geo_vertex_at({0, 0, 1});
  ASSERT_TRUE(o && mid && x1 && top);
  // Joined directly.
  Edge* e = nullptr;
  EXPECT_EQ(EdgesBtwnTips(o, mid, &e), 1);
  // A null list asks the function to allocate one, which the caller then frees.
  Edge** list = nullptr;
  int count = 0;
  EXPECT_EQ(EdgesBtwnVts(nullptr, o, mid, &list, &count), 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(list[0], e);
  utl_free(list);
  // Two collinear edges, in order, into the caller's list.
  Edge* own[5] = {};
  list = own;
  // With a list supplied, the count goes in as its room and comes back as the number of edges
  // found. The pointer must still be own afterwards, so there is nothing to free.
  count = 5;
  EXPECT_EQ(EdgesBtwnVts(nullptr, o, x1, &list, &count), 1);
  EXPECT_EQ(list, own);
  ASSERT_EQ(count, 2);
  Edge* e2 = nullptr;
  EdgesBtwnTips(mid, x1, &e2);
  // The order follows the walk from the first vertex: o to mid, then mid to x1.
  EXPECT_EQ(own[0], e);
  EXPECT_EQ(own[1], e2);
  // No edge at o within about 11.5 degrees of the direction to (1, 1, 1).
  list = nullptr;
  count = 0;
  // The edges from o along the axes make an angle of acos(1/sqrt 3), about 54.7 degrees, with the
  // diagonal, so the walk cannot take its first step and the count stays 0.
  EXPECT_EQ(EdgesBtwnVts(nullptr, o, kt::red_geo_vertex_at({1, 1, 1}), &list, &count), 0);
  EXPECT_EQ(count, 0);
  utl_free(list);
  Face* f = nullptr;
  EXPECT_EQ(VertsOnSameFace(o, top, &f), 1);
  EXPECT_NE(f, nullptr);
  // Opposite corners of the block have no face in common, so this and the edge search on a face
  // below both fail.
  EXPECT_EQ(VertsOnSameFace(o, kt::red_geo_vertex_at({1, 1, 1}), &f), 0);
  int n = -1;
  EXPECT_EQ(EdgeBtwnVtsOnFace(nullptr, o, kt::red_geo_vertex_at({1, 1, 1}), &e, &n), 0);
  EXPECT_EQ(n, 0);
}

TEST_F(CrackTopology, UniqueFrontEdgesWithinTheRoom) {
  // Made-up addresses are enough because the function only has to compare the pointers; they must
  // not be dereferenced.
  Edge* a = reinterpret_cast<Edge*>(0x10);
  Edge* b = reinterpret_cast<Edge*>(0x20);
  Edge* c = reinterpret_cast<Edge*>(0x30);
  Edge* in[] = {a, b, a, c, b};
  Edge* out[3] = {};
  // Holds the room on entry and the number of distinct edges on return: a, b, a, c, b reduces to
  // a, b, c in order of first appearance.
  int n = 3;
  EXPECT_EQ(GetUniqueFrontEdges(in, 5, out, &n), 1);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(out[2], c);
  Edge* small[2] = {};
  n = 2;
  // The third distinct edge does not fit, so the result is 0, yet the first two have already been
  // stored.
  EXPECT_EQ(GetUniqueFrontEdges(in, 5, small, &n), 0);
  EXPECT_EQ(small[1], b);
}

TEST_F(CrackTopology, SubdividedClosedFrontHasATangentAtEveryPoint) {
  const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(c.ok);
  lstHandle vl = nullptr;
  lstHandle el = nullptr;
  OdcSendMsg(c.crack, "getFrontVLST", 0, OdcPtrArg(&vl));
  OdcSendMsg(c.crack, "getFrontELST", 0, OdcPtrArg(&el));
  int nseg[4] = {};
  int mx = 0;
  // Twelve over four equal front edges is three each, exactly the minimum, so the total comes back
  // unchanged.
  int n = 12;
  ASSERT_EQ(GetNumSubdivisions(c.crack, vl, el, 4, nseg, &mx, &n), 1);
  EXPECT_EQ(n, 12);
  // One more than the segments, because the closed front repeats its starting point at the end.
  std::vector<GeoPoint> pts(static_cast<std::size_t>(n + 1)), tang(static_cast<std::size_t>(n + 1));
  std::vector<Edge*> pe(static_cast<std::size_t>(n + 1));
  // Position of each edge end among the points: four edges have five ends, from 0 up to n.
  int end_pos[5] = {};
  ASSERT_EQ(SubdivideFront(c.crack, 0, vl, el, mx, nseg, tang.data(), pts.data(), pe.data(), end_pos), 1);
  EXPECT_EQ(end_pos[0], 0);
  EXPECT_EQ(end_pos[4], n);
  // The penny has radius 0.2 about y = z = 0.5. The dot product of that radius with a unit tangent
  // may reach 0.02, a cosine of 0.1, which allows about 5.7 degrees off perpendicular.
  for (int i = 0; i <= n; ++i) {
    const GeoPoint p = pts[static_cast<std::size_t>(i)];
    const GeoPoint t = tang[static_cast<std::size_t>(i)];
    const float r = std::hypot(p.y - 0.5f, p.z - 0.5f);
    EXPECT_NEAR(r, 0.2f, 2e-3f) << i;
    EXPECT_NEAR(std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z), 1.0f, 1e-5f) << i;
    // Tangent to the circle: normal to the radius.
    EXPECT_NEAR((p.y - 0.5f) * t.y + (p.z - 0.5f) * t.z, 0.0f, 0.02f) << i;
    EXPECT_NE(pe[static_cast<std::size_t>(i)], nullptr);
  }
  // The lambda turns the out-parameter of lstRETRIEVE into a value, so that the vertex at position
  // 1 of the list can be compared with the first point.
  EXPECT_EQ(xyz(*static_cast<Vertex**>([&] {
              lstPtr x = nullptr;
              lstRETRIEVE(vl, lstNUM(vl, 1), &x);
              return x;
            }())).y,
            pts[0].y);
  // The first and last points coincide, so their tangents must agree as well; a one-sided tangent
  // at either end would break this.
  EXPECT_FLOAT_EQ(tang[0].y, tang[static_cast<std::size_t>(n)].y);
  EXPECT_FLOAT_EQ(tang[0].z, tang[static_cast<std::size_t>(n)].z);
  // The crack's faces at each level.
  lstHandle fl = nullptr;
  lstINIT(&fl, sizeof(Face*));
  for (Hchy_level lv : {GEO, SDM, SRG, SDV, MSH}) {
    // One list serves the five levels. The size stays 8 each time because every fill starts
    // afresh.
    FillMainFaceLST(c.crack, lv, fl);
    EXPECT_EQ(lstSIZE(fl), 8) << lv;
  }
  lstFREE(&fl);
  int fe = 0;
  NumCrkFrntElems(c.crack, &fe);
  EXPECT_EQ(fe, 4);
}

}  // namespace
