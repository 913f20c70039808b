// Boundary conditions and loads of the finite-element export: the
// constraint and force records of the nodes and the distributed-load
// records of the element faces, from the conditions of the geometry
// vertices, edges and faces (and from the response records some of them
// sample).
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "Att/mrp_query.h"
#include "Gbl/gbl_femio.h"
#include "Red/red.h"
#include "Sas/sas.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Response codes: 1 .. 6 displacement and rotation components, 7 .. 9 the
// traction components.
constexpr int kTractionX = 7;
constexpr int kTractionZ = 9;

// A response record with its codes, sampled at points.
struct Sampler {
  // Set by open(); sample() dereferences it without a check, so a successful open() has to come
  // first.
  elcHandle* mrp = nullptr;
  std::vector<int> codes;
  // Resized to MRP_MAX_QUERY_VALUES on every sample, so its size does not tell how many columns
  // the record has; the size of codes does.
  std::vector<float> values;

  bool open(int mrp_num) {
    if (!gas_GetMRP(mrp_num, &mrp) || mrp == nullptr) return false;
    const int n = mrp->num_fvs_per_node + mrp->num_fvs_per_elem;
    codes.assign(n > 0 ? n : 0, 0);
    if (n > 0) mrpRespCodes(mrp, codes.data());
    return true;
  }
  bool has_code(int lo, int hi) const {
    for (int c : codes)
      if (c >= lo && c <= hi) return true;
    return false;
  }
  // The record's values at a point (node values, then element values).
  bool sample(const float pt[3]) {
    float tol = mrp->tol > 0 ? mrp->tol : 0.01f;
    // Clearing first keeps one point's values from showing through at the next. It also means that
    // a caller needing several points at once must copy values between samples.
    values.assign(MRP_MAX_QUERY_VALUES, 0.0f);
    Elc3DVect p{pt[0], pt[1], pt[2]};
    return mrpQuery(mrp, p, &tol, values.data(), 0, 1) != 0;
  }
};

// The coordinate system of a record that receives a condition's values.
void take_cs(KinBC* kin, int cs_num) {
  // Until a condition has set defined, the latest system simply wins. After that, a positive
  // number is kept and only a zero or negative one can be replaced: stored 0 with new 3 becomes 3,
  // while stored 3 with new 5 stays 3.
  if (kin->defined == 1) {
    if (kin->cs_num != cs_num && kin->cs_num <= 0 && cs_num >= 0) kin->cs_num = cs_num;
  } else {
    kin->cs_num = cs_num;
  }
}

// Stores a face normal and its first in-plane vector unless a stored
// normal equals it within 0.05 in each component; at most three.
void add_normal(KinBC* kin, const sgCoordSys* triad) {
  // Only n3 is compared, so for equal normals the first stored in-plane vector stays. Opposite
  // normals count as different, since 1 and -1 are 2 apart.
  for (int i = 0; i < kin->num_normal; ++i) {
    if (std::fabs(kin->normal[i][0] - triad->n3.x) <= 0.05f &&
        std::fabs(kin->normal[i][1] - triad->n3.y) <= 0.05f &&
        std::fabs(kin->normal[i][2] - triad->n3.z) <= 0.05f)
      return;
  }
  if (kin->num_normal >= 3) return;
  float* n = kin->normal[kin->num_normal];
  float* f = kin->fvec[kin->num_normal];
  n[0] = triad->n3.x;
  n[1] = triad->n3.y;
  n[2] = triad->n3.z;
  f[0] = triad->n1.x;
  f[1] = triad->n1.y;
  f[2] = triad->n1.z;
  ++kin->num_normal;
}

// The unit triad of a geometry face at a point, or at the centre of its
// parameter range when the point cannot be placed on it.
void triad_at(Face* f, const float pt[3], sgCoordSys* triad) {
  float p[3] = {pt[0], pt[1], pt[2]};
  if (sgUnitTriadAtPt(f, p, triad)) return;
  std::printf("Error getting local normal...\n");
  GeoSurfPar par;
  sgParCenter(f, &par);
  sgUnitTriadAtPar(f, &par, triad);
}

// The unit normal of a geometry face at the centre of its parameter range.
void centre_normal(Face* f, float normal[3]) {
  GeoSurfPar par;
  sgCoordSys triad{};
  sgParCenter(f, &par);
  sgUnitTriadAtPar(f, &par, &triad);
  float n[3] = {triad.n3.x, triad.n3.y, triad.n3.z};
  const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // A zero-length normal is passed on as zeros instead of being divided by its length.
  for (int i = 0; i < 3; ++i) normal[i] = len > 0 ? n[i] / len : n[i];
}

