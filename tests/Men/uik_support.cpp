/*
 * Stands in for the display side of the menu interpreter: its hooks draw nothing but append a line
 * of text to one shared list, so a test can compare the order of calls. Pages, commands and
 * collectors are built with these hooks filled in, then handed to the interpreter as a root page.
 * The realize hook also keeps its arguments, and the interrupt hook keeps its callbacks, so that a
 * test can call back as a user would. The fixture empties the lists and replaces the interpreter's
 * global settings before a test, and puts the settings back after it.
 */
#include "uik_support.h"

#include <cstddef>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace ut {

std::vector<std::string> events;
std::vector<RealizeCall> realizes;
UikIntrptCallback rubout = nullptr, quit = nullptr, help = nullptr;
void* intrpt_client = nullptr;
// What ColDisarm returns to its caller; a test sets it to choose the answer, and SetUp puts it
// back to 0.
int disarm_answer = 0;

void Log(const std::string& e) { events.push_back(e); }
std::string V(void* p) { return std::to_string(reinterpret_cast<std::intptr_t>(p)); }
// The inverse of V: small integers travel as pointer values and are never dereferenced, so W(5) is
// logged as "5".
void* W(std::intptr_t n) { return reinterpret_cast<void*>(n); }

namespace {

// The frame that holds a hook's word.
ClsterFrame* FrameOfWord(void** word, std::size_t offset) {
  // Steps back from the member's address to the start of its frame. The word must be the member
  // inside the frame itself; the address of a copy would give a bogus frame.
  return reinterpret_cast<ClsterFrame*>(reinterpret_cast<char*>(word) - offset);
}
std::string PageOf(void** word, std::size_t offset) {
  return FrameOfWord(word, offset)->cluster->print_name;
}

// Buildup and Teardown are handed the address of cluster_data, Destroy and CmdBuildup that of
// realize_data, so the offset must match the hook.
void Buildup(void** d) { Log("buildup " + PageOf(d, offsetof(ClsterFrame, cluster_data))); }
void Teardown(void** d) { Log("teardown " + PageOf(d, offsetof(ClsterFrame, cluster_data))); }
void Destroy(void** d) { Log("destroy " + PageOf(d, offsetof(ClsterFrame, realize_data))); }
void CmdBuildup(void** d) { Log("cmd_buildup " + PageOf(d, offsetof(ClsterFrame, realize_data))); }

void Realize(char** opt_strings, unsigned char* avail, void** realize_data,
             UikOptCallback callback, void* client_data, int has_popups,
             const char* const* const* sub_options, int first) {
  auto* frame = static_cast<ClsterFrame*>(client_data);
  EXPECT_EQ(realize_data, &frame->realize_data);
  RealizeCall c{frame->cluster->print_name, opt_strings, {}, callback, client_data,
                has_popups, {}, sub_options != nullptr, first};
  for (unsigned i = 0; i < frame->cluster->num_opts; i++) {
    c.avail.push_back(avail[i]);
    std::vector<std::string> labels;
    if (sub_options && sub_options[i])
      for (const char* const* l = sub_options[i]; *l; l++) labels.push_back(*l);
    // Pushed even when the option has no labels, so labels[i] and avail[i] both belong to option
    // i.
    c.labels.push_back(labels);
  }
  realizes.push_back(c);
  Log("realize " + c.page + " " + std::to_string(first));
}

std::string CmdName(void* frame) { return static_cast<CmdFrame*>(frame)->command->print_name; }

void SetupIntrpts(UikIntrptCallback r, UikIntrptCallback q, UikIntrptCallback h,
                  void* client, void** intrpt_data) {
  rubout = r;
  quit = q;
  help = h;
  intrpt_client = client;
  *intrpt_data = client;
  Log("intrpts up " + CmdName(client));
}

void CancelIntrpts(void** intrpt_data) { Log("intrpts down " + CmdName(*intrpt_data)); }

std::string ColName(ColObj col) { return col->print_name; }

// The hooks keep the collector's name as their working state.
void ColSetup(ColContinFunc, ColClosure* closure, void** arg_data, ColObj col) {
  *arg_data = const_cast<char*>(col->print_name);
  Log("setup " + ColName(col));
  // The word chosen in NewCol decides the outcome: 0 leaves the collector waiting for Deliver, -1
  // sets collector_status to -1, and any other value, say 7, is delivered through the closure
  // before the set-up returns.
  auto how = reinterpret_cast<std::intptr_t>(col->prompt_data);
  if (how == -1)
    collector_status = -1;
  else if (how != 0)
    closure->func(col->prompt_data, closure->data, col);
}
std::string NameOf(void* arg_data) { return static_cast<const char*>(arg_data); }
int ColDisarm(void*, void* arg_data) {
  Log("disarm " + NameOf(arg_data));
  return disarm_answer;
}
void ColDestroy(void*, void* arg_data) { Log("destroy " + NameOf(arg_data)); }

void Ignore(int, const char*) {}
void RecordError(const char* text) { Log(std::string("error ") + text); }

// Values({W(3), W(5)}) gives "appl(3,5)".
std::string Values(std::initializer_list<void*> v) {
  std::string s = "appl(";
  bool first = true;
  for (void* p : v) {
    if (!first) s += ",";
    s += V(p);
    first = false;
  }
  return s + ")";
}

}  // namespace

