// The generic delete operators on GEO models of plane faces.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Red/red_gensplit.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_fixtures.h"
#include "support/red_meshbuild.h"

namespace {

class GenDelete : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    red_catch_reports();
  }
};

Sas_word blk(void* a) { return sas_w(a); }

template <class T>
int ring_size(T* head, T* T::*next) {
  return static_cast<int>(kt::red_ring(head, next).size());
}

struct Counts {
  int faces, edges, vertices, wires;
};

Counts counts(Model* m) {
  Counts c{ring_size(m->mf_ptr, &Face::f_next), ring_size(m->me_ptr, &Edge::e_next),
           ring_size(m->mv_ptr, &Vertex::v_next), 0};
  for (Edge* e : kt::red_ring(m->me_ptr, &Edge::e_next))
    if (e->eeu_ptr->upptr == SHELL) ++c.wires;
  return c;
}

// Flag 0 removes an isolated triangle entirely; flag 1 leaves its three
// edges as wire edges with their vertices.
TEST_F(GenDelete, FaceWithAndWithoutItsEdges) {
  struct Case {
    int flag;
    Counts left;
  };
  const Case cases[] = {{0, {0, 0, 0, 0}}, {1, {0, 3, 3, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flag " << c.flag);
    kt::geo_clear();
    kt::geo_init();
    kt::GeoSolid t = kt::geo_lamina({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    ASSERT_TRUE(t.ok);
    ASSERT_EQ(red_d_genf(t.f[0], c.flag), 1);
    Counts got = counts(t.m);
    EXPECT_EQ(got.faces, c.left.faces);
    EXPECT_EQ(got.edges, c.left.edges);
    EXPECT_EQ(got.vertices, c.left.vertices);
    EXPECT_EQ(got.wires, c.left.wires);
    EXPECT_TRUE(red_reports().empty());
    EXPECT_MODEL_SOUND();
  }
}

// A face with a second loop, or with a dangling edge, is refused with its
// text and left as it was.
TEST_F(GenDelete, FaceRefusals) {
  struct Case {
    const char* name;
    std::function<void(kt::GeoSolid&)> spoil;
    std::string report;
  };
  const Case cases[] = {
      {"a vertex loop inside",
       [](kt::GeoSolid& t) {
         Vertex* v = nullptr;
         Loop* l = nullptr;
         ASSERT_EQ(red_m_vl(t.f[0], &v, &l), 1);
         sas_vertex(MAKE_GEO_VERTEX, blk(v->a_ptr));
       },
       red_info_report("RED", "MORE_DGF_ONE_LOOP",
                       "red_d_genf : Cannot delete multiply connected face;",
                       "there are more than one loop on face.")},
      {"a dangling edge",
       [](kt::GeoSolid& t) {
         Edge* e = nullptr;
         Vertex* v = nullptr;
         ASSERT_EQ(red_mm_ev(t.v[0], t.e(0, 1), CW, t.f[0], SAME, &e, &v), 1);
         sas_edge(MAKE_GEO_EDGE, blk(e->a_ptr));
         sas_vertex(MAKE_GEO_VERTEX, blk(v->a_ptr));
       },
       red_info_report("RED", "FOUND_DGF_DANGEDGE",
                       "red_d_genf : Cannot delete face; a dangling edge was", "found on face.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::geo_clear();
    kt::geo_init();
    kt::GeoSolid t = kt::geo_lamina({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
    ASSERT_TRUE(t.ok);
    c.spoil(t);
    const std::vector<int> before = kt::mb_counts();
    red_reports().clear();
    for (int flag : {0, 1}) EXPECT_EQ(red_d_genf(t.f[0], flag), 0);
    EXPECT_EQ(kt::mb_counts(), before);
    ASSERT_EQ(red_reports().size(), 2u);
    EXPECT_EQ(red_reports()[0], c.report);
    EXPECT_MODEL_SOUND();
  }
}

// The edge between the two halves of a cut square goes: one face is left,
// the other counted as deleted; the vertices stay on the remaining edges.
TEST_F(GenDelete, EdgeBetweenTwoFaces) {
  kt::GeoSolid q = kt::geo_lamina({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  Edge* d = nullptr;
  Face* nf = nullptr;
  Loop* nl = nullptr;
  ASSERT_EQ(red_mm_e(q.v[0], q.e(0, 1), CW, q.v[2], q.e(2, 3), CW, q.f[0], SAME, &d, &nf, &nl), 1);
  sas_edge(MAKE_GEO_EDGE, blk(d->a_ptr));
  sas_face(MAKE_GEO_FACE, blk(nf->a_ptr));
  int f_deleted = -1;
  ASSERT_EQ(red_d_genev(d, q.f[0], &f_deleted), 1);
  EXPECT_EQ(f_deleted, 1);
  Counts got = counts(q.m);
  EXPECT_EQ(got.faces, 1);
  EXPECT_EQ(got.edges, 4);
  EXPECT_EQ(got.vertices, 4);
  EXPECT_EQ(q.m->mf_ptr, q.f[0]);
  EXPECT_MODEL_SOUND();

  // A dangling edge: its tip goes with it, the face stays whole.
  Edge* e = nullptr;
  Vertex* tip = nullptr;
  ASSERT_EQ(red_mm_ev(q.v[0], q.e(0, 1), CW, q.f[0], SAME, &e, &tip), 1);
  sas_edge(MAKE_GEO_EDGE, blk(e->a_ptr));
  sas_vertex(MAKE_GEO_VERTEX, blk(tip->a_ptr));
  ASSERT_EQ(red_d_genev(e, nullptr, &f_deleted), 1);
  got = counts(q.m);
  EXPECT_EQ(got.edges, 4);
  EXPECT_EQ(got.vertices, 4);
  int n_loops = 0;
  red_g_nlf(q.f[0], &n_loops);
  EXPECT_EQ(n_loops, 1);
  EXPECT_MODEL_SOUND();
}

// Cleaning a face removes a lone vertex and a dangling edge and stores the
// parameter box of what is left.
TEST_F(GenDelete, HomogeniseFace) {
  kt::GeoSolid q = kt::geo_lamina({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  float box[4];
  sas_face(GET_FACE_BOX, blk(q.f[0]->a_ptr), sas_w(box));
  Vertex* lone = nullptr;
  Loop* l = nullptr;
  ASSERT_EQ(red_m_vl(q.f[0], &lone, &l), 1);
  sas_vertex(MAKE_GEO_VERTEX, blk(lone->a_ptr));
  Edge* e = nullptr;
  Vertex* tip = nullptr;
  ASSERT_EQ(red_mm_ev(q.v[2], q.e(2, 3), CW, q.f[0], SAME, &e, &tip), 1);
  sas_edge(MAKE_GEO_EDGE, blk(e->a_ptr));
  sas_vertex(MAKE_GEO_VERTEX, blk(tip->a_ptr));
  const float spoilt[4] = {-5, 5, -5, 5};
  sas_face(SET_FACE_BOX, blk(q.f[0]->a_ptr), sas_w(spoilt));
  ASSERT_EQ(red_homogface(q.f[0]), 1);
  Vertex* v = nullptr;
  EXPECT_EQ(red_i_homogface(q.f[0], &v), 1);
  Counts got = counts(q.m);
  EXPECT_EQ(got.edges, 4);
  EXPECT_EQ(got.vertices, 4);
  float after[4];
  sas_face(GET_FACE_BOX, blk(q.f[0]->a_ptr), sas_w(after));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], box[i]) << i;
  EXPECT_MODEL_SOUND();
}

// A wire edge goes on its own and leaves its ends; a lone vertex goes.
TEST_F(GenDelete, WireEdgeAndVertex) {
  kt::GeoSolid t = kt::geo_lamina({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  Edge* w = nullptr;
  Vertex* far = nullptr;
  ASSERT_EQ(red_m_ev(t.v[1], t.outside, &w, &far), 1);
  sas_edge(MAKE_GEO_EDGE, blk(w->a_ptr));
  sas_vertex(MAKE_GEO_VERTEX, blk(far->a_ptr));
  EXPECT_EQ(red_del_nm_e(w), 1);
  Counts got = counts(t.m);
  EXPECT_EQ(got.edges, 3);
  EXPECT_EQ(got.vertices, 4);
  EXPECT_EQ(far->vvu_ptr->upptr, SHELL);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(red_del_v(far), 1);
  EXPECT_EQ(counts(t.m).vertices, 3);
  EXPECT_MODEL_SOUND();
}

}  // namespace

namespace {

// Tearing a cube corner inside the fan of faces from one of its edges to
// another: the faces of the fan take a new vertex of their own, the other
// faces keep the corner.
TEST_F(GenDelete, TearVertexInsideFan) {
  kt::GeoSolid c = kt::geo_cube({0, 0, 0}, {1, 1, 1});
  ASSERT_TRUE(c.ok);
  Vertex* cv = nullptr;
  int n = 0;
  Edgeuse* eu = nullptr;
  Orient side = c.f[2]->ffu_ptr->orientation;
  ASSERT_EQ(red_i_manifsector(c.e(0, 1), c.e(0, 4), c.f[2], side, &cv, &n, &eu), 1);
  ASSERT_EQ(cv, c.v[0]);
  std::vector<Face*> fan_faces;
  Edgeuse* x = eu;
  for (int i = 0; i < n; ++i) {
    fan_faces.push_back(x->up.eulu_ptr->lufu_ptr->fuf_ptr);
    x = x->bck.lueu_ccw->eueu_radial_ptr;
  }
  Vertex* nv = nullptr;
  ASSERT_EQ(red_tv_manifsector(c.e(0, 1), c.e(0, 4), c.f[2], side, nullptr, &nv), 1);
  ASSERT_NE(nv, nullptr);
  EXPECT_NE(nv, c.v[0]);
  EXPECT_EQ(kt::red_check_invariants(), "");
  for (Face* f : fan_faces) {
    Vertexuse* vu = nullptr;
    EXPECT_EQ(red_chk_vuonface(nv, f, &vu), 1);
    EXPECT_EQ(red_chk_vuonface(c.v[0], f, &vu), 0);
  }
  int kept = 0;
  red_g_nfv(c.v[0], &kept);
  EXPECT_GE(kept, 1) << "the corner stays on the faces outside the fan";
  // A pair of edges without a common vertex has no fan: nothing changes.
  const std::vector<int> before = kt::mb_counts();
  EXPECT_EQ(red_tv_manifsector(c.e(0, 1), c.e(6, 7), c.f[2], side, nullptr, &nv), 0);
  EXPECT_EQ(nv, nullptr);
  EXPECT_EQ(kt::mb_counts(), before);
}

}  // namespace
