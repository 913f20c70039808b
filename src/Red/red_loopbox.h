#pragma once
// Parameter boxes kept for large loops, so that the box of a face holding
// a loop of thousands of uses costs a look-up instead of a walk.
//
// A loop-use's box is (u min, u max, v min, v max) over the parameters of
// the start vertex-uses of its edge-uses, each bound taken in ring order
// with a strict comparison (so the first of equal values stands), from
// +inf / -inf. A loop of at least red_lbox_min_uses edge-uses keeps the
// box of its first loop-use: it grows when a use beyond a bound joins; a
// use at a bound leaving lowers that bound's count, and at zero the box is
// walked again on the next ask. A parameter block may be shared by several
// uses in several loops: a write through it that takes a value off a
// bound, or past one, makes every kept box walk again.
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
// A vertex-use's block is about to change, and has changed (given,
// shared, let go): the one use moves, in the loop of the edge-use it
// starts when it knows that one.
void red_lbox_block_changing(Vertexuse* vu);
void red_lbox_block_changed(Vertexuse* vu);
// Descriptors dying (from the kill primitive) and every kept box dropped
// (the pools were released).
void red_lbox_killed(Desc_type kind, void* x);
void red_lbox_clear();
// 1 when l's first loop-use keeps a box (l is large).
int red_lbox_keeps(Loop* l);
