// The response-set page: adding, editing and deleting the sets of the
// global table, the conversion between a set and the MRP dialog's record,
// and the dialog's import and export.
#include <cstdio>
#include <cstring>
#include <string>

#include "Att/mrp.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_sim_loads.h"
#include "Gbl/gbl_sim_loads_local.h"
#include "Gbl/gbl_sim_local.h"
#include "Gbl/gbl_state.h"
#include "Ugn/ugn_hooks.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

using namespace gbl_sim_local;

namespace {

// Converts response sets between the global table's elcHandle, whose value rows are allocated
// separately, and the flat dgbMRP record with fixed-size value arrays that the dialog edits, and
// runs the menu commands on them. Add and Edit prepare a record, run the blocking dialog, map an
// accepted record back, hash the handle and store it. Import and export go through a file with the
// same two mappings. Edit, Delete and Select turn a 1-based list position into a set number with
// mrp_at and leave it in cur_mrp_num, the active set. Tables come zeroed from zalloc, which gives
// null for a count of 0 or less.
template <class T>
T* zalloc(int n) {
  return n > 0 ? static_cast<T*>(utl_calloc(unsigned(n), unsigned(sizeof(T)))) : nullptr;
}

// Empties a representation's tables and counts (search structures too).
void clear_rep(elcHandle* mrp) {
  // mrpFreeRep gets a copy holding the old pointers, so the caller's handle keeps its address and
  // can be reset to empty and filled again.
  elcHandle* old = zalloc<elcHandle>(1);
  *old = *mrp;
  mrpFreeRep(old);
  *mrp = elcHandle{};
}

int clamp(int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; }

}  // namespace

// Copies the tables into new arrays, so the set may be freed afterwards, but the name is not
// copied: d->name points into entry, which must outlive the record. Arrays that d held before are
// overwritten without being freed. An entry with no handle gives a record with only created and
// name set.
void MapGasToDgbMRP(gasMRPTB* entry, dgbMRP* d) {
  const elcHandle* m = entry->mrp;
  *d = dgbMRP{};
  d->created = 1;
  d->name = entry->fname;
  if (!m) return;
  d->num_nodes = m->num_nodes;
  d->num_elems = m->num_elems;
  // The record's value rows have a fixed width, so surplus codes are cut: a set with 30 codes a
  // node keeps the first 25.
  d->num_node_values = clamp(m->num_fvs_per_node, DGB_MRP_MAX_CODES);
  d->num_elem_values = clamp(m->num_fvs_per_elem, DGB_MRP_MAX_CODES);
  d->num_crk_elems = m->num_crk_elems;
  d->extrapolate = m->extrapolate;
  d->nodes = zalloc<NodePoint>(d->num_nodes);
  for (int i = 0; i < d->num_nodes; ++i)
    d->nodes[i] = {m->node_info[i].node_num, m->node_info[i].coords.x, m->node_info[i].coords.y,
                   m->node_info[i].coords.z};
  if (d->num_nodes > 0 && d->num_node_values > 0) {
    d->node_resp_codes = zalloc<int>(d->num_node_values);
    d->node_values = zalloc<NodeValues>(d->num_nodes);
    std::memcpy(d->node_resp_codes, m->node_resp_code, sizeof(int) * size_t(d->num_node_values));
    // Without a response table the loop is skipped and the values stay zero from zalloc.
    for (int i = 0; i < d->num_nodes && m->node_resp; ++i) {
      d->node_values[i].node_id = m->node_resp[i].node_num;
      d->node_values[i].real_resp = m->node_resp[i].real_resp;
      for (int k = 0; k < d->num_node_values && m->node_resp[i].resp_value; ++k)
        d->node_values[i].resp_value[k] = m->node_resp[i].resp_value[k];
    }
  }
  d->elems = zalloc<ElemData>(d->num_elems);
  for (int e = 0; e < d->num_elems; ++e) {
    const elcElemInfo& src = m->elem_info[e];
    // An element with no nodes keeps its zeroed slot, so elems and elem_values stay aligned by
    // index; MapDgbToGasMRP later drops such slots.
    if (src.num_nodes <= 0) continue;
    ElemData& dst = d->elems[e];
    dst.id = src.elem_num;
    dst.type = src.elem_type;
    dst.mat = src.mat_num;
    dst.num_nodes = clamp(src.num_nodes, DGB_MRP_MAX_ELEM_NODES);
    for (int j = 0; j < dst.num_nodes; ++j) dst.conn[j] = src.connectivity[j];
  }
  if (d->num_elems > 0 && d->num_elem_values > 0) {
    d->elem_resp_codes = zalloc<int>(d->num_elem_values);
    d->elem_values = zalloc<ElemValues>(d->num_elems);
    std::memcpy(d->elem_resp_codes, m->elem_resp_code, sizeof(int) * size_t(d->num_elem_values));
    for (int e = 0; e < d->num_elems && m->elem_resp; ++e) {
      const elcElemResp& r = m->elem_resp[e];
      d->elem_values[e].elem_id = r.elem_num;
      d->elem_values[e].real_resp = r.real_resp;
      for (int j = 0; j < clamp(r.num_nodes, DGB_MRP_MAX_ELEM_NODES) && r.resp_value; ++j)
        for (int k = 0; k < d->num_elem_values; ++k) d->elem_values[e].resp_value[j][k] = r.resp_value[j][k];
    }
  }
}

