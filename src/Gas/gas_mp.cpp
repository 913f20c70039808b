// Materials: named property records; a material's temperature-dependent
// property sets are further entries of the same name with ref_mat set.
#include <cstddef>
#include <cstring>

#include "Gas/gas_local.h"
#include "Utl/utl_mem.h"

namespace {

tblHandle& T() { return gas_live.matpropTB; }

const AttItemDesc mpTB_desc[] = {
    {ATT_PTRINT_TYPE, offsetof(gasMatProps, mp_handle), 1, 0},
    {ATT_STRING_TYPE, offsetof(gasMatProps, name), 1, 32},
    {0, 0, 0, 0},
};

#define V21(f) {ATT_FLOAT_TYPE, offsetof(gasMatProps_v2_1, f), 1, 0}
#define I21(f) {ATT_INT_TYPE, offsetof(gasMatProps_v2_1, f), 1, 0}
// The field offsets come from the struct of the old file version and not from gasMatProps, because
// these files hold the property values inside the table record.
const AttItemDesc mpTB_v2_1_desc[] = {
    {ATT_STRING_TYPE, offsetof(gasMatProps_v2_1, name), 1, 32},
    I21(mat_type), V21(E11), V21(E22), V21(E33), V21(G12), V21(G23), V21(G31), V21(v12),
    V21(v23), V21(v13), V21(sigma_eff), I21(harden_num), V21(kIc1), V21(kIc2), V21(CTOAc1),
    V21(CTOAc2), V21(CTOAc1_Init), V21(CTOAc2_Init), V21(density), V21(alpha11),
    V21(ref_temp), I21(ref_mat), {0, 0, 0, 0},
};
#define V22(f) {ATT_FLOAT_TYPE, offsetof(gasMatProps_v2_2, f), 1, 0}
#define I22(f) {ATT_INT_TYPE, offsetof(gasMatProps_v2_2, f), 1, 0}
const AttItemDesc mpTB_v2_2_desc[] = {
    {ATT_STRING_TYPE, offsetof(gasMatProps_v2_2, name), 1, 32},
    I22(mat_type), V22(E11), V22(E22), V22(E33), V22(G12), V22(G23), V22(G31), V22(v12),
    V22(v23), V22(v13), V22(sigma_eff), I22(harden_num), V22(kIc1), V22(kIc2), V22(CTOAc1),
    V22(CTOAc2), V22(CTOAc1_Init), V22(CTOAc2_Init), V22(density), V22(alpha11),
    V22(alpha22), V22(alpha33), V22(therm_cond11), V22(therm_cond22), V22(therm_cond33),
    V22(spec_heat), V22(enthalpy), V22(ref_temp), I22(ref_mat), {0, 0, 0, 0},
};

bool first_call = true;

gasMatProps* entry(int key) { return gas_entry<gasMatProps>(T(), key); }

// A base material has ref_mat 0. An entry without a property record counts as base too, so it
// still takes a slot in the numbering.
bool is_base(const gasMatProps* m) { return !m->mp_handle || m->mp_handle->ref_mat == 0; }

bool too_many(int num_temp, const char* fn) {
  if (num_temp <= GAS_MAX_TEMP_SETS) return false;
  std::printf("%s(): a material holds at most %d temperature sets, not %d\n", fn,
              GAS_MAX_TEMP_SETS, num_temp);
  return true;
}

// The copy is shallow: the entry takes over the caller's mp_handle pointer, which is later
// released through the table. The caller must not free it after adding.
void add_copy(const gasMatProps* rec, int* key) {
  gasMatProps e = *rec;
  gas_CopyName(e.name, rec->name);
  gas_tbl_add(T(), &e, sizeof e, key);
}

}  // namespace

void gas_free_mp_owned(tblHandle t) {
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(t, &p, &k); more; more = tblNEXT(t, &p, &k)) {
    auto* m = static_cast<gasMatProps*>(p);
    mpFree(m->mp_handle);
    m->mp_handle = nullptr;
  }
}

void gas_InitMPs() {
  if (!first_call) gas_free_table(gas_live, &GasTables::matpropTB);
  first_call = false;
  tblINIT(&T(), sizeof(gasMatProps), 1);
  gasMatProps steel = {};
  mpInit(&steel.mp_handle);
  gas_CopyName(steel.name, "steel");
  int key;
  // The table takes over steel.mp_handle here, so it is not freed locally. With no temperature
  // sets the null array is never read.
  gas_AddMPs(&steel, 0, nullptr, &key);
}

