/*
 * Makes closed triangulated surfaces as input for a tetrahedral mesher and checks the meshes that
 * come back. The surface makers share one convention, that triangles go round so that their
 * normals point into the solid. tet_enclosed_volume and tet_check_mesh both depend on it. Most
 * solids come from tet_voxel_boundary with a rule for which cells are filled; the checks then
 * compare signed volumes and count the elements on each side of every face.
 */
#include "support/tet_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace kt {

namespace {

using P3 = std::array<double, 3>;

// Six times the signed volume of the tetrahedron, positive when d lies on the side of the
// right-hand normal of a, b, c. The origin with the three unit axis points gives 1, a volume of
// 1/6.
double det(const P3& a, const P3& b, const P3& c, const P3& d) {
  double r[3], s[3], t[3];
  for (int k = 0; k < 3; ++k) {
    r[k] = b[k] - a[k];
    s[k] = c[k] - a[k];
    t[k] = d[k] - a[k];
  }
  return (r[1] * s[2] - r[2] * s[1]) * t[0] + (r[2] * s[0] - r[0] * s[2]) * t[1] +
         (r[0] * s[1] - r[1] * s[0]) * t[2];
}

// Takes formats with up to three %d; unused arguments are ignored and longer text is cut at 199
// characters.
std::string fmt(const char* f, int a, int b = 0, int c = 0) {
  char buf[200];
  std::snprintf(buf, sizeof buf, f, a, b, c);
  return buf;
}

}  // namespace

// Puts two triangles on each cell side that has a filled cell on one side only. Nodes are made
// when a boundary square first asks for them, so grid points inside the solid get none.
TetBoundary tet_voxel_boundary(int nx, int ny, int nz, double hx, double hy, double hz,
                               const std::function<bool(int, int, int)>& filled) {
  TetBoundary b;
  std::map<std::array<int, 3>, int> index;
  // Squares that meet at a grid point get the same node number, without which the surface would
  // not be closed.
  auto node = [&](int i, int j, int k) {
    auto it = index.find({i, j, k});
    if (it != index.end()) return it->second;
    int id = static_cast<int>(b.pts.size());
    index[{i, j, k}] = id;
    b.pts.push_back({i * hx, j * hy, k * hz});
    return id;
  };
  // The range is tested first, so filled is asked only about cells inside the grid and everything
  // beyond it counts as empty.
  auto in = [&](int i, int j, int k) {
    return i >= 0 && j >= 0 && k >= 0 && i < nx && j < ny && k < nz && filled(i, j, k);
  };
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j)
      for (int k = 0; k < nz; ++k) {
        if (!in(i, j, k)) continue;
        for (int axis = 0; axis < 3; ++axis)
          for (int side = 0; side < 2; ++side) {
            int d[3] = {0, 0, 0};
            d[axis] = side ? 1 : -1;
            if (in(i + d[0], j + d[1], k + d[2])) continue;
            // Corners of the square, going round it positively about +axis.
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            // For cell (0, 0, 0), axis 0 and side 1 the corners are (1,0,0), (1,1,0), (1,1,1),
            // (1,0,1), which go round positively about +x.
            int c[4][3];
            const int du[4] = {0, 1, 1, 0}, dv[4] = {0, 0, 1, 1};
            for (int q = 0; q < 4; ++q) {
              c[q][0] = i;
              c[q][1] = j;
              c[q][2] = k;
              c[q][axis] += side;
              c[q][u] += du[q];
              c[q][v] += dv[q];
            }
            int n[4];
            for (int q = 0; q < 4; ++q) n[q] = node(c[q][0], c[q][1], c[q][2]);
            // The inward normal is -d: round positively for side 0.
            if (side == 0) {
              b.tris.push_back({n[0], n[1], n[2]});
              b.tris.push_back({n[0], n[2], n[3]});
            } else {
              // On side 1 the solid lies towards -axis, so the last two nodes are swapped to turn
              // the normal inward.
              b.tris.push_back({n[0], n[2], n[1]});
              b.tris.push_back({n[0], n[3], n[2]});
            }
          }
      }
  return b;
}

// Gives 12 n^2 triangles: six sides of n^2 squares, each cut in two.
TetBoundary tet_cube(int n) {
  double h = 1.0 / n;
  return tet_voxel_boundary(n, n, n, h, h, h, [](int, int, int) { return true; });
}

TetBoundary tet_slab(int n) {
  double h = 1.0 / n;
  return tet_voxel_boundary(n, n, 1, h, h, 0.05, [](int, int, int) { return true; });
}

// Cells with both i >= n and j >= n are left out, one quarter of the 2 x 2 x 1 block, so the
// volume is 3.
TetBoundary tet_lblock(int n) {
  double h = 1.0 / n;
  return tet_voxel_boundary(2 * n, 2 * n, n, h, h, h,
                            [n](int i, int j, int) { return i < n || j < n; });
}

