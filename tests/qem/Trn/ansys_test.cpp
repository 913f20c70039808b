// The ANSYS deck translator: release lines, base names, both readers'
// element shapes and orientation, and the decks they refuse.
#include <string>
#include <vector>

#include "deck_testing.h"
#include "qem/Trn/trn_ansys.h"

namespace {

using qt::Translation;
using qt::fixture;
using qt::lines_of;
using qt::translate;

// The two blanks before 5.4 matter: with a single blank trn_ansys_release_54 answers false, and
// the deck would go to the command stream reader instead of the block reader.
const char* release54 = "/COM,ANSYS RELEASE  5.4    UP19970828\n";

// A release 5.4 deck: ET records, a node block of `nodes`, one element
// block of layout 19 with the element lines given (type set, node list).
std::string deck54(const std::string& et, const std::vector<std::vector<int>>& nodes,
                   const std::vector<std::pair<int, std::vector<int>>>& elems, int count = -1) {
  // The ET records come first, so the type sets are known before any element line uses them. The
  // format line (3i8,6e16.9) has to agree with the field widths printed below.
  std::string s = release54 + et + "NBLOCK,6,SOLID\n(3i8,6e16.9)\n";
  char buf[160];
  for (const auto& n : nodes) {
    // Each entry of nodes is number, x, y, z. The two zeros fill the remaining integer fields of
    // 3i8, and a coordinate takes 16 columns even with a minus sign, so neighbouring fields never
    // run together.
    std::snprintf(buf, sizeof buf, "%8d%8d%8d%16.9E%16.9E%16.9E\n", n[0], 0, 0, double(n[1]), double(n[2]),
                  double(n[3]));
    s += buf;
  }
  // The N record with -1 closes the node block; without such an end the reader refuses the deck.
  s += "N,R5.3,LOC,      -1,\nEBLOCK,19,SOLID\n(19i8)\n";
  int num = 1;
  for (const auto& e : elems) {
    // A positive count replaces the true length of the node list, so that a deck can claim more
    // nodes than it gives: the refusal test passes 21 with eight nodes listed.
    const int c = count > 0 ? count : static_cast<int>(e.second.size());
    std::string line;
    // Eleven fields precede the nodes: the second is the type set, the ninth the node count and
    // the last the element number, which runs from 1 in the order of elems.
    for (int v : {1, e.first, 1, 1, 0, 0, 0, 0, c, 0, num++}) {
      std::snprintf(buf, sizeof buf, "%8d", v);
      line += buf;
    }
    for (size_t k = 0; k < e.second.size(); ++k) {
      // Eleven leading fields and eight nodes fill the 19 fields of (19i8), so the ninth node
      // starts a second line. A twenty-node element has 8 nodes on its first line and 12 on the
      // next.
      if (k == 8) line += "\n";
      std::snprintf(buf, sizeof buf, "%8d", e.second[k]);
      line += buf;
    }
    s += line + "\n";
  }
  return s + "      -1\n";
}

// The unit cube as number, x, y, z. Seen from above, nodes 1 2 3 4 run counter-clockwise in the
// plane z = 0, and 5 to 8 lie over them in the same order; the reversed orders expected in the
// tests follow from this.
const std::vector<std::vector<int>> cube = {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 1, 1, 0}, {4, 0, 1, 0},
                                            {5, 0, 0, 1}, {6, 1, 0, 1}, {7, 1, 1, 1}, {8, 0, 1, 1}};

// Only the file name loses its cdb piece, wherever that stands between dots, and its empty pieces:
// ..part..cdb becomes part, while the dots of dir.v2, ./ and ../ stay.
TEST(AnsysDeck, BaseNamesKeepTheFolder) {
  const struct {
    const char *path, *base;
  } cases[] = {{"part.cdb", "part"},         {"a.b.cdb", "a.b"},          {"x.cdb.old", "x.old"},
               {"part.cdb.bak", "part.bak"}, {"./part.cdb", "./part"},    {"../x.cdb", "../x"},
               {"/home/u/part.cdb", "/home/u/part"}, {"dir.v2/..part..cdb", "dir.v2/part"}};
  for (const auto& c : cases) EXPECT_EQ(trn_ansys_base(c.path), c.base) << c.path;
}

