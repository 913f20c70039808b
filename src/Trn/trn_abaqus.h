#pragma once
// ABAQUS results files (".fil") turned into FE results files (".ffr").
#include <cstdio>

// Converts the open results file fp (named fil_name) into ffr_name, one
// "D" line of twelve values per node, and closes fp. 1 on success; 0 when
// the results file's node count is not num_nodes or it cannot be
// converted.
int abaqus_convert_fil(FILE* fp, const char* fil_name, const char* ffr_name, int num_nodes);
