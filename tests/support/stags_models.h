#pragma once
// Shell models for the STAGS deck and coupler tests: a flat plate of one
// layer, a strip of a quadrilateral, a triangle and a five-node patch, and
// a two-layer plate joined by a 3 x 2 pattern of rivets; the run settings
// as the "Write COUPLER File" command presets them, and the decks written
// to text.
#include <string>
#include <vector>

#include "Ait/ait_cplr.h"
#include "Ait/ait_stags.h"
#include "support/msh_models.h"

namespace kt {

// The run settings of the command's preset (file_name null).
DgbRunSTAGS stags_run();

// A material of this modulus and Poisson's ratio; its number.
int stags_material(float e, float nu);

// A geometric property of one shell layer of thickness t on a new
// material; its number.
int stags_shell_gp(float t = 0.1f);

// A flat plate of nx x ny quadrilaterals (w x h), one layer of thickness t
// on a material; shell topology and linear order set.
MshFace stags_plate(int nx, int ny, float w = 1.0f, float h = 1.0f, float t = 0.1f);

// A strip read from a geometry file, one element per patch in this order:
// a unit square at x 0..1, a triangle at x 2..3 and a five-node patch at x
// 4..6 (its corner at (5, 0) runs straight on); shell topology set.
bool stags_mixed_strip();

// A plate of 4 x 3 unit quadrilaterals in two layers (offsets 0 and 1) whose
// lower layer is riveted to the upper one at the six interior vertices (3
// rivets per row, 2 rows), the rivet spring of this element type with
// tables of three points.
struct StagsRivets {
  MshFace plate;
  int spring = 0;  // spring property of the rivets
  int gp = 0;
};
StagsRivets stags_riveted_plate(int spring_elem_type);

// The riveted plate above and a copy of it at x 10 .. 14 whose rivets use a
// second spring: stresses ten times larger, spring types 2 1 2 1 2 1.
StagsRivets stags_two_rivet_configurations();

// A plate of nx x ny quadrilaterals in two layers riveted at every interior
// vertex (springs of type 1), for the benchmark.
MshFace stags_riveted_grid(int nx, int ny);

// The decks as text. The model deck is written with the element maps made
// for it; *result receives the writer's answer.
std::string stags_bin_text(const DgbRunSTAGS& run, const char* model = "plate");
std::string stags_inp_text(const DgbRunSTAGS& run, const STAGSInpData* sets, int* result,
                           const char* model = "plate");

// The lines of a text, and the lines holding a label such as "$ (T-4A)".
std::vector<std::string> stags_lines(const std::string& text);
std::vector<std::string> stags_records(const std::string& text, const std::string& label);

}  // namespace kt
