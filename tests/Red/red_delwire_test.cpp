// Deleting wire edges through the levels, and merging two GEO faces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Red/red_chk.h"
#include "Red/red_delvert.h"
#include "Red/red_delwire.h"
#include "Red/red_wire.h"
#include "Red/red_addedge.h"
#include "Red/red_split.h"
#include "Red/red_mrgface.h"
#include "Red/red_planface.h"
#include "Utl/utl_mem.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_fixtures.h"
#include "support/red_meshbuild.h"
#include "support/red_o4b_fixtures.h"

namespace {

using kt::red_lv;

class DeleteWire : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    red_catch_reports();
  }
};

std::vector<int> level_counts(std::vector<Edge*> (*list)(int)) {
  std::vector<int> n;
  for (int k = 0; k < 5; ++k) n.push_back(static_cast<int>(list(k).size()));
  return n;
}
std::vector<int> edge_counts() { return level_counts(kt::red_level_edges); }
std::vector<int> vertex_counts() {
  std::vector<int> n;
  for (int k = 0; k < 5; ++k) n.push_back(static_cast<int>(kt::red_level_vertices(k).size()));
  return n;
}

// A wire polyline split at its middle vertex (on GEO, or only on SDM and
// below under a single GEO edge) goes whole on every level; its two end
// vertices stay.
TEST_F(DeleteWire, SplitWireGoesWholeOnEveryLevel) {
  const std::vector<GeoPoint> pts = {{0, 0, 0}, {1, 0.25f, 0}, {2, 0.5f, 0}};
  kt::MbPiecePlan three{pts, {}, 0, {{0, 1, 2}}};
  kt::MbPiecePlan one{{pts[0], pts[2]}, {}, 0, {{0, 1}}};
  struct Case {
    const char* name;
    kt::MbPiecePlan geo;
    int split_level;  // level index of the split mark
  };
  const Case cases[] = {{"split at GEO", three, 0}, {"split at SDM", one, 1}};
  const int set_split[] = {SET_SPLIT_GV, SET_SPLIT_DV};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::MbModel M = kt::mb_build({{{c.geo}, {three}, {three}, {three}, {three}}});
    ASSERT_TRUE(M.ok);
    const kt::MbPiece& s = M.lv[c.split_level].pieces[0];
    red_lv(VERTEX, GEO_MODEL + c.split_level, set_split[c.split_level], s.v[1]->a_ptr,
           sas_w(s.e(0, 1)), sas_w(s.e(1, 2)));
    EXPECT_MODEL_SOUND();
    Edge* e = M.lv[0].pieces[0].e(0, 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(red_d_nm_ge(e), 1);
    EXPECT_TRUE(red_reports().empty());
    EXPECT_EQ(edge_counts(), std::vector<int>(5, 0));
    EXPECT_EQ(vertex_counts(), std::vector<int>(5, 2));
    for (int k = 0; k < 5; ++k) {
      const std::vector<Vertex*>& v = M.lv[k].pieces[0].v;
      for (Vertex* end : {v.front(), v.back()}) {
        EXPECT_EQ(red_chk_deldesc(reinterpret_cast<Gendesc*>(end)), 0) << k;
      }
    }
    EXPECT_MODEL_SOUND();
    kt::geo_clear();
    kt::geo_init();
  }
}

