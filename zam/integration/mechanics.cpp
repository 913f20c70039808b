/*
 * Evaluates boundary-integral kernels for elastic, potential, thermal and centrifugal terms and
 * sums them, weighted by shape functions, into per-node results. The accumulate_* functions hand a
 * kernel to one shared loop, which prepares the point geometry and adds the values. Material
 * constants come from the global current_domain, so the region must be installed before a call.
 * The ce_far_* functions clear the results and run an accumulator on the Gauss data held in ce_int
 * and ce_float. regularize_shapes prepares reduced shape values for such sums, and the closing
 * functions relate displacement gradients, tractions and stresses.
 */
#include "mechanics.h"

#include <cmath>

#include "algebra.h"
#include "element.h"
#include "errors.h"
#include "material_param.h"

namespace {

// Geometry of one integration point against the field point.
struct PointGeometry {
  double r[3];   // y - x
  double len;    // |r|
  double d[3];   // r,i = r_i / |r|
  double drdn;   // r,i n_i
  // Both pointers refer into the caller's batch arrays and are not copies, so a PointGeometry is
  // usable only while those arrays live.
  const double* y;
  const double* n;
};

// The field point x must not coincide with y: the direction is formed by dividing by the distance,
// and the kernels divide by it again. n has to be a unit vector for drdn to be the normal
// derivative of the distance.
void point_geometry(const double* x, const double* y, const double* n, PointGeometry& g) {
  v3_sub(y, x, g.r);
  v3_length(g.r, g.len);
  v3_scale(1.0 / g.len, g.r, g.d);
  v3_dot(g.d, n, g.drdn);
  g.y = y;
  g.n = n;
}

inline double delta(int i, int j) { return i == j ? 1.0 : 0.0; }

// Lame's first constant of the installed region.
double lambda_of_region() {
  const CurrentDomain& c = current_domain;
  return 2.0 * c.cur_G * c.cur_nu / (1.0 - 2.0 * c.cur_nu);
}

// Factor C_T of the thermal kernels: alpha (1 + nu) / (8 pi (1 - nu)).
double thermal_factor() {
  const CurrentDomain& c = current_domain;
  return c.cur_alpha * (1.0 + c.cur_nu) * c.c_dijk;
}

// Runs `kernel` at every point of the batch and adds the shape-weighted
// values into the results; M components per node. kernel(g, kf, ks) fills
// the first and second kernel values; with first == nullptr only the second
// result is formed and kf is scratch.
template <int M, class Kernel>
void accumulate(const double* x, int npts, int nnodes, int stride, const double* y,
                const double* n, const double* w, const double* first_shape,
                const double* second_shape, double* first, double* second, Kernel kernel) {
  if (npts > kernel_batch_capacity) zam_stop("100", 1);
  double kf[M], ks[M];
  PointGeometry g;
  for (int p = 0; p < npts; ++p) {
    point_geometry(x, y + 3 * p, n + 3 * p, g);
    // Evaluated once per point, outside the node loop, because the kernel depends on geometry and
    // material but not on the node.
    kernel(g, kf, ks);
    for (int a = 0; a < nnodes; ++a) {
      if (first) {
        double wf = w[p] * first_shape[a + stride * p];
        for (int c = 0; c < M; ++c) first[M * a + c] += wf * kf[c];
      }
      double ws = w[p] * second_shape[a + stride * p];
      for (int c = 0; c < M; ++c) second[M * a + c] += ws * ks[c];
    }
  }
}

// Kelvin's displacement solution, falling off as 1/r and symmetric in i and k. With nu = 0.25 and
// r along axis 1, a = 2, so the diagonal entries are 3f, 2f and 2f.
void uik_kernel(const PointGeometry& g, double* u) {
  const CurrentDomain& c = current_domain;
  double f = c.c_uik / g.len, a = 3.0 - 4.0 * c.cur_nu;
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 3; ++i) u[i + 3 * k] = f * (a * delta(i, k) + g.d[i] * g.d[k]);
}

