// The attribute, meshing and STAGS run dialogs answered headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Dgb/dgb.h"
#include "Dgb/dgb_arbmesh.h"
#include "Dgb/dgb_attr.h"
#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_loads.h"
#include "Dgb/dgb_runstags.h"
#include "Dgb/dgb_subdiv.h"
#include "Uik/uikglobal.h"
#include "dgb_testing.h"

namespace {

// Scripts dialogs without a display: a test queues item, cell and button answers, calls the
// blocking dialog function, then checks the return value (1 for Accept, 0 for Cancel), the
// caller's record and the text journal. Answers are used up in the order queued, so those for a
// sub-dialog must stand between the item that opens it and the button that closes it. The layer
// tests add a pager callback that stores the shown layer and loads the next one, reaching its data
// through a global pointer that LayerRun sets and clears. The STAGS tests share a preset record
// whose name buffer belongs to the test.
bool journal_has(const std::string& text) { return DgbJournal().find(text) != std::string::npos; }

// A layered set as the pager sees it: the values handed over per layer.
struct Layers {
  // The defaults differ from layer to layer, so a value stored under the wrong layer shows up in
  // the checks.
  std::vector<float> thick{1.0f, 2.0f, 3.0f};
  std::vector<std::string> material{"a", "b", "c"};
  std::vector<std::pair<int, float>> handed;  // (new layer, thickness handed)
};
// The pager's signature has no room for client data, so the set travels through this pointer.
// LayerRun sets it for its own lifetime; load_layer and pager dereference it without a null check
// and must not run outside one.
Layers* layers_now = nullptr;
char set_name[] = "plate";

// Takes a zero-based layer and stores a one-based layer_num, so layer 1 is shown as 2. mp_name
// points into the string held by the set, not at a copy: replacing the set's vectors means calling
// this again.
void load_layer(dgbGP* rec, int layer) {
  rec->name = set_name;
  rec->num_layers = int(layers_now->thick.size());
  rec->layer_num = layer + 1;
  rec->thick = layers_now->thick[size_t(layer)];
  rec->mp_name = layers_now->material[size_t(layer)].data();
}

// Called while the record still holds the layer being left. With layer_num 1, thick 0.5 and
// new_layer 1 it logs {1, 0.5}, writes 0.5 to thick[0], then loads thick[1] and sets layer_num to
// 2.
void pager(dgbGP* rec, int new_layer) {
  // Must be read first, because load_layer at the end overwrites layer_num with the new layer.
  const int shown = rec->layer_num - 1;
  layers_now->handed.push_back({new_layer, rec->thick});
  layers_now->thick[size_t(shown)] = rec->thick;
  // A null material name is stored as an empty string, since assigning a null pointer to a
  // std::string is undefined.
  layers_now->material[size_t(shown)] = rec->mp_name ? rec->mp_name : "";
  load_layer(rec, new_layer);
}

// A run of the layer dialog over a set of layers, shown from the first.
struct LayerRun {
  dgb_test::Fresh fresh;
  Layers l;
  dgbGP rec{};
  // With three layers the resizes keep the defaults 1, 2, 3 and a, b, c; fewer cuts the tail, more
  // pads with 1.0 and "m". Sizing comes before load_layer because the record then points into
  // these strings, and layers_now must be set before it too.
  explicit LayerRun(int layers = 3, int first = 0) {
    l.thick.resize(size_t(layers), 1.0f);
    l.material.resize(size_t(layers), "m");
    layers_now = &l;
    load_layer(&rec, first);
  }
  ~LayerRun() { layers_now = nullptr; }
};

// Prev is expected to be sensitive when a layer lies below the shown one, Next when one lies
// above. Next, Next, Prev on three layers goes 1, 2, 3, 2 and ends with both sensitive; a single
// layer has neither.
TEST(DgbGP, LayerButtonsFollowTheShownLayer) {
  struct Case {
    int layers, first;
    std::vector<const char*> presses;
    bool prev, next;  // sensitivity after the presses
    int shown;        // layer number shown at the end
  } cases[] = {
      {1, 0, {}, false, false, 1},
      {3, 0, {}, false, true, 1},
      {3, 0, {"Next Layer", "Next Layer"}, true, false, 3},
      {3, 0, {"Next Layer", "Next Layer", "Prev Layer"}, true, true, 2},
      {3, 2, {"Prev Layer", "Prev Layer"}, false, true, 1},
      // A press of an insensitive button does nothing.
      {3, 0, {"Prev Layer"}, false, true, 1},
  };
  for (const Case& c : cases) {
    // The trace number packs count and start: 32 means three layers opened on the third. Cases
    // that differ just in their presses share a number.
    SCOPED_TRACE(c.layers * 10 + c.first);
    LayerRun run(c.layers, c.first);
    for (const char* p : c.presses) DgbAnswerButton(p);
    DgbAnswerButton("Accept");
    ASSERT_EQ(DgbBlockingGP(&run.rec, c.first, c.layers, pager), 1);
    // Button 1 is Prev and 2 is Next. The state is asked for after the dialog has returned, so it
    // is what the last run left behind.
    EXPECT_EQ(DgbGPButtonSensitive(1), c.prev ? 1 : 0) << DgbJournal();
    EXPECT_EQ(DgbGPButtonSensitive(2), c.next ? 1 : 0);
    EXPECT_EQ(run.rec.layer_num, c.shown);
  }
}

TEST(DgbGP, PagingHandsTheTypedValuesOverFirstAndCancelKeepsThem) {
  LayerRun run;
  // Assigning a new set replaces the strings that rec.mp_name points into, hence the reload on the
  // next line. layers_now stays valid because the object itself does not move.
  run.l = Layers{};  // thicknesses 1, 2, 3 and materials a, b, c
  load_layer(&run.rec, 0);
  const Layers& l = run.l;
  dgbGP& rec = run.rec;
  DgbAnswerItem(DGB_GP_THICK, "0.5");
  DgbAnswerItem(DGB_GP_MP_NAME, "steel");
  // The press makes the dialog call the pager with 0.5 and "steel" already in the record; the 7
  // typed afterwards belongs to layer 2 and is dropped by Cancel.
  DgbAnswerButton("Next Layer");
  DgbAnswerItem(DGB_GP_THICK, "7");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingGP(&rec, 0, 3, pager), 0);
  ASSERT_EQ(l.handed.size(), 1u);
  // The pair holds the zero-based new layer, 1, and the thickness typed for the layer being left.
  EXPECT_EQ(l.handed[0], (std::pair<int, float>{1, 0.5f}));
  EXPECT_FLOAT_EQ(l.thick[0], 0.5f);
  EXPECT_EQ(l.material[0], "steel");
  EXPECT_FLOAT_EQ(l.thick[1], 2.0f) << "the cancelled layer is not handed over";
  EXPECT_FLOAT_EQ(rec.thick, 1.0f) << "Cancel leaves the caller's record";
  // The new layer is shown with its own values: accepted untouched, they
  // come back as they were loaded.
  DgbAnswerButton("Next Layer");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingGP(&rec, 0, 3, pager), 1);
  EXPECT_EQ(rec.layer_num, 2);
  EXPECT_FLOAT_EQ(rec.thick, 2.0f);
  EXPECT_STREQ(rec.mp_name, "b");
}

