// The material properties page: materials with their temperature rows,
// the conversion to and from the material dialog, attaching materials to
// regions, deleting with re-pointing, and the region highlight.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_sim_loads.h"
#include "Gbl/gbl_sim_local.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_hilite_ids.h"
#include "Red/red.h"
#include "Sas/sas.h"
#include "Ugn/ugn_hooks.h"
#include "Utl/utl_mem.h"

using namespace gbl_sim_local;

namespace {

// Lets the user create, edit, attach, delete and highlight materials in a table that mixes
// reference entries (ref_mat 0) with their temperature rows (ref_mat 1). An edit maps a table
// entry to a dialog record, runs the dialog, maps the result to new row records and hands them to
// the table. The commands share cur_matnum, the active key, and call BuildmboxMPList to keep the
// page's box in step. Ownership drives the order of steps: records the table accepts belong to it,
// refused ones are freed here, and replaced ones are freed only after the table has let go of
// them.
HiliteSeg segMP;
std::string mbox_line;
const char* mboxMP_list[2] = {nullptr, nullptr};
void* mboxMP_handle = nullptr;

// The data table whose name the dialog shows as the hardening curve.
gasSpdSheet harden_table;

// The returned text belongs to harden_table, so it holds until the next call. One call therefore
// serves a material and all its rows.
char* harden_name_of(int harden_num) {
  harden_table = gasSpdSheet{};
  gas_GetSpdSheets(harden_num, &harden_table);
  return harden_table.name;
}

// A null or unknown name falls back to a valid table number, so the material does not keep a
// failed reference.
int harden_num_of(const char* name) {
  int num = -1;
  if (!name || !gas_GetSpdSheetFromName(name, &num)) num = gas_ValidSpdSheetNum();
  return num;
}

// The list fills the dialog struct by position, so its order must follow the struct's declaration;
// two swapped floats would still compile.
void to_dialog(const mpHandle& m, dgbLEIsoMat* d) {
  *d = {m.E11, m.v12, m.kIc1, m.density, m.alpha11, m.therm_cond11, m.spec_heat, m.ref_temp};
}
// Writes the fields this dialog shows and leaves the rest of the record as it was.
void from_dialog(const dgbLEIsoMat& d, mpHandle* m) {
  m->E11 = d.young_modulus;
  m->v12 = d.poisson_ratio;
  m->kIc1 = d.fracture_toughness;
  m->density = d.density;
  m->alpha11 = d.alpha11;
  m->therm_cond11 = d.therm_cond11;
  m->spec_heat = d.spec_heat;
  m->ref_temp = d.ref_temp;
}

void to_dialog(const mpHandle& m, dgbEPIsoMat* d, char* harden) {
  *d = {m.E11,     m.v12,       m.sigma_eff, harden,       m.kIc1,      m.CTOAc1,
        m.CTOAc1_Init, m.density, m.alpha11, m.therm_cond11, m.spec_heat, m.ref_temp};
}
// The curve arrives as a number, already looked up from the name by the caller, so the reference
// record and its rows get the same one.
void from_dialog(const dgbEPIsoMat& d, int harden_num, mpHandle* m) {
  m->E11 = d.young_modulus;
  m->v12 = d.poisson_ratio;
  m->sigma_eff = d.sigma_eff;
  m->harden_num = harden_num;
  m->kIc1 = d.kIc;
  m->CTOAc1 = d.CTOAc;
  m->CTOAc1_Init = d.CTOAc_Init;
  m->density = d.density;
  m->alpha11 = d.alpha11;
  m->therm_cond11 = d.therm_cond11;
  m->spec_heat = d.spec_heat;
  m->ref_temp = d.ref_temp;
}

void to_dialog(const mpHandle& m, dgbLEOrthoMat* d) {
  *d = {m.E11,     m.E22,     m.E33,     m.G12,          m.G23,          m.G31,
        m.v12,     m.v23,     m.v13,     m.kIc1,         m.kIc2,         m.density,
        m.alpha11, m.alpha22, m.alpha33, m.therm_cond11, m.therm_cond22, m.therm_cond33,
        m.spec_heat, m.enthalpy, m.ref_temp};
}
// The fields the orthotropic dialogs share with the record; alpha22,
// alpha33, therm_cond22, therm_cond33 and enthalpy keep their values.
template <class D>
void ortho_common(const D& d, mpHandle* m) {
  m->E11 = d.E11;
  m->E22 = d.E22;
  m->E33 = d.E33;
  m->G12 = d.G12;
  m->G23 = d.G23;
  m->G31 = d.G31;
  m->v12 = d.v12;
  m->v23 = d.v23;
  m->v13 = d.v13;
  m->kIc1 = d.kIc1;
  m->kIc2 = d.kIc2;
  m->density = d.density;
  m->alpha11 = d.alpha11;
  m->therm_cond11 = d.therm_cond11;
  m->spec_heat = d.spec_heat;
  m->ref_temp = d.ref_temp;
}
void from_dialog(const dgbLEOrthoMat& d, mpHandle* m) { ortho_common(d, m); }

void to_dialog(const mpHandle& m, dgbEPOrthoMat* d, char* harden) {
  *d = {m.E11,      m.E22,      m.E33,       m.G12,      m.G23,          m.G31,
        m.v12,      m.v23,      m.v13,       m.sigma_eff, harden,        m.kIc1,
        m.kIc2,     m.CTOAc1,   m.CTOAc2,    m.density,  m.alpha11,      m.alpha22,
        m.alpha33,  m.therm_cond11, m.therm_cond22, m.therm_cond33, m.spec_heat, m.enthalpy,
        m.ref_temp};
}
// Adds the plastic fields to the shared ones; CTOAc1_Init is not part of this dialog and keeps its
// value.
void from_dialog(const dgbEPOrthoMat& d, int harden_num, mpHandle* m) {
  ortho_common(d, m);
  m->sigma_eff = d.sigma_eff;
  m->harden_num = harden_num;
  m->CTOAc1 = d.CTOAc1;
  m->CTOAc2 = d.CTOAc2;
}

template <class T>
T* new_rows() {
  // Allocates the full row capacity whatever the current count is, so rows added in the dialog
  // have room. The zero fill gives unused rows a defined content, and T must be plain data for it.
  // FreeDgbTempData releases the block.
  auto* rows = static_cast<T*>(utl_malloc(unsigned(sizeof(T) * DGB_MAX_TEMP_ROWS)));
  std::memset(static_cast<void*>(rows), 0, sizeof(T) * DGB_MAX_TEMP_ROWS);
  return rows;
}

// Types other than 0, 1 and 2 are read as the elastic-plastic orthotropic layout, the same default
// as in the two mapping functions.
int rows_of(const dgbMP* d) {
  switch (d->mat_type) {
    case 0: return d->le_iso.num_temp;
    case 1: return d->ep_iso.num_temp;
    case 2: return d->le_ortho.num_temp;
    default: return d->ep_ortho.num_temp;
  }
}

// The property records of the table's rows.
std::vector<mpHandle*> live_handles() {
  std::vector<mpHandle*> live;
  int n = 0, key = -1;
  gas_GetNumMPsTotal(&n);
  gas_GetFirstMP(&key);
  // The walk is bounded by the total count, which takes in temperature rows as well as reference
  // entries.
  for (int i = 0; i < n; ++i, gas_GetNextMP(&key)) {
    gasMatProps m{};
    if (gas_GetMPs(key, &m)) live.push_back(m.mp_handle);
  }
  return live;
}

// Frees the records that the table no longer holds.
void free_dropped(const std::vector<mpHandle*>& old) {
  // Must run after the table has been updated, since the current table decides what is kept.
  // Records are compared by address, so one the table took over again survives. The old list must
  // hold a pointer at most once, or it would be freed twice.
  const std::vector<mpHandle*> live = live_handles();
  for (mpHandle* h : old)
    if (h && std::find(live.begin(), live.end(), h) == live.end()) mpFree(h);
}

// Stops at the terminator or after 31 characters, which with the terminator fits the 32-byte name
// buffers used here. The name must not be null.
std::string cut31(const char* name) { return std::string(name, strnlen(name, 31)); }

// The coordinate-system list and names as the orthotropic material
// dialogs use them.
int choose_cs(std::string* name) {
  const int cs = gbl_sim_CSSelectEntry();
  if (cs < 0) return -1;
  char text[32] = {};
  if (!gas_GetCSName_num(cs, text)) return -1;
  *name = cut31(text);
  return cs;
}

bool cs_name(int cs_num, std::string* name) {
  char text[32] = {};
  if (!gas_GetCSName_num(cs_num, text)) return false;
  *name = cut31(text);
  return true;
}

// The two procedures are registered before the dialog opens so that it can list and name
// coordinate systems.
int edit_material(dgbMP* dialog) {
  DgbSetMaterialCSProcs(choose_cs, cs_name);
  return DgbBlockingEditMP(dialog);
}

}  // namespace

