// The camera matrix, its inverse, the rotation inquiry and screen picks.
#include <gtest/gtest.h>

#include <cmath>

#include "Tdg/tdg.h"

namespace {

// The matrix is computed from the camera alone. The window size goes into the context for the
// calls that convert pixels, so the aspect ratio is not part of ctm.
TdgContext CameraCtx(const TdgCameraAtts& cam, int w = 400, int h = 300) {
  TdgContext c{};
  c.width = w;
  c.height = h;
  c.camera = cam;
  _TdgCompCtm(&c.camera, c.ctm);
  return c;
}

// The result is not yet divided by w; callers do that to get window coordinates from -1 to 1.
TdgHVertex Clip(const TdgContext& c, TdgVertex p) {
  TdgHVertex h;
  TdgTransformPoint(c.ctm, &p, &h);
  return h;
}

// The eye is at z = 2 with the front plane at distance 1 and the back plane at 3. Depth is not
// linear: Z/W = 3/d - 2 for distance d, which gives 1, -1 and, at d = 2, -0.5.
TEST(TdgCamera, DefaultCameraMapsFrontBackAndSide) {
  TdgContext c = CameraCtx(CameraAttsDef);
  struct Case {
    TdgVertex p;
    int coord;  // 0 X/W, 2 Z/W
    float want;
  } cases[] = {
      {{0, 0, 1}, 2, 1.0f}, {{0, 0, -1}, 2, -1.0f}, {{0, 0, 0}, 2, -0.5f}, {{1, 0, 0}, 0, 1.5858f}};
  for (const Case& k : cases) {
    TdgHVertex h = Clip(c, k.p);
    float v = (k.coord == 0 ? h.x : h.z) / h.w;
    EXPECT_NEAR(v, k.want, 1e-4) << k.p.x << " " << k.p.y << " " << k.p.z;
  }
  // This is 2 / 1.5858, the world length at z = 0 that spans X/W from -1 to 1.
  EXPECT_NEAR(TdgInqCharacteristicSize(&c), 1.2612f, 1e-4);
}

TEST(TdgCamera, EyeOnXAxisWithZUpTurnsNinetyAndMinusNinety) {
  TdgCameraAtts cam = CameraAttsDef;
  cam.cam = {2, 0, 0};
  cam.up = {0, 0, 1};
  TdgContext c = CameraCtx(cam);
  // beta 90, theta 0, phi -90: Ry * Rz takes world z to screen y, x to z.
  TdgMatrix rot;
  TdgInqRotationMatrix(&c, rot);
  // Points are row vectors, so row i is where world axis i goes: x to screen z, y to screen x, z
  // to screen y.
  const float want[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) EXPECT_NEAR(rot[i][j], want[i][j], 1e-6) << i << "," << j;
  TdgHVertex up = Clip(c, {0, 0, 1});
  // The point is one unit off the axis at distance 2 from the eye, as (1, 0, 0) is for the default
  // camera, hence the same 1.5858.
  EXPECT_NEAR(up.y / up.w, 1.5858f, 1e-4);  // drawn upward
  EXPECT_NEAR(up.x / up.w, 0.0f, 1e-5);
}

TEST(TdgCamera, InverseTimesCtmIsIdentity) {
  TdgCameraAtts oblique = CameraAttsDef;
  oblique.cam = {3.0f, -2.0f, 1.5f};
  oblique.ref = {0.5f, 0.25f, -0.75f};
  oblique.up = {0.1f, 0.2f, 1.0f};
  oblique.front = 0.5f;
  oblique.back = 8.0f;
  oblique.fov = 20.0f;
  // No up direction can be projected here, yet the matrix must still have an inverse.
  TdgCameraAtts down = CameraAttsDef;  // up parallel to the view direction
  down.up = {0, 0, 1};
  TdgCameraAtts cases[] = {CameraAttsDef, oblique, down};
  for (const TdgCameraAtts& cam : cases) {
    TdgContext c = CameraCtx(cam);
    TdgMatrix inv;
    TdgInqInvCameraMatrix(&c, inv);
    for (int i = 0; i < 4; i++)
      for (int j = 0; j < 4; j++) {
        double s = 0;
        // Summed in double so that the tolerance measures the error of the inverse and not of this
        // check.
        for (int k = 0; k < 4; k++) s += static_cast<double>(inv[i][k]) * c.ctm[k][j];
        EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-5) << i << "," << j;
      }
  }
}

