#pragma once
// Models for the analysis model tests: the unit cube of the data
// directory read through the geometry file reader (one mesh face per
// patch), and plane plates meshed with quadrilaterals by the mapped face
// mesher, optionally carrying a layered geometric property.
//
// Usage: derive the test from kt::AitTest (the program initialised as a
// batch mode does it, the error reports gathered, everything released
// afterwards) and build one model per test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Gas/gas.h"
#include "support/msh_models.h"

namespace kt {

class AitTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The error reports gathered so far.
  static std::vector<std::string>& reports();
  // The reports that hold this text.
  static int reports_with(const std::string& text);
};

// Reads data/cube.dat into the empty program; true on success. The cube
// has 8 vertices, 12 edges and 6 faces on every level; each mesh face is
// its geometry face's only element face.
bool ait_read_cube();
// Reads a geometry file of this text into the empty program; true on
// success.
bool ait_read_geom(const std::string& text);
// A geometry file of one planar patch through these points.
std::string ait_patch_text(const std::vector<GeoPoint>& pts);

// The texts shown through the message hook since the test began, each
// prefixed with its level ("0:", "1:", ...).
std::vector<std::string>& ait_messages();

// A plane plate at z = z0 from (x0, y0) to (x0 + w, y0 + h), meshed with
// nx × ny quadrilaterals by the mapped face mesher. The mesh vertices lie
// on a grid of spacing w / nx, h / ny.
MshFace ait_plate(int nx, int ny, float w = 1.0f, float h = 1.0f, float x0 = 0.0f,
                  float y0 = 0.0f, float z0 = 0.0f);
// Renumbers the analysis model's nodes, then its elements, in a scratch
// directory (for the reorder file they write), their report kept off the
// output.
void ait_renumber();

// A layer of a geometric property: its offset and the connection to the
// layer below (0 share same node, 1 rivet, 2 rivet plus adhesive).
struct AitLayer {
  float offset = 0.0f;
  int conn_low_layer = 0;
};
// A new geometric property with these layers, set on the geometry face;
// its number.
int ait_layered_gp(Face* geo, const std::vector<AitLayer>& layers);

// The mesh level's vertices, edges and faces in the kernel's walk order.
std::vector<Vertex*> ait_mesh_vertices();
std::vector<Edge*> ait_mesh_edges();
std::vector<Face*> ait_mesh_faces();

// The node number stored on a mesh vertex or edge, the element number and
// element type code stored on a mesh face.
int ait_vertex_node(Vertex* v);
int ait_edge_node(Edge* e);
int ait_face_elem(Face* f);
int ait_face_type(Face* f);
// Whether a mesh edge carries the mid-side flag.
bool ait_edge_midside(Edge* e);

// The position of a mesh vertex.
GeoPoint ait_xyz(Vertex* v);

}  // namespace kt
