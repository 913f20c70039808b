#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>

#include "Vsp/vsp.h"

namespace {

constexpr float kCentre[3] = {0, 0, 0};

// A view at the default set-up (centre 0, half space 1, angle 35) with
// factors 1.0 and 0.01.
struct View {
  TdgCameraAtts cam{};
  unsigned flags = 0;
  VspHandle h;
  View() {
    float rot = 1.0f, tran = 0.01f;
    VspSetRotMagFac(&rot);
    VspSetTranMagFac(&tran);
    h = VspInit(kCentre, 1.0, 35.0, &cam, &flags);
  }
  ~View() { VspFreeHandle(h); }
  double dist() const {
    return std::sqrt(std::pow(h->cam.x - h->ref.x, 2) + std::pow(h->cam.y - h->ref.y, 2) +
                     std::pow(h->cam.z - h->ref.z, 2));
  }
};

TEST(VspReset, StartingViewOfTheDefaultSetUp) {
  View v;
  EXPECT_EQ(v.flags, 0x5fu);
  EXPECT_NEAR(v.cam.cam.z, 4.171595f, 1e-5);
  EXPECT_EQ(v.cam.cam.x, 0.0f);
  EXPECT_NEAR(v.cam.front, 2.421595f, 1e-5);
  EXPECT_NEAR(v.cam.back, 5.921595f, 1e-5);
  EXPECT_EQ(v.cam.up.y, 1.0f);
  EXPECT_EQ(v.cam.fov, 35.0f);
  EXPECT_EQ(v.cam.perspective, 0u);  // never written
  // A shifted centre moves eye and reference point alike.
  const float c[3] = {1, 2, 3};
  VspReset(v.h, c, 2.0, 35.0, &v.cam, &v.flags);
  EXPECT_NEAR(v.h->cam.z - v.h->ref.z, 2 * 4.171595, 1e-5);
  EXPECT_EQ(v.h->ObjCenter.y, 2.0);
}

// One press of ±20 on each operation: where the eye, the reference point
// and up go, and the flags written.
struct OpCase {
  int code;
  double amount;
  unsigned flags;
  DVertex cam, ref, up;
};

TEST(VspViewSpec, EachOperationFromTheStartingView) {
  const double d = 1 + 1 / std::tan(17.5 * 0.017453293);  // starting distance
  const double s = std::sin(20 * 0.017453293), c = std::cos(20 * 0.017453293);
  const double t = 0.2 * d;  // 20 · dist · 0.01
  const OpCase cases[] = {
      // Object rotations about the world axes through the centre.
      {0, 20, 0x13, {0, d * s, d * c}, {0, 0, 0}, {0, c, -s}},
      {1, 20, 0x13, {-d * s, 0, d * c}, {0, 0, 0}, {0, 1, 0}},
      {2, 20, 0x13, {0, 0, d}, {0, 0, 0}, {s, c, 0}},
      {3, 20, 0x03, {-t, 0, d}, {-t, 0, 0}, {0, 1, 0}},
      {5, -20, 0x03, {0, 0, d + t}, {0, 0, t}, {0, 1, 0}},
      // Screen family: D = (0, 0, -1), D × up = (1, 0, 0).
      {6, 20, 0x11, {0, d * s, d * c}, {0, 0, 0}, {0, c, -s}},
      {7, 20, 0x11, {-d * s, 0, d * c}, {0, 0, 0}, {0, 1, 0}},
      {8, 20, 0x11, {0, 0, d}, {0, 0, 0}, {-s, c, 0}},
      {9, 20, 0x03, {-t, 0, d}, {-t, 0, 0}, {0, 1, 0}},
      {10, 20, 0x03, {0, -t, d}, {0, -t, 0}, {0, 1, 0}},
      {11, 20, 0x03, {0, 0, d + t}, {0, 0, t}, {0, 1, 0}},  // backwards
      // Walk family adds.
      {12, 20, 0x03, {0, 0, d - t}, {0, 0, -t}, {0, 1, 0}},  // forwards
      {13, 20, 0x03, {0, t, d}, {0, t, 0}, {0, 1, 0}},
      {14, 20, 0x03, {t, 0, d}, {t, 0, 0}, {0, 1, 0}},
      {15, 20, 0x12, {0, 0, d}, {0, -d * s, d - d * c}, {0, c, -s}},
      {16, 20, 0x02, {0, 0, d}, {d * s, 0, d - d * c}, {0, 1, 0}},
      {17, 20, 0x10, {0, 0, d}, {0, 0, 0}, {-s, c, 0}},
  };
  for (const OpCase& k : cases) {
    SCOPED_TRACE(testing::Message() << "code " << k.code << " \"" << vsp_labels[k.code] << "\"");
    View v;
    v.cam = TdgCameraAtts{};
    VspViewSpec(v.h, k.code, k.amount, &v.cam, &v.flags);
    EXPECT_EQ(v.flags, k.flags);
    const DVertex got[3] = {v.h->cam, v.h->ref, v.h->up};
    const DVertex want[3] = {k.cam, k.ref, k.up};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(got[i].x, want[i].x, 1e-6) << "vertex " << i;
      EXPECT_NEAR(got[i].y, want[i].y, 1e-6) << "vertex " << i;
      EXPECT_NEAR(got[i].z, want[i].z, 1e-6) << "vertex " << i;
    }
    // Only the flagged fields reach the camera block.
    EXPECT_EQ(v.cam.cam.z != 0, (k.flags & 0x01) != 0);
    EXPECT_EQ(v.cam.up.y != 0, (k.flags & 0x10) != 0);
    EXPECT_EQ(v.cam.front, 0.0f);
  }
}

