#pragma once
// The J-integral and quarter-point COD options of a crack.

typedef struct _DgbCrkJIntOpt {
  int loc_opt;     // points at 0 mid-element, 1 geometry points, 2 mesh nodes
  int n_sdv;       // number of points
  float radius;    // radius of the ring points, at least 0.01
  int plt;         // bit 0: plot the points
  int pln_mode;    // 0 plane strain, 1 plane stress
} _DgbCrkJIntOpt;

// The dialog "J-Integral/QP-COD". Accept stores the options (a radius
// below 0.01 is stored as 0.01) and answers 1; Cancel answers 0.
int DgbBlockingCrkJIntOpt(_DgbCrkJIntOpt* opt);
