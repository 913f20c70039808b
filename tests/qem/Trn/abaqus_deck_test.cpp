// The ABAQUS deck translator on hand-made decks: the neutral mesh written
// for each element type and block layout, and the decks it refuses.
#include <string>
#include <vector>

#include "deck_testing.h"

namespace {

const char* const kTet4Nodes = "*NODE\n1, 0, 0, 0\n2, 1, 0, 0\n3, 0, 1, 0\n4, 0, 0, 1\n";
// The bottom square 1 2 3 4 and the top square 5 6 7 8 are walked in the same sense, node 5 above
// node 1. The mixed-case keyword must be read like *NODE.
const char* const kCubeNodes =
    "*Node\n1, 0, 0, 0\n2, 1, 0, 0\n3, 1, 1, 0\n4, 0, 1, 0\n5, 0, 0, 1\n6, 1, 0, 1\n7, 1, 1, 1\n8, 0, 1, 1\n";

qt::Translation abaqus(const std::string& deck) { return qt::translate_with(Trn_AbaqusToConn, deck, "part.inp"); }

// Each expected mesh opens with a count line whose first two numbers are the element and node
// lines that follow. A brick 1 to 8 comes out as 1 4 3 2 5 8 7 6 and a wedge 1 to 6 as 1 3 2 4 6
// 5, each end face walked the other way from its first node, while tetrahedra and shells keep
// their order.
TEST(AbaqusDeck, WritesEachTypeInItsOrder) {
  const struct {
    const char* name;
    // An element's nodes run on to a second line when the first gives too few: the C3D20 has 15
    // after its element number, then 5 more.
    std::string deck;
    // A quadratic tetrahedron has the count 4 but ten node numbers after it, whereas a quadratic
    // brick is cut to its eight corners. A missing third coordinate is written as 0.
    std::string conn;
  } cases[] = {
      {"one tetrahedron", std::string(kTet4Nodes) + "*ELEMENT, TYPE=C3D4, ELSET=E\n1, 1, 2, 3, 4\n",
       "1 4 4\n1 4 1 2 3 4\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n"},
      {"a node of two coordinates",
       "*NODE\n1, 0, 0, 0\n2, 1, 0\n3, 0, 1, 0\n4, 0, 0, 1\n*ELEMENT, TYPE=C3D4\n1, 1, 2, 3, 4\n",
       "1 4 4\n1 4 1 2 3 4\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n"},
      {"C3D8R as C3D8, B31 passed over",
       std::string(kCubeNodes) + "*ELEMENT, TYPE=B31\n7, 1, 2\n*ELEMENT, TYPE=C3D8R\n5, 1, 2, 3, 4, 5, 6, 7, 8\n",
       "1 8 8\n5 8 1 4 3 2 5 8 7 6\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 0 0 1\n6 1 0 1\n7 1 1 1\n8 0 1 1\n"},
      {"a wedge", "*NODE\n1,0,0,0\n2,1,0,0\n3,0,1,0\n4,0,0,1\n5,1,0,1\n6,0,1,1\n*element, type=C3D6\n3, 1, 2, 3, 4, 5, 6\n",
       "1 6 6\n3 6 1 3 2 4 6 5\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n5 1 0 1\n6 0 1 1\n"},
      {"the last block of shells",
       std::string(kCubeNodes) + "*ELEMENT, TYPE=C3D8\n1, 1, 2, 3, 4, 5, 6, 7, 8\n*ELEMENT, TYPE=S3\n2, 1, 2, 3\n*ELEMENT, TYPE=S4R\n3, 1, 2, 3, 4\n",
       "3 8 8 2\n1 8 1 4 3 2 5 8 7 6\n2 3 1 2 3\n3 4 1 2 3 4\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 0 0 1\n6 1 0 1\n7 1 1 1\n8 0 1 1\n"},
      {"comments inside blocks, output requests passed over",
       "*NODE, NSET=ALL\n1, 0, 0, 0\n** the second node\n2, 1, 0, 0\n3, 0, 1, 0\n4, 0, 0, 1\n"
       "*ELEMENT, TYPE=C3D4\n** one element\n1, 1, 2, 3, 4\n*STEP\n*NODE PRINT, NSET=ALL\nU\n*ELEMENT OUTPUT\nS\n*END STEP\n",
       "1 4 4\n1 4 1 2 3 4\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n"},
      {"a node block after an element block and node 0 written",
       "*ELEMENT, TYPE=C3D4\n1, 0, 2, 3, 4\n*NODE\n0, 0, 0, 0\n2, 1, 0, 0\n3, 0, 1, 0\n4, 0, 0, 1\n",
       "1 4 4\n1 4 0 2 3 4\n0 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n"},
      {"quadratic tetrahedra on one line and on two",
       "*NODE\n1,0,0,0\n2,1,0,0\n3,0,1,0\n4,0,0,1\n5,1,1,1\n6,1,1,1\n7,1,1,1\n8,1,1,1\n9,1,1,1\n10,1,1,1\n"
       "*ELEMENT, TYPE=C3D10\n1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10\n2, 1, 2, 3, 4, 5, 6,\n7, 8, 9, 10\n"
       "3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10\n",
       "3 10 10\n1 4 1 2 3 4 5 6 7 8 9 10\n2 4 1 2 3 4 5 6 7 8 9 10\n3 4 1 2 3 4 5 6 7 8 9 10\n"
       "1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n5 1 1 1\n6 1 1 1\n7 1 1 1\n8 1 1 1\n9 1 1 1\n10 1 1 1\n"},
      {"a quadratic brick over two lines, its corners",
       std::string(kCubeNodes) +
           "*ELEMENT, TYPE=C3D20\n4, 1, 2, 3, 4, 5, 6, 7, 8, 1, 1, 1, 1, 1, 1, 1,\n1, 1, 1, 1, 1\n** a comment\n",
       "1 8 8\n4 8 1 4 3 2 5 8 7 6\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 0 0 1\n6 1 0 1\n7 1 1 1\n8 0 1 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const qt::Translation t = abaqus(c.deck);
    EXPECT_EQ(t.result, 1) << t.out;
    EXPECT_EQ(t.conn, c.conn);
  }
}

// Printing starts at the first data line of an element block, not at its keyword, and runs on
// through the next keyword. The B31 line is printed although beams do not reach the mesh.
TEST(AbaqusDeck, PrintsTheElementLinesItReads) {
  const qt::Translation t = abaqus(std::string(kTet4Nodes) + "*ELEMENT, TYPE=B31\n9, 1, 2\n*ELEMENT, TYPE=C3D4\n1, 1, 2, 3, 4\n");
  ASSERT_EQ(t.result, 1) << t.out;
  EXPECT_EQ(t.out, "9, 1, 2\n*ELEMENT, TYPE=C3D4\n1, 1, 2, 3, 4\n");
}

TEST(AbaqusDeck, RefusesBadDecksWithTheirLine) {
  const std::string elem = "*ELEMENT, TYPE=C3D4\n";
  const struct {
    const char* name;
    // The deck with a nul byte gives its length, 18, since a string built from the literal alone
    // would end at the nul.
    std::string deck;
    std::string where;  // the refusal's place and reason
  } cases[] = {
      {"no element", kTet4Nodes, "part.inp line 5: no element to translate"},
      {"an element on a node without a node line", std::string(kTet4Nodes) + elem + "1, 1, 2, 3, 9\n",
       "part.inp line 7: element 1 names node 9, which has no node line"},
      {"a node line without coordinates", "*NODE\n1, 0\n", "part.inp line 2: a node line needs"},
      {"a node line of words", "*NODE\n1, a, b, c\n", "part.inp line 2: a node line needs"},
      {"a negative node number", "*NODE\n-3, 0, 0, 0\n", "part.inp line 2: node number -3 outside"},
      {"a node number past the limit", "*NODE\n2000000000, 0, 0, 0\n", "part.inp line 2: node number 2000000000 outside"},
      {"an element line of words", std::string(kTet4Nodes) + elem + "1, 1, x, 3, 4\n",
       "part.inp line 7: an element line holds integers separated by commas"},
      {"an element short of nodes at the end", std::string(kTet4Nodes) + elem + "1, 1, 2\n",
       "part.inp line 7: an element line lacks nodes of its type"},
      {"an element short of nodes before a keyword", std::string(kTet4Nodes) + elem + "1, 1, 2\n*ELSET, ELSET=A\n",
       "part.inp line 7: an element line lacks nodes of its type"},
      {"an element of too many nodes", std::string(kTet4Nodes) + elem + "1, 1, 2, 3, 4, 5\n",
       "part.inp line 7: an element line holds more nodes than its type"},
      {"a negative node in an element", std::string(kTet4Nodes) + elem + "1, 1, 2, 3, -4\n",
       "part.inp line 7: an element line holds a negative or too large number"},
      {"a line too long", std::string(kTet4Nodes) + "** " + std::string(300, 'x') + "\n",
       "part.inp line 6: line longer than 254 characters"},
      {"a nul byte", std::string("*NODE\n1, 0, 0, 0\0\n", 18), "part.inp line 2: the line is not text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const qt::Translation t = abaqus(c.deck);
    EXPECT_EQ(t.result, 0);
    EXPECT_NE(t.out.find(c.where), std::string::npos) << t.out;
    // A refused deck leaves the mesh empty, even when good node lines came before the fault.
    EXPECT_EQ(t.conn, "");
  }
}

TEST(AbaqusDeck, NamesAnUnnamedDeck) {
  const qt::Translation t = qt::translate_with(Trn_AbaqusToConn, "*NODE\n", nullptr);
  EXPECT_EQ(t.result, 0);
  EXPECT_EQ(t.out, "ABAQUS deck line 1: no element to translate\n");
}

}  // namespace
