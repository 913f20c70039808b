/*
 * Turns numbers and texts into fixed-width fields or list-directed lines, and sends finished text
 * to the console. The fmt_ functions build strings and write nothing; fmt_e and fmt_es share
 * decimal_digits, which does the rounding, and only place the point and exponent differently. All
 * writing ends in out_text, which picks the thread's output_capture when one is set and stdout
 * otherwise. A capture is a row of parts, and text is appended to the last one.
 */
#include "f_format.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string right(const std::string& s, int width) {
  // This test also protects the unsigned subtraction below, which would wrap to a huge length for
  // a text longer than the field.
  if (static_cast<int>(s.size()) >= width) return s;
  return std::string(width - s.size(), ' ') + s;
}

// Text for a value that is not a finite number, right-aligned.
bool non_finite(double value, int width, std::string& out) {
  if (std::isnan(value)) {
    out = right("NaN", width);
    return true;
  }
  if (std::isinf(value)) {
    out = right(value < 0 ? "-Infinity" : "Infinity", width);
    return true;
  }
  return false;
}

// Mantissa digits and decimal exponent of a value rounded to `digits`
// significant digits: value = 0.DDDD x 10^exp (exp is 0 for zero).
void decimal_digits(double value, int digits, std::string& mant, int& exp) {
  // Zero is handled apart because the general path would turn its E+00 into exponent 1.
  if (value == 0.0) {
    mant.assign(digits, '0');
    exp = 0;
    return;
  }
  char buf[64];
  // One digit before the point and digits - 1 after it make up the total, so digits must be at
  // least 1. With 7 digits, 123.456 prints as 1.234560E+02: mant becomes 1234560 and exp 3, as the
  // point moves one place left.
  std::snprintf(buf, sizeof buf, "%.*E", digits - 1, std::fabs(value));
  // buf is "d.dddE+xx"
  mant.clear();
  const char* p = buf;
  for (; *p && *p != 'E'; ++p)
    if (*p != '.') mant += *p;
  exp = std::atoi(p + 1) + 1;
}

std::string exponent_text(int exp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
  return buf;
}

}  // namespace

std::string fmt_i(long value, int width) {
  return right(std::to_string(value), width);
}

std::string fmt_f(double value, int width, int decimals) {
  std::string out;
  if (non_finite(value, width, out)) return out;
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return right(buf, width);
}

std::string fmt_e(double value, int width, int decimals) {
  std::string out;
  if (non_finite(value, width, out)) return out;
  std::string mant;
  int exp = 0;
  decimal_digits(value, decimals, mant, exp);
  // decimal_digits drops the sign, so it is added back here; negative zero prints without one.
  std::string sign = std::signbit(value) && value != 0.0 ? "-" : "";
  // With width 13 and 7 decimals, -123.456 gives -0.1234560E+03, one character too long, and is
  // shortened to -.1234560E+03.
  std::string body = "0." + mant + exponent_text(exp);
  // A three-digit exponent makes the field one wider; the leading zero of
  // the mantissa gives way so that the E stays and the number reads back.
  if (static_cast<int>(sign.size() + body.size()) > width && body.size() > 1)
    body.erase(0, 1);
  return right(sign + body, width);
}

std::string fmt_es(double value, int width, int decimals) {
  std::string out;
  if (non_finite(value, width, out)) return out;
  std::string mant;
  int exp = 0;
  // The digit before the point needs one more than `decimals`: 123.456 with 3 decimals gives mant
  // 1235 and exp 3, printed as 1.235E+02.
  decimal_digits(value, decimals + 1, mant, exp);
  std::string sign = std::signbit(value) && value != 0.0 ? "-" : "";
  std::string body = mant.substr(0, 1) + "." + mant.substr(1) +
                     exponent_text(value == 0.0 ? 0 : exp - 1);
  return right(sign + body, width);
}

std::string fmt_a(const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width) return text.substr(0, width);
  return text + std::string(width - text.size(), ' ');
}

std::string fmt_a_right(const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width) return text.substr(0, width);
  return std::string(width - text.size(), ' ') + text;
}

std::string fmt_real(double value) {
  std::string out;
  if (non_finite(value, 0, out)) return out;
  char buf[64];
  int prec = 1;
  for (; prec < 17; ++prec) {
    std::snprintf(buf, sizeof buf, "%.*E", prec - 1, value);
    if (std::strtod(buf, nullptr) == value) break;
  }
  double mag = std::fabs(value);
  if (value == 0.0 || (mag >= 1e-4 && mag < 1e15)) {
    // plain decimal form with just the digits needed
    int exp10 = value == 0.0 ? 0 : static_cast<int>(std::floor(std::log10(mag)));
    // Turns significant digits into decimals: 0.25 has prec 2 and exp10 -1, so 2 decimals; 1500
    // has prec 2 and exp10 3, so -2, taken as 0.
    int decimals = prec - 1 - exp10;
    std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 ? 0 : decimals, value);
    if (std::strtod(buf, nullptr) == value) return buf;
    // The plain form has overwritten buf, so the exponent form is written again.
    std::snprintf(buf, sizeof buf, "%.*E", prec - 1, value);
  }
  return buf;
}

ListLine& ListLine::operator<<(const std::string& item) {
  // A flag and not text.empty(), so that an empty first item still gets a blank after it.
  if (!empty) text += ' ';
  text += item;
  empty = false;
  return *this;
}
ListLine& ListLine::operator<<(const char* item) { return *this << std::string(item); }
ListLine& ListLine::operator<<(int item) { return *this << std::to_string(item); }
ListLine& ListLine::operator<<(long item) { return *this << std::to_string(item); }
ListLine& ListLine::operator<<(double item) { return *this << fmt_real(item); }

void ListLine::print() const { out_line(text); }

thread_local OutputCapture* output_capture = nullptr;

// The reference holds only until another part is opened, since the vector may then move its parts.
OutputCapture::Part& OutputCapture::back() {
  if (parts.empty()) parts.emplace_back();
  return parts.back();
}

void OutputCapture::open_gated(bool (*gate)()) {
  parts.emplace_back();
  parts.back().gate = gate;
}

// Later text goes into a new part without a gate, so it is written whatever the gate answers.
void OutputCapture::close_gated() { parts.emplace_back(); }

void out_text(const std::string& text) {
  if (output_capture) {
    output_capture->back().text += text;
    return;
  }
  std::fputs(text.c_str(), stdout);
}

void out_line(const std::string& text) { out_text(text + '\n'); }

void out_printf(const char* format, ...) {
  char small[256];
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  // The first vsnprintf uses up args, so a second pass needs its own copy.
  va_copy(again, args);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return;
  }
  // n leaves out the terminating null: 255 characters still fit in small, 256 do not.
  if (static_cast<size_t>(n) < sizeof small) {
    va_end(again);
    out_text(small);
    return;
  }
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  text.resize(static_cast<size_t>(n));
  out_text(text);
}