// Fills the dialog from a reference entry and its rows. The name is not copied, so entry must
// outlive the dialog. A new row block is allocated on each call and has to be released with
// FreeDgbTempData. With num_temp 0, temp is not read and may be null.
void MapGasToDgbMP(const gasMatProps* entry, int num_temp, const gasMatProps* temp,
                   dgbMP* dialog) {
  const mpHandle& m = *entry->mp_handle;
  dialog->name = const_cast<char*>(entry->name);
  dialog->mat_type = m.mat_type;
  // Keeps the copy loops inside the fixed block from new_rows.
  num_temp = std::clamp(num_temp, 0, DGB_MAX_TEMP_ROWS);
  switch (m.mat_type) {
    case 0:
      to_dialog(m, &dialog->le_iso.ref_mat);
      dialog->le_iso.temp_data = new_rows<dgbLEIsoMat>();
      for (int i = 0; i < num_temp; ++i) to_dialog(*temp[i].mp_handle, &dialog->le_iso.temp_data[i]);
      dialog->le_iso.num_temp = num_temp;
      break;
    case 1: {
      // Rows are shown with the reference record's curve; their own harden_num is not looked at.
      char* harden = harden_name_of(m.harden_num);
      to_dialog(m, &dialog->ep_iso.ref_mat, harden);
      dialog->ep_iso.temp_data = new_rows<dgbEPIsoMat>();
      for (int i = 0; i < num_temp; ++i)
        to_dialog(*temp[i].mp_handle, &dialog->ep_iso.temp_data[i], harden);
      dialog->ep_iso.num_temp = num_temp;
      break;
    }
    case 2:
      to_dialog(m, &dialog->le_ortho.ref_mat);
      dialog->le_ortho.cs_num = m.cs_num;
      dialog->le_ortho.temp_data = new_rows<dgbLEOrthoMat>();
      for (int i = 0; i < num_temp; ++i)
        to_dialog(*temp[i].mp_handle, &dialog->le_ortho.temp_data[i]);
      dialog->le_ortho.num_temp = num_temp;
      break;
    default: {
      char* harden = harden_name_of(m.harden_num);
      to_dialog(m, &dialog->ep_ortho.ref_mat, harden);
      dialog->ep_ortho.cs_num = m.cs_num;
      dialog->ep_ortho.temp_data = new_rows<dgbEPOrthoMat>();
      for (int i = 0; i < num_temp; ++i)
        to_dialog(*temp[i].mp_handle, &dialog->ep_ortho.temp_data[i], harden);
      dialog->ep_ortho.num_temp = num_temp;
      break;
    }
  }
}

