#pragma once
// Drawing of model entities and surfaces. The attribute blocks of faces,
// edges and vertices and the face geometry tables hold these functions;
// the model display calls them with the entity (or the surface). Faces and
// surfaces are drawn as polygons at once on the modelling window's context,
// edges and vertices go to the vector buffer (gsw_prim.h), which the caller
// opens and closes in the colour mode it chose.
#include "Red/red_geom.h"
#include "Gsw/gsw_tdgfwd.h"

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
// One flat polygon through the polygon's vertices.
void gsw_dsp_poly(GeoPoly* poly);

// Symbols drawn at once into the open segment of the modelling window's
// context (nothing in batch runs); lines with gsw_DisplayLine (gsw_prim.h).
// The local coordinate system of a face at a surface parameter, and of an
// edge at a curve parameter, as a triad.
void gsw_dsp_FaceSys(Face* face, GeoSurfPar* par);
void gsw_dsp_EdgeSys(Edge* edge, GeoPointPar par);
