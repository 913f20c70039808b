#pragma once
// The dialogs of the simulation attribute pages: materials (with their
// temperature rows), springs and data tables, cohesive surfaces and
// geometric property sets layer by layer. Each answers 1 on Accept (the
// record holds the edited values; texts belong to the dialog until its next
// run) and 0 on Cancel (the record as it was). Queued answers: dgb_hook.h.
#include "Dgb/dgb_attr.h"
#include "Dgb/dgb_material.h"
#include "Dgb/dgb_sheets.h"
