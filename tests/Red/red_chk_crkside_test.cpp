// Choosing between the coincident copies of a crack vertex or edge: by the
// turn of the loop edges on a face, by the side of the crack surface at a
// mesh vertex, and by which copy of an open-boundary edge has a face on
// the wanted side.
#include "red_chk_testing.h"
#include "Red/red_genadd.h"

namespace {

class CrkSide : public RedTest {
 protected:
  void SetUp() override {
    RedTest::SetUp();
    ct::install_crack_hooks();
  }
};

void mate(void* a, void* b, int side_a) {
  ct::cracks.mate[a] = b;
  ct::cracks.mate[b] = a;
  ct::cracks.side[a] = side_a;
  ct::cracks.side[b] = side_a == RED_SMAIN ? RED_SOTHER : RED_SMAIN;
}

// The square 0 .. 4 in z = 0 slit from (2, 4) down to the tip (2, 2): the
// loop runs a b c d t d' e, with d and d' the two copies of the crack
// vertex at (2, 4).
struct Slit {
  ot::Solid s;
  Face* f;
  Vertex *d, *dd, *t;
  bool ccw;  // the loop of f's first face-use runs a b c ... (counter-clockwise)
};

enum { A, B, C, D, T, DD, E };

Slit slit(Region* r) {
  Slit q;
  q.s = ot::solid(r, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 4, 0}, {2, 2, 0}, {2, 4, 0}, {0, 4, 0}},
                  {{A, B, C, D, T, DD, E}});
  q.f = q.s.f[0];
  kt::fake_put_on(q.f, ct::plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0}));
  q.d = q.s.v[D];
  q.dd = q.s.v[DD];
  q.t = q.s.v[T];
  mate(q.d, q.dd, RED_SMAIN);
  Edgeuse* eu = nullptr;
  Loopuse* lu = nullptr;
  Faceuse* fu = nullptr;
  EXPECT_EQ(red_i_eufu(q.s.v[A], q.s.e(A, B), q.f, q.f->ffu_ptr->orientation, UNSPECIFIED, &eu,
                       &lu, &fu),
            1);
  q.ccw = eu->eueu_mate_ptr->euvu_ptr->vuv_ptr == q.s.v[B] &&
          eu->up.eulu_ptr->lufu_ptr == q.f->ffu_ptr;
  return q;
}

TEST_F(CrkSide, VertexOffTheCrackStays) {
  Region* r;
  ct::new_model(&r);
  Slit q = slit(r);
  ot::Solid other = ot::solid(r, {{10, 0, 0}, {11, 0, 0}, {10, 1, 0}}, {{0, 1, 2}});
  Map_pnt p = ct::mapped(q.f, 1, 1, 0.01f);
  Vertex* v = q.s.v[A];
  EXPECT_EQ(red_chk_vcrkside(&v, q.f, &p), 1);
  EXPECT_EQ(v, q.s.v[A]);
  v = other.v[0];
  EXPECT_EQ(red_chk_vcrkside(&v, q.f, &p), 0);
  EXPECT_EQ(v, other.v[0]);
}

TEST_F(CrkSide, OnlyTheMateOnTheFace) {
  Region* r;
  ct::new_model(&r);
  Slit q = slit(r);
  Shell* s;
  Vertex *x, *y, *z;
  red_m_sv(r, &s, &x);
  red_m_sv(r, &s, &y);
  red_m_sv(r, &s, &z);
  Map_pnt p = ct::mapped(q.f, 1, 1, 0.01f);
  // A crack vertex off the face whose mate is on it.
  ct::cracks.mate[x] = q.s.v[A];
  ct::cracks.side[x] = RED_SOTHER;
  Vertex* v = x;
  EXPECT_EQ(red_chk_vcrkside(&v, q.f, &p), 1);
  EXPECT_EQ(v, q.s.v[A]);
  // A branch-ring member off the face: the first other member on it.
  ct::cracks.side[y] = RED_SMAIN;
  for (Vertex* m : {z, y, q.s.v[E]}) ct::cracks.ring[m] = {z, y, q.s.v[E]};
  v = y;
  EXPECT_EQ(red_chk_vcrkside(&v, q.f, &p), 1);
  EXPECT_EQ(v, q.s.v[E]);
  // Neither copy on the face.
  ct::cracks.ring.clear();
  v = y;
  EXPECT_EQ(red_chk_vcrkside(&v, q.f, &p), 0);
  EXPECT_EQ(v, y);
}

