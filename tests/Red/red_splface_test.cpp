// B-spline and Bezier faces: vertex parameters of new faces, proximity,
// edge polylines, reversal and the merge of two faces.
#include <cmath>
#include <deque>
#include <map>

#include "Red/red_splface.h"
#include "Utl/utl_mem.h"
#include "red_ops_testing.h"

namespace {

// A FREE_END_NET patch through a grid of (np + 1) x (mp + 1) points, with
// its arrays.
struct Patch {
  // These vectors own the storage that q points into, and desc.data points at q in turn. Once
  // make_patch has filled a Patch it must stay where it is, because a copy would still refer to
  // the arrays and q of the original.
  std::vector<float> u, v;
  std::vector<GeoPoint> coords;
  Spl_qua q{};
  Fgeomdesc_attr desc{};
};

// np and mp are the highest grid indices, not point counts, so np = 3 and mp = 2 read 4 x 3 points
// from at, with i running fastest. The net gains two columns and two rows over the grid: here 6 x
// 5 coefficients, with Spl_qua holding their highest indices, 5 and 4.
void make_patch(Patch& p, int np, int mp, GeoPoint (*at)(int, int)) {
  std::vector<GeoPoint> grid;
  for (int j = 0; j <= mp; ++j)
    for (int i = 0; i <= np; ++i) grid.push_back(at(i, j));
  // The arrays get their final sizes before their data pointers are passed on. Resizing them later
  // could leave q with dangling pointers.
  p.u.assign(np + 5, 0.0f);
  p.v.assign(mp + 5, 0.0f);
  p.coords.assign((np + 3) * (mp + 3), GeoPoint{});
  spl_get_qua_net(&np, &mp, grid.data(), p.u.data(), p.v.data(), p.coords.data());
  p.q = Spl_qua{FREE_END_NET, np + 2, mp + 2, p.u.data(), p.v.data(), p.coords.data(), 1.0f, 1.0f};
  p.desc.geo_type = BSPL_FACE;
  p.desc.data = &p.q;
}

GeoPoint flat(int i, int j) { return {static_cast<float>(i), static_cast<float>(j), 0.0f}; }

// A Bezier triangle whose control point at grid place (u, v) is f(u, v).
struct Tri {
  GeoPoint c[10];
  Spl_tri t{c, 1.0f / 3.0f};
  Fgeomdesc_attr desc{};
  // desc refers to this object's own t, and t to its own c, so a copied Tri keeps pointing into
  // its source until it is redirected.
  Tri() {
    desc.geo_type = BZIE_FACE;
    desc.data = &t;
  }
};
// The ten places run in rows of constant u, holding 4, 3, 2 and 1 points, with v rising inside a
// row. Indices 0, 3 and 9 are therefore the corners (0, 0), (0, 1) and (1, 0), and index 5 is the
// one interior place.
const float grid_u[10] = {0, 0, 0, 0, 1 / 3.f, 1 / 3.f, 1 / 3.f, 2 / 3.f, 2 / 3.f, 1};
const float grid_v[10] = {0, 1 / 3.f, 2 / 3.f, 1, 0, 1 / 3.f, 2 / 3.f, 0, 1 / 3.f, 0};

class SplFaceTest : public RedTest {};

TEST_F(SplFaceTest, SplineVertexParametersFollowTheNetBoundary) {
  // A 4 x 3 net, two units between rows.
  std::vector<GeoPoint> net;
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 3; ++i) net.push_back({static_cast<float>(i), 2.0f * j, 0.0f});
  Intrp_pts pts{3, 2, &net[0].x};
  auto N = [&](int i, int j) { return net[j * 4 + i]; };
  GeoSurfPar step;
  red_gen_bsplstepsize(nullptr, &pts, &step);
  struct Case {
    std::vector<GeoPoint> verts;
    int result;
    const char* shown;
  };
  // The accepted loop has all four net corners plus (0, 1), a boundary point between two of them.
  // The others miss the corner (3, 2), have fewer than four vertices, or add a point that is not
  // in the net.
  const Case cases[] = {
      {{N(0, 0), N(0, 1), N(0, 2), N(3, 2), N(3, 0)}, 1, ""},
      {{N(0, 0), N(0, 2), N(2, 2), N(3, 0)},
       0,
       "RED-I-CORNER_ISNOT_VERT   red_facefunc : cannot add spline surface; corner point  is not "
       "a topological vertex."},
      {{N(0, 0), N(0, 2), N(3, 2)},
       0,
       "RED-I-WRNG_NUMB_TOPOL_PT   red_facefunc : cannot add spline surface; wrong number  of "
       "topological vertices."},
      {{N(0, 0), N(0, 2), N(3, 2), N(3, 0), {9, 9, 9}}, 0, "RED-I-WRNG_NUMB_TOPOL_PT"},
  };
  for (const Case& c : cases) {
    std::vector<GeoPoint> verts = c.verts;
    Tplgy_pts vts{static_cast<int>(verts.size()), &verts[0].x};
    std::vector<Map_pnt> mp(verts.size());
    // 9 is neither of the expected results, so a call that left r unset would fail the comparison.
    int r = 9;
    std::string out = printed([&] { r = red_vtxparvalbspl(&vts, &pts, mp.data()); });
    EXPECT_EQ(r, c.result) << out;
    if (*c.shown == '\0')
      EXPECT_EQ(out, "");
    else
      EXPECT_NE(out.find(c.shown), std::string::npos) << out;
  }
  std::vector<GeoPoint> verts = cases[0].verts;
  Tplgy_pts vts{5, &verts[0].x};
  Map_pnt mp[5];
  ASSERT_EQ(red_vtxparvalbspl(&vts, &pts, mp), 1);
  // Net places (i, j) of the five vertices. Parameters are the indices times the step, so the
  // corner (3, 2) must get u = 3 * step.u and v = 2 * step.v.
  const int place[5][2] = {{0, 0}, {0, 1}, {0, 2}, {3, 2}, {3, 0}};
  for (int k = 0; k < 5; ++k) {
    EXPECT_FLOAT_EQ(mp[k].u, place[k][0] * step.u) << k;
    EXPECT_FLOAT_EQ(mp[k].v, place[k][1] * step.v) << k;
    EXPECT_EQ(mp[k].y, verts[k].y);
  }
  // Four columns have no middle one, so x is the mean of columns 1 and 2, (1 + 2) / 2 = 1.5. Three
  // rows do have one, row 1, at y = 2.
  GeoPoint c;
  red_constrpntbspl(&vts, &pts, &c);
  EXPECT_FLOAT_EQ(c.x, 1.5f);  // columns 1 and 2, row 1
  EXPECT_FLOAT_EQ(c.y, 2.0f);
  GeoPoint n;
  EXPECT_EQ(red_constrnormbspl(&vts, &pts, &n), 1);
  EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-6f);
}