// Traction kernel of order 1/r^2. Its last term changes sign when i and k are exchanged, so unlike
// the displacement kernel this one cannot be transposed without changing the result.
void pik_kernel(const PointGeometry& g, double* p) {
  const CurrentDomain& c = current_domain;
  double f = c.c_pik / (g.len * g.len), b = 1.0 - 2.0 * c.cur_nu;
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 3; ++i)
      p[i + 3 * k] = f * ((b * delta(i, k) + 3.0 * g.d[i] * g.d[k]) * g.drdn -
                          b * (g.d[i] * g.n[k] - g.d[k] * g.n[i]));
}

// Stress kernel of order 1/r^2 that multiplies tractions. It is symmetric in i and j, the stress
// indices, while k is the traction direction and varies slowest in storage. The normal does not
// enter, so callers needing it contract over k themselves.
void dkij_kernel(const PointGeometry& g, double* d) {
  const CurrentDomain& c = current_domain;
  double f = c.c_dijk / (g.len * g.len), b = 1.0 - 2.0 * c.cur_nu;
  const double* r = g.d;
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        d[i + 3 * j + 9 * k] =
            f * (b * (delta(k, i) * r[j] + delta(k, j) * r[i] - delta(i, j) * r[k]) +
                 3.0 * r[i] * r[j] * r[k]);
}

// Stress kernel of order 1/r^3 that multiplies displacements, the strongest singularity among
// these kernels. It uses the index layout of dkij_kernel, so one 27-component accumulation can
// carry both.
void skij_kernel(const PointGeometry& g, double* s) {
  const CurrentDomain& c = current_domain;
  double nu = c.cur_nu, b = 1.0 - 2.0 * nu;
  double f = c.cur_G * c.c_sijk / (g.len * g.len * g.len);
  const double *r = g.d, *n = g.n;
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        double v = 3.0 * g.drdn *
                       (b * delta(i, j) * r[k] + nu * (delta(i, k) * r[j] + delta(j, k) * r[i]) -
                        5.0 * r[i] * r[j] * r[k]) +
                   3.0 * nu * (n[i] * r[j] * r[k] + n[j] * r[i] * r[k]) +
                   b * (3.0 * n[k] * r[i] * r[j] + n[j] * delta(i, k) + n[i] * delta(j, k)) -
                   (1.0 - 4.0 * nu) * n[k] * delta(i, j);
        s[i + 3 * j + 9 * k] = f * v;
      }
}

// Hooke's stress of the field-point gradient of ct (n_i - r,i dr/dn) / r, the second kernel of
// accumulate_els_and_fls. That gradient has trace 2 ct (dr/dn) / r^2; its lambda share joins the
// mu share of the delta term, which is why lambda + mu appears.
void vik_kernel(const PointGeometry& g, double* v) {
  const CurrentDomain& c = current_domain;
  double mu = c.cur_G, lm = lambda_of_region() + mu;
  double f = 2.0 * thermal_factor() / (g.len * g.len);
  const double *r = g.d, *n = g.n;
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 3; ++i)
      v[i + 3 * k] = f * (lm * g.drdn * delta(i, k) +
                          mu * (r[i] * n[k] + n[i] * r[k] - 3.0 * r[i] * r[k] * g.drdn));
}

// Gradient by the field point of the centrifugal kernel Gl (y held fixed):
// grad[i + 3l] = dGl_i/dx_l, with dr,i/dx_l = -(delta_il - r,i r,l)/r and
// d(dr/dn)/dx_l = -(n_l - r,l dr/dn)/r.
void gl_gradient(const PointGeometry& g, double factor, double* grad) {
  double nu = current_domain.cur_nu;
  const double *r = g.d, *n = g.n;
  // Rotation is taken about the third coordinate axis through the origin: py is the arm from that
  // axis to y, and pp removes the third component. Coordinates must therefore be given relative to
  // a point on the axis.
  const double py[3] = {g.y[0], g.y[1], 0.0}, pp[3] = {1.0, 1.0, 0.0};
  double s = r[0] * g.y[0] + r[1] * g.y[1];
  for (int l = 0; l < 3; ++l)
    for (int i = 0; i < 3; ++i)
      grad[i + 3 * l] =
          factor * (-2.0 * (1.0 - nu) * py[i] * (n[l] - r[l] * g.drdn) / g.len +
                    n[i] * (py[l] - s * r[l]) / g.len + (1.0 - 2.0 * nu) * n[i] * pp[i] * r[l]);
}

