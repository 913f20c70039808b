// The tables as a whole: initialisation, the model-file section, and the
// operations every kind shares.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Gas/gas_local.h"
#include "Gbl/gbl_state.h"
#include "Red/red.h"

// Holds the live tables and the operations that the different kinds of table share: walking,
// lookup by slot or name, file transfer, freeing and installing. Reading never fills the live set
// directly: section readers fill a staged GasTables, and gas_install moves its tables over only
// after the reading has succeeded. Writing and reading go through the sections in the same order,
// which the file format depends on. Entries may own further data through pointers, so tables are
// released through gas_free_table, which frees that data first.
GasTables gas_live = {};
GasServices gas_services = {};

void gas_changes_made() {
  // The hook is optional; without one, changes go unreported.
  if (red_kalvcurr) red_kalvcurr(SET_CHANGES_MADE, 0, 0);
}

void gas_CopyName(char* field, const char* name) {
  // Zeroing all 32 bytes first and copying at most 31 keeps the field terminated and leaves no old
  // bytes after the name. As the field is cleared first, name must not point into it. A null name
  // gives an empty one.
  std::memset(field, 0, 32);
  if (name) std::strncpy(field, name, 31);
}

bool gas_vers_at_least(const int* v, int major, int minor) {
  // The major number decides first: 3.0 is at least 2.2, while 2.1 is not.
  return v[0] > major || (v[0] == major && v[1] >= minor);
}

bool gas_vers_is(const int* v, int major, int minor) { return v[0] == major && v[1] == minor; }

// ---------------------------------------------------------------------------
// Family operations

void gas_first(tblHandle t, int* num) {
  tblPtr p;
  tblKey k;
  // On an empty or null table num is left as it was, so callers should set it beforehand.
  if (t && tblFIRST(t, &p, &k)) *num = k;
}

// Moves num to the key after it. At the last key num stays unchanged, so a loop must be bounded by
// gas_count and not by waiting for a change.
void gas_next(tblHandle t, int* num) {
  tblPtr p;
  tblKey k = *num;
  if (t && tblNEXT(t, &p, &k)) *num = k;
}

int gas_count(tblHandle t) { return t ? tblSIZE(t) : 0; }

// Returns the first key in table order, or -1 when there is none; other lookups use it as their
// fallback.
int gas_valid_num(tblHandle t) {
  tblPtr p;
  tblKey k;
  return t && tblFIRST(t, &p, &k) ? k : -1;
}

// Turns a position counted from 1 into a key by walking the table, since deletions can leave gaps
// in the keys. With keys 0, 3 and 4, slot 2 gives 3 and slot 4 gives -1.
int gas_key_at(tblHandle t, int slot) {
  if (!t || slot < 1) return -1;
  tblPtr p;
  tblKey k;
  int pos = 0;
  for (tblBoolean more = tblFIRST(t, &p, &k); more; more = tblNEXT(t, &p, &k))
    if (++pos == slot) return k;
  return -1;
}

// The inverse of gas_key_at. Positions start at 1, which leaves 0 to mean that the key is not
// there.
int gas_slot_of(tblHandle t, int key) {
  if (!t) return 0;
  tblPtr p;
  tblKey k;
  int pos = 0;
  for (tblBoolean more = tblFIRST(t, &p, &k); more; more = tblNEXT(t, &p, &k)) {
    ++pos;
    if (k == key) return pos;
  }
  return 0;
}

// The offset says where the name sits in an entry, so one search serves record types of different
// layout. The first match in table order wins.
int gas_find_name(tblHandle t, std::size_t offset, const char* name) {
  if (!t || !name) return -1;
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(t, &p, &k); more; more = tblNEXT(t, &p, &k))
    if (std::strcmp(static_cast<const char*>(p) + offset, name) == 0) return k;
  return -1;
}

// ---------------------------------------------------------------------------
// Table sections

namespace {

// Zeroes the pointer fields of every used slot.
void clear_pointers(tblHandle t, const AttItemDesc* desc) {
  tblPtr p;
  tblKey k;
  // Works from the descriptor alone, so an owning pointer must have an ATT_PTRINT_TYPE row to be
  // cleared. A record count of 0 is taken as 1.
  for (tblBoolean more = tblFIRST(t, &p, &k); more; more = tblNEXT(t, &p, &k))
    for (const AttItemDesc* d = desc; d->type != ATT_END_TYPE; ++d)
      if (d->type == ATT_PTRINT_TYPE)
        for (int i = 0; i < (d->record_count > 0 ? d->record_count : 1); ++i)
          std::memset(static_cast<char*>(p) + d->offset + i * d->record_size, 0,
                      sizeof(std::intptr_t));
}

}  // namespace

