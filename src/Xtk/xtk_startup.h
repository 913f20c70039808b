#pragma once
// What both programs install at start-up: the String to Float resource
// converter and the X error handler of "-err".
#include <X11/Intrinsic.h>

// String to Float resource converter: "%f" into one static float. A text
// that is no number is reported and the float keeps the value of the last
// conversion.
void CvtStringToFloat(XrmValuePtr args, Cardinal* num_args, XrmValuePtr from, XrmValuePtr to);

// X error handler installed by "-err": prints the error and aborts.
int ErrorHandler(Display* display, XErrorEvent* event);
