// Outside loads of the "-vestro" growth loop carried into the FE export:
// residual stresses as crack-face loads, a prescribed-displacement record
// as fixed nodes, and load-case traction records as consistent nodal
// forces scaled to the load case's own total.
//
// Nodes and forces are found through hash maps keyed by node number (the
// first traction entry of a node counts; every force of a node adds to its
// one entry), so a load case costs time in proportion to its faces.
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "Att/mrp_query.h"
#include "Elc/elc.h"
#include "Gas/gas.h"
#include "Gbl/gbl_fem_convert.h"
#include "Red/red_ops.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// Reads and hashes an ASCII response record; null when the file cannot be
// opened (no message) or read (the message with the file name).
elcHandle* read_record(const std::string& path, const char* fail_fmt) {
  FILE* fp = std::fopen(path.c_str(), "r");
  if (fp == nullptr) return nullptr;
  elcHandle* mrp = nullptr;
  const int ok = mrpRead(fp, 1, &mrp);
  std::fclose(fp);
  if (!ok || mrp == nullptr) {
    utl_echo(fail_fmt, path.c_str());
    return nullptr;
  }
  if (!gas_HashMRP(&mrp)) {
    utl_echo(fail_fmt, path.c_str());
    mrpFreeRep(mrp);
    return nullptr;
  }
  return mrp;
}

// The nodes a record is sampled at: global nodes on a mesh vertex or edge,
// then every shell node. f(index, node).
template <class F>
void each_sampled_node(F f) {
  for (int i = 0; i < num_global_nodes; ++i)
    if (global_nodes[i].ent_id != -1) f(global_nodes[i].index, global_nodes[i]);
  for (int i = 0; i < num_shell_nodes; ++i) f(shell_nodes[i].index, shell_nodes[i]);
}

struct Traction {
  int node;
  float t[3];
};

}  // namespace

int gbl_fem_apply_residual(const ResidStressData* data, int* count, CrackResid* out) {
  // The face's vertices are those of the mesh model; the caller's model is
  // current again afterwards.
  redPushModel();
  red_setmodel(MSH_MODEL);
  // The first residual entry of each mesh vertex.
  std::unordered_map<int, int> entry_of;
  if (data != nullptr)
    for (int k = 0; k < data->num_vt; ++k) entry_of.emplace(data->vt_cnt[k], k);
  int n = 0;
  for (int i = 0; i < num_faces; ++i) {
    const FemFace& f = face_table[i];
    if (f.parent_type != 3 || f.parent == nullptr) continue;
    if (!sas_FaceIsPartOfCrk(static_cast<Face*>(f.parent))) continue;
    CrackResid& r = out[n++];
    std::memset(&r, 0, sizeof r);
    r.elem_id = f.elem;
    r.face = f.local_face;
    r.num_node = (f.num_nodes == 6 || f.num_nodes == 8) ? f.num_nodes / 2 : f.num_nodes;
    if (f.mesh_face == nullptr || data == nullptr) continue;
    int nv = 0;
    red_g_nvf(f.mesh_face, &nv);
    if (nv > 4 || nv <= 0) continue;
    Vertex* vts[4] = {};
    red_g_vflist(f.mesh_face, vts, nv);
    for (int m = 0; m < nv; ++m) {
      if (vts[m] == nullptr) continue;
      auto it = entry_of.find(vts[m]->cnt);
      if (it == entry_of.end()) continue;
      r.face_tract[m] = data->resid[it->second];
      std::memcpy(r.norm, data->norm + 3 * it->second, sizeof r.norm);
    }
  }
  redPopModel();
  *count = n;
  return 1;
}

int gbl_fem_apply_constraints(const char* base, int* count, Constraint* out) {
  *count = 0;
  const std::string path = std::string(base ? base : "") + "_kvx_disp_bc.mrp";
  elcHandle* mrp = read_record(path, "Cannot read displacement mrp (%s)\n");
  if (mrp == nullptr) return 0;
  const float tol = mrp->tol > 0 ? mrp->tol : 0.001f;
  int n = 0;
  each_sampled_node([&](int index, const FemNode& nd) {
    Elc3DVect pt{nd.x, nd.y, nd.z};
    double disp[3] = {0, 0, 0};
    if (mrpCloseNodeDisp(mrp, pt, &tol, disp, 0, 1)) out[n++].node_id = index;
  });
  mrpFreeRep(mrp);
  *count = n;
  return 1;
}

