// Error counting, range checks, the halt on counted errors and the small
// diagnostic dumps of the solver.
#pragma once
#include <string>

struct ErrorCounts {
  int error_count;
};
extern ErrorCounts error_counts;

void get_error_count(int& count);
void mark_error();
void mark_error_s(const std::string& message);
void mark_error_i(const std::string& message, int value);
void mark_error_d(const std::string& message, double value);
void continue_error_i(const std::string& label, int value);

bool int_range_ok(int value, int low, int high, const std::string& item,
                  const std::string& routine);
bool child_int_range_ok(int value, int low, int high, const std::string& item,
                        const std::string& routine, const std::string& parent_item,
                        int parent_value);
bool int_positive(int value, const std::string& item, const std::string& routine);
bool int_match(int value, int expected, const std::string& item,
               const std::string& routine);

// With errors counted: prints the banner and ends the run (status 1);
// otherwise returns the count (0).
int halt_if_errors();

// Ends the run the way the solver's stop points do: "STOP ", the text and
// " statement executed" on standard error, then exit with the status. On a
// worker thread of the assembly loops it throws a ZamStopRequest instead,
// which the loop carries to its calling thread (parallel.h) to stop there.
[[noreturn]] void zam_stop(const std::string& text, int status);

struct ZamStopRequest {
  std::string text;
  int status;
};
// Set on the worker threads of the assembly loops.
extern thread_local bool zam_worker_thread;

void print_logical(const std::string& label, int flag);
void f_logical(int value, int& logical);

void echo_v3_array(const std::string& label, const double* v, int count);
void echo_v1_array(const std::string& label, const double* v, int count);
void echo_array(const std::string& label, const double* v, int count);
void echo_kernels(const std::string& label, const double* m, int count);
