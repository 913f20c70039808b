/*
 * Stores material constants by region and turns one region at a time into the derived constants
 * the calling thread works with. The region tables are shared, while current_domain belongs to
 * each thread, so a thread must choose its own region before reading it. Installation runs from
 * cd_choose_region through cd_install_props to material_param, which needs the values set by
 * prop_block_data; cd_init_properties therefore comes first.
 */
#include "material_param.h"

#include <cmath>
#include <cstring>

#include "errors.h"
#include "f_format.h"

RegionReal region_real;
RegionInt region_int;
thread_local CurrentDomain current_domain;
Data3d data_3d;
double delta_3d[9];

double elasticity(int i, int j, int k, int l) {
  // The indices are reversed to match the storage order, in which i varies fastest.
  return current_domain.elasticity_tensor[l - 1][k - 1][j - 1][i - 1];
}

void prop_block_data() {
  double pi = 4.0 * std::atan(1.0);
  data_3d = {1.0, pi, 2.0 * pi, 0.0};
  // Entries 0, 4 and 8 are the diagonal of a 3 by 3 unit matrix stored in one row.
  for (int k = 0; k < 9; ++k) delta_3d[k] = (k % 4 == 0) ? 1.0 : 0.0;
}

void cd_init_properties() {
  // Only the flags are cleared. Old constants stay in the tables, but cd_choose_region refuses
  // them until the region is defined again.
  std::memset(region_int.region_defined, 0, sizeof region_int.region_defined);
  prop_block_data();
}

void cd_region_properties(int region, double E, double nu) {
  if (!int_range_ok(region, 1, 40, "region", "cd_region_properties")) return;
  region_real.region_E[region - 1] = E;
  region_real.region_nu[region - 1] = nu;
  // The flag must be set before cd_choose_region, which rejects a region without it. Defining a
  // region also makes it the current one.
  region_int.region_defined[region - 1] = 1;
  cd_choose_region(region);
  cd_show_properties();
}

void cd_region_alpha(int region, double alpha) {
  if (!int_range_ok(region, 1, 40, "region", "cd_region_alpha")) return;
  region_real.region_alpha[region - 1] = alpha;
  cd_choose_region(region);
  cd_show_properties();
}

void cd_region_rho(int region, double rho) {
  if (!int_range_ok(region, 1, 40, "region", "cd_region_rho")) return;
  // Only the table changes here; the installed cur_rho follows when the region is next chosen.
  region_real.region_rho[region - 1] = rho;
}

// Gravity and the omega vector live in the calling thread's record and are not tied to a region,
// so choosing another region keeps them.
void cd_define_gravity(double g) { current_domain.gravity = g; }

void cd_define_omega(const double* w) {
  for (int i = 0; i < 3; ++i) current_domain.cur_omega[i] = w[i];
}

void cd_choose_region(int region) {
  if (!int_range_ok(region, 1, 40, "region", "cd_choose_region")) return;
  if (!int_positive(region_int.region_defined[region - 1], "region flag", "cd_choose_region"))
    return;
  int r = region - 1;
  // The order E, nu, rho, alpha is fixed by cd_install_props, which reads the values by position.
  double props[4] = {region_real.region_E[r], region_real.region_nu[r],
                     region_real.region_rho[r], region_real.region_alpha[r]};
  cd_install_props(region, props);
}

void cd_switch_to_region(int region) {
  // Skips the recomputation when the region is already installed. A thread's record starts with
  // region 0, so its first switch to a region from 1 to 40 does install it.
  if (region != current_domain.current_region) cd_choose_region(region);
}

void material_param(const double* props, double* c) {
  double E = props[0], nu = props[1];
  double pi = data_3d.pi, one = data_3d.one;
  double mu = E / (2.0 * (one + nu));
  // This is lambda plus mu. For E = 2.5 and nu = 0.25, mu is 1, lam_mu is 2 and lam is 1. At nu =
  // 0.5 the divisor is zero, so an incompressible material has no finite value here.
  double lam_mu = 2.0 * nu * mu / (one - 2.0 * nu) + mu;
  double lam = lam_mu - mu;
  double D = 8.0 * pi * mu * (lam + 2.0 * mu);
  double cc = mu / (4.0 * pi * (lam + 2.0 * mu));
  c[0] = cc;
  c[1] = 6.0 * mu * lam_mu / D;
  c[2] = (lam + 3.0 * mu) / D;
  c[3] = lam_mu / D;
  c[4] = 2.0 * mu * cc;
  c[5] = lam * cc;
  c[6] = 4.0 * mu * mu * lam_mu / D;
  c[7] = 2.0 * (lam - mu) * cc;
  c[8] = mu * mu;
  c[9] = 4.0 * mu / D;
  c[10] = 2.0 * lam / D;
  c[11] = 4.0 * (lam - mu) / D;
}

