#pragma once
// A triad of three coloured lines drawn into the open display segment.
#include "Gsw/gsw_crack.h"

// Lines from origin to ends[0] (green), ends[1] (blue) and ends[2] (red);
// nothing when no segment is open.
void gsw_DisplayTriad(const float origin[3], const float ends[3][3]);
