// The simulation page tree: its records, the availability of its options,
// the level and page its hooks set, the highlights its tear-down removes,
// the proposed names of new entries and the refusal of taken ones.
#include <cstdint>
#include <string>

#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_sim_loads.h"
#include "Gbl/gbl_sim_testing.h"
#include "Gbl/gbl_state.h"
#include "Ugn/ugn_hooks.h"

namespace {

using kt::SimTest;

// Setters, clearers and queries all pass through this one call; a query's answer is its return
// value, and the third argument is always 0 here.
int state(int msg, intptr_t a1 = 0) { return gbl_kalvcurr(msg, a1, 0); }

// The cast is valid only after the type check. An option without a binding, or bound to something
// other than a page, such as "return", gives null, which lets the result be compared straight with
// the expected table.
const UikCluster* page_of(const UikOption* opt) {
  return opt->binding && opt->binding->type == Cluster
             ? reinterpret_cast<const UikCluster*>(opt->binding)
             : nullptr;
}

using SimPages = SimTest;

TEST_F(SimPages, TreeLeadsFromTheMainPageToTheAttributePages) {
  // Asserted rather than expected because options[2] is read next.
  ASSERT_GE(MainMenu.num_opts, 3u);
  EXPECT_STREQ(MainMenu.options[2]->print_name, "Specify Attributes");
  EXPECT_EQ(page_of(MainMenu.options[2]), &SimMenu);
  ASSERT_EQ(SimMenu.num_opts, 8u);
  const char* labels[] = {" SPECIFY ATTRIBUTES ", "Material Properties", "Geometric Properties",
                          "Auxiliary Properties", "Boundary Conditions", "Coordinate Systems",
                          "Cohesive Surfaces",    "return"};
  // The three arrays run parallel to the options by position; null marks the title at 0 and
  // "return" at 7, which lead to no page.
  const UikCluster* pages[] = {nullptr,      &SimMPMenu, &SimGPMenu,      &SimAUXMenu,
                               &SimBCMenu,   &SimCSMenu, &SimCohSurfMenu, nullptr};
  const char* prints[] = {nullptr,
                          "Material Properties Menu",
                          "Geometric Properties Menu",
                          "Auxiliary Properties Menu",
                          "Boundary Conditions Menu",
                          "Coordinate Systems Menu",
                          "Cohesive Surface Menu",
                          nullptr};
  for (unsigned i = 0; i < 8; ++i) {
    SCOPED_TRACE(labels[i]);
    EXPECT_STREQ(SimMenu.options[i]->print_name, labels[i]);
    EXPECT_EQ(page_of(SimMenu.options[i]), pages[i]);
    if (pages[i]) {
      EXPECT_STREQ(pages[i]->print_name, prints[i]);
    }
    // The title and "return" have no availability function, so the state of the model does not
    // lock the way back.
    EXPECT_EQ(SimMenu.options[i]->avail, i == 0 || i == 7 ? nullptr : gbl_avail_simpage);
  }
  // Sizes and titles of the sub-pages; the two pages still to be filled
  // hold their title and "return".
  struct Page {
    const UikCluster* page;
    unsigned opts;
    const char* title;
  } sub[] = {{&SimMPMenu, 7, " MATERIAL PROPERTIES "},
             {&SimGPMenu, 9, " GEOMETRIC PROPERTIES "},
             {&SimAUXMenu, 8, " AUXILIARY PROPERTIES "},
             {&SimCohSurfMenu, 9, " COHESIVE SURFACE "},
             {&SimBCMenu, 11, " BOUNDARY CONDITIONS "},
             {&SimCSMenu, 9, "COORDINATE SYSTEMS"},
             {&SimBCSetMenu, 4, "DEFINE BC SETS"},
             {&SimMRPMenu, 5, " DEFINE MRP "},
             {&SimCSFaceMenu, 5, "FACE COORDINATE SYSTEMS"},
             {&SimCSEdgeMenu, 4, "EDGE COORDINATE SYSTEMS"}};
  for (const Page& p : sub) {
    SCOPED_TRACE(p.title);
    // A wrong size must stop the test here, because opts - 1 indexes the last option: 7 options
    // end at index 6.
    ASSERT_EQ(p.page->num_opts, p.opts);
    EXPECT_STREQ(p.page->options[0]->print_name, p.title);
    EXPECT_STREQ(p.page->options[p.opts - 1]->print_name, "return");
    EXPECT_EQ(p.page->options[p.opts - 1]->binding->type, Remove);
    EXPECT_EQ(p.page->realize, MenuRealize);
  }
  // Choice lists end in "cancel".
  const UikOption* edit = SimMPMenu.options[2];
  ASSERT_EQ(edit->binding->type, BindList);
  EXPECT_STREQ(edit->sub_options[0], "Select A Region");
  EXPECT_STREQ(edit->sub_options[2], "cancel");
  // sub_options holds the texts and bind_list the commands, matched by position, so text 2 and
  // command 2 must both be the cancel entry.
  const auto* list = reinterpret_cast<const UikBindList*>(edit->binding);
  EXPECT_STREQ(reinterpret_cast<const UikCommand*>(list->bind_list[2])->print_name, "Cancel");
  const auto* orient = reinterpret_cast<const UikCommand*>(SimGPMenu.options[6]->binding);
  ASSERT_EQ(orient->num_prms, 3u);
  EXPECT_STREQ(orient->prms[1].prompt, "Select the edge parallel to rivet rows. ");
}

TEST_F(SimPages, OptionsNeedAClosedModelWithoutDanglingEntities) {
  EXPECT_EQ(gbl_avail_simpage(), 0);  // empty database
  ClsterFrame* empty = open(&SimMenu);
  for (unsigned i = 1; i < 7; ++i) EXPECT_EQ(empty->avail_data[i], 0) << i;
  UikInterpRmv(empty);
  read_cube();
  EXPECT_EQ(gbl_avail_simpage(), 1);
  struct Case {
    int set, clear;
  } cases[] = {{SET_OPEN_MODEL, CLR_OPEN_MODEL},       {SET_GEO_DNGFACES, CLR_GEO_DNGFACES},
               {SET_SDM_DNGFACES, CLR_SDM_DNGFACES},   {SET_GEO_DNGEDGES, CLR_GEO_DNGEDGES},
               {SET_SDM_DNGEDGES, CLR_SDM_DNGEDGES},   {SET_SRG_DNGEDGES, CLR_SRG_DNGEDGES},
               {SET_EMPTY_DATABASE, CLR_EMPTY_DATABASE}};
  for (const Case& c : cases) {
    state(c.set);
    EXPECT_EQ(gbl_avail_simpage(), 0) << c.set;
    // The page is opened anew in each pass, so that avail_data is filled while the condition
    // holds. Clearing the condition at the end of the pass lets the next one be tested alone.
    ClsterFrame* f = open(&SimAUXMenu);
    for (unsigned i = 1; i < 7; ++i) EXPECT_EQ(f->avail_data[i], 0) << c.set << " " << i;
    UikInterpRmv(f);
    state(c.clear);
    EXPECT_EQ(gbl_avail_simpage(), 1) << c.clear;
  }
}

TEST_F(SimPages, CommandFromAnotherPageSetsTheGeometryLevelFirst) {
  read_cube();
  ClsterFrame* aux = open(&SimAUXMenu);
  EXPECT_EQ(state(GET_ACTIVE_PAGE), SimPage);
  EXPECT_EQ(state(GET_HCHY_LEVEL), 0);
  // Page, level and surface type are changed by hand, as if another page had been used while this
  // one stayed open.
  state(SET_ACTIVE_PAGE, GeoPage);
  state(SET_HCHY_LEVEL, 3);
  state(SET_SURFTYPE, 3);
  // With no choice made the command has nothing to edit, so the restored page, level and surface
  // type come from the step that runs ahead of it.
  UgnSetScrollListAnswer(-1);
  UikClsterAction(2, aux, 0);  // "Edit Data Table", the list closed without a choice
  EXPECT_EQ(state(GET_ACTIVE_PAGE), SimPage);
  EXPECT_EQ(state(GET_HCHY_LEVEL), 0);
  EXPECT_EQ(state(GET_SURFTYPE), 0);
  // On the page already, the level stays as it is.
  state(SET_HCHY_LEVEL, 3);
  // Called directly with SimPage already active: the reset to level 0 depends on a page change, so
  // a level of 3 survives.
  gbl_bldup_simcmd();
  EXPECT_EQ(state(GET_HCHY_LEVEL), 3);
}

TEST_F(SimPages, LeavingThePageRemovesItsHighlights) {
  read_cube();
  ClsterFrame* mp = open(&SimMPMenu);
  EXPECT_EQ(std::string(gbl_sim_MPBoxLine()), "steel");
  gbl_sim_SetSelectorAnswer(1);  // "steel"
  UikClsterAction(5, mp, 0);     // "Show Regions With Material"
  EXPECT_EQ(gbl_sim_HilitedCount(), 1);
  // No call here switches the highlight off: removing the page has to do it. The count of 1 before
  // it makes sure that there was something to remove.
  UikInterpRmv(mp);
  EXPECT_EQ(gbl_sim_HilitedCount(), 0);

  ClsterFrame* gp = open(&SimGPMenu);
  gbl_sim_SetSelectorAnswer(1);  // "geom_set_1"
  UikClsterAction(5, gp, 0);     // "Show Faces With Geometry"
  // The cube's six faces all have the set read with the model.
  EXPECT_EQ(gbl_sim_HilitedCount(), 6);
  UikInterpRmv(gp);
  EXPECT_EQ(gbl_sim_HilitedCount(), 0);
}

TEST_F(SimPages, NewEntriesAreProposedUnderTheFirstFreeNumber) {
  read_cube();
  // Materials and shell property sets count their entries.
  answer({}, "Elast Iso");  // the add dialog as proposed
  answer({});              // the material dialog
  ASSERT_EQ(gbl_sim_MPAddEntry(), 1);
  EXPECT_EQ(kt::material_names(), (std::vector<std::string>{"steel", "mat_2"}));
  answer({});  // the new set as proposed
  answer({});  // its layer dialog
  ASSERT_EQ(gbl_sim_GPAddEntry(), 1);
  EXPECT_STREQ(gas_GetGPName(gbl_sim_CurrGP()), "geom_set_2");
  answer({});
  ASSERT_EQ(gbl_sim_SpringAddEntry(), 1);
  gasSpring s{};
  gas_GetSprings(gbl_sim_CurrSpring(), &s);
  EXPECT_STREQ(s.name, "spring_2");
  // Data tables skip the names in use: beside data_1 and data_3, data_4.
  gasSpdSheet t{};
  // With data_1 from the model and data_3 there are two tables, so the count plus one gives 3,
  // which is taken, and the next number is 4. The free name data_2 is not proposed.
  gas_CopyName(t.name, "data_3");
  int key = -1;
  gas_AddSpdSheets(&t, &key);
  answer({});
  ASSERT_EQ(gbl_sim_SpdSheetAddEntry(), 1);
  gas_GetSpdSheets(gbl_sim_CurrSpdSheet(), &t);
  EXPECT_STREQ(t.name, "data_4");
}

TEST_F(SimPages, TakenNamesAreRefused) {
  read_cube();
  const std::string long_name(31, 'x');
  gasMatProps m{};
  gas_DefaultMP(&m);
  gas_CopyName(m.name, long_name.c_str());
  int key = -1;
  // 31 characters is the longest name stored in full, so this entry is what both the exact and the
  // overlong typed name must collide with: 31 + 4 characters are cut back to the same 31.
  gas_AddMPs(&m, 0, nullptr, &key);
  struct Case {
    std::string typed, refusal;
  } cases[] = {
      {"steel", "<steel> exists; material property not created "},
      {long_name, "<" + long_name + "> exists; material property not created "},
      // A longer name is cut to the stored 31 characters.
      {long_name + "yyyy", "<" + long_name + "> exists; material property not created "},
  };
  for (const Case& c : cases) {
    const int before = DgbMessageCount();
    // One dialog is queued, not two: the refusal comes before the material dialog would open.
    answer({{2, c.typed}}, "Plast Ortho");
    EXPECT_EQ(gbl_sim_MPAddEntry(), 0);
    EXPECT_EQ(DgbMessageCount(), before + 1);
    EXPECT_EQ(std::string(DgbMessageLastText()), c.refusal);
  }
  EXPECT_EQ(kt::material_names().size(), 2u);
  // The long name was added straight to the table, which does not make it active; the refused adds
  // leave "steel", number 0, current.
  EXPECT_EQ(gbl_sim_CurrMP(), 0);

  answer({{DGB_GP_NEW_NAME, "geom_set_1"}});
  EXPECT_EQ(gbl_sim_GPAddEntry(), 0);
  EXPECT_EQ(std::string(DgbMessageLastText()),
            "<geom_set_1> exists; geometric property not created ");
  answer({{2, "spring_1"}});
  EXPECT_EQ(gbl_sim_SpringAddEntry(), 0);
  EXPECT_EQ(std::string(DgbMessageLastText()), "<spring_1> exists; spring property not created ");
  answer({{2, "data_1"}});
  EXPECT_EQ(gbl_sim_SpdSheetAddEntry(), 0);
  EXPECT_EQ(std::string(DgbMessageLastText()), "<data_1> exists; data table not created ");
  int n = 0;
  gas_GetNumSpdSheets(&n);
  EXPECT_EQ(n, 1);
}

}  // namespace
