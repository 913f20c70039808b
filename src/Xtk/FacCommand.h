#pragma once
// FacCommand: the faceted push button of the widget set. It shows a label
// (its widget name when none is given) or a pixmap, looks pressed while the
// first button is held and calls its "callback" list with null call data
// when the button is released over it. With a pop-up list ("facPopupList")
// a press shows a FacSelector at the pointer and the chosen item's index
// (the integer itself) is passed to the callbacks instead.
#include <X11/Intrinsic.h>
#include <X11/StringDefs.h>

extern WidgetClass facCommandWidgetClass;


void XtFacCommandSet(Widget w);
void XtFacCommandUnset(Widget w);
void XtFacCommandSetPopupChk(Widget w, int item, int on_off);
int XtFacCommandGetPopupChk(Widget w, int item);
// The pop-up list of the button (a FacSelector named "select"), or null.
Widget XtFacCommandGetPopup(Widget w);
