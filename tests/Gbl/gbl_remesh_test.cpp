// Remeshing after growth: the grown penny remeshed into valid boundary
// elements, and the sizing rules of the crack-end and crack edges.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Att/cs_mp.h"
#include "CrkObj/crk_crack.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Gbl/gbl_auto.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_meshcmd.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_remesh.h"
#include "Gbl/gbl_state.h"
#include "Red/red.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_msg.h"
#include "support/crack_blocks_ait.h"
#include "support/mesh_check.h"
#include "support/tmpdir.h"

namespace {

// Sizes at the two ends of a crack-end edge: the ratio is the crack end's
// size over the far end's (as seen from the edge's start), limited to
// 0.05 .. 20, and the count is two more than the sizes of the geometric
// sequence from the larger size down to the smaller one.
TEST(CrackEndEdges, SizesGiveRatioAndCount) {
  struct Case {
    double h_c, h_f, len;
    int at_start;
    float ratio;
  };
  for (const Case& c : {Case{0.01, 1.0, 5.0, 1, 0.05f}, Case{0.01, 1.0, 5.0, 0, 20.0f},
                        Case{1.0, 0.01, 5.0, 1, 20.0f}, Case{0.2, 0.4, 3.0, 1, 0.5f},
                        Case{0.4, 0.2, 3.0, 0, 0.5f}}) {
    int count = 0;
    float ratio = 0;
    ASSERT_EQ(gbl_auto_EdgeSdvFromSizes(c.h_c, c.h_f, c.len, c.at_start, &count, &ratio), 1);
    EXPECT_FLOAT_EQ(ratio, c.ratio) << c.h_c << " " << c.h_f;
    // The sequence s0 = h_max, s_j = h_max + q (s_0 + ... + s_j-1).
    const double hmax = std::max(c.h_c, c.h_f), hmin = std::min(c.h_c, c.h_f);
    const double q = (hmin - hmax) / (c.len - hmin);
    int n = 0;
    double sum = 0, s = hmax;
    while (s >= hmin) {
      ++n;
      sum += s;
      s = hmax + q * sum;
    }
    EXPECT_EQ(count, n + 2) << c.h_c << " " << c.h_f;
    EXPECT_GT(count, 2);
  }
}

TEST(CrackEndEdges, SizesAtLeastTheEdgeGiveOneSegment) {
  int count = 0;
  float ratio = 0;
  ASSERT_EQ(gbl_auto_EdgeSdvFromSizes(0.5, 2.0, 0.5, 1, &count, &ratio), 1);
  EXPECT_EQ(count, 1);
  EXPECT_FLOAT_EQ(ratio, 1.0f);
  // No size at one end: the preset stands.
  EXPECT_EQ(gbl_auto_EdgeSdvFromSizes(0.0, 2.0, 5.0, 1, &count, &ratio), 0);
  EXPECT_EQ(count, 4);
  EXPECT_FLOAT_EQ(ratio, 1.0f);
  // Equal sizes: even segments of that size.
  ASSERT_EQ(gbl_auto_EdgeSdvFromSizes(0.5, 0.5, 2.0, 1, &count, &ratio), 1);
  EXPECT_EQ(count, 4);
}

TEST(CrackEdges, TransitionScalesTheCount) {
  struct Case {
    double len, target, t;
    int want;
  };
  for (const Case& c : {Case{3.0, 1.0, 0.5, 2}, Case{0.0, 1.0, 0.5, 1}, Case{3.0, 1.0, 1.0, 4},
                        Case{3.0, 0.0, 1.0, 1}, Case{10.0, 1.0, 2.0, 22}})
    EXPECT_EQ(gbl_auto_CrackEdgeCount(c.len, c.target, c.t), c.want) << c.len << " " << c.t;
}

TEST(FaceOrder, ClassGroupsKeepTheirOrder) {
  Face* f[9];
  for (int i = 0; i < 9; ++i) f[i] = reinterpret_cast<Face*>(static_cast<intptr_t>(16 * (i + 1)));
  int classes[9] = {0, 2, 5, 1, 7, 6, 4, 3, 4};
  float len[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(gbl_auto_OrderFaceByClass(f, classes, len, 9), 1);
  const int want_classes[9] = {5, 7, 4, 4, 2, 6, 3, 0, 1};
  const float want_len[9] = {2, 4, 6, 8, 1, 5, 7, 0, 3};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(classes[i], want_classes[i]) << i;
    EXPECT_FLOAT_EQ(len[i], want_len[i]) << i;
  }
}

// The program state of a batch run with a penny block; its crack grown
// one step from closed-form openings.
class Remesh : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::crk_program_init();
    auto_prop = DgbAutoProp();
    auto_prop.poly_order = 0;
    model_selected = 1;
    cur_step = 1;
    compute_MInt = 0;
    gbl_auto_layer = GblAutoLayer();
  }
  void TearDown() override {
    model_selected = 0;
    kt::crk_program_clear();
    err_reset();
  }
  static void material(const kt::CrkPennyLoad& load) {
    gasMatProps m{};
    mpInit(&m.mp_handle);
    gas_CopyName(m.name, "penny");
    m.mp_handle->E11 = m.mp_handle->E22 = m.mp_handle->E33 = load.young;
    m.mp_handle->v12 = m.mp_handle->v23 = m.mp_handle->v13 = load.poisson;
    const float G = load.young / (2.0f * (1.0f + load.poisson));
    m.mp_handle->G12 = m.mp_handle->G23 = m.mp_handle->G31 = G;
    int num = 0;
    gas_AddMPs(&m, 0, nullptr, &num);
    red_setmodel(GEO_MODEL);
    for (Region* r = curr_model->mr_ptr; r; r = r->mr_next) {
      if (r->a_ptr) sas_geo_region(SET_MATNUM, sas_w(r->a_ptr), num);
      if (r->mr_next == curr_model->mr_ptr) break;
    }
  }
  // Grows the crack one step; false when it could not.
  bool grow(const kt::CrkBlockCrack& c) {
    const kt::CrkPennyLoad load;
    material(load);
    if (kt::crk_penny_responses(c, load) <= 0) return false;
    gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
    int type = 0;
    gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
    gbl_kalvcurr(SET_AIT_VALID, 0, 0);
    return gbl_auto_PropagateAllCrks(dir.file("penny_STEP_1").c_str(), 0) == 1;
  }

  // Every mesh face and its edge count; the faults of the SDV faces'
  // meshes.
  struct MeshSummary {
    int faces = 0, bad = 0;
    std::vector<std::string> faults;
  };
  static MeshSummary summary() {
    MeshSummary s;
    red_setmodel(MSH_MODEL);
    Face* first = curr_model->mf_ptr;
    for (Face* f = first; f != nullptr;) {
      Edge* es[8];
      int n = 0;
      red_g_nef(f, &n);
      (void)es;
      ++s.faces;
      if (n < 3 || n > 5) ++s.bad;
      f = f->f_next;
      if (f == first) break;
    }
    red_setmodel(SDV_MODEL);
    first = curr_model->mf_ptr;
    std::vector<Face*> sdv;
    for (Face* f = first; f != nullptr;) {
      sdv.push_back(f);
      f = f->f_next;
      if (f == first) break;
    }
    for (Face* f : sdv) {
      const std::string fault = kt::mesh_check_face(f);
      if (!fault.empty()) s.faults.push_back(fault);
    }
    return s;
  }

  kt::TempDir dir;
};

