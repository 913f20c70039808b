// Crack-front bases, their repairs and the stress-intensity conversions.
#include "CrkObj/crk_utl.h"

#include <cmath>
#include <string>
#include <vector>

#include "CrkObj/CrvFit.h"
#include "Ugn/ugn_plot.h"

namespace {

const float kNullTol = 0.01f;

// The vector is copied because GeoNullVec takes a GeoPoint.
bool is_null(const float v[3]) {
  GeoPoint p = {v[0], v[1], v[2]};
  return GeoNullVec(&p, &kNullTol) != 0;
}

float dot3(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Lets a GeoPoint be indexed as float[3]; this relies on x, y and z being consecutive floats.
float* comp(GeoPoint& p) { return &p.x; }
const float* comp(const GeoPoint& p) { return &p.x; }

// The null-vector repair shared by tangents and normals: vec(i) gives the
// vector of point i.
template <class Vec>
int repair_null_vectors(int n_pts, Vec vec) {
  // Repairs run in order and in place, so a point repaired earlier serves as the previous
  // neighbour of the next. For (1,0,0), null, null, (0,1,0) the second becomes (0.5,0.5,0) and the
  // third (0.25,0.75,0). The results are not normalized.
  for (int i = 0; i < n_pts; i++) {
    if (!is_null(vec(i))) continue;
    float prev[3] = {0.0f, 0.0f, 0.0f}, next[3] = {0.0f, 0.0f, 0.0f};
    for (int j = i - 1; j >= 0; j--) {
      if (!is_null(vec(j))) {
        for (int c = 0; c < 3; c++) prev[c] = vec(j)[c];
        break;
      }
    }
    for (int j = i + 1; j < n_pts; j++) {
      if (!is_null(vec(j))) {
        for (int c = 0; c < 3; c++) next[c] = vec(j)[c];
        break;
      }
    }
    // At an end of the list one side has no usable vector, so the other is used twice and the
    // average is a plain copy.
    if (is_null(prev))
      for (int c = 0; c < 3; c++) prev[c] = next[c];
    if (is_null(next))
      for (int c = 0; c < 3; c++) next[c] = prev[c];
    CrkUtlAverage2Vecs(prev, next, vec(i));
    // Reached when all vectors are null or when the two neighbours cancel, as (1,0,0) and (-1,0,0)
    // do. Repairs made before this point stay in the list.
    if (is_null(vec(i))) return 0;
  }
  return 1;
}

}  // namespace

// A factor counts as failed when it is within 0.01 of the marker, which avoids an exact float
// comparison.
int Crk_IsFailedSif(float k) { return std::fabs(k - CRK_FAILED_SIF) <= 0.01f ? 1 : 0; }

// e1 follows a, e3 follows c, and e2 is their cross product; b only chooses the side. e2 has unit
// length only if a and c are perpendicular.
int Crk_LocBasis(const float a[3], const float b[3], const float c[3], _locbasis* basis) {
  GeoPoint va = {a[0], a[1], a[2]}, vc = {c[0], c[1], c[2]};
  GeoVecNormalize(&va, &basis->e1);
  GeoVecNormalize(&vc, &basis->e3);
  GeoCrossProd(&basis->e3, &basis->e1, &basis->e2);
  // Both e2 and e3 are reversed, so the basis stays right-handed. With a = (1,0,0), c = (0,0,1)
  // and b = (0,-1,0), e2 turns to (0,-1,0) and e3 to (0,0,-1).
  if (dot3(comp(basis->e2), b) < 0.0f) {
    basis->e2 = {-basis->e2.x, -basis->e2.y, -basis->e2.z};
    basis->e3 = {-basis->e3.x, -basis->e3.y, -basis->e3.z};
  }
  return 1;
}

// Projects a vector on the three axes with no origin involved. All three results are computed
// before any is written, so in and out may be the same array.
void Crk_RotToLocBasis(const _locbasis* basis, const float in[3], float out[3]) {
  const float u = dot3(comp(basis->e1), in), v = dot3(comp(basis->e2), in),
              w = dot3(comp(basis->e3), in);
  out[0] = u;
  out[1] = v;
  out[2] = w;
}

void Crk_RotToGlobalBasis(const _locbasis* basis, const float origin[3], const float in[3],
                          float out[3]) {
  const float* e1 = comp(basis->e1);
  const float* e2 = comp(basis->e2);
  const float* e3 = comp(basis->e3);
  float r[3];
  // The sum goes through r so that out may share storage with in or origin.
  for (int c = 0; c < 3; c++) r[c] = origin[c] + in[0] * e1[c] + in[1] * e2[c] + in[2] * e3[c];
  for (int c = 0; c < 3; c++) out[c] = r[c];
}

void CrkUtlAverage2Vecs(const float a[3], const float b[3], float out[3]) {
  for (int c = 0; c < 3; c++) out[c] = (a[c] + b[c]) / 2.0f;
}

int Crk_ChkNullTang(int n_pts, const float (*)[3], float (*tang_list)[3]) {
  return repair_null_vectors(n_pts, [&](int i) { return tang_list[i]; });
}

// Fills null normals first, then makes one pass over neighbouring pairs that point to opposite
// sides and lets a third normal decide which one is wrong. Only e2 is changed; e1 and e3 keep
// their values. Returns 0 only if a null normal cannot be repaired.
int Crk_ChkNullNormal(int n_pts, const float (*)[3], _locbasis* triad) {
  if (!repair_null_vectors(n_pts, [&](int i) { return comp(triad[i].e2); })) return 0;

  auto e2 = [&](int i) { return comp(triad[i].e2); };
  const int n = n_pts;
  for (int i = 0; i + 1 < n; i++) {
    if (dot3(e2(i), e2(i + 1)) >= 0.0f) continue;
    if (n == 2) {
      // No third normal to referee: the first point keeps its side.
      for (int c = 0; c < 3; c++) e2(1)[c] = -e2(1)[c];
      continue;
    }
    if (i == 0) {
      // The third point is the referee: the normal that agrees less with it is the one changed,
      // and a tie leaves both alone.
      const float a = dot3(e2(0), e2(2)), b = dot3(e2(1), e2(2));
      if (b > a)
        for (int c = 0; c < 3; c++) e2(0)[c] = -e2(0)[c];
      else if (a > b)
        CrkUtlAverage2Vecs(e2(0), e2(2), e2(1));
    } else if (i == n - 2) {
      const float a = dot3(e2(n - 3), e2(n - 1)), b = dot3(e2(n - 3), e2(n - 2));
      if (b > a)
        for (int c = 0; c < 3; c++) e2(n - 1)[c] = -e2(n - 1)[c];
      else if (a > b)
        CrkUtlAverage2Vecs(e2(n - 3), e2(n - 1), e2(n - 2));
    } else {
      // The referee is the point before the pair. For normals y, y, -y, y and i = 1, b = 1 exceeds
      // a = -1, so the third normal becomes the average of its neighbours, y.
      const float a = dot3(e2(i - 1), e2(i + 1)), b = dot3(e2(i - 1), e2(i));
      if (b > a)
        CrkUtlAverage2Vecs(e2(i), e2(i + 2), e2(i + 1));
      else if (a > b)
        CrkUtlAverage2Vecs(e2(i - 1), e2(i + 1), e2(i));
    }
  }
  return 1;
}

// Turns e1 at pos to the side of the nearest point with a valid factor, searching backwards first
// and then forwards. A point whose own factor is valid is its own reference and is left unchanged,
// as is e1 when all factors have failed.
void Crk_OrientSurfVec(int n_sdv, _locbasis* triad, const float* k, int pos) {
  int ref = -1;
  for (int j = pos; j >= 0; j--) {
    if (!Crk_IsFailedSif(k[j])) {
      ref = j;
      break;
    }
  }
  if (ref < 0) {
    for (int j = pos; j <= n_sdv; j++) {
      if (!Crk_IsFailedSif(k[j])) {
        ref = j;
        break;
      }
    }
  }
  if (ref < 0) return;
  GeoPoint& e1 = triad[pos].e1;
  // For unit vectors the limit of -0.5 means more than 120 degrees apart, so a sharply turning
  // front is not taken for a reversed vector.
  if (GeoDotProd(&e1, &triad[ref].e1) < -0.5f) e1 = {-e1.x, -e1.y, -e1.z};
}

// Both searches start at pos, so a valid factor there is returned as it is. A failed one gets the
// mean of its nearest valid neighbours: 10 before and 14 after give 12. k needs n_sdv + 1 entries.
void Crk_AverageK(int n_sdv, const float* k, int pos, float* k_avg) {
  float kp = 0.0f, kn = 0.0f;
  for (int j = pos; j >= 0; j--) {
    if (!Crk_IsFailedSif(k[j])) {
      kp = k[j];
      break;
    }
  }
  for (int j = pos; j <= n_sdv; j++) {
    if (!Crk_IsFailedSif(k[j])) {
      kn = k[j];
      break;
    }
  }
  // A side that found nothing is still 0 and takes the other side's value; with no valid factor at
  // all the average is 0.
  if (std::fabs(kp) <= 0.01f) kp = kn;
  if (std::fabs(kn) <= 0.01f) kn = kp;
  *k_avg = (kp + kn) / 2.0f;
}

float Crk_DcCdSif(int mode, const float* cd, const float* r, const float* E, const float* nu,
                  int stress_strain_flg) {
  float v = *nu;
  if (stress_strain_flg == 1) v = v / (1.0f + v);
  // Guards the two divisions below; 0 is returned in place of a factor.
  if (v == 1.0f || *r == 0.0f) return 0.0f;
  float k = std::sqrt(6.283185308f / *r) * *cd * *E / (8.0f * (1.0f - v * v));
  // Changes the divisor 1 - v^2 into 1 + v, as (1 - v) / (1 - v^2) = 1 / (1 + v).
  if (mode == 3) k *= (1.0f - v);
  return k;
}

float Crk_SifToG(const float* k, const float* E, const float* nu, int stress_strain_flg) {
  if (*E == 0.0f) return 0.0f;
  const float k2 = *k * *k;
  if (stress_strain_flg == 1) return k2 / *E;
  return (1.0f - *nu * *nu) * k2 / *E;
}

// The inverse of Crk_SifToG for a non-negative factor and the same flag. With the flag not 1, nu =
// 0.5 and E = 200, K = 10 gives G = 0.75 * 100 / 200 = 0.375, and sqrt(0.375 * 200 / 0.75) returns
// 10.
float Crk_GToSif(const float* g, const float* E, const float* nu, int stress_strain_flg) {
  if (stress_strain_flg == 1) return std::sqrt(*g * *E);
  if (*nu == 1.0f) return 0.0f;
  return std::sqrt(*g * *E / (1.0f - *nu * *nu));
}

int Crk_PlotKs(int smooth, int mode, int n_pts, const float* k_values, const float* norm_dist,
               const char* crk_name, int frt_num, int point_location) {
  static const char* const names[] = {" Mode I", " Mode II", " Mode III"};
  if (mode < 1 || mode > 3) return 0;
  std::string subtitle = names[mode - 1];
  if (smooth) subtitle += " - Smoothed";
  subtitle += " Stress Intensity Factors";

  std::string title = crk_name ? crk_name : "";
  title += "  (Crack Front #" + std::to_string(frt_num) + ")";
  if (point_location)
    title += " mesh nodes ";
  else
    title += " " + std::to_string(n_pts) + " geometry points ";

  // Smoothing works in place, so it runs on a copy and the caller's factors stay as computed.
  std::vector<float> values(k_values, k_values + (n_pts > 0 ? n_pts : 0));
  if (smooth) Linear3PtRunAvg(n_pts, norm_dist, values.data());
  SetupXYPlt(title.c_str(), subtitle.c_str(), "Normalized Distance Along Crack Front",
             "Stress Intensity Factor", n_pts, norm_dist, values.data());
  return 1;
}
