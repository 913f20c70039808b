// Least-squares curve fits of crack-front points, their dense solver, the
// running-average smoother and fit measures.
#include "CrkObj/CrvFit.h"

#include <cmath>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

// ---- Dense matrices ----

Matrix MatrixAlloc(int rows, int cols) {
  if (rows < 0) rows = 0;
  if (cols < 0) cols = 0;
  auto* m = static_cast<Matrix>(utl_malloc(sizeof(MatrixRec)));
  m->num_rows = rows;
  m->num_cols = cols;
  m->data = nullptr;
  // With no rows, data stays null; with rows but no columns, each row pointer is null. MatrixFree
  // handles both forms.
  if (rows > 0) {
    m->data = static_cast<double**>(utl_calloc(unsigned(rows), sizeof(double*)));
    for (int i = 0; i < rows; i++)
      m->data[i] = cols > 0 ? static_cast<double*>(utl_calloc(unsigned(cols), sizeof(double)))
                            : nullptr;
  }
  return m;
}

// Accepts null. Rows are freed through the pointer table, so the order in which MatrixFactor left
// them does not matter.
void MatrixFree(Matrix m) {
  if (!m) return;
  for (int i = 0; i < m->num_rows; i++)
    if (m->data[i]) utl_free(m->data[i]);
  if (m->data) utl_free(m->data);
  utl_free(m);
}

void MatrixZero(Matrix m) {
  for (int i = 0; i < m->num_rows; i++)
    for (int j = 0; j < m->num_cols; j++) m->data[i][j] = 0.0;
}

// Gaussian elimination that keeps the multipliers below the diagonal and the upper factor on and
// above it; the unit diagonal of the lower factor is implied. The original matrix is lost, even
// when the result is 0.
int MatrixFactor(Matrix m, int* pivot) {
  const int n = m->num_rows;
  if (n != m->num_cols || n == 0) return 0;
  double** a = m->data;
  for (int i = 0; i < n; i++) pivot[i] = i;
  for (int i = 0; i < n - 1; i++) {
    int big_row = i;
    double big = std::fabs(a[i][i]);
    for (int j = i + 1; j < n; j++) {
      if (std::fabs(a[j][i]) > big) {
        big = std::fabs(a[j][i]);
        big_row = j;
      }
    }
    // Only a column that is exactly zero from the diagonal down counts as singular.
    if (big == 0.0) return 0;
    // Swapping the row pointers also moves the multipliers already stored in those rows, so they
    // stay matched with pivot. For rows (0, 1) and (2, 4) the swap leaves pivot = {1, 0}.
    if (big_row != i) {
      double* row = a[i];
      a[i] = a[big_row];
      a[big_row] = row;
      int p = pivot[i];
      pivot[i] = pivot[big_row];
      pivot[big_row] = p;
    }
    for (int j = i + 1; j < n; j++) {
      const double f = a[j][i] / a[i][i];
      for (int k = i + 1; k < n; k++) a[j][k] -= a[i][k] * f;
      a[j][i] = f;
    }
  }
  // The loop stops before the last column, so its diagonal is tested here; a 1x1 matrix is decided
  // by this test alone.
  return a[n - 1][n - 1] != 0.0 ? 1 : 0;
}

void MatrixSolve(Matrix m, const int* pivot, double* in, double* out) {
  const int n = m->num_rows;
  double** a = m->data;
  // The permuted right side goes to out first because in is about to be overwritten, so the two
  // arrays must be distinct. With the rows (0, 1), (2, 4) and in = {3, 10}, out starts as {10, 3}
  // and ends as {-1, 3}.
  for (int i = 0; i < n; i++) out[i] = in[pivot[i]];
  for (int i = 0; i < n; i++) {
    double s = out[i];
    for (int j = 0; j < i; j++) s -= a[i][j] * in[j];
    in[i] = s;
  }
  for (int i = n - 1; i >= 0; i--) {
    double s = in[i];
    for (int j = i + 1; j < n; j++) s -= a[i][j] * out[j];
    out[i] = s / a[i][i];
  }
}

// ---- Polynomial fit ----

