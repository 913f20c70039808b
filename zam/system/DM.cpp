#include "DM.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "errors.h"
#include "f_format.h"
#include "flex.h"
#include "mmf.h"
#include "parallel.h"
#include "stages.h"
#include "zam_build.h"

DMNumbering dm_numbering = {identify_equation, identify_dofslist};

namespace {

std::unique_ptr<DMState> current_system;

// Memory for the manager cannot be obtained: the run ends at once.
template <class T>
T* must_have(T* p) {
  if (p == nullptr) std::abort();
  return p;
}

SparseMatrixPtr new_sparse_matrix() {
  int error = 0;
  SparseMatrix* m = spCreate(0, 0, error);
  if (error != sp_ok) std::abort();
  return SparseMatrixPtr(must_have(m));
}

SparseElement& element_of(SparseMatrix* m, int row, int col) {
  return *must_have(spGetElement(m, row, col));
}

// Misdirected entries are reported, counted and dropped; the run goes on.
void ERROR(DMState* s, const char* format, int value) {
  std::printf("\n  ######################################");
  std::printf("\n  ###### DM package error ERROR: ");
  std::printf(format, value);
  out_line("\n  #####################################");
  s->error_count++;
}

// Largest equation or unknown number: every vector by number has one more
// entry. (A square system has as many equations as unknowns.)
int number_range(const DMState* s) { return std::max(s->num_eqns, s->num_dofs); }

bool in_range(int number, int last) { return number >= 1 && number <= last; }

// The equation of a flexibility multiplier unknown.
bool multiplier_equation(int dof, int& equation) {
  for (int set = 1; set <= flex.flex_set_count; ++set)
    for (int c = 0; c < 3; ++c)
      if (flex.flex_dof[set - 1][c] == dof && dof != 0) {
        equation = flex.flex_eqn[set - 1][c];
        return true;
      }
  return false;
}

// Gives every dense unknown its own dense id, preferring the id of the
// equation collocated for it, so that unknown j and equation j of the dense
// part belong together. An unknown whose equation is already claimed takes
// the last free id of that equation's group of three, and failing that the
// lowest free id, so that no two unknowns ever share an id.
void pair_unknowns_with_equations(DMState* s) {
  const SparseMatrix* coeffs = s->coeffs.get();
  const int K = s->num_eliminated;
  std::vector<int> claim(static_cast<size_t>(s->num_dense), 0);
  std::vector<std::pair<int, int>> displaced;  // (claimed id, unknown)
  for (int i = K + 1; i <= s->num_dofs; ++i) {
    int d = coeffs->int_to_ext_col[i];
    int spare = 0, e = 0;
    if (!multiplier_equation(d, e)) dm_numbering.equation(d, spare, e);
    if (!in_range(e, number_range(s)) || s->eqn_map[e] == -1) {
      std::printf("Error: stop now. %d,%d,%d\n", i, d, e);
      std::fflush(stdout);
      std::exit(1);
    }
    const int j = s->eqn_map[e];
    s->dof_map[d] = j;
    if (claim[j] == 0)
      claim[j] = d;
    else
      displaced.emplace_back(j, d);
  }
  std::stable_sort(displaced.begin(), displaced.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  int lowest_free = 0;
  for (const auto& [j, d] : displaced) {
    const int group = 3 * (j / 3);
    int slot = -1;
    for (int t = group; t <= group + 2 && t < s->num_dense; ++t)
      if (claim[t] == 0) slot = t;
    if (slot < 0) {
      while (claim[lowest_free] != 0) ++lowest_free;
      slot = lowest_free;
    }
    claim[slot] = d;
    s->dof_map[d] = slot;
  }
}

// Columns of the transform solved by one item of the loop below.
constexpr int transform_chunk = 32;

// One slot's work and the nonzero entries of its chunk's solved columns in
// column order (ends[k] closes the k-th column).
struct TransformSlot {
  SparseColumnWork work;
  std::vector<int> rows, ends;
  std::vector<double> values;
};

// Column c of S for every dense unknown c: U_ss^-1 times the part of column
// c within the K pivots, each solved only where it can be nonzero. Once the
// factorization is done the columns are independent: chunks of them are
// solved on the worker threads, each slot with work of its own, and entered
// into the transform on the calling thread in column order, so the
// transform is the same for any number of threads.
void build_transform(DMState* s, int n_numbers) {
  SparseMatrix* coeffs = s->coeffs.get();
  const int K = s->num_eliminated;
  const int columns = s->num_dofs - K;
  if (columns <= 0) return;
  const int threads = zam_thread_count();
  std::vector<TransformSlot> slots(static_cast<size_t>(zam_loop_slots(threads)));
  OrderedLoop loop;
  loop.begin = [](int) {};
  loop.compute = [&](int item, int slot) {
    TransformSlot& t = slots[static_cast<size_t>(slot)];
    t.rows.clear();
    t.values.clear();
    t.ends.clear();
    const int first = K + 1 + (item - 1) * transform_chunk;
    const int last = std::min(s->num_dofs, first + transform_chunk - 1);
    for (int i = first; i <= last; ++i) {
      spSolveColumnUpper(coeffs, K, coeffs->int_to_ext_col[i], t.work, t.rows, t.values);
      // numbers beyond the system's are not entered
      while (!t.rows.empty() && t.rows.back() > n_numbers &&
             static_cast<int>(t.rows.size()) > (t.ends.empty() ? 0 : t.ends.back())) {
        t.rows.pop_back();
        t.values.pop_back();
      }
      t.ends.push_back(static_cast<int>(t.rows.size()));
    }
  };
  loop.finish = [&](int item, int slot) {
    const TransformSlot& t = slots[static_cast<size_t>(slot)];
    const int first = K + 1 + (item - 1) * transform_chunk;
    int from = 0;
    for (size_t k = 0; k < t.ends.size(); ++k) {
      const int c = coeffs->int_to_ext_col[first + static_cast<int>(k)];
      spInsertPackedCol(s->transform.get(), c, t.rows.data() + from, t.values.data() + from,
                        t.ends[k] - from);
      from = t.ends[k];
    }
  };
  zam_ordered_loop((columns + transform_chunk - 1) / transform_chunk, threads, loop);
}

}  // namespace

DMState* gm_init() {
  current_system = std::make_unique<DMState>();
  DMState* s = current_system.get();
  s->coeffs = new_sparse_matrix();
  s->rhs = new_sparse_matrix();
  s->transform = new_sparse_matrix();
  return s;
}

DMState* gm_current() {
  if (!current_system) gm_init();
  return current_system.get();
}

int gm_get_dof(int& n) { return n = ++gm_current()->num_dofs; }
int gm_get_eqn(int& n) { return n = ++gm_current()->num_eqns; }

void note_nonfinite(DMState* s, int e, int d, double v) {
  if (s->nonfinite_equation == 0 && !std::isfinite(v)) {
    s->nonfinite_equation = e;
    s->nonfinite_unknown = d;
  }
}

void DM_add_to_coff(DMState* s, int e, int d, double v) {
  if (s->mode == DM_RETRIEVED) return;
  note_nonfinite(s, e, d, v);
  if (!in_range(e, s->num_eqns) || !in_range(d, s->num_dofs)) {
    ERROR(s, "DM_add_to_coff for an unnumbered equation or unknown %d",
          in_range(e, s->num_eqns) ? d : e);
    return;
  }
  if (s->mode == DM_SPARSE) {
    element_of(s->coeffs.get(), e, d).value += v;
    return;
  }
  const int de = s->eqn_map[e];
  if (de == -1) {
    ERROR(s, "DM_add_to_coff for eliminated equation %d", e);
    return;
  }
  if (s->dof_map[d] != -1) {
    mm_add_to_coefficient(de, s->dof_map[d], v);
    return;
  }
  // An eliminated unknown: x_d = y_d - sum over c of S[d][c] x_c.
  int count = 0;
  spExtractPackedRow(s->transform.get(), d, s->row_columns.data(), s->row_values.data(),
                     count);
  for (int p = 0; p < count; ++p) {
    const double t = -v * s->row_values[p];
    if (t == 0.0) continue;  // a NaN goes on
    const int c = s->row_columns[p];
    if (s->dof_map[c] == -1) {
      std::printf(" coefficient of eliminated column? %d %d %d \n", e, d, p);
      continue;
    }
    mm_add_to_coefficient(de, s->dof_map[c], t);
  }
  mm_add_to_case(s->correction_case, de, -v * s->y_sparse[d]);
}

bool DM_quiet_matrix(const DMState* s, DMQuietMatrix& m) {
  if (s->mode != DM_DENSE || zam_build.storage == ZAM_OUT_OF_CORE || !mmf.allocated ||
      mmf.eqns != mmf.dofs || mmf.eqns != s->num_dense || s->correction_case < 0 ||
      s->correction_case >= mmf.cases ||
      mmf.A.size() != static_cast<size_t>(mmf.eqns) * static_cast<size_t>(mmf.eqns))
    return false;
  m.n = static_cast<size_t>(mmf.eqns);
  m.A = mmf.A.data();
  m.cases = mmf.case_b.data();
  m.case_count = mmf.cases;
  m.correction = m.cases + m.n * static_cast<size_t>(s->correction_case);
  return true;
}

int DM_quiet_row(const DMState* s, int e) {
  if (s->mode != DM_DENSE || !in_range(e, s->num_eqns)) return -1;
  const int row = s->eqn_map[static_cast<size_t>(e)];
  return row >= 0 && row < mmf.eqns ? row : -1;
}

bool DM_quiet_unknown(const DMState* s, int d, DMQuietUnknowns& u) {
  if (s->mode != DM_DENSE || !in_range(d, s->num_dofs)) return false;
  const int column = s->dof_map[static_cast<size_t>(d)];
  if (column != -1) {
    if (column < 0 || column >= mmf.eqns) return false;
    u.unknowns.push_back({column, 0, 0, 0.0});
    return true;
  }
  SparseMatrix* transform = s->transform.get();
  if (!transform->rows_linked) return false;  // linking them writes a line
  const size_t first = u.columns.size();
  const size_t room = s->row_columns.size();
  u.columns.resize(first + room);
  u.values.resize(first + room);
  int count = 0;
  spExtractPackedRow(transform, d, u.columns.data() + first, u.values.data() + first, count);
  u.columns.resize(first + static_cast<size_t>(count));
  u.values.resize(first + static_cast<size_t>(count));
  // An entry in an eliminated column (such as the row's own, 0) is passed
  // over when its value is 0 and the addition finite, and reported otherwise.
  size_t kept = first;
  for (size_t p = first; p < u.columns.size(); ++p) {
    const int c = u.columns[p];
    if (!in_range(c, number_range(s))) return false;
    const int dense = s->dof_map[static_cast<size_t>(c)];
    if (dense == -1 && u.values[p] == 0.0) {
      u.finite_additions_only = true;
      continue;
    }
    if (dense < 0 || dense >= mmf.eqns) return false;
    u.columns[kept] = dense;
    u.values[kept++] = u.values[p];
  }
  u.columns.resize(kept);
  u.values.resize(kept);
  u.unknowns.push_back({-1, static_cast<int>(first), static_cast<int>(kept - first),
                        s->y_sparse[static_cast<size_t>(d)]});
  return true;
}

void DM_add_to_rhs(DMState* s, int k, int e, double v) {
  note_nonfinite(s, e, 0, v);
  if (!in_range(e, s->num_eqns)) {
    ERROR(s, "DM_add_to_rhs for an unnumbered equation %d", e);
    return;
  }
  if (s->mode == DM_SPARSE) {
    element_of(s->rhs.get(), e, 1).value += v;  // one right-hand side before the switch
    return;
  }
  if (s->eqn_map[e] == -1) {
    ERROR(s, "DM_add_to_coff for eliminated equation", 0);
    return;
  }
  mm_add_to_case(k, s->eqn_map[e], v);
}

void gm_add_to_coff(const int& equation, const int& dof, const double& value) {
  DM_add_to_coff(gm_current(), equation, dof, value);
}

void gm_add_to_rhs(const int& rhs_case, const int& equation, const double& value) {
  DM_add_to_rhs(gm_current(), rhs_case, equation, value);
}

void DM_switch_to_dense_mode(DMState* s, int cases) {
  if (s->mode != DM_SPARSE) return;  // once per record
  if (s->num_dofs > DM_EQUATION_LIMIT || s->num_eqns > DM_EQUATION_LIMIT) {
    std::printf(" ERROR: equation limit exceeded in DM_switch_to_dense_mode %d %d %d\n",
                DM_EQUATION_LIMIT, s->num_eqns, s->num_dofs);
    std::fflush(stdout);
    std::exit(1000);
  }
  const int n_numbers = number_range(s);
  const size_t slots = static_cast<size_t>(n_numbers) + 1;
  std::vector<double> work(slots + 10);

  // Every unknown and equation gets a row and a column, possibly holding 0.
  for (int e = 1; e <= s->num_dofs; ++e) {
    element_of(s->coeffs.get(), e, e);
    element_of(s->rhs.get(), e, e);
    element_of(s->transform.get(), e, e);
  }
  SparseMatrix* coeffs = s->coeffs.get();
  const int status = spOrderAndFactor(coeffs, nullptr, relT, absT, DiagP);
  std::printf(" Factoring status %d \n", status);
  int K;
  if (status == sp_singular || status == sp_zero_diagonal) {
    // No nonzero element was left: the pivots found so far are eliminated.
    out_line("\n ******* Sparse Factorization Results ******* ");
    int row = 0, col = 0;
    spWhereSingular(coeffs, row, col);
    std::printf("       Singular location: %d %d \n", row, col);
    const int int_row = coeffs->ext_to_int_row[row], int_col = coeffs->ext_to_int_col[col];
    K = int_row - 1;
    std::printf("       Pivot positions    %4d %4d \n", int_row, int_col);
    std::printf("       Equations to eliminate %4d  \n", K);
  } else if (status == sp_ok || status == sp_small_pivot) {
    K = s->num_eqns;  // every step found a pivot
  } else {
    std::abort();  // exhausted memory inside the factorization
  }
  K = std::clamp(K, 0, s->num_dofs);

  s->num_eliminated = K;
  s->first_dense = K + 1;
  s->num_dense = s->num_dofs - K;
  s->row_values.assign(slots, 0.0);
  s->row_columns.assign(slots, 0);
  s->dof_values.assign(slots, 0.0);
  s->y_sparse.assign(slots, 0.0);
  s->correction.assign(slots, 0.0);
  out_line("  ***** CONSTRUCTING SPARSE INVERSION ****** ");

  build_transform(s, n_numbers);
  std::fill(work.begin(), work.end(), 0.0);
  spExtractColumnEntries(s->rhs.get(), 1, work.data());
  spSolveSubmatrix(K, true, true, coeffs, work.data(), s->y_sparse.data());

  std::printf(" Allocating row/col pointers: %d \n", s->num_dofs);
  s->eqn_map.assign(slots, -1);
  s->dof_map.assign(slots, -1);
  mm_start_setup();
  mm_get_case(s->correction_case);
  mm_get_case(s->load_case);
  for (int k = 2; k <= cases; ++k) {
    int id = 0;
    mm_get_case(id);
  }

  // The dense equations: sorted by number and paired with the unknowns,
  // except in the direct builds when flexibility sets exist. (The iterative
  // builds need the pairing for their clusters: a multiplier unknown pairs
  // with its multiplier equation.)
  std::vector<int> dense_rows(coeffs->int_to_ext_row.begin() + K + 1,
                              coeffs->int_to_ext_row.begin() + s->num_dofs + 1);
  const bool pairing = flex.flex_exist == 0 || zam_build.solver == ZAM_ITERATIVE;
  if (pairing) sh_srt(static_cast<int>(dense_rows.size()), dense_rows.data());
  for (int i = K + 1; i <= s->num_dofs; ++i) mm_get_dof_id(s->dof_map[coeffs->int_to_ext_col[i]]);
  for (int e : dense_rows) mm_get_eqn_id(s->eqn_map[e]);
  if (pairing) pair_unknowns_with_equations(s);

  mm_finish_setup();
  s->mode = DM_DENSE;
  out_line(" --------------------------------------");
  std::printf(" Sparse System  %4d  \n", K);
  std::printf("  Dense System  %4d  \n", s->num_dense);
  out_line(" --------------------------------------");
  std::fflush(stdout);
}

void gm_triangularize(const int& cases) { DM_switch_to_dense_mode(gm_current(), cases); }

int DM_factor(DMState* s) {
  if (s->num_dense > 0) s->solve_status = mm_factor();
  return s->solve_status;
}

int DM_backsub(DMState* s) {
  if (s->num_dense > 0) {
    // A failed factorization stays failed whatever the back-substitution says.
    const int status = mm_backsub();
    if (status != 0) s->solve_status = status;
  }
  return s->solve_status;
}

int DM_iterative_solve(DMState* s, int method) {
  if (s->num_dense > 0) s->solve_status = mm_solve(method);
  return s->solve_status;
}

int gm_factor() { return DM_factor(gm_current()); }
int gm_backsub() { return DM_backsub(gm_current()); }

int gm_solve() {
  DMState* s = gm_current();
  DM_factor(s);
  return DM_backsub(s);
}

int gm_iterative_solve(const int& method) { return DM_iterative_solve(gm_current(), method); }

void DM_clear_rhs(DMState* s) {
  mm_clear_case(s->correction_case);
  mm_clear_case(s->load_case);
  const int last = std::min(s->num_eqns, static_cast<int>(s->y_sparse.size()) - 1);
  for (int e = 1; e <= last; ++e) s->y_sparse[e] = 0.0;
}

void gm_clear_rhs(const int&) { DM_clear_rhs(gm_current()); }

int DM_retrieve(DMState* s, int k) {
  if (s->mode == DM_SPARSE) {
    ERROR(s, "DM_retrieve before the switch to dense mode %d", k);
    return -1;
  }
  if (s->solve_status != 0) {
    std::printf(" Solution not retrieved: dense solve status %d \n", s->solve_status);
    return s->solve_status;
  }
  for (int d = 1; d <= s->num_dofs; ++d)
    if (s->dof_map[d] != -1) mm_get_dof_value(k, s->dof_map[d], s->dof_values[d]);
  std::fill(s->correction.begin(), s->correction.end(), 0.0);
  for (int d = 1; d <= s->num_dofs; ++d)
    if (s->dof_map[d] != -1)
      spAddScaledColumn(s->transform.get(), d, s->dof_values[d], s->correction.data());
  // The eliminated unknowns' own part y comes from the load case alone:
  // another case is the response to its right-hand side only.
  const bool load = k == s->load_case;
  for (int d = 1; d <= s->num_dofs; ++d)
    if (s->dof_map[d] == -1)
      s->dof_values[d] = (load ? s->y_sparse[d] : 0.0) - s->correction[d];
  s->mode = DM_RETRIEVED;
  for (int d = 1; d <= s->num_dofs; ++d)
    if (!std::isfinite(s->dof_values[d])) {
      mark_error_i(" Solution not finite: unknown ", d);
      int spare = 0, e = 0;
      if (!multiplier_equation(d, e)) dm_numbering.equation(d, spare, e);
      if (e > 0) continue_error_i("equation", e);
      return DM_SOLUTION_NOT_FINITE;
    }
  return 0;
}

int gm_retrieve(const int& rhs_case) { return DM_retrieve(gm_current(), rhs_case); }

void gm_halt_if_not_finite() {
  const DMState* s = gm_current();
  if (s->nonfinite_equation == 0) return;
  mark_error_i(" Coefficient or right-hand side not finite: equation ", s->nonfinite_equation);
  if (s->nonfinite_unknown != 0) continue_error_i("unknown", s->nonfinite_unknown);
  halt_if_errors();
}

// The values of the last retrieved case, whichever case is named.
void gm_get_dof_value(const int&, const int& dof, double& value) {
  DMState* s = gm_current();
  if (dof < 1 || dof >= static_cast<int>(s->dof_values.size())) {
    ERROR(s, "gm_get_dof_value for an unknown without a value %d", dof);
    value = 0.0;
    return;
  }
  value = s->dof_values[dof];
}

void DM_dofs_neighbor(DMState* s, int i, int& count, int& first, int* list) {
  count = 0;
  const int m = s->num_eliminated + i;
  if (s->mode == DM_SPARSE || m > s->num_dofs) {
    first = -2;
    return;
  }
  int d = i < 1 ? 0 : s->coeffs->int_to_ext_col[m];
  if (i < 1 || s->dof_map[d] % 3 != 0) {
    first = -1;
    return;
  }
  dm_numbering.dofslist(d, s->dof_map.data(), count, list);
  first = s->dof_map[d];
}

void get_connectivity(const int& i, int& count, int& first, int* list) {
  DM_dofs_neighbor(gm_current(), i, count, first, list);
}

void gm_assign_dofs_and_equations() {}
void gm_pass_closed_coefficients() {}
void gm_mm_announcement() {}
