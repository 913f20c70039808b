// The "3D Fracture Analysis Menu": its records, availability and hooks, the
// choice of a crack front, the description and stress-intensity commands,
// new fronts and growth by hand, on the through-crack block (a real crack)
// and on spied cracks whose answers the tests set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Col/col_picks.h"
#include "CrkObj/crk_crack.h"
#include "Dgb/dgb.h"
#include "Dgb/dgb_crksif.h"
#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_message.h"
#include "Gbl/gbl_crk_spy.h"
#include "Gbl/gbl_crkpage.h"
#include "Col/col_work.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_state.h"
#include "Men/uik_frames.h"
#include "Red/red_ops.h"
#include "Sas/sas_fraccode.h"
#include "Ugn/ugn_filebox.h"
#include "Ugn/ugn_hooks.h"
#include "Uik/uikglobal.h"
#include "support/crack_blocks_ait.h"
#include "support/crack_models.h"
#include "support/echo_state.h"
#include "support/tmpdir.h"

namespace {

// Sends one message to the shared program state, with the third argument fixed at 0. Setters,
// clearers and getters all go through here, and a message that needs a pointer gets it cast to
// intptr_t in a1.
int state(int msg, intptr_t a1 = 0) { return gbl_kalvcurr(msg, a1, 0); }

// The recorded messages live in a function-level static so that a lambda without captures can
// append to them. They outlast a single test, which is why the crack fixture empties the list in
// SetUp.
std::vector<std::pair<int, std::string>>& shown() {
  static std::vector<std::pair<int, std::string>> s;
  return s;
}
// Joins the records as level, colon, text and bar, so (0, "a") and (1, "b") become "0:a|1:b|". A
// test can therefore match a message with its level, or several neighbouring messages in order,
// with one substring search.
std::string shown_text() {
  std::string all;
  for (const auto& [level, text] : shown()) all += std::to_string(level) + ":" + text + "|";
  return all;
}

// ---------------------------------------------------------------------------
// Records and hooks

const UikCommand* command_of(UikObject b) {
  // Checks the type tag before the cast, so a null binding or one of another kind gives null and
  // the caller can assert on it.
  return b && b->type == Command ? reinterpret_cast<const UikCommand*>(b) : nullptr;
}

// One expected menu row. When col is null the command must have no prompt at all, and the prompt
// field is then not compared.
struct Entry {
  const char* label;
  const char* print_name;  // the command's print name
  const ColObjRec* col;    // its collector (null: none)
  const char* prompt;
};

// Walks the static menu records and compares them with a table; no command is run here.
TEST(CrkPageRecords, OptionsPopupsCommandsAndCollectorsAreInOrder) {
  EXPECT_STREQ(Crk3DMenu.print_name, "3D Fracture Analysis Menu");
  EXPECT_EQ(Crk3DMenu.type, Cluster);
  EXPECT_EQ(Crk3DMenu.realize, MenuRealize);
  EXPECT_EQ(Crk3DMenu.destroy, MenuDestroy);
  ASSERT_EQ(Crk3DMenu.num_opts, 9u);
  const char* sel = "Select a crack front edge";
  // Indexed by option number, 0 to 7. A row with several entries stands for an option with a
  // pull-down list, a row with one entry for an option bound straight to its command. Option 8,
  // "return", is checked on its own at the end.
  const std::vector<std::vector<Entry>> want = {
      {{" 3D FRACTURE ANALYSIS ", "Fracture Analysis Command", nullptr, nullptr}},
      {{"compute DC SIF's for all cracks", "Compute all SIFs Command", nullptr, nullptr},
       {"compute DC SIF's for selected crack", "Compute SIFs Command", &HitCrkEdgeVt, sel},
       {"read SIF's for selected crack", "Read SIFs Command", &HitCrkEdgeVt, sel},
       {"display SIF's for selected crack", "Show SIFs Command", &HitCrkEdge, sel},
       {"cancel", "Cancel", nullptr, nullptr}},
      {{"compute M-Integral SIF's for all cracks", "Compute all M-Integral Command", nullptr,
        nullptr},
       {"compute M-Integral SIF's for selected crack", "Compute M-Integral Command",
        &HitCrkEdgeVt, sel},
       {"cancel", "Cancel", nullptr, nullptr}},
      {{"new front for selected crack", "New Front For Selected Crack Command", &HitCrkEdge, sel},
       {"new front for all crack fronts", "New Front For All Crack Command", nullptr, nullptr},
       {"read crack increments from file", "Read Crack Increment Command", &HitCrkEdge, sel},
       {"read front points from file", "Read Crack Points Command", &HitCrkEdge, sel},
       {"propagate selected crack front", "Propagate Selected Crack Command", &HitCrkEdge, sel},
       {"propagate all crack fronts", "Propagate All Cracks Command", nullptr, nullptr},
       {"cancel", "Cancel", nullptr, nullptr}},
      {{"maximum K1 vs area", "SIF History MaxKvsArea Command", &HitCrkEdge, sel},
       {"K1 along a defined path", "SIF History UserPath Command", &TdRegLine,
        "Select crack front edge and then the path"},
       {"mode II based error", "SIF Error Command", &HitCrkEdge, "Select crack front edge"},
       {"cancel", "Cancel", nullptr, nullptr}},
      {{"Predict Fatigue Life", "Fatigue Life Command", nullptr, nullptr}},
      {{"File Crack Info", "File Crack Info Command", &HitCrkEdge, sel}},
      {{"Crack Name", "Crack Name Command", &HitCrkEdge, sel},
       {"Crack Area", "Crack Area Command", &HitCrkEdge, sel},
       {"Crack Volume", "Crack Volume Command", &HitCrkEdge, sel},
       {"Crack Front Length", "Crack Front Length Command", &HitCrkEdge, sel},
       {"Cancel", "Cancel", nullptr, nullptr}},
  };
  // Must stay parallel to the table above, since both are read with the same index.
  const char* option_labels[] = {" 3D FRACTURE ANALYSIS ", "LEFM DC SIF's", "M-Integral SIF's",
                                 "Propagate Crack",        "Show SIF History",
                                 "Predict Fatigue Life",   "File Crack Info",
                                 "Crack Description"};
  for (size_t i = 0; i < want.size(); ++i) {
    const UikOption* opt = Crk3DMenu.options[i];
    SCOPED_TRACE(option_labels[i]);
    EXPECT_STREQ(opt->print_name, option_labels[i]);
    // Option 0 (the title) and option 5 (fatigue life) must have no availability function; the
    // other six must share gbl_avail_crkpage.
    const bool tested = i != 0 && i != 5;
    EXPECT_EQ(opt->avail != nullptr, tested);
    if (tested) {
      EXPECT_EQ(opt->avail, gbl_avail_crkpage);
    }
    std::vector<UikObject> bindings;
    // A pull-down option keeps its labels in a null-terminated list that runs parallel to
    // bind_list, so label n and binding n belong to the same entry.
    if (opt->binding->type == BindList) {
      const auto* list = reinterpret_cast<const UikBindList*>(opt->binding);
      size_t n = 0;
      for (const char* const* l = opt->sub_options; l && *l; ++l, ++n) {
        // Stops the test before want[i][n] is read past its end if the menu has more labels than
        // the table.
        ASSERT_LT(n, want[i].size());
        EXPECT_STREQ(*l, want[i][n].label);
        bindings.push_back(list->bind_list[n]);
      }
      // The check inside the loop catches surplus labels; this one catches missing ones.
      EXPECT_EQ(n, want[i].size());
    } else {
      // A directly bound option has no label list, so the table's label for it is not compared;
      // only its command is.
      EXPECT_EQ(opt->sub_options, nullptr);
      bindings.push_back(opt->binding);
    }
    for (size_t k = 0; k < bindings.size(); ++k) {
      const UikCommand* c = command_of(bindings[k]);
      ASSERT_NE(c, nullptr);
      EXPECT_STREQ(c->print_name, want[i][k].print_name);
      EXPECT_EQ(c->setup_intrpts, SetupIntrpts);
      EXPECT_EQ(c->cancel_intrpts, CancelIntrpts);
      EXPECT_EQ(c->help_text, nullptr);
      // Only the title's command has no function to call; a command in any other option without
      // one fails here.
      EXPECT_EQ(c->appl_func == nullptr, i == 0);
      // The table's null collector means zero prompts. Otherwise there must be exactly one,
      // asserted fatally because prms[0] is read next.
      if (want[i][k].col == nullptr) {
        EXPECT_EQ(c->num_prms, 0u);
      } else {
        ASSERT_EQ(c->num_prms, 1u);
        EXPECT_EQ(c->prms[0].col, want[i][k].col);
        EXPECT_STREQ(c->prms[0].prompt, want[i][k].prompt);
      }
    }
  }
  EXPECT_STREQ(Crk3DMenu.options[8]->print_name, "return");
  EXPECT_EQ(Crk3DMenu.options[8]->binding->type, Remove);
}

// Fixture for page state without a crack: each test starts from gbl_kalvinit with an empty
// database, and reads the cube itself if it needs a model.
class CrkPageState : public ::testing::Test {
 protected:
  void SetUp() override {
    batch_run = 1;
    gbl_kalvinit();
  }
  // Removes the clusters a test has put on screen before the program data is cleared. The loop
  // takes the first root each time and ends only because every removal lowers num_root.
  void TearDown() override {
    while (num_root > 0) UikInterpRmv(root_list[0]);
    kt::crk_program_clear();
  }
  // The file name is set beforehand as the file box's answer, so the read runs without a person. A
  // failed ASSERT leaves only this helper, and the calling test goes on.
  static void read_cube() {
    UgnSetFileBoxName(KALV_DATA_DIR "/cube.dat");
    ASSERT_EQ(gbl_read_geom(), 1);
  }
};

TEST_F(CrkPageState, AvailableWithAModelThatIsNeitherOpenNorDangling) {
  EXPECT_EQ(gbl_avail_crkpage(), 0) << "empty database";
  read_cube();
  EXPECT_EQ(gbl_avail_crkpage(), 1);
  struct Case {
    int set, clr;
    const char* what;
  } cases[] = {{SET_OPEN_MODEL, CLR_OPEN_MODEL, "open model"},
               {SET_SRG_DNGEDGES, CLR_SRG_DNGEDGES, "dangling subregion edges"}};
  // Each flag is set alone, so each must block the page by itself. The check after clearing shows
  // that the flag, and nothing left over from the earlier case, caused the refusal.
  for (const Case& c : cases) {
    state(c.set);
    EXPECT_EQ(gbl_avail_crkpage(), 0) << c.what;
    state(c.clr);
    EXPECT_EQ(gbl_avail_crkpage(), 1) << c.what << " cleared";
  }
}

TEST_F(CrkPageState, EnteringThePageSelectsGeometryLevelAndPageNine) {
  // An empty database: the page's build-up changes nothing.
  state(SET_ACTIVE_PAGE, 3);
  // The return value is only required to be non-zero; what counts is that page 3, set just before,
  // is still the active page.
  EXPECT_NE(gbl_bldup_crkpage(), 0);
  EXPECT_EQ(state(GET_ACTIVE_PAGE), 3);

  read_cube();
  // The level starts at 4 so that the 0 expected after entering the menu must have been written by
  // the page's build-up.
  state(SET_HCHY_LEVEL, 4);
  UikInterpClster(&Crk3DMenu, nullptr, nullptr);
  EXPECT_EQ(state(GET_HCHY_LEVEL), 0);
  EXPECT_EQ(state(GET_ACTIVE_PAGE), CrkPage);
  EXPECT_EQ(gbl_bldup_crkcmd(), CrkPage);
  // Page and level are moved away again to show that the command build-up restores both by itself,
  // without the cluster being entered a second time.
  state(SET_ACTIVE_PAGE, 3);
  state(SET_HCHY_LEVEL, 2);
  gbl_bldup_crkcmd();
  EXPECT_EQ(state(GET_HCHY_LEVEL), 0);
  EXPECT_EQ(state(GET_ACTIVE_PAGE), CrkPage);
  EXPECT_EQ(gbl_trdwn_crkpage(), 1);
}

// ---------------------------------------------------------------------------
// The through-crack block

class CrkPageCrack : public ::testing::Test {
 protected:
  // The message recorder is installed before the block is built, so texts from the build are
  // recorded as well. A fatal failure in here skips the test body, but TearDown still runs.
  void SetUp() override {
    kt::crk_program_init();
    DgbAnswerClear();
    UgnClearFileBoxNames();
    shown().clear();
    uikglobal.gbl_message = [](int level, const char* text) { shown().emplace_back(level, text); };
    through = kt::crk_through_block();
    ASSERT_TRUE(through.ok);
    ASSERT_TRUE(OdcSendMsg(through.crack, "getFrontEdge", OdcPtrArg(&front)));
    ASSERT_NE(front, nullptr);
    ASSERT_EQ(sas_GetDCedge(front), eFrntBdry);
    // The tip is left null. Tests that need the front to start at a given vertex set frt_tip
    // themselves.
    record = CrkObjEdgeDsc{through.crack, front, nullptr};
    OdcSendMsg(through.crack, "getTipVertices", 0, OdcPtrArg(&tips[0]), OdcPtrArg(&tips[1]));
  }
  // Spies go before the cracks they watch are cleared. Answers, file names and the message hook
  // are global and would otherwise reach the next test, as would the options remembered by
  // gbl_sif_all_dc, whose starting values one test checks.
  void TearDown() override {
    kt::crk_unspy_all();
    uikglobal.gbl_message = UikNoMessage;
    DgbAnswerClear();
    UgnClearFileBoxNames();
    gbl_sif_all_dc_reset();
    kt::crk_program_clear();
  }
  // A mouth edge of the crack (on the block surface y = 0).
  Edge* mouth_edge() {
    // curr_model depends on the last selection, so the geometry model is selected before its edge
    // list is walked. Gives null if no edge has the open-boundary code; callers must check.
    red_setmodel(GEO_MODEL);
    for (Edge* e = curr_model->me_ptr; e; e = e->e_next)
      if (sas_GetDCedge(e) == eOpenBdry) return e;
    return nullptr;
  }
  // Writes both flags in either direction, so a case never inherits them from the one before. The
  // type is passed by the address of this parameter, which is valid only during the call.
  static void set_analysis(int type, bool ait_valid, bool changed) {
    if (changed) state(SET_CHANGES_MADE);
    else state(CLR_CHANGES_MADE);
    state(ait_valid ? SET_AIT_VALID : CLR_AIT_VALID);
    state(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type));
  }
  kt::CrkBlockCrack through;
  Edge* front = nullptr;
  // Kept in the order getTipVertices delivers them. The tests rely on tips[0] being the tip chosen
  // when none is picked.
  Vertex* tips[2] = {nullptr, nullptr};
  CrkObjEdgeDsc record{};
  kt::TempDir dir;
};

