#pragma once
// FacList: a faceted list of text lines under an optional centred heading,
// each line optionally preceded by a check mark. FacSelector: the pop-up
// choice built on it; it outlines the line under the pointer and calls its
// "callback" list with the index of the line the first button is released
// on (the integer itself as call data).
#include <X11/Intrinsic.h>

extern WidgetClass facListWidgetClass;
extern WidgetClass facSelectorWidgetClass;

// Check flags of a list that has them (negative flags stored as 0); the
// getter answers 0 for a list without flags or an index out of range.
void FacListSetChk(Widget w, int index, int on_off);
int FacListGetChk(Widget w, int index);
void XtFacSelectorSetPopupChk(Widget w, int index, int on_off);
int XtFacSelectorGetPopupChk(Widget w, int index);

// Shows the selector, takes all input until a line is chosen, destroys the
// selector and returns the line's index.
int XtBlockingSelector(Widget w);
