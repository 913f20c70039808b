// The model display's rebuild of the mesh level (faces, edges and vertex
// markers of every mesh face of a meshed box into the display list) at
// 10^4 and 10^5 mesh faces, and the full redraw of the window showing it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

#include "Gbl/gbl_state.h"
#include "Gsw/gsw_seg.h"
#include "gsw_rebuild_window.h"
#include "support/geo_models.h"
#include "support/msh_block_fixtures.h"

namespace {

// The box with n x n quadrilaterals on each side (6 n^2 mesh faces), made
// once per size; the last model made stays loaded.
int loaded = 0;

void Load(int n) {
  if (loaded == n) return;
  if (loaded) kt::geo_clear();
  kt::geo_init();
  kt::MbModel M = kt::mb_block_build(kt::mb_block_box({0, 0, 0}, {1, 1, 1}, n, n, n));
  if (!M.ok) std::abort();
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  loaded = n;
}

int SideFor(int faces) { return static_cast<int>(std::lround(std::sqrt(faces / 6.0))); }

void BM_MeshLevelRebuild(benchmark::State& state) {
  kb::gsw_bench_window();
  const int n = SideFor(static_cast<int>(state.range(0)));
  Load(n);
  gsw_AlterCoreView(4, 1, 1, 1);
  for (auto _ : state) gsw_BuildCoreView(4);
  state.SetComplexityN(6 * n * n);
  state.counters["mesh_faces"] = 6.0 * n * n;
}
BENCHMARK(BM_MeshLevelRebuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_MeshLevelRedraw(benchmark::State& state) {
  kb::gsw_bench_window();
  const int n = SideFor(static_cast<int>(state.range(0)));
  Load(n);
  gsw_AlterCoreView(4, 0, 1, 1);
  gsw_BuildCoreView(4);
  gsw_PresentCoreView(4, 1);
  for (auto _ : state) kb::gsw_bench_redraw();
  state.counters["mesh_faces"] = 6.0 * n * n;
}
BENCHMARK(BM_MeshLevelRedraw)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