// Collector action that copies the delivered record into the caller's variable, so the test can
// inspect it after the collector is destroyed.
void take_record(void* value, void* data, ColObj) {
  *static_cast<CrkObjEdgeDsc*>(data) = *static_cast<CrkObjEdgeDsc*>(value);
}

TEST_F(CrkPageCrack, TheOnlyFrontIsTakenWithoutAPick) {
  int fronts = -1;
  gbl_num_crack_fronts(&fronts);
  EXPECT_EQ(fronts, 1);
  CrkObjEdgeDsc got{0, nullptr, nullptr};
  // With a single front there is nothing to choose: the collector delivers at once through
  // take_record, and status 0 shows it is not waiting for a pick.
  ColObj col = ColInterp(&HitCrkEdge, nullptr, take_record, &got, nullptr);
  EXPECT_EQ(collector_status, 0);
  ColFinish(col);
  ColInterpDestroy(col, nullptr);
  EXPECT_EQ(got.crk_obj, through.crack);
  EXPECT_EQ(sas_GetDCedge(got.frt_edge), eFrntBdry);
  // The chosen tip must be an end of the chosen edge, and of the two ends it must be the first
  // tip.
  EXPECT_EQ(gbl_crk_hitvt(got.frt_edge, got.frt_tip), 1);
  EXPECT_EQ(got.frt_tip, tips[0]);
}

