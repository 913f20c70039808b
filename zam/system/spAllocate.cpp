// Creation and release of sparse matrices, the element pools, the panic stop
// and the report of where a factorization stopped.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "sparse_internal.h"

namespace {
constexpr int min_allocated_size = 6;
constexpr int elements_per_index = 6;
constexpr int fillins_per_index = 4;

// Earlier blocks stay in pool.blocks, so pointers to elements already handed out remain valid. The
// block is allocated before next and left change; a failed allocation leaves them as they were.
void reserve_pool(SparseElementPool& pool, int count) {
  pool.blocks.push_back(std::make_unique<SparseElement[]>(static_cast<std::size_t>(count)));
  pool.next = pool.blocks.back().get();
  pool.left = count;
}
}  // namespace

// stdout is flushed first because std::abort need not write out buffered output.
void sp_panic_stop(const char* module, int line) {
  std::fflush(stdout);
  std::fprintf(stderr, "sparse: panic in file `%s' at line %d.\n", module, line);
  std::abort();
}

// block matters only when the pool is empty, and the call may then throw std::bad_alloc.
SparseElement* sp_take_element(SparseElementPool& pool, int block) {
  if (pool.left == 0) reserve_pool(pool, block);
  pool.left--;
  return pool.next++;
}

// A size of 0 is accepted: the matrix starts with room for 6 indices and grows as elements are
// entered. The caller owns the result and releases it with spDestroy.
SparseMatrix* spCreate(int size, int complex, int& error) {
  error = sp_ok;
  if (size < 0 || complex != 0) {
    error = sp_panic;
    return nullptr;
  }
  try {
    auto matrix = std::make_unique<SparseMatrix>();
    SparseMatrix& m = *matrix;
    const int n = std::max(size, min_allocated_size);
    // Internal indices start at 1, so each array has one slot more than the capacity.
    const auto slots = static_cast<std::size_t>(n) + 1;
    m.size = size;
    m.allocated_size = n;
    m.allocated_ext_size = n;
    m.diag.assign(slots, nullptr);
    m.first_in_col.assign(slots, nullptr);
    m.first_in_row.assign(slots, nullptr);
    m.int_to_ext_col.resize(slots);
    m.int_to_ext_row.resize(slots);
    for (int i = 0; i <= n; ++i) m.int_to_ext_col[i] = m.int_to_ext_row[i] = i;
    // -1 marks an external number that has no internal index yet; 0 maps to itself.
    m.ext_to_int_col.assign(slots, -1);
    m.ext_to_int_row.assign(slots, -1);
    m.ext_to_int_col[0] = m.ext_to_int_row[0] = 0;
    // For size 10 this reserves 60 elements and 40 fill-ins; for size 4, raised to 6, it is 36 and
    // 24.
    reserve_pool(m.elements, elements_per_index * n);
    reserve_pool(m.fillins, fillins_per_index * n);
    m.id = sp_matrix_id;
    return matrix.release();
  } catch (const std::bad_alloc&) {
    error = sp_no_memory;
    return nullptr;
  }
}

void spDestroy(SparseMatrix* matrix) {
  if (matrix == nullptr) return;
  SP_CHECK(sp_valid(matrix), "spAllocate");
  matrix->id = 0;
  delete matrix;
}

// The position is given in external numbers, as the factorization stored it. With any other error
// state, a small pivot included, both are 0.
void spWhereSingular(SparseMatrix* matrix, int& row, int& col) {
  SP_CHECK(sp_valid(matrix), "spAllocate");
  if (matrix->error == sp_singular || matrix->error == sp_zero_diagonal) {
    row = matrix->singular_row;
    col = matrix->singular_col;
  } else {
    row = col = 0;
  }
}
