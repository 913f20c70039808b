// The tent method: the element is closed by flat triangles from an apex off
// the element to each edge. For a field point on the element the parts of
// the kernels that the regularised shapes removed are the constant (Pik,
// Vik) or linear (Sijk) fields integrated over the element, and these
// follow from the tent faces, on which the point is an ordinary outside
// point, together with what the closed surface gives for such fields.
#include "tent.h"

#include <cmath>

#include "algebra.h"
#include "element.h"
#include "errors.h"
#include "material_param.h"
#include "near_field.h"
#include "point_set.h"

namespace {

constexpr int taylor_ld = CE_MAX_NODES;

// The current element as it was before the tent faces took its place.
struct SavedElement {
  int family = 0, nodes = 0, number = 0, ngauss = 0;
  double xyz[CE_MAX_NODES * 3] = {};
  double phi[CE_MAX_NODES] = {};
};

SavedElement save_element() {
  SavedElement s;
  ce_get_element_data(s.family, s.xyz, s.nodes);
  s.number = ce_int.ce_element;
  s.ngauss = ce_int.ce_ngauss;
  for (int k = 0; k < s.nodes; ++k) s.phi[k] = ce_float.ce_phi[k];
  ps_push();
  return s;
}

void restore_element(const SavedElement& s) {
  ce_define_staggered_element(s.family, s.xyz, s.nodes);
  ce_int.ce_element = s.number;
  ce_define_phi(s.phi, s.nodes);
  if (ce_int.ce_ngauss != s.ngauss && s.family != FAMILY_T3) {
    int order = static_cast<int>(std::lround(std::sqrt(static_cast<double>(s.ngauss))));
    ce_set_far_gauss(order);
  }
  ps_delete();
  ps_pop();
}

// Whether uvx lies on the line of each edge of the current element.
void edges_through(const double* uvx, int edges, int* on_line) {
  for (int e = 1; e <= edges; ++e) ce_uv_on_edge(uvx, e, on_line[e - 1]);
}

// Makes the tent face (apex, second corner, first corner) current.
void make_face(const double* apex, const double* first, const double* second) {
  double face[9];
  v3_copy(apex, face);
  v3_copy(second, face + 3);
  v3_copy(first, face + 6);
  ce_define_staggered_element(FAMILY_T3, face, 3);
}

// Pieces of a curved edge: the tent faces follow the edge through its
// points, so that tent and element close up to a sliver between the edge
// and its chords; a straight edge (quarter points included) keeps one face.
constexpr int curved_edge_pieces = 8;
constexpr int max_edge_points = curved_edge_pieces + 1;

// The points of each edge of the current element, from its first corner to
// its second, as the element maps them: count[e] points at 3 * (e * max_edge_points).
struct EdgePoints {
  int count[CE_MAX_NODES] = {};
  double xyz[CE_MAX_NODES * max_edge_points * 3] = {};
  const double* point(int e, int k) const { return xyz + 3 * ((e - 1) * max_edge_points + k); }
  double* point(int e, int k) { return xyz + 3 * ((e - 1) * max_edge_points + k); }
};

void edge_points(int edges, EdgePoints& out) {
  const int family = ce_int.ce_type;
  const int* cycle = et_indexing.corner_cycle[family - 1];
  for (int e = 1; e <= edges; ++e) {
    const double* a = et_indexing_double.node_uv[family - 1][cycle[e - 1] - 1];
    const double* b = et_indexing_double.node_uv[family - 1][cycle[e] - 1];
    auto at = [&](double t, double* x) {
      const double uv[2] = {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])};
      ce_uv_to_xyz(uv, x);
    };
    double p0[3], p1[3], pm[3], chord[3], rel[3], cross[3], len2 = 0.0, off = 0.0;
    at(0.0, p0);
    at(1.0, p1);
    at(0.5, pm);
    v3_sub(p1, p0, chord);
    v3_sub(pm, p0, rel);
    v3_cross_len(chord, rel, cross, off);
    v3_dot(chord, chord, len2);
    // off: the distance of the edge's middle from the chord's line times the chord
    const bool straight = off * off <= 1e-20 * len2 * len2;
    const int n = straight ? 1 : curved_edge_pieces;
    out.count[e - 1] = n + 1;
    v3_copy(p0, out.point(e, 0));
    for (int k = 1; k < n; ++k) at(static_cast<double>(k) / n, out.point(e, k));
    v3_copy(p1, out.point(e, n));
  }
}

using FaceIntegral = void (*)(const double* x, const double* approach, double* first,
                              double* second);

