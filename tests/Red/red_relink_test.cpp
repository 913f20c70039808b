// Moving loops to the new face after a face split, shells to the new region
// after a region split, and faces sharing a surface.
#include "Red/red_geom.h"
#include "red_ops_testing.h"

namespace {

using Relink = RedTest;

Region* new_region() {
  Model* m;
  Region* r;
  red_m_mr(&m, &r);
  kt::red_fake_set_level(m, GEO_MODEL);
  return r;
}

Face* face_of(Loop* l) { return l->llu_ptr->lufu_ptr->fuf_ptr; }

// The square 0 .. 4 at z = 0 with vertex loops at (3, 1) (below the
// diagonal from corner 0 to corner 2) and at (1, 3) (above it), split
// along that diagonal.
struct Split {
  ot::Solid sq;
  Vertex* below;
  Vertex* above;
  Loop* hole_below;
  Loop* hole_above;
  Face* newf;
  Loop* newl;
  Loop* const_loop;
};

Split split_square(Region* r, float z) {
  Split s{};
  s.sq = ot::solid(r, {{0, 0, z}, {4, 0, z}, {4, 4, z}, {0, 4, z}}, {{0, 1, 2, 3}});
  Face* f = s.sq.f[0];
  red_m_vl(f, &s.below, &s.hole_below);
  red_m_vl(f, &s.above, &s.hole_above);
  kt::fake_set_xyz(s.below, {3, 1, z});
  kt::fake_set_xyz(s.above, {1, 3, z});
  Edge* d;
  EXPECT_EQ(red_mm_e(s.sq.v[0], s.sq.e(0, 1), CW, s.sq.v[2], s.sq.e(2, 3), CW, f, SAME, &d,
                     &s.newf, &s.newl),
            1);
  EXPECT_SOUND();
  int n = 0;
  red_g_nlf(f, &n);
  for (int i = 0; i < n; ++i) {
    Loop* l;
    red_g_lf(f, i == 0 ? FIRST : NEXT, &l);
    if (l->llu_ptr->downptr == EDGEUSE) s.const_loop = l;
  }
  return s;
}

// Both faces of the split on the plane z = const with u along x and v
// along y, or seen from below (v along -y).
void put_on_plane(Split& s, float z, bool from_below) {
  Fgeomdesc_attr* plane =
      kt::fake_plane({0, 0, z}, {0, 0, from_below ? -1.0f : 1.0f}, {1, 0, 0});
  kt::fake_put_on(s.sq.f[0], plane);
  kt::fake_put_on(s.newf, plane);
}

TEST_F(Relink, HolesFollowTheSideOfTheNewLoop) {
  int senses[2];
  for (bool from_below : {false, true}) {
    kt::red_fake_wipe();
    Region* r = new_region();
    Split s = split_square(r, 0);
    put_on_plane(s, 0, from_below);
    Face* f = s.sq.f[0];
    int cw = senses[from_below] = red_i_cwloop(s.newl, f);
    // The hole inside the new loop's triangle (the corner it keeps tells).
    bool newl_below = red_i_vl(s.sq.v[1], s.newl) == 1;
    Loop* inside = newl_below ? s.hole_below : s.hole_above;
    Loop* outside = newl_below ? s.hole_above : s.hole_below;

    red_chglkloops(f, s.newf, s.const_loop, s.newl);
    EXPECT_SOUND();
    Loop* moved = cw == 1 ? inside : outside;
    Loop* stayed = cw == 1 ? outside : inside;
    EXPECT_EQ(face_of(moved), s.newf) << from_below;
    EXPECT_EQ(face_of(stayed), f) << from_below;
    EXPECT_EQ(face_of(s.const_loop), f);
    EXPECT_EQ(face_of(s.newl), s.newf);
    int n = 0;
    red_g_nlf(s.newf, &n);
    EXPECT_EQ(n, 2);
    red_g_nlf(f, &n);
    EXPECT_EQ(n, 2);
  }
  // Seen from the other side the new loop turns the other way, so both
  // rules were used.
  EXPECT_NE(senses[0], senses[1]);
}

TEST_F(Relink, CrackMateLoopsMoveByPosition) {
  Region* r = new_region();
  Split a = split_square(r, 0);
  Split b = split_square(r, 0);  // the mate: no (u, v) on its uses at all
  put_on_plane(a, 0, false);
  if (red_i_cwloop(a.newl, a.sq.f[0]) == 0) put_on_plane(a, 0, true);
  ASSERT_EQ(red_i_cwloop(a.newl, a.sq.f[0]), 1);
  bool newl_below = red_i_vl(a.sq.v[1], a.newl) == 1;

  red_chgcrklkloops(a.sq.f[0], a.newf, a.const_loop, a.newl, b.sq.f[0], b.newf);
  EXPECT_SOUND();
  EXPECT_EQ(face_of(a.hole_below) == a.newf, newl_below);
  EXPECT_EQ(face_of(a.hole_above) == a.newf, !newl_below);
  // The mate's loops moved at the same places of its walk.
  EXPECT_EQ(face_of(b.hole_below) == b.newf, face_of(a.hole_below) == a.newf);
  EXPECT_EQ(face_of(b.hole_above) == b.newf, face_of(a.hole_above) == a.newf);
  EXPECT_EQ(face_of(b.const_loop), b.sq.f[0]);
}

// ---------------------------------------------------------------------------
// Shells

// A small tetrahedron near p.
std::vector<GeoPoint> small_tet(GeoPoint p) {
  return {p, {p.x + 0.4f, p.y, p.z}, {p.x, p.y + 0.4f, p.z}, {p.x, p.y, p.z + 0.4f}};
}

TEST_F(Relink, ShellsFollowTheSideOfTheNewShell) {
  struct {
    bool has_box;
    float box[6];
    GeoPoint dir;
  } boxes[] = {
      {true, {-10, 10, -10, 10, -10, 10}, {0.57735f, 0.57735f, 0.57735f}},
      {true, {-10, 10, -10, 10, -5, 5}, {2.0f / 3, 2.0f / 3, 1.0f / 3}},
      {false, {}, {0.57735f, 0.57735f, 0.57735f}},  // a box of no size
  };
  for (const auto& bx : boxes)
    for (bool new_region_inside : {true, false}) {
      kt::red_fake_wipe();
      Region* r = new_region();
      ot::Solid in = ot::solid(r, small_tet({1.0f, 1.8f, 2.2f}), ot::tet_faces);
      ot::Solid out = ot::solid(r, small_tet({-3, 5, 5}), ot::tet_faces);
      ot::Solid big = ot::solid(r, ot::box_corners({0, 0, 0}, {4, 4, 4}), ot::box_faces);
      EXPECT_SOUND();
      ASSERT_NE(big.closed, nullptr);
      Shell* news = big.closed->rs_ptr;
      ASSERT_EQ(in.s->sr_ptr, r);
      ASSERT_EQ(out.s->sr_ptr, r);
      // The new shell's face-uses point into the volume of the new region.
      GeoPoint centre{2, 2, 2};
      for (size_t i = 0; i < 6; ++i) {
        Face* f = big.f[i];
        GeoPoint o = ot::box_corners({0, 0, 0}, {4, 4, 4})[static_cast<size_t>(ot::box_faces[i][0])];
        GeoPoint n, u;
        GeoDiffVec(&centre, &o, &n);
        int axis = static_cast<int>(i) / 2;
        n = {axis == 0 ? n.x : 0, axis == 1 ? n.y : 0, axis == 2 ? n.z : 0};  // towards the centre
        bool towards = new_region_inside == (f->ffu_ptr->fus_ptr == news);
        if (!towards) n = {-n.x, -n.y, -n.z};
        u = {axis == 0 ? 0.0f : 1.0f, axis == 0 ? 1.0f : 0.0f, 0};
        kt::fake_put_on(f, kt::fake_plane(o, n, u));
      }
      if (bx.has_box) kt::fake_set_region_box(r, bx.box);
      kt::fake_lines_asked.clear();

      red_chglkshells(r, big.closed, big.s, news);
      EXPECT_SOUND();
      Region* inside = new_region_inside ? big.closed : r;
      Region* outside = new_region_inside ? r : big.closed;
      EXPECT_EQ(in.s->sr_ptr, inside) << bx.box[5] << new_region_inside;
      EXPECT_EQ(out.s->sr_ptr, outside) << bx.box[5] << new_region_inside;
      EXPECT_EQ(big.s->sr_ptr, r);
      EXPECT_EQ(news->sr_ptr, big.closed);
      // The small solids' own regions keep their shells.
      for (ot::Solid* t : {&in, &out}) EXPECT_EQ(t->closed->rs_ptr->sr_ptr, t->closed);
      ASSERT_FALSE(kt::fake_lines_asked.empty());
      GeoPoint e = kt::fake_lines_asked.back().e;
      EXPECT_NEAR(e.x, bx.dir.x, 1e-6);
      EXPECT_NEAR(e.y, bx.dir.y, 1e-6);
      EXPECT_NEAR(e.z, bx.dir.z, 1e-6);
    }
}

// ---------------------------------------------------------------------------
// Faces sharing a surface

TEST_F(Relink, NeighbourOnTheSameSurface) {
  struct {
    const char* what;
    bool same_surface;
    int side;         // crack side of the split face; its mate is the neighbour
    bool has_surface;
    int whole;
  } cases[] = {
      {"neighbour on the same surface", true, 0, true, 0},
      {"neighbour on another surface", false, 0, true, 1},
      {"neighbour is the crack mate", true, 1, true, 1},
      {"neighbour is the mate, face on side 2", true, 2, true, 0},
      {"face without a surface", true, 0, false, 1},
  };
  for (const auto& c : cases) {
    kt::red_fake_install();
    Split s = split_square(new_region(), 0);
    Face* f = s.sq.f[0];
    put_on_plane(s, 0, false);
    if (!c.same_surface) kt::fake_put_on(s.newf, kt::fake_plane({0, 0, 0}, {0, 0, 1}, {0, 1, 0}));
    if (c.side != 0) kt::fake_set_crack(f, c.side, s.newf);
    if (!c.has_surface) red_sas_face = [](int, Attr_ptr, void*) -> intptr_t { return 0; };
    Edge* e = reinterpret_cast<Edge*>(1);
    EXPECT_EQ(red_i_surfface(f, &e), c.whole) << c.what;
    if (c.whole == 1) {
      EXPECT_EQ(e, nullptr) << c.what;
    } else {
      ASSERT_NE(e, nullptr) << c.what;
      Face *f0, *f1;
      EXPECT_EQ(red_i_manife(e, &f0, &f1), 1);
      EXPECT_TRUE((f0 == f && f1 == s.newf) || (f0 == s.newf && f1 == f)) << c.what;
    }
  }
}

}  // namespace
