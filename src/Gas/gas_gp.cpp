// Geometric property sets: named stacks of shell layers.
#include <cstddef>

#include "Gas/gas_local.h"

namespace {

// Keeps the geometric property sets in gas_live.geompropTB. A set is an entry that owns a second
// table, layerTB, holding one gasLP per layer, so access takes two keys: the set number and then
// the layer number. The file holds the table of sets followed by the layer tables in set order.
// The layer table must be freed before its set is deleted, because the entry holds the pointer to
// it.
tblHandle& T() { return gas_live.geompropTB; }

const AttItemDesc gpTB_desc[] = {
    {ATT_STRING_TYPE, offsetof(gasGPs, name), 1, 32},
    {ATT_INT_TYPE, offsetof(gasGPs, num_layers), 1, 0},
    {ATT_PTRINT_TYPE, offsetof(gasGPs, layerTB), 1, 0},
    {0, 0, 0, 0},
};

#define LI(f) {ATT_INT_TYPE, offsetof(gasLP, f), 1, 0}
#define LF(f) {ATT_FLOAT_TYPE, offsetof(gasLP, f), 1, 0}
// These rows describe the layer record as stored in the file, so changing their order or types
// changes the format.
const AttItemDesc gpLayerTB_desc[] = {
    LI(geo_type),   LF(thickness),   LF(offset),         LI(mp_num),    LI(conn_low_layer),
    LI(low_rp_num), LI(low_adh_num), LF(dist_paral),     LF(dist_perpen), LI(num_rivet_rows),
    LF(space_row),  LI(rivets_each_row), LF(space_column), {0, 0, 0, 0},
};

bool first_call = true;

gasGPs* set_of(int gp_num) { return gas_entry<gasGPs>(T(), gp_num); }

}  // namespace

void gas_free_layers_owned(tblHandle t, std::size_t layer_offset) {
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(t, &p, &k); more; more = tblNEXT(t, &p, &k)) {
    // The offset locates the layer table pointer inside the entry, which lets the boundary
    // condition tables use this function too.
    auto* layers = reinterpret_cast<tblHandle*>(static_cast<char*>(p) + layer_offset);
    if (*layers) tblFREE(layers);
    *layers = nullptr;
  }
}

void gas_InitGPs() {
  if (!first_call) gas_free_table(gas_live, &GasTables::geompropTB);
  first_call = false;
  tblINIT(&T(), sizeof(gasGPs), 10);
  int key;
  // Leaves the table with one single-layer set, so a valid set number exists right after start-up.
  gas_NewGPs("geom_set_1", 1, &key);
}

// Builds a set whose layers all start out the same: num_layers of 3 gives three copies of the
// default layer. The layer table is filled before the set is added, and from then on the new entry
// owns it.
void gas_NewGPs(const char* name, int num_layers, int* gp_num) {
  gas_changes_made();
  gasGPs set = {};
  gas_CopyName(set.name, name);
  set.num_layers = num_layers;
  tblINIT(&set.layerTB, sizeof(gasLP), num_layers);
  gasLP layer = {};
  layer.thickness = 0.036f;
  // The numbers come from the current material and spring tables, so those must be set up first.
  layer.mp_num = gas_ValidMPNum();
  layer.low_rp_num = layer.low_adh_num = gas_ValidSpringNum();
  int key;
  for (int i = 0; i < num_layers; ++i)
    gas_tbl_add(set.layerTB, &layer, sizeof layer, &key);
  gas_tbl_add(T(), &set, sizeof set, gp_num);
}

void gas_FreeGPs(int gp_num) {
  gas_changes_made();
  gasGPs* set = set_of(gp_num);
  if (!set) return;
  // Once the entry is deleted, nothing would lead to its layers.
  if (set->layerTB) tblFREE(&set->layerTB);
  tblDELETE(T(), gp_num);
}

void gas_SetGPName(int gp_num, const char* name) {
  if (gasGPs* set = set_of(gp_num)) gas_CopyName(set->name, name);
}

