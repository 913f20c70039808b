// Stress intensity factors and T-stress of a shell crack tip: the
// modified crack-closure factors from the tip node's force and moment and
// the opening behind it, the T-stress by displacement correlation of two
// crack-face points, by the Betti contour integral and by the Eshelby
// point-force integral, and the split of a contour's displacements into
// symmetric and antisymmetric parts for the mode factors of J.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Ait/ait_cond.h"
#include "Ait/ait_query.h"
#include "CrkObj/Point.h"
#include "CrkObj/crk_local.h"
#include "CrkObj/crk_shell_local.h"
#include "CrkObj/jint.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"
#include "Sas/sas_msg.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

namespace {

constexpr double kPi = 3.141592653589793;

float dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The e1, e2, e3 components of a vector.
void to_local(const float basis[9], const float in[3], float out[3]) {
  // The basis holds its axes as consecutive triples, so each component is a dot product with one
  // triple. This is the layout TipCoordSys writes.
  out[0] = dot3(in, basis);
  out[1] = dot3(in, basis + 3);
  out[2] = dot3(in, basis + 6);
}

// The end of a tip for the T-stress computations: -1 refuses the vertex.
int tstress_end(OdcObject self, Vertex* g) {
  ShellCrkRec* c = crk_shell(self);
  return c ? shell_end_of(c, g) : -1;
}

void tip_frame(Vertex* g, float c[3], float basis[9]) {
  const GeoPoint p = crk_xyz(g);
  c[0] = p.x;
  c[1] = p.y;
  c[2] = p.z;
  TipCoordSys(g, basis);
}

// Local in-plane coordinates, displacements and weights of one element.
struct ElemLocal {
  // The second index is 0 along e1 and 1 along e2. The out-of-plane component is dropped, since
  // the element integrals work in the plane of the shell.
  double xy[4][2], uv[4][2], q[4];
};

ElemLocal elem_local(const ShellElContour& el, const float c[3], const float basis[9]) {
  ElemLocal out{};
  for (int k = 0; k < 4; ++k) {
    // Positions are taken relative to the tip before rotation. Displacements are rotated only,
    // because moving the origin does not change them.
    const float d[3] = {el.coord[k][0] - c[0], el.coord[k][1] - c[1], el.coord[k][2] - c[2]};
    float x[3], u[3];
    to_local(basis, d, x);
    to_local(basis, el.disp[k], u);
    out.xy[k][0] = x[0];
    out.xy[k][1] = x[1];
    out.uv[k][0] = u[0];
    out.uv[k][1] = u[1];
    out.q[k] = el.q[k];
  }
  return out;
}

}  // namespace

// The six values are two vectors, translations then rotations or forces then moments, and each is
// rotated on its own.
void TransformLocal(const float in[6], const float basis[9], float out[6]) {
  to_local(basis, in, out);
  to_local(basis, in + 3, out + 3);
}

// Each W is the work of one component over the new crack area, halved for a linear release. With
// da = 0.5 and h = 0.1 the divisor is 0.1, so F = 10 and dU = 0.002 give 0.2. Both da and h must
// be nonzero.
void ShellCrkEnergyRates(const float F[6], const float dU[6], double da, double h, double W[6],
                         double G[4]) {
  for (int i = 0; i < 6; ++i)
    W[i] = static_cast<double>(dU[i]) * static_cast<double>(F[i]) / (2.0 * da * h);
  // The components are grouped by mode: the e2 force with the e3 moment, the e1 force alone, the
  // e1 moment alone, and the e3 force with the e2 moment. ShellCrkKfromG relies on this order,
  // treating the first two as membrane rates and the last two as bending rates.
  G[0] = W[1] + W[5];
  G[1] = W[0];
  G[2] = W[3];
  G[3] = W[2] + W[4];
}

