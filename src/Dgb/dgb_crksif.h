#pragma once
// The stress-intensity options dialog of a three-dimensional crack (and
// the blocking message box the crack code shows). Like every dialog, it
// answers a scripted answer first when a test set one; without one it
// accepts the record as it is.
#include "Dgb/dgb_message.h"

struct _DgbCrkOpt;

// Edits the stress-intensity options; 1 accepted (the record holds the
// answer), 0 cancelled (the record unchanged).
int DgbBlockingCrkSIFOpt(_DgbCrkOpt* options);
// The answer of the next options dialog (once per setting): accept with
// these options (null: as they are), or cancel.
void DgbSetCrkSIFOptAnswer(int accept, const _DgbCrkOpt* answer);
// How many options dialogs were shown.
int DgbCrkSIFOptCount();
