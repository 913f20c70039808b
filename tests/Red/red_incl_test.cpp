// Points against loops and faces in the parameter plane, the turning sense
// of loops, lines against the faces of a shell and the orientation of a
// shell's face-uses.
#include "Red/red_box.h"
#include "Red/red_geom.h"
#include "Red/red_region_incl.h"
#include "red_ops_testing.h"

namespace {

using Incl = RedTest;

Model* new_model(Region** r) {
  Model* m;
  red_m_mr(&m, r);
  kt::red_fake_set_level(m, GEO_MODEL);
  return m;
}

Map_pnt at(float u, float v) {
  Map_pnt p{};
  p.u = u;
  p.v = v;
  return p;
}

using ot::Holed;
using ot::holed;
using ot::loops_of;

TEST_F(Incl, PointsAgainstAFaceWithAHole) {
  Holed h = holed();
  ASSERT_NE(h.inner, nullptr);
  ASSERT_NE(h.outer, nullptr);
  ASSERT_NE(h.ring, nullptr);
  struct {
    float u, v;
    int outer, ring, in_f, in_inner;
  } cases[] = {
      {3.0f, 1.5f, 1, 2, 1, 0},   // in the face, right of the hole
      {1.5f, 1.5f, 1, 1, 0, 1},   // in the hole
      {0.5f, 1.5f, 1, 0, 1, 0},   // left of the hole
      {-1.0f, 1.5f, 0, 0, 0, 0},  // left of everything
      {5.0f, 1.5f, 2, 2, 0, 0},   // right of everything
      {2.0f, 0.0f, 1, 0, 1, 0},   // on the lower side: level with the lower ends
      {2.0f, 4.0f, 0, 0, 0, 0},   // on the upper side: level with the upper ends
      {1.5f, 1.0f, 1, 1, 0, 1},   // on the hole's lower side
      {1.5f, 2.0f, 1, 0, 1, 0},   // on the hole's upper side
  };
  for (const auto& c : cases) {
    Map_pnt p = at(c.u, c.v);
    EXPECT_EQ(red_i_linclsn(&p, h.outer), c.outer) << c.u << "," << c.v;
    EXPECT_EQ(red_i_linclsn(&p, h.ring), c.ring) << c.u << "," << c.v;
    EXPECT_EQ(red_i_finclsn(&p, h.f), c.in_f) << c.u << "," << c.v;
    EXPECT_EQ(red_i_finclsn(&p, h.inner), c.in_inner) << c.u << "," << c.v;
  }
}

// The checks walk a face's loops without the query cursors, so a caller
// may ask them while it walks the same loop: its walk still visits each
// vertex-use once and comes back to the first.
TEST_F(Incl, ChecksInsideALoopWalkLeaveItsCursorAlone) {
  Holed h = holed();
  for (Loop* l : {h.outer, h.ring}) {
    int uses = 0;
    red_g_neul(l, &uses);
    ASSERT_GT(uses, 2);
    Map_pnt p = at(3.0f, 1.5f);
    int visits = 0;
    Vertexuse* first = nullptr;
    red_g_vul(l, FIRST, &first);
    for (Vertexuse* vu = first; vu != nullptr && visits <= uses;) {
      ++visits;
      float box[4];
      red_chk_parbndbox(h.f, box);
      EXPECT_EQ(red_i_finclsn(&p, h.f), 1);
      EXPECT_EQ(red_i_linclsn(&p, l), l == h.outer ? 1 : 2);
      red_g_vul(l, NEXT, &vu);
      if (vu == first) break;
    }
    EXPECT_EQ(visits, uses);
  }
}

TEST_F(Incl, VertexLoopIsNeverCrossedNorClockwise) {
  Holed h = holed();
  Vertex* v;
  Loop* vl;
  red_m_vl(h.f, &v, &vl);
  kt::fake_set_xyz(v, {3, 3, 0});
  kt::fake_put_on(h.f, kt::fake_plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0}));
  Map_pnt p = at(5.0f, 3.0f);
  EXPECT_EQ(red_i_linclsn(&p, vl), 0);
  EXPECT_EQ(red_i_cwloop(vl, h.f), 0);
  // The vertex loop does not change what lies inside the face.
  EXPECT_EQ(red_i_finclsn(&p, h.f), 0);
  p = at(3.0f, 3.0f);
  EXPECT_EQ(red_i_finclsn(&p, h.f), 1);
}

// A triangle whose vertices, in the order its loop is walked, sit at the
// given parameter points of the plane z = 0 (u = x, v = y).
TEST_F(Incl, TriangleTurningSense) {
  struct {
    GeoPoint p[3];
    float box_scale;  // of the face's parameter box
    int cw;
  } cases[] = {
      {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, 1, 1},     // up, then down to the right: clockwise
      {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 1, 0},     // counterclockwise
      {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, 1e5f, 0},  // area 0.5, below 1e-8 of a box of 1e10
  };
  for (const auto& c : cases) {
    kt::red_fake_clear();
    ot::Lamina t = ot::lamina();
    Loop* l = t.f->ffu_ptr->fulu_ptr->lul_ptr;
    Vertex* v = nullptr;
    for (int i = 0; i < 3; ++i) {
      red_g_vl(l, i == 0 ? FIRST : NEXT, &v);
      kt::fake_set_xyz(v, c.p[i]);
    }
    kt::fake_put_on(t.f, kt::fake_plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0}));
    float box[4] = {0, c.box_scale, 0, c.box_scale};
    kt::fake_set_face_box(t.f, box);
    EXPECT_EQ(red_i_cwloop(l, t.f), c.cw) << c.box_scale;
  }
}

