// The analysis page tree and the results page: the records as the menu
// interpreter sees them, the availability of their options and the level
// and page switches of their hooks, driven through the interpreter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Col/col_picks.h"
#include "Gbl/gbl_anlpage.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_testing.h"
#include "Gbl/gbl_zam.h"
#include "Men/uik_frames.h"
#include "Ugn/ugn_filebox.h"
#include "Ugn/ugn_hooks.h"

namespace {

// Checks the analysis, results and growth menu pages in two ways: their records are compared field
// by field with expected tables, and their hooks are run to see what they do to the global state.
// The pages are opened through the menu interpreter, options are chosen by index, and the active
// page, hierarchy level and surface type are then read back through gbl_kalvcurr. State flags, the
// list of open root pages and the file-box answer are global, so the fixture empties the page list
// and uses up the answer after each test. Tests that expect a page switch or an available option
// first read the cube model, because the hooks and availability tests act differently on an empty
// database.
int state(int msg, intptr_t a1 = 0) { return gbl_kalvcurr(msg, a1, 0); }

// The type tag is tested before the cast because a binding may also be a page, a bind list or the
// remove action. The result is null for those and for an option without a binding. check_page uses
// the null to try the next kind, while tests that dereference the result at once require the
// option to hold a command.
const UikCommand* command_of(const UikOption* opt) {
  return opt->binding && opt->binding->type == Command
             ? reinterpret_cast<const UikCommand*>(opt->binding)
             : nullptr;
}
// Counterpart of command_of for options that open another page. It returns null for every other
// kind of binding.
const UikCluster* page_of(const UikOption* opt) {
  return opt->binding && opt->binding->type == Cluster
             ? reinterpret_cast<const UikCluster*>(opt->binding)
             : nullptr;
}

class AnlPages : public kt::GblTest {
 protected:
  // Each pass removes the first root page, so the loop ends only because UikInterpRmv shortens
  // root_list. The pages go before the base class tears down the state they work on.
  void TearDown() override {
    while (num_root > 0) UikInterpRmv(root_list[0]);
    // A null name is the answer of a cancelled box. Setting it first gives the BlockingFileBox
    // call below an answer to consume.
    UgnSetFileBoxName(nullptr);
    BlockingFileBox();  // uses up an answer a test left
    kt::GblTest::TearDown();
  }
  // An ASSERT in a helper leaves only the helper, so after a failed read the calling test still
  // runs on, without its model.
  static void read_cube() {
    UgnSetFileBoxName(KALV_DATA_DIR "/cube.dat");
    ASSERT_EQ(gbl_read_geom(), 1);
  }
  // Relies on the interpreter appending the opened page to root_list, which makes the newest frame
  // the one at num_root - 1. Sub-pages opened by an option are fetched from their parent's slot
  // instead.
  static ClsterFrame* open(UikCluster* page) {
    UikInterpClster(page, nullptr, nullptr);
    return root_list[num_root - 1];
  }
};

// One option as it should be: its label, what it opens (a page's print
// name or a command's print name), its test and its pop-up labels.
struct Want {
  const char* label;
  const char* opens;
  // Null stands for an option that has no availability test.
  OptAvailPred avail;
  // Empty both for an option with a null sub_options and for one whose list ends at once. The
  // blanks around a label are part of the comparison.
  std::vector<std::string> popups;
};

// The table leaves out the closing "return" entry, which is checked separately at the end. For
// ZAMMenu the table has 5 rows and the page must have 6 options.
void check_page(const UikCluster& page, const char* print_name,
                const std::vector<Want>& want) {
  // The same checks run for every page, so the traces are what tells in a failure message which
  // page and which option was meant.
  SCOPED_TRACE(print_name);
  EXPECT_STREQ(page.print_name, print_name);
  EXPECT_EQ(page.type, Cluster);
  EXPECT_EQ(page.realize, MenuRealize);
  EXPECT_EQ(page.destroy, MenuDestroy);
  // Has to be fatal: the loop and the check of the last entry index options by the size of the
  // table.
  ASSERT_EQ(page.num_opts, want.size() + 1);
  for (size_t i = 0; i < want.size(); ++i) {
    const UikOption* opt = page.options[i];
    SCOPED_TRACE(want[i].label);
    EXPECT_STREQ(opt->print_name, want[i].label);
    // Compares function pointers, so an option must use the very same predicate and not merely one
    // that gives equal answers.
    EXPECT_EQ(opt->avail, want[i].avail);
    std::vector<std::string> popups;
    // sub_options may itself be null; otherwise it is a list closed by a null pointer.
    for (const char* const* l = opt->sub_options; l && *l; ++l) popups.emplace_back(*l);
    EXPECT_EQ(popups, want[i].popups);
    if (const UikCommand* c = command_of(opt)) {
      EXPECT_STREQ(c->print_name, want[i].opens);
      EXPECT_EQ(c->setup_intrpts, SetupIntrpts);
      EXPECT_EQ(c->cancel_intrpts, CancelIntrpts);
      // The first option is the page's title entry.
      EXPECT_EQ(c->appl_func == nullptr, i == 0);
    } else if (const UikCluster* p = page_of(opt)) {
      EXPECT_STREQ(p->print_name, want[i].opens);
    } else {
      // Reached when the option has no binding or one of another kind, such as the BindList used
      // on the results page.
      ADD_FAILURE() << "neither a command nor a page";
    }
  }
  // Index want.size() is the entry after the last row of the table. Its binding is dereferenced
  // below, so it must not be null.
  const UikOption* last = page.options[want.size()];
  EXPECT_STREQ(last->print_name, "return");
  EXPECT_EQ(last->binding->type, Remove);
}

TEST_F(AnlPages, AnalysisTreeHoldsItsOptionsInOrder) {
  const OptAvailPred av = gbl_avail_analpage;
  check_page(AnalMenu, "Analysis Page Menu",
             {{"READ/WRITE ANALYSIS FILES", "Analysis Driver Command", nullptr, {}},
              {"STAGS I/O", "STAGS Menu", nullptr, {}},
              {"ZAM I/O", "ZAM Menu", nullptr, {}},
              {"ABAQUS I/O", "3D FEM Menu", nullptr, {}},
              {"3D FEM I/O", "3D FEM Menu", nullptr, {}},
              {"MRP I/O", "MRP Menu", nullptr, {}}});
  // The order of the pop-up labels matters as well as their text: the interpreter is given a
  // pop-up's index, so "  Cancel   " is choice 2 of the write option.
  check_page(ZAMMenu, "ZAM Menu",
             {{"ZAM I/O", "ZAM I/O", nullptr, {}},
              {"Write ZAM file", "Write ZAM File Command", av,
               {"  Linear   ", "  Quadratic   ", "  Cancel   "}},
              {"Read ZAM file", "Read ZAMOUT File Command", av, {}},
              {"Run ZAM analysis", "Run ZAM Command", av, {}},
              {"Auto Propagate", "ZAM Auto Propagation Menu", av, {}}});
  check_page(MRPMenu, "MRP Menu",
             {{"MRP I/O", "MRP I/O", nullptr, {}},
              {"Write Model MRP File", "Write MRP File Command", av, {}},
              {"Read Model MRP File", "Read MRP File Command", av, {}},
              {"Map Model MRP File", "Map MRP File Command", av, {}},
              {"Write Edge MRP File", "Write Edge MRP File Command", av, {}}});
  // This page has the same print name as FEMMenu, so the "opens" column of the analysis page
  // cannot tell the two apart. Their title entries and options do.
  check_page(ABQMenu, "3D FEM Menu",
             {{"ABAQUS I/O", "ABAQUS I/O", nullptr, {}},
              {"Write Shell .inp", "Write Abaqus shell.inp", av,
               {"  Linear Elements  ", "  Quadratic Elements  ", "  Cancel   "}},
              {"Write Solid .inp", "Write Abaqus solid.inp", av, {}},
              {"Run ABAQUS Analysis", "Run Abaqus .inp", av, {}},
              {"Read Shell Results", "Read Abaqus shell.fil", av, {}},
              {"Read Solid Results", "Read Abaqus solid.fil", av, {}}});
  check_page(FEMMenu, "3D FEM Menu",
             {{"3D FEM I/O", "3D FEM I/O", nullptr, {}},
              {"Write FE Data", "Write FEM File Command", av, {}},
              {"Read FE Results", "Read FEM File Command", av, {}},
              {"Auto Propagate", "FEM Auto Propagation Menu", av, {}},
              {"Convert FE Model", "Convert FE Model Menu", nullptr, {}},
              {"Write FE Solid/Shell Data", "Write FEM Shell/Solid File Command", av, {}},
              {"Read FE Solid/Shell Data", "Read FEM Shell/Solid File Command", av, {}}});
  // The node and crack commands, from "Free Double Nodes" on, have no availability test, unlike
  // the file options above them.
  check_page(STAGSMenu, "STAGS Menu",
             {{"STAGS I/O", "STAGS I/O", nullptr, {}},
              {"Write COUPLER File", "Establish STAGS Analysis Model Command", av, {}},
              {"Read COUPLER response set",
               "Map responses from current STAGS Anal. model into FS", av, {}},
              {"Write Nodes File", "Write Nodes File Command", av, {}},
              {"Free Double Nodes", "Create Free Double Nodes", nullptr, {}},
              {"Master-slave Nodes", "Create Master-slave Nodes", nullptr, {}},
              {"Cracks", "Create Slave Nodes For Cracks", nullptr, {}},
              {"Symmetry Cracks", "Create Slave Nodes For Symmetry Cracks", nullptr, {}},
              {"Close Cracks", "Close Cracks", nullptr, {}}});
  check_page(ConvertFEMenu, "Convert FE Model Menu",
             {{"CONVERT FE MODEL", "CONVERT FE MODEL", nullptr, {}},
              {"Translate ANSYS .cdb", "Convert ANSYS FE Model Command", nullptr, {}}});
  // The help text is a single blank, not an empty string or a null pointer.
  EXPECT_STREQ(ConvertFEMenu.help_text, " ");
  EXPECT_EQ(AutoPropZAMMenu.num_opts, 4u);
  EXPECT_EQ(AutoPropFEMenu.num_opts, 4u);
  EXPECT_STREQ(AutoPropZAMMenu.print_name, "ZAM Auto Propagation Menu");
  EXPECT_STREQ(AutoPropFEMenu.print_name, "FEM Auto Propagation Menu");

  // Hooks: the analysis page works on the subregion level, its sub-pages
  // on the mesh level; STAGS and MRP commands keep the mesh level.
  EXPECT_EQ(AnalMenu.cmd_buildup, ZAMMenu.cmd_buildup);
  // The hooks are compared with one another instead of with named functions: equal pointers mean
  // that two pages share one hook. The inequalities below matter too, since without them a single
  // hook used by every page would pass.
  EXPECT_EQ(ABQMenu.cmd_buildup, ZAMMenu.cmd_buildup);
  EXPECT_EQ(STAGSMenu.cmd_buildup, MRPMenu.cmd_buildup);
  EXPECT_NE(ZAMMenu.cmd_buildup, MRPMenu.cmd_buildup);
  EXPECT_EQ(ZAMMenu.buildup, MRPMenu.buildup);
  EXPECT_NE(AnalMenu.buildup, ZAMMenu.buildup);

  // The parameters the commands collect.
  const UikCommand* edge = command_of(MRPMenu.options[4]);
  // Fatal, because prms[0] is read next. Collectors such as HitNVertex are single objects, so
  // their address identifies them.
  ASSERT_EQ(edge->num_prms, 1u);
  EXPECT_EQ(edge->prms[0].col, &HitNVertex);
  const UikCommand* write_zam = command_of(ZAMMenu.options[1]);
  ASSERT_EQ(write_zam->num_prms, 1u);
  // This collector is identified by its type, not by its address as the pick collectors are.
  EXPECT_EQ(ColGetType(write_zam->prms[0].col), DynamicValue);
  const UikCommand* free_double = command_of(STAGSMenu.options[4]);
  ASSERT_EQ(free_double->num_prms, 2u);
  EXPECT_EQ(free_double->prms[1].col, &HitNFaces);
}

TEST_F(AnlPages, ResultsPageHoldsItsOptionsInOrder) {
  // Fatal, because the options are indexed up to 7 below.
  ASSERT_EQ(PosMenu.num_opts, 8u);
  EXPECT_STREQ(PosMenu.print_name, "Visualization Menu");
  const char* labels[] = {" VISUALIZE/ANALYZE RESULTS ", "Deformation & Contour",
                          "Surface Line Plot",           "Point Information",
                          "3D Fracture Analysis",        "Shell Fracture Analysis",
                          "Fracture Initiation",         "return"};
  for (unsigned i = 0; i < 8; ++i) EXPECT_STREQ(PosMenu.options[i]->print_name, labels[i]);
  for (unsigned i : {1u, 2u, 3u, 5u, 6u}) EXPECT_EQ(PosMenu.options[i]->avail, gbl_avail_pospage);
  EXPECT_EQ(PosMenu.options[0]->avail, nullptr);
  EXPECT_EQ(PosMenu.options[7]->avail, nullptr);
  const UikCommand* defcon = command_of(PosMenu.options[1]);
  EXPECT_STREQ(defcon->print_name, "Deformation & Contouring Command");
  ASSERT_EQ(defcon->num_prms, 1u);
  EXPECT_EQ(defcon->prms[0].col, &Keypad);
  EXPECT_STREQ(defcon->prms[0].prompt, "Enter initial magnification factor. ");
  EXPECT_STREQ(command_of(PosMenu.options[2])->prms[0].prompt,
               "Create line(s) on modeling window. ");
  // "Point Information" is a pop-up of four commands.
  const UikOption* point = PosMenu.options[3];
  // The tag must be BindList before the cast below. command_of would return null for this option.
  ASSERT_EQ(point->binding->type, BindList);
  const auto* list = reinterpret_cast<const UikBindList*>(point->binding);
  const char* popups[] = {"Surface Point", "Nodal Average", "Element & Node", "Cancel"};
  const char* names[] = {"Surface Point Info Command", "Mesh Vertex (Smooth) Command",
                         "Mesh Vertex Info Command", "Cancel"};
  // The two lists run in parallel: pop-up i starts the command at bind_list[i], so reordering one
  // list alone would start the wrong command.
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(point->sub_options[i], popups[i]);
    EXPECT_STREQ(reinterpret_cast<const UikCommand*>(list->bind_list[i])->print_name, names[i]);
  }
  EXPECT_EQ(point->sub_options[4], nullptr);
  EXPECT_STREQ(page_of(PosMenu.options[5])->print_name, "Shell Crack Menu");
  // These records are checked directly, as they are not reached through the options examined
  // above.
  EXPECT_STREQ(SHELLSIFMenu.print_name, "Shell SIF Analysis");
  EXPECT_STREQ(TSTRESSMenu.print_name, "T-STRESS Menu");
  EXPECT_EQ(TSTRESSMenu.num_opts, 6u);
  EXPECT_STREQ(CrkDispCmd.print_name, "Crack Displacements Command");
  EXPECT_STREQ(CrkFrtPosCmd.print_name, "Crack Front Node Position Command");
  EXPECT_STREQ(WriteDXFileCmd.print_name, "Write DataExplorer File Command");
}

