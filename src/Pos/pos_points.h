#pragma once
// Result post-processing services of the results page (response names come
// from resp_codes.h): the listed responses of each kind of analysis, the values at a surface
// point or a mesh node, and the crack placed at the point of largest
// tension. Extracting values at points and placing cracks are not built
// yet: those entry points say so and answer 0.
#include "Pos/resp_codes.h"
#include "Red/red.h"
#include "Red/red_geom.h"

// The responses a user may choose among for a kind of analysis (node
// values, then element values, without NO_RESP); null for an unknown
// kind.
const posRespDesc* pos_RespData(int anal_type);

// A picked mesh face and one of its vertices.
typedef struct _posFaceVertex {
  Face* face;
  Vertex* vt;
} posFaceVertex;

// Values of points, 25 floats and 25 codes: entries without a value keep
// 0 and code -1. Each answers 1 when it extracted values, else 0.
int pos_SurfPointNumLayers(Map_pnt* point);
int pos_SurfPointConnOpt(Map_pnt* point);
int pos_SurfPointData(Map_pnt* point, int layer, float* values, int* codes, int side);
int pos_NdNumLayers(Vertex* vt);
int pos_ElemNdNumLayers(posFaceVertex* face_vt);
int pos_AvgNodeData(Vertex* vt, float coords[3], int* node, float* values, int* codes);
int pos_AvgNodeData_STAGS(Vertex* vt, int layer, float coords[3], int* node, int* num_elems,
                          float* values, int* codes);
int pos_ElemNodeData(posFaceVertex* face_vt, int layer, float coords[3], int* node, int* elem,
                     float* values, int* codes);

// Places a crack at pt normal to the largest principal stress of stress
// (xx, yy, zz, xy, xz, yz). Not built yet: records the request.
void pos_crk_init(const float pt[3], const float stress[6]);
// The requests so far and the last one's point and stress.
int pos_CrkInitCount();
void pos_CrkInitLast(float pt[3], float stress[6]);
