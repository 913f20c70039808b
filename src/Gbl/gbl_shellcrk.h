#pragma once
// The crack-tip commands of shell cracks: stress intensity factors by
// modified crack closure, and the T-stress by displacement correlation
// or by contour integrals over a ring of quadrilateral shell elements
// (small-strain and geometrically nonlinear forms). Messages go to the
// console echo; each command answers 1 on success, 0 otherwise.
#include "Ait/Ait.h"
#include "Ait/ait_query.h"
#include "CrkObj/crk_shell.h"
#include "Gbl/gbl_facecol.h"
#include "Gbl/gbl_pick.h"

int gbl_shellcrk(VtxPnt* tip);
int gbl_crk_t_disp(VtxPnt* tip, VtxPnt* first, VtxPnt* second);
int gbl_crk_t_disp_gn(VtxPnt* tip, VtxPnt* first, VtxPnt* second);
int gbl_crk_t_contour(VtxPnt* tip, _gblFaceCollection* faces);
int gbl_crk_t_contour_gn(VtxPnt* tip, _gblFaceCollection* faces);

// Fills the contour data of n quadrilateral mesh faces in pick order
// about the GEO tip vertex; 1, or 0 when they are no chain of
// quadrilaterals starting at a crack edge.
int gbl_assign_contour(Vertex* tip, int n, const _FaceData* faces, ShellElContour* out);
// nodes[0] given: nodes[1..k-1] the nodes after it, cyclically, in the
// element's connectivity; 0 without connectivity.
int gbl_contour_nd_order(int elem, int* nodes);
// 2 when the element's connectivity has nodes[3] followed by nodes[2]; 3
// when it has nodes[0] followed by nodes[3]; else 0.
int gbl_contour_edge_idx(int elem, const int* nodes);

// An analysis node's position by the given coordinate query (AitGetCoord,
// or AitGetDiscreteCoord for the positions of layered shells) and its
// displacement, the first three values of its response; 0, with the
// displacement zero, when the node is out of range or has no response.
int gbl_node_pos_disp(int node, AitStatus (*coord)(int, Ait3DVect*), float xyz[3], float disp[3]);