TEST_F(AnlPages, FileOptionsNeedAClosedModelWithoutDanglingEdges) {
  // No model has been read yet, so the answer is 0 whatever option label is passed.
  EXPECT_EQ(gbl_avail_analpage("Write ZAM file"), 0);
  read_cube();
  EXPECT_EQ(gbl_avail_analpage("Write ZAM file"), 1);
  // Each flag alone takes the options away; an open model whatever the
  // dangling-edge flags say.
  struct Case {
    int set, clear;
  } cases[] = {{SET_OPEN_MODEL, CLR_OPEN_MODEL},
               {SET_GEO_DNGEDGES, CLR_GEO_DNGEDGES},
               {SET_SDM_DNGEDGES, CLR_SDM_DNGEDGES},
               {SET_SRG_DNGEDGES, CLR_SRG_DNGEDGES},
               {SET_EMPTY_DATABASE, CLR_EMPTY_DATABASE}};
  // Clearing the flag must bring the answer back to 1 before the next case. Otherwise a later 0
  // could come from an earlier flag.
  for (const Case& c : cases) {
    state(c.set);
    EXPECT_EQ(gbl_avail_analpage(nullptr), 0) << c.set;
    state(c.clear);
    EXPECT_EQ(gbl_avail_analpage(nullptr), 1) << c.clear;
  }
  // The interpreter hands the flags to the page's menu.
  ClsterFrame* zam = open(&ZAMMenu);
  // One entry for each option, the title and "return" included. The title has no availability test
  // and still counts as available.
  const unsigned char want[] = {1, 1, 1, 1, 1, 1};
  for (unsigned i = 0; i < ZAMMenu.num_opts; ++i) EXPECT_EQ(zam->avail_data[i], want[i]) << i;
}

