// The matrix manager of the dense part of the equation system: numbering of
// dense equations, unknowns and cases, the coefficients and case vectors,
// and the build's solve. The matrix lies in memory (element (i, j) at
// i + n j) or in the column file (ocit.h), as the build record says.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// Memory taken already cleared from the C library (calloc), which hands out
// large blocks as fresh pages of zeros without writing them; construction
// without a value leaves the zeros alone.
template <class T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    void* p = std::calloc(n, sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) noexcept { std::free(p); }
  template <class U>
  void construct(U*) {}
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const ZeroedAllocator<U>&) const noexcept {
    return true;
  }
};

// The in-memory dense matrix: zeros from its allocation, its pages written
// first by the assembly's threads.
using DenseMatrixStore = std::vector<double, ZeroedAllocator<double>>;

struct MmfState {
  int eqns;
  int dofs;
  int cases;
  int status;  // factorization status of the direct builds
  bool allocated;
  std::vector<double> x;
  std::vector<double> z;
  DenseMatrixStore A;          // in-memory builds
  std::vector<double> case_b;  // case c, equation e at c dofs + e
  std::vector<int> pivot;      // LU build
  std::vector<double> rdiag;   // diagonal of R, column-file QR build
  int it_method;               // iterative builds: method code, 0 until chosen
  bool preconditioned;         // iterative builds: P built for this matrix
};
extern MmfState mmf;

void mm_start_setup();
int mm_get_eqn_id(int& id);
int mm_get_dof_id(int& id);
int mm_get_case(int& id);
// 0 when the storage is ready, 1 when the system is ill-defined. Memory
// that cannot be obtained ends the run with status 2.
int mm_finish_setup();

void mm_add_to_coefficient(int i, int j, double value);
void mm_add_to_case(int c, int e, double value);
void mm_clear_case(int c);
void mm_get_dof_value(int c, int d, double& value);

// The solve of the build. Each returns 0 when the cases now hold the
// solution, and otherwise the nonzero factorization status (a zero pivot or
// a zero column): the cases then still hold right-hand sides and must not
// be used as a solution.
//
// The iterative builds solve every case 1 .. cases - 1 with one method and
// one preconditioner per matrix: mm_factor chooses CGS when no method was
// chosen ("Assigning CGS ..."), mm_backsub solves the cases (building the
// preconditioner the first time), mm_solve chooses the method and does both.
int mm_factor();
int mm_backsub();
int mm_solve(int method);
// The method of the iterative builds' later solves (0 leaves it unchosen).
void mm_choose_method(int code);
