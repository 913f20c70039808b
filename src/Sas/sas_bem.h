#pragma once
// Boundary-element numbering: domain numbers of the solid sub-domains,
// the sub-domains on either side of a mesh face, and the fracture codes of
// a mesh face's edges in element order.
#include "Red/red.h"
#include "Sas/sas_fraccode.h"

// Most edges of a boundary element (the size callers give code[]).
constexpr int SAS_BEM_MAX_EDGES = 8;

// Numbers the regions of the sub-domain model 1 .. count in region order
// (the outer region gets none); returns the count.
int sas_zam_NumbRegions();
// The regions of mesh face F and the domain numbers of the sub-domains
// above them; returns 1.
int sas_zam_face_reg(Face* F, int* I1, int* I2, Region** R1, Region** R2);
// The fracture codes of the edges of mesh face f in element order, and the
// face's crack side. 0 (code[] untouched) when both regions of the face are
// outer regions or the face has more than 8 edge-uses, else 1.
int sas_bem_GetElemEdgeFracCodes(Face* f, int code[], DSentity* side);
