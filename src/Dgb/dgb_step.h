#pragma once
// The stepping dialog behind DgbFaceShow and DgbRegShow, kept apart from
// the model types (the X headers have a Region of their own).

enum { DGB_STEP_FACES = 0, DGB_STEP_REGIONS = 1 };

// Steps through the count entities of the list, highlighting the current
// one with hilite (null: remove the highlight); 1 with *id (1-based) set on
// accept, 0 on cancel or an empty list.
int dgb_step_run(int kind, int count, void* const* list, int* id, void (*hilite)(void*));
