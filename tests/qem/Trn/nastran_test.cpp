// The NASTRAN bulk data translator on hand-made decks: fixed fields,
// coordinate systems, element forms, the stress listing and refusals.
#include <sys/stat.h>

#include <cmath>
#include <string>
#include <vector>

#include "Elc/elc.h"
#include "deck_testing.h"
#include "qem/Trn/trn_fields.h"
#include "qem/Trn/trn_nastran.h"

namespace {

// A small-field card: each field left-justified in 8 columns.
std::string card(const std::vector<std::string>& fields) {
  std::string s;
  // A field of eight or more characters gets no padding and is not cut, so nine characters would
  // push each later field one column to the right. Blank fields at the end are trimmed off below,
  // so the translator also meets lines that stop before their last field.
  for (const std::string& f : fields) s += f + std::string(f.size() < 8 ? 8 - f.size() : 0, ' ');
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s + "\n";
}

// A unit cube of grids 1..8 (in the given system) and one brick on it.
std::string cube(const std::string& cp = "0") {
  // The corners run round the bottom face, 1 to 4, then round the top face in the same sense, 5 to
  // 8, which is the order CHEXA wants. Grid 7 is the corner (1, 1, 1).
  const char* xyz[8][3] = {{"0.", "0.", "0."}, {"1.", "0.", "0."}, {"1.", "1.", "0."}, {"0.", "1.", "0."},
                           {"0.", "0.", "1."}, {"1.", "0.", "1."}, {"1.", "1.", "1."}, {"0.", "1.", "1."}};
  std::string s;
  for (int i = 0; i < 8; ++i) s += card({"GRID", std::to_string(i + 1), cp, xyz[i][0], xyz[i][1], xyz[i][2]});
  return s + card({"CHEXA", "7", "1", "1", "2", "3", "4", "5", "6", "+C1"}) + card({"+C1", "7", "8"});
}

void nastran(qt::DeckRun* r, const std::string& text) {
  // The outcome is left in r and not asserted here, so that accepted and refused decks can both go
  // through this function.
  r->translate(Trn_NastranToConn, "part.bdf", text);
}

// The coordinates of a node line of the neutral mesh.
bool node_at(const std::string& conn, int node, double* x) {
  for (const std::string& l : qt::lines_of(conn)) {
    int n = 0, count = 0;
    double a = 0, b = 0, c = 0;
    // The line must be four numbers and nothing more. An element line such as "7 8 1 4 3 2 5 8 7
    // 6" also yields four numbers, but %n then stops at 7 of its 19 characters, so it is not taken
    // for node 7. The return value stays 4 because %n is not counted.
    if (std::sscanf(l.c_str(), "%d %lg %lg %lg%n", &n, &a, &b, &c, &count) == 4 && count == static_cast<int>(l.size()) &&
        n == node) {
      x[0] = a;
      x[1] = b;
      x[2] = c;
      return true;
    }
  }
  return false;
}

TEST(NastranFields, FixedWidthNumbers) {
  const struct {
    const char* field;
    bool ok;
    int value;
  } ints[] = {
      {"       1", true, 1},   {"1       ", true, 1}, {"        ", true, 0}, {"", true, 0},
      {"  -42   ", true, -42}, {"  12x   ", false, 0}, {"1 2     ", false, 0}, {"1.0     ", false, 0},
      {"99999999999", false, 0},
  };
  for (const auto& c : ints) {
    SCOPED_TRACE(c.field);
    // No case expects -7, so a call that reports success without storing a value fails the
    // comparison. This matters for the blank fields, which must store 0.
    int v = -7;
    EXPECT_EQ(NasInt(c.field, static_cast<int>(std::string(c.field).size()), &v) != 0, c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
  // A sign inside the number starts an exponent even without a letter: "-1.25+2" is -1.25 times 10
  // squared, -125, and "1.5-3" is 0.0015. The letter D serves as E does. The forms "nan" and
  // "0x10", which strtod would take, must be refused, as must a value beyond the range of a
  // double.
  const struct {
    const char* field;
    bool ok;
    double value;
  } reals[] = {
      {"0.00E+00", true, 0.0},  {"2.000000", true, 2.0},  {"-1.25+2", true, -125.0}, {"1.5-3", true, 0.0015},
      {" 3.0", true, 3.0},      {"1.0D+01", true, 10.0},  {"        ", true, 0.0},    {".5", true, 0.5},
      {"-.5E1", true, -5.0},    {"abc", false, 0},        {"1e999", false, 0},       {"nan", false, 0},
      {"1.0 2.0", false, 0},    {"0x10", false, 0},
  };
  for (const auto& c : reals) {
    SCOPED_TRACE(c.field);
    double v = -7;
    EXPECT_EQ(NasFloat(c.field, static_cast<int>(std::string(c.field).size()), &v) != 0, c.ok);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value);
    }
  }
  // The field ends at its width: the next field is not read.
  int v = 0;
  // Six blanks and two digits fill the eight columns, so only "12" belongs to the field.
  EXPECT_TRUE(NasInt("      12345", 8, &v));
  EXPECT_EQ(v, 12);
}

TEST(NastranFields, TransformMatrix) {
  const double identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // The matrix differs from its own transpose, so a result with rows and columns exchanged cannot
  // pass.
  const double rows[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
  double t[3][3];
  ASSERT_TRUE(MakeTransMatrix(identity, rows, t));
  // The rows of the new system become the columns.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(t[i][j], rows[j][i]);
  // A general base: (inverse of base x next) transposed.
  const double base[3][3] = {{2, 0, 0}, {0, 4, 0}, {1, 0, 1}};
  const double next[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}};
  ASSERT_TRUE(MakeTransMatrix(base, next, t));
  // inverse of base = {{0.5,0,0},{0,0.25,0},{-0.5,0,1}}.
  const double inv[3][3] = {{0.5, 0, 0}, {0, 0.25, 0}, {-0.5, 0, 1}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double want = 0;
      // Row i of the inverse times column j of next is expected at t[j][i]. For i = 2 and j = 0
      // this is -0.5 * 1 + 0 * 4 + 1 * 7 = 6.5, looked for in t[0][2].
      for (int k = 0; k < 3; ++k) want += inv[i][k] * next[k][j];
      EXPECT_NEAR(t[j][i], want, 1e-12);
    }
  const double singular[3][3] = {{1, 2, 3}, {2, 4, 6}, {0, 0, 1}};
  // The second row of the singular base is twice the first, so it has no inverse. The 99 shows
  // that a failed call leaves the first entry of the output alone.
  t[0][0] = 99;
  EXPECT_FALSE(MakeTransMatrix(singular, next, t));
  EXPECT_EQ(t[0][0], 99);
}

TEST(Nastran, CoordinateSystemsPlaceTheGrids) {
  // On a CORD2 entry A is the origin, B lies on the z axis and C fixes the x direction. In the
  // rotated case z points along the basic X and x along the basic Y, so local (1, 0, 2) becomes
  // (2, 1, 0). In the moved cylindrical case radius 2 at 180 degrees and height -1 from (1, 1, 1)
  // give (1 - 2, 1, 1 - 1) = (-1, 1, 0). In the first case only system 5 exists, and a grid in
  // system 3 keeps its coordinates as if they were basic.
  const struct {
    const char* what;
    std::vector<std::string> cord;   // CORD2 first line fields
    std::vector<std::string> cont;   // its continuation
    std::vector<std::string> local;  // X1 X2 X3 of grid 20 (in system 3)
    double want[3];
  } cases[] = {
      {"an undefined system below the largest", {"CORD2R", "5", "", "1.", "2.", "3.", "1.", "2.", "4."},
       {"+", "2.", "2.", "3."}, {"1.", "2.", "3."}, {1, 2, 3}},
      {"the basic system", {"CORD2R", "3", "", "0.", "0.", "0.", "0.", "0.", "1."}, {"+", "1.", "0.", "0."},
       {"1.", "2.", "3."}, {1, 2, 3}},
      {"a moved system", {"CORD2R", "3", "", "1.", "2.", "3.", "1.", "2.", "4."}, {"+", "2.", "2.", "3."},
       {"1.", "0.", "0."}, {2, 2, 3}},
      {"a rotated system", {"CORD2R", "3", "", "0.", "0.", "0.", "1.", "0.", "0."}, {"+", "0.", "1.", "0."},
       {"1.", "0.", "2."}, {2, 1, 0}},
      {"a cylindrical system", {"CORD2C", "3", "", "0.", "0.", "0.", "0.", "0.", "1."}, {"+", "1.", "0.", "0."},
       {"2.", "90.", "5."}, {0, 2, 5}},
      {"a moved cylindrical system", {"cord2c", "3", "", "1.", "1.", "1.", "1.", "1.", "2."}, {"+", "2.", "1.", "1."},
       {"2.", "180.", "-1."}, {-1, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The system comes after the grid that uses it.
    const std::string deck = cube() + card({"GRID", "20", "3", c.local[0], c.local[1], c.local[2]}) + card(c.cord) +
                             card(c.cont) + "ENDDATA\n";
    qt::DeckRun r;
    nastran(&r, deck);
    ASSERT_EQ(r.result, 1) << r.out;
    double x[3];
    ASSERT_TRUE(node_at(r.conn, 20, x)) << r.conn;
    // The cylindrical cases go through sines and cosines, which are not exactly 0 at 90 or 180
    // degrees in floating point, hence a tolerance.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(x[k], c.want[k], 1e-5) << k;
    // Grids of system 0 stay where they are.
    ASSERT_TRUE(node_at(r.conn, 7, x));
    EXPECT_EQ(x[0], 1);
    EXPECT_EQ(x[2], 1);
  }
}

TEST(Nastran, BrickDeckGivesItsModel) {
  qt::DeckRun r;
    nastran(&r, "$ a comment\nBEGIN BULK\n" + cube() + "ENDDATA\n");
  ASSERT_EQ(r.result, 1) << r.out;
  const std::vector<std::string> l = qt::lines_of(r.conn);
  ASSERT_EQ(l.size(), 10u) << r.conn;
  // The first line holds the number of elements, the number of nodes and the largest node number.
  EXPECT_EQ(l[0], "1 8 8");
  // The element keeps its number 7, followed by its node count and its nodes. Each face is walked
  // the other way round from its first corner: 1 2 3 4 becomes 1 4 3 2, and 5 6 7 8 becomes 5 8 7
  // 6.
  EXPECT_EQ(l[1], "7 8 1 4 3 2 5 8 7 6");
  EXPECT_EQ(l[2], "1 0 0 0");
  EXPECT_EQ(l[9], "8 0 1 1");
  qt::Conversion run;
  qt::Model m;
  // One brick must come out as a cube with 6 faces, 12 edges, 8 corners and volume 1.
  ASSERT_NO_FATAL_FAILURE(qt::check_model(r.conn, {6, 12, 8, 1.0}, &run, &m));
  // No listing beside the deck: the mesh alone.
  EXPECT_TRUE(r.said("Opening " + r.name + ".str for stress results\n")) << r.out;
  EXPECT_FALSE(r.has("part.bdf_res_str.mrp"));
}

TEST(Nastran, ElementForms) {
  // The twelve grids lie on one straight line, so the elements have no volume. That does no harm
  // here, as only the element lines and the counts are compared and no model is built.
  const std::string grids = [] {
    std::string s;
    for (int i = 1; i <= 12; ++i) s += card({"GRID", std::to_string(i), "", std::to_string(i) + ".", "0.", "0."});
    return s;
  }();
  // A ten-grid tetrahedron is written as the ring of its base, corner and mid-side in turn (1 5 2
  // 6 3 7), then the three mid-sides leading to the apex (8 9 10), then the apex 4. A wedge has
  // each triangle reversed from its first corner. Four grids may stand alone on a line, so the
  // reader has to look at the next line to tell a continuation from a new entry.
  const struct {
    const char* what;
    std::string entries;
    std::vector<std::string> lines;  // element lines written
    bool wedge_message;
  } cases[] = {
      {"a pyramid: G5 to G8 one grid", card({"CHEXA", "4", "1", "1", "2", "3", "4", "5", "5", "+"}) + card({"+", "5", "5"}),
       {"4 5 1 4 3 2 5"}, false},
      {"a collapsed wedge stays a brick", card({"CHEXA", "4", "1", "1", "2", "3", "4", "5", "6", "+"}) + card({"+", "6", "8"}),
       {"4 8 1 4 3 2 5 8 6 6"}, true},
      {"a wedge", card({"CPENTA", "9", "1", "1", "2", "3", "4", "5", "6"}), {"9 6 1 3 2 4 6 5"}, false},
      {"ten grids in ring order", card({"CTETRA", "3", "1", "1", "2", "3", "4", "5", "6", "+T3"}) + card({"+T3", "7", "8", "9", "10"}),
       {"3 10 1 5 2 6 3 7 8 9 10 4"}, false},
      {"the continuation without a mark", card({"CTETRA", "3", "1", "1", "2", "3", "4", "5", "6"}) + card({"", "7", "8", "9", "10"}),
       {"3 10 1 5 2 6 3 7 8 9 10 4"}, false},
      {"four grids on one line, then the next entry",
       card({"CTETRA", "3", "1", "1", "2", "3", "4"}) + card({"CTETRA", "5", "1", "2", "3", "4", "5"}),
       {"3 4 1 2 3 4", "5 4 2 3 4 5"}, false},
      {"four grids last in the deck", card({"CTETRA", "3", "1", "1", "2", "3", "4"}), {"3 4 1 2 3 4"}, false},
      // The EID right-justified and the PID left-justified, as cgx writes.
      {"fields justified either way", "CHEXA          11       1       2       3       4       5       6        X1\n+X1     7       8\n",
       {"1 8 1 4 3 2 5 8 7 6"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qt::DeckRun r;
    nastran(&r, grids + c.entries);
    ASSERT_EQ(r.result, 1) << r.out;
    const std::vector<std::string> l = qt::lines_of(r.conn);
    ASSERT_GE(l.size(), 1 + c.lines.size());
    // Every grid of the deck is counted, also those that no element names: a tetrahedron on four
    // grids still gives 12 nodes.
    EXPECT_EQ(l[0], std::to_string(c.lines.size()) + " 12 12");
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(l[1 + i], c.lines[i]);
    // Comparing with the flag tests both directions, so the message is also wrong where a case
    // does not ask for it.
    EXPECT_EQ(r.said("collapsed brick forms wedge - not handled yet\n"), c.wedge_message) << r.out;
  }
}

TEST(Nastran, GridForms) {
  // The deck needs an element, since one with grids alone is refused.
  const std::string brick = card({"CHEXA", "1", "1", "1", "2", "3", "4", "5", "6", "+"}) + card({"+", "7", "8"});
  std::string deck;
  for (int i = 1; i <= 6; ++i) deck += card({"GRID", std::to_string(i), "", "0.", "0.", "0."});
  // Large field: X3 on the continuation.
  auto pad = [](const std::string& f, size_t w) { return f + std::string(w - f.size(), ' '); };
  // A large-field line has a name of 8 columns and four fields of 16: the number, the system, X1
  // and X2. That leaves X3 for the first field of the line that starts with an asterisk.
  deck += pad("GRID*", 8) + pad("7", 16) + pad("0", 16) + pad("1.500000000e+00", 16) + pad("-2.00000000e+00", 16) + "\n";
  deck += pad("*", 8) + pad(" 3.250000000e+00", 16) + "\n";
  // Lower-case name, blank system and blank coordinates.
  deck += "grid    8                       4.0             \n";
  qt::DeckRun r;
    nastran(&r, deck + brick);
  ASSERT_EQ(r.result, 1) << r.out;
  double x[3];
  ASSERT_TRUE(node_at(r.conn, 7, x)) << r.conn;
  EXPECT_EQ(x[0], 1.5);
  EXPECT_EQ(x[1], -2.0);
  EXPECT_EQ(x[2], 3.25);
  // In the lower-case card 4.0 starts in column 33, where the X2 field begins. The blank system,
  // X1 and X3 must each read as 0.
  ASSERT_TRUE(node_at(r.conn, 8, x)) << r.conn;
  EXPECT_EQ(x[0], 0.0);
  EXPECT_EQ(x[1], 4.0);
  EXPECT_EQ(x[2], 0.0);
}

TEST(Nastran, HostileDecksAreRefusedWithTheirLine) {
  const std::string cube_lines = cube();  // lines 1 to 10
  const struct {
    const char* what;
    // A std::string with an explicit length is needed for the deck with the nul byte, as a plain
    // character pointer would end there.
    std::string deck;
    int line;
    const char* says;
  } cases[] = {
      {"a negative system number", cube_lines + card({"CORD2R", "-2", "", "0.", "0.", "0.", "0.", "0.", "1."}) + card({"+", "1.", "0.", "0."}),
       11, "negative coordinate system number -2"},
      {"a negative grid system", card({"GRID", "30", "-1", "0.", "0.", "0."}) + cube_lines, 1, "negative coordinate system number -1"},
      {"a system above the largest", card({"GRID", "30", "4", "0.", "0.", "0."}) + cube_lines, 1,
       "grid 30 names coordinate system 4, which the deck does not define"},
      {"collinear system points", cube_lines + card({"CORD2R", "2", "", "0.", "0.", "0.", "0.", "0.", "1."}) + card({"+", "0.", "0.", "2."}),
       11, "coordinate system 2: its points A, B and C are collinear"},
      {"a system without its continuation", cube_lines + card({"CORD2R", "2", "", "0.", "0.", "0.", "0.", "0.", "1."}), 12,
       "the deck ends inside a coordinate system"},
      {"a grid defined twice", cube_lines + card({"GRID", "3", "", "5.", "0.", "0."}), 11, "grid 3 defined again (first at line 3)"},
      {"an element naming no grid", card({"CPENTA", "9", "1", "1", "2", "3", "4", "5", "66"}) + cube_lines, 1,
       "element 9 names grid 66, which the deck does not define"},
      {"a grid number below 1", card({"GRID", "", "", "0.", "0.", "0."}) + cube_lines, 1, "grid number 0 below 1"},
      {"a field not a number", card({"GRID", "30", "", "0.", "zero", "0."}) + cube_lines, 1, "a grid coordinate is not a number"},
      {"an element field not an integer", card({"CPENTA", "9", "1", "1", "2", "3.5", "4", "5", "6"}) + cube_lines, 1,
       "a grid of the element is not an integer"},
      {"a brick without its continuation", cube_lines + card({"CHEXA", "8", "1", "1", "2", "3", "4", "5", "6"}), 12,
       "the deck ends inside a CHEXA entry"},
      {"mid-side grids without their continuation", cube_lines + card({"CTETRA", "8", "1", "1", "2", "3", "4", "5", "6"}), 11,
       "element 8: a CTETRA with mid-side grids needs its continuation"},
      {"a line too long", cube_lines + "$" + std::string(300, 'x') + "\n", 11, "line longer than 254 characters"},
      {"a nul byte", cube_lines + std::string("$ \0\n", 4), 11, "the line is not text"},
      {"a large-field element", cube_lines + "CHEXA*  1\n", 11, "large-field element entries are not read"},
      {"no element", card({"GRID", "1", "", "0.", "0.", "0."}), 1, "no element to translate"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qt::DeckRun r;
    nastran(&r, c.deck);
    qt::expect_refused(r, c.line, c.says);
  }
}

class NastranStress : public testing::Test {
 protected:
  // Runs before each test of the fixture, ahead of any reading or writing of response files.
  void SetUp() override { elc_Init(); }
};

// A ten-node tetrahedron (corners 1 2 3 4, mid-sides 11 to 16) and a
// brick beside it on grids 21 to 28.
std::string tet_and_brick() {
  std::string s;
  const int corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 4; ++i)
    s += card({"GRID", std::to_string(i + 1), "", std::to_string(corners[i][0]) + ".", std::to_string(corners[i][1]) + ".",
               std::to_string(corners[i][2]) + "."});
  // The pairs are corner indices from 0, in the order CTETRA lists its mid-side grids. Grid 15 is
  // entry 4, {1, 3}, and so lies between grids 2 and 4.
  const int mid[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
  for (int i = 0; i < 6; ++i) {
    std::string xyz[3];
    // std::to_string writes six decimals, so 0.5 becomes "0.500000", exactly the eight columns of
    // a field.
    for (int k = 0; k < 3; ++k) xyz[k] = std::to_string(0.5 * (corners[mid[i][0]][k] + corners[mid[i][1]][k]));
    s += card({"GRID", std::to_string(11 + i), "", xyz[0].substr(0, 8), xyz[1].substr(0, 8), xyz[2].substr(0, 8)});
  }
  // X runs fastest, then Y, then Z, starting at X = 2 so that the brick stays clear of the
  // tetrahedron. Grid 23 is therefore (2, 1, 0) and grid 24 (3, 1, 0), which is why the CHEXA
  // below names 24 before 23 and 28 before 27.
  for (int i = 0; i < 8; ++i)
    s += card({"GRID", std::to_string(21 + i), "", std::to_string(2 + (i % 2)) + ".", std::to_string((i / 2) % 2) + ".",
               std::to_string(i / 4) + "."});
  s += card({"CTETRA", "1", "1", "1", "2", "3", "4", "11", "12", "+"}) + card({"+", "13", "14", "15", "16"});
  s += card({"CHEXA", "2", "1", "21", "22", "24", "23", "25", "26", "+"}) + card({"+", "28", "27"});
  return s;
}

TEST_F(NastranStress, CornerValuesGiveTheMidSideMeans) {
  qt::DeckRun r;
  // Corner values only, and the brick's first corner; grid 99 is not in
  // the deck.
  r.dir.write("part.bdf.str",
              " NODE     SX          SY          SZ          SXY         SYZ         SXZ\n"
              "      1   2.0  20.0  200.0  2000.0  1.0  -1.0\n"
              "      2   4.0  40.0  400.0  4000.0  3.0  -3.0\n"
              "      3   6.0  60.0  600.0  6000.0  5.0  -5.0\n"
              "      4   8.0  80.0  800.0  8000.0  7.0  -7.0\n"
              "     21   1.0   1.0    1.0     1.0  1.0   1.0\n"
              "     99   1.0   1.0    1.0     1.0  1.0   1.0\n");
  // The listing has to be in the folder by now, because the translator looks for it during this
  // call.
  ASSERT_EQ(r.translate(Trn_NastranToConn, "part.bdf", tet_and_brick()), 1) << r.out;
  EXPECT_TRUE(r.said("Saving stress to mrp file: " + r.name + "_res_str.mrp\n")) << r.out;
  // The largest number is 28 in the deck and 99 in the listing. The difference is only reported,
  // and the translation still succeeds.
  EXPECT_TRUE(r.said("Maximum node id's differ in .cdb and .str files\n")) << r.out;
  const std::string text = kt::read_file(r.name + "_res_str.mrp");
  const std::vector<std::string> l = qt::lines_of(text);
  // Title, counts, 2 elements, 18 nodes, codes, 18 value lines.
  ASSERT_EQ(l.size(), 2u + 2 + 18 + 1 + 18) << text;
  EXPECT_EQ(l[0], "%+ nodal stress results");
  EXPECT_EQ(l[1], "2 18 6 0 0 0");
  // The elements as the neutral mesh holds them.
  const std::vector<std::string> conn = qt::lines_of(r.conn);
  EXPECT_EQ(conn[1], "1 10 1 11 2 12 3 13 14 15 16 4");
  EXPECT_EQ(l[2], "1 0 19 10 1 11 2 12 3 13 14 15 16 4");
  EXPECT_EQ(conn[2], "2 8 21 23 24 22 25 27 28 26");
  EXPECT_EQ(l[3], "2 0 9 8 21 23 24 22 25 27 28 26");
  EXPECT_EQ(l[22], "20  21  22  23  24  25");
  // By grid number: 1 first, the XZ and YZ columns exchanged.
  EXPECT_EQ(l[23], "1  1  2  20  200  2000  -1  1");
  // Mid-side 15 on the edge 2-4: the mean of the corners.
  EXPECT_EQ(l[23 + 8], "15  1  6  60  600  6000  -5  5");
  // A brick corner the listing leaves out: flag 0.
  EXPECT_EQ(l[23 + 11], "22  0  0  0  0  0  0  0");
  // The test owns the handle and has to free it. The null check ends the test before the handle is
  // used.
  elcHandle* m = r.response("part.bdf_res_str.mrp");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->num_nodes, 18);
  mrpFreeRep(m);
}

}  // namespace

namespace {

TEST_F(NastranStress, MissingListingOrUnwritableResponse) {
  qt::DeckRun r;
  ASSERT_EQ(r.translate(Trn_NastranToConn, "part.bdf", tet_and_brick()), 1) << r.out;
  NodeInfo nodes[1] = {{1, -1, 0, 0, 0}};
  ElemInfo none[1] = {};
  // No listing: nothing written.
  std::string out = kt::echoed([&] { EXPECT_EQ(Trn_NastranStress(r.name.c_str(), 0, 1, none, nodes, 1), 0); });
  // The whole output is compared, so any message after the attempt to open the listing would fail.
  EXPECT_EQ(out, "Opening " + r.name + ".str for stress results\n");
  // A folder where the response file would go: the listing is read, the
  // file is not written, and the mesh still stands.
  r.dir.write("part.bdf.str", " NODE SX SY SZ SXY SYZ SXZ\n 1 1 1 1 1 1 1\n");
  // A folder of that name makes opening the file for writing fail whatever rights the user running
  // the tests has.
  ASSERT_EQ(::mkdir(r.dir.file("part.bdf_res_str.mrp").c_str(), 0700), 0);
  // A second run has its own folder, so the listing and the obstacle can both be in place before
  // its translation starts.
  qt::DeckRun again;
  again.dir.write("part.bdf.str", " NODE SX SY SZ SXY SYZ SXZ\n 1 1 1 1 1 1 1\n");
  ASSERT_EQ(::mkdir(again.dir.file("part.bdf_res_str.mrp").c_str(), 0700), 0);
  ASSERT_EQ(again.translate(Trn_NastranToConn, "part.bdf", tet_and_brick()), 1) << again.out;
  EXPECT_TRUE(again.said("Saving stress to mrp file: ")) << again.out;
  // One line of counts, 2 elements and 18 nodes: the mesh is complete although the stresses could
  // not be saved.
  EXPECT_EQ(qt::count_lines(again.conn), 1 + 2 + 18);
  // The first folder now has a listing as well as the obstacle, so the same call gets as far as
  // saving and still returns 0.
  out = kt::echoed([&] { EXPECT_EQ(Trn_NastranStress(r.name.c_str(), 0, 1, none, nodes, 1), 0); });
  EXPECT_NE(out.find("Saving stress to mrp file: "), std::string::npos) << out;
}

}  // namespace
