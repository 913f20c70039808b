// Page interpreter: activation of menu pages, option dispatch, removal of
// what is open and the availability refresh.
#include <cstdio>
#include <cstring>

#include "Men/uik.h"
#include "Men/uik_frames.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_mem.h"

// Opens, runs and closes the menu pages, which live as a tree of heap frames whose static cluster
// records say what each option does. Opening a page links its frame into the parent's slot, or
// into the root list if it has no parent, then calls the page's build-up and realize hooks. The
// widget layer reports a choice through UikClsterAction, which starts a command, opens a sub-page
// or removes the page, a filled slot meaning that the option is already open. Removal works from
// the leaves upwards, because a child frame may still write to its parent's slot while it is being
// released.
UikRemove Return = {Remove};

ClsterFrame** root_list = nullptr;
int num_root = 0;
int num_root_alloc = 0;
const char* const** sub_menu_cache = nullptr;
int sub_menu_size = 0;
int dynamic_avail = 0;

void NoAction() {}

// The slots lie directly behind the struct in the same allocation, so slot 0 starts at frame + 1
// and the slots go when the frame is freed.
void** UikClsterSlot(ClsterFrame* frame, unsigned i) {
  return reinterpret_cast<void**>(frame + 1) + i;
}

namespace {

void AddRoot(ClsterFrame* frame) {
  // Capacity grows in steps of 10: the first root allocates 10 entries, and the eleventh open at
  // once raises that to 20.
  if (num_root == num_root_alloc) {
    num_root_alloc += 10;
    root_list = static_cast<ClsterFrame**>(
        utl_realloc(root_list, num_root_alloc * sizeof(ClsterFrame*)));
  }
  root_list[num_root++] = frame;
}

void DropRoot(ClsterFrame* frame) {
  for (int i = 0; i < num_root; i++) {
    if (root_list[i] != frame) continue;
    // Closes the gap and keeps activation order; with 4 roots and i = 1, two pointers move down.
    // The ranges overlap, hence memmove.
    std::memmove(root_list + i, root_list + i + 1, (num_root - i - 1) * sizeof(ClsterFrame*));
    num_root--;
    return;
  }
}

char* CopyText(const char* s) {
  // A null name becomes an empty string, so it cannot end the null-terminated label array early.
  if (!s) s = "";
  std::size_t n = std::strlen(s) + 1;
  char* copy = static_cast<char*>(utl_malloc(static_cast<unsigned>(n)));
  std::memcpy(copy, s, n);
  return copy;
}

void FillOptStrings(UikCluster* cluster) {
  // The labels belong to the static cluster, not the frame: they are built once and reused by
  // later activations, so removing a page leaves them in place.
  if (cluster->opt_strings) return;
  char** strings = static_cast<char**>(utl_malloc((cluster->num_opts + 1) * sizeof(char*)));
  for (unsigned i = 0; i < cluster->num_opts; i++)
    strings[i] = CopyText(cluster->options[i]->print_name);
  strings[cluster->num_opts] = nullptr;
  cluster->opt_strings = strings;
}

// Fills sub_menu_cache with the pages's pop-up labels; returns 1 when any
// option has them.
int FillSubMenuCache(const UikCluster* cluster) {
  int n = static_cast<int>(cluster->num_opts);
  // The cache only grows: after a page of 6 options, one of 3 rewrites the first three entries and
  // leaves the rest stale, so readers must stop at the page's own option count.
  if (n > sub_menu_size) {
    sub_menu_cache = static_cast<const char* const**>(
        utl_realloc(sub_menu_cache, n * sizeof(*sub_menu_cache)));
    sub_menu_size = n;
  }
  int has_popups = 0;
  for (int i = 0; i < n; i++) {
    sub_menu_cache[i] = cluster->options[i]->sub_options;
    if (sub_menu_cache[i]) has_popups = 1;
  }
  return has_popups;
}

void FillAvail(ClsterFrame* frame) {
  const UikCluster* cluster = frame->cluster;
  for (unsigned i = 0; i < cluster->num_opts; i++) {
    const UikOption* opt = cluster->options[i];
    // Any nonzero predicate result is stored as 1, and an option without a predicate counts as
    // available.
    frame->avail_data[i] = !opt->avail || opt->avail(opt->print_name) ? 1 : 0;
  }
}

bool SlotBusy(void** childptr) { return childptr && *childptr; }

// Refreshes open sub-pages before the page itself. The realize hook gets null labels, a null
// callback and first = 0, which tells this call apart from the one that builds the page.
void AvailCheckHelp(ClsterFrame* frame) {
  UikCluster* cluster = frame->cluster;
  for (unsigned i = 0; i < cluster->num_opts; i++) {
    auto* child = static_cast<GenericFrame*>(*UikClsterSlot(frame, i));
    if (child && child->type == Cluster) AvailCheckHelp(reinterpret_cast<ClsterFrame*>(child));
  }
  FillAvail(frame);
  if (cluster->realize)
    cluster->realize(nullptr, frame->avail_data, &frame->realize_data, nullptr, frame, 0,
                     nullptr, 0);
}

// Starts a command from an option of a page.
void StartCommand(ClsterFrame* frame, UikCommand* command, void** slot, int sub_option) {
  // The hook must run first: a command without parameters runs to its end inside UikInterpCmd, and
  // its function may remove this page, so the frame is not touched afterwards.
  if (frame->cluster->cmd_buildup) frame->cluster->cmd_buildup(&frame->realize_data);
  UikInterpCmd(command, frame, slot, sub_option);
}

// The number of pop-up labels of an option.
int CountLabels(const UikOption* opt) {
  int n = 0;
  if (opt->sub_options)
    while (opt->sub_options[n]) n++;
  return n;
}

void AlreadyActive() { uikglobal.gbl_error("Option is already active"); }

}  // namespace

