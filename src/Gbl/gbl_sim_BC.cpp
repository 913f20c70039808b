// The boundary-condition page: the model, face, edge and vertex tables and
// their layers, the conversions to and from the dialogs, add, edit and
// delete, the read-only displays, and the BC sets.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Att/mrp.h"
#include "Att/mrp_query.h"
#include "Dgb/dgb_message.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_sim_bc_local.h"
#include "Gbl/gbl_sim_loads.h"
#include "Gbl/gbl_sim_loads_local.h"
#include "Gbl/gbl_sim_local.h"
#include "Gbl/gbl_state.h"
#include "Sas/sas.h"

using namespace gbl_sim_local;

namespace gbl_sim_local {

// Keeps named boundary-condition entries for the model, faces, edges and vertices through one set
// of shared routines, with a BcTable per kind supplying the calls that differ. A command picks or
// creates an entry, makes its number current, loads a layer into a working record, converts that
// to a dialog record and back, and stores it. The numbers below are the state shared by those
// steps, and -1 means nothing is current. Dialog pagers receive only a dialog record and a layer
// index, so the current or shown number must be set before a dialog opens.
int cur_model_bcnum = -1;
int cur_face_bcnum = -1;
int cur_edge_bcnum = -1;
int cur_vert_bcnum = -1;
int cur_bc_set_num = -1;
int cur_cs_num = -1;
int cur_mrp_num = -1;

namespace {

// The cast back from void* is unchecked, so e must have started as a T*. Each table keeps this
// true by pairing entity_block<T> with a list function that yields the same T.
template <class T>
Sas_word entity_block(void* e) {
  return sas_w(static_cast<T*>(e)->a_ptr);
}
// Drops the element type so that one BcTable signature can serve every kind of entity;
// entity_block restores it later.
std::vector<void*> as_void(const auto& list) { return std::vector<void*>(list.begin(), list.end()); }
std::vector<void*> all_faces() { return as_void(geo_faces()); }
std::vector<void*> all_edges() { return as_void(geo_edges()); }
std::vector<void*> all_vertices() { return as_void(geo_vertices()); }
// Makes the geometry model current only for the lookup; the push and pop keep the caller's model
// selection. An empty database gives an empty list, so loops over the entities do nothing, but
// code that takes element 0 must test for empty first.
std::vector<void*> the_model() {
  std::vector<void*> m;
  redPushModel();
  red_setmodel(GEO_MODEL);
  Model* model = nullptr;
  if (!red_i_emptydb()) red_getcurrmodel(&model);
  redPopModel();
  if (model) m.push_back(model);
  return m;
}

// Gives the model table the same create signature as the layered kinds. The layer count is dropped
// because a model entry has a single layer, which one_layer reports for every number.
void model_new(const char* name, int, int* num) { gas_NewModelBCs(name, num); }
int one_layer(int) { return 1; }

}  // namespace

// The initialisers are positional, so a new BcTable member must be added at the same place in all
// four tables. The integer is the kind passed to gas_ReferenceBCName when a new name is checked: 3
// model, 2 face, 1 edge, 0 vertex. The pointer to the current number lets shared code change it
// through t.cur.
const BcTable model_table = {"model", "Model", 3, "model_bc_", &cur_model_bcnum,
                             gas_GetNumModelBCs, gas_GetBcnumModelBCs, gas_GetModelBCName,
                             one_layer, model_new, gas_FreeModelBCs, sas_geo_model,
                             entity_block<Model>, the_model};
const BcTable face_table = {"face", "Face", 2, "face_bc_", &cur_face_bcnum,
                            gas_GetNumFaceBCs, gas_GetBcnumFaceBCs, gas_GetFaceBCName,
                            gas_GetFaceBCNumLayers, gas_NewFaceBCs, gas_FreeFaceBCs, sas_geo_face,
                            entity_block<Face>, all_faces};
const BcTable edge_table = {"edge", "Edge", 1, "edge_bc_", &cur_edge_bcnum,
                            gas_GetNumEdgeBCs, gas_GetBcnumEdgeBCs, gas_GetEdgeBCName,
                            gas_GetEdgeBCNumLayers, gas_NewEdgeBCs, gas_FreeEdgeBCs, sas_geo_edge,
                            entity_block<Edge>, all_edges};
const BcTable vert_table = {"vertex", "Vertex", 0, "vert_bc_", &cur_vert_bcnum,
                            gas_GetNumVertBCs, gas_GetBcnumVertBCs, gas_GetVertBCName,
                            gas_GetVertBCNumLayers, gas_NewVertBCs, gas_FreeVertBCs,
                            sas_geo_vertex, entity_block<Vertex>, all_vertices};

int bc_count(const BcTable& t) {
  int n = 0;
  t.num(&n);
  return n;
}

// Turns a 1-based list position into an entry number. With three entries, positions 1 to 3 are
// looked up, while 0 (a cancelled list) and 4 both give -1, which callers test as "no entry".
int bc_at(const BcTable& t, int position) {
  int num = -1;
  if (position >= 1 && position <= bc_count(t)) t.num_at(position, &num);
  return num;
}

// Reads at most 31 characters, the same limit add_bc puts on a new name. A negative number or an
// unknown entry gives an empty string.
std::string bc_name(const BcTable& t, int num) {
  const char* n = num >= 0 ? t.name(num) : nullptr;
  return n ? std::string(n, strnlen(n, 31)) : std::string();
}

// Keeps table order, so index i in the list is position i + 1 in the table. The list pickers
// depend on this to get back to an entry number.
NameList bc_names(const BcTable& t) {
  NameList l;
  for (int p = 1, n = bc_count(t); p <= n; ++p) l.names.push_back(bc_name(t, bc_at(t, p)));
  return l;
}

// Counts the matches instead of stopping at the first, so a result above 1 means the entity holds
// the entry more than once. The index given to GET_BC starts at 0, unlike the positions of bc_at.
int bc_held(const BcTable& t, void* entity, int bc) {
  const Sas_word b = t.block(entity);
  int held = 0;
  for (int i = 0, n = int(t.acc(GET_NUMBC, b, 0, 0, 0)); i < n; ++i)
    if (int(t.acc(GET_BC, b, i, 0, 0)) == bc) ++held;
  return held;
}

// Sends the delete to every entity of the kind without asking first whether it holds the entry.
void bc_detach_all(const BcTable& t, int bc) {
  for (void* e : t.entities()) t.acc(DEL_BC, t.block(e), bc, 0, 0);
}

// The lines array holds a bare pointer into the first string, so that string has to live until the
// blocking message returns.
void refuse_used(const char* what, const std::string& name) {
  const std::string first = std::string(what) + " used in <" + name + ">";
  const char* lines[] = {first.c_str(), "cannot delete selected entry", nullptr};
  DgbBlockingMessage(lines, nullptr);
}

// Finds the first entry with a layer whose chosen field equals the value, and returns its name. An
// empty result means nothing uses the value, which is what gbl_sim_delete_BCSet needs to see
// before it deletes a set.
std::string bc_user(BcField field, int value) {
  // Picks the field to compare. The requires tests remove a branch at compile time for layer
  // records without that member, and -2 then says "no such field". -1 would not do as the marker,
  // because it is a stored value: an mrp_num of -1 means no response set.
  auto field_of = [field](const auto& l) {
    if (field == BC_SET_ID) return l.bc_setid;
    if constexpr (requires { l.cs_num; })
      if (field == BC_CS_NUM) return l.cs_num;
    if constexpr (requires { l.mrp_num; })
      if (field == BC_MRP_NUM) return l.mrp_num;
    return -2;
  };
  auto scan = [&](const BcTable& t, auto get, auto layer) -> std::string {
    for (int p = 1, n = bc_count(t); p <= n; ++p) {
      const int num = bc_at(t, p);
      // Every layer is examined because each one carries its own set and response numbers. An
      // entry of three layers that uses the value only in its second still counts as a user.
      for (int k = 0, nl = t.layers(num); k < nl; ++k) {
        // Each read starts from a fresh copy of the zeroed record, so nothing is left over from
        // the layer before.
        auto l = layer;
        get(num, k, &l);
        const int v = field_of(l);
        if (v != -2 && v == value) return bc_name(t, num);
      }
    }
    return {};
  };
  // The tables are searched in the order model, face, edge, vertex, and a later one is read only
  // while no user has been found.
  std::string who = scan(model_table, gas_GetModelBCs, gasModelBCs{});
  if (who.empty()) who = scan(face_table, gas_GetFaceBCs, gasFaceBCs{});
  if (who.empty()) who = scan(edge_table, gas_GetEdgeBCs, gasEdgeBCs{});
  if (who.empty()) who = scan(vert_table, gas_GetVtBCs, gasVtBCs{});
  return who;
}

}  // namespace gbl_sim_local

