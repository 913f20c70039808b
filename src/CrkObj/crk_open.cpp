// Crack-opening displacements at points on crack faces, from the
// boundary-element results of the analysis model or the finite-element
// results, and the area and enclosed volume of crack-face elements.
#include <cmath>
#include <cstdio>

#include "Ait/Ait.h"
#include "Ait/ait_cond.h"
#include "Ait/ait_query.h"
#include "Att/mrp_query.h"
#include "CrkObj/crk_geom.h"
#include "CrkObj/crk_local.h"
#include "CrkObj/crk_ptsif.h"
#include "Utl/lst.h"
#include "CrkObj/crk_utl.h"
#include "Elc/elc.h"
#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Pos/pos_elemresp.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"

// The crack-topology walk of crk_crack.h (not included here: its basis
// records are those of crk_utl.h).
void FillMainFaceLST(OdcObject crack, Hchy_level level, lstHandle list);

namespace {

// The most nodes an element may have here. It sizes the local node arrays and matches the eight
// entries Crk_ElemShape can fill, so the two have to change together.
constexpr int kMaxNodes = 8;

// Relies on the crack element codes forming one unbroken range from CRK_T3 to CRK_Q8F. A type with
// a code outside it is refused by face_elem and integrates to zero.
bool is_crack_type(int type) { return type >= CRK_T3 && type <= CRK_Q8F; }
bool is_triangle(int type) { return type == CRK_T3 || type == CRK_T6 || type == CRK_T6F; }

void zero(_locpoint* cd) { cd->u = cd->v = cd->w = 0.0f; }

// The displacement (first three node values) of element elem at the point
// of it closest to pt; false when a node has no response.
bool element_disp(elcHandle* elc, elcElemInfo* elem, int idx, const float* pt, double disp[3]) {
  GeoPoint p = {pt[0], pt[1], pt[2]}, clst;
  NatCoord nat{};
  // a point beyond the element's edge: the nearest point of that edge
  if (ClosestPointOnElement(elc, idx, p, &clst, &nat) <= 0)
    ClosestPointOnElementClamped(elc, idx, p, &clst, &nat);
  const ElementClass* cls = elc_class_of(elem->elem_type);
  if (!cls || !cls->shape_func) return false;
  double shape[ELC_MAX_ELEM_NODES] = {};
  cls->shape_func(nat.r, nat.s, nat.t, shape);
  // The node values go to elc_Interpolate as a two-dimensional array, so the row length used here
  // has to equal the one it steps by. With different constants it would read values of the wrong
  // node.
  static_assert(POS_MAX_NODE_VALUES == ELC_MAX_VALUES);
  double vals[POS_MAX_ELEM_NODES][POS_MAX_NODE_VALUES];
  int n = 0;
  if (!pos_GetElemNodeResp(*elem, &n, vals, 3, 0)) return false;
  elc_Interpolate(n, vals, shape, 3, disp);
  return true;
}

// The positions of the displacement codes 1, 2, 3 among a record's values
// (the first three when the codes do not name them).
void disp_positions(const elcHandle* mrp, int pos[3]) {
  // The default is set first, so the early return and an incomplete set of codes both leave the
  // caller with usable positions.
  pos[0] = 0, pos[1] = 1, pos[2] = 2;
  int codes[2 * MRP_MAX_NODE_VALUES + 64];
  // The codes must fit the local buffer, so a model with more values per node and element than
  // that keeps the default positions.
  if (mrp->num_fvs_per_node + mrp->num_fvs_per_elem > static_cast<int>(sizeof codes / sizeof *codes))
    return;
  int n = mrpRespCodes(mrp, codes);
  // The first occurrence of each code wins, and positions stay below MRP_MAX_QUERY_VALUES because
  // callers index their value array with them. Codes 7, 1, 2, 3 give the positions 1, 2, 3.
  int found[3] = {-1, -1, -1};
  for (int i = 0; i < n && i < MRP_MAX_QUERY_VALUES; ++i)
    if (codes[i] >= 1 && codes[i] <= 3 && found[codes[i] - 1] < 0) found[codes[i] - 1] = i;
  // All three codes or none: mixing found positions with default ones could take the same value
  // for two components.
  if (found[0] >= 0 && found[1] >= 0 && found[2] >= 0)
    for (int k = 0; k < 3; ++k) pos[k] = found[k];
}

}  // namespace