int AvailYes(const char* name) { Log(std::string("avail ") + name); return 1; }
int AvailNo(const char* name) { Log(std::string("avail ") + name); return 0; }
// 256 is true as an int but becomes 0 when cut to an unsigned char, the type of the avail array
// that Realize receives.
int Avail256(const char* name) { Log(std::string("avail ") + name); return 256; }

void Appl0() { Log("appl()"); }
void Appl1(void* a) { Log(Values({a})); }
void Appl2(void* a, void* b) { Log(Values({a, b})); }
void Appl3(void* a, void* b, void* c) { Log(Values({a, b, c})); }
void Appl7(void* a, void* b, void* c, void* d, void* e, void* f, void* g) {
  Log(Values({a, b, c, d, e, f, g}));
}

Page::Page(const char* name, const std::vector<OptDef>& defs) {
  for (const auto& d : defs)
    opts.push_back(UikOption{d.binding, d.avail, d.name, "option help", d.labels});
  // Addresses are taken only once opts is full, since growing the vector could move its elements.
  for (auto& o : opts) ptrs.push_back(&o);
  rec.type = Cluster;
  rec.num_opts = static_cast<unsigned>(opts.size());
  rec.buildup = Buildup;
  rec.teardown = Teardown;
  rec.realize = Realize;
  rec.destroy = Destroy;
  rec.cmd_buildup = CmdBuildup;
  rec.print_name = name;
  rec.help_text = "page help";
  rec.options = ptrs.data();
}

Page::~Page() {
  // Null means no strings were built. Otherwise the array ends with a null pointer, and both its
  // strings and the array itself are released here.
  if (!rec.opt_strings) return;
  for (char** s = rec.opt_strings; *s; s++) utl_free(*s);
  utl_free(rec.opt_strings);
}

Cmd::Cmd(const char* name, CmdApplFunc f, const std::vector<ColRec>& p) : prms(p) {
  rec.type = Command;
  rec.num_prms = static_cast<unsigned>(prms.size());
  rec.appl_func = f;
  rec.setup_intrpts = SetupIntrpts;
  rec.cancel_intrpts = CancelIntrpts;
  rec.print_name = name;
  rec.help_text = "command help";
  // Points into this object's own copy of the collectors, so the caller's vector may be a
  // temporary.
  rec.prms = prms.data();
}

void MenuTest::SetUp() {
  saved_ = uikglobal;
  saved_dynamic_ = dynamic_avail;
  saved_echo_ = print_echo;
  saved_echo_file_ = echo_file;
  uikglobal.gbl_message = Ignore;
  uikglobal.gbl_error = RecordError;
  uikglobal.help_fd = nullptr;
  events.clear();
  realizes.clear();
  disarm_answer = 0;
  rubout = quit = help = nullptr;
}

// Roots are removed while the test's hooks and pages still exist, because removal can call them;
// the globals are restored afterwards.
void MenuTest::TearDown() {
  while (num_root > 0) UikInterpRmv(root_list[0]);
  uikglobal = saved_;
  dynamic_avail = saved_dynamic_;
  print_echo = saved_echo_;
  echo_file = saved_echo_file_;
}

Page& MenuTest::NewPage(const char* name, const std::vector<OptDef>& defs) {
  // Held by pointer, so a page keeps its address, and the interpreter its record, as more pages
  // are added.
  pages_.push_back(std::make_unique<Page>(name, defs));
  return *pages_.back();
}

Cmd& MenuTest::NewCmd(const char* name, CmdApplFunc f, const std::vector<ColRec>& p) {
  cmds_.push_back(std::make_unique<Cmd>(name, f, p));
  return *cmds_.back();
}

ColObj MenuTest::NewCol(const char* name, ColType type, std::intptr_t setup) {
  ColObjRec c{};
  c.type = type;
  c.print_name = name;
  c.help_text = "collector help\n";
  c.prompt_string = "Hit it.";
  c.setup_func = ColSetup;
  c.disarm = ColDisarm;
  c.destroy = ColDestroy;
  c.prompt_data = W(setup);  // what the set-up does
  cols_.push_back(c);
  return &cols_.back();
}

ColObj MenuTest::NewFixed(std::intptr_t value) {
  fixed_.push_back(ColFixedRec{FixedValue, W(value)});
  return ColOf(&fixed_.back());
}

ColObj MenuTest::NewDynamic() {
  ColObjRec c{};
  c.type = DynamicValue;
  cols_.push_back(c);
  return &cols_.back();
}

ClsterFrame* MenuTest::Root(Page& p) {
  UikInterpClster(&p.rec, nullptr, nullptr);
  // Relies on the interpreter adding a new root at the end of root_list.
  return root_list[num_root - 1];
}

ClsterFrame* MenuTest::SubPage(ClsterFrame* f, unsigned opt) {
  auto* g = static_cast<GenericFrame*>(*UikClsterSlot(f, opt));
  // The type is read through the generic frame before the cast; an empty slot or a command gives
  // null.
  return g && g->type == Cluster ? reinterpret_cast<ClsterFrame*>(g) : nullptr;
}

CmdFrame* MenuTest::SubCmd(ClsterFrame* f, unsigned opt) {
  auto* g = static_cast<GenericFrame*>(*UikClsterSlot(f, opt));
  return g && g->type == Command ? reinterpret_cast<CmdFrame*>(g) : nullptr;
}

void MenuTest::Deliver(CmdFrame* f, std::intptr_t value) {
  // param_cur counts from 1: at 1 the value goes to collector 0, so a collector must already be
  // current.
  ColDeliver(UikCmdCollectors(f)[f->param_cur - 1], W(value));
}

}  // namespace ut
