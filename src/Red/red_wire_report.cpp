// A failed wire-edge split or merge is reported by its result alone.
#include "Red/red_variant.h"

void red_wire_failed(Red_wire_failure) {}
