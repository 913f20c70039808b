// The geometric properties page: shell layer sets edited layer by layer,
// attached to faces, deleted with re-pointing and highlighted; the rivet
// pattern's orientation on a face and the rivet positions of one layer.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Ait/ait_props.h"
#include "Dgb/dgb_message.h"
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_sim_local.h"
#include "Col/col_picks.h"
#include "Gsw/gsw_hilite.h"
#include "Red/red.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Ugn/ugn_hooks.h"

using namespace gbl_sim_local;

namespace {

// Runs the menu commands that edit numbered property sets and mark faces with those numbers. The
// commands share cur_gpnum, the active set, and gas_gp, a working copy of one layer. An edit loads
// a layer into gas_gp, maps it to a dialog record, then maps the accepted record back and stores
// it. BuildmboxGPList has to follow a change of the active set or its name, or the page's box
// shows old text. One rivet command stores an orientation on a face; the other draws positions for
// faces that have one. The tables at the end bind these functions to the menu.
HiliteSeg segGP;
HiliteSeg segAllRivetLoc;
int rivet_points = 0;
// Owns the text that mboxGP_list[0] points to, so that pointer must be taken again after an
// assignment.
std::string mbox_line;
const char* mboxGP_list[2] = {nullptr, nullptr};
void* mboxGP_handle = nullptr;
// Working copy of one layer; its name is a borrowed pointer, not a copy of the text.
GPinfo gas_gp{};

// The entries whose names the dialog shows.
gasMatProps gp_material;
gasSpring gp_rivet;
gasSpring gp_adhesive;

int face_gp(Face* f) { return int(sas_geo_face(GET_GPNUM, sas_w(f->a_ptr))); }

}  // namespace

// The dialog counts layers from 1 and the table from 0, so cur_layer 2 is shown as layer 3. The
// material and spring names point into the file-level records above, so they hold until the next
// call of this function.
void MapGasToDgbGP(const GPinfo* info, dgbGP* dialog) {
  const gasLP& lp = info->layer_prop;
  dialog->name = info->name;
  dialog->num_layers = info->num_layers;
  dialog->layer_num = info->cur_layer + 1;
  dialog->geo_type = lp.geo_type;
  dialog->thick = lp.thickness;
  dialog->lay_offset = lp.offset;
  // Cleared before the lookup so that a lookup that fills nothing in does not leave the previous
  // layer's material name showing.
  gp_material = gasMatProps{};
  gas_GetMPs(lp.mp_num, &gp_material);
  dialog->mp_name = gp_material.name;
  dialog->conn_low_layer = lp.conn_low_layer;
  gp_rivet = gasSpring{};
  gas_GetSprings(lp.low_rp_num, &gp_rivet);
  dialog->low_rp_name = gp_rivet.name;
  gp_adhesive = gasSpring{};
  gas_GetSprings(lp.low_adh_num, &gp_adhesive);
  dialog->low_adh_name = gp_adhesive.name;
  dialog->dist_paral = lp.dist_paral;
  dialog->dist_perpen = lp.dist_perpen;
  dialog->num_rivet_rows = lp.num_rivet_rows;
  dialog->space_row = lp.space_row;
  dialog->rivets_each_row = lp.rivets_each_row;
  dialog->space_column = lp.space_column;
}