// Changes G in place: a negative rate is reported and replaced by its magnitude. The factors are
// therefore non-negative here, and ShellCrkClosure adds the signs afterwards.
void ShellCrkKfromG(double G[4], double E, double nu, float K[4]) {
  for (int i = 0; i < 4; ++i) {
    if (G[i] < 0.0) {
      std::printf("KfromG(): G[%d] = %f is negative!\n", i, G[i]);
      std::printf("\tConverting to positive to allow sqrt computation.");
      G[i] = -G[i];
    }
  }
  // Inverts the plate-bending relation G = k * k * pi * (1 + nu) / (3 * E * (3 + nu)). For E = 1
  // and nu = 0.3 the factor is 9.9 / 4.084, about 2.42. The membrane factors use plain E, as in
  // plane stress.
  const double bend = 3.0 * E * (3.0 + nu) / (kPi * (1.0 + nu));
  K[0] = static_cast<float>(std::sqrt(E * G[0]));
  K[1] = static_cast<float>(std::sqrt(E * G[1]));
  K[2] = static_cast<float>(std::sqrt(bend * G[2]));
  K[3] = static_cast<float>(std::sqrt(bend * G[3]));
}

// Magnitudes come from the energy rates and signs from the displacement jump between the sides,
// because the square root loses the sign. F is the tip node's load; U1 and U2 belong to the node
// pair behind the tip. All three arrive in global axes and are rotated here.
int ShellCrkClosure(const float F[6], const float U1[6], const float U2[6], const float basis[9],
                    double da, double h, double E, double nu, int end, int main_on_n2_at0,
                    float K[4]) {
  float dU[6], Fl[6], dUl[6];
  for (int i = 0; i < 6; ++i) dU[i] = U2[i] - U1[i];
  TransformLocal(F, basis, Fl);
  TransformLocal(dU, basis, dUl);
  double W[6], G[4];
  ShellCrkEnergyRates(Fl, dUl, da, h, W, G);
  std::printf("The W[i] :");
  for (int i = 0; i < 6; ++i) std::printf("\t[%1d]: %f\n", i, W[i]);
  std::printf("The G[i] :");
  // Printed by component and not in the order of G: entry 3 is G[2], while entries 2 and 4 add up
  // to G[3].
  const double shown[5] = {W[1] + W[5], W[0], W[2], W[3], W[4]};
  for (int i = 0; i < 5; ++i) std::printf("\t[%1d]: %f\n", i, shown[i]);
  ShellCrkKfromG(G, E, nu, K);
  // Signs from the side-1 minus side-2 displacement in the tip system.
  float l1[6], l2[6], d[4];
  TransformLocal(U1, basis, l1);
  TransformLocal(U2, basis, l2);
  for (int i = 0; i < 4; ++i) d[i] = l1[i] - l2[i];
  // Which side counts as side 1 depends on the end as well as on the flag, so the jump is reversed
  // for end 0 with the flag clear and for end 1 with it set. The other two cases keep their sign.
  if ((end == 0 && main_on_n2_at0 == 0) || (end == 1 && main_on_n2_at0 != 0))
    for (float& x : d) x = -x;
  // K[0] follows the jump along e2 and K[1] the jump along e1. The bending factors follow the
  // rotations with the opposite sense, so a zero jump turns them negative. A jump of (0.1, -0.2,
  // 0.3, -0.4) leaves K[1] and K[2] positive and makes K[0] and K[3] negative.
  if (d[1] < 0.0f) K[0] = -std::fabs(K[0]);
  if (d[0] < 0.0f) K[1] = -std::fabs(K[1]);
  if (d[3] >= 0.0f) K[2] = -K[2];
  if (d[2] >= 0.0f) K[3] = -K[3];
  return 1;
}

