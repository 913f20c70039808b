#pragma once
// The run dialog of the shell-analysis coupler: solution control, material
// law, constraints, crack-growth criterion and rivet patterns of the decks
// written for STAGS.

typedef struct DgbRunSTAGS {
  int load_system;          // 0-based load system (the decks write it + 1)
  int material;             // 0 elastic, else elastic-plastic (stress-strain table)
  int num_vals;             // points of the stress-strain table (at most 10)
  int solution;             // 0 linear; 1 and up nonlinear
  int nonlinear;            // read by no deck
  int corotation;
  float start_load_factor;
  float load_factor_incre;
  float max_load_factor;
  int cpu_time;
  int step_cut;
  int global_contraint;     // 1: the degrees of freedom of fix are held at every node
  int fix[6];
  int CTOA_criterion;
  float ctoa_angle;
  float ctoa_distance;
  char* file_name;          // the model name (the dialog edits it in place)
  float stress[10];
  float strain[10];
  int rivet_pattern;        // 1: rivets are joined to their pattern nodes
  int rivet_ptn_opt;        // 0 stiff springs, 1 pattern springs, 2 least squares
  int part_through;
  int part_through_layer;
} DgbRunSTAGS;

// Shows the run dialog preset from *run (file_name names a buffer of
// name_size characters). Accept stores the edited values and answers 1;
// Cancel answers 0 and changes nothing. A batch run answers 0 at once.
int DgbBlockingRunSTAGS(DgbRunSTAGS* run, int name_size = 80);

// The answer of the next run dialog (once per setting): accept with these
// values (file_name copied when not null), or cancel.
void DgbSetRunSTAGSAnswer(int accept, const DgbRunSTAGS* answer);
// How many run dialogs were shown.
int DgbRunSTAGSCount();
