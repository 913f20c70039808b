// Gluing through the five levels on models built with the editing
// operators: refusals that leave every level as it was, and the crack
// edge entry's choice of faces.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "Red/red_glue.h"
#include "Red/red_squeeze.h"
#include "Red/red_tear.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"
#include "support/red_if_fixtures.h"

namespace {

class GlueLevels : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    red_catch_reports();
  }
};

// Live descriptors of every kind and the entities of every level.
struct Snapshot {
  std::vector<int> used;
  std::vector<kt::RedCounts> levels;
  bool operator==(const Snapshot& o) const { return used == o.used && levels == o.levels; }
};
Snapshot snapshot() { return {kt::red_used_kinds(), kt::red_all_counts()}; }

TEST_F(GlueLevels, RefusalsLeaveEveryLevelAsItWas) {
  kt::RedCube cube = kt::red_unit_cube();
  ASSERT_TRUE(cube.ok);
  std::vector<Vertex*> v = kt::red_level_vertices(0);
  ASSERT_EQ(v.size(), 8u);
  std::vector<Edge*> e = kt::red_level_edges(0);
  ASSERT_EQ(e.size(), 12u);
  Snapshot before = snapshot();
  struct Case {
    const char* what;
    int (*op)(const kt::RedCube&, const std::vector<Vertex*>&, const std::vector<Edge*>&);
  } cases[] = {
      {"faces of no thin region",
       [](const kt::RedCube& c, const std::vector<Vertex*>&, const std::vector<Edge*>&) {
         return red_glue_gf(c.f[0], c.f[1]);
       }},
      {"one vertex twice",
       [](const kt::RedCube&, const std::vector<Vertex*>& vs, const std::vector<Edge*>&) {
         return red_glue_gv(vs[0], vs[0]);
       }},
      {"edges with other end vertices",
       [](const kt::RedCube& c, const std::vector<Vertex*>&, const std::vector<Edge*>& es) {
         return red_glue_ge(es[0], es[1], c.f[0], c.f[1]);
       }},
      {"a crack edge with no main-side face",
       [](const kt::RedCube&, const std::vector<Vertex*>&, const std::vector<Edge*>& es) {
         return red_glue_crkedge(1, es[0], es[1]);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.op(cube, v, e), 0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_MODEL_SOUND();
  }
  EXPECT_TRUE(red_reports().empty());
}

TEST_F(GlueLevels, BranchRingVertexIsNotGlued) {
  kt::RedCube cube = kt::red_unit_cube();
  ASSERT_TRUE(cube.ok);
  std::vector<Vertex*> v = kt::red_level_vertices(0);
  ASSERT_EQ(v.size(), 8u);
  Vertex* ring[3] = {v[0], v[1], v[2]};
  ASSERT_EQ(sas_VtSetBranchMates(3, ring), 1);
  ASSERT_TRUE(sas_VtHasBranchMate(v[0]));
  Snapshot before = snapshot();
  EXPECT_EQ(red_glue_gv(v[0], v[1]), 0);
  EXPECT_EQ(red_glue_gv(v[3], v[2]), 0);
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(sas_VtHasBranchMate(v[0]));
  EXPECT_MODEL_SOUND();
}

// ---------------------------------------------------------------------------
// Tearing a crack face with its edges and vertices, and gluing it back

template <class T>
std::vector<T*> down_chain(T* x) {
  std::vector<T*> c{x};
  for (int k = 0; k < 4; ++k) c.push_back(kt::red_child(c.back(), k));
  return c;
}

Faceuse* fu_of(Edgeuse* eu) { return eu->up.eulu_ptr->lufu_ptr; }

// The mean x of the corners of a face.
float centre_x(Face* f) {
  std::vector<Vertex*> vs = kt::red_loop_vertices(f);
  float x = 0;
  for (Vertex* v : vs) x += kt::red_xyz(v).x;
  return vs.empty() ? 0 : x / static_cast<float>(vs.size());
}

// Whether a face lies on the side that moves: the torn copy of the crack
// face, or a face beyond x = 0.5.
bool moving(Face* f, Face* copy) { return f == copy || centre_x(f) > 0.5f + 1e-4f; }

// The edge uses of a loop use in loop order.
std::vector<Edgeuse*> loop_uses(Loopuse* lu) {
  std::vector<Edgeuse*> out;
  for (Edgeuse* x = lu->dwn.lueu_ptr; x != nullptr;) {
    out.push_back(x);
    x = x->fwd.lueu_cw;
    if (x == lu->dwn.lueu_ptr) break;
  }
  return out;
}

// The region of the wedge between the copy and the crack face along e.
Region* wedge_region(Edge* e, Face* copy, Face* face) {
  for (Faceuse* fu : {copy->ffu_ptr, copy->ffu_ptr->fufu_mate_ptr})
    for (Edgeuse* x : loop_uses(fu->fulu_ptr))
      if (x->eue_ptr == e && fu_of(x->eueu_radial_ptr)->fuf_ptr == face) return fu->fus_ptr->sr_ptr;
  return nullptr;
}

// The uses to move with the copy's side, in the radial order the tear
// walks from the copy's use in r1.
std::vector<Edgeuse*> edge_list(Edge* e, Face* copy, Region* r1) {
  Faceuse* fu = copy->ffu_ptr;
  if (fu->fus_ptr->sr_ptr != r1) fu = fu->fufu_mate_ptr;
  Edgeuse* found = nullptr;
  for (Edgeuse* x : loop_uses(fu->fulu_ptr))
    if (x->eue_ptr == e && found == nullptr) found = x;
  std::vector<Edgeuse*> out;
  if (found == nullptr) return out;
  int n = 0;
  red_g_nradial_eue(e, &n);
  Edgeuse* l = found->eueu_radial_ptr;
  for (int i = 0; i < n; ++i) {
    if (moving(fu_of(l)->fuf_ptr, copy)) out.push_back(l);
    l = l->eueu_mate_ptr->eueu_radial_ptr;
  }
  return out;
}

// The uses of v hanging on edge uses of moving faces.
std::vector<Vertexuse*> vertex_list(Vertex* v, Face* copy) {
  std::vector<Vertexuse*> out;
  for (Vertexuse* u : red_ring_list(v->vvu_ptr, &Vertexuse::vu_next))
    if (u->upptr == EDGEUSE && u->up.vueu_ptr->upptr == LOOPUSE && moving(fu_of(u->up.vueu_ptr)->fuf_ptr, copy))
      out.push_back(u);
  return out;
}

template <class T>
void mark_pair(Desc_type kind, T* main, T* other) {
  for (auto [x, side, mate] : {std::tuple{main, 0x101, other}, std::tuple{other, 0x1001, main}}) {
    kt::red_lv(kind, 0, SET_FRAC_CODE, x->a_ptr, side);
    kt::red_lv(kind, 0, SET_CRK_MATE, x->a_ptr, reinterpret_cast<intptr_t>(mate));
  }
}

template <class T>
void expect_plain(Desc_type kind, T* x) {
  EXPECT_EQ(kt::red_lv(kind, 0, GET_CRK_MATE, x->a_ptr), 0);
  EXPECT_EQ(kt::red_lv(kind, 0, GET_FRAC_CODE, x->a_ptr) & 0xff00, 0);
}

constexpr OdcObject kCrack = 7;

TEST_F(GlueLevels, TornCrackFaceEdgesAndVerticesGlueBack) {
  kt::RedSplitBox box = kt::red_split_box();
  ASSERT_TRUE(box.ok);
  Face* f = nullptr;
  ASSERT_EQ(kt::red_add_interface(0, kt::red_square_at_x(0.5f), &f), 1);
  red_setmodel(GEO_MODEL);
  std::vector<Edge*> edges;
  for (Edge* e : kt::red_level_edges(0)) {
    Edgeuse* eu = nullptr;
    Loopuse* lu = nullptr;
    Faceuse* fu = nullptr;
    if (red_i_ef(e, f, &eu, &lu, &fu)) edges.push_back(e);
  }
  ASSERT_EQ(edges.size(), 4u);
  for (Edge* e : edges) ASSERT_EQ(red_sqz_hge(e), 1);
  red_setmodel(GEO_MODEL);
  std::vector<Vertex*> corners = kt::red_loop_vertices(f);
  ASSERT_EQ(corners.size(), 4u);
  Snapshot before = snapshot();
  EXPECT_MODEL_SOUND();

  // The face, then its four edges (the first opens the thin region to the
  // outside), then its corners (the last cuts the box in two).
  Face* nf = nullptr;
  Loop* nl = nullptr;
  Shell* ns = nullptr;
  Region* thin = nullptr;
  ASSERT_EQ(red_tear_gf(f, &nf, &nl, &ns, &thin), 1);
  EXPECT_MODEL_SOUND();
  std::vector<Face*> fc = down_chain(f), nfc = down_chain(nf);
  std::vector<Edge*> copies;
  for (Edge* e : edges) {
    red_setmodel(GEO_MODEL);
    Region* r1 = wedge_region(e, nf, f);
    ASSERT_NE(r1, nullptr);
    Region* r2 = kt::red_level_model(0)->mr_ptr;
    std::vector<Edge*> ec = down_chain(e);
    std::vector<std::vector<Edgeuse*>> lists;
    for (int k = 0; k < 5; ++k) {
      red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k));
      lists.push_back(edge_list(ec[k], nfc[k], wedge_region(ec[k], nfc[k], fc[k])));
      ASSERT_EQ(lists[k].size(), 2u) << k;
    }
    Edge* ne = nullptr;
    int rkill = -1;
    red_setmodel(GEO_MODEL);
    ASSERT_EQ(red_tear_ge(e, nf, r1, r2, 2, lists[0].data(), lists[1].data(), lists[2].data(),
                          lists[3].data(), lists[4].data(), &ne, &rkill),
              1);
    EXPECT_EQ(rkill, r1 == r2 ? 0 : 1);
    EXPECT_MODEL_SOUND();
    copies.push_back(ne);
  }
  std::vector<Vertex*> vcopies;
  for (Vertex* v : corners) {
    std::vector<Vertex*> vc = down_chain(v);
    std::vector<std::vector<Vertexuse*>> lists;
    for (int k = 0; k < 5; ++k) lists.push_back(vertex_list(vc[k], nfc[k]));
    for (int k = 1; k < 5; ++k) ASSERT_EQ(lists[k].size(), lists[0].size()) << k;
    Vertex* nv = nullptr;
    red_setmodel(GEO_MODEL);
    ASSERT_EQ(red_tear_gv(v, static_cast<int>(lists[0].size()), lists[0].data(), lists[1].data(),
                          lists[2].data(), lists[3].data(), lists[4].data(), &nv),
              1);
    EXPECT_MODEL_SOUND();
    vcopies.push_back(nv);
  }

  // Every level holds the copies; the thin region is open to the outside.
  std::vector<kt::RedCounts> torn = kt::red_all_counts();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(torn[k].faces, before.levels[k].faces + 1);
    EXPECT_EQ(torn[k].edges, before.levels[k].edges + 4);
    EXPECT_EQ(torn[k].vertices, before.levels[k].vertices + 4);
    EXPECT_EQ(torn[k].regions, before.levels[k].regions);
  }

  // Crack insertion's marks on every level: side 1 (main) and side 2, mates.
  std::vector<std::vector<Edge*>> ecs, necs;
  std::vector<std::vector<Vertex*>> vcs, nvcs;
  for (size_t i = 0; i < 4; ++i) {
    ecs.push_back(down_chain(edges[i]));
    necs.push_back(down_chain(copies[i]));
    vcs.push_back(down_chain(corners[i]));
    nvcs.push_back(down_chain(vcopies[i]));
  }
  for (int k = 0; k < 5; ++k) {
    mark_pair(FACE, fc[k], nfc[k]);
    for (size_t i = 0; i < 4; ++i) {
      mark_pair(EDGE, ecs[i][k], necs[i][k]);
      mark_pair(VERTEX, vcs[i][k], nvcs[i][k]);
    }
  }
  EXPECT_MODEL_SOUND();
  red_face_in_crack_obj = [](Face* x, OdcObject o) { return o == kCrack && sas_FaceIsPartOfCrk(x) ? 1 : 0; };

  // Vertices first; the faces cannot be glued while the thin region is
  // open to the outside; the edges close it again, then the faces glue.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(red_glue_gv(corners[i], vcopies[i]), 1) << i;
    EXPECT_MODEL_SOUND();
  }
  Snapshot open = snapshot();
  EXPECT_EQ(red_glue_gf(f, nf), 0);
  EXPECT_EQ(snapshot(), open);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(red_glue_crkedge(kCrack, edges[i], copies[i]), 1) << i;
    EXPECT_MODEL_SOUND();
  }
  for (int k = 0; k < 5; ++k) {  // the thin region is back, last, with its box
    SCOPED_TRACE(k);
    EXPECT_EQ(kt::red_counts(k).regions, before.levels[k].regions + 1);
    Region* back = kt::red_level_model(k)->mr_ptr->mr_last;
    EXPECT_EQ(fc[static_cast<size_t>(k)]->ffu_ptr->fus_ptr->sr_ptr, back);
    std::vector<float> b = kt::red_region_box(back);
    EXPECT_NEAR(b[0], 0.5f, 1e-5f);
    EXPECT_NEAR(b[1], 0.5f, 1e-5f);
    EXPECT_NEAR(b[3] - b[2], 1.0f, 1e-5f);
    EXPECT_NEAR(b[5] - b[4], 1.0f, 1e-5f);
  }
  EXPECT_EQ(red_glue_gf(f, nf), 1);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(snapshot(), before);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    expect_plain(FACE, fc[k]);
    for (size_t i = 0; i < 4; ++i) {
      expect_plain(EDGE, ecs[i][k]);
      expect_plain(VERTEX, vcs[i][k]);
    }
  }
}

}  // namespace
