// The neutral mesh turned into a model: boundary faces, transitions between
// bricks and tetrahedra, shells, names, the model read back, the ASCII model
// and the files the reader refuses.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "conn_testing.h"

namespace {

// Two unit bricks side by side along x (nodes 1..12).
const char* two_bricks =
    "2 12 12 3\n"
    "1 8 1 2 6 5 3 4 8 7\n"
    "2 8 5 6 10 9 7 8 12 11\n"
    "1 0 0 0\n2 0 1 0\n3 0 0 1\n4 0 1 1\n"
    "5 1 0 0\n6 1 1 0\n7 1 0 1\n8 1 1 1\n"
    "9 2 0 0\n10 2 1 0\n11 2 0 1\n12 2 1 1\n";

const char* one_tet =
    "1 4\n"
    "1 4 1 2 3 4\n"
    "1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n";

// The first brick of two_bricks with tetrahedra on its face x = 1
// (5 6 8 7), apex node 9.
std::string brick_and_tets(bool both) {
  std::string s = both ? "3 9\n" : "2 9\n";
  s += "1 8 1 2 6 5 3 4 8 7\n2 4 5 6 8 9\n";
  if (both) s += "3 4 5 8 7 9\n";
  s += "1 0 0 0\n2 0 1 0\n3 0 0 1\n4 0 1 1\n5 1 0 0\n6 1 1 0\n7 1 0 1\n8 1 1 1\n9 2 0.5 0.5\n";
  return s;
}

struct Case {
  const char* what;
  std::string conn;
  int faces, edges, nodes;
  double volume;  // 0: not checked
  bool shell;
};

TEST(ConnToShell, CountsNamesAndEnclosedVolume) {
  const Case cases[] = {
      {"two bricks", two_bricks, 10, 20, 12, 2.0, false},
      {"one tetrahedron", one_tet, 4, 6, 4, 1.0 / 6, false},
      {"brick beside two tetrahedra", brick_and_tets(true), 9, 16, 9, 1 + 1.0 / 3, false},
      {"brick beside one tetrahedron", brick_and_tets(false), 9, 16, 9, 1 + 1.0 / 6, false},
      {"two shell quadrilaterals",
       "2 6 6 2\n1 4 1 2 5 4\n2 4 2 3 6 5\n1 0 0 0\n2 1 0 0\n3 2 0 0\n4 0 1 0\n5 1 1 0\n6 2 1 0\n",
       2, 7, 6, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qt::Conversion run;
    ASSERT_EQ(run.run(c.conn), 1) << run.out;
    EXPECT_TRUE(run.said(std::to_string(c.edges) + " Unique Edges : \n")) << run.out;
    EXPECT_TRUE(run.said(std::to_string(c.nodes) + " Unique Nodes : \n")) << run.out;
    qt::Model m;
    ASSERT_TRUE(m.read(run.model));
    EXPECT_EQ(m.d->num_patches, c.faces);
    EXPECT_EQ(m.d->num_curves, c.edges);
    EXPECT_EQ(m.d->num_points, c.nodes);
    EXPECT_EQ(m.d->num_groups, 0);
    if (c.volume > 0) {
      EXPECT_NEAR(m.volume(), c.volume, 1e-6);
    }
    // A shell mesh leaves no ASCII model; a volume mesh does.
    EXPECT_EQ(run.tmp_mod, !c.shell);
    if (!c.shell) {
      EXPECT_TRUE(run.said(std::to_string(c.faces) + " Unique Faces : \n")) << run.out;
    } else {
      EXPECT_TRUE(run.said("Full Edges of Faces : \n")) << run.out;
    }
  }
}

TEST(ConnToShell, TwoBricksRecordsAndAsciiModel) {
  qt::Conversion run;
  ASSERT_EQ(run.run(two_bricks), 1) << run.out;
  EXPECT_TRUE(run.said("12 Full Faces : \nUnique Faces : \n10 Unique Faces : \n")) << run.out;
  EXPECT_TRUE(run.said("Write File : \nFinished writing .qem file : \n"));
  EXPECT_TRUE(run.said("Finished writing tmp.conn.mod file : \n"));
  qt::Model m;
  ASSERT_TRUE(m.read(run.model));
  const std::vector<std::string> names = m.patch_names();
  // The shared face 5 6 8 7 is in neither brick's patches.
  EXPECT_EQ(std::count(names.begin(), names.end(), "face_1_2_6_5"), 1);
  for (const std::string& n : names) EXPECT_EQ(n.find("face_5_6_8_7"), std::string::npos);
  const QemPatchClass_& p = m.d->patches[0];
  EXPECT_STREQ(p.name, "face_1_2_6_5");
  EXPECT_EQ(p.patch_type, 2);
  EXPECT_EQ(p.num_u, 2);
  EXPECT_EQ(p.num_v, 2);
  EXPECT_EQ(p.normal_dir, 2);
  EXPECT_EQ(p.group, -1);
  // The net N1 N2 / N4 N3.
  EXPECT_FLOAT_EQ(p.coords[2].x, 1);
  EXPECT_FLOAT_EQ(p.coords[2].y, 0);
  EXPECT_FLOAT_EQ(p.coords[3].x, 1);
  EXPECT_FLOAT_EQ(p.coords[3].y, 1);
  EXPECT_FLOAT_EQ(p.centroid.x, 0.5f);
  EXPECT_STREQ(m.d->points[0].name, "node_1");
  EXPECT_STREQ(m.d->curves[0].name, "line_1_2");
  EXPECT_EQ(m.d->curves[0].num_coord, 2);
  // Each edge once, smaller number first.
  for (int i = 0; i < m.d->num_curves; ++i) {
    int a = 0, b = 0;
    ASSERT_EQ(std::sscanf(m.d->curves[i].name, "line_%d_%d", &a, &b), 2);
    EXPECT_LT(a, b);
  }
  EXPECT_EQ(run.tmp_text.rfind("\n#\n# define points \n#\n\n", 0), 0u);
  EXPECT_NE(run.tmp_text.find("define point node_12 = {                2                1                1 }\n"),
            std::string::npos) << run.tmp_text;
  EXPECT_NE(run.tmp_text.find("define patch = 2 2 {  \n"), std::string::npos);
}

TEST(ConnToShell, TetrahedronTrianglesAreStoredN1N3N2) {
  qt::Conversion run;
  ASSERT_EQ(run.run(one_tet), 1) << run.out;
  qt::Model m;
  ASSERT_TRUE(m.read(run.model));
  ASSERT_EQ(m.d->num_patches, 4);
  EXPECT_STREQ(m.d->patches[0].name, "face_1_2_4");
  EXPECT_EQ(m.d->patches[0].patch_type, 0);
  EXPECT_EQ(m.d->patches[0].num_u, 0);
  // N1 (0 0 0), N3 = node 4 (0 0 1), N2 (1 0 0).
  EXPECT_FLOAT_EQ(m.d->patches[0].coords[1].z, 1);
  EXPECT_FLOAT_EQ(m.d->patches[0].coords[2].x, 1);
  EXPECT_STREQ(m.d->patches[3].name, "face_1_3_2");
  EXPECT_NE(run.tmp_text.find("define pln_patch = 3 { \n"), std::string::npos);
}

TEST(ConnToShell, HalfCoveredQuadrilateralKeepsItsOtherHalfFacingOut) {
  qt::Conversion run;
  ASSERT_EQ(run.run(brick_and_tets(false)), 1) << run.out;
  qt::Model m;
  ASSERT_TRUE(m.read(run.model));
  const std::vector<std::string> names = m.patch_names();
  // The face 5 6 8 7 splits along 5-8; the tetrahedron covers 5 6 8, the
  // half 5 8 7 stays, last, facing out of the mesh as the quadrilateral did
  // (the enclosed volume above counts it so).
  EXPECT_EQ(names.back(), "face_5_8_7");
  EXPECT_EQ(std::count(names.begin(), names.end(), "face_5_6_8_7"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "face_5_8_6"), 0);
}

// The mesh of two_bricks numbered through num, its node lines in reverse
// order and node 5 given twice (the later line is taken).
std::string numbered_bricks(long long (*num)(int)) {
  const int elems[2][8] = {{1, 2, 6, 5, 3, 4, 8, 7}, {5, 6, 10, 9, 7, 8, 12, 11}};
  std::string s = "2 13 2147483647 3\n";
  for (int e = 0; e < 2; ++e) {
    s += std::to_string(e + 1) + " 8";
    for (int v : elems[e]) s += " " + std::to_string(num(v));
    s += "\n";
  }
  s += std::to_string(num(5)) + " 9 9 9\n";
  for (int v = 12; v >= 1; --v)
    s += std::to_string(num(v)) + " " + std::to_string((v - 1) / 4) + " " +
         std::to_string((v - 1) % 2) + " " + std::to_string((v - 1) / 2 % 2) + "\n";
  return s;
}

long long as_written(int v) { return v; }
// Far apart up to near the largest number a line may hold.
long long far_apart(int v) { return 1 + (v - 1) * 190000000LL; }

// A text with every node number of far_apart in a name (after "_")
// turned back into its node.
std::string plain_name(std::string text) {
  std::string out, digits;
  text += ' ';
  char before = ' ';
  for (char c : text) {
    if (c >= '0' && c <= '9' && (before == '_' || !digits.empty())) {
      digits += c;
      continue;
    }
    if (!digits.empty()) out += std::to_string((std::stoll(digits) - 1) / 190000000 + 1);
    digits.clear();
    out += c;
    before = c;
  }
  out.pop_back();
  return out;
}

// The nodes are held by the numbers the file gives, not in a table as long
// as the largest number: numbers up to 1.9e9, far apart and out of order,
// give the model and the ASCII model of the mesh numbered 1 to 12.
TEST(ConnToShell, NodeNumbersFarApartAndOutOfOrderGiveTheSameModel) {
  qt::Conversion plain, far;
  ASSERT_EQ(plain.run(numbered_bricks(as_written)), 1) << plain.out;
  ASSERT_EQ(far.run(numbered_bricks(far_apart)), 1) << far.out;
  EXPECT_EQ(far.out, plain.out);
  EXPECT_EQ(plain_name(far.tmp_text), plain.tmp_text);
  qt::Model a, b;
  ASSERT_TRUE(a.read(plain.model));
  ASSERT_TRUE(b.read(far.model));
  ASSERT_EQ(a.d->num_points, 12);
  ASSERT_EQ(b.d->num_points, 12);
  ASSERT_EQ(b.d->num_curves, a.d->num_curves);
  ASSERT_EQ(b.d->num_patches, a.d->num_patches);
  auto same = [](const GeoCoord& p, const GeoCoord& q) {
    return p.x == q.x && p.y == q.y && p.z == q.z;
  };
  for (int i = 0; i < a.d->num_points; ++i) {
    EXPECT_EQ(plain_name(b.d->points[i].name), a.d->points[i].name);
    EXPECT_TRUE(same(b.d->points[i].point, a.d->points[i].point)) << a.d->points[i].name;
  }
  // Node 5 by its later line.
  for (int i = 0; i < a.d->num_points; ++i) {
    if (std::string(a.d->points[i].name) == "node_5") {
      EXPECT_FLOAT_EQ(a.d->points[i].point.x, 1);
    }
  }
  EXPECT_NE(plain.tmp_text.find("define point node_5 = {                1 "), std::string::npos);
  for (int i = 0; i < a.d->num_curves; ++i) {
    EXPECT_EQ(plain_name(b.d->curves[i].name), a.d->curves[i].name);
    for (int k = 0; k < 2; ++k) EXPECT_TRUE(same(b.d->curves[i].coords[k], a.d->curves[i].coords[k]));
  }
  for (int i = 0; i < a.d->num_patches; ++i) {
    EXPECT_EQ(plain_name(b.d->patches[i].name), a.d->patches[i].name);
    ASSERT_EQ(b.d->patches[i].num_coord, a.d->patches[i].num_coord);
    for (int k = 0; k < a.d->patches[i].num_coord; ++k)
      EXPECT_TRUE(same(b.d->patches[i].coords[k], a.d->patches[i].coords[k]));
  }
  EXPECT_NEAR(b.volume(), 2.0, 1e-6);
}

TEST(ConnToShell, HeaderAndLineForms) {
  // Two header fields: bound = node lines; the ten numbers after a count 4
  // are a linear tetrahedron on the first four; a real in any notation.
  qt::Conversion run;
  ASSERT_EQ(run.run("1 4\n7 4 1 2 3 4 15 16 17 18 19 20\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1.5e+00\n-1\n"), 1)
      << run.out;
  qt::Model m;
  ASSERT_TRUE(m.read(run.model));
  EXPECT_EQ(m.d->num_patches, 4);
  EXPECT_NEAR(m.volume(), 0.25, 1e-6);
  // A count that makes no face is carried: no error, no patch of its own.
  qt::Conversion seven;
  ASSERT_EQ(seven.run("2 8 8\n1 7 1 2 3 4 5 6 7\n2 4 1 2 3 4\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n"
                      "5 0 0 0\n6 0 0 0\n7 0 0 0\n8 0 0 0\n"),
            1) << seven.out;
  EXPECT_TRUE(seven.said("4 Full Faces : \n"));
}

TEST(ConnToShell, ReadersHandOverByHeaderKind) {
  const std::string shell = "1 4 4 2\n1 4 1 2 3 4\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n";
  qt::Conversion a;
  ASSERT_EQ(a.run(shell), 1) << a.out;
  EXPECT_TRUE(a.said("Full Edges of Faces : \n"));
  EXPECT_FALSE(a.tmp_mod);
  qt::Model m;
  ASSERT_TRUE(m.read(a.model));
  EXPECT_EQ(m.d->num_patches, 1);
  EXPECT_STREQ(m.d->patches[0].name, "face_1_2_3_4");
  // The shell reader gives a volume header to the volume reader.
  qt::Conversion b;
  ASSERT_EQ(b.run(one_tet + std::string(), true), 1) << b.out;
  EXPECT_TRUE(b.said("Full Edges of Faces : \n"));  // two fields: stays a shell
  qt::Conversion c;
  ASSERT_EQ(c.run("1 4 4 3\n1 4 1 2 3 4\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n", true), 1);
  EXPECT_TRUE(c.said("4 Full Faces : \n")) << c.out;
}

struct Refusal {
  const char* what;
  std::string conn;
  const char* message;
};

TEST(ConnToShell, OutOfFormatFilesWriteNothingAndNameTheirLine) {
  const std::string long_line = "1 0 0 0" + std::string(130, ' ') + "\n";
  const Refusal cases[] = {
      {"one-number header", "5\n", "part.conn line 1: the header needs two to four integers"},
      {"empty file", "", "part.conn line 1:"},
      {"negative count", "-1 4\n", "line 1: negative count"},
      {"count above ten", "1 4\n1 11 1 2 3 4 1 2 3 4 1\n", "line 2: element node count 11"},
      {"thirteen integers", "1 4\n1 4 1 2 3 4 1 2 3 4 1 2 3\n", "line 2: an element line holds at most 12"},
      {"node beyond bound", "1 4\n1 4 1 2 3 9\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n",
       "line 2: element node 9 outside 0 to 4"},
      {"negative node", "1 4\n1 4 1 2 -3 4\n", "line 2: element node -3"},
      {"node line beyond bound", "1 4\n1 4 1 2 3 4\n1 0 0 0\n2 1 0 0\n3 0 1 0\n5 0 0 1\n",
       "line 6: node number 5 outside 0 to 4"},
      {"missing node lines", "1 4\n1 4 1 2 3 4\n1 0 0 0\n2 1 0 0\n",
       "line 5: the file ends before its 4 node lines"},
      {"count beyond lines", "3 4\n1 4 1 2 3 4\n", "line 3: the file ends before its 3 element lines"},
      {"short element line", "1 4\n1 8 1 2 3 4\n", "line 2: an element line has fewer nodes"},
      {"node without line", "1 4 5\n1 4 1 2 3 5\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n",
       "line 2: element node 5 has no node line"},
      {"bad coordinate", "1 4\n1 4 1 2 3 4\n1 0 0 x\n", "line 3: a node line needs"},
      {"line too long", "1 1\n1 4 1 1 1 1\n" + long_line, "line 3: line too long"},
      {"shell count", "1 4 4 2\n1 2 1 2\n", "line 2: a shell element has 3 or 4 nodes"},
      {"shell count above four", "1 4 4 2\n1 5 1 2 3 4 1\n", "line 2: element node count 5 outside 0 to 4"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    qt::Conversion run;
    EXPECT_EQ(run.run(c.conn), 0);
    EXPECT_TRUE(run.said(c.message)) << run.out;
    EXPECT_TRUE(run.model.empty());
    EXPECT_FALSE(run.tmp_mod);
    EXPECT_FALSE(run.said("Full Faces")) << run.out;
  }
}

TEST(ConnToShell, AsciiModelReplacesALinkInsteadOfWritingThroughIt) {
  kt::TempDir outside;
  const std::string target = outside.write("precious", "keep\n");
  qt::Conversion run;
  ASSERT_EQ(::symlink(target.c_str(), run.dir.file("tmp_conn.mod").c_str()), 0);
  ASSERT_EQ(run.run(one_tet), 1) << run.out;
  EXPECT_EQ(kt::read_file(target), "keep\n");
  struct stat st;
  ASSERT_EQ(::lstat(run.dir.file("tmp_conn.mod").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_NE(run.tmp_text.find("define pln_patch"), std::string::npos);
}

TEST(ConnToShell, ModelFileThatCannotTakeTheBytesIsAFailure) {
  FILE* full = std::fopen("/dev/full", "w");
  if (!full) GTEST_SKIP() << "no /dev/full";
  kt::TempDir dir;
  const std::string name = dir.write("t.conn", one_tet);
  kt::ScopedChdir here(dir.path());
  FILE* in = std::fopen(name.c_str(), "r");
  int r = -1;
  const std::string out = kt::echoed([&] { r = Trn_ConnToShell(in, full, "t.conn"); });
  std::fclose(in);
  std::fclose(full);
  EXPECT_EQ(r, 0);
  EXPECT_NE(out.find("t.conn: the model file could not be written"), std::string::npos) << out;
  EXPECT_EQ(out.find("Finished writing .qem file"), std::string::npos) << out;
}

}  // namespace
