// Sliver removal: the shape ratio and its bands, the cavity cut around a
// sliver, its re-meshing in shape mode and the give-up that writes the
// element set back exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "Msh3D/msh3d.h"
#include "Utl/utl_mem.h"
#include "msh3d_fixture.h"
#include "support/tet_check.h"

namespace {

using P3 = std::array<double, 3>;
using T4 = std::array<int, 4>;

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

// An n x n x n grid of unit cubes, each split into the six tetrahedra
// around its main diagonal, all positively oriented.
struct KuhnMesh {
  int n;
  std::vector<P3> pts;
  std::vector<T4> tets;
  explicit KuhnMesh(int n_) : n(n_) {
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j <= n; ++j)
        for (int k = 0; k <= n; ++k) pts.push_back({double(i), double(j), double(k)});
    const int perms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k)
          for (const auto& p : perms) {
            int c[3] = {i, j, k};
            T4 t;
            t[0] = id(c);
            for (int s = 0; s < 3; ++s) {
              ++c[p[s]];
              t[s + 1] = id(c);
            }
            if (det(pts[t[0]], pts[t[1]], pts[t[2]], pts[t[3]]) < 0) std::swap(t[1], t[2]);
            tets.push_back(t);
          }
  }
  int id(const int c[3]) const { return (c[0] * (n + 1) + c[1]) * (n + 1) + c[2]; }
};

// The faces used by one element only, pointing into it.
kt::TetBoundary boundary_of(const std::vector<P3>& pts, const std::vector<T4>& tets) {
  std::map<std::array<int, 3>, std::pair<int, std::array<int, 3>>> seen;
  for (const auto& e : tets) {
    if (e[0] < 0) continue;
    const int fv[4][3] = {{e[0], e[1], e[2]}, {e[0], e[3], e[1]}, {e[0], e[2], e[3]}, {e[1], e[3], e[2]}};
    for (const auto& f : fv) {
      std::array<int, 3> key = {f[0], f[1], f[2]};
      std::sort(key.begin(), key.end());
      auto& s = seen[key];
      ++s.first;
      s.second = {f[0], f[1], f[2]};
    }
  }
  kt::TetBoundary b;
  b.pts = pts;
  for (const auto& [k, v] : seen)
    if (v.first == 1) b.tris.push_back(v.second);
  return b;
}

// Loads a mesh into the mesher's state as the quality phase sees it: every
// node with the input boundary faces at it, the element array from the heap.
struct Sliver : kt::Msh3DState {
  int nnode = 0, nelem = 0;
  int* el = nullptr;
  kt::TetBoundary bdry;

  void TearDown() override {
    msh3d::candidate_hook = nullptr;
    msh3d::ReleaseDeleted();
    msh3d::ElemAdjClear();
    if (el) utl_free(el);
    el = nullptr;
    Msh3DState::TearDown();
  }

  void load(const std::vector<P3>& pts, const std::vector<T4>& tets) {
    std::vector<std::vector<double>> v;
    for (const auto& p : pts) v.push_back({p[0], p[1], p[2]});
    nnode = nodes(v);
    msh3d::nbdrynode = nnode;
    bdry = boundary_of(pts, tets);
    for (const auto& t : bdry.tris) {
      double r[3], s[3];
      for (int k = 0; k < 3; ++k) {
        r[k] = pts[t[1]][k] - pts[t[0]][k];
        s[k] = pts[t[2]][k] - pts[t[0]][k];
      }
      for (int v0 : t) {
        Msh3DAdjIniFace ini = Msh3DAdjIniFaceAlloc();
        std::copy(t.begin(), t.end(), ini->verts);
        ini->r_x_s[0] = r[1] * s[2] - r[2] * s[1];
        ini->r_x_s[1] = r[2] * s[0] - r[0] * s[2];
        ini->r_x_s[2] = r[0] * s[1] - r[1] * s[0];
        ini->next = msh3d::node_list[v0].ifaces;
        msh3d::node_list[v0].ifaces = ini;
      }
    }
    nelem = static_cast<int>(tets.size());
    el = static_cast<int*>(utl_malloc(sizeof(int) * 4u * static_cast<unsigned>(nelem)));
    for (int i = 0; i < nelem; ++i) std::copy(tets[i].begin(), tets[i].end(), el + 4 * i);
    msh3d::num_elem_alloced = nelem;
  }

