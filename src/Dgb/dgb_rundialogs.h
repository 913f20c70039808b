#pragma once
// The ANSYS run dialog: the settings of the finite-element growth loop,
// with Import and Export of its "FEM_Parameters" file. The solver run
// dialog is declared in dgb_runzam.h.
#include "Dgb/dgb_runfem.h"

// Shows the record's settings; Accept stores the edited ones (texts over
// 255 characters are refused and the dialog stays open) and answers 1,
// Cancel answers 0. Import and Export change the record at once, also when
// the dialog is cancelled afterwards.
int DgbBlockingRunFEM(DgbRunFEM* run);