// Points 0 and 2 form one pair and points 1 and 3 the other. The strain along e1 is found for each
// pair, and T is E times the mean of the two: strains of 0.001 and 0.003 with E = 1000 give 2. On
// failure T is left unwritten.
int ShellCrkTdsp(const float c[3], const float basis[9], double E, const ShellDispCorrData in[4],
                 int gn, double* T) {
  ShellDispCorrData r[4];
  // The points are rotated in place further down, so a copy keeps the caller's data in global
  // axes.
  std::memcpy(r, in, sizeof r);
  // A second estimate from the change in distance between the points of a pair. It is only echoed
  // and does not enter T. It needs no rotation, since lengths are the same in any axes, but it
  // must run before the loop below overwrites the coordinates.
  if (!gn) {
    double sum = 0.0;
    for (int i = 0; i < 2; ++i) {
      double l0 = 0.0, l = 0.0;
      for (int k = 0; k < 3; ++k) {
        const double a = r[i + 2].coord[k] - r[i].coord[k];
        const double b = (r[i + 2].coord[k] + r[i + 2].disp[k]) - (r[i].coord[k] + r[i].disp[k]);
        l0 += a * a;
        l += b * b;
      }
      l0 = std::sqrt(l0);
      l = std::sqrt(l);
      sum += (l - l0) / l0;
    }
    utl_echo("T-Stress (Distance Formula) %g \n", E / 2.0 * sum);
  }
  for (ShellDispCorrData& x : r) {
    const float d[3] = {x.coord[0] - c[0], x.coord[1] - c[1], x.coord[2] - c[2]};
    float lc[3], ld[3];
    // The cast relies on _locbasis having the same layout as the nine consecutive floats from
    // TipCoordSys.
    Crk_RotToLocBasis(reinterpret_cast<const _locbasis*>(basis), d, lc);
    Crk_RotToLocBasis(reinterpret_cast<const _locbasis*>(basis), x.disp, ld);
    std::memcpy(x.coord, lc, sizeof lc);
    std::memcpy(x.disp, ld, sizeof ld);
  }
  double eps[2];
  for (int i = 0; i < 2; ++i) {
    const ShellDispCorrData& a = r[i];
    const ShellDispCorrData& b = r[i + 2];
    // The nonlinear form subtracts in the opposite direction. Both du and dx change sign, so their
    // ratio and the squared terms stay the same.
    const double dx = gn ? a.coord[0] - b.coord[0] : b.coord[0] - a.coord[0];
    if (dx == 0.0) {
      utl_echo("zero length distance encoutered in T-Stress computation");
      if (gn) {
        utl_echo("for geometric nonlinear problems");
        utl_echo("ComputeTdspGN: return FALSE ");
      } else {
        utl_echo("ComputeTdsp: return FALSE ");
      }
      return 0;
    }
    const double du = gn ? a.disp[0] - b.disp[0] : b.disp[0] - a.disp[0];
    if (gn) {
      const double dv = a.disp[1] - b.disp[1], dw = a.disp[2] - b.disp[2];
      // The Green strain along e1, which adds the squared gradients of all three displacements.
      // With dx = 2, du = 0.02, dv = 0.2 and dw = 0 it is 0.01 + 0.5 * 0.0404 / 4 = 0.01505,
      // against 0.01 in the linear form.
      eps[i] = du / dx + 0.5 * (du * du + dv * dv + dw * dw) / (dx * dx);
    } else {
      eps[i] = du / dx;
    }
  }
  *T = E / 2.0 * (eps[0] + eps[1]);
  utl_echo(gn ? "T-Stress (Displacement Correlation, Geometric Nonlinear) %g \n"
              : "T-Stress (Displacement Correlation) %g \n",
           *T);
  utl_echo("mid-x coordinates %g \n",
           static_cast<double>(r[0].coord[0]) + 0.5 * (r[2].coord[0] - r[0].coord[0]));
  return 1;
}

// Each element is brought into the tip system before its contribution is taken, and the sum is
// scaled by E once at the end. A contour without elements gives 0.
double ShellCrkTBetti(const ShellContourData* contour, const float c[3], const float basis[9],
                      double E, double nu, int gn) {
  double sum = 0.0;
  for (int j = 0; j < contour->num_elems; ++j) {
    const ElemLocal l = elem_local(contour->el_contour[j], c, basis);
    sum += gn ? TBettiQ4ElemContrib_GN(l.xy, l.uv, l.q, E, nu)
              : TBettiQ4ElemContrib(l.xy, l.uv, l.q, E, nu);
  }
  return E * sum;
}

