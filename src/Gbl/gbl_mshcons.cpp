// The mesh construction page: hooks, the editing commands, the element
// type check and the node coordinates.
#include "Gbl/gbl_mshcons.h"

#include <cstdint>
#include <cstdio>

#include "Col/col_picks.h"
#include "Err/err.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_menurec.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_mshlevel.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_update.h"
#include "Red/red_addmanif.h"
#include "Red/red_chk.h"
#include "Red/red_deledge.h"
#include "Red/red_delmanif.h"
#include "Sas/sas.h"

namespace {

// Runs the surface mesh construction page: its hooks, its editing commands and the tables that
// make up its menu. A pick described by a ColRec reaches a command through the gbl_menu_on
// wrappers; the command checks it, calls the topology operator and hands the result to edited,
// which redraws the mesh level. The element check and the coordinate printout bypass edited, since
// they leave the topology alone. The editing and query options share one availability test.
void enter_page() { gbl_msh_enter_page(MSH, SRG, CstrMshSurfPage); }

// The operator's result; the mesh level redrawn after a success.
int edited(int ok) {
  // Only exactly 1 counts as success; for any other result the display is left as it is and the
  // command returns 0.
  if (ok != 1) return 0;
  gsw_BuildDisplayableObject(MSH);
  return 1;
}

// A picked point names the face it lies on; one that does not is refused
// before the operator sees it.
bool on_face(const Map_pnt* pt) { return pt != nullptr && pt->face != nullptr; }

}  // namespace

// With an empty database there is no mesh to show, so neither the display nor the page state is
// touched; the hook returns 1 either way.
int gbl_bldup_cstrmshsurfpage() {
  if (!gbl_kalvcurr(TST_EMPTY_DATABASE, 0, 0)) {
    gsw_UpdateDisplayableObject(MSH);
    enter_page();
  }
  return 1;
}

int gbl_trdwn_cstrmshsurfpage() { return 1; }

// Unlike the page hook, this one enters the page only when another is active, so starting one
// command after another does not enter it again. The display is brought up to date each time.
int gbl_bldup_cstrmshcmd() {
  gsw_UpdateDisplayableObject(MSH);
  if (gbl_kalvcurr(GET_ACTIVE_PAGE, 0, 0) != CstrMshSurfPage) enter_page();
  return 1;
}

int gbl_avail_cstrmshsurfpage(const char*) { return gbl_msh_avail_common(); }

// The null test comes first because the addresses of the end points are taken from line. Both ends
// must carry a face, or red_a_me is not called.
int gbl_add_me(MapLine* line) {
  return line && on_face(&line->pt0) && on_face(&line->pt1) ? edited(red_a_me(line)) : 0;
}
int gbl_del_me(EdgPnt* edge) { return edge && edge->edge ? edited(red_d_me(edge->edge)) : 0; }
int gbl_del_mv(Map_pnt* pt) { return on_face(pt) ? edited(red_d_mv(*pt)) : 0; }
int gbl_move_mv(Map_pnt* from, Map_pnt* to) {
  return on_face(from) && on_face(to) ? edited(red_move_mv(*from, *to)) : 0;
}