void face_pik(const double* x, const double* approach, double* first, double* second) {
  int position = 0;
  ce_piks_with_tent(x, approach, first, second, position, 0, 1, 0, 1);
}

void face_vik_dijk(const double* x, const double* approach, double* first, double* second) {
  int position = 0;
  ce_viks_with_dijks(x, approach, first, second, position);
}

// Sum over the tent faces of the face integrals of a 9-value kernel.
void tent_sum(const double* uvx, const double* x, const double* approach, const double* tent,
              int skip, FaceIntegral integral, double* T) {
  int edges = 0;
  ce_query_edges(edges);
  int on_line[CE_MAX_NODES] = {};
  edges_through(uvx, edges, on_line);
  double P[3], apex[3];
  ce_uv_to_xyz(uvx, P);
  v3_sub(P, tent, apex);
  EdgePoints points;
  edge_points(edges, points);
  SavedElement saved = save_element();
  m3_zero(T);
  for (int e = 1; e <= edges; ++e) {
    if (on_line[e - 1] && skip) continue;
    for (int k = 0; k + 1 < points.count[e - 1]; ++k) {
      make_face(apex, points.point(e, k), points.point(e, k + 1));
      double fu[27] = {}, fp[27] = {};
      integral(x, approach, fu, fp);
      double face_sum[9];
      m3_sum_n(fp, 3, face_sum);
      m3_accumulate_sa(1.0, face_sum, T);
    }
  }
  restore_element(saved);
}

// Tent result of node a: -Nx(a) T.
void spread_by_shapes(const double* uvx, const double* T, double* result) {
  double N[CE_MAX_NODES];
  ce_uv_to_ni(uvx, N);
  for (int a = 0; a < ce_int.ce_nodes; ++a) m3_scale(-N[a], T, result + 9 * a);
}

double lame_lambda() {
  const CurrentDomain& c = current_domain;
  return 2.0 * c.cur_G * c.cur_nu / (1.0 - 2.0 * c.cur_nu);
}

// C (9 x 3): the gradient per unit nodal traction component of a node of
// shape value Nx.
void form_cmnk(double Nx, double* C) {
  double mu = current_domain.cur_G, l2m = lame_lambda() + 2.0 * mu;
  for (int k = 0; k < 27; ++k) C[k] = 0.0;
  C[6 + 9 * 0] = Nx / mu;
  C[7 + 9 * 1] = Nx / mu;
  C[8 + 9 * 2] = Nx / l2m;
}

double kappa() {
  double lam = lame_lambda();
  return lam / (lam + 2.0 * current_domain.cur_G);
}

// Local-to-global transformation of n three-index blocks by the frame Q.
void to_global(int n, const double* Q, double* t) {
  double Qt[9];
  m3_transpose(Q, Qt);
  for (int a = 0; a < n; ++a) {
    double local[27];
    for (int k = 0; k < 27; ++k) local[k] = t[27 * a + k];
    m3_nsijkq(1, local, Qt, t + 27 * a);
  }
}

}  // namespace

void tent_vector_from_approach_vector(const double* uvx, const double* approach, double* tent,
                                      int mode) {
  if (mode != 1) {
    v3_copy(approach, tent);
    return;
  }
  double xyz[3], normal[3], jacobian = 0.0, dot = 0.0;
  ce_uv_to_cartesian(uvx, xyz, normal, jacobian);
  v3_dot(approach, normal, dot);
  v3_scale(dot < 0.0 ? -ce_float.ce_size : ce_float.ce_size, approach, tent);
}

void ce_pik_tent_integrals(const double* uvx, const double* x, const double* approach,
                           const double* tent, int skip, double* T) {
  tent_sum(uvx, x, approach, tent, skip, face_pik, T);
}

void ce_vik_tent_integrals(const double* uvx, const double* x, const double* approach,
                           const double* tent, int skip, double* T) {
  tent_sum(uvx, x, approach, tent, skip, face_vik_dijk, T);
}

void ce_oriented_piks_tent_integrals(const double* uvx, const double* x, const double* approach,
                                     double* result, int free_term, int tent_mode, int mode2,
                                     int region_side) {
  double tent[3], T[9], xyz[3], normal[3], jacobian = 0.0;
  tent_vector_from_approach_vector(uvx, approach, tent, tent_mode);
  ce_uv_to_cartesian(uvx, xyz, normal, jacobian);
  bool identity = false;
  if (tent_mode == 2) {
    m3_zero(T);
    if (mode2) m3_acc_si(-1.0, T);
    identity = free_term && mode2;
  } else {
    ce_pik_tent_integrals(uvx, x, approach, tent, 1, T);
    // The tent closes the element on the side its normal points out of, so
    // the element alone gives the limit from the side the normal points
    // into: outside a region on side 1, inside a region on side 2, which
    // takes the identity to be seen from outside as well.
    double dot = 0.0;
    v3_dot(approach, normal, dot);
    identity = free_term ? dot >= 0.0 : region_side == 2;
  }
  if (identity) m3_acc_si(1.0, T);
  spread_by_shapes(uvx, T, result);
}

