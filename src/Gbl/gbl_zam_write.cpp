// The solver command file: record writers and the writer of the whole
// file from the analysis model.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Err/err.h"
#include "Gas/gas.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_zam.h"
#include "Pos/pos_bem.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_bem.h"
#include "Utl/lst.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

using ait::elem_table;

// ---------------------------------------------------------------------------
// Record writers

namespace {
// Destination shared by the ZAM_cd_ writers, which print nothing while it is null. They do not
// close it: gbl_output_zam opens the file, sets it here, clears it and closes it.
FILE* zam_out = nullptr;
}

void ZAM_cd_set_file(FILE* f) { zam_out = f; }
FILE* ZAM_cd_get_file() { return zam_out; }

void ZAM_cd_clear_domain(unsigned domain) {
  if (zam_out) std::fprintf(zam_out, "%s\n %d\n", "cd_clear_domain", static_cast<int>(domain));
}

void ZAM_cd_define_node(int node_id, const float xyz[3]) {
  if (zam_out)
    std::fprintf(zam_out, "%s\n %d %g %g %g\n", "cd_define_node", node_id,
                 static_cast<double>(xyz[0]), static_cast<double>(xyz[1]),
                 static_cast<double>(xyz[2]));
}

void ZAM_cd_define_element(int element_id, int n_node, const int* node_id_array) {
  if (!zam_out) return;
  std::fprintf(zam_out, "%s\n %d %d ", "cd_define_element", element_id, n_node);
  for (int i = 0; i < n_node; ++i) std::fprintf(zam_out, "%d ", node_id_array[i]);
  std::fprintf(zam_out, "\n");
}

void ZAM_cd_region_properties(int region, double E, double nu) {
  if (zam_out)
    std::fprintf(zam_out, "%s\n %d %g %g\n", "cd_region_properties", region,
                 static_cast<double>(static_cast<float>(E)),
                 static_cast<double>(static_cast<float>(nu)));
}

void ZAM_cd_region_ortho_properties(int region, const float S[36], const float angles[3]) {
  if (!zam_out) return;
  // S is a 6 by 6 matrix stored by rows, and s takes one-based indices: s(2, 3) reads S[1 * 6 +
  // 2], that is S[8].
  auto s = [&](int i, int j) { return static_cast<double>(S[(i - 1) * 6 + (j - 1)]); };
  std::fprintf(zam_out, "%s\n %d %g %g %g %g %g %g\n", "cd_orthotropic_properties", region,
               s(1, 1), s(2, 2), s(3, 3), s(1, 2), s(2, 3), s(1, 3));
  std::fprintf(zam_out, "%g %g %g %g %g %g\n", s(4, 4), s(5, 5), s(6, 6),
               static_cast<double>(angles[2]), static_cast<double>(angles[0]),
               static_cast<double>(angles[1]));
}

void ZAM_cd_region_rho(int region, double rho) {
  if (zam_out)
    std::fprintf(zam_out, "%s\n %d %g\n", "cd_region_rho", region,
                 static_cast<double>(static_cast<float>(rho)));
}

void ZAM_cd_rotation(const float omega[3]) {
  if (zam_out)
    std::fprintf(zam_out, "%s\n %g %g %g\n", "cd_define_omega", static_cast<double>(omega[0]),
                 static_cast<double>(omega[1]), static_cast<double>(omega[2]));
}

void ZAM_cd_element_regions(int element_id, int region1, int region2) {
  if (zam_out)
    std::fprintf(zam_out, "%s\n %d %d %d \n", "cd_element_regions", element_id, region1, region2);
}

void ZAM_cd_cf_edge(int element, int edge) {
  if (zam_out) std::fprintf(zam_out, "%s\n %d %d\n", "cd_cf_edge", element, edge);
}

void ZAM_cd_simple_bc(int element_id, int node_position, int axis, char code, double v) {
  if (zam_out)
    std::fprintf(zam_out, "%s\n %d %d %d %c %g\n", "cd_simple_bc", element_id, node_position,
                 axis, code, static_cast<double>(static_cast<float>(v)));
}

void ZAM_cd_finish_domain(unsigned* errors) {
  if (zam_out) std::fprintf(zam_out, "%s\n", "cd_finish_domain");
  if (errors) *errors = 0;
}

void ZAM_cd_define_traction(int element_id, int node_position, const float p[3]) {
  if (zam_out)
    std::fprintf(zam_out, "%s\n %d %d %g %g %g\n", "cd_define_traction", element_id,
                 node_position, static_cast<double>(p[0]), static_cast<double>(p[1]),
                 static_cast<double>(p[2]));
}

