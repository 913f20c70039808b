// The PolyCrv class and its least-squares fit.
#include "qem/Gobj/polycrv.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "Utl/utl_mem.h"

// Keeps a polynomial curve as an array of coefficient vectors and answers messages about it,
// nearly all of them through eval, which turns a parameter into a point. The second part is a
// least-squares fit: qem_poly_fit builds the normal equations, lu_factor factors them once and
// lu_solve runs for x, y and z in turn. Only "uniformParam" uses the fit here, replacing the
// coefficients of its curve in place. Each curve owns its coefficient array, which copy_coefs
// allocates and pc_free releases.
static PolyCrvRec* rec(OdcObject h) { return reinterpret_cast<PolyCrvRec*>(OdcObjectAddress(h)); }

static GeoPoint eval(const PolyCrvPart& p, float u) {
  GeoPoint v = {0, 0, 0};
  for (int k = 0; k <= p.order; k++) {
    double w = k == 0 ? 1.0 : std::pow(double(u), double(k));
    v.x = float(v.x + p.coefs[k].x * w);
    v.y = float(v.y + p.coefs[k].y * w);
    v.z = float(v.z + p.coefs[k].z * w);
  }
  return v;
}

// ---- The fit: normal equations, LU with partial pivoting ----

typedef struct _Matrix {
  int num_rows, num_cols;
  double** data;  // num_rows row pointers
} Matrix;

namespace {
// Storage behind a Matrix: m.data points into ptrs, and ptrs into rows. Do not copy one, because
// the copy's pointers would still lead to the source's storage.
struct OwnedMatrix {
  Matrix m;
  std::vector<std::vector<double>> rows;
  std::vector<double*> ptrs;
  OwnedMatrix(int r, int c) : rows(r, std::vector<double>(c, 0.0)), ptrs(r) {
    for (int i = 0; i < r; i++) ptrs[i] = rows[i].data();
    m = {r, c, ptrs.data()};
  }
};
}  // namespace

// Factors a in place (rows swapped by pointer, pivots in piv); false when
// the matrix is not square or singular.
static bool lu_factor(Matrix* a, std::vector<int>* piv) {
  if (a->num_rows != a->num_cols) return false;
  int n = a->num_rows;
  piv->assign(n, 0);
  for (int k = 0; k < n; k++) {
    int p = k;
    // Taking the largest remaining entry of the column as pivot keeps the factors f at or below 1
    // in size, which limits rounding error.
    for (int i = k + 1; i < n; i++)
      if (std::fabs(a->data[i][k]) > std::fabs(a->data[p][k])) p = i;
    if (a->data[p][k] == 0.0) return false;
    (*piv)[k] = p;
    if (p != k) std::swap(a->data[p], a->data[k]);
    for (int i = k + 1; i < n; i++) {
      double f = a->data[i][k] / a->data[k][k];
      // The factor is stored where elimination would leave a zero, so the lower triangle holds L
      // (its diagonal of ones is implied) and the upper one U.
      a->data[i][k] = f;
      for (int j = k + 1; j < n; j++) a->data[i][j] -= f * a->data[k][j];
    }
  }
  return a->data[n - 1][n - 1] != 0.0;
}

// Solves in place, b turning into the solution; a must come from a successful lu_factor. For rows
// (2 1), (4 3) the factoring leaves (4 3), (0.5 -0.5) with a swap. Then b = (3, 7) becomes (7, 3),
// forward (7, -0.5), and backward (1, 1).
static void lu_solve(const Matrix* a, const std::vector<int>& piv, std::vector<double>* b) {
  int n = a->num_rows;
  std::vector<double>& x = *b;
  for (int k = 0; k < n; k++)
    if (piv[k] != k) std::swap(x[k], x[piv[k]]);
  for (int i = 1; i < n; i++)
    for (int j = 0; j < i; j++) x[i] -= a->data[i][j] * x[j];
  for (int i = n - 1; i >= 0; i--) {
    for (int j = i + 1; j < n; j++) x[i] -= a->data[i][j] * x[j];
    x[i] /= a->data[i][i];
  }
}

