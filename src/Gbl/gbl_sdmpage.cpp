// The region subdivision page (subdomain level).
#include "Gbl/gbl_sdmpage.h"

#include <cstdint>

#include "Col/col_picks.h"
#include "Err/err.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_geopage.h"
#include "Gbl/gbl_menurec.h"
#include "Gbl/gbl_modchk.h"
#include "Gbl/gbl_srgpage.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_defseg.h"
#include "Gsw/gsw_update.h"
#include "Red/red_addedge.h"
#include "Red/red_addvert.h"
#include "Red/red_deledge.h"
#include "Red/red_delvert.h"
#include "Red/red_intf.h"
#include "Red/red_ops.h"
#include "Red/red_split.h"
#include "Red/red_squeeze.h"
#include "Uik/uikglobal.h"

namespace {

// Short form of gbl_kalvcurr with the third argument fixed at 0. It serves both the SET_/CLR_
// messages, whose result is dropped, and the TST_/GET_ queries, whose result is used.
int state(int msg, std::intptr_t a1 = 0) { return gbl_kalvcurr(msg, a1, 0); }

void enter_sdmpage() {
  state(SET_HCHY_LEVEL, SDM);
  state(SET_SURFTYPE, 1);
  state(SET_ACTIVE_PAGE, SdmPage);
}

// Updates the display object when a definition segment is open and builds it anew otherwise. Edits
// that go straight to rebuild_sdm skip this choice and build in either case.
void refresh_sdm() {
  if (gsw_tst_defsegopen())
    gsw_UpdateDisplayableObject(SDM);
  else
    gsw_BuildDisplayableObject(SDM);
}
void rebuild_sdm() { gsw_BuildDisplayableObject(SDM); }
// The subdomain dangling-edge flag; 1 when the outlines are closed.
int sdm_edge_flags() {
  // The flag is the inverse of the check: closed outlines clear SET_SDM_DNGEDGES's condition, open
  // ones set it. Callers that need only the flag ignore the result.
  const int closed = gbl_chk_homogfaces(SDM);
  state(closed ? CLR_SDM_DNGEDGES : SET_SDM_DNGEDGES);
  return closed;
}
// The subdomain dangling-face flag; 1 when the regions are closed.
int sdm_face_flags() {
  const int closed = gbl_chk_homogregions(SDM);
  state(closed ? CLR_SDM_DNGFACES : SET_SDM_DNGFACES);
  return closed;
}
void raise(const char* mnemonic) {
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}
// Closing work after an interior face is made or deleted: the display first, then both flags,
// since such a face bears on outlines and regions alike. It is the finishing hook of sdm_faces and
// is also called directly by gbl_del_df.
void new_face_done() {
  rebuild_sdm();
  sdm_edge_flags();
  sdm_face_flags();
}

// Binds the shared interior-face routines to the subdomain level: the red_ operations they use
// there, the finishing hook and the failure text. GblSdmAddNewFace and GblSdmCreateNewFace both
// pass this one record.
const GblFaceLevel sdm_faces = {SDM,
                                red_sqz_hde,
                                red_a_de,
                                red_a_dintf,
                                new_face_done,
                                nullptr,
                                "False status returned from GblSdmCreateNewFace !\n",
                                nullptr};

}  // namespace

// ---------------------------------------------------------------------------
// Hooks

int gbl_bldup_sdmpage() {
  // An empty database leaves level, surface type and active page untouched, and the nonzero answer
  // goes back to the caller; 0 is the normal result here, unlike in the commands.
  const int empty = state(TST_EMPTY_DATABASE);
  if (empty) return empty;
  gsw_UpdateDisplayableObject(SDM);
  enter_sdmpage();
  return 0;
}

int gbl_bldup_sdmcmd() {
  gsw_UpdateDisplayableObject(SDM);
  // The page state is entered again only when another page has become active, so a command run
  // within this page does not reset it.
  if (state(GET_ACTIVE_PAGE) != SdmPage) enter_sdmpage();
  return 1;
}

int gbl_avail_sdmpage(const char*) {
  // The last two tests look at the geometry level's flags, not the subdomain's own: dangling
  // subdomain edges or faces do not block the commands that can complete them.
  for (int t : {TST_EMPTY_DATABASE, TST_OPEN_MODEL, TST_GEO_DNGEDGES, TST_GEO_DNGFACES})
    if (state(t) == 1) return 0;
  return 1;
}

