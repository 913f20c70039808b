// The auxiliary properties page: data tables (typed in or read from a
// file) and spring properties.
#include <cstdio>
#include <cstring>
#include <string>

#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_sim_local.h"
#include "Gbl/gbl_state.h"
#include "Sas/sas.h"
#include "Ugn/ugn_filebox.h"
#include "Ugn/ugn_hooks.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

using namespace gbl_sim_local;

// The dialog's name points into the entry, so the entry must outlive the dialog. The number of
// rows is held to 0 to 12 (-3 gives 0, 15 gives 12), and dialog rows beyond it are left untouched.
void MapGasToDgbSpdSheet(const gasSpdSheet* entry, dgbSpdSheet* dialog) {
  dialog->name = const_cast<char*>(entry->name);
  dialog->num_vals = entry->num_vals < 0 ? 0 : entry->num_vals > 12 ? 12 : entry->num_vals;
  for (int i = 0; i < dialog->num_vals; ++i) {
    dialog->stress[i] = entry->stress[i];
    dialog->strain[i] = entry->strain[i];
  }
}

void MapDgbToGasSpdSheet(const dgbSpdSheet* dialog, gasSpdSheet* entry) {
  // The dialog's name may be the entry's own.
  const std::string name = dialog->name ? dialog->name : "";
  gas_CopyName(entry->name, name.c_str());
  // The same limits as on the way out, applied again because the dialog may have changed the
  // count. Rows beyond it keep the entry's former values; num_vals decides which ones count.
  entry->num_vals = dialog->num_vals < 0 ? 0 : dialog->num_vals > 12 ? 12 : dialog->num_vals;
  for (int i = 0; i < entry->num_vals; ++i) {
    entry->stress[i] = dialog->stress[i];
    entry->strain[i] = dialog->strain[i];
  }
}

namespace {

// The data tables whose names the spring dialog shows, one per degree of
// freedom.
gasSpdSheet spring_tables[6];

}  // namespace

// Fills the dialog from a spring property. The table names point into the shared spring_tables
// array, so they hold only until the next call; the spring's own name points into entry.
void MapGasToDgbSpring(const gasSpring* entry, dgbSpring* dialog) {
  dialog->name = const_cast<char*>(entry->name);
  dialog->elem_type = entry->elem_type;
  dialog->rg_scale = entry->rg_scale;
  for (int i = 0; i < 6; ++i) {
    dialog->spring_type[i] = entry->spring_type[i];
    // Cleared first, so a key with no table shows an empty name and not one left from an earlier
    // call.
    spring_tables[i] = gasSpdSheet{};
    gas_GetSpdSheets(entry->sheet_table[i], &spring_tables[i]);
    dialog->table_name[i] = spring_tables[i].name;
  }
}

void MapDgbToGasSpring(const dgbSpring* dialog, gasSpring* entry) {
  // Copied before the entry is written, since MapGasToDgbSpring makes the dialog's name point at
  // the entry's own.
  const std::string name = dialog->name ? dialog->name : "";
  gas_CopyName(entry->name, name.c_str());
  entry->elem_type = dialog->elem_type;
  entry->rg_scale = dialog->rg_scale;
  for (int i = 0; i < 6; ++i) {
    entry->spring_type[i] = dialog->spring_type[i];
    int num = -1;
    const char* name = dialog->table_name[i];
    // The dialog knows tables by name while the entry stores keys. A missing or unknown name takes
    // the key from gas_ValidSpdSheetNum, so the -1 above is not what gets stored in that case.
    if (!name || !gas_GetSpdSheetFromName(name, &num)) num = gas_ValidSpdSheetNum();
    entry->sheet_table[i] = num;
  }
}

