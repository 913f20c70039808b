/*
 * Makes plane test regions as boundary loops, feeds them to the mesher and measures the mesh that
 * comes back. Each region carries the area of its rounded or straight-sided outline, against which
 * the element areas are compared. run_mesher() sets up the mesher, adds the loops and copies the
 * result out before the mesh is freed; run_stats() measures that copy. The topology checks rely on
 * the mesh keeping the boundary points as its first nodes, in the order add_region() gave them.
 */
#include "support/msh2d_regions.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace kt {

namespace {

mshPt pt(double u, double v) {
  mshPt p{};
  p.u = static_cast<float>(u);
  p.v = static_cast<float>(v);
  p.vt = nullptr;
  p.m_type_msh = 1;
  return p;
}

// A closed polyline through the corners, each side cut into n[i] segments.
std::vector<mshPt> polyline(const std::vector<std::pair<double, double>>& corners,
                            const std::vector<int>& n) {
  // Each side adds its start corner but not its end, which the next side adds, so no point is
  // repeated and the loop has as many points as the sum of n. A square with 2 segments per side
  // has 8 points. n needs one entry per corner.
  std::vector<mshPt> loop;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    auto [x0, y0] = corners[i];
    auto [x1, y1] = corners[(i + 1) % corners.size()];
    for (int k = 0; k < n[i]; ++k) {
      double t = static_cast<double>(k) / n[i];
      loop.push_back(pt(x0 + t * (x1 - x0), y0 + t * (y1 - y0)));
    }
  }
  return loop;
}

// Shoelace sum with the last point joined to the first: positive for a counter-clockwise loop,
// negative for a clockwise one.
double signed_area(const std::vector<std::pair<double, double>>& p) {
  double a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    auto [x0, y0] = p[i];
    auto [x1, y1] = p[(i + 1) % p.size()];
    a += x0 * y1 - x1 * y0;
  }
  return 0.5 * a;
}

// True only when each segment has its ends strictly on opposite sides of the other. Segments that
// share an end point, touch or lie on one line give a zero product and do not count, so a boundary
// edge does not cross itself or its neighbours.
bool proper_cross(const mshPt& a, const mshPt& b, const mshPt& c, const mshPt& d) {
  auto orient = [](const mshPt& p, const mshPt& q, const mshPt& r) {
    return (static_cast<double>(q.u) - p.u) * (static_cast<double>(r.v) - p.v) -
           (static_cast<double>(q.v) - p.v) * (static_cast<double>(r.u) - p.u);
  };
  double o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
  return o1 * o2 < 0 && o3 * o4 < 0;
}

}  // namespace

Region2d square_region(float side, int n) {
  Region2d r;
  r.name = "square";
  r.loops.push_back(polyline({{0, 0}, {side, 0}, {side, side}, {0, side}}, {n, n, n, n}));
  r.area = static_cast<double>(side) * side;
  return r;
}

Region2d holed_square_region(int n, int m) {
  Region2d r;
  r.name = "holed_square";
  r.loops.push_back(polyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {n, n, n, n}));
  // The corners run up the left side first, which makes the hole clockwise; the area is 1 - 0.5 x
  // 0.5.
  r.loops.push_back(polyline({{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}}, {m, m, m, m}));
  r.area = 0.75;
  r.holes = 1;
  return r;
}

