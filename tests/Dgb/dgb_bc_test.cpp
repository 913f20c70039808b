// The boundary-condition dialogs headless: the layer buttons, the layer
// hook, the set, response-set and coordinate-system choices on the working
// copy, what Accept, Cancel and the show dialogs hand back, the new and
// set dialogs, the pick list and the window of all BCs.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Dgb/dgb_bc.h"
#include "Dgb/dgb_hook.h"
#include "dgb_testing.h"

namespace {

using dgb_test::Fresh;

// Face and edge items.
enum { NAME = 2, LAYER = 4, CS_LABEL = 6, CS = 7, SET = 9, MRP = 11 };
int trac_item(int i) { return i < 3 ? 13 + 3 * i : 21 + 2 * (i - 3); }
int value_item(int i) { return i < 3 ? 14 + 3 * i : 22 + 2 * (i - 3); }

// What the fake tables answer and what the dialogs asked.
struct Tables {
  int set_pick = -1;  // -1: the list is cancelled
  int mrp_pick = -1;
  int cs_pick = 0;
  std::vector<std::pair<int, int>> shown;  // kind, position
  std::vector<std::string> names[4];
} tables;

void fake_lists() {
  tables = Tables();
  dgb_bc_lists.pick_bc_set = [](int* id) {
    if (tables.set_pick < 0) return 0;
    *id = tables.set_pick;
    return 1;
  };
  dgb_bc_lists.bc_set_name = [](int id) { return "set " + std::to_string(id); };
  dgb_bc_lists.pick_mrp = [](int* num) {
    if (tables.mrp_pick < 0) return 0;
    *num = tables.mrp_pick;
    return 1;
  };
  dgb_bc_lists.mrp_name = [](int num) { return "resp" + std::to_string(num) + ".mrp"; };
  dgb_bc_lists.pick_cs = [] { return tables.cs_pick; };
  dgb_bc_lists.cs_name = [](int cs) { return cs == 3 ? std::string("cyl") : std::string(); };
  dgb_bc_lists.bc_names = [](int kind) { return tables.names[kind]; };
  dgb_bc_lists.show_bc = [](int kind, int position) { tables.shown.push_back({kind, position}); };
}

// The last journal line that starts with the prefix (its rest), or "none".
std::string last_journal(const std::string& prefix) {
  std::istringstream in(DgbJournal());
  std::string line, found = "none";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) found = line.substr(prefix.size());
  return found;
}
bool journal_has(const std::string& line) {
  return ("\n" + DgbJournal()).find("\n" + line + "\n") != std::string::npos;
}

dgbBCface face_record() {
  static char name[] = "loads";
  dgbBCface r{};
  r.name = name;
  r.num_layers = 3;
  r.layer_num = 1;
  r.cs_num = -1;
  r.bc_setid = 2;
  r.mrp_num = -1;
  r.disp_trac0 = 1;
  r.unif0 = 1.5f;
  return r;
}

TEST(DgbBC, LayerButtonsFollowTheLayerShown) {
  fake_lists();
  struct Case {
    int cur, layers, next_presses, prev_presses;
    const char* prev;
    const char* next;
  } cases[] = {
      {0, 1, 0, 0, "0", "0"},  // one layer: both insensitive
      {0, 3, 0, 0, "0", "1"},  // three at the first: only Next
      {0, 3, 1, 0, "1", "1"},  // the middle one: both
      {0, 3, 2, 0, "1", "0"},  // the last: only Prev
      {0, 3, 3, 0, "1", "0"},  // a press on the insensitive Next changes nothing
      {2, 3, 0, 2, "0", "1"},  // back to the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.layers) + " layers from " + std::to_string(c.cur));
    Fresh fresh;
    dgbBCface r = face_record();
    for (int i = 0; i < c.next_presses; ++i) DgbAnswerButton("Next Layer");
    for (int i = 0; i < c.prev_presses; ++i) DgbAnswerButton("Prev Layer");
    DgbAnswerButton("Cancel");
    EXPECT_EQ(DgbBlockingFaceBC(&r, c.cur, c.layers, nullptr), 0);
    EXPECT_EQ(last_journal("  sensitive Prev Layer "), c.prev);
    EXPECT_EQ(last_journal("  sensitive Next Layer "), c.next);
  }
}