  std::vector<T4> live() const {
    std::vector<T4> out;
    for (int i = 0; i < nelem; ++i)
      if (el[4 * i] != -1) out.push_back({el[4 * i], el[4 * i + 1], el[4 * i + 2], el[4 * i + 3]});
    return out;
  }
  std::vector<P3> coords() const {
    std::vector<P3> out;
    for (int i = 0; i < nnode; ++i)
      out.push_back({msh3d::node_list[i].coord[0], msh3d::node_list[i].coord[1],
                     msh3d::node_list[i].coord[2]});
    return out;
  }
  std::vector<int> array() const { return std::vector<int>(el, el + 4 * nelem); }
};

// A 3 x 3 x 3 Kuhn mesh whose centre-cube node (1, 1, 1) has been moved 99 %
// of the way towards the opposite face of one of its elements: that element
// becomes flat, the others around the node stay positive (the node's star is
// convex). Returns the flat element's index.
int flattened_kuhn(KuhnMesh& m) {
  int node = m.id(std::array<int, 3>{1, 1, 1}.data());
  for (size_t e = 0; e < m.tets.size(); ++e) {
    const T4& t = m.tets[e];
    int at = -1;
    for (int k = 0; k < 4; ++k)
      if (t[k] == node) at = k;
    if (at < 0) continue;
    P3 c = {0, 0, 0};
    for (int k = 0; k < 4; ++k)
      if (k != at)
        for (int d = 0; d < 3; ++d) c[d] += m.pts[t[k]][d] / 3.0;
    for (int d = 0; d < 3; ++d) m.pts[node][d] += 0.99 * (c[d] - m.pts[node][d]);
    return static_cast<int>(e);
  }
  return -1;
}

TEST_F(Sliver, RatioOfTheRegularTetrahedronAndTheBandsOfEachPass) {
  nodes({{0, 0, 0}, {1, 0, 0}, {0.5, std::sqrt(3.0) / 2, 0},
         {0.5, std::sqrt(3.0) / 6, std::sqrt(2.0 / 3.0)}});
  const int regular[4] = {0, 1, 2, 3};
  EXPECT_NEAR(Msh3DShapeRatio(regular), 6 * std::sqrt(2.0), 1e-6);
  struct Case {
    double ratio;
    int step;
    int inside;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {8.4852813742, 1, 1},  {0.2834, 1, 1},  {0.2833, 1, 0},  {254.9, 1, 1},
      {255.1, 1, 0},         {0.1889, 4, 1},  {0.1888, 4, 0},  {382.4, 4, 1},
      {382.6, 4, 0},         {300.0, 3, 1},   {300.0, 2, 0},   {-8.48, 1, 0},
      {nan, 1, 0},           {nan, 4, 0},     {HUGE_VAL, 4, 0}, {-HUGE_VAL, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ratio << " in pass " << c.step);
    EXPECT_EQ(Msh3DShapeInBand(c.ratio, c.step), c.inside);
  }
}

TEST_F(Sliver, FlatDeletedAndInvertedElementsInEveryPass) {
  // 0-3 regular-ish, 4 lies in the plane of 0, 1, 2.
  nodes({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3, 0.3, 0}});
  const int flat[4] = {0, 1, 2, 4};
  const int inverted[4] = {0, 2, 1, 3};
  const int doubled[4] = {0, 1, 0, 3};  // zero volume and a repeated node
  for (int step = 1; step <= 4; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(Msh3DShapeInBand(Msh3DShapeRatio(flat), step), 0);
    EXPECT_EQ(Msh3DShapeInBand(Msh3DShapeRatio(inverted), step), 0);
    EXPECT_EQ(Msh3DShapeInBand(Msh3DShapeRatio(doubled), step), 0);
  }
  int dead[4] = {-1, -1, -1, -1};
  int ne = 1, nf = 0;
  int* faces = nullptr;
  EXPECT_EQ(Msh3DElemPoly(0, &ne, dead, &nf, &faces, 1), 0);
  EXPECT_EQ(faces, nullptr);
}

