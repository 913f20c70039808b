// Shell cracks on a plate of nine faces: a chain with both ends inside the
// plate keeps them joined as tips, a chain from free edge to free edge cuts
// through; the sides named along the crack; an edge of three faces none of
// which is listed refused before anything changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Att/att.h"
#include "Gas/gas.h"
#include "Red/red_addcrk.h"
#include "Red/red_ops.h"
#include "Red/red_supcrk.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/crack_models.h"
#include "support/crack_models_c3.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"
#include "support/red_o3t_fixtures.h"
#include "red_write_db.h"

namespace {

Attr_ptr block_of(Desc_type kind, void* x) {
  return kind == FACE   ? static_cast<Face*>(x)->a_ptr
         : kind == EDGE ? static_cast<Edge*>(x)->a_ptr
                        : static_cast<Vertex*>(x)->a_ptr;
}
int code_of(Desc_type kind, void* x) {
  return static_cast<int>(red_sas_msg(kind, 0, GET_FRAC_CODE, block_of(kind, x), 0, 0, 0));
}
template <class D>
D* mate_of(Desc_type kind, D* x) {
  return reinterpret_cast<D*>(red_sas_msg(kind, 0, GET_CRK_MATE, block_of(kind, x), 0, 0, 0));
}

class ShellCrack : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    gas_InitCRK();
    crk_ = kt::crk_new_crack(gasShellCrk, "ShellCrack_1");
  }
  void TearDown() override {
    kt::crk_free_cracks();
    GeoTest::TearDown();
  }
  OdcObject crk_ = 0;
};

TEST_F(ShellCrack, ChainsInsideAndAcrossThePlate) {
  struct Case {
    const char* name;
    int i0, i1;   // the chain runs along y = 1 from (i0, 1) to (i1, 1)
    OdcBool tip;  // both ends become tips
  } cases[] = {{"both ends inside", 1, 2, 1}, {"free edge to free edge", 0, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::geo_init();
    const kt::CrkPlate p = kt::crk_plate();
    ASSERT_TRUE(p.ok);
    std::vector<Edge*> chain;
    std::vector<Face*> below;
    for (int i = c.i0; i < c.i1; ++i) {
      chain.push_back(kt::crk_plate_edge(p, i, 1, i + 1, 1));
      ASSERT_NE(chain.back(), nullptr);
      below.push_back(p.cell[i][0]);
    }
    const int n = static_cast<int>(chain.size());
    const std::vector<kt::RedCounts> before = kt::red_all_counts();
    Vertex* v_begin = p.point[c.i0][1];
    Vertex* v_end = p.point[c.i1][1];
    OdcBool tip0 = 7, tip1 = 7;
    ASSERT_EQ(red_ncl_shellcrk(crk_, n, chain.data(), static_cast<int>(below.size()), below.data(),
                               v_begin, v_end, &tip0, &tip1),
              1);
    EXPECT_MODEL_SOUND();
    EXPECT_EQ(tip0, c.tip);
    EXPECT_EQ(tip1, c.tip);
    // Counts: one new edge per chain edge; a new vertex per torn vertex.
    const int torn_vertices = c.tip ? n - 1 : n + 1;
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(testing::Message() << "level " << k);
      const kt::RedCounts now = kt::red_counts(k);
      EXPECT_EQ(now.edges, before[static_cast<size_t>(k)].edges + n);
      EXPECT_EQ(now.vertices, before[static_cast<size_t>(k)].vertices + torn_vertices);
      EXPECT_EQ(now.faces, before[static_cast<size_t>(k)].faces);
    }
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(testing::Message() << "level " << k);
      red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k));
      for (Vertex* v : {v_begin, v_end}) {
        Vertex* x = kt::red_vertex_at(v, k);
        ASSERT_NE(x, nullptr);
        if (c.tip) {
          EXPECT_EQ(code_of(VERTEX, x) & 0xff, 4);
          EXPECT_EQ(mate_of(VERTEX, x), nullptr);
        } else {
          Vertex* m = mate_of(VERTEX, x);
          ASSERT_NE(m, nullptr);
          EXPECT_EQ(mate_of(VERTEX, m), x);
          EXPECT_EQ(code_of(VERTEX, x) & 0xff, 2);
          EXPECT_EQ(code_of(VERTEX, m) & 0xff, 2);
          EXPECT_EQ((code_of(VERTEX, x) | code_of(VERTEX, m)) & 0xff00, 0x1100);
        }
      }
    }
    // One sheet on the main side all along, its mates on the other side.
    red_setmodel(GEO_MODEL);
    int main_edges = 0;
    for (Edge* e : kt::red_level_edges(0)) {
      if (!red_edge_in_crack_obj(e, crk_)) continue;
      const int w = code_of(EDGE, e);
      Edge* m = mate_of(EDGE, e);
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(mate_of(EDGE, m), e);
      EXPECT_TRUE(red_edge_in_crack_obj(m, crk_));
      if (w == 0x0102) {
        ++main_edges;
        EXPECT_EQ(code_of(EDGE, m), 0x1002);
      } else {
        EXPECT_EQ(w, 0x1002);
        EXPECT_EQ(code_of(EDGE, m), 0x0102);
      }
    }
    EXPECT_EQ(main_edges, n);
    // The main-side edges form one chain from end to end.
    std::vector<Edge*> mains;
    for (Edge* e : kt::red_level_edges(0))
      if (red_edge_in_crack_obj(e, crk_) && code_of(EDGE, e) == 0x0102) mains.push_back(e);
    for (size_t i = 0; i < mains.size(); ++i) {
      int joined = 0;
      for (size_t j = 0; j < mains.size(); ++j) {
        if (i == j) continue;
        Vertex *a, *b, *c2, *d;
        red_g_ve(mains[i], &a, &b);
        red_g_ve(mains[j], &c2, &d);
        joined += (a == c2 || a == d || b == c2 || b == d) ? 1 : 0;
      }
      EXPECT_GE(joined, mains.size() > 1 ? 1 : 0);
    }
    for (int k = 1; k < 5; ++k) {
      red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k));
      for (Edge* e : mains) {
        Edge* x = kt::red_edge_at(e, k);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(code_of(EDGE, x), 0x0102) << k;
        ASSERT_NE(mate_of(EDGE, x), nullptr);
        EXPECT_EQ(code_of(EDGE, mate_of(EDGE, x)), 0x1002) << k;
      }
    }
  }
}

