#pragma once
// The parameter files of the run and growth dialogs: "ZAM_Parameters",
// "FEM_Parameters" and "Crack_Growth_Model_Parameters". Each file is a
// title word, then one label word and one value per line; the readers
// skip the labels and read by position.
//
// A reader fills a copy of the record and swaps it in only on success;
// on failure the record is unchanged (but see the step count below) and
// *err holds a message naming the file. Two modes:
// - DGB_PARM_BATCH (the batch runs): a value that is not a number, a list
//   count below 1, a list cut short or a text over 255 characters fails,
//   naming the label. The file may end after any complete value; later
//   fields keep theirs. A growth file with "Number_of_Steps" 0 fails, but
//   its cur_step and num_steps are stored first. A growth value the run
//   cannot use fails naming the file and the line: front points or element
//   values outside 1..1000 (or an element slope taking the list there), a
//   volume mesh method other than 0 or 1, a real a float cannot hold.
// - DGB_PARM_IMPORT (the dialogs' Import): a value that is not a number
//   ends the reading as the end of the file does, the values read so far
//   are taken; a list count outside 0..(value lines left) or a text over
//   255 characters fails the whole import, naming the line.
// A file that cannot be opened gives "File %s could not be opened ".
// The writers write what the dialogs' Export writes; 0 (with *err) when the
// file cannot be written.
#include <string>

#include "Dgb/dgb_autoprop.h"
#include "Dgb/dgb_runfem.h"
#include "Dgb/dgb_runzam.h"

enum { DGB_PARM_BATCH = 0, DGB_PARM_IMPORT = 1 };
enum { DGB_PARM_TEXT_MAX = 255 };

int DgbReadCrkGrowthFile(const char* path, int mode, DgbAutoProp* rec, std::string* err);
int DgbReadZAMFile(const char* path, int mode, DgbRunZAM* rec, std::string* err);
int DgbReadFEMFile(const char* path, int mode, DgbRunFEM* rec, std::string* err);

int DgbWriteCrkGrowthFile(const char* path, const DgbAutoProp* rec, std::string* err);
int DgbWriteZAMFile(const char* path, const DgbRunZAM* rec, std::string* err);
// Writes the title and the eight values the dialog edits.
int DgbWriteFEMFile(const char* path, const DgbRunFEM* rec, std::string* err);
