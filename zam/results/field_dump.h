// Result files of a run: the solution file (displacement and traction of
// every slot of every active element, " UES"/" PES" records), the nodal
// stress file, and the reader that takes a solution file back into the
// domain for the dump run.
#pragma once
#include <cstdio>

// One vector line: " 0 0 0" for a zero vector, otherwise a blank and three
// E14.7 fields each after a blank. Components below 1e-15 in magnitude are
// set to zero in v itself first.
void v3_write(FILE* unit, double* v);

// The solution records of every active element in element order.
void cd_dump_solution(FILE* unit);
// The nodal stress file: a count line, then per element in use its nodes
// in clockwise order with coordinates and stresses. Each element's stresses
// are recovered with its own region.
void cd_dump_nodal_stress(FILE* unit);
// Whether every stress the nodal stress file would hold is finite; the first
// element and node that is not is reported and counted as an error.
bool cd_nodal_stresses_finite();

// Open (create or overwrite), write, close. A file that cannot be opened is
// reported, nothing is written; returns 1 when written, 0 otherwise.
int cd_dump_solution_wrapper(const char* name, int length);
int cd_dump_nodal_stress_wrapper(const char* name, int length);

// Reads solution records until a header cannot be read, storing them with
// cd_define_displacement / cd_define_traction. Returns 0 when the file ends
// inside a record or a vector line does not read or holds a value that is
// not finite (reported with `name`).
int cd_read_solution(FILE* unit, const char* name);
// Opens and reads a solution file; 0 when it cannot be opened or read.
int read_dts(const char* name);
