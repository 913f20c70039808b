// Simple flaw files and template flaws from records: what is read, what is
// refused, and what the current flaw becomes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CrkObj/arbcrack.h"
#include "CrkObj/crk_flawfile.h"
#include "CrkObj/crk_lib.h"
#include "crk_capture.h"
#include "support/tmpdir.h"

namespace {

using crk_test::EchoCapture;
using crk_test::MessageCapture;

// Lets a unique_ptr own a description and release it through ArbFreeDesc, also when a failed
// ASSERT leaves the test early.
struct DescDeleter {
  void operator()(_arbCrackPointsDescRec* d) const { ArbFreeDesc(d); }
};
using Desc = std::unique_ptr<_arbCrackPointsDescRec, DescDeleter>;

// Runs the parser on text in memory. The result is the problem found, empty on success, and out is
// filled only in that case.
std::string parse(const std::string& text, CrkSimpleFlaw* out) {
  std::istringstream in(text);
  return crk_lib_ParseSimpleFlaw(in, out);
}

TEST(SimpleFlawFile, ReadsShapesPlacementAndSkipsOtherWords) {
  struct Case {
    std::string text;
    int type;
    std::vector<float> values;
    int inner, outer;
    std::vector<int> about;
    std::vector<float> amount, trans;
  };
  // Put both before and after a shape, this shows that a very long unknown word is skipped whole
  // and does not hide the shape.
  const std::string long_word(5000, 'w');
  // Sizes a shape does not use are expected as 0. In the case with two Rotation entries, the first
  // sets the axes to y, the default x (for "q") and z. The second keeps y for "w", sets x and
  // keeps z for "v", which gives {1, 0, 2} with the later amounts 1, 2 and 3. A translation
  // without a shape is no error and leaves the type at 0.
  const Case cases[] = {
      {"QrtrEllipse 1 2", ARB_QRTR_ELLIPSE, {1, 2, 0, 0}, 0, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {"Rotation: z 90 y 0 x 0\nHalfEllipse 0.5 3", ARB_HALF_ELLIPSE, {0.5f, 3, 0, 0}, 0, 0,
       {2, 1, 0}, {90, 0, 0}, {0, 0, 0}},
      // The last shape wins; unknown words are skipped.
      {"QrtrEllipse 1 1 comment here FullEllipse 2 3 Translation: 1 -2 3.5", ARB_FULL_ELLIPSE,
       {2, 3, 0, 0}, 0, 0, {0, 0, 0}, {0, 0, 0}, {1, -2, 3.5f}},
      // An unknown axis word keeps that rotation's axis.
      {"Rotation: y 10 q 20 z 30 Rotation: w 1 x 2 v 3 PartEllipse 1 2 360", ARB_PART_ELLIPSE,
       {1, 2, 360, 0}, 0, 0, {1, 0, 2}, {1, 2, 3}, {0, 0, 0}},
      {"ExtHalfEllipse 1 2 0.25", ARB_EXT_HALF_ELLIPSE, {1, 2, 0.25f, 0}, 0, 0, {0, 0, 0},
       {0, 0, 0}, {0, 0, 0}},
      {"ThroughCrk 1 2 3 4", ARB_THROUGH, {1, 2, 3, 4}, 0, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      // Donut flags: 1 on, anything else off.
      {"DonutCrk 1 2 0.5 1.5 1 7", ARB_DONUT, {1, 2, 0.5f, 1.5f}, 1, 0, {0, 0, 0}, {0, 0, 0},
       {0, 0, 0}},
      {"DonutCrk 1 2 0.5 1.5 2 1", ARB_DONUT, {1, 2, 0.5f, 1.5f}, 0, 1, {0, 0, 0}, {0, 0, 0},
       {0, 0, 0}},
      {long_word + " QrtrEllipse 3 4 " + long_word, ARB_QRTR_ELLIPSE, {3, 4, 0, 0}, 0,
       0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {"Translation: 1 2 3", 0, {0, 0, 0, 0}, 0, 0, {0, 0, 0}, {0, 0, 0}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    // A fresh record for each case, so nothing carries over from the text before it.
    CrkSimpleFlaw f;
    const std::string& text = c.text;
    // Messages show the first 60 characters only, as one case holds two words of 5000.
    ASSERT_EQ(parse(text, &f), "") << text.substr(0, 60);
    EXPECT_EQ(f.type, c.type) << text.substr(0, 60);
    for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(f.values[i], c.values[i]) << text.substr(0, 60);
    EXPECT_EQ(f.inner, c.inner) << text.substr(0, 60);
    EXPECT_EQ(f.outer, c.outer) << text.substr(0, 60);
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(f.about[i], c.about[i]) << text.substr(0, 60);
      EXPECT_FLOAT_EQ(f.amount[i], c.amount[i]) << text.substr(0, 60);
      EXPECT_FLOAT_EQ(f.trans[i], c.trans[i]) << text.substr(0, 60);
    }
  }
}

// Bad simple flaw files, each with the keyword its problem names.
struct BadFile {
  // Used twice: given straight to the parser, and written to a file for crk_lib_ReadFlaw.
  const char* text;
  const char* keyword;
};
// Values can be missing, not numeric, not finite or out of range. 1e40 is well formed but exceeds
// the largest float, about 3.4e38; "1x" has a character left over; five numbers after DonutCrk
// leave its second flag missing; and PartEllipse needs an angle from 0 to 360.
const BadFile kBadFiles[] = {
    {"QrtrEllipse 1", "QrtrEllipse"},
    {"QrtrEllipse 1 nan", "QrtrEllipse"},
    {"QrtrEllipse inf 1", "QrtrEllipse"},
    {"QrtrEllipse 1 1e40", "QrtrEllipse"},
    {"QrtrEllipse 0 1", "QrtrEllipse"},
    {"HalfEllipse -1 1", "HalfEllipse"},
    {"FullEllipse 1 1x", "FullEllipse"},
    {"PartEllipse 1 1 400", "PartEllipse"},
    {"PartEllipse 1 1 -5", "PartEllipse"},
    {"ExtHalfEllipse 1 1", "ExtHalfEllipse"},
    {"ThroughCrk 1 2 3 0", "ThroughCrk"},
    {"DonutCrk 1 1 1 1 1", "DonutCrk"},
    {"DonutCrk 1 1 1 1 on 1", "DonutCrk"},
    {"QrtrEllipse 1 1 Translation: 1 2", "Translation:"},
    {"Translation: 1 two 3 QrtrEllipse 1 1", "Translation:"},
    {"QrtrEllipse 1 1 Rotation: z 90 y", "Rotation:"},
    {"Rotation: z abc y 0 x 0 QrtrEllipse 1 1", "Rotation:"},
    // A good shape does not cover a later bad one.
    {"QrtrEllipse 1 1 FullEllipse 1 -1", "FullEllipse"},
};

TEST(SimpleFlawFile, RefusesMissingOrBadValuesNamingTheKeyword) {
  for (const BadFile& b : kBadFiles) {
    CrkSimpleFlaw f;
    // Set beforehand so that a parser which resets or partly fills its output before it meets the
    // problem is caught.
    f.type = 99;
    const std::string err = parse(b.text, &f);
    EXPECT_NE(err.find(b.keyword), std::string::npos) << b.text << " -> " << err;
    EXPECT_EQ(f.type, 99) << b.text;  // nothing handed out
  }
}

// The current flaw's control points.
std::vector<std::vector<float>> flaw_points() {
  // Holds copies of the coordinates, so a result taken earlier stays the same when the current
  // flaw is replaced.
  std::vector<std::vector<float>> out;
  const CrkLibFlaw* f = crk_lib_Flaw();
  for (int i = 0; i < f->nctrl_pts; i++)
    out.push_back({f->ctrl_pts[i].x, f->ctrl_pts[i].y, f->ctrl_pts[i].z});
  return out;
}

TEST(SimpleFlawFile, BadFilesKeepTheCurrentFlawAndNameTheFile) {
  kt::TempDir dir;
  Desc d(QrtrEllipsePoints(2.0, 3.0, 12, 0));
  const int about[3] = {0, 0, 0};
  const float amount[3] = {0, 0, 0}, trans[3] = {5, 5, 5};
  // Moves the kept flaw by 5 along each axis, away from the small shapes in the bad files, so that
  // a flaw read from one of them could not pass for it.
  ArbTransformDesc(d.get(), about, amount, 0, trans);
  int n = 0;
  for (const BadFile& b : kBadFiles) {
    // Made current again for each file, so one failing case does not spoil the next.
    crk_lib_FillGlobalData(d.get());
    const auto before = flaw_points();
    const std::string path = dir.write("bad" + std::to_string(n++), b.text);
    // Created inside the loop, so the count of exactly one message applies to this file alone.
    MessageCapture messages;
    EchoCapture echo;
    EXPECT_EQ(crk_lib_ReadFlaw(1, path.c_str()), 0) << b.text;
    ASSERT_EQ(MessageCapture::messages().size(), 1u) << b.text;
    const std::string& m = MessageCapture::messages()[0];
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(m.rfind("1 ", 0), 0u) << m;
    EXPECT_NE(m.find(path), std::string::npos) << m;
    EXPECT_NE(m.find(b.keyword), std::string::npos) << m;
    EXPECT_EQ(flaw_points(), before) << b.text;
  }
}

TEST(SimpleFlawFile, MissingFileOrNoShapeInsertsNothing) {
  kt::TempDir dir;
  {
    MessageCapture messages;
    EXPECT_EQ(crk_lib_ReadFlaw(1, dir.file("absent").c_str()), 0);
    ASSERT_EQ(MessageCapture::messages().size(), 1u);
    EXPECT_EQ(MessageCapture::messages()[0], "1 Could not open the selected file");
    // A null name is refused as well, but silently: the count stays at the one message from the
    // absent file.
    EXPECT_EQ(crk_lib_ReadFlaw(1, nullptr), 0);
    EXPECT_EQ(MessageCapture::messages().size(), 1u);
  }
  const std::string path = dir.write("translation", "Translation: 1 2 3\n");
  MessageCapture messages;
  // A readable file that names no shape also gives 0 without a message, unlike a file with bad
  // values, which is reported.
  EXPECT_EQ(crk_lib_ReadFlaw(1, path.c_str()), 0);
  EXPECT_TRUE(MessageCapture::messages().empty());
  EXPECT_EQ(crk_lib_Flaw()->nctrl_pts, 0);
}

TEST(SimpleFlawFile, RotationAboutZOnlyTurnsTheFlawAboutZ) {
  kt::TempDir dir;
  const std::string path =
      dir.write("rot", "QrtrEllipse 1 2\nRotation: z 90 y 0 x 0\nTranslation: 0 0 4\n");
  EchoCapture echo;  // the insertion reports on the echo
  // The call's result is not checked; the test looks only at the current flaw it leaves.
  crk_lib_ReadFlaw(1, path.c_str());
  // The reference has the sizes from the file and 24 points, and is not transformed. A point (1,
  // 0, 0) in it must appear as (0, 1, 4) in the current flaw.
  Desc d(QrtrEllipsePoints(1.0, 2.0, 24, 0));
  const auto got = flaw_points();
  // Stops the test if the counts differ, since the loop indexes both lists by the same i.
  ASSERT_EQ(int(got.size()), d->num_ctrl_pts);
  for (int i = 0; i < d->num_ctrl_pts; i++) {
    const ArbPoint p = d->ctrl_pts[i].coords;
    // (x, y, z) turned a quarter about z: (-y, x, z), then lifted by 4.
    EXPECT_NEAR(got[i][0], -p.y, 1e-5) << i;
    EXPECT_NEAR(got[i][1], p.x, 1e-5) << i;
    EXPECT_NEAR(got[i][2], p.z + 4.0, 1e-5) << i;
  }
}

TEST(TemplateFlawRecord, RefusesOtherShapesAndBadSizes) {
  struct Case {
    const char* type;
    float len[4];
    float trans_x;
  };
  // DonutCrk is refused here with usable sizes, although simple flaw files accept that keyword.
  // The other cases cover an unknown type, a zero or negative size, an angle above 360, and values
  // that are not finite in a size or the translation.
  const Case cases[] = {
      {"DonutCrk", {1, 1, 0.5f, 2}, 0},     {"Penny", {1, 1, 0, 0}, 0},
      {"", {1, 1, 0, 0}, 0},                {"QrtrEllipse", {0, 1, 0, 0}, 0},
      {"PartEllipse", {1, 1, 400, 0}, 0},   {"ThroughCrk", {1, 1, 1, -2}, 0},
      {"QrtrEllipse", {1, NAN, 0, 0}, 0},   {"QrtrEllipse", {1, 1, 0, 0}, INFINITY},
  };
  for (const Case& c : cases) {
    _ArbCrackInfo info{};
    // Cuts the name to the field's size if needed and ends it with a zero.
    std::snprintf(info.crack_type, sizeof info.crack_type, "%s", c.type);
    for (int i = 0; i < 4; i++) info.crk_len[i] = c.len[i];
    info.trans[0] = c.trans_x;
    EchoCapture echo;
    EXPECT_EQ(crk_lib_CreateFlaw(&info), 0) << c.type;
    EXPECT_EQ(crk_lib_Flaw()->nctrl_pts, 0) << c.type;  // nothing made current
  }
  // A crack type that fills the whole field is not read past its end.
  _ArbCrackInfo full{};
  // Leaves no terminating zero in the field, so code that took it for an ordinary C string would
  // run on into whatever follows.
  std::memset(full.crack_type, 'Q', sizeof full.crack_type);
  // The sizes are valid, so the refusal can come only from the type.
  full.crk_len[0] = full.crk_len[1] = 1;
  EXPECT_EQ(crk_lib_CreateFlaw(&full), 0);
}

TEST(TemplateFlawRecord, DefaultsAndEulerFlagShapeTheCurrentFlaw) {
  _ArbCrackInfo info{};
  std::snprintf(info.crack_type, sizeof info.crack_type, "%s", "QrtrEllipse");
  info.crk_len[0] = 1;
  info.crk_len[1] = 2;
  info.num_pts = 0;  // the template's default, 24
  info.rot_deg[0] = 90;
  // With this flag the first angle turns about z, so (x, y) becomes (-y, x) and (1, 0) ends at (0,
  // 1). The loop over the control points checks this.
  info.euler_rot = 1;  // Rz(90) first
  info.front_region = 1;
  info.front_radius = 0.75f;
  EchoCapture echo;
  crk_lib_CreateFlaw(&info);
  const CrkLibFlaw* f = crk_lib_Flaw();
  Desc d(QrtrEllipsePoints(1.0, 2.0, 24, 0));
  ASSERT_EQ(f->nctrl_pts, d->num_ctrl_pts);
  // Each edge of the description becomes one chain. The chain adds the edge's two ends to its
  // interior points, so 22 interior points make a chain of 24.
  ASSERT_EQ(f->nlib_edges, d->num_ctrl_edges);
  for (int i = 0; i < d->num_ctrl_edges; i++)
    EXPECT_EQ(f->edge_lib[i].num_pts, d->ctrl_edges[i].num_intr_pts + 2) << i;
  for (int i = 0; i < f->nctrl_pts; i++) {
    EXPECT_NEAR(f->ctrl_pts[i].x, -d->ctrl_pts[i].coords.y, 1e-5);
    EXPECT_NEAR(f->ctrl_pts[i].y, d->ctrl_pts[i].coords.x, 1e-5);
  }
  // The front region settings pass from the record to the current flaw unchanged.
  EXPECT_EQ(f->front_region, 1);
  EXPECT_FLOAT_EQ(f->front_radius, 0.75f);
}

}  // namespace
