// Sparse real matrices addressed by external row and column numbers
// (equation and unknown numbers). A matrix grows while elements are entered,
// is ordered and factored once by LU decomposition with Markowitz pivoting and
// a relative threshold test, and then serves partial solves with its first K
// pivots and copies between its rows or columns and dense vectors.
//
// Every external number gets an internal index the first time it occurs, the
// same one as a row and as a column; pivoting then permutes internal rows and
// columns independently. Dense vectors handed to the package are indexed by
// external number and must have room for every number known to the matrix.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Status codes: values above sp_small_pivot are fatal.
enum SparseStatus {
  sp_ok = 0,
  sp_small_pivot = 1,   // a pivot below the thresholds was used
  sp_zero_diagonal = 2,
  sp_singular = 3,      // no nonzero element left at some step
  sp_no_memory = 4,
  sp_panic = 5,
};

constexpr int sp_matrix_id = 7808883;
constexpr int sp_pool_block = 31;  // elements per pool block

struct SparseElement {
  double value;  // after factoring: L and U; a pivot holds its reciprocal
  int row;       // internal row index
  int col;       // internal column index
  SparseElement* next_in_row;  // increasing column order
  SparseElement* next_in_col;  // increasing row order
};

// Elements are handed out from blocks that live as long as the matrix.
struct SparseElementPool {
  std::vector<std::unique_ptr<SparseElement[]>> blocks;
  SparseElement* next = nullptr;
  int left = 0;
};

// Remembered places in one row or column list: the element last found or
// created there and the last element of the list.
struct SparseListPosition {
  SparseElement* finger = nullptr;
  SparseElement* tail = nullptr;
};

// Arrays by internal index run 1..allocated_size, arrays by external number
// 1..allocated_ext_size; entry 0 is not used.
struct SparseMatrix {
  double abs_threshold = 0.0;
  int allocated_size = 0;
  int allocated_ext_size = 0;
  int current_size = 0;  // internal indices handed out so far
  std::vector<SparseElement*> diag;
  int element_count = 0;  // fill-ins included
  int error = sp_ok;
  int ext_size = 0;  // largest external number seen
  std::vector<int> ext_to_int_col, ext_to_int_row;  // -1: not yet known
  bool factored = false;
  int fillin_count = 0;
  std::vector<SparseElement*> first_in_col, first_in_row;
  int id = 0;
  std::vector<double> intermediate;  // work vector of the solves
  bool vectors_allocated = false;
  std::vector<int> int_to_ext_col, int_to_ext_row;
  std::vector<int> markowitz_row, markowitz_col;  // off-pivot counts
  std::vector<int> markowitz_prod;                // size + 2 entries
  // Bit i of word i / 64 is set when markowitz_prod[i] is 0, so that the
  // search for singletons visits only those indices.
  std::vector<std::uint64_t> zero_products;
  // Bit i is set when the singleton of index i failed the threshold tests;
  // it stays failing, and is passed over, until the counts of index i change
  // or the singleton's column is touched. `singleton_dependents[col]` lists
  // the indices (other than col) whose failed singleton lies in column col.
  std::vector<std::uint64_t> failed_singletons;
  std::vector<std::vector<int>> singleton_dependents;
  bool needs_ordering = true;
  double rel_threshold = 0.001;
  bool rows_linked = false;
  int singular_col = 0, singular_row = 0;  // external numbers
  int singletons = 0;  // Markowitz products equal to 0
  int size = 0;        // internal order
  SparseElement trash_can{};
  int pivots = 0;  // elimination steps completed
  // Work arrays of the factorization by internal index: the last element of
  // a column (row) above (left of) the active submatrix, and where the next
  // fill-in of a row may go.
  std::vector<SparseElement*> col_top, row_top;
  std::vector<SparseElement**> fill_slot;
  // The largest magnitude in the active part of a column but for one of its
  // elements (the singleton tried there), kept while the column is
  // untouched: `largest_but_for` is that element, nullptr when not known.
  std::vector<const SparseElement*> largest_but_for;
  std::vector<double> largest_but;
  // The largest magnitude in the active part of a column, kept while the
  // column is untouched (col_largest_known[col] set).
  std::vector<double> col_largest;
  std::vector<char> col_largest_known;
  // Bit col is set when col_largest[col] is known to be 0: the full pivot
  // search passes such columns over.
  std::vector<std::uint64_t> zero_columns;
  // A lower bound of the smallest Markowitz product among the elements of a
  // column's active part that pass the threshold tests (0: not known), and
  // the columns by that bound: bit col of level k (words_per_level words
  // from k * words_per_level) is set when the bound is at most k. The full
  // pivot search passes over the columns whose bound exceeds the smallest
  // product found so far.
  std::vector<long long> col_least_product;
  std::vector<std::uint64_t> col_product_levels;
  int words_per_level = 0;
  // Where spGetElement last found or created an element in each internal
  // column (row), and the last element of each column (row) list, so that
  // entries in increasing row (column) order, new numbers and repeated
  // entries need no walk from the top of the list. A search starts from the
  // latest of them that lies before the position sought. The row ones exist
  // once the rows are linked. Dropped when the factorization starts moving
  // elements.
  std::vector<SparseListPosition> col_position, row_position;
  SparseElementPool elements, fillins;
};