// The layer hook's calls: the values it was handed and the layer asked.
struct HookCall {
  float unif0;
  int disp_trac0;
  int layer;
};
std::vector<HookCall> hook_calls;
void hook(dgbBCface* r, int layer) {
  hook_calls.push_back({r->unif0, r->disp_trac0, layer});
  r->unif0 = 10.0f * float(layer);  // the new layer's value
  r->layer_num = layer + 1;
}

TEST(DgbBC, LayerChangeHandsTheTypedValuesToTheHookFirst) {
  fake_lists();
  Fresh fresh;
  hook_calls.clear();
  dgbBCface r = face_record();
  DgbAnswerItem(value_item(0), "2.5");
  DgbAnswerItem(trac_item(0), "0");
  DgbAnswerButton("Next Layer");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingFaceBC(&r, 0, 3, hook), 0);
  ASSERT_EQ(hook_calls.size(), 1u);  // Cancel calls it no more
  EXPECT_FLOAT_EQ(hook_calls[0].unif0, 2.5f);
  EXPECT_EQ(hook_calls[0].disp_trac0, 0);
  EXPECT_EQ(hook_calls[0].layer, 1);
  EXPECT_FLOAT_EQ(r.unif0, 1.5f);  // cancelled: the record as it was

  // Accepted on the second layer: its shown values reach the record.
  hook_calls.clear();
  DgbAnswerButton("Next Layer");
  DgbAnswerItem(value_item(5), "-4");
  DgbAnswerButton("Accept");
  EXPECT_EQ(DgbBlockingFaceBC(&r, 0, 3, hook), 1);
  EXPECT_EQ(hook_calls.size(), 1u);
  EXPECT_FLOAT_EQ(r.unif0, 10.0f);
  EXPECT_FLOAT_EQ(r.unif5, -4.0f);
  EXPECT_EQ(r.layer_num, 2);
}

TEST(DgbBC, ChoicesReachTheRecordOnlyOnAccept) {
  fake_lists();
  Fresh fresh;
  dgbBCface r = face_record();
  // The labels as the dialog opens.
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingFaceBC(&r, 0, 1, nullptr), 0);
  EXPECT_TRUE(journal_has("  [9] set 2")) << DgbJournal();
  EXPECT_TRUE(journal_has("  [11] no MRP"));
  EXPECT_TRUE(journal_has("  [6] default global sys"));

  // A response set and a BC set chosen, then Cancel: nothing changes.
  tables.mrp_pick = 4;
  tables.set_pick = 0;
  DgbJournalClear();
  DgbAnswerItem(MRP, "");
  DgbAnswerItem(SET, "");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingFaceBC(&r, 0, 1, nullptr), 0);
  EXPECT_EQ(last_journal("  [11] "), "resp4.mrp");
  EXPECT_EQ(last_journal("  [9] "), "set 0");
  EXPECT_EQ(r.mrp_num, -1);
  EXPECT_EQ(r.bc_setid, 2);

  // The same, accepted.
  DgbAnswerItem(MRP, "");
  DgbAnswerItem(SET, "");
  DgbAnswerButton("Accept");
  EXPECT_EQ(DgbBlockingFaceBC(&r, 0, 1, nullptr), 1);
  EXPECT_EQ(r.mrp_num, 4);
  EXPECT_EQ(r.bc_setid, 0);

  // A list closed without a choice leaves the working copy alone.
  tables.mrp_pick = -1;
  DgbAnswerItem(MRP, "");
  DgbAnswerButton("Accept");
  EXPECT_EQ(DgbBlockingFaceBC(&r, 0, 1, nullptr), 1);
  EXPECT_EQ(r.mrp_num, 4);
}

