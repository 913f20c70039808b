// Ordering and LU factorization in one pass: Markowitz pivot choice with a
// relative threshold, row and column exchanges, elimination with fill-ins
// and the incremental update of the Markowitz numbers.
//
// Markowitz numbers count, for each internal row and column of the active
// submatrix, its elements other than one; the product of index i combines
// row i and column i. `singletons` is the number of active indices whose
// product is 0, so a singleton search only runs when one may be found.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>

#include "sparse_internal.h"

namespace {
constexpr int largest_product = 2147483646;
constexpr int count_limit = 32766;
constexpr int tie_factor = 5;
// Levels of the columns-by-least-product bit sets: products 0 .. levels-1.
constexpr int product_levels = 8;
// The least product of a column with no element that passes the tests.
constexpr long long no_candidate = static_cast<long long>(largest_product) + 1;

int markowitz_product(int row_count, int col_count) {
  if ((row_count > count_limit && col_count != 0) ||
      (col_count > count_limit && row_count != 0)) {
    const double product = static_cast<double>(row_count) * col_count;
    return product >= largest_product ? largest_product : static_cast<int>(product);
  }
  return row_count * col_count;
}

void set_bit(std::vector<std::uint64_t>& bits, int i, bool on) {
  const std::uint64_t bit = std::uint64_t{1} << (i & 63);
  std::uint64_t& word = bits[static_cast<size_t>(i >> 6)];
  word = on ? word | bit : word & ~bit;
}

void mark_zero_product(SparseMatrix* m, int i, bool zero) {
  set_bit(m->zero_products, i, zero);
  set_bit(m->failed_singletons, i, false);
}

void set_product(SparseMatrix* m, int i) {
  const int old = m->markowitz_prod[i];
  const int now = markowitz_product(m->markowitz_row[i], m->markowitz_col[i]);
  m->markowitz_prod[i] = now;
  mark_zero_product(m, i, now == 0);
  if (old == 0 && now != 0) m->singletons--;
  if (old != 0 && now == 0) m->singletons++;
}

void count_markowitz(SparseMatrix* m, int step) {
  for (int i = step; i <= m->size; ++i) {
    int count = -1;
    for (SparseElement* e = m->first_in_row[i]; e != nullptr; e = e->next_in_row)
      if (e->col >= step) count++;
    m->markowitz_row[i] = count;
  }
  for (int j = step; j <= m->size; ++j) {
    int count = -1;
    for (SparseElement* e = m->first_in_col[j]; e != nullptr; e = e->next_in_col)
      if (e->row >= step) count++;
    m->markowitz_col[j] = count;
  }
}

void markowitz_products(SparseMatrix* m, int step) {
  m->singletons = 0;
  for (int i = step; i <= m->size; ++i) {
    m->markowitz_prod[i] = markowitz_product(m->markowitz_row[i], m->markowitz_col[i]);
    mark_zero_product(m, i, m->markowitz_prod[i] == 0);
    if (m->markowitz_prod[i] == 0) m->singletons++;
  }
}

// Where the active part of a column (row) starts: after the last element
// above (left of) the current step, kept up to date step by step.
SparseElement** col_slot(SparseMatrix* m, int col) {
  return m->col_top[col] != nullptr ? &m->col_top[col]->next_in_col : &m->first_in_col[col];
}

SparseElement** row_slot(SparseMatrix* m, int row) {
  return m->row_top[row] != nullptr ? &m->row_top[row]->next_in_row : &m->first_in_row[row];
}

SparseElement* first_in_col_from(SparseMatrix* m, int col) { return *col_slot(m, col); }
SparseElement* first_in_row_from(SparseMatrix* m, int row) { return *row_slot(m, row); }

double largest_in_col(const SparseElement* e) {
  double largest = 0.0;
  for (; e != nullptr; e = e->next_in_col) largest = std::max(largest, std::fabs(e->value));
  return largest;
}

// A singleton that fails the threshold test stays a candidate, step after
// step, until its column changes: the largest of the column is remembered
// for it until then (forget_largest).
double biggest_in_col_exclude(SparseMatrix* m, const SparseElement* excluded) {
  const size_t col = static_cast<size_t>(excluded->col);
  if (m->largest_but_for[col] == excluded) return m->largest_but[col];
  double largest = 0.0;
  for (SparseElement* e = first_in_col_from(m, excluded->col); e != nullptr;
       e = e->next_in_col)
    if (e != excluded) largest = std::max(largest, std::fabs(e->value));
  m->largest_but_for[col] = excluded;
  m->largest_but[col] = largest;
  return largest;
}

// Bound 0 (not known) puts the column in every level.
void set_least_product(SparseMatrix* m, int col, long long bound) {
  m->col_least_product[static_cast<size_t>(col)] = bound;
  for (int k = 0; k < product_levels; ++k)
    set_bit(m->col_product_levels, k * m->words_per_level * 64 + col, bound <= k);
}

long long element_product(const SparseMatrix* m, int row, int col) {
  return std::min<long long>(
      static_cast<long long>(m->markowitz_row[row]) * m->markowitz_col[col], largest_product);
}

void forget_largest(SparseMatrix* m, int col) {
  set_least_product(m, col, 0);
  m->largest_but_for[static_cast<size_t>(col)] = nullptr;
  m->col_largest_known[static_cast<size_t>(col)] = 0;
  set_bit(m->zero_columns, col, false);
  set_bit(m->failed_singletons, col, false);
  std::vector<int>& dependents = m->singleton_dependents[static_cast<size_t>(col)];
  for (int i : dependents) set_bit(m->failed_singletons, i, false);
  dependents.clear();
}

// The largest magnitude in the active part of column col.
double active_col_largest(SparseMatrix* m, int col, const SparseElement* top) {
  const size_t c = static_cast<size_t>(col);
  if (!m->col_largest_known[c]) {
    m->col_largest[c] = largest_in_col(top);
    m->col_largest_known[c] = 1;
    if (m->col_largest[c] == 0.0) set_bit(m->zero_columns, col, true);
  }
  return m->col_largest[c];
}

bool acceptable(const SparseMatrix* m, double magnitude, double col_largest) {
  return magnitude > m->abs_threshold && magnitude > m->rel_threshold * col_largest;
}

// The singleton of index i (product 0) when it passes the threshold tests.
// A singleton that fails is marked, since the test gives the same answer
// until index i's counts or the singleton's column change.
SparseElement* accepted_singleton(SparseMatrix* m, int i) {
  SparseElement* candidate = m->diag[i];
  if (candidate == nullptr && m->markowitz_col[i] == 0)
    candidate = first_in_col_from(m, i);
  else if (candidate == nullptr && m->markowitz_row[i] == 0)
    candidate = first_in_row_from(m, i);
  if (candidate == nullptr) return nullptr;
  const double magnitude = std::fabs(candidate->value);
  if (acceptable(m, magnitude, biggest_in_col_exclude(m, candidate))) return candidate;
  set_bit(m->failed_singletons, i, true);
  if (candidate->col != i)
    m->singleton_dependents[static_cast<size_t>(candidate->col)].push_back(i);
  return nullptr;
}

// The diagonal index of the step first, then the others from the highest
// down; only the indices whose product is 0 and that are not known to fail
// are looked at.
SparseElement* search_for_singleton(SparseMatrix* m, int step) {
  if (m->markowitz_prod[step] == 0)
    if (SparseElement* e = accepted_singleton(m, step)) return e;
  const int low = step + 1, high = m->size;
  if (low > high) return nullptr;
  for (int w = high >> 6; w >= low >> 6; --w) {
    std::uint64_t word =
        m->zero_products[static_cast<size_t>(w)] & ~m->failed_singletons[static_cast<size_t>(w)];
    if (w == high >> 6 && (high & 63) != 63) word &= (std::uint64_t{2} << (high & 63)) - 1;
    if (w == low >> 6) word &= ~((std::uint64_t{1} << (low & 63)) - 1);
    while (word != 0) {
      const int bit = 63 - std::countl_zero(word);
      word &= ~(std::uint64_t{1} << bit);
      if (SparseElement* e = accepted_singleton(m, 64 * w + bit)) return e;
    }
  }
  return nullptr;
}

// The columns of word w from column `from` (in that word) to `high` that
// may hold an element of product at most `smallest` (all columns not known
// to hold only zeros when smallest is beyond the levels).
std::uint64_t columns_to_visit(const SparseMatrix* m, int w, int from, int high,
                               long long smallest) {
  std::uint64_t word =
      smallest < product_levels
          ? m->col_product_levels[static_cast<size_t>(smallest * m->words_per_level + w)]
          : ~m->zero_columns[static_cast<size_t>(w)];
  word &= ~std::uint64_t{0} << (from & 63);
  if (w == high >> 6 && (high & 63) != 63) word &= (std::uint64_t{2} << (high & 63)) - 1;
  return word;
}

// The first element of the largest magnitude in the active part, columns in
// increasing order.
SparseElement* largest_active_element(SparseMatrix* m, int step) {
  SparseElement* largest_element = nullptr;
  double largest = 0.0;
  for (int col = step; col <= m->size; ++col)
    for (SparseElement* e = first_in_col_from(m, col); e != nullptr; e = e->next_in_col)
      if (std::fabs(e->value) > largest) {
        largest = std::fabs(e->value);
        largest_element = e;
      }
  return largest_element;
}

// The smallest Markowitz product among the elements that pass the threshold
// tests; among equal products the one closest to its column's largest. Only
// the full search (not diagonal_only) falls back on the largest element,
// with status sp_small_pivot.
//
// Columns are visited in increasing order and a column's elements from the
// top, but a column whose least product exceeds the smallest product found
// so far is passed over: none of its elements could be chosen or count as
// a tie. A column visited to its end has its least product recorded.
SparseElement* search_entire_matrix(SparseMatrix* m, int step, bool diagonal_only) {
  SparseElement* chosen = nullptr;
  double chosen_ratio = 0.0;
  long long smallest_product = largest_product, ties = 0;
  const int high = m->size;
  for (int w = step >> 6; w <= high >> 6; ++w) {
    int from = std::max(step, 64 * w);
    while (from < 64 * (w + 1)) {
      const std::uint64_t word = columns_to_visit(m, w, from, high, smallest_product);
      if (word == 0) break;
      const int col = 64 * w + std::countr_zero(word);
      from = col + 1;
      SparseElement* top = first_in_col_from(m, col);
      const double col_largest = active_col_largest(m, col, top);
      if (col_largest == 0.0) {
        set_least_product(m, col, no_candidate);
        continue;
      }
      long long least = no_candidate;
      for (SparseElement* e = top; e != nullptr; e = e->next_in_col) {
        if (diagonal_only && e->row != e->col) continue;
        const double magnitude = std::fabs(e->value);
        const long long product = element_product(m, e->row, e->col);
        if (!acceptable(m, magnitude, col_largest)) continue;
        least = std::min(least, product);
        if (product > smallest_product) continue;
        const double ratio = col_largest / magnitude;
        if (product < smallest_product) {
          chosen = e;
          smallest_product = product;
          chosen_ratio = ratio;
          ties = 0;
        } else {
          ties++;
          if (ratio < chosen_ratio) {
            chosen = e;
            chosen_ratio = ratio;
          }
          if (ties >= tie_factor * smallest_product) return chosen;
        }
      }
      if (!diagonal_only) set_least_product(m, col, least);
    }
  }
  if (chosen != nullptr || diagonal_only) return chosen;
  if (SparseElement* largest_element = largest_active_element(m, step)) {
    m->error = sp_small_pivot;
    return largest_element;
  }
  return nullptr;
}

SparseElement* search_for_pivot(SparseMatrix* m, int step, bool diag_pivoting) {
  if (m->singletons > 0)
    if (SparseElement* e = search_for_singleton(m, step)) return e;
  if (diag_pivoting)
    if (SparseElement* e = search_entire_matrix(m, step, true)) return e;
  return search_entire_matrix(m, step, false);
}

// A row or column list: its link, the index that orders it, and where its
// active part starts.
struct ListLinks {
  SparseElement* SparseElement::*next;
  int SparseElement::*key;
  SparseElement** (*start)(SparseMatrix*, int);
};
const ListLinks column_lists{&SparseElement::next_in_col, &SparseElement::row, col_slot};
const ListLinks row_lists{&SparseElement::next_in_row, &SparseElement::col, row_slot};

// In one list, from `at` on: e1 with key a and e2 with key b (a < b), either
// of them may be missing, trade keys and places, in one walk.
void trade_places(SparseElement** at, SparseElement* e1, SparseElement* e2, int a, int b,
                  const ListLinks& list) {
  const auto next = list.next;
  const auto key = list.key;
  if (e1 != nullptr && e2 != nullptr) {
    while (*at != e1) at = &((*at)->*next);
    SparseElement** at2 = &(e1->*next);
    while (*at2 != e2) at2 = &((*at2)->*next);
    SparseElement* after2 = e2->*next;
    *at = e2;
    if (at2 == &(e1->*next)) {
      e2->*next = e1;
    } else {
      e2->*next = e1->*next;
      *at2 = e1;
    }
    e1->*next = after2;
    e1->*key = b;
    e2->*key = a;
  } else if (e1 != nullptr) {
    while (*at != e1) at = &((*at)->*next);
    *at = e1->*next;
    e1->*key = b;
    while (*at != nullptr && (*at)->*key < b) at = &((*at)->*next);
    e1->*next = *at;
    *at = e1;
  } else {
    while (*at != nullptr && (*at)->*key < a) at = &((*at)->*next);
    SparseElement** place = at;
    while (*at != e2) at = &((*at)->*next);
    *at = e2->*next;
    e2->*key = a;
    e2->*next = *place;
    *place = e2;
  }
}

// Lines a < b (rows when `along` is the row lists) trade places in every
// list that crosses them. Only the crossing lists change, so both lines are
// walked as they were. The walks start above the active part, which lies
// above both lines.
void exchange_lines(SparseMatrix* m, SparseElement* line_a, SparseElement* line_b, int a, int b,
                    const ListLinks& along, const ListLinks& across) {
  while (line_a != nullptr || line_b != nullptr) {
    const int k = line_b == nullptr || (line_a != nullptr && line_a->*along.key < line_b->*along.key)
                      ? line_a->*along.key
                      : line_b->*along.key;
    SparseElement* e1 = line_a != nullptr && line_a->*along.key == k ? line_a : nullptr;
    SparseElement* e2 = line_b != nullptr && line_b->*along.key == k ? line_b : nullptr;
    if (e1 != nullptr) line_a = line_a->*along.next;
    if (e2 != nullptr) line_b = line_b->*along.next;
    trade_places(across.start(m, k), e1, e2, a, b, across);
  }
}

// a < b
void row_exchange(SparseMatrix* m, int a, int b) {
  exchange_lines(m, m->first_in_row[a], m->first_in_row[b], a, b, row_lists, column_lists);
  std::swap(m->first_in_row[a], m->first_in_row[b]);
  std::swap(m->row_top[a], m->row_top[b]);
  std::swap(m->markowitz_row[a], m->markowitz_row[b]);
  std::swap(m->int_to_ext_row[a], m->int_to_ext_row[b]);
  m->ext_to_int_row[m->int_to_ext_row[a]] = a;
  m->ext_to_int_row[m->int_to_ext_row[b]] = b;
}

void col_exchange(SparseMatrix* m, int a, int b) {
  forget_largest(m, a);
  forget_largest(m, b);
  exchange_lines(m, m->first_in_col[a], m->first_in_col[b], a, b, column_lists, row_lists);
  std::swap(m->first_in_col[a], m->first_in_col[b]);
  std::swap(m->col_top[a], m->col_top[b]);
  std::swap(m->markowitz_col[a], m->markowitz_col[b]);
  std::swap(m->int_to_ext_col[a], m->int_to_ext_col[b]);
  m->ext_to_int_col[m->int_to_ext_col[a]] = a;
  m->ext_to_int_col[m->int_to_ext_col[b]] = b;
}

SparseElement* find_element(SparseMatrix* m, int row, int col) {
  SparseElement* e = first_in_col_from(m, col);
  while (e != nullptr && e->row < row) e = e->next_in_col;
  return e != nullptr && e->row == row ? e : nullptr;
}

void exchange_rows_and_cols(SparseMatrix* m, const SparseElement* pivot, int step) {
  const int row = pivot->row, col = pivot->col;
  if (row == step && col == step) return;
  if (row != step) row_exchange(m, step, row);
  if (col != step) col_exchange(m, step, col);
  for (int i : {step, row, col}) m->diag[i] = find_element(m, i, i);
  set_product(m, step);
  if (row != step) set_product(m, row);
  if (col != step && col != row) set_product(m, col);
}

void mark_singular(SparseMatrix* m, int step) {
  m->singular_row = m->int_to_ext_row[step];
  m->singular_col = m->int_to_ext_col[step];
  m->error = sp_singular;
}

void create_fillin(SparseMatrix* m, int row, int col, SparseElement** slot) {
  SparseElement* e = sp_create_element(m, row, col, slot, m->fill_slot[row], true);
  m->fill_slot[row] = &e->next_in_row;
  m->markowitz_row[row]++;
  m->markowitz_col[col]++;
  set_product(m, row);
  if (col != row) set_product(m, col);
}

// The pivot takes its reciprocal, the pivot row is scaled by it, and the
// submatrix below and to the right loses the product of the pivot column
// and the scaled row. Throws std::bad_alloc from a fill-in.
void eliminate(SparseMatrix* m, SparseElement* pivot, int step) {
  if (pivot->value == 0.0) {
    mark_singular(m, step);
    return;
  }
  pivot->value = 1.0 / pivot->value;
  forget_largest(m, step);
  // the fill-ins of a row come in increasing column order, after l
  for (SparseElement* l = pivot->next_in_col; l != nullptr; l = l->next_in_col)
    m->fill_slot[l->row] = &l->next_in_row;
  for (SparseElement* u = pivot->next_in_row; u != nullptr; u = u->next_in_row) {
    forget_largest(m, u->col);  // its values change and its active part shrinks
    u->value *= pivot->value;
    SparseElement** slot = &u->next_in_col;
    for (SparseElement* l = pivot->next_in_col; l != nullptr; l = l->next_in_col) {
      while (*slot != nullptr && (*slot)->row < l->row) slot = &(*slot)->next_in_col;
      if (*slot == nullptr || (*slot)->row != l->row) create_fillin(m, l->row, u->col, slot);
      (*slot)->value -= u->value * l->value;
    }
  }
}

void update_markowitz_numbers(SparseMatrix* m, const SparseElement* pivot, int step) {
  for (SparseElement* l = pivot->next_in_col; l != nullptr; l = l->next_in_col) {
    m->markowitz_row[l->row]--;
    set_product(m, l->row);
  }
  for (SparseElement* u = pivot->next_in_row; u != nullptr; u = u->next_in_row) {
    m->markowitz_col[u->col]--;
    set_product(m, u->col);
  }
  if (m->markowitz_prod[step] == 0) m->singletons--;  // the step's index leaves
}

// The pivot's row and column leave the active part.
void advance_active_part(SparseMatrix* m, SparseElement* pivot) {
  for (SparseElement* u = pivot->next_in_row; u != nullptr; u = u->next_in_row)
    m->col_top[u->col] = u;
  for (SparseElement* l = pivot->next_in_col; l != nullptr; l = l->next_in_col)
    m->row_top[l->row] = l;
}

// The rows of the pivot column changed their counts (one element fewer, and
// their fill-ins): a column crossing such a row whose least product is known
// takes the new product of its element there when that is smaller. A count
// that grew leaves the old bound, still a lower one. The columns of the
// pivot row need nothing: they were touched, so their bounds are not known.
// Called after advance_active_part.
void lower_least_products(SparseMatrix* m, const SparseElement* pivot) {
  for (const SparseElement* l = pivot->next_in_col; l != nullptr; l = l->next_in_col)
    for (const SparseElement* e = first_in_row_from(m, l->row); e != nullptr; e = e->next_in_row) {
      const long long product = element_product(m, e->row, e->col);
      if (product < m->col_least_product[static_cast<size_t>(e->col)])
        set_least_product(m, e->col, product);
    }
}
}  // namespace

