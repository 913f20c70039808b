// Mesh-response records: writing and reading a result of 10^4 to 10^6
// nodes (three displacements per node, four-node elements over the nodes,
// one value per element node) in binary and ASCII form. Items are nodes;
// the byte rate is that of the file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Att/mrp_samples.h"

namespace {

// Builds the record in memory; the caller releases it with mrpFreeRep. Ids count from 1 and no two
// elements share a node: 10000 nodes give 2500 elements, the last on nodes 9997 to 10000. A count
// not divisible by four would leave its last nodes without an element.
elcHandle* result_record(int nodes) {
  int elems = nodes / 4;
  elcHandle* m = rect::mrp_new(nodes, elems, 3, 1, 0);
  for (int k = 0; k < 3; ++k) m->node_resp_code[k] = k + 1;
  m->elem_resp_code[0] = 20;
  for (int i = 0; i < nodes; ++i)
    rect::mrp_set_node(m, i, i + 1, 0.001f * static_cast<float>(i), 1.0f, -2.5f);
  for (int e = 0; e < elems; ++e)
    rect::mrp_set_element(m, e, e + 1, 18, 1, {4 * e + 1, 4 * e + 2, 4 * e + 3, 4 * e + 4},
                          static_cast<float>(e));
  return m;
}

std::string write_all(elcHandle* m, int ascii) {
  char* buf = nullptr;
  std::size_t size = 0;
  FILE* fp = open_memstream(&buf, &size);
  mrpWrite(fp, ascii, m);
  // Closing must come before the copy: open_memstream brings buf and size up to date only on a
  // flush or close. The buffer then belongs to the caller, hence the free.
  std::fclose(fp);
  std::string out(buf, size);
  std::free(buf);
  return out;
}

void BM_MrpWrite(benchmark::State& state) {
  int ascii = static_cast<int>(state.range(1));
  elcHandle* m = result_record(static_cast<int>(state.range(0)));
  // One write to memory before the timing gives the byte count that the rate below multiplies by
  // the iterations.
  std::size_t bytes = write_all(m, ascii).size();
  for (auto _ : state) {
    FILE* fp = std::fopen("/dev/null", "wb");
    if (mrpWrite(fp, ascii, m) != 1) state.SkipWithError("mrpWrite failed");
    std::fclose(fp);
  }
  state.SetLabel(ascii ? "ascii" : "binary");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  mrpFreeRep(m);
}

void BM_MrpRead(benchmark::State& state) {
  int ascii = static_cast<int>(state.range(1));
  elcHandle* m = result_record(static_cast<int>(state.range(0)));
  std::string file = write_all(m, ascii);
  mrpFreeRep(m);
  for (auto _ : state) {
    FILE* fp = fmemopen(file.data(), file.size(), "rb");
    elcHandle* r = nullptr;
    if (mrpRead(fp, ascii, &r) != 1) state.SkipWithError("mrpRead failed");
    std::fclose(fp);
    // The clock stops while the record handed back by mrpRead is released, so only opening,
    // reading and closing are timed.
    state.PauseTiming();
    mrpFreeRep(r);
    state.ResumeTiming();
  }
  state.SetLabel(ascii ? "ascii" : "binary");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

// The first list is the node count, the second the ascii flag: six runs.
BENCHMARK(BM_MrpWrite)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MrpRead)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