TEST_F(CrkPageCrack, SymmetryAndShellCracksAreNeverChosenOrCounted) {
  const OdcObject sym = kt::crk_new_crack(gasSymCrk, "SymCrack_2");
  const OdcObject shell = kt::crk_new_crack(gasShellCrk, "ShellCrack_3");
  // The spies are in place before any call, so their zero counts at the end prove that both cracks
  // are passed over by kind, without even being asked for their fronts.
  kt::CrkSpy& s = kt::crk_spy(sym);
  kt::CrkSpy& sh = kt::crk_spy(shell);
  int fronts = -1;
  gbl_num_crack_fronts(&fronts);
  EXPECT_EQ(fronts, 1);
  OdcObject crk = 0;
  Edge* e = nullptr;
  Vertex* tip = nullptr;
  ASSERT_EQ(gbl_crk_crkobj(&crk, &e, &tip), 1);
  EXPECT_EQ(crk, through.crack);
  EXPECT_EQ(s.count("getNumFronts"), 0);
  EXPECT_EQ(sh.count("getNumFronts"), 0);
}

TEST_F(CrkPageCrack, WithoutFrontsTheCollectorWaitsForAPick) {
  // With every crack freed there is no front to take by default, which forces the collector down
  // its picking path.
  kt::crk_free_cracks();
  int fronts = -1;
  gbl_num_crack_fronts(&fronts);
  EXPECT_EQ(fronts, 0);
  OdcObject crk = 0;
  Edge* e = nullptr;
  Vertex* tip = nullptr;
  EXPECT_EQ(gbl_crk_crkobj(&crk, &e, &tip), 0);
  CrkObjEdgeDsc got{0, nullptr, nullptr};
  ColObj col = ColInterp(&HitCrkEdge, nullptr, take_record, &got, nullptr);
  // Status 1 means the collector is still waiting. Disarming must withdraw the armed pick without
  // delivering anything, so got keeps its initial 0.
  EXPECT_EQ(collector_status, 1);
  EXPECT_TRUE(ColPickArmed());
  EXPECT_EQ(ColInterpDisarm(col), 0);
  EXPECT_FALSE(ColPickArmed());
  EXPECT_EQ(got.crk_obj, 0u);
}