gasBoolean gas_tbl_write(FILE* fp, tblHandle t, int ascii, const AttItemDesc* desc) {
  tblHandle copy = nullptr;
  // Pointers are blanked in a copy because the live entries still need theirs. The copy owns
  // nothing once cleared, so a plain tblFREE is enough for it.
  tblCOPY(t, &copy);
  clear_pointers(copy, desc);
  tblBoolean ok = tblWRITE(fp, copy, ascii, desc);
  tblFREE(&copy);
  return ok ? gasTrue : gasFalse;
}

gasBoolean gas_tbl_read(FILE* fp, tblHandle* t, int entry_size, int /*alloc*/, int ascii,
                        const AttItemDesc* desc) {
  // The file gives the slots and the growth step; the table starts with
  // one slot so that a count read from the file allocates nothing before
  // the reader has checked it.
  if (!*t) tblINIT(t, entry_size, 1);
  if (!tblREAD(fp, *t, ascii, desc)) return gasFalse;
  // Addresses from a file mean nothing in this process. Clearing them also lets the section
  // readers hand a null layer table to this function, which then creates it.
  clear_pointers(*t, desc);
  return gasTrue;
}

// ---------------------------------------------------------------------------
// Sets of tables

void gas_free_table(GasTables& set, tblHandle GasTables::* member) {
  tblHandle& t = set.*member;
  // Staged sets are often only partly filled, so absent tables are skipped.
  if (!t) return;
  // Owned data must go before the table, since the pointers to it are in the entries. Tables not
  // named in this chain have no extra data freed. Face, edge and vertex conditions share one
  // offset, so layerTB must sit at the same place in all three records.
  if (member == &GasTables::matpropTB)
    gas_free_mp_owned(t);
  else if (member == &GasTables::geompropTB)
    gas_free_layers_owned(t, offsetof(gasGPs, layerTB));
  else if (member == &GasTables::mrpTB)
    gas_free_mrp_owned(t);
  else if (member == &GasTables::crkTB)
    gas_free_crk_owned(t);
  else if (member == &GasTables::mshTB)
    gas_free_msh_owned(t);
  else if (member == &GasTables::ModelbcTB)
    gas_free_layers_owned(t, offsetof(gasModelBCsTB, layerTB));
  else if (member == &GasTables::FacebcTB || member == &GasTables::EdgebcTB ||
           member == &GasTables::VertbcTB)
    gas_free_layers_owned(t, offsetof(gasFaceBCsTB, layerTB));
  else if (member == &GasTables::CoordSysTB)
    gas_free_cs_owned(t);
  else if (member == &GasTables::cohsurfTB)
    gas_free_cohsurf_owned(t);
  else if (member == &GasTables::groupTB)
    gas_free_group_owned(t);
  tblFREE(&t);
  t = nullptr;
}

namespace {

// Freeing and installing both walk this list, so a new GasTables member must be added here or it
// will be neither released nor made live.
tblHandle GasTables::* const all_tables[] = {
    &GasTables::matpropTB,  &GasTables::geompropTB,  &GasTables::mrpTB,
    &GasTables::crkTB,      &GasTables::mshTB,       &GasTables::ModelbcTB,
    &GasTables::FacebcTB,   &GasTables::EdgebcTB,    &GasTables::VertbcTB,
    &GasTables::rivet_ortTB, &GasTables::springTB,   &GasTables::spdsheetTB,
    &GasTables::CoordSysTB, &GasTables::BCSetTB,     &GasTables::cohsurfTB,
    &GasTables::groupTB,
};

}  // namespace

void gas_free_tables(GasTables& set) {
  for (auto m : all_tables) gas_free_table(set, m);
}

void gas_install(GasTables& staged) {
  for (auto m : all_tables) {
    // A table that was not read leaves its live counterpart alone. This lets gas_read_one replace
    // a single section, and older files leave the kinds they lack as they are.
    if (!(staged.*m)) continue;
    if (m == &GasTables::crkTB) {
      // The new cracks go live before the old ones are freed: a crack's
      // free unlinks the faces and edges whose crack key names it, and the
      // keys of the model just read must name the new cracks.
      GasTables old = {};
      // The old table is parked in a set of its own because gas_free_table works on a set and a
      // member.
      old.*m = gas_live.*m;
      gas_live.*m = staged.*m;
      staged.*m = nullptr;
      gas_free_table(old, m);
      continue;
    }
    gas_free_table(gas_live, m);
    gas_live.*m = staged.*m;
    // Ownership has moved to the live set; the null keeps staged from naming the same table.
    staged.*m = nullptr;
  }
}

gasBoolean gas_read_one(FILE* fp, int ascii, const int* file_vers, GasSectionReader reader) {
  GasTables staged = {};
  if (!reader(fp, ascii, file_vers, staged)) {
    gas_free_tables(staged);
    return gasFalse;
  }
  // Must be noted before gas_install, which sets staged.crkTB to null.
  bool cracks = staged.crkTB != nullptr;
  gas_install(staged);
  if (cracks) gas_fill_front_lists();
  return gasTrue;
}