int gbl_fem_apply_load_case(int index, const LoadCaseData* cases, FemNodeLoad** out, int* count,
                            const char* prefix) {
  const LoadCaseData& lc = cases[index];
  const std::string path =
      std::string(prefix ? prefix : "") + "_lc_" + std::to_string(lc.load_case) + ".mrp";
  elcHandle* mrp = read_record(path, "Cannot read load case mrp (%s)\n");
  if (mrp == nullptr) return 0;
  const float tol = mrp->tol > 0 ? mrp->tol * 0.001f : 1e-5f;

  std::vector<int> codes(mrp->num_fvs_per_node + mrp->num_fvs_per_elem + 1, 0);
  const int ncodes = mrpRespCodes(mrp, codes.data());
  int j = -1;
  for (int k = 0; k + 2 < ncodes && j < 0; ++k)
    if (codes[k] == 7 && codes[k + 1] == 8 && codes[k + 2] == 9) j = k;
  if (j < 0 || ncodes > MRP_MAX_QUERY_VALUES) {
    mrpFreeRep(mrp);
    return 0;
  }

  // Nodal tractions, the first entry of each node.
  std::unordered_map<int, Traction> tractions;
  tractions.reserve(1500);
  each_sampled_node([&](int node, const FemNode& nd) {
    Elc3DVect pt{nd.x, nd.y, nd.z};
    float v[MRP_MAX_QUERY_VALUES] = {};
    if (!mrpQueryBasic(mrp, pt, &tol, v, 0, 1)) return;
    if (v[j] == 0 && v[j + 1] == 0 && v[j + 2] == 0) return;
    tractions.emplace(node, Traction{node, {v[j], v[j + 1], v[j + 2]}});
  });
  mrpFreeRep(mrp);

  // Face forces: the 4-point rule of the linear class of the face's corners.
  std::vector<FemNodeLoad> forces;
  std::unordered_map<int, size_t> force_of;
  int concentrated = 0;
  for (const NodeForceData& f : lc.forces)
    if (f.node_fnd == -1) ++concentrated;
  forces.reserve(500 + concentrated);
  const ElementClass* tri = elc_class_of(2);
  const ElementClass* quad = elc_class_of(3);
  for (int i = 0; i < num_faces; ++i) {
    const FemFace& fc = face_table[i];
    if (fc.parent_type != 3) continue;
    static const int c8[] = {0, 2, 4, 6}, c4[] = {0, 1, 2, 3}, c6[] = {0, 2, 4}, c3[] = {0, 1, 2};
    const int* cidx = nullptr;
    int nc = 0;
    switch (fc.num_nodes) {
      case 8: cidx = c8, nc = 4; break;
      case 4: cidx = c4, nc = 4; break;
      case 6: cidx = c6, nc = 3; break;
      case 3: cidx = c3, nc = 3; break;
      default: continue;
    }
    const ElementClass* cls = nc == 3 ? tri : quad;
    if (cls == nullptr || cls->gauss_vals == nullptr) continue;
    int node[4];
    double xyz[4][3];
    float t[4][3] = {};
    bool any = false, bad = false;
    for (int c = 0; c < nc; ++c) {
      node[c] = fc.nodes[cidx[c]];
      const FemNode* tab = fc.solid ? global_nodes : shell_nodes;
      const int size = fc.solid ? num_global_nodes : num_shell_nodes;
      if (node[c] < 0 || node[c] >= size) {
        bad = true;
        break;
      }
      xyz[c][0] = tab[node[c]].x;
      xyz[c][1] = tab[node[c]].y;
      xyz[c][2] = tab[node[c]].z;
      auto it = tractions.find(node[c]);
      if (it != tractions.end()) {
        std::memcpy(t[c], it->second.t, sizeof t[c]);
        any = true;
      }
    }
    if (bad || !any) continue;
    double gr[8] = {}, gs[8] = {}, gt[8] = {}, w[8] = {};
    cls->gauss_vals(4, gr, gs, gt, w);
    float F[4][3] = {};
    for (int k = 0; k < 4; ++k) {
      double N[8] = {}, dr[8] = {}, ds[8] = {}, dt[8] = {};
      cls->shape_func(gr[k], gs[k], gt[k], N);
      cls->shape_func_deriv(gr[k], gs[k], gt[k], dr, ds, dt);
      double jac[3][3];
      elc_Jacobian(nc, xyz, dr, ds, dt, jac);
      double J = 0;
      elc_SurfaceJacobianFactor(jac, &J);
      float tk[3] = {0, 0, 0};
      for (int c = 0; c < nc; ++c)
        for (int d = 0; d < 3; ++d) tk[d] += static_cast<float>(N[c]) * t[c][d];
      for (int c = 0; c < nc; ++c)
        for (int d = 0; d < 3; ++d)
          F[c][d] += static_cast<float>(J * N[c] * w[k]) * tk[d];
    }
    for (int c = 0; c < nc; ++c) {
      auto ins = force_of.emplace(node[c], forces.size());
      if (ins.second) forces.push_back(FemNodeLoad{node[c], {0, 0, 0}});
      FemNodeLoad& e = forces[ins.first->second];
      for (int d = 0; d < 3; ++d) e.force[d] += F[c][d];
    }
  }
  // Forces at nodes outside the deck: entries of their own.
  for (const NodeForceData& f : lc.forces)
    if (f.node_fnd == -1)
      forces.push_back(FemNodeLoad{num_shell_nodes + num_global_nodes + f.node_id - 1,
                                   {f.force[0], f.force[1], f.force[2]}});

  float s_case[3] = {0, 0, 0}, s_applied[3] = {0, 0, 0};
  for (const NodeForceData& f : lc.forces)
    for (int d = 0; d < 3; ++d) s_case[d] += f.force[d];
  for (const FemNodeLoad& e : forces)
    for (int d = 0; d < 3; ++d) s_applied[d] += e.force[d];
  utl_echo("load_case %d force sum: %f %f %f\n", index, s_case[0], s_case[1], s_case[2]);
  utl_echo("     applied force sum: %f %f %f\n", s_applied[0], s_applied[1], s_applied[2]);
  if (s_case[0] != s_applied[0] || s_case[1] != s_applied[1] || s_case[2] != s_applied[2])
    for (FemNodeLoad& e : forces)
      for (int d = 0; d < 3; ++d)
        if (s_applied[d] != 0) e.force[d] *= s_case[d] / s_applied[d];

  FemNodeLoad* arr = nullptr;
  if (!forces.empty()) {
    arr = static_cast<FemNodeLoad*>(utl_malloc(static_cast<unsigned>(forces.size() * sizeof(FemNodeLoad))));
    std::memcpy(arr, forces.data(), forces.size() * sizeof(FemNodeLoad));
  }
  *out = arr;
  *count = static_cast<int>(forces.size());
  return 1;
}
