/*
 * Builds small shell-crack models and exact displacement fields for the crack tests. After SetUp
 * has prepared the tables, shell_plate makes a 3 x 3 cell plate with its material and property,
 * and shell_crack tears a row of its edges. Independently of the model, shell_contour samples a
 * displacement function on a ring of elements about a tip, with westergaard_field and
 * uniform_sxx_field as such functions sharing one parameter layout.
 */
#include "support/shell_cracks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "Att/cs_mp.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Sas/sas.h"
#include "Sas/sas_msg.h"
#include "Utl/utl_echo.h"
#include "support/geo_models.h"
#include "support/red_fixtures.h"

namespace kt {

void ShellCrkTest::SetUp() {
  err_kalv();
  geo_init();
  red_set_qlevel(0);
  gas_InitMPs();
  gas_InitGPs();
  gas_InitCRK();
  crk_RegisterClasses();
  print_echo = 1;
  echo_file = nullptr;
}

// Asks for the first crack each time, because freeing one changes what comes first. The count
// taken beforehand bounds the loop, and the cracks go before the geometry they were torn in.
void ShellCrkTest::TearDown() {
  int n = 0;
  gas_GetNumCRKs(&n);
  for (int i = 0; i < n; ++i) {
    OdcObject o = 0;
    if (!gas_GetCRK(gas_GetFirst(), &o) || o == 0) break;
    OdcSendMsg(o, "free");
  }
  geo_clear();
  err_reset();
}

ShellPlate shell_plate(float E, float nu, float h, int layers, float scale) {
  ShellPlate s;
  // The cells of the plate with their normals along +z.
  s.p.ok = true;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const float x = scale * static_cast<float>(i), y = scale * static_cast<float>(j);
      const float x1 = x + scale, y1 = y + scale;
      // A refused cell is reported and the loop goes on, so one run names every refused cell.
      if (red_plane_face({{x, y, 0}, {x, y1, 0}, {x1, y1, 0}, {x1, y, 0}}, &s.p.cell[i][j],
                         1e-4 * scale) != 1) {
        ADD_FAILURE() << "shell_plate: cell " << i << " " << j << " refused";
        s.p.ok = false;
      }
    }
  red_setmodel(GEO_MODEL);
  // Vertices are matched to grid points by rounding: at scale 0.5, x = 1.5 gives i = 3. Truncation
  // would put 2.9999 in column 2.
  for (Vertex* v : red_level_vertices(0)) {
    const GeoPoint q = red_xyz(v);
    const int i = static_cast<int>(std::lround(q.x / scale));
    const int j = static_cast<int>(std::lround(q.y / scale));
    if (i >= 0 && i <= 3 && j >= 0 && j <= 3) s.p.point[i][j] = v;
  }
  for (auto& col : s.p.point)
    for (Vertex* v : col)
      if (!v) s.p.ok = false;
  if (!s.p.ok) return s;
  gasMatProps mat{};
  gas_DefaultMP(&mat);
  mat.mp_handle->E11 = mat.mp_handle->E22 = mat.mp_handle->E33 = E;
  mat.mp_handle->v12 = mat.mp_handle->v23 = mat.mp_handle->v13 = nu;
  gas_AddMPs(&mat, 0, nullptr, &s.mp);  // the table keeps the record
  gas_NewGPs("shell", layers, &s.gp);
  for (int l = 0; l < layers; ++l) {
    gasLP lp{};
    // The layer record is read first, so that fields not set here keep the values gas_NewGPs gave
    // them.
    gas_GetGPs(s.gp, l, &lp);
    // Thickness grows with the layer number: h = 0.1 and three layers give 0.1, 0.2 and 0.3, in
    // total 0.6.
    lp.thickness = h * static_cast<float>(l + 1);
    lp.mp_num = s.mp;
    gas_SetGPs(s.gp, l, &lp);
  }
  for (auto& row : s.p.cell)
    for (Face* f : row) sas_geo_face(SET_GPNUM, sas_w(f->a_ptr), s.gp);
  s.ok = true;
  return s;
}

