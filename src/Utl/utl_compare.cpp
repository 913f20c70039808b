/*
 * Orders two ints by comparing, since a subtraction could overflow.
 */
#include "Utl/utl_compare.h"

int CompareKey(const void* a, const void* b) {
  const int x = *static_cast<const int*>(a);
  const int y = *static_cast<const int*>(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}
