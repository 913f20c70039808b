// Tetrahedral volume meshing of an arbitrary region: its boundary mesh
// gathered into plain node and face lists, pyramids on the quadrilaterals,
// tetrahedra from the advancing-front mesher, all stored as one volume
// mesh; and the automatic pass over every unmeshed region.
#include <array>
#include <functional>
#include <unordered_map>
#include <vector>

#include "Att/mrp.h"
#include "Att/msh_mesh.h"
#include "Dgb/dgb.h"
#include "Gas/gas.h"
#include "Msh/msh3d.h"
#include "Msh/msh3d_local.h"
#include "Msh3D/msh3d.h"
#include "Red/red_box.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

// Boundary data passes through three numberings here: gather turns MSH vertices into consecutive
// node indices, the pyramid step appends apexes to them, and the tetrahedral mesher appends its
// interior nodes, so an index keeps its meaning from the first list to the stored record.
// msh3d_sdm_arbmesh runs these steps for one region and stores nothing until all have succeeded.
// msh3d_automatic calls it for regions the trilinear map could not fill. Both work from
// tet_ref_factor, which an accepted dialog overwrites for later runs, and both depend on the
// current model being set before topology is read.
float tet_ref_factor = 0.4f;

void msh3d_set_factor(float* factor) { tet_ref_factor = *factor; }

namespace {

// Shown at information level and echoed.
void tell(const char* text) {
  uikglobal.gbl_message(UIK_MSG_INFO, text);
  // The text goes in as an argument, so a percent sign in it is not read as a format.
  utl_echo("%s", text);
}

// The region's boundary as plain lists: nodes in the order their vertices
// are first met (with the vertex ids beside them), one face per loop use
// with its vertices in loop order: the loop uses of a region's shell run
// with their right-hand normal pointing into the region, the side on which
// the tetrahedral mesher builds.
struct Boundary {
  std::vector<_elcNodeInfo> nodes;
  // Runs parallel to nodes: entry i is the MSH vertex id of node i, so both must be appended
  // together.
  std::vector<int> vt_cnt;
  std::vector<_elcElemInfo> faces;
  // Owns the indices that faces[k].connectivity points to. Resizing it, or copying the Boundary,
  // would leave those pointers on the old storage.
  std::vector<std::array<int, 4>> conn;
};

// The loop uses of the region's shells in shell, face-use, loop-use order.
std::vector<Loopuse*> region_loopuses(Region* r) {
  std::vector<Loopuse*> out;
  Shell* s0 = nullptr;
  red_g_sr(r, FIRST, &s0);
  for (Shell* s = s0; s != nullptr;) {
    for (Loopuse* lu : msh3d_shell_loopuses(s)) out.push_back(lu);
    red_g_sr(r, NEXT, &s);
    // The shells form a ring, so coming back to the first one ends the walk; a null shell ends it
    // as well.
    if (s == s0) break;
  }
  return out;
}

}  // namespace

// Walks the ring of vertex uses once, testing for the start after each advance so that the first
// vertex is taken exactly once. A vertex used twice by the loop appears twice, and a loop without
// vertex uses gives an empty list.
std::vector<Vertex*> msh3d_loop_vertices(Loopuse* lu) {
  std::vector<Vertex*> out;
  Vertexuse* vu0 = nullptr;
  red_g_vulu(lu, FIRST, &vu0);
  for (Vertexuse* vu = vu0; vu != nullptr;) {
    out.push_back(vu->vuv_ptr);
    red_g_vulu(lu, NEXT, &vu);
    if (vu == vu0) break;
  }
  return out;
}

