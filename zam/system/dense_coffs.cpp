#include "dense_coffs.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "algebra.h"
#include "bc.h"
#include "DM.h"
#include "domain.h"
#include "element.h"
#include "errors.h"
#include "f_format.h"
#include "field.h"
#include "material_param.h"
#include "near_field.h"
#include "nodal_quantities.h"
#include "parallel.h"

bool cd_quiet_additions = true;

namespace {

auto& fi = field_int1;
auto& f2 = field_int2;
auto& fr = field_real;

bool load_case_retrieved = false;

int last_defined_region() {
  for (int r = MAX_REGIONS; r >= 1; --r)
    if (region_int.region_defined[r - 1]) return r;
  return 0;
}

void scale_regions(double factor) {
  for (int r = 0; r < MAX_REGIONS; ++r) {
    if (!region_int.region_defined[r]) continue;
    region_real.region_E[r] *= factor;
    region_real.region_rho[r] *= factor;
  }
  int last = last_defined_region();
  if (last) cd_choose_region(last);  // reinstalls even when already current
}

void progress(int e, int every) {
  if (e % every == 0) (ListLine() << " Element " << e).print();
}

void tent_flag_line(int tent_flag) {
  out_line(" primary BIE integrals with tent flag = " + fmt_a_right(tent_flag ? "TRUE" : "FALSE", 5));
}

int point_count(int e) {
  int n = fi.element_colloc_count[e - 1];
  return n < 0 ? 0 : (n > MAX_COLLOC ? MAX_COLLOC : n);
}

// Shape values of the current element at point s of element e.
void shapes_at_point(int e, int s, double* N) {
  ce_uv_to_ni(fr.colloc_uv[e - 1][s - 1], N);
}

void add_rhs(const int* equations, const double* q, double w) {
  for (int i = 0; i < 3; ++i) gm_add_to_rhs(1, equations[i], w * q[i]);
}

// The integrals of one element at the points it acts on: for each point
// (r, s) with its weight w, `width` values.
//
// When the element's additions are quiet (DM.h) the block also holds the
// dense rows of each point's three equations, the element's unknowns (u then
// p of each node, three each) and the points by part of the rows: entry
// 8 k + mask in part p says that the rows of point k in `mask` lie in p.
struct PointBlock {
  std::vector<int> r, s;
  std::vector<double> w, values;
  bool quiet = false;
  std::vector<int> rows;
  DMQuietUnknowns unknowns;
  std::vector<int> part_start, part_points;
  int nonfinite = -1;  // the first point with a value that is not finite
  void clear() {
    nonfinite = -1;
    r.clear();
    s.clear();
    w.clear();
    values.clear();
    quiet = false;
    rows.clear();
    unknowns.clear();
    part_start.clear();
    part_points.clear();
  }
};

// The additions of one point through the equation system's manager.
struct ManagerAdds {
  int e;
  const int* eqn;
  void coffs(char kind, double scale, const double* K, int m) const {
    cd_insert_coffs(kind, scale, K, e, m, eqn);
  }
  void rhs(const double* q, double w) const { add_rhs(eqn, q, w); }
  bool owns_point() const { return true; }
};

// The same additions made quietly, for the rows of the point in `mask`
// only; the point's own sums go with its first row.
struct QuietAdds {
  const DMQuietMatrix& matrix;
  const DMQuietUnknowns& unknowns;
  const int* rows;
  unsigned mask;
  void coffs(char kind, double scale, const double* K, int m) const {
    if (kind != 'S' && kind != 'D') return;
    const int base = 3 * (2 * (m - 1) + (kind == 'S' ? 0 : 1));
    for (int i = 0; i < 3; ++i) {
      if (!(mask >> i & 1u)) continue;
      for (int j = 0; j < 3; ++j)
        DM_quiet_add(matrix, unknowns, rows[i], base + j, scale * K[i + 3 * j]);
    }
  }
  void rhs(const double* q, double w) const {
    for (int i = 0; i < 3; ++i)
      if (mask >> i & 1u) DM_quiet_add_to_case(matrix, 1, rows[i], w * q[i]);
  }
  bool owns_point() const { return mask & 1u; }
};

bool all_finite(const double* v, size_t n) {
  for (size_t k = 0; k < n; ++k)
    if (!std::isfinite(v[k])) return false;
  return true;
}

// An integral that is not finite would make every value of the solution
// NaN: the run stops before it enters the system.
[[noreturn]] void stop_at_nonfinite(int e, int r, int s) {
  mark_error_i(" Integral not finite: element ", e);
  continue_error_i("collocation point of element", r);
  continue_error_i("point", s);
  halt_if_errors();
  zam_stop(" >>>> ZAM HALTING DUE TO ERRORS <<<< ", 1);
}

// Fills the quiet part of block b of element e; b.quiet stays false when an
// addition would not be quiet.
void prepare_quiet(const DMQuietMatrix& matrix, bool coefficients, int e, int parts,
                   PointBlock& b) {
  const DMState* system = gm_current();
  const size_t points = b.r.size();
  b.rows.resize(3 * points);
  for (size_t k = 0; k < points; ++k) {
    const int* eqn = f2.colloc_eqn[b.r[k] - 1][b.s[k] - 1];
    for (int i = 0; i < 3; ++i)
      if ((b.rows[3 * k + static_cast<size_t>(i)] = DM_quiet_row(system, eqn[i])) < 0) return;
  }
  if (coefficients)
    for (int m = 0; m < fi.element_node_count[e - 1]; ++m)
      for (const auto* dofs : {fi.u_dof[e - 1][m], fi.p_dof[e - 1][m]})
        for (int j = 0; j < 3; ++j)
          if (!DM_quiet_unknown(system, dofs[j], b.unknowns)) return;
  if (b.unknowns.finite_additions_only) {
    // every addition is scale * value with scale = +-w
    const size_t width = points ? b.values.size() / points : 0;
    for (size_t k = 0; k < points; ++k)
      for (size_t v = 0; v < width; ++v)
        if (!std::isfinite(b.w[k] * b.values[k * width + v])) return;
  }
  b.quiet = true;
  if (parts <= 1) return;
  auto part_of = [&](int row) {
    return static_cast<int>(static_cast<long long>(row) * parts / static_cast<long long>(matrix.n));
  };
  b.part_start.assign(static_cast<size_t>(parts) + 1, 0);
  auto for_parts = [&](size_t k, auto f) {
    const int* rows = &b.rows[3 * k];
    const int p[3] = {part_of(rows[0]), part_of(rows[1]), part_of(rows[2])};
    for (int i = 0; i < 3; ++i) {
      if ((i > 0 && p[i] == p[0]) || (i > 1 && p[i] == p[1])) continue;  // part seen
      unsigned mask = 0;
      for (int j = i; j < 3; ++j)
        if (p[j] == p[i]) mask |= 1u << j;
      f(p[i], mask);
    }
  };
  for (size_t k = 0; k < points; ++k)
    for_parts(k, [&](int p, unsigned) { ++b.part_start[static_cast<size_t>(p) + 1]; });
  for (int p = 0; p < parts; ++p)
    b.part_start[static_cast<size_t>(p) + 1] += b.part_start[static_cast<size_t>(p)];
  b.part_points.resize(static_cast<size_t>(b.part_start.back()));
  std::vector<int> fill(b.part_start.begin(), b.part_start.end() - 1);
  for (size_t k = 0; k < points; ++k)
    for_parts(k, [&](int p, unsigned mask) {
      b.part_points[static_cast<size_t>(fill[static_cast<size_t>(p)]++)] =
          static_cast<int>(8 * k + mask);
    });
}

// For every active element e made current, and every point (r, s) of the
// type whose region lies on one side of e: integrate(e, r, s, values) fills
// width(e) values, and insert(e, r, s, w, values, adds) takes them into the
// system through adds.coffs and adds.rhs (ManagerAdds or QuietAdds), and
// adds into the point's own sums when adds.owns_point(). Elements are
// integrated on the assembly threads; the system receives every addition
// in the order of a loop on one thread, and the console reads the same:
// quiet elements are taken in by all threads, each owning a part of the
// dense rows, the others on this thread in element order.
template <typename Width, typename Integrate, typename Insert>
void for_points_on_elements(int type, int every, bool coefficients, Width width,
                            Integrate integrate, Insert insert) {
  const int threads = zam_thread_count();
  const int parts = zam_batch_parts(threads);
  std::vector<PointBlock> blocks(static_cast<size_t>(zam_batch_slots(threads)));
  DMQuietMatrix matrix;
  const bool quiet =
      cd_quiet_additions && DM_quiet_matrix(gm_current(), matrix) && matrix.case_count > 1;
  int last_element = 0, last_region = 0;
  BatchedLoop loop;
  loop.begin = [&](int e) { progress(e, every); };
  loop.compute = [&](int e, int slot) {
    PointBlock& b = blocks[static_cast<size_t>(slot)];
    b.clear();
    if (!fi.element_active[e - 1]) return;
    cd_choose_element(e);
    const size_t n = static_cast<size_t>(width(e));
    for (int r = 1; r <= fi.n_elements; ++r) {
      if (!fi.element_active[r - 1]) continue;
      for (int s = 1; s <= point_count(r); ++s) {
        double w = 0.0;
        if (!colloc_element_check(s, r, type, e, w)) continue;
        b.r.push_back(r);
        b.s.push_back(s);
        b.w.push_back(w);
        b.values.resize(b.values.size() + n);
        integrate(e, r, s, b.values.data() + b.values.size() - n);
        if (b.nonfinite < 0 && !all_finite(b.values.data() + b.values.size() - n, n))
          b.nonfinite = static_cast<int>(b.r.size()) - 1;
      }
    }
    if (quiet) prepare_quiet(matrix, coefficients, e, parts, b);
  };
  loop.ready = [&](int e, int slot) {
    if (!fi.element_active[e - 1]) return true;
    const PointBlock& b = blocks[static_cast<size_t>(slot)];
    if (!b.r.empty()) last_region = f2.colloc_region[b.r.back() - 1][b.s.back() - 1];
    last_element = e;
    // a block to stop at is taken in on this thread, once no worker computes
    return b.quiet && b.nonfinite < 0;
  };
  loop.take = [&](int e, int slot, int part, int part_count) {
    if (!fi.element_active[e - 1]) return;
    const PointBlock& b = blocks[static_cast<size_t>(slot)];
    if (b.nonfinite >= 0) stop_at_nonfinite(e, b.r[b.nonfinite], b.s[b.nonfinite]);
    const size_t n = static_cast<size_t>(width(e));
    auto at = [&](size_t k, const auto& adds) {
      insert(e, b.r[k], b.s[k], b.w[k], b.values.data() + k * n, adds);
    };
    if (!b.quiet) {
      for (size_t k = 0; k < b.r.size(); ++k)
        at(k, ManagerAdds{e, f2.colloc_eqn[b.r[k] - 1][b.s[k] - 1]});
    } else if (part_count == 1) {
      for (size_t k = 0; k < b.r.size(); ++k)
        at(k, QuietAdds{matrix, b.unknowns, &b.rows[3 * k], 7u});
    } else {
      const size_t p = static_cast<size_t>(part);
      for (int q = b.part_start[p]; q < b.part_start[p + 1]; ++q) {
        const int entry = b.part_points[static_cast<size_t>(q)];
        const size_t k = static_cast<size_t>(entry / 8);
        at(k, QuietAdds{matrix, b.unknowns, &b.rows[3 * k], static_cast<unsigned>(entry % 8)});
      }
    }
  };
  zam_batched_loop(fi.n_elements, threads, loop);
  if (threads > 1 && last_element) {
    // leave the last element and region current, as the loop on one thread
    // does (its messages were written already)
    OutputCapture discarded;
    output_capture = &discarded;
    cd_choose_element(last_element);
    if (last_region) cd_switch_to_region(last_region);
    output_capture = nullptr;
  }
}

}  // namespace

