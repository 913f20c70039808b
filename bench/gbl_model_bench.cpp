// The model file over models of 10^4, 10^5 and 10^6 mesh faces (an n x n
// quadrilateral mesh in the unit square): writing, reading into a reset
// program, and the "-in" batch conversion from the binary to the ASCII
// form. The time per mesh face ("per_face") should stay within 2x across
// the sizes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "Gbl/gbl_batch.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_state.h"
#include "Utl/utl_echo.h"
#include "red_bench_models.h"

namespace {

std::string temp_base() {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp ? tmp : "/tmp") + "/gbl_model_bench_" + std::to_string(getpid());
}

// A fresh program holding the n x n mesh.
bool model(int n) {
  batch_run = 1;
  print_echo = 0;
  gbl_kalvinit();
  if (!red_bench::quad_mesh_square(n)) return false;
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  return true;
}

void per_face(benchmark::State& state, int n) {
  const double faces = static_cast<double>(n) * n;
  state.counters["faces"] = faces;
  state.counters["per_face"] =
      benchmark::Counter(faces, benchmark::Counter::kIsIterationInvariantRate |
                                    benchmark::Counter::kInvert);
}

void BM_WriteModel(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!model(n)) {
    state.SkipWithError("the mesh was refused");
    return;
  }
  const std::string path = temp_base() + ".fys";
  for (auto _ : state)
    if (!gbl_write_fys(path.c_str(), "", 0)) state.SkipWithError("write failed");
  std::remove(path.c_str());
  std::remove((path + ".bck").c_str());
  per_face(state, n);
}

void BM_ReadModel(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string path = temp_base() + ".fys";
  if (!model(n) || !gbl_write_fys(path.c_str(), "", 0)) {
    state.SkipWithError("no model file");
    return;
  }
  for (auto _ : state) {
    gbl_kalvreset();
    int version[2];
    if (!gbl_read_fys(path.c_str(), version, 0)) state.SkipWithError("read failed");
  }
  std::remove(path.c_str());
  per_face(state, n);
}

void BM_BatchIn(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string in = temp_base() + ".fys", out = temp_base() + ".afys";
  if (!model(n) || !gbl_write_fys(in.c_str(), "", 0)) {
    state.SkipWithError("no model file");
    return;
  }
  std::string words[] = {"kalvern", "-in", in, "-out", out};
  char* argv[5];
  for (int i = 0; i < 5; ++i) argv[i] = words[i].data();
  for (auto _ : state)
    if (!gbl_kalv_batch_read_write(5, argv)) state.SkipWithError("-in failed");
  for (const std::string& p : {in, out, out + ".bck"}) std::remove(p.c_str());
  per_face(state, n);
}

BENCHMARK(BM_WriteModel)->Arg(100)->Arg(317)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReadModel)->Arg(100)->Arg(317)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BatchIn)->Arg(100)->Arg(317)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