// True means the block form of release 5.4 and later. Release 0.0 counts as newer too, and a first
// line that is no release line gives false, which leads to the command stream reader.
TEST(AnsysDeck, ReleaseLinesChooseTheReader) {
  const struct {
    const char* line;
    bool newer;
  } cases[] = {{"/COM,ANSYS RELEASE 12.1  UP2009", true}, {"/COM,ANSYS RELEASE  5.3", false},
               {"/COM,ANSYS RELEASE  0.0", true},          {"/COM,ANSYS RELEASE  5.7 x", true},
               {"/COM,ANSYS RELEASE  9.0", true},          {"/COM,ANSYS RELEASE 5.4", false},
               {"N,1,0,0,0", false}};
  for (const auto& c : cases) EXPECT_EQ(trn_ansys_release_54(c.line), c.newer) << c.line;
}

// Both readers must write the same elements and nodes; only the header differs, as the block
// reader adds the mesh kind 3. The 15 lines are one header, two elements and twelve nodes.
TEST(AnsysDeck, FixturesOfBothFormsGiveTheTwoBrickModel) {
  for (const char* name : {"two_bricks_54.cdb", "two_bricks_cmd.cdb"}) {
    SCOPED_TRACE(name);
    const Translation t = translate(fixture(name));
    ASSERT_EQ(t.result, 1) << t.out;
    const std::vector<std::string> l = lines_of(t.conn);
    ASSERT_EQ(l.size(), 15u) << t.conn;
    EXPECT_EQ(l[0], std::string(name) == "two_bricks_54.cdb" ? "2 12 12 3" : "2 12 12");
    EXPECT_EQ(l[1], "1 8 1 2 6 5 3 4 8 7");
    EXPECT_EQ(l[14], "12                2                1                1");
    qt::Conversion run;
    ASSERT_EQ(run.run(t.conn), 1) << run.out;
    qt::Model m;
    ASSERT_TRUE(m.read(run.model));
    // Two bricks have twelve faces, and the shared one drops out of both, which leaves ten. The
    // volume is signed, so +2 also shows that the patches face outward.
    EXPECT_EQ(m.d->num_patches, 10);
    EXPECT_NEAR(m.volume(), 2.0, 1e-6);
  }
}

