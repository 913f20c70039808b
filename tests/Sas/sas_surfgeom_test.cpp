// Surface and edge queries of GEO faces and edges, the mean normal of the
// crack faces at a vertex and the least-squares plane of a face, on GEO
// solids of plane faces.
#include <cmath>
#include <vector>

#include "Red/red_planface.h"
#include "Sas/sas_surfgeom.h"
#include "sas_testing.h"
#include "support/geo_models.h"

namespace {

using SurfGeom = SasTest;

void expect_vec(const GeoPoint& got, const GeoPoint& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

GeoPoint pt_of(const float p[3]) { return {p[0], p[1], p[2]}; }

GeoPoint cross(GeoPoint a, GeoPoint b) {
  GeoPoint c;
  GeoCrossProd(&a, &b, &c);
  return c;
}

const GeoPoly& poly_of(Face* f) {
  return *static_cast<const GeoPoly*>(st::fa(f)->geo_ptr->data);
}

// A spline edge through the points (point k at parameter k) in a model of
// its own.
Edge* spline_edge(std::vector<GeoPoint> pts) {
  Edge* e = st::edge();
  Intrp_pts ip{static_cast<int>(pts.size()) - 1, 0, &pts[0].x};
  sas_edge(SET_E_GEOTYPE, st::b(e), BSPL_EDGE, sas_w(&ip));
  return e;
}

TEST_F(SurfGeom, EdgeParametersRangesAndPoints) {
  kt::GeoSolid c = kt::geo_cube({0, 0, 0}, {4, 2, 1});
  ASSERT_TRUE(c.ok);
  Edge* x_edge = c.e(0, 1);  // (0, 0, 0) .. (4, 0, 0)
  GeoPointPar box[2] = {-1, -1};
  segEdgeParBox(x_edge, box);
  EXPECT_EQ(box[0], 0.0f);
  EXPECT_EQ(box[1], 1.0f);
  EXPECT_FLOAT_EQ(segLength(x_edge), 4.0f);
  GeoPointPar mid = -1;
  segParCenter(x_edge, &mid);
  EXPECT_EQ(mid, 0.5f);
  Vertex *v0, *v1;
  red_g_ve(x_edge, &v0, &v1);
  float p0[3], p1[3];
  segLineEndPts(x_edge, p0, p1);
  float at[3];
  GeoPointPar quarter = 0.25f;
  segPtAtPar(x_edge, &quarter, at);
  GeoPoint want = pt_of(p0);
  want.x += 0.25f * (p1[0] - p0[0]);
  expect_vec(pt_of(at), want, "point at 0.25");
  float tan[3];
  segUnitTanAtPar(x_edge, &quarter, tan);
  expect_vec(pt_of(tan), {(p1[0] - p0[0]) / 4, 0, 0}, "tangent");

  // The closest parameter to a point 0.3 off the edge (tolerance 0.4).
  float near[3] = {p0[0] + 0.75f * (p1[0] - p0[0]), -0.3f, 0};
  GeoPointPar par = -1;
  ASSERT_EQ(segClstParToPt(x_edge, near, &par), sgTrue);
  EXPECT_FLOAT_EQ(par, 0.75f);
  float far[3] = {2, -0.5f, 0};
  EXPECT_EQ(segClstParToPt(x_edge, far, &par), sgFalse);
  EXPECT_EQ(segUnitTanAtPt(x_edge, far, tan), sgFalse);

  // An opposite edge starts at its second vertex.
  Vertex* start = nullptr;
  segStartVt(x_edge, &start);
  EXPECT_EQ(start, v0);
  EXPECT_EQ(segOpposite(x_edge), sgFalse);
  sas_geo_edge(SET_OPPOSITE, st::b(x_edge), 1);
  segStartVt(x_edge, &start);
  EXPECT_EQ(start, v1);
  EXPECT_EQ(segOpposite(x_edge), sgTrue);
}

TEST_F(SurfGeom, SplineEdgeRange) {
  Edge* e = spline_edge({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}});
  Spl_crv* crv = st::ea(e)->geo_ptr->data;
  for (int i = 0; i < crv->n + 3; ++i) crv->u[i] += 2.0f;  // parameters 2 .. 6
  GeoPointPar box[2];
  segEdgeParBox(e, box);
  EXPECT_FLOAT_EQ(box[0], 2.0f);
  EXPECT_FLOAT_EQ(box[1], 6.0f);
  float ratio = 0.25f;
  GeoPointPar par = segRatioToPar(e, &ratio);
  EXPECT_FLOAT_EQ(par, 3.0f);
  float at[3];
  segPtAtPar(e, &par, at);  // the second point
  expect_vec(pt_of(at), {1, 1, 0}, "spline point");
  float tan[3];
  GeoPointPar top = 4.0f;  // the middle point, a symmetric peak: tangent along x
  segUnitTanAtPar(e, &top, tan);
  expect_vec(pt_of(tan), {1, 0, 0}, "spline tangent");
}

TEST_F(SurfGeom, FaceLocalSystems) {
  kt::GeoSolid c = kt::geo_cube({0, 0, 0}, {2, 2, 2});
  ASSERT_TRUE(c.ok);
  Face* top = c.f[5];
  const GeoPoly& g = poly_of(top);
  GeoSurfPar centre{-1, -1};
  sgParCenter(top, &centre);
  float pt[3];
  sgPtAtPar(top, &centre, pt);
  expect_vec(pt_of(pt), {1, 1, 2}, "centre");
  EXPECT_FLOAT_EQ(sgLength(top), std::sqrt(8.0f));

  sgCoordSys t{};
  sgUnitTriadAtPar(top, &centre, &t);
  expect_vec(t.n1, g.u, "triad n1");
  expect_vec(t.n3, g.n, "triad n3");

  struct {
    int opposite;
    float angle;
  } cases[] = {{0, 0}, {1, 0}, {0, 90}, {1, 30}};
  for (auto& k : cases) {
    sas_geo_face(SET_OPPOSITE, st::b(top), k.opposite);
    sas_geo_face(SET_ROTANG, st::b(top), sas_w(&k.angle));
    EXPECT_EQ(sgOpposite(top), k.opposite ? sgTrue : sgFalse);
    sgCoordSys s{};
    sgLocalSys(top, &centre, &s);
    GeoPoint n3 = k.opposite ? GeoPoint{-g.n.x, -g.n.y, -g.n.z} : g.n;
    expect_vec(s.n3, n3, "n3");
    // n1 is the frame's u turned by the angle about n3, and the system is
    // right-handed.
    float c_a = std::cos(k.angle * 3.14159265f / 180), s_a = std::sin(k.angle * 3.14159265f / 180);
    GeoPoint w = cross(n3, g.u);
    expect_vec(s.n1, {c_a * g.u.x + s_a * w.x, c_a * g.u.y + s_a * w.y, c_a * g.u.z + s_a * w.z},
               "n1");
    expect_vec(cross(s.n1, s.n2), n3, "n1 x n2");
  }
}

TEST_F(SurfGeom, EdgeLocalSystems) {
  kt::GeoSolid c = kt::geo_cube({0, 0, 0}, {2, 2, 2});
  ASSERT_TRUE(c.ok);
  Edge* e = c.e(4, 5);  // (0, 0, 2) .. (2, 0, 2)
  GeoPointPar half = 0.5f;
  sgCoordSys s{};
  segLocalSys(e, &half, &s);
  Face* f = nullptr;
  Loop* l = nullptr;
  red_g_fe(e, nullptr, FIRST, &f, &l);
  ASSERT_NE(f, nullptr);
  float tan[3];
  segUnitTanAtPar(e, &half, tan);
  expect_vec(s.n1, pt_of(tan), "n1 the tangent");
  expect_vec(s.n3, poly_of(f).n, "n3 the first face's normal");
  expect_vec(s.n2, cross(s.n3, s.n1), "n2");

  // A wire edge has no face: all zeros.
  Shell* ws;
  Vertex *a, *b;
  Edge* wire;
  ASSERT_EQ(red_m_sv(c.outside, &ws, &a), 1);
  ASSERT_EQ(red_m_ev(a, c.outside, &wire, &b), 1);
  GeoPoint pa{5, 5, 5}, pb{6, 5, 5};
  sas_vertex(SET_XYZ, st::b(a), sas_w(&pa));
  sas_vertex(SET_XYZ, st::b(b), sas_w(&pb));
  sas_edge(SET_E_GEOTYPE, st::b(wire), LINE_EDGE, 0);
  s.n1 = s.n2 = s.n3 = {7, 7, 7};
  segLocalSys(wire, &half, &s);
  for (const GeoPoint& n : {s.n1, s.n2, s.n3}) expect_vec(n, {0, 0, 0}, "wire");
}

// Records the tolerance the face proximity test is given and answers with
// a status and tolerance of its own.
struct FakeProximity {
  static inline float asked = -1;
  static inline int status = 1;
  static inline float widened = 0;
  static inline int (*plain)(Fgeomdesc_attr*, Map_pnt*) = nullptr;
  static int prox(Fgeomdesc_attr* d, Map_pnt* mp) {
    asked = mp->c_tol;
    mp->c_tol = 1e9f;  // the plane's test is to find the point whatever the distance
    int r = plain(d, mp);
    mp->c_tol = widened;
    return r ? status : 0;
  }
  FakeProximity() {
    plain = planeface_func.proxmty_func;
    planeface_func.proxmty_func = prox;
  }
  ~FakeProximity() { planeface_func.proxmty_func = plain; }
};

TEST_F(SurfGeom, ClosestFaceParameterAndTriadAtAPoint) {
  // A prism over a trapezoid whose sides are 10, 2, 7 and sqrt(13).
  std::vector<GeoPoint> p = {{0, 0, 0}, {10, 0, 0}, {10, 2, 0}, {3, 2, 0},
                             {0, 0, 5}, {10, 0, 5}, {10, 2, 5}, {3, 2, 5}};
  kt::GeoSolid prism = kt::geo_polyhedron(
      p, {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}});
  ASSERT_TRUE(prism.ok);
  Face* bottom = prism.f[0];
  FakeProximity fake;
  struct {
    int status;
    sgBool result;
    float tol_after;
  } cases[] = {{1, sgTrue, 0.5f}, {2, sgTrue, 0.75f}, {0, sgFalse, 0.5f}};
  for (auto& k : cases) {
    FakeProximity::status = k.status;
    FakeProximity::widened = 0.75f;
    float at[3] = {5, 1, 0.2f}, tol = 0.5f;
    GeoSurfPar par{-7, -7};
    EXPECT_EQ(sgClstParToPt(bottom, at, &par, &tol), k.result) << k.status;
    EXPECT_EQ(FakeProximity::asked, 0.5f);
    EXPECT_EQ(tol, k.tol_after) << k.status;
    if (k.result) {
      float back[3];
      sgPtAtPar(bottom, &par, back);
      expect_vec(pt_of(back), {5, 1, 0}, "closest point");
    } else {
      EXPECT_EQ(par.u, -7.0f);
    }
  }
  FakeProximity::status = 1;
  sgCoordSys t{};
  float at[3] = {5, 1, 0.2f};
  ASSERT_EQ(sgUnitTriadAtPt(bottom, at, &t), sgTrue);
  EXPECT_FLOAT_EQ(FakeProximity::asked, 0.1f);  // 0.05 times the shortest edge, 2
  const GeoPoly& g = poly_of(bottom);
  expect_vec(t.n3, g.n, "n3");
  expect_vec(t.n1, g.u, "n1");
  expect_vec(t.n2, cross(g.n, g.u), "n2");
}

