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
