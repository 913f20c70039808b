// Scroll bar, list box and scroll box: geometry, real drags and presses,
// the directory list, the colour file and the blocking choosers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Xtk/FacListboxP.h"
#include "Xtk/FacScrollbarP.h"
#include "Xtk/FacScrollboxP.h"
#include "Xtk/FacField.h"
#include "support/tmpdir.h"
#include "support/xinput.h"
#include "support/xt_app.h"
#include "support/xvfb.h"

#include <X11/Shell.h>

namespace {

using Clock = std::chrono::steady_clock;

// These three helpers give direct access to a widget's private record through an unchecked cast.
// Passing a widget of another class would read unrelated memory.
FacScrollbarPart& SB(Widget w) { return ((FacScrollbarWidget)w)->scrollbar; }
FacListboxPart& LB(Widget w) { return ((FacListboxWidget)w)->listbox; }
FacScrollboxPart& SX(Widget w) { return ((FacScrollboxWidget)w)->scrollbox; }

// The default size fixes the numbers used below. With a length of 100 and arrows of 12, the slider
// can start at 12 + 2 + 1 = 15 and has 100 - 2 * 14 - 2 = 70 pixels to move in.
Widget Bar(int w = 16, int h = 100) {
  return XtVaCreateManagedWidget("bar", facScrollbarWidgetClass, toplevel, XtNwidth, w,
                                 XtNheight, h, "appHorizDist", 40, "appVertDist", 40, nullptr);
}

struct Report {
  int region, position;
  Clock::time_point at;
};
std::vector<Report> reports;
// Copies the values out of the call data and stamps the moment of arrival, which the repeat test
// needs to measure the gaps between reports.
void Record(Widget, XtPointer, XtPointer call) {
  auto* r = (FacScrollbarCallbackRec*)call;
  reports.push_back({r->mouse_region, r->scroll_position, Clock::now()});
}

TEST(FacScrollbar, SliderPlacementAndItsDrawing) {
  kt::RemScope rem;
  Widget b = Bar();
  EXPECT_EQ(SB(b).arrow_length, 12);
  // A slider of size 100 fills the trough, so position 60 changes nothing. At size 50 it is 35 of
  // 70 pixels long, and position 100 puts its start at 15 + 70 - 35 = 50.
  struct Case {
    int size, pos, first, last;
  } cases[] = {{100, 0, 15, 85}, {100, 60, 15, 85}, {50, 100, 50, 84}, {50, 0, 15, 49}};
  ASSERT_TRUE(kt::wait_viewable(b));
  kt::Rgb face = kt::named_color(b, "Tan");
  for (const Case& c : cases) {
    FacScrollbarSetSlider(b, c.size, c.pos);
    EXPECT_EQ(SB(b).slider_first, c.first) << c.size << " " << c.pos;
    EXPECT_EQ(SB(b).slider_last, c.last) << c.size << " " << c.pos;
    // The raised slider's face is the background colour; the trough
    // around it is the sunken shade.
    int mid = (c.first + c.last) / 2;
    EXPECT_EQ(kt::count_color(b, face, 8, mid, 1, 1), 1);
    // The trough is sampled only where some of it lies above the slider. With the slider at 15,
    // three pixels higher would already be in the arrow's part of the bar.
    if (c.first > 20) {
      EXPECT_EQ(kt::count_color(b, face, 8, c.first - 3, 1, 1), 0);
    }
  }
}

TEST(FacScrollbar, SliderDragRoundsAwayFromZero) {
  kt::RemScope rem;
  Widget b = Bar();
  // 43 percent of 70 pixels is 30, which leaves 40 pixels of travel. One pixel of pointer movement
  // is therefore worth 2.5 percent, the half value that the rounding check needs.
  FacScrollbarSetSlider(b, 43, 0);  // slider 30 long: T - S = 40
  ASSERT_EQ(SB(b).slider_last - SB(b).slider_first, 30);
  XtAddCallback(b, XtNcallback, Record, nullptr);
  ASSERT_TRUE(kt::wait_viewable(b));
  reports.clear();
  kt::pointer_to(b, 8, 30);
  kt::button_press(1);
  ASSERT_TRUE(kt::xt_wait_for([] { return !reports.empty(); }));
  EXPECT_EQ(reports[0].region, 3);
  reports.clear();
  kt::pointer_to(b, 8, 50);
  // A single pointer move may lead to more than one report, so any report with 50 will do: 20
  // pixels of 40 are half the way.
  ASSERT_TRUE(kt::xt_wait_for([] {
    for (auto& r : reports)
      if (r.position == 50) return true;
    return false;
  }));
  kt::pointer_to(b, 8, 49);
  // One pixel back is -2.5 percent, rounded away from zero to -3, so 50 becomes 47. Measured from
  // the press instead, 19 of 40 pixels would be 47.5 and round to 48, so this also shows that each
  // step counts from the previous pointer position.
  ASSERT_TRUE(kt::xt_wait_for([&] { return SB(b).position_prcnt == 47; }));
  kt::button_release(1);
  kt::xt_drain();
  EXPECT_EQ(SB(b).mouse_field, 6);
  // The pixel position is cut down in integer arithmetic: 40 * 47 / 100 is 18, so the slider
  // starts at 33.
  EXPECT_EQ(SB(b).slider_first, 15 + 40 * 47 / 100);
}

TEST(FacScrollbar, HeldArrowRepeatsAfterTheFirstAndTheFollowingIntervals) {
  kt::RemScope rem;
  Widget b = Bar();
  XtAddCallback(b, XtNcallback, Record, nullptr);
  ASSERT_TRUE(kt::wait_viewable(b));
  reports.clear();
  // On a bar of length 100, y 95 lies within the last 12 pixels, the lower arrow, which reports
  // region 5.
  kt::pointer_to(b, 8, 95);
  auto pressed = Clock::now();
  kt::button_press(1);
  ASSERT_TRUE(kt::xt_wait_for([] { return reports.size() >= 4; }));
  kt::button_release(1);
  kt::xt_drain();
  // Counted after the drain, so reports already on their way at the release are included. The wait
  // below has a condition that never holds, so it runs its full time and a repeat timer still set
  // would show up as an extra report.
  size_t n = reports.size();
  for (auto& r : reports) EXPECT_EQ(r.region, 5);
  auto ms = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count();
  };
  // The first report must follow the press directly and not wait for the timer, so it has to come
  // sooner than the first repeat does.
  EXPECT_LT(ms(pressed, reports[0].at), ms(reports[0].at, reports[1].at));
  EXPECT_GE(ms(reports[0].at, reports[1].at), 195);  // never earlier than asked
  EXPECT_GE(ms(reports[1].at, reports[2].at), 95);
  EXPECT_GE(ms(reports[2].at, reports[3].at), 95);
  // Released: no further reports.
  kt::xt_wait_for([] { return false; }, 300);
  EXPECT_EQ(reports.size(), n);
}