void ce_oriented_viks_tent_integrals(const double* uvx, const double* x, const double* approach,
                                     double* result, int, int tent_mode) {
  double tent[3], T[9];
  tent_vector_from_approach_vector(uvx, approach, tent, tent_mode);
  ce_vik_tent_integrals(uvx, x, approach, tent, 1, T);
  spread_by_shapes(uvx, T, result);
}

// ------------------------------------------------------------ linear fields

void cd_form_plmn(const double* m, double* Pm) {
  double mu = current_domain.cur_G, lam = lame_lambda();
  for (int i = 0; i < 3; ++i)
    for (int p = 0; p < 3; ++p)
      for (int q = 0; q < 3; ++q)
        Pm[i + 3 * (p + 3 * q)] = mu * ((i == p ? m[q] : 0.0) + (i == q ? m[p] : 0.0)) +
                                  (p == q ? lam * m[i] : 0.0);
}

void form_bmnk(double kappa_value, double dN1, double dN2, double* B) {
  for (int k = 0; k < 27; ++k) B[k] = 0.0;
  for (int i = 0; i < 3; ++i) {
    B[i + 9 * i] = dN1;        // g_i1
    B[i + 3 + 9 * i] = dN2;    // g_i2
  }
  B[6 + 9 * 2] = -dN1;                // g_13
  B[7 + 9 * 2] = -dN2;                // g_23
  B[8 + 9 * 0] = -kappa_value * dN1;  // g_33
  B[8 + 9 * 1] = -kappa_value * dN2;
}

void cd_pbc_traction_conversion(const double* m, const double* table, int ld, int nnodes,
                                double* U, double* P) {
  double Pm[27], B[27], C[27];
  cd_form_plmn(m, Pm);
  const double kap = kappa();
  for (int a = 0; a < nnodes; ++a) {
    form_bmnk(kap, table[a + ld], table[a + 2 * ld], B);
    form_cmnk(table[a], C);
    mmult(Pm, B, U + 9 * a, 3, 3, 9);
    mmult(Pm, C, P + 9 * a, 3, 3, 9);
  }
}

void cd_pbcdijk_coffs(const double* m, const double* table, int ld, int nnodes,
                      const double* Dsum, double* uD, double* pD) {
  double U[9 * CE_MAX_NODES], P[9 * CE_MAX_NODES];
  cd_pbc_traction_conversion(m, table, ld, nnodes, U, P);
  for (int a = 0; a < nnodes; ++a) {
    mmult(Dsum, U + 9 * a, uD + 27 * a, 9, 3, 3);
    mmult(Dsum, P + 9 * a, pD + 27 * a, 9, 3, 3);
  }
}

void cd_bcysijk_coffs(const double* table, int ld, int nnodes, const double* vertices,
                      int nvertices, const double* S, double* uS, double* pS) {
  double M[81] = {};
  for (int b = 0; b < nvertices; ++b)
    for (int l = 0; l < 3; ++l)
      for (int k = 0; k < 3; ++k)
        for (int ij = 0; ij < 9; ++ij)
          M[ij + 9 * (k + 3 * l)] += S[27 * b + ij + 9 * k] * vertices[3 * b + l];
  double B[27], C[27];
  const double kap = kappa();
  for (int a = 0; a < nnodes; ++a) {
    form_bmnk(kap, table[a + ld], table[a + 2 * ld], B);
    form_cmnk(table[a], C);
    mmult(M, B, uS + 27 * a, 9, 3, 9);
    mmult(M, C, pS + 27 * a, 9, 3, 9);
  }
}

void cd_linear_sigmaijk(const double* table, int ld, int nnodes, double* LD, double* LS) {
  double U[9 * CE_MAX_NODES], P[9 * CE_MAX_NODES];
  for (int j = 0; j < 3; ++j) {
    double m[3] = {0.0, 0.0, 0.0};
    m[j] = 1.0;
    cd_pbc_traction_conversion(m, table, ld, nnodes, U, P);
    for (int a = 0; a < nnodes; ++a)
      for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i) {
          LD[27 * a + i + 3 * j + 9 * k] = P[9 * a + i + 3 * k];
          LS[27 * a + i + 3 * j + 9 * k] = -U[9 * a + i + 3 * k];
        }
  }
}

