// The report page: its size on the screen, children placed by millimetres,
// rules along their edges, the page in PostScript and the two buttons.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Utl/utl_mem.h"
#include "Xtk/FacButton.h"
#include "Xtk/FacPasteupP.h"
#include "Xtk/FacXY.h"
#include "support/echo_state.h"
#include "support/ps_check.h"
#include "support/tmpdir.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

// Builds report pages on a live display and checks them in two forms: pixels on the screen and
// PostScript text written to a file. Both start from positions in millimetres, converted with the
// screen's own factors for the widgets and at 72 points to the inch for the file. The expected
// numbers repeat the truncation to whole units, so the order of casts and additions matters. The
// last tests cover file naming, a file that cannot be opened, and closing the page by its button.
Widget Page() {
  return XtVaCreateManagedWidget("page", facPasteupWidgetClass, toplevel, "appHorizDist", 0,
                                 "appVertDist", 0, nullptr);
}

// Position and size are millimetres within the parent, and the outline is a bit mask with one bit
// per edge. The default text holds parentheses, which PostScript output has to escape.
Widget Child(Widget parent, WidgetClass cls, int x, int y, int w, int h, int outline,
             const char* text = "a(b)c") {
  return XtVaCreateManagedWidget("item", cls, parent, "facFormX", x, "facFormY", y,
                                 "facFormWidth", w, "facFormHeight", h, "facPasteupOutline",
                                 outline, "facLabel", text, nullptr);
}

// The file is closed before it is read, so buffered output has reached it.
std::string Postscript(Widget w) {
  kt::TempDir dir;
  std::string path = dir.file("page.ps");
  FILE* f = std::fopen(path.c_str(), "w");
  FacPasteupPostscript(w, f);
  std::fclose(f);
  return kt::read_file(path);
}

TEST(FacPasteup, PageAtTrueSizeAndChildrenByMillimetres) {
  kt::RemScope rem;
  Widget page = Page();
  FacPasteupPart& p = ((FacPasteupRec*)page)->pasteup;
  Screen* s = XtScreen(page);
  // Pixels per millimetre, kept apart for each axis because they can differ: 1280 pixels over 320
  // mm give 4.0.
  float wf = (float)WidthOfScreen(s) / (float)WidthMMOfScreen(s);
  float hf = (float)HeightOfScreen(s) / (float)HeightMMOfScreen(s);
  EXPECT_FLOAT_EQ(p.width_fact, wf);
  int margin = ((FacPasteupRec*)page)->form.margin;
  EXPECT_EQ((int)page->core.width, (int)(164 * wf + 2 * margin));
  EXPECT_EQ((int)page->core.height, (int)(228 * hf + 2 * margin));
  Widget hard = XtNameToWidget(page, "hardcopyButton");
  ASSERT_NE(hard, nullptr);
  ASSERT_NE(XtNameToWidget(page, "dismissButton"), nullptr);
  // The cast truncates before 1 is added. At 4 pixels per millimetre and a margin of 5 this is 9 +
  // 1 = 10.
  EXPECT_EQ(hard->core.x, (int)(1 * wf + margin) + 1);
  EXPECT_EQ(hard->core.y, (int)(221 * hf + margin) + 1);
  Widget label = Child(page, facLabelWidgetClass, 10, 20, 50, 30, 0);
  EXPECT_EQ(label->core.x, (int)(10 * wf + margin) + 1);
  // 60 is the right edge, 10 + 50 mm. Each edge is truncated on its own and only the left one
  // includes the margin, so at 4 pixels per millimetre and a margin of 5 the width is 240 - 45 =
  // 195, not 200.
  EXPECT_EQ((int)label->core.width, (int)(60 * wf) - (int)(10 * wf + margin));

  // Across: the dimensions swap.
  Widget across = XtVaCreateWidget("page", facPasteupWidgetClass, toplevel, "facOrientation", 1,
                                   nullptr);
  // The size is already set on creation; this page is never managed.
  EXPECT_EQ((int)across->core.width, (int)(228 * wf + 2 * margin));
  XtDestroyWidget(across);
}