// The rule ignores the third index, so the hole goes right through: 3 x 3 x 1 less the middle
// column, volume 8.
TetBoundary tet_holed_block(int n) {
  double h = 1.0 / n;
  return tet_voxel_boundary(3 * n, 3 * n, n, h, h, h, [n](int i, int j, int) {
    return !(i >= n && i < 2 * n && j >= n && j < 2 * n);
  });
}

// Starts from the icosahedron and cuts each triangle into four per level, pushing new nodes onto
// the unit sphere. Level 0 has 12 nodes and 20 triangles, level 1 has 42 and 80.
TetBoundary tet_icosphere(int level) {
  const double t = (1.0 + std::sqrt(5.0)) / 2.0;
  TetBoundary b;
  b.pts = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
           {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  // Outward triangles, reversed at the end.
  std::vector<std::array<int, 3>> tris = {
      {0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
      {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8},
      {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}};
  auto unit = [](P3 p) {
    double l = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    return P3{p[0] / l, p[1] / l, p[2] / l};
  };
  for (auto& p : b.pts) p = unit(p);
  for (int l = 0; l < level; ++l) {
    std::map<std::pair<int, int>, int> mid;
    auto middle = [&](int a, int c) {
      // The ordered pair makes both triangles on an edge find the same midpoint, so no node is
      // doubled.
      auto key = std::minmax(a, c);
      auto it = mid.find(key);
      if (it != mid.end()) return it->second;
      P3 m;
      for (int k = 0; k < 3; ++k) m[k] = (b.pts[a][k] + b.pts[c][k]) / 2;
      b.pts.push_back(unit(m));
      int id = static_cast<int>(b.pts.size()) - 1;
      mid[key] = id;
      return id;
    };
    std::vector<std::array<int, 3>> next;
    for (auto& tr : tris) {
      int ab = middle(tr[0], tr[1]), bc = middle(tr[1], tr[2]), ca = middle(tr[2], tr[0]);
      // The three corner triangles and the middle one keep the turning sense of their parent.
      next.push_back({tr[0], ab, ca});
      next.push_back({tr[1], bc, ab});
      next.push_back({tr[2], ca, bc});
      next.push_back({ab, bc, ca});
    }
    tris = next;
  }
  for (auto& tr : tris) b.tris.push_back({tr[0], tr[2], tr[1]});
  return b;
}

// A triangular prism with its top turned by 30 degrees, the well-known solid that cannot be cut
// into tetrahedra without adding a node.
TetBoundary tet_schonhardt() {
  TetBoundary b;
  const double pi = 3.14159265358979323846, twist = pi / 6;
  for (int i = 0; i < 3; ++i) b.pts.push_back({std::cos(2 * pi * i / 3), std::sin(2 * pi * i / 3), 0});
  for (int i = 0; i < 3; ++i)
    b.pts.push_back({std::cos(2 * pi * i / 3 + twist), std::sin(2 * pi * i / 3 + twist), 1});
  // Bottom 0 1 2 (inward normal +z), top 3 5 4; each side square split along
  // the diagonal that makes its edge reflex.
  b.tris = {{0, 1, 2}, {3, 5, 4}};
  for (int i = 0; i < 3; ++i) {
    // The index wraps round: i = 2 gives a0 = 2, a1 = 0, b0 = 5, b1 = 3.
    int a0 = i, a1 = (i + 1) % 3, b0 = 3 + i, b1 = 3 + (i + 1) % 3;
    b.tris.push_back({a0, b1, a1});
    b.tris.push_back({a0, b0, b1});
  }
  return b;
}

// Adds a flat square crack at z = 0.5 over 0.25..0.75 in x and y. For n = 4, m is 2 and the
// spacing 0.25, with nine grid positions and one of them doubled. Inner nodes exist only from m =
// 2 on, so n should be at least 4.
TetBoundary tet_cracked_cube(int n) {
  TetBoundary b = tet_cube(n);
  const int m = n / 2;
  const double h = 0.5 / m, z = 0.5;
  // Crack nodes by grid position; inner ones twice (upper, lower).
  std::vector<int> upper((m + 1) * (m + 1)), lower((m + 1) * (m + 1));
  for (int i = 0; i <= m; ++i)
    for (int j = 0; j <= m; ++j) {
      P3 p = {0.25 + i * h, 0.25 + j * h, z};
      int id = static_cast<int>(b.pts.size());
      b.pts.push_back(p);
      upper[i * (m + 1) + j] = id;
      // Rim nodes are shared by both crack faces, which closes the crack along its edge.
      if (i == 0 || j == 0 || i == m || j == m) {
        lower[i * (m + 1) + j] = id;
      } else {
        b.pts.push_back(p);
        lower[i * (m + 1) + j] = id + 1;
      }
    }
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j) {
      // Corners counterclockwise seen from +z, starting at the one nearest
      // the crack's centre, so that both triangles hold that corner.
      int c[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
      // A triangle with three rim nodes would have the same nodes in both crack faces, and
      // tet_check_mesh could not tell them apart. For n = 4 the square (0, 0) starts at its corner
      // (1, 1), the inner node. On a tie the first corner is taken.
      int start = 0;
      double best = 1e9;
      for (int q = 0; q < 4; ++q) {
        double d = std::fabs(c[q][0] - m / 2.0) + std::fabs(c[q][1] - m / 2.0);
        if (d < best) {
          best = d;
          start = q;
        }
      }
      int up[4], lo[4];
      for (int q = 0; q < 4; ++q) {
        const int* g = c[(start + q) % 4];
        up[q] = upper[g[0] * (m + 1) + g[1]];
        lo[q] = lower[g[0] * (m + 1) + g[1]];
      }
      // The upper face's normals point to +z, into the material above the crack; the lower face is
      // reversed to point into the material below.
      b.tris.push_back({up[0], up[1], up[2]});
      b.tris.push_back({up[0], up[2], up[3]});
      b.tris.push_back({lo[0], lo[2], lo[1]});
      b.tris.push_back({lo[0], lo[3], lo[2]});
    }
  return b;
}

// Sums tetrahedra from the origin to each triangle. Inward triangles give negative terms, hence
// the subtraction. The surface must be closed, and the two faces of a crack cancel.
double tet_enclosed_volume(const TetBoundary& b) {
  P3 o = {0, 0, 0};
  double v = 0;
  for (const auto& t : b.tris) v -= det(o, b.pts[t[0]], b.pts[t[1]], b.pts[t[2]]);
  return v / 6.0;
}

// Terms are signed, so an inverted element lowers the sum. It equals tet_enclosed_volume when the
// elements fill the solid exactly.
double tet_mesh_volume(const std::vector<P3>& pts, const std::vector<std::array<int, 4>>& elems) {
  double v = 0;
  for (const auto& e : elems) v += det(pts[e[0]], pts[e[1]], pts[e[2]], pts[e[3]]);
  return v / 6.0;
}

// Returns an empty string for a good mesh, otherwise a message on the first failure. Boundary
// triangles are looked up by node number and b.pts is not read, so the mesh must keep the
// surface's node numbers and put added nodes after them.
std::string tet_check_mesh(const TetBoundary& b, const std::vector<P3>& pts,
                           const std::vector<std::array<int, 4>>& elems) {
  const int np = static_cast<int>(pts.size());
  // Per face (sorted nodes): elements on its positive and negative side.
  std::map<std::array<int, 3>, std::array<int, 2>> faces;
  for (size_t e = 0; e < elems.size(); ++e) {
    const auto& el = elems[e];
    for (int k = 0; k < 4; ++k)
      if (el[k] < 0 || el[k] >= np) return fmt("element %d names node %d", int(e), el[k]);
    // Written as a negated comparison so that a NaN volume is refused as well.
    if (!(det(pts[el[0]], pts[el[1]], pts[el[2]], pts[el[3]]) > 0.0))
      return fmt("element %d is not positive", int(e));
    for (int k = 0; k < 4; ++k) {
      // The face opposite node k. Its side is judged from the sorted node order, so two elements
      // sharing it count against the same normal whatever their own node order.
      std::array<int, 3> f = {el[(k + 1) % 4], el[(k + 2) % 4], el[(k + 3) % 4]};
      std::sort(f.begin(), f.end());
      bool pos = det(pts[f[0]], pts[f[1]], pts[f[2]], pts[el[k]]) > 0.0;
      auto& cnt = faces[f];
      ++cnt[pos ? 0 : 1];
    }
  }
  std::map<std::array<int, 3>, int> bdry;
  for (size_t t = 0; t < b.tris.size(); ++t) {
    auto tr = b.tris[t];
    std::array<int, 3> f = tr;
    std::sort(f.begin(), f.end());
    // Sorting is an even or odd permutation of the triangle's order.
    bool even = (f[0] == tr[0] && f[1] == tr[1]) || (f[0] == tr[1] && f[1] == tr[2]) ||
                (f[0] == tr[2] && f[1] == tr[0]);
    auto it = faces.find(f);
    if (it == faces.end()) return fmt("boundary triangle %d is no element face", int(t));
    // An even order keeps the inward normal, so the inside is the positive side. Triangle 4 9 2
    // sorts to 2 4 9 evenly, while 4 2 9 sorts to it oddly and its inside is the negative side.
    int inner = it->second[even ? 0 : 1], outer = it->second[even ? 1 : 0];
    if (inner != 1 || outer != 0)
      return fmt("boundary triangle %d has %d elements inside, %d outside", int(t), inner, outer);
    ++bdry[f];
  }
  // Any other face must have an element on both sides. One with a single element is an outer face
  // not in the given surface, such as the wall of a gap in the mesh.
  for (const auto& [f, cnt] : faces) {
    if (bdry.count(f)) continue;
    if (cnt[0] != 1 || cnt[1] != 1)
      return fmt("inner face %d-%d-%d is not shared by two elements, one on each side", f[0],
                 f[1], f[2]);
  }
  return "";
}

}  // namespace kt
