#pragma once
// FacQemTitle: the modeller's title panel, a square logo button ("logo")
// at its left and the "facQemTitle" text in the font "facQemTitleFont" to
// its right, on the facet background. Its size is fixed when it is made.
#include <X11/Intrinsic.h>

extern WidgetClass facQemTitleWidgetClass;