// The constraint of a node of either table: its faces, its edges, its
// vertex.
int node_kinbc(const FemNode* nd, KinBC* kin, int layer) {
  const float pt[3] = {nd->x, nd->y, nd->z};
  std::vector<std::pair<int, void*>> seen_faces;
  for (int i = 0; i < nd->num_faces; ++i) {
    const FemFace* fc = &face_table[nd->faces[i]];
    if (fc->bc_num == -1 || fc->parent == nullptr) continue;
    // Several element faces around a node can lie on one geometry face. Without this key a
    // prescribed 0.5 shared by four of them would add up to 2.0. The parent is part of the key so
    // that two geometry faces with the same condition number are each handled with their own
    // triad.
    const std::pair<int, void*> key(fc->bc_num, fc->parent);
    bool seen = false;
    for (const auto& s : seen_faces) seen = seen || s == key;
    if (seen) continue;
    seen_faces.push_back(key);
    sgCoordSys triad{};
    triad_at(static_cast<Face*>(fc->parent), pt, &triad);
    gasFaceBCs bc{};
    gas_GetFaceBCs(fc->bc_num, layer, &bc);
    // The result can be ignored: on failure the call returns before touching kin, and the
    // remaining faces still contribute.
    gbl_fem_face_kinbc(pt, bc, kin, &triad);
  }
  std::vector<int> seen_edges;
  for (int i = 0; i < nd->num_edges; ++i) {
    const FemEdge* ed = &edge_table[nd->edges[i]];
    if (ed->bc_num == -1) continue;
    bool seen = false;
    // Edges are told apart by condition number alone, so several edges sharing one number
    // contribute once.
    for (int s : seen_edges) seen = seen || s == ed->bc_num;
    if (seen) continue;
    seen_edges.push_back(ed->bc_num);
    gasEdgeBCs bc{};
    gas_GetEdgeBCs(ed->bc_num, layer, &bc);
    gbl_fem_edge_kinbc(pt, bc, kin);
  }
  if (nd->bc_num == -1) return kin->defined;
  gasVtBCs bc{};
  gas_GetVtBCs(nd->bc_num, layer, &bc);
  for (int c = 0; c < 6; ++c) {
    take_cs(kin, bc.cs_num);
    // A zero force flag marks the component as a prescribed displacement; a nonzero one marks it
    // as a load, which gbl_fem_node_force picks up.
    if (!bc.force[c]) {
      kin->comp[c] = 1;
      kin->disp[c] += bc.unif_val[c];
      kin->defined = 1;
    }
  }
  return kin->defined;
}

// The corner positions of a face's node list: every second node of a
// quadratic face, else the first three or four.
int face_corners(const FemFace* fc, int idx[4]) {
  const bool quad = fc->num_nodes == 6 || fc->num_nodes == 8;
  const int n = fc->num_nodes == 4 || fc->num_nodes == 8 ? 4 : 3;
  // Six nodes give positions 0, 2, 4 and eight give 0, 2, 4, 6. The fourth entry is filled for
  // triangles too, where it is no corner, so callers must stop at the returned count.
  for (int k = 0; k < 4; ++k) idx[k] = quad ? 2 * k : k;
  return n;
}

// The load of a face; elems and nodes are the element and node tables its
// element and nodes refer to.
int face_press(int face, DistPress* dp, int layer, const FemElem* elems, int n_elems,
               const FemNode* nodes, int n_nodes) {
  const FemFace* fc = &face_table[face];
  if (fc->bc_num == -1) return 0;
  // The element number must fit the table passed in, because its type is read from there below.
  if (fc->elem < 0 || fc->elem >= n_elems) return 0;
  gasFaceBCs bc{};
  gas_GetFaceBCs(fc->bc_num, layer, &bc);
  if (fc->parent != nullptr) centre_normal(static_cast<Face*>(fc->parent), dp->normal);
  dp->cs_num = bc.cs_num;
  dp->local = bc.local;
  dp->type = 2;
  dp->element = fc->elem;
  dp->element_type = elems[fc->elem].type;
  dp->type_id = fc->local_face;
  int idx[4];
  const int ncorner = face_corners(fc, idx);
  int set = 0;
  if (bc.mrp_num == -1) {
    // eflag 1 goes with one uniform value per component, eflag 2 with values sampled at each
    // corner.
    dp->eflag = 1;
    for (int k = 0; k < ncorner; ++k) dp->nodes[k] = fc->nodes[idx[k]];
    for (int c = 0; c < 6; ++c) {
      if (!bc.force[c]) continue;
      dp->comp[c] = 3;
      for (int k = 0; k < 4; ++k) dp->press[k][c] += bc.unif_val[c];
      set = 1;
    }
    return set;
  }
  dp->eflag = 2;
  Sampler s;
  if (!s.open(bc.mrp_num)) return 0;
  // A record without any traction code carries no face load, so nothing is sampled from it.
  if (!s.has_code(kTractionX, kTractionZ)) return 0;
  std::vector<float> corner[4];
  for (int k = 0; k < ncorner; ++k) {
    const int node = fc->nodes[idx[k]];
    dp->nodes[k] = node;
    if (node < 0 || node >= n_nodes) return 0;
    const float pt[3] = {nodes[node].x, nodes[node].y, nodes[node].z};
    if (!s.sample(pt)) return 0;
    // Copied because the next sample overwrites the values.
    corner[k] = s.values;
  }
  dp->num_nodes = ncorner;
  const int nvals = static_cast<int>(s.codes.size());
  // The bound on nvals leaves out components the record has no column for: with three columns only
  // components 0 to 2 can be loaded.
  for (int c = 0; c < 6 && c < nvals; ++c) {
    if (!bc.force[c]) continue;
    dp->comp[c] = 3;
    for (int k = 0; k < ncorner; ++k) dp->press[k][c] += corner[k][c];
    set = 1;
  }
  return set;
}

}  // namespace

