#include "direct.h"

#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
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

namespace {

// Columns of a panel; columns of an update task in the block after the
// panel (the next panel's columns, wanted first) and in the rest.
const int kPanel = 256;
const int kAheadColumns = 32;
const int kRestColumns = 256;

// The threads of the LU. At each step the factored panel k0..k1-1 reaches
// the columns after it in chunks (its interchanges, the rows of the panel
// through its unit lower triangle, one matrix product for the rows below),
// taken by the threads in column order. The thread that finishes the last
// chunk of the next panel's columns factors that panel at once, while the
// others go on with the rest. The library runs on one thread inside each
// task: its own threads wait for each other by spinning, which on a busy
// machine costs more than the work, while these block when they wait and
// take the chunks as they come, so a thread that is held up delays only
// its own share.
struct LuTeam {
  double* a = nullptr;
  int lda = 0, n = 0;
  int* rows = nullptr;  // the interchanges as the library gives them
  std::mutex mutex;
  std::condition_variable work, idle;
  int k0 = 0, k1 = 0;     // the panel of the step
  int next = 0;           // the first column not yet taken
  int ahead_end = 0;      // the end of the next panel's columns
  int ahead_left = 0;     // chunks of the next panel's columns not finished
  int factor_state = 0;   // next panel: 0 none, 1 waiting, 2 taken
  int unfinished = 0;     // chunks and the next panel's factorization not finished
  int zero = 0;           // the next panel's first zero pivot (from 1), or 0
  bool quit = false;
  std::vector<std::thread> workers;
};

struct LuTask {
  bool factor = false;
  int first = 0, width = 0;
};

double* lu_col(const LuTeam& t, int j) { return t.a + static_cast<size_t>(t.lda) * j; }

bool lu_task_waiting(const LuTeam& t) {
  return (t.factor_state == 1 && t.ahead_left == 0) || t.next < t.n;
}

// Under the lock: the next task, the next panel's factorization first.
bool lu_take(LuTeam& t, LuTask& task) {
  if (t.factor_state == 1 && t.ahead_left == 0) {
    t.factor_state = 2;
    task = LuTask{true, t.k1, 0};
    return true;
  }
  if (t.next >= t.n) return false;
  const int left = t.next < t.ahead_end ? t.ahead_end - t.next : t.n - t.next;
  const int chunk = t.next < t.ahead_end ? kAheadColumns : kRestColumns;
  task = LuTask{false, t.next, chunk < left ? chunk : left};
  t.next += task.width;
  return true;
}

void lu_run(LuTeam& t, const LuTask& task) {
  if (task.factor) {
    const int width = t.ahead_end - t.k1;
    t.zero = blas::getrf(t.n - t.k1, width, lu_col(t, t.k1) + t.k1, t.lda, t.rows + t.k1);
    return;
  }
  const int width = t.k1 - t.k0;
  double* c = lu_col(t, task.first);
  const double* panel = lu_col(t, t.k0);
  blas::laswp(task.width, c, t.lda, t.k0 + 1, t.k1, t.rows);
  blas::trsm_lower_unit_left(width, task.width, panel + t.k0, t.lda, c + t.k0, t.lda);
  blas::gemm('N', 'N', t.n - t.k1, task.width, width, -1.0, panel + t.k1, t.lda, c + t.k0,
             t.lda, 1.0, c + t.k1, t.lda);
}

// Under the lock: the task is done.
void lu_finish(LuTeam& t, const LuTask& task) {
  if (!task.factor && task.first < t.ahead_end && --t.ahead_left == 0 && t.factor_state == 1)
    t.work.notify_one();
  if (--t.unfinished == 0) t.idle.notify_all();
}

// Takes and runs tasks until none is waiting; called with the lock held.
void lu_take_and_run(LuTeam& t, std::unique_lock<std::mutex>& lock) {
  LuTask task;
  while (lu_take(t, task)) {
    lock.unlock();
    lu_run(t, task);
    lock.lock();
    lu_finish(t, task);
  }
}

void lu_worker(LuTeam& t) {
  std::unique_lock<std::mutex> lock(t.mutex);
  for (;;) {
    t.work.wait(lock, [&] { return t.quit || lu_task_waiting(t); });
    if (t.quit) return;
    lu_take_and_run(t, lock);
  }
}

void lu_start(LuTeam& t, int threads) {
  for (int i = 1; i < threads; ++i) {
    try {
      t.workers.emplace_back(lu_worker, std::ref(t));
    } catch (const std::system_error&) {
      break;  // fewer threads
    }
  }
}

void lu_stop(LuTeam& t) {
  {
    std::lock_guard<std::mutex> lock(t.mutex);
    t.quit = true;
  }
  t.work.notify_all();
  for (std::thread& w : t.workers) w.join();
  t.workers.clear();
}

// Applies the factored panel k0..k1-1 (its interchanges over all rows, from
// 1) to the columns after it and factors the next panel; returns that
// panel's first zero pivot (from 1), or 0.
int lu_step(LuTeam& t, int k0, int k1) {
  std::unique_lock<std::mutex> lock(t.mutex);
  t.k0 = k0;
  t.k1 = k1;
  t.next = k1;
  t.ahead_end = k1 + kPanel < t.n ? k1 + kPanel : t.n;
  t.ahead_left = (t.ahead_end - k1 + kAheadColumns - 1) / kAheadColumns;
  const int rest = (t.n - t.ahead_end + kRestColumns - 1) / kRestColumns;
  t.factor_state = k1 < t.n ? 1 : 0;
  t.unfinished = t.ahead_left + rest + t.factor_state;
  t.zero = 0;
  if (t.unfinished == 0) return 0;
  t.work.notify_all();
  for (;;) {
    lu_take_and_run(t, lock);
    if (t.unfinished == 0) break;
    t.idle.wait(lock, [&] { return t.unfinished == 0 || lu_task_waiting(t); });
  }
  t.factor_state = 0;
  return t.zero;
}

// Ends the team's threads however dgefab returns.
struct LuTeamStop {
  LuTeam& team;
  ~LuTeamStop() { lu_stop(team); }
};

}  // namespace

