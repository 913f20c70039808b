// The XY plot on the screen, on paper and as a data dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Xtk/FacButton.h"
#include "Xtk/FacFormP.h"
#include "Xtk/FacXYP.h"
#include "support/ps_check.h"
#include "support/tmpdir.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

const float xs10[] = {0, 2.5f, 5, 7.5f, 10};
const float ys10[] = {1, 3, 2, 5, 4};

// The caller's extra arguments follow the four basic ones. The data pointers are passed on
// untouched, so x and y may really point at doubles if extra says so.
Widget Plot(const float* x, const float* y, int n, std::vector<Arg> extra = {}) {
  std::vector<Arg> a(4);
  XtSetArg(a[0], (String) "facXYNumPoints", n);
  XtSetArg(a[1], (String) "facXValues", x);
  XtSetArg(a[2], (String) "facYValues", y);
  XtSetArg(a[3], (String) "facBackgroundColor", BlackPixelOfScreen(XtScreen(toplevel)));
  a.insert(a.end(), extra.begin(), extra.end());
  return XtCreateManagedWidget("xy", facXYWidgetClass, toplevel, a.data(), (Cardinal)a.size());
}

// Writes to a temporary file and reads it back. The file is closed first so that all output is on
// disk, and it is read before dir goes out of scope.
std::string Postscript(Widget w, double sx = 1, double sy = 1) {
  kt::TempDir dir;
  std::string path = dir.file("plot.ps");
  FILE* f = std::fopen(path.c_str(), "w");
  FacXYPostscript(w, f, sx, sy);
  std::fclose(f);
  return kt::read_file(path);
}

bool EndsWith(const std::string& s, const char* tail) {
  size_t n = std::strlen(tail);
  // The size is compared first; otherwise the subtraction would wrap for a string shorter than the
  // tail.
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(FacXY, LinearPlotBoundsNumbersAndFrame) {
  kt::RemScope rem;
  Widget w = Plot(xs10, ys10, 5);
  FacXYPart& p = ((FacXYRec*)w)->xy;
  EXPECT_FLOAT_EQ(p.nice_min_x, 0);
  // The data ends at 10, but the axis is stretched to 16 with a tick at every 1.
  EXPECT_FLOAT_EQ(p.nice_max_x, 16);
  EXPECT_FLOAT_EQ(p.tick_x, 1);
  std::string ps = Postscript(w);
  std::vector<std::string> lines = Lines(ps);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "/line { newpath moveto lineto stroke } def");
  EXPECT_EQ(lines[1], "/box { newpath moveto lineto lineto lineto closepath stroke } def");
  char frame[128];
  int x0 = p.frame_x, x1 = p.frame_x + p.frame_width, y0 = p.frame_y,
      y1 = p.frame_y + p.frame_height;
  // The four corners go round the frame from (x0, y0), in the order the box procedure takes them
  // from the stack.
  std::snprintf(frame, sizeof frame, "%d %d %d %d %d %d %d %d  box", x0, y0, x0, y1, x1, y1, x1,
                y0);
  EXPECT_EQ(lines[2], frame);
  // Every second tick is numbered, 0 to 16.
  std::vector<std::string> shown;
  for (const std::string& l : lines)
    if (EndsWith(l, " show")) shown.push_back(l);
  for (const char* n : {"(0.0000) show", "( 2.000) show", "( 8.000) show", "( 16.00) show"})
    EXPECT_NE(std::find(shown.begin(), shown.end(), n), shown.end()) << n;
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "( 1.000) show"), shown.end());
  // The curve's five points, the first one moved to.
  char first[64];
  // The first point is (0, 1), so x is just the offset. Y is subtracted from its offset because
  // plot coordinates grow downwards, and both are rounded as the widget rounds them.
  std::snprintf(first, sizeof first, "%d %d moveto", (int)(p.offset_x + 0.5f),
                (int)(p.offset_y - (1 * p.scale_fact_y + 0.5f)));
  EXPECT_NE(std::find(lines.begin(), lines.end(), first), lines.end()) << first;
  // Five points make one moveto and four lineto lines. The procedure definitions at the top end in
  // "def" and are not counted.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return EndsWith(l, " lineto"); }),
            4);
}