TEST_F(AnlPages, ResultOptionsAlsoNeedResultsAndAValidAnalysisModel) {
  EXPECT_EQ(gbl_avail_pospage(nullptr), 0);
  read_cube();
  EXPECT_EQ(gbl_avail_pospage(nullptr), 0);  // no results
  // The type is handed over by address, cast to the integer argument of gbl_kalvcurr, so a plain
  // value would be taken for a pointer.
  int type = 0;
  state(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type));
  EXPECT_EQ(gbl_avail_pospage(nullptr), 0);  // no valid analysis model
  state(SET_AIT_VALID);
  EXPECT_EQ(gbl_avail_pospage(nullptr), 1);
  // The flags are not undone between passes, so they add up: after the last pass three model flags
  // are set and the analysis model is marked invalid.
  for (int flag : {SET_OPEN_MODEL, SET_SRG_DNGEDGES, SET_EMPTY_DATABASE, CLR_AIT_VALID}) {
    state(flag);
    EXPECT_EQ(gbl_avail_pospage(nullptr), 0) << flag;
  }
  // All four changes of the loop have to be reversed before the options can become available
  // again.
  state(CLR_OPEN_MODEL);
  state(CLR_SRG_DNGEDGES);
  state(CLR_EMPTY_DATABASE);
  state(SET_AIT_VALID);
  EXPECT_EQ(gbl_avail_pospage(nullptr), 1);
  type = 3;  // no results of a known kind
  state(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type));
  EXPECT_EQ(gbl_avail_pospage(nullptr), 0);
}

