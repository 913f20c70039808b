// Boundary-condition sets of the model, faces, edges and vertices, and the
// named boundary-condition sets their layers refer to.
#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "Gas/gas_local.h"

namespace {

// The layer table's handle is one of the columns, but the layers themselves are written as
// separate tables after this one; read_kind fills the handle in anew.
const AttItemDesc ModelbcTB_desc[] = {
    {ATT_STRING_TYPE, offsetof(gasModelBCsTB, fname), 1, 32},
    {ATT_PTRINT_TYPE, offsetof(gasModelBCsTB, layerTB), 1, 0},
    {0, 0, 0, 0},
};
// Shared by the face, edge and vertex kinds, whose sets all use the gasFaceBCsTB record.
const AttItemDesc FacebcTB_desc[] = {
    {ATT_STRING_TYPE, offsetof(gasFaceBCsTB, fname), 1, 32},
    {ATT_INT_TYPE, offsetof(gasFaceBCsTB, num_layers), 1, 0},
    {ATT_PTRINT_TYPE, offsetof(gasFaceBCsTB, layerTB), 1, 0},
    {0, 0, 0, 0},
};
// The model layers use this one list for both the ASCII and the binary form.
const AttItemDesc gasModelBCs_desc[] = {
    {ATT_INT_TYPE, offsetof(gasModelBCs, model_bc), 1, 0},
    {ATT_FLOATV3_TYPE, offsetof(gasModelBCs, rotation), 1, 12},
    {ATT_FLOATV3_TYPE, offsetof(gasModelBCs, acceleration), 1, 12},
    {ATT_INT_TYPE, offsetof(gasModelBCs, bc_setid), 1, 0},
    {ATT_INT_TYPE, offsetof(gasModelBCs, mrp_num), 1, 0},
    {0, 0, 0, 0},
};
// The face and edge layers: the ASCII form lists cs_num and bc_setid
// after the values; the binary slots keep the record's order.
const AttItemDesc gasFaceBCs_desc[] = {
    {ATT_INT_TYPE, offsetof(gasFaceBCs, local), 1, 0},
    {ATT_INT_TYPE, offsetof(gasFaceBCs, force), 6, 4},
    {ATT_FLOATV3_TYPE, offsetof(gasFaceBCs, unif_val), 2, 12},
    {ATT_INT_TYPE, offsetof(gasFaceBCs, mrp_num), 1, 0},
    {ATT_INT_TYPE, offsetof(gasFaceBCs, cs_num), 1, 0},
    {ATT_INT_TYPE, offsetof(gasFaceBCs, bc_setid), 1, 0},
    {0, 0, 0, 0},
};
// Here unif_val is listed as six floats four bytes apart instead of two triples 12 bytes apart;
// both cover the same 24 bytes. The order of the rows differs from the ASCII list, so the two must
// be edited separately.
const AttItemDesc gasFaceBCs_bin[] = {
    {ATT_INT_TYPE, offsetof(gasFaceBCs, local), 1, 0},
    {ATT_INT_TYPE, offsetof(gasFaceBCs, bc_setid), 1, 0},
    {ATT_INT_TYPE, offsetof(gasFaceBCs, cs_num), 1, 0},
    {ATT_INT_TYPE, offsetof(gasFaceBCs, force), 6, 4},
    {ATT_FLOAT_TYPE, offsetof(gasFaceBCs, unif_val), 6, 4},
    {ATT_INT_TYPE, offsetof(gasFaceBCs, mrp_num), 1, 0},
    {0, 0, 0, 0},
};
// Vertex layers follow the face pattern but have no mrp_num row.
const AttItemDesc gasVtBCs_desc[] = {
    {ATT_INT_TYPE, offsetof(gasVtBCs, local), 1, 0},
    {ATT_INT_TYPE, offsetof(gasVtBCs, force), 6, 4},
    {ATT_FLOATV3_TYPE, offsetof(gasVtBCs, unif_val), 2, 12},
    {ATT_INT_TYPE, offsetof(gasVtBCs, cs_num), 1, 0},
    {ATT_INT_TYPE, offsetof(gasVtBCs, bc_setid), 1, 0},
    {0, 0, 0, 0},
};
// The binary counterpart: bc_setid and cs_num come ahead of the force flags, where the ASCII list
// puts them last.
const AttItemDesc gasVtBCs_bin[] = {
    {ATT_INT_TYPE, offsetof(gasVtBCs, local), 1, 0},
    {ATT_INT_TYPE, offsetof(gasVtBCs, bc_setid), 1, 0},
    {ATT_INT_TYPE, offsetof(gasVtBCs, cs_num), 1, 0},
    {ATT_INT_TYPE, offsetof(gasVtBCs, force), 6, 4},
    {ATT_FLOAT_TYPE, offsetof(gasVtBCs, unif_val), 6, 4},
    {0, 0, 0, 0},
};
const AttItemDesc BCSetTB_desc[] = {
    {ATT_STRING_TYPE, offsetof(gasBCSet, name), 1, 32},
    {0, 0, 0, 0},
};

// One kind of boundary-condition set.
struct Kind {
  // A pointer to member, so the same Kind can address the live tables and a GasTables that is
  // being read.
  tblHandle GasTables::* table;
  const AttItemDesc* set_desc;
  int set_size;
  // write_kind and read_kind choose between these two lists by the ascii flag.
  const AttItemDesc* layer_ascii;
  const AttItemDesc* layer_bin;
  int layer_size;
  bool layered;  // sets with num_layers (all but the model kind)
  // The name given for set number -1, which stands for no condition.
  const char* none_name;
};

const Kind model_kind = {&GasTables::ModelbcTB, ModelbcTB_desc, sizeof(gasModelBCsTB),
                         gasModelBCs_desc, gasModelBCs_desc, sizeof(gasModelBCs), false,
                         "no model boundary condition"};
const Kind face_kind = {&GasTables::FacebcTB, FacebcTB_desc, sizeof(gasFaceBCsTB),
                        gasFaceBCs_desc, gasFaceBCs_bin, sizeof(gasFaceBCs), true,
                        "no face boundary condition"};
// Edge layers are described by the face lists but sized by gasEdgeBCs, so gasEdgeBCs must keep its
// fields at the same offsets as gasFaceBCs.
const Kind edge_kind = {&GasTables::EdgebcTB, FacebcTB_desc, sizeof(gasFaceBCsTB),
                        gasFaceBCs_desc, gasFaceBCs_bin, sizeof(gasEdgeBCs), true,
                        "no edge boundary condition"};
const Kind vert_kind = {&GasTables::VertbcTB, FacebcTB_desc, sizeof(gasFaceBCsTB), gasVtBCs_desc,
                        gasVtBCs_bin, sizeof(gasVtBCs), true, "no vertex boundary condition"};

tblHandle& table_of(const Kind& k) { return gas_live.*k.table; }

// The name field and layer table of a set record (fname is first in both
// record kinds).
tblHandle* layers_of(const Kind& k, void* rec) {
  // The layered record has num_layers as well, so the layer handle has to be reached through the
  // right record type.
  return k.layered ? &static_cast<gasFaceBCsTB*>(rec)->layerTB
                   : &static_cast<gasModelBCsTB*>(rec)->layerTB;
}

// All zero except mrp_num, where -1 stands for no response set.
gasModelBCs default_model_layer() {
  gasModelBCs l = {};
  l.mrp_num = -1;
  return l;
}

template <class L>
L default_layer() {
  L l = {};
  l.cs_num = -1;
  // All the force flags start at 1, while the values in unif_val stay zero.
  for (auto& f : l.force) f = 1;
  // Compiled in only for layer types that have the field; gasVtBCs has no mrp_num in its lists.
  if constexpr (requires { l.mrp_num; }) l.mrp_num = -1;
  return l;
}

// Builds the layer table first and then adds a set record that owns it. With num_layers 3, a
// layered kind gets three identical default layers; the model kind gets one whatever is passed.
// The key of the set is returned in *bc_num.
template <class L>
void new_set(const Kind& k, const char* name, int num_layers, const L& layer, int* bc_num) {
  gas_changes_made();
  gasFaceBCsTB rec = {};  // large enough for either record kind
  gas_CopyName(rec.fname, name);
  tblHandle layers = nullptr;
  // The layer count also serves as the growth step of the table, as it does again in read_kind.
  tblINIT(&layers, k.layer_size, k.layered ? num_layers : 1);
  int key;
  for (int i = 0; i < (k.layered ? num_layers : 1); ++i)
    gas_tbl_add(layers, &layer, sizeof layer, &key);
  if (k.layered) {
    rec.num_layers = num_layers;
    rec.layerTB = layers;
    gas_tbl_add(table_of(k), &rec, sizeof rec, bc_num);
  } else {
    // The model record has no num_layers, so its fields are moved into the smaller type before the
    // add; 32 is the size of the name field.
    gasModelBCsTB m = {};
    std::memcpy(m.fname, rec.fname, 32);
    m.layerTB = layers;
    gas_tbl_add(table_of(k), &m, sizeof m, bc_num);
  }
}

// Frees the layer table before the record, since the handle is stored in the record. An unknown
// number frees nothing, though the change is still noted.
void free_set(const Kind& k, int bc_num) {
  gas_changes_made();
  void* rec = gas_entry<void>(table_of(k), bc_num);
  if (!rec) return;
  tblHandle* layers = layers_of(k, rec);
  if (*layers) tblFREE(layers);
  tblDELETE(table_of(k), bc_num);
}

// Replaces one whole layer. The model kind ignores the layer argument and uses layer 0. If the set
// does not exist, nothing is stored.
void set_layer(const Kind& k, int bc_num, int layer, const void* data) {
  gas_changes_made();
  void* rec = gas_entry<void>(table_of(k), bc_num);
  if (rec) gas_tbl_replace(*layers_of(k, rec), data, k.layer_size, k.layered ? layer : 0);
}

// Set -1 yields the defaults in none. For an unknown set or layer *out is not written, so callers
// should give it a value beforehand.
template <class L>
void get_layer(const Kind& k, int bc_num, int layer, L* out, const L& none) {
  if (bc_num == -1) {
    *out = none;
    return;
  }
  void* rec = gas_entry<void>(table_of(k), bc_num);
  if (!rec) return;
  if (L* l = gas_entry<L>(*layers_of(k, rec), k.layered ? layer : 0)) *out = *l;
}

// Returns the name inside the record itself, or null for an unknown set. For -1 it is a constant
// string despite the plain char pointer, so the result must not be written to.
char* name_of(const Kind& k, int bc_num) {
  if (bc_num == -1) return const_cast<char*>(k.none_name);
  char* rec = gas_entry<char>(table_of(k), bc_num);
  return rec;  // fname is the first field
}

// Set -1 counts as having one layer, so a loop over the layers gets the defaults once from
// get_layer. An unknown set has 0. For layered kinds only, as the model record has no such field.
int num_layers_of(const Kind& k, int bc_num) {
  if (bc_num == -1) return 1;
  auto* rec = gas_entry<gasFaceBCsTB>(table_of(k), bc_num);
  return rec ? rec->num_layers : 0;
}

// Passes on what gas_key_at returns, even for a position without an entry; unlike
// gas_GetBCSetnumBCSet it does not fall back to gas_valid_num.
void bcnum_at(const Kind& k, int slot, int* bc_num) { *bc_num = gas_key_at(table_of(k), slot); }

// Writes the table of sets, then one layer table per set in walk order. read_kind depends on this
// sequence.
gasBoolean write_kind(FILE* fp, int ascii, const Kind& k) {
  tblHandle t = table_of(k);
  if (!gas_tbl_write(fp, t, ascii, k.set_desc)) return gasFalse;
  tblPtr p;
  tblKey key;
  for (tblBoolean more = tblFIRST(t, &p, &key); more; more = tblNEXT(t, &p, &key))
    if (!gas_tbl_write(fp, *layers_of(k, p), ascii, ascii ? k.layer_ascii : k.layer_bin))
      return gasFalse;
  return gasTrue;
}

// Reads the sets and then their layers into the tables of into, not the live ones.
gasBoolean read_kind(FILE* fp, int ascii, const Kind& k, GasTables& into) {
  tblHandle& t = into.*k.table;
  if (!gas_tbl_read(fp, &t, k.set_size, 1, ascii, k.set_desc)) return gasFalse;
  tblPtr p;
  tblKey key;
  for (tblBoolean more = tblFIRST(t, &p, &key); more; more = tblNEXT(t, &p, &key)) {
    // The count just read from the set record gives the growth step; the model kind has one layer.
    int growth = k.layered ? static_cast<gasFaceBCsTB*>(p)->num_layers : 1;
    // The new layer table's handle goes into the record, over the one that came with the set.
    if (!gas_tbl_read(fp, layers_of(k, p), k.layer_size, growth, ascii,
                      ascii ? k.layer_ascii : k.layer_bin))
      return gasFalse;
  }
  return gasTrue;
}

// One flag covers the four condition tables, which are set up together; the named sets have their
// own.
bool first_bcs = true;
bool first_bcset = true;

tblHandle& B() { return gas_live.BCSetTB; }

}  // namespace

