#pragma once
// Quadtree over a square of the parametric plane. Cells hold only their
// parent and four children; a cell's position and size follow from the
// root square and the path from the root, so the operations that need
// geometry take the square's lower-left corner and edge as arguments.
//
// With y pointing north, NW is the upper-left quarter, NE the upper-right,
// SW the lower-left and SE the lower-right. Cells are only ever divided,
// never merged. Nothing here fails or ends the program other than memory
// exhaustion in the program heap.
#include "Geo/geo2d.h"

typedef struct qtCellStruct* qtCell;
struct qtCellStruct {
  qtCell parent;
  qtCell NW, NE, SW, SE;  // all null in a leaf
};

typedef unsigned short qtBoolean;

// Son flags of a cell relative to its parent.
typedef enum : int { NW = 1, NE = 2, SW = 4, SE = 8 } qtFlag;

// Search directions (the first four) and child directions (the last four).
typedef enum : int {
  Ndirec = 0,
  Sdirec = 1,
  Edirec = 2,
  Wdirec = 3,
  NWdirec = 4,
  NEdirec = 5,
  SWdirec = 6,
  SEdirec = 7
} qtDirec;

// The axis across which a path is mirrored.
typedef enum : int { NS_AXIS = 0, EW_AXIS = 1 } qtAxis;

// A lone cell.
qtCell qtMakeRoot();
qtBoolean qtLeaf(qtCell cell);
// Gives a cell four new leaf children (made NW, NE, SW, SE).
void qtDivide(qtCell cell);
// Releases the cell and its whole subtree.
void qtFreeSelf(qtCell cell);

// The leaf below cell containing pt, where cell is the square at origin
// with edge size; origin and size then describe the leaf. Points on a
// dividing line go east or north. The point is not checked against the
// square: a point outside ends in a boundary leaf.
qtCell qtFindCell(const g2dPt* pt, qtCell cell, g2dPt* origin, float* size);
// Divides the subtree of cell (edge cell_size) until every leaf has an
// edge of at most given_size. A given size that is not positive asks for
// nothing (it could never be reached).
void qtEnforceSmallerThanGivenSize(qtCell cell, const float* cell_size, const float* given_size);
// Balances the subtree of cell (at level) so that no leaf has a leaf edge
// neighbour more than max_diff levels shallower.
void qtRefineToGivenLevelDiff(qtCell root, qtCell cell, int level, int max_diff);

qtCell qtNewCell(qtCell parent, qtCell nw, qtCell ne, qtCell sw, qtCell se);
// The cell's parent; flag gets its son flag (SE for anything but NW, NE, SW).
qtCell qtParent(qtCell cell, int* flag);
// The child direction of the son flag mirrored across the axis; 0 for a
// flag or axis out of range.
int qtMirror(int axis, int flag);
// The neighbour of cell (at level) in the search direction of equal or
// larger size: an equal-sized cell (leaf or not) or a shallower leaf, with
// its level in nbr_level. Null when cell is root or lies on the root's edge
// on that side.
qtCell qtFindNbr(qtCell root, qtCell cell, int level, int direc, int* nbr_level);
