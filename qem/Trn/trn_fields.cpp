// Reals of fixed-width deck fields.
#include "qem/Trn/trn_fields.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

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
