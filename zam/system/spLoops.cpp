// Copies between the rows or columns of a sparse matrix and dense vectors
// indexed by external number.
#include "f_format.h"
#include "sparse_internal.h"

namespace {
// Walks the list by internal index; an unknown number maps to the unused index 0 and gives null,
// so the callers' loops do nothing.
const SparseElement* column_list(const SparseMatrix* m, int col) {
  const int c = sp_internal_col(m, col);
  return c == 0 ? nullptr : m->first_in_col[c];
}
}  // namespace

// Writes only the stored elements, so the other positions of vector keep what they held;
// spClearColumnEntries walks the same list to reset them.
void spExtractColumnEntries(SparseMatrix* m, int col, double* vector) {
  SP_CHECK(sp_valid(m) && col >= 0, "spBuild");
  for (const SparseElement* e = column_list(m, col); e != nullptr; e = e->next_in_col)
    vector[m->int_to_ext_row[e->row]] = e->value;
}

void spClearColumnEntries(SparseMatrix* m, int col, double* vector) {
  SP_CHECK(sp_valid(m) && col >= 0, "spBuild");
  for (const SparseElement* e = column_list(m, col); e != nullptr; e = e->next_in_col)
    vector[m->int_to_ext_row[e->row]] = 0.0;
}

void spAddScaledColumn(SparseMatrix* m, int col, double factor, double* vector) {
  SP_CHECK(sp_valid(m) && col >= 0, "spBuild");
  for (const SparseElement* e = column_list(m, col); e != nullptr; e = e->next_in_col)
    vector[m->int_to_ext_row[e->row]] += factor * e->value;
}

void spExtractPackedRow(SparseMatrix* m, int row, int* columns, double* values, int& count) {
  SP_CHECK(sp_valid(m) && row >= 0, "spBuild");
  if (!m->rows_linked) {
    out_line(" linking rows ...");
    sp_link_rows(m);
  }
  // Set before the lookup so that an unknown row reports 0 entries.
  count = 0;
  const int r = sp_internal_row(m, row);
  if (r == 0) return;
  // The list runs by internal column, so once pivoting has permuted columns the external numbers
  // may come out unsorted.
  for (const SparseElement* e = m->first_in_row[r]; e != nullptr; e = e->next_in_row) {
    columns[count] = m->int_to_ext_col[e->col];
    values[count] = e->value;
    count++;
  }
}

void spInsertFromFullCol(SparseMatrix* m, int col, const double* vector, int first, int last) {
  SP_CHECK(sp_valid(m), "spBuild");
  for (int b = first; b <= last; ++b) {
    // Skipping zeros keeps spGetElement from creating elements that hold nothing.
    if (vector[b] == 0.0) continue;  // a NaN goes in
    // A null element means memory ran out; that entry is dropped and the loop goes on, leaving
    // m->error to tell.
    if (SparseElement* e = spGetElement(m, b, col)) e->value += vector[b];
  }
}

void spInsertPackedCol(SparseMatrix* m, int col, const int* rows, const double* values,
                       int count) {
  SP_CHECK(sp_valid(m), "spBuild");
  // Repeated rows accumulate: rows 4, 4 with values 1.5, 2 add 3.5. Unlike spInsertFromFullCol, a
  // zero value still creates its element.
  for (int p = 0; p < count; ++p)
    if (SparseElement* e = spGetElement(m, rows[p], col)) e->value += values[p];
}