TEST(FacXY, LogarithmicAxisTicks) {
  kt::RemScope rem;
  const float x[] = {1e-9f, 1e-7f, 1e-5f};
  const float y[] = {1, 2, 3};
  Widget w = Plot(x, y, 3, {{(String) "facLogX", (XtArgVal)True}});
  FacXYPart& p = ((FacXYRec*)w)->xy;
  // On a logarithmic axis the bounds are exponents: 1e-9 to 1e-5 becomes -9 to -5.
  EXPECT_FLOAT_EQ(p.nice_min_x, -9);
  EXPECT_FLOAT_EQ(p.nice_max_x, -5);
  // Four decades: majors at the three inner decades and minors at 2, 4, 6
  // and 8 of each decade, on the bottom and the top edge.
  std::vector<int> minor_x;
  int vertical = 0;
  for (const std::string& l : Lines(Postscript(w))) {
    int a, b, c, d;
    if (!EndsWith(l, " line")) continue;
    // Equal x at both ends picks out the vertical strokes, which are the ticks of the x axis.
    if (std::sscanf(l.c_str(), "%d %d %d %d", &a, &b, &c, &d) != 4 || a != c) continue;
    ++vertical;
    // Minor ticks on the bottom edge are the strokes that rise 3 pixels from it. Four per decade
    // over four decades makes 16.
    if (b == p.frame_y + p.frame_height && d == b - 3) minor_x.push_back(a);
  }
  EXPECT_EQ(vertical, 2 * (3 + 4 * 4));
  ASSERT_EQ(minor_x.size(), 16u);
  // The logarithm of 2 is about 0.30103, so 2e-9 lies at -8.69897 on the axis.
  int expect = (int)((-9 + 0.30103f) * p.scale_fact_x + 0.5f + p.offset_x);  // 2e-9
  EXPECT_NE(std::find(minor_x.begin(), minor_x.end(), expect), minor_x.end());
  std::string ps = Postscript(w);
  EXPECT_NE(ps.find("( 1.0e-09) show"), ps.npos);
  EXPECT_NE(ps.find("( 1.0e-05) show"), ps.npos);
}

TEST(FacXY, DrawsCurveAndTurnedYLabel) {
  kt::RemScope rem;
  const char* label = "stress intensity range";
  Widget w = Plot(xs10, ys10, 5,
                  {{(String) "facYLabel", (XtArgVal)label}, {(String) "facTitle", (XtArgVal) "T"}});
  ASSERT_TRUE(kt::wait_viewable(w));
  FacXYPart& p = ((FacXYRec*)w)->xy;
  XGCValues v;
  // The ink colour is read from the plot's own GC and turned into RGB through the colormap, so the
  // test does not depend on the default writing colour.
  XGetGCValues(XtDisplay(w), p.writing_GC, GCForeground, &v);
  XColor c;
  c.pixel = v.foreground;
  XQueryColor(XtDisplay(w), DefaultColormapOfScreen(XtScreen(w)), &c);
  kt::Rgb ink = {c.red, c.green, c.blue};
  ASSERT_TRUE(kt::xt_wait_for([&] { return kt::count_color(w, ink) > 0; }));
  // The curve passes through (5, 2) inside the frame.
  int cx = (int)(5 * p.scale_fact_x + 0.5f + p.offset_x);
  int cy = (int)(p.offset_y - (2 * p.scale_fact_y + 0.5f));
  // A 3 by 3 square round the point allows one pixel of difference in how the line is drawn.
  EXPECT_GT(kt::count_color(w, ink, cx - 1, cy - 1, 3, 3), 0);
  // The label stands upright left of the numbers: its ink is much taller
  // than wide and centred on the frame.
  int th = p.font->max_bounds.ascent + p.font->max_bounds.descent - 3;
  int tw = XTextWidth(p.font, label, (int)strlen(label));
  // The turned label is tw tall, so its top is half of that above the frame's middle: with frame_y
  // 20, height 300 and tw 120 it is 20 + 150 - 60 = 110.
  int top = p.frame_y + p.frame_height / 2 - tw / 2;
  int strip = kt::count_color(w, ink, p.space, top, th, tw);
  EXPECT_GT(strip, tw / 2);
  // The strips of 18 pixels end 2 above the label and start 2 below it. Finding no ink there fixes
  // both its length and its centre.
  EXPECT_EQ(kt::count_color(w, ink, p.space, top - 20, th, 18), 0);
  EXPECT_EQ(kt::count_color(w, ink, p.space, top + tw + 2, th, 18), 0);
}

TEST(FacXY, PostscriptOfAFullPlotRunsInGhostscript) {
  kt::RemScope rem;
  // The texts hold parentheses, a backslash and a lone closing parenthesis, which would end the
  // PostScript string early if it were not escaped.
  Widget w = Plot(xs10, ys10, 5,
                  {{(String) "facTitle", (XtArgVal) "a(b)c"},
                   {(String) "facXLabel", (XtArgVal) "x \\ back"},
                   {(String) "facYLabel", (XtArgVal) "y)"},
                   {(String) "facLogY", (XtArgVal)True}});
  kt::TempDir dir;
  std::string path = dir.file("page.ps");
  FILE* f = std::fopen(path.c_str(), "w");
  // The widget writes only the plot, so the test adds the page around it. The negative y scale
  // turns the page over, because plot coordinates grow downwards.
  std::fputs("%!PS\n72 720 translate\n1 -1 scale\n", f);
  FacXYPostscript(w, f, 0.5, 0.5);
  std::fputs("showpage\n", f);
  std::fclose(f);
  std::string text = kt::read_file(path);
  EXPECT_NE(text.find("(a\\(b\\)c) show"), text.npos);
  std::string log;
  EXPECT_TRUE(kt::ghostscript_accepts(path, &log)) << log;
}