void crk_mrp_disp_positions(const elcHandle* mrp, int pos[3]) { disp_positions(mrp, pos); }

int Crk_IsSymmetryFace(Face* f) {
  return f && f->a_ptr && sas_face(TST_SYMM_CRKSIDE, sas_w(f->a_ptr)) ? 1 : 0;
}

// Turns the displacements of the two crack sides into an opening in the local basis. With symmetry
// only main is read, which is why the callers pass it twice.
void Crk_OpeningFromDisp(const double main[3], const double other[3], int symmetry,
                         const _locbasis* basis, _locpoint* cd) {
  float loc[3];
  if (symmetry) {
    float m[3] = {static_cast<float>(main[0]), static_cast<float>(main[1]),
                  static_cast<float>(main[2])};
    Crk_RotToLocBasis(basis, m, loc);
    cd->u = 0.0f;
    // The mirrored side moves by the opposite amount along the second local axis, so the opening
    // is twice that component, and the sliding parts cancel to zero. A local value of -0.02 gives
    // 0.04. The sign is dropped, whereas the two-sided result below keeps it.
    cd->v = std::fabs(2.0f * loc[1]);
    cd->w = 0.0f;
    return;
  }
  float d[3];
  // The difference is taken in double and only then narrowed, so a small opening between two large
  // displacements keeps its digits. Main -0.01 and other 0.03 give 0.04.
  for (int k = 0; k < 3; ++k) d[k] = static_cast<float>(other[k] - main[k]);
  Crk_RotToLocBasis(basis, d, loc);
  cd->u = loc[0];
  cd->v = loc[1];
  cd->w = loc[2];
}

// Looks up the element at the point and its mate across the crack, interpolates the displacement
// on both and rotates the difference. On 0 the opening stays zero, but point may already have been
// moved.
int Crk_GetPointCds_Ait(Face* f, float* point, _locbasis* basis, _locpoint* cd) {
  zero(cd);
  if (!aitElc) return 0;
  const float tol = aitElc->tol > 0.0f ? aitElc->tol : 0.01f;
  GeoPoint q = {point[0], point[1], point[2]}, clst;
  NatCoord nat{};
  elcElemInfo elem{}, mate{};
  int idx = -1, mate_idx = -1;
  if (!elc_find_element(q, aitElc, &elem, &idx, &clst, &nat, &tol, 2, 1)) return 0;
  // The caller's point is replaced by the closest point on the element found, and both sides are
  // then evaluated at that same position.
  point[0] = clst.x;
  point[1] = clst.y;
  point[2] = clst.z;
  if (!AitGetCrkMateElements(&elem, &idx, &mate, &mate_idx)) return 0;
  double main[3] = {0, 0, 0}, other[3] = {0, 0, 0};
  if (!element_disp(aitElc, &elem, idx, point, main)) return 0;
  // Tested before the mate, because a symmetry face needs no second side and must not fail for
  // lack of one.
  if (Crk_IsSymmetryFace(f)) {
    Crk_OpeningFromDisp(main, main, 1, basis, cd);
    return 1;
  }
  if (mate.elem_num == 0) return 0;
  if (!element_disp(aitElc, &mate, mate_idx, point, other)) return 0;
  Crk_OpeningFromDisp(main, other, 0, basis, cd);
  return 1;
}