// ---------------------------------------------------------------------------
// Life cycle

void gas_init() {
  // The order matters: gas_InitGPs builds a default set that asks for a valid material and spring
  // number, so materials and springs are set up before it.
  gas_InitMPs();
  gas_InitSpdSheets();
  gas_InitSprings();
  gas_InitGPs();
  gas_InitBCs();
  gas_InitBCSet();
  gas_InitRivet_orts();
  gas_InitCS();
  gas_InitCohSurf();
  gas_InitGroup();
  if (gas_services.set_curr_tables_mp) gas_services.set_curr_tables_mp();
  if (gas_services.set_curr_tables_gp) gas_services.set_curr_tables_gp();
  if (gas_services.set_curr_tables_au) gas_services.set_curr_tables_au();
  gas_InitMRP();
  gas_InitCRK();
  gas_InitMSH();
}

gasBoolean gas_write(FILE* fp, gasBoolean ascii) {
  // The chain stops at the first section that fails. Its order must match the sections table in
  // gas_read.
  return gas_WriteMPs(fp, ascii) && gas_WriteGPs(fp, ascii) && gas_WriteMRP(fp, ascii) &&
                 gas_WriteCRK(fp, ascii) && gas_WriteMSH(fp, ascii) && gas_WriteBCs(fp, ascii) &&
                 gas_WriteRivet_orts(fp, ascii) && gas_WriteSprings(fp, ascii) &&
                 gas_WriteSpdSheets(fp, ascii) && gas_WriteCS(fp, ascii) &&
                 gas_WriteBCSet(fp, ascii) && gas_WriteCohSurf(fp, ascii) &&
                 gas_WriteGroup(fp, ascii)
             ? gasTrue
             : gasFalse;
}

gasBoolean gas_read(FILE* fp, gasBoolean ascii, int* /*cur_vers*/, int* file_vers,
                    const char* fname) {
  struct Section {
    const char* name;
    GasSectionReader reader;
    int major, minor;  // the first version that holds it
  };
  // Listed in file order. The stream is read straight through, so a section in the wrong place
  // would be parsed as another kind.
  static const Section sections[] = {
      {"material", gas_read_mp, 0, 0},
      {"geometric property", gas_read_gp, 0, 0},
      {"response set", gas_read_mrp, 0, 0},
      {"crack", gas_read_crk, 0, 0},
      {"volume mesh", gas_read_msh, 2, 1},
      {"boundary condition", gas_read_bc, 2, 1},
      {"rivet orientation", gas_read_rivet, 2, 2},
      {"spring", gas_read_spring, 2, 2},
      {"spreadsheet", gas_read_spdsheet, 2, 2},
      {"coordinate system", gas_read_cs, 2, 2},
      {"named boundary condition set", gas_read_bcset, 2, 2},
      {"cohesive surface", gas_read_cohsurf, 2, 2},
      {"group", gas_read_group, 2, 2},
  };
  GasTables staged = {};
  for (const Section& s : sections) {
    // A version 2.1 file is read up to the boundary conditions, and the rest are skipped without
    // touching the stream; a 2.0 file ends after the cracks.
    if (!gas_vers_at_least(file_vers, s.major, s.minor)) continue;
    if (!s.reader(fp, ascii, file_vers, staged)) {
      std::printf("gas_read(): %s: the %s section is damaged; the tables are kept\n",
                  fname ? fname : "model file", s.name);
      // Only the staged tables are dropped, so the model in memory stays as it was before the
      // call.
      gas_free_tables(staged);
      return gasFalse;
    }
  }
  gas_install(staged);
  // Runs after the install, once the new cracks are in the live set.
  gas_fill_front_lists();
  return gasTrue;
}

void gas_tbl_add(tblHandle t, const void* rec, std::size_t size, int* key) {
  // The buffer is zero-filled and at least one table entry long. With 48-byte entries and a
  // 40-byte record, the last 8 bytes are zeros and not whatever follows rec in memory.
  std::vector<unsigned char> slot(t->entry_size > static_cast<int>(size) ? t->entry_size : size);
  std::memcpy(slot.data(), rec, size);
  tblADD(t, slot.data(), key);
}

void gas_tbl_replace(tblHandle t, const void* rec, std::size_t size, int key) {
  // Pads the record as gas_tbl_add does, but overwrites the entry under an existing key.
  std::vector<unsigned char> slot(t->entry_size > static_cast<int>(size) ? t->entry_size : size);
  std::memcpy(slot.data(), rec, size);
  tblREPLACE(t, slot.data(), key);
}
