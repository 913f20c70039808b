// The modeller's empty database: one model, the geometry level, with its
// first region; both get their geometry-level blocks.
#include "Red/red_editops.h"
#include "Red/red_ops.h"
#include "Sas/sas_msg.h"

void red_a_mr() {
  Model* m = nullptr;
  Region* r = nullptr;
  red_m_mr(&m, &r);
  red_sas_model(MAKE_GEO_MODEL, m->a_ptr);
  red_sas_region(MAKE_GEO_REGION, r->a_ptr, nullptr);
}
