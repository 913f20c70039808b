// Groups of geometry-level entities: membership, the list window, the
// highlight, the clean-up before deletions and the rebuild before saving.
#include "Gbl/gbl_groups.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Dgb/dgb.h"
#include "Gbl/gbl_show.h"
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_sim_local.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_hilite.h"
#include "Gsw/gsw_hilite_ids.h"
#include "Gsw/gsw_update.h"
#include "Sas/sas_fraccode.h"
#include "Ugn/ugn_results.h"
#include "Utl/utl_mem.h"

// Maintains named groups of regions, faces, edges and vertices, with one group active at a time.
// The number active_group_num selects it, and active_handle loads the record for that number into
// active_group before members are read or changed. Commands drop the highlight, edit the raw
// member arrays through a common view, refresh the list window and flag the change. Clean-up
// before a deletion makes each group active in turn and then restores the user's own. The window
// is drawn only while the page is up, so handlers may ask for a refresh at any time.
gasGroup active_group = {nullptr, {0}};

namespace {

// box_setup says that the window exists and box_display that it may be drawn. They differ while a
// removal runs over all groups: the window stays but is not refreshed.
int box_setup = 0;
int box_display = 0;
void* group_box_handle = nullptr;
const char group_box_title[] = "Current Group";
char group_box_list0[32], group_box_list1[32], group_box_list2[32], group_box_list3[32],
    group_box_list4[32];
char* const group_box_lines[5] = {group_box_list0, group_box_list1, group_box_list2,
                                  group_box_list3, group_box_list4};
GblShow segGroup;

void changes_made() { gbl_kalvcurr(SET_CHANGES_MADE, 0, 0); }

// The active group's handle, or null when there is no active group.
groupHandle* active_handle() {
  // A negative number is the mark for no active group.
  if (active_group_num < 0) return nullptr;
  gasGroup g{};
  if (!gas_GetGroup(active_group_num, &g) || !g.handle) return nullptr;
  // Refreshing the copy is a side effect some callers want on its own: they call this only to load
  // the name and handle after changing active_group_num. On failure the old copy stays.
  active_group = g;
  return g.handle;
}

// The keys of the groups in table order.
std::vector<int> group_keys() {
  // The keys are collected before anyone works on the groups, so callers can change the active
  // group or its members without disturbing the walk through the table.
  int count = 0;
  gas_GetNumGroup(&count);
  std::vector<int> keys;
  int key = -1;
  gas_GetFirstGroup(&key);
  for (int i = 0; i < count; ++i) {
    keys.push_back(key);
    gas_GetNextGroup(&key);
  }
  return keys;
}

// One member list of a group: its count and its array.
template <typename T>
struct Members {
  // Pointers to the group's own count and array, so an edit through this view changes the group
  // itself. One set of templates can then serve the four kinds of member.
  int* n;
  T*** list;
};
Members<region_desc> regions(groupHandle* h) { return {&h->num_reg, &h->regions}; }
Members<face_desc> faces(groupHandle* h) { return {&h->num_face, &h->faces}; }
Members<edge_desc> edges(groupHandle* h) { return {&h->num_edge, &h->edges}; }
Members<vertex_desc> verts(groupHandle* h) { return {&h->num_vert, &h->verts}; }

template <typename T>
bool holds(Members<T> m, const T* e) {
  for (int i = 0; i < *m.n; ++i)
    if ((*m.list)[i] == e) return true;
  return false;
}

// Room for extra more entries.
template <typename T>
void grow(Members<T> m, int extra) {
  // Size in bytes for the present members plus the extra ones; the count is not changed. With 3
  // members and 2 picks, extra is 4 and there is room for 7 pointers.
  const unsigned room = unsigned(*m.n + extra) * unsigned(sizeof(T*));
  *m.list = static_cast<T**>(*m.list ? utl_realloc(*m.list, room) : utl_malloc(room));
}

template <typename T>
void append(Members<T> m, T* e) {
  // Skips null and entities already present, so a member occurs once. There is no room check: grow
  // must have been called for the worst case first.
  if (e && !holds(m, e)) (*m.list)[(*m.n)++] = e;
}

// Removes the null entries keeping the order; an empty list is released.
template <typename T>
void compact(Members<T> m) {
  // Works in place, since kept never runs ahead of i. The list A, null, B, null becomes A, B with
  // a count of 2.
  int kept = 0;
  for (int i = 0; i < *m.n; ++i)
    if ((*m.list)[i]) (*m.list)[kept++] = (*m.list)[i];
  *m.n = kept;
  // Nulling the pointer after the release lets the next grow start with a fresh allocation.
  if (kept == 0 && *m.list) {
    utl_free(*m.list);
    *m.list = nullptr;
  }
}

template <typename T>
void clear_entry(Members<T> m, const T* e) {
  // Only leaves a hole and keeps the count, so the loops over positions stay valid; compact must
  // follow before the list is used.
  if (!e) return;
  for (int i = 0; i < *m.n; ++i)
    if ((*m.list)[i] == e) (*m.list)[i] = nullptr;
}

// Adding picked entities and their crack mates.
template <typename T, typename Pick>
void add_members(Members<T> (*of)(groupHandle*), int n, Pick pick, sasBoolean (*has_mate)(T*),
                 T* (*mate)(T*)) {
  // The highlight shows the membership before the change, so it goes first, even if there turns
  // out to be no active group.
  OffHilightingGroup();
  groupHandle* h = active_handle();
  if (!h || n <= 0) return;
  Members<T> m = of(h);
  // Twice the number of picks, because each one may bring its mate. Duplicates leave some of the
  // room unused.
  grow(m, 2 * n);
  for (int i = 0; i < n; ++i) {
    T* e = pick(i);
    if (!e) continue;
    // If the user picks both sides of a crack, each side also brings the other, and append keeps a
    // single entry for each.
    append(m, e);
    if (has_mate(e)) append(m, mate(e));
  }
  gbl_listbox_group();
  changes_made();
}

// Removing picked entities and, for an entity that still exists, its mate.
template <typename T, typename Pick>
void delete_members(Members<T> (*of)(groupHandle*), int n, Pick pick,
                    sasBoolean (*has_mate)(T*), T* (*mate)(T*)) {
  OffHilightingGroup();
  groupHandle* h = active_handle();
  if (!h) return;
  Members<T> m = of(h);
  if (*m.n == 0) return;
  for (int i = 0; i < n; ++i) {
    T* e = pick(i);
    if (!e) continue;
    clear_entry(m, static_cast<const T*>(e));
    // A killed entity is still removed by its address, but its mate is looked up only while cnt is
    // positive. Callers must therefore pass entities whose record can still be read.
    if (e->cnt > 0 && has_mate(e)) clear_entry(m, static_cast<const T*>(mate(e)));
  }
  // Once for all picks, after the last hole has been made.
  compact(m);
  gbl_listbox_group();
  changes_made();
}

// Regions have no mates. This answers 0, so add_members never calls self, which is there only to
// fill the parameter.
sasBoolean no_mate(region_desc*) { return 0; }
region_desc* self(region_desc* r) { return r; }

// Runs a removal over every group of the table, the active group and the
// list left as they were.
template <typename Col>
void over_all_groups(void (*remove)(Col*), Col* col) {
  OffHilightingGroup();
  const int shown = box_display;
  // Turns the refresh inside each removal into a no-op, so the window does not flicker through
  // other groups; it is brought up to date once at the end.
  box_display = 0;
  const gasGroup saved = active_group;
  const int saved_num = active_group_num;
  for (int key : group_keys()) {
    // The removal functions act on the active group only, so each group is made active in turn.
    active_group_num = key;
    remove(col);
  }
  // Number and record are restored together, since the removals have reloaded the record for other
  // groups.
  active_group = saved;
  active_group_num = saved_num;
  if (shown) {
    box_display = 1;
    gbl_listbox_group();
  }
}

// Cuts text to 31 characters, matching the 32-byte line buffers.
void set_line(char* line, const char* text) { std::snprintf(line, 32, "%s", text); }
void set_count(char* line, const char* what, int n) {
  std::snprintf(line, 32, "# of %s: %d", what, n);
}

}  // namespace

