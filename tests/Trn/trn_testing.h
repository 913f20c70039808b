#pragma once
// Helpers of the translator tests: captured console echo and small decks.
#include <gtest/gtest.h>

#include <string>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "support/echo_state.h"

namespace kt {

// Runs f with the console echo captured; returns what was echoed.
template <typename F>
std::string echoed(F f) {
  EchoState keep;
  echo_file = nullptr;
  print_echo = 0;
  utl_free(utl_malloc(8));
  print_echo = 1;
  testing::internal::CaptureStdout();
  f();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

}  // namespace kt
