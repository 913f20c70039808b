// The global equation system of a solver run. Numbering and assembly see
// only the gm_ routines; behind them the manager keeps a sparse part (the
// boundary-condition, constraint and flexibility equations, entered first)
// and, after the switch to dense mode, the dense part of the build.
//
// The switch eliminates as many equations and unknowns as the sparse LU
// finds nonzero pivots (K). With the eliminated equations written as
// A_ss x_s + A_sd x_d = b_s it keeps y = A_ss^-1 b_s and S = A_ss^-1 A_sd, so
// that x_s = y_s - S x_d; every later coefficient is reduced to the dense
// unknowns on the way in, and retrieval substitutes back.
//
// Dense cases: 0 collects the terms of eliminated unknowns and is added into
// case 1 (the load case) before every dense solve; 2..n are the further
// right-hand sides of flexibility solutions.
#pragma once
#include <memory>
#include <vector>

#include "sparse.h"

struct SparseMatrixDeleter {
  void operator()(SparseMatrix* m) const { spDestroy(m); }
};
using SparseMatrixPtr = std::unique_ptr<SparseMatrix, SparseMatrixDeleter>;

enum DMMode { DM_SPARSE = 0, DM_DENSE = 1, DM_RETRIEVED = 2 };

// Vectors by equation or unknown number run from 1; entry 0 is not used.
struct DMState {
  SparseMatrixPtr coeffs;     // (equation, unknown) entered in sparse mode
  SparseMatrixPtr rhs;        // column 1: the sparse-mode right-hand side
  SparseMatrixPtr transform;  // S: (eliminated unknown, dense unknown)
  int num_eqns = 0;
  int num_dofs = 0;
  int num_eliminated = 0;  // K
  int first_dense = 0;     // K + 1
  int num_dense = 0;       // num_dofs - K
  std::vector<int> eqn_map;  // dense equation id from 0, -1 when eliminated
  std::vector<int> dof_map;  // dense unknown id from 0, -1 when eliminated
  int correction_case = 0;
  int load_case = 0;
  std::vector<double> row_values;  // one packed row of S
  std::vector<int> row_columns;
  std::vector<double> y_sparse;    // eliminated unknowns when x_d = 0
  std::vector<double> correction;  // S x_d during retrieval
  std::vector<double> dof_values;  // every unknown after retrieval
  int mode = DM_SPARSE;
  int error_count = 0;    // reports of misdirected entries
  int solve_status = 0;   // last dense solve: 0 solved, else its failure status
  // The first entry whose value was not finite (it is entered all the
  // same): its equation, and its unknown (0 for a right-hand side).
  int nonfinite_equation = 0, nonfinite_unknown = 0;
};

// Status of a retrieval whose values are not all finite (reported and
// counted as an error).
constexpr int DM_SOLUTION_NOT_FINITE = -3;

// The numbering queries the switch and the cluster search rely on: the
// equation collocated for an unknown (same node, same component) and an
// unknown's neighbour list. They are identify_equation and identify_dofslist
// unless replaced, as tests do to pair unknowns without a mesh.
struct DMNumbering {
  void (*equation)(int& dof, int& spare, int& equation);
  void (*dofslist)(int& index, const int* map, int& count, int* list);
};
extern DMNumbering dm_numbering;

// Settings of the sparse factorization.
constexpr double relT = 0.01;
constexpr double absT = 0.0;
constexpr bool DiagP = false;
constexpr int DM_EQUATION_LIMIT = 300000;

// A fresh record in sparse mode, made current (the previous one is freed).
DMState* gm_init();
DMState* gm_current();

int gm_get_dof(int& n);
int gm_get_eqn(int& n);
void gm_add_to_coff(const int& equation, const int& dof, const double& value);
void gm_add_to_rhs(const int& rhs_case, const int& equation, const double& value);

// The switch to dense mode with `cases` load cases. More than 300,000
// unknowns or equations end the run with status 1000.
void gm_triangularize(const int& cases);

// Dense solves: 0 when the cases now hold the solution, otherwise the failure
// status of the dense part (the run must then fail). Nothing to do, and 0,
// when every unknown was eliminated.
int gm_factor();
int gm_backsub();
int gm_solve();
int gm_iterative_solve(const int& method);