// Reverse of MapGasToDgbGP. A layer number outside 1..num_layers becomes index 0: with 3 layers, 3
// gives index 2, while 0 and 4 both give 0. Names that are null or not found are replaced by a
// valid table number, so the layer does not keep a failed reference.
void MapDgbToGasGP(const dgbGP* dialog, GPinfo* info) {
  gasLP& lp = info->layer_prop;
  info->name = dialog->name;
  info->num_layers = dialog->num_layers;
  info->cur_layer = dialog->layer_num < 1 || dialog->layer_num > dialog->num_layers
                        ? 0
                        : dialog->layer_num - 1;
  lp.geo_type = dialog->geo_type;
  lp.thickness = dialog->thick;
  lp.offset = dialog->lay_offset;
  if (!dialog->mp_name || !gas_GetMPFromName(dialog->mp_name, &lp.mp_num))
    lp.mp_num = gas_ValidMPNum();
  lp.conn_low_layer = dialog->conn_low_layer;
  if (!dialog->low_rp_name || !gas_GetSpringFromName(dialog->low_rp_name, &lp.low_rp_num))
    lp.low_rp_num = gas_ValidSpringNum();
  if (!dialog->low_adh_name || !gas_GetSpringFromName(dialog->low_adh_name, &lp.low_adh_num))
    lp.low_adh_num = gas_ValidSpringNum();
  lp.dist_paral = dialog->dist_paral;
  lp.dist_perpen = dialog->dist_perpen;
  lp.num_rivet_rows = dialog->num_rivet_rows;
  lp.space_row = dialog->space_row;
  lp.rivets_each_row = dialog->rivets_each_row;
  lp.space_column = dialog->space_column;
}

// Moves cur_gpnum to a valid set when its number no longer has a name, then rebuilds the line. The
// list on screen is changed only if it exists, so commands may call this while the page is down.
void gbl_sim_local::BuildmboxGPList() {
  const char* name = gas_GetGPName(cur_gpnum);
  if (!name) {
    cur_gpnum = gas_ValidGPNum();
    name = gas_GetGPName(cur_gpnum);
  }
  mbox_line = name ? name : "";
  mboxGP_list[0] = mbox_line.c_str();
  if (mboxGP_handle) ModifyList(mboxGP_list, &mboxGP_handle);
}

const char* gbl_sim_GPBoxLine() { return mbox_line.c_str(); }

namespace {

// Stores the working copy's name and current layer.
void store_working() {
  if (gas_gp.name) gas_SetGPName(cur_gpnum, gas_gp.name);
  gas_SetGPs(cur_gpnum, gas_gp.cur_layer, &gas_gp.layer_prop);
}

}  // namespace

// Callback for the layer dialog when it moves to another layer. The dialog record must still carry
// the number of the layer being left, because that number decides where the edits are stored.
// new_layer counts from 0. A layer stored here stays stored even if the dialog is cancelled
// afterwards.
void gbl_sim_GPAlter_help(dgbGP* dialog, int new_layer) {
  MapDgbToGasGP(dialog, &gas_gp);
  store_working();
  BuildmboxGPList();
  // Read back from the table because the mapping above left gas_gp.name pointing at the dialog's
  // text.
  gas_gp.name = gas_GetGPName(cur_gpnum);
  gas_gp.num_layers = gas_GetGPNumLayers(cur_gpnum);
  gas_gp.cur_layer = new_layer;
  gas_GetGPs(cur_gpnum, new_layer, &gas_gp.layer_prop);
  MapGasToDgbGP(&gas_gp, dialog);
}

// Opens the dialog on layer 0 and returns 1 only when it is accepted. The final store covers the
// layer shown at that moment; layers visited earlier were stored by gbl_sim_GPAlter_help.
int gbl_sim_GPAlterActive() {
  if (!gas_GetGPName(cur_gpnum)) return 0;
  gas_gp.name = gas_GetGPName(cur_gpnum);
  gas_gp.num_layers = gas_GetGPNumLayers(cur_gpnum);
  gas_gp.cur_layer = 0;
  gas_GetGPs(cur_gpnum, 0, &gas_gp.layer_prop);
  dgbGP dialog{};
  MapGasToDgbGP(&gas_gp, &dialog);
  if (!DgbBlockingGP(&dialog, 0, gas_gp.num_layers, gbl_sim_GPAlter_help)) return 0;
  MapDgbToGasGP(&dialog, &gas_gp);
  store_working();
  BuildmboxGPList();
  return 1;
}

