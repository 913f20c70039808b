// Tearing through the five levels on the real attribute schema: an
// interior face of the split box, the edges at the mouth of its thin
// region and its corners, a wire edge, and the refusals that change no
// level.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "Red/red_addvert.h"
#include "Red/red_ops.h"
#include "Red/red_ring.h"
#include "Red/red_tear.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"
#include "support/red_if_fixtures.h"
#include "support/red_meshbuild.h"
#include "support/red_o3t_fixtures.h"

namespace {

class TearLevels : public GeoTest {
 protected:
  // The base fixture comes up first, then reports are caught from there on, which lets the tests
  // end by requiring that none was made.
  void SetUp() override {
    GeoTest::SetUp();
    red_catch_reports();
  }
};

// Two views of the state: descriptors in use per kind, and the entity counts of each level. The
// second would show a gain on one level hidden by a loss on another.
struct Snapshot {
  std::vector<int> used;
  std::vector<kt::RedCounts> levels;
  bool operator==(const Snapshot& o) const { return used == o.used && levels == o.levels; }
};
Snapshot snapshot() { return {kt::red_used_kinds(), kt::red_all_counts()}; }

// For k from 1 to 4, gives the region one level above r, which must belong to level k. Slot 0 is a
// filler, as level 0 has nothing above it.
Region* region_up(Region* r, int k) {
  static const int up[5] = {0, GET_D_G_PTR, GET_S_D_PTR, GET_V_S_PTR, GET_M_V_PTR};
  return reinterpret_cast<Region*>(kt::red_lv(REGION, GEO_MODEL + k, up[k], r->a_ptr));
}

// The opposite step, for k from 0 to 3. The table ends there because level 4 has nothing below it,
// hence the k < 4 test at the call.
Region* region_down(Region* r, int k) {
  static const int down[4] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};
  return reinterpret_cast<Region*>(kt::red_lv(REGION, GEO_MODEL + k, down[k], r->a_ptr));
}

// Copied into a vector so that two boxes can be compared with a single EXPECT_EQ.
std::vector<float> face_box(Face* f) {
  float b[4] = {0, 0, 0, 0};
  red_sas_face(GET_FACE_BOX, f->a_ptr, b);
  return {b[0], b[1], b[2], b[3]};
}

int shell_count(Region* r) {
  int n = 0;
  red_g_nsr(r, &n);
  return n;
}

TEST_F(TearLevels, InteriorFaceGivesAFaceAndARegionOnEveryLevel) {
  kt::RedTornBox b = kt::red_torn_box();
  ASSERT_TRUE(b.ok);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    // The counts are faces, edges, vertices and regions. The face tear adds one face and one
    // region to the split box, while the copy shares the existing edges and vertices: 11 faces and
    // 3 regions become 12 and 4.
    EXPECT_EQ(kt::red_counts(k), (kt::RedCounts{12, 20, 12, 4}));
    Face* f = kt::red_face_at(b.face, k);
    Face* copy = kt::red_face_at(b.copy, k);
    Region* thin = kt::red_region_at(b.thin, k);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(thin, nullptr);
    EXPECT_NE(copy, f);
    // The thin region comes last and lies between the face and its copy.
    EXPECT_EQ(kt::red_level_regions(k).back(), thin);
    // The two regions of a face may come back in either order, so both places are tried.
    Region *a = nullptr, *c = nullptr;
    red_g_rf(copy, &a, &c);
    EXPECT_TRUE(a == thin || c == thin);
    red_g_rf(f, &a, &c);
    EXPECT_TRUE(a == thin || c == thin);
    if (k > 0) {
      // The thin regions must be linked with each other across levels, not just exist on each.
      EXPECT_EQ(region_up(thin, k), kt::red_region_at(b.thin, k - 1));
    }
    // The copy has the face's surface and parameter box.
    EXPECT_EQ(kt::red_face_surface(copy), kt::red_face_surface(b.face));
    EXPECT_EQ(face_box(copy), face_box(f));
    // The box pairs minimum and maximum for x, y and z: x runs from 0.5 to 0.5, so the region has
    // no thickness.
    EXPECT_EQ(kt::red_region_box(thin), (std::vector<float>{0.5f, 0.5f, 0, 1, 0, 1}));
  }
  // The new region has material number -1.
  EXPECT_EQ(kt::red_lv(REGION, GEO_MODEL, GET_MATNUM, b.thin->a_ptr), -1);
  EXPECT_TRUE(red_reports().empty());
}

