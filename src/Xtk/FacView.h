#pragma once
// FacView: the view control panel "viewSpec". For now a plain faceted panel.
#include <X11/Intrinsic.h>

extern WidgetClass facViewWidgetClass;