// Writes the reference values into the record entry already has, and creates a new record for each
// row. On success the caller must pass the rows to the table or free them with gbl_sim_FreeMPRows.
// A row count outside the limit returns 0 before entry or rows are touched.
int MapDgbToGasMP(const dgbMP* dialog, int* num_temp, gasMatProps* rows, gasMatProps* entry) {
  const int n = rows_of(dialog);
  if (n < 0 || n > DGB_MAX_TEMP_ROWS) {
    info("A material holds at most 20 temperature rows; the material is not stored.");
    *num_temp = 0;
    return 0;
  }
  mpHandle* m = entry->mp_handle;
  // The dialog's name may be the entry's own.
  const std::string name = dialog->name ? dialog->name : "";
  gas_CopyName(entry->name, name.c_str());
  m->mat_type = dialog->mat_type;
  // Zero marks the entry as the material itself, not one of its temperature rows. cs_num is reset
  // too, and the orthotropic cases below set it again.
  m->ref_mat = 0;
  m->cs_num = 0;
  // Stays -1 for the linear elastic types, which do not use it.
  int harden = -1;
  switch (dialog->mat_type) {
    case 0: from_dialog(dialog->le_iso.ref_mat, m); break;
    case 1:
      harden = harden_num_of(dialog->ep_iso.ref_mat.harden_name);
      from_dialog(dialog->ep_iso.ref_mat, harden, m);
      break;
    case 2:
      from_dialog(dialog->le_ortho.ref_mat, m);
      m->cs_num = dialog->le_ortho.cs_num;
      break;
    default:
      harden = harden_num_of(dialog->ep_ortho.ref_mat.harden_name);
      from_dialog(dialog->ep_ortho.ref_mat, harden, m);
      m->cs_num = dialog->ep_ortho.cs_num;
      break;
  }
  // A row carries the name of its material, which is how the table finds the rows again. The new
  // record is zeroed before mapping because the dialogs do not set every field, such as alpha22.
  // Rows keep cs_num 0; the coordinate system is held by the reference record.
  for (int i = 0; i < n; ++i) {
    gasMatProps& r = rows[i];
    r = gasMatProps{};
    mpInit(&r.mp_handle);
    *r.mp_handle = mpHandle{};
    gas_CopyName(r.name, entry->name);
    mpHandle* h = r.mp_handle;
    h->mat_type = dialog->mat_type;
    h->ref_mat = 1;
    switch (dialog->mat_type) {
      case 0: from_dialog(dialog->le_iso.temp_data[i], h); break;
      case 1: from_dialog(dialog->ep_iso.temp_data[i], harden, h); break;
      case 2: from_dialog(dialog->le_ortho.temp_data[i], h); break;
      default: from_dialog(dialog->ep_ortho.temp_data[i], harden, h); break;
    }
  }
  *num_temp = n;
  return 1;
}

