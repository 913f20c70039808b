#pragma once
// The run dialog of the shell-analysis coupler: solution control, material
// law, constraints, crack-growth criterion and rivet patterns of the decks
// written for STAGS, with the sub-dialogs that its choices open.

typedef struct DgbRunSTAGS {
  int load_system;          // 0 load system A, 1 load system B (decks write it + 1)
  int nonlinear;            // read by no dialog or deck
  int material;             // 0 elastic, 1 plastic (stress-strain curve)
  int num_vals;             // points of the stress-strain curve (0 .. 10)
  int solution;             // 0 linear, 1 geometrically linear, 2 non-linear
  int corotation;           // 0 corotational, 1 non-corotational
  float start_load_factor;
  float load_factor_incre;
  float max_load_factor;
  int cpu_time;
  int step_cut;
  int global_contraint;     // bit 0: the degrees of freedom of fix are held at every node
  int fix[6];               // displacement x, y, z, rotation x, y, z: 0 free, 1 fixed
  int CTOA_criterion;       // bit 0: crack-tip-opening-angle criterion
  float ctoa_angle;
  float ctoa_distance;
  char* file_name;          // the model name (the dialog edits it in place)
  float stress[10];
  float strain[10];
  int rivet_pattern;        // bit 0: rivets are joined to their pattern nodes
  int rivet_ptn_opt;        // 0 rigid link, 1 rigid spring, 2 least square
  int part_through;         // bit 0: part through-layer crack
  int part_through_layer;
} DgbRunSTAGS;

// Item numbers of the run dialog.
enum {
  DGB_STAGS_LOAD_SYSTEM = 1,
  DGB_STAGS_MATERIAL = 3,
  DGB_STAGS_SOLUTION = 4,
  DGB_STAGS_CONSTRAINT = 5,
  DGB_STAGS_CTOA = 7,
  DGB_STAGS_RIVET = 8,
  DGB_STAGS_PART_THROUGH = 9,
  DGB_STAGS_FILE_NAME = 11
};

// Shows the run dialog preset from *run (file_name names a buffer of
// name_size characters). Choosing "plastic", "geom-linear" or "non-linear",
// or switching the constraint, CTOA, rivet-pattern or part-through toggle
// on opens the sub-dialog of that choice at once; an accepted sub-dialog
// writes its fields into *run at once (the run dialog's Cancel keeps them).
// Accept stores the run dialog's own values and answers 1; Cancel answers
// 0. A name longer than the buffer is refused with a message (0).
int DgbBlockingRunSTAGS(DgbRunSTAGS* run, int name_size = 80);

// The sub-dialogs, each 1 on accept and 0 on cancel.
typedef struct DgbPlastic {
  int num_vals;
  float stress[10];
  float strain[10];
} DgbPlastic;
// A sheet of 10 rows of stress and strain; rows with both cells filled
// become the points, in row order.
int DgbBlockingPlasticSpread(DgbPlastic* rec);

typedef struct DgbSolution {
  int corotation;
  float start_load_factor;
  float load_factor_incre;
  float max_load_factor;
  int cpu_time;
  int step_cut;
} DgbSolution;
int DgbBlockingSolution(DgbSolution* rec);

typedef struct DgbCtoa {
  float ctoa_angle;
  float ctoa_distance;
} DgbCtoa;
int DgbBlockingCtoa(DgbCtoa* rec);

typedef struct DgbRivetPtn {
  int rivet_ptn_opt;
} DgbRivetPtn;
int DgbBlockingRivetPtn(DgbRivetPtn* rec);

typedef struct DgbPThrough {
  int part_through_layer;
} DgbPThrough;
int DgbBlockingPThrough(DgbPThrough* rec);

typedef struct DgbFixity {
  int fixity[6];
} DgbFixity;
int DgbBlockingGlobalCon(DgbFixity* rec);

// Queues the answers of the next run dialog (and of the sub-dialogs that
// its values open): accept with these values (file_name typed when not
// null), or cancel.
void DgbSetRunSTAGSAnswer(int accept, const DgbRunSTAGS* answer);
// How many run dialogs were shown.
int DgbRunSTAGSCount();
