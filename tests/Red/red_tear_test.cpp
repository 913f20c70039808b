// Tear primitives on one level model: vertices (lone, of vertex loops, on
// edges with and without a shell split), edges (wire, two faces, four
// faces, at the mouth of a thin region) and faces, and the refusals that
// leave the model as it was.
#include <functional>
#include <set>

#include "Red/red_tear.h"
#include "red_ops_testing.h"

namespace {

using Tear = RedTest;

// Live descriptors of every kind.
std::vector<int> used_kinds() {
  // One count per kind, indexed by its Desc_type value. Equal vectors before and after a call show
  // no net gain or loss of any kind, but not that the links are intact, so the refusal test also
  // runs EXPECT_SOUND.
  std::vector<int> n;
  for (int k = 0; k < RED_NUM_KINDS; ++k) n.push_back(ot::used(static_cast<Desc_type>(k)));
  return n;
}

// The model and its first region come from red_m_mr; the fake kernel is told only afterwards that
// this model is a GEO_MODEL. The region goes back through r.
Model* geo_model(Region** r) {
  Model* m = nullptr;
  red_m_mr(&m, r);
  kt::red_fake_set_level(m, GEO_MODEL);
  return m;
}

// Holds only for an edge use whose upptr is LOOPUSE. On a wire edge the same union carries the
// shell, so callers test the tag first or already know the edge bounds a face.
Faceuse* fu_of(Edgeuse* eu) { return eu->up.eulu_ptr->lufu_ptr; }

// The uses of v on edge uses of loops of the faces listed.
std::vector<Vertexuse*> uses_in(Vertex* v, const std::set<Face*>& faces) {
  // A triangle's corner gives two uses, one on each side of the face, which is why callers expect
  // 2 per face. Lone vertices and vertex loops are skipped, since their uses do not hang on an
  // edge use.
  std::vector<Vertexuse*> out;
  for (Vertexuse* u : red_ring_list(v->vvu_ptr, &Vertexuse::vu_next))
    if (u->upptr == EDGEUSE && u->up.vueu_ptr->upptr == LOOPUSE &&
        faces.count(fu_of(u->up.vueu_ptr)->fuf_ptr) != 0)
      out.push_back(u);
  return out;
}

// The edge uses of an edge, and the one of them on a face use of f.
std::vector<Edgeuse*> uses_of(Edge* e) {
  std::vector<Edgeuse*> out;
  // Scans the descriptor table instead of following radial links, so the answer does not depend on
  // the links a tear has just rewritten. Slot 0 is skipped and empty slots are null. Wire uses are
  // returned too.
  for (int k = 1; k < static_cast<int>(red_va_lists[EDGEUSE].list_size); ++k) {
    auto* x = static_cast<Edgeuse*>(red_va_lists[EDGEUSE].list[k]);
    if (x != nullptr && x->eue_ptr == e) out.push_back(x);
  }
  return out;
}
// Null when the edge has no use on that side of the face. The LOOPUSE test must stay ahead of
// fu_of, because uses_of also returns wire uses.
Edgeuse* use_on(Edge* e, Faceuse* fu) {
  for (Edgeuse* x : uses_of(e))
    if (x->upptr == LOOPUSE && fu_of(x) == fu) return x;
  return nullptr;
}

// The list starts at the ring's head, so element 0 is r->rs_ptr.
std::vector<Shell*> shells(Region* r) { return red_ring_list(r->rs_ptr, &Shell::rs_next); }
// The down union holds face uses only under the FACEUSE tag; a shell of wire edges or of a lone
// vertex answers with an empty list.
std::vector<Faceuse*> faceuses(Shell* s) {
  return s->downptr == FACEUSE ? red_ring_list(s->dwn.sfu_ptr, &Faceuse::sfu_next)
                               : std::vector<Faceuse*>{};
}
std::vector<Region*> regions(Model* m) { return red_ring_list(m->mr_ptr, &Region::mr_next); }

// Counts the faces round the edge, not its uses: four pages on the book's spine give 4, although
// each page has a use on both of its sides.
int radial_count(Edge* e) {
  int n = 0;
  red_g_nradial_eue(e, &n);
  return n;
}

// Points 1 to 4 are the corners in order, so each spoke is shared by two triangles. Spoke 0-1
// belongs to f[0] = {0, 1, 2} and f[3] = {0, 4, 1}, the pair the two-face tests pull apart.
const std::vector<GeoPoint> kFan = {{0.5f, 0.5f, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
// Four triangles around the centre 0 of a square.
const std::vector<std::vector<int>> kFanFaces = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}};
// Two triangles meeting at vertex 0 only.
const std::vector<GeoPoint> kBowTie = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 0}, {-1, -1, 0}};
// With no shared edge, vertex 0 is the sole link between the triangles. It has four edge-hanging
// uses, two per triangle, and moving one triangle's pair cuts the shell in two.
const std::vector<std::vector<int>> kBowTieFaces = {{0, 1, 2}, {0, 3, 4}};
// Four triangles on the spine 0-1.
const std::vector<GeoPoint> kBook = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0},
                                     {0, -1, 0}};

