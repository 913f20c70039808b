// Bicubic tensor-product patches: clamping, span search, the 4 x 4 window
// (with phantom knots and points at the ends of the net) and de Boor
// evaluation with both partial derivatives and the unit normal.
#include <cmath>

#include "Err/err.h"
#include "Spl/spl.h"
#include "Spl/spl_local.h"

namespace {

// How far a MULTIPLE_END_NET parameter on an end knot is moved inward.
constexpr float kEndNudge = 0.00001f;

// Window point for net position (p, q), which may lie one place off the net
// in either direction: reflected through the end point (pseudo ends, both
// directions in turn) or the end point repeated (multiple ends).
GeoPoint window_point(bool multiple, const GeoPoint* net, int n, int m, int p, int q) {
  auto at = [&](int a, int b) { return net[b * (n + 1) + a]; };
  if (multiple) {
    int a = p < 0 ? 0 : (p > n ? n : p);
    int b = q < 0 ? 0 : (q > m ? m : q);
    return at(a, b);
  }
  // Column p (possibly reflected along u) at net row b.
  auto column = [&](int b) {
    int side = spl_off_net(p, n);
    if (side == 0) return at(p, b);
    GeoPoint end = at(side < 0 ? 0 : n, b), next = at(side < 0 ? 1 : n - 1, b);
    return GeoPoint{2 * end.x - next.x, 2 * end.y - next.y, 2 * end.z - next.z};
  };
  int side = spl_off_net(q, m);
  if (side == 0) return column(q);
  GeoPoint end = column(side < 0 ? 0 : m), next = column(side < 0 ? 1 : m - 1);
  return {2 * end.x - next.x, 2 * end.y - next.y, 2 * end.z - next.z};
}

void fill_points(bool multiple, int j, int i, const GeoPoint* net, int n, int m, float x[4][4],
                 float y[4][4], float z[4][4]) {
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      GeoPoint p = window_point(multiple, net, n, m, j - 2 + a, i - 2 + b);
      x[a][b] = p.x;
      y[a][b] = p.y;
      z[a][b] = p.z;
    }
}

void end_window(Spl_bdy_cond bc, int j, int i, const float* u, const float* v,
                const GeoPoint* net, int n, int m, float u_loc[6], float v_loc[6],
                float x[4][4], float y[4][4], float z[4][4]) {
  spl_span_knots(bc, j, u, n, u_loc);
  spl_span_knots(bc, i, v, m, v_loc);
  fill_points(bc == MULTIPLE_END_NET, j, i, net, n, m, x, y, z);
}

// The de Boor ratios of one direction at parameter p over knots t: level 1
// (three), level 2 (two) and level 3 (one), and the derivative factors.
struct Ratios {
  float l1[3], l2[2], l3, g[3];
  Ratios(float p, const float t[6]) {
    for (int r = 0; r < 3; ++r) {
      l1[r] = spl_ratio(p - t[r], t[r + 3] - t[r]);
      g[r] = spl_ratio(3.0f, t[r + 3] - t[r]);
    }
    for (int r = 1; r <= 2; ++r) l2[r - 1] = spl_ratio(p - t[r], t[r + 2] - t[r]);
    l3 = spl_ratio(p - t[2], t[3] - t[2]);
  }
};

inline float mix(float w, float a, float b) { return (1.0f - w) * a + w * b; }

// Reduces an nu x nv array of coefficients (four, or three for the
// direction of a derivative net) to one value, the levels alternating
// between u and v; a direction holding c coefficients blends with the
// ratios of level 5 - c.
float reduce(const float c[4][4], int nu, int nv, const Ratios& ru, const Ratios& rv) {
  float w[5][5] = {};  // one spare row and column keep the blending reads inside
  nu = nu < 4 ? nu : 4;  // a net direction holds at most four coefficients
  nv = nv < 4 ? nv : 4;
  for (int a = 0; a < nu; ++a)
    for (int b = 0; b < nv; ++b) w[a][b] = c[a][b];
  auto level = [](const Ratios& r, int count) -> const float* {
    return count == 4 ? r.l1 : (count == 3 ? r.l2 : &r.l3);
  };
  while (nu > 1 || nv > 1) {
    if (nu > 1) {
      const float* al = level(ru, nu);
      for (int a = 0; a < nu - 1; ++a)
        for (int b = 0; b < nv; ++b) w[a][b] = mix(al[a], w[a][b], w[a + 1][b]);
      --nu;
    }
    if (nv > 1) {
      const float* be = level(rv, nv);
      for (int a = 0; a < nu; ++a)
        for (int b = 0; b < nv - 1; ++b) w[a][b] = mix(be[b], w[a][b], w[a][b + 1]);
      --nv;
    }
  }
  return w[0][0];
}