namespace {

// The first "<stem>%d" from n + 1 on that the table does not hold.
std::string free_name(const char* stem, int n, gasBoolean (*taken)(const char*)) {
  // Starting after the entry count usually finds a free number at once, but deletions can leave
  // higher ones in use. With tables data_1, data_3 and data_4, n is 3: data_4 is taken, so data_5
  // is returned.
  for (int k = n + 1;; ++k) {
    const std::string name = stem + std::to_string(k);
    if (!taken(name.c_str())) return name;
  }
}

// Adds the table the dialog edited unless its name is taken.
int add_sheet(const dgbSpdSheet* dialog, gasSpdSheet* sheet) {
  // The name is tested after it has been copied into the record, so the comparison uses the form
  // in which it would be stored. On refusal the table is unchanged, but *sheet already holds the
  // dialog's values.
  MapDgbToGasSpdSheet(dialog, sheet);
  if (gas_ReferenceSpdSheetName(sheet->name)) {
    refuse_name(sheet->name, "data table");
    return 0;
  }
  // The active key is passed by address, so the new table becomes the active one.
  gas_AddSpdSheets(sheet, &cur_spdsheet_num);
  return 1;
}

gasSpdSheet active_sheet() {
  gasSpdSheet sheet{};
  // When the active key finds no table, another valid one is read in its place without changing
  // the active key. If that fails too, the zeroed record is returned.
  if (!gas_GetSpdSheets(cur_spdsheet_num, &sheet)) gas_GetSpdSheets(gas_ValidSpdSheetNum(), &sheet);
  return sheet;
}

gasSpring active_spring() {
  gasSpring spring{};
  if (!gas_GetSprings(cur_spring_num, &spring)) gas_GetSprings(gas_ValidSpringNum(), &spring);
  return spring;
}

// One line of any length, without its end; false at the end of the file.
bool read_line(FILE* fp, std::string* line) {
  line->clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(fp)) != EOF) {
    any = true;
    if (c == '\n') break;
    line->push_back(char(c));
  }
  // Files with carriage returns before the line feed read the same as those without.
  if (!line->empty() && line->back() == '\r') line->pop_back();
  // An empty line in the middle of the file returns true with an empty string. A last line without
  // a line feed also counts as a line, while the end right after a line feed does not.
  return any;
}

}  // namespace

int gbl_sim_SpdSheetAddEntry() {
  // The active table serves as the template for the new one; its name and row count are replaced
  // below, so the dialog opens with a fresh name and no rows.
  gasSpdSheet sheet = active_sheet();
  int n = 0;
  gas_GetNumSpdSheets(&n);
  std::string name = free_name("data_", n, gas_ReferenceSpdSheetName);
  dgbSpdSheet dialog{};
  MapGasToDgbSpdSheet(&sheet, &dialog);
  // The name has to be set after the mapping, which points it at the template's name. The local
  // string must live until add_sheet has copied it.
  dialog.name = name.data();
  dialog.num_vals = 0;
  if (!DgbBlockingSpdSheet(&dialog)) return 0;
  return add_sheet(&dialog, &sheet);
}

int gbl_sim_ReadSpdSheetFile(const char* path, gasSpdSheet* sheet) {
  FILE* fp = std::fopen(path, "r");
  if (!fp) {
    utl_echo(" Could not open the file %s \n", path);
    return -1;
  }
  std::string line;
  char word[32] = "";
  // Reads at most 31 characters, which with the terminator fill word. The rest of the first line
  // is ignored, so numbers placed there are not read as a pair.
  if (!read_line(fp, &line) || std::sscanf(line.c_str(), "%31s", word) != 1) {
    std::fclose(fp);
    utl_echo(" The first data entry is not a valid string \n");
    utl_echo("error reading the file %s\n", path);
    return 0;
  }
  // The name is tested before any row is read, so a file whose table already exists is refused
  // without touching *sheet.
  if (gas_ReferenceSpdSheetName(word)) {
    std::fclose(fp);
    utl_echo("File already exist \n");
    utl_echo("error reading the file %s\n", path);
    return 0;
  }
  gas_CopyName(sheet->name, word);
  int n = 0;
  while (read_line(fp, &line)) {
    float stress = 0, strain = 0;
    // Each line after the first must begin with two numbers, and text after them is ignored. A
    // blank line fails this test too, even at the end of the file, and the whole file is refused.
    if (std::sscanf(line.c_str(), "%f %f", &stress, &strain) != 2) {
      std::fclose(fp);
      utl_echo("error reading the vertex file %s\n", path);
      return 0;
    }
    // Tested before storing, so a file with exactly 12 pairs is accepted and the 13th pair ends
    // the reading with the arrays still within bounds.
    if (n == 12) {
      std::fclose(fp);
      utl_echo("Exceeded limit error reading the file %s\n", path);
      return 0;
    }
    sheet->stress[n] = stress;
    sheet->strain[n] = strain;
    ++n;
  }
  // read_line returns false for a read error as well as for the end of the file. The stream must
  // be asked which it was before it is closed.
  const bool failed = std::ferror(fp) != 0;
  std::fclose(fp);
  if (failed) {
    utl_echo("error reading the file %s\n", path);
    return 0;
  }
  // The count is set only on success. After a failure *sheet may hold the new name and some of the
  // rows next to its former count.
  sheet->num_vals = n;
  return 1;
}

int gbl_sim_FileAddEntry() {
  gasSpdSheet sheet = active_sheet();
  char* path = BlockingFileBox(nullptr);
  if (!path) return 0;
  const std::string file = path;
  // The file box hands over a heap string, so it is copied and freed at once, before any of the
  // returns below.
  utl_free(path);
  const int read = gbl_sim_ReadSpdSheetFile(file.c_str(), &sheet);
  if (read == 0) return 0;
  // A file that cannot be opened still leads to the dialog, for typing the table in. The record is
  // an untouched copy of the active table then, so its rows are hidden by a zero count; its name
  // is in use, and add_sheet refuses it unless the user changes it.
  if (read < 0) sheet.num_vals = 0;
  dgbSpdSheet dialog{};
  MapGasToDgbSpdSheet(&sheet, &dialog);
  if (!DgbBlockingSpdSheet(&dialog)) return 0;
  return add_sheet(&dialog, &sheet);
}

