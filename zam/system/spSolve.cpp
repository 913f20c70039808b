// Solves with the leading pivots of a factored matrix.
#include <algorithm>
#include <functional>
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

void spSolveColumnUpper(const SparseMatrix* m, int k, int col, SparseColumnWork& w,
                        std::vector<int>& numbers, std::vector<double>& values) {
  SP_CHECK(sp_valid(m), "spSolve");
  SP_CHECK(k >= 0 && k <= m->pivots, "spSolve");
  const int c = sp_internal_col(m, col);
  if (c == 0) return;
  const size_t slots = static_cast<size_t>(m->size) + 1;
  if (w.x.size() < slots) {
    w.x.resize(slots, 0.0);
    w.queued.resize(slots, 0);
  }
  auto later = std::less<int>();
  auto queue = [&](int step) {
    if (w.queued[step]) return;
    w.queued[step] = 1;
    w.touched.push_back(step);
    w.steps.push_back(step);
    std::push_heap(w.steps.begin(), w.steps.end(), later);
  };
  // the steps above `from` whose rows hold an element in column `from`:
  // x[from] enters their sums
  auto queue_rows_above = [&](int from) {
    for (const SparseElement* e = m->first_in_col[from]; e != nullptr; e = e->next_in_col)
      if (e->row < from && e->row <= k) queue(e->row);
  };
  for (const SparseElement* e = m->first_in_col[c]; e != nullptr; e = e->next_in_col) {
    w.x[e->row] = e->value;
    if (!w.queued[e->row]) {
      w.queued[e->row] = 1;
      w.touched.push_back(e->row);
      if (e->row <= k) {
        w.steps.push_back(e->row);
        std::push_heap(w.steps.begin(), w.steps.end(), later);
      }
    }
  }
  // entries beyond the k pivots keep their values and feed the rows above
  for (size_t i = 0, n = w.touched.size(); i < n; ++i) {
    const int r = w.touched[i];
    if (r > k && !(w.x[r] == 0.0)) queue_rows_above(r);
  }
  // Backward through the steps in decreasing order, as the full solve goes;
  // a step left out would sum only zeros.
  while (!w.steps.empty()) {
    std::pop_heap(w.steps.begin(), w.steps.end(), later);
    const int step = w.steps.back();
    w.steps.pop_back();
    double t = w.x[step];
    for (const SparseElement* u = m->diag[step]->next_in_row; u != nullptr; u = u->next_in_row)
      t -= w.x[u->col] * u->value;
    w.x[step] = t;
    if (!(t == 0.0)) queue_rows_above(step);
  }
  w.entries.clear();
  for (const int i : w.touched) {
    const double v = w.x[i];
    if (!(v == 0.0)) w.entries.emplace_back(m->int_to_ext_col[i], v);
    w.x[i] = 0.0;
    w.queued[i] = 0;
  }
  w.touched.clear();
  std::sort(w.entries.begin(), w.entries.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [number, v] : w.entries) {
    numbers.push_back(number);
    values.push_back(v);
  }
}