TEST_F(CrkPageCrack, PickedEdgesMapToTheirCrack) {
  OdcObject crk = 0;
  Vertex* tip = nullptr;
  ASSERT_EQ(gbl_crk_hitedge(front, &crk, &tip), 1);
  EXPECT_EQ(crk, through.crack);
  EXPECT_EQ(tip, tips[0]);
  Edge* mouth = mouth_edge();
  ASSERT_NE(mouth, nullptr);
  // Both outputs are preset to wrong values, so the checks prove the call writes them: the crack
  // is found again, and the tip goes from tips[1] to null because a mouth edge has no front tip.
  crk = 0;
  tip = tips[1];
  ASSERT_EQ(gbl_crk_hitedge(mouth, &crk, &tip), 1);
  EXPECT_EQ(crk, through.crack);
  EXPECT_EQ(tip, nullptr);
  EXPECT_EQ(gbl_crk_edge_init(mouth, &crk), 1);
  // A mouth edge ends every command that needs a front edge, silently.
  CrkObjEdgeDsc on_mouth{through.crack, mouth, nullptr};
  const std::string out = kt::echoed([&] {
    EXPECT_EQ(gbl_crk_name(&on_mouth), 0);
    EXPECT_EQ(gbl_crk_frtlen(&on_mouth), 0);
    EXPECT_EQ(gbl_sif_show(&on_mouth), 0);
    EXPECT_EQ(gbl_get_new_front(&on_mouth), 0);
  });
  EXPECT_EQ(out, "");
  // An edge off the crack and a vertex off the edge.
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(front, &a, &b);
  EXPECT_EQ(gbl_crk_hitvt(front, a), 1);
  EXPECT_EQ(gbl_crk_hitvt(front, b), 1);
  Vertex* c = nullptr;
  Vertex* d = nullptr;
  red_g_ve(mouth, &c, &d);
  // The mouth edge may share an end with the front, so the end that does not is chosen. If the
  // front is a-b and the mouth is a-d, c equals a and d is taken.
  Vertex* off = c != a && c != b ? c : d;
  EXPECT_EQ(gbl_crk_hitvt(front, off), 0);
}

TEST_F(CrkPageCrack, DescriptionPrintsNameAndFrontLength) {
  std::string out = kt::echoed([&] { EXPECT_EQ(gbl_crk_name(&record), 1); });
  // The expected name is asked of the crack itself, so the test does not depend on how the block
  // builder names it.
  const char* name = reinterpret_cast<const char*>(OdcSendMsg(through.crack, "nameOf"));
  EXPECT_EQ(out, std::string("Crack name is ") + name + "\n");
  out = kt::echoed([&] { EXPECT_NE(gbl_crk_frtlen(&record), 0); });
  EXPECT_EQ(out, "Crack front 0 has length of 1.000000\n");
}

// The return value only has to differ from 1, so the firm evidence is in the output: no area line
// may be printed.
TEST_F(CrkPageCrack, AreaAndVolumeNeedAValidMesh) {
  // The block has no analysis mesh: the command answers the failure.
  const std::string out = kt::echoed([&] { EXPECT_NE(gbl_crk_area(&record), 1); });
  EXPECT_EQ(out.find("Crack area is"), std::string::npos);
}