// ---------------------------------------------------------------------------
// Conversions

namespace {

template <class D>
void dofs_to_dgb(const unsigned force[6], const float unif[6], D* d) {
  // The dialog record has six separately named fields where the layer has arrays. The tables of
  // member pointers let index i reach the matching pair, so their order must follow the order of
  // force and unif.
  int D::*const trac[6] = {&D::disp_trac0, &D::disp_trac1, &D::disp_trac2,
                           &D::disp_trac3, &D::disp_trac4, &D::disp_trac5};
  float D::*const val[6] = {&D::unif0, &D::unif1, &D::unif2, &D::unif3, &D::unif4, &D::unif5};
  for (int i = 0; i < 6; ++i) {
    d->*trac[i] = force[i] != 0 ? 1 : 0;
    d->*val[i] = unif[i];
  }
}

// Traction when the choice is exactly 1 (any non-zero choice when loose).
template <class D>
void dofs_from_dgb(const D* d, unsigned force[6], float unif[6], bool loose) {
  int D::*const trac[6] = {&D::disp_trac0, &D::disp_trac1, &D::disp_trac2,
                           &D::disp_trac3, &D::disp_trac4, &D::disp_trac5};
  float D::*const val[6] = {&D::unif0, &D::unif1, &D::unif2, &D::unif3, &D::unif4, &D::unif5};
  for (int i = 0; i < 6; ++i) {
    // The two rules differ only for choices other than 0 and 1: a choice of 2 gives false under
    // the exact rule and true under the loose one. The values are copied whichever way the choice
    // goes.
    const int t = d->*trac[i];
    force[i] = (loose ? t != 0 : t == 1) ? gasTrue : gasFalse;
    unif[i] = d->*val[i];
  }
}

// Turns the dialog's 1-based layer number into a 0-based index, falling back to the first layer
// when out of range. With four layers, 3 gives 2, while 0 and 5 both give 0.
int layer_index(int layer_num, int num_layers) {
  return layer_num < 1 || layer_num > num_layers ? 0 : layer_num - 1;
}

template <class Info, class L, class D>
void layered_to_dgb(const Info* info, const L& l, D* d) {
  // Fills the dialog record for the layer in cur_layer, shown to the user from 1, so index 0
  // appears as layer 1. layer_index undoes this on the way back. The response number is copied
  // only for kinds whose dialog record has one.
  d->name = info->name;
  d->num_layers = info->num_layers;
  d->layer_num = info->cur_layer + 1;
  d->global_local = l.local;
  d->cs_num = l.cs_num;
  d->bc_setid = l.bc_setid;
  if constexpr (requires { d->mrp_num; }) d->mrp_num = l.mrp_num;
  dofs_to_dgb(l.force, l.unif_val, d);
}

template <class Info, class L, class D>
void layered_from_dgb(const D* d, Info* info, L* l) {
  info->name = d->name;
  info->num_layers = d->num_layers;
  info->cur_layer = layer_index(d->layer_num, d->num_layers);
  l->local = d->global_local;
  l->cs_num = d->cs_num;
  l->bc_setid = d->bc_setid;
  // Having a response number also selects the rule for the six choices: exact for records with
  // mrp_num, loose for those without.
  if constexpr (requires { l->mrp_num; }) {
    l->mrp_num = d->mrp_num;
    dofs_from_dgb(d, l->force, l->unif_val, false);
    elcHandle* mrp = nullptr;
    // Compares the choices with the codes of the response set. A mismatch is only printed; the
    // record is filled in and stored all the same. An entry without a set, or whose set cannot be
    // found, skips the comparison.
    if (l->mrp_num != -1 && gas_GetMRP(l->mrp_num, &mrp) && mrp) {
      // The extra element keeps the vector from being empty, so data() points at real storage even
      // when the set has no codes.
      std::vector<int> codes(size_t(mrp->num_fvs_per_node + mrp->num_fvs_per_elem) + 1);
      const int n = mrpRespCodes(mrp, codes.data());
      Match_MRP_Dialog_Codes(n, codes.data(), l->force);
    }
  } else {
    dofs_from_dgb(d, l->force, l->unif_val, true);
  }
}

}  // namespace

