// The attribute section of the model file: writing and reading 10^5 and
// 10^6 attribute blocks (vertices of the SDM level, each with its entity
// block and its level block linked up to another vertex) in binary and
// ASCII form, together with the topology section they belong to. Items
// are blocks; the byte rate is that of both sections.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Red/red.h"
#include "Sas/sas.h"

namespace {

int quiet(int, intptr_t, intptr_t) { return 1; }

void build(int blocks) {
  sas_init();
  red_kalvcurr = quiet;
  auto* m = static_cast<Model*>(red_make(MODEL));
  m->a_ptr = att_instance(MODEL, m);
  Vertex* prev = nullptr;
  for (int k = 0; k + 1 < blocks; k += 2) {
    auto* v = static_cast<Vertex*>(red_make(VERTEX));
    v->a_ptr = att_instance(VERTEX, v);
    sas_vertex(MAKE_SDM_VERTEX, sas_w(v->a_ptr));
    float xyz[3] = {static_cast<float>(k), 0.5f, -1.0f};
    sas_vertex(SET_XYZ, sas_w(v->a_ptr), sas_w(xyz));
    if (prev != nullptr) sas_sdm_vertex(SET_D_UPPTR, sas_w(v->a_ptr), VERTEX, sas_w(prev));
    prev = v;
  }
}

std::string write_all(int ascii) {
  char* buf = nullptr;
  std::size_t size = 0;
  FILE* fp = open_memstream(&buf, &size);
  att_mark();
  int ok = red_mem_write(fp, ascii) && att_write(fp, ascii);
  std::fclose(fp);
  std::string out(buf, size);
  std::free(buf);
  return ok ? out : std::string();
}

void BM_SasWrite(benchmark::State& state) {
  int ascii = static_cast<int>(state.range(1));
  build(static_cast<int>(state.range(0)));
  std::size_t bytes = write_all(ascii).size();
  if (bytes == 0) state.SkipWithError("writing failed");
  for (auto _ : state) {
    FILE* fp = std::fopen("/dev/null", "wb");
    att_mark();
    if (!red_mem_write(fp, ascii) || !att_write(fp, ascii)) state.SkipWithError("writing failed");
    std::fclose(fp);
  }
  state.SetLabel(ascii ? "ascii" : "binary");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  sas_init();
}

void BM_SasRead(benchmark::State& state) {
  int ascii = static_cast<int>(state.range(1));
  build(static_cast<int>(state.range(0)));
  std::string file = write_all(ascii);
  for (auto _ : state) {
    FILE* fp = fmemopen(file.data(), file.size(), "rb");
    if (!red_mem_read(fp, ascii) || !sas_read_section(fp, ascii))
      state.SkipWithError("reading failed");
    std::fclose(fp);
  }
  state.SetLabel(ascii ? "ascii" : "binary");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
  sas_init();
}

BENCHMARK(BM_SasWrite)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SasRead)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
