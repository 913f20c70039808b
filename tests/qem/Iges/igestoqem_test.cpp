// The conversion of IGES files into models: the callbacks, the holders
// built after the parse, the assembly steps, the driver's messages and the
// written model, on hand-made files and on files of a CAD writer.
#include <array>
#include <cctype>
#include <cmath>
#include <set>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "qem/Gobj/bzapatch.h"
#include "qem/Gobj/plnpatch.h"
#include "qem/Gobj/splpatch.h"
#include "qem/Iges/igesholder.h"
#include "iges_testing.h"
#include "qem/Iges/igestoqem.h"

namespace {

struct Conversion {
  int result;
  std::string out;  // what the conversion printed
  std::string mod;  // the model file written
};

Conversion Convert(const std::string& text, const char* name = "t.igs") {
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

void Hook(OdcObject model) {
  hooked_patches.clear();
  hooked_materials.clear();
  OdcObject* items = OdcPtrResult<OdcObject>(OdcSendMsg(model, "itemList"));
  for (OdcObject* it = items; it && *it; ++it) {
    if (IgesIsKind(*it, SplPatchClass) || IgesIsKind(*it, BzaPatchClass) ||
        IgesIsKind(*it, PlnPatchClass)) {
      hooked_patches.push_back(*it);
      hooked_materials.push_back(static_cast<int>(OdcSendMsg(*it, "getMaterial")));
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

TEST(IgesToQem, CadWriterBoxInFacesMode) {
  Conversion r = Convert(ReadData("box_faces.igs"));
  EXPECT_EQ(r.result, 1);
  EXPECT_NE(r.out.find("Model has 0 volumes\n"), std::string::npos);
  EXPECT_NE(r.out.find("Model has 6 additional faces \n"), std::string::npos);
  ExpectBoxFaces(r.mod);
  // The twelve edges once each.
  EXPECT_EQ(CountLines(r.mod, "define line"), 12);
}

TEST(IgesToQem, CadWriterBoxInBRepMode) {
  Hooked h;
  mat_group = 1;
  Conversion r = Convert(ReadData("box_brep.igs"));
  EXPECT_EQ(r.result, 1);
  EXPECT_NE(r.out.find("Model has 1 volumes\n"), std::string::npos);
  ExpectBoxFaces(r.mod);
  EXPECT_EQ(hooked_materials, std::vector<int>(6, 1));
  EXPECT_EQ(Count(r.out, "Could not reconcile surface normal directions.\n"
                         "Check surface normals manually!\n"),
            6);
  EXPECT_EQ(CountLines(r.mod, "define line"), 12);
}

TEST(IgesToQem, CadWriterCylinder) {
  Conversion r = Convert(ReadData("cylinder.igs"));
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

}  // namespace