int gbl_trdwn_sdmpage() {
  if (state(TST_EMPTY_DATABASE)) return 1;
  int result = 0;
  // The subregion outlines are checked only once the subdomain outlines are closed; otherwise the
  // SRG flag keeps its earlier value. Either failure leaves result 0 but does not return yet, so
  // the region check below still runs and can raise its own message.
  if (sdm_edge_flags()) {
    const int closed = gbl_chk_homogfaces(SRG);
    state(closed ? CLR_SRG_DNGEDGES : SET_SRG_DNGEDGES);
    if (!closed) raise("NOT_HOMOGFACES");
    result = closed;
  } else {
    raise("NOT_HOMOGFACES");
  }
  // sdm_face_flags comes first in the condition so that the flag is refreshed even for a shell
  // topology. With a shell, open regions are accepted and the answer rests on the outlines alone.
  if (!sdm_face_flags() && !state(TST_SHELL_TOPOLOGY)) {
    raise("NOT_HOMOGREGNS");
    return 0;
  }
  return result;
}

// ---------------------------------------------------------------------------
// Vertices

float gbl_sdm_vertex_tol(const Map_pnt* point) {
  float tol = gbl_face_shortest_chord(point->face);
  float center[3], half = 0.0f;
  gbl_chk_modelsize(center, &half);
  // With a half size of 10 the limit is 0.001: a shortest chord of 2 gives 0.02, while a chord of
  // 0.0005 is kept unscaled. A c_tol of 0.005 would then lower the 0.02 to 0.005; a c_tol of 0 or
  // less is ignored.
  if (tol > 0.0001f * half) tol *= 0.01f;
  if (point->c_tol > 0 && point->c_tol < tol) tol = point->c_tol;
  return tol;
}

int gbl_add_sdm_vertex(Map_pnt* point, float* tol, Vertex** new_vt) {
  // The record hands gbl_place_vertex the subdomain operations: red_a_dv to add a vertex and
  // gbl_spt_de to split an edge.
  static const GblVertexLevel sdm = {SDM, red_a_dv, gbl_spt_de, "gbl_add_sdm_vertex"};
  if (!gbl_place_vertex(&sdm, point, tol, 0, new_vt)) return 0;
  // Open regions raise a message but do not undo the vertex or change the result, which stays 1.
  if (!sdm_face_flags() && !state(TST_SHELL_TOPOLOGY)) raise("NOT_HOMOGREGNS");
  refresh_sdm();
  return 1;
}

int gbl_add_dv(Map_pnt* point) {
  if (!point) return 0;
  float tol = gbl_sdm_vertex_tol(point);
  Vertex* v = nullptr;
  return gbl_add_sdm_vertex(point, &tol, &v);
}

int gbl_add_ndv(gblPtCollection* col) {
  if (!col) return 0;
  int result = 0;
  // The points are placed one after another through gbl_add_dv, so the tolerance is worked out
  // anew for each, on the edges as the earlier points left them.
  for (int i = 1; i < col->num_pts; ++i) result = gbl_add_dv(&col->pt_data[i]);
  return result;
}

int gbl_del_dv(gblVtCollection* col) {
  if (!col) return 0;
  const int result =
      gbl_delete_each(gbl_vts_of(col), red_d_dv, SDM_MODEL, "A vertex could not be deleted. ", true);
  // Display and edge flag are brought up to date whatever gbl_delete_each answered, and its result
  // is returned unchanged.
  refresh_sdm();
  sdm_edge_flags();
  return result;
}

// ---------------------------------------------------------------------------
// Edges

int gbl_add_de(MapLine* line) {
  if (!line) return 0;
  red_setmodel(SDM_MODEL);
  Edge* e = nullptr;
  Face* f = nullptr;
  if (red_a_de(line, &e, &f) != 1) return 0;
  // The subdomain model is selected again so that the rebuild and the outline check work on it
  // whatever red_a_de left selected.
  red_setmodel(SDM_MODEL);
  rebuild_sdm();
  sdm_edge_flags();
  return 1;
}

int gbl_del_de(gblEdgeCollection* col) {
  if (!col) return 0;
  const int result =
      gbl_delete_each(gbl_edges_of(col), red_d_de, SDM_MODEL, "An edge could not be deleted. ", false);
  refresh_sdm();
  sdm_edge_flags();
  return result;
}