// Point and (optionally) partial derivatives of one coordinate.
float can_coord(const Ratios& ru, const Ratios& rv, const float X[4][4], float* du, float* dv) {
  if (du) {
    float d[4][4];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) d[r][c] = ru.g[r] * (X[r + 1][c] - X[r][c]);
    *du = reduce(d, 3, 4, ru, rv);
    for (int k = 0; k < 4; ++k)
      for (int r = 0; r < 3; ++r) d[k][r] = rv.g[r] * (X[k][r + 1] - X[k][r]);
    *dv = reduce(d, 4, 3, ru, rv);
  }
  return reduce(X, 4, 4, ru, rv);
}

}  // namespace

int spl_unit_normal(const float du[3], const float dv[3], float norm[3], const char* mnemonic) {
  norm[0] = du[1] * dv[2] - du[2] * dv[1];
  norm[1] = du[2] * dv[0] - du[0] * dv[2];
  norm[2] = du[0] * dv[1] - du[1] * dv[0];
  float len = static_cast<float>(
      std::sqrt(double(norm[0]) * norm[0] + double(norm[1]) * norm[1] + double(norm[2]) * norm[2]));
  if (!(len > 0.0f)) {
    err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
    return 0;
  }
  for (int c = 0; c < 3; ++c) norm[c] /= len;
  return 1;
}

void spl_pseudo_end(int uintvl, int vintvl, const float* u, const float* v,
                    const GeoPoint* coords, const int* n, const int* m, float u_loc[6],
                    float v_loc[6], float x_loc[4][4], float y_loc[4][4], float z_loc[4][4]) {
  end_window(PSEUDO_END_NET, uintvl, vintvl, u, v, coords, *n, *m, u_loc, v_loc, x_loc, y_loc,
             z_loc);
}

void spl_multiple_end(int uintvl, int vintvl, const float* u, const float* v,
                      const GeoPoint* coords, const int* n, const int* m, float u_loc[6],
                      float v_loc[6], float x_loc[4][4], float y_loc[4][4], float z_loc[4][4]) {
  end_window(MULTIPLE_END_NET, uintvl, vintvl, u, v, coords, *n, *m, u_loc, v_loc, x_loc, y_loc,
             z_loc);
}

int spl_reduce_can_qua(const Spl_bdy_cond* bound_cond, float* uevl, float* vevl, const float* u,
                       const float* v, const GeoPoint* coords, const int* n, const int* m,
                       float u_loc[6], float v_loc[6], float x_loc[4][4], float y_loc[4][4],
                       float z_loc[4][4]) {
  float ulo, uhi, vlo, vhi;
  spl_domain(bound_cond, u, n, &ulo, &uhi);
  spl_domain(bound_cond, v, m, &vlo, &vhi);
  bool u_ok = spl_clamp_param(uevl, ulo, uhi);
  bool v_ok = spl_clamp_param(vevl, vlo, vhi);
  if (!u_ok || !v_ok) {
    err_assert_error(ERR_INFORMATION, "BAD_EVLQUA_PARAM", nullptr, ERR_NO_PARAM);
    return 0;
  }
  Spl_bdy_cond bc = *bound_cond;
  int j = spl_find_span(bc, *uevl, u, *n);
  int i = spl_find_span(bc, *vevl, v, *m);
  if (bc != FREE_END_NET && (j == 1 || j == *n || i == 1 || i == *m)) {
    if (bc == MULTIPLE_END_NET) {
      spl_multiple_end(j, i, u, v, coords, n, m, u_loc, v_loc, x_loc, y_loc, z_loc);
      if (*uevl == u[0])
        *uevl += kEndNudge;
      else if (*uevl == u[*n])
        *uevl -= kEndNudge;
      if (*vevl == v[0])
        *vevl += kEndNudge;
      else if (*vevl == v[*m])
        *vevl -= kEndNudge;
    } else {
      spl_pseudo_end(j, i, u, v, coords, n, m, u_loc, v_loc, x_loc, y_loc, z_loc);
    }
    return 1;
  }
  auto inner = [](int k, int last) { return k > 2 && k < last - 1; };
  if (bc != FREE_END_NET && inner(j, *n) && inner(i, *m)) {
    // Away from every end: the stored knots.
    for (int c = 0; c < 6; ++c) {
      u_loc[c] = u[j - 3 + c];
      v_loc[c] = v[i - 3 + c];
    }
  } else {
    spl_span_knots(bc, j, u, *n, u_loc);
    spl_span_knots(bc, i, v, *m, v_loc);
  }
  fill_points(false, j, i, coords, *n, *m, x_loc, y_loc, z_loc);
  return 1;
}