TEST(FacPasteup, RulesOnScreenFollowTheOutlineBits) {
  kt::RemScope rem;
  Widget page = Page();
  FacPasteupPart& p = ((FacPasteupRec*)page)->pasteup;
  int m = ((FacPasteupRec*)page)->form.margin;
  Child(page, facLabelWidgetClass, 10, 10, 60, 20, 15, "");
  Child(page, facLabelWidgetClass, 10, 60, 60, 20, 2, "");
  ASSERT_TRUE(kt::wait_viewable(page));
  // The widget holds a pixel value while the counting helper compares RGB, so the server is asked
  // for the colour's components.
  XColor c;
  c.pixel = p.writing_color;
  XQueryColor(XtDisplay(page), DefaultColormapOfScreen(XtScreen(page)), &c);
  kt::Rgb ink = {c.red, c.green, c.blue};
  // The children's formula without its final + 1, which lands on the pixel just before the child's
  // edge.
  auto X = [&](int mm) { return (int)(p.width_fact * mm + m); };
  auto Y = [&](int mm) { return (int)(p.height_fact * mm + m); };
  // Waiting for a rule that must appear shows that drawing has begun; on an unpainted page the
  // probes that expect no ink would prove nothing.
  ASSERT_TRUE(kt::xt_wait_for([&] { return kt::count_color(page, ink, X(40), Y(10), 1, 1); }));
  struct {
    int x, y;  // mm
    bool inked;
  } probes[] = {
      {40, 10, true}, {40, 30, true}, {10, 20, true}, {70, 20, true},  // all four rules
      {40, 80, true}, {40, 60, false}, {10, 70, false}, {70, 70, false},  // bottom only
  };
  // Rules sit in the margin the children leave (one pixel), so they show.
  for (const auto& pr : probes)
    EXPECT_EQ(kt::count_color(page, ink, X(pr.x), Y(pr.y), 1, 1), pr.inked ? 1 : 0)
        << pr.x << "," << pr.y;
}

TEST(FacPasteup, PostscriptPageRunsInGhostscript) {
  kt::RemScope rem;
  Widget page = Page();
  Child(page, facLabelWidgetClass, 10, 10, 60, 10, 15);
  Widget area = XtVaCreateManagedWidget("area", facPasteupWidgetClass, page, "facFormX", 20,
                                        "facFormY", 40, "facFormWidth", 120, "facFormHeight",
                                        100, "facPasteupOutline", 8, nullptr);
  const float x[] = {0, 1, 2}, y[] = {2, 1, 3};
  XtVaCreateManagedWidget("plot", facXYWidgetClass, area, "facFormX", 5, "facFormY", 5,
                          "facFormWidth", 100, "facFormHeight", 80, "facXYNumPoints", 3,
                          "facXValues", x, "facYValues", y, "facTitle", "a(b)c", nullptr);
  std::string ps = Postscript(page);
  // The origin moves to one inch from the left and ten inches up, and the flipped y axis lets
  // positions count downwards as on the screen. Finding the text at position 0 means the output
  // starts with it.
  EXPECT_EQ(ps.rfind("%!PS-Adobe-1.0\n72 720 translate\n1 -1 scale\n", 0), 0u) << ps.substr(0, 60);
  // The label's four rules, in points.
  auto pt = [](int mm) { return (int)(mm * 72.0f / 25.4f); };
  char rules[256];
  // The match fixes the order too: top, bottom, left, right. The first rule runs from 28 28 to 198
  // 28.
  std::snprintf(rules, sizeof rules,
                "%d %d moveto\n%d %d lineto\nstroke\n%d %d moveto\n%d %d lineto\nstroke\n"
                "%d %d moveto\n%d %d lineto\nstroke\n%d %d moveto\n%d %d lineto\nstroke\n",
                pt(10), pt(10), pt(70), pt(10), pt(10), pt(20), pt(70), pt(20), pt(10), pt(10),
                pt(10), pt(20), pt(70), pt(10), pt(70), pt(20));
  EXPECT_NE(ps.find(rules), ps.npos);
  // The nested area's plot sits inside the area's own translation.
  char nested[64];
  // Offsets are relative to the enclosing area: 56 113 for the area, then 14 14 for the plot, not
  // the plot's sum on the page.
  std::snprintf(nested, sizeof nested, "gsave\n%d %d translate\ngsave\n%d %d translate\n/line",
                pt(20), pt(40), pt(5), pt(5));
  EXPECT_NE(ps.find(nested), ps.npos);
  EXPECT_NE(ps.find("(a\\(b\\)c) show"), ps.npos);
  // The closing frame is the page itself in points: 164 mm gives 464 and 228 mm gives 646.
  const char* tail = "0 0 moveto\n0 646 lineto\n464 646 lineto\n464 0 lineto\n0 0 lineto\n"
                     "stroke\nshowpage\n";
  // With shorter output the subtraction below would wrap round and substr would throw.
  ASSERT_GE(ps.size(), strlen(tail));
  EXPECT_EQ(ps.substr(ps.size() - strlen(tail)), tail);
  EXPECT_EQ(ps.find("Hardcopy"), ps.npos);  // buttons write nothing
  kt::TempDir dir;
  std::string path = dir.write("page.ps", ps);
  std::string log;
  EXPECT_TRUE(kt::ghostscript_accepts(path, &log)) << log;
}

