// Boundary conditions on the model: attaching and detaching them, showing
// which an entity carries and which entities carry one, the query of a face
// BC's response set at a point, the reset of the attachments, and the
// boundary-condition pages.
#include <cstdio>
#include <string>
#include <vector>

#include "Att/mrp_query.h"
#include "Col/col_list.h"
#include "Col/col_picks.h"
#include "Col/col_picks_msh.h"
#include "Dgb/dgb_message.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_sim_bc_local.h"
#include "Gbl/gbl_sim_loads.h"
#include "Gbl/gbl_sim_loads_local.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_hilite.h"
#include "Sas/sas.h"
#include "Ugn/ugn_hooks.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_surfgeom.h"

using namespace gbl_sim_local;

namespace {

// Links the boundary-condition entries to model entities, and builds the menu pages that start
// every boundary-condition action. Attach and detach turn a list position into an entry number,
// then send add or delete requests to the attribute block of each picked entity. Showing works
// both ways, from an entry to its holders and from an entity to its entries, and ends in the
// read-only displays. The shared helpers take a BcTable to tell the kinds apart. Each of the three
// segments below holds one kind's highlight, so clearing one kind leaves the others drawn.
HiliteSeg segFaceBCs, segEdgeBCs, segVertBCs;

void changes_made() { gbl_kalvcurr(SET_CHANGES_MADE, 0, 0); }

std::string entity_word(const BcTable& t) { return t.word; }

// Adds the entry to each entity unless it holds it already.
void attach_to(const BcTable& t, int bc, const std::vector<void*>& entities) {
  // Both texts are built once, before the loop. The table supplies a capitalised word for the
  // start of a sentence and a lower-case one for the middle.
  const std::string held = t.Word + std::string(" bc already attached.");
  const std::string full = "Cannot attach more than 6 bc's to the " + entity_word(t) + ".";
  for (void* e : entities) {
    // Null entries can come from a pick and are passed over, because t.block would dereference
    // them.
    if (!e) continue;
    // An entity that already holds the entry is left alone, with one message for each time it
    // holds it. Otherwise an ADD_BC result of 0 means the request was refused, and this is
    // reported as the limit of six. In both cases the loop goes on to the next entity.
    const int n = bc_held(t, e, bc);
    for (int i = 0; i < n; ++i) message_box(held.c_str());
    if (n == 0 && t.acc(ADD_BC, t.block(e), bc, 0, 0) == 0) message_box(full.c_str());
  }
}

int attach_picked(const BcTable& t, const int* position, const std::vector<void*>& entities) {
  // A missing position becomes 0, which bc_at turns into -1, so a null parameter ends the command
  // in the same way as a cancelled list.
  const int bc = bc_at(t, position ? *position : 0);
  if (bc < 0) return 0;
  *t.cur = bc;
  // Refusals on single entities are reported inside attach_to and do not change the result, which
  // says only that a valid entry was chosen.
  attach_to(t, bc, entities);
  changes_made();
  return 1;
}

// The list offers the whole table of the kind, not just what the picked entities hold, and the
// delete is sent to each entity without testing. The current entry is left as it was, unlike when
// attaching.
int detach(const BcTable& t, int (*list)(), const std::vector<void*>& entities) {
  const int bc = bc_at(t, list());
  if (bc < 0) return 0;
  for (void* e : entities)
    if (e) t.acc(DEL_BC, t.block(e), bc, 0, 0);
  changes_made();
  return 1;
}

// Collected afresh on each call, so the result follows the present geometry.
std::vector<void*> crack_faces() {
  std::vector<void*> faces;
  for (Face* f : geo_faces())
    if (sas_FaceIsPartOfCrk(f)) faces.push_back(f);
  return faces;
}

// The null test sits in the loop condition, so a missing collection simply gives an empty list.
std::vector<void*> picked(_gblFaceCollection* faces) {
  std::vector<void*> l;
  for (int i = 0; faces && i < faces->num_faces; ++i) l.push_back(faces->face_data[i].face);
  return l;
}
std::vector<void*> picked(gblEdgeCollection* edges) {
  std::vector<void*> l;
  for (int i = 0; edges && i < edges->num_edges; ++i) l.push_back(edges->edge_data[i].edge);
  return l;
}
std::vector<void*> picked(gblVtCollection* verts) {
  std::vector<void*> l;
  for (int i = 0; verts && i < verts->num_vts; ++i) l.push_back(verts->vt_data[i].vt);
  return l;
}

}  // namespace