// Creates the set before its layers are edited, so the result is 1 even if the layer dialog that
// follows is cancelled.
int gbl_sim_GPAddEntry() {
  int n = 0;
  gas_GetNumGPs(&n);
  // With 3 sets the proposal is "geom_set_4". The string must outlive the dialog call, which
  // receives its buffer.
  std::string proposed = "geom_set_" + std::to_string(n + 1);
  dgbNewGP rec{proposed.data(), 1};
  if (!DgbBlockingNewGP(&rec)) return 0;
  const std::string typed = rec.name ? rec.name : "";
  // Cut before the duplicate check, so two long names that agree in their first 31 characters
  // count as the same.
  const std::string name = typed.substr(0, 31);
  if (gas_ReferenceGPName(name.c_str())) {
    refuse_name(name.c_str(), "geometric property");
    return 0;
  }
  gas_NewGPs(name.c_str(), rec.layers, &cur_gpnum);
  BuildmboxGPList();
  gbl_sim_GPAlterActive();
  return 1;
}

// Edits before refreshing the box: if the face's number has no set, the edit returns 0, and
// BuildmboxGPList then moves the active number to a valid one.
int gbl_sim_GPSetActiveMatchFace(Map_pnt* point) {
  if (!point || !point->face) return 0;
  cur_gpnum = face_gp(point->face);
  const int r = gbl_sim_GPAlterActive();
  BuildmboxGPList();
  return r;
}

int gbl_sim_GPSetActive() {
  const int pos = GPList();
  if (pos < 1) return 0;
  gas_GetGpnumGPs(pos, &cur_gpnum);
  BuildmboxGPList();
  return gbl_sim_GPAlterActive();
}

// Skips null faces in the collection and still returns 1; only a null collection gives 0.
int gbl_sim_GPAttachActiveFace(_gblFaceCollection* faces) {
  if (!faces) return 0;
  for (int i = 0; i < faces->num_faces; ++i)
    if (Face* f = faces->face_data[i].face) sas_geo_face(SET_GPNUM, sas_w(f->a_ptr), cur_gpnum);
  return 1;
}

// The list position counts from 1. The picked set also becomes the active one, not just the one
// attached.
int gbl_sim_GPAttachFromList(const int* position, _gblFaceCollection* faces) {
  const int pos = position ? *position : 0;
  if (pos < 1) return 0;
  gas_GetGpnumGPs(pos, &cur_gpnum);
  BuildmboxGPList();
  return gbl_sim_GPAttachActiveFace(faces);
}

int gbl_sim_GPDeleteActive() {
  static const TableOps sets = {gas_GetNumGPs, gas_GetGpnumGPs, gas_FreeGPs, GPList, info,
                                "Cannot delete the last remaining active geometric property entry."};
  // A negative result means nothing was deleted. Otherwise it is the deleted number, and faces
  // still holding it must be given the active one or they would refer to a set that is gone.
  const int d = delete_picked(sets, &cur_gpnum);
  if (d < 0) return 0;
  for (Face* f : geo_faces())
    if (face_gp(f) == d) sas_geo_face(SET_GPNUM, sas_w(f->a_ptr), cur_gpnum);
  BuildmboxGPList();
  return 1;
}

void OffHilightingGP(void*) { seg_off(&segGP); }

// The old highlight is removed before the pick, so leaving the list without a choice also clears
// the display.
int gbl_sim_GPShowAll() {
  OffHilightingGP();
  const int pos = GPList();
  if (pos < 1) return 0;
  gas_GetGpnumGPs(pos, &cur_gpnum);
  BuildmboxGPList();
  seg_open(&segGP);
  for (Face* f : geo_faces()) {
    if (face_gp(f) != cur_gpnum) continue;
    gsw_hilite_face(f);
    segGP.drawn.push_back(f);
  }
  seg_show(&segGP, OffHilightingGP);
  return 1;
}

// ---------------------------------------------------------------------------
// Rivets

