#pragma once
// Recording doubles for the menu interpreter's tests: page hooks, interrupt
// hooks, application functions and fake collectors write what they are
// called with into one event log.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Col/col.h"
#include "Men/uik.h"
#include "Men/uik_frames.h"
#include "Uik/uikglobal.h"

namespace ut {

extern std::vector<std::string> events;
void Log(const std::string& e);
std::string V(void* p);  // a word as a number
void* W(std::intptr_t n);  // a number as a word

// One realize call as the widget layer saw it.
struct RealizeCall {
  std::string page;
  char** opt_strings;
  std::vector<int> avail;
  UikOptCallback callback;
  void* frame;
  int has_popups;
  std::vector<std::vector<std::string>> labels;  // per option, empty when none
  bool labels_given;
  int first;
};
extern std::vector<RealizeCall> realizes;

// Availability tests: log "avail <name>" and answer 1, 0 or 256.
int AvailYes(const char* name);
int AvailNo(const char* name);
int Avail256(const char* name);

// Application functions: log "appl(v1,v2,...)".
void Appl0();
void Appl1(void* a);
void Appl2(void* a, void* b);
void Appl3(void* a, void* b, void* c);
void Appl7(void* a, void* b, void* c, void* d, void* e, void* f, void* g);

// The interrupt callbacks handed over by the last setup_intrpts.
extern UikIntrptCallback rubout, quit, help;
extern void* intrpt_client;
// What the fake collectors' disarm answers.
extern int disarm_answer;

struct OptDef {
  const char* name;
  UikObject binding;
  OptAvailPred avail = nullptr;
  const char* const* labels = nullptr;
};

struct Page {
  UikCluster rec{};
  std::vector<UikOption> opts;
  std::vector<UikOption*> ptrs;
  Page(const char* name, const std::vector<OptDef>& defs);
  ~Page();
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;
  UikObject obj() { return reinterpret_cast<UikObject>(&rec); }
};

struct Cmd {
  UikCommand rec{};
  std::vector<ColRec> prms;
  Cmd(const char* name, CmdApplFunc f, const std::vector<ColRec>& p);
  UikObject obj() { return reinterpret_cast<UikObject>(&rec); }
};

// Menu records and collector prototypes live as long as the fixture; every
// root page still open is removed at the end of a test.
class MenuTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  Page& NewPage(const char* name, const std::vector<OptDef>& defs);
  Cmd& NewCmd(const char* name, CmdApplFunc f, const std::vector<ColRec>& p = {});
  // A collector prototype. setup: 0 waits for a value, -1 abandons, any
  // other number is a value that is complete at once.
  ColObj NewCol(const char* name, ColType type = Collectable, std::intptr_t setup = 0);
  ColObj NewFixed(std::intptr_t value);
  ColObj NewDynamic();

  ClsterFrame* Root(Page& p);
  static ClsterFrame* SubPage(ClsterFrame* f, unsigned opt);
  static CmdFrame* SubCmd(ClsterFrame* f, unsigned opt);
  static void Choose(ClsterFrame* f, int opt, int label = 0) { UikClsterAction(opt, f, label); }
  static void Deliver(CmdFrame* f, std::intptr_t value);

private:
  UikGlobalStuff saved_{};
  int saved_dynamic_ = 0;
  int saved_echo_ = 1;
  FILE* saved_echo_file_ = nullptr;
  std::vector<std::unique_ptr<Page>> pages_;
  std::vector<std::unique_ptr<Cmd>> cmds_;
  std::deque<ColObjRec> cols_;
  std::deque<ColFixedRec> fixed_;
};

}  // namespace ut