TEST_F(Remesh, GrownPennyRemeshesIntoBoundaryElements) {
  const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(c.ok);
  ASSERT_TRUE(grow(c));
  float a = 0.0f, b = 0.0f;
  ASSERT_EQ(gbl_auto_Remesh_ZAM(0, 0, &a, &b, 0), 1);
  // The subregion model stays current.
  Model* m = nullptr;
  red_getcurrmodel(&m);
  red_setmodel(SRG_MODEL);
  Model* srg = nullptr;
  red_getcurrmodel(&srg);
  EXPECT_EQ(m, srg);
  EXPECT_EQ(gbl_auto_ChkFREEFace(), 1);
  const MeshSummary s = summary();
  EXPECT_GT(s.faces, 24);
  EXPECT_EQ(s.bad, 0);
  EXPECT_TRUE(s.faults.empty()) << s.faults.front();
}

}  // namespace

namespace {

int nseg_of(Edge* e) { return static_cast<int>(sas_srg_edge(GET_NSEG_SE, sas_w(e->a_ptr))); }
int nseg_of(const GblSegment& s) {
  int n = 0;
  for (Edge* e : s.edges) n += nseg_of(e);
  return n;
}

// The crack's first-side SRG faces with a front edge, their corners and
// boundary segments, and the segment holding the front edge.
struct FrontFace {
  Face* face;
  int face_class;
  std::vector<GblSegment> segs;
  int front;
};
std::vector<FrontFace> front_faces(OdcObject crack) {
  std::vector<FrontFace> out;
  red_setmodel(SRG_MODEL);
  std::vector<Face*> faces;
  Face* first = curr_model->mf_ptr;
  for (Face* f = first; f != nullptr;) {
    if (sas_FaceIsPartOfCrkObj(f, crack) && sas_GetDSface(f) == sMain) faces.push_back(f);
    f = f->f_next;
    if (f == first) break;
  }
  for (Face* f : faces) {
    FrontFace ff{f, 0, {}, -1};
    gbl_auto_ClassifyFace(f, &ff.face_class);
    Vertex* corners[4] = {};
    int n = 0;
    if (!gbl_auto_GetCornerVerts(f, corners, &n)) continue;
    gbl_auto_EdgeSegments(f, corners, n, &ff.segs);
    for (size_t s = 0; s < ff.segs.size(); ++s)
      for (Edge* e : ff.segs[s].edges)
        if (sas_GetDCedge(e) == eFrntBdry) ff.front = static_cast<int>(s);
    if (ff.front >= 0) out.push_back(ff);
  }
  return out;
}

}  // namespace

