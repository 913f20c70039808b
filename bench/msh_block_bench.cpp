// Structured volume meshing of an n x n x n block (n^3 bricks, to 10^6):
// msh3d_sdm_trimap on the unit cube whose sides carry n x n quadrilaterals,
// timed alone (the five-level model is built once per size, outside the
// timing, and the volume mesh deleted between runs). It should grow
// near-linearly with the bricks (10x the bricks in at most 15x the time).
// Counters: bricks, bricks per second, and `nonpositive`, the bricks with a
// corner Jacobian <= 0 (0 expected). Beside it Gmsh's transfinite volume
// of the same block (recombined into hexahedra, one thread, run as a
// program: its time includes start-up and writing the mesh), when gmsh is
// installed (scripts/install-deps.sh --bench).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Err/err.h"
#include "Gas/gas.h"
#include "Msh/msh3d.h"
#include "Red/red.h"
#include "Sas/sas.h"
#include "Utl/utl_echo.h"
#include "support/geo_models.h"
#include "support/mesh_check_volume.h"
#include "support/msh_block_fixtures.h"
#include "support/run_program.h"

namespace {

void BM_Block(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  err_kalv();
  err_report_control(0, 0, 0);
  kt::geo_init();
  gas_InitMSH();
  kt::MbModel M = kt::mb_block_build(kt::mb_block_box({0, 0, 0}, {1, 1, 1}, n, n, n));
  Region* r = kt::mb_block_region(M);
  if (!M.ok || r == nullptr) {
    state.SkipWithError("the block model could not be built");
    kt::geo_clear();
    return;
  }
  // One run before the timing: it grows the heap to the mesh's size (the
  // first run pays for that, about ten times the time at 10^6 bricks) and
  // gives the brick count with a nonpositive corner Jacobian.
  int nonpositive = -1;
  {
    float tol = 0;
    if (msh3d_sdm_trimap(&tol, r, 0, nullptr) == 1) {
      mshMesh3dHandle h = nullptr;
      gas_GetMSH(static_cast<int>(sas_sdm_region(GET_FEMDOMAIN_NUM, sas_w(r->a_ptr))), &h);
      nonpositive = kt::check_volume_mesh(*h).nonpositive;
      msh3d_delete(r);
    }
  }
  for (auto _ : state) {
    float tol = 0;
    int ok = msh3d_sdm_trimap(&tol, r, 0, nullptr);
    state.PauseTiming();
    if (ok != 1) {
      state.SkipWithError("msh3d_sdm_trimap failed");
      break;
    }
    msh3d_delete(r);
    state.ResumeTiming();
  }
  const double bricks = double(n) * n * n;
  state.counters["bricks"] = bricks;
  state.counters["bricks_per_s"] = benchmark::Counter(bricks, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["nonpositive"] = nonpositive;
  gas_InitMSH();
  kt::geo_clear();
  err_reset();
}

bool installed(const char* prog) {
  const char* path = std::getenv("PATH");
  std::stringstream ss(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(ss, dir, ':'))
    if (!dir.empty() && access((dir + "/" + prog).c_str(), X_OK) == 0) return true;
  return false;
}

void BM_GmshBlock(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!installed("gmsh")) {
    state.SkipWithError("gmsh is not installed (scripts/install-deps.sh --bench installs it)");
    return;
  }
  char tmpl[] = "/tmp/kalv_block_XXXXXX";
  const char* dir = mkdtemp(tmpl);
  if (dir == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string geo = std::string(dir) + "/block.geo", out = std::string(dir) + "/block.msh";
  {
    std::ofstream f(geo);
    f << "N = " << n << ";\n"
      << "Point(1)={0,0,0}; Point(2)={1,0,0}; Point(3)={1,1,0}; Point(4)={0,1,0};\n"
      << "Point(5)={0,0,1}; Point(6)={1,0,1}; Point(7)={1,1,1}; Point(8)={0,1,1};\n"
      << "Line(1)={1,2}; Line(2)={2,3}; Line(3)={3,4}; Line(4)={4,1};\n"
      << "Line(5)={5,6}; Line(6)={6,7}; Line(7)={7,8}; Line(8)={8,5};\n"
      << "Line(9)={1,5}; Line(10)={2,6}; Line(11)={3,7}; Line(12)={4,8};\n"
      << "Curve Loop(1)={1,2,3,4}; Plane Surface(1)={1};\n"
      << "Curve Loop(2)={5,6,7,8}; Plane Surface(2)={2};\n"
      << "Curve Loop(3)={1,10,-5,-9}; Plane Surface(3)={3};\n"
      << "Curve Loop(4)={2,11,-6,-10}; Plane Surface(4)={4};\n"
      << "Curve Loop(5)={3,12,-7,-11}; Plane Surface(5)={5};\n"
      << "Curve Loop(6)={4,9,-8,-12}; Plane Surface(6)={6};\n"
      << "Surface Loop(1)={1,2,3,4,5,6}; Volume(1)={1};\n"
      << "Transfinite Curve{1:12} = N+1;\n"
      << "Transfinite Surface{1:6}; Recombine Surface{1:6};\n"
      << "Transfinite Volume{1}; Recombine Volume{1};\n";
  }
  for (auto _ : state) {
    kt::RunOptions opt;
    opt.timeout_s = 500;
    auto t0 = std::chrono::steady_clock::now();
    kt::RunResult rr = kt::run_program({"gmsh", geo, "-3", "-nt", "1", "-format", "msh2", "-o", out}, opt);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (rr.exit_code != 0) {
      state.SkipWithError("gmsh failed");
      break;
    }
  }
  const double bricks = double(n) * n * n;
  state.counters["bricks"] = bricks;
  state.counters["bricks_per_s"] = benchmark::Counter(bricks, benchmark::Counter::kIsIterationInvariantRate);
  std::remove(geo.c_str());
  std::remove(out.c_str());
  rmdir(dir);
}

}  // namespace

BENCHMARK(BM_Block)->Arg(10)->Arg(22)->Arg(46)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GmshBlock)->Arg(10)->Arg(22)->Arg(46)->Arg(100)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
