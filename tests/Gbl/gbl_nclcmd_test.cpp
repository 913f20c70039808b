// The nucleation commands' own decisions: the corner of a penny crack,
// the refusals of the shell-crack tip commands and of a crack to grow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Col/col_picks.h"
#include "Gas/gas.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_state.h"
#include "Men/uik_frames.h"
#include "Ugn/ugn_filebox.h"
#include "Ugn/ugn_hooks.h"
#include "Gbl/gbl_nclcmd.h"
#include "Red/red_ops.h"
#include "Uik/uikglobal.h"
#include "support/crack_blocks_ait.h"
#include "support/crack_models.h"
#include "support/echo_state.h"

namespace {

// Function-local static, so the captureless lambda set as the message hook can reach it without a
// fixture pointer. The one vector outlives each test, which is why it has to be emptied before
// use.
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
    // A fatal failure here skips the test body, so no test uses the handles of a model that was
    // not built; TearDown still runs.
    ASSERT_TRUE(h.ok);
    red_setmodel(GEO_MODEL);
  }
  void TearDown() override {
    // The hook is a global. Left in place, it would go on collecting messages during later tests
    // that do not use this fixture.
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
  // Four distinct edges close a loop and the fifth entry repeats the first, so one array serves
  // counts of 3, 4 and 5. Edge i runs between verts[i] and verts[i + 1], hence one more vertex
  // than edges.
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
  // With four edges the answer is expected while midcrkept is still all zeros from the
  // initialiser.
  EXPECT_EQ(gbl_ncl_penny_corner(&d), verts[1]);
  // Five edges: the mid point at the middle of the second edge takes its
  // first vertex; a little beyond, its second.
  d.n_crke = 5;
  Vertex* first = nullptr;
  Vertex* second = nullptr;
  // The expected corner depends on the edge's own vertex order, so it is asked for here and not
  // assumed from a_outer.
  red_g_ve(h.a_surface[0], &first, &second);
  struct Case {
    float z;
    Vertex* want;
  } cases[] = {{0.5f, first}, {0.6f, second}, {0.4f, first}};
  // The edge runs from its first vertex at z = 0 or z = 1.
  const bool up = first == h.a_outer[0];
  for (const Case& c : cases) {
    // Case z is the distance from the edge's first vertex. If that vertex is at z = 1, case 0.6
    // becomes 0.4, still past the middle and so nearer the second vertex; 0.5 stays 0.5, the tie
    // that goes to the first.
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
    // Without this the second command would find the first one's message too, and the one-element
    // comparison below would fail.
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

// The page tree as the menu interpreter sees it: option labels and what
// each opens (a page's or a command's print name).
void check(const UikCluster& page, const char* name,
           const std::vector<std::pair<const char*, const char*>>& want) {
  SCOPED_TRACE(name);
  EXPECT_STREQ(page.print_name, name);
  EXPECT_EQ(page.realize, MenuRealize);
  // Fatal because the loop and the last check index options by want.size(). The extra one is the
  // closing Remove option: five wanted entries mean num_opts is 6 and options[5] closes the page.
  ASSERT_EQ(page.num_opts, want.size() + 1);
  for (size_t i = 0; i < want.size(); ++i) {
    const UikOption* o = page.options[i];
    EXPECT_STREQ(o->print_name, want[i].first);
    // Stays null for any other binding type, which then fails the string comparison instead of
    // being read through a wrong cast.
    const char* opens = nullptr;
    if (o->binding->type == Command)
      opens = reinterpret_cast<const UikCommand*>(o->binding)->print_name;
    else if (o->binding->type == Cluster)
      opens = reinterpret_cast<const UikCluster*>(o->binding)->print_name;
    else if (o->binding->type == BindList)
      opens = "(pop-up)";
    EXPECT_STREQ(opens, want[i].second) << want[i].first;
  }
  EXPECT_EQ(page.options[want.size()]->binding->type, Remove);
}

TEST(NclPages, RecordsOfTheThreePages) {
  check(CrkNclMenu, "Crack Nucleation Menu",
        {{" NUCLEATE/DELETE CRACKS", "NUCLEATE/DELETE CRACKS"},
         {"Shell Cracks", "Shell Crack Menu"},
         {"Three-D Cracks", "3D Crack Menu"},
         {"Symmetry Cracks", "Create Symmetry Crack Command"},
         {"Delete Crack", "Delete Geometry Crack Command"}});
  // Two options expect the same command name, so for them only the labels differ.
  check(ShellCrkMenu, "Shell Crack Menu",
        {{" SHELL CRACKS ", "SHELL CRACKS"},
         {"crack existing edge(s)", "Extend Shell Crack Command"},
         {"grow crack", "Grow Shell Crack Command"},
         {"crack virgin material", "Grow Shell Crack Command"},
         {"show crack growth direction", "Show Increment Shell Crack Command"}});
  check(ThreeDCrkMenu, "3D Crack Menu",
        {{" THREE-D CRACKS ", "3D CRACKS"},
         {"Library Flaws", "(pop-up)"},
         {"Part-Thru Crack", "Nucleate Part Through Crack Command"},
         {"Penny-Shape Crack", "Nucleate Penny Surface Crack Command"},
         {"Surface-Loop Crack", "Nucleate Surface-Loop Crack Command"},
         {"Arbitrary 3D Crack", "Create an Arbitrary 3D Crack Command"},
         {"Add Front Region", "Add Crack Front Region Command"},
         {"Delete Front Region", "Delete Crack Front Region Command"}});
  const auto* sym = reinterpret_cast<const UikCommand*>(CrkNclMenu.options[3]->binding);
  // Fatal, since the three prompts below are read by index.
  ASSERT_EQ(sym->num_prms, 3u);
  EXPECT_STREQ(sym->prms[0].prompt, "Select the symmetry crack faces. ");
  EXPECT_STREQ(sym->prms[1].prompt, "Select the symmetry crack-edge edges. ");
  EXPECT_STREQ(sym->prms[2].prompt, "Select the symmetry crack-front edges. ");
  EXPECT_EQ(CrkNclMenu.buildup != nullptr, true);
  EXPECT_EQ(ShellCrkMenu.buildup, nullptr);
  EXPECT_EQ(ThreeDCrkMenu.buildup, nullptr);
}

TEST(NclPages, EnteringSetsGeometryLevelAndPageEleven) {
  batch_run = 1;
  gbl_kalvinit();
  // Page 3 is a marker: the buildup call with no geometry read returns nonzero, yet must leave it
  // unchanged.
  gbl_kalvcurr(SET_ACTIVE_PAGE, 3, 0);
  EXPECT_NE(gbl_bldup_crknclpage(), 0);
  EXPECT_EQ(gbl_kalvcurr(GET_ACTIVE_PAGE, 0, 0), 3);
  EXPECT_EQ(gbl_avail_crkncl_geo(), 0);
  UgnSetFileBoxName(KALV_DATA_DIR "/cube.dat");
  ASSERT_EQ(gbl_read_geom(), 1);
  EXPECT_EQ(gbl_avail_crkncl_geo(), 1);
  // Starts from a level other than 0, so the 0 read after the page is entered shows that entering
  // set it.
  gbl_kalvcurr(SET_HCHY_LEVEL, 3, 0);
  UikInterpClster(&CrkNclMenu, nullptr, nullptr);
  EXPECT_EQ(gbl_kalvcurr(GET_HCHY_LEVEL, 0, 0), 0);
  EXPECT_EQ(gbl_kalvcurr(GET_ACTIVE_PAGE, 0, 0), 11);
  while (num_root > 0) UikInterpRmv(root_list[0]);
  // No fixture is used here, so the test has to clear the program state itself.
  kt::crk_program_clear();
}

}  // namespace
