#pragma once
// Opening the model along a crack object's interior GEO faces: each face
// becomes a pair of mate faces, each edge where the crack surface is open
// a pair of mate edges, each vertex where it is open a pair of mate
// vertices, on all five levels; the edges where it stays joined become
// front edges.
//
// Every entry answers 1 when the model was torn and 0 otherwise. Before
// anything changes, the faces are checked (none may bound the free region
// or be refused by the face tear) and so are the edges (none may carry more
// than four outward uses once the faces are torn); a refusal found there
// changes nothing.
#include "Odcp/odc.h"
#include "Red/red.h"

struct _gblFaceCollection;

// A new crack: clears the sub-domain subdivision inside each face and
// squeezes the edges of its loop, then tears.
int red_ncl_crack(OdcObject crkobj, struct _gblFaceCollection* faces);
// A grown crack with new faces: clears the subdivision inside every face of
// the crack object and squeezes its main-side and front edges, then tears.
// branch_code has no effect.
int red_prop_crack(OdcObject crkobj, struct _gblFaceCollection* faces, int branch_code);
// The common worker: tears the faces, then the edges and vertices that open,
// records the pairs and gives the crack its codes on all levels.
int red_tear_crack(OdcObject crkobj, struct _gblFaceCollection* faces);

// A shell crack: opens the shell model along the chain of n_edges GEO
// edges (in order from v_begin to v_end) on all five levels. f_list (n_faces
// GEO faces) are the faces on one side of the cut; an edge of three or more
// faces must border one of them, else nothing changes and the answer is 0.
// Every chain edge becomes a pair of eOpenBdry mates owned by crk_obj;
// every vertex where the cut opens a pair of vOpenBdry mates; a chain end
// left joined becomes a tip (vMixedBdry), reported in *is_tip0 (v_begin)
// and *is_tip1 (v_end). The sides are then named along the whole crack
// from a tip. 1 when the chain was opened; 0 when a step failed (what was
// torn stays torn). GEO current after.
int red_ncl_shellcrk(OdcObject crk_obj, int n_edges, Edge** e_list, int n_faces, Face** f_list,
                     Vertex* v_begin, Vertex* v_end, OdcBool* is_tip0, OdcBool* is_tip1);
