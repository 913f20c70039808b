#pragma once
// The steps of the ANSYS deck translator, for its tests.
#include <cstdio>
#include <string>

// The longest deck line (without its end) the readers take.
#define TRN_ANSYS_LINE 254
// The largest node number a deck may use.
#define TRN_ANSYS_MAX_NODE 20000000

// The name the deck's further files are named after: the file-name
// component split at its dots, the pieces "cdb" dropped; the folder kept.
std::string trn_ansys_base(const std::string& path);
// A first line naming release 5.4 or later.
bool trn_ansys_release_54(const char* line);
// The reader of release 5.4 and later decks, positioned after the release
// line; fname names the deck in refusals.
int Trn_AnsysToConn_5_4(FILE* fdi, FILE* fdo, const char* fname);
