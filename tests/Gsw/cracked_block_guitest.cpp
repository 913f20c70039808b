// The model display of a cracked block in a real modelling window and on
// its colour hard copy: the edges of the block, the crack's face in the
// crack-face colour and its edges on the block's faces in the crack-edge
// colour, seen through the block (its faces switched off).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

// X's Region would clash with the topology's: the X headers come first
// with theirs renamed.
#define Region XRegion
#include "Tdg/tdg.h"
#include "Ugn/ugn_filebox.h"
#include "support/band_runs.h"
#include "support/tmpdir.h"
#undef Region

#include "Gbl/gbl_state.h"
#include "Gsw/gsw_color.h"
#include "Gsw/gsw_seg.h"
#include "Gsw/gsw_update.h"
#include "Gsw/gsw_window.h"
#include "support/crack_blocks.h"

namespace {

// The crack-face grey, shaded: blue above green above red.
bool CrackFace(const kt::Rgb8& p) { return p.b > p.g && p.g > p.r && p.r > 60 && p.b - p.r > 10; }
// The crack edges' white; the block's edges are in the default orange.
bool White(const kt::Rgb8& p) { return p.r > 200 && p.g > 200 && p.b > 200; }
bool Orange(const kt::Rgb8& p) { return p.r > 200 && p.g > 100 && p.g < 200 && p.b < 60; }

TEST(GswCrackedBlockWindow, BlockEdgesAndTheCrackFacesOnPaper) {
  kt::crk_blocks_init();
  const kt::CrkBlockCrack crack = kt::crk_through_block();
  ASSERT_TRUE(crack.ok);
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  for (int obj = 0; obj < GSW_NUM_DSPOBJ; ++obj) gbl_kalvcurr(SET_DSPOBJ_AGE, obj, OLD);
  for (int level = 0; level < GSW_NUM_LEVELS; ++level) gsw_AlterCoreView(level, 0, 1, 0);
  {
    gt::WindowScope w;
    gsw_SetDefaultColors();
    TdgCameraAtts cam{};
    cam.cam = {-2.2f, -1.4f, 1.6f};
    cam.ref = {0.5f, 0.5f, 0.5f};
    cam.up = {0, 0, 1};
    cam.front = 0.5f;
    cam.back = 10.0f;
    TdgCamera(ctx, &cam, TdgCamCam | TdgCamRef | TdgCamUp | TdgCamFront | TdgCamBack);
    for (int f = 0; f < 3; ++f) gsw_AlterFeatureView(f, 1);
    gsw_AlterFeatureView(3, 0);
    gsw_BuildDisplayableObject(0);
    gsw_UpdateDisplayableObject(5);
    w.Redraw();

    kt::TempDir dir;
    UgnSetFileBoxName(dir.file("block").c_str());
    TdgHardCopyInColor(ctx);
    std::string err;
    kt::Page page;
    ASSERT_TRUE(kt::render_ps(dir.file("block.ps"), dir.file("block.ppm"), &page, &err)) << err;
    size_t face = 0, white = 0, orange = 0;
    for (const kt::Rgb8& p : page.px) {
      face += CrackFace(p) ? 1 : 0;
      white += White(p) ? 1 : 0;
      orange += Orange(p) ? 1 : 0;
    }
    EXPECT_GT(face, 2000u);  // the torn half of the middle face, filled
    EXPECT_GT(white, 50u);
    EXPECT_GT(orange, 500u);
    // The README's picture is this hard copy: kept where asked.
    if (const char* keep = std::getenv("KALV_PICTURE_DIR")) {
      std::ofstream out(std::string(keep) + "/cracked-block.ps", std::ios::binary);
      out << kt::read_file(dir.file("block.ps"));
      EXPECT_TRUE(out.good());
    }
  }
  gbl_kalvcurr(SET_EMPTY_DATABASE, 0, 0);
  for (int level = 0; level < GSW_NUM_LEVELS; ++level) gsw_AlterCoreView(level, 1, 1, 1);
  kt::crk_blocks_clear();
}

}  // namespace
