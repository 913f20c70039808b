// Kernel evaluation rate of the solver: far-field integration of one
// quadratic element against one field point for the displacement-equation
// (9 components per node) and traction-equation (27) kernel families, with
// far orders 4 to 24. Items are Gauss points; their rate should stay about
// flat across orders.
#include <benchmark/benchmark.h>

#include <vector>

#include "element.h"
#include "material_param.h"
#include "mechanics.h"
#include "tol.h"

namespace {

void setup(int order) {
  prop_block_data();
  double props[4] = {200.0, 0.3, 1.0, 1e-5};
  cd_install_props(1, props);
  set_quarter_point_flag(1, 0.3, 0.25);
  cd_define_1d_integration(order);
  double largest = 2.0, tol;
  cd_setup_geometric_tol(largest, tol);
  const double q8[24] = {-1, -1, 0.1, 1, -1, 0, 1, 1, -0.1, -1, 1, 0,
                         0, -1, 0.2, 1, 0, 0, 0, 1, 0.1, -1, 0, -0.1};
  ce_define_staggered_element(FAMILY_Q8, q8, 8);
  ce_reset_far_order(order);
}

template <void (*Far)(const double*, double*, double*), int M>
void BM_Far(benchmark::State& state) {
  setup(static_cast<int>(state.range(0)));
  const double x[3] = {0.3, 2.5, 1.0};
  std::vector<double> first(8 * M), second(8 * M);
  for (auto _ : state) {
    Far(x, first.data(), second.data());
    benchmark::DoNotOptimize(second.data());
  }
  state.SetItemsProcessed(state.iterations() * ce_int.ce_ngauss);
}

BENCHMARK_TEMPLATE(BM_Far, ce_far_pik, 9)->Arg(4)->Arg(8)->Arg(24);
BENCHMARK_TEMPLATE(BM_Far, ce_far_sijk, 27)->Arg(4)->Arg(8)->Arg(24);

}  // namespace