TEST_F(SplFaceTest, BezierCornersAndBoundaryPoints) {
  GeoPoint t[10];
  for (int k = 0; k < 10; ++k) t[k] = {grid_u[k] * 3.0f, grid_v[k] * 3.0f, 1.0f};
  Intrp_pts pts{0, 0, &t[0].x};
  struct Case {
    std::vector<int> at;  // control points that are vertices, in loop order
    int result;
    std::vector<float> uv;
  };
  // Points 1 and 4 lie on the sides u = 0 and v = 0, so they are accepted between the corners. The
  // third loop lacks corner 9; the last has all three corners but runs the other way round, and is
  // declined too.
  const Case cases[] = {
      {{0, 3, 9}, 1, {0, 0, 0, 1, 1, 0}},
      {{0, 1, 3, 9, 4}, 1, {0, 0, 0, 1 / 3.f, 0, 1, 1, 0, 1 / 3.f, 0}},
      {{0, 3}, 0, {}},
      {{0, 9, 3}, 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<GeoPoint> verts;
    for (int k : c.at) verts.push_back(t[k]);
    Tplgy_pts vts{static_cast<int>(verts.size()), &verts[0].x};
    std::vector<Map_pnt> mp(verts.size());
    int r = 9;
    std::string out = printed([&] { r = red_vtxparvalbzie(&vts, &pts, mp.data()); });
    EXPECT_EQ(r, c.result) << c.at.size();
    if (r == 0) {
      EXPECT_NE(out.find("RED-I-CORNER_ISNOT_VERT"), std::string::npos) << out;
    }
    // uv holds u, v pairs; it is empty for the declined loops, so their parameters are not
    // compared.
    for (size_t k = 0; k < c.uv.size() / 2; ++k) {
      EXPECT_FLOAT_EQ(mp[k].u, c.uv[2 * k]) << k;
      EXPECT_FLOAT_EQ(mp[k].v, c.uv[2 * k + 1]) << k;
    }
  }
  GeoPoint c5;
  red_constrpntbzie(nullptr, &pts, &c5);
  EXPECT_EQ(c5.x, t[5].x);
  GeoPoint n;
  EXPECT_EQ(red_constrnormbzie(nullptr, &pts, &n), 1);
  EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-6f);
}

