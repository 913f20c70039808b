#include "direct.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "dense_blas.h"
#include "f_format.h"
#include "ocit.h"

namespace blas = dense_blas;

namespace {

// Operation count of the LU factorization and its progress lines.
struct Progress {
  long pending = 0;
  long total = 0;
  void step(long k, long n) {
    pending += k * k / 2 + k * (n - k);
    if (pending > 100000000L || k == n || k % 100 == 0) {
      total += pending;
      (ListLine() << " pivot step " << k << " flops = " << total).print();
      pending = 0;
    }
  }
};

}  // namespace

// The columns are taken in panels of kPanel, each factored whole by the
// BLAS library's LU with the same partial pivoting (the first row of largest
// magnitude), so the pivots and factors are those of the column-by-column
// form to rounding. The panel's interchanges then reach the columns before
// and after it, the rows of the panel reach the columns after it through
// its unit lower triangle, and one matrix product updates all rows below
// (the trailing update). The library stores the multipliers; the negated
// ones are kept. The zero-pivot stop and the progress lines are those of
// the column-by-column form.
void dgefab(double* a, int lda, int n, int* pivot, int& status) {
  const int kPanel = 256;
  status = 0;
  Progress progress;
  auto col = [&](int j) { return a + static_cast<size_t>(lda) * j; };
  // the interchanges as the library gives them: rows from 1, over all rows
  std::vector<int> rows(static_cast<size_t>(n > 0 ? n : 0));
  for (int k0 = 0; k0 < n; k0 += kPanel) {
    const int width = kPanel < n - k0 ? kPanel : n - k0;
    const int k1 = k0 + width;
    const int zero = blas::getrf(n - k0, width, col(k0) + k0, lda, rows.data() + k0);
    // the panel's columns before a zero pivot are final; the one with it
    // has taken its interchange, as in the column-by-column form
    const int last = zero ? k0 + zero : k1;
    for (int k = k0; k < last; ++k) {
      rows[static_cast<size_t>(k)] += k0;
      pivot[k] = rows[static_cast<size_t>(k)] - 1;
    }
    for (int k = k0; k < (zero ? last - 1 : k1); ++k) progress.step(k + 1, n);
    blas::laswp(k0, a, lda, k0 + 1, last, rows.data());
    blas::laswp(n - k1, col(k1), lda, k0 + 1, last, rows.data());
    if (zero) {
      status = last;
      return;
    }
    if (k1 < n) {
      blas::trsm_lower_unit_left(width, n - k1, col(k0) + k0, lda, col(k1) + k0, lda);
      blas::gemm('N', 'N', n - k1, n - k1, width, -1.0, col(k0) + k1, lda, col(k1) + k0, lda,
                 1.0, col(k1) + k1, lda);
    }
    for (int k = k0; k < k1; ++k) blas::scal(n - k - 1, -1.0, col(k) + k + 1);
  }
}

void ge_backsub(const double* a, int lda, int n, const int* pivot, double* b, int count,
                int stride) {
  auto col = [&](int j) { return a + static_cast<size_t>(lda) * j; };
  for (int c = 0; c < count; ++c) {
    double* v = b + static_cast<size_t>(stride) * c;
    for (int i = 0; i < n; ++i) std::swap(v[i], v[pivot[i]]);
    for (int k = 0; k + 1 < n; ++k) blas::axpy(n - k - 1, v[k], col(k) + k + 1, v + k + 1);
    for (int k = n - 1; k >= 0; --k) {
      v[k] /= col(k)[k];
      blas::axpy(k, -v[k], col(k), v);
    }
  }
}

namespace {

// s(k..n-1) -= (v . s(k..n-1)) v, the reflector of step k on column s.
void reflect(int n, int k, const double* v, double* s) {
  double d = blas::dot(n - k, v + k, s + k);
  blas::axpy(n - k, -d, v + k, s + k);
}

// Reflectors per block of the level-3 updates.
const int kReflectorBlock = 64;

// The reflectors of steps k .. k+b-1 (each I - v v' with v'v = 2) as one
// block: their product H_k ... H_{k+b-1} = I - V T V', V of n-k rows and b
// columns (zeros above each reflector's own step), T upper triangular.
struct ReflectorBlock {
  int k = 0;
  int b = 0;
  int m = 0;
  std::vector<double> v;
  std::vector<double> t;
  std::vector<double> gram;
  std::vector<double> w;