// Unlike the other attach commands this one opens the list itself, since there is no entity to
// pick and its menu command takes no parameters.
int gbl_sim_BCAttachModel() {
  const int bc = bc_at(model_table, BCModelList());
  if (bc < 0) return 0;
  cur_model_bcnum = bc;
  const std::vector<void*> model = model_table.entities();
  // The list is empty when there is no geometry model, and element 0 is used below.
  if (model.empty()) return 0;
  // The entry already being there ends the command without marking a change. The entry has become
  // the current one by then.
  if (bc_held(model_table, model[0], bc) > 0) {
    message_box("Model bc already attached.");
    return 0;
  }
  if (sas_geo_model(ADD_BC, model_table.block(model[0]), bc) == 0)
    message_box("Cannot attach more than 6 bc's to the model.");
  changes_made();
  return 1;
}

// The menu passes the list position and the picked faces in this order, which must match the
// parameter list bound to the command.
int gbl_sim_BCAttachFace(const int* position, _gblFaceCollection* faces) {
  return attach_picked(face_table, position, picked(faces));
}
int gbl_sim_BCAttachEdge(const int* position, gblEdgeCollection* edges) {
  return attach_picked(edge_table, position, picked(edges));
}
int gbl_sim_BCAttachVert(const int* position, gblVtCollection* verts) {
  return attach_picked(vert_table, position, picked(verts));
}

// Faces that already hold the entry are skipped without a word, where attach_to would give a
// message for each. The check is made just before each add, not once at the start, because an
// earlier add in the same loop can have reached this face through its mate.
int gbl_sim_BCAttachCrackFace(const int* position) {
  const int bc = bc_at(face_table, position ? *position : 0);
  if (bc < 0) return 0;
  cur_face_bcnum = bc;
  // A face reached through its mate already holds the entry and is passed.
  for (void* f : crack_faces())
    if (bc_held(face_table, f, bc) == 0 && sas_geo_face(ADD_BC, face_table.block(f), bc) == 0)
      message_box("Cannot attach more than 6 bc's to the face.");
  changes_made();
  return 1;
}

// Uses the table's own entity list in place of a pick. Without a model that list is empty and
// nothing is detached.
int gbl_sim_BCDetachModel() { return detach(model_table, BCModelList, model_table.entities()); }
int gbl_sim_BCDetachFace(_gblFaceCollection* faces) {
  return detach(face_table, BCFaceList, picked(faces));
}
int gbl_sim_BCDetachEdge(gblEdgeCollection* edges) {
  return detach(edge_table, BCEdgeList, picked(edges));
}
int gbl_sim_BCDetachVert(gblVtCollection* verts) {
  return detach(vert_table, BCVertList, picked(verts));
}
// Sends the delete to all crack faces, including those that never held the chosen entry.
int gbl_sim_BCDetachCrackFace() { return detach(face_table, BCFaceList, crack_faces()); }

// ---------------------------------------------------------------------------
// Showing

void OffFaceBCs(void*) { seg_off(&segFaceBCs); }
// The argument is unused; it is there so that the function has the callback form that seg_show
// takes.
void OffEdgeBCs(void*) { seg_off(&segEdgeBCs); }
void OffVertexBCs(void*) { seg_off(&segVertBCs); }

