/*
 * Evaluates displacements and stresses at interior points from the stored boundary solution and
 * writes them to the requested files. cd_answer_point_requests drives the work: it computes the
 * values of each request, checks them, and starts writing once all requests have passed. Regions
 * are tried in ascending order, and a point placed in one is left out of the later ones. Within a
 * region, element parts are formed in a buffer per loop slot and added to the region's totals in
 * the loop's finish step.
 */
#include "point_results.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "algebra.h"
#include "domain.h"
#include "element.h"
#include "errors.h"
#include "f_format.h"
#include "field.h"
#include "material_param.h"
#include "near_field.h"
#include "nodal_quantities.h"
#include "parallel.h"
#include "Utl/utl_newfile.h"

std::vector<PointRequest> point_requests;

namespace {

auto& fi = field_int1;
auto& fr = field_real;

// Sums of one region at one point.
struct RegionSums {
  // The diagonal is at 0, 4 and 8.
  double c[9];  // free term
  double u[3];
  double s[9];
  // Set when an element's kernels cannot be integrated at the point because it lies on that
  // element; the other sums are then incomplete.
  bool on_element;
};

bool region_has_elements(int region) {
  for (int e = 1; e <= fi.n_elements; ++e)
    if (fi.element_active[e - 1] && region_orientation(region, e) != 0.0) return true;
  return false;
}

// Whether the region carries a load that the identity's boundary sums leave
// out (gravity, rotation or a temperature field): its interior values would
// be wrong.
bool region_has_body_load(int region) {
  const double rho = region_real.region_rho[region - 1];
  // w2 is the squared length of the rotation vector, so the threshold 1e-40 stands for a length of
  // 1e-20.
  double w2 = 0.0;
  v3_dot(current_domain.cur_omega, current_domain.cur_omega, w2);
  if (rho > 0.0 && (w2 > 1e-40 || current_domain.gravity != 0.0)) return true;
  // Without thermal expansion a temperature causes no load, so the potentials need no scan.
  if (region_real.region_alpha[region - 1] <= 0.0) return false;
  for (int e = 1; e <= fi.n_elements; ++e) {
    if (!fi.element_active[e - 1] || region_orientation(region, e) == 0.0) continue;
    // One nonzero potential on an active element of the region is enough.
    for (int k = 0; k < fi.element_node_count[e - 1]; ++k)
      if (field_laplace_real.use_phi[e - 1][k] != 0.0) return true;
  }
  return false;
}

// Adds element e's part of the region's sums at x, with the element current
// and the region installed.
void add_element(int e, double w, const double* x, bool stresses, RegionSums& sums) {
  const int nodes = fi.element_node_count[e - 1];
  double U[9 * CE_MAX_NODES], P[9 * CE_MAX_NODES];
  const double zero[3] = {0.0, 0.0, 0.0};
  int position = 0;
  ce_piks_with_tent(x, zero, U, P, position, 0, 0, 0, 0);
  // A position of 0 marks a point on the element. U and P are not used then, and on_element alone
  // decides how the point is classed.
  if (position == 0) {
    sums.on_element = true;
    return;
  }
  for (int a = 0; a < nodes; ++a) {
    const double* t = fr.element_p[e - 1][a];
    const double* u = fr.element_u[e - 1][a];
    double Ut[3], Pu[3];
    m3_ax(U + 9 * a, t, Ut);
    m3_ax(P + 9 * a, u, Pu);
    for (int i = 0; i < 3; ++i) sums.u[i] += w * (Ut[i] - Pu[i]);
    // A uniform unit displacement without traction would give exactly this sum, which is why it is
    // the identity inside the region. It reuses the P blocks and needs no further integration.
    m3_accumulate_sa(-w, P + 9 * a, sums.c);
  }
  // Displacement requests stop here and spare the stress kernels; sums.s stays zero.
  if (!stresses) return;
  double D[27 * CE_MAX_NODES], S[27 * CE_MAX_NODES], s[9];
  ce_sijks(x, zero, D, S, position);
  // Reads the element's tractions and displacements itself and clears s first.
  cd_dijkpk_sijkuk(e, D, S, s);
  m3_accumulate_sa(w, s, sums.s);
}

// A free term this near the identity (by its mean diagonal) puts the point
// inside; one this near a half, on the boundary.
constexpr double inside_free_term = 0.75;
// Together the two limits form a band around one half: a mean of 0.98 is inside, 0.5 on the
// boundary and 0.02 outside.
constexpr double boundary_free_term = 0.25;

}  // namespace

