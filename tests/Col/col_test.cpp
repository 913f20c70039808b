#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Col/col.h"
#include "Uik/uikglobal.h"
#include "support/tmpdir.h"

namespace {

std::vector<std::string> events;

void Log(const std::string& e) { events.push_back(e); }

std::string Name(ColObj col) { return col->print_name ? col->print_name : "?"; }

void RecordMessage(int level, const char* text) {
  Log("msg " + std::to_string(level) + " '" + text + "'");
}

// A test collector's working state: its name and what its set-up does.
enum class How { Wait, Ready, Abandon, Log };
struct State {
  std::string name;
  How how;
  ColClosure* closure;
};
std::vector<std::unique_ptr<State>> states;

// Restores the message hook and clears the log.
struct ColTest : ::testing::Test {
  UikGlobalStuff saved = uikglobal;
  void SetUp() override {
    events.clear();
    states.clear();
    uikglobal.gbl_message = RecordMessage;
  }
  void TearDown() override { uikglobal = saved; }
};


void Setup(ColContinFunc, ColClosure* closure, void** arg_data, ColObj col) {
  auto how = static_cast<How>(reinterpret_cast<std::intptr_t>(col->prompt_data));
  states.push_back(std::make_unique<State>(State{Name(col), how, closure}));
  *arg_data = states.back().get();
  switch (how) {
    case How::Log: Log("setup " + Name(col) + " status " + std::to_string(collector_status)); break;
    case How::Ready: closure->func(reinterpret_cast<void*>(42), closure->data, col); break;
    case How::Abandon: collector_status = -1; break;
    case How::Wait: break;
  }
}
std::string Of(void* arg_data) { return static_cast<State*>(arg_data)->name; }
void FinishHook(void* arg_data) {
  auto* st = static_cast<State*>(arg_data);
  Log("finish " + st->name);
  st->closure->func(reinterpret_cast<void*>(7), st->closure->data, nullptr);
}
int DisarmNothing(void*, void* d) { Log("disarm " + Of(d)); return 0; }
int DisarmSome(void*, void* d) { Log("disarm " + Of(d)); return 1; }
int DisarmOdd(void*, void* d) { Log("disarm " + Of(d)); return 5; }
void DestroyHook(void*, void* d) { Log("destroy " + Of(d)); }

void Contin(void* value, void* data, ColObj) {
  Log("contin " + std::to_string(reinterpret_cast<long>(value)) + " " +
      static_cast<const char*>(data));
}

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

// The command interpreter's quit callback, recorded.
void UikCmdQuit(void* data) { Log(std::string("quit ") + static_cast<const char*>(data)); }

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
  collector_status = 7;
  ColObj col = ColInterp(&p, nullptr, Contin, const_cast<char*>("cmd"), "Pick the first vertex.");
  ASSERT_NE(col, &p);
  EXPECT_EQ(col->print_name, p.print_name);
  EXPECT_EQ(col->setup_func, p.setup_func);
  EXPECT_EQ(p.interp_private, nullptr);  // the prototype stays as it was
  EXPECT_EQ(ColActive(col), 1);
  EXPECT_EQ(collector_status, 1);
  std::vector<std::string> want = {"msg 3 ''", "msg 0 'Pick the first vertex.'",
                                   "msg 0 'Hit something.'", "setup Vertex Collector status 1"};
  EXPECT_EQ(events, want);
  ColInterpDestroy(col, nullptr);
}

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

TEST_F(ColTest, SetupThatHasTheValueWaitsForFinish) {
  ColObjRec p = Proto("A", How::Ready);
  ColObj col = ColInterp(&p, nullptr, Contin, const_cast<char*>("cmd"), nullptr);
  EXPECT_EQ(collector_status, 0);
  EXPECT_EQ(events.back(), "msg 0 'Hit something.'");  // nothing delivered yet
  ColFinish(col);
  EXPECT_EQ(events.back(), "contin 42 cmd");
  ColInterpDestroy(col, nullptr);
}

TEST_F(ColTest, FinishRunsTheFinishingHook) {
  ColObjRec p = Proto("A");
  p.col_contin = FinishHook;
  ColObj col = ColInterp(&p, nullptr, Contin, const_cast<char*>("cmd"), nullptr);
  events.clear();
  ColFinish(col);
  EXPECT_EQ(events, (std::vector<std::string>{"finish A", "contin 7 cmd"}));
  ColInterpDestroy(col, nullptr);
}

TEST_F(ColTest, SetupMayAbandon) {
  ColObjRec p = Proto("A", How::Abandon);
  ColObj col = ColInterp(&p, nullptr, Contin, const_cast<char*>("cmd"), nullptr);
  EXPECT_EQ(collector_status, -1);
  ColInterpDestroy(col, nullptr);
}

TEST_F(ColTest, QuitReachesTheCommandOfTheOutermostCollector) {
  ColObjRec p = Proto("Outer");
  ColObjRec q = Proto("Inner");
  ColObj outer = ColInterp(&p, nullptr, Contin, const_cast<char*>("frame"), nullptr);
  ColObj inner = ColInterp(&q, outer, Contin, const_cast<char*>("state"), nullptr);
  events.clear();
  ColQuit(inner);
  ColQuit(outer);
  EXPECT_EQ(events, (std::vector<std::string>{"quit frame", "quit frame"}));
  ColInterpDestroy(outer, nullptr);
}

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
    for (const auto& e : events) EXPECT_NE(e.rfind("destroy", 0), 0u) << e;  // disarm, not destroy
  }
}

TEST_F(ColTest, DisarmAbortsTheDeepestActiveCollector) {
  ColObjRec p = Proto("Outer");
  p.disarm = DisarmNothing;
  ColObjRec q = Proto("Done");
  ColObjRec r = Proto("Running");
  r.disarm = DisarmSome;
  ColObj outer = ColInterp(&p, nullptr, Contin, const_cast<char*>("frame"), nullptr);
  ColObj done = ColInterp(&q, outer, Contin, const_cast<char*>("state"), nullptr);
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
  EXPECT_EQ(ColEntry(outer)->num_children, 7);
  EXPECT_EQ(ColEntry(outer)->num_alloc, 10);
  events.clear();
  ColInterpDestroy(outer, nullptr);
  ASSERT_EQ(events.size(), 9u);
  EXPECT_EQ(events.back(), "destroy Outer");
}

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