void spl_can_qua(const float* uevl, const float* vevl, const float u_loc[6], const float v_loc[6],
                 const float x_loc[4][4], const float y_loc[4][4], const float z_loc[4][4],
                 float spl_val[3]) {
  Ratios ru(*uevl, u_loc), rv(*vevl, v_loc);
  spl_val[0] = can_coord(ru, rv, x_loc, nullptr, nullptr);
  spl_val[1] = can_coord(ru, rv, y_loc, nullptr, nullptr);
  spl_val[2] = can_coord(ru, rv, z_loc, nullptr, nullptr);
}

void spl_can_full_qua(const float* uevl, const float* vevl, const float u_loc[6],
                      const float v_loc[6], const float x_loc[4][4], const float y_loc[4][4],
                      const float z_loc[4][4], float spl_val[3], float der_u[3], float der_v[3]) {
  Ratios ru(*uevl, u_loc), rv(*vevl, v_loc);
  spl_val[0] = can_coord(ru, rv, x_loc, &der_u[0], &der_v[0]);
  spl_val[1] = can_coord(ru, rv, y_loc, &der_u[1], &der_v[1]);
  spl_val[2] = can_coord(ru, rv, z_loc, &der_u[2], &der_v[2]);
}

int spl_evl_qua(const Spl_bdy_cond* bound_cond, const int* norm_flag, float* uevl, float* vevl,
                const float* u, const float* v, const GeoPoint* coords, const int* n,
                const int* m, float spl_val[3], float norm[3]) {
  float u_loc[6], v_loc[6], x[4][4], y[4][4], z[4][4];
  if (!spl_reduce_can_qua(bound_cond, uevl, vevl, u, v, coords, n, m, u_loc, v_loc, x, y, z))
    return 0;
  if (*norm_flag != 1) {
    spl_can_qua(uevl, vevl, u_loc, v_loc, x, y, z, spl_val);
    return 1;
  }
  float du[3], dv[3];
  spl_can_full_qua(uevl, vevl, u_loc, v_loc, x, y, z, spl_val, du, dv);
  return spl_unit_normal(du, dv, norm, "NULL_EVLQUA_NORMAL");
}

int spl_evl_qua_jac(const Spl_bdy_cond* bound_cond, float* uevl, float* vevl, const float* u,
                    const float* v, const GeoPoint* coords, const int* n, const int* m,
                    float spl_val[3], float der_u[3], float der_v[3], float norm[3]) {
  float u_loc[6], v_loc[6], x[4][4], y[4][4], z[4][4];
  if (!spl_reduce_can_qua(bound_cond, uevl, vevl, u, v, coords, n, m, u_loc, v_loc, x, y, z))
    return 0;
  spl_can_full_qua(uevl, vevl, u_loc, v_loc, x, y, z, spl_val, der_u, der_v);
  return spl_unit_normal(der_u, der_v, norm, "NULL_EVLQUA_NORMAL");
}