// A B-spline wire edge made by red_a_nm_ge and split in its middle is
// deleted whole on every level; red_d_gv then removes its end vertices.
TEST_F(DeleteWire, AddedWireSplitAndDeletedThenItsEnds) {
  kt::MbModel M = kt::mb_five_twins({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
  ASSERT_TRUE(M.ok);
  red_setmodel(GEO_MODEL);
  Map_pnt pts[4] = {};
  const GeoPoint at[4] = {{2, 0, 0}, {3, 1, 0}, {4, 1, 0}, {5, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    pts[i].c_tol = 1e-4f;
    pts[i].x = at[i].x;
    pts[i].y = at[i].y;
  }
  int found[2] = {0, 0};
  Vertex *v0 = nullptr, *v1 = nullptr;
  Edge* e = nullptr;
  ASSERT_EQ(red_a_nm_ge(GEO_MODEL, M.lv[0].regions[0], found, 4, pts, &v0, &v1, &e), 1);
  ASSERT_EQ(red_sas_edge(GET_E_GEOTYPE, e->a_ptr, 0, 0), BSPL_EDGE);
  const std::vector<int> with_wire = edge_counts();
  EdgPnt mid{e, GEO_MODEL, 3.5f, 1.0f, 0, 0.5f};
  Edge* half = nullptr;
  Vertex* vs = nullptr;
  ASSERT_EQ(red_spt_ge(&mid, &half, &vs), 1);
  EXPECT_MODEL_SOUND();
  ASSERT_EQ(edge_counts()[0], with_wire[0] + 1);
  EXPECT_EQ(red_d_nm_ge(half), 1);
  EXPECT_TRUE(red_reports().empty());
  EXPECT_EQ(edge_counts(), std::vector<int>(5, 4));
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(red_d_gv(v0), 1);
  EXPECT_EQ(red_d_gv(v1), 1);
  EXPECT_EQ(vertex_counts(), std::vector<int>(5, 4));
  EXPECT_MODEL_SOUND();
}

// An edge bounding a face is no wire edge, on any level: 0, nothing
// changes.
TEST_F(DeleteWire, EdgeOfAFaceIsRefused) {
  const std::vector<std::function<int(kt::MbModel&)>> ops = {
      [](kt::MbModel& M) { return red_d_nm_ge(M.lv[0].pieces[0].e(0, 1)); },
      [](kt::MbModel& M) { return red_d_nm_hde(M.lv[1].pieces[0].e(1, 2)); },
      [](kt::MbModel& M) { return red_d_nm_hme(M.lv[4].pieces[0].e(2, 3)); },
  };
  for (size_t i = 0; i < ops.size(); ++i) {
    SCOPED_TRACE(i);
    kt::MbModel M = kt::mb_five_twins({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
    ASSERT_TRUE(M.ok);
    const std::vector<int> before = kt::mb_counts();
    EXPECT_EQ(ops[i](M), 0);
    EXPECT_EQ(kt::mb_counts(), before);
    EXPECT_TRUE(red_reports().empty());
    EXPECT_MODEL_SOUND();
    kt::geo_clear();
    kt::geo_init();
  }
}

// ---------------------------------------------------------------------------
// Merging GEO faces

bool dead(void* d) { return red_chk_deldesc(static_cast<Gendesc*>(d)) == 1; }

// The vertices met along f's first loop-use from the head of e round to
// its tail.
std::vector<Vertex*> loop_after(Face* f, Edge* e) {
  std::vector<Vertex*> out;
  Edgeuse* first = f->ffu_ptr->fulu_ptr->dwn.lueu_ptr;
  Edgeuse* at = first;
  while (at->eue_ptr != e) {
    at = at->fwd.lueu_cw;
    if (at == first) return out;
  }
  for (Edgeuse* eu = at->fwd.lueu_cw;; eu = eu->fwd.lueu_cw) {
    out.push_back(eu->euvu_ptr->vuv_ptr);
    if (eu == at) break;
  }
  return out;
}

// A squeeze function of the plane standing in for one that fuses: the
// merged boundary's corners in loop order from the head of the edge in
// the first face (bent lifts one of them off the plane; short_list drops
// one).
enum class Fuse { plane, bent, short_list };
Fuse g_fuse = Fuse::plane;
facegeomfunc g_fusing_table;
int fusing_squeeze(Attr_ptr f0_att, Attr_ptr f1_att, Edge* e, Vertex** v_first, Tplgy_pts* vts,
                   Intrp_pts* pts) {
  std::vector<Vertex*> a = loop_after(red_att_face(f0_att), e);
  std::vector<Vertex*> b = loop_after(red_att_face(f1_att), e);
  if (a.size() < 2 || b.size() < 2) return 0;
  std::vector<Vertex*> corners(a);
  corners.insert(corners.end(), b.begin() + 1, b.end() - 1);
  if (g_fuse == Fuse::short_list) corners.pop_back();
  auto* p = static_cast<GeoPoint*>(utl_malloc(sizeof(GeoPoint) * corners.size()));
  for (size_t i = 0; i < corners.size(); ++i) p[i] = kt::red_xyz(corners[i]);
  if (g_fuse == Fuse::bent) p[1].z += 0.5f;
  *v_first = corners[0];
  vts->n_verts = static_cast<int>(corners.size());
  vts->points = &p[0].x;
  *pts = Intrp_pts{0, 0, nullptr};
  return 1;
}

class MergeFaces : public DeleteWire {
 protected:
  void TearDown() override {
    for (auto& [d, table] : swapped_) d->geo_func = table;
    swapped_.clear();
    DeleteWire::TearDown();
  }
  // Gives f's surface the fusing squeeze function.
  void fusing(Face* f) {
    Fgeomdesc_attr* d = red_face_geomdesc(f);
    g_fusing_table = *d->geo_func;
    g_fusing_table.squeeze_func = fusing_squeeze;
    swapped_.push_back({d, d->geo_func});
    d->geo_func = &g_fusing_table;
  }
  std::vector<std::pair<Fgeomdesc_attr*, const facegeomfunc*>> swapped_;
};

// The rectangle [0, 2] x [0, 1] with corners also at (1, 0) and (1, 1).
const std::vector<GeoPoint> kSix = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}};
const std::vector<GeoPoint> kLeftSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const std::vector<GeoPoint> kRightSquare = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}};

Edge* geo_edge_between(GeoPoint p, GeoPoint q) {
  auto near = [](GeoPoint a, GeoPoint b) {
    return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f &&
           std::fabs(a.z - b.z) < 1e-5f;
  };
  for (Edge* e : kt::red_level_edges(0)) {
    Vertex *a, *b;
    red_g_ve(e, &a, &b);
    GeoPoint pa = kt::red_xyz(a), pb = kt::red_xyz(b);
    if ((near(pa, p) && near(pb, q)) || (near(pa, q) && near(pb, p))) return e;
  }
  return nullptr;
}

// What is left of the two halves on every level: one face of four edges
// and four vertices; the output face is the one that went, the other
// survives.
void expect_one_rectangle(Face* out, Face* half0, Face* half1) {
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(kt::red_level_faces(k).size(), 1u) << k;
    EXPECT_EQ(kt::red_level_edges(k).size(), 4u) << k;
    EXPECT_EQ(kt::red_level_vertices(k).size(), 4u) << k;
  }
  ASSERT_TRUE(out == half0 || out == half1);
  EXPECT_TRUE(dead(out));
  EXPECT_FALSE(dead(out == half0 ? half1 : half0));
}

