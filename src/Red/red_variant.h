#pragma once
// The few points where the topology of the modeller (qem) behaves unlike
// kalvern's: a test one of them leaves out, lines one of them prints. Each
// function sits in a source file of its own, so that the modeller links
// its own form in its place; kalvern's forms are the defaults here.
#include "Red/red.h"

// 1 when killing f leaves no dangling edge behind; kalvern refuses
// (FOUND_KF_DANGLE) and answers 0, the modeller makes no such test.
int red_kf_dangle_ok(Face* f);

// A sample of a face's least-squares plane at (u, v) could not be
// evaluated; kalvern says nothing.
void red_lst_sqr_sample_failed(float u, float v);

// Why two B-spline faces could not be squeezed into one; kalvern says
// nothing.
enum Red_sqzbspl_refusal : int {
  RED_SQZB_NOT_BSPLINES,
  RED_SQZB_NOT_FREE_END,
  RED_SQZB_NOT_MANIFOLD,
  RED_SQZB_WRONG_FACE,
  RED_SQZB_NOT_SURFACE,
  RED_SQZB_NOT_FOUR,
  RED_SQZB_NO_SURFACE
};
void red_squeezebspl_refused(Red_sqzbspl_refusal why);
// 1 when the interior points of the squeezed net are moved onto the two
// old surfaces (kalvern); the modeller keeps them where they were made.
int red_squeezebspl_onto_surfaces();

// A wire-edge split or merge failed; kalvern says nothing.
enum Red_wire_failure : int {
  RED_WIRE_NM_SPLIT,  // red_nm_genesplit: the split itself
  RED_WIRE_SPLIT,     // red_genesplit: its wire-edge split
  RED_WIRE_NM_MERGE,  // red_nm_genemerge: the squeeze
  RED_WIRE_MERGE      // red_genemerge: its wire-edge merge
};
void red_wire_failed(Red_wire_failure what);