// Both copies on the face: the one whose incoming loop edge lies the
// smaller counter-clockwise turn before the direction of the point.
TEST_F(CrkSide, BothCopiesOnTheFaceChooseByTheTurn) {
  Region* r;
  ct::new_model(&r);
  Slit q = slit(r);
  // Counter-clockwise the edge from c arrives at d (direction 0) and the
  // edge from t at d' (direction 270 degrees); clockwise the edge from t
  // arrives at d (270) and the edge from e at d' (180).
  struct Case {
    float u, v;
    Vertex* ccw;
    Vertex* cw;
  };
  const Case cases[] = {
      {3, 3, q.dd, q.d},     // right of the slit: 315 degrees
      {1, 3, q.d, q.dd},     // left of it: 225 degrees
      {2.5f, 0, q.dd, q.d},  // 277 degrees
      {1.5f, 0, q.d, q.dd},  // 263 degrees
  };
  for (const Case& c : cases)
    for (Vertex* given : {q.d, q.dd}) {
      SCOPED_TRACE(testing::Message() << c.u << ", " << c.v << (given == q.d ? " d" : " d'"));
      Map_pnt p = ct::mapped(q.f, c.u, c.v, 0.01f);
      Vertex* v = given;
      EXPECT_EQ(red_chk_vcrkside(&v, q.f, &p), 1);
      EXPECT_EQ(v, q.ccw ? c.ccw : c.cw);
    }
}

TEST_F(CrkSide, EqualTurnsOrNoWingKeepTheGivenCopy) {
  Region* r;
  ct::new_model(&r);
  Slit q = slit(r);
  // Give the far end of d's other incoming edge the direction of the
  // first: t's parameters become those of c (or of e).
  GeoPoint same = q.ccw ? GeoPoint{4, 4, 0} : GeoPoint{0, 4, 0};
  Vertexuse* vu = q.t->vvu_ptr;
  do {
    kt::fake_set_uv(vu, same.x, same.y);
    vu = vu->vu_next;
  } while (vu != q.t->vvu_ptr);
  for (Vertex* given : {q.d, q.dd}) {
    Map_pnt p = ct::mapped(q.f, 3, 3, 0.01f);
    Vertex* v = given;
    EXPECT_EQ(red_chk_vcrkside(&v, q.f, &p), 1);
    EXPECT_EQ(v, given);
  }
  // The point at the vertex: the wing search refuses, the copy stays.
  for (Vertex* given : {q.d, q.dd}) {
    Map_pnt p = ct::mapped(q.f, 2, 4, 0.01f);
    Vertex* v = given;
    std::string out = printed([&] { EXPECT_EQ(red_chk_vcrkside(&v, q.f, &p), 1); });
    EXPECT_EQ(v, given);
    EXPECT_NE(out.find("RED-I-SAME_CHKEW_POSITION"), std::string::npos) << out;
  }
}

// The cube corner (0, 0, 0) as a mesh vertex with its face z = 0 on a
// crack whose node normals point along +z, and the vertex's crack mate.
struct MeshCorner {
  ot::Solid b;
  Vertex* v;     // main copy
  Vertex* mate;  // other copy
  Face* crack;
};

MeshCorner mesh_corner(Region* r) {
  MeshCorner m;
  m.b = ct::cube(r, {0, 0, 0}, {2, 2, 2});
  m.v = m.b.v[0];
  Shell* s;
  red_m_sv(r, &s, &m.mate);
  kt::fake_set_xyz(m.mate, {0, 0, 0});
  mate(m.v, m.mate, RED_SMAIN);
  ct::cracks.level[m.v] = 5;
  m.crack = m.b.f[4];
  ct::cracks.crack_faces = {m.crack};
  for (int i : ot::box_faces[4]) ct::cracks.node_normal[{m.b.v[static_cast<size_t>(i)], m.crack}] = {0, 0, 0.25f};
  return m;
}