// Name, layer count and layer number are typed over but must come back as loaded. The connection
// item is typed in the same run and does arrive, which proves the answers reached the dialog.
TEST(DgbGP, ShownOnlyFieldsAreNotTaken) {
  LayerRun run;
  dgbGP& rec = run.rec;
  DgbAnswerItem(DGB_GP_NAME, "renamed");
  DgbAnswerItem(DGB_GP_NUM_LAYERS, "9");
  DgbAnswerItem(DGB_GP_LAYER_NUM, "3");
  DgbAnswerItem(DGB_GP_CONN, "2");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingGP(&rec, 0, 3, pager), 1);
  EXPECT_STREQ(rec.name, "plate");
  EXPECT_EQ(rec.num_layers, 3);
  EXPECT_EQ(rec.layer_num, 1);
  EXPECT_EQ(rec.conn_low_layer, 2);
}

TEST(DgbCoordSys, RotationsChoiceKeepsAxesAndRotations) {
  dgb_test::Fresh fresh;
  char name[] = "frame";
  // Starts with the axes (1,0,0) and (0,1,0), zero rotations and vec_rot 0, so each edit below
  // changes a value the checks can tell apart.
  DgbCoordSys cs{name, 0, {0, 0, 0}, {1, 0, 0, 0, 1, 0}, {0, 0, 0}, 0};
  const struct {
    int item;
    const char* text;
  } edits[] = {{1, "2"}, {3, "tilted"}, {10, "-4"}, {11, "1"}, {16, "0.5"},
               {25, "0.25"}, {28, "30"}, {32, "-15"}};
  for (const auto& e : edits) DgbAnswerItem(e.item, e.text);
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingCoordSys(&cs), 1);
  EXPECT_EQ(cs.type, 2);
  EXPECT_STREQ(cs.name, "tilted");
  EXPECT_FLOAT_EQ(cs.origin[2], -4.0f);
  EXPECT_EQ(cs.vec_rot, 1);
  // The starting axes with two edits applied: item 16 sets local[1] to 0.5 and item 25 sets
  // local[5] to 0.25. Choosing rotations through item 11 must not clear them.
  const float local[6] = {1, 0.5f, 0, 0, 1, 0.25f};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(cs.local[i], local[i]) << i;
  EXPECT_FLOAT_EQ(cs.rot[0], 30.0f);
  EXPECT_FLOAT_EQ(cs.rot[2], -15.0f);
  EXPECT_TRUE(journal_has("  [0] LOCAL COORDINATE SYSTEM\n"));

  // Cancel after edits leaves the record.
  const DgbCoordSys before = cs;
  DgbAnswerItem(11, "0");
  DgbAnswerItem(6, "99");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingCoordSys(&cs), 0);
  // The byte comparison covers the name pointer as well as the numbers, but not the characters the
  // name points to.
  EXPECT_EQ(std::memcmp(&before, &cs, sizeof cs), 0);
}

