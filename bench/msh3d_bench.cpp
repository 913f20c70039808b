// The tetrahedral mesher against two general meshers on the same closed
// boundaries: a cube, an icosphere and a holed block, each sized for about
// 10^4, 10^5 and 10^6 tetrahedra. Ours runs in process (each mesh checked
// for conformity and volume first); TetGen (-pYq1.414/10, boundary kept,
// and again with -a at our mean volume) and Gmsh (the STL closed into a
// volume, 3D algorithms 1 and 10) are spawned without a shell on files in a
// private folder. One measuring code scores every mesh: tets/s, minimum
// dihedral angle, largest radius-edge ratio, the shape histogram by tenths
// and our phase times. Two more figures place the worst elements against our
// sliver passes: the largest ratio of cubed root-mean-square edge to volume
// (the measure those passes judge by: 6√2 ≈ 8.49 for a regular element;
// their band ends at 255 in the first pass and 382.5 in the fourth, so a
// flat element is left to them only below about 2-3°), and the share of
// elements with a dihedral angle under 5°. Times are processor seconds
// (ours in process, the peers' from their exit status), so a loaded machine
// does not skew the comparison; wall_s gives the wall time. A peer that is
// not installed is reported as an error of its benchmark, the others run.
//
// BENCH_MSH3D_MAX (default 1000000) caps the sizes run.
#include <benchmark/benchmark.h>

#include "bench_peer.h"
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Msh3D/msh3d.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "support/tet_check.h"

extern char** environ;

