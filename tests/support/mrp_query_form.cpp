/*
 * Builds mesh-response records by hand and turns them into query form. A record starts in make(),
 * receives nodes and elements that refer to node numbers, then goes through index(), which
 * replaces the numbers by array positions and computes boxes and tolerance, and last through
 * build_tree(), which reads those boxes. grid() runs the whole sequence for a regular box mesh,
 * laying all nodes on one integer lattice so that neighbouring cells share them.
 */
#include "support/mrp_query_form.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "Geo/kdtree.h"
#include "Utl/hash.h"
#include "Utl/utl_mem.h"

namespace qform {

namespace {

template <typename T>
T* array(int n) {
  // Gives null for n <= 0, so a record without nodes, elements or values holds null arrays.
  return n > 0 ? static_cast<T*>(utl_calloc(static_cast<unsigned>(n), sizeof(T))) : nullptr;
}

// Natural coordinates of the brick nodes (B8 and B20 local order).
const int b8_nat[8][3] = {{1, -1, -1}, {1, 1, -1},  {1, 1, 1},  {1, -1, 1},
                          {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}};
// Corners have no zero coordinate and mid-edge nodes have exactly one; grid() turns these values
// into lattice offsets.
const int b20_nat[20][3] = {{1, -1, -1},  {1, 0, -1},  {1, 1, -1}, {1, 1, 0},  {1, 1, 1},
                            {1, 0, 1},    {1, -1, 1},  {1, -1, 0}, {0, -1, -1}, {0, 1, -1},
                            {0, 1, 1},    {0, -1, 1},  {-1, -1, -1}, {-1, 0, -1}, {-1, 1, -1},
                            {-1, 1, 0},   {-1, 1, 1},  {-1, 0, 1}, {-1, -1, 1}, {-1, -1, 0}};

}  // namespace

elcHandle* make(int nn, int ne, int nfvn, int nfve) {
  auto* m = static_cast<elcHandle*>(utl_calloc(1, sizeof(elcHandle)));
  m->num_nodes = nn;
  m->num_elems = ne;
  m->num_fvs_per_node = nfvn;
  m->num_fvs_per_elem = nfve;
  m->node_info = array<elcNodeInfo>(nn);
  m->elem_info = array<elcElemInfo>(ne);
  if (nfvn > 0) {
    m->node_resp = array<elcNodeResp>(nn);
    m->node_resp_code = array<int>(nfvn);
    // Each node gets its own value array of nfvn floats; elem_resp entries get no such array here.
    for (int i = 0; i < nn; ++i) m->node_resp[i].resp_value = array<float>(nfvn);
  }
  if (nfve > 0) {
    m->elem_resp = array<elcElemResp>(ne);
    m->elem_resp_code = array<int>(nfve);
  }
  return m;
}

void set_element(elcHandle* m, int i, int num, int type, std::initializer_list<int> nodes) {
  elcElemInfo& e = m->elem_info[i];
  e.elem_num = num;
  e.elem_type = type;
  e.num_nodes = static_cast<int>(nodes.size());
  // Holds node numbers, not positions, until index() translates them, so elements have to be set
  // before that call.
  e.connectivity = array<int>(e.num_nodes);
  std::copy(nodes.begin(), nodes.end(), e.connectivity);
}

void index(elcHandle* m) {
  m->hash = NewHashTable();
  m->hash_created = 1;
  // Nodes are inserted in array order because the value HashRetrieve returns is used below as a
  // position in node_info.
  for (int i = 0; i < m->num_nodes; ++i) HashInsert(m->hash, m->node_info[i].node_num);
  float smallest = 1e30f;
  for (int i = 0; i < m->num_elems; ++i) {
    elcElemInfo& e = m->elem_info[i];
    if (e.num_nodes <= 0) continue;
    // Overwrites the numbers in place, so index() may run only once on a record: a second pass
    // would look up positions as if they were node numbers. Each number must belong to a node of
    // the record, as the result is used as an index unchecked.
    for (int k = 0; k < e.num_nodes; ++k) e.connectivity[k] = HashRetrieve(m->hash, e.connectivity[k]);
    e.min = e.max = m->node_info[e.connectivity[0]].coords;
    for (int k = 1; k < e.num_nodes; ++k) {
      const Elc3DVect& c = m->node_info[e.connectivity[k]].coords;
      e.min = {std::min(e.min.x, c.x), std::min(e.min.y, c.y), std::min(e.min.z, c.z)};
      e.max = {std::max(e.max.x, c.x), std::max(e.max.y, c.y), std::max(e.max.z, c.z)};
    }
    float dx = e.max.x - e.min.x, dy = e.max.y - e.min.y, dz = e.max.z - e.min.z;
    smallest = std::min(smallest, std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  // A tol set beforehand is kept. For unit cubes the box diagonal is about 1.732, which gives tol
  // 0.173.
  if (m->tol == 0) m->tol = 0.1f * smallest;
}

void build_tree(elcHandle* m) {
  std::vector<KDTreeData> boxes(static_cast<std::size_t>(m->num_elems));
  for (int i = 0; i < m->num_elems; ++i) {
    const elcElemInfo& e = m->elem_info[i];
    if (e.num_nodes <= 0) continue;
    // The tree entry carries the element number, not its position. An element without nodes is
    // skipped above and keeps its value-initialised entry, so the array still has num_elems
    // entries.
    boxes[i].id = e.elem_num;
    boxes[i].min = {e.min.x, e.min.y, e.min.z};
    boxes[i].max = {e.max.x, e.max.y, e.max.z};
  }
  kdtree_create(m->num_elems, boxes.data(), 4, &m->kdtree);
  m->kdtree_created = 1;
}

elcHandle* grid(int k, double h, int type, int nfvn, const Field& field, double jitter,
                unsigned seed) {
  const bool quadratic = type == 10 || type == 19;
  const bool tets = type == 18 || type == 19;
  const int sub = quadratic ? 2 : 1;  // lattice points per cell edge
  // With k = 2 this is 3 points per side for linear types and 5 for quadratic ones. B20 cells
  // leave the lattice points at face and cell centres on no element: for k = 1, 27 nodes exist and
  // 20 are used.
  const int m1 = k * sub + 1;
  const int nn = m1 * m1 * m1;
  const int ne = tets ? 6 * k * k * k : k * k * k;
  elcHandle* m = make(nn, ne, nfvn, 0);
  for (int j = 0; j < nfvn; ++j) m->node_resp_code[j] = j + 1;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> shake(-jitter, jitter);
  auto lattice = [&](int x, int y, int z) { return (z * m1 + y) * m1 + x; };
  for (int z = 0; z < m1; ++z)
    for (int y = 0; y < m1; ++y)
      for (int x = 0; x < m1; ++x) {
        double p[3] = {x * h / sub, y * h / sub, z * h / sub};
        const int at[3] = {x, y, z};
        for (int c = 0; c < 3; ++c)
          if (jitter > 0 && !quadratic && at[c] > 0 && at[c] < m1 - 1) p[c] += shake(rng) * h;
        int i = lattice(x, y, z);
        m->node_info[i] = {i + 1, {float(p[0]), float(p[1]), float(p[2])}};
        if (nfvn > 0) {
          m->node_resp[i].node_num = i + 1;
          m->node_resp[i].real_resp = 1;
          // The field is taken at the moved position, in double, before the coordinates are
          // rounded to float.
          for (int j = 0; j < nfvn; ++j)
            m->node_resp[i].resp_value[j] = static_cast<float>(field(p[0], p[1], p[2], j));
        }
      }
  int e = 0;
  auto add = [&](const std::vector<int>& nodes) {
    elcElemInfo& el = m->elem_info[e];
    el.elem_num = e + 1;
    el.elem_type = type;
    el.num_nodes = static_cast<int>(nodes.size());
    el.connectivity = array<int>(el.num_nodes);
    // Adds 1 to get the node numbers given above, since index() still has to translate them.
    for (int q = 0; q < el.num_nodes; ++q) el.connectivity[q] = nodes[q] + 1;
    ++e;
  };
  // The six orders of the axes cut a cell into six tetrahedra around the diagonal from its first
  // to its last corner. Every cell is cut the same way, so the diagonals on shared faces match.
  static const int perms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (int cz = 0; cz < k; ++cz)
    for (int cy = 0; cy < k; ++cy)
      for (int cx = 0; cx < k; ++cx) {
        const int base[3] = {cx * sub, cy * sub, cz * sub};
        auto node_at = [&](const int off[3]) {
          return lattice(base[0] + off[0], base[1] + off[1], base[2] + off[2]);
        };
        if (!tets) {
          std::vector<int> nodes;
          const int n = type == 10 ? 20 : 8;
          for (int q = 0; q < n; ++q) {
            const int* nat = type == 10 ? b20_nat[q] : b8_nat[q];
            int off[3];
            // Maps -1, 0, 1 to 0, 1, 2 when sub is 2, and -1, 1 to 0, 1 when sub is 1.
            for (int c = 0; c < 3; ++c) off[c] = (nat[c] + 1) * sub / 2;
            nodes.push_back(node_at(off));
          }
          add(nodes);
          continue;
        }
        for (const auto& pm : perms) {
          // The path from the cell's first corner along the axes pm.
          int v[4][3] = {{0, 0, 0}};
          for (int q = 1; q < 4; ++q) {
            std::memcpy(v[q], v[q - 1], sizeof v[q]);
            // For the order {1, 0, 2} and sub = 1 the path is (0,0,0), (0,1,0), (1,1,0), (1,1,1).
            v[q][pm[q - 1]] += sub;
          }
          // Corners in the order (r, s, u, t) with a positive volume.
          int c4[4][3];
          std::memcpy(c4[0], v[1], sizeof c4[0]);
          std::memcpy(c4[1], v[2], sizeof c4[1]);
          std::memcpy(c4[2], v[0], sizeof c4[2]);
          std::memcpy(c4[3], v[3], sizeof c4[3]);
          double a[3][3];
          for (int c = 0; c < 3; ++c) {
            a[0][c] = c4[0][c] - c4[2][c];
            a[1][c] = c4[1][c] - c4[2][c];
            a[2][c] = c4[3][c] - c4[2][c];
          }
          double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                       a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
          // Odd orders of the axes come out negative: {0, 2, 1} with sub = 1 has determinant -1,
          // and swapping r and s makes it +1. The sign comes from lattice offsets, so jitter plays
          // no part in it.
          if (det < 0)
            for (int c = 0; c < 3; ++c) std::swap(c4[0][c], c4[1][c]);
          if (type == 18) {
            add({node_at(c4[0]), node_at(c4[1]), node_at(c4[2]), node_at(c4[3])});
            continue;
          }
          auto mid = [&](int p, int q) {
            int off[3];
            // Reached only for type 19, where corner offsets are 0 or 2, so the halves are whole
            // lattice steps.
            for (int c = 0; c < 3; ++c) off[c] = (c4[p][c] + c4[q][c]) / 2;
            return node_at(off);
          };
          // r=0, s=1, u=2, t=3.
          add({node_at(c4[0]), mid(0, 1), node_at(c4[1]), mid(1, 2), node_at(c4[2]), mid(0, 2),
               mid(0, 3), mid(1, 3), mid(2, 3), node_at(c4[3])});
        }
      }
  // The boxes that build_tree() copies are computed by index(), so this order is required.
  index(m);
  build_tree(m);
  return m;
}

}  // namespace qform