// One Fresh serves five dialogs in a row, so each block must queue exactly the answers its own
// dialog uses up; a leftover would go to the next one.
TEST(DgbAttrDialogs, ItemsStoreIntoTheirFields) {
  dgb_test::Fresh fresh;
  // Cohesive surface.
  char coh_name[] = "glue";
  dgbCohSurf coh{coh_name, 19, 0, 1, 1, 1, 1, 1, 1};
  DgbAnswerItem(3, "1");
  DgbAnswerItem(5, "4");
  DgbAnswerItem(17, "0.3");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingCohSurf(&coh), 1);
  EXPECT_EQ(coh.mat_type, 1);
  EXPECT_EQ(coh.mat_id, 4);
  EXPECT_FLOAT_EQ(coh.beta, 0.3f);
  EXPECT_STREQ(coh.name, "glue");
  EXPECT_TRUE(journal_has("  [0] COHESIVE SURFACE DATA\n"));

  // Subdivision: every choice of the bias, the counts and the length.
  DgbSubDiv sdv{0, 1.0f, 4, 1, 1, 0};
  DgbAnswerItem(DGB_SUBDIV_OPT, "1");
  DgbAnswerItem(DGB_SUBDIV_BIAS, "2");
  DgbAnswerItem(DGB_SUBDIV_NUM, "6");
  DgbAnswerItem(DGB_SUBDIV_FIRST, "2");
  DgbAnswerItem(DGB_SUBDIV_LAST, "3");
  DgbAnswerItem(DGB_SUBDIV_LEN, "0.125");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingSubDiv(&sdv), 1);
  EXPECT_EQ(sdv.sdv_opt, 1);
  EXPECT_EQ(sdv.bias, 2);
  EXPECT_EQ(sdv.n_sdv, 6);
  EXPECT_EQ(sdv.ratio_first, 2);
  EXPECT_EQ(sdv.ratio_last, 3);
  EXPECT_FLOAT_EQ(sdv.len_sdv, 0.125f);

  // New set: fewer than one layer accepts as one.
  char gp_name[] = "geom_set_1";
  dgbNewGP ngp{gp_name, 1};
  DgbAnswerItem(DGB_GP_NEW_NAME, "skin");
  DgbAnswerItem(DGB_GP_NEW_LAYERS, "0");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingNewGP(&ngp), 1);
  EXPECT_STREQ(ngp.name, "skin");
  EXPECT_EQ(ngp.layers, 1);

  // Rotation and the tetrahedral factor.
  float angle = 10;
  DgbAnswerItem(2, "45");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingRotation(&angle), 1);
  EXPECT_FLOAT_EQ(angle, 45.0f);
  dgbArbTetMesh tet{0.5f};
  // The factor is typed but cancelled, so the caller keeps 0.5.
  DgbAnswerItem(2, "0.75");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingArbTetMesh(&tet), 0);
  EXPECT_FLOAT_EQ(tet.ref_factor, 0.5f);
}

