// The 3D solid check of the boundary-surface file: faces turned to face
// out of a closed solid, the open edges of one that does not close.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Utl/utl_echo.h"
#include "qem/Gobj/qemsolid.h"
#include "qem/Gobj/qemwarn.h"
#include "qem_testing.h"

namespace {

// The 2 x 1 x 1.5 box the modeller's windows make from a patch by four
// corners swept by (0, 0, 1.5): bottom and top run about their inward
// normal, the four sides about their outward one.
const char kSweptBox[] =
    "   0.00100000005\n"
    "Surface_0\t2\n1 1 0\n0 0 0\n0 1 0\n2 0 0\n2 1 0\n"
    "Surface_1\t2\n1 1 0\n0 0 0\n0 0 1.5\n2 0 0\n2 0 1.5\n"
    "Surface_2\t2\n1 1 0\n2 0 0\n2 0 1.5\n2 1 0\n2 1 1.5\n"
    "Surface_3\t2\n1 1 0\n2 1 0\n2 1 1.5\n0 1 0\n0 1 1.5\n"
    "Surface_4\t2\n1 1 0\n0 1 0\n0 1 1.5\n0 0 0\n0 0 1.5\n"
    "Surface_5\t2\n1 1 0\n0 1 1.5\n0 0 1.5\n2 1 1.5\n2 0 1.5\n"
    "END   -1\n";

std::vector<std::string> said;
void Note(const char* text) { said.push_back(text); }

struct Written {
  std::string file;
  std::vector<std::string> said;
};

Written Write(const std::string& text) {
  said.clear();
  print_echo = 0;
  qem_warning_hook = Note;
  Written w;
  w.file = qt::written([&](FILE* f) { EXPECT_TRUE(qem_write_solid_file(f, text)); });
  qem_warning_hook = nullptr;
  print_echo = 1;
  w.said = said;
  return w;
}

// The volume the boundaries of the quadrilateral records enclose, each
// face's boundary (0,0) (0,1) (1,1) (1,0) split into two triangles.
double Volume(const std::string& dat) {
  double v = 0;
  size_t at = 0;
  while ((at = dat.find("\t2\n1 1 0\n", at)) != std::string::npos) {
    double p[4][3];
    const char* s = dat.c_str() + at + 8;
    for (auto& q : p) {
      int used = 0;
      EXPECT_EQ(std::sscanf(s, "%lf %lf %lf%n", &q[0], &q[1], &q[2], &used), 3);
      s += used;
    }
    const int loop[4] = {0, 2, 3, 1};  // grid points (0,0) (0,1) (1,1) (1,0)
    for (int t = 1; t < 3; ++t) {
      const double* a = p[loop[0]];
      const double* b = p[loop[t]];
      const double* c = p[loop[t + 1]];
      v += (a[0] * (b[1] * c[2] - b[2] * c[1]) + a[1] * (b[2] * c[0] - b[0] * c[2]) +
            a[2] * (b[0] * c[1] - b[1] * c[0])) / 6;
    }
    at += 8;
  }
  return v;
}

TEST(QemSolidFile, ClosedSolidIsWrittenFacingOutWhicheverWayItsFacesRan) {
  EXPECT_GT(std::fabs(Volume(kSweptBox) - 3.0), 0.5);  // as built, two faces against the rest
  Written w = Write(kSweptBox);
  EXPECT_NEAR(Volume(w.file), 3.0, 1e-9) << w.file;
  ASSERT_EQ(w.said.size(), 1u);
  EXPECT_EQ(w.said[0], "Surface_0, Surface_5 faced into the solid: written turned to face out");
  // The other records are as they were; the bottom with its directions
  // exchanged.
  EXPECT_NE(w.file.find("Surface_1\t2\n1 1 0\n0 0 0\n0 0 1.5\n2 0 0\n2 0 1.5\n"),
            std::string::npos);
  EXPECT_NE(w.file.find("Surface_0\t2\n1 1 0\n               0                0                0\n"
                        "               2                0                0\n"),
            std::string::npos)
      << w.file;
  // Written again, nothing is turned.
  Written again = Write(w.file);
  EXPECT_EQ(again.file, w.file);
  EXPECT_TRUE(again.said.empty());
}

TEST(QemSolidFile, OpenSolidNamesItsOpenEdges) {
  // The box without its top: four open edges at z = 1.5, of the sides.
  std::string open = kSweptBox;
  open.erase(open.find("Surface_5"), open.find("END") - open.find("Surface_5"));
  Written w = Write(open);
  ASSERT_GE(w.said.size(), 5u);
  EXPECT_EQ(w.said[w.said.size() - 5], "The faces do not close a solid: 4 edges are open");
  int named = 0;
  for (const std::string& s : w.said)
    if (s.rfind("open edge from (", 0) == 0 && s.find(", 1.5) to (") != std::string::npos &&
        s.find(") of Surface_") != std::string::npos)
      ++named;
  EXPECT_EQ(named, 4);
  // Its faces are made to agree: the bottom, against the four sides, is
  // turned.
  EXPECT_EQ(w.said[0], "Surface_0 ran against the faces around them: written turned to agree");
}

TEST(QemSolidFile, SideSplitInTwoStillCloses) {
  // A 2 x 1 x 1 box whose side y = 0 is two faces meeting at x = 1: the
  // bottom's and the top's long edges meet the point between them. The top
  // runs the wrong way.
  const char* box =
      "0.001\n"
      "bottom\t1\n4\n0 0 0\n0 1 0\n2 1 0\n2 0 0\n"
      "top\t1\n4\n0 0 1\n0 1 1\n2 1 1\n2 0 1\n"
      "left\t1\n4\n0 0 0\n1 0 0\n1 0 1\n0 0 1\n"
      "right\t1\n4\n1 0 0\n2 0 0\n2 0 1\n1 0 1\n"
      "back\t1\n4\n0 1 0\n0 1 1\n2 1 1\n2 1 0\n"
      "west\t1\n4\n0 0 0\n0 0 1\n0 1 1\n0 1 0\n"
      "east\t1\n4\n2 0 0\n2 1 0\n2 1 1\n2 0 1\n"
      "END   -1\n";
  Written w = Write(box);
  EXPECT_EQ(w.said, std::vector<std::string>{"top faced into the solid: written turned to face out"});
}

TEST(QemSolidFile, TextItCannotReadIsWrittenAsItIs) {
  for (const char* text : {"0.001\nq\t2\n2000000000 2000000000 0\n0 0 0\nEND   -1\n",
                           "0.001\np\t1\n-3\nEND   -1\n", "0.001\nx\t12\nEND   -1\n",
                           "0.001\np\t1\n4\n0 0 0\n1 0 0\n"}) {
    Written w = Write(text);
    EXPECT_EQ(w.file, text);
    EXPECT_TRUE(w.said.empty());
  }
}

TEST(QemSolidFile, PlanarAndTriangularRecordsTurn) {
  // A tetrahedron of four triangles given as two planar polygons and two
  // triangular patches, one of each running the wrong way.
  const char* tet =
      "0.001\n"
      "a\t1\n3\n0 0 0\n0 1 0\n1 0 0\n"  // bottom, outward (-z)
      "b\t1\n3\n0 0 0\n0 1 0\n0 0 1\n"  // x = 0, inward (+x): wrong
      "c\t3\n0\n0 0 0\n0 0 0.333333333\n0 0 0.666666667\n0 0 1\n"
      "0.333333333 0 0\n0.333333333 0 0.333333333\n0.333333333 0 0.666666667\n"
      "0.666666667 0 0\n0.666666667 0 0.333333333\n1 0 0\n"  // y = 0, inward (+y): wrong
      "d\t3\n0\n1 0 0\n0.666666667 0.333333333 0\n0.333333333 0.666666667 0\n0 1 0\n"
      "0.666666667 0 0.333333333\n0.333333333 0.333333333 0.333333333\n0 0.666666667 0.333333333\n"
      "0.333333333 0 0.666666667\n0 0.333333333 0.666666667\n0 0 1\n"  // slope, outward
      "END   -1\n";
  Written w = Write(tet);
  ASSERT_EQ(w.said.size(), 1u) << w.file;
  EXPECT_EQ(w.said[0], "b, c faced into the solid: written turned to face out");
  EXPECT_NE(w.file.find("b\t1\n3\n               0                0                1\n"
                        "               0                1                0\n"),
            std::string::npos)
      << w.file;
  EXPECT_TRUE(Write(w.file).said.empty()) << Write(w.file).file;
}

}  // namespace