// rho |omega|^2 / (16 pi mu (1 - nu)): the centrifugal kernels' factor.
double centrifugal_factor() {
  const CurrentDomain& c = current_domain;
  double w2;
  v3_dot(c.cur_omega, c.cur_omega, w2);
  // Only the magnitude of cur_omega enters. The direction is fixed by the kernels, which drop the
  // third component of y.
  return c.cur_rho * w2 * c.c_uik;
}

// Hooke's stress of a gradient: lambda delta_ik g_mm + mu (g_ik + g_ki).
void hooke_stress(const double* grad, double* stress) {
  double mu = current_domain.cur_G, lam = lambda_of_region();
  // Entries 0, 4 and 8 are the diagonal of the 3 x 3 matrix stored by columns. The shear part adds
  // the transpose, so the result is symmetric even for a gradient containing rotation.
  double trace = grad[0] + grad[4] + grad[8];
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 3; ++i)
      stress[i + 3 * k] = lam * delta(i, k) * trace + mu * (grad[i + 3 * k] + grad[k + 3 * i]);
}

}  // namespace

void accumulate_uik_and_pik(const double* x, int npts, int nnodes, int stride,
                            const double* y, const double* n, const double* w,
                            const double* ushape, const double* pshape, double* first,
                            double* second) {
  // The displacement kernel is weighted with pshape and the traction kernel with ushape, so
  // regularize_shapes can reduce the two sets by different amounts to suit their singularities.
  accumulate<9>(x, npts, nnodes, stride, y, n, w, pshape, ushape, first, second,
                [](const PointGeometry& g, double* kf, double* ks) {
                  uik_kernel(g, kf);
                  pik_kernel(g, ks);
                });
}

void accumulate_dijk_and_sijk(const double* x, int npts, int nnodes, int stride,
                              const double* y, const double* n, const double* w,
                              const double* ushape, const double* pshape, double* first,
                              double* second) {
  accumulate<27>(x, npts, nnodes, stride, y, n, w, pshape, ushape, first, second,
                 [](const PointGeometry& g, double* kf, double* ks) {
                   dkij_kernel(g, kf);
                   skij_kernel(g, ks);
                 });
}

void accumulate_g_and_h(const double* x, int npts, int nnodes, int stride, const double* y,
                        const double* n, const double* w, const double* ushape,
                        const double* pshape, double* first, double* second) {
  accumulate<1>(x, npts, nnodes, stride, y, n, w, pshape, ushape, first, second,
                [](const PointGeometry& g, double* kf, double* ks) {
                  const CurrentDomain& c = current_domain;
                  kf[0] = c.lap_g / g.len;
                  ks[0] = -c.lap_h * g.drdn / (g.len * g.len);
                });
}

void accumulate_del_g_and_h(const double* x, int npts, int nnodes, int stride,
                            const double* y, const double* n, const double* w,
                            const double* ushape, const double* pshape, double* first,
                            double* second) {
  // These are the field-point gradients of the kernels in accumulate_g_and_h. Differentiating 1/r
  // by x gives r,i / r^2, and differentiating -(dr/dn) / r^2 gives (n_i - 3 r,i dr/dn) / r^3; the
  // signs follow from r = y - x.
  accumulate<3>(x, npts, nnodes, stride, y, n, w, pshape, ushape, first, second,
                [](const PointGeometry& g, double* kf, double* ks) {
                  const CurrentDomain& c = current_domain;
                  double r3 = g.len * g.len * g.len;
                  for (int i = 0; i < 3; ++i) {
                    kf[i] = c.lap_del_g * g.d[i] / (g.len * g.len);
                    ks[i] = c.lap_del_h * (g.n[i] - 3.0 * g.drdn * g.d[i]) / r3;
                  }
                });
}

void accumulate_els_and_fls(const double* x, int npts, int nnodes, int stride,
                            const double* y, const double* n, const double* w,
                            const double* ushape, const double* pshape, double* first,
                            double* second) {
  double ct = thermal_factor();
  accumulate<3>(x, npts, nnodes, stride, y, n, w, ushape, pshape, first, second,
                [ct](const PointGeometry& g, double* kf, double* ks) {
                  for (int i = 0; i < 3; ++i) {
                    kf[i] = ct * g.d[i];
                    ks[i] = ct * (g.n[i] - g.d[i] * g.drdn) / g.len;
                  }
                });
}