  // cols: b full columns of length n; column i holds the reflector of step
  // k+i from row k+i down.
  void set(int n, int first, int count, const double* cols) {
    k = first;
    b = count;
    m = n - k;
    v.assign(static_cast<size_t>(m) * b, 0.0);
    for (int i = 0; i < b; ++i) {
      const double* src = cols + static_cast<size_t>(n) * i + k + i;
      double* dst = v.data() + static_cast<size_t>(m) * i + i;
      for (int r = 0; r < m - i; ++r) dst[r] = src[r];
    }
    gram.assign(static_cast<size_t>(b) * b, 0.0);
    blas::gemm('T', 'N', b, b, m, 1.0, v.data(), m, v.data(), m, 0.0, gram.data(), b);
    t.assign(static_cast<size_t>(b) * b, 0.0);
    auto T = [&](int r, int c) -> double& { return t[static_cast<size_t>(c) * b + r]; };
    for (int i = 0; i < b; ++i) {
      T(i, i) = 1.0;
      for (int r = 0; r < i; ++r) {
        double sum = 0.0;
        for (int q = r; q < i; ++q) sum += T(r, q) * gram[static_cast<size_t>(i) * b + q];
        T(r, i) = -sum;
      }
    }
  }

  // The reflectors in order of their steps on count columns of length n
  // (stride n): S = H_{k+b-1} ... H_k S = S - V T' V' S, through
  // W = S' V T (count x b; the library's product is much faster with the
  // long side outside than with b rows of V' S).
  void apply(int n, double* s, int count) {
    if (count <= 0) return;
    w.assign(static_cast<size_t>(count) * b, 0.0);
    blas::gemm('T', 'N', count, b, m, 1.0, s + k, n, v.data(), m, 0.0, w.data(), count);
    blas::trmm_upper_right(count, b, t.data(), b, w.data(), count);
    blas::gemm('N', 'T', m, count, b, -1.0, v.data(), m, w.data(), count, 1.0, s + k, n);
  }
};

// The buffer of g columns; narrower when memory does not allow g.
std::vector<double> qr_buffer(int n, int& g) {
  int want = g;
  for (;;) {
    try {
      std::vector<double> buffer(static_cast<size_t>(g) * n);
      if (g < want)
        std::printf(" WARNING: QR_blocked_reduce was able to allocate only %d columns\n", g);
      return buffer;
    } catch (const std::bad_alloc&) {
      if (g == 1) {
        g = 0;
        return {};
      }
      g /= 2;
    }
  }
}

// Columns of a panel that are reduced one after the other.
const int kLeafColumns = 8;

// Reduces the buffer columns l0 .. l0 + width - 1 of the block starting at
// column c (steps c + l0 ...): a narrow panel column by column, each with
// the method's own step (the sign of R(t, t) from p(t), the reflector
// scaled to v'v = 2) and its reflector applied to the panel's later
// columns; a wider one reduces its left half, applies the left half's
// reflectors to the right half as one block and reduces the right half.
// The reflectors are those of the column-by-column form to rounding.
// Returns the first column found zero from the diagonal down (its buffer
// index; the columns before it are reduced), or -1.
int reduce_panel(int n, int c, int l0, int width, double* buffer, double* rdiag,
                 ReflectorBlock& block) {
  auto buf_col = [&](int l) { return buffer + static_cast<size_t>(l) * n; };
  if (width > kLeafColumns) {
    const int left = width / 2;
    const int zero = reduce_panel(n, c, l0, left, buffer, rdiag, block);
    if (zero >= 0) return zero;
    block.set(n, c + l0, left, buf_col(l0));
    block.apply(n, buf_col(l0 + left), width - left);
    return reduce_panel(n, c, l0 + left, width - left, buffer, rdiag, block);
  }
  for (int l = l0; l < l0 + width; ++l) {
    const int t = c + l;
    double* p = buf_col(l);
    const double u = blas::nrm2(n - t, p + t);
    if (u == 0.0) return l;
    const double w = p[t];
    if (w > 0.0) {
      rdiag[t] = -u;
      p[t] = w + u;
    } else {
      rdiag[t] = u;
      p[t] = w - u;
    }
    const double norm2 = blas::dot(n - t, p + t, p + t);
    blas::scal(n - t, 1.0 / std::sqrt(norm2 / 2.0), p + t);
    for (int m = l + 1; m < l0 + width; ++m) reflect(n, t, p, buf_col(m));
  }
  return -1;
}

}  // namespace

