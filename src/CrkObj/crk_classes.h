#pragma once
// Making crack objects from geometry: a crack surface from a patch
// ("ThreeDCrk" "oldNucleation") and an internal penny crack ("InternCrk"
// "initiatePennyIntern"), and inserting the current flaw into the model.
// The two geometry-file entries make a new crack of the class (named by
// the crack table) and answer its initiation's result; a refused crack
// stays in the table without faces, as the initiations leave it.

// geo_type: 1 planar, 2 quadrilateral, 3 triangular patch; vts the corners
// (n_verts points of three floats), pts the patch's surface points. The
// new crack's status: 1 on success.
int crk_ThreeDCrk_OldNucleation(double tol, int geo_type, int n_verts, const float* vts,
                                int n, int m, const float* pts);
// centre: 3 floats; front: four points (12 floats). 1 on success.
int crk_InternCrk_InitiatePenny(double tol, const float centre[3], const float front[12]);

// Inserts the flaw read last into the current model; non-zero on success
// (the insertion's operations: CrkObj/crk_nucleate.h).
int crk_lib_Nucleate();