namespace {

// 1 with the lists filled, 0 for a face of more than four vertices
// (nothing is written then).
int gather(Region* r_msh, Boundary& b) {
  // All loops are collected and checked before b is touched, which is what leaves it unwritten on
  // refusal. The limit of four matches the fixed width of a conn entry.
  std::vector<std::vector<Vertex*>> loops;
  for (Loopuse* lu : region_loopuses(r_msh)) {
    loops.push_back(msh3d_loop_vertices(lu));
    if (loops.back().size() > 4) return 0;
  }
  std::unordered_map<int, int> index;
  // Sized once for all loops. A triangle leaves its fourth index at 0, so num_nodes must be
  // consulted to know how many are valid.
  b.conn.assign(loops.size(), {0, 0, 0, 0});
  b.faces.assign(loops.size(), _elcElemInfo{});
  for (size_t k = 0; k < loops.size(); ++k) {
    const std::vector<Vertex*>& vs = loops[k];
    const int n = static_cast<int>(vs.size());
    b.faces[k].num_nodes = n;
    for (int i = 0; i < n; ++i) {
      Vertex* v = vs[size_t(i)];
      // The proposed index is the current node count, and it is kept only if the vertex id is new.
      // Ids 7, 9, 7 give 0, 1 and 0 again, so faces sharing a vertex share its node.
      auto [it, added] = index.emplace(v->cnt, static_cast<int>(b.nodes.size()));
      if (added) {
        float xyz[3] = {0, 0, 0};
        sas_vertex(GET_XYZ, sas_w(v->a_ptr), sas_w(xyz));
        _elcNodeInfo node{};
        node.node_num = it->second;
        node.coords = {xyz[0], xyz[1], xyz[2]};
        b.nodes.push_back(node);
        b.vt_cnt.push_back(v->cnt);
      }
      b.conn[k][size_t(i)] = it->second;
    }
  }
  // The pointers are taken once conn has its final size, since a later reallocation would
  // invalidate them.
  for (size_t k = 0; k < loops.size(); ++k) b.faces[k].connectivity = b.conn[k].data();
  return 1;
}

// The blocks the tetrahedral mesher hands over.
struct MesherOut {
  int ngen = 0, nelem = 0;
  double* gen = nullptr;
  int* tgen = nullptr;
  int* elems = nullptr;
  // Frees whatever the mesher handed over on every way out, including its failure return. An
  // object of this type must not be copied, or both copies would free the same blocks.
  ~MesherOut() {
    if (gen != nullptr) utl_free(gen);
    if (tgen != nullptr) utl_free(tgen);
    if (elems != nullptr) utl_free(elems);
  }
};

}  // namespace

