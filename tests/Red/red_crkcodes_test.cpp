// Crack codes on the five levels of the torn split box: reading the word,
// the definition commands on a face, an edge and a vertex with their mates
// and children, the crack-surface mark, symmetry-crack faces and the
// removal of every code of one crack.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Red/red_glue.h"
#include "Red/red_ops.h"
#include "Red/red_supcrk.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/crack_models.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"
#include "support/red_o3t_fixtures.h"

namespace {

constexpr OdcObject kCrack = 7;
constexpr OdcObject kOtherCrack = 8;

void* at(Desc_type kind, void* geo, int k) {
  switch (kind) {
    case FACE: return kt::red_face_at(static_cast<Face*>(geo), k);
    case EDGE: return kt::red_edge_at(static_cast<Edge*>(geo), k);
    default: return kt::red_vertex_at(static_cast<Vertex*>(geo), k);
  }
}
Attr_ptr blk(Desc_type kind, void* x) { return red_attr_of(kind, x); }
int word(Desc_type kind, void* x) { return static_cast<int>(kt::red_lv(kind, 0, GET_FRAC_CODE, blk(kind, x))); }
void set_word(Desc_type kind, void* x, int w) { kt::red_lv(kind, 0, SET_FRAC_CODE, blk(kind, x), w); }
void* mate(Desc_type kind, void* x) { return reinterpret_cast<void*>(kt::red_lv(kind, 0, GET_CRK_MATE, blk(kind, x))); }
int crknum(Desc_type kind, void* x) { return static_cast<int>(kt::red_lv(kind, GEO_MODEL, GET_CRKNUM, blk(kind, x))); }
void set_crknum(Desc_type kind, void* x, int n) { kt::red_lv(kind, GEO_MODEL, SET_CRKNUM, blk(kind, x), n); }
bool surf_mark(Face* f) {
  auto* g = reinterpret_cast<Fgeomdesc_attr*>(kt::red_lv(FACE, 0, GET_F_GEOMDESC, f->a_ptr));
  return g != nullptr && g->crk_flag != 0;
}

// Links a GEO pair and their children on every level as crack mates.
void link_mates(Desc_type kind, void* a, void* b) {
  for (int k = 0; k < 5; ++k) {
    void* x = at(kind, a, k);
    void* y = at(kind, b, k);
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    kt::red_lv(kind, 0, SET_MATE, blk(kind, x), reinterpret_cast<intptr_t>(y));
    kt::red_lv(kind, 0, SET_MATE, blk(kind, y), reinterpret_cast<intptr_t>(x));
  }
}

// Membership of a crack object read from the GEO crack numbers (the crack
// table stand-in of these tests): faces and edges by their number, a
// vertex through the first coded edge at it, or at its mate.
int edge_in(Edge* e, OdcObject obj) {
  return word(EDGE, e) != 0 && crknum(EDGE, e) == static_cast<int>(obj);
}
int vertex_in(Vertex* v, OdcObject obj) {
  if (word(VERTEX, v) == 0) return 0;
  auto* m = static_cast<Vertex*>(mate(VERTEX, v));
  for (Vertex* x : {v, m}) {
    if (x == nullptr) continue;
    for (Edge* e : kt::red_level_edges(0)) {
      Vertex *a, *b;
      red_g_ve(e, &a, &b);
      if ((a == x || b == x) && word(EDGE, e) != 0) return edge_in(e, obj);
    }
  }
  return 0;
}

class CrackCodes : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    red_catch_reports();
    red_face_in_crack_obj = [](Face* f, OdcObject obj) {
      return word(FACE, f) != 0 && crknum(FACE, f) == static_cast<int>(obj) ? 1 : 0;
    };
    red_edge_in_crack_obj = edge_in;
    red_vertex_in_crack_obj = vertex_in;
    red_face_set_crack_obj = [](Face* f, OdcObject obj) { set_crknum(FACE, f, static_cast<int>(obj)); };
    red_edge_set_crack_obj = [](Edge* e, OdcObject obj) { set_crknum(EDGE, e, static_cast<int>(obj)); };
  }
  void TearDown() override {
    sas_init();  // the schema's own crack-table hooks
    GeoTest::TearDown();
  }
  // The torn box with its four edges and first corner torn; the face, the
  // edges and corner 0 mated to their copies on every level.
  kt::RedTornBox torn() {
    kt::RedTornBox b = kt::red_torn_box();
    EXPECT_TRUE(b.ok);
    int rkill = 0;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(kt::red_tear_box_edge(b, i, &rkill), 1);
    EXPECT_EQ(kt::red_tear_box_corner(b, 0), 1);
    link_mates(FACE, b.face, b.copy);
    link_mates(EDGE, b.edge[0], b.new_edge[0]);
    link_mates(VERTEX, b.corner[0], b.new_corner[0]);
    return b;
  }
};

