// The ASCII model reader and the model's share of the ASCII model file and
// the boundary-surface file.
#include <cstring>
#include <string>
#include <vector>

#include "qem/Gobj/group.h"
#include "qem/Gobj/qemobject.h"
#include "qem/Gobj/qemparse.h"
#include "qem_testing.h"
#include "Utl/utl_mem.h"
#include "qem/Gobj/splcrv.h"
#include "qem/Gobj/splpatch.h"
#include "support/tmpdir.h"

namespace {

// Reads one text into a new model and keeps the outcome: success, the line where reading stopped,
// and what was printed. The text goes through a real file, under the same name each time; several
// reads can share a directory because the file is done with once the constructor returns.
struct Read {
  OdcObject model = static_cast<OdcObject>(OdcSendFactoryMsg(QemObjectClass, "new"));
  int ok = 0;
  int line = 0;
  std::string out;  // what the reader printed
  Read(const kt::TempDir& dir, const std::string& text) {
    const std::string path = dir.write("m.mod", text);
    QemModel client = {model, 0, 0, 0};
    QemStartRead(model);
    testing::internal::CaptureStdout();
    ok = ParseFile(path.c_str(), &client);
    out = testing::internal::GetCapturedStdout();
    // Taken before the read is closed, so that it still belongs to this file.
    line = ParseLineNumber();
    QemEndRead();
  }
  ~Read() { OdcSendMsg(model, "free"); }
  std::string script() const { return qt::script(model); }
  int count(const char* sel) const {
    int n = 0;
    OdcSendMsg(model, sel, OdcPtrArg(&n));
    return n;
  }
};

// p5 to p8 lie directly above p1 to p4. The corners of each face run so that its normal points out
// of the cube by the right-hand rule. One face is interior, to tell the two kinds apart in the
// output.
const char* kCube =
    "configure version 300\n"
    "# unit cube\n"
    "define point p1 = { 0 0 0 }\n"
    "define point p2 = { 1 0 0 }\n"
    "define point p3 = { 1 1 0 }\n"
    "define point p4 = { 0 1 0 }\n"
    "define point p5 = { 0 0 1 }\n"
    "define point p6 = { 1 0 1 }\n"
    "define point p7 = { 1 1 1 }\n"
    "define point p8 = { 0 1 1 }\n"
    "define pln_patch bottom = 4 { {p1} {p4} {p3} {p2} } { exterior }\n"
    "define pln_patch top    = 4 { {p5} {p6} {p7} {p8} } { exterior }\n"
    "define pln_patch front  = 4 { {p1} {p2} {p6} {p5} } { exterior }\n"
    "define pln_patch right  = 4 { {p2} {p3} {p7} {p6} } { exterior }\n"
    "define pln_patch back   = 4 { {p3} {p4} {p8} {p7} } { interior }\n"
    "define pln_patch left   = 4 { {p4} {p1} {p5} {p8} } { exterior }\n";

TEST(QemParse, CubeWritesBackTheSameFile) {
  kt::TempDir dir;
  Read r(dir, kCube);
  ASSERT_EQ(r.ok, 1) << r.out;
  EXPECT_EQ(r.count("numberOfPoints"), 8);
  EXPECT_EQ(r.count("numberOfSurfaces"), 6);
  const std::string first = r.script();
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test. It also shows that the comment line of the input is not kept.
  EXPECT_EQ(first.rfind("configure version 300\ndefine point p1 = {", 0), 0u) << first;
  EXPECT_NE(first.find("define pln_patch back = 4 {"), std::string::npos);
  EXPECT_NE(first.find("} { interior }\n"), std::string::npos);
  // The input is laid out by hand, so the comparison is between the first and second output: once
  // written by the model, a file must read and write back unchanged.
  Read again(dir, first);
  ASSERT_EQ(again.ok, 1) << again.out;
  EXPECT_EQ(again.script(), first);
  // the boundary-surface file: interior "back" written last with code 4
  const std::string dat = qt::written([&](FILE* f) {
    EXPECT_EQ(OdcSendMsg(r.model, "printFSYSFile", OdcPtrArg(f), 0), r.model);
  });
  // The digits are those of 0.001 held as a float and shown to nine significant places.
  EXPECT_EQ(dat.rfind("   0.00100000005\nbottom\t1\t4\n", 0), 0u) << dat;
  ASSERT_NE(dat.find("back\t4\t4\n"), std::string::npos);
  EXPECT_GT(dat.find("back\t4\t4\n"), dat.find("left\t1\t4\n"));
  // The closing line is nine characters long with its newline, so this compares the end of the
  // file.
  EXPECT_EQ(dat.substr(dat.size() - 9), "END   -1\n");
}

TEST(QemParse, GeneratedNamesAndConfiguration) {
  kt::TempDir dir;
  // The unnamed point uses up number 0. The output must then record 1 as the next number, or a
  // model read back from it would generate Point_0 a second time.
  Read r(dir, "configure version 300\ndefine point = { 1 2 3 }\n");
  ASSERT_EQ(r.ok, 1);
  EXPECT_NE(OdcSendMsg(r.model, "getObject", OdcPtrArg("Point_0")), 0);
  const std::string s = r.script();
  EXPECT_NE(s.find("\n#\n# name generation configuration\n#\nconfigure point number 1\n\n"),
            std::string::npos)
      << s;
  // The generated curve takes prefix, kind name and number, L_Edge_0, and its counter is written
  // as 1. No surface name was generated, so the surface number stays at 7.
  Read c(dir,
         "configure prefix L\nconfigure curve name Edge\nconfigure surface number 7\n"
         "define line = { {0 0 0} {1 0 0} }\n");
  ASSERT_EQ(c.ok, 1);
  EXPECT_NE(OdcSendMsg(c.model, "getObject", OdcPtrArg("L_Edge_0")), 0);
  const std::string t = c.script();
  EXPECT_NE(t.find("configure prefix L\nconfigure curve name Edge\nconfigure curve number 1\n"
                   "configure surface number 7\n\n"),
            std::string::npos)
      << t;
  Read empty(dir, "");
  EXPECT_EQ(empty.script(), "configure version 300\n");
}

// The text with every number replaced by "#" and blanks dropped.
std::string skeleton(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == ' ') {
      ++i;
    } else if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
      while (i < s.size() && std::strchr("0123456789-+.e", s[i])) ++i;
      out += '#';
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// Opens n groups and closes none, to probe the nesting limit.
std::string nested(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "group start\n";
  return s;
}

TEST(QemParse, RefusedAtTheirLine) {
  const std::string patch300 =
      "define patch s = 2 2 0 { {0 0 0} {1 0 0} {0 1 0} {1 1 0} } { exterior }\n";
  // Ten points in rows of 4, 3, 2 and 1, the control net of a cubic triangle. The net itself is
  // good, as the last read shows, so the refusals that use it come from the list of numbers after
  // it.
  const std::string tri =
      "{ {0 0 0} {0 1 0} {0 2 0} {0 3 0} {1 0 0} {1 1 0} {1 2 0} {2 0 0} {2 1 0} {3 0 0} }";
  const struct {
    std::string text;
    int line;
  } cases[] = {
      {"define point p = {0 0 0}\ndefine point 1p = {0 0 0}\n", 2},
      {"# no version\n\n" + patch300, 3},
      {nested(100), 100},
      {"group start\ngroup end\ngroup end\n", 3},
      {"frobnicate\n", 1},
      {"define point\n", 1},
      {"configure\n", 1},
      {"define circle c = {0 0 0}\n", 1},
      {"define point p = {0 0}\n", 1},
      {"define point p = {0 x 0}\n", 1},
      {"define line l = { {nowhere} {1 0 0} }\n", 1},
      {"define line l = { {0 0 0} {1 0 0} {2 0 0} }\n", 1},
      {"configure version 300\ndefine tri_patch t = 1 " + tri + " { 5 } { exterior }\n", 2},
      {"configure version 300\ndefine tri_patch t = 2 " + tri + " { 1 } { exterior }\n", 2},
      {"configure version 300\ndefine patch s = 3 3 1 { {0 0 0} {1 0 0} {2 0 0} {0 1 0} {1 1 0} "
       "{2 1 0} {0 2 0} {1 2 0} {2 2 0} } { 1 1 } { exterior }\n",
       2},
      {"configure point number x\n", 1},
      {"group start 9g\n", 1},
      {"define pln_patch f = 4 { {0 0 0} {1 0 0} {1 1 0} } { exterior }\n", 1},
  };
  kt::TempDir dir;
  for (const auto& c : cases) {
    Read r(dir, c.text);
    EXPECT_EQ(r.ok, 0) << c.text;
    EXPECT_EQ(r.line, c.line) << c.text;
  }
  // One level less than the refused case. It also shows that reaching the end of the file with
  // groups still open is no error.
  Read ok99(dir, nested(99));
  EXPECT_EQ(ok99.ok, 1);
  Read good(dir, "configure version 300\ndefine tri_patch t = 2 " + tri +
                     " { 1 8 } { interior }\n");
  EXPECT_EQ(good.ok, 1) << good.out;
  EXPECT_NE(good.script().find(" { 1 8 } { interior }"), std::string::npos) << good.script();
}

TEST(QemParse, SkippedLinesAndStopsThatSucceed) {
  kt::TempDir dir;
  // An attribute needs a name and a value. The single word is reported and dropped, while the good
  // pair and the point itself are kept and the read still succeeds.
  Read attrs(dir, "define point p = {0 0 0} { {colour red} {bad} }\n");
  EXPECT_EQ(attrs.ok, 1);
  EXPECT_EQ(attrs.out, "Trouble reading attributes\n");
  EXPECT_EQ(attrs.script(), "configure version 300\ndefine point p = {                0                0"
                            "                0 } { {colour red} }\n");
  // A brace at the start of an entry ends the reading without an error: the four points before it
  // are in the model, and neither e nor f is.
  Read brace(dir,
             "define point a = {0 0 0}\ndefine point b = {1 0 0}\ndefine point c = {2 0 0}\n"
             "define point d = {3 0 0}\n{ define point e = {4 0 0} }\ndefine point f = {5 0 0}\n");
  EXPECT_EQ(brace.ok, 1);
  EXPECT_EQ(brace.count("numberOfPoints"), 4);
  // The polygon has one corner at z = 1 and the other three at 0, so it is left out with a
  // message. The ends of the arc lie opposite each other about the centre, which fixes no plane,
  // and it is left out silently. Reading goes on, and the later point arrives.
  Read skipped(dir,
               "configure version 300\n"
               "define pln_patch f = 4 { {0 0 0} {1 0 0} {1 1 1} {0 1 0} } { exterior }\n"
               "define arc h = 5 { {1 0 0} {-1 0 0} {0 0 0} } { bigarc 1 }\n"
               "define point later = {5 5 5}\n");
  EXPECT_EQ(skipped.ok, 1);
  EXPECT_EQ(skipped.out, "Polygon created but points are not planar!\n");
  EXPECT_EQ(skipped.count("numberOfSurfaces"), 0);
  EXPECT_EQ(skipped.count("numberOfCurves"), 0);
  // Only the named point counts; coordinates written directly inside other entries do not become
  // points of the model.
  EXPECT_EQ(skipped.count("numberOfPoints"), 1);
}

TEST(QemParse, ArcsExtraPointsAndGroupsSurviveARoundTrip) {
  const GeoCoord o = {0, 0, 0}, x = {1, 0, 0}, y = {0, 1, 0}, mx = {-1, 0, 0};
  OdcObject m = static_cast<OdcObject>(OdcSendFactoryMsg(QemObjectClass, "new"));
  auto arc = [&](const char* how, const GeoCoord& a, const GeoCoord& b, const char* name) {
    return OdcObject(OdcSendFactoryMsg(ArcCrvClass, how, OdcPtrArg(&a), OdcPtrArg(&b),
                                       OdcPtrArg(&o), OdcPtrArg(name)));
  };
  OdcSendMsg(m, "addCurve", arc("newClosed", x, y, "circle"));
  OdcSendMsg(m, "addCurve", arc("newBigArc", x, y, "big"));
  // With opposite ends the centre lies on the line between them, so a further point, y, is needed
  // to choose the plane and the side. This arc is written as a general curve, unlike the two
  // above, which keep their arc form with a closed or bigarc mark.
  OdcObject half = OdcObject(OdcSendFactoryMsg(ArcCrvClass, "new180Arc", OdcPtrArg(&x),
                                               OdcPtrArg(&mx), OdcPtrArg(&o), OdcPtrArg(&y),
                                               OdcPtrArg("half")));
  ASSERT_NE(half, 0u);
  OdcSendMsg(m, "addCurve", half);
  OdcObject g = static_cast<OdcObject>(OdcSendFactoryMsg(GroupClass, "new"));
  OdcSendMsg(g, "setName", OdcPtrArg("inner"));
  // The group's own handle serves as its id. The group is still empty here; items added to it
  // later must show up in the written model all the same.
  OdcSendMsg(m, "addGroup", g, g);
  GeoCoord grid[9] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0},
                      {2, 1, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}};
  OdcObject sp = OdcObject(OdcSendFactoryMsg(SplPatchClass, "new", 3, 3, OdcPtrArg(grid),
                                             OdcPtrArg("sp")));
  int pairs[2] = {1, 0};
  OdcSendMsg(sp, "insertExtraPoints", 1, OdcPtrArg(pairs));
  OdcSendMsg(g, "add", sp);
  OdcSendMsg(g, "add", qt::point({3, 3, 3}, "gp"));
  const std::string first = qt::script(m);
  // The text is complete by now, so the original can go before the second model is read.
  OdcSendMsg(m, "free");
  EXPECT_NE(first.find("{ closed 1 }"), std::string::npos);
  EXPECT_NE(first.find("{ bigarc 1 }"), std::string::npos);
  EXPECT_NE(first.find("define curve half = {"), std::string::npos) << first;
  kt::TempDir dir;
  Read r(dir, first);
  ASSERT_EQ(r.ok, 1) << r.out;
  // the same entries; the numbers pass through the spline evaluation again
  EXPECT_EQ(skeleton(r.script()), skeleton(first));
  // From x to y the long way round is 270 degrees. Half of that is 135 degrees clockwise from x,
  // which puts the middle at (-0.707, -0.707); the short arc would have its middle at positive
  // coordinates.
  EXPECT_TRUE(qt::near(qt::eval(OdcObject(OdcSendMsg(r.model, "getObject", OdcPtrArg("big"))), 0.5f),
                       {-0.7071068f, -0.7071068f, 0}, 1e-3f));
  EXPECT_TRUE(qt::near(qt::eval(OdcObject(OdcSendMsg(r.model, "getObject", OdcPtrArg("half"))), 0.5f),
                       {0, 1, 0}, 1e-3f));
  // the circle came back whole: its quarter point lies on the y axis
  OdcObject circle = OdcObject(OdcSendMsg(r.model, "getObject", OdcPtrArg("circle")));
  ASSERT_NE(circle, 0u);
  EXPECT_TRUE(qt::near(qt::eval(circle, 0.5f), {-1, 0, 0}, 1e-3f));
  // the group's items know their group
  OdcObject* list = OdcPtrResult<OdcObject>(OdcSendMsg(r.model, "itemList"));
  OdcObject back = 0;
  for (OdcObject* p = list; *p; ++p)
    if (OdcSendMsg(*p, "isKindOf", OdcPtrArg(GroupClass))) back = *p;
  utl_free(list);
  ASSERT_NE(back, 0u);
  OdcObject* items = OdcPtrResult<OdcObject>(OdcSendMsg(back, "itemList"));
  ASSERT_NE(items[0], 0u);
  EXPECT_EQ(OdcSendMsg(items[0], "getGroup"), OdcReturnVal(back));
  utl_free(items);
}

// A file that cannot be opened gives the same 0 as a refused text, so only the printed message
// tells the two apart. The message goes to standard output, hence the capture.
TEST(QemParse, MissingFile) {
  OdcObject m = static_cast<OdcObject>(OdcSendFactoryMsg(QemObjectClass, "new"));
  QemModel client = {m, 0, 0, 0};
  QemStartRead(m);
  testing::internal::CaptureStdout();
  EXPECT_EQ(ParseFile("/nonexistent/x.mod", &client), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cannot open file (/nonexistent/x.mod)\n");
  OdcSendMsg(m, "free");
}

}  // namespace