// The book: its spine 0-1 and four pages; every page after the first is
// entered on the spine at the first page's OPPOSITE side.
struct Book {
  // v[0] and v[1] are the ends of the spine; v[2 + k] is the outer corner of page k.
  std::vector<Vertex*> v;
  Edge* spine = nullptr;
  // f[k] is page k, and f[0] is the reference the later pages are placed against.
  std::vector<Face*> f;
  Shell* s = nullptr;
};
Book book(Region* r) {
  Book b;
  b.v.assign(kBook.size(), nullptr);
  // The order matters: red_m_sv gives the region a shell holding one vertex, and the spine then
  // grows from that vertex.
  red_m_sv(r, &b.s, &b.v[0]);
  red_m_ev(b.v[0], r, &b.spine, &b.v[1]);
  for (size_t k = 0; k < 4; ++k) {
    Edge *e0 = nullptr, *e1 = nullptr;
    // Two wire edges complete the cycle 0, 1, 2 + k, 0 together with the spine. They must exist
    // before red_m_f, which builds the face from edges already in the model.
    red_m_ev(b.v[1], r, &e0, &b.v[2 + k]);
    red_m_e(b.v[2 + k], b.v[0], r, &e1);
    Edge* el[3] = {b.spine, e0, e1};
    Face* fl[3] = {nullptr, nullptr, nullptr};
    Orient fo[3] = {UNSPECIFIED, UNSPECIFIED, UNSPECIFIED};
    Orient eo[3] = {UNSPECIFIED, UNSPECIFIED, UNSPECIFIED};
    Face* nf = nullptr;
    Loop* nl = nullptr;
    Region* nr = nullptr;
    Shell* ns = nullptr;
    // Page 0 finds only wire edges, so no neighbour is named. From page 1 on the spine already
    // carries faces, and slot 0, the spine's place in el, names the face to enter next to. The
    // page's other two edges are still wires and keep null entries.
    if (k > 0) {
      fl[0] = b.f[0];
      fo[0] = OPPOSITE;
    }
    const bool made = red_m_f(3, el, fl, fo, eo, SAME, &nf, &nl, &nr, &ns) == 1;
    EXPECT_TRUE(made) << k;
    b.f.push_back(nf);
  }
  return b;
}

TEST_F(Tear, LoneVertexGivesASecondInANewShellOfItsRegion) {
  Region* r = nullptr;
  geo_model(&r);
  Shell* s = nullptr;
  Vertex* v = nullptr;
  // Leaves v as the whole content of shell s, with a single use owned by the shell.
  ASSERT_EQ(red_m_sv(r, &s, &v), 1);
  Vertex* nv = nullptr;
  Vertexuse* junk[1] = {v->vvu_ptr};  // not used for a lone vertex
  ASSERT_EQ(red_tear_vertex(v, junk, 1, &nv), 1);
  EXPECT_SOUND();
  ASSERT_NE(nv, nullptr);
  ASSERT_NE(nv, v);
  Vertexuse* u = nv->vvu_ptr;
  ASSERT_EQ(u->upptr, SHELL);
  // A use that is alone in its ring links to itself.
  EXPECT_EQ(u->vu_next, u);
  Shell* ns = u->up.vus_ptr;
  EXPECT_NE(ns, s);
  EXPECT_EQ(ns->sr_ptr, r);
  // The new shell becomes the head of the region's ring; other tests rely on this when they read
  // r->rs_ptr to find it.
  EXPECT_EQ(r->rs_ptr, ns);
  EXPECT_EQ(shells(r).size(), 2u);
  EXPECT_EQ(ns->downptr, VERTEXUSE);
  EXPECT_EQ(ns->dwn.svu_ptr, u);
  // The torn vertex keeps its own shell; only the new one moves out.
  EXPECT_EQ(v->vvu_ptr->up.vus_ptr, s);
}

