#pragma once
// FacMenu: a column (or row) of FacCommand buttons, one per string of
// "facMenuStrings"; its "callback" list reports the pressed button and the
// chosen item of that button's pop-up list (XtFacMenuData as call data).
#include <X11/Intrinsic.h>

extern WidgetClass facMenuWidgetClass;

typedef struct {
  short men_but;  // index of the pressed button
  short pop_but;  // index of the chosen pop-up item, 0 for a plain press
} XtFacMenuData;

// The check mark of item pop_item in button men_item's pop-up list; the
// getter answers 0 for a button without a list (its on_off is not used).
void XtFacMenuSetPopupChk(Widget menu, int men_item, int pop_item, int on_off);
int XtFacMenuGetPopupChk(Widget menu, int men_item, int pop_item, int on_off);

// The button of the given index, or null.
Widget XtFacMenuGetButton(Widget menu, int index);
