// Crack growth in the topology: a front grown to its fitted new points
// becomes new edges, faces and a torn crack surface; failures leave a model
// that still writes and reads back; one crack merged into another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "CrkObj/crk_grow_testing.h"
#include "Gas/gas.h"
#include "Gbl/gbl_facecol.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_state.h"
#include "Red/red_ops.h"
#include "Red/red_subdiv.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"
#include "crk_capture.h"
#include "support/crack_blocks_ait.h"
#include "support/tmpdir.h"

namespace {

using namespace crk_grow_test;
using crk_test::EchoCapture;
using crk_test::MessageCapture;

constexpr double kPi = 3.14159265358979;

// The penny's front fitted to new points on a circle of radius R about its
// centre in its plane; the front's record.
SifResp* fit_penny(const kt::CrkBlockCrack& p, float R, int n_sdv = 32) {
  SifResp* r = fill_front(p.crack, 0, n_sdv, [](const GeoPoint&) { return 1.0f; });
  if (!r) return nullptr;
  std::vector<float> pts;
  for (int i = 0; i <= r->n_sdv; ++i) {
    const GeoPoint& q = r->pt_list[i];
    const float phi = std::atan2(q.z - p.centre.z, q.y - p.centre.y);
    pts.insert(pts.end(), {p.centre.x, p.centre.y + R * std::cos(phi), p.centre.z + R * std::sin(phi)});
  }
  DgbAutoProp ap{};
  ap.poly_order = 0;  // a fit through the points, no polynomial
  if (OdcSendMsg(p.crack, "showNewFrontAuto", OdcPtrArg(front_edge(p.crack)), OdcPtrArg(pts.data()),
                 OdcPtrArg(&ap)) != 1)
    return nullptr;
  return r;
}

int count_of(Desc_type kind) {
  red_setmodel(GEO_MODEL);
  int n = 0;
  void* first = red_g_b(FIRST, kind);
  for (void* x = first; x;) {
    ++n;
    x = red_g_b(NEXT, kind);
    if (x == first) break;
  }
  return n;
}

Edge* srg_child(Edge* geo) {
  void* sdm = red_child_of(EDGE, geo, GEO_MODEL);
  return sdm ? static_cast<Edge*>(red_child_of(EDGE, sdm, SDM_MODEL)) : nullptr;
}
int srg_segments(Edge* geo) {
  Edge* s = srg_child(geo);
  return s && s->a_ptr ? static_cast<int>(red_sas_msg(EDGE, SRG_MODEL, GET_NSEG_SE, s->a_ptr, 0, 0, 0)) : -1;
}
float srg_ratio(Edge* geo) {
  Edge* s = srg_child(geo);
  auto* r = s && s->a_ptr ? reinterpret_cast<float*>(red_sas_msg(EDGE, SRG_MODEL, GET_RATIO_SE, s->a_ptr, 0, 0, 0))
                          : nullptr;
  return r ? *r : -1.0f;
}

// The whole program state, so that the model file can be written and read.
class CrkGrowth : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    saved_batch_ = batch_run;
    kt::crk_program_init();
  }
  void TearDown() override {
    kt::crk_program_clear();
    batch_run = saved_batch_;
    err_reset();
  }
  static void restart() {
    kt::crk_program_clear();
    kt::crk_program_init();
  }
  int saved_batch_ = 0;
  // The model written to a file, emptied and read back: 1 crack, valid.
  void expect_round_trip(const char* what) {
    SCOPED_TRACE(what);
    kt::TempDir dir;
    const std::string path = dir.file("grown.fys");
    ASSERT_EQ(gbl_write_fys(path.c_str(), "grown", 0), 1);
    int n_before = 0;
    gas_GetNumCRKs(&n_before);
    const int faces = count_of(FACE), edges = count_of(EDGE);
    gbl_kalvreset();
    int version[2] = {0, 0};
    ASSERT_EQ(gbl_read_fys(path.c_str(), version, 0), 1);
    int n_after = 0;
    gas_GetNumCRKs(&n_after);
    EXPECT_EQ(n_after, n_before);
    EXPECT_EQ(count_of(FACE), faces);
    EXPECT_EQ(count_of(EDGE), edges);
  }
};

