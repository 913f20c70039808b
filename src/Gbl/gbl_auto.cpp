// Settings readers of the automatic crack-growth loops, and the loops'
// entry points until the loops are built.
#include "Gbl/gbl_auto.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Utl/utl_echo.h"

GblAutoLayer gbl_auto_layer;

namespace {

int not_built(const char* name) {
  utl_echo("%s: automatic crack growth is not built yet\n", name);
  return 0;
}

int layer_answer(const std::string& name, const std::string& args = "") {
  GblAutoLayer& l = gbl_auto_layer;
  l.calls.push_back(name + args);
  auto it = l.answers.find(name);
  if (it == l.answers.end() || it->second.empty()) return not_built(name.c_str());
  const int a = it->second.front();
  if (it->second.size() > 1) it->second.pop_front();
  return a;
}

void keep_loop_args(int compute_mint, int front_region, int num_resid, const float* resid2,
                    const float* resid1, int num_lc, const FracDepthData* frac, const char* job,
                    int num_delete, const char* const* delete_names) {
  GblAutoLayer& l = gbl_auto_layer;
  l.compute_mint = compute_mint;
  l.front_region = front_region;
  l.resid1.assign(resid1, resid1 + (resid1 && num_resid > 0 ? num_resid : 0));
  l.resid2.assign(resid2, resid2 + (resid2 && num_resid > 0 ? num_resid : 0));
  l.num_lc = num_lc;
  l.frac = frac;
  l.job = job ? job : "";
  l.delete_names.clear();
  for (int i = 0; i < num_delete && delete_names; ++i) l.delete_names.emplace_back(delete_names[i]);
}

}  // namespace

int gbl_auto_RunFEM() { return not_built("gbl_auto_RunFEM"); }

int gbl_auto_RunVestro(int compute_mint, int front_region, int num_resid, const float* resid2,
                       const float* resid1, int num_lc, const LoadCaseData*,
                       const FracDepthData* frac, const char* job, int num_delete,
                       const char* const* delete_names) {
  keep_loop_args(compute_mint, front_region, num_resid, resid2, resid1, num_lc, frac, job,
                 num_delete, delete_names);
  return layer_answer("gbl_auto_RunVestro");
}

int gbl_auto_GrowOneVestro(int compute_mint, int front_region, int num_resid, const float* resid2,
                           const float* resid1, int num_lc, const LoadCaseData*,
                           const FracDepthData* frac, const char* job, int num_delete,
                           const char* const* delete_names) {
  keep_loop_args(compute_mint, front_region, num_resid, resid2, resid1, num_lc, frac, job,
                 num_delete, delete_names);
  return layer_answer("gbl_auto_GrowOneVestro");
}

int gbl_auto_MeshVestro(const char* job, int compute_mint, int front_region) {
  gbl_auto_layer.job = job ? job : "";
  gbl_auto_layer.compute_mint = compute_mint;
  gbl_auto_layer.front_region = front_region;
  return layer_answer("gbl_auto_MeshVestro");
}
