#pragma once
// FacTitle: the program's title panel, one line of "facTitle" text drawn in
// the font "facTitleFont".
#include <X11/Intrinsic.h>

extern WidgetClass facTitleWidgetClass;
