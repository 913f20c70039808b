// Shading, bevels and the base classes of the widget set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Xtk/FacCommandP.h"
#include "Xtk/FacListP.h"
#include "Xtk/FacetP.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

// The foreground of a GC as the server's colour.
kt::Rgb GCColor(Widget w, GC gc) {
  XGCValues v;
  XGetGCValues(XtDisplay(w), gc, GCForeground, &v);
  XColor c;
  c.pixel = v.foreground;
  XQueryColor(XtDisplay(w), DefaultColormapOfScreen(XtScreen(w)), &c);
  return {c.red, c.green, c.blue};
}

// A channel as the visual stores it: within one step of 8 bits.
void ExpectChannel(kt::Rgb c, int value) {
  EXPECT_LE(std::abs(c.r - value), 257) << c.r << " vs " << value;
  EXPECT_LE(std::abs(c.g - value), 257);
  EXPECT_LE(std::abs(c.b - value), 257);
}

Widget Panel(const char* background, int x = 20, int y = 20) {
  return XtVaCreateManagedWidget("panel", facetWidgetClass, toplevel, XtNwidth, 60, XtNheight,
                                 40, "appHorizDist", x, "appVertDist", y, XtVaTypedArg,
                                 "facBackgroundColor", XtRString, background,
                                 strlen(background) + 1, "facShadePrcnt", 15, nullptr);
}

TEST(Facet, ShadesOfTheBackgroundFromTheirGCsAndThePixelsDrawn) {
  kt::RemScope rem;
  Widget w = Panel("#808080");
  ASSERT_TRUE(kt::wait_viewable(w));
  FacetPart* f = FacetPartOf(w);
  ExpectChannel(GCColor(w, f->border->light_GC), 37830);
  ExpectChannel(GCColor(w, f->border->dark_GC), 27961);
  ExpectChannel(GCColor(w, f->border->sunken_GC), 30428);
  ExpectChannel(GCColor(w, f->border->background_GC), 32896);
  // Raised: light top-left edge, dark bottom-right edge, plain interior,
  // inside a one-pixel outline in the background colour.
  ASSERT_TRUE(kt::xt_wait_for([&] { return kt::pixel_at(w, 1, 5).r > 36000; }));
  ExpectChannel(kt::pixel_at(w, 5, 1), 37830);
  ExpectChannel(kt::pixel_at(w, 58, 20), 27961);
  ExpectChannel(kt::pixel_at(w, 30, 38), 27961);
  ExpectChannel(kt::pixel_at(w, 0, 20), 32896);
  ExpectChannel(kt::pixel_at(w, 30, 20), 32896);

  Widget white = Panel("white", 200, 20);
  ExpectChannel(GCColor(white, FacetPartOf(white)->border->light_GC), 65535);
}

TEST(Facet, SunkenAndFlatFills) {
  kt::RemScope rem;
  Widget w = Panel("#808080");
  ASSERT_TRUE(kt::wait_viewable(w));
  FacetPart* f = FacetPartOf(w);
  Display* dpy = XtDisplay(w);
  FacFill3DRectangle(dpy, XtWindow(w), f->border, 0, 0, 60, 40, 3, FacSunken);
  ExpectChannel(kt::pixel_at(w, 1, 20), 27961);   // dark on the left
  ExpectChannel(kt::pixel_at(w, 58, 20), 37830);  // light on the right
  ExpectChannel(kt::pixel_at(w, 30, 20), 30428);  // sunken interior
  FacFill3DRectangle(dpy, XtWindow(w), f->border, 0, 0, 60, 40, 3, FacFlat);
  ExpectChannel(kt::pixel_at(w, 1, 20), 32896);
  // Narrower than twice the bevel: filled, no bevel.
  FacFill3DRectangle(dpy, XtWindow(w), f->border, 0, 0, 5, 40, 3, FacRaised);
  ExpectChannel(kt::pixel_at(w, 0, 20), 32896);
}

