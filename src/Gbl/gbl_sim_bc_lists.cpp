// What the boundary-condition and response-set dialogs ask of the
// attribute tables: the set, response-set and coordinate-system lists and
// names, the BC names by kind, showing one BC, and the response codes.
#include <cstring>
#include <string>
#include <vector>

#include "Dgb/dgb_bc.h"
#include "Dgb/dgb_mrp.h"
#include "Gas/gas.h"
#include "Gbl/gbl_sim_bc_local.h"
#include "Gbl/gbl_sim_loads.h"
#include "Pos/resp_codes.h"

using namespace gbl_sim_local;

namespace {

// Supplies the callbacks through which the boundary-condition and response-set dialogs reach the
// attribute tables without calling them directly. gbl_sim_SetDialogLists installs them in
// dgb_bc_lists and hands over the response codes, so it has to run before a dialog opens. Names
// are cut to 31 characters, and a failed lookup gives an empty one.
std::string fixed_name(const char* name) { return name ? std::string(name, strnlen(name, 31)) : ""; }

// Turns the selector's negative result into 0 and leaves *bc_setid untouched, so the caller's
// number survives a cancelled pick.
int pick_bc_set(int* bc_setid) {
  const int n = gbl_sim_select_BCSet();
  if (n < 0) return 0;
  *bc_setid = n;
  return 1;
}
std::string bc_set_name(int bc_setid) {
  gasBCSet s{};
  return gas_GetBCSet(bc_setid, &s) ? fixed_name(s.name) : std::string();
}
int pick_mrp(int* mrp_num) {
  const int n = gbl_sim_MRPSelectEntry();
  if (n < 0) return 0;
  *mrp_num = n;
  return 1;
}
std::string mrp_name(int mrp_num) {
  char* name = nullptr;
  return gas_GetMRPfname(mrp_num, &name) ? fixed_name(name) : std::string();
}
int pick_cs() {
  const int n = gbl_sim_CSSelectEntry();
  return n < 0 ? 0 : n;
}
std::string cs_name(int cs_num) {
  char name[32] = {};
  return gas_GetCSName_num(cs_num, name) ? fixed_name(name) : std::string();
}
// Gives null for an unknown kind, which names_of turns into an empty list.
const BcTable* table_of(int kind) {
  switch (kind) {
    case DGB_BC_MODEL: return &model_table;
    case DGB_BC_FACE: return &face_table;
    case DGB_BC_EDGE: return &edge_table;
    case DGB_BC_VERT: return &vert_table;
  }
  return nullptr;
}
std::vector<std::string> names_of(int kind) {
  const BcTable* t = table_of(kind);
  return t ? bc_names(*t).names : std::vector<std::string>();
}
void show_bc(int kind, int position) {
  // Indexed by kind, so the order must follow the DGB_BC_ values.
  int (*const show[4])(int) = {gbl_sim_BCShowModel, gbl_sim_BCShowFace, gbl_sim_BCShowEdge,
                               gbl_sim_BCShowVert};
  if (kind >= 0 && kind < 4) show[kind](position);
}

}  // namespace

void gbl_sim_SetDialogLists() {
  dgb_bc_lists = {pick_bc_set, bc_set_name, pick_mrp, mrp_name, pick_cs, cs_name, names_of, show_bc};
  // Static and filled once, because DgbSetRespNames receives a pointer into it; later calls pass
  // the same array.
  static std::vector<DgbRespName> codes;
  if (codes.empty())
    for (int i = 0; i < num_resp_code_table; ++i)
      codes.push_back({resp_code_table[i].resp, resp_code_table[i].resp_code});
  DgbSetRespNames(codes.data(), int(codes.size()));
}