// The edit dialog on the active data table, stored on accept.
static int gbl_sim_SpdSheetAlterEntry() {
  gasSpdSheet sheet = active_sheet();
  dgbSpdSheet dialog{};
  MapGasToDgbSpdSheet(&sheet, &dialog);
  if (!DgbBlockingSpdSheet(&dialog)) return 0;
  MapDgbToGasSpdSheet(&dialog, &sheet);
  // Stored under the same key. Springs refer to a table by key, so they need no update after a
  // change of name or values.
  gas_SetSpdSheets(&sheet, cur_spdsheet_num);
  return 1;
}

int gbl_sim_SpdSheetEditEntry() {
  const int pos = SpdSheetList();
  if (pos < 1) return 0;
  // The chosen table becomes active before the dialog opens and stays so when the dialog is
  // cancelled.
  gas_GetSpdSheetnumSpdSheets(pos, &cur_spdsheet_num);
  return gbl_sim_SpdSheetAlterEntry();
}

int gbl_sim_SpdSheetDeleteEntry() {
  static const TableOps sheets = {gas_GetNumSpdSheets, gas_GetSpdSheetnumSpdSheets,
                                  gas_DeleteSpdSheets, SpdSheetList, message_box,
                                  "Cannot delete the last remaining active entry."};
  // Afterwards cur_spdsheet_num is the table now in first position, and d is the removed key that
  // springs and materials may still hold. Both a refusal and an empty choice give a negative d.
  const int d = delete_picked(sheets, &cur_spdsheet_num);
  if (d < 0) return 0;
  // Springs that used it take the new active table.
  int ns = 0, key = -1;
  gas_GetNumSprings(&ns);
  gas_GetFirstSpring(&key);
  for (int i = 0; i < ns; ++i, gas_GetNextSpring(&key)) {
    gasSpring s{};
    if (!gas_GetSprings(key, &s)) continue;
    // A spring can use the removed table for several degrees of freedom, so all six keys are
    // checked before the record is written back once. With d = 7 and the new active key 4, keys 7,
    // 2, 7 become 4, 2, 4.
    bool changed = false;
    for (int& t : s.sheet_table)
      if (t == d) {
        t = cur_spdsheet_num;
        changed = true;
      }
    if (changed) gas_SetSprings(&s, key);
  }
  // So do the hardening curves of every material row; the entries share
  // their property records with the table, so the rows stay as they are.
  int nm = 0;
  gas_GetNumMPsTotal(&nm);
  gas_GetFirstMP(&key);
  bool changed = false;
  for (int i = 0; i < nm; ++i, gas_GetNextMP(&key)) {
    gasMatProps m{};
    if (gas_GetMPs(key, &m) && m.mp_handle && m.mp_handle->harden_num == d) {
      // The record m is a local copy, but mp_handle points to the shared properties, so this
      // assignment reaches the table without a set call.
      m.mp_handle->harden_num = cur_spdsheet_num;
      changed = true;
    }
  }
  // Those direct writes go through no table function, so the change is reported here, once for all
  // rows.
  if (changed) gbl_kalvcurr(SET_CHANGES_MADE, 0, 0);
  return 1;
}

int gbl_sim_SpringAddEntry() {
  gasSpring spring = active_spring();
  int n = 0;
  gas_GetNumSprings(&n);
  std::string name = free_name("spring_", n, gas_ReferenceSpringName);
  dgbSpring dialog{};
  MapGasToDgbSpring(&spring, &dialog);
  // Replaces the name the mapping took from the active spring; the template's other values stay as
  // starting values for the new property.
  dialog.name = name.data();
  if (!DgbBlockingSpring(&dialog)) return 0;
  MapDgbToGasSpring(&dialog, &spring);
  // Tested after the mapping, as in add_sheet, and before the add, so a refused name leaves both
  // the table and the active key alone.
  if (gas_ReferenceSpringName(spring.name)) {
    refuse_name(spring.name, "spring property");
    return 0;
  }
  gas_AddSprings(&spring, &cur_spring_num);
  return 1;
}

// The edit dialog on the active spring property, stored on accept.
static int gbl_sim_SpringAlterEntry() {
  gasSpring spring = active_spring();
  dgbSpring dialog{};
  MapGasToDgbSpring(&spring, &dialog);
  if (!DgbBlockingSpring(&dialog)) return 0;
  MapDgbToGasSpring(&dialog, &spring);
  // The key stays the same, so layers that refer to this spring property follow the edit.
  gas_SetSprings(&spring, cur_spring_num);
  return 1;
}

