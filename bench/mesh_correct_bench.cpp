// The quality correction of every unstructured surface mesh
// (gbl_msh_correct with the automatic flag): the unit square in the xy
// plane, its sides subdivided into N segments, meshed with triangles in
// its projection plane, for about 10^3, 10^4 and 10^5 mesh faces. Each
// iteration corrects the mesh the last one left. Counters: mesh faces,
// mesh faces per second (near-constant across the sizes when the
// correction grows linearly) and the face's quality measure after the
// correction (quality, lower is better).
#include <benchmark/benchmark.h>

#include "Err/err.h"
#include "Gbl/gbl_mshsurf.h"
#include "Msh/msh_face.h"
#include "Msh/msh_surf.h"
#include "Red/red.h"
#include "Utl/utl_echo.h"
#include "support/geo_models.h"
#include "support/mesh_check.h"
#include "support/msh_models.h"

namespace {

// Sides of N segments give about 2.3 N^2 triangles.
const int kSides[] = {21, 66, 208};

// The solid defaults: the shell-topology question answered "no".
int solid_model(int, intptr_t, intptr_t) { return 0; }

// A quiet batch program with an empty model for the run of one size.
struct QuietModel {
  Red_state_dispatcher saved = red_kalvcurr;
  QuietModel() {
    print_echo = 0;
    batch_run = 1;
    err_kalv();
    err_report_control(0, 0, 0x32);
    kt::geo_init();
    red_kalvcurr = solid_model;
    gbl_mesh_params_reset();
  }
  ~QuietModel() {
    red_kalvcurr = saved;
    gbl_mesh_params_reset();
    kt::geo_clear();
    err_reset();
  }
  QuietModel(const QuietModel&) = delete;
  QuietModel& operator=(const QuietModel&) = delete;
};

void bm_correct_all(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  QuietModel model;
  kt::MshFace f = kt::msh_plane_face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {n, n, n, n});
  if (!f.ok) {
    state.SkipWithError("the square was not built");
    return;
  }
  red_setmodel(SRG_MODEL);
  msh_set_face_context(f.srg);
  if (msh_auto_arbitrary(f.srg, c_tol) != 1) {
    state.SkipWithError("the face was not meshed");
    return;
  }
  long faces = 0;
  long per_run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    per_run = kt::face_mesh(f.sdv).tris;
    state.ResumeTiming();
    gbl_msh_correct(1);
    faces += per_run;
  }
  state.counters["mesh_faces"] = static_cast<double>(per_run);
  state.counters["mesh_faces_per_s"] =
      benchmark::Counter(static_cast<double>(faces), benchmark::Counter::kIsRate);
  state.counters["quality"] = gbl_msh_quality_one_face(f.srg);
}

}  // namespace

BENCHMARK(bm_correct_all)->Arg(kSides[0])->Arg(kSides[1])->Arg(kSides[2])
    ->Unit(benchmark::kMillisecond)->Iterations(1);