namespace {

// Highlights every entity holding the entry at the position; its display
// when there was one, else the message.
int show_holders(const BcTable& t, HiliteSeg* seg, void (*off)(void*), int position,
                 void (*hilite)(void*), int (*display)(int), const char* none) {
  // The previous highlight of this kind is removed first, even if the position then proves
  // invalid, so an old picture is never left standing for a new request.
  off(nullptr);
  const int bc = bc_at(t, position);
  if (bc < 0) return 0;
  *t.cur = bc;
  // The segment is opened before any drawing and each holder is recorded in drawn, which serves
  // below as the test for whether anything was found.
  seg_open(seg);
  for (void* e : t.entities())
    if (bc_held(t, e, bc) > 0) {
      hilite(e);
      seg->drawn.push_back(e);
    }
  // The opened segment is closed down again when no entity holds the entry. The entry is still the
  // current one afterwards.
  if (seg->drawn.empty()) {
    message_box(none);
    seg_off(seg);
    return 0;
  }
  // The highlight goes up before the blocking display, so the holders can be seen while the values
  // are read. The off function is handed over as the way to remove it later.
  seg_show(seg, off);
  display(bc);
  return 1;
}

void hilite_face(void* f) {
  // The highlight call takes a count and an array, so a local typed pointer serves as an array of
  // one. The void* form lets show_holders use one callback type for all kinds.
  Face* face = static_cast<Face*>(f);
  gsw_hilite_faces(1, &face);
}
void hilite_edge(void* e) {
  Edge* edge = static_cast<Edge*>(e);
  gsw_hilite_edges(1, &edge);
}
void hilite_vertex(void* v) {
  Vertex* vertex = static_cast<Vertex*>(v);
  gsw_hilite_vts(1, &vertex);
}

// The display of the entity's entry; a list to choose from when it has more.
int show_attached(const BcTable& t, void* entity, int (*display)(int), const char* plural) {
  // Goes from an entity to its entries: none gives a message, one is displayed at once, and
  // several are offered in a list.
  if (!entity) return 0;
  const Sas_word b = t.block(entity);
  const int n = int(t.acc(GET_NUMBC, b, 0, 0, 0));
  if (n <= 0) {
    message_box("No boundary condition attached!");
    return 0;
  }
  // The numbers are copied out in attachment order, and the names below follow the same order. The
  // picked index can therefore be used directly on this vector.
  std::vector<int> held;
  for (int i = 0; i < n; ++i) held.push_back(int(t.acc(GET_BC, b, i, 0, 0)));
  if (n == 1) return display(held[0]);
  info(("Select one of the " + std::string(plural) + " boundary conditions").c_str());
  NameList names;
  for (int bc : held) names.names.push_back(bc_name(t, bc));
  const std::string title = std::to_string(n) + " " + plural + " bc's attached";
  // The list record holds pointers into title and names, so both must outlive the loop. For a face
  // with three entries the title reads "3 face bc's attached". The list comes back after each
  // display until it is cancelled, so several entries can be read in turn.
  DgbList list{title.c_str(), names.c_list(), 0};
  while (DgbBlockingList(&list)) display(held[size_t(list.pick)]);
  return 1;
}

}  // namespace

int gbl_sim_BCShowModel(int position) {
  const int bc = bc_at(model_table, position);
  if (bc < 0) return 0;
  cur_model_bcnum = bc;
  // Only one entity is possible here, so a plain test replaces the highlighting done for faces,
  // edges and vertices.
  const std::vector<void*> model = model_table.entities();
  if (model.empty() || bc_held(model_table, model[0], bc) == 0) {
    message_box("Model boundary condition not attached to model!");
    return 0;
  }
  return gbl_sim_ModelBC_Display(bc);
}
// Supplies what differs by kind to show_holders. The segment and the off function must belong
// together, or the highlight drawn would not be the one removed.
int gbl_sim_BCShowFace(int position) {
  return show_holders(face_table, &segFaceBCs, OffFaceBCs, position, hilite_face,
                      gbl_sim_FaceBC_Display, "Face boundary condition not attached to any faces!");
}
int gbl_sim_BCShowEdge(int position) {
  return show_holders(edge_table, &segEdgeBCs, OffEdgeBCs, position, hilite_edge,
                      gbl_sim_EdgeBC_Display, "Edge boundary condition not attached to any edges!");
}
int gbl_sim_BCShowVert(int position) {
  return show_holders(vert_table, &segVertBCs, OffVertexBCs, position, hilite_vertex,
                      gbl_sim_VertBC_Display,
                      "Vertex boundary condition not attached to any vertices!");
}

