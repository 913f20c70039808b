#pragma once
// Stand-in for the geometry the attribute schema keeps on topological
// entities: vertex positions, (u, v) of vertex-uses, face and region boxes,
// plane surfaces with their function table, and crack sides and mates of
// faces. The records are kept per attribute block; red_fake_install
// installs the accessors and empties the records, and releasing a block
// forgets its record. It serves tests that set parameters, frames and
// crack links freely or count the line tests asked; real plane faces on
// the attribute schema come from support/geo_models.h.
#include <vector>

#include "Red/red_geom.h"

namespace kt {

void fake_geom_install();
// Forgets the record of a released block.
void fake_geom_forget(Attr_ptr a);

void fake_set_xyz(Vertex* v, GeoPoint p);
// Gives the vertex-use a block of its own when it has none.
void fake_set_uv(Vertexuse* vu, float u, float v);
void fake_set_region_box(Region* r, const float box[6]);
void fake_set_face_box(Face* f, const float box[4]);

// A plane surface through origin with unit normal n; its u axis is the
// unit vector of u_dir's part in the plane, v = n x u.
Fgeomdesc_attr* fake_plane(GeoPoint origin, GeoPoint n, GeoPoint u_dir);
// Puts f on the surface: every vertex-use of f (both sides) gets the (u, v)
// of its vertex's position on the plane and f gets the parameter box of
// those (u, v).
void fake_put_on(Face* f, Fgeomdesc_attr* surface);

// Crack side (1 or 2) and crack mate of a face.
void fake_set_crack(Face* f, int side, Face* mate);

// The lines the faces' line tests were asked about, in order.
extern std::vector<GeoLine> fake_lines_asked;

}  // namespace kt