// Serves both the menu command and, through the record in gbl_add_sdm_vertex, a new vertex that
// falls on an edge.
int gbl_spt_de(EdgPnt* edge_pt) {
  if (!edge_pt || !edge_pt->edge) return 0;
  red_setmodel(SDM_MODEL);
  // A point that gbl_split_near_end reports ends the command with 0 before the model is changed.
  if (gbl_split_near_end(edge_pt)) return 0;
  // The model type is set in a copy, so the caller's edge point keeps its own e_type.
  EdgPnt at = *edge_pt;
  at.e_type = SDM_MODEL;
  if (red_spt_de(&at) != 1) return 0;
  red_setmodel(SDM_MODEL);
  rebuild_sdm();
  return 1;
}

int gbl_unspt_de(EdgPnt* edge_pt) {
  if (!edge_pt || !edge_pt->edge) return 0;
  red_setmodel(SDM_MODEL);
  // The reverse of gbl_spt_de: only the edge of the picked point matters, not the position along
  // it.
  if (red_sqz_de(edge_pt->edge) != 1) return 0;
  red_setmodel(SDM_MODEL);
  rebuild_sdm();
  return 1;
}

// ---------------------------------------------------------------------------
// Interior faces

int GblSdmAddNewFace(IntrFcBdyDsc* dsc, Face** new_face, int loc) {
  if (!dsc) return 0;
  // The display and flags are handled by new_face_done through sdm_faces, so nothing is left to do
  // here after the call.
  return gbl_add_intf(&sdm_faces, dsc, new_face, loc);
}

int GblSdmCreateNewFace(CreateFaceDsc* dsc, Face** new_face, int loc) {
  if (!dsc) return 0;
  return gbl_create_intf(&sdm_faces, dsc, new_face, loc);
}

int gbl_add_dfv(IntrFcBdyDsc* dsc) {
  Face* f = nullptr;
  return GblSdmAddNewFace(dsc, &f, 0);
}

int gbl_add_dfe(CreateFaceDsc* dsc) {
  Face* f = nullptr;
  return GblSdmCreateNewFace(dsc, &f, 0);
}

int gbl_del_df(Map_pnt* point) {
  if (!point || !point->face) return 0;
  red_setmodel(SDM_MODEL);
  const int ok = red_d_dintf(point->face);
  // Selected again before the result is tested, so a failed deletion also leaves the subdomain
  // model current.
  red_setmodel(SDM_MODEL);
  if (ok != 1) return 0;
  new_face_done();
  return 1;
}

// ---------------------------------------------------------------------------
// Records

