#pragma once
// Interior faces (interfaces): adding them at GEO or SDM and on every level
// below, deleting them, deleting GEO faces by geometry descriptor, and
// deleting the SDM interfaces of a GEO region.
#include "Red/red_addmanif.h"

int red_d_gintf(Face* f_geo);
int red_d_dintf(Face* f_sdm);
int red_d_hgintf(Face* f_geo, int flag);
int red_d_hdintf(Face* f_sdm);
int red_d_gf(Face* f_geo);
int red_d_sdmregion(Region* r_geo);
int red_d_locsdmregion(Face* f_geo, Region* r_geo);

int red_a_gintf(double tol, Geo_type type, Tplgy_pts* vts, Intrp_pts* pts, Region* r_const,
                Face** face, int loc, int* fnd_edges, Edge** e_list, int* fnd_verts,
                Vertex** v_list);
int red_a_dintf(double tol, Geo_type type, Tplgy_pts* vts, Intrp_pts* pts, Region* r_const,
                Face** face, int loc, int* fnd_edges, Edge** e_list, int* fnd_verts,
                Vertex** v_list);