// A new empty matrix; size 0 lets it grow from nothing. Real matrices only:
// a nonzero complex flag, like a negative size, gives error sp_panic and no
// matrix; exhausted memory gives sp_no_memory and no matrix.
SparseMatrix* spCreate(int size, int complex, int& error);
void spDestroy(SparseMatrix* matrix);

// The element at external (row, col), created with value 0 when absent.
// Row 0 or column 0 gives the matrix's trash can, reset to 0, whose value
// never reaches the matrix. Null (and error sp_no_memory) when memory runs
// out.
SparseElement* spGetElement(SparseMatrix* matrix, int row, int col);

// Orders and factors in one pass; stops at the first step that finds no
// nonzero element (sp_singular). A relative threshold outside (0, 1] or a
// negative absolute threshold keeps the matrix's own. The right-hand side
// takes no part in the ordering and may be null. With diagonal pivoting,
// diagonal candidates are preferred. Returns sp_ok, sp_small_pivot or a fatal
// status.
int spOrderAndFactor(SparseMatrix* matrix, const double* rhs, double rel_threshold,
                     double abs_threshold, bool diag_pivoting);

// The external row and column of the step at which the factorization
// stopped; 0 and 0 unless its status was sp_zero_diagonal or sp_singular.
void spWhereSingular(SparseMatrix* matrix, int& row, int& col);

// Solves with the first k pivots: rhs by external row, solution by external
// column (they may be the same vector). Positions beyond the k pivots receive
// their unsolved values.
void spSolveSubmatrix(int k, bool forward, bool backward, SparseMatrix* matrix,
                      const double* rhs, double* solution);
// The same solve with the caller's work vector (current_size + 1 entries)
// in place of the matrix's own, so that several threads may solve with one
// factored matrix at once.
void spSolveSubmatrixWith(int k, bool forward, bool backward, const SparseMatrix* matrix,
                          const double* rhs, double* solution, double* work);

// Work vectors of spSolveColumnUpper, one set per thread; they grow to the
// matrix's size on first use and are left cleared after every call.
struct SparseColumnWork {
  std::vector<double> x;      // by internal index
  std::vector<char> queued;   // by internal index
  std::vector<int> steps;     // heap of the steps still to solve, largest on top
  std::vector<int> touched;   // internal indices of x set by the call
  std::vector<std::pair<int, double>> entries;
};

// Column col of the factored matrix solved with the unit upper factor of the
// first k pivots: the result of spExtractColumnEntries of col followed by
// spSolveSubmatrix(k, false, true, ...), entry for entry, computed only
// where it can be nonzero. Its nonzero entries (a NaN included) are appended
// to numbers and values by increasing external column number. Several
// threads may solve with one matrix at once, each with its own work.
void spSolveColumnUpper(const SparseMatrix* matrix, int k, int col, SparseColumnWork& work,
                        std::vector<int>& numbers, std::vector<double>& values);

// Copies between a column or row and dense vectors by external number. A
// number the matrix does not know stands for an empty row or column.
void spExtractColumnEntries(SparseMatrix* matrix, int col, double* vector);
// Sets to 0 the entries of vector that spExtractColumnEntries writes.
void spClearColumnEntries(SparseMatrix* matrix, int col, double* vector);
// columns and values need room for one full row (current_size entries).
void spExtractPackedRow(SparseMatrix* matrix, int row, int* columns, double* values,
                        int& count);
void spAddScaledColumn(SparseMatrix* matrix, int col, double factor, double* vector);
// Adds vector[first..last] into column col, skipping exact zeros (a NaN is
// inserted).
void spInsertFromFullCol(SparseMatrix* matrix, int col, const double* vector, int first,
                         int last);
// Adds values[p] at (rows[p], col) for p = 0..count-1, in that order.
void spInsertPackedCol(SparseMatrix* matrix, int col, const int* rows, const double* values,
                       int count);

// Sorts a[0..n-1] ascending in place (Shell sort with halving gaps).
void sh_srt(int n, int* a);
