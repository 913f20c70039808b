#pragma once
// The program-state dispatcher: program-wide flags and settings are read and
// written only through gbl_kalvcurr (message, a1, a2).
#include <cstdint>

typedef enum {
  TST_SHELL_TOPOLOGY = 11,
  TST_CHANGES_MADE = 12,
  SET_CHANGES_MADE = 13,
  CLR_CHANGES_MADE = 14,
  TST_AIT_VALID = 16,
  SET_AIT_VALID = 17,
  CLR_AIT_VALID = 18,
  GET_NUM_SEGS = 101,
  SET_ANALTYPE = 140,
} Gbl_message;

int gbl_kalvcurr(int message, intptr_t a1, intptr_t a2);

// Program initialisation (error tables, graphics, element classes, reset)
// and the reset of the whole program state.
void gbl_kalvinit();
void gbl_kalvreset();
