#pragma once
// Key geometric features of a radial-edge database built from a closed
// model, and their extraction into model curves and patches (selectors
// "hilightKeyFeatures", "extractFeatures" and "mergeQemEdges" of
// RadialEdge, radialedge.h).
//
// Key vertices are those where two faces meet at more than the feature
// angle; end keys are key vertices where feature lines end, turn or
// branch (or lie on a smooth closed run of key edges); bounding chains run
// along sharp edges from one end key to the next. The extraction groups
// chains into loops of three or four that bound a face, makes one model
// curve per chain and a patch per loop.
#include "qem/Red/radialedge.h"
#include "qem/Red/radialedge_app.h"

// The feature angle (radians) of the last "hilightKeyFeatures".
extern float angle_tol;

// 1 when v lies on a smooth closed run of key edges (each turn at most the
// tolerance); the walk never revisits a vertex.
int RED_CheckForClosedLoop(Vertex* v, float* tol, int num_key, VertexList key_vts);
// The chains that start at the end key: one per sharp edge at it to a key
// vertex, grown on along edges that run on in one line. *num_chains and
// *chains (reallocated) receive them. 1.
int RED_KeyBoundEdge(Vertex* end_key, int num_end, VertexList end_keys, int num_key,
                     VertexList key_vts, int* num_chains, KeyEdge** chains, float* tol);
// 1 when a stored chain has the chain's ends (either way round), its vertex
// count and its edges in the matching order.
int BoundEdgeExists(const KeyEdge* stored, int num_stored, KeyEdge chain);
// The vertex coordinates of a chain of at least two edges in chain order:
// *pts is resized to count + 1 points. 1, or 0 when the edges do not form
// one open chain. The edge array is put in chain order.
int RED_merge_edges(Edge** edges, int count, int* num_pts, GeoCoord** pts);
// Groups the chains into loops of three or four chains around faces; each
// chain's used and length are set. *loops grows as needed. 1.
struct BoundLoop;
// The summed length of a chain's edges.
float RED_KeyEdgeLength(const KeyEdge* chain);
int RED_CreateLoops(int num_chains, KeyEdge* chains, int* num_loops, BoundLoop** loops);

typedef enum { FORWARD = 0, REVERSE = 1 } EdgeDir;

struct BoundLoop {
  int num_edges;
  KeyEdge** loop_edges;
  EdgeDir* direction;
  float loop_length;
};

ODC_METHOD(re_hilight_key_features);
ODC_METHOD(re_extract_features);
ODC_METHOD(re_merge_qem_edges);

// The feature lists of a RadialEdge instance, and a vertex's position.
inline RadialEdgePart& red_part(OdcObject h) {
  return reinterpret_cast<RadialEdgeRec*>(OdcObjectAddress(h))->red;
}
GeoPoint red_vertex_position(Vertex* v);

// The "geometric angle" dialog, preset with *degrees: 1 with the value
// accepted, 0 when cancelled.
int red_ask_feature_angle(float* degrees);

// The unit normal of a face's surface at the vertex (0 when the vertex
// cannot be placed on it).
int red_vertex_face_normal(Vertex* v, Face* f, GeoPoint* normal);
// Lets the topology's angle between face normals reach the modeller's
// surfaces.
void red_install_face_normals();
