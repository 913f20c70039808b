// The sample models of data/qem and the boundary-surface file they give.
#include <cstdio>
#include <string>
#include <vector>

#include "qem/Gobj/plnpatch.h"
#include "qem/Gobj/qemobject.h"
#include "qem/Gobj/qemparse.h"
#include "qem_testing.h"
#include "support/tmpdir.h"

namespace {

struct Sample {
  OdcObject model = static_cast<OdcObject>(OdcSendFactoryMsg(QemObjectClass, "new"));
  explicit Sample(const std::string& name) {
    const std::string path = std::string(QEM_SAMPLE_DIR) + "/" + name;
    QemModel client = {model, 0, 0, 0};
    QemStartRead(model);
    EXPECT_EQ(ParseFile(path.c_str(), &client), 1) << path << " line " << ParseLineNumber();
    QemEndRead();
  }
  ~Sample() { OdcSendMsg(model, "free"); }
  std::string dat(int type) const {
    return qt::written([&](FILE* f) { OdcSendMsg(model, "printFSYSFile", OdcPtrArg(f), type); });
  }
  OdcObject get(const char* name) const {
    return OdcObject(OdcSendMsg(model, "getObject", OdcPtrArg(name)));
  }
};

// The entry headers of a boundary-surface file ("name\tcode").
std::vector<std::string> headers(const std::string& dat) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < dat.size()) {
    const std::size_t end = dat.find('\n', at);
    const std::string line = dat.substr(at, end - at);
    if (!line.empty() && line[0] != ' ' && line.find('\t') != std::string::npos)
      out.push_back(line.substr(0, line.find('\t', line.find('\t') + 1)));
    at = end + 1;
  }
  return out;
}

TEST(QemSamples, BlockWithHoleGivesItsBoundaryFile) {
  Sample s("block_hole.mod");
  int n = 0;
  OdcSendMsg(s.model, "numberOfSurfaces", OdcPtrArg(&n));
  EXPECT_EQ(n, 16);
  EXPECT_EQ(s.dat(0), kt::read_file(std::string(QEM_SAMPLE_DIR) + "/block_hole.dat"));
  // thin shell: the first entry keeps its exterior code, the rest are 4
  const std::vector<std::string> shell = headers(s.dat(1));
  ASSERT_EQ(shell.size(), 16u);
  EXPECT_EQ(shell[0], "top_south\t1");
  for (std::size_t i = 1; i < shell.size(); ++i) EXPECT_EQ(shell[i].substr(shell[i].size() - 2), "\t4");
  // interior patches after every exterior one
  for (const char* name : {"hole_south", "hole_east", "hole_north", "hole_west"})
    OdcSendMsg(s.get(name), "setInteriorFlag", 1);
  const std::vector<std::string> solid = headers(s.dat(0));
  ASSERT_EQ(solid.size(), 16u);
  EXPECT_EQ(solid[11], "outer_west\t1");
  EXPECT_EQ(solid[12], "hole_south\t4");
  EXPECT_EQ(solid[15], "hole_west\t4");
}

