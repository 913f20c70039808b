// The command-file reader: one pass over the file, each keyword line and
// its argument lines handed to the builder the keyword names.
#pragma once
#include <cstdio>

// Argument values that outlive one record.
struct ZamReaderState {
  int node;     // most recently read node number
  int element;  // most recently defined element number
};
extern ZamReaderState zam_reader;
extern char flexname[80];
extern int flex_set;
extern double flex_load;
extern int errors;

// Reads the open command file to its end; returns 1. Every record
// refused is counted as an error and followed by its line and the file's
// name (name, when given), as are the file's structural faults: a line
// past the line buffer and numbers where a keyword line belongs.
int read_zam_file(FILE* file, const char* name = nullptr);
