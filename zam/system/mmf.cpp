/*
 * Numbers the equations, unknowns and cases of a dense system, collects its coefficients and
 * right-hand sides, and passes them to the LU, blocked QR or iterative solver that the build
 * record selects. All state sits in the global mmf. The order of calls is mm_start_setup, the
 * mm_get_ numbering, mm_finish_setup, the mm_add_to_ calls, then mm_solve or mm_factor followed by
 * mm_backsub. Solutions overwrite the case vectors from case 1 on and are read with
 * mm_get_dof_value.
 */
#include "mmf.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "direct.h"
#include "errors.h"
#include "f_format.h"
#include "iterative.h"
#include "ocit.h"
#include "zam_build.h"

MmfState mmf;

namespace {

bool out_of_core() { return zam_build.storage == ZAM_OUT_OF_CORE; }

// Printed in the allocation line the way the solver always has: the low
// bits of the array's address.
int address(const void* p) { return static_cast<int>(reinterpret_cast<std::intptr_t>(p)); }

// Reports a failed allocation by returning false instead of ending the run, so mm_finish_setup can
// try the remaining arrays first.
template <class T>
bool grab(std::vector<T>& v, long long count) {
  try {
    v.assign(static_cast<size_t>(count), T());
    return true;
  } catch (const std::exception&) {  // bad_alloc, length_error
    std::printf("%s\n", zam_build.zero_array_text);
    return false;
  }
}

// The n x n matrix of zeros, in memory of its own: a matrix left from an
// earlier system goes first.
bool grab_matrix(DenseMatrixStore& A, int n) {
  const size_t rows = static_cast<size_t>(n);
  DenseMatrixStore().swap(A);
  try {
    // resize constructs without a value, so the zeros from calloc stay and the pages are not
    // written here. The product is taken in size_t because n = 50000 already gives 2.5e9 entries,
    // too many for an int.
    A.resize(rows * rows);
  } catch (const std::exception&) {  // bad_alloc, length_error
    std::printf("%s\n", zam_build.zero_array_text);
    return false;
  }
  return true;
}

// Cases lie one after another, dofs entries each: with 100 unknowns case 2 starts at entry 200.
double* case_vector(int c) { return mmf.case_b.data() + static_cast<size_t>(c) * mmf.dofs; }

// Every solve first adds case 0 into case 1.
void add_correction_case() {
  // With a single case there is nothing to add to. Case 0 keeps its contents, so another backsub
  // adds it to case 1 again.
  if (mmf.cases < 2) return;
  double* c0 = case_vector(0);
  double* c1 = case_vector(1);
  for (int e = 0; e < mmf.eqns; ++e) c1[e] += c0[e];
}

bool skipped_backsub() {
  if (mmf.status == 0) return false;
  std::printf(" BACKSUB SKIPPED ---- PRIOR STATUS %d \n", mmf.status);
  return true;
}

}  // namespace

void mm_start_setup() {
  // Drops the arrays and sets the counters, the chosen method and the preconditioner flag back to
  // zero, so mm_choose_method has to come after this call.
  mmf = MmfState{};
  oc_reset();
}

// Each of these stores the new number in its argument and also returns it. Numbers start at 0, and
// the final counters size the arrays in mm_finish_setup.
int mm_get_eqn_id(int& id) { return id = mmf.eqns++; }
int mm_get_dof_id(int& id) { return id = mmf.dofs++; }
int mm_get_case(int& id) { return id = mmf.cases++; }