TEST_F(Tear, VertexLoopVertexGivesASecondLoopOnBothFaceUses) {
  ot::Lamina t = ot::lamina();
  Vertex* v = nullptr;
  Loop* l = nullptr;
  ASSERT_EQ(red_m_vl(t.f, &v, &l), 1);
  Vertex* nv = nullptr;
  // A null list with count 0 is accepted here: nothing is divided between the two vertices, the
  // new one simply gets a loop of its own.
  ASSERT_EQ(red_tear_vertex(v, nullptr, 0, &nv), 1);
  EXPECT_SOUND();
  std::vector<Vertexuse*> us = red_ring_list(nv->vvu_ptr, &Vertexuse::vu_next);
  ASSERT_EQ(us.size(), 2u);
  Loopuse* lu1 = us[0]->up.vulu_ptr;
  Loopuse* lu2 = us[1]->up.vulu_ptr;
  ASSERT_EQ(us[0]->upptr, LOOPUSE);
  ASSERT_EQ(us[1]->upptr, LOOPUSE);
  // The new vertex has one use per side of the face, so its two loop uses must be mates, share one
  // loop that is not l, and lie on the two mate face uses.
  EXPECT_EQ(lu1->lulu_mate_ptr, lu2);
  EXPECT_EQ(lu1->lul_ptr, lu2->lul_ptr);
  EXPECT_NE(lu1->lul_ptr, l);
  EXPECT_EQ(lu1->lufu_ptr->fuf_ptr, t.f);
  EXPECT_EQ(lu2->lufu_ptr, lu1->lufu_ptr->fufu_mate_ptr);
  // Each face use now holds its edge loop and two vertex loops.
  for (Faceuse* fu : {t.f->ffu_ptr, t.f->ffu_ptr->fufu_mate_ptr})
    EXPECT_EQ(red_ring_list(fu->fulu_ptr, &Loopuse::fulu_next).size(), 3u);
}

TEST_F(Tear, MovedUsesStillConnectedMakeNoShell) {
  Region* r = nullptr;
  geo_model(&r);
  ot::Solid b = ot::solid(r, kFan, kFanFaces);
  Edge* e = b.e(0, 1);
  Edge* ne = nullptr;
  // A value the tear would not produce itself. It is still there afterwards, which shows that the
  // flag is left unwritten when r1 and r2 are the same region.
  int flag = -7;
  // The edge has to go first. One of f[3]'s uses of v[1] lies on edge 0-1, so moving it while f[0]
  // still shared that edge would leave one edge starting at two vertices.
  ASSERT_EQ(red_tear_edge(e, b.f[3], r, r, nullptr, 0, &ne, &flag), 1);
  EXPECT_SOUND();
  EXPECT_EQ(flag, -7);
  std::vector<Vertexuse*> moved = uses_in(b.v[1], {b.f[3]});
  ASSERT_EQ(moved.size(), 2u);
  Vertex* nv = nullptr;
  ASSERT_EQ(red_tear_vertex(b.v[1], moved.data(), 2, &nv), 1);
  EXPECT_SOUND();
  // The opened corner does not separate anything: f[3] still meets f[2] on spoke 0-4 and f[0] at
  // the centre, so one shell remains.
  EXPECT_EQ(shells(r).size(), 1u);
  // Of the four uses v[1] had, two from f[0] and two from f[3], each vertex ends up with two.
  EXPECT_EQ(red_ring_list(nv->vvu_ptr, &Vertexuse::vu_next).size(), 2u);
  EXPECT_EQ(red_ring_list(b.v[1]->vvu_ptr, &Vertexuse::vu_next).size(), 2u);
  for (Vertexuse* u : moved) EXPECT_EQ(u->vuv_ptr, nv);
}

