#pragma once
// FacListbox: a window of num_shown lines out of a longer list of texts
// (the creator's list: it is not copied). The selected line is drawn in
// inverse colours and the line under the pointer outlined; a single press
// is reported on "ptrCallback", a double click (or a second-button release)
// on "callback", both with the line index itself as call data. In colour
// mode each shown line's band is painted in that line's colour.
#include <X11/Intrinsic.h>

extern WidgetClass facListboxWidgetClass;

void FacListboxNumShown(Widget box, int* num_shown);
void FacListboxPosition(Widget box, int* position);
void FacListboxGetSelected(Widget box, int* selected);
void FacListboxScrollUp(Widget box, int* position);
void FacListboxScrollDown(Widget box, int* position);
void FacListboxPageUp(Widget box, int* position);
void FacListboxPageDown(Widget box, int* position);
void FacListboxSetPosition(Widget box, int position);