// The penny of radius 0.2 grown by a tenth: one closed front of the new
// radius, the old front now inside the torn crack surface.
TEST_F(CrkGrowth, PennyGrowsToAClosedFrontOfTheNewRadius) {
  kt::CrkBlockCrack p = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(p.ok);
  ThreeDCrkRec* c = crk_3d(p.crack);
  SifResp* r = fit_penny(p, 0.22f);
  ASSERT_NE(r, nullptr);
  const std::vector<Edge*> old_front = crk_list_entries<Edge>(c->fronts[0].elst);
  c->sif_hist_saved = 1;
  MessageCapture messages;
  ASSERT_EQ(OdcSendMsg(p.crack, "growCrack", OdcPtrArg(front_edge(p.crack)), 0, 0), 1)
      << (messages.messages().empty() ? "" : messages.messages().back());
  EXPECT_EQ(c->sif_hist_saved, 0);
  EXPECT_EQ(messages.messages().front(), "0 Adding the new crack edges\n");
  ASSERT_EQ(OdcSendMsg(p.crack, "fillFrontLists"), 1);
  EXPECT_EQ(OdcSendMsg(p.crack, "getNumFronts"), 1);
  EXPECT_EQ(OdcSendMsg(p.crack, "closedFront", 0), 1);
  EXPECT_EQ(OdcSendMsg(p.crack, "isCrackValid"), 1);
  float length = 0.0f;
  ASSERT_EQ(OdcSendMsg(p.crack, "totalFrontLength", OdcPtrArg(&length)), 1);
  EXPECT_NEAR(length, 2 * kPi * 0.22, 0.02 * 2 * kPi * 0.22);
  for (Vertex* v : crk_list_entries<Vertex>(c->fronts[0].vlst)) {
    GeoPoint q;
    red_vertex_xyz(v, &q);
    EXPECT_NEAR(q.x, 0.25f, 1e-3f);
    EXPECT_NEAR(dist(q, p.centre), 0.22f, 0.01f * 0.22f);
  }
  for (Edge* e : old_front) {
    EXPECT_EQ(sas_GetDCedge(e), eSurf);
    EXPECT_NE(sas_GetMateEdge(e), nullptr);
  }
  expect_round_trip("grown penny");
}

// A fit with one surface point and no junction has no stretch to follow.
TEST_F(CrkGrowth, OneSurfacePointMakesNoFront) {
  kt::CrkBlockCrack p = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(p.ok);
  SifResp* r = fit_penny(p, 0.22f);
  ASSERT_NE(r, nullptr);
  Face* keep = r->fit_pts[0].pt.face;
  ASSERT_NE(keep, nullptr);
  for (int i = 0; i <= r->n_sdv; ++i) r->fit_pts[i].pt.face = nullptr;
  r->fit_pts[3].pt.face = keep;
  const int faces = count_of(FACE), edges = count_of(EDGE), verts = count_of(VERTEX);
  MessageCapture messages;
  EXPECT_EQ(OdcSendMsg(p.crack, "growCrack", OdcPtrArg(front_edge(p.crack)), 0, 0), 0);
  EXPECT_NE(std::find(messages.messages().begin(), messages.messages().end(),
                      "0 Error adding new front edges\n"),
            messages.messages().end());
  EXPECT_EQ(count_of(FACE), faces);
  EXPECT_EQ(count_of(EDGE), edges);
  EXPECT_EQ(count_of(VERTEX), verts);
}

// An edge that already joins an old front vertex to its partner on the new
// front is taken as its connecting edge; no second edge is made.
TEST_F(CrkGrowth, ExistingConnectingEdgeIsReused) {
  kt::CrkBlockCrack p = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(p.ok);
  ThreeDCrkRec* c = crk_3d(p.crack);
  SifResp* r = fit_penny(p, 0.22f);
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->fit_pts[0].pt.face, nullptr);
  Vertex* v0 = crk_list_entries<Vertex>(c->fronts[0].vlst).front();
  Map_pnt from{};
  GeoPoint q;
  red_vertex_xyz(v0, &q);
  from.x = q.x;
  from.y = q.y;
  from.z = q.z;
  from.vt = v0;
  Map_pnt to = r->fit_pts[0].pt;
  to.face = nullptr;
  to.vt = nullptr;
  float tol = c->tolerance / 10.0f;
  Edge* made = nullptr;
  ASSERT_EQ(AddEdgeToRegion(&tol, &from, &to, r->fit_pts[1].reg, &made), 1);
  ASSERT_NE(made, nullptr);
  const int edges = count_of(EDGE);
  std::vector<Edge*> out;
  ASSERT_EQ(CreateEdges(p.crack, 0, r->fit_pts, out), 1);
  EXPECT_NE(std::find(out.begin(), out.end(), made), out.end());
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(made, &a, &b);
  Vertex* partner = a == v0 ? b : a;
  int joining = 0;
  for (Edge* e : out) {
    Vertex* x = nullptr;
    Vertex* y = nullptr;
    red_g_ve(e, &x, &y);
    joining += (x == v0 && y == partner) || (x == partner && y == v0);
  }
  EXPECT_EQ(joining, 1);
  // Every new edge is in the list once, and the model holds no more.
  std::vector<Edge*> sorted = out;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  EXPECT_EQ(count_of(EDGE), edges + static_cast<int>(out.size()) - 1);
}