namespace {

void rivet_message(const char* text) {
  const char* lines[] = {text, nullptr};
  DgbBlockingMessage(lines, nullptr);
}

// An edge on a crack can have a mate on the other crack side, so a picked edge also counts when
// its mate bounds the face.
bool edge_on_face(Edge* e, const std::vector<Edge*>& edges) {
  if (std::find(edges.begin(), edges.end(), e) != edges.end()) return true;
  if (!sas_EdgeIsPartOfCrk(e)) return false;
  Edge* mate = sas_GetMateEdge(e);
  return mate && std::find(edges.begin(), edges.end(), mate) != edges.end();
}

void ends(Edge* e, Vertex** v0, Vertex** v1) {
  *v0 = *v1 = nullptr;
  red_g_ve(e, v0, v1);
}

// The corner O shared by A and B, with A's other end P and B's other end Q.
bool corner(Edge* a, Edge* b, Vertex** p, Vertex** o, Vertex** q) {
  Vertex *a0, *a1, *b0, *b1;
  ends(a, &a0, &a1);
  ends(b, &b0, &b1);
  // If A runs from vertex 5 to 7 and B from 7 to 9, the third test matches and gives P = 5, O = 7,
  // Q = 9. When both ends coincide, the first matching test decides.
  if (a0 == b0) *p = a1, *o = a0, *q = b1;
  else if (a0 == b1) *p = a1, *o = a0, *q = b0;
  else if (a1 == b0) *p = a0, *o = a1, *q = b1;
  else if (a1 == b1) *p = a0, *o = a1, *q = b0;
  else return false;
  // Ends that red_g_ve left null compare equal, so a match on null is rejected here.
  return *o != nullptr;
}

}  // namespace

// Records three points, P-O-Q, from two edges that meet on the face. The order of the arguments
// matters: P lies on the parallel edge and Q on the perpendicular one. The exits after
// redPushModel each pop the model again, which a new return must do too.
int gbl_sim_GPOrientRivet(Map_pnt* face_point, EdgPnt* parallel, EdgPnt* perpendicular) {
  if (!face_point || !face_point->face || !parallel || !parallel->edge || !perpendicular ||
      !perpendicular->edge)
    return 0;
  Face* face = face_point->face;
  redPushModel();
  red_setmodel(GEO_MODEL);
  int n = 0;
  red_g_nef(face, &n);
  std::vector<Edge*> edges(size_t(std::max(n, 0)), nullptr);
  if (n > 0) red_g_eflist(face, edges.data(), n);
  Edge* a = parallel->edge;
  Edge* b = perpendicular->edge;
  if (!edge_on_face(a, edges) || !edge_on_face(b, edges)) {
    redPopModel();
    rivet_message("Selected edges are not on the face!");
    return 0;
  }
  Vertex *p = nullptr, *o = nullptr, *q = nullptr;
  bool found = corner(a, b, &p, &o, &q);
  if (!found) {
    // On a crack the two picks may lie on opposite sides and share no vertex as picked, so the
    // corner is sought once more with both edges replaced by their mates where these exist.
    Edge* a2 = sas_EdgeIsPartOfCrk(a) && sas_GetMateEdge(a) ? sas_GetMateEdge(a) : a;
    Edge* b2 = sas_EdgeIsPartOfCrk(b) && sas_GetMateEdge(b) ? sas_GetMateEdge(b) : b;
    found = corner(a2, b2, &p, &o, &q);
  }
  if (!found || !p || !q) {
    redPopModel();
    rivet_message("No shared vertex found for selected edges!");
    return 0;
  }
  gasRivet_ort ort{};
  ort.rivet_ort = 1;
  Vertex* pts[3] = {p, o, q};
  // Each vertex fills three consecutive values: P at 0, O at 3, Q at 6.
  for (int k = 0; k < 3; ++k) sas_vertex(GET_XYZ, sas_w(pts[k]->a_ptr), sas_w(&ort.rivet_ref[3 * k]));
  int num = -1;
  gas_AddRivet_orts(&ort, &num);
  sas_geo_face(SET_RIVET_ORTNUM, sas_w(face->a_ptr), num);
  redPopModel();
  return 1;
}

void OffAllRivetLoc(void*) {
  seg_off(&segAllRivetLoc);
  rivet_points = 0;
}

int gbl_sim_RivetPointsShown() { return rivet_points; }

