#pragma once
// Coordinate triads drawn at once into the open segment of the modelling
// window's context (nothing in batch runs or without a context).
#include "Geo/geo.h"

// Three segments from origin: to ends[0] green (0, 1, 0), to ends[1] blue
// (0, 0, 1), to ends[2] red (1, 0, 0).
void gsw_DisplayTriad(const float origin[3], const float ends[3][3]);
// The triad whose ends are origin + len * axes[k].
void gsw_DisplayAxes(const float origin[3], const GeoPoint axes[3], float len);