void gbl_fem_kinbc_clear(KinBC* kin) {
  *kin = KinBC{};
  // -1 stands for a component without a condition. The routines here replace it with 1 for a
  // constraint, 2 for a nodal force and 3 for a distributed load.
  for (int c = 0; c < 6; ++c) kin->comp[c] = -1;
}

void gbl_fem_force_clear(NodeForceBC* f) {
  *f = NodeForceBC{};
  // Needed before the first gbl_fem_node_force call on a record, since that routine adds to the
  // stored forces.
  for (int c = 0; c < 6; ++c) f->comp[c] = -1;
}

void gbl_fem_press_clear(DistPress* dp) {
  *dp = DistPress{};
  for (int c = 0; c < 6; ++c) dp->comp[c] = -1;
}

// Returns 0 only when the response record cannot be opened or sampled, and then kin is unchanged.
// The triad is read only for a local condition that prescribes a translation.
int gbl_fem_face_kinbc(const float pt[3], gasFaceBCs bc, KinBC* kin, const sgCoordSys* triad) {
  Sampler s;
  bool sampled = false;
  if (bc.mrp_num != -1) {
    if (!s.open(bc.mrp_num)) return 0;
    // A record without codes 1 to 3 is not sampled. Its prescribed components are still marked in
    // comp below, but they get no value and do not set defined.
    if (s.has_code(1, 3)) {
      if (!s.sample(pt)) return 0;
      sampled = true;
    }
  }
  const bool local_translation = bc.local == 1 && (!bc.force[0] || !bc.force[1] || !bc.force[2]);
  for (int c = 0; c < 6; ++c) {
    take_cs(kin, bc.cs_num);
    if (local_translation) {
      kin->local = 1;
      // Repeating this for each component is harmless, because add_normal drops a normal it
      // already holds.
      add_normal(kin, triad);
    }
    if (bc.force[c]) continue;
    kin->comp[c] = 1;
    if (bc.mrp_num == -1) {
      kin->disp[c] += bc.unif_val[c];
      kin->defined = 1;
    } else if (sampled) {
      for (size_t i = 0; i < s.codes.size() && i < s.values.size(); ++i) {
        // Codes count from 1 and components from 0, so code 3 feeds disp[2]. Columns that repeat a
        // code are summed.
        if (s.codes[i] != c + 1) continue;
        kin->disp[c] += s.values[i];
        kin->defined = 1;
      }
    }
  }
  return 1;
}

int gbl_fem_edge_kinbc(const float pt[3], gasEdgeBCs bc, KinBC* kin) {
  Sampler s;
  if (bc.mrp_num != -1) {
    if (!s.open(bc.mrp_num)) return 0;
    // Unlike the face version, the record is sampled whatever its codes are, and a failure leaves
    // kin unchanged.
    if (!s.sample(pt)) return 0;
  }
  for (int c = 0; c < 6; ++c) {
    take_cs(kin, bc.cs_num);
    if (bc.force[c]) continue;
    kin->comp[c] = 1;
    if (bc.mrp_num == -1) {
      kin->disp[c] += bc.unif_val[c];
      kin->defined = 1;
    } else {
      // Only the node columns, which come first, are matched; element columns are passed over.
      for (int i = 0; i < s.mrp->num_fvs_per_node && i < static_cast<int>(s.values.size()); ++i) {
        if (s.codes[i] != c + 1) continue;
        kin->disp[c] += s.values[i];
        kin->defined = 1;
      }
    }
  }
  return 1;
}

