// Stress intensity factors by crack closure of point stresses (UCCI): the
// stresses on a straight line ahead of a front point times the crack-face
// displacements at the mirrored distances behind it, integrated over a
// trimmed part of the line and calibrated against the same integral of the
// ideal near-front fields. The integration length and the trimmed part are
// searched for the closest agreement with the ideal fields.
//
// Tables: nd rows a front point, six doubles a row, (mode I at g1, at g2,
// mode II at g1, at g2, mode III at g1, at g2). Stress row j holds the
// stresses at (j + g) D ahead of the front (D = L / nd). Displacement row m
// holds half the face-displacement difference of part nd - 1 - m behind the
// front, mirrored: row m, slot g lies at L - (m + g) D behind the front.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CrkObj/crk_crack.h"

namespace {
constexpr double kG1 = 0.2113248;
constexpr double kG2 = 0.7886751;
constexpr double kSqrt2Pi = 2.5066282747946493;
constexpr double kLowest = 3.4028234663852886e+38;
constexpr int kMinParts = 8;

double mode_c(int m, double nu) { return m < 2 ? 1.0 - nu * nu : 1.0 + nu; }
}  // namespace

void direction_cosine(const double a[3], const double b[3], double* out) {
  double fa[3], fb[3];
  for (int i = 0; i < 3; ++i) {
    fa[i] = static_cast<float>(a[i]);
    fb[i] = static_cast<float>(b[i]);
  }
  double la = std::sqrt(fa[0] * fa[0] + fa[1] * fa[1] + fa[2] * fa[2]);
  double lb = std::sqrt(fb[0] * fb[0] + fb[1] * fb[1] + fb[2] * fb[2]);
  double d = fa[0] * fb[0] + fa[1] * fb[1] + fa[2] * fb[2];
  *out = (la > 0.0 && lb > 0.0) ? d / (la * lb) : 0.0;
}

void stress_transform(const double dc[3][3], const double s[6], double out[3]) {
  // s: xx, yy, zz, xy, yz, xz.
  const double t[3][3] = {{s[0], s[3], s[5]}, {s[3], s[1], s[4]}, {s[5], s[4], s[2]}};
  auto comp = [&](int a, int b) {
    double v = 0.0;
    for (int p = 0; p < 3; ++p)
      for (int q = 0; q < 3; ++q) v += dc[a][p] * t[p][q] * dc[b][q];
    return v;
  };
  out[0] = comp(2, 2);  // s'33
  out[1] = comp(2, 0);  // s'31
  out[2] = comp(1, 2);  // s'23
}

void get_mult1(int j, int k, int r, double x, double* out) {
  const double a = x * j / r;
  const double b = x * k / r;
  const int n = 1000;
  const double h = (b - a) / n;
  double sum = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double s1 = h * (i - 0.788675) + a;
    const double s2 = h * (i - kG1) + a;
    sum += std::sqrt((x - s1) / s1) + std::sqrt((x - s2) / s2);
  }
  *out = sum * h / 2.0;
}

void field1(double xi, double K, double x, double c, double E, double* sigma, double* delta) {
  const float kf = static_cast<float>(K / kSqrt2Pi);
  const float sf = static_cast<float>(std::sqrt(xi));
  const float df = static_cast<float>(std::sqrt(x - xi));
  const float cf = static_cast<float>(4.0 * c / E);
  *sigma = static_cast<double>(kf) / sf;
  *delta = static_cast<double>(cf) * kf * df;
}

void get_sif(int j, int k, int r, int nd, double L, double nu, double E, double M,
             const double (*stress)[6], const double (*disp)[6], double K[3]) {
  const double dl = L / nd;
  for (int m = 0; m < 3; ++m) {
    double S = 0.0;
    for (int w = j; w < k; ++w) {
      const double* s = stress[w];
      const double* d = disp[w + nd - r];
      S += std::fabs(dl / 2.0 * (0.5 * s[2 * m] * d[2 * m] + 0.5 * s[2 * m + 1] * d[2 * m + 1]));
    }
    const double q = 3.141592654 * E * S / (M * mode_c(m, nu));
    K[m] = q > 0.0 ? std::sqrt(q) : 0.0;
  }
}

