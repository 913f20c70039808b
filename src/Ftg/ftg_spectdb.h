#pragma once
// What the spectrum editor holds between openings (for its callers' checks).
#include "Ftg/ftg_spect.h"

// The editor's own spectrum (null before the first opening) and whether it
// changed since it was last loaded or saved.
const _FtgSpectrum* FtgDefSpectrumShown();
int FtgDefSpectrumDirty();
// The text of a cell of the editor's sheets as last shown (sheet items: 1
// block schedule, 3 event schedule, 5 cycles; rows and columns from 1), and
// the number of rows of a sheet that hold text.
#include <string>
std::string FtgDefSpectrumCell(int sheet, int row, int col);
int FtgDefSpectrumSheetRows(int sheet);