void accumulate_mik_and_vik(const double* x, int npts, int nnodes, int stride,
                            const double* y, const double* n, const double* w,
                            const double* ushape, const double* pshape, double* first,
                            double* second) {
  // Region constants are read once and captured by value, which keeps the work per point small.
  // The region must not change while the batch runs.
  double mu = current_domain.cur_G, lm = lambda_of_region() + mu, ct = thermal_factor();
  accumulate<9>(x, npts, nnodes, stride, y, n, w, pshape, ushape, first, second,
                [=](const PointGeometry& g, double* kf, double* ks) {
                  double f = -2.0 * ct / g.len;
                  for (int k = 0; k < 3; ++k)
                    for (int i = 0; i < 3; ++i)
                      kf[i + 3 * k] = f * (lm * delta(i, k) - mu * g.d[i] * g.d[k]);
                  vik_kernel(g, ks);
                });
}

void accumulate_vik_and_dijk(const double* x, int npts, int nnodes, int stride,
                             const double* y, const double* n, const double* w,
                             const double* ushape, const double* pshape, double*,
                             double* second) {
  const CurrentDomain& c = current_domain;
  // beta times a temperature is the pressure-like thermal stress of a fully restrained body. At nu
  // = 0.25, lambda equals mu and beta is 5 alpha mu.
  double beta = c.cur_alpha * (3.0 * lambda_of_region() + 2.0 * c.cur_G);
  accumulate<9>(x, npts, nnodes, stride, y, n, w, pshape, ushape, nullptr, second,
                [beta](const PointGeometry& g, double*, double* ks) {
                  double d[27];
                  vik_kernel(g, ks);
                  dkij_kernel(g, d);
                  // Contracting the stress kernel with n over k treats beta n_k as a traction per
                  // unit temperature and subtracts its effect, folding that term into the 3 x 3
                  // result. The first result is never formed, so its pointer is ignored.
                  for (int j = 0; j < 3; ++j)
                    for (int i = 0; i < 3; ++i)
                      for (int k = 0; k < 3; ++k)
                        ks[i + 3 * j] -= beta * d[i + 3 * j + 9 * k] * g.n[k];
                });
}

void accumulate_gls(const double* x, int npts, int nnodes, int stride, const double* y,
                    const double* n, const double* w, const double* ushape,
                    const double* pshape, double*, double* second) {
  // f and nu are fixed for the whole batch. The kernel needs the absolute position y as well as
  // the distance, because centrifugal load grows with the arm from the axis.
  double f = centrifugal_factor(), nu = current_domain.cur_nu;
  accumulate<3>(x, npts, nnodes, stride, y, n, w, pshape, ushape, nullptr, second,
                [=](const PointGeometry& g, double*, double* ks) {
                  const double pp[3] = {1.0, 1.0, 0.0};
                  double s = g.d[0] * g.y[0] + g.d[1] * g.y[1];
                  for (int i = 0; i < 3; ++i)
                    ks[i] = f * (2.0 * (1.0 - nu) * g.drdn * g.y[i] * pp[i] - g.n[i] * s -
                                 (1.0 - 2.0 * nu) * g.len * g.n[i] * pp[i]);
                });
}

void accumulate_hls(const double* x, int npts, int nnodes, int stride, const double* y,
                    const double* n, const double* w, const double* ushape,
                    const double* pshape, double*, double* second) {
  double f = centrifugal_factor();
  // The stress is built in two steps, the gradient by x and then Hooke's law. The nine values are
  // stored as i + 3k, as in the other stress kernels with two indices.
  accumulate<9>(x, npts, nnodes, stride, y, n, w, pshape, ushape, nullptr, second,
                [f](const PointGeometry& g, double*, double* ks) {
                  double grad[9];
                  gl_gradient(g, f, grad);
                  hooke_stress(grad, ks);
                });
}

