#pragma once
// FacPasteup: a printed page laid out in millimetres. A cell-grid form whose
// children's facFormX, facFormY, facFormWidth and facFormHeight are
// millimetres of the page ("facLongDimension" × "facShortDimension",
// "facOrientation" 2 upright, else across). A pasteup whose parent is not a
// pasteup shows the page at its true size on the screen with "Hardcopy" and
// "Dismiss" buttons; a pasteup inside one is an area of the same page. A
// child's "facPasteupOutline" draws rules along its edges: 1 top, 2 bottom,
// 4 left, 8 right.
#include <X11/Intrinsic.h>

#include <cstdio>

extern WidgetClass facPasteupWidgetClass;

// Writes the pasteup and everything in it as PostScript; a whole one-page
// document for a top-level pasteup.
void FacPasteupPostscript(Widget pasteup, FILE* file);
// Writes the page of the pasteup (of its parent for a nested one) to the
// named file, ".ps" added unless the name ends so; 0 when written, -1 (and
// a message) when the file cannot be opened or written.
int FacPasteupHardcopy(Widget pasteup, const char* name);