// Picks the block by mat_type, so the type must still be the one the dialog was filled with. The
// pointer is cleared afterwards, which makes a second call harmless.
void FreeDgbTempData(dgbMP* dialog) {
  void** data = nullptr;
  switch (dialog->mat_type) {
    case 0: data = reinterpret_cast<void**>(&dialog->le_iso.temp_data); break;
    case 1: data = reinterpret_cast<void**>(&dialog->ep_iso.temp_data); break;
    case 2: data = reinterpret_cast<void**>(&dialog->le_ortho.temp_data); break;
    case 3: data = reinterpret_cast<void**>(&dialog->ep_ortho.temp_data); break;
    default: return;
  }
  if (*data) utl_free(*data);
  *data = nullptr;
}

// For rows the table did not accept. Frees the records but not the array, which the callers here
// keep on the stack.
void gbl_sim_FreeMPRows(int count, gasMatProps* rows) {
  for (int i = 0; i < count; ++i) {
    mpFree(rows[i].mp_handle);
    rows[i].mp_handle = nullptr;
  }
}

void gbl_sim_local::BuildmboxMPList() {
  // The active material, or the next reference entry after it, or the first.
  gasMatProps m{};
  if (!gas_GetMPs(cur_matnum, &m) || !m.mp_handle || m.mp_handle->ref_mat != 0) {
    int n = 0, key = -1, found = -1;
    gas_GetNumMPsTotal(&n);
    gas_GetFirstMP(&key);
    // Looks for the smallest reference key above the active one, without relying on the order of
    // the walk. With 4 active and reference keys 9, 2 and 7, found goes from 9 to 7. If no key is
    // larger, gas_ValidMPNum supplies one.
    for (int i = 0; i < n; ++i, gas_GetNextMP(&key)) {
      gasMatProps e{};
      if (key > cur_matnum && gas_GetMPs(key, &e) && e.mp_handle && e.mp_handle->ref_mat == 0 &&
          (found < 0 || key < found))
        found = key;
    }
    cur_matnum = found >= 0 ? found : gas_ValidMPNum();
    m = gasMatProps{};
    gas_GetMPs(cur_matnum, &m);
  }
  mbox_line = m.name;
  mboxMP_list[0] = mbox_line.c_str();
  if (mboxMP_handle) ModifyList(mboxMP_list, &mboxMP_handle);
}

const char* gbl_sim_MPBoxLine() { return mbox_line.c_str(); }

void OffHilightingMP(void*) { seg_off(&segMP); }