TEST_F(Tear, DisconnectedUsesGoToANewShellOfTheFreeRegion) {
  Region* r = nullptr;
  geo_model(&r);
  ot::Solid b = ot::solid(r, kBowTie, kBowTieFaces);
  Shell* s = b.s;
  // Both sides of f[1] at the shared vertex. Listing them together takes the whole triangle away
  // from f[0].
  std::vector<Vertexuse*> moved = uses_in(b.v[0], {b.f[1]});
  ASSERT_EQ(moved.size(), 2u);
  Vertex* nv = nullptr;
  ASSERT_EQ(red_tear_vertex(b.v[0], moved.data(), 2, &nv), 1);
  EXPECT_SOUND();
  ASSERT_EQ(shells(r).size(), 2u);
  Shell* ns = r->rs_ptr;
  EXPECT_NE(ns, s);
  std::vector<Faceuse*> in_new = faceuses(ns);
  std::vector<Faceuse*> in_old = faceuses(s);
  ASSERT_EQ(in_new.size(), 2u);
  ASSERT_EQ(in_old.size(), 2u);
  // A face moves with both its uses: the four face uses of the old shell divide into f[1]'s pair
  // in the new shell and f[0]'s pair in the old one.
  for (Faceuse* fu : in_new) EXPECT_EQ(fu->fuf_ptr, b.f[1]);
  for (Faceuse* fu : in_old) EXPECT_EQ(fu->fuf_ptr, b.f[0]);
}

TEST_F(Tear, WireEdgeGivesAParallelWireEdge) {
  Region* r = nullptr;
  geo_model(&r);
  Shell* s = nullptr;
  Vertex *v1 = nullptr, *v2 = nullptr;
  Edge* e = nullptr;
  ASSERT_EQ(red_m_sv(r, &s, &v1), 1);
  ASSERT_EQ(red_m_ev(v1, r, &e, &v2), 1);
  Edge* ne = nullptr;
  int flag = 0;
  // A wire edge has no faces to divide, so start face, regions and list may all be null.
  ASSERT_EQ(red_tear_edge(e, nullptr, nullptr, nullptr, nullptr, 0, &ne, &flag), 1);
  EXPECT_SOUND();
  ASSERT_NE(ne, e);
  Edgeuse* eu1 = ne->eeu_ptr;
  Edgeuse* eu2 = eu1->eueu_mate_ptr;
  EXPECT_EQ(eu1->orientation, SAME);
  EXPECT_EQ(eu2->orientation, OPPOSITE);
  EXPECT_EQ(eu1->upptr, SHELL);
  EXPECT_EQ(eu1->up.eus_ptr, s);
  // The shell's list is headed by the second new use, with the first right behind it.
  EXPECT_EQ(s->dwn_seu_ptr, eu2);
  EXPECT_EQ(s->dwn_seu_ptr->fwd.seu_next, eu1);
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(ne, &a, &b);
  // Only the edge is doubled. Both edges run between the same two vertices, in the same direction.
  EXPECT_EQ(a, v1);
  EXPECT_EQ(b, v2);
  EXPECT_EQ(flag, 0);
}

TEST_F(Tear, TwoFaceEdgeLeavesEachFaceAloneOnItsEdge) {
  Region* r = nullptr;
  geo_model(&r);
  ot::Solid b = ot::solid(r, kFan, kFanFaces);
  Edge* e = b.e(0, 1);
  Edge* ne = nullptr;
  int flag = 0;
  // With two faces no list is needed: the start face, f[3], moves to the new edge and f[0] stays
  // on the old one.
  ASSERT_EQ(red_tear_edge(e, b.f[3], r, r, nullptr, 0, &ne, &flag), 1);
  EXPECT_SOUND();
  for (Edge* x : {e, ne}) {
    std::vector<Edgeuse*> us = uses_of(x);
    ASSERT_EQ(us.size(), 2u);
    // A radial link that leads to the use's own mate is the form of an edge with one face.
    for (Edgeuse* u : us) EXPECT_EQ(u->eueu_radial_ptr, u->eueu_mate_ptr);
  }
  EXPECT_EQ(fu_of(ne->eeu_ptr)->fuf_ptr, b.f[3]);
  EXPECT_EQ(fu_of(e->eeu_ptr)->fuf_ptr, b.f[0]);
  EXPECT_EQ(flag, 0);
}