int gbl_fem_node_kinbc(int node, KinBC* kin, int layer) {
  // A number outside the table leaves the record alone and reports its present state.
  if (node < 0 || node >= num_global_nodes) return kin->defined;
  return node_kinbc(&global_nodes[node], kin, layer);
}

int gbl_fem_shell_node_kinbc(int node, KinBC* kin, int layer) {
  if (node < 0 || node >= num_shell_nodes) return kin->defined;
  return node_kinbc(&shell_nodes[node], kin, layer);
}

// Changes val, and for a type 1 system also force, in place. Entries 0 to 2 and 3 to 5 are treated
// as two separate vectors. If no system has the number, it returns 0 and leaves both arrays as
// they were.
int gbl_fem_transform(unsigned force[6], float val[6], int cs_num) {
  const FemCoordSys* cs = nullptr;
  // The loop runs to the end, so the last entry wins if a number occurs twice.
  for (int i = 0; i < num_coords; ++i)
    if (cs_table[i].num == cs_num) cs = &cs_table[i];
  if (cs == nullptr) return 0;
  // A system given by its rotation angles keeps a zero direction-cosine
  // matrix in cs_table: its matrix is Rx(a) Ry(b) Rz(c) of the angles.
  float T[9];
  bool zero = true;
  for (int i = 0; i < 9; ++i) zero = zero && cs->T[i] == 0.0f;
  if (zero) {
    // The angles are in degrees. With a = b = 0 and c = 90 the matrix turns (10, 0, 0) into (0,
    // 10, 0).
    const double a = cs->a * kPi / 180.0, b = cs->b * kPi / 180.0, c = cs->c * kPi / 180.0;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    const double cc = std::cos(c), sc = std::sin(c);
    const double R[9] = {cb * cc,                -cb * sc,                sb,
                         sa * sb * cc + ca * sc, -sa * sb * sc + ca * cc, -sa * cb,
                         -ca * sb * cc + sa * sc, ca * sb * sc + sa * cc, ca * cb};
    for (int i = 0; i < 9; ++i) T[i] = static_cast<float>(R[i]);
  } else {
    for (int i = 0; i < 9; ++i) T[i] = cs->T[i];
  }
  // In a type 1 system the first two values are a radius and an angle in degrees, which must
  // become x and y before the matrix applies: radius 10 at 90 degrees gives about (0, 10). Both
  // flags are raised because either polar value can affect both results.
  if (cs->type == 1) {
    for (int base : {0, 3}) {
      const double r = val[base], t = val[base + 1] * kPi / 180.0;
      val[base] = static_cast<float>(r * std::cos(t));
      val[base + 1] = static_cast<float>(r * std::sin(t));
      force[base] = 1;
      force[base + 1] = 1;
    }
  }
  for (int base : {0, 3}) {
    // The copy is needed because val is overwritten row by row while the later rows still use the
    // old values.
    const float v[3] = {val[base], val[base + 1], val[base + 2]};
    for (int r = 0; r < 3; ++r)
      val[base + r] = T[3 * r] * v[0] + T[3 * r + 1] * v[1] + T[3 * r + 2] * v[2];
  }
  return 1;
}

int gbl_fem_node_force(int node, NodeForceBC* f, int layer) {
  if (node < 0 || node >= num_global_nodes) return 0;
  const FemNode* nd = &global_nodes[node];
  if (nd->bc_num == -1) return 0;
  gasVtBCs bc{};
  gas_GetVtBCs(nd->bc_num, layer, &bc);
  // This works on the local copy of the conditions. If the system is not found, the values are
  // used as given.
  if (bc.cs_num != 0 && bc.local != 0) gbl_fem_transform(bc.force, bc.unif_val, bc.cs_num);
  int set = 0;
  for (int c = 0; c < 6; ++c) {
    // A zero force is neither marked nor counted, so a vertex with nothing but zero forces returns
    // 0.
    if (!bc.force[c] || bc.unif_val[c] == 0.0f) continue;
    f->force[c] += bc.unif_val[c];
    f->comp[c] = 2;
    set = 1;
  }
  return set;
}

int gbl_fem_face_press(int face, DistPress* dp, int layer) {
  if (face < 0 || face >= num_faces) return 0;
  return face_press(face, dp, layer, elem_table, num_elems, global_nodes, num_global_nodes);
}

