#pragma once
// The "Face Subdivision Menu (Subregion Level)" page: subregion vertices
// added on faces and deleted, subregion edges added across faces, deleted,
// split and unsplit, and the subregion dangling-edge flag kept current.
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_modelmenus.h"

// Page hooks: build-up with a model sets level SRG, surface type 2 and
// the active page 4; the tear-down checks the subregion outlines (0 after
// "NOT_HOMOGFACES"). Available unless the database is empty, the model
// open, or the geometry or subdomain levels dangle.
int gbl_bldup_srgpage();
int gbl_trdwn_srgpage();
int gbl_bldup_srgcmd();
int gbl_avail_srgpage(const char* print_name = nullptr);

// The shortest straight distance between the two end vertices of an edge
// of the face (1e9 for a face without edges).
float gbl_face_shortest_chord(Face* f);

// 1 after "SPLIT_PT_CLS_V" when the point of the edge lies closer than
// 0.001 times the edge's length to an end vertex of the edge, else 0.
int gbl_split_near_end(const EdgPnt* edge_pt);

// A vertex at the point, snapped to a vertex or an edge within tol or put
// on the point's face; 1 with *new_vt.
int gbl_add_srg_vertex(Map_pnt* point, float* tol, Vertex** new_vt);
// Commands: 1 on success, else 0.
int gbl_add_sv(Map_pnt* point);
int gbl_add_nsv(gblPtCollection* col);
int gbl_del_sv(VtxPnt* vpt);
int gbl_add_se(MapLine* line);
int gbl_del_se(gblEdgeCollection* col);
int gbl_spt_se(EdgPnt* edge_pt);
int gbl_unspt_se(EdgPnt* edge_pt);
