#pragma once
// Keeps the console echo switch and echo file as a test found them and puts
// them back when the test ends.
#include <cstdio>

#include "Utl/utl_echo.h"

namespace kt {

struct EchoState {
  int echo = print_echo;
  FILE* file = echo_file;
  ~EchoState() {
    print_echo = echo;
    echo_file = file;
  }
};

}  // namespace kt
