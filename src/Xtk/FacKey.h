#pragma once
// FacKey: an on-screen numeric keypad, a cell-grid form with a float entry
// field across the top and sixteen buttons below it. While the keypad holds
// the focus typed keys go to it. "ENT" (or Return) calls the "callback" list
// with a pointer to the field's value as a float.
#include <X11/Intrinsic.h>

extern WidgetClass facKeyWidgetClass;

int FacKeyClear(Widget keypad);