int gbl_sim_SpringEditEntry() {
  const int pos = SpringList();
  if (pos < 1) return 0;
  // Turns the list position into the key. As with data tables, the choice stays active when the
  // dialog is cancelled.
  gas_GetSpringnumSprings(pos, &cur_spring_num);
  return gbl_sim_SpringAlterEntry();
}

int gbl_sim_SpringDeleteEntry() {
  static const TableOps springs = {
      gas_GetNumSprings, gas_GetSpringnumSprings, gas_DeleteSprings, SpringList, message_box,
      "Cannot delete the last remaining active spring property entry."};
  const int d = delete_picked(springs, &cur_spring_num);
  if (d < 0) return 0;
  // Layers whose rivet property it was take the first spring; adhesive
  // properties stay.
  repoint_layers(&gasLP::low_rp_num, d, gas_ValidSpringNum());
  return 1;
}

// ---------------------------------------------------------------------------
// The page

namespace {

void cmd_hook(void**) { gbl_bldup_simcmd(); }
void bldup_hook(void**) { gbl_bldup_simpage(); }
void trdwn_hook(void**) { gbl_trdwn_simpage(); }

// Defines one menu command. The cast lets functions with different signatures share the command's
// function slot, so the compiler does not check them here.
#define CMD(var, print, func)                                                              \
  UikCommand var = {Command, 0, UikApplFunc(func), SetupIntrpts, CancelIntrpts, print, " ", \
                    nullptr}

UikCommand title_cmd = {Command, 0, nullptr, SetupIntrpts, CancelIntrpts,
                        "Auxiliary Properties Title command", " ", nullptr};
CMD(sheet_type_cmd, "Add new data to table", gbl_sim_SpdSheetAddEntry);
CMD(sheet_file_cmd, "Add new data to table from file", gbl_sim_FileAddEntry);
CMD(cancel_cmd, "Cancel", NoAction);
CMD(sheet_edit_cmd, "Edit entry from those available", gbl_sim_SpdSheetEditEntry);
CMD(sheet_del_cmd, "Delete entry from table", gbl_sim_SpdSheetDeleteEntry);
CMD(spring_add_cmd, "Add new entry to rivet table", gbl_sim_SpringAddEntry);
CMD(spring_edit_cmd, "Edit entry from those available", gbl_sim_SpringEditEntry);
CMD(spring_del_cmd, "Delete entry from spring table", gbl_sim_SpringDeleteEntry);
#undef CMD

// The labels and the commands below run in parallel: the label at an index belongs to the command
// at the same index. Only the labels end with a null, so a new choice must be inserted at the same
// place in both.
const char* const sheet_add_labels[] = {"Type In Data", "Read From File", "cancel", nullptr};
UikObject const sheet_add_binds[] = {UikObj(&sheet_type_cmd), UikObj(&sheet_file_cmd),
                                     UikObj(&cancel_cmd)};
UikBindList sheet_add_list = {BindList, sheet_add_binds};

UikOption title = {UikObj(&title_cmd), nullptr, " AUXILIARY PROPERTIES ", " ", nullptr};
UikOption sheet_add = {UikObj(&sheet_add_list), gbl_avail_simpage, "Add New Data Table",
                       "Type in a data table or read it from a file.", sheet_add_labels};
UikOption sheet_edit = {UikObj(&sheet_edit_cmd), gbl_avail_simpage, "Edit Data Table",
                        "Edit a data table.", nullptr};
UikOption sheet_del = {UikObj(&sheet_del_cmd), gbl_avail_simpage, "Delete Data Table",
                       "Delete a data table.", nullptr};
UikOption spring_add = {UikObj(&spring_add_cmd), gbl_avail_simpage, "Add New Spring Property",
                        "Add a spring property.", nullptr};
UikOption spring_edit = {UikObj(&spring_edit_cmd), gbl_avail_simpage, "Edit Spring Property",
                         "Edit a spring property.", nullptr};
UikOption spring_del = {UikObj(&spring_del_cmd), gbl_avail_simpage, "Delete Spring Property",
                        "Delete a spring property.", nullptr};
UikOption ret = {UikObj(&Return), nullptr, "return", "Return to the previous page.", nullptr};
// The rows in menu order; the 8 in the cluster below is their number and must change with them.
UikOption* const options[] = {&title,      &sheet_add,   &sheet_edit, &sheet_del,
                              &spring_add, &spring_edit, &spring_del, &ret};

}  // namespace

UikCluster SimAUXMenu = {Cluster,     8,           bldup_hook, trdwn_hook,
                         MenuRealize, MenuDestroy, cmd_hook,   nullptr,
                         "Auxiliary Properties Menu", "Springs and data tables.", options};
