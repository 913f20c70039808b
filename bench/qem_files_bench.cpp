// The model files: writing and reading the ASCII (".mod") and binary
// (".qem") forms of a model of n planar patches, reading with the duplicate
// patch test (each patch against the model so far) and without it (as a
// model file is read). Both readers should grow about linearly with n,
// with the test too (it looks only at the patches near the new one).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "qem/Gobj/plnpatch.h"
#include "qem/Gobj/qemobject.h"
#include "qem/Gobj/qemparse.h"
#include "qem/Gobj/qemxdr.h"

namespace {

// Times full passes over a model file on disk, with one set-up shared by the four kinds of run.
// Each benchmark first builds a flat sheet of unit squares as its source model; the writers keep
// that model and rewrite the file on every pass, while the readers save it once, free it, and load
// the file into a new model on every pass. The file is removed at the end, and the patch count is
// handed over for the growth fit.
OdcObject model_of(int n) {
  OdcObject m = static_cast<OdcObject>(OdcSendFactoryMsg(QemObjectClass, "new"));
  for (int i = 0; i < n; ++i) {
    // Rows of 300 squares: patch 301 has its first corner at (1, 1). No two patches coincide, so a
    // duplicate test has none to drop.
    const float x = float(i % 300), y = float(i / 300);
    GeoPoint v[4] = {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}};
    std::string name = "f";
    name += std::to_string(i);
    OdcSendMsg(m, "addSurface",
               OdcSendFactoryMsg(PlnPatchClass, "new", 4, OdcPtrArg(v), OdcPtrArg(name.c_str())));
  }
  return m;
}

std::string temp_path(const char* suffix) {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. The name is fixed, so two runs at once in one directory would
  // overwrite each other's files.
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/qem_files_bench" + suffix;
}

void BM_WriteMod(benchmark::State& state) {
  OdcObject m = model_of(int(state.range(0)));
  const std::string path = temp_path(".mod");
  for (auto _ : state) {
    // Mode "w" empties the file, so every pass writes the whole model; closing it inside the loop
    // counts the final flush too.
    FILE* f = std::fopen(path.c_str(), "w");
    OdcSendMsg(m, "script", OdcPtrArg(f));
    std::fclose(f);
  }
  OdcSendMsg(m, "free");
  std::remove(path.c_str());
  state.SetComplexityN(state.range(0));
}

void read_mod(benchmark::State& state, int from_file) {
  OdcObject src = model_of(int(state.range(0)));
  const std::string path = temp_path(".mod");
  FILE* f = std::fopen(path.c_str(), "w");
  OdcSendMsg(src, "script", OdcPtrArg(f));
  std::fclose(f);
  OdcSendMsg(src, "free");
  // A global switch: 1 reads without the duplicate patch test, 0 with it. It goes back to 0 after
  // the loop so that later benchmarks do not inherit it.
  model_from_file = from_file;
  for (auto _ : state) {
    OdcObject m = static_cast<OdcObject>(OdcSendFactoryMsg(QemObjectClass, "new"));
    QemModel client = {m, 0, 0, 0};
    QemStartRead(m);
    benchmark::DoNotOptimize(ParseFile(path.c_str(), &client));
    QemEndRead();
    OdcSendMsg(m, "free");
  }
  model_from_file = 0;
  std::remove(path.c_str());
  state.SetComplexityN(state.range(0));
}
void BM_ReadMod(benchmark::State& state) { read_mod(state, 1); }
void BM_ReadModDuplicateTests(benchmark::State& state) { read_mod(state, 0); }

void BM_WriteQem(benchmark::State& state) {
  OdcObject m = model_of(int(state.range(0)));
  const std::string path = temp_path(".qem");
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "wb");
    benchmark::DoNotOptimize(qem_xdr_output(m, f));
    std::fclose(f);
  }
  OdcSendMsg(m, "free");
  std::remove(path.c_str());
  state.SetComplexityN(state.range(0));
}

void BM_ReadQem(benchmark::State& state) {
  OdcObject src = model_of(int(state.range(0)));
  const std::string path = temp_path(".qem");
  FILE* f = std::fopen(path.c_str(), "wb");
  qem_xdr_output(src, f);
  std::fclose(f);
  OdcSendMsg(src, "free");
  for (auto _ : state) {
    OdcObject m = static_cast<OdcObject>(OdcSendFactoryMsg(QemObjectClass, "new"));
    FILE* in = std::fopen(path.c_str(), "rb");
    benchmark::DoNotOptimize(qem_xdr_input(m, in));
    std::fclose(in);
    // Freeing the model is timed along with the read.
    OdcSendMsg(m, "free");
  }
  std::remove(path.c_str());
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_WriteMod)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ReadMod)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ReadModDuplicateTests)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_WriteQem)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ReadQem)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
