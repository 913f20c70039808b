#pragma once
// What the spectrum editor holds between openings (for its callers' checks).
#include "Ftg/ftg_spect.h"

// The editor's own spectrum (null before the first opening) and whether it
// changed since it was last loaded or saved.
const _FtgSpectrum* FtgDefSpectrumShown();
int FtgDefSpectrumDirty();
