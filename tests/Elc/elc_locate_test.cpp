// Point location in a result mesh: k-d tree against scan, the choice among
// candidates, crack elements first, and the line fallback of shell models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "Elc/elc.h"
#include "Geo/kdtree.h"
#include "Utl/utl_mem.h"
#include "support/mrp_query_form.h"

namespace {

int shell_answer = 0;
int fake_state(int message, intptr_t, intptr_t) { return message == 11 ? shell_answer : 0; }

// The mates of a crack face: side 1 is the element after the one asked.
int fake_mates(elcElemInfo* fnd, int* fnd_idx, elcElemInfo* mate, int* mate_idx) {
  *mate = *fnd;
  *mate_idx = *fnd_idx;
  *fnd_idx += 1;
  return 1;
}

class ElcLocate : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { elc_Init(); }
  void SetUp() override {
    shell_answer = 0;
    elc_install_hooks(fake_state, nullptr);
  }
  void TearDown() override {
    elc_install_hooks(nullptr, nullptr);
    mrpFreeRep(m);
  }
  elcHandle* m = nullptr;

  struct Result {
    int found = 0;
    elcElemInfo elem{};
    int idx = -1;
    GeoPoint clst{-7, -7, -7};
    NatCoord nat{-7, -7, -7};
  };
  // Every location is asked both ways: with the element's record copied
  // and without, where the type and node count come from the location's
  // own records. Both give the same element, closest point and natural
  // coordinates to the bit, and the type and node count are the record's.
  Result locate(GeoPoint p, int crk_flag, int search_flag, float tol) {
    Result r;
    r.found = elc_find_element(p, m, &r.elem, &r.idx, &r.clst, &r.nat, &tol, crk_flag, search_flag);
    ElcFound at{-7, -7, -7, {-7, -7, -7}, {-7, -7, -7}};
    EXPECT_EQ(elc_locate_point(p, m, &tol, crk_flag, search_flag, &at), r.found);
    if (r.found) {
      EXPECT_EQ(at.idx, r.idx);
      EXPECT_EQ(at.elem_type, r.elem.elem_type);
      EXPECT_EQ(at.num_nodes, r.elem.num_nodes);
      EXPECT_EQ(std::memcmp(&at.clst, &r.clst, sizeof at.clst), 0);
      EXPECT_EQ(std::memcmp(&at.nat, &r.nat, sizeof at.nat), 0);
    } else {
      EXPECT_EQ(at.idx, -7);  // untouched
    }
    return r;
  }
  Result locate(GeoPoint p, int crk_flag, int search_flag) {
    return locate(p, crk_flag, search_flag, m->tol);
  }

  // The positions of the elements whose boxes lie within tol of p, in
  // element order.
  std::vector<int> boxes_near(GeoPoint p, float tol) {
    std::vector<int> idxs;
    for (int i = 0; i < m->num_elems; ++i) {
      const elcElemInfo& el = m->elem_info[i];
      if (p.x < el.min.x - tol || p.x > el.max.x + tol || p.y < el.min.y - tol ||
          p.y > el.max.y + tol || p.z < el.min.z - tol || p.z > el.max.z + tol)
        continue;
      idxs.push_back(i);
    }
    return idxs;
  }

  // The fold "a later candidate replaces the choice when it is as near and
  // at least as well inside" over every element whose box lies within tol,
  // in element order.
  Result fold(GeoPoint p, float tol) { return fold_over(p, boxes_near(p, tol)); }

  // What location with the tree answers: the same fold over the elements
  // of the boxes the tree gives, in the tree's order, or over every box
  // within tol when the tree gives none.
  Result tree_fold(GeoPoint p, float tol) {
    int n = 0;
    KDTreeData* found = nullptr;
    kdtree_point_query(m->kdtree, p, &tol, &n, &found);
    std::vector<int> idxs;
    for (int k = 0; k < n; ++k)
      for (int i = 0; i < m->num_elems; ++i)
        if (m->elem_info[i].elem_num == found[k].id) {
          idxs.push_back(i);
          break;
        }
    if (found) utl_free(found);
    return fold_over(p, n > 0 ? idxs : boxes_near(p, tol));
  }

  // The fold over the elements at the given positions, in that order.
  Result fold_over(GeoPoint p, const std::vector<int>& idxs) {
    Result r;
    FndElem best{};
    bool have = false;
    for (int i : idxs) {
      const elcElemInfo& el = m->elem_info[i];
      FndElem f;
      const int status = elem_class[el.elem_type].point_in_element(m, i, p, &f.clst, &f.clstNat);
      if (status <= 0) continue;
      const float dx = f.clst.x - p.x, dy = f.clst.y - p.y, dz = f.clst.z - p.z;
      f.dist = dx * dx + dy * dy + dz * dz;
      f.in_elem = status >= 3 ? status
                              : elem_class[el.elem_type].nat_coord_inside(f.clstNat.r, f.clstNat.s,
                                                                          f.clstNat.t);
      f.elem_idx = i;
      bool take = !have;
      if (have && f.dist <= best.dist) {
        switch (f.in_elem) {
          case 1:
          case 4: take = true; break;
          case 2: take = best.in_elem != 1 && best.in_elem != 4; break;
          case 3: take = best.in_elem == 3; break;
          default: break;
        }
      }
      if (!take) continue;
      const bool first = !have;
      best = f;
      have = true;
      if (!first && f.in_elem == 4 && f.dist == 0) break;
    }
    if (have) {
      r.found = 1;
      r.idx = best.elem_idx;
      r.clst = best.clst;
      r.nat = best.clstNat;
    }
    return r;
  }

  // The located element, closest point and natural coordinates against the
  // wanted ones, bit for bit (the element record too when asked).
  void expect_same(const Result& got, const Result& want, std::size_t q, float tol,
                   bool check_record) {
    ASSERT_EQ(got.found, want.found) << "point " << q << " tol " << tol;
    if (!want.found) return;
    EXPECT_EQ(got.idx, want.idx) << "point " << q << " tol " << tol;
    if (check_record) {
      EXPECT_EQ(got.elem.elem_num, m->elem_info[want.idx].elem_num) << "point " << q;
    }
    EXPECT_EQ(std::memcmp(&got.clst, &want.clst, sizeof want.clst), 0) << "point " << q;
    EXPECT_EQ(std::memcmp(&got.nat, &want.nat, sizeof want.nat), 0) << "point " << q;
  }

  // Location against the fold, bit for bit.
  void expect_fold(const std::vector<GeoPoint>& pts, std::initializer_list<float> tols) {
    for (std::size_t q = 0; q < pts.size(); ++q)
      for (float tol : tols) {
        const Result want = fold(pts[q], tol);
        expect_same(locate(pts[q], 0, 0, tol), want, q, tol, false);
        if (HasFatalFailure()) return;
      }
  }

  // Location with the tree against the fold over the tree's boxes, bit for
  // bit.
  void expect_tree_fold(const std::vector<GeoPoint>& pts, std::initializer_list<float> tols) {
    ASSERT_EQ(m->kdtree_created, 1);
    for (std::size_t q = 0; q < pts.size(); ++q)
      for (float tol : tols) {
        const Result want = tree_fold(pts[q], tol);
        expect_same(locate(pts[q], 0, 1, tol), want, q, tol, true);
        if (HasFatalFailure()) return;
      }
  }

  // Values of the field at a located point.
  void values_at(const Result& r, double* v) {
    double N[ELC_MAX_ELEM_NODES], rows[ELC_MAX_ELEM_NODES][ELC_MAX_VALUES];
    elem_class[r.elem.elem_type].shape_func(r.nat.r, r.nat.s, r.nat.t, N);
    for (int i = 0; i < r.elem.num_nodes; ++i)
      for (int j = 0; j < m->num_fvs_per_node; ++j)
        rows[i][j] = m->node_resp[r.elem.connectivity[i]].resp_value[j];
    elc_Interpolate(r.elem.num_nodes, rows, N, m->num_fvs_per_node, v);
  }
};

