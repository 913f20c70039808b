// Fixed-width numeric fields of NASTRAN, PATRAN and MARC cards.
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

namespace {

// The whole text as a plain real.
bool whole_real(const std::string& s, double* v) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double x = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || *end != '\0' || !std::isfinite(x)) return false;
  *v = x;
  return true;
}

}  // namespace

int MarcFloat(const char* buff, int num, double* value) {
  if (num > 19) num = 19;
  if (num < 0) num = 0;
  std::string f(buff, strnlen(buff, static_cast<size_t>(num)));
  while (!f.empty() && (f.back() == ' ' || f.back() == '\t')) f.pop_back();
  size_t at = f.find_first_not_of(" \t");
  if (at == std::string::npos) {
    *value = 0;
    return 0;
  }
  f.erase(0, at);
  double sign = 1;
  if (f[0] == '-' || f[0] == '+') {
    if (f[0] == '-') sign = -1;
    f.erase(0, 1);
  }
  if (f.empty() || f[0] == '-' || f[0] == '+') return 0;
  size_t e = f.find('+', 1);
  if (e == std::string::npos) e = f.find('-', 1);
  double x = 0;
  if (e == std::string::npos) {
    if (!whole_real(f, &x)) return 0;
  } else {
    std::string m = f.substr(0, e);
    if (!m.empty() && std::strchr("EeDd", m.back()) != nullptr) m.pop_back();
    const std::string ex = f.substr(e);
    if (m.empty() || m.find_first_of("EeDd+-") != std::string::npos) return 0;
    if (ex.size() < 2 || ex.find_first_not_of("0123456789", 1) != std::string::npos) return 0;
    // The mantissa and its exponent read as one number, rounded once.
    if (!whole_real(m + "e" + ex, &x)) return 0;
  }
  *value = sign * x;
  return 1;
}
