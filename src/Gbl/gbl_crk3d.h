#pragma once
// Arbitrary 3D cracks from picked geometry faces: a new crack, a new crack
// with branch lines (three or more picked faces on one edge), the
// extension of a crack at its front, a new branch on a crack, or the
// merging of cracks (refused). Results: 1 or a nonzero status on success.
#include <vector>

#include "Gbl/gbl_facecol.h"
#include "Odcp/odc.h"

int gbl_ncl_3Dcrk(_gblFaceCollection* faces);
int gbl_new_3Dcrk(_gblFaceCollection* faces);
int gbl_new_branch_crk(_gblFaceCollection* faces, int num_edges, Edge** edges);
int gbl_prop_3Dcrk(OdcObject crk, _gblFaceCollection* faces);
int gbl_prop_branch_crk(OdcObject crk, _gblFaceCollection* faces);
int gbl_merge_3Dcrk(const OdcObject* cracks, _gblFaceCollection* faces);
// Grows the segment from start over the edges that are no branch edges,
// through faces still held by the picked collection (an explicit stack,
// no recursion); faces already in the segment are not added again.
void gbl_GetAdjBranchFaces(Face* start, const _gblFaceCollection* faces, Edge* const* branch,
                           int n_branch, std::vector<Face*>* segment);
// The number of picked entries holding a face around the edge.
int gbl_branch_count(Edge* e, const _gblFaceCollection* faces);