// On a repeated call all four old tables are freed before new ones are set up. Face, edge and
// vertex tables share one record type and differ in their layers.
void gas_InitBCs() {
  if (!first_bcs)
    for (const Kind* k : {&model_kind, &face_kind, &edge_kind, &vert_kind})
      gas_free_table(gas_live, k->table);
  first_bcs = false;
  tblINIT(&gas_live.ModelbcTB, sizeof(gasModelBCsTB), 1);
  tblINIT(&gas_live.FacebcTB, sizeof(gasFaceBCsTB), 1);
  tblINIT(&gas_live.EdgebcTB, sizeof(gasFaceBCsTB), 1);
  tblINIT(&gas_live.VertbcTB, sizeof(gasFaceBCsTB), 1);
}

// Each of the four creators passes its Kind and a matching default layer to new_set. The layer
// type must agree with the Kind's layer_size, because the layer table is set up with that size.
void gas_NewModelBCs(const char* name, int* bc_num) {
  new_set(model_kind, name, 1, default_model_layer(), bc_num);
}
void gas_NewFaceBCs(const char* name, int n, int* bc_num) {
  new_set(face_kind, name, n, default_layer<gasFaceBCs>(), bc_num);
}
void gas_NewEdgeBCs(const char* name, int n, int* bc_num) {
  new_set(edge_kind, name, n, default_layer<gasEdgeBCs>(), bc_num);
}
void gas_NewVertBCs(const char* name, int n, int* bc_num) {
  new_set(vert_kind, name, n, default_layer<gasVtBCs>(), bc_num);
}

