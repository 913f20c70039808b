// Volume meshing at about 10^3, 10^4 and 10^5 faces:
// - BM_Pyramids: the pyramid caps of the unit cube's boundary of N x N
//   quadrilaterals per side (lists built outside the timing);
// - BM_Sweep: the layer sweep of a box whose N x N source quadrilaterals
//   run through 10 layers of side quadrilaterals into 10 N^2 bricks (the
//   surface meshes made once, the volume mesh deleted between runs);
// - BM_GmshExtrude: Gmsh extruding the same N x N square over 10 layers
//   with recombination (spawned without a shell on a .geo file in a
//   private folder; its processor time includes reading the file and
//   writing the mesh).
// Counters: elements, elements per second, and `nonpositive`, the
// elements with a corner Jacobian <= 0 (0 expected). Both meshers grow
// near-linearly (10 times the faces, at most 15 times the time): the
// pyramid sides are tested against the faces of the grid cells near each
// pyramid; the sweep's rings are translates of the source boundary, so
// its inner paths follow the ring offsets without a walk over the ring,
// and its walks are bounded by the shell's edge-use count (the 316 x 316
// source's ring of 1264 uses is swept).
//
// A peer that is not installed is reported as an error of its benchmark.
#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "Att/mrp.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Msh/msh3d.h"
#include "Msh/msh_face.h"
#include "Red/red.h"
#include "Utl/utl_echo.h"
#include "bench_peer.h"
#include "Sas/sas.h"
#include "support/geo_models.h"
#include "support/mesh_check_volume.h"
#include "support/msh_models.h"
#include "support/red_fixtures.h"

namespace {

const int kSides[] = {13, 41, 129};    // 6 N^2: about 10^3, 10^4, 10^5 quadrilaterals
const int kSources[] = {32, 100, 316};  // N^2: about 10^3, 10^4, 10^5 source faces
const int kLayers = 10;

// The unit cube, N x N quadrilaterals per side, each with its right-hand
// normal inside; nodes shared through their lattice positions.
struct CubeLists {
  std::vector<_elcNodeInfo> nodes;
  std::vector<_elcElemInfo> faces;
  std::vector<std::array<int, 4>> conn;
};

CubeLists cube(int n) {
  CubeLists L;
  std::unordered_map<long, int> ids;
  auto node = [&](std::array<int, 3> g) {
    const long key = (long(g[0]) * (n + 1) + g[1]) * (n + 1) + g[2];
    auto [it, added] = ids.emplace(key, int(L.nodes.size()));
    if (added) {
      _elcNodeInfo v{};
      v.node_num = it->second;
      v.coords = {float(g[0]) / float(n), float(g[1]) / float(n), float(g[2]) / float(n)};
      L.nodes.push_back(v);
    }
    return it->second;
  };
  for (int a = 0; a < 3; ++a)
    for (int s = 0; s < 2; ++s)
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          const int b = (a + 1) % 3, c = (a + 2) % 3;
          auto P = [&](int di, int dj) {
            std::array<int, 3> g{};
            g[size_t(a)] = s * n;
            g[size_t(b)] = i + di;
            g[size_t(c)] = j + dj;
            return node(g);
          };
          if (s == 0)
            L.conn.push_back({P(0, 0), P(1, 0), P(1, 1), P(0, 1)});
          else
            L.conn.push_back({P(0, 0), P(0, 1), P(1, 1), P(1, 0)});
        }
  L.faces.resize(L.conn.size());
  for (size_t i = 0; i < L.faces.size(); ++i) {
    L.faces[i].num_nodes = 4;
    L.faces[i].connectivity = L.conn[i].data();
  }
  return L;
}