// A brick, wedge or pyramid is written with its base clockwise seen from the top, so a
// counter-clockwise base is reversed: 1 2 3 4 becomes 1 4 3 2. A tetrahedron keeps a
// counter-clockwise base, so 1 2 3 5 stays as it is.
TEST(AnsysDeck, ShapesOfReleaseFiveFourElements) {
  const struct {
    const char* what;
    std::string et;
    std::vector<int> nodes;
    int count;
    const char* line;  // the element line written
    const char* said;
  } cases[] = {
      {"brick counter-clockwise below: flavour 1", "ET,1,185\n", {1, 2, 3, 4, 5, 6, 7, 8}, -1,
       "1 8 1 4 3 2 5 8 7 6", "1 bricks, 0 wedges, 0 tetrahedra, 0 pyramids\n"},
      {"collapsed wedge", "ET,1,185\n", {1, 2, 3, 3, 5, 6, 7, 7}, -1, "1 6 1 3 2 5 7 6", "0 bricks, 1 wedges"},
      {"pyramid", "ET,1,185\n", {1, 2, 3, 4, 5, 5, 5, 5}, -1, "1 5 1 4 3 2 5", "0 pyramids" /* unused */},
      {"tetrahedron", "ET,1,185\n", {1, 2, 3, 3, 5, 5, 5, 5}, -1, "1 4 1 2 3 5", "1 tetrahedra"},
      {"quadratic tetrahedron by its corners", "ET,1,187\n", {1, 2, 3, 5, 6, 7, 8, 4, 4, 4}, -1,
       "1 4 1 2 3 5", "1 tetrahedra"},
      {"nine-node 92 in a block: linear", "ET,1,92\n", {1, 2, 3, 5, 6, 7, 8, 4, 4}, -1, "1 4 1 2 3 5",
       "1 tetrahedra"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Translation t = translate(deck54(c.et, cube, {{1, c.nodes}}, c.count));
    ASSERT_EQ(t.result, 1) << t.out;
    const std::vector<std::string> l = lines_of(t.conn);
    ASSERT_GE(l.size(), 2u);
    // Elements, nodes, largest node number, mesh kind. All eight cube nodes are written even when
    // the element uses only four of them.
    EXPECT_EQ(l[0], "1 8 8 3");
    EXPECT_EQ(l[1], c.line);
  }
}

TEST(AnsysDeck, CollapsedTwentyNodePrismIsAQuadraticWedge) {
  // ANSYS 186 with N3 = N4 and N7 = N8 (its top not a point): a wedge of
  // fifteen nodes; the mesh file gets its six corners 1 2 3 5 6 7.
  std::vector<std::vector<int>> nodes = {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 1, 0},
                                         {5, 0, 0, 1}, {6, 1, 0, 1}, {7, 0, 1, 1}};
  // The mid-side nodes get arbitrary places, since only the corners reach the element line.
  // Numbers 11, 15 and 20 are left out because the collapsed edges have no nodes of their own
  // there.
  for (int n : {9, 10, 12, 13, 14, 16, 17, 18, 19}) nodes.push_back({n, n, n, n});
  // Corners fill the first eight places, then come the mid-side nodes of the bottom, the top and
  // the uprights. On the collapsed edges the corners 3 and 7 stand in for a mid-side node, and the
  // doubled upright repeats 19.
  const std::vector<int> e = {1, 2, 3, 3, 5, 6, 7, 7, 9, 10, 3, 12, 13, 14, 7, 16, 17, 18, 19, 19};
  const Translation t = translate(deck54("ET,1,186\n", nodes, {{1, e}}));
  ASSERT_EQ(t.result, 1) << t.out;
  const std::vector<std::string> l = lines_of(t.conn);
  ASSERT_GE(l.size(), 2u);
  // The second field counts nodes (six corners and nine mid-side nodes), the third is the largest
  // number, 19; the two differ wherever numbers are skipped.
  EXPECT_EQ(l[0], "1 15 19 3");
  EXPECT_EQ(l[1], "1 6 1 3 2 5 7 6");
  EXPECT_NE(t.out.find("0 bricks, 1 wedges, 0 tetrahedra, 0 pyramids\n"), std::string::npos) << t.out;
}

TEST(AnsysDeck, SurfaceOnlyDeckWritesAShellReversed) {
  // The second element repeats its last node, 5 6 7 7, and so becomes the triangle 5 7 6 after
  // reversal. Mesh kind 2 in the header marks a shell.
  const Translation t = translate(deck54("ET,1,63\n", cube, {{1, {1, 2, 3, 4}}, {1, {5, 6, 7, 7}}}));
  ASSERT_EQ(t.result, 1) << t.out;
  const std::vector<std::string> l = lines_of(t.conn);
  ASSERT_EQ(l.size(), 11u);
  EXPECT_EQ(l[0], "2 8 8 2");
  EXPECT_EQ(l[1], "1 4 1 4 3 2");
  EXPECT_EQ(l[2], "2 3 5 7 6");
  EXPECT_NE(t.out.find("1 triangles, 1 quadrilaterals\n"), std::string::npos) << t.out;
  // With a solid element as well only the solid mesh is written.
  const Translation both =
      translate(deck54("ET,1,63\nET,2,185\n", cube, {{1, {1, 2, 3, 4}}, {2, {1, 2, 3, 4, 5, 6, 7, 8}}}));
  ASSERT_EQ(both.result, 1) << both.out;
  EXPECT_EQ(lines_of(both.conn)[0], "1 8 8 3");
  // A type set no ET record names: said and dropped.
  const Translation unknown = translate(deck54("ET,1,185\n", cube, {{1, {1, 2, 3, 4, 5, 6, 7, 8}}, {3, {1, 2, 3, 4, 5, 6, 7, 8}}}));
  // An unknown type set does not fail the deck: the other element is still translated, and the
  // header counts that one alone.
  ASSERT_EQ(unknown.result, 1);
  EXPECT_NE(unknown.out.find("qem does not translate element type (0): \n"), std::string::npos);
  EXPECT_EQ(lines_of(unknown.conn)[0], "1 8 8 3");
}

