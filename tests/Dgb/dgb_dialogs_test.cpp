// The value dialogs and the message box run headless from queued answers:
// what they store on Accept, what Cancel leaves, the journal, and the rule
// for dialogs nobody answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Dgb/dgb.h"
#include "Dgb/dgb_crkjint.h"
#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_message.h"
#include "Utl/utl_echo.h"
#include "support/tmpdir.h"

namespace {

// Every dialog of this program that no test answers is a test failure.
std::vector<std::string> unanswered_titles;
// A test raises this just before a call it wants to stay unanswered and lowers it after. Fresh
// does not reset it, so a test that left it true would silence the failure for the tests that
// follow.
bool expect_unanswered = false;
// The title is recorded in both cases, so a test can count the calls. ADD_FAILURE is not fatal:
// the dialog call goes on and returns its value to the test.
void on_unanswered(const char* title) {
  unanswered_titles.push_back(title);
  if (!expect_unanswered) ADD_FAILURE() << "dialog without an answer: " << title;
}

class HookEnvironment : public ::testing::Environment {
public:
  void SetUp() override { DgbSetUnansweredHook(on_unanswered); }
  void TearDown() override { DgbSetUnansweredHook(nullptr); }
};
// The initialiser runs before main, so the environment is registered by the time the tests start.
// googletest owns the object and deletes it, which is why nothing here does.
const auto* hook_env = ::testing::AddGlobalTestEnvironment(new HookEnvironment);

// Gives a test an empty queue, journal and title list. The destructor turns each answer left over
// into a failure, then drops it so that it cannot answer a dialog of the next test. It leaves
// batch_run and expect_unanswered alone.
struct Fresh {
  Fresh() {
    DgbAnswerClear();
    DgbJournalClear();
    unanswered_titles.clear();
  }
  ~Fresh() {
    EXPECT_EQ(DgbAnswersLeft(), 0) << "answers not taken";
    DgbAnswerClear();
  }
};

// The result is the index of the pressed button, so "No" in {"Yes", "No"} gives 1. A null and an
// empty button list both offer "Acknowledge" as index 0. In batch mode a message without buttons
// counts as acknowledged, 0, while a question gives -1.
TEST(DgbMessage, ButtonsAcknowledgeBatchAndUnanswered) {
  const char* lines[] = {"Crack 2 is not closed.", "Delete it?", nullptr};
  const char* yes_no[] = {"Yes", "No", nullptr};
  const char* none[] = {nullptr};
  struct Case {
    const char* const* buttons;
    const char* press;  // null: no answer
    int batch;
    int expect;
  } cases[] = {
      {yes_no, "No", 0, 1},         {yes_no, "Yes", 0, 0},
      {nullptr, "Acknowledge", 0, 0}, {none, "Acknowledge", 0, 0},
      {yes_no, nullptr, 1, -1},     {nullptr, nullptr, 1, 0},
      {yes_no, nullptr, 0, -1},     {yes_no, "Maybe", 0, -1},
  };
  for (const Case& c : cases) {
    Fresh fresh;
    const int saved = batch_run;
    batch_run = c.batch;
    // Batch mode must not reach the hook. Outside it the hook is due when nothing is queued, or
    // when the queued label is not on the message, as with "Maybe". That wrong label must still be
    // taken from the queue, or the check in Fresh's destructor fails.
    expect_unanswered = !c.batch && (!c.press || std::strcmp(c.press, "Maybe") == 0);
    if (c.press) DgbAnswerButton(c.press);
    EXPECT_EQ(DgbBlockingMessage(lines, c.buttons), c.expect) << (c.press ? c.press : "-");
    // The expectations above are not fatal, so this restore is reached even when one fails.
    batch_run = saved;
    EXPECT_EQ(unanswered_titles.size(), expect_unanswered ? 1u : 0u);
    expect_unanswered = false;
    if (c.press && c.expect >= 0 && !c.batch) {
      EXPECT_EQ(DgbJournal(), std::string("message\n  Crack 2 is not closed.\n  Delete it?\n"
                                          "  button ") + c.press + "\n");
    }
  }
}

// A nested dialog, opened while another one is answered, takes the answers
// that follow in the queue.
TEST(DgbMessage, IndexAnswersTakenInQueueOrder) {
  Fresh fresh;
  const char* lines[] = {"?", nullptr};
  const char* abc[] = {"a", "b", "c", nullptr};
  DgbSetMessageAnswer(2);
  DgbAnswerButton("a");
  EXPECT_EQ(DgbBlockingMessage(lines, abc), 2);
  EXPECT_EQ(DgbBlockingMessage(lines, abc), 0);
}

// The caption outlives the call: the second dialog sets "Group Name:" and the third, with a null
// caption, shows it again. The "No Name" check therefore has to come before any call that passes a
// caption.
TEST(DgbName, CaptionKeptWhenNullAndTextOwnedByTheDialog) {
  Fresh fresh;
  char initial[] = "group_1";
  DgbName rec{initial, nullptr};
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingName(&rec), 1);
  EXPECT_NE(DgbJournal().find("[0] No Name\n  [1] group_1\n"), std::string::npos);
  EXPECT_STREQ(rec.name, "group_1");
  EXPECT_NE(rec.name, initial);  // the dialog's copy
  EXPECT_STREQ(rec.dialog_name, "No Name");

