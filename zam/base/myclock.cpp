/*
 * Adds user and system seconds, dropping fractions; failure gives 0.
 */
#include <sys/resource.h>

#include "debug.h"

int myclock() {
  rusage use{};
  if (getrusage(RUSAGE_SELF, &use) != 0) return 0;
  return static_cast<int>(use.ru_utime.tv_sec + use.ru_stime.tv_sec);
}