void gas_SetGPs(int gp_num, int layer, gasLP* prop) {
  gas_changes_made();
  // Here layer is a key in the set's own table. An unknown set changes nothing, though the model
  // has already been marked as changed.
  if (gasGPs* set = set_of(gp_num)) gas_tbl_replace(set->layerTB, prop, sizeof *prop, layer);
}

char* gas_GetGPName(int gp_num) {
  gasGPs* set = set_of(gp_num);
  // The pointer leads into the table entry itself, so copy the name before adding or deleting
  // sets.
  return set ? set->name : nullptr;
}

int gas_GetGPNumLayers(int gp_num) {
  gasGPs* set = set_of(gp_num);
  return set ? set->num_layers : 0;
}

void gas_GetGPs(int gp_num, int layer, gasLP* prop) {
  gasGPs* set = set_of(gp_num);
  if (!set) return;
  gasLP* l = gas_entry<gasLP>(set->layerTB, layer);
  if (!l) return;
  *prop = *l;
  // For set 0 the caller's copy gets neutral connection and rivet values; the stored layer keeps
  // its own.
  if (gp_num == 0) {
    prop->conn_low_layer = 0;
    prop->low_rp_num = prop->low_adh_num = gas_ValidSpringNum();
    prop->dist_paral = prop->dist_perpen = 0.0f;
    prop->num_rivet_rows = 0;
    prop->space_row = 0.0f;
    prop->rivets_each_row = 0;
    prop->space_column = 0.0f;
  }
}

gasBoolean gas_ReferenceGPName(const char* name) {
  return gas_find_name(T(), offsetof(gasGPs, name), name) >= 0 ? gasTrue : gasFalse;
}

void gas_GetFirstGP(int* num) { gas_first(T(), num); }
void gas_GetNextGP(int* num) { gas_next(T(), num); }
void gas_GetNumGPs(int* num) { *num = gas_count(T()); }
int gas_ValidGPNum() { return gas_valid_num(T()); }

// Slots count from 1; one out of range gives the first set number, or -1 when there are no sets.
void gas_GetGpnumGPs(int slot, int* gp_num) {
  int k = gas_key_at(T(), slot);
  *gp_num = k >= 0 ? k : gas_valid_num(T());
}

// An unknown set number gives slot 1, so the result alone does not show that the set exists.
void gas_GetSlotGPs(int gp_num, int* slot) {
  int s = gas_slot_of(T(), gp_num);
  *slot = s > 0 ? s : 1;
}

gasBoolean gas_WriteGPs(FILE* fp, gasBoolean ascii) {
  if (!gas_tbl_write(fp, T(), ascii, gpTB_desc)) return gasFalse;
  tblPtr p;
  tblKey k;
  // The layer tables follow in set order, without a key of their own; gas_read_gp matches them to
  // sets by that order.
  for (tblBoolean more = tblFIRST(T(), &p, &k); more; more = tblNEXT(T(), &p, &k))
    if (!gas_tbl_write(fp, static_cast<gasGPs*>(p)->layerTB, ascii, gpLayerTB_desc))
      return gasFalse;
  return gasTrue;
}

gasBoolean gas_read_gp(FILE* fp, int ascii, const int* /*v*/, GasTables& into) {
  if (!gas_tbl_read(fp, &into.geompropTB, sizeof(gasGPs), 10, ascii, gpTB_desc)) return gasFalse;
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(into.geompropTB, &p, &k); more;
       more = tblNEXT(into.geompropTB, &p, &k)) {
    auto* set = static_cast<gasGPs*>(p);
    // layerTB is null here because reading the sets cleared it, so gas_tbl_read creates the table.
    // It ignores the num_layers argument, so a bad count in the file reserves no memory.
    if (!gas_tbl_read(fp, &set->layerTB, sizeof(gasLP), set->num_layers, ascii, gpLayerTB_desc))
      return gasFalse;
  }
  return gasTrue;
}

gasBoolean gas_ReadGPs(FILE* fp, gasBoolean ascii, int* /*cur_vers*/, int* file_vers) {
  return gas_read_one(fp, ascii, file_vers, gas_read_gp);
}
