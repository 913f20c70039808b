/*
 * Drives the menu interpreter from the outside and compares its reactions with an event log. A
 * typical test builds page and command records, opens a root page, chooses options and feeds
 * values to the collecting command, or fires the interrupt callbacks captured at setup. Each
 * option has a slot in its page frame that holds the page or command opened from it and is null
 * again once that is gone. The log, the list of realize calls and the interpreter's globals are
 * shared state, so tests clear the log just before the step they check and then expect an exact
 * sequence.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Men/uik.h"
#include "Utl/utl_echo.h"
#include "Men/uik_frames.h"
#include "support/tmpdir.h"
#include "uik_support.h"

using namespace ut;
using Events = std::vector<std::string>;

namespace {

// Four labels and a terminating null, so the valid label indices are 0 to 3.
const char* const kLabels[] = {"first", "second", "third", "fourth", nullptr};

// Matches a whole log entry at any position and says nothing about order or repetition; tests that
// depend on order compare the complete log instead.
bool Has(const std::string& e) {
  for (const auto& x : events)
    if (x == e) return true;
  return false;
}


}  // namespace

// An option without an availability test counts as available, and a test's answer reaches the
// widget layer as 0 or 1. The answer 256 checks that conversion: its low byte is zero, so
// narrowing it to a byte would turn "available" into "not available".
TEST_F(MenuTest, ActivationRealisesTheOptionsWithTheirAvailability) {
  struct Case {
    std::vector<OptAvailPred> tests;
    std::vector<int> want;
  } cases[] = {
      {{nullptr, nullptr, nullptr}, {1, 1, 1}},
      {{AvailNo, AvailYes, Avail256, nullptr}, {0, 1, 1, 1}},
  };
  const char* names[] = {"one", "two", "three", "four"};
  for (const auto& c : cases) {
    std::vector<OptDef> defs;
    for (size_t i = 0; i < c.tests.size(); i++) defs.push_back({names[i], nullptr, c.tests[i]});
    Page& p = NewPage("Page", defs);
    // Cleared in each round so that the size check below counts this activation alone.
    realizes.clear();
    ClsterFrame* f = Root(p);
    ASSERT_EQ(realizes.size(), 1u);
    // Refers into the global vector, so it is valid only until the next realize call or clear.
    const RealizeCall& r = realizes[0];
    EXPECT_EQ(r.avail, c.want);
    EXPECT_EQ(r.first, 1);
    EXPECT_EQ(r.frame, f);
    EXPECT_EQ(r.callback, &UikClsterAction);
    EXPECT_EQ(r.has_popups, 0);
    for (size_t i = 0; i < c.tests.size(); i++) EXPECT_STREQ(r.opt_strings[i], names[i]);
    EXPECT_EQ(r.opt_strings[c.tests.size()], nullptr);
    EXPECT_NE(r.opt_strings[0], names[0]);  // copies
    EXPECT_EQ(f->parent, nullptr);
    UikInterpRmv(f);
  }
}

TEST_F(MenuTest, BuildupRunsBeforeRealize) {
  Page& p = NewPage("Page", {{"a", nullptr, AvailYes}});
  ClsterFrame* f = Root(p);
  // The last number in a realize entry is the first-time flag: 1 on activation, 0 when an open
  // page is merely refreshed.
  EXPECT_EQ(events, (Events{"avail a", "buildup Page", "realize Page 1"}));
  events.clear();
  UikInterpRmv(f);
  EXPECT_EQ(events, (Events{"teardown Page", "destroy Page"}));
  EXPECT_EQ(num_root, 0);
}

TEST_F(MenuTest, SecondActivationReusesTheOptionTexts) {
  Page& p = NewPage("Page", {{"a", nullptr}, {"b", nullptr}});
  // The first frame is gone before the second activation, so the texts must belong to the page
  // record and outlive any frame.
  UikInterpRmv(Root(p));
  char** first = p.rec.opt_strings;
  ASSERT_NE(first, nullptr);
  realizes.clear();
  Root(p);
  ASSERT_EQ(realizes.size(), 1u);
  EXPECT_EQ(realizes[0].opt_strings, first);
  EXPECT_EQ(p.rec.opt_strings, first);
}

// Eleven roots are one more than a block of ten holds, so a second block brings the allocation to
// 20. The same record may be open many times, each activation having its own frame.
TEST_F(MenuTest, RootListGrowsByTenAndKeepsActivationOrder) {
  Page& p = NewPage("Page", {});
  std::vector<ClsterFrame*> frames;
  for (int i = 0; i < 11; i++) frames.push_back(Root(p));
  EXPECT_EQ(num_root, 11);
  EXPECT_EQ(num_root_alloc, 20);
  // Removing index 4 must close the gap: the frames at 5 to 10 move down to 4 to 9, and the others
  // keep their places.
  UikInterpRmv(frames[4]);
  frames.erase(frames.begin() + 4);
  ASSERT_EQ(num_root, 10);
  for (int i = 0; i < 10; i++) EXPECT_EQ(root_list[i], frames[i]);
}

TEST_F(MenuTest, ReturnRemovesWhatIsOpenInOptionOrderThenThePage) {
  ColObj a = NewCol("A");
  Cmd& c = NewCmd("Cmd", UikApplFunc(Appl1), {{a, nullptr}});
  Page& s = NewPage("Sub", {{"return", reinterpret_cast<UikObject>(&Return)}});
  Page& p = NewPage("Page", {{"sub", s.obj()}, {"cmd", c.obj()},
                             {"return", reinterpret_cast<UikObject>(&Return)}});
  Page& r = NewPage("Root", {{"page", p.obj()}});
  ClsterFrame* root = Root(r);
  Choose(root, 0);
  ClsterFrame* page = SubPage(root, 0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->parent, reinterpret_cast<GenericFrame*>(root));
  EXPECT_EQ(page->childptr, UikClsterSlot(root, 0));
  Choose(page, 1);  // the command first, so that opening order differs from option order
  Choose(page, 0);
  ASSERT_NE(SubCmd(page, 1), nullptr);
  ASSERT_NE(SubPage(page, 0), nullptr);

  events.clear();
  Choose(page, 2);
  // Sub goes first because it is option 0, although the command was opened before it. Everything
  // below a page is removed before the page's own teardown.
  EXPECT_EQ(events, (Events{"teardown Sub", "destroy Sub", "intrpts down Cmd", "disarm A",
                            "teardown Page", "destroy Page"}));
  // The parent's slot must be emptied on removal; a stale pointer there would make the next choice
  // of this option fail as already active.
  EXPECT_EQ(*UikClsterSlot(root, 0), nullptr);
  EXPECT_FALSE(Has("appl(0)"));

  // The option is free again.
  events.clear();
  Choose(root, 0);
  EXPECT_NE(SubPage(root, 0), nullptr);
  EXPECT_FALSE(Has("error Option is already active"));
}

TEST_F(MenuTest, PopupLabelRunsItsBindListEntry) {
  ColObj dyn = NewDynamic();
  Cmd& c1 = NewCmd("One", UikApplFunc(Appl1), {{dyn, nullptr}});
  Cmd& c2 = NewCmd("Cancel", UikApplFunc(NoAction));
  Page& x = NewPage("X", {});
  // Three entries against four labels, which leaves label 3 valid as a label but without anything
  // to run.
  UikObject entries[] = {x.obj(), c1.obj(), c2.obj(), nullptr};
  UikBindList bl = {BindList, entries};
  Page& p = NewPage("Page", {{"plain", nullptr}, {"choose", reinterpret_cast<UikObject>(&bl), nullptr, kLabels}});

  ClsterFrame* f = Root(p);
  ASSERT_EQ(realizes.size(), 1u);
  EXPECT_EQ(realizes[0].has_popups, 1);
  EXPECT_EQ(realizes[0].labels[0], std::vector<std::string>{});
  EXPECT_EQ(realizes[0].labels[1], (std::vector<std::string>{"first", "second", "third", "fourth"}));

  // Label 0: a page, opened into the option's slot.
  events.clear();
  Choose(f, 1, 0);
  EXPECT_EQ(events, (Events{"buildup X", "realize X 1"}));
  EXPECT_NE(SubPage(f, 1), nullptr);
  // Frees the slot again; otherwise the choice of label 1 would be refused because the option is
  // still active.
  UikInterpRmv(SubPage(f, 1));

  // Label 1: a command, which starts with pop-up index 0 whatever the label.
  events.clear();
  Choose(f, 1, 1);
  EXPECT_EQ(events, (Events{"cmd_buildup Page", "appl(0)"}));
  // The command needs no user input, so it has started, run and left the slot within the one call.
  EXPECT_EQ(*UikClsterSlot(f, 1), nullptr);

  // Label 2: the cancel entry does nothing but run.
  events.clear();
  Choose(f, 1, 2);
  EXPECT_EQ(events, (Events{"cmd_buildup Page"}));

  // Label 3 has no entry, and labels outside the pop-up are ignored.
  for (int label : {3, 4, -1, 1000}) {
    events.clear();
    Choose(f, 1, label);
    EXPECT_EQ(events, Events{}) << label;
  }
}

// Here the command itself is the option's binding, so the label index is passed on: label 3 gives
// appl(3,77). Through a bind list the label merely selects the entry, and the dynamic value is 0.
TEST_F(MenuTest, CommandBoundToAPopupGetsTheLabelAsDynamicValue) {
  ColObj dyn = NewDynamic();
  ColObj fixed = NewFixed(77);
  Cmd& c = NewCmd("Cmd", UikApplFunc(Appl2), {{dyn, nullptr}, {fixed, nullptr}});
  Page& p = NewPage("Page", {{"choose", c.obj(), nullptr, kLabels}});
  ClsterFrame* f = Root(p);
  events.clear();
  Choose(f, 0, 3);
  EXPECT_EQ(events, (Events{"cmd_buildup Page", "appl(3,77)"}));  // no interrupt menu
}

TEST_F(MenuTest, ChoosingAnOpenOptionIsRefused) {
  ColObj a = NewCol("A");
  Cmd& c = NewCmd("Cmd", UikApplFunc(Appl1), {{a, nullptr}});
  Page& s = NewPage("Sub", {});
  UikObject entries[] = {s.obj()};
  UikBindList bl = {BindList, entries};
  const char* const one[] = {"only", nullptr};
  Page& p = NewPage("Page", {{"cmd", c.obj()}, {"sub", s.obj()},
                             {"list", reinterpret_cast<UikObject>(&bl), nullptr, one}});
  ClsterFrame* f = Root(p);
  for (int opt = 0; opt < 3; opt++) {
    Choose(f, opt, 0);
    // Remembered so that the check after the refusal can show that the same frame is still in the
    // slot, neither replaced nor removed.
    void* open = *UikClsterSlot(f, opt);
    ASSERT_NE(open, nullptr);
    events.clear();
    Choose(f, opt, 0);
    EXPECT_EQ(events, Events{"error Option is already active"}) << opt;
    EXPECT_EQ(*UikClsterSlot(f, opt), open);
  }
  CmdFrame* cmd = SubCmd(f, 0);
  // The parameter position counts from one: 1 means that the first parameter is being collected.
  EXPECT_EQ(cmd->param_cur, 1u);  // still collecting, undisturbed
}

TEST_F(MenuTest, OccupiedSlotIsReportedAndNothingIsCreated) {
  Page& p = NewPage("Page", {});
  Cmd& c = NewCmd("Cmd", UikApplFunc(Appl0));
  ClsterFrame* f = Root(p);
  int dummy = 0;
  // Not null, yet not a frame either: the interpreter may test the slot but must not use what it
  // points to. The check has to come before any hook runs or a frame is created, hence the empty
  // log and the unchanged root count.
  void* slot = &dummy;
  events.clear();
  testing::internal::CaptureStdout();
  UikInterpClster(&p.rec, f, &slot);
  UikInterpCmd(&c.rec, f, &slot, 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Bad command childptr\nBad command childptr\n");
  EXPECT_EQ(events, Events{});
  EXPECT_EQ(slot, &dummy);
  EXPECT_EQ(num_root, 1);
}

TEST_F(MenuTest, OutOfRangeOptionsAreIgnored) {
  // The one valid option is "return", so an index wrongly taken as 0 would remove the page and
  // show up in the root count.
  Page& p = NewPage("Page", {{"return", reinterpret_cast<UikObject>(&Return)}});
  ClsterFrame* f = Root(p);
  events.clear();
  for (int opt : {-1, 1, 99}) Choose(f, opt);
  EXPECT_EQ(events, Events{});
  EXPECT_EQ(num_root, 1);
}

TEST_F(MenuTest, ConfirmedCommandRefreshesAvailabilityOnlyWhenSwitchedOn) {
  Cmd& c = NewCmd("Cmd", UikApplFunc(Appl0));
  Page& s = NewPage("Sub", {{"s", nullptr, AvailNo}});
  Page& p = NewPage("Page", {{"sub", s.obj()}, {"run", c.obj(), AvailYes}});
  for (int on : {1, 0}) {
    UikSetDynamicAvailChecks(on);
    ClsterFrame* f = Root(p);
    // Keeps a sub-page open while the command runs, so that a refresh has two pages to visit.
    Choose(f, 0);
    events.clear();
    realizes.clear();
    Choose(f, 1);
    if (on) {
      // Sub-pages first, then the page itself; the command ran within the choice.
      EXPECT_EQ(events, (Events{"cmd_buildup Page", "appl()", "avail s", "realize Sub 0",
                                "avail run", "realize Page 0"}));
      // A refresh passes new availability values and nothing else: no texts, callback or labels,
      // and the first-time flag is 0.
      ASSERT_EQ(realizes.size(), 2u);
      for (const auto& r : realizes) {
        EXPECT_EQ(r.opt_strings, nullptr);
        EXPECT_EQ(r.callback, nullptr);
        EXPECT_EQ(r.has_popups, 0);
        EXPECT_FALSE(r.labels_given);
        EXPECT_EQ(r.first, 0);
      }
      EXPECT_EQ(realizes[0].avail, std::vector<int>{0});
      // The first option has no availability test and so counts as 1; the second gets its 1 from
      // AvailYes.
      EXPECT_EQ(realizes[1].avail, (std::vector<int>{1, 1}));
    } else {
      EXPECT_EQ(events, (Events{"cmd_buildup Page", "appl()"}));
    }
    EXPECT_EQ(*UikClsterSlot(f, 1), nullptr);
    UikInterpRmv(f);
  }
}

// Interrupts go up when a collector has to be set up, even one that completes at once, as the
// setup status test shows. A fixed value needs no collector, so neither "intrpts up" nor "intrpts
// down" appears.
TEST_F(MenuTest, FixedValueOnlyCommandNeverSetsUpInterrupts) {
  Cmd& c = NewCmd("Cmd", UikApplFunc(Appl1), {{NewFixed(5), nullptr}});
  Page& p = NewPage("Page", {{"run", c.obj()}});
  ClsterFrame* f = Root(p);
  events.clear();
  Choose(f, 0);
  EXPECT_EQ(events, (Events{"cmd_buildup Page", "appl(5)"}));
  EXPECT_EQ(*UikClsterSlot(f, 0), nullptr);
}

TEST_F(MenuTest, CollectsParametersInOrder) {
  ColObj a = NewCol("A");
  ColObj b = NewCol("B", CollectOnce);
  Cmd& c = NewCmd("Cmd", UikApplFunc(Appl3), {{a, "first"}, {NewFixed(9), nullptr}, {b, nullptr}});
  Page& p = NewPage("Page", {{"run", c.obj()}});
  ClsterFrame* f = Root(p);
  events.clear();
  Choose(f, 0);
  CmdFrame* cmd = SubCmd(f, 0);
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(events, (Events{"cmd_buildup Page", "intrpts up Cmd", "setup A"}));
  // The client handed over with the interrupt callbacks is the command frame, which is why other
  // tests call rubout, quit and help with it directly.
  EXPECT_EQ(intrpt_client, cmd);
  EXPECT_EQ(cmd->param_cur, 1u);
  EXPECT_EQ(cmd->intrpts, 1u);
  Deliver(cmd, 11);
  // One value moves the position from 1 to 3: it completes the first parameter, the fixed second
  // one is passed over, and the third is set up.
  EXPECT_EQ(cmd->param_cur, 3u);
  EXPECT_EQ(UikCmdCollectors(cmd)[1], c.prms[1].col);  // the fixed prototype itself
  events.clear();
  Deliver(cmd, 33);
  // Interrupts go down before the application function runs, and the collectors are destroyed
  // after it. The fixed prototype has no destroy entry, since it was used directly.
  EXPECT_EQ(events, (Events{"intrpts down Cmd", "appl(11,9,33)", "destroy A", "destroy B"}));
  EXPECT_EQ(*UikClsterSlot(f, 0), nullptr);
}

TEST_F(MenuTest, SevenParametersArriveInOrder) {
  std::vector<ColRec> prms;
  const char* names[] = {"P1", "P2", "P3", "P4", "P5", "P6", "P7"};
  for (const char* n : names) prms.push_back({NewCol(n), nullptr});
  // Positions 3 and 6 no longer ask the user: one is the fixed 3, the other takes the label index
  // 2. The five delivered values fill the rest, giving appl(1,2,3,4,5,2,7).
  prms[2].col = NewFixed(3);
  prms[5].col = NewDynamic();
  Cmd& c = NewCmd("Cmd", UikApplFunc(Appl7), prms);
  Page& p = NewPage("Page", {{"run", c.obj(), nullptr, kLabels}});
  ClsterFrame* f = Root(p);
  Choose(f, 0, 2);
  CmdFrame* cmd = SubCmd(f, 0);
  for (int v : {1, 2, 4, 5, 7}) {
    // Stops the test if the command finished early, before a value is delivered to a frame that is
    // no longer in the slot.
    ASSERT_NE(SubCmd(f, 0), nullptr);
    Deliver(cmd, v);
  }
  EXPECT_TRUE(Has("appl(1,2,3,4,5,2,7)"));
  EXPECT_EQ(*UikClsterSlot(f, 0), nullptr);
}

TEST_F(MenuTest, SetupStatusFinishesOrQuitsAtOnce) {
  struct Case {
    std::intptr_t setup;
    Events want;
  } cases[] = {
      {42, {"intrpts up Cmd", "setup A", "intrpts down Cmd", "appl(42)", "destroy A"}},
      {-1, {"intrpts up Cmd", "setup A", "intrpts down Cmd", "disarm A"}},
  };
  for (const auto& k : cases) {
    Cmd& c = NewCmd("Cmd", UikApplFunc(Appl1), {{NewCol("A", Collectable, k.setup), nullptr}});
    Page& p = NewPage("Page", {{"run", c.obj()}});
    ClsterFrame* f = Root(p);
    events.clear();
    // Started directly instead of through a choice, so the log has no "cmd_buildup" entry.
    UikInterpCmd(&c.rec, f, UikClsterSlot(f, 0), 0);
    EXPECT_EQ(events, k.want) << k.setup;
    EXPECT_EQ(*UikClsterSlot(f, 0), nullptr);
    UikInterpRmv(f);
  }
}

TEST_F(MenuTest, RuboutStepsBackToTheLastCollectableParameter) {
  // Switched on so that the log would show a refresh after a rubout; one is expected only after
  // the final confirmation.
  UikSetDynamicAvailChecks(1);
  ColObj a = NewCol("A");
  ColObj b = NewCol("B");
  Cmd& c = NewCmd("Cmd", UikApplFunc(Appl3), {{a, nullptr}, {NewFixed(8), nullptr}, {b, nullptr}});
  Page& p = NewPage("Page", {{"run", c.obj()}});
  ClsterFrame* f = Root(p);
  Choose(f, 0);
  CmdFrame* cmd = SubCmd(f, 0);
  Deliver(cmd, 1);
  ASSERT_EQ(cmd->param_cur, 3u);

  // Nothing collected on the third: back to the first.
  events.clear();
  rubout(cmd);
  // The waiting collector is disarmed, while the finished one being returned to is destroyed and
  // set up anew. The fixed second parameter cannot be a target.
  EXPECT_EQ(events, (Events{"disarm B", "destroy A", "setup A"}));
  EXPECT_EQ(cmd->param_cur, 1u);

  // On the first: the first again.
  events.clear();
  rubout(cmd);
  EXPECT_EQ(events, (Events{"disarm A", "setup A"}));
  EXPECT_EQ(cmd->param_cur, 1u);

  // Something collected on the third: the third again.
  Deliver(cmd, 2);
  // Makes disarm report that the collector already held something, so rubout discards just that
  // input and stays on the same parameter.
  disarm_answer = 1;
  events.clear();
  rubout(cmd);
  EXPECT_EQ(events, (Events{"disarm B", "setup B"}));
  EXPECT_EQ(cmd->param_cur, 3u);

  events.clear();
  Deliver(cmd, 3);
  EXPECT_EQ(events, (Events{"intrpts down Cmd", "appl(2,8,3)", "destroy A", "destroy B",
                            "realize Page 0"}));
}

TEST_F(MenuTest, RuboutPassesOverCollectOnceAndDropsItsCollector) {
  ColObj a = NewCol("A");
  ColObj o = NewCol("Once", CollectOnce);
  ColObj b = NewCol("B");
  Cmd& c = NewCmd("Cmd", UikApplFunc(Appl3), {{a, nullptr}, {o, nullptr}, {b, nullptr}});
  Page& p = NewPage("Page", {{"run", c.obj()}});
  ClsterFrame* f = Root(p);
  Choose(f, 0);
  CmdFrame* cmd = SubCmd(f, 0);
  Deliver(cmd, 1);
  Deliver(cmd, 2);
  events.clear();
  rubout(cmd);
  // A collect-once parameter is no place to stop at, but its value lies after the new position and
  // is dropped too. It has to be collected again, hence three more deliveries.
  EXPECT_EQ(events, (Events{"disarm B", "destroy A", "destroy Once", "setup A"}));
  Deliver(cmd, 4);
  Deliver(cmd, 5);
  Deliver(cmd, 6);
  EXPECT_TRUE(Has("appl(4,5,6)"));
}

// The only earlier parameter is collect-once, so there is nothing to go back to. Its finished
// collector is kept, as the missing "destroy Once" shows.
TEST_F(MenuTest, RuboutWithoutEarlierCollectableRestartsTheCurrent) {
  ColObj o = NewCol("Once", CollectOnce);
  ColObj b = NewCol("B");
  Cmd& c = NewCmd("Cmd", UikApplFunc(Appl2), {{o, nullptr}, {b, nullptr}});
  Page& p = NewPage("Page", {{"run", c.obj()}});
  ClsterFrame* f = Root(p);
  Choose(f, 0);
  CmdFrame* cmd = SubCmd(f, 0);
  Deliver(cmd, 1);
  events.clear();
  rubout(cmd);
  EXPECT_EQ(events, (Events{"disarm B", "setup B"}));
  EXPECT_EQ(cmd->param_cur, 2u);
}

TEST_F(MenuTest, QuitDuringTheSecondParameter) {
  UikSetDynamicAvailChecks(1);
  ColObj a = NewCol("A");
  ColObj b = NewCol("B");
  Cmd& c = NewCmd("Cmd", UikApplFunc(Appl2), {{a, nullptr}, {b, nullptr}});
  Page& p = NewPage("Page", {{"run", c.obj(), AvailYes}});
  ClsterFrame* f = Root(p);
  Choose(f, 0);
  CmdFrame* cmd = SubCmd(f, 0);
  Deliver(cmd, 1);
  events.clear();
  quit(cmd);
  // The two collectors end differently: B was still waiting and is disarmed, A had finished and is
  // destroyed. The application function is not called.
  EXPECT_EQ(events, (Events{"intrpts down Cmd", "disarm B", "destroy A"}));  // no refresh
  EXPECT_EQ(*UikClsterSlot(f, 0), nullptr);
}

TEST_F(MenuTest, HelpGoesToTheHelpStreamOrTheConsole) {
  ColObj a = NewCol("A Collector");
  ColObj b = NewCol("B Collector");
  Cmd& c = NewCmd("Move Vertex", UikApplFunc(Appl2), {{a, nullptr}, {b, nullptr}});
  Page& p = NewPage("Edit Page", {{"move", c.obj()}});
  Page& r = NewPage("Main Page", {{"edit", p.obj()}});
  ClsterFrame* root = Root(r);
  Choose(root, 0);
  ClsterFrame* page = SubPage(root, 0);
  Choose(page, 0);
  CmdFrame* cmd = SubCmd(page, 0);
  // Moves on to the second collector, so that the text must name the current collector and
  // argument number 2. The two nested pages make help climb the whole chain of callers.
  Deliver(cmd, 1);
  const std::string want =
      "\nYour are in the B Collector\n\ncollector help\n"
      "\nThis collector was called to get argument number 2 of the Move Vertex\n\n"
      "command help\n\n"
      "This was called by the Edit Page\n\npage help\n\n"
      "This was called by the Main Page\n\npage help\n\n";

  kt::TempDir dir;
  // Keeps out.txt, and any file that help might create by mistake, inside the temporary directory.
  kt::ScopedChdir cd(dir.path());
  enum Where { Console, EchoFile, HelpFd, Nowhere };
  for (Where w : {Console, EchoFile, HelpFd, Nowhere}) {
    // Opened in every round, used or not: mode "w" empties it, so text from the round before
    // cannot satisfy the check.
    FILE* file = std::fopen("out.txt", "w");
    ASSERT_NE(file, nullptr);
    print_echo = w != Nowhere;
    echo_file = w == EchoFile ? file : nullptr;
    uikglobal.help_fd = w == HelpFd ? file : nullptr;
    testing::internal::CaptureStdout();
    help(cmd);
    std::string out = testing::internal::GetCapturedStdout();
    // Closing flushes the buffered text before the file is read back. The globals are then reset,
    // as they would otherwise point to a closed stream.
    std::fclose(file);
    echo_file = nullptr;
    uikglobal.help_fd = nullptr;
    EXPECT_EQ(out, w == Console ? want : "") << w;
    EXPECT_EQ(kt::read_file("out.txt"), w == EchoFile || w == HelpFd ? want : "") << w;
  }
  // Console help must go to standard output and not create a file with this literal name.
  FILE* stray = std::fopen("sys$output", "r");
  EXPECT_EQ(stray, nullptr);
  if (stray) std::fclose(stray);
  EXPECT_EQ(cmd->param_cur, 2u);  // help changes nothing
}

namespace {
// The page on which the application functions below act. They take no frame argument, so a test
// must set this before it starts the command.
ClsterFrame* nested_page = nullptr;
// An application function that, in a nested event loop, has the user
// choose "return" on the page it was started from.
void ApplReturns(void* a) {
  Log("appl start " + V(a));
  // Relies on the page having its "return" at option 1.
  UikClsterAction(1, nested_page, 0);
  Log("appl end");
}
// One that feeds its own frame another value while it runs.
void ApplFeedsItself() {
  Log("appl");
  UikCmdContinuation(nullptr, *UikClsterSlot(nested_page, 0));
}
}  // namespace

TEST_F(MenuTest, PageRemovedWhileTheApplicationFunctionRuns) {
  UikSetDynamicAvailChecks(1);
  ColObj a = NewCol("A");
  Cmd& c = NewCmd("Cmd", UikApplFunc(ApplReturns), {{a, nullptr}});
  Page& p = NewPage("Page", {{"run", c.obj()}, {"return", reinterpret_cast<UikObject>(&Return)}});
  Page& r = NewPage("Root", {{"page", p.obj()}});
  ClsterFrame* root = Root(r);
  Choose(root, 0);
  nested_page = SubPage(root, 0);
  Choose(nested_page, 0);
  CmdFrame* cmd = SubCmd(nested_page, 0);
  events.clear();
  Deliver(cmd, 5);
  // The page disappears at once, but the command's collector survives until the application
  // function has returned. The refresh that follows reaches Root alone, because the page is no
  // longer in the tree.
  EXPECT_EQ(events, (Events{"intrpts down Cmd", "appl start 5", "teardown Page", "destroy Page",
                            "appl end", "destroy A", "realize Root 0"}));
  EXPECT_EQ(*UikClsterSlot(root, 0), nullptr);
  events.clear();
  Choose(root, 0);
  EXPECT_NE(SubPage(root, 0), nullptr);
}

TEST_F(MenuTest, ContinuationAfterConfirmationIsAParameterError) {
  Cmd& c = NewCmd("Cmd", UikApplFunc(ApplFeedsItself));
  Page& p = NewPage("Page", {{"run", c.obj()}});
  nested_page = Root(p);
  events.clear();
  testing::internal::CaptureStdout();
  // The command has no parameters, so its function runs inside this call while the frame is still
  // in the slot. The value it feeds back finds no parameter left and is rejected with a message;
  // the function is not run a second time.
  Choose(nested_page, 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Parameter Error\n");
  EXPECT_EQ(events, (Events{"cmd_buildup Page", "appl"}));
  EXPECT_EQ(*UikClsterSlot(nested_page, 0), nullptr);
}

TEST_F(MenuTest, PageOpenedFromACollectingCommand) {
  UikSetDynamicAvailChecks(1);
  ColObj a = NewCol("A");
  Cmd& c = NewCmd("Cmd", UikApplFunc(Appl1), {{a, nullptr}});
  Page& s = NewPage("Sub", {{"return", reinterpret_cast<UikObject>(&Return), AvailYes}});
  Page& p = NewPage("Page", {{"run", c.obj()}});
  ClsterFrame* f = Root(p);
  Choose(f, 0);
  CmdFrame* cmd = SubCmd(f, 0);
  // A command frame can be the parent of a page, which then hangs in the command's child slot
  // instead of an option slot.
  UikInterpClster(&s.rec, cmd, &cmd->child);
  ASSERT_NE(cmd->child, nullptr);
  auto* sub = static_cast<ClsterFrame*>(cmd->child);

  // The refresh does not visit pages opened from commands.
  events.clear();
  UikAvailCheck();
  // Sub's option has a logging availability test, so a visit to that page would also leave an
  // "avail return" entry.
  EXPECT_EQ(events, Events{"realize Page 0"});

  // "return" there climbs to the command and abandons it with the page.
  events.clear();
  Choose(sub, 0);
  EXPECT_EQ(events, (Events{"teardown Sub", "destroy Sub", "intrpts down Cmd", "disarm A"}));
  EXPECT_EQ(*UikClsterSlot(f, 0), nullptr);
}

namespace {
// The record that the function below opens; like nested_page, it must be set before the command is
// chosen.
UikCluster* opened_page = nullptr;
// An application function that opens a page from its own command.
void ApplOpensPage() {
  // Works because the slot keeps the command frame until the application function has returned.
  auto* frame = static_cast<CmdFrame*>(*UikClsterSlot(nested_page, 0));
  UikInterpClster(opened_page, frame, &frame->child);
  Log("appl");
}
}  // namespace

TEST_F(MenuTest, PageOpenedByTheApplicationFunctionGoesWithItsCommand) {
  Cmd& c = NewCmd("Cmd", UikApplFunc(ApplOpensPage));
  Page& s = NewPage("Sub", {});
  Page& p = NewPage("Page", {{"run", c.obj()}});
  opened_page = &s.rec;
  nested_page = Root(p);
  events.clear();
  Choose(nested_page, 0);
  // The page is realized before "appl" is logged and torn down after the function returns:
  // finishing the command removes its child page with it.
  EXPECT_EQ(events, (Events{"cmd_buildup Page", "buildup Sub", "realize Sub 1", "appl",
                            "teardown Sub", "destroy Sub"}));
  EXPECT_EQ(*UikClsterSlot(nested_page, 0), nullptr);
}
