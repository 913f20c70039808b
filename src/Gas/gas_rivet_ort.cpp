// Rivet orientations: reference directions of rivet rows.
#include <cstddef>

#include "Gas/gas_local.h"

namespace {

tblHandle& T() { return gas_live.rivet_ortTB; }

const AttItemDesc rivet_ortTB_desc[] = {
    {ATT_STRING_TYPE, offsetof(gasRivet_ort, name), 1, 32},
    {ATT_INT_TYPE, offsetof(gasRivet_ort, rivet_ort), 1, 0},
    {ATT_FLOATV3_TYPE, offsetof(gasRivet_ort, rivet_ref), 3, 12},
    {0, 0, 0, 0},
};

bool first_call = true;

}  // namespace

void gas_InitRivet_orts() {
  if (!first_call) gas_free_table(gas_live, &GasTables::rivet_ortTB);
  first_call = false;
  tblINIT(&T(), sizeof(gasRivet_ort), 5);
}

void gas_AddRivet_orts(gasRivet_ort* rec, int* rivet_ort_num) {
  // A record with rivet_ort 0 is not stored: the caller gets -1 and the model is not marked as
  // changed.
  if (rec->rivet_ort == 0) {
    *rivet_ort_num = -1;
    return;
  }
  gas_changes_made();
  gasRivet_ort r = *rec;
  gas_CopyName(r.name, rec->name);
  gas_tbl_add(T(), &r, sizeof r, rivet_ort_num);
}

gasBoolean gas_GetRivet_orts(int rivet_ort_num, gasRivet_ort* rivet_ort) {
  // gas_AddRivet_orts hands out -1 for a record it does not store, so this number needs no lookup.
  if (rivet_ort_num == -1) return gasFalse;
  gasRivet_ort* r = gas_entry<gasRivet_ort>(T(), rivet_ort_num);
  if (!r) return gasFalse;
  *rivet_ort = *r;
  return gasTrue;
}

gasBoolean gas_WriteRivet_orts(FILE* fp, gasBoolean ascii) {
  // The descriptor has no pointer field, so the table section is complete in itself and no further
  // records follow it.
  return gas_tbl_write(fp, T(), ascii, rivet_ortTB_desc);
}

gasBoolean gas_read_rivet(FILE* fp, int ascii, const int* /*v*/, GasTables& into) {
  // Entry size and growth match gas_InitRivet_orts, so a table read from a file grows like one
  // made there.
  return gas_tbl_read(fp, &into.rivet_ortTB, sizeof(gasRivet_ort), 5, ascii, rivet_ortTB_desc);
}

gasBoolean gas_ReadRivet_orts(FILE* fp, gasBoolean ascii, int* /*cur_vers*/, int* file_vers) {
  return gas_read_one(fp, ascii, file_vers, gas_read_rivet);
}