// The columns are taken in panels of kPanel, each factored whole by the
// BLAS library's LU with the same partial pivoting (the first row of largest
// magnitude), so the pivots and factors are those of the column-by-column
// form to rounding; the panels reach the columns after them on the LU's
// threads (LuTeam), as many as the library's own. The interchanges of each
// panel reach the columns before it at the end, in panel order, and the
// multipliers are negated then: nothing reads them before. The zero-pivot
// stop and the progress lines are those of the column-by-column form.
void dgefab(double* a, int lda, int n, int* pivot, int& status) {
  status = 0;
  if (n < 1) return;
  Progress progress;
  auto col = [&](int j) { return a + static_cast<size_t>(lda) * j; };
  blas::SingleThreadedLibrary single;
  // the interchanges as the library gives them: rows from 1, over all rows
  std::vector<int> rows(static_cast<size_t>(n));
  LuTeam team;
  team.a = a;
  team.lda = lda;
  team.n = n;
  team.rows = rows.data();
  LuTeamStop stop{team};
  lu_start(team, n > 2 * kPanel ? single.saved : 1);
  auto swap_before = [&](int last_panel) {
    for (int p0 = kPanel; p0 < last_panel; p0 += kPanel)
      blas::laswp(p0, a, lda, p0 + 1, p0 + kPanel < n ? p0 + kPanel : n, rows.data());
  };
  int zero = blas::getrf(n, kPanel < n ? kPanel : n, a, lda, rows.data());
  for (int k0 = 0; k0 < n; k0 += kPanel) {
    const int width = kPanel < n - k0 ? kPanel : n - k0;
    const int k1 = k0 + width;
    // the panel's columns before a zero pivot are final; the one with it
    // has taken its interchange, as in the column-by-column form
    const int last = zero ? k0 + zero : k1;
    for (int k = k0; k < last; ++k) {
      rows[static_cast<size_t>(k)] += k0;
      pivot[k] = rows[static_cast<size_t>(k)] - 1;
    }
    for (int k = k0; k < (zero ? last - 1 : k1); ++k) progress.step(k + 1, n);
    if (zero) {
      swap_before(k0);
      blas::laswp(k0, a, lda, k0 + 1, last, rows.data());
      blas::laswp(n - k1, col(k1), lda, k0 + 1, last, rows.data());
      for (int k = 0; k < k0; ++k) blas::scal(n - k - 1, -1.0, col(k) + k + 1);
      status = last;
      return;
    }
    zero = lu_step(team, k0, k1);
  }
  swap_before(n);
  for (int k = 0; k < n; ++k) blas::scal(n - k - 1, -1.0, col(k) + k + 1);
}

void ge_backsub(const double* a, int lda, int n, const int* pivot, double* b, int count,
                int stride) {
  auto col = [&](int j) { return a + static_cast<size_t>(lda) * j; };
  // one vector operation per column: too short to share among threads
  blas::SingleThreadedLibrary single;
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
