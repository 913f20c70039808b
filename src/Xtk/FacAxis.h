#pragma once
// FacAxis: the axis triad of a graphics window, three lines from its centre
// labelled "X", "Y" and "Z", turned as the window's camera turns the model.
// Its parent is the graphics window (FacTdg).
#include <X11/Intrinsic.h>

extern WidgetClass facAxisWidgetClass;
