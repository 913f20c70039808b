#pragma once
// A unit cube of n x n x n cells, six positively oriented tetrahedra per
// cell, with the interior grid points moved at random by up to jitter
// times the cell size on each axis; a move that would leave an element
// around the point flatter than shape 0.05 is drawn again (up to 20 times,
// then the point stays). The boundary points come first.
#include <array>
#include <cstdlib>
#include <random>
#include <vector>

#include "Msh3D/msh3d.h"
#include "Utl/utl_mem.h"

namespace kt {

struct TetMesh {
  std::vector<std::array<double, 3>> pts;
  std::vector<int> elems;  // four node indices per element
  int bdr = 0;             // number of boundary points (numbered first)
};

inline TetMesh jittered_cube(int n, double jitter, unsigned seed) {
  TetMesh m;
  const int g = n + 1;
  auto id = [g](int i, int j, int k) { return (k * g + j) * g + i; };
  auto on_bdry = [n](int i, int j, int k) {
    return i == 0 || j == 0 || k == 0 || i == n || j == n || k == n;
  };
  std::vector<int> number(static_cast<size_t>(g) * g * g);
  int next = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (int k = 0; k <= n; ++k)
      for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
          if (on_bdry(i, j, k) == (pass == 0)) number[id(i, j, k)] = next++;
  m.pts.resize(next);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-jitter, jitter);
  const double h = 1.0 / n;
  for (int k = 0; k <= n; ++k)
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i) {
        m.pts[number[id(i, j, k)]] = {i * h, j * h, k * h};
        if (on_bdry(i, j, k)) ++m.bdr;
      }
  const int perms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        for (const auto& pm : perms) {
          int c[3] = {i, j, k};
          int t[4];
          t[0] = number[id(c[0], c[1], c[2])];
          for (int s = 0; s < 3; ++s) {
            ++c[pm[s]];
            t[s + 1] = number[id(c[0], c[1], c[2])];
          }
          // Odd permutations of the axes give the mirrored order.
          bool odd = (pm[0] == 0 && pm[1] == 2) || (pm[0] == 1 && pm[1] == 0) ||
                     (pm[0] == 2 && pm[1] == 1);
          if (odd) std::swap(t[1], t[2]);
          m.elems.insert(m.elems.end(), t, t + 4);
        }
  if (jitter <= 0) return m;
  std::vector<std::vector<int>> around(m.pts.size());
  for (size_t e = 0; e < m.elems.size() / 4; ++e)
    for (int k = 0; k < 4; ++k) around[m.elems[4 * e + k]].push_back(static_cast<int>(e));
  auto fair = [&m](int e) {
    const int* t = &m.elems[4 * e];
    double v = 0, s = 0;
    return Msh3DTetShapeMeasure(m.pts[t[0]].data(), m.pts[t[1]].data(), m.pts[t[2]].data(),
                                m.pts[t[3]].data(), &v, &s) &&
           s > 0.05;
  };
  for (int p = m.bdr; p < next; ++p) {
    const std::array<double, 3> home = m.pts[p];
    for (int attempt = 0; attempt < 20; ++attempt) {
      for (int k = 0; k < 3; ++k) m.pts[p][k] = home[k] + u(rng) * h;
      bool ok = true;
      for (int e : around[p]) ok = ok && fair(e);
      if (ok) break;
      m.pts[p] = home;
    }
  }
  return m;
}

// Puts the points into the mesher's node table and returns a program-heap
// copy of the elements.
inline int* load(const TetMesh& m) {
  const int n = static_cast<int>(m.pts.size());
  msh3d::node_alloc = n;
  msh3d::node_list = static_cast<Msh3DBdryNodeList>(
      utl_calloc(static_cast<unsigned>(n), sizeof(Msh3DBdryNodeRec)));
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) msh3d::node_list[i].coord[k] = m.pts[i][k];
  auto* el = static_cast<int*>(utl_malloc(static_cast<unsigned>(sizeof(int) * m.elems.size())));
  for (size_t i = 0; i < m.elems.size(); ++i) el[i] = m.elems[i];
  return el;
}

}  // namespace kt
