// The PATRAN neutral file translator on hand-made files: the packets
// read, the shapes kept and their node orders, the end of the reading and
// refusals.
#include <string>
#include <vector>

#include "deck_testing.h"

namespace {

std::string i8(int v) {
  char b[16];
  // The width is a minimum: a number of more than eight characters would shift the fields after
  // it. The largest used, 99999999, just fits.
  std::snprintf(b, sizeof b, "%8d", v);
  return b;
}

// A header card: IT in two columns, then ID, IV, KC and N1 to N5.
std::string header(int it, int id, int iv, int kc, int n1 = 0, int n2 = 0) {
  char b[16];
  std::snprintf(b, sizeof b, "%2d", it);
  // KC is the number of cards that follow the header, so each packet built below must pass the
  // count it really writes, unless a case wants it wrong.
  return b + i8(id) + i8(iv) + i8(kc) + i8(n1) + i8(n2) + i8(0) + i8(0) + i8(0) + "\n";
}

std::string title() { return header(25, 0, 0, 1) + "a PATRAN test file\n"; }
std::string summary() { return header(26, 0, 0, 1, 8, 1) + "   12-Dec-26   10:00:00         3.0\n"; }

std::string node(int id, double x, double y, double z) {
  char b[64];
  // Three fields of 16 columns make the first data card. With the card of flags after it that is
  // KC = 2, and a node packet takes three lines.
  std::snprintf(b, sizeof b, "%16.9E%16.9E%16.9E\n", x, y, z);
  return header(1, id, 0, 2) + b + "1G       6       0       0  000000\n";
}

// An element packet: shape IV, its nodes (ten a card) and n1 values.
std::string element(int id, int iv, const std::vector<int>& nodes, int n1 = 0) {
  // One card for the node count, one for each ten nodes begun and one for each five values begun.
  // Eight nodes with 3 values give 1 + 1 + 1 = 3, and twenty nodes without values give 2 + 0 + 1 =
  // 3.
  const int kc = (static_cast<int>(nodes.size()) + 9) / 10 + (n1 + 4) / 5 + 1;
  std::string s = header(2, id, iv, kc, n1) + i8(static_cast<int>(nodes.size())) + i8(0) + i8(3) + i8(0) +
                  "  0.000000000E+00 0.000000000E+00 0.000000000E+00\n";
  for (size_t i = 0; i < nodes.size(); ++i) {
    s += i8(nodes[i]);
    // The two conditions are joined so that a full last card, as with twenty nodes, is ended once
    // and no empty card follows it.
    if (i % 10 == 9 || i + 1 == nodes.size()) s += "\n";
  }
  for (int k = 0; k < (n1 + 4) / 5; ++k) s += "  1.000000000E+00\n";
  return s;
}

std::string end_packet() { return header(99, 0, 0, 1) + "\n"; }

// The unit cube's corners as nodes 1 to 8 (given out of order).
std::string cube_nodes() {
  const int order[8] = {5, 1, 2, 3, 4, 6, 8, 7};
  const double xyz[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  std::string s;
  // The coordinates are looked up by node number, not by place in the file, so the shuffled order
  // leaves the cube unchanged.
  for (int id : order) s += node(id, xyz[id - 1][0], xyz[id - 1][1], xyz[id - 1][2]);
  return s;
}

void patran(qt::DeckRun* r, const std::string& text) {
  r->translate(Trn_PatranToConn, "part.pat", text);
}

TEST(Patran, HexahedraGiveTheirModel) {
  qt::DeckRun r;
    patran(&r, title() + summary() + cube_nodes() + element(40, 8, {1, 2, 3, 4, 5, 6, 7, 8}, 3) + end_packet());
  ASSERT_EQ(r.result, 1) << r.out;
  const std::vector<std::string> l = qt::lines_of(r.conn);
  ASSERT_EQ(l.size(), 10u) << r.conn;
  EXPECT_EQ(l[0], "1 8 8");
  // The element is number 40 in the file and 1 in the mesh: elements are numbered anew as they are
  // kept. The face rings are reversed, as 1 2 3 4 to 1 4 3 2.
  EXPECT_EQ(l[1], "1 8 1 4 3 2 5 8 7 6");
  EXPECT_EQ(l[2], "5 0 0 1");  // the nodes in file order
  EXPECT_EQ(l[3], "1 0 0 0");
  qt::Conversion run;
  qt::Model m;
  ASSERT_NO_FATAL_FAILURE(qt::check_model(r.conn, {6, 12, 8, 1.0}, &run, &m));
}

TEST(Patran, ShapesKeptAndDropped) {
  std::vector<int> twenty, fifteen, ten;
  // Numbers from 101 on differ from the positions 1 to 20, so a position written in place of a
  // node number would show.
  for (int i = 1; i <= 20; ++i) twenty.push_back(100 + i);
  for (int i = 1; i <= 15; ++i) fifteen.push_back(100 + i);
  for (int i = 1; i <= 10; ++i) ten.push_back(100 + i);
  std::string nodes;
  for (int i = 1; i <= 20; ++i) nodes += node(100 + i, i, 0, 0);
  // The node count on the first data card decides the shape, not IV. Hexahedra and wedges lose
  // their mid-side nodes, while a 10-node tetrahedron keeps them. Dropped elements use up no
  // number: after a quadrilateral, elements 8 and 9 become 1 and 2. A material packet stops the
  // reading, so the tetrahedron behind it must not appear.
  const struct {
    const char* what;
    std::string packets;
    std::vector<std::string> lines;  // element lines written
    const char* says;
  } cases[] = {
      {"a 20-node hexahedron: its corners", element(7, 8, twenty), {"1 8 101 104 103 102 105 108 107 106"}, nullptr},
      {"a 15-node wedge: its corners", element(7, 7, fifteen), {"1 6 101 103 102 104 106 105"}, nullptr},
      {"a 10-node tetrahedron in ring order", element(7, 5, ten), {"1 10 101 105 102 106 103 107 108 109 110 104"}, nullptr},
      {"the shape follows the node count: IV 8 with six nodes", element(7, 8, {101, 102, 103, 104, 105, 106}),
       {"1 6 101 103 102 104 106 105"}, nullptr},
      {"a 4-node tetrahedron", element(7, 5, {101, 102, 103, 104}), {"1 4 101 102 103 104"}, nullptr},
      {"quadrilaterals dropped silently, numbering without gaps",
       element(3, 4, {101, 102, 103, 104}) + element(8, 8, {101, 102, 103, 104, 105, 106, 107, 108}) +
           element(9, 5, {101, 102, 103, 104}),
       {"1 8 101 104 103 102 105 108 107 106", "2 4 101 102 103 104"}, nullptr},
      {"a triangle and a bar said and dropped",
       element(3, 3, {101, 102, 103}) + element(4, 2, {101, 102}) + element(9, 5, {101, 102, 103, 104}),
       {"1 4 101 102 103 104"}, "Invalid element type with 3 nodes\nInvalid element type with 2 nodes\n"},
      {"a material packet ends the reading",
       element(1, 5, {101, 102, 103, 104}) + header(3, 1, 0, 1) + "material\n" + element(2, 5, {101, 102, 103, 105}),
       {"1 4 101 102 103 104"}, nullptr},
      {"a wrong card count: the packet's cards passed over",
       header(2, 5, 8, 4) + i8(8) + i8(0) + i8(1) + "\n" + i8(1) + "\n" + i8(2) + "\n" + i8(25) + "\n" +
           element(9, 5, {101, 102, 103, 104}),
       {"1 4 101 102 103 104"}, nullptr},
      {"a node packet of a wrong card count: its cards passed over",
       header(1, 150, 0, 3) + " 2\n 1\n 25\n" + element(9, 5, {101, 102, 103, 104}), {"1 4 101 102 103 104"}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qt::DeckRun r;
    patran(&r, title() + nodes + c.packets + end_packet());
    ASSERT_EQ(r.result, 1) << r.out;
    const std::vector<std::string> l = qt::lines_of(r.conn);
    ASSERT_GE(l.size(), 1 + c.lines.size()) << r.conn;
    // All 20 nodes are written whatever the elements use, and the largest number is 120.
    EXPECT_EQ(l[0], std::to_string(c.lines.size()) + " 20 120");
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(l[1 + i], c.lines[i]);
    if (c.says) {
      EXPECT_TRUE(r.said(c.says)) << r.out;
    }
    // A case without a message also requires that none is said, which covers the quadrilaterals
    // dropped in silence.
    EXPECT_EQ(r.said("Invalid element type"), c.says != nullptr) << r.out;
  }
}

TEST(Patran, TwoTranslationsInARowAreAlike) {
  const std::string file = title() + cube_nodes() + element(1, 8, {1, 2, 3, 4, 5, 6, 7, 8}) + end_packet();
  qt::DeckRun a, b;
  patran(&a, file);
  patran(&b, file);
  // Anything the translator kept from the first run, such as node tables or counters, would show
  // up as a difference in the second mesh.
  EXPECT_EQ(a.conn, b.conn);
  EXPECT_EQ(a.result, 1);
}

TEST(Patran, HostileFilesAreRefusedWithTheirLine) {
  const std::string head = title() + cube_nodes();  // lines 1 to 26
  const struct {
    const char* what;
    std::string file;
    int line;
    const char* says;
  } cases[] = {
      {"a kept element of no known shape", head + element(4, 8, {1, 2, 3, 4, 5, 6, 7}), 27, "element 1 has no shape"},
      {"an element naming a missing node", head + element(4, 8, {1, 2, 3, 4, 5, 6, 7, 9}), 27,
       "element 1 names node 9, which has no node packet"},
      {"a file ending inside a node packet", head + header(1, 9, 0, 2) + " 1.0", 29, "the deck ends inside a node packet"},
      {"a file ending inside the node cards", head + header(2, 1, 8, 2) + i8(8) + "\n", 29,
       "the deck ends inside an element packet's node cards"},
      {"a coordinate not a number", head + header(1, 9, 0, 2) + "       abc      \n\n", 28, "a node coordinate is not a number"},
      {"a node number below 1", head + node(0, 0, 0, 0), 27, "node number 0 below 1"},
      {"a header field not an integer", head + " 1      x9       0       2\n", 27, "a field is not an integer"},
      {"a line too long", head + std::string(300, '1') + "\n", 27, "line longer than 254 characters"},
      {"a nul byte", head + std::string("1\0\n", 3), 27, "the line is not text"},
      {"no element", head + end_packet(), 27, "no element to translate"},
      {"huge counts", head + header(2, 1, 8, 99999999, 99999999) + i8(99999999) + "\n", 28, "no element to translate"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qt::DeckRun r;
    patran(&r, c.file);
    qt::expect_refused(r, c.line, c.says);
  }
}

}  // namespace
