#pragma once
// The material file: one material as text. A header line
// "Material:  <number>  <name>  <kind>" (kind "ISOLE", "ISOEP", "ORTHOLE"
// or "ORTHOEP"), for the orthotropic kinds a line "CS_NUM <system>", then
// one block per property: a line "<KEY> <n>" and a line of the n values
// of that property, one per temperature row ("%g " each). "TEMP" comes
// first and holds the rows' temperatures; every block has the same n,
// 1 to 20.
#include <string>
#include <vector>

#include "Dgb/dgb_material.h"

// The kind word of mat_type 0..3, null for any other kind.
const char* DgbMaterialKindWord(int mat_type);

// The building blocks, also for writers of other property labels.
std::string DgbMaterialFileHeader(int number, const char* name, const char* kind_word);
// key_format writes the key and the count (a string and an int).
std::string DgbMaterialFileBlock(const char* key, const double* values, int n,
                                 const char* value_format = "%g ",
                                 const char* key_format = "%s %d\n");

// The text of a material: the rows of the kind's temperature table, or
// the reference row alone when the table is empty. False (err says why)
// for a kind outside 0..3, more than 20 rows, or a name that is empty or
// holds white space.
bool DgbMaterialFileText(const DgbMP* mp, std::string* text, std::string* err);
bool DgbWriteMaterialFile(const char* path, const DgbMP* mp, std::string* err);

// A material read from a file; it owns its rows.
struct DgbMaterialData {
  int number = 0;
  std::string name;
  int mat_type = 0;
  int cs_num = 0;
  std::vector<dgbLEIsoMat> le_iso;
  std::vector<dgbEPIsoMat> ep_iso;
  std::vector<dgbLEOrthoMat> le_ortho;
  std::vector<dgbEPOrthoMat> ep_ortho;
  int rows() const;
  // A record over these rows (the reference row is the first one); valid
  // while this data lives unchanged.
  DgbMP record();
};

// Reads a material file. Blocks of keys the kind does not use are read
// past. Refused, with a message naming the file (and the key): a missing
// or bad header, an unknown kind, a count of a used key outside 1..20 or
// unlike TEMP's, a key given twice, a value that is not a number, no
// TEMP block, a file ending inside a block. *out is set only on success.
bool DgbReadMaterialFile(const char* path, DgbMaterialData* out, std::string* err);
// The same over text already read; path names it in messages.
bool DgbParseMaterialText(const std::string& text, const char* path, DgbMaterialData* out,
                          std::string* err);
