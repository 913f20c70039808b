// The modeller's warnings.
#include "qem/Gobj/qemwarn.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "Utl/utl_echo.h"

// Formats a warning once into a fixed buffer, then sends that one text to the console and to an
// optional listener.
void (*qem_warning_hook)(const char* text) = nullptr;

void qem_warn(const char* fmt, ...) {
  // Longer text is cut to 2047 characters by vsnprintf.
  char text[2048];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  utl_echo("%s", text);
  if (!qem_warning_hook) return;
  std::string line = text;
  while (!line.empty() && line.back() == '\n') line.pop_back();
  qem_warning_hook(line.c_str());
}
