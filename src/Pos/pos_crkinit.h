#pragma once
// Crack initiation at a point of the results: the report of the principal
// stresses and of the crack frame, and the triad of the principal
// directions drawn in the modelling window until Finish is pressed.
// Declared without the topology and X headers.
#include "Gsw/gsw_tdgfwd.h"

// Reports the principal stresses and directions of stress at pt, draws
// their triad at pt with a Finish button that removes it, and reports the
// origin and rotation angles (degrees) of the crack frame whose normal is
// the largest principal stress. Nothing in the model changes.
void pos_crk_init(const float pt[3], const float stress[6]);
// Removes the triad and its Finish button (argument ignored).
void OffTriadSegment(void* junk);
// The display segment of the triad on screen, null when none is.
TdgSegment pos_TriadSegment();
// Requests so far and the last one's point and stress.
int pos_CrkInitCount();
void pos_CrkInitLast(float pt[3], float stress[6]);