TEST(DgbBC, UserDefinedSystem) {
  fake_lists();
  struct Case {
    int pick;           // what the system list answers (0: closed)
    int cs_num;         // stored on Accept
    const char* label;  // item 6 at the end
  } cases[] = {{0, 0, "default local sys"}, {3, 3, "cyl"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pick);
    Fresh fresh;
    tables.cs_pick = c.pick;
    dgbBCface r = face_record();
    r.global_local = 1;
    DgbAnswerItem(CS, "2");
    DgbAnswerButton("Accept");
    EXPECT_EQ(DgbBlockingEdgeBC(&r, 0, 1, nullptr), 1);
    EXPECT_EQ(r.global_local, 2);
    EXPECT_EQ(r.cs_num, c.cs_num);
    EXPECT_EQ(last_journal("  [6] "), c.label);
  }
  // Back to global: the label follows, the system number stays.
  Fresh fresh;
  dgbBCface r = face_record();
  r.global_local = 2;
  r.cs_num = 3;
  DgbAnswerItem(CS, "0");
  DgbAnswerButton("Accept");
  EXPECT_EQ(DgbBlockingFaceBC(&r, 0, 1, nullptr), 1);
  EXPECT_TRUE(journal_has("  [6] cyl"));
  EXPECT_EQ(last_journal("  [6] "), "default global sys");
  EXPECT_EQ(r.global_local, 0);
  EXPECT_EQ(r.cs_num, 3);
}

TEST(DgbBC, ShowDialogsStoreNothingAndNameNoSystemForMinusOne) {
  fake_lists();
  Fresh fresh;
  hook_calls.clear();
  dgbBCface r = face_record();
  r.global_local = 2;
  r.cs_num = -1;
  tables.mrp_pick = 4;
  DgbAnswerItem(value_item(0), "99");
  DgbAnswerItem(MRP, "");  // no choice is attached in a display
  DgbAnswerButton("Next Layer");
  DgbAnswerButton("Dismiss");
  EXPECT_EQ(DgbBlockingShowFaceBC(&r, 2, hook), 0);
  EXPECT_TRUE(journal_has("  [6] default global sys")) << DgbJournal();
  EXPECT_EQ(last_journal("  [11] "), "no MRP");
  ASSERT_EQ(hook_calls.size(), 1u);
  EXPECT_EQ(hook_calls[0].layer, 1);
  EXPECT_FLOAT_EQ(r.unif0, 1.5f);
  EXPECT_EQ(r.mrp_num, -1);
}

TEST(DgbBC, VertexDialogHasNoResponseSet) {
  fake_lists();
  Fresh fresh;
  static char name[] = "pin";
  dgbBCvt r{};
  r.name = name;
  r.bc_setid = 1;
  r.num_layers = 1;
  tables.set_pick = 5;
  // Items from 10 on sit two lower than in the face dialog.
  DgbAnswerItem(SET, "");
  DgbAnswerItem(12, "0.25");  // x value
  DgbAnswerItem(11, "0");     // x displacement
  DgbAnswerItem(24, "7");     // rz value
  DgbAnswerButton("Accept");
  EXPECT_EQ(DgbBlockingVertBC(&r, 0, 1, nullptr), 1);
  EXPECT_EQ(r.bc_setid, 5);
  EXPECT_FLOAT_EQ(r.unif0, 0.25f);
  EXPECT_EQ(r.disp_trac0, 0);
  EXPECT_FLOAT_EQ(r.unif5, 7.0f);
  EXPECT_FALSE(journal_has("  [11] no MRP"));
  EXPECT_TRUE(journal_has("dialog BOUNDARY CONDITIONS FOR A VERTEX"));
}

TEST(DgbBC, ModelDialog) {
  fake_lists();
  Fresh fresh;
  static char name[] = "spin";
  dgbBCmodel r{name, 1, 0, 0, 0, 0, 0, 0, 0, -1};
  tables.mrp_pick = 2;
  DgbAnswerItem(5, "1");      // rotation
  DgbAnswerItem(10, "3.5");   // omega y
  DgbAnswerItem(19, "-9.8");  // gravity z
  DgbAnswerItem(21, "");      // the response set
  DgbAnswerButton("Accept");
  EXPECT_EQ(DgbBlockingModelBC(&r, nullptr), 1);
  EXPECT_EQ(r.model_bc, 1);
  EXPECT_FLOAT_EQ(r.y_rot, 3.5f);
  EXPECT_FLOAT_EQ(r.z_acc, -9.8f);
  EXPECT_EQ(r.mrp_num, 2);
  EXPECT_EQ(r.bc_setid, 1);

  DgbAnswerItem(7, "1");
  DgbAnswerButton("Dismiss");
  EXPECT_EQ(DgbBlockingShowModelBC(&r), 0);
  EXPECT_FLOAT_EQ(r.y_rot, 3.5f);
  EXPECT_EQ(last_journal("  [21] "), "resp2.mrp");
}

