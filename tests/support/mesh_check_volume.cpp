/*
 * Checks a mesh of 8-node bricks and gathers the result in one VolumeCheck. Each brick is screened
 * for node count and index range first, since the geometry helpers index arrays unchecked; it is
 * then measured and its six faces are filed under sorted node indices. After the loop the number
 * of bricks per face tells interior, boundary and faulty faces apart. Faults of conformity are
 * appended to one text and do not stop the check.
 */
#include "support/mesh_check_volume.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>

namespace kt {

namespace {

// Natural coordinates of the brick's nodes (0 or 1 each).
constexpr int kNat[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// Loops turn outward by the right-hand rule on an unmirrored brick, but the check sorts each
// quadruple, so only the node sets matter there.
constexpr int kFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                              {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};

int node_at(int a, int b, int c) {
  for (int i = 0; i < 8; ++i)
    if (kNat[i][0] == a && kNat[i][1] == b && kNat[i][2] == c) return i;
  return -1;
}

std::array<double, 3> xyz(const _mshMesh3d& m, int node) {
  const _mshMesh3dPt& p = m.coo_nodes[node];
  return {p.x, p.y, p.z};
}

double det3(const std::array<double, 3>& a, const std::array<double, 3>& b, const std::array<double, 3>& c) {
  return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
         a[2] * (b[0] * c[1] - b[1] * c[0]);
}

// The Jacobian determinant of the trilinear map at natural point (r, s, t)
// in [0, 1]^3.
double jacobian_at(const _mshMesh3d& m, const _mshEl3d& el, double r, double s, double t) {
  // Row k of d is the derivative of position along natural axis k. The shape function of a node is
  // a product of three linear factors; differentiating the k-th gives +1 or -1, the others stay q
  // or 1 - q. A unit cube gives determinant 1 everywhere.
  std::array<std::array<double, 3>, 3> d{};
  const double q[3] = {r, s, t};
  for (int i = 0; i < 8; ++i) {
    std::array<double, 3> x = xyz(m, el.vec_nodes[i]);
    for (int k = 0; k < 3; ++k) {
      double w = 1;
      for (int j = 0; j < 3; ++j) {
        if (j == k) w *= kNat[i][j] ? 1.0 : -1.0;
        else w *= kNat[i][j] ? q[j] : 1 - q[j];
      }
      for (int c = 0; c < 3; ++c) d[static_cast<size_t>(k)][static_cast<size_t>(c)] += w * x[static_cast<size_t>(c)];
    }
  }
  return det3(d[0], d[1], d[2]);
}

}  // namespace

std::vector<double> brick_corner_jacobians(const _mshMesh3d& m, int e) {
  const _mshEl3d& el = m.con_elems[e];
  std::vector<double> out;
  for (int i = 0; i < 8; ++i) {
    // At a corner the derivative along axis k is just the edge to the neighbour found by flipping
    // coordinate k. The sign makes it point towards increasing k: for node 1 at (1, 0, 0) and k =
    // 0 the neighbour is node 0, so the row is x1 - x0. A 2 x 1 x 1 box gives 2 at each corner.
    std::array<std::array<double, 3>, 3> d{};
    for (int k = 0; k < 3; ++k) {
      int nat[3] = {kNat[i][0], kNat[i][1], kNat[i][2]};
      nat[k] = 1 - nat[k];
      int j = node_at(nat[0], nat[1], nat[2]);
      std::array<double, 3> a = xyz(m, el.vec_nodes[i]), b = xyz(m, el.vec_nodes[j]);
      double sign = kNat[i][k] == 0 ? 1.0 : -1.0;
      for (int c = 0; c < 3; ++c) d[static_cast<size_t>(k)][static_cast<size_t>(c)] = sign * (b[static_cast<size_t>(c)] - a[static_cast<size_t>(c)]);
    }
    out.push_back(det3(d[0], d[1], d[2]));
  }
  return out;
}

VolumeCheck check_volume_mesh(const _mshMesh3d& m) {
  VolumeCheck r;
  std::ostringstream err;
  std::map<std::vector<int>, std::vector<int>> faces;  // sorted node quadruple -> bricks
  std::vector<int> used(static_cast<size_t>(std::max(m.num_nodes, 0)), 0);
  // The two Gauss points moved from [-1, 1] to [0, 1], about 0.211 and 0.789; each of the eight
  // combinations weighs 1/8.
  const double g[2] = {0.5 - 0.5 / std::sqrt(3.0), 0.5 + 0.5 / std::sqrt(3.0)};
  for (int e = 0; e < m.num_elems; ++e) {
    const _mshEl3d& el = m.con_elems[e];
    if (el.num_nodes != 8) {
      err << "element " << e << " has " << el.num_nodes << " nodes; ";
      continue;
    }
    bool in_range = true;
    for (int i = 0; i < 8; ++i)
      if (el.vec_nodes[i] < 0 || el.vec_nodes[i] >= m.num_nodes) in_range = false;
    if (!in_range) {
      err << "element " << e << " refers to a missing node; ";
      continue;
    }
    for (int i = 0; i < 8; ++i) used[static_cast<size_t>(el.vec_nodes[i])] = 1;
    // Written as !(j > 0) so that a NaN counts as bad too; the break counts a brick once however
    // many corners fail.
    for (double j : brick_corner_jacobians(m, e))
      if (!(j > 0)) {
        ++r.nonpositive;
        break;
      }
    for (double a : g)
      for (double b : g)
        for (double c : g) r.volume += jacobian_at(m, el, a, b, c) / 8.0;
    for (const auto& f : kFaces) {
      // Sorting gives both bricks of a shared face the same key, whatever node each loop starts
      // from and whichever way it turns.
      std::vector<int> key = {el.vec_nodes[f[0]], el.vec_nodes[f[1]], el.vec_nodes[f[2]], el.vec_nodes[f[3]]};
      std::sort(key.begin(), key.end());
      faces[key].push_back(e);
    }
  }
  for (size_t i = 0; i < used.size(); ++i)
    if (!used[i]) err << "node " << i << " is on no element; ";
  for (const auto& [key, bricks] : faces) {
    if (bricks.size() > 2) err << "a face on " << bricks.size() << " elements; ";
    if (bricks.size() == 2 && bricks[0] == bricks[1]) err << "element " << bricks[0] << " holds a face twice; ";
    if (bricks.size() == 1) {
      std::vector<int> ids;
      for (int n : key) ids.push_back(m.coo_nodes[n].vt_cnt);
      std::sort(ids.begin(), ids.end());
      // The set merges equal quadruples, so several faces whose nodes all have vt_cnt -1 leave a
      // single entry.
      r.boundary.insert(ids);
    }
  }
  r.error = err.str();
  return r;
}

std::set<std::vector<int>> quad_set(const std::vector<std::vector<int>>& quads) {
  std::set<std::vector<int>> out;
  for (std::vector<int> q : quads) {
    std::sort(q.begin(), q.end());
    out.insert(q);
  }
  return out;
}

}  // namespace kt
