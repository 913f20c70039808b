// ABAQUS files: the solid input converted from hand-written neutral files
// (golden fragments, refusals), solved by CalculiX as a peer; the ABAQUS
// program start; the shell results read back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Gbl/gbl_abaqus.h"
#include "Utl/utl_spawn.h"
#include "support/tmpdir.h"

namespace {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// A neutral file of one 8-node brick (node i at position i) with the given
// material and extra sections.
std::string brick_fem(const std::string& mp, const std::string& rest) {
  // The counts line reads 8 nodes, 1 element, 1 material, and tests edit these rows by exact text,
  // so spacing matters. mp goes directly under the #MP header and rest after it, so rest must
  // bring its own section headers. Node and element numbers are 0-based here and 1-based in the
  // deck.
  return "#CNT----------------------------------#\n"
         "8 1 1 0\n"
         "#CS-----------------------------------#\n"
         "#ND-----------------------------------#\n"
         "0  0.0 1.0 0.0\n1  0.0 0.0 0.0\n2  0.0 1.0 1.0\n3  0.0 0.0 1.0\n"
         "4  1.0 1.0 0.0\n5  1.0 0.0 0.0\n6  1.0 1.0 1.0\n7  1.0 0.0 1.0\n"
         "#EL-----------------------------------#\n"
         "0  Brick1I  0  8\n"
         "         0         1         2         3         4         5         6         7\n"
         "#MP-----------------------------------#\n" +
         mp + rest + "#END----------------------------------#\n";
}

// The 8 on the material line announces the property lines that follow, EX through REFT. Material
// number 0 matches the material column of the brick element.
const std::string steel =
    "0  LEI  8  steel\n EX 210000\n NUXY 0.3\n DENS 7.8e-09\n KIC1 50\n ALPX 1.2e-05\n"
    " KXX 50\n C 460\n REFT 20\n";

// Fixture for the converter tests. Each convert call overwrites out and deck, so a test that
// converts several times must check one result before starting the next.
class AbqSolid : public ::testing::Test {
 protected:
  // Converts text as d/<name>.fem; the result, the output and the deck.
  int convert(const std::string& text, const std::string& name = "part") {
    // The converter gets the path without an extension, reads name.fem and writes name.inp beside
    // it. Its messages go to standard output, hence the capture around the call.
    dir.write(name + ".fem", text);
    testing::internal::CaptureStdout();
    const int r = abaqus_convert_fem_inp(nullptr, dir.file(name).c_str());
    out = testing::internal::GetCapturedStdout();
    // An absent .inp gives an empty deck. The file is not removed beforehand, so a deck from an
    // earlier call with the same name would be read again if the new conversion wrote nothing.
    deck = exists(dir.file(name + ".inp")) ? kt::read_file(dir.file(name + ".inp")) : "";
    return r;
  }
  kt::TempDir dir;
  std::string out, deck;
};

TEST_F(AbqSolid, BrickDeckWithPressureAndConstraints) {
  // Three constraint lines are announced and the third, of type n, counts towards them even though
  // it produces no card. Node 1 with x becomes node 2, degree of freedom 1; node 3 with z becomes
  // node 4, degree of freedom 3.
  const std::string rest =
      "#DBC----------------------------------#\n"
      "D 3\n1 x 0.000000\n3 z 0.250000\n5 n 0 0 1 1 0 0\n"
      "#FBC----------------------------------#\n"
      "F  1\n6  x  100\n"
      "#PBC----------------------------------#\n"
      "CP 1\n0 0 250\n";
  ASSERT_EQ(convert(brick_fem(steel, rest)), 1) << out;
  // rfind with start position 0 can match only at the beginning of the text, so this checks a
  // prefix rather than a fragment somewhere in the deck.
  EXPECT_EQ(deck.rfind("*HEADING\nKALVERN Model\n** KALVERN Version 2.0 Generated Input File\n"
                       "** NUMBER OF NODES: 8\n",
                       0),
            0u)
      << deck;
  EXPECT_TRUE(contains(deck, "** NUMBER OF ELEMENTS: 1\n** NODE DEFINITION\n*NODE\n"
                             "1,    0.000000,    1.000000,    0.000000\n"));
  // The connectivity is a permutation, not a copy: ABAQUS nodes 1 to 8 come from file positions 1,
  // 5, 4, 0, 3, 7, 6, 2, each plus one. tension_block relies on the same order in pos8.
  EXPECT_TRUE(contains(deck, "** ELEMENT DEFINITION\n*ELEMENT, TYPE=C3D8, ELSET=PID1\n"
                             "1,2,6,5,1,4,8,7,3\n** END ELEMENT DEFINITION\n"))
      << deck;
  EXPECT_TRUE(contains(deck, "*SOLID SECTION, ELSET=PID1, MATERIAL=MAT1\n*MATERIAL, NAME=MAT1\n"
                             "*ELASTIC, TYPE=ISO\n 210000, 0.3\n*DENSITY\n 7.8e-09\n"));
  // One unbroken fragment from *STEP to *FILE FORMAT also proves that nothing else was written in
  // between. Face 0 of the brick is ABAQUS face P6.
  EXPECT_TRUE(contains(deck, "*STEP\n**KALVERN load case 1\n*STATIC\n1.0, 1.0\n"
                             "*BOUNDARY,TYPE=displacement\n2,1,1, 0\n4,3,3, 0.25\n*DLOAD\n"
                             "1, P6, 250.000000\n*FILE FORMAT, ASCII\n"))
      << deck;
  // Normal constraints and nodal forces are not written: the constraint
  // block above holds the x and z entries only, and no force card exists.
  EXPECT_FALSE(contains(deck, "*CLOAD"));
  EXPECT_TRUE(contains(deck, "*END STEP\n**END OF INPUT\n"));
}

// The form of the load card depends on which blocks are present: pressures give *DLOAD, tractions
// alone give *DSLOAD, and no loads also give *DSLOAD, without data lines.
TEST_F(AbqSolid, LoadBlocksTractionsAndTheirAbsence) {
  // CP and CT: only the pressures.
  ASSERT_EQ(convert(brick_fem(steel, "#PBC----------------------------------#\n"
                                     "CP 1\n0 2 5\nCT 1\n0 3 0 0 7\n")),
            1)
      << out;
  EXPECT_TRUE(contains(deck, "*DLOAD\n1, P1, 5.000000\n*FILE FORMAT")) << deck;
  EXPECT_FALSE(contains(deck, "TRVEC"));
  // Tractions: magnitude and direction.
  ASSERT_EQ(convert(brick_fem(steel, "#PBC----------------------------------#\n"
                                     "CT 2\n0 4 0 0 -100\n0 1 3 4 0\n")),
            1)
      << out;
  // A traction vector is split into its length and a unit direction. For 3 4 0 the length is
  // sqrt(9 + 16) = 5 and the direction 0.6, 0.8, 0; for 0 0 -100 the length stays positive and the
  // sign moves into the direction. Faces 4 and 1 become 5 and 4.
  EXPECT_TRUE(contains(deck, "*DSLOAD\n1, TRVEC5, 100.000000, 0.000000, 0.000000, -1.000000\n"
                             "1, TRVEC4, 5.000000, 0.600000, 0.800000, 0.000000\n*FILE FORMAT"))
      << deck;
  // No load section: an empty *DSLOAD card.
  ASSERT_EQ(convert(brick_fem(steel, "")), 1) << out;
  EXPECT_TRUE(contains(deck, "*BOUNDARY,TYPE=displacement\n*DSLOAD\n*FILE FORMAT")) << deck;
}

TEST_F(AbqSolid, FaceWithoutALabelIsReportedAndSkipped) {
  // Face 5 of a brick has label 3; face 6 has none; the record after it
  // keeps its own label.
  ASSERT_EQ(convert(brick_fem(steel, "#PBC----------------------------------#\n"
                                     "CP 3\n0 5 1\n0 6 2\n0 0 3\n")),
            1);
  EXPECT_TRUE(contains(out, "abaqus_write_pressure: unhandled element type")) << out;
  // The conversion still succeeds and the two valid records keep their order. A label carried over
  // from the previous face would show up here as an extra line.
  EXPECT_TRUE(contains(deck, "*DLOAD\n1, P3, 1.000000\n1, P6, 3.000000\n*FILE")) << deck;
}

TEST_F(AbqSolid, MaterialForms) {
  struct Case {
    const char* mp;
    const char* elastic;  // expected text, or null when refused
    const char* msg;
  };
  // The count on the material line must fit the form: 10 for EPI, and 14 for two temperature sets
  // of seven properties. The entry announcing 31 lists one property, so it is refused on the
  // announced number. The entry with two materials breaks the limit of one set by brick_fem.
  const Case cases[] = {
      {"0  EPI  10  ep\n EX 70000\n NUXY 0.33\n DENS 2.7e-09\n SEFF 300\n KIC1 30\n CTOAC1 5\n"
       " ALPX 0\n KXX 0\n C 0\n REFT 0\n",
       "*ELASTIC, TYPE=ISO\n 70000, 0.33\n*DENSITY\n 2.7e-09\n", ""},
      // Temperature blocks: the first set's modulus, ratio and density.
      {"0  LEI  14  hot\n EX_temp 200000 20\n NUXY_temp 0.29 20\n DENS_temp 7.9e-09 20\n"
       " KIC1_temp 50 20\n ALPX_temp 0 20\n KXX_temp 0 20\n C_temp 0 20\n"
       " EX_temp 180000 300\n NUXY_temp 0.31 300\n DENS_temp 7.8e-09 300\n"
       " KIC1_temp 40 300\n ALPX_temp 0 300\n KXX_temp 0 300\n C_temp 0 300\n",
       "*ELASTIC, TYPE=ISO\n 200000, 0.29\n*DENSITY\n 7.9e-09\n", ""},
      {"0  LEO  16  ortho\n EX 1\n EY 2\n", nullptr, "material 0 is orthotropic (LEO)"},
      {"0  EPO  19  ortho\n EX 1\n", nullptr, "(EPO)"},
      {"0  LEI  31  many\n EX 1\n", nullptr, "more than 30 properties"},
      {"0  LEI  8  a\n EX 1\n1  LEI  8  b\n EX 2\n", nullptr, "more materials than #CNT"},
      {" EX 1\n", nullptr, "a property line before any material"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mp);
    // The old deck is put back before each case. A refused conversion has to leave it untouched,
    // which shows that the output is not opened until the input has been accepted.
    dir.write("keep.inp", "old");
    const int r = convert(brick_fem(c.mp, ""), "keep");
    if (c.elastic) {
      EXPECT_EQ(r, 1) << out;
      EXPECT_TRUE(contains(deck, c.elastic)) << deck;
    } else {
      EXPECT_EQ(r, 0);
      EXPECT_TRUE(contains(out, c.msg)) << out;
      EXPECT_TRUE(contains(out, "keep.fem")) << out;
      EXPECT_EQ(deck, "old");  // nothing written
    }
  }
}

TEST_F(AbqSolid, BadNeutralFilesAreRefused) {
  struct Case {
    std::string text;
    const char* msg;
  };
  std::string brick = brick_fem(steel, "");
  // Works on a copy, so brick stays valid for the other entries and for the conversion at the end.
  // The searched text must occur in the file: a failed find gives npos, and replace then throws
  // std::out_of_range.
  auto replace = [](std::string s, const std::string& a, const std::string& b) {
    s.replace(s.find(a), a.size(), b);
    return s;
  };
  // Each entry changes one thing in an otherwise accepted file. With 8 nodes the valid indices are
  // 0 to 7, so 8 and -1 test both sides of the range; element sizes 21 and 0 do the same for the
  // limits 1 to 20 and share one message.
  const Case cases[] = {
      {"#ND-----------------------------------#\n0 1 2 3\n", "no #CNT section"},
      {replace(brick, "8 1 1 0\n", "8 x 1 0\n"), "the counts do not convert"},
      {replace(brick, "8 1 1 0\n", "7 1 1 0\n"), "more nodes than #CNT"},
      {replace(brick, "0  Brick1I  0  8\n", "0  Brick1I  0  21\n"), "more than 20 nodes"},
      {replace(brick, "0  Brick1I  0  8\n", "0  Brick1I  0  0\n"), "more than 20 nodes"},
      {replace(brick, "         6         7\n", "         6         8\n"),
       "outside the node table"},
      {replace(brick, "         6         7\n", "         6        -1\n"),
       "outside the node table"},
      {replace(brick, "         6         7\n", "         6\n"), "element nodes do not convert"},
      {replace(brick, "3  0.0 0.0 1.0\n", "3  0.0 zero 1.0\n"), "a node does not convert"},
      {brick_fem(steel, "#DBC----------------------------------#\nD 2\n1 x 0\n"),
       "fewer constraints than announced"},
      {brick_fem(steel, "#DBC----------------------------------#\nD 1\n9 x 0\n"),
       "constraint node is outside"},
      {brick_fem(steel, "#DBC----------------------------------#\nD 1\n1 q 0\n"),
       "not x, y, z or n"},
      {brick_fem(steel, "#PBC----------------------------------#\nCP 1\n1 0 5\n"),
       "loaded element is outside"},
      {brick_fem(steel, "#PBC----------------------------------#\nCT 1\n0 0 5\n"),
       "surface load does not convert"},
      {brick_fem(steel, "#PBC----------------------------------#\nXX 1\n"), "neither CP nor CT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.msg);
    EXPECT_EQ(convert(c.text, "bad"), 0);
    EXPECT_TRUE(contains(out, "bad.fem, line")) << out;
    EXPECT_TRUE(contains(out, c.msg)) << out;
    // All entries use the name bad and none may write a deck, so an empty deck also shows that no
    // earlier entry left one behind.
    EXPECT_EQ(deck, "");
  }
  // A missing neutral file.
  testing::internal::CaptureStdout();
  EXPECT_EQ(abaqus_convert_fem_inp(nullptr, dir.file("none").c_str()), 0);
  EXPECT_TRUE(contains(testing::internal::GetCapturedStdout(), "none.fem cannot be opened"));
  // A failed read keeps the state of the last conversion.
  ASSERT_EQ(convert(brick), 1);
  // This file gets past its counts, which announce a single node, and fails at the element with 40
  // nodes. By then a reader filling the shared state directly would already have changed it.
  EXPECT_EQ(convert("#CNT----------------------------------#\n1 1 1 1\n#EL---#\n0 Tet1I 0 40\n",
                    "bad"),
            0);
  // abq_solid is shared between conversions. The 8 nodes belong to the brick converted just
  // before, so a new read may replace the state only once it has succeeded.
  EXPECT_EQ(abq_solid.nodes.size(), 8u);
}

// Elements are written in passes by type, bricks before tets before pyramids, but keep their
// number from the file: the brick is element 1 there and 2 in the deck. The triangle counts among
// the 4 announced elements and leaves no line.
TEST_F(AbqSolid, ElementPassesInTypeOrderAndMaterialsByNumber) {
  // A linear tet (material 7) before a brick (material 0), an 8-node
  // pyramid and a surface triangle (not written).
  const std::string text =
      "#CNT----------------------------------#\n"
      "8 4 2 0\n"
      "#ND-----------------------------------#\n"
      "0 0 0 0\n1 1 0 0\n2 1 1 0\n3 0 1 0\n4 0 0 1\n5 1 0 1\n6 1 1 1\n7 0 1 1\n"
      "#EL-----------------------------------#\n"
      "0  Tet1I  7  4\n         0         1         2         4\n"
      "1  Brick1I  0  8\n         0         1         2         3         4         5         6         7\n"
      "2  Pyramid1I  3  5\n         0         1         2         3         4\n"
      "3  SurfTri1I  0  3\n         0         1         2\n"
      "#MP-----------------------------------#\n"
      "0  LEI  4  a\n EX 1\n NUXY 0.1\n DENS 2\n KIC1 0\n"
      "7  LEI  4  b\n EX 3\n NUXY 0.2\n DENS 4\n KIC1 0\n";
  ASSERT_EQ(convert(text), 1) << out;
  // The set number is the position in the material table plus one, not the material number:
  // material 7 is second and gives PID2, and material 3, not in the table, gives PID0. The pyramid
  // becomes a C3D8 with its base reversed to 4, 3, 2, 1 and its apex, node 5, repeated four times.
  // The tet swaps its last two nodes.
  EXPECT_TRUE(contains(deck, "** ELEMENT DEFINITION\n"
                             "*ELEMENT, TYPE=C3D8, ELSET=PID1\n2,2,6,5,1,4,8,7,3\n"
                             "*ELEMENT, TYPE=C3D4, ELSET=PID2\n1,1,2,5,3\n"
                             "*ELEMENT, TYPE=C3D8, ELSET=PID0\n3,4,3,2,1,5,5,5,5\n"
                             "** END ELEMENT DEFINITION\n"))
      << deck;
  EXPECT_TRUE(contains(deck, "*ELASTIC, TYPE=ISO\n 3, 0.2\n*DENSITY\n 4\n"));
}

// ---------------------------------------------------------------------------
// CalculiX as a peer: a block under tension with symmetry constraints.

std::string find_on_path(const std::string& prog) {
  // An unset PATH is treated as empty, and empty entries are skipped instead of meaning the
  // current directory. An empty result means that no executable was found.
  const char* path = std::getenv("PATH");
  std::stringstream ss(path ? path : "");
  std::string d;
  while (std::getline(ss, d, ':'))
    if (!d.empty() && ::access((d + "/" + prog).c_str(), X_OK) == 0) return d + "/" + prog;
  return "";
}

// Corner (i, j, k) of the box in the ABAQUS node order of a brick.
const int abq_corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                              {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// The ABAQUS middle nodes 9-20 between these corners (1-based).
const int abq_mid[12][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7},
                            {7, 8}, {8, 5}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};

// The neutral file of one brick of size L spanning [0, L], its node list
// in the converter's order, under a traction sigma on the top face z = L,
// with every node at x = 0, y = 0, z = 0 held in x, y, z.
std::string tension_block(int nn, const double L[3], double E, double nu, double sigma) {
  // pos[a] is the place in the neutral file of ABAQUS node a + 1. Corners come first in both
  // tables, with the same eight values; the last twelve of pos20 place the middle nodes in the
  // order of abq_mid.
  static const int pos8[] = {1, 5, 4, 0, 3, 7, 6, 2};
  static const int pos20[] = {1, 5, 4, 0, 3, 7, 6, 2, 17, 10, 16, 8, 19, 11, 18, 9, 13, 15, 14, 12};
  const int* pos = nn == 8 ? pos8 : pos20;
  std::vector<std::array<double, 3>> pts(static_cast<std::size_t>(nn));
  for (int a = 0; a < nn; ++a) {  // ABAQUS node a + 1 sits at position pos[a]
    double p[3];
    for (int d = 0; d < 3; ++d) {
      // A middle node is the mean of its two corners, whose numbers in abq_mid are 1-based, hence
      // the - 1. For a = 8 these are corners 1 and 2, so with L = {2, 1, 3} the point is (1, 0,
      // 0), stored at position 17.
      if (a < 8)
        p[d] = abq_corner[a][d] * L[d];
      else
        p[d] = 0.5 * L[d] * (abq_corner[abq_mid[a - 8][0] - 1][d] + abq_corner[abq_mid[a - 8][1] - 1][d]);
    }
    pts[std::size_t(pos[a])] = {p[0], p[1], p[2]};
  }
  std::ostringstream s;
  s << "#CNT----------------------------------#\n" << nn << " 1 1 0\n";
  s << "#ND-----------------------------------#\n";
  for (int i = 0; i < nn; ++i)
    s << i << "  " << pts[std::size_t(i)][0] << " " << pts[std::size_t(i)][1] << " "
      << pts[std::size_t(i)][2] << "\n";
  s << "#EL-----------------------------------#\n0  " << (nn == 8 ? "Brick1I" : "Brick2I") << "  0  "
    << nn << "\n";
  // Indices are padded to ten columns, the layout brick_fem uses: eight spaces, one more below 10,
  // then the number.
  for (int i = 0; i < nn; ++i) s << "        " << (i < 10 ? " " : "") << i;
  s << "\n#MP-----------------------------------#\n0  LEI  3  m\n EX " << E << "\n NUXY " << nu
    << "\n DENS 1e-09\n";
  // The number of constraints stands before the constraints themselves, so the lines are collected
  // separately while being counted. With 8 nodes there are 4 on each of three planes, 12 in all;
  // with 20 nodes there are 8 on each, 24 in all.
  std::ostringstream bc;
  int nbc = 0;
  // Comparing with exactly 0 is sound because these coordinates are products with 0, not rounded
  // results. Holding each plane only along its normal stops rigid motion but leaves the block free
  // to contract sideways, as the expected solution assumes.
  for (int i = 0; i < nn; ++i)
    for (int d = 0; d < 3; ++d)
      if (pts[std::size_t(i)][std::size_t(d)] == 0) {
        bc << i << " " << char('x' + d) << " 0.000000\n";
        ++nbc;
      }
  s << "#DBC----------------------------------#\nD " << nbc << "\n" << bc.str();
  // Face 3 of a brick is its top, ABAQUS face 2; a negative pressure pulls.
  s << "#PBC----------------------------------#\nCP 1\n0 3 " << -sigma << "\n";
  s << "#END----------------------------------#\n";
  return s.str();
}

// The deck with what CalculiX does not take replaced: "*FILE FORMAT",
// "*NODE FILE" with its "U" and "*RESTART" dropped; "*NODE PRINT" given
// the node set NALL (defined after the nodes) and its variable U.
std::string for_calculix(const std::string& deck) {
  std::istringstream in(deck);
  std::string line, outp;
  int nn = 0;
  while (std::getline(in, line)) {
    // Lines of another form leave nn as it was. The count is printed in the header, ahead of the
    // node block, so it is known by the time NALL is generated.
    std::sscanf(line.c_str(), "** NUMBER OF NODES: %d", &nn);
    if (line == "** END NODE DEFINITION")
      line += "\n*NSET, NSET=NALL, GENERATE\n1, " + std::to_string(nn) + ", 1";
    if (line.rfind("*FILE FORMAT", 0) == 0 || line.rfind("*RESTART", 0) == 0) continue;
    if (line.rfind("*NODE FILE", 0) == 0) {
      // The data line has to go together with its card, otherwise the U would be read as data of
      // whatever card precedes it.
      std::getline(in, line);  // its "U"
      continue;
    }
    if (line.rfind("*NODE PRINT", 0) == 0) line = "*NODE PRINT, NSET=NALL\nU";
    outp += line + "\n";
  }
  return outp;
}

// Node displacements of the CalculiX ".dat" file.
std::map<int, std::array<double, 3>> dat_displacements(const std::string& text) {
  // Rows count only after the heading, and only if they start with an integer and three numbers,
  // which passes over blank lines. The flag is never cleared, so a later table with rows of that
  // shape would overwrite entries; for_calculix requests U alone.
  std::map<int, std::array<double, 3>> u;
  std::istringstream in(text);
  std::string line;
  bool on = false;
  while (std::getline(in, line)) {
    if (contains(line, "displacements")) {
      on = true;
      continue;
    }
    int n;
    double a, b, c;
    if (on && std::sscanf(line.c_str(), "%d %lf %lf %lf", &n, &a, &b, &c) == 4) u[n] = {a, b, c};
  }
  return u;
}

TEST_F(AbqSolid, CalculixSolvesTheConvertedTensionBlock) {
  if (find_on_path("ccx").empty()) GTEST_SKIP() << "CalculiX (ccx) is not installed";
  // With these values the top moves by 10 * 3 / 1000 = 0.03, and the side at x = 2 moves inwards
  // by 0.25 * 10 * 2 / 1000 = 0.005.
  const double L[3] = {2, 1, 3}, E = 1000, nu = 0.25, sigma = 10;
  for (int nn : {8, 20}) {
    SCOPED_TRACE(nn);
    const std::string name = "block" + std::to_string(nn);
    ASSERT_EQ(convert(tension_block(nn, L, E, nu, sigma), name), 1) << out;
    ASSERT_TRUE(contains(deck, nn == 8 ? "TYPE=C3D8" : "TYPE=C3D20"));
    ASSERT_TRUE(contains(deck, "1, P2, -10.000000")) << deck;
    dir.write(name + "_ccx.inp", for_calculix(deck));
    // ccx gets a bare job name and writes its results into the working directory, so it has to run
    // inside the temporary one, where the .dat file is read afterwards.
    kt::ScopedChdir cd(dir.path());
    // CalculiX reports its progress on standard output: kept out of the log.
    std::fflush(stdout);
    // The redirection is done on descriptor 1 because the child process inherits descriptors, not
    // the C stream. The saved copy brings the log back before the first check that could leave the
    // test. Setting KALV_SHOW_CCX keeps the solver output visible.
    const int saved = ::dup(1);
    const int null = ::open("/dev/null", O_WRONLY);
    if (!std::getenv("KALV_SHOW_CCX")) ::dup2(null, 1);
    const UtlSpawnResult r = utl_spawn({"ccx", "-i", name + "_ccx"}, 1);
    ::dup2(saved, 1);
    ::close(saved);
    ::close(null);
    ASSERT_EQ(r.started, 1);
    ASSERT_TRUE(r.exited);
    ASSERT_EQ(r.status, 0);
    const auto u = dat_displacements(kt::read_file(dir.file(name + "_ccx.dat")));
    // The loop below visits just the nodes that were parsed, so without this check a short or
    // empty table would pass unnoticed.
    ASSERT_EQ(int(u.size()), nn);
    const double scale = sigma * L[2] / E;
    for (const auto& [node, v] : u) {
      // Solver nodes are 1-based and the table is 0-based. abq_solid still holds the block
      // converted in this pass, so the coordinates match the displacements.
      const AbqNode& p = abq_solid.nodes[std::size_t(node - 1)];
      // Exact solution for uniaxial tension: stretch sigma / E along z and contraction nu * sigma
      // / E across. It is linear in the coordinates, so both the linear and the quadratic brick
      // can represent it, and the tolerance of 1e-5 * 0.03 has no mesh error to cover.
      const double want[3] = {-nu * sigma * p.x / E, -nu * sigma * p.y / E, sigma * p.z / E};
      for (int d = 0; d < 3; ++d)
        EXPECT_NEAR(v[std::size_t(d)], want[d], 1e-5 * scale) << "node " << node << " dof " << d;
    }
  }
}

// ---------------------------------------------------------------------------
// The ABAQUS program start

class AbqRun : public ::testing::Test {
 protected:
  // The tests change PATH for the whole process, so it is saved here and put back in TearDown,
  // also after a failed assertion. An unset PATH comes back as an empty one.
  void SetUp() override {
    const char* p = std::getenv("PATH");
    saved_ = p ? p : "";
  }
  void TearDown() override { ::setenv("PATH", saved_.c_str(), 1); }
  // A stand-in "abaqus.bat" that records its arguments and exits with code.
  void stand_in(int code) {
    // One line per argument makes the splitting visible: an argument containing a space stays on
    // one line, while a split one would take two. The file is truncated on each run, so it shows
    // the latest call.
    const std::string script = "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" +
                               dir.file("args") + "\"\nexit " + std::to_string(code) + "\n";
    dir.write("bin/abaqus.bat", script);
    ::chmod(dir.file("bin/abaqus.bat").c_str(), 0755);
    ::setenv("PATH", (dir.file("bin") + ":" + saved_).c_str(), 1);
  }
  kt::TempDir dir;
  std::string saved_;
};

// The function reports success and leaves the open file empty, and the converted deck has no
// *ASSEMBLY card either. The conversion comes first so that a model is loaded when it is called.
TEST_F(AbqSolid, AssemblyWritesNothing) {
  ASSERT_EQ(convert(brick_fem(steel, "")), 1);
  const std::string path = dir.file("assembly.inp");
  FILE* fp = std::fopen(path.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(abaqus_write_assembly(fp), 1);
  std::fclose(fp);
  EXPECT_EQ(kt::read_file(path), "");
  EXPECT_FALSE(contains(deck, "*ASSEMBLY"));
}

// PATH is cut down to the empty temporary directory, so an ABAQUS installed on the machine cannot
// be found and the start must fail.
TEST_F(AbqRun, MissingProgramIsReported) {
  ::setenv("PATH", dir.path().c_str(), 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(run_abaqus_cmd("d/model"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed trying to execute ABAQUS\n");
}

TEST_F(AbqRun, ArgumentsAndExitStatus) {
  ::mkdir(dir.file("bin").c_str(), 0755);
  // Each call builds PATH from the saved value, so a second call replaces the script without
  // adding the directory again. Exit status 0 has to give 1, and status 3 has to give 0.
  stand_in(0);
  EXPECT_EQ(run_abaqus_cmd("d/model"), 1);
  EXPECT_EQ(kt::read_file(dir.file("args")), "interactive\njob=d/model\n-analysis\n");
  stand_in(3);
  // The blank and the semicolon must reach the program inside one argument. A command line passed
  // through a shell would split the name at the blank and end the command at the semicolon.
  EXPECT_EQ(run_abaqus_cmd("a b;c"), 0);
  EXPECT_EQ(kt::read_file(dir.file("args")), "interactive\njob=a b;c\n-analysis\n");
  // The extension is cut and the directory kept, giving the form that job= takes. A name
  // consisting of the extension alone leaves an empty job name.
  EXPECT_EQ(abaqus_job_name("dir/model.fil"), "dir/model");
  EXPECT_EQ(abaqus_job_name(".fil"), "");
}

}  // namespace