// Linear fields: interpolated exactly whichever element holds the point.
double field(double x, double y, double z, int j) {
  return j == 0 ? 1 + 2 * x - y + 0.5 * z : (j == 1 ? x - 3 * z : 0.25 * y);
}

bool in_band(const NatCoord& n) {
  return std::fabs(n.r) > 0.95 || std::fabs(n.s) > 0.95 || std::fabs(n.t) > 0.95;
}

TEST_F(ElcLocate, TreeAndScanAgreeInADistortedBrickGrid) {
  m = qform::grid(20, 0.5, 9, 3, field, 0.2, 5);
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> u(0.01f, 9.99f);
  int differing = 0;
  for (int k = 0; k < 10000; ++k) {
    GeoPoint p = {u(rng), u(rng), u(rng)};
    Result a = locate(p, 0, 1), b = locate(p, 0, 0);
    ASSERT_EQ(a.found, 1);
    ASSERT_EQ(b.found, 1);
    EXPECT_NEAR(a.clst.x, b.clst.x, 1e-5);
    EXPECT_NEAR(a.clst.y, b.clst.y, 1e-5);
    EXPECT_NEAR(a.clst.z, b.clst.z, 1e-5);
    double va[3], vb[3];
    values_at(a, va);
    values_at(b, vb);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(va[j], vb[j], 1e-5);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(va[j], field(p.x, p.y, p.z, j), 1e-4);
    if (a.idx != b.idx) {
      ++differing;
      EXPECT_TRUE(in_band(a.nat) && in_band(b.nat)) << "point " << k;
      continue;
    }
    EXPECT_NEAR(a.nat.r, b.nat.r, 1e-5);
    EXPECT_NEAR(a.nat.s, b.nat.s, 1e-5);
    EXPECT_NEAR(a.nat.t, b.nat.t, 1e-5);
    EXPECT_EQ(a.elem.elem_num, m->elem_info[a.idx].elem_num);
  }
  EXPECT_LT(differing, 1000);
}

// A wavy surface of k x k cells of size 1 at height lift: each cell one Q4
// (type 3) or two T3 (type 2), inner nodes moved at random in the plane.
elcHandle* wavy_surface(int k, float lift, unsigned seed) {
  const int nn = (k + 1) * (k + 1);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> jit(-0.2f, 0.2f);
  std::uniform_int_distribution<int> tri(0, 2);
  std::vector<int> split(static_cast<std::size_t>(k * k));
  int ne = 0;
  for (int& c : split) ne += (c = tri(rng) == 0) ? 2 : 1;
  elcHandle* s = qform::make(nn, ne, 0, 0);
  for (int j = 0; j <= k; ++j)
    for (int i = 0; i <= k; ++i) {
      const bool inner = i > 0 && i < k && j > 0 && j < k;
      const float x = i + (inner ? jit(rng) : 0.0f), y = j + (inner ? jit(rng) : 0.0f);
      elcNodeInfo& n = s->node_info[j * (k + 1) + i];
      n.node_num = j * (k + 1) + i + 1;
      n.coords = {x, y, lift + 0.3f * std::sin(0.7f * x) * std::cos(0.5f * y)};
    }
  int e = 0;
  for (int j = 0; j < k; ++j)
    for (int i = 0; i < k; ++i) {
      const int a = j * (k + 1) + i + 1, b = a + 1, c = b + k + 1, d = a + k + 1;
      if (split[static_cast<std::size_t>(j * k + i)]) {
        qform::set_element(s, e, e + 1, 2, {a, b, c});
        ++e;
        qform::set_element(s, e, e + 1, 2, {a, c, d});
      } else {
        qform::set_element(s, e, e + 1, 3, {a, b, c, d});
      }
      ++e;
    }
  qform::index(s);
  qform::build_tree(s);
  return s;
}

// The tree's candidates are measured on a copy of the mesh made when the
// tree is first searched: the answers are the mesh's own to the bit, and a
// new mesh with a new tree (here likely in the same memory) is copied anew.
TEST_F(ElcLocate, SurfaceAnswersFromTheTreeAreTheMeshsOwn) {
  for (float lift : {0.0f, 5.0f}) {
    mrpFreeRep(m);
    m = wavy_surface(12, lift, 7);
    std::mt19937 rng(31);
    std::uniform_int_distribution<int> pick(0, m->num_elems - 1);
    // Points of random elements at random natural coordinates.
    std::uniform_real_distribution<float> nat(0.02f, 0.98f);
    for (int k = 0; k < 2000; ++k) {
      const elcElemInfo& e = m->elem_info[pick(rng)];
      double r = nat(rng), s = nat(rng);
      if (e.elem_type == 2 && r + s > 1) r = 1 - r, s = 1 - s;
      if (e.elem_type == 3) r = 2 * r - 1, s = 2 * s - 1;
      double N[ELC_MAX_ELEM_NODES] = {};
      elem_class[e.elem_type].shape_func(r, s, 0, N);
      GeoPoint p{0, 0, 0};
      for (int i = 0; i < e.num_nodes; ++i) {
        const Elc3DVect& c = m->node_info[e.connectivity[i]].coords;
        p.x += static_cast<float>(N[i] * c.x);
        p.y += static_cast<float>(N[i] * c.y);
        p.z += static_cast<float>(N[i] * c.z);
      }
      Result t = locate(p, 0, 1);
      ASSERT_EQ(t.found, 1) << "point " << k;
      EXPECT_EQ(t.elem.elem_num, m->elem_info[t.idx].elem_num);
      EXPECT_EQ(t.elem.connectivity, m->elem_info[t.idx].connectivity);
      GeoPoint c{};
      NatCoord n{};
      ASSERT_GT(ClosestPointOnElement(m, t.idx, p, &c, &n), 0);
      EXPECT_EQ(std::memcmp(&c, &t.clst, sizeof c), 0) << "point " << k;
      EXPECT_EQ(std::memcmp(&n, &t.nat, sizeof n), 0) << "point " << k;
      EXPECT_NEAR(t.clst.z, p.z, 1e-4);
      Result scan = locate(p, 0, 0);
      ASSERT_EQ(scan.found, 1);
      EXPECT_NEAR(scan.clst.x, t.clst.x, 1e-4);
      EXPECT_NEAR(scan.clst.y, t.clst.y, 1e-4);
      EXPECT_NEAR(scan.clst.z, t.clst.z, 1e-4);
    }
  }
}

// Points where the choice is delicate: every node and the midpoints of an
// element's consecutive corners (ties of several elements), random points of the mesh's box and a little
// beyond it, and points just outside its sides (outside every leaf of the
// tree, within a tolerance of the side elements).
std::vector<GeoPoint> probe_points(const elcHandle* s, unsigned seed) {
  std::vector<GeoPoint> pts;
  Elc3DVect lo = s->node_info[0].coords, hi = lo;
  for (int n = 0; n < s->num_nodes; ++n) {
    const Elc3DVect& c = s->node_info[n].coords;
    pts.push_back({c.x, c.y, c.z});
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
  }
  for (int i = 0; i < s->num_elems; ++i) {
    const elcElemInfo& el = s->elem_info[i];
    const int corners = elem_class[el.elem_type].num_corners();
    for (int q = 0; q < corners; ++q) {
      const Elc3DVect& a = s->node_info[el.connectivity[q]].coords;
      const Elc3DVect& b = s->node_info[el.connectivity[(q + 1) % corners]].coords;
      pts.push_back({0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0.5f * (a.z + b.z)});
    }
  }
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(-0.05f, 1.05f);
  for (int q = 0; q < 600; ++q)
    pts.push_back({lo.x + u(rng) * (hi.x - lo.x), lo.y + u(rng) * (hi.y - lo.y),
                   lo.z + u(rng) * (hi.z - lo.z)});
  const float my = 0.5f * (lo.y + hi.y), mz = 0.5f * (lo.z + hi.z);
  for (float d : {0.01f, 0.05f, 0.1f}) {
    pts.push_back({lo.x - d, my, mz});
    pts.push_back({hi.x + d, my, mz});
  }
  return pts;
}

