#pragma once
// FacCommand: the push button of the widget set. It shows a label (its
// widget name when none is given), calls its "callback" list with null call
// data when the first button is pressed and released over it, and, with a
// pop-up list, shows the list at the pointer and calls the list with the
// chosen item's index as call data instead.
#include <X11/Intrinsic.h>

extern WidgetClass facCommandWidgetClass;

void XtFacCommandSet(Widget w);
void XtFacCommandUnset(Widget w);
// The pop-up list of the button (a FacMenu named "select"), or null.
Widget XtFacCommandGetPopup(Widget w);
