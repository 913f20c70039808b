#pragma once
// Clearing the subdomain (SDM) area of a GEO face and the subregion (SRG)
// area of an SDM face, whole or only around one edge, with the meshes and
// subdivision beneath.
#include "Red/red_geom.h"

void red_d_sdmarea(Face* geo_face);
void red_d_srgarea(Face* sdm_face);
void red_d_locsdmarea(Edge* e_geo, Face* f_geo);
void red_d_locsrgarea(Edge* e_sdm, Face* f_sdm);
void red_d_hsdmarea(Face* f_geo);
void red_d_hlocsdmarea(Edge* e_geo, Face* f_geo);
// 1 when the face is homogeneous (*v null); 0 with *v the tip vertex of
// the first dangling edge found.
int red_i_homogsdmface(Face* f, Vertex** v);
int red_i_homogsrgface(Face* f, Vertex** v);