TEST(CrackWord, ReadsCategoryAndSide) {
  struct Row {
    int code, top, category, side;
  } rows[] = {
      {0x0000, 6, 0, 0},  // not part of a crack
      {0x0001, 1, 1, 3},  // no side byte in a non-zero word: a symmetry crack
      {0x0100, 1, 0, 1},  // category 0 with a side byte is still on a crack
      {0x0101, 1, 1, 1},  {0x1001, 1, 1, 2}, {0x1002, 4, 2, 2},
      {0x0005, 4, 0, 3},  // above the edge range reads 0
      {0x0006, 6, 6, 3},  {0x0504, 6, 4, 0},  // a side byte other than 0x01, 0x10 reads no side
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << r.code);
    EXPECT_EQ(red_crk_category(r.code, r.top), r.category);
    EXPECT_EQ(red_crk_side(r.code), r.side);
  }
}

TEST_F(CrackCodes, DefinitionsSetEntityMateAndChildrenOnEveryLevel) {
  kt::RedTornBox b = torn();
  EXPECT_MODEL_SOUND();
  struct Row {
    Desc_type kind;
    int category, side;
    int word, mate_word;
  } rows[] = {
      {FACE, -1, 1, 0x0100, 0x1000},  // put on the main side: the mate on the other
      {FACE, 1, -1, 0x0101, 0x1001},  // define crack face keeps both side bytes
      {FACE, -1, 2, 0x1001, 0x0101},  // other side: the mate on the main side
      {FACE, 7, -1, 0x1001, 0x0101},  // a category out of range changes nothing
      {FACE, -1, 9, 0x1001, 0x0101},  // nor does a side out of range
      {FACE, -1, 0, 0x0001, 0x0001},  // no side clears both side bytes
      {EDGE, 3, 1, 0x0103, 0x1003},   {EDGE, 2, -1, 0x0102, 0x1002},
      {EDGE, 5, 2, 0x1002, 0x0102},   {EDGE, 0, 0, 0x0000, 0x0000},
      {VERTEX, 4, 1, 0x0104, 0x1004}, {VERTEX, 6, -1, 0x0106, 0x1006},
      {VERTEX, 7, 2, 0x1006, 0x0106}, {VERTEX, 0, 3, 0x0000, 0x0000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "kind " << r.kind << " category " << r.category << " side " << r.side);
    void* x = r.kind == FACE ? static_cast<void*>(b.face)
              : r.kind == EDGE ? static_cast<void*>(b.edge[0])
                               : static_cast<void*>(b.corner[0]);
    void* m = r.kind == FACE ? static_cast<void*>(b.copy)
              : r.kind == EDGE ? static_cast<void*>(b.new_edge[0])
                               : static_cast<void*>(b.new_corner[0]);
    int ok = r.kind == FACE ? red_def_crkface(b.face, r.category, r.side)
             : r.kind == EDGE ? red_def_crkedge(b.edge[0], r.category, r.side)
                              : red_def_crkvert(b.corner[0], r.category, r.side);
    EXPECT_EQ(ok, 1);
    Model* m_cur = nullptr;
    red_getcurrmodel(&m_cur);
    EXPECT_EQ(m_cur, kt::red_level_model(0));
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(testing::Message() << "level " << k);
      EXPECT_EQ(word(r.kind, at(r.kind, x, k)), r.word);
      EXPECT_EQ(word(r.kind, at(r.kind, m, k)), r.mate_word);
    }
    EXPECT_MODEL_SOUND();
  }
  // Nothing else took a code.
  for (int k = 0; k < 5; ++k) {
    for (Face* f : kt::red_level_faces(k)) {
      if (f != at(FACE, b.face, k) && f != at(FACE, b.copy, k)) {
        EXPECT_EQ(word(FACE, f), 0);
      }
    }
  }
}

TEST_F(CrackCodes, UndefiningAFaceWithoutSideClearsItsSurfaceMark) {
  kt::RedTornBox b = torn();
  red_def_crkface(b.face, 1, 1);
  kt::red_lv(FACE, 0, SET_CRK_SURF, b.face->a_ptr);
  ASSERT_TRUE(surf_mark(b.face));
  red_def_crkface(b.face, 0, -1);  // still on the main side: the mark stays
  EXPECT_EQ(word(FACE, b.face), 0x0100);
  EXPECT_TRUE(surf_mark(b.face));
  red_def_crkface(b.face, -1, 0);
  EXPECT_EQ(word(FACE, b.face), 0);
  EXPECT_FALSE(surf_mark(b.face));
  EXPECT_MODEL_SOUND();
}

