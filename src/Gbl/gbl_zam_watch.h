#pragma once
// The ends of solver runs started from the menu (the solver runs beside
// the program, which does not wait for it).

// Collects the solver runs that have ended, each said in the message list
// and on the console (its command file and its exit status, or the
// signal that ended it; at error level unless it exited with 0); the
// number collected. The interactive program calls it while it waits for
// events, so that no finished run stays a zombie.
int gbl_zam_collect();
// Solver runs started and not collected yet.
int gbl_zam_running();
