#pragma once
// Numbers in the fixed-width fields of NASTRAN and PATRAN cards: a blank
// field is 0, a field holds one number and blanks around it.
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

// The field of width characters from column col (counted from 1) of a
// line, shorter or empty where the line ends.
inline std::string trn_field(const std::string& line, int col, int width) {
  const size_t at = static_cast<size_t>(col - 1);
  return at >= line.size() ? std::string() : line.substr(at, static_cast<size_t>(width));
}
inline bool trn_int_field(const std::string& line, int col, int width, int* v) {
  const std::string f = trn_field(line, col, width);
  return NasInt(f.c_str(), static_cast<int>(f.size()), v) != 0;
}
inline bool trn_real_field(const std::string& line, int col, int width, double* v) {
  const std::string f = trn_field(line, col, width);
  return NasFloat(f.c_str(), static_cast<int>(f.size()), v) != 0;
}