int DeterminePolyCoefs(int order, int num_coords, const GeoPoint* coords, double* x_coef,
                       double* y_coef, double* z_coef) {
  // A negative order gives no unknowns: the work arrays stay null and MatrixFactor rejects the
  // empty matrix.
  const int nc = order + 1 > 0 ? order + 1 : 0;
  Matrix normal = MatrixAlloc(nc, nc);
  int* pivot = nc ? static_cast<int*>(utl_calloc(unsigned(nc), sizeof(int))) : nullptr;
  double* rhs[3] = {nullptr, nullptr, nullptr};
  double* row = nc ? static_cast<double*>(utl_calloc(unsigned(nc), sizeof(double))) : nullptr;
  for (auto& r : rhs) r = nc ? static_cast<double*>(utl_calloc(unsigned(nc), sizeof(double))) : nullptr;

  for (int i = 0; i < num_coords && nc > 0; i++) {
    // Five points get u = 0, 0.25, 0.5, 0.75 and 1; a single point takes u = 0 instead of 0 / 0.
    const double u = num_coords > 1 ? double(i) / double(num_coords - 1) : 0.0;
    row[0] = 1.0;
    for (int k = 1; k < nc; k++) row[k] = std::pow(u, k);
    const double c[3] = {coords[i].x, coords[i].y, coords[i].z};
    for (int r = 0; r < nc; r++) {
      // Sums the normal equations point by point. The matrix depends only on u, so x, y and z
      // share it and one factorisation serves all three right sides.
      for (int s = 0; s < nc; s++) normal->data[r][s] += row[r] * row[s];
      for (int d = 0; d < 3; d++) rhs[d][r] += row[r] * c[d];
    }
  }

  int ok = MatrixFactor(normal, pivot);
  if (!ok) {
    utl_echo("PolyCrv : singular matrix\n");
  } else {
    double* out[3] = {x_coef, y_coef, z_coef};
    for (int d = 0; d < 3; d++) MatrixSolve(normal, pivot, rhs[d], out[d]);
  }
  MatrixFree(normal);
  if (pivot) utl_free(pivot);
  if (row) utl_free(row);
  for (auto& r : rhs)
    if (r) utl_free(r);
  return ok;
}

int FitPolyToCoords(int order, int num_coords, const GeoPoint* coords, GeoPoint* coefs) {
  // A polynomial of order 3 has four coefficients and so needs at least four points.
  if (order + 1 > num_coords) {
    utl_echo("Polynomial order must be <= num_coords-1 \n");
    return 1;
  }
  const int nc = order + 1 > 0 ? order + 1 : 0;
  double* c[3];
  for (auto& a : c) a = static_cast<double*>(utl_calloc(unsigned(nc > 0 ? nc : 1), sizeof(double)));
  const int ok = DeterminePolyCoefs(order, num_coords, coords, c[0], c[1], c[2]);
  // The double results are narrowed to float only after a successful solve, so a failed one cannot
  // disturb coefs.
  if (ok) {
    for (int k = 0; k < nc; k++)
      coefs[k] = {float(c[0][k]), float(c[1][k]), float(c[2][k])};
  }
  for (auto& a : c) utl_free(a);
  return ok;
}

void EvaluatePoly(int order, const GeoPoint* coefs, const float* u, GeoPoint* out) {
  GeoPoint v = {0.0f, 0.0f, 0.0f};
  for (int k = 0; k <= order; k++) {
    // The constant term has weight 1 without a call to pow. With x coefficients 1, 2, 3 and u =
    // 0.5 the sum is 1 + 1 + 0.75 = 2.75.
    const float w = k == 0 ? 1.0f : std::pow(*u, float(k));
    v.x += coefs[k].x * w;
    v.y += coefs[k].y * w;
    v.z += coefs[k].z * w;
  }
  *out = v;
}

void EvaluatePolyAll(int npts, int order, const GeoPoint* coefs, GeoPoint* out) {
  for (int i = 0; i < npts; i++) {
    // Same spacing as in the fit, so with npts equal to the number of fitted points, out[i]
    // belongs to input point i.
    const float u = npts > 1 ? float(i) / float(npts - 1) : 0.0f;
    EvaluatePoly(order, coefs, &u, &out[i]);
  }
}

// ---- Hermite fit ----

static void herm_basis(double t, double phi[4]) {
  const double t2 = t * t, t3 = t2 * t;
  phi[0] = 1.0 - 3.0 * t2 + 2.0 * t3;
  phi[1] = t - 2.0 * t2 + t3;
  phi[2] = 3.0 * t2 - 2.0 * t3;
  phi[3] = t3 - t2;
}

// The local parameter of a length inside an interval (0 in an interval of
// no length).
static double herm_local(double s, float len) { return len != 0.0f ? s / double(len) : 0.0; }

