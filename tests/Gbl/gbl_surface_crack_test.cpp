// A shallow semi-elliptical surface crack (a = 1, c = 3.33, a / c = 0.3) in
// a pulled plate 30 x 5 x 40, built by the program's own steps (geometry
// file, half-ellipse flaw, insertion, meshing, remeshing for the solver,
// the quadratic command file): the faces of the body that lie a short way
// from the front, the back of the plate 4 behind the deepest point above
// all, are meshed no coarser than their distance from it. A back face of
// two triangles 50 long lets the crack open some 12 % too little and gives
// K_III 1.3 % of K_I at the deepest point.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/penny_sample.h"
#include "support/run_program.h"
#include "support/tmpdir.h"
#include "support/zam_files.h"

namespace {

double dist(const kt::Vec& p, const kt::Vec& q) {
  return std::hypot(p.v[0] - q.v[0], p.v[1] - q.v[1], p.v[2] - q.v[2]);
}

TEST(SurfaceCrackSample, BodyNearAShallowFrontIsMeshedNoCoarserThanItsDistance) {
  const double a = 1.0, c = 3.3333, t = 5.0;
  kt::TempDir dir;
  kt::RunOptions opt;
  opt.env_unset = {"DISPLAY"};
  opt.cwd = dir.path();
  opt.timeout_s = 600;
  const kt::RunResult r = kt::run_program(
      {PENNY_SAMPLE_EXE, "--surface", dir.path(), "1", "3.3333", "24"}, opt);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const kt::Mesh mesh = kt::read_mesh(kt::read_file(dir.file("block.zam")));
  ASSERT_GT(mesh.elements.size(), 300u);

  // The front: crack-plane nodes on the ellipse.
  std::vector<kt::Vec> front;
  for (const auto& [id, x] : mesh.nodes) {
    const double e = std::pow(x.v[0] / c, 2) + std::pow(x.v[1] / a, 2);
    if (std::fabs(x.v[2]) < 1e-6 && x.v[1] >= -1e-6 && std::fabs(e - 1.0) < 1e-2)
      front.push_back(x);
  }
  ASSERT_GE(front.size(), 25u);

  int back_face = 0;
  for (const auto& [id, nodes] : mesh.elements) {
    ASSERT_GE(nodes.size(), 3u);
    const std::array<kt::Vec, 3> p = {mesh.nodes.at(nodes[0]), mesh.nodes.at(nodes[1]),
                                      mesh.nodes.at(nodes[2])};
    // Elements on the crack and on the face it breaks out of are the
    // crack's own mesh.
    bool plain = true;
    for (const kt::Vec& x : p)
      plain = plain && std::fabs(x.v[1]) > 1e-6 && std::fabs(x.v[2]) > 1e-6;
    const bool on_back = std::all_of(p.begin(), p.end(), [&](const kt::Vec& x) {
      return std::fabs(x.v[1] - t) < 1e-6;
    });
    if (on_back) ++back_face;
    if (!plain && !on_back) continue;
    const double size = std::max({dist(p[0], p[1]), dist(p[1], p[2]), dist(p[2], p[0])});
    kt::Vec centre{};
    for (int k = 0; k < 3; ++k) centre.v[k] = (p[0].v[k] + p[1].v[k] + p[2].v[k]) / 3.0;
    double d = HUGE_VAL;
    for (const kt::Vec& f : front) d = std::min(d, dist(centre, f));
    EXPECT_LE(size, 4.0 * d) << "element " << id << " of size " << size << " lies " << d
                             << " from the front";
  }
  EXPECT_GE(back_face, 8);
}

// The same crack solved with quadratic elements and read by displacement
// correlation: K_I over phi 15 to 90 degrees has its median within 5 % of
// the Newman-Raju equation, and K_II and K_III are below 1 % of K_I at the
// deepest point, where the plate's symmetry makes them 0 (today's figures:
// a median of 0.978, 0.0002 and 0.001; before, 0.825 and K_III 0.013). One
// model solved: the optimized build only.
TEST(SurfaceCrackSample, ShallowCrackReadsTheNewmanRajuFactors) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a quadratic surface-crack model takes the sanitized solver too long";
#endif
  kt::SurfaceCrackPlate plate;
  plate.a = 1.0;
  plate.c = 3.3333;
  kt::TempDir dir;
  kt::RunOptions opt;
  opt.env_unset = {"DISPLAY"};
  opt.cwd = dir.path();
  opt.timeout_s = 900;
  kt::RunResult r = kt::run_program(
      {PENNY_SAMPLE_EXE, "--surface", dir.path(), "1", "3.3333", "24"}, opt);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  r = kt::run_program({CGE_ZAM_EXE, "-quad", "-nostress", "-file", "block"}, opt);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  r = kt::run_program({KALVERN_EXE, "-sifs", "block.afys", "-zam", "block.q.zamout"}, opt);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;

  // The first table of the file: a header, then one row per front point
  // (position, K_I, K_II, K_III, x, y, z).
  std::istringstream in(kt::read_file(dir.file("block.SIFs")));
  std::string line;
  std::getline(in, line);
  std::vector<double> ratios;
  int deepest = 0;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    double s, k[3], x[3];
    if (!(row >> s >> k[0] >> k[1] >> k[2] >> x[0] >> x[1] >> x[2])) break;
    const double phi = std::atan2(x[1] / plate.a, std::fabs(x[0]) / plate.c);
    if (phi < 15.0 * M_PI / 180.0 - 1e-6) continue;
    ratios.push_back(k[0] / kt::newman_raju_surface_k(plate, phi));
    if (std::fabs(x[0]) < 1e-3) {
      ++deepest;
      EXPECT_LT(std::fabs(k[1]), 0.01 * k[0]) << line;
      EXPECT_LT(std::fabs(k[2]), 0.01 * k[0]) << line;
    }
  }
  ASSERT_GE(ratios.size(), 20u);
  EXPECT_EQ(deepest, 1);
  std::sort(ratios.begin(), ratios.end());
  const size_t n = ratios.size();
  const double median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
  EXPECT_NEAR(median, 1.0, 0.05);
}

}  // namespace