double cd_largest_node_distance() {
  double largest2 = 0.0;
  for (int i = 1; i <= fi.n_nodes; ++i) {
    if (!node_in_use(i)) continue;
    for (int j = i + 1; j <= fi.n_nodes; ++j) {
      if (!node_in_use(j)) continue;
      double d2 = 0.0;
      v3_dist2(fr.node_xyz[i - 1], fr.node_xyz[j - 1], d2);
      if (d2 > largest2) largest2 = d2;
    }
  }
  return std::sqrt(largest2);
}

int determine_traction_scale() {
  double L = cd_largest_node_distance();
  int defined = 0;
  double inverse_sum = 0.0;
  bool zero_modulus = false;
  for (int r = 0; r < MAX_REGIONS; ++r) {
    if (!region_int.region_defined[r]) continue;
    ++defined;
    if (region_real.region_E[r] == 0.0)
      zero_modulus = true;
    else
      inverse_sum += 1.0 / region_real.region_E[r];
  }
  double Eh = defined && !zero_modulus && inverse_sum != 0.0 ? defined / inverse_sum : 0.0;
  // ten significant digits: a single region prints its own modulus
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%.10g %.10g", L, Eh);
  (ListLine() << " Traction scale: largest node distance, mean modulus" << numbers).print();
  double scale = Eh != 0.0 ? L / Eh : 0.0;
  if (!(std::isfinite(scale) && scale > 0.0)) {
    mark_error_s(" Traction scale undefined: no region, a zero modulus or no extent");
    fr.traction_scale = 1.0;
    return 0;
  }
  fr.traction_scale = scale;
  scale_regions(scale);
  return 1;
}