TEST(FacXY, DumpAndNewData) {
  kt::RemScope rem;
  const double x[] = {1, 2, 3, 10, 20};
  const double y[] = {0.5, 0.25, 1e-6, 4, 5};
  const int counts[] = {3, 2};
  // The casts only satisfy the helper's parameter types; facDoubles tells the widget to read the
  // elements as doubles. The curve lengths 3 and 2 add up to the 5 points.
  Widget w = Plot((const float*)x, (const float*)y, 5,
                  {{(String) "facDoubles", (XtArgVal)True},
                   {(String) "facNumCurves", (XtArgVal)2},
                   {(String) "facCurvePts", (XtArgVal)counts}});
  FacXYPart& p = ((FacXYRec*)w)->xy;
  EXPECT_NE(p.curve_pts, counts);  // its own copy
  EXPECT_FLOAT_EQ(p.data_max_x, 20);
  kt::TempDir dir;
  std::string path = dir.file("dump.txt");
  FILE* f = std::fopen(path.c_str(), "w");
  FacXYDumpData(w, f);
  std::fclose(f);
  EXPECT_EQ(kt::read_file(path), "1 0.5\n2 0.25\n3 1e-06\n10 4\n20 5\n");
  // Two curves: the second starts a new path.
  std::string ps = Postscript(w);
  size_t strokes = 0;
  // Only a line that is exactly "stroke" counts, so the procedure definitions, which contain the
  // same word, are left out.
  for (const std::string& l : Lines(ps)) strokes += l == "stroke";
  EXPECT_EQ(strokes, 2u);

  // New arrays replace the data and the bounds; asking for more points than
  // exist dumps what is there.
  const float nx[] = {0, 100}, ny[] = {0, -50};
  // The element type, the arrays and the count change in one call, so the widget never sees the
  // new floats described as doubles. p refers to the widget's own record and shows the new bounds
  // at once.
  XtVaSetValues(w, "facDoubles", False, "facXValues", nx, "facYValues", ny, "facXYNumPoints", 2,
                "facNumCurves", 1, nullptr);
  EXPECT_FLOAT_EQ(p.data_max_x, 100);
  EXPECT_FLOAT_EQ(p.data_min_y, -50);
  XtVaSetValues(w, "facXYNumPoints", 9, nullptr);  // same arrays, more points than held
  // Opening for writing empties the earlier dump, so the empty file expected below shows that
  // nothing was written this time.
  f = std::fopen(path.c_str(), "w");
  FacXYDumpData(w, f);
  std::fclose(f);
  EXPECT_EQ(kt::read_file(path), "");
}

// In a cell-grid form a plot without a size of its own takes the cells the
// other children need; a plot with one makes every cell grow with it.
TEST(FacXY, PlotWithoutPreferredSizeLeavesTheCellsToTheOthers) {
  struct Case {
    Boolean no_size;
    bool cells_from_label;
  };
  for (Case c : {Case{True, true}, Case{False, false}}) {
    SCOPED_TRACE(c.no_size ? "no preferred size" : "preferred size");
    kt::RemScope rem;
    // The form is managed only after both children are in place, so its cells are worked out with
    // all of them known.
    Widget form = XtVaCreateWidget("form", facFormWidgetClass, toplevel, "facSpace", 10,
                                   "appHorizDist", 40, "appVertDist", 40, nullptr);
    Widget label = XtVaCreateManagedWidget("Load", facLabelWidgetClass, form, "facFormX", 1,
                                           "facFormY", 1, nullptr);
    Widget plot = XtVaCreateManagedWidget("xy", facXYWidgetClass, form, "facFormX", 1,
                                          "facFormY", 2, "facFormWidth", 3, "facFormHeight", 2,
                                          "facXYNumPoints", 5, "facXValues", xs10, "facYValues",
                                          ys10, "facNoPreferedSize", c.no_size, nullptr);
    XtManageChild(form);
    ASSERT_TRUE(kt::wait_viewable(plot));
    const int cw = ((FacFormWidget)form)->form.cell_width;
    const int ch = ((FacFormWidget)form)->form.cell_height;
    // Three cells across enclose two gaps of 10, and two cells down enclose one.
    EXPECT_EQ(plot->core.width, 3 * cw + 2 * 10);
    EXPECT_EQ(plot->core.height, 2 * ch + 10);
    if (c.cells_from_label) {
      EXPECT_EQ(cw, label->core.width);
      EXPECT_EQ(ch, label->core.height);
      EXPECT_LT(ch, 40);
    } else {
      // The plot's own size is 512 by 420. Without the gaps it is shared among its cells: 492 / 3
      // = 164 wide and 410 / 2 = 205 high.
      EXPECT_EQ(cw, (512 - 2 * 10) / 3);
      EXPECT_EQ(ch, (420 - 10) / 2);
    }
  }
}

}  // namespace
