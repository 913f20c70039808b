// The column file "coef.dat" of the out-of-core builds: the dense matrix by
// columns (element (i, j) at byte 8 (j n + i)), a block buffer of columns,
// and a cache of coefficient updates applied block by block.
//
// Any failure of the file (open, read, write) or a buffer that cannot hold
// one column ends the run with a message naming the file and the problem
// (status 1; status 2 when memory runs out).
#pragma once
#include <vector>

// One pending coefficient update (16 bytes).
struct CacheEntry {
  int next;      // next record of the same block, -1 at the end
  int offset;    // position inside the block: (j mod block_cols) n + i
  double value;  // the amount to add
};

struct OcitState {
  double buffer_size;  // bytes; 0 keeps the build's default
  int block_cols;      // columns per block
  int num_blocks;      // index of the last block
  int last_block;      // columns in the last block
  int cols_size;       // n, the length of a column
  std::vector<double> buf;
  std::vector<int> colblks;  // one list head per block, -1 = nothing pending
  std::vector<CacheEntry> cache;
  int cache_size;
  int cache_ptr;
  int CACHED_ENTS;
  int file;         // descriptor of "coef.dat", -1 while not open
  int initialized;  // buffer set up
  int reading;      // set up for reading only (whole buffer per block)
};
extern OcitState ocit;

// The buffer size in bytes: the one asked for, or the build's default.
double oc_buffer_bytes();

// "-mem" and "cd_change_mem_size": megabytes x 1,024,000 bytes. The in-memory
// builds ignore it. A size below 1 MB is refused with a message and a
// counted error; returns false then.
bool set_solver_buffer_size(int megabytes);

// Opens "coef.dat" in the working directory (created with mode 0600, never
// through a symbolic link) and fills n x n zeros, unless it is open already.
void oc_open(int n);
// Closes the file and forgets all blocking (a new dense system follows).
void oc_reset();

void GetnCol(int first, int count, int n, double* buffer);
void PutnCol(int first, int count, int n, const double* buffer);
int block(int b);
void cinsert(int n, int i, int j, double value);
void flush_cache();
void cdone();
void prepare_for_it_solution();
void oc_dense_yAx(int n, double* y, const double* x);
void oc_dense_yATx(int n, double* y, const double* x);
// One pass over the file: whether some row or some column of the matrix is
// entirely zero; returns the largest magnitude.
double oc_zero_lines(int n, bool& zero_row, bool& zero_column);
void get_oc_reduced_A(int n, int m, const int* list, double* out);