// Rebuilds the entry's handle from the record, creating the handle if there is none. The record is
// only read and still belongs to the caller. Response values are taken only when both the codes
// and the value rows are present.
void MapDgbToGasMRP(const dgbMRP* d, gasMRPTB* entry) {
  // The name is copied first because d->name may point to entry->fname itself, as it does after
  // MapGasToDgbMRP on the same entry.
  const std::string name = d->name ? d->name : "";
  gas_CopyName(entry->fname, name.c_str());
  if (!entry->mrp) entry->mrp = zalloc<elcHandle>(1);
  elcHandle* m = entry->mrp;
  // The record does not carry the tolerance, so it is saved across clear_rep, which zeroes the
  // whole handle.
  const float tol = m->tol;
  clear_rep(m);
  m->tol = tol;
  const int nv = clamp(d->num_node_values, DGB_MRP_MAX_CODES);
  const int ev = clamp(d->num_elem_values, DGB_MRP_MAX_CODES);
  m->num_nodes = d->nodes ? d->num_nodes : 0;
  m->node_info = zalloc<elcNodeInfo>(m->num_nodes);
  for (int i = 0; i < m->num_nodes; ++i)
    m->node_info[i] = {d->nodes[i].id, {d->nodes[i].x, d->nodes[i].y, d->nodes[i].z}};
  if (m->num_nodes > 0 && nv > 0 && d->node_values && d->node_resp_codes) {
    m->num_fvs_per_node = nv;
    m->node_resp_code = zalloc<int>(nv);
    std::memcpy(m->node_resp_code, d->node_resp_codes, sizeof(int) * size_t(nv));
    m->node_resp = zalloc<elcNodeResp>(m->num_nodes);
    for (int i = 0; i < m->num_nodes; ++i) {
      m->node_resp[i].node_num = d->node_values[i].node_id;
      m->node_resp[i].real_resp = d->node_values[i].real_resp;
      m->node_resp[i].resp_value = zalloc<float>(nv);
      std::memcpy(m->node_resp[i].resp_value, d->node_values[i].resp_value, sizeof(float) * size_t(nv));
    }
  }
  // Only elements with nodes are taken; the others are left out.
  int kept = 0;
  // Counted ahead of the copy because elem_info and elem_resp are allocated at exactly this size;
  // the test must match the one that skips elements in the copy loop.
  for (int e = 0; d->elems && e < d->num_elems; ++e)
    if (d->elems[e].num_nodes > 0) ++kept;
  m->num_elems = kept;
  m->elem_info = zalloc<elcElemInfo>(kept);
  const bool values = ev > 0 && d->elem_values && d->elem_resp_codes && kept > 0;
  if (values) {
    m->num_fvs_per_elem = ev;
    m->elem_resp_code = zalloc<int>(ev);
    std::memcpy(m->elem_resp_code, d->elem_resp_codes, sizeof(int) * size_t(ev));
    m->elem_resp = zalloc<elcElemResp>(kept);
  }
  // e walks the record's slots and k the packed table. With node counts 8, 0, 20, kept is 2 and
  // slot 2 lands at k = 1. Values are read at e, not k, so each element keeps its own row.
  for (int e = 0, k = 0; d->elems && e < d->num_elems; ++e) {
    const ElemData& src = d->elems[e];
    if (src.num_nodes <= 0) continue;
    const int nn = clamp(src.num_nodes, DGB_MRP_MAX_ELEM_NODES);
    elcElemInfo& dst = m->elem_info[k];
    dst.elem_num = src.id;
    dst.elem_type = src.type;
    dst.mat_num = src.mat;
    dst.num_nodes = nn;
    dst.connectivity = zalloc<int>(nn);
    std::memcpy(dst.connectivity, src.conn, sizeof(int) * size_t(nn));
    if (values) {
      elcElemResp& r = m->elem_resp[k];
      r.elem_num = d->elem_values[e].elem_id;
      r.real_resp = d->elem_values[e].real_resp;
      r.num_nodes = nn;
      r.resp_value = zalloc<float*>(nn);
      for (int j = 0; j < nn; ++j) {
        r.resp_value[j] = zalloc<float>(ev);
        std::memcpy(r.resp_value[j], d->elem_values[e].resp_value[j], sizeof(float) * size_t(ev));
      }
    }
    ++k;
  }
  m->num_crk_elems = 0;
  m->extrapolate = d->extrapolate;
}

