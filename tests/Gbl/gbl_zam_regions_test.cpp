// Models of several regions: bars of layers joined by interface faces,
// written to the solver command file, solved by the solver programs and
// read back into the analysis model; files of one region as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Gbl/gbl_state.h"
#include "Gbl/gbl_zam.h"
#include "Gbl/gbl_zam_testing.h"
#include "Pos/pos_bem.h"
#include "Pos/resp_codes.h"
#include "Red/red_ops.h"
#include "Red/red_region_incl.h"
#include "Sas/sas.h"
#include "support/ait_models.h"
#include "support/run_program.h"
#include "support/tmpdir.h"
#include "support/zam_bars.h"

namespace {

using ZamRegions = kt::AitTest;
using Vec3 = std::array<double, 3>;

struct BarAnswer {
  std::string text;        // the command file
  std::string out;         // the solver's output
  double top_uz = 0.0;     // u_z of the top face's nodes (their mean)
  double top_spread = 0.0; // largest departure of a top node from that mean
  std::vector<double> sigma_zz;  // at every element node
  std::vector<Vec3> centre;      // the centroid of that node's element
  std::map<std::tuple<long, long, long>, Vec3> u;  // node displacements by position
};

// Writes the model built, solves it with cge_zam and reads the answer back;
// the top is the plane z = top.
void solve_model(int order, float top, BarAnswer* a) {
  int rc = -1;
  a->text = kzam::write_zam(order, &rc);
  ASSERT_EQ(rc, 1);
  kt::TempDir dir;
  dir.write("bar.zam", a->text);
  kt::RunOptions opt;
  opt.cwd = dir.path();
  opt.env_set = {"OPENBLAS_NUM_THREADS=1", "ZAM_NUM_THREADS=1"};
  std::vector<std::string> argv = {CGE_ZAM_EXE, "-file", "bar.zam"};
  if (order == 1) argv.insert(argv.begin() + 1, "quad");
  const kt::RunResult run = kt::run_program(argv, opt);
  a->out = run.out;
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err << a->text;
  ASSERT_EQ(gbl_input_zam_withname(dir.file("bar").c_str()), 1) << run.out;

  int n_nodes = 0;
  AitGetNumNodes(&n_nodes);
  std::vector<double> top_uz;
  for (int n = 1; n <= n_nodes; ++n) {
    Ait3DVect x{};
    AitGetCoord(n, &x);
    float* u = nullptr;
    int* codes = nullptr;
    ASSERT_EQ(AitGetNodeResponse(n, &u, &codes), 1);
    a->u[{std::lround(x.x * 1e4), std::lround(x.y * 1e4), std::lround(x.z * 1e4)}] = {
        {u[0], u[1], u[2]}};
    if (std::fabs(x.z - top) < 1e-6f) top_uz.push_back(u[2]);
  }
  ASSERT_FALSE(top_uz.empty());
  for (double v : top_uz) a->top_uz += v / top_uz.size();
  for (double v : top_uz) a->top_spread = std::max(a->top_spread, std::fabs(v - a->top_uz));
  int n_elems = 0;
  AitGetNumElements(&n_elems);
  for (int e = 1; e <= n_elems; ++e) {
    int n = 0, conn[20];
    AitGetConnectivity(e, &n, conn);
    Vec3 centre{};
    for (int p = 0; p < n; ++p) {
      Ait3DVect x{};
      AitGetCoord(conn[p], &x);
      centre = {centre[0] + x.x / n, centre[1] + x.y / n, centre[2] + x.z / n};
    }
    for (int p = 0; p < n; ++p) {
      float* v = nullptr;
      int* codes = nullptr;
      ASSERT_EQ(AitGetElemResponse(e, p, &v, &codes), 1);
      a->sigma_zz.push_back(v[pos_BEMRespPosition(SIGMA_ZZ)]);
      a->centre.push_back(centre);
    }
  }
}

// Writes the bar, solves it with cge_zam and reads the answer back.
void solve_bar(const kt::ZamBar& bar, int order, BarAnswer* a) {
  ASSERT_TRUE(kt::zam_bar_build(bar));
  solve_model(order, static_cast<float>(bar.layers.size()), a);
}

// Two materials, 70000 below and 210000 above (Poisson's ratios 0.1 and
// 0.3, so that both halves narrow alike), and three, 70000, 140000 and
// 210000, pulled along the bar across the interfaces: the stress passes
// unchanged and the top moves by the sum of the layers' stretches. The
// interface elements' nodes at the outer boundary touch three regions and
// are collocated off the nodes, on both sides of the interface: a
// quadratic interface element holds sixteen points.
TEST_F(ZamRegions, LayersOfOwnMaterialsPulledAcrossTheInterfaces) {
  kt::ZamBar three;
  three.layers = {{70000.0f, 0.1f}, {140000.0f, 0.2f}, {210000.0f, 0.3f}};
  for (const kt::ZamBar& bar : {kt::ZamBar{}, three})
    for (int order : {0, 1}) {
      SCOPED_TRACE(std::to_string(bar.layers.size()) + " layers, " +
                   (order ? "quadratic" : "linear"));
      BarAnswer a;
      solve_bar(bar, order, &a);
      if (HasFatalFailure()) return;
      EXPECT_EQ(a.out.find("ERROR"), std::string::npos) << a.out;
      ASSERT_FALSE(a.sigma_zz.empty());
      for (double s : a.sigma_zz) EXPECT_NEAR(s, bar.sigma, 1e-3 * bar.sigma);
      double uz = 0.0;
      for (const kt::ZamBarLayer& l : bar.layers) uz += bar.sigma / l.e;
      EXPECT_NEAR(a.top_uz, uz, 1e-3 * uz);
      EXPECT_LT(a.top_spread, 1e-3 * uz);
      std::printf("%zu layers, order %d: top u_z %.7g (closed form %.7g), sigma_zz %.6g to %.6g\n",
                  bar.layers.size(), order, a.top_uz, uz,
                  *std::min_element(a.sigma_zz.begin(), a.sigma_zz.end()),
                  *std::max_element(a.sigma_zz.begin(), a.sigma_zz.end()));
      TearDown();
      SetUp();
    }
}

// A CalculiX deck of the two-layer bar: n x n x 2n eight-node bricks,
// the layers' materials, the symmetry planes and the pull on the top.
std::string calculix_bar(const kt::ZamBar& bar, int n) {
  std::ostringstream d;
  auto id = [n](int i, int j, int k) { return 1 + i + (n + 1) * (j + (n + 1) * k); };
  d << "*NODE\n";
  for (int k = 0; k <= 2 * n; ++k)
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i)
        d << id(i, j, k) << ", " << double(i) / n << ", " << double(j) / n << ", "
          << double(k) / n << "\n";
  std::string lower, upper, top;
  int e = 0;
  for (int layer = 0; layer < 2; ++layer) {
    d << "*ELEMENT, TYPE=C3D8, ELSET=" << (layer ? "UPPER" : "LOWER") << "\n";
    for (int k = layer * n; k < (layer + 1) * n; ++k)
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          d << ++e << ", " << id(i, j, k) << ", " << id(i + 1, j, k) << ", "
            << id(i + 1, j + 1, k) << ", " << id(i, j + 1, k) << ", " << id(i, j, k + 1) << ", "
            << id(i + 1, j, k + 1) << ", " << id(i + 1, j + 1, k + 1) << ", "
            << id(i, j + 1, k + 1) << "\n";
          if (k == 2 * n - 1) top += std::to_string(e) + ", P2, " + std::to_string(-bar.sigma) + "\n";
        }
  }
  const char* axes[3] = {"X0", "Y0", "Z0"};
  for (int a = 0; a < 3; ++a) {
    d << "*NSET, NSET=" << axes[a] << "\n";
    for (int k = 0; k <= 2 * n; ++k)
      for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
          if ((a == 0 ? i : a == 1 ? j : k) == 0) d << id(i, j, k) << "\n";
  }
  d << "*NSET, NSET=TOP\n";
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) d << id(i, j, 2 * n) << "\n";
  for (int layer = 0; layer < 2; ++layer)
    d << "*MATERIAL, NAME=M" << layer << "\n*ELASTIC\n" << bar.layers[layer].e << ", "
      << bar.layers[layer].nu << "\n*SOLID SECTION, ELSET=" << (layer ? "UPPER" : "LOWER")
      << ", MATERIAL=M" << layer << "\n";
  d << "*BOUNDARY\nX0, 1\nY0, 2\nZ0, 3\n*STEP\n*STATIC\n*DLOAD\n" << top
    << "*NODE PRINT, NSET=TOP\nU\n*END STEP\n";
  return d.str();
}

