#pragma once
// The crack-growth dialogs: the growth models, the parameters of the three
// extension laws, the fit of a new crack front and the front result file;
// the growth-control record of the automatic loops (dgb_autoprop.h).
#include "Dgb/dgb_autoprop.h"
//
// Each dialog shows the record it is given and answers 1 for accept (the
// record then holds the new values) or 0 for cancel (the record unchanged),
// answered like every dialog (dgb_hook.h). Item numbers for queued answers:
// growth models 2 direction, 4 extension; power law 3 maximum extension,
// 5 b; threshold law 3 a, 5 b, 7 c; effective-K law 5 maximum extension,
// 7 b, 9 F2, 11 F3 (min_ext is carried, not shown); crack file 2 name,
// 3 the bits; front fit 1 type (choosing "user defined" opens the piece
// sheet: item 3, columns points and order), 3 order, 4 use fit, 5 edge
// division, buttons "Calculate", "Save", "Zoom Out", "Accept", "Cancel".

// "CRACK PROPAGATION MODELS": dir_model 0 "Sigma_Max", 1 "G_Max",
// 2 "S_Min", 3 "Planar", 4 "Tian"; ext_model 0 "power of K1",
// 1 "K1-K1c / K1max-K1c", 2 "K_effective".
typedef struct _DgbCrkModel {
  int dir_model;
  int ext_model;
} DgbCrkModel;

// extension = max_ext * (K1^b) / MAX(K1^b)
typedef struct _DgbCrkExtPOW {
  float max_da;
  float pow_b;
  float min_ext;
} DgbCrkExtPOW;

// extension = a * ( (K1 - c * KIc) / (KImax - c * KIc) ) ^ b
typedef struct _DgbCrkExtK1c {
  float ext_a;
  float pow_b;
  float mul_c;
  float min_ext;
} DgbCrkExtK1c;

// extension = max_ext * (K_eff^b) / MAX(K_eff^b),
// K_eff = sqrt(KI^2 + F2*KII^2 + F3*KIII^2)
typedef struct _DgbCrkExtKEff {
  float max_da;
  float pow_b;
  float F2;
  float F3;
  float min_ext;
} DgbCrkExtKEff;

// Pieces of a user-defined front fit: piece k spans num_pts[k] point
// intervals with polynomial order order[k]; made for num_points points.
typedef struct _DgbUserPoly {
  int num_points;
  int num_pieces;
  int* num_pts;
  int* order;
} DgbUserPoly;

// "FIT CURVE TO NEW CRACK FRONT": poly_type 0 "single", 1 "piecewise",
// 2 "user defined"; fixed_order the single/piecewise order; use_fit 1 to
// take the fitted curve everywhere; edge_division 0 "automatically
// resubdivide", 1 "retain edge subdivisions".
typedef struct _DgbPoly {
  int poly_type;
  int fixed_order;
  DgbUserPoly user_poly;
  int use_fit;
  int edge_division;
} DgbPoly;

// "SAVE CRACK INFORMATION TO FILE": the file name and one bit per block.
enum { DGB_CRKFILE_NAME = 256 };
typedef struct _DgbCrkFile {
  char file_name[DGB_CRKFILE_NAME];
  int save_data;
} DgbCrkFile;


int DgbBlockingCrkModel(DgbCrkModel* rec);
int DgbBlockingCrkExtPOW(DgbCrkExtPOW* rec);
int DgbBlockingCrkExtK1c(DgbCrkExtK1c* rec);
int DgbBlockingCrkExtKEff(DgbCrkExtKEff* rec);
int DgbBlockingPoly(DgbPoly* rec);
int DgbBlockingCrkFile(DgbCrkFile* rec);

// What the front fit's "Calculate" (fit and draw) and "Save" (write the
// fitted points) do with the record; null does nothing.
typedef int (*DgbPolyProc)(DgbPoly* rec);
void DgbSetPolyHelpers(DgbPolyProc calculate, DgbPolyProc save);

// Queues the answer of the next dialog of a kind: cancel (accept 0), accept
// as shown (answer null) or accept with the answer's values. A DgbPoly
// answer keeps the shown record's user pieces.
void DgbSetCrkModelAnswer(int accept, const DgbCrkModel* answer);
void DgbSetCrkExtPOWAnswer(int accept, const DgbCrkExtPOW* answer);
void DgbSetCrkExtK1cAnswer(int accept, const DgbCrkExtK1c* answer);
void DgbSetCrkExtKEffAnswer(int accept, const DgbCrkExtKEff* answer);
void DgbSetPolyAnswer(int accept, const DgbPoly* answer);
void DgbSetCrkFileAnswer(int accept, const DgbCrkFile* answer);

// How many dialogs of each kind were shown, and what the last of each was
// shown with (valid until the next dialog of that kind).
enum {
  DGB_CRK_MODEL = 0,
  DGB_CRK_EXT_POW,
  DGB_CRK_EXT_K1C,
  DGB_CRK_EXT_KEFF,
  DGB_CRK_POLY,
  DGB_CRK_FILE,
  DGB_CRK_KINDS
};
int DgbCrkGrowCount(int kind);
const DgbCrkModel* DgbCrkModelShown();
const DgbPoly* DgbPolyShown();
const DgbCrkFile* DgbCrkFileShown();
