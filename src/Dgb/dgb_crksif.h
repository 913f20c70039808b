#pragma once
// The stress-intensity options dialog of a three-dimensional crack (and
// the blocking message box the crack code shows), answered like every
// dialog (dgb_hook.h). Its items: 1 point option, 3 number of points,
// 4 plot, 5 plot smoothed, 6 print averages, 7 save history (bit 0 each),
// 9 factors at the ends.
#include "Dgb/dgb_message.h"

// The stress-intensity options of a three-dimensional crack: pt_opt 0
// points on geometry edges, 1 along mesh edges; n_sdv the number of points;
// plt, pltsmooth, avg_Ks, save_sifs bit 0 each (plot, plot smoothed, print
// averages, save the history); end_sifs_option 0 retain, 1 ignore,
// 2 smooth the factors at the front ends.
typedef struct _DgbCrkOpt {
  int pt_opt;
  int n_sdv;
  int plt;
  int pltsmooth;
  int avg_Ks;
  int save_sifs;
  int end_sifs_option;
} DgbCrkOpt;

// Edits the stress-intensity options; 1 accepted (the record holds the
// answer), 0 cancelled (the record unchanged).
int DgbBlockingCrkSIFOpt(_DgbCrkOpt* options);
// Queues the answer of the next options dialog: accept with these options
// (null: as they are shown), or cancel.
void DgbSetCrkSIFOptAnswer(int accept, const _DgbCrkOpt* answer);
// How many options dialogs were shown.
int DgbCrkSIFOptCount();
