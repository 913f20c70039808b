// Deleting the stored volume mesh of a subdomain region.
#include "Msh/msh.h"

namespace {
std::vector<struct region_desc*>& calls() {
  static std::vector<struct region_desc*> list;
  return list;
}
}  // namespace

void msh3d_delete(struct region_desc* r_sdm) { calls().push_back(r_sdm); }

const std::vector<struct region_desc*>& msh3d_delete_calls() { return calls(); }

void msh3d_delete_calls_clear() { calls().clear(); }