TEST(FacScrollbar, OrientationCannotChange) {
  kt::RemScope rem;
  Widget b = Bar();
  // Capturing must start before the change is requested, because the refusal is printed while the
  // values are being set. The bar then keeps its orientation of 2.
  testing::internal::CaptureStdout();
  XtVaSetValues(b, "facOrientation", 1, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "FacScrollbar: Do not know how to change orientation!\n");
  EXPECT_EQ(SB(b).orientation, 2);
}

// ---------------------------------------------------------------- list box

std::vector<std::string> Lines(int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back("line " + std::to_string(i));
  return v;
}
// The result points into the strings of v and ends with a null pointer. The vector must outlive
// the list and stay unchanged; taking it by non-const reference keeps a temporary from being
// passed.
std::vector<String> Ptrs(std::vector<std::string>& v) {
  std::vector<String> p;
  for (auto& s : v) p.push_back((String)s.c_str());
  p.push_back(nullptr);
  return p;
}

Widget ListBox(std::vector<String>& p, int shown = 10, bool active = true) {
  return XtVaCreateManagedWidget("lb", facListboxWidgetClass, toplevel, "facList", p.data(),
                                 "facNumShown", shown, "facActiveSelect", active,
                                 "appHorizDist", 40, "appVertDist", 40, nullptr);
}