TEST_F(CrkSide, MeshVertexBySideOfTheCrackNormal) {
  Region* r;
  ct::new_model(&r);
  MeshCorner m = mesh_corner(r);
  struct Case {
    float dz;
    bool other;
  };
  const Case cases[] = {
      {0.1f, true},     // 0.1 along the summed normal
      {-0.1f, false},   // 0.1 against it
      {0.5f, true},     {-3.0f, false},
      {0.05f, true},    // nearly in the plane: the vertex's own node normal
      {0.0f, true},     // 0 counts as positive
      {-0.05f, false},
  };
  for (const Case& c : cases)
    for (Vertex* given : {m.v, m.mate}) {
      SCOPED_TRACE(testing::Message() << c.dz << (given == m.v ? " main" : " other"));
      // The other copy reaches the mesh vertex through its level links.
      ct::cracks.level[m.mate] = 4;
      ct::cracks.child[m.mate] = m.v;
      GeoPoint pt{0.3f, 0.7f, c.dz};
      Vertex* v = given;
      EXPECT_EQ(red_chk_vmshcrkside(&pt, &v), 1);
      EXPECT_EQ(v, c.other ? m.mate : m.v);
    }
}

TEST_F(CrkSide, MeshVertexWithoutCrackFaceOrOwnNormal) {
  Region* r;
  ct::new_model(&r);
  MeshCorner m = mesh_corner(r);
  // Without its own node normal the undecided case fails.
  ct::cracks.node_normal.erase({m.v, m.crack});
  GeoPoint pt{0, 0, 0.05f};
  Vertex* v = m.v;
  EXPECT_EQ(red_chk_vmshcrkside(&pt, &v), 0);
  pt.z = 0.2f;  // 0.75 * 0.2 decides without it
  EXPECT_EQ(red_chk_vmshcrkside(&pt, &v), 1);
  EXPECT_EQ(v, m.mate);
  // No crack face at the vertex: unchanged.
  ct::cracks.crack_faces.clear();
  v = m.v;
  pt.z = -5;
  EXPECT_EQ(red_chk_vmshcrkside(&pt, &v), 1);
  EXPECT_EQ(v, m.v);
  // A branch-ring member: the ring's first is the main copy.
  ct::cracks.crack_faces = {m.crack};
  ct::cracks.node_normal[{m.v, m.crack}] = {0, 0, 0.25f};
  Shell* s;
  Vertex* first;
  red_m_sv(r, &s, &first);
  ct::cracks.side.erase(m.v);
  ct::cracks.mate.clear();
  ct::cracks.ring[m.v] = {first, m.v};
  v = m.v;
  EXPECT_EQ(red_chk_vmshcrkside(&pt, &v), 1);
  EXPECT_EQ(v, first);
}

// Two squares on planes of their own; the edge along x = 0 of the first
// and the edge along x = 10 of the second are crack mates.
struct Pair {
  ot::Solid a, b;
  Edge *ea, *eb;
};

Pair pair(Region* r) {
  Pair p;
  p.a = ot::solid(r, {{0, 0, 0}, {0, 2, 0}, {-2, 2, 0}, {-2, 0, 0}}, {{0, 1, 2, 3}});
  p.b = ot::solid(r, {{10, 0, 0}, {10, 2, 0}, {12, 2, 0}, {12, 0, 0}}, {{0, 1, 2, 3}});
  kt::fake_put_on(p.a.f[0], ct::plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0}));
  kt::fake_put_on(p.b.f[0], ct::plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0}));
  p.ea = p.a.e(0, 1);
  p.eb = p.b.e(0, 1);
  return p;
}

TEST_F(CrkSide, OrdinaryEdgeAsOnTheSurface) {
  Region* r;
  ct::new_model(&r);
  Pair p = pair(r);
  Face* surface = p.a.f[0];
  for (Orient orient : {surface->ffu_ptr->orientation, surface->ffu_ptr->fufu_mate_ptr->orientation})
    for (Vertex* tail : {p.a.v[0], p.a.v[1]}) {
      Face *rf0 = nullptr, *lf0 = nullptr;
      Loop *rl0 = nullptr, *ll0 = nullptr;
      int expected = red_chk_surffe(p.ea, surface, orient, tail, &rf0, &lf0, &rl0, &ll0);
      Edge* e = p.ea;
      Vertex* t = tail;
      Face* rf = nullptr;
      Loop* rl = nullptr;
      EXPECT_EQ(red_chk_ecrkside(&e, surface, orient, &t, &rf, &rl), expected);
      EXPECT_EQ(rf, rf0);
      EXPECT_EQ(rl, rl0);
      EXPECT_EQ(e, p.ea);
      EXPECT_EQ(t, tail);
    }
}

