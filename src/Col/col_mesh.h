#pragma once
// The result of the mesh face-and-vertex collector (HitMshFaceVertex), and
// the test it makes of the vertex.
#include "Gbl/gbl_map.h"

// A picked mesh face and a mesh vertex on it. Its first two words are the
// face and the vertex, as the post-processing commands read them.
typedef struct _gblMshFaceVertex {
  Face* mshface;
  VtxPnt mshvertex;
} gblMshFaceVertex;

// The vertex itself when it lies on the face, else its crack mate when
// that lies on it, else the first of its branch mates that lies on it:
// 1 with *result, else 0.
int VtOrMateOnFace(Vertex* vertex, Face* face, Vertex** result);