// With edge_division 1 the old crack edges keep their segment counts and
// ratios; with 0 the old front is subdivided to its geometry's minimum.
TEST_F(CrkGrowth, EdgeDivisionKeepsTheOldCrackEdges) {
  for (int division : {0, 1}) {
    SCOPED_TRACE(division);
    restart();
    kt::CrkBlockCrack p = kt::crk_penny_block(0.2f);
    ASSERT_TRUE(p.ok);
    ThreeDCrkRec* c = crk_3d(p.crack);
    Edge* front = crk_list_entries<Edge>(c->fronts[0].elst).front();
    Edge* inner = nullptr;
    red_setmodel(GEO_MODEL);
    for (Edge* e = curr_model->me_ptr; e;) {
      if (sas_GetDCedge(e) == eSurf && sas_GetDSedge(e) == sMain && sas_EdgeIsPartOfCrkObj(e, p.crack)) inner = e;
      e = e->e_next;
      if (e == curr_model->me_ptr || inner) break;
    }
    ASSERT_NE(inner, nullptr);
    float ratio = 1.0f;
    red_setmodel(SRG_MODEL);
    ASSERT_EQ(red_sdv_ve(srg_child(front), 7, &ratio, 0), 1);
    ratio = 2.0f;
    ASSERT_EQ(red_sdv_ve(srg_child(inner), 5, &ratio, 0), 1);
    red_setmodel(GEO_MODEL);
    SifResp* r = fit_penny(p, 0.22f);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(OdcSendMsg(p.crack, "growCrack", OdcPtrArg(front_edge(p.crack)), 0, division), 1);
    red_setmodel(GEO_MODEL);
    if (division == 1) {
      EXPECT_EQ(srg_segments(inner), 5);
      EXPECT_FLOAT_EQ(srg_ratio(inner), 2.0f);
      EXPECT_EQ(srg_segments(front), 7);
    } else {
      // Rebuilt about the front: subdivided afresh.
      EXPECT_NE(srg_segments(inner), 5);
      EXPECT_GE(srg_segments(front), 1);
    }
  }
}

