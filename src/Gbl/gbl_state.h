#pragma once
// The program-state dispatcher: program-wide flags and settings are read and
// written only through gbl_kalvcurr (message, a1, a2). The messages and
// their numbers are in Gbl/gbl_messages.h. a1 and a2 are word-sized: a
// value, or the address of the caller's variable where a message says so.
#include <cstdint>

#include "Gbl/gbl_messages.h"

int gbl_kalvcurr(int message, intptr_t a1, intptr_t a2);

// Program initialisation: the error tables, the display segments, the
// element classes, the services the state gives the other modules, and a
// reset. Once per process.
void gbl_kalvinit();
// Empties the whole model (global tables, attribute store, topology,
// display, analysis data) and returns every setting to its default; a fresh
// analysis object named "NoResultsFile" becomes the current one.
void gbl_kalvreset();