// ---------------------------------------------------------------------------
// The list window and the highlight

const char* gbl_group_box_line(int index) {
  return index >= 0 && index < 5 ? group_box_lines[index] : nullptr;
}

void gbl_listbox_group() {
  // Safe point for callers that do not know whether the page is up: nothing is created or changed
  // when it is not.
  if (!box_display) return;
  groupHandle* h = active_handle();
  if (!h) {
    set_line(group_box_list0, "none selected");
    set_count(group_box_list1, "Faces", 0);
    set_count(group_box_list2, "Edges", 0);
    set_count(group_box_list3, "Vertices", 0);
    set_count(group_box_list4, "Regions", 0);
  } else {
    set_line(group_box_list0, active_group.name);
    set_count(group_box_list1, "Faces", h->num_face);
    set_count(group_box_list2, "Edges", h->num_edge);
    set_count(group_box_list3, "Vertices", h->num_vert);
    set_count(group_box_list4, "Regions", h->num_reg);
  }
  const char* lines[6] = {group_box_list0, group_box_list1, group_box_list2,
                          group_box_list3, group_box_list4, nullptr};
  // The first call creates the window and later ones only change its lines, until tear-down resets
  // box_setup.
  if (!box_setup) {
    SetupList(950, 100, group_box_title, lines, &group_box_handle);
    box_setup = 1;
  } else {
    ModifyList(lines, &group_box_handle);
  }
}