TEST_F(AnlPages, SolverPageWorksOnTheMeshLevelItsCommandsOnTheSubregionLevel) {
  read_cube();
  ClsterFrame* anal = open(&AnalMenu);
  EXPECT_EQ(state(GET_ACTIVE_PAGE), AnalPage);
  EXPECT_EQ(state(GET_HCHY_LEVEL), 2);
  // The arguments are the option's index, the frame and the pop-up choice. Index 2 is the third
  // row of the analysis page, counted from its title at 0.
  UikClsterAction(2, anal, 0);  // "ZAM I/O"
  EXPECT_EQ(state(GET_ACTIVE_PAGE), AnalSTAGSInpPage);
  EXPECT_EQ(state(GET_HCHY_LEVEL), 4);
  EXPECT_EQ(state(GET_SURFTYPE), 4);
  // The frame of a page opened by an option is kept in that option's slot of the parent frame, and
  // the slot is an untyped pointer.
  auto* zam = static_cast<ClsterFrame*>(*UikClsterSlot(anal, 2));
  ASSERT_NE(zam, nullptr);
  // Even with the cancel choice the command's set-up hook runs, which is what the test needs: the
  // level goes from 4 back to 2 without a file being written.
  UikClsterAction(1, zam, 2);  // "Write ZAM file", "  Cancel   "
  EXPECT_EQ(state(GET_ACTIVE_PAGE), AnalPage);
  EXPECT_EQ(state(GET_HCHY_LEVEL), 2);
  EXPECT_EQ(state(GET_SURFTYPE), 2);

  // The response-file page and its commands stay on the mesh level.
  UikInterpRmv(zam);
  UikClsterAction(5, anal, 0);  // "MRP I/O"
  auto* mrp = static_cast<ClsterFrame*>(*UikClsterSlot(anal, 5));
  ASSERT_NE(mrp, nullptr);
  EXPECT_EQ(state(GET_ACTIVE_PAGE), AnalSTAGSInpPage);
  // Only the active page is changed here. Without this the page would already be AnalSTAGSInpPage
  // and the check below would not show that the command's hook sets it.
  state(SET_ACTIVE_PAGE, AnalPage);
  UikClsterAction(1, mrp, 0);  // "Write Model MRP File": no record, nothing written
  EXPECT_EQ(state(GET_ACTIVE_PAGE), AnalSTAGSInpPage);
  EXPECT_EQ(state(GET_HCHY_LEVEL), 4);
}

