#pragma once
// Groups of geometry-level entities: named sets of regions, faces, edges
// and vertices kept in the group table and saved with the model. The
// "Group Entities Menu" page creates and selects groups, adds and removes
// members and highlights the active group; a list window "Current Group"
// shows the active group while the page is up. The geometry commands clean
// the groups before they delete entities, the table rebuilds them before
// it writes itself, and the geometry file reader makes a group of faces.
#include "Gas/gas.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_newgeom.h"  // RegData
#include "Gbl/gbl_modelmenus.h"


// The active group: a copy of its table record (the handle is the table's)
// and its key, -1 when there is none (active_group_num, Gbl/gbl_sim.h).
extern gasGroup active_group;

// Page hooks and availability (1 unless the database is empty, the model
// open or the geometry level has dangling faces or edges).
int gbl_bldup_grouppage();
int gbl_trdwn_grouppage();
int gbl_bldup_groupcmd();
int gbl_avail_grouppage(const char* print_name = nullptr);

// The list window: "none selected" and zero counts without an active
// group, else its name and its counts of faces, edges, vertices and
// regions. Nothing unless the page is up; the first refresh creates it at
// (950, 100).
void gbl_listbox_group();
// The lines the list window shows (also kept while the page is down).
const char* gbl_group_box_line(int index);
// Takes the highlight of the active group away.
void OffHilightingGroup(void* client = nullptr);
// 1 while the active group is highlighted.
int gbl_group_hilited();

// The names of the groups in table order (a null-terminated heap array of
// heap strings, freed by the caller with gbl_group_free_list) and their
// count; the position chosen in a blocking list, negative when cancelled.
char** GetGroupList(int* count);
void gbl_group_free_list(char** list);
int GroupList();

// Creates a group named "group_<number of groups + 1>" and makes it the
// active group (the list is not refreshed). 1, or 0 when the group table
// refuses it.
int gbl_new_group();

// Commands of the page.
void gbl_create_group();
void gbl_select_group();
void gbl_delete_group();
void gbl_display_group();
// Members: with no active group nothing happens. Adding appends each
// picked entity not yet in the group and its crack mate; removing clears
// each picked entity and (for an entity that still exists) its mate.
void gbl_add_region_group(RegData* reg);
void gbl_add_face_group(_gblFaceCollection* col);
void gbl_add_edge_group(gblEdgeCollection* col);
void gbl_add_vert_group(gblVtCollection* col);
void gbl_delete_region_group(RegData* reg);
void gbl_delete_face_group(_gblFaceCollection* col);
void gbl_delete_edge_group(gblEdgeCollection* col);
void gbl_delete_vert_group(gblVtCollection* col);

// Before entities are deleted: removes them from every group, leaving the
// active group and the list as they were.
void gbl_group_del_gv(gblVtCollection* col);
void gbl_group_del_ge(gblEdgeCollection* col);
void gbl_group_del_gf(_gblFaceCollection* col);

// gbl_group_rebuild (Gbl/gbl_sim.h): before the table is written, drops
// null members and members whose entity was killed from every group.
