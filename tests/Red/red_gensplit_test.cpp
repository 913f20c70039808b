// The generic edge split and merge on GEO models of plane faces: vertex-use
// parameters, fracture codes and the hand-over to the crack variants.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "Red/red_chk.h"
#include "Red/red_editops.h"
#include "Red/red_gensplit.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_fixtures.h"
#include "support/red_meshbuild.h"

namespace {

using GenSplit = GeoTest;

Sas_word blk(void* a) { return sas_w(a); }

using kt::red_set_uv;
using kt::red_uses_of;
using kt::red_uv_of;

Face* face_of(Vertexuse* vu) {
  if (vu->upptr != EDGEUSE || vu->up.vueu_ptr->upptr != LOOPUSE) return nullptr;
  return vu->up.vueu_ptr->up.eulu_ptr->lufu_ptr->fuf_ptr;
}

std::pair<float, float> uv_in(Vertex* v, Face* f) {
  for (Vertexuse* vu : red_uses_of(v))
    if (face_of(vu) == f) return red_uv_of(vu);
  ADD_FAILURE() << "no use in the face";
  return {-99, -99};
}

// The GEO blocks a GEO-level caller gives what the split made.
void geo_blocks(Edge* e, Vertex* v) {
  if (e != nullptr) sas_edge(MAKE_GEO_EDGE, blk(e->a_ptr));
  if (v != nullptr) sas_vertex(MAKE_GEO_VERTEX, blk(v->a_ptr));
}

int edge_code(Edge* e) { return static_cast<int>(sas_edge(GET_FRAC_CODE, blk(e->a_ptr))); }
int vertex_code(Vertex* v) { return static_cast<int>(sas_vertex(GET_FRAC_CODE, blk(v->a_ptr))); }

// A square cut along its diagonal (0, 2): two faces of one plane.
struct CutSquare {
  kt::GeoSolid q;
  Edge* diagonal = nullptr;
  Face* other = nullptr;
};

CutSquare cut_square() {
  CutSquare c;
  c.q = kt::geo_lamina({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  EXPECT_TRUE(c.q.ok);
  Loop* nl = nullptr;
  EXPECT_EQ(red_mm_e(c.q.v[0], c.q.e(0, 1), CW, c.q.v[2], c.q.e(2, 3), CW, c.q.f[0], SAME,
                     &c.diagonal, &c.other, &nl),
            1);
  sas_edge(MAKE_GEO_EDGE, blk(c.diagonal->a_ptr));
  sas_face(MAKE_GEO_FACE, blk(c.other->a_ptr));
  sas_face(CPY_F_GEOTYPE, blk(c.other->a_ptr), blk(c.q.f[0]->a_ptr));
  Map_pnt unused{};
  red_set_eparcoords(c.diagonal, 1, &unused, 1, &unused);
  return c;
}

// The new vertex takes (1 - r) par(v) + r par(w) in every face around the
// edge: one block for all its uses when the edge lies between two faces of
// one surface, else one block per face shared by the face's two sides.
TEST_F(GenSplit, NewVertexParametersInEveryFace) {
  struct Setup {
    Edge* e;
    Vertex* v;
    Vertex* w;
    size_t blocks;  // distinct parameter blocks of the new vertex
  };
  struct Case {
    const char* name;
    double ratio;
    std::function<Setup()> make;
  };
  const Case cases[] = {
      {"lamina edge from (0, 0) to (4, 8)", 0.25,
       [] {
         kt::GeoSolid t = kt::geo_lamina({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}});
         red_set_uv(t.v[0], 0, 0);
         red_set_uv(t.v[1], 4, 8);
         return Setup{t.e(0, 1), t.v[0], t.v[1], 1};
       }},
      {"diagonal between two faces of one plane", 0.5,
       [] {
         CutSquare c = cut_square();
         return Setup{c.diagonal, c.q.v[0], c.q.v[2], 1};
       }},
      {"cube edge between two planes", 0.25,
       [] {
         kt::GeoSolid c = kt::geo_cube({0, 0, 0}, {1, 1, 1});
         return Setup{c.e(0, 1), c.v[1], c.v[0], 2};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::geo_clear();
    kt::geo_init();
    Setup s = c.make();
    std::vector<Face*> faces;
    std::vector<std::pair<float, float>> want;
    for (Vertexuse* vu : red_uses_of(s.v)) {
      Face* f = face_of(vu);
      if (f == nullptr || std::find(faces.begin(), faces.end(), f) != faces.end()) continue;
      Vertexuse* dummy = nullptr;
      if (!red_chk_vuonface(s.w, f, &dummy)) continue;
      faces.push_back(f);
      auto pv = uv_in(s.v, f), pw = uv_in(s.w, f);
      const float r = static_cast<float>(c.ratio);
      want.push_back({(1 - r) * pv.first + r * pw.first, (1 - r) * pv.second + r * pw.second});
    }
    Edge* ne = nullptr;
    Vertex* nv = nullptr;
    ASSERT_EQ(red_genesplit(s.e, s.v, PtCoord{0.5f, 0.25f, 0}, c.ratio, &ne, &nv), 1);
    geo_blocks(ne, nv);
    Vertex *a, *b;
    red_g_ve(ne, &a, &b);
    EXPECT_TRUE((a == s.v && b == nv) || (a == nv && b == s.v)) << "the new edge joins v";
    red_g_ve(s.e, &a, &b);
    EXPECT_TRUE((a == s.w && b == nv) || (a == nv && b == s.w)) << "e joins the far end";
    float p[3];
    sas_vertex(GET_XYZ, blk(nv->a_ptr), sas_w(p));
    EXPECT_EQ(p[0], 0.5f);
    EXPECT_EQ(p[1], 0.25f);
    std::set<void*> blocks;
    for (Vertexuse* vu : red_uses_of(nv)) {
      blocks.insert(vu->a_ptr);
      Face* f = face_of(vu);
      auto at = std::find(faces.begin(), faces.end(), f);
      ASSERT_NE(at, faces.end());
      auto got = red_uv_of(vu);
      EXPECT_FLOAT_EQ(got.first, want[static_cast<size_t>(at - faces.begin())].first);
      EXPECT_FLOAT_EQ(got.second, want[static_cast<size_t>(at - faces.begin())].second);
    }
    EXPECT_EQ(blocks.size(), s.blocks);
    EXPECT_EQ(red_uses_of(nv).size(), 2 * faces.size());
    EXPECT_MODEL_SOUND();
  }
  // The spelled-out case: (0, 0) to (4, 8) at 0.25 is (1, 2).
  kt::geo_clear();
  kt::geo_init();
  kt::GeoSolid t = kt::geo_lamina({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}});
  red_set_uv(t.v[0], 0, 0);
  red_set_uv(t.v[1], 4, 8);
  Edge* ne = nullptr;
  Vertex* nv = nullptr;
  ASSERT_EQ(red_genesplit(t.e(0, 1), t.v[0], PtCoord{1, 0, 0}, 0.25, &ne, &nv), 1);
  EXPECT_EQ(red_uv_of(nv->vvu_ptr), std::make_pair(1.0f, 2.0f));
}

// Categories 1 to 3 pass to the new edge and vertex; a code with side bits
// or another category passes nothing; the split edge keeps its code.
TEST_F(GenSplit, FractureCodesCopied) {
  auto with_side = [](int category, DSentity side) {
    sasFracCode code = category;
    SetSide(&code, side);
    return code;
  };
  const std::pair<int, int> cases[] = {
      {1, 1}, {2, 2}, {3, 3}, {4, 0}, {0, 0}, {with_side(2, sOther), 0}, {with_side(3, sOther), 0}};
  for (auto [code, copied] : cases) {
    SCOPED_TRACE(testing::Message() << "code " << code);
    kt::geo_clear();
    kt::geo_init();
    kt::GeoSolid t = kt::geo_lamina({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}});
    Edge* e = t.e(0, 1);
    sas_edge(SET_FRAC_CODE, blk(e->a_ptr), code);
    Edge* ne = nullptr;
    Vertex* nv = nullptr;
    ASSERT_EQ(red_genesplit(e, t.v[0], PtCoord{1, 0, 0}, 0.25, &ne, &nv), 1);
    geo_blocks(ne, nv);
    EXPECT_EQ(edge_code(e), code);
    EXPECT_EQ(edge_code(ne), copied);
    EXPECT_EQ(vertex_code(nv), copied);
    EXPECT_MODEL_SOUND();
  }
}

// An edge of the main crack side goes to the crack variant (no crack
// exists yet: refused, nothing changes), unless the dispatch is
// suppressed: then it is split, keeps its code and gives none away.
TEST_F(GenSplit, MainCrackSideSplitWithoutDispatch) {
  kt::GeoSolid t = kt::geo_lamina({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}});
  Edge* e = t.e(0, 1);
  sasFracCode code = 1;
  SetSide(&code, sMain);
  sas_edge(SET_FRAC_CODE, blk(e->a_ptr), code);
  const std::vector<int> before = kt::mb_counts();
  Edge* ne = nullptr;
  Vertex* nv = nullptr;
  EXPECT_EQ(red_genesplit(e, t.v[0], PtCoord{1, 0, 0}, 0.25, &ne, &nv), 0);
  EXPECT_EQ(kt::mb_counts(), before);
  ASSERT_EQ(red_genesplitNoCrk(e, t.v[0], PtCoord{1, 0, 0}, 0.25, &ne, &nv), 1);
  geo_blocks(ne, nv);
  EXPECT_EQ(edge_code(e), code);
  EXPECT_EQ(edge_code(ne), 0);
  EXPECT_EQ(vertex_code(nv), 0);
  EXPECT_MODEL_SOUND();
}

// Which path an operator takes: an entity of the main crack side or of a
// branch ring goes to the crack variant (which refuses an entity with no
// mate or ring partner and changes nothing), an edge of the other crack side takes the plain path. Each
// case prepares the model and returns the operation.
TEST_F(GenSplit, Dispatch) {
  using Op = std::function<int()>;
  auto main_side = [](Edge* e) {
    sasFracCode code = 1;
    SetSide(&code, sMain);
    sas_edge(SET_FRAC_CODE, blk(e->a_ptr), code);
  };
  auto split = [](Edge* e, Vertex* v) -> Op {
    return [e, v] {
      Edge* ne = nullptr;
      Vertex* nv = nullptr;
      int r = red_genesplit(e, v, PtCoord{1, 0, 0}, 0.5, &ne, &nv);
      if (r == 1) geo_blocks(ne, nv);
      return r;
    };
  };
  // Splits e(0, 1) at v0 and answers the new edge.
  auto presplit = [](kt::GeoSolid& t) {
    Edge* ne = nullptr;
    Vertex* nv = nullptr;
    EXPECT_EQ(red_genesplit(t.e(0, 1), t.v[0], PtCoord{1, 0, 0}, 0.5, &ne, &nv), 1);
    geo_blocks(ne, nv);
    return ne;
  };
  struct Case {
    const char* name;
    std::function<Op(kt::GeoSolid&)> prep;
    int result;
    bool changes = true;  // a successful operation changes the model
  };
  const Case cases[] = {
      {"split, main crack side",
       [&](kt::GeoSolid& t) {
         main_side(t.e(0, 1));
         return split(t.e(0, 1), t.v[0]);
       },
       0},
      {"split, branch ring",
       [&](kt::GeoSolid& t) {
         Edge* ring[2] = {t.e(0, 1), t.e(1, 2)};
         sas_EdgeSetBranchMates(2, ring);
         return split(t.e(0, 1), t.v[0]);
       },
       0},
      {"split, other crack side",
       [&](kt::GeoSolid& t) {
         sasFracCode code = 1;
         SetSide(&code, sOther);
         sas_edge(SET_FRAC_CODE, blk(t.e(0, 1)->a_ptr), code);
         return split(t.e(0, 1), t.v[0]);
       },
       1},
      {"merge, main crack side",
       [&](kt::GeoSolid& t) -> Op {
         Edge* ne = presplit(t);
         main_side(ne);
         Vertex* v = t.v[0];
         return [ne, v] { return red_genemerge(ne, v); };
       },
       0},
      {"merge, branch ring",
       [&](kt::GeoSolid& t) -> Op {
         Edge* ne = presplit(t);
         Edge* ring[2] = {ne, t.e(1, 2)};
         sas_EdgeSetBranchMates(2, ring);
         Vertex* v = t.v[0];
         return [ne, v] { return red_genemerge(ne, v); };
       },
       0},
      {"merge, plain",
       [&](kt::GeoSolid& t) -> Op {
         Edge* ne = presplit(t);
         Vertex* v = t.v[0];
         return [ne, v] { return red_genemerge(ne, v); };
       },
       1},
      {"delete edge, main crack side",
       [&](kt::GeoSolid& t) -> Op {
         main_side(t.e(0, 1));
         Edge* e = t.e(0, 1);
         return [e] {
           int deleted = -1;
           return red_d_genev(e, nullptr, &deleted);
         };
       },
       0},
      {"delete vertex, main crack side",
       [&](kt::GeoSolid& t) -> Op {
         sas_SetDSvt(t.v[0], sMain);
         Vertex* v = t.v[0];
         return [v] {
           Face* surv = nullptr;
           return red_d_genv(v, &surv);
         };
       },
       0},
      {"clean face, main crack side",
       [&](kt::GeoSolid& t) -> Op {
         sas_SetDSface(t.f[0], sMain);
         Face* f = t.f[0];
         return [f] { return red_homogface(f); };
       },
       1,
       false},  // already clean: the crack variant keeps it and answers 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::geo_clear();
    kt::geo_init();
    kt::GeoSolid t = kt::geo_lamina({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}});
    ASSERT_TRUE(t.ok);
    Op op = c.prep(t);
    const std::vector<int> before = kt::mb_counts();
    EXPECT_EQ(op(), c.result);
    if (c.result == 0 || !c.changes)
      EXPECT_EQ(kt::mb_counts(), before);
    else
      EXPECT_NE(kt::mb_counts(), before);
    EXPECT_MODEL_SOUND();
  }
}

