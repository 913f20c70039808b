// The attribute commands' current table choices and group upkeep.
#include "Gbl/gbl_sim.h"

#include "Gas/gas.h"
#include "Red/red.h"

namespace {

int curr_mp = -1;
int curr_gp = -1;
int curr_spring = -1;
int curr_spdsheet = -1;

// Keeps the entries of a list whose entity still exists, in order.
template <class D>
void compact(int* n, D** list) {
  if (!list) {
    *n = 0;
    return;
  }
  int kept = 0;
  for (int i = 0; i < *n; ++i)
    if (list[i] && reinterpret_cast<Region*>(list[i])->cnt > 0) list[kept++] = list[i];
  *n = kept;
}

}  // namespace

int active_group_num = -1;
int active_cohsurf_num = -1;

void gbl_sim_SetCurrTablesMP() { curr_mp = gas_ValidMPNum(); }
void gbl_sim_SetCurrTablesGP() { curr_gp = gas_ValidGPNum(); }
void gbl_sim_SetCurrTablesAU() {
  curr_spring = gas_ValidSpringNum();
  curr_spdsheet = gas_ValidSpdSheetNum();
}

int gbl_sim_CurrMP() { return curr_mp; }
int gbl_sim_CurrGP() { return curr_gp; }
int gbl_sim_CurrSpring() { return curr_spring; }
int gbl_sim_CurrSpdSheet() { return curr_spdsheet; }

void gbl_group_rebuild() {
  int count = 0;
  gas_GetNumGroup(&count);
  if (count == 0) return;
  int key = -1;
  gas_GetFirstGroup(&key);
  for (int i = 0; i < count; ++i) {
    gasGroup g;
    if (gas_GetGroup(key, &g) && g.handle) {
      groupHandle* h = g.handle;
      compact(&h->num_reg, h->regions);
      compact(&h->num_face, h->faces);
      compact(&h->num_edge, h->edges);
      compact(&h->num_vert, h->verts);
    }
    gas_GetNextGroup(&key);
  }
}

void gbl_sim_install() {
  gas_services.set_curr_tables_mp = gbl_sim_SetCurrTablesMP;
  gas_services.set_curr_tables_gp = gbl_sim_SetCurrTablesGP;
  gas_services.set_curr_tables_au = gbl_sim_SetCurrTablesAU;
  gas_services.group_rebuild = gbl_group_rebuild;
}

void gbl_sim_SetMP(int mat_type, const char* name, const float* temp, const float* e,
                   const float* nu, const float* density) {
  gasMatProps mat{};
  int key = curr_mp;
  const bool have = key >= 0 && gas_GetMPs(key, &mat) && mat.mp_handle != nullptr;
  if (!have) gas_DefaultMP(&mat);
  mpHandle* mp = mat.mp_handle;
  mp->mat_type = mat_type;
  mp->ref_temp = *temp;
  mp->E11 = *e;
  mp->v12 = *nu;
  mp->density = *density;
  gas_CopyName(mat.name, name);
  if (have) {
    gas_SetMPs(&mat, 0, nullptr, key);
  } else if (gas_AddMPs(&mat, 0, nullptr, &key)) {
    curr_mp = key;
  }
}