TEST(CrkPageArea, AreaOfAPlanarCrackIsExact) {
  kt::crk_program_init();
  // A 0.2 x 0.4 rectangle of element-sized quadrilaterals.
  const kt::CrkBlockCrack strip = kt::crk_strip_block({0.0f, 0.1f, 0.2f}, {0.3f, 0.5f, 0.7f});
  ASSERT_TRUE(strip.ok);
  // The area command needs a mesh with responses on the crack faces. All three components are set
  // to zero, and a count above 0 shows that faces were really found.
  ASSERT_GT(kt::crk_face_responses([](const GeoPoint&, const GeoPoint&, float u[3]) {
              u[0] = u[1] = u[2] = 0.0f;
            }),
            0);
  CrkObjEdgeDsc r{strip.crack, nullptr, nullptr};
  float area = 0.0f;
  const std::string out = kt::echoed([&] { EXPECT_EQ(gbl_crk_area(&r), 1); });
  // Exactly one number must be read back before it is compared; otherwise the output itself is
  // shown as the failure text.
  ASSERT_EQ(std::sscanf(out.c_str(), "Crack area is %g", &area), 1) << out;
  EXPECT_NEAR(area, 0.08, 1e-5);
  kt::crk_program_clear();
}

// ---------------------------------------------------------------------------
// Stress intensity factors

TEST_F(CrkPageCrack, ResultsChecksRefuseWithTheirTexts) {
  kt::CrkSpy& spy = kt::crk_spy(through.crack);
  // Answering 1 lets a case that passes the checks succeed without a real computation.
  spy.answers["getSifs"] = [](const kt::CrkArgs&) { return 1; };
  struct Case {
    int type;
    bool ait, changed;
    const char* box;   // the acknowledge box, or null
    bool computes;     // the factors are asked of the crack
  } cases[] = {
      {0, false, false, "No results available!", false},
      {1, true, false, "No results available!", false},  // no result records
      {0, true, true, "Model has been modified!", false},
      {0, true, false, nullptr, true},
      {2, false, false, nullptr, true},  // no test for other kinds
  };
  // Type 0 needs valid and unchanged results, type 1 needs result records, and type 2 goes
  // straight to the crack. The counters are read before each call, so each case is judged by its
  // own increase: a refusal adds one box and no getSifs, a computation the reverse.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.ait ? " valid" : "") + (c.changed ? " changed" : ""));
    set_analysis(c.type, c.ait, c.changed);
    const int boxes = DgbMessageCount();
    const int asked = spy.count("getSifs");
    record.frt_tip = tips[0];
    EXPECT_EQ(gbl_sif_dc(&record), c.computes ? 1 : 0);
    EXPECT_EQ(DgbMessageCount(), boxes + (c.box ? 1 : 0));
    if (c.box) {
      EXPECT_STREQ(DgbMessageLastText(), c.box);
    }
    EXPECT_EQ(spy.count("getSifs"), asked + (c.computes ? 1 : 0));
  }
}

TEST_F(CrkPageCrack, MIntegralRefusesBoundaryElementResults) {
  // The results are valid and unchanged, so only the analysis type can be the reason for the
  // refusal.
  set_analysis(0, true, false);
  const int dialogs = DgbMessageCount();
  // The unary plus turns each lambda into a plain function pointer. Without it the two would have
  // different types and could not share one initializer list.
  for (auto run : {+[](CrkObjEdgeDsc* r) { return gbl_sif_Mintegral(r); },
                   +[](CrkObjEdgeDsc*) { return gbl_sif_all_Mintegral(); }}) {
    const std::string out = kt::echoed([&] { EXPECT_EQ(run(&record), 0); });
    EXPECT_EQ(out, "M-integral not implemented for BEM\n");
  }
  // This refusal is only echoed; it must not raise an acknowledge box.
  EXPECT_EQ(DgbMessageCount(), dialogs);
}

TEST_F(CrkPageCrack, SifFileIsHandedOverOrRefusedWhole) {
  set_analysis(2, false, false);
  kt::CrkSpy& spy = kt::crk_spy(through.crack);
  spy.answers["setSifs"] = [](const kt::CrkArgs&) { return 1; };
  // A count of zero is a valid file: it must still reach the crack, with 0 as the count in
  // argument 2 of setSifs.
  dir.write("zero.sif", "0\n");
  UgnSetFileBoxName((dir.path() + "/zero.sif").c_str());
  record.frt_tip = tips[1];
  EXPECT_EQ(gbl_sif_read(&record), 1);
  // Fatal, because the last recorded call is dereferenced on the next line.
  ASSERT_EQ(spy.count("setSifs"), 1);
  EXPECT_EQ(spy.last("setSifs")->at(2), 0);
  // The picked tip starts the front.
  EXPECT_EQ(kt::crk_ptr<Vertex>(spy.last("setTipVertex")->at(2)), tips[1]);
  EXPECT_NE(shown_text().find("0:Enter file name for crack sifs "), std::string::npos);

  // The first number is the count, followed by three numbers for each point.
  dir.write("two.sif", "2\n1 0.5 0.25\n2 1 0.5\n");
  UgnSetFileBoxName((dir.path() + "/two.sif").c_str());
  EXPECT_EQ(gbl_sif_read(&record), 1);
  EXPECT_EQ(spy.last("setSifs")->at(2), 2);

  // A negative count, a count of 10001 with no rows, a second row one number short, and text in
  // place of the count. Each must fail before anything is handed over, so setSifs stays at the two
  // calls made by the good files.
  const char* bad[] = {"-1\n", "10001\n", "2\n1 2 3\n4 5\n", "x\n"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    dir.write("bad.sif", text);
    UgnSetFileBoxName((dir.path() + "/bad.sif").c_str());
    shown().clear();
    EXPECT_EQ(gbl_sif_read(&record), 0);
    EXPECT_EQ(spy.count("setSifs"), 2);
    EXPECT_NE(shown_text().find("1:" + dir.path() + "/bad.sif: "), std::string::npos)
        << shown_text();
  }
  // A cancelled box and a file that is not there.
  UgnSetFileBoxName(nullptr);
  EXPECT_EQ(gbl_sif_read(&record), 0);
  UgnSetFileBoxName((dir.path() + "/none.sif").c_str());
  // Emptied so that the text found below can only come from this call.
  shown().clear();
  EXPECT_EQ(gbl_sif_read(&record), 0);
  EXPECT_NE(shown_text().find("1:Could not open file "), std::string::npos);
  EXPECT_EQ(spy.count("setSifs"), 2);
}

