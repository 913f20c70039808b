// Plane faces: making their frames from the boundary, the table
// functions on a face and the construction normal of a face, on plane
// faces of the real attribute schema.
#include <cmath>
#include <vector>

#include "Red/red_box.h"
#include "Red/red_ops.h"
#include "Red/red_planface.h"
#include "Red/red_region_incl.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"

namespace {

using PlaneFaceTest = GeoTest;

// The square 0 .. 4 in z = 1 as a plane face of its own.
struct Square {
  kt::GeoSolid s;
  Face* f = nullptr;
  Fgeomdesc_attr* desc = nullptr;
  GeoPoly* poly = nullptr;
};

// The descriptor and polygon are pointers into the face's own geometry, not copies, so a change
// made through them is seen by later queries on the face; the reversal test relies on this.
Square make_square(float scale = 1.0f, float z = 1.0f) {
  Square q;
  q.s = kt::geo_lamina({{0, 0, z}, {4 * scale, 0, z}, {4 * scale, 4 * scale, z}, {0, 4 * scale, z}});
  EXPECT_TRUE(q.s.ok);
  q.f = q.s.f.at(0);
  q.desc = red_face_geomdesc(q.f);
  q.poly = static_cast<GeoPoly*>(q.desc->data);
  return q;
}

TEST_F(PlaneFaceTest, NewFaceFramesRefuseBentAndDegeneratePolygons) {
  struct Case {
    std::vector<GeoPoint> pts;
    int result;
    const char* text;
  };
  // A rectangle that must be accepted, the same one with its last corner lifted to z = 3, and
  // three points on one line, whose edge vectors have a zero cross product and so give no normal.
  const Case cases[] = {
      {{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, 1, ""},
      {{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 3}}, 0,
       "RED-I-NON_PLANAR_POLYGON   red_facefunc : cannot add planar surface; the given  data do "
       "not form a planar polygon."},
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
       0,
       "RED-I-NULL_FACEFNC_NORMAL   red_facefunc : cannot add planar surface; a null  normal to "
       "face was computed."},
  };
  for (const Case& c : cases) {
    std::vector<GeoPoint> pts = c.pts;
    // The point set borrows the coordinates as a run of floats starting at the first x, so pts
    // must outlive vts and must not be resized while it is in use.
    Tplgy_pts vts{static_cast<int>(pts.size()), &pts[0].x};
    std::vector<Map_pnt> mp(pts.size());
    int r = -1;
    std::string out = printed([&] { r = red_vtxparvalplan(&vts, nullptr, mp.data()); });
    EXPECT_EQ(r, c.result) << out;
    EXPECT_NE(out.find(c.text), std::string::npos) << out;
    if (r == 1) {
      // Frame from the first vertex towards the last: lengths in the plane.
      EXPECT_NEAR(mp[2].u, 1.0f, 1e-5f);
      // The frame's first direction runs from (0, 0) to (0, 1), so the corner (2, 1) lies 1 along
      // u and 2 along v. The sign of v depends on which way the normal points, which is left open
      // here.
      EXPECT_NEAR(std::fabs(mp[2].v), 2.0f, 1e-5f);
      GeoPoint n;
      EXPECT_EQ(red_constrnormplan(&vts, nullptr, &n), 1);
      EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-6f);
      GeoPoint c0;
      red_constrpntplan(&vts, nullptr, &c0);
      EXPECT_FLOAT_EQ(c0.x, 1.0f);
      EXPECT_FLOAT_EQ(c0.y, 0.5f);
    }
  }
}

