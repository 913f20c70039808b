/*
 * Keeps the switch table; ids outside 1..100 read as off.
 */
#include "debug.h"

#include <cstring>

DebugFlags debugflags;

void init_debug() { std::memset(&debugflags, 0, sizeof debugflags); }

bool debug_on(int id) {
  return id >= 1 && id <= 100 && debugflags.debug_switch[id - 1] != 0;
}
