#pragma once
// The model file: the whole state of one model, in a binary form (".fys")
// or an ASCII form (".afys"). Both forms share one framing: a 512-byte
// header block of text lines, the marker line
// "This file contains red & att data\n", then the topology section, the
// attribute blocks and the global tables, each in the chosen form.
//
//   offset  length  content
//        0      32  "10" sixteen times (the header magic), then a newline
//       33     160  the title, blank-padded, a newline at offset 192
//      193      10  the file type text (" FS State\n" for model files)
//      203       6  the version "MM.mm\n" ("03.02\n")
//      209      25  the creation date (ctime text with its newline)
//      234      25  the modification date (the same on every write)
//      259       3  "FU\n" (ASCII) or "UU\n" (binary)
//      262      36  data flag 0 as 32 binary digits in groups of eight
//      298      36  data flag 1
//      334     177  176 blanks and a newline
//      511       1  a NUL byte
//      512      34  the marker line
#include <cstdint>
#include <cstdio>
#include <string>
#include "Utl/utl_newfile.h"

typedef std::uint32_t GblioFlag;

typedef enum : int {
  B_REP = 0,
  FS_STATE = 1,
  BEM_DATA = 2,
  FEM_DATA = 3,
  BEM_RESP1 = 4,
  BEM_RESP2 = 5,
  FEM_RESP = 6
} FileType;

// The header in memory.
typedef struct _HeaderBlock {
  char title[160];        // terminated; at most 159 characters
  FileType filetype;
  int version[2];         // major, minor
  char create_date[25];   // ctime text and its newline, no terminator
  char modify_date[25];
  GblioFlag format;       // 1 ASCII, 2 binary
  GblioFlag dataflg[2];   // written as 0, read without use
} HeaderBlock;

// One open file.
typedef struct _ControlBlock {
  std::string fname;  // the path as given (any length)
  short formatted;    // 1 ASCII, 0 binary
  FILE* fp;
  short header_exists;  // 1 when the file began with the header magic
  UtlNewFile out;       // a file being written: the temporary beside fname
  int failed;           // a file being written: some part of it failed
} ControlBlock;

enum { GBL_HEADER_SIZE = 512, GBL_MARKER_LEN = 34 };
extern const char gbl_header_id[];  // the header magic (32 characters)
extern const char gbl_marker[];     // the marker line (34 characters)

// Writes the current model to path with the title (at most 159 characters
// are kept), in the ASCII form when ascii is non-zero. An existing file is
// first copied to "<path>.bck"; the model is written to a temporary file
// beside it, which replaces path only when the header, every section and
// the close succeeded. 1 on success; 0 otherwise, with the old file (and
// the backup) left as they were. Does not touch the changed-model flag.
int gbl_write_fys(const char* path, const char* title, int ascii);

// Whether gbl_write_fys makes the "<path>.bck" copy (1, as the program
// starts). A batch run that writes one model file several times turns it
// off after its first write, so that the copy keeps the file it found.
void gbl_set_fys_backup(int on);

// Reads a model from path into the program (which the caller has reset);
// version receives the file's {major, minor} (0, 0 for a file without
// header). The file is opened read-only. 1 on success. On failure (cannot
// open, refused version, bad header, bad marker, a bad or truncated
// section) a message names the file, the program is reset again (no model,
// nothing half-read) and 0 is returned. A file of major version 1 ends the
// program with status 1 after "Cannot restart from Version 0 or 1 files.".
int gbl_read_fys(const char* path, int version[2], int ascii);

// Brings a model just read from a file of this version up to the current
// one (2.m runs the version-2 steps m .. 8, 3.m the version-3 steps m ..
// 1). 1 on success, 0 when a step failed.
int Reestablish_Consistency(const int version[2]);

// The base name of the current model (no extension), initially "kalv".
const char* gbl_get_cur_file_name();
void gbl_set_cur_file_name(const char* name);

// The title of the last model file written, initially "Untitled".
const char* gbl_get_problem_desc();

// Header-level access to a file: create it (the header written, the stream
// left after it) or open it read-only (the header read when the file has
// one). 1 on success. gbl_close_file: 1, or 0 after
// "gbl_close_file(): Error closing file %s\n".
int gbl_create_file(ControlBlock* cb, HeaderBlock* hb);
int gbl_open_file(ControlBlock* cb, HeaderBlock* hb);
int gbl_close_file(ControlBlock* cb);

// The 36-character text of a data flag ("00000000 00000000 00000000
// 00000000\n", most significant bit first) and back. buffer holds at
// least 37 bytes (the text is terminated).
void ConvertDataFlagToString(GblioFlag flag, char* buffer);
void ConvertStringToDataFlag(const char* text, GblioFlag* flag);

// The update steps of older files.
typedef int (*GblUpdateStep)();
extern const GblUpdateStep gbl_updateV2[9];  // update20_21 .. update28_29
extern const GblUpdateStep gbl_updateV3[2];  // update30_31, update31_32
int update20_21();
int update21_22();
int update22_23();
int update23_24();
int update24_25();
int update25_26();
int update26_27();  // clears every GEO boundary condition and SRG face mesh class
int update27_28();
int update28_29();  // sets every GEO face, edge and vertex template to none
int update30_31();
int update31_32();
