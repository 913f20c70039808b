/*
 * Tests elements against bit sets of materials, geometric properties and layers. A matching
 * material alone admits an element; otherwise the property and layer sets decide together.
 */
#include "Gsw/gsw_filter.h"

#include "Ait/Ait.h"
#include "Ait/ait_props.h"
#include "Gas/gas.h"

int gsw_FilterHas(const uint32_t set[4], int k) {
  // The range check also keeps the word index within 0 to 3 and the shift from going negative: k =
  // 37 is bit 5 of word 2.
  if (k < 0 || k > 63) return 0;
  return (set[k / 16] >> (k % 32)) & 1u;
}

void gsw_FilterAdd(uint32_t set[4], int k) {
  if (k < 0 || k > 63) return;
  set[k / 16] |= 1u << (k % 32);
}

int gsw_FilterEmpty(const uint32_t set[4]) {
  return !set[0] && !set[1] && !set[2] && !set[3];
}

namespace {

// Whether the property number of the element, from 1 to count, is a
// member of the set.
int NumberIn(const uint32_t set[4], int number, int count) {
  return number >= 1 && number <= count && gsw_FilterHas(set, number - 1);
}

}  // namespace

int gsw_ChkElement(int e, const uint32_t mp_chk[4], const uint32_t gp_chk[4],
                   const uint32_t ly_chk[4]) {
  int mp_empty = gsw_FilterEmpty(mp_chk), gp_empty = gsw_FilterEmpty(gp_chk),
      ly_empty = gsw_FilterEmpty(ly_chk);
  if (mp_empty && gp_empty && ly_empty) return 1;
  if (!mp_empty) {
    int count = 0, mat = 0;
    gas_GetNumMPs(&count);
    if (AitGetMatPropNum(e, &mat) == AIT_OK && NumberIn(mp_chk, mat, count)) return 1;
  }
  // Reaching this with no other set given means a material set was given and did not match.
  if (gp_empty && ly_empty) return 0;
  int gp_ok = 1, ly_ok = 1;
  if (!gp_empty) {
    int count = 0, gp = 0;
    gas_GetNumGPs(&count);
    gp_ok = AitGetGeomPropNum(e, &gp) == AIT_OK && NumberIn(gp_chk, gp, count);
  }
  if (!ly_empty) ly_ok = gsw_FilterHas(ly_chk, AitElemLayer(e));
  return gp_ok && ly_ok;
}