// Two materials of one Poisson's ratio (0.3) narrow differently, and the
// interface holds them together: the top no longer moves as one. The
// quadratic answer of the bar's one element a face meets CalculiX's on
// bricks of an eighth within 1 % at every top node.
TEST_F(ZamRegions, TwoMaterialsOfOnePoissonsRatioAgreeWithCalculix) {
  kt::ZamBar bar;
  bar.layers = {{70000.0f, 0.3f}, {210000.0f, 0.3f}};
  BarAnswer a;
  solve_bar(bar, 1, &a);
  if (HasFatalFailure()) return;
  const int n = 8;
  kt::TempDir dir;
  dir.write("bar.inp", calculix_bar(bar, n));
  kt::RunOptions opt;
  opt.cwd = dir.path();
  opt.env_set = {"OMP_NUM_THREADS=1"};
  const kt::RunResult run = kt::run_program({"ccx", "-i", "bar"}, opt);
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  std::map<int, double> uz;  // CalculiX node -> u_z
  {
    std::istringstream in(kt::read_file(dir.file("bar.dat")));
    std::string line;
    bool on = false;
    while (std::getline(in, line)) {
      if (line.find("displacements") != std::string::npos) on = true;
      int node;
      double u[3];
      if (on && std::sscanf(line.c_str(), "%d %lf %lf %lf", &node, &u[0], &u[1], &u[2]) == 4)
        uz[node] = u[2];
    }
  }
  ASSERT_EQ(uz.size(), static_cast<size_t>((n + 1) * (n + 1)));
  int compared = 0;
  double low = 1e30, high = 0.0, worst = 0.0;
  for (const auto& [at, u] : a.u) {
    if (std::get<2>(at) != 20000) continue;
    const long i = std::get<0>(at) * n / 10000, j = std::get<1>(at) * n / 10000;
    const double want = uz.at(static_cast<int>(1 + i + (n + 1) * (j + (n + 1) * 2 * n)));
    EXPECT_NEAR(u[2] / want, 1.0, 0.01) << "top node at " << i << ", " << j;
    worst = std::max(worst, std::fabs(u[2] / want - 1.0));
    low = std::min(low, want);
    high = std::max(high, want);
    ++compared;
  }
  EXPECT_EQ(compared, 8);
  std::printf("top u_z %.5g to %.5g, against CalculiX within %.3g\n", low, high, worst);
  // The top tilts by several per cent of the stretch the halves would
  // have apart.
  EXPECT_GT((high - low) / (bar.sigma * (1 / 70000.0 + 1 / 210000.0)), 0.03);
}

