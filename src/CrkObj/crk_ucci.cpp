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
#include "Gsw/gsw_hilite.h"

namespace {
// Two-point Gauss abscissas on a unit part, (1 - 1/sqrt(3)) / 2 and (1 + 1/sqrt(3)) / 2, each with
// weight one half.
constexpr double kG1 = 0.2113248;
constexpr double kG2 = 0.7886751;
constexpr double kSqrt2Pi = 2.5066282747946493;
// The largest float, held as a double, so that the first finite total found by the search is below
// it.
constexpr double kLowest = 3.4028234663852886e+38;
// The shortest integration length tried, in parts. With fewer divisions than this the search loops
// never run and no result is found.
constexpr int kMinParts = 8;

double mode_c(int m, double nu) { return m < 2 ? 1.0 - nu * nu : 1.0 + nu; }
}  // namespace

// The cosine is the dot product over the product of the lengths, so neither vector has to be a
// unit vector. A zero-length vector gives 0 instead of a division by zero.
void direction_cosine(const double a[3], const double b[3], double* out) {
  double fa[3], fb[3];
  for (int i = 0; i < 3; ++i) {
    // Both vectors are narrowed to float first, so the result carries float precision although the
    // arithmetic is in double.
    fa[i] = static_cast<float>(a[i]);
    fb[i] = static_cast<float>(b[i]);
  }
  double la = std::sqrt(fa[0] * fa[0] + fa[1] * fa[1] + fa[2] * fa[2]);
  double lb = std::sqrt(fb[0] * fb[0] + fb[1] * fb[1] + fb[2] * fb[2]);
  double d = fa[0] * fb[0] + fa[1] * fb[1] + fa[2] * fb[2];
  *out = (la > 0.0 && lb > 0.0) ? d / (la * lb) : 0.0;
}

// Computes only three components of dc * t * dc^T, with the rows of dc as the new axes. The caller
// passes the rows e1, e3, e2, so index 2 is the e2 direction and the outputs are the tractions on
// the plane normal to it, in mode order: opening along e2, shear along e1, shear along e3.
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

// Integrates sqrt((x - s) / s) from x j / r to x k / r, the shape of the ideal stress times the
// ideal displacement. It needs 0 <= j < k <= r; the Gauss points lie strictly inside each step, so
// neither the root nor the division meets an end of the range.
void get_mult1(int j, int k, int r, double x, double* out) {
  const double a = x * j / r;
  const double b = x * k / r;
  const int n = 1000;
  const double h = (b - a) / n;
  double sum = 0.0;
  for (int i = 1; i <= n; ++i) {
    // Counting i from 1 makes i - 0.788675 the lower Gauss point of the step (offset 0.2113) and i
    // - kG1 the upper one (offset 0.7887).
    const double s1 = h * (i - 0.788675) + a;
    const double s2 = h * (i - kG1) + a;
    sum += std::sqrt((x - s1) / s1) + std::sqrt((x - s2) / s2);
  }
  *out = sum * h / 2.0;
}

// The ideal fields for a factor K: stress K / sqrt(2 pi xi) at xi ahead of the front, and half the
// face-displacement difference 4 c K / E * sqrt((x - xi) / (2 pi)) at x - xi behind it. It needs 0
// < xi <= x. The factors are rounded to float before they are combined.
void field1(double xi, double K, double x, double c, double E, double* sigma, double* delta) {
  const float kf = static_cast<float>(K / kSqrt2Pi);
  const float sf = static_cast<float>(std::sqrt(xi));
  const float df = static_cast<float>(std::sqrt(x - xi));
  const float cf = static_cast<float>(4.0 * c / E);
  *sigma = static_cast<double>(kf) / sf;
  *delta = static_cast<double>(cf) * kf * df;
}