TEST(Facet, ShiftLineAndIntersect) {
  struct {
    XPoint p1, p2;
    int d;
    XPoint want;
  } shifts[] = {
      {{0, 0}, {10, 0}, 2, {0, -2}},
      {{0, 0}, {0, 10}, 2, {2, 0}},
      {{0, 0}, {-10, 0}, 2, {0, 2}},
      {{0, 0}, {0, -10}, 2, {-2, 0}},
      {{0, 0}, {10, 10}, 2, {0, -3}},  // 2 * sqrt(2) rounded
  };
  for (auto& s : shifts) {
    XPoint r;
    ShiftLine(&s.p1, &s.p2, s.d, &r);
    EXPECT_EQ(r.x, s.want.x);
    EXPECT_EQ(r.y, s.want.y);
  }
  XPoint a1{0, 0}, a2{10, 0}, b1{5, -3}, b2{5, 8}, r{99, 99};
  EXPECT_EQ(Intersect(&a1, &a2, &b1, &b2, &r), 0);
  EXPECT_EQ(r.x, 5);
  EXPECT_EQ(r.y, 0);
  XPoint c1{0, 4}, c2{10, 4}, keep{7, 7};
  EXPECT_EQ(Intersect(&a1, &a2, &c1, &c2, &keep), -1);
  EXPECT_EQ(keep.x, 7);
  EXPECT_EQ(keep.y, 7);
}

TEST(Facet, PolygonBevelWithRepeatsAndCollinearPoints) {
  kt::RemScope rem;
  Widget w = Panel("#808080");
  ASSERT_TRUE(kt::wait_viewable(w));
  FacetPart* f = FacetPartOf(w);
  // A square walked down its left edge first, with a repeated point, a
  // collinear midpoint and the first point repeated at the end: the bevel
  // lies inside, light on the top and left when raised.
  XPoint pts[] = {{5, 5}, {5, 35}, {30, 35}, {30, 35}, {55, 35}, {55, 5}, {5, 5}};
  FacFill3DPolygon(XtDisplay(w), XtWindow(w), f->border, pts, 7, 3, FacRaised);
  ExpectChannel(kt::pixel_at(w, 30, 6), 37830);  // top edge
  ExpectChannel(kt::pixel_at(w, 29, 34), 27961); // bottom edge, both sides of the joint
  ExpectChannel(kt::pixel_at(w, 31, 34), 27961);
  ExpectChannel(kt::pixel_at(w, 6, 20), 37830);  // left edge
  ExpectChannel(kt::pixel_at(w, 54, 20), 27961); // right edge
  ExpectChannel(kt::pixel_at(w, 30, 34), 27961); // bottom edge
  ExpectChannel(kt::pixel_at(w, 30, 20), 32896); // interior
}

TEST(Facet, SubclassSlotsInheritOrStayEmpty) {
  kt::RemScope rem;
  Widget w = Panel("#808080");  // realizes the classes used below
  (void)w;
  XtInitializeWidgetClass(facCommandWidgetClass);
  XtInitializeWidgetClass(facSelectorWidgetClass);
  FacetClassPart& base = facetClassRec.facet_class;
  FacetClassPart& cmd = facCommandClassRec.facet_class;
  EXPECT_EQ(cmd.draw_facets, base.draw_facets);
  EXPECT_EQ(cmd.compute_internals, base.compute_internals);
  EXPECT_EQ(cmd.draw_facet_area, base.draw_facet_area);
  FacetClassPart& sel = facSelectorClassRec.facet_class;
  EXPECT_EQ(sel.compute_internals, nullptr);
  EXPECT_EQ(sel.draw_facet_area, nullptr);
  EXPECT_EQ(sel.draw_border, base.draw_border);
  EXPECT_EQ(facSelectorClassRec.list_class.draw_list, facListClassRec.list_class.draw_list);
}

TEST(Facet, InnerAreaInsideTheBevel) {
  kt::RemScope rem;
  Widget w = Panel("#808080");
  FacetPart* f = FacetPartOf(w);
  facetClassRec.facet_class.compute_internals(w, f);
  EXPECT_EQ(f->i_x, 3);
  EXPECT_EQ(f->i_y, 3);
  EXPECT_EQ(f->i_w, 54);
  EXPECT_EQ(f->i_h, 34);
  EXPECT_EQ(f->relief, FacRaised);
  EXPECT_FALSE(f->highlighted);
}

}  // namespace
