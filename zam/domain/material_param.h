// Regions 1..40 with their isotropic material constants, the installed
// region's derived kernel constants and the domain-wide load settings.
#pragma once

struct RegionReal {
  double region_E[40];
  double region_nu[40];
  double region_rho[40];
  double region_alpha[40];
};
struct RegionInt {
  int region_defined[40];
};

struct CurrentDomain {
  double kernel_constants[12];
  double cur_E, cur_nu, cur_G;
  double c_pik, c_dijk, c_sijk;
  int domain_id;
  int domain_integration[12];  // pair f-1: far-field Gauss order, second value
  int current_region;
  double gravity;
  double cur_rho;
  double cur_omega[3];
  double c_uik;
  double lap_g, lap_h, lap_del_g, lap_del_h;
  double cur_alpha;
  double c_gik;
  double elasticity_tensor[3][3][3][3];  // [l][k][j][i] holds E(i,j,k,l)
};

struct Data3d {
  double one, pi, two_pi, zero;
};

extern RegionReal region_real;
extern RegionInt region_int;
extern thread_local CurrentDomain current_domain;  // per thread, like the current element
extern Data3d data_3d;
extern double delta_3d[9];

// E(i,j,k,l) of the installed region, indices 1..3.
double elasticity(int i, int j, int k, int l);

void prop_block_data();
void cd_init_properties();
void cd_region_properties(int region, double E, double nu);
void cd_region_alpha(int region, double alpha);
void cd_region_rho(int region, double rho);
void cd_define_gravity(double g);
void cd_define_omega(const double* w);
void cd_choose_region(int region);
void cd_switch_to_region(int region);
void cd_install_props(int region, const double* props);  // E, nu, rho, alpha
void material_param(const double* props, double* constants);
void cd_show_properties();
void cd_set_domain_integration(const int* record);
void cd_define_1d_integration(int order);