void gm_clear_rhs(const int& unused);
// Recovers every unknown for the case. Refused (the failure status returned,
// no values changed) while the last dense solve has failed.
int gm_retrieve(const int& rhs_case);
// Stops the run (reported, counted, status 1) when a coefficient or
// right-hand side entered so far was not finite.
void gm_halt_if_not_finite();
void gm_get_dof_value(const int& rhs_case, const int& dof, double& value);

// The cluster of the i-th dense unknown (from 1): first = its dense id when it
// starts a cluster, -1 when it does not, -2 past the last dense unknown.
void get_connectivity(const int& i, int& count, int& first, int* list);

void gm_assign_dofs_and_equations();
void gm_pass_closed_coefficients();
void gm_mm_announcement();

// Quiet additions: for equations and unknowns that gm_add_to_coff and
// gm_add_to_rhs take into the in-memory dense part without a message, the
// same additions made straight into the matrix and cases. Every addition
// lands in the dense row of its equation, so threads owning separate rows
// may add at once; each row receives its additions in the order of the
// calls, as through the manager.
struct DMQuietUnknown {
  int column;        // dense column, or -1 when eliminated
  int first, count;  // an eliminated unknown's packed row of S in DMQuietUnknowns
  double y;          // an eliminated unknown's y
};
struct DMQuietUnknowns {
  std::vector<DMQuietUnknown> unknowns;
  std::vector<int> columns;  // dense columns of the packed rows
  std::vector<double> values;
  // Quiet only for finite additions: an entry 0 in an eliminated column
  // was left out, which a NaN or infinite addition would have reported.
  bool finite_additions_only = false;
  void clear() {
    unknowns.clear();
    columns.clear();
    values.clear();
    finite_additions_only = false;
  }
};
struct DMQuietMatrix {
  double* A = nullptr;  // element (i, j) at i + n j
  size_t n = 0;
  double* correction = nullptr;  // the correction case
  double* cases = nullptr;       // case c at cases + n c
  int case_count = 0;
};

// The in-memory dense matrix of a record in dense mode; false (no quiet
// additions) otherwise.
bool DM_quiet_matrix(const DMState* s, DMQuietMatrix& m);
// The dense row of equation e, or -1 when an addition to it is not quiet.
int DM_quiet_row(const DMState* s, int e);
// Appends unknown d to u; false when an addition to it is not quiet. Reads
// the record only (the transform's rows must be linked already).
bool DM_quiet_unknown(const DMState* s, int d, DMQuietUnknowns& u);

// gm_add_to_coff(e, d, v) for the k-th unknown of u and the dense row of e.
inline void DM_quiet_add(const DMQuietMatrix& m, const DMQuietUnknowns& u, int row, int k,
                         double v) {
  const DMQuietUnknown& x = u.unknowns[static_cast<size_t>(k)];
  const size_t r = static_cast<size_t>(row);
  if (x.column >= 0) {
    m.A[r + m.n * static_cast<size_t>(x.column)] += v;
    return;
  }
  for (int p = x.first; p < x.first + x.count; ++p) {
    const double t = -v * u.values[static_cast<size_t>(p)];
    if (t == 0.0) continue;  // a NaN goes on
    m.A[r + m.n * static_cast<size_t>(u.columns[static_cast<size_t>(p)])] += t;
  }
  m.correction[r] += -v * x.y;
}

// gm_add_to_rhs(c, e, v) for the dense row of e and a case below case_count.
inline void DM_quiet_add_to_case(const DMQuietMatrix& m, int c, int row, double v) {
  m.cases[static_cast<size_t>(row) + m.n * static_cast<size_t>(c)] += v;
}

// The manager routines behind them, on an explicit record.
void DM_add_to_coff(DMState* s, int equation, int dof, double value);
void DM_add_to_rhs(DMState* s, int rhs_case, int equation, double value);
void DM_switch_to_dense_mode(DMState* s, int cases);
int DM_factor(DMState* s);
int DM_backsub(DMState* s);
int DM_iterative_solve(DMState* s, int method);
void DM_clear_rhs(DMState* s);
int DM_retrieve(DMState* s, int rhs_case);
void DM_dofs_neighbor(DMState* s, int i, int& count, int& first, int* list);