TEST_F(PlaneFaceTest, RayCountsOnlyBehindItsStart) {
  Square q = make_square();
  float tol[2];
  red_planmaptol(q.desc, tol);
  EXPECT_EQ(tol[0], 1.0f);
  EXPECT_EQ(tol[1], 1.0f);
  struct Case {
    GeoPoint d, e;
    int hit;
  };
  // The plane is z = 1. From z = 3 along +z it is met at parameter -2, which counts; from z = -3
  // at +4, which does not; a parameter of 0 still counts. The last line meets the plane at x = 5,
  // outside 0 .. 4.
  const Case cases[] = {
      {{1, 1, 3}, {0, 0, 1}, 1},   // meets it behind the start
      {{1, 1, -3}, {0, 0, 1}, 0},  // ahead
      {{1, 1, 1}, {0, 0, 1}, 1},   // at the start
      {{5, 1, 3}, {0, 0, 1}, 0},   // beside the face
  };
  for (const Case& c : cases) {
    GeoLine line{c.d, c.e};
    EXPECT_EQ(red_intsctlineplan(q.f->a_ptr, &line, nullptr), c.hit) << c.d.x << " " << c.d.z;
  }
  float box[6];
  red_planbox(q.f->a_ptr, box);
  const float want[6] = {0, 4, 0, 4, 1, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(box[i], want[i]) << i;
}

TEST_F(PlaneFaceTest, EvaluationProximityAndPick) {
  Square q = make_square();
  Map_pnt mp{};
  mp.x = 1;
  mp.y = 2;
  mp.z = 1.05f;
  mp.c_tol = 0.1f;
  ASSERT_EQ(red_i_planprox(q.desc, &mp), 1);
  EXPECT_FLOAT_EQ(mp.z, 1.0f);
  // Only u and v are carried over, so the position checked below has to come from the frame.
  Map_pnt back{};
  back.u = mp.u;
  back.v = mp.v;
  GeoPoint n;
  EXPECT_EQ(red_evalplan(q.desc, &back, 1, &n), 1);
  EXPECT_NEAR(back.x, 1.0f, 1e-5f);
  EXPECT_NEAR(back.y, 2.0f, 1e-5f);
  EXPECT_EQ(n.z, q.poly->n.z);
  mp.z = 1.5f;  // too far
  EXPECT_EQ(red_i_planprox(q.desc, &mp), 0);
  mp = Map_pnt{};
  mp.x = 6;  // beside the polygon
  // With z cleared to 0 the point is 1 from the plane, well inside this tolerance, so the refusal
  // comes from the outline alone: the tolerance does not widen the polygon.
  mp.c_tol = 10;
  EXPECT_EQ(red_i_planprox(q.desc, &mp), 0);

  GeoLine pick{{3, 1, 5}, {0, 0, -1}};
  float t = 0;
  Map_pnt hit{};
  ASSERT_EQ(red_hittestplan(q.desc, &pick, &t, &hit), 1);
  EXPECT_FLOAT_EQ(t, 4.0f);
  EXPECT_FLOAT_EQ(hit.x, 3.0f);
  pick.d.x = 7;
  EXPECT_EQ(red_hittestplan(q.desc, &pick, &t, &hit), 0);
}

TEST_F(PlaneFaceTest, ReversalTurnsVerticesAndNormal) {
  Square q = make_square();
  // Copied by value, because the reversal changes the polygon in place.
  GeoPoint n0 = q.poly->n;
  EXPECT_EQ(red_reverseplan(q.desc), 1);
  const GeoPoint* v = q.poly->verts;
  EXPECT_EQ(v[0].y, 4.0f);  // the former last vertex (0, 4, 1)
  EXPECT_EQ(v[0].x, 0.0f);
  EXPECT_EQ(v[3].x, 0.0f);
  EXPECT_EQ(v[3].y, 0.0f);
  EXPECT_EQ(q.poly->a.y, 4.0f);
  EXPECT_NEAR(q.poly->n.z, -n0.z, 1e-6f);
  GeoPoint n;
  red_planfacenorm(q.f->a_ptr, &n);
  EXPECT_NEAR(n.z, -n0.z, 1e-6f);
}

TEST_F(PlaneFaceTest, ConstructionNormalSkipsVertexLoops) {
  Square q = make_square();
  GeoPoint n;
  ASSERT_EQ(red_faceconstrnorm(q.f, &n), 1);
  Vertex* lone;
  Loop* vl;
  ASSERT_EQ(red_m_vl(q.f, &lone, &vl), 1);
  // Far off the plane z = 1, so the normal would tilt if this point took part, and the exact
  // comparisons below would fail.
  GeoPoint far{9, -7, 20};
  sas_vertex(SET_XYZ, sas_w(lone->a_ptr), sas_w(&far));
  GeoPoint with_loop;
  ASSERT_EQ(red_faceconstrnorm(q.f, &with_loop), 1);
  EXPECT_EQ(with_loop.x, n.x);
  EXPECT_EQ(with_loop.y, n.y);
  EXPECT_EQ(with_loop.z, n.z);
  EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-6f);
}

