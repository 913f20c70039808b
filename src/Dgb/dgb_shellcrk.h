#pragma once
// The shell-crack property dialog: the fracture parameters of one crack
// tip, the kink angle and the growth increment, answered like every dialog
// (dgb_hook.h; in a batch run it answers "cancelled" at once). Float items:
// 2 KI, 4 KII, 6 k1, 8 k2, 10 T, 12 rc, 14 KIc1, 16 KIc2, 18 exponent,
// 20 angle, 22 increment; buttons "Accept", "Recalculate Angle", "Cancel".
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
// answers 0. "Recalculate Angle" stores the shown values in *prop, calls
// recalc on it and shows the result, so a later Cancel keeps what the
// recalculation wrote.
int DgbBlockingShellCrk(DgbShellCrkProp* prop, DgbShellCrkCallback recalc);

// Queues the answer of the next shell-crack dialog: accept or cancel; when
// recalc is 1 "Recalculate Angle" is pressed first; a non-null edit
// replaces prop_angle, crack_inc, rc, KIc1 and KIc2 with its values.
void DgbSetShellCrkAnswer(int accept, int recalc, const DgbShellCrkProp* edit);
// How many shell-crack dialogs were shown, and the record of the last one
// as it was shown.
int DgbShellCrkCount();
const DgbShellCrkProp* DgbShellCrkLastShown();
