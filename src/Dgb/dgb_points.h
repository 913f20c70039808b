#pragma once
// The point list dialog: points typed into a sheet, imported from a point
// file, added from three entry fields, deleted by row.
#include "Dgb/dgb.h"

// How the list starts when the caller hands no points.
enum DgbPointsStart {
  DgbKeepLastList,  // the list left by the last call
  DgbEmptyList,     // no rows
};

// Shows the list, filled with the caller's points when *count is positive
// (else as start says). Accept replaces *count and *points (an array on the
// program heap, resized with utl_realloc) with the list's complete rows, or
// with the entry fields' point when no row is complete, and answers 1;
// Cancel answers 0 and changes neither.
int DgbBlockingAddPoints(int* count, DgbCoordinates** points,
                         DgbPointsStart start = DgbKeepLastList);