// Removes the set together with its layers; other records that still hold this number are not
// looked for.
void gas_FreeModelBCs(int bc_num) { free_set(model_kind, bc_num); }
void gas_FreeFaceBCs(int bc_num) { free_set(face_kind, bc_num); }
void gas_FreeEdgeBCs(int bc_num) { free_set(edge_kind, bc_num); }
void gas_FreeVertBCs(int bc_num) { free_set(vert_kind, bc_num); }

// The layer argument has no effect here, since a model set has a single layer.
void gas_SetModelBCs(int bc_num, int layer, gasModelBCs* bc) { set_layer(model_kind, bc_num, layer, bc); }
void gas_SetFaceBCs(int bc_num, int layer, gasFaceBCs* bc) { set_layer(face_kind, bc_num, layer, bc); }
void gas_SetEdgeBCs(int bc_num, int layer, gasEdgeBCs* bc) { set_layer(edge_kind, bc_num, layer, bc); }
void gas_SetVtBCs(int bc_num, int layer, gasVtBCs* bc) { set_layer(vert_kind, bc_num, layer, bc); }

// The defaults passed along are what the caller gets for set -1.
void gas_GetModelBCs(int bc_num, int layer, gasModelBCs* bc) {
  get_layer(model_kind, bc_num, layer, bc, default_model_layer());
}
void gas_GetFaceBCs(int bc_num, int layer, gasFaceBCs* bc) {
  get_layer(face_kind, bc_num, layer, bc, default_layer<gasFaceBCs>());
}
void gas_GetEdgeBCs(int bc_num, int layer, gasEdgeBCs* bc) {
  get_layer(edge_kind, bc_num, layer, bc, default_layer<gasEdgeBCs>());
}
void gas_GetVtBCs(int bc_num, int layer, gasVtBCs* bc) {
  get_layer(vert_kind, bc_num, layer, bc, default_layer<gasVtBCs>());
}

