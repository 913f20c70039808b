#pragma once
// The boundary-element solver's files: the command file written from the
// analysis model (".zam"), the start of a solver program on it, and the
// readers of its results (displacements and tractions ".l.zamout" /
// ".q.zamout", nodal stresses ".l.con" / ".q.con") into the stored
// responses of the analysis model.
//
// Side convention of the written elements: the element normal is x_u x
// x_v (right-hand rule on the written corner order); "cd_element_regions"
// gives the region the normal points out of first, then the region it
// points into (0 for the exterior).
#include <cstdio>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Dgb/dgb_runzam.h"
#include "Gbl/gbl_anlpage.h"
#include "Pos/pos_bem.h"

// ---------------------------------------------------------------------------
// Record writers of the command file. Each writes one keyword line and one
// values line (starting with a blank) to the stream set by ZAM_cd_set_file,
// and nothing while no stream is set.

void ZAM_cd_set_file(FILE* f);
FILE* ZAM_cd_get_file();
void ZAM_cd_clear_domain(unsigned domain);
void ZAM_cd_define_node(int node_id, const float xyz[3]);
void ZAM_cd_define_element(int element_id, int n_node, const int* node_id_array);
void ZAM_cd_region_properties(int region, double E, double nu);
// S row by row (6x6), angles three floats.
void ZAM_cd_region_ortho_properties(int region, const float S[36], const float angles[3]);
void ZAM_cd_region_rho(int region, double rho);
void ZAM_cd_rotation(const float omega[3]);
void ZAM_cd_element_regions(int element_id, int region1, int region2);
void ZAM_cd_cf_edge(int element, int edge);
void ZAM_cd_simple_bc(int element_id, int node_position, int axis, char code, double v);
// Sets *errors to 0.
void ZAM_cd_finish_domain(unsigned* errors);
void ZAM_cd_define_traction(int element_id, int node_position, const float p_xyz[3]);
void ZAM_cd_define_displacement(int element_id, int node_position, const float u_xyz[3]);

// ---------------------------------------------------------------------------
// Element node orders, indexed by a row (0 three-node triangle, 1
// four-node quadrilateral, 2 six-node triangle, 3 eight-node
// quadrilateral) and a node index.

// Position in the written element of connectivity node i (corners first,
// then mid-side nodes).
extern const int stagger[4][8];
// Position in the clockwise node list of connectivity node i.
extern const int cw_from_ccw[4][8];
// For clockwise node m, its position in the written element.
extern const int zam_bc_order[4][8];
// The number written for edge k (from corner k to corner k + 1).
extern const int zam_edge_order[2][4];
// Row of a node count (3, 4, 6, 8), -1 for any other.
int gbl_zam_row(int n_nodes);

// ---------------------------------------------------------------------------
// The command file writer

// One element about a node in the writer's node table.
struct GblZamNodeElem {
  int elem = 0;            // element number
  int local = 0;           // the element's face condition at the node is local
  int axis[3] = {0, 0, 0}; // the element carries the node's prescribed motion
  int normal_held = 0;     // the element holds its own normal motion at 0 (a
                           // symmetry plane), whatever the node's global axes do
  float normal[3] = {0, 0, 0};
};

// The writer's record of one analysis node.
struct GblZamNode {
  int fixed[3] = {0, 0, 0};
  float value[3] = {0, 0, 0};
  std::vector<GblZamNodeElem> elems;
};

// Clears the local flag, the force and non-zero flags and the values (the
// component count and coordinate system stay).
void Initialize_aitBC(aitBC* bc);

// The shared-node rule of the edge pass: element elem's edge from P to Q
// (mid-side node M, or 0) prescribed on axis, where P already carries a
// prescribed motion on that axis.
void gbl_CheckEdgeCode(std::vector<GblZamNode>& table, int elem, int axis, int P, int Q, int M,
                       int n_nodes, double tol);

// The domains written on the element's two sides (side 1 the region the
// normal of the written corners points out of, 0 the exterior), and the
// sense of its tractions in the solver's files: 1 when the written normal
// points out of the material, -1 when it points into it (the solver's
// tractions are sigma.n along the written normal).
// cache: the sides of the geometry faces found so far (null: none kept).
int gbl_zam_element_sides(int e, int* side1, int* side2, PosElemSides* cache = nullptr);

// Writes the command file of the analysis model to the stream set by
// ZAM_cd_set_file: order 0 linear, 1 quadratic elements. 1 when every
// record was written, 0 otherwise (messages say why).
int gbl_writezam(int order);

// The "Write ZAM file" command: choice 0 linear, 1 quadratic, 2 cancel
// (answers 1, writes nothing). The writer's result; a stream or close
// error fails.
int gbl_output_zam(int choice);

// ---------------------------------------------------------------------------
// Solver start

// The command file a run reads for a dialog name: name split at "."; the
// components up to the first "zam", then ".zam" (plate, plate.zam ->
// plate.zam; a.zam.old -> a.zam; run.2.zam stays).
std::string gbl_zam_command_name(const std::string& dialog_name);
// The argument vector of a run: program, method option, "flex", "quad",
// "nc", "nostress", "-file", the command file.
std::vector<std::string> gbl_zam_argv(const DgbRunZAM& run, const std::string& command_file);
// Starts the solver for accepted run parameters (the steps after the
// dialog): analysis type -1, command file check, vector printed, program
// started without waiting. 1 when the program runs, 0 otherwise.
int gbl_zam_start(const DgbRunZAM& run);

// The "Run ZAM analysis" command: gbl_runZAM with the model's name.
int gbl_run_zam();
// Shows the run dialog for name + ".zam" and starts the solver; 1 when it
// was started, 0 when cancelled, the command file is missing or the
// program could not be started.
int gbl_runZAM(const char* name);

// ---------------------------------------------------------------------------
// Result readers

// The stress file of a displacement file name: the components up to the
// first "zamout", then ".con" (plate.l.zamout -> plate.l.con; res.out ->
// res.out.con).
std::string gbl_zam_stress_name(const std::string& zamout_name);

// The "Read ZAM file" command; 1 when results were read.
int gbl_input_zam();
// Reads base + ".l.zamout", else base + ".q.zamout", with its stress
// file; non-zero on success. A failure leaves the analysis type -1.
int gbl_input_zam_withname(const char* base);
// Reads an opened displacement file whose path is name, then its stress
// file; the caller closes file. 1 on success, 0 after a message.
int gbl_input_zam_file(const char* name, FILE* file);
// 1 with *quad the element order of the file (1 quadratic), 0 for a file
// that mixes linear and quadratic elements or cannot be read; rewinds.
int gbl_check_quad_flag(FILE* file, int* quad);
// Reads the "UES" and "PES" records into the stored responses; 1 or 0.
int gbl_readzam(FILE* file);
// Reads the stress file into the stored responses; 1 or 0.
int gbl_readzamStress(FILE* file);
