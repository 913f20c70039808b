#pragma once
// Numbers read from a deck line the way its fields run: blanks skipped,
// a sign may start the next number without a blank before it.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

struct TrnScan {
  const char* p;
  explicit TrnScan(const char* s) : p(s) {}
  bool int_(int* v) {
    char* end = nullptr;
    errno = 0;
    const long long x = std::strtoll(p, &end, 10);
    if (end == p || errno == ERANGE || x < -2147483647LL - 1 || x > 2147483647LL) return false;
    *v = static_cast<int>(x);
    p = end;
    return true;
  }
  bool real(double* v) {
    char* end = nullptr;
    const double x = std::strtod(p, &end);
    if (end == p || !std::isfinite(x)) return false;
    *v = x;
    p = end;
    return true;
  }
  bool word(std::string* w) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    const char* b = p;
    while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') ++p;
    if (p == b) return false;
    w->assign(b, p);
    return true;
  }
  // Up to max integers; how many were read.
  int ints(int* v, int max) {
    int n = 0;
    while (n < max && int_(&v[n])) ++n;
    return n;
  }
  // Passes over n words; false when the line ends first.
  bool skip_words(int n) {
    std::string w;
    for (int i = 0; i < n; ++i)
      if (!word(&w)) return false;
    return true;
  }
};