int qem_poly_fit(int m, const std::vector<GeoPoint>& pts, std::vector<GeoPoint>* coefs) {
  const int n = int(pts.size()), nc = m + 1;
  coefs->assign(nc, GeoPoint{0, 0, 0});
  // Fewer points than coefficients leave the system underdetermined, and a single point would make
  // n - 1 zero below.
  if (n < nc || n < 2) return 0;
  OwnedMatrix ata(nc, nc);
  std::vector<double> rhs[3] = {std::vector<double>(nc, 0.0), std::vector<double>(nc, 0.0),
                                std::vector<double>(nc, 0.0)};
  std::vector<double> row(nc);
  for (int i = 0; i < n; i++) {
    double s = double(i) / double(n - 1);
    for (int k = 0; k < nc; k++) row[k] = k == 0 ? 1.0 : std::pow(s, double(k));
    for (int k = 0; k < nc; k++) {
      // Each point adds its share to the products, so the rows need not be stored. For degree 1
      // and x values 0 and 2 the matrix is (2 1), (1 1) and the right side (2, 2), giving x = 0 +
      // 2u.
      for (int l = 0; l < nc; l++) ata.m.data[k][l] += row[k] * row[l];
      rhs[0][k] += row[k] * pts[i].x;
      rhs[1][k] += row[k] * pts[i].y;
      rhs[2][k] += row[k] * pts[i].z;
    }
  }
  std::vector<int> piv;
  if (!lu_factor(&ata.m, &piv)) return 0;
  for (auto& r : rhs) lu_solve(&ata.m, piv, &r);
  for (int k = 0; k < nc; k++)
    (*coefs)[k] = {float(rhs[0][k]), float(rhs[1][k]), float(rhs[2][k])};
  return 1;
}

// ---- Methods ----

static ODC_METHOD(pc_tolerance) {
  const PolyCrvPart& p = rec(self)->pcrv;
  GeoPoint p0 = eval(p, 0.0f), p1 = eval(p, 0.005f);
  *OdcPtrResult<float>(a1) = GeoDist(&p0, &p1);
  return self;
}

// The factory creates order + 1 coordinates, so this equals the order.
static ODC_METHOD(pc_get_num_segments) { return int(rec(self)->gobj.num_c) - 1; }

static ODC_METHOD(pc_evaluate) {
  *OdcPtrResult<GeoPoint>(a2) = eval(rec(self)->pcrv, *OdcPtrResult<float>(a1));
  return self;
}

static ODC_METHOD(pc_report) {
  const PolyCrvPart& p = rec(self)->pcrv;
  std::printf("POLY CURVE\t%d\n", p.order);
  for (int k = 0; k <= p.order; k++)
    std::printf("%16.9g %16.9g %16.9g\n", double(p.coefs[k].x), double(p.coefs[k].y),
                double(p.coefs[k].z));
  std::fflush(stdout);
  return self;
}

static ODC_METHOD(pc_display) {
  PolyCrvRec* c = rec(self);
  // A cubic has 4 coordinates and is drawn with 16 points, the last exactly at u = 1.
  int n = 4 * int(c->gobj.num_c);
  std::vector<GeoPoint> pts(n);
  for (int i = 0; i < n; i++) pts[i] = eval(c->pcrv, float(i) / float(n - 1));
  OdcSendMsg(static_cast<OdcObject>(a1), "addVectors", 1, n, OdcPtrArg(pts.data()));
  return self;
}

// Returns a new array that the curve owns; with null coefs it stays zeroed.
static GeoPoint* copy_coefs(int order, const GeoPoint* coefs) {
  auto* c = static_cast<GeoPoint*>(utl_calloc(unsigned(order + 1), sizeof(GeoPoint)));
  if (coefs) std::memcpy(c, coefs, (order + 1) * sizeof(GeoPoint));
  return c;
}

static ODC_METHOD(pc_duplicate) {
  OdcObject copy = static_cast<OdcObject>(OdcSendSuper(self, PolyCrvClass, "duplicate", a1));
  const PolyCrvPart& p = rec(self)->pcrv;
  // The copy needs an array of its own, as "free" releases the coefficients of each curve.
  rec(copy)->pcrv = {p.order, copy_coefs(p.order, p.coefs)};
  return copy;
}

static ODC_METHOD(pc_script) {
  FILE* fd = OdcPtrResult<FILE>(a1);
  PolyCrvRec* c = rec(self);
  std::fprintf(fd, "define poly %s = {\n", c->gobj.name);
  for (int k = 0; k <= c->pcrv.order; k++) {
    const GeoPoint& q = c->pcrv.coefs[k];
    std::fprintf(fd, "\t{ %16.9g %16.9g %16.9g }", double(q.x), double(q.y), double(q.z));
    std::fputs(k == c->pcrv.order ? "\n\t} " : "\n", fd);
  }
  OdcSendSuper(self, PolyCrvClass, "script", a1);
  std::fputs("\n", fd);
  return self;
}

