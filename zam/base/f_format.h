// Field formatting of the solver's console and result output.
//
// Fixed fields follow the Fortran edit descriptors the solver's records are
// defined with: I w, F w.d, E w.d (mantissa "0.ddd"), ES w.d (one digit
// before the point) and A w (cut or padded on the right). A value that does
// not fit its field is printed whole, so no digits are lost.
// List-directed lines hold their items one after another, separated by one
// blank: texts as they are, integers plainly, reals in the shortest form
// that reads back to the same double.
#pragma once
#include <string>
#include <vector>

std::string fmt_i(long value, int width);
std::string fmt_f(double value, int width, int decimals);
std::string fmt_e(double value, int width, int decimals);
std::string fmt_es(double value, int width, int decimals);
std::string fmt_a(const std::string& text, int width);
// A w on output: a shorter text is right-aligned, a longer one keeps its
// first w characters.
std::string fmt_a_right(const std::string& text, int width);
std::string fmt_real(double value);  // the list-directed form of a real

// Builds one list-directed line; `line()` gives the text without newline and
// `print()` writes it with a newline to standard output.
struct ListLine {
  std::string text;
  bool empty = true;
  ListLine& operator<<(const char* item);
  ListLine& operator<<(const std::string& item);
  ListLine& operator<<(int item);
  ListLine& operator<<(long item);
  ListLine& operator<<(double item);
  const std::string& line() const { return text; }
  void print() const;
};

// Writes text and a newline to standard output.
void out_line(const std::string& text);
// Writes text as it is (printf-style) to standard output.
void out_text(const std::string& text);
[[gnu::format(printf, 1, 2)]] void out_printf(const char* format, ...);

// Console output of work done on a worker thread. While a thread's
// `output_capture` is set, out_line, out_text, out_printf and the error
// counters write into it instead; the thread that orders the work replays
// it (output_replay) when that work's turn comes, so the console reads as
// in a run on one thread. A part opened with a gate is written only if the
// gate, asked at replay, says so (reports limited to a number per run).
struct OutputCapture {
  struct Part {
    std::string text;
    int errors = 0;
    bool (*gate)() = nullptr;
  };
  std::vector<Part> parts;
  void clear() { parts.clear(); }
  Part& back();  // the part being written
  void open_gated(bool (*gate)());
  void close_gated();
};
extern thread_local OutputCapture* output_capture;
// Writes the captured text, adds its errors to the run's count and empties it.
void output_replay(OutputCapture& capture);