TEST(DgbArbMesh, AnswerRoundTripsAndKeepsTheHiddenFlag) {
  dgb_test::Fresh fresh;
  // Differs from the record below in each position, so a field the dialog fails to store makes the
  // comparison fail.
  const DgbArbMesh want{0, 2.5f, 0.6f, 0, 1.25f, 3.0f, 0, 1, 3, 1, 0};
  DgbArbMesh rec{1, 1.0f, 0.8f, 1, 1.5f, 2.0f, 1, 0, 1, 0, 1};
  DgbSetArbMeshAnswer(1, &want);
  ASSERT_EQ(DgbBlockingArbMesh(&rec), 1);
  DgbArbMesh expect = want;
  // This flag is the one exception to the round trip: it must be 1 in the result whatever the
  // queued answer gives.
  expect.auto_mesh = 1;
  EXPECT_EQ(std::memcmp(&rec, &expect, sizeof rec), 0);
  EXPECT_TRUE(journal_has("  [7] 1\n")) << "the flags show as toggles";
}

// ---------------------------------------------------------------------------
// STAGS

DgbRunSTAGS preset(char* name) {
  DgbRunSTAGS r{};
  r.start_load_factor = 0.005f;
  r.load_factor_incre = 0.01f;
  r.max_load_factor = 1.0f;
  r.step_cut = 40;
  r.ctoa_angle = 6.0f;
  r.file_name = name;
  r.part_through_layer = 1;
  return r;
}

TEST(DgbRunSTAGS, SolutionChoiceOpensItsOptions) {
  struct Case {
    const char* solution;
    int record_corotation;
    const char* shown;  // the corotation the options open on
  } cases[] = {
      {"1", 0, "  [1] 1\n"},  // geom-linear: always non-corotational
      {"2", 0, "  [1] 0\n"},  // non-linear: the record's choice
      {"2", 1, "  [1] 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.solution) + std::to_string(c.record_corotation));
    dgb_test::Fresh fresh;
    char name[80] = "plate";
    DgbRunSTAGS run = preset(name);
    run.corotation = c.record_corotation;
    // Choosing the solution opens its options at once, so item 7 and the first Accept go to the
    // options dialog and the second Accept closes the run dialog.
    DgbAnswerItem(DGB_STAGS_SOLUTION, c.solution);
    DgbAnswerItem(7, "2.5");  // maximum load factor
    DgbAnswerButton("Accept");
    DgbAnswerButton("Accept");
    ASSERT_EQ(DgbBlockingRunSTAGS(&run, 80), 1);
    const std::string j = DgbJournal();
    const size_t opened = j.find("dialog SOLUTION OPTIONS\n");
    ASSERT_NE(opened, std::string::npos) << j;
    // Finds the first item 1 line after the options title and requires it to be the expected one.
    // Searching for the expected text alone could match a later line.
    EXPECT_EQ(j.find(c.shown, opened), j.find("  [1] ", opened)) << j;
    EXPECT_FLOAT_EQ(run.max_load_factor, 2.5f);
    EXPECT_EQ(run.solution, std::atoi(c.solution));
  }
}

TEST(DgbRunSTAGS, LinearElasticAndTogglesOffOpenNothing) {
  dgb_test::Fresh fresh;
  char name[80] = "plate";
  DgbRunSTAGS run = preset(name);
  // The criterion starts on with its own angle and distance, so the test can show that switching
  // it off clears the flag and leaves both numbers.
  run.CTOA_criterion = 1;
  run.ctoa_angle = 4.0f;
  run.ctoa_distance = 0.5f;
  for (int item : {DGB_STAGS_MATERIAL, DGB_STAGS_SOLUTION, DGB_STAGS_CTOA, DGB_STAGS_CONSTRAINT,
                   DGB_STAGS_RIVET, DGB_STAGS_PART_THROUGH})
    DgbAnswerItem(item, "0");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingRunSTAGS(&run, 80), 1);
  EXPECT_EQ(run.CTOA_criterion, 0);
  EXPECT_FLOAT_EQ(run.ctoa_angle, 4.0f);
  EXPECT_FLOAT_EQ(run.ctoa_distance, 0.5f);
  // The search starts at 1 to step over the run dialog's own entry at the start of the journal; a
  // later match would mean that a sub-dialog had opened.
  EXPECT_EQ(DgbJournal().find("dialog", 1), std::string::npos) << DgbJournal();
}