void ZAM_cd_define_displacement(int element_id, int node_position, const float u[3]) {
  if (zam_out)
    std::fprintf(zam_out, "%s\n %d %d %g %g %g\n", "cd_define_displacement", element_id,
                 node_position, static_cast<double>(u[0]), static_cast<double>(u[1]),
                 static_cast<double>(u[2]));
}

// ---------------------------------------------------------------------------
// Node orders

const int stagger[4][8] = {
    {0, 1, 2}, {0, 1, 2, 3}, {0, 3, 1, 4, 2, 5}, {0, 4, 1, 5, 2, 6, 3, 7}};
const int cw_from_ccw[4][8] = {
    {0, 2, 1}, {0, 3, 2, 1}, {0, 5, 4, 3, 2, 1}, {0, 7, 6, 5, 4, 3, 2, 1}};
// Position in the written element of clockwise node m, equal to stagger[row][cw_from_ccw[row][m]].
// With 6 nodes, m = 1 is connectivity node 5, a midside written at 5. A change to either of those
// tables has to be made here too.
const int zam_bc_order[4][8] = {
    {0, 2, 1}, {0, 3, 2, 1}, {0, 5, 2, 4, 1, 3}, {0, 7, 3, 6, 2, 5, 1, 4}};
const int zam_edge_order[2][4] = {{1, 2, 3, 0}, {1, 2, 3, 4}};

namespace {
// The element edge of clockwise node m (to the next clockwise node).
const int edge_of_cw[4][8] = {
    {2, 1, 0}, {3, 2, 1, 0}, {2, 2, 1, 1, 0, 0}, {3, 3, 2, 2, 1, 1, 0, 0}};
}  // namespace

// Row of the node-order tables for 3, 4, 6 or 8 nodes. Any other count gives -1, which must be
// tested before it is used as an index.
int gbl_zam_row(int n_nodes) {
  switch (n_nodes) {
    case 3: return 0;
    case 4: return 1;
    case 6: return 2;
    case 8: return 3;
    default: return -1;
  }
}

// ---------------------------------------------------------------------------
// Writer

void Initialize_aitBC(aitBC* bc) {
  bc->local = 0;
  for (int i = 0; i < 6; ++i) {
    bc->force[i] = aitFalse;
    bc->non_zero[i] = aitFalse;
    bc->bc_val[i] = 0.0f;
  }
}

namespace {

// Returns an address inside node.elems, which a later push_back would make stale; the passes ask
// for it after build_node_table has added its entries. Null means that elem has no entry there.
GblZamNodeElem* entry_of(GblZamNode& node, int elem) {
  for (auto& en : node.elems)
    if (en.elem == elem) return &en;
  return nullptr;
}

bool node_ok(const std::vector<GblZamNode>& table, int n) {
  // Node numbers start at 1 and table[0] is a spare entry. Zero also stands for a missing midside
  // node in edge_pass, so this test is what turns such a node into no action.
  return n > 0 && n < static_cast<int>(table.size());
}

// Marks node n fixed on axis and flags the element's entry there.
void carry(std::vector<GblZamNode>& table, int n, int elem, int axis) {
  if (!node_ok(table, n)) return;
  table[n].fixed[axis] = 1;
  if (GblZamNodeElem* en = entry_of(table[n], elem)) en->axis[axis] = 1;
}

// Converts a from the element's own axes to global ones: a[0] runs along the normal n at the node,
// a[1] along u, and a[2] along w, the cross product n x u. With n = (0,0,1) and u = (1,0,0), w is
// (0,1,0) and a = (5,2,3) becomes (2,3,5).
void local_vector(int elem, int node, const float a[3], float out[3]) {
  Ait3DVect n{0, 0, 0}, u{0, 0, 0};
  AitGetElemNormal(elem, node, &n);
  AitGetElemUVec(elem, &u);
  const float w[3] = {n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x};
  out[0] = a[0] * n.x + a[1] * u.x + a[2] * w[0];
  out[1] = a[0] * n.y + a[1] * u.y + a[2] * w[1];
  out[2] = a[0] * n.z + a[1] * u.z + a[2] * w[2];
}

bool on_outer_boundary(int e) {
  int r1 = 0, r2 = 0;
  if (AitGetFaceRegions(e, &r1, &r2) != AIT_OK) return false;
  // Region 0 stands for no region, so a face with a region on both sides is an inner one. A failed
  // query also answers false and keeps the element out of the passes.
  return r1 == 0 || r2 == 0;
}

}  // namespace

