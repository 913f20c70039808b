#pragma once
// Labels, push buttons and toggles of the widget set.
// FacLabel: one line of text. FacButton: a bevelled push button whose
// "callback" list gets the release position as two floats (fractions of
// the width and height) when the first button is released inside it.
// FacToggle: a diamond, square or framed pixmap with a text; every release
// flips it and calls its callbacks with the new state. FacTogBox: a box of
// toggles made from "facList", one-of-many (type 0) or many-of-many.
#include <X11/Intrinsic.h>

#include <cstdio>

extern WidgetClass facLabelWidgetClass;
extern WidgetClass facButtonWidgetClass;
extern WidgetClass facToggleWidgetClass;
extern WidgetClass facTogBoxWidgetClass;

typedef int FacToggleType;
enum { FacToggleDiamond = 0, FacToggleSquare = 1, FacTogglePixmap = 2 };
typedef int FacOrientation;
enum { FacHorizontal = 1, FacVertical = 2 };

void FacLabelSetText(Widget label, const char* text);
// Writes the label as PostScript text commands, positions scaled.
void FacLabelPostscript(Widget label, FILE* file, double x_scale, double y_scale);
void FacButtonSetLabel(Widget button, const char* label);
void FacToggleSelect(Widget toggle, int value);
int FacToggleIsSelected(Widget toggle);
// Type 0: the index of the selected toggle; others: bit i for toggle i on.
int FacTogBoxSelected(Widget box);
void FacTogBoxSet(Widget box, int value);
