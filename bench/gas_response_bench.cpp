// Response sets in the global tables: indexing a set (hash of the node
// numbers, connectivity by index, element boxes, tolerance), writing the
// response-set section (back to file form, write, index again) and reading
// it (read and index), for 10^5 and 10^6 nodes and as many four-node
// elements, binary form. Items are nodes; time per item should stay flat
// from 10^5 to 10^6.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Att/mrp_samples.h"
#include "Gas/gas.h"

namespace {

// Node numbers in a scattered order; element e joins four of them.
elcHandle* file_form_set(int n) {
  elcHandle* m = rect::mrp_new(n, n, 3, 1, 0);
  for (int k = 0; k < 3; ++k) m->node_resp_code[k] = k + 1;
  m->elem_resp_code[0] = 20;
  auto num = [n](int i) { return static_cast<int>((static_cast<long long>(i) * 7919) % n) + 1; };
  for (int i = 0; i < n; ++i)
    rect::mrp_set_node(m, i, num(i), 0.001f * i, static_cast<float>(i % 97), -2.5f);
  for (int e = 0; e < n; ++e)
    rect::mrp_set_element(m, e, e + 1, 18, 1,
                          {num(e), num((e + 1) % n), num((e + 2) % n), num((e + 3) % n)},
                          static_cast<float>(e));
  return m;
}

std::string section(int ascii) {
  char* buf = nullptr;
  std::size_t size = 0;
  FILE* fp = open_memstream(&buf, &size);
  gas_WriteMRP(fp, ascii ? gasTrue : gasFalse);
  std::fclose(fp);
  std::string out(buf, size);
  std::free(buf);
  return out;
}

void BM_GasIndex(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    elcHandle* m = file_form_set(n);
    state.ResumeTiming();
    if (!gas_HashMRP(&m)) state.SkipWithError("indexing refused the set");
    state.PauseTiming();
    mrpFreeRep(m);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_GasWriteSection(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  gas_init();
  elcHandle* m = file_form_set(n);
  gas_HashMRP(&m);
  int key;
  gas_AddMRP("bench.mrp", m, &key);
  std::size_t bytes = section(0).size();
  for (auto _ : state) {
    FILE* fp = std::fopen("/dev/null", "wb");
    if (!gas_WriteMRP(fp, gasFalse)) state.SkipWithError("gas_WriteMRP failed");
    std::fclose(fp);
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  gas_init();
}

void BM_GasReadSection(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  gas_init();
  elcHandle* m = file_form_set(n);
  gas_HashMRP(&m);
  int key;
  gas_AddMRP("bench.mrp", m, &key);
  std::string file = section(0);
  int cur[2] = {2, 3}, vers[2] = {2, 3};
  for (auto _ : state) {
    FILE* fp = fmemopen(file.data(), file.size(), "rb");
    if (!gas_ReadMRP(fp, gasFalse, cur, vers)) state.SkipWithError("gas_ReadMRP failed");
    std::fclose(fp);
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
  gas_init();
}

}  // namespace

BENCHMARK(BM_GasIndex)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GasWriteSection)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GasReadSection)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
