#pragma once
// Surface meshing of SRG faces: the current-face context shared by the
// surface meshers, the operations on points of the current face, and the
// mapped (structured) meshing of faces with three or four corners.
#include "Geo/geo.h"
#include "Msh/msh_pt.h"
#include "Msh/msh_transfin.h"
#include "Red/red.h"
#include "Red/red_geom.h"

// ---------------------------------------------------------------------------
// Current-face context: the face being meshed, its level (2, SRG), its
// distance tolerance, the tolerances in its two parameter directions and
// the SDV face that receives the mesh. Overwritten for every face.

extern Face* surfc;
extern int surfc_level;
extern float c_tol;
extern float mu_tol;
extern float mv_tol;
extern Face* f_sdv;

// 0.01 times the shortest edge of the SDV faces lying on the SRG face; an
// edge of length 0 is reported on standard output ("edge %d length=0\n")
// and skipped. A face without an edge of positive length gets the global
// geometric tolerance.
void msh_get_tolerance(Face* f_srg, float* tol);
void msh_set_tolerance(float* tol);
// The context for one SRG face: surfc, level 2, c_tol from
// msh_get_tolerance and mu_tol, mv_tol through the surface's tolerance
// mapping. f_sdv is left alone.
void msh_set_face_context(Face* f_srg);
// Deletes the volume meshes of the SDM regions on both sides of an SRG
// face (the outside region has none). Returns 1.
int msh_clear_volume(Face* f_srg);

// Evaluates surfc at (u, v).
void msh_map_to_3D(float* u, float* v, float* x, float* y, float* z);
// The parameters of the point of surfc closest to (x, y, z) when it lies
// within c_tol: 1; else 0 with u, v unchanged.
int msh_map_to_UV(float* x, float* y, float* z, float* u, float* v);
// Parameters of magnitude below 1e-6 become 0 in the caller's point; the
// surface point at them. Returns 1.
int mshSurfPt(mshPt* uv, mshPt3d* xyz);
// An existing vertex of the current model at the surface point of the
// parameter pair (uv[0], uv[1]): 1 with it, else 0.
int mshFindVert(float* uv, Vertex** vt);
// The first of n boundary entries whose plane coordinates lie within
// c_tol of pair (both coordinates, inclusive): the pair becomes its face
// parameters, xyz its position, 1. Else 0.
int msh_chkbdrypts(int n, const GeoPoint* pt_list, const GeoSurfPar* surfpar_list,
                   const mshPt* msh_pt_list, float* pair, float* xyz);
// Where a line meets face inside its loops or near its boundary: 1 with
// the point and its parameters; otherwise 0 (or the failing inquiry's
// answer).
int msh_hitface(GeoLine* line, Face* face, float* xyz, float* uv);

// ---------------------------------------------------------------------------
// Mapped face meshing
//
// Element types are node counts: 3, 4, 6, 8, and 5 (a quadrilateral with
// one mid-side node) for the transition map. Corners are SRG vertices of
// the face's loop; side i runs from corner i to corner i + 1.

// Mesh classes written on SRG faces.
enum { MSH_CLASS_BIMAP = 1, MSH_CLASS_TRIMAP = 2, MSH_CLASS_COLL = 3, MSH_CLASS_TRANS = 4 };

// One element given by its n parameter pairs (uv[2 k], uv[2 k + 1]) and
// vertices (null for a new one) becomes a mesh-level face in f_sdv.
int msh_put_elem2d(int* n, float* uv, Vertex** vts);

// Side counts (sums of the edges' segment counts) of the face walked from
// corner 0. 1 when the face fits the map, else 0. The element type is not
// used.
int msh_chk_bimap(Face* f, Vertex** corners, int elem_type, int* counts);
int msh_chk_trimap(Face* f, Vertex** corners, int elem_type, int* counts);
// Also rotates the corners so that sides 0 and 2 carry the equal count;
// counts come back (a, b, a).
int msh_chk_bimapcoll(Face* f, Vertex** corners, int elem_type, int* counts);

// Adds counts[start], counts[start + 1], ... (cyclic) until the sum
// reaches total / 2: 1 with *out the index after the last one added when
// it equals total / 2 exactly, else 0.
int msh_sdvhalfloop(int n, int total, const int* counts, int start, int* out);
// Four corners of a one-loop face with opposite sides of equal counts,
// chosen as near to right angles as can be: 1 with them, else 0.
// *convex becomes 0 when some angle of the loop exceeds pi + 0.25.
int msh_autcorn_bimap(Face* f, Vertex** corners, int* convex);

// Workers: build the mesh on the face's SDV face. 1 when every element was
// stored; when one is refused, what was added is removed, the SDV face is
// left unmeshed and 0 is returned. Counts and types are checked first
// ("WRNG_BDRY_DATA", 0, nothing changed).
int msh_sdv_bimap(Face* f, Vertex** corners, int* counts, int elem_type, int itri_opt);
int msh_sdv_trimap(Face* f, Vertex** corners, int nseg, int elem_type);
int msh_sdv_bimapcoll(Face* f, Vertex** corners, int* counts, int elem_type, int itri_opt);

// Drivers (menu commands): the face record, corners given (1) or to be
// found (0; written back as found), the element type and diagonal
// option, the corner list. 1 when the face was meshed.
int msh_srg_bimap(Map_pnt* rec, int* corners_given, int* elem_type, int* itri_opt, Vertex** corners);
int msh_srg_trimap(Map_pnt* rec, int* corners_given, int* elem_type, Vertex** corners);
int msh_srg_bimapcoll(Map_pnt* rec, int* corners_given, int* elem_type, int* itri_opt,
                      Vertex** corners);
int msh_srg_transmap(Map_pnt* rec, int* corners_given, int* elem_type, Vertex** corners);

// Moves the mesh vertices of an SRG face's mesh that sit between a
// crack-tip vertex and a crack-front template edge to their midpoint.
void msh_smooth_blinear(Face* f_srg);
