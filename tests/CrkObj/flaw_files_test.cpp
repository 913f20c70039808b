/*
 * Checks that a crack description survives the trip to a flaw file and back, that front files hold
 * the right points, and that damaged input is refused. Descriptions are built from shape
 * templates, moved, and either loaded directly into the current flaw or written to disk and read
 * in again. The current flaw is shared state behind crk_lib_Flaw, so tests copy it into a Snapshot
 * before an operation and compare afterwards. Temporary directories hold the files, while
 * EchoCapture and MessageCapture collect what the library reports.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "CrkObj/arbcrack.h"
#include "CrkObj/crk_lib.h"
#include "Ugn/ugn_filebox.h"
#include "Uik/uikglobal.h"
#include "crk_capture.h"
#include "support/tmpdir.h"

namespace {

using crk_test::EchoCapture;
using crk_test::MessageCapture;

// A comparable copy of the current flaw.
struct Snapshot {
  // Integers are stored as floats as well, so one comparison routine can handle a whole record.
  std::vector<std::vector<float>> points;  // index, location, x, y, z
  std::vector<std::vector<float>> edges;   // index, type, location, ends, chain
  std::vector<float> plane;
  int front_region;
  float front_radius;

  // The copy is deep because crk_lib_Flaw hands out the live flaw, which a later read or fill
  // changes.
  static Snapshot take() {
    const CrkLibFlaw* f = crk_lib_Flaw();
    Snapshot s;
    for (int i = 0; i < f->nctrl_pts; i++) {
      const CrkLibCtrlPt& p = f->ctrl_pts[i];
      s.points.push_back({float(p.index), float(p.location), p.x, p.y, p.z});
    }
    for (int i = 0; i < f->nlib_edges; i++) {
      const CrkLibEdge& e = f->edge_lib[i];
      // Six leading numbers are followed by three per chain point, so an edge with three points
      // makes a record of 15 values. A different chain length then shows up as a size mismatch.
      std::vector<float> v = {float(e.index),    float(e.edge_type), float(e.location),
                              float(e.ctrl_pt0), float(e.ctrl_pt1),  float(e.num_pts)};
      for (int j = 0; j < e.num_pts; j++) v.insert(v.end(), e.pts[j], e.pts[j] + 3);
      s.edges.push_back(v);
    }
    s.plane.assign(f->plane_eqn, f->plane_eqn + 4);
    s.plane.insert(s.plane.end(), f->plane_pt, f->plane_pt + 3);
    s.front_region = f->front_region;
    s.front_radius = f->front_radius;
    return s;
  }
};

// The tolerance is relative for large values and absolute near zero: for 10 it is 1.1e-4. The file
// keeps six significant digits, so exact equality cannot be expected after a round trip. A failed
// ASSERT leaves only this helper, and the calling test goes on.
void expect_close(const std::vector<float>& a, const std::vector<float>& b, const std::string& what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (std::size_t i = 0; i < a.size(); i++)
    EXPECT_NEAR(a[i], b[i], 1e-5 * (1.0 + std::fabs(b[i]))) << what << " value " << i;
}

void expect_same(const Snapshot& got, const Snapshot& want) {
  // The sizes must match before the loops below index both sides with one counter.
  ASSERT_EQ(got.points.size(), want.points.size());
  ASSERT_EQ(got.edges.size(), want.edges.size());
  for (std::size_t i = 0; i < got.points.size(); i++)
    expect_close(got.points[i], want.points[i], "point " + std::to_string(i));
  for (std::size_t i = 0; i < got.edges.size(); i++)
    expect_close(got.edges[i], want.edges[i], "edge " + std::to_string(i));
  expect_close(got.plane, want.plane, "plane");
  EXPECT_EQ(got.front_region, want.front_region);
  EXPECT_EQ(got.front_radius, want.front_radius);
}

struct DescDeleter {
  void operator()(_arbCrackPointsDescRec* d) const { ArbFreeDesc(d); }
};
using Desc = std::unique_ptr<_arbCrackPointsDescRec, DescDeleter>;

Desc moved_half_ellipse(int n_face) {
  // The proportions follow the face count: 10 by 1 for two faces, 1 by 10 for four. The rotation
  // and shift that follow move the crack off the coordinate planes, so a mixed-up axis cannot go
  // unnoticed.
  Desc d(HalfEllipsePoints(n_face == 2 ? 10.0 : 1.0, n_face == 2 ? 1.0 : 10.0, n_face, 36, 0));
  const int about[3] = {2, 0, 1};
  const float amount[3] = {30, -45, 0}, trans[3] = {10, -2.5f, 7};
  ArbTransformDesc(d.get(), about, amount, 0, trans);
  return d;
}

std::vector<std::vector<double>> read_points(const std::string& path) {
  std::istringstream in(kt::read_file(path));
  std::vector<std::vector<double>> out;
  double x, y, z;
  while (in >> x >> y >> z) out.push_back({x, y, z});
  return out;
}

TEST(FlawFiles, AllDataReadsBackAsTheFlawOfTheDescription) {
  kt::TempDir dir;
  for (int n_face : {2, 4}) {
    Desc d = moved_half_ellipse(n_face);
    // The file format has no entry for these two, so the comparison at the end also checks that
    // clearing and reading leave them as they were after the fill.
    crk_lib_Flaw()->front_region = 3;
    crk_lib_Flaw()->front_radius = 0.25f;
    crk_lib_FillGlobalData(d.get());
    // The reference is what a direct fill produces from the description. The flaw is cleared after
    // that, so a read that did nothing could not pass the comparison.
    const Snapshot want = Snapshot::take();
    ASSERT_EQ(want.points.size(), std::size_t(d->num_ctrl_pts));
    crk_lib_ClearGlobalData();

    const std::string path = dir.file("flaw" + std::to_string(n_face));
    EchoCapture echo;
    ASSERT_EQ(crk_lib_WriteFlawFile(d.get(), path.c_str()), 1);
    ASSERT_EQ(crk_lib_ReadFlawFile(1, path.c_str()), 1);
    EXPECT_EQ(echo.text(), "");
    expect_same(Snapshot::take(), want);
  }
}

// No template's chains cross: each shape's file is read back.
TEST(FlawFiles, EveryTemplateReadsBack) {
  kt::TempDir dir;
  const std::string path = dir.file("flaw");
  for (int fit : {0, 1}) {
    // Seven plain shapes and four donuts, one for each pairing of in and out, make eleven
    // descriptions. With both fit settings, 22 files are written and read.
    const std::vector<Desc> shapes = [&] {
      std::vector<Desc> v;
      v.emplace_back(QrtrEllipsePoints(1.0, 2.0, 16, fit));
      v.emplace_back(HalfEllipsePoints(10.0, 1.0, 2, 24, fit));
      v.emplace_back(HalfEllipsePoints(1.0, 10.0, 4, 24, fit));
      v.emplace_back(FullEllipsePoints(1.0, 3.0, 128, fit));
      v.emplace_back(PartEllipsePoints(1.0, 2.0, 90.0, 16, fit));
      v.emplace_back(ThroughPoints(1.0, 2.0, 1.0, 1.0, 8, fit));
      v.emplace_back(ExtHalfEllipsePoints(1.0, 2.0, 1.0, 12, fit));
      for (int in : {0, 1})
        for (int out : {0, 1}) v.emplace_back(DonutPoints(1.0, 2.0, 1.0, 2.0, in, out, 64, fit));
      return v;
    }();
    for (std::size_t i = 0; i < shapes.size(); i++) {
      ASSERT_TRUE(shapes[i]) << i;
      const int about[3] = {2, 0, 1};
      const float amount[3] = {30, -45, 10}, trans[3] = {10, -2.5f, 7};
      ArbTransformDesc(shapes[i].get(), about, amount, 0, trans);
      EchoCapture echo;
      // A fresh capture for each shape ensures that the message printed on a failure belongs to
      // that shape and not to an earlier one.
      MessageCapture messages;
      ASSERT_EQ(crk_lib_WriteFlawFile(shapes[i].get(), path.c_str()), 1) << i;
      EXPECT_EQ(crk_lib_ReadFlawFile(1, path.c_str()), 1)
          << "shape " << i << " fit " << fit << ": "
          << (MessageCapture::messages().empty() ? "" : MessageCapture::messages()[0]);
    }
  }
}

TEST(FlawFiles, WriterFormat) {
  kt::TempDir dir;
  Desc d(QrtrEllipsePoints(1.0, 2.0, 3, 0));
  const int about[3] = {0, 0, 0};
  const float none[3] = {0, 0, 0};
  // With zero angles and no shift the transformed coordinates equal the plain ones, so the
  // expected text can be built from coords.
  ArbTransformDesc(d.get(), about, none, 0, none);
  const std::string path = dir.file("q");
  ASSERT_EQ(crk_lib_WriteFlawFile(d.get(), path.c_str()), 1);
  char mid[64];
  // Computed coordinates are formatted from the description and not typed in, which ties the test
  // to the layout of the file and not to the last digits of the ellipse.
  std::snprintf(mid, sizeof mid, "%12.6g %12.6g %12.6g\n", d->ctrl_pts[2].coords.x,
                d->ctrl_pts[2].coords.y, 0.0);
  char inner[64];
  const ArbPoint& q = d->ctrl_edges[2].intr_pts[0];
  std::snprintf(inner, sizeof inner, "%12.6g %12.6g %12.6g\n", q.x, q.y, 0.0);
  // A point record is index and location, then coordinates. An edge record is index and two
  // control points, then location and type, then the interior count and points; only edge 2 has
  // one. The centroid is the mean of the three control points: x is (2 + 0 + 0) / 3 and y is (0 +
  // 0 + 1) / 3. The -0 is a negative zero, which the text format keeps.
  const std::string want = std::string("crack_type\nQrtrEllipse\ncontrol_points\n3\n") +
                           "0 1\n           2            0            0\n" +
                           "1 1\n           0            0            0\n" + "2 1\n" + mid +
                           "control_edges\n3\n" + "0 0 1\n1 1\n0\n" + "1 1 2\n1 1\n0\n" +
                           "2 2 0\n0 0\n1\n" + inner + "plane_equation\n" +
                           "           0            0            1           -0\n" +
                           "plane_centroid\n" + "    0.666667     0.333333            0\n";
  EXPECT_EQ(kt::read_file(path), want);
}

TEST(FlawFiles, FrontPointsOfATwoFaceHalfEllipse) {
  kt::TempDir dir;
  Desc d = moved_half_ellipse(2);
  const std::string base = dir.file("crack");
  ASSERT_EQ(crk_lib_WriteFrontFile(d.get(), base.c_str()), 1);
  const auto pts = read_points(base + ".frt");
  // Edge 2->3: start, 16 interior, end; edge 0->3: 16 interior, end.
  ASSERT_EQ(pts.size(), 35u);
  // The tolerance allows for the rounding of the numbers in the text file.
  auto near = [](const std::vector<double>& p, const ArbPoint& q) {
    return std::fabs(p[0] - q.x) < 1e-4 && std::fabs(p[1] - q.y) < 1e-4 && std::fabs(p[2] - q.z) < 1e-4;
  };
  EXPECT_TRUE(near(pts[0], d->ctrl_pts[2].trans_coords));
  EXPECT_TRUE(near(pts[1], d->ctrl_edges[2].trans_intr_pts[0]));
  EXPECT_TRUE(near(pts[17], d->ctrl_pts[3].trans_coords));
  EXPECT_TRUE(near(pts[18], d->ctrl_edges[3].trans_intr_pts[0]));
  // The second edge adds its interior and end but not its start, so control point 0 does not
  // follow control point 3. Both edges end at point 3, which is why it appears at 17 and again at
  // 34.
  EXPECT_FALSE(near(pts[18], d->ctrl_pts[0].trans_coords));
  EXPECT_TRUE(near(pts[34], d->ctrl_pts[3].trans_coords));
  EXPECT_EQ(crk_lib_FrontPoints(d.get()).size(), 35u);

  // With four faces the division lines to the mouth are not front.
  Desc four = moved_half_ellipse(4);
  // A front point must keep clear of control points 5 and 7 in x and y, which it could not do if a
  // division line ending there had been included.
  for (const ArbPoint& p : crk_lib_FrontPoints(four.get())) {
    EXPECT_GT(std::fabs(p.x - four->ctrl_pts[5].trans_coords.x) + std::fabs(p.y - four->ctrl_pts[5].trans_coords.y), 1e-6);
    EXPECT_GT(std::fabs(p.x - four->ctrl_pts[7].trans_coords.x) + std::fabs(p.y - four->ctrl_pts[7].trans_coords.y), 1e-6);
  }
}

TEST(FlawFiles, FrontFileNames) {
  // The extension is added unless the name already ends in exactly .frt. A longer ending such as
  // .frtx, or .frt in the middle, does not count, and an empty name becomes the bare extension.
  const struct {
    const char *in, *want;
  } cases[] = {{"crack", "crack.frt"},     {"crack.frt", "crack.frt"},
               {"crack.dat", "crack.dat.frt"}, {"crack.frtx", "crack.frtx.frt"},
               {"a.frt.b", "a.frt.b.frt"},  {"", ".frt"}};
  for (const auto& c : cases) EXPECT_EQ(crk_lib_FrontFileName(c.in), c.want) << c.in;

  kt::TempDir dir;
  Desc d(QrtrEllipsePoints(1.0, 2.0, 8, 0));
  // At 124 characters the file name is long enough to show that it reaches the disk whole: the
  // points are read back under the same name.
  const std::string long_name = dir.file(std::string(120, 'n') + ".frt");
  ASSERT_EQ(crk_lib_WriteFrontFile(d.get(), long_name.c_str()), 1);
  EXPECT_EQ(read_points(long_name).size(), 8u);
  const std::string dat = dir.file("crack.dat");
  ASSERT_EQ(crk_lib_WriteFrontFile(d.get(), dat.c_str()), 1);
  EXPECT_EQ(read_points(dat + ".frt").size(), 8u);
}

TEST(FlawFiles, WriterMessages) {
  EchoCapture echo;
  EXPECT_EQ(crk_lib_WriteFlawFile(nullptr, "x"), 0);
  // A description that has been allocated but not filled is refused with the same message as a
  // null one.
  Desc empty(ArbNewDesc(ARB_QRTR_ELLIPSE, 3, 0));
  EXPECT_EQ(crk_lib_WriteFrontFile(empty.get(), "x"), 0);
  EXPECT_EQ(echo.text(), "No data exists.  No file created.\nNo data exists.  No file created.\n");
  Desc d(QrtrEllipsePoints(1.0, 2.0, 8, 0));
  EXPECT_EQ(crk_lib_WriteFlawFile(d.get(), "/nonexistent-dir/flaw"), 0);
  EXPECT_EQ(crk_lib_WriteFrontFile(d.get(), "/nonexistent-dir/flaw"), 0);
  // The comparison is exact, so the spelling in the message is part of what is tested. The front
  // writer reports the name with its extension added, since that is the file it tried to open.
  EXPECT_EQ(echo.text(), "No data exists.  No file created.\nNo data exists.  No file created.\n"
                         "Cannot open ouput file (/nonexistent-dir/flaw)\n"
                         "Cannot open ouput file (/nonexistent-dir/flaw.frt)\n");
}

// A small complete file: three control points and three edges that form a closed loop, with one
// interior point on edge 2. Several tests use it as it stands or cut it short.
const char kGood[] =
    "crack_type\nQrtrEllipse\n"
    "control_points\n3\n0 1\n 2 0 0\n1 1\n 0 0 0\n2 1\n 0 1 0\n"
    "control_edges\n3\n0 0 1\n1 1\n0\n1 1 2\n1 1\n0\n2 2 0\n0 0\n1\n 1.5 0.6 0\n"
    "plane_equation\n 0 0 1 -0\nplane_centroid\n 0.6 0.3 0\n";

TEST(FlawFiles, ReadsAGoodFileAndEchoesUnknownWords) {
  kt::TempDir dir;
  EchoCapture echo;
  const std::string extra(5000, 'w');
  // Unknown words are placed both before the first keyword and after the last section, and the
  // read must still succeed. The word of 5000 letters has to be echoed without being shortened.
  const std::string path = dir.write("good", std::string("  bogus\t") + kGood + extra + "\n");
  ASSERT_EQ(crk_lib_ReadFlawFile(1, path.c_str()), 1);
  EXPECT_EQ(echo.text(), "Unrecognized input bogus \nUnrecognized input " + extra + " \n");
  const CrkLibFlaw* f = crk_lib_Flaw();
  ASSERT_EQ(f->nctrl_pts, 3);
  ASSERT_EQ(f->nlib_edges, 3);
  const CrkLibEdge& e = f->edge_lib[2];
  // The file lists one interior point for this edge; the reader adds the control points at both
  // ends, so the chain runs from point 2 through 1.5, 0.6 to point 0.
  ASSERT_EQ(e.num_pts, 3);
  EXPECT_EQ(e.pts[0][1], 1.0f);   // point 2
  EXPECT_EQ(e.pts[1][0], 1.5f);   // interior
  EXPECT_EQ(e.pts[2][0], 2.0f);   // point 0
  EXPECT_EQ(f->plane_eqn[2], 1.0f);
  EXPECT_FLOAT_EQ(f->plane_pt[0], 0.6f);
}

TEST(FlawFiles, BadFilesAreRefusedAndChangeNothing) {
  kt::TempDir dir;
  Desc d = moved_half_ellipse(2);
  crk_lib_FillGlobalData(d.get());
  const Snapshot before = Snapshot::take();
  // Three valid control points that most of the edge and plane cases need in front of them, so
  // that the fault lies in the part under test.
  const std::string pts = "control_points\n3\n0 1\n 2 0 0\n1 1\n 0 0 0\n2 1\n 0 1 0\n";
  // The problem text is only a fragment of the expected message. Edges naming missing points are
  // tested in both orders, because a later control_points section can shrink the list under edges
  // already accepted. In the crossing pair, edge 0 runs from (2, 0) to (0, 1) and edge 1 leaves
  // the origin for (1, 1), so they meet at (2/3, 2/3). The self-crossing chain meets itself at
  // (0.5, 0.5).
  const struct {
    const char* name;
    std::string text;
    const char* problem;
  } cases[] = {
      {"cut after crack_type", "crack_type\n", "ends after crack_type"},
      {"cut in the points", "control_points\n2\n0 1\n 2 0 0\n1 1\n 0 0", "ends inside the control points"},
      {"cut in the edges", pts + "control_edges\n1\n0 0 1\n1           ", "ends inside the control edges"},
      {"cut in the interior points", pts + "control_edges\n1\n2 2 0\n0 0\n2\n 1.5 0.6 0\n 1",
       "ends inside the interior points"},
      {"cut in the plane", pts + "plane_equation\n0 0 1", "ends inside the plane equation"},
      {"cut in the centroid", pts + "plane_centroid\n0 0", "ends inside the plane centroid"},
      {"negative point count", "control_points\n-1\n", "negative count -1"},
      {"huge point count", "control_points\n2000000000\n0 1 2 0 0\n", "more than the file holds"},
      {"count beyond an int", "control_points\n99999999999999999999\n", "is not an integer"},
      {"negative edge count", pts + "control_edges\n-3\n", "negative count -3"},
      {"huge edge count", pts + "control_edges\n1000000\n0 0 1 1 1 0\n", "more than the file holds"},
      {"negative interior count", pts + "control_edges\n1\n0 0 1\n1 1\n-2\n", "negative count -2"},
      {"huge interior count", pts + "control_edges\n1\n0 0 1\n1 1\n400000000\n1 2 3\n",
       "more than the file holds"},
      {"edge naming point 7 of 3", pts + "control_edges\n1\n0 0 7\n1 1\n0\n",
       "edge 0 names control point 7 of 3"},
      {"edge naming a negative point", pts + "control_edges\n1\n0 -1 2\n1 1\n0\n",
       "edge 0 names control point -1 of 3"},
      {"edges before points", "control_edges\n1\n0 0 1\n1 1\n0\n" + pts,
       "edge 0 names control point 0 of 0"},
      {"fewer points after the edges", pts + "control_edges\n1\n0 0 2\n1 1\n0\ncontrol_points\n1\n0 1 0 0 0\n",
       "edge 0 names a control point beyond the 1 read"},
      {"a word for a number", "control_points\n1\n0 one\n 2 0 0\n", "\"one\" in the control points is not an integer"},
      {"a word for a coordinate", "control_points\n1\n0 1\n 2 zero 0\n", "\"zero\" in the control points is not a number"},
      {"a trailing letter", pts + "plane_equation\n0 0 1x 0\n", "\"1x\" in the plane equation is not a number"},
      {"an unknown shape", "crack_type\nBanana\n" + pts, "crack_type \"Banana\" is not a flaw shape"},
      {"a point location of 3", "control_points\n1\n0 3\n 2 0 0\n",
       "location 3 of control point 0 is neither 0 (inside) nor 1 (on the surface)"},
      {"an edge location of 8", pts + "control_edges\n1\n0 0 1\n8 1\n0\n",
       "location 8 of edge 0 is neither 0 (inside) nor 1 (on the surface)"},
      {"an edge of type 5", pts + "control_edges\n1\n0 0 1\n1 5\n0\n", "edge 0 of type 5, none of 0 to 4 and 6"},
      {"an edge of type 7", pts + "control_edges\n1\n0 0 1\n1 7\n0\n", "edge 0 of type 7"},
      {"an edge of type -1", pts + "control_edges\n1\n0 0 1\n1 -1\n0\n", "edge 0 of type -1"},
      {"a coordinate past a float", pts + "control_edges\n1\n2 2 0\n0 0\n1\n 1e308 0.6 0\n",
       "\"1e308\" in the interior points of an edge is not a finite number a float can hold"},
      {"a coordinate not a number", "control_points\n1\n0 1\n 2 nan 0\n", "\"nan\" in the control points is not a finite"},
      {"an infinite plane", pts + "plane_equation\n0 0 inf 0\n", "\"inf\" in the plane equation is not a finite"},
      // Faces bounded by chains that cross lie over one another.
      {"two edges that cross", pts + "control_edges\n2\n0 0 2\n0 1\n0\n1 1 1\n0 0\n1\n 1 1 0\n",
       "edge 1 crosses edge 0, so the flaw's faces overlap"},
      {"an edge that crosses itself", pts + "control_edges\n1\n0 1 2\n0 0\n2\n 1 1 0\n 1 0 0\n",
       "edge 0 crosses itself"},
  };
  for (const auto& c : cases) {
    const std::string path = dir.write("bad", c.text);
    MessageCapture messages;
    EchoCapture echo;
    EXPECT_EQ(crk_lib_ReadFlawFile(1, path.c_str()), 0) << c.name;
    // Exactly one message is expected for each file, and this has to stop the test on failure
    // because the next line takes the first entry.
    ASSERT_EQ(MessageCapture::messages().size(), 1u) << c.name;
    const std::string& m = MessageCapture::messages()[0];
    // A problem found at a place names its line.
    const bool at_line = m.rfind("1 Flaw file " + path + ", line ", 0) == 0;
    EXPECT_TRUE(at_line || m.rfind("1 Flaw file " + path + ": ", 0) == 0) << c.name << ": " << m;
    EXPECT_NE(m.find(c.problem), std::string::npos) << c.name << ": " << m;
    EXPECT_NE(echo.text().find(path), std::string::npos) << c.name;
    // A refused file must leave the current flaw untouched even if earlier sections were good, so
    // the reader cannot store sections in the flaw as it goes.
    expect_same(Snapshot::take(), before);
  }
}

// The message names the line of the value refused.
TEST(FlawFiles, ARefusalNamesTheLine) {
  kt::TempDir dir;
  const struct {
    std::string text;
    int line;
  } cases[] = {
      {"crack_type\nFullEllipse\ncontrol_points\n1\n0 0\n 0 0 0\ncontrol_edges\n1\n0 0 0\n8 0\n0\n", 10},
      {"control_points\n1\n0 0\n 0 0 0\n\n\ncontrol_edges\n1\n0 0 0\n0 1\n1\n 1e30 1e39 0\n", 12},
      {"\n\ncrack_type\n\nOval\n", 5},
      // Crossing edges: the line of the later edge's record.
      {"control_points\n3\n0 1\n 2 0 0\n1 1\n 0 0 0\n2 1\n 0 1 0\ncontrol_edges\n2\n"
       "0 0 2\n0 1\n0\n1 1 1\n0 0\n1\n 1 1 0\n", 14},
  };
  for (const auto& c : cases) {
    const std::string path = dir.write("bad", c.text);
    MessageCapture messages;
    EchoCapture echo;
    EXPECT_EQ(crk_lib_ReadFlawFile(1, path.c_str()), 0) << c.text;
    ASSERT_EQ(MessageCapture::messages().size(), 1u);
    EXPECT_EQ(MessageCapture::messages()[0].rfind(
                  "1 Flaw file " + path + ", line " + std::to_string(c.line) + ": ", 0),
              0u)
        << MessageCapture::messages()[0];
  }
}

TEST(FlawFiles, EveryCutOfAGoodFileIsReadWholeOrRefused) {
  kt::TempDir dir;
  Desc d = moved_half_ellipse(2);
  crk_lib_FillGlobalData(d.get());
  const Snapshot before = Snapshot::take();
  const std::string good = kGood;
  MessageCapture messages;
  EchoCapture echo;
  // The cut moves through the file one character at a time, from an empty file to one that lacks
  // just the final newline, so it falls inside words, numbers and counts alike.
  for (std::size_t n = 0; n < good.size(); n++) {
    const std::string path = dir.write("cut", good.substr(0, n));
    if (crk_lib_ReadFlawFile(1, path.c_str()) == 0) {
      expect_same(Snapshot::take(), before);
    } else {
      // Only cuts at a section's end read whole; they name only points read.
      const CrkLibFlaw* f = crk_lib_Flaw();
      for (int i = 0; i < f->nlib_edges; i++) {
        EXPECT_LT(f->edge_lib[i].ctrl_pt0, f->nctrl_pts) << n;
        EXPECT_LT(f->edge_lib[i].ctrl_pt1, f->nctrl_pts) << n;
      }
      // A successful read has replaced the flaw, so the original is loaded again; otherwise the
      // next refusal would be compared with the wrong state.
      crk_lib_FillGlobalData(d.get());
    }
  }
}

TEST(FlawFiles, NamesFromTheFileBox) {
  kt::TempDir dir;
  MessageCapture messages;
  UgnSetFileBoxName(nullptr);
  // A first argument of 0 takes the name from the file box and ignores the second argument. With
  // no name set, the read returns 0 without any message.
  EXPECT_EQ(crk_lib_ReadFlawFile(0, nullptr), 0);
  EXPECT_TRUE(MessageCapture::messages().empty());
  const std::string path = dir.write("boxed", kGood);
  UgnSetFileBoxName(path.c_str());
  EXPECT_EQ(crk_lib_ReadFlawFile(0, "ignored"), 1);
  EXPECT_EQ(crk_lib_Flaw()->nctrl_pts, 3);
  EXPECT_EQ(crk_lib_ReadFlawFile(0, nullptr), 0);  // the name is given once

  const Snapshot before = Snapshot::take();
  EXPECT_EQ(crk_lib_ReadFlawFile(1, dir.file("missing").c_str()), 0);
  // The single message also shows that the earlier reads, including the one that found the box
  // empty again, reported nothing.
  ASSERT_EQ(MessageCapture::messages().size(), 1u);
  EXPECT_EQ(MessageCapture::messages()[0], "1 Could not open the selected file");
  // A null path is refused too when the name comes from the argument, and like the missing file it
  // leaves the flaw as it was.
  EXPECT_EQ(crk_lib_ReadFlawFile(1, nullptr), 0);
  expect_same(Snapshot::take(), before);
}

}  // namespace
