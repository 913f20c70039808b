// The settings of the automatic crack-growth loops.
#include "Gbl/gbl_autoprop.h"

#include <cmath>
#include <string>

#include "Dgb/dgb_parmfile.h"
#include "Utl/utl_echo.h"

// Holds the growth, ZAM and FEM settings as globals, each with a flag that turns 1 once a set is
// accepted and is not cleared here. Growth settings come from a dialog, a caller's record or a
// file, and all three routes end in the list completion, which gives every step its extension and
// element count. Setters and readers return 1, or 0 on refusal, which leaves the flag as it was.
DgbAutoProp auto_prop;
namespace {
char zam_name[80] = "";
}
DgbRunZAM auto_ZAM{zam_name, 0, 0, 0, 0, 0, 0};
DgbRunFEM auto_FEM;
int model_selected = 0;
int ZAM_selected = 0;
int FEM_selected = 0;
int cur_step = 0;
int compute_MInt = 0;

namespace {

int say(const std::string& err) {
  utl_echo("%s\n", err.c_str());
  return 0;
}

}  // namespace

// Entries past the given ones are derived by the chosen option. The array pointers are fetched
// only after the reserve calls, since those may move the storage.
void gbl_auto_CompleteLists(DgbAutoProp* p) {
  const int N = p->num_steps;
  int n = p->n_max_values;
  if (n < N) DgbAutoPropReserveMaxExt(p, N);
  float* e = p->max_ext_values;
  const int ext_last = N < p->max_ext_size ? N : p->max_ext_size;
  if (p->max_ext_size >= 1) switch (p->max_ext_opt) {
      case 0:
        for (int i = 1; i < ext_last; ++i) e[i] = e[0];
        break;
      case 1:
        // Linear from the first entry, replacing later given ones: 0.1 with slope 0.02 gives 0.16
        // at i = 3.
        for (int i = 1; i < ext_last; ++i) e[i] = e[0] + float(i) * p->max_slope;
        break;
      case 2:
        // Keeps the n given entries and repeats the last one; with n = 0 there is nothing to
        // repeat.
        for (int i = n; i < ext_last && n >= 1; ++i) e[i] = e[n - 1];
        break;
      default:
        break;
    }
  n = p->n_elem_values;
  if (n < N) DgbAutoPropReserveNumElems(p, N);
  int* m = p->num_elems;
  const int elem_last = N < p->num_elems_size ? N : p->num_elems_size;
  if (p->num_elems_size >= 1) switch (p->num_elem_opt) {
      case 0:
        for (int i = 1; i < elem_last; ++i) m[i] = 0;
        break;
      case 1:
        for (int i = 1; i < elem_last; ++i) m[i] = m[0];
        break;
      case 2:
        // The cast drops the fraction: 4 with slope 0.5 gives 4, 4, 5, 5, 6.
        for (int i = 1; i < elem_last; ++i)
          m[i] = static_cast<int>(float(m[0]) + float(i) * p->elem_slope);
        break;
      case 3:
        for (int i = n; i < elem_last && n >= 1; ++i) m[i] = m[n - 1];
        break;
      default:
        break;
    }
}

int gbl_auto_CrkGrowth() {
  // Defaults are loaded only until a set has been accepted, so a later dialog starts from the
  // current settings.
  if (model_selected == 0) auto_prop = DgbAutoProp();
  if (!DgbBlockingAutoProp(&auto_prop)) return 0;
  model_selected = 1;
  gbl_auto_CompleteLists(&auto_prop);
  return 1;
}

int gbl_auto_SetCrkGrowth(const DgbAutoProp* prop) {
  if (prop == nullptr || prop->num_steps < 0 || prop->n_max_values < 1 ||
      prop->n_max_values > prop->max_ext_size || prop->n_elem_values < 1 ||
      prop->n_elem_values > prop->num_elems_size)
    return 0;
  // Work is done on a copy and swapped in last, so a refused record leaves auto_prop untouched.
  DgbAutoProp copy(*prop);
  // Only the given entries are handed over.
  DgbAutoPropSetMaxExt(&copy, prop->n_max_values, prop->max_ext_values);
  DgbAutoPropSetNumElems(&copy, prop->n_elem_values, prop->num_elems);
  gbl_auto_CompleteLists(&copy);
  DgbAutoPropSwap(&auto_prop, &copy);
  model_selected = 1;
  return 1;
}

int gbl_auto_ReadCrkGrowth(const char* path) {
  std::string err;
  if (!DgbReadCrkGrowthFile(path, DGB_PARM_BATCH, &auto_prop, &err)) return say(err);
  gbl_auto_CompleteLists(&auto_prop);
  model_selected = 1;
  return 1;
}

int gbl_auto_SetZAM(const char* path) {
  std::string err;
  if (!DgbReadZAMFile(path, DGB_PARM_BATCH, &auto_ZAM, &err)) return say(err);
  ZAM_selected = 1;
  return 1;
}

int gbl_auto_SetFEM(const DgbRunFEM* fem) {
  if (fem == nullptr || fem->executable.size() > DGB_PARM_TEXT_MAX ||
      fem->license.size() > DGB_PARM_TEXT_MAX || fem->model.size() > DGB_PARM_TEXT_MAX)
    return 0;
  auto_FEM = *fem;
  FEM_selected = 1;
  return 1;
}

int gbl_auto_ReadFEM(const char* path) {
  std::string err;
  if (!DgbReadFEMFile(path, DGB_PARM_BATCH, &auto_FEM, &err)) return say(err);
  FEM_selected = 1;
  return 1;
}

// Rounds length / size in float, with exact halves going down: 5 / 2 gives 2, 5.2 / 2 gives 3. A
// zero length or size gives 0, which also avoids the division by zero.
int nearest_int(double length, double size) {
  const float l = static_cast<float>(length);
  const float s = static_cast<float>(size);
  if (l == 0.0f || s == 0.0f) return 0;
  const float q = l / s;
  const float f = std::floor(q);
  return static_cast<int>(q - f > 0.5f ? f + 1.0f : f);
}