TEST(DgbBC, NewAndSetDialogs) {
  Fresh fresh;
  struct Case {
    int (*dialog)(dgbNewBC*);
    const char* title;
    const char* layers;  // null: the dialog has no layer field
    const char* name;
    int stored_layers;
  } cases[] = {
      {DgbBlockingNewFaceBC, "NEW FACE BOUNDARY CONDITION", "3", "unknown", 3},
      {DgbBlockingNewEdgeBC, "NEW EDGE BOUNDARY CONDITION", "0", "unknown", 1},
      {DgbBlockingNewVertBC, "NEW VERTEX BOUNDARY CONDITION", "-2", "unknown", 1},
      {DgbBlockingNewModelBC, "NEW MODEL BOUNDARY CONDITION", nullptr, "model_bc", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    DgbJournalClear();
    dgbNewBC r{nullptr, 0};
    if (c.layers) DgbAnswerItem(4, c.layers);
    DgbAnswerButton("Accept");
    EXPECT_EQ(c.dialog(&r), 1);
    EXPECT_STREQ(r.name, c.name);  // the default name, as none was given
    EXPECT_EQ(r.layers, c.stored_layers);
    EXPECT_TRUE(journal_has(std::string("dialog ") + c.title));
  }
  dgbNewBC r{nullptr, 2};
  DgbAnswerItem(2, "typed");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingNewFaceBC(&r), 0);
  EXPECT_EQ(r.name, nullptr);

  DgbBCSet set{nullptr};
  DgbAnswerButton("Accept");
  EXPECT_EQ(DgbBlockingBCSet(&set), 1);
  EXPECT_STREQ(set.name, "default BC set");
  DgbAnswerItem(2, "loads 2");
  DgbAnswerButton("Accept");
  EXPECT_EQ(DgbBlockingBCSet(&set), 1);
  EXPECT_STREQ(set.name, "loads 2");
}

TEST(DgbBC, PickList) {
  Fresh fresh;
  const char* const none[] = {nullptr};
  DgbList empty{"0 face bc's attached", none, 7};
  DgbAnswerItem(1, "0");  // no entry to choose
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingList(&empty), 0);
  EXPECT_EQ(empty.pick, 7);
  EXPECT_TRUE(journal_has("  [0] 0 face bc's attached"));

  const char* const names[] = {"a", "b", "c", nullptr};
  DgbList list{"3 face bc's attached", names, -1};
  DgbAnswerItem(1, "5");  // outside the list: ignored
  DgbAnswerItem(1, "2");
  EXPECT_EQ(DgbBlockingList(&list), 1);
  EXPECT_EQ(list.pick, 2);
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingList(&list), 0);
  EXPECT_EQ(list.pick, 2);
}

TEST(DgbBC, WindowOfAllBCs) {
  fake_lists();
  Fresh fresh;
  tables.names[DGB_BC_MODEL] = {"m"};
  tables.names[DGB_BC_FACE] = {"f1", "f2"};
  DgbAnswerItem(6, "1");  // the second face BC
  DgbAnswerItem(5, "3");  // past the model list: ignored
  DgbAnswerItem(5, "0");
  DgbAnswerButton("Cancel");
  DgbBCshow();
  EXPECT_EQ(tables.shown, (std::vector<std::pair<int, int>>{{DGB_BC_FACE, 2}, {DGB_BC_MODEL, 1}}));
  EXPECT_EQ(DgbBCshowNames(DGB_BC_FACE), (std::vector<std::string>{"f1", "f2"}));
  EXPECT_TRUE(DgbBCshowNames(DGB_BC_VERT).empty());
  EXPECT_TRUE(journal_has("dialog SHOW BOUNDARY CONDITIONS"));

  // Filled anew on the next call.
  tables.names[DGB_BC_FACE] = {"f3"};
  DgbAnswerButton("Cancel");
  DgbBCshow();
  EXPECT_EQ(DgbBCshowNames(DGB_BC_FACE), (std::vector<std::string>{"f3"}));
}

}  // namespace