TEST(VspViewSpec, ZoomMovesTheEyeAndBothPlanesByATenth) {
  View v;
  const double d = v.dist();
  VspViewSpec(v.h, 20, 20, &v.cam, &v.flags);  // zoom in, cut to 0.1·dist
  EXPECT_EQ(v.flags, 0x0du);
  EXPECT_NEAR(v.h->cam.z, 0.9 * d, 1e-9);
  EXPECT_NEAR(v.h->front, 2.421595 - 0.1 * d, 1e-6);
  EXPECT_NEAR(v.h->back, 5.921595 - 0.1 * d, 1e-6);
  EXPECT_NEAR(v.cam.cam.z, 0.9 * d, 1e-5);
  const double d2 = v.dist();
  VspViewSpec(v.h, 20, -20, &v.cam, &v.flags);  // and out again
  EXPECT_NEAR(v.h->cam.z, d2 * 1.1, 1e-9);
  EXPECT_NEAR(v.h->back, 5.921595 - 0.1 * d + 0.1 * d2, 1e-6);
}

// Front and back steps: applied or refused by where the planes are.
struct PlaneCase {
  int code;
  double amount, front, back;
  unsigned flags;
  double front_after, back_after;
};

TEST(VspViewSpec, FrontAndBackStepsAndRefusals) {
  const double d = 1 + 1 / std::tan(17.5 * 0.017453293), step = 0.1 * d, eps = 0.005 * d;
  const PlaneCase cases[] = {
      {18, 20, 2.0, 5.0, 0x04, 2.0 - step, 5.0},     // front moves away from the eye
      {18, -20, 2.0, 5.0, 0x04, 2.0 + step, 5.0},    // front moves in
      {18, 20, eps, 5.0, 0x00, eps, 5.0},            // refused at the eye
      {18, 20, 0.9 * eps, 5.0, 0x00, 0.9 * eps, 5.0},
      {18, 20, 0.1, 5.0, 0x04, eps, 5.0},            // would pass the eye: kept just off it
      {18, -20, 5.0 + eps, 5.0, 0x00, 5.0 + eps, 5.0},  // refused beyond the back
      {19, 20, 2.0, 5.0, 0x08, 2.0, 5.0 - step},
      {19, 20, 2.0, 2.0 + eps, 0x00, 2.0, 2.0 + eps},   // refused at the front
      {19, 20, 2.0, 2.0 + 2 * eps, 0x08, 2.0, 2.0 + 2 * eps - step},
      {19, -20, 2.0, 2.0, 0x08, 2.0, 2.0 + step},
      {20, 20, eps, 5.0, 0x0d, eps, 5.0},  // zoom with the front at the eye: planes stay
  };
  for (const PlaneCase& k : cases) {
    SCOPED_TRACE(testing::Message() << "code " << k.code << " amount " << k.amount << " front "
                                    << k.front);
    View v;
    v.h->front = k.front;
    v.h->back = k.back;
    v.cam = TdgCameraAtts{};
    VspViewSpec(v.h, k.code, k.amount, &v.cam, &v.flags);
    EXPECT_EQ(v.flags, k.flags);
    EXPECT_NEAR(v.h->front, k.front_after, 1e-9);
    EXPECT_NEAR(v.h->back, k.back_after, 1e-9);
    const float front_written = (k.flags & 0x04) ? static_cast<float>(k.front_after) : 0.0f;
    EXPECT_FLOAT_EQ(v.cam.front, front_written);
  }
}

