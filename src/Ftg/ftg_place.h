#pragma once
// Placement of the small fatigue dialogs.
#include "Dgb/dgb_form.h"

// On the screen, puts the dialog's frame 20 pixels above and left of the
// pointer (relative to toplevel); does nothing headless or in a batch run.
void FtgPlaceAtPointer(DgbForm* f);