TEST_F(Tear, FourFaceEdgeMovingTheMiddleTwoClosesBothRings) {
  Region* r = nullptr;
  geo_model(&r);
  Book b = book(r);
  Edge* e = b.spine;
  ASSERT_EQ(radial_count(e), 4);
  // The radial list from the start face's use.
  Faceuse* fu = b.f[0]->ffu_ptr;
  Edgeuse* found = use_on(e, fu);
  ASSERT_NE(found, nullptr);
  Edgeuse* L[4];
  // Going to the mate crosses a face and going to the radial crosses the wedge to the next face.
  // Starting from f[0], L[0] to L[2] lie on the other three pages, and L[3] comes back to f[0] as
  // the mate of found.
  L[0] = found->eueu_radial_ptr;
  for (int i = 1; i < 4; ++i) L[i] = L[i - 1]->eueu_mate_ptr->eueu_radial_ptr;
  // The faces are noted before the tear so the new edge's contents can be compared with what was
  // asked for.
  Face* moved_f[2] = {fu_of(L[1])->fuf_ptr, fu_of(L[2])->fuf_ptr};
  // The list must be an unbroken run in radial order. L[1] and L[2] are neighbours, which leaves
  // L[3] and L[0] as neighbours on the old edge.
  Edgeuse* lst[2] = {L[1], L[2]};
  Edge* ne = nullptr;
  int flag = 0;
  ASSERT_EQ(red_tear_edge(e, b.f[0], r, r, lst, 2, &ne, &flag), 1);
  EXPECT_SOUND();
  EXPECT_EQ(radial_count(e), 2);
  EXPECT_EQ(radial_count(ne), 2);
  for (int i : {1, 2}) {
    // One side of each face is listed, yet its mate has to follow, or the two sides of one face
    // would lie on different edges.
    EXPECT_EQ(L[i]->eue_ptr, ne);
    EXPECT_EQ(L[i]->eueu_mate_ptr->eue_ptr, ne);
  }
  for (int i : {0, 3}) EXPECT_EQ(L[i]->eue_ptr, e);
  // Old edge: L[0]'s faces meet L[3] across the wedge the run left; new
  // edge: L[1] meets L[2] across the wedge they shared, and the moved run
  // closes on itself.
  EXPECT_EQ(L[0]->eueu_mate_ptr->eueu_radial_ptr, L[3]);
  EXPECT_EQ(L[3]->eueu_radial_ptr, L[0]->eueu_mate_ptr);
  EXPECT_EQ(L[1]->eueu_mate_ptr->eueu_radial_ptr, L[2]);
  EXPECT_EQ(L[1]->eueu_radial_ptr, L[2]->eueu_mate_ptr);
  std::set<Face*> on_new;
  // Four uses reduce to two faces, each contributing both its sides.
  for (Edgeuse* u : uses_of(ne)) on_new.insert(fu_of(u)->fuf_ptr);
  EXPECT_EQ(on_new, (std::set<Face*>{moved_f[0], moved_f[1]}));
}

TEST_F(Tear, TriangleFaceGivesAThinRegionLastInTheRing) {
  ot::Lamina t = ot::lamina();
  // The face use at the head of the face is the one that will border the thin region, so both it
  // and its mate are kept for comparison.
  Faceuse* fu = t.f->ffu_ptr;
  Faceuse* fu_mate = fu->fufu_mate_ptr;
  Shell* s = fu->fus_ptr;
  Face* nf = nullptr;
  Loop* nl = nullptr;
  Shell* ns = nullptr;
  Region* nr = nullptr;
  ASSERT_EQ(red_tear_face(t.f, &nf, &nl, &ns, &nr), 1);
  EXPECT_SOUND();
  std::vector<Region*> rs = regions(t.m);
  ASSERT_EQ(rs.size(), 2u);
  EXPECT_EQ(rs[0], t.r);
  EXPECT_EQ(rs[1], nr);
  EXPECT_EQ(shells(nr), std::vector<Shell*>{ns});
  std::vector<Faceuse*> in = faceuses(ns);
  ASSERT_EQ(in.size(), 2u);
  for (Faceuse* x : in) EXPECT_EQ(x->orientation, OUTSIDE);
  // Compared as sets, since the order of the two face uses within the shell is not part of what is
  // tested.
  EXPECT_EQ(std::set<Face*>({in[0]->fuf_ptr, in[1]->fuf_ptr}), std::set<Face*>({t.f, nf}));
  // The face keeps its INSIDE use in the old shell and gives its OUTSIDE use to the thin one; the
  // copy is arranged the same way, so the OUTSIDE uses face each other across the gap.
  EXPECT_EQ(fu->fus_ptr, ns);
  EXPECT_EQ(fu_mate->orientation, INSIDE);
  EXPECT_EQ(fu_mate->fus_ptr, s);
  EXPECT_EQ(nf->ffu_ptr->fus_ptr, ns);
  EXPECT_EQ(nf->ffu_ptr->fufu_mate_ptr->orientation, INSIDE);
  EXPECT_EQ(nf->ffu_ptr->fufu_mate_ptr->fus_ptr, s);
  // Every edge now carries the face and its copy, the copy's uses next to
  // the face's own.
  for (Edge* e : {t.e01, t.e12, t.e20}) {
    EXPECT_EQ(radial_count(e), 2);
    Edgeuse* own = use_on(e, fu);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(fu_of(own->eueu_radial_ptr)->fuf_ptr, nf);
  }
}

