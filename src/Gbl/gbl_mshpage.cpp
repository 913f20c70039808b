// The surface meshing page: hooks, status list, mapped meshing of picked
// faces, clearing face meshes and the highlight of unmeshed surfaces.
#include "Gbl/gbl_mshpage.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Col/col_picks_msh.h"
#include "Dgb/dgb_message.h"
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_menurec.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_mshcons.h"
#include "Gbl/gbl_mshlevel.h"
#include "Gbl/gbl_mshsurf.h"
#include "Gbl/gbl_sim_local.h"  // the list services without the X headers
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_hilite.h"
#include "Gsw/gsw_update.h"
#include "Msh/msh_face.h"
#include "Red/red_chk.h"
#include "Red/red_delmanif.h"
#include "Sas/sas.h"
#include "Sas/sas_hierarchy.h"

namespace {

// Runs the surface meshing page and its mapped sub-page: hooks set up the page state and the
// status list, and the menu records at the end bind labels to commands. A mapped-meshing command
// goes from its record to a handler here, which runs a mesher in the surface-region model and then
// rebuilds the mesh display. The status list is opened here, but its text is composed by the
// settings code, which is told the handle when the list opens and loses it before the list closes.
// The list of unmeshed faces outlives the highlight until the next search.
int state(int msg, std::intptr_t a1 = 0) { return gbl_kalvcurr(msg, a1, 0); }

// The surface-region level for the hierarchy and for picking.
void enter_page() { gbl_msh_enter_page(SRG, SRG, MshSurfPage); }

// ---- status list

void* list_handle = nullptr;
int box_setup = 0;

// ---- highlight

std::vector<Face*> unmeshed;

// ---- mapped meshing

typedef int (*DiagMesher)(Map_pnt*, int*, int*, int*, Vertex**);
// As above without the diagonal option. Callers pass one of the two kinds and null for the other;
// with_diag is tested first, so plain must be set whenever with_diag is null.
typedef int (*PlainMesher)(Map_pnt*, int*, int*, Vertex**);

// Nodes per element of the current element type (3 for T3, else 4).
int nodes_per_element() { return state(GET_ELEM_TYPE) == 2 ? 3 : 4; }

// One face meshed in the surface-region model, the current model kept.
template <class F>
int in_srg(F mesher) {
  // The mesher works on the current model, so the surface-region level is selected under a push,
  // and the caller's model comes back whatever the mesher answers.
  redPushModel();
  red_setmodel(SRG_MODEL);
  const int r = mesher();
  redPopModel();
  // Only 1 counts as success; another code, a negative one included, becomes 0, so callers can
  // test the result as a truth value.
  return r == 1 ? 1 : 0;
}

// Every face of the collection with a fixed element size and diagonal
// option; 1 when every one was meshed. The mesh level is redrawn after.
int map_all(gblPtCollection* col, int nodes, int diag, DiagMesher with_diag, PlainMesher plain) {
  // Stays 1 for a null or empty collection, since no face failed. One failure makes it 0 for good,
  // but the remaining faces are still tried.
  int all = 1;
  for (int i = 0; col != nullptr && i < col->num_pts; ++i) {
    // Set anew for each face, because the mesher gets their addresses and could change them for
    // the next one. With given at 0 the corner array goes in as four nulls.
    int given = 0, type = nodes, itri = diag;
    Vertex* corners[4] = {};
    Map_pnt* pt = &col->pt_data[i];
    const int ok = in_srg([&] {
      return with_diag ? with_diag(pt, &given, &type, &itri, corners)
                       : plain(pt, &given, &type, corners);
    });
    if (!ok) all = 0;
  }
  // Redrawn even after a failure: if the second of three faces fails, the first and third may
  // still carry new meshes.
  gsw_BuildDisplayableObject(MSH);
  return all;
}

// The one-face counterpart of map_all: the picked vertices go to the mesher, and given is 1 to say
// so. n is 4 or 3 and must not exceed the four corner slots; with 3 the last slot stays null. No
// length is checked, so picked must hold at least n entries.
int map_corners(Map_pnt* pt, const VtxPnt* picked, int n, int nodes, int diag,
                DiagMesher with_diag, PlainMesher plain) {
  if (pt == nullptr || picked == nullptr) return 0;
  Vertex* corners[4] = {};
  for (int i = 0; i < n; ++i) corners[i] = picked[i].vertex;
  int given = 1, type = nodes, itri = diag;
  const int ok = in_srg([&] {
    return with_diag ? with_diag(pt, &given, &type, &itri, corners)
                     : plain(pt, &given, &type, corners);
  });
  if (ok) gsw_BuildDisplayableObject(MSH);
  return ok;
}

// ---- clearing

void clear_face(Face* f_srg) {
  // The volume meshes are cleared while the face's own mesh is still there; keep this order.
  msh_clear_volume(f_srg);
  red_d_srgmesh(f_srg);
}

}  // namespace