void sp_allocate_vectors(SparseMatrix* m) {
  if (m->vectors_allocated) return;
  const auto slots = static_cast<std::size_t>(m->allocated_size) + 1;
  m->markowitz_row.assign(slots, 0);
  m->markowitz_col.assign(slots, 0);
  m->markowitz_prod.assign(slots + 1, 0);
  m->zero_products.assign((slots + 1) / 64 + 1, 0);
  m->failed_singletons.assign((slots + 1) / 64 + 1, 0);
  m->singleton_dependents.assign(slots, {});
  m->intermediate.assign(slots, 0.0);
  m->col_top.assign(slots, nullptr);
  m->row_top.assign(slots, nullptr);
  m->fill_slot.assign(slots, nullptr);
  m->largest_but_for.assign(slots, nullptr);
  m->largest_but.assign(slots, 0.0);
  m->col_largest.assign(slots, 0.0);
  m->col_largest_known.assign(slots, 0);
  m->zero_columns.assign((slots + 1) / 64 + 1, 0);
  m->words_per_level = static_cast<int>((slots + 1) / 64 + 1);
  m->col_least_product.assign(slots, 0);
  m->col_product_levels.assign(static_cast<size_t>(product_levels * m->words_per_level),
                               ~std::uint64_t{0});
  m->vectors_allocated = true;
}

