// The neutral mesh of a block of nx * ny * nz unit bricks turned into the
// model of its boundary: 10^4, 10^5 and 10^6 bricks. The mesh file is
// written once per size into a temporary folder, which is also the current
// folder while the conversion runs (it leaves its ASCII model there).
// Counters: bricks, time per brick (10 times the bricks should take at
// most 12 times the time), and the process's peak resident size in MiB.
// Every run checks the model's counts: the boundary's faces, and points,
// lines and faces of a closed surface (V - E + F = 2).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "qem/Trn/qemtrn.h"
#include "bench_model_counts.h"
#include "bench_quiet.h"
#include "support/tmpdir.h"

namespace {

std::string block_mesh(int nx, int ny, int nz) {
  auto id = [&](int i, int j, int k) { return 1 + i + (nx + 1) * (j + (ny + 1) * k); };
  std::string s = std::to_string(nx * ny * nz) + " " + std::to_string((nx + 1) * (ny + 1) * (nz + 1)) + "\n";
  char buf[160];
  int e = 0;
  for (int k = 0; k < nz; ++k)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        // Bottom clockwise seen from the top: its normal away from the top.
        std::snprintf(buf, sizeof buf, "%d 8 %d %d %d %d %d %d %d %d\n", ++e, id(i, j, k), id(i, j + 1, k),
                      id(i + 1, j + 1, k), id(i + 1, j, k), id(i, j, k + 1), id(i, j + 1, k + 1),
                      id(i + 1, j + 1, k + 1), id(i + 1, j, k + 1));
        s += buf;
      }
  for (int k = 0; k <= nz; ++k)
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i) {
        std::snprintf(buf, sizeof buf, "%d %d %d %d\n", id(i, j, k), i, j, k);
        s += buf;
      }
  return s;
}

void bm_conn_to_shell(benchmark::State& state) {
  const int nx = static_cast<int>(state.range(0)), ny = static_cast<int>(state.range(1)),
            nz = static_cast<int>(state.range(2));
  kt::TempDir dir;
  const std::string conn = dir.write("block.conn", block_mesh(nx, ny, nz));
  const std::string model = dir.file("block.qem");
  char here[4096];
  if (!getcwd(here, sizeof here) || chdir(dir.path().c_str()) != 0) {
    state.SkipWithError("no folder to work in");
    return;
  }
  Quiet quiet;
  long bricks = 0;
  for (auto _ : state) {
    FILE* in = std::fopen(conn.c_str(), "r");
    FILE* out = std::fopen(model.c_str(), "w");
    const int ok = in && out && Trn_ConnToShell(in, out, "block.conn");
    if (in) std::fclose(in);
    if (out) std::fclose(out);
    if (!ok || !bench_block_model_ok(model, nx, ny, nz)) {
      state.SkipWithError("the model's counts are wrong");
      break;
    }
    bricks += static_cast<long>(nx) * ny * nz;
  }
  quiet.end();
  if (chdir(here) != 0) state.SkipWithError("could not return to the folder");
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  state.counters["bricks"] = static_cast<double>(nx) * ny * nz;
  state.counters["per_brick"] =
      benchmark::Counter(static_cast<double>(bricks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["peak_rss_mib"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
}

BENCHMARK(bm_conn_to_shell)
    ->Args({100, 10, 10})
    ->Args({100, 100, 10})
    ->Args({100, 100, 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
