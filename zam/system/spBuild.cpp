// Entering elements: translation of external numbers to internal indices,
// growth of the matrix, element creation and the row lists.
#include <algorithm>
#include <new>

#include "sparse_internal.h"

namespace {
// One below the largest 32-bit int, so a loop running up to the capacity can step past it without
// overflow.
constexpr int largest_capacity = 2147483646;

// max(needed, 1.5 x old), kept within int.
int grown_capacity(int needed, int old) {
  // The sum is formed in long long because 1.5 x old may exceed int. Old 10 and needed 11 give 15;
  // needed 40 gives 40.
  const long long half_again = static_cast<long long>(old) + old / 2;
  return static_cast<int>(std::min<long long>(std::max<long long>(needed, half_again),
                                              largest_capacity));
}

void expand_translation_arrays(SparseMatrix* m, int number) {
  const int capacity = grown_capacity(number, m->allocated_ext_size);
  const auto slots = static_cast<std::size_t>(capacity) + 1;
  m->ext_to_int_row.resize(slots, -1);
  m->ext_to_int_col.resize(slots, -1);
  m->allocated_ext_size = capacity;
}

// Growing may move first_in_col and first_in_row, so a slot pointer into them must not be held
// across this call.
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
  for (int i = old + 1; i <= capacity; ++i) m->int_to_ext_row[i] = m->int_to_ext_col[i] = i;
  m->allocated_size = capacity;
  // rebuilt at their new size when next needed
  m->markowitz_row.clear();
  m->markowitz_col.clear();
  m->markowitz_prod.clear();
  m->zero_products.clear();
  m->failed_singletons.clear();
  m->singleton_dependents.clear();
  m->intermediate.clear();
  m->col_top.clear();
  m->row_top.clear();
  m->fill_slot.clear();
  m->largest_but_for.clear();
  m->largest_but.clear();
  m->col_largest.clear();
  m->col_largest_known.clear();
  m->zero_columns.clear();
  m->col_least_product.clear();
  m->col_product_levels.clear();
  // Makes sp_allocate_vectors set up the work arrays again instead of returning early.
  m->vectors_allocated = false;
}

// A number not yet known gets the next internal index as row and column.
int translate(SparseMatrix* m, int number, const std::vector<int>& map) {
  // Both maps are filled together, so a number first seen as a row is known as a column too.
  // Entering (5, 9) in an empty matrix gives 5 the index 1 and 9 the index 2.
  if (map[number] == -1) {
    const int index = m->current_size + 1;
    if (index > m->size) enlarge_matrix(m, index);
    m->current_size = index;
    m->ext_to_int_row[number] = m->ext_to_int_col[number] = index;
    m->int_to_ext_row[index] = m->int_to_ext_col[index] = number;
  }
  return map[number];
}

// A sorted list seen through its link and the index that orders it.
struct ListLinks {
  // Member pointers let the same search code run down a column, ordered by row, or along a row,
  // ordered by column.
  SparseElement* SparseElement::*next;
  int SparseElement::*key;
};
constexpr ListLinks along_col{&SparseElement::next_in_col, &SparseElement::row};
constexpr ListLinks along_row{&SparseElement::next_in_row, &SparseElement::col};

// The remembered positions cover every internal index, those of the rows
// once the rows are linked; a new index knows none.
void size_positions(SparseMatrix* m) {
  const std::size_t slots = m->first_in_col.size();
  if (m->col_position.size() != slots) m->col_position.resize(slots);
  if (m->rows_linked && m->row_position.size() != slots) m->row_position.resize(slots);
}

// A null result means only that the element is not one of the two remembered; it may still be in
// the list.
SparseElement* remembered(const SparseListPosition& at, int key, const ListLinks& list) {
  if (at.finger != nullptr && at.finger->*list.key == key) return at.finger;
  if (at.tail != nullptr && at.tail->*list.key == key) return at.tail;
  return nullptr;
}

// Where the search for `key` may start: a slot with only smaller keys ahead
// of it, the latest of the tail, the finger and the head.
SparseElement** search_start(SparseElement** head, const SparseListPosition& at, int key,
                             const ListLinks& list) {
  // In a column with rows 1, 4 and 9, finger at 4 and tail at 9, key 12 starts after 9, key 7
  // after 4 and key 2 at the head. Entering elements in increasing order thus needs no walk.
  if (at.tail != nullptr && at.tail->*list.key < key) return &(at.tail->*list.next);
  if (at.finger != nullptr && at.finger->*list.key < key) return &(at.finger->*list.next);
  return head;
}

void remember(SparseListPosition& at, SparseElement* e, const ListLinks& list) {
  at.finger = e;
  // An element put in the middle leaves the tail alone; one appended at the end becomes the new
  // tail.
  if (e->*list.next == nullptr) at.tail = e;
}
}  // namespace

