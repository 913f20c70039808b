// What the model display leaves in a real window: shaded faces, edges in
// the vector colour, a highlighted face's edges in the highlight colour,
// and the background through a face's hole.
#include <gtest/gtest.h>

#include "Gsw/gsw_color.h"
#include "Gsw/gsw_defseg.h"
#include "Gsw/gsw_dsp.h"
#include "Gsw/gsw_faces.h"
#include "Gsw/gsw_prim.h"
#include "Gsw/gsw_window.h"

namespace {

std::vector<GeoPoint> Square(float x0, float y0, float x1, float y1) {
  return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
}

void DrawEdges(const gt::HandFace& f) {
  for (Edge* e : f.edges()) gsw_dsp_lineedge(e);
}

TEST(GswModelWindow, ShadedFacesEdgesHighlightAndHole) {
  gt::WindowScope w;
  gsw_SetDefaultColors();
  gt::HandFace holed({Square(-0.45f, -0.25f, -0.05f, 0.25f), Square(-0.32f, -0.1f, -0.18f, 0.1f)});
  gt::HandFace picked({Square(0.05f, -0.25f, 0.45f, 0.25f)});

  gsw_open_defseg();
  gsw_set_colormode(DEFAULT_COLOR);
  gsw_dsp_planarface(holed.face());
  gsw_dsp_planarface(picked.face());
  gsw_open_vecbuff(ctx);
  DrawEdges(holed);
  gsw_close_vecbuff();
  gsw_set_colormode(HILITE_FACE);
  gsw_open_vecbuff(ctx);
  DrawEdges(picked);
  gsw_close_vecbuff();
  gsw_set_colormode(DEFAULT_COLOR);
  gsw_close_defseg();
  w.Redraw();

  // Faces shaded: neither background nor black.
  const gt::Rgb8 face = w.AtWorld(-0.4f, 0.0f);
  EXPECT_FALSE(w.IsBackground(face));
  EXPECT_FALSE(w.IsBackground(w.AtWorld(0.25f, 0.0f)));
  // The hole shows the background, the ring around it the face.
  EXPECT_TRUE(w.IsBackground(w.AtWorld(-0.25f, 0.0f)));
  EXPECT_FALSE(w.IsBackground(w.AtWorld(-0.25f, 0.18f)));
  EXPECT_FALSE(w.IsBackground(w.AtWorld(-0.38f, 0.0f)));
  // Edges of the holed face in the vector colour: something on the edge
  // line that is neither face nor background nor highlight blue.
  auto blue = [](gt::Rgb8 p) { return p.b > 200 && p.r < 60 && p.g < 60; };
  auto edge = [&](gt::Rgb8 p) {
    return !w.IsBackground(p) && !(p.r == face.r && p.g == face.g && p.b == face.b) && !blue(p);
  };
  EXPECT_TRUE(w.NearWorld(-0.25f, 0.25f, 1, edge));  // outer loop, top side
  EXPECT_TRUE(w.NearWorld(-0.32f, 0.0f, 1, edge));  // the hole's left side
  EXPECT_FALSE(w.NearWorld(-0.25f, 0.25f, 1, blue));
  // The highlighted face's edges blue, its inside not.
  EXPECT_TRUE(w.NearWorld(0.25f, 0.25f, 1, blue));
  EXPECT_TRUE(w.NearWorld(0.45f, 0.0f, 1, blue));
  EXPECT_FALSE(blue(w.AtWorld(0.25f, 0.0f)));

  // Cleared: the default segment is switched off and nothing is left.
  gsw_clr_defseg();
  w.Redraw();
  EXPECT_TRUE(w.IsBackground(w.AtWorld(-0.4f, 0.0f)));
  EXPECT_TRUE(w.IsBackground(w.AtWorld(0.25f, 0.0f)));
}

}  // namespace