int msh3d_sdm_arbmesh(float* /*tol*/, Region* r_sdm, int auto_flag, int pyr_flag) {
  float factor = tet_ref_factor;
  if (auto_flag == 0) {
    dgbArbTetMesh rec{factor};
    if (!DgbBlockingArbTetMesh(&rec)) return 0;
    factor = rec.ref_factor;
    // Kept for later runs even if this region then fails to mesh; a cancelled dialog has already
    // returned and leaves the old factor.
    tet_ref_factor = factor;
  }
  if (msh3d_free_region(r_sdm)) {
    tell("Invalid region to mesh\n");
    return 0;
  }
  Region* r_sdv = msh3d_sdm_region_sdv(r_sdm);
  // The flag lives on the SDV image, so a region without one is never recognised here as already
  // meshed.
  if (r_sdv != nullptr && sas_sdv_region(TST_MESH_FLAG, sas_w(r_sdv->a_ptr)) == 1) {
    tell("Region already meshed\n");
    return 0;
  }
  int n_quads = 0;
  if (msh3d_region_faces(r_sdm, [&](Face*, int type) {
        if (type == 3 || type == 5 || type == 7) ++n_quads;
        return true;
      }) != 1)
    return 0;

  Boundary b;
  // The caller's model is saved around the walk through the MSH topology and restored before the
  // result is tested, so the refusal below also returns with it in place.
  redPushModel();
  red_setmodel(MSH_MODEL);
  Region* r_msh = msh3d_sdm_region_msh(r_sdm);
  const int gathered = r_msh != nullptr ? gather(r_msh, b) : 1;
  redPopModel();
  if (gathered == 0) {
    tell("Region face with more than four nodes\n");
    return 0;
  }

  const int nn = static_cast<int>(b.nodes.size()), nf = static_cast<int>(b.faces.size());
  // The room msh3d_pyramids asks for. A cube with one quadrilateral per side has nn = 8 and nf =
  // 6, so 22 entries are reserved, of which 8 nodes and 6 apexes are used.
  std::vector<_elcNodeInfo> ext(static_cast<size_t>(2 * nn + nf));
  std::vector<std::array<int, 5>> pyr_conn(static_cast<size_t>(nf));
  std::vector<std::array<int, 4>> tri_conn(static_cast<size_t>(4 * nf));
  std::vector<_elcElemInfo> pyr(static_cast<size_t>(nf)), tri(static_cast<size_t>(4 * nf));
  // The connectivity pointers refer to pyr_conn and tri_conn, which therefore must not be resized
  // from here on.
  for (int i = 0; i < nf; ++i) pyr[size_t(i)].connectivity = pyr_conn[size_t(i)].data();
  for (int i = 0; i < 4 * nf; ++i) tri[size_t(i)].connectivity = tri_conn[size_t(i)].data();
  std::vector<int> replaced(static_cast<size_t>(nf));
  int n_ext = 0, n_pyr = 0, n_tri = 0;
  const int pyr_ok =
      msh3d_pyramids(nn, nf, b.nodes.data(), b.faces.data(), ext.data(), pyr.data(), tri.data(),
                     replaced.data(), &n_ext, &n_pyr, &n_tri, pyr_flag);
  // Both tests are needed: pyr_ok reflects just the last side test made, while the count catches a
  // run that stopped before producing enough pyramids.
  if (pyr_ok == 0 || n_pyr < n_quads) {
    tell("pyramid meshing failed\n");
    return 0;
  }

  // Each face covered by a pyramid leaves the boundary and the pyramid's four side triangles take
  // its place. For the cube, 6 quadrilaterals go and 24 triangles come in.
  std::vector<char> gone(static_cast<size_t>(nf), 0);
  for (int k = 0; k < n_pyr; ++k) gone[size_t(replaced[size_t(k)])] = 1;
  std::vector<int*> faces;
  for (int i = 0; i < nf; ++i)
    if (!gone[size_t(i)]) faces.push_back(b.conn[size_t(i)].data());
  for (int i = 0; i < n_tri; ++i) faces.push_back(tri_conn[size_t(i)].data());
  std::vector<std::array<double, 3>> coords(static_cast<size_t>(n_ext));
  std::vector<double*> coord_ptr(static_cast<size_t>(n_ext));
  std::vector<int> ids(static_cast<size_t>(n_ext));
  for (int i = 0; i < n_ext; ++i) {
    const Elc3DVect& c = ext[size_t(i)].coords;
    coords[size_t(i)] = {c.x, c.y, c.z};
    coord_ptr[size_t(i)] = coords[size_t(i)].data();
    ids[size_t(i)] = i;
  }
  float center[3] = {0, 0, 0};
  float half = 0;
  red_chk_modelsize(center, &half);
  // The tolerance follows the model's size: a half size of 50 gives 0.00005.
  const float mesher_tol = half * 1e-6f;
  MesherOut out;
  if (Msh3DGeneration(1, 1, double(factor), double(mesher_tol), 0, n_ext,
                      static_cast<int>(faces.size()), coord_ptr.data(), ids.data(), faces.data(),
                      &out.ngen, &out.gen, &out.tgen, &out.nelem, &out.elems) == 0) {
    tell("Tetrahedral meshing algorithm failed\n");
    return 0;
  }

  // Nodes are stored as boundary nodes, apexes, then generated nodes, and elements as pyramids,
  // then tetrahedra. Connectivity is copied below without any shift, so this node order must match
  // the indices the mesher was given and returned.
  mshMesh3dHandle mesh = mshNewRep(n_ext + out.ngen, n_pyr + out.nelem);
  for (int i = 0; i < n_ext + out.ngen; ++i) {
    _mshMesh3dPt& p = mesh->coo_nodes[i];
    if (i < n_ext) {
      // Only boundary nodes stand for an MSH vertex; apexes get -1, as do the generated nodes
      // below.
      p.vt_cnt = i < nn ? b.vt_cnt[size_t(i)] : -1;
      p.x = ext[size_t(i)].coords.x;
      p.y = ext[size_t(i)].coords.y;
      p.z = ext[size_t(i)].coords.z;
    } else {
      // Generated coordinates are packed three to a node and start at n_ext: with n_ext = 14, node
      // 15 reads gen[3] to gen[5].
      const double* g = out.gen + 3 * (i - n_ext);
      p.vt_cnt = -1;
      p.x = static_cast<float>(g[0]);
      p.y = static_cast<float>(g[1]);
      p.z = static_cast<float>(g[2]);
    }
  }
  for (int k = 0; k < n_pyr; ++k) {
    _mshEl3d& e = mesh->con_elems[k];
    e.num_nodes = 5;
    for (int i = 0; i < 5; ++i) e.vec_nodes[i] = pyr_conn[size_t(k)][size_t(i)];
  }
  for (int k = 0; k < out.nelem; ++k) {
    _mshEl3d& e = mesh->con_elems[n_pyr + k];
    e.num_nodes = 4;
    for (int i = 0; i < 4; ++i) e.vec_nodes[i] = out.elems[4 * k + i];
  }
  int number = -1;
  gas_AddMSH(gasTrue, "junk.jq", mesh, &number);
  // The number is the region's link to its record in the mesh table; msh3d_delete sets it back to
  // -1.
  sas_sdm_region(SET_FEMDOMAIN_NUM, sas_w(r_sdm->a_ptr), number);
  if (r_sdv != nullptr) sas_sdv_region(SET_MESH_FLAG, sas_w(r_sdv->a_ptr));
  return 1;
}