int gbl_sim_BCShow() {
  // The dialog reads its lists from shared state, so they are refreshed before it opens.
  gbl_sim_SetDialogLists();
  DgbBCshow();
  return 1;
}

// Gets the model from the table because the command has no pick, and returns 0 when there is none.
int gbl_sim_BCModelShow() {
  const std::vector<void*> model = model_table.entities();
  return model.empty() ? 0 : show_attached(model_table, model[0], gbl_sim_ModelBC_Display, "model");
}
int gbl_sim_BCFaceShow(Face* face) {
  return show_attached(face_table, face, gbl_sim_FaceBC_Display, "face");
}
int gbl_sim_BCEdgeShow(Edge* edge) {
  return show_attached(edge_table, edge, gbl_sim_EdgeBC_Display, "edge");
}
int gbl_sim_BCVertShow(Vertex* vertex) {
  return show_attached(vert_table, vertex, gbl_sim_VertBC_Display, "vertex");
}

// ---------------------------------------------------------------------------
// The response set of a face BC at a point

int gbl_sim_QueryFaceMRP(Map_pnt* point) {
  // Prints the response-set values at a picked point for each entry on its face, and the traction
  // on the surface where the set holds stresses. A point that does not lie on a face gives nothing
  // to query.
  if (!point || !point->face) return 0;
  Face* face = point->face;
  const Sas_word b = face_table.block(face);
  const int n = int(sas_geo_face(GET_NUMBC, b));
  if (n <= 0) {
    message_box("No boundary condition attached to face!");
    return 0;
  }
  for (int i = 0; i < n; ++i) {
    gasFaceBCs layer{};
    // Only layer 0 is read, so a response set used by a later layer alone is not queried.
    gas_GetFaceBCs(int(sas_geo_face(GET_BC, b, i)), 0, &layer);
    // -1 means that the entry has no response set. It is skipped silently, so a face whose entries
    // all lack one prints nothing and still returns 1.
    if (layer.mrp_num == -1) continue;
    elcHandle* mrp = nullptr;
    // A number that leads to no set ends the whole query, as do the other failures below; later
    // entries on the face are then not tried.
    if (!gas_GetMRP(layer.mrp_num, &mrp) || !mrp) {
      message_box("No MRP in face boundary condition!");
      return 0;
    }
    // Uses the set's own tolerance when it is positive, and 0.01 otherwise.
    const float tol = mrp->tol > 0 ? mrp->tol : 0.01f;
    float values[MRP_MAX_QUERY_VALUES] = {};
    const Elc3DVect pt{point->x, point->y, point->z};
    if (!mrpQuery(mrp, pt, &tol, values, 0, 1)) {
      message_box("MRP query failed!");
      return 0;
    }
    std::printf("at point %f, %f, %f\n", double(pt.x), double(pt.y), double(pt.z));
    std::printf("MRP query gives:\n");
    // The stress components by code (20 xx, 21 yy, 22 zz, 23 xy, 24 xz, 25 yz).
    double s[6] = {};
    bool stress = false;
    // Limits the loop to the length of the values array when a set has more codes per node than
    // that.
    const int codes = mrp->num_fvs_per_node < MRP_MAX_QUERY_VALUES ? mrp->num_fvs_per_node
                                                                    : MRP_MAX_QUERY_VALUES;
    for (int k = 0; k < codes; ++k) {
      const int c = mrp->node_resp_code[k];
      std::printf("bc_code=%d  value=%f\n", c, double(values[k]));
      // Subtracting 20 gives the slot, so code 23 (xy) goes to s[3]. Components the set does not
      // supply stay 0 and count as 0 in the traction.
      if (c >= 20 && c <= 25) {
        s[c - 20] = values[k];
        stress = true;
      }
    }
    std::fflush(stdout);
    // Displacement or load codes alone give no traction, so the surface normal is not needed and
    // the next entry is taken.
    if (!stress) continue;
    // The triad call takes the point as a plain array, hence the second copy of the coordinates.
    float at[3] = {pt.x, pt.y, pt.z};
    sgCoordSys triad{};
    if (!sgUnitTriadAtPt(face, at, &triad)) {
      message_box("Failed getting surface triad at point!");
      return 0;
    }
    // n3 of the triad is used as the unit normal of the face at the point.
    const double nx = triad.n3.x, ny = triad.n3.y, nz = triad.n3.z;
    // Traction is the symmetric stress tensor times the normal, so each shear component appears in
    // two rows. For a normal of (0, 0, 1) the result is s[4], s[5], s[2], that is xz, yz and zz.
    const double tx = s[0] * nx + s[3] * ny + s[4] * nz;
    const double ty = s[3] * nx + s[1] * ny + s[5] * nz;
    const double tz = s[4] * nx + s[5] * ny + s[2] * nz;
    std::printf("traction values=%f %f %f\n", tx, ty, tz);
    std::fflush(stdout);
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Reset

namespace {

// Clears the attachments of one kind after a confirmation. The entries themselves remain in the
// table and can be attached again.
int reset(const BcTable& t, const char* question) {
  // With no entries defined there is nothing to clear, so the user is not asked.
  if (bc_count(t) == 0) return 0;
  const char* lines[] = {question, nullptr};
  const char* buttons[] = {"Ok", "Cancel", nullptr};
  // Button 0 is Ok; any other answer leaves the attachments in place.
  if (DgbBlockingMessage(lines, buttons) != 0) return 0;
  for (void* e : t.entities()) t.acc(CLEAR_BC, t.block(e), 0, 0, 0);
  changes_made();
  return 1;
}

}  // namespace

int gbl_sim_ResetBCModel() { return reset(model_table, " Reset Model BC's To Default Values ?"); }
int gbl_sim_ResetBCFace() { return reset(face_table, " Reset All Face BC's To Default Values ?"); }
int gbl_sim_ResetBCEdge() { return reset(edge_table, " Reset All Edge BC's To Default Values ?"); }
int gbl_sim_ResetBCVertex() {
  return reset(vert_table, " Reset All Vert BC's To Default Values ?");
}
// Asks a separate question for each kind that has entries, and cancelling one does not stop the
// next. The result is 1 if at least one kind was cleared.
int gbl_sim_ResetBCAll() {
  const int a = gbl_sim_ResetBCModel();
  const int b = gbl_sim_ResetBCFace();
  const int c = gbl_sim_ResetBCEdge();
  const int d = gbl_sim_ResetBCVertex();
  // The four calls are made beforehand and their results combined here. Chaining them with ||
  // would stop at the first success and leave the remaining kinds untouched.
  return a | b | c | d;
}

// ---------------------------------------------------------------------------
// The pages

namespace {

// These wrappers only adapt the page functions to the void** callback form of the menu clusters;
// the argument is not used.
void cmd_hook(void**) { gbl_bldup_simcmd(); }
void bldup_hook(void**) { gbl_bldup_simpage(); }
void trdwn_hook(void**) { gbl_trdwn_simpage(); }

// Parameter lists of the commands: a command's parameters are collected in this order and passed
// to its function in the same order. The attach functions take the position first and the
// collection second, so the list column stands before the pick.
const ColRec faces_prm[] = {{&ColFbcList, nullptr}, {&HitNFaces, nullptr}};
const ColRec edges_prm[] = {{&ColEbcList, nullptr}, {&HitNEdges, nullptr}};
const ColRec verts_prm[] = {{&ColVbcList, nullptr}, {&HitNVertex, nullptr}};
// Crack faces are found by the program, so only the entry has to be chosen.
const ColRec crack_prm[] = {{&ColFbcList, nullptr}};
const ColRec nfaces_prm[] = {{&HitNFaces, nullptr}};
const ColRec nedges_prm[] = {{&HitNEdges, nullptr}};
const ColRec nverts_prm[] = {{&HitNVertex, nullptr}};
const ColRec face_prm[] = {{&HitFace, nullptr}};
const ColRec edge_prm[] = {{&HitEdge, nullptr}};
const ColRec vert_prm[] = {{&HitVertex, nullptr}};
const ColRec point_prm[] = {{&TdMapPoint, nullptr}};

// The cast to UikApplFunc hides the real signature from the compiler. The count n, the length of
// prms and the function's own parameters must therefore be kept in step by hand.
#define CMD(var, n, prms, print, func)                                                        \
  UikCommand var = {Command, n, UikApplFunc(func), SetupIntrpts, CancelIntrpts, print, " ", \
                    prms}

// Heads the pages without doing anything: it has no function, and is written out because the macro
// would wrap the null in a cast.
UikCommand title_cmd = {Command, 0, nullptr, SetupIntrpts, CancelIntrpts,
                        "Boundary Conditions Title command", " ", nullptr};
// Bound to the last label of every choice list, so that Cancel is an ordinary entry with no
// effect.
CMD(cancel_cmd, 0, nullptr, "Cancel", NoAction);
CMD(add_model, 0, nullptr, "Add Model BC", gbl_sim_BCAddModel);
CMD(add_face, 0, nullptr, "Add Face BC", gbl_sim_BCAddFace);
CMD(add_edge, 0, nullptr, "Add Edge BC", gbl_sim_BCAddEdge);
CMD(add_vert, 0, nullptr, "Add Vert BC", gbl_sim_BCAddVert);
CMD(edit_model, 0, nullptr, "Edit model BC", gbl_sim_BCEditModel);
CMD(edit_face, 0, nullptr, "Edit face BC", gbl_sim_BCEditFace);
CMD(edit_edge, 0, nullptr, "Edit edge BC", gbl_sim_BCEditEdge);
CMD(edit_vert, 0, nullptr, "Edit vertex BC", gbl_sim_BCEditVert);
CMD(del_model, 0, nullptr, "Delete model BC entry", gbl_sim_BCDeleteModel);
CMD(del_face, 0, nullptr, "Delete face BC entry", gbl_sim_BCDeleteFace);
CMD(del_edge, 0, nullptr, "Delete edge BC entry", gbl_sim_BCDeleteEdge);
CMD(del_vert, 0, nullptr, "Delete vertex BC entry", gbl_sim_BCDeleteVert);
CMD(del_all, 0, nullptr, "Delete all BC entry", gbl_sim_BCDeleteAll);
CMD(att_model, 0, nullptr, "Attach entry to model", gbl_sim_BCAttachModel);
// Two parameters, matching the position and collection arguments of gbl_sim_BCAttachFace. The edge
// and vertex commands follow the same pattern.
CMD(att_face, 2, faces_prm, "Attach entry to face", gbl_sim_BCAttachFace);
CMD(att_edge, 2, edges_prm, "Attach entry to edge", gbl_sim_BCAttachEdge);
CMD(att_vert, 2, verts_prm, "Attach entry to vertex", gbl_sim_BCAttachVert);
CMD(att_crack, 1, crack_prm, "Attach entry to crack faces", gbl_sim_BCAttachCrackFace);
CMD(det_model, 0, nullptr, "Detach entry from model", gbl_sim_BCDetachModel);
CMD(det_face, 1, nfaces_prm, "Detach entry from face", gbl_sim_BCDetachFace);
CMD(det_edge, 1, nedges_prm, "Detach entry from edge", gbl_sim_BCDetachEdge);
CMD(det_vert, 1, nverts_prm, "Detach entry from vertex", gbl_sim_BCDetachVert);
// Takes no parameters, because the function opens the entry list itself and gathers the crack
// faces.
CMD(det_crack, 0, nullptr, "Detach entry from all crack faces", gbl_sim_BCDetachCrackFace);
CMD(show_all, 0, nullptr, "Show Boundary Conditions", gbl_sim_BCShow);
CMD(show_model, 0, nullptr, "Show Model Boundary Conditions", gbl_sim_BCModelShow);
CMD(show_face, 1, face_prm, "Show Face Boundary Conditions", gbl_sim_BCFaceShow);
CMD(show_edge, 1, edge_prm, "Show Edge Boundary Conditions", gbl_sim_BCEdgeShow);
CMD(show_vert, 1, vert_prm, "Show Vertex Boundary Conditions", gbl_sim_BCVertShow);
CMD(query_mrp, 1, point_prm, "Query Face MRP", gbl_sim_QueryFaceMRP);
CMD(reset_model, 0, nullptr, "Reset Model default BC's", gbl_sim_ResetBCModel);
CMD(reset_face, 0, nullptr, "Reset Face default BC's", gbl_sim_ResetBCFace);
CMD(reset_edge, 0, nullptr, "Reset Edge default BC's", gbl_sim_ResetBCEdge);
CMD(reset_vert, 0, nullptr, "Reset Vertex default BC's", gbl_sim_ResetBCVertex);
CMD(reset_all, 0, nullptr, "Reset All default BC's", gbl_sim_ResetBCAll);
CMD(set_add, 0, nullptr, "Add BC Set", gbl_sim_add_BCSet);
CMD(set_del, 0, nullptr, "Delete BC Set", gbl_sim_delete_BCSet);
#undef CMD

// Labels are matched to commands by index: label i starts element i of the bind array used with
// it. Inserting or moving a label means making the same change in the bind array. This array
// serves both the add and the edit choices.
const char* const kind_labels[] = {"Model BCs", "Face BCs", "Edge BCs", "Vertex BCs", "Cancel",
                                   nullptr};
const char* const del_labels[] = {"Model BCs", "Face BCs", "Edge BCs", "Vertex BCs",
                                  "All BCs",   "Cancel",   nullptr};
// Shared by attach and detach, so att_binds and det_binds must both keep the order model, face,
// edge, vertex, crack faces, cancel.
const char* const attach_labels[] = {"Model BCs",      "Face BCs", "Edge BCs", "Vertex BCs",
                                     "Crack Face BCs", "Cancel",   nullptr};
const char* const show_labels[] = {"List All BCs", "BCs on Model",   "BCs on Face", "BCs on Edge",
                                   "BCs on Vertex", "Query Face MRP", "Cancel",     nullptr};
const char* const reset_labels[] = {"Model",        "All Faces", "All Edges", "All Vertices",
                                    "All of Above", "Cancel",    nullptr};

UikObject const add_binds[] = {UikObj(&add_model), UikObj(&add_face), UikObj(&add_edge),
                               UikObj(&add_vert), UikObj(&cancel_cmd)};
UikObject const edit_binds[] = {UikObj(&edit_model), UikObj(&edit_face), UikObj(&edit_edge),
                                UikObj(&edit_vert), UikObj(&cancel_cmd)};
// Has one more command than the add and edit lists, which is why it needs its own labels with "All
// BCs" before Cancel.
UikObject const del_binds[] = {UikObj(&del_model), UikObj(&del_face), UikObj(&del_edge),
                               UikObj(&del_vert),  UikObj(&del_all),  UikObj(&cancel_cmd)};
UikObject const att_binds[] = {UikObj(&att_model), UikObj(&att_face),  UikObj(&att_edge),
                               UikObj(&att_vert),  UikObj(&att_crack), UikObj(&cancel_cmd)};
UikObject const det_binds[] = {UikObj(&det_model), UikObj(&det_face),  UikObj(&det_edge),
                               UikObj(&det_vert),  UikObj(&det_crack), UikObj(&cancel_cmd)};
// "Query Face MRP" sits here as the sixth choice, next to the displays, although it prints its
// results instead of opening a dialog.
UikObject const show_binds[] = {UikObj(&show_all),  UikObj(&show_model), UikObj(&show_face),
                                UikObj(&show_edge), UikObj(&show_vert),  UikObj(&query_mrp),
                                UikObj(&cancel_cmd)};
UikObject const reset_binds[] = {UikObj(&reset_model), UikObj(&reset_face), UikObj(&reset_edge),
                                 UikObj(&reset_vert),  UikObj(&reset_all),  UikObj(&cancel_cmd)};
UikBindList add_list = {BindList, add_binds};
UikBindList edit_list = {BindList, edit_binds};
UikBindList del_list = {BindList, del_binds};
UikBindList att_list = {BindList, att_binds};
UikBindList det_list = {BindList, det_binds};
UikBindList show_list = {BindList, show_binds};
UikBindList reset_list = {BindList, reset_binds};

// One option object placed last on both pages, so a change to its text shows on each.
UikOption ret = {UikObj(&Return), nullptr, "return", "Return to the previous page.", nullptr};

UikOption set_title = {UikObj(&title_cmd), nullptr, "DEFINE BC SETS", " ", nullptr};
// gbl_avail_simpage decides whether the option can be chosen, and is given to every option that
// does work; the title and return options have none.
UikOption set_add_opt = {UikObj(&set_add), gbl_avail_simpage, "Add BC Set", "Add a BC set.",
                         nullptr};
UikOption set_del_opt = {UikObj(&set_del), gbl_avail_simpage, "Delete BC Set",
                         "Delete a BC set.", nullptr};
UikOption* const set_options[] = {&set_title, &set_add_opt, &set_del_opt, &ret};

}  // namespace

// The number 4 must equal the length of set_options, since the array has no terminator. The
// cluster stands outside the unnamed namespace so that other files can refer to it.
UikCluster SimBCSetMenu = {Cluster,     4,           bldup_hook, trdwn_hook,
                           MenuRealize, MenuDestroy, cmd_hook,   nullptr,
                           "DEFINE BC SET", "Load cases of the boundary conditions.",
                           set_options};

namespace {

UikOption title = {UikObj(&title_cmd), nullptr, " BOUNDARY CONDITIONS ", " ", nullptr};
// Binds a whole cluster instead of a command, so choosing it opens the BC set page. The option
// after it does the same with the response-set page.
UikOption sets = {UikObj(&SimBCSetMenu), gbl_avail_simpage, " Define BC Set ",
                  "Add and delete BC sets.", nullptr};
UikOption mrps = {UikObj(&SimMRPMenu), gbl_avail_simpage, " Define MRP BC's ",
                  "Response sets of non-uniform boundary conditions.", nullptr};
// An option with a bind list also needs the label array that goes with it, here kind_labels for
// add_list. The two are joined only in this record.
UikOption add = {UikObj(&add_list), gbl_avail_simpage, "New Boundary Condition",
                 "Add a boundary condition.", kind_labels};
UikOption edit = {UikObj(&edit_list), gbl_avail_simpage, "Edit Boundary Condition",
                  "Edit a boundary condition.", kind_labels};
UikOption del = {UikObj(&del_list), gbl_avail_simpage, "Delete Boundary Condition",
                 "Delete boundary conditions.", del_labels};
UikOption att = {UikObj(&att_list), gbl_avail_simpage, "Attach Boundary Condition",
                 "Attach a boundary condition.", attach_labels};
UikOption det = {UikObj(&det_list), gbl_avail_simpage, "Detach Boundary Condition",
                 "Detach a boundary condition.", attach_labels};
UikOption show = {UikObj(&show_list), gbl_avail_simpage, "Show Boundary Condition",
                  "Show boundary conditions.", show_labels};
UikOption rst = {UikObj(&reset_list), gbl_avail_simpage, "Reset BC's to Defaults",
                 "Detach every boundary condition of a kind.", reset_labels};
// The order here is the order on the page, with the title first and the return option last.
UikOption* const options[] = {&title, &sets, &mrps, &add, &edit, &del,
                              &att,   &det,  &show, &rst, &ret};

}  // namespace

// The count of 11 covers the title and return options and has to change with the options array.
// The build-up, take-down and command hooks are the same as those of SimBCSetMenu.
UikCluster SimBCMenu = {Cluster,     11,          bldup_hook, trdwn_hook,
                        MenuRealize, MenuDestroy, cmd_hook,   nullptr,
                        "Boundary Conditions Menu", "Boundary conditions and their sets.",
                        options};