void cd_install_props(int region, const double* props) {
  CurrentDomain& d = current_domain;
  material_param(props, d.kernel_constants);
  d.cur_E = props[0];
  d.cur_nu = props[1];
  d.cur_rho = props[2];
  d.cur_alpha = props[3];
  // These are 8, 16 and 4 times pi, written out, so this part does not depend on data_3d as
  // material_param does.
  const double pi8 = 25.132741228718345, pi16 = 50.26548245743669, pi4 = 12.566370614359172;
  double nu = d.cur_nu;
  d.cur_G = d.cur_E / (2.0 * (1.0 + nu));
  d.c_uik = 1.0 / (pi16 * d.cur_G * (1.0 - nu));
  d.c_pik = -1.0 / (pi8 * (1.0 - nu));
  d.c_dijk = 1.0 / (pi8 * (1.0 - nu));
  d.c_sijk = 1.0 / (pi4 * (1.0 - nu));
  d.c_gik = 1.0 / (pi8 * d.cur_G);
  d.lap_g = d.lap_h = d.lap_del_g = d.lap_del_h = 1.0 / pi4;
  // Lambda divided by G, which lets the tensor below be built with G as a common factor. With E =
  // 2.5 and nu = 0.25, G and f are both 1, so E(1,1,1,1) is 3, while E(1,1,2,2) and E(1,2,1,2) are
  // 1.
  double f = 2.0 * nu / (1.0 - 2.0 * nu);
  auto delta = [](int a, int b) { return a == b ? 1.0 : 0.0; };
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k)
        for (int l = 0; l < 3; ++l)
          d.elasticity_tensor[l][k][j][i] =
              d.cur_G * (delta(i, k) * delta(j, l) + delta(i, l) * delta(j, k) +
                         f * delta(i, j) * delta(k, l));
  // cd_switch_to_region compares against this number, so it must name the region whose constants
  // were just installed.
  d.current_region = region;
}

void cd_show_properties() {
  const CurrentDomain& d = current_domain;
  (ListLine() << "  Material data for region " << d.current_region).print();
  (ListLine() << " ELASTICITY CONSTANTS ").print();
  (ListLine() << "    nu   " << d.cur_nu).print();
  (ListLine() << "    E    " << d.cur_E).print();
  (ListLine() << "    G    " << d.cur_G).print();
  (ListLine() << "    Uik  " << d.c_uik).print();
  (ListLine() << "    Pik  " << d.c_pik).print();
  (ListLine() << "    Dijk " << d.c_dijk).print();
  (ListLine() << "    Sijk " << d.c_sijk).print();
  (ListLine() << "    Gik  " << d.c_gik).print();
  (ListLine() << "    alpha" << d.cur_alpha).print();
  (ListLine() << "    g    " << d.gravity).print();
  (ListLine() << "    rho  " << d.cur_rho).print();
  (ListLine() << "    omega" << d.cur_omega[0] << d.cur_omega[1] << d.cur_omega[2]).print();
  (ListLine() << " LAPLACE CONSTANTS ").print();
  (ListLine() << "    G        " << d.lap_g).print();
  (ListLine() << "    H        " << d.lap_h).print();
  (ListLine() << "    DEL G    " << d.lap_del_g).print();
  (ListLine() << "    H        " << d.lap_del_h).print();
  (ListLine() << " Constitutive matrix E(ij)(kl)").print();
  // one line per pair (i,j), nine values along the pair (k,l); first index fastest
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      std::string line = " ";
      // Values are printed relative to G and so depend on nu alone: for nu = 0.25 the first row
      // reads 3 0 0 0 1 0 0 0 1.
      for (int l = 1; l <= 3; ++l)
        for (int k = 1; k <= 3; ++k) line += fmt_f(elasticity(i, j, k, l) / d.cur_G, 7, 4);
      out_line(line);
    }
}

void cd_set_domain_integration(const int* record) {
  for (int k = 0; k < 12; ++k) current_domain.domain_integration[k] = record[k];
}

void cd_define_1d_integration(int order) {
  int record[12];
  for (int k = 0; k < 12; ++k) record[k] = order;
  // The first entry stays 5 whatever the order: order 8 gives 5 followed by eleven eights.
  record[0] = 5;
  cd_set_domain_integration(record);
}