void unscale_properties() { scale_regions(1.0 / fr.traction_scale); }

void cd_insert_coffs(char kind, double scale, const double* K, int e, int m,
                     const int* equations) {
  if (kind != 'S' && kind != 'D') return;
  const int* dofs = kind == 'S' ? fi.u_dof[e - 1][m - 1] : fi.p_dof[e - 1][m - 1];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) gm_add_to_coff(equations[i], dofs[j], scale * K[i + 3 * j]);
}

void cd_build_dense_part(int tent_flag) {
  tent_flag_line(tent_flag);
  for (int e = 1; e <= fi.n_elements; ++e) {
    if (!fi.element_active[e - 1]) continue;
    for (int s = 1; s <= point_count(e); ++s) m3_zero(fr.colloc_free_term[e - 1][s - 1]);
  }
  auto nodes = [](int e) { return fi.element_node_count[e - 1]; };
  for_points_on_elements(
      0, 10, true, [&](int e) { return 18 * nodes(e); },
      [&](int e, int r, int s, double* UP) {
        int position = 0;
        const int region_side = colloc_orientation(s, r, e) < 0.0 ? 2 : 1;
        ce_piks_with_tent(fr.colloc_xyz[r - 1][s - 1], fr.colloc_direction[r - 1][s - 1], UP,
                          UP + 9 * nodes(e), position, tent_flag,
                          f2.colloc_approach[r - 1][s - 1], r == e, f2.colloc_tent[r - 1][s - 1],
                          region_side);
      },
      [&](int e, int r, int s, double w, const double* UP, const auto& adds) {
        const double* U = UP;
        const double* P = UP + 9 * nodes(e);
        double* free_term = fr.colloc_free_term[r - 1][s - 1];
        for (int m = 1; m <= nodes(e); ++m) {
          const double* Um = U + 9 * (m - 1);
          const double* Pm = P + 9 * (m - 1);
          adds.coffs('D', w, Um, m);
          adds.coffs('S', -w, Pm, m);
          if (adds.owns_point()) m3_accumulate_sa(w, Pm, free_term);
        }
      });
  if (tent_flag) cd_add_weighted_dof(0);
  cd_add_body_sums(0);
  if (current_domain.cur_alpha > 0.0) cd_add_thermal_u_terms();
}

