// Volume meshes made by the meshers.
#include <cstddef>

#include "Gas/gas_local.h"

namespace {

tblHandle& T() { return gas_live.mshTB; }

const AttItemDesc mshTB_desc[] = {
    {ATT_PTRINT_TYPE, offsetof(gasMsh, msh_handle), 1, 0},
    {ATT_INT_TYPE, offsetof(gasMsh, persistent), 1, 0},
    {ATT_STRING_TYPE, offsetof(gasMsh, fname), 1, 32},
    {0, 0, 0, 0},
};

bool first_call = true;

}  // namespace

void gas_free_msh_owned(tblHandle t) {
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(t, &p, &k); more; more = tblNEXT(t, &p, &k)) {
    auto* e = static_cast<gasMsh*>(p);
    if (e->msh_handle) mshFreeRep(e->msh_handle);
    e->msh_handle = nullptr;
  }
}

void gas_InitMSH() {
  if (!first_call) gas_free_table(gas_live, &GasTables::mshTB);
  first_call = false;
  tblINIT(&T(), sizeof(gasMsh), 10);
}

// The table keeps the handle itself and frees the mesh with the entry, so the caller must not free
// it afterwards.
void gas_AddMSH(gasBoolean persistent, const char* pers_fname, mshMesh3dHandle handle,
                int* msh_num) {
  gas_changes_made();
  gasMsh e = {};
  e.msh_handle = handle;
  // Stored as exactly 1 or 0 because gas_WriteMSH and gas_read_msh compare with 1 to decide
  // whether a mesh follows.
  e.persistent = persistent ? 1 : 0;
  gas_CopyName(e.fname, pers_fname);
  gas_tbl_add(T(), &e, sizeof e, msh_num);
}

void gas_DeleteMSH(int msh_num) {
  gas_changes_made();
  gasMsh* e = gas_entry_quiet<gasMsh>(T(), msh_num);
  if (!e) return;
  // The mesh has to go first, as its handle is reached through the entry.
  if (e->msh_handle) mshFreeRep(e->msh_handle);
  tblDELETE(T(), msh_num);
}

// The mesh stays owned by the table. The handle can be null although the answer is gasTrue, as for
// a non-persistent entry read from a file.
gasBoolean gas_GetMSH(int msh_num, mshMesh3dHandle* handle) {
  gasMsh* e = gas_entry_quiet<gasMsh>(T(), msh_num);
  if (!e) return gasFalse;
  *handle = e->msh_handle;
  return gasTrue;
}

gasBoolean gas_WriteMSH(FILE* fp, gasBoolean ascii) {
  if (!gas_tbl_write(fp, T(), ascii, mshTB_desc)) return gasFalse;
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(T(), &p, &k); more; more = tblNEXT(T(), &p, &k)) {
    auto* e = static_cast<gasMsh*>(p);
    if (e->persistent != 1) continue;
    // A persistent entry without a mesh gets an empty one, so that the reader, which takes one
    // mesh for each persistent entry, stays in step.
    _mshMesh3d empty = {};
    if (!mshWrite(fp, ascii, e->msh_handle ? e->msh_handle : &empty)) return gasFalse;
  }
  return gasTrue;
}

gasBoolean gas_read_msh(FILE* fp, int ascii, const int* /*v*/, GasTables& into) {
  if (!gas_tbl_read(fp, &into.mshTB, sizeof(gasMsh), 10, ascii, mshTB_desc)) return gasFalse;
  tblPtr p;
  tblKey k;
  // Meshes follow in the order of the table entries. Non-persistent entries keep the null handle
  // that the table section gave them.
  for (tblBoolean more = tblFIRST(into.mshTB, &p, &k); more; more = tblNEXT(into.mshTB, &p, &k)) {
    auto* e = static_cast<gasMsh*>(p);
    if (e->persistent != 1) continue;
    if (!mshRead(fp, ascii, &e->msh_handle)) return gasFalse;
  }
  return gasTrue;
}

gasBoolean gas_ReadMSH(FILE* fp, gasBoolean ascii, int* /*cur_vers*/, int* file_vers) {
  return gas_read_one(fp, ascii, file_vers, gas_read_msh);
}