// ---------------------------------------------------------------------------
// Hooks

int gbl_bldup_mshsurfpage() {
  // With an empty database the display and the page state are left alone, but the status list
  // below still opens.
  if (!state(TST_EMPTY_DATABASE)) {
    gsw_UpdateDisplayableObject(MSH);
    enter_page();
  }
  if (box_setup == 0) {
    box_setup = 1;
    // The text is composed from the current settings before the list opens. SetupList gets the
    // address of list_handle, so the handle can be passed on to the settings code only after this
    // call.
    SetupList(-300, 620, gbl_msh_status_title, gbl_msh_status_lines(), &list_handle);
    gbl_msh_status_box(list_handle);
  }
  return 1;
}

int gbl_trdwn_mshsurfpage() {
  if (box_setup == 1) {
    box_setup = 0;
    // The settings code drops its handle first, so that no refresh can write to a list that has
    // been cancelled.
    gbl_msh_status_box(nullptr);
    CancelList(&list_handle);
    list_handle = nullptr;
  }
  OffHilighting();
  return 1;
}

int gbl_bldup_mappedmshsurfpage() {
  if (!state(TST_EMPTY_DATABASE)) {
    gsw_UpdateDisplayableObject(MSH);
    enter_page();
  }
  return 1;
}

int gbl_trdwn_mappedmshsurfpage() { return 1; }

// Command set-up for both menus of this file. The mesh display is refreshed each time, while the
// levels and the active page are set again only when another page has become active since.
int gbl_bldup_mshcmd() {
  gsw_UpdateDisplayableObject(MSH);
  if (state(GET_ACTIVE_PAGE) != MshSurfPage) enter_page();
  return 1;
}

int gbl_avail_mshsurfpage(const char*) { return gbl_msh_avail_common(); }

int gbl_msh_page_list_up() { return box_setup; }

// ---------------------------------------------------------------------------
// Mapped meshing