  char caption[] = "Group Name:";
  DgbName second{initial, caption};
  DgbAnswerItem(1, "SKIN");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingName(&second), 1);
  EXPECT_STREQ(second.name, "SKIN");
  EXPECT_STREQ(initial, "group_1");

  DgbJournalClear();
  DgbName third{initial, nullptr};
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingName(&third), 0);
  EXPECT_NE(DgbJournal().find("[0] Group Name:\n"), std::string::npos);
  // Cancel does not write the caption back, unlike the first Accept, which filled in dialog_name.
  EXPECT_EQ(third.dialog_name, nullptr);

  std::string kept;
  DgbSetNameAnswer(1, "WING");
  ASSERT_EQ(DgbBlockingName("Component Name:", "", &kept), 1);
  EXPECT_EQ(kept, "WING");
}

// One row per dialog: the edits of an answer, and the record the dialog
// should store from them.
struct ValueCase {
  const char* title;
  std::vector<std::pair<int, const char*>> edits;
  // The untyped pointer lets one loop drive four record types. Each lambda casts back to the type
  // whose bytes start and after hold, so the three must agree.
  std::function<int(void*)> run;
  std::vector<unsigned char> start;  // the record before
  std::vector<unsigned char> after;  // the record after Accept
};

// Comparing whole records as bytes also catches a change to a field that no edit named. T has to
// be trivially copyable for the memcpy.
template <class T>
std::vector<unsigned char> bytes(const T& t) {
  std::vector<unsigned char> b(sizeof t);
  std::memcpy(b.data(), &t, sizeof t);
  return b;
}

std::vector<ValueCase> value_cases() {
  return {
      {"Coordinates",
       {{2, "1.5"}, {4, "-2"}, {6, "1e-7"}},
       [](void* r) { return DgbBlockingCoordinates((DgbCoordinates*)r); },
       bytes(DgbCoordinates{0, 0, 0}),
       bytes(DgbCoordinates{1.5f, -2.0f, 1e-7f})},
      {"Patch",
       {{1, "2"}, {3, "6"}},
       [](void* r) { return DgbBlockingPatch((DgbPatch*)r); },
       bytes(DgbPatch{0, 4}),
       bytes(DgbPatch{2, 6})},
      {"Scale Limits",
       {{2, "-3.25"}, {4, "abc"}},  // no number: the value stays
       [](void* r) { return DgbBlockingScaleLimits((DgbScaleLimits*)r); },
       bytes(DgbScaleLimits{1, 8}),
       bytes(DgbScaleLimits{-3.25f, 8})},
      {"End KALVERN",
       {{3, "1"}, {4, "1"}},
       [](void* r) { return DgbBlockingEndKalve((DgbEndKalve*)r); },
       bytes(DgbEndKalve{0, 0}),
       bytes(DgbEndKalve{1, 1})},
  };
}

TEST(DgbValueDialogs, AcceptStoresCancelLeavesTheRecordAndTheNextCallShowsIt) {
  for (ValueCase& c : value_cases()) {
    SCOPED_TRACE(c.title);
    Fresh fresh;
    std::vector<unsigned char> rec = c.start;
    for (auto& [item, text] : c.edits) DgbAnswerItem(item, text);
    DgbAnswerButton("Cancel");
    EXPECT_EQ(c.run(rec.data()), 0);
    EXPECT_EQ(rec, c.start);
    // Shown again, the dialog loads the record, not the typed values.
    DgbJournalClear();
    // Accept with no edits would store the typed values if the cancelled call had left them in the
    // dialog.
    DgbAnswerButton("Accept");
    EXPECT_EQ(c.run(rec.data()), 1);
    EXPECT_EQ(rec, c.start);
    EXPECT_EQ(DgbJournal().rfind("dialog " + std::string(c.title), 0), 0u);
    for (auto& [item, text] : c.edits) DgbAnswerItem(item, text);
    DgbAnswerButton("Accept");
    EXPECT_EQ(c.run(rec.data()), 1);
    EXPECT_EQ(rec, c.after);
  }
}

