// Locating vertices, edges, faces and regions by position, with crack
// copies resolved to the main side or the first vertex of a branch ring.
#include <random>

#include "red_chk_testing.h"

namespace {

class Locate : public RedTest {
 protected:
  // The tests describe cracks by writing sides, mates and rings into ct::cracks before they call a
  // look-up.
  void SetUp() override {
    RedTest::SetUp();
    ct::install_crack_hooks();
  }
};

// Searched for as a substring of the printed output, so other text around it doesn't matter.
const char no_face[] =
    "RED-I-NO_FACE_FOUND   red_chk_face : no face was found at a given position  on the location "
    "surface.";

TEST_F(Locate, PointsSnapToTheVertexWithinTheTolerance) {
  Region* r;
  ct::new_model(&r);
  ot::Solid b = ct::cube(r, {0, 0, 0}, {2, 2, 2});
  // The tolerance applies to each axis separately, not to the distance: the first point is about
  // 0.064 away from the corner, yet no coordinate is off by more than 0.05. The third misses by
  // 0.06 in z alone.
  GeoPoint pts[4] = {{0.04f, -0.05f, 0.0f}, {-0.03f, 0.02f, 0.05f}, {2.0f, 2.0f, 2.06f}, {1, 1, 1}};
  Vertex* verts[4];
  int found[4];
  red_chk_verts(0.05, 4, pts, verts, found);
  EXPECT_EQ(found[0], 1);
  EXPECT_EQ(found[1], 1);
  EXPECT_EQ(verts[0], b.v[0]);
  EXPECT_EQ(verts[1], b.v[0]);
  // A hit overwrites the point with the vertex position, and two points may share one vertex.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(pts[i].x, 0.0f);
    EXPECT_EQ(pts[i].y, 0.0f);
    EXPECT_EQ(pts[i].z, 0.0f);
  }
  for (int i = 2; i < 4; ++i) {  // just outside the box, and far off
    EXPECT_EQ(found[i], 0);
    EXPECT_EQ(verts[i], nullptr);
  }
  // A point without a hit keeps its own coordinates.
  EXPECT_EQ(pts[2].z, 2.06f);
}

// Against the plain scan (every vertex in walk order against every open
// point): the same vertex for every point, also for points and vertices
// on the borders of the index's cells and for a tolerance of 0.
TEST_F(Locate, SameVertexAsThePlainScan) {
  Region* r;
  ct::new_model(&r);
  // The fixed seed repeats the same sequence of numbers, so a failure can be reproduced.
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> grid(0, 12);
  std::uniform_int_distribution<int> nudge(-2, 2);
  auto on_grid = [&] { return 0.01f * static_cast<float>(grid(rng)); };
  for (int k = 0; k < 150; ++k) {
    Shell* s;
    Vertex* v;
    red_m_sv(r, &s, &v);
    kt::fake_set_xyz(v, {on_grid(), on_grid(), on_grid()});
    // Vertices 3, 10, 17 and so on become other-side copies without a mate, which both searches
    // have to pass over.
    if (k % 7 == 3) ct::cracks.side[v] = RED_SOTHER;
  }
  // Several vertices may fit one point, and this order decides which of them wins.
  std::vector<Vertex*> walk = ct::walk_all<Vertex>(VERTEX);
  // The nudges shift x by up to 0.005 and z by up to 0.01, so the small tolerances put many points
  // right on a box border. At 0.2 the box around a point covers the whole grid, and the first
  // main-side vertex of the walk takes them all.
  for (double tol : {0.0, 0.005, 0.01, 0.015, 0.2}) {
    SCOPED_TRACE(tol);
    std::vector<GeoPoint> pts(200);
    for (GeoPoint& p : pts)
      p = {on_grid() + 0.0025f * static_cast<float>(nudge(rng)), on_grid(), on_grid() - 0.005f * static_cast<float>(nudge(rng))};
    // The plain scan.
    std::vector<GeoPoint> want_pts = pts;
    std::vector<Vertex*> want(pts.size(), nullptr);
    // Narrowed once, so that the border comparisons below are done in float like the coordinates.
    float ft = static_cast<float>(tol);
    for (Vertex* v : walk) {
      if (ct::cracks.side[v] == RED_SOTHER) continue;
      GeoPoint p;
      red_vertex_xyz(v, &p);
      for (size_t i = 0; i < pts.size(); ++i) {
        GeoPoint& c = want_pts[i];
        // A point is closed by its first hit; later vertices in the walk can't replace it, even if
        // they are nearer.
        if (want[i] == nullptr && p.x >= c.x - ft && p.x <= c.x + ft && p.y >= c.y - ft &&
            p.y <= c.y + ft && p.z >= c.z - ft && p.z <= c.z + ft) {
          want[i] = v;
          c = p;
        }
      }
    }
    std::vector<Vertex*> got(pts.size());
    std::vector<int> found(pts.size());
    red_chk_verts(tol, static_cast<int>(pts.size()), pts.data(), got.data(), found.data());
    int hits = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
      EXPECT_EQ(got[i], want[i]) << i;
      EXPECT_EQ(found[i], want[i] != nullptr ? 1 : 0);
      EXPECT_EQ(pts[i].x, want_pts[i].x);
      EXPECT_EQ(pts[i].z, want_pts[i].z);
      hits += found[i];
    }
    // Two searches that both found nothing would agree too, so some hits are required at each
    // tolerance.
    EXPECT_GT(hits, 0);
  }
}