// Offers as many layers as the deepest set on any face has. Unlike gbl_sim_GPShowAll, it keeps the
// old highlight if no layer is picked.
int gbl_sim_GPShowAllRivetLoc() {
  const std::vector<Face*> faces = geo_faces();
  int most = 0;
  for (Face* f : faces) most = std::max(most, gas_GetGPNumLayers(face_gp(f)));
  NameList layers;
  for (int l = 1; l <= most; ++l) layers.names.push_back("layer " + std::to_string(l));
  const int choice = selector_pick(layers);
  if (choice < 1) return 0;
  const int layer = choice - 1;
  OffAllRivetLoc();
  seg_open(&segAllRivetLoc);
  int drawn = 0;
  for (Face* f : faces) {
    const int gp = face_gp(f);
    // Picking "layer 2" gives index 1, so a face whose set has one layer is passed over.
    if (gas_GetGPNumLayers(gp) <= layer) continue;
    gasLP lp{};
    gas_GetGPs(gp, layer, &lp);
    // Three rows of four rivets give 12 points, which become 36 consecutive coordinates for
    // gsw_hilite_pts.
    const int k = lp.num_rivet_rows * lp.rivets_each_row;
    gasRivet_ort ort{};
    const int ort_num = int(sas_geo_face(GET_RIVET_ORTNUM, sas_w(f->a_ptr)));
    if (!gas_GetRivet_orts(ort_num, &ort) || !ort.rivet_ort) continue;
    if ((lp.conn_low_layer != 1 && lp.conn_low_layer != 2) || k <= 0) continue;
    std::vector<Ait3DVect> pts(static_cast<size_t>(k));
    AitGetFaceRivetLoc(f, layer, k, pts.data());
    std::vector<float> xyz;
    for (const Ait3DVect& v : pts) xyz.insert(xyz.end(), {v.x, v.y, v.z});
    gsw_hilite_pts(k, xyz.data());
    segAllRivetLoc.drawn.push_back(f);
    drawn += k;
  }
  // The segment was already opened, so it is turned off again before the message; rivet_points is
  // still 0 from OffAllRivetLoc.
  if (segAllRivetLoc.drawn.empty()) {
    seg_off(&segAllRivetLoc);
    rivet_message("No rivet pattern or orientation is defined!");
    return 0;
  }
  rivet_points = drawn;
  seg_show(&segAllRivetLoc, OffAllRivetLoc);
  return 1;
}

// ---------------------------------------------------------------------------
// The page

void gbl_bldup_simGPpage() {
  // The line must be built before SetupList reads it. If the list already exists, BuildmboxGPList
  // has updated it and no second one is made.
  gbl_bldup_simpage();
  BuildmboxGPList();
  if (!mboxGP_handle)
    SetupList(925, 350, "Active Geometric Properties Entry:", mboxGP_list, &mboxGP_handle);
}

void gbl_trdwn_simGPpage() {
  gbl_trdwn_simpage();
  if (mboxGP_handle) CancelList(&mboxGP_handle);
  // A null handle lets the next build-up create the list again and keeps BuildmboxGPList from
  // modifying a cancelled one.
  mboxGP_handle = nullptr;
}

