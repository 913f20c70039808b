// The face collector (HitNFaces) on the slab of k x k unit squares (k^2 + 5
// faces), k = 32, 100 and 316: about 10^3, 10^4 and 10^5 faces.
//
// BM_SelectAll/<k>: SELECT ALL collects every face of the level.
// BM_SelectVisible/<k>: "Select All Visible" with the whole slab in view,
// into an empty collection (the faces in view are distinct: none is looked
// up, the membership table is filled only if a later pick asks).
// BM_Finish/<k>: FINISH after SELECT ALL builds the face collection.
// BM_BoundFaces/<k>: the faces wholly in that view box alone
// (gbl_bound_faces, the walk over the faces' loops and the vertex test),
// without the collector's list and table: what "Select All Visible"
// spends outside the collector.
// The time per face ("per_face") should stay within 2x from the smallest
// slab to the largest (near-linear), and for "Select All Visible" within
// 1.5x from one decade to the next. The slabs differ only in k: the same
// face shapes (k^2 unit squares, four sides of k + 3 vertices, one bottom
// quad), one plane per face, the same view box relative to the slab.
// Compare sizes by the minimum and median over several alternating runs
// (--benchmark_repetitions=8 --benchmark_enable_random_interleaving=true):
// a loaded machine moves single runs by more than the difference.
//
// SELECT ALL reads the face ring as a list kept between picks (8 bytes a
// face, in order) and appends a face and its level (16 bytes); it builds
// no membership table. The list is made again only after the topology
// changed, which a benchmark iteration never does.
//
// Where BM_BoundFaces' time goes on the largest slab: the faces' corners
// are kept between picks too (a place in a list of the distinct corner
// vertices for each corner), so a pick no longer walks each square's uses,
// which the wire-first build scatters over four runs of the pools (eight
// lines a square that no other square reads). Copies of what a pick tests
// are kept with them: the vertices' positions, in the order the faces
// first use them, and a byte a face for crack side 2, made again only
// after a position or a crack code was stored, which a benchmark iteration
// never does. A pick then reads only dense arrays, nearly in order, and
// none of the attribute blocks: about 5 MB in all on 10^5 squares. With
// an 8 MB last-level cache (callgrind) a pick on 10^5 squares misses it
// about 0.002 times a square, against 3.4 times when each vertex's
// position and each face's crack side were read in its block.
#include <benchmark/benchmark.h>

#include "Col/col_face.h"
#include "Col/col_picks.h"
#include "Col/col_work.h"
#include "Err/err.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_seg.h"
#include "Utl/utl_echo.h"
#include "support/geo_models.h"

namespace {

int model_k = 0;
int model_faces = 0;

// The slab of size k, made once for a run of benchmarks of that size.
bool Slab(int k) {
  if (model_k == k) return true;
  if (model_k == 0) {
    batch_run = 1;
    print_echo = 0;
    err_kalv();
    gbl_kalvinit();
  }
  kt::geo_clear();
  kt::geo_init();
  kt::GeoSolid slab = kt::geo_grid_slab(k, false);
  model_k = slab.ok ? k : 0;
  model_faces = static_cast<int>(slab.f.size());
  gbl_kalvcurr(SET_HCHY_LEVEL, 0, 0);
  return slab.ok;
}

void Ignore(void*, void*, ColObj) {}

ColObj Start() { return ColInterp(&HitNFaces, nullptr, Ignore, nullptr, nullptr); }

void PerFace(benchmark::State& state) {
  state.counters["faces"] = model_faces;
  state.counters["per_face"] = benchmark::Counter(
      static_cast<double>(model_faces), benchmark::Counter::kIsIterationInvariantRate |
                                            benchmark::Counter::kInvert);
}

void BM_SelectAll(benchmark::State& state) {
  if (!Slab(static_cast<int>(state.range(0)))) return state.SkipWithError("no slab");
  for (auto _ : state) {
    state.PauseTiming();
    ColObj col = Start();
    state.ResumeTiming();
    ColPressButton(COL_SELECTALL_LABEL);
    state.PauseTiming();
    benchmark::DoNotOptimize(ColCountListLine());
    ColInterpDisarm(col);
    state.ResumeTiming();
  }
  PerFace(state);
}

// The corners of a view of the whole slab, from above, a unit beyond its
// edges.
void SlabView(TdgPickVector view[4]) {
  const float k = static_cast<float>(model_k);
  auto down = [](float x, float y) { return TdgPickVector{{x, y, 5}, {x, y, -5}, 0.01f, 0.01f}; };
  view[0] = down(-1, -1);
  view[1] = down(k + 1, -1);
  view[2] = down(k + 1, k + 1);
  view[3] = down(-1, k + 1);
}

void BM_SelectVisible(benchmark::State& state) {
  if (!Slab(static_cast<int>(state.range(0)))) return state.SkipWithError("no slab");
  TdgPickVector view[4];
  SlabView(view);
  ColSetViewCorners(view);
  for (auto _ : state) {
    state.PauseTiming();
    ColObj col = Start();
    state.ResumeTiming();
    ColPressButton("Select All Visible");
    state.PauseTiming();
    benchmark::DoNotOptimize(ColCountListLine());
    ColInterpDisarm(col);
    state.ResumeTiming();
  }
  ColSetViewCorners(nullptr);
  PerFace(state);
}

void BM_BoundFaces(benchmark::State& state) {
  if (!Slab(static_cast<int>(state.range(0)))) return state.SkipWithError("no slab");
  TdgPickVector c[4];
  SlabView(c);
  ColSetViewCorners(c);
  Pick_box box;
  if (!ColWindowBox(&box)) return state.SkipWithError("no view box");
  std::vector<Face*> faces;
  for (auto _ : state) {
    gbl_bound_faces(0, &box, &faces);
    benchmark::DoNotOptimize(faces.data());
  }
  if (faces.size() != static_cast<size_t>(model_faces)) state.SkipWithError("faces left out");
  PerFace(state);
}

void BM_Finish(benchmark::State& state) {
  if (!Slab(static_cast<int>(state.range(0)))) return state.SkipWithError("no slab");
  for (auto _ : state) {
    state.PauseTiming();
    ColObj col = Start();
    ColPressButton(COL_SELECTALL_LABEL);
    state.ResumeTiming();
    ColPressButton(COL_FINISH_LABEL);
    state.PauseTiming();
    ColInterpDestroy(col, nullptr);
    state.ResumeTiming();
  }
  PerFace(state);
}

}  // namespace

BENCHMARK(BM_SelectAll)->Arg(32)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectVisible)->Arg(32)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoundFaces)->Arg(32)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Finish)->Arg(32)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);