namespace {

using P3 = std::array<double, 3>;
using T4 = std::array<int, 4>;

struct Mesh {
  std::vector<P3> pts;
  std::vector<T4> tets;
};

// ---- The measuring code shared by every mesher ----

struct Measure {
  double min_dihedral = 180.0;  // degrees
  double max_radius_edge = 0.0;
  double min_shape = 1.0;
  double max_rms_ratio = 0.0;  // cubed root-mean-square edge over volume
  double below_5deg = 0.0;     // share of elements with a dihedral angle under 5°
  double volume = 0.0;
  double hist[10] = {};  // share of elements with shape in [k/10, (k+1)/10)
};

P3 sub(const P3& a, const P3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
P3 cross(const P3& a, const P3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const P3& a, const P3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double len(const P3& a) { return std::sqrt(dot(a, a)); }

Measure measure(const Mesh& m) {
  Measure r;
  const double pi = 3.14159265358979323846;
  long counts[10] = {};
  long flat = 0;
  for (T4 t : m.tets) {
    P3 p[4] = {m.pts[t[0]], m.pts[t[1]], m.pts[t[2]], m.pts[t[3]]};
    double six_v = dot(cross(sub(p[1], p[0]), sub(p[2], p[0])), sub(p[3], p[0]));
    if (six_v < 0) {  // peers may order their elements the other way round
      std::swap(p[1], p[2]);
      six_v = -six_v;
    }
    r.volume += six_v / 6.0;
    // Dihedral angle at each edge from the outward normals of its two faces.
    static const int faces[4][3] = {{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}};
    P3 n[4];
    for (int f = 0; f < 4; ++f) {
      n[f] = cross(sub(p[faces[f][1]], p[faces[f][0]]), sub(p[faces[f][2]], p[faces[f][0]]));
      double l = len(n[f]);
      for (double& x : n[f]) x /= l > 0 ? l : 1;
    }
    double smallest = 180.0;
    for (int a = 0; a < 4; ++a)
      for (int b = a + 1; b < 4; ++b) {
        double c = std::clamp(-dot(n[a], n[b]), -1.0, 1.0);
        smallest = std::min(smallest, std::acos(c) * 180.0 / pi);
      }
    r.min_dihedral = std::min(r.min_dihedral, smallest);
    if (smallest < 5.0) ++flat;
    double squares = 0.0;
    for (int a = 0; a < 4; ++a)
      for (int b = a + 1; b < 4; ++b) squares += dot(sub(p[a], p[b]), sub(p[a], p[b]));
    const double rms = std::sqrt(squares / 6.0);
    r.max_rms_ratio =
        std::max(r.max_rms_ratio, six_v > 0 ? rms * rms * rms / (six_v / 6.0) : HUGE_VAL);
    // Circumradius over the shortest edge.
    P3 u = sub(p[1], p[0]), v = sub(p[2], p[0]), w = sub(p[3], p[0]);
    P3 cc = {0, 0, 0};
    P3 vw = cross(v, w), wu = cross(w, u), uv = cross(u, v);
    for (int k = 0; k < 3; ++k) cc[k] = (dot(u, u) * vw[k] + dot(v, v) * wu[k] + dot(w, w) * uv[k]) / six_v / 2.0;
    double shortest = 1e300;
    for (int a = 0; a < 4; ++a)
      for (int b = a + 1; b < 4; ++b) shortest = std::min(shortest, len(sub(p[a], p[b])));
    r.max_radius_edge = std::max(r.max_radius_edge, len(cc) / shortest);
    double vol, shape = 0.0;
    if (!Msh3DTetShapeMeasure(p[0].data(), p[1].data(), p[2].data(), p[3].data(), &vol, &shape))
      shape = 0.0;
    r.min_shape = std::min(r.min_shape, shape);
    ++counts[std::clamp(static_cast<int>(shape * 10.0), 0, 9)];
  }
  for (int k = 0; k < 10; ++k)
    r.hist[k] = m.tets.empty() ? 0.0 : double(counts[k]) / double(m.tets.size());
  r.below_5deg = m.tets.empty() ? 0.0 : double(flat) / double(m.tets.size());
  return r;
}

// ---- Boundaries ----

struct Shape {
  const char* name;
  kt::TetBoundary (*make)(int);
  int size[3];  // parameter for about 10^4, 10^5, 10^6 elements
};

const Shape kShapes[] = {
    {"cube", kt::tet_cube, {14, 30, 64}},
    {"icosphere", kt::tet_icosphere, {3, 5, 6}},
    {"holed_block", kt::tet_holed_block, {7, 15, 32}},
};
const char* kLabels[3] = {"1e4", "1e5", "1e6"};

// ---- Our mesher ----

double cpu_now() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
}

struct OursResult {
  bool ok = false;
  std::string fault;
  double seconds = 0, wall = 0;
  double phases[4] = {};
  Mesh mesh;
};

OursResult run_ours(const kt::TetBoundary& b) {
  OursResult r;
  std::vector<P3> coords = b.pts;
  std::vector<std::array<int, 3>> tris = b.tris;
  std::vector<double*> np;
  for (auto& p : coords) np.push_back(p.data());
  std::vector<int*> fp;
  for (auto& t : tris) fp.push_back(t.data());
  std::vector<int> tn(b.pts.size());
  for (size_t i = 0; i < tn.size(); ++i) tn[i] = static_cast<int>(i);
  double* gen = nullptr;
  int* tgen = nullptr;
  int* el = nullptr;
  int ngen = 0, nelem = 0;
  int keep = print_echo;
  print_echo = 0;
  auto t0 = std::chrono::steady_clock::now();
  double c0 = cpu_now();
  int ok = Msh3DGeneration(1, 1, 0.4, 1e-6, 0, static_cast<int>(b.pts.size()),
                           static_cast<int>(b.tris.size()), np.data(), tn.data(), fp.data(), &ngen,
                           &gen, &tgen, &nelem, &el);
  r.seconds = cpu_now() - c0;
  r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  print_echo = keep;
  std::copy(msh3d::phase_seconds, msh3d::phase_seconds + 4, r.phases);
  if (ok) {
    r.mesh.pts = b.pts;
    for (int i = 0; i < ngen; ++i) r.mesh.pts.push_back({gen[3 * i], gen[3 * i + 1], gen[3 * i + 2]});
    for (int e = 0; e < nelem; ++e) r.mesh.tets.push_back({el[4 * e], el[4 * e + 1], el[4 * e + 2], el[4 * e + 3]});
    r.fault = kt::tet_check_mesh(b, r.mesh.pts, r.mesh.tets);
    double want = kt::tet_enclosed_volume(b);
    double got = kt::tet_mesh_volume(r.mesh.pts, r.mesh.tets);
    if (r.fault.empty() && std::fabs(got - want) > 1e-9 * want) r.fault = "volume differs";
    r.ok = r.fault.empty();
  } else {
    r.fault = "mesher returned 0";
  }
  if (gen) utl_free(gen);
  if (tgen) utl_free(tgen);
  if (el) utl_free(el);
  Msh3DOctFreeAll();
  return r;
}

// Our runs, kept for the peers' -a volume.
std::map<std::string, OursResult>& ours_cache() {
  static std::map<std::string, OursResult> c;
  return c;
}

const OursResult& ours(const Shape& s, int level) {
  std::string key = std::string(s.name) + "/" + kLabels[level];
  auto it = ours_cache().find(key);
  if (it == ours_cache().end())
    it = ours_cache().emplace(key, run_ours(s.make(s.size[level]))).first;
  return it->second;
}

// ---- Peers ----

bool read_tetgen(const std::string& base, Mesh& m) {
  std::ifstream nf(base + ".node"), ef(base + ".ele");
  if (!nf || !ef) return false;
  auto next_line = [](std::ifstream& f, std::string& line) {
    while (std::getline(f, line))
      if (!line.empty() && line.find_first_not_of(" \t\r") != std::string::npos && line[line.find_first_not_of(" \t")] != '#')
        return true;
    return false;
  };
  std::string line;
  if (!next_line(nf, line)) return false;
  int n = 0, dim = 0;
  std::istringstream(line) >> n >> dim;
  if (n <= 0 || dim != 3) return false;
  m.pts.assign(static_cast<size_t>(n), {0, 0, 0});
  int first = -1;
  for (int i = 0; i < n; ++i) {
    if (!next_line(nf, line)) return false;
    std::istringstream in(line);
    int id;
    P3 p;
    in >> id >> p[0] >> p[1] >> p[2];
    if (first < 0) first = id;
    int at = id - first;
    if (!in || at < 0 || at >= n) return false;
    m.pts[static_cast<size_t>(at)] = p;
  }
  if (!next_line(ef, line)) return false;
  int ne = 0, per = 0;
  std::istringstream(line) >> ne >> per;
  if (ne < 0 || per < 4) return false;
  for (int i = 0; i < ne; ++i) {
    if (!next_line(ef, line)) return false;
    std::istringstream in(line);
    int id;
    T4 t;
    in >> id >> t[0] >> t[1] >> t[2] >> t[3];
    for (int& v : t) {
      v -= first;
      if (v < 0 || v >= n) return false;
    }
    m.tets.push_back(t);
  }
  return true;
}

bool read_msh2(const std::string& file, Mesh& m) {
  std::ifstream f(file);
  std::string line;
  std::map<long, int> index;
  while (std::getline(f, line)) {
    if (line.rfind("$Nodes", 0) == 0) {
      long n = 0;
      f >> n;
      for (long i = 0; i < n; ++i) {
        long id;
        P3 p;
        f >> id >> p[0] >> p[1] >> p[2];
        if (!f) return false;
        index[id] = static_cast<int>(m.pts.size());
        m.pts.push_back(p);
      }
    } else if (line.rfind("$Elements", 0) == 0) {
      long n = 0;
      f >> n;
      std::getline(f, line);
      for (long i = 0; i < n; ++i) {
        if (!std::getline(f, line)) return false;
        std::istringstream in(line);
        long id;
        int type, ntags;
        in >> id >> type >> ntags;
        for (int k = 0; k < ntags; ++k) {
          long tag;
          in >> tag;
        }
        if (type != 4) continue;
        T4 t;
        for (int& v : t) {
          long nid;
          in >> nid;
          auto it = index.find(nid);
          if (!in || it == index.end()) return false;
          v = it->second;
        }
        m.tets.push_back(t);
      }
    }
  }
  return !m.tets.empty();
}

void write_smesh(const kt::TetBoundary& b, const std::string& file) {
  std::FILE* f = std::fopen(file.c_str(), "w");
  if (!f) return;
  std::fprintf(f, "%zu 3 0 0\n", b.pts.size());
  for (size_t i = 0; i < b.pts.size(); ++i)
    std::fprintf(f, "%zu %.17g %.17g %.17g\n", i, b.pts[i][0], b.pts[i][1], b.pts[i][2]);
  std::fprintf(f, "%zu 0\n", b.tris.size());
  for (const auto& t : b.tris) std::fprintf(f, "3 %d %d %d\n", t[0], t[2], t[1]);
  std::fprintf(f, "0\n0\n");
  std::fclose(f);
}

void write_stl_geo(const kt::TetBoundary& b, const std::string& dir, int algo) {
  std::FILE* f = std::fopen((dir + "/surf.stl").c_str(), "w");
  if (!f) return;
  std::fprintf(f, "solid surf\n");
  for (const auto& t : b.tris) {
    // Outward facing: our triangles face into the region.
    const P3& a = b.pts[t[0]];
    const P3& c = b.pts[t[1]];
    const P3& d = b.pts[t[2]];
    P3 n = cross(sub(d, a), sub(c, a));
    double l = len(n);
    std::fprintf(f, " facet normal %.17g %.17g %.17g\n  outer loop\n", n[0] / l, n[1] / l, n[2] / l);
    for (const P3* p : {&a, &d, &c}) std::fprintf(f, "   vertex %.17g %.17g %.17g\n", (*p)[0], (*p)[1], (*p)[2]);
    std::fprintf(f, "  endloop\n endfacet\n");
  }
  std::fprintf(f, "endsolid surf\n");
  std::fclose(f);
  f = std::fopen((dir + "/surf.geo").c_str(), "w");
  if (!f) return;
  std::fprintf(f,
               "Merge \"surf.stl\";\nSurface Loop(1) = {1};\nVolume(1) = {1};\n"
               "Mesh.Algorithm3D = %d;\n",
               algo);
  std::fclose(f);
}

// ---- Reporting ----

// FNV-1a over the node coordinates and the element nodes in order: two runs
// made the same mesh exactly when their fingerprints agree.
unsigned long long fingerprint(const Mesh& m) {
  unsigned long long h = 1469598103934665603ull;
  auto add = [&h](const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  for (const P3& p : m.pts) add(p.data(), sizeof(double) * 3);
  for (const T4& t : m.tets) add(t.data(), sizeof(int) * 4);
  return h;
}

void report(benchmark::State& state, const Mesh& m, double seconds, double wall,
            const char* fault = nullptr) {
  if (fault) {
    state.SkipWithError(fault);
    return;
  }
  for (auto _ : state) state.SetIterationTime(seconds);
  Measure q = measure(m);
  state.counters["wall_s"] = wall;
  state.counters["tets"] = double(m.tets.size());
  state.counters["nodes"] = double(m.pts.size());
  state.counters["tets/s"] = double(m.tets.size()) / seconds;
  state.counters["us/tet"] = 1e6 * seconds / double(m.tets.size());
  state.counters["min_dihedral"] = q.min_dihedral;
  state.counters["max_radius_edge"] = q.max_radius_edge;
  state.counters["min_shape"] = q.min_shape;
  state.counters["max_rms_ratio"] = q.max_rms_ratio;
  state.counters["below_5deg"] = q.below_5deg;
  char label[32];
  std::snprintf(label, sizeof label, "mesh %016llx", fingerprint(m));
  state.SetLabel(label);
  for (int k = 0; k < 10; ++k) state.counters["shape" + std::to_string(k)] = q.hist[k];
}

void bm_ours(benchmark::State& state, const Shape& s, int level) {
  // Always a fresh run for the time; the first one is checked.
  const OursResult& checked = ours(s, level);
  if (!checked.ok) {
    report(state, checked.mesh, 0, 0, ("our mesh failed: " + checked.fault).c_str());
    return;
  }
  report(state, checked.mesh, checked.seconds, checked.wall);
  state.counters["t_setup"] = checked.phases[0];
  state.counters["t_front"] = checked.phases[1];
  state.counters["t_slivers"] = checked.phases[2];
  state.counters["t_swaps_out"] = checked.phases[3];
}

void bm_tetgen(benchmark::State& state, const Shape& s, int level, bool at_our_volume) {
  if (!kb::peer_installed("tetgen")) {
    state.SkipWithError("tetgen is not installed (make bench installs it)");
    return;
  }
  kt::TetBoundary b = s.make(s.size[level]);
  std::string flags = "-pYq1.414/10";
  if (at_our_volume) {
    const OursResult& o = ours(s, level);
    if (!o.ok) {
      state.SkipWithError("no mesh of ours to take the volume from");
      return;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "a%.9g", kt::tet_enclosed_volume(b) / double(o.mesh.tets.size()));
    flags += buf;
  }
  flags += "V";
  kb::PeerDir dir("msh3d_bench");
  write_smesh(b, dir.path + "/surf.smesh");
  double seconds = 0, wall = 0;
  int rc = kb::peer_run({"tetgen", flags, "surf.smesh"}, dir.path, dir.path + "/log", &seconds, &wall);
  Mesh m;
  if (rc != 0 || !read_tetgen(dir.path + "/surf.1", m)) {
    report(state, m, 0, 0, "tetgen failed");
    return;
  }
  report(state, m, seconds, wall);
}

void bm_gmsh(benchmark::State& state, const Shape& s, int level, int algo) {
  if (!kb::peer_installed("gmsh")) {
    state.SkipWithError("gmsh is not installed (make bench installs it)");
    return;
  }
  kt::TetBoundary b = s.make(s.size[level]);
  kb::PeerDir dir("msh3d_bench");
  write_stl_geo(b, dir.path, algo);
  double seconds = 0, wall = 0;
  int rc = kb::peer_run({"gmsh", "surf.geo", "-3", "-nt", "1", "-format", "msh2", "-o", "out.msh"},
                 dir.path, dir.path + "/log", &seconds, &wall);
  Mesh m;
  if (rc != 0 || !read_msh2(dir.path + "/out.msh", m)) {
    report(state, m, 0, 0, "gmsh failed");
    return;
  }
  report(state, m, seconds, wall);
}

int register_all() {
  long max = 1000000;
  if (const char* e = std::getenv("BENCH_MSH3D_MAX")) max = std::atol(e);
  for (int level = 0; level < 3; ++level) {
    if (std::pow(10.0, 4 + level) > double(max) * 1.5) break;
    for (const Shape& s : kShapes) {
      std::string tail = std::string("/") + s.name + "/" + kLabels[level];
      auto reg = [&](const std::string& who, auto fn) {
        benchmark::RegisterBenchmark(("msh3d/" + who + tail).c_str(), fn)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
      };
      reg("ours", [&s, level](benchmark::State& st) { bm_ours(st, s, level); });
      reg("tetgen_q", [&s, level](benchmark::State& st) { bm_tetgen(st, s, level, false); });
      reg("tetgen_qa", [&s, level](benchmark::State& st) { bm_tetgen(st, s, level, true); });
      reg("gmsh_alg1", [&s, level](benchmark::State& st) { bm_gmsh(st, s, level, 1); });
      reg("gmsh_alg10", [&s, level](benchmark::State& st) { bm_gmsh(st, s, level, 10); });
    }
  }
  return 0;
}

const int registered = register_all();

}  // namespace