// Finds the regions on the two sides of element e and returns the sign for its tractions: -1 when
// the second side alone has a region, otherwise 1. The sides are worked out on the corners in
// written order, the order the records use. An element that cannot be read gives regions 0 and 0
// with sign 1. A caller with many elements can pass one cache for them.
int gbl_zam_element_sides(int e, int* side1, int* side2, PosElemSides* cache) {
  int n = 0, conn[20];
  *side1 = *side2 = 0;
  if (AitGetConnectivity(e, &n, conn) != AIT_OK || gbl_zam_row(n) < 0) return 1;
  const int row = gbl_zam_row(n);
  int written[8] = {};
  // Corners and midsides alternate in conn and are spread here into corners first: with 6 nodes,
  // conn[0] to conn[5] land in slots 0, 3, 1, 4, 2, 5, so the first n_corner slots are the
  // corners.
  for (int i = 0; i < n; ++i) written[stagger[row][i]] = conn[i];
  const int n_corner = (n == 6 || n == 8) ? n / 2 : n;
  PosElemSides local;
  (cache != nullptr ? cache : &local)->sides(e, written, n_corner, side1, side2);
  return (*side1 == 0 && *side2 != 0) ? -1 : 1;
}

namespace {

// The material records of the regions.
void write_materials(int n_regions, bool rotating, const gasModelBCs& model) {
  for (int i = 1; i <= n_regions; ++i) {
    int mat_num = -1;
    AitGetZamRegMatProp(i, &mat_num);
    gasMatProps mat{};
    const bool have = mat_num >= 0 && gas_GetMPs(mat_num, &mat) == gasTrue && mat.mp_handle;
    if (rotating) {
      // The angular velocity belongs to the whole model, so it goes out once. A region without
      // material still gets a density record, with 0, but no elastic record.
      if (i == 1) ZAM_cd_rotation(model.rotation);
      ZAM_cd_region_rho(i, have ? mat.mp_handle->density : 0.0f);
    }
    if (!have) continue;
    const mpHandle& mp = *mat.mp_handle;
    if (mp.mat_type == 0 || mp.mat_type == 1) {
      ZAM_cd_region_properties(i, mp.E11, mp.v12);
    } else if (mp.mat_type == 2 || mp.mat_type == 3) {
      float S[36] = {};
      auto at = [&](int r, int c) -> float& { return S[(r - 1) * 6 + (c - 1)]; };
      auto inv = [](float v) { return v != 0.0f ? 1.0f / v : 0.0f; };
      at(1, 1) = inv(mp.E11);
      at(2, 2) = inv(mp.E22);
      at(3, 3) = inv(mp.E33);
      // The matrix is symmetric, and each term divides by the modulus of its first index: E11 =
      // 200 and v12 = 0.3 give -0.3 / 200 = -0.0015 in both places.
      at(1, 2) = at(2, 1) = -mp.v12 * inv(mp.E11);
      at(1, 3) = at(3, 1) = -mp.v13 * inv(mp.E11);
      at(2, 3) = at(3, 2) = -mp.v23 * inv(mp.E22);
      at(4, 4) = inv(mp.G12);
      at(5, 5) = inv(mp.G23);
      at(6, 6) = inv(mp.G31);
      float angles[3] = {0, 0, 0};
      gasCoordSys cs{};
      if (mp.cs_num != 0 && gas_GetCS(mp.cs_num, &cs) == gasTrue && cs.cs_handle) {
        angles[0] = cs.cs_handle->rot[0];
        angles[1] = cs.cs_handle->rot[1];
        angles[2] = cs.cs_handle->rot[2];
      }
      ZAM_cd_region_ortho_properties(i, S, angles);
    }
  }
}

// Fills the node table; false when the elements about some node cannot be
// found.
bool build_node_table(std::vector<GblZamNode>& table, int n_nodes, int* bad_node) {
  table.assign(static_cast<size_t>(n_nodes) + 1, GblZamNode{});
  lstHandle list = nullptr;
  lstINIT(&list, sizeof(int));
  bool ok = true;
  for (int n = 1; n <= n_nodes && ok; ++n) {
    if (AitGetElemsAboutNode(n, list) != AIT_OK) {
      ok = false;
      *bad_node = n;
      // Leaves the loop instead of returning, so that the list is freed on this path too.
      break;
    }
    for (lstPos pos = lstFIRST(list); pos != lstEND(list); pos = lstNEXT(list, pos)) {
      lstPtr data = nullptr;
      lstRETRIEVE(list, pos, &data);
      const int e = *static_cast<int*>(data);
      GblZamNodeElem en;
      en.elem = e;
      Ait3DVect nv{0, 0, 0};
      // The normal is taken at this node, not once per element, because gbl_CheckEdgeCode compares
      // the normals of elements meeting here.
      AitGetElemNormal(e, n, &nv);
      en.normal[0] = nv.x;
      en.normal[1] = nv.y;
      en.normal[2] = nv.z;
      table[n].elems.push_back(en);
    }
  }
  lstFREE(&list);
  return ok;
}

}  // namespace