std::vector<PointValue> cd_point_values(const std::vector<double>& xyz, bool stresses) {
  const int n = static_cast<int>(xyz.size() / 3);
  std::vector<PointValue> values(static_cast<size_t>(n));
  for (PointValue& v : values) v = PointValue{0, 0, {0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}};
  const int threads = zam_thread_count();
  for (int region = 1; region <= MAX_REGIONS; ++region) {
    if (!region_int.region_defined[region - 1] || !region_has_elements(region)) continue;
    // Installed once before the loop, because add_element expects the region to be in place.
    cd_choose_region(region);
    std::vector<RegionSums> total(static_cast<size_t>(n));
    for (RegionSums& t : total) t = RegionSums{};
    // A buffer for each slot keeps threads from adding into the same sums.
    std::vector<std::vector<RegionSums>> slot_sums(static_cast<size_t>(zam_loop_slots(threads)));
    OrderedLoop loop;
    loop.begin = [](int) {};
    loop.compute = [&](int e, int slot) {
      std::vector<RegionSums>& sums = slot_sums[static_cast<size_t>(slot)];
      // Cleared before the return below, because finish adds the buffer for skipped elements too;
      // otherwise the sums of the slot's previous element would be counted again.
      sums.assign(static_cast<size_t>(n), RegionSums{});
      const double w = region_orientation(region, e);
      if (!fi.element_active[e - 1] || w == 0.0) return;
      cd_choose_element(e);
      // The loop body only reads values; they change after the loop, so the test for placed points
      // gives the same answer for all elements of a region.
      for (int p = 0; p < n; ++p)
        if (values[static_cast<size_t>(p)].region == 0)
          add_element(e, w, &xyz[3 * static_cast<size_t>(p)], stresses,
                      sums[static_cast<size_t>(p)]);
    };
    // Adding in element order makes the rounding, and so the totals, independent of the number of
    // threads.
    loop.finish = [&](int, int slot) {
      const std::vector<RegionSums>& sums = slot_sums[static_cast<size_t>(slot)];
      for (size_t p = 0; p < sums.size(); ++p) {
        RegionSums& t = total[p];
        for (int i = 0; i < 9; ++i) t.c[i] += sums[p].c[i], t.s[i] += sums[p].s[i];
        for (int i = 0; i < 3; ++i) t.u[i] += sums[p].u[i];
        t.on_element = t.on_element || sums[p].on_element;
      }
    };
    zam_ordered_loop(fi.n_elements, threads, loop);
    for (int p = 0; p < n; ++p) {
      PointValue& v = values[static_cast<size_t>(p)];
      const RegionSums& t = total[static_cast<size_t>(p)];
      if (v.region != 0) continue;
      // Mean of the diagonal: 0.99, 1.01 and 1.00 give 1.00.
      const double c = (t.c[0] + t.c[4] + t.c[8]) / 3.0;
      // The free term at an edge or corner depends on the solid angle and may fall outside the
      // band, so on_element is tested as well.
      if (t.on_element || (c > boundary_free_term && c < inside_free_term)) {
        // Keeps the first region found, so a point on the interface of regions 2 and 3 is reported
        // with 2.
        if (v.boundary == 0) v.boundary = region;
        continue;
      }
      if (c < inside_free_term) continue;
      v.region = region;
      // Being inside a region overrides a boundary noted for an earlier one.
      v.boundary = 0;
      for (int i = 0; i < 3; ++i) v.u[i] = t.u[i];
      for (int i = 0; i < 9; ++i) v.s[i] = t.s[i];
    }
  }
  return values;
}

