// Crack initiation in a real modelling window: the triad of the principal
// directions in its three colours, one triad and one Finish button however
// often it is asked for, drawn with the echo off too, and removed by
// pressing Finish.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <string>
#include <vector>

#include "Gsw/gsw_display.h"
#include "Gsw/gsw_window.h"
#include "Pos/pos_crkinit.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacMenu.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

// A frame whose three axes all show in the window's view along z: the
// global axes turned so that (1, 1, 1) points at the eye.
const float kAxes[3][3] = {{0.70710678f, 0.40824829f, 0.57735027f},
                           {-0.70710678f, 0.40824829f, 0.57735027f},
                           {0.0f, -0.81649658f, 0.57735027f}};

// The stress of principal values 300, 200, 100 along those axes.
void FrameStress(float s[6]) {
  const double sig[3] = {300, 200, 100};
  double m[3][3] = {};
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m[i][j] += sig[k] * kAxes[k][i] * kAxes[k][j];
  const double v[6] = {m[0][0], m[1][1], m[2][2], m[0][1], m[0][2], m[1][2]};
  for (int c = 0; c < 6; ++c) s[c] = static_cast<float>(v[c]);
}

bool Red(gt::Rgb8 p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool Green(gt::Rgb8 p) { return p.g > 200 && p.r < 60 && p.b < 60; }
bool Blue(gt::Rgb8 p) { return p.b > 200 && p.r < 60 && p.g < 60; }

// The Finish buttons on the screen.
std::vector<Widget> FinishButtons() {
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(toplevel, XtNchildren, &kids, XtNnumChildren, &n, nullptr);
  std::vector<Widget> out;
  for (Cardinal i = 0; i < n; ++i)
    if (!kids[i]->core.being_destroyed && std::string(XtName(kids[i])) == "commandFinish") out.push_back(kids[i]);
  return out;
}

class CrkInitWindow : public ::testing::Test {
protected:
  void SetUp() override {
    print_echo = 0;
    utl_free(utl_malloc(8));
    print_echo = 1;
  }
  void TearDown() override { print_echo = 1; }

  // Which sense (+1 or -1) of axis k shows the colour half a unit from pt;
  // 0 when neither does.
  template <class Test>
  int SenseShowing(gt::WindowScope& w, const float pt[3], int k, Test test) {
    for (int sense : {1, -1}) {
      const float at[3] = {pt[0] + 0.4f * sense * kAxes[k][0], pt[1] + 0.4f * sense * kAxes[k][1],
                           pt[2] + 0.4f * sense * kAxes[k][2]};
      if (w.NearPoint(at, 1, test)) return sense;
    }
    return 0;
  }
  static void Probe(const float pt[3], int k, int sense, float at[3]) {
    for (int c = 0; c < 3; ++c) at[c] = pt[c] + 0.4f * sense * kAxes[k][c];
  }
};

TEST_F(CrkInitWindow, OneTriadInItsColoursAndOneFinishThatRemovesIt) {
  gt::WindowScope w;
  float s[6];
  FrameStress(s);
  const size_t segments = gt::SegmentCount();
  const float first[3] = {-0.25f, 0.2f, 0.0f};
  const float second[3] = {0.15f, -0.1f, 0.0f};

  testing::internal::CaptureStdout();
  pos_crk_init(first, s);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Sigma_1: (300)"), std::string::npos);
  w.Redraw();
  // sigma_1 red, sigma_2 green (first axis of the crack plane), sigma_3
  // blue, each along its own axis from the point.
  const int red = SenseShowing(w, first, 0, Red);
  const int green = SenseShowing(w, first, 1, Green);
  const int blue = SenseShowing(w, first, 2, Blue);
  ASSERT_NE(red, 0);
  ASSERT_NE(green, 0);
  ASSERT_NE(blue, 0);
  EXPECT_EQ(SenseShowing(w, first, 0, Green), 0);
  EXPECT_EQ(SenseShowing(w, first, 1, Red), 0);
  float old_red[3];
  Probe(first, 0, red, old_red);

  // Asked again with the echo off: nothing printed, the new triad drawn,
  // the first one gone; one triad segment and one Finish button.
  print_echo = 0;
  testing::internal::CaptureStdout();
  pos_crk_init(second, s);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  print_echo = 1;
  w.Redraw();
  EXPECT_EQ(gt::SegmentCount(), segments + 1);
  EXPECT_NE(SenseShowing(w, second, 0, Red), 0);
  EXPECT_NE(SenseShowing(w, second, 1, Green), 0);
  EXPECT_NE(SenseShowing(w, second, 2, Blue), 0);
  EXPECT_FALSE(w.NearPoint(old_red, 1, Red));
  kt::xt_drain();
  const std::vector<Widget> finish = FinishButtons();
  ASSERT_EQ(finish.size(), 1u);

  // Pressing Finish removes the triad and the button.
  Widget button = XtFacMenuGetButton(finish[0], 0);
  ASSERT_TRUE(kt::wait_viewable(button));
  kt::click_at(button, 10, 5);
  ASSERT_TRUE(kt::xt_wait_for([] { return pos_TriadSegment() == nullptr; }));
  kt::xt_drain();
  EXPECT_TRUE(FinishButtons().empty());
  EXPECT_EQ(gt::SegmentCount(), segments);
  w.Redraw();
  EXPECT_EQ(SenseShowing(w, second, 0, Red), 0);
}

}  // namespace
