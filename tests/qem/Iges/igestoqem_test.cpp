// The conversion of IGES files into models: the callbacks, the holders
// built after the parse, the assembly steps, the driver's messages and the
// written model, on hand-made files and on files of a CAD writer.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <set>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "qem/Gobj/bzapatch.h"
#include "qem/Gobj/plnpatch.h"
#include "qem/Gobj/qemobject.h"
#include "qem/Gobj/qemparse.h"
#include "qem/Gobj/qemwarn.h"
#include "qem/Gobj/splpatch.h"
#include "qem/Iges/igesholder.h"
#include "iges_testing.h"
#include "qem/qem_kalvern_mesh.h"
#include "support/run_program.h"
#include "support/tmpdir.h"
#include "qem/Iges/igestoqem.h"

namespace {

struct Conversion {
  int result;
  std::string out;  // what the conversion printed
  std::string mod;  // the model file written
};

// With KALV_IGES_SEEDS naming a folder, every converted file is also
// written there (the fuzz target's seeds).
void KeepSeed(const std::string& text) {
  const char* dir = std::getenv("KALV_IGES_SEEDS");
  if (!dir) return;
  static int n = 0;
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  const std::string path = std::string(dir) + "/" + info->name() + "_" + std::to_string(++n) + ".igs";
  std::ofstream(path, std::ios::binary) << text;
}

Conversion Convert(const std::string& text, const char* name = "t.igs") {
  KeepSeed(text);
  print_echo = 1;
  echo_file = nullptr;
  std::string copy = text;
  FILE* in = fmemopen(copy.data(), copy.size(), "r");
  char* buf = nullptr;
  size_t len = 0;
  FILE* out = open_memstream(&buf, &len);
  testing::internal::CaptureStdout();
  Conversion r;
  r.result = IgesToQem(in, out, name);
  r.out = testing::internal::GetCapturedStdout();
  std::fclose(out);
  std::fclose(in);
  r.mod.assign(buf, len);
  std::free(buf);
  return r;
}

std::string ReadData(const std::string& file) {
  std::ifstream f(std::string(KALV_IGES_DATA) + "/" + file, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

int CountLines(const std::string& text, const std::string& prefix) {
  int n = 0;
  std::istringstream s(text);
  for (std::string l; std::getline(s, l);)
    if (l.compare(0, prefix.size(), prefix) == 0) ++n;
  return n;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// A hand-made file whose parameters may name other entities as "@k": the
// directory pointer of entity k of the list, wherever the order puts it.
std::string Layout(const std::vector<iges_test::Entity>& ents, const std::vector<int>& order,
                   const std::string& global = iges_test::DefaultGlobal()) {
  std::vector<int> pos(ents.size());
  for (size_t i = 0; i < order.size(); ++i) pos[order[i]] = static_cast<int>(i);
  std::vector<iges_test::Entity> out;
  for (int k : order) {
    iges_test::Entity e = ents[k];
    std::string p;
    for (size_t i = 0; i < e.params.size(); ++i) {
      if (e.params[i] == '@') {
        size_t j = i + 1;
        int id = 0;
        while (j < e.params.size() && std::isdigit(static_cast<unsigned char>(e.params[j])))
          id = id * 10 + (e.params[j++] - '0');
        p += std::to_string(2 * pos[id] + 1);
        i = j - 1;
      } else {
        p += e.params[i];
      }
    }
    e.params = p;
    out.push_back(e);
  }
  return iges_test::File(out, global);
}

std::vector<int> Forward(size_t n) {
  std::vector<int> o;
  for (size_t i = 0; i < n; ++i) o.push_back(static_cast<int>(i));
  return o;
}

std::vector<int> Backward(size_t n) {
  std::vector<int> o;
  for (size_t i = n; i-- > 0;) o.push_back(static_cast<int>(i));
  return o;
}

// The points of every model-file entry that begins with prefix: the
// numbers between each "{" and "}" of the entry, in threes.
std::vector<std::vector<std::array<double, 3>>> Entries(const std::string& mod,
                                                       const std::string& prefix) {
  std::vector<std::vector<std::array<double, 3>>> all;
  for (size_t p = mod.find(prefix); p != std::string::npos; p = mod.find(prefix, p + 1)) {
    if (p > 0 && mod[p - 1] != '\n') continue;
    size_t end = mod.find("\n\n", p);
    const size_t next = mod.find("\ndefine", p);
    if (next != std::string::npos && next < end) end = next;
    size_t stop = mod.find(" { exterior }", p);
    if (stop != std::string::npos && stop < end) end = stop;
    std::string entry = mod.substr(p, end == std::string::npos ? std::string::npos : end - p);
    std::vector<std::array<double, 3>> pts;
    size_t b = entry.find('{');
    while ((b = entry.find('{', b)) != std::string::npos) {
      const size_t e = entry.find('}', b);
      std::istringstream in(entry.substr(b + 1, e - b - 1));
      std::array<double, 3> q;
      if (in >> q[0] >> q[1] >> q[2]) pts.push_back(q);
      b = b + 1;
    }
    all.push_back(pts);
  }
  return all;
}

// ---- files of a CAD writer (recipes beside them) ----

std::vector<OdcObject> hooked_patches;
std::vector<int> hooked_materials;
std::vector<GeoPoint> hooked_normals;  // at the patch centres
std::vector<GeoPoint> hooked_points;   // the patch centres
std::vector<std::pair<int, int>> scratch_grids;  // segments of the scratch patches

void Hook(OdcObject model, OdcObject scratch) {
  scratch_grids.clear();
  OdcObject* all = OdcPtrResult<OdcObject>(OdcSendMsg(scratch, "itemList"));
  for (OdcObject* it = all; it && *it; ++it) {
    if (!IgesIsKind(*it, SplPatchClass)) continue;
    GeoPoint* pts = nullptr;
    int n = 0, m = 0;
    OdcSendMsg(*it, "interpPoints", OdcPtrArg(&pts), OdcPtrArg(&n), OdcPtrArg(&m));
    scratch_grids.push_back({n, m});
    if (pts) utl_free(pts);
  }
  utl_free(all);
  hooked_patches.clear();
  hooked_materials.clear();
  hooked_normals.clear();
  hooked_points.clear();
  OdcObject* items = OdcPtrResult<OdcObject>(OdcSendMsg(model, "itemList"));
  for (OdcObject* it = items; it && *it; ++it) {
    if (IgesIsKind(*it, SplPatchClass) || IgesIsKind(*it, BzaPatchClass) ||
        IgesIsKind(*it, PlnPatchClass)) {
      hooked_patches.push_back(*it);
      hooked_materials.push_back(static_cast<int>(OdcSendMsg(*it, "getMaterial")));
      float half = 0.5f;
      GeoPoint n{}, at{};
      if (!IgesIsKind(*it, PlnPatchClass)) {
        OdcSendMsg(*it, "normal", OdcPtrArg(&half), OdcPtrArg(&half), OdcPtrArg(&n));
        OdcSendMsg(*it, "evaluate", OdcPtrArg(&half), OdcPtrArg(&half), OdcPtrArg(&at));
      }
      hooked_normals.push_back(n);
      hooked_points.push_back(at);
    }
  }
  utl_free(items);
}

struct Hooked {
  Hooked() { iges_output_hook = Hook; }
  ~Hooked() { iges_output_hook = nullptr; }
};

// Each patch's points lie on one face of the box [0,2]x[0,1]x[0,0.5]; the
// patches cover the six faces.
void ExpectBoxFaces(const std::string& mod) {
  auto patches = Entries(mod, "define patch");
  ASSERT_EQ(patches.size(), 6u);
  const double lim[3][2] = {{0, 2}, {0, 1}, {0, 0.5}};
  std::set<int> faces;
  for (const auto& pts : patches) {
    ASSERT_GE(pts.size(), 4u);
    int face = -1;
    for (int d = 0; d < 3 && face < 0; ++d)
      for (int side = 0; side < 2 && face < 0; ++side) {
        bool all = true;
        for (const auto& q : pts) all = all && std::fabs(q[d] - lim[d][side]) < 1e-5;
        if (all) face = 2 * d + side;
      }
    EXPECT_GE(face, 0);
    faces.insert(face);
  }
  EXPECT_EQ(faces.size(), 6u);
}

// Every patch the hook saw faces into the solid: its normal at its centre
// points to the point (x, y, z) inside (the solids here are convex).
void ExpectFacingInto(double x, double y, double z) {
  ASSERT_FALSE(hooked_normals.empty());
  for (size_t i = 0; i < hooked_normals.size(); ++i) {
    const GeoPoint& n = hooked_normals[i];
    const GeoPoint& p = hooked_points[i];
    EXPECT_GT(n.x * (x - p.x) + n.y * (y - p.y) + n.z * (z - p.z), 0.1)
        << "patch " << i << " at " << p.x << " " << p.y << " " << p.z;
  }
}

void CheckBoxFaces(const std::string& text) {
  Conversion r = Convert(text);
  EXPECT_EQ(r.result, 1);
  EXPECT_NE(r.out.find("Model has 0 volumes\n"), std::string::npos);
  EXPECT_NE(r.out.find("Model has 6 additional faces \n"), std::string::npos);
  ExpectBoxFaces(r.mod);
  // The twelve edges once each.
  EXPECT_EQ(CountLines(r.mod, "define line"), 12);
}

void CheckBoxBRep(const std::string& text) {
  Hooked h;
  mat_group = 1;
  Conversion r = Convert(text);
  EXPECT_EQ(r.result, 1);
  EXPECT_NE(r.out.find("Model has 1 volumes\n"), std::string::npos);
  ExpectBoxFaces(r.mod);
  EXPECT_EQ(hooked_materials, std::vector<int>(6, 1));
  // The faces lie on planes the import makes no patch of; their loops still
  // turn every patch to face into the box.
  EXPECT_EQ(r.out.find("Could not reconcile"), std::string::npos) << r.out;
  ExpectFacingInto(1, 0.5, 0.25);
  EXPECT_EQ(CountLines(r.mod, "define line"), 12);
}

void CheckCylinder(const std::string& text) {
  Conversion r = Convert(text);
  EXPECT_EQ(r.result, 1);
  auto arcs = Entries(r.mod, "define arc");
  ASSERT_FALSE(arcs.empty());
  std::set<int> levels;
  for (const auto& pts : arcs) {
    for (const auto& q : pts) {
      // The arc's points, and its centre on the axis last.
      EXPECT_TRUE(std::fabs(q[2]) < 1e-5 || std::fabs(q[2] - 2) < 1e-5) << q[2];
      levels.insert(std::fabs(q[2]) < 1e-5 ? 0 : 2);
    }
  }
  EXPECT_EQ(levels, (std::set<int>{0, 2}));
  // No curve point off the cylinder: the curves of the surfaces' parameter
  // space (up to 2 pi away) made no model curve.
  for (const char* kind : {"define arc", "define line", "define curve"})
    for (const auto& pts : Entries(r.mod, kind))
      for (const auto& q : pts) EXPECT_LE(std::hypot(q[0], q[1]), 1 + 1e-4) << kind;
  EXPECT_EQ(CountLines(r.mod, "define patch"), 1);
}

TEST(IgesToQem, CadWriterBoxInFacesMode) { CheckBoxFaces(ReadData("box_faces.igs")); }
TEST(IgesToQem, CadWriterBoxInBRepMode) { CheckBoxBRep(ReadData("box_brep.igs")); }
TEST(IgesToQem, CadWriterCylinder) { CheckCylinder(ReadData("cylinder.igs")); }

// A wedge: the triangle (0,0) (2,0) (0,1) swept 0.5 along z. In B-rep mode
// the writer gives its shell the flag 0 (the sweep's faces turned over).
void CheckWedge(const std::string& text, bool brep) {
  Hooked h;
  Conversion r = Convert(text);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.out.find("Could not reconcile"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("left out"), std::string::npos) << r.out;
  EXPECT_EQ(hooked_patches.size(), 5u);
  // Faces mode reconciles nothing: the writer's loop order alone turns
  // the patches, and it turns them as the solid step does.
  ExpectFacingInto(0.5, 0.3, 0.25);
  EXPECT_NE(r.out.find(brep ? "Model has 1 volumes\n" : "Model has 5 additional faces \n"),
            std::string::npos);
}

TEST(IgesToQem, CadWriterWedge) {
  CheckWedge(ReadData("wedge_brep.igs"), true);
  CheckWedge(ReadData("wedge_faces.igs"), false);
}

// Six-faced solids with B-spline sides that hold the point (1, 1, 0.5):
// a square frustum, 2 x 2 at z = 0 to 1 x 1 at z = 1, and a 2 x 2 x 1
// block whose top is turned 30 degrees. Either mode gives six patches
// facing into them, as the planar solids do.
void CheckSplineSided(const std::string& text, bool brep) {
  Hooked h;
  Conversion r = Convert(text, "solid.igs");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.out.find("Could not reconcile"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("left out"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(brep ? "Model has 1 volumes\n" : "Model has 6 additional faces \n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(hooked_patches.size(), 6u);
  ExpectFacingInto(1, 1, 0.5);
}

TEST(IgesToQem, CadWriterSolidsWithSplineSides) {
  for (const char* f : {"frustum", "twisted_block"}) {
    SCOPED_TRACE(f);
    CheckSplineSided(ReadData(std::string(f) + "_brep.igs"), true);
    CheckSplineSided(ReadData(std::string(f) + "_faces.igs"), false);
  }
}

// A torus: its one face lies on a surface no patch can be made of from its
// sides (a torus surface in B-rep mode, a revolved circle in faces mode):
// named and left out, no patch made.
void CheckTorus(const std::string& text, bool brep) {
  Conversion r = Convert(text, "torus.igs");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(Count(r.mod, "define patch"), 0) << r.mod;
  EXPECT_EQ(Count(r.out, " left out: "), 1) << r.out;
  EXPECT_NE(r.out.find(brep ? "torus.igs: face (entity 510, directory entry "
                            : "torus.igs: face (entity 144, directory entry "),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(brep ? "(entity 198, directory entry " : "(entity 120, directory entry "),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("torus.igs: none of its 1 faces could be made"), std::string::npos) << r.out;
}

TEST(IgesToQem, CadWriterTorusMakesNoFace) {
  CheckTorus(ReadData("torus_brep.igs"), true);
  CheckTorus(ReadData("torus_faces.igs"), false);
}

// A block with a through hole: its top and bottom are faces with a hole,
// named as left out in either mode and not made as full rectangles.
void CheckBlockHole(const std::string& text, const char* name, bool brep) {
  Hooked h;
  Conversion r = Convert(text, name);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(Count(r.out, std::string(name) + ": face (entity " + (brep ? "510" : "144")),
            brep ? 3 : 2) << r.out;
  EXPECT_EQ(Count(r.out, " left out: "), 2) << r.out;
  // In B-rep mode the hole's wall, one closed tube, is made; whether it
  // faces in cannot be settled, and it is named.
  if (brep) {
    EXPECT_EQ(Count(r.out, "kept as made: its direction could not be settled; check its normal\n"),
              1)
        << r.out;
  }
  EXPECT_EQ(Count(r.out, "left out: its inner " + std::string(brep ? "loops" : "boundaries") +
                             " (holes) cannot be made\n"),
            2)
      << r.out;
  // No patch lies on the top or the bottom.
  for (const auto& pts : Entries(r.mod, "define patch")) {
    bool top = true, bottom = true;
    for (const auto& q : pts) {
      top = top && std::fabs(q[2] - 0.5) < 1e-5;
      bottom = bottom && std::fabs(q[2]) < 1e-5;
    }
    EXPECT_FALSE(top || bottom) << r.mod;
  }
  EXPECT_EQ(Count(r.mod, "define patch"), 5) << r.out;
}

// A tube: its two annular ends are left out, its two walls made.
void CheckTube(const std::string& text) {
  Conversion r = Convert(text, "tube.igs");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(Count(r.out, "tube.igs: face (entity 144, directory entry "), 2) << r.out;
  EXPECT_EQ(Count(r.mod, "define patch"), 2);
}

// A block with one vertical edge rounded: its top and bottom have five
// sides, are named and left out; the four walls and the round are made.
void CheckFillet(const std::string& text) {
  Conversion r = Convert(text, "fillet.igs");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(Count(r.out, "fillet.igs: face (entity 510, directory entry "), 2) << r.out;
  EXPECT_EQ(Count(r.out, "left out: only faces of 3 or 4 sides are made\n"), 2) << r.out;
  EXPECT_EQ(Count(r.mod, "define patch"), 5);
}

TEST(IgesToQem, CadWriterFacesLeftOutAreNamed) {
  CheckBlockHole(ReadData("block_hole_brep.igs"), "block_hole_brep.igs", true);
  CheckBlockHole(ReadData("block_hole_faces.igs"), "block_hole_faces.igs", false);
  CheckTube(ReadData("cylinder_hole.igs"));
  CheckFillet(ReadData("fillet_block.igs"));
}

// A sphere's one face has no 3 or 4 sides: no face is made, so no model.
void CheckSphere(const std::string& text) {
  Conversion r = Convert(text, "sphere.igs");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(Count(r.mod, "define patch"), 0);
  EXPECT_NE(r.out.find("sphere.igs: face (entity 144, directory entry 1) left out: only faces "
                       "of 3 or 4 sides are made\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("sphere.igs: none of its 1 faces could be made; the model holds curves "
                       "and points only\n"),
            std::string::npos)
      << r.out;
  // Its model gives no geometry file, and says so.
  kt::TempDir dir;
  const std::string mod = dir.write("s.mod", r.mod);
  OdcObject model = static_cast<OdcObject>(OdcSendFactoryMsg(QemObjectClass, "new"));
  QemModel client = {model, 0, 0, 0};
  QemStartRead(model);
  EXPECT_EQ(ParseFile(mod.c_str(), &client), 1);
  QemEndRead();
  char* buf = nullptr;
  size_t len = 0;
  FILE* f = open_memstream(&buf, &len);
  testing::internal::CaptureStdout();
  const auto written = OdcSendMsg(model, "printFSYSFile", OdcPtrArg(f), 0);
  const std::string said = testing::internal::GetCapturedStdout();
  std::fclose(f);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(len, 0u);
  std::free(buf);
  EXPECT_NE(said.find("The model has no surface: no KALVERN file is written\n"),
            std::string::npos)
      << said;
  OdcSendMsg(model, "free");
}

TEST(IgesToQem, CadWriterFileMakingNoFaceSaysSo) {
  CheckSphere(ReadData("sphere_faces.igs"));
}

// An import's model read back and written as a 3D solid: the file and the
// warnings the writer gave.
std::vector<std::string> solid_said;
std::string WriteSolid(const std::string& mod_text) {
  kt::TempDir dir;
  const std::string mod = dir.write("m.mod", mod_text);
  OdcObject model = static_cast<OdcObject>(OdcSendFactoryMsg(QemObjectClass, "new"));
  QemModel client = {model, 0, 0, 0};
  QemStartRead(model);
  EXPECT_EQ(ParseFile(mod.c_str(), &client), 1);
  QemEndRead();
  solid_said.clear();
  qem_warning_hook = [](const char* text) { solid_said.push_back(text); };
  char* buf = nullptr;
  size_t len = 0;
  FILE* f = open_memstream(&buf, &len);
  testing::internal::CaptureStdout();
  OdcSendMsg(model, "printFSYSFile", OdcPtrArg(f), 0);
  testing::internal::GetCapturedStdout();
  std::fclose(f);
  qem_warning_hook = nullptr;
  std::string dat(buf, len);
  std::free(buf);
  OdcSendMsg(model, "free");
  return dat;
}

// A hexagonal prism: its caps of six sides are left out, and the solid
// written from the rest says it does not close, naming its open edges.
TEST(IgesToQem, CadWriterSolidMissingFacesIsWrittenSayingItIsOpen) {
  Conversion r = Convert(ReadData("hexagonal_prism.igs"), "hex.igs");
  EXPECT_EQ(Count(r.out, "left out: only faces of 3 or 4 sides are made\n"), 2) << r.out;
  EXPECT_EQ(Count(r.mod, "define patch"), 6);
  const std::string dat = WriteSolid(r.mod);
  EXPECT_EQ(Count(dat, "\t2\n") + Count(dat, "\t1\n"), 6) << dat;
  ASSERT_FALSE(solid_said.empty());
  EXPECT_NE(std::find(solid_said.begin(), solid_said.end(),
                      "The faces do not close a solid: 12 edges are open"),
            solid_said.end());
  int named = 0;
  for (const std::string& w : solid_said) named += w.rfind("open edge from (", 0) == 0;
  EXPECT_EQ(named, 10);
  EXPECT_EQ(solid_said.back(), "and 2 more open edges");
}

// What kalvern makes of the imports: the model read back, its geometry file
// written, kalvern meshes it and its mesh encloses the solid's volume.
TEST(IgesToQem, CadWriterSolidsMeshInKalvern) {
  // The twisted block's sides are curved: its mesh of one flat element a
  // side falls short of its volume, (8 + 2 sqrt 3) / 3, by a sixth; that it
  // encloses a positive volume shows every side facing out.
  const double twisted = (8 + 2 * std::sqrt(3.0)) / 3;
  struct Case {
    const char* file;
    double volume;
    double rel;
  } cases[] = {{"box_brep.igs", 1.0, 1e-6},
               {"box_faces.igs", 1.0, 1e-6},
               {"wedge_brep.igs", 0.5, 1e-6},
               {"wedge_faces.igs", 0.5, 1e-6},
               {"frustum_brep.igs", 7.0 / 3, 1e-6},
               {"frustum_faces.igs", 7.0 / 3, 1e-6},
               {"twisted_block_brep.igs", twisted, 0.2},
               {"twisted_block_faces.igs", twisted, 0.2}};
  kt::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Conversion r = Convert(ReadData(c.file));
    ASSERT_EQ(r.result, 1);
    const std::string mod = dir.write("m.mod", r.mod);
    OdcObject model = static_cast<OdcObject>(OdcSendFactoryMsg(QemObjectClass, "new"));
    QemModel client = {model, 0, 0, 0};
    QemStartRead(model);
    const int parsed = ParseFile(mod.c_str(), &client);
    QemEndRead();
    ASSERT_EQ(parsed, 1);
    std::remove(dir.file("m.fys").c_str());
    {
      FILE* f = std::fopen(dir.file("m.dat").c_str(), "w");
      ASSERT_NE(f, nullptr);
      OdcSendMsg(model, "printFSYSFile", OdcPtrArg(f), 0);
      ASSERT_EQ(std::fclose(f), 0);
    }
    OdcSendMsg(model, "free");
    const qem_test::KalvernMesh k = qem_test::kalvern_mesh_volume(dir.path(), "m.dat");
    ASSERT_TRUE(k.ok) << k.log;
    EXPECT_GT(k.elements, 0);
    EXPECT_NEAR(k.volume, c.volume, c.rel * c.volume) << k.log;
  }
}

// The CAD kernel's command interpreter, when installed (install-deps.sh
// --cad), writes the three files again from their recipes; they must read
// as the committed copies do.
std::string FindProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string d; std::getline(dirs, d, ':');) {
    const std::string f = d + "/" + name;
    if (access(f.c_str(), X_OK) == 0) return f;
  }
  return "";
}

int RunIn(const std::string& dir, const std::vector<std::string>& args, const std::string& env) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    setenv("LD_LIBRARY_PATH", env.c_str(), 1);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(IgesToQem, CadWriterFilesRegenerated) {
  const std::string draw = FindProgram("occt-draw");
  if (draw.empty()) GTEST_SKIP() << "occt-draw is not installed";
  char tmpl[] = "/tmp/iges_cad_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl, libs = dir + "/lib";
  ASSERT_EQ(mkdir(libs.c_str(), 0700), 0);
  // The interpreter loads its command sets by their unversioned library
  // names, which only the development packages provide: link them here.
  for (const char* sys : {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib"}) {
    DIR* d = opendir(sys);
    if (!d) continue;
    while (dirent* e = readdir(d)) {
      if (fnmatch("libTK*.so.*", e->d_name, 0) != 0) continue;
      std::string name = e->d_name;
      name = name.substr(0, name.find(".so.") + 3);
      const std::string link = libs + "/" + name;
      (void)symlink((std::string(sys) + "/" + e->d_name).c_str(), link.c_str());
    }
    closedir(d);
  }
  const std::string data = KALV_IGES_DATA;
  for (const char* recipe : {"box_faces", "box_brep", "cylinder", "wedge_brep", "wedge_faces",
                             "block_hole_brep", "block_hole_faces", "cylinder_hole",
                             "fillet_block", "sphere_faces", "frustum", "twisted_block",
                             "torus", "hexagonal_prism"}) {
    EXPECT_EQ(RunIn(dir, {draw, "-b", "-f", data + "/" + recipe + ".tcl"}, libs), 0) << recipe;
  }
  auto read = [&](const char* f) {
    std::ifstream in(dir + "/" + f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  CheckBoxFaces(read("box_faces.igs"));
  CheckBoxBRep(read("box_brep.igs"));
  CheckCylinder(read("cylinder.igs"));
  CheckWedge(read("wedge_brep.igs"), true);
  CheckWedge(read("wedge_faces.igs"), false);
  CheckBlockHole(read("block_hole_brep.igs"), "block_hole_brep.igs", true);
  CheckBlockHole(read("block_hole_faces.igs"), "block_hole_faces.igs", false);
  CheckTube(read("cylinder_hole.igs"));
  CheckFillet(read("fillet_block.igs"));
  CheckSphere(read("sphere_faces.igs"));
  for (const char* f : {"frustum", "twisted_block"}) {
    CheckSplineSided(read((std::string(f) + "_brep.igs").c_str()), true);
    CheckSplineSided(read((std::string(f) + "_faces.igs").c_str()), false);
  }
  CheckTorus(read("torus_brep.igs"), true);
  CheckTorus(read("torus_faces.igs"), false);
  // Clean up the folder.
  for (const char* sub : {"/lib", ""}) {
    const std::string p = dir + sub;
    if (DIR* d = opendir(p.c_str())) {
      while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') unlink((p + "/" + e->d_name).c_str());
      closedir(d);
    }
    rmdir(p.c_str());
  }
}

// ---- hand-made files ----

using iges_test::Entity;

TEST(IgesToQem, LinesAndPointsWithoutHolders) {
  // Two identical lines, another line, two points closer than the file's
  // resolution (1e-6) and a third point.
  std::vector<Entity> e = {
      {110, "110,0.,0.,0.,1.,0.,0.;"}, {110, "110,0.,0.,0.,1.,0.,0.;"},
      {110, "110,0.,1.,0.,1.,1.,0.;"}, {116, "116,5.,5.,5.,0;"},
      {116, "116,5.,5.0000001,5.,0;"}, {116, "116,7.,5.,5.,0;"},
  };
  Conversion r = Convert(Layout(e, Forward(e.size())));
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.out.find("Model has"), std::string::npos);
  EXPECT_NE(r.out.find("\n2 additional curves added \n2 additional points added \n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(CountLines(r.mod, "define line"), 2);
  EXPECT_EQ(CountLines(r.mod, "define point"), 2);
}

// One trimmed face bounded by four lines: 144 -> 142 -> 102 -> 110s.
std::vector<Entity> TrimmedSquare(int n_bounds = 1, int n_sides = 4) {
  std::vector<Entity> e = {
      {144, n_bounds == 1 ? "144,@6,1,0,@1;" : "144,@6,1,1,@1,@1;"},
      {142, "142,0,@6,0,@2,2;"},
      {102, n_sides == 4 ? "102,4,@3,@4,@5,@7;" : "102,5,@3,@4,@5,@7,@8;"},
      {110, "110,0.,0.,0.,1.,0.,0.;"},
      {110, "110,1.,0.,0.,1.,1.,0.;"},
      {110, "110,1.,1.,0.,0.,1.,0.;"},
      {108, "108,0.,0.,1.,0.,0,0.,0.,0.,0.;"},
      {110, "110,0.,1.,0.,0.,0.,0.;"},
      {110, "110,0.,1.,0.,0.,0.5,0.;"},
  };
  if (n_sides == 4) e.pop_back();
  return e;
}

TEST(IgesToQem, TrimmedSurfaceInEitherOrder) {
  for (bool parents_first : {true, false}) {
    auto e = TrimmedSquare();
    Conversion r = Convert(Layout(e, parents_first ? Forward(e.size()) : Backward(e.size())));
    EXPECT_EQ(r.result, 1);
    EXPECT_NE(r.out.find("Model has 0 volumes\nModel has 1 additional faces \n"),
              std::string::npos)
        << parents_first << r.out;
    EXPECT_EQ(CountLines(r.mod, "define patch"), 1) << parents_first;
    EXPECT_EQ(CountLines(r.mod, "define line"), 4) << parents_first;
  }
}

TEST(IgesToQem, TrimmedSurfaceMessages) {
  struct Case {
    std::vector<Entity> ents;
    const char* message;
  };
  auto no_comp = TrimmedSquare();
  no_comp[1].params = "142,0,@6,0,@3,2;";  // a line, not a composite curve
  auto no_cos = TrimmedSquare();
  no_cos[0].params = "144,@6,1,0,@3;";
  const Case cases[] = {
      {TrimmedSquare(2), "Currently can only deal with trimmedsurfaces with 1 boundary\n"},
      {no_cos, "Currently can only deal with curves ona param surface for a boundary\n"},
      {no_comp, "Currently can only deal with a comp curveboundary\n"},
      {TrimmedSquare(1, 5), "Currently can only deal with 3 or 4 edges ona surface\n"},
  };
  for (const Case& c : cases) {
    Conversion r = Convert(Layout(c.ents, Forward(c.ents.size())));
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.message << r.out;
    EXPECT_EQ(CountLines(r.mod, "define patch"), 0) << c.message;
  }
}

// A one-face solid: a unit square loop of four edges on a bilinear
// B-spline plane; the order lists 186, 514, 510, 508, 504, 502, surface,
// lines (parents first) or the reverse.
std::vector<Entity> SquareSolid(int face_orient, int n_edges = 4) {
  const double px[5] = {0, 1, 1, 0.5, 0}, py[5] = {0, 0, 1, 1.5, 1};
  const int nv = n_edges;
  std::string verts = "502," + std::to_string(nv);
  for (int i = 0; i < nv; ++i)
    verts += "," + std::to_string(px[i]) + "," + std::to_string(py[i]) + ",0.";
  std::string edges = "504," + std::to_string(nv);
  std::string loop = "508," + std::to_string(nv);
  for (int i = 0; i < nv; ++i) {
    edges += ",@" + std::to_string(7 + i) + ",@5," + std::to_string(i + 1) + ",@5," +
             std::to_string((i + 1) % nv + 1);
    loop += ",0,@4," + std::to_string(i + 1) + ",1,0";
  }
  std::vector<Entity> e = {
      {186, "186,@1,1,0;"},
      {514, "514,1,@2," + std::to_string(face_orient) + ";"},
      {510, "510,@6,1,1,@3;"},
      {508, loop + ";"},
      {504, edges + ";"},
      {502, verts + ";"},
      {128, "128,1,1,1,1,0,0,1,0,0,0.,0.,1.,1.,0.,0.,1.,1.,1.,1.,1.,1.,"
            "-1.,-1.,0.,2.,-1.,0.,-1.,2.,0.,2.,2.,0.,0.,1.,0.,1.;"},
  };
  for (int i = 0; i < nv; ++i) {
    const int j = (i + 1) % nv;
    e.push_back({110, "110," + std::to_string(px[i]) + "," + std::to_string(py[i]) + ",0.," +
                          std::to_string(px[j]) + "," + std::to_string(py[j]) + ",0.;"});
  }
  return e;
}

TEST(IgesToQem, SolidFacesTakePartAndFaceNormalsAreReconciled) {
  // The same square face with shell flags 1 and 0, written parents first and
  // children first: one patch of the current material each time, turned
  // opposite ways by the two flags.
  float z[2][2];
  for (int flag = 0; flag < 2; ++flag) {
    for (bool parents_first : {true, false}) {
      Hooked h;
      mat_group = 4;
      auto e = SquareSolid(flag);
      Conversion r = Convert(Layout(e, parents_first ? Forward(e.size()) : Backward(e.size())));
      EXPECT_NE(r.out.find("Model has 1 volumes\n"), std::string::npos) << r.out;
      EXPECT_EQ(r.out.find("Could not reconcile"), std::string::npos) << r.out;
      ASSERT_EQ(hooked_patches.size(), 1u);
      EXPECT_EQ(hooked_materials[0], 4);
      EXPECT_EQ(CountLines(r.mod, "define line"), 4);
      z[flag][parents_first] = hooked_normals[0].z;
    }
  }
  mat_group = 1;
  EXPECT_GT(std::fabs(z[0][0]), 0.5f);
  EXPECT_EQ(z[0][0] > 0, z[0][1] > 0);
  EXPECT_EQ(z[1][0] > 0, z[1][1] > 0);
  EXPECT_NE(z[0][0] > 0, z[1][0] > 0);
  // The surface's normal is u x v = +z: with the flag 1 the face normal is
  // +z and the patch faces against it, as on a plane.
  EXPECT_LT(z[1][0], 0.0f);
}

// Faces lost to a pointer that goes astray or to an entity the reader
// skipped are named with their entity and directory entry, and every such
// warning also reaches the warning hook (the modeller's message list).
std::vector<std::string> warnings;
void NoteWarning(const char* text) { warnings.push_back(text); }

TEST(IgesToQem, FacesLostToBadPointersOrSkippedEntitiesAreNamed) {
  struct Case {
    const char* what;
    int entity;          // which entity of the solid is spoilt
    const char* params;  // its parameters then
    std::vector<const char*> said;
  };
  // The solid's entities lie in list order: the face is directory entry 5,
  // its loop 7.
  const Case cases[] = {
      {"shell's face pointer out of range", 1, "514,1,999,1;",
       {"t.igs: shell (entity 514, directory entry 3): its face 1 points to a directory entry "
        "outside the directory of 11 entries: that face is lost",
        "t.igs: face (entity 510, directory entry 5) left out: no shell of a solid points to it"}},
      {"solid's shell pointer out of range", 0, "186,4001,1,0;",
       {"t.igs: solid (entity 186, directory entry 1): its shell 1 points to a directory "
        "entry outside the directory of 11 entries: the shell's faces are lost",
        "t.igs: face (entity 510, directory entry 5) left out: no shell of a solid points to it"}},
      {"shell pointing at a line", 1, "514,1,15,1;",
       {"its face 1 points to entity 110, directory entry 15, which is no face: that face is "
        "lost"}},
      {"face skipped", 2, "510,13,-4,1,7;",
       {"t.igs: record ",
        "its face 1 points to entity 510, directory entry 5, which could not be read: that face "
        "is lost"}},
      {"loop skipped", 3, "508,-2;",
       {"t.igs: record ",
        "t.igs: face (entity 510, directory entry 5) left out: its loop points to entity 508, "
        "directory entry 7, which could not be read"}},
      {"surface skipped", 6, "128,-1,1,1,1,0,0,1,0,0;",
       {"t.igs: record ",
        "t.igs: face (entity 510, directory entry 5) left out: its surface (entity 128, "
        "directory entry 13) could not be read"}},
      {"edge list skipped", 4, "504,-1;",
       {"t.igs: record ",
        "t.igs: face (entity 510, directory entry 5) left out: a side of it has no curve"}},
  };
  qem_warning_hook = NoteWarning;
  for (const Case& c : cases) {
    warnings.clear();
    auto e = SquareSolid(1);
    e[size_t(c.entity)].params = c.params;
    Conversion r = Convert(Layout(e, Forward(e.size())));
    EXPECT_EQ(r.result, 1) << c.what;
    EXPECT_EQ(CountLines(r.mod, "define patch"), 0) << c.what;
    for (const char* text : c.said) {
      EXPECT_NE(r.out.find(text), std::string::npos) << c.what << "\n" << text << "\n" << r.out;
      bool hooked = false;
      for (const std::string& w : warnings) hooked = hooked || w.find(text) != std::string::npos;
      EXPECT_TRUE(hooked) << c.what << ": " << text;
    }
    EXPECT_NE(r.out.find("t.igs: none of its 1 faces could be made"), std::string::npos)
        << c.what << r.out;
    for (const std::string& w : warnings) EXPECT_EQ(w.find('\n'), std::string::npos) << w;
  }
  qem_warning_hook = nullptr;
}

TEST(IgesToQem, FiveEdgeLoopGivesCurvesOnly) {
  auto e = SquareSolid(1, 5);
  Conversion r = Convert(Layout(e, Forward(e.size())));
  EXPECT_NE(r.out.find("5 edges in loop.\nExtracting curves of surface.\n"), std::string::npos)
      << r.out;
  EXPECT_EQ(CountLines(r.mod, "define patch"), 0);
  EXPECT_EQ(CountLines(r.mod, "define line"), 5);
  EXPECT_EQ(CountLines(r.mod, "define point"), 5);
}

TEST(IgesToQem, FaceWithoutAPatchSurfaceIsTurnedByItsLoop) {
  // On a plane, which makes no object, the loop's direction stands for the
  // surface normal: the loop runs counterclockwise about +z, so with the
  // shell's flag 1 the face normal is +z and the patch faces -z; flag 0
  // turns both over.
  for (int flag : {0, 1}) {
    Hooked h;
    auto e = SquareSolid(flag);
    e[6] = {108, "108,0.,0.,1.,0.,0,0.,0.,0.,0.;"};
    Conversion r = Convert(Layout(e, Forward(e.size())));
    EXPECT_EQ(CountLines(r.mod, "define patch"), 1);
    EXPECT_EQ(r.out.find("Could not reconcile"), std::string::npos) << r.out;
    ASSERT_EQ(hooked_normals.size(), 1u);
    EXPECT_NEAR(hooked_normals[0].z, flag == 1 ? -1.0f : 1.0f, 1e-5f) << flag;
  }
}

TEST(IgesToQem, AnsysMaterialGroups) {
  // A 5004 table whose second attribute is 3, before the solid.
  const std::string table = "322,6HMATGRP,5004,2,1,1,1,7,1,1,1,3;";
  // The table's handler is registered by the first "ANSYS" file and stays
  // registered for the rest of the run.
  IgesRegisterHandler(322, nullptr, nullptr);
  const std::pair<const char*, int> runs[] = {{"ansys", 1}, {"ANSYS", 3}, {"HANDS", 3}};
  for (auto [system, expected] : runs) {
    Hooked h;
    mat_group = 1;
    auto e = SquareSolid(1);
    e.insert(e.begin(), Entity{322, table, 0, 1});
    // Entity ids moved by one: renumber the "@k" references.
    for (auto& ent : e) {
      std::string p;
      for (size_t i = 0; i < ent.params.size(); ++i) {
        p += ent.params[i];
        if (ent.params[i] == '@') {
          size_t j = i + 1;
          int id = 0;
          while (j < ent.params.size() && std::isdigit(static_cast<unsigned char>(ent.params[j])))
            id = id * 10 + (ent.params[j++] - '0');
          p += std::to_string(id + 1);
          i = j - 1;
        }
      }
      ent.params = p;
    }
    std::string global = iges_test::DefaultGlobal();
    global.replace(global.find("5HHANDS"), 7, std::string("5H") + system);
    // Each run starts from material group 1.
    Conversion r = Convert(Layout(e, Forward(e.size()), global));
    ASSERT_EQ(hooked_materials.size(), 1u) << r.out;
    EXPECT_EQ(hooked_materials[0], expected) << system;
  }
  mat_group = 1;
}

TEST(IgesToQem, CurveCallbacks) {
  // Degree-1 B-spline of five control points: one line, end to end.
  Conversion r = Convert(Layout(
      {{126, "126,4,1,0,0,1,0,0.,0.,1.,2.,3.,4.,4.,1.,1.,1.,1.,1.,"
             "0.,0.,0.,1.,0.,0.,2.,1.,0.,3.,0.,0.,4.,0.,0.,0.,4.,0.,0.,1.;"}},
      {0}));
  auto lines = Entries(r.mod, "define line");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0][0][0], 0, 1e-6);
  EXPECT_NEAR(lines[0][1][0], 4, 1e-6);
  EXPECT_NEAR(lines[0][1][1], 0, 1e-6);

  // A cubic of another form with k = 4: 13 samples, 12 segments.
  r = Convert(Layout({{126, "126,4,3,0,0,1,0,0.,0.,0.,0.,0.5,1.,1.,1.,1.,1.,1.,1.,1.,1.,"
                            "0.,0.,0.,1.,2.,0.,2.,-1.,0.,3.,1.,0.,4.,0.,1.,0.,1.,0.,0.,1.;"}},
                     {0}));
  auto curves = Entries(r.mod, "define curve");
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_EQ(curves[0].size(), 13u);

  // A rational half circle (form 2): no short arc, the half circle instead.
  r = Convert(Layout(
      {{126, "126,4,2,0,0,0,0,0.,0.,0.,0.5,0.5,1.,1.,1.,1.,0.70710678,1.,0.70710678,1.,"
             "1.,0.,0.,1.,1.,0.,0.,1.,0.,-1.,1.,0.,-1.,0.,0.,0.,1.,0.,0.,1.;",
        0, 2}},
      {0}));
  EXPECT_NE(r.out.find("Arc not created: 180 degree arc?\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Straight line created instead!"), std::string::npos);
  auto half = Entries(r.mod, "define curve");
  ASSERT_EQ(half.size(), 1u);
  for (const auto& q : half[0])
    EXPECT_NEAR(std::hypot(q[0], q[1]), 1, 1e-4) << q[0] << " " << q[1];
  // Ends and centre offered as points.
  EXPECT_EQ(CountLines(r.mod, "define point"), 3);

  // A closed rational circle of radius 2 about (1,1): a closed arc from
  // its first point, and its first point and centre as points.
  {
    std::string c = "126,8,2,0,1,0,0,0.,0.,0.,0.25,0.25,0.5,0.5,0.75,0.75,1.,1.,1.";
    const double w = 0.70710678118654752;
    for (int i = 0; i < 9; ++i) c += "," + std::to_string(i % 2 ? w : 1.0);
    const double px[9] = {3, 3, 1, -1, -1, -1, 1, 3, 3}, py[9] = {1, 3, 3, 3, 1, -1, -1, -1, 1};
    for (int i = 0; i < 9; ++i) c += "," + std::to_string(px[i]) + "," + std::to_string(py[i]) + ",0.";
    c += ",0.,1.,0.,0.,1.;";
    r = Convert(Layout({{126, c, 0, 2}}, {0}));
    auto arcs = Entries(r.mod, "define arc");
    ASSERT_EQ(arcs.size(), 1u) << r.out;
    EXPECT_NE(r.mod.find("{ closed 1 }"), std::string::npos);
    EXPECT_NEAR(arcs[0][0][0], 3, 1e-5);
    EXPECT_NEAR(arcs[0][2][0], 1, 1e-5);  // the centre
    EXPECT_NEAR(arcs[0][2][1], 1, 1e-5);
    auto points = Entries(r.mod, "define point");
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[1][0][0], 1, 1e-5);
    EXPECT_NEAR(points[1][0][1], 1, 1e-5);
  }

  // Three parametric spline segments: three curves.
  r = Convert(Layout({{112, "112,3,2,3,3,0.,1.,2.,3.,"
                            "0.,1.,0.,0.,0.,0.,0.,0.,0.,0.,0.,0.,"
                            "1.,1.,0.,0.,0.,1.,0.,0.,0.,0.,0.,0.,"
                            "2.,1.,0.,0.,1.,0.,0.,0.,0.,0.,0.,0.,"
                            "3.,0.,0.,0.,1.,0.,0.,0.,0.,0.,0.,0.;"}},  // terminal set
                     {0}));
  EXPECT_EQ(CountLines(r.mod, "define curve"), 3) << r.mod;
}

TEST(IgesToQem, ArcFlags) {
  // Centre (0,0), start (1,0), counter-clockwise to a quarter turn on, to
  // three quarters on, all the way round, and half a turn on.
  struct Case {
    const char* params;
    const char* entry;  // how the model file writes it
    const char* tail;
    double ex, ey;      // second point of the entry
  };
  const Case cases[] = {
      {"100,0.,0.,0.,1.,0.,0.,1.;", "define arc", "}}\n", 0, 1},
      {"100,0.,0.,0.,1.,0.,0.,-1.;", "define arc", "}} { bigarc 1 }", 0, -1},
      {"100,0.,0.,0.,1.,0.,1.,0.;", "define arc", "}} { closed 1 }", 0, 1},
  };
  for (const Case& c : cases) {
    Conversion r = Convert(Layout({{100, c.params}}, {0}));
    auto arcs = Entries(r.mod, c.entry);
    ASSERT_EQ(arcs.size(), 1u) << c.params << r.out;
    ASSERT_EQ(arcs[0].size(), 3u);  // start, end (or a quarter turn on), centre
    EXPECT_NEAR(arcs[0][0][0], 1, 1e-5);
    EXPECT_NEAR(arcs[0][1][0], c.ex, 1e-5) << c.params;
    EXPECT_NEAR(arcs[0][1][1], c.ey, 1e-5) << c.params;
    EXPECT_NEAR(std::hypot(arcs[0][2][0], arcs[0][2][1]), 0, 1e-6);
    EXPECT_NE(r.mod.find(c.tail), std::string::npos) << c.params;
  }
  // A half circle: written through its points, from (1,0) over (0,1) to
  // (-1,0).
  Conversion r = Convert(Layout({{100, "100,0.,0.,0.,1.,0.,-1.,0.;"}}, {0}));
  auto half = Entries(r.mod, "define curve");
  ASSERT_EQ(half.size(), 1u) << r.out;
  const auto& pts = half[0];
  ASSERT_GE(pts.size(), 3u);
  double top = -1;
  for (const auto& q : pts) {
    EXPECT_NEAR(std::hypot(q[0], q[1]), 1, 1e-4);
    top = std::max(top, q[1]);
  }
  EXPECT_NEAR(pts.front()[0], 1, 1e-5);
  EXPECT_NEAR(pts.back()[0], -1, 1e-5);
  EXPECT_NEAR(top, 1, 1e-2);
}

TEST(IgesToQem, SurfaceCallbacks) {
  // A B-spline surface with k1 = 3 and k2 = 5 (degrees 1): a patch of 6
  // points along its first count and 4 along its second.
  std::string p = "128,3,5,1,1,0,0,1,0,0,0.,0.,1.,2.,3.,3.,0.,0.,1.,2.,3.,4.,5.,5.";
  for (int i = 0; i < 24; ++i) p += ",1.";
  for (int i = 0; i <= 5; ++i)
    for (int j = 0; j <= 3; ++j) p += "," + std::to_string(j) + "," + std::to_string(i) + ",0.";
  p += ",0.,3.,0.,5.;";
  Hooked h;
  Conversion r = Convert(Layout({{128, p}}, {0}));
  EXPECT_EQ(scratch_grids, (std::vector<std::pair<int, int>>{{5, 3}})) << r.out;
  // A surface alone is no part of the model.
  EXPECT_EQ(CountLines(r.mod, "define patch"), 0);

  // Two identical surfaces: the second is the first.
  r = Convert(Layout({{128, p}, {128, p}}, {0, 1}));
  EXPECT_EQ(scratch_grids.size(), 1u);

  // A bounded plane says so once; an unbounded one says nothing; a
  // revolution of an arc is refused.
  r = Convert(Layout({{108, "108,0.,0.,1.,0.,0,0.,0.,0.,0.;", 0, 1},
                      {108, "108,0.,0.,1.,0.,0,0.,0.,0.,0.;", 0, 0},
                      {110, "110,0.,0.,0.,0.,0.,1.;"},
                      {100, "100,0.,0.,0.,1.,0.,0.,1.;"},
                      {120, "120,@2,@3,0.,6.28;"}},
                     Forward(5)));
  EXPECT_EQ(Count(r.out, "Ignored bounded plane\n"), 1);
  EXPECT_NE(r.out.find("currently can only revolve lines : \n"), std::string::npos);

  // A parametric spline surface of one patch: a 5 x 5 patch.
  std::string q = "114,3,1,1,1,0.,1.,0.,1.";
  const char* x[16] = {"0.", "1.", "0.", "0.", "0.", "0.", "0.", "0.",
                       "0.", "0.", "0.", "0.", "0.", "0.", "0.", "0."};
  for (int d = 0; d < 3; ++d)
    for (int k = 0; k < 16; ++k) q += std::string(",") + (d == 0 ? x[k] : d == 1 && k == 4 ? "1." : "0.");
  for (int k = 0; k < 48 * 7; ++k) q += ",0.";
  q += ";";
  r = Convert(Layout({{114, q}}, {0}));
  EXPECT_EQ(scratch_grids, (std::vector<std::pair<int, int>>{{4, 4}})) << r.out;
}

TEST(IgesToQem, ProgressLine) {
  testing::internal::CaptureStdout();
  print_echo = 1;
  echo_file = nullptr;
  ShowProg(nullptr, 50);
  ShowProg(nullptr, 0);
  ShowProg(nullptr, 100);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "*************************    |         |         |\n"
            "         |         |         |         |         |\n"
            "**************************************************\n");
}

// ---- files not readable as IGES, and hostile entities ----

TEST(IgesToQem, FilesNotReadableAsIgesWriteNothing) {
  const std::vector<Entity> good = {{110, "110,0.,0.,0.,1.,0.,0.;"}};
  const std::string file = iges_test::File(good);
  auto without = [&](char section) {
    std::string out;
    std::istringstream in(file);
    for (std::string l; std::getline(in, l);)
      if (l.size() < 73 || l[72] != section) out += l + "\n";
    return out;
  };
  std::string shortened;
  {
    std::istringstream in(file);
    for (std::string l; std::getline(in, l);) {
      while (!l.empty() && l.back() == ' ') l.pop_back();
      shortened += l.substr(0, 60) + "\n";
    }
  }
  std::string cut;  // up to the first parameter record, without the rest
  {
    std::istringstream in(file);
    for (std::string l; std::getline(in, l);) {
      cut += l + "\n";
      if (l.size() > 72 && l[72] == 'P') break;
    }
  }
  struct Case {
    const char* what;
    std::string text;
    const char* problem;
  };
  const Case cases[] = {
      {"empty", "", "no complete record"},
      {"text", "hello\n", "no complete record"},
      {"short lines", shortened, "no start or global section"},
      {"bad global", iges_test::File(good, "X;"), "bad global section"},
      {"no directory", without('D'), "no directory section"},
      {"no parameters", without('P'), "no parameter section"},
      {"cut after the first parameter record", cut, "no section letter"},
  };
  for (const Case& c : cases) {
    Conversion r = Convert(c.text, "bad.igs");
    EXPECT_EQ(r.result, 0) << c.what;
    EXPECT_TRUE(r.mod.empty()) << c.what;
    EXPECT_NE(r.out.find("bad.igs: not readable as IGES: "), std::string::npos) << c.what << r.out;
    EXPECT_NE(r.out.find(c.problem), std::string::npos) << c.what << r.out;
    EXPECT_EQ(r.out.find("additional"), std::string::npos) << c.what;
  }
}

TEST(IgesToQem, HostileEntitiesAreSkippedWithOneMessage) {
  // Each bad entity is followed by a good line, which still arrives.
  struct Case {
    const char* what;
    Entity bad;
    const char* problem;  // nullptr: no message, the entity passes
  };
  const Case cases[] = {
      {"negative count", {102, "102,-3,1,1;"}, "negative curve count"},
      {"huge count", {502, "502,1000000000,0.,0.,0.;"}, "larger than the file holds"},
      {"huge B-spline", {126, "126,1000000000,3,0,0,1,0,0.;"}, "larger than the file holds"},
      {"Hollerith 99999", {322, "322,99999Habc,5004,0;", 0, 1}, "skipped"},
      {"undefined matrix", {110, "110,0.,0.,0.,0.,0.,5.;", 99}, "matrix 99"},
      {"pointer past the directory", {102, "102,2,77,3;"}, nullptr},
      {"loop into nothing", {508, "508,1,0,4001,1,1,0;"}, nullptr},
      {"edge with bad vertex index", {504, "504,1,3,5,-7,5,900;"}, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<Entity> e = {c.bad, {110, "110,0.,0.,0.,1.,0.,0.;"}, {116, "116,4.,4.,4.,0;"}};
    Conversion r = Convert(iges_test::File(e), "h.igs");
    EXPECT_EQ(r.result, 1) << c.what;
    if (c.problem) {
      EXPECT_EQ(Count(r.out, "h.igs: record "), 1) << c.what << r.out;
      EXPECT_NE(r.out.find(c.problem), std::string::npos) << c.what << r.out;
    } else {
      EXPECT_EQ(r.out.find("h.igs: record "), std::string::npos) << c.what << r.out;
    }
    EXPECT_EQ(CountLines(r.mod, "define line"), 1) << c.what << r.out;
  }
}

TEST(IgesToQem, HoldersWithAbsentParts) {
  // A solid whose shell, face and loop point at nothing, and a face list
  // naming lines and points where holders belong: the solid step passes
  // over them and the curve and point steps still run.
  std::vector<Entity> e = {
      {186, "186,@1,1,1,@2,0;"},      // shell, void shell that is a line
      {514, "514,2,@3,1,@2,1;"},      // a face and a line as faces
      {510, "510,@4,2,1,@2,@3;"},     // surface a point; loops a line and itself
      {110, "110,0.,0.,0.,1.,0.,0.;"},
      {116, "116,3.,3.,3.,0;"},
  };
  e[2].params = "510,@4,2,1,@3,@2;";
  Conversion r = Convert(Layout(e, Forward(e.size())));
  EXPECT_EQ(r.result, 1);
  EXPECT_NE(r.out.find("Model has 1 volumes\n"), std::string::npos) << r.out;
  EXPECT_EQ(CountLines(r.mod, "define line"), 1);
  EXPECT_EQ(CountLines(r.mod, "define point"), 1);
}

// ---- holders ----

OdcObject New(OdcClassRec* c, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0, OdcArg a4 = 0,
              OdcArg a5 = 0) {
  return static_cast<OdcObject>(OdcSendFactoryMsg(c, "new", a1, a2, a3, a4, a5));
}

TEST(IgesHolders, TopologyListGrowsAndAnswersNilOutside) {
  OdcObject top = New(IgesTopologyClass);
  std::vector<OdcObject> made;
  for (int i = 0; i < 101; ++i) {
    double x = i;
    made.push_back(New(IgesVertexClass, 1, OdcPtrArg(&x), OdcPtrArg(&x), OdcPtrArg(&x)));
    EXPECT_EQ(OdcSendMsg(top, "addObject", made.back()), i);
  }
  EXPECT_EQ(OdcSendMsg(top, "getNumberOfObjects"), 101);
  for (int i = 0; i < 101; ++i) EXPECT_EQ(OdcSendMsg(top, "getObject", i), OdcReturnVal(made[i]));
  EXPECT_EQ(OdcSendMsg(top, "getObject", -1), 0);
  EXPECT_EQ(OdcSendMsg(top, "getObject", 101), 0);
  OdcSendMsg(top, "free");
  // The list does not own its holders.
  double x = -1, y = -1, z = -1;
  EXPECT_NE(OdcSendMsg(made[100], "getVertex", 0, OdcPtrArg(&x), OdcPtrArg(&y), OdcPtrArg(&z)),
            0);
  EXPECT_EQ(x, 100.0);
  for (OdcObject h : made) OdcSendMsg(h, "free");
}

TEST(IgesHolders, GettersCopyAndCheckTheirIndex) {
  std::vector<double> xs = {1, 2}, ys = {3, 4}, zs = {5, 6};
  OdcObject v = New(IgesVertexClass, 2, OdcPtrArg(xs.data()), OdcPtrArg(ys.data()),
                    OdcPtrArg(zs.data()));
  xs.assign(2, 0);  // the holder kept its own copy
  double x = 0, y = 0, z = 0;
  OdcSendMsg(v, "getVertex", 1, OdcPtrArg(&x), OdcPtrArg(&y), OdcPtrArg(&z));
  EXPECT_EQ(x, 2);
  EXPECT_EQ(z, 6);
  EXPECT_EQ(OdcSendMsg(v, "getVertex", 2, OdcPtrArg(&x), OdcPtrArg(&y), OdcPtrArg(&z)), 0);
  EXPECT_EQ(OdcSendMsg(v, "getVertex", -5, OdcPtrArg(&x), OdcPtrArg(&y), OdcPtrArg(&z)), 0);

  OdcObject loops[2] = {v, v};
  OdcObject face = New(IgesFaceClass, 2, OdcPtrArg(loops), 0, 1);
  OdcObject s = 1, l = 0;
  int outer = -1;
  OdcSendMsg(face, "getLoop", 0, OdcPtrArg(&s), OdcPtrArg(&l), OdcPtrArg(&outer));
  EXPECT_EQ(outer, 1);
  EXPECT_EQ(s, 0u);
  EXPECT_EQ(l, v);
  OdcSendMsg(face, "getLoop", 1, OdcPtrArg(&s), OdcPtrArg(&l), OdcPtrArg(&outer));
  EXPECT_EQ(outer, 0);
  EXPECT_EQ(OdcSendMsg(face, "getLoop", 2, OdcPtrArg(&s), OdcPtrArg(&l), OdcPtrArg(&outer)), 0);
  EXPECT_EQ(l, 0u);

  OdcObject curves[1] = {v};
  OdcObject verts[2] = {v, v};
  int idx[2] = {0, 1};
  OdcObject edge = New(IgesEdgeClass, 1, OdcPtrArg(curves), OdcPtrArg(verts), OdcPtrArg(idx));
  OdcObject c = 0, vv[2] = {0, 0};
  int ii[2] = {-9, -9};
  EXPECT_NE(OdcSendMsg(edge, "getEdge", 0, OdcPtrArg(&c), OdcPtrArg(vv), OdcPtrArg(ii)), 0);
  EXPECT_EQ(ii[1], 1);
  EXPECT_EQ(OdcSendMsg(edge, "getEdge", 1, OdcPtrArg(&c), OdcPtrArg(vv), OdcPtrArg(ii)), 0);
  EXPECT_EQ(c, 0u);
  for (OdcObject h : {edge, face, v}) OdcSendMsg(h, "free");
}

}  // namespace
