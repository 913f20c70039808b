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

#include <vector>

// The entities one level below a GEO or SDM face `parent` (parent_level
// GEO_MODEL or SDM_MODEL) that make up its area: the faces reached from the
// parent's down link across edges lying inside `parent` (or inside `also`,
// a face merged into it, when not null), with every edge and vertex of
// their loops. Callers pick what lies inside by the links. The cost is that
// of the area, not of the level model.
struct Red_area {
  std::vector<Face*> faces;
  std::vector<Edge*> edges;
  std::vector<Vertex*> vertices;
};
Red_area red_area_below(Face* parent, M_sub_type parent_level, Face* also = nullptr);
