// Load-case forces of the "-vestro" growth loop: an n x n grid of 4-node
// faces at z = 1 under a uniform traction record; time per loaded face
// should stay flat from 10^4 to 10^5 faces (nodes and forces are hashed).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Elc/elc.h"
#include "Gbl/gbl_fem_convert.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "support/mrp_query_form.h"

namespace {

// Natural coordinates of the B8 nodes in local order.
const int kB8[8][3] = {{1, -1, -1}, {1, 1, -1},  {1, 1, 1},  {1, -1, 1},
                       {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}};

// One brick over [-1, n + 1]^2 x [0, 2] with the traction (0, 0, 1).
bool write_record(const std::string& path, int n) {
  elcHandle* m = qform::make(8, 1, 3, 0);
  m->tol = 0.01f;
  for (int j = 0; j < 3; ++j) m->node_resp_code[j] = 7 + j;
  for (int i = 0; i < 8; ++i) {
    // The brick reaches one unit past the grid in x and y and has z = 1 at mid-height, so the grid
    // nodes lie strictly inside it. For n = 100 it spans -1 to 101 around nodes at 0 to 100.
    const float lo[3] = {-1, -1, 0}, hi[3] = {float(n + 1), float(n + 1), 2};
    float p[3];
    for (int d = 0; d < 3; ++d) p[d] = kB8[i][d] < 0 ? lo[d] : hi[d];
    m->node_info[i] = {i + 1, {p[0], p[1], p[2]}};
    m->node_resp[i].node_num = i + 1;
    m->node_resp[i].real_resp = 1;
    // The same value at all eight corners makes the interpolated traction constant over the brick.
    m->node_resp[i].resp_value[2] = 1;
  }
  qform::set_element(m, 0, 1, 9, {1, 2, 3, 4, 5, 6, 7, 8});
  FILE* fp = std::fopen(path.c_str(), "w");
  // A failed open skips the write and yields false; the handle is freed on either path.
  const bool ok = fp && mrpWrite(fp, 1, m) == 1;
  if (fp) std::fclose(fp);
  mrpFreeRep(m);
  return ok;
}

void BM_ApplyLoadCase(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  elc_Init();
  print_echo = 0;
  std::vector<FemNode> nodes((n + 1) * (n + 1));
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      FemNode& nd = nodes[i + (n + 1) * j];
      nd = FemNode{};
      // A node's index is its position in the array, row by row in x, and the faces below refer to
      // nodes by it.
      nd.index = i + (n + 1) * j;
      nd.x = float(i);
      nd.y = float(j);
      nd.z = 1;
      nd.ent_id = nd.index;
    }
  int parent = 0;
  std::vector<FemFace> faces(n * n);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      FemFace& f = faces[i + n * j];
      f = FemFace{};
      f.index = i + n * j;
      f.num_nodes = 4;
      const int a = i + (n + 1) * j;
      // Counter-clockwise seen from +z: for n = 100 the first face has nodes 0, 1, 102, 101.
      const int c[4] = {a, a + 1, a + n + 2, a + n + 1};
      for (int k = 0; k < 4; ++k) f.nodes[k] = c[k];
      f.parent_type = 3;
      f.parent = &parent;
      f.solid = 1;
    }
  // The globals only borrow the vectors' storage, so the vectors must not be resized while these
  // are set.
  global_nodes = nodes.data();
  num_global_nodes = static_cast<int>(nodes.size());
  face_table = faces.data();
  num_faces = static_cast<int>(faces.size());
  // mkdtemp fills in the X characters in place, so the template has to be a writable array.
  char tmpl[] = "/tmp/vestro_loads_XXXXXX";
  const std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
  const std::string prefix = dir + "/bench_kvx";
  const std::string file = prefix + "_lc_1.mrp";
  if (!write_record(file, n)) {
    state.SkipWithError("cannot write the record");
    return;
  }
  // The resultant is the unit traction times the grid's area of n x n unit faces: 10000 along z
  // for n = 100.
  LoadCaseData lc{1, 1, {NodeForceData{0, 1, {0, 0, float(n) * float(n)}}}};
  for (auto _ : state) {
    FemNodeLoad* loads = nullptr;
    int count = 0;
    if (!gbl_fem_apply_load_case(0, &lc, &loads, &count, prefix.c_str())) {
      state.SkipWithError("load case refused");
      break;
    }
    benchmark::DoNotOptimize(loads);
    // Each pass gets a new array that the caller releases, so the release is part of the measured
    // time.
    utl_free(loads);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
  state.counters["faces"] = double(n) * n;
  // The rate multiplies the faces by the iterations and divides by the time, and the inversion
  // turns it into seconds per face: 10 passes over 10000 faces in 1 s give 1e-5.
  state.counters["s_per_face"] =
      benchmark::Counter(double(n) * n, benchmark::Counter::kIsIterationInvariantRate |
                                            benchmark::Counter::kInvert);
  // rmdir removes only an empty folder, so the record goes first.
  std::remove(file.c_str());
  rmdir(dir.c_str());
  global_nodes = nullptr;
  num_global_nodes = 0;
  face_table = nullptr;
  num_faces = 0;
}

}  // namespace

// 10^4, 3 x 10^4 and 10^5 faces.
BENCHMARK(BM_ApplyLoadCase)->Arg(100)->Arg(174)->Arg(317)->Unit(benchmark::kMillisecond);
