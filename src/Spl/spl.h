#pragma once
// Cubic B-spline curves, bicubic tensor-product patches and cubic triangular
// Bezier patches: their records, evaluators, interpolating nets, boundary
// curves, intersections, closest points and least-squares planes.
//
// Every operation takes its arguments by address, scalars and counts
// included. Evaluators clamp a parameter that lies outside the domain by at
// most 100000 to the nearer end of the domain and write the clamped value
// back to the caller's variable; a parameter farther out is refused with a
// registered "SPL" error (information level) and the result 0. Results are
// 1 for success and 0 for failure. Everything is single precision.
#include "Geo/geo.h"

// End conditions, the same in every parameter direction of a net.
//   FREE_END_NET      every knot is stored (n + 3 knots for n + 1 points);
//                     the domain is [u[2], u[n]]
//   PSEUDO_END_NET    one knot per point; the ends are extended by phantom
//                     points reflected through the end points (2 P0 - P1)
//   MULTIPLE_END_NET  one knot per point; clamped ends (end points doubled)
// For the last two the domain is [u[0], u[n]], and spans away from the ends
// are evaluated as unit spans: their knots must be u[k] = k.
typedef enum spl_bdy_cond : int {
  FREE_END_NET = 0,
  PSEUDO_END_NET = 1,
  MULTIPLE_END_NET = 2
} Spl_bdy_cond;

// A cubic B-spline curve with control points P0 ... Pn.
typedef struct spl_crv {
  Spl_bdy_cond bound_cond;
  int n;             // index of the last control point
  float* u;          // n + 3 knots (FREE_END_NET) or n + 1 knots
  GeoPoint* coords;  // n + 1 control points
  float step_size;   // parameter step for sampling the curve
} Spl_crv;

// A bicubic tensor-product patch. Net point (a, b), a along u and b along
// v, is coords[b * (n + 1) + a].
typedef struct spl_qua {
  Spl_bdy_cond bound_cond;
  int n;  // index of the last net point along u
  int m;  // index of the last net row along v
  float* u;
  float* v;
  GeoPoint* coords;  // (n + 1) * (m + 1) points
  float step_size_u;
  float step_size_v;
} Spl_qua;

// A cubic triangular Bezier patch over u >= 0, v >= 0, u + v <= 1. The ten
// control points are stored in rows by the power of u, each row by the
// power of v: 0 is the corner (0, 0), 3 the corner (0, 1), 9 the corner
// (1, 0), 5 the interior point.
typedef struct spl_tri {
  GeoPoint* coords;
  float step_size;
} Spl_tri;

// Parameter domain [*lo, *hi] of one direction of a curve or net whose last
// control point has index *n.
void spl_domain(const Spl_bdy_cond* bound_cond, const float* knots, const int* n, float* lo,
                float* hi);

// ---- Curves ----
// The point at *uevl. Refuses with "BAD_EVLCRV_PARAM".
int spl_evl_crv(const Spl_bdy_cond* bound_cond, float* uevl, const float* u,
                const GeoPoint* coords, const int* n, GeoPoint* spl_val);
// The point, the first and the second derivative at *uevl.
int spl_evl_crv_der(const Spl_bdy_cond* bound_cond, float* uevl, const float* u,
                    const GeoPoint* coords, const int* n, GeoPoint* spl_val, GeoPoint* der_u,
                    GeoPoint* der_u2);
// Clamps and checks *uevl, finds its span and fills the canonical window:
// six local knots and the components of four local control points.
int spl_reduce_can_crv(const Spl_bdy_cond* bound_cond, float* uevl, const float* u,
                       const GeoPoint* coords, const int* n, float u_loc[6], float x_loc[4],
                       float y_loc[4], float z_loc[4]);
// De Boor evaluation of one canonical segment.
void spl_can_crv(const float* uevl, const float u[6], const float x[4], const float y[4],
                 const float z[4], GeoPoint* spl_val);
void spl_can_full_crv(const float* uevl, const float u[6], const float x[4], const float y[4],
                      const float z[4], GeoPoint* spl_val, GeoPoint* der_u, GeoPoint* der_u2);

// ---- Tensor-product patches ----
// The point at (*uevl, *vevl); with *norm_flag 1 also the unit normal
// der_u x der_v. Refuses with "BAD_EVLQUA_PARAM" or "NULL_EVLQUA_NORMAL".
// On a MULTIPLE_END_NET net a parameter equal to an end knot is moved
// 0.00001 into the domain, and the caller sees the moved value.
int spl_evl_qua(const Spl_bdy_cond* bound_cond, const int* norm_flag, float* uevl, float* vevl,
                const float* u, const float* v, const GeoPoint* coords, const int* n,
                const int* m, float spl_val[3], float norm[3]);
// The point, both partial derivatives and the unit normal.
int spl_evl_qua_jac(const Spl_bdy_cond* bound_cond, float* uevl, float* vevl, const float* u,
                    const float* v, const GeoPoint* coords, const int* n, const int* m,
                    float spl_val[3], float der_u[3], float der_v[3], float norm[3]);
// Clamps and checks the parameters and fills the 4 x 4 window (first index
// along u).
int spl_reduce_can_qua(const Spl_bdy_cond* bound_cond, float* uevl, float* vevl, const float* u,
                       const float* v, const GeoPoint* coords, const int* n, const int* m,
                       float u_loc[6], float v_loc[6], float x_loc[4][4], float y_loc[4][4],
                       float z_loc[4][4]);
