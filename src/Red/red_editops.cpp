// The editing operators the upkeep calls, as records of their calls.
#include "Red/red_editops.h"

Red_editop_record& red_editop_record() {
  static Red_editop_record record;
  return record;
}

void red_editop_clear() { red_editop_record() = Red_editop_record{}; }

namespace {
void note(const char* op, void* entity, void* other = nullptr, int n = 0, float ratio = 0.0f,
          int flag = 0) {
  red_editop_record().calls.push_back({op, entity, other, n, ratio, flag});
}
}  // namespace

int red_d_locsdmregion(Face* f_geo, Region* r_geo) {
  note("red_d_locsdmregion", f_geo, r_geo);
  return 1;
}

