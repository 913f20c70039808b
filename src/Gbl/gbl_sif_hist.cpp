// The stress-intensity-factor histories per crack.
#include "Gbl/gbl_sif_hist.h"

#include <map>
#include <utility>

namespace {

std::map<std::intptr_t, std::pair<std::vector<float>, std::vector<float>>>& histories() {
  static std::map<std::intptr_t, std::pair<std::vector<float>, std::vector<float>>> h;
  return h;
}

}  // namespace

void gbl_clear_sif_hist() { histories().clear(); }

int gbl_sif_hist_auto(const GblSifHistFront* front, int* count, std::vector<float>* k1,
                      std::vector<float>* delta_a) {
  *count = 0;
  k1->clear();
  delta_a->clear();
  if (front == nullptr) return 0;
  auto it = histories().find(front->crack);
  if (it == histories().end() || it->second.first.empty()) return 0;
  *k1 = it->second.first;
  *delta_a = it->second.second;
  delta_a->resize(k1->size(), 0.0f);
  *count = static_cast<int>(k1->size());
  return 1;
}

void gbl_sif_hist_store(std::intptr_t crack, const std::vector<float>& k1,
                        const std::vector<float>& delta_a) {
  histories()[crack] = {k1, delta_a};
}
