// Plane faces: making their frames from the boundary, the table
// functions on a face and the construction normal of a face.
#include <cmath>
#include <map>

#include "Red/red_box.h"
#include "Red/red_planface.h"
#include "Red/red_region_incl.h"
#include "red_ops_testing.h"
#include "support/fake_geom.h"

namespace {



std::map<Attr_ptr, Face*> faces_of_blocks;
Face* face_of(Attr_ptr a) {
  auto it = faces_of_blocks.find(a);
  return it == faces_of_blocks.end() ? nullptr : it->second;
}

const facegeomfunc plane_table = [] {
  facegeomfunc t{};
  t.maptol_func = red_planmaptol;
  t.bndbox_func = red_planbox;
  t.intsctline_func = red_intsctlineplan;
  t.eval_func = red_evalplan;
  t.proxmty_func = red_i_planprox;
  t.hit_func = red_hittestplan;
  t.facenorm_func = red_planfacenorm;
  t.reverse_func = red_reverseplan;
  return t;
}();

// The square 0 .. 4 in z = 1 as a plane face of a real polygon.
struct Square {
  ot::Solid s;
  Face* f;
  GeoPoint verts[4] = {{0, 0, 1}, {4, 0, 1}, {4, 4, 1}, {0, 4, 1}};
  GeoPoly poly{};
  Fgeomdesc_attr desc{};
};

void make_square(Square& q) {
  Model* m;
  Region* r;
  red_m_mr(&m, &r);
  kt::red_fake_set_level(m, GEO_MODEL);
  q.s = ot::solid(r, {q.verts[0], q.verts[1], q.verts[2], q.verts[3]}, {{0, 1, 2, 3}});
  q.f = q.s.f[0];
  q.poly.n_verts = 4;
  q.poly.verts = q.verts;
  GeoGenPoly(&q.poly.n_verts, q.verts, &q.poly);
  q.desc.geo_type = PLAN_FACE;
  q.desc.geo_func = &plane_table;
  q.desc.data = &q.poly;
  kt::fake_put_on(q.f, &q.desc);
  faces_of_blocks[q.f->a_ptr] = q.f;
}

class PlaneFaceTest : public RedTest {
 protected:
  void SetUp() override {
    RedTest::SetUp();
    kt::fake_geom_install();
    faces_of_blocks.clear();
    red_att_face = face_of;
  }
  void TearDown() override {
    red_sas_geo_model = [](int, Attr_ptr, void*) -> intptr_t { return 0; };
    red_att_face = [](Attr_ptr) -> Face* { return nullptr; };
    RedTest::TearDown();
  }
};

TEST_F(PlaneFaceTest, NewFaceFramesRefuseBentAndDegeneratePolygons) {
  struct Case {
    std::vector<GeoPoint> pts;
    int result;
    const char* text;
  };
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
    Tplgy_pts vts{static_cast<int>(pts.size()), &pts[0].x};
    std::vector<Map_pnt> mp(pts.size());
    int r = -1;
    std::string out = printed([&] { r = red_vtxparvalplan(&vts, nullptr, mp.data()); });
    EXPECT_EQ(r, c.result) << out;
    EXPECT_NE(out.find(c.text), std::string::npos) << out;
    if (r == 1) {
      // Frame from the first vertex towards the last: lengths in the plane.
      EXPECT_NEAR(mp[2].u, 1.0f, 1e-5f);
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
  Square q;
  make_square(q);
  float tol[2];
  red_planmaptol(&q.desc, tol);
  EXPECT_EQ(tol[0], 1.0f);
  EXPECT_EQ(tol[1], 1.0f);
  struct Case {
    GeoPoint d, e;
    int hit;
  };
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
  Square q;
  make_square(q);
  Map_pnt mp{};
  mp.x = 1;
  mp.y = 2;
  mp.z = 1.05f;
  mp.c_tol = 0.1f;
  ASSERT_EQ(red_i_planprox(&q.desc, &mp), 1);
  EXPECT_FLOAT_EQ(mp.z, 1.0f);
  Map_pnt back{};
  back.u = mp.u;
  back.v = mp.v;
  GeoPoint n;
  EXPECT_EQ(red_evalplan(&q.desc, &back, 1, &n), 1);
  EXPECT_NEAR(back.x, 1.0f, 1e-5f);
  EXPECT_NEAR(back.y, 2.0f, 1e-5f);
  EXPECT_EQ(n.z, q.poly.n.z);
  mp.z = 1.5f;  // too far
  EXPECT_EQ(red_i_planprox(&q.desc, &mp), 0);
  mp = Map_pnt{};
  mp.x = 6;  // beside the polygon
  mp.c_tol = 10;
  EXPECT_EQ(red_i_planprox(&q.desc, &mp), 0);

  GeoLine pick{{3, 1, 5}, {0, 0, -1}};
  float t = 0;
  Map_pnt hit{};
  ASSERT_EQ(red_hittestplan(&q.desc, &pick, &t, &hit), 1);
  EXPECT_FLOAT_EQ(t, 4.0f);
  EXPECT_FLOAT_EQ(hit.x, 3.0f);
  pick.d.x = 7;
  EXPECT_EQ(red_hittestplan(&q.desc, &pick, &t, &hit), 0);
}

TEST_F(PlaneFaceTest, ReversalTurnsVerticesAndNormal) {
  Square q;
  make_square(q);
  GeoPoint n0 = q.poly.n;
  EXPECT_EQ(red_reverseplan(&q.desc), 1);
  EXPECT_EQ(q.verts[0].y, 4.0f);  // the former last vertex (0, 4, 1)
  EXPECT_EQ(q.verts[0].x, 0.0f);
  EXPECT_EQ(q.verts[3].x, 0.0f);
  EXPECT_EQ(q.verts[3].y, 0.0f);
  EXPECT_EQ(q.poly.a.y, 4.0f);
  EXPECT_NEAR(q.poly.n.z, -n0.z, 1e-6f);
  GeoPoint n;
  red_planfacenorm(q.f->a_ptr, &n);
  EXPECT_NEAR(n.z, -n0.z, 1e-6f);
}

TEST_F(PlaneFaceTest, ConstructionNormalSkipsVertexLoops) {
  Square q;
  make_square(q);
  GeoPoint n;
  ASSERT_EQ(red_faceconstrnorm(q.f, &n), 1);
  Vertex* lone;
  Loop* vl;
  ASSERT_EQ(red_m_vl(q.f, &lone, &vl), 1);
  kt::fake_set_xyz(lone, {9, -7, 20});
  GeoPoint with_loop;
  ASSERT_EQ(red_faceconstrnorm(q.f, &with_loop), 1);
  EXPECT_EQ(with_loop.x, n.x);
  EXPECT_EQ(with_loop.y, n.y);
  EXPECT_EQ(with_loop.z, n.z);
  EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-6f);
}


// The GEO model boxes stored, by the model's block.
std::map<Attr_ptr, std::vector<float>> model_boxes;
intptr_t geo_model_boxes(int message, Attr_ptr a, void* data) {
  auto* box = static_cast<float*>(data);
  if (message == SET_GMODEL_BOX) model_boxes[a].assign(box, box + 6);
  if (message == GET_GMODEL_BOX && model_boxes.count(a)) std::copy_n(model_boxes[a].begin(), 6, box);
  return 1;
}

TEST_F(PlaneFaceTest, FlatPartInTheFreeRegionHasAModelBoxOnly) {
  model_boxes.clear();
  red_sas_geo_model = geo_model_boxes;
  Model* m;
  Region* r;
  red_m_mr(&m, &r);
  kt::red_fake_set_level(m, GEO_MODEL);
  GeoPoint v[4] = {{1, 0, 0}, {5, 0, 0}, {5, 2, 0}, {1, 2, 0}};
  ot::Solid s = ot::solid(r, {v[0], v[1], v[2], v[3]}, {{0, 1, 2, 3}});
  GeoPoly poly{};
  poly.n_verts = 4;
  poly.verts = v;
  GeoGenPoly(&poly.n_verts, v, &poly);
  Fgeomdesc_attr desc{};
  desc.geo_type = PLAN_FACE;
  desc.geo_func = &plane_table;
  desc.data = &poly;
  kt::fake_put_on(s.f[0], &desc);
  faces_of_blocks[s.f[0]->a_ptr] = s.f[0];
  float region_box_before[6] = {7, 7, 7, 7, 7, 7};
  kt::fake_set_region_box(r, region_box_before);

  float c[3], h = -1;
  red_chk_modelbndbox(c, &h);
  EXPECT_FLOAT_EQ(h, 2.0f);  // half the larger extent, not 0
  EXPECT_FLOAT_EQ(c[0], 3.0f);
  EXPECT_FLOAT_EQ(c[1], 1.0f);
  EXPECT_FLOAT_EQ(c[2], 0.0f);
  ASSERT_EQ(model_boxes.count(m->a_ptr), 1u);
  const std::vector<float> want = {1, 5, 0, 2, 0, 0};
  EXPECT_EQ(model_boxes[m->a_ptr], want);
  float rb[6];
  red_region_box(r, rb);
  EXPECT_EQ(rb[0], 7.0f);  // the free region's box is not stored

  // Both work on the GEO model and give the current level back.
  Model* msh;
  Region* mr;
  red_m_mr(&msh, &mr);
  kt::red_fake_set_level(msh, MSH_MODEL);
  red_setmodel(MSH_MODEL);
  Model* cur = nullptr;
  red_getcurrmodel(&cur);
  ASSERT_EQ(cur, msh);
  red_chk_modelbndbox(c, &h);
  EXPECT_FLOAT_EQ(h, 2.0f);
  red_getcurrmodel(&cur);
  EXPECT_EQ(cur, msh);
  model_boxes[m->a_ptr] = {0, 10, 0, 1, 0, 1};
  red_chk_modelsize(c, &h);
  EXPECT_FLOAT_EQ(h, 5.0f);
  EXPECT_FLOAT_EQ(c[0], 5.0f);
  red_getcurrmodel(&cur);
  EXPECT_EQ(cur, msh);
  EXPECT_EQ(model_boxes.count(msh->a_ptr), 0u);
}

TEST_F(PlaneFaceTest, LoneVertexRegionHasItsPointBox) {
  Model* m;
  Region* r;
  red_m_mr(&m, &r);
  kt::red_fake_set_level(m, GEO_MODEL);
  Shell* s;
  Vertex* v;
  red_m_sv(r, &s, &v);
  kt::fake_set_xyz(v, {3, -2, 8});
  float box[6] = {0, 0, 0, 0, 0, 0};
  red_chk_bndbox(r, box);
  const float want[6] = {3, 3, -2, -2, 8, 8};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(box[i], want[i]) << i;
}

TEST_F(PlaneFaceTest, ParameterBoxCoversTheHole) {
  Square q;
  make_square(q);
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
  ASSERT_EQ(red_mm_ev(hv[0], nullptr, UNSP, q.f, SAME, &he, &hv[1]), 1);
  // Every use of the hole's two vertices gets their (u, v).
  const float uv[2][2] = {{-3, 1}, {1, 9}};
  for (int k = 0; k < 2; ++k) {
    Vertexuse* first = hv[k]->vvu_ptr;
    Vertexuse* vu = first;
    do {
      kt::fake_set_uv(vu, uv[k][0], uv[k][1]);
      vu = vu->vu_next;
    } while (vu != first);
  }
  red_chk_parbndbox(q.f, box);
  EXPECT_EQ(box[0], -3.0f);
  EXPECT_GE(box[3], 9.0f);
}

}  // namespace