// With the k-d tree the candidates are the tree's boxes, measured from a
// copy of the mesh in tree order: the answer is the fold over those boxes
// on the mesh itself, to the bit, for surfaces (triangles and
// quadrilaterals) and solids; a point the tree gives no box for is
// answered from every box within the tolerance.
// Meshes searched with their k-d trees: surfaces (triangles and
// quadrilaterals, flat and lifted) and solids, more cells per side with
// larger `more`.
struct TreeMesh {
  const char* name;
  elcHandle* (*make)(int more);
};
const TreeMesh kTreeMeshes[] = {
    {"wavy surface", [](int more) { return wavy_surface(10 + 10 * more, 0.0f, 3); }},
    {"lifted wavy surface", [](int more) { return wavy_surface(7 + 2 * more, 40.0f, 11); }},
    {"brick grid", [](int more) { return qform::grid(4 + 2 * more, 1.0, 9, 1, field, 0.2, 3); }},
    {"tetrahedra", [](int more) { return qform::grid(2 + more, 1.0, 18, 1, field, 0.15, 4); }},
};

TEST_F(ElcLocate, TreeAnswersAreTheFoldOverTheTreesBoxes) {
  for (const TreeMesh& c : kTreeMeshes) {
    SCOPED_TRACE(c.name);
    mrpFreeRep(m);
    m = c.make(0);
    expect_tree_fold(probe_points(m, 21), {m->tol, 0.2f, 1.5f});
  }
  // Just outside a brick grid's face, within tol of it: the bricks touch
  // along every axis, so no cut divides them and the tree is one leaf,
  // whose boxes are all tested against the point; the located point is the
  // fold's.
  mrpFreeRep(m);
  m = qform::grid(3, 1.0, 9, 1, field);
  const GeoPoint out{-0.02f, 1.5f, 1.5f};
  const float tol = 0.2f;
  int n = 0;
  KDTreeData* found = nullptr;
  kdtree_point_query(m->kdtree, out, &tol, &n, &found);
  if (found) utl_free(found);
  EXPECT_GT(n, 0);
  const Result r = locate(out, 0, 1, tol);
  ASSERT_EQ(r.found, 1);
  const Result want = fold(out, tol);
  ASSERT_EQ(want.found, 1);
  EXPECT_EQ(r.idx, want.idx);
  EXPECT_EQ(std::memcmp(&r.clst, &want.clst, sizeof want.clst), 0);
  EXPECT_NEAR(r.clst.x, 0.0f, 1e-5);
  EXPECT_NEAR(r.clst.y, 1.5f, 1e-5);
}

// A mesh of about 64,000 elements: the location index's records and
// its copy of the node coordinates pass 2 MB each and lie on huge pages.
// Points all over it, at the first and the last elements of the arrays
// too (about where their huge pages start and end), are answered as the
// fold over the tree's boxes, to the bit.
TEST_F(ElcLocate, ALargeIndexAnswersAsTheFoldOverTheTreesBoxes) {
  constexpr int kCells = 220;
  m = wavy_surface(kCells, 0.0f, 5);
  ASSERT_GT(m->num_elems, 60000);
  std::vector<GeoPoint> pts;
  auto centre = [&](int i) {
    const elcElemInfo& e = m->elem_info[i];
    GeoPoint c{0, 0, 0};
    for (int k = 0; k < e.num_nodes; ++k) {
      const Elc3DVect& p = m->node_info[e.connectivity[k]].coords;
      c = {c.x + p.x / e.num_nodes, c.y + p.y / e.num_nodes, c.z + p.z / e.num_nodes};
    }
    return c;
  };
  for (int i = 0; i < 20; ++i) pts.push_back(centre(i));
  for (int i = m->num_elems - 60; i < m->num_elems; ++i) pts.push_back(centre(i));
  const Elc3DVect& far = m->node_info[m->num_nodes - 1].coords;
  pts.push_back({far.x, far.y, far.z});
  std::mt19937 rng(17);
  std::uniform_real_distribution<float> u(0.0f, float(kCells)), w(-0.3f, 0.3f);
  for (int q = 0; q < 200; ++q) pts.push_back({u(rng), u(rng), w(rng)});
  expect_tree_fold(pts, {m->tol, 0.5f});
}

// A wavy surface of k x k unit cells over a grid of nodes at half cells,
// each cell by kind: an eight-node quadrilateral (Q8, type 5), two
// triangles, a four-node quadrilateral, or a quadrilateral with a line
// element (L2, measured on the mesh itself) along its lower side.
elcHandle* mixed_surface(int k) {
  const int side = 2 * k + 1;
  auto kind = [](int i, int j) { return (7 * i + 3 * j) % 4; };
  int ne = 0;
  for (int j = 0; j < k; ++j)
    for (int i = 0; i < k; ++i) ne += kind(i, j) % 2 == 1 ? 2 : 1;
  elcHandle* s = qform::make(side * side, ne, 0, 0);
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) {
      elcNodeInfo& n = s->node_info[j * side + i];
      n.node_num = j * side + i + 1;
      const float x = 0.5f * float(i), y = 0.5f * float(j);
      n.coords = {x, y, 0.3f * std::sin(0.7f * x) * std::cos(0.5f * y)};
    }
  auto node = [&](int i, int j) { return j * side + i + 1; };
  int e = 0;
  for (int j = 0; j < k; ++j)
    for (int i = 0; i < k; ++i) {
      const int x = 2 * i, y = 2 * j;
      const int a = node(x, y), b = node(x + 2, y), c = node(x + 2, y + 2), d = node(x, y + 2);
      switch (kind(i, j)) {
        case 0:
          qform::set_element(s, e, e + 1, 5,
                             {a, node(x + 1, y), b, node(x + 2, y + 1), c, node(x + 1, y + 2), d,
                              node(x, y + 1)});
          break;
        case 1:
          qform::set_element(s, e, e + 1, 2, {a, b, c});
          ++e;
          qform::set_element(s, e, e + 1, 2, {a, c, d});
          break;
        default:
          qform::set_element(s, e, e + 1, 3, {a, b, c, d});
          if (kind(i, j) == 3) {
            ++e;
            qform::set_element(s, e, e + 1, 1, {a, b});
          }
          break;
      }
      ++e;
    }
  EXPECT_EQ(e, ne);
  qform::index(s);
  qform::build_tree(s);
  return s;
}

// The copy of the node coordinates gives every slot room for the largest
// copied element (eight nodes here): triangles, quadrilaterals and lines
// (which have no copy) among the eight-node elements are answered as the
// fold over the tree's boxes, to the bit, also on a mesh whose copy
// passes 2 MB.
TEST_F(ElcLocate, ACopyWithRoomForTheLargestElementAnswersAsTheFold) {
  for (int k : {9, 130}) {
    SCOPED_TRACE(k);
    mrpFreeRep(m);
    m = mixed_surface(k);
    const std::vector<GeoPoint> all = probe_points(m, 29);
    // On the large mesh every 97th point, nodes and sides all over it.
    std::vector<GeoPoint> pts;
    for (std::size_t q = 0; q < all.size(); q += k > 9 ? 97 : 1) pts.push_back(all[q]);
    expect_tree_fold(pts, {m->tol, 0.4f});
  }
}