// A plane face split by a GEO edge merges back across it: one face on
// every level, the split's end vertices (now between two edges) joined
// away; the output face is the left one, which went.
TEST_F(MergeFaces, HalvesOfOnePlaneMergeAndCornersJoin) {
  Face* geo = nullptr;
  ASSERT_EQ(kt::red_plane_face(kSix, &geo), 1);
  MapLine c{kt::red_plane_point_at(geo, {1, 0, 0}), kt::red_plane_point_at(geo, {1, 1, 0})};
  Edge* e = nullptr;
  Face* nf = nullptr;
  ASSERT_EQ(red_a_ge(&c, &e, &nf), 1);
  ASSERT_NE(nf, nullptr);
  ASSERT_EQ(red_face_geomdesc(geo), red_face_geomdesc(nf));
  Face *f0 = nullptr, *f1 = nullptr;
  ASSERT_EQ(red_i_manife(e, &f0, &f1), 1);
  EXPECT_MODEL_SOUND();
  Face* out = nullptr;
  ASSERT_EQ(red_mrg_gf(e, &out), 1);
  EXPECT_TRUE(red_reports().empty());
  EXPECT_EQ(out, f1);
  expect_one_rectangle(out, geo, nf);
  EXPECT_NE(geo_edge_between({0, 0, 0}, {2, 0, 0}), nullptr);
  EXPECT_NE(geo_edge_between({0, 1, 0}, {2, 1, 0}), nullptr);
  EXPECT_MODEL_SOUND();
}

