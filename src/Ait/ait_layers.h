#pragma once
// Shell layers of the analysis model: layer counts, eccentricities and
// connection options of the geometric parent of a mesh entity, rivet
// patterns and their match with mesh vertices, the node of a layer stack
// at an eccentricity, the neighbouring layered face of an element, and the
// three rules that rewrite the node list of a face element onto offset
// nodes (at its own eccentricity, at the extreme layer of a neighbouring
// face, or at the first layer of its own face).
//
// Included by Ait/Ait.h after the table records. Parent entities are
// geometry-level entities passed by value; results are aitTrue/1 on
// success, 0 otherwise, unless a function says otherwise. Every function
// that looks at faces around an entity selects the model it needs (GEO
// for parents, MSH for mesh faces) and restores the current model.
#include "Red/red.h"
#include "Sas/sas_hierarchy.h"

// Equal eccentricities differ by less than this.
constexpr float AIT_ECCENT_TOL = 1.0e-4f;
// A rivet location matches a vertex when each coordinate differs by less.
constexpr float AIT_RIVET_TOL = 0.01f;
// Two faces are parallel when |n1 . n2| exceeds 1 minus this.
constexpr float AIT_PARALLEL_TOL = 0.004f;

// The largest conn_low_layer over the layers of the geometry face's
// property set (0 when none); *num_layers its layer count.
int AitGetFaceConnOpt(Face* face, int* num_layers);
// conn_low_layer of one layer of the face's property set.
int AitGetFaceLayerConnOpt(Face* face, int layer);

// The face around a parent entity that stands for its layers (the face
// itself; around an edge or vertex the face with most layers, then the
// largest connection option, the first in list order among equals) and
// its property number. 0, outputs untouched, for a region or other kind
// and when no face around has a layer.
aitBoolean AitGetGpNumFaceMaxLy(sasTopEntity parent, int* gp_num, Face** face);
// The layer count (1 for a region), eccentricity of a layer (0 for a
// region) and connection option of a layer (0 for a region) of the
// representative property set. Other kinds: 0 with the starting values 1,
// 0.0 and 1.
aitBoolean NumLayersOfParent(sasTopEntity parent, int* num_layers);
aitBoolean EccentOfParent(sasTopEntity parent, int layer, float* eccent);
aitBoolean AitGetParentConnOpt(sasTopEntity parent, int layer, int* connect_option);
// True when some layer of some face around the entity is joined to the
// layer below by anything but shared nodes (so every layer has nodes of
// its own).
aitBoolean AitCheckParentConnect(sasTopEntity parent);

// The rivet locations of one layer of a geometry face, rivet (i, j) at
// position i * num_rivet_rows + j: rivets of a row are spaced along
// P0 - P1, rows along P2 - P1 of the face's rivet orientation. Spline
// faces move each location to the closest point of the surface. The
// caller provides room for rivets_each_row * num_rivet_rows points;
// num_pts is not used. A face without a rivet orientation gets nothing.
void AitFillFaceRivetLoc(Face* face, int given_layer, int num_pts, Ait3DVect* pts);
// Whether a rivet location of layer given_layer of property set gp_num,
// laid out on the face, lies at the vertex (each coordinate within 0.01).
aitBoolean AitSearchFaceRivet(Face* face, Vertex* vt, int gp_num, int given_layer);
// Whether the vertex lies at a rivet location of a face around the
// entity, and that face's property number.
aitBoolean AitMatchRivetLoc(sasTopEntity parent, int given_layer, Vertex* vt, int* gp_num);

// Node eccentricity.
float AitNodeEccent(aitNodeMapping* node_tb, int node);
// The first node of the same entity whose eccentricity is *eccent
// (within 1e-4); false when there is none.
aitBoolean AitGetChildNodeOnEccent(aitNodeMapping* node_tb, int node, float* eccent, int* child);
// The node itself, or, for a node with rivet_opt above 0, the last node
// (table order) of the same entity closer to *eccent than the node
// itself. Always true.
aitBoolean AitFindClosetNode(aitNodeMapping* node_tb, int node, float* eccent, int* child);

// Rewrite the node list of a face element: all corners from the start
// vertex-use once around the loop, then (quadratic) all mid-sides from
// the loop's first edge-use, each replaced by the node of its stack that
// the rule picks. False on the first failure.
aitBoolean ChildNodeNumbers_M1(Face* msh_face, aitNodeMapping* node_tb, Loopuse* lu,
                               Vertexuse* start_vu, float* eccent, int* nodes);
aitBoolean ChildNodeNumbers_M2(Face* msh_face, aitNodeMapping* node_tb, Loopuse* lu,
                               Vertexuse* start_vu, Face* adj_face, Vertexuse* adj_vu,
                               int* nodes);
aitBoolean ChildNodeNumbers_M3(Face* geo_face, Face* msh_face, aitNodeMapping* node_tb,
                               Loopuse* lu, Vertexuse* start_vu, int* nodes);

// The layered geometry face (other than skip) with the most layers around
// the parent edge or vertex of a mesh vertex / mesh edge: true when some
// face around has a connection option other than 0.
aitBoolean AitGetMshVtAdjConn(Vertex* vt, Face* skip, int* num_layers, Face** adj_face);
aitBoolean AitGetMshEdgeAdjConn(Edge* e, Face* skip, int* num_layers, Face** adj_face);
// The neighbouring layered face of a mesh face across its loop's edges
// and vertices, and the vertex-use where it touches.
aitBoolean AitGetAdjFaceConn(Face* msh_face, Loopuse* lu, Face** adj_face, Vertexuse** adj_vu);
// Whether two geometry faces are parallel at a vertex-use's vertex.
aitBoolean AitCheckAdjNormal(Face* f1, Face* f2, Vertexuse* vu);

// Node count and quadratic flag of a face element from its mesh face's
// element type: 1, or 6 for a face without element (outputs untouched);
// codes the table does not know leave the output untouched and give 1.
int AitGetFaceNumNodes(Face* msh_face, int* num_nodes);
int AitGetFaceElemType(Face* msh_face, int* quadratic);