namespace {

const char* quantity_keyword(PointQuantity q) {
  return q == POINT_DISPLACEMENTS ? "cd_dump_disp_at_points" : "cd_dump_stress_at_points";
}

bool all_finite(const PointValue& v, bool stresses) {
  for (double x : v.u)
    if (!std::isfinite(x)) return false;
  if (stresses)
    for (double x : v.s)
      if (!std::isfinite(x)) return false;
  return true;
}

// The first point's answers a request cannot give (named, counted); false
// when there is one.
bool request_answered(const PointRequest& q, const std::vector<PointValue>& values) {
  bool ok = true;
  for (size_t p = 0; p < values.size(); ++p) {
    const PointValue& v = values[p];
    const double* x = &q.xyz[3 * p];
    char where[128];
    std::snprintf(where, sizeof where, "(%.9g, %.9g, %.9g)", x[0], x[1], x[2]);
    std::string why;
    // The first reason that applies is the one reported. The region must be known to be nonzero
    // before region_has_body_load, which indexes its tables with region - 1.
    if (v.region == 0 && v.boundary != 0)
      why = " lies on the boundary of region " + std::to_string(v.boundary);
    else if (v.region == 0)
      why = " lies outside every region";
    else if (region_has_body_load(v.region))
      why = " lies in region " + std::to_string(v.region) +
            ", whose body or thermal load the point values leave out";
    else if (!all_finite(v, q.quantity == POINT_STRESSES))
      why = " has a value that is not finite";
    if (why.empty()) continue;
    mark_error_s(std::string(" ") + quantity_keyword(q.quantity) + ": point " +
                 std::to_string(p + 1) + " " + where + why);
    // The loop goes on, so one run names all points that fail.
    ok = false;
  }
  return ok;
}

void write_answers(FILE* fp, const PointRequest& q, const std::vector<PointValue>& values) {
  const int n = static_cast<int>(values.size());
  if (q.quantity == POINT_DISPLACEMENTS) {
    std::fprintf(fp, "point displacements %d points\n", n);
    for (int p = 0; p < n; ++p) {
      const double* x = &q.xyz[3 * static_cast<size_t>(p)];
      const double* u = values[static_cast<size_t>(p)].u;
      std::fprintf(fp, "pt %d %.9g %.9g %.9g disp %.12g %.12g %.12g\n", p + 1, x[0], x[1], x[2],
                   u[0], u[1], u[2]);
    }
    return;
  }
  std::fprintf(fp, "point stresses %d points\n", n);
  for (int p = 0; p < n; ++p) {
    const double* x = &q.xyz[3 * static_cast<size_t>(p)];
    const double* s = values[static_cast<size_t>(p)].s;  // by columns: s[i + 3 j]
    // Writes the symmetric part in the order xx, xy, xz, yy, yz, zz. The tensor is stored by
    // columns, so s[3] and s[1] are the two xy entries: 2.0 and 2.2 are written as 2.1.
    std::fprintf(fp, "%.9g %.9g %.9g %.12g %.12g %.12g %.12g %.12g %.12g\n", x[0], x[1], x[2],
                 s[0], 0.5 * (s[3] + s[1]), 0.5 * (s[6] + s[2]), s[4], 0.5 * (s[7] + s[5]), s[8]);
  }
}

}  // namespace

bool cd_answer_point_requests() {
  // every request is answered before any file is written: a run that fails
  // writes none
  std::vector<std::vector<PointValue>> values;
  bool ok = true;
  for (const PointRequest& q : point_requests) {
    values.push_back(cd_point_values(q.xyz, q.quantity == POINT_STRESSES));
    // The call stands left of the &&, so a request is checked and its points reported even after
    // an earlier one has failed.
    ok = request_answered(q, values.back()) && ok;
  }
  if (!ok) {
    out_line(" No point results written");
    return false;
  }
  // Files are committed one at a time: when the second fails, the first is already in place and
  // the function returns false.
  for (size_t r = 0; r < point_requests.size(); ++r) {
    const PointRequest& q = point_requests[r];
    UtlNewFile file;
    std::string why;
    if (!utl_newfile_begin(&file, q.file.c_str(), &why)) {
      (ListLine() << " Error opening point output file " << q.file).print();
      std::printf(" %s\n", why.c_str());
      return false;
    }
    write_answers(file.fp, q, values[r]);
    if (!utl_newfile_commit(&file, &why)) {
      std::printf(" %s\n", why.c_str());
      return false;
    }
    (ListLine() << " Point" << (q.quantity == POINT_STRESSES ? "stresses" : "displacements")
                << "at" << static_cast<int>(values[r].size()) << "points written to" << q.file)
        .print();
  }
  return true;
}