TEST_F(PlaneFaceTest, FlatPartInTheFreeRegionHasAModelBoxOnly) {
  kt::GeoSolid s = kt::geo_lamina({{1, 0, 0}, {5, 0, 0}, {5, 2, 0}, {1, 2, 0}});
  ASSERT_TRUE(s.ok);
  Region* r = s.outside;
  // A marker value outside the part's coordinates, so that an overwrite by the box computation
  // shows up.
  float region_box_before[6] = {7, 7, 7, 7, 7, 7};
  sas_region(SET_REGION_BOX, sas_w(r->a_ptr), sas_w(region_box_before));

  float c[3], h = -1;
  red_chk_modelbndbox(c, &h);
  EXPECT_FLOAT_EQ(h, 2.0f);  // half the larger extent, not 0
  EXPECT_FLOAT_EQ(c[0], 3.0f);
  EXPECT_FLOAT_EQ(c[1], 1.0f);
  EXPECT_FLOAT_EQ(c[2], 0.0f);
  float stored[6] = {0, 0, 0, 0, 0, 0};
  sas_geo_model(GET_GMODEL_BOX, sas_w(s.m->a_ptr), sas_w(stored));
  const float want[6] = {1, 5, 0, 2, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(stored[i], want[i]) << i;
  float rb[6];
  red_region_box(r, rb);
  EXPECT_EQ(rb[0], 7.0f);  // the free region's box is not stored

  // Both work on the GEO model and give the current level back.
  Model* msh;
  Region* mr;
  red_m_mr(&msh, &mr);
  sas_model(MAKE_MSH_MODEL, sas_w(msh->a_ptr));
  red_setmodel(MSH_MODEL);
  Model* cur = nullptr;
  red_getcurrmodel(&cur);
  ASSERT_EQ(cur, msh);
  red_chk_modelbndbox(c, &h);
  EXPECT_FLOAT_EQ(h, 2.0f);
  red_getcurrmodel(&cur);
  EXPECT_EQ(cur, msh);
  // Wider than the part itself: the result 5 = 10 / 2 shows that the size is taken from the stored
  // box, as measuring the part again would give 2 and a centre x of 3.
  float wide[6] = {0, 10, 0, 1, 0, 1};
  sas_geo_model(SET_GMODEL_BOX, sas_w(s.m->a_ptr), sas_w(wide));
  red_chk_modelsize(c, &h);
  EXPECT_FLOAT_EQ(h, 5.0f);
  EXPECT_FLOAT_EQ(c[0], 5.0f);
  red_getcurrmodel(&cur);
  EXPECT_EQ(cur, msh);
}

TEST_F(PlaneFaceTest, LoneVertexRegionHasItsPointBox) {
  Model* m;
  Region* r;
  red_m_mr(&m, &r);
  sas_model(MAKE_GEO_MODEL, sas_w(m->a_ptr));
  Shell* s;
  Vertex* v;
  red_m_sv(r, &s, &v);
  GeoPoint at{3, -2, 8};
  sas_vertex(SET_XYZ, sas_w(v->a_ptr), sas_w(&at));
  // A box grown from these zeros would keep 0 as a bound; the expected one has the vertex as both
  // bounds on each axis.
  float box[6] = {0, 0, 0, 0, 0, 0};
  red_chk_bndbox(r, box);
  const float want[6] = {3, 3, -2, -2, 8, 8};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(box[i], want[i]) << i;
}

TEST_F(PlaneFaceTest, ParameterBoxCoversTheHole) {
  Square q = make_square();
  float box[4];
  red_chk_parbndbox(q.f, box);
  EXPECT_EQ(box[1] - box[0], 4.0f);
  EXPECT_EQ(box[3] - box[2], 4.0f);
  // A hole reaching beyond the outer loop's parameters (its uses keep
  // their own (u, v)) widens the box.
  Vertex* hv[2];
  Loop* vl;
  ASSERT_EQ(red_m_vl(q.f, &hv[0], &vl), 1);
  Edge* he;
  // The lone vertex has no edge to be placed against, hence the null reference edge.
  ASSERT_EQ(red_mm_ev(hv[0], nullptr, UNSP, q.f, SAME, &he, &hv[1]), 1);
  // Every use of the hole's two vertices gets their (u, v).
  float uv[2][2] = {{-3, 1}, {1, 9}};
  for (int k = 0; k < 2; ++k) {
    // The uses of a vertex form a closed ring, so the walk stops on coming back to its head; a use
    // without attributes is given some before its (u, v) is set.
    Vertexuse* first = hv[k]->vvu_ptr;
    Vertexuse* vu = first;
    do {
      if (vu->a_ptr == nullptr) vu->a_ptr = sas_p<void>(sas_vertexuse(INSTANCE));
      sas_vertexuse(SET_UV, sas_w(vu->a_ptr), sas_w(uv[k]));
      vu = vu->vu_next;
    } while (vu != first);
  }
  red_chk_parbndbox(q.f, box);
  EXPECT_EQ(box[0], -3.0f);
  EXPECT_GE(box[3], 9.0f);
}
}  // namespace
