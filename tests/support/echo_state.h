#pragma once
// Keeps the console echo switch and echo file as a test found them and puts
// them back when the test ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace kt {

struct EchoState {
  int echo = print_echo;
  FILE* file = echo_file;
  ~EchoState() {
    print_echo = echo;
    echo_file = file;
  }
};

// Runs f with the console echo on (the program heap set up first, so that
// its first use prints nothing) and answers what f printed.
template <typename F>
std::string echoed(F f) {
  EchoState keep;
  print_echo = 0;
  utl_free(utl_malloc(8));
  print_echo = 1;
  echo_file = nullptr;
  testing::internal::CaptureStdout();
  f();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

}  // namespace kt
