#pragma once
// The editing operators and the net builder that the topology's upkeep
// calls: the empty five-level model, re-parenting after a face split and
// the parameters of new vertex uses here; the area clearing, interfaces,
// squeezes and edge subdivision in their own headers. The net builder
// declines (0), so that B-spline faces are not merged yet.
#include "Red/red_geom.h"
#include "Red/red_clear.h"
#include "Red/red_intf.h"
#include "Red/red_squeeze.h"
#include "Red/red_subdiv.h"


// Creates the empty five-level database: a model with its first region on
// each level GEO .. MSH, with their level blocks, the regions linked down
// and up level by level. Leaves the MSH model current.
void red_a_mr();

// After the GEO face constf_geo was split by a new edge into itself and
// newf_geo: the SDM faces (but constf_sdm), edges and vertices lying in
// constf_geo (parent kind FACE) whose vertex-use parameters fall inside
// newf_geo get newf_geo as parent. A face is tested at the first use of
// its first loop, an edge at the midpoint of its two end uses, a vertex
// at its first use. Leaves SDM selected.
void red_chg_hierptraddgeof(Face* constf_geo, Face* newf_geo, Face* constf_sdm);
// The same one level down: SRG children of a split SDM face (SRG faces
// always lie in an SDM face and are tested by parent alone). Leaves SRG
// selected.
void red_chg_hierptraddsdmf(Face* constf_sdm, Face* newf_sdm, Face* constf_srg);

// Parameter blocks of new vertex uses. Uses that keep one value share one
// block: the two sides of a face, and the uses of one vertex by
// consecutive edges of a loop.
//
// Gives every use of the loop of f walked on its f_orient side, starting
// at v_first, the (u, v) of coords in loop order (wrapping around for
// n_verts beyond the loop). 0 when v_first has no use in f.
int red_set_fparcoords(Face* f, Orient f_orient, Vertex* v_first, int n_verts, Map_pnt* coords);
// The end uses of a new edge inside a face: an end made with the edge
// (found_vert 0) gets the (u, v) of its coords; an end that existed shares
// the block of its neighbouring edge's use. End 0 is the start of the
// edge's first use.
void red_set_eparcoords(Edge* e, int found_vert0, Map_pnt* coords0, int found_vert1,
                        Map_pnt* coords1);
// The end uses of a new wire edge of n segments: (0, 0) at the start of
// its first use, (n, 0) at the other end.
void red_set_nm_eparcoords(Edge* e, int n);
// A vertex lying alone in a shell gets (0, 0); 0 for any other vertex.
int red_set_shvt_parcoords(Vertex* v);
// A vertex forming a loop of its own gets par on both sides of its face;
// 0 for any other vertex.
int red_set_lpvt_parcoords(Vertex* v, GeoSurfPar par);

// The B-spline grids of new faces are built by red_gen_bsplintrface
// (red_gensurf.h).
