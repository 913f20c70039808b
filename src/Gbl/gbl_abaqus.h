#pragma once
// ABAQUS input files (".inp") written from the program's models, the
// ABAQUS run and its results read back.
//
// Solid input: the neutral file (".fem") of the FE data converted into
// nodes, continuum elements, solid sections, materials, displacement
// constraints and one kind of surface load in one static step.
#include <cstdio>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Solid converter state (each conversion replaces the one before)

struct AbqCoordSys {
  int num;
  int type;  // 0 Cartesian, 1 cylindrical, 2 spherical
  float origin[3];
  float angles[3];
};

struct AbqNode {
  int id;
  float x, y, z;
};

struct AbqElem {
  int id;
  int elem_type;  // position in the neutral file's type-name table
  int mat_num;
  int num_nodes;  // at most 20
  int nodes[20];
};

struct AbqMaterial {
  int id;
  int mat_type;   // position in "LEI", "EPI", "LEO", "EPO"; -1 other
  int nprop;      // at most 30
  char prop_label[30][40];
  float props[30];
};

struct AbqDispBC {
  int node;
  char comp;  // 'x', 'y', 'z' or 'n'
  float disp[3];
  float fvec[3];
};

struct AbqPressBC {
  int element;
  int element_type;
  int ptype;    // 0 pressure, 1 traction
  int type_id;  // element face number
  int comp[6];  // 3 marks a loaded component
  float press[4][6];
};

struct AbqSolidModel {
  std::vector<AbqCoordSys> coord_sys;
  std::vector<AbqNode> nodes;
  std::vector<AbqElem> elements;
  std::vector<AbqMaterial> materials;
  std::vector<AbqDispBC> kin_bcs;
  int num_force_bcs = 0;  // read, not written
  std::vector<AbqPressBC> press_bcs;
  int local_press = 0;  // 1 normal pressures, 0 tractions
};

// The state of the last conversion.
extern AbqSolidModel abq_solid;

// Reads base + ".fem" into abq_solid and writes base + ".inp". 1 after a
// conversion; 0 with a message naming the file and the problem when the
// neutral file cannot be opened or read (a bad count, an index outside its
// table, a line that does not convert, an orthotropic material) or the
// input file cannot be written. A failed read leaves abq_solid as it was
// and writes nothing. fp_inp is not used.
int abaqus_convert_fem_inp(FILE* fp_inp, const char* inp_fname);

// Writes the solid input file of abq_solid. 1, or 0 on an output error.
int abaqus_write_file(FILE* fp);

// The 1-based position of the first of count materials whose id is
// mat_num, 0 when none is.
int abaqus_get_elem_mat(int mat_num, int count, const AbqMaterial* materials);

// The solid file has no assembly section: writes nothing and answers 1
// (abaqus_write_file does not call it).
int abaqus_write_assembly(FILE* fp);

// ---------------------------------------------------------------------------
// Shell input

// Writes the shell input file of the analysis model built with the given
// interpolation order (0 linear, 1 quadratic) and closes fp. 1, or 0 when
// the analysis model or an element's connectivity cannot be made.
int abaqus_write_shell_inp(FILE* fp, int quad_flag);

// ---------------------------------------------------------------------------
// Run and results

// The job name of a chosen file: the name without its last four
// characters (the extension and its dot).
std::string abaqus_job_name(const std::string& fname);

// Runs "abaqus.bat interactive job=<fname> -analysis" through the program
// starter and waits for it. 1 when it ran and ended with status 0; else 0
// ("Failed trying to execute ABAQUS" when it could not be started).
int run_abaqus_cmd(const char* fname);

// Stores the twelve values of every "D" line of the FE results file name
// (node index, displacement, rotation, force, moment) as the node
// responses of the analysis model (analysis type 4). 1, or 0 with a
// message naming the file and the line when it cannot be opened or a line
// does not convert or names a node outside the analysis model.
int abaqus_read_shell_ffr(const char* name);

// Menu commands of the ABAQUS page.
int write_abaqusSHELLinp(int quad_flag);
int write_abaqusSOLIDinp();
int run_abaqus();
int read_abaqusSHELLfil();
int read_abaqusSOLIDfil();
