#pragma once
// Simple flaw files: a few words naming a template shape, its sizes and
// where it goes, e.g.
//   QrtrEllipse 1 1  Rotation: z 90 y 0 x 0  Translation: 1 2 3
// Keywords are exact and in any order; the last shape wins; other words
// are skipped. A shape needs all its values: finite numbers, sizes above
// 0, a part-ellipse angle within 0 .. 360; the donut's two surface flags
// are integers (1 on, anything else off).
#include <istream>
#include <string>

#include "CrkObj/arbcrack.h"

struct _ArbCrackInfo;

struct CrkSimpleFlaw {
  int type = 0;            // ARB_* template code, 0 when no shape was named
  float values[4] = {0, 0, 0, 0};
  int inner = 0, outer = 0;  // the donut's surface flags
  int about[3] = {0, 0, 0};  // rotation axes (0 x, 1 y, 2 z)
  float amount[3] = {0, 0, 0};
  float trans[3] = {0, 0, 0};
};

// Parses a simple flaw file's words; "" with *out filled, or the problem
// (naming the keyword), *out unchanged.
std::string crk_lib_ParseSimpleFlaw(std::istream& in, CrkSimpleFlaw* out);

// Reads a simple flaw file (the name given when flag is non-zero, else the
// one the file box gives), makes its flaw the current flaw and inserts it.
// 0 when nothing was inserted: no name, "Could not open the selected file"
// (caution), a bad file (the file and the keyword named, the current flaw
// kept), no shape named, or a failed insertion.
int crk_lib_ReadFlaw(int flag, const char* name);

// The work of crk_lib_CreateFlaw: the flaw of a template record, checked as
// a simple flaw file's values are, inserted; 0 for a bad record or another
// shape name ("DonutCrk" included).
int crk_lib_CreateFlawFromRecord(const _ArbCrackInfo* info);