// Two plane faces made one by one have surfaces of their own, which the
// plane's squeeze function does not fuse: FAIL_MRGGF, both faces stay.
TEST_F(MergeFaces, SeparatePlanesAreNotFused) {
  Face *a = nullptr, *b = nullptr;
  ASSERT_EQ(kt::red_plane_face(kLeftSquare, &a), 1);
  ASSERT_EQ(kt::red_plane_face(kRightSquare, &b), 1);
  ASSERT_NE(red_face_geomdesc(a), red_face_geomdesc(b));
  Edge* e = geo_edge_between({1, 0, 0}, {1, 1, 0});
  ASSERT_NE(e, nullptr);
  red_reports().clear();
  const std::vector<int> before = kt::mb_counts();
  Face* out = a;
  EXPECT_EQ(red_mrg_gf(e, &out), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(kt::mb_counts(), before);
  EXPECT_EQ(red_reports(),
            std::vector<std::string>{red_info_report(
                "RED", "FAIL_MRGGF", "red_mrg_gf: could not merge geometry faces\n",
                " geometry squeeze function returned FALSE.\n")});
  EXPECT_MODEL_SOUND();
}

// A squeeze function that fuses the two surfaces: the merged face takes
// the fused surface, its own, shared with its four children. Fused
// corners that cannot be placed on the surface (off its plane, or one
// missing) leave everything as it was.
TEST_F(MergeFaces, FusedSurfaceIsCheckedFirstThenGiven) {
  for (Fuse fuse : {Fuse::plane, Fuse::bent, Fuse::short_list}) {
    SCOPED_TRACE(static_cast<int>(fuse));
    Face *a = nullptr, *b = nullptr;
    ASSERT_EQ(kt::red_plane_face(kLeftSquare, &a), 1);
    ASSERT_EQ(kt::red_plane_face(kRightSquare, &b), 1);
    Edge* e = geo_edge_between({1, 0, 0}, {1, 1, 0});
    ASSERT_NE(e, nullptr);
    fusing(a);
    fusing(b);
    g_fuse = fuse;
    Fgeomdesc_attr* old[2] = {red_face_geomdesc(a), red_face_geomdesc(b)};
    red_reports().clear();
    const std::vector<int> before = kt::mb_counts();
    Face* out = nullptr;
    const int result = red_mrg_gf(e, &out);
    if (fuse == Fuse::plane) {
      ASSERT_EQ(result, 1);
      EXPECT_TRUE(red_reports().empty());
      expect_one_rectangle(out, a, b);
      Face* kept = out == a ? b : a;
      Fgeomdesc_attr* d = red_face_geomdesc(kept);
      ASSERT_NE(d, nullptr);
      EXPECT_NE(d, old[0]);
      EXPECT_NE(d, old[1]);
      EXPECT_EQ(d->geo_type, PLAN_FACE);
      EXPECT_EQ(d->ref_cnt, 5);
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(out, nullptr);
      EXPECT_EQ(kt::mb_counts(), before);
    }
    EXPECT_MODEL_SOUND();
    // After a merge both old surfaces are gone; after a refusal they get
    // their own tables back.
    if (fuse != Fuse::plane)
      for (auto& [d, table] : swapped_) d->geo_func = table;
    swapped_.clear();
    kt::geo_clear();
    kt::geo_init();
  }
}

}  // namespace
