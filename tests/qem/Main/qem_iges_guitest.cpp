// The IGES import of the "FEM to QEM Menu" page run through the program's
// own menu on the private X server: a CAD writer's box of six faces becomes
// a model file beside it and a new window drawing its patches.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Ugn/ugn_filebox.h"
#include "Utl/utl_mem.h"
#include "qem/Main/qemclassify.h"

#include "qem_gui_fixture.h"

namespace {

using namespace qem_gui;

const char* const kPage = "FEM to QEM Menu";
constexpr int kIges = 12;  // after the title and eleven options

// How many of the model's items are patches (kind 3) or curves (kind 2).
int items_of_kind(int slot, int kind) {
  auto* items = OdcPtrResult<OdcObject>(OdcSendMsg(mod_tbl[slot].geom, "itemList"));
  int n = 0;
  for (OdcObject* p = items; p && *p; ++p) n += QemClassify(*p) == kind;
  utl_free(items);
  return n;
}

// The drawing area as the screen shows it: the rows of pixels in the
// patches' wireframe colour, and how many there are.
struct Shot {
  int drawn = 0;
  int rows = 0, cols = 0;  // rows and columns holding such pixels
  int width = 0, height = 0;
};
Shot screenshot(int slot) {
  Shot s;
  Widget area = XtNameToWidget(window_widget(slot), "*tdg");
  if (!area) return s;
  pump();
  Display* dpy = XtDisplay(area);
  s.width = int(area->core.width);
  s.height = int(area->core.height);
  XImage* im = XGetImage(dpy, XtWindow(area), 0, 0, unsigned(s.width), unsigned(s.height),
                         AllPlanes, ZPixmap);
  if (!im) return s;
  Visual* v = DefaultVisualOfScreen(XtScreen(area));
  const float wire[3] = {0.0f, 0.5f, 0.8f};
  auto near = [](int c, float want) { return std::abs(c - int(want * 255 + 0.5f)) <= 2; };
  std::vector<bool> col(size_t(s.width), false);
  for (int y = 0; y < s.height; ++y) {
    bool row = false;
    for (int x = 0; x < s.width; ++x) {
      const unsigned long p = XGetPixel(im, x, y);
      if (near(channel(p, v->red_mask), wire[0]) && near(channel(p, v->green_mask), wire[1]) &&
          near(channel(p, v->blue_mask), wire[2])) {
        ++s.drawn;
        row = true;
        col[size_t(x)] = true;
      }
    }
    s.rows += row;
  }
  s.cols = int(std::count(col.begin(), col.end(), true));
  XDestroyImage(im);
  return s;
}

using QemIgesImport = QemProgram;

TEST_F(QemIgesImport, BoxOfFacesOpensAWindowDrawingItsPatches) {
  const std::string igs =
      dir.write("box_faces.igs", kt::read_file(std::string(QEM_IGES_DATA) + "/box_faces.igs"));
  ASSERT_GT(kt::read_file(igs).size(), 1000u);
  const int before = num_mods;
  // The button is the IGES import's (the buttons are named by their texts).
  Widget button = XtFacMenuGetButton(menu_of(kPage), kIges);
  ASSERT_NE(button, nullptr);
  ASSERT_STREQ(XtName(button), "Translate ANSYS .igs");
  UgnSetFileBoxName(igs.c_str());
  testing::internal::CaptureStdout();
  click_option(kPage, kIges);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Model has 0 volumes\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Model has 6 additional faces \n"), std::string::npos) << out;

  // The model file beside the IGES file, opened as a new model.
  ASSERT_EQ(access((igs + ".mod").c_str(), R_OK), 0);
  ASSERT_EQ(num_mods, before + 1);
  const int slot = before;
  EXPECT_EQ(focus_model, slot);
  EXPECT_EQ(items_of_kind(slot, 3), 6);
  EXPECT_EQ(items_of_kind(slot, 2), 12);

  // Its window on the screen draws the patches' wireframe: lines across
  // the drawing area, not a filled area.
  ASSERT_NE(area_on_screen(slot), nullptr);
  OdcSendMsg(mod_tbl[slot].window, "forceUpdate");
  const Shot s = screenshot(slot);
  EXPECT_GT(s.drawn, 200);
  EXPECT_LT(s.drawn, s.width * s.height / 4);
  EXPECT_GT(s.rows, s.height / 10);
  EXPECT_GT(s.cols, s.width / 10);
  // The first view looks down z: the 2 x 1 face of the box.
  ASSERT_GT(s.rows, 0);
  EXPECT_NEAR(double(s.cols) / s.rows, 2.0, 0.25);
}

}  // namespace
