// The unstructured surface mesher: BM_Square and BM_HoledPlate for about
// 10^4, 10^5 and 10^6 triangles (argument 0 the wanted count, argument 1
// the kind: 0 triangles, 1 quadrilaterals), and Gmsh 4.8's Frontal-Delaunay
// (`gmsh -2`, Mesh.Algorithm 6; quadrilaterals recombined) on the same
// boundary points. Counters: elements, elements_per_s (processor time),
// min_angle (degrees), inverted, area_error; for triangles also
// min_angle_unsmoothed, the smallest corner of the same triangles at the
// points' places before the centroid smoothing.
#include <benchmark/benchmark.h>

#include "bench_peer.h"
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "Msh/msh2d.h"
#include "support/msh2d_regions.h"

extern char** environ;

namespace {

// The quadtree's cells are the root square (the boundary's box, side
// `root`) halved k times; boundary edges of that cell size make interior
// spacing and boundary spacing agree. k is chosen for about `target`
// triangles (two per cell) on `area`.
float cell_for(double root, double area, double target) {
  int k = static_cast<int>(std::lround(std::log2(root * std::sqrt(target / (2.0 * area)))));
  return static_cast<float>(root / std::ldexp(1.0, k));
}

kt::Region2d square_for(double target) {
  return kt::square_region(1.0f, static_cast<int>(std::lround(1.0 / cell_for(1.0, 1.0, target))));
}

kt::Region2d plate_for(double target) {
  const float w = 2.0f, h = 1.0f, r = 0.25f;
  return kt::holed_plate_region(w, h, r, cell_for(w, w * h - M_PI * r * r, target));
}

double cpu_seconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

void run_ours(benchmark::State& state, const kt::Region2d& region, mshGenType kind) {
  mshQtreeParams qt{1.01f, 0.5f, 0};
  mshMergeParams mp{1.6f, 1.8f};
  mshDisplayParams dp{mshFalse, mshFalse, mshFalse};
  kt::Mesh2dStats stats;
  long elems = 0;
  double total = 0;
  auto start = [&] {
    msh_Init(kind, &qt, &mp, &dp, mshFalse, nullptr);
    kt::add_region(region);
  };
  auto generate = [&](mshMesh* mesh) {
    start();
    return msh_CreateMesh(mesh) != 0;
  };
  // One untimed mesh first. The program heap never gives memory back, so
  // without it a size would be timed on the pages the sizes before it left
  // behind (reused, already mapped) or on fresh ones, depending on where it
  // stands in the run; after it, every size runs on a heap that has already
  // held a mesh of its own size. It is made by the steps of msh_CreateMesh
  // one by one, so that the points can be read between the triangulation's
  // set-up and the smoothing: the triangulation does not move them.
  double min_angle_unsmoothed = 0;
  {
    mshMesh warm{};
    start();
    std::vector<mshPt> unsmoothed;
    bool ok = msh_CreateInternalPts(&warm) && mgmInitAfterIntPts(msh_num_internal_pts());
    if (ok) {
      tblHandle table = msh_vertex_table();
      for (int k = 0; k < tblSIZE(table); ++k) {
        tblPtr data;
        tblGET(table, k, &data);
        unsmoothed.push_back(static_cast<mshVtTBEntry*>(data)->vt);
      }
      ok = msh_CreateElements(&warm) != 0;
    }
    if (!ok) {
      msh_Free(&warm);
      state.SkipWithError("mesh generation failed");
      return;
    }
    if (kind == ALL_TRIS) {
      mshMesh before = warm;
      before.nodal_coord = unsmoothed.data();
      min_angle_unsmoothed = kt::mesh2d_quality(before, region).min_angle;
    }
    msh_Free(&warm);
  }
  for (auto _ : state) {
    double t0 = cpu_seconds();
    mshMesh mesh{};
    if (!generate(&mesh)) {
      state.SkipWithError("mesh generation failed");
      return;
    }
    double t1 = cpu_seconds();
    total += t1 - t0;
    state.SetIterationTime(t1 - t0);
    state.PauseTiming();
    stats = kt::mesh2d_quality(mesh, region);
    elems = mesh.num_elems;
    msh_Free(&mesh);
    state.ResumeTiming();
  }
  state.counters["elements"] = static_cast<double>(elems);
  state.counters["elements_per_s"] = total > 0 ? static_cast<double>(elems) * state.iterations() / total : 0;
  state.counters["min_angle"] = stats.min_angle;
  if (kind == ALL_TRIS) state.counters["min_angle_unsmoothed"] = min_angle_unsmoothed;
  state.counters["inverted"] = stats.inverted;
  state.counters["area_error"] = stats.area_error;
}

void BM_Square(benchmark::State& state) {
  bool quads = state.range(1) == 1;
  run_ours(state, square_for(static_cast<double>(state.range(0))), quads ? ALL_QUADS : ALL_TRIS);
}

void BM_HoledPlate(benchmark::State& state) {
  bool quads = state.range(1) == 1;
  run_ours(state, plate_for(static_cast<double>(state.range(0))), quads ? ALL_QUADS : ALL_TRIS);
}

// ---------------------------------------------------------------------------
// Gmsh beside it

void write_geo(const std::string& file, const kt::Region2d& region, bool quads) {
  std::ofstream geo(file);
  geo.precision(9);
  int pt = 1, line = 1;
  std::vector<int> loops;
  for (std::size_t l = 0; l < region.loops.size(); ++l) {
    const auto& loop = region.loops[l];
    int first_pt = pt, first_line = line;
    for (const mshPt& p : loop) geo << "Point(" << pt++ << ") = {" << p.u << ", " << p.v << ", 0};\n";
    int n = static_cast<int>(loop.size());
    for (int i = 0; i < n; ++i)
      geo << "Line(" << line++ << ") = {" << first_pt + i << ", " << first_pt + (i + 1) % n << "};\n";
    geo << "Curve Loop(" << l + 1 << ") = {" << first_line << ":" << line - 1 << "};\n";
    // Keep the boundary points: one segment per line.
    geo << "Transfinite Curve {" << first_line << ":" << line - 1 << "} = 2;\n";
    loops.push_back(static_cast<int>(l + 1));
  }
  geo << "Plane Surface(1) = {";
  for (std::size_t i = 0; i < loops.size(); ++i) geo << (i ? ", " : "") << loops[i];
  geo << "};\nMesh.Algorithm = 6;\n";
  if (quads) geo << "Mesh.RecombineAll = 1;\n";
}

// Elements of a version-2 mesh file and their smallest corner (degrees).
void read_msh(const std::string& file, long* elems, double* min_angle, long* inverted) {
  std::ifstream in(file);
  std::string line;
  std::vector<double> x, y;
  *elems = 0;
  *min_angle = 180;
  *inverted = 0;
  while (std::getline(in, line)) {
    if (line == "$Nodes") {
      long n;
      in >> n;
      x.assign(n + 1, 0);
      y.assign(n + 1, 0);
      for (long k = 0; k < n; ++k) {
        long id;
        double z;
        in >> id;
        if (id >= static_cast<long>(x.size())) {
          x.resize(id + 1);
          y.resize(id + 1);
        }
        in >> x[id] >> y[id] >> z;
      }
    } else if (line == "$Elements") {
      long n;
      in >> n;
      std::getline(in, line);
      for (long k = 0; k < n; ++k) {
        std::getline(in, line);
        std::vector<long> f;
        std::size_t pos = 0;
        while (pos < line.size()) {
          std::size_t end = line.find(' ', pos);
          if (end == std::string::npos) end = line.size();
          if (end > pos) f.push_back(std::stol(line.substr(pos, end - pos)));
          pos = end + 1;
        }
        if (f.size() < 3 || (f[1] != 2 && f[1] != 3)) continue;
        int nv = f[1] == 2 ? 3 : 4;
        std::vector<long> v(f.end() - nv, f.end());
        ++*elems;
        bool ccw = true;
        for (int i = 0; i < nv; ++i) {
          long p = v[i], q = v[(i + 1) % nv], o = v[(i + nv - 1) % nv];
          double ux = x[q] - x[p], uy = y[q] - y[p], vx = x[o] - x[p], vy = y[o] - y[p];
          double cr = ux * vy - uy * vx;
          if (!(cr > 0)) ccw = false;
          *min_angle = std::min(*min_angle, std::atan2(std::fabs(cr), ux * vx + uy * vy) * 180.0 / M_PI);
        }
        if (!ccw) ++*inverted;
      }
    }
  }
}

void run_gmsh(benchmark::State& state, const kt::Region2d& region, bool quads) {
  if (!kb::peer_installed("gmsh")) {
    state.SkipWithError("gmsh is not installed (scripts/install-deps.sh --bench installs it)");
    return;
  }
  kb::PeerDir dir("kalv_surface");
  if (dir.path.empty()) {
    state.SkipWithError("no private folder");
    return;
  }
  write_geo(dir.path + "/face.geo", region, quads);
  double total = 0;
  long elems = 0, inverted = 0;
  double min_angle = 180;
  for (auto _ : state) {
    double s = 0;
    if (kb::peer_run({"gmsh", "-2", "-format", "msh2", "-o", "face.msh", "face.geo"}, dir.path, dir.path + "/log", &s) != 0) {
      state.SkipWithError("gmsh failed");
      return;
    }
    total += s;
    state.SetIterationTime(s);
    read_msh(dir.path + "/face.msh", &elems, &min_angle, &inverted);
  }
  state.counters["elements"] = static_cast<double>(elems);
  state.counters["elements_per_s"] = total > 0 ? static_cast<double>(elems) * state.iterations() / total : 0;
  state.counters["min_angle"] = min_angle;
  state.counters["inverted"] = static_cast<double>(inverted);
}

void BM_GmshSquare(benchmark::State& state) {
  bool quads = state.range(1) == 1;
  run_gmsh(state, square_for(static_cast<double>(state.range(0))), quads);
}

void BM_GmshHoledPlate(benchmark::State& state) {
  bool quads = state.range(1) == 1;
  run_gmsh(state, plate_for(static_cast<double>(state.range(0))), quads);
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int kind : {0, 1})
    for (int n : {10000, 100000, 1000000}) b->Args({n, kind});
  b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

// Gmsh's recombination into quadrilaterals takes minutes from 10^5 on:
// quadrilaterals at 10^4 only.
void gmsh_sizes(benchmark::internal::Benchmark* b) {
  for (int n : {10000, 100000, 1000000}) b->Args({n, 0});
  b->Args({10000, 1});
  b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

BENCHMARK(BM_Square)->Apply(sizes);
BENCHMARK(BM_GmshSquare)->Apply(gmsh_sizes);
BENCHMARK(BM_HoledPlate)->Apply(sizes);
BENCHMARK(BM_GmshHoledPlate)->Apply(gmsh_sizes);

}  // namespace