// Needs 0 <= i0 < i1 <= 3 and j >= 1, since the faces below the row are cell[i][j - 1]. For i0 =
// 1, i1 = 3, j = 1 the chain is (1,1)-(2,1), (2,1)-(3,1) and the faces are cell[1][0] and
// cell[2][0].
OdcObject shell_crack(const ShellPlate& s, int i0, int i1, int j) {
  red_setmodel(GEO_MODEL);
  std::vector<Edge*> chain;
  std::vector<Face*> below;
  for (int i = i0; i < i1; ++i) {
    chain.push_back(crk_plate_edge(s.p, i, j, i + 1, j));
    if (!chain.back()) {
      ADD_FAILURE() << "shell_crack: no edge at " << i << " " << j;
      return 0;
    }
    below.push_back(s.p.cell[i][j - 1]);
  }
  auto crk = static_cast<OdcObject>(OdcSendFactoryMsg(&ShellCrkClassRec, "new"));
  // The descriptor points into chain and below, which live only until this function returns.
  ShellCrkDsc d{static_cast<int>(chain.size()), chain.data(), static_cast<int>(below.size()),
                below.data(), s.p.point[i0][j], s.p.point[i1][j]};
  if (OdcSendMsg(crk, "initiate", OdcPtrArg(&d)) != 1) {
    ADD_FAILURE() << "shell_crack: the insertion failed";
    return 0;
  }
  red_setmodel(GEO_MODEL);
  return crk;
}

void shell_contour(Contour* out, const float c[3], const float basis[9], double r0, double r1,
                   int nr, int na, LocalField field, const double* par) {
  const double pi = std::acos(-1.0);
  out->el.assign(static_cast<size_t>(nr * na), ShellElContour{});
  auto radius = [&](int i) { return r0 + (r1 - r0) * i / nr; };
  // Angles run from -pi to pi, so the first and last rays both lie on the crack line. The tiny
  // sign of sin there tells the two crack faces apart in the field function.
  auto angle = [&](int k) { return -pi + 2.0 * pi * k / na; };
  for (int a = 0; a < na; ++a)
    for (int r = 0; r < nr; ++r) {
      // Serpentine order: the upper half runs its rings outside in.
      const int j = a < na / 2 ? a * nr + r : a * nr + (nr - 1 - r);
      ShellElContour& el = out->el[static_cast<size_t>(j)];
      el.num_nodes = 4;
      const int ri[4] = {r, r + 1, r + 1, r};
      const int ai[4] = {a, a, a + 1, a + 1};
      for (int k = 0; k < 4; ++k) {
        const double rr = radius(ri[k]);
        const double th = angle(ai[k]);
        const double x = rr * std::cos(th), y = rr * std::sin(th);
        double uv[2];
        field(x, y, par, uv);
        for (int d = 0; d < 3; ++d) {
          // A position adds the tip c, a displacement is only turned into global axes.
          el.coord[k][d] = static_cast<float>(c[d] + x * basis[d] + y * basis[3 + d]);
          el.disp[k][d] = static_cast<float>(uv[0] * basis[d] + uv[1] * basis[3 + d]);
        }
        el.q[k] = ri[k] == nr ? 0.0f : 1.0f;
      }
    }
  out->data.num_elems = nr * na;
  out->data.face_data = nullptr;
  // data points into el: resizing el invalidates it, and a copied Contour would still refer to the
  // source's elements.
  out->data.el_contour = out->el.data();
}

void westergaard_field(double x, double y, const double* par, double uv[2]) {
  const double a = par[0], s = par[1], E = par[2], nu = par[3];
  const double mu = E / (2.0 * (1.0 + nu));
  const double kappa = (3.0 - nu) / (1.0 + nu);
  // The tip at z = a: the point in crack-centre coordinates.
  const std::complex<double> z(x + a, y);
  // Two separate roots keep the branch cut on the crack itself, between -a and a; sqrt(z * z - a *
  // a) would cut elsewhere too. At the tip root is 0, so the field must be taken at r > 0. On the
  // upper crack face it gives v = 2 s sqrt(a^2 - X^2) / E, with X measured from the crack's
  // centre.
  const std::complex<double> root = std::sqrt(z - a) * std::sqrt(z + a);
  const std::complex<double> Z = s * z / root;
  const std::complex<double> Zbar = s * root;
  uv[0] = ((kappa - 1.0) / 2.0 * Zbar.real() - y * Z.imag()) / (2.0 * mu);
  uv[1] = ((kappa + 1.0) / 2.0 * Zbar.imag() - y * Z.real()) / (2.0 * mu);
  if (par[4] == 1.0) {
    // Less the uniform sxx = s.
    uv[0] -= s * (x + a) / E;
    uv[1] += nu * s * y / E;
  }
}

// Displacements are measured from the tip, where both are zero. par[1] is not read.
void uniform_sxx_field(double x, double y, const double* par, double uv[2]) {
  uv[0] = par[0] * x / par[2];
  uv[1] = -par[3] * par[0] * y / par[2];
}

}  // namespace kt
