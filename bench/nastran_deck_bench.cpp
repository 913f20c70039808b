// qem's NASTRAN bulk data translator and the conversion of the neutral
// mesh it writes, on fixed-field decks of a block of nx * ny * nz unit
// bricks (GRID and CHEXA with its continuation): 10^4, 10^5 and 10^6
// bricks. Each deck is written once into a temporary folder, which is the
// current folder while the conversion runs. Counters: bricks, the time per
// brick (10 times the bricks should take at most 12 times the time), the
// process's peak resident size in MiB, and the wall seconds of the
// translation and of the conversion. Every run checks the model: the
// block's boundary faces, and V - E + F = 2.
//
// Beside it, gmsh reads each deck and writes it as a .msh file
// (`gmsh -v 0 deck.bdf -0 -o deck.msh`; skipped when gmsh is not
// installed): wall_s is its wall time, and ours_over_gmsh our wall time
// over gmsh's for the same deck (at 10^6 bricks it should be at most 2).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench_peer.h"
#include "bench_model_counts.h"
#include "bench_quiet.h"
#include "qem/Trn/qemtrn.h"
#include "support/tmpdir.h"

namespace {

const int kSizes[3][3] = {{100, 10, 10}, {100, 100, 10}, {100, 100, 100}};
double ours_wall[3] = {0, 0, 0};

bool write_deck(const std::string& file, int nx, int ny, int nz) {
  FILE* f = std::fopen(file.c_str(), "w");
  if (!f) return false;
  auto id = [&](int i, int j, int k) { return 1 + i + (nx + 1) * (j + (ny + 1) * k); };
  std::fprintf(f, "BEGIN BULK\n");
  for (int k = 0; k <= nz; ++k)
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i)
        std::fprintf(f, "GRID    %-8d0       %-8.1f%-8.1f%-8.1f\n", id(i, j, k), double(i), double(j), double(k));
  int e = 0;
  for (int k = 0; k < nz; ++k)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        ++e;
        std::fprintf(f, "CHEXA   %-8d1       %-8d%-8d%-8d%-8d%-8d%-8d+%-7d\n+%-7d%-8d%-8d\n", e, id(i, j, k),
                     id(i + 1, j, k), id(i + 1, j + 1, k), id(i, j + 1, k), id(i, j, k + 1), id(i + 1, j, k + 1), e,
                     e, id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1));
      }
  std::fprintf(f, "ENDDATA\n");
  return std::fclose(f) == 0;
}

// The deck translated and its neutral mesh converted; the wall seconds of
// each step added to times.
bool translate(const std::string& deck, const std::string& conn, const std::string& model, double* times) {
  using clock = std::chrono::steady_clock;
  const auto t0 = clock::now();
  FILE* in = std::fopen(deck.c_str(), "r");
  FILE* out = std::fopen(conn.c_str(), "w");
  bool ok = in && out && Trn_NastranToConn(in, out, deck.c_str());
  if (in) std::fclose(in);
  if (out && std::fclose(out) != 0) ok = false;
  const auto t1 = clock::now();
  times[0] += std::chrono::duration<double>(t1 - t0).count();
  if (!ok) return false;
  in = std::fopen(conn.c_str(), "r");
  out = std::fopen(model.c_str(), "w");
  ok = in && out && Trn_ConnToShell(in, out, "deck.bdf.conn");
  if (in) std::fclose(in);
  if (out && std::fclose(out) != 0) ok = false;
  times[1] += std::chrono::duration<double>(clock::now() - t1).count();
  return ok;
}

void bm_nastran_deck(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const int nx = kSizes[level][0], ny = kSizes[level][1], nz = kSizes[level][2];
  kt::TempDir dir;
  const std::string deck = dir.file("deck.bdf");
  if (!write_deck(deck, nx, ny, nz)) {
    state.SkipWithError("the deck could not be written");
    return;
  }
  char here[4096];
  if (!getcwd(here, sizeof here) || chdir(dir.path().c_str()) != 0) {
    state.SkipWithError("no folder to work in");
    return;
  }
  Quiet quiet;
  long bricks = 0;
  double times[2] = {0, 0};
  for (auto _ : state) {
    const bool ok = translate(deck, dir.file("deck.bdf.conn"), dir.file("deck.qem"), times);
    if (!ok || !bench_block_model_ok(dir.file("deck.qem"), nx, ny, nz)) {
      state.SkipWithError("the model's counts are wrong");
      break;
    }
    bricks += static_cast<long>(nx) * ny * nz;
  }
  quiet.end();
  if (chdir(here) != 0) state.SkipWithError("could not return to the folder");
  const double runs = static_cast<double>(state.iterations() ? state.iterations() : 1);
  ours_wall[level] = (times[0] + times[1]) / runs;
  state.counters["translate_s"] = times[0] / runs;
  state.counters["convert_s"] = times[1] / runs;
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  state.counters["bricks"] = static_cast<double>(nx) * ny * nz;
  state.counters["per_brick"] =
      benchmark::Counter(static_cast<double>(bricks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["peak_rss_mib"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
}

void bm_gmsh_deck(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  if (!kb::peer_installed("gmsh")) {
    state.SkipWithError("gmsh is not installed (scripts/install-deps.sh --peers)");
    return;
  }
  kb::PeerDir dir("nastran_deck_bench");
  if (dir.path.empty() || !write_deck(dir.path + "/deck.bdf", kSizes[level][0], kSizes[level][1], kSizes[level][2])) {
    state.SkipWithError("the deck could not be written");
    return;
  }
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    if (kb::peer_run({"gmsh", "-v", "0", "deck.bdf", "-0", "-o", "deck.msh"}, dir.path, dir.path + "/log", &cpu,
                     &wall) != 0) {
      state.SkipWithError("gmsh failed");
      return;
    }
  }
  state.counters["wall_s"] = wall;
  state.counters["cpu_s"] = cpu;
  if (ours_wall[level] > 0 && wall > 0) state.counters["ours_over_gmsh"] = ours_wall[level] / wall;
}

BENCHMARK(bm_nastran_deck)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(bm_gmsh_deck)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