TEST_F(CrackCodes, BranchMemberDefinitionChangesOnlyItsOwnLine) {
  kt::RedTornBox b = torn();
  // edge 1 and its copy form a ring (no mates).
  Edge* ring[2] = {b.edge[1], b.new_edge[1]};
  for (int i = 0; i < 2; ++i) {
    kt::red_lv(EDGE, 0, SET_BRANCH_MATE_PTR, ring[i]->a_ptr, reinterpret_cast<intptr_t>(ring[1 - i]));
    kt::red_lv(EDGE, 0, SET_BRANCH_MATE_FST, ring[i]->a_ptr, reinterpret_cast<intptr_t>(ring[0]));
  }
  red_def_crkedge(b.edge[1], 4, -1);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(word(EDGE, at(EDGE, b.edge[1], k)), 4) << k;
    EXPECT_EQ(word(EDGE, at(EDGE, b.new_edge[1], k)), 0) << k;
  }
}

TEST_F(CrackCodes, SymmetryFaceKeepsCodedFrontEdges) {
  kt::RedTornBox b = kt::red_torn_box();
  ASSERT_TRUE(b.ok);
  Edge* front[2] = {b.edge[0], b.edge[1]};
  ASSERT_EQ(red_set_crkfront(2, front), 1);
  for (int level = 0; level < 5; ++level) {
    red_setmodel(static_cast<M_sub_type>(GEO_MODEL + level));
    Face* f = kt::red_face_at(b.face, level);
    EXPECT_EQ(red_SetSymCrackCodes(f, level, kCrack), 1);
    EXPECT_EQ(word(FACE, f), 1);
  }
  red_setmodel(GEO_MODEL);
  EXPECT_TRUE(surf_mark(b.face));
  EXPECT_EQ(crknum(FACE, b.face), static_cast<int>(kCrack));
  for (int i = 0; i < 4; ++i) {
    const bool is_front = i < 2;
    EXPECT_EQ(word(EDGE, b.edge[i]), is_front ? 3 : 1) << i;
    // Front edges were coded before: they keep their crack number too.
    EXPECT_EQ(crknum(EDGE, b.edge[i]), is_front ? -1 : static_cast<int>(kCrack)) << i;
    // The front was coded on the GEO model only: below it every edge is new.
    EXPECT_EQ(word(EDGE, kt::red_edge_at(b.edge[i], 4)), 1) << i;
  }
  int tips = 0;
  for (int i = 0; i < 4; ++i) {
    const int w = word(VERTEX, b.corner[i]);
    EXPECT_TRUE(w == 1 || w == 3 || w == 4) << i;
    tips += w == 4;
    EXPECT_EQ(word(VERTEX, kt::red_vertex_at(b.corner[i], 2)), 1) << i;
  }
  EXPECT_EQ(tips, 2);
  EXPECT_MODEL_SOUND();
}

