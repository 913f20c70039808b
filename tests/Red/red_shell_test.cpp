// Shell traversals: enclosure, same-shell tests, collection of a piece into
// a shell, and traversals of a mesh-sized strip.
#include <algorithm>

#include "Red/red_link.h"
#include "red_ops_testing.h"

namespace {

using OpsShell = RedTest;

template <class T>
T* make(Desc_type kind) {
  return red_new<T>(kind);
}

// With n quads, faces holds n entries and bottom and top n + 1 each. Every face-use of the strip
// hangs on the single shell s, so a count over s gives 2 * n.
struct Strip {
  Shell* s;
  std::vector<Face*> faces;
  std::vector<Vertex*> bottom, top;
};

// A lamina strip of n quads between a bottom and a top row of vertices,
// built descriptor by descriptor: face i is bounded by bottom edge i, rung
// i + 1, top edge i and rung i.
Strip strip(int n) {
  Strip st;
  Model* m = make<Model>(MODEL);
  kt::red_fake_set_level(m, GEO_MODEL);
  Region* r = make<Region>(REGION);
  red_ring_push(m->mr_ptr, r, &Region::mr_next, &Region::mr_last);
  r->rm_ptr = m;
  Shell* s = make<Shell>(SHELL);
  red_ring_push(r->rs_ptr, s, &Shell::rs_next, &Shell::rs_last);
  s->sr_ptr = r;
  s->downptr = FACEUSE;
  st.s = s;
  for (int i = 0; i <= n; ++i) {
    st.bottom.push_back(make<Vertex>(VERTEX));
    st.top.push_back(make<Vertex>(VERTEX));
  }
  std::vector<Edge*> bottom_e, top_e, rung;
  for (int i = 0; i < n; ++i) {
    bottom_e.push_back(make<Edge>(EDGE));
    top_e.push_back(make<Edge>(EDGE));
  }
  for (int i = 0; i <= n; ++i) rung.push_back(make<Edge>(EDGE));
  // Uses of every vertex, gathered by edge before they are ringed.
  std::vector<std::vector<std::pair<int, Vertexuse*>>> uses(2 * static_cast<size_t>(n + 1));
  // Slot of a vertex in uses: even for the bottom row, odd for the top row. Bottom vertex 3 gives
  // 6 and top vertex 3 gives 7. The index i has to be the vertex's own column, since the row is
  // found by comparing v with top[i].
  auto vidx = [&](Vertex* v, int i) { return static_cast<size_t>(2 * i + (v == st.top[static_cast<size_t>(i)] ? 1 : 0)); };
  // The two uses of rung k made by face k - 1, kept until face k exists and can be paired with
  // them.
  std::vector<Edgeuse*> rung_up(static_cast<size_t>(n + 1), nullptr), rung_dn(static_cast<size_t>(n + 1), nullptr);
  // Makes one edge-use with its vertex-use at the starting vertex. The loop order, mate and radial
  // pointers are left for the code below, and the vertex-use is in no ring until the final pass.
  auto use = [&](Edge* e, Vertex* from, int from_i, Vertex* to, Loopuse* lu, bool along) {
    (void)to;
    Edgeuse* eu = make<Edgeuse>(EDGEUSE);
    Vertexuse* vu = make<Vertexuse>(VERTEXUSE);
    vu->vuv_ptr = from;
    vu->upptr = EDGEUSE;
    vu->up.vueu_ptr = eu;
    eu->euvu_ptr = vu;
    eu->eue_ptr = e;
    eu->upptr = LOOPUSE;
    eu->up.eulu_ptr = lu;
    eu->orientation = along ? SAME : OPPOSITE;
    // The first use made represents the edge. For an inner rung that is a[1] of the face on its
    // left.
    if (e->eeu_ptr == nullptr) e->eeu_ptr = eu;
    uses[vidx(from, from_i)].push_back({e->cnt, vu});
    return eu;
  };
  for (int i = 0; i < n; ++i) {
    size_t k = static_cast<size_t>(i);
    Face* f = make<Face>(FACE);
    Loop* l = make<Loop>(LOOP);
    Faceuse* fu[2] = {make<Faceuse>(FACEUSE), make<Faceuse>(FACEUSE)};
    Loopuse* lu[2] = {make<Loopuse>(LOOPUSE), make<Loopuse>(LOOPUSE)};
    fu[0]->orientation = SAME;
    fu[1]->orientation = OPPOSITE;
    for (int j = 0; j < 2; ++j) {
      fu[j]->fuf_ptr = f;
      fu[j]->fufu_mate_ptr = fu[1 - j];
      fu[j]->fus_ptr = s;
      red_ring_push(fu[j]->fulu_ptr, lu[j], &Loopuse::fulu_next, &Loopuse::fulu_last);
      red_ring_push(s->dwn.sfu_ptr, fu[j], &Faceuse::sfu_next, &Faceuse::sfu_last);
      lu[j]->lufu_ptr = fu[j];
      lu[j]->lulu_mate_ptr = lu[1 - j];
      lu[j]->lul_ptr = l;
      lu[j]->downptr = EDGEUSE;
    }
    f->ffu_ptr = fu[0];
    l->llu_ptr = lu[0];
    Vertex *b0 = st.bottom[k], *b1 = st.bottom[k + 1], *t0 = st.top[k], *t1 = st.top[k + 1];
    // Side one runs b0 b1 t1 t0; side two the other way.
    Edgeuse* a[4] = {use(bottom_e[k], b0, i, b1, lu[0], true), use(rung[k + 1], b1, i + 1, t1, lu[0], true),
                     use(top_e[k], t1, i + 1, t0, lu[0], false), use(rung[k], t0, i, b0, lu[0], false)};
    Edgeuse* b[4] = {use(rung[k], b0, i, t0, lu[1], true), use(top_e[k], t0, i, t1, lu[1], true),
                     use(rung[k + 1], t1, i + 1, b1, lu[1], false), use(bottom_e[k], b1, i + 1, b0, lu[1], false)};
    // The modulo joins the fourth use back to the first, so each side becomes a closed cycle of
    // four.
    for (int j = 0; j < 4; ++j) {
      red_eu_join(a[j], a[(j + 1) % 4]);
      red_eu_join(b[j], b[(j + 1) % 4]);
    }
    lu[0]->dwn.lueu_ptr = a[0];
    lu[1]->dwn.lueu_ptr = b[0];
    // Mates: bottom a0-b3, rung i+1 a1-b2, top a2-b1, rung i a3-b0.
    int mate_of[4] = {3, 2, 1, 0};
    for (int j = 0; j < 4; ++j) {
      a[j]->eueu_mate_ptr = b[mate_of[j]];
      b[mate_of[j]]->eueu_mate_ptr = a[j];
    }
    // Boundary edges are radial with their mates; a rung shared with the
    // previous face pairs side with side.
    for (int j : {0, 2}) {
      a[j]->eueu_radial_ptr = b[mate_of[j]];
      b[mate_of[j]]->eueu_radial_ptr = a[j];
    }
    // Rung 0 has no face on its left, so its two uses are radial to each other.
    if (i == 0) {
      a[3]->eueu_radial_ptr = b[0];
      b[0]->eueu_radial_ptr = a[3];
    } else {
      // Mate and radial links must alternate around the rung. From a[1] of the previous face the
      // cycle runs to its mate b[2], radially to this face's b[0], to its mate a[3], and radially
      // back to a[1]. Pairing side one with side two here would break that cycle.
      a[3]->eueu_radial_ptr = rung_up[k];
      rung_up[k]->eueu_radial_ptr = a[3];
      b[0]->eueu_radial_ptr = rung_dn[k];
      rung_dn[k]->eueu_radial_ptr = b[0];
    }
    rung_up[k + 1] = a[1];
    rung_dn[k + 1] = b[2];
    // The last rung closes on itself like the first. With n = 1 both cases apply to the same face,
    // on different rungs.
    if (i == n - 1) {
      a[1]->eueu_radial_ptr = b[2];
      b[2]->eueu_radial_ptr = a[1];
    }
    st.faces.push_back(f);
  }
  for (size_t i = 0; i < uses.size(); ++i) {
    auto& list = uses[i];
    // Brings uses of the same edge next to each other in the vertex's ring, with ties kept in
    // creation order. An inner bottom vertex has four uses, two of them on its rung: a[1] of the
    // left face and b[0] of the right one.
    std::stable_sort(list.begin(), list.end(), [](auto& x, auto& y) { return x.first < y.first; });
    Vertex* v = i % 2 == 0 ? st.bottom[i / 2] : st.top[i / 2];
    for (auto& [id, vu] : list) red_ring_add_last(v->vvu_ptr, vu, &Vertexuse::vu_next, &Vertexuse::vu_last);
  }
  return st;
}

// Checks that no traversal left a mark behind: the leading int of every listed descriptor must be
// above zero. Slot 0 is skipped, and empty slots are allowed.
bool all_ids_positive() {
  for (int k = 0; k < RED_NUM_KINDS; ++k) {
    bool ok = true;
    for (int id = 1; id < red_va_lists[k].list_size; ++id) {
      void* d = red_va_lists[k].list[id];
      if (d != nullptr && *static_cast<int*>(d) <= 0) ok = false;
    }
    if (!ok) return false;
  }
  return true;
}

TEST_F(OpsShell, SmallStripIsSound) {
  Strip st = strip(3);
  EXPECT_SOUND();
  int n = 0;
  // One step from a[0], on bottom edge 0, reaches a[1] on rung 1.
  red_g_nfe(st.faces[0]->ffu_ptr->fulu_ptr->dwn.lueu_ptr->fwd.lueu_cw->eue_ptr, &n);
  EXPECT_EQ(n, 2);  // the rung between faces 0 and 1
}

TEST_F(OpsShell, TraversalsOfALargeStripComplete) {
  const int n = 200000;
  Strip st = strip(n);
  // The walk starts in the middle and must reach both ends. The face-uses already belong to this
  // shell, so the count of 400000 also shows that none is entered twice.
  red_fill_shell_fu(st.faces[n / 2]->ffu_ptr, st.s);
  int count = 0;
  red_g_nfus(st.s, &count);
  EXPECT_EQ(count, 2 * n);
  EXPECT_TRUE(all_ids_positive());
  EXPECT_EQ(red_i_sameshell(st.bottom[0], st.top[n], st.s), 1);
  EXPECT_TRUE(all_ids_positive());
  Shell* other = make<Shell>(SHELL);
  other->sr_ptr = st.s->sr_ptr;
  red_ring_push(st.s->sr_ptr->rs_ptr, other, &Shell::rs_next, &Shell::rs_last);
  // Starting from a single corner vertex, the collection has to bring all 400000 face-uses into
  // the new shell.
  red_fill_shell_eufu(st.bottom[n], st.s, other);
  red_g_nfus(other, &count);
  EXPECT_EQ(count, 2 * n);
  EXPECT_TRUE(all_ids_positive());
}

TEST_F(OpsShell, EnclosureMarksAreClearedWhenNothingIsEnclosed) {
  ot::Lamina t = ot::lamina();
  EXPECT_EQ(red_i_enclose(t.f, t.s, 0), 0);
  EXPECT_TRUE(all_ids_positive());
  ot::Tet tet;
  red_mm_delete();
  tet = ot::tetrahedron();
  EXPECT_TRUE(all_ids_positive());
  int outer = 0, inner = 0;
  red_g_nfus(tet.s, &outer);
  red_g_nfus(tet.inner->rs_ptr, &inner);
  // Each of the four faces has one use in the outer shell and one in the inner region's shell.
  EXPECT_EQ(outer, 4);
  EXPECT_EQ(inner, 4);
}

TEST_F(OpsShell, SameShellFollowsWireEdgesOnly) {
  Model* m;
  Region* r;
  Shell *s1, *s2;
  Vertex *a, *b, *c;
  Edge* e;
  red_m_mr(&m, &r);
  red_m_sv(r, &s1, &a);
  red_m_ev(a, r, &e, &b);
  red_m_sv(r, &s2, &c);
  EXPECT_EQ(red_i_sameshell(a, a, s1), 1);
  EXPECT_EQ(red_i_sameshell(a, b, s1), 1);
  // Vertex c lies in the same region, but no edge joins it to a.
  EXPECT_EQ(red_i_sameshell(a, c, s1), 0);
  EXPECT_TRUE(all_ids_positive());
  // A lone vertex collected into another shell hangs on it alone.
  Shell* t = make<Shell>(SHELL);
  red_ring_push(r->rs_ptr, t, &Shell::rs_next, &Shell::rs_last);
  t->sr_ptr = r;
  red_fill_shell_eufu(c, s2, t);
  EXPECT_EQ(t->downptr, VERTEXUSE);
  EXPECT_EQ(t->dwn.svu_ptr->vuv_ptr, c);
}

TEST_F(OpsShell, TraceOfTheFaceUseTraversal) {
  ot::Lamina t = ot::lamina();
  std::string out = printed([&] {
    red_traverse_fu_shell(t.f->ffu_ptr, nullptr, 1, 1);
    red_traverse_fu_shell(t.f->ffu_ptr, nullptr, 0, 0);
  });
  auto occurrences = [&](const std::string& what) {
    size_t n = 0;
    for (size_t p = out.find(what); p != std::string::npos; p = out.find(what, p + 1)) ++n;
    return n;
  };
  // Both counts cover the two calls together yet equal one full pass, 2 sides of 3 edge-uses each.
  // The ids are checked only after the second call.
  EXPECT_EQ(occurrences("Enter:\n"), 2u);        // both sides
  EXPECT_EQ(occurrences("adj faceuse = "), 6u);  // three edge-uses a side
  EXPECT_TRUE(all_ids_positive());
}

}  // namespace