namespace {

void cmd_hook(void**) { gbl_bldup_simcmd(); }
void bldup_hook(void**) { gbl_bldup_simGPpage(); }
void trdwn_hook(void**) { gbl_trdwn_simGPpage(); }

const ColRec point_prm[] = {{&TdMapPoint, nullptr}};
const ColRec faces_prm[] = {{&HitNFaces, nullptr}};
const ColRec list_faces_prm[] = {{&ColGPList, nullptr}, {&HitNFaces, nullptr}};
// Rows follow the parameter order of gbl_sim_GPOrientRivet; swapping the two edge rows would swap
// P and Q.
const ColRec orient_prm[] = {{&TdMapPoint, "Select a face with an assigned GP rivets. "},
                             {&HitEdge, "Select the edge parallel to rivet rows. "},
                             {&HitEdge, "Select the edge perpendicular to rivet rows. "}};

// The count n must equal the rows of prms, and these must match the parameters of func in order.
#define CMD(var, n, prms, print, func)                                                        \
  UikCommand var = {Command, n, UikApplFunc(func), SetupIntrpts, CancelIntrpts, print, " ", \
                    prms}

UikCommand title_cmd = {Command, 0, nullptr, SetupIntrpts, CancelIntrpts,
                        "Geometric Properties Title command", " ", nullptr};
CMD(add_cmd, 0, nullptr, "Add new entry to GP table", gbl_sim_GPAddEntry);
CMD(match_cmd, 1, point_prm, "Set active to match face", gbl_sim_GPSetActiveMatchFace);
CMD(active_cmd, 0, nullptr, "Set active from list", gbl_sim_GPSetActive);
CMD(attach_cmd, 1, faces_prm, "Attach active entry to face", gbl_sim_GPAttachActiveFace);
CMD(attach_list_cmd, 2, list_faces_prm, "Attach property from list", gbl_sim_GPAttachFromList);
CMD(delete_cmd, 0, nullptr, "Delete active entry", gbl_sim_GPDeleteActive);
CMD(show_cmd, 0, nullptr, "Show all entities with geometric properties", gbl_sim_GPShowAll);
CMD(orient_cmd, 3, orient_prm, "Orientate rivet for face", gbl_sim_GPOrientRivet);
CMD(rivets_cmd, 0, nullptr, "Show assigned rivet locations", gbl_sim_GPShowAllRivetLoc);
CMD(cancel_cmd, 0, nullptr, "Cancel", NoAction);
#undef CMD

// Labels and binds pair up by index, and the labels end with a null pointer.
const char* const edit_labels[] = {"Select A Face", "Select From List", "cancel", nullptr};
UikObject const edit_binds[] = {UikObj(&match_cmd), UikObj(&active_cmd), UikObj(&cancel_cmd)};
UikBindList edit_list = {BindList, edit_binds};
const char* const attach_labels[] = {"Current Properties", "Select From List", "cancel", nullptr};
UikObject const attach_binds[] = {UikObj(&attach_cmd), UikObj(&attach_list_cmd),
                                  UikObj(&cancel_cmd)};
UikBindList attach_list = {BindList, attach_binds};

UikOption title = {UikObj(&title_cmd), nullptr, " GEOMETRIC PROPERTIES ", " ", nullptr};
UikOption add = {UikObj(&add_cmd), gbl_avail_simpage, "Add New Geometry",
                 "Add a geometric property set.", nullptr};
UikOption edit = {UikObj(&edit_list), gbl_avail_simpage, "Edit Geometry",
                  "Edit a geometric property set.", edit_labels};
UikOption attach = {UikObj(&attach_list), gbl_avail_simpage, "Attach Geometry To Face",
                    "Give faces a geometric property set.", attach_labels};
UikOption del = {UikObj(&delete_cmd), gbl_avail_simpage, "Delete Geometry",
                 "Delete a geometric property set.", nullptr};
UikOption show = {UikObj(&show_cmd), gbl_avail_simpage, "Show Faces With Geometry",
                  "Highlight the faces of a set.", nullptr};
UikOption orient = {UikObj(&orient_cmd), gbl_avail_simpage, "Orient Rivet",
                    "Orient the rivet pattern of a face.", nullptr};
UikOption rivets = {UikObj(&rivets_cmd), gbl_avail_simpage, "Show All Rivet Locations",
                    "Highlight the rivets of a layer.", nullptr};
UikOption ret = {UikObj(&Return), nullptr, "return", "Return to the previous page.", nullptr};
UikOption* const options[] = {&title, &add, &edit, &attach, &del, &show, &orient, &rivets, &ret};

}  // namespace

// The 9 is the length of options and must change with it.
UikCluster SimGPMenu = {Cluster,     9,           bldup_hook, trdwn_hook,
                        MenuRealize, MenuDestroy, cmd_hook,   nullptr,
                        "Geometric Properties Menu", "Shell layers and rivets of the faces.",
                        options};