void cd_build_dense_tract() {
  auto nodes = [](int e) { return fi.element_node_count[e - 1]; };
  for_points_on_elements(
      1, 5, true, [&](int e) { return 18 * nodes(e); },
      [&](int e, int r, int s, double* SnDn) {
        double D[27 * CE_MAX_NODES], S[27 * CE_MAX_NODES];
        int position = 0;
        ce_sijks(fr.colloc_xyz[r - 1][s - 1], fr.colloc_direction[r - 1][s - 1], D, S, position);
        const double* n = fr.colloc_normal[r - 1][s - 1];
        for (int m = 0; m < nodes(e); ++m) {
          m3_sijkxj(S + 27 * m, n, SnDn + 18 * m);
          m3_sijkxj(D + 27 * m, n, SnDn + 18 * m + 9);
        }
      },
      [&](int e, int, int, double w, const double* SnDn, const auto& adds) {
        for (int m = 1; m <= nodes(e); ++m) {
          adds.coffs('S', -w, SnDn + 18 * (m - 1), m);
          adds.coffs('D', w, SnDn + 18 * (m - 1) + 9, m);
        }
      });
  cd_add_weighted_dof(1);
  if (current_domain.cur_alpha > 0.0) new_add_thermal_p_parts(0);
}

void cd_add_body_sums(int type) {
  for (int e = 1; e <= fi.n_elements; ++e) {
    if (!fi.element_active[e - 1]) continue;
    bool made_current = false;
    for (int s = 1; s <= point_count(e); ++s) {
      if (!collocation_check(s, e, type) || f2.colloc_tent[e - 1][s - 1] != 2) continue;
      if (!made_current) cd_choose_element(e);
      made_current = true;
      double N[CE_MAX_NODES];
      shapes_at_point(e, s, N);
      const double* F = fr.colloc_free_term[e - 1][s - 1];
      const int* eqn = f2.colloc_eqn[e - 1][s - 1];
      for (int m = 1; m <= fi.element_node_count[e - 1]; ++m)
        cd_insert_coffs('S', N[m - 1], F, e, m, eqn);
    }
  }
}

