// Fixed-width numeric fields of NASTRAN and PATRAN cards.
#include "qem/Trn/trn_fields.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The field's characters without the blanks around them; false when the
// field is longer than 29 characters.
bool trimmed(const char* buff, int num, std::string* s) {
  if (num < 0 || num > 29) return false;
  size_t len = 0;
  while (len < static_cast<size_t>(num) && buff[len] != '\0') ++len;
  size_t b = 0, e = len;
  while (b < e && blank(buff[b])) ++b;
  while (e > b && blank(buff[e - 1])) --e;
  s->assign(buff + b, e - b);
  return true;
}

}  // namespace

int NasInt(const char* buff, int num, int* value) {
  std::string s;
  if (!trimmed(buff, num, &s)) return 0;
  if (s.empty()) {
    *value = 0;
    return 1;
  }
  char* end = nullptr;
  errno = 0;
  const long x = std::strtol(s.c_str(), &end, 10);
  if (end == s.c_str() || *end != '\0' || errno == ERANGE || x < -2147483647L - 1 || x > 2147483647L) return 0;
  *value = static_cast<int>(x);
  return 1;
}

int NasFloat(const char* buff, int num, double* value) {
  std::string s;
  if (!trimmed(buff, num, &s)) return 0;
  if (s.empty()) {
    *value = 0.0;
    return 1;
  }
  for (char& c : s)
    if (c == 'D' || c == 'd') c = 'E';
  // The exponent's letter may be left out: a sign after the first
  // character that follows a digit or the point starts the exponent.
  for (size_t i = 1; i < s.size(); ++i)
    if ((s[i] == '+' || s[i] == '-') && (std::isdigit(static_cast<unsigned char>(s[i - 1])) || s[i - 1] == '.')) {
      s.insert(i, 1, 'E');
      break;
    }
  if (s.find_first_of("xXnN") != std::string::npos) return 0;  // no hexadecimal, inf or nan
  char* end = nullptr;
  const double x = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || *end != '\0' || !std::isfinite(x)) return 0;
  *value = x;
  return 1;
}
