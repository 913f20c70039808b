// Entering elements: translation of external numbers to internal indices,
// growth of the matrix, element creation and the row lists.
#include <algorithm>
#include <new>

#include "sparse_internal.h"

namespace {
// One below the largest 32-bit int, so that capacity + 1, which counts the unused index 0, still
// fits.
constexpr int largest_capacity = 2147483646;

// max(needed, 1.5 x old), kept within int.
int grown_capacity(int needed, int old) {
  // Formed in 64 bits, since one and a half times a large int would overflow. Old 10 and needed 11
  // give 15; old 10 and needed 40 give 40.
  const long long half_again = static_cast<long long>(old) + old / 2;
  return static_cast<int>(std::min<long long>(std::max<long long>(needed, half_again),
                                              largest_capacity));
}

void expand_translation_arrays(SparseMatrix* m, int number) {
  const int capacity = grown_capacity(number, m->allocated_ext_size);
  const auto slots = static_cast<std::size_t>(capacity) + 1;
  // New entries are -1, the mark by which translate recognises a number without an index.
  m->ext_to_int_row.resize(slots, -1);
  m->ext_to_int_col.resize(slots, -1);
  m->allocated_ext_size = capacity;
}

// size follows the highest index in use, allocated_size the room. Size is therefore set even when
// the arrays are already large enough.
void enlarge_matrix(SparseMatrix* m, int index) {
  m->size = index;
  if (index <= m->allocated_size) return;
  const int old = m->allocated_size;
  const int capacity = grown_capacity(index, old);
  const auto slots = static_cast<std::size_t>(capacity) + 1;
  m->diag.resize(slots, nullptr);
  m->first_in_row.resize(slots, nullptr);
  m->first_in_col.resize(slots, nullptr);
  m->int_to_ext_row.resize(slots);
  m->int_to_ext_col.resize(slots);
  // New indices stand for themselves until translate assigns their external number.
  for (int i = old + 1; i <= capacity; ++i) m->int_to_ext_row[i] = m->int_to_ext_col[i] = i;
  m->allocated_size = capacity;
  // rebuilt at their new size when next needed
  m->markowitz_row.clear();
  m->markowitz_col.clear();
  m->markowitz_prod.clear();
  m->intermediate.clear();
  m->col_top.clear();
  m->row_top.clear();
  m->fill_slot.clear();
  m->vectors_allocated = false;
}

// A number not yet known gets the next internal index as row and column.
int translate(SparseMatrix* m, int number, const std::vector<int>& map) {
  // Row and column share one index, so equal external numbers always meet on the internal
  // diagonal. In an empty matrix a first entry (7, 3) gives 7 index 1 and 3 index 2, and is stored
  // at (1, 2).
  if (map[number] == -1) {
    const int index = m->current_size + 1;
    if (index > m->size) enlarge_matrix(m, index);
    m->current_size = index;
    m->ext_to_int_row[number] = m->ext_to_int_col[number] = index;
    m->int_to_ext_row[index] = m->int_to_ext_col[index] = number;
  }
  // map refers to one of the two vectors just written, so this reads the new index.
  return map[number];
}
}  // namespace

// col_slot must be the link at which the column stays sorted by row; the caller finds it. A null
// row_slot makes the row search start at the head of the row. Fill-ins come from their own pool
// but count among all elements too.
SparseElement* sp_create_element(SparseMatrix* m, int row, int col, SparseElement** col_slot,
                                 SparseElement** row_slot, bool fillin) {
  SparseElement* e = fillin ? sp_take_element(m->fillins, sp_pool_block)
                            : sp_take_element(m->elements, sp_pool_block);
  e->value = 0.0;
  e->row = row;
  e->col = col;
  e->next_in_row = nullptr;
  e->next_in_col = *col_slot;
  *col_slot = e;
  if (row == col) m->diag[row] = e;
  // Before sp_link_rows has run there are no row lists to maintain; it builds them all at once.
  if (m->rows_linked) {
    SparseElement** at = row_slot != nullptr ? row_slot : &m->first_in_row[row];
    while (*at != nullptr && (*at)->col < col) at = &(*at)->next_in_row;
    e->next_in_row = *at;
    *at = e;
    // A new original element changes the pattern on which the pivot order rests.
    if (!fillin) m->needs_ordering = true;
  }
  m->element_count++;
  if (fillin) m->fillin_count++;
  return e;
}

// Columns are taken from last to first and each element is put at the head of its row, so rows
// come out in ascending column order without a search. For columns 1 and 4 of a row, 4 goes in
// first and 1 ahead of it.
void sp_link_rows(SparseMatrix* m) {
  std::fill(m->first_in_row.begin(), m->first_in_row.end(), nullptr);
  for (int col = m->size; col >= 1; --col)
    for (SparseElement* e = m->first_in_col[col]; e != nullptr; e = e->next_in_col) {
      e->next_in_row = m->first_in_row[e->row];
      m->first_in_row[e->row] = e;
    }
  m->rows_linked = true;
}

int sp_internal_row(const SparseMatrix* m, int row) {
  if (row < 1 || row > m->allocated_ext_size) return 0;
  // Turns the -1 of an unknown number into 0, as for one out of range.
  return std::max(m->ext_to_int_row[row], 0);
}

int sp_internal_col(const SparseMatrix* m, int col) {
  if (col < 1 || col > m->allocated_ext_size) return 0;
  return std::max(m->ext_to_int_col[col], 0);
}

SparseElement* spGetElement(SparseMatrix* m, int row, int col) {
  SP_CHECK(sp_valid(m), "spBuild");
  SP_CHECK(row >= 0 && col >= 0, "spBuild");
  SP_CHECK(!m->factored && !sp_fatal(m), "spBuild");
  if (row == 0 || col == 0) {
    // Cleared on each request, so values added through an earlier pointer do not remain.
    m->trash_can.value = 0.0;
    return &m->trash_can;
  }
  try {
    const int largest = std::max(row, col);
    // Must precede translate, which indexes the maps without a check.
    if (largest > m->allocated_ext_size) expand_translation_arrays(m, largest);
    m->ext_size = std::max(m->ext_size, largest);
    const int r = translate(m, row, m->ext_to_int_row);
    const int c = translate(m, col, m->ext_to_int_col);
    if (r == c && m->diag[r] != nullptr) return m->diag[r];
    // slot is the link itself, not the element, so that insertion works at the head of the column
    // too.
    SparseElement** slot = &m->first_in_col[c];
    while (*slot != nullptr && (*slot)->row < r) slot = &(*slot)->next_in_col;
    if (*slot != nullptr && (*slot)->row == r) return *slot;
    return sp_create_element(m, r, c, slot, nullptr, false);
  } catch (const std::bad_alloc&) {
    // Memory failure becomes an error code and a null pointer, which callers have to test, as
    // element_of does through must_have.
    m->error = sp_no_memory;
    return nullptr;
  }
}