// Decides whether elem must also carry a motion that node P already has on this axis. The last
// entry at P flagged for the axis is compared with elem's own: if the normals differ by less than
// tol, elem joins in and passes the motion to the other end Q and, with 6 or 8 nodes, to the
// midside M. Equal normals differ by 0 and join; (0,0,1) and (1,0,0) differ by about 1.41, so
// nothing changes.
void gbl_CheckEdgeCode(std::vector<GblZamNode>& table, int elem, int axis, int P, int Q, int M,
                       int n_nodes, double tol) {
  if (!node_ok(table, P)) return;
  GblZamNode& p = table[P];
  GblZamNodeElem* mine = entry_of(p, elem);
  if (mine == nullptr || mine->axis[axis]) return;
  const GblZamNodeElem* last = nullptr;
  for (const auto& en : p.elems)
    if (en.axis[axis]) last = &en;
  if (last == nullptr) return;
  const double dx = last->normal[0] - mine->normal[0];
  const double dy = last->normal[1] - mine->normal[1];
  const double dz = last->normal[2] - mine->normal[2];
  if (std::sqrt(dx * dx + dy * dy + dz * dz) >= tol) return;
  mine->axis[axis] = 1;
  carry(table, Q, elem, axis);
  if (n_nodes == 6 || n_nodes == 8) carry(table, M, elem, axis);
}