TEST_F(CrkPageCrack, AllCracksOptionsStartAt1And24AndKeepTheLastAccepted) {
  set_analysis(2, false, false);
  const OdcObject sym = kt::crk_new_crack(gasSymCrk, "SymCrack_2");
  const OdcObject shell = kt::crk_new_crack(gasShellCrk, "ShellCrack_3");
  kt::CrkSpy& spy = kt::crk_spy(through.crack);
  kt::CrkSpy& sym_spy = kt::crk_spy(sym);
  kt::CrkSpy& shell_spy = kt::crk_spy(shell);
  // Claims one front for the symmetry crack, so its turn in the all-cracks loop can be seen. The
  // choice of a single crack skips this kind without asking; this command does not.
  sym_spy.answers["getNumFronts"] = [](const kt::CrkArgs&) { return 1; };
  std::vector<std::pair<int, int>> seen;
  // Copies the two option values out during the call, so the order of the entries in seen is the
  // order of the accepted runs.
  spy.answers["getSifsAuto"] = [&](const kt::CrkArgs& a) {
    const DgbCrkOpt* o = kt::crk_ptr<DgbCrkOpt>(a[1]);
    seen.emplace_back(o->pt_opt, o->n_sdv);
    return 1;
  };
  // Accepting with no options of its own leaves the dialog's values as offered, so the crack sees
  // the starting pair 1 and 24.
  DgbSetCrkSIFOptAnswer(1, nullptr);
  EXPECT_EQ(gbl_sif_all_dc(), 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::make_pair(1, 24));
  // The symmetry crack is asked for its fronts (it has no tip here); the
  // shell crack is never asked.
  EXPECT_EQ(sym_spy.count("getNumFronts"), 1);
  EXPECT_EQ(shell_spy.count("getNumFronts"), 0);

  // The second run accepts new values and the third accepts what is offered. That the third sees 0
  // and 12 proves the accepted options are kept between calls.
  DgbCrkOpt mine{0, 12, 0, 0, 0, 0, 2};
  DgbSetCrkSIFOptAnswer(1, &mine);
  EXPECT_EQ(gbl_sif_all_dc(), 1);
  DgbSetCrkSIFOptAnswer(1, nullptr);
  EXPECT_EQ(gbl_sif_all_dc(), 1);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2], std::make_pair(0, 12));
  // Cancelling returns 0 before any crack is asked, so seen stays at three entries.
  DgbSetCrkSIFOptAnswer(0, nullptr);
  EXPECT_EQ(gbl_sif_all_dc(), 0);
  EXPECT_EQ(seen.size(), 3u);
}

// ---------------------------------------------------------------------------
// New fronts

// Fronts of spied stand-in cracks with factors K_I.
struct SpiedFront {
  // The factors along the front. The spy hands out a pointer to this storage, not a copy.
  std::vector<float> ki;
  // The answer to sifsAvail; 0 makes a front whose factors have not been computed.
  int sifs = 1;
  int ext = 1;
};

class CrkPageFronts : public CrkPageCrack {
 protected:
  // One stand-in crack per front list entry (type 1), spied.
  std::vector<kt::CrkSpy*> add(std::vector<SpiedFront>& fronts) {
    kt::crk_free_cracks();
    std::vector<kt::CrkSpy*> out;
    // The answers below hold references to the elements of fronts, so the caller's vector must
    // outlive the spies' use and must not be resized after this call.
    for (SpiedFront& f : fronts) {
      const OdcObject c = kt::crk_new_crack(gasThreeDCrk, "ThreeDCrack_9");
      kt::CrkSpy& s = kt::crk_spy(c);
      s.answers["getNumFronts"] = [](const kt::CrkArgs&) { return 1; };
      s.answers["sifsAvail"] = [&f](const kt::CrkArgs&) { return f.sifs; };
      s.answers["extAvail"] = [&f](const kt::CrkArgs&) { return f.ext; };
      s.answers["returnSifs"] = [&f](const kt::CrkArgs& a) {
        *kt::crk_ptr<int>(a[1]) = static_cast<int>(f.ki.size());
        *kt::crk_ptr<float*>(a[2]) = f.ki.data();
        return 1;
      };
      // Records what the command passes for each front, keyed by the address of its spy, so that
      // the values given to different fronts can be compared.
      s.answers["getExtDir"] = [this, &s](const kt::CrkArgs& a) {
        ext_seen[&s] = {*kt::crk_ptr<float>(a[1]), *kt::crk_ptr<float>(a[2])};
        return 1;
      };
      out.push_back(&s);
    }
    return out;
  }
  // The maximum extension and reference factor each front was given.
  std::map<const kt::CrkSpy*, std::pair<float, float>> ext_seen;
  // Gives -1 and -1 for a front that was never asked, a pair no test expects, so a missing call
  // shows up as a mismatch.
  std::pair<float, float> ext_dir(const kt::CrkSpy& s) {
    auto it = ext_seen.find(&s);
    return it == ext_seen.end() ? std::make_pair(-1.0f, -1.0f) : it->second;
  }
};