int mm_finish_setup() {
  int n = mmf.eqns;
  if (mmf.eqns != mmf.dofs || mmf.eqns == 0 || mmf.cases == 0) {
    std::printf("  ERROR: ill-defined system: dofs %d eqns %d \n", mmf.dofs, mmf.eqns);
    return 1;
  }
  out_line("  Allocating memory for linear system.");
  std::printf("        Equations = %d \n", mmf.eqns);
  std::printf("        Unknowns  = %d \n", mmf.dofs);
  std::printf("        Cases     = %d \n", mmf.cases);
  if (out_of_core()) out_line(" *** DENSE LINEAR SYSTEM STORAGE MODE: OUT OF CORE");

  // Widened before the multiplication, since cases times equations can exceed an int.
  long long case_count = static_cast<long long>(mmf.cases) * n;
  bool lu = zam_build.solver == ZAM_LU, qr = zam_build.solver == ZAM_BLOCKED_QR;
  bool ok = true;
  // grab stands to the left of && so that it runs even after an earlier failure; with ok first,
  // the later arrays would be skipped.
  if (qr) ok = grab(mmf.rdiag, n) && ok;
  ok = grab(mmf.x, n) && ok;
  if (out_of_core() || lu) ok = grab(mmf.z, n) && ok;
  if (!out_of_core()) ok = grab_matrix(mmf.A, n) && ok;
  if (lu || qr) ok = grab(mmf.pivot, n) && ok;
  ok = grab(mmf.case_b, case_count) && ok;
  mmf.status = 0;
  if (!ok) {
    out_line(" mmf Unable to allocate memory!!");
    std::fflush(stdout);
    std::exit(2);
  }
  mmf.allocated = true;
  out_line("  (mmf allocation completed.)");
  int cases = address(mmf.case_b.data());
  if (qr)
    std::printf("   x %d z %d pivot %d cases %d\n", address(mmf.x.data()),
                address(mmf.z.data()), address(mmf.pivot.data()), cases);
  else if (lu)
    std::printf("  A %d x %d z %d pivot %d cases %d\n", address(mmf.A.data()),
                address(mmf.x.data()), address(mmf.z.data()), address(mmf.pivot.data()),
                cases);
  else if (out_of_core())
    std::printf("  x %d cases %d\n", address(mmf.x.data()), cases);
  else
    std::printf("  A %d x %d cases %d\n", address(mmf.A.data()), address(mmf.x.data()),
                cases);
  return 0;
}

void mm_add_to_coefficient(int i, int j, double value) {
  // Before mm_finish_setup has allocated the storage every index is refused. Testing j against
  // eqns is enough because setup accepts only square systems.
  if (!mmf.allocated || i < 0 || i >= mmf.eqns || j < 0 || j >= mmf.eqns) {
    std::printf(" mm_add_to_coefficient: i,j= %d %d eqns,dofs = %d %d\n", i, j, mmf.dofs,
                mmf.eqns);
    mark_error();
    halt_if_errors();
    return;
  }
  // Contributions to the same element add up in both modes. Out of core the value is only queued
  // here and reaches the column file when the cache is flushed.
  if (out_of_core())
    cinsert(mmf.eqns, i, j, value);
  else
    mmf.A[static_cast<size_t>(i) + static_cast<size_t>(mmf.eqns) * j] += value;
}

void mm_add_to_case(int c, int e, double value) {
  if (!mmf.allocated || e < 0 || e >= mmf.eqns || c < 0 || c >= mmf.cases) {
    std::printf(" mm_add_to_case: case %d eqn %d limits %d %d \n", c, e, mmf.cases,
                mmf.eqns);
    return;
  }
  case_vector(c)[e] += value;
}

void mm_clear_case(int c) {
  if (c < 0 || c >= mmf.cases) {
    std::printf(" Error: Invalid %s %d \n", "case", c);
    return;
  }
  if (!mmf.allocated) {
    std::printf("%s", zam_build.zero_array_text);
    return;
  }
  // Only this case is cleared; the matrix and its factorization stay usable for a new right-hand
  // side.
  double* v = case_vector(c);
  std::fill(v, v + mmf.eqns, 0.0);
}

void mm_get_dof_value(int c, int d, double& value) {
  if (!mmf.allocated || c < 0 || c >= mmf.cases || d < 0 || d >= mmf.dofs) {
    std::printf(" Error: Invalid %s %d \n", "dof", d);
    value = 0.0;
    return;
  }
  // The case vector holds the right-hand side before a solve and the solution after a successful
  // one, so the meaning of this value depends on when it is read.
  value = case_vector(c)[d];
}