// In a plain EN record the first value is the element number and the rest are nodes, so seven
// values make a six-node wedge. Eight values match no shape, and that element is passed over. With
// the ATTR and NODE pair the number, here 20, comes from the ATTR record.
TEST(AnsysDeck, CommandStreamRecords) {
  const std::string nodes = "N,1,0,0,0\nN,2,1,0,0\nN,3,1,1,0\nN,4,0,1,0\nN,5,0,0,1\nN,6,1,0,1\nN,7,1,1,1\nN,8,0,1,1\n";
  const struct {
    const char* what;
    std::string records;
    const char* line;
  } cases[] = {
      {"brick, flavour 1", "EN,1,1,2,3,4,5,6,7,8\n", "1 8 1 4 3 2 5 8 7 6"},
      {"brick clockwise below stays", "EN,1,1,4,3,2,5,8,7,6\n", "1 8 1 4 3 2 5 8 7 6"},
      {"collapsed wedge", "EN,7,1,2,3,3,5,6,7,7\n", "7 6 1 3 2 5 7 6"},
      {"seven values: wedge", "EN,8,1,2,3,5,6,7\n", "8 6 1 3 2 5 7 6"},
      {"eight values skipped", "EN,9,1,2,3,4,5,6,7\nEN,15,1,2,3,5\n", "15 4 1 2 3 5"},
      {"attribute and node records", "EN,R5.2,ATTR,8,1,1,1,20\nEN,R5.2,NODE,1,2,3,3,5,5,5,5\n", "20 4 1 2 3 5"},
      // Eight nodes continued by EMORE lines: ten nodes a quadratic
      // tetrahedron, twenty a quadratic brick or one of its collapsed forms.
      {"ten nodes: tetrahedron", "EN,3,1,2,3,5,9,10,11,12\nEMORE,13,14\n", "3 4 1 2 3 5"},
      {"twenty nodes: brick", "EN,4,1,2,3,4,5,6,7,8\nEMORE,9,10,11,12,13,14,15,16\nEMORE,17,18,19,20\n",
       "4 8 1 4 3 2 5 8 7 6"},
      {"twenty nodes: collapsed wedge", "EN,5,1,2,3,3,5,6,7,7\nEMORE,9,10,3,12,13,14,7,16\nEMORE,17,18,19,19\n",
       "5 6 1 3 2 5 7 6"},
      {"twenty nodes: collapsed tetrahedron", "EN,6,1,2,3,3,5,5,5,5\nEMORE,9,10,3,12,5,5,5,5\nEMORE,17,18,19,19\n",
       "6 4 1 2 3 5"},
      {"EMORE without a command before it", "EMORE,8\nEN,10,1,2,3,5\n", "10 4 1 2 3 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The first line names no release, which selects the command stream reader. Only nodes 1 to 8
    // have records, so the mid-side nodes of the longer elements have none; this is accepted,
    // whereas a corner without a record is refused.
    const Translation t = translate("/COM,old\n" + nodes + c.records);
    ASSERT_EQ(t.result, 1) << t.out;
    const std::vector<std::string> l = lines_of(t.conn);
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[0], "1 8 8");
    EXPECT_EQ(l[1], c.line);
  }
  // Missing coordinates are 0; negative numbers store nothing; a node given
  // twice is one line.
  const Translation t = translate("N,5,1.5\nN,-3,1,2,3\nN,5,1.5\nN,1,0,0,0\nN,2,1,0,0\nN,3,0,1,0\nEN,1,1,2,3,5\n");
  ASSERT_EQ(t.result, 1) << t.out;
  const std::vector<std::string> l = lines_of(t.conn);
  ASSERT_EQ(l.size(), 6u) << t.conn;
  // Four nodes remain: the second N,5 adds none and -3 is dropped. The largest number is 5.
  EXPECT_EQ(l[0], "1 4 5");
  // Node 5 is written last although its record came first in the deck.
  EXPECT_EQ(l[5], "5              1.5                0                0");
}

