// The simulation page, the active entries of the attribute tables, the
// pick lists and highlights the attribute commands share, and the group
// upkeep.
#include "Gbl/gbl_sim.h"

#include <cstdint>
#include <cstring>

#include "Col/col_picks.h"
#include "Dgb/dgb_message.h"
#include "Gas/gas.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_sim_loads.h"
#include "Gbl/gbl_sim_local.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_seg.h"
#include "Gsw/gsw_update.h"
#include "Red/red.h"
#include "Sas/sas.h"
#include "Uik/uikglobal.h"
#include "Ugn/ugn_hooks.h"
#include "Ugn/ugn_results.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace gbl_sim_local {

// The keys of the active material, geometric property set, spring and data table. They hold table
// keys, not list positions, and stay -1 until the gbl_sim_SetCurrTables calls below fill them.
int cur_matnum = -1;
int cur_gpnum = -1;
int cur_spring_num = -1;
int cur_spdsheet_num = -1;

namespace {

// The highlight opened last, which gbl_sim_HilitedCount and gbl_sim_Hilited report on. It is a
// borrowed pointer, and seg_off drops it when that highlight is removed.
HiliteSeg* last_shown = nullptr;
// A prepared answer for the next selector list. The flag is separate from the value because 0 is
// itself a valid answer (cancel).
bool selector_answer_set = false;
int selector_answer = 0;

}  // namespace

// Returns a highlight to its empty state. It may be called on one that was never drawn, since
// segment and finish handle are each tested first; the drawn records go in either case.
void seg_off(HiliteSeg* h) {
  if (h->seg && ctx) {
    TdgOffSegment(ctx, h->seg);
    TdgFreeSegment(ctx, h->seg);
  }
  h->seg = nullptr;
  if (h->finish) CancelFinish(&h->finish);
  h->finish = nullptr;
  h->drawn.clear();
  if (last_shown == h) last_shown = nullptr;
}

// Removes the highlight's previous display first, so its old segment is not leaked and drawn
// starts empty. In a batch run or without a context no segment is opened, but last_shown is still
// set, so the drawn records can be queried without graphics.
void seg_open(HiliteSeg* h) {
  seg_off(h);
  if (ctx && !batch_run) h->seg = TdgOpenSegment(ctx, nullptr);
  last_shown = h;
}

// Ends what seg_open began. A null segment means nothing was opened, so there is nothing to close
// or turn on. The finish handle is kept in the highlight because seg_off needs it to cancel the
// registration of off.
void seg_show(HiliteSeg* h, void (*off)(void*)) {
  if (h->seg) {
    TdgCloseSegment(ctx);
    TdgOnSegment(ctx, h->seg);
  }
  SetupFinish(off, nullptr, &h->finish);
}

// Builds the refusal text; for "data_4" and "data table" it reads "<data_4> exists; data table not
// created ".
void refuse_name(const char* name, const char* what) {
  std::string text = "<";
  text.append(name).append("> exists; ").append(what).append(" not created ");
  message_box(text.c_str());
}

void message_box(const char* line) {
  // The message call takes a list of lines that ends with a null pointer.
  const char* lines[] = {line, nullptr};
  DgbBlockingMessage(lines, nullptr);
}

void info(const char* text) { uikglobal.gbl_message(UIK_MSG_INFO, text); }

namespace {

// The geometry level's entities of a kind in model order.
template <class T>
std::vector<T*> geo_all(Desc_type kind) {
  std::vector<T*> all;
  // The walk needs the geometry model to be current. The push here and the pop at the end give the
  // caller back the model that was current before.
  redPushModel();
  red_setmodel(GEO_MODEL);
  // The walker runs round the model's ring.
  void* first = red_i_emptydb() ? nullptr : red_g_b(FIRST, kind);
  for (void* p = first; p != nullptr;) {
    all.push_back(static_cast<T*>(p));
    p = red_g_b(NEXT, kind);
    // The first entity has already been stored when the walk comes back to it, so stopping here
    // keeps it from being listed twice and the loop from running for ever.
    if (p == first) break;
  }
  redPopModel();
  return all;
}

}  // namespace

std::vector<Region*> geo_regions() { return geo_all<Region>(REGION); }
std::vector<Face*> geo_faces() { return geo_all<Face>(FACE); }
std::vector<Edge*> geo_edges() { return geo_all<Edge>(EDGE); }
std::vector<Vertex*> geo_vertices() { return geo_all<Vertex>(VERTEX); }