TEST(FacListbox, PagingAndPositionLimits) {
  kt::RemScope rem;
  auto lines = Lines(20);
  auto p = Ptrs(lines);
  Widget lb = ListBox(p);
  // With 20 lines and 10 shown, positions run from 0 to 10. A page is 9 lines, so one line stays
  // in view: 0, 9, then 18 limited to 10; upwards 10, 1, then -8 limited to 0.
  int pos = -1;
  FacListboxPageDown(lb, &pos);
  EXPECT_EQ(pos, 9);
  FacListboxPageDown(lb, &pos);
  EXPECT_EQ(pos, 10);
  FacListboxScrollDown(lb, &pos);
  EXPECT_EQ(pos, 10);
  FacListboxPageUp(lb, &pos);
  EXPECT_EQ(pos, 1);
  FacListboxPageUp(lb, &pos);
  EXPECT_EQ(pos, 0);
  FacListboxSetPosition(lb, 99);
  FacListboxPosition(lb, &pos);
  EXPECT_EQ(pos, 10);

  auto few = Lines(3);
  auto q = Ptrs(few);
  Widget small = ListBox(q);
  // Three lines fit into ten rows, so 0 is the one position allowed and the request for 5 is
  // reduced to it.
  FacListboxSetPosition(small, 5);
  FacListboxPosition(small, &pos);
  EXPECT_EQ(pos, 0);
  // A new list starts from its first line again.
  XtVaSetValues(lb, "facList", q.data(), nullptr);
  FacListboxPosition(lb, &pos);
  EXPECT_EQ(pos, 0);
}

std::vector<int> singles, doubles;
// The call data is the line number itself carried in the pointer, not an address, so it is cast
// and never dereferenced. Both lists outlive a test, and each test clears those it checks.
void Single(Widget, XtPointer, XtPointer call) { singles.push_back((int)(long)call); }
void Double(Widget, XtPointer, XtPointer call) { doubles.push_back((int)(long)call); }

TEST(FacListbox, PressesDoubleClicksAndTheSelectedBand) {
  kt::RemScope rem;
  auto lines = Lines(20);
  auto p = Ptrs(lines);
  Widget lb = ListBox(p);
  XtAddCallback(lb, "ptrCallback", Single, nullptr);
  XtAddCallback(lb, XtNcallback, Double, nullptr);
  ASSERT_TRUE(kt::wait_viewable(lb));
  singles.clear();
  doubles.clear();
  int row = LB(lb).item_size;
  // Aims at the middle of the third row, index 2, by skipping the frame and margin, two full rows
  // and half of another.
  int y2 = LB(lb).margin + LB(lb).facet_width + 2 * row + row / 2;  // third row
  unsigned long t = 90000000;
  // The event times are given explicitly, so the result does not depend on how fast the test runs.
  // A gap of 250 makes a second single press and a gap of 100 a double click, which is reported as
  // a double only.
  kt::send_button(lb, 20, y2, t);
  kt::send_button(lb, 20, y2, t + 250);
  kt::send_button(lb, 20, y2, t + 350);
  EXPECT_EQ(singles, (std::vector<int>{2, 2}));
  EXPECT_EQ(doubles, (std::vector<int>{2}));
  // The selected line's band is filled in the writing colour.
  kt::Rgb ink = kt::named_color(lb, "MidnightBlue");
  // The band begins half the text spacing above its row. The probe is a column one pixel wide near
  // the left edge; most of it must be ink in row 2 and none of it in the row below.
  int band_top = LB(lb).margin + LB(lb).facet_width - LB(lb).text_space / 2 + 2 * row;
  EXPECT_GT(kt::count_color(lb, ink, 2, band_top + 1, 1, row - 2), row / 2);
  EXPECT_EQ(kt::count_color(lb, ink, 2, band_top + row + 1, 1, row - 2), 0);

  // Below the last line of a short list: nothing selected, -1 reported.
  auto few = Lines(3);
  auto q = Ptrs(few);
  Widget small = ListBox(q);
  XtAddCallback(small, "ptrCallback", Single, nullptr);
  ASSERT_TRUE(kt::wait_viewable(small));
  singles.clear();
  // The point is near the bottom of a box made for ten rows, well below its three lines. The time
  // lies far after the earlier presses, so it cannot count as a double click.
  kt::send_button(small, 20, small->core.height - 8, t + 5000);
  EXPECT_EQ(singles, (std::vector<int>{-1}));
  EXPECT_EQ(LB(small).selected, -1);
}