void gas_DefaultMP(gasMatProps* mat) {
  gas_CopyName(mat->name, "mat_#");
  mpInit(&mat->mp_handle);
}

gasBoolean gas_AddMPs(gasMatProps* mat_props, int num_temp, gasMatProps* temp_data, int* mat_num) {
  // Checked before the change mark and the first add, so a refused call leaves the table as it
  // was.
  if (too_many(num_temp, "gas_AddMPs")) return gasFalse;
  gas_changes_made();
  add_copy(mat_props, mat_num);
  int key;
  for (int i = 0; i < num_temp; ++i) add_copy(&temp_data[i], &key);
  return gasTrue;
}

gasBoolean gas_SetMPs(gasMatProps* mat_props, int num_temp, gasMatProps* temp_data, int mat_num) {
  if (too_many(num_temp, "gas_SetMPs")) return gasFalse;
  gasMatProps e = *mat_props;
  gas_CopyName(e.name, mat_props->name);
  gas_tbl_replace(T(), &e, sizeof e, mat_num);
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(T(), &p, &k); more; more = tblNEXT(T(), &p, &k)) {
    auto* m = static_cast<gasMatProps*>(p);
    if (m->mp_handle && m->mp_handle->ref_mat == 1 && std::strcmp(m->name, e.name) == 0)
      tblDELETE(T(), k);
  }
  int key;
  for (int i = 0; i < num_temp; ++i) add_copy(&temp_data[i], &key);
  gas_changes_made();
  return gasTrue;
}

// Removes the whole family: every entry that shares the name of mat_num goes, base or temperature
// set. For a steel entry with two sets, three entries are removed, and the result is the same when
// mat_num is the key of one of the sets.
void gas_DeleteMPs(int mat_num) {
  gas_changes_made();
  gasMatProps* m = entry(mat_num);
  if (!m) return;
  // The name is copied out because the loop still needs it after tblDELETE has dropped the entry
  // it came from.
  char name[32];
  std::memcpy(name, m->name, 32);
  mpFree(m->mp_handle);
  tblDELETE(T(), mat_num);
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(T(), &p, &k); more; more = tblNEXT(T(), &p, &k)) {
    auto* o = static_cast<gasMatProps*>(p);
    if (std::strcmp(o->name, name) == 0) {
      mpFree(o->mp_handle);
      tblDELETE(T(), k);
    }
  }
}

// The copy shares mp_handle with the table entry, so the caller must not free it, and it is valid
// only as long as the entry keeps that record.
gasBoolean gas_GetMPs(int mat_num, gasMatProps* mat) {
  gasMatProps* m = entry(mat_num);
  if (!m) return gasFalse;
  *mat = *m;
  return gasTrue;
}

// Collects the temperature sets that carry the name of ref_mat, up to the limit that gas_AddMPs
// enforces for one call. The array is allocated at full size even when n ends as 0, and it passes
// to the caller; its elements still share their mp_handle with the table.
int gas_GetMPs_Temp(gasMatProps ref_mat, int* num_temp, gasMatProps** temp_data) {
  auto* out = static_cast<gasMatProps*>(utl_calloc(GAS_MAX_TEMP_SETS, sizeof(gasMatProps)));
  int n = 0;
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(T(), &p, &k); more && n < GAS_MAX_TEMP_SETS;
       more = tblNEXT(T(), &p, &k)) {
    auto* m = static_cast<gasMatProps*>(p);
    if (!is_base(m) && std::strcmp(m->name, ref_mat.name) == 0) out[n++] = *m;
  }
  *temp_data = out;
  *num_temp = n;
  return n;
}

// Looks at base entries only, since temperature sets repeat the name and could give the key of a
// single set instead. mat_num is untouched when nothing matches.
gasBoolean gas_GetMPFromName(const char* name, int* mat_num) {
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(T(), &p, &k); more; more = tblNEXT(T(), &p, &k)) {
    auto* m = static_cast<gasMatProps*>(p);
    if (is_base(m) && std::strcmp(m->name, name) == 0) {
      *mat_num = k;
      return gasTrue;
    }
  }
  return gasFalse;
}

// Unlike gas_GetMPFromName, this also accepts a name found on a temperature set.
gasBoolean gas_ReferenceMPName(const char* name) {
  return gas_find_name(T(), offsetof(gasMatProps, name), name) >= 0 ? gasTrue : gasFalse;
}

