#pragma once
// The solver run dialog: which solver program runs the command file, and
// with which options.

typedef struct DgbRunZAM {
  char* zam_file;  // name of the command file (the dialog may rewrite it)
  int solv;        // 0 iterative solution, 1 direct solution
  int core;        // 0 dense part in memory, 1 out of core
  int quad_t;      // 1 quadratic elements
  int flex;        // 1 flexibility solution
  int conform;     // 1 adds the solver option "nc"
  int stress_out;  // 0 suppresses the stress output ("nostress")
} DgbRunZAM;

// Shows the run dialog preset from *run (zam_file names a buffer of
// name_size characters). Accept stores the choices and answers 1; Cancel
// answers 0 and changes nothing. A batch run answers 0 at once.
int DgbBlockingRunZAM(DgbRunZAM* run, int name_size = 80);

// The answer of the next run dialog (once per setting): accept with these
// choices (zam_file copied when not null), or cancel.
void DgbSetRunZAMAnswer(int accept, const DgbRunZAM* answer);
// How many run dialogs were shown.
int DgbRunZAMCount();
// The record the last run dialog was preset with (its name copied; valid
// until the next run dialog).
const DgbRunZAM* DgbRunZAMLastPreset();