TEST(AnsysDeck, RefusedDecksWriteNothingAndNameTheirLine) {
  const std::string n8 = "N,1,0,0,0\nN,2,1,0,0\nN,3,1,1,0\nN,4,0,1,0\nN,5,0,0,1\nN,6,1,0,1\nN,7,1,1,1\nN,8,0,1,1\n";
  const std::string long_line = "N,1," + std::string(300, '0') + "\n";
  const struct {
    const char* what;
    std::string deck;
    const char* said;
  } cases[] = {
      {"release 5.3 location", "/COM,x\nN,R5.3,LOC,1,0,0,0,0,0\n", "Incorrect version number or node format\npart.cdb line 2:"},
      {"release 5.4 element", "/COM,x\n" + n8 + "EN,R5.4,ATTR,8,1,1,1,1,1\n",
       "Incorrect version number or element format\npart.cdb line 10:"},
      {"attribute of nine nodes", n8 + "EN,R5.2,ATTR,9,1,1,1,3\nEN,R5.2,NODE,1,2,3,4,5,6,7,8\n",
       "part.cdb line 9: attribute record of 9 nodes"},
      {"node record without attribute", n8 + "EN,R5.2,NODE,1,2,3,4,5,6,7,8\n", "ERROR: element with type (0)\n"},
      {"element node without record", n8 + "EN,1,1,2,3,9\n", "part.cdb line 9: element 1 names node 9"},
      {"element continued to eleven nodes", n8 + "EN,1,1,2,3,4,5,6,7,8\nEMORE,9,10,11\nN,9,2,0,0\n",
       "part.cdb line 9: element 1 continued to 11 nodes, neither 10 nor 20"},
      {"EMORE after fewer than eight nodes", n8 + "EN,1,1,2,3,5\nEMORE,9,10\n",
       "part.cdb line 10: element 1 continued beyond its nodes"},
      {"EMORE beyond twenty nodes",
       n8 + "EN,1,1,2,3,4,5,6,7,8\nEMORE,9,10,11,12,13,14,15,16\nEMORE,17,18,19,20\nEMORE,21\n",
       "part.cdb line 12: element 1 continued beyond its nodes"},
      {"line too long", long_line, "part.cdb line 1: line longer than 254"},
      {"element block without end", deck54("ET,1,185\n", cube, {{1, {1, 2, 3, 4, 5, 6, 7, 8}}}).substr(0, 0) +
           std::string(release54) + "ET,1,185\nEBLOCK,19,SOLID\n(19i8)\n",
       "the deck ends inside an element block"},
      {"node block without end", std::string(release54) + "NBLOCK,6\n(3i8)\n       1       0       0 1 2 3\n",
       "the deck ends inside a node block"},
      {"element count above 20", deck54("ET,1,185\n", cube, {{1, {1, 2, 3, 4, 5, 6, 7, 8}}}, 21),
       "element 1 has 21 nodes"},
      {"zero node in a linear brick", deck54("ET,1,185\n", cube, {{1, {1, 2, 3, 0, 5, 6, 7, 8}}}),
       "ERROR: element 1 of type (0)\n"},
      {"no element", std::string(release54) + "ET,1,185\n", "no element to translate"},
      {"no record at all", "not an ANSYS deck\n", "part.cdb line 1: no element to translate"},
      {"element line ending before its kind", std::string(release54) + "EN,R5.\n",
       "part.cdb line 2: no element to translate"},
  };
  // The output must stay empty even where good nodes or elements came before the fault, so a
  // refused deck leaves no partial mesh behind.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Translation t = translate(c.deck);
    EXPECT_EQ(t.result, 0);
    EXPECT_NE(t.out.find(c.said), std::string::npos) << t.out;
    EXPECT_TRUE(t.conn.empty()) << t.conn;
  }
}

}  // namespace