void mm_choose_method(int code) {
  // A code of 0 keeps an earlier choice; if there was none, mm_factor falls back to CGS.
  if (code != 0) mmf.it_method = code;
}

int mm_factor() {
  if (zam_build.solver == ZAM_ITERATIVE) {
    if (mmf.it_method == 0) {
      out_line("\nAssigning CGS preconditioner for iterative solver.");
      mmf.it_method = 3;
    }
    return mmf.allocated ? 0 : -1;
  }
  // Storing the -1 as well as returning it makes a later mm_backsub skip its work.
  if (!mmf.allocated) return mmf.status = -1;
  int n = mmf.eqns;
  std::printf("\n FACTORING order %d system \n", n);
  // Counts as failed until the factorization reports its own status.
  mmf.status = -1;
  if (zam_build.solver == ZAM_LU) {
    std::printf("\n STARTING FACTORING with ge_solver\n");
    std::printf(" Factoring with dgefab\n");
    std::fflush(stdout);
    dgefab(mmf.A.data(), n, n, mmf.pivot.data(), mmf.status);
  } else {
    std::printf("\n STARTING FACTORING with oc_qr_solver\n");
    QR_blocked_reduce(n, mmf.rdiag.data(), mmf.status);
  }
  std::printf("\n FACTOR STATUS = %d \n", mmf.status);
  std::fflush(stdout);
  return mmf.status;
}

namespace {

int iterative_backsub() {
  if (!mmf.allocated) return -1;
  const int n = mmf.eqns;
  std::printf("\n Solving the order %d system by an iterative scheme \n", n);
  add_correction_case();
  // Case 0 is not solved for: with 3 cases, the 2 systems starting at case 1 are solved, dofs
  // entries apart.
  const int count = mmf.cases - 1;
  int result = 0;
  if (count > 0)
    result = iterative_solution_cases(mmf.it_method, n, out_of_core() ? nullptr : mmf.A.data(),
                                      mmf.x.data(), case_vector(1), count, mmf.dofs,
                                      !mmf.preconditioned);
  // A failed solve makes the next one build the preconditioner again. After a success it is kept
  // until mm_start_setup, so the matrix must be complete before the first solve.
  mmf.preconditioned = result == 0;
  std::printf("\n ITERATIVE SOLUTION STATUS = %d \n", result);
  std::fflush(stdout);
  return result;
}

}  // namespace

int mm_backsub() {
  if (zam_build.solver == ZAM_ITERATIVE) return iterative_backsub();
  if (!mmf.allocated) mmf.status = -1;
  // This test comes before case 0 is added, so after a failed factorization the right-hand sides
  // are still unchanged.
  if (skipped_backsub()) return mmf.status;
  int n = mmf.eqns;
  int count = mmf.cases - 1;
  if (zam_build.solver == ZAM_LU) {
    std::printf("\n STARTING BACKSUB with ge_solver \n");
    std::fflush(stdout);
    add_correction_case();
    if (count > 0)
      ge_backsub(mmf.A.data(), n, n, mmf.pivot.data(), case_vector(1), count, mmf.dofs);
  } else {
    add_correction_case();
    std::printf("\n STARTING BACKSUB with oc_qr_solver\n");
    if (count > 0) QR_blocked_solve(n, mmf.rdiag.data(), case_vector(1), count, mmf.dofs);
    std::fflush(stdout);
  }
  return 0;
}

int mm_solve(int method) {
  if (zam_build.solver != ZAM_ITERATIVE) {
    // The returned status can be dropped here because mm_backsub reads it from mmf.status and
    // skips when it is nonzero. The method argument has no effect in the direct builds.
    mm_factor();
    return mm_backsub();
  }
  // Must precede mm_factor, which fills in CGS when no method is set.
  mm_choose_method(method);
  const int status = mm_factor();
  return status != 0 ? status : mm_backsub();
}