SparseElement* sp_create_element(SparseMatrix* m, int row, int col, SparseElement** col_slot,
                                 SparseElement** row_slot, bool fillin) {
  // Taking the element is the only step that can throw, and it comes before any link changes, so
  // the lists stay whole on failure.
  SparseElement* e = fillin ? sp_take_element(m->fillins, sp_pool_block)
                            : sp_take_element(m->elements, sp_pool_block);
  e->value = 0.0;
  e->row = row;
  e->col = col;
  e->next_in_row = nullptr;
  // col_slot must be the place that keeps the column sorted by row; it is not checked here.
  e->next_in_col = *col_slot;
  *col_slot = e;
  if (row == col) m->diag[row] = e;
  if (m->rows_linked) {
    // row_slot is only a starting point and must have nothing but smaller columns ahead of it;
    // null starts at the head of the row.
    SparseElement** at = row_slot != nullptr ? row_slot : &m->first_in_row[row];
    while (*at != nullptr && (*at)->col < col) at = &(*at)->next_in_row;
    e->next_in_row = *at;
    *at = e;
    // A fill-in belongs to the ordering in progress, so only an entered element asks for a new
    // one.
    if (!fillin) m->needs_ordering = true;
  }
  m->element_count++;
  if (fillin) m->fillin_count++;
  return e;
}

void sp_link_rows(SparseMatrix* m) {
  std::fill(m->first_in_row.begin(), m->first_in_row.end(), nullptr);
  // Columns go from last to first and each element is pushed at the front, so a row with columns
  // 1, 3 and 5 receives 5, 3, 1 and ends up sorted.
  for (int col = m->size; col >= 1; --col)
    for (SparseElement* e = m->first_in_col[col]; e != nullptr; e = e->next_in_col) {
      e->next_in_row = m->first_in_row[e->row];
      m->first_in_row[e->row] = e;
    }
  m->rows_linked = true;
}

// Swapping with an empty vector releases the storage, which clear() would keep. spOrderAndFactor
// calls this before exchanges change the keys of the remembered elements.
void sp_forget_positions(SparseMatrix* m) {
  std::vector<SparseListPosition>().swap(m->col_position);
  std::vector<SparseListPosition>().swap(m->row_position);
}

// Unknown and out-of-range numbers both give 0, and no index is created. The row and column index
// of one number can differ once pivoting has exchanged lines.
int sp_internal_row(const SparseMatrix* m, int row) {
  if (row < 1 || row > m->allocated_ext_size) return 0;
  return std::max(m->ext_to_int_row[row], 0);
}

int sp_internal_col(const SparseMatrix* m, int col) {
  if (col < 1 || col > m->allocated_ext_size) return 0;
  return std::max(m->ext_to_int_col[col], 0);
}

// Asking again for the same pair returns the same element, so contributions can be summed through
// the pointer. New elements start at 0.
SparseElement* spGetElement(SparseMatrix* m, int row, int col) {
  SP_CHECK(sp_valid(m), "spBuild");
  SP_CHECK(row >= 0 && col >= 0, "spBuild");
  SP_CHECK(!m->factored && !sp_fatal(m), "spBuild");
  if (row == 0 || col == 0) {
    // Row or column 0 gets a shared scratch element that is in no list; each such request resets
    // its value.
    m->trash_can.value = 0.0;
    return &m->trash_can;
  }
  try {
    const int largest = std::max(row, col);
    if (largest > m->allocated_ext_size) expand_translation_arrays(m, largest);
    m->ext_size = std::max(m->ext_size, largest);
    // Both translations come before any slot or position reference is taken, since either may
    // enlarge the arrays.
    const int r = translate(m, row, m->ext_to_int_row);
    const int c = translate(m, col, m->ext_to_int_col);
    // Diagonal elements are found without a search, and the remembered positions stay as they are.
    if (r == c && m->diag[r] != nullptr) return m->diag[r];
    size_positions(m);
    SparseListPosition& in_col = m->col_position[c];
    SparseElement* e = remembered(in_col, r, along_col);
    if (e == nullptr) {
      SparseElement** slot = search_start(&m->first_in_col[c], in_col, r, along_col);
      while (*slot != nullptr && (*slot)->row < r) slot = &(*slot)->next_in_col;
      if (*slot != nullptr && (*slot)->row == r) {
        e = *slot;
      } else {
        // Before the rows are linked there is no row list to search; sp_link_rows later builds
        // them all from the columns.
        SparseElement** row_slot =
            m->rows_linked ? search_start(&m->first_in_row[r], m->row_position[r], c, along_row)
                           : nullptr;
        e = sp_create_element(m, r, c, slot, row_slot, false);
      }
    }
    remember(in_col, e, along_col);
    if (m->rows_linked) remember(m->row_position[r], e, along_row);
    return e;
  } catch (const std::bad_alloc&) {
    // The failure is recorded in the matrix as well, so callers can detect it by the null pointer
    // or by the error.
    m->error = sp_no_memory;
    return nullptr;
  }
}