namespace {

// Integrates over the current element with its stored Gauss points. The same unreduced shapes
// serve both kernels, so x must lie off the element. Both results hold m values per node and are
// cleared here because the accumulators only add. For kernels that form only the second result,
// first comes back as zeros.
void far_field(KernelAccumulator acc, int m, const double* x, double* first,
               double* second) {
  const CeFloat& f = ce_float;
  int nodes = ce_int.ce_nodes;
  fclr(first, nodes * m);
  fclr(second, nodes * m);
  // The stored shapes are spaced by CE_MAX_NODES per point whatever the element's node count, so
  // the stride differs from nodes.
  acc(x, ce_int.ce_ngauss, nodes, CE_MAX_NODES, f.ce_gp_xyz[0], f.ce_gp_normal[0], f.ce_gp_wj,
      f.ce_gp_shape[0], f.ce_gp_shape[0], first, second);
}

}  // namespace

void ce_far_pik(const double* x, double* first, double* second) {
  far_field(accumulate_uik_and_pik, 9, x, first, second);
}
void ce_far_sijk(const double* x, double* first, double* second) {
  far_field(accumulate_dijk_and_sijk, 27, x, first, second);
}
void ce_far_g_h(const double* x, double* first, double* second) {
  far_field(accumulate_g_and_h, 1, x, first, second);
}
void ce_far_del_g_h(const double* x, double* first, double* second) {
  far_field(accumulate_del_g_and_h, 3, x, first, second);
}
void ce_far_els_fls(const double* x, double* first, double* second) {
  far_field(accumulate_els_and_fls, 3, x, first, second);
}
void ce_far_gls(const double* x, double* first, double* second) {
  far_field(accumulate_gls, 3, x, first, second);
}
void ce_far_hls(const double* x, double* first, double* second) {
  far_field(accumulate_hls, 9, x, first, second);
}
void ce_far_vik(const double* x, double* first, double* second) {
  far_field(accumulate_mik_and_vik, 9, x, first, second);
}
void ce_far_vik_dijk(const double* x, double* first, double* second) {
  far_field(accumulate_vik_and_dijk, 9, x, first, second);
}

// Builds the shape sets that weaken the kernels' singularity at uvx. Mode 0 copies N to both; mode
// 1 subtracts the value at uvx from ushape; mode 2 subtracts that value from pshape and the linear
// expansion from ushape. An illegal mode leaves both outputs unwritten. For N = u^2 about u = 0.5,
// mode 2 at u = 0.7 gives pshape 0.49 - 0.25 = 0.24 and ushape 0.24 - 1 * 0.2 = 0.04, which
// vanishes quadratically.
void regularize_shapes(const double* uvx, int regop, int nnodes, int stride, int npts,
                       int uv_stride, const double* uv, const double* N, double* ushape,
                       double* pshape, const double* xyz) {
  if (regop < 0 || regop > 2) {
    mark_error_i(" regularize_shapes: Illegal regop ", regop);
    return;
  }
  // value and first derivatives of every shape at the field point
  double table[3 * CE_MAX_NODES] = {};
  double origin[3] = {}, q[9] = {};
  // Without xyz, mode 2 expands in the parameters u and v; with it, in lengths along the tangent
  // plane. Derivatives and offsets must use the same coordinates, so this flag selects both.
  const bool local = regop == 2 && xyz != nullptr;
  if (regop == 1) {
    ce_uv_to_ni(uvx, table);
  } else if (local) {
    ce_uv_to_xyz_taylor(uvx, origin, q, CE_MAX_NODES, table);
  } else if (regop == 2) {
    ce_uv_to_param_taylor(uvx, origin, q, CE_MAX_NODES, table);
  }
  for (int p = 0; p < npts; ++p) {
    // Read in every mode, so uv and uvx must be valid even when mode 0 makes no use of the
    // offsets.
    double du = uv[uv_stride * p] - uvx[0], dv = uv[uv_stride * p + 1] - uvx[1];
    if (local) {
      // coordinates along the frame's two tangents
      double rel[3], l[3];
      v3_sub(xyz + 3 * p, origin, rel);
      // The third component, the offset along the normal, is dropped because the expansion is
      // linear in the two tangent directions.
      m3_atx(q, rel, l);
      du = l[0];
      dv = l[1];
    }
    for (int a = 0; a < nnodes; ++a) {
      int at = a + stride * p;
      double nx = table[a];
      double lin = nx + table[a + CE_MAX_NODES] * du + table[a + 2 * CE_MAX_NODES] * dv;
      switch (regop) {
        case 0:
          ushape[at] = pshape[at] = N[at];
          break;
        case 1:
          pshape[at] = N[at];
          ushape[at] = N[at] - nx;
          break;
        default:
          pshape[at] = N[at] - nx;
          ushape[at] = N[at] - lin;
      }
    }
  }
}