// A model entry has no layers, coordinate number or six choices, so it is copied field by field
// here instead of going through layered_to_dgb. MapDgbToGasBCModel has to mirror any field added.
void MapGasToDgbBCModel(const BCModelinfo* info, dgbBCmodel* d) {
  const gasModelBCs& l = info->model_bc;
  d->name = info->name;
  d->model_bc = l.model_bc;
  d->x_rot = l.rotation[0];
  d->y_rot = l.rotation[1];
  d->z_rot = l.rotation[2];
  d->x_acc = l.acceleration[0];
  d->y_acc = l.acceleration[1];
  d->z_acc = l.acceleration[2];
  d->bc_setid = l.bc_setid;
  d->mrp_num = l.mrp_num;
}

void MapDgbToGasBCModel(const dgbBCmodel* d, BCModelinfo* info) {
  gasModelBCs& l = info->model_bc;
  info->name = d->name;
  l.model_bc = d->model_bc;
  l.rotation[0] = d->x_rot;
  l.rotation[1] = d->y_rot;
  l.rotation[2] = d->z_rot;
  l.acceleration[0] = d->x_acc;
  l.acceleration[1] = d->y_acc;
  l.acceleration[2] = d->z_acc;
  l.bc_setid = d->bc_setid;
  l.mrp_num = d->mrp_num;
}

