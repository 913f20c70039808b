/*
 * Counts errors, reports bad values, ends the run and dumps small arrays. A failed check calls
 * mark_error first and then writes its lines through out_line, so on a thread with output_capture
 * set the count and the text land in the same captured part. output_replay later moves them to
 * standard output and into error_counts. halt_if_errors reads error_counts alone, so captured
 * errors must be replayed before they can halt the run.
 */
#include "errors.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "f_format.h"

ErrorCounts error_counts;

void get_error_count(int& count) { count = error_counts.error_count; }

void mark_error() {
  if (output_capture)
    ++output_capture->back().errors;
  else
    ++error_counts.error_count;
}

// Parts go out in the order they were opened, and a gate is asked once, just before its text would
// be written. A refused part contributes neither its text nor its errors. The text goes straight
// to stdout instead of through out_text, so a capture set on the replaying thread does not receive
// it.
void output_replay(OutputCapture& capture) {
  for (const OutputCapture::Part& part : capture.parts) {
    if (part.gate && !part.gate()) continue;
    std::fputs(part.text.c_str(), stdout);
    error_counts.error_count += part.errors;
  }
  capture.clear();
}

void mark_error_s(const std::string& message) {
  mark_error();
  (ListLine() << " ERROR: " << message).print();
}

// ListLine puts its own blank after the one that ends the prefix: message "n =" and value 3 print
// as " ERROR:  n = 3".
void mark_error_i(const std::string& message, int value) {
  mark_error();
  (ListLine() << " ERROR: " << message << value).print();
}

void mark_error_d(const std::string& message, double value) {
  mark_error();
  (ListLine() << " ERROR: " << message << value).print();
}

void continue_error_i(const std::string& label, int value) {
  out_line("        " + label + " " + std::to_string(value));
}

namespace {

// First part of every check report: item, value and routine.
std::string report_head(int value, const std::string& item, const std::string& routine) {
  return " ***** ERROR: " + fmt_a(item, 20) + " = " + fmt_i(value, 5) + " in " +
         fmt_a(routine, 20);
}

std::string range_tail(const std::string& item, int low, int high) {
  return std::string(14, ' ') + "Valid " + item + " range is " + fmt_i(low, 5) +
         " to " + fmt_i(high, 5);
}

}  // namespace

// Both bounds are valid values; with low > high every value fails.
bool int_range_ok(int value, int low, int high, const std::string& item,
                  const std::string& routine) {
  if (low <= value && value <= high) return true;
  mark_error();
  out_line(report_head(value, item, routine));
  out_line(range_tail(item, low, high));
  return false;
}

bool child_int_range_ok(int value, int low, int high, const std::string& item,
                        const std::string& routine, const std::string& parent_item,
                        int parent_value) {
  if (low <= value && value <= high) return true;
  mark_error();
  out_line(report_head(value, item, routine) + fmt_i(parent_value, 5) + " called by " +
           parent_item);
  out_line(range_tail(fmt_a(item, 20), low, high));
  return false;
}

bool int_positive(int value, const std::string& item, const std::string& routine) {
  if (value > 0) return true;
  mark_error();
  out_line(report_head(value, item, routine) + ". Positive value expected.");
  return false;
}

bool int_match(int value, int expected, const std::string& item,
               const std::string& routine) {
  if (value == expected) return true;
  mark_error();
  out_line(report_head(value, item, routine) + " expected value = " + fmt_i(expected, 5));
  return false;
}

thread_local bool zam_worker_thread = false;

void zam_stop(const std::string& text, int status) {
  // The throw comes before anything is written, so the thread that ordered the work can still
  // replay the captured output and then stop.
  if (zam_worker_thread) throw ZamStopRequest{text, status};
  // Flushed first so that buffered console text comes ahead of the STOP line when both streams
  // share a terminal.
  std::fflush(stdout);
  std::fprintf(stderr, "STOP %s statement executed\n", text.c_str());
  std::exit(status);
}

int halt_if_errors() {
  int count = error_counts.error_count;
  if (count <= 0) return count;
  const char* rule = "   ######################################";
  (ListLine() << rule).print();
  (ListLine() << "   ###### ERROR COUNT = " << count << " ######").print();
  (ListLine() << "   ######### EXECUTION HALTED ###########").print();
  (ListLine() << rule).print();
  // Does not return: it exits or throws, so this path needs no return value.
  zam_stop(" >>>> ZAM HALTING DUE TO ERRORS <<<< ", 1);
}

void print_logical(const std::string& label, int flag) {
  out_line(" " + label + " = " + (flag ? " TRUE" : "FALSE"));
}

void f_logical(int value, int& logical) { logical = value != 0 ? 1 : 0; }

namespace {

std::string fixed_group(const double* v, int n, int width, int decimals) {
  std::string s;
  for (int i = 0; i < n; ++i) s += fmt_f(v[i], width, decimals);
  return s;
}

}  // namespace

void echo_v3_array(const std::string& label, const double* v, int count) {
  if (count == 1) {
    out_line(" " + label + fixed_group(v, 3, 16, 9));
    return;
  }
  out_line(" " + label);
  for (int k = 0; k < count; ++k) out_line("      " + fixed_group(v + 3 * k, 3, 16, 9));
}

void echo_v1_array(const std::string& label, const double* v, int count) {
  out_line(" " + fmt_a(label, 40) + "     (n= " + fmt_i(count, 5) + ")");
  // The last row holds what is left: count 7 gives rows of 3, 3 and 1.
  for (int k = 0; k < count; k += 3)
    out_line("      " + fixed_group(v + k, count - k < 3 ? count - k : 3, 16, 9));
}

void echo_array(const std::string& label, const double* v, int count) {
  if (count <= 3) {
    out_line(" " + label + fixed_group(v, count, 15, 10));
    return;
  }
  out_line(" " + label);
  for (int k = 0; k < count; k += 4)
    out_line("      " + fixed_group(v + k, count - k < 4 ? count - k : 4, 15, 10));
}

// Each matrix is nine consecutive doubles stored by columns; it is printed by rows, with its norm
// in brackets after the third.
void echo_kernels(const std::string& label, const double* m, int count) {
  if (label != " ") (ListLine() << label).print();
  for (int k = 0; k < count; ++k) {
    const double* a = m + 9 * k;
    double sum = 0.0;
    for (int i = 0; i < 9; ++i) sum += a[i] * a[i];
    double norm = std::sqrt(sum);
    if (norm <= 0.0) {
      out_line(" ---  ZERO MATRIX ");
      continue;
    }
    // No element is larger in size than the norm, so up to 1000000 a positive element fits the 15
    // columns (1000000.0000000). Below 0.001, seven decimals would leave at most four significant
    // digits, so the E form is used. A NaN norm fails both comparisons and also gets the E form.
    bool fixed = norm >= 0.001 && norm <= 1000000.0;
    for (int row = 0; row < 3; ++row) {
      std::string line = row == 0 ? " ---" : "    ";
      for (int col = 0; col < 3; ++col) {
        double x = a[row + 3 * col];
        line += fixed ? fmt_f(x, 15, 7) : fmt_e(x, 15, 7);
      }
      if (row == 2) line += "  (" + fmt_e(norm, 15, 7) + ")";
      out_line(line);
    }
  }
}