TEST(FacListbox, MeasureOfAtMostEightyDigits) {
  kt::RemScope rem;
  auto lines = Lines(2);
  auto p = Ptrs(lines);
  int widths[3];
  // Text widths stop growing at 80 characters, so 81 and 500 must measure the same as 80.
  int lengths[3] = {80, 81, 500};
  for (int k = 0; k < 3; ++k) {
    Widget lb = XtVaCreateManagedWidget("lb", facListboxWidgetClass, toplevel, "facList",
                                        p.data(), "facStrLength", lengths[k], nullptr);
    widths[k] = LB(lb).text_width;
  }
  EXPECT_GT(widths[0], 0);
  EXPECT_EQ(widths[1], widths[0]);
  EXPECT_EQ(widths[2], widths[0]);
}

TEST(FacListbox, InactiveListIgnoresPresses) {
  kt::RemScope rem;
  auto lines = Lines(5);
  auto p = Ptrs(lines);
  Widget lb = ListBox(p, 4, false);
  XtAddCallback(lb, "ptrCallback", Single, nullptr);
  ASSERT_TRUE(kt::wait_viewable(lb));
  singles.clear();
  // Two presses 100 apart would be a double click in an active list. Here they must neither call
  // back nor change the selection from -1.
  unsigned long t = 95000000;
  kt::send_button(lb, 20, 12, t);
  kt::send_button(lb, 20, 12, t + 100);
  EXPECT_TRUE(singles.empty());
  EXPECT_EQ(LB(lb).selected, -1);
}

// ---------------------------------------------------------------- scroll box

TEST(FacScrollbox, ScrollingToTheLastPageByTroughClicks) {
  kt::RemScope rem;
  auto lines = Lines(150);
  auto p = Ptrs(lines);
  Widget box = XtVaCreateManagedWidget("sbox", facScrollboxWidgetClass, toplevel, "facList",
                                       p.data(), "appHorizDist", 40, "appVertDist", 40, nullptr);
  Widget bar = SX(box).scrollbar, lb = SX(box).listbox;
  EXPECT_EQ(SX(box).list_len, 150);
  int shown = 0;
  FacListboxNumShown(lb, &shown);
  ASSERT_EQ(shown, 10);
  // Ten of 150 lines are 6.67 percent, cut down to 6.
  EXPECT_EQ(SB(bar).size_prcnt, 6);
  ASSERT_TRUE(kt::wait_viewable(box));
  int pos = 0;
  // Each click lands in the trough just above the lower arrow and pages down until the last
  // position, 150 - 10 = 140. The limit of 40 clicks turns a list that stops moving into a failure
  // and not an endless loop.
  for (int k = 0; k < 40 && pos != 140; ++k) {
    kt::click_at(bar, 8, bar->core.height - 20);
    FacListboxPosition(lb, &pos);
  }
  EXPECT_EQ(pos, 140);
  EXPECT_EQ(SB(bar).position_prcnt, 100);
  EXPECT_EQ(LB(lb).start, 140);
  // The slider sits at the end of the trough.
  kt::Rgb face = kt::named_color(bar, "Tan");
  int mid = (SB(bar).slider_first + SB(bar).slider_last) / 2;
  EXPECT_EQ(kt::count_color(bar, face, 8, mid, 1, 1), 1);
  // Recomputes the trough length T from the bar's real height. At position 100 the slider ends
  // where the trough does: with L = 100 and A = 12, T is 70, the slider is 4 long and starts at 15
  // + 70 - 4 = 81.
  int L = bar->core.height, A = SB(bar).arrow_length, T = L - 2 * (A + 2) - 2;
  EXPECT_EQ(SB(bar).slider_first, A + 2 + 1 + T - T * 6 / 100);
}