TEST_F(SurfGeom, MeanNormalOfCrackFacesAtAVertex) {
  kt::GeoSolid c = kt::geo_cube({0, 0, 0}, {1, 1, 1});
  ASSERT_TRUE(c.ok);
  // The faces at corner 0: x = 0 (normal +x), y = 0 (+y), z = 0 (+z), the
  // normals of faces listed counterclockwise from outside.
  Face *fx = c.f[0], *fy = c.f[2], *fz = c.f[4];
  // Fracture codes: surface category 1 on the main side, the other side,
  // a symmetry surface (no side), or no crack.
  const int main_side = 0x101, other = 0x1001, symm = 0x001, none = 0;
  struct {
    int x, y, z;
    int used;
    GeoPoint mean;
  } cases[] = {
      {main_side, none, main_side, 2, {0.5f, 0, 0.5f}},
      {main_side, other, none, 1, {1, 0, 0}},
      {symm, main_side, main_side, 3, {1.0f / 3, 1.0f / 3, 1.0f / 3}},
      {none, other, none, 0, {9, 9, 9}},
  };
  for (auto& k : cases) {
    sas_face(SET_FRAC_CODE, st::b(fx), k.x);
    sas_face(SET_FRAC_CODE, st::b(fy), k.y);
    sas_face(SET_FRAC_CODE, st::b(fz), k.z);
    float n[3] = {9, 9, 9};
    EXPECT_EQ(sasAvgNormAtVt(c.v[0], n), k.used);
    expect_vec(pt_of(n), k.mean, "mean");
  }
}

