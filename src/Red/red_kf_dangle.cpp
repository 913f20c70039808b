// Killing a face must not leave a dangling edge.
#include "Err/err.h"
#include "Red/red_ops.h"
#include "Red/red_variant.h"

int red_kf_dangle_ok(Face* f) {
  Vertex* dangle = nullptr;
  if (red_i_homogface(f, &dangle)) return 1;
  err_assert_error(ERR_INFORMATION, "FOUND_KF_DANGLE", nullptr, ERR_NO_PARAM);
  return 0;
}
