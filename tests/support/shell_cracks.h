#pragma once
// Shell-crack fixtures: the nine-face plate of support/crack_models_c3.h
// with a material and a shell property on every face and a ShellCrk torn
// along a row of its grid; the exact Westergaard field of a centre crack on
// a Q4 annulus about a tip; tip forces and openings built for known energy
// release rates.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CrkObj/crk_shell.h"
#include "support/crack_models_c3.h"

namespace kt {

// A test on an empty model with the crack classes registered and the echo
// on standard output; every crack left in the crack table is freed
// afterwards.
class ShellCrkTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // What f prints on standard output.
  template <typename F>
  static std::string printed(F f) {
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }
};

// The plate of support/crack_models_c3.h with its faces turned so that
// their normals point along +z, with material E11 = E, v12 = nu on every face through a
// property of `layers` layers of thickness h. Call gas_InitCRK and
// crk_RegisterClasses first.
struct ShellPlate {
  CrkPlate p;
  int gp = 0;
  int mp = 0;
  bool ok = false;
};
// The grid spacing is `scale`.
ShellPlate shell_plate(float E = 1.0e7f, float nu = 0.3f, float h = 0.1f, int layers = 1,
                       float scale = 1.0f);

// A new ShellCrk torn along y = j from grid point (i0, j) to (i1, j), the
// faces below the row listed; 0 when the insertion failed.
OdcObject shell_crack(const ShellPlate& s, int i0, int i1, int j);

// A contour of nr x na Q4 elements on the annulus r0 .. r1 about a tip at
// c with the tip system basis (e1 ahead, e2 across, e3 normal), ordered so
// that element n - 1 - j mirrors element j across the crack line; the
// weight is 1 on every ring but the outer radius. disp(x, y, u) gets the
// tip-system position and returns the tip-system displacement (u, v).
struct Contour {
  std::vector<ShellElContour> el;
  ShellContourData data{};
};
using LocalField = void (*)(double x, double y, const double* par, double uv[2]);
void shell_contour(Contour* out, const float c[3], const float basis[9], double r0, double r1,
                   int nr, int na, LocalField field, const double* par);

// The Westergaard field of a centre crack of half-length par[0] under
// remote stress par[1] normal to it, in plane stress with E = par[2] and
// nu = par[3], about the tip at (a, 0): equal biaxial tension when par[4]
// is 0, the stress normal to the crack alone when par[4] is 1 (then
// T = -par[1]).
void westergaard_field(double x, double y, const double* par, double uv[2]);
// The uniform stress sxx = par[0] (plane stress, E = par[2], nu = par[3]).
void uniform_sxx_field(double x, double y, const double* par, double uv[2]);

}  // namespace kt
