// Coordinate systems.
#include <cstddef>
#include <cstring>

#include "Gas/gas_local.h"

namespace {

// Keeps the coordinate systems in gas_live.CoordSysTB, where an entry pairs a name with a pointer
// to a system made by the cs functions. Records are copied in and out with that pointer, so the
// table and its callers share the system itself. Saving writes the table first and then the
// systems in table order, and reading relies on the same order. Readers fill a table set passed
// in, which gas_read or gas_read_one makes live only on success.
tblHandle& T() { return gas_live.CoordSysTB; }

// The pointer row makes clear_pointers blank cs_handle in the file image; the systems follow the
// table as records of their own.
const AttItemDesc CoordSysTB_desc[] = {
    {ATT_PTRINT_TYPE, offsetof(gasCoordSys, cs_handle), 1, 0},
    {ATT_STRING_TYPE, offsetof(gasCoordSys, name), 1, 32},
    {0, 0, 0, 0},
};
const AttItemDesc CoordSysTB_v2_2_desc[] = {
    {ATT_STRING_TYPE, offsetof(gasCoordSys_v2_2, name), 1, 32},
    {ATT_INT_TYPE, offsetof(gasCoordSys_v2_2, type), 1, 0},
    {ATT_FLOATV3_TYPE, offsetof(gasCoordSys_v2_2, origin), 1, 12},
    {ATT_FLOATV3_TYPE, offsetof(gasCoordSys_v2_2, local), 2, 12},
    {0, 0, 0, 0},
};

bool first_call = true;

}  // namespace

// Frees what the entries point to but not the table, which gas_free_table releases afterwards.
void gas_free_cs_owned(tblHandle t) {
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(t, &p, &k); more; more = tblNEXT(t, &p, &k)) {
    auto* c = static_cast<gasCoordSys*>(p);
    csFree(c->cs_handle);
    c->cs_handle = nullptr;
  }
}

void gas_InitCS() {
  // The first call has no earlier table to free; later calls release the old one with its systems.
  if (!first_call) gas_free_table(gas_live, &GasTables::CoordSysTB);
  first_call = false;
  tblINIT(&T(), sizeof(gasCoordSys), 1);
  gasCoordSys cs = {};
  csInit(&cs.cs_handle);
  gas_CopyName(cs.name, "default coord sys");
  int key;
  gas_AddCS(&cs, &key);
}

void gas_DefaultCS(gasCoordSys* cs) {
  gas_CopyName(cs->name, "local coord sys");
  csInit(&cs->cs_handle);
}

void gas_AddCS(gasCoordSys* cs, int* cs_num) {
  gas_changes_made();
  // A shallow copy: the new entry and the caller's record point to the same system afterwards.
  gasCoordSys c = *cs;
  gas_CopyName(c.name, cs->name);
  gas_tbl_add(T(), &c, sizeof c, cs_num);
}

void gas_SetCS(gasCoordSys* cs, int cs_num) {
  gasCoordSys c = *cs;
  gas_CopyName(c.name, cs->name);
  gas_tbl_replace(T(), &c, sizeof c, cs_num);
}

// The entry goes; its system stays with whoever still holds it.
void gas_DeleteCS(int cs_num) {
  gas_changes_made();
  tblDELETE(T(), cs_num);
}

gasBoolean gas_GetCS(int cs_num, gasCoordSys* cs) {
  gasCoordSys* c = gas_entry<gasCoordSys>(T(), cs_num);
  if (!c) return gasFalse;
  *cs = *c;
  return gasTrue;
}

// Slots count from 1. With keys 0, 2 and 5, slot 2 gives 2 and returns 1; slot 4 gives the first
// key, 0, and returns 0. An empty table gives -1.
int gas_GetCSnumCS(int slot, int* cs_num) {
  int k = gas_key_at(T(), slot);
  if (k >= 0) {
    *cs_num = k;
    return 1;
  }
  *cs_num = gas_valid_num(T());
  return 0;
}

gasBoolean gas_GetCSName(int slot, char* name) {
  int k = gas_key_at(T(), slot);
  if (k < 0) return gasFalse;
  // Copies the whole field, so name must have room for 32 bytes.
  std::memcpy(name, gas_entry<gasCoordSys>(T(), k)->name, 32);
  return gasTrue;
}

gasBoolean gas_GetCSName_num(int cs_num, char* name) {
  gasCoordSys* c = gas_entry<gasCoordSys>(T(), cs_num);
  if (!c) return gasFalse;
  std::memcpy(name, c->name, 32);
  return gasTrue;
}

void gas_GetFirstCS(int* num) { gas_first(T(), num); }
void gas_GetNextCS(int* num) { gas_next(T(), num); }
void gas_GetNumCS(int* num) { *num = gas_count(T()); }
int gas_ValidCSNum() { return gas_valid_num(T()); }

gasBoolean gas_ReferenceCSName(const char* name) {
  return gas_find_name(T(), offsetof(gasCoordSys, name), name) >= 0 ? gasTrue : gasFalse;
}

gasBoolean gas_WriteCS(FILE* fp, gasBoolean ascii) {
  if (!gas_tbl_write(fp, T(), ascii, CoordSysTB_desc)) return gasFalse;
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(T(), &p, &k); more; more = tblNEXT(T(), &p, &k)) {
    csHandle* cs = static_cast<gasCoordSys*>(p)->cs_handle;
    csHandle zero = {};
    // A null handle is written as a zeroed system, so the file holds one system per entry and the
    // reader stays in step.
    if (!csWrite(fp, ascii, cs ? cs : &zero)) return gasFalse;
  }
  return gasTrue;
}

gasBoolean gas_read_cs(FILE* fp, int ascii, const int* v, GasTables& into) {
  // Versions up to 2.2 kept the system inside the table entry: 2.2 is converted here, while 2.3
  // and 3.0 take the path below.
  if (v[0] == 2 && v[1] <= 2) {
    tblHandle old = nullptr;
    if (!gas_tbl_read(fp, &old, sizeof(gasCoordSys_v2_2), 1, ascii, CoordSysTB_v2_2_desc)) {
      tblFREE(&old);
      return gasFalse;
    }
    tblINIT(&into.CoordSysTB, sizeof(gasCoordSys), 1);
    tblPtr p;
    tblKey k;
    for (tblBoolean more = tblFIRST(old, &p, &k); more; more = tblNEXT(old, &p, &k)) {
      auto* o = static_cast<gasCoordSys_v2_2*>(p);
      gasCoordSys c = {};
      // Builds a present-day system from the old record, whose own fields end with the old table.
      csUpdate(o, &c.cs_handle);
      gas_CopyName(c.name, o->name);
      int key;
      gas_tbl_add(into.CoordSysTB, &c, sizeof c, &key);
    }
    tblFREE(&old);
    return gasTrue;
  }
  if (!gas_tbl_read(fp, &into.CoordSysTB, sizeof(gasCoordSys), 1, ascii, CoordSysTB_desc))
    return gasFalse;
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(into.CoordSysTB, &p, &k); more;
       more = tblNEXT(into.CoordSysTB, &p, &k)) {
    csHandle* cs = nullptr;
    if (!csRead(fp, ascii, &cs)) return gasFalse;
    static_cast<gasCoordSys*>(p)->cs_handle = cs;
  }
  return gasTrue;
}

gasBoolean gas_ReadCS(FILE* fp, gasBoolean ascii, int* /*cur_vers*/, int* file_vers) {
  return gas_read_one(fp, ascii, file_vers, gas_read_cs);
}
