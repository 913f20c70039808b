#pragma once
// Helpers of the solver-file tests: models with materials and conditions,
// the command file written to a string and split into its records.
#include <cstdio>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Gas/gas.h"
#include "Red/red.h"

namespace kzam {

struct Record {
  std::string key;     // keyword line
  std::string values;  // values line(s), without the final newline
};

// The records of a command file text.
std::vector<Record> records(const std::string& text);
// The records with this keyword.
std::vector<Record> with_key(const std::vector<Record>& recs, const std::string& key);

// Writes the command file of the current model; *result gets the writer's
// answer.
std::string write_zam(int order, int* result);

// Adds a material (kind, E, nu, density); its number.
int add_material(int kind, float E, float nu, float density = 0.0f);
// Adds a material and gives it to every geometry region; its number.
int set_material(int kind, float E, float nu, float density = 0.0f);
// The geometry regions (without the outer one).
std::vector<Region*> geo_regions();
// The geometry face whose mesh vertices all lie in the plane axis = value.
Face* geo_face_in_plane(int axis, float value);
// Every such geometry face.
std::vector<Face*> geo_faces_in_plane(int axis, float value);
// The geometry faces whose mesh vertices all lie in the box lo..hi.
std::vector<Face*> geo_faces_in_box(const float lo[3], const float hi[3]);
// The geometry edge whose vertices lie at a and b.
Edge* geo_edge_between(const float a[3], const float b[3]);
// The geometry vertex at p, null when there is none.
Vertex* geo_vertex_at(const float p[3]);

// A face condition: six components, force flags and values, local flag.
void face_condition(Face* geo, const int force[6], const float values[6], int local);
void edge_condition(Edge* geo, const int force[6], const float values[6], int local);
void vertex_condition(Vertex* geo, const int force[6], const float values[6], int local);
// A symmetry plane: a local prescribed zero normal displacement.
void symmetry_plane(Face* geo);
// A uniform traction (global axes).
void face_traction(Face* geo, float tx, float ty, float tz);


// A planar quadrilateral of a geometry file.
struct Face4 {
  float p[4][3];
};
// The faces of the box [x0, x1] x [0, 1] x [0, 1], outward
// counter-clockwise; the faces at x = x0 or x = x1 left out when asked.
std::vector<Face4> box_faces(float x0, float x1, bool open_x0, bool open_x1);
// A geometry file of these boundary faces (points reversed when asked) and
// interior faces.
std::string geometry(const std::vector<Face4>& faces, bool reversed,
                     const std::vector<Face4>& interior = {});
// Two unit cubes side by side along x, joined by an interior face at x = 1.
std::string two_cubes_text();

}  // namespace kzam
