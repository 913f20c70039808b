// The nucleation commands' own decisions: the corner of a penny crack,
// the refusals of the shell-crack tip commands and of a crack to grow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gas/gas.h"
#include "Gbl/gbl_nclcmd.h"
#include "Red/red_ops.h"
#include "Uik/uikglobal.h"
#include "support/crack_blocks_ait.h"
#include "support/crack_models.h"
#include "support/echo_state.h"

namespace {

std::vector<std::string>& shown() {
  static std::vector<std::string> s;
  return s;
}

class NclCmd : public ::testing::Test {
 protected:
  void SetUp() override {
    kt::crk_program_init();
    shown().clear();
    uikglobal.gbl_message = [](int, const char* text) { shown().emplace_back(text); };
    h = kt::crk_halves();
    ASSERT_TRUE(h.ok);
    red_setmodel(GEO_MODEL);
  }
  void TearDown() override {
    uikglobal.gbl_message = UikNoMessage;
    kt::crk_program_clear();
  }
  int cracks() {
    int n = 0;
    gas_GetNumCRKs(&n);
    return n;
  }
  kt::CrkHalves h;
};

TEST_F(NclCmd, PennyCornerFollowsTheEdgeCount) {
  Edge* edges[5] = {h.a_surface[1], h.a_surface[0], h.a_surface[2], h.shared, h.a_surface[1]};
  Vertex* verts[6] = {h.shared_end[0], h.a_outer[0], h.a_outer[1], h.shared_end[1],
                      h.shared_end[0], h.a_outer[0]};
  CrkNclDsc d{};
  d.e_list = edges;
  d.v_list = verts;
  // Fewer than four edges: nothing, not even a crack object.
  d.n_crke = 3;
  const int before = cracks();
  EXPECT_EQ(gbl_ncl_penny_corner(&d), nullptr);
  EXPECT_EQ(gbl_ncl_pennysurfcrk(&d), 0);
  EXPECT_EQ(cracks(), before);
  d.n_crke = 4;
  EXPECT_EQ(gbl_ncl_penny_corner(&d), verts[1]);
  // Five edges: the mid point at the middle of the second edge takes its
  // first vertex; a little beyond, its second.
  d.n_crke = 5;
  Vertex* first = nullptr;
  Vertex* second = nullptr;
  red_g_ve(h.a_surface[0], &first, &second);
  struct Case {
    float z;
    Vertex* want;
  } cases[] = {{0.5f, first}, {0.6f, second}, {0.4f, first}};
  // The edge runs from its first vertex at z = 0 or z = 1.
  const bool up = first == h.a_outer[0];
  for (const Case& c : cases) {
    const float z = up ? c.z : 1.0f - c.z;
    d.midcrkept[0] = 0.5f;
    d.midcrkept[1] = 0.0f;
    d.midcrkept[2] = z;
    EXPECT_EQ(gbl_ncl_penny_corner(&d), c.want) << c.z;
  }
}

TEST_F(NclCmd, TipCommandsRefuseAVertexThatIsNoTip) {
  VtxPnt v{h.a_outer[0], 0, 0, 0, 0};
  for (auto run : {gbl_grow_virgin_shellcrk, gbl_show_inc_shellcrk}) {
    shown().clear();
    const std::string out = kt::echoed([&] { EXPECT_EQ(run(&v), 0); });
    EXPECT_EQ(out, "The vertex chosen is not a crack tip.\n");
    EXPECT_EQ(shown(), std::vector<std::string>{"Vertex not a crack tip"});
  }
}

TEST_F(NclCmd, GrowingNeedsAnEndOnACrack) {
  Edge* edges[1] = {h.a_surface[0]};
  ShellCrkDsc d{1, edges, 0, nullptr, h.a_outer[0], h.a_outer[1]};
  const int before = cracks();
  EXPECT_EQ(gbl_grow_shellcrk(&d), 0);
  EXPECT_EQ(cracks(), before);
}

}  // namespace
