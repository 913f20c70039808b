#pragma once
// The "Region Subdivision Menu" page: subdomain vertices added on faces,
// subdomain edges added across faces, interior subdomain faces made from
// boundary points or from a chain of edges, subdomain edges split and
// unsplit, vertices, edges and interior faces deleted, and the subdomain
// dangling-edge and dangling-face flags kept current.
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_modelmenus.h"
#include "Gbl/gbl_newgeom.h"

// Page hooks: build-up with a model sets level SDM, surface type 1 and the
// active page 3; the tear-down checks the subdomain outlines (then those
// of the subregions) and regions: 0 after "NOT_HOMOGFACES" or
// "NOT_HOMOGREGNS". Available unless the database is empty, the model open
// or the geometry level dangles.
int gbl_bldup_sdmpage();
int gbl_trdwn_sdmpage();
int gbl_bldup_sdmcmd();
int gbl_avail_sdmpage(const char* print_name = nullptr);

// The snapping tolerance of a vertex added to the point's face: the
// shortest end-to-end chord of the face's edges, scaled by 0.01 when it
// exceeds 0.0001 times the model's half size; the point's own positive
// c_tol when smaller.
float gbl_sdm_vertex_tol(const Map_pnt* point);

// A subdomain vertex at the point, snapped to a vertex or an edge within
// tol or put on the point's face or region; 1 with *new_vt.
int gbl_add_sdm_vertex(Map_pnt* point, float* tol, Vertex** new_vt);
// An interior subdomain face from a boundary description or from a chain
// of edges starting at v_begin; 1 with *new_face.
int GblSdmAddNewFace(IntrFcBdyDsc* dsc, Face** new_face, int loc);
int GblSdmCreateNewFace(CreateFaceDsc* dsc, Face** new_face, int loc);

// Commands: 1 on success, else 0.
int gbl_add_dv(Map_pnt* point);
int gbl_add_ndv(gblPtCollection* col);
int gbl_add_de(MapLine* line);
int gbl_add_dfv(IntrFcBdyDsc* dsc);
int gbl_add_dfe(CreateFaceDsc* dsc);
int gbl_spt_de(EdgPnt* edge_pt);
int gbl_unspt_de(EdgPnt* edge_pt);
int gbl_del_dv(gblVtCollection* col);
int gbl_del_de(gblEdgeCollection* col);
int gbl_del_df(Map_pnt* point);