// Two coincident vertices (a crack pair or two members of a branch ring):
// the point gets the main copy or the ring's first, whichever comes first
// in the walk.
TEST_F(Locate, CrackCopiesResolveToTheMainSideOrTheRingsFirst) {
  for (bool ring : {false, true}) {
    SCOPED_TRACE(ring ? "ring" : "mate");
    // Each round starts from an empty database, so that the walk holds just the two vertices of
    // that round.
    kt::red_fake_clear();
    ct::install_crack_hooks();
    Region* r;
    ct::new_model(&r);
    Shell* s;
    Vertex *a, *b;
    red_m_sv(r, &s, &a);
    red_m_sv(r, &s, &b);
    kt::fake_set_xyz(a, {1, 1, 1});
    kt::fake_set_xyz(b, {1, 1, 1});
    std::vector<Vertex*> order = ct::walk_all<Vertex>(VERTEX);
    ASSERT_EQ(order.size(), 2u);
    // The roles are handed out after the walk order is known. The copy met first is the one that
    // must not be returned, so a search that stops at its first hit would fail.
    Vertex* met_first = order[0];
    Vertex* expected = order[1];
    if (ring) {
      // The ring's first is met second; both are main-side vertices.
      ct::cracks.ring[met_first] = {expected, met_first};
      ct::cracks.ring[expected] = {expected, met_first};
      ct::cracks.side[met_first] = ct::cracks.side[expected] = RED_SMAIN;
    } else {
      // The vertex met first is on the other side and the one met second is its mate on the main
      // side.
      ct::cracks.side[met_first] = RED_SOTHER;
      ct::cracks.side[expected] = RED_SMAIN;
      ct::cracks.mate[met_first] = expected;
      ct::cracks.mate[expected] = met_first;
    }
    GeoPoint p{1.001f, 1, 1};
    Vertex* v = nullptr;
    int found = 0;
    red_chk_verts(0.01, 1, &p, &v, &found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(v, expected);
  }
}

// The square 0 .. 4 in z = 0 on the plane whose u runs along x and v
// along y.
struct Square {
  ot::Solid s;
  Face* f;
  Fgeomdesc_attr* surface;
};

// Since u equals x and v equals y here, expected parameters can be read straight from the corner
// coordinates. Each call makes a surface of its own, even for squares at the same place.
Square square(Region* r) {
  Square q;
  q.s = ot::solid(r, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {{0, 1, 2, 3}});
  q.f = q.s.f[0];
  q.surface = ct::plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
  kt::fake_put_on(q.f, q.surface);
  return q;
}

// With tolerance 2.5 the point (2, 0.1) is 2 away in u from both lower corners, while the upper
// ones are 3.9 away in v and drop out. The point (2, 2) with tolerance 0.5 reaches no corner.
TEST_F(Locate, MappedPointTakesTheNearestUseAndTheFirstOfEqualOnes) {
  Region* r;
  ct::new_model(&r);
  Square q = square(r);
  // (2, 0.1) lies as far from (0, 0) as from (4, 0); both within the
  // tolerances.
  Map_pnt pts[3] = {ct::mapped(q.f, 2.0f, 0.1f, 2.5f), ct::mapped(q.f, 3.5f, 3.8f, 1.0f),
                    ct::mapped(q.f, 2.0f, 2.0f, 0.5f)};
  Vertex* verts[3];
  int found[3];
  red_chk_mapverts(3, pts, verts, found);
  // The first of the two in the loop's vertex-use order.
  Loop* l = nullptr;
  red_g_lf(q.f, FIRST, &l);
  Vertexuse* vu = nullptr;
  // Walks the uses from the loop's first one until either tied corner turns up. Both are on the
  // loop, so the walk ends.
  red_g_vul(l, FIRST, &vu);
  while (vu->vuv_ptr != q.s.v[0] && vu->vuv_ptr != q.s.v[1]) red_g_vul(l, NEXT, &vu);
  EXPECT_EQ(found[0], 1);
  EXPECT_EQ(verts[0], vu->vuv_ptr);
  GeoPoint at;
  red_vertex_xyz(vu->vuv_ptr, &at);
  EXPECT_EQ(pts[0].x, at.x);
  // A hit moves the parameters along with the position; for this plane u is the x of the vertex.
  EXPECT_EQ(pts[0].u, at.x);
  EXPECT_EQ(pts[0].v, 0.0f);
  EXPECT_EQ(found[1], 1);
  EXPECT_EQ(verts[1], q.s.v[2]);
  EXPECT_EQ(pts[1].u, 4.0f);
  EXPECT_EQ(pts[1].y, 4.0f);
  EXPECT_EQ(found[2], 0);
  EXPECT_EQ(pts[2].u, 2.0f);
}

TEST_F(Locate, MappedPointSkipsOtherSideFacesAndResolvesVertices) {
  Region* r;
  ct::new_model(&r);
  Square q = square(r);
  Shell* s;
  Vertex* main_copy;
  // This copy belongs to no face, so it can be reached only through the mate entry of the corner
  // at (4, 4).
  red_m_sv(r, &s, &main_copy);
  kt::fake_set_xyz(main_copy, {4, 4, 0});
  ct::cracks.side[q.s.v[2]] = RED_SOTHER;
  ct::cracks.mate[q.s.v[2]] = main_copy;
  Map_pnt p = ct::mapped(q.f, 3.9f, 3.9f, 0.5f);
  Vertex* v = nullptr;
  int found = 0;
  red_chk_mapverts(1, &p, &v, &found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(v, main_copy);
  // Asked together with another point: the same copy.
  Map_pnt two[2] = {ct::mapped(q.f, 3.9f, 3.9f, 0.5f), ct::mapped(q.f, 0.1f, 3.9f, 0.5f)};
  Vertex* vs[2] = {};
  int fs[2] = {};
  red_chk_mapverts(2, two, vs, fs);
  EXPECT_EQ(fs[0], 1);
  EXPECT_EQ(vs[0], main_copy);
  EXPECT_EQ(fs[1], 1);
  EXPECT_EQ(vs[1], q.s.v[3]);
  // Once the face itself is on the other side, its corners are no longer offered, although the
  // point is still within tolerance.
  ct::cracks.side[q.f] = RED_SOTHER;
  red_chk_mapverts(1, &p, &v, &found);
  EXPECT_EQ(found, 0);
}

TEST_F(Locate, FaceAtAMappedPoint) {
  Region* r;
  ct::new_model(&r);
  Square q = square(r);
  struct Case {
    float u, v, tol;
    int result;
    bool near_edge;
  };
  // At u = 4.05 the point is 0.05 past the side u = 4 and within 0.1; at 4.5 it is 0.5 past and is
  // refused.
  const Case cases[] = {
      {2.0f, 2.0f, 0.1f, 1, false},   // inside
      {4.05f, 2.0f, 0.1f, 1, true},   // just outside, within the tolerances
      {4.5f, 2.0f, 0.1f, 0, false},   // beyond them
      {2.0f, -0.2f, 0.1f, 0, false},  // beyond them below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.u << ", " << c.v);
    Map_pnt p = ct::mapped(q.f, c.u, c.v, c.tol);
    // A non-null start value shows that a failed look-up really writes null. The address is only
    // compared.
    Face* f = reinterpret_cast<Face*>(&p);
    int result = -1;
    std::string out = printed([&] { result = red_chk_face(&p, &f); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(f, c.result ? q.f : nullptr);
    EXPECT_EQ(out.find(no_face) != std::string::npos, c.result == 0) << out;
    if (c.near_edge) {  // moved onto the edge and evaluated there
      EXPECT_EQ(p.u, 4.0f);
      EXPECT_EQ(p.x, 4.0f);
      EXPECT_EQ(p.y, 2.0f);
      EXPECT_EQ(p.z, 0.0f);
      Edge* e = nullptr;
      int found = 0;
      // A fresh point is needed, because red_chk_face has already moved p onto the edge.
      Map_pnt p2 = ct::mapped(q.f, c.u, c.v, c.tol);
      red_chk_ef(&p2, &e, &found, &f);
      EXPECT_NE(found, 0);
      EXPECT_EQ(e, q.s.e(1, 2));
    }
  }
}

TEST_F(Locate, FaceOfAnotherSurfaceOrSideIsNotFound) {
  Region* r;
  ct::new_model(&r);
  Square q = square(r);
  // The same plane as the others in numbers but a separate object, so only the surface the point
  // names can tell the two coincident squares apart.
  Fgeomdesc_attr* other = ct::plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
  Square q2 = square(r);  // a second square on a surface of its own
  kt::fake_put_on(q2.f, other);
  Map_pnt p = ct::mapped(q2.f, 2.0f, 2.0f, 0.1f);
  Face* f = nullptr;
  EXPECT_EQ(red_chk_face(&p, &f), 1);
  EXPECT_EQ(f, q2.f);
  // With the named face on the other side the look-up fails; it doesn't fall back on the square of
  // the other surface at the same place.
  ct::cracks.side[q2.f] = RED_SOTHER;
  printed([&] { EXPECT_EQ(red_chk_face(&p, &f), 0); });
  p = ct::mapped(q.f, 2.0f, 2.0f, 0.1f);
  EXPECT_EQ(red_chk_face(&p, &f), 1);
  EXPECT_EQ(f, q.f);
}

TEST_F(Locate, EdgesBetweenTwoVertices) {
  Region* r;
  ct::new_model(&r);
  ot::Solid b = ct::cube(r, {0, 0, 0}, {2, 2, 2});
  Edge* e = nullptr;
  Face* f = nullptr;
  int found = -1;
  red_chk_ev(b.v[0], b.v[1], &e, &found, &f);
  // The count of edges joining the two vertices, not just a yes or no: 1 here, 0 for opposite
  // corners and 2 for the double wire edge below.
  EXPECT_EQ(found, 1);
  EXPECT_EQ(e, b.e(0, 1));
  Edgeuse* eu = e->eeu_ptr;
  EXPECT_EQ(f, eu->up.eulu_ptr->lufu_ptr->fuf_ptr);
  red_chk_ev(b.v[0], b.v[7], &e, &found, &f);
  EXPECT_EQ(found, 0);
  // The edge and face of the previous call are cleared when nothing joins the vertices.
  EXPECT_EQ(e, nullptr);
  EXPECT_EQ(f, nullptr);

  // Two wire edges between two vertices.
  Shell* s;
  Vertex *a, *c;
  Edge *e1, *e2;
  red_m_sv(r, &s, &a);
  red_m_ev(a, r, &e1, &c);
  red_m_e(a, c, r, &e2);
  int n = 0;
  // The count is fetched first to size the list. Of several joining edges, the first in this list
  // is the one expected back.
  red_g_nev(a, &n);
  std::vector<Edge*> list(static_cast<size_t>(n));
  red_g_evlist(a, list.data(), n);
  red_chk_ev(a, c, &e, &found, &f);
  EXPECT_EQ(found, 2);
  EXPECT_EQ(e, list[0]);
  // Wire edges bound no face, so none is reported even though edges were found.
  EXPECT_EQ(f, nullptr);
}

TEST_F(Locate, CommonFace) {
  Region* r;
  ct::new_model(&r);
  ot::Solid b = ct::cube(r, {0, 0, 0}, {2, 2, 2});
  Shell* s;
  Vertex* lone;
  red_m_sv(r, &s, &lone);
  // Marker addresses, only compared: a failed search for a common face or a vertex use leaves the
  // caller's pointer untouched, where red_chk_ev and red_chk_face write null.
  Face* f = reinterpret_cast<Face*>(&s);
  EXPECT_EQ(red_chk_cmnface(b.v[0], lone, &f), 0);
  EXPECT_EQ(red_chk_cmnface(lone, b.v[0], &f), 0);
  Vertexuse* vu = reinterpret_cast<Vertexuse*>(&s);
  EXPECT_EQ(red_chk_vuonface(lone, b.f[0], &vu), 0);
  EXPECT_EQ(vu, reinterpret_cast<Vertexuse*>(&s));
  EXPECT_EQ(f, reinterpret_cast<Face*>(&s));
  EXPECT_EQ(red_chk_cmnface(b.v[0], b.v[7], &f), 0);
  ASSERT_EQ(red_chk_cmnface(b.v[0], b.v[3], &f), 1);  // diagonal of the face z = 0
  EXPECT_EQ(f, b.f[4]);
  ASSERT_EQ(red_chk_cmnface(b.v[0], b.v[1], &f), 1);
  // The edge from 0 to 1 borders two faces, and either is a valid answer.
  EXPECT_TRUE(f == b.f[2] || f == b.f[4]);
  EXPECT_EQ(red_chk_vuonface(b.v[0], f, &vu), 1);
  EXPECT_EQ(vu->vuv_ptr, b.v[0]);
}

TEST_F(Locate, RegionHoldingAPoint) {
  Region* r;
  ct::new_model(&r);
  ot::Solid b = ct::cube(r, {0, 0, 0}, {2, 2, 2});
  ot::Solid c = ct::cube(r, {5, 0, 0}, {7, 2, 2});
  struct Case {
    float p[3];
    Region* region;
    int result;
  };
  // Result 0 doesn't mean that no region was found: outside the blocks the free region is still
  // returned, and 1 is kept for a point inside a closed one.
  const Case cases[] = {
      {{1, 1, 1}, b.closed, 1},
      {{6, 0.5f, 1.5f}, c.closed, 1},
      {{3.5f, 1, 1}, r, 0},  // between the blocks: the free region
      {{1, 1, 5}, r, 0},
  };
  for (const Case& k : cases) {
    float p[3] = {k.p[0], k.p[1], k.p[2]};
    Region* found = nullptr;
    EXPECT_EQ(red_chk_region(p, &found), k.result);
    EXPECT_EQ(found, k.region);
  }
  float p[3] = {1, 1, 1};
  // This asks about one named region, so the same point passes for its own block and fails for the
  // other block and for null.
  EXPECT_EQ(red_chk_cur_region(p, b.closed), 1);
  EXPECT_EQ(red_chk_cur_region(p, c.closed), 0);
  EXPECT_EQ(red_chk_cur_region(p, nullptr), 0);
}

TEST_F(Locate, NothingToFindInAnEmptyDatabase) {
  GeoPoint p{0, 0, 0};
  // The pointers and the count start with leftover values, which the look-ups must reset even
  // though there is no model to search.
  Vertex* v = reinterpret_cast<Vertex*>(&p);
  int found = 7;
  red_chk_verts(1.0, 1, &p, &v, &found);
  EXPECT_EQ(v, nullptr);
  EXPECT_EQ(found, 0);
  float c[3] = {0, 0, 0};
  Region* r = reinterpret_cast<Region*>(&p);
  std::string out = printed([&] { EXPECT_EQ(red_chk_region(c, &r), 0); });
  EXPECT_EQ(r, nullptr);
  EXPECT_NE(out.find("RED-I-EMPTY_MODEL"), std::string::npos);
}

}  // namespace
