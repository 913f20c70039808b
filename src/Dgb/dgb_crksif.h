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

// The M-integral options: rings of elements (item 2), plot (item 3, bit 0),
// factors at the front ends (item 5: 0 retain, 1 ignore, 2 smooth).
typedef struct _DgbCrkMIntOpt {
  int num_rings;
  int plt;
  int end_opt;
} DgbCrkMIntOpt;
int DgbBlockingCrkMIntOpt(DgbCrkMIntOpt* options);

// The crack-front region to mesh: radius (item 2), terminate at the front
// ends (item 3, bit 0), cut length (item 5), subdivide edges (item 6,
// bit 0), rings around the front (item 8, shown only: Accept hands the
// record's value back), rings along the front (item 10), mesh the volume
// (item 11, bit 0).
typedef struct _DgbCrkReg {
  float radius;
  int chop_ends;
  int chop_length;
  int subdivide_edge;
  int num_rings_around;
  int num_rings_along;
  int mesh_volume;
} DgbCrkReg;
int DgbBlockingCrkReg(DgbCrkReg* region);
