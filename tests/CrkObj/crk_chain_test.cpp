// Mesh entities behind a front: the chain of mesh edges one element row
// behind it, the crack-surface vertices joined to it, the mesh front edges
// and the nearest front points.
#include <cmath>
#include <vector>

#include "Red/red_ops.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mem.h"
#include "crk_model_testing.h"

namespace {

GeoPoint xyz(Vertex* v) {
  GeoPoint p{};
  red_vertex_xyz(v, &p);
  return p;
}

GeoPoint mid(Edge* e) {
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(e, &a, &b);
  const GeoPoint p = xyz(a), q = xyz(b);
  return {(p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2};
}

float dist(GeoPoint a, GeoPoint b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

std::vector<Edge*> front_edges(OdcObject crk) {
  lstHandle el = nullptr;
  OdcSendMsg(crk, "getFrontELST", 0, OdcPtrArg(&el));
  std::vector<Edge*> out;
  for (lstPos p = lstFIRST(el); p != lstEND(el); p = lstNEXT(el, p)) {
    lstPtr x = nullptr;
    lstRETRIEVE(el, p, &x);
    out.push_back(*static_cast<Edge**>(x));
  }
  return out;
}

class CrackChain : public CrkModelTest {};

TEST_F(CrackChain, OneRowOfFrontElementsGivesOneChainEdgeEachInFrontOrder) {
  // The penny: four ring patches along the closed front, one element row.
  const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(c.ok);
  const std::vector<Edge*> front = front_edges(c.crack);
  ASSERT_EQ(front.size(), 4u);
  Edge** chain = nullptr;
  int count = 0;
  red_setmodel(GEO_MODEL);
  ASSERT_EQ(GetCrkMeshCDEdges(c.crack, 0, &chain, &count), 1);
  EXPECT_EQ(red_model_level(curr_model), GEO_MODEL);  // the caller's level
  ASSERT_EQ(count, 4);
  // Each chain edge lies behind one front edge (the nearest by midpoint),
  // and the chain follows the front's order round the crack.
  std::vector<int> behind;
  for (int i = 0; i < count; ++i) {
    const GeoPoint m = mid(chain[i]);
    int best = -1;
    float bd = 1e9f;
    for (int k = 0; k < 4; ++k) {
      const float d = dist(m, mid(front[static_cast<std::size_t>(k)]));
      if (d < bd) bd = d, best = k;
    }
    behind.push_back(best);
    // The chain runs inside the crack surface, not on the front.
    EXPECT_LT(dist(m, c.centre), 0.2f);
  }
  for (int i = 1; i < count; ++i)
    EXPECT_EQ(behind[static_cast<std::size_t>(i)], (behind[static_cast<std::size_t>(i - 1)] + 1) % 4) << i;
  utl_free(chain);
}

TEST_F(CrackChain, TheChainGrowsTheCallersArray) {
  const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(c.ok);
  auto** chain = static_cast<Edge**>(utl_calloc(2, sizeof(Edge*)));
  int count = 2;
  ASSERT_EQ(GetCrkMeshCDEdges(c.crack, 0, &chain, &count), 1);
  EXPECT_EQ(count, 4);
  utl_free(chain);
  // A front index the crack does not have: no start.
  chain = nullptr;
  count = 0;
  EXPECT_EQ(GetCrkMeshCDEdges(c.crack, 3, &chain, &count), 0);
  EXPECT_EQ(count, 0);
  utl_free(chain);
}

TEST_F(CrackChain, ThroughCrackChainIsItsMouth) {
  const kt::CrkBlockCrack c = kt::crk_through_block();
  ASSERT_TRUE(c.ok);
  Edge** chain = nullptr;
  int count = 0;
  ASSERT_EQ(GetCrkMeshCDEdges(c.crack, 0, &chain, &count), 1);
  ASSERT_EQ(count, 1);
  const GeoPoint m = mid(chain[0]);
  EXPECT_NEAR(m.x, 0.5f, 1e-6);
  EXPECT_NEAR(m.y, 0.0f, 1e-6);
  EXPECT_NEAR(m.z, 0.5f, 1e-6);
  utl_free(chain);
}

TEST_F(CrackChain, MeshCachesNextToTheFront) {
  const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(c.ok);
  red_setmodel(SDM_MODEL);
  EXPECT_EQ(OdcSendMsg(c.crack, "setMeshCdPoints"), c.crack);
  EXPECT_EQ(red_model_level(curr_model), SDM_MODEL);
  ThreeDCrkRec* r = crk_3d(c.crack);
  // The four front edges on the mesh; the ring vertices behind the front:
  // the inner corners of the ring patches and the centre, which a
  // triangle's edge joins to a front vertex.
  EXPECT_EQ(r->num_edges, 4);
  ASSERT_GT(r->num_verts, 0);
  for (int i = 0; i < r->num_verts; ++i) {
    Vertex* v = r->cd_verts[i];
    EXPECT_EQ(sas_GetDCvt(v), vSurf);
    EXPECT_EQ(sas_GetDSvt(v), sMain);
    EXPECT_EQ(CheckCdVertex(v), 5);
    EXPECT_LT(dist(xyz(v), c.centre), 0.2f - 1e-3f);
  }
  for (int i = 0; i < r->num_edges; ++i) EXPECT_EQ(sas_GetDCedge(r->front_edges[i]), eFrntBdry);
  // Nearest points on the front edges' lines.
  std::vector<GeoPoint> pts(static_cast<std::size_t>(r->num_verts));
  std::vector<Edge*> pe(static_cast<std::size_t>(r->num_verts));
  std::vector<float> d(static_cast<std::size_t>(r->num_verts));
  red_setmodel(MSH_MODEL);
  const int found = GetCrkFrontPoints(r->num_verts, r->cd_verts, r->num_edges, r->front_edges, pts.data(),
                                      pe.data(), d.data());
  EXPECT_GT(found, 0);
  for (int i = 0; i < r->num_verts; ++i) {
    if (!pe[static_cast<std::size_t>(i)]) {
      EXPECT_EQ(d[static_cast<std::size_t>(i)], 0.0f);
      continue;
    }
    EXPECT_NEAR(dist(pts[static_cast<std::size_t>(i)], xyz(r->cd_verts[i])), d[static_cast<std::size_t>(i)], 1e-5);
  }
  // A null entry ends it.
  Vertex* none = nullptr;
  EXPECT_EQ(GetCrkFrontPoints(1, &none, r->num_edges, r->front_edges, pts.data(), pe.data(), d.data()), 0);
  // Sent again, the caches are rebuilt, not added to.
  const int nv = r->num_verts;
  OdcSendMsg(c.crack, "setMeshCdPoints");
  EXPECT_EQ(r->num_verts, nv);
}

}  // namespace

namespace {

class CrackFan : public CrkModelTest {};

TEST_F(CrackFan, PennyOfTrianglesHasOneClosedFrontOfChords) {
  for (int n : {6, 12}) {
    SCOPED_TRACE(n);
    kt::crk_blocks_clear();
    kt::crk_blocks_init();
    const kt::CrkBlockCrack c = kt::crk_penny_fan_block(n);
    ASSERT_TRUE(c.ok);
    ASSERT_EQ(OdcSendMsg(c.crack, "getNumFronts"), 1);
    EXPECT_EQ(OdcSendMsg(c.crack, "closedFront", 0), 1);
    const std::vector<Edge*> front = front_edges(c.crack);
    EXPECT_EQ(static_cast<int>(front.size()), n);
    lstHandle fl = nullptr;
    lstINIT(&fl, sizeof(Face*));
    FillMainFaceLST(c.crack, MSH, fl);
    EXPECT_EQ(lstSIZE(fl), n);
    lstFREE(&fl);
    float total = 0;
    OdcSendMsg(c.crack, "totalFrontLength", OdcPtrArg(&total));
    EXPECT_NEAR(total, 2 * n * 0.2f * std::sin(3.14159265f / n), 1e-4);
  }
}

TEST_F(CrackFan, RingsOfQuadrilateralsBehindTheFront) {
  const int n = 8;
  const kt::CrkBlockCrack c = kt::crk_penny_fan_block(n, 0.2f, 3);
  ASSERT_TRUE(c.ok);
  ASSERT_EQ(OdcSendMsg(c.crack, "getNumFronts"), 1);
  const std::vector<Edge*> front = front_edges(c.crack);
  ASSERT_EQ(static_cast<int>(front.size()), n);
  for (Edge* e : front) EXPECT_NEAR(dist(mid(e), c.centre), 0.2f * std::cos(3.14159265f / n), 1e-4);
  lstHandle fl = nullptr;
  lstINIT(&fl, sizeof(Face*));
  FillMainFaceLST(c.crack, MSH, fl);
  EXPECT_EQ(lstSIZE(fl), 3 * n);
  lstFREE(&fl);
  // One row of n quadrilaterals at the front: n chain edges, on the ring
  // at two thirds of the radius, in front order.
  Edge** chain = nullptr;
  int count = 0;
  ASSERT_EQ(GetCrkMeshCDEdges(c.crack, 0, &chain, &count), 1);
  ASSERT_EQ(count, n);
  std::vector<int> behind;
  for (int i = 0; i < count; ++i) {
    const GeoPoint m = mid(chain[i]);
    EXPECT_NEAR(dist(m, c.centre), 0.2f * 2 / 3 * std::cos(3.14159265f / n), 1e-4);
    int best = 0;
    for (int k = 1; k < n; ++k)
      if (dist(m, mid(front[static_cast<std::size_t>(k)])) < dist(m, mid(front[static_cast<std::size_t>(best)])))
        best = k;
    behind.push_back(best);
  }
  for (int i = 1; i < count; ++i)
    EXPECT_EQ(behind[static_cast<std::size_t>(i)], (behind[static_cast<std::size_t>(i - 1)] + 1) % n) << i;
  utl_free(chain);
}

}  // namespace
