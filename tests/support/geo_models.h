#pragma once
// GEO models of plane faces built on the real attribute schema, for tests
// of everything that reads geometry through the topology: the schema's
// blocks and descriptors, the Euler make primitives and the plane face
// table, with nothing standing in for them.
//
// A solid is built as the boundary-surface reader builds one: its vertices
// and edges first, then the faces in the order given, the last one closing
// off a new region. Every entity gets its GEO level block; every edge is a
// line (LINE_EDGE); every face gets a plane (PLAN_FACE) through its
// vertices in the order listed, the (u, v) of each vertex on that plane in
// one vertex-use block shared by the face's two sides, and its parameter
// box; the region left outside and the new region get their space boxes.
//
// Usage: kt::geo_init() before building (it empties the topology and the
// attribute store), kt::geo_clear() when done. Errors are the caller's:
// call err_kalv() first to see registered texts.
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "Geo/geo.h"
#include "Red/red.h"

namespace kt {

// Installs the attribute schema (sas_init) and a state dispatcher that
// ignores what it is told; the database is empty afterwards.
void geo_init();
// Releases the topology and every attribute block.
void geo_clear();

struct GeoSolid {
  bool ok = false;             // every primitive and every plane succeeded
  Model* m = nullptr;          // the GEO model
  Region* outside = nullptr;   // the region the solid was built in
  Region* inside = nullptr;    // the region its faces close off
  Shell* out_shell = nullptr;  // the faces' shell in `outside`
  Shell* in_shell = nullptr;   // the faces' shell in `inside`
  std::vector<Vertex*> v;      // by point index
  std::vector<Face*> f;        // by face index
  std::map<std::pair<int, int>, Edge*> edges;  // by (lower, higher) point index
  Edge* e(int a, int b) const;
};

// A closed polyhedron: faces are loops of point indices, each a planar
// polygon. A face's plane is made from its points in the order listed, as
// the boundary-surface reader passes its corners; its normal is therefore
// left-handed to that order (GeoPolyNormal): a face listed counterclockwise
// seen from outside, as the hexahedron's are, has its normal pointing into
// the solid. With region null the solid is built in a new GEO model (the
// database must then hold no model); otherwise in that region of the
// current GEO model, beside what is there.
GeoSolid geo_polyhedron(const std::vector<GeoPoint>& points,
                        const std::vector<std::vector<int>>& faces, Region* region = nullptr);

// One plane face over a planar polygon (its plane made from the corners
// in order), built like a polyhedron's faces; inside and in_shell stay
// null, out_shell is the face's shell.
GeoSolid geo_lamina(const std::vector<GeoPoint>& corners, Region* region = nullptr);

// The hexahedron over eight corners: bit 0 of a corner's index sets the
// +x side, bit 1 the +y side, bit 2 the +z side. Faces in the order
// x-low, x-high, y-low, y-high, z-low, z-high.
GeoSolid geo_hexahedron(const std::array<GeoPoint, 8>& corners, Region* region = nullptr);
// The axis-parallel box lo .. hi as a hexahedron.
GeoSolid geo_cube(GeoPoint lo, GeoPoint hi, Region* region = nullptr);
// The corners of the box lo .. hi in the hexahedron's order.
std::array<GeoPoint, 8> geo_box_corners(GeoPoint lo, GeoPoint hi);

// The slab [0, k]^2 x [-1, 0] whose top is k x k unit squares, each a
// plane face: square (i, j) over [i, i + 1] x [j, j + 1] is face i k + j;
// the bottom and the four sides follow. With shared_top set, one plane
// over the whole top (made on square (0, 0)) is shared by every square
// whose keep_own(i, j) is false (a surface split into faces); the others
// keep their own planes.
GeoSolid geo_grid_slab(int k, bool shared_top, bool (*keep_own)(int i, int j) = nullptr);
// Puts face f onto the surface of face carrier (shared) and gives its uses
// their parameters there; 1, or 0 when that surface is no plane.
int geo_share_surface(Face* f, Face* carrier);

// Gives a face whose vertices have positions the plane of the polygon
// `corners` (replacing any geometry it had), to every vertex-use of its
// edge loops the (u, v) of its vertex projected on that plane, and its
// parameter box. 1, or 0 when the corners form no planar polygon (the
// plane face's error is raised and the face is left as it was).
int geo_plane_face(Face* f, const std::vector<GeoPoint>& corners);

// A face through a closed chain of edges of the current model; edges that
// bound faces already are entered on the SAME side of their face. The
// status of red_m_f; the face, and the region and shell it closes off
// (null when none), in *f, *nr, *ns.
int geo_face_through(std::vector<Edge*> chain, Face** f, Region** nr, Shell** ns);

// The (u, v) of p on a plane frame.
void geo_plane_uv(const GeoNormPlane& frame, const GeoPoint& p, float uv[2]);
// Gives every vertex-use of a face's edge loops, and the use of the same
// vertex on the other side, one new shared block with the (u, v) of its
// vertex on the face's plane, and the face its parameter box; 0 when the
// face has no plane.
int geo_face_uv(Face* f);

}  // namespace kt
