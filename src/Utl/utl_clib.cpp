// C-library blocks that never come back null.
#include "Utl/utl_clib.h"

#include <cstdlib>
#include <cstring>

#include "Utl/utl_echo.h"

void* utl_c_realloc(void* address, std::size_t size) {
  void* p = std::realloc(address, size ? size : 1);
  if (!p) {
    utl_echo("Cannot allocate more memory.\n");
    std::exit(1);
  }
  return p;
}

char* utl_c_strdup(const char* text) {
  std::size_t n = std::strlen(text) + 1;
  return static_cast<char*>(std::memcpy(utl_c_realloc(nullptr, n), text, n));
}