// ------------------------------------------------------------ Sijk tent

void ce_tent_integrals(const double* uvx, double* TD, double* TS, double* LD, double* LS,
                       double* normal) {
  int edges = 0, nnodes = ce_int.ce_nodes;
  ce_query_edges(edges);
  int on_line[CE_MAX_NODES] = {};
  edges_through(uvx, edges, on_line);
  double P[3], Q[9], table[3 * taylor_ld] = {};
  ce_uv_to_xyz_taylor(uvx, P, Q, taylor_ld, table);
  v3_copy(Q + 6, normal);
  const double h = ce_float.ce_size;
  // an edge through the point has no face: the element is dumped per edge
  for (int e = 1; e <= edges; ++e)
    if (on_line[e - 1]) {
      ce_dump();
      mark_error_i(" tent integration on edge ", e);
    }
  EdgePoints points;
  edge_points(edges, points);
  for (int e = 1; e <= edges; ++e)
    for (int k = 0; k < points.count[e - 1]; ++k) {
      double r[3];
      v3_sub(points.point(e, k), P, r);
      m3_atx(Q, r, points.point(e, k));
    }
  SavedElement saved = save_element();
  const double apex[3] = {0.0, 0.0, -h / 2.0}, origin[3] = {0.0, 0.0, 0.0},
               up[3] = {0.0, 0.0, 1.0};
  for (int k = 0; k < 27 * nnodes; ++k) TD[k] = TS[k] = 0.0;
  double S0[27] = {};
  for (int e = 1; e <= edges; ++e) {
    if (on_line[e - 1]) continue;
    for (int piece = 0; piece + 1 < points.count[e - 1]; ++piece) {
    make_face(apex, points.point(e, piece), points.point(e, piece + 1));
    double Df[81] = {}, Sf[81] = {}, vertices[9];
    int position = 0;
    ce_sijks(origin, up, Df, Sf, position);
    int family = 0, count = 0;
    ce_get_element_data(family, vertices, count);
    double Dsum[27] = {}, Ssum[27] = {};
    for (int b = 0; b < 3; ++b)
      for (int k = 0; k < 27; ++k) {
        Dsum[k] += Df[27 * b + k];
        Ssum[k] += Sf[27 * b + k];
      }
    const double centre[2] = {1.0 / 3.0, 1.0 / 3.0};
    double xyz[3], m[3], jacobian = 0.0;
    ce_uv_to_cartesian(centre, xyz, m, jacobian);
    for (double& c : m) c = static_cast<double>(static_cast<float>(c));
    double uD[27 * CE_MAX_NODES], pD[27 * CE_MAX_NODES], uS[27 * CE_MAX_NODES],
        pS[27 * CE_MAX_NODES];
    cd_pbcdijk_coffs(m, table, taylor_ld, nnodes, Dsum, uD, pD);
    cd_bcysijk_coffs(table, taylor_ld, nnodes, vertices, 3, Sf, uS, pS);
    for (int k = 0; k < 27 * nnodes; ++k) {
      TS[k] += uS[k] - uD[k];
      TD[k] += pD[k] - pS[k];
    }
    for (int k = 0; k < 27; ++k) S0[k] += Ssum[k];
    }
  }
  to_global(nnodes, Q, TS);
  to_global(nnodes, Q, TD);
  to_global(1, Q, S0);
  for (int a = 0; a < nnodes; ++a)
    for (int k = 0; k < 27; ++k) TS[27 * a + k] += table[a] * S0[k];
  cd_linear_sigmaijk(table, taylor_ld, nnodes, LD, LS);
  to_global(nnodes, Q, LD);
  to_global(nnodes, Q, LS);
  restore_element(saved);
}

void ce_oriented_tent_integrals(const double* uvx, const double* direction, double* Dijk,
                                double* Sijk) {
  double TD[27 * CE_MAX_NODES], TS[27 * CE_MAX_NODES], LD[27 * CE_MAX_NODES],
      LS[27 * CE_MAX_NODES], normal[3], dot = 0.0;
  ce_tent_integrals(uvx, TD, TS, LD, LS, normal);
  v3_dot(direction, normal, dot);
  const bool free_term = dot >= 0.0;
  for (int k = 0; k < 27 * ce_int.ce_nodes; ++k) {
    Dijk[k] = (free_term ? LD[k] : 0.0) - TD[k];
    Sijk[k] = (free_term ? LS[k] : 0.0) - TS[k];
  }
}
