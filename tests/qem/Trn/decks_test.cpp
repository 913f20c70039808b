// The DIANA, MARC, I-DEAS universal and STI translators on hand-made decks,
// and the reals of fixed-width fields: what each writes, and the decks each
// refuses.
#include <string>
#include <vector>

#include "deck_testing.h"
#include "qem/Trn/trn_fields.h"

namespace {

// One bad deck and what its translator has to say about it. The text is looked for anywhere in the
// console lines, so a case may give only the start of a message where the rest does not matter.
struct Refusal {
  const char* name;
  std::string deck;
  std::string said;  // the refusal, or a line printed before it
};

// Runs one case and checks the three marks of a refusal together: answer 0, the message, and an
// empty neutral mesh. The last one means a translator may not leave a half-written mesh behind,
// even when the fault stands on a late line of the deck.
void expect_refused(const qt::DeckTranslator& fn, const char* file, const Refusal& c) {
  SCOPED_TRACE(c.name);
  const qt::Translation t = qt::translate_with(fn, c.deck, file);
  EXPECT_EQ(t.result, 0);
  EXPECT_NE(t.out.find(c.said), std::string::npos) << t.out;
  EXPECT_EQ(t.conn, "");
}

// ---- DIANA

std::string diana_nodes() {
  std::string s = "'COORDINATES'\n";
  for (int i = 1; i <= 20; ++i) s += std::to_string(i) + " " + std::to_string(i) + ".5 0 -1\n";
  return s + "'END'\n";
}

// Element 4 with its twenty nodes split ten and ten over two lines. Each label equals its position
// in the element, so the corners written show directly which positions were picked.
const char* const kChx60 = "CONNECTIVITY\n4 CHX60 1 2 3 4 5 6 7 8 9 10\n11 12 13 14 15 16 17 18 19 20\n";

TEST(DianaDeck, WritesTheCornersOfItsBricks) {
  const qt::Translation t = qt::translate_with(Trn_DianaToConn, diana_nodes() + kChx60 + "'END'\n", "part.dat");
  ASSERT_EQ(t.result, 1) << t.out;
  EXPECT_EQ(t.out, "Verify element node order\n");
  const std::vector<std::string> l = qt::lines_of(t.conn);
  // The header, one element and all twenty nodes: the midside nodes leave the element but keep
  // their coordinate lines.
  ASSERT_EQ(l.size(), 22u);
  EXPECT_EQ(l[0], "1 20 20");
  // The corners are the odd positions 1, 3, 5, 7 and 13, 15, 17, 19. Each face keeps its first
  // corner and has the other three reversed, so 1 3 5 7 becomes 1 7 5 3 and 13 15 17 19 becomes 13
  // 19 17 15.
  EXPECT_EQ(l[1], "4 8 1 7 5 3 13 19 17 15");
  EXPECT_EQ(l[2], "1 1.5 0 -1");
  EXPECT_EQ(l[21], "20 20.5 0 -1");
}

TEST(DianaDeck, RefusesBadDecks) {
  const Refusal cases[] = {
      {"a type not translated", diana_nodes() + "CONNEC\n6 CQ40S 1 2 3 4 5 6 7 8 9 10\n1 2 3 4 5 6 7 8 9 10\n",
       "Unknown element type (6).\nERROR: element with type (0)\npart.dat line 24: element of a type not translated"},
      {"a second line short of nodes", diana_nodes() + "CONNEC\n4 CHX60 1 2 3 4 5 6 7 8 9 10\n11 12\n",
       "part.dat line 25: element 4 needs ten nodes on its second line"},
      {"the deck ending after the first line", diana_nodes() + "CONNEC\n4 CHX60 1 2 3 4 5 6 7 8 9 10\n",
       "part.dat line 25: the deck ends inside an element's second line"},
      {"a corner without coordinates", "'COORDI'\n1 0 0 0\n'END'\n" + std::string(kChx60),
       "part.dat line 5: an element names a node without a coordinates line"},
      {"a long type name", diana_nodes() + "CONNEC\n4 CHX60" + std::string(200, 'X') + " 1 2 3 4 5 6 7 8 9 10\n" +
           "11 12 13 14 15 16 17 18 19 20\n", "Unknown element type (4).\n"},
      {"no element", diana_nodes(), "part.dat line 22: no element to translate"},
  };
  for (const Refusal& c : cases) expect_refused(Trn_DianaToConn, "part.dat", c);
}

// ---- MARC

const char* const kMarcCube =
    "COORDINATES\n3, 8, 0, 1\n1, 0.0, 0.0, 0.0\n2, 1.0+0, 0, 0\n3, 1, 1, 0\n4, 0, 1, 0\n5, 0, 0, 1\n"
    "6, 1, 0, 1.0E+0\n7, 1, 1, 1\n8, -1.25+2, 1, 1\n";
// One element, number 3 of type 7, with its eight nodes. The second field of the line below the
// heading is the count. The heading is in small letters, unlike that of the coordinates, so both
// cases of letters have to be accepted.
const char* const kMarcBrick = "connectivity\n1, 1, 0, 0\n3, 7, 1, 2, 3, 4, 5, 6, 7, 8\n";
// The expected mesh keeps the node order of the deck. Reals with a bare exponent come out as plain
// numbers: 1.0+0 as 1 and -1.25+2 as -125.
const char* const kMarcConn =
    "1 8 8\n3 8 1 2 3 4 5 6 7 8\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 0 0 1\n6 1 0 1\n7 1 1 1\n8 -125 1 1\n";

// The same mesh must result whether the deck starts with a SIZING line, here one element and eight
// nodes, or leaves the counts to the headers of its blocks.
TEST(MarcDeck, WritesItsBricksAsRead) {
  const struct {
    const char* name;
    std::string deck;
  } cases[] = {
      {"counts from the blocks", std::string("TITLE\n") + kMarcCube + kMarcBrick},
      {"counts from SIZING", std::string("SIZING, 0, 1, 8\n") + kMarcCube + kMarcBrick},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const qt::Translation t = qt::translate_with(Trn_MarcToConn, c.deck, "part.dat");
    EXPECT_EQ(t.result, 1) << t.out;
    EXPECT_EQ(t.out, "Verify node order\n");
    EXPECT_EQ(t.conn, kMarcConn);
  }
}

TEST(MarcDeck, RefusesBadDecks) {
  const std::string cube = kMarcCube;
  const Refusal cases[] = {
      {"a type not translated", cube + "CONNECTIVITY\n1, 1\n3, 75, 1, 2, 3, 4\n",
       "Unknown element type (75).\nERROR: element with type (0)\npart.dat line 13: element of a type not translated"},
      {"fewer node lines than the count", "COORDINATES\n3, 9\n1, 0, 0, 0\n", "part.dat line 4: the deck ends inside the coordinates"},
      {"a coordinate not a number", "COORDINATES\n3, 1\n1, 0, x1, 0\n", "part.dat line 3: coordinate \"x1\" is no real"},
      {"a coordinate too long", "COORDINATES\n3, 1\n1, 0, 1.0000000000000000000001, 0\n", "part.dat line 3: coordinate"},
      {"a node line short of coordinates", "COORDINATES\n3, 1\n1, 0, 0\n", "part.dat line 3: a node line needs"},
      {"a brick short of nodes", cube + "CONNECTIVITY\n1, 1\n3, 7, 1, 2\n", "part.dat line 13: element 3 of type 7 needs eight nodes"},
      {"a brick on a node without coordinates", cube + "CONNECTIVITY\n1, 1\n3, 7, 1, 2, 3, 4, 5, 6, 7, 9\n",
       "part.dat line 13: an element names a node without a coordinates line"},
      {"a header without its count", "COORDINATES\n3\n", "part.dat line 2: the header of the coordinates needs its count"},
      {"a negative count", "SIZING 0 -1 -1\nCOORDINATES\n3 1\n", "part.dat line 1: negative count on the SIZING line"},
  };
  for (const Refusal& c : cases) expect_refused(Trn_MarcToConn, "part.dat", c);
}

// The width passed in limits what is read, not the end of the string: "1.5+3" with width 3 gives
// 1.5. A sign after the digits starts an exponent without a letter, so "1.5-3" is 0.0015. Of the
// 23 digits in the last case only the first 19 count.
TEST(MarcFloat, ReadsFixedWidthReals) {
  const struct {
    const char* field;
    int num;
    int ok;
    double value;
  } cases[] = {
      {"-1.25+2", 7, 1, -125.0}, {" 3.0", 4, 1, 3.0},     {"1.5-3", 5, 1, 1.5e-3},  {"1.5E-3", 6, 1, 1.5e-3},
      {"1.5e+3", 6, 1, 1500.0},  {"1.0D+01", 7, 1, 10.0}, {"+4", 2, 1, 4.0},        {"-.5", 3, 1, -0.5},
      {"7", 1, 1, 7.0},          {"1.5+3", 3, 1, 1.5},    {"   ", 3, 0, 0.0},       {"", 0, 0, 0.0},
      {"abc", 3, 0, 42.0},       {"1.5+", 4, 0, 42.0},    {"--1", 3, 0, 42.0},      {"1.5+3x", 6, 0, 42.0},
      {"12345678901234567890123", 23, 1, 1234567890123456789.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // The starting value shows whether the function stored anything. A malformed field answers 0
    // and leaves 42 in place, whereas a blank or empty one also answers 0 but sets the value to
    // zero.
    double v = 42.0;
    EXPECT_EQ(MarcFloat(c.field, c.num, &v), c.ok);
    EXPECT_DOUBLE_EQ(v, c.value);
  }
}

// ---- I-DEAS universal

std::string univ_node(int label, const char* xyz) {
  // A node takes two lines, its label with three more integers and then its coordinates, so each
  // call moves the following line numbers on by two.
  return "         " + std::to_string(label) + "         1         1        11\n   " + xyz + "\n";
}

std::string univ_file(const std::string& elements) {
  std::string s = "    -1\n   164\nSI units\n    -1\n    -1\n  2411\n";
  s += univ_node(1, "1.0D+01 0.0D+00 0.0D+00");
  s += univ_node(2, "1.1D+01 0.0D+00 0.0D+00");
  s += univ_node(3, "1.0D+01 1.0D+00 0.0D+00");
  s += univ_node(4, "1.0D+01 0.0D+00 1.0D+00");
  s += univ_node(5, "1.1D+01 0.0D+00 1.0D+00");
  s += univ_node(7, "1.0D+01 1.0D+00 1.0D+00");
  s += "    -1\n    -1\n  2412\n" + elements;
  return s;
}

// A wedge of fifteen nodes, eight labels on the first line and seven on the second. Its corners
// are at positions 1, 3, 5, 10, 12 and 14. The midside positions all hold 9, a label without a
// node record, so the element translates only if those positions are ignored.
const char* const kWedge15 = "        2       113         1         1         7        15\n"
                             "  1 9 2 9 3 9 9 9\n  9 4 9 5 9 7 9\n";

TEST(UnivFile, WritesItsWedgesAndEveryNodeLabel) {
  const std::string file = univ_file(std::string("        9       111         1         1         7         4\n"
                                                 "   1 2 3 4\n") + kWedge15 + "    -1\n" +
                                     "    -1\n  2411\nnot read\n");
  const qt::Translation t = qt::translate_with(Trn_UnivToConn, file, "part.unv");
  ASSERT_EQ(t.result, 1) << t.out;
  // The second dataset 2411 at the end of the file prints no line: reading stops after the
  // elements, and the text in it is never parsed.
  EXPECT_EQ(t.out,
            "Found code : 164\nFound code : 2411\nFound code : 2412\nElement 9\nFound element type 111\n"
            "Element 2\nNumber of nodes is : 6\n");
  // The header's 7 is the highest label, not the six nodes read, and the unused label 6 is filled
  // in with zero coordinates. Both triangles of the wedge are turned round: 1 2 3 becomes 1 3 2
  // and 4 5 7 becomes 4 7 5.
  EXPECT_EQ(t.conn,
            "1 7\n2 6 1 3 2 4 7 5\n"
            "1 1.000000e+01 0.000000e+00 0.000000e+00\n2 1.100000e+01 0.000000e+00 0.000000e+00\n"
            "3 1.000000e+01 1.000000e+00 0.000000e+00\n4 1.000000e+01 0.000000e+00 1.000000e+00\n"
            "5 1.100000e+01 0.000000e+00 1.000000e+00\n6 0.000000e+00 0.000000e+00 0.000000e+00\n"
            "7 1.000000e+01 1.000000e+00 1.000000e+00\n-1\n");
  qt::Conversion run;
  ASSERT_EQ(run.run(t.conn), 1) << run.out;
  qt::Model m;
  ASSERT_TRUE(m.read(run.model));
  EXPECT_EQ(m.d->num_patches, 5);
  // The base is a right triangle with legs of 1 and the height is 1, so the volume is 1 * 1 / 2 *
  // 1 = 0.5. The five patches are two triangles and three quadrilaterals.
  EXPECT_NEAR(m.volume(), 0.5, 1e-9);
}

TEST(UnivFile, PassesOverBeamsTrianglesAndTetrahedra) {
  // gmsh's one tetrahedron (data/one_tet.geo) with -save_all: its edges as
  // beams (descriptor 21, with their orientation records), its faces (91)
  // and itself (111), none of them translated.
  const qt::Translation t = qt::translate_with(Trn_UnivToConn, qt::fixture("univ/one_tet_all.unv"), "tet.unv");
  // Elements of other types are passed over without an error of their own; the answer is 0 because
  // nothing is left to write once the file has been read.
  EXPECT_EQ(t.result, 0);
  EXPECT_EQ(qt::occurrences(t.out, "Found element type 21\n"), 6) << t.out;
  EXPECT_EQ(qt::occurrences(t.out, "Found element type 91\n"), 4);
  EXPECT_EQ(qt::occurrences(t.out, "Found element type 111\n"), 1);
  EXPECT_NE(t.out.find("Number of nodes is : 4\ntet.unv line 42: no element to translate\n"), std::string::npos) << t.out;
  EXPECT_EQ(t.conn, "");
}

TEST(UnivFile, RefusesBadFiles) {
  const Refusal cases[] = {
      {"the end inside a skipped dataset", "    -1\n   164\nSI units\n", "part.unv line 4: the file ends inside dataset 164"},
      {"a node label out of range", "    -1\n  2411\n  99999999  1  1  11\n0 0 0\n", "part.unv line 3: node label 99999999 outside"},
      {"coordinates missing", "    -1\n  2411\n  1  1  1  11\n0.0D+00 x\n", "part.unv line 4: a node's coordinates record needs three reals"},
      {"a wedge of the wrong node count", univ_file("  2  113  1  1  7  6\n 1 2 3 4 5 7\n"), "a descriptor 113 element has 15 nodes"},
      {"a corner without a node", univ_file("  2  113  1  1  7  15\n 1 9 2 9 3 9 9 9\n 9 4 9 5 9 8 9\n    -1\n"),
       "part.unv line 22: element 2 names node 8, which has no node record"},
      {"an element label out of range", univ_file("  0  113  1  1  7  15\n"), "element label 0 outside"},
      {"node labels cut short", univ_file("  2  113  1  1  7  15\n 1 9 2\n"), "a node record needs 8 node labels"},
      {"no element", univ_file("    -1\n"), "no element to translate"},
  };
  for (const Refusal& c : cases) expect_refused(Trn_UnivToConn, "part.unv", c);
}

// ---- STI

// The material list's answer in the tests.
int sti_answer = 1;
std::vector<int> sti_chosen;
// Stands in for the choice of materials: 0 means cancelled, otherwise it hands out a pointer into
// the vector above. That vector must not change while a translation is running.
int sti_list(int* count, int** numbers) {
  if (!sti_answer) return 0;
  *count = static_cast<int>(sti_chosen.size());
  *numbers = sti_chosen.data();
  return 1;
}

// Restores the unset list when a test ends.
struct StiList {
  // The hook is a plain function pointer that can carry no data, so the answer travels through the
  // two variables above. Each construction overwrites both, which is why the destructor needs to
  // reset only the hook.
  StiList(int answer, std::vector<int> chosen) {
    sti_answer = answer;
    sti_chosen = std::move(chosen);
    trn_sti_material_list = sti_list;
  }
  ~StiList() { trn_sti_material_list = nullptr; }
};

// Two materials; a brick counter-clockwise seen from its opposite face
// (material 1), the same brick clockwise (material 2), a wedge (material
// 2) and a tetrahedron (material 1, never written).
const char* const kSti =
    "GEOM3D\nunit cube\n2 4 8\nMATERIALS\n1 1\nsteel\nend\n2 0\nend\nELEMENTS\n"
    "1 1 0 0 8 1 2 3 4 5 6 7 8\n2 2 0 0 8 1 4 3 2 5 8 7 6\n4 2 0 0 6 1 2 4 5 6 8\n3 1 0 0 4 1 2 4 5\n"
    "NODES\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 0 0 1\n6 1 0 1\n7 1 1 1\n8 0 1 1\n";
// All eight nodes are expected with six decimals whatever materials are chosen, even when no
// element is kept.
const char* const kStiNodes =
    "1 0.000000 0.000000 0.000000\n2 1.000000 0.000000 0.000000\n3 1.000000 1.000000 0.000000\n"
    "4 0.000000 1.000000 0.000000\n5 0.000000 0.000000 1.000000\n6 1.000000 0.000000 1.000000\n"
    "7 1.000000 1.000000 1.000000\n8 0.000000 1.000000 1.000000\n";

// Material 1's brick is turned from 1 2 3 4 to 1 4 3 2 and likewise on its other face, while
// material 2's brick already runs that way and is written unchanged. Elements keep their numbers,
// and the header counts those written: 3 of the deck's 4, as the tetrahedron is dropped.
TEST(StiFile, KeepsTheChosenMaterialsInTheirOrientation) {
  const struct {
    const char* name;
    bool hooked;
    std::vector<int> chosen;
    std::string elements;
  } cases[] = {
      {"material 0: all", true, {0}, "3 8\n1 8 1 4 3 2 5 8 7 6\n2 8 1 4 3 2 5 8 7 6\n4 6 1 4 2 5 8 6\n"},
      {"no list: all", false, {}, "3 8\n1 8 1 4 3 2 5 8 7 6\n2 8 1 4 3 2 5 8 7 6\n4 6 1 4 2 5 8 6\n"},
      {"material 2", true, {2}, "2 8\n2 8 1 4 3 2 5 8 7 6\n4 6 1 4 2 5 8 6\n"},
      {"none", true, {}, "0 8\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StiList list(1, c.chosen);
    // This has to follow the construction, which sets the hook. Without a hook everything is kept,
    // whereas a hook that returns an empty list keeps nothing and still succeeds.
    if (!c.hooked) trn_sti_material_list = nullptr;
    const qt::Translation t = qt::translate_with(Trn_StiToConn, kSti, "part.sti");
    EXPECT_EQ(t.result, 1) << t.out;
    EXPECT_FALSE(trn_sti_cancelled());
    EXPECT_EQ(t.out, "Reading Nodes : \n");
    EXPECT_EQ(t.conn, c.elements + kStiNodes);
  }
}

TEST(StiFile, NodesHeadingLineEndsTheElementsEarly) {
  const qt::Translation t = qt::translate_with(
      Trn_StiToConn, "GEOM3D\nx\n1 3 6\nMATERIALS\n1 0\nend\nELEMENTS\n1 1 0 0 6 1 2 3 4 5 6\n#nodes\n"
                     "1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n5 1 0 1\n6 0 1 1\n", "part.sti");
  ASSERT_EQ(t.result, 1) << t.out;
  EXPECT_EQ(qt::lines_of(t.conn)[1], "1 6 1 3 2 4 6 5");
  // The header, one element and six nodes. The deck announces three elements, but the heading
  // after the first one closes the block without an error.
  EXPECT_EQ(qt::lines_of(t.conn).size(), 8u);
}

// The elements are kept by number, not in a table as long as the count: a
// large number in a small file is written as it is.
TEST(StiFile, ALargeElementNumberInASmallFile) {
  const qt::Translation t = qt::translate_with(
      Trn_StiToConn, "GEOM3D\nx\n1 20000000 6\nMATERIALS\n1 0\nend\nELEMENTS\n11111111 1 0 0 6 1 2 3 4 5 6\n"
                     "#nodes\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n5 1 0 1\n6 0 1 1\n", "part.sti");
  ASSERT_EQ(t.result, 1) << t.out;
  // The first number counts the elements written, not the 20000000 announced in the deck.
  EXPECT_EQ(qt::lines_of(t.conn)[0], "1 6");
  EXPECT_EQ(qt::lines_of(t.conn)[1], "11111111 6 1 3 2 4 6 5");
}

// A cancel answers 0 just as a refusal does; trn_sti_cancelled() and the absence of any message
// tell them apart. Even "Reading Nodes" is missing, so the list is asked for before the nodes are
// read.
TEST(StiFile, CancelWritesNothing) {
  StiList list(0, {});
  const qt::Translation t = qt::translate_with(Trn_StiToConn, kSti, "part.sti");
  EXPECT_EQ(t.result, 0);
  EXPECT_TRUE(trn_sti_cancelled());
  EXPECT_EQ(t.conn, "");
  EXPECT_EQ(t.out, "");
}

TEST(StiFile, RefusesBadFiles) {
  const std::string head = "GEOM3D\nx\n1 1 2\nMATERIALS\n1 0\nend\nELEMENTS\n";
  const Refusal cases[] = {
      {"counts missing", "GEOM3D\nx\n1 1\n", "part.sti line 3: the third line needs"},
      {"a count too large", "GEOM3D\nx\n1 1 2000000000\n", "part.sti line 3: count 2000000000 outside"},
      {"an element number past the count", head + "5 1 0 0 8 1 2 1 2 1 2 1 2\n", "part.sti line 8: element number 5 outside 0 to 1"},
      {"a node past the count", head + "1 1 0 0 6 1 2 3 1 2 3\n", "part.sti line 8: element 1 names node 3 outside 1 to 2"},
      {"more than eight nodes", head + "1 1 0 0 9 1 2 1 2 1 2 1 2 1\n", "part.sti line 8: element 1 of 9 nodes"},
      {"nodes cut short", head + "1 1 0 0 8 1 2\n", "part.sti line 8: element 1 holds fewer nodes than its count"},
      {"a node number past the count", head + "1 1 0 0 6 1 2 1 2 1 2\nNODES\n3 0 0 0\n", "part.sti line 10: node number 3 outside 1 to 2"},
      {"node lines missing", head + "1 1 0 0 6 1 2 1 2 1 2\nNODES\n1 0 0 0\n", "part.sti line 11: the deck ends inside the nodes"},
      {"a material's lines missing", "GEOM3D\nx\n1 1 2\nMATERIALS\n1 5\nend\n", "the deck ends inside a material's lines"},
      {"a material's line count of the largest integer", "GEOM3D\nx\n1 1 2\nMATERIALS\n1 2147483647\nend\nELEMENTS\n",
       "part.sti line 8: the deck ends inside a material's lines"},
      // Nothing is set aside for a count before the file shows its lines.
      {"an element count the file does not hold", "GEOM3D\nx\n1 011111111 2\nMATERIALS\n1 0\nend\nELEMENTS\n1 1 0 0 6 1 2 1 2 1 2\n",
       "part.sti line 9: the deck ends inside the elements"},
  };
  for (const Refusal& c : cases) expect_refused(Trn_StiToConn, "part.sti", c);
}

// ---- every translator

// A neutral mesh that does not reach the disk is a failure naming the deck,
// whichever translator wrote it.
TEST(DeckTranslators, AFullDiskFailsNamingTheDeck) {
  // Writes to /dev/full fail for lack of space, but with buffered output the error may show only
  // when the buffer is flushed. The helper closes the file after the translator has answered, so
  // the translator itself has to flush and check before it returns. The message must carry the
  // name passed in, not the fixture's path.
  const struct {
    qt::DeckTranslator fn;
    const char* fixture;
    const char* name;
  } cases[] = {
      {Trn_AbaqusToConn, "abaqus/hex8.inp", "box.inp"},
      {Trn_NastranToConn, "nastran/hex8.bdf", "box.bdf"},
      {Trn_UnivToConn, "univ/hex20.unv", "box.unv"},
      {Trn_AnsysToConn, "two_bricks_54.cdb", "box.cdb"},
      {Trn_AnsysToConn, "two_bricks_cmd.cdb", "box.cdb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const qt::Translation t = qt::translate_with(c.fn, qt::fixture(c.fixture), c.name, "/dev/full");
    EXPECT_EQ(t.result, 0);
    EXPECT_NE(t.out.find(std::string(c.name) + ": the neutral mesh could not be written"), std::string::npos) << t.out;
  }
}

}  // namespace
