// Pyramid caps on quadrilateral boundaries and tetrahedral meshing of
// arbitrary regions.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Att/mrp.h"
#include "Dgb/dgb.h"
#include "Dgb/dgb_hook.h"
#include "Msh/msh3d.h"
#include "Msh/msh3d_local.h"
#include "Msh/msh_face.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uikglobal.h"
#include "msh3d_testing.h"
#include "support/echo_state.h"

namespace {

// ---------------------------------------------------------------------------
// Plain boundary lists

struct Lists {
  std::vector<_elcNodeInfo> nodes;
  std::vector<std::array<int, 5>> conn;
  std::vector<_elcElemInfo> faces;
  int node(float x, float y, float z) {
    for (size_t i = 0; i < nodes.size(); ++i) {
      const Elc3DVect& c = nodes[i].coords;
      if (std::fabs(c.x - x) < 1e-6f && std::fabs(c.y - y) < 1e-6f && std::fabs(c.z - z) < 1e-6f)
        return int(i);
    }
    _elcNodeInfo n{};
    n.node_num = int(nodes.size());
    n.coords = {x, y, z};
    nodes.push_back(n);
    return n.node_num;
  }
  void face(std::vector<int> ids) {
    std::array<int, 5> c{};
    for (size_t i = 0; i < ids.size(); ++i) c[i] = ids[i];
    conn.push_back(c);
    _elcElemInfo f{};
    f.num_nodes = int(ids.size());
    faces.push_back(f);
  }
  void quad(std::array<std::array<float, 3>, 4> p) {
    std::vector<int> ids;
    for (auto& q : p) ids.push_back(node(q[0], q[1], q[2]));
    face(ids);
  }
  void tri(std::array<std::array<float, 3>, 3> p) {
    std::vector<int> ids;
    for (auto& q : p) ids.push_back(node(q[0], q[1], q[2]));
    face(ids);
  }
  void link() {
    for (size_t i = 0; i < faces.size(); ++i) faces[i].connectivity = conn[i].data();
  }
};

// The unit cube with n x n quadrilaterals per side, each listed with its
// right-hand normal pointing inside.
Lists quad_cube(int n) {
  Lists L;
  for (int a = 0; a < 3; ++a)
    for (int s = 0; s < 2; ++s)
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          const int b = (a + 1) % 3, c = (a + 2) % 3;
          auto P = [&](int di, int dj) {
            std::array<float, 3> p{};
            p[size_t(a)] = float(s);
            p[size_t(b)] = float(i + di) / float(n);
            p[size_t(c)] = float(j + dj) / float(n);
            return p;
          };
          if (s == 0)
            L.quad({P(0, 0), P(1, 0), P(1, 1), P(0, 1)});
          else
            L.quad({P(0, 0), P(0, 1), P(1, 1), P(1, 0)});
        }
  L.link();
  return L;
}

struct PyrOut {
  int result = -1, n_node = 0, n_pyr = 0, n_tri = 0;
  std::vector<_elcNodeInfo> ext;
  std::vector<std::array<int, 5>> pyr_conn;
  std::vector<std::array<int, 4>> tri_conn;
  std::vector<int> replaced;
};

PyrOut pyramids(Lists& L) {
  PyrOut o;
  const int nn = int(L.nodes.size()), nf = int(L.faces.size());
  o.ext.resize(size_t(2 * nn + nf));
  o.pyr_conn.assign(size_t(nf), {});
  o.tri_conn.assign(size_t(4 * nf), {});
  o.replaced.assign(size_t(nf), -1);
  std::vector<_elcElemInfo> pyr(static_cast<size_t>(nf)), tri(static_cast<size_t>(4 * nf));
  for (int i = 0; i < nf; ++i) pyr[size_t(i)].connectivity = o.pyr_conn[size_t(i)].data();
  for (int i = 0; i < 4 * nf; ++i) tri[size_t(i)].connectivity = o.tri_conn[size_t(i)].data();
  o.result = msh3d_pyramids(nn, nf, L.nodes.data(), L.faces.data(), o.ext.data(), pyr.data(),
                            tri.data(), o.replaced.data(), &o.n_node, &o.n_pyr, &o.n_tri, 0);
  for (int i = 0; i < o.n_pyr; ++i) EXPECT_EQ(pyr[size_t(i)].num_nodes, 5);
  for (int i = 0; i < o.n_tri; ++i) EXPECT_EQ(tri[size_t(i)].num_nodes, 3);
  return o;
}

std::array<double, 3> P(const _elcNodeInfo& n) { return {n.coords.x, n.coords.y, n.coords.z}; }