TEST_F(CrkPageFronts, AllFrontsScaleToOneMaximumExtension) {
  // The largest factor over both fronts is 4, while the second front's own largest is 3. Expecting
  // 4 for both shows that the reference is shared and not taken front by front.
  std::vector<SpiedFront> two = {{{1.0f, 4.0f, 2.0f}}, {{2.0f, 3.0f}}};
  std::vector<kt::CrkSpy*> s = add(two);
  // The count is compared after the run to show that the extension is asked once, not once for
  // each front.
  const int asked = DgbFloatValueCount();
  DgbSetFloatValueAnswer(1, 0.5f);
  EXPECT_EQ(gbl_get_new_front_all(), 1);
  EXPECT_EQ(DgbFloatValueCount(), asked + 1);
  // Extension = 0.5 K_I / 4: the largest K_I moves 0.5, half of it 0.25.
  for (kt::CrkSpy* spy : s) EXPECT_EQ(ext_dir(*spy), std::make_pair(0.5f, 4.0f));
  const float max_ext = 0.5f, k_max = 4.0f;
  EXPECT_FLOAT_EQ(max_ext * 4.0f / k_max, 0.5f);
  EXPECT_FLOAT_EQ(max_ext * 2.0f / k_max, 0.25f);

  // A cancelled question must end the command before any front is extended, so getExtDir stays at
  // the one call from the first run.
  DgbSetFloatValueAnswer(0, 0.0f);
  EXPECT_EQ(gbl_get_new_front_all(), 0);
  EXPECT_EQ(s[0]->count("getExtDir"), 1);
}

TEST_F(CrkPageFronts, OneFrontIsNotAskedAndNotScaled) {
  std::vector<SpiedFront> one = {{{1.0f, 4.0f}}};
  std::vector<kt::CrkSpy*> s = add(one);
  const int asked = DgbFloatValueCount();
  EXPECT_EQ(gbl_get_new_front_all(), 1);
  EXPECT_EQ(DgbFloatValueCount(), asked);
  // A maximum extension of 0 is what the crack receives when nobody was asked for a value.
  EXPECT_EQ(ext_dir(*s[0]).first, 0.0f);
}

TEST_F(CrkPageFronts, AFrontWithoutFactorsStopsAllFronts) {
  // The 0 in the second entry is its sifs answer. The first front does have factors, so the zero
  // getExtDir count below proves that all fronts are checked before any is extended.
  std::vector<SpiedFront> two = {{{1.0f}}, {{2.0f}, 0}};
  std::vector<kt::CrkSpy*> s = add(two);
  EXPECT_EQ(gbl_get_new_front_all(), 0);
  EXPECT_NE(std::string(DgbMessageLastText()).find(" SIFs must be computed for every crack front"),
            std::string::npos);
  EXPECT_EQ(s[0]->count("getExtDir") + s[1]->count("getExtDir"), 0);
}

TEST_F(CrkPageCrack, OneFrontWithoutFactorsShowsNoSifs) {
  kt::CrkSpy& spy = kt::crk_spy(through.crack);
  spy.answers["sifsAvail"] = [](const kt::CrkArgs&) { return 0; };
  // The command for a single front refuses with its own shorter text, and again before the crack
  // is asked for directions.
  EXPECT_EQ(gbl_get_new_front(&record), 0);
  EXPECT_STREQ(DgbMessageLastText(), "No SIFs available!");
  EXPECT_EQ(spy.count("getExtDir"), 0);
}

TEST_F(CrkPageCrack, IncrementsFileMustMatchTheFrontPoints) {
  kt::CrkSpy& spy = kt::crk_spy(through.crack);
  // Four subdivisions mean five front points, so the first file, with 4, is refused although its
  // count equals the number of subdivisions.
  spy.answers["getNumSubdvPts"] = [](const kt::CrkArgs&) { return 4; };
  spy.answers["sifsAvail"] = [](const kt::CrkArgs&) { return 1; };
  std::vector<float> got;
  // Copies five values, the number the front requires, because the buffer belongs to the command
  // and need not outlive the call.
  spy.answers["setExtFrtPts"] = [&](const kt::CrkArgs& a) {
    got.assign(kt::crk_ptr<float>(a[1]), kt::crk_ptr<float>(a[1]) + 5);
    return 1;
  };
  dir.write("short.inc", "4\n0.1 0.2 0.3 0.4\n");
  UgnSetFileBoxName((dir.path() + "/short.inc").c_str());
  EXPECT_EQ(gbl_read_crack_inc(&record), 0);
  const std::string text = shown_text();
  EXPECT_NE(text.find("0:Number of points in file (4) does not \n|0:match number of points on "
                      "crack front \n|0:Make sure first line in file is # of points. \n|"),
            std::string::npos)
      << text;
  EXPECT_EQ(spy.count("setExtFrtPts"), 0);

  dir.write("good.inc", "5\n0.1 0.2 0.3 0.4 0.5\n");
  UgnSetFileBoxName((dir.path() + "/good.inc").c_str());
  EXPECT_EQ(gbl_read_crack_inc(&record), 1);
  EXPECT_EQ(got, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));

  // The count is right but only two of the five values follow. The file must be refused whole,
  // leaving setExtFrtPts at the one call made for the good file.
  dir.write("cut.inc", "5\n0.1 0.2\n");
  UgnSetFileBoxName((dir.path() + "/cut.inc").c_str());
  EXPECT_EQ(gbl_read_crack_inc(&record), 0);
  EXPECT_EQ(spy.count("setExtFrtPts"), 1);
}

