// Assembly and total solve time of the in-memory LU solver on the unit cube
// under uniaxial tension, meshed with n x n four-node elements per face
// (150, 600 and 2400 elements). One iteration each: the largest mesh has
// some 7,200 dense unknowns. The total solve also reports its time split
// into integration (sparse part and dense assembly), factorization and
// back-substitution, in seconds.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <tuple>

#include "dense_coffs.h"
#include "domain.h"
#include "field_dofs.h"
#include "material_param.h"
#include "ZamMain.h"

namespace {

// Standard output of the solver goes to /dev/null while it lives.
struct Quiet {
  int saved;
  Quiet() {
    std::fflush(stdout);
    saved = dup(1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~Quiet() {
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
  }
};

// One face of the cube: fixed axis and value, in-plane axes a and b with
// a x b the outward normal, and the condition kinds and values of its slots.
struct Face {
  int fixed;
  int at;
  int a, b;
  int kinds[3];
  double values[3];
};
const Face kFaces[6] = {
    {2, 0, 1, 0, {8, 4, 4}, {0, 0, 0}}, {2, 1, 0, 1, {4, 4, 4}, {0, 0, 10}},
    {1, 0, 0, 2, {8, 4, 4}, {0, 0, 0}}, {1, 1, 2, 0, {4, 4, 4}, {0, 0, 0}},
    {0, 0, 2, 1, {8, 4, 4}, {0, 0, 0}}, {0, 1, 1, 2, {4, 4, 4}, {0, 0, 0}},
};

void build_cube(int n) {
  static const ZamBuild build = {"cge_zam", ZAM_IN_MEMORY, ZAM_LU, 3e-8, 20.0, 10.0, 0.0, 0,
                                 true, " mmf Error: Attempt to zeo a null array "};
  zam_build = build;
  initialize_zam();
  cd_clear_domain(0);
  cd_region_properties(1, 1000.0, 0.25);
  std::map<std::tuple<int, int, int>, int> ids;
  auto node = [&](int g[3]) {
    auto key = std::make_tuple(g[0], g[1], g[2]);
    auto it = ids.find(key);
    if (it != ids.end()) return it->second;
    int id = static_cast<int>(ids.size()) + 1;
    ids[key] = id;
    double xyz[3] = {double(g[0]) / n, double(g[1]) / n, double(g[2]) / n};
    cd_define_node(id, xyz);
    return id;
  };
  int element = 0;
  for (const Face& f : kFaces)
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        int corners[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
        int list[4];
        for (int c = 0; c < 4; ++c) {
          int g[3];
          g[f.fixed] = f.at * n;
          g[f.a] = corners[c][0];
          g[f.b] = corners[c][1];
          list[c] = node(g);
        }
        cd_define_element(++element, 4, list);
        cd_element_regions(element, 1, 0);
        for (int slot = 1; slot <= 4; ++slot)
          for (int axis = 1; axis <= 3; ++axis)
            cd_simple_bc(element, slot, axis, f.kinds[axis - 1], f.values[axis - 1]);
      }
  int errors = 0;
  cd_finish_domain(errors);
}

void sparse_part(int n) {
  build_cube(n);
  determine_traction_scale();
  cd_sparse_part(1);
  cd_select_up_collocation();
}

void BM_Assembly(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Quiet quiet;
    state.PauseTiming();
    sparse_part(n);
    state.ResumeTiming();
    cd_build_dense_part(0);
    cd_build_dense_tract();
  }
  state.counters["elements"] = 6 * n * n;
}

double seconds_since(std::chrono::steady_clock::time_point& start) {
  const auto now = std::chrono::steady_clock::now();
  const double s = std::chrono::duration<double>(now - start).count();
  start = now;
  return s;
}

void BM_TotalSolve(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double integration = 0.0, factorization = 0.0, backsub = 0.0;
  for (auto _ : state) {
    Quiet quiet;
    state.PauseTiming();
    build_cube(n);
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    determine_traction_scale();
    cd_sparse_part(1);
    cd_select_up_collocation();
    cd_build_dense_part(0);
    cd_build_dense_tract();
    integration += seconds_since(start);
    if (cd_factor() != 0) state.SkipWithError("dense factorization failed");
    factorization += seconds_since(start);
    if (cd_backsub() != 0 || cd_retrieve(1) != 0) state.SkipWithError("dense solve failed");
    backsub += seconds_since(start);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["elements"] = 6 * n * n;
  state.counters["integration_s"] = integration / runs;
  state.counters["factorization_s"] = factorization / runs;
  state.counters["backsub_s"] = backsub / runs;
}

BENCHMARK(BM_Assembly)->Arg(5)->Arg(10)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_TotalSolve)->Arg(5)->Arg(10)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