Region2d l_region(int n) {
  Region2d r;
  r.name = "L";
  // The sides of length 2 get 2n segments and the others n, so spacing is even and the loop has 8n
  // points.
  r.loops.push_back(polyline({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
                             {2 * n, n, n, n, n, 2 * n}));
  r.area = 3.0;
  return r;
}

Region2d ngon_region(int n, float radius) {
  Region2d r;
  r.name = "ngon";
  std::vector<mshPt> loop;
  std::vector<std::pair<double, double>> exact;
  for (int i = 0; i < n; ++i) {
    double a = 2.0 * M_PI * i / n;
    loop.push_back(pt(radius * std::cos(a), radius * std::sin(a)));
    // The area comes from the coordinates after rounding to float, so area_error measures the mesh
    // and not the rounding or the gap between polygon and circle.
    exact.emplace_back(loop.back().u, loop.back().v);
  }
  r.loops.push_back(loop);
  r.area = signed_area(exact);
  return r;
}

Region2d slit_region(int n) {
  Region2d r;
  r.name = "slit";
  std::vector<mshPt> loop;
  // Points from p to q (q excluded) in m segments.
  auto run = [&](double x0, double y0, double x1, double y1, int m) {
    for (int k = 0; k < m; ++k) {
      double t = static_cast<double>(k) / m;
      loop.push_back(pt(x0 + t * (x1 - x0), y0 + t * (y1 - y0)));
    }
  };
  // The seven runs give 10n points. (0, 1) starts both the upper flank and the last run, so it
  // appears twice, while the tip (1, 1) appears once. The slit has no width and takes nothing from
  // the area of 4.
  run(0, 0, 2, 0, 2 * n);
  run(2, 0, 2, 2, 2 * n);
  run(2, 2, 0, 2, 2 * n);
  run(0, 2, 0, 1, n);
  run(0, 1, 1, 1, n);  // upper flank, from the mouth to before the tip
  run(1, 1, 0, 1, n);  // tip, lower flank back to before the mouth
  run(0, 1, 0, 0, n);  // the mouth's second copy, down to the start
  r.loops.push_back(loop);
  r.area = 4.0;
  return r;
}

Region2d holed_plate_region(float w, float h, float radius, float e) {
  Region2d r;
  r.name = "holed_plate";
  // Rounds an odd count up and keeps at least 2, so every loop has an even number of points: 13
  // becomes 14 and 0 becomes 2.
  auto even = [](int k) { return std::max(2, k + (k % 2)); };
  int nw = even(static_cast<int>(std::lround(w / e))), nh = even(static_cast<int>(std::lround(h / e)));
  r.loops.push_back(polyline({{0, 0}, {w, 0}, {w, h}, {0, h}}, {nw, nh, nw, nh}));
  int nc = even(static_cast<int>(std::lround(2.0 * M_PI * radius / e)));
  std::vector<mshPt> hole;
  std::vector<std::pair<double, double>> exact;
  for (int i = 0; i < nc; ++i) {
    // The negative angle runs the hole clockwise. Its signed area is therefore negative, and
    // adding it below subtracts the hole's polygon from the plate.
    double a = -2.0 * M_PI * i / nc;
    hole.push_back(pt(w / 2.0 + radius * std::cos(a), h / 2.0 + radius * std::sin(a)));
    exact.emplace_back(hole.back().u, hole.back().v);
  }
  r.loops.push_back(hole);
  r.area = static_cast<double>(w) * h + signed_area(exact);
  r.holes = 1;
  return r;
}

int boundary_points(const Region2d& region) {
  int n = 0;
  for (const auto& l : region.loops) n += static_cast<int>(l.size());
  return n;
}

void add_region(const Region2d& region) {
  int base = 0;
  for (const auto& loop : region.loops) {
    for (const mshPt& p : loop) msh_AddBdryPt(&p);
    int n = static_cast<int>(loop.size());
    // Edges name points by their place in the order of adding, counted from 0, so base moves on by
    // the size of each loop. With two loops of 4 points the second uses 4 to 7 and closes with
    // edge 7 to 4. The numbers fit only if no points were added before.
    for (int i = 0; i < n; ++i) msh_AddEdge(base + i, base + (i + 1) % n, mshTrue);
    base += n;
  }
}

namespace {

Mesh2dStats measure(const mshMesh& mesh, const Region2d& region,
                    std::map<std::pair<int, int>, int>* directed) {
  Mesh2dStats s;
  std::vector<char> used(mesh.num_nodes, 0);
  for (int e = 0; e < mesh.num_elems; ++e) {
    const mshElemConn& el = mesh.elemconn[e];
    int n = el.num_nodes;
    double a = 0;
    bool ccw = true;
    for (int i = 0; i < n; ++i) {
      const mshPt& p = mesh.nodal_coord[el.nodenum[i]];
      const mshPt& q = mesh.nodal_coord[el.nodenum[(i + 1) % n]];
      const mshPt& o = mesh.nodal_coord[el.nodenum[(i + n - 1) % n]];
      // Shoelace term of edge p to q; the sum stays signed, so an inverted element lowers the
      // total area.
      a += static_cast<double>(p.u) * q.v - static_cast<double>(q.u) * p.v;
      double ux = q.u - p.u, uy = q.v - p.v, vx = o.u - p.u, vy = o.v - p.v;
      double cr = ux * vy - uy * vx;
      // Tests the turn at each corner, so a quadrilateral with a reflex or flat corner counts as
      // inverted even if its area is positive. A NaN fails the test as well.
      if (!(cr > 0)) ccw = false;
      // The absolute value keeps the angle between 0 and 180 degrees whichever way the corner
      // turns.
      double ang = std::atan2(std::fabs(cr), ux * vx + uy * vy) * 180.0 / M_PI;
      s.min_angle = std::min(s.min_angle, ang);
      if (directed) ++(*directed)[{el.nodenum[i], el.nodenum[(i + 1) % n]}];
      used[el.nodenum[i]] = 1;
    }
    a *= 0.5;
    if (!ccw || !(a > 0)) ++s.inverted;
    s.area += a;
  }
  for (char u : used)
    if (!u) ++s.unused_nodes;
  s.area_error = std::fabs(s.area - region.area) / region.area;
  return s;
}

}  // namespace

Mesh2dStats mesh2d_quality(const mshMesh& mesh, const Region2d& region) {
  // Passing no edge map saves the topology work; euler, bad_edges and crossings stay 0 here, which
  // means not measured.
  return measure(mesh, region, nullptr);
}

Mesh2dStats mesh2d_stats(const mshMesh& mesh, const Region2d& region) {
  std::map<std::pair<int, int>, int> directed;
  Mesh2dStats s = measure(mesh, region, &directed);

  std::set<std::pair<int, int>> bdry;
  std::vector<std::pair<int, int>> bdry_list;
  int base = 0;
  for (const auto& loop : region.loops) {
    int n = static_cast<int>(loop.size());
    for (int i = 0; i < n; ++i) {
      // Repeats the numbering of add_region(), so boundary edges can be compared with element
      // edges by node index.
      bdry.insert({base + i, base + (i + 1) % n});
      bdry_list.push_back({base + i, base + (i + 1) % n});
    }
    base += n;
  }
  std::set<std::pair<int, int>> undirected;
  for (auto [edge, count] : directed) {
    // An inner edge is walked once each way by its two elements. A count above 1 means two
    // elements lie on the same side, and an edge without a twin must be a boundary edge in its
    // given direction.
    if (count != 1) ++s.bad_edges;
    undirected.insert({std::min(edge.first, edge.second), std::max(edge.first, edge.second)});
    bool has_twin = directed.count({edge.second, edge.first}) > 0;
    if (!has_twin && !bdry.count(edge)) ++s.bad_edges;
  }
  for (const auto& b : bdry)
    if (!directed.count(b)) ++s.bad_edges;
  // A region without holes should give 1 and each hole lowers it by one: a single quadrilateral
  // gives 4 - 4 + 1 = 1. Nodes on no element raise the value.
  s.euler = mesh.num_nodes - static_cast<int>(undirected.size()) + mesh.num_elems;
  // Compares every element edge with every boundary edge, so the cost grows with the product of
  // both. An edge cutting through a slit counts once for each flank.
  for (const auto& ed : undirected)
    for (const auto& b : bdry_list)
      if (proper_cross(mesh.nodal_coord[ed.first], mesh.nodal_coord[ed.second],
                       mesh.nodal_coord[b.first], mesh.nodal_coord[b.second]))
        ++s.crossings;
  return s;
}

Mesh2dRun run_mesher(const Region2d& region, mshGenType kind, const mshQtreeParams* qt,
                     const mshMergeParams* mp, mshIntFunc map) {
  mshQtreeParams q{1.25f, 0.75f, 0};
  mshMergeParams m{1.6f, 1.8f};
  mshDisplayParams d{mshFalse, mshFalse, mshFalse};
  // Null arguments fall back to the defaults above, and the flag before map tells the mesher
  // whether a size function is given. This call has to come before add_region().
  msh_Init(kind, qt ? qt : &q, mp ? mp : &m, &d, map ? mshTrue : mshFalse, map);
  add_region(region);
  mshMesh mesh{};
  Mesh2dRun run;
  // On failure the run goes back with ok false and empty vectors.
  if (!msh_CreateMesh(&mesh)) return run;
  run.ok = true;
  // The arrays are copied before msh_Free() releases them.
  run.nodes.assign(mesh.nodal_coord, mesh.nodal_coord + mesh.num_nodes);
  run.elems.assign(mesh.elemconn, mesh.elemconn + mesh.num_elems);
  msh_Free(&mesh);
  return run;
}

Mesh2dStats run_stats(const Mesh2dRun& run, const Region2d& region) {
  // A view on the vectors of the run, which keep ownership, so it must not go to msh_Free(). The
  // casts only fit the pointer types; measuring reads and does not write. A failed run gives area
  // 0, area_error 1 and every boundary edge as bad.
  mshMesh m{static_cast<int>(run.nodes.size()), static_cast<int>(run.elems.size()),
            const_cast<mshPt*>(run.nodes.data()), const_cast<mshElemConn*>(run.elems.data())};
  return mesh2d_stats(m, region);
}

}  // namespace kt