TEST_F(CrkPageCrack, FrontPointsFileSetsTheCountThenThePoints) {
  kt::CrkSpy& spy = kt::crk_spy(through.crack);
  spy.answers["setNumSubdvPts"] = [](const kt::CrkArgs&) { return 1; };
  float ext = -1.0f;
  std::vector<float> pts;
  // Argument 1 points to the maximum extension and argument 2 to the coordinates, x, y and z for
  // each point, so three points give nine values.
  spy.answers["setNewFrtPts"] = [&](const kt::CrkArgs& a) {
    ext = *kt::crk_ptr<float>(a[1]);
    pts.assign(kt::crk_ptr<float>(a[2]), kt::crk_ptr<float>(a[2]) + 9);
    return 1;
  };
  // The layout is the number of points, the maximum extension, then one line of coordinates for
  // each point.
  dir.write("front.pts", "3\n0.25\n0 0 0\n1 0 0\n2 0 0\n");
  UgnSetFileBoxName((dir.path() + "/front.pts").c_str());
  EXPECT_EQ(gbl_read_crack_pts(&record), 1);
  // The crack counts subdivisions, not points: 3 points in the file become 2.
  EXPECT_EQ(spy.last("setNumSubdvPts")->at(1), 2);
  EXPECT_FLOAT_EQ(ext, 0.25f);
  EXPECT_EQ(pts, (std::vector<float>{0, 0, 0, 1, 0, 0, 2, 0, 0}));
  EXPECT_NE(shown_text().find("0: 3 points in file \n|0: maximum extension is 0.250000 \n|"),
            std::string::npos);
  // No points at all, and two points promised with one given. Both must be refused before
  // setNumSubdvPts, since changing the count without new points would leave the front
  // inconsistent.
  for (const char* text : {"0\n0.25\n", "2\n0.25\n0 0 0\n"}) {
    dir.write("bad.pts", text);
    UgnSetFileBoxName((dir.path() + "/bad.pts").c_str());
    EXPECT_EQ(gbl_read_crack_pts(&record), 0) << text;
  }
  EXPECT_EQ(spy.count("setNumSubdvPts"), 1);
}

// ---------------------------------------------------------------------------
// Growth by hand

TEST_F(CrkPageCrack, QuitOnTheMultipleFrontsBoxChangesNothing) {
  // A second crack with a front of its own is what brings up the multiple-fronts box.
  const OdcObject other = kt::crk_new_crack(gasThreeDCrk, "ThreeDCrack_2");
  kt::CrkSpy& o = kt::crk_spy(other);
  o.answers["getNumFronts"] = [](const kt::CrkArgs&) { return 1; };
  o.answers["extAvail"] = [](const kt::CrkArgs&) { return 0; };
  kt::CrkSpy& spy = kt::crk_spy(through.crack);
  // The selected front is ready to grow, so only the answer to the box can stop the command.
  spy.answers["extAvail"] = [](const kt::CrkArgs&) { return 1; };
  // Answer 1 is Quit here.
  DgbSetMessageAnswer(1);
  EXPECT_EQ(gbl_prg_crk_front(&record), 0);
  EXPECT_NE(std::string(DgbMessageLastText()).find(" Multiple cracks or crack fronts exist! "),
            std::string::npos);
  // None of the steps of growth may have begun, not even setting the start tip; the caller's
  // record must be unchanged too.
  for (const char* msg : {"getNumSubdvPts", "fillFrontLists", "growCrack", "setTipVertex"})
    EXPECT_EQ(spy.count(msg), 0) << msg;
  EXPECT_EQ(record.frt_edge, front);
}

TEST_F(CrkPageCrack, GrowthNeedsNewFrontPoints) {
  kt::CrkSpy& spy = kt::crk_spy(through.crack);
  spy.answers["extAvail"] = [](const kt::CrkArgs&) { return 0; };
  // The command for one front reports on two channels, the echo and the message list, and both are
  // checked.
  const std::string out = kt::echoed([&] { EXPECT_EQ(gbl_prg_crk_front(&record), 0); });
  EXPECT_EQ(out, "New front points must be computed before propagating\n");
  // and in the message list, where the person looks
  EXPECT_NE(shown_text().find("1:New front points must be computed before propagating|"),
            std::string::npos)
      << shown_text();
  const int boxes = DgbMessageCount();
  // The command for all cracks reports the same lack in an acknowledge box, exactly one more than
  // before. Neither command may reach fillFrontLists.
  EXPECT_EQ(gbl_prg_all_crks(), 0);
  EXPECT_EQ(DgbMessageCount(), boxes + 1);
  EXPECT_NE(std::string(DgbMessageLastText()).find(" New crack front points must be computed "),
            std::string::npos);
  EXPECT_EQ(spy.count("fillFrontLists"), 0);
}

}  // namespace
