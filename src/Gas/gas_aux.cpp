// Springs (connections between shell layers) and spreadsheets (the value
// tables springs and materials refer to).
#include <cstddef>

#include "Gas/gas_local.h"

namespace {

tblHandle& S() { return gas_live.springTB; }
tblHandle& D() { return gas_live.spdsheetTB; }

// Serves both writing and reading, so a change here changes the file layout. The two last fields
// are six integers each, four bytes apart.
const AttItemDesc springTB_desc[] = {
    {ATT_STRING_TYPE, offsetof(gasSpring, name), 1, 32},
    {ATT_INT_TYPE, offsetof(gasSpring, elem_type), 1, 0},
    {ATT_FLOAT_TYPE, offsetof(gasSpring, rg_scale), 1, 0},
    {ATT_INT_TYPE, offsetof(gasSpring, spring_type), 6, 4},
    {ATT_INT_TYPE, offsetof(gasSpring, sheet_table), 6, 4},
    {0, 0, 0, 0},
};

// Stress and strain are each laid out as four triples of floats, 12 bytes apart, which makes 48
// bytes per field.
const AttItemDesc spdsheetTB_desc[] = {
    {ATT_STRING_TYPE, offsetof(gasSpdSheet, name), 1, 32},
    {ATT_INT_TYPE, offsetof(gasSpdSheet, num_vals), 1, 0},
    {ATT_FLOATV3_TYPE, offsetof(gasSpdSheet, stress), 4, 12},
    {ATT_FLOATV3_TYPE, offsetof(gasSpdSheet, strain), 4, 12},
    {0, 0, 0, 0},
};

// One flag per table, because springs and sheets are initialised by separate calls.
bool first_springs = true;
bool first_sheets = true;

}  // namespace

// Starts the table afresh with one spring, spring_1, which is expected to get key 0; any other key
// is reported. An earlier table is freed before tblINIT sets up the new one.
void gas_InitSprings() {
  if (!first_springs) gas_free_table(gas_live, &GasTables::springTB);
  first_springs = false;
  tblINIT(&S(), sizeof(gasSpring), 5);
  gasSpring s = {};
  gas_CopyName(s.name, "spring_1");
  s.rg_scale = 1000000.0f;
  int key;
  gas_AddSprings(&s, &key);
  if (key != 0) std::printf("InitSpringTB(): spring_num returned is not equal to zero.\n");
}

// Works on a local copy, so the caller's record is not changed; the key of the new entry comes
// back in *num.
void gas_AddSprings(gasSpring* spring, int* num) {
  gas_changes_made();
  gasSpring s = *spring;
  gas_CopyName(s.name, spring->name);
  gas_tbl_add(S(), &s, sizeof s, num);
}

// Replaces the whole record under the key num, so fill in every field, for instance by starting
// from gas_GetSprings.
void gas_SetSprings(gasSpring* spring, int num) {
  gas_changes_made();
  gasSpring s = *spring;
  gas_CopyName(s.name, spring->name);
  gas_tbl_replace(S(), &s, sizeof s, num);
}

void gas_DeleteSprings(int num) {
  gas_changes_made();
  tblDELETE(S(), num);
}

// Copies the record out. Edits to the copy reach the table only through gas_SetSprings.
gasBoolean gas_GetSprings(int num, gasSpring* spring) {
  gasSpring* s = gas_entry<gasSpring>(S(), num);
  if (!s) return gasFalse;
  *spring = *s;
  return gasTrue;
}

// Prints a message when the name is missing; gas_ReferenceSpringName answers the same question
// without one.
gasBoolean gas_GetSpringFromName(const char* name, int* num) {
  int k = gas_find_name(S(), offsetof(gasSpring, name), name);
  if (k < 0) {
    std::printf("gas_GetSpringFromName: invalid name \n");
    return gasFalse;
  }
  *num = k;
  return gasTrue;
}

gasBoolean gas_ReferenceSpringName(const char* name) {
  return gas_find_name(S(), offsetof(gasSpring, name), name) >= 0 ? gasTrue : gasFalse;
}

int gas_ValidSpringNum() { return gas_valid_num(S()); }
void gas_GetNumSprings(int* num) { *num = gas_count(S()); }
void gas_GetFirstSpring(int* num) { gas_first(S(), num); }
void gas_GetNextSpring(int* num) { gas_next(S(), num); }

// Maps a position to a key, giving gas_valid_num when the position has no entry.
void gas_GetSpringnumSprings(int slot, int* num) {
  int k = gas_key_at(S(), slot);
  *num = k >= 0 ? k : gas_valid_num(S());
}