TEST(DgbRunSTAGS, PlasticSheetTakesTheFullRowsInOrder) {
  dgb_test::Fresh fresh;
  char name[80] = "plate";
  DgbRunSTAGS run = preset(name);
  run.num_vals = 1;
  run.stress[0] = 9;
  run.strain[0] = 9;
  DgbAnswerItem(DGB_STAGS_MATERIAL, "1");
  // The third row has no strain and is dropped, so 300 and 0.1 move up to index 2 and three points
  // remain. The record's old point (9, 9) is replaced by the first row.
  const char* cells[4][2] = {{"100", "0.001"}, {"200", "0.01"}, {"250", ""}, {"300", "0.1"}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 2; ++c) DgbAnswerCell(1, r + 1, c + 1, cells[r][c]);
  DgbAnswerButton("Accept");
  DgbAnswerButton("Cancel");  // the run dialog: the curve stays
  EXPECT_EQ(DgbBlockingRunSTAGS(&run, 80), 0);
  ASSERT_EQ(run.num_vals, 3);
  const float stress[3] = {100, 200, 300}, strain[3] = {0.001f, 0.01f, 0.1f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(run.stress[i], stress[i]);
    EXPECT_FLOAT_EQ(run.strain[i], strain[i]);
  }
  // Accepting the sheet wrote the curve straight into the record, whereas the material choice
  // waits for the run dialog's Accept and is lost with its Cancel.
  EXPECT_EQ(run.material, 0) << "the run dialog's own items are not stored on Cancel";
  // The sheet showed the record's point with "%f".
  EXPECT_TRUE(journal_has("dialog Stress/Strain Curve Data\n"));
}

// Runs the dialog on two records in turn. Had a sub-dialog held on to the first record, the edits
// of the second run would turn up in a.
TEST(DgbRunSTAGS, SubDialogsWriteIntoTheRecordOfTheCurrentCall) {
  dgb_test::Fresh fresh;
  char name_a[80] = "a", name_b[80] = "b";
  DgbRunSTAGS a = preset(name_a), b = preset(name_b);
  DgbAnswerItem(DGB_STAGS_RIVET, "1");
  DgbAnswerItem(1, "2");
  DgbAnswerButton("Accept");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingRunSTAGS(&a, 80), 1);
  DgbAnswerItem(DGB_STAGS_CONSTRAINT, "1");
  DgbAnswerItem(2, "1");   // displacement x fixed
  DgbAnswerItem(12, "1");  // rotation z fixed
  DgbAnswerButton("Accept");
  DgbAnswerItem(DGB_STAGS_PART_THROUGH, "1");
  DgbAnswerItem(2, "3");
  DgbAnswerButton("Accept");
  DgbAnswerItem(DGB_STAGS_FILE_NAME, "b2");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingRunSTAGS(&b, 80), 1);
  EXPECT_EQ(a.rivet_ptn_opt, 2);
  EXPECT_EQ(b.rivet_ptn_opt, 0);
  // Item 2 sets fix[0] and item 12 sets fix[5]; the four between them stay free.
  const int fix[6] = {1, 0, 0, 0, 0, 1};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(b.fix[k], fix[k]) << k;
    EXPECT_EQ(a.fix[k], 0) << k;
  }
  EXPECT_EQ(b.part_through_layer, 3);
  EXPECT_EQ(a.part_through_layer, 1);
  EXPECT_STREQ(name_b, "b2") << "the name is written into the caller's buffer";
  EXPECT_EQ(b.file_name, name_b);
}