TEST(QemSamples, WedgeOfTriangularAndSplinePatches) {
  Sample s("wedge.mod");
  // As a thin shell the patches are written as they are (the first keeps
  // its exterior code).
  const std::string dat = s.dat(1);
  EXPECT_EQ(headers(dat), (std::vector<std::string>{"end_low\t3", "end_high\t6", "side_y0\t5",
                                                    "side_x0\t5", "side_slope\t5"}));
  // a spline of 3 x 2 segments: 12 points, u running fastest
  const std::size_t at = dat.find("side_slope\t5\n3 2 0\n");
  ASSERT_NE(at, std::string::npos) << dat;
  const std::string body = dat.substr(at + 19);
  std::vector<std::string> lines;
  for (std::size_t p = 0; p < body.size();) {
    const std::size_t e = body.find('\n', p);
    lines.push_back(body.substr(p, e - p));
    p = e + 1;
  }
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[12], "END   -1");
  float x0, y0, z0, x1, y1, z1, x4, y4, z4;
  ASSERT_EQ(std::sscanf(lines[0].c_str(), "%f %f %f", &x0, &y0, &z0), 3);
  ASSERT_EQ(std::sscanf(lines[1].c_str(), "%f %f %f", &x1, &y1, &z1), 3);
  ASSERT_EQ(std::sscanf(lines[4].c_str(), "%f %f %f", &x4, &y4, &z4), 3);
  EXPECT_TRUE(qt::near({x0, y0, z0}, {1, 0, 0}, 1e-5f));
  EXPECT_TRUE(qt::near({x1, y1, z1}, {2.0f / 3, 1.0f / 3, 0}, 1e-5f));
  EXPECT_TRUE(qt::near({x4, y4, z4}, {1, 0, 0.5f}, 1e-5f));

  // Their normals point out of the wedge, so the boundaries kalvern builds
  // from them run about the inward normal: as a 3D solid every patch is
  // written turned over (the spline with its two directions exchanged) and
  // the turn is said.
  testing::internal::CaptureStdout();
  const std::string solid = s.dat(0);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(headers(solid), (std::vector<std::string>{"end_low\t3", "end_high\t3", "side_y0\t2",
                                                      "side_x0\t2", "side_slope\t2"}));
  const std::size_t turned = solid.find("side_slope\t2\n2 3 0\n");
  ASSERT_NE(turned, std::string::npos) << solid;
  float x, y, z;
  ASSERT_EQ(std::sscanf(solid.c_str() + turned + 19, "%f %f %f %f %f %f", &x0, &y0, &z0, &x, &y,
                        &z),
            6);
  EXPECT_TRUE(qt::near({x0, y0, z0}, {1, 0, 0}, 1e-5f));
  EXPECT_TRUE(qt::near({x, y, z}, {1, 0, 0.5f}, 1e-5f));
  EXPECT_EQ(said,
            "end_low, side_y0, side_x0, side_slope, end_high faced into the solid: written turned "
            "to face out\n");
}

OdcObject square(float side, float z, const char* name) {
  GeoPoint v[4] = {{0, 0, z}, {side, 0, z}, {side, side, z}, {0, side, z}};
  return OdcObject(OdcSendFactoryMsg(PlnPatchClass, "new", 4, OdcPtrArg(v), OdcPtrArg(name)));
}

TEST(QemSamples, ToleranceLineOfTheLastPatch) {
  const struct {
    float side;
    const char* line;
  } cases[] = {
      {0.025f, "  0.000500000024\n"},  // 0.02 x the shortest side, kept
      {0.0001f, "   0.00100000005\n"},  // below 1e-5: 0.001
      {10.0f, "   0.00100000005\n"},    // above 0.001: 0.001
  };
  for (const auto& c : cases) {
    OdcObject m = OdcObject(OdcSendFactoryMsg(QemObjectClass, "new"));
    OdcSendMsg(m, "addSurface", square(0.0001f, 0, "first"));
    OdcSendMsg(m, "addSurface", square(c.side, 5, "last"));
    const std::string dat =
        qt::written([&](FILE* f) { OdcSendMsg(m, "printFSYSFile", OdcPtrArg(f), 0); });
    EXPECT_EQ(dat.substr(0, 17), c.line) << c.side;
    OdcSendMsg(m, "free");
  }
  // A model of no surface writes nothing (kalvern refuses a file of no
  // surface) and the write fails.
  OdcObject empty = OdcObject(OdcSendFactoryMsg(QemObjectClass, "new"));
  OdcReturnVal wrote = 1;
  EXPECT_EQ(qt::written([&](FILE* f) {
              wrote = OdcSendMsg(empty, "printFSYSFile", OdcPtrArg(f), 0);
            }),
            "");
  EXPECT_EQ(wrote, 0);
  OdcSendMsg(empty, "free");
}

}  // namespace