void MapGasToDgbBCFace(const BCFaceinfo* info, dgbBCface* d) { layered_to_dgb(info, info->face_bc, d); }
void MapDgbToGasBCFace(const dgbBCface* d, BCFaceinfo* info) {
  layered_from_dgb(d, info, &info->face_bc);
}
void MapGasToDgbBCEdge(const BCEdgeinfo* info, dgbBCedge* d) { layered_to_dgb(info, info->edge_bc, d); }
void MapDgbToGasBCEdge(const dgbBCedge* d, BCEdgeinfo* info) {
  layered_from_dgb(d, info, &info->edge_bc);
}
void MapGasToDgbBCVt(const BCVertinfo* info, dgbBCvt* d) { layered_to_dgb(info, info->vert_bc, d); }
void MapDgbToGasBCVt(const dgbBCvt* d, BCVertinfo* info) {
  layered_from_dgb(d, info, &info->vert_bc);
}

void MapGasToDgbBCSet(gasBCSet* entry, DgbBCSet* dialog) { dialog->name = entry->name; }
// A null name from the dialog is taken as an empty one before the copy into the entry's own
// buffer.
void MapDgbToGasBCSet(const DgbBCSet* dialog, gasBCSet* entry) {
  const std::string name = dialog->name ? dialog->name : "";
  gas_CopyName(entry->name, name.c_str());
}

// Reports codes that contradict the choices. Codes 1 to 6 are displacements and clash with a set
// force flag; codes 10 to 15 are loads and clash with a clear one. Code 2 with force[1] set prints
// Dy, and code 12 with force[2] clear prints Fz. Other codes are passed over.
void Match_MRP_Dialog_Codes(int num_codes, const int* codes, const unsigned force[6]) {
  static const char* const disp[6] = {"Dx", "Dy", "Dz", "Rx", "Ry", "Rz"};
  static const char* const load[6] = {"Fx", "Fy", "Fz", "Mx", "My", "Mz"};
  for (int k = 0; k < num_codes; ++k) {
    const int c = codes[k];
    if (c >= 1 && c <= 6 && force[c - 1] != 0)
      std::printf("No match of codes in MRP and dialog: %s\n", disp[c - 1]);
    else if (c >= 10 && c <= 15 && force[c - 10] == 0)
      std::printf("No match of codes in MRP and dialog: %s\n", load[c - 10]);
  }
  std::fflush(stdout);
}

// ---------------------------------------------------------------------------
// Editing the active entries

