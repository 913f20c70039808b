#pragma once
// The translators the ANSYS growth loops run around ANSYS: the program's
// finite-element neutral file to an ANSYS input deck, and ANSYS's nodal
// solution listings to the program's finite-element result file. Neither
// translation is built yet: both refuse with a message naming the file.

// (first neutral-file flag and name, second flag and name, deck flag and
// name, material output, coordinate-system output): 1 when the deck was
// written, 0 after a message.
int ans_convert_fem_cdb(int use_fem, const char* fem, int use_fem2, const char* fem2, int use_cdb,
                        const char* cdb, int out_mat, int out_cs);
// (displacement flag and listing, temperature flag and listing, stress
// flag and listing, result-file flag and name): 1 when the result file was
// written, 0 after a message.
int ans_convert_results(int use_dsp, const char* dsp, int use_tmp, const char* tmp, int use_str,
                        const char* str, int use_ffr, const char* ffr);