// One material in two regions solves as the bar of one region does (the
// same boundary mesh, without the interface). Either quadratic answer lies
// within 1.1e-6 of the closed form, the integration's error, and the two
// within the sum.
TEST_F(ZamRegions, OneMaterialInTwoRegionsSolvesAsOneRegion) {
  for (int order : {0, 1}) {
    SCOPED_TRACE(order ? "quadratic" : "linear");
    kt::ZamBar bar;
    bar.layers = {{70000.0f, 0.3f}, {70000.0f, 0.3f}};
    BarAnswer split, whole;
    solve_bar(bar, order, &split);
    if (HasFatalFailure()) return;
    TearDown();
    SetUp();
    bar.interfaces = false;
    solve_bar(bar, order, &whole);
    if (HasFatalFailure()) return;
    TearDown();
    SetUp();
    double largest = 0.0, diff = 0.0;
    int shared = 0;
    for (const auto& [at, u] : whole.u) {
      for (double v : u) largest = std::max(largest, std::fabs(v));
      if (!split.u.count(at)) continue;
      ++shared;
      for (int k = 0; k < 3; ++k) diff = std::max(diff, std::fabs(u[k] - split.u.at(at)[k]));
    }
    EXPECT_EQ(shared, static_cast<int>(whole.u.size()));
    ASSERT_GT(largest, 0.0);
    EXPECT_LT(diff / largest, order ? 2e-6 : 1e-6);
    std::printf("largest difference of the two answers %g (relative)\n", diff / largest);
  }
}

