/*
 * Checks the life of a collector by logging each hook call and message as text and comparing the
 * log with an expected sequence. ColInterp copies a prototype, prompts and runs its set-up; after
 * that the collector is delivered to, finished, disarmed or destroyed, alone or as the root of a
 * tree of sub-collectors. The test prototypes share one set of hooks, and a How value carried in
 * prompt_data decides what the set-up does. Later tests run the same collectors as parameters of
 * menu commands, where quitting and Rubout act on the whole running chain. The log and the hook
 * states are globals, so the fixture clears them before each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Col/col.h"
#include "Men/uik.h"
#include "Men/uik_frames.h"
#include "Uik/uikglobal.h"
#include "support/tmpdir.h"

namespace {

// The log, in call order. Tests often clear it once their collectors are started, so that the
// prompts do not show up in the expected sequence.
std::vector<std::string> events;

void Log(const std::string& e) { events.push_back(e); }

std::string Name(ColObj col) { return col->print_name ? col->print_name : "?"; }

void RecordMessage(int level, const char* text) {
  Log("msg " + std::to_string(level) + " '" + text + "'");
}

// A test collector's working state: its name and what its set-up does.
enum class How { Wait, Ready, Abandon, Log, Finish };
struct State {
  std::string name;
  How how;
  // Kept from the set-up so that FinishHook can deliver later; this is the pointer handed in, not
  // a copy.
  ColClosure* closure;
};
// Held by unique_ptr because arg_data points at the State itself: the vector may grow while
// collectors run, and the states must not move. They stay until the next test's SetUp, so destroy
// and disarm hooks can still read the name.
std::vector<std::unique_ptr<State>> states;

// Restores the message hook and clears the log.
struct ColTest : ::testing::Test {
  // Copied when the fixture is constructed, thus before SetUp replaces the message hook.
  UikGlobalStuff saved = uikglobal;
  void SetUp() override {
    events.clear();
    states.clear();
    uikglobal.gbl_message = RecordMessage;
  }
  void TearDown() override { uikglobal = saved; }
};


// Set-up hook of the test collectors. It records a State, hands it out through arg_data for the
// later hooks, and then acts as the prototype's How says: deliver, change collector_status, log,
// or do nothing.
void Setup(ColContinFunc, ColClosure* closure, void** arg_data, ColObj col) {
  // prompt_data holds the enum's number itself, not an address, so it is converted back and never
  // dereferenced.
  auto how = static_cast<How>(reinterpret_cast<std::intptr_t>(col->prompt_data));
  states.push_back(std::make_unique<State>(State{Name(col), how, closure}));
  *arg_data = states.back().get();
  switch (how) {
    case How::Log: Log("setup " + Name(col) + " status " + std::to_string(collector_status)); break;
    // Hands a value over while ColInterp is still running. The status is left alone here;
    // ColInterp is expected to turn it into 0 and to hold the value back until the finish.
    case How::Ready: closure->func(reinterpret_cast<void*>(42), closure->data, col); break;
    case How::Abandon: collector_status = -1; break;
    case How::Finish: collector_status = 0; break;
    case How::Wait: break;
  }
}
std::string Of(void* arg_data) { return static_cast<State*>(arg_data)->name; }
// Delivers 7 through the closure that the set-up saved. This hook is given no collector, so it
// passes null for it; closure->data is what leads to the right receiver.
void FinishHook(void* arg_data) {
  auto* st = static_cast<State*>(arg_data);
  Log("finish " + st->name);
  st->closure->func(reinterpret_cast<void*>(7), st->closure->data, nullptr);
}
// Three disarm hooks that differ in their answer: 0 for nothing collected, 1 for something, and 5
// to check that another non-zero answer is reported as 1.
int DisarmNothing(void*, void* d) { Log("disarm " + Of(d)); return 0; }
int DisarmSome(void*, void* d) { Log("disarm " + Of(d)); return 1; }
int DisarmOdd(void*, void* d) { Log("disarm " + Of(d)); return 5; }
void DestroyHook(void*, void* d) { Log("destroy " + Of(d)); }

// The data must be a C string, as it is printed as one. The value is logged as a number and not
// followed, so tests can deliver small integers cast to pointers.
void Contin(void* value, void* data, ColObj) {
  Log("contin " + std::to_string(reinterpret_cast<long>(value)) + " " +
      static_cast<const char*>(data));
}

// Builds a prototype whose remaining fields are null, among them disarm, col_contin and the echo
// hooks; a test sets just those it wants to see called. The texts are kept as pointers, so name
// must outlive the prototype.
ColObjRec Proto(const char* name, How how = How::Wait) {
  ColObjRec p{};
  p.type = Collectable;
  p.print_name = name;
  p.help_text = "help of a collector\n";
  p.prompt_string = "Hit something.";
  p.prompt_data = reinterpret_cast<void*>(static_cast<std::intptr_t>(how));
  p.setup_func = Setup;
  p.destroy = DestroyHook;
  return p;
}

}  // namespace

namespace {

// Commands of the menu interpreter over test collectors: the interrupt hooks
// and the application functions write to the log; the frame of the running
// command is kept for Rubout.
void* cmd_frame = nullptr;
// The command's frame is caught here, when the interrupts are set up. The pointer is not reset
// when the command ends, so it may be used only while a command is running.
void SetupIntrpts(UikIntrptCallback, UikIntrptCallback, UikIntrptCallback, void* frame, void**) {
  cmd_frame = frame;
  Log("intrpts up");
}
void CancelIntrpts(void**) { Log("intrpts down"); }
std::string Word(void* v) { return std::to_string(reinterpret_cast<std::intptr_t>(v)); }
void Appl1(void* a) { Log("appl(" + Word(a) + ")"); }
void Appl5(void* a, void* b, void* c, void* d, void* e) {
  Log("appl(" + Word(a) + "," + Word(b) + "," + Word(c) + "," + Word(d) + "," + Word(e) + ")");
}
// The command points into prms, so the vector must outlive it and must not be resized; the tests
// keep it in a named local for that. The function must take as many arguments as prms has entries:
// Appl1 for one, Appl5 for five.
UikCommand MakeCommand(CmdApplFunc appl, const std::vector<ColRec>& prms) {
  return UikCommand{Command, unsigned(prms.size()), appl, SetupIntrpts, CancelIntrpts,
                    "Test Command", "help of the command", prms.data()};
}
// The collector running for the current parameter of the command.
ColObj Current() {
  auto* frame = static_cast<CmdFrame*>(cmd_frame);
  // param_cur counts from 1 and the array from 0: with parameter 5 running, the collector is at
  // index 4.
  return UikCmdCollectors(frame)[frame->param_cur - 1];
}
unsigned CurrentParameter() { return static_cast<CmdFrame*>(cmd_frame)->param_cur; }

}  // namespace

// Each record holds the same pointer, yet only the FixedValue one may give it back; for the other
// types the answer is null.
TEST_F(ColTest, TypeAndFixedValue) {
  int v = 3;
  struct Case {
    ColType type;
    void* want;
  } cases[] = {{Collectable, nullptr}, {FixedValue, &v}, {DynamicValue, nullptr}, {CollectOnce, nullptr}};
  for (const auto& c : cases) {
    ColFixedRec p{c.type, &v};
    EXPECT_EQ(ColGetType(ColOf(&p)), c.type);
    EXPECT_EQ(ColFixedValue(ColOf(&p)), c.want);
  }
}

TEST_F(ColTest, InterpCopiesPromptsAndRunsSetup) {
  ColObjRec p = Proto("Vertex Collector", How::Log);
  // A value that ColInterp does not produce, so that the 1 found below must have been written by
  // it.
  collector_status = 7;
  ColObj col = ColInterp(&p, nullptr, Contin, const_cast<char*>("cmd"), "Pick the first vertex.");
  ASSERT_NE(col, &p);
  EXPECT_EQ(col->print_name, p.print_name);
  EXPECT_EQ(col->setup_func, p.setup_func);
  EXPECT_EQ(p.interp_private, nullptr);  // the prototype stays as it was
  EXPECT_EQ(ColActive(col), 1);
  EXPECT_EQ(collector_status, 1);
  // The caller's prompt comes before the prototype's own, after an empty level 3 message. The
  // set-up runs last and already sees status 1, which is what lets it overwrite the status with 0
  // or -1.
  std::vector<std::string> want = {"msg 3 ''", "msg 0 'Pick the first vertex.'",
                                   "msg 0 'Hit something.'", "setup Vertex Collector status 1"};
  EXPECT_EQ(events, want);
  ColInterpDestroy(col, nullptr);
}

// The first delivery ends the collecting. The second value and the finish after it are ignored, so
// the argument stays 9 and the log has one entry.
TEST_F(ColTest, DeliversOnceToTheContinuation) {
  ColObjRec p = Proto("A");
  ColObj col = ColInterp(&p, nullptr, Contin, const_cast<char*>("cmd"), nullptr);
  events.clear();
  ColDeliver(col, reinterpret_cast<void*>(9));
  ColDeliver(col, reinterpret_cast<void*>(10));
  ColFinish(col);
  EXPECT_EQ(events, std::vector<std::string>{"contin 9 cmd"});
  EXPECT_EQ(col->argument, reinterpret_cast<void*>(9));
  EXPECT_EQ(ColActive(col), 0);
  ColInterpDestroy(col, nullptr);
}

// A collector that never had a sub-collector has no children array to
// release: destroying it says nothing on the console.
TEST_F(ColTest, DestroyingACollectorWithoutChildrenPrintsNothing) {
  ColObjRec p = Proto("A");
  ColObj col = ColInterp(&p, nullptr, Contin, const_cast<char*>("cmd"), nullptr);
  ColFinish(col);
  ASSERT_EQ(ColEntry(col)->children, nullptr);
  // Capturing starts just before the destroy, so output of the earlier calls cannot disturb the
  // comparison.
  testing::internal::CaptureStdout();
  ColInterpDestroy(col, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// A value handed over during the set-up is held back: the continuation runs at ColFinish, after
// ColInterp has returned the collector to its caller.
TEST_F(ColTest, SetupThatHasTheValueWaitsForFinish) {
  ColObjRec p = Proto("A", How::Ready);
  ColObj col = ColInterp(&p, nullptr, Contin, const_cast<char*>("cmd"), nullptr);
  EXPECT_EQ(collector_status, 0);
  EXPECT_EQ(events.back(), "msg 0 'Hit something.'");  // nothing delivered yet
  ColFinish(col);
  EXPECT_EQ(events.back(), "contin 42 cmd");
  ColInterpDestroy(col, nullptr);
}

// Without a value at hand, ColFinish calls col_contin, and the value that hook passes to the
// closure reaches the continuation in the usual way.
TEST_F(ColTest, FinishRunsTheFinishingHook) {
  ColObjRec p = Proto("A");
  p.col_contin = FinishHook;
  ColObj col = ColInterp(&p, nullptr, Contin, const_cast<char*>("cmd"), nullptr);
  events.clear();
  ColFinish(col);
  EXPECT_EQ(events, (std::vector<std::string>{"finish A", "contin 7 cmd"}));
  ColInterpDestroy(col, nullptr);
}

// An abandoned set-up still gives a collector back. Status -1 tells the caller to stop, and
// releasing the collector remains the caller's job.
TEST_F(ColTest, SetupMayAbandon) {
  ColObjRec p = Proto("A", How::Abandon);
  ColObj col = ColInterp(&p, nullptr, Contin, const_cast<char*>("cmd"), nullptr);
  EXPECT_EQ(collector_status, -1);
  ColInterpDestroy(col, nullptr);
}

// Quitting from the inner or the outer collector must have the same effect: the command is found
// from the outermost one, and the chain is disarmed from there downwards.
TEST_F(ColTest, QuitReachesTheCommandOfTheOutermostCollector) {
  ColObjRec p = Proto("Outer");
  p.disarm = DisarmNothing;
  ColObjRec q = Proto("Inner");
  q.disarm = DisarmNothing;
  const std::vector<ColRec> prms = {{&p, nullptr}};
  UikCommand cmd = MakeCommand(UikApplFunc(Appl1), prms);
  for (bool from_inner : {true, false}) {
    SCOPED_TRACE(from_inner);
    // Started anew in each round, because the quit takes the command and its collectors down.
    UikInterpCmd(&cmd, nullptr, nullptr, 0);
    ColObj outer = Current();
    ColObj inner = ColInterp(&q, outer, Contin, const_cast<char*>("state"), nullptr);
    events.clear();
    ColQuit(from_inner ? inner : outer);
    // The command went: its interrupt menu, and the whole running chain.
    EXPECT_EQ(events, (std::vector<std::string>{"intrpts down", "disarm Outer", "disarm Inner"}));
  }
}

// A missing disarm hook counts as nothing collected, and the answer is brought to 0 or 1: the hook
// that returns 5 must give 1.
TEST_F(ColTest, DisarmAnswersWhetherSomethingWasCollected) {
  struct Case {
    ColDisarm disarm;
    int want;
  } cases[] = {{nullptr, 0}, {DisarmNothing, 0}, {DisarmSome, 1}, {DisarmOdd, 1}};
  for (const auto& c : cases) {
    ColObjRec p = Proto("A");
    p.disarm = c.disarm;
    ColObj col = ColInterp(&p, nullptr, Contin, const_cast<char*>("cmd"), nullptr);
    events.clear();
    EXPECT_EQ(ColInterpDisarm(col), c.want);
    // rfind with position 0 matches only at the start of the entry, so this tests for the prefix
    // "destroy".
    for (const auto& e : events) EXPECT_NE(e.rfind("destroy", 0), 0u) << e;  // disarm, not destroy
  }
}

// Finished and running sub-collectors are treated differently: the finished one is destroyed,
// while the active ones are disarmed from the outside in. Outer answers 0 and Running 1, so the
// result 1 shows that the deepest answer wins.
TEST_F(ColTest, DisarmAbortsTheDeepestActiveCollector) {
  ColObjRec p = Proto("Outer");
  p.disarm = DisarmNothing;
  ColObjRec q = Proto("Done");
  ColObjRec r = Proto("Running");
  r.disarm = DisarmSome;
  ColObj outer = ColInterp(&p, nullptr, Contin, const_cast<char*>("frame"), nullptr);
  ColObj done = ColInterp(&q, outer, Contin, const_cast<char*>("state"), nullptr);
  // A null value is a delivery too: it makes this collector inactive, which is why it is destroyed
  // and not disarmed below.
  ColDeliver(done, nullptr);
  ColInterp(&r, outer, Contin, const_cast<char*>("state"), nullptr);
  events.clear();
  EXPECT_EQ(ColInterpDisarm(outer), 1);  // the running sub-collector's answer
  EXPECT_EQ(events, (std::vector<std::string>{"destroy Done", "disarm Outer", "disarm Running"}));
}

TEST_F(ColTest, DestroyTakesSubCollectorsFirst) {
  ColObjRec p = Proto("Outer");
  ColObjRec q = Proto("Inner");
  ColObj outer = ColInterp(&p, nullptr, Contin, const_cast<char*>("frame"), nullptr);
  ColObj a = ColInterp(&q, outer, Contin, const_cast<char*>("state"), nullptr);
  ColInterp(&q, a, Contin, const_cast<char*>("state"), nullptr);
  for (int i = 0; i < 6; i++) ColInterp(&q, outer, Contin, const_cast<char*>("state"), nullptr);
  // The first sub-collector and the six from the loop make 7. The one started under it belongs to
  // that child's own array and is not counted here. Room comes in steps of five, so 7 children
  // need 10 places.
  EXPECT_EQ(ColEntry(outer)->num_children, 7);
  EXPECT_EQ(ColEntry(outer)->num_alloc, 10);
  events.clear();
  ColInterpDestroy(outer, nullptr);
  // Seven children, one grandchild and the outer collector: 7 + 1 + 1 = 9 destroys.
  ASSERT_EQ(events.size(), 9u);
  EXPECT_EQ(events.back(), "destroy Outer");
}

// The first call finds the region collector alone; the second starts at the point collector and
// names its caller. The call with a null file must add nothing to this one.
TEST_F(ColTest, HelpRunsFromTheDeepestCollectorUp) {
  ColObjRec p = Proto("Region Collector");
  p.help_text = "Pick a region.\n";
  ColObjRec q = Proto("Point Collector");
  q.help_text = "Pick a point.\n";
  ColObj outer = ColInterp(&p, nullptr, Contin, const_cast<char*>("frame"), nullptr);
  kt::TempDir dir;
  std::string path = dir.file("help.txt");
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  ColInterpHelp(outer, f);
  ColInterp(&q, outer, Contin, const_cast<char*>("state"), nullptr);
  ColInterpHelp(outer, f);
  ColInterpHelp(outer, nullptr);
  std::fclose(f);
  EXPECT_EQ(kt::read_file(path),
            "\nYour are in the Region Collector\n\nPick a region.\n"
            "\nYour are in the Point Collector\n\nPick a point.\n"
            "\nWhich was called by the Region Collector\n\nPick a region.\n");
  ColInterpDestroy(outer, nullptr);
}

TEST_F(ColTest, ChildrenArrayGrowsByFive) {
  ColObjRec p = Proto("Outer");
  ColObjRec q = Proto("Inner");
  ColObj outer = ColInterp(&p, nullptr, Contin, const_cast<char*>("frame"), nullptr);
  EXPECT_EQ(ColEntry(outer)->num_alloc, 0);
  EXPECT_EQ(ColEntry(outer)->children, nullptr);
  // Room expected after each start: nothing is allocated before the first, the sixth raises 5 to
  // 10, and the eleventh raises 10 to 15.
  const short room[] = {5, 5, 5, 5, 5, 10, 10, 10, 10, 10, 15};
  std::vector<ColObj> started;
  for (short i = 0; i < short(std::size(room)); i++) {
    started.push_back(ColInterp(&q, outer, Contin, const_cast<char*>("state"), nullptr));
    EXPECT_EQ(ColEntry(outer)->num_children, i + 1);
    EXPECT_EQ(ColEntry(outer)->num_alloc, room[i]) << "after sub-collector " << i + 1;
  }
  // Growing kept them in start order.
  for (size_t i = 0; i < started.size(); i++) EXPECT_EQ(ColEntry(outer)->children[i], started[i]);
  ColInterpDestroy(outer, nullptr);
}

// The command reads the status that the set-up left and goes on without any user action. When it
// finishes, the interrupts go down before the application function runs, and the collector is
// destroyed only after that call, so its value is still there for the function.
TEST_F(ColTest, SetupStatusFinishesOrQuitsTheCommand) {
  struct Case {
    How how;
    std::vector<std::string> want;
  } cases[] = {
      // 0 with the value handed over during the set-up: it is delivered.
      {How::Ready, {"intrpts up", "intrpts down", "appl(42)", "destroy A"}},
      // 0 alone: the finishing hook builds the value.
      {How::Finish, {"intrpts up", "finish A", "intrpts down", "appl(7)", "destroy A"}},
      // -1: nothing to collect, the command is quit.
      {How::Abandon, {"intrpts up", "intrpts down", "disarm A"}},
  };
  for (const Case& c : cases) {
    ColObjRec a = Proto("A", c.how);
    // Set in all cases, yet the Ready case expects no "finish A": a value already handed over is
    // delivered without asking the finishing hook.
    a.col_contin = FinishHook;
    a.disarm = DisarmNothing;
    const std::vector<ColRec> prms = {{&a, nullptr}};
    UikCommand cmd = MakeCommand(UikApplFunc(Appl1), prms);
    events.clear();
    UikInterpCmd(&cmd, nullptr, nullptr, 0);
    std::vector<std::string> got;
    // Leaves out the prompts, so that only hook and application calls are compared.
    for (const std::string& e : events)
      if (e.rfind("msg", 0) != 0) got.push_back(e);
    EXPECT_EQ(got, c.want) << int(c.how);
  }
}

// Help follows the last started sub-collector at each level. The face collector is still
// collecting, but the edge collector was started after it, so the face help must not appear.
TEST_F(ColTest, HelpOfANestedChainStartsAtTheDeepestLastStarted) {
  ColObjRec p = Proto("Region Collector");
  p.help_text = "region help\n";
  ColObjRec first = Proto("Face Collector");
  first.help_text = "face help\n";
  ColObjRec second = Proto("Edge Collector");
  second.help_text = "edge help\n";
  ColObjRec deepest = Proto("Point Collector");
  deepest.help_text = "point help\n";
  ColObj outer = ColInterp(&p, nullptr, Contin, const_cast<char*>("frame"), nullptr);
  ColInterp(&first, outer, Contin, const_cast<char*>("state"), nullptr);
  ColObj mid = ColInterp(&second, outer, Contin, const_cast<char*>("state"), nullptr);
  ColInterp(&deepest, mid, Contin, const_cast<char*>("state"), nullptr);
  kt::TempDir dir;
  const std::string path = dir.file("help.txt");
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  ColInterpHelp(outer, f);
  std::fclose(f);
  EXPECT_EQ(kt::read_file(path),
            "\nYour are in the Point Collector\n\npoint help\n"
            "\nWhich was called by the Edge Collector\n\nedge help\n"
            "\nWhich was called by the Region Collector\n\nregion help\n");
  ColInterpDestroy(outer, nullptr);
}

// Echo hooks that name the delivered value (a name string).
void EchoHook(void* argument, void** echo_data) {
  *echo_data = argument;
  Log("echo " + std::string(static_cast<const char*>(argument)));
}
// Expects in echo_data what EchoHook stored there, and marks the log entry otherwise. The text
// check thus also proves that each collector keeps its own echo data between the two calls.
void OffEchoHook(void* argument, void** echo_data) {
  Log("off_echo " + std::string(static_cast<const char*>(argument)) +
      (*echo_data == argument ? "" : " (lost its segment)"));
}

TEST_F(ColTest, DestroyingAParameterCollectorTakesEverySubCollector) {
  ColObjRec p = Proto("Outer");
  ColObjRec q = Proto("Child");
  q.echo = EchoHook;
  q.off_echo = OffEchoHook;
  p.echo = q.echo;
  p.off_echo = q.off_echo;
  // Arrays rather than literals, since a delivered value is a non-const pointer. They live to the
  // end of the test, so off_echo can still read them.
  char done1[] = "done1", done2[] = "done2", grand[] = "grand";
  ColObj outer = ColInterp(&p, nullptr, Contin, const_cast<char*>("frame"), nullptr);
  ColDeliver(ColInterp(&q, outer, Contin, const_cast<char*>("state"), nullptr), done1);
  ColInterp(&q, outer, Contin, const_cast<char*>("state"), nullptr);  // still collecting
  ColObj second = ColInterp(&q, outer, Contin, const_cast<char*>("state"), nullptr);
  ColDeliver(ColInterp(&q, second, Contin, const_cast<char*>("state"), nullptr), grand);
  // Delivered after its own sub-collector, so both have something echoed. On destroy the inner one
  // goes first: grand is taken off before done2.
  ColDeliver(second, done2);
  events.clear();
  ColInterpDestroy(outer, nullptr);
  // Each sub-collector's destroy, and off_echo only for those that delivered;
  // the parameter's collector itself never delivered.
  EXPECT_EQ(events, (std::vector<std::string>{"destroy Child", "off_echo done1", "destroy Child",
                                              "destroy Child", "off_echo grand", "destroy Child",
                                              "off_echo done2", "destroy Outer"}));
}

// Rubout at the last parameter goes back to the nearest one that a user really collects. From B it
// passes Once, the dynamic and the fixed value, and lands on A; the collectors on the way are
// destroyed from the back.
TEST_F(ColTest, RuboutStepsBackPastFixedDynamicAndCollectOnce) {
  ColObjRec a = Proto("A");
  a.disarm = DisarmNothing;
  ColFixedRec fixed{FixedValue, reinterpret_cast<void*>(8)};
  ColDynamicRec dynamic{DynamicValue};
  ColObjRec once = Proto("Once", How::Ready);
  once.type = CollectOnce;
  ColObjRec b = Proto("B");
  b.disarm = DisarmNothing;
  const std::vector<ColRec> prms = {
      {&a, nullptr}, {ColOf(&fixed), nullptr}, {ColOf(&dynamic), nullptr}, {&once, nullptr},
      {&b, nullptr}};
  UikCommand cmd = MakeCommand(UikApplFunc(Appl5), prms);
  // What the first collector's set-up does when it is collected again.
  struct Case {
    How again;
    std::vector<std::string> want;
    unsigned parameter;  // collected after the Rubout, 0: the command is gone
  } cases[] = {
      {How::Wait, {"disarm B", "destroy A", "destroy Once"}, 1},
      // Ready at once (one region in the level): on through the later
      // parameters, the list collected again, up to the last.
      {How::Ready, {"disarm B", "destroy A", "destroy Once"}, 5},
      {How::Abandon, {"disarm B", "destroy A", "destroy Once", "intrpts down", "disarm A"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.again));
    a.prompt_data = reinterpret_cast<void*>(static_cast<std::intptr_t>(How::Wait));
    // The last argument, 3, is the value that the dynamic parameter takes; it shows up as the
    // third word of the application call.
    UikInterpCmd(&cmd, nullptr, nullptr, 3);
    // One delivery carries the command from parameter 1 to 5: the fixed and dynamic values need no
    // collecting, and Once is ready in its set-up.
    ColDeliver(Current(), reinterpret_cast<void*>(1));
    ASSERT_EQ(CurrentParameter(), 5u);
    // Changed only now, because ColInterp copies the prototype: the first collection ran with
    // Wait, and the one started by the Rubout picks up the new behaviour.
    a.prompt_data = reinterpret_cast<void*>(static_cast<std::intptr_t>(c.again));
    events.clear();
    UikCmdRubout(cmd_frame);
    std::vector<std::string> got;
    for (const std::string& e : events)
      if (e.rfind("msg", 0) != 0) got.push_back(e);
    EXPECT_EQ(got, c.want);
    // After an abandoned set-up the command has been quit, so cmd_frame must not be used any more.
    if (c.parameter == 0) continue;
    ASSERT_EQ(CurrentParameter(), c.parameter);
    // When A waits again, it needs a new value before the command can move on to B. In the Ready
    // case B is already running.
    if (c.parameter == 1) ColDeliver(Current(), reinterpret_cast<void*>(5));
    events.clear();
    ColDeliver(Current(), reinterpret_cast<void*>(9));
    const std::string first = c.again == How::Ready ? "42" : "5";
    // Entry 0 is the interrupts going down. With A waiting the call is appl(5,8,3,42,9), with A
    // ready appl(42,8,3,42,9): the 1 delivered before the Rubout must not come back.
    EXPECT_EQ(events.at(1), "appl(" + first + ",8,3,42,9)");
  }
}

// The Rubout is made while a sub-collector runs, so it ends the whole chain under the parameter
// and not just the innermost collector.
TEST_F(ColTest, RuboutInASubCollectorReleasesTheChainForGood) {
  ColObjRec p = Proto("Parent");
  p.disarm = DisarmNothing;
  ColObjRec done = Proto("Finished");
  ColObjRec running = Proto("Running");
  running.disarm = DisarmNothing;
  const std::vector<ColRec> prms = {{&p, nullptr}};
  UikCommand cmd = MakeCommand(UikApplFunc(Appl1), prms);
  UikInterpCmd(&cmd, nullptr, nullptr, 0);
  ColObj parent = Current();
  ColDeliver(ColInterp(&done, parent, Contin, const_cast<char*>("state"), nullptr), nullptr);
  ColInterp(&running, parent, Contin, const_cast<char*>("state"), nullptr);
  events.clear();
  UikCmdRubout(cmd_frame);
  // Nothing collected, first parameter: the parameter starts again.
  ASSERT_EQ(CurrentParameter(), 1u);
  // Fetched again because the Rubout released the former chain; parent must not be used from here
  // on.
  ColObj again = Current();
  // The new collector starts with no sub-collectors, so neither Finished nor Running can be
  // released a second time when it is destroyed.
  EXPECT_EQ(ColEntry(again)->num_children, 0);
  ColDeliver(again, reinterpret_cast<void*>(3));
  // Finished and Running appear once each, and the closing "destroy Parent" belongs to the
  // collector started again. The level 3 message and the prompt mark where it starts.
  EXPECT_EQ(events, (std::vector<std::string>{"destroy Finished", "disarm Parent", "disarm Running",
                                              "msg 3 ''", "msg 0 'Hit something.'",
                                              "intrpts down", "appl(3)", "destroy Parent"}));
}