TEST(FacPasteup, HardcopyNamesAndUnopenableFile) {
  kt::RemScope rem;
  kt::EchoState keep;
  Widget page = Page();
  Widget area = XtVaCreateManagedWidget("area", facPasteupWidgetClass, page, "facFormX", 20,
                                        "facFormY", 40, "facFormWidth", 20, "facFormHeight", 20,
                                        nullptr);
  kt::TempDir dir;
  struct {
    const char* given;
    // The suffix is added unless the name already ends in it; another extension is kept, so r.txt
    // becomes r.txt.ps.
    const char* written;
  } names[] = {{"report", "report.ps"}, {"report.ps", "report.ps"}, {"r.txt", "r.txt.ps"}};
  for (const auto& n : names) {
    std::string given = dir.file(n.given);
    ASSERT_EQ(FacPasteupHardcopy(area, given.c_str()), 0);  // the whole page
    std::string text = kt::read_file(dir.file(n.written));
    EXPECT_EQ(text.rfind("%!PS-Adobe-1.0\n", 0), 0u);
    // The first two cases write the same name, so a leftover file could satisfy the second.
    std::remove(dir.file(n.written).c_str());
  }
  print_echo = 0;
  utl_free(utl_malloc(8));
  print_echo = 1;
  std::string log = dir.file("echo.txt");
  echo_file = std::fopen(log.c_str(), "w");
  std::string bad = dir.file("missing/report.ps");
  EXPECT_EQ(FacPasteupHardcopy(page, bad.c_str()), -1);
  // Closing flushes the message before the log is read, and the null that follows keeps later
  // output off a closed stream.
  std::fclose(echo_file);
  echo_file = nullptr;
  EXPECT_EQ(kt::read_file(log), "Cannot open hardcopy file name (" + bad + ")\n");
}

TEST(FacPasteup, DismissDestroysThePage) {
  kt::RemScope rem;
  Widget page = Page();
  Widget gone = nullptr;
  // A lambda without captures converts to a plain Xt callback, so the result travels through the
  // client pointer.
  XtAddCallback(page, XtNdestroyCallback,
                [](Widget w, XtPointer client, XtPointer) { *(Widget*)client = w; }, &gone);
  Widget dismiss = XtNameToWidget(page, "dismissButton");
  ASSERT_TRUE(kt::wait_viewable(dismiss));
  kt::click_at(dismiss, 5, 5);
  // Xt puts off destruction asked for during event dispatch, hence the wait. Only the widget's
  // address is compared; the widget itself is not touched again.
  ASSERT_TRUE(kt::xt_wait_for([&] { return gone == page; }));
}

}  // namespace