// Gives the raw displacements of the two sides in model axes, without rotation or subtraction.
// Unlike Crk_GetPointCds_Ait it leaves pt where it is. disp1 is written before the mate is
// checked, so it can hold values although the result is 0.
int GetDisplacements(float* tol, float* pt, float* disp1, float* disp2) {
  if (!aitElc) return 0;
  GeoPoint q = {pt[0], pt[1], pt[2]}, clst;
  NatCoord nat{};
  elcElemInfo elem{}, mate{};
  int idx = -1, mate_idx = -1;
  // A point of the front or of a crack face lies on the curve the mesh's
  // chords stand for, beyond the edge of every element: then the element it
  // lies against within the tolerance.
  if (!elc_find_element(q, aitElc, &elem, &idx, &clst, &nat, tol, 1, 1) &&
      !elc_find_surface_element_near(q, aitElc, tol, &elem, &idx, &clst, &nat)) {
    std::printf("ThreeDCrk - GetDisplacements: elc_find_element cannot find element.\n");
    return 0;
  }
  if (!AitGetCrkMateElements(&elem, &idx, &mate, &mate_idx)) return 0;
  double d[3] = {0, 0, 0};
  if (!element_disp(aitElc, &elem, idx, pt, d)) return 0;
  for (int k = 0; k < 3; ++k) disp1[k] = static_cast<float>(d[k]);
  // No second element: the element found is no crack element.
  if (mate.elem_num == 0) return 0;
  if (!element_disp(aitElc, &mate, mate_idx, pt, d)) return 0;
  for (int k = 0; k < 3; ++k) disp2[k] = static_cast<float>(d[k]);
  return 1;
}

int Crk_GetPointCds_Fem(Face* f, float* point, _locbasis* basis, _locpoint* cd) {
  zero(cd);
  elcHandle* mrp = nullptr;
  if (!gbl_fem_get_mrp(&mrp) || !mrp) return 0;
  const float tol = mrp->tol > 0.0f ? mrp->tol : 0.01f;
  int pos[3];
  disp_positions(mrp, pos);
  Elc3DVect p = {point[0], point[1], point[2]};
  float vals[MRP_MAX_QUERY_VALUES] = {};
  double main[3] = {0, 0, 0}, other[3] = {0, 0, 0};
  // A failed query does not stop the function: that side counts as zero displacement, cd is still
  // filled, and only the result tells that the opening is incomplete.
  int ok = 1;
  // The same point is queried twice, once for each crack side; the argument 3 selects the main
  // side and 4 the other.
  if (mrpQuery(mrp, p, &tol, vals, 3, 1)) {
    for (int k = 0; k < 3; ++k) main[k] = vals[pos[k]];
  } else {
    std::printf("Crk_GetPointCds: error getting MRP value on crack Main side\n");
    ok = 0;
  }
  if (Crk_IsSymmetryFace(f)) {
    Crk_OpeningFromDisp(main, main, 1, basis, cd);
    return ok;
  }
  if (mrpQuery(mrp, p, &tol, vals, 4, 1)) {
    for (int k = 0; k < 3; ++k) other[k] = vals[pos[k]];
  } else {
    std::printf("Crk_GetPointCds: error getting MRP value on crack Other side\n");
    ok = 0;
  }
  Crk_OpeningFromDisp(main, other, 0, basis, cd);
  return ok;
}

int Crk_GetPointCds(Face* f, float* point, _locbasis* basis, _locpoint* cd) {
  zero(cd);
  // Stays -1 if the query stores nothing, which ends in the message and a 0 result below.
  int type = -1;
  gbl_kalvcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  if (type == 0) return Crk_GetPointCds_Ait(f, point, basis, cd);
  // When the finite-element results fail, the boundary-element results are tried. That call zeroes
  // cd first, so no half-filled opening from the failed attempt survives.
  if (type == 1) {
    if (Crk_GetPointCds_Fem(f, point, basis, cd)) return 1;
    return Crk_GetPointCds_Ait(f, point, basis, cd);
  }
  std::printf("crk_utl.c: analysis type not BEM or FEM\n");
  return 0;
}

