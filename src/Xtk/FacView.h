#pragma once
// FacView: the view control panel "viewSpec". Eight labelled rows of a
// minus and a plus icon button and the text buttons "faster", "slower",
// "orient" and "reset". A press on a row button calls the "viewFunc"
// callback list with a `_pass` record {plus_minus, the row's "viewData"
// entry}, and again every "viewDelay" thousand clock ticks while button 1
// is held ("viewRepeat"). The panel moves no camera itself: the view dial
// supplies the labels, the entries and the callback.
#include <X11/Intrinsic.h>

extern WidgetClass facViewWidgetClass;

// The program's view control panel (null until the start-up makes it).
extern Widget dial_widget;