// At namespace scope because the hook below is a lambda without captures.
std::vector<std::string> messages;
TEST(DgbRunSTAGS, NameLongerThanTheBufferIsRefused) {
  dgb_test::Fresh fresh;
  UikMessageHook saved = uikglobal.gbl_message;
  uikglobal.gbl_message = [](int, const char* text) { messages.push_back(text); };
  // The size passed to the dialog is 8, while the typed name needs 18 characters and a terminator.
  // Accept then returns 0 and stores nothing, not even the load system chosen before it.
  char name[8] = "plate";
  DgbRunSTAGS run = preset(name);
  DgbAnswerItem(DGB_STAGS_LOAD_SYSTEM, "1");
  DgbAnswerItem(DGB_STAGS_FILE_NAME, "a_much_longer_name");
  DgbAnswerButton("Accept");
  EXPECT_EQ(DgbBlockingRunSTAGS(&run, 8), 0);
  // Restored ahead of the checks, as a failing ASSERT leaves the test at once and would keep the
  // hook installed.
  uikglobal.gbl_message = saved;
  EXPECT_STREQ(name, "plate");
  EXPECT_EQ(run.load_system, 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "The model name is too long.");
}

TEST(DgbRunSTAGS, QueuedAnswerReachesEveryField) {
  dgb_test::Fresh fresh;
  char name[80] = "plate";
  DgbRunSTAGS want = preset(name);
  char typed[] = "wing";
  want.file_name = typed;
  want.load_system = 1;
  want.material = 1;
  want.num_vals = 2;
  want.stress[0] = 1, want.strain[0] = 2, want.stress[1] = 3, want.strain[1] = 4;
  // Option 2 opens on the record's corotation, whereas option 1 would open on 1 regardless and so
  // hide whether the answer's value arrived.
  want.solution = 2;
  want.corotation = 1;
  want.cpu_time = 60;
  want.global_contraint = 1;
  want.fix[4] = 1;
  want.CTOA_criterion = 1;
  want.ctoa_distance = 0.75f;
  want.rivet_pattern = 1;
  want.rivet_ptn_opt = 1;
  want.part_through = 1;
  want.part_through_layer = 2;
  DgbRunSTAGS run = preset(name);
  // A single call queues the whole record, sub-dialog fields included. Values equal to the preset,
  // such as step_cut 40 and ctoa_angle 6, must come through unchanged.
  DgbSetRunSTAGSAnswer(1, &want);
  ASSERT_EQ(DgbBlockingRunSTAGS(&run, 80), 1) << DgbJournal();
  // The text of the answer is copied into the caller's buffer; the record must not end up pointing
  // at the answer's own string.
  EXPECT_EQ(run.file_name, name);
  EXPECT_STREQ(name, "wing");
  EXPECT_EQ(run.load_system, 1);
  EXPECT_EQ(run.material, 1);
  ASSERT_EQ(run.num_vals, 2);
  EXPECT_FLOAT_EQ(run.stress[1], 3.0f);
  EXPECT_FLOAT_EQ(run.strain[1], 4.0f);
  EXPECT_EQ(run.solution, 2);
  EXPECT_EQ(run.corotation, 1);
  EXPECT_EQ(run.cpu_time, 60);
  EXPECT_EQ(run.step_cut, 40);
  EXPECT_EQ(run.global_contraint, 1);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(run.fix[k], k == 4 ? 1 : 0) << k;
  EXPECT_EQ(run.CTOA_criterion, 1);
  EXPECT_FLOAT_EQ(run.ctoa_angle, 6.0f);
  EXPECT_FLOAT_EQ(run.ctoa_distance, 0.75f);
  EXPECT_EQ(run.rivet_pattern, 1);
  EXPECT_EQ(run.rivet_ptn_opt, 1);
  EXPECT_EQ(run.part_through, 1);
  EXPECT_EQ(run.part_through_layer, 2);
}

}  // namespace