// Solves the closure integral for K, mode by mode. The ideal fields give an integral of 2 c K^2 M
// / (pi E), so K^2 = pi E I / (2 c M) for a measured integral I. M must come from get_mult1 for
// the same j, k, r and length, and must not be zero.
void get_sif(int j, int k, int r, int nd, double L, double nu, double E, double M,
             const double (*stress)[6], const double (*disp)[6], double K[3]) {
  const double dl = L / nd;
  for (int m = 0; m < 3; ++m) {
    double S = 0.0;
    for (int w = j; w < k; ++w) {
      const double* s = stress[w];
      // The offset nd - r moves the mirror from L to x = r D. With nd = 10, r = 8 and w = 2 this
      // is row 4, whose slot g lies at 10D - (4 + g)D = 8D - (2 + g)D behind the front, the
      // mirrored distance of stress row 2.
      const double* d = disp[w + nd - r];
      // S is half the Gauss integral: the weights 0.5 already complete the rule for a part of
      // width dl, and the further half in dl / 2 is the 2 in the denominator of K^2. The absolute
      // value is taken per part, so parts cannot cancel and K carries no sign.
      S += std::fabs(dl / 2.0 * (0.5 * s[2 * m] * d[2 * m] + 0.5 * s[2 * m + 1] * d[2 * m + 1]));
    }
    const double q = 3.141592654 * E * S / (M * mode_c(m, nu));
    // The comparison also turns a NaN into 0, so the square root is taken of positive values only.
    K[m] = q > 0.0 ? std::sqrt(q) : 0.0;
  }
}