// Blocks side by side along x, x_cuts[i] to x_cuts[i + 1], all of depth
// 1 and height 1, joined by interior faces; every face cut into square
// patches of side h, so that each mesh face is one patch.
std::string side_by_side_text(const std::vector<float>& x_cuts, float h) {
  std::vector<kzam::Face4> outer, inner;
  // The patches of the rectangle lo..hi (lo[axis] = hi[axis]) facing along
  // +axis, or -axis when flipped.
  auto rectangle = [h](int axis, Vec3 lo, Vec3 hi, bool flipped, std::vector<kzam::Face4>* out) {
    const int s = (axis + 1) % 3, t = (axis + 2) % 3;
    const int ns = std::max(1, static_cast<int>(std::lround((hi[s] - lo[s]) / h)));
    const int nt = std::max(1, static_cast<int>(std::lround((hi[t] - lo[t]) / h)));
    for (int i = 0; i < ns; ++i)
      for (int j = 0; j < nt; ++j) {
        const double s0 = lo[s] + (hi[s] - lo[s]) * i / ns, s1 = lo[s] + (hi[s] - lo[s]) * (i + 1) / ns;
        const double t0 = lo[t] + (hi[t] - lo[t]) * j / nt, t1 = lo[t] + (hi[t] - lo[t]) * (j + 1) / nt;
        const double st[4][2] = {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
        kzam::Face4 f{};
        for (int k = 0; k < 4; ++k) {
          float* p = f.p[flipped ? 3 - k : k];
          p[axis] = static_cast<float>(lo[axis]);
          p[s] = static_cast<float>(st[k][0]);
          p[t] = static_cast<float>(st[k][1]);
        }
        out->push_back(f);
      }
  };
  const size_t n = x_cuts.size() - 1;
  for (size_t b = 0; b < n; ++b) {
    const double x0 = x_cuts[b], x1 = x_cuts[b + 1];
    if (b == 0) rectangle(0, {x0, 0, 0}, {x0, 1, 1}, true, &outer);
    rectangle(0, {x1, 0, 0}, {x1, 1, 1}, false, b + 1 == n ? &outer : &inner);
    rectangle(1, {x0, 0, 0}, {x1, 0, 1}, true, &outer);
    rectangle(1, {x0, 1, 0}, {x1, 1, 1}, false, &outer);
    rectangle(2, {x0, 0, 0}, {x1, 1, 0}, true, &outer);
    rectangle(2, {x0, 0, 1}, {x1, 1, 1}, false, &outer);
  }
  return kzam::geometry(outer, false, inner);
}

// Holds the corner at the origin along x and y and the corner (1.5, 0, 0)
// along y, leaving no rigid motion in the plane z = 0.
void hold_bottom_corners() {
  const int held_xy[6] = {0, 0, 1, 1, 1, 1}, held_y[6] = {1, 0, 1, 1, 1, 1};
  const float origin[3] = {0, 0, 0}, corner[3] = {1.5f, 0, 0}, zero[6] = {};
  ASSERT_NE(kzam::geo_vertex_at(origin), nullptr);
  ASSERT_NE(kzam::geo_vertex_at(corner), nullptr);
  kzam::vertex_condition(kzam::geo_vertex_at(origin), held_xy, zero, 0);
  kzam::vertex_condition(kzam::geo_vertex_at(corner), held_y, zero, 0);
}

// Two blocks side by side, [0, 1] and [1, 1.5] along x, of one Poisson's
// ratio and Young's moduli 1000 and 3000, compressed along the interface:
// the top moved down by eps, the bottom on rollers (held along z, the
// corner at the origin held along x and y and the corner at (1.5, 0, 0)
// along y); or the top of each block pressed by its E eps, the bottom,
// x = 0 and y = 0 symmetry planes. Both narrow alike and the strain is
// uniform, eps_zz = -eps, so the stress sigma_zz of each block is its own,
// and the traction of the top and the bottom jumps at the line where the
// interface meets them. Linear and quadratic, on patches of 0.5 and of
// 0.25 (quadratic there in the optimized build only).
TEST_F(ZamRegions, BlocksSideBySideStrainedAlongTheInterface) {
  const float eps = 0.001f, nu = 0.3f, E[2] = {1000.0f, 3000.0f};
  struct Case {
    int order;
    float h;
    bool symmetry = false;  // symmetry planes and pressures
  };
  std::vector<Case> cases = {{0, 0.5f}, {1, 0.5f}, {0, 0.25f}, {0, 0.5f, true}};
#if !defined(__SANITIZE_ADDRESS__)
  cases.push_back({1, 0.25f});  // half a minute in the sanitized build
#endif
  for (const Case& c : cases) {
    char name[80];
    std::snprintf(name, sizeof name, "%s, patches of %g%s", c.order ? "quadratic" : "linear",
                  c.h, c.symmetry ? ", symmetry planes" : "");
    SCOPED_TRACE(name);
    ASSERT_TRUE(kt::ait_read_geom(side_by_side_text({0.0f, 1.0f, 1.5f}, c.h)));
    const std::vector<Region*> regions = kzam::geo_regions();
    ASSERT_EQ(regions.size(), 2u);
    redPushModel();
    red_setmodel(GEO_MODEL);
    int given = 0;
    for (int b = 0; b < 2; ++b) {
      const int mat = kzam::add_material(0, E[b], nu);
      GeoPoint inside{b ? 1.25f : 0.5f, 0.5f, 0.5f};
      for (Region* r : regions)
        if (red_i_rinclsn(&inside, r)) {
          sas_geo_region(SET_MATNUM, sas_w(r->a_ptr), mat);
          ++given;
        }
    }
    redPopModel();
    ASSERT_EQ(given, 2);
    const int free_xy_held_z[6] = {1, 1, 0, 1, 1, 1};
    const float down[6] = {0, 0, -eps, 0, 0, 0}, zero[6] = {};
    if (c.symmetry) {
      for (int axis = 0; axis < 3; ++axis)
        for (Face* f : kzam::geo_faces_in_plane(axis, 0.0f)) kzam::symmetry_plane(f);
      for (int b = 0; b < 2; ++b) {
        const float lo[3] = {b ? 1.0f : 0.0f, 0, 1}, hi[3] = {b ? 1.5f : 1.0f, 1, 1};
        for (Face* f : kzam::geo_faces_in_box(lo, hi)) kzam::face_traction(f, 0, 0, -E[b] * eps);
      }
    } else {
      for (Face* f : kzam::geo_faces_in_plane(2, 1.0f)) kzam::face_condition(f, free_xy_held_z, down, 0);
      for (Face* f : kzam::geo_faces_in_plane(2, 0.0f)) kzam::face_condition(f, free_xy_held_z, zero, 0);
      hold_bottom_corners();
      if (HasFatalFailure()) return;
    }
    BarAnswer a;
    solve_model(c.order, 1.0f, &a);
    if (HasFatalFailure()) return;
    EXPECT_EQ(a.out.find("ERROR"), std::string::npos) << a.out;
    double worst_u = 0.0, worst_s = 0.0;
    for (const auto& [at, u] : a.u) {
      const Vec3 x{std::get<0>(at) * 1e-4, std::get<1>(at) * 1e-4, std::get<2>(at) * 1e-4};
      const Vec3 want{nu * eps * x[0], nu * eps * x[1], -eps * x[2]};
      for (int k = 0; k < 3; ++k) worst_u = std::max(worst_u, std::fabs(u[k] - want[k]) / eps);
    }
    ASSERT_EQ(a.sigma_zz.size(), a.centre.size());
    for (size_t i = 0; i < a.sigma_zz.size(); ++i) {
      // an interface element's stress is that of one of its two blocks
      const double x = a.centre[i][0];
      const bool interface = std::fabs(x - 1.0) < 1e-6;
      double off = 1e30;
      for (int b = 0; b < 2; ++b)
        if (interface || (x > 1.0) == (b == 1))
          off = std::min(off, std::fabs(a.sigma_zz[i] / (-E[b] * eps) - 1.0));
      worst_s = std::max(worst_s, off);
    }
    EXPECT_LT(worst_u, 1e-3);
    EXPECT_LT(worst_s, 0.01);
    std::printf("%s: displacements within %.3g of eps L, sigma_zz within %.3g\n", name, worst_u,
                worst_s);
    TearDown();
    SetUp();
  }
}

// A block [0, 1.5] x [0, 1] x [0, 1] with its top moved down by eps and
// symmetry planes where it meets other conditions: the planes x = 0, y = 0
// and z = 0 against the moved top, whose shared lines must hold each face's
// own axis (the plane its normal, the top its z), and the plane z = 0 with
// the corner at the origin held along x and y and the corner (1.5, 0, 0)
// along y, which must hold x at the origin though the plane's elements
// hold their normal there; or the planes y = 0 and z = 0 with the edge
// x = z = 0 moved by d along x, whose slots on the plane z = 0 hold both.
// The strain is uniform: u = (nu eps x + d, nu eps y, -eps z).
TEST_F(ZamRegions, SymmetryPlanesMeetingAMovedFaceAndHeldCorners) {
  const float eps = 0.001f, nu = 0.3f;
  struct Case {
    const char* name;
    int order;
    enum { planes, held_corners, moved_edge } kind;
  };
  const Case cases[] = {{"symmetry planes against the moved top, linear", 0, Case::planes},
                        {"symmetry planes against the moved top, quadratic", 1, Case::planes},
                        {"symmetry plane and held corners, linear", 0, Case::held_corners},
                        {"symmetry planes and a moved edge, linear", 0, Case::moved_edge},
                        {"symmetry planes and a moved edge, quadratic", 1, Case::moved_edge}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(kt::ait_read_geom(side_by_side_text({0.0f, 1.5f}, 0.5f)));
    kzam::set_material(0, 1000.0f, nu);
    const int free_xy_held_z[6] = {1, 1, 0, 1, 1, 1};
    const float down[6] = {0, 0, -eps, 0, 0, 0};
    for (Face* f : kzam::geo_faces_in_plane(2, 1.0f)) kzam::face_condition(f, free_xy_held_z, down, 0);
    for (Face* f : kzam::geo_faces_in_plane(2, 0.0f)) kzam::symmetry_plane(f);
    const float d = c.kind == Case::moved_edge ? 0.5f * eps : 0.0f;
    if (c.kind == Case::held_corners) {
      hold_bottom_corners();
      if (HasFatalFailure()) return;
    } else if (c.kind == Case::moved_edge) {
      for (Face* f : kzam::geo_faces_in_plane(1, 0.0f)) kzam::symmetry_plane(f);
      const int held_x[6] = {0, 1, 1, 1, 1, 1};
      const float by_d[6] = {d, 0, 0, 0, 0, 0};
      for (float y = 0.0f; y < 1.0f; y += 0.5f) {
        const float from[3] = {0, y, 0}, to[3] = {0, y + 0.5f, 0};
        ASSERT_NE(kzam::geo_edge_between(from, to), nullptr);
        kzam::edge_condition(kzam::geo_edge_between(from, to), held_x, by_d, 0);
      }
    } else {
      for (int axis = 0; axis < 2; ++axis)
        for (Face* f : kzam::geo_faces_in_plane(axis, 0.0f)) kzam::symmetry_plane(f);
    }
    BarAnswer a;
    solve_model(c.order, 1.0f, &a);
    if (HasFatalFailure()) return;
    EXPECT_EQ(a.out.find("ERROR"), std::string::npos) << a.out;
    EXPECT_EQ(a.out.find("Unknown bc"), std::string::npos) << a.out;
    ASSERT_FALSE(a.u.empty());
    double worst = 0.0;
    for (const auto& [at, u] : a.u) {
      const Vec3 x{std::get<0>(at) * 1e-4, std::get<1>(at) * 1e-4, std::get<2>(at) * 1e-4};
      const Vec3 want{nu * eps * x[0] + d, nu * eps * x[1], -eps * x[2]};
      for (int k = 0; k < 3; ++k) worst = std::max(worst, std::fabs(u[k] - want[k]) / eps);
    }
    EXPECT_LT(worst, 1e-3);
    std::printf("%s: displacements within %.3g of eps L\n", c.name, worst);
    TearDown();
    SetUp();
  }
}

}  // namespace