int gbl_msh_bimap(gblPtCollection* col) {
  // The element type and the diagonal option are read once, before the first face, so the whole
  // collection is meshed with the same settings.
  return map_all(col, nodes_per_element(), state(GET_DIAG_OPT), msh_srg_bimap, nullptr);
}
// The count and the array go to gbl_msh_bimapcoll in one call, so map_all is not used. A null
// collection answers 1, as it does there, and the redraw follows in either case.
int gbl_msh_bimapcoll_col(gblPtCollection* col) {
  const int ok = col ? gbl_msh_bimapcoll(col->num_pts, col->pt_data) : 1;
  gsw_BuildDisplayableObject(MSH);
  return ok;
}
int gbl_msh_transmap(gblPtCollection* col) {
  // The node count is fixed at 5, and the diagonal value 0 goes unused because the plain mesher
  // form has no such argument.
  return map_all(col, 5, 0, nullptr, msh_srg_transmap);
}
int gbl_msh_trimap(gblPtCollection* col) {
  return map_all(col, nodes_per_element(), 0, nullptr, msh_srg_trimap);
}
int gbl_msh_bimapcorn(Map_pnt* pt, VtxPnt* corners4) {
  return map_corners(pt, corners4, 4, nodes_per_element(), state(GET_DIAG_OPT), msh_srg_bimap,
                     nullptr);
}
int gbl_msh_bimapcollcorn(Map_pnt* pt, VtxPnt* corners3) {
  return map_corners(pt, corners3, 3, nodes_per_element(), state(GET_DIAG_OPT),
                     msh_srg_bimapcoll, nullptr);
}
int gbl_msh_transcorn(Map_pnt* pt, VtxPnt* corners4) {
  return map_corners(pt, corners4, 4, 5, 0, nullptr, msh_srg_transmap);
}
int gbl_msh_trimapcorn(Map_pnt* pt, VtxPnt* corners3) {
  return map_corners(pt, corners3, 3, nodes_per_element(), 0, nullptr, msh_srg_trimap);
}

// ---------------------------------------------------------------------------
// Clearing and highlighting

int gbl_msh_deleteFaces(_gblFaceCollection* faces) {
  for (Face* f : gbl_faces_of(faces))
    if (f != nullptr) clear_face(f);
  gsw_BuildDisplayableObject(MSH);
  return 1;
}

int gbl_msh_delete_allFaces() {
  if (!gbl_msh_confirm(" Clear All Mesh Faces ?")) return 0;
  // The faces are gathered into a list before the first one is cleared, so clearing cannot disturb
  // the walk.
  for (Face* f : gbl_msh_level<Face>(SRG_MODEL, FACE)) clear_face(f);
  gsw_BuildDisplayableObject(MSH);
  return 1;
}

// Works from mesh faces up to surfaces: each mesh face without an element type is traced to its
// surface-region parent, and the parents are highlighted. A surface with one such face left is
// listed even if its other mesh faces are elements.
int gbl_msh_hilite_unFaces() {
  GblShow* hilite = gbl_msh_hilite();
  gbl_show_open(hilite);
  unmeshed.clear();
  unmeshed.reserve(10);
  for (Face* f : gbl_msh_level<Face>(MSH_MODEL, FACE)) {
    Mesh_f_type type = RED_NO_ELEMENT;
    redPushModel();
    red_setmodel(MSH_MODEL);
    red_chk_bemface(f, &type);
    redPopModel();
    if (type != RED_NO_ELEMENT) continue;
    sasTopEntity parent{};
    sas_GetMshFaceParentEntity(f, SRG, &parent);
    // top.f is looked at only once the type says FACE; mesh faces with another kind of parent, or
    // none, are passed over.
    if (parent.type != FACE || parent.top.f == nullptr) continue;
    // Several mesh faces can share one parent, which is added once: five untyped mesh faces on one
    // surface give one entry. Entries keep the order in which they were first met.
    if (std::find(unmeshed.begin(), unmeshed.end(), parent.top.f) == unmeshed.end())
      unmeshed.push_back(parent.top.f);
  }
  redPushModel();
  red_setmodel(SRG_MODEL);
  for (Face* f : unmeshed) gsw_hilite_face(f);
  redPopModel();
  if (!unmeshed.empty()) {
    gbl_show_finish(hilite, OffHilighting, nullptr);
  } else {
    gbl_show_close(hilite);
    const char* text[] = {"All faces are meshed!", nullptr};
    DgbBlockingMessage(text, nullptr);
    OffHilighting();
  }
  return 1;
}

// A reference to the live list: the next search changes it, and its face pointers are not updated
// when faces are meshed or deleted afterwards. Copy it to keep a result.
const std::vector<Face*>& gbl_msh_unmeshed_faces() { return unmeshed; }

// ---------------------------------------------------------------------------
// Records