void FreeDgbMRP(dgbMRP* d) { dgb_mrp_free(d); }

int gbl_mrpError(const char* routine, const char* message) {
  utl_echo("\nError occurred in gbl sim mrp-package, routine: %s().\n", routine);
  utl_echo("\tFailing message: %s.\n", message);
  return 0;
}

int gbl_sim_MRPwrite(const char* file, const char* name, dgbMRP* d) {
  FILE* fp = std::fopen(file, "w");
  if (!fp) {
    utl_echo("Cannot open %s for writing.\n", file);
    return 0;
  }
  gasMRPTB entry{};
  // A shallow copy that changes only the name; its arrays are still those of d and must not be
  // freed here.
  dgbMRP named = *d;
  named.name = const_cast<char*>(name ? name : d->name);
  MapDgbToGasMRP(&named, &entry);
  int ok = mrpWrite(fp, 1, entry.mrp);
  mrpFreeRep(entry.mrp);
  // Buffered output may reach the disk only at the close, so a failed close also counts as a
  // failed write.
  if (std::fclose(fp) != 0) ok = 0;
  if (!ok) utl_echo("Cannot write %s.\n", file);
  return ok;
}

int gbl_sim_MRPread(const char* file, const char* name, dgbMRP* d) {
  // Static because the record's name points into entry.fname after the return. The next read
  // overwrites that name.
  static gasMRPTB entry;
  gas_CopyName(entry.fname, name ? name : "");
  // Stays 0 on every failure below; MapGasToDgbMRP sets it to 1.
  d->created = 0;
  FILE* fp = std::fopen(file, "r");
  if (!fp) {
    utl_echo("Cannot open %s for reading.\n", file);
    return 0;
  }
  elcHandle* mrp = nullptr;
  const int ok = mrpRead(fp, 1, &mrp);
  std::fclose(fp);
  if (!ok || !mrp) return 0;
  // The dialog's record holds at most 25 codes and 20 nodes an element.
  bool fits = mrp->num_fvs_per_node <= DGB_MRP_MAX_CODES && mrp->num_fvs_per_elem <= DGB_MRP_MAX_CODES;
  // A set that is too large is refused as a whole here, since MapGasToDgbMRP would silently cut it
  // to the limits.
  for (int e = 0; fits && e < mrp->num_elems; ++e)
    fits = mrp->elem_info[e].num_nodes <= DGB_MRP_MAX_ELEM_NODES;
  if (!fits) {
    utl_echo("%s: the response set has more than %d codes or %d nodes an element.\n", file,
             DGB_MRP_MAX_CODES, DGB_MRP_MAX_ELEM_NODES);
    mrpFreeRep(mrp);
    return 0;
  }
  entry.mrp = mrp;
  MapGasToDgbMRP(&entry, d);
  mrpFreeRep(mrp);
  // The static entry must not keep a pointer to the freed set.
  entry.mrp = nullptr;
  return 1;
}

