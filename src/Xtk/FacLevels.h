#pragma once
// FacLevels: the colour key of a contour plot, a bevelled panel with one
// coloured band per level ("facLevelColors", ints 0xRRGGBB, lowest first;
// "facNumLevels") and the boundary values ("facLevelValues", floats
// ascending; "facNumValues", one less than the levels for the inner
// boundaries or one more for all of them) written beside the bands. The
// widget keeps its own copies.
#include <X11/Intrinsic.h>

extern WidgetClass facLevelsWidgetClass;
