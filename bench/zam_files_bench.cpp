// The boundary-element solver's files for a box whose six faces are meshed
// with n x n quadrilaterals (6 n^2 elements: about 10^3, 10^4 and 10^5):
// bm_write writes the command file (analysis model built once before),
// bm_read reads back the displacement and stress files of that model
// (results made up once before, in the solver's layout). Counters:
// elements and the time per element, which stays within a factor of 2
// across the sizes. bm_cge_solve runs cge_zam once on the command file of
// the 2,400-element box (n = 20), the time the files are measured against.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "bench_program.h"
#include "Ait/Ait.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_zam.h"
#include "Red/red_ops.h"
#include "Red/red_region_incl.h"
#include "Sas/sas.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_spawn.h"
#include "support/geo_models.h"
#include "support/msh_models.h"
#include "support/tmpdir.h"

namespace {

// The meshed box with a material; false when meshing failed.
bool box_model(int n) {
  gbl_kalvreset();
  kt::MshBox b = kt::msh_box({0, 0, 0}, {1, 1, 1}, {n, n, n});
  if (!b.ok || !kt::msh_box_quads(b)) return false;
  gasMatProps m{};
  mpInit(&m.mp_handle);
  m.mp_handle->E11 = 1000.0f;
  m.mp_handle->v12 = 0.25f;
  gas_CopyName(m.name, "bench");
  int num = -1;
  gas_AddMPs(&m, 0, nullptr, &num);
  sasTopEntity top{};
  top.type = MODEL;
  sas_GetSdmRegionParentEntity(b.sdm, GEO, &top);
  if (top.type == REGION) sas_geo_region(SET_MATNUM, sas_w(top.top.r->a_ptr), num);
  return true;
}

void face_bc(int axis, float value, int force) {
  redPushModel();
  red_setmodel(GEO_MODEL);
  auto* first = static_cast<Face*>(red_g_b(FIRST, FACE));
  for (Face* f = first; f != nullptr;) {
    GeoPoint pts[2];
    if (red_i_face_normal(f, pts) && std::fabs((axis == 0 ? pts[0].x : 0) - value) < 1e-5f) {
      gasFaceBCs l{};
      l.cs_num = -1;
      l.mrp_num = -1;
      for (int k = 0; k < 6; ++k) l.force[k] = static_cast<gasFaceBdryCond>(force);
      l.unif_val[0] = force ? 10.0f : 0.0f;
      int num = -1;
      gas_NewFaceBCs("bench", 1, &num);
      gas_SetFaceBCs(num, 0, &l);
      sas_geo_face(ADD_BC, sas_w(f->a_ptr), num);
    }
    f = static_cast<Face*>(red_g_b(NEXT, FACE));
    if (f == first) break;
  }
  redPopModel();
}

void held_and_pulled() {
  face_bc(0, 0.0f, 0);
  face_bc(0, 1.0f, 1);
}

bool write_file(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return false;
  ZAM_cd_set_file(f);
  const int rc = gbl_writezam(0);
  ZAM_cd_set_file(nullptr);
  return std::fclose(f) == 0 && rc == 1;
}

// Results in the solver's layout for the current analysis model.
void fake_results(const std::string& zamout, const std::string& con) {
  FILE* u = std::fopen(zamout.c_str(), "w");
  FILE* s = std::fopen(con.c_str(), "w");
  std::fprintf(s, "%d 0 0\n0 0 0 0\n", ait_num_elements);
  for (int e = 1; e <= ait_num_elements; ++e) {
    int n = 0, conn[20];
    AitGetConnectivity(e, &n, conn);
    for (const char* kind : {"UES", "PES"}) {
      std::fprintf(u, " %s %d %d\n", kind, e, n);
      for (int i = 0; i < n; ++i) std::fprintf(u, "%g %g %g\n", 1e-3 * e, 2e-3 * i, -1e-3);
    }
    std::fprintf(s, "%d %d\n", e, n);
    for (int i = 0; i < n; ++i) std::fprintf(s, "0 0 0 1 2 3 0.1 0.2 0.3\n");
  }
  std::fprintf(u, "quit\n");
  std::fclose(u);
  std::fclose(s);
}

void bm_write(benchmark::State& state) {
  bench_program_once();
  if (!box_model(static_cast<int>(state.range(0)))) {
    state.SkipWithError("the box was not meshed");
    return;
  }
  kt::TempDir dir;
  long elems = 0;
  for (auto _ : state) {
    if (!write_file(dir.file("box.zam"))) {
      state.SkipWithError("not written");
      break;
    }
    elems += ait_num_elements;
  }
  state.counters["elements"] = double(ait_num_elements);
  state.counters["per_element"] =
      benchmark::Counter(double(elems), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  gbl_kalvreset();
}

void bm_read(benchmark::State& state) {
  bench_program_once();
  if (!box_model(static_cast<int>(state.range(0)))) {
    state.SkipWithError("the box was not meshed");
    return;
  }
  kt::TempDir dir;
  if (!write_file(dir.file("box.zam"))) {
    state.SkipWithError("not written");
    return;
  }
  const std::string zamout = dir.file("box.l.zamout");
  fake_results(zamout, dir.file("box.l.con"));
  long elems = 0;
  for (auto _ : state) {
    FILE* f = std::fopen(zamout.c_str(), "r");
    const int rc = gbl_input_zam_file(zamout.c_str(), f);
    std::fclose(f);
    if (rc != 1) {
      state.SkipWithError("not read");
      break;
    }
    elems += ait_num_elements;
  }
  state.counters["elements"] = double(ait_num_elements);
  state.counters["per_element"] =
      benchmark::Counter(double(elems), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  gbl_kalvreset();
}

void bm_cge_solve(benchmark::State& state) {
  bench_program_once();
  if (!box_model(20)) {
    state.SkipWithError("the box was not meshed");
    return;
  }
  // Held at x = 0 and pulled at x = 1, so that the problem is well posed.
  held_and_pulled();
  kt::TempDir dir;
  if (!write_file(dir.file("box.zam"))) {
    state.SkipWithError("not written");
    return;
  }
  const std::string cwd = dir.path();
  char buf[4096];
  const std::string saved = getcwd(buf, sizeof buf) ? buf : ".";
  for (auto _ : state) {
    if (chdir(cwd.c_str()) != 0) break;
    const UtlSpawnResult r = utl_spawn({CGE_ZAM_EXE, "nostress", "-file", "box.zam"}, 1);
    if (chdir(saved.c_str()) != 0) break;
    if (!r.started) state.SkipWithError("cge_zam not started");
  }
  state.counters["elements"] = double(ait_num_elements);
  gbl_kalvreset();
}

BENCHMARK(bm_write)->Arg(13)->Arg(41)->Arg(129)->ArgName("n")->Unit(benchmark::kMillisecond);
BENCHMARK(bm_read)->Arg(13)->Arg(41)->Arg(129)->ArgName("n")->Unit(benchmark::kMillisecond);
BENCHMARK(bm_cge_solve)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