// Deletes the entry the user picks and returns its key, so that the caller can repoint whatever
// still refers to it; -1 means nothing was deleted. With keys 4, 7, 9 and position 2 picked, 7 is
// erased and returned, and *cur becomes 4, even when the active entry was 9.
int delete_picked(const TableOps& table, int* cur) {
  int n = 0;
  table.count(&n);
  // The last entry is refused before the list is shown, so a table that has entries keeps at least
  // one to serve as the active entry.
  if (n <= 1) {
    table.refuse(table.last_text);
    return -1;
  }
  const int pos = table.pick();
  if (pos < 1) return -1;
  int d = -1;
  // The key has to be read before the erase, because positions are only meaningful for the table
  // as it was when the list was shown.
  table.num_at(pos, &d);
  table.erase(d);
  table.num_at(1, cur);
  return d;
}

// Replaces the key from by to in one integer field, chosen by the member pointer, of each layer of
// the sets the geometry faces use.
void repoint_layers(int gasLP::*field, int from, int to) {
  for (Face* f : geo_faces()) {
    const int gp = int(sas_geo_face(GET_GPNUM, sas_w(f->a_ptr)));
    const int layers = gas_GetGPNumLayers(gp);
    for (int l = 0; l < layers; ++l) {
      gasLP lp{};
      gas_GetGPs(gp, l, &lp);
      // Faces may share a set. On the second visit its layers already hold the new key, so they
      // are skipped here and not written again.
      if (lp.*field != from) continue;
      lp.*field = to;
      gas_SetGPs(gp, l, &lp);
    }
  }
}

// The pointers refer to the strings in names, so the result holds only until names changes, the
// list is destroyed or c_list is called again. The ending null is not counted in names.size().
const char* const* NameList::c_list() {
  ptrs.clear();
  for (const std::string& n : names) ptrs.push_back(n.c_str());
  ptrs.push_back(nullptr);
  return ptrs.data();
}

// Works on a copy because c_list rewrites the list's pointer array and the argument is const. An
// answer outside 0 to n - 1 becomes -1, so callers have one value to test.
int scroll_pick(const NameList& list) {
  NameList copy = list;
  const int n = int(copy.names.size());
  const int pick = BlockingScrollList(copy.c_list(), n);
  return pick >= 0 && pick < n ? pick : -1;
}

// Puts "cancel" in row 0, which makes the row number of each name its 1-based position. With three
// names n is 4: rows 1 to 3 are returned as they are, while 0, a negative row or 4 gives 0.
int selector_pick(const NameList& list) {
  NameList shown;
  shown.names.push_back("cancel");
  for (const std::string& n : list.names) shown.names.push_back(n);
  const int n = int(shown.names.size());
  int pick = -1;
  if (selector_answer_set) {
    // The prepared answer serves one list only; clearing the flag makes the next call show its
    // selector again. The value still passes the range test below.
    selector_answer_set = false;
    pick = selector_answer;
  } else {
    pick = BlockingSelector(shown.c_list());
  }
  return pick > 0 && pick < n ? pick : 0;
}

void to_heap(const NameList& l, char*** names, int* count) {
  *count = int(l.names.size());
  *names = static_cast<char**>(utl_malloc(unsigned(sizeof(char*) * (l.names.size() + 1))));
  // Each copy has its own allocation, one byte longer than the name for the terminator. The
  // pointer array has one slot more than *count for the ending null.
  for (size_t i = 0; i < l.names.size(); ++i) {
    (*names)[i] = static_cast<char*>(utl_malloc(unsigned(l.names[i].size() + 1)));
    std::memcpy((*names)[i], l.names[i].c_str(), l.names[i].size() + 1);
  }
  (*names)[l.names.size()] = nullptr;
}

}  // namespace gbl_sim_local

using namespace gbl_sim_local;

namespace {

int state(int msg, intptr_t a1 = 0) { return gbl_kalvcurr(msg, a1, 0); }

// Names cut to 31 characters.
std::string name31(const char* name) { return std::string(name, strnlen(name, 31)); }

}  // namespace

int active_group_num = -1;
int active_cohsurf_num = -1;

void gbl_sim_SetCurrTablesMP() { cur_matnum = gas_ValidMPNum(); }
void gbl_sim_SetCurrTablesGP() { cur_gpnum = gas_ValidGPNum(); }
void gbl_sim_SetCurrTablesAU() {
  cur_spring_num = gas_ValidSpringNum();
  cur_spdsheet_num = gas_ValidSpdSheetNum();
}