// Each step of a growth made to fail: 0, no crash, and the model still
// writes and reads back.
TEST_F(CrkGrowth, FailuresLeaveAModelThatWritesAndReadsBack) {
  struct Case {
    const char* name;
    std::function<Edge*(kt::CrkBlockCrack&, SifResp*)> spoil;
    const char* message;  // expected on the message hook, or null
  };
  const std::vector<Case> cases = {
      {"an edge on no front",
       [](kt::CrkBlockCrack&, SifResp*) {
         red_setmodel(GEO_MODEL);
         Edge* e = curr_model->me_ptr;
         while (sas_GetDCedge(e) != eNot) e = e->e_next;
         return e;
       },
       "0 Edge not found on crack front\n"},
      {"no fitted points",
       [](kt::CrkBlockCrack& p, SifResp* r) {
         r->fit_avail = CrkFalse;
         utl_free(r->fit_pts);
         r->fit_pts = nullptr;
         return front_edge(p.crack);
       },
       nullptr},
      {"no surface point",
       [](kt::CrkBlockCrack& p, SifResp* r) {
         for (int i = 0; i <= r->n_sdv; ++i) r->fit_pts[i].pt.face = nullptr;
         return front_edge(p.crack);
       },
       "0 Error adding new front edges\n"},
      {"a stretch of coincident ends",
       [](kt::CrkBlockCrack& p, SifResp* r) {
         Face* mark = r->fit_pts[0].pt.face;
         r->fit_pts[1] = r->fit_pts[0];
         r->fit_pts[1].pt.face = mark;
         return front_edge(p.crack);
       },
       "0 Error adding front edge\n"},
      {"every fitted point outside the body",
       [](kt::CrkBlockCrack& p, SifResp* r) {
         red_setmodel(GEO_MODEL);
         for (int i = 0; i <= r->n_sdv; ++i) r->fit_pts[i].reg = curr_model->mr_ptr;
         return front_edge(p.crack);
       },
       "0 No crack front edges added\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    restart();
    kt::CrkBlockCrack p = kt::crk_penny_block(0.2f);
    ASSERT_TRUE(p.ok);
    SifResp* r = fit_penny(p, 0.22f);
    ASSERT_NE(r, nullptr);
    Edge* edge = k.spoil(p, r);
    MessageCapture messages;
    EchoCapture echo;
    EXPECT_EQ(OdcSendMsg(p.crack, "growCrack", OdcPtrArg(edge), 0, 0), 0);
    if (k.message) {
      EXPECT_NE(std::find(messages.messages().begin(), messages.messages().end(), k.message),
                messages.messages().end());
    }
    expect_round_trip(k.name);
  }
}

// A crack merged into another: its faces and edges carry the other's
// number without side marks, and it is gone from the crack table.
TEST_F(CrkGrowth, MergedCrackHandsItsSurfaceOver) {
  kt::CrkBlockCrack p = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(p.ok);
  OdcObject other = second_penny(0.15f);
  ASSERT_NE(other, 0);
  red_setmodel(GEO_MODEL);
  std::vector<Face*> mine;
  for (Face* f = curr_model->mf_ptr; f;) {
    if (sas_FaceIsPartOfCrkObj(f, p.crack)) mine.push_back(f);
    f = f->f_next;
    if (f == curr_model->mf_ptr) break;
  }
  ASSERT_EQ(mine.size(), 16u);
  int n_before = 0;
  gas_GetNumCRKs(&n_before);
  OdcSendMsg(p.crack, "mergeCracks", other);
  int n_after = 0;
  gas_GetNumCRKs(&n_after);
  EXPECT_EQ(n_after, n_before - 1);
  for (Face* f : mine) {
    EXPECT_TRUE(sas_FaceIsPartOfCrkObj(f, other));
    EXPECT_NE(sas_FaceIsPartOfCrk(f), 0);
  }
  int sideless = 0;
  for (Face* f : mine) sideless += sas_GetDSface(f) == sSymm;
  EXPECT_EQ(sideless, 8);  // the main side's faces; their mates keep theirs
}

}  // namespace

namespace {

// The GEO face of the halves model whose corners all lie in x = 0.5 and
// that is not yet a crack face (face B), or null.
Face* untorn_partition_face() {
  red_setmodel(GEO_MODEL);
  for (Face* f = curr_model->mf_ptr; f;) {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex*> v(static_cast<size_t>(n));
    if (n > 0) red_g_vflist(f, v.data(), n);
    bool plane = n > 0 && !sas_FaceIsPartOfCrk(f);
    for (Vertex* x : v) {
      GeoPoint q;
      red_vertex_xyz(x, &q);
      plane = plane && std::fabs(q.x - 0.5f) < 1e-5f;
    }
    if (plane) return f;
    f = f->f_next;
    if (f == curr_model->mf_ptr) break;
  }
  return nullptr;
}

// More faces torn into the through crack. An empty list is refused by the
// tear: the failure is reported and the crack stays as it was. The other
// half of the partition is torn and the fronts are found again.
TEST_F(CrkGrowth, TearMoreFacesTearsAndFindsTheFrontsAgain) {
  kt::CrkBlockCrack t = kt::crk_through_block();
  ASSERT_TRUE(t.ok);
  const int faces = count_of(FACE);
  _gblFaceCollection none{0, nullptr};
  MessageCapture messages;
  {
    EchoCapture echo;
    EXPECT_EQ(OdcSendMsg(t.crack, "tearMoreFaces", OdcPtrArg(&none), 0), 0);
    EXPECT_EQ(echo.text(), "ThreeDCrk.TearMoreFaces:  Error propagating the crack.\n");
  }
  EXPECT_EQ(messages.messages().back(), "0 Error propagating the crack\n");
  EXPECT_EQ(count_of(FACE), faces);
  EXPECT_EQ(OdcSendMsg(t.crack, "getNumFronts"), 1);
  messages.messages().clear();

  Face* b = untorn_partition_face();
  ASSERT_NE(b, nullptr);
  std::vector<_FaceData> data{{b, 0}};
  _gblFaceCollection col{1, data.data()};
  const int result = static_cast<int>(OdcSendMsg(t.crack, "tearMoreFaces", OdcPtrArg(&col), 0));
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(messages.messages().empty());
  EXPECT_NE(sas_FaceIsPartOfCrkObj(b, t.crack), 0);
  EXPECT_EQ(count_of(FACE), faces + 1);  // the torn face's mate
  expect_round_trip("torn halves");
}

}  // namespace
