#pragma once
// The shell-crack property dialog: the fracture parameters of one crack
// tip, the kink angle and the growth increment. A test sets the answer of
// the next dialog; in a batch run the dialog answers "cancelled" at once.
#include <cstdint>

// The record the dialog edits. obj is the crack's handle, v_tip its GEO
// tip vertex; angles in degrees.
typedef struct DgbShellCrkProp {
  std::uint32_t obj;
  void* v_tip;
  float sif_KI, sif_KII, sif_k1, sif_k2;
  float T;
  float rc;
  float KIc1, KIc2;
  float nexp;        // toughness ellipse exponent
  float prop_angle;  // degrees
  float crack_inc;   // growth increment
} DgbShellCrkProp;

// The dialog's "Recalculate Angle" action.
typedef void (*DgbShellCrkCallback)(DgbShellCrkProp* prop);

// Shows the record. Accept stores the edits in *prop and answers 1; Cancel
// answers 0 and leaves the record. "Recalculate Angle" calls recalc.
int DgbBlockingShellCrk(DgbShellCrkProp* prop, DgbShellCrkCallback recalc);

// The answer of the next shell-crack dialog (once per setting): accept or
// cancel; when recalc is 1 the dialog presses "Recalculate Angle" first;
// a non-null edit replaces prop_angle, crack_inc, rc, KIc1 and KIc2 with
// its values (the other fields are not editable in the dialog).
void DgbSetShellCrkAnswer(int accept, int recalc, const DgbShellCrkProp* edit);
// How many shell-crack dialogs were shown, and the record of the last one
// as it was shown.
int DgbShellCrkCount();
const DgbShellCrkProp* DgbShellCrkLastShown();