int gbl_sim_CurrMP() { return cur_matnum; }
int gbl_sim_CurrGP() { return cur_gpnum; }
int gbl_sim_CurrSpring() { return cur_spring_num; }
int gbl_sim_CurrSpdSheet() { return cur_spdsheet_num; }

// The index counts rows with "cancel" as row 0, so 1 chooses the first entry. It is not checked
// here but in selector_pick.
void gbl_sim_SetSelectorAnswer(int index) {
  selector_answer_set = true;
  selector_answer = index;
}

// Both queries answer for the highlight opened last, with 0 or null once it has been removed.
int gbl_sim_HilitedCount() { return last_shown ? int(last_shown->drawn.size()) : 0; }
void* gbl_sim_Hilited(int index) {
  return last_shown && index >= 0 && index < int(last_shown->drawn.size())
             ? last_shown->drawn[size_t(index)]
             : nullptr;
}

// Hands the tables pointers to functions of this layer, so they can call back without naming it.
// It must run before the tables make use of those services.
void gbl_sim_install() {
  gas_services.set_curr_tables_mp = gbl_sim_SetCurrTablesMP;
  gas_services.set_curr_tables_gp = gbl_sim_SetCurrTablesGP;
  gas_services.set_curr_tables_au = gbl_sim_SetCurrTablesAU;
  gas_services.group_rebuild = gbl_group_rebuild;
}

// ---------------------------------------------------------------------------
// Page hooks

int gbl_avail_simpage(const char*) {
  // Every test is made.
  const int tests[] = {TST_EMPTY_DATABASE, TST_OPEN_MODEL,   TST_GEO_DNGFACES, TST_SDM_DNGFACES,
                       TST_GEO_DNGEDGES,   TST_SDM_DNGEDGES, TST_SRG_DNGEDGES};
  int any = 0;
  for (int t : tests) any |= state(t) == 1;
  return any ? 0 : 1;
}

void gbl_bldup_simpage() {
  // With an empty database nothing is touched, so the page that was active stays active.
  if (state(TST_EMPTY_DATABASE)) return;
  gsw_UpdateDisplayableObject(0);
  state(SET_HCHY_LEVEL, 0);
  state(SET_SURFTYPE, 0);
  state(SET_ACTIVE_PAGE, SimPage);
}

void gbl_bldup_simcmd() {
  gsw_UpdateDisplayableObject(0);
  // The display is refreshed before each command, but level, surface type and page are set again
  // only when another page took over in between.
  if (state(GET_ACTIVE_PAGE) == SimPage) return;
  state(SET_HCHY_LEVEL, 0);
  state(SET_SURFTYPE, 0);
  state(SET_ACTIVE_PAGE, SimPage);
}

int gbl_trdwn_simpage() {
  OffHilightingMP();
  OffHilightingGP();
  OffDisplay();
  OffOneTcs();
  OffFaceBCs();
  OffEdgeBCs();
  OffVertexBCs();
  return 1;
}

// ---------------------------------------------------------------------------
// Pick lists

namespace {

// Num gives the number of entries and Pos the key at a 1-based position. The result of name_of is
// ignored on purpose of numbering: a key without a name still adds an empty row, so rows and table
// positions stay in step for the callers.
template <void (*Num)(int*), void (*Pos)(int, int*)>
NameList reference_names(bool (*name_of)(int, std::string*)) {
  NameList l;
  int n = 0;
  Num(&n);
  for (int p = 1; p <= n; ++p) {
    int key = -1;
    Pos(p, &key);
    std::string s;
    name_of(key, &s);
    l.names.push_back(name31(s.c_str()));
  }
  return l;
}

bool mp_name(int key, std::string* s) {
  gasMatProps m{};
  if (!gas_GetMPs(key, &m)) return false;
  *s = m.name;
  return true;
}
bool gp_name(int key, std::string* s) {
  const char* n = gas_GetGPName(key);
  *s = n ? n : "";
  return n != nullptr;
}

NameList spring_names() {
  NameList l;
  int n = 0, key = -1;
  gas_GetNumSprings(&n);
  // Walks by key instead of by position. The count ends the loop, so in an empty table the key is
  // never used, and the record is cleared for each entry so that a failed lookup cannot repeat the
  // name before it.
  gas_GetFirstSpring(&key);
  for (int i = 0; i < n; ++i, gas_GetNextSpring(&key)) {
    gasSpring s{};
    gas_GetSprings(key, &s);
    l.names.push_back(name31(s.name));
  }
  return l;
}

NameList sheet_names() {
  NameList l;
  int n = 0, key = -1;
  gas_GetNumSpdSheets(&n);
  gas_GetFirstSpdSheet(&key);
  for (int i = 0; i < n; ++i, gas_GetNextSpdSheet(&key)) {
    gasSpdSheet s{};
    gas_GetSpdSheets(key, &s);
    l.names.push_back(name31(s.name));
  }
  return l;
}

NameList cohsurf_names() {
  NameList l;
  int n = 0, key = -1;
  gas_GetNumCohSurf(&n);
  gas_GetFirstCohSurf(&key);
  for (int i = 0; i < n; ++i, gas_GetNextCohSurf(&key)) {
    gasCohSurf c{};
    gas_GetCohSurf(key, &c);
    l.names.push_back(name31(c.name));
  }
  return l;
}

}  // namespace