namespace {

// Each record below names what the user must pick for a command, and its type must match the
// argument type in that command's gbl_menu_on. Split and unsplit share edge_prm; adding a vertex
// and deleting a face share point_prm.
const ColRec point_prm[] = {{&TdMapPoint, nullptr}};
const ColRec npts_prm[] = {{&MapNPts, nullptr}};
const ColRec line_prm[] = {{&TdMapLine, nullptr}};
const ColRec bdy_prm[] = {{&IntrFcFromBdy, nullptr}};
const ColRec chain_prm[] = {{&CreateFace, "Select edges in clockwise order. "}};
const ColRec edge_prm[] = {{&HitEdge, nullptr}};
const ColRec vts_prm[] = {{&HitNVertex, nullptr}};
const ColRec edges_prm[] = {{&HitNEdges, nullptr}};

UikCommand SdmCmd = gbl_menu_cmd("Subdomain Driver Command", nullptr);
UikCommand AddDvCmd = gbl_menu_cmd("Add Vertex Command",
                                   UikApplFunc(gbl_menu_on<Map_pnt, gbl_add_dv>), 1, point_prm);
UikCommand AddNDvCmd = gbl_menu_cmd("Add N Vertex Command",
                                    UikApplFunc(gbl_menu_on<gblPtCollection, gbl_add_ndv>), 1,
                                    npts_prm);
UikCommand SdmCancelCmd = gbl_menu_cmd("Cancel", UikApplFunc(NoAction));
UikCommand AddDeCmd = gbl_menu_cmd("Add Subdomain Edge Command",
                                   UikApplFunc(gbl_menu_on<MapLine, gbl_add_de>), 1, line_prm);
UikCommand AddDFVCmd = gbl_menu_cmd("Add Subdomain Face Command",
                                    UikApplFunc(gbl_menu_on<IntrFcBdyDsc, gbl_add_dfv>), 1,
                                    bdy_prm);
UikCommand AddDFECmd = gbl_menu_cmd("Add Subdomain Face Command",
                                    UikApplFunc(gbl_menu_on<CreateFaceDsc, gbl_add_dfe>), 1,
                                    chain_prm);
UikCommand SptDeCmd = gbl_menu_cmd("Split Subdomain Edge Command",
                                   UikApplFunc(gbl_menu_on<EdgPnt, gbl_spt_de>), 1, edge_prm);
UikCommand UnSptDeCmd = gbl_menu_cmd("Unsplit Subdomain Edge Command",
                                     UikApplFunc(gbl_menu_on<EdgPnt, gbl_unspt_de>), 1, edge_prm);
UikCommand DelDvCmd = gbl_menu_cmd("Delete Subdomain Vertex Command",
                                   UikApplFunc(gbl_menu_on<gblVtCollection, gbl_del_dv>), 1,
                                   vts_prm);
UikCommand DelDeCmd = gbl_menu_cmd("Delete Subdomain Edge Command",
                                   UikApplFunc(gbl_menu_on<gblEdgeCollection, gbl_del_de>), 1,
                                   edges_prm);
UikCommand DelDfCmd = gbl_menu_cmd("Delete Subdomain Face Command",
                                   UikApplFunc(gbl_menu_on<Map_pnt, gbl_del_df>), 1, point_prm);

// Labels and commands are paired by position, so add_v_labels and add_v_bind must be changed
// together; the labels end with a null.
const char* const add_v_labels[] = {"to a Face", "N vertex to Face", "cancel", nullptr};
UikObject const add_v_bind[] = {UikObj(&AddDvCmd), UikObj(&AddNDvCmd), UikObj(&SdmCancelCmd)};
UikBindList add_v_list = {BindList, add_v_bind};
const char* const add_f_labels[] = {"select Vertices", "select Edges", "cancel", nullptr};
UikObject const add_f_bind[] = {UikObj(&AddDFVCmd), UikObj(&AddDFECmd), UikObj(&SdmCancelCmd)};
UikBindList add_f_list = {BindList, add_f_bind};

// Add Vertex is governed by gbl_avail_geopage, the other editing entries by gbl_avail_sdmpage. The
// title and "return" carry no availability test.
UikOption sdm_opts[] = {
    gbl_menu_opt(UikObj(&SdmCmd), "SUBDIVIDE REGIONS"),
    gbl_menu_opt(UikObj(&add_v_list), "Add Vertex", gbl_avail_geopage, add_v_labels),
    gbl_menu_opt(UikObj(&AddDeCmd), "Add Edge", gbl_avail_sdmpage),
    gbl_menu_opt(UikObj(&add_f_list), "Add Face", gbl_avail_sdmpage, add_f_labels),
    gbl_menu_opt(UikObj(&SptDeCmd), "Split Edge", gbl_avail_sdmpage),
    gbl_menu_opt(UikObj(&UnSptDeCmd), "Unsplit Edge", gbl_avail_sdmpage),
    gbl_menu_opt(UikObj(&DelDvCmd), "Delete Vertex", gbl_avail_sdmpage),
    gbl_menu_opt(UikObj(&DelDeCmd), "Delete Edge", gbl_avail_sdmpage),
    gbl_menu_opt(UikObj(&DelDfCmd), "Delete Face", gbl_avail_sdmpage),
    gbl_menu_opt(UikObj(&Return), "return"),
};
UikOption* const sdm_list[] = {&sdm_opts[0], &sdm_opts[1], &sdm_opts[2], &sdm_opts[3],
                               &sdm_opts[4], &sdm_opts[5], &sdm_opts[6], &sdm_opts[7],
                               &sdm_opts[8], &sdm_opts[9]};

}  // namespace

// The count 10 must equal the entries of sdm_list, which in turn points at each element of
// sdm_opts; a new option needs all three changed.
UikCluster SdmMenu = {Cluster,
                      10,
                      gbl_menu_hook<gbl_bldup_sdmpage>,
                      gbl_menu_hook<gbl_trdwn_sdmpage>,
                      MenuRealize,
                      MenuDestroy,
                      gbl_menu_hook<gbl_bldup_sdmcmd>,
                      nullptr,
                      "Region Subdivision Menu",
                      nullptr,
                      sdm_list};
