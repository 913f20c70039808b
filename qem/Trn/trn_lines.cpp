// The deck line reader of the fixed-column translators.
#include "qem/Trn/trn_lines.h"

#include <sys/types.h>

#include <cstdlib>
#include <cstring>

// Hands out a deck's lines one by one and writes finished text in one piece. next() reads into a
// buffer that getline grows and copies the line to text_ only once it passes the checks; need()
// adds that the end of the deck is a refusal too. Refusals go through refuse(), which prints the
// first one only and answers false, so a bool function can return it directly.
TrnLines::TrnLines(FILE* in, const char* name, const char* kind, size_t limit)
    : in_(in), name_(name && *name ? name : kind), limit_(limit) {}

TrnLines::~TrnLines() { std::free(buf_); }

int TrnLines::next() {
  if (held_) {
    held_ = false;
    return 1;
  }
  const ssize_t n = ::getline(&buf_, &cap_, in_);
  if (n < 0) {
    // A plain end of the deck is no refusal; need() makes it one where a line must follow.
    if (!std::ferror(in_)) return 0;
    refuse(line_ + 1, "the deck could not be read");
    return -1;
  }
  ++line_;
  size_t len = static_cast<size_t>(n);
  while (len > 0 && (buf_[len - 1] == '\n' || buf_[len - 1] == '\r')) --len;
  if (len > limit_ || std::memchr(buf_, '\0', len) != nullptr) {
    refuse(line_, "line longer than " + std::to_string(limit_) + " characters or not text");
    return -1;
  }
  text_.assign(buf_, len);
  return 1;
}

bool TrnLines::need(const char* what) {
  const int r = next();
  if (r == 0) refuse(line_ + 1, std::string("the deck ends inside ") + what);
  return r == 1;
}

bool TrnLines::rewind() {
  if (std::fseek(in_, 0, SEEK_SET) != 0) return refuse(1, "the deck cannot be read again");
  std::clearerr(in_);
  // Counting restarts with the text, so a second pass reports the same line numbers as the first.
  line_ = 0;
  held_ = false;
  text_.clear();
  return true;
}

bool TrnLines::refuse(int line, const std::string& what) {
  if (!refused_) std::printf("%s line %d: %s\n", name_.c_str(), line, what.c_str());
  refused_ = true;
  return false;
}

bool trn_write_all(FILE* out, const std::string& text, const char* what) {
  if (std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0) return true;
  std::printf("%s could not be written\n", what);
  return false;
}

std::string trn_say(const char* fmt, int a, int b) {
  char buf[160];
  std::snprintf(buf, sizeof buf, fmt, a, b);
  return buf;
}
