#pragma once
// Crack-growth material database: two text tables with the same material set,
// one in US customary units (ksi, inches) and one metric (MPa, millimetres),
// read from the data folder at first use. Each table has five sections
// introduced by the markers "*1,", "*2", "*3", "*4", "*5,": classes,
// subclasses, materials, conditions (a code, blanks, a text) and property
// records (two lines per condition code with 6 and 8 comma-ended values).
#include <string>
#include <vector>

#include "Ftg/ftg_law.h"

// The browse state, allocated zeroed from the program heap at first use.
struct MdbDataRec_ {
  const char* const* db;  // the table in use, ended by a null pointer
  int db_pts[5];          // index of each section's marker line; 0 unknown
  int cur_level;          // 0 … 4
  int num_entries;        // entries of the latest listing
  char codes[30][11];
  char labels[30][120];
  char level_codes[5][11];
  char level_labels[5][120];
};

// Reads a table file. On success the lines are stored in `lines` (replacing
// what it held) and the result is 1; a bad file is refused with a message
// naming the file and line, and `lines` is left alone.
int FtgMdbReadTable(const char* path, std::vector<std::string>* lines);

// The folder holding "ftg_mat_us.txt" and "ftg_mat_metric.txt". By default
// the environment variable KALV_DATA_DIR, else the build's data folder.
// Setting it forgets the tables read so far.
void FtgMdbSetDataDir(const char* dir);
std::string FtgMdbDataDir();

// The table for a unit system (2 and 3 metric, others US), read at first
// use; a table that cannot be read is empty (only the null pointer).
const char* const* FtgMdbTable(int units);

int FtgMdbMatInit(int units);
int FtgMdbProcessSelection(int item, int* level, char* code);
int FtgMdbShowOptions(int level, const char* prefix, char* code);
int FtgSetMaterial(const char* code);
void FtgMdbGetMatProps(const char* code, _FtgFNKPropsRec* rec);
const char* GetMatVal(const char* src, char* field, int size);
MdbDataRec_* FtgMdbData();

// The option list: a null-terminated array of heap copies of strings.
void StrNewList();
void StrAddString(const char* s);
char** StrGetList();
int StrListCount();