TEST(TdgCamera, SingularMatrixEndsWithoutFault) {
  // The second row is twice the first, so the determinant is 0. Only the return from inv_mat is
  // tested; b is not looked at.
  TdgMatrix a = {{1, 2, 0, 0}, {2, 4, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, b;
  inv_mat(a, b);  // must simply stop
  SUCCEED();
}

TEST(TdgCamera, CentrePickLiesOnTheViewAxis) {
  TdgContext c = CameraCtx(CameraAttsDef);
  // The pixel, then the pick aperture, which sets the tolerances t0 at the front plane and t1 at
  // the back. The same aperture spans more of the world further away, so t1 is larger; an aperture
  // of 0 makes both 0.
  int p[3] = {200, 150, 7};
  TdgPickVector pick;
  TdgPickTransform(&c, p, &pick);
  EXPECT_NEAR(pick.p0.x, 0, 1e-5);
  EXPECT_NEAR(pick.p0.y, 0, 1e-5);
  EXPECT_NEAR(pick.p1.x, 0, 1e-5);
  EXPECT_NEAR(pick.p1.y, 0, 1e-5);
  EXPECT_NEAR(pick.p0.z, 1.0f, 1e-4);   // front plane: eye 2, front 1
  EXPECT_NEAR(pick.p1.z, -1.0f, 1e-4);  // back plane: eye 2, back 3
  EXPECT_GT(pick.t0, 0.0f);
  EXPECT_GT(pick.t1, pick.t0);

  int z[3] = {200, 150, 0};
  TdgPickTransform(&c, z, &pick);
  EXPECT_EQ(pick.t0, 0.0f);
  EXPECT_EQ(pick.t1, 0.0f);
}

TEST(TdgCamera, PickedPixelProjectsBackToItself) {
  TdgCameraAtts cam = CameraAttsDef;
  cam.cam = {1.5f, 2.0f, 2.5f};
  cam.up = {0, 0, 1};
  TdgContext c = CameraCtx(cam);
  int p[3] = {123, 77, 5};
  TdgPickVector pick;
  TdgPickTransform(&c, p, &pick);
  // A point between p0 and p1 maps to the picked pixel.
  TdgVertex mid{(pick.p0.x + pick.p1.x) / 2, (pick.p0.y + pick.p1.y) / 2, (pick.p0.z + pick.p1.z) / 2};
  TdgHVertex h = Clip(c, mid);
  // The smaller side sets the scale: half of 300 is 150, and the 100 pixels of extra width leave
  // 50 on each side. Pixel y grows downward, so its sign is turned. Pixel 123 is thus X/W = (123 -
  // 200) / 150.
  float half = 150, extra = 50;
  EXPECT_NEAR(half * h.x / h.w + half + extra, 123, 0.01);
  EXPECT_NEAR(half - half * h.y / h.w, 77, 0.01);
}

TEST(TdgCamera, PickAtAVertexPixelPassesTheVertex) {
  TdgCameraAtts cam = CameraAttsDef;
  cam.cam = {2.0f, 1.0f, 1.5f};
  cam.ref = {0.1f, 0.0f, 0.2f};
  cam.up = {0, 0, 1};
  cam.back = 5.0f;
  TdgContext c = CameraCtx(cam);
  TdgVertex verts[] = {{0.3f, -0.2f, 0.4f}, {-0.25f, 0.3f, 0.0f}, {0.1f, 0.0f, 0.2f}};
  for (const TdgVertex& v : verts) {
    TdgHVertex h = Clip(c, v);
    // The cast drops the fraction, so the ray can miss the vertex by up to a pixel each way; the
    // aperture of 7 has to make up for that.
    int p[3] = {static_cast<int>(150 * h.x / h.w + 200), static_cast<int>(150 - 150 * h.y / h.w), 7};
    TdgPickVector pick;
    TdgPickTransform(&c, p, &pick);
    // Distance of v from the ray and the tolerance where it passes.
    double d[3] = {pick.p1.x - pick.p0.x, pick.p1.y - pick.p0.y, pick.p1.z - pick.p0.z};
    double w[3] = {v.x - pick.p0.x, v.y - pick.p0.y, v.z - pick.p0.z};
    double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    // The foot of the perpendicular from v, as a fraction of the way from p0 to p1. Between 0 and
    // 1 it lies between the front and back planes.
    double t = (w[0] * d[0] + w[1] * d[1] + w[2] * d[2]) / dd;
    ASSERT_GT(t, 0.0);
    ASSERT_LT(t, 1.0);
    double e[3] = {w[0] - t * d[0], w[1] - t * d[1], w[2] - t * d[2]};
    double dist = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    // The tolerance grows linearly along the ray, so it is taken at the same t as the distance.
    double tol = pick.t0 + t * (pick.t1 - pick.t0);
    EXPECT_LT(dist, tol) << v.x << " " << v.y << " " << v.z;
  }
}

TEST(TdgCamera, PickBoxCornersInOrder) {
  TdgContext c = CameraCtx(CameraAttsDef);
  TdgPickVector ll, lr, ur, ul;
  TdgPickTransformBox(&c, 100, 200, 300, 50, &ll, &lr, &ur, &ul);
  // Counter-clockwise from lower left. Lower means the larger pixel y, 200 against 50.
  int want[4][2] = {{100, 200}, {300, 200}, {300, 50}, {100, 50}};
  TdgPickVector* got[4] = {&ll, &lr, &ur, &ul};
  for (int i = 0; i < 4; i++) {
    int p[3] = {want[i][0], want[i][1], 7};
    TdgPickVector e;
    TdgPickTransform(&c, p, &e);
    // Exact equality: the box must give the very values of four single picks. Only x and y on the
    // front plane are compared.
    EXPECT_EQ(e.p0.x, got[i]->p0.x) << i;
    EXPECT_EQ(e.p0.y, got[i]->p0.y) << i;
  }
  // Checks direction in world coordinates, which the comparison above would miss if both calls
  // were mirrored alike.
  EXPECT_LT(ll.p0.x, lr.p0.x);
  EXPECT_LT(ll.p0.y, ul.p0.y);
}

}  // namespace
