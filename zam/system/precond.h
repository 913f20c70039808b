// The neighbour-cluster preconditioner of the iterative solvers: a sparse
// approximate inverse P of the dense matrix, built node by node. Around each
// node the unknowns of the node and of its neighbours on shared elements form
// a cluster; the cluster's square submatrix of A is inverted locally and the
// rows of that inverse belonging to the node's own three unknowns become the
// node's rows of P.
#pragma once
#include <vector>

// Compressed-row store. Rows are appended in any order: a row's entries
// occupy positions row_start[i] .. row_end[i] - 1, and a row that grows while
// it is not the last one written moves to the end, so appending never moves
// the entries of other rows. The arrays grow as needed.
struct CrsMatrix {
  int row_count = 0;
  std::vector<int> row_start;
  std::vector<int> row_end;
  std::vector<int> col_index;
  std::vector<double> values;
  int last_row = -1;  // the row whose entries end the store
};

// rows rows, room reserved for rows x per_row entries.
void crs_create(CrsMatrix& m, int rows, int per_row);
// Appends k entries (columns, values) to row `row` (from 0). Duplicates are
// kept.
void crs_add_entries(CrsMatrix& m, int row, int k, const int* columns, const double* values);
int crs_row_length(const CrsMatrix& m, int row);
void crs_multiply_by_x(const CrsMatrix& m, const double* x, double* y);    // y = M x
void crs_T_multiply_by_x(const CrsMatrix& m, const double* x, double* y);  // y = M^T x
double crs_infty_norm(const CrsMatrix& m);  // largest |entry|, 0 when empty

// Settings of the cluster build.
constexpr double mchtol = 1e-16;
constexpr int max_cluster = 400;
constexpr int dofs_per_node = 3;

// Where the clusters come from: the i-th dense unknown (from 1) gives its
// cluster size, first (the dense id of the node's first unknown, or negative
// when the unknown starts no cluster) and the dense ids of the cluster. The
// list has room for 2 x max_cluster entries. get_connectivity unless
// replaced, as tests do to build P without a mesh.
using ClusterSource = void (*)(const int& i, int& count, int& first, int* list);
extern ClusterSource precond_cluster_source;

// The preconditioner of the current solve and its kind (2: neighbour
// clusters, the only kind built).
extern CrsMatrix P_sparse;
extern int Preconditioner;

// Builds P for the dense order n, then abP = max |P_ij|. Returns 0, or -1
// when a cluster reaches max_cluster unknowns ("Unrecoverable Error:"; the
// solve must fail then). Rows of P that no cluster fills, or whose cluster
// matrix is singular, are unit rows.
int formulate_preconditioner(int n);
int spatial_neighbor_prec(int n);

// Solves an m x m system for k right-hand sides by elimination with partial
// pivoting. G(r, c) is at r m + c, B(r, q) at r + m q, X(i, q) at i + m q; G
// and B are overwritten. Returns 0, or -1 / -2 when a pivot falls below
// mchtol (or is not a number).
int Gauss_elimination(int m, int k, int* perm, double* G, double* B, double* X);

void precondition(int n, double* y, const double* x);   // y = P x
void preconditionT(int n, double* y, const double* x);  // y = P^T x