TEST_F(TearLevels, MouthEdgeRemovesTheThinRegionOnEveryLevel) {
  kt::RedTornBox b = kt::red_torn_box();
  ASSERT_TRUE(b.ok);
  // Kept from before the tear, because the thin regions can no longer be looked up afterwards.
  // Their old addresses are then only compared, not followed.
  Region* thin[5];
  Region* free_r[5];
  for (int k = 0; k < 5; ++k) {
    thin[k] = kt::red_region_at(b.thin, k);
    free_r[k] = kt::red_level_regions(k).front();
  }
  int rkill = -1;
  ASSERT_EQ(kt::red_tear_box_edge(b, 0, &rkill), 1);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(rkill, 1);
  ASSERT_NE(b.new_edge[0], nullptr);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    // One more edge, 20 to 21, and one region fewer, 4 to 3. Faces and vertices are untouched.
    EXPECT_EQ(kt::red_counts(k), (kt::RedCounts{12, 21, 12, 3}));
    std::vector<Region*> rs = kt::red_level_regions(k);
    EXPECT_EQ(std::count(rs.begin(), rs.end(), thin[k]), 0);
    EXPECT_EQ(rs.front(), free_r[k]);
    // The free regions stay linked level to level.
    if (k < 4) {
      EXPECT_EQ(region_down(free_r[k], k), free_r[k + 1]);
    }
    if (k > 0) {
      EXPECT_EQ(region_up(free_r[k], k), free_r[k - 1]);
    }
    // The copy's side left the edge for the new one.
    Edge* ne = kt::red_edge_at(b.new_edge[0], k);
    ASSERT_NE(ne, nullptr);
    int n = 0;
    red_g_nradial_eue(ne, &n);
    // The four faces round the mouth edge divide evenly: the old and the new edge keep two each.
    EXPECT_EQ(n, 2);
    red_g_nradial_eue(kt::red_edge_at(b.edge[0], k), &n);
    EXPECT_EQ(n, 2);
  }
  EXPECT_TRUE(red_reports().empty());
}

TEST_F(TearLevels, EdgesThenCornersOpenTheBoxInTwo) {
  // Whichever side's uses move to the new corners.
  for (bool side_a : {false, true}) {
    SCOPED_TRACE(testing::Message() << "side " << (side_a ? "A" : "B") << " moving");
    // Each pass needs a fresh box, since the previous one has been torn apart.
    kt::geo_clear();
    kt::geo_init();
    kt::RedTornBox b = kt::red_torn_box();
    ASSERT_TRUE(b.ok);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << "edge " << i);
      int rkill = -1;
      ASSERT_EQ(kt::red_tear_box_edge(b, i, &rkill), 1);
      // The first edge joins the thin region to the free one and removes it. The other three are
      // torn with the free region already on both sides, so no region is left to remove.
      EXPECT_EQ(rkill, i == 0 ? 1 : 0);
      EXPECT_MODEL_SOUND();
    }
    // Four torn edges: 20 + 4 = 24. The corners are still shared, so vertices stay at 12.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(kt::red_counts(k), (kt::RedCounts{12, 24, 12, 3})) << k;
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << "corner " << i);
      // Corners follow the edges. While an edge is shared, the faces at its end cannot be divided
      // between two vertices without splitting that edge's ends.
      ASSERT_EQ(kt::red_tear_box_corner(b, i, side_a), 1);
      EXPECT_MODEL_SOUND();
      ASSERT_NE(b.new_corner[i], nullptr);
      // Tearing changes connections only: the new corner sits at the old position, checked on the
      // first and the last level.
      EXPECT_EQ(kt::red_xyz(b.new_corner[i]).x, 0.5f);
      EXPECT_EQ(kt::red_xyz(kt::red_vertex_at(b.new_corner[i], 4)).x, 0.5f);
    }
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(testing::Message() << "level " << k);
      EXPECT_EQ(kt::red_counts(k), (kt::RedCounts{12, 24, 16, 3}));
      // The two halves are two shells of the free region now.
      EXPECT_EQ(shell_count(kt::red_level_regions(k).front()), 2);
    }
  }
  EXPECT_TRUE(red_reports().empty());
}