namespace {

// Working records of the entry being edited. They live outside the functions because a pager gets
// only the dialog record and must still reach the layer on show. The read-only displays use local
// records, so they leave these alone.
BCModelinfo gas_bc_model{};
BCFaceinfo gas_bc_face{};
BCEdgeinfo gas_bc_edge{};
BCVertinfo gas_bc_vert{};

// Loads layer k of entry num into a working record.
template <class Info, class L>
bool load_layer(const BcTable& t, int num, int k, void (*get)(int, int, L*), Info* info,
                L* layer) {
  // The name lookup doubles as the test that the entry exists, and on failure the record is left
  // as it was. The negative check comes first because -1 is the ordinary "nothing current" value.
  char* name = num >= 0 ? t.name(num) : nullptr;
  if (!name) return false;
  info->name = name;
  // The model's record has no cur_layer member, so the layer bookkeeping is compiled only for the
  // other kinds.
  if constexpr (requires { info->cur_layer; }) {
    info->num_layers = t.layers(num);
    info->cur_layer = k;
  }
  *layer = L{};
  get(num, k, layer);
  return true;
}

// The entry shown by a read-only display.
int shown_face_bc = -1, shown_edge_bc = -1, shown_vert_bc = -1;

// A pager of the read-only dialog: it loads layer k and never stores. The entry comes from
// shown_face_bc because the callback signature has no room for it. If the load fails the dialog
// record stays unchanged, which display detects by its null name.
void show_face_page(dgbBCface* d, int k) {
  BCFaceinfo info{};
  if (load_layer(face_table, shown_face_bc, k, gas_GetFaceBCs, &info, &info.face_bc))
    MapGasToDgbBCFace(&info, d);
}
void show_edge_page(dgbBCedge* d, int k) {
  BCEdgeinfo info{};
  if (load_layer(edge_table, shown_edge_bc, k, gas_GetEdgeBCs, &info, &info.edge_bc))
    MapGasToDgbBCEdge(&info, d);
}
void show_vert_page(dgbBCvt* d, int k) {
  BCVertinfo info{};
  if (load_layer(vert_table, shown_vert_bc, k, gas_GetVtBCs, &info, &info.vert_bc))
    MapGasToDgbBCVt(&info, d);
}

}  // namespace

// Stores what the dialog holds, then reads it back, so the dialog goes on with the values as
// stored. The layer argument is ignored because a model entry has only layer 0.
void gbl_sim_ModelBCAlter_help(dgbBCmodel* d, int) {
  MapDgbToGasBCModel(d, &gas_bc_model);
  gas_SetModelBCs(cur_model_bcnum, 0, &gas_bc_model.model_bc);
  gas_GetModelBCs(cur_model_bcnum, 0, &gas_bc_model.model_bc);
  MapGasToDgbBCModel(&gas_bc_model, d);
}

namespace {

// The pager of an editing dialog: the shown layer stored, layer k loaded.
template <class Info, class L, class D>
void alter_page(const BcTable& t, Info* info, L* layer, void (*get)(int, int, L*),
                void (*set)(int, int, L*), void (*to)(const Info*, D*),
                void (*from)(const D*, Info*), D* d, int k) {
  // This must come before the load. The conversion recovers from layer_num which layer is on show,
  // the store writes it there, and only then may the same working record be filled with layer k.
  // Loading first would lose the user's changes to the page being left.
  from(d, info);
  set(*t.cur, info->cur_layer, layer);
  if (load_layer(t, *t.cur, k, get, info, layer)) to(info, d);
}

// Edits the active entry of a layered table from its first layer.
template <class Info, class L, class D>
int alter_active(const BcTable& t, Info* info, L* layer, void (*get)(int, int, L*),
                 void (*set)(int, int, L*), void (*to)(const Info*, D*),
                 void (*from)(const D*, Info*), int (*dialog)(D*, int, int, void (*)(D*, int)),
                 void (*pager)(D*, int)) {
  // A missing or unset active entry ends here, before a dialog is opened.
  if (!load_layer(t, *t.cur, 0, get, info, layer)) return 0;
  gbl_sim_SetDialogLists();
  D d{};
  to(info, &d);
  // Cancelling skips the final store only. Layers that the pager stored as the user turned pages
  // keep their new values.
  if (!dialog(&d, 0, info->num_layers, pager)) return 0;
  // The dialog record may show another layer than the first by now, so the conversion resets
  // cur_layer from it before the store below uses it.
  from(&d, info);
  set(*t.cur, info->cur_layer, layer);
  return 1;
}

}  // namespace

void gbl_sim_FaceBCAlter_help(dgbBCface* d, int k) {
  alter_page(face_table, &gas_bc_face, &gas_bc_face.face_bc, gas_GetFaceBCs, gas_SetFaceBCs,
             MapGasToDgbBCFace, MapDgbToGasBCFace, d, k);
}
void gbl_sim_EdgeBCAlter_help(dgbBCedge* d, int k) {
  alter_page(edge_table, &gas_bc_edge, &gas_bc_edge.edge_bc, gas_GetEdgeBCs, gas_SetEdgeBCs,
             MapGasToDgbBCEdge, MapDgbToGasBCEdge, d, k);
}
void gbl_sim_VertBCAlter_help(dgbBCvt* d, int k) {
  alter_page(vert_table, &gas_bc_vert, &gas_bc_vert.vert_bc, gas_GetVtBCs, gas_SetVtBCs,
             MapGasToDgbBCVt, MapDgbToGasBCVt, d, k);
}