int spOrderAndFactor(SparseMatrix* m, const double* /*rhs*/, double rel_threshold,
                     double abs_threshold, bool diag_pivoting) {
  SP_CHECK(sp_valid(m), "spFactor");
  SP_CHECK(!m->factored && !sp_fatal(m), "spFactor");
  if (rel_threshold <= 0.0 || rel_threshold > 1.0) rel_threshold = m->rel_threshold;
  m->rel_threshold = rel_threshold;
  if (abs_threshold < 0.0) abs_threshold = m->abs_threshold;
  m->abs_threshold = abs_threshold;
  m->error = sp_ok;
  sp_forget_positions(m);  // elements move from here on
  try {
    if (!m->rows_linked) sp_link_rows(m);
    sp_allocate_vectors(m);
    std::fill(m->col_top.begin(), m->col_top.end(), nullptr);
    std::fill(m->row_top.begin(), m->row_top.end(), nullptr);
    std::fill(m->largest_but_for.begin(), m->largest_but_for.end(), nullptr);
    std::fill(m->failed_singletons.begin(), m->failed_singletons.end(), 0);
    for (std::vector<int>& dependents : m->singleton_dependents) dependents.clear();
    std::fill(m->col_largest_known.begin(), m->col_largest_known.end(), 0);
    std::fill(m->zero_columns.begin(), m->zero_columns.end(), 0);
    std::fill(m->col_least_product.begin(), m->col_least_product.end(), 0);
    std::fill(m->col_product_levels.begin(), m->col_product_levels.end(), ~std::uint64_t{0});
    count_markowitz(m, 1);
    markowitz_products(m, 1);
    for (int step = 1; step <= m->size; ++step) {
      SparseElement* pivot = search_for_pivot(m, step, diag_pivoting);
      if (pivot == nullptr) {
        mark_singular(m, step);
        return m->error;
      }
      exchange_rows_and_cols(m, pivot, step);
      eliminate(m, pivot, step);
      if (sp_fatal(m)) return m->error;
      update_markowitz_numbers(m, pivot, step);
      advance_active_part(m, pivot);
      lower_least_products(m, pivot);
      m->pivots = step;
    }
  } catch (const std::bad_alloc&) {
    m->error = sp_no_memory;
    return m->error;
  }
  m->needs_ordering = false;
  m->factored = true;
  return m->error;
}