int srg_edge_count() {
  red_setmodel(SRG_MODEL);
  int n = 0;
  Edge* first = curr_model->me_ptr;
  for (Edge* e = first; e != nullptr;) {
    ++n;
    e = e->e_next;
    if (e == first) break;
  }
  return n;
}

// Strips along the front of width L / n, n the caller's count or the
// crack's (below 2: 24), no wider than the front region's radius; the
// faces along the front then get sides of L / (n + 1) segments (below 2:
// n = 4), the same count on the front side and its opposite. The grown
// penny's front faces are the band the step added, about 0.01 wide: a
// strip at least that wide is not split off.
TEST_F(Remesh, StripsAlongTheFrontMatchTheirSides) {
  struct Case {
    int n_front, crack_elems;
    float radius;
    double width_per_L;  // 0: no strip
    double target_per_L;
  };
  for (const Case& k : {Case{0, 1, 1.0f, 0.0, 1.0 / 5}, Case{200, 1, 1.0f, 1.0 / 200, 1.0 / 201},
                        Case{0, 300, 0.004f, -0.004, 1.0 / 301}, Case{0, 300, 0.0f, 0.0, 1.0 / 301}}) {
    SCOPED_TRACE(k.n_front);
    SCOPED_TRACE(k.crack_elems);
    TearDown();
    SetUp();
    const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
    ASSERT_TRUE(c.ok);
    ASSERT_TRUE(grow(c));
    OdcSendMsg(c.crack, "setFrontRegion", 1, OdcPtrArg(&k.radius));
    OdcSendMsg(c.crack, "setNumCrkFrntElems", k.crack_elems);
    float L = 0.0f;
    OdcSendMsg(c.crack, "totalFrontLength", OdcPtrArg(&L));
    ASSERT_GT(L, 0.0f);
    const size_t before = front_faces(c.crack).size();
    ASSERT_GT(before, 0u);
    const int edges_before = srg_edge_count();
    float a = 1.3f, b = 0.8f;
    ASSERT_EQ(gbl_auto_Remesh_ZAM(k.n_front, 0, &a, &b, 0), 1);
    const std::vector<FrontFace> after = front_faces(c.crack);
    ASSERT_EQ(after.size(), before);
    const double w = k.width_per_L < 0 ? -k.width_per_L : k.width_per_L * L;
    if (w == 0.0)
      EXPECT_EQ(srg_edge_count(), edges_before);
    else
      EXPECT_GT(srg_edge_count(), edges_before);
    for (const FrontFace& f : after) {
      ASSERT_EQ(f.face_class, 4);
      ASSERT_EQ(f.segs.size(), 4u);
      const GblSegment& front = f.segs[f.front];
      const GblSegment& opposite = f.segs[(f.front + 2) % 4];
      EXPECT_EQ(nseg_of(front), nseg_of(opposite));
      EXPECT_EQ(nseg_of(front), std::max(nearest_int(front.length, k.target_per_L * L), 1));
      if (w > 0.0)
        for (int side : {(f.front + 1) % 4, (f.front + 3) % 4})
          EXPECT_NEAR(f.segs[side].length, w, 0.05 * w);
    }
    EXPECT_EQ(gbl_auto_ChkFREEFace(), 1);
    const MeshSummary s = summary();
    EXPECT_EQ(s.bad, 0);
    EXPECT_TRUE(s.faults.empty()) << s.faults.front();
  }
}