// A crack inside the plate grown to its free edge: the tip the new chain
// starts from opens, and the sides run on along both parts.
TEST_F(ShellCrack, CrackGrownFromItsTipToTheFreeEdge) {
  const kt::CrkPlate p = kt::crk_plate();
  ASSERT_TRUE(p.ok);
  Edge* first[1] = {kt::crk_plate_edge(p, 1, 1, 2, 1)};
  Face* below1[1] = {p.cell[1][0]};
  OdcBool tip0 = 7, tip1 = 7;
  ASSERT_EQ(red_ncl_shellcrk(crk_, 1, first, 1, below1, p.point[1][1], p.point[2][1], &tip0,
                             &tip1),
            1);
  ASSERT_EQ(tip0, 1u);
  ASSERT_EQ(tip1, 1u);
  red_setmodel(GEO_MODEL);
  Edge* grown[1] = {kt::crk_plate_edge(p, 2, 1, 3, 1)};
  ASSERT_NE(grown[0], nullptr);
  Face* below2[1] = {p.cell[2][0]};
  ASSERT_EQ(red_ncl_shellcrk(crk_, 1, grown, 1, below2, p.point[2][1], p.point[3][1], &tip0,
                             &tip1),
            1);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(tip0, 0u);  // the old tip opened
  EXPECT_EQ(tip1, 0u);
  red_setmodel(GEO_MODEL);
  EXPECT_NE(mate_of(VERTEX, p.point[2][1]), nullptr);
  EXPECT_EQ(mate_of(VERTEX, p.point[1][1]), nullptr);
  EXPECT_EQ(code_of(VERTEX, p.point[1][1]) & 0xff, 4);
  int n_main = 0, n_other = 0;
  for (Edge* e : kt::red_level_edges(0)) {
    if (!red_edge_in_crack_obj(e, crk_)) continue;
    const int w = code_of(EDGE, e);
    n_main += w == 0x0102 ? 1 : 0;
    n_other += w == 0x1002 ? 1 : 0;
    Edge* m = mate_of(EDGE, e);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(code_of(EDGE, m), w == 0x0102 ? 0x1002 : 0x0102);
  }
  EXPECT_EQ(n_main, 2);
  EXPECT_EQ(n_other, 2);
  // The two main-side edges meet at one vertex.
  std::vector<Vertex*> ends;
  for (Edge* e : kt::red_level_edges(0))
    if (red_edge_in_crack_obj(e, crk_) && code_of(EDGE, e) == 0x0102) {
      Vertex *a, *b;
      red_g_ve(e, &a, &b);
      ends.push_back(a);
      ends.push_back(b);
    }
  int shared = 0;
  for (size_t i = 0; i < ends.size(); ++i)
    for (size_t j = i + 1; j < ends.size(); ++j) shared += ends[i] == ends[j] ? 1 : 0;
  EXPECT_EQ(shared, 1);
}

// The edge shared by the halves A and B and face C is an edge of three
// faces.
TEST_F(ShellCrack, EdgeOfThreeUnlistedFacesIsRefused) {
  const kt::CrkBranchLine m = kt::crk_branch_line();
  ASSERT_TRUE(m.ok);
  const std::string before = write_db(0);
  Edge* chain[1] = {m.h.shared};
  OdcBool tip0 = 7, tip1 = 7;
  Face* elsewhere[1] = {nullptr};  // a face off the edge
  red_setmodel(GEO_MODEL);
  for (Face* f : kt::red_level_faces(0))
    if (f != m.h.a && f != m.h.b && f != m.c) elsewhere[0] = f;
  EXPECT_EQ(red_ncl_shellcrk(crk_, 1, chain, 1, elsewhere, m.h.shared_end[0], m.h.shared_end[1],
                             &tip0, &tip1),
            0);
  EXPECT_EQ(tip0, 0u);
  EXPECT_EQ(tip1, 0u);
  EXPECT_TRUE(write_db(0) == before) << "the model sections changed";
  EXPECT_MODEL_SOUND();
}

}  // namespace