// Sets the basic values of the active material, or adds a new one when the active key has no
// record. An update passes no temperature rows, so the material loses those it had. The four value
// pointers are read without a check and must not be null.
void gbl_sim_SetMP(int mat_type, const char* name, const float* temp, const float* e,
                   const float* nu, const float* density) {
  gasMatProps mat{};
  const int key = cur_matnum;
  if (key < 0 || !gas_GetMPs(key, &mat) || !mat.mp_handle) {
    gas_DefaultMP(&mat);
    gas_CopyName(mat.name, name);
    mat.mp_handle->mat_type = mat_type;
    mat.mp_handle->ref_temp = *temp;
    mat.mp_handle->E11 = *e;
    mat.mp_handle->v12 = *nu;
    mat.mp_handle->density = *density;
    // A refused record is still owned here, so it has to be freed.
    if (!gas_AddMPs(&mat, 0, nullptr, &cur_matnum)) mpFree(mat.mp_handle);
    return;
  }
  // Taken before gas_SetMPs, because afterwards the table can no longer tell which records it
  // dropped.
  const std::vector<mpHandle*> before = live_handles();
  // A copy, since mat.name is overwritten below and the two are compared after the update.
  const std::string old_name = mat.name;
  mpHandle* mp = mat.mp_handle;
  mp->mat_type = mat_type;
  mp->ref_mat = 0;
  mp->cs_num = 0;
  mp->ref_temp = *temp;
  mp->E11 = *e;
  mp->v12 = *nu;
  mp->density = *density;
  gas_CopyName(mat.name, name);
  gas_SetMPs(&mat, 0, nullptr, key);
  free_dropped(before);
  // Rows left under the old name belong to no material any more.
  if (old_name != mat.name) {
    int row = -1;
    gasMatProps probe{};
    // Only the name is set, which is enough to ask for the rows stored under it.
    gas_CopyName(probe.name, old_name.c_str());
    int n = 0;
    gasMatProps* rows = nullptr;
    gas_GetMPs_Temp(probe, &n, &rows);
    // Frees the returned array only; the records its entries point to remain the table's.
    utl_free(rows);
    if (n > 0) {
      int total = 0, k = -1;
      gas_GetNumMPsTotal(&total);
      gas_GetFirstMP(&k);
      // Stops at the first entry still bearing the old name. If there is none, row stays -1 and
      // nothing is deleted.
      for (int i = 0; i < total && row < 0; ++i, gas_GetNextMP(&k)) {
        gasMatProps r{};
        if (gas_GetMPs(k, &r) && old_name == r.name) row = k;
      }
      if (row >= 0) gas_DeleteMPs(row);
    }
  }
}

// ---------------------------------------------------------------------------
// Commands

int gbl_sim_MPAddEntry() {
  // Asks for name and type first, then for the values. Until gas_AddMPs accepts it, the default
  // record belongs to this function, so the exits before that free it. Cancelling either dialog
  // therefore adds nothing.
  gasMatProps entry{};
  gas_DefaultMP(&entry);
  int n = 0;
  gas_GetNumMPs(&n);
  std::string proposed = "mat_" + std::to_string(n + 1);
  DgbMP rec{};
  rec.name = proposed.data();
  if (!DgbBlockingAddMP(&rec)) {
    mpFree(entry.mp_handle);
    return 0;
  }
  const std::string name = cut31(rec.name ? rec.name : "");
  if (gas_ReferenceMPName(name.c_str())) {
    refuse_name(name.c_str(), "material property");
    mpFree(entry.mp_handle);
    return 0;
  }
  gas_CopyName(entry.name, name.c_str());
  // Must be set before the mapping, which chooses the dialog layout by type.
  entry.mp_handle->mat_type = rec.mat_type;
  dgbMP dialog{};
  MapGasToDgbMP(&entry, 0, nullptr, &dialog);
  dialog.id = n + 1;
  bool added = false;
  if (edit_material(&dialog)) {
    gasMatProps rows[DGB_MAX_TEMP_ROWS] = {};
    int nt = 0;
    if (MapDgbToGasMP(&dialog, &nt, rows, &entry)) {
      int key = -1;
      added = gas_AddMPs(&entry, nt, rows, &key) == gasTrue;
      // The active key moves only after a successful add; a refused add leaves it alone and the
      // new rows are freed.
      if (added) cur_matnum = key;
      else gbl_sim_FreeMPRows(nt, rows);
    }
  }
  FreeDgbTempData(&dialog);
  if (!added) mpFree(entry.mp_handle);
  BuildmboxMPList();
  return added ? 1 : 0;
}

