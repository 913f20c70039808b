#pragma once
// Drawing of model entities and surfaces. The attribute blocks of faces,
// edges and vertices and the face geometry tables hold these functions;
// the model display calls them with the entity (or the surface).
#include "Red/red_geom.h"

void gsw_dsp_planarface(Face* f);
void gsw_dsp_splquaface(Face* f);
void gsw_dsp_spltriface(Face* f);
void gsw_dsp_lineedge(Edge* e);
void gsw_dsp_splcrv(Edge* e);
void gsw_dsp_vert(Vertex* v);
void gsw_dsp_sdvvert(Vertex* v);
void gsw_dsp_plansurf(Fgeomdesc_attr* surf);
void gsw_dsp_splqua(Fgeomdesc_attr* surf);
void gsw_dsp_spltri(Fgeomdesc_attr* surf);
