// One edge-use in the parameter plane: proximity of a point and the
// crossing test of the even-odd inclusion.
#include "Red/red_edge.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"

namespace {

using EdgeUse = GeoTest;

// Gives a vertex-use its own block with (u, v).
void set_uv(Vertexuse* vu, float u, float v) {
  if (vu->a_ptr == nullptr) vu->a_ptr = sas_p<void>(sas_vertexuse(INSTANCE));
  float uv[2] = {u, v};
  sas_vertexuse(SET_UV, sas_w(vu->a_ptr), sas_w(uv));
}

// An edge whose edge-use runs from (u0, v0) to (u1, v1).
Edgeuse* segment(float u0, float v0, float u1, float v1) {
  Model* m;
  Region* r;
  red_m_mr(&m, &r);
  Shell* s;
  Vertex* a;
  red_m_sv(r, &s, &a);
  Edge* e;
  Vertex* z;
  red_m_ev(a, r, &e, &z);
  Edgeuse* eu = e->eeu_ptr;
  set_uv(eu->euvu_ptr, u0, v0);
  set_uv(eu->eueu_mate_ptr->euvu_ptr, u1, v1);
  return eu;
}

Map_pnt at(float u, float v, float tol) {
  Map_pnt p{};
  p.u = u;
  p.v = v;
  p.mu_tol = p.mv_tol = tol;
  return p;
}

TEST_F(EdgeUse, ProximityMovesThePointOntoTheSegment) {
  struct Case {
    float u0, v0, u1, v1;  // the segment
    float u, v;            // the point
    int near;
    float u_after, v_after;
  };
  const Case cases[] = {
      // Nearly horizontal: only v moves, to the mean of the ends.
      {0, 1.0f, 4, 1.04f, 2.5f, 1.08f, 1, 2.5f, 1.02f},
      // Nearly vertical: only u moves.
      {3.0f, 0, 3.04f, 4, 2.95f, 1.0f, 1, 3.02f, 1.0f},
      // Diagonal: projected perpendicularly.
      {0, 0, 4, 4, 2.05f, 1.95f, 1, 2.0f, 2.0f},
      {4, 4, 0, 0, 2.05f, 1.95f, 1, 2.0f, 2.0f},
      // Falling diagonal.
      {0, 4, 4, 0, 2.05f, 2.05f, 1, 2.0f, 2.0f},
      // Outside the box grown by the tolerances.
      {0, 0, 4, 4, 4.2f, 4.2f, 0, 4.2f, 4.2f},
      // Inside the box, but off the band along the segment.
      {0, 0, 4, 4, 3.0f, 1.0f, 0, 3.0f, 1.0f},
      // Just beyond an end: projected, then held in the box.
      {0, 0, 4, 4, 4.05f, 4.0f, 1, 4.0f, 4.0f},
  };
  for (const Case& c : cases) {
    Edgeuse* eu = segment(c.u0, c.v0, c.u1, c.v1);
    Map_pnt p = at(c.u, c.v, 0.1f);
    EXPECT_EQ(red_eu_proxmty(eu, &p), c.near) << c.u << " " << c.v;
    EXPECT_NEAR(p.u, c.u_after, 1e-5f) << c.u << " " << c.v;
    EXPECT_NEAR(p.v, c.v_after, 1e-5f) << c.u << " " << c.v;
  }
}

TEST_F(EdgeUse, CrossingCountsTheLowerEndNotTheUpper) {
  struct Case {
    float u, v;
    int counted;
  };
  // The segment (2, 0) -> (4, 4); the ray runs towards decreasing u.
  const Case cases[] = {
      {5, 0, 1},   // level with the lower end
      {5, 4, 0},   // level with the upper end
      {5, 2, 1},   // right of the segment
      {1, 2, 0},   // left of it
      {3, 2, 1},   // on it
      {5, -1, 0},  // below
  };
  for (bool reversed : {false, true}) {
    Edgeuse* eu = reversed ? segment(4, 4, 2, 0) : segment(2, 0, 4, 4);
    for (const Case& c : cases) {
      Map_pnt p = at(c.u, c.v, 0.0f);
      EXPECT_EQ(red_eu_intrct(eu, &p), c.counted) << c.u << " " << c.v << " " << reversed;
    }
  }
  Map_pnt p = at(5, 1, 0.0f);
  EXPECT_EQ(red_eu_intrct(segment(0, 1, 4, 1), &p), 0);  // horizontal
}

}  // namespace
