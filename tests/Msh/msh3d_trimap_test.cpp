// Trilinear mapping of hexahedral regions into bricks.
#include <algorithm>
#include <array>
#include <cmath>

#include "Msh/msh3d.h"
#include "Uik/uikglobal.h"
#include "msh3d_testing.h"

namespace {

const std::string kAlready = "msh3d_sdm_xxx: chosen region has already\n";

struct BlockCase {
  const char* name;
  std::array<GeoPoint, 8> corners;
  int nx, ny, nz;
  double volume;
};

std::array<GeoPoint, 8> box(GeoPoint lo, GeoPoint hi) {
  std::array<GeoPoint, 8> c;
  for (int i = 0; i < 8; ++i) c[size_t(i)] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
  return c;
}

// A parallelepiped on edges a, b, c from the origin.
std::array<GeoPoint, 8> sheared(GeoPoint a, GeoPoint b, GeoPoint c) {
  std::array<GeoPoint, 8> p;
  for (int i = 0; i < 8; ++i) {
    float x = (i & 1 ? a.x : 0) + (i & 2 ? b.x : 0) + (i & 4 ? c.x : 0);
    float y = (i & 1 ? a.y : 0) + (i & 2 ? b.y : 0) + (i & 4 ? c.y : 0);
    float z = (i & 1 ? a.z : 0) + (i & 2 ? b.z : 0) + (i & 4 ? c.z : 0);
    p[size_t(i)] = {x, y, z};
  }
  return p;
}

class Trimap : public VolumeMeshTest, public ::testing::WithParamInterface<BlockCase> {};

// A hexahedral region with structured sides becomes nx*ny*nz bricks over
// (nx+1)(ny+1)(nz+1) nodes: boundary nodes carry their MSH vertex ids,
// interior ones -1; every brick corner has a positive Jacobian, inner faces
// lie on two bricks, the faces on one brick are exactly the surface mesh,
// and the volumes add up to the solid's. The record is persistent under
// "junk.jq", the region carries its number and its SDV image the flag.
TEST_P(Trimap, MeshesBlock) {
  const BlockCase& c = GetParam();
  kt::MbModel M = kt::mb_block_build(kt::mb_block_hex(c.corners, c.nx, c.ny, c.nz));
  ASSERT_TRUE(M.ok);
  Region* r = kt::mb_block_region(M);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(femdomain(r), -1);
  float tol = 1e-6f;
  ASSERT_EQ(msh3d_sdm_trimap(&tol, r, 0, nullptr), 1);
  EXPECT_TRUE(red_reports().empty()) << red_reports().front();
  EXPECT_MODEL_SOUND();
  ASSERT_EQ(mesh_numbers(), std::vector<int>{femdomain(r)});
  const gasMsh* e = mesh_entry(femdomain(r));
  EXPECT_EQ(e->persistent, 1);
  EXPECT_STREQ(e->fname, "junk.jq");
  EXPECT_EQ(region_flag(sdv_region(M)), 1);
  const _mshMesh3d& m = *mesh_of(r);
  ASSERT_EQ(m.num_elems, c.nx * c.ny * c.nz);
  ASSERT_EQ(m.num_nodes, (c.nx + 1) * (c.ny + 1) * (c.nz + 1));
  int interior = 0;
  for (int i = 0; i < m.num_nodes; ++i) {
    const _mshMesh3dPt& p = m.coo_nodes[i];
    EXPECT_EQ(p.local_id, 0);
    Vertex* v = kt::red_msh_vertex_at({p.x, p.y, p.z});
    if (v == nullptr) {
      ++interior;
      EXPECT_EQ(p.vt_cnt, -1) << "node " << i;
    } else {
      EXPECT_EQ(p.vt_cnt, v->cnt) << "node " << i;
    }
  }
  EXPECT_EQ(interior, (c.nx - 1) * (c.ny - 1) * (c.nz - 1));
  for (int k = 0; k < m.num_elems; ++k) {
    EXPECT_EQ(m.con_elems[k].elm_type, 0);
    EXPECT_EQ(m.con_elems[k].msh_num, 0);
  }
  kt::VolumeCheck chk = kt::check_volume_mesh(m);
  EXPECT_EQ(chk.error, "");
  EXPECT_EQ(chk.nonpositive, 0);
  EXPECT_NEAR(chk.volume, c.volume, 1e-4 * c.volume);
  EXPECT_EQ(chk.boundary, kt::quad_set(msh_quads()));
  // Meshing again is refused and changes nothing.
  red_reports().clear();
  EXPECT_EQ(msh3d_sdm_trimap(&tol, r, 0, nullptr), 0);
  ASSERT_EQ(red_reports().size(), 1u);
  EXPECT_EQ(red_reports()[0], report("ALREADY_MSHED", kAlready.c_str(), " been volume meshed."));
  EXPECT_EQ(mesh_numbers().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, Trimap,
    ::testing::Values(BlockCase{"cube1", box({0, 0, 0}, {1, 1, 1}), 1, 1, 1, 1.0},
                      BlockCase{"cube2", box({0, 0, 0}, {1, 1, 1}), 2, 2, 2, 1.0},
                      BlockCase{"cube3", box({0, 0, 0}, {1, 1, 1}), 3, 3, 3, 1.0},
                      BlockCase{"cube4", box({0, 0, 0}, {1, 1, 1}), 4, 4, 4, 1.0},
                      BlockCase{"box234", box({-1, 0, 2}, {1, 3, 6}), 2, 3, 4, 24.0},
                      BlockCase{"oneLayer", box({0, 0, 0}, {3, 3, 1}), 3, 3, 1, 9.0},
                      BlockCase{"sheared", sheared({2, 0, 0}, {0.8f, 1.5f, 0}, {0.5f, 0.4f, 1.2f}), 3, 2, 2,
                                3.6}),
    [](const ::testing::TestParamInfo<BlockCase>& i) { return std::string(i.param.name); });

// The failures of the checks before any net is read: each reports its
// texts, returns 0 and leaves the region unmeshed and the table empty.
struct FailCase {
  const char* name;
  kt::MbBlockPlan (*plan)();
  const char* mnemonic;
  const char* text1;
  const char* text2;
};

class TrimapRefusal : public VolumeMeshTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(TrimapRefusal, ReportsAndChangesNothing) {
  const FailCase& c = GetParam();
  kt::MbModel M = kt::mb_block_build(c.plan());
  ASSERT_TRUE(M.ok);
  Region* r = kt::mb_block_region(M);
  ASSERT_NE(r, nullptr);
  float tol = 1e-6f;
  EXPECT_EQ(msh3d_sdm_trimap(&tol, r, 0, nullptr), 0);
  ASSERT_EQ(red_reports().size(), 1u);
  EXPECT_EQ(red_reports()[0], report(c.mnemonic, c.text1, c.text2));
  EXPECT_TRUE(mesh_numbers().empty());
  EXPECT_EQ(femdomain(r), -1);
  EXPECT_EQ(region_flag(sdv_region(M)), 0);
  EXPECT_MODEL_SOUND();
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, TrimapRefusal,
    ::testing::Values(
        FailCase{"triangle", [] { return kt::mb_block_with_triangles(2); }, "MSH_NOT_ALL_QUADS",
                 "msh3d_sdm_trimap: chosen region has some     \n", " mesh faces which are not quadrilaterals."},
        FailCase{"unequalEdges", kt::mb_block_unequal, "TRIMAP_WRG_DATA",
                 "msh3d_sdm_trimap: data is inconsistent with\n", " the trilinear mapping algorithm."},
        FailCase{"sixCorners", kt::mb_block_prism, "TRIMAP_NEED_CORNERS",
                 "msh3d_sdm_trimap: must specify corners to\n",
                 " attempt trilinear map. alg. with this region."}),
    [](const ::testing::TestParamInfo<FailCase>& i) { return std::string(i.param.name); });

// The external free region and a null region are refused.
TEST_F(VolumeMeshTest, FreeRegionIsRefused) {
  kt::MbModel M = kt::mb_block_build(kt::mb_block_box({0, 0, 0}, {1, 1, 1}, 1, 1, 1));
  ASSERT_TRUE(M.ok);
  float tol = 0;
  const std::string want = report("CANT_MSH_FREE_REG", "msh3d_sdm_xxx: chosen region is external\n",
                                  " free region and therefore can not be meshed.");
  EXPECT_EQ(msh3d_sdm_trimap(&tol, M.lv[1].regions[0], 0, nullptr), 0);
  EXPECT_EQ(msh3d_sdm_trimap(&tol, nullptr, 0, nullptr), 0);
  EXPECT_EQ(red_reports(), (std::vector<std::string>{want, want}));
  EXPECT_TRUE(mesh_numbers().empty());
}

// Corners picked in any order are put in corner order with the first pick
// as the grid origin; the bricks are sound whichever corner that is.
TEST_F(VolumeMeshTest, PickedCornersStartAtFirstPick) {
  const int nx = 2, ny = 3, nz = 1;
  kt::MbModel M = kt::mb_block_build(kt::mb_block_box({0, 0, 0}, {2, 3, 1}, nx, ny, nz));
  ASSERT_TRUE(M.ok);
  Region* r = kt::mb_block_region(M);
  std::array<GeoPoint, 8> pos = box({0, 0, 0}, {2, 3, 1});
  const int orders[][8] = {{0, 1, 2, 3, 4, 5, 6, 7}, {7, 0, 3, 5, 1, 6, 2, 4}, {5, 2, 7, 1, 0, 4, 6, 3},
                           {2, 6, 4, 0, 3, 1, 5, 7}};
  for (const auto& order : orders) {
    SCOPED_TRACE(order[0]);
    Vertex* picks[8];
    for (int i = 0; i < 8; ++i) {
      picks[i] = kt::mb_sdm_vertex_at(M, pos[size_t(order[i])]);
      ASSERT_NE(picks[i], nullptr);
    }
    Vertex* before[8];
    std::copy(picks, picks + 8, before);
    float tol = 0;
    ASSERT_EQ(msh3d_sdm_trimap(&tol, r, 1, picks), 1);
    EXPECT_TRUE(std::equal(picks, picks + 8, before)) << "the caller's picks are left as they were";
    const _mshMesh3d& m = *mesh_of(r);
    const GeoPoint& o = pos[size_t(order[0])];
    EXPECT_EQ(m.coo_nodes[0].vt_cnt, kt::red_msh_vertex_at(o)->cnt);
    EXPECT_FLOAT_EQ(m.coo_nodes[0].x, o.x);
    EXPECT_FLOAT_EQ(m.coo_nodes[0].y, o.y);
    EXPECT_FLOAT_EQ(m.coo_nodes[0].z, o.z);
    kt::VolumeCheck chk = kt::check_volume_mesh(m);
    EXPECT_EQ(chk.error, "");
    EXPECT_EQ(chk.nonpositive, 0);
    EXPECT_NEAR(chk.volume, 6.0, 1e-4);
    EXPECT_EQ(m.num_elems, nx * ny * nz);
    EXPECT_EQ(msh3d_delete(r), 1);
  }
  EXPECT_TRUE(red_reports().empty());
}

// Picks that are not eight corners of a hexahedron: a region vertex where
// more than three region edges meet is no corner.
TEST_F(VolumeMeshTest, PicksThatAreNoCornersAreRefused) {
  kt::MbModel M = kt::mb_block_build(kt::mb_block_prism());
  ASSERT_TRUE(M.ok);
  Region* r = kt::mb_block_region(M);
  Vertex* picks[8];
  for (int i = 0; i < 8; ++i) picks[i] = M.lv[1].pieces[0].v[size_t(i % 6)];
  float tol = 0;
  EXPECT_EQ(msh3d_sdm_trimap(&tol, r, 1, picks), 0);
  EXPECT_EQ(red_reports(), std::vector<std::string>{report("TRIMAP_BAD_CORNERS",
                                                           "msh3d_sdm_trimap: topology of given reg. is\n",
                                                           " incorrect for trilinear map. alg.")});
  EXPECT_TRUE(mesh_numbers().empty());
}

// A side left as one unmeshed face (its SDV face not flagged, no element
// type fits its eight edges) is shown and echoed, not reported; the face
// types computed before it stay.
TEST_F(VolumeMeshTest, UnmeshedSideIsShownAndEchoed) {
  kt::MbBlockPlan plan = kt::mb_block_box({0, 0, 0}, {2, 2, 2}, 2, 2, 2);
  std::vector<std::vector<int>> elems;
  for (const auto& q : plan.elems) {
    bool top = true;
    for (int i : q) top = top && plan.pts[size_t(i)].z > 1.99f;
    if (!top) elems.push_back(q);
  }
  std::vector<int> ring;
  const GeoPoint loop[8] = {{0, 0, 2}, {1, 0, 2}, {2, 0, 2}, {2, 1, 2}, {2, 2, 2}, {1, 2, 2}, {0, 2, 2}, {0, 1, 2}};
  for (const GeoPoint& g : loop)
    for (size_t i = 0; i < plan.pts.size(); ++i)
      if (plan.pts[i].x == g.x && plan.pts[i].y == g.y && plan.pts[i].z == g.z) ring.push_back(int(i));
  ASSERT_EQ(ring.size(), 8u);
  elems.push_back(ring);
  // Drop the side's centre, now on no element.
  std::vector<int> renum(plan.pts.size(), -1);
  std::vector<GeoPoint> pts;
  for (auto& q : elems)
    for (int& i : q) {
      if (renum[size_t(i)] < 0) {
        renum[size_t(i)] = int(pts.size());
        pts.push_back(plan.pts[size_t(i)]);
      }
      i = renum[size_t(i)];
    }
  plan.pts = pts;
  plan.elems = elems;
  kt::MbModel M = kt::mb_block_build(plan);
  ASSERT_TRUE(M.ok);
  static std::vector<std::string> shown;
  shown.clear();
  uikglobal.gbl_message = [](int level, const char* text) {
    shown.push_back(std::to_string(level) + ":" + text);
  };
  float tol = 0;
  std::string out = printed([&] { EXPECT_EQ(msh3d_sdm_trimap(&tol, kt::mb_block_region(M), 0, nullptr), 0); });
  uikglobal.gbl_message = UikNoMessage;
  EXPECT_EQ(shown, std::vector<std::string>{"0:Some faces not meshed\n"});
  EXPECT_NE(out.find("Some faces not meshed!\n"), std::string::npos) << out;
  EXPECT_TRUE(red_reports().empty());
  EXPECT_TRUE(mesh_numbers().empty());
}

// The edge-use walks on a meshed cube: lines run straight across the
// structured sides and round the cube.
TEST_F(VolumeMeshTest, LineWalksFollowGridLines) {
  const int n = 3;
  kt::MbModel M = kt::mb_block_build(kt::mb_block_box({0, 0, 0}, {3, 3, 3}, n, n, n));
  ASSERT_TRUE(M.ok);
  Region* r = kt::mb_block_region(M);
  Vertex* c0 = kt::mb_sdm_vertex_at(M, {0, 0, 0});
  Vertex* cx = kt::mb_sdm_vertex_at(M, {3, 0, 0});
  Edgeuse* eu = nullptr;
  ASSERT_EQ(g_directed_eu(r, c0, cx, &eu), 1);
  int nv = 0;
  EXPECT_EQ(g_nvts(r, c0, cx, &nv), 1);
  EXPECT_EQ(nv, n + 1);
  // A whole line round a side: 4n edges back to the start.
  std::vector<Vertex*> line(size_t(4 * n + 1), nullptr);
  g_lineofverts(eu, 4 * n + 1, line.data());
  EXPECT_EQ(line.front(), line.back());
  for (int i = 0; i <= n; ++i) {
    GeoPoint p = kt::red_xyz(line[size_t(i)]);
    EXPECT_FLOAT_EQ(p.x, float(i));
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_FLOAT_EQ(p.z, 0);
  }
  // The line turns at the corner it reaches: the side's far corner is 2n
  // edges away, the cube's far corner on no line.
  Vertex* cxy = kt::mb_sdm_vertex_at(M, kt::red_xyz(line[size_t(2 * n)]));
  ASSERT_NE(cxy, nullptr);
  EXPECT_EQ(g_nvts(r, c0, cxy, &nv), 1);
  EXPECT_EQ(nv, 2 * n + 1);
  Vertex* far = kt::mb_sdm_vertex_at(M, {3, 3, 3});
  Edgeuse* none_eu = nullptr;
  EXPECT_EQ(g_directed_eu(r, c0, far, &none_eu), 0);
  EXPECT_EQ(none_eu, nullptr);
  EXPECT_EQ(g_nvts(r, c0, far, &nv), 0);
  // The previous edge use in line undoes the next one.
  Edgeuse* next = nullptr;
  Edgeuse* back = nullptr;
  g_euinline(eu, &next, 1);
  g_euinline(next, &back, 0);
  EXPECT_EQ(back, eu);
  EXPECT_EQ(msh3d_eu_start(next), line[1]);
  // Walking to a listed vertex: the first one reached.
  Vertex* list[3] = {nullptr, line[3], line[2]};
  Edgeuse* fnd = nullptr;
  Vertex* v = nullptr;
  EXPECT_EQ(trav_to_v_inlist(eu, list, 3, &fnd, &v), 1);
  EXPECT_EQ(v, line[2]);
  EXPECT_EQ(msh3d_eu_tip(fnd), line[2]);
  Vertex* none[1] = {kt::red_msh_vertex_at({1, 1, 0})};
  EXPECT_EQ(trav_to_v_inlist(eu, none, 1, &fnd, &v), 0);
  // The interior net of the side along the base edge: n - 1 lines of
  // n - 1 inner vertices.
  std::vector<Vertex*> net(size_t((n - 1) * (n - 1)), nullptr);
  ASSERT_EQ(g_quad_vertnet(eu, n - 1, n - 1, net.data()), 1);
  std::vector<GeoPoint> got;
  for (Vertex* x : net) got.push_back(kt::red_xyz(x));
  for (const GeoPoint& p : got) {
    EXPECT_TRUE(p.x > 0.5f && p.x < 2.5f) << p.x;
    EXPECT_TRUE(std::fabs(p.x - std::round(p.x)) < 1e-5f);
  }
  // Line j belongs to base vertex j + 1.
  EXPECT_FLOAT_EQ(got[0].x, 1);
  EXPECT_FLOAT_EQ(got[size_t(n - 1)].x, 2);
  EXPECT_EQ(vnet_os1(1, 2, 4), 9);
  EXPECT_EQ(vnet_os2(1, 2, 4), 10);
}

}  // namespace

namespace {

// Boxes whose faces were subdivided and meshed by the mapped face mesher
// (support/msh_models) become bricks the same way.
TEST_F(VolumeMeshTest, BoxOfMappedFacesBecomesBricks) {
  const std::array<int, 3> sizes[] = {{1, 1, 1}, {2, 3, 4}, {3, 1, 2}};
  bool first = true;
  for (const auto& n : sizes) {
    SCOPED_TRACE(::testing::Message() << n[0] << "x" << n[1] << "x" << n[2]);
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    kt::MshBox b = kt::msh_box({0, 0, 0}, {2, 1, 3}, n);
    ASSERT_TRUE(b.ok);
    ASSERT_TRUE(kt::msh_box_quads(b));
    float tol = 0;
    ASSERT_EQ(msh3d_sdm_trimap(&tol, b.sdm, 0, nullptr), 1);
    EXPECT_TRUE(red_reports().empty());
    const _mshMesh3d& m = *mesh_of(b.sdm);
    EXPECT_EQ(m.num_elems, n[0] * n[1] * n[2]);
    EXPECT_EQ(m.num_nodes, (n[0] + 1) * (n[1] + 1) * (n[2] + 1));
    kt::VolumeCheck chk = kt::check_volume_mesh(m);
    EXPECT_EQ(chk.error, "");
    EXPECT_EQ(chk.nonpositive, 0);
    EXPECT_NEAR(chk.volume, 6.0, 1e-4);
    EXPECT_EQ(chk.boundary, kt::quad_set(msh_quads()));
    EXPECT_MODEL_SOUND();
  }
}

}  // namespace