TEST_F(AnlPages, HooksChangeNothingWithoutAModel) {
  // MainPage is the marker: if a hook of the three pages switched pages despite the empty
  // database, it would be overwritten.
  state(SET_ACTIVE_PAGE, MainPage);
  open(&AnalMenu);
  open(&MRPMenu);
  open(&PosMenu);
  EXPECT_EQ(state(GET_ACTIVE_PAGE), MainPage);
  // The tear-down hooks report 1 even when there is no model and nothing to undo.
  EXPECT_EQ(gbl_trdwn_analpage(), 1);
  EXPECT_EQ(gbl_trdwn_pospage(), 1);
}

TEST_F(AnlPages, ResultsPageWorksOnTheGeometryLevel) {
  read_cube();
  open(&PosMenu);
  EXPECT_EQ(state(GET_ACTIVE_PAGE), PosPage);
  EXPECT_EQ(state(GET_HCHY_LEVEL), 0);
  EXPECT_EQ(state(GET_SURFTYPE), 0);
  state(SET_ACTIVE_PAGE, AnalPage);
  // Level 3 differs from the page's own level 0, so a return to 0 proves that the hook set it.
  state(SET_HCHY_LEVEL, 3);
  gbl_bldup_poscmd();
  EXPECT_EQ(state(GET_ACTIVE_PAGE), PosPage);
  EXPECT_EQ(state(GET_HCHY_LEVEL), 0);
  // Already on the page: the command set-up leaves the level alone.
  state(SET_HCHY_LEVEL, 3);
  gbl_bldup_poscmd();
  EXPECT_EQ(state(GET_HCHY_LEVEL), 3);
}

