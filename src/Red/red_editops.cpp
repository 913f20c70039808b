// The editing operators the upkeep calls, as records of their calls.
#include "Red/red_editops.h"

Red_editop_record& red_editop_record() {
  static Red_editop_record record;
  return record;
}

void red_editop_clear() { red_editop_record() = Red_editop_record{}; }
