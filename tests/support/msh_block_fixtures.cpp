/*
 * Plans the surface meshes of small solid blocks and turns them into models with five levels. A
 * plan holds the solid's corners and face loops beside the mesh points and elements, and the two
 * sets are indexed separately. mb_block_levels() derives the levels from it: three copies of the
 * plain solid, one whose face loops also pass through mesh points on the edges, and the mesh
 * itself. Faces and elements are listed so that their normals point out of the solid, and points
 * on shared edges are created once, which keeps the surfaces closed.
 */
#include "support/msh_block_fixtures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "Red/red_ops.h"

namespace kt {

namespace {

// Distance below which two points count as the same; the segment test uses its own, wider limit.
constexpr float kEps = 1e-5f;

GeoPoint sub(GeoPoint a, GeoPoint b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(GeoPoint a, GeoPoint b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float dist(GeoPoint a, GeoPoint b) { return std::sqrt(dot(sub(a, b), sub(a, b))); }

// The parameter of p along a .. b when p lies strictly inside the segment,
// else -1.
float inside_segment(GeoPoint p, GeoPoint a, GeoPoint b) {
  GeoPoint d = sub(b, a);
  // Projects p on the line: for a = (0,0,0), b = (2,0,0) and p = (0.5,0,0), t = 1 / 4 = 0.25. a
  // and b must differ, or this divides by zero. The ends are rejected next, so a mesh point on a
  // corner is not taken as an edge point.
  float t = dot(sub(p, a), d) / dot(d, d);
  if (t <= 1e-4f || t >= 1 - 1e-4f) return -1;
  GeoPoint q{a.x + t * d.x, a.y + t * d.y, a.z + t * d.z};
  return dist(p, q) < 1e-4f ? t : -1;
}

GeoPoint trilinear(const std::array<GeoPoint, 8>& c, double s, double t, double u) {
  double x = 0, y = 0, z = 0;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of the corner number choose the far end in s, t and u: corner 5 has full
    // weight at (1, 0, 1).
    double w = ((i & 1) ? s : 1 - s) * ((i & 2) ? t : 1 - t) * ((i & 4) ? u : 1 - u);
    x += w * c[static_cast<size_t>(i)].x;
    y += w * c[static_cast<size_t>(i)].y;
    z += w * c[static_cast<size_t>(i)].z;
  }
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// Corners are numbered by those same bits, not around the bottom and top. Each loop turns outward
// by the right-hand rule if the corners are not mirrored.
const std::vector<std::vector<int>> kHexFaces = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                                 {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};

}  // namespace

MbBlockPlan mb_block_hex(const std::array<GeoPoint, 8>& corners, int nx, int ny, int nz) {
  MbBlockPlan p;
  p.corners.assign(corners.begin(), corners.end());
  p.faces = kHexFaces;
  const int n[3] = {nx, ny, nz};
  std::map<std::tuple<int, int, int>, int> index;
  // Looks a point up by its whole-number lattice position, so faces that meet at an edge get the
  // same index without comparing coordinates. Only surface points are ever asked for: 2 x 2 x 2
  // cells give 26 points, without the centre.
  auto point = [&](int i, int j, int k) {
    auto key = std::make_tuple(i, j, k);
    auto it = index.find(key);
    if (it != index.end()) return it->second;
    int id = static_cast<int>(p.pts.size());
    p.pts.push_back(trilinear(corners, double(i) / nx, double(j) / ny, double(k) / nz));
    index[key] = id;
    return id;
  };
  auto lattice = [&](int c) { return std::array<int, 3>{(c & 1) * nx, ((c >> 1) & 1) * ny, ((c >> 2) & 1) * nz}; };
  for (const auto& loop : kHexFaces) {
    // B and D are the neighbours of A on the loop, each one axis away. For the loop {1, 3, 7, 5}
    // with counts 2, 3, 4, A = (2,0,0), B = (2,3,0) and D = (2,0,4), so nb = 3, nd = 4 and the
    // face gets 12 elements.
    std::array<int, 3> A = lattice(loop[0]), B = lattice(loop[1]), D = lattice(loop[3]);
    std::array<int, 3> ub{}, ud{};
    int nb = 0, nd = 0;
    for (int a = 0; a < 3; ++a) {
      nb = std::max(nb, std::abs(B[a] - A[a]));
      nd = std::max(nd, std::abs(D[a] - A[a]));
    }
    for (int a = 0; a < 3; ++a) {
      // Makes a step of one cell, +1 or -1, along the axis of the side. Counts must be at least 1,
      // since a zero count makes this divide by zero.
      ub[a] = (B[a] - A[a]) / nb;
      ud[a] = (D[a] - A[a]) / nd;
    }
    (void)n;
    auto at = [&](int q, int r) {
      return point(A[0] + q * ub[0] + r * ud[0], A[1] + q * ub[1] + r * ud[1], A[2] + q * ub[2] + r * ud[2]);
    };
    for (int r = 0; r < nd; ++r)
      for (int q = 0; q < nb; ++q) p.elems.push_back({at(q, r), at(q + 1, r), at(q + 1, r + 1), at(q, r + 1)});
  }
  return p;
}

MbBlockPlan mb_block_box(GeoPoint lo, GeoPoint hi, int nx, int ny, int nz) {
  std::array<GeoPoint, 8> c;
  for (int i = 0; i < 8; ++i)
    c[static_cast<size_t>(i)] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
  // Assumes lo below hi in each coordinate; swapping a single one mirrors the block and turns its
  // faces inward.
  return mb_block_hex(c, nx, ny, nz);
}

std::array<MbPiecePlan, 5> mb_block_levels(const MbBlockPlan& plan, int region) {
  MbPiecePlan geo{plan.corners, plan.faces, region};
  // The SDV faces: the solid's faces with the mesh points on their edges.
  MbPiecePlan sdv{plan.corners, {}, region};
  std::map<int, int> sdv_index;  // mesh point -> SDV point
  for (const auto& loop : plan.faces) {
    std::vector<int> out;
    for (size_t i = 0; i < loop.size(); ++i) {
      int a = loop[i], b = loop[(i + 1) % loop.size()];
      out.push_back(a);
      std::vector<std::pair<float, int>> on;
      for (size_t k = 0; k < plan.pts.size(); ++k) {
        float t = inside_segment(plan.pts[k], plan.corners[static_cast<size_t>(a)],
                                 plan.corners[static_cast<size_t>(b)]);
        if (t > 0) on.push_back({t, static_cast<int>(k)});
      }
      // Points are found in index order, so they are sorted by t to follow the edge from a to b.
      std::sort(on.begin(), on.end());
      for (const auto& [t, k] : on) {
        // The other face on this edge meets the same points in reverse order and must reuse them.
        // A box with 2 cells each way gets 8 corners + 12 edge points = 20, and each loop has 8
        // entries.
        auto it = sdv_index.find(k);
        if (it == sdv_index.end()) {
          it = sdv_index.emplace(k, static_cast<int>(sdv.pts.size())).first;
          sdv.pts.push_back(plan.pts[static_cast<size_t>(k)]);
        }
        out.push_back(it->second);
      }
    }
    sdv.faces.push_back(out);
  }
  MbPiecePlan msh{plan.pts, plan.elems, region};
  return {geo, geo, geo, sdv, msh};
}

MbModel mb_block_build(const MbBlockPlan& plan) {
  std::array<MbPiecePlan, 5> lv = mb_block_levels(plan, 0);
  // Each of the five levels is given a list with a single piece, in the order of
  // mb_block_levels().
  return mb_build({{{lv[0]}, {lv[1]}, {lv[2]}, {lv[3]}, {lv[4]}}});
}

Region* mb_block_region(const MbModel& M) {
  // The checks run from left to right, so regions is looked at only in a model that was built;
  // otherwise the result is null.
  return M.ok && M.lv[1].regions.size() > 1 ? M.lv[1].regions[1] : nullptr;
}

Vertex* mb_sdm_vertex_at(const MbModel& M, GeoPoint p) {
  for (size_t j = 0; j < M.lv[1].pieces.size(); ++j)
    for (size_t i = 0; i < M.lv[1].plan[j].pts.size(); ++i)
      if (dist(M.lv[1].plan[j].pts[i], p) < kEps) return M.lv[1].pieces[j].v[i];
  return nullptr;
}

MbBlockPlan mb_block_with_triangles(int n) {
  MbBlockPlan p = mb_block_box({0, 0, 0}, {1, 1, 1}, n, n, n);
  for (size_t e = 0; e < p.elems.size(); ++e) {
    // Copied, because the element is overwritten and push_back may move the list while the nodes
    // are still needed.
    const std::vector<int> q = p.elems[e];
    bool low = true;
    for (int i : q) low = low && std::fabs(p.pts[static_cast<size_t>(i)].z) < kEps;
    if (!low) continue;
    // Cuts along the diagonal from q[0] to q[2]; both triangles keep the turning direction. Only
    // the first element found at z = 0 is cut, so n = 2 gives 23 quadrilaterals and 2 triangles.
    p.elems[e] = {q[0], q[1], q[2]};
    p.elems.push_back({q[0], q[2], q[3]});
    break;
  }
  return p;
}

MbBlockPlan mb_block_unequal() {
  MbBlockPlan p;
  for (int i = 0; i < 8; ++i)
    p.corners.push_back({float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)});
  p.faces = kHexFaces;
  auto add = [&p](float x, float y, float z) {
    p.pts.push_back({x, y, z});
    return static_cast<int>(p.pts.size()) - 1;
  };
  // Per y side: bottom b0..b3, mid-points L, R of the z edges, top t0, t1,
  // inner nodes i1, i2.
  int b[2][4], L[2], R[2], t[2][2], in[2][2];
  // Each y side adds ten points, 20 in all. With the 18 quadrilaterals below and their 36 edges,
  // 20 - 36 + 18 = 2, as a closed surface needs.
  for (int y = 0; y < 2; ++y) {
    for (int k = 0; k < 4; ++k) b[y][k] = add(float(k) / 3, float(y), 0);
    L[y] = add(0, float(y), 0.5f);
    R[y] = add(1, float(y), 0.5f);
    t[y][0] = add(0, float(y), 1);
    t[y][1] = add(1, float(y), 1);
    in[y][0] = add(1.0f / 3, float(y), 0.25f);
    in[y][1] = add(2.0f / 3, float(y), 0.25f);
  }
  // y-low side: three segments below, one above, the transition in between.
  p.elems.push_back({b[0][0], b[0][1], in[0][0], L[0]});
  p.elems.push_back({b[0][1], b[0][2], in[0][1], in[0][0]});
  p.elems.push_back({b[0][2], b[0][3], R[0], in[0][1]});
  // Joins the two inner nodes to the mid-points, taking three segments below to one above without
  // a node hanging on an edge.
  p.elems.push_back({L[0], in[0][0], in[0][1], R[0]});
  p.elems.push_back({L[0], R[0], t[0][1], t[0][0]});
  // y-high side: the same, turned the other way round.
  p.elems.push_back({L[1], in[1][0], b[1][1], b[1][0]});
  p.elems.push_back({in[1][0], in[1][1], b[1][2], b[1][1]});
  p.elems.push_back({in[1][1], R[1], b[1][3], b[1][2]});
  p.elems.push_back({R[1], in[1][1], in[1][0], L[1]});
  p.elems.push_back({t[1][0], t[1][1], R[1], L[1]});
  // z-low: 3 by 1; z-high: one quadrilateral; x sides: 1 by 2.
  for (int k = 0; k < 3; ++k) p.elems.push_back({b[0][k], b[1][k], b[1][k + 1], b[0][k + 1]});
  p.elems.push_back({t[0][0], t[0][1], t[1][1], t[1][0]});
  p.elems.push_back({b[0][0], L[0], L[1], b[1][0]});
  p.elems.push_back({L[0], t[0][0], t[1][0], L[1]});
  p.elems.push_back({b[0][3], b[1][3], R[1], R[0]});
  p.elems.push_back({R[0], R[1], t[1][1], t[0][1]});
  return p;
}

MbBlockPlan mb_block_prism() {
  MbBlockPlan p;
  const GeoPoint base[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Corners 0 to 2 lie at z = 0 and 3 to 5 at z = 1; the index 3 * z + i below depends on this
  // order.
  for (int z = 0; z < 2; ++z)
    for (const GeoPoint& b : base) p.corners.push_back({b.x, b.y, float(z)});
  p.faces = {{0, 2, 1}, {3, 4, 5}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}};
  // Per level z: corners P0 P1 P2, mid-points M01 M12 M20, centre C.
  int P[2][3], M[2][3], C[2];
  for (int z = 0; z < 2; ++z) {
    for (int i = 0; i < 3; ++i) {
      P[z][i] = static_cast<int>(p.pts.size());
      p.pts.push_back(p.corners[static_cast<size_t>(3 * z + i)]);
    }
    for (int i = 0; i < 3; ++i) {
      const GeoPoint a = base[i], b = base[(i + 1) % 3];
      M[z][i] = static_cast<int>(p.pts.size());
      // Used by the end and by the side next to it. Each level has 7 points, so 14 points and 12
      // quadrilaterals with 24 edges close the surface.
      p.pts.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2, float(z)});
    }
    C[z] = static_cast<int>(p.pts.size());
    p.pts.push_back({1.0f / 3, 1.0f / 3, float(z)});
  }
  // Ends: three quadrilaterals about the centre (M[.][0] = M01, [1] = M12,
  // [2] = M20).
  const int bottom[3][4] = {{P[0][0], M[0][2], C[0], M[0][0]},
                            {P[0][2], M[0][1], C[0], M[0][2]},
                            {P[0][1], M[0][0], C[0], M[0][1]}};
  // These run clockwise seen from above and the top ones counter-clockwise, so both ends face
  // outward.
  for (const auto& q : bottom) p.elems.push_back({q[0], q[1], q[2], q[3]});
  const int top[3][4] = {{M[1][0], C[1], M[1][2], P[1][0]},
                         {M[1][2], C[1], M[1][1], P[1][2]},
                         {M[1][1], C[1], M[1][0], P[1][1]}};
  for (const auto& q : top) p.elems.push_back({q[0], q[1], q[2], q[3]});
  // Sides, two quadrilaterals each: side i runs from corner i to i + 1.
  for (int i = 0; i < 3; ++i) {
    // M[z][i] lies between corners i and i + 1, so side i takes mid-point i, and the last side
    // wraps round to corner 0.
    int a = i, b = (i + 1) % 3;
    p.elems.push_back({P[0][a], M[0][i], M[1][i], P[1][a]});
    p.elems.push_back({M[0][i], P[0][b], P[1][b], M[1][i]});
  }
  return p;
}

}  // namespace kt
