/*
 * Keeps a dense matrix by columns in a disk file and works on it through one memory buffer, a
 * block of columns at a time. The shared state ocit is in one of two modes: inserting, where
 * cinsert queues updates and flush_cache adds them to the file, or reading, where products, the
 * zero-line check and submatrix extraction pass over the blocks. Going from inserting to reading
 * flushes the queue first, and the file stays open across both modes. oc_reset closes it and
 * forgets everything but the buffer size. I/O and allocation failures end the run.
 */
#include "ocit.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "dense_blas.h"
#include "errors.h"
#include "f_format.h"
#include "zam_build.h"

// The -1 says that no file is open. A 0 there would be a valid descriptor, and oc_open would
// return without opening anything.
OcitState ocit = {0.0, 0, 0, 0, 0, {}, {}, {}, 0, 0, 0, -1, 0, 0};

namespace {

const char* const kFile = "coef.dat";

// Does not return, so callers carry on without checking for failure. The text goes to standard
// output and to standard error.
[[noreturn]] void oc_fail(const std::string& text, int status = 1) {
  out_line(text);
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", text.c_str());
  std::exit(status);
}

template <class T>
void oc_alloc(std::vector<T>& v, long long count, const T& fill) {
  try {
    v.assign(static_cast<size_t>(count), fill);
  } catch (const std::exception&) {  // bad_alloc, length_error
    oc_fail(" mmf Unable to allocate memory!!", 2);
  }
}

// Byte offset of column `first` in a file of columns of n doubles.
off_t column_offset(int first, int n) {
  // Computed in off_t throughout: column 50000 of an order 60000 matrix starts at byte
  // 24000000000, far beyond an int.
  return static_cast<off_t>(8) * first * static_cast<off_t>(n);
}

// An err of 0 stands for a read that met the end of the file.
std::string io_problem(const char* what, long long bytes, off_t offset, int err) {
  return std::string(kFile) + ": cannot " + what + " " + std::to_string(bytes) +
         " bytes at byte offset " + std::to_string(static_cast<long long>(offset)) + ": " +
         (err ? std::strerror(err) : "end of file");
}

// Derives num_blocks and last_block for n columns, block_cols fixed.
void derive_blocks(int n) {
  ocit.cols_size = n;
  // This is the index of the last block, one less than the number of blocks, so loops run through
  // b <= num_blocks. For n = 10 and 4 columns per block it is 2 and last_block is 2; for n = 8 it
  // is 1 and last_block is a full 4.
  ocit.num_blocks = (n - 1) / ocit.block_cols;
  ocit.last_block = n - ocit.block_cols * ocit.num_blocks;
}

// Columns per block when a block may take `bytes` of the buffer; at least
// one column must fit, and a block's element offsets must fit an int.
// `share` is the part of the buffer a block may take (1 or 2 for half).
int columns_in(int share, int n) {
  double bytes = oc_buffer_bytes();
  // With a 102400000 byte buffer, share 2 and n = 10000, a block gets 640 columns.
  long long cols = static_cast<long long>(bytes / (8.0 * share * n));
  if (cols > n) cols = n;
  if (cols > INT_MAX / n) cols = INT_MAX / n;
  if (cols < 1)
    oc_fail(" The out-of-core buffer of " + std::to_string(static_cast<long long>(bytes)) +
            " bytes cannot hold one column of the order " + std::to_string(n) +
            " dense system (needs " + std::to_string(8LL * share * n) + " bytes); raise -mem");
  return static_cast<int>(cols);
}

bool qr_store() { return zam_build.solver == ZAM_BLOCKED_QR; }

// Blocking while coefficients are collected: half the buffer for a block of
// columns, half for the update records. The QR build's store keeps one
// column per block and 4 n records.
void setup_insertion(int n) {
  long long records;
  if (qr_store()) {
    ocit.block_cols = 1;
    records = 4LL * n;
  } else {
    double bytes = oc_buffer_bytes();
    ocit.block_cols = columns_in(2, n);
    // Half the buffer at 16 bytes a record: 102400000 bytes give 3200000 records. The limits below
    // keep record numbers within an int and leave room for at least one.
    records = static_cast<long long>(bytes / 32.0);
    if (records > INT_MAX - 1) records = INT_MAX - 1;
    if (records < 1) records = 1;
  }
  ocit.initialized = 1;
  ocit.reading = 0;
  ocit.CACHED_ENTS = static_cast<int>(records);
  derive_blocks(n);
  oc_alloc(ocit.buf, static_cast<long long>(ocit.block_cols) * n, 0.0);
  // One list head per block, where -1 marks an empty list.
  oc_alloc(ocit.colblks, ocit.num_blocks + 1LL, -1);
  oc_alloc(ocit.cache, records, CacheEntry{-1, 0, 0.0});
  ocit.cache_size = ocit.CACHED_ENTS;
  ocit.cache_ptr = 0;
  // Comes last because oc_open writes its zeros from buf, in blocks of the size just set. If the
  // file is already open it keeps its coefficients.
  oc_open(n);
}

// Blocking for the products and submatrices: a block fills the buffer.
void setup_reading(int n) {
  // Repeated products of the same order reuse the buffer and blocking.
  if (ocit.initialized && ocit.reading && ocit.cols_size == n) return;
  // Queued updates must reach the file before the buffers are replaced, or they would be lost.
  prepare_for_it_solution();
  ocit.initialized = 1;
  ocit.reading = 1;
  ocit.block_cols = columns_in(1, n);
  derive_blocks(n);
  oc_alloc(ocit.buf, static_cast<long long>(ocit.block_cols) * n, 0.0);
  oc_open(n);
}

}  // namespace