TEST_F(SplFaceTest, BezierProximityWidensTheToleranceByHalf) {
  Tri tri;
  for (int k = 0; k < 10; ++k) tri.c[k] = {grid_u[k], grid_v[k], 0.0f};
  struct Case {
    float height;
    int result;
    float c_tol;
    bool moved;
  };
  // With a tolerance of 0.1, height 0.05 is a plain hit. Height 0.12 is only within 1.5 * 0.1 =
  // 0.15, which gives result 2 and writes the widened tolerance back. Height 0.2 misses and leaves
  // both point and tolerance alone, yet u and v are still expected.
  const Case cases[] = {{0.05f, 1, 0.1f, true}, {0.12f, 2, 0.15f, true}, {0.2f, 0, 0.1f, false}};
  for (const Case& c : cases) {
    Map_pnt mp{};
    mp.c_tol = 0.1f;
    mp.x = 0.2f;
    mp.y = 0.3f;
    mp.z = c.height;
    EXPECT_EQ(red_i_bzieprox(&tri.desc, &mp), c.result) << c.height;
    EXPECT_FLOAT_EQ(mp.c_tol, c.c_tol);
    EXPECT_NEAR(mp.z, c.moved ? 0.0f : c.height, 1e-4f);
    EXPECT_NEAR(mp.u, 0.2f, 1e-3f);
    EXPECT_NEAR(mp.v, 0.3f, 1e-3f);
  }
}

TEST_F(SplFaceTest, EdgePolylinesAcrossFaces) {
  Patch p;
  make_patch(p, 3, 3, flat);
  Tri tri;
  for (int k = 0; k < 10; ++k) tri.c[k] = {grid_u[k], grid_v[k], 0.0f};
  struct Case {
    bool bezier;
    float u0, v0, u1, v1;
    int segments;
  };
  // The spline counts are two segments per knot step: a u span of 3 gives 6, and the smaller v
  // span of 1 adds none. An edge of no length still has one segment. A whole Bezier side gives 60,
  // but the short edge gives 20, more than the 12 that scaling by its u span of 0.2 would yield.
  const Case cases[] = {
      {false, 0.5f, 0.5f, 1.5f, 0.5f, 2},  // one knot step
      {false, 0.0f, 0.0f, 3.0f, 1.0f, 6},
      {false, 1.0f, 1.0f, 1.0f, 1.0f, 1},
      {true, 0.0f, 0.0f, 1.0f, 0.0f, 60},
      {true, 0.0f, 0.0f, 0.2f, 0.1f, 20},
  };
  for (const Case& c : cases) {
    Map_pnt mp[2] = {};
    mp[0].u = c.u0;
    mp[0].v = c.v0;
    mp[1].u = c.u1;
    mp[1].v = c.v1;
    Geo_type type = FREE_GEOT;
    Intrp_pts pts{0, 0, nullptr};
    if (c.bezier)
      red_bzieedgedesc(&tri.desc, mp, &type, &pts);
    else
      red_bspledgedesc(&p.desc, mp, &type, &pts);
    EXPECT_EQ(type, BSPL_EDGE);
    EXPECT_EQ(pts.n, c.segments) << c.u1;
    // n counts segments, so the array holds n + 1 points and q[pts.n] is the last one. The called
    // function supplies the array and the test has to free it.
    auto* q = reinterpret_cast<GeoPoint*>(pts.points);
    // The surfaces are the plane z = 0 with x = u, y = v.
    EXPECT_NEAR(q[0].x, c.u0, 1e-4f);
    EXPECT_NEAR(q[pts.n].x, c.u1, 1e-4f);
    EXPECT_NEAR(q[pts.n].y, c.v1, 1e-4f);
    utl_free(pts.points);
  }
}

TEST_F(SplFaceTest, ReversalTurnsTheSurfaceOver) {
  Patch p;
  make_patch(p, 3, 2, [](int i, int j) {
    return GeoPoint{static_cast<float>(i), static_cast<float>(j), 0.1f * i * j};
  });
  std::vector<GeoPoint> before = p.coords;
  ASSERT_EQ(red_reversebspl(&p.desc), 1);
  // Reversal mirrors each row of the net. With 6 columns, row 2, column 1 is index 13 and must
  // hold what was at index 16, column 4 of the same row.
  const int cols = p.q.n + 1;
  EXPECT_EQ(p.coords[0].x, before[p.q.n].x);
  EXPECT_EQ(p.coords[2 * cols + 1].z, before[2 * cols + p.q.n - 1].z);
  // A second reversal must restore the net exactly; the comparison allows no rounding.
  red_reversebspl(&p.desc);
  for (size_t k = 0; k < before.size(); ++k) EXPECT_EQ(p.coords[k].z, before[k].z) << k;

  Tri tri;
  unsigned seed = 12345;
  // A fixed seed makes the control points and sample places the same on every run; the values lie
  // in [0, 1).
  auto rnd = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 8) & 0xffff) / 65536.0f;
  };
  for (int k = 0; k < 10; ++k) tri.c[k] = {rnd(), rnd(), rnd()};
  Tri orig = tri;
  // The copy's t.coords still points into tri, whose points are about to be reversed. orig.c keeps
  // the points as they were.
  orig.t.coords = orig.c;
  ASSERT_EQ(red_reversebzie(&tri.desc), 1);
  int no = 0;
  for (int s = 0; s < 20; ++s) {
    // Scaling v by 1 - u keeps u + v within 1, so each sample lies inside the triangle.
    float u = rnd(), v = rnd() * (1.0f - u);
    float w = 1.0f - u - v;
    float a[3], b[3], nrm[3];
    // Reversal exchanges v with the third coordinate w = 1 - u - v, so the turned surface at (u,
    // v) must equal the original at (u, w). For example, its corner (0, 0) is the old corner (0,
    // 1).
    float uu = u, vv = v, u2 = u, w2 = w;
    spl_evl_tri(&no, &uu, &vv, tri.c, a, nrm);
    spl_evl_tri(&no, &u2, &w2, orig.c, b, nrm);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-5f) << s;
  }
}

