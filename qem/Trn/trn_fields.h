#pragma once
// Real numbers of fixed-width deck fields, as MARC and NASTRAN write them:
// the exponent may follow the mantissa with its sign alone (1.5-3, 1.5+3)
// or with a letter (1.5E-3, 1.5D-3).

// Reads the real of the first num characters of buff (at most 19): leading
// blanks skipped, a leading sign taken, then the first '+' or (when there
// is none) the first '-' past the first character starts the exponent.
// 1 with value set; 0 when the field is blank (value 0) or holds no such
// real (value untouched).
int MarcFloat(const char* buff, int num, double* value);