// Same course as alter_active, written out because the model dialog takes neither a starting layer
// nor a layer count.
int gbl_sim_ModelBCAlterActive() {
  if (!load_layer(model_table, cur_model_bcnum, 0, gas_GetModelBCs, &gas_bc_model,
                  &gas_bc_model.model_bc))
    return 0;
  dgbBCmodel d{};
  MapGasToDgbBCModel(&gas_bc_model, &d);
  gbl_sim_SetDialogLists();
  if (!DgbBlockingModelBC(&d, gbl_sim_ModelBCAlter_help)) return 0;
  MapDgbToGasBCModel(&d, &gas_bc_model);
  gas_SetModelBCs(cur_model_bcnum, 0, &gas_bc_model.model_bc);
  return 1;
}

int gbl_sim_FaceBCAlterActive() {
  return alter_active(face_table, &gas_bc_face, &gas_bc_face.face_bc, gas_GetFaceBCs,
                      gas_SetFaceBCs, MapGasToDgbBCFace, MapDgbToGasBCFace, DgbBlockingFaceBC,
                      gbl_sim_FaceBCAlter_help);
}
int gbl_sim_EdgeBCAlterActive() {
  return alter_active(edge_table, &gas_bc_edge, &gas_bc_edge.edge_bc, gas_GetEdgeBCs,
                      gas_SetEdgeBCs, MapGasToDgbBCEdge, MapDgbToGasBCEdge, DgbBlockingEdgeBC,
                      gbl_sim_EdgeBCAlter_help);
}
int gbl_sim_VertBCAlterActive() {
  return alter_active(vert_table, &gas_bc_vert, &gas_bc_vert.vert_bc, gas_GetVtBCs,
                      gas_SetVtBCs, MapGasToDgbBCVt, MapDgbToGasBCVt, DgbBlockingVertBC,
                      gbl_sim_VertBCAlter_help);
}

// Works on a local record and leaves the active model entry as it is.
int gbl_sim_ModelBC_Display(int bc_num) {
  BCModelinfo info{};
  if (!load_layer(model_table, bc_num, 0, gas_GetModelBCs, &info, &info.model_bc)) return 0;
  dgbBCmodel d{};
  MapGasToDgbBCModel(&info, &d);
  gbl_sim_SetDialogLists();
  DgbBlockingShowModelBC(&d);
  return 1;
}

namespace {

template <class D>
int display(int* shown, int bc_num, void (*page)(D*, int),
            int (*dialog)(D*, int, void (*)(D*, int))) {
  *shown = bc_num;
  D d{};
  // The first page is loaded by calling the pager directly, which is why the shown number is set
  // before it. The pager returns nothing, so a name that is still null is the sign that the entry
  // does not exist.
  page(&d, 0);
  if (!d.name) return 0;
  gbl_sim_SetDialogLists();
  dialog(&d, d.num_layers, page);
  return 1;
}

}  // namespace

int gbl_sim_FaceBC_Display(int bc_num) {
  return display(&shown_face_bc, bc_num, show_face_page, DgbBlockingShowFaceBC);
}
int gbl_sim_EdgeBC_Display(int bc_num) {
  return display(&shown_edge_bc, bc_num, show_edge_page, DgbBlockingShowEdgeBC);
}
int gbl_sim_VertBC_Display(int bc_num) {
  return display(&shown_vert_bc, bc_num, show_vert_page, DgbBlockingShowVertBC);
}

// ---------------------------------------------------------------------------
// Add, edit, delete