// One element of every type with a class, each with nodes of its own at
// its natural coordinates, moved 4 apart along x, in a mesh with its tree:
// location keeps each element's type and node count in a record of its
// own (a byte each) and takes its class from the type. Each element's
// centre (the mean of its nodes' natural coordinates, inside every type)
// is located in that element, with the type and node count of its record,
// among elements of every type, copied or measured on the mesh itself.
TEST_F(ElcLocate, EveryTypeIsReadBackFromTheLocationRecords) {
  std::vector<int> types;
  int nn = 0;
  for (int t = 0; t < ELC_NUM_TYPES; ++t) {
    const ElementClass* cls = elc_class_of(t);
    if (cls == nullptr || cls->num_nodes() > ELC_MAX_ELEM_NODES) continue;
    types.push_back(t);
    nn += cls->num_nodes();
  }
  // Lines, triangles, quadrilaterals and solids of each kind, up to the
  // twenty-node brick and the type with the largest code.
  ASSERT_GE(types.size(), 14u);
  ASSERT_EQ(types.back(), ELC_NUM_TYPES - 1);
  ASSERT_NE(std::find(types.begin(), types.end(), 10), types.end());
  const int ne = static_cast<int>(types.size());
  m = qform::make(nn, ne, 0, 0);
  std::vector<GeoPoint> centre(types.size());
  int node = 0;
  for (int e = 0; e < ne; ++e) {
    const ElementClass* cls = elc_class_of(types[std::size_t(e)]);
    const int k = cls->num_nodes();
    const float shift = 4.0f * float(e);
    double sum[3] = {0, 0, 0};
    elcElemInfo& el = m->elem_info[e];
    qform::set_element(m, e, e + 1, types[std::size_t(e)], {});
    el.num_nodes = k;
    el.connectivity = static_cast<int*>(utl_calloc(unsigned(k), sizeof(int)));
    for (int i = 0; i < k; ++i, ++node) {
      double r = 0, s = 0, t = 0;
      ASSERT_EQ(cls->nat_coord_at_node(i, &r, &s, &t), 1);
      m->node_info[node].node_num = node + 1;
      m->node_info[node].coords = {float(r) + shift, float(s), float(t)};
      el.connectivity[i] = node + 1;
      sum[0] += r, sum[1] += s, sum[2] += t;
    }
    centre[std::size_t(e)] = {float(sum[0] / k) + shift, float(sum[1] / k), float(sum[2] / k)};
  }
  qform::index(m);
  qform::build_tree(m);
  for (int e = 0; e < ne; ++e) {
    SCOPED_TRACE(etype_table[types[std::size_t(e)]].type);
    ASSERT_TRUE(elc_elem_usable(m, e));
    // locate checks the type and node count against the record.
    const Result r = locate(centre[std::size_t(e)], 0, 1, 0.1f);
    ASSERT_EQ(r.found, 1);
    EXPECT_EQ(r.idx, e);
    EXPECT_EQ(r.elem.elem_type, types[std::size_t(e)]);
  }
}

// Box sets for the tree point location takes its candidates from: spread
// in space, flat (a plate's thickness), crowded into a corner with a few
// far away, long and thin across each other, with NaN and infinite
// coordinates, all alike (a tree of one leaf), the boxes of mesh s's
// elements with boxes of no element among them, and a plate's squares
// edge to edge (each point's cell listing several leaves, a few cells
// more than most).
std::vector<KDTreeData> box_set(int kind, unsigned seed, const elcHandle* s) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  std::vector<KDTreeData> boxes;
  auto add = [&](float x, float y, float z, float dx, float dy, float dz) {
    const int id = static_cast<int>(boxes.size()) + 1;
    boxes.push_back({id, {x, y, z}, {x + dx, y + dy, z + dz}});
  };
  const float inf = HUGE_VALF, nan = std::nanf("");
  for (int i = 0; i < 700; ++i) {
    const float x = u(rng), y = u(rng), z = u(rng), d = 0.01f + 0.05f * u(rng);
    switch (kind) {
      case 0: add(x, y, z, d, 0.5f * d, 2 * d); break;
      case 1: add(x, y, 0.0f, d, d, 0.0f); break;
      case 2:
        if (i % 10 == 0) add(x * 100, y * 100, z, d, d, d);
        else add(x * 1e-3f, y * 1e-3f, z * 1e-3f, d * 1e-3f, d * 1e-3f, d * 1e-3f);
        break;
      case 3:
        if (i % 2) add(x, y, z, 0.6f, d * 0.1f, d * 0.1f);
        else add(x, y, z, d * 0.1f, 0.6f, d * 0.1f);
        break;
      case 4: {
        const float odd[4] = {nan, inf, -inf, 0.0f};
        add(x, y, z, d, d, d);
        if (i % 7 == 0) boxes.back().min.y = odd[(i / 7) % 4];
        if (i % 11 == 0) boxes.back().max.x = odd[(i / 11) % 4];
        break;
      }
      case 5: add(0.25f, 0.5f, 0.75f, 0.1f, 0.1f, 0.1f); break;
      case 7: {
        const float side = 1.0f / 26.0f;
        add(float(i % 26) * side, float(i / 26) * side, 0.0f, side, side, 0.0f);
        break;
      }
      default:
        if (i < s->num_elems) {
          const elcElemInfo& e = s->elem_info[i];
          boxes.push_back({e.elem_num, {e.min.x, e.min.y, e.min.z}, {e.max.x, e.max.y, e.max.z}});
        } else if (i % 3 == 0) {
          add(x * 4, y * 4, 0.0f, d, d, d);
          boxes.back().id = 100000 + i;
        }
        break;
    }
  }
  return boxes;
}

// Points to ask the tree at: every box corner and centre (the bounds of
// the leaves are such corners), random points over and a little beyond
// the boxes' span, and NaN and infinite coordinates.
std::vector<GeoPoint> box_probes(const std::vector<KDTreeData>& boxes, unsigned seed) {
  std::vector<GeoPoint> pts;
  float lo[3] = {HUGE_VALF, HUGE_VALF, HUGE_VALF}, hi[3] = {-HUGE_VALF, -HUGE_VALF, -HUGE_VALF};
  for (const KDTreeData& b : boxes) {
    pts.push_back(b.min);
    pts.push_back(b.max);
    pts.push_back({b.min.x, b.max.y, b.min.z});
    pts.push_back({0.5f * (b.min.x + b.max.x), 0.5f * (b.min.y + b.max.y), 0.5f * (b.min.z + b.max.z)});
    const float c[6] = {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z};
    for (int k = 0; k < 6; ++k)
      if (std::isfinite(c[k])) lo[k % 3] = std::min(lo[k % 3], c[k]), hi[k % 3] = std::max(hi[k % 3], c[k]);
  }
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(-0.1f, 1.1f);
  for (int q = 0; q < 3000; ++q)
    pts.push_back({lo[0] + u(rng) * (hi[0] - lo[0]), lo[1] + u(rng) * (hi[1] - lo[1]),
                   lo[2] + u(rng) * (hi[2] - lo[2])});
  const float inf = HUGE_VALF, nan = std::nanf("");
  for (float odd : {nan, inf, -inf}) {
    pts.push_back({odd, 0.5f, 0.5f});
    pts.push_back({0.5f, 0.5f, odd});
  }
  return pts;
}