TEST_F(Sliver, PassesRemoveAnInjectedSliverAndKeepTheMeshConforming) {
  KuhnMesh m(3);
  int flat = flattened_kuhn(m);
  ASSERT_GE(flat, 0);
  load(m.pts, m.tets);
  const int* f = el + 4 * flat;
  ASSERT_EQ(Msh3DShapeInBand(Msh3DShapeRatio(f), 1), 0);
  ASSERT_EQ(kt::tet_check_mesh(bdry, coords(), live()), "");

  int step = 0, flag = 0, passes = 0;
  do {
    Msh3DShapePoly(&nnode, &nelem, &el, &flag, &step, 0, 0);
    ++passes;
  } while (flag);
  EXPECT_GE(passes, 2);  // the first pass found the sliver
  EXPECT_LE(passes, 5);
  EXPECT_EQ(msh3d::bdry_stack, nullptr);
  EXPECT_EQ(msh3d::poly_stack, nullptr);
  std::vector<P3> pts = coords();
  std::vector<T4> tets = live();
  EXPECT_EQ(kt::tet_check_mesh(bdry, pts, tets), "");
  EXPECT_NEAR(kt::tet_mesh_volume(pts, tets), 27.0, 1e-9 * 27.0);
  // The flat element is gone and nothing outside the widest band is left.
  for (const auto& t : tets) {
    int e[4] = {t[0], t[1], t[2], t[3]};
    EXPECT_EQ(Msh3DShapeInBand(Msh3DShapeRatio(e), 4), 1);
  }
  EXPECT_GT(nnode, static_cast<int>(m.pts.size()));
  // A fifth call finds nothing to do.
  std::vector<int> before = array();
  int old_n = nelem;
  EXPECT_EQ(Msh3DShapePoly(&nnode, &nelem, &el, &flag, &step, 0, 0), 1);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(nelem, old_n);
  EXPECT_EQ(array(), before);
}

