// Assembly and total solve time of the in-memory LU solver on the unit cube
// under uniaxial tension, meshed with n x n four-node elements per face
// (150, 600 and 2400 elements), with assembly on one thread and on all
// cores (second argument; the 2400 elements also on 2 and 4 threads).
// One iteration each: the largest mesh has some 7,200 dense unknowns. The
// total solve also reports its time split into integration (the sparse part:
// scale, sparse rows and their elimination, collocation types; and the
// dense assembly, each also on its own, with its processor time over all
// threads), factorization and back-substitution, in seconds.
//
// The iterative solves (CGS and GMRES with the cluster preconditioner) of
// the 600- and 2400-element cubes run beside the LU factorization of the
// same matrix with the same BLAS: iterations, products with A, solve and
// preconditioner times, the time of one dense matrix-vector product, and
// the ratios
//   ratio_to_lu          iterative solve / LU solve
//   ratio_to_products    (solve - preconditioner) / (products x one product)
//   ratio_to_one_product (solve - preconditioner) / (iterations x one product)
// The column-file build's solve of the same matrix (16 MB buffer) is
// reported as ratio_column_file (its time over the in-memory solve).
//
// BM_CrackModel runs cge_zam -quad in the process on two crack models: the
// quadratic surface crack of bench/data (a semi-elliptical crack in a
// plate, 1,384 elements, 2,770 nodes) and the penny sample's cube with a
// penny of 48 front elements (built by kalv_penny_sample --refined), on 1,
// 4 and 8 threads (ZAM_NUM_THREADS and the BLAS threads the same). Each
// stage of the run is timed: the sparse part (with the reading of the
// command file), the integration (the dense part), the factorization, the
// back-substitution and the stresses with the result files, each in wall
// seconds (<stage>_s), processor seconds of all threads (<stage>_cpu_s)
// and of the calling thread (<stage>_main_cpu_s).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "DM.h"
#include "dense_blas.h"
#include "dense_coffs.h"
#include "direct.h"
#include "domain.h"
#include "field.h"
#include "field_dofs.h"
#include "iterative.h"
#include "material_param.h"
#include "mmf.h"
#include "ocit.h"
#include "precond.h"
#include "ZamMain.h"
#include "bench_peer.h"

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

const ZamBuild kLUBuild = {"cge_zam", ZAM_IN_MEMORY, ZAM_LU, 3e-8, 20.0, 10.0, 0.0, 0,
                           true, " mmf Error: Attempt to zeo a null array "};
const ZamBuild kIterativeBuild = {"cit_zam", ZAM_IN_MEMORY, ZAM_ITERATIVE, 3e-7, 12.0, 100.0,
                                  0.0, 3, false, " mmf Error: Attempt to zeo a null array "};