void QR_blocked_reduce(int n, double* rdiag, int& status) {
  status = 0;
  flush_cache();
  oc_open(n);
  long long width = static_cast<long long>(oc_buffer_bytes() / (8.0 * n));
  int g = static_cast<int>(width > n ? n : width < 1 ? 1 : width);
  std::vector<double> buffer = qr_buffer(n, g);
  if (g == 0) {
    out_line(" QR_blocked_reduce: no memory for one buffer column");
    status = -2;
    return;
  }
  std::printf("\n\n BLOCKED OUT-OF-CORE QR FACTORIZATION. \n  Buffer Size = %d Columns \n", g);
  auto buf_col = [&](int l) { return buffer.data() + static_cast<size_t>(l) * n; };
  ReflectorBlock block;
  std::vector<double> prior;
  for (int c = 0; c < n;) {
    int j = g < n - c ? g : n - c;
    std::printf("\n Reading buffer block starting at column %d \n", c);
    GetnCol(c, j, n, buffer.data());
    std::printf("\n     Applying prior colums to the  %d buffer columns \n", j);
    // the reflectors of the earlier columns, read from the file a block at a time
    for (int k = 0; k < c; k += kReflectorBlock) {
      int b = kReflectorBlock < c - k ? kReflectorBlock : c - k;
      prior.resize(static_cast<size_t>(b) * n);
      GetnCol(k, b, n, prior.data());
      block.set(n, k, b, prior.data());
      block.apply(n, buffer.data(), j);
    }
    std::printf("\n     Applying QR factorization within the buffer \n");
    // Panels of the buffer: each panel's columns are reduced (reduce_panel)
    // and its reflectors then go as one block to the buffer's columns after
    // it.
    for (int l0 = 0; l0 < j; l0 += kReflectorBlock) {
      int width = kReflectorBlock < j - l0 ? kReflectorBlock : j - l0;
      const int zero = reduce_panel(n, c, l0, width, buffer.data(), rdiag, block);
      if (zero >= 0) {
        const int t = c + zero;
        if (zero > l0) PutnCol(c + l0, zero - l0, n, buf_col(l0));
        status = t + 1;
        std::printf("\n QR_blocked_reduce: column %d is zero from the diagonal down;"
                    " the matrix is singular \n", t);
        return;
      }
      PutnCol(c + l0, width, n, buf_col(l0));
      if (l0 + width < j) {
        block.set(n, c + l0, width, buf_col(l0));
        block.apply(n, buf_col(l0 + width), j - l0 - width);
      }
    }
    c += j;
  }
  std::printf("\n Factorization complete \n");
}

void QR_blocked_solve(int n, const double* rdiag, double* b, int count, int stride) {
  if (count < 1) return;
  PutnCol(n, 1, n, b);
  std::vector<double> column(static_cast<size_t>(n));
  auto rhs = [&](int c) { return b + static_cast<size_t>(stride) * c; };
  for (int i = 0; i < n; ++i) {
    GetnCol(i, 1, n, column.data());
    for (int c = 0; c < count; ++c) reflect(n, i, column.data(), rhs(c));
  }
  for (int k = n - 1; k >= 0; --k) {
    GetnCol(k, 1, n, column.data());
    for (int c = 0; c < count; ++c) {
      double* q = rhs(c);
      q[k] /= rdiag[k];
      blas::axpy(k, -q[k], column.data(), q);
    }
  }
}