// The unused argument gives it the form of a callback; gbl_display_group hands it to
// gbl_show_finish.
void OffHilightingGroup(void*) { gbl_show_off(&segGroup); }
int gbl_group_hilited() { return segGroup.up; }

// ---------------------------------------------------------------------------
// Page hooks

namespace {

void enter_grouppage() {
  gbl_kalvcurr(SET_HCHY_LEVEL, 0, 0);
  gbl_kalvcurr(SET_SURFTYPE, 0, 0);
  gbl_kalvcurr(SET_ACTIVE_PAGE, GroupPage, 0);
}

}  // namespace

int gbl_bldup_grouppage() {
  if (!gbl_kalvcurr(TST_EMPTY_DATABASE, 0, 0)) {
    gsw_UpdateDisplayableObject(0);
    enter_grouppage();
  }
  // Set before the refresh, which would otherwise do nothing. It also happens with an empty
  // database, so the window appears then too.
  box_display = 1;
  gbl_listbox_group();
  return 1;
}

int gbl_trdwn_grouppage() {
  OffHilightingGroup();
  box_display = 0;
  // Handle and flag are reset together, so that the next build-up creates a new window instead of
  // changing a cancelled one.
  if (box_setup) {
    CancelList(&group_box_handle);
    group_box_handle = nullptr;
    box_setup = 0;
  }
  return 1;
}

int gbl_bldup_groupcmd() {
  gsw_UpdateDisplayableObject(0);
  if (gbl_kalvcurr(GET_ACTIVE_PAGE, 0, 0) != GroupPage) enter_grouppage();
  return 1;
}

int gbl_avail_grouppage(const char*) {
  // One flag equal to 1 is enough to refuse. The two dangling flags are those of the geometry
  // level, so a geometry edit that leaves such flags set blocks group work.
  for (int t : {TST_EMPTY_DATABASE, TST_OPEN_MODEL, TST_GEO_DNGFACES, TST_GEO_DNGEDGES})
    if (gbl_kalvcurr(t, 0, 0) == 1) return 0;
  return 1;
}

// ---------------------------------------------------------------------------
// Group list