// The name belongs to the table, so copy it if it must outlast the set.
char* gas_GetModelBCName(int bc_num) { return name_of(model_kind, bc_num); }
char* gas_GetFaceBCName(int bc_num) { return name_of(face_kind, bc_num); }
char* gas_GetEdgeBCName(int bc_num) { return name_of(edge_kind, bc_num); }
char* gas_GetVertBCName(int bc_num) { return name_of(vert_kind, bc_num); }

int gas_GetFaceBCNumLayers(int bc_num) { return num_layers_of(face_kind, bc_num); }
int gas_GetEdgeBCNumLayers(int bc_num) { return num_layers_of(edge_kind, bc_num); }
int gas_GetVertBCNumLayers(int bc_num) { return num_layers_of(vert_kind, bc_num); }

void gas_GetNumModelBCs(int* num) { *num = gas_count(gas_live.ModelbcTB); }
void gas_GetNumFaceBCs(int* num) { *num = gas_count(gas_live.FacebcTB); }
void gas_GetNumEdgeBCs(int* num) { *num = gas_count(gas_live.EdgebcTB); }
void gas_GetNumVertBCs(int* num) { *num = gas_count(gas_live.VertbcTB); }

void gas_GetFirstModelBC(int* num) { gas_first(gas_live.ModelbcTB, num); }
void gas_GetNextModelBC(int* num) { gas_next(gas_live.ModelbcTB, num); }
void gas_GetFirstFaceBC(int* num) { gas_first(gas_live.FacebcTB, num); }
void gas_GetNextFaceBC(int* num) { gas_next(gas_live.FacebcTB, num); }
void gas_GetFirstEdgeBC(int* num) { gas_first(gas_live.EdgebcTB, num); }
void gas_GetNextEdgeBC(int* num) { gas_next(gas_live.EdgebcTB, num); }
void gas_GetFirstVertBC(int* num) { gas_first(gas_live.VertbcTB, num); }
void gas_GetNextVertBC(int* num) { gas_next(gas_live.VertbcTB, num); }

