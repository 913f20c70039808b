/*
 * Follows ANSYS elements from their deck node lists to the order in which they are translated.
 * check_element_type picks a kind from the element type number and the repeated nodes, and packs
 * the distinct nodes to the front. element_flavor then finds each element's handedness from the
 * node coordinates, and reorder_eleminfo uses it to bring the elements to one orientation. The
 * table of cases covers the first step alone; the later tests run the steps in that order, with
 * node numbers turned into slots after the first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Trn/trn_ansys_parts.h"
#include "trn_testing.h"

namespace {

// The list must fit into e.n, as nothing checks its length here. Fields not set start at zero,
// flavor among them, which a later test relies on.
ElemInfo element(int num, std::vector<int> nodes) {
  ElemInfo e{};
  e.num = num;
  e.mat = 1;
  e.ncnt = static_cast<int>(nodes.size());
  for (size_t k = 0; k < nodes.size(); ++k) e.n[k] = nodes[k];
  e.type = -1;
  return e;
}

// One row of the table. For a refused element (result 0) the kind is not compared, but first still
// is.
struct KindCase {
  const char* name;
  int etype;
  std::vector<int> nodes;
  int result;
  int kind;
  std::vector<int> first;  // the nodes at positions 0.. after classification
  const char* message;
};

// GoogleTest finds this by its name and prints a failing row as its name instead of its raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class Kinds : public testing::TestWithParam<KindCase> {};

TEST_P(Kinds, ClassifiesAndCompacts) {
  const KindCase& c = GetParam();
  ElemInfo e = element(77, c.nodes);
  int r = -1;
  // The last argument is the element's index in the array. The result leaves through r because
  // echoed returns the text.
  const std::string out = kt::echoed([&] { r = check_element_type(c.etype, &e, 0); });
  EXPECT_EQ(r, c.result);
  if (c.result) {
    EXPECT_EQ(e.type, c.kind);
  }
  // Compares as many nodes as the row lists; what stands behind them in e.n is not looked at.
  EXPECT_EQ(std::vector<int>(e.n, e.n + c.first.size()), c.first);
  // A message has to occur somewhere in the output, while an empty one demands silence.
  if (*c.message) {
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  } else {
    EXPECT_EQ(out, "");
  }
}

// Both ends are included: range(1, 8) has eight nodes.
std::vector<int> range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

// Repeated corners decide the kind. In wedge186 positions 2 and 3 are both node 3 and positions 6
// and 7 both node 7, so a brick becomes a wedge: the second copies go, and so do mid-sides 11 and
// 15 between equal corners and 20, whose edge now coincides with that of 19. What remains is 15
// nodes. triangle63 keeps its repeated fourth node. The row names become test names, so they must
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ansys, Kinds,
    testing::Values(
        KindCase{"brick45", 45, range(1, 8), 1, 8, range(1, 8), ""},
        KindCase{"tet45", 45, {1, 2, 3, 3, 5, 5, 5, 5}, 1, 4, {1, 2, 3, 5}, ""},
        KindCase{"pyramid45", 45, {1, 2, 3, 4, 5, 5, 5, 5}, 1, 5, {1, 2, 3, 4, 5}, ""},
        KindCase{"wedge45", 45, {1, 2, 3, 3, 5, 6, 7, 7}, 1, 6, {1, 2, 3, 5, 6, 7}, ""},
        // 20 nodes, 2 = 3, 4 = 5 = 6 = 7, 18 = 19.
        KindCase{"tet95", 95, {1, 2, 3, 3, 4, 4, 4, 4, 11, 12, 9, 14, 9, 9, 9, 9, 17, 18, 19, 19},
                 1, 10, {1, 2, 3, 4, 11, 12, 14, 17, 18, 19}, ""},
        // Mid-sides 0, top corners equal.
        KindCase{"collapsed95", 95, {1, 2, 3, 4, 5, 5, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1,
                 5, {1, 2, 3, 4, 5}, "collapsed element 77\n"},
        KindCase{"collapsed95_tet", 95, {1, 2, 3, 3, 5, 5, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                 1, 4, {1, 2, 3, 5}, "collapsed element 77\n"},
        KindCase{"collapsed45_stays", 45, {1, 2, 3, 0, 5, 6, 7, 8}, 1, 0, {1, 2, 3, 0}, "collapsed element 77\n"},
        KindCase{"tet92", 92, range(1, 10), 1, 10, range(1, 10), ""},
        KindCase{"wedge186", 186, {1, 2, 3, 3, 5, 6, 7, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
                 1, 15, {1, 2, 3, 5, 6, 7, 9, 10, 12, 13, 14, 16, 17, 18, 19}, ""},
        KindCase{"pyramid186", 186, {1, 2, 3, 4, 5, 5, 5, 5, 9, 10, 11, 12, 5, 5, 5, 5, 17, 18, 19, 20},
                 1, 13, {1, 2, 3, 4, 5, 9, 10, 11, 12, 17, 18, 19, 20}, ""},
        KindCase{"triangle63", 63, {1, 2, 3, 3}, 1, 1, {1, 2, 3, 3}, ""},
        KindCase{"quad181_unknown", 181, {1, 2, 3, 4}, 0, -1, {1, 2, 3, 4},
                 "Element type 181 not translated \n"},
        KindCase{"quad63", 63, {1, 2, 3, 4}, 1, 2, {1, 2, 3, 4}, ""}),
    [](const testing::TestParamInfo<KindCase>& i) { return std::string(i.param.name); });

// Corners of the unit cube: bottom counter-clockwise seen from the top.
std::vector<NodeInfo> cube_nodes() {
  const double p[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                          {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  std::vector<NodeInfo> n;
  // The node number is the slot plus one, since the size is read before the new node is added.
  for (auto& c : p) n.push_back(NodeInfo{static_cast<int>(n.size()) + 1, 1, c[0], c[1], c[2]});
  return n;
}

// Classifies elements given by deck node numbers (1 and up) and turns the
// numbers into slots (number - 1) as the deck reader does.
void classify(int etype, std::vector<ElemInfo>* e) {
  kt::echoed([&] {
    for (size_t i = 0; i < e->size(); ++i) {
      // A failed ASSERT leaves just the lambda, so the caller goes on with elements partly
      // converted.
      ASSERT_EQ(check_element_type(etype, e->data(), static_cast<int>(i)), 1);
      // Done after classification, which works on deck numbers; shifting first would turn a 0,
      // used for an absent mid-side, into -1.
      for (int k = 0; k < (*e)[i].ncnt; ++k) --(*e)[i].n[k];
    }
  });
}

TEST(KindsFlavour, RightHandedBrickHasFlavourOneAndIsReversed) {
  std::vector<NodeInfo> nodes = cube_nodes();
  // The same cube twice, the second with its bottom and top walked the other way round: 1, 4, 3, 2
  // instead of 1, 2, 3, 4.
  std::vector<ElemInfo> e = {element(1, range(1, 8)), element(2, {1, 4, 3, 2, 5, 8, 7, 6})};
  classify(45, &e);
  std::string out = kt::echoed([&] { EXPECT_EQ(element_flavor(2, e.data(), nodes.data()), 1); });
  EXPECT_EQ(out, "2 bricks, 0 wedges, 0 tetrahedra, 0 pyramids\n0 quadrilaterals, 0 triangles\n");
  EXPECT_EQ(e[0].flavor, 1);
  EXPECT_EQ(e[1].flavor, 2);
  EXPECT_EQ(reorder_eleminfo(2, e.data()), 1);
  // Both leave in the same (second-flavour) order.
  EXPECT_EQ(std::vector<int>(e[0].n, e[0].n + 8), (std::vector<int>{0, 3, 2, 1, 4, 7, 6, 5}));
  EXPECT_EQ(std::vector<int>(e[1].n, e[1].n + 8), (std::vector<int>{0, 3, 2, 1, 4, 7, 6, 5}));
  EXPECT_EQ(e[0].ncnt, 8);
}

TEST(KindsFlavour, QuadraticTetrahedronBecomesItsLinearCorners) {
  std::vector<NodeInfo> nodes = cube_nodes();
  // Corners 0, 1, 3 and 4 of the cube; mid-sides taken from other slots.
  std::vector<ElemInfo> es = {element(5, {1, 2, 4, 5, 3, 6, 7, 8, 3, 3})};
  classify(92, &es);
  ElemInfo& e = es[0];
  EXPECT_EQ(e.type, 10);
  // P1 - P0 is (1, 0, 0) and P2 - P0 is (0, 1, 0), so their cross product is (0, 0, 1), and P3 at
  // (0, 0, 1) lies on its positive side.
  kt::echoed([&] { element_flavor(1, &e, nodes.data()); });
  EXPECT_EQ(e.flavor, 1);  // node 3 on the side of (P1 - P0) x (P2 - P0)
  ASSERT_EQ(reorder_eleminfo(1, &e), 1);
  EXPECT_EQ(e.type, 4);
  EXPECT_EQ(e.ncnt, 4);
  // Flavour 1 leaves a tetrahedron's corners in place, unlike the brick's, which are reversed.
  EXPECT_EQ(std::vector<int>(e.n, e.n + 4), (std::vector<int>{0, 1, 3, 4}));
}

TEST(KindsFlavour, UnknownKindStopsFlavouringAndReordering) {
  std::vector<NodeInfo> nodes = cube_nodes();
  std::vector<ElemInfo> e = {element(1, range(0, 7)), element(9, {1, 2, 3, 0, 5, 6, 7, 4}),
                             element(3, range(0, 7))};
  // The kinds are set by hand and the nodes given as slots, so classification is skipped and kind
  // 0 reaches the later steps.
  for (ElemInfo& x : e) x.type = 8;
  e[1].type = 0;
  std::string out = kt::echoed([&] { EXPECT_EQ(element_flavor(3, e.data(), nodes.data()), 0); });
  EXPECT_NE(out.find("ERROR: element 9 of type (0)\n"), std::string::npos);
  // Still the zero from element(): the loop ended at the bad element and did not reach the one
  // after it.
  EXPECT_EQ(e[2].flavor, 0);
  out = kt::echoed([&] { EXPECT_EQ(reorder_eleminfo(3, e.data()), 0); });
  EXPECT_NE(out.find("ERROR: element 9 of type (0)\n"), std::string::npos);
  EXPECT_EQ(e[2].n[1], 1);  // left as it was
}

}  // namespace
