/*
 * Converts resource strings to floats for Xt, and reports X protocol errors as text before
 * aborting.
 */
#include "Xtk/xtk_startup.h"

#include <cstdio>
#include <cstdlib>

void CvtStringToFloat(XrmValuePtr, Cardinal*, XrmValuePtr from, XrmValuePtr to) {
  static float value;
  if (!from->addr) return;
  const char* text = reinterpret_cast<const char*>(from->addr);
  if (std::sscanf(text, "%f", &value) != 1) XtWarning(const_cast<String>(text));
  to->size = sizeof(float);
  to->addr = reinterpret_cast<XPointer>(&value);
}

int ErrorHandler(Display* display, XErrorEvent* event) {
  char text[256];
  XGetErrorText(display, event->error_code, text, sizeof text);
  std::printf("\nHANDLER\n%s\n", text);
  // Aborting need not flush stdio buffers, so the text is pushed out first.
  std::fflush(stdout);
  std::abort();
}
