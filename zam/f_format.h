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