namespace {

// The picks a command asks for. The count given with a command must equal the length of its array,
// 1 for faces_prm and 2 for corners4_prm, and the order is that of the handler's arguments: the
// face point, then the vertices.
const ColRec faces_prm[] = {{&TdMapNFacePoints, nullptr}};
const ColRec corners4_prm[] = {{&TdMapPoint, nullptr}, {&Hit4Vertex, nullptr}};
const ColRec corners3_prm[] = {{&TdMapPoint, nullptr}, {&Hit3Vertex, nullptr}};
const ColRec picked_faces_prm[] = {{&HitNFaces, nullptr}};
const ColRec choice_prm[] = {{&DynamicValueCol, nullptr}};

UikCommand CancelCmd = gbl_menu_cmd("Cancel", UikApplFunc(NoAction));
UikCommand LowerCancelCmd = gbl_menu_cmd("cancel", UikApplFunc(NoAction));

// ---- mapped sub-page

UikCommand MappedTitleCmd = gbl_menu_cmd("Mapped Mesh Driver Command", nullptr);
UikCommand BimapCmd = gbl_menu_cmd("Bi-linear Mapping Mesh Command",
                                   UikApplFunc(gbl_menu_on<gblPtCollection, gbl_msh_bimap>), 1,
                                   faces_prm);
UikCommand BimapCornCmd =
    gbl_menu_cmd("Bi-linear Mapping with Given Corner Points Mesh Command",
                 UikApplFunc(gbl_menu_on2<Map_pnt, VtxPnt, gbl_msh_bimapcorn>), 2, corners4_prm);
UikCommand CollCmd =
    gbl_menu_cmd("Bi-linear, Collapse-side Mapping Mesh Command",
                 UikApplFunc(gbl_menu_on<gblPtCollection, gbl_msh_bimapcoll_col>), 1, faces_prm);
UikCommand CollCornCmd =
    gbl_menu_cmd("Bi-linear, Collapse-side Mapping with Given Corner Points Mesh Command",
                 UikApplFunc(gbl_menu_on2<Map_pnt, VtxPnt, gbl_msh_bimapcollcorn>), 2,
                 corners3_prm);
UikCommand TransCmd = gbl_menu_cmd("Transition Mapping Mesh Command",
                                   UikApplFunc(gbl_menu_on<gblPtCollection, gbl_msh_transmap>),
                                   1, faces_prm);
UikCommand TransCornCmd =
    gbl_menu_cmd("Transition Mapping with Given Corner Points Mesh Command",
                 UikApplFunc(gbl_menu_on2<Map_pnt, VtxPnt, gbl_msh_transcorn>), 2, corners4_prm);
UikCommand TrimapCmd = gbl_menu_cmd("Tri-linear Mapping Mesh Command",
                                    UikApplFunc(gbl_menu_on<gblPtCollection, gbl_msh_trimap>), 1,
                                    faces_prm);
UikCommand TrimapCornCmd =
    gbl_menu_cmd("Tri-linear Mapping with Given Corner Points Mesh Command",
                 UikApplFunc(gbl_menu_on2<Map_pnt, VtxPnt, gbl_msh_trimapcorn>), 2, corners3_prm);

// Shared by the four mapping lists below, so each must bind three commands in this order: without
// corners, with corners, cancel. The null ends the labels.
const char* const corner_labels[] = {"No Corner Points", "Given Corner Points", "Cancel", nullptr};
UikObject const bimap_bind[] = {UikObj(&BimapCmd), UikObj(&BimapCornCmd), UikObj(&CancelCmd)};
UikBindList bimap_list = {BindList, bimap_bind};
UikObject const coll_bind[] = {UikObj(&CollCmd), UikObj(&CollCornCmd), UikObj(&CancelCmd)};
UikBindList coll_list = {BindList, coll_bind};
UikObject const trans_bind[] = {UikObj(&TransCmd), UikObj(&TransCornCmd), UikObj(&CancelCmd)};
UikBindList trans_list = {BindList, trans_bind};
UikObject const trimap_bind[] = {UikObj(&TrimapCmd), UikObj(&TrimapCornCmd), UikObj(&CancelCmd)};
UikBindList trimap_list = {BindList, trimap_bind};

UikOption mapped_opts[] = {
    gbl_menu_opt(UikObj(&MappedTitleCmd), "MAPPED MESH"),
    gbl_menu_opt(UikObj(&bimap_list), "Bi-linear Mapping", gbl_avail_mshsurfpage, corner_labels),
    gbl_menu_opt(UikObj(&coll_list), "Bi-linear Collapsed", gbl_avail_mshsurfpage, corner_labels),
    gbl_menu_opt(UikObj(&trans_list), "Transition Mapping", gbl_avail_mshsurfpage, corner_labels),
    gbl_menu_opt(UikObj(&trimap_list), "Tri-linear Mapping", gbl_avail_mshsurfpage, corner_labels),
    gbl_menu_opt(UikObj(&Return), "return"),
};
UikOption* const mapped_list[] = {&mapped_opts[0], &mapped_opts[1], &mapped_opts[2],
                                  &mapped_opts[3], &mapped_opts[4], &mapped_opts[5]};

}  // namespace