gasBoolean gas_WriteSprings(FILE* fp, gasBoolean ascii) {
  return gas_tbl_write(fp, S(), ascii, springTB_desc);
}

// Fills the table in into rather than the live one, with the same record size and growth of 5 as
// gas_InitSprings.
gasBoolean gas_read_spring(FILE* fp, int ascii, const int* /*v*/, GasTables& into) {
  return gas_tbl_read(fp, &into.springTB, sizeof(gasSpring), 5, ascii, springTB_desc);
}

// Passes gas_read_spring to gas_read_one as the routine that reads the table; cur_vers is not
// used.
gasBoolean gas_ReadSprings(FILE* fp, gasBoolean ascii, int* /*cur_vers*/, int* file_vers) {
  return gas_read_one(fp, ascii, file_vers, gas_read_spring);
}

// The same start as for springs: the old table is freed, then one sheet named data_1 with no
// values is added and its key checked against 0.
void gas_InitSpdSheets() {
  if (!first_sheets) gas_free_table(gas_live, &GasTables::spdsheetTB);
  first_sheets = false;
  tblINIT(&D(), sizeof(gasSpdSheet), 5);
  gasSpdSheet s = {};
  gas_CopyName(s.name, "data_1");
  int key;
  gas_AddSpdSheets(&s, &key);
  if (key != 0) std::printf("InitSpdSheetTB(): spdsheet_num is not equal to zero.\n");
}

// The caller's sheet is copied first and stays unchanged; *num receives the key.
void gas_AddSpdSheets(gasSpdSheet* sheet, int* num) {
  gas_changes_made();
  gasSpdSheet s = *sheet;
  gas_CopyName(s.name, sheet->name);
  gas_tbl_add(D(), &s, sizeof s, num);
}

// Overwrites the full record, including both value arrays and num_vals, and keeps the key.
void gas_SetSpdSheets(gasSpdSheet* sheet, int num) {
  gas_changes_made();
  gasSpdSheet s = *sheet;
  gas_CopyName(s.name, sheet->name);
  gas_tbl_replace(D(), &s, sizeof s, num);
}

void gas_DeleteSpdSheets(int num) {
  gas_changes_made();
  tblDELETE(D(), num);
}

// Gives the caller a copy and leaves *sheet alone when the key is unknown.
gasBoolean gas_GetSpdSheets(int num, gasSpdSheet* sheet) {
  gasSpdSheet* s = gas_entry<gasSpdSheet>(D(), num);
  if (!s) return gasFalse;
  *sheet = *s;
  return gasTrue;
}

// On a miss a message is printed and *num keeps its value. Use gas_ReferenceSpdSheetName to test a
// name quietly.
gasBoolean gas_GetSpdSheetFromName(const char* name, int* num) {
  int k = gas_find_name(D(), offsetof(gasSpdSheet, name), name);
  if (k < 0) {
    std::printf("gas_GetSpdSheetFromName: invalid name \n");
    return gasFalse;
  }
  *num = k;
  return gasTrue;
}

gasBoolean gas_ReferenceSpdSheetName(const char* name) {
  return gas_find_name(D(), offsetof(gasSpdSheet, name), name) >= 0 ? gasTrue : gasFalse;
}

int gas_ValidSpdSheetNum() { return gas_valid_num(D()); }
void gas_GetNumSpdSheets(int* num) { *num = gas_count(D()); }
void gas_GetFirstSpdSheet(int* num) { gas_first(D(), num); }
void gas_GetNextSpdSheet(int* num) { gas_next(D(), num); }

// Takes a position, not a key; without an entry there, *num becomes gas_valid_num.
void gas_GetSpdSheetnumSpdSheets(int slot, int* num) {
  int k = gas_key_at(D(), slot);
  *num = k >= 0 ? k : gas_valid_num(D());
}

gasBoolean gas_WriteSpdSheets(FILE* fp, gasBoolean ascii) {
  return gas_tbl_write(fp, D(), ascii, spdsheetTB_desc);
}

// Uses the descriptor gas_WriteSpdSheets writes with, so the two stay in step.
gasBoolean gas_read_spdsheet(FILE* fp, int ascii, const int* /*v*/, GasTables& into) {
  return gas_tbl_read(fp, &into.spdsheetTB, sizeof(gasSpdSheet), 5, ascii, spdsheetTB_desc);
}

gasBoolean gas_ReadSpdSheets(FILE* fp, gasBoolean ascii, int* /*cur_vers*/, int* file_vers) {
  return gas_read_one(fp, ascii, file_vers, gas_read_spdsheet);
}