int MPList() { return selector_pick(reference_names<gas_GetNumMPs, gas_GetMatnumMPs>(mp_name)); }
int GPList() { return selector_pick(reference_names<gas_GetNumGPs, gas_GetGpnumGPs>(gp_name)); }
// The scroll list answers with a 0-based index or -1; adding 1 gives the position, with 0 for
// nothing chosen. CohesiveSurfaceList leaves the index as it is, so its callers must test for a
// negative value instead.
int SpringList() { return scroll_pick(spring_names()) + 1; }
int SpdSheetList() { return scroll_pick(sheet_names()) + 1; }
int CohesiveSurfaceList() { return scroll_pick(cohsurf_names()); }
void GetSpringList(char*** names, int* count) { to_heap(spring_names(), names, count); }
void GetSpdSheetList(char*** names, int* count) { to_heap(sheet_names(), names, count); }
void GetCohesiveSurfaceList(char*** names, int* count) { to_heap(cohsurf_names(), names, count); }

// ---------------------------------------------------------------------------
// The page tree

namespace {

// These adapters give the page functions the signature the cluster expects and drop their
// arguments and results.
void bldup_hook(void**) { gbl_bldup_simpage(); }
void trdwn_hook(void**) { gbl_trdwn_simpage(); }
void cmd_hook(void**) { gbl_bldup_simcmd(); }

UikOption return_option = {UikObj(&Return), nullptr, "return", "Return to the previous page.",
                           nullptr};

// Defines a title row as a pair: a command with no function to run, and the option that shows the
// text and points to it. The command must come first because the option takes its address.
#define TITLE(var, text, print)                                                          \
  UikCommand var##_cmd = {Command, 0, nullptr, SetupIntrpts, CancelIntrpts, print, " ", \
                          nullptr};                                                      \
  UikOption var = {UikObj(&var##_cmd), nullptr, text, " ", nullptr}

TITLE(sim_title, " SPECIFY ATTRIBUTES ", "Simulation Page Title command");
#undef TITLE


}  // namespace

namespace {

UikOption mp_option = {UikObj(&SimMPMenu), gbl_avail_simpage, "Material Properties",
                       "Materials of the regions.", nullptr};
UikOption gp_option = {UikObj(&SimGPMenu), gbl_avail_simpage, "Geometric Properties",
                       "Shell layers and rivets of the faces.", nullptr};
UikOption aux_option = {UikObj(&SimAUXMenu), gbl_avail_simpage, "Auxiliary Properties",
                        "Springs and data tables.", nullptr};
UikOption bc_option = {UikObj(&SimBCMenu), gbl_avail_simpage, "Boundary Conditions",
                       "Boundary conditions.", nullptr};
UikOption cs_option = {UikObj(&SimCSMenu), gbl_avail_simpage, "Coordinate Systems",
                       "Coordinate systems.", nullptr};
UikOption coh_option = {UikObj(&SimCohSurfMenu), gbl_avail_simpage, "Cohesive Surfaces",
                        "Cohesive surfaces.", nullptr};
// The rows in menu order. The cluster below gives their number as 8, so adding or removing a row
// means changing both.
UikOption* const sim_options[] = {&sim_title, &mp_option, &gp_option,  &aux_option,
                                  &bc_option, &cs_option, &coh_option, &return_option};

}  // namespace

UikCluster SimMenu = {Cluster,     8,           bldup_hook, trdwn_hook,
                      MenuRealize, MenuDestroy, cmd_hook,   nullptr,
                      "Simulation Attributes Page Menu",
                      "Materials, shell properties, springs, boundary conditions, coordinate "
                      "systems and cohesive surfaces.",
                      sim_options};