void cd_add_weighted_dof(int type) {
  for (int e = 1; e <= fi.n_elements; ++e) {
    if (!fi.element_active[e - 1]) continue;
    bool made_current = false;
    for (int s = 1; s <= point_count(e); ++s) {
      if (!collocation_check(s, e, type)) continue;
      if (!made_current) cd_choose_element(e);
      made_current = true;
      double N[CE_MAX_NODES];
      shapes_at_point(e, s, N);
      double factor = type == 0 ? -1.0 : -colloc_orientation(s, e, e);
      const int* eqn = f2.colloc_eqn[e - 1][s - 1];
      for (int m = 1; m <= fi.element_node_count[e - 1]; ++m) {
        const int* dofs = type == 0 ? fi.u_dof[e - 1][m - 1] : fi.p_dof[e - 1][m - 1];
        for (int i = 0; i < 3; ++i) gm_add_to_coff(eqn[i], dofs[i], factor * N[m - 1]);
      }
    }
  }
}

void cd_add_thermal_u_terms() {
  for_points_on_elements(
      0, 10, false, [](int) { return 3; },
      [&](int e, int r, int s, double* q) {
        double El[3 * CE_MAX_NODES], Fl[3 * CE_MAX_NODES];
        int position = 0;
        ce_el_fl(fr.colloc_xyz[r - 1][s - 1], fr.colloc_direction[r - 1][s - 1], El, Fl,
                 position);
        cd_del_gp_hu(e, El, Fl, q);
      },
      [&](int, int, int, double w, const double* q, const auto& adds) { adds.rhs(q, w); });
}

void new_add_thermal_p_parts(int tent_flag) {
  tent_flag_line(tent_flag);
  for_points_on_elements(
      1, 10, false, [](int) { return 3; },
      [&](int e, int r, int s, double* q) {
        double M[9 * CE_MAX_NODES], V[9 * CE_MAX_NODES];
        int position = 0;
        ce_viks_with_tent(fr.colloc_xyz[r - 1][s - 1], fr.colloc_direction[r - 1][s - 1], M, V,
                          position, tent_flag, f2.colloc_approach[r - 1][s - 1], r == e,
                          f2.colloc_tent[r - 1][s - 1]);
        const double* n = fr.colloc_normal[r - 1][s - 1];
        double Mn[3 * CE_MAX_NODES], Vn[3 * CE_MAX_NODES];
        for (int m = 0; m < fi.element_node_count[e - 1]; ++m) {
          m3_ax(M + 9 * m, n, Mn + 3 * m);
          m3_ax(V + 9 * m, n, Vn + 3 * m);
        }
        cd_del_gp_hu(e, Mn, Vn, q);
      },
      [&](int, int, int, double w, const double* q, const auto& adds) { adds.rhs(q, w); });
  cd_add_thermal_left_term();
}