TEST_F(Incl, MirroredSurfaceTurnsTheSense) {
  Holed h = holed();
  int cw_outer = red_i_cwloop(h.outer, h.f);
  int cw_ring = red_i_cwloop(h.ring, h.f);
  // A surface seen from the other side: v runs along -y.
  Fgeomdesc_attr* back = kt::fake_plane({0, 0, 0}, {0, 0, -1}, {1, 0, 0});
  kt::fake_put_on(h.f, back);
  EXPECT_EQ(red_i_cwloop(h.outer, h.f), 1 - cw_outer);
  EXPECT_EQ(red_i_cwloop(h.ring, h.f), 1 - cw_ring);
}

TEST_F(Incl, NothingAnsweredWithoutTheSchema) {
  Holed h = holed();
  red_sas_vertexuse = [](int, Attr_ptr, void*) -> intptr_t { return 0; };
  red_sas_face = [](int, Attr_ptr, void*) -> intptr_t { return 0; };
  Map_pnt p = at(3.0f, 1.5f);
  EXPECT_EQ(red_i_linclsn(&p, h.outer), 0);  // every segment degenerate at (0, 0)
  EXPECT_EQ(red_i_cwloop(h.outer, h.f), 0);
  EXPECT_EQ(red_face_geomdesc(h.f), nullptr);
  Edge* e = reinterpret_cast<Edge*>(1);
  EXPECT_EQ(red_i_surfface(h.f, &e), 1);
  EXPECT_EQ(e, nullptr);
}

// ---------------------------------------------------------------------------
// Shells

// The cube 0 .. 2 closed in the model's region, with a plane surface per
// face whose u axis is given (so that the sides at x = 2 and y = 2 share
// their lowest u).
struct Cube {
  Region* r;
  ot::Solid b;
  Shell* in;   // the shell of the region the cube closed off
  Shell* out;  // the shell left in r
};

const GeoPoint cube_normal[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
const GeoPoint cube_udir[6] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {1, 0, 0}};

// Plane surfaces on the cube's faces; the normal of the face-use in shell
// s points out of the cube when outward, else into it.
void cube_surfaces(ot::Solid& b, Shell* s, bool outward) {
  for (int i = 0; i < 6; ++i) {
    Face* f = b.f[static_cast<size_t>(i)];
    GeoPoint n = cube_normal[i];
    bool first_in_s = f->ffu_ptr->fus_ptr == s;
    if (first_in_s != outward) n = {-n.x, -n.y, -n.z};
    GeoPoint origin = ot::box_corners({0, 0, 0}, {2, 2, 2})[static_cast<size_t>(ot::box_faces[i][0])];
    kt::fake_put_on(f, kt::fake_plane(origin, n, cube_udir[i]));
  }
}

Cube cube() {
  Cube c{};
  new_model(&c.r);
  c.b = ot::solid(c.r, ot::box_corners({0, 0, 0}, {2, 2, 2}), ot::box_faces);
  EXPECT_SOUND();
  EXPECT_NE(c.b.closed, nullptr);
  c.in = c.b.closed->rs_ptr;
  c.out = c.b.s;
  EXPECT_EQ(c.out->sr_ptr, c.r);
  cube_surfaces(c.b, c.in, true);
  float box[6] = {-10, 10, -10, 10, -10, 10};
  kt::fake_set_region_box(c.r, box);
  return c;
}

TEST_F(Incl, FaceUsesPointingIntoTheirVolume) {
  Cube c = cube();
  // Half the faces name their other use first, so that each shell holds
  // first face-uses and others and both normal signs are used.
  for (int i : {0, 2, 4}) c.b.f[static_cast<size_t>(i)]->ffu_ptr = c.b.f[static_cast<size_t>(i)]->ffu_ptr->fufu_mate_ptr;
  EXPECT_SOUND();
  int first = 0;
  Faceuse* fu = nullptr;
  for (int i = 0; i < 6; ++i) {
    red_g_fus(c.in, i == 0 ? FIRST : NEXT, &fu);
    if (fu == fu->fuf_ptr->ffu_ptr) ++first;
  }
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 6);
  for (Shell* s : {c.in, c.out})
    for (bool outward : {true, false}) {
      cube_surfaces(c.b, s, outward);
      EXPECT_EQ(red_i_revshell(s, c.r), outward ? 0 : 1) << (s == c.in) << outward;
    }
}

TEST_F(Incl, ShellsThatCannotPointAnywhere) {
  Cube c = cube();
  Shell* wire;
  Vertex *a, *b;
  Edge* e;
  red_m_sv(c.r, &wire, &a);
  EXPECT_EQ(red_i_revshell(wire, c.r), 0);  // a lone vertex
  red_m_ev(a, c.r, &e, &b);
  EXPECT_EQ(red_i_revshell(wire, c.r), 0);  // a wire edge
  // A face without geometry.
  cube_surfaces(c.b, c.in, false);
  ASSERT_EQ(red_i_revshell(c.in, c.r), 1);
  red_sas_face = [](int, Attr_ptr, void*) -> intptr_t { return 0; };
  EXPECT_EQ(red_i_revshell(c.in, c.r), 0);
}

}  // namespace
