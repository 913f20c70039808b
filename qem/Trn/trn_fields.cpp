// Fixed-width numeric fields of NASTRAN and PATRAN cards.
#include "qem/Trn/trn_fields.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The field's characters without the blanks around them, into out (room
// for 30 characters and the NUL); false when the field is longer than 29
// characters.
bool trimmed(const char* buff, int num, char* out, size_t* len) {
  if (num < 0 || num > 29) return false;
  size_t n = 0;
  while (n < static_cast<size_t>(num) && buff[n] != '\0') ++n;
  size_t b = 0, e = n;
  while (b < e && blank(buff[b])) ++b;
  while (e > b && blank(buff[e - 1])) --e;
  std::memcpy(out, buff + b, e - b);
  out[e - b] = '\0';
  *len = e - b;
  return true;
}

}  // namespace

int NasInt(const char* buff, int num, int* value) {
  char s[32];
  size_t len = 0;
  if (!trimmed(buff, num, s, &len)) return 0;
  if (len == 0) {
    *value = 0;
    return 1;
  }
  char* end = nullptr;
  errno = 0;
  const long x = std::strtol(s, &end, 10);
  if (end == s || *end != '\0' || errno == ERANGE || x < -2147483647L - 1 || x > 2147483647L) return 0;
  *value = static_cast<int>(x);
  return 1;
}

int NasFloat(const char* buff, int num, double* value) {
  char s[32];
  size_t len = 0;
  if (!trimmed(buff, num, s, &len)) return 0;
  if (len == 0) {
    *value = 0.0;
    return 1;
  }
  for (size_t i = 0; i < len; ++i) {
    if (s[i] == 'D' || s[i] == 'd') s[i] = 'E';
    if (std::strchr("xXnN", s[i]) != nullptr) return 0;  // no hexadecimal, inf or nan
  }
  // The exponent's letter may be left out: a sign after the first
  // character that follows a digit or the point starts the exponent.
  for (size_t i = 1; i < len; ++i)
    if ((s[i] == '+' || s[i] == '-') && (std::isdigit(static_cast<unsigned char>(s[i - 1])) || s[i - 1] == '.')) {
      std::memmove(s + i + 1, s + i, len - i + 1);
      s[i] = 'E';
      break;
    }
  char* end = nullptr;
  const double x = std::strtod(s, &end);
  if (end == s || *end != '\0' || !std::isfinite(x)) return 0;
  *value = x;
  return 1;
}
