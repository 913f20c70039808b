#pragma once
// What the table modules share: the set of tables, the generic table
// operations of the family, and the section helpers.
#include <cstddef>

#include "Gas/gas.h"

// Every table of the model. The live set is what the program works on;
// gas_read fills a second set (tables it does not read stay null) and
// moves it into the live one when every section has read.
struct GasTables {
  tblHandle matpropTB;
  tblHandle geompropTB;
  tblHandle mrpTB;
  tblHandle crkTB;
  tblHandle mshTB;
  tblHandle ModelbcTB;
  tblHandle FacebcTB;
  tblHandle EdgebcTB;
  tblHandle VertbcTB;
  tblHandle rivet_ortTB;
  tblHandle springTB;
  tblHandle spdsheetTB;
  tblHandle CoordSysTB;
  tblHandle BCSetTB;
  tblHandle cohsurfTB;
  tblHandle groupTB;
};
extern GasTables gas_live;

// Frees one table of the set with the records its entries own (null is
// ignored) and sets it to null. Cracks are sent "free".
void gas_free_table(GasTables& set, tblHandle GasTables::* table);
void gas_free_tables(GasTables& set);

void gas_changes_made();

// File versions.
bool gas_vers_at_least(const int* file_vers, int major, int minor);
bool gas_vers_is(const int* file_vers, int major, int minor);

// The table section with the pointer fields (PtrInt items of desc) written
// as 0, and read back with them null.
gasBoolean gas_tbl_write(FILE* fp, tblHandle t, int ascii, const AttItemDesc* desc);
// Reads into *t (a new table when null, of entry size, growth alloc).
gasBoolean gas_tbl_read(FILE* fp, tblHandle* t, int entry_size, int alloc, int ascii,
                        const AttItemDesc* desc);

// The family operations on a table.
template <class R>
R* gas_entry(tblHandle t, int key) {
  tblPtr p = nullptr;
  if (!t || !tblGET(t, key, &p)) return nullptr;
  return static_cast<R*>(p);
}
template <class R>
R* gas_entry_quiet(tblHandle t, int key) {
  tblPtr p = nullptr;
  if (!t || !tblVALIDKEY(t, key) || !tblGET(t, key, &p)) return nullptr;
  return static_cast<R*>(p);
}
void gas_first(tblHandle t, int* num);
void gas_next(tblHandle t, int* num);
int gas_count(tblHandle t);
int gas_valid_num(tblHandle t);
// The key of the slot-th used entry (from 1), or -1.
int gas_key_at(tblHandle t, int slot);
// The 1-based position of a key, 0 when absent.
int gas_slot_of(tblHandle t, int key);
// The first key whose name field (at offset) equals name, or -1.
int gas_find_name(tblHandle t, std::size_t offset, const char* name);

// A section read into a staging set; on success the tables it read are
// moved into the live set.
typedef gasBoolean (*GasSectionReader)(FILE* fp, int ascii, const int* file_vers, GasTables& into);
gasBoolean gas_read_one(FILE* fp, int ascii, const int* file_vers, GasSectionReader reader);
// Moves every table of staged that is not null into the live set, freeing
// what it replaces; staged is left empty.
void gas_install(GasTables& staged);

// Section readers (into a staging set) and writers of each kind.
gasBoolean gas_read_mp(FILE* fp, int ascii, const int* file_vers, GasTables& into);
gasBoolean gas_read_gp(FILE* fp, int ascii, const int* file_vers, GasTables& into);
gasBoolean gas_read_mrp(FILE* fp, int ascii, const int* file_vers, GasTables& into);
gasBoolean gas_read_crk(FILE* fp, int ascii, const int* file_vers, GasTables& into);
gasBoolean gas_read_msh(FILE* fp, int ascii, const int* file_vers, GasTables& into);
gasBoolean gas_read_bc(FILE* fp, int ascii, const int* file_vers, GasTables& into);
gasBoolean gas_read_rivet(FILE* fp, int ascii, const int* file_vers, GasTables& into);
gasBoolean gas_read_spring(FILE* fp, int ascii, const int* file_vers, GasTables& into);
gasBoolean gas_read_spdsheet(FILE* fp, int ascii, const int* file_vers, GasTables& into);
gasBoolean gas_read_cs(FILE* fp, int ascii, const int* file_vers, GasTables& into);
gasBoolean gas_read_bcset(FILE* fp, int ascii, const int* file_vers, GasTables& into);
gasBoolean gas_read_cohsurf(FILE* fp, int ascii, const int* file_vers, GasTables& into);
gasBoolean gas_read_group(FILE* fp, int ascii, const int* file_vers, GasTables& into);

// Freeing the owned records of one table's entries.
void gas_free_mp_owned(tblHandle t);
void gas_free_layers_owned(tblHandle t, std::size_t layer_offset);
void gas_free_mrp_owned(tblHandle t);
void gas_free_msh_owned(tblHandle t);
void gas_free_crk_owned(tblHandle t);
void gas_free_cs_owned(tblHandle t);
void gas_free_group_owned(tblHandle t);
void gas_free_cohsurf_owned(tblHandle t);

// Sends "fillFrontLists" to the three-dimensional cracks of the live table.
void gas_fill_front_lists();

// tblADD and tblREPLACE of a record of size bytes (the table copies whole
// slots, which may be longer).
void gas_tbl_add(tblHandle t, const void* rec, std::size_t size, int* key);
void gas_tbl_replace(tblHandle t, const void* rec, std::size_t size, int key);
