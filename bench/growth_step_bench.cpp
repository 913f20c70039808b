// One step of the boundary-element growth loop on the penny sample
// (data/penny/block.afys), timed phase by phase as the loop runs them: the
// step's model file written and read back, the solver's command file, the
// solver program, its results read, the factors of the front, the whole
// propagation (which computes the factors again) and the remeshing after
// it. Each phase is a counter (seconds per step);
// "loop_share" is everything but the solver over the solver's time, which
// should stay under 0.10 with the real solver.
//
// BM_GrowthStep/0/0 runs the built cge_zam, BM_GrowthStep/1/n the fake
// solver of the tests (closed-form openings), which leaves the program's own
// work, with the grown front taking n points and n elements (0: the
// sample's 24).
// The counters "mesh_faces" and "crack_faces" count the mesh after the step
// (all faces, those on the crack), "remesh_per_face" is the remeshing time
// per crack-face mesh face: near-constant when the remeshing is linear.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Dgb/dgb_autoprop.h"
#include "Err/err.h"
#include "Gbl/gbl_auto.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_runzam.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_zam.h"
#include "Red/red.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_spawn.h"
#include "support/tmpdir.h"

namespace {

double now() {
  using clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

bool read_model(const std::string& path, int ascii) {
  gbl_kalvreset();
  int version[2] = {0, 0};
  if (!gbl_read_fys(path.c_str(), version, ascii)) return false;
  gbl_kalvcurr(CLR_OPEN_MODEL, 0, 0);
  gbl_kalvcurr(CLR_SHELL_TOPOLOGY, 0, 0);
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  return true;
}

// Faces of the mesh model, and those on a crack.
void count_mesh_faces(int* all, int* crack) {
  *all = *crack = 0;
  red_setmodel(MSH_MODEL);
  Face* first = curr_model->mf_ptr;
  for (Face* f = first; f != nullptr;) {
    ++*all;
    if (sas_FaceIsPartOfCrk(f)) ++*crack;
    f = f->f_next;
    if (f == first) break;
  }
}

void BM_GrowthStep(benchmark::State& state) {
  const bool fake = state.range(0) == 1;
  const int n_front = static_cast<int>(state.range(1));
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (std::string(fake ? KALV_FAKEZAM_DIR : CGE_ZAM_DIR) + ":" + old_path).c_str(), 1);
  setenv("KALV_FAKEZAM_PENNY", "0 0 0 0 0 1 100 200000 0.3", 1);
  err_kalv();
  batch_run = 1;
  print_echo = 0;
  gbl_kalvinit();
  enum { kModel, kCommand, kSolver, kResults, kSifs, kGrowth, kRemesh, kPhases };
  double t[kPhases] = {};
  int steps = 0, mesh_faces = 0, crack_faces = 0;
  kt::TempDir dir;
  const std::string step = dir.file("block_STEP_1");
  for (auto _ : state) {
    state.PauseTiming();
    if (!read_model(KALV_DATA_DIR "/penny/block.afys", 1) ||
        !gbl_auto_ReadCrkGrowth(KALV_DATA_DIR "/penny/growth.txt") ||
        !gbl_auto_SetZAM(KALV_DATA_DIR "/penny/zam.txt")) {
      state.SkipWithError("the penny sample cannot be read");
      break;
    }
    if (n_front > 0) {
      auto_prop.num_geom_pts = n_front;
      DgbAutoPropSetNumElems(&auto_prop, 1, &n_front);
    }
    cur_step = 1;
    compute_MInt = 0;
    state.ResumeTiming();
    double t0 = now();
    const bool stored = gbl_write_fys((step + ".fys").c_str(), "", 0) && read_model(step + ".fys", 0);
    double t1 = now();
    t[kModel] += t1 - t0;
    FILE* f = std::fopen((step + ".zam").c_str(), "w");
    ZAM_cd_set_file(f);
    const bool written = f && gbl_writezam(0);
    ZAM_cd_set_file(nullptr);
    if (f) std::fclose(f);
    t0 = now();
    t[kCommand] += t0 - t1;
    for (const char* ext : {".l.zamout", ".l.con"}) unlink((step + ext).c_str());
    const UtlSpawnResult r = utl_spawn(gbl_auto_zam_argv(auto_ZAM, step + ".zam"), 1);
    t1 = now();
    t[kSolver] += t1 - t0;
    const bool read = gbl_input_zam_withname(step.c_str());
    t0 = now();
    t[kResults] += t0 - t1;
    // The factors alone, then the whole propagation (factors again,
    // directions, extensions and the growth of the topology).
    const bool sifs = gbl_auto_KsForAllCrks(0, step.c_str());
    t1 = now();
    t[kSifs] += t1 - t0;
    const bool grown = gbl_auto_PropagateAllCrks(step.c_str(), 0);
    t0 = now();
    t[kGrowth] += t0 - t1;
    float trans = 1.0f, bdry = 1.0f;
    const int remeshed = gbl_auto_Remesh_ZAM(0, 0, &trans, &bdry, 0);
    t1 = now();
    t[kRemesh] += t1 - t0;
    if (!stored || !written || !r.started || r.status != 0 || !read || !sifs || !grown ||
        remeshed != 1) {
      state.SkipWithError("the step failed");
      break;
    }
    ++steps;
    count_mesh_faces(&mesh_faces, &crack_faces);
  }
  if (steps > 0) {
    const char* names[kPhases] = {"model_file", "command_file", "solver", "results",
                                  "sifs",       "growth",       "remesh"};
    double loop = 0.0;
    for (int i = 0; i < kPhases; ++i) {
      state.counters[names[i]] = t[i] / steps;
      if (i != kSolver) loop += t[i];
    }
    state.counters["loop_share"] = t[kSolver] > 0 ? loop / t[kSolver] : 0.0;
    state.counters["mesh_faces"] = mesh_faces;
    state.counters["crack_faces"] = crack_faces;
    if (crack_faces > 0) state.counters["remesh_per_face"] = t[kRemesh] / steps / crack_faces;
  }
  setenv("PATH", old_path.c_str(), 1);
}

BENCHMARK(BM_GrowthStep)
    ->Args({0, 0})
    ->Args({1, 24})
    ->Args({1, 48})
    ->Args({1, 96})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