// Pyramids whose apex is not strictly on the inner side at every corner of
// the face it caps.
int nonpositive_pyramids(const CubeLists& L, const std::vector<_elcNodeInfo>& ext,
                         const std::vector<int>& replaced, int n_pyr, const std::vector<std::array<int, 5>>& pc) {
  int bad = 0;
  for (int p = 0; p < n_pyr; ++p) {
    const std::array<int, 4>& q = L.conn[size_t(replaced[size_t(p)])];
    const Elc3DVect apex = ext[size_t(pc[size_t(p)][4])].coords;
    bool ok = true;
    for (int k = 0; k < 4 && ok; ++k) {
      const Elc3DVect o = L.nodes[size_t(q[size_t(k)])].coords, a = L.nodes[size_t(q[size_t((k + 1) % 4)])].coords,
                      b = L.nodes[size_t(q[size_t((k + 3) % 4)])].coords;
      const double u[3] = {a.x - o.x, a.y - o.y, a.z - o.z}, v[3] = {b.x - o.x, b.y - o.y, b.z - o.z},
                   w[3] = {apex.x - o.x, apex.y - o.y, apex.z - o.z};
      const double d = (u[1] * v[2] - u[2] * v[1]) * w[0] + (u[2] * v[0] - u[0] * v[2]) * w[1] +
                       (u[0] * v[1] - u[1] * v[0]) * w[2];
      ok = d > 0;
    }
    if (!ok) ++bad;
  }
  return bad;
}

void BM_Pyramids(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  print_echo = 0;
  CubeLists L = cube(n);
  const int nn = int(L.nodes.size()), nf = int(L.faces.size());
  std::vector<_elcNodeInfo> ext(static_cast<size_t>(2 * nn + nf));
  std::vector<std::array<int, 5>> pyr_conn(static_cast<size_t>(nf));
  std::vector<std::array<int, 4>> tri_conn(static_cast<size_t>(4 * nf));
  std::vector<_elcElemInfo> pyr(static_cast<size_t>(nf)), tri(static_cast<size_t>(4 * nf));
  for (int i = 0; i < nf; ++i) pyr[size_t(i)].connectivity = pyr_conn[size_t(i)].data();
  for (int i = 0; i < 4 * nf; ++i) tri[size_t(i)].connectivity = tri_conn[size_t(i)].data();
  std::vector<int> replaced(static_cast<size_t>(nf));
  int n_ext = 0, n_pyr = 0, n_tri = 0;
  long made = 0;
  for (auto _ : state) {
    msh3d_pyramids(nn, nf, L.nodes.data(), L.faces.data(), ext.data(), pyr.data(), tri.data(), replaced.data(),
                   &n_ext, &n_pyr, &n_tri, 0);
    made += n_pyr;
  }
  if (n_pyr != nf) state.SkipWithError("not every face was capped");
  state.counters["elements"] = n_pyr;
  state.counters["nonpositive"] = nonpositive_pyramids(L, ext, replaced, n_pyr, pyr_conn);
  state.counters["elements_per_s"] = benchmark::Counter(static_cast<double>(made), benchmark::Counter::kIsRate);
}

Face* sdm_face(Face* srg) { return sas_p<Face>(sas_srg_face(GET_S_D_PTR, sas_w(srg->a_ptr))); }