namespace {

// Models of one region are written as they were before interfaces were
// solved: the cube with a symmetry plane, a face load and a prescribed
// edge, linear and quadratic (the plane's slots on the edge hold its normal
// besides the edge's motion), and the penny sample's quadratic file.
TEST_F(ZamRegions, OneRegionFilesAreWrittenAsBefore) {
  for (int order : {0, 1}) {
    SCOPED_TRACE(order ? "quadratic" : "linear");
    ASSERT_TRUE(kt::ait_read_cube());
    kzam::set_material(0, 1000.0f, 0.25f);
    kzam::symmetry_plane(kzam::geo_face_in_plane(2, 0.0f));
    kzam::face_traction(kzam::geo_face_in_plane(0, 1.0f), 7.0f, 0.0f, 0.0f);
    const float a[3] = {0, 0, 0}, b[3] = {0, 1, 0};
    const int force[6] = {0, 1, 1, 1, 1, 1};
    const float values[6] = {0.5f, 0, 0, 0, 0, 0};
    kzam::edge_condition(kzam::geo_edge_between(a, b), force, values, 0);
    int rc = -1;
    const std::string text = kzam::write_zam(order, &rc);
    ASSERT_EQ(rc, 1);
    const std::string golden =
        std::string(KALV_TESTS_DIR "/Gbl/golden/cube_conditions.") + (order ? "q" : "l") + ".zam";
    EXPECT_TRUE(text == kt::read_file(golden)) << "differs from " << golden;
    TearDown();
    SetUp();
  }
  kt::TempDir dir;
  dir.write("block.afys", kt::read_file(KALV_DATA_DIR "/penny/block.afys"));
  kt::RunOptions opt;
  opt.env_unset = {"DISPLAY"};
  const kt::RunResult r = kt::run_program({PENNY_SAMPLE_EXE, "--quad-zam", dir.path()}, opt);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(kt::read_file(dir.file("block.zam")) ==
              kt::read_file(KALV_TESTS_DIR "/Gbl/golden/penny_block.q.zam"));
}

}  // namespace