namespace {

// The element's connectivity and table row; false for a kind the solver
// does not take.
bool element_shape(int e, int order, int* n, int* row, int conn[20]) {
  AitCoreTopologyType top = aitPENTAGONAL;
  if (AitGetCoreTopology(e, &top) != AIT_OK) return false;
  if (top != aitTRIANGLE && top != aitQUADRILATERAL) return false;
  if (AitGetConnectivity(e, n, conn) != AIT_OK) return false;
  *row = top == aitTRIANGLE ? (order ? 2 : 0) : (order ? 3 : 1);
  return true;
}

bool any3(const int v[3]) { return v[0] || v[1] || v[2]; }

// Face pass over the elements on the outer boundary.
void face_pass(std::vector<GblZamNode>& table, int n_elems, double* tol) {
  for (int e = 1; e <= n_elems; ++e) {
    if (!on_outer_boundary(e)) continue;
    int n = 0, conn[20];
    if (AitGetConnectivity(e, &n, conn) != AIT_OK || n <= 0) continue;
    const int n_corner = (n == 6 || n == 8) ? n / 2 : n;
    const int step = n_corner == n ? 1 : 2;
    // Mean corner edge length.
    bool corners_ok = true;
    double perim = 0.0;
    for (int c = 0; c < n_corner && corners_ok; ++c) {
      // With midside nodes the corners are every second connectivity entry: for n = 6, c = 2 joins
      // conn[4] to conn[6 % 6], which is conn[0].
      const int a = conn[(c * step) % n], b = conn[((c + 1) * step) % n];
      Ait3DVect pa{}, pb{};
      if (!node_ok(table, a) || !node_ok(table, b) || AitGetCoord(a, &pa) != AIT_OK ||
          AitGetCoord(b, &pb) != AIT_OK) {
        corners_ok = false;
        break;
      }
      perim += std::sqrt((double(pa.x) - pb.x) * (double(pa.x) - pb.x) +
                         (double(pa.y) - pb.y) * (double(pa.y) - pb.y) +
                         (double(pa.z) - pb.z) * (double(pa.z) - pb.z));
    }
    if (corners_ok && n_corner > 0) {
      // Tolerance candidate: a thousandth of the element's mean corner edge. Edges 0.3, 0.4 and
      // 0.5 give 1.2 / 3000 = 0.0004, which replaces the starting 0.001; edges 3, 4 and 5 give
      // 0.004, which does not. This precedes the test for prescribed motion, so unconstrained
      // boundary elements count too.
      const double t = perim / (1000.0 * n_corner);
      if (t < *tol) *tol = t;
    }
    aitBoolean fk[3] = {aitFalse, aitFalse, aitFalse};
    if (AitFaceHasKinBC(e, fk) != AIT_OK) continue;
    int kin[3] = {fk[0], fk[1], fk[2]};
    if (!any3(kin)) continue;
    aitBC bc0{};
    Initialize_aitBC(&bc0);
    bool local_disp = false;
    if (AitGetSurfaceBC(e, conn[0], &bc0) == AIT_OK && bc0.local) {
      bool nonzero = false, zero = false;
      for (int a = 0; a < 3; ++a) {
        if (!kin[a]) continue;
        if (bc0.non_zero[a]) nonzero = true;
        else zero = true;
      }
      if (nonzero) {
        // A motion given in local axes can have a part along any global axis, so all three are
        // marked and the values are rotated below.
        kin[0] = kin[1] = kin[2] = 1;
        local_disp = true;
      } else if (zero) {
        // A zero normal motion (a symmetry plane) is held along the
        // element's own normal, not along a global axis: the node's global
        // axes stay free for the conditions of the faces, edges and points
        // it meets.
        for (int i = 0; i < n; ++i) {
          if (!node_ok(table, conn[i])) continue;
          if (GblZamNodeElem* en = entry_of(table[conn[i]], e)) {
            en->normal_held = 1;
            en->local = 1;
          }
        }
        continue;
      }
    }
    for (int a = 0; a < 3; ++a) {
      if (!kin[a]) continue;
      for (int i = 0; i < n; ++i) {
        const int node = conn[i];
        if (!node_ok(table, node)) continue;
        aitBC bc{};
        Initialize_aitBC(&bc);
        AitGetSurfaceBC(e, node, &bc);
        float v[3] = {bc.bc_val[0], bc.bc_val[1], bc.bc_val[2]};
        if (local_disp) local_vector(e, node, bc.bc_val, v);
        // Elements sharing the node overwrite one another's value, so the last one visited sets
        // it, while the axis flags of earlier ones stay.
        table[node].value[a] = v[a];
        table[node].fixed[a] = 1;
        if (GblZamNodeElem* en = entry_of(table[node], e)) {
          en->axis[a] = 1;
          if (bc.local) en->local = 1;
        }
      }
    }
  }
}

// Edge pass: prescribed motions of geometry edges.
void edge_pass(std::vector<GblZamNode>& table, int n_elems, double tol) {
  for (int e = 1; e <= n_elems; ++e) {
    if (!on_outer_boundary(e)) continue;
    int n = 0, conn[20];
    if (AitGetConnectivity(e, &n, conn) != AIT_OK || n <= 0) continue;
    const bool quad = n == 6 || n == 8;
    const int n_edges = quad ? n / 2 : n;
    for (int k = 0; k < n_edges; ++k) {
      int ek[3] = {0, 0, 0};
      if (AitEdgeHasKinBC(e, k, ek) != AIT_OK || !any3(ek)) continue;
      // Edge k starts at connectivity entry 2k when there are midside nodes: for n = 8 and k = 3
      // it is conn[6], conn[7], conn[0]. Without midsides M is 0, and node_ok then filters it out.
      const int A = quad ? conn[2 * k] : conn[k];
      const int B = quad ? conn[(2 * k + 2) % n] : conn[(k + 1) % n];
      const int M = quad ? conn[2 * k + 1] : 0;
      for (int a = 0; a < 3; ++a) {
        if (!ek[a]) continue;
        struct End {
          int node, other;
        };
        const End ends[3] = {{A, B}, {B, A}, {M, B}};
        for (const End& end : ends) {
          if (!node_ok(table, end.node)) continue;
          aitBC bc{};
          Initialize_aitBC(&bc);
          if (AitGetEdgeBC(aitEdge{end.node, end.other}, &bc) != AIT_OK) continue;
          if (bc.non_zero[a] && !bc.force[a]) table[end.node].value[a] = bc.bc_val[a];
        }
        // An edge already fixed at one end is compared at that end, A before B, with an element
        // holding it. An edge free at both is claimed by the first element to arrive; a neighbour
        // on the same edge then finds it fixed and joins if its normal agrees.
        if (node_ok(table, A) && table[A].fixed[a]) {
          gbl_CheckEdgeCode(table, e, a, A, B, M, n, tol);
        } else if (node_ok(table, B) && table[B].fixed[a]) {
          gbl_CheckEdgeCode(table, e, a, B, A, M, n, tol);
        } else {
          carry(table, A, e, a);
          carry(table, B, e, a);
          if (quad) carry(table, M, e, a);
        }
      }
    }
  }
}

// Point pass: prescribed motions of geometry vertices.
void point_pass(std::vector<GblZamNode>& table, int n_nodes) {
  for (int nd = 1; nd <= n_nodes; ++nd) {
    aitBoolean pk[3] = {aitFalse, aitFalse, aitFalse};
    if (AitPtHasKinBC(nd, pk) != AIT_OK) continue;
    if (!pk[0] && !pk[1] && !pk[2]) continue;
    aitBC bc{};
    Initialize_aitBC(&bc);
    if (AitGetPointBC(nd, &bc) != AIT_OK) continue;
    GblZamNode& node = table[nd];
    bool on_symmetry = false;
    for (const auto& en : node.elems)
      if (en.normal_held) on_symmetry = true;
    for (int a = 0; a < 3; ++a) {
      if (!pk[a]) continue;
      // The flag of a symmetry plane about the point is its normal, which
      // its elements hold; the point itself leaves the axis free.
      if (!node.fixed[a] && on_symmetry && bc.force[a]) continue;
      // A face or an edge has already fixed this axis: a non-zero point motion replaces its value,
      // a zero one changes nothing, and the carrying elements stay the same.
      if (node.fixed[a]) {
        if (bc.non_zero[a] && !bc.force[a]) node.value[a] = bc.bc_val[a];
        continue;
      }
      node.fixed[a] = 1;
      node.value[a] = bc.bc_val[a];
      // The first outer element in the node's list carries the new motion alone. Neighbours
      // without the flag get code 5 on this axis, unless a symmetry plane holds them.
      for (auto& en : node.elems) {
        if (on_outer_boundary(en.elem)) {
          en.axis[a] = 1;
          break;
        }
      }
    }
  }
}

// The "cd_simple_bc" records of one element on the outer boundary.
void element_conditions(std::vector<GblZamNode>& table, int e, int n, int row,
                        const int conn[20], int sign) {
  aitBoolean fkb[3] = {aitFalse, aitFalse, aitFalse};
  AitFaceHasKinBC(e, fkb);
  int fk[3] = {fkb[0], fkb[1], fkb[2]};
  int ccw_of_cw[8] = {};
  // Inverts the table so that the loop can walk the nodes clockwise. With 6 nodes, m = 2 gives
  // connectivity index i = 4 and written position p = 2, printed as 3 because the record counts
  // from 1.
  for (int i = 0; i < n; ++i) ccw_of_cw[cw_from_ccw[row][i]] = i;
  for (int m = 0; m < n; ++m) {
    const int i = ccw_of_cw[m];
    const int p = zam_bc_order[row][m];
    const int node = conn[i];
    // Face values at the node.
    aitBC fbc{};
    Initialize_aitBC(&fbc);
    const bool have_face = AitGetSurfaceBC(e, node, &fbc) == AIT_OK;
    float fv[3] = {0, 0, 0};
    bool face_traction[3] = {false, false, false};
    if (have_face) {
      for (int a = 0; a < 3; ++a) {
        fv[a] = fbc.bc_val[a];
        face_traction[a] = fbc.force[a] && fbc.non_zero[a];
      }
      if (fbc.local) {
        bool traction = false, disp = false;
        for (int a = 0; a < 3; ++a) {
          if (fbc.force[a] && fbc.non_zero[a]) traction = true;
          if (!fbc.force[a] && fbc.non_zero[a]) disp = true;
        }
        // Three local cases, tested in this order. A traction is rotated and then counts on all
        // three global axes, even if a displacement is present as well. A normal component that is
        // neither a force nor non-zero is a held normal and brings no values. A displacement is
        // rotated and marks all three axes as constrained.
        if (traction) {
          local_vector(e, node, fbc.bc_val, fv);
          face_traction[0] = face_traction[1] = face_traction[2] = true;
        } else if (!fbc.force[0] && !fbc.non_zero[0]) {
          fv[0] = fv[1] = fv[2] = 0.0f;
        } else if (disp) {
          local_vector(e, node, fbc.bc_val, fv);
          fk[0] = fk[1] = fk[2] = 1;
        }
      }
    }
    // Edge and point conditions.
    const int k = edge_of_cw[row][m];
    int ek[3] = {0, 0, 0};
    AitEdgeHasKinBC(e, k, ek);
    const int next = conn[ccw_of_cw[(m + 1) % n]];
    aitBC ebc{};
    Initialize_aitBC(&ebc);
    const bool have_edge = AitGetEdgeBC(aitEdge{node, next}, &ebc) == AIT_OK;
    aitBoolean pkb[3] = {aitFalse, aitFalse, aitFalse};
    AitPtHasKinBC(node, pkb);
    aitBC pbc{};
    Initialize_aitBC(&pbc);
    const bool have_point = AitGetPointBC(node, &pbc) == AIT_OK;

    // A symmetry plane's slot: the plane's own condition, or, when an edge
    // or a point gives the element other global motions to carry too and
    // the normal is a global axis, the zero motion along that axis with
    // them (a slot whose normal is no global axis holds the plane's
    // condition only).
    const GblZamNodeElem* held = node_ok(table, node) ? entry_of(table[node], e) : nullptr;
    if (held != nullptr && !held->normal_held) held = nullptr;
    int normal_axis = -1;
    bool carries = false;
    if (held != nullptr) {
      for (int a = 0; a < 3; ++a)
        if (std::fabs(held->normal[a]) > 1.0f - 1e-5f) normal_axis = a;
      // Something to carry means a flagged axis other than the normal one, or a non-zero motion
      // along the normal itself. A flag on the normal axis with value 0 asks for nothing beyond
      // the plane's own condition.
      for (int a = 0; a < 3; ++a)
        if (held->axis[a] && (a != normal_axis || table[node].value[a] != 0.0f)) carries = true;
      if (normal_axis < 0) carries = false;
    }

    for (int a = 0; a < 3; ++a) {
      // The traction on this axis: the point's, else the edge's, else the
      // face's.
      double traction = 0.0;
      // A force flagged with value 0 does not count, so the next source in line can still supply
      // the traction.
      if (have_point && pbc.force[a] && pbc.non_zero[a]) {
        traction = pbc.bc_val[a];
      } else if (have_edge && ebc.force[a] && ebc.non_zero[a]) {
        traction = ebc.bc_val[a];
      } else if (have_face && face_traction[a]) {
        traction = fv[a];
      }
      char code = '4';
      double value = traction;
      if (held != nullptr && !carries) {
        // The plane's condition is one record on the first axis, code 8 with 0; the second and
        // third axes go on to the general rules below.
        if (a == 0) {
          ZAM_cd_simple_bc(e, p + 1, a + 1, '8', 0.0);
          continue;
        }
      } else if (held != nullptr) {
        if (held->axis[a] || a == normal_axis) {
          // For a plane with normal z and an edge motion of 0.2 on x, x is written as 3 with 0.2
          // and z as 3 with 0, while y goes on below.
          ZAM_cd_simple_bc(e, p + 1, a + 1, '3', held->axis[a] ? table[node].value[a] : 0.0f);
          continue;
        }
      }
      if (fk[a] || ek[a] || pkb[a]) {
        const GblZamNodeElem* en = node_ok(table, node) ? entry_of(table[node], e) : nullptr;
        if (en != nullptr && en->axis[a]) {
          const GblZamNode& nd = table[node];
          const bool zero = nd.value[0] == 0.0f && nd.value[1] == 0.0f && nd.value[2] == 0.0f;
          // Code 8 needs both an entry flagged local and a node whose three values are 0; a
          // non-zero value on another axis is enough to give code 3.
          code = en->local && zero ? '8' : '3';
          value = nd.value[a];
        } else {
          // Another element carries the node's motion: this element keeps
          // the traction it is given (none: 0), so that a load on a face
          // meeting a constrained one is not lost at their common nodes.
          code = '5';
        }
      }
      // Tractions are given along the written normal's sense: sigma.n with
      // n the normal of the written corners.
      if (code == '4' || code == '5') value = value * sign + 0.0;
      // The 0.0 added to a traction turns the -0 that comes from 0 times -1 into 0, so that no -0
      // is printed. Values under codes 3 and 8 do not take the sign.
      ZAM_cd_simple_bc(e, p + 1, a + 1, code, value);
    }
  }
}

}  // namespace

