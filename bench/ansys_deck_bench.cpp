// qem's ANSYS deck translator on a block of n * n * n bricks (ANSYS 185)
// with one BF and one D record per node and one SFE record per ten nodes:
// about 10^4 and 10^5 nodes. The deck is written once per size; each
// iteration translates it into its neutral mesh and response files.
// Counters: nodes and the time per node (10 times the nodes in at most 12
// times the time: near-linear).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "qem/Trn/qemtrn.h"
#include "bench_quiet.h"
#include "support/tmpdir.h"

namespace {

std::string block_deck(int n) {
  auto id = [&](int i, int j, int k) { return 1 + i + (n + 1) * (j + (n + 1) * k); };
  std::string s = "/COM,ANSYS RELEASE  5.4    UP19970828\nET,1,185\nNBLOCK,6,SOLID\n(3i8,6e16.9)\n";
  char buf[256];
  for (int k = 0; k <= n; ++k)
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i) {
        std::snprintf(buf, sizeof buf, "%8d%8d%8d%16.9E%16.9E%16.9E\n", id(i, j, k), 0, 0, double(i), double(j),
                      double(k));
        s += buf;
      }
  s += "N,R5.3,LOC,-1\nEBLOCK,19,SOLID\n(19i8)\n";
  int e = 0;
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%8d%8d%8d%8d%8d%8d%8d%8d%8d%8d%8d%8d%8d%8d%8d%8d%8d%8d%8d\n", 1, 1, 1, 1, 0,
                      0, 0, 0, 8, 0, ++e, id(i, j, k), id(i + 1, j, k), id(i + 1, j + 1, k), id(i, j + 1, k),
                      id(i, j, k + 1), id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1));
        s += buf;
      }
  s += "      -1\n";
  const int nodes = (n + 1) * (n + 1) * (n + 1);
  for (int v = 1; v <= nodes; ++v) {
    std::snprintf(buf, sizeof buf, "BF,%d,TEMP,%d\nD,%d,UX,0.001\n", v, v % 97, v);
    s += buf;
  }
  for (int el = 1; el <= nodes / 10 && el <= e; ++el) {
    std::snprintf(buf, sizeof buf, "SFE,%d,1,PRES,1\n1,2,3,4\n", el);
    s += buf;
  }
  return s;
}

void bm_ansys_deck(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  kt::TempDir dir;
  const std::string deck = dir.write("block.cdb", block_deck(n));
  const std::string conn = dir.file("block.cdb.conn");
  Quiet quiet;
  for (auto _ : state) {
    FILE* in = std::fopen(deck.c_str(), "r");
    FILE* out = std::fopen(conn.c_str(), "w");
    const int ok = in && out && Trn_AnsysToConn(in, out, deck.c_str());
    if (in) std::fclose(in);
    if (out) std::fclose(out);
    if (!ok) {
      state.SkipWithError("the deck was not translated");
      break;
    }
  }
  quiet.end();
  const double nodes = static_cast<double>(n + 1) * (n + 1) * (n + 1);
  state.counters["nodes"] = nodes;
  state.counters["per_node"] = benchmark::Counter(nodes * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(bm_ansys_deck)->Arg(21)->Arg(46)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
