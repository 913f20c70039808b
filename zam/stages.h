// Steps of a run whose code is not in this build yet. A builder that the
// command file can reach reports itself and counts an error; a step of the
// fixed run sequence reports itself and ends the run with status 1.
#pragma once

void zam_not_built(const char* routine);
[[noreturn]] void zam_stop_not_built(const char* step);

// The numbering queries of the unknowns and equations.
#include "field_dofs.h"
