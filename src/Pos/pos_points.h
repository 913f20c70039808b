#pragma once
// Point responses of the results page: the values of all responses at a
// picked surface point, at one element node of a picked mesh face, at a
// mesh vertex averaged over the elements about it, and along a straight
// parametric line across a geometry face; and the crack placed at the
// point of largest tension. Records are those of Pos/pos_elemresp.h (25
// floats, parallel codes); queries answer 1 or 0 and print nothing.
#include "Pos/pos_crkinit.h"
#include "Pos/pos_elemresp.h"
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

// Layers of the geometric property set of the point's geometry face, and
// the first non-zero option that connects a layer to the one below (0
// when none).
int pos_SurfPointNumLayers(Map_pnt* point);
int pos_SurfPointConnOpt(Map_pnt* point);
// The record at the point (pos_InterpPtVal); crk_flag 2 reads side 2.
int pos_SurfPointData(Map_pnt* point, int layer, float* values, int* codes, int crk_flag);
// Layers at a mesh vertex's parent entity, and of the geometry face a
// picked mesh face lies on.
int pos_NdNumLayers(Vertex* vt);
int pos_ElemNdNumLayers(posFaceVertex* face_vt);
// The record of the picked node on the element of the given layer on the
// picked face; its position, node and element.
int pos_ElemNodeData(posFaceVertex* face_vt, int layer, float coords[3], int* node, int* elem,
                     float* values, int* codes);
// The record at a mesh vertex averaged over the elements about it: COD
// over the elements on crack faces, every other slot over all of them.
// Any element whose record cannot be read fails the whole query.
int pos_AvgNodeData(Vertex* vt, float coords[3], int* node, float* values, int* codes);
// The same over the elements of one shell layer; without a counted
// element the values stay 0 and *num_elems 0.
int pos_AvgNodeData_STAGS(Vertex* vt, int layer, float coords[3], int* node, int* num_elems,
                          float* values, int* codes);

// Values along the line from line[0] to line[1] (parameters on the face
// of line[0]) at num_subdiv + 1 equally spaced points: x[i] = i / n and
// y[j][i] the value j at point i; codes of the last point queried. A point
// whose query fails repeats the values before it. num_subdiv below 1
// gives the start point alone; above 99 it is cut to 99. Always 1.
int PosLinePlotData(const posMapPt line[2], int num_subdiv, int layer, float* x,
                    float y[POS_NUM_RECORD_VALUES][100], int* resp_codes);

// The location and stress (xx, yy, zz, xy, xz, yz) of the largest first
// principal stress of the current results: at an element node *elem the
// element and *node the node's position in it; at a node *node the node
// and *elem 0. Without a positive one, prints "Maximum tension is 0.0"
// and "Possibly no stress data available!" and leaves the outputs 0;
// answers 1 when one was found.
int pos_MaxTension(int* node, int* elem, float stress[6]);