int gbl_fem_shell_face_press(int face, DistPress* dp, int layer) {
  if (face < 0 || face >= num_faces) return 0;
  // The face table is shared with the solid version, but the face's element and node numbers are
  // looked up in the shell tables here.
  return face_press(face, dp, layer, shell_elems, num_shell_elems, shell_nodes, num_shell_nodes);
}

int gbl_fem_edge_press(int edge, DistPress* dp, int layer) {
  if (edge < 0 || edge >= num_edges) return 0;
  const FemEdge* ed = &edge_table[edge];
  if (ed->bc_num == -1) return 0;
  gasEdgeBCs bc{};
  gas_GetEdgeBCs(ed->bc_num, layer, &bc);
  dp->type = 1;
  // The load is attached to the first recorded use of the edge, even if other elements share it.
  dp->element = ed->uses[0][0];
  dp->type_id = ed->uses[0][1];
  dp->cs_num = bc.cs_num;
  int set = 0;
  if (bc.mrp_num == -1) {
    dp->eflag = 1;
    for (int c = 0; c < 6; ++c) {
      if (!bc.force[c]) continue;
      dp->comp[c] = 3;
      // Assigned, not added as for faces, so a second call on the same record replaces the value.
      // A uniform load fills only the first entry; a sampled one fills one entry per end.
      dp->press[0][c] = bc.unif_val[c];
      set = 1;
    }
    return set;
  }
  dp->eflag = 2;
  Sampler s;
  if (!s.open(bc.mrp_num) || s.mrp->num_fvs_per_node > 6) return 0;
  // The edge's node numbers index the solid or the shell table depending on this flag, so the
  // choice must precede the coordinate lookup.
  const FemNode* nodes = ed->solid ? global_nodes : shell_nodes;
  std::vector<float> end[2];
  for (int k = 0; k < 2; ++k) {
    const FemNode* nd = &nodes[ed->nodes[k]];
    const float pt[3] = {nd->x, nd->y, nd->z};
    if (!s.sample(pt)) return 0;
    end[k] = s.values;
  }
  for (int c = 0; c < 6 && c < s.mrp->num_fvs_per_node; ++c) {
    if (!bc.force[c]) continue;
    dp->comp[c] = 3;
    dp->press[0][c] = end[0][c];
    dp->press[1][c] = end[1][c];
    set = 1;
  }
  return set;
}

int gbl_fem_local_sys(face_desc* f, sgCoordSys* triad, float pt[3]) {
  if (f == nullptr) return 0;
  GeoSurfPar par;
  sgParCenter(f, &par);
  sgPtAtPar(f, &par, pt);
  *triad = sgCoordSys{};
  // The triad was zeroed just before, so if this call leaves it unfilled the length below is 0 and
  // the function reports failure.
  sgUnitTriadAtPar(f, &par, triad);
  const float len = std::sqrt(triad->n3.x * triad->n3.x + triad->n3.y * triad->n3.y +
                              triad->n3.z * triad->n3.z);
  return len > 0 ? 1 : 0;
}

// temps needs room for num_global_nodes values. It is untouched when the function returns 0.
int gbl_fem_model_bc(int layer, int, float* temps) {
  if (red_i_emptydb()) return 0;
  redPushModel();
  red_setmodel(GEO_MODEL);
  Model* geo = nullptr;
  red_getcurrmodel(&geo);
  // Popped before the checks so that the early returns leave the model stack balanced.
  redPopModel();
  if (geo == nullptr || geo->a_ptr == nullptr) return 0;
  const int bc_num = static_cast<int>(sas_geo_model(GET_BC, sas_w(geo->a_ptr), 0));
  if (bc_num == -1) return 0;
  gasModelBCs bc{};
  gas_GetModelBCs(bc_num, layer, &bc);
  if (bc.mrp_num == -1) return 0;
  Sampler s;
  if (!s.open(bc.mrp_num)) return 0;
  // Built once if absent, ahead of the loop that queries the record for every node.
  if (s.mrp->kdtree_created == 0) gas_KDTreeMRP(s.mrp);
  bool failed = false;
  for (int i = 0; i < num_global_nodes; ++i) {
    const float pt[3] = {global_nodes[i].x, global_nodes[i].y, global_nodes[i].z};
    if (s.sample(pt)) {
      temps[i] = s.values[0];
    } else {
      // A node that cannot be sampled gets 0 and the loop goes on. The failure is reported once
      // after the loop, and the function still returns 1.
      temps[i] = 0.0f;
      failed = true;
    }
  }
  if (failed) {
    const char* text = "Error interpolating model bc's from mrp";
    gbl_fem_fail(text, text);
  }
  return 1;
}