// Face accessor answering the kind and descriptor of the test's faces.
std::map<Attr_ptr, Fgeomdesc_attr*> face_descs;
// Faces missing from the map and messages other than these two are answered with 0.
intptr_t desc_accessor(int message, Attr_ptr a, void*) {
  auto it = face_descs.find(a);
  if (it == face_descs.end()) return 0;
  if (message == GET_F_GEOTYPE) return it->second->geo_type;
  if (message == GET_F_GEOMDESC) return reinterpret_cast<intptr_t>(it->second);
  return 0;
}

TEST_F(SplFaceTest, MergeDeclinesQuietly) {
  Model* m;
  Region* r;
  red_m_mr(&m, &r);
  kt::red_fake_set_level(m, GEO_MODEL);
  // A quadrilateral and a pentagon sharing the edge 1-2.
  ot::Solid s = ot::solid(r, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {3, 1, 0},
                              {2, 1, 0}},
                          {{0, 1, 2, 3}, {1, 4, 5, 6, 2}});
  Patch p0, p1;
  make_patch(p0, 3, 3, flat);
  make_patch(p1, 3, 3, flat);
  face_descs.clear();
  // The map outlives this test but stores the addresses of its local patches, so the entries are
  // usable only until the test ends.
  face_descs[s.f[0]->a_ptr] = &p0.desc;
  face_descs[s.f[1]->a_ptr] = &p1.desc;
  red_sas_face = desc_accessor;
  Vertex* first = nullptr;
  // Both point structures start with a non-null address, so the null checks below prove that a
  // declined merge clears them.
  float dummy = 1.0f;
  Tplgy_pts vts{0, &dummy};
  Intrp_pts pts{0, 0, &dummy};
  int r5 = 9;
  std::string out = printed(
      [&] { r5 = red_squeezebspl(s.f[0]->a_ptr, s.f[1]->a_ptr, s.e(1, 2), &first, &vts, &pts); });
  EXPECT_EQ(r5, 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(vts.points, nullptr);
  EXPECT_EQ(pts.points, nullptr);
  EXPECT_EQ(first, nullptr);
  // A plane face and an edge that does not join the two faces decline too.
  p1.desc.geo_type = PLAN_FACE;
  EXPECT_EQ(red_squeezebspl(s.f[0]->a_ptr, s.f[1]->a_ptr, s.e(1, 2), &first, &vts, &pts), 0);
  // Restoring the kind leaves the edge as the only reason for the next refusal: 0-1 belongs to the
  // quadrilateral alone.
  p1.desc.geo_type = BSPL_FACE;
  EXPECT_EQ(red_squeezebspl(s.f[0]->a_ptr, s.f[1]->a_ptr, s.e(0, 1), &first, &vts, &pts), 0);
}

}  // namespace

namespace {

TEST_F(SplFaceTest, SchemaFillsTheSplineTables) {
  // The tables are filled by this call, so it has to come before the comparisons.
  sas_init_geomfunc();
  EXPECT_EQ(bsplineface_func.eval_func, red_evalbspl);
  EXPECT_EQ(bsplineface_func.proxmty_func, red_i_bsplprox);
  EXPECT_EQ(bsplineface_func.squeeze_func, red_squeezebspl);
  EXPECT_EQ(bsplineface_func.reverse_func, red_reversebspl);
  EXPECT_EQ(bezierface_func.proxmty_func, red_i_bzieprox);
  EXPECT_EQ(bezierface_func.edgedesc_func, red_bzieedgedesc);
  EXPECT_EQ(bezierface_func.squeeze_func, red_squeezebzie);
  EXPECT_EQ(bezierface_func.intsctline_func, red_intsctlinebzie);
  for (const facegeomfunc* t : {&bsplineface_func, &bezierface_func}) {
    EXPECT_NE(t->dsp_func, nullptr);
    EXPECT_EQ(t->intsctplan_func(), 0);
    EXPECT_EQ(t->split_func(), 0);
  }
}

}  // namespace