// Measures how far the products of stress and displacement lie from those of the ideal fields for
// the given K. dev is a root mean square error in percent for each mode, and total is their mean
// weighted by K. Returns 0 when no mode has a K above 0.01, since there is then nothing to weigh.
int deviation(int j, int k, int r, int nd, double L, double nu, double E, const double K[3],
              const double (*stress)[6], const double (*disp)[6], double dev[3],
              double* total) {
  const double dl = L / nd;
  const double x = r * dl;
  for (int m = 0; m < 3; ++m) {
    double sum = 0.0;
    for (int w = j; w < k; ++w) {
      // The same places as slots g1 and g2 of stress row w, written from the far end of the part:
      // w + 1 - kG2 is w + 0.2113.
      const double xi[2] = {(w + 1 - kG2) * dl, (w + 1 - kG1) * dl};
      for (int g = 0; g < 2; ++g) {
        const double B = stress[w][2 * m + g] * disp[w + nd - r][2 * m + g];
        // B is the divisor of the relative error below, so products close to zero are left out.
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
    // A mode that is barely loaded has a large relative error with no meaning, so it has no say in
    // the total. With K = 100, 20, 0.005 and dev = 4, 10, 80 the total is (400 + 200) / 120 = 5.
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

// One row for each r from kMinParts up, nd + 1 slots wide. With nd = 10, r = 9 and j = 3 the index
// is 1 * 11 + 3 = 14.
static size_t cache_index(int nd, int r, int j) {
  return static_cast<size_t>(r - kMinParts) * static_cast<size_t>(nd + 1) +
         static_cast<size_t>(j);
}

// M depends only on the division of the line and not on stresses or material, so one cache serves
// all points of a front. The r and j loops must cover the same pairs as those in crk_ucci_point,
// because a slot that is not filled stays 0 and get_sif divides by it.
void crk_ucci_cache(int nd, double L, CrkUcciCache* cache) {
  cache->nd = nd;
  cache->L = L;
  cache->mult.clear();
  if (nd < kMinParts) return;
  cache->mult.assign(static_cast<size_t>(nd - kMinParts + 1) * static_cast<size_t>(nd + 1), 0.0);
  const double dl = L / nd;
  for (int r = kMinParts; r <= nd; ++r) {
    // j parts are trimmed from both ends of the length, from a quarter of r up to 3/7 of it, so k
    // - j = r - 2j stays positive. For r = 8, j runs over 2 and 3, which leaves parts 2 to 5 or 3
    // to 4.
    const int j_last = static_cast<int>(0.4285714285714286 * r);
    for (int j = r / 4; j <= j_last; ++j)
      get_mult1(j, r - j, r, r * dl, &cache->mult[cache_index(nd, r, j)]);
  }
}

// Tries each length r and trim j, and keeps the candidate with the lowest total deviation. Both
// tables must have cache.nd rows and be sampled over the length cache.L. If no candidate
// qualifies, the result stays at its reset state with found at 0.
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
      // The strict comparison keeps the first of equal candidates, the one with the shortest
      // length and then the smallest trim. Written this way it also rejects a NaN total.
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
  // The whole word has to be a number: "1.5x", an out-of-range value, "inf" and "nan" all fail.
  return end != word && *end == '\0' && errno != ERANGE && std::isfinite(*v);
}

// Expects a header of two words, the point count and a third word, then nine numbers a point:
// three coordinates and six stresses. The words themselves are not compared with anything.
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
  // Filled locally and swapped out at the end, so a failed read leaves the caller's vectors as
  // they were.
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

// ---------------------------------------------------------------------------
// The stress points ahead of a front ("getUCCIPts")

namespace {

// A whole-line integer answer in [1, CRK_MAX_POINT_COUNT]; 0 for none.
int ask_count(const char* prompt, FILE* in) {
  const std::string w = crk_ask_word(prompt, in);
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(w.c_str(), &end, 10);
  if (w.empty() || *end != '\0' || v < 1) return 0;
  if (errno == ERANGE || v > CRK_MAX_POINT_COUNT) {
    std::printf("%s is more than %d.\n", w.c_str(), CRK_MAX_POINT_COUNT);
    return 0;
  }
  return static_cast<int>(v);
}

// Returns 0 for an empty, malformed, non-finite or non-positive answer, which the caller takes as
// a refusal.
float ask_length(const char* prompt, FILE* in) {
  const std::string w = crk_ask_word(prompt, in);
  char* end = nullptr;
  const float v = std::strtof(w.c_str(), &end);
  if (w.empty() || *end != '\0' || !std::isfinite(v) || !(v > 0.0f)) return 0.0f;
  return v;
}

}  // namespace

// The steps shared by both commands: find the front, set the tolerance, ask for the divisions and
// the length, then have the front points filled. sdv_prompt is a printf format and must take
// exactly one int. After a return of 1, nd and L are positive and the crack record exists, so
// callers fetch it without another check.
int crk_ucci_start(OdcObject crack, Edge* edge, const char* sdv_prompt, FILE* in, int* front,
                   int* nd, float* L) {
  ThreeDCrkRec* c = crk_3d(crack);
  if (!c) return 0;
  red_setmodel(GEO_MODEL);
  *front = -1;
  if (!OdcSendMsg(crack, "getFrontFromEdge", OdcPtrArg(edge), OdcPtrArg(front)) || *front < 0)
    return 0;
  OdcSendMsg(crack, "setCrackTolerance");
  std::printf(sdv_prompt, c->crk_options->n_sdv);
  const int n_sdv = ask_count("Enter the number of subdivisions along the front: ", in);
  if (!n_sdv) return 0;
  // Stored before the next questions, so the new count remains even if a later answer is refused.
  c->crk_options->n_sdv = n_sdv;
  *nd = ask_count("Enter the number of divisions along the integration line: ", in);
  if (!*nd) return 0;
  *L = ask_length("Enter the length of the integration line: ", in);
  if (!(*L > 0.0f)) return 0;
  int count = 0;
  return OdcSendMsg(crack, "fillCrackFrontPoints", *front, OdcPtrArg(&count), 0, 1) ? 1 : 0;
}

// Writes 2 nd points for each of the n_sdv + 1 front points, one front point after another.
// crk_compute_ucci indexes the stresses in this order.
int crk_get_ucci_pts(OdcObject crack, Edge* edge, FILE* in) {
  int front = -1, nd = 0;
  float L = 0.0f;
  if (!crk_ucci_start(crack, edge, "Current number of divisions along the front is %d.\n", in,
                      &front, &nd, &L))
    return 0;
  ThreeDCrkRec* c = crk_3d(crack);
  if (!crk_orient_front_bases(crack, front, c->tolerance, 1)) {
    std::printf("GetUCCIPts: error getting crack surface vector\n");
    return 0;
  }
  const SifResp& r = c->sif_resp[front];
  std::vector<GeoPoint> pts;
  pts.reserve(static_cast<size_t>(2 * nd) * static_cast<size_t>(r.n_sdv + 1));
  for (int k = 0; k <= r.n_sdv; ++k)
    crk_ucci_stress_points(&r.pt_list[k].x, &r.loc_triad[k], nd, L, &pts);
  gsw_hilite_pts(static_cast<int>(pts.size()), &pts[0].x);
  std::string file;
  FILE* fp = crk_ask_open("Enter a file name for the point coordinates: ", ".zam", "w", in, &file);
  if (!fp) return 0;
  int ok = crk_write_points_file(fp, "cd_dump_stress_at_points", pts,
                                 " %20.8f %20.8f %20.8f\n", file, ".pt_stress");
  // fclose comes first in the expression so that the file is closed even after a failed write, and
  // an error while flushing also counts.
  ok = std::fclose(fp) == 0 && ok;
  if (!ok) std::printf("Error writing file %s\n", file.c_str());
  return ok ? 1 : 0;
}

ODC_METHOD(crk_m_getUCCIPts) { return crk_get_ucci_pts(self, OdcPtrResult<Edge>(a1), stdin); }

// ---------------------------------------------------------------------------
// The factors of every front point ("computeUCCI")

int crk_compute_ucci(OdcObject crack, Edge* edge, FILE* in) {
  int front = -1, nd = 0;
  float L = 0.0f;
  if (!crk_ucci_start(crack, edge, "Current number of subdivisions along the front is %d.\n", in,
                      &front, &nd, &L))
    return 0;
  ThreeDCrkRec* c = crk_3d(crack);
  SifResp& r = c->sif_resp[front];
  const int n = r.n_sdv + 1;
  std::string file;
  FILE* fp = crk_ask_open("Enter the .zam.pt_stress point stress file name: ", ".zam.pt_stress",
                          "r", in, &file);
  if (!fp) return 0;
  std::vector<double> stresses;
  std::vector<GeoPoint> stress_pts;
  std::string err;
  // The count is all that is compared with the answers just given. The length is not in the file,
  // so it must be the one used when the points were written.
  const int read = crk_read_point_stresses(fp, 2 * nd * n, &stresses, &stress_pts, &err);
  std::fclose(fp);
  if (!read) {
    std::printf("%s: %s\n", file.c_str(), err.c_str());
    return 0;
  }
  if (!crk_orient_front_bases(crack, front, c->tolerance, 1)) {
    std::printf("ComputeUCCI: error getting crack surface vector\n");
    return 0;
  }
  const size_t rows = static_cast<size_t>(nd) * 6;
  // Each front point has a block of nd rows of six in both tables, the layout crk_ucci_point
  // reads.
  std::vector<double> stab(rows * static_cast<size_t>(n), 0.0);
  std::vector<double> dtab(rows * static_cast<size_t>(n), 0.0);
  std::vector<GeoPoint> sampled;
  float tol = 0.1f * c->tolerance;
  const double dl = static_cast<double>(L) / nd;
  const double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int k = 0; k < n; ++k) {
    const _locbasis& b = r.loc_triad[k];
    double* dk = &dtab[rows * static_cast<size_t>(k)];
    double* sk = &stab[rows * static_cast<size_t>(k)];
    // Half the face-displacement difference behind the front, mirrored.
    for (int j = 0; j < nd; ++j) {
      const double g[2] = {0.2113248, 0.7886751};
      for (int q = 0; q < 2; ++q) {
        // The points behind the front lie along +e1 from the front point.
        float p[3] = {static_cast<float>(r.pt_list[k].x + (j + g[q]) * dl * b.e1.x),
                      static_cast<float>(r.pt_list[k].y + (j + g[q]) * dl * b.e1.y),
                      static_cast<float>(r.pt_list[k].z + (j + g[q]) * dl * b.e1.z)};
        sampled.push_back({p[0], p[1], p[2]});
        float d1[3] = {0, 0, 0}, d2[3] = {0, 0, 0}, l1[3], l2[3];
        GetDisplacements(&tol, p, d1, d2);
        Crk_RotToLocBasis(&b, d1, l1);
        Crk_RotToLocBasis(&b, d2, l2);
        // Mode I along e2, II along e1, III along e3.
        const double half[3] = {0.5 * std::fabs(l1[1] - l2[1]), 0.5 * std::fabs(l1[0] - l2[0]),
                                0.5 * std::fabs(l1[2] - l2[2])};
        double* row = dk + static_cast<size_t>(nd - 1 - j) * 6;
        // Mirroring reverses the rows and also swaps the two Gauss slots. With nd = 10, the point
        // at 0.2113D behind the front (j = 0, q = 0) goes to row 9, slot g2, since 10D - (9 +
        // 0.7887)D = 0.2113D.
        for (int m = 0; m < 3; ++m) row[2 * m + (q == 0 ? 1 : 0)] = half[m];
      }
    }
    // Stresses ahead: rows of A are e1, e3, e2 against x, y, z.
    double A[3][3];
    const _locbasis* bp = &b;
    const GeoPoint* rows_of[3] = {&bp->e1, &bp->e3, &bp->e2};
    for (int a = 0; a < 3; ++a) {
      const double v[3] = {rows_of[a]->x, rows_of[a]->y, rows_of[a]->z};
      for (int x = 0; x < 3; ++x) direction_cosine(v, axes[x], &A[a][x]);
    }
    for (int j = 0; j < nd; ++j)
      for (int q = 0; q < 2; ++q) {
        // With nd = 10, part j = 3 and q = 1 of front point k = 1 is file point 20 + 7 = 27,
        // counted from 0.
        const size_t line = static_cast<size_t>(k) * 2 * nd + static_cast<size_t>(2 * j + q);
        sampled.push_back(stress_pts[line]);
        double t[3];
        stress_transform(A, &stresses[line * 6], t);
        for (int m = 0; m < 3; ++m) sk[static_cast<size_t>(j) * 6 + 2 * m + q] = std::fabs(t[m]);
      }
  }
  gsw_hilite_pts(static_cast<int>(sampled.size()), &sampled[0].x);
  CrkUcciCache cache;
  crk_ucci_cache(nd, L, &cache);
  for (int k = 0; k < n; ++k) {
    int mtype = 0;
    float emod[3] = {}, nu[3] = {}, gmod[3] = {}, kic[3] = {}, angles[3] = {}, temp = 0.0f;
    if (!Crk_MatProps(crack, r.edge_list[k], r.pt_list[k], &mtype, emod, nu, gmod, kic, angles,
                      &temp)) {
      std::printf("Crk_MatProps returned FALSE.\n");
      // Ends the whole command; factors already printed for earlier points stand, and the material
      // values stored for them remain.
      return 0;
    }
    r.emod[k] = emod[0];
    r.nu[k] = nu[0];
    r.temp[k] = temp;
    CrkUcciResult res;
    crk_ucci_point(cache, nu[0], emod[0],
                   reinterpret_cast<const double(*)[6]>(&stab[rows * static_cast<size_t>(k)]),
                   reinterpret_cast<const double(*)[6]>(&dtab[rows * static_cast<size_t>(k)]),
                   &res);
    std::printf("Point on front: %14.8f, %14.8f, %14.8f\n", static_cast<double>(r.pt_list[k].x),
                static_cast<double>(r.pt_list[k].y), static_cast<double>(r.pt_list[k].z));
    if (res.found) {
      std::printf("Mode I, II, and III SIFS: %14.8f, %14.8f, %14.8f\n", res.K[0], res.K[1],
                  res.K[2]);
    } else {
      std::printf("No stress intensity factors found at this point.\n");
    }
  }
  std::fflush(stdout);
  return 1;
}

ODC_METHOD(crk_m_computeUCCI) { return crk_compute_ucci(self, OdcPtrResult<Edge>(a1), stdin); }
