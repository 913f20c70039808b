#pragma once
// Parameter boxes kept for large loops, so that the box of a face holding
// a loop of thousands of uses costs a look-up instead of a walk.
//
// A loop-use's box is (u min, u max, v min, v max) over the parameters of
// the start vertex-uses of its edge-uses, each bound taken in ring order
// with a strict comparison (so the first of equal values stands), from
// +inf / -inf. A loop of at least red_lbox_min_uses edge-uses keeps the
// box of its first loop-use with, for each bound, how many of its uses at
// least hold that value. The box grows when a use beyond a bound joins;
// a use at a bound leaving lowers that count, and at zero the box is
// walked again on the next ask. Where it is not known which loop a moved
// parameter belongs to (a parameter block is shared by several uses), a
// value beyond a bound makes every kept box walk again.
#include "Red/red.h"

// The fewest edge-uses a loop keeps its box for (64; the tests lower it).
extern int red_lbox_min_uses;

// l's box as red_chk_parbndbox folds it (see above); 0 for a loop without
// edge-uses (box untouched).
int red_lbox_get(Loop* l, float box[4]);
// The same by a walk, keeping nothing: the reference.
int red_lbox_walk(Loop* l, float box[4]);
// Parameter moves of a block's users, whatever loops they are in: every
// use of the block had `from` and now has `to` (either may be null: the
// uses are gone, or come with no parameters known before).
void red_lbox_moved(const float from[2], const float to[2]);
// Descriptors dying (from the kill primitive) and every kept box dropped
// (the pools were released).
void red_lbox_killed(Desc_type kind, void* x);
void red_lbox_clear();