// Applies Hooke's law to grad[i + 3j] = du_i/dx_j and contracts the stress with the normal without
// forming the tensor. Thermal strain is not considered here, so a heated body needs it removed
// from grad beforehand, as apply_bmnks_cmnks_phi does.
void cd_linear_traction(const double* grad, const double* normal, double* traction) {
  const CurrentDomain& c = current_domain;
  double mu = c.cur_G, lam = mu * 2.0 * c.cur_nu / (1.0 - 2.0 * c.cur_nu);
  double trace = grad[0] + grad[4] + grad[8];
  for (int i = 0; i < 3; ++i) {
    double s = 0.0;
    for (int j = 0; j < 3; ++j) s += (grad[i + 3 * j] + grad[j + 3 * i]) * normal[j];
    traction[i] = mu * s + lam * trace * normal[i];
  }
}

void cd_linear_stress_tensor(const double* grad, double* stress) {
  for (int j = 0; j < 3; ++j) {
    double e[3] = {0.0, 0.0, 0.0};
    e[j] = 1.0;
    // The traction on a plane with normal e_j is column j of the stress. With only grad[0] = e and
    // nu = 0.25, the diagonal becomes 3 mu e, mu e, mu e.
    cd_linear_traction(grad, e, stress + 3 * j);
  }
}

// Recovers the displacement gradient at a surface point from nodal displacements u, tractions t
// and temperature phi. The columns of frame are two tangents and the normal. shape holds values,
// then derivatives along each tangent, in blocks of ld. Tangential derivatives come from u; the
// normal ones are solved from the traction.
void apply_bmnks_cmnks_phi(int nnodes, int ld, const double* shape, const double* frame,
                           const double* u, const double* t, double phi, double* grad) {
  const CurrentDomain& c = current_domain;
  double E = c.cur_E, nu = c.cur_nu;
  double mu = E / (2.0 * (1.0 + nu)), lam = 2.0 * mu * nu / (1.0 - 2.0 * nu);
  double l2m = lam + 2.0 * mu, alpha = c.cur_alpha;
  double local[9] = {}, traction[3] = {};
  for (int a = 0; a < nnodes; ++a) {
    double ul[3], tl[3];
    m3_atx(frame, u + 3 * a, ul);
    m3_atx(frame, t + 3 * a, tl);
    v3_accumulate_sx(shape[a + ld], ul, local);          // column 1: du/dx1
    v3_accumulate_sx(shape[a + 2 * ld], ul, local + 3);  // column 2: du/dx2
    v3_accumulate_sx(shape[a], tl, traction);
  }
  // Shear traction is mu times the sum of two gradient entries, so the known tangential derivative
  // of the normal displacement is subtracted to leave the unknown normal derivative.
  local[6] = traction[0] / mu - local[2];
  local[7] = traction[1] / mu - local[5];
  local[8] = traction[2] / l2m - lam / l2m * (local[0] + local[4]) +
             alpha * (3.0 * lam + 2.0 * mu) / l2m * phi;
  // Removing the free expansion leaves the part of the gradient that causes stress. It must follow
  // the normal solve, which uses total strains. With nu = 0.25, no traction and no tangential
  // strain, local[8] is 5/3 alpha phi and becomes 2/3 alpha phi, while the other two become -alpha
  // phi; Hooke's law then gives zero normal stress, as required.
  for (int k = 0; k < 3; ++k) local[4 * k] -= alpha * phi;
  double tmp[9];
  // Rotates the local gradient back to global axes as frame * local * transposed frame, since both
  // the displacement and the derivative direction were local.
  m3_ab(frame, local, tmp);
  m3_abt(tmp, frame, grad);
}
