/*
 * Prints formatted text, reading its global switches on every call, so a change takes effect at
 * the next.
 */
#include "Utl/utl_echo.h"

#include <cstdarg>

int print_echo = 1;
FILE* echo_file = nullptr;
int batch_run = 0;

int utl_echo(const char* fmt, ...) {
  if (!print_echo) return 0;
  FILE* out = echo_file ? echo_file : stdout;
  va_list ap;
  va_start(ap, fmt);
  int n = std::vfprintf(out, fmt, ap);
  va_end(ap);
  if (echo_file) std::fflush(echo_file);
  return n;
}