TEST(FacScrollbox, DirectoryListFiltersOnTheLastDot) {
  kt::TempDir dir;
  for (const char* n : {"a.hst", "b.fsf", "c.txt", "x.y.hst", "hst", "B.hst"})
    dir.write(n, "");
  kt::ScopedChdir here(dir.path());
  // The part after the last dot has to match, with case respected: x.y.hst counts as hst, the file
  // named hst has no extension, and HST matches nothing. A search without a match gives the single
  // entry "default", and a null filter lists every file, capitals before small letters.
  struct Case {
    const char* ext;
    std::vector<std::string> want;
  } cases[] = {
      {".hst,*.fsf", {"B.hst", "a.hst", "b.fsf", "x.y.hst"}},
      {"txt", {"c.txt"}},
      {"HST", {"default"}},
      {"zzz", {"default"}},
      {nullptr, {"B.hst", "a.hst", "b.fsf", "c.txt", "hst", "x.y.hst"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    EXPECT_TRUE(FacDirectList(c.ext, &got));
    EXPECT_EQ(got, c.want) << (c.ext ? c.ext : "(none)");
  }
  // Any number of extensions.
  std::string many;
  // Sixty extensions that match nothing come before the real one, so the file is found only if the
  // whole filter is read, however long it is.
  for (int i = 0; i < 60; ++i) many += "e" + std::to_string(i) + ",";
  many += "fsf";
  std::vector<std::string> got;
  FacDirectList(many.c_str(), &got);
  EXPECT_EQ(got, (std::vector<std::string>{"b.fsf"}));
}

TEST(FacScrollbox, ColourFileInOnePassAndTheBandsDrawn) {
  kt::TempDir dir;
  std::string path = dir.write("rgb.txt",
                               "! a comment line\n"
                               "255 250 250\t\tsnow\n"
                               "  0   0 128\t\tnavy\n"
                               "  0   0 128\t\tnavy blue\n"
                               "  0   0 128\t\tNavyBlue\n"
                               "short\n"
                               "1 2\n"
                               "190 190 190 gray\n");
  std::vector<FacColorEntry> colors;
  ASSERT_TRUE(FacReadColorFile(path.c_str(), &colors));
  // Eight lines give three colours. The comment line and the two incomplete lines are passed over,
  // and the three lines with 0 0 128 leave one entry under the first name. It must hold before the
  // entries are read by index.
  ASSERT_EQ(colors.size(), 3u);
  EXPECT_EQ(colors[0].name, "Snow");
  EXPECT_EQ(colors[1].name, "Navy");
  EXPECT_EQ(colors[1].b, 128);
  EXPECT_EQ(colors[2].name, "Gray");
  EXPECT_FALSE(FacReadColorFile(dir.file("none").c_str(), &colors));

  kt::RemScope rem;
  Widget box = XtVaCreateManagedWidget("colors", facScrollboxWidgetClass, toplevel,
                                       "facColorSelector", True, "facColorFile", path.c_str(),
                                       "appHorizDist", 40, "appVertDist", 40, nullptr);
  EXPECT_EQ(SX(box).list_len, 3);
  Widget lb = SX(box).listbox;
  ASSERT_TRUE(kt::wait_viewable(lb));
  kt::Rgb navy = kt::named_color(lb, "navy");
  int row = LB(lb).item_size;
  // Works out the top of the second row's band, which belongs to navy. The sample is taken near
  // the right edge, where the colour band is expected.
  int band = LB(lb).facet_width + LB(lb).margin + LB(lb).font->max_bounds.ascent -
             LB(lb).font->max_bounds.ascent - LB(lb).text_space / 2 + 1 + row;
  EXPECT_GT(kt::count_color(lb, navy, lb->core.width - 6, band, 1, row - 1), row / 2);
}

// Pixels of a window region whose colour has the 8-bit channels.
int CountRgb8(Widget w, int x, int y, int width, int height, int r, int g, int b) {
  Display* dpy = XtDisplay(w);
  // The server must have carried out all earlier drawing before the pixels are fetched. The window
  // has to be viewable and the region inside it, or XGetImage fails.
  XSync(dpy, False);
  XImage* im = XGetImage(dpy, XtWindow(w), x, y, (unsigned)width, (unsigned)height, AllPlanes,
                         ZPixmap);
  // A count of -1 fails the callers' comparisons, so a missing image is not mistaken for a region
  // without the colour.
  if (!im) return -1;
  int n = 0;
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) {
      XColor c;
      c.pixel = XGetPixel(im, i, j);
      // On a PseudoColor screen a pixel is only an index into the colormap, so the server is asked
      // for its present colour. The answer has 16 bits per channel, and the upper 8 are compared.
      XQueryColor(dpy, w->core.colormap, &c);
      n += c.red >> 8 == r && c.green >> 8 == g && c.blue >> 8 == b;
    }
  XDestroyImage(im);
  return n;
}

// On an 8-bit PseudoColor screen the bands are painted through writable
// colour cells, one per shown row.
TEST(FacScrollbox, ColourBandsOnAnEightBitScreen) {
  kt::TempDir dir;
  std::string path = dir.write("rgb.txt",
                               "255 250 250\t\tsnow\n"
                               "  0   0 128\t\tnavy\n"
                               "  0   0 128\t\tnavy blue\n"
                               "  0   0 128\t\tNavyBlue\n"
                               "190 190 190\t\tgray\n");
  kt::XvfbServer eight("640x480x8");
  // The second server gets its own application context and display connection, so this test has to
  // process that context's events itself.
  XtAppContext app = XtCreateApplicationContext();
  int argc = 0;
  Display* dpy = XtOpenDisplay(app, eight.display().c_str(), "kalvern", "Kalvern", nullptr, 0,
                               &argc, nullptr);
  ASSERT_NE(dpy, nullptr);
  EXPECT_EQ(DefaultDepth(dpy, DefaultScreen(dpy)), 8);
  Widget shell =
      XtAppCreateShell("kalvern", "Kalvern", applicationShellWidgetClass, dpy, nullptr, 0);
  Widget box = XtVaCreateManagedWidget("colors", facScrollboxWidgetClass, shell,
                                       "facColorSelector", True, "facColorFile", path.c_str(),
                                       nullptr);
  XtRealizeWidget(shell);
  Widget lb = SX(box).listbox;
  EXPECT_EQ(SX(box).list_len, 3);
  EXPECT_EQ(LB(lb).cells_writable, 1);
  bool viewable = false;
  for (int k = 0; k < 2000 && !viewable; ++k) {
    // The sync sends the waiting requests and brings the server's events in, so that the check for
    // pending events finds them. The loop is bounded, so a window that never appears ends in a
    // failed assertion.
    XSync(dpy, False);
    while (XtAppPending(app)) XtAppProcessEvent(app, XtIMAll);
    XWindowAttributes at;
    XGetWindowAttributes(dpy, XtWindow(lb), &at);
    viewable = at.map_state == IsViewable;
  }
  ASSERT_TRUE(viewable);
  // Being viewable does not mean being painted. One more round lets the exposure events be handled
  // before the pixels are counted.
  XSync(dpy, False);
  while (XtAppPending(app)) XtAppProcessEvent(app, XtIMAll);
  int row = LB(lb).item_size;
  int band = LB(lb).facet_width + LB(lb).margin - LB(lb).text_space / 2 + 1 + row;
  EXPECT_GT(CountRgb8(lb, lb->core.width - 6, band, 1, row - 1, 0, 0, 128), row / 2);
  // One row further down is gray, because the three 0 0 128 lines take up a single row.
  EXPECT_GT(CountRgb8(lb, lb->core.width - 6, band + row, 1, row - 1, 190, 190, 190), row / 2);
  // The widgets go first, since they still use the display, then the connection, and last the
  // context it belonged to.
  XtDestroyWidget(shell);
  XtCloseDisplay(dpy);
  XtDestroyApplicationContext(app);
}

TEST(FacScrollbox, UnreadableColourFileWarnsAndGivesAnEmptyList) {
  kt::RemScope rem;
  Widget box = XtVaCreateManagedWidget("colors", facScrollboxWidgetClass, toplevel,
                                       "facColorSelector", True, "facColorFile",
                                       "/nonexistent/rgb.txt", nullptr);
  // A file that cannot be read still gives a usable box: the list has no lines, and the slider
  // fills the whole trough at 100 percent.
  EXPECT_EQ(SX(box).list_len, 0);
  EXPECT_EQ(SB(SX(box).scrollbar).size_prcnt, 100);
}

TEST(FacScrollbox, OutputFileBoxAcceptsTheEntryOrCancels) {
  kt::RemScope rem;
  kt::TempDir dir;
  dir.write("m.hst", "");
  kt::ScopedChdir here(dir.path());
  // The file box does not return until it is answered, so the click has to be arranged before the
  // call. With no name given, the entry accepted is "default".
  kt::when_shown("*frame*Accept", [](Widget b) { kt::fake_click(b, 5, 5); });
  const char* name = FacFileBoxOutput(toplevel, nullptr, nullptr, 150, 100);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "default");

  // Cancel returns null even though the entry already holds a name.
  kt::when_shown("*frame*Cancel", [](Widget b) { kt::fake_click(b, 5, 5); });
  EXPECT_EQ(FacFileBoxOutput(toplevel, "hst", "given", 150, 100), nullptr);

  // A press on a listed name copies it into the entry; Accept returns it.
  kt::xt_wait_for([] { return false; }, 350);  // the next press is a single one
  // The second click is arranged from inside the first handler, so Accept is pressed only after
  // the listed name has been copied into the entry. Otherwise "given" could be returned in place
  // of "m.hst".
  kt::when_shown("*frame*listbox", [](Widget lb) {
    kt::fake_click(lb, 20, LB(lb).margin + LB(lb).facet_width + 3);
    kt::when_shown("*frame*Accept", [](Widget b) { kt::fake_click(b, 5, 5); });
  });
  name = FacFileBoxOutput(toplevel, ".hst", "given", 150, 100);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "m.hst");
}