void BM_Sweep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  print_echo = 0;
  err_kalv();
  err_report_control(0, 0, 0x32);
  kt::geo_init();
  gas_InitMSH();
  kt::MshBox b = kt::msh_box({0, 0, 0}, {1, 1, 1}, {n, n, kLayers});
  if (!b.ok || !kt::msh_box_quads(b)) {
    state.SkipWithError("the box was not meshed");
    kt::geo_clear();
    return;
  }
  Face* src[1] = {sdm_face(b.srg[4])};
  Face* tgt[1] = {sdm_face(b.srg[5])};
  const float step = 1.0f / float(n);
  // The MSH vertices of edge A (bottom, along x from the origin) and of
  // edge B above it.
  Vertex* mA[2] = {kt::red_msh_vertex_at({0, 0, 0}), kt::red_msh_vertex_at({step, 0, 0})};
  Vertex* mB[2] = {kt::red_msh_vertex_at({0, 0, 1}), kt::red_msh_vertex_at({step, 0, 1})};
  auto sweep = [&] {
    float tol = 1e-6f;
    Vertex* a[2] = {mA[0], mA[1]};
    Vertex* c[2] = {mB[0], mB[1]};
    return msh3d_sweep(&tol, b.sdm, a, c, 1, src, 1, tgt) == 1;
  };
  // Two sweeps before the timing: the first grows the heap by the volume
  // mesh's size and faults its pages in, the second (its mesh made while
  // the first one's is still stored) once more; every later sweep reuses
  // that memory. Otherwise the largest size, timed once or twice, would
  // pay the growth alone.
  long made = 0;
  int elems = 0, bad = 0;
  bool ok = sweep();
  msh3d_delete(b.sdm);
  ok = ok && sweep();
  for (auto _ : state) {
    state.PauseTiming();
    msh3d_delete(b.sdm);
    state.ResumeTiming();
    if (!ok || !sweep()) {
      state.SkipWithError("the sweep failed");
      ok = false;
      break;
    }
    made += long(n) * n * kLayers;
  }
  mshMesh3dHandle h = nullptr;
  if (gas_GetMSH(int(sas_sdm_region(GET_FEMDOMAIN_NUM, sas_w(b.sdm->a_ptr))), &h) && h != nullptr) {
    elems = h->num_elems;
    bad = kt::check_volume_mesh(*h).nonpositive;
  }
  state.counters["elements"] = elems;
  state.counters["nonpositive"] = bad;
  state.counters["elements_per_s"] = benchmark::Counter(static_cast<double>(made), benchmark::Counter::kIsRate);
  gas_InitMSH();
  kt::geo_clear();
  err_reset();
}

long count_hexes(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line) && line != "$Elements") {
  }
  long n = 0, hexes = 0;
  if (!(in >> n)) return 0;
  std::getline(in, line);
  for (long i = 0; i < n && std::getline(in, line); ++i) {
    std::istringstream s(line);
    long id = 0, type = 0;
    s >> id >> type;
    if (type == 5) ++hexes;
  }
  return hexes;
}

void BM_GmshExtrude(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!kb::peer_installed("gmsh")) {
    state.SkipWithError("gmsh is not installed (scripts/install-deps.sh --bench installs it)");
    return;
  }
  kb::PeerDir dir("kalv_sweep");
  if (dir.path.empty()) {
    state.SkipWithError("no private folder");
    return;
  }
  {
    std::ofstream geo(dir.path + "/box.geo");
    geo << "Point(1) = {0, 0, 0};\nPoint(2) = {1, 0, 0};\nPoint(3) = {1, 1, 0};\nPoint(4) = {0, 1, 0};\n"
        << "Line(1) = {1, 2};\nLine(2) = {2, 3};\nLine(3) = {3, 4};\nLine(4) = {4, 1};\n"
        << "Curve Loop(1) = {1, 2, 3, 4};\nPlane Surface(1) = {1};\n"
        << "Transfinite Curve {1, 2, 3, 4} = " << n + 1 << ";\n"
        << "Transfinite Surface {1};\nRecombine Surface {1};\n"
        << "Extrude {0, 0, 1} { Surface{1}; Layers{" << kLayers << "}; Recombine; }\n";
  }
  double total = 0;
  long hexes = 0;
  for (auto _ : state) {
    double s = 0;
    if (kb::peer_run({"gmsh", "-3", "-format", "msh2", "-o", "box.msh", "box.geo"}, dir.path, dir.path + "/log", &s) != 0) {
      state.SkipWithError("gmsh failed");
      return;
    }
    total += s;
    state.SetIterationTime(s);
    hexes = count_hexes(dir.path + "/box.msh");
  }
  state.counters["elements"] = static_cast<double>(hexes);
  state.counters["elements_per_s"] = total > 0 ? static_cast<double>(hexes) * state.iterations() / total : 0;
}

void sides(benchmark::internal::Benchmark* b) {
  for (int n : kSides) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}
void sources(benchmark::internal::Benchmark* b) {
  for (int n : kSources) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Pyramids)->Apply(sides);
BENCHMARK(BM_Sweep)->Apply(sources);
BENCHMARK(BM_GmshExtrude)->Apply(sources)->UseManualTime()->Iterations(3);

}  // namespace
