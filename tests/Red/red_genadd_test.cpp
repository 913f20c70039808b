// The generic add operators on one level model: wire edges, manifold edges
// across a face and closed loops of edges, with their refusals and the
// undo of a loop that cannot be closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Red/red_addmanif.h"
#include "Red/red_chk.h"
#include "Red/red_editops.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"

namespace {

using GenAdd = GeoTest;

using kt::red_used_kinds;
using kt::red_loop_vertices;

// The MSH face of a 12-gon made with red_a_gextf, and its corners in loop
// order.
struct TwelveGon {
  Face* sdv = nullptr;
  Face* mf = nullptr;
  std::vector<Vertex*> v;
};

TwelveGon twelve_gon() {
  kt::RedFaceStack s = kt::red_face_stack(kt::red_regular_polygon(12));
  return {s.sdv, s.msh, s.loop};
}

struct Loop_result {
  int status;
  int num_constf;
  Face* newf;
  std::vector<Face*> constf;
};

Loop_result genloop(std::vector<Map_pnt> pts) {
  const size_t n = pts.size();
  std::vector<Vertex*> bdry(n), verts(n);
  std::vector<Edge*> edges(n);
  std::vector<int> fe(n), fv(n);
  Loop_result r{};
  r.constf.assign(n > 0 ? n : 1, nullptr);
  r.num_constf = -1;
  r.status = red_a_genloop(static_cast<int>(n), pts.data(), bdry.data(), edges.data(), fe.data(),
                           verts.data(), fv.data(), r.constf.data(), &r.num_constf, &r.newf);
  return r;
}

// A point of the 12-gon's face between corner 0 and corner 6, 40% of the
// way.
Map_pnt inner_point(const TwelveGon& t) {
  Map_pnt a = kt::red_msh_point(t.mf, t.v[0]);
  Map_pnt b = kt::red_msh_point(t.mf, t.v[6]);
  return kt::red_face_point(t.mf, 0.6f * a.u + 0.4f * b.u, 0.6f * a.v + 0.4f * b.v);
}

// The loop through corner 0, a new inner point, corner 8 and corner 4 is
// drawn the wrong way round: its first closing edge (inner point to corner
// 8) splits off the part without corner 4, so the second fails. Every
// edge and the vertex the call made go again; the face is as before.
TEST_F(GenAdd, LoopWhoseSecondClosingEdgeFailsIsUndone) {
  TwelveGon t = twelve_gon();
  std::vector<Map_pnt> pts = {kt::red_msh_point(t.mf, t.v[0]), inner_point(t),
                              kt::red_msh_point(t.mf, t.v[8]), kt::red_msh_point(t.mf, t.v[4])};
  std::vector<int> before = red_used_kinds();
  float box_before[4], box_after[4];
  sas_face(GET_FACE_BOX, sas_w(t.mf->a_ptr), sas_w(box_before), 0, 0);
  Loop_result r;
  std::string out = printed([&] { r = genloop(pts); });
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(out.find("NOT_CHKEW_ONFACE"), std::string::npos) << out;
  EXPECT_EQ(r.num_constf, 1);
  EXPECT_EQ(r.constf[0], t.mf);
  EXPECT_EQ(r.newf, nullptr);
  EXPECT_EQ(red_used_kinds(), before);
  EXPECT_EQ(kt::red_check_invariants(), "");
  EXPECT_EQ(kt::red_check_level_links(), "");
  int loops = 0;
  red_g_nlf(t.mf, &loops);
  EXPECT_EQ(loops, 1);
  std::vector<Vertex*> now = red_loop_vertices(t.mf);
  EXPECT_EQ(std::set<Vertex*>(now.begin(), now.end()), std::set<Vertex*>(t.v.begin(), t.v.end()));
  EXPECT_EQ(now.size(), 12u);
  sas_face(GET_FACE_BOX, sas_w(t.mf->a_ptr), sas_w(box_after), 0, 0);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(box_after[i], box_before[i]) << i;

  // Drawn the other way round the same loop closes: three closing edges,
  // each in the face the one before split off.
  pts = {kt::red_msh_point(t.mf, t.v[0]), inner_point(t), kt::red_msh_point(t.mf, t.v[4]),
         kt::red_msh_point(t.mf, t.v[8])};
  r = genloop(pts);
  ASSERT_EQ(r.status, 1);
  EXPECT_EQ(r.num_constf, 3);
  EXPECT_EQ(r.constf[0], t.mf);
  ASSERT_NE(r.newf, nullptr);
  for (int k = 1; k < 3; ++k) EXPECT_NE(r.constf[k], r.constf[k - 1]);
  std::vector<Vertex*> inner = red_loop_vertices(r.newf);
  EXPECT_EQ(inner.size(), 4u);
  EXPECT_EQ(kt::red_check_invariants(), "");
}

TEST_F(GenAdd, LoopRefusalsAndExistingLoop) {
  TwelveGon t = twelve_gon();
  std::vector<int> before = red_used_kinds();
  Loop_result r;
  std::string out = printed([&] {
    r = genloop({kt::red_msh_point(t.mf, t.v[0]), kt::red_msh_point(t.mf, t.v[4])});
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.num_constf, 0);
  EXPECT_EQ(out,
            "\nRED-W-LESS_AGL_3_EDGES   red_a_genloop : Cannot add loop, number of edges  is less "
            "than three. \n");
  EXPECT_EQ(red_used_kinds(), before);

  // The twelve corners are joined already: the existing face is the loop.
  std::vector<Map_pnt> all;
  for (Vertex* v : t.v) all.push_back(kt::red_msh_point(t.mf, v));
  r = genloop(all);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.num_constf, 1);
  EXPECT_EQ(r.constf[0], t.mf);
  EXPECT_EQ(r.newf, t.mf);
  EXPECT_EQ(red_used_kinds(), before);
  EXPECT_EQ(kt::red_check_level_links(), "");
}

// A loop through corners only: the face is the one its first open side
// (no edge joins its ends) crosses, and the loop cuts the triangle of its
// corners off it, one closing edge per open side.
void loop_through_corners(int a, int b, int c, int open_sides) {
  TwelveGon t = twelve_gon();
  Loop_result r = genloop({kt::red_msh_point(t.mf, t.v[a]), kt::red_msh_point(t.mf, t.v[b]),
                           kt::red_msh_point(t.mf, t.v[c])});
  ASSERT_EQ(r.status, 1);
  EXPECT_EQ(r.num_constf, open_sides);
  EXPECT_EQ(r.constf[0], t.mf);
  ASSERT_NE(r.newf, nullptr);
  std::vector<Vertex*> tri = red_loop_vertices(r.newf);
  EXPECT_EQ(std::set<Vertex*>(tri.begin(), tri.end()), (std::set<Vertex*>{t.v[a], t.v[b], t.v[c]}));
  EXPECT_EQ(tri.size(), 3u);
  EXPECT_EQ(kt::red_check_invariants(), "");
}

TEST_F(GenAdd, LoopThroughCornersNoneJoined) { loop_through_corners(0, 4, 8, 3); }

// The first side, 0-1, is a boundary edge: the face is looked up across
// side 1-6.
TEST_F(GenAdd, LoopThroughCornersFirstSideAnEdge) { loop_through_corners(0, 1, 6, 2); }

// A loop of new points inside a face makes a vertex loop for the first,
// then the edges; the face it encloses gets the points' parameters.
TEST_F(GenAdd, LoopOfNewPointsInsideAFace) {
  TwelveGon t = twelve_gon();
  const float uv[4][2] = {{-0.3f, -0.3f}, {0.3f, -0.3f}, {0.3f, 0.3f}, {-0.3f, 0.3f}};
  Map_pnt c = kt::red_msh_point(t.mf, t.v[0]);
  Map_pnt d = kt::red_msh_point(t.mf, t.v[6]);
  const float cu = 0.5f * (c.u + d.u), cv = 0.5f * (c.v + d.v);
  // The points run round in the sense of the face's loop.
  double area = 0;
  for (size_t i = 0; i < t.v.size(); ++i) {
    Map_pnt p = kt::red_msh_point(t.mf, t.v[i]);
    Map_pnt q = kt::red_msh_point(t.mf, t.v[(i + 1) % t.v.size()]);
    area += p.u * q.v - q.u * p.v;
  }
  std::vector<Map_pnt> pts;
  for (auto& p : uv) pts.push_back(kt::red_face_point(t.mf, cu + p[0], cv + p[1]));
  if (area < 0) std::reverse(pts.begin(), pts.end());
  Loop_result r = genloop(pts);
  ASSERT_EQ(r.status, 1);
  EXPECT_EQ(kt::red_check_invariants(), "");
  ASSERT_NE(r.newf, nullptr);
  EXPECT_NE(r.newf, t.mf);
  EXPECT_EQ(r.num_constf, 1);
  int loops = 0;
  red_g_nlf(t.mf, &loops);
  EXPECT_EQ(loops, 2) << "the outer face keeps the new loop as a hole";
  std::vector<Vertex*> inner = red_loop_vertices(r.newf);
  ASSERT_EQ(inner.size(), 4u);
  for (Vertex* v : inner) {
    Map_pnt m = kt::red_msh_point(r.newf, v);
    bool matched = false;
    for (const Map_pnt& p : pts)
      matched = matched || (std::fabs(p.u - m.u) < 1e-6f && std::fabs(p.v - m.v) < 1e-6f &&
                            std::fabs(p.x - m.x) < 1e-6f && std::fabs(p.y - m.y) < 1e-6f);
    EXPECT_TRUE(matched);
  }
}

// A manifold edge: its direction and the face it splits off; a vertex loop
// on the new face's side moves with it.
TEST_F(GenAdd, ManifoldEdgeDirectionAndMovedHole) {
  TwelveGon t = twelve_gon();
  // A lone vertex near corner 3, on the far side of the chord 0-6 from
  // corner 9.
  Map_pnt c0 = kt::red_msh_point(t.mf, t.v[0]);
  Map_pnt c3 = kt::red_msh_point(t.mf, t.v[3]);
  Map_pnt c6 = kt::red_msh_point(t.mf, t.v[6]);
  Map_pnt hp = kt::red_face_point(t.mf, 0.25f * (c0.u + c6.u) + 0.5f * c3.u,
                                  0.25f * (c0.v + c6.v) + 0.5f * c3.v);
  Vertex* hole = nullptr;
  ASSERT_EQ(red_add_vf(&hp, &hole, t.mf), 1);

  Map_pnt ends[2] = {c0, c6};
  Edge* e = nullptr;
  Orient dir = UNSPECIFIED;
  int found[2] = {0, 0};
  Vertex* verts[2] = {nullptr, nullptr};
  Face *cf = nullptr, *nf = nullptr;
  ASSERT_EQ(red_a_manife(ends, &e, &dir, found, verts, &cf, &nf), 1);
  EXPECT_EQ(kt::red_check_invariants(), "");
  EXPECT_EQ(dir, SAME);
  EXPECT_EQ(found[0], 1);
  EXPECT_EQ(found[1], 1);
  EXPECT_EQ(cf, t.mf);
  ASSERT_NE(nf, nullptr);
  // The level operators give the split-off face its surface; look-ups on
  // it need one.
  sas_face(CPY_F_GEOTYPE, sas_w(nf->a_ptr), sas_w(cf->a_ptr), 0, 0);
  Vertexuse* vu = nullptr;
  Face* with_hole = red_chk_vuonface(hole, nf, &vu) ? nf : cf;
  Face* with_c3 = red_chk_vuonface(t.v[3], nf, &vu) ? nf : cf;
  EXPECT_EQ(with_hole, with_c3);
  int loops = 0;
  red_g_nlf(with_hole, &loops);
  EXPECT_EQ(loops, 2);
  red_g_nlf(with_hole == nf ? cf : nf, &loops);
  EXPECT_EQ(loops, 1);

  // From an existing vertex to a new point: a dangling edge, SAME; from a
  // new point to an existing vertex: OPPOSITE.
  Face* side9 = red_chk_vuonface(t.v[9], nf, &vu) ? nf : cf;
  Map_pnt c9 = kt::red_msh_point(side9, t.v[9]);
  Map_pnt mid = kt::red_face_point(side9, 0.5f * (c9.u + 0.5f * (c0.u + c6.u)),
                                   0.5f * (c9.v + 0.5f * (c0.v + c6.v)));
  struct Case {
    Map_pnt a, b;
    Orient dir;
  };
  Map_pnt c8 = kt::red_msh_point(side9, t.v[8]);
  Map_pnt mid2 = kt::red_face_point(side9, 0.5f * (c8.u + mid.u), 0.5f * (c8.v + mid.v));
  for (Case k : {Case{c9, mid, SAME}, Case{mid2, c8, OPPOSITE}}) {
    Map_pnt p[2] = {k.a, k.b};
    int fd[2] = {0, 0};
    Vertex* vs[2] = {nullptr, nullptr};
    Edge* ne = nullptr;
    Face *c = nullptr, *n = nullptr;
    ASSERT_EQ(red_a_manife(p, &ne, &dir, fd, vs, &c, &n), 1);
    EXPECT_EQ(dir, k.dir);
    EXPECT_EQ(n, nullptr);
    EXPECT_EQ(c, side9);
    EXPECT_EQ(kt::red_check_invariants(), "");
  }
}

// A wire edge between two new points: the first vertex in a shell of its
// own, end parameters 0 and n_pts - 1.
TEST_F(GenAdd, WireEdgeEnds) {
  red_a_mr();
  red_setmodel(GEO_MODEL);
  Region* r = kt::red_level_model(0)->mr_ptr;
  std::vector<Map_pnt> pts(5);
  for (int i = 0; i < 5; ++i) pts[i].x = static_cast<float>(i);
  int found[2] = {0, 0};
  Vertex *v0 = nullptr, *v1 = nullptr;
  Edge* e = nullptr;
  ASSERT_EQ(red_a_nmanif_e(0, r, found, 5, pts.data(), &v0, &v1, &e), 1);
  EXPECT_EQ(kt::red_check_invariants(), "");
  Edgeuse* eu = e->eeu_ptr;
  float a[2], b[2];
  sas_vertexuse(GET_UV, sas_w(eu->euvu_ptr->a_ptr), sas_w(a), 0, 0);
  sas_vertexuse(GET_UV, sas_w(eu->eueu_mate_ptr->euvu_ptr->a_ptr), sas_w(b), 0, 0);
  EXPECT_EQ(eu->euvu_ptr->vuv_ptr, v0);
  EXPECT_EQ(a[0], 0.0f);
  EXPECT_EQ(a[1], 0.0f);
  EXPECT_EQ(b[0], 4.0f);
  EXPECT_EQ(b[1], 0.0f);
  GeoPoint p1;
  red_vertex_xyz(v1, &p1);
  EXPECT_EQ(p1.x, 4.0f);
  int shells = 0;
  red_g_nsr(r, &shells);
  EXPECT_EQ(shells, 1);
}

}  // namespace