// Pairs element j with element n - 1 - j, so the contour must list its elements in order from one
// crack face round to the other. With six elements, 0 pairs with 5, 1 with 4 and 2 with 3. An odd
// count leaves one without a partner and is refused. Nothing is written to sym or anti when 0 is
// returned.
int ShellCrkModeSeparation(const ShellContourData* contour, const float basis[9],
                           ShellElContour* sym, ShellElContour* anti) {
  const int n = contour->num_elems;
  if (n % 2 != 0) {
    utl_echo("Selected element number is not an even number.");
    utl_echo("No ModeSeparation is performed.");
    return 0;
  }
  if (n == 0) return 1;
  // All elements are checked before any output is written. Counts such as 8 pass too, but only the
  // first four nodes are used.
  for (int j = 0; j < n; ++j)
    if (contour->el_contour[j].num_nodes % 4 != 0) {
      utl_echo("Selected element is not a quad.");
      utl_echo("No ModeSeparation is performed.");
      return 0;
    }
  for (int j = 0; j < n; ++j) {
    const ShellElContour& el = contour->el_contour[j];
    const ShellElContour& mirror = contour->el_contour[n - 1 - j];
    // The weight at node 3 tells how the element is numbered relative to its mirror image. When it
    // is 1 the nodes pair as 0-3 and 1-2; otherwise nodes 0 and 2 pair with themselves and 1 with
    // 3.
    const bool flip = std::fabs(el.q[3] - 1.0f) < 0.001f;
    for (int k = 0; k < 4; ++k) {
      const int km = flip ? 3 - k : (k == 0 ? 0 : 4 - k);
      float u[3], um[3];
      to_local(basis, el.disp[k], u);
      to_local(basis, mirror.disp[km], um);
      // Under reflection in the crack line a symmetric field keeps its e1 displacement and
      // reverses its e2 displacement, hence the opposite signs in the two rows. For e1 values 3
      // and 1 the parts are 2 and 1, which add back to 3. The third component is not written.
      sym[j].disp[k][0] = (u[0] + um[0]) / 2.0f;
      sym[j].disp[k][1] = (u[1] - um[1]) / 2.0f;
      anti[j].disp[k][0] = (u[0] - um[0]) / 2.0f;
      anti[j].disp[k][1] = (u[1] + um[1]) / 2.0f;
    }
  }
  return 1;
}

