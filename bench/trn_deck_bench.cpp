// The ANSYS deck translation of a row of N unit bricks, for 10^5 and 10^6
// bricks: the deck read into its mesh with the neutral mesh and response
// side files, then the geometry file of the outer faces. The deck is
// written once per size into a temporary folder; each iteration reads it
// and writes every file again. Counters: bricks and the time per brick,
// which may grow by at most half from the smaller to the larger size
// (near-linear: 10 times the bricks in at most 15 times the time). The
// reader is also timed alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Trn/trn.h"
#include "Utl/utl_echo.h"
#include "support/ansys_decks.h"
#include "support/tmpdir.h"

namespace {

// Reads the deck of state.range(0) bricks each iteration, writing the
// geometry file too when asked.
void run(benchmark::State& state, bool geometry) {
  print_echo = 0;
  kt::TempDir dir;
  kt::BrickRow row;
  row.bricks = static_cast<int>(state.range(0));
  const std::string deck = dir.write("row.cdb", kt::brick_row_deck(row));
  const std::string prefix = dir.file("row");
  const std::string geom = dir.file("row.dat");
  long bricks = 0;
  for (auto _ : state) {
    FILE* fp = std::fopen(deck.c_str(), "r");
    FEMData d;
    const int read = Trn_ReadAnsysCdb(fp, deck.c_str(), &d, 0, nullptr, 0, nullptr, prefix.c_str());
    std::fclose(fp);
    if (!read || (geometry && !Trn_ConnToShell(&d, geom.c_str()))) {
      state.SkipWithError("the deck was not translated");
      break;
    }
    trn_layer.calls.clear();
    bricks += d.num_elem;
  }
  state.counters["bricks"] = static_cast<double>(row.bricks);
  state.counters["per_brick"] =
      benchmark::Counter(static_cast<double>(bricks), benchmark::Counter::kIsRate |
                                                          benchmark::Counter::kInvert);
}

void bm_deck_to_geometry(benchmark::State& state) { run(state, true); }

// The deck reader alone: the mesh and its side files, no geometry file.
void bm_deck_read(benchmark::State& state) { run(state, false); }

BENCHMARK(bm_deck_to_geometry)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(bm_deck_read)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

