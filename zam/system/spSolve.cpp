// Solves with the leading pivots of a factored matrix.
#include <new>

#include "sparse_internal.h"

namespace {

// L holds the pivots on its diagonal (stored as reciprocals) and the
// eliminated column parts below them; U is unit upper triangular.
void solve_submatrix(int k, bool forward, bool backward, const SparseMatrix* m,
                     const double* rhs, double* solution, double* x) {
  for (int j = m->size; j >= 1; --j) x[j] = rhs[m->int_to_ext_row[j]];
  if (forward)
    for (int step = 1; step <= k; ++step) {
      if (x[step] == 0.0) continue;  // a NaN goes on
      const SparseElement* pivot = m->diag[step];
      const double t = x[step] * pivot->value;
      x[step] = t;
      for (const SparseElement* l = pivot->next_in_col; l != nullptr; l = l->next_in_col)
        x[l->row] -= t * l->value;
    }
  if (backward)
    for (int step = k; step >= 1; --step) {
      double t = x[step];
      for (const SparseElement* u = m->diag[step]->next_in_row; u != nullptr; u = u->next_in_row)
        t -= x[u->col] * u->value;
      x[step] = t;
    }
  for (int i = m->size; i >= 1; --i) solution[m->int_to_ext_col[i]] = x[i];
}

}  // namespace

void spSolveSubmatrix(int k, bool forward, bool backward, SparseMatrix* m, const double* rhs,
                      double* solution) {
  SP_CHECK(sp_valid(m), "spSolve");
  SP_CHECK(k >= 0 && k <= m->pivots, "spSolve");
  try {
    sp_allocate_vectors(m);
  } catch (const std::bad_alloc&) {
    m->error = sp_no_memory;
    return;
  }
  solve_submatrix(k, forward, backward, m, rhs, solution, m->intermediate.data());
}

void spSolveSubmatrixWith(int k, bool forward, bool backward, const SparseMatrix* m,
                          const double* rhs, double* solution, double* work) {
  SP_CHECK(sp_valid(m), "spSolve");
  SP_CHECK(k >= 0 && k <= m->pivots, "spSolve");
  solve_submatrix(k, forward, backward, m, rhs, solution, work);
}