// Returns 1 only if the table took the change. The addresses of the old row records are noted
// before the dialog, because the update replaces those rows and they can be freed only once it has
// succeeded.
int gbl_sim_MPAlterActive() {
  gasMatProps entry{};
  if (!gas_GetMPs(cur_matnum, &entry) || !entry.mp_handle) return 0;
  int nt = 0;
  gasMatProps* temp = nullptr;
  gas_GetMPs_Temp(entry, &nt, &temp);
  dgbMP dialog{};
  MapGasToDgbMP(&entry, nt, temp, &dialog);
  dialog.id = cur_matnum + 1;
  std::vector<mpHandle*> old;
  for (int i = 0; i < nt; ++i) old.push_back(temp[i].mp_handle);
  // Releases the array, not the records, which the table still uses and old still points to.
  utl_free(temp);
  int stored = 0;
  if (edit_material(&dialog)) {
    gasMatProps rows[DGB_MAX_TEMP_ROWS] = {};
    int n = 0;
    if (MapDgbToGasMP(&dialog, &n, rows, &entry)) {
      if (gas_SetMPs(&entry, n, rows, cur_matnum)) {
        stored = 1;
        free_dropped(old);
      } else {
        // The table kept its old rows, so it is the new ones that must go.
        gbl_sim_FreeMPRows(n, rows);
      }
    }
  }
  FreeDgbTempData(&dialog);
  BuildmboxMPList();
  return stored;
}

// Makes the region's material active even if the edit is then cancelled. The edit runs first, so a
// number without a record gives 0 before BuildmboxMPList moves on to a valid one.
int gbl_sim_MPSetActiveMatchRegion(RegData* region) {
  if (!region || !region->region) return 0;
  cur_matnum = int(sas_geo_region(GET_MATNUM, sas_w(region->region->a_ptr)));
  const int r = gbl_sim_MPAlterActive();
  BuildmboxMPList();
  return r;
}

int gbl_sim_MPSetActive() {
  const int pos = MPList();
  if (pos < 1) return 0;
  gas_GetMatnumMPs(pos, &cur_matnum);
  BuildmboxMPList();
  return gbl_sim_MPAlterActive();
}

int gbl_sim_MPAttachActiveRegion(RegData* region) {
  if (!region || !region->region) return 0;
  sas_geo_region(SET_MATNUM, sas_w(region->region->a_ptr), cur_matnum);
  return 1;
}

// Positions count from 1, so 0 or a null pointer means no choice. The picked material stays active
// afterwards.
int gbl_sim_MPAttachFromList(const int* position, RegData* region) {
  const int pos = position ? *position : 0;
  if (pos < 1) return 0;
  gas_GetMatnumMPs(pos, &cur_matnum);
  BuildmboxMPList();
  return gbl_sim_MPAttachActiveRegion(region);
}

int gbl_sim_MPDeleteActive() {
  static const TableOps materials = {
      gas_GetNumMPs, gas_GetMatnumMPs, gas_DeleteMPs, MPList, info,
      "Cannot delete the last remaining active material property entry."};
  // Gives the deleted key, or a negative value when nothing was deleted and no reference needs
  // changing.
  const int d = delete_picked(materials, &cur_matnum);
  if (d < 0) return 0;
  // Regions (the exterior one too) and shell layers that used it.
  for (Region* r : geo_regions())
    if (int(sas_geo_region(GET_MATNUM, sas_w(r->a_ptr))) == d)
      sas_geo_region(SET_MATNUM, sas_w(r->a_ptr), cur_matnum);
  // Shell layers get the number from gas_ValidMPNum, while the regions above get the active
  // material; the two need not be the same.
  repoint_layers(&gasLP::mp_num, d, gas_ValidMPNum());
  BuildmboxMPList();
  return 1;
}

int gbl_sim_MPShowAll() {
  OffHilightingMP();
  const int pos = MPList();
  if (pos < 1) return 0;
  gas_GetMatnumMPs(pos, &cur_matnum);
  BuildmboxMPList();
  seg_open(&segMP);
  const std::vector<Region*> regions = geo_regions();
  // The first region is the exterior one.
  redPushModel();
  // Starting at 1 also covers an empty list, where the loop does not run.
  for (size_t i = 1; i < regions.size(); ++i) {
    Region* r = regions[i];
    if (int(sas_geo_region(GET_MATNUM, sas_w(r->a_ptr))) != cur_matnum) continue;
    gsw_hilite_region(0, r);
    segMP.drawn.push_back(r);
  }
  redPopModel();
  seg_show(&segMP, OffHilightingMP);
  return 1;
}

// ---------------------------------------------------------------------------
// The page

