#pragma once
// The "MODIFY GEOMETRY" page and its "Geometric Information Page Menu":
// adding and deleting geometry vertices, edges and faces, merging faces,
// coordinates, distances and angles, deleting a crack, and the geometry
// bookkeeping after an edit. Everything works on the geometry level (GEO);
// the operators carry each change down the levels.
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_newgeom.h"
#include "Gbl/gbl_modelmenus.h"


// Page hooks. Build-up: with a model, the GEO display, level GEO, surface
// type 0, active page 2 (an empty database answers its flag and changes
// nothing). Tear-down: the dangling-edge and dangling-face checks of GEO
// (and of SDM where GEO passes); 0 after "NOT_HOMOGFACES" or
// "NOT_HOMOGREGNS", else 1.
int gbl_bldup_geopage();
int gbl_trdwn_geopage();
int gbl_bldup_geocmd();
// 1 unless the database is empty or the model open.
int gbl_avail_geopage(const char* print_name = nullptr);

// Splits the edge at the point's ratio, which must lie in [0.03, 0.97]
// ("SPLIT_PT_CLS_V" and 0 otherwise); the new edge and vertex come back.
int GblSptGe(EdgPnt* edge_pt, Edge** new_edge, Vertex** new_vt);
// Squeezes the split out of the edge (the record's first word is the
// edge). 1 when squeezed.
int gbl_unspt_ge(EdgPnt* edge_pt);

// Vertex commands.
int gbl_add_gve(EdgPnt* edge_pt);
int gbl_add_ngvf(gblPtCollection* col);
int gbl_add_gvr(gblTdPtCollection* col);
int gbl_del_gve(VtxPnt* vpt);
int gbl_del_gv(gblVtCollection* col);
// Edge and face deletion; edges and faces go on past a failure, vertices
// and "face only" stop at the first.
int gbl_del_ge(gblEdgeCollection* col);
int gbl_del_ger(gblEdgeCollection* col);
int gbl_del_gf(_gblFaceCollection* col);
int gbl_del_gfr(_gblFaceCollection* col);
// Merges the two faces at the picked edge; refused on a crack edge and
// unless the edge has exactly two distinct faces.
int gbl_mrg_gf(EdgPnt* edge_pt);

// Geometric information, each in a message box.
int gbl_geo_info_vt_coord(VtxPnt* v);
int gbl_geo_info_vt_dist(VtxPnt* v0, VtxPnt* v1);
int gbl_geo_info_surfpt_coord(Map_pnt* p);
int gbl_geo_info_surfpt_dist(Map_pnt* p0, Map_pnt* p1);
int gbl_geo_info_edges_angle(EdgPnt* e0, EdgPnt* e1);
// The lines of the last information box.
const char* gbl_geo_info_line(int index);

// Deletes the crack owning the picked front edge: its entities leave the
// groups first. 0 (nothing done, no message) unless the edge is on a crack
// front or crack edge and a crack owns it.
int gbl_del_crk(EdgPnt* edge_pt);
