// Kernels of the boundary integral equations, their far-field integration
// over the current element, the regularisation of shape functions for a
// field point on the element, and the few routines of linear elasticity the
// nodal stress recovery uses.
//
// Every kernel is evaluated for the field point x and an integration point y
// with unit normal n, r = y - x, and reads the installed region's constants
// (current_domain). Per node the results hold 1, 3, 9 or 27 values: a 3 x 3
// kernel K_ik at i + 3k, a three-index kernel K_kij at i + 3j + 9k.
#pragma once

// Largest number of points one accumulator call takes.
constexpr int kernel_batch_capacity = 1200;

// Adds, for every node a and component c,
//   sum over the batch's points p of w(p) N(p, a) K_c(x, y(p), n(p))
// into the node's entry of the first or second result. y and n hold 3 values
// per point, w one; the shape arrays hold N(p, a) at a + stride p. Which
// shape array weights which result is fixed per kernel family (u-shapes act
// on nodal displacements or potentials, p-shapes on tractions or fluxes).
// Results are added into, never cleared. More than kernel_batch_capacity
// points end the run with the stop text "100".
using KernelAccumulator = void (*)(const double* x, int npts, int nnodes, int stride,
                                   const double* y, const double* n, const double* w,
                                   const double* ushape, const double* pshape,
                                   double* first, double* second);

// Uik (p-shapes) and Pik (u-shapes), 9 per node.
void accumulate_uik_and_pik(const double* x, int npts, int nnodes, int stride,
                            const double* y, const double* n, const double* w,
                            const double* ushape, const double* pshape, double* first,
                            double* second);
// Dkij (p-shapes) and Skij (u-shapes), 27 per node.
void accumulate_dijk_and_sijk(const double* x, int npts, int nnodes, int stride,
                              const double* y, const double* n, const double* w,
                              const double* ushape, const double* pshape, double* first,
                              double* second);
// Potential kernels G (p-shapes) and H (u-shapes), 1 per node.
void accumulate_g_and_h(const double* x, int npts, int nnodes, int stride, const double* y,
                        const double* n, const double* w, const double* ushape,
                        const double* pshape, double* first, double* second);
// Their gradients by the field point, DEL G (p-shapes), DEL H (u-shapes), 3 per node.
void accumulate_del_g_and_h(const double* x, int npts, int nnodes, int stride,
                            const double* y, const double* n, const double* w,
                            const double* ushape, const double* pshape, double* first,
                            double* second);
// Thermal load of the displacement equation: El (u-shapes), Fl (p-shapes), 3 per node.
void accumulate_els_and_fls(const double* x, int npts, int nnodes, int stride,
                            const double* y, const double* n, const double* w,
                            const double* ushape, const double* pshape, double* first,
                            double* second);
// Thermal load of the traction equation: Mik (p-shapes), Vik (u-shapes), 9 per node.
void accumulate_mik_and_vik(const double* x, int npts, int nnodes, int stride,
                            const double* y, const double* n, const double* w,
                            const double* ushape, const double* pshape, double* first,
                            double* second);
// Vij - beta sum_k Dkij n_k (u-shapes) into the second result, 9 per node.
void accumulate_vik_and_dijk(const double* x, int npts, int nnodes, int stride,
                             const double* y, const double* n, const double* w,
                             const double* ushape, const double* pshape, double* first,
                             double* second);
// Centrifugal load Gl (u-shapes) into the second result, 3 per node.
void accumulate_gls(const double* x, int npts, int nnodes, int stride, const double* y,
                    const double* n, const double* w, const double* ushape,
                    const double* pshape, double* first, double* second);
// Its traction-equation form Hl (u-shapes) into the second result, 9 per node.
void accumulate_hls(const double* x, int npts, int nnodes, int stride, const double* y,
                    const double* n, const double* w, const double* ushape,
                    const double* pshape, double* first, double* second);

// Far-field integration over the current element: each clears both results
// (nnodes x m values) and runs its accumulator once over all of the
// element's far-field Gauss points, whose shape values serve as both shape
// arrays. The caller chooses the far order first.
void ce_far_pik(const double* x, double* first, double* second);       // Uik, Pik
void ce_far_sijk(const double* x, double* first, double* second);      // Dkij, Skij
void ce_far_g_h(const double* x, double* first, double* second);       // G, H
void ce_far_del_g_h(const double* x, double* first, double* second);   // DEL G, DEL H
void ce_far_els_fls(const double* x, double* first, double* second);   // El, Fl
void ce_far_gls(const double* x, double* first, double* second);       // -, Gl
void ce_far_hls(const double* x, double* first, double* second);       // -, Hl
void ce_far_vik(const double* x, double* first, double* second);       // Mik, Vik
void ce_far_vik_dijk(const double* x, double* first, double* second);  // -, Vik with Dkij

// Fills the two shape arrays of a batch from the plain shape values N for a
// field point at natural coordinates uvx = (ux, vx) on the current element:
// regop 0 leaves both plain, 1 subtracts the value at the field point from
// the u-shapes, 2 subtracts the value from the p-shapes and the linear Taylor
// form about the field point from the u-shapes. uv holds (u, v) of point p at
// uv_stride p. Any other regop is counted as an error.
// Given the points' positions xyz (3 per point), regop 2 takes the linear
// form in the tangent plane at the field point, by the points' coordinates
// along the frame's tangents: the form the tent integrals add back. In
// natural coordinates it differs from that by second-order terms wherever
// the element's mapping is not affine (quarter-point, trapezoidal and curved
// elements), which the hypersingular kernel does not forgive.
void regularize_shapes(const double* uvx, int regop, int nnodes, int stride, int npts,
                       int uv_stride, const double* uv, const double* N, double* ushape,
                       double* pshape, const double* xyz = nullptr);

// Linear elasticity with the installed region's constants. Gradients and
// stresses are 3 x 3 by columns: grad[k + 3l] = du_k/dx_l.
void cd_linear_traction(const double* grad, const double* normal, double* traction);
void cd_linear_stress_tensor(const double* grad, double* stress);

// Mechanical displacement gradient at a boundary node. shape holds three
// rows of nnodes values with leading dimension ld: the shape values at the
// node and their derivatives along the first two axes of frame (a rotation
// by columns whose third axis is the normal). u and t hold 3 values per node,
// phi is the node's temperature.
void apply_bmnks_cmnks_phi(int nnodes, int ld, const double* shape, const double* frame,
                           const double* u, const double* t, double phi, double* grad);