// These take a position in the table and give back the set number found there.
void gas_GetBcnumModelBCs(int slot, int* bc_num) { bcnum_at(model_kind, slot, bc_num); }
void gas_GetBcnumFaceBCs(int slot, int* bc_num) { bcnum_at(face_kind, slot, bc_num); }
void gas_GetBcnumEdgeBCs(int slot, int* bc_num) { bcnum_at(edge_kind, slot, bc_num); }
void gas_GetBcnumVertBCs(int slot, int* bc_num) { bcnum_at(vert_kind, slot, bc_num); }

// The entity number selects the table: 0 vertices, 1 edges, 2 faces, 3 the model. For example,
// entity 2 searches the face sets. A number outside this range answers true without a search.
gasBoolean gas_ReferenceBCName(const char* name, int entity) {
  const Kind* kinds[] = {&vert_kind, &edge_kind, &face_kind, &model_kind};
  if (entity < 0 || entity > 3) return gasTrue;
  // Offset 0 works for every kind because the name is the first field of both record types.
  return gas_find_name(table_of(*kinds[entity]), 0, name) >= 0 ? gasTrue : gasFalse;
}

// The bounds are strict: 5e-7 counts as zero, while a value equal to 1e-6f or -1e-6f does not.
int gas_ZeroVal(float* val) { return *val > -1e-6f && *val < 1e-6f; }

// The kinds go out as model, face, edge, vertex. gas_read_bc expects the same order, so change
// both lists together. The first failure stops the write.
gasBoolean gas_WriteBCs(FILE* fp, gasBoolean ascii) {
  for (const Kind* k : {&model_kind, &face_kind, &edge_kind, &vert_kind})
    if (!write_kind(fp, ascii, *k)) return gasFalse;
  return gasTrue;
}

// Stops at the first kind that fails, leaving the later tables of into unread.
gasBoolean gas_read_bc(FILE* fp, int ascii, const int* /*v*/, GasTables& into) {
  for (const Kind* k : {&model_kind, &face_kind, &edge_kind, &vert_kind})
    if (!read_kind(fp, ascii, *k, into)) return gasFalse;
  return gasTrue;
}

gasBoolean gas_ReadBCs(FILE* fp, gasBoolean ascii, int* /*cur_vers*/, int* file_vers) {
  return gas_read_one(fp, ascii, file_vers, gas_read_bc);
}