void gbl_dsp_bemelmtype(Map_pnt* pt) {
  if (pt == nullptr) return;
  Face* f = nullptr;
  int type = RED_NO_ELEMENT;
  // A failed check or a missing face leaves the stored element type unchanged and shows no
  // message.
  if (!gbl_chk_bemelmtype(pt, &f, &type) || f == nullptr) return;
  // The check is more than a display: its verdict is stored on the face, RED_NO_ELEMENT included.
  sas_msh_face(SET_M_F_TYPE, sas_w(f->a_ptr), type);
  const char* mnemonic = type == RED_T3    ? "ATT_T3_ELEM"
                         : type == RED_Q4  ? "ATT_Q4_ELEM"
                         : type == RED_QT5 ? "ATT_QT5_ELEM"
                                           : "ATT_NOT_AN_BEMELM";
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

void gbl_dsp_nodecoord(VtxPnt* vt) {
  if (vt == nullptr || vt->vertex == nullptr) return;
  float xyz[3] = {0, 0, 0};
  // The address of xyz is passed as a word, and the call fills the array through it.
  sas_vertex(GET_XYZ, sas_w(vt->vertex->a_ptr), sas_w(xyz));
  std::printf("vertex (%d):  %f %f  %f\n", vt->vertex->cnt, xyz[0], xyz[1], xyz[2]);
  // Makes the line appear at once even when stdout is buffered.
  std::fflush(stdout);
}

// ---------------------------------------------------------------------------
// Records

namespace {

// Gives the void display function the int result a command needs; it is 1 even when the point had
// nothing to report.
int check_element(Map_pnt* pt) {
  gbl_dsp_bemelmtype(pt);
  return 1;
}
int node_coord(VtxPnt* vt) {
  gbl_dsp_nodecoord(vt);
  return 1;
}

const ColRec line_prm[] = {{&TdMapLine, nullptr}};
const ColRec edge_prm[] = {{&HitEdge, nullptr}};
const ColRec point_prm[] = {{&TdMapPoint, nullptr}};
// The order of the two picks is the argument order of gbl_move_mv: the old point, then the new
// location.
const ColRec move_prm[] = {{&TdMapPoint, "Select the mesh point to be moved"},
                           {&TdMapPoint, "Select the new location of the mesh point"}};
const ColRec vertex_prm[] = {{&Hit1MshVertex, nullptr}};

UikCommand TitleCmd = gbl_menu_cmd("Mesh Construction Driver Command", nullptr);
// The type given to gbl_menu_on must be the parameter type of the function and fit the pick in
// line_prm; the number before the array is its length.
UikCommand AddEdgeCmd = gbl_menu_cmd("Add Mesh Edge Command",
                                     UikApplFunc(gbl_menu_on<MapLine, gbl_add_me>), 1, line_prm);
UikCommand DelEdgeCmd = gbl_menu_cmd("Delete Mesh Edge Command",
                                     UikApplFunc(gbl_menu_on<EdgPnt, gbl_del_me>), 1, edge_prm);
UikCommand DelPointCmd = gbl_menu_cmd("Delete Mesh Vertex Command",
                                      UikApplFunc(gbl_menu_on<Map_pnt, gbl_del_mv>), 1, point_prm);
UikCommand MovePointCmd =
    gbl_menu_cmd("Move Mesh Vertex Command",
                 UikApplFunc(gbl_menu_on2<Map_pnt, Map_pnt, gbl_move_mv>), 2, move_prm);
UikCommand CheckCmd = gbl_menu_cmd("Check Boundary Element Type Command",
                                   UikApplFunc(gbl_menu_on<Map_pnt, check_element>), 1, point_prm);
UikCommand NodeCmd = gbl_menu_cmd("Print Node Coordinates Command",
                                  UikApplFunc(gbl_menu_on<VtxPnt, node_coord>), 1, vertex_prm);

UikOption opts[] = {
    gbl_menu_opt(UikObj(&TitleCmd), "MESH CONSTRUCTION"),
    gbl_menu_opt(UikObj(&AddEdgeCmd), "Add Edge", gbl_avail_cstrmshsurfpage),
    gbl_menu_opt(UikObj(&DelEdgeCmd), "Delete Edge", gbl_avail_cstrmshsurfpage),
    gbl_menu_opt(UikObj(&DelPointCmd), "Delete Point", gbl_avail_cstrmshsurfpage),
    gbl_menu_opt(UikObj(&MovePointCmd), "Move Point", gbl_avail_cstrmshsurfpage),
    gbl_menu_opt(UikObj(&CheckCmd), "Check Element", gbl_avail_cstrmshsurfpage),
    gbl_menu_opt(UikObj(&NodeCmd), "Node Coordinates", gbl_avail_cstrmshsurfpage),
    gbl_menu_opt(UikObj(&Return), "return"),
};
// Adding an option takes an entry in opts, a pointer here and a new count in CstrMshSurfMenu,
// which cannot see the length of this list.
UikOption* const opt_list[] = {&opts[0], &opts[1], &opts[2], &opts[3],
                               &opts[4], &opts[5], &opts[6], &opts[7]};

}  // namespace

UikCluster CstrMshSurfMenu = {Cluster,
                              8,
                              gbl_menu_hook<gbl_bldup_cstrmshsurfpage>,
                              gbl_menu_hook<gbl_trdwn_cstrmshsurfpage>,
                              MenuRealize,
                              MenuDestroy,
                              gbl_menu_hook<gbl_bldup_cstrmshcmd>,
                              nullptr,
                              "Construct Surface Mesh Menu",
                              nullptr,
                              opt_list};