TEST(VspViewSpec, ZoomThatMeetsThePlanesHalvesTheBack) {
  View v;
  double d = v.dist();
  // Both planes end at or behind the eye: both become eps, then back halves.
  v.h->front = 0.2 * d;
  v.h->back = 0.3 * d;
  VspViewSpec(v.h, 20, 20, &v.cam, &v.flags);
  EXPECT_NEAR(v.h->front, 0.1 * d, 1e-9);
  EXPECT_NEAR(v.h->back, 0.2 * d, 1e-9);
  d = v.dist();
  v.h->front = 0.05 * d;
  v.h->back = 0.08 * d;
  VspViewSpec(v.h, 20, 20, &v.cam, &v.flags);
  EXPECT_NEAR(v.h->front, 0.005 * d, 1e-9);
  EXPECT_NEAR(v.h->back, 0.0025 * d, 1e-9);
}

TEST(VspViewSpec, EyeOnTheReferencePointMakesPlaneStepsZero) {
  View v;
  v.h->cam = v.h->ref;
  for (int code : {18, 19, 20}) {
    VspViewSpec(v.h, code, 20, &v.cam, &v.flags);
    EXPECT_EQ(v.h->cam.z, 0.0);
    EXPECT_FALSE(std::isnan(v.h->front));
  }
  EXPECT_NEAR(v.h->front, 2.421595, 1e-6);
  EXPECT_NEAR(v.h->back, 5.921595, 1e-6);
}

TEST(VspSetView, CopiesOnlyTheFlaggedFields) {
  View v;
  TdgCameraAtts c{};
  c.cam = {1, 2, 3};
  c.ref = {4, 5, 6};
  c.front = 7;
  c.back = 8;
  c.up = {0, 0, 1};
  c.fov = 90;
  VspSetView(v.h, &c, 0x01 | 0x08);
  EXPECT_EQ(v.h->cam.y, 2.0);
  EXPECT_EQ(v.h->ref.x, 0.0);
  EXPECT_EQ(v.h->back, 8.0);
  EXPECT_NEAR(v.h->front, 2.421595, 1e-6);
  VspSetView(v.h, &c, 0x7f);
  EXPECT_EQ(v.h->up.z, 1.0);
  EXPECT_EQ(v.h->fov, 35.0);  // never taken
}

TEST(VspFactors, ScaleRotationsAndTranslations) {
  View v;
  float rot = 2.0f, tran = 0.02f, got = 0;
  VspSetRotMagFac(&rot);
  VspSetTranMagFac(&tran);
  VspGetRotMagFac(&got);
  EXPECT_EQ(got, 2.0f);
  VspViewSpec(v.h, 2, 45, &v.cam, &v.flags);  // 90° about z
  EXPECT_NEAR(v.h->up.x, 1.0, 1e-6);
  VspViewSpec(v.h, 3, 10, &v.cam, &v.flags);
  EXPECT_NEAR(v.h->cam.x, -0.2 * 4.171595, 1e-6);
}

// The messages go to standard output; the child sends it to standard error
// where the check reads it.
void bad_call(VspHandle h, int code, TdgCameraAtts* cam, unsigned* flags) {
  dup2(2, 1);
  VspViewSpec(h, code, 1, cam, flags);
}

TEST(VspViewSpecDeathTest, BadCallsEndTheProgram) {
  View v;
  EXPECT_EXIT(bad_call(v.h, 21, &v.cam, &v.flags), testing::ExitedWithCode(1),
              "^VspViewSpec: Nonexistent Type \n$");
  EXPECT_EXIT(bad_call(v.h, -1, &v.cam, &v.flags), testing::ExitedWithCode(1),
              "^VspViewSpec: Nonexistent Type \n$");
  EXPECT_EXIT(bad_call(nullptr, 0, &v.cam, &v.flags), testing::ExitedWithCode(1),
              "^Must execute VspInit before VspViewSpec\n$");
}

}  // namespace