// Point location reads the tree's candidates from an index of its own
// (made with the copy of the mesh): the same slots in the same order as the
// tree's walk gives them, for every point and tolerance, over the meshes'
// own trees (whose boxes are their elements') and trees of awkward box
// sets put in place of a mesh's own.
TEST_F(ElcLocate, TreeCandidatesAreTheWalksSlots) {
  auto expect_walks_slots = [&](const std::vector<GeoPoint>& pts) {
    std::vector<int> got, want;
    std::size_t seen = 0;
    for (std::size_t q = 0; q < pts.size(); ++q)
      for (float tol : {0.0f, 0.01f, 0.3f}) {
        elc_tree_slots(m, pts[q], tol, &got);
        kdtree_point_query_slots(m->kdtree, pts[q], &tol, &want);
        ASSERT_EQ(got, want) << "point " << q << " (" << pts[q].x << ", " << pts[q].y << ", "
                             << pts[q].z << ") tol " << tol;
        seen += want.size();
      }
    EXPECT_GT(seen, pts.size());
  };
  for (const TreeMesh& mesh : kTreeMeshes) {
    SCOPED_TRACE(mesh.name);
    mrpFreeRep(m);
    m = mesh.make(1);
    expect_walks_slots(probe_points(m, 29));
    if (HasFatalFailure()) return;
  }
  const char* kinds[] = {"spread", "flat", "crowded in a corner", "long and thin",
                         "NaN and infinite coordinates", "all alike",
                         "the mesh's boxes and boxes of no element", "a plate's squares"};
  mrpFreeRep(m);
  m = wavy_surface(12, 0.0f, 1);
  for (int kind = 0; kind < 8; ++kind) {
    SCOPED_TRACE(kinds[kind]);
    std::vector<KDTreeData> boxes = box_set(kind, 40u + unsigned(kind), m);
    const std::vector<GeoPoint> pts = box_probes(boxes, 60u + unsigned(kind));
    kdtree_free(m->kdtree);
    m->kdtree = nullptr;
    kdtree_create(static_cast<int>(boxes.size()), boxes.data(), 4, &m->kdtree);
    m->kdtree_created = 1;
    expect_walks_slots(pts);
    if (HasFatalFailure()) return;
  }
}

// Gives a mesh response entries: nv values at every node when nv > 0, and
// with ne > 0 element entries of which every second one holds ne values
// at each of its nodes (the others none).
void add_responses(elcHandle* s, int nv, int ne) {
  if (nv > 0) {
    s->num_fvs_per_node = nv;
    s->node_resp = static_cast<elcNodeResp*>(
        utl_calloc(static_cast<unsigned>(s->num_nodes), sizeof(elcNodeResp)));
    for (int n = 0; n < s->num_nodes; ++n) {
      elcNodeResp& r = s->node_resp[n];
      r.node_num = s->node_info[n].node_num;
      r.real_resp = 1;
      r.resp_value = static_cast<float*>(utl_calloc(static_cast<unsigned>(nv), sizeof(float)));
      for (int j = 0; j < nv; ++j) r.resp_value[j] = static_cast<float>(n + j);
    }
  }
  if (ne > 0) {
    s->num_fvs_per_elem = ne;
    s->elem_resp = static_cast<elcElemResp*>(
        utl_calloc(static_cast<unsigned>(s->num_elems), sizeof(elcElemResp)));
    for (int i = 0; i < s->num_elems; i += 2) {
      elcElemResp& r = s->elem_resp[i];
      r.elem_num = s->elem_info[i].elem_num;
      r.num_nodes = s->elem_info[i].num_nodes;
      r.real_resp = 1;
      r.resp_value = static_cast<float**>(
          utl_calloc(static_cast<unsigned>(r.num_nodes), sizeof(float*)));
      for (int k = 0; k < r.num_nodes; ++k)
        r.resp_value[k] = static_cast<float*>(utl_calloc(static_cast<unsigned>(ne), sizeof(float)));
    }
  }
}

