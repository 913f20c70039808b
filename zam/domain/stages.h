// The run sequence of the solver programs lives in stages.cpp
// (zam_run_stages, ZamMain.h). This header gathers what the command-file
// reader and the equation system take from the numbering.
#pragma once

// The numbering queries of the unknowns and equations.
#include "field_dofs.h"