std::array<double, 3> sub(std::array<double, 3> a, std::array<double, 3> b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
std::array<double, 3> cross(std::array<double, 3> a, std::array<double, 3> b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(std::array<double, 3> a, std::array<double, 3> b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
double len(std::array<double, 3> a) { return std::sqrt(dot(a, a)); }

// Where the apex of a quadrilateral face is expected at height factor f:
// centroid + f * |q0 - q2| * (unit right-hand normal).
std::array<double, 3> apex_at(const Lists& L, int face, double f) {
  const int* q = L.conn[size_t(face)].data();
  std::array<double, 3> c{0, 0, 0};
  for (int i = 0; i < 4; ++i)
    for (int d = 0; d < 3; ++d) c[size_t(d)] += P(L.nodes[size_t(q[i])])[size_t(d)] / 4;
  auto p0 = P(L.nodes[size_t(q[0])]), p1 = P(L.nodes[size_t(q[1])]), p2 = P(L.nodes[size_t(q[2])]),
       p3 = P(L.nodes[size_t(q[3])]);
  auto n = cross(sub(p1, p0), sub(p2, p0));
  auto n2 = cross(sub(p2, p0), sub(p3, p0));
  for (int d = 0; d < 3; ++d) n[size_t(d)] += n2[size_t(d)];
  const double l = len(n), h = f * len(sub(p0, p2));
  return {c[0] + h * n[0] / l, c[1] + h * n[1] / l, c[2] + h * n[2] / l};
}

void expect_near(std::array<double, 3> a, std::array<double, 3> b, double tol) {
  for (int d = 0; d < 3; ++d) EXPECT_NEAR(a[size_t(d)], b[size_t(d)], tol) << "coordinate " << d;
}

// A cube of 2 x 2 quadrilaterals per side: 24 pyramids in face order, each
// base the face reversed, apex appended after the nodes at 0.1 of the
// diagonal inside, four side triangles per pyramid in corner order.
TEST(Pyramids, CubeOfQuadrilaterals) {
  Lists L = quad_cube(2);
  const int nn = int(L.nodes.size());
  ASSERT_EQ(nn, 26);
  PyrOut o = pyramids(L);
  EXPECT_EQ(o.result, 1);
  ASSERT_EQ(o.n_pyr, 24);
  EXPECT_EQ(o.n_tri, 96);
  EXPECT_EQ(o.n_node, nn + 24);
  for (int i = 0; i < nn; ++i) expect_near(P(o.ext[size_t(i)]), P(L.nodes[size_t(i)]), 0);
  for (int k = 0; k < 24; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(o.replaced[size_t(k)], k);
    const int* q = L.conn[size_t(k)].data();
    const int apex = nn + k;
    EXPECT_EQ(o.ext[size_t(apex)].node_num, apex);
    EXPECT_EQ(o.pyr_conn[size_t(k)], (std::array<int, 5>{q[0], q[3], q[2], q[1], apex}));
    expect_near(P(o.ext[size_t(apex)]), apex_at(L, k, 0.1), 1e-6);
    for (int s = 0; s < 4; ++s)
      EXPECT_EQ(o.tri_conn[size_t(4 * k + s)], (std::array<int, 4>{q[s], q[(s + 1) % 4], apex, 0}));
  }
}

// The first height tried is 0.1 of the diagonal, 0.03 when a corner lies on
// a triangle; a face in the way pushes the apex down the list, and when no
// height fits the construction stops there (later quadrilaterals are not
// visited) with the message echoed.
TEST(Pyramids, HeightsStepDownPastObstacles) {
  struct Case {
    const char* name;
    bool touch_triangle;
    float obstacle;  // height of a large triangle over the quadrilateral, 0: none
    int pyramids;
    double factor;
  };
  const Case cases[] = {
      {"free", false, 0, 2, 0.1},          {"corner on a triangle", true, 0, 2, 0.03},
      {"obstacle at 0.1", false, 0.1f, 2, 0.03}, {"obstacle at 0.03", false, 0.03f, 2, 0.01},
      {"obstacle at 0.005", false, 0.005f, 2, 0.001}, {"no room", false, 0.0005f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lists L;
    L.quad({{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}});
    if (c.touch_triangle) L.tri({{{0, 0, 0}, {0, -1, 0}, {-1, 0, 0}}});
    if (c.obstacle > 0) L.tri({{{-3, -3, c.obstacle}, {-3, 6, c.obstacle}, {6, -3, c.obstacle}}});
    L.quad({{{10, 0, 0}, {11, 0, 0}, {11, 1, 0}, {10, 1, 0}}});
    L.link();
    const int nn = int(L.nodes.size());
    kt::EchoState keep;
    print_echo = 1;
    testing::internal::CaptureStdout();
    PyrOut o = pyramids(L);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(o.n_pyr, c.pyramids);
    EXPECT_EQ(o.n_node, nn + c.pyramids);
    if (c.pyramids == 0) {
      EXPECT_EQ(o.result, 0);
      EXPECT_EQ(o.n_tri, 0);
      EXPECT_EQ(out, "pyramid intersects other mesh faces\n");
      continue;
    }
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(out, "");
    expect_near(P(o.ext[size_t(nn)]), apex_at(L, 0, c.factor), 1e-6);
  }
}

// Without quadrilaterals nothing is made and the nodes are copied.
TEST(Pyramids, TrianglesOnlyMakeNone) {
  Lists L;
  L.tri({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}});
  L.tri({{{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
  L.link();
  PyrOut o = pyramids(L);
  EXPECT_EQ(o.result, 1);
  EXPECT_EQ(o.n_pyr, 0);
  EXPECT_EQ(o.n_tri, 0);
  ASSERT_EQ(o.n_node, 4);
  for (int i = 0; i < 4; ++i) expect_near(P(o.ext[size_t(i)]), P(L.nodes[size_t(i)]), 0);
}

TEST(Pyramids, FaceFaceIntersect) {
  struct Case {
    const char* name;
    std::array<std::array<double, 3>, 6> p;
    int expected;
  };
  const Case cases[] = {
      {"crossing", {{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0.5, 0.5, -1}, {0.5, 0.5, 1}, {0.6, 0.4, 1}}}, 0},
      {"apart", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {6, 5, 5}, {5, 6, 5}}}, 1},
      {"overlapping boxes, no contact",
       {{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1.5, 1.5, -1}, {1.5, 1.5, 1}, {2, 2, 0}}}, 1},
      {"one shared corner", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {-1, 0, 1}, {0, -1, 1}}}, 1},
      {"edge piercing the interior",
       {{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0.5, 0.5, -1}, {0.5, 0.5, 1}, {-3, -3, 0}}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(face_face_intersect(1, c.p[0].data(), c.p[1].data(), c.p[2].data(), c.p[3].data(),
                                  c.p[4].data(), c.p[5].data()),
              c.expected);
    EXPECT_EQ(face_face_intersect(1, c.p[3].data(), c.p[4].data(), c.p[5].data(), c.p[0].data(),
                                  c.p[1].data(), c.p[2].data()),
              c.expected);
  }
}

// ---------------------------------------------------------------------------
// Regions

// What a stored pyramid-and-tetrahedron mesh holds: its volume, elements of
// nonpositive volume, and the faces on one element only, as sorted vertex
// ids; faults of conformity in error.
struct TetMeshCheck {
  int pyramids = 0, tets = 0, nonpositive = 0;
  double volume = 0;
  std::set<std::vector<int>> boundary;
  std::string error;
};

double tet_vol(const _mshMesh3d& m, int a, int b, int c, int d) {
  auto X = [&](int i) {
    const _mshMesh3dPt& p = m.coo_nodes[i];
    return std::array<double, 3>{p.x, p.y, p.z};
  };
  return dot(cross(sub(X(b), X(a)), sub(X(c), X(a))), sub(X(d), X(a))) / 6;
}

TetMeshCheck check_tet_mesh(const _mshMesh3d& m) {
  TetMeshCheck r;
  std::map<std::vector<int>, int> faces;
  auto add = [&](std::vector<int> f) {
    std::sort(f.begin(), f.end());
    ++faces[f];
  };
  for (int k = 0; k < m.num_elems; ++k) {
    const _mshEl3d& e = m.con_elems[k];
    const int* v = e.vec_nodes;
    for (int i = 0; i < e.num_nodes; ++i)
      if (v[i] < 0 || v[i] >= m.num_nodes) r.error = "node out of range";
    if (!r.error.empty()) return r;
    double vol = 0;
    if (e.num_nodes == 5) {
      if (r.tets > 0) r.error = "pyramid after a tetrahedron";
      ++r.pyramids;
      // Base v0 v1 v2 v3 runs clockwise seen from the apex.
      vol = tet_vol(m, v[0], v[3], v[2], v[4]) + tet_vol(m, v[0], v[2], v[1], v[4]);
      add({v[0], v[1], v[2], v[3]});
      for (int s = 0; s < 4; ++s) add({v[s], v[(s + 1) % 4], v[4]});
    } else if (e.num_nodes == 4) {
      ++r.tets;
      vol = tet_vol(m, v[0], v[1], v[2], v[3]);
      for (int s = 0; s < 4; ++s) add({v[s], v[(s + 1) % 4], v[(s + 2) % 4]});
    } else {
      r.error = "element of " + std::to_string(e.num_nodes) + " nodes";
      return r;
    }
    if (vol <= 0) ++r.nonpositive;
    r.volume += vol;
  }
  for (auto& [f, n] : faces) {
    if (n > 2) r.error = "face on more than two elements";
    if (n != 1) continue;
    std::vector<int> ids;
    for (int i : f) ids.push_back(m.coo_nodes[i].vt_cnt);
    std::sort(ids.begin(), ids.end());
    r.boundary.insert(ids);
  }
  return r;
}

// The MSH faces as sorted vertex-id sets.
std::set<std::vector<int>> msh_face_set() {
  std::set<std::vector<int>> out;
  for (Face* f : kt::red_level_faces(4)) {
    std::vector<int> ids;
    for (Vertex* v : kt::red_loop_vertices(f)) ids.push_back(v->cnt);
    std::sort(ids.begin(), ids.end());
    out.insert(ids);
  }
  return out;
}

bool mesh_box_faces(const kt::MshBox& b, int elem_type) {
  for (int i = 0; i < 6; ++i) {
    Map_pnt rec = kt::msh_face_record(b.srg[i]);
    int given = 0, type = elem_type, opt = 0;
    Vertex* corners[4] = {};
    if (msh_srg_bimap(&rec, &given, &type, &opt, corners) != 1) return false;
  }
  return true;
}

class ArbMesh : public VolumeMeshTest {
 protected:
  std::vector<std::string> shown_;
  static ArbMesh* self_;
  kt::EchoState keep_;
  void SetUp() override {
    VolumeMeshTest::SetUp();
    tet_ref_factor = 0.4f;
    shown_.clear();
    self_ = this;
    uikglobal.gbl_message = [](int level, const char* text) {
      self_->shown_.push_back(std::to_string(level) + ":" + text);
    };
  }
  void TearDown() override {
    uikglobal.gbl_message = UikNoMessage;
    tet_ref_factor = 0.4f;
    VolumeMeshTest::TearDown();
  }
};
ArbMesh* ArbMesh::self_ = nullptr;

// A box whose sides carry quadrilaterals: one pyramid per quadrilateral
// first (apex nodes without vertex id, 0.1 of the diagonal inside), then
// tetrahedra; together they fill the box exactly, conform, and leave the
// surface mesh as their boundary. The mesh is stored and the region
// flagged.
TEST_F(ArbMesh, QuadrilateralSidesGetPyramidsThenTetrahedra) {
  kt::MshBox b = kt::msh_box({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
  ASSERT_TRUE(b.ok);
  ASSERT_TRUE(kt::msh_box_quads(b));
  float tol = 1e-6f;
  ASSERT_EQ(msh3d_sdm_arbmesh(&tol, b.sdm, 1, 0), 1);
  EXPECT_TRUE(shown_.empty());
  ASSERT_EQ(mesh_numbers(), std::vector<int>{femdomain(b.sdm)});
  const gasMsh* e = mesh_entry(femdomain(b.sdm));
  EXPECT_EQ(e->persistent, 1);
  EXPECT_STREQ(e->fname, "junk.jq");
  const _mshMesh3d& m = *mesh_of(b.sdm);
  TetMeshCheck c = check_tet_mesh(m);
  EXPECT_EQ(c.error, "");
  EXPECT_EQ(c.pyramids, 24);
  EXPECT_GT(c.tets, 0);
  EXPECT_EQ(c.nonpositive, 0);
  EXPECT_NEAR(c.volume, 1.0, 1e-5);
  EXPECT_EQ(c.boundary, msh_face_set());
  // Boundary nodes carry their vertex ids, the apexes and created nodes -1.
  for (int i = 0; i < m.num_nodes; ++i) {
    const _mshMesh3dPt& p = m.coo_nodes[i];
    Vertex* v = kt::red_msh_vertex_at({p.x, p.y, p.z});
    EXPECT_EQ(p.vt_cnt, i < 26 ? (v ? v->cnt : -2) : -1) << "node " << i;
  }
  for (int k = 0; k < 24; ++k) {
    const int* q = m.con_elems[k].vec_nodes;
    EXPECT_EQ(q[4], 26 + k);
    std::array<double, 3> c0{0, 0, 0};
    for (int i = 0; i < 4; ++i) {
      c0[0] += m.coo_nodes[q[i]].x / 4;
      c0[1] += m.coo_nodes[q[i]].y / 4;
      c0[2] += m.coo_nodes[q[i]].z / 4;
    }
    const _mshMesh3dPt& a = m.coo_nodes[q[4]];
    // 0.1 x the diagonal of a 0.5 square, toward the box centre.
    const double d = len(sub({a.x, a.y, a.z}, c0));
    EXPECT_NEAR(d, 0.1 * std::sqrt(0.5), 1e-6) << "pyramid " << k;
    EXPECT_LT(len(sub({a.x, a.y, a.z}, {0.5, 0.5, 0.5})), len(sub(c0, {0.5, 0.5, 0.5})));
  }
  EXPECT_EQ(region_flag(msh3d_sdm_region_sdv(b.sdm)), 1);
  EXPECT_MODEL_SOUND();
}

// Triangulated sides: tetrahedra only, filling the box.
TEST_F(ArbMesh, TriangulatedSidesGiveTetrahedraOnly) {
  kt::MshBox b = kt::msh_box({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
  ASSERT_TRUE(b.ok);
  ASSERT_TRUE(mesh_box_faces(b, 3));
  float tol = 1e-6f;
  ASSERT_EQ(msh3d_sdm_arbmesh(&tol, b.sdm, 1, 0), 1);
  TetMeshCheck c = check_tet_mesh(*mesh_of(b.sdm));
  EXPECT_EQ(c.error, "");
  EXPECT_EQ(c.pyramids, 0);
  EXPECT_EQ(c.nonpositive, 0);
  EXPECT_NEAR(c.volume, 1.0, 1e-5);
  EXPECT_EQ(c.boundary, msh_face_set());
}

// An unmeshed side of four corners is one quadrilateral element: its type
// is stored, and it gets its pyramid.
TEST_F(ArbMesh, UnmeshedFourCornerSidesAreElements) {
  kt::MshBox b = kt::msh_box({0, 0, 0}, {2, 1, 1}, {1, 1, 1});
  ASSERT_TRUE(b.ok);
  float tol = 1e-6f;
  ASSERT_EQ(msh3d_sdm_arbmesh(&tol, b.sdm, 1, 0), 1);
  TetMeshCheck c = check_tet_mesh(*mesh_of(b.sdm));
  EXPECT_EQ(c.error, "");
  EXPECT_EQ(c.pyramids, 6);
  EXPECT_NEAR(c.volume, 2.0, 1e-5);
  for (Face* f : kt::red_level_faces(4))
    EXPECT_EQ(sas_msh_face(GET_M_F_TYPE, sas_w(f->a_ptr)), 3);
}

// The refusals: shown and echoed, nothing stored.
TEST_F(ArbMesh, RefusalsAreShownAndEchoed) {
  struct Case {
    const char* name;
    int which;  // 0 null region, 1 external region, 2 meshed twice, 3 unmeshed sides,
                // 4 a side flagged meshed that holds one 8-node face
    const char* shown;
    const char* echoed;
  };
  const Case cases[] = {
      {"null region", 0, "Invalid region to mesh\n", "Invalid region to mesh\n"},
      {"external region", 1, "Invalid region to mesh\n", "Invalid region to mesh\n"},
      {"already meshed", 2, "Region already meshed\n", "Region already meshed\n"},
      {"sides not meshed", 3, "Some faces not meshed\n", "Some faces not meshed!\n"},
      {"eight-node side", 4, "Region face with more than four nodes\n",
       "Region face with more than four nodes\n"},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    kt::MshBox b = kt::msh_box({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    ASSERT_TRUE(b.ok);
    if (c.which == 4) {
      for (int i = 0; i < 5; ++i) {
        Map_pnt rec = kt::msh_face_record(b.srg[i]);
        int given = 0, type = 4, opt = 0;
        Vertex* corners[4] = {};
        ASSERT_EQ(msh_srg_bimap(&rec, &given, &type, &opt, corners), 1) << i;
      }
      sas_sdv_face(SET_MESH_FLAG, sas_w(b.sdv[5]->a_ptr));
    } else if (c.which != 3) {
      ASSERT_TRUE(kt::msh_box_quads(b));
    }
    float tol = 1e-6f;
    Region* r = b.sdm;
    if (c.which == 0) r = nullptr;
    if (c.which == 1) r = b.sdm->rm_ptr->mr_ptr;
    size_t before = 0;
    if (c.which == 2) {
      ASSERT_EQ(msh3d_sdm_arbmesh(&tol, r, 1, 0), 1);
      before = mesh_numbers().size();
    }
    shown_.clear();
    print_echo = 1;
    std::string out = printed([&] { EXPECT_EQ(msh3d_sdm_arbmesh(&tol, r, 1, 0), 0); });
    EXPECT_EQ(shown_, std::vector<std::string>{std::string("0:") + c.shown});
    EXPECT_EQ(out, c.echoed);
    EXPECT_EQ(mesh_numbers().size(), before);
  }
}

// The factor dialog: cancelled, nothing is done and the factor stays;
// accepted, the new factor persists. The dialog comes before any check.
TEST_F(ArbMesh, FactorDialog) {
  kt::MshBox b = kt::msh_box({0, 0, 0}, {1, 1, 1}, {1, 1, 1});
  ASSERT_TRUE(b.ok);
  float tol = 1e-6f;
  DgbJournalClear();
  DgbAnswerItem(2, "0.9");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(msh3d_sdm_arbmesh(&tol, b.sdm, 0, 0), 0);
  EXPECT_NE(DgbJournal().find("dialog ARBITRARY REGION TET MESH GENERATION\n"), std::string::npos)
      << DgbJournal();
  EXPECT_FLOAT_EQ(tet_ref_factor, 0.4f);
  EXPECT_TRUE(mesh_numbers().empty());
  EXPECT_TRUE(shown_.empty());

  DgbAnswerItem(2, "0.8");
  DgbAnswerButton("Accept");
  print_echo = 0;
  EXPECT_EQ(msh3d_sdm_arbmesh(&tol, b.sdm->rm_ptr->mr_ptr, 0, 0), 0);
  EXPECT_NE(DgbJournal().find("  [1] transition refinement factor\n"), std::string::npos);
  EXPECT_FLOAT_EQ(tet_ref_factor, 0.8f);
  EXPECT_EQ(shown_, std::vector<std::string>{"0:Invalid region to mesh\n"});
  ASSERT_EQ(msh3d_sdm_arbmesh(&tol, b.sdm, 1, 0), 1);
  EXPECT_FLOAT_EQ(tet_ref_factor, 0.8f);
  float f = 1.5f;
  msh3d_set_factor(&f);
  EXPECT_FLOAT_EQ(tet_ref_factor, 1.5f);
}

// The automatic pass: a box of quadrilateral sides gets bricks from the
// trilinear map; one of triangulated sides falls back to tetrahedra.
TEST_F(ArbMesh, AutomaticMapsBoxesAndFallsBackToTetrahedra) {
  for (int type : {4, 3}) {
    SCOPED_TRACE(type);
    if (type == 3) {
      TearDown();
      SetUp();
    }
    kt::MshBox b = kt::msh_box({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    ASSERT_TRUE(b.ok);
    ASSERT_TRUE(mesh_box_faces(b, type));
    float tol = 1e-6f;
    print_echo = 1;
    std::string out = printed([&] { EXPECT_EQ(msh3d_automatic(&tol), 0); });
    EXPECT_EQ(shown_, std::vector<std::string>{"0:All volumes meshed successfully"});
    EXPECT_NE(out.find("\nAll volumes meshed successfully\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Trilinear mapping of volume failed; start tet meshing.\n") != std::string::npos,
              type == 3)
        << out;
    const _mshMesh3d& m = *mesh_of(b.sdm);
    if (type == 4) {
      EXPECT_EQ(m.num_elems, 8);
      EXPECT_EQ(m.con_elems[0].num_nodes, 8);
    } else {
      TetMeshCheck c = check_tet_mesh(m);
      EXPECT_EQ(c.error, "");
      EXPECT_EQ(c.pyramids, 0);
      EXPECT_NEAR(c.volume, 1.0, 1e-5);
    }
    // A second pass finds nothing to do.
    shown_.clear();
    print_echo = 0;
    EXPECT_EQ(msh3d_automatic(&tol), 0);
    EXPECT_EQ(shown_, std::vector<std::string>{"0:All volumes meshed successfully"});
  }
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// Layer sweeps

Face* sdm_face(Face* srg) { return sas_p<Face>(sas_srg_face(GET_S_D_PTR, sas_w(srg->a_ptr))); }

struct SweepRun {
  int result = -1;
  std::string echoed;
};

class Sweep : public ArbMesh {
 protected:
  // Sweeps the box from its z-low side to its z-high side, edge A along x
  // from the origin.
  // With crack set, the crack-front sweep, edge A from a0 to a1.
  SweepRun sweep_box(const kt::MshBox& b, GeoPoint a1, float z_top, bool crack = false,
                     GeoPoint a0 = {0, 0, 0}) {
    Face* src[1] = {sdm_face(b.srg[4])};
    Face* tgt[1] = {sdm_face(b.srg[5])};
    Vertex* vA[2] = {kt::red_msh_vertex_at(a0), kt::red_msh_vertex_at(a1)};
    Vertex* vB[2] = {kt::red_msh_vertex_at({a0.x, a0.y, z_top}), kt::red_msh_vertex_at({a1.x, a1.y, z_top})};
    EXPECT_NE(vA[1], nullptr);
    EXPECT_NE(vB[1], nullptr);
    float tol = 1e-6f;
    SweepRun r;
    print_echo = 1;
    r.echoed = printed([&] {
      r.result = crack ? msh3d_sweep_crkfrt(&tol, b.sdm, vA, vB, 1, src, 1, tgt)
                       : msh3d_sweep(&tol, b.sdm, vA, vB, 1, src, 1, tgt);
    });
    return r;
  }
};

// A box of 2 x 2 quadrilaterals on its source side and 3 layers: 12
// bricks over 36 nodes, right-handed, filling the box and reproducing its
// surface mesh; the inner path runs straight up through the layers at
// the source point plus the layer offset.
TEST_F(Sweep, BoxOfQuadrilateralsBecomesBricks) {
  kt::MshBox b = kt::msh_box({0, 0, 0}, {1, 1, 1.5f}, {2, 2, 3});
  ASSERT_TRUE(b.ok);
  ASSERT_TRUE(kt::msh_box_quads(b));
  SweepRun r = sweep_box(b, {0.5f, 0, 0}, 1.5f);
  ASSERT_EQ(r.result, 1) << r.echoed;
  EXPECT_TRUE(red_reports().empty());
  const _mshMesh3d& m = *mesh_of(b.sdm);
  EXPECT_EQ(m.num_elems, 12);
  EXPECT_EQ(m.num_nodes, 36);
  kt::VolumeCheck chk = kt::check_volume_mesh(m);
  EXPECT_EQ(chk.error, "");
  EXPECT_EQ(chk.nonpositive, 0);
  EXPECT_NEAR(chk.volume, 1.5, 1e-4);
  EXPECT_EQ(chk.boundary, kt::quad_set(msh_quads()));
  int inner = 0;
  for (int i = 0; i < m.num_nodes; ++i) {
    const _mshMesh3dPt& p = m.coo_nodes[i];
    if (p.vt_cnt != -1) continue;
    ++inner;
    EXPECT_NEAR(p.x, 0.5, 1e-5);
    EXPECT_NEAR(p.y, 0.5, 1e-5);
    EXPECT_TRUE(std::fabs(p.z - 0.5) < 1e-5 || std::fabs(p.z - 1.0) < 1e-5) << p.z;
  }
  EXPECT_EQ(inner, 2);
  EXPECT_EQ(region_flag(msh3d_sdm_region_sdv(b.sdm)), 1);
  EXPECT_MODEL_SOUND();
}

// One quadrilateral layer between single faces: one brick of 8 nodes.
TEST_F(Sweep, SingleLayerSingleBrick) {
  kt::MshBox b = kt::msh_box({0, 0, 0}, {1, 1, 1}, {1, 1, 1});
  ASSERT_TRUE(b.ok);
  ASSERT_TRUE(kt::msh_box_quads(b));
  SweepRun r = sweep_box(b, {1, 0, 0}, 1);
  ASSERT_EQ(r.result, 1) << r.echoed;
  const _mshMesh3d& m = *mesh_of(b.sdm);
  EXPECT_EQ(m.num_elems, 1);
  EXPECT_EQ(m.num_nodes, 8);
  EXPECT_EQ(kt::check_volume_mesh(m).nonpositive, 0);
}

// Two triangles over three layers: six wedges over 16 nodes, each with its
// bottom face counterclockwise seen from the top.
TEST_F(Sweep, TrianglesBecomeWedges) {
  kt::MshBox b = kt::msh_box({0, 0, 0}, {1, 1, 3}, {1, 1, 3});
  ASSERT_TRUE(b.ok);
  for (int i = 0; i < 6; ++i) {
    Map_pnt rec = kt::msh_face_record(b.srg[i]);
    int given = 0, type = i >= 4 ? 3 : 4, opt = 0;
    Vertex* corners[4] = {};
    ASSERT_EQ(msh_srg_bimap(&rec, &given, &type, &opt, corners), 1) << i;
  }
  SweepRun r = sweep_box(b, {1, 0, 0}, 3);
  ASSERT_EQ(r.result, 1) << r.echoed;
  const _mshMesh3d& m = *mesh_of(b.sdm);
  ASSERT_EQ(m.num_elems, 6);
  EXPECT_EQ(m.num_nodes, 16);
  double volume = 0;
  for (int k = 0; k < 6; ++k) {
    const _mshEl3d& e = m.con_elems[k];
    ASSERT_EQ(e.num_nodes, 6);
    const int* v = e.vec_nodes;
    // Bottom face counterclockwise seen from the top: three positive
    // tetrahedra.
    const double parts[3] = {tet_vol(m, v[0], v[1], v[2], v[3]), tet_vol(m, v[1], v[2], v[3], v[4]),
                             tet_vol(m, v[2], v[3], v[4], v[5])};
    for (double p : parts) EXPECT_GT(p, 0) << "wedge " << k;
    for (double p : parts) volume += std::fabs(p);
  }
  EXPECT_NEAR(volume, 3.0, 1e-4);
}

// The refusals: the external region, and a region already meshed; each
// followed by the inconsistent-data report, nothing stored.
TEST_F(Sweep, RefusalsReportAndStoreNothing) {
  kt::MshBox b = kt::msh_box({0, 0, 0}, {1, 1, 1}, {1, 1, 1});
  ASSERT_TRUE(b.ok);
  ASSERT_TRUE(kt::msh_box_quads(b));
  Face* src[1] = {sdm_face(b.srg[4])};
  Face* tgt[1] = {sdm_face(b.srg[5])};
  Vertex* vA[2] = {kt::red_msh_vertex_at({0, 0, 0}), kt::red_msh_vertex_at({1, 0, 0})};
  Vertex* vB[2] = {kt::red_msh_vertex_at({0, 0, 1}), kt::red_msh_vertex_at({1, 0, 1})};
  float tol = 1e-6f;
  const std::string wrong = report("SWEEP_WRG_DATA", "msh3d_sweep: data inconsistent with\n",
                                   " the sweep meshing algorithm.");
  EXPECT_EQ(msh3d_sweep(&tol, b.sdm->rm_ptr->mr_ptr, vA, vB, 1, src, 1, tgt), 0);
  EXPECT_EQ(red_reports(),
            (std::vector<std::string>{report("CANT_MSH_FREE_REG", "msh3d_sdm_xxx: chosen region is external\n",
                                             " free region and therefore can not be meshed."),
                                      wrong}));
  EXPECT_TRUE(mesh_numbers().empty());
  // Edge B not on the target side.
  red_catch_reports();
  Vertex* vBad[2] = {kt::red_msh_vertex_at({0, 0, 0}), kt::red_msh_vertex_at({0, 1, 0})};
  EXPECT_EQ(msh3d_sweep(&tol, b.sdm, vA, vBad, 1, src, 1, tgt), 0);
  EXPECT_EQ(red_reports(), std::vector<std::string>{wrong});
  EXPECT_TRUE(mesh_numbers().empty());
  red_catch_reports();
  ASSERT_EQ(msh3d_sweep(&tol, b.sdm, vA, vB, 1, src, 1, tgt), 1);
  EXPECT_EQ(msh3d_sweep(&tol, b.sdm, vA, vB, 1, src, 1, tgt), 0);
  EXPECT_EQ(red_reports(),
            (std::vector<std::string>{report("ALREADY_MSHED", "msh3d_sdm_xxx: chosen region has already\n",
                                             " been volume meshed."),
                                      wrong}));
  EXPECT_EQ(mesh_numbers().size(), 1u);
}

// Edge A's ends given on the wrong side of a crack: a vertex that shares
// no edge with the other end, whose crack mate does. The sweep takes the
// mate (of the first end, the second, or both) and meshes the box.
TEST_F(Sweep, EdgeEndsOnTheWrongCrackSideAreReplacedByTheirMates) {
  struct Case {
    GeoPoint given0, given1;  // mesh vertices handed in as edge A
    bool mate0, mate1;        // which have (0,0,0) / (1,0,0) as crack mate
  };
  const Case cases[] = {{{0, 1, 0}, {1, 0, 0}, true, false},
                        {{0, 0, 0}, {1, 1, 0}, false, true},
                        {{0, 1, 1}, {1, 1, 0}, true, true}};
  for (const Case& c : cases) {
    gas_InitMSH();
    kt::geo_clear();
    kt::geo_init();
    kt::MshBox b = kt::msh_box({0, 0, 0}, {1, 1, 1}, {1, 1, 1});
    ASSERT_TRUE(b.ok);
    ASSERT_TRUE(kt::msh_box_quads(b));
    Vertex* end0 = kt::red_msh_vertex_at({0, 0, 0});
    Vertex* end1 = kt::red_msh_vertex_at({1, 0, 0});
    Vertex* vA[2] = {kt::red_msh_vertex_at(c.given0), kt::red_msh_vertex_at(c.given1)};
    if (c.mate0) sas_SetMateVt(vA[0], end0);
    if (c.mate1) sas_SetMateVt(vA[1], end1);
    Vertex* vB[2] = {kt::red_msh_vertex_at({0, 0, 1}), kt::red_msh_vertex_at({1, 0, 1})};
    Face* src[1] = {sdm_face(b.srg[4])};
    Face* tgt[1] = {sdm_face(b.srg[5])};
    float tol = 1e-6f;
    red_catch_reports();
    print_echo = 0;
    EXPECT_EQ(msh3d_sweep(&tol, b.sdm, vA, vB, 1, src, 1, tgt), 1) << c.mate0 << c.mate1;
    print_echo = 1;
    EXPECT_TRUE(red_reports().empty());
    EXPECT_EQ(vA[0], end0);
    EXPECT_EQ(vA[1], end1);
    expect_sound_mesh(b.sdm, 1, 8, 1.0, 1e-5);
  }
}

// A first layer of zero thickness (the side meshes' first inner vertices
// moved down onto the source corners): the first element is degenerate,
// the extrusion stops with the warning, nothing is stored.
TEST_F(Sweep, DegenerateLayerStopsTheExtrusion) {
  kt::MshBox b = kt::msh_box({0, 0, 0}, {1, 1, 3}, {1, 1, 3});
  ASSERT_TRUE(b.ok);
  ASSERT_TRUE(kt::msh_box_quads(b));
  Face* src[1] = {sdm_face(b.srg[4])};
  Face* tgt[1] = {sdm_face(b.srg[5])};
  Vertex* vA[2] = {kt::red_msh_vertex_at({0, 0, 0}), kt::red_msh_vertex_at({1, 0, 0})};
  Vertex* vB[2] = {kt::red_msh_vertex_at({0, 0, 3}), kt::red_msh_vertex_at({1, 0, 3})};
  for (float x : {0.0f, 1.0f})
    for (float y : {0.0f, 1.0f}) {
      Vertex* v = kt::red_msh_vertex_at({x, y, 1});
      ASSERT_NE(v, nullptr);
      float p[3] = {x, y, 0};
      sas_vertex(SET_XYZ, sas_w(v->a_ptr), sas_w(p));
    }
  red_catch_reports();
  float tol = 1e-6f;
  print_echo = 0;
  EXPECT_EQ(msh3d_sweep(&tol, b.sdm, vA, vB, 1, src, 1, tgt), 0);
  print_echo = 1;
  EXPECT_EQ(red_reports(), std::vector<std::string>{std::string("MSH3D-W-SWEEP_ERR_ADD   ") +
                                                    "msh3d_sweep: Failure while adding fem \n  " +
                                                    "elements.  (Database corrupted.) "});
  EXPECT_TRUE(mesh_numbers().empty());
  EXPECT_EQ(region_flag(msh3d_sdm_region_sdv(b.sdm)), 0);
  EXPECT_EQ(femdomain(b.sdm), -1);
}

// A strip of 251 x 1 quadrilaterals, one layer: its boundary rings hold
// 504 edge uses, more than a fixed 500-step walk reaches; the sweep still
// pairs the surfaces and makes one brick per quadrilateral.
TEST_F(Sweep, RingLongerThanFiveHundredUsesIsSwept) {
  kt::MshBox b = kt::msh_box({0, 0, 0}, {25.1f, 0.1f, 0.1f}, {251, 1, 1});
  ASSERT_TRUE(b.ok);
  ASSERT_TRUE(kt::msh_box_quads(b));
  SweepRun r = sweep_box(b, {0.1f, 0, 0}, 0.1f);
  ASSERT_EQ(r.result, 1) << r.echoed;
  EXPECT_TRUE(red_reports().empty());
  expect_sound_mesh(b.sdm, 251, 4 * 252, 0.251, 1e-4);
}

// The 2 x 2 x 3 box with its inner source vertex (and the target's) moved
// to (0.4, 0.55), then every MSH vertex carried by a map of the box:
// - sheared (every ring a translate of the source's, by offsets not exact
//   in floats): the inner paths run along the shear, at the mapped source
//   point in each layer;
// - tapered (the rings grow towards the target): the inner nodes stay in
//   their layer's plane, near the point similar to the source's; the
//   blend over the rings does not reproduce the similarity exactly.
TEST_F(Sweep, MappedBoxesCarryTheInnerPathsThroughTheLayers) {
  struct Case {
    const char* name;
    GeoPoint (*map)(GeoPoint);
    double tol, volume;
  } cases[] = {
      {"sheared", [](GeoPoint p) { return GeoPoint{p.x + 0.25f * p.z, p.y + 0.1f * p.z, p.z}; }, 1e-5, 1.5},
      {"tapered",
       [](GeoPoint p) {
         const float f = 1 + p.z / 1.5f;
         return GeoPoint{0.5f + f * (p.x - 0.5f), 0.5f + f * (p.y - 0.5f), p.z};
       },
       0.02, 3.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gas_InitMSH();
    kt::geo_clear();
    kt::geo_init();
    kt::MshBox b = kt::msh_box({0, 0, 0}, {1, 1, 1.5f}, {2, 2, 3});
    ASSERT_TRUE(b.ok);
    ASSERT_TRUE(kt::msh_box_quads(b));
    for (float z : {0.0f, 1.5f}) {
      Vertex* v = kt::red_msh_vertex_at({0.5f, 0.5f, z});
      ASSERT_NE(v, nullptr);
      float p[3] = {0.4f, 0.55f, z};
      sas_vertex(SET_XYZ, sas_w(v->a_ptr), sas_w(p));
    }
    // The edge ends before the map moves them.
    Face* src[1] = {sdm_face(b.srg[4])};
    Face* tgt[1] = {sdm_face(b.srg[5])};
    Vertex* vA[2] = {kt::red_msh_vertex_at({0, 0, 0}), kt::red_msh_vertex_at({0.5f, 0, 0})};
    Vertex* vB[2] = {kt::red_msh_vertex_at({0, 0, 1.5f}), kt::red_msh_vertex_at({0.5f, 0, 1.5f})};
    for (Vertex* v : kt::red_level_vertices(4)) {
      const GeoPoint q = c.map(kt::red_xyz(v));
      float p[3] = {q.x, q.y, q.z};
      sas_vertex(SET_XYZ, sas_w(v->a_ptr), sas_w(p));
    }
    float tol = 1e-6f;
    print_echo = 0;
    ASSERT_EQ(msh3d_sweep(&tol, b.sdm, vA, vB, 1, src, 1, tgt), 1);
    print_echo = 1;
    expect_sound_mesh(b.sdm, 12, 36, c.volume, 1e-3);
    const _mshMesh3d& m = *mesh_of(b.sdm);
    int inner = 0;
    for (int i = 0; i < m.num_nodes; ++i) {
      const _mshMesh3dPt& p = m.coo_nodes[i];
      if (p.vt_cnt != -1) continue;
      ++inner;
      const GeoPoint want = c.map({0.4f, 0.55f, p.z});
      EXPECT_TRUE(std::fabs(p.z - 0.5) < 1e-5 || std::fabs(p.z - 1.0) < 1e-5) << p.z;
      EXPECT_NEAR(p.x, want.x, c.tol) << p.z;
      EXPECT_NEAR(p.y, want.y, c.tol) << p.z;
    }
    EXPECT_EQ(inner, 2);
  }
}

// ---------------------------------------------------------------------------
// Crack-front sweeps

// A box of 2 x 2 quadrilaterals per side, 3 layers high, read as a section
// about a front along its z-axis edge: the MSH vertices on that edge are
// front vertices, those on the x-axis edge of the source side (x > 0) lie
// on the first crack side, two crack layers. The source's inner vertex
// (and its target mate) are pulled off the 45 degree spoke by `shift`
// along x.
class CrackSweep : public Sweep {
 protected:
  kt::MshBox b;
  void build(float shift, int side_one) {
    b = kt::msh_box({0, 0, 0}, {1, 1, 1.5f}, {2, 2, 3});
    ASSERT_TRUE(b.ok);
    ASSERT_TRUE(kt::msh_box_quads(b));
    for (float z : {0.0f, 0.5f, 1.0f, 1.5f}) {
      Vertex* v = kt::red_msh_vertex_at({0, 0, z});
      ASSERT_NE(v, nullptr);
      sas_SetDCvt(v, z == 0 || z == 1.5f ? vMixedBdry : vFrntBdry);
    }
    const GeoPoint crack_side[2] = {{0.5f, 0, 0}, {1, 0, 0}};
    for (int i = 0; i < side_one; ++i) {
      Vertex* v = kt::red_msh_vertex_at(crack_side[i]);
      ASSERT_NE(v, nullptr);
      sas_SetDCvt(v, vSurf);
      sas_SetDSvt(v, sMain);
    }
    for (float z : {0.0f, 1.5f}) {
      Vertex* v = kt::red_msh_vertex_at({0.5f, 0.5f, z});
      ASSERT_NE(v, nullptr);
      float p[3] = {0.5f + shift, 0.5f, z};
      sas_vertex(SET_XYZ, sas_w(v->a_ptr), sas_w(p));
    }
  }
  // The inner nodes of the stored mesh.
  std::vector<GeoPoint> inner_nodes() {
    std::vector<GeoPoint> out;
    const _mshMesh3d& m = *mesh_of(b.sdm);
    for (int i = 0; i < m.num_nodes; ++i)
      if (m.coo_nodes[i].vt_cnt == -1) out.push_back({m.coo_nodes[i].x, m.coo_nodes[i].y, m.coo_nodes[i].z});
    return out;
  }
};

// The inner vertex, off its spoke by less than a quarter of the spoke
// spacing, is carried on the spoke from each layer's front vertex to the
// far corner, at half its length (the first of two crack layers); the
// boundary walk may start anywhere on the ring, the front vertex is found
// around it. The bricks fill the box right-handed.
TEST_F(CrackSweep, InnerPathsFollowTheSpokesFromTheFront) {
  const GeoPoint starts[][2] = {{{0, 0, 0}, {0.5f, 0, 0}},        // at the front vertex
                                {{1, 0.5f, 0}, {1, 1, 0}},        // half way round
                                {{0, 0.5f, 0}, {0, 0, 0}}};       // just before it
  for (const auto& a : starts) {
    SCOPED_TRACE(::testing::Message() << "edge A from " << a[0].x << "," << a[0].y);
    gas_InitMSH();
    kt::geo_clear();
    kt::geo_init();
    build(-0.04f, 2);
    SweepRun r = sweep_box(b, a[1], 1.5f, true, a[0]);
    ASSERT_EQ(r.result, 1) << r.echoed;
    EXPECT_TRUE(red_reports().empty());
    const _mshMesh3d& m = *mesh_of(b.sdm);
    EXPECT_EQ(m.num_elems, 12);
    EXPECT_EQ(m.num_nodes, 36);
    EXPECT_EQ(kt::check_volume_mesh(m).nonpositive, 0);
    std::vector<GeoPoint> inner = inner_nodes();
    ASSERT_EQ(inner.size(), 2u);
    for (const GeoPoint& p : inner) {
      EXPECT_NEAR(p.x, 0.5, 1e-5);
      EXPECT_NEAR(p.y, 0.5, 1e-5);
      EXPECT_TRUE(std::fabs(p.z - 0.5) < 1e-5 || std::fabs(p.z - 1.0) < 1e-5) << p.z;
    }
    EXPECT_EQ(region_flag(msh3d_sdm_region_sdv(b.sdm)), 1);
  }
}

// The general sweep keeps the same shifted vertex off the spoke, in its
// plane: what puts it on the spoke is the front.
TEST_F(CrackSweep, GeneralSweepKeepsTheVertexOffTheSpoke) {
  build(-0.04f, 2);
  SweepRun r = sweep_box(b, {0.5f, 0, 0}, 1.5f);
  ASSERT_EQ(r.result, 1) << r.echoed;
  for (const GeoPoint& p : inner_nodes()) EXPECT_LT(p.x, 0.49) << p.z;
}

// Refusals, each the inconsistent-data report with nothing stored: no front
// vertex on the source boundary, and one crack layer around an inner
// vertex.
TEST_F(CrackSweep, SectionWithoutUsableFrontIsRefused) {
  const std::string wrong = report("SWEEP_WRG_DATA", "msh3d_sweep: data inconsistent with\n",
                                   " the sweep meshing algorithm.");
  struct Case {
    const char* what;
    bool tip;
    int side_one;
  } cases[] = {{"no front vertex", false, 2}, {"one crack layer", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gas_InitMSH();
    kt::geo_clear();
    kt::geo_init();
    build(0, c.side_one);
    if (!c.tip) sas_SetDCvt(kt::red_msh_vertex_at({0, 0, 0}), vNot);
    red_catch_reports();
    SweepRun r = sweep_box(b, {0.5f, 0, 0}, 1.5f, true);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(red_reports(), std::vector<std::string>{wrong});
    EXPECT_TRUE(mesh_numbers().empty());
    EXPECT_EQ(region_flag(msh3d_sdm_region_sdv(b.sdm)), 0);
  }
}

// A section without inner vertices needs no front: its paths all run along
// the side meshes.
TEST_F(CrackSweep, SectionWithoutInnerVerticesNeedsNoFront) {
  b = kt::msh_box({0, 0, 0}, {1, 1, 1}, {1, 1, 2});
  ASSERT_TRUE(b.ok);
  ASSERT_TRUE(kt::msh_box_quads(b));
  SweepRun r = sweep_box(b, {1, 0, 0}, 1, true);
  ASSERT_EQ(r.result, 1) << r.echoed;
  EXPECT_EQ(mesh_of(b.sdm)->num_elems, 2);
}

}  // namespace