// Location asks ahead for the response entries of the element it is likely
// to find: the answers are the fold over the tree's boxes whichever entries
// the mesh carries.
TEST_F(ElcLocate, TreeAnswersDoNotDependOnResponseEntries) {
  struct Case {
    const char* name;
    int node_values, elem_values;
  };
  const Case cases[] = {
      {"no responses", 0, 0},
      {"node values only", 2, 0},
      {"element values only, every second element", 0, 3},
      {"node and element values", 3, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mrpFreeRep(m);
    m = wavy_surface(9, 0.0f, 5);
    add_responses(m, c.node_values, c.elem_values);
    expect_tree_fold(probe_points(m, 23), {m->tol, 0.2f, 1.5f});
  }
}

// Moves every node of the mesh in place by (dx, dy, dz), sets the element
// boxes anew and makes a new tree: the same arrays, counts and (often) the
// same tree memory, other coordinates.
void move_in_place(elcHandle* s, float dx, float dy, float dz) {
  for (int n = 0; n < s->num_nodes; ++n) {
    Elc3DVect& c = s->node_info[n].coords;
    c = {c.x + dx, c.y + dy, c.z + dz};
  }
  for (int i = 0; i < s->num_elems; ++i) {
    elcElemInfo& e = s->elem_info[i];
    e.min = e.max = s->node_info[e.connectivity[0]].coords;
    for (int k = 1; k < e.num_nodes; ++k) {
      const Elc3DVect& c = s->node_info[e.connectivity[k]].coords;
      e.min = {std::min(e.min.x, c.x), std::min(e.min.y, c.y), std::min(e.min.z, c.z)};
      e.max = {std::max(e.max.x, c.x), std::max(e.max.y, c.y), std::max(e.max.z, c.z)};
    }
  }
  kdtree_free(s->kdtree);
  s->kdtree = nullptr;
  qform::build_tree(s);
}

// The copy read by location belongs to one tree of one mesh: a mesh whose
// nodes moved and whose tree was made again in place, a mesh freed and
// made again with other nodes, and meshes queried in turn are each
// answered from their own nodes; a copy of the mesh's record (the same
// arrays and tree) answers as the mesh does.
TEST_F(ElcLocate, LocationReadsNoOtherMeshsCopy) {
  m = wavy_surface(8, 0.0f, 9);
  const std::vector<GeoPoint> before = probe_points(m, 4);
  expect_tree_fold(before, {m->tol});
  // Moved in place: the old answers would lie 3 below the new surface.
  move_in_place(m, 0.0f, 0.0f, 3.0f);
  std::vector<GeoPoint> moved;
  for (const GeoPoint& p : before) moved.push_back({p.x, p.y, p.z + 3.0f});
  expect_tree_fold(moved, {m->tol});
  for (int q = 0; q < m->num_nodes; ++q) {
    const Result r = locate(moved[static_cast<std::size_t>(q)], 0, 1);
    ASSERT_EQ(r.found, 1);
    EXPECT_NEAR(r.clst.z, moved[static_cast<std::size_t>(q)].z, 1e-5) << "node " << q;
  }
  // Freed and made again of the same size with other nodes (likely in the
  // memory just freed).
  mrpFreeRep(m);
  m = wavy_surface(8, -2.0f, 10);
  expect_tree_fold(probe_points(m, 5), {m->tol});
  // Three meshes in turn, more than the copies kept at once.
  elcHandle* own = m;
  elcHandle* others[2] = {wavy_surface(5, 1.0f, 12), qform::grid(3, 1.0, 9, 1, field, 0.2, 6)};
  for (int round = 0; round < 2; ++round)
    for (elcHandle* s : {own, others[0], own, others[1], others[0]}) {
      m = s;
      expect_tree_fold(probe_points(m, 6 + round), {m->tol});
    }
  m = own;
  for (elcHandle* s : others) mrpFreeRep(s);
  // A copy of the record: the same answers.
  elcHandle view = *m;
  view.crk_index = nullptr;
  view.crk_index_free = nullptr;
  for (const GeoPoint& p : probe_points(m, 8)) {
    const Result want = locate(p, 0, 1);
    Result got;
    float tol = m->tol;
    got.found = elc_find_element(p, &view, &got.elem, &got.idx, &got.clst, &got.nat, &tol, 0, 1);
    ASSERT_EQ(got.found, want.found);
    if (!want.found) continue;
    EXPECT_EQ(got.idx, want.idx);
    EXPECT_EQ(std::memcmp(&got.clst, &want.clst, sizeof want.clst), 0);
  }
}

TEST_F(ElcLocate, ASharedNodePicksTheSecondCandidateAtTheNode) {
  m = qform::grid(2, 1.0, 9, 1, field);
  Result r = locate({1, 1, 1}, 0, 0);
  ASSERT_EQ(r.found, 1);
  EXPECT_EQ(r.idx, 1);
  EXPECT_EQ(r.clst.x, 1);
  EXPECT_EQ(r.clst.z, 1);
  // The node of element 1 (cell x 1..2, y 0..1, z 0..1) at (1, 1, 1).
  EXPECT_EQ(r.nat.r, -1);
  EXPECT_EQ(r.nat.s, 1);
  EXPECT_EQ(r.nat.t, 1);
}

TEST_F(ElcLocate, InsideElementBeatsTheBandAndFacePointsOfNeighbours) {
  m = qform::grid(2, 1.0, 9, 1, field);
  // Just inside element 0 across its face x = 1 from element 1: the band
  // of element 0 beats the face point of element 1 that comes later.
  Result r = locate({0.999f, 0.5f, 0.5f}, 0, 0);
  ASSERT_EQ(r.found, 1);
  EXPECT_EQ(r.idx, 0);
  EXPECT_NEAR(r.nat.r, 0.998, 1e-4);
  // Outside the mesh by less than tol: a face point, status 3.
  r = locate({0.5f, 0.5f, 2.0f + 0.5f * m->tol}, 0, 1);
  ASSERT_EQ(r.found, 1);
  EXPECT_NEAR(r.clst.z, 2, 1e-5);
  // Farther than tol: nothing.
  r = locate({0.5f, 0.5f, 2.0f + 2 * m->tol}, 0, 1);
  EXPECT_EQ(r.found, 0);
  EXPECT_EQ(r.idx, -1);
  EXPECT_EQ(r.clst.x, -7);
}

TEST_F(ElcLocate, OfTwoElementsHoldingThePointTheLaterWins) {
  m = qform::grid(1, 1.0, 9, 1, field);
  elcElemInfo twin = m->elem_info[0];
  mrpFreeRep(m);
  m = qform::make(8, 2, 0, 0);
  elcHandle* g = qform::grid(1, 1.0, 9, 0, field);
  for (int i = 0; i < 8; ++i) m->node_info[i] = g->node_info[i];
  for (int e = 0; e < 2; ++e) {
    m->elem_info[e] = twin;
    m->elem_info[e].elem_num = e + 1;
    m->elem_info[e].connectivity = static_cast<int*>(utl_calloc(8, sizeof(int)));
    for (int k = 0; k < 8; ++k) m->elem_info[e].connectivity[k] = g->elem_info[0].connectivity[k];
  }
  mrpFreeRep(g);
  m->tol = 0.1f;
  Result r = locate({0.5f, 0.4f, 0.3f}, 0, 0);
  ASSERT_EQ(r.found, 1);
  EXPECT_EQ(r.idx, 1);
  EXPECT_NEAR(r.nat.s, -0.2, 1e-5);
}

TEST_F(ElcLocate, ElementsThatCannotBeSearchedOrLookedUpAreSkipped) {
  m = qform::grid(2, 1.0, 9, 1, field);
  // Element 0 renumbered after the tree was built: its tree entry finds no
  // element, the neighbour across the shared face is still evaluated.
  m->elem_info[0].elem_num = 999;
  Result r = locate({1.0f, 0.5f, 0.5f}, 0, 1);
  ASSERT_EQ(r.found, 1);
  EXPECT_EQ(r.idx, 1);
  m->elem_info[0].elem_num = 1;
  // A point of element 0 close to its neighbour 1.
  GeoPoint p = {0.98f, 0.5f, 0.5f};
  ASSERT_EQ(locate(p, 0, 0).idx, 0);
  // A type without a class, a wrong node count, a node that is not there.
  struct Bad {
    int type, nodes, node0;
  };
  const Bad bad[] = {{14, 8, 0}, {ELC_NUM_TYPES, 8, 0}, {-1, 8, 0}, {10, 8, 0}, {9, 8, -1},
                     {9, 8, 1 << 20}};
  elcElemInfo keep = m->elem_info[0];
  int keep0 = keep.connectivity[0];
  for (const Bad& b : bad) {
    m->elem_info[0].elem_type = b.type;
    m->elem_info[0].num_nodes = b.nodes;
    m->elem_info[0].connectivity[0] = b.node0 == 0 ? keep0 : b.node0;
    Result s = locate(p, 0, 0);
    ASSERT_EQ(s.found, 1);
    EXPECT_EQ(s.idx, 1);
  }
  m->elem_info[0] = keep;
  m->elem_info[0].connectivity[0] = keep0;
}

TEST_F(ElcLocate, LineFallbackOnlyWithShellTopology) {
  // Three lines away from a square: the nearest in range wins, projections
  // are not clamped, lines whose parameter is out of range do not count.
  m = qform::make(10, 4, 0, 0);
  const float xyz[10][3] = {{0, 0, 0},  {1, 0, 0},  {1, 1, 0},   {0, 1, 0},  {10, 0, 0},
                            {11, 0, 0}, {10, 5, 0}, {11, 5, 0},  {20, 3, 0}, {21, 3, 0}};
  for (int i = 0; i < 10; ++i) m->node_info[i] = {i + 1, {xyz[i][0], xyz[i][1], xyz[i][2]}};
  qform::set_element(m, 0, 1, 3, {1, 2, 3, 4});
  qform::set_element(m, 1, 2, 1, {5, 6});
  qform::set_element(m, 2, 3, 1, {7, 8});
  qform::set_element(m, 3, 4, 1, {9, 10});
  qform::index(m);
  const GeoPoint p = {11.03f, 2.0f, 0};
  Result r = locate(p, 0, 0, 0.01f);
  EXPECT_EQ(r.found, 0);
  EXPECT_EQ(r.clst.x, -7);
  shell_answer = 1;
  r = locate(p, 0, 0, 0.01f);
  ASSERT_EQ(r.found, 1);
  EXPECT_EQ(r.idx, 1);
  EXPECT_NEAR(r.nat.r, 1.03, 1e-5);
  EXPECT_EQ(r.nat.s, 0);
  EXPECT_NEAR(r.clst.x, 11.03, 1e-5);
  EXPECT_EQ(r.clst.y, 0);
  // Out of range of every line.
  EXPECT_EQ(locate({30, 2, 0}, 0, 0, 0.01f).found, 0);
  // A line of one node twice is not a line.
  m->elem_info[1].connectivity[1] = m->elem_info[1].connectivity[0];
  r = locate(p, 0, 0, 0.01f);
  ASSERT_EQ(r.found, 1);
  EXPECT_EQ(r.idx, 2);
}

TEST_F(ElcLocate, FlaggedCrackElementsAreSearchedFirst) {
  // Two bricks and a crack face (Q4) in the plane x = 1 between them.
  m = qform::grid(2, 1.0, 9, 1, field);
  const int ne = m->num_elems;
  m->elem_info = static_cast<elcElemInfo*>(
      utl_realloc(m->elem_info, static_cast<unsigned>(ne + 1) * sizeof(elcElemInfo)));
  m->num_elems = ne + 1;
  elcElemInfo& face = m->elem_info[ne];
  face = elcElemInfo{};
  face.elem_num = ne + 1;
  face.elem_type = 3;
  face.num_nodes = 4;
  face.connectivity = static_cast<int*>(utl_calloc(4, sizeof(int)));
  // Nodes of the brick lattice (3 x 3 x 3, x fastest) at x = 1.
  const int quad[4] = {1, 4, 13, 10};
  for (int k = 0; k < 4; ++k) face.connectivity[k] = quad[k];
  face.min = {1, 0, 0};
  face.max = {1, 1, 1};
  m->num_crk_elems = 1;
  m->crk_elems = static_cast<int*>(utl_calloc(1, sizeof(int)));
  m->crk_elem_flags = static_cast<int*>(utl_calloc(1, sizeof(int)));
  m->crk_elems[0] = ne;
  m->crk_elem_flags[0] = 3;

  const GeoPoint p = {1.0f + 0.5f * m->tol, 0.5f, 0.5f};
  Result r = locate(p, 3, 1);
  ASSERT_EQ(r.found, 1);
  EXPECT_EQ(r.idx, ne);
  EXPECT_EQ(locate(p, 4, 1).idx, 1);  // other flag: the tree
  EXPECT_EQ(locate(p, 0, 0).idx, 1);
  // Away from the crack face's box the ordinary search runs.
  EXPECT_EQ(locate({0.5f, 0.5f, 0.5f}, 3, 1).idx, 0);
  // A flagged crack element whose search fails keeps tree and scan out.
  face.elem_type = 7;
  EXPECT_EQ(locate(p, 3, 1).found, 0);
  EXPECT_EQ(locate(p, 3, 0).found, 0);
  face.elem_type = 3;

  // Flag 2 asks the analysis model for the mates: without them nothing,
  // with them the element on side 1.
  m->crk_elem_flags[0] = 2;
  m->crk_elems[0] = 0;
  EXPECT_EQ(locate({0.5f, 0.5f, 0.5f}, 2, 1).found, 0);
  elc_install_hooks(fake_state, fake_mates);
  r = locate({0.5f, 0.5f, 0.5f}, 2, 1);
  ASSERT_EQ(r.found, 1);
  EXPECT_EQ(r.idx, 1);
}

}  // namespace

