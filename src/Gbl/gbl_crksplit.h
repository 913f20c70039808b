#pragma once
// A crack grown along a face that already divides the body: the face is
// split at the new front so that the part behind the front can be torn
// into the crack instead of a second face being built on top of it.
#include <vector>

#include "Red/red_geom.h"

// An inner face: body regions on both of its sides (neither is the
// outside region) and on no crack.
bool gbl_crk_IsInnerFace(Face* f);

// The edge on face f joining its vertices a and b: the only edge already
// joining them on f, or a new one splitting f (*new_face the face split
// off, else null). 1 / 0.
int gbl_crk_EdgeOnFace(Face* f, Vertex* a, Vertex* b, float* tol, Edge** new_edge,
                       Face** new_face);

// An edge through n points (n >= 2) that run straight across an inner
// face, from a point on its boundary (a vertex or an edge of the face) to
// another, with every point between them inside the face: the ends become
// vertices of the face and the face is split by a new edge joining them.
// 1 with *edge; 0 when the points do not run across an inner face in this
// way (nothing changed); -1 when the split failed (an edge split at an end
// stays).
int gbl_crk_EdgeAcrossInnerFace(int n, const Map_pnt* pts, float* tol, Edge** edge);

// The inner faces next to the given edges whose whole boundary is among
// them (each face once, in the order met).
std::vector<Face*> gbl_crk_InnerFacesBoundedBy(int n, Edge* const* edges);