TEST_F(CrackCodes, RemovalClearsTheCrackOnAllLevelsAndKeepsBranchLinks) {
  kt::RedTornBox b = torn();
  red_def_crkface(b.face, 1, 1);
  red_def_crkedge(b.edge[0], 3, 1);
  red_def_crkvert(b.corner[0], 4, 1);
  set_crknum(FACE, b.face, kCrack);
  set_crknum(FACE, b.copy, kCrack);
  set_crknum(EDGE, b.edge[0], kCrack);
  set_crknum(EDGE, b.new_edge[0], kCrack);
  kt::red_lv(FACE, 0, SET_CRK_SURF, b.face->a_ptr);
  // Edge 1 belongs to another crack; edge 2 and its copy form a branch ring
  // of the first.
  red_def_crkedge(b.edge[1], 3, 1);
  set_crknum(EDGE, b.edge[1], kOtherCrack);
  Edge* ring[2] = {b.edge[2], b.new_edge[2]};
  for (int i = 0; i < 2; ++i) {
    set_word(EDGE, ring[i], 4);
    set_crknum(EDGE, ring[i], kCrack);
    kt::red_lv(EDGE, 0, SET_BRANCH_MATE_PTR, ring[i]->a_ptr, reinterpret_cast<intptr_t>(ring[1 - i]));
    kt::red_lv(EDGE, 0, SET_BRANCH_MATE_FST, ring[i]->a_ptr, reinterpret_cast<intptr_t>(ring[0]));
  }
  const int other_before = word(VERTEX, b.corner[1]);

  EXPECT_EQ(red_del_hier_crkcode(kCrack), 1);
  EXPECT_MODEL_SOUND();
  struct Pair {
    Desc_type kind;
    void* x;
    void* m;
  } pairs[] = {{FACE, b.face, b.copy}, {EDGE, b.edge[0], b.new_edge[0]}, {VERTEX, b.corner[0], b.new_corner[0]}};
  for (const Pair& p : pairs) {
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(testing::Message() << "kind " << p.kind << " level " << k);
      for (void* y : {at(p.kind, p.x, k), at(p.kind, p.m, k)}) {
        EXPECT_EQ(word(p.kind, y), 0);
        EXPECT_EQ(mate(p.kind, y), nullptr);
      }
    }
  }
  EXPECT_FALSE(surf_mark(b.face));
  for (void* x : {static_cast<void*>(b.face), static_cast<void*>(b.copy)}) EXPECT_EQ(crknum(FACE, x), -1);
  for (Edge* e : {b.edge[0], b.new_edge[0], ring[0], ring[1]}) EXPECT_EQ(crknum(EDGE, e), -1);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(word(EDGE, ring[i]), 0);
    EXPECT_EQ(reinterpret_cast<Edge*>(kt::red_lv(EDGE, 0, GET_BRANCH_MATE_PTR, ring[i]->a_ptr)), ring[1 - i]);
    EXPECT_EQ(reinterpret_cast<Edge*>(kt::red_lv(EDGE, 0, GET_BRANCH_MATE_FST, ring[i]->a_ptr)), ring[0]);
  }
  // The other crack is untouched.
  EXPECT_EQ(word(EDGE, b.edge[1]), 0x0103);
  EXPECT_EQ(crknum(EDGE, b.edge[1]), static_cast<int>(kOtherCrack));
  EXPECT_EQ(word(EDGE, kt::red_edge_at(b.edge[1], 3)), 0x0103);
  EXPECT_EQ(word(VERTEX, b.corner[1]), other_before);
}

}  // namespace

namespace {

// The same removal through the schema's crack table: membership of the
// vertices is read through the crack numbers of their edges, so the
// vertices must be cleared before the edges lose their numbers.
class CrackTable : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    red_catch_reports();
    gas_InitCRK();
  }
  void TearDown() override {
    kt::crk_free_cracks();
    GeoTest::TearDown();
  }
};

TEST_F(CrackTable, RemovalFindsVerticesThroughTheirEdges) {
  kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  red_setmodel(GEO_MODEL);
  const OdcObject crack = kt::crk_new_crack();
  const OdcObject other = kt::crk_new_crack(gasThreeDCrk, "ThreeDCrack_2");
  red_def_crkface(h.a, 1, 1);
  red_face_set_crack_obj(h.a, crack);
  red_def_crkedge(h.shared, 3, 1);
  red_edge_set_crack_obj(h.shared, crack);
  for (Edge* e : h.a_surface) {
    red_def_crkedge(e, 2, 1);
    red_edge_set_crack_obj(e, crack);
  }
  for (Vertex* v : h.a_outer) red_def_crkvert(v, 4, 1);
  for (Vertex* v : h.shared_end) red_def_crkvert(v, 4, 1);
  red_def_crkface(h.b, 1, 1);
  red_face_set_crack_obj(h.b, other);
  const int other_num = crknum(FACE, h.b);
  ASSERT_NE(other_num, -1);
  ASSERT_NE(crknum(FACE, h.a), -1);
  ASSERT_TRUE(red_vertex_in_crack_obj(h.a_outer[0], crack));

  EXPECT_EQ(red_del_hier_crkcode(crack), 1);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    EXPECT_EQ(word(FACE, kt::red_face_at(h.a, k)), 0);
    EXPECT_EQ(word(EDGE, kt::red_edge_at(h.shared, k)), 0);
    for (Edge* e : h.a_surface) EXPECT_EQ(word(EDGE, kt::red_edge_at(e, k)), 0);
    for (Vertex* v : h.a_outer) EXPECT_EQ(word(VERTEX, kt::red_vertex_at(v, k)), 0);
    for (Vertex* v : h.shared_end) EXPECT_EQ(word(VERTEX, kt::red_vertex_at(v, k)), 0);
    EXPECT_EQ(word(FACE, kt::red_face_at(h.b, k)), 0x0101);
  }
  EXPECT_EQ(crknum(FACE, h.a), -1);
  EXPECT_EQ(crknum(EDGE, h.shared), -1);
  for (Edge* e : h.a_surface) EXPECT_EQ(crknum(EDGE, e), -1);
  EXPECT_EQ(crknum(FACE, h.b), other_num);
}

}  // namespace