// A wire edge carries its parameter along its point list: splitting at
// the middle of 0 .. 3 gives 1.5 on both uses of the new vertex; merging
// it away again leaves one edge.
TEST_F(GenSplit, WireEdgeSplitAndMerge) {
  kt::GeoSolid t = kt::geo_lamina({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}});
  Shell* s = nullptr;
  Vertex* a = nullptr;
  ASSERT_EQ(red_m_sv(t.outside, &s, &a), 1);
  Edge* w = nullptr;
  Vertex* b = nullptr;
  ASSERT_EQ(red_m_ev(a, t.outside, &w, &b), 1);
  geo_blocks(w, a);
  geo_blocks(nullptr, b);
  red_set_nm_eparcoords(w, 3);
  Vertex* start = w->eeu_ptr->euvu_ptr->vuv_ptr;
  Edge* ne = nullptr;
  Vertex* nv = nullptr;
  ASSERT_EQ(red_genesplit(w, start, PtCoord{5, 5, 5}, 0.5, &ne, &nv), 1);
  geo_blocks(ne, nv);
  ASSERT_EQ(red_uses_of(nv).size(), 2u);
  for (Vertexuse* vu : red_uses_of(nv)) EXPECT_EQ(red_uv_of(vu), std::make_pair(1.5f, 0.0f));
  EXPECT_EQ(red_uses_of(nv)[0]->a_ptr, red_uses_of(nv)[1]->a_ptr);
  EXPECT_MODEL_SOUND();

  const std::vector<int> split = kt::mb_counts();
  ASSERT_EQ(red_genemerge(ne, start), 1);
  Vertex *x, *y;
  red_g_ve(w, &x, &y);
  EXPECT_TRUE((x == start && y != nv) || (y == start && x != nv));
  EXPECT_LT(kt::mb_counts()[EDGE], split[EDGE]);
  EXPECT_MODEL_SOUND();
}