// ---------------------------------------------------------------------------
// Commands

namespace {

// Gives the set number at a 1-based list position, or -1 outside the table, so mrp_at(1) on an
// empty table is -1.
int mrp_at(int position) {
  int n = 0, num = -1;
  gas_GetNumMRP(&n);
  if (position >= 1 && position <= n) gas_GetMRPnumMRP(position, &num);
  return num;
}

NameList mrp_names() {
  NameList l;
  int n = 0;
  gas_GetNumMRP(&n);
  // Each position adds a string, empty if there is no name, so that index p - 1 in the list always
  // stands for position p.
  for (int p = 1; p <= n; ++p) {
    char* name = nullptr;
    gas_GetMRPfname(mrp_at(p), &name);
    l.names.emplace_back(name ? std::string(name, strnlen(name, 31)) : std::string());
  }
  return l;
}

// Keeps the last picked name alive after MRPList returns, since its list is local. The next pick
// replaces it, so callers copy it.
std::string chosen_name;

// The dialog's import: the record's arrays give way to the file's set.
int import_set(const char* file, const char* name, dgbMRP* d) {
  // Reads into a separate record first: when the read fails, the arrays of d are left as they were
  // and only created is cleared.
  dgbMRP read{};
  if (!gbl_sim_MRPread(file, name, &read)) {
    d->created = 0;
    return 0;
  }
  FreeDgbMRP(d);
  *d = read;
  return 1;
}
int export_set(const char* file, const char* name, dgbMRP* d) {
  return gbl_sim_MRPwrite(file, name, d);
}

}  // namespace

int MRPList(char** name) {
  const NameList l = mrp_names();
  const int pick = scroll_pick(l);
  if (pick < 0) return 0;
  chosen_name = l.names[size_t(pick)];
  if (name) *name = chosen_name.data();
  return pick + 1;
}

void GetMRPList(char*** names, int* count) { to_heap(mrp_names(), names, count); }

int gbl_sim_MRPAddEntry() {
  int n = 0;
  gas_GetNumMRP(&n);
  // With 3 sets in the table the proposal is MRP_3.mrp. After deletions that name may already
  // exist; the check after the dialog then refuses it.
  std::string proposed = "MRP_" + std::to_string(n) + ".mrp";
  dgbMRP d{};
  d.name = proposed.data();
  gbl_sim_SetDialogLists();
  if (!DgbBlockingMRP(&d, import_set, export_set)) {
    FreeDgbMRP(&d);
    return 0;
  }
  // Cut to 31 characters before the lookup, so the name tested is the name stored.
  const std::string name = std::string(d.name ? d.name : "").substr(0, 31);
  int taken = -1;
  if (gas_ReferenceMRPName(name.c_str(), &taken)) {
    refuse_name(name.c_str(), "MRP");
    FreeDgbMRP(&d);
    return 0;
  }
  gasMRPTB entry{};
  MapDgbToGasMRP(&d, &entry);
  FreeDgbMRP(&d);
  gas_HashMRP(&entry.mrp);
  gas_AddMRP(name.c_str(), entry.mrp, &cur_mrp_num);
  gbl_kalvcurr(SET_CHANGES_MADE, 0, 0);
  return 1;
}

