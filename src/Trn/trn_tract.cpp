// Load cases into traction response files: the nodal forces of each load
// case divided by the tributary areas of the boundary nodes of the deck's
// volume mesh, with the equivalent nodal forces beside them.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Att/mrp.h"
#include "Elc/elc.h"
#include "Pos/resp_codes.h"
#include "Trn/trn.h"
#include "Msh3D/msh3d.h"
#include "Trn/trn_ansys_parts.h"
#include "Utl/hash.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// A count of zero or less still requests one element. Callers leave many fields unset and rely on
// them being zero: CopySurfMrp, for one, tests array pointers for null.
template <typename T>
T* zeroed(int n) {
  return static_cast<T*>(utl_calloc(static_cast<unsigned>(std::max(n, 1)), sizeof(T)));
}

// The kind of a response-file element type code; 0 for other codes.
int kind_of_code(int code) {
  // The 0 answer makes surface_faces drop the element.
  switch (code) {
    case 9: return 8;
    case 10: return 20;
    case 12: return 6;
    case 13: return 15;
    case 15: return 5;
    case 16: return 13;
    case 18: return 4;
    case 19: return 10;
    default: return 0;
  }
}

// The faces met once of a volume record, as node positions of the record
// (its node numbers mapped through positions, so gaps do not matter).
std::vector<Conn2d> surface_faces(const elcHandle* vol, HashTable positions) {
  std::vector<NodeInfo> nodes(static_cast<size_t>(vol->num_nodes));
  for (int i = 0; i < vol->num_nodes; ++i) {
    const elcNodeInfo& n = vol->node_info[i];
    nodes[static_cast<size_t>(i)] = NodeInfo{n.node_num, 1, n.coords.x, n.coords.y, n.coords.z};
  }
  std::vector<ElemInfo> elems;
  for (int i = 0; i < vol->num_elems; ++i) {
    const elcElemInfo& r = vol->elem_info[i];
    ElemInfo e{};
    // The loop below writes one position per node, so the clamp caps a larger element at its first
    // 20 nodes.
    e.ncnt = std::clamp(r.num_nodes, 0, 20);
    e.type = kind_of_code(r.elem_type);
    e.num = r.elem_num;
    // One unknown node number drops the whole element; the loop stops there, and faces are never
    // built on a negative position.
    bool ok = e.type != 0;
    for (int k = 0; k < e.ncnt && ok; ++k) {
      e.n[k] = HashRetrieve(positions, r.connectivity[k]);
      ok = e.n[k] >= 0;
    }
    if (ok) elems.push_back(e);
  }
  // The mesh borrows the storage of the two vectors, so both must stay alive and unresized through
  // the call below.
  FEMData d;
  d.num_node = static_cast<int>(nodes.size());
  d.node_info = nodes.data();
  d.num_elem = static_cast<int>(elems.size());
  d.elem_info = elems.data();
  int nf = 0;
  Conn2d* faces = nullptr;
  Coords* coords = nullptr;
  Trn_ConnToShell_Help(&d, &nf, &faces, &coords);
  std::vector<Conn2d> out;
  // Only triangles and quadrilaterals go on, because ComputeTribArea shares out area for 3 and 4
  // corners and nothing else.
  for (int i = 0; i < nf; ++i)
    if (faces[i].num_nodes == 3 || faces[i].num_nodes == 4) out.push_back(faces[i]);
  utl_free(faces);
  utl_free(coords);
  return out;
}

}  // namespace

