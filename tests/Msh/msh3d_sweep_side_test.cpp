// Side faces of a region sweep: sharing and reducing segment counts, and
// a column of side faces brought into line with its chain and meshed.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Gbl/gbl_meshparm.h"
#include "Msh/msh3d.h"
#include "Msh/msh3d_local.h"
#include "Msh/msh_face.h"
#include "Red/red_subdiv.h"
#include "msh3d_testing.h"
#include "support/msh_prism.h"

namespace {

Edge* sdm_edge(Edge* srg) { return sas_p<Edge>(sas_srg_edge(GET_S_D_PTR, sas_w(srg->a_ptr))); }
Face* sdm_face(Face* srg) { return sas_p<Face>(sas_srg_face(GET_S_D_PTR, sas_w(srg->a_ptr))); }

void resubdivide(Edge* e_sdm, int n, float ratio) {
  Edge* s = sas_p<Edge>(sas_sdm_edge(GET_D_S_PTR, sas_w(e_sdm->a_ptr)));
  red_setmodel(SRG_MODEL);
  ASSERT_EQ(red_sdv_ve(s, n, &ratio, 0), 1);
}

class SweepSides : public VolumeMeshTest {};

// Sharing among three edges of lengths 1, 3 and 2: the remainder goes to
// the longest; with none left over all get the same.
TEST_F(SweepSides, ShareGivesTheRemainderToTheLongestEdge) {
  struct Case {
    int n;
    std::vector<int> want;
  } cases[] = {{7, {2, 3, 2}}, {6, {2, 2, 2}}, {3, {1, 1, 1}}, {11, {3, 5, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    kt::geo_clear();
    kt::geo_init();
    kt::MshFace f = kt::msh_plane_face({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}, {-1, 3, 0}}, {4, 1, 1, 1});
    ASSERT_TRUE(f.ok);
    Edge* edges[3] = {sdm_edge(f.side[0]), sdm_edge(f.side[1]), sdm_edge(f.side[2])};
    msh_swp_share(c.n, 3, edges);
    std::vector<int> got;
    for (Edge* e : edges) got.push_back(msh_swp_nseg(e));
    EXPECT_EQ(got, c.want);
    for (Edge* e : edges) EXPECT_FLOAT_EQ(msh_swp_ratio(e), 1.0f);
  }
}

// Reducing towards a target: passes of one segment off each edge of more
// than one, stopped once the last edge is down to one.
TEST_F(SweepSides, ReduceStopsAtTheTargetOrAtASingleSegmentLastEdge) {
  struct Case {
    int n;
    int a, b;
    int result;
    int want_a, want_b;
  } cases[] = {{5, 3, 3, 1, 2, 2}, {2, 4, 1, 0, 3, 1}, {3, 4, 2, 1, 2, 1}, {4, 2, 2, 1, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.n << " over " << c.a << "," << c.b);
    kt::geo_clear();
    kt::geo_init();
    kt::MshFace f = kt::msh_plane_face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {c.a, c.b, c.a, c.b});
    ASSERT_TRUE(f.ok);
    Edge* edges[2] = {sdm_edge(f.side[0]), sdm_edge(f.side[1])};
    EXPECT_EQ(msh_swp_reduce(c.n, 2, edges), c.result);
    EXPECT_EQ(msh_swp_nseg(edges[0]), c.want_a);
    EXPECT_EQ(msh_swp_nseg(edges[1]), c.want_b);
  }
}

// A box swept from z = 0 to z = 1 along its edge at x = y = 0 (3 segments,
// ratio 2); the column is its x-low side.
class SweepColumn : public SweepSides {
 protected:
  kt::MshBox b;
  std::vector<SwpFace> src, tgt;
  std::vector<std::vector<Edge*>> edge_store;
  EdgeChain chain{};
  Edge* far_edge = nullptr;
  Edge* src_e = nullptr;

