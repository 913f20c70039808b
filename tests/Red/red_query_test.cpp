// Adjacency queries and use-finding inquiries on the tetrahedron, the
// lamina and a wire edge.
#include <algorithm>
#include <set>

#include "red_ops_testing.h"

namespace {

using OpsQuery = RedTest;

struct Count {
  const char* name;
  std::function<int()> value;
  int expected;
};

template <class T, class Q>
int n_of(Q q, T* x) {
  int n = -1;
  q(x, &n);
  return n;
}

void expect_counts(const std::vector<Count>& table) {
  for (const Count& c : table) EXPECT_EQ(c.value(), c.expected) << c.name;
}

TEST_F(OpsQuery, CountsOnATetrahedron) {
  ot::Tet t = ot::tetrahedron();
  Loop* l0 = t.f[0]->ffu_ptr->fulu_ptr->lul_ptr;
  Faceuse* fu0 = t.f[0]->ffu_ptr;
  expect_counts({
      {"nvuv", [&] { return n_of(red_g_nvuv, t.v[0]); }, 6},
      {"nev", [&] { return n_of(red_g_nev, t.v[0]); }, 3},
      {"nfv", [&] { return n_of(red_g_nfv, t.v[0]); }, 3},
      {"nsv", [&] { return n_of(red_g_nsv, t.v[0]); }, 2},
      {"nrv_new", [&] { return n_of(red_g_nrv_new, t.v[0]); }, 2},
      {"nfe", [&] { return n_of(red_g_nfe, t.e12); }, 2},
      {"nfe_unique", [&] { return n_of(red_g_nfe_unique, t.e12); }, 2},
      {"neue", [&] { return n_of(red_g_neue, t.e12); }, 4},
      {"nradial_eue", [&] { return n_of(red_g_nradial_eue, t.e12); }, 2},
      {"nre", [&] { return n_of(red_g_nre, t.e12); }, 2},
      {"nlf", [&] { return n_of(red_g_nlf, t.f[0]); }, 1},
      {"nef", [&] { return n_of(red_g_nef, t.f[0]); }, 3},
      {"nvf", [&] { return n_of(red_g_nvf, t.f[0]); }, 3},
      {"nel", [&] { return n_of(red_g_nel, l0); }, 3},
      {"neul", [&] { return n_of(red_g_neul, l0); }, 3},
      {"nvul", [&] { return n_of(red_g_nvul, l0); }, 3},
      {"nvl", [&] { return n_of(red_g_nvl, l0); }, 3},
      {"nlufu", [&] { return n_of(red_g_nlufu, fu0); }, 1},
      {"nfus outer", [&] { return n_of(red_g_nfus, t.s); }, 4},
      {"nfs outer", [&] { return n_of(red_g_nfs, t.s); }, 4},
      {"neus outer", [&] { return n_of(red_g_neus, t.s); }, 0},
      {"nsr", [&] { return n_of(red_g_nsr, t.inner); }, 1},
  });
  // The faces around an edge from FIRST, then NEXT back to the first.
  Face *f = nullptr, *first = nullptr;
  Loop* l = nullptr;
  red_g_fe(t.e12, t.v[1], FIRST, &first, &l);
  red_g_fe(t.e12, t.v[1], NEXT, &f, &l);
  EXPECT_NE(f, first);
  EXPECT_TRUE(f == t.f[0] || f == t.f[3]);
  red_g_fe(t.e12, t.v[1], NEXT, &f, &l);
  EXPECT_EQ(f, first);
  Face* list[3] = {nullptr, nullptr, nullptr};
  red_g_fvlist(t.v[0], list, 2);  // a capacity below the count writes exactly that many
  EXPECT_NE(list[1], nullptr);
  EXPECT_EQ(list[2], nullptr);
}

// The vertex list of a face into a vector: the same vertices in the same
// order as the capacity-bound list, whatever the vector held before.
TEST_F(OpsQuery, FaceVerticesIntoAVectorMatchTheList) {
  ot::Tet t = ot::tetrahedron();
  std::vector<Vertex*> got = {t.v[0], t.v[0], t.v[0], t.v[0], t.v[0]};
  for (Face* f : t.f) {
    Vertex* list[3] = {nullptr, nullptr, nullptr};
    red_g_vflist(f, list, 3);
    red_g_vfvec(f, &got);
    EXPECT_EQ(got, std::vector<Vertex*>(list, list + 3));
  }
}

// The vertex lists of many faces at once, each checked against the face's
// own list; whatever the three vectors held before is replaced.
void expect_each_face_alone(const std::vector<Face*>& faces) {
  std::vector<Vertex*> verts = {nullptr, nullptr};
  std::vector<int> first = {5}, count = {5, 5, 5};
  red_g_vfvecs(faces.data(), static_cast<int>(faces.size()), &verts, &first, &count);
  ASSERT_EQ(first.size(), faces.size());
  ASSERT_EQ(count.size(), faces.size());
  size_t listed = 0;
  for (size_t i = 0; i < faces.size(); ++i) {
    std::vector<Vertex*> alone;
    red_g_vfvec(faces[i], &alone);
    ASSERT_GE(first[i], 0) << "face " << i;
    ASSERT_LE(static_cast<size_t>(first[i] + count[i]), verts.size()) << "face " << i;
    EXPECT_EQ(std::vector<Vertex*>(verts.begin() + first[i], verts.begin() + first[i] + count[i]),
              alone)
        << "face " << i;
    listed += static_cast<size_t>(count[i]);
  }
  EXPECT_EQ(listed, verts.size());
}

// Faces of one loop, a face with a hole (two loops), a face with a loop of
// a lone vertex besides its edges, and the same faces again and again, more
// of them than are walked at once, so that walks of every shape overlap.
TEST_F(OpsQuery, VerticesOfManyFacesAreThoseOfEachFaceAlone) {
  ot::Tet t = ot::tetrahedron();
  ot::Holed h = ot::holed();
  ot::Lamina l = ot::lamina();
  Vertex* lone = nullptr;
  Loop* lone_loop = nullptr;
  ASSERT_EQ(red_m_vl(l.f, &lone, &lone_loop), 1);
  std::vector<Vertex*> with_lone;
  red_g_vfvec(l.f, &with_lone);
  ASSERT_EQ(with_lone.size(), 4u);  // the triangle's three and the lone vertex
  ASSERT_NE(std::find(with_lone.begin(), with_lone.end(), lone), with_lone.end());
  red_g_vfvec(h.f, &with_lone);
  ASSERT_EQ(with_lone.size(), 8u);  // the square and the ring of its hole

  const std::vector<Face*> shapes = {t.f[0], h.f, l.f, t.f[1], h.inner, t.f[2], t.f[3]};
  expect_each_face_alone({});
  expect_each_face_alone({h.f});
  expect_each_face_alone(shapes);
  std::vector<Face*> many;
  for (int round = 0; round < 15; ++round)
    for (size_t i = 0; i < shapes.size(); ++i) many.push_back(shapes[(i + round) % shapes.size()]);
  expect_each_face_alone(many);
}

TEST_F(OpsQuery, CountsOnALaminaAndAWireEdge) {
  ot::Lamina t = ot::lamina();
  expect_counts({
      {"lamina nfe", [&] { return n_of(red_g_nfe, t.e01); }, 1},
      {"lamina neue", [&] { return n_of(red_g_neue, t.e01); }, 2},
      {"lamina nre", [&] { return n_of(red_g_nre, t.e01); }, 1},
      {"lamina nfv", [&] { return n_of(red_g_nfv, t.v[1]); }, 1},
      {"lamina nfs", [&] { return n_of(red_g_nfs, t.s); }, 1},
      {"lamina nfus", [&] { return n_of(red_g_nfus, t.s); }, 2},
  });
  Edge* w;
  Vertex* tip;
  red_m_ev(t.v[0], t.r, &w, &tip);
  expect_counts({
      {"wire nfe", [&] { return n_of(red_g_nfe, w); }, 0},
      {"wire nfe_unique", [&] { return n_of(red_g_nfe_unique, w); }, 0},
      {"wire neue", [&] { return n_of(red_g_neue, w); }, 2},
      {"wire nradial_eue", [&] { return n_of(red_g_nradial_eue, w); }, 1},
      {"wire tip nfv", [&] { return n_of(red_g_nfv, tip); }, 0},
      {"wire tip nsv", [&] { return n_of(red_g_nsv, tip); }, 1},
      {"shell neus", [&] { return n_of(red_g_neus, t.s); }, 2},
      {"base nev", [&] { return n_of(red_g_nev, t.v[0]); }, 3},
  });
  Face* f = reinterpret_cast<Face*>(1);
  Loop* l = reinterpret_cast<Loop*>(1);
  red_g_fe(w, nullptr, FIRST, &f, &l);
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(l, nullptr);
}

TEST_F(OpsQuery, InquiriesFindTheUseChains) {
  ot::Tet t = ot::tetrahedron();
  Vertexuse* vu;
  Edgeuse* eu;
  Loopuse* lu;
  Faceuse* fu;
  Shell* s;
  ASSERT_EQ(red_i_vf(t.v[1], t.f[0], &vu, &eu, &lu, &fu), 1);
  EXPECT_EQ(vu->vuv_ptr, t.v[1]);
  EXPECT_EQ(fu->fuf_ptr, t.f[0]);
  EXPECT_EQ(lu->lufu_ptr, fu);
  EXPECT_EQ(red_i_vf(t.v[3], t.f[0], &vu, &eu, &lu, &fu), 0);
  ASSERT_EQ(red_i_ef(t.e12, t.f[3], &eu, &lu, &fu), 1);
  EXPECT_EQ(eu->eue_ptr, t.e12);
  EXPECT_EQ(fu->fuf_ptr, t.f[3]);
  EXPECT_EQ(red_i_ef(t.e03, t.f[0], &eu, &lu, &fu), 0);
  ASSERT_EQ(red_i_vr(t.v[2], t.r, &vu, &eu, &lu, &fu, &s), 1);
  EXPECT_EQ(s, t.s);
  ASSERT_EQ(red_i_vr(t.v[2], t.inner, &vu, &eu, &lu, &fu, &s), 1);
  EXPECT_EQ(s->sr_ptr, t.inner);
  Faceuse* rfu;
  ASSERT_EQ(red_i_fr(t.f[2], t.inner, &rfu, &s), 1);
  EXPECT_EQ(rfu->fus_ptr, s);
  EXPECT_EQ(red_i_vl(t.v[3], t.f[0]->ffu_ptr->fulu_ptr->lul_ptr), 0);
  EXPECT_EQ(red_i_vl(t.v[2], t.f[0]->ffu_ptr->fulu_ptr->lul_ptr), 1);
  Face *f0 = nullptr, *f1 = nullptr;
  EXPECT_EQ(red_i_manife(t.e23, &f0, &f1), 1);
  EXPECT_EQ(std::set<Face*>({f0, f1}), std::set<Face*>({t.f[1], t.f[3]}));
  EXPECT_EQ(red_i_manifvert(t.v[0]), 1);
}

TEST_F(OpsQuery, EmptyRingsSayDllQueryAndGiveNull) {
  Model* m;
  Region* r;
  red_m_mr(&m, &r);
  Shell* s = reinterpret_cast<Shell*>(1);
  std::string out = printed([&] { red_g_sr(r, FIRST, &s); });
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(out, "dll_query : empty list\n");
  // A shell without wire edges gives null quietly.
  Shell* ls;
  Vertex* v;
  red_m_sv(r, &ls, &v);
  Edgeuse* eu = reinterpret_cast<Edgeuse*>(1);
  out = printed([&] { red_g_eus(ls, FIRST, &eu); });
  EXPECT_EQ(eu, nullptr);
  EXPECT_EQ(out, "");
  // A lone vertex is on no face.
  Face* f = reinterpret_cast<Face*>(1);
  red_g_fv(v, FIRST, &f);
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(n_of(red_g_nfv, v), 0);
}

// When the first request finds no face at a vertex (its head use is owned
// by a shell), the vertex counts as on no face even if later uses are.
TEST_F(OpsQuery, NoFacesAtAVertexWhoseFirstUseGivesNone) {
  ot::Lamina t = ot::lamina();
  Shell* ls;
  Vertex* lone;
  red_m_sv(t.r, &ls, &lone);
  Vertexuse* shell_use = lone->vvu_ptr;
  Vertexuse* head = t.v[0]->vvu_ptr;
  // Splice the shell-owned use in as head of v0's ring.
  red_ring_push(t.v[0]->vvu_ptr, shell_use, &Vertexuse::vu_next, &Vertexuse::vu_last);
  EXPECT_EQ(n_of(red_g_nfv, t.v[0]), 0);
  Face* list[2] = {nullptr, nullptr};
  red_g_fvlist(t.v[0], list, 2);
  EXPECT_EQ(list[0], nullptr);
  // Restore the ring.
  shell_use->vu_last->vu_next = head;
  head->vu_last = shell_use->vu_last;
  t.v[0]->vvu_ptr = head;
  shell_use->vu_next = shell_use->vu_last = shell_use;
  EXPECT_EQ(n_of(red_g_nfv, t.v[0]), 1);
  EXPECT_SOUND();
}

}  // namespace
