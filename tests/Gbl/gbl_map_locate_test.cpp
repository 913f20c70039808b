// Locating the faces that carry a mapped point goes through the model's
// face index; it answers what the walk over every face of the level
// answers: on cracked blocks at every level, and on a slab whose top is a
// grid of faces sharing surfaces, through deleted, added and re-surfaced
// faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Err/err.h"
#include "Gbl/gbl_map.h"
#include "Red/red.h"
#include "Red/red_index.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Utl/utl_mem.h"
#include "support/crack_blocks.h"
#include "support/geo_models.h"
#include "support/red_fixtures.h"

namespace {

GeoPoint P(float x, float y, float z) { return GeoPoint{x, y, z}; }

std::string id(Face* f) { return f ? std::to_string(f->cnt) : "none"; }

std::string point_text(const Map_pnt& m) {
  char buf[160];
  std::snprintf(buf, sizeof buf, " (%.6g %.6g %.6g | %.6g %.6g)", m.x, m.y, m.z, m.u, m.v);
  return buf;
}

// Runs a look-up through the index, then walking every face; both must
// answer the same.
template <class Lookup>
void expect_as_walk(Lookup lookup, const std::string& what) {
  const std::string indexed = lookup();
  red_index_walk_only = 1;
  const std::string walked = lookup();
  red_index_walk_only = 0;
  EXPECT_EQ(indexed, walked) << what;
}

// Both face look-ups of a point mapped onto surface d (then moved by du,
// dv in its parameters), as text; "far" when the point is not near d.
std::string locate(int level, Fgeomdesc_attr* d, GeoPoint p, float tol, float du, float dv) {
  Map_pnt m{};
  m.c_tol = tol;
  m.x = p.x;
  m.y = p.y;
  m.z = p.z;
  if (!d->geo_func->proxmty_func(d, &m)) return "far";
  float ratio[2] = {0.0f, 0.0f};
  d->geo_func->maptol_func(d, ratio);
  m.mu_tol = ratio[0] * tol;
  m.mv_tol = ratio[1] * tol;
  m.u += du;
  m.v += dv;
  Map_pnt one = m;
  Face* f = nullptr;
  std::string out = std::to_string(gbl_chk_mapface(level, &one, d, &f)) + " " + id(f) +
                    point_text(one) + " /";
  Map_pnt all = m;
  Face* list[8] = {};
  int n = 8;
  out += std::to_string(gbl_chk_allmapfaces(level, &all, d, &n, list));
  for (int i = 0; i < n; ++i) out += " " + id(list[i]);
  return out + point_text(all);
}

std::string hit_text(int level, Pick_pnt pick) {
  Map_pnt* list = nullptr;
  int count = 0;
  std::string out = std::to_string(gbl_hit_face(level, &pick, &list, &count));
  for (int i = 0; i < count; ++i) out += " " + id(list[i].face) + point_text(list[i]);
  if (list) utl_free(list);
  return out;
}

std::vector<Fgeomdesc_attr*> all_surfaces() {
  std::vector<Fgeomdesc_attr*> out;
  Fgeomdesc_attr* first = sas_g_surf(FIRST);
  for (Fgeomdesc_attr* d = first; d;) {
    out.push_back(d);
    d = sas_g_surf(NEXT);
    if (d == first) break;
  }
  return out;
}

class GblMapLocate : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::geo_init();
    red_set_qlevel(0);
  }
  void TearDown() override {
    red_index_walk_only = 0;
    kt::geo_clear();
    err_reset();
  }
};

// The grid slab of k x k squares (support/geo_models.h): one plane over
// the whole top shared by the squares of rows j % 3 != 2; the others keep
// planes of their own.
struct Slab {
  kt::GeoSolid solid;
  std::vector<Face*> top;  // square (i, j) at i * k + j
  Face* carrier = nullptr;  // a face on the shared surface
  Fgeomdesc_attr* shared = nullptr;
};

void share_surface(Face* f, Face* carrier) { ASSERT_EQ(kt::geo_share_surface(f, carrier), 1); }

Slab slab(int k) {
  Slab s;
  s.solid = kt::geo_grid_slab(k, true, [](int, int j) { return j % 3 == 2; });
  if (!s.solid.ok) return s;
  s.top.assign(s.solid.f.begin(), s.solid.f.begin() + k * k);
  s.carrier = s.top[0];
  s.shared = red_face_geomdesc(s.carrier);
  return s;
}

// Every look-up over a lattice of points on the top (step 0.5, a margin
// of one step round it), on each surface near the point, with the point
// moved off by less than, and by more than, the tolerance.
void expect_slab_as_walk(int k, const std::string& stage) {
  const float tol = 1e-3f;
  const float shifts[][2] = {{0, 0}, {6e-4f, 0}, {0, -6e-4f}, {2e-3f, 2e-3f}};
  const std::vector<Fgeomdesc_attr*> surfs = all_surfaces();
  for (int a = -1; a <= 2 * k + 1; ++a)
    for (int b = -1; b <= 2 * k + 1; ++b) {
      const GeoPoint p = P(0.5f * a, 0.5f * b, 0.0f);
      for (Fgeomdesc_attr* d : surfs)
        for (const auto& s : shifts)
          expect_as_walk([&] { return locate(GEO, d, p, tol, s[0], s[1]); },
                         stage + " at " + std::to_string(a) + "," + std::to_string(b));
      const GeoPoint q = P(0.5f * a + 0.25f, 0.5f * b + 0.125f, 0.0f);
      Pick_pnt down{P(q.x, q.y, 0.5f), P(q.x, q.y, -0.5f), 0.01f, 0.01f};
      expect_as_walk([&] { return hit_text(GEO, down); },
                     stage + " ray at " + std::to_string(a) + "," + std::to_string(b));
    }
}