TEST_F(TearLevels, WireEdgeGivesOneSegmentEdgesAndNoGeometryBelowSrg) {
  kt::MbModel m = kt::mb_five_twins({{0, 0, 0}, {2, 0, 0}}, false);
  ASSERT_TRUE(m.ok);
  Edge* e = m.lv[0].pieces[0].e(0, 1);
  ASSERT_NE(e, nullptr);
  // Must precede the next line, which takes the free region from the current model.
  red_setmodel(GEO_MODEL);
  Region* fr = curr_model->mr_ptr;
  Edge* ne = nullptr;
  int rkill = -1;
  ASSERT_EQ(
      red_tear_ge(e, nullptr, fr, fr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, &ne, &rkill),
      1);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(rkill, 0);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    EXPECT_EQ(kt::red_counts(k).edges, 2);
    Edge* x = kt::red_edge_at(ne, k);
    ASSERT_NE(x, nullptr);
    EXPECT_NE(x, kt::red_edge_at(e, k));
    Vertexuse* vu1 = nullptr;
    Vertexuse* vu2 = nullptr;
    red_g_vue(x, &vu1, &vu2);
    // The parameter runs from 0 at the first end to 1 at the second on every level, which makes
    // the new edge one segment.
    EXPECT_EQ(kt::red_uv_of(vu1), std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(kt::red_uv_of(vu2), std::make_pair(1.0f, 0.0f));
    const intptr_t type = red_sas_edge(GET_E_GEOTYPE, x->a_ptr, 0, 0);
    // Levels 0 to 2 repeat the geometry type of e; levels 3 and 4 carry none and answer FREE_GEOT.
    if (k <= 2)
      EXPECT_EQ(type, red_sas_edge(GET_E_GEOTYPE, e->a_ptr, 0, 0));
    else
      EXPECT_EQ(type, FREE_GEOT);
  }
  // Gives the comparison above its meaning: with a free e, the upper levels would match even if no
  // geometry had been passed on.
  EXPECT_NE(red_sas_edge(GET_E_GEOTYPE, e->a_ptr, 0, 0), FREE_GEOT);
}

// A vertex loop vertex torn on every level gives a second vertex loop
// whose uses carry the parameters of the torn vertex's first use; a lone
// vertex in a region gives a shell vertex with the shell parameters.
TEST_F(TearLevels, LoopAndShellVerticesTakeTheirParametersOnEveryLevel) {
  Face* geo = nullptr;
  ASSERT_EQ(kt::red_plane_face({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, &geo), 1);
  Map_pnt pt{};
  pt.c_tol = 1e-4f;
  // A point inside the 2 by 1 rectangle and off its corner, so the vertex becomes a loop of its
  // own with parameters other than zero.
  pt.x = 1.5f;
  pt.y = 0.25f;
  Vertex* v = nullptr;
  ASSERT_EQ(red_a_gv(FACE, 0, &pt, &v, geo), 1);
  Vertex* nv = nullptr;
  red_setmodel(GEO_MODEL);
  ASSERT_EQ(red_tear_gv(v, 0, nullptr, nullptr, nullptr, nullptr, nullptr, &nv), 1);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    Vertex* x = kt::red_vertex_at(v, k);
    Vertex* y = kt::red_vertex_at(nv, k);
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    ASSERT_NE(x, y);
    const std::pair<float, float> want = kt::red_uv_of(x->vvu_ptr);
    // Without this, a new use left at zero parameters could pass as a correct copy.
    EXPECT_NE(want, std::make_pair(0.0f, 0.0f));
    std::vector<Vertexuse*> us = red_ring_list(y->vvu_ptr, &Vertexuse::vu_next);
    // One use for each side of the face, and both must carry the same parameters.
    ASSERT_EQ(us.size(), 2u);
    for (Vertexuse* u : us) {
      EXPECT_EQ(u->upptr, LOOPUSE);
      EXPECT_EQ(kt::red_uv_of(u), want);
    }
  }

  kt::geo_clear();
  kt::geo_init();
  ASSERT_TRUE(kt::red_unit_cube().ok);
  // Region 0 of a level is the free region, so index 1 is the inside of the cube.
  Region* solid = kt::red_level_regions(0)[1];
  // Reset so that nothing from the face point carries over; the tolerance has to be set again.
  pt = Map_pnt{};
  pt.c_tol = 1e-4f;
  pt.x = pt.y = pt.z = 0.5f;
  ASSERT_EQ(red_a_gv(REGION, 0, &pt, &v, solid), 1);
  red_setmodel(GEO_MODEL);
  ASSERT_EQ(red_tear_gv(v, 0, nullptr, nullptr, nullptr, nullptr, nullptr, &nv), 1);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    Vertex* x = kt::red_vertex_at(v, k);
    Vertex* y = kt::red_vertex_at(nv, k);
    ASSERT_NE(y, nullptr);
    ASSERT_NE(x, y);
    Vertexuse* u = y->vvu_ptr;
    ASSERT_EQ(u->upptr, SHELL);
    EXPECT_EQ(u->vu_next, u);
    // Same region but separate shells: each lone vertex forms a shell by itself.
    EXPECT_NE(u->up.vus_ptr, x->vvu_ptr->up.vus_ptr);
    EXPECT_EQ(u->up.vus_ptr->sr_ptr, kt::red_level_regions(k)[1]);
    // A vertex held by a shell lies on no surface, so its parameters are plain zeros.
    EXPECT_EQ(kt::red_uv_of(u), std::make_pair(0.0f, 0.0f));
    EXPECT_NEAR(kt::red_xyz(y).x, 0.5f, 1e-6f);
  }
  EXPECT_TRUE(red_reports().empty());
}

