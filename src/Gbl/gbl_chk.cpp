// Model checks over the topology's level checks.
#include "Gbl/gbl_chk.h"

#include "Red/red.h"
#include "Red/red_chk.h"

namespace {

M_sub_type level_model(int level) {
  if (level < 0 || level > 4) level = 0;
  return static_cast<M_sub_type>(GEO_MODEL + level);
}

}  // namespace

int gbl_chk_closemodel() { return red_chk_closemodel() == 1 ? 1 : 0; }
int gbl_chk_homogfaces(int level) { return red_chk_homogfaces(level_model(level)); }
int gbl_chk_homogregions(int level) { return red_chk_homogregions(level_model(level)); }
