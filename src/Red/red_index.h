#pragma once
// Spatial indexes of each level model, vertices by position and faces by
// parameter box, so that looking up the vertex or the face at a point costs
// what a few grid cells hold instead of every vertex or face of the model.
//
// The index of a model is built at its first look-up (cells sized from the
// model's extent and vertex count) and kept current by the make and kill
// primitives (a new vertex is binned at the next look-up, when its
// position is known) and by the schema, which reports every vertex
// position and face box it stores. It answers exactly what a walk of the model's vertex ring would:
// ranks follow the ring order (the ring only changes by a new vertex going
// in front of its head and by vertices leaving it), and every candidate is
// checked against its current position and crack state.
//
// The index is in use only while the vertex accessor is the one whose
// stores the schema reports (red_index_xyz_source); with any other
// accessor the look-ups walk the model.
#include <vector>

#include "Red/red.h"
#include "Red/red_geom.h"

// The vertex accessor whose position stores are reported through
// red_index_xyz_changed; null until the schema installs itself.
extern Red_sas_accessor red_index_xyz_source;
// Whether every store of a vertex position is reported: the vertex
// accessor in use is that one.
inline bool red_index_xyz_reported() {
  return red_index_xyz_source != nullptr && red_sas_vertex == red_index_xyz_source;
}

// While set, the look-ups walk and the indexes are only kept up to date
// (to compare the two).
extern int red_index_walk_only;

// A vertex whose attribute block is a got a new position; a face whose
// block is a got a new parameter box.
void red_index_xyz_changed(Attr_ptr a);
void red_index_box_changed(Attr_ptr a);
// Upkeep from the make and kill primitives: x is a new or a dying
// descriptor of that kind (only models and vertices matter).
void red_index_made(Desc_type kind, void* x);
void red_index_killed(Desc_type kind, void* x);
// Forgets every index (the pools were released or replaced).
void red_index_clear();

// The look-up of red_chk_verts on the current model through its index.
// Answers 0, writing nothing, when the index cannot answer (index not in
// use, a tolerance wide against the cells); the caller then walks.
int red_index_verts(float ftol, int num_verts, GeoPoint* coords, Vertex** verts, int* found_verts);

// The faces of the current model on the surface of c's face whose
// parameter box may hold the point c widened by its tolerances, in the
// order of the model's face ring (a superset: the caller tests each face;
// faces of other surfaces may come too). 0 when the index cannot answer.
int red_index_faces(const Map_pnt* c, std::vector<Face*>* out);
// The same for the faces on surf (the point's own face not needed).
int red_index_surface_faces(const Fgeomdesc_attr* surf, const Map_pnt* c, std::vector<Face*>* out);

// The same look-up by a walk of the whole vertex ring of the current
// model: the reference the index answers like.
void red_chk_verts_walk(double tol, int num_verts, GeoPoint* coords, Vertex** verts,
                        int* found_verts);
