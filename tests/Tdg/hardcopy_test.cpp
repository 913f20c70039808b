/*
 * Runs the PostScript hard copy end to end and checks the file it leaves. Most tests go through
 * page(), which sets the global colour and outline switches, chooses the file name, opens the
 * page, runs the drawing and closes it before reading the text back. The switches are
 * process-wide, so they have to be set before TdgHardCopyOn. Outline mode reads standard input, so
 * it runs in a child process whose streams are files. The last test has Ghostscript draw the page
 * and compares pixels at chosen points, which catches errors in coordinates or fill that text
 * matching would miss.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Tdg/tdg.h"
#include "Ugn/ugn_filebox.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

// A context of the given pixel size; the hard copy uses nothing else.
TdgContext sized(int w, int h) {
  TdgContext c{};
  c.width = w;
  c.height = h;
  return c;
}

// Writes a page: head, the given drawing, tail. Returns the file text.
template <typename Draw>
std::string page(const std::string& path, int w, int h, int in_color, Draw draw) {
  TdgContext ctx = sized(w, h);
  // These globals outlive a test, so both are set on every call; a leftover outline setting would
  // make the page ask its questions on standard input.
  hardcopy_in_color = in_color;
  hardcopy_poly_outline = 0;
  UgnSetFileBoxName(path.c_str());
  // EXPECT rather than ASSERT: a fatal assertion needs a function returning void, and this one
  // returns the text.
  EXPECT_EQ(TdgHardCopyOn(&ctx), 1);
  draw();
  TdgHardCopyOff();
  // Read after the page is closed, so that the trailer is part of the text.
  return kt::read_file(path);
}

// Colour or grey is written after the coordinates because it must be on top of the PostScript
// stack: setgray or setrgbcolor takes it first, and ~p3 then finds only the vertices.
const char kProlog[] =
    "%%EndComments\n%%BeginProlog\n"
    "/box { newpath moveto lineto lineto lineto closepath} def\n"
    "/~v { newpath moveto lineto stroke } def\n/~vc { setrgbcolor ~v } def\n"
    "/~vbw { 0.0 setgray ~v } def\n"
    "/~p3 { newpath moveto lineto lineto closepath fill } def \n"
    "/~p3c { setrgbcolor ~p3 } def \n/~p3bw { setgray ~p3 } def \n";
// Starts at the last polygon procedure, ~p12, whose one moveto and eleven lineto take twelve
// vertices. After the 0.25 scale, one unit is a quarter point, so 288 in the page text is 72
// points, or one inch.
const char kProcTail[] =
    "/~p12 { newpath moveto\n"
    "       lineto lineto lineto lineto lineto lineto lineto lineto lineto\n"
    "       lineto lineto\n       closepath fill } def \n"
    "/~p12c { setrgbcolor ~p12 } def \n/~p12bw { setgray ~p12 } def \n"
    "%%EndProlog\n%%Page: 0 1\ngsave\n0.25 0.25 scale\n4 setlinewidth\n";

TEST(TdgHardCopy, PageOf400By300) {
  kt::TempDir dir;
  float shade = -1.0f;  // the default shade attribute
  TdgColor grey = {0.5f, 0.5f, 0.5f};
  XPoint tri[3] = {{0, 0}, {1600, 0}, {800, 1200}};
  // Ten vertices select another procedure, ~p10bw, through the same call that gives ~p3bw for the
  // triangle.
  XPoint ten[10];
  for (int i = 0; i < 10; ++i) ten[i] = XPoint{static_cast<short>(i * 100), static_cast<short>(i)};
  const std::string text = page(dir.file("p.ps"), 400, 300, 0, [&] {
    TdgHCPolygon(3, tri, &shade, &grey);
    TdgHCPolygon(10, ten, &shade, &grey);
    TdgHCVector(0, 0, 1600, 1200, &grey);
  });
  const std::string head =
      "%!PS-Adobe-1.0\n%PSPict-1.1\n%%DocumentFonts: Helvetica\n%%Title: Tdg Hardcopy\n"
      "%%Creator: KALVERN\n%%Pages: 1\n%%BoundingBox: 73 221 539 570\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  // sizeof counts the closing zero byte of the array, which is not in the file, hence the 1 taken
  // off.
  EXPECT_EQ(text.substr(head.size(), sizeof kProlog - 1), kProlog);
  const std::string frame =
      "2160 882 2160 2286 288 2286 288 882 box clip stroke\n288 882 translate\n";
  // Searched for rather than expected right after kProlog, since the procedures between ~p3 and
  // ~p12 are not compared here. ASSERT, because the position is used in the substr below.
  const size_t at = text.find(kProcTail);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(text.substr(at + sizeof kProcTail - 1, frame.size()), frame);
  // Vertices last to first, so the procedure's moveto gets vertex 0; y up
  // on the page; truncated single-precision mapping (800 · 1.17 < 936).
  EXPECT_NE(text.find("\n935 0 1871 1404 0 1404 0.90 ~p3bw\n"), std::string::npos) << text;
  // Only the end of the line is matched: vertex 0 at the window's top left, which lands at 0 1404,
  // then the grey and the procedure name.
  EXPECT_NE(text.find(" 0 1404 0.90 ~p10bw\n"), std::string::npos);
  // The vector keeps its order, first end first: (0, 0) becomes 0 1404 and (1600, 1200) becomes
  // 1871 0.
  EXPECT_NE(text.find("\n0 1404 1871 0 ~vbw\n"), std::string::npos);
  const std::string tail = "grestore\nshowpage\n%%PageTrailer\n%%Trailer\n%%EOF\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(TdgHardCopy, PageMappingKeepsTheAspect) {
  // The frame is centred on a page of 2448 by 3168 quarter points and grows until one side reaches
  // its limit. A 400 x 300 window takes the full width of 1872, so its height is 1872 · 300 / 400
  // = 1404; a 200 x 400 window takes the full height of 2592 and is 1296 wide. The bounding box is
  // the frame in whole points, drawn in by one on each side: 288 / 4 + 1 = 73 and 2160 / 4 - 1 =
  // 539.
  struct Case {
    int w, h;
    const char* box;
    const char* frame;
  } cases[] = {
      {400, 300, "73 221 539 570", "2160 882 2160 2286 288 2286 288 882 box"},
      {200, 400, "145 73 467 719", "1872 288 1872 2880 576 2880 576 288 box"},
      {300, 300, "73 163 539 629", "2160 648 2160 2520 288 2520 288 648 box"},
  };
  kt::TempDir dir;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.w << " x " << k.h);
    const std::string text = page(dir.file("m.ps"), k.w, k.h, 0, [] {});
    EXPECT_NE(text.find(std::string("%%BoundingBox: ") + k.box + "\n"), std::string::npos);
    EXPECT_NE(text.find(k.frame), std::string::npos);
  }
}

TEST(TdgHardCopy, ColourPageHasABlackBackgroundAndShadedColours) {
  kt::TempDir dir;
  float shade = 0.5f;
  TdgColor c = {1.0f, 0.5f, 0.0f};
  XPoint tri[3] = {{0, 0}, {4, 0}, {0, 4}};
  const std::string text = page(dir.file("c.ps"), 400, 300, 1, [&] {
    TdgHCPolygon(3, tri, &shade, &c);
    TdgHCVector(0, 0, 4, 4, &c);
  });
  // The background is the frame rectangle again, filled with black through the four-vertex
  // procedure. It has to come before the drawing, as later PostScript paint covers earlier paint.
  EXPECT_NE(text.find("box clip stroke\n2160 882 2160 2286 288 2286 288 882 0.0 0.0 0.0 ~p4c\n"),
            std::string::npos);
  // Polygons are multiplied by the shade, 0.5 · (1, 0.5, 0), while the vector below keeps its
  // colour as given.
  EXPECT_NE(text.find(" 0.50 0.25 0.00 ~p3c\n"), std::string::npos);
  EXPECT_NE(text.find(" 1.00 0.50 0.00 ~vc\n"), std::string::npos);
}

TEST(TdgHardCopy, FileNamesGetThePsExtension) {
  kt::TempDir dir;
  // The extension is left off only when the name already ends in exactly ".ps"; case counts, and a
  // longer ending such as ".psx" does not.
  struct Case {
    const char* chosen;
    const char* written;
  } cases[] = {
      {"pic", "pic.ps"},
      {"pic.ps", "pic.ps"},
      {"pic.PS", "pic.PS.ps"},
      {"pic.", "pic..ps"},
      {"a.psx", "a.psx.ps"},
      {"a_name_well_beyond_eighty_characters_"
       "0123456789012345678901234567890123456789012345678901234567890123456789",
       "a_name_well_beyond_eighty_characters_"
       "0123456789012345678901234567890123456789012345678901234567890123456789.ps"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.chosen);
    TdgContext ctx = sized(400, 300);
    UgnSetFileBoxName(dir.file(k.chosen).c_str());
    ASSERT_EQ(TdgHardCopyOn(&ctx), 1);
    TdgHardCopyOff();
    EXPECT_EQ(kt::read_file(dir.file(k.written)).substr(0, 14), "%!PS-Adobe-1.0");
    // Removing the file also clears the way for the next case: "pic" and "pic.ps" both write
    // pic.ps, and a leftover from the first would hide a failure of the second.
    EXPECT_EQ(std::remove(dir.file(k.written).c_str()), 0);
  }
}

TEST(TdgHardCopy, CancelledOrUnwritableWritesNothing) {
  kt::TempDir dir;
  TdgContext ctx = sized(400, 300);
  // Without this, a setting left by another test could make TdgHardCopyOn wait for answers on the
  // terminal.
  hardcopy_poly_outline = 0;
  UgnSetFileBoxName(nullptr);
  EXPECT_EQ(TdgHardCopyOn(&ctx), 0);
  UgnSetFileBoxName(dir.file("no/such/dir/x").c_str());
  EXPECT_EQ(TdgHardCopyOn(&ctx), 0);
  // Drawing calls without an open page write nowhere.
  float shade = 1;
  TdgColor c = {1, 1, 1};
  XPoint tri[3] = {{0, 0}, {4, 0}, {0, 4}};
  TdgHCPolygon(3, tri, &shade, &c);
  TdgHCVector(0, 0, 1, 1, &c);
  TdgHardCopyOff();
}

// Outline mode asks on the terminal; the answers come from a file on
// standard input in a child process.
void outline_child(const std::string& in, const std::string& out, const std::string& prompts,
                   int start_color) {
  // The program heap announces itself on first use: before the capture.
  print_echo = 0;
  // This allocation is made only to trigger the announcement while echo is off, so that the
  // prompts file holds nothing but the questions.
  utl_free(utl_malloc(8));
  print_echo = 1;
  // Each failure has its own exit status, 3 for the streams and 4 for a page that did not open, so
  // a failed EXPECT_EXIT tells which step went wrong.
  if (!std::freopen(in.c_str(), "r", stdin) || !std::freopen(prompts.c_str(), "w", stdout))
    std::_Exit(3);
  TdgContext ctx = sized(400, 300);
  hardcopy_in_color = start_color;
  hardcopy_poly_outline = 1;
  UgnSetFileBoxName(out.c_str());
  if (!TdgHardCopyOn(&ctx)) std::_Exit(4);
  float shade = 0.3f;
  TdgColor c = {0.2f, 0.4f, 0.6f};
  XPoint tri[3] = {{0, 0}, {4, 0}, {0, 4}};
  TdgHCPolygon(3, tri, &shade, &c);
  TdgHardCopyOff();
  // _Exit does not flush stdio buffers, so without this the prompts could be lost.
  std::fflush(stdout);
  std::_Exit(0);
}

std::string outline_page(const kt::TempDir& dir, const std::string& answers, int start_color) {
  const std::string in = dir.write("answers", answers);
  const std::string out = dir.file("o.ps");
  const std::string prompts = dir.file("prompts");
  // The child's writes reach the parent only through the files, and the exit status says whether
  // it got to the end.
  EXPECT_EXIT(outline_child(in, out, prompts, start_color), testing::ExitedWithCode(0), "");
  // The bar separates prompts from page, so an expected string ending in "|" also proves that no
  // further question was asked.
  return kt::read_file(prompts) + "|" + kt::read_file(out);
}

TEST(TdgHardCopy, OutlineModeAsksFormatAndColour) {
  kt::TempDir dir;
  // The fill ignores the polygon's colour and shade: black on a colour page, white on a black and
  // white one. The edges follow as vectors from the last vertex backwards. With the scale of 1.17,
  // (0, 4) becomes 0 1399 and (4, 0) becomes 4 1404. The second case starts in colour to show that
  // the answer 0 overrides the switch.
  struct Case {
    const char* answers;
    int start_color;
    std::vector<std::string> want;
  } cases[] = {
      {"1\n0.1 0.2 0.3\n", 0,
       {"(0) B/W, (1) color : Outline color: [enter red,green,blue then return] : |",
        " 0.00 0.00 0.00 ~p3c\n0 1399 4 1404 0.10 0.20 0.30 ~vc\n"
        "4 1404 0 1404 0.10 0.20 0.30 ~vc\n0 1404 0 1399 0.10 0.20 0.30 ~vc\ngrestore"}},
      {"0\n", 1, {"color : |", " 1.00 ~p3bw\n0 1399 4 1404 ~vbw\n"}},
      // Not a number, or no answer at all: the format stays as it was.
      {"x\n", 0, {" 1.00 ~p3bw\n"}},
      {"", 0, {" 1.00 ~p3bw\n"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.answers);
    const std::string got = outline_page(dir, k.answers, k.start_color);
    for (const std::string& w : k.want) EXPECT_NE(got.find(w), std::string::npos) << w << got;
  }
}

// A raw PPM read back from ghostscript.
struct Image {
  int w = 0, h = 0;
  std::string px;
  // Three bytes a pixel, rows from the top down. There is no range check, so x and y must lie
  // inside the image. The cast keeps channels above 127 from reading as negative.
  const unsigned char* at(int x, int y) const {
    return reinterpret_cast<const unsigned char*>(px.data()) + 3 * (y * w + x);
  }
};

Image render(const kt::TempDir& dir, const std::string& ps) {
  const std::string out = dir.file("page.ppm");
  const kt::RunResult r = kt::run_program({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q",
                                           "-sDEVICE=ppmraw", "-sPAPERSIZE=letter", "-dFIXEDMEDIA", "-r72", "-sOutputFile=" + out, ps});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  const std::string data = kt::read_file(out);
  // "P6", width, height, maxval, each after white space or comment lines.
  Image img;
  int fields[3] = {0, 0, 0};
  size_t at = 2;
  // A comment is skipped up to its newline, which the next turn then skips as white space.
  for (int& f : fields) {
    while (at < data.size() && (std::isspace(static_cast<unsigned char>(data[at])) || data[at] == '#'))
      at = data[at] == '#' ? data.find('\n', at) : at + 1;
    f = std::atoi(data.c_str() + at);
    while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at]))) ++at;
  }
  EXPECT_EQ(data.substr(0, 2), "P6");
  EXPECT_EQ(fields[2], 255);
  img.w = fields[0];
  img.h = fields[1];
  // Exactly one white space byte ends the header. Skipping more could eat pixel bytes that happen
  // to look like spaces.
  img.px = data.substr(at + 1);
  EXPECT_EQ(img.px.size(), static_cast<size_t>(3 * img.w * img.h));
  return img;
}

// Page pixel (72 dpi, from the top) of a renderer point of a 400 x 300
// window: x·1872/1600 + 288 quarter points across, 882 + 1404 − y·1404/1200 up.
void page_pixel(double rx, double ry, int* px, int* py) {
  *px = static_cast<int>((rx * 1872 / 1600 + 288) / 4);
  *py = 792 - static_cast<int>((882 + 1404 - ry * 1404 / 1200) / 4);
}

TEST(TdgHardCopy, GhostscriptRendersThePolygonsWhereTheScreenShowsThem) {
  kt::TempDir dir;
  // A 20-point circle of radius 400 about the window centre, and a small
  // triangle in the top-left corner.
  XPoint circle[20];
  // Twenty vertices are more than the largest procedure in the prolog takes, so this also covers
  // polygons beyond ~p12.
  for (int i = 0; i < 20; ++i) {
    const double a = i * 2 * M_PI / 20;
    circle[i] = XPoint{static_cast<short>(800 + 400 * std::cos(a)),
                       static_cast<short>(600 + 400 * std::sin(a))};
  }
  XPoint tri[3] = {{40, 40}, {240, 40}, {40, 240}};
  float full = 1.0f, grey = -1.0f;
  TdgColor red = {1, 0, 0}, green = {0, 1, 0};
  for (int in_color : {1, 0}) {
    SCOPED_TRACE(in_color ? "colour" : "black and white");
    const std::string ps = dir.file("r.ps");
    page(ps, 400, 300, in_color, [&] {
      // The shade of -1 gives the fixed grey 0.90 whatever the colour, about 230 of 255; full
      // shade keeps red and green pure on the colour page.
      TdgHCPolygon(20, circle, in_color ? &full : &grey, &red);
      TdgHCPolygon(3, tri, in_color ? &full : &grey, &green);
    });
    const Image img = render(dir, ps);
    // Letter paper at 72 dpi gives one pixel per point, which page_pixel relies on.
    ASSERT_EQ(img.w, 612);
    ASSERT_EQ(img.h, 792);
    struct Probe {
      double rx, ry;
      unsigned char rgb[2][3];  // black and white, colour
    } probes[] = {
        {800, 600, {{230, 230, 230}, {255, 0, 0}}},    // circle centre
        {800, 300, {{230, 230, 230}, {255, 0, 0}}},    // inside, near the top
        {1500, 1100, {{255, 255, 255}, {0, 0, 0}}},    // outside, in the frame
        {80, 80, {{230, 230, 230}, {0, 255, 0}}},      // triangle
        {200, 200, {{255, 255, 255}, {0, 0, 0}}},      // beside the triangle's slant
    };
    // The triangle's slant is the line rx + ry = 280, so (80, 80) is inside and (200, 200)
    // outside. in_color doubles as the index into rgb.
    for (const Probe& p : probes) {
      int x, y;
      // The circle centre (800, 600) gives pixel 306, 396, the middle of the page.
      page_pixel(p.rx, p.ry, &x, &y);
      const unsigned char* got = img.at(x, y);
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(got[k], p.rgb[in_color][k], 2) << "at " << p.rx << "," << p.ry;
    }
    // Outside the frame the page stays white.
    EXPECT_EQ(img.at(10, 10)[0], 255);
  }
}

}  // namespace
