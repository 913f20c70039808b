#pragma once
// The deck line reader the fixed-column translators share: one line at a
// time with its number, lines longer than the translator takes or holding
// a NUL refused, and refusals naming the deck and the line.
#include <cstdio>
#include <string>

class TrnLines {
 public:
  // limit: the longest line (without its end) taken; name: the deck in
  // refusals (the kind's own words when none is given).
  TrnLines(FILE* in, const char* name, const char* kind, size_t limit);
  ~TrnLines();
  TrnLines(const TrnLines&) = delete;
  TrnLines& operator=(const TrnLines&) = delete;

  // 1 a line read (its end removed), 0 the end of the deck, -1 refused.
  int next();
  // Gives the line just read once more at the next call of next().
  void hold() { held_ = true; }
  // The next line, which must be there: false after a refusal naming what
  // the deck ended inside.
  bool need(const char* what);
  // Reads the deck again from its start; false after a refusal.
  bool rewind();
  // Prints "<name> line <n>: <what>" once; answers false.
  bool refuse(int line, const std::string& what);
  bool refused() const { return refused_; }
  const std::string& text() const { return text_; }
  int line() const { return line_; }
  const std::string& name() const { return name_; }

 private:
  FILE* in_;
  std::string name_;
  size_t limit_;
  char* buf_ = nullptr;
  size_t cap_ = 0;
  int line_ = 0;
  bool refused_ = false;
  bool held_ = false;
  std::string text_;
};

// A refusal's text with one or two numbers.
std::string trn_say(const char* fmt, int a, int b = 0);

// Writes the whole text; false (after a message naming what) when it does
// not all reach the file.
bool trn_write_all(FILE* out, const std::string& text, const char* what);