TEST_F(AnlPages, PickingCommandsWaitForTheirPicks) {
  read_cube();
  ClsterFrame* mrp = open(&MRPMenu);
  UikClsterAction(4, mrp, 0);  // "Write Edge MRP File" asks for vertices
  // The command takes vertex picks as its parameter, so it stays in its slot while collecting. It
  // has not run at this point, and the fixture removes it with its page.
  EXPECT_NE(*UikClsterSlot(mrp, 4), nullptr);
  EXPECT_EQ(collector_status, 1);
}

}  // namespace

namespace {

TEST_F(AnlPages, GrowthPagesNeedAClosedGeometryAndWorkOnIt) {
  // Empty database: the options are off and entering changes nothing.
  state(SET_ACTIVE_PAGE, MainPage);
  EXPECT_EQ(gbl_avail_autoProppage(), 0);
  // The hook returns 1 although it changed nothing, so its result does not tell whether the page
  // was entered.
  EXPECT_EQ(gbl_bldup_autoProppage(), 1);
  EXPECT_EQ(state(GET_ACTIVE_PAGE), MainPage);
  read_cube();
  EXPECT_EQ(gbl_avail_autoProppage(), 1);
  // Each flag alone takes the options away; the subdomain level's flags
  // do not.
  struct Case {
    // The third number is the answer expected while the flag is set. It is 1 only for the
    // subdomain flag.
    int set, clear, avail;
  } cases[] = {{SET_OPEN_MODEL, CLR_OPEN_MODEL, 0},
               {SET_GEO_DNGEDGES, CLR_GEO_DNGEDGES, 0},
               {SET_GEO_DNGFACES, CLR_GEO_DNGFACES, 0},
               {SET_EMPTY_DATABASE, CLR_EMPTY_DATABASE, 0},
               {SET_SDM_DNGEDGES, CLR_SDM_DNGEDGES, 1}};
  for (const Case& c : cases) {
    state(c.set);
    EXPECT_EQ(gbl_avail_autoProppage(), c.avail) << c.set;
    state(c.clear);
  }
  // Entering the page: geometry level, surface type 0, the growth page.
  state(SET_HCHY_LEVEL, 2);
  ClsterFrame* page = open(&AutoPropZAMMenu);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(state(GET_ACTIVE_PAGE), AutoPropPage);
  EXPECT_EQ(state(GET_HCHY_LEVEL), 0);
  EXPECT_EQ(state(GET_SURFTYPE), 0);
  // The page has 4 options. Indices 1 and 2 are those between the title and the last entry.
  for (unsigned i = 1; i < 3; ++i) EXPECT_EQ(page->avail_data[i], 1) << i;
  // Before a command the page is entered again when another became active.
  state(SET_ACTIVE_PAGE, AnalPage);
  state(SET_HCHY_LEVEL, 4);
  EXPECT_EQ(gbl_bldup_autoPropcmd(), 1);
  EXPECT_EQ(state(GET_ACTIVE_PAGE), AutoPropPage);
  EXPECT_EQ(state(GET_HCHY_LEVEL), 0);
  EXPECT_EQ(gbl_trdwn_autoProppage(), 1);
}

}  // namespace