int gbl_sim_MRPEditEntry() {
  char* listed = nullptr;
  const int pos = MRPList(&listed);
  if (pos < 1) return 0;
  const std::string name = listed;
  cur_mrp_num = mrp_at(pos);
  gasMRPTB entry{};
  if (!gas_GetMRP(cur_mrp_num, &entry.mrp) || !entry.mrp) return 0;
  gas_CopyName(entry.fname, name.c_str());
  // The hashing is undone while the tables are mapped and rebuilt. A cancelled dialog also runs on
  // to gas_HashMRP and gas_SetMRP, so the set is hashed again and stored either way.
  gas_UnHashMRP(&entry.mrp);
  dgbMRP d{};
  MapGasToDgbMRP(&entry, &d);
  gbl_sim_SetDialogLists();
  const int accepted = DgbBlockingMRP(&d, import_set, export_set);
  if (accepted) MapDgbToGasMRP(&d, &entry);
  FreeDgbMRP(&d);
  gas_HashMRP(&entry.mrp);
  // Stored under the name picked from the list, not one that an import put into the record.
  if (!gas_SetMRP(name.c_str(), entry.mrp, cur_mrp_num))
    gbl_mrpError("gbl_sim_MRPAlterEntry", "cannot alter MRP data");
  if (accepted) gbl_kalvcurr(SET_CHANGES_MADE, 0, 0);
  return accepted;
}

int gbl_sim_MRPDeleteEntry() {
  const int pos = MRPList();
  if (pos < 1) return 0;
  const int m = mrp_at(pos);
  cur_mrp_num = m;
  // A set that a boundary condition still refers to is not deleted; the refusal names the user.
  // The set stays the active one.
  const std::string user = bc_user(BC_MRP_NUM, m);
  if (!user.empty()) {
    refuse_used("MRP", user);
    return 0;
  }
  gas_DeleteMRP(m);
  // The first remaining set becomes active, or -1 when none is left.
  cur_mrp_num = mrp_at(1);
  gbl_kalvcurr(SET_CHANGES_MADE, 0, 0);
  return 1;
}

int gbl_sim_MRPSelectEntry() {
  // A cancelled pick leaves the active set unchanged.
  const int pos = MRPList();
  if (pos < 1) return -1;
  cur_mrp_num = mrp_at(pos);
  return cur_mrp_num;
}

// ---------------------------------------------------------------------------
// The page

namespace {

// These adapt the page functions, called without arguments, to the cluster's hook signature.
void cmd_hook(void**) { gbl_bldup_simcmd(); }
void bldup_hook(void**) { gbl_bldup_simpage(); }
void trdwn_hook(void**) { gbl_trdwn_simpage(); }

#define CMD(var, print, func)                                                              \
  UikCommand var = {Command, 0, UikApplFunc(func), SetupIntrpts, CancelIntrpts, print, " ", \
                    nullptr}
UikCommand title_cmd = {Command, 0, nullptr, SetupIntrpts, CancelIntrpts, "MRP Title command",
                        " ", nullptr};
CMD(add_cmd, "Add MRP", gbl_sim_MRPAddEntry);
CMD(edit_cmd, "Edit MRP", gbl_sim_MRPEditEntry);
CMD(del_cmd, "Delete MRP", gbl_sim_MRPDeleteEntry);
#undef CMD

UikOption title = {UikObj(&title_cmd), nullptr, " DEFINE MRP ", " ", nullptr};
UikOption add = {UikObj(&add_cmd), gbl_avail_simpage, "Add MRP", "Add a response set.", nullptr};
UikOption edit = {UikObj(&edit_cmd), gbl_avail_simpage, "Edit MRP", "Edit a response set.",
                  nullptr};
UikOption del = {UikObj(&del_cmd), gbl_avail_simpage, "Delete MRP", "Delete a response set.",
                 nullptr};
UikOption ret = {UikObj(&Return), nullptr, "return", "Return to the previous page.", nullptr};
UikOption* const options[] = {&title, &add, &edit, &del, &ret};

}  // namespace

// The 5 must equal the number of entries in options, the title and return lines included.
UikCluster SimMRPMenu = {Cluster,     5,           bldup_hook, trdwn_hook,
                         MenuRealize, MenuDestroy, cmd_hook,   nullptr,
                         "MRP Menu", "Response sets.", options};