// Computes J and T from the full field, then J again from each separated part to get KI and KII.
// The return value is 1 even when the separation is refused; res->separated tells whether the mode
// values were filled in.
int ShellCrkTPF(OdcObject crack, const ShellContourData* contour, const float c[3],
                const float basis[9], double E, double nu, int gn, ShellPFResult* res) {
  *res = ShellPFResult{};
  const int n = contour->num_elems;
  std::vector<ShellElContour> sym(static_cast<size_t>(n > 0 ? n : 0));
  std::vector<ShellElContour> anti(sym.size());
  float b[9];
  std::memcpy(b, basis, sizeof b);
  // With a crack object the separation goes through its selector, so the object's own method is
  // the one that runs. Without one the function is called directly.
  const int ok =
      crack ? static_cast<int>(OdcSendMsg(crack, "modeSeparation", OdcPtrArg(contour),
                                          OdcPtrArg(b), OdcPtrArg(sym.data()),
                                          OdcPtrArg(anti.data())))
            : ShellCrkModeSeparation(contour, basis, sym.data(), anti.data());
  double J = 0, TE = 0, Js = 0, Ja = 0;
  for (int j = 0; j < n; ++j) {
    const ElemLocal l = elem_local(contour->el_contour[j], c, basis);
    J += gn ? JQ4ElemContrib_GN(l.xy, l.uv, l.q, E, nu) : JQ4ElemContrib(l.xy, l.uv, l.q, E, nu);
    TE += gn ? TEshelbyQ4ElemContrib_GN(l.xy, l.uv, l.q, E, nu)
             : TEshelbyQ4ElemContrib(l.xy, l.uv, l.q, E, nu);
    if (ok) {
      double s[4][2], a[4][2];
      for (int k = 0; k < 4; ++k) {
        // The separated displacements are already in the tip system and must not be rotated again.
        // Coordinates and weights are shared with the full field.
        s[k][0] = sym[static_cast<size_t>(j)].disp[k][0];
        s[k][1] = sym[static_cast<size_t>(j)].disp[k][1];
        a[k][0] = anti[static_cast<size_t>(j)].disp[k][0];
        a[k][1] = anti[static_cast<size_t>(j)].disp[k][1];
      }
      Js += gn ? JQ4ElemContrib_GN(l.xy, s, l.q, E, nu) : JQ4ElemContrib(l.xy, s, l.q, E, nu);
      Ja += gn ? JQ4ElemContrib_GN(l.xy, a, l.q, E, nu) : JQ4ElemContrib(l.xy, a, l.q, E, nu);
    }
  }
  res->J = J;
  // J is taken off the Eshelby sum of the same elements before scaling by E, so both sums must use
  // the same displacement form, linear or nonlinear.
  res->T = E * (TE - J);
  utl_echo(gn ? "J-integral (Geometric Nonlinear) %g \n" : "J-integral %g \n", J);
  utl_echo(gn ? "T-Stress (Eshelby PF, Geometric Nonlinear) %g \n" : "T-Stress (Eshelby PF) %g \n",
           res->T);
  // An empty contour counts as separated but has no last element to take the sign from.
  if (ok && n > 0) {
    double sign = 1.0;
    if (!gn) {
      // The square root loses the sign of KII, so the linear case takes it from the antisymmetric
      // e1 displacement at node 2 of the last element. Other nodes that disagree only bring a
      // message. In the nonlinear case KII stays non-negative.
      const ShellElContour& last = anti[static_cast<size_t>(n - 1)];
      if (last.disp[2][0] < 0.0f) {
        sign = -1.0;
        if (last.disp[0][0] > 0.0f || last.disp[1][0] > 0.0f || last.disp[3][0] > 0.0f)
          utl_echo("Inconsistent in determining sign of KII \n");
      }
    }
    res->separated = 1;
    res->Js = Js;
    res->Ja = Ja;
    // A part of J that rounds below zero (a field without that mode) gives
    // the factor of its magnitude, not a NaN.
    res->KI = std::sqrt(std::fabs(E * Js));
    res->KII = sign * std::sqrt(std::fabs(E * Ja));
    utl_echo(gn ? "J-integral (symmetric part, Geometric Nonlinear) %g \n"
                : "J-integral (symmetric part) %g \n",
             Js);
    utl_echo(gn ? "J-integral (antisymmetric part, Geometric Nonlinear) %g \n"
                : "J-integral (antisymmetric part) %g \n",
             Ja);
    utl_echo(gn ? "KI (GN) %g \n" : "KI %g \n", res->KI);
    utl_echo(gn ? "KII (GN) %g \n" : "KII %g \n", res->KII);
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Selectors

namespace {

int node_of(Vertex* v) {
  return v && v->a_ptr ? static_cast<int>(sas_msh_vertex(GET_NODE_NUM, sas_w(v->a_ptr))) : 0;
}

// Copies six values starting at first: 0 for the displacements and 6 for the forces. A node
// without a response gives zeros.
void response(int node, int first, float out[6]) {
  float* resp = nullptr;
  int* code = nullptr;
  std::memset(out, 0, 6 * sizeof(float));
  if (AitGetNodeResponse(node, &resp, &code) == 1 && resp)
    for (int i = 0; i < 6; ++i) out[i] = resp[first + i];
}

}  // namespace

// Takes a mesh vertex, unlike the T-stress selectors, which take the geometry vertex. It rebuilds
// the crack points from that tip, reads the tip's force and the displacements of the pair behind
// it, and hands the factors to setSif.
ODC_METHOD(shell_m_computeKMCC) {
  ShellCrkRec* c = crk_shell(self);
  auto* t = OdcPtrResult<Vertex>(a1);
  auto* K = OdcPtrResult<float>(a2);
  if (!c || !t || !K) return 0;
  // The crack points along the crack from the tip.
  redPushModel();
  red_setmodel(MSH_MODEL);
  std::vector<ShellBdryEntry> path;
  FillBdryLST(t, &path);
  // The first edge fixes the side for the whole path, so node1 is on the main side at each point
  // whichever side the walk followed.
  const int s = !path.empty() && path.front().edge ? sas_GetDSedge(path.front().edge) : sMain;
  // The old points own Point objects, which must be released before the list is started anew.
  shell_free_points(c);
  lstINIT(&c->ptLST, sizeof(ShellCrkPoint));
  for (const ShellBdryEntry& p : path) {
    ShellCrkPoint cp{};
    // The sides meet at a tip, so one node serves for both. Elsewhere the second node comes from
    // the mate vertex.
    if (!sas_VtIsTip(p.vertex)) {
      Vertex* m = sas_GetMateVt(p.vertex);
      cp.node1 = node_of(s == sOther ? m : p.vertex);
      cp.node2 = node_of(s == sOther ? p.vertex : m);
    } else {
      cp.node1 = cp.node2 = node_of(p.vertex);
    }
    Ait3DVect xyz{};
    AitGetCoord(cp.node1, &xyz);
    GeoPoint at = {xyz.x, xyz.y, xyz.z};
    cp.point = static_cast<OdcObject>(
        OdcSendFactoryMsg(&PointClassRec, "new", OdcPtrArg(&at), OdcPtrArg("X")));
    lstINSERT(c->ptLST, &cp, lstEND(c->ptLST));
  }
  redPopModel();
  // The crack record and the tip system work with geometry vertices, so the mesh vertex is traced
  // to its parent first.
  sasTopEntity top{};
  top.type = REGION;
  sas_GetMshVtParentEntity(t, 0, &top);
  Vertex* g = top.type == VERTEX ? top.top.v : nullptr;
  const int end = shell_end_of(c, g) == 0 ? 0 : 1;
  // Entries 1 and 2 of the end (positions counted from tip[end] + 1).
  const int size = lstSIZE(c->ptLST);
  auto entry = [&](int k) {
    // Positions count from 1 and are held within the list. With tip[end] = 0, entry 1 is the tip
    // and entry 2 the first pair behind it.
    int pos = c->tip[end] + k;
    pos = pos < 1 ? 1 : (pos > size ? size : pos);
    lstPtr e = nullptr;
    lstRETRIEVE(c->ptLST, lstNUM(c->ptLST, pos), &e);
    return *static_cast<ShellCrkPoint*>(e);
  };
  float F[6] = {}, U1[6] = {}, U2[6] = {};
  float resp_f[6];
  response(node_of(t), 6, resp_f);
  std::memcpy(F, resp_f, sizeof F);
  double da = 0.0;
  if (size > 0) {
    const ShellCrkPoint p1 = entry(1), p2 = entry(2);
    // Crack closure pairs the load at the tip with the opening one step behind it, taking the next
    // step of growth to open the crack by the same amount. The distance between the two points is
    // therefore the da of the release.
    response(p2.node1, 0, U1);
    response(p2.node2, 0, U2);
    GeoPoint x1{}, x2{};
    OdcSendMsg(p1.point, "location", OdcPtrArg(&x1));
    OdcSendMsg(p2.point, "location", OdcPtrArg(&x2));
    da = GeoDist(&x1, &x2);
  }
  float basis[9];
  TipCoordSys(g, basis);
  float E = 0, nu = 0, h = 0;
  MatAndGeomProps(self, &E, &nu, &h);
  ShellCrkClosure(F, U1, U2, basis, da, h, E, nu, end, c->main_on_n2_at0, K);
  char line[160];
  std::snprintf(line, sizeof line, "Stress Intensity Factors for end-%1d of crack: %s\n", end,
                c->crack.name);
  uikglobal.gbl_message(0, line);
  const char* fmt[4] = {"\tKI  = %f\n", "\tKII  = %f\n", "\tk1  = %f\n", "\tk2  = %f\n"};
  for (int i = 0; i < 4; ++i) {
    std::snprintf(line, sizeof line, fmt[i], static_cast<double>(K[i]));
    uikglobal.gbl_message(0, line);
  }
  OdcSendMsg(self, "setSif", end, OdcPtrArg(K));
  return 1;
}

static int tdsp(OdcObject self, OdcArg a1, OdcArg a2, int gn) {
  auto* g = OdcPtrResult<Vertex>(a1);
  auto* r = OdcPtrResult<ShellDispCorrData>(a2);
  // An end of 0 or 1 also proves that the crack record exists, so it is used below without another
  // test.
  const int end = tstress_end(self, g);
  if (end < 0 || !r) return 0;
  float E = 0, nu = 0, h = 0;
  MatAndGeomProps(self, &E, &nu, &h);
  float c[3], basis[9];
  tip_frame(g, c, basis);
  double T = 0.0;
  if (!ShellCrkTdsp(c, basis, E, r, gn, &T)) return 0;
  // Reached only on success, so a failed computation keeps the earlier T.
  crk_shell(self)->frac_par[end][SCP_T] = static_cast<float>(T);
  return 1;
}

ODC_METHOD(shell_m_computeTdsp) { return tdsp(self, a1, a2, 0); }
ODC_METHOD(shell_m_computeTdspGN) { return tdsp(self, a1, a2, 1); }

static int tbetti(OdcObject self, OdcArg a1, OdcArg a2, int gn) {
  auto* g = OdcPtrResult<Vertex>(a1);
  auto* contour = OdcPtrResult<const ShellContourData>(a2);
  const int end = tstress_end(self, g);
  if (end < 0 || !contour) return 0;
  float c[3], basis[9];
  tip_frame(g, c, basis);
  float E = 0, nu = 0, h = 0;
  MatAndGeomProps(self, &E, &nu, &h);
  const double T = ShellCrkTBetti(contour, c, basis, E, nu, gn);
  // The same slot that displacement correlation fills, so the method run last decides the stored
  // T.
  crk_shell(self)->frac_par[end][SCP_T] = static_cast<float>(T);
  utl_echo(gn ? "T-Stress (Betti Contour, Geometric Nonlinear) %g \n" : "T-Stress (Betti Contour) %g \n",
           T);
  utl_echo("Crack Tip Locations %g  %g  %g\n", static_cast<double>(c[0]), static_cast<double>(c[1]),
           static_cast<double>(c[2]));
  return 1;
}

ODC_METHOD(shell_m_computeTint_BR) { return tbetti(self, a1, a2, 0); }
ODC_METHOD(shell_m_computeTintGN_BR) { return tbetti(self, a1, a2, 1); }

// Stores KI and KII for a linear run that could be separated. T and the nonlinear results are only
// echoed, and the T slot keeps its value.
static int tpf(OdcObject self, OdcArg a1, OdcArg a2, int gn) {
  auto* g = OdcPtrResult<Vertex>(a1);
  auto* contour = OdcPtrResult<const ShellContourData>(a2);
  const int end = tstress_end(self, g);
  if (end < 0 || !contour) return 0;
  float c[3], basis[9];
  tip_frame(g, c, basis);
  float E = 0, nu = 0, h = 0;
  MatAndGeomProps(self, &E, &nu, &h);
  ShellPFResult res;
  ShellCrkTPF(self, contour, c, basis, E, nu, gn, &res);
  if (res.separated && !gn) {
    ShellCrkRec* cr = crk_shell(self);
    cr->frac_par[end][SCP_KI] = static_cast<float>(res.KI);
    cr->frac_par[end][SCP_KII] = static_cast<float>(res.KII);
  }
  return 1;
}

ODC_METHOD(shell_m_computeTint_PF) { return tpf(self, a1, a2, 0); }
ODC_METHOD(shell_m_computeTintGN_PF) { return tpf(self, a1, a2, 1); }

// The caller supplies both output arrays, each with room for num_elems entries, as ShellCrkTPF
// does.
ODC_METHOD(shell_m_modeSeparation) {
  auto* contour = OdcPtrResult<const ShellContourData>(a1);
  auto* basis = OdcPtrResult<const float>(a2);
  if (!contour || !basis) return 0;
  return ShellCrkModeSeparation(contour, basis, OdcPtrResult<ShellElContour>(a3),
                                OdcPtrResult<ShellElContour>(a4));
}
