// The finite-element export of a unit box of n x n x n bricks (n = 10 to
// 60, 10^3 to 2.16 x 10^5 elements): gbl_fem_initialize(1, 0), which merges
// the nodes, adds the mid-side nodes and builds the faces, edges and
// incidence, then gbl_write_femFmt into a temporary file. With cohesive 1
// the box is two boxes of n x n x n/2 bricks glued by a cohesive surface
// on the face between them, so that the writer pairs n^2 element faces
// into cohesive elements. The model and its volume meshes are built once
// per size, outside the timing.
//
// The time per element (counter us_per_elem) should stay within a factor
// of 2 from n = 10 to n = 60: every lookup goes through growing hash
// tables and the cohesive faces are paired through a hash of their mesh
// face, so the export is linear in the elements.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "Err/err.h"
#include "Gas/gas.h"
#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "support/fem_models.h"
#include "support/geo_models.h"

namespace {

void BM_FemExport(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool cohesive = state.range(1) != 0;
  static bool initialised = false;
  batch_run = 1;
  print_echo = 0;
  if (!initialised) {
    gbl_kalvinit();
    initialised = true;
  }
  err_report_control(0, 0, 0);
  gbl_kalvreset();
  gas_InitMSH();
  std::vector<kt::FemBoxPlan> boxes;
  if (cohesive)
    boxes = {{{0, 0, 0}, {1, 1, 0.5f}, {n, n, n / 2}}, {{0, 0, 0.5f}, {1, 1, 1}, {n, n, n - n / 2}}};
  else
    boxes = {{{0, 0, 0}, {1, 1, 1}, {n, n, n}}};
  kt::FemModel F = kt::fem_meshed_boxes(boxes, kt::FemSolid::Brick);
  if (!F.ok) {
    state.SkipWithError("the box model could not be built");
    return;
  }
  if (cohesive) {
    gasCohSurf cs = {};
    int k = -1;
    gas_NewCohSurf("glue", &cs, &k);
    cs.cohsurf_handle->num_face = 1;
    cs.cohsurf_handle->faces = static_cast<face_desc**>(utl_calloc(1, sizeof(face_desc*)));
    cs.cohsurf_handle->faces[0] = F.M.lv[0].pieces[0].f[5];
    cs.cohsurf_handle->mat = cohsurfMat{1, 0, 10, 1, 0.1f, 0.1f, 0, 0.5f};
  }
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  FILE* fp = std::tmpfile();
  long bytes = 0;
  int elements = 0;
  double build_s = 0, write_s = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (gbl_fem_initialize(1, 0) != 1) {
      state.SkipWithError("gbl_fem_initialize failed");
      break;
    }
    const auto t1 = std::chrono::steady_clock::now();
    std::rewind(fp);
    if (gbl_write_femFmt(fp, "bench", 1, 0, nullptr, 0, nullptr) != 1) {
      state.SkipWithError("gbl_write_femFmt failed");
      break;
    }
    std::fflush(fp);
    const auto t2 = std::chrono::steady_clock::now();
    build_s += std::chrono::duration<double>(t1 - t0).count();
    write_s += std::chrono::duration<double>(t2 - t1).count();
    bytes = std::ftell(fp);
    elements = num_elems;
  }
  std::fclose(fp);
  state.counters["elements"] = elements;
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  // Microseconds per element: the whole export, the FE data, the file.
  state.counters["us_per_elem"] = benchmark::Counter(
      static_cast<double>(elements) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
  const double runs = static_cast<double>(state.iterations()) * (elements > 0 ? elements : 1);
  state.counters["build_us"] = build_s * 1e6 / runs;
  state.counters["write_us"] = write_s * 1e6 / runs;
  gbl_fem_done();
  kt::geo_clear();
  gas_init();
}

BENCHMARK(BM_FemExport)
    ->ArgsProduct({{10, 20, 30, 40, 50, 60}, {0, 1}})
    ->ArgNames({"n", "cohesive"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