TEST(DgbValueDialogs, BatchAndUnansweredGiveCancelUnshown) {
  Fresh fresh;
  DgbCoordinates at{1, 2, 3};
  const int saved = batch_run;
  batch_run = 1;
  // expect_unanswered is still false here, so a call of the hook in batch mode would fail the
  // test.
  EXPECT_EQ(DgbBlockingCoordinates(&at), 0);
  batch_run = saved;
  EXPECT_EQ(DgbJournal(), "batch Coordinates\n");
  expect_unanswered = true;
  DgbEndKalve end{1, 1};
  const int shown = DgbEndKalveCount();
  EXPECT_EQ(DgbBlockingEndKalve(&end), 0);
  expect_unanswered = false;
  EXPECT_EQ(unanswered_titles, std::vector<std::string>{"End KALVERN"});
  EXPECT_EQ(DgbEndKalveCount(), shown);
  EXPECT_EQ(end.save_file, 1);
  // Answers that end before a button leave the dialog unanswered as well.
  expect_unanswered = true;
  // The 9 is taken from the queue but must not reach the record: x stays 1.
  DgbAnswerItem(2, "9");
  EXPECT_EQ(DgbBlockingCoordinates(&at), 0);
  expect_unanswered = false;
  EXPECT_FLOAT_EQ(at.x, 1.0f);
}

TEST(DgbJournal, AlsoWrittenToTheNamedFile) {
  Fresh fresh;
  kt::TempDir dir;
  const std::string path = dir.file("journal.txt");
  setenv("KALV_DGB_JOURNAL", path.c_str(), 1);
  DgbFloatValue v{0.5f, "TOLERANCE"};
  DgbSetFloatValueAnswer(1, 0.25f);
  const int ok = DgbBlockingFloatValue(&v);
  // Unset before the ASSERT, which leaves the test when it fails and would otherwise let later
  // dialogs write to this file.
  unsetenv("KALV_DGB_JOURNAL");
  ASSERT_EQ(ok, 1);
  EXPECT_FLOAT_EQ(v.float_value, 0.25f);
  // The journal shows 0.5, the value the dialog opened with, although 0.25 is stored.
  EXPECT_EQ(kt::read_file(path), "dialog Float Value\n  [0] TOLERANCE\n  [1] 0.5\n  button Accept\n");
}

}  // namespace

namespace {

// Text that is no number stores 0 instead of keeping the 5, unlike the "abc" of Scale Limits,
// which leaves its value as it was.
TEST(DgbIntValue, AcceptStoresTheNumberNonNumberStoresZero) {
  struct Case {
    const char* typed;
    const char* button;
    int expect_ret;
    int expect_value;
  } cases[] = {{"12", "Accept", 1, 12}, {"-3", "Accept", 1, -3}, {"x", "Accept", 1, 0},
               {"99", "Cancel", 0, 5}};
  for (const Case& c : cases) {
    Fresh fresh;
    DgbIntValue v{5, "number of rings"};
    DgbAnswerItem(1, c.typed);
    DgbAnswerButton(c.button);
    EXPECT_EQ(DgbBlockingIntValue(&v), c.expect_ret) << c.typed;
    EXPECT_EQ(v.int_value, c.expect_value) << c.typed;
  }
}

// A radius below 0.01 is raised to it, so 0.001 is stored as 0.01 while 0.5 passes unchanged. The
// first row changes all five fields from their start values, so a field that was not stored would
// show.
TEST(DgbCrkJIntOpt, CodesAsStoredAndTheSmallestRadius) {
  struct Case {
    const char* loc;
    const char* n;
    const char* radius;
    const char* plt;
    const char* mode;
    _DgbCrkJIntOpt expect;
  } cases[] = {
      {"2", "12", "0.5", "1", "1", {2, 12, 0.5f, 1, 1}},
      {"1", "4", "0.001", "0", "0", {1, 4, 0.01f, 0, 0}},
  };
  for (const Case& c : cases) {
    Fresh fresh;
    _DgbCrkJIntOpt opt{0, 8, 0.1f, 0, 0};
    DgbAnswerItem(1, c.loc);
    DgbAnswerItem(3, c.n);
    DgbAnswerItem(5, c.radius);
    DgbAnswerItem(6, c.plt);
    DgbAnswerItem(7, c.mode);
    DgbAnswerButton("Accept");
    ASSERT_EQ(DgbBlockingCrkJIntOpt(&opt), 1);
    EXPECT_EQ(opt.loc_opt, c.expect.loc_opt);
    EXPECT_EQ(opt.n_sdv, c.expect.n_sdv);
    EXPECT_FLOAT_EQ(opt.radius, c.expect.radius);
    EXPECT_EQ(opt.plt, c.expect.plt);
    EXPECT_EQ(opt.pln_mode, c.expect.pln_mode);
  }
}

}  // namespace
