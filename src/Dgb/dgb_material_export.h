#pragma once
// Callbacks for export buttons of material dialogs (client data the
// DgbMP*): each asks for a file to write and writes the material there as a
// material file of its own kind (elastic or elastic-plastic, isotropic or
// orthotropic) from the record's sub-record of that kind. A refusal of the
// writer is shown in a message; cancelling the file writes nothing. The
// property dialogs of dgb_material.h carry no export button of their own.
#include <X11/Intrinsic.h>

void LeIsoExportCallback(Widget w, XtPointer client, int index);
void EpIsoExportCallback(Widget w, XtPointer client, int index);
void LeOrthoExportCallback(Widget w, XtPointer client, int index);
void EpOrthoExportCallback(Widget w, XtPointer client, int index);
