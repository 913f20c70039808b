// Helpers shared by the source modules of the sparse matrix package.
#pragma once
#include "sparse.h"

// Programming errors: flushes standard output, names the module and line on
// standard error and aborts.
[[noreturn]] void sp_panic_stop(const char* module, int line);
#define SP_CHECK(condition, module) \
  do {                              \
    if (!(condition)) sp_panic_stop(module, __LINE__); \
  } while (0)

inline bool sp_valid(const SparseMatrix* matrix) {
  return matrix != nullptr && matrix->id == sp_matrix_id;
}
inline bool sp_fatal(const SparseMatrix* matrix) { return matrix->error > sp_small_pivot; }

// Takes one element from a pool, adding a block of `block` elements when it
// is empty. Throws std::bad_alloc.
SparseElement* sp_take_element(SparseElementPool& pool, int block);

// Creates the element (row, col), value 0, at *col_slot of its column list
// and, once rows are linked, in its row list, searched from row_slot (from
// the start of the row when null). Throws std::bad_alloc.
SparseElement* sp_create_element(SparseMatrix* matrix, int row, int col,
                                 SparseElement** col_slot, SparseElement** row_slot,
                                 bool fillin);

// Drops the remembered list positions of spGetElement; they are rebuilt as
// elements are entered.
void sp_forget_positions(SparseMatrix* matrix);

// Builds the row lists from the column lists.
void sp_link_rows(SparseMatrix* matrix);

// The Markowitz arrays and the work vectors. Throws std::bad_alloc.
void sp_allocate_vectors(SparseMatrix* matrix);

// Internal index of an external row or column number, or 0 when the matrix
// does not know it.
int sp_internal_row(const SparseMatrix* matrix, int row);
int sp_internal_col(const SparseMatrix* matrix, int col);
