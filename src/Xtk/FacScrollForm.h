#pragma once
// FacScrollForm: a window of a larger FacForm shown through a scrolling box
// of cells, with a vertical and a horizontal scroll bar that appear only
// when the form has more rows or columns than are shown, and optionally an
// "Accept" and a "Cancel" button. Create it, create the FacForm as a child
// of FacScrollFormParent, fill the form, set facFormWidget, then manage it.
// Its "callback" gets 1 (Accept with a focused cell) or 0.
#include <X11/Intrinsic.h>

extern WidgetClass facScrollFormWidgetClass;

Widget FacScrollFormParent(Widget sf);
void FacScrollFormSetSliders(Widget sf, int col, int row);

// The slider position (percent) that shows first row (or column) first of
// total with shown at once; 0 when everything is shown.
int FacScrollFormSliderPos(int first, int total, int shown);