void gbl_bldup_simMPpage() {
  // BuildmboxMPList comes before SetupList because it fills the line the list is created from. An
  // existing list is updated there and not created twice.
  gbl_bldup_simpage();
  BuildmboxMPList();
  if (!mboxMP_handle)
    SetupList(925, 300, "Active Material Properties Entry:", mboxMP_list, &mboxMP_handle);
}

void gbl_trdwn_simMPpage() {
  gbl_trdwn_simpage();
  if (mboxMP_handle) CancelList(&mboxMP_handle);
  // Cleared so that the next build-up makes a new list and later refreshes do not touch the
  // cancelled one.
  mboxMP_handle = nullptr;
}

namespace {

void cmd_hook(void**) { gbl_bldup_simcmd(); }
void bldup_hook(void**) { gbl_bldup_simMPpage(); }
void trdwn_hook(void**) { gbl_trdwn_simMPpage(); }

const ColRec region_prm[] = {{&TdRegion, nullptr}};
// Position first, then region, as gbl_sim_MPAttachFromList takes them.
const ColRec list_region_prm[] = {{&ColMPList, nullptr}, {&TdRegion, nullptr}};

// n must equal the number of rows in prms; commands without parameters pass 0 and a null table.
#define CMD(var, n, prms, print, func)                                                        \
  UikCommand var = {Command, n, UikApplFunc(func), SetupIntrpts, CancelIntrpts, print, " ", \
                    prms}

UikCommand title_cmd = {Command, 0, nullptr, SetupIntrpts, CancelIntrpts,
                        "Material Properties Title command", " ", nullptr};
CMD(add_cmd, 0, nullptr, "Add new entry to MP table", gbl_sim_MPAddEntry);
CMD(match_cmd, 1, region_prm, "Set active to match region", gbl_sim_MPSetActiveMatchRegion);
CMD(active_cmd, 0, nullptr, "Set active from those available", gbl_sim_MPSetActive);
CMD(attach_cmd, 1, region_prm, "Attach active entry to region", gbl_sim_MPAttachActiveRegion);
CMD(attach_list_cmd, 2, list_region_prm, "Attach material from list", gbl_sim_MPAttachFromList);
CMD(delete_cmd, 0, nullptr, "Delete material", gbl_sim_MPDeleteActive);
CMD(show_cmd, 0, nullptr, "Show all entities with material", gbl_sim_MPShowAll);
CMD(cancel_cmd, 0, nullptr, "Cancel", NoAction);
#undef CMD

// The label at an index names the command at the same index in edit_binds, so both arrays must be
// reordered together.
const char* const edit_labels[] = {"Select A Region", "Select From List", "cancel", nullptr};
UikObject const edit_binds[] = {UikObj(&match_cmd), UikObj(&active_cmd), UikObj(&cancel_cmd)};
UikBindList edit_list = {BindList, edit_binds};
const char* const attach_labels[] = {"Current Material", "Select From List", "cancel", nullptr};
UikObject const attach_binds[] = {UikObj(&attach_cmd), UikObj(&attach_list_cmd),
                                  UikObj(&cancel_cmd)};
UikBindList attach_list = {BindList, attach_binds};

UikOption title = {UikObj(&title_cmd), nullptr, " MATERIAL PROPERTIES ", " ", nullptr};
UikOption add = {UikObj(&add_cmd), gbl_avail_simpage, "Add New Material", "Add a material.",
                 nullptr};
UikOption edit = {UikObj(&edit_list), gbl_avail_simpage, "Edit Material", "Edit a material.",
                  edit_labels};
UikOption attach = {UikObj(&attach_list), gbl_avail_simpage, "Attach Material To Region",
                    "Give a region a material.", attach_labels};
UikOption del = {UikObj(&delete_cmd), gbl_avail_simpage, "Delete Material",
                 "Delete a material.", nullptr};
UikOption show = {UikObj(&show_cmd), gbl_avail_simpage, "Show Regions With Material",
                  "Highlight the regions of a material.", nullptr};
UikOption ret = {UikObj(&Return), nullptr, "return", "Return to the previous page.", nullptr};
UikOption* const options[] = {&title, &add, &edit, &attach, &del, &show, &ret};

}  // namespace

// The 7 counts the entries of options; an option added there needs a new count here.
UikCluster SimMPMenu = {Cluster,     7,           bldup_hook, trdwn_hook,
                        MenuRealize, MenuDestroy, cmd_hook,   nullptr,
                        "Material Properties Menu", "Materials of the regions.", options};