static ODC_METHOD(pc_hit_test) {
  const auto* pick = OdcPtrResult<GeoPickRec>(a1);
  const PolyCrvPart& p = rec(self)->pcrv;
  for (float u : {0.0f, 1.0f}) {
    GeoPoint e = eval(p, u);
    float t;
    // The ends are tried in order and the first one near the ray within t 0..1 wins; the output is
    // written only on a hit.
    if (qem_pick_near(pick, &e, 1.0f, &t) && t >= 0.0f && t <= 1.0f) {
      *OdcPtrResult<float>(a2) = t;
      return 1;
    }
  }
  return 0;
}

enum { POLY_SAMPLES = 1000 };

static ODC_METHOD(pc_uniform_param) {
  qem_geometry_changed(self);
  PolyCrvPart& p = rec(self)->pcrv;
  const int m = p.order;
  if (m < 1) return self;
  std::vector<GeoPoint> s(POLY_SAMPLES);
  for (int i = 0; i < POLY_SAMPLES; i++) s[i] = eval(p, float(i) / float(POLY_SAMPLES - 1));
  double total = 0.0;
  for (int i = 1; i < POLY_SAMPLES; i++) total += GeoDist(&s[i - 1], &s[i]);
  // One arc-length share per degree: order 3 and length 6 give targets 2 and 4, each met by the
  // first sample at or past it. The constant case has returned above, so m is not zero.
  const double step = total / m;
  std::vector<GeoPoint> q(m + 1, s[0]);
  double run = 0.0, target = step;
  int j = 1;
  for (int i = 1; i < POLY_SAMPLES && j < m; i++) {
    run += GeoDist(&s[i - 1], &s[i]);
    if (run >= target) {
      q[j++] = s[i];
      target += step;
    }
  }
  q[m] = eval(p, 1.0f);
  std::vector<GeoPoint> fit;
  qem_poly_fit(m, q, &fit);
  // The order is unchanged, so the m + 1 fitted vectors fit the existing array.
  std::memcpy(p.coefs, fit.data(), (m + 1) * sizeof(GeoPoint));
  return self;
}

static ODC_METHOD(pc_free) {
  PolyCrvPart& p = rec(self)->pcrv;
  // The array has to go before the superclass releases the record that points to it.
  if (p.coefs) utl_free(p.coefs);
  p.coefs = nullptr;
  return OdcSendSuper(self, PolyCrvClass, "free");
}

static ODC_METHOD(pc_factory_new_from_coefs) {
  int order = static_cast<int>(a1);
  if (order < 0) return 0;
  OdcObject h = static_cast<OdcObject>(
      OdcSendSuper(self, &_PolyCrvClassRec, "new", order + 1, 0, a3));
  rec(h)->pcrv = {order, copy_coefs(order, OdcPtrResult<GeoPoint>(a2))};
  return h;
}

static const OdcSelEntry pc_selectors[] = {
    {"tolerance", pc_tolerance},   {"getNumSegments", pc_get_num_segments},
    {"evaluate", pc_evaluate},     {"report", pc_report},
    {"display", pc_display},       {"duplicate", pc_duplicate},
    {"script", pc_script},         {"hitTest", pc_hit_test},
    {"uniformParam", pc_uniform_param}, {"free", pc_free},
};

#define PC_ITEM(f) {#f, int(offsetof(PolyCrvRec, pcrv) + offsetof(PolyCrvPart, f))}
static const OdcInstItem pc_items[] = {PC_ITEM(order), PC_ITEM(coefs)};
#undef PC_ITEM

static const OdcSelEntry pc_factory_selectors[] = {{"newFromCoefs", pc_factory_new_from_coefs}};

OdcClassRec _PolyCrvClassRec = {&_OdcObjectClassRec, &_GeoObjectClassRec, "PolyCrv Factory",
                                sizeof(OdcObjectRec), pc_factory_selectors,
                                unsigned(std::size(pc_factory_selectors)), 0, 0, nullptr};

OdcClassRec PolyCrvClassRec = {&_PolyCrvClassRec, &GeoObjectClassRec, "PolyCrv",
                               sizeof(PolyCrvRec), pc_selectors, unsigned(std::size(pc_selectors)),
                               0, unsigned(std::size(pc_items)), pc_items};

OdcClassRec* PolyCrvClass = &PolyCrvClassRec;