// Windows of spans at an end of the net.
void spl_pseudo_end(int uintvl, int vintvl, const float* u, const float* v,
                    const GeoPoint* coords, const int* n, const int* m, float u_loc[6],
                    float v_loc[6], float x_loc[4][4], float y_loc[4][4], float z_loc[4][4]);
void spl_multiple_end(int uintvl, int vintvl, const float* u, const float* v,
                      const GeoPoint* coords, const int* n, const int* m, float u_loc[6],
                      float v_loc[6], float x_loc[4][4], float y_loc[4][4], float z_loc[4][4]);
void spl_can_qua(const float* uevl, const float* vevl, const float u_loc[6], const float v_loc[6],
                 const float x_loc[4][4], const float y_loc[4][4], const float z_loc[4][4],
                 float spl_val[3]);
void spl_can_full_qua(const float* uevl, const float* vevl, const float u_loc[6],
                      const float v_loc[6], const float x_loc[4][4], const float y_loc[4][4],
                      const float z_loc[4][4], float spl_val[3], float der_u[3], float der_v[3]);

// ---- Triangular patches ----
// The point at (*uevl, *vevl); with *norm_flag 1 also the unit normal.
// Refuses with "BAD_EVLTRI_PARAM" or "NULL_EVLTRI_NORMAL".
int spl_evl_tri(const int* norm_flag, float* uevl, float* vevl, const GeoPoint* coords,
                float spl_val[3], float norm[3]);
// The point, both partial derivatives and the unit normal der_u x der_v.
int spl_evl_tri_jac(float* uevl, float* vevl, const GeoPoint* coords, float spl_val[3],
                    float der_u[3], float der_v[3], float norm[3]);

// ---- Interpolating nets, maps and boundary curves ----
// The caller provides every output array, sized as stated.
// np + 5 knots and np + 3 control points of the FREE_END_NET curve (n =
// np + 2) through the np + 1 points, point k at parameter k.
void spl_get_crv_net(const int* np, const GeoPoint* points, float* u, GeoPoint* coords);
// The FREE_END_NET patch (n = np + 2, m = mp + 2) through a grid of
// (np + 1) x (mp + 1) points stored row by row, point (i, j) at (i, j).
void spl_get_qua_net(const int* np, const int* mp, const GeoPoint* points, float* u, float* v,
                     GeoPoint* coords);
// The ten control points of the triangular patch through ten data points.
void spl_get_tri_net(const GeoPoint* points, GeoPoint* coords);
// Fills an (n + 1) x (m + 1) grid from its 2 (n + m) boundary points.
void spl_gen_bimap(const int* n, const int* m, const GeoPoint* bdry, GeoPoint* net);
// Fills the ten points of a triangular grid from its nine boundary points.
void spl_gen_trimap(const GeoPoint* bdry, GeoPoint* net);
// Side 0 ... 3 of a patch, or 0 ... 2 of a triangle, as a curve whose
// arrays the caller provides.
void spl_get_qua_bdy(const Spl_qua* qua, const int* side, Spl_crv* crv);
void spl_get_tri_bdy(const Spl_tri* tri, const int* side, Spl_crv* crv);

// ---- Intersections, closest points and planes ----
// Guarded Newton searches of at most 81 iterations; they raise no error of
// their own. Results are written only on success, except clst_pt (written
// by every evaluation) and par_plan (written by every iteration).
int spl_intsct_line_qua(const GeoLine* line, const Spl_qua* qua, GeoPoint* pt,
                        GeoPointPar* par_line, GeoSurfPar* par_surf);
int spl_clst_pt_qua(const Spl_qua* qua, const GeoPoint* pt, GeoPoint* clst_pt,
                    GeoSurfPar* par_surf);
int spl_intsct_line_tri(const GeoLine* line, const Spl_tri* tri, GeoPoint* pt,
                        GeoPointPar* par_line, GeoSurfPar* par_surf);
int spl_clst_pt_tri(const Spl_tri* tri, const GeoPoint* pt, GeoPoint* clst_pt,
                    GeoSurfPar* par_surf);
// Intersection of the plane a + u b + v c with a curve; par_plan gets (u, v).
int spl_intsct_plan_crv(const GeoPlane* plane, const Spl_crv* crv, GeoPoint* pt,
                        GeoPointPar* par_crv, GeoSurfPar* par_plan);
// Closest point, its parameter and the unit tangent there. A curve whose
// end points coincide gives 0.
int spl_clst_pt_crv(const Spl_crv* crv, const GeoPoint* pt, GeoPoint* clst_pt,
                    GeoPointPar* par_crv, GeoPoint* tang_dir);
// 1 when the curve stays within |*offset| times its chord length of the
// chord.
int spl_i_strght_crv(const Spl_crv* crv, const float* offset);
// Least-squares planes of an (n + 1) x (m + 1) net and of a ten-point
// triangular net, oriented with the net.
int spl_get_qua_lstsqrplane(const int* n, const int* m, const GeoPoint* pts,
                            GeoNormPlane* plane);
int spl_get_tri_lstsqrplane(const GeoPoint* pts, GeoNormPlane* plane);