// ---------------------------------------------------------------------------
// Named boundary-condition sets

void gas_InitBCSet() {
  // A table from an earlier call is freed first; on the first call there is none.
  if (!first_bcset) gas_free_table(gas_live, &GasTables::BCSetTB);
  first_bcset = false;
  tblINIT(&B(), sizeof(gasBCSet), 1);
  // The default set is added to the empty table and is expected to get key 0, the number
  // gas_DeleteBCSet refuses to delete.
  gasBCSet d = {};
  gas_CopyName(d.name, "default BC set");
  int key;
  gas_AddBCSet(&d, &key);
  if (key != 0) std::printf("gas_InitBCSet(): default BC set not equal to 0\n");
}

// Only the name is taken from the caller's record; the rest of the stored one is zero.
void gas_AddBCSet(gasBCSet* set, int* bc_set_num) {
  gas_changes_made();
  gasBCSet s = {};
  gas_CopyName(s.name, set->name);
  gas_tbl_add(B(), &s, sizeof s, bc_set_num);
}

// Renames the set under its existing number, so layers that refer to it by bc_setid need no
// change.
void gas_SetBCSet(gasBCSet* set, int bc_set_num) {
  gasBCSet s = {};
  gas_CopyName(s.name, set->name);
  gas_tbl_replace(B(), &s, sizeof s, bc_set_num);
}

void gas_DeleteBCSet(int bc_set_num) {
  gas_changes_made();
  // Set 0 is the default from gas_InitBCSet and has to stay.
  if (bc_set_num == 0) {
    std::printf("Cannot delete defaut BC set\n");
    return;
  }
  tblDELETE(B(), bc_set_num);
}

// Copies the record; *set is untouched when the number is unknown.
gasBoolean gas_GetBCSet(int bc_set_num, gasBCSet* set) {
  gasBCSet* s = gas_entry<gasBCSet>(B(), bc_set_num);
  if (!s) return gasFalse;
  *set = *s;
  return gasTrue;
}

// Takes a position, not a set number. The caller's buffer must hold at least 32 bytes, as the
// whole name field is copied whatever the length of the name.
gasBoolean gas_GetBCSetName(int slot, char* name) {
  int k = gas_key_at(B(), slot);
  if (k < 0) k = gas_valid_num(B());
  gasBCSet* s = gas_entry_quiet<gasBCSet>(B(), k);
  if (!s) return gasFalse;
  std::memcpy(name, s->name, 32);
  return gasTrue;
}

void gas_GetFirstBCSet(int* num) { gas_first(B(), num); }
void gas_GetNextBCSet(int* num) { gas_next(B(), num); }
void gas_GetNumBCSet(int* num) { *num = gas_count(B()); }
int gas_ValidBCSetNum() { return gas_valid_num(B()); }

// Tells whether a set of that name exists, without a message.
gasBoolean gas_ReferenceBCSetName(const char* name) {
  return gas_find_name(B(), offsetof(gasBCSet, name), name) >= 0 ? gasTrue : gasFalse;
}

// Gives the set number at a position, or gas_valid_num if there is no entry.
void gas_GetBCSetnumBCSet(int slot, int* num) {
  int k = gas_key_at(B(), slot);
  *num = k >= 0 ? k : gas_valid_num(B());
}

gasBoolean gas_WriteBCSet(FILE* fp, gasBoolean ascii) {
  return gas_tbl_write(fp, B(), ascii, BCSetTB_desc);
}

// The record size and the growth of 1 match gas_InitBCSet, and the descriptor is the one
// gas_WriteBCSet uses.
gasBoolean gas_read_bcset(FILE* fp, int ascii, const int* /*v*/, GasTables& into) {
  return gas_tbl_read(fp, &into.BCSetTB, sizeof(gasBCSet), 1, ascii, BCSetTB_desc);
}

// Leaves the work to gas_read_one, with gas_read_bcset reading the table itself; cur_vers is
// ignored.
gasBoolean gas_ReadBCSet(FILE* fp, gasBoolean ascii, int* /*cur_vers*/, int* file_vers) {
  return gas_read_one(fp, ascii, file_vers, gas_read_bcset);
}
