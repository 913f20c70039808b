#pragma once
// The lines of a finite-element deck read one at a time, for the deck
// translators: each line checked for its length and for text, refusals
// naming the deck and the line, and the neutral mesh text written whole.
#include <cstdio>
#include <string>

class TrnDeckLines {
 public:
  // name: the deck in refusals (fallback when null or empty); limit: the
  // longest line (without its end) taken.
  TrnDeckLines(FILE* in, const char* name, const char* fallback, size_t limit);
  ~TrnDeckLines();
  TrnDeckLines(const TrnDeckLines&) = delete;
  TrnDeckLines& operator=(const TrnDeckLines&) = delete;

  // 1 a line, 0 the end of the deck, -1 refused (too long, not text,
  // unreadable).
  int next();
  // The next line, which must be there: false after a refusal naming what
  // the deck ended inside.
  bool need(const char* what);
  // Reads the deck again from its first line.
  bool rewind();
  // Prints "<deck> line <n>: <what>" (only the first refusal) and answers -1.
  int refuse_at(int line, const char* what);
  // The same at the current line, what given printf-style.
  int refuse(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  bool refused() const { return refused_; }

  const std::string& text() const { return text_; }  // the line, without its end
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
  std::string text_;
};

// Writes the whole text to the open file; false when it did not all reach
// it.
bool trn_write_text(FILE* out, const std::string& text);
