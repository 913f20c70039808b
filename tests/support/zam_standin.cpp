// A stand-in for the boundary-element solver program in tests, installed
// under the solver's name in a folder of its own. It appends its arguments,
// one a line and "--" after the last, to the file named by KALV_STANDIN_LOG,
// and ends with the status KALV_STANDIN_STATUS (default 0).
//
// Given "dump jint <points file> <result>" it evaluates, at every point of the
// points file, the near-tip field of a straight front along the z axis
// (crack on x < 0 in the plane y = 0; K from KALV_STANDIN_K "K1,K2,K3",
// default 100,50,30; E 1000, nu 0.3) and writes the results file that the
// points file names on its last line: displacements for
// "cd_dump_disp_at_points", stresses (xx, xy, xz, yy, yz, zz) for
// "cd_dump_stress_at_points".
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/williams_field.h"

namespace {

constexpr double kE = 1000.0;
constexpr double kNu = 0.3;

int write_results(const char* points_path, const double K[3]) {
  std::ifstream in(points_path);
  std::string command, count_line, line;
  if (!std::getline(in, command) || !std::getline(in, count_line)) return 3;
  const int n = std::atoi(count_line.c_str());
  std::vector<double> xyz;
  for (int i = 0; i < n; ++i) {
    if (!std::getline(in, line)) return 3;
    std::istringstream ls(line);
    double x, y, z;
    if (!(ls >> x >> y >> z)) return 3;
    xyz.insert(xyz.end(), {x, y, z});
  }
  std::string out_name;
  if (!std::getline(in, out_name) || out_name.empty()) return 3;
  std::FILE* out = std::fopen(out_name.c_str(), "w");
  if (!out) return 4;
  const bool disp = command == "cd_dump_disp_at_points";
  std::fprintf(out, "%s %s %d %s\n", disp ? "POINT" : "STRESS", "COUNT", n, "END");
  for (int i = 0; i < n; ++i) {
    const double x = xyz[3 * i], y = xyz[3 * i + 1], z = xyz[3 * i + 2];
    const double r = std::hypot(x, y);
    const double theta = std::atan2(y, x);
    if (disp) {
      double u[3];
      kt::williams_displacement(kE, kNu, K, r, theta, u);
      std::fprintf(out, "point %d %f %f %f disp %.10g %.10g %.10g\n", i + 1, x, y, z, u[0], u[1],
                   u[2]);
    } else {
      double s[6];  // xx, yy, zz, xy, yz, zx
      kt::williams_stress(kNu, K, r, theta, s);
      std::fprintf(out, "%g %g %g %.10g %.10g %.10g %.10g %.10g %.10g\n", x, y, z, s[0], s[3],
                   s[5], s[1], s[4], s[2]);
    }
  }
  return std::fclose(out) == 0 ? 0 : 4;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* log = std::getenv("KALV_STANDIN_LOG")) {
    if (std::FILE* f = std::fopen(log, "a")) {
      for (int i = 0; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
      std::fprintf(f, "--\n");
      std::fclose(f);
    }
  }
  double K[3] = {100.0, 50.0, 30.0};
  if (const char* k = std::getenv("KALV_STANDIN_K")) std::sscanf(k, "%lf,%lf,%lf", &K[0], &K[1], &K[2]);
  if (argc == 5 && std::string(argv[1]) == "dump" && std::string(argv[2]) == "jint") {
    const int rc = write_results(argv[3], K);
    if (rc) return rc;
  }
  const char* status = std::getenv("KALV_STANDIN_STATUS");
  return status ? std::atoi(status) : 0;
}