TEST_F(Sliver, CavityHoldsTheSliverItsNeighboursAndRecordsEveryDeletion) {
  KuhnMesh m(3);
  int flat = flattened_kuhn(m);
  load(m.pts, m.tets);
  const T4 sliver = m.tets[static_cast<size_t>(flat)];
  int nf = 0;
  int* faces = nullptr;
  ASSERT_EQ(Msh3DElemPoly(flat, &nelem, el, &nf, &faces, 1), 1);
  std::vector<int> gone;
  for (int i = 0; i < nelem; ++i)
    if (el[4 * i] == -1) gone.push_back(i);
  ASSERT_EQ(msh3d::num_elem_deleted, static_cast<int>(gone.size()));
  EXPECT_EQ(msh3d::num_elem_created, 0);
  for (size_t r = 0; r < gone.size(); ++r) {
    EXPECT_EQ(msh3d::adj_elem_dele[r].elem, gone[r]);  // in element order
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(msh3d::adj_elem_dele[r].verts[k], m.tets[static_cast<size_t>(gone[r])][k]);
  }
  EXPECT_NE(std::find(gone.begin(), gone.end(), flat), gone.end());
  // Every face neighbour of the sliver went with it.
  for (size_t i = 0; i < m.tets.size(); ++i) {
    int common = 0;
    for (int a : m.tets[i])
      for (int b : sliver) common += a == b;
    if (common == 3) {
      EXPECT_EQ(el[4 * i], -1) << i;
    }
  }
  // The cavity faces are the faces of the deleted set used once, pointing
  // into it: with the kept elements they close the region again.
  std::vector<T4> deleted;
  for (int i : gone) deleted.push_back(m.tets[static_cast<size_t>(i)]);
  kt::TetBoundary hole = boundary_of(m.pts, deleted);
  std::vector<std::array<int, 3>> got;
  for (int i = 0; i < nf; ++i) got.push_back({faces[3 * i], faces[3 * i + 1], faces[3 * i + 2]});
  auto canon = [](std::vector<std::array<int, 3>> v) {
    for (auto& t : v) std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(canon(got), canon(hole.tris));
  utl_free(faces);
}

// What the repair had done when the hook was last asked.
int* watched_count = nullptr;
int most_elems = 0, most_deleted = 0;
void watch() {
  if (watched_count) most_elems = std::max(most_elems, *watched_count);
  most_deleted = std::max(most_deleted, msh3d::num_elem_created);
}

int refuse_all(int phase, int) {
  watch();
  return phase == 1 ? 0 : 1;
}

TEST_F(Sliver, GiveUpWritesTheElementSetBackExactly) {
  KuhnMesh m(3);
  flattened_kuhn(m);
  load(m.pts, m.tets);
  const std::vector<int> before = array();
  const int n0 = nnode, e0 = nelem, nint0 = msh3d::nintnode;
  msh3d::candidate_hook = refuse_all;
  watched_count = nullptr;
  most_deleted = 0;
  int step = 0, flag = 0;
  EXPECT_EQ(Msh3DShapePoly(&nnode, &nelem, &el, &flag, &step, 0, 0), 1);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(nelem, e0);
  EXPECT_EQ(array(), before);
  EXPECT_EQ(nnode, n0);
  EXPECT_EQ(msh3d::nintnode, nint0);
  EXPECT_EQ(msh3d::bdry_stack, nullptr);
  EXPECT_EQ(msh3d::poly_stack, nullptr);
  EXPECT_EQ(msh3d::adj_elem_dele, nullptr);
  EXPECT_EQ(most_deleted, 19);  // the twentieth deletion gave up
  for (int i = 0; i < nnode; ++i) EXPECT_EQ(msh3d::node_list[i].faces, nullptr) << i;
}

TEST_F(Sliver, CavityWithNothingLeftBehindItsFacesGivesUp) {
  // The whole mesh is the cavity: every cavity face is an input boundary
  // face with no element behind it, so the deletion step has nothing to
  // continue with and the repair gives up.
  KuhnMesh m(1);
  load(m.pts, m.tets);
  const std::vector<int> before = array();
  std::vector<int> faces;
  for (int i = 0; i < nelem; ++i) msh3d::RecordDeleted(i, el + 4 * i);
  for (const auto& t : bdry.tris) faces.insert(faces.end(), t.begin(), t.end());
  for (int i = 0; i < 4 * nelem; ++i) el[i] = -1;
  msh3d::ShapeCavityFront(faces.data(), static_cast<int>(bdry.tris.size()));
  msh3d::candidate_hook = refuse_all;
  watched_count = nullptr;
  most_deleted = 0;
  EXPECT_EQ(Msh3DCorrePoly(&nnode, &nelem, &el, 0, 1, 1, 0), 1);
  EXPECT_EQ(most_deleted, 0);
  EXPECT_EQ(array(), before);
  EXPECT_EQ(msh3d::bdry_stack, nullptr);
  // Without the seam the same cavity is filled again.
  msh3d::candidate_hook = nullptr;
  for (int i = 0; i < nelem; ++i) msh3d::RecordDeleted(i, el + 4 * i);
  for (int i = 0; i < 4 * nelem; ++i) el[i] = -1;
  msh3d::ShapeCavityFront(faces.data(), static_cast<int>(bdry.tris.size()));
  EXPECT_EQ(Msh3DCorrePoly(&nnode, &nelem, &el, 0, 1, 1, 0), 1);
  EXPECT_EQ(kt::tet_check_mesh(bdry, coords(), live()), "");
  EXPECT_NEAR(kt::tet_mesh_volume(coords(), live()), 1.0, 1e-12);
}

TEST_F(Sliver, NodeAdjacencyFindsWhatAScanOfTheElementsFinds) {
  KuhnMesh m(2);
  load(m.pts, m.tets);
  msh3d::ElemAdjBuild(el, nelem);
  auto scan = [&](const std::vector<int>& v) {
    std::vector<int> out;
    for (int i = 0; i < nelem; ++i) {
      bool all = el[4 * i] != -1;
      for (int n : v) all = all && std::count(el + 4 * i, el + 4 * i + 4, n) > 0;
      if (all) out.push_back(i);
    }
    return out;
  };
  auto compare = [&](const char* when) {
    SCOPED_TRACE(when);
    std::vector<int> got;
    for (int i = 0; i < nelem; ++i) {
      const int* e = el + 4 * i;
      if (e[0] == -1) continue;
      for (int k = 0; k < 4; ++k) {
        std::vector<int> one = {e[k]}, three = {e[k], e[(k + 1) % 4], e[(k + 2) % 4]};
        msh3d::ElemAdjFind(el, nelem, one.data(), 1, got);
        EXPECT_EQ(got, scan(one));
        msh3d::ElemAdjFind(el, nelem, three.data(), 3, got);
        EXPECT_EQ(got, scan(three));
      }
    }
  };
  compare("built");
  // Deletions, elements appended by the repair, a truncation and restored
  // slots, as the sliver pass and its give-up leave them.
  for (int i : {0, 5, 17, 30}) std::fill(el + 4 * i, el + 4 * i + 4, -1);
  compare("deleted");
  Msh3DBdryFaceRec f{};
  f.verts[0] = m.tets[5][0];
  f.verts[1] = m.tets[5][1];
  f.verts[2] = m.tets[5][2];
  const int before = nelem;
  Msh3DAddElem(&nelem, &el, &f, m.tets[5][3]);
  Msh3DAddElem(&nelem, &el, &f, m.tets[0][3]);
  compare("appended");
  nelem = before;
  std::copy(m.tets[5].begin(), m.tets[5].end(), el + 20);
  msh3d::ElemAdjAdd(el, 5);
  compare("truncated and restored");
  Msh3DAddElem(&nelem, &el, &f, m.tets[17][3]);
  compare("appended again");
  msh3d::ElemAdjClear();
}

int accepted = 0;
int accept_first(int phase, int) {
  watch();
  return phase == 1 && accepted++ == 0 ? 1 : 0;
}

TEST_F(Sliver, GiveUpAlsoDropsTheElementsAndNodesTheRepairMade) {
  // Two holes that share no node: the repair fills the first with a star,
  // then finds no node for the second and deletes elements around it until
  // it gives up.
  KuhnMesh m(3);
  load(m.pts, m.tets);
  const std::vector<int> before = array();
  const int n0 = nnode, e0 = nelem;
  std::vector<int> faces;
  for (int hole : {0, static_cast<int>(m.tets.size()) - 1}) {
    int* e = el + 4 * hole;
    const int fv[4][3] = {{e[0], e[1], e[2]}, {e[0], e[3], e[1]}, {e[0], e[2], e[3]}, {e[1], e[3], e[2]}};
    // Faces pointing into the removed element, as a cavity's do.
    for (const auto& f : fv) faces.insert(faces.end(), {f[0], f[1], f[2]});
    msh3d::RecordDeleted(hole, e);
    e[0] = e[1] = e[2] = e[3] = -1;
  }
  msh3d::ShapeCavityFront(faces.data(), 8);
  accepted = 0;
  watched_count = &nelem;
  most_elems = 0;
  most_deleted = 0;
  msh3d::candidate_hook = accept_first;
  EXPECT_EQ(Msh3DCorrePoly(&nnode, &nelem, &el, 0, 1, 1, 0), 1);
  EXPECT_GT(accepted, 1);  // the first candidate was taken, later ones refused
  EXPECT_EQ(most_elems, e0 + 4);  // the star in the first hole
  EXPECT_GT(most_deleted, 0);
  EXPECT_EQ(nelem, e0);
  EXPECT_EQ(array(), before);
  EXPECT_EQ(nnode, n0);
  EXPECT_EQ(msh3d::bdry_stack, nullptr);
}

}  // namespace