int deviation(int j, int k, int r, int nd, double L, double nu, double E, const double K[3],
              const double (*stress)[6], const double (*disp)[6], double dev[3],
              double* total) {
  const double dl = L / nd;
  const double x = r * dl;
  for (int m = 0; m < 3; ++m) {
    double sum = 0.0;
    for (int w = j; w < k; ++w) {
      const double xi[2] = {(w + 1 - kG2) * dl, (w + 1 - kG1) * dl};
      for (int g = 0; g < 2; ++g) {
        const double B = stress[w][2 * m + g] * disp[w + nd - r][2 * m + g];
        if (std::fabs(B) <= 1e-08) continue;
        double sg = 0.0, dd = 0.0;
        field1(xi[g], K[m], x, mode_c(m, nu), E, &sg, &dd);
        const double e = (sg * dd - B) * 100.0 / B;
        sum += e * e;
      }
    }
    dev[m] = std::sqrt(sum / (2.0 * (k - j)));
  }
  double num = 0.0, den = 0.0;
  for (int m = 0; m < 3; ++m) {
    if (K[m] <= 0.01) continue;
    num += K[m] * dev[m];
    den += K[m];
  }
  if (den <= 0.0) {
    *total = 0.0;
    return 0;
  }
  *total = num / den;
  return 1;
}

static size_t cache_index(int nd, int r, int j) {
  return static_cast<size_t>(r - kMinParts) * static_cast<size_t>(nd + 1) +
         static_cast<size_t>(j);
}

void crk_ucci_cache(int nd, double L, CrkUcciCache* cache) {
  cache->nd = nd;
  cache->L = L;
  cache->mult.clear();
  if (nd < kMinParts) return;
  cache->mult.assign(static_cast<size_t>(nd - kMinParts + 1) * static_cast<size_t>(nd + 1), 0.0);
  const double dl = L / nd;
  for (int r = kMinParts; r <= nd; ++r) {
    const int j_last = static_cast<int>(0.4285714285714286 * r);
    for (int j = r / 4; j <= j_last; ++j)
      get_mult1(j, r - j, r, r * dl, &cache->mult[cache_index(nd, r, j)]);
  }
}

void crk_ucci_point(const CrkUcciCache& cache, double nu, double E, const double (*stress)[6],
                    const double (*disp)[6], CrkUcciResult* out) {
  *out = CrkUcciResult{};
  const int nd = cache.nd;
  double lowest = kLowest;
  for (int r = kMinParts; r <= nd; ++r) {
    const int j_last = static_cast<int>(0.4285714285714286 * r);
    for (int j = r / 4; j <= j_last; ++j) {
      const int k = r - j;
      const double M = cache.mult[cache_index(nd, r, j)];
      double K[3], dev[3], total = 0.0;
      get_sif(j, k, r, nd, cache.L, nu, E, M, stress, disp, K);
      if (!deviation(j, k, r, nd, cache.L, nu, E, K, stress, disp, dev, &total)) continue;
      if (!(total < lowest)) continue;
      lowest = total;
      out->found = 1;
      out->j = j;
      out->k = k;
      out->r = r;
      out->total = total;
      for (int m = 0; m < 3; ++m) {
        out->K[m] = K[m];
        out->dev[m] = dev[m];
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The solver's point stress results

// The next whitespace-separated number; 0 at the end or on a bad word.
static int read_number(FILE* fp, double* v) {
  char word[128];
  if (std::fscanf(fp, "%127s", word) != 1) return 0;
  char* end = nullptr;
  errno = 0;
  *v = std::strtod(word, &end);
  return end != word && *end == '\0' && errno != ERANGE && std::isfinite(*v);
}

int crk_read_point_stresses(FILE* fp, int count, std::vector<double>* stress,
                            std::vector<GeoPoint>* pts, std::string* err) {
  char w1[128], w2[128], w3[128];
  int n = -1;
  if (std::fscanf(fp, "%127s %127s %d %127s", w1, w2, &n, w3) != 4) {
    *err = "no header of point stresses";
    return 0;
  }
  if (n != count) {
    *err = "holds " + std::to_string(n) + " points, not " + std::to_string(count);
    return 0;
  }
  std::vector<double> s(static_cast<size_t>(count) * 6);
  std::vector<GeoPoint> p(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    double v[9];
    for (int c = 0; c < 9; ++c) {
      if (!read_number(fp, &v[c])) {
        *err = "point " + std::to_string(i + 1) + " is missing or malformed";
        return 0;
      }
    }
    p[static_cast<size_t>(i)] = {static_cast<float>(v[0]), static_cast<float>(v[1]),
                                 static_cast<float>(v[2])};
    // File order xx, xy, xz, yy, yz, zz; kept as xx, yy, zz, xy, yz, xz.
    double* row = &s[static_cast<size_t>(i) * 6];
    row[0] = v[3];
    row[1] = v[6];
    row[2] = v[8];
    row[3] = v[4];
    row[4] = v[7];
    row[5] = v[5];
  }
  stress->swap(s);
  pts->swap(p);
  return 1;
}