TEST_F(Tear, MouthEdgeRemovesTheThinRegion) {
  ot::Lamina t = ot::lamina();
  Face* nf = nullptr;
  Loop* nl = nullptr;
  Shell* ns = nullptr;
  Region* nr = nullptr;
  ASSERT_EQ(red_tear_face(t.f, &nf, &nl, &ns, &nr), 1);
  Edge* ne = nullptr;
  int flag = 0;
  // Here r1 is the thin region and r2 the free one. Opening one side of the triangle joins them,
  // so the thin region can no longer exist by itself.
  ASSERT_EQ(red_tear_edge(t.e01, nf, nr, t.r, nullptr, 0, &ne, &flag), 1);
  EXPECT_SOUND();
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(regions(t.m), std::vector<Region*>{t.r});
  ASSERT_EQ(shells(t.r).size(), 1u);
  // Both faces with both sides, 2 x 2 = 4, are gathered in the single remaining shell.
  EXPECT_EQ(faceuses(t.r->rs_ptr).size(), 4u);
  // Checks the descriptor counts as well as the rings: the region and its shell must be released,
  // not merely unlinked.
  EXPECT_EQ(ot::used(REGION), 1);
  EXPECT_EQ(ot::used(SHELL), 1);
  EXPECT_EQ(fu_of(ne->eeu_ptr)->fuf_ptr, nf);
}

