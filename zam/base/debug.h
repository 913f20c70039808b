// Debug switches of the solver and the process clock.
#pragma once

struct DebugFlags {
  int debug_switch[100];  // switch ids 1..100 at index id - 1
  int debug_switches_on;
};
extern DebugFlags debugflags;

void init_debug();
// True when switch id (1..100) is on.
bool debug_on(int id);

// Processor time used by the process so far, in whole seconds.
int myclock();