// Half the length of the cross product of two edges. Corners (0,0,0), (2,0,0), (0,3,0) give the
// product (0,0,6) and the area 3; corners on one line give 0.
double TriArea(const double* p0, const double* p1, const double* p2) {
  double a[3], b[3], c[3];
  for (int k = 0; k < 3; ++k) {
    a[k] = p1[k] - p0[k];
    b[k] = p2[k] - p0[k];
  }
  VectCross(a, b, c);
  return 0.5 * std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

// Integrates the area over the unit square at 2 x 2 Gauss points, each of weight 0.25. The corners
// must follow each other round the face. For a 2 by 3 rectangle ds is (2,0,0) and dt is (0,3,0) at
// each point, so four times 0.25 * 6 gives 6.
double QuadArea(const double* p0, const double* p1, const double* p2, const double* p3) {
  static const double gps[4][2] = {{0.288675135, 0.288675135},
                                   {0.711324865, 0.288675135},
                                   {0.288675135, 0.711324865},
                                   {0.711324865, 0.711324865}};
  double area = 0;
  for (const auto& g : gps) {
    const double s = g[0], t = g[1];
    double ds[3], dt[3], c[3];
    for (int k = 0; k < 3; ++k) {
      ds[k] = -(1 - t) * p0[k] + (1 - t) * p1[k] + t * p2[k] - t * p3[k];
      dt[k] = -(1 - s) * p0[k] - s * p1[k] + s * p2[k] + (1 - s) * p3[k];
    }
    VectCross(ds, dt, c);
    area += 0.25 * std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  }
  return area;
}

// A new surface record over the volume record's nodes: one element per
// face, tractions 0.
elcHandle* trn_surface_record(const elcHandle* vol, const std::vector<Conn2d>& faces) {
  auto* m = zeroed<elcHandle>(1);
  // Interior nodes are kept too, so a position means the same node in the volume record, the
  // surface record and the area array. trn_load_case_mrp indexes all of them with one position;
  // dropping unused nodes here would break that.
  m->num_nodes = vol->num_nodes;
  m->node_info = zeroed<elcNodeInfo>(vol->num_nodes);
  m->node_resp = zeroed<elcNodeResp>(vol->num_nodes);
  for (int i = 0; i < vol->num_nodes; ++i) {
    m->node_info[i] = vol->node_info[i];
    m->node_resp[i].node_num = vol->node_info[i].node_num;
    m->node_resp[i].real_resp = 1;
    m->node_resp[i].resp_value = zeroed<float>(3);
  }
  m->num_fvs_per_node = 3;
  m->node_resp_code = zeroed<int>(3);
  m->node_resp_code[0] = TRACT_X;
  m->node_resp_code[1] = TRACT_Y;
  m->node_resp_code[2] = TRACT_Z;
  m->num_elems = static_cast<int>(faces.size());
  m->elem_info = zeroed<elcElemInfo>(m->num_elems);
  float tol = 1e32f;
  for (size_t f = 0; f < faces.size(); ++f) {
    elcElemInfo& e = m->elem_info[f];
    e.elem_num = static_cast<int>(f);
    e.elem_type = faces[f].num_nodes == 3 ? 2 : 3;
    e.num_nodes = faces[f].num_nodes;
    e.connectivity = zeroed<int>(e.num_nodes);
    // The box starts inside out, so the first corner sets both limits.
    e.max = Elc3DVect{-1e32f, -1e32f, -1e32f};
    e.min = Elc3DVect{1e32f, 1e32f, 1e32f};
    for (int k = 0; k < e.num_nodes; ++k) {
      // Connectivity holds positions in node_info, not node numbers, and is used as a direct index
      // from here on.
      e.connectivity[k] = faces[f].nodes[k];
      const Elc3DVect& c = m->node_info[e.connectivity[k]].coords;
      e.max = Elc3DVect{std::max(e.max.x, c.x), std::max(e.max.y, c.y), std::max(e.max.z, c.z)};
      e.min = Elc3DVect{std::min(e.min.x, c.x), std::min(e.min.y, c.y), std::min(e.min.z, c.z)};
    }
    const float dx = e.max.x - e.min.x, dy = e.max.y - e.min.y, dz = e.max.z - e.min.z;
    tol = std::min(tol, std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  // One tenth of the smallest box diagonal of the faces: a shortest diagonal of 5 gives 0.5.
  // Without faces the start value remains and the result is about 1e31.
  m->tol = 0.1f * tol;
  return m;
}

// The hash table turns node numbers into positions by order of insertion: nodes 10, 20, 40 are
// expected back as 0, 1, 2. The faces already carry positions, so the table can go before the
// record is built. The caller frees the record with mrpFreeRep.
elcHandle* VolumeToSurfMrp(const elcHandle* vol) {
  HashTable positions = NewHashTable();
  for (int i = 0; i < vol->num_nodes; ++i) HashInsert(positions, vol->node_info[i].node_num);
  const std::vector<Conn2d> faces = surface_faces(vol, positions);
  HashFree(positions);
  return trn_surface_record(vol, faces);
}

// Gives each load case its own arrays, so writing tractions into a copy leaves the base record at
// 0 and both can be freed separately. Null arrays stay null in the copy.
elcHandle* CopySurfMrp(const elcHandle* m) {
  auto* c = zeroed<elcHandle>(1);
  c->tol = m->tol;
  c->extrapolate = m->extrapolate;
  c->num_nodes = m->num_nodes;
  c->num_fvs_per_node = m->num_fvs_per_node;
  c->num_elems = m->num_elems;
  c->num_fvs_per_elem = m->num_fvs_per_elem;
  if (m->node_resp_code) {
    c->node_resp_code = zeroed<int>(m->num_fvs_per_node);
    std::copy(m->node_resp_code, m->node_resp_code + m->num_fvs_per_node, c->node_resp_code);
  }
  if (m->elem_resp_code) {
    c->elem_resp_code = zeroed<int>(m->num_fvs_per_elem);
    std::copy(m->elem_resp_code, m->elem_resp_code + m->num_fvs_per_elem, c->elem_resp_code);
  }
  if (m->node_info) {
    c->node_info = zeroed<elcNodeInfo>(m->num_nodes);
    std::copy(m->node_info, m->node_info + m->num_nodes, c->node_info);
  }
  if (m->node_resp) {
    c->node_resp = zeroed<elcNodeResp>(m->num_nodes);
    for (int i = 0; i < m->num_nodes; ++i) {
      c->node_resp[i] = m->node_resp[i];
      // The struct assignment also copied the source's pointer; it is cleared so that the two
      // records never share, and later free, the same array.
      c->node_resp[i].resp_value = nullptr;
      if (m->node_resp[i].resp_value && m->num_fvs_per_node > 0) {
        c->node_resp[i].resp_value = zeroed<float>(m->num_fvs_per_node);
        std::copy(m->node_resp[i].resp_value, m->node_resp[i].resp_value + m->num_fvs_per_node,
                  c->node_resp[i].resp_value);
      }
    }
  }
  if (m->elem_info) {
    c->elem_info = zeroed<elcElemInfo>(m->num_elems);
    for (int i = 0; i < m->num_elems; ++i) {
      c->elem_info[i] = m->elem_info[i];
      // Cleared for the same reason as the node values above.
      c->elem_info[i].connectivity = nullptr;
      if (m->elem_info[i].connectivity && m->elem_info[i].num_nodes > 0) {
        c->elem_info[i].connectivity = zeroed<int>(m->elem_info[i].num_nodes);
        std::copy(m->elem_info[i].connectivity,
                  m->elem_info[i].connectivity + m->elem_info[i].num_nodes,
                  c->elem_info[i].connectivity);
      }
    }
  }
  if (m->elem_resp) {
    c->elem_resp = zeroed<elcElemResp>(m->num_elems);
    for (int i = 0; i < m->num_elems; ++i) {
      c->elem_resp[i] = m->elem_resp[i];
      c->elem_resp[i].resp_value = nullptr;
      const int n = m->elem_resp[i].num_nodes;
      if (m->elem_resp[i].resp_value && n > 0) {
        // One row per element node, of at least one value each; the rows start at zero.
        c->elem_resp[i].resp_value = zeroed<float*>(n);
        for (int k = 0; k < n; ++k)
          c->elem_resp[i].resp_value[k] = zeroed<float>(std::max(m->num_fvs_per_elem, 1));
      }
    }
  }
  return c;
}

// Adds to the array, so the caller must pass it zeroed, with one entry per node of the record. A
// triangle of area 6 gives 2 to each corner, and a node shared by two such triangles ends with 4.
// Nodes on no face keep 0.
void ComputeTribArea(const elcHandle* surf, double* area) {
  for (int i = 0; i < surf->num_elems; ++i) {
    const elcElemInfo& e = surf->elem_info[i];
    double p[4][3];
    for (int k = 0; k < e.num_nodes && k < 4; ++k) {
      const Elc3DVect& c = surf->node_info[e.connectivity[k]].coords;
      p[k][0] = c.x;
      p[k][1] = c.y;
      p[k][2] = c.z;
    }
    if (e.num_nodes == 3) {
      const double a = TriArea(p[0], p[1], p[2]);
      for (int k = 0; k < 3; ++k) area[e.connectivity[k]] += 0.333333333 * a;
    } else if (e.num_nodes == 4) {
      const double a = QuadArea(p[0], p[1], p[2], p[3]);
      for (int k = 0; k < 4; ++k) area[e.connectivity[k]] += 0.25 * a;
    }
  }
}

int trn_load_case_mrp(int num_lc, LoadCaseData* lc, const char* prefix) {
  trn_layer.calls.push_back("trn_load_case_mrp " + std::to_string(num_lc) + " " +
                            (prefix ? prefix : ""));
  const std::string base = prefix ? prefix : "";
  const std::string force_file = base + "_force_bc.mrp";
  FILE* fp = std::fopen(force_file.c_str(), "r");
  // An absent force file ends the call without a message, unlike one that cannot be read.
  if (fp == nullptr) return 0;
  elcHandle* vol = nullptr;
  const int read = mrpRead(fp, 1, &vol);
  std::fclose(fp);
  if (!read) {
    utl_echo("Cannot read %s\n", force_file.c_str());
    return 0;
  }
  HashTable positions = NewHashTable();
  // Same insertion order as in VolumeToSurfMrp, so the positions agree with those of the surface
  // record.
  for (int i = 0; i < vol->num_nodes; ++i) HashInsert(positions, vol->node_info[i].node_num);
  elcHandle* base_surf = VolumeToSurfMrp(vol);
  // The geometry is common to the load cases, so the areas are summed once before the loop.
  std::vector<double> area(static_cast<size_t>(vol->num_nodes), 0.0);
  ComputeTribArea(base_surf, area.data());
  int result = 1;
  for (int c = 0; c < num_lc && lc; ++c) {
    const std::string name = base + "_lc_" + std::to_string(lc[c].load_case) + ".mrp";
    // A fresh copy per case keeps a node without a force at traction 0 instead of the previous
    // case's value.
    elcHandle* surf = CopySurfMrp(base_surf);
    for (const NodeForceData& f : lc[c].forces) {
      if (f.node_fnd == -1) continue;
      const int p = HashRetrieve(positions, f.node_id);
      // The position is tested before it is used as an index. Nodes on no face have area 0, and
      // skipping them avoids a division by zero.
      if (p < 0 || area[static_cast<size_t>(p)] <= 0) continue;
      const float a = static_cast<float>(area[static_cast<size_t>(p)]);
      // A force of 12 on an area of 4 gives a traction of 3. The value is assigned, not added, so
      // the last entry for a repeated node counts.
      for (int k = 0; k < 3; ++k) surf->node_resp[p].resp_value[k] = f.force[k] / a;
    }
    // Has to follow the loop above, since it works from the finished tractions, and precede the
    // write.
    elc_sup_traction_to_force(surf);
    FILE* out = std::fopen(name.c_str(), "w");
    bool ok = out != nullptr;
    if (!ok) utl_echo("Error opening file %s\n", name.c_str());
    if (ok) ok = mrpWrite(out, 1, surf) != 0;
    // Buffered output may fail as late as the close, so its result counts as well.
    if (out != nullptr && std::fclose(out) != 0) ok = false;
    mrpFreeRep(surf);
    // The first failure ends the loop; files of earlier cases stay on disk, and the cleanup below
    // still runs.
    if (!ok) {
      result = 0;
      break;
    }
  }
  mrpFreeRep(base_surf);
  HashFree(positions);
  mrpFreeRep(vol);
  return result;
}