namespace {

int add_bc(const BcTable& t, int (*dialog)(dgbNewBC*), int (*alter)()) {
  // Proposes a name from the count: with two face entries it is face_bc_3. The dialog record
  // points into this string, so it must outlive the dialog call.
  std::string proposed = t.stem + std::to_string(bc_count(t) + 1);
  dgbNewBC rec{proposed.data(), 1};
  if (!dialog(&rec)) return 0;
  const std::string typed = rec.name ? rec.name : "";
  // Cut before the duplicate check, so that the name tested is exactly the name stored. Two long
  // names that differ only after character 31 therefore count as the same.
  const std::string name = typed.substr(0, 31);
  if (gas_ReferenceBCName(name.c_str(), t.ref_kind)) {
    refuse_name(name.c_str(), "boundary condition");
    return 0;
  }
  // The new number is written through t.cur, so the alter call that follows opens on the new
  // entry. Its result is not used: cancelling that dialog keeps the entry with its initial values
  // and still reports success.
  t.create(name.c_str(), rec.layers < 1 ? 1 : rec.layers, t.cur);
  alter();
  return 1;
}

// The alter functions take no entry and work on the current one, so the picked entry is made
// current first. It stays current even if the dialog is cancelled.
int edit_bc(const BcTable& t, int (*list)(), int (*alter)()) {
  const int pos = list();
  if (pos < 1) return 0;
  *t.cur = bc_at(t, pos);
  return alter();
}

// Removes the entry and then its number from every entity, which would otherwise go on carrying
// the number of a deleted entry.
void erase_bc(const BcTable& t, int d) {
  t.erase(d);
  bc_detach_all(t, d);
}

int delete_bc(const BcTable& t, int (*list)()) {
  const int pos = list();
  if (pos < 1) return 0;
  const int d = bc_at(t, pos);
  if (d < 0) return 0;
  // The current number then falls back to the first remaining entry, or to -1 when the table is
  // now empty.
  erase_bc(t, d);
  *t.cur = bc_at(t, 1);
  gbl_kalvcurr(SET_CHANGES_MADE, 0, 0);
  return 1;
}

}  // namespace

int gbl_sim_BCAddModel() {
  return add_bc(model_table, DgbBlockingNewModelBC, gbl_sim_ModelBCAlterActive);
}
int gbl_sim_BCAddFace() { return add_bc(face_table, DgbBlockingNewFaceBC, gbl_sim_FaceBCAlterActive); }
int gbl_sim_BCAddEdge() { return add_bc(edge_table, DgbBlockingNewEdgeBC, gbl_sim_EdgeBCAlterActive); }
int gbl_sim_BCAddVert() { return add_bc(vert_table, DgbBlockingNewVertBC, gbl_sim_VertBCAlterActive); }
int gbl_sim_BCEditModel() { return edit_bc(model_table, BCModelList, gbl_sim_ModelBCAlterActive); }
int gbl_sim_BCEditFace() { return edit_bc(face_table, BCFaceList, gbl_sim_FaceBCAlterActive); }
int gbl_sim_BCEditEdge() { return edit_bc(edge_table, BCEdgeList, gbl_sim_EdgeBCAlterActive); }
int gbl_sim_BCEditVert() { return edit_bc(vert_table, BCVertList, gbl_sim_VertBCAlterActive); }
int gbl_sim_BCDeleteModel() { return delete_bc(model_table, BCModelList); }
int gbl_sim_BCDeleteFace() { return delete_bc(face_table, BCFaceList); }
int gbl_sim_BCDeleteEdge() { return delete_bc(edge_table, BCEdgeList); }
int gbl_sim_BCDeleteVert() { return delete_bc(vert_table, BCVertList); }

int gbl_sim_BCDeleteAll() {
  const char* lines[] = {"Are you sure you want to delete all BC's?", nullptr};
  const char* buttons[] = {"Yes", "No", nullptr};
  // The result is the index of the button, so 0 is Yes and anything else leaves the tables
  // untouched.
  if (DgbBlockingMessage(lines, buttons) != 0) return 0;
  for (const BcTable* t : {&model_table, &face_table, &edge_table, &vert_table}) {
    // Takes position 1 each time, because the remaining entries move up after a deletion. The loop
    // ends when bc_at returns -1 for an empty table, so it relies on erase shortening the table.
    for (int d = bc_at(*t, 1); d >= 0; d = bc_at(*t, 1)) erase_bc(*t, d);
    *t->cur = -1;
  }
  gbl_kalvcurr(SET_CHANGES_MADE, 0, 0);
  return 1;
}

// ---------------------------------------------------------------------------
// BC sets

