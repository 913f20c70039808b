// The octree: sizing, refinement, filing and splitting, exact lookups and
// the nearest pair within a leaf.
#include <cmath>
#include <vector>

#include "qem/Gobj/octtree.h"
#include "qem_testing.h"

namespace {

// The tree files objects without owning them, so the fixture keeps its own list. The destructor
// frees the tree first and the objects after it.
struct Tree {
  OdcObject h = static_cast<OdcObject>(OdcSendFactoryMsg(OctTreeClass, "new"));
  std::vector<OdcObject> objs;
  ~Tree() {
    OdcSendMsg(h, "free");
    for (OdcObject o : objs) OdcSendMsg(o, "free");
  }
  OctTreePart& part() { return reinterpret_cast<OctTreeRec*>(OdcObjectAddress(h))->oct; }
  void size(float x0, float y0, float z0, float x1, float y1, float z1) {
    float box[6] = {x0, y0, z0, x1, y1, z1};
    OdcSendMsg(h, "setSize", OdcPtrArg(box));
  }
  // findCell is always given somewhere to write the cell size, and dummy takes it when the caller
  // does not ask.
  QemOctTreeRec* cell(GeoPoint p, float* s = nullptr) {
    float dummy;
    return OdcPtrResult<QemOctTreeRec>(
        OdcSendMsg(h, "findCell", OdcPtrArg(&p), OdcPtrArg(s ? s : &dummy)));
  }
  OdcObject add_point(GeoPoint p, int num) {
    OdcObject o = qt::point(p);
    objs.push_back(o);
    // The 1 files the object as a point, where a curve uses 2. num is how many objects a leaf may
    // hold before it splits.
    OdcSendMsg(h, "addQemObj", o, OdcPtrArg(&p), 1, num);
    return o;
  }
};

TEST(QemOctTree, SetSizeMakesACubeOnTheDiagonal) {
  Tree t;
  t.size(0, 0, 0, 10, 2, 1);
  // One range serves all three axes, here 0 to 10, widened at both ends by a thousandth of its
  // length: 10 * 0.001 = 0.01. The edge is then 10.02, and the centre is (5, 5, 5) even though the
  // box is only 2 and 1 deep in y and z.
  EXPECT_FLOAT_EQ(t.part().bnd_min, -0.01f);
  EXPECT_FLOAT_EQ(t.part().bnd_max, 10.01f);
  EXPECT_FLOAT_EQ(t.part().root_cell_size, 10.02f);
  EXPECT_TRUE(qt::near(t.part().origin, {5, 5, 5}));
  EXPECT_EQ(OdcSendMsg(t.h, "maxLevel"), 3);
  // Levels count from 1, so refining to level 1 leaves the root as the only leaf.
  OdcSendMsg(t.h, "refine", 1, 4);
  float s = 0;
  EXPECT_EQ(t.cell({1, 1, 1}, &s), t.part().root);
  EXPECT_FLOAT_EQ(s, 10.02f);
}

TEST(QemOctTree, ChildOrderCountsEqualComponentsAsAbove) {
  Tree t;
  t.size(0, 0, 0, 10, 10, 10);
  OdcSendMsg(t.h, "refine", 2, 4);
  QemOctTreeRec* root = t.part().root;
  // The child number adds 4 when x is below the centre, 2 when y is and 1 when z is. So (6, 4, 6)
  // gives 2, and (5, 5, 5), which equals the centre and counts as above, gives 0.
  struct Case {
    GeoPoint p;
    int child;
  } cases[] = {{{5, 5, 5}, 0}, {{4, 4, 4}, 7}, {{6, 4, 6}, 2}, {{4, 6, 6}, 4}, {{6, 6, 4}, 1}};
  for (const Case& k : cases) EXPECT_EQ(t.cell(k.p), root->child[k.child]) << k.child;
  // Level 3: 1 + 8 + 64 cells, leaves a quarter of the root's half-edge.
  OdcSendMsg(t.h, "refine", 3, 4);
  float s = 0;
  QemOctTreeRec* leaf = t.cell({1, 1, 1}, &s);
  EXPECT_EQ(leaf->depth, 3);
  EXPECT_FLOAT_EQ(s, t.part().root_cell_size / 4);
  EXPECT_FLOAT_EQ(leaf->size, t.part().root_cell_size / 4);
}

TEST(QemOctTree, AThirdObjectSplitsALeafOfTwo) {
  Tree t;
  t.size(0, 0, 0, 8, 8, 8);
  OdcSendMsg(t.h, "refine", 1, 2);
  QemOctTreeRec* root = t.part().root;
  OdcObject a = t.add_point({1, 1, 1}, 2), b = t.add_point({7, 7, 7}, 2);
  EXPECT_EQ(root->num_objs, 2);
  // An empty child slot is how a leaf is told apart here: two objects fit the limit of 2 and
  // nothing has split yet.
  EXPECT_EQ(root->child[0], nullptr);
  OdcObject c = t.add_point({7, 1, 1}, 2);
  // The split hands down the two older objects as well as the new one, leaving none in the root.
  EXPECT_EQ(root->num_objs, 0);
  ASSERT_NE(root->child[0], nullptr);
  // Centre (4,4,4): (7,7,7) in child 0, (7,1,1) in 3, (1,1,1) in 7.
  EXPECT_EQ(root->child[0]->objs, std::vector<OdcObject>{b});
  EXPECT_EQ(root->child[3]->objs, std::vector<OdcObject>{c});
  EXPECT_EQ(root->child[7]->objs, std::vector<OdcObject>{a});
  GeoPoint pa = {1, 1, 1};
  EXPECT_EQ(OdcSendMsg(t.h, "locatePoint", OdcPtrArg(&pa)), OdcArg(a));
  EXPECT_EQ(OdcSendMsg(t.h, "findCurve", OdcPtrArg(&pa)), 0);
}

TEST(QemOctTree, LocateNeedsTheExactLocation) {
  Tree t;
  t.size(0, 0, 0, 10, 10, 10);
  OdcSendMsg(t.h, "refine", 2, 10);
  GeoPoint p = {1.25f, 2.5f, 3.75f};
  OdcObject a = t.add_point(p, 10);
  EXPECT_EQ(OdcSendMsg(t.h, "locatePoint", OdcPtrArg(&p)), OdcArg(a));
  // The next float above 1.25. A miss this close by shows that the lookup compares coordinates
  // exactly, without a tolerance.
  GeoPoint off = {std::nextafter(p.x, 2.0f), p.y, p.z};
  EXPECT_EQ(OdcSendMsg(t.h, "locatePoint", OdcPtrArg(&off)), 0);
  // A curve is found by its centroid and only as a curve.
  OdcObject l = qt::line({0, 0, 0}, {2, 4, 6});
  t.objs.push_back(l);
  GeoPoint mid = {1, 2, 3};
  OdcSendMsg(t.h, "addQemObj", l, OdcPtrArg(&mid), 2, 10);
  EXPECT_EQ(OdcSendMsg(t.h, "findCurve", OdcPtrArg(&mid)), OdcArg(l));
  EXPECT_EQ(OdcSendMsg(t.h, "locatePoint", OdcPtrArg(&mid)), 0);
}

TEST(QemOctTree, NearestPointsComparesPairsWithinOneLeaf) {
  Tree t;
  t.size(0, 0, 0, 10, 10, 10);
  OdcSendMsg(t.h, "refine", 2, 10);
  // The handles start as non-zero fillers, so the zeros checked below must have been written by
  // the call.
  OdcObject pair[2] = {99, 99};
  float d = 0;
  t.add_point({1, 1, 1}, 10);
  t.add_point({9, 9, 9}, 10);
  OdcSendMsg(t.h, "nearestPoints", OdcPtrArg(pair), OdcPtrArg(&d));
  // The two points lie in opposite children of the root, so no pair is compared and the distance
  // keeps its huge starting value.
  EXPECT_FLOAT_EQ(d, 1.0e30f);
  EXPECT_EQ(pair[0], 0u);
  EXPECT_EQ(pair[1], 0u);
  // Two pairs at one squared distance in a leaf: the first met in array
  // order wins.
  OdcObject a = t.add_point({1, 2, 1}, 10);
  t.add_point({9, 7, 9}, 10);
  t.add_point({1, 3, 1}, 10);
  OdcSendMsg(t.h, "nearestPoints", OdcPtrArg(pair), OdcPtrArg(&d));
  EXPECT_FLOAT_EQ(d, 1.0f);
  // (1, 1, 1) to (1, 2, 1) and (1, 2, 1) to (1, 3, 1) both measure 1. A later equal pair does not
  // replace the first.
  EXPECT_EQ(pair[0], t.objs[0]);
  EXPECT_EQ(pair[1], a);
}

// Refining a filled tree gives children to cells that still hold objects:
// lookups descend past them, the nearest-pair search still sees them.
TEST(QemOctTree, RefineAfterFillingHidesObjectsFromLookupsOnly) {
  Tree t;
  t.size(0, 0, 0, 10, 10, 10);
  OdcSendMsg(t.h, "refine", 1, 10);
  GeoPoint p = {1, 1, 1};
  OdcObject a = t.add_point(p, 10), b = t.add_point({1, 1.5f, 1}, 10);
  EXPECT_EQ(OdcSendMsg(t.h, "locatePoint", OdcPtrArg(&p)), OdcArg(a));
  OdcSendMsg(t.h, "refine", 2, 10);
  EXPECT_EQ(t.part().root->num_objs, 2);
  // The lookup goes down to the empty child that covers (1, 1, 1), while both objects remain in
  // the root.
  EXPECT_EQ(OdcSendMsg(t.h, "locatePoint", OdcPtrArg(&p)), 0);
  OdcObject pair[2] = {0, 0};
  float d = 0;
  OdcSendMsg(t.h, "nearestPoints", OdcPtrArg(pair), OdcPtrArg(&d));
  // The result is the squared distance: the points are 0.5 apart in y, and 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(d, 0.25f);
  EXPECT_EQ(pair[0], a);
  EXPECT_EQ(pair[1], b);
}

TEST(QemOctTree, EqualCentroidsStopSplittingAtTheDepthBound) {
  Tree t;
  t.size(0, 0, 0, 1, 1, 1);
  OdcSendMsg(t.h, "refine", 1, 2);
  // Equal centroids fall into the same child at each split, so splitting can never part them. Only
  // the depth bound ends it, and the deepest leaf then holds far more than the limit of 2.
  for (int i = 0; i < 1000; i++) t.add_point({0.3f, 0.3f, 0.3f}, 2);
  GeoPoint p = {0.3f, 0.3f, 0.3f};
  QemOctTreeRec* leaf = t.cell(p);
  EXPECT_EQ(leaf->depth, int(QEM_OCT_MAX_DEPTH));
  EXPECT_EQ(leaf->num_objs, 1000);
  EXPECT_EQ(OdcSendMsg(t.h, "locatePoint", OdcPtrArg(&p)), OdcArg(t.objs[0]));
  OdcSendMsg(t.h, "removeAllCells");
  EXPECT_EQ(t.part().root->num_objs, 0);
  EXPECT_EQ(t.part().root->child[0], nullptr);
  // Removing the cells keeps the bounds set by setSize, here 1 plus a thousandth.
  EXPECT_FLOAT_EQ(t.part().bnd_max, 1.001f);
}

}  // namespace
