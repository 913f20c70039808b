// Killing a wire edge whose one end keeps no other use splits that end off
// into a shell of its own at the cost of the end alone: the shells, their
// ids and their order in the region's ring are those a walk of the whole
// shell leaves, whichever side the named vertex puts in the new shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Red/red_ops.h"
#include "Red/red_ring.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"

namespace {

class KillWire : public GeoTest {
 protected:
  void TearDown() override {
    red_k_e_rename_shorter = true;
    GeoTest::TearDown();
  }
};

// Each shell of the region in ring order: its id, what it holds and the
// id of its lone vertex.
struct ShellSig {
  int id, down, faceuses, wires, lone;
  bool operator==(const ShellSig& o) const {
    return id == o.id && down == o.down && faceuses == o.faceuses && wires == o.wires &&
           lone == o.lone;
  }
};
std::vector<ShellSig> shells_of(Region* r) {
  std::vector<ShellSig> out;
  for (Shell* s : red_ring_list(r->rs_ptr, &Shell::rs_next)) {
    ShellSig g{s->cnt, static_cast<int>(s->downptr), 0, 0, 0};
    if (s->downptr == VERTEXUSE) {
      g.lone = s->dwn.svu_ptr->vuv_ptr->cnt;
    } else {
      g.faceuses = static_cast<int>(red_ring_list(s->dwn.sfu_ptr, &Faceuse::sfu_next).size());
      for (Edgeuse* eu = s->dwn_seu_ptr; eu != nullptr;) {
        ++g.wires;
        eu = eu->fwd.seu_next;
        if (eu == s->dwn_seu_ptr) break;
      }
    }
    out.push_back(g);
  }
  return out;
}

// A triangle with a wire edge from its corner 1 to a free vertex, and a
// second wire from corner 2 (so that the triangle's shell holds wires
// too); the wire from corner 1 is killed naming the vertex given.
struct Outcome {
  std::vector<ShellSig> shells;
  int news_id = 0;
  std::string check;
};
Outcome kill_wire_naming(int which, bool shorter) {
  red_k_e_rename_shorter = shorter;
  Outcome out;
  kt::GeoSolid t = kt::geo_lamina({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  EXPECT_TRUE(t.ok);
  Edge *w = nullptr, *w2 = nullptr;
  Vertex *far = nullptr, *far2 = nullptr;
  EXPECT_EQ(red_m_ev(t.v[1], t.outside, &w, &far), 1);
  EXPECT_EQ(red_m_ev(t.v[2], t.outside, &w2, &far2), 1);
  sas_edge(MAKE_GEO_EDGE, sas_w(w->a_ptr));
  sas_vertex(MAKE_GEO_VERTEX, sas_w(far->a_ptr));
  sas_edge(MAKE_GEO_EDGE, sas_w(w2->a_ptr));
  sas_vertex(MAKE_GEO_VERTEX, sas_w(far2->a_ptr));
  Vertex* named = which == 0 ? t.v[1] : which == 1 ? far : nullptr;
  Loop* nl = nullptr;
  Shell* ns = nullptr;
  EXPECT_EQ(red_k_e(w, named, nullptr, &nl, &ns), 1);
  out.shells = shells_of(t.outside);
  out.news_id = ns != nullptr ? ns->cnt : 0;
  out.check = kt::red_check_invariants();
  return out;
}

TEST_F(KillWire, LoneEndSplitsOffAsAWalkWouldLeaveIt) {
  for (int which : {0, 1, 2}) {
    SCOPED_TRACE(which == 0 ? "corner named" : which == 1 ? "free end named" : "none named");
    Outcome walked = kill_wire_naming(which, false);
    kt::geo_clear();
    kt::geo_init();
    Outcome fast = kill_wire_naming(which, true);
    EXPECT_EQ(walked.check, "");
    EXPECT_EQ(fast.check, "");
    EXPECT_TRUE(fast.shells == walked.shells);
    EXPECT_EQ(fast.news_id, walked.news_id);
    ASSERT_NE(fast.news_id, 0);
    // The new shell holds the named side: the lone end unless the corner
    // was named.
    for (const ShellSig& g : fast.shells)
      if (g.id == fast.news_id) {
        EXPECT_EQ(g.down == VERTEXUSE, which != 0);
      }
    kt::geo_clear();
    kt::geo_init();
  }
}

}  // namespace
