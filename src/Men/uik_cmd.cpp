// Command interpreter: collects the parameters of a command one after the
// other through its collectors and runs the application function with them.
#include <cstdint>
#include <cstdio>

#include "Col/col.h"
#include "Men/uik.h"
#include "Men/uik_frames.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

void** UikCmdValues(CmdFrame* frame) { return reinterpret_cast<void**>(frame + 1); }

ColObj* UikCmdCollectors(CmdFrame* frame) {
  return reinterpret_cast<ColObj*>(UikCmdValues(frame) + frame->param_cnt);
}

FILE* UikHelpStream() {
  if (uikglobal.help_fd) return uikglobal.help_fd;
  if (!print_echo) return nullptr;
  return echo_file ? echo_file : stdout;
}

namespace {

void Say(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

const ColRec& Prm(const CmdFrame* frame, unsigned k) { return frame->command->prms[k - 1]; }

bool Interactive(ColType type) { return type != FixedValue && type != DynamicValue; }

bool Collecting(const CmdFrame* frame) {
  return frame->param_cur >= 1 && frame->param_cur <= frame->param_cnt;
}

// Starts (or restarts) the collector of parameter k and records it.
ColObj StartCollector(CmdFrame* frame, unsigned k) {
  const ColRec& prm = Prm(frame, k);
  ColObj col = ColInterp(prm.col, nullptr, UikCmdContinuation, frame, prm.prompt);
  UikCmdCollectors(frame)[k - 1] = col;
  return col;
}

// Collects parameter k (again): starts its collector, then finishes it at
// once or quits the command when the set-up said so. Finishing or quitting
// may free the frame: nothing touches it after.
void CollectParameter(CmdFrame* frame, unsigned k) {
  ColObj col = StartCollector(frame, k);
  if (collector_status == 0)
    ColFinish(col);
  else if (collector_status == -1)
    ColQuit(col);
}

// Destroys the collector instance of parameter k, when it has one.
void DestroyCollector(CmdFrame* frame, unsigned k) {
  ColObj& col = UikCmdCollectors(frame)[k - 1];
  if (col && Interactive(ColGetType(Prm(frame, k).col))) ColInterpDestroy(col, nullptr);
  col = nullptr;
}

void CancelIntrpts(CmdFrame* frame) {
  if (!frame->intrpts) return;
  frame->intrpts = 0;
  if (frame->command->cancel_intrpts) frame->command->cancel_intrpts(&frame->intrpt_data);
}

// Unlinks the frame from its parent, removes what was opened from it and
// frees it.
void ReleaseFrame(CmdFrame* frame) {
  if (frame->parent && frame->childptr) *frame->childptr = nullptr;
  if (frame->child) {
    void* child = frame->child;
    frame->child = nullptr;
    UikRmvRec(child);
  }
  utl_free(frame);
}

typedef void* W;

void CallAppl(CmdApplFunc f, unsigned n, void* const* v) {
  switch (n) {
    case 0: reinterpret_cast<void (*)()>(f)(); break;
    case 1: reinterpret_cast<void (*)(W)>(f)(v[0]); break;
    case 2: reinterpret_cast<void (*)(W, W)>(f)(v[0], v[1]); break;
    case 3: reinterpret_cast<void (*)(W, W, W)>(f)(v[0], v[1], v[2]); break;
    case 4: reinterpret_cast<void (*)(W, W, W, W)>(f)(v[0], v[1], v[2], v[3]); break;
    case 5: reinterpret_cast<void (*)(W, W, W, W, W)>(f)(v[0], v[1], v[2], v[3], v[4]); break;
    case 6:
      reinterpret_cast<void (*)(W, W, W, W, W, W)>(f)(v[0], v[1], v[2], v[3], v[4], v[5]);
      break;
    case 7:
      reinterpret_cast<void (*)(W, W, W, W, W, W, W)>(f)(v[0], v[1], v[2], v[3], v[4], v[5],
                                                          v[6]);
      break;
    default: break;
  }
}

}  // namespace

void UikInterpCmd(UikCommand* command, void* parent, void** childptr_hook, int sub_option) {
  if (parent && childptr_hook && *childptr_hook) {
    Say("Bad command childptr\n");
    return;
  }
  if (command->num_prms > UIK_MAX_PRMS) {
    Say("Parameter Error\n");
    return;
  }
  unsigned n = command->num_prms;
  auto* frame = static_cast<CmdFrame*>(
      utl_malloc(static_cast<unsigned>(sizeof(CmdFrame) + 2 * n * sizeof(void*))));
  frame->type = Command;
  frame->parent = static_cast<GenericFrame*>(parent);
  frame->childptr = childptr_hook;
  frame->command = command;
  frame->param_cnt = n;
  frame->param_cur = 0;
  frame->intrpts = 0;
  frame->confirm = 0;
  frame->sub_option = sub_option;
  if (parent && childptr_hook) *childptr_hook = frame;
  UikCmdContinuation(nullptr, frame, nullptr);
}

void UikCmdContinuation(void* arg, void* data, ColObj) {
  auto* frame = static_cast<CmdFrame*>(data);
  for (;;) {
    if (frame->param_cnt == 0 || frame->param_cur >= frame->param_cnt) {
      if (frame->param_cur >= 1 && frame->param_cur <= frame->param_cnt)
        UikCmdValues(frame)[frame->param_cur - 1] = arg;
      UikCmdConfirmed(frame);
      return;
    }
    if (frame->param_cur > 0) UikCmdValues(frame)[frame->param_cur - 1] = arg;
    unsigned k = ++frame->param_cur;
    ColObj proto = Prm(frame, k).col;
    switch (ColGetType(proto)) {
      case FixedValue:
        UikCmdCollectors(frame)[k - 1] = proto;
        arg = ColFixedValue(proto);
        continue;
      case DynamicValue:
        UikCmdCollectors(frame)[k - 1] = proto;
        arg = reinterpret_cast<void*>(static_cast<std::intptr_t>(frame->sub_option));
        continue;
      default:
        break;
    }
    if (!frame->intrpts) {
      frame->intrpts = 1;
      if (frame->command->setup_intrpts)
        frame->command->setup_intrpts(UikCmdRubout, UikCmdQuit, UikCmdHelp, frame,
                                      &frame->intrpt_data);
    }
    CollectParameter(frame, k);
    return;
  }
}

void UikCmdConfirmed(void* data) {
  auto* frame = static_cast<CmdFrame*>(data);
  if (frame->param_cur != frame->param_cnt) {
    Say("Parameter Error\n");
    return;
  }
  frame->param_cur = frame->param_cnt + 1;
  if (frame->param_cnt > 0) CancelIntrpts(frame);
  // While the function runs the frame belongs to this confirmation: a removal
  // of its page only marks it (UikCmdRmv).
  if (frame->command->appl_func)
    CallAppl(frame->command->appl_func, frame->param_cnt, UikCmdValues(frame));
  for (unsigned k = 1; k <= frame->param_cnt; k++) DestroyCollector(frame, k);
  ReleaseFrame(frame);
  UikAvailCheck();
}

void UikCmdRubout(void* data) {
  auto* frame = static_cast<CmdFrame*>(data);
  if (!Collecting(frame)) return;
  unsigned cur = frame->param_cur;
  ColObj* cols = UikCmdCollectors(frame);
  int collected = ColInterpDisarm(cols[cur - 1]);
  cols[cur - 1] = nullptr;
  if (!collected && cur > 1) {
    unsigned k = cur - 1;
    while (k >= 1 && ColGetType(Prm(frame, k).col) != Collectable) k--;
    if (k >= 1) {
      // Everything from k on is collected again: the collectors passed over
      // go with the one stepped back to.
      for (unsigned j = k; j < cur; j++) DestroyCollector(frame, j);
      frame->param_cur = cur = k;
    }
  }
  CollectParameter(frame, cur);
}

void UikCmdQuit(void* data) {
  auto* frame = static_cast<CmdFrame*>(data);
  if (!Collecting(frame)) return;
  CancelIntrpts(frame);
  ColObj* cols = UikCmdCollectors(frame);
  unsigned cur = frame->param_cur;
  if (Interactive(ColGetType(Prm(frame, cur).col))) ColInterpDisarm(cols[cur - 1]);
  cols[cur - 1] = nullptr;
  for (unsigned k = 1; k < cur; k++) DestroyCollector(frame, k);
  ReleaseFrame(frame);
}

void UikCmdHelp(void* data) {
  auto* frame = static_cast<CmdFrame*>(data);
  FILE* out = UikHelpStream();
  if (!out || !Collecting(frame)) return;
  ColInterpHelp(UikCmdCollectors(frame)[frame->param_cur - 1], out);
  auto text = [](const char* s) { return s ? s : ""; };
  std::fprintf(out, "\nThis collector was called to get argument number %d of the %s\n\n",
               static_cast<int>(frame->param_cur), text(frame->command->print_name));
  std::fprintf(out, "%s\n\n", text(frame->command->help_text));
  for (GenericFrame* f = frame->parent; f; f = f->parent) {
    const char* name;
    const char* help;
    if (f->type == Command) {
      const UikCommand* c = reinterpret_cast<CmdFrame*>(f)->command;
      name = c->print_name;
      help = c->help_text;
    } else {
      const UikCluster* c = reinterpret_cast<ClsterFrame*>(f)->cluster;
      name = c->print_name;
      help = c->help_text;
    }
    std::fprintf(out, "This was called by the %s\n\n", text(name));
    std::fprintf(out, "%s\n\n", text(help));
  }
  std::fflush(out);
}

void UikCmdRmv(void* data) {
  auto* frame = static_cast<CmdFrame*>(data);
  if (frame->param_cur <= frame->param_cnt) {
    // Still collecting (or not yet started): abandon it as "Quit" does.
    if (Collecting(frame)) {
      UikCmdQuit(frame);
    } else {
      CancelIntrpts(frame);
      ReleaseFrame(frame);
    }
    return;
  }
  // Confirmed: the application function is running. Unlink the frame from
  // the page that is going away; the confirmation frees it on return.
  if (frame->parent && frame->childptr) *frame->childptr = nullptr;
  frame->parent = nullptr;
  frame->childptr = nullptr;
  frame->removed = 1;
}
