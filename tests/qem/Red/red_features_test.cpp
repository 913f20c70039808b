// Key geometric features of a closed model and their extraction into
// curves and patches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Dgb/dgb_hook.h"
#include "Red/red_ops.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "qem/Gobj/line.h"
#include "qem/Gobj/plnpatch.h"
#include "qem/Gobj/point.h"
#include "qem/Gobj/qemobject.h"
#include "qem/Gobj/qemparse.h"
#include "qem/Gobj/splcrv.h"
#include "qem/Gobj/splpatch.h"
#include "qem/Main/qemclassify.h"
#include "qem/Main/qemselect.h"
#include "qem/Red/red_features.h"
#include "support/qem_boxes.h"

namespace {

const GeoCoord kCorner[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                             {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
const int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                           {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
// The six sides, anticlockwise seen from outside.
const int kSides[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                          {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};

class Features : public ::testing::Test {
 protected:
  void SetUp() override {
    print_echo = 0;
    utl_free(utl_malloc(8));
    print_echo = 1;
    if (!select_info) select_info = QemSelectInit();
    QemSelectClear(select_info);
    DgbAnswerClear();
  }
  ~Features() override {
    if (red) OdcSendMsg(red, "free");
    OdcSendMsg(model, "free");
    DgbAnswerClear();
  }

  OdcObject model = static_cast<OdcObject>(OdcSendFactoryMsg(QemObjectClass, "new"));
  OdcObject red = 0;
  std::vector<OdcObject> points, lines;

  // The unit cube of six planar patches, with its corner points and edge
  // lines when asked.
  void cube(bool with_points_and_lines) {
    for (const auto& s : kSides) {
      std::vector<GeoCoord> q;
      for (int k : s) q.push_back(kCorner[k]);
      OdcSendMsg(model, "add",
                 OdcSendFactoryMsg(PlnPatchClass, "new", 4, OdcPtrArg(q.data()), OdcPtrArg("s")));
    }
    if (!with_points_and_lines) return;
    for (const GeoCoord& c : kCorner) {
      auto p = OdcObject(OdcSendFactoryMsg(PointClass, "new", OdcPtrArg(&c), OdcPtrArg("pt")));
      OdcSendMsg(model, "add", p);
      points.push_back(p);
    }
    for (const auto& e : kEdges) {
      GeoCoord a = kCorner[e[0]], b = kCorner[e[1]];
      auto l = OdcObject(
          OdcSendFactoryMsg(LineClass, "new", OdcPtrArg(&a), OdcPtrArg(&b), OdcPtrArg("l")));
      OdcSendMsg(model, "add", l);
      lines.push_back(l);
    }
  }

  void read(const char* file) {
    QemModel client = {model, 0, 0, 0};
    QemStartRead(model);
    const std::string path = std::string(QEM_SAMPLE_DIR) + "/" + file;
    ASSERT_EQ(ParseFile(path.c_str(), &client), 1);
    QemEndRead();
  }

  void build() {
    red = static_cast<OdcObject>(OdcSendFactoryMsg(RadialEdgeClass, "new"));
    ASSERT_EQ(OdcSendMsg(model, "addSurfaceToRED", red), 1);
    ASSERT_NE(OdcSendMsg(red, "closedRegion"), 0);
  }

  // Runs "hilightKeyFeatures" with the angle typed in (empty: Cancel);
  // answers what it echoed.
  std::string hilight(const char* angle) {
    if (*angle) {
      DgbAnswerItem(2, angle);
      DgbAnswerButton("Accept");
    } else {
      DgbAnswerButton("Cancel");
    }
    testing::internal::CaptureStdout();
    OdcSendMsg(red, "hilightKeyFeatures", model);
    return testing::internal::GetCapturedStdout();
  }

  // Runs "extractFeatures" at 10 degrees; answers the objects and, in out,
  // what it echoed.
  std::vector<OdcObject> extract(std::string* out) {
    DgbAnswerItem(2, "10");
    DgbAnswerButton("Accept");
    int count = 10;
    auto* objs = static_cast<OdcObject*>(utl_calloc(10, sizeof(OdcObject)));
    testing::internal::CaptureStdout();
    OdcSendMsg(red, "extractFeatures", model, OdcPtrArg(&count), OdcPtrArg(&objs));
    *out = testing::internal::GetCapturedStdout();
    std::vector<OdcObject> got(objs, objs + count);
    utl_free(objs);
    return got;
  }

  // How many objects of each kind (by QemClassify).
  static std::vector<int> kinds(const std::vector<OdcObject>& objs) {
    std::vector<int> k(5, 0);
    for (OdcObject o : objs) ++k[static_cast<size_t>(QemClassify(o))];
    return k;
  }

  RadialEdgePart& part() { return reinterpret_cast<RadialEdgeRec*>(OdcObjectAddress(red))->red; }

  std::vector<OdcObject> selected() {
    OdcObject* list = nullptr;
    int n = QemSelectGet(select_info, &list);
    return std::vector<OdcObject>(list, list + n);
  }
};

std::vector<OdcObject> sorted(std::vector<OdcObject> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST_F(Features, CubeHasEightCornersAndTwelveOneEdgeChains) {
  cube(true);
  build();
  const std::string out = hilight("10");
  EXPECT_EQ(out,
            "8 key geometry vertices were found.\n"
            "12 bounding edges were found.\n"
            "Retrieving objects for display.\n"
            "Display key geometric features.\n");
  EXPECT_FLOAT_EQ(angle_tol, 10.0f / 180.0f * 3.141592654f);
  RadialEdgePart& r = part();
  EXPECT_EQ(r.num_key_vts, 8);
  EXPECT_EQ(r.num_end_key, 8);
  ASSERT_EQ(r.num_all, 12);
  for (int i = 0; i < r.num_all; ++i) {
    EXPECT_EQ(r.all_bound_edges[i].num_vts, 2);
    EXPECT_EQ(r.all_bound_edges[i].closed, 0);
  }
  EXPECT_EQ(r.extracted, 1);
  std::vector<OdcObject> want = points;
  want.insert(want.end(), lines.begin(), lines.end());
  EXPECT_EQ(sorted(selected()), sorted(want));
}

TEST_F(Features, AngleIsTakenInDegreesAndCancelFindsNothing) {
  cube(false);
  build();
  hilight("30");
  EXPECT_NEAR(angle_tol, 0.5235988f, 1e-7f);
  EXPECT_EQ(part().num_all, 12);
  // A second run with Cancel forgets the features found and prints
  // nothing.
  EXPECT_EQ(hilight(""), "");
  EXPECT_NEAR(angle_tol, 0.17453292f, 1e-8f);
  EXPECT_EQ(part().num_all, 0);
  EXPECT_EQ(part().num_end_key, 0);
}

TEST_F(Features, ChainsOfTheSubdividedBoxAreFoundFromBothEndsAndStoredOnce) {
  read("box24.mod");
  build();
  hilight("10");
  RadialEdgePart& r = part();
  EXPECT_EQ(r.num_key_vts, 20);  // corners and edge middles; face centres are flat
  EXPECT_EQ(r.num_end_key, 8);
  ASSERT_EQ(r.num_all, 12);
  for (int i = 0; i < r.num_all; ++i) {
    const KeyEdge& k = r.all_bound_edges[i];
    ASSERT_EQ(k.num_vts, 3);
    // Both ends are corners, the middle vertex is an edge middle.
    EXPECT_TRUE(std::find(r.end_key, r.end_key + r.num_end_key, k.vts[0]) !=
                r.end_key + r.num_end_key);
    EXPECT_TRUE(std::find(r.end_key, r.end_key + r.num_end_key, k.vts[2]) !=
                r.end_key + r.num_end_key);
    EXPECT_FALSE(BoundEdgeExists(r.all_bound_edges, i, k));
    // The same chain the other way round is known.
    KeyEdge rev = k;
    Vertex* vts[3] = {k.vts[2], k.vts[1], k.vts[0]};
    Edge* edges[2] = {k.edges[1], k.edges[0]};
    rev.vts = vts;
    rev.edges = edges;
    EXPECT_TRUE(BoundEdgeExists(r.all_bound_edges, r.num_all, rev));
  }
  // The eight corner points are selected.
  EXPECT_EQ(selected().size(), 8u);
}

TEST_F(Features, BoundEdgeExistsNeedsTheSameEdgesInOrder) {
  Vertex v[3];
  Edge e[3];
  Vertex* a[3] = {&v[0], &v[1], &v[2]};
  Edge* ea[2] = {&e[0], &e[1]};
  KeyEdge stored = {0, 3, a, ea, 0, 0.0f};
  Vertex* b[3] = {&v[0], &v[1], &v[2]};
  Edge* eb[2] = {&e[0], &e[2]};
  KeyEdge other = {0, 3, b, eb, 0, 0.0f};
  Vertex* c[2] = {&v[0], &v[2]};
  Edge* ec[1] = {&e[2]};
  KeyEdge shorter = {0, 2, c, ec, 0, 0.0f};
  EXPECT_EQ(BoundEdgeExists(&stored, 1, stored), 1);
  EXPECT_EQ(BoundEdgeExists(&stored, 1, other), 0);    // same ends, other edges
  EXPECT_EQ(BoundEdgeExists(&stored, 1, shorter), 0);  // same ends, other count
  EXPECT_EQ(BoundEdgeExists(&stored, 0, stored), 0);
}

TEST_F(Features, CubeExtractsIntoEightPointsTwelveCurvesAndSixPatches) {
  cube(true);
  build();
  std::string out;
  std::vector<OdcObject> objs = extract(&out);
  EXPECT_NE(out.find("Creating loops from the bounding edges.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Added loop 1 to the list.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Added loop 6 to the list.\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("Added loop 7 "), std::string::npos) << out;
  EXPECT_NE(out.find("6 bounding loops were found.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Attempting to create surface 0\n"), std::string::npos) << out;
  EXPECT_EQ(kinds(objs), (std::vector<int>{0, 8, 12, 6, 0}));
  // The model's own lines stand for the merged chains.
  for (OdcObject l : lines) EXPECT_TRUE(std::find(objs.begin(), objs.end(), l) != objs.end());
  RadialEdgePart& r = part();
  for (int i = 0; i < r.num_all; ++i) EXPECT_EQ(r.all_bound_edges[i].used, 2);
}

TEST_F(Features, LoopsAreFoundOnlyWhereChainsCloseAroundAFace) {
  cube(false);
  build();
  hilight("10");
  RadialEdgePart& r = part();
  ASSERT_EQ(r.num_all, 12);
  // The four chains around the bottom (z = 0) and one chain off it.
  std::vector<KeyEdge> bottom, other;
  for (int i = 0; i < r.num_all; ++i) {
    const KeyEdge& k = r.all_bound_edges[i];
    const bool low = red_vertex_position(k.vts[0]).z < 0.5f &&
                     red_vertex_position(k.vts[k.num_vts - 1]).z < 0.5f;
    (low ? bottom : other).push_back(k);
  }
  ASSERT_EQ(bottom.size(), 4u);
  struct Case {
    std::vector<KeyEdge> chains;
    int loops;
    int used;  // of every chain after the search (a chain that finds only
               // a loop already accepted is marked as tried)
  } cases[] = {{{bottom[0], bottom[1], bottom[2], bottom[3]}, 1, -1},
               {{bottom[0], bottom[1], bottom[2]}, 0, -1},
               {{bottom[0], other[0]}, 0, -1}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.chains.size());
    for (KeyEdge& k : c.chains) k.used = 0;
    int n = 10;
    auto* loops = static_cast<BoundLoop*>(utl_calloc(10, sizeof(BoundLoop)));
    testing::internal::CaptureStdout();
    EXPECT_EQ(RED_CreateLoops(int(c.chains.size()), c.chains.data(), &n, &loops), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(n, c.loops);
    for (const KeyEdge& k : c.chains) {
      EXPECT_EQ(k.used, c.used);
      EXPECT_NEAR(k.length, 1.0f, 1e-5f);
    }
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(loops[i].num_edges, 4);
      EXPECT_NEAR(loops[i].loop_length, 4.0f, 1e-4f);
      utl_free(loops[i].loop_edges);
      utl_free(loops[i].direction);
    }
    utl_free(loops);
  }
}

TEST_F(Features, SubdividedBoxExtractsTwoEdgeChainsIntoSplines) {
  read("box24.mod");
  build();
  std::string out;
  std::vector<OdcObject> objs = extract(&out);
  EXPECT_NE(out.find("6 bounding loops were found.\n"), std::string::npos) << out;
  EXPECT_EQ(kinds(objs), (std::vector<int>{0, 8, 12, 6, 0}));
  for (OdcObject o : objs) {
    if (QemClassify(o) != 2) continue;
    EXPECT_EQ(OdcSendMsg(o, "class"), reinterpret_cast<OdcReturnVal>(SplCrvClass));
    float len = 0.0f;
    OdcSendMsg(o, "length", OdcPtrArg(&len));
    EXPECT_NEAR(len, 1.0f, 1e-3f);
  }
}

TEST_F(Features, MergedChainsBecomeLinesAndSplines) {
  qem_add_box_quads(model, 3);
  build();
  hilight("10");
  RadialEdgePart& r = part();
  ASSERT_EQ(r.num_all, 12);
  const KeyEdge& k = r.all_bound_edges[0];
  ASSERT_EQ(k.num_vts, 4);
  // One edge: a line between its ends; two and three edges: splines
  // through three and four points.
  struct Case {
    int edges;
    OdcClassRec* cls;
    int segments;
  } cases[] = {{1, LineClass, 1}, {2, SplCrvClass, 2}, {3, SplCrvClass, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edges);
    BoundEdge chain = {c.edges, k.edges, nullptr};
    OdcObject made = 0;
    ASSERT_EQ(OdcSendMsg(red, "mergeQemEdges", model, OdcPtrArg(&chain), 1, OdcPtrArg(&made)), 1);
    EXPECT_EQ(OdcSendMsg(made, "class"), reinterpret_cast<OdcReturnVal>(c.cls));
    EXPECT_EQ(OdcSendMsg(made, "getNumSegments"), c.segments);
    float len = 0.0f;
    OdcSendMsg(made, "length", OdcPtrArg(&len));
    EXPECT_NEAR(len, float(c.edges), 1e-3f);
    OdcSendMsg(made, "free");
  }
  BoundEdge none = {0, k.edges, nullptr};
  OdcObject nothing = 0;
  EXPECT_EQ(OdcSendMsg(red, "mergeQemEdges", model, OdcPtrArg(&none), 1, OdcPtrArg(&nothing)), 0);
  // Two edges that do not join give no points.
  Edge* apart[2] = {r.all_bound_edges[0].edges[0], nullptr};
  for (int i = 1; i < r.num_all && !apart[1]; ++i) {
    Vertex *a0, *a1, *b0, *b1;
    red_g_ve(apart[0], &a0, &a1);
    red_g_ve(r.all_bound_edges[i].edges[0], &b0, &b1);
    if (a0 != b0 && a0 != b1 && a1 != b0 && a1 != b1) apart[1] = r.all_bound_edges[i].edges[0];
  }
  ASSERT_NE(apart[1], nullptr);
  int n = 0;
  GeoCoord* pts = nullptr;
  EXPECT_EQ(RED_merge_edges(apart, 2, &n, &pts), 0);
  if (pts) utl_free(pts);
}

}  // namespace

namespace {

// A cylinder of radius 1 and height 1: four spline quarters around, with
// smooth closed rims, and two square caps through the rim points.
TEST_F(Features, CylinderWithSmoothClosedRimsFinishes) {
  const float kPi = 3.14159265f;
  for (int q = 0; q < 4; ++q) {
    std::vector<GeoCoord> grid;
    for (int j = 0; j <= 1; ++j)
      for (int i = 0; i <= 3; ++i) {
        const float a = kPi / 2 * (float(q) + float(i) / 3.0f);
        grid.push_back({std::cos(a), std::sin(a), float(j)});
      }
    OdcSendMsg(model, "add",
               OdcSendFactoryMsg(SplPatchClass, "new", 4, 2, OdcPtrArg(grid.data()),
                                 OdcPtrArg("side")));
  }
  // Each cap is one spline patch whose sides are the rim's quarters
  // (interior points blended from the sides), facing out.
  for (int z = 0; z <= 1; ++z) {
    auto rim = [&](float deg) {
      const float a = deg * kPi / 180.0f;
      return GeoCoord{std::cos(a), std::sin(a), float(z)};
    };
    auto side = [&](int i, int j) {  // boundary point of the 4 x 4 grid
      if (j == 0) return rim(-30.0f * float(i));
      if (i == 3) return rim(-90.0f - 30.0f * float(j));
      if (j == 3) return rim(90.0f + 30.0f * float(i));
      return rim(30.0f * float(j));
    };
    std::vector<GeoCoord> grid;
    for (int j = 0; j <= 3; ++j)
      for (int i = 0; i <= 3; ++i) {
        const int ii = z == 0 ? i : j, jj = z == 0 ? j : i;
        if (ii == 0 || ii == 3 || jj == 0 || jj == 3) {
          grid.push_back(side(ii, jj));
          continue;
        }
        const float s = float(ii) / 3.0f, t = float(jj) / 3.0f;
        GeoCoord l = side(0, jj), rr = side(3, jj), bo = side(ii, 0), to = side(ii, 3);
        GeoCoord c00 = side(0, 0), c30 = side(3, 0), c03 = side(0, 3), c33 = side(3, 3);
        auto mix = [&](float GeoCoord::*f) {
          return (1 - s) * l.*f + s * rr.*f + (1 - t) * bo.*f + t * to.*f -
                 ((1 - s) * (1 - t) * c00.*f + s * (1 - t) * c30.*f + (1 - s) * t * c03.*f +
                  s * t * c33.*f);
        };
        grid.push_back({mix(&GeoCoord::x), mix(&GeoCoord::y), float(z)});
      }
    OdcSendMsg(model, "add",
               OdcSendFactoryMsg(SplPatchClass, "new", 4, 4, OdcPtrArg(grid.data()),
                                 OdcPtrArg("cap")));
  }
  red = static_cast<OdcObject>(OdcSendFactoryMsg(RadialEdgeClass, "new"));
  ASSERT_EQ(OdcSendMsg(model, "addSurfaceToRED", red), 1);
  hilight("10");
  RadialEdgePart& r = part();
  // The rims are the feature lines: eight key vertices, no chain along a
  // smooth seam.
  EXPECT_EQ(r.num_key_vts, 8);
  EXPECT_GE(r.num_all, 2);
  for (int i = 0; i < r.num_all; ++i) {
    const KeyEdge& k = r.all_bound_edges[i];
    std::vector<Vertex*> seen(k.vts, k.vts + k.num_vts - (k.closed ? 1 : 0));
    std::sort(seen.begin(), seen.end());
    EXPECT_TRUE(std::adjacent_find(seen.begin(), seen.end()) == seen.end()) << i;
  }
}

}  // namespace

namespace {

// An L-shaped prism (the section x, z: (0,0) (2,0) (2,1) (1,1) (1,2) (0,2),
// y from 0 to 1) of planar quads that share their vertices: its caps and
// long sides are cut where the step's vertices lie, so that feature lines
// run on through vertices where other feature lines end.
TEST_F(Features, EndKeysFoundOnTheWaySplitTheChainsThroughThem) {
  // Quads in the section plane, anticlockwise seen from y < 0.
  const float cap[3][4][2] = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                              {{1, 0}, {2, 0}, {2, 1}, {1, 1}},
                              {{0, 1}, {1, 1}, {1, 2}, {0, 2}}};
  auto add = [&](std::vector<GeoCoord> q) {
    OdcSendMsg(model, "add",
               OdcSendFactoryMsg(PlnPatchClass, "new", 4, OdcPtrArg(q.data()), OdcPtrArg("q")));
  };
  for (const auto& c : cap) {
    std::vector<GeoCoord> front, back;
    for (int k = 0; k < 4; ++k) {
      // Seen from y < 0, x to the right and z up is clockwise: reverse.
      front.push_back({c[3 - k][0], 0, c[3 - k][1]});
      back.push_back({c[k][0], 1, c[k][1]});
    }
    add(front);
    add(back);
  }
  // The section's boundary in order; each segment makes one quad across y,
  // facing out.
  const float rim[][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 1}};
  const int n = 8;
  for (int k = 0; k < n; ++k) {
    const float* a = rim[k];
    const float* b = rim[(k + 1) % n];
    add({{a[0], 0, a[1]}, {b[0], 0, b[1]}, {b[0], 1, b[1]}, {a[0], 1, a[1]}});
  }
  build();
  hilight("10");
  RadialEdgePart& r = part();
  ASSERT_GT(r.num_all, 0);
  auto is_end = [&](Vertex* v) {
    return std::find(r.end_key, r.end_key + r.num_end_key, v) != r.end_key + r.num_end_key;
  };
  for (int i = 0; i < r.num_all; ++i) {
    const KeyEdge& k = r.all_bound_edges[i];
    SCOPED_TRACE(i);
    ASSERT_GE(k.num_vts, 2);
    EXPECT_TRUE(is_end(k.vts[0]));
    EXPECT_TRUE(is_end(k.vts[k.num_vts - 1]));
    for (int p = 1; p + 1 < k.num_vts; ++p) EXPECT_FALSE(is_end(k.vts[p])) << p;
  }
  // No edge lies in two chains.
  std::vector<Edge*> edges;
  for (int i = 0; i < r.num_all; ++i)
    edges.insert(edges.end(), r.all_bound_edges[i].edges,
                 r.all_bound_edges[i].edges + r.all_bound_edges[i].num_vts - 1);
  std::sort(edges.begin(), edges.end());
  EXPECT_TRUE(std::adjacent_find(edges.begin(), edges.end()) == edges.end());
}

}  // namespace
