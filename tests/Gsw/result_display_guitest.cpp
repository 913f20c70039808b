// Result displays and highlighting drawn into a graphics window: contour
// bands on the analysis model on screen and on paper, displaced outlines,
// and highlighted entities in their colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

// X's Region would clash with the topology's: the X headers come first
// with theirs renamed.
#define Region XRegion
#include "Tdg/tdg.h"
#include "Ugn/ugn_filebox.h"
#include "Xtk/FacTdg.h"
#include "support/band_runs.h"
#include "support/tmpdir.h"
#include "support/xinput.h"
#include "support/xt_app.h"
#undef Region

#include "Ctr/ctr_color.h"
#include "Gsw/gsw_color.h"
#include "Gsw/gsw_contour.h"
#include "Gsw/gsw_filter.h"
#include "Gsw/gsw_hilite.h"
#include "Gsw/gsw_hilite_ids.h"
#include "Gsw/gsw_outline.h"
#include "Gsw/gsw_prim.h"
#include "Gsw/gsw_seg.h"
#include "Gsw/gsw_display.h"
#include "Gsw/result_models.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Utl/utl_echo.h"

namespace {

// A result window looking at the unit cube from -y (its y = 0 face fills
// the middle, z up), on a program set up as a batch run sets it up but
// drawing.
class GswWindow : public kt::AitTest {
 protected:
  void SetUp() override {
    kt::AitTest::SetUp();
    rem_ = new kt::RemScope;
    w_ = XtVaCreateManagedWidget("result", facTdgWidgetClass, toplevel, XtNwidth, 420, XtNheight,
                                 380, "facHasAxis", False, nullptr);
    area_ = FacTdgArea(w_);
    if (kt::wait_viewable(area_)) c_ = XtGetTdgCtx(w_);
    batch_run = 0;
    gsw_SetDefaultColors();
    // The program's band colours, whatever other tests set.
    for (int b = 0; b < 10; ++b) ConSetColor(b, kt::program_band_colors()[b]);
    if (!c_) return;
    TdgCameraAtts cam{};
    cam.cam = {0.5f, -4, 0.5f};
    cam.ref = {0.5f, 0.5f, 0.5f};
    cam.up = {0, 0, 1};
    TdgCamera(c_, &cam, TdgCamCam | TdgCamRef | TdgCamUp);
  }
  void TearDown() override {
    for (TdgSegment s : segs_) TdgFreeSegment(c_, s);
    ctx = nullptr;
    batch_run = 1;
    delete rem_;
    kt::AitTest::TearDown();
  }
  // Runs draw with a new segment open, then shows the segment.
  template <class F>
  TdgSegment Draw(F draw) {
    TdgSegment s = TdgOpenSegment(c_, nullptr);
    draw();
    TdgCloseSegment(c_);
    TdgOnSegment(c_, s);
    segs_.push_back(s);
    kt::xt_drain();
    return s;
  }
  void Clear() {
    for (TdgSegment s : segs_) TdgFreeSegment(c_, s);
    segs_.clear();
    kt::xt_drain();
  }
  std::vector<kt::Rgb8> ColumnUp(int x) {
    std::vector<kt::Rgb> px = kt::window_pixels(area_);
    const int width = area_->core.width, height = area_->core.height;
    std::vector<kt::Rgb8> col;
    for (int y = height - 1; y >= 0 && !px.empty(); --y) {
      kt::Rgb p = px[(size_t)y * width + x];
      col.push_back({p.r >> 8, p.g >> 8, p.b >> 8});
    }
    return col;
  }