TEST(FacScrollbox, InputFileBoxAcceptWithoutSelectionIsNoChoice) {
  kt::RemScope rem;
  kt::TempDir dir;
  dir.write("a.hst", "");
  kt::ScopedChdir here(dir.path());
  kt::when_shown("*frame*Accept", [](Widget b) { kt::fake_click(b, 5, 5); });
  // Unlike the output box, which falls back on its entry text, the input box needs a selected
  // line; Accept without one gives null.
  EXPECT_EQ(FacFileBoxInput(toplevel, "hst", 150, 100), nullptr);
}

TEST(FacScrollbox, BlockingListSelectReportsTheAcceptedLine) {
  kt::RemScope rem;
  kt::xt_wait_for([] { return false; }, 350);  // the next press is a single one
  const char* options[] = {"first", "second", "third", nullptr};
  Widget box = FacListSelect(toplevel, nullptr, nullptr, options);
  Widget lb = SX(box).listbox;
  // The box already exists here, but the clicks must be arranged before FacBlockingScrollbox
  // starts to wait. The handler presses the middle of the second row and then the accept button of
  // the scroll box that is the list's parent.
  kt::when_shown("*listscroll*listbox", [lb](Widget) {
    int row = LB(lb).item_size;
    kt::fake_click(lb, 20, LB(lb).margin + LB(lb).facet_width + row + row / 2);
    kt::fake_click(SX(XtParent(lb)).acc_button, 5, 5);
  });
  FacScrollboxCallbackRec* r = FacBlockingScrollbox(box);
  ASSERT_NE(r, nullptr);
  // Positions count from 0, so the second line is reported as 1.
  EXPECT_EQ(r->list_position, 1);
  EXPECT_STREQ(r->list_item, "second");
  int i;
  char* line;
  // The selection can still be read after the blocking call has returned, and setting it from code
  // changes what is read next.
  FacScrollBoxGetSelected(box, &i, &line);
  EXPECT_EQ(i, 1);
  EXPECT_STREQ(line, "second");
  FacScrollBoxSetSelected(box, 2);
  FacScrollBoxGetSelected(box, &i, &line);
  EXPECT_STREQ(line, "third");
}

}  // namespace
