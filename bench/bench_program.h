#pragma once
// The program state the batch benchmarks start from: a batch run, echo off,
// the program initialised once per process, error reports to the log only.
#include "Err/err.h"
#include "Gbl/gbl_state.h"
#include "Utl/utl_echo.h"

inline void bench_program_once() {
  static bool done = false;
  if (done) return;
  done = true;
  batch_run = 1;
  print_echo = 0;
  gbl_kalvinit();
  err_report_control(0, 0, 0x32);
}