// Fills seven points for triangles and nine for quadrilaterals; for other types the arrays stay
// untouched, so the type has to be checked before the call.
void Crk_GaussData(int type, double coords[9][2], double weights[9]) {
  if (is_triangle(type)) {
    const double a = 0.797426985353087, b = 0.101286507323456;
    const double c = 0.470142064105115, d = 0.05971587178977;
    const double w1 = 0.125939180544827, w2 = 0.132394152788506;
    const double pts[7][2] = {{1.0 / 3.0, 1.0 / 3.0}, {a, b}, {b, a}, {b, b},
                              {c, c}, {c, d}, {d, c}};
    // These weights sum to 1, not to the reference triangle's area of 1/2; Crk_ElemIntegral makes
    // up for it by halving its sum.
    const double w[7] = {0.225, w1, w1, w1, w2, w2, w2};
    for (int i = 0; i < 7; ++i) {
      coords[i][0] = pts[i][0];
      coords[i][1] = pts[i][1];
      weights[i] = w[i];
    }
    return;
  }
  if (type == CRK_Q4 || type == CRK_Q8 || type == CRK_Q8F) {
    const double g = 0.774596669241;
    const double at[3] = {-g, 0.0, g};
    // The products of these weights sum to 4, the area of the square from -1 to 1, so
    // quadrilaterals need no further factor.
    const double wt[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
    int i = 0;
    for (int jt = 2; jt >= 0; --jt)
      for (int js = 0; js < 3; ++js, ++i) {
        coords[i][0] = at[js];
        coords[i][1] = at[jt];
        weights[i] = wt[js] * wt[jt];
      }
  }
}

// Evaluates the shape functions and their s and t derivatives at one point. The entry order is the
// node order that coordinates and openings must follow. Only as many entries as the type has nodes
// are written, and none for an unknown type.
int Crk_ElemShape(int type, CrkElemPar par, float shape[8], float dnds[8], float dndt[8]) {
  const double s = par.s, t = par.t;
  double n[8], ds[8], dt[8];
  int nn = 0;
  switch (type) {
    case CRK_T3:
      nn = 3;
      // Node 0 sits at the origin, node 1 at t = 1 and node 2 at s = 1, so t belongs to the second
      // node and s to the third.
      n[0] = 1 - s - t, ds[0] = -1, dt[0] = -1;
      n[1] = t, ds[1] = 0, dt[1] = 1;
      n[2] = s, ds[2] = 1, dt[2] = 0;
      break;
    case CRK_Q4:
      // The nodes run (-1,-1), (-1,1), (1,1), (1,-1) in s and t.
      nn = 4;
      n[0] = (1 - s) * (1 - t) / 4, ds[0] = -(1 - t) / 4, dt[0] = -(1 - s) / 4;
      n[1] = (1 - s) * (1 + t) / 4, ds[1] = -(1 + t) / 4, dt[1] = (1 - s) / 4;
      n[2] = (1 + s) * (1 + t) / 4, ds[2] = (1 + t) / 4, dt[2] = (1 + s) / 4;
      n[3] = (1 + s) * (1 - t) / 4, ds[3] = (1 - t) / 4, dt[3] = -(1 + s) / 4;
      break;
    case CRK_T6:
    case CRK_T6F: {
      nn = 6;
      const double l = 1 - s - t;
      // Corners have even indices and midside nodes odd ones. Since l falls by one as s or t rises
      // by one, the derivative 4l - 1 changes sign and is the same in both directions.
      n[0] = l * (2 * l - 1), ds[0] = 1 - 4 * l, dt[0] = 1 - 4 * l;
      n[1] = 4 * t * l, ds[1] = -4 * t, dt[1] = 4 * l - 4 * t;
      n[2] = t * (2 * t - 1), ds[2] = 0, dt[2] = 4 * t - 1;
      n[3] = 4 * s * t, ds[3] = 4 * t, dt[3] = 4 * s;
      n[4] = s * (2 * s - 1), ds[4] = 4 * s - 1, dt[4] = 0;
      n[5] = 4 * s * l, ds[5] = 4 * l - 4 * s, dt[5] = -4 * s;
      break;
    }
    case CRK_Q8:
    case CRK_Q8F:
      nn = 8;
      // The midside functions come first because each corner subtracts half of its two neighbours.
      // At s = -1, t = 0, n[1] is 1, and n[0] is 0.5 - 0.5 = 0, as it must be at another node.
      n[1] = (1 - t * t) * (1 - s) / 2, ds[1] = -(1 - t * t) / 2, dt[1] = -t * (1 - s);
      n[3] = (1 - s * s) * (1 + t) / 2, ds[3] = -s * (1 + t), dt[3] = (1 - s * s) / 2;
      n[5] = (1 - t * t) * (1 + s) / 2, ds[5] = (1 - t * t) / 2, dt[5] = -t * (1 + s);
      n[7] = (1 - s * s) * (1 - t) / 2, ds[7] = -s * (1 - t), dt[7] = -(1 - s * s) / 2;
      n[0] = (1 - s) * (1 - t) / 4 - (n[7] + n[1]) / 2;
      ds[0] = -(1 - t) / 4 - (ds[7] + ds[1]) / 2;
      dt[0] = -(1 - s) / 4 - (dt[7] + dt[1]) / 2;
      n[2] = (1 - s) * (1 + t) / 4 - (n[1] + n[3]) / 2;
      ds[2] = -(1 + t) / 4 - (ds[1] + ds[3]) / 2;
      dt[2] = (1 - s) / 4 - (dt[1] + dt[3]) / 2;
      n[4] = (1 + s) * (1 + t) / 4 - (n[3] + n[5]) / 2;
      ds[4] = (1 + t) / 4 - (ds[3] + ds[5]) / 2;
      dt[4] = (1 + s) / 4 - (dt[3] + dt[5]) / 2;
      n[6] = (1 + s) * (1 - t) / 4 - (n[5] + n[7]) / 2;
      ds[6] = (1 - t) / 4 - (ds[5] + ds[7]) / 2;
      dt[6] = -(1 + s) / 4 - (dt[5] + dt[7]) / 2;
      break;
    default:
      return 0;
  }
  for (int i = 0; i < nn; ++i) {
    shape[i] = static_cast<float>(n[i]);
    dnds[i] = static_cast<float>(ds[i]);
    dndt[i] = static_cast<float>(dt[i]);
  }
  return 1;
}

// The length of the cross product of the two surface tangents. It is never negative, so the node
// direction does not matter, and it is 0 for a collapsed element. A right triangle with legs 2 and
// 3 gives 6, twice its area.
float Crk_SurfJacobian(int num_nodes, const float (*coords)[3], const float* dnds,
                       const float* dndt) {
  float a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  for (int i = 0; i < num_nodes; ++i)
    for (int k = 0; k < 3; ++k) {
      a[k] += dnds[i] * coords[i][k];
      b[k] += dndt[i] * coords[i][k];
    }
  const float c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                      a[0] * b[1] - a[1] * b[0]};
  return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

// Integrates the opening over the element, or 1 when cod is null, which gives the area. num_nodes
// must be the node count of the type, since Crk_ElemShape leaves further shape entries unset. A
// flat 2 by 2 CRK_Q4 has Jacobian 1 and weights summing to 4, so its area is 4.
float Crk_ElemIntegral(int type, int num_nodes, const float (*coords)[3], const float* cod) {
  if (!is_crack_type(type) || num_nodes > kMaxNodes) return 0.0f;
  double gp[9][2], w[9];
  Crk_GaussData(type, gp, w);
  const int n_gp = is_triangle(type) ? 7 : 9;
  float sum = 0.0f;
  for (int g = 0; g < n_gp; ++g) {
    float shape[8], ds[8], dt[8];
    CrkElemPar par = {static_cast<float>(gp[g][0]), static_cast<float>(gp[g][1])};
    if (!Crk_ElemShape(type, par, shape, ds, dt)) return 0.0f;
    const float jac = Crk_SurfJacobian(num_nodes, coords, ds, dt);
    if (!cod) {
      sum += jac * static_cast<float>(w[g]);
    } else {
      float open = 0.0f;
      for (int i = 0; i < num_nodes; ++i) open += shape[i] * cod[i];
      sum += open * static_cast<float>(w[g]) * jac;
    }
  }
  // Seven points mean a triangle, whose weights sum to 1: with legs 2 and 3 the sum is 6 and the
  // area 3.
  if (n_gp == 7) sum *= 0.5f;
  return sum;
}

namespace {

struct FaceElem {
  int type = 0, num = 0, n = 0;
  int conn[kMaxNodes + 12] = {};
};

// Reads the analysis element behind a mesh face. The record is filled step by step, so it may be
// used only when the result is true.
bool face_elem(Face* f, FaceElem* e) {
  if (!f || !f->a_ptr) return false;
  e->type = static_cast<int>(sas_msh_face(GET_M_F_TYPE, sas_w(f->a_ptr)));
  e->num = static_cast<int>(sas_msh_face(GET_BEMELEM_NUM, sas_w(f->a_ptr)));
  if (!is_crack_type(e->type) || e->num <= 0) return false;
  if (AitGetConnectivity(e->num, &e->n, e->conn) != 1) return false;
  return e->n > 0 && e->n <= kMaxNodes;
}

bool node_disp(int node, double u[3]) {
  float* resp = nullptr;
  int* codes = nullptr;
  if (AitGetNodeResponse(node, &resp, &codes) != 1 || !resp || ait_num_node_resp < 3) return false;
  for (int k = 0; k < 3; ++k) u[k] = resp[k];
  return true;
}

}  // namespace

// Gives the opening along the face's own normal at each node, in the element's connectivity order.
// cod needs room for kMaxNodes values and may be partly written when the result is 0.
int Crk_GetNodalCod(Face* f, float* cod) {
  FaceElem e;
  if (!face_elem(f, &e)) return 0;
  double n[kMaxNodes][3], u[kMaxNodes][3];
  for (int i = 0; i < e.n; ++i) {
    Ait3DVect nrm{0, 0, 0};
    AitGetElemNormal(e.num, e.conn[i], &nrm);
    double len = std::sqrt(double(nrm.x) * nrm.x + double(nrm.y) * nrm.y + double(nrm.z) * nrm.z);
    // Avoids dividing by zero; a zero normal stays zero and gives that node an opening of 0.
    if (len <= 0.0) len = 1.0;
    n[i][0] = nrm.x / len, n[i][1] = nrm.y / len, n[i][2] = nrm.z / len;
  }
  for (int i = 0; i < e.n; ++i)
    if (!node_disp(e.conn[i], u[i])) return 0;
  if (Crk_IsSymmetryFace(f)) {
    for (int i = 0; i < e.n; ++i)
      cod[i] = static_cast<float>(-(u[i][0] * n[i][0] + u[i][1] * n[i][1] + u[i][2] * n[i][2]));
    return 1;
  }
  Face* mf = sas_GetMateFace(f);
  FaceElem m;
  // A missing mate fails in face_elem, and unequal node counts rule out pairing the nodes one to
  // one.
  if (!face_elem(mf, &m) || m.n != e.n) return 0;
  double um[kMaxNodes][3];
  for (int i = 0; i < m.n; ++i)
    if (!node_disp(m.conn[i], um[i])) return 0;
  // The two sides' nodes coincide: node i of the face pairs with the mate
  // node at its position (the element node order follows the analysis
  // model's loop use, so loop positions of the two faces do not line up).
  float xyz[kMaxNodes][3], mxyz[kMaxNodes][3];
  float size = 0.0f;
  for (int i = 0; i < e.n; ++i) {
    Ait3DVect c{0, 0, 0}, mc{0, 0, 0};
    if (AitGetCoord(e.conn[i], &c) != 1 || AitGetCoord(m.conn[i], &mc) != 1) return 0;
    xyz[i][0] = c.x, xyz[i][1] = c.y, xyz[i][2] = c.z;
    mxyz[i][0] = mc.x, mxyz[i][1] = mc.y, mxyz[i][2] = mc.z;
  }
  for (int i = 1; i < e.n; ++i)
    size = std::fmax(size, std::sqrt((xyz[i][0] - xyz[0][0]) * (xyz[i][0] - xyz[0][0]) +
                                     (xyz[i][1] - xyz[0][1]) * (xyz[i][1] - xyz[0][1]) +
                                     (xyz[i][2] - xyz[0][2]) * (xyz[i][2] - xyz[0][2])));
  // The matching distance scales with the element: if the farthest node lies 2 from node 0, nodes
  // within 0.0002 count as coincident.
  const float tol = 1e-4f * size;
  for (int i = 0; i < e.n; ++i) {
    int j = -1;
    for (int k = 0; k < m.n && j < 0; ++k) {
      const float d = std::sqrt((mxyz[k][0] - xyz[i][0]) * (mxyz[k][0] - xyz[i][0]) +
                                (mxyz[k][1] - xyz[i][1]) * (mxyz[k][1] - xyz[i][1]) +
                                (mxyz[k][2] - xyz[i][2]) * (mxyz[k][2] - xyz[i][2]));
      if (d <= tol) j = k;
    }
    // One node without a partner fails the whole face, so no opening is formed from displacements
    // at different places.
    if (j < 0) return 0;
    double d = 0.0;
    // Mate minus own displacement along the own normal: positive when the mate moves away in the
    // direction of that normal.
    for (int k = 0; k < 3; ++k) d += (um[j][k] - u[i][k]) * n[i][k];
    cod[i] = static_cast<float>(d);
  }
  return 1;
}

// Gives the enclosed volume when param is 1 and the area for any other value. A result of 0 can
// also mean that the face is not part of a crack or that its data could not be read.
float Crk_Area_Volume(Face* f, int param) {
  if (!f) return 0.0f;
  sasTopEntity top{};
  sas_GetMshFaceParentEntity(f, GEO, &top);
  // The mesh face counts only if its parent in the geometry level is itself a face and belongs to
  // a crack.
  if (top.type != FACE || !top.top.f || !sas_FaceIsPartOfCrk(top.top.f)) return 0.0f;
  FaceElem e;
  if (!face_elem(f, &e)) return 0.0f;
  float xyz[kMaxNodes][3];
  for (int i = 0; i < e.n; ++i) {
    Ait3DVect c{0, 0, 0};
    if (AitGetCoord(e.conn[i], &c) != 1) return 0.0f;
    xyz[i][0] = c.x, xyz[i][1] = c.y, xyz[i][2] = c.z;
  }
  if (param == 1) {
    float cod[kMaxNodes];
    if (!Crk_GetNodalCod(f, cod)) return 0.0f;
    return Crk_ElemIntegral(e.type, e.n, xyz, cod);
  }
  return Crk_ElemIntegral(e.type, e.n, xyz, nullptr);
}

// Adds up Crk_Area_Volume over the crack's mesh faces. A face that fails adds 0 without notice, so
// the total may cover only part of the crack.
float Crk_CrackSize(OdcObject crack, int param) {
  lstHandle list = nullptr;
  lstINIT(&list, sizeof(Face*));
  FillMainFaceLST(crack, MSH, list);
  // Summed in double so that many small element values do not get lost in rounding.
  double sum = 0.0;
  for (lstPos p = lstFIRST(list); p != lstEND(list); p = lstNEXT(list, p)) {
    lstPtr x = nullptr;
    lstRETRIEVE(list, p, &x);
    // The list stores face pointers, so the retrieved address points to a pointer and is
    // dereferenced once to get the face.
    sum += Crk_Area_Volume(*static_cast<Face**>(x), param);
  }
  lstFREE(&list);
  return static_cast<float>(sum);
}