char** GetGroupList(int* count) {
  const std::vector<int> keys = group_keys();
  // One slot more than the keys, for the closing null. The caller owns the array and the names and
  // releases them with gbl_group_free_list.
  char** list = static_cast<char**>(utl_malloc(unsigned((keys.size() + 1) * sizeof(char*))));
  int n = 0;
  for (int key : keys) {
    gasGroup g{};
    if (!gas_GetGroup(key, &g)) continue;
    list[n] = static_cast<char*>(utl_malloc(32));
    // A group that cannot be read is skipped without a gap, so count may be smaller than the
    // number of keys.
    std::snprintf(list[n], 32, "%.31s", g.name);
    ++n;
  }
  list[n] = nullptr;
  *count = n;
  return list;
}

void gbl_group_free_list(char** list) {
  if (!list) return;
  // Walks to the closing null, so the list needs no count; the array goes last because it holds
  // the pointers.
  for (char** p = list; *p; ++p) utl_free(*p);
  utl_free(list);
}

int GroupList() {
  int count = 0;
  char** list = GetGroupList(&count);
  // Waits for the user. The callers take a negative position as no choice.
  const int pos = BlockingScrollList(list, count);
  gbl_group_free_list(list);
  return pos;
}

// ---------------------------------------------------------------------------
// Groups

int gbl_new_group() {
  int count = 0;
  gas_GetNumGroup(&count);
  // Built from the number of groups: with 3 in the table the name is "group_4".
  const std::string name = "group_" + std::to_string(count + 1);
  gasGroup g{};
  int num = -1;
  // Creates the group without asking for a name or refreshing the window. On failure the
  // previously active group stays active.
  if (!gas_NewGroup(name.c_str(), &g, &num)) return 0;
  active_group_num = num;
  active_handle();
  return 1;
}

void gbl_create_group() {
  int count = 0;
  gas_GetNumGroup(&count);
  const std::string proposed = "group_" + std::to_string(count + 1);
  std::string name;
  // Cancelling the name box leaves the table and the active group untouched.
  if (!DgbBlockingName("Group Name:", proposed.c_str(), &name)) return;
  gasGroup g{};
  int num = -1;
  if (!gas_NewGroup(name.c_str(), &g, &num)) return;
  active_group_num = num;
  active_handle();
  gbl_listbox_group();
}

void gbl_select_group() {
  const int pos = GroupList();
  if (pos < 0) return;
  const std::vector<int> keys = group_keys();
  // Guards the index against a position beyond the keys just read.
  if (pos >= int(keys.size())) return;
  active_group_num = keys[size_t(pos)];
  active_handle();
  gbl_listbox_group();
}

void gbl_delete_group() {
  const int pos = GroupList();
  if (pos < 0) return;
  const std::vector<int> keys = group_keys();
  if (pos >= int(keys.size())) return;
  const int key = keys[size_t(pos)];
  if (key == active_group_num) {
    OffHilightingGroup();
    // The following group becomes active, or the preceding one when the last is deleted. With keys
    // 4, 7, 9, deleting an active 7 activates 9 and deleting an active 9 activates 7. With a
    // single group nothing stays active.
    if (keys.size() == 1) active_group_num = -1;
    else if (size_t(pos) + 1 < keys.size()) active_group_num = keys[size_t(pos) + 1];
    else active_group_num = keys[size_t(pos) - 1];
    // The neighbour's record is loaded before the deletion, so active_group no longer refers to
    // the group about to go.
    if (active_group_num >= 0) active_handle();
    else active_group = gasGroup{nullptr, {0}};
  }
  gas_DeleteGroup(key);
  gbl_listbox_group();
}

void gbl_display_group() {
  groupHandle* h = active_handle();
  if (!h) return;
  // The segment is opened before the members are highlighted and finished after them, with
  // OffHilightingGroup passed along to end the display.
  gbl_show_open(&segGroup);
  gsw_hilite_vts(h->num_vert, h->verts);
  gsw_hilite_edges(h->num_edge, h->edges);
  gsw_hilite_faces(h->num_face, h->faces);
  for (int i = 0; i < h->num_reg; ++i) gsw_hilite_region(0, h->regions[i]);
  gbl_show_finish(&segGroup, OffHilightingGroup, nullptr);
}