void gas_GetFirstMP(int* num) { gas_first(T(), num); }
void gas_GetNextMP(int* num) { gas_next(T(), num); }
int gas_ValidMPNum() { return gas_valid_num(T()); }
void gas_GetNumMPsTotal(int* num) { *num = gas_count(T()); }

void gas_GetNumMPs(int* num) {
  int n = 0;
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(T(), &p, &k); more; more = tblNEXT(T(), &p, &k))
    if (is_base(static_cast<gasMatProps*>(p))) ++n;
  *num = n;
}

// Slots number the base materials from 1 in table order and skip temperature sets: with steel, a
// steel set and a second base material, slot 2 is the third entry. A slot out of range gives the
// result of gas_valid_num.
void gas_GetMatnumMPs(int slot, int* mat_num) {
  int pos = 0;
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(T(), &p, &k); more; more = tblNEXT(T(), &p, &k))
    if (is_base(static_cast<gasMatProps*>(p)) && ++pos == slot) {
      *mat_num = k;
      return;
    }
  *mat_num = gas_valid_num(T());
}

// The inverse of gas_GetMatnumMPs. A key that is absent or belongs to a temperature set gives slot
// 1.
void gas_GetSlotMPs(int mat_num, int* slot) {
  int pos = 0;
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(T(), &p, &k); more; more = tblNEXT(T(), &p, &k)) {
    if (!is_base(static_cast<gasMatProps*>(p))) continue;
    ++pos;
    if (k == mat_num) {
      *slot = pos;
      return;
    }
  }
  *slot = 1;
}

gasBoolean gas_WriteMPs(FILE* fp, gasBoolean ascii) {
  if (!gas_tbl_write(fp, T(), ascii, mpTB_desc)) return gasFalse;
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(T(), &p, &k); more; more = tblNEXT(T(), &p, &k)) {
    mpHandle* mp = static_cast<gasMatProps*>(p)->mp_handle;
    // An entry without a record is written with a zeroed one, because gas_read_mp expects one
    // property record for each table entry, in the same order.
    mpHandle dflt = {};
    if (!mpWrite(fp, ascii, mp ? mp : &dflt)) return gasFalse;
  }
  return gasTrue;
}

namespace {

// A table of old records converted entry by entry into a new material table.
template <class Old>
gasBoolean read_old(FILE* fp, int ascii, const AttItemDesc* desc, tblHandle& into,
                    void (*update)(Old*, mpHandle**)) {
  // The old table is only a stopover: update turns each of its records into a property record for
  // the new table, and then it is freed.
  tblHandle old = nullptr;
  if (!gas_tbl_read(fp, &old, sizeof(Old), 1, ascii, desc)) {
    tblFREE(&old);
    return gasFalse;
  }
  tblINIT(&into, sizeof(gasMatProps), 1);
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(old, &p, &k); more; more = tblNEXT(old, &p, &k)) {
    Old* o = static_cast<Old*>(p);
    gasMatProps m = {};
    update(o, &m.mp_handle);
    gas_CopyName(m.name, o->name);
    int key;
    gas_tbl_add(into, &m, sizeof m, &key);
  }
  tblFREE(&old);
  return gasTrue;
}

}  // namespace

gasBoolean gas_read_mp(FILE* fp, int ascii, const int* v, GasTables& into) {
  if (gas_vers_is(v, 2, 1))
    return read_old<gasMatProps_v2_1>(fp, ascii, mpTB_v2_1_desc, into.matpropTB, mp1Update);
  if (gas_vers_is(v, 2, 2))
    return read_old<gasMatProps_v2_2>(fp, ascii, mpTB_v2_2_desc, into.matpropTB, mp2Update);
  // Versions 2.1 and 2.2 are dealt with above, so this catches files older than 2.1. Nothing is
  // read for them and the staged table stays null, which keeps the live materials.
  if (!gas_vers_at_least(v, 2, 2)) return gasTrue;
  if (!gas_tbl_read(fp, &into.matpropTB, sizeof(gasMatProps), 1, ascii, mpTB_desc))
    return gasFalse;
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(into.matpropTB, &p, &k); more;
       more = tblNEXT(into.matpropTB, &p, &k)) {
    mpHandle* mp = nullptr;
    if (!mpRead(fp, ascii, &mp)) return gasFalse;
    static_cast<gasMatProps*>(p)->mp_handle = mp;
  }
  return gasTrue;
}

gasBoolean gas_ReadMPs(FILE* fp, gasBoolean ascii, int* /*cur_vers*/, int* file_vers) {
  return gas_read_one(fp, ascii, file_vers, gas_read_mp);
}