namespace {

// Every brick of a grid has a copy after the bricks, and the copies are the
// crack elements, flagged 3 and 4 in turn: a point is found in the copy of
// its brick when the copy carries the flag asked, else in the brick itself
// (the crack elements have no candidate, the tree answers). Changing the
// crack lists changes the answers.
TEST_F(ElcLocate, ManyCrackElementsAnswerByTheirLists) {
  m = qform::grid(8, 1.0, 9, 1, field);
  const int ne = m->num_elems;
  m->elem_info = static_cast<elcElemInfo*>(
      utl_realloc(m->elem_info, static_cast<unsigned>(2 * ne) * sizeof(elcElemInfo)));
  for (int i = 0; i < ne; ++i) {
    elcElemInfo& c = m->elem_info[ne + i];
    c = m->elem_info[i];
    c.elem_num = ne + i + 1;
    c.connectivity = static_cast<int*>(utl_calloc(static_cast<unsigned>(c.num_nodes), sizeof(int)));
    for (int k = 0; k < c.num_nodes; ++k) c.connectivity[k] = m->elem_info[i].connectivity[k];
  }
  m->num_elems = 2 * ne;
  m->num_crk_elems = ne;
  m->crk_elems = static_cast<int*>(utl_calloc(static_cast<unsigned>(ne), sizeof(int)));
  m->crk_elem_flags = static_cast<int*>(utl_calloc(static_cast<unsigned>(ne), sizeof(int)));
  for (int i = 0; i < ne; ++i) {
    m->crk_elems[i] = ne + i;
    m->crk_elem_flags[i] = i % 2 ? 3 : 4;
  }
  // The brick holding p (boxes are the grid's cells).
  auto brick_of = [&](GeoPoint p) {
    for (int i = 0; i < ne; ++i) {
      const elcElemInfo& e = m->elem_info[i];
      if (p.x > e.min.x && p.x < e.max.x && p.y > e.min.y && p.y < e.max.y && p.z > e.min.z &&
          p.z < e.max.z)
        return i;
    }
    return -1;
  };
  // Points farther than the tolerance from every cell face.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(0.0f, 8.0f);
  std::vector<GeoPoint> pts;
  while (pts.size() < 300) {
    GeoPoint p = {u(rng), u(rng), u(rng)};
    bool near_face = false;
    for (float c : {p.x, p.y, p.z})
      near_face = near_face || std::fabs(c - std::round(c)) < m->tol + 0.01f;
    if (!near_face) pts.push_back(p);
  }
  for (std::size_t k = 0; k < pts.size(); ++k) {
    const GeoPoint& p = pts[k];
    const int b = brick_of(p);
    ASSERT_GE(b, 0);
    const int flag = m->crk_elem_flags[b], other = 7 - flag;
    EXPECT_EQ(locate(p, flag, 1).idx, ne + b);
    EXPECT_EQ(locate(p, other, 1).idx, b);
    // A tolerance reaching every crack element: all are tried, the copy
    // holding the point wins.
    if (k % 20 == 0) {
      EXPECT_EQ(locate(p, flag, 1, 100.0f).idx, ne + b);
    }
  }
  // Every copy flagged 3.
  for (int i = 0; i < ne; ++i) m->crk_elem_flags[i] = 3;
  for (const GeoPoint& p : pts) EXPECT_EQ(locate(p, 3, 1).idx, ne + brick_of(p));
  // Two entries swap their elements: each copy is still found, through the
  // other entry; an entry naming a copy away from the point gives no
  // candidate and the brick itself answers.
  const int b0 = brick_of(pts[0]), b1 = brick_of(pts[1]);
  ASSERT_NE(b0, b1);
  std::swap(m->crk_elems[b0], m->crk_elems[b1]);
  EXPECT_EQ(locate(pts[0], 3, 1).idx, ne + b0);
  EXPECT_EQ(locate(pts[1], 3, 1).idx, ne + b1);
  m->crk_elem_flags[b1] = 4;  // the entry now naming b0's copy
  EXPECT_EQ(locate(pts[0], 3, 1).idx, b0);
  EXPECT_EQ(locate(pts[1], 3, 1).idx, ne + b1);
}

// The choice among candidates is the fold "a later candidate replaces the
// choice when it is as near and at least as well inside" over every
// element whose box lies within tol, in element order. On a warped sheet
// of quadrilaterals and triangles with a tolerance reaching a few cells,
// the location answers what that fold over all of them answers, bit for
// bit: at nodes and edge midpoints (ties of several elements) and at
// points off the sheet.
TEST_F(ElcLocate, SurfaceChoiceIsTheFoldOverEveryCandidate) {
  const int k = 6;
  const float h = 1.0f;
  auto height = [](float x, float y) { return 0.3f * std::sin(0.9f * x) * std::cos(0.7f * y); };
  // (k + 1)^2 nodes; the cells of even column are Q4, the others two T3.
  int ne = 0;
  for (int j = 0; j < k; ++j)
    for (int i = 0; i < k; ++i) ne += i % 2 == 0 ? 1 : 2;
  m = qform::make((k + 1) * (k + 1), ne, 0, 0);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> wobble(-0.2f, 0.2f);
  for (int j = 0; j <= k; ++j)
    for (int i = 0; i <= k; ++i) {
      const int n = j * (k + 1) + i;
      const float x = i * h + (i > 0 && i < k ? wobble(rng) : 0.0f);
      const float y = j * h + (j > 0 && j < k ? wobble(rng) : 0.0f);
      m->node_info[n].node_num = n + 1;
      m->node_info[n].coords = {x, y, height(x, y)};
    }
  int e = 0;
  for (int j = 0; j < k; ++j)
    for (int i = 0; i < k; ++i) {
      const int a = j * (k + 1) + i + 1, b = a + 1, c = a + k + 2, d = a + k + 1;
      if (i % 2 == 0) {
        qform::set_element(m, e, e + 1, 3, {a, b, c, d});
        ++e;
      } else {
        qform::set_element(m, e, e + 1, 2, {a, b, c});
        qform::set_element(m, e + 1, e + 2, 2, {a, c, d});
        e += 2;
      }
    }
  m->tol = 1.5f * h;
  qform::index(m);
  shell_answer = 0;

  std::vector<GeoPoint> pts;
  for (int n = 0; n < m->num_nodes; ++n) {
    const Elc3DVect& c = m->node_info[n].coords;
    pts.push_back({c.x, c.y, c.z});
  }
  for (int i = 0; i < m->num_elems; ++i) {
    const elcElemInfo& el = m->elem_info[i];
    for (int q = 0; q < el.num_nodes; ++q) {
      const Elc3DVect& a = m->node_info[el.connectivity[q]].coords;
      const Elc3DVect& b = m->node_info[el.connectivity[(q + 1) % el.num_nodes]].coords;
      pts.push_back({0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0.5f * (a.z + b.z)});
    }
  }
  std::uniform_real_distribution<float> across(-0.5f, k * h + 0.5f), off(-0.6f, 0.6f);
  for (int q = 0; q < 400; ++q) {
    const float x = across(rng), y = across(rng);
    pts.push_back({x, y, height(x, y) + (q % 4 == 0 ? 0.0f : off(rng))});
  }
  expect_fold(pts, {m->tol, 0.05f * h});
}

// The same fold near single triangles and quadrilaterals of awkward shape
// (long and thin, sheared, warped, slivers, obtuse), each with a mirror
// across its first side and a shifted copy overlapping it, turned out of
// the axes' planes: points on their sides and corners and at a range of
// small distances outside them, in the plane and off it, where a candidate
// passed over too eagerly would change the choice.
TEST_F(ElcLocate, SurfaceChoiceIsTheFoldNearAwkwardElements) {
  struct Shape {
    const char* name;
    int type;  // 2 triangle, 3 quadrilateral
    std::vector<GeoPoint> at;
  };
  const std::vector<Shape> shapes = {
      {"square", 3, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
      {"thin ring piece", 3, {{0.95f, 0, 0}, {1, 0, 0}, {0.9921f, 0.1253f, 0}, {0.9425f, 0.119f, 0}}},
      {"sheared", 3, {{0, 0, 0}, {1, 0, 0}, {1.8f, 0.5f, 0}, {0.8f, 0.5f, 0}}},
      {"warped", 3, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.3f}, {0, 1, 0}}},
      {"trapezoid", 3, {{0, 0, 0}, {1, 0, 0}, {0.6f, 0.3f, 0}, {0.4f, 0.3f, 0}}},
      {"right", 2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
      {"sliver", 2, {{0, 0, 0}, {1, 0, 0}, {0.5f, 0.02f, 0}}},
      {"obtuse", 2, {{0, 0, 0}, {1, 0, 0}, {1.6f, 0.4f, 0}}},
  };
  // A turn out of the axes' planes and a shift away from the origin.
  const double c1 = std::cos(0.6), s1 = std::sin(0.6), c2 = std::cos(1.1), s2 = std::sin(1.1);
  auto place = [&](GeoPoint p) {
    const double x = c1 * p.x - s1 * p.y, y = s1 * p.x + c1 * p.y, z = p.z;
    return GeoPoint{static_cast<float>(x + 3), static_cast<float>(c2 * y - s2 * z - 2),
                    static_cast<float>(s2 * y + c2 * z + 5)};
  };
  auto sub = [](GeoPoint a, GeoPoint b) { return GeoPoint{a.x - b.x, a.y - b.y, a.z - b.z}; };
  auto cross = [](GeoPoint a, GeoPoint b) {
    return GeoPoint{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  auto unit = [](GeoPoint a) {
    const float l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return GeoPoint{a.x / l, a.y / l, a.z / l};
  };
  auto step = [](GeoPoint p, GeoPoint d, float t) {
    return GeoPoint{p.x + t * d.x, p.y + t * d.y, p.z + t * d.z};
  };
  for (const Shape& sh : shapes) {
    SCOPED_TRACE(sh.name);
    const int n = static_cast<int>(sh.at.size());
    // The shape, its mirror across the first side, a shifted copy.
    std::vector<std::vector<GeoPoint>> elems(3, sh.at);
    const GeoPoint a = sh.at[0], b = sh.at[1];
    const GeoPoint side = unit(sub(b, a));
    for (GeoPoint& p : elems[1]) {
      const GeoPoint r = sub(p, a);
      const float along = r.x * side.x + r.y * side.y;
      p = GeoPoint{a.x + 2 * along * side.x - r.x, a.y + 2 * along * side.y - r.y, p.z};
    }
    std::reverse(elems[1].begin(), elems[1].end());
    for (GeoPoint& p : elems[2]) p = GeoPoint{p.x + 0.3f, p.y + 0.2f, p.z};
    if (m) mrpFreeRep(m);
    m = qform::make(3 * n, 3, 0, 0);
    for (int e = 0; e < 3; ++e) {
      for (int i = 0; i < n; ++i) {
        const int node = e * n + i;
        const GeoPoint p = place(elems[static_cast<std::size_t>(e)][static_cast<std::size_t>(i)]);
        m->node_info[node].node_num = node + 1;
        m->node_info[node].coords = {p.x, p.y, p.z};
      }
      if (n == 3)
        qform::set_element(m, e, e + 1, sh.type, {e * n + 1, e * n + 2, e * n + 3});
      else
        qform::set_element(m, e, e + 1, sh.type, {e * n + 1, e * n + 2, e * n + 3, e * n + 4});
    }
    m->tol = 5.0f;
    qform::index(m);
    std::vector<GeoPoint> pts;
    for (const auto& el : elems) {
      std::vector<GeoPoint> xs;
      for (const GeoPoint& p : el) xs.push_back(place(p));
      const GeoPoint nrm = unit(cross(sub(xs[2], xs[0]), sub(xs[n - 1], xs[1])));
      GeoPoint mid{0, 0, 0};
      for (const GeoPoint& p : xs) mid = step(mid, p, 1.0f / static_cast<float>(n));
      for (int i = 0; i < n; ++i) {
        const GeoPoint p0 = xs[static_cast<std::size_t>(i)];
        const GeoPoint p1 = xs[static_cast<std::size_t>((i + 1) % n)];
        GeoPoint out = unit(cross(sub(p1, p0), nrm));
        const GeoPoint half = step(p0, sub(p1, p0), 0.5f);
        if ((half.x - mid.x) * out.x + (half.y - mid.y) * out.y + (half.z - mid.z) * out.z < 0)
          out = GeoPoint{-out.x, -out.y, -out.z};
        const GeoPoint corner_out = unit(sub(p0, mid));
        for (float d : {0.0f, 1e-5f, 1e-3f, 0.02f, 0.08f, 0.15f, 0.3f}) {
          for (float t : {0.25f, 0.5f}) {
            const GeoPoint on = step(p0, sub(p1, p0), t);
            pts.push_back(step(on, out, d));
            pts.push_back(step(on, nrm, d));
            pts.push_back(step(step(on, out, d), nrm, -d));
          }
          pts.push_back(step(p0, corner_out, d));
        }
      }
    }
    expect_fold(pts, {m->tol, 0.05f});
  }
}

}  // namespace