TEST_F(Tear, RefusalsLeaveTheModelAsItWas) {
  using Call = std::function<int()>;
  struct Case {
    const char* name;
    // Building and calling are separate steps so that the counts can be taken between them, after
    // the model is complete and before the refused call.
    std::function<Call()> build;  // builds a model, answers the refused call
  };
  // The uses of the spine of the book in radial order from face 0's use.
  auto book_list = [](Book& b, std::vector<int> idx) {
    Edge* e = b.spine;
    Edgeuse* found = use_on(e, b.f[0]->ffu_ptr);
    std::vector<Edgeuse*> L{found->eueu_radial_ptr};
    for (int i = 1; i < 4; ++i) L.push_back(L.back()->eueu_mate_ptr->eueu_radial_ptr);
    std::vector<Edgeuse*> out;
    for (int i : idx) out.push_back(L[static_cast<size_t>(i)]);
    return out;
  };
  // Static because the returned calls run after their builders have finished and still write
  // through these addresses. It also lets the lambdas use them without capturing.
  static Vertex* nv;
  static Edge* ne;
  static int flag;
  static Face* nf;
  static Loop* nl;
  static Shell* ns;
  static Region* nr;
  std::vector<Case> cases = {
      {"vertex with one use",
       []() -> Call {
         Region* r = nullptr;
         geo_model(&r);
         Shell* s = nullptr;
         Vertex *v = nullptr, *w = nullptr;
         Edge* e = nullptr;
         red_m_sv(r, &s, &v);
         red_m_ev(v, r, &e, &w);
         return [w] {
           // w ends one wire edge and has no other use, so moving the listed use would leave the
           // old vertex with none.
           Vertexuse* l[1] = {w->vvu_ptr};
           return red_tear_vertex(w, l, 1, &nv);
         };
       }},
      {"every edge-hanging use listed",
       []() -> Call {
         Region* r = nullptr;
         geo_model(&r);
         ot::Solid b = ot::solid(r, kBowTie, kBowTieFaces);
         // All four uses of the shared vertex, which again would leave nothing behind on the old
         // vertex.
         std::vector<Vertexuse*> all = uses_in(b.v[0], {b.f[0], b.f[1]});
         return [b, all]() mutable {
           return red_tear_vertex(b.v[0], all.data(), static_cast<int>(all.size()), &nv);
         };
       }},
      {"use of another vertex listed",
       []() -> Call {
         Region* r = nullptr;
         geo_model(&r);
         ot::Solid b = ot::solid(r, kBowTie, kBowTieFaces);
         return [b] {
           Vertexuse* l[1] = {b.v[1]->vvu_ptr};
           return red_tear_vertex(b.v[0], l, 1, &nv);
         };
       }},
      {"edge of one face",
       []() -> Call {
         ot::Lamina t = ot::lamina();
         // The lamina's edge has a single face, so there is nothing to separate it from.
         return [t] { return red_tear_edge(t.e01, t.f, t.r, t.r, nullptr, 0, &ne, &flag); };
       }},
      {"start face not on the edge",
       []() -> Call {
         Region* r = nullptr;
         geo_model(&r);
         ot::Solid b = ot::solid(r, kFan, kFanFaces);
         return [b, r]() mutable {
           // f[1] is {0, 2, 3} and does not touch edge 0-1.
           return red_tear_edge(b.e(0, 1), b.f[1], r, r, nullptr, 0, &ne, &flag);
         };
       }},
      {"start face without a use in r1",
       []() -> Call {
         ot::Lamina t = ot::lamina();
         red_tear_face(t.f, &nf, &nl, &ns, &nr);
         Face* copy = nf;
         // The copy's uses lie in the thin and the free region: a third
         // region holds neither.
         auto* other = static_cast<Region*>(red_make(REGION));
         other->a_ptr = att_instance(REGION, other);
         other->rm_ptr = t.m;
         other->rs_ptr = nullptr;
         rt::append(t.m->mr_ptr, other, &Region::mr_next, &Region::mr_last);
         Shell* s = nullptr;
         Vertex* v = nullptr;
         red_m_sv(other, &s, &v);
         return [t, copy, other] {
           return red_tear_edge(t.e01, copy, other, other, nullptr, 0, &ne, &flag);
         };
       }},
      {"four faces, run with a gap",
       [&]() -> Call {
         Region* r = nullptr;
         geo_model(&r);
         Book b = book(r);
         // Entries 0 and 2 skip the face between them, so they do not form one run.
         std::vector<Edgeuse*> l = book_list(b, {0, 2});
         return [b, r, l]() mutable {
           return red_tear_edge(b.spine, b.f[0], r, r, l.data(), 2, &ne, &flag);
         };
       }},
      {"four faces, every face listed",
       [&]() -> Call {
         Region* r = nullptr;
         geo_model(&r);
         Book b = book(r);
         std::vector<Edgeuse*> l = book_list(b, {0, 1, 2, 3});
         return [b, r, l]() mutable {
           return red_tear_edge(b.spine, b.f[0], r, r, l.data(), 4, &ne, &flag);
         };
       }},
      {"thin region merged into a region of two shells",
       []() -> Call {
         ot::Lamina t = ot::lamina();
         red_tear_face(t.f, &nf, &nl, &ns, &nr);
         Face* copy = nf;
         Region* thin = nr;
         // A second shell in the thin region: the removed region must
         // have one.
         Shell* s2 = nullptr;
         Vertex* v = nullptr;
         red_m_sv(thin, &s2, &v);
         return [t, copy, thin] {
           return red_tear_edge(t.e01, copy, t.r, thin, nullptr, 0, &ne, &flag);
         };
       }},
      {"face with a vertex loop",
       []() -> Call {
         ot::Lamina t = ot::lamina();
         Vertex* v = nullptr;
         Loop* l = nullptr;
         red_m_vl(t.f, &v, &l);
         return [t] { return red_tear_face(t.f, &nf, &nl, &ns, &nr); };
       }},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty kernel, so descriptors of the previous case cannot enter the
    // counts.
    kt::red_fake_clear();
    kt::red_fake_install();
    // Several builders tear or add shells themselves. The soundness check that follows ensures
    // that a later failure comes from the refused call.
    Call refused = c.build();
    EXPECT_SOUND();
    const std::vector<int> before = used_kinds();
    EXPECT_EQ(refused(), 0);
    EXPECT_SOUND();
    EXPECT_EQ(used_kinds(), before);
  }
}

}  // namespace