  SwpFace cap(Face* srg) {
    Face* f = sdm_face(srg);
    int n = 0;
    red_g_nef(f, &n);
    edge_store.emplace_back(size_t(n));
    red_g_eflist(f, edge_store.back().data(), n);
    SwpFace s{};
    s.face = f;
    s.ne = n;
    s.edge = edge_store.back().data();
    return s;
  }
  void build() {
    b = kt::msh_box({0, 0, 0}, {1, 1, 1}, {1, 2, 3});
    ASSERT_TRUE(b.ok);
    edge_store.reserve(4);
    src = {cap(b.srg[4])};
    tgt = {cap(b.srg[5])};
    chain.edge = sdm_edge(kt::msh_srg_edge(b.corner[0], b.corner[4]));
    far_edge = sdm_edge(kt::msh_srg_edge(b.corner[2], b.corner[6]));
    src_e = sdm_edge(kt::msh_srg_edge(b.corner[0], b.corner[2]));
    ASSERT_NE(chain.edge, nullptr);
    ASSERT_NE(far_edge, nullptr);
    resubdivide(chain.edge, 3, 2.0f);
    resubdivide(far_edge, 2, 1.0f);
  }
  // Heights of the SDV vertices on the vertical line x = 0, y = y0.
  static std::vector<float> heights(float y0) {
    std::vector<float> z;
    for (Vertex* v : kt::red_level_vertices(3)) {
      GeoPoint p = kt::red_xyz(v);
      if (std::fabs(p.x) < 1e-5f && std::fabs(p.y - y0) < 1e-5f) z.push_back(p.z);
    }
    std::sort(z.begin(), z.end());
    return z;
  }
};

// One face between source and target: its far-side edge takes the chain's
// count and spacing (point for point in height), the face is meshed and
// the far-side edge handed back.
TEST_F(SweepColumn, FarSideTakesTheChainsSubdivisionAndTheFaceIsMeshed) {
  build();
  Face* column[1] = {sdm_face(b.srg[0])};
  Edge* nxt[1] = {};
  int num_nxt = -1;
  ASSERT_EQ(msh_swp_bilinear(1, src.data(), 1, tgt.data(), 1, &chain, 1, column, src_e, &num_nxt, nxt), 1);
  EXPECT_EQ(num_nxt, 1);
  EXPECT_EQ(nxt[0], far_edge);
  EXPECT_EQ(msh_swp_nseg(far_edge), 3);
  const std::vector<float> near = heights(0), far = heights(1);
  ASSERT_EQ(near.size(), 4u);
  ASSERT_EQ(far.size(), near.size());
  for (size_t i = 0; i < near.size(); ++i) EXPECT_NEAR(far[i], near[i], 1e-5) << i;
  EXPECT_GT(near[1] - near[0], 1.5f * (near[3] - near[2]));  // ratio 2 kept, not evened out
  EXPECT_EQ(sas_sdv_face(TST_MESH_FLAG, sas_w(b.sdv[0]->a_ptr)), 1);
  // A second call finds the column in line and meshed: nothing changes.
  ASSERT_EQ(msh_swp_bilinear(1, src.data(), 1, tgt.data(), 1, &chain, 1, column, src_e, &num_nxt, nxt), 1);
  EXPECT_EQ(heights(1), far);
}

// Without its chain the face's two vertical edges are both far-side
// edges, one more than the column can hand back: refused before any edge
// or face changes.
TEST_F(SweepColumn, MoreFarSideEdgesThanRoomIsRefusedUntouched) {
  build();
  Face* column[1] = {sdm_face(b.srg[0])};
  Edge* nxt[1] = {};
  int num_nxt = -1;
  EXPECT_EQ(msh_swp_bilinear(1, src.data(), 1, tgt.data(), 0, &chain, 1, column, src_e, &num_nxt, nxt), 0);
  EXPECT_EQ(num_nxt, 0);
  EXPECT_EQ(msh_swp_nseg(far_edge), 2);
  EXPECT_EQ(msh_swp_nseg(chain.edge), 3);
  EXPECT_NE(sas_sdv_face(TST_MESH_FLAG, sas_w(b.sdv[0]->a_ptr)), 1);
}

// The map point of a face: its first loop vertex and a hundredth of the
// first loop side as tolerance.
TEST_F(SweepColumn, MapPointOfAFace) {
  kt::MshFace f = kt::msh_plane_face({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, {1, 1, 1, 1});
  ASSERT_TRUE(f.ok);
  Map_pnt mp{};
  ASSERT_EQ(gbl_mappt_face(2, f.srg, &mp), 1);
  EXPECT_EQ(mp.face, f.srg);
  EXPECT_EQ(mp.f_type, 2);
  std::vector<Vertex*> loop = kt::red_loop_vertices(f.srg);
  ASSERT_GE(loop.size(), 2u);
  const GeoPoint a = kt::red_xyz(loop[0]), c = kt::red_xyz(loop[1]);
  EXPECT_FLOAT_EQ(mp.x, a.x);
  EXPECT_FLOAT_EQ(mp.y, a.y);
  EXPECT_NEAR(mp.c_tol, 0.01 * std::hypot(c.x - a.x, c.y - a.y), 1e-6);
  EXPECT_EQ(gbl_mappt_face(2, nullptr, &mp), 0);
}

// ---------------------------------------------------------------------------
// Region sweeps from picked faces and edges

struct DriveRun {
  int result = -1;
  std::string echoed;
};

class SweepDriver : public SweepSides {
 protected:
  kt::MshBox b;
  DriveRun run(int n_src, int n_tgt, int auto_flag, bool crack = false) {
    Face* src[1] = {sdm_face(b.srg[4])};
    Face* tgt[1] = {sdm_face(b.srg[5])};
    Edge* swp[1] = {sdm_edge(kt::msh_srg_edge(b.corner[0], b.corner[4]))};
    red_setmodel(SDM_MODEL);
    float tol = 1e-6f;
    DriveRun r;
    print_echo = 1;
    r.echoed = printed([&] {
      r.result = crack ? msh3d_sdm_sweep_crkfrt(&tol, n_src, src, n_tgt, tgt, 1, swp, nullptr, auto_flag)
                       : msh3d_sdm_sweep(&tol, n_src, src, n_tgt, tgt, 1, swp, nullptr, auto_flag);
    });
    return r;
  }
};

// A box whose faces are all meshed, swept in an automatic run: the walk
// goes once round the source face, every column in line, and the region
// gets 12 bricks over 36 nodes.
TEST_F(SweepDriver, MeshedBoxIsSweptInAnAutomaticRun) {
  b = kt::msh_box({0, 0, 0}, {1, 1, 1.5f}, {2, 2, 3});
  ASSERT_TRUE(b.ok);
  ASSERT_TRUE(kt::msh_box_quads(b));
  DriveRun r = run(1, 1, 1);
  ASSERT_EQ(r.result, 1) << r.echoed;
  EXPECT_EQ(r.echoed, "");
  const _mshMesh3d& m = *mesh_of(b.sdm);
  EXPECT_EQ(m.num_elems, 12);
  EXPECT_EQ(m.num_nodes, 36);
  EXPECT_EQ(kt::check_volume_mesh(m).nonpositive, 0);
  EXPECT_EQ(region_flag(msh3d_sdm_region_sdv(b.sdm)), 1);
  // Once meshed, the region is refused.
  red_catch_reports();
  r = run(1, 1, 1);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(red_reports(), std::vector<std::string>{report("ALREADY_MSHED", "msh3d_sdm_xxx: chosen region has already\n",
                                                            " been volume meshed.")});
}

// Only the source face meshed: the walk meshes every side face with the
// chain's subdivision, the top gets the source mesh moved up, and the
// region is filled with 12 bricks over 36 nodes.
TEST_F(SweepDriver, BoxWithOnlyItsSourceMeshedIsSwept) {
  b = kt::msh_box({0, 0, 0}, {1, 1, 1.5f}, {2, 2, 3});
  ASSERT_TRUE(b.ok);
  Map_pnt rec = kt::msh_face_record(b.srg[4]);
  int given = 0, type = 4, opt = 0;
  Vertex* corners[4] = {};
  ASSERT_EQ(msh_srg_bimap(&rec, &given, &type, &opt, corners), 1);
  DriveRun r = run(1, 1, 0);
  ASSERT_EQ(r.result, 1) << r.echoed;
  EXPECT_EQ(r.echoed, "");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(sas_sdv_face(TST_MESH_FLAG, sas_w(b.sdv[i]->a_ptr)), 1) << i;
  expect_sound_mesh(b.sdm, 12, 36, 1.5, 1e-4);
  EXPECT_EQ(region_flag(msh3d_sdm_region_sdv(b.sdm)), 1);
  EXPECT_MODEL_SOUND();
}

// The crack-front driver walks the same columns but hands the region to
// the crack-front layer sweep: a section with an inner vertex and no front
// vertex is refused there, nothing stored.
TEST_F(SweepDriver, CrackFrontDriverNeedsAFront) {
  b = kt::msh_box({0, 0, 0}, {1, 1, 1.5f}, {2, 2, 3});
  ASSERT_TRUE(b.ok);
  ASSERT_TRUE(kt::msh_box_quads(b));
  red_catch_reports();
  DriveRun r = run(1, 1, 1, true);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(red_reports(), std::vector<std::string>{report("SWEEP_WRG_DATA", "msh3d_sweep: data inconsistent with\n",
                                                            " the sweep meshing algorithm.")});
  EXPECT_TRUE(mesh_numbers().empty());
}

// Refusals before the model changes, each with its echo and nothing stored.
TEST_F(SweepDriver, RefusalsEchoAndStoreNothing) {
  struct Case {
    const char* what;
    bool meshed;
    int n_src, n_tgt;
    const char* echo;
  } cases[] = {
      {"no source", true, 0, 1, "Number of source and target faces do not match\n"},
      {"unequal", true, 1, 0, "Number of source and target faces do not match\n"},
      {"source of eight sides unmeshed", false, 1, 1, "Source face must be meshed before sweeping.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gas_InitMSH();
    kt::geo_clear();
    kt::geo_init();
    b = kt::msh_box({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    ASSERT_TRUE(b.ok);
    if (c.meshed) {
      ASSERT_TRUE(kt::msh_box_quads(b));
    }
    DriveRun r = run(c.n_src, c.n_tgt, 1);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.echoed, c.echo);
    EXPECT_TRUE(mesh_numbers().empty());
  }
}

// A triangular prism: its bottom of 4 triangles swept through 3 layers
// into 12 wedges over 24 nodes, the top a copy of the bottom; a quadrilateral
// side as source in this five-face region is refused.
TEST_F(SweepSides, TriangularPrismSweptIntoWedges) {
  kt::MshPrism p = kt::msh_prism({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 1.5f, 2, 3);
  ASSERT_TRUE(p.ok);
  Map_pnt rec = kt::msh_face_record(p.srg[0]);
  int given = 0, type = 3;
  Vertex* corners[4] = {};
  ASSERT_EQ(msh_srg_trimap(&rec, &given, &type, corners), 1);
  Edge* swp[1] = {sdm_edge(kt::msh_srg_edge(p.bottom[0], p.top[0]))};
  float tol = 1e-6f;
  {
    Face* src[1] = {sdm_face(p.srg[2])};
    Face* tgt[1] = {sdm_face(p.srg[3])};
    red_setmodel(SDM_MODEL);
    int r = -1;
    const std::string out = printed([&] { r = msh3d_sdm_sweep(&tol, 1, src, 1, tgt, 1, swp, nullptr, 0); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(out, "Source and target must be triangular when 5 faces in region.\n");
    EXPECT_TRUE(mesh_numbers().empty());
  }
  Face* src[1] = {sdm_face(p.srg[0])};
  Face* tgt[1] = {sdm_face(p.srg[1])};
  red_setmodel(SDM_MODEL);
  int r = -1;
  const std::string out = printed([&] { r = msh3d_sdm_sweep(&tol, 1, src, 1, tgt, 1, swp, nullptr, 0); });
  ASSERT_EQ(r, 1) << out;
  const _mshMesh3d& m = *mesh_of(p.sdm);
  EXPECT_EQ(m.num_elems, 12);
  EXPECT_EQ(m.num_nodes, 24);
  double volume = 0;
  for (int e = 0; e < m.num_elems; ++e) {
    ASSERT_EQ(m.con_elems[e].num_nodes, 6);
    const int* v = m.con_elems[e].vec_nodes;
    auto P = [&](int i) { return m.coo_nodes[v[i]]; };
    auto tet = [&](int a, int b, int c, int d) {
      const double u[3] = {P(b).x - P(a).x, P(b).y - P(a).y, P(b).z - P(a).z};
      const double w[3] = {P(c).x - P(a).x, P(c).y - P(a).y, P(c).z - P(a).z};
      const double t[3] = {P(d).x - P(a).x, P(d).y - P(a).y, P(d).z - P(a).z};
      return ((u[1] * w[2] - u[2] * w[1]) * t[0] + (u[2] * w[0] - u[0] * w[2]) * t[1] +
              (u[0] * w[1] - u[1] * w[0]) * t[2]) / 6.0;
    };
    const double parts[3] = {tet(0, 1, 2, 3), tet(1, 2, 3, 4), tet(2, 3, 4, 5)};
    for (double q : parts) EXPECT_GT(q, 0) << "wedge " << e;
    for (double q : parts) volume += q;
  }
  EXPECT_NEAR(volume, 0.75, 1e-4);
  EXPECT_EQ(region_flag(msh3d_sdm_region_sdv(p.sdm)), 1);
  EXPECT_MODEL_SOUND();
}

}  // namespace
