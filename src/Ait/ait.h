#pragma once
// The analysis model interface: what point location in a result mesh asks
// of the analysis model.
#include "Att/mrp.h"

// For an element of the analysis model lying on a crack face with a mate,
// the elements on crack side 1 (fnd_elem, fnd_idx) and side 2 (mate_elem,
// mate_idx), and 1; 0 for any other element. The analysis model keeps no
// crack faces yet, so every element answers 0 and the outputs stay as
// they were.
int AitGetMateElements(elcElemInfo* fnd_elem, int* fnd_idx, elcElemInfo* mate_elem,
                       int* mate_idx);

// Frees the analysis model tables. The analysis model keeps no tables yet,
// so there is nothing to free.
void ait_Reset();