namespace {

// The counterpart of bc_at for sets: positions start at 1, and one out of range gives -1.
int bc_set_at(int position) {
  int n = 0, num = -1;
  gas_GetNumBCSet(&n);
  if (position >= 1 && position <= n) gas_GetBCSetnumBCSet(position, &num);
  return num;
}

NameList bc_set_names() {
  NameList l;
  int n = 0;
  gas_GetNumBCSet(&n);
  for (int p = 1; p <= n; ++p) {
    gasBCSet s{};
    gas_GetBCSet(bc_set_at(p), &s);
    l.names.emplace_back(s.name, strnlen(s.name, 31));
  }
  return l;
}

}  // namespace

int gbl_sim_add_BCSet() {
  int n = 0;
  gas_GetNumBCSet(&n);
  // Uses the count without adding one, since the default set is counted too: with only that set
  // present, the proposal is "BC set 1".
  std::string proposed = "BC set " + std::to_string(n);
  DgbBCSet rec{proposed.data()};
  if (!DgbBlockingBCSet(&rec)) return 0;
  gasBCSet set{};
  MapDgbToGasBCSet(&rec, &set);
  if (gas_ReferenceBCSetName(set.name)) {
    refuse_name(set.name, "BC set");
    return 0;
  }
  gas_AddBCSet(&set, &cur_bc_set_num);
  gbl_kalvcurr(SET_CHANGES_MADE, 0, 0);
  return 1;
}

int gbl_sim_delete_BCSet() {
  const int pos = BCSetList();
  if (pos < 1) return 0;
  // Position 1 is the default set and is refused before anything is looked up, so the table cannot
  // be emptied from here.
  if (pos == 1) {
    message_box("Cannot delete default BC set");
    return 0;
  }
  const int s = bc_set_at(pos);
  if (s < 0) return 0;
  // A set named by a layer of any kind is kept, and the message names the first entry found using
  // it.
  const std::string user = bc_user(BC_SET_ID, s);
  if (!user.empty()) {
    refuse_used("BC set", user);
    return 0;
  }
  gas_DeleteBCSet(s);
  // The current set changes only if it was the one deleted; it then moves to a number supplied by
  // the set table.
  if (cur_bc_set_num == s) cur_bc_set_num = gas_ValidBCSetNum();
  gbl_kalvcurr(SET_CHANGES_MADE, 0, 0);
  return 1;
}

// Returns the chosen set's number, or -1 on cancel, in which case the current set is left as it
// was.
int gbl_sim_select_BCSet() {
  const int pos = BCSetList();
  if (pos < 1) return -1;
  cur_bc_set_num = bc_set_at(pos);
  return cur_bc_set_num;
}

// ---------------------------------------------------------------------------
// Lists and state

int BCModelList() { return scroll_pick(bc_names(model_table)) + 1; }
// scroll_pick counts from 0, so adding 1 gives the position bc_at expects. A cancelled pick
// becomes a value below 1, which callers treat as no choice.
int BCFaceList() { return scroll_pick(bc_names(face_table)) + 1; }
int BCEdgeList() { return scroll_pick(bc_names(edge_table)) + 1; }
int BCVertList() { return scroll_pick(bc_names(vert_table)) + 1; }
int BCSetList() { return scroll_pick(bc_set_names()) + 1; }
void GetBCModelList(char*** names, int* count) { to_heap(bc_names(model_table), names, count); }
void GetBCFaceList(char*** names, int* count) { to_heap(bc_names(face_table), names, count); }
void GetBCEdgeList(char*** names, int* count) { to_heap(bc_names(edge_table), names, count); }
void GetBCVertList(char*** names, int* count) { to_heap(bc_names(vert_table), names, count); }
void GetBCSetList(char*** names, int* count) { to_heap(bc_set_names(), names, count); }

int gbl_sim_CurrModelBC() { return cur_model_bcnum; }
int gbl_sim_CurrFaceBC() { return cur_face_bcnum; }
int gbl_sim_CurrEdgeBC() { return cur_edge_bcnum; }
int gbl_sim_CurrVertBC() { return cur_vert_bcnum; }
int gbl_sim_CurrBCSet() { return cur_bc_set_num; }
int gbl_sim_CurrCS() { return cur_cs_num; }
int gbl_sim_CurrMRP() { return cur_mrp_num; }

// Returns every number to -1. Editing then does nothing until an entry is picked or added, because
// load_layer rejects negative numbers.
void gbl_sim_ResetLoadsState() {
  for (int* c : {&cur_model_bcnum, &cur_face_bcnum, &cur_edge_bcnum, &cur_vert_bcnum,
                 &cur_bc_set_num, &cur_cs_num, &cur_mrp_num})
    *c = -1;
}