int msh3d_automatic(float* tol) {
  red_setmodel(SDM_MODEL);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  int failures = 0;
  Region* first = m != nullptr ? m->mr_ptr : nullptr;
  std::vector<Region*> regions;
  // The walk starts after the first region of the ring and stops on returning to it, so that first
  // region is never meshed or counted. A missing model or a ring of one region gives an empty
  // list, which is reported as success.
  for (Region* r = first != nullptr ? first->mr_next : nullptr; r != nullptr && r != first;
       r = r->mr_next)
    regions.push_back(r);
  for (Region* r : regions) {
    // Set again on each turn, so that no turn relies on the model the previous mesher left
    // current.
    red_setmodel(SDM_MODEL);
    Shell* s = r->rs_ptr;
    if (s == nullptr || s->downptr != FACEUSE || s->dwn.sfu_ptr == nullptr) {
      // Not a solid region: counted, and the pass goes on.
      ++failures;
      continue;
    }
    // Judged by the first face use alone; such a region is passed over without counting as a
    // failure.
    if (s->dwn.sfu_ptr->orientation == OUTSIDE) continue;
    Region* r_sdv = msh3d_sdm_region_sdv(r);
    if (r_sdv != nullptr && sas_sdv_region(TST_MESH_FLAG, sas_w(r_sdv->a_ptr)) == 1) continue;
    if (msh3d_sdm_trimap(tol, r, 0, nullptr) == 0) {
      utl_echo("Trilinear mapping of volume failed; start tet meshing.\n");
      red_setmodel(SDM_MODEL);
      // With auto_flag 1 no dialog appears and the current tet_ref_factor is used. A region adds
      // one failure only after both calls return 0.
      if (msh3d_sdm_arbmesh(tol, r, 1, 0) == 0) {
        red_setmodel(SDM_MODEL);
        if (msh3d_sdm_arbmesh(tol, r, 1, 1) == 0) ++failures;
      }
    }
  }
  // Unlike msh3d_sdm_arbmesh, this pass does not restore the caller's model: SDM is current on
  // return.
  red_setmodel(SDM_MODEL);
  if (failures > 0) {
    uikglobal.gbl_message(UIK_MSG_INFO, "Error meshing volumes");
    utl_echo("\n%d volumes not meshed\n", failures);
  } else {
    uikglobal.gbl_message(UIK_MSG_INFO, "All volumes meshed successfully");
    utl_echo("\nAll volumes meshed successfully\n");
  }
  return failures;
}