void build_cube(int n, const ZamBuild& build = kLUBuild) {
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

void sparse_part(int n, const ZamBuild& build = kLUBuild) {
  build_cube(n, build);
  determine_traction_scale();
  cd_sparse_part(1);
  cd_select_up_collocation();
}

// Assembly and stress recovery threads of a run (ZAM_NUM_THREADS).
void use_threads(int threads) { setenv("ZAM_NUM_THREADS", std::to_string(threads).c_str(), 1); }

double cpu_seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Processor seconds of every thread of the process so far.
double process_cpu_seconds() { return cpu_seconds(CLOCK_PROCESS_CPUTIME_ID); }

// Processor seconds of the calling thread so far.
double thread_cpu_seconds() { return cpu_seconds(CLOCK_THREAD_CPUTIME_ID); }

// The one-minute load average now.
double load_average() {
  double load[1] = {0.0};
  return getloadavg(load, 1) == 1 ? load[0] : -1.0;
}

// Besides the wall time: the processor time of all threads (cpu_s; its
// ratio to the wall time is the number of cores the assembly had, which on
// a busy machine falls short of the thread count), the processor time of
// the calling thread alone (main_cpu_s: with several threads the work no
// other thread can share, so main_cpu_s / cpu_s is the serial fraction)
// and the load average.
void BM_Assembly(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  use_threads(static_cast<int>(state.range(1)));
  double cpu = 0.0, main_cpu = 0.0;
  const double load = load_average();
  for (auto _ : state) {
    Quiet quiet;
    state.PauseTiming();
    sparse_part(n);
    state.ResumeTiming();
    const double start = process_cpu_seconds(), main_start = thread_cpu_seconds();
    cd_build_dense_part(0);
    cd_build_dense_tract();
    cpu += process_cpu_seconds() - start;
    main_cpu += thread_cpu_seconds() - main_start;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["elements"] = 6 * n * n;
  state.counters["threads"] = static_cast<double>(state.range(1));
  state.counters["cpu_s"] = cpu / runs;
  state.counters["main_cpu_s"] = main_cpu / runs;
  state.counters["load"] = load;
}

// The sparse part alone (scale, sparse rows and their elimination, the
// columns of its transform, the dense matrix cleared, collocation types) on
// one thread or all cores (second argument): wall seconds, processor
// seconds of all threads (cpu_s) and of the calling thread alone
// (main_cpu_s, the serial part: the factorization and the taking-in of the
// transform's columns).
void BM_SparsePart(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  use_threads(static_cast<int>(state.range(1)));
  double cpu = 0.0, main_cpu = 0.0;
  for (auto _ : state) {
    Quiet quiet;
    state.PauseTiming();
    build_cube(n);
    state.ResumeTiming();
    const double start = process_cpu_seconds(), main_start = thread_cpu_seconds();
    determine_traction_scale();
    cd_sparse_part(1);
    cd_select_up_collocation();
    cpu += process_cpu_seconds() - start;
    main_cpu += thread_cpu_seconds() - main_start;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["elements"] = 6 * n * n;
  state.counters["threads"] = static_cast<double>(state.range(1));
  state.counters["cpu_s"] = cpu / runs;
  state.counters["main_cpu_s"] = main_cpu / runs;
  state.counters["load"] = load_average();
}

double seconds_since(std::chrono::steady_clock::time_point& start) {
  const auto now = std::chrono::steady_clock::now();
  const double s = std::chrono::duration<double>(now - start).count();
  start = now;
  return s;
}

void BM_TotalSolve(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  use_threads(static_cast<int>(state.range(1)));
  double sparse = 0.0, assembly = 0.0, factorization = 0.0, backsub = 0.0;
  double sparse_cpu = 0.0, assembly_cpu = 0.0;
  for (auto _ : state) {
    Quiet quiet;
    state.PauseTiming();
    build_cube(n);
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    double cpu_start = process_cpu_seconds();
    determine_traction_scale();
    cd_sparse_part(1);
    cd_select_up_collocation();
    sparse += seconds_since(start);
    sparse_cpu += process_cpu_seconds() - cpu_start;
    cpu_start = process_cpu_seconds();
    cd_build_dense_part(0);
    cd_build_dense_tract();
    assembly += seconds_since(start);
    assembly_cpu += process_cpu_seconds() - cpu_start;
    if (cd_factor() != 0) state.SkipWithError("dense factorization failed");
    factorization += seconds_since(start);
    if (cd_backsub() != 0 || cd_retrieve(1) != 0) state.SkipWithError("dense solve failed");
    backsub += seconds_since(start);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["elements"] = 6 * n * n;
  state.counters["sparse_part_s"] = sparse / runs;
  state.counters["sparse_part_cpu_s"] = sparse_cpu / runs;
  state.counters["assembly_s"] = assembly / runs;
  state.counters["assembly_cpu_s"] = assembly_cpu / runs;
  state.counters["integration_s"] = (sparse + assembly) / runs;
  state.counters["factorization_s"] = factorization / runs;
  state.counters["backsub_s"] = backsub / runs;
  state.counters["threads"] = static_cast<double>(state.range(1));
  state.counters["load"] = load_average();
}

// Runs f with the working directory in a fresh temporary directory (where
// the column file goes), which is removed afterwards.
template <class F>
void in_temporary_directory(F f) {
  char name[] = "/tmp/zam_bench_XXXXXX";
  if (!mkdtemp(name)) return;
  const int back = open(".", O_RDONLY | O_DIRECTORY);
  if (chdir(name) == 0) {
    f();
    unlink("coef.dat");
    unlink("fort.50");
    if (fchdir(back) != 0) std::perror("fchdir");
  }
  close(back);
  rmdir(name);
}

void BM_IterativeSolve(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int code = static_cast<int>(state.range(1));
  double solve = 0.0, precond = 0.0, lu = 0.0, product = 0.0, column_file = 0.0;
  double iterations = 0.0, products = 0.0, order = 0.0;
  for (auto _ : state) {
    in_temporary_directory([&] {
      Quiet quiet;
      state.PauseTiming();
      sparse_part(n, kIterativeBuild);
      cd_build_dense_part(0);
      cd_build_dense_tract();
      const int m = mmf.eqns;
      order = m;
      const std::vector<double> A(mmf.A.begin(), mmf.A.end());
      std::vector<double> b(mmf.case_b.begin() + m, mmf.case_b.begin() + 2 * m);
      for (int e = 0; e < m; ++e) b[static_cast<size_t>(e)] += mmf.case_b[static_cast<size_t>(e)];
      state.ResumeTiming();

      auto start = std::chrono::steady_clock::now();
      if (gm_iterative_solve(code) != 0) state.SkipWithError("iterative solve failed");
      solve += seconds_since(start);
      state.PauseTiming();
      iterations += it_iterations;
      products += static_cast<double>(it_products);

      // the preconditioner alone
      it_A = A.data();
      storage_A = 0;
      start = std::chrono::steady_clock::now();
      formulate_preconditioner(m);
      precond += seconds_since(start);

      // one product y = A x on level-2 BLAS (the best of five)
      std::vector<double> x(b), y(b.size());
      double best = 1e30;
      for (int k = 0; k < 5; ++k) {
        start = std::chrono::steady_clock::now();
        std::fill(y.begin(), y.end(), 0.0);
        dense_blas::gemv_add(m, m, A.data(), m, x.data(), y.data());
        best = std::min(best, seconds_since(start));
      }
      product += best;

      // LU of the same matrix
      std::vector<double> a(A), rhs(b);
      std::vector<int> pivot(static_cast<size_t>(m));
      int status = 0;
      start = std::chrono::steady_clock::now();
      dgefab(a.data(), m, m, pivot.data(), status);
      ge_backsub(a.data(), m, m, pivot.data(), rhs.data(), 1, m);
      lu += seconds_since(start);

      // the column-file build on the same matrix
      zam_build.storage = ZAM_OUT_OF_CORE;
      zam_build.default_buffer_bytes = 16000000.0;
      oc_reset();
      oc_open(m);
      PutnCol(0, m, m, A.data());
      std::vector<double> x0(static_cast<size_t>(m)), cb(b);
      start = std::chrono::steady_clock::now();
      if (iterative_solution_cases(code, m, nullptr, x0.data(), cb.data(), 1, m, true) != 0)
        state.SkipWithError("column-file solve failed");
      column_file += seconds_since(start);
      oc_reset();
      zam_build.storage = ZAM_IN_MEMORY;
      zam_build.default_buffer_bytes = 0.0;
      state.ResumeTiming();
    });
  }
  const double runs = static_cast<double>(state.iterations());
  solve /= runs, precond /= runs, lu /= runs, product /= runs, column_file /= runs;
  iterations /= runs, products /= runs;
  state.counters["elements"] = 6 * n * n;
  state.counters["unknowns"] = order;
  state.counters["iterations"] = iterations;
  state.counters["products"] = products;
  state.counters["solve_s"] = solve;
  state.counters["preconditioner_s"] = precond;
  state.counters["product_s"] = product;
  state.counters["lu_s"] = lu;
  state.counters["column_file_s"] = column_file;
  state.counters["ratio_to_lu"] = solve / lu;
  state.counters["ratio_to_products"] = (solve - precond) / (products * product);
  state.counters["ratio_to_one_product"] = (solve - precond) / (iterations * product);
  state.counters["ratio_column_file"] = column_file / solve;
}

// The crack models, each made once in a folder of its own: the command
// file's base name there, empty when it could not be made.
struct CrackModel {
  kb::PeerDir dir{"zam_crack_bench"};
  std::string base;
};

CrackModel& surface_crack() {
  static CrackModel model;
  static bool made = false;
  if (!made && !model.dir.path.empty()) {
    made = true;
    double cpu = 0.0;
    if (kb::peer_run({"gzip", "-dc", KALV_BENCH_DATA_DIR "/surface_crack_quad.zam.gz"},
                     model.dir.path, model.dir.path + "/surface_crack_quad.zam", &cpu) == 0)
      model.base = "surface_crack_quad";
  }
  return model;
}

CrackModel& penny_48() {
  static CrackModel model;
  static bool made = false;
  if (!made && !model.dir.path.empty()) {
    made = true;
    namespace fs = std::filesystem;
    std::error_code error;
    for (const char* name : {"block.dat", "steel.mat"})
      fs::copy_file(fs::path(KALV_DATA_DIR "/penny") / name, fs::path(model.dir.path) / name,
                    error);
    double cpu = 0.0;
    if (!error && kb::peer_run({KALV_PENNY_SAMPLE, "--refined", model.dir.path, "48", "1"},
                               model.dir.path, model.dir.path + "/build.log", &cpu) == 0)
      model.base = "block";
  }
  return model;
}

// The stage clock of BM_CrackModel: wall, process and calling-thread
// processor seconds at the last stage end, and each stage's share.
struct StageClock {
  std::chrono::steady_clock::time_point wall;
  double cpu = 0.0, main_cpu = 0.0;
  std::array<double, 5> wall_s{}, cpu_s{}, main_cpu_s{};
  void start() {
    wall = std::chrono::steady_clock::now();
    cpu = process_cpu_seconds();
    main_cpu = thread_cpu_seconds();
  }
};
StageClock stage_clock;

void end_stage(ZamStage stage) {
  const size_t k = static_cast<size_t>(stage);
  const double cpu = process_cpu_seconds(), main_cpu = thread_cpu_seconds();
  stage_clock.wall_s[k] += seconds_since(stage_clock.wall);
  stage_clock.cpu_s[k] += cpu - stage_clock.cpu;
  stage_clock.main_cpu_s[k] += main_cpu - stage_clock.main_cpu;
  stage_clock.cpu = cpu;
  stage_clock.main_cpu = main_cpu;
}

// Arguments: the model (0 the quadratic surface crack, 1 the penny of 48
// front elements) and the threads.
void BM_CrackModel(benchmark::State& state) {
  CrackModel& model = state.range(0) == 0 ? surface_crack() : penny_48();
  if (model.base.empty()) {
    state.SkipWithError("the crack model could not be made");
    return;
  }
  const int threads = static_cast<int>(state.range(1));
  use_threads(threads);
  const int blas_threads = dense_blas::library_threads();
  dense_blas::set_library_threads(threads);
  const double load_before = load_average();
  stage_clock = StageClock{};
  zam_stage_end = end_stage;
  const int back = open(".", O_RDONLY | O_DIRECTORY);
  for (auto _ : state) {
    if (chdir(model.dir.path.c_str()) != 0) {
      state.SkipWithError("cannot enter the model folder");
      break;
    }
    Quiet quiet;
    zam_build = kLUBuild;
    ZamArgs args;
    zam_default_args(args);
    args.element_order = 102;  // -quad
    args.suffix = 'q';
    set_file_name(in_zam, model.base);
    initialize_zam();
    stage_clock.start();
    if (!process_commands(args)) state.SkipWithError("the solve failed");
  }
  zam_stage_end = nullptr;
  dense_blas::set_library_threads(blas_threads);  // the other benchmarks' count
  if (fchdir(back) != 0) std::perror("fchdir");
  close(back);
  const double runs = static_cast<double>(state.iterations());
  static const char* const names[5] = {"sparse_part", "integration", "factorization", "backsub",
                                       "stresses"};
  for (size_t k = 0; k < 5; ++k) {
    const std::string name = names[k];
    state.counters[name + "_s"] = stage_clock.wall_s[k] / runs;
    state.counters[name + "_cpu_s"] = stage_clock.cpu_s[k] / runs;
    state.counters[name + "_main_cpu_s"] = stage_clock.main_cpu_s[k] / runs;
  }
  state.counters["elements"] = field_int1.n_elements;
  state.counters["unknowns"] = mmf.eqns;
  state.counters["threads"] = threads;
  state.counters["load_before"] = load_before;
  state.counters["load"] = load_average();
}
BENCHMARK(BM_CrackModel)
    ->ArgsProduct({{0, 1}, {1, 4, 8}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// mesh divisions n, and one thread or all cores; the largest mesh also on
// the powers of two between
void sizes_and_threads(benchmark::internal::Benchmark* b) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<int> counts = {1};
  for (int threads = 2; threads < cores; threads *= 2) counts.push_back(threads);
  if (cores > 1) counts.push_back(cores);
  for (int n : {5, 10, 20})
    for (int threads : counts)
      if (threads == 1 || threads == cores || n == 20) b->Args({n, threads});
}
BENCHMARK(BM_Assembly)->Apply(sizes_and_threads)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_TotalSolve)->Apply(sizes_and_threads)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_SparsePart)->Apply(sizes_and_threads)->Iterations(1)->Unit(benchmark::kSecond);
// CGS (3) and GMRES (4) on 600 and 2400 elements
BENCHMARK(BM_IterativeSolve)
    ->Args({10, 3})
    ->Args({10, 4})
    ->Args({20, 3})
    ->Args({20, 4})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