// The 6 must equal the number of entries in mapped_list; a new option has to go into the option
// array, the list and this count.
UikCluster MappedMshSurfMenu = {Cluster,
                                6,
                                gbl_menu_hook<gbl_bldup_mappedmshsurfpage>,
                                gbl_menu_hook<gbl_trdwn_mappedmshsurfpage>,
                                MenuRealize,
                                MenuDestroy,
                                gbl_menu_hook<gbl_bldup_mshcmd>,
                                nullptr,
                                "Construct Surface Mesh Menu",
                                nullptr,
                                mapped_list};

namespace {

// ---- the page

int choice_of(void* choice) { return static_cast<int>(reinterpret_cast<std::intptr_t>(choice)); }
// The argument is not an address: the chosen number travels in the pointer itself, and choice_of
// turns it back through intptr_t before narrowing it to int.
void elem_type(void* choice) { gbl_set_elemtype(choice_of(choice)); }
void diag_opt(void* choice) { gbl_set_diagopt(choice_of(choice)); }
int correct_one(Face* f) {
  gbl_msh_correct_one(f);
  return 1;
}

const ColRec surfaces_prm[] = {{&TdMapNFacePoints, "Select multiple surfaces. "}};
// One pick carries two things: the first point names the surface, and the points after it are the
// interior points, which is how mesh_first_with_rest splits them.
const ColRec surface_points_prm[] = {{&MapNPts, "Select a surface and points on the surface. "}};
const ColRec mesh_vertex_prm[] = {{&Hit1MshVertex, nullptr}};
const ColRec face_prm[] = {{&HitFace, nullptr}};

UikCommand TitleCmd = gbl_menu_cmd("Surface Mesh Driver Command", nullptr);
UikCommand ElemTypeCmd = gbl_menu_cmd("Element Type Command", UikApplFunc(elem_type), 1,
                                      choice_prm);
UikCommand DiagCmd = gbl_menu_cmd("Diagonal Type Command", UikApplFunc(diag_opt), 1, choice_prm);

UikCommand ParamsCmd = gbl_menu_cmd("Set Meshing Parameters Command",
                                    UikApplFunc(gbl_menu_call<gbl_msh_DgbSetParams>));
UikCommand ArbAutoCmd =
    gbl_menu_cmd("Mesh Arbitrary Auto Points Command",
                 UikApplFunc(gbl_menu_on<gblPtCollection, gbl_msh_auto_ArbReg>), 1, surfaces_prm);
UikCommand ArbUserPlusCmd = gbl_menu_cmd(
    "Mesh Arbitrary Auto+User Points Command",
    UikApplFunc(gbl_menu_on<gblPtCollection, gbl_msh_userplus_ArbReg>), 1, surface_points_prm);
UikCommand ArbUserOnlyCmd = gbl_menu_cmd(
    "Mesh Arbitrary User Points Only Command",
    UikApplFunc(gbl_menu_on<gblPtCollection, gbl_msh_useronly_ArbReg>), 1, surface_points_prm);
UikCommand ArbCurPlusCmd = gbl_menu_cmd(
    "Mesh Arbitrary Current+User Points Command",
    UikApplFunc(gbl_menu_on<gblPtCollection, gbl_msh_curplus_ArbReg>), 1, surface_points_prm);
UikCommand ArbNoPointsCmd = gbl_menu_cmd(
    "Mesh Arbitrary No Internal Points Command",
    UikApplFunc(gbl_menu_on<gblPtCollection, gbl_msh_nopoints_ArbReg>), 1, surfaces_prm);

UikCommand AutoCmd = gbl_menu_cmd("Automatic Meshing Command",
                                  UikApplFunc(gbl_menu_call<gbl_msh_auto>));
UikCommand AutoRetainCmd = gbl_menu_cmd("Automatic Meshing Retained Command",
                                        UikApplFunc(gbl_menu_call<gbl_msh_auto_retain>));
UikCommand DelFacesCmd =
    gbl_menu_cmd("Delete Subregion Mesh Command",
                 UikApplFunc(gbl_menu_on<_gblFaceCollection, gbl_msh_deleteFaces>), 1,
                 picked_faces_prm);
UikCommand DelAllCmd = gbl_menu_cmd("Delete All Subregion Face Meshes Command",
                                    UikApplFunc(gbl_menu_call<gbl_msh_delete_allFaces>));
UikCommand UnFacesCmd = gbl_menu_cmd("Hilight UnMeshed Surface Command",
                                     UikApplFunc(gbl_menu_call<gbl_msh_hilite_unFaces>));
UikCommand QualityCmd = gbl_menu_cmd("Hilight Mesh Quality Command",
                                     UikApplFunc(gbl_menu_call<gbl_msh_hilite_quality>));
UikCommand QualityVtCmd =
    gbl_menu_cmd("Mesh Quality At Vertex Command",
                 UikApplFunc(gbl_menu_on<VtxPnt, gbl_msh_quality_at_vt>), 1, mesh_vertex_prm);
UikCommand AutoCorrectCmd = gbl_menu_cmd("Auto Correct Mesh Command",
                                         UikApplFunc(gbl_menu_call<gbl_msh_auto_correct>));
UikCommand CorrectOneCmd = gbl_menu_cmd("Correct One Face Mesh Command",
                                        UikApplFunc(gbl_menu_on<Face, correct_one>), 1, face_prm);

// The position is the number gbl_set_elemtype tests: 0 sets triangles, 1 quadrilaterals, and
// Cancel at 2 matches neither, so nothing changes.
const char* const elem_labels[] = {"  Triangle   ", "Quadrilateral", "   Cancel    ", nullptr};
// Positions 0 to 3 are stored as 1 to 4 by gbl_set_diagopt; Cancel at 4 is outside its range and
// is ignored.
const char* const diag_labels[] = {"Right", "Left", "Union Jack", "Optimum", "Cancel", nullptr};
const char* const arb_labels[] = {"set meshing paramaters",
                                  "automatically generate internal points",
                                  "auto + user-specified internal points",
                                  "only user-specified internal points",
                                  "current + extra user-specified points",
                                  "no internal points",
                                  "Cancel",
                                  nullptr};
// Follows arb_labels position by position; index 3, "only user-specified internal points", runs
// ArbUserOnlyCmd.
UikObject const arb_bind[] = {UikObj(&ParamsCmd),      UikObj(&ArbAutoCmd),
                              UikObj(&ArbUserPlusCmd), UikObj(&ArbUserOnlyCmd),
                              UikObj(&ArbCurPlusCmd),  UikObj(&ArbNoPointsCmd),
                              UikObj(&CancelCmd)};
UikBindList arb_list = {BindList, arb_bind};
const char* const auto_labels[] = {"mesh all unretained", "mesh all +retained", "Cancel",
                                   nullptr};
UikObject const auto_bind[] = {UikObj(&AutoCmd), UikObj(&AutoRetainCmd), UikObj(&CancelCmd)};
UikBindList auto_list = {BindList, auto_bind};
const char* const clear_labels[] = {"Clear Some Faces", "Clear All Faces", "Cancel", nullptr};
UikObject const clear_bind[] = {UikObj(&DelFacesCmd), UikObj(&DelAllCmd), UikObj(&CancelCmd)};
UikBindList clear_list = {BindList, clear_bind};
const char* const hilite_labels[] = {"unmeshed surfaces", "low quality mesh", "quality at vertex",
                                     "cancel", nullptr};
UikObject const hilite_bind[] = {UikObj(&UnFacesCmd), UikObj(&QualityCmd),
                                 UikObj(&QualityVtCmd), UikObj(&LowerCancelCmd)};
UikBindList hilite_list = {BindList, hilite_bind};
const char* const correct_labels[] = {"auto correct all", "correct one face", "cancel", nullptr};
UikObject const correct_bind[] = {UikObj(&AutoCorrectCmd), UikObj(&CorrectOneCmd),
                                  UikObj(&LowerCancelCmd)};
UikBindList correct_list = {BindList, correct_bind};

// Labels and bind lists are paired here, so reordering one means reordering the other. Mapped Mesh
// and Construction name clusters instead of bind lists, so they lead to sub-pages and need no
// labels.
UikOption opts[] = {
    gbl_menu_opt(UikObj(&TitleCmd), " MESH SURFACES "),
    gbl_menu_opt(UikObj(&ElemTypeCmd), "Element Type", gbl_avail_mshsurfpage, elem_labels),
    gbl_menu_opt(UikObj(&DiagCmd), "Diagonal Option", gbl_avail_mshsurfpage, diag_labels),
    gbl_menu_opt(UikObj(&MappedMshSurfMenu), "Mapped Mesh", gbl_avail_mshsurfpage),
    gbl_menu_opt(UikObj(&arb_list), "Arbitrary Region", gbl_avail_mshsurfpage, arb_labels),
    gbl_menu_opt(UikObj(&auto_list), "Automatic", gbl_avail_mshsurfpage, auto_labels),
    gbl_menu_opt(UikObj(&CstrMshSurfMenu), "Construction", gbl_avail_mshsurfpage),
    gbl_menu_opt(UikObj(&clear_list), "Clear Mesh", gbl_avail_mshsurfpage, clear_labels),
    gbl_menu_opt(UikObj(&hilite_list), "Hilight...", gbl_avail_mshsurfpage, hilite_labels),
    gbl_menu_opt(UikObj(&correct_list), "Correct...", gbl_avail_mshsurfpage, correct_labels),
    gbl_menu_opt(UikObj(&Return), "return"),
};
UikOption* const opt_list[] = {&opts[0], &opts[1], &opts[2], &opts[3], &opts[4], &opts[5],
                               &opts[6], &opts[7], &opts[8], &opts[9], &opts[10]};

}  // namespace

// The 11 must match opt_list. The command hook is shared with the mapped menu, but the build-up
// and tear-down are the main page's own, since they open and cancel the status list.
UikCluster MshSurfMenu = {Cluster,
                          11,
                          gbl_menu_hook<gbl_bldup_mshsurfpage>,
                          gbl_menu_hook<gbl_trdwn_mshsurfpage>,
                          MenuRealize,
                          MenuDestroy,
                          gbl_menu_hook<gbl_bldup_mshcmd>,
                          nullptr,
                          "Surface Mesh Level Menu",
                          nullptr,
                          opt_list};
