// The "Group Entities Menu" page records.
#include "Col/col_picks.h"
#include "Gbl/gbl_groups.h"
#include "Gbl/gbl_menurec.h"

namespace {

// Describes the group page purely as static data, with no logic of its own. Parameter records say
// what must be picked, commands tie those picks to the group handlers, and two bind lists offer
// the add and delete commands as pop-ups. The options and their pointer list then put these in
// page order, and the cluster at the end joins them to the page hooks. Adding and deleting share
// most parameter records, since they pick the same kinds of entity.
const ColRec region_prm[] = {{&TdRegion, nullptr}};
const ColRec faces_prm[] = {{&HitNFaces, nullptr}};
const ColRec edges_prm[] = {{&HitNEdges, nullptr}};
const ColRec verts_prm[] = {{&HitNVertex, nullptr}};
// Kept apart from verts_prm because its prompt is a single blank instead of null. It is used only
// by the vertex delete command.
const ColRec verts_del_prm[] = {{&HitNVertex, " "}};

UikCommand GroupCmd = gbl_menu_cmd("CREATE GROUPS", nullptr);
// Commands made with gbl_menu_call have no parameter records: the handler asks for a name or a
// group itself, or works on the active group.
UikCommand CreateGroupCmd = gbl_menu_cmd("Add New Group", UikApplFunc(gbl_menu_call<gbl_create_group>));
UikCommand SelectGroupCmd = gbl_menu_cmd("Select Group", UikApplFunc(gbl_menu_call<gbl_select_group>));
// The region command receives one RegData, while faces, edges and vertices arrive as collections
// of several picks.
UikCommand AddRegionToGroupCmd = gbl_menu_cmd(
    "Add Region To Group Command", UikApplFunc(gbl_menu_on<RegData, gbl_add_region_group>), 1, region_prm);
UikCommand AddFaceToGroupCmd =
    gbl_menu_cmd("Add Face To Group Command",
                 UikApplFunc(gbl_menu_on<_gblFaceCollection, gbl_add_face_group>), 1, faces_prm);
UikCommand AddEdgeToGroupCmd =
    gbl_menu_cmd("Add Edge To Group Command",
                 UikApplFunc(gbl_menu_on<gblEdgeCollection, gbl_add_edge_group>), 1, edges_prm);
UikCommand AddVertToGroupCmd =
    gbl_menu_cmd("Add Vertex To Group Command",
                 UikApplFunc(gbl_menu_on<gblVtCollection, gbl_add_vert_group>), 1, verts_prm);
// Last entry of both the add and the delete list.
UikCommand GroupCancelCmd = gbl_menu_cmd("Cancel", UikApplFunc(NoAction));
UikCommand DeleteRegionFromGroupCmd =
    gbl_menu_cmd("Delete Region From Group Command",
                 UikApplFunc(gbl_menu_on<RegData, gbl_delete_region_group>), 1, region_prm);
UikCommand DeleteFaceFromGroupCmd =
    gbl_menu_cmd("Delete Face From Group Command",
                 UikApplFunc(gbl_menu_on<_gblFaceCollection, gbl_delete_face_group>), 1, faces_prm);
UikCommand DeleteEdgeFromGroupCmd =
    gbl_menu_cmd("Delete Edge From Group Command",
                 UikApplFunc(gbl_menu_on<gblEdgeCollection, gbl_delete_edge_group>), 1, edges_prm);
UikCommand DeleteVertFromGroupCmd =
    gbl_menu_cmd("Delete Vertex From Group Command",
                 UikApplFunc(gbl_menu_on<gblVtCollection, gbl_delete_vert_group>), 1, verts_del_prm);
UikCommand DeleteGroupCmd = gbl_menu_cmd("Delete Group", UikApplFunc(gbl_menu_call<gbl_delete_group>));
UikCommand DisplayGroupCmd = gbl_menu_cmd("Display Group", UikApplFunc(gbl_menu_call<gbl_display_group>));

// Five labels and a null, in the order of add_bindings; a label moved without its binding would
// run the wrong command.
const char* const add_labels[] = {"add Region", "add Face", "add Edge", "add Vertex", "cancel",
                                  nullptr};
UikObject const add_bindings[] = {UikObj(&AddRegionToGroupCmd), UikObj(&AddFaceToGroupCmd),
                                  UikObj(&AddEdgeToGroupCmd), UikObj(&AddVertToGroupCmd),
                                  UikObj(&GroupCancelCmd)};
UikBindList add_list = {BindList, add_bindings};
const char* const del_labels[] = {"delete Region", "delete Face", "delete Edge", "delete Vertex",
                                  "cancel", nullptr};
UikObject const del_bindings[] = {UikObj(&DeleteRegionFromGroupCmd),
                                  UikObj(&DeleteFaceFromGroupCmd),
                                  UikObj(&DeleteEdgeFromGroupCmd),
                                  UikObj(&DeleteVertFromGroupCmd), UikObj(&GroupCancelCmd)};
UikBindList del_list = {BindList, del_bindings};

// The heading and "return" have no availability test, so the user can leave even when group work
// is not allowed.
UikOption group_opts[] = {
    gbl_menu_opt(UikObj(&GroupCmd), "CREATE GROUPS"),
    gbl_menu_opt(UikObj(&CreateGroupCmd), "New Group", gbl_avail_grouppage),
    gbl_menu_opt(UikObj(&SelectGroupCmd), "Select Group", gbl_avail_grouppage),
    gbl_menu_opt(UikObj(&add_list), "Add To Group", gbl_avail_grouppage, add_labels),
    gbl_menu_opt(UikObj(&del_list), "Delete From Group", gbl_avail_grouppage, del_labels),
    gbl_menu_opt(UikObj(&DeleteGroupCmd), "Delete Group", gbl_avail_grouppage),
    gbl_menu_opt(UikObj(&DisplayGroupCmd), "Display Group", gbl_avail_grouppage),
    gbl_menu_opt(UikObj(&Return), "return"),
};
// The cluster reads this pointer list, whose eight entries must agree with the count in GroupMenu.
UikOption* const group_list[] = {&group_opts[0], &group_opts[1], &group_opts[2], &group_opts[3],
                                 &group_opts[4], &group_opts[5], &group_opts[6], &group_opts[7]};

}  // namespace

UikCluster GroupMenu = {Cluster,
                        8,
                        gbl_menu_hook<gbl_bldup_grouppage>,
                        gbl_menu_hook<gbl_trdwn_grouppage>,
                        MenuRealize,
                        MenuDestroy,
                        gbl_menu_hook<gbl_bldup_groupcmd>,
                        nullptr,
                        "Group Entities Menu",
                        nullptr,
                        group_list};
