#pragma once
// Console echo: progress and diagnostics of the whole program go through
// utl_echo, which writes to echo_file (and flushes it) when it is open and
// print_echo is set, else to standard output when print_echo is set, else
// nowhere.
#include <cstdio>

extern int print_echo;     // 1 at start; "-noecho" clears it
extern FILE* echo_file;    // opened by the "-vestro" batch mode, else null
extern int batch_run;      // 1 in every batch mode: drawing, widget and dialog
                           // entry points return at once while it is set

// printf-style output under the console-echo rule. Returns the number of
// characters written, 0 when echo is off, negative on an output error.
int utl_echo(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