// Brings the analysis model to the wanted order, checks it, works out which element carries which
// motion, and then prints materials, nodes and elements with their conditions. A non-zero order
// counts as 1. Returns 1 on success, 0 otherwise. The destination must be set with ZAM_cd_set_file
// beforehand: without it the records are dropped and the result can still be 1.
int gbl_writezam(int order) {
  order = order ? 1 : 0;
  redPushModel();
  const int manifold = red_chk_nonmanifold(MSH_MODEL);
  redPopModel();
  if (!manifold) return 0;

  // A model built for the other element order is built again.
  int built_order = -1;
  // With no elements built_order stays -1, which matches neither order and forces a rebuild.
  if (ait_num_elements > 0) AitGetInterpOrder(&built_order);
  if (built_order != order) gbl_kalvcurr(CLR_AIT_VALID, 0, 0);
  AitSetGblAnalParams(order, 0);
  if (AitInitialize(aitGET) == AIT_INVALID) {
    err_direct_error(ERR_INFORMATION, "GBL_ZAMIO", "ERR_WRITEZAM_FILE",
                     "Unable to write the data to ZAM output \n", "file.", nullptr, ERR_NO_PARAM);
    return 0;
  }

  // The model-wide condition: a rotating model writes its angular velocity
  // and the densities.
  gasModelBCs model{};
  bool rotating = false;
  {
    redPushModel();
    red_setmodel(GEO_MODEL);
    Model* geo = nullptr;
    red_getcurrmodel(&geo);
    redPopModel();
    if (geo != nullptr && geo->a_ptr != nullptr) {
      const int bc_num = static_cast<int>(sas_geo_model(GET_BC, sas_w(geo->a_ptr), 0));
      if (bc_num != -1) {
        gas_GetModelBCs(bc_num, 0, &model);
        rotating = model.model_bc == 1;
      }
    }
  }

  int n_nodes = 0, n_elems = 0;
  AitGetNumNodes(&n_nodes);
  AitGetNumElements(&n_elems);
  for (int e = 1; e <= n_elems; ++e) {
    AitCoreTopologyType top = aitPENTAGONAL;
    if (AitGetCoreTopology(e, &top) != AIT_OK || (top != aitTRIANGLE && top != aitQUADRILATERAL)) {
      std::printf("Invalid mesh topology for Zam.\n");
      std::fflush(stdout);
      return 0;
    }
    int n = 0, conn[20];
    if (AitGetConnectivity(e, &n, conn) != AIT_OK || gbl_zam_row(n) < 0) {
      utl_echo("Invalid number of nodes in element for Zam.\n");
      return 0;
    }
  }

  // The node table and its passes come first, so that a failure leaves
  // nothing written.
  std::vector<GblZamNode> table;
  int bad_node = 0;
  if (!build_node_table(table, n_nodes, &bad_node)) {
    utl_echo("gbl_writezam: the elements about node %d cannot be found.\n", bad_node);
    return 0;
  }
  double tol = 0.001;
  // The order is required: face_pass lowers tol and fixes nodes, edge_pass uses both, and
  // point_pass looks at what the two have fixed or held.
  face_pass(table, n_elems, &tol);
  edge_pass(table, n_elems, tol);
  point_pass(table, n_nodes);

  const int n_regions = sas_zam_NumbRegions();
  PosElemSides sides_cache;
  ZAM_cd_clear_domain(0);
  write_materials(n_regions, rotating, model);

  for (int nd = 1; nd <= n_nodes; ++nd) {
    int num = nd;
    AitGetNodeNum(nd, &num);
    Ait3DVect c{0, 0, 0};
    AitGetCoord(nd, &c);
    const float xyz[3] = {c.x, c.y, c.z};
    ZAM_cd_define_node(num, xyz);
  }

  for (int e = 1; e <= n_elems; ++e) {
    int n = 0, row = 0, conn[20];
    // The status can be ignored because the first element loop has already refused other shapes
    // and node counts.
    element_shape(e, order, &n, &row, conn);
    int num = e;
    AitGetElemNum(e, &num);
    int written[8] = {};
    for (int i = 0; i < n; ++i) written[stagger[row][i]] = conn[i];
    ZAM_cd_define_element(num, n, written);
    const int n_corner = (n == 6 || n == 8) ? n / 2 : n;
    int side1 = 0, side2 = 0;
    const int sign = gbl_zam_element_sides(e, &side1, &side2, &sides_cache);
    ZAM_cd_element_regions(num, side1, side2);

    int codes[SAS_BEM_MAX_EDGES] = {};
    DSentity side = sNot;
    if (AitGetElemFracCode(e, codes, &side) == AIT_OK && side == sMain) {
      for (int k = 0; k < n_corner; ++k)
        if (codes[k] == 3) ZAM_cd_cf_edge(num, zam_edge_order[n_corner == 3 ? 0 : 1][k]);
    }
    if (side1 != 0 && side2 != 0) continue;  // an interface
    element_conditions(table, e, n, row, conn, sign);
  }
  unsigned errors = 0;
  ZAM_cd_finish_domain(&errors);
  FILE* out = ZAM_cd_get_file();
  // Buffered output is pushed out here so that a full disk shows up as a failure; a null
  // destination is not an error.
  if (out != nullptr && (std::fflush(out) != 0 || std::ferror(out))) return 0;
  return 1;
}

// Asks for a file, has gbl_writezam fill it, and reports the outcome. choice is passed on as the
// element order, except 2, which writes nothing and returns 1 without a message.
int gbl_output_zam(int choice) {
  if (choice == 2) return 1;
  if (gbl_kalvcurr(TST_EMPTY_DATABASE, 0, 0)) return 0;
  FILE* fp = nullptr;
  std::string name;
  if (!gbl_getopen_outputfile("zam", &fp, &name, 1) || fp == nullptr) return 0;
  ZAM_cd_set_file(fp);
  int result = gbl_writezam(choice);
  // Cleared before the close, so that the writers do not keep a pointer to a closed file.
  ZAM_cd_set_file(nullptr);
  if (std::fclose(fp) != 0) result = 0;
  const std::string line = (result ? "Wrote the ZAM file " : "Could not write the ZAM file ") + name;
  if (!result) {
    utl_echo("%s\n", line.c_str());
    std::remove(name.c_str());
  }
  uikglobal.gbl_message(result ? UIK_MSG_INFO : UIK_MSG_ERROR, line.c_str());
  return result;
}