// ---------------------------------------------------------------------------
// Members

void gbl_add_region_group(RegData* reg) {
  if (!reg) return;
  // A single region goes through the same path as the collections, as one pick.
  add_members<region_desc>(regions, 1, [&](int) { return reg->region; }, no_mate, self);
}

void gbl_add_face_group(_gblFaceCollection* col) {
  if (!col) return;
  add_members<face_desc>(faces, col->num_faces, [&](int i) { return col->face_data[i].face; },
                         sas_FaceHasMate, sas_GetMateFace);
}

void gbl_add_edge_group(gblEdgeCollection* col) {
  if (!col) return;
  add_members<edge_desc>(edges, col->num_edges, [&](int i) { return col->edge_data[i].edge; },
                         sas_EdgeHasMate, sas_GetMateEdge);
}

void gbl_add_vert_group(gblVtCollection* col) {
  if (!col) return;
  add_members<vertex_desc>(verts, col->num_vts, [&](int i) { return col->vt_data[i].vt; },
                           sas_VtHasMate, sas_GetMateVt);
}

void gbl_delete_region_group(RegData* reg) {
  OffHilightingGroup();
  groupHandle* h = active_handle();
  if (!reg || !h || h->num_reg == 0) return;
  for (int i = 0; i < h->num_reg; ++i) {
    if (h->regions[i] != reg->region) continue;
    // Closes the gap by shifting the rest down, which keeps the order. One match is enough,
    // because append admits no duplicates.
    for (int k = i + 1; k < h->num_reg; ++k) h->regions[k - 1] = h->regions[k];
    --h->num_reg;
    break;
  }
  gbl_listbox_group();
  changes_made();
}

void gbl_delete_face_group(_gblFaceCollection* col) {
  if (!col) return;
  delete_members<face_desc>(faces, col->num_faces, [&](int i) { return col->face_data[i].face; },
                            sas_FaceHasMate, sas_GetMateFace);
}

void gbl_delete_edge_group(gblEdgeCollection* col) {
  if (!col) return;
  delete_members<edge_desc>(edges, col->num_edges,
                            [&](int i) { return col->edge_data[i].edge; }, sas_EdgeHasMate,
                            sas_GetMateEdge);
}

void gbl_delete_vert_group(gblVtCollection* col) {
  if (!col) return;
  delete_members<vertex_desc>(verts, col->num_vts, [&](int i) { return col->vt_data[i].vt; },
                              sas_VtHasMate, sas_GetMateVt);
}

// These three are for use before entities are deleted from the model, while their mates can still
// be found. The user's active group is the same afterwards.
void gbl_group_del_gv(gblVtCollection* col) { over_all_groups(gbl_delete_vert_group, col); }
void gbl_group_del_ge(gblEdgeCollection* col) { over_all_groups(gbl_delete_edge_group, col); }
void gbl_group_del_gf(_gblFaceCollection* col) { over_all_groups(gbl_delete_face_group, col); }

void gbl_group_rebuild() {
  OffHilightingGroup();
  for (int key : group_keys()) {
    gasGroup g{};
    if (!gas_GetGroup(key, &g) || !g.handle) continue;
    groupHandle* h = g.handle;
    // A generic lambda, because the four lists have different element types that share only the
    // cnt field. Entries with cnt of 0 or less are dropped.
    auto drop_killed = [](auto m) {
      for (int i = 0; i < *m.n; ++i)
        if ((*m.list)[i] && (*m.list)[i]->cnt <= 0) (*m.list)[i] = nullptr;
      compact(m);
    };
    // Works on each group's handle directly and not through the active group, so nothing has to be
    // saved or restored.
    drop_killed(regions(h));
    drop_killed(faces(h));
    drop_killed(edges(h));
    drop_killed(verts(h));
  }
  gbl_listbox_group();
}
