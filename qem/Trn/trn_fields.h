#pragma once
// Numbers in the fixed-width fields of NASTRAN, PATRAN and MARC cards: a
// field holds one number and blanks around it.
#include <algorithm>
#include <string>

// The integer of the first num characters of buff (at most 29; a NUL ends
// the field early); 0 for a blank field. 0 answered when the field holds
// anything else than one integer.
int NasInt(const char* buff, int num, int* value);
// The real of the first num characters of buff (at most 29), in any form
// the standard input reads or with the exponent's letter left out
// ("1.5-3", "-1.25+2"); 0.0 for a blank field. 0 answered when the field
// holds anything else than one finite real.
int NasFloat(const char* buff, int num, double* value);
// MARC's reals: reads the real of the first num characters of buff (at
// most 19): leading blanks skipped, a leading sign taken, then the first
// '+' or (when there is none) the first '-' past the first character starts
// the exponent (1.5-3, 1.5+3, 1.5E-3, 1.5D-3). 1 with value set; 0 when the
// field is blank (value 0) or holds no such real (value untouched).
int MarcFloat(const char* buff, int num, double* value);

// The field of width characters from column col (counted from 1) of a
// line, shorter or empty where the line ends.
inline std::string trn_field(const std::string& line, int col, int width) {
  const size_t at = static_cast<size_t>(col - 1);
  return at >= line.size() ? std::string() : line.substr(at, static_cast<size_t>(width));
}
// The field's start and width within a line (width 0 past its end).
inline const char* trn_field_at(const std::string& line, int col, int width, int* avail) {
  const size_t at = static_cast<size_t>(col - 1);
  *avail = at >= line.size() ? 0 : static_cast<int>(std::min(line.size() - at, static_cast<size_t>(width)));
  return at >= line.size() ? "" : line.c_str() + at;
}
inline bool trn_int_field(const std::string& line, int col, int width, int* v) {
  int n = 0;
  const char* f = trn_field_at(line, col, width, &n);
  return NasInt(f, n, v) != 0;
}
inline bool trn_real_field(const std::string& line, int col, int width, double* v) {
  int n = 0;
  const char* f = trn_field_at(line, col, width, &n);
  return NasFloat(f, n, v) != 0;
}
