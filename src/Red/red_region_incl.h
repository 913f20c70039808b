#pragma once
// A point against a region, a parameter point against a face's boundary,
// the drawn normal of a face and the region boxes of a level.
#include "Red/red_geom.h"

// 1 when pt lies inside r: lines through pt in 27 directions vote by the
// parity of the faces of r's shells they cross behind pt; two odd votes
// decide inside, four even ones outside; lines crossing nothing do not
// vote; 0 when the lines run out.
int red_i_rinclsn(GeoPoint* pt, Region* r);
// The first edge-use of f's edge loops that red_eu_proxmty accepts (the
// point may be moved onto it): its value, the edge-use in *eu; else 0.
int red_i_proxfbdry(Map_pnt* coords, Face* f, Edgeuse** eu);
// pts[0]: the surface point at the centre of f's parameter box; pts[1]:
// pts[0] plus the normal there times half the diagonal of f's space box.
// The evaluation status; 0 without geometry (pts untouched).
int red_i_face_normal(Face* face, GeoPoint pts[2]);
// Stores the box of every region but the free one of the model of that
// level (GEO 0 ... MSH 4; another value keeps the current model).
void red_set_regbndbox(int level);
