#pragma once
// Edge subdivision: the SDV vertices placed along a subregion (SRG) edge
// and the SDV edges between them, mirrored one to one on the mesh (MSH)
// level, and the subdivision data the SRG edge keeps (number of segments,
// spacing ratio, and whether it is only the edge's default minimum
// subdivision).
//
// A subdivided SRG edge E of n segments, V0 its start vertex (the start of
// its first edge-use) and V1 its far end, has on SDV a chain of n edges
// from the child of V0 to the child of V1; E's down link names the last
// piece, the one that existed before the subdivision. Every piece and every
// new SDV vertex has E as parent; each links down to its MSH twin, which
// links up to it.
#include <cstdint>

#include "Red/red_geom.h"

// ---------------------------------------------------------------------------
// Hooks of the attribute schema (until installed the first answers 0 and
// the second places no point)

// The subdivision slot of an edge's geometry table: the n_seg - 1 interior
// points of the spacing law measured from the edge's start vertex (tquad
// 0). 1 when it placed them.
extern int (*red_edge_subdvd)(Edge* e, int n_seg, int tquad, double ratio, GeoPoint* coords);

// ---------------------------------------------------------------------------
// Subdividing

// Subdivides the SRG edge e into n_seg segments with the spacing ratio
// *ratio (first segment over last, counted from the start vertex) and
// records the subdivision with the flag minsubdv (1: the edge's default
// minimum subdivision). The old subdivision is removed first (with the
// meshes of the faces around the edge). An edge on the other side of a
// crack is subdivided through its main-side mate, an edge of a branch ring
// through the ring's first member; the data is recorded on e and on the
// other members of its ring. With n_seg < 2 only the old subdivision is
// removed and the values recorded. 1 on success; 0 for a ratio that is
// not finite or not above 0 (nothing changes), after MIN_SDVE_SUBDIVSON
// when the edge's geometry cannot place the points (nothing changes), or
// the status of the step that failed.
int red_sdv_ve(Edge* e, int n_seg, float* ratio, int minsubdv);
// Subdivides e into n_seg segments at the n_seg - 1 points coords whose
// curve parameters are par, par0->u and par1->u being those of the start
// vertex and of the far end; the new SDV vertices come back in
// v_list[0 .. n_seg - 2] in order from the start vertex. Recorded with
// ratio 1.0 and minsubdv 0. 0, with nothing changed, unless the
// parameters increase strictly from par0->u towards par1->u.
int red_sdv_se_at_parcoords(Edge* e, int n_seg, GeoPointPar* par, GeoSurfPar* par0,
                            GeoSurfPar* par1, PtCoord* coords, Vertex** v_list);
// Makes the num_verts SDV and MSH vertices under the SRG edge e: split i
// is made at vert_coords[i], ratio_uv[i] of the part still whole; vertices
// marked with the minimum-subdivision flag when minsubdv is not 0. The SDV
// vertices come back in v_lst. 1, or 0 when a split fails (what was made
// stays).
int red_sdv_gen(Edge* e, int num_verts, PtCoord* vert_coords, float* ratio_uv, int minsubdv,
                Vertex** v_lst);
// Every SRG edge that still has its default subdivision (not on the other
// side of a crack) is subdivided into n_seg segments with *ratio and
// recorded with minsubdv 0; with rflag 0 edges on a face whose GEO
// ancestor is marked to be retained are left alone. Leaves SRG selected.
void red_sdv_all(int n_seg, float* ratio, int rflag);
// Every SRG edge (not on the other side of a crack) gets its default
// subdivision: its geometry's minimum number of segments, ratio 1.0,
// minsubdv 1. Leaves SRG selected.
void red_sdv_reset();

// ---------------------------------------------------------------------------
// Removing a subdivision

// Removes the subdivision of the SRG edge e_srg: deletes the meshes of the
// faces around it (and around its crack mate or branch ring) and merges
// its SDV and MSH pieces back into one edge each. 1 on success; 0 when a
// face around it has a level block but no SDV face, or the merge fails.
int red_sqz_hse(Edge* e_srg);
// Merges the SDV and MSH pieces under the SRG edge e back into one edge
// each. 1 on success (also when there was nothing to merge), 0 on failure.
int red_sqz_gen(Edge* e);

// ---------------------------------------------------------------------------
// The spacing law

// A subdivision spacing ratio is usable when it is finite and above 0.
int red_sdv_ratio_usable(double ratio);
// The n_seg - 1 split fractions of the spacing law for ratio (first
// segment over last): entry i - 1 is where split i falls within the part
// of the edge still whole after split i - 1. Nothing for n_seg < 2; tquad
// is unused.
void red_chk_sdvratios(int n_seg, int tquad, double ratio, float* ratio_uv);
// The split fractions of points at curve parameters par[0 .. n_seg-2]
// on an edge running from parameter u0 to u1: point i within the part from
// point i - 1 to the far end. 0, with nothing written, unless the
// parameters increase strictly from u0 towards u1.
int red_sdv_parfractions(int n_seg, const float* par, float u0, float u1, float* fractions);