void cd_add_thermal_left_term() {
  for (int r = 1; r <= fi.n_elements; ++r) {
    if (!fi.element_active[r - 1]) continue;
    bool made_current = false;
    for (int s = 1; s <= point_count(r); ++s) {
      double w = 0.0;
      if (!colloc_element_check(s, r, 1, r, w)) continue;
      if (!made_current) cd_choose_element(r);
      made_current = true;
      double beta = 2.0 * current_domain.cur_alpha * current_domain.cur_G * (1.0 + current_domain.cur_nu) /
                    (1.0 - 2.0 * current_domain.cur_nu);
      double N[CE_MAX_NODES], T = 0.0;
      shapes_at_point(r, s, N);
      for (int m = 0; m < fi.element_node_count[r - 1]; ++m)
        T += field_laplace_real.use_phi[r - 1][m] * N[m];
      add_rhs(f2.colloc_eqn[r - 1][s - 1], fr.colloc_normal[r - 1][s - 1], beta * T * w);
    }
  }
}

int cd_solve(void (*factored)()) {
  gm_factor();  // a failed factorization shows in the back-substitution's status
  if (factored) factored();
  const int status = gm_backsub();
  return status ? status : cd_retrieve(1);
}

int cd_iterative_solve(int method) {
  int status = gm_iterative_solve(method);
  return status ? status : cd_retrieve(1);
}

int cd_factor() { return gm_factor(); }
int cd_backsub() { return gm_backsub(); }

namespace {

void add_particular(int e, int k, const double* u_p, const double* t_p) {
  v3_accumulate_sx(1.0, u_p, fr.element_u[e - 1][k - 1]);
  v3_accumulate_sx(1.0 / fr.traction_scale, t_p, fr.element_p[e - 1][k - 1]);
}

// The particular solutions of rotation and gravity at every slot, from the
// (still scaled) constants of the element's region.
void add_body_load_fields() {
  double w2 = 0.0;
  v3_dot(current_domain.cur_omega, current_domain.cur_omega, w2);
  const bool rotation = w2 > 1e-40;
  const bool gravity = current_domain.gravity > static_cast<double>(1e-15f);
  if (!rotation && !gravity) return;
  for (int e = 1; e <= fi.n_elements; ++e) {
    if (!fi.element_active[e - 1]) continue;
    const int region = region_el(e);
    for (int k = 1; k <= fi.element_node_count[e - 1]; ++k) {
      double u_p[3], t_p[3];
      if (region > 0) cd_choose_region(region);
      if (rotation) {
        rotate_post(u_p, t_p, k, e);
        add_particular(e, k, u_p, t_p);
      }
      if (gravity) {
        gravity_field(e, k, u_p, t_p);
        add_particular(e, k, u_p, t_p);
      }
    }
  }
}

}  // namespace

int cd_retrieve(int rhs_case) {
  int status = gm_retrieve(rhs_case);
  if (status) return status;
  for (int e = 1; e <= fi.n_elements; ++e) {
    if (!fi.element_active[e - 1]) continue;
    for (int k = 0; k < fi.element_node_count[e - 1]; ++k)
      for (int c = 0; c < 3; ++c) {
        double u = 0.0, p = 0.0;
        gm_get_dof_value(rhs_case, fi.u_dof[e - 1][k][c], u);
        gm_get_dof_value(rhs_case, fi.p_dof[e - 1][k][c], p);
        fr.element_u[e - 1][k][c] = u;
        fr.element_p[e - 1][k][c] = p / fr.traction_scale;
      }
  }
  if (rhs_case == 1 && !load_case_retrieved) {
    load_case_retrieved = true;
    add_body_load_fields();
    if (fr.traction_scale != 1.0) unscale_properties();
  }
  return 0;
}