TEST_F(GblMapLocate, ManyFacesSharingSurfacesAreFoundAsByTheWalk) {
  const int k = 9;
  Slab s = slab(k);
  ASSERT_TRUE(s.solid.ok);
  ASSERT_NE(s.shared, nullptr);
  // The index answers (else both runs would walk).
  Map_pnt m{};
  m.u = m.v = 2.5f;
  m.mu_tol = m.mv_tol = 1e-3f;
  std::vector<Face*> near;
  red_setmodel(GEO_MODEL);
  ASSERT_EQ(red_index_surface_faces(s.shared, &m, &near), 1);
  EXPECT_LT(near.size(), 8u);
  expect_slab_as_walk(k, "as built");

  // A new face over four squares (first in model order now) put onto the
  // shared surface, faces deleted, and a row moved onto the shared surface.
  kt::GeoSolid extra =
      kt::geo_lamina({P(2.5f, 2.5f, 0), P(4.5f, 2.5f, 0), P(4.5f, 4.5f, 0), P(2.5f, 4.5f, 0)},
                     s.solid.outside);
  ASSERT_TRUE(extra.ok);
  share_surface(extra.f[0], s.carrier);
  expect_slab_as_walk(k, "face added");
  for (int i : {1, 3 * k + 4, k * k - 2}) ASSERT_EQ(red_k_f(s.top[i], SAME), 1) << i;
  expect_slab_as_walk(k, "faces deleted");
  for (int i = 0; i < k; ++i) share_surface(s.top[i * k + 2], s.carrier);
  expect_slab_as_walk(k, "row re-surfaced");
  // Where the new face lies over a square both carry the point; the new
  // face, first in model order, is the face.
  Map_pnt mid{};
  mid.c_tol = 1e-3f;
  mid.x = 3.2f, mid.y = 3.7f;
  ASSERT_EQ(s.shared->geo_func->proxmty_func(s.shared, &mid), 1);
  mid.mu_tol = mid.mv_tol = 1e-3f;
  Map_pnt copy = mid;
  Face* f = nullptr;
  ASSERT_EQ(gbl_chk_mapface(GEO, &copy, s.shared, &f), 1);
  EXPECT_EQ(f, extra.f[0]);
  Face* both[4] = {};
  int n = 4;
  ASSERT_EQ(gbl_chk_allmapfaces(GEO, &mid, s.shared, &n, both), 1);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(both[0], extra.f[0]);
  EXPECT_EQ(both[1], s.top[3 * k + 3]);
}

class GblMapLocateCracks : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::crk_blocks_init();
  }
  void TearDown() override {
    red_index_walk_only = 0;
    kt::crk_blocks_clear();
    err_reset();
  }
};

// Closest faces and ray picks over the unit block and its crack plane at
// every level.
void expect_block_as_walk(float crack_x, const std::string& what) {
  std::vector<GeoPoint> pts;
  for (int i = 0; i <= 8; ++i)
    for (int j = 0; j <= 8; ++j)
      for (float x : {0.0f, crack_x, 1.0f}) {
        const float a = 0.125f * i, b = 0.125f * j;
        pts.push_back(P(x, a, b));
        pts.push_back(P(a, x, b));
        pts.push_back(P(a, b, x));
      }
  for (int level = GEO; level <= MSH; ++level) {
    for (const GeoPoint& p : pts) {
      const std::string where = what + " level " + std::to_string(level) + " at " +
                                std::to_string(p.x) + "," + std::to_string(p.y) + "," +
                                std::to_string(p.z);
      expect_as_walk(
          [&] {
            float tol = 1e-3f;
            GeoPoint q = p;
            Map_pnt m{};
            const int r = gbl_clstpt_face(level, &tol, &q, &m, 0);
            return std::to_string(r) + " " + id(m.face) + point_text(m);
          },
          where);
      Pick_pnt along_x{P(-0.5f, p.y + 0.01f, p.z + 0.02f), P(1.5f, p.y + 0.01f, p.z + 0.02f),
                       0.005f, 0.005f};
      expect_as_walk([&] { return hit_text(level, along_x); }, where + " ray");
    }
  }
}

TEST_F(GblMapLocateCracks, CrackedBlocksAtEveryLevelAreFoundAsByTheWalk) {
  ASSERT_TRUE(kt::crk_penny_fan_block(6, 0.2f, 2).ok);
  expect_block_as_walk(0.25f, "penny");
}

TEST_F(GblMapLocateCracks, ThroughCrackAtEveryLevelIsFoundAsByTheWalk) {
  ASSERT_TRUE(kt::crk_through_block().ok);
  expect_block_as_walk(0.5f, "through crack");
}

}  // namespace