double oc_buffer_bytes() {
  return ocit.buffer_size > 0.0 ? ocit.buffer_size : zam_build.default_buffer_bytes;
}

bool set_solver_buffer_size(int megabytes) {
  // In-memory builds accept any size and ignore it.
  if (zam_build.storage != ZAM_OUT_OF_CORE) return true;
  if (megabytes < 1) {
    mark_error_i("out-of-core buffer size refused (at least 1 MB is needed), MB =",
                 megabytes);
    return false;
  }
  // One megabyte counts as 1024000 bytes here. Blocking already set up does not change; the size
  // is used at the next setup.
  ocit.buffer_size = megabytes * 1024000.0;
  std::printf(" \n buffer size set to %lld \n", static_cast<long long>(ocit.buffer_size));
  return true;
}

void oc_open(int n) {
  // An open file is left alone, which lets the coefficients survive a change between inserting and
  // reading.
  if (ocit.file >= 0) return;
  // An existing file is opened without being truncated, so the zeroing below is what removes old
  // coefficients. O_NOFOLLOW makes the open fail if the name is a symbolic link.
  ocit.file = open(kFile, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (ocit.file < 0) {
    int err = errno;
    out_line("error opening the coefficient file ");
    oc_fail(std::string(kFile) + ": " + std::strerror(err));
  }
  out_line("Zeroing out coefficient file");
  // One column at a time when the buffer is not set up (or smaller).
  int cols = ocit.initialized && ocit.cols_size == n ? ocit.block_cols : 1;
  std::vector<double> local;
  const double* zeros = ocit.buf.data();
  if (!(ocit.initialized && ocit.cols_size == n)) {
    oc_alloc(local, n, 0.0);
    zeros = local.data();
  } else {
    std::fill(ocit.buf.begin(), ocit.buf.end(), 0.0);
  }
  // The last write is cut to the columns left: n = 10 in steps of 4 writes 4, 4 and 2.
  for (int c = 0; c < n; c += cols) PutnCol(c, cols < n - c ? cols : n - c, n, zeros);
  out_line("Done with zeroing");
}

void oc_reset() {
  if (ocit.file >= 0) close(ocit.file);
  // The buffer size is a setting, not part of one system, so it outlives the reset. Updates still
  // queued are discarded.
  double keep = ocit.buffer_size;
  ocit = OcitState{keep, 0, 0, 0, 0, {}, {}, {}, 0, 0, 0, -1, 0, 0};
}

void GetnCol(int first, int count, int n, double* buffer) {
  off_t offset = column_offset(first, n);
  long long bytes = 8LL * count * n;
  char* p = reinterpret_cast<char*>(buffer);
  // pread may deliver less than requested, so the loop continues from the bytes already read, and
  // a call interrupted by a signal is repeated.
  for (long long done = 0; done < bytes;) {
    ssize_t got = pread(ocit.file, p + done, static_cast<size_t>(bytes - done), offset + done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) oc_fail(io_problem("read", bytes, offset, got < 0 ? errno : 0));
    done += got;
  }
}

void PutnCol(int first, int count, int n, const double* buffer) {
  off_t offset = column_offset(first, n);
  long long bytes = 8LL * count * n;
  const char* p = reinterpret_cast<const char*>(buffer);
  for (long long done = 0; done < bytes;) {
    ssize_t put =
        pwrite(ocit.file, p + done, static_cast<size_t>(bytes - done), offset + done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      out_line("Error writing: ");
      // A write that makes no progress sets no errno, so it is reported as a full disk.
      oc_fail(io_problem("write", bytes, offset, put < 0 ? errno : ENOSPC));
    }
    done += put;
  }
}

// Number of columns in block b; only the last block may be shorter.
int block(int b) { return b == ocit.num_blocks ? ocit.last_block : ocit.block_cols; }

void cinsert(int n, int i, int j, double value) {
  // Also switches back from reading to inserting. Nothing is queued while reading, so cdone drops
  // no updates in that case.
  if (!ocit.initialized || ocit.reading || ocit.cols_size != n) {
    cdone();
    setup_insertion(n);
  }
  // Flushing empties the lists and resets cache_ptr, so it must happen before a slot is taken.
  if (ocit.cache_ptr == ocit.cache_size) flush_cache();
  CacheEntry& e = ocit.cache[static_cast<size_t>(ocit.cache_ptr)];
  int b = j / ocit.block_cols;
  // Position inside the block, not the matrix: with n = 100 and 10 columns per block, element (5,
  // 23) goes to block 2 at offset 305.
  e.offset = (j % ocit.block_cols) * n + i;
  e.value = value;
  // The new record becomes the head of its block's list and points to the former head.
  e.next = ocit.colblks[static_cast<size_t>(b)];
  ocit.colblks[static_cast<size_t>(b)] = ocit.cache_ptr++;
}

void flush_cache() {
  // Harmless to call in any mode, since only the inserting mode has a queue.
  if (!ocit.initialized || ocit.reading) return;
  int n = ocit.cols_size;
  for (int b = 0; b <= ocit.num_blocks; ++b) {
    int head = ocit.colblks[static_cast<size_t>(b)];
    // Blocks without updates cost no I/O.
    if (head == -1) continue;
    int first = b * ocit.block_cols;
    // The block is read, changed and written back, so the updates add to what earlier flushes
    // stored, and repeated updates of one element sum up.
    GetnCol(first, block(b), n, ocit.buf.data());
    for (int r = head; r != -1; r = ocit.cache[static_cast<size_t>(r)].next) {
      const CacheEntry& e = ocit.cache[static_cast<size_t>(r)];
      ocit.buf[static_cast<size_t>(e.offset)] += e.value;
    }
    PutnCol(first, block(b), n, ocit.buf.data());
    ocit.colblks[static_cast<size_t>(b)] = -1;
  }
  // The record slots may be reused only now, when no list refers to them any more.
  ocit.cache_ptr = 0;
}

void cdone() {
  // Queued updates are dropped without being written, so callers that need them flush first. The
  // file stays open.
  ocit.buf = {};
  ocit.colblks = {};
  ocit.cache = {};
  ocit.cache_size = ocit.cache_ptr = 0;
  ocit.initialized = 0;
  ocit.reading = 0;
}

void prepare_for_it_solution() {
  // The flush needs the buffer and lists that cdone empties, so the order is fixed.
  flush_cache();
  cdone();
}

namespace {

// Calls visit(first column, columns, block data) for every block in order.
template <class Visit>
void for_each_block(int n, Visit visit) {
  // Also writes out pending updates, so visitors see the complete matrix. The block data lies in
  // the shared buffer and is overwritten by the next block.
  setup_reading(n);
  for (int b = 0; b <= ocit.num_blocks; ++b) {
    int first = b * ocit.block_cols;
    GetnCol(first, block(b), n, ocit.buf.data());
    visit(first, block(b), ocit.buf.data());
  }
}

}  // namespace

void oc_dense_yAx(int n, double* y, const double* x) {
  // y is cleared before x is read, so the two must not overlap. The product then grows as the sum
  // of x[j] times column j, which needs one pass in file order.
  std::fill(y, y + n, 0.0);
  for_each_block(n, [&](int first, int cols, const double* a) {
    for (int c = 0; c < cols; ++c)
      dense_blas::axpy(n, x[first + c], a + static_cast<size_t>(c) * n, y);
  });
}

// Entry j of the result is the dot product of column j with x, so the transposed product also
// reads the file by columns. x and y must not overlap.
void oc_dense_yATx(int n, double* y, const double* x) {
  std::fill(y, y + n, 0.0);
  for_each_block(n, [&](int first, int cols, const double* a) {
    for (int c = 0; c < cols; ++c)
      y[first + c] += dense_blas::dot(n, x, a + static_cast<size_t>(c) * n);
  });
}

// Returns the largest absolute value of the matrix, 0 when it is entirely zero. A NaN counts as a
// nonzero entry but does not raise that value.
double oc_zero_lines(int n, bool& zero_row, bool& zero_column) {
  std::vector<char> row_used(static_cast<size_t>(n), 0);
  double big = 0.0;
  zero_column = false;
  for_each_block(n, [&](int, int cols, const double* a) {
    for (int c = 0; c < cols; ++c) {
      bool used = false;
      const double* col = a + static_cast<size_t>(c) * n;
      for (int r = 0; r < n; ++r)
        if (col[r] != 0.0) {
          used = true;
          row_used[static_cast<size_t>(r)] = 1;
          big = std::max(big, std::fabs(col[r]));
        }
      zero_column = zero_column || !used;
    }
  });
  // A row is spread over all blocks, so it can be judged only after the whole pass, while a column
  // is settled as soon as it is read.
  zero_row = std::find(row_used.begin(), row_used.end(), 0) != row_used.end();
  return big;
}

void get_oc_reduced_A(int n, int m, const int* list, double* out) {
  // Equal neighbours are accepted. The order matters because the loop below moves through the file
  // and the list together, in one direction.
  for (int k = 0; k < m; ++k)
    if (list[k] < 0 || list[k] >= n || (k > 0 && list[k] < list[k - 1]))
      oc_fail(" get_oc_reduced_A: unknown list is not ascending within 0.." +
              std::to_string(n - 1) + " at entry " + std::to_string(k));
  setup_reading(n);
  // Reads windows of consecutive columns that hold list entries, split
  // where the list skips more than a few columns.
  constexpr int kGap = 8;
  // For the list 3, 5, 20 and blocks of at least 3 columns, the first window reads columns 3 to 5
  // and the second only column 20. The limit on list[t] - first keeps a window within the buffer.
  for (int k = 0; k < m;) {
    int first = list[k];
    int last = first;
    for (int t = k + 1; t < m && list[t] - last <= kGap && list[t] - first < ocit.block_cols; ++t)
      last = list[t];
    int cols = last - first + 1;
    GetnCol(first, cols, n, ocit.buf.data());
    for (int c = 0; c < cols && k < m; ++c) {
      const double* col = ocit.buf.data() + static_cast<size_t>(c) * n;
      // Repeated list entries each get their own output column, and columns read only to bridge a
      // gap match none. The result is m x m by columns, with A(list[r], list[k]) at k m + r.
      for (; k < m && list[k] == first + c; ++k)
        for (int r = 0; r < m; ++r) out[static_cast<size_t>(k) * m + r] = col[list[r]];
    }
  }
}