TEST_F(CrkSide, OpenBoundaryEdgeSwitchesToTheCopyWithTheFace) {
  Region* r;
  ct::new_model(&r);
  Pair p = pair(r);
  ct::cracks.frac[p.ea] = 0x100 | RED_EOPENBDRY;
  ct::cracks.mate[p.ea] = p.eb;
  mate(p.a.v[0], p.b.v[0], RED_SMAIN);
  mate(p.a.v[1], p.b.v[1], RED_SMAIN);
  Face* surface = p.b.f[0];
  Orient orient = surface->ffu_ptr->orientation;
  // Exactly one tail leaves the second square's edge on the right.
  int switched = 0;
  for (int i = 0; i < 2; ++i) {
    Edge* e = p.ea;
    Vertex* t = p.a.v[static_cast<size_t>(i)];
    Face* rf = nullptr;
    Loop* rl = nullptr;
    int result = red_chk_ecrkside(&e, surface, orient, &t, &rf, &rl);
    if (result == 1) {
      ++switched;
      EXPECT_EQ(e, p.eb);
      EXPECT_EQ(t, p.b.v[static_cast<size_t>(i)]);
      EXPECT_EQ(rf, surface);
      EXPECT_NE(rl, nullptr);
    } else {
      EXPECT_EQ(e, p.ea);
      EXPECT_EQ(t, p.a.v[static_cast<size_t>(i)]);
    }
  }
  EXPECT_EQ(switched, 1);
  // On the edge's own surface nothing switches; on the symmetric side the
  // edge is an ordinary one.
  for (int i = 0; i < 2; ++i) {
    Edge* e = p.ea;
    Vertex* t = p.a.v[static_cast<size_t>(i)];
    Face* rf = nullptr;
    Loop* rl = nullptr;
    red_chk_ecrkside(&e, p.a.f[0], p.a.f[0]->ffu_ptr->orientation, &t, &rf, &rl);
    EXPECT_EQ(e, p.ea);
    red_edge_symm_side = [](Edge*) { return 1; };
    EXPECT_EQ(red_chk_ecrkside(&e, surface, orient, &t, &rf, &rl), 0);
    EXPECT_EQ(e, p.ea);
    red_edge_symm_side = [](Edge*) { return 0; };
  }
}

}  // namespace

namespace {

// An interior face through a crack vertex: the copy facing the face's
// centroid is taken, unless edges handed in at that corner end at the
// copy given (the face must run along them).
TEST_F(CrkSide, InteriorFaceKeepsTheCopyItsGivenEdgesEndAt) {
  Region* r;
  ct::new_model(&r);
  MeshCorner m = mesh_corner(r);
  Edge* along = m.b.e(0, 1);
  ASSERT_NE(along, nullptr);
  Vertex* v1 = m.b.v[1];
  GeoPoint p1;
  red_vertex_xyz(v1, &p1);
  for (bool given_edge : {false, true}) {
    SCOPED_TRACE(given_edge);
    // The centroid lies 1/3 along the crack normal: the other copy's side.
    Map_pnt c[3] = {};
    c[1].x = p1.x;
    c[1].y = p1.y;
    c[1].z = p1.z;
    c[2].x = c[2].y = c[2].z = 1.0f;
    for (Map_pnt& p : c) p.c_tol = 1e-4f;
    Edge* edges[3] = {};
    int found_edges[3] = {};
    Vertex* verts[3] = {};
    int found_verts[3] = {};
    Face* wings[3] = {};
    Orient wing_orient[3] = {};
    Shell* constsh = nullptr;
    Edge* e_list[3] = {given_edge ? along : nullptr, nullptr, nullptr};
    Vertex* v_list[3] = {m.v, v1, nullptr};
    float normal[3] = {0, -1, 0};
    red_chk_genf(3, c, r, normal, edges, found_edges, verts, found_verts, wings, wing_orient,
                 &constsh, 0, e_list, v_list);
    EXPECT_EQ(verts[0], given_edge ? m.v : m.mate);
    EXPECT_EQ(found_verts[0], 1);
    EXPECT_EQ(verts[1], v1);
    if (given_edge) {
      EXPECT_EQ(edges[0], along);
    }
  }
}

}  // namespace