// Merging undoes a split: the surviving vertex keeps its parameters and
// the far edge now reaches it; a vertex with three edges is not merged.
TEST_F(GenSplit, MergeKeepsSurvivorParameters) {
  kt::GeoSolid t = kt::geo_lamina({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}});
  const auto p0 = red_uv_of(t.v[0]->vvu_ptr);
  const std::vector<int> before = kt::mb_counts();
  Edge* ne = nullptr;
  Vertex* nv = nullptr;
  ASSERT_EQ(red_genesplit(t.e(0, 1), t.v[0], PtCoord{1, 0, 0}, 0.25, &ne, &nv), 1);
  geo_blocks(ne, nv);
  ASSERT_EQ(red_genemerge(ne, t.v[0]), 1);
  EXPECT_EQ(kt::mb_counts(), before);
  Vertex *a, *b;
  red_g_ve(t.e(0, 1), &a, &b);
  EXPECT_TRUE((a == t.v[0] && b == t.v[1]) || (a == t.v[1] && b == t.v[0]));
  for (Vertexuse* vu : red_uses_of(t.v[0])) EXPECT_EQ(red_uv_of(vu), p0);
  EXPECT_MODEL_SOUND();

  kt::geo_clear();
  kt::geo_init();
  kt::GeoSolid c = kt::geo_cube({0, 0, 0}, {1, 1, 1});
  const std::vector<int> cube = kt::mb_counts();
  EXPECT_EQ(red_genemerge(c.e(0, 1), c.v[1]), 0) << "corner 0 has three edges";
  EXPECT_EQ(kt::mb_counts(), cube);
  EXPECT_MODEL_SOUND();
}

}  // namespace
