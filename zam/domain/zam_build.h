// The build-configuration record: what makes cge_zam, cocqr_zam, cit_zam
// and cocit_zam different programs. Each main hands its record to zam_main,
// which copies it into `zam_build` before anything else runs.
#pragma once

enum ZamDenseStorage { ZAM_IN_MEMORY = 1, ZAM_OUT_OF_CORE = 2 };
enum ZamDenseSolver { ZAM_LU = 1, ZAM_BLOCKED_QR = 2, ZAM_ITERATIVE = 3 };

struct ZamBuild {
  const char* program;          // name in messages
  ZamDenseStorage storage;      // where the dense part lives
  ZamDenseSolver solver;        // how a solve run solves it
  double tol_factor;            // zero-distance tolerance per unit of largest coordinate
  double edge_ratio_warning;    // longest/shortest edge above this warns
  double small_edge_warning;    // shortest edge below this many tolerances warns
  double default_buffer_bytes;  // out-of-core buffer without "-mem" (0: in memory)
  int default_it_choice;        // method code of a solve run without a method flag
  bool xyz_bc_keyword;          // reads the "cd_xyz_bc" record
  const char* zero_array_text;  // " mmf Error: Attempt to ... a null array "
};

extern ZamBuild zam_build;
