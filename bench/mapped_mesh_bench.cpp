// Mapped meshing of a face: the unit square, its sides subdivided into N
// segments, meshed with N x N quadrilaterals by the four-sided map (the
// whole driver: corners, checks, the transfinite grid and one mesh-level
// face per element), for about 10^3, 10^4 and 10^5 elements; the
// generator alone beside it; and Gmsh's transfinite surface on the same
// square, spawned without a shell on a .geo file in a private folder
// (its processor time from the exit status, which includes reading the
// file and writing the mesh). Counters: elements, elements per second,
// and for ours the elements the face checker would reject (`bad`, 0).
//
// A peer that is not installed is reported as an error of its benchmark.
#include <benchmark/benchmark.h>

#include "bench_peer.h"
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Err/err.h"
#include "Msh/msh_face.h"
#include "Red/red.h"
#include "Red/red_delmanif.h"
#include "Utl/utl_echo.h"
#include "support/geo_models.h"
#include "support/mesh_check.h"
#include "support/msh_models.h"

extern char** environ;

namespace {

const int kSides[] = {32, 100, 316};

void bm_face(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  print_echo = 0;
  err_kalv();
  err_report_control(0, 0, 0x32);
  kt::geo_init();
  kt::MshFace f = kt::msh_plane_face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {n, n, n, n});
  if (!f.ok) {
    state.SkipWithError("the square was not built");
    return;
  }
  Map_pnt rec = kt::msh_face_record(f.srg, 1e-3f);
  long elems = 0;
  for (auto _ : state) {
    state.PauseTiming();
    red_setmodel(SDV_MODEL);
    red_d_mesharea(f.sdv);
    state.ResumeTiming();
    int given = 1, type = 4, opt = 0;
    Vertex* corners[4] = {f.corner[0], f.corner[1], f.corner[2], f.corner[3]};
    if (msh_srg_bimap(&rec, &given, &type, &opt, corners) != 1) {
      state.SkipWithError("the face was not meshed");
      break;
    }
    elems += static_cast<long>(n) * n;
  }
  kt::FaceMesh m = kt::face_mesh(f.sdv);
  state.counters["elements"] = static_cast<double>(m.elems.size());
  state.counters["bad"] = kt::mesh_check_face(f.sdv).empty() ? 0 : 1;
  state.counters["elements_per_s"] = benchmark::Counter(static_cast<double>(elems), benchmark::Counter::kIsRate);
  kt::geo_clear();
  err_reset();
}

// The generator alone on the same grid.
void bm_generator(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)) + 1;
  std::vector<GeoPnt> chain;
  for (int i = 0; i < n - 1; ++i) chain.push_back({static_cast<float>(i) / (n - 1), 0, nullptr});
  for (int j = 0; j < n - 1; ++j) chain.push_back({1, static_cast<float>(j) / (n - 1), nullptr});
  for (int i = n - 1; i > 0; --i) chain.push_back({static_cast<float>(i) / (n - 1), 1, nullptr});
  for (int j = n - 1; j > 0; --j) chain.push_back({0, static_cast<float>(j) / (n - 1), nullptr});
  std::vector<GeoPnt> pt(static_cast<size_t>(n) * n);
  std::vector<int> conn(static_cast<size_t>(msh_gen2d_conn_size(MSH_GEN2D_BIMAP, n, n, 4)));
  for (auto _ : state) {
    msh_transfin(chain.data(), n, n, 4, 0, pt.data(), conn.data());
    benchmark::DoNotOptimize(conn.data());
  }
  state.counters["elements_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * (n - 1) * (n - 1), benchmark::Counter::kIsRate);
}

// Quadrilaterals (element type 3) of a version-2 mesh file.
long count_quads(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line) && line != "$Elements") {
  }
  long n = 0, quads = 0;
  if (!(in >> n)) return -1;
  for (long k = 0; k < n; ++k) {
    long id = 0, type = 0;
    in >> id >> type;
    std::getline(in, line);
    if (type == 3) ++quads;
  }
  return quads;
}

void bm_gmsh_surface(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!kb::peer_installed("gmsh")) {
    state.SkipWithError("gmsh is not installed (scripts/install-deps.sh --bench installs it)");
    return;
  }
  kb::PeerDir dir("kalv_mapped");
  if (dir.path.empty()) {
    state.SkipWithError("no private folder");
    return;
  }
  {
    std::ofstream geo(dir.path + "/face.geo");
    geo << "Point(1) = {0, 0, 0};\nPoint(2) = {1, 0, 0};\nPoint(3) = {1, 1, 0};\nPoint(4) = {0, 1, 0};\n"
        << "Line(1) = {1, 2};\nLine(2) = {2, 3};\nLine(3) = {3, 4};\nLine(4) = {4, 1};\n"
        << "Curve Loop(1) = {1, 2, 3, 4};\nPlane Surface(1) = {1};\n"
        << "Transfinite Curve {1, 2, 3, 4} = " << n + 1 << ";\n"
        << "Transfinite Surface {1};\nRecombine Surface {1};\n";
  }
  double total = 0;
  long quads = 0;
  for (auto _ : state) {
    double s = 0;
    if (kb::peer_run({"gmsh", "-2", "-format", "msh2", "-o", "face.msh", "face.geo"}, dir.path, dir.path + "/log", &s) != 0) {
      state.SkipWithError("gmsh failed");
      return;
    }
    total += s;
    state.SetIterationTime(s);
    quads = count_quads(dir.path + "/face.msh");
  }
  state.counters["elements"] = static_cast<double>(quads);
  state.counters["elements_per_s"] = total > 0 ? static_cast<double>(quads) * state.iterations() / total : 0;
}

void sides(benchmark::internal::Benchmark* b) {
  for (int n : kSides) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(bm_face)->Apply(sides);
BENCHMARK(bm_generator)->Apply(sides);
BENCHMARK(bm_gmsh_surface)->Apply(sides)->UseManualTime()->Iterations(3);

}  // namespace