TEST_F(TearLevels, RefusalsChangeNoLevel) {
  using Call = std::function<int()>;
  struct Case {
    const char* name;
    std::function<Call()> build;
  };
  // Static so that the addresses stay valid after the builder returns, when the refused call
  // finally runs.
  static Face* nf;
  static Loop* nl;
  static Shell* ns;
  static Region* nr;
  static Edge* ne;
  static int rkill;
  std::vector<Case> cases = {
      {"face on the free region",
       []() -> Call {
         kt::RedSplitBox box = kt::red_split_box();
         Face* f = nullptr;
         kt::red_add_interface(0, kt::red_square_at_x(0.5f), &f);
         // x_low is an outer wall, not the interface just added at x = 0.5, so one of its sides
         // borders the free region.
         return [box] { return red_tear_gf(box.x_low, &nf, &nl, &ns, &nr); };
       }},
      {"edge with its start face in neither region",
       []() -> Call {
         kt::RedTornBox b = kt::red_torn_box();
         // The face's uses lie in the thin region and in A.
         return [b] {
           return red_tear_ge(b.edge[0], b.face, b.free_region, b.free_region, 0, nullptr, nullptr,
                              nullptr, nullptr, nullptr, &ne, &rkill);
         };
       }},
      {"corner with every use listed",
       []() -> Call {
         kt::RedTornBox b = kt::red_torn_box();
         return [b] {
           // Collecting over all faces of level 0 lists every edge-hanging use of the corner,
           // which would leave the old vertex with none.
           const std::vector<Face*> faces = kt::red_level_faces(0);
           std::vector<Vertexuse*> all =
               kt::red_moving_vertexuses(b.corner[0], std::set<Face*>(faces.begin(), faces.end()));
           Vertex* v = nullptr;
           return red_tear_gv(b.corner[0], static_cast<int>(all.size()), all.data(), all.data(),
                              all.data(), all.data(), all.data(), &v);
         };
       }},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::geo_clear();
    kt::geo_init();
    Call refused = c.build();
    EXPECT_MODEL_SOUND();
    // Taken after the build, which may itself have torn a face, so only the refused call is
    // measured.
    const Snapshot before = snapshot();
    EXPECT_EQ(refused(), 0);
    EXPECT_MODEL_SOUND();
    EXPECT_TRUE(snapshot() == before);
  }
  // The refusals show in the return value alone; no report goes with them.
  EXPECT_TRUE(red_reports().empty());
}

}  // namespace
