// Cubic triangular Bezier patches: the point, the partial derivatives and
// the unit normal at (u, v), by de Casteljau's algorithm on the triangle.
#include "Err/err.h"
#include "Spl/spl.h"
#include "Spl/spl_local.h"

namespace {

// A triangular net of degree d holds (d + 1)(d + 2) / 2 points in rows by
// the power i of u, each row by the power j of v; row i starts here.
constexpr int row_start(int d, int i) { return i * (d + 1) - i * (i - 1) / 2; }
constexpr int tri_index(int d, int i, int j) { return row_start(d, i) + j; }

// Barycentric weights of a parameter pair; t = 1 - u - v.
struct Weights {
  float u, v, t;
};

GeoPoint blend3(const Weights& w, const GeoPoint& pu, const GeoPoint& pv, const GeoPoint& pt) {
  return {w.u * pu.x + w.v * pv.x + w.t * pt.x, w.u * pu.y + w.v * pv.y + w.t * pt.y,
          w.u * pu.z + w.v * pv.z + w.t * pt.z};
}

// One de Casteljau level: the net of degree d in b becomes the net of
// degree d - 1 in out, out(i, j, k) = u b(i+1, j, k) + v b(i, j+1, k) +
// t b(i, j, k+1).
void casteljau_level(int d, const Weights& w, const GeoPoint* b, GeoPoint* out) {
  for (int i = 0; i < d; ++i)
    for (int j = 0; i + j < d; ++j)
      out[tri_index(d - 1, i, j)] =
          blend3(w, b[tri_index(d, i + 1, j)], b[tri_index(d, i, j + 1)], b[tri_index(d, i, j)]);
}

// The value of a net of degree 3 (ten points) or 2 (six points).
GeoPoint casteljau(int d, const Weights& w, const GeoPoint* net) {
  GeoPoint level[2][6];
  const GeoPoint* in = net;
  for (int e = d; e > 0; --e) {
    GeoPoint* out = level[e % 2];
    casteljau_level(e, w, in, out);
    in = out;
  }
  return in[0];
}

// The quadratic net 3 (b(i, j, k) at a - b(i, j, k) at c) over i + j + k = 2,
// where a and c are unit steps of the indices: 0 raises i, 1 raises j,
// 2 raises k. It is the derivative net along the direction from corner c
// toward corner a.
void difference_net(const GeoPoint* b, int a, int c, GeoPoint out[6]) {
  auto at = [b](int i, int j, int step) {
    return b[tri_index(3, i + (step == 0), j + (step == 1))];
  };
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; i + j <= 2; ++j) {
      GeoPoint p = at(i, j, a), q = at(i, j, c);
      out[tri_index(2, i, j)] = {3.0f * (p.x - q.x), 3.0f * (p.y - q.y), 3.0f * (p.z - q.z)};
    }
}

enum { RAISE_U = 0, RAISE_V = 1, RAISE_T = 2 };

GeoPoint tri_derivative(const GeoPoint* coords, const Weights& w, int a, int c) {
  GeoPoint net[6];
  difference_net(coords, a, c, net);
  return casteljau(2, w, net);
}

void put3(const GeoPoint& p, float out[3]) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

// Clamps both parameters into [0, 1] and checks them.
bool tri_params(float* uevl, float* vevl, Weights* w) {
  bool u_ok = spl_clamp_param(uevl, 0.0f, 1.0f);
  bool v_ok = spl_clamp_param(vevl, 0.0f, 1.0f);
  if (!u_ok || !v_ok) {
    err_assert_error(ERR_INFORMATION, "BAD_EVLTRI_PARAM", nullptr, ERR_NO_PARAM);
    return false;
  }
  *w = {*uevl, *vevl, 1.0f - *uevl - *vevl};
  return true;
}

// norm = the unit vector along du x dv, or 0 after reporting a null normal
// (norm then holds the zero vector).
int tri_normal(const GeoPoint& du, const GeoPoint& dv, float norm[3]) {
  GeoPoint n;
  GeoCrossProd(&du, &dv, &n);
  float len = GeoVecLen(&n);
  if (!(len > 0.0f)) {
    put3({0.0f, 0.0f, 0.0f}, norm);
    err_assert_error(ERR_INFORMATION, "NULL_EVLTRI_NORMAL", nullptr, ERR_NO_PARAM);
    return 0;
  }
  put3({n.x / len, n.y / len, n.z / len}, norm);
  return 1;
}

}  // namespace

int spl_evl_tri(const int* norm_flag, float* uevl, float* vevl, const GeoPoint* coords,
                float spl_val[3], float norm[3]) {
  Weights w;
  if (!tri_params(uevl, vevl, &w)) return 0;
  put3(casteljau(3, w, coords), spl_val);
  if (*norm_flag != 1) return 1;
  // du x (derivative from the (1, 0) corner toward the (0, 1) corner) has
  // the direction of du x dv.
  GeoPoint du = tri_derivative(coords, w, RAISE_U, RAISE_T);
  GeoPoint across = tri_derivative(coords, w, RAISE_V, RAISE_U);
  return tri_normal(du, across, norm);
}

int spl_evl_tri_jac(float* uevl, float* vevl, const GeoPoint* coords, float spl_val[3],
                    float der_u[3], float der_v[3], float norm[3]) {
  Weights w;
  if (!tri_params(uevl, vevl, &w)) return 0;
  put3(casteljau(3, w, coords), spl_val);
  GeoPoint du = tri_derivative(coords, w, RAISE_U, RAISE_T);
  GeoPoint dv = tri_derivative(coords, w, RAISE_V, RAISE_T);
  put3(du, der_u);
  put3(dv, der_v);
  return tri_normal(du, dv, norm);
}