void UikInterpClster(UikCluster* cluster, void* parent, void** childptr_hook) {
  if (parent && SlotBusy(childptr_hook)) {
    std::fputs("Bad command childptr\n", stdout);
    std::fflush(stdout);
    return;
  }
  auto* frame = static_cast<ClsterFrame*>(
      utl_malloc(static_cast<unsigned>(sizeof(ClsterFrame) + cluster->num_opts * sizeof(void*))));
  if (!parent) AddRoot(frame);
  frame->type = Cluster;
  frame->parent = static_cast<GenericFrame*>(parent);
  frame->childptr = childptr_hook;
  frame->cluster = cluster;
  // Linked before the hooks run, so the option already counts as active while they do.
  if (parent && childptr_hook) *childptr_hook = frame;

  FillOptStrings(cluster);
  frame->avail_data = static_cast<unsigned char*>(utl_malloc(cluster->num_opts));
  FillAvail(frame);
  if (cluster->buildup) cluster->buildup(&frame->cluster_data);
  // The cache is filled right before realize, so that a build-up that opens
  // another page cannot leave it holding that page's labels.
  int has_popups = FillSubMenuCache(cluster);
  if (cluster->realize)
    cluster->realize(cluster->opt_strings, frame->avail_data, &frame->realize_data,
                     UikClsterAction, frame, has_popups, sub_menu_cache, 1);
}

void UikClsterAction(int call_option, void* client_data, int sub_option) {
  auto* frame = static_cast<ClsterFrame*>(client_data);
  if (!frame || call_option < 0 || static_cast<unsigned>(call_option) >= frame->cluster->num_opts)
    return;
  const UikOption* opt = frame->cluster->options[call_option];
  void** slot = UikClsterSlot(frame, static_cast<unsigned>(call_option));
  UikObject binding = opt->binding;
  if (!binding) return;

  switch (binding->type) {
    case Command:
      if (*slot) return AlreadyActive();
      StartCommand(frame, reinterpret_cast<UikCommand*>(binding), slot, sub_option);
      break;
    case Cluster:
      if (*slot) return AlreadyActive();
      UikInterpClster(reinterpret_cast<UikCluster*>(binding), frame, slot);
      break;
    case Remove:
      // This frees the frame, so nothing may use it or its slots afterwards.
      UikInterpRmv(frame);
      break;
    case BindList: {
      if (*slot) return AlreadyActive();
      // A bind list carries no length, so the option's labels bound the index: with two labels, 0
      // and 1 pass and 2 is ignored.
      if (sub_option < 0 || sub_option >= CountLabels(opt)) return;
      UikObject entry = reinterpret_cast<UikBindList*>(binding)->bind_list[sub_option];
      if (!entry) return;
      // The label index has been used up in picking the entry, so the command starts with
      // sub-option 0; a command bound directly receives the index itself.
      if (entry->type == Command)
        StartCommand(frame, reinterpret_cast<UikCommand*>(entry), slot, 0);
      else if (entry->type == Cluster)
        UikInterpClster(reinterpret_cast<UikCluster*>(entry), frame, slot);
      break;
    }
    default:
      break;
  }
}

void UikInterpRmv(void* frame_in) {
  // Climbs past commands to the frame that sits directly on a page. If page A started command C
  // and C opened page B, "return" on B removes C together with B.
  auto* frame = static_cast<GenericFrame*>(frame_in);
  while (frame->parent && frame->parent->type != Cluster) frame = frame->parent;
  // Saved beforehand because the removal may free the frame that holds the pointer.
  void** slot = frame->childptr;
  UikRmvRec(frame);
  if (slot) *slot = nullptr;
}

void UikRmvRec(void* frame_in) {
  auto* frame = static_cast<GenericFrame*>(frame_in);
  if (frame->type == Command) {
    auto* cmd = reinterpret_cast<CmdFrame*>(frame);
    if (cmd->child) {
      void* child = cmd->child;
      // Detached before the recursion, so the command's own release finds no child to remove a
      // second time.
      cmd->child = nullptr;
      UikRmvRec(child);
    }
    // A command whose function is still running is only unlinked and marked here; its confirmation
    // frees it later.
    UikCmdRmv(cmd);
    return;
  }
  auto* page = reinterpret_cast<ClsterFrame*>(frame);
  for (unsigned i = 0; i < page->cluster->num_opts; i++) {
    void** slot = UikClsterSlot(page, i);
    if (!*slot) continue;
    void* child = *slot;
    *slot = nullptr;
    UikRmvRec(child);
  }
  UikClsterRmv(page);
}

void UikClsterRmv(void* frame_in) {
  auto* frame = static_cast<ClsterFrame*>(frame_in);
  UikCluster* cluster = frame->cluster;
  if (cluster->teardown) cluster->teardown(&frame->cluster_data);
  if (cluster->destroy) cluster->destroy(&frame->realize_data);
  // A root page leaves the root list, so the availability refresh never
  // visits a freed frame.
  if (!frame->parent) DropRoot(frame);
  utl_free(frame->avail_data);
  utl_free(frame);
}

void UikSetDynamicAvailChecks(int status) { dynamic_avail = status ? 1 : 0; }

void UikAvailCheck() {
  // Off until UikSetDynamicAvailChecks turns it on; until then availability is worked out only
  // when a page opens.
  if (!dynamic_avail) return;
  for (int i = 0; i < num_root; i++) AvailCheckHelp(root_list[i]);
}
