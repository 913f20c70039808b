#pragma once
// FacView: the view control panel "viewSpec". For now a plain faceted panel
// that keeps the current view dial's slot labels ("viewLabels", strings)
// and entries ("viewData", pointers), both null-terminated lists it copies,
// and the "viewFunc" callback list that a slot's plus or minus button calls.
#include <X11/Intrinsic.h>

extern WidgetClass facViewWidgetClass;

// The program's view control panel (null until the start-up makes it).
extern Widget dial_widget;