TEST_F(SurfGeom, LeastSquaresPlaneOfAPlaneFace) {
  // A slanted hexahedron: the face on the high x side is tilted.
  std::array<GeoPoint, 8> k = kt::geo_box_corners({0, 0, 0}, {2, 1, 1});
  for (GeoPoint& q : k) q = {q.x + 0.5f * q.z + 0.25f * q.y, q.y, q.z};
  kt::GeoSolid c = kt::geo_hexahedron(k);
  ASSERT_TRUE(c.ok);
  for (int opposite : {0, 1}) {
    Face* f = c.f[1];
    sas_geo_face(SET_OPPOSITE, st::b(f), opposite);
    const GeoPoly& g = poly_of(f);
    GeoNormPlane plane{};
    ASSERT_EQ(red_lst_sqr_plane(f, &plane), 1);
    GeoSurfPar centre;
    sgParCenter(f, &centre);
    sgCoordSys s{};
    sgLocalSys(f, &centre, &s);
    // Its own plane, normal on the side of the local n3.
    EXPECT_NEAR(std::fabs(GeoDotProd(&plane.n, &g.n)), 1.0f, 1e-5f);
    EXPECT_GT(GeoDotProd(&plane.n, &s.n3), 0.0f) << opposite;
    float box[4];
    red_face_box(f, box);
    float lo[3], corner[3];
    GeoSurfPar p_lo{box[0], box[2]}, p_corner{box[1], box[2]};
    sgPtAtPar(f, &p_lo, lo);
    sgPtAtPar(f, &p_corner, corner);
    expect_vec(plane.a, pt_of(lo), "origin at (u_min, v_min)");
    GeoPoint towards{corner[0] - lo[0], corner[1] - lo[1], corner[2] - lo[2]}, unit;
    GeoVecNormalize(&towards, &unit);
    expect_vec(plane.u, unit, "u towards (u_max, v_min)");
    expect_vec(plane.v, cross(plane.n, plane.u), "v");
  }
  // A face without geometry has no plane.
  Face* bare = st::face();
  GeoNormPlane none{};
  EXPECT_EQ(red_lst_sqr_plane(bare, &none), 0);
}

}  // namespace