  kt::RemScope* rem_ = nullptr;
  Widget w_ = nullptr, area_ = nullptr;
  TdgContext* c_ = nullptr;
  std::vector<TdgSegment> segs_;
};

void ExpectBandOrder(const std::vector<kt::Rgb8>& runs) {
  ASSERT_EQ(runs.size(), 10u);
  for (size_t i = 1; i < runs.size(); ++i)
    EXPECT_LT(kt::hue_of(runs[i]), kt::hue_of(runs[i - 1])) << "band " << i;
}

const GswFilterSet no_filter = {};

TEST_F(GswWindow, ContourUpASideFaceShowsTheBandsInOrderOnScreenAndPaper) {
  ASSERT_NE(c_, nullptr);
  ASSERT_TRUE(kt::cube_sigma_zz(kt::no_displacement));
  float range[2] = {0, 0};
  Draw([&] { gsw_ContourUndeformMesh(w_, 0, 0, range, SIGMA_ZZ, no_filter, no_filter, no_filter); });
  EXPECT_EQ(range[0], 0);
  EXPECT_EQ(range[1], 1);
  const int mid = c_->width / 2;
  auto screen = ColumnUp(mid);
  ExpectBandOrder(kt::color_runs(screen));

  kt::TempDir dir;
  UgnSetFileBoxName(dir.file("contour").c_str());
  TdgHardCopyInColor(c_);
  std::string err;
  kt::Page page;
  ASSERT_TRUE(kt::render_ps(dir.file("contour.ps"), dir.file("contour.ppm"), &page, &err)) << err;
  int px, py;
  kt::page_point(c_->width, c_->height, mid, 0, &px, &py);
  ExpectBandOrder(kt::color_runs(page.column_up(px), 2));
  // The README's picture is this hard copy: kept where asked.
  if (const char* keep = std::getenv("KALV_PICTURE_DIR")) {
    std::ofstream out(std::string(keep) + "/contour-cube.ps", std::ios::binary);
    out << kt::read_file(dir.file("contour.ps"));
    EXPECT_TRUE(out.good());
  }

  // A deformed contour magnified 0 is the undeformed one.
  Clear();
  const float zero = 0;
  Draw([&] {
    gsw_ContourDeformMesh(w_, 0, 0, range, SIGMA_ZZ, &zero, no_filter, no_filter, no_filter);
  });
  auto deformed = ColumnUp(mid);
  EXPECT_TRUE(deformed == screen);
}

TEST_F(GswWindow, TenBandsStillDrawAfterCrackFaces) {
  ASSERT_NE(c_, nullptr);
  ASSERT_TRUE(kt::cube_sigma_zz(kt::no_displacement));
  // A crack-face polygon behind the cube takes a colour of its own first.
  Draw([&] {
    gsw_set_colormode(CRKFACES_COLOR);
    TdgVertex quad[4] = {{-1, 2, -1}, {2, 2, -1}, {2, 2, 2}, {-1, 2, 2}};
    gsw_polygon(c_, DEFAULT_POLYGON, 4, quad, nullptr);
    gsw_set_colormode(DEFAULT_COLOR);
  });
  float range[2] = {0, 1};
  Draw([&] { gsw_ContourUndeformMesh(w_, 1, 0, range, SIGMA_ZZ, no_filter, no_filter, no_filter); });
  ExpectBandOrder(kt::color_runs(ColumnUp(c_->width / 2)));
}

// The pixels of a colour in the window: their bounding box.
struct Box {
  int x0 = 1 << 20, x1 = -1, y0 = 1 << 20, y1 = -1;
};
Box BoxOf(Widget area, int r, int g, int b) {
  Box box;
  std::vector<kt::Rgb> px = kt::window_pixels(area);
  const int width = area->core.width, height = area->core.height;
  for (int y = 0; y < height && !px.empty(); ++y)
    for (int x = 0; x < width; ++x) {
      kt::Rgb p = px[(size_t)y * width + x];
      if (std::abs((p.r >> 8) - r) < 40 && std::abs((p.g >> 8) - g) < 40 &&
          std::abs((p.b >> 8) - b) < 40) {
        box.x0 = std::min(box.x0, x);
        box.x1 = std::max(box.x1, x);
        box.y0 = std::min(box.y0, y);
        box.y1 = std::max(box.y1, y);
      }
    }
  return box;
}

TEST_F(GswWindow, DeformedOutlineMovesByFactorTimesDisplacement) {
  ASSERT_NE(c_, nullptr);
  ASSERT_TRUE(kt::cube_sigma_zz([](const Ait3DVect&, float u[3]) {
    u[0] = 0.1f;
    u[1] = 0;
    u[2] = 0.05f;
  }));
  std::vector<Box> boxes;
  for (float f : {0.0f, 1.0f, 2.0f}) {
    Clear();
    Draw([&] { gsw_DeformMesh(c_, &f, no_filter, no_filter, no_filter); });
    boxes.push_back(BoxOf(area_, 240, 0, 0));  // DEFMESH_COLOR, red
    ASSERT_GE(boxes.back().x1, 0) << "nothing red at factor " << f;
  }
  const int dx1 = boxes[1].x0 - boxes[0].x0, dx2 = boxes[2].x0 - boxes[0].x0;
  const int dz1 = boxes[0].y1 - boxes[1].y1, dz2 = boxes[0].y1 - boxes[2].y1;
  EXPECT_GT(dx1, 5);
  EXPECT_NEAR(dx2, 2 * dx1, 2);  // proportional to the factor
  EXPECT_NEAR(dz1, dx1 / 2.0, 2);  // along u: x twice z
  EXPECT_NEAR(dz2, 2 * dz1, 2);
}

// The points of the vectors drawn in a segment (all nodes), the colour of
// each vector node, and the polygons.
struct Drawn {
  std::vector<TdgVertex> pts;
  std::vector<TdgColor> colors;
  std::vector<std::vector<TdgVertex>> polys;
};
Drawn DrawnIn(TdgSegment s) {
  Drawn d;
  for (const gt::Drawn& v : gt::SegVectors(s)) {
    d.pts.insert(d.pts.end(), v.pts.begin(), v.pts.end());
    d.colors.push_back({v.rgb[0], v.rgb[1], v.rgb[2]});
  }
  for (const gt::Drawn& p : gt::SegPolygons(s)) d.polys.push_back(p.pts);
  return d;
}

Edge* CubeEdgeAlongX(int level) {
  red_setmodel(static_cast<M_sub_type>(GEO_MODEL + level));
  Edge* found = nullptr;
  void* first = red_g_b(FIRST, EDGE);
  for (void* x = first; x && !found;) {
    Edge* e = static_cast<Edge*>(x);
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    float pa[3], pb[3];
    sas_vertex(GET_XYZ, sas_w(a->a_ptr), sas_w(pa));
    sas_vertex(GET_XYZ, sas_w(b->a_ptr), sas_w(pb));
    if (pa[1] == 0 && pb[1] == 0 && pa[2] == 0 && pb[2] == 0) found = e;
    x = red_g_b(NEXT, EDGE);
    if (x == first) break;
  }
  return found;
}

TEST_F(GswWindow, SubdivisionPreviewPlacesAMarkerAtEachPoint) {
  ASSERT_NE(c_, nullptr);
  ASSERT_TRUE(kt::ait_read_cube());
  ctx = c_;
  Edge* e = CubeEdgeAlongX(2);  // the subdivision collector picks subregion edges
  ASSERT_NE(e, nullptr);
  ASSERT_NE(sas_edge(GET_E_GEOMDESC, sas_w(e->a_ptr)), 0);
  struct Case {
    const char* what;
    int sdv_opt, bias, n_seg;
    float len_seg;
    int markers;
  } cases[] = {
      {"five segments about the centre: six", 0, 1, 5, 0, 5},
      {"four even segments", 0, 0, 4, 0, 3},
      {"segments of a quarter length", 1, 0, 0, 0.25f, 3},
      {"one segment: the edge only", 0, 1, 1, 0, 0},
      {"an unknown bias: markers at the origin", 0, 7, 3, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SbdvData sdv{e, c.sdv_opt, c.bias, c.len_seg, c.n_seg, {1, 1}};
    TdgSegment s = Draw([&] { gsw_hilite_esdv(&sdv); });
    Drawn d = DrawnIn(s);
    ASSERT_EQ(d.pts.size(), 2u + 24u * c.markers);
    for (const TdgColor& col : d.colors) EXPECT_EQ(col.g, 1.0f);  // HILITE_VECTOR green
    if (c.bias == 0) {
      // Marker centres at even steps along the edge.
      for (int m = 0; m < c.markers; ++m) {
        float x = 0;
        for (int k = 0; k < 24; ++k) x += d.pts[2 + 24 * m + k].x / 24;
        EXPECT_NEAR(x, (m + 1.0f) / (c.markers + 1), 1e-5);
      }
    }
  }
}

TEST_F(GswWindow, HighlightedFaceEdgesAndMeshFacePolygon) {
  ASSERT_NE(c_, nullptr);
  ASSERT_TRUE(kt::ait_read_cube());
  ASSERT_TRUE(kt::store_results(kt::no_displacement, [](const Ait3DVect&, int) { return 0.f; }));
  ctx = c_;
  red_setmodel(GEO_MODEL);
  Face* first = static_cast<Face*>(red_g_b(FIRST, FACE));
  ASSERT_NE(first, nullptr);
  Face* list[] = {nullptr, first, nullptr};
  Drawn faces = DrawnIn(Draw([&] { gsw_hilite_faces(3, list); }));
  EXPECT_EQ(faces.pts.size(), 8u);  // four edges
  float blue[3];
  gsw_GetColor(HILITE_FACE, blue);
  for (const TdgColor& col : faces.colors) EXPECT_EQ(col.b, blue[2]);
  EXPECT_GT(kt::count_color(area_, kt::named_color(area_, "blue")), 0) << "no blue on screen";

  Clear();
  std::vector<Face*> mesh = kt::ait_mesh_faces();
  ASSERT_FALSE(mesh.empty());
  Drawn m = DrawnIn(Draw([&] { gsw_hilite_msh_face(mesh[0]); }));
  EXPECT_EQ(m.pts.size(), 8u);
  ASSERT_EQ(m.polys.size(), 1u);
  ASSERT_EQ(m.polys[0].size(), 5u);  // closed: the first point again
  EXPECT_EQ(m.polys[0][4].x, m.polys[0][0].x);
  EXPECT_EQ(m.polys[0][4].y, m.polys[0][0].y);
  EXPECT_EQ(m.polys[0][4].z, m.polys[0][0].z);

  // A region at level 2: its edges, and the level's model stays current.
  Clear();
  red_setmodel(SRG_MODEL);
  Model* srg = curr_model;
  red_g_b(FIRST, REGION);
  Region* inside = static_cast<Region*>(red_g_b(NEXT, REGION));
  red_setmodel(GEO_MODEL);
  Drawn r = DrawnIn(Draw([&] { gsw_hilite_region(2, inside); }));
  EXPECT_EQ(curr_model, srg);
  EXPECT_EQ(r.pts.size(), 24u);  // the cube's twelve edges
  EXPECT_EQ(gsw_hilite_region_level(), 2);
}

TEST_F(GswWindow, PointMarkersInTheirColours) {
  ASSERT_NE(c_, nullptr);
  ctx = c_;
  const float pts[6] = {0, 0, 0, 1, 1, 1};
  Drawn mine = DrawnIn(Draw([&] { gsw_hilite_mypts(2, pts); }));
  Drawn picked = DrawnIn(Draw([&] { gsw_hilite_pts(2, pts); }));
  Drawn none = DrawnIn(Draw([&] { gsw_hilite_pts(0, pts); }));
  EXPECT_EQ(mine.pts.size(), 48u);
  EXPECT_EQ(picked.pts.size(), 48u);
  EXPECT_TRUE(none.pts.empty());
  float white[3], red[3];
  gsw_GetColor(CRKVERTS_COLOR, white);
  gsw_GetColor(HILITE_POINT, red);
  for (const TdgColor& c : mine.colors) EXPECT_EQ(c.b, white[2]);
  for (const TdgColor& c : picked.colors) {
    EXPECT_EQ(c.r, red[0]);
    EXPECT_EQ(c.b, red[2]);
  }
}

}  // namespace