// Distance from point j - 1 to point j, so j must be at least 1.
static double seg_step(const HermSegment& g, int j) {
  const double dx = double(g.x[j]) - g.x[j - 1], dy = double(g.y[j]) - g.y[j - 1],
               dz = double(g.z[j]) - g.z[j - 1];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Each interval fills a 4x4 block starting at 2i, so neighbouring blocks overlap in the two
// unknowns of their common node. That sharing makes value and t-derivative continuous there.
// poly->len and n_intv must be set beforehand, and the matrix and right sides must start at zero.
int HermPolyCoefs(const HermSegment* segs, const HermPoly* poly, Matrix normal, double* rhs_x,
                  double* rhs_y, double* rhs_z) {
  for (int i = 0; i < poly->n_intv; i++) {
    const HermSegment& g = segs[i];
    double s = 0.0;
    for (int j = 0; j < g.n_pts; j++) {
      // s is the length walked along the points; t reaches 1 at the last one when len is the
      // polygon length.
      if (j > 0) s += seg_step(g, j);
      double phi[4];
      herm_basis(herm_local(s, poly->len[i]), phi);
      for (int a = 0; a < 4; a++) {
        for (int b = 0; b < 4; b++) normal->data[2 * i + a][2 * i + b] += phi[a] * phi[b];
        rhs_x[2 * i + a] += phi[a] * g.x[j];
        rhs_y[2 * i + a] += phi[a] * g.y[j];
        rhs_z[2 * i + a] += phi[a] * g.z[j];
      }
    }
  }
  return 1;
}

int DetermineHermPolyCoefs(int n_intv, const HermSegment* segs, HermPoly* poly, int closed) {
  if (n_intv < 0) n_intv = 0;
  const int n = n_intv;
  const int neq = closed ? 2 * n + 4 : 2 * n + 2;
  poly->n_intv = n;
  poly->len = static_cast<float*>(utl_calloc(unsigned(n > 0 ? n : 1), sizeof(float)));
  poly->x_coef = static_cast<double*>(utl_calloc(unsigned(neq), sizeof(double)));
  poly->y_coef = static_cast<double*>(utl_calloc(unsigned(neq), sizeof(double)));
  poly->z_coef = static_cast<double*>(utl_calloc(unsigned(neq), sizeof(double)));
  // The lengths must be in place before HermPolyCoefs, which divides by them to get t.
  for (int i = 0; i < n; i++) poly->len[i] = segs[i].len;

  Matrix normal = MatrixAlloc(neq, neq);
  int* pivot = static_cast<int*>(utl_calloc(unsigned(neq), sizeof(int)));
  double* rhs[3];
  for (auto& r : rhs) r = static_cast<double*>(utl_calloc(unsigned(neq), sizeof(double)));
  HermPolyCoefs(segs, poly, normal, rhs[0], rhs[1], rhs[2]);
  if (closed) {
    double** N = normal->data;
    const int p = 2 * n + 2, d = 2 * n + 3;
    // Two multiplier rows and their mirrored columns force the last node's value and slope to
    // equal the first's; their right sides stay zero. For n = 3 the last node has unknowns 6 and
    // 7, and the multipliers are 8 and 9.
    N[0][p] = N[p][0] = -1.0;
    N[2 * n][p] = N[p][2 * n] = 1.0;
    N[1][d] = N[d][1] = -1.0;
    N[2 * n + 1][d] = N[d][2 * n + 1] = 1.0;
  }
  const int ok = MatrixFactor(normal, pivot);
  if (!ok) {
    utl_echo("HermPoly : singular matrix\n");
  } else {
    MatrixSolve(normal, pivot, rhs[0], poly->x_coef);
    MatrixSolve(normal, pivot, rhs[1], poly->y_coef);
    MatrixSolve(normal, pivot, rhs[2], poly->z_coef);
  }
  MatrixFree(normal);
  utl_free(pivot);
  for (auto& r : rhs) utl_free(r);
  return ok;
}

// *par is a length, converted to t here and not clamped. A par of 0 returns the value at node
// intv, and a par equal to len the value at node intv + 1.
void EvaluateHermPolyAtPar(int intv, const HermPoly* poly, const float* par, GeoPoint* out) {
  double phi[4];
  herm_basis(herm_local(*par, poly->len[intv]), phi);
  const int k = 2 * intv;
  auto eval = [&](const double* c) {
    return phi[0] * c[k] + phi[1] * c[k + 1] + phi[2] * c[k + 2] + phi[3] * c[k + 3];
  };
  *out = {float(eval(poly->x_coef)), float(eval(poly->y_coef)), float(eval(poly->z_coef))};
}

void EvaluateHermPoly(int n_intv, const HermSegment* segs, const HermPoly* poly, GeoPoint* out) {
  int base = 0;
  for (int i = 0; i < n_intv; i++) {
    const HermSegment& g = segs[i];
    double s = 0.0;
    for (int j = 0; j < g.n_pts; j++) {
      if (j > 0) s += seg_step(g, j);
      const float par = float(s);
      EvaluateHermPolyAtPar(i, poly, &par, &out[base + j]);
    }
    // Advancing by one less than the point count makes the next interval overwrite the shared end.
    // Intervals of 4 and 3 points fill slots 0 to 3 and 3 to 5, six points in all.
    if (g.n_pts > 0) base += g.n_pts - 1;
  }
}

// Frees the arrays but not the struct itself. Clearing the pointers lets a second call pass
// without freeing anything twice.
void HermPolyFree(HermPoly* poly) {
  if (poly->len) utl_free(poly->len);
  if (poly->x_coef) utl_free(poly->x_coef);
  if (poly->y_coef) utl_free(poly->y_coef);
  if (poly->z_coef) utl_free(poly->z_coef);
  poly->len = nullptr;
  poly->x_coef = poly->y_coef = poly->z_coef = nullptr;
  poly->n_intv = 0;
}

// ---- Smoothing and measures ----

int LinearFit(const float* x, const float* y, int n_pts, float* intercept, float* slope) {
  // In this case intercept and slope keep their previous values.
  if (n_pts <= 1) {
    utl_echo("Not enough points for linear fit ! \n");
    return 1;
  }
  float sx = 0.0f, sy = 0.0f, sxy = 0.0f, sxx = 0.0f;
  for (int i = 0; i < n_pts; i++) {
    sx += x[i];
    sy += y[i];
    sxy += x[i] * y[i];
    sxx += x[i] * x[i];
  }
  const float n = float(n_pts);
  // d is 0 when all x are equal, so at least two must differ. For x = 0, 1, 2 and y = 1, 3, 5, d =
  // 15 - 9 = 6, the slope is 12 / 6 = 2 and the intercept 6 / 6 = 1.
  const float d = n * sxx - sx * sx;
  *slope = (n * sxy - sx * sy) / d;
  *intercept = (sy * sxx - sx * sxy) / d;
  return 1;
}

int Linear3PtRunAvg(int n_pts, const float* csi, float* eta) {
  if (n_pts <= 4) {
    utl_echo("Not enough points available for smoothing ! \n");
    return 1;
  }
  // Results go to a separate buffer so that each window reads the unsmoothed neighbours. Values 0,
  // 3, 0 at even spacing give a middle value of 1.
  auto* fresh = static_cast<float*>(utl_calloc(unsigned(n_pts), sizeof(float)));
  float b = 0.0f, m = 0.0f;
  for (int i = 1; i < n_pts - 1; i++) {
    LinearFit(&csi[i - 1], &eta[i - 1], 3, &b, &m);
    fresh[i] = b + m * csi[i];
  }
  // The ends have no window centred on them, so each is extrapolated from a line through the three
  // nearest smoothed values. With five points both ends use points 1 to 3.
  LinearFit(&csi[1], &fresh[1], 3, &b, &m);
  fresh[0] = b + m * csi[0];
  LinearFit(&csi[n_pts - 4], &fresh[n_pts - 4], 3, &b, &m);
  fresh[n_pts - 1] = b + m * csi[n_pts - 1];
  for (int i = 0; i < n_pts; i++) eta[i] = fresh[i];
  utl_free(fresh);
  return 1;
}

// An exact fit gives 1, and a fit worse than the plain mean gives a negative value. Actual 1, 2, 3
// against fitted 1, 2, 4 has ssto = 2 and sse = 1, hence 0.5.
float R_Squared(int n_pts, const float* actual, const float* fitted) {
  double mean = 0.0;
  for (int i = 0; i < n_pts; i++) mean += actual[i];
  if (n_pts > 0) mean /= n_pts;
  double ssto = 0.0, sse = 0.0;
  for (int i = 0; i < n_pts; i++) {
    ssto += (actual[i] - mean) * (actual[i] - mean);
    sse += (double(actual[i]) - fitted[i]) * (double(actual[i]) - fitted[i]);
  }
  return float((ssto - sse) / ssto);
}

static float dist2(const GeoPoint& a, const GeoPoint& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// The result is a sum, not a mean, so it grows with the number of points; no points give 0.
void EvaluateCrvFit(int n_pts, const GeoPoint* actual, const GeoPoint* fitted, float* error) {
  float e = 0.0f;
  for (int i = 0; i < n_pts; i++) e += dist2(actual[i], fitted[i]);
  *error = e;
}

void EvaluateEndFit(int n_pts, const GeoPoint* actual, const GeoPoint* fitted, float* error) {
  // Keeps the index n_pts - 1 from going negative. With a single point, its distance counts twice
  // below.
  if (n_pts <= 0) {
    *error = 0.0f;
    return;
  }
  *error = dist2(actual[n_pts - 1], fitted[n_pts - 1]) + dist2(actual[0], fitted[0]);
}
