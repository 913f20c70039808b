// Face-vertex mesh database: linking, refusal of inconsistent faces,
// merging, deleting, the orientation check and centroid smoothing.
#include "Att/mdb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

typedef std::vector<std::pair<mdbVt, mdbFace>> Record;  // (tail, rt_face) in order

// The corners are copied out, so a record taken before a change to the mesh can still be compared
// after it. A key without a face gives an empty record.
Record record(mdbMesh m, mdbFace f) {
  Record out;
  int n = 0;
  const mdbFaceStruct* c = mdbFaceCorners(m, f, &n);
  if (!c) return out;
  for (int i = 0; i < n; ++i) out.push_back({c[i].tail, c[i].rt_face});
  return out;
}

// Keeps the order in which the mesh lists the faces, which several tests compare. A vertex the
// mesh does not hold gives an empty list.
std::vector<mdbFace> faces_of(mdbMesh m, mdbVt v) {
  const mdbFace* faces = nullptr;
  int n = 0;
  if (!mdbVtPresent(m, v, &faces, &n)) return {};
  return std::vector<mdbFace>(faces, faces + n);
}

mdbFace add(mdbMesh m, std::vector<mdbVt> vts) {
  // The start value -7 differs from the -1 that marks a side without a neighbour, so a key that
  // was never written shows up.
  mdbFace f = -7;
  EXPECT_EQ(mdbAddFace(m, static_cast<int>(vts.size()), vts.data(), &f), mdbTrue);
  return f;
}

// Builds the exact text a refusal prints to standard output, including the leading newline, for
// comparison with the captured output.
std::string report(const char* routine, const char* message) {
  return std::string("\nError occurred in mdb file, routine: ") + routine +
         "().\n\tFailing message: " + message + "\n";
}

// Gives each test a new mesh and a new point table. The mesh knows vertices as bare keys; the
// coordinates live in pts under the same keys, so tests that need geometry must add points before
// using their keys in faces.
struct Mdb : ::testing::Test {
  mdbMesh m = nullptr;
  tblHandle pts = nullptr;
  // Enough buckets that bucket order is key order.
  void SetUp() override {
    mdbNewMesh(&m, 4, 1000);
    tblINIT(&pts, sizeof(mdbPt), 16);
  }
  void TearDown() override {
    mdbFreeMesh(&m);
    EXPECT_EQ(m, nullptr);
    tblFREE(&pts);
  }
  mdbVt point(float u, float v, int type = 0) {
    mdbPt p{u, v, nullptr, type};
    tblKey k;
    tblADD(pts, &p, &k);
    return k;
  }
  // Returns a copy, so changing it does nothing to the table. move and set_type therefore read the
  // point, alter it and put it back under the same key, which keeps the remaining fields as they
  // were.
  mdbPt at(mdbVt v) {
    tblPtr d;
    tblGET(pts, v, &d);
    return *static_cast<mdbPt*>(d);
  }
  void move(mdbVt v, float u, float w) {
    mdbPt p = at(v);
    p.u = u;
    p.v = w;
    tblREPLACE(pts, &p, v);
  }
  void set_type(mdbVt v, int type) {
    mdbPt p = at(v);
    p.m_type_mdb = type;
    tblREPLACE(pts, &p, v);
  }
  // An n x n grid of unit quads: vertex (i, j) has key j * n + i, the
  // boundary is fixed (class 1) and the interior free.
  void grid(int n) {
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        point(static_cast<float>(i), static_cast<float>(j),
              i == 0 || j == 0 || i == n - 1 || j == n - 1 ? 1 : 0);
    for (int j = 0; j + 1 < n; ++j)
      for (int i = 0; i + 1 < n; ++i) {
        // k is the corner with the smallest coordinates and the others follow counter-clockwise.
        // With n = 3 the first quad is 0, 1, 4, 3.
        int k = j * n + i;
        add(m, {k, k + 1, k + n + 1, k + n});
      }
  }
};

TEST_F(Mdb, NeighboursAcrossASharedEdgeNameEachOther) {
  mdbFace f1 = add(m, {1, 2, 3});
  mdbFace f2 = add(m, {3, 2, 4});
  // A neighbour is stored at the corner where the shared side starts. The first face runs 2 -> 3,
  // so its corner 2 names f2; the second runs 3 -> 2, so its corner 3 names f1.
  EXPECT_EQ(record(m, f1), (Record{{1, -1}, {2, f2}, {3, -1}}));
  EXPECT_EQ(record(m, f2), (Record{{3, f1}, {2, -1}, {4, -1}}));
  EXPECT_EQ(mdbNumFaces(m), 2);
  EXPECT_EQ(mdbNumVts(m), 4);
  EXPECT_EQ(faces_of(m, 2), (std::vector<mdbFace>{f1, f2}));
  EXPECT_EQ(faces_of(m, 4), (std::vector<mdbFace>{f2}));
  EXPECT_TRUE(faces_of(m, 5).empty());
  EXPECT_EQ(mdbNumVtsOnFace(m, f1), 3);
  EXPECT_EQ(mdbNumVtsOnFace(m, -1), 0);

  int pos = -1;
  // The position counts corners in the order the face was given: in {3, 2, 4} vertex 3 is at 0 and
  // vertex 4 at 2.
  ASSERT_EQ(mdbVtAdjFace(m, 3, f2, &pos), mdbTrue);
  EXPECT_EQ(pos, 0);
  ASSERT_EQ(mdbVtAdjFace(m, 4, f2, &pos), mdbTrue);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(mdbVtAdjFace(m, 1, f2, &pos), mdbFalse);
}

TEST_F(Mdb, FacesRepeatingADirectedEdgeAreRefused) {
  mdbFace f1 = add(m, {1, 2, 3});
  struct Case {
    std::vector<mdbVt> vts;
    bool refused;
  } cases[] = {
      {{2, 3, 4}, true},     // repeats 2 -> 3
      {{5, 1, 2}, true},     // repeats 1 -> 2
      {{3, 1, 2}, true},     // the same face again
      {{4, 3, 1, 5}, true},  // repeats 3 -> 1
      {{9, 2, 3, 8, 2}, true},  // a vertex twice, its first visit repeats 2 -> 3
      {{3, 2, 4}, false},    // runs 2 -> 3 backwards
      {{2, 1, 6}, false},
  };
  // Each case must meet the first face alone. A refused face has to leave counts and links as they
  // were, and an accepted one is deleted again at the end of its turn.
  for (const Case& c : cases) {
    CaptureStdout();
    mdbFace f = -7;
    mdbBoolean ok = mdbAddFace(m, static_cast<int>(c.vts.size()), c.vts.data(), &f);
    std::string out = GetCapturedStdout();
    if (c.refused) {
      EXPECT_EQ(ok, mdbFalse);
      EXPECT_EQ(out, report("mdbAddFace", "Adding inconsistently oriented face."));
      EXPECT_EQ(mdbNumFaces(m), 1);
      EXPECT_EQ(mdbNumVts(m), 3);
      EXPECT_EQ(record(m, f1), (Record{{1, -1}, {2, -1}, {3, -1}}));
    } else {
      EXPECT_EQ(ok, mdbTrue);
      EXPECT_EQ(out, "");
      mdbDeleteFace(m, f);
    }
  }
}

TEST_F(Mdb, MergingTwoTrianglesGivesTheQuadAndRelinksTheNeighbours) {
  mdbFace a = add(m, {1, 2, 3});
  mdbFace b = add(m, {3, 2, 4});
  mdbFace c = add(m, {3, 4, 5});
  mdbFace q = -7;
  ASSERT_EQ(mdbMerge2Faces(m, a, b, &q), mdbTrue);
  // Each face gives its corners from the one after the start of the shared side. The first,
  // leaving 2 -> 3, gives 3, 1; the second, leaving 3 -> 2, gives 2, 4. The side 4 -> 3 closes the
  // ring, so corner 4 is the one that names c.
  EXPECT_EQ(record(m, q), (Record{{3, -1}, {1, -1}, {2, -1}, {4, c}}));
  EXPECT_EQ(record(m, c), (Record{{3, q}, {4, -1}, {5, -1}}));
  EXPECT_EQ(mdbNumFaces(m), 2);
  EXPECT_EQ(mdbNumVts(m), 5);
  for (mdbFace old : {a, b}) {
    // The merged face may take over one of the two freed keys, so just a key that was not reused
    // must be empty.
    if (old != q) {
      EXPECT_EQ(mdbNumVtsOnFace(m, old), 0);
    }
  }
  EXPECT_EQ(faces_of(m, 2), (std::vector<mdbFace>{q}));
  // Vertex 3 had all three faces. With a and b gone c comes first, and the merged face is appended
  // as the newest.
  EXPECT_EQ(faces_of(m, 3), (std::vector<mdbFace>{c, q}));
}

TEST_F(Mdb, MergeRefusals) {
  mdbFace a = add(m, {1, 2, 3});
  mdbFace b = add(m, {3, 2, 4});
  mdbFace c = add(m, {3, 4, 5});
  struct Case {
    mdbFace f1, f2;
    const char* message;
  } cases[] = {
      {a, 99, "Given faces not both in fTB."},
      {-1, b, "Given faces not both in fTB."},
      {a, c, "Given faces not adjacent."},
      {a, a, "Given faces not adjacent."},
  };
  for (const Case& k : cases) {
    CaptureStdout();
    mdbFace q = -7;
    EXPECT_EQ(mdbMerge2Faces(m, k.f1, k.f2, &q), mdbFalse);
    EXPECT_EQ(GetCapturedStdout(), report("mdbMerge2Faces", k.message));
    // A refusal must not write the output key.
    EXPECT_EQ(q, -7);
  }
  EXPECT_EQ(mdbNumFaces(m), 3);
  EXPECT_EQ(record(m, b), (Record{{3, a}, {2, -1}, {4, c}}));
}

TEST_F(Mdb, DeletingUnlinksNeighboursAndDropsLoneVertices) {
  mdbFace a = add(m, {1, 2, 3});
  mdbFace b = add(m, {3, 2, 4});
  mdbFace c = add(m, {3, 4, 5});
  mdbDeleteFace(m, b);
  EXPECT_EQ(record(m, a), (Record{{1, -1}, {2, -1}, {3, -1}}));
  EXPECT_EQ(record(m, c), (Record{{3, -1}, {4, -1}, {5, -1}}));
  // No vertex goes yet: 2 is still held by a, 4 by c and 3 by both.
  EXPECT_EQ(mdbNumVts(m), 5);
  EXPECT_EQ(faces_of(m, 3), (std::vector<mdbFace>{a, c}));
  mdbDeleteFace(m, a);
  // With a gone too, 1 and 2 have no face left, and the corners 3, 4 and 5 of c remain.
  EXPECT_EQ(mdbNumVts(m), 3);
  const mdbFace* list;
  int count;
  EXPECT_EQ(mdbVtPresent(m, 1, &list, &count), mdbFalse);
  EXPECT_EQ(mdbVtPresent(m, 2, &list, &count), mdbFalse);
  EXPECT_EQ(faces_of(m, 3), (std::vector<mdbFace>{c}));
  EXPECT_EQ(mdbNumFaces(m), 1);
  // The freed key is handed out again and linked afresh.
  mdbFace d = add(m, {4, 3, 6});
  EXPECT_EQ(record(m, c), (Record{{3, d}, {4, -1}, {5, -1}}));
}

TEST_F(Mdb, ClearedDatabaseIsEmptyAndUsable) {
  add(m, {1, 2, 3});
  add(m, {3, 2, 4});
  mdbClearMesh(m);
  EXPECT_EQ(mdbNumFaces(m), 0);
  EXPECT_EQ(mdbNumVts(m), 0);
  // The side 2 -> 3 was taken by the first face, so this add succeeds only if clearing removed the
  // old faces from the vertices as well.
  add(m, {2, 3, 4});  // no longer conflicts
  EXPECT_EQ(mdbNumVts(m), 3);
}

TEST(MdbKeys, NegativeVertexKeysFindTheirBuckets) {
  mdbMesh m;
  mdbNewMesh(&m, 2, 7);
  // In C++ the remainder of a negative number is not positive: -30 % 7 is -2. A bucket index taken
  // that way would lie outside the table.
  mdbFace f1 = add(m, {-1, -2, -30});
  mdbFace f2 = add(m, {-30, -2, 12});
  EXPECT_EQ(record(m, f1), (Record{{-1, -1}, {-2, f2}, {-30, -1}}));
  EXPECT_EQ(mdbNumVts(m), 4);
  mdbDeleteFace(m, f1);
  EXPECT_EQ(mdbNumVts(m), 3);
  mdbFreeMesh(&m);
}

TEST(MdbKeys, FarKeysStayFoundWhileTheNearKeysGrowPastThem) {
  // Keys far beyond the vertices held are kept aside; the near keys of a
  // long strip then grow the index past one of them, which must still be
  // found, linked and deleted.
  mdbMesh m;
  mdbNewMesh(&m, 2, 7);
  const mdbVt huge = 1 << 30;
  mdbFace far = add(m, {5000, huge, -5});
  const int n = 3000;
  std::vector<mdbFace> strip;
  // Odd triangles swap their last two vertices so that neighbours run their common side in
  // opposite directions: {0, 1, 2} has 1 -> 2 and {1, 3, 2} has 2 -> 1. Without the swap the
  // second add would be refused.
  for (int k = 0; k + 2 < n; ++k)
    strip.push_back(k % 2 == 0 ? add(m, {k, k + 1, k + 2}) : add(m, {k, k + 2, k + 1}));
  // The strip uses the keys 0 to 2999; the three extra vertices are 5000, huge and -5.
  EXPECT_EQ(mdbNumVts(m), n + 3);
  EXPECT_EQ(faces_of(m, 5000), (std::vector<mdbFace>{far}));
  EXPECT_EQ(faces_of(m, huge), (std::vector<mdbFace>{far}));
  EXPECT_EQ(faces_of(m, 1500), (std::vector<mdbFace>{strip[1498], strip[1499], strip[1500]}));
  mdbFace g = add(m, {huge, 5000, 7000});
  EXPECT_EQ(record(m, far), (Record{{5000, g}, {huge, -1}, {-5, -1}}));
  EXPECT_EQ(record(m, g), (Record{{huge, far}, {5000, -1}, {7000, -1}}));
  mdbFace dup;
  // Repeats the side 5000 -> huge of the face far, so the conflict has to be found through keys
  // that were stored early on.
  const mdbVt repeat[3] = {5000, huge, 8000};
  CaptureStdout();
  EXPECT_EQ(mdbAddFace(m, 3, repeat, &dup), mdbFalse);
  EXPECT_EQ(GetCapturedStdout(), report("mdbAddFace", "Adding inconsistently oriented face."));
  mdbDeleteFace(m, far);
  const mdbFace* list;
  int count;
  EXPECT_EQ(mdbVtPresent(m, -5, &list, &count), mdbFalse);
  EXPECT_EQ(faces_of(m, 5000), (std::vector<mdbFace>{g}));
  // The count is unchanged because -5 left with its face while 7000 had come with g.
  EXPECT_EQ(mdbNumVts(m), n + 3);
  // 5000 came into the array when it grew past it: its last face gone, it
  // is gone, with nothing of it left aside.
  mdbDeleteFace(m, g);
  EXPECT_EQ(mdbVtPresent(m, 5000, &list, &count), mdbFalse);
  EXPECT_EQ(mdbVtPresent(m, 7000, &list, &count), mdbFalse);
  EXPECT_EQ(mdbNumVts(m), n);
  mdbClearMesh(m);
  EXPECT_EQ(mdbVtPresent(m, 5000, &list, &count), mdbFalse);
  EXPECT_EQ(mdbVtPresent(m, 1500, &list, &count), mdbFalse);
  add(m, {5000, huge, 1500});
  EXPECT_EQ(mdbNumVts(m), 3);
  mdbFreeMesh(&m);
}

TEST_F(Mdb, OrientationCheck) {
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> pts;
    mdbBoolean want;
  } cases[] = {
      {"ccw triangle", {{0, 0}, {1, 0}, {0, 1}}, mdbTrue},
      {"cw triangle", {{0, 0}, {0, 1}, {1, 0}}, mdbFalse},
      {"flat triangle", {{0, 0}, {1, 1}, {2, 2}}, mdbFalse},
      {"convex quad", {{0, 0}, {2, 0}, {2, 1}, {0, 1}}, mdbTrue},
      {"dart, first diagonal", {{0, 0}, {2, 1}, {4, 0}, {2, 4}}, mdbTrue},
      {"dart, second diagonal", {{2, 1}, {4, 0}, {2, 4}, {0, 0}}, mdbTrue},
      {"cw quad", {{0, 0}, {0, 1}, {2, 1}, {2, 0}}, mdbFalse},
      {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, mdbFalse},
      {"cw pentagon, not examined", {{0, 0}, {0, 1}, {1, 2}, {2, 1}, {2, 0}}, mdbTrue},
  };
  for (const Case& c : cases) {
    // Mesh and points are cleared together, so the result depends on the face of this case alone.
    mdbClearMesh(m);
    tblCLEAR(pts);
    std::vector<mdbVt> vts;
    for (auto [u, v] : c.pts) vts.push_back(point(u, v));
    add(m, vts);
    EXPECT_EQ(mdbConsistent(m, pts), c.want) << c.name;
  }
}

// A failing face makes the result false wherever it comes in the table.
TEST_F(Mdb, OrientationCheckLooksAtEveryFace) {
  for (bool bad_first : {true, false}) {
    mdbClearMesh(m);
    tblCLEAR(pts);
    mdbVt ccw[] = {point(5, 5), point(6, 5), point(5, 6)};
    mdbVt cw[] = {point(0, 0), point(0, 1), point(1, 0)};
    mdbFace f;
    // Trying both orders catches a check that lets a later good face overwrite an earlier failure,
    // and one that stops after the first face.
    mdbAddFace(m, 3, bad_first ? cw : ccw, &f);
    mdbAddFace(m, 3, bad_first ? ccw : cw, &f);
    EXPECT_EQ(mdbConsistent(m, pts), mdbFalse) << bad_first;
  }
}

TEST_F(Mdb, OrientationCheckFailsAFaceWithoutPoints) {
  point(0, 0);
  point(1, 0);
  // The keys 0 and 1 are the points just added, while 42 has no entry in the table. What gets
  // printed about it is discarded; the test fixes the result and not the wording.
  add(m, {0, 1, 42});
  CaptureStdout();
  mdbBoolean ok = mdbConsistent(m, pts);
  GetCapturedStdout();
  EXPECT_EQ(ok, mdbFalse);
}

TEST_F(Mdb, SmoothingPullsADisplacedVertexBack) {
  grid(5);
  // Vertex 12 is column 2 of row 2, at rest at (2, 2). The move below shifts it by (0.4, 0.3), a
  // distance of 0.5, so the first check asks for less than 0.125 after smoothing.
  mdbVt centre = 12;
  move(centre, 2.4f, 2.3f);
  mdbCentroidSmooth(m, pts, 0);
  mdbPt c = at(centre);
  float off = std::hypot(c.u - 2.0f, c.v - 2.0f);
  EXPECT_LT(off, 0.25f * std::hypot(0.4f, 0.3f));
  for (int k = 0; k < 25; ++k) {
    int i = k % 5, j = k / 5;
    mdbPt p = at(k);
    if (i == 0 || j == 0 || i == 4 || j == 4) {
      EXPECT_EQ(p.u, static_cast<float>(i));
      EXPECT_EQ(p.v, static_cast<float>(j));
    } else {
      // Free neighbours may shift a little, since the displaced centre enters their means; the
      // boundary must stay exactly in place.
      EXPECT_LT(std::hypot(p.u - i, p.v - j), 0.2f) << k;
    }
  }
  EXPECT_EQ(mdbConsistent(m, pts), mdbTrue);
}

// One interior vertex among eight fixed ones: when it moves, it lands on
// their mean, (1, 1).
TEST_F(Mdb, SmoothingMovesOnlyFreeVertices) {
  struct Case {
    int type, semiflag;
    bool moves;
  } cases[] = {{0, 0, true},  {0, 1, true},  {1, 1, false},
               {3, 1, false}, {2, 0, false}, {2, 1, true}};
  grid(3);
  for (const Case& c : cases) {
    // An earlier case may have left the vertex at (1, 1), so it is displaced again before each
    // one.
    move(4, 1.3f, 0.8f);
    set_type(4, c.type);
    mdbCentroidSmooth(m, pts, c.semiflag);
    mdbPt p = at(4);
    // The eight u values add up to 8 and so do the v values, giving a mean of exactly 1; exact
    // comparison is therefore possible.
    EXPECT_EQ(p.u, c.moves ? 1.0f : 1.3f) << c.type << " " << c.semiflag;
    EXPECT_EQ(p.v, c.moves ? 1.0f : 0.8f) << c.type << " " << c.semiflag;
    EXPECT_EQ(p.m_type_mdb, c.type);
  }
}

// The mean is over every other vertex of the vertex's faces, diagonal
// corners included, and the record keeps its address and class.
TEST_F(Mdb, SmoothingAveragesEveryVertexOfTheFaces) {
  grid(3);
  int tag = 0;
  mdbPt c = at(4);
  // The address of a local variable serves as a recognisable pointer that must come through the
  // smoothing unchanged.
  c.vt = &tag;
  tblREPLACE(pts, &c, 4);
  move(0, -0.8f, 0.0f);  // a corner: not joined to the centre by an edge
  mdbCentroidSmooth(m, pts, 0);
  // Moving the corner from 0 to -0.8 lowers the sum of the eight u values from 8 to 7.2, and 7.2 /
  // 8 is 0.9. A mean over the four edge neighbours alone would still give 1.
  EXPECT_FLOAT_EQ(at(4).u, 0.9f);
  EXPECT_FLOAT_EQ(at(4).v, 1.0f);
  EXPECT_EQ(at(4).vt, &tag);
  EXPECT_EQ(at(4).m_type_mdb, 0);
}

// A vertex of unknown class stops the smoothing: vertices visited before
// it (lower keys here) have moved, those after it have not.
TEST_F(Mdb, SmoothingStopsAtAnUnknownClass) {
  struct Case {
    mdbVt odd;
    int type;
    bool centre_moves;
  } cases[] = {{0, 4, false}, {3, -1, false}, {5, 7, true}, {8, 4, true}};
  grid(3);
  for (const Case& c : cases) {
    move(4, 1.3f, 0.8f);
    set_type(c.odd, c.type);
    mdbCentroidSmooth(m, pts, 1);
    EXPECT_EQ(at(4).u, c.centre_moves ? 1.0f : 1.3f) << c.odd;
    // Puts the boundary class back so that the next case has a single odd vertex.
    set_type(c.odd, 1);
  }
}

// ---------------------------------------------------------------------------
// The database against a plain model: faces as vectors of (tail, rt_face),
// each vertex's faces as a vector in the order they came. Random adds
// (refused ones included), deletes and merges over a small pool of keys
// (near, negative and far ones), with faces of up to 11 vertices and
// vertices under many faces; after every step every record, every
// vertex's faces in order and the counts must agree.

struct MdbModel {
  std::map<mdbFace, Record> faces;
  // No empty list is kept here: a vertex goes when its last face goes, so the size of this map is
  // the expected vertex count.
  std::map<mdbVt, std::vector<mdbFace>> around;

  // A face may visit a vertex more than once; its position is then that of the first visit.
  static int first_tail(const Record& r, mdbVt v) {
    for (std::size_t i = 0; i < r.size(); ++i)
      if (r[i].first == v) return static_cast<int>(i);
    return -1;
  }
  // Whether the face vts may go in; across gets the faces over its sides.
  bool fits(const std::vector<mdbVt>& vts, std::vector<mdbFace>& across) const {
    const int n = static_cast<int>(vts.size());
    across.assign(n, -1);
    for (int i = 0; i < n; ++i) {
      const mdbVt v = vts[i], after = vts[(i + 1) % n];
      // Just the first visit to a repeated vertex is tested for a conflict. In {9, 2, 3, 8, 2}
      // that is 2 -> 3, while the closing 2 -> 9 is not tested.
      const bool first = std::find(vts.begin(), vts.end(), v) - vts.begin() == i;
      auto it = around.find(v);
      if (it == around.end()) continue;
      for (mdbFace f : it->second) {
        const Record& r = faces.at(f);
        const int k = static_cast<int>(r.size());
        const int own = first_tail(r, v);
        if (first && own >= 0 && r[(own + 1) % k].first == after) return false;
        // Looks for the side run backwards, at any corner of the other face. The first face in the
        // vertex's order wins, because the search ends once across[i] is set.
        for (int j = 0; j < k && across[i] == -1; ++j)
          if (r[j].first == after && r[(j + 1) % k].first == v) across[i] = f;
      }
    }
    return true;
  }
  void add(const std::vector<mdbVt>& vts, const std::vector<mdbFace>& across, mdbFace key) {
    const int n = static_cast<int>(vts.size());
    Record& r = faces[key];
    for (int i = 0; i < n; ++i) r.push_back({vts[i], across[i]});
    for (int i = 0; i < n; ++i) {
      if (across[i] == -1) continue;
      Record& o = faces.at(across[i]);
      // The neighbour runs the same side from its other end, so its link belongs at the corner of
      // the next vertex. Adding {3, 2, 4} beside {1, 2, 3} writes the new key at corner 2 of the
      // older face.
      const int j = first_tail(o, vts[(i + 1) % n]);
      if (j >= 0) o[j].second = key;
    }
    for (mdbVt v : vts) {
      auto& list = around[v];
      // A face that visits a vertex twice is still listed there once.
      if (std::find(list.begin(), list.end(), key) == list.end()) list.push_back(key);
    }
  }
  void erase(mdbFace key) {
    const Record r = faces.at(key);
    for (const auto& [tail, rt] : r)
      if (rt != -1 && faces.count(rt))
        for (auto& e : faces.at(rt))
          if (e.second == key) e.second = -1;
    for (const auto& [tail, rt] : r) {
      auto it = around.find(tail);
      // A repeated vertex comes round twice; by the second time the face, or even the vertex, has
      // gone from the map.
      if (it == around.end()) continue;
      auto pos = std::find(it->second.begin(), it->second.end(), key);
      if (pos == it->second.end()) continue;
      it->second.erase(pos);
      if (it->second.empty()) around.erase(it);
    }
    faces.erase(key);
  }
};

void expect_same(mdbMesh m, const MdbModel& model, const std::vector<mdbVt>& pool, int step) {
  SCOPED_TRACE("step " + std::to_string(step));
  ASSERT_EQ(mdbNumFaces(m), static_cast<int>(model.faces.size()));
  ASSERT_EQ(mdbNumVts(m), static_cast<int>(model.around.size()));
  for (const auto& [key, r] : model.faces) {
    ASSERT_EQ(record(m, key), r) << "face " << key;
    ASSERT_EQ(mdbNumVtsOnFace(m, key), static_cast<int>(r.size()));
    // Runs through the whole pool, so vertices that are not on the face must be reported as absent
    // too.
    for (mdbVt v : pool) {
      int pos = -1;
      const int want = MdbModel::first_tail(r, v);
      ASSERT_EQ(mdbVtAdjFace(m, v, key, &pos), want >= 0 ? mdbTrue : mdbFalse);
      if (want >= 0) {
        ASSERT_EQ(pos, want);
      }
    }
  }
  for (mdbVt v : pool) {
    auto it = model.around.find(v);
    ASSERT_EQ(faces_of(m, v), it == model.around.end() ? std::vector<mdbFace>{} : it->second)
        << "vertex " << v;
  }
}

TEST(MdbModelCheck, RandomAddsDeletesAndMergesMatchThePlainModel) {
  const std::vector<mdbVt> pool = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
                                   -3, -40, 977, 1 << 29, 2000000000};
  // Some runs announce the keys to come, at the start or half way, below
  // or beyond the far ones of the pool: the answers stay the same.
  const struct {
    unsigned seed;
    int expect_at, expect_keys;
  } runs[] = {{1u, -1, 0}, {2u, -1, 0}, {3u, -1, 0}, {4u, 0, 8}, {5u, 750, 1000}, {9u, 750, 6}};
  for (const auto& run : runs) {
    const unsigned seed = run.seed;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    mdbMesh m;
    mdbNewMesh(&m, 4, 5);
    MdbModel model;
    std::size_t most_faces = 0, most_corners = 0;
    for (int step = 0; step < 1500; ++step) {
      // A run with expect_at of -1 never gets here, as steps start at 0.
      if (step == run.expect_at) mdbExpectVts(m, run.expect_keys);
      // Out of ten draws, 0 to 5 add, 6 and 7 delete, 8 and 9 merge. An empty mesh gets an add
      // whatever was drawn.
      const int op = static_cast<int>(rng() % 10);
      if (op < 6 || model.faces.empty()) {
        // Mostly triangles, some larger faces; vertices distinct or not.
        const int n = rng() % 4 == 0 ? 3 + static_cast<int>(rng() % 9) : 3;
        std::vector<mdbVt> vts;
        for (int i = 0; i < n; ++i) vts.push_back(pool[rng() % pool.size()]);
        std::vector<mdbFace> across;
        const bool fits = model.fits(vts, across);
        mdbFace key = -7;
        CaptureStdout();
        const mdbBoolean ok = mdbAddFace(m, n, vts.data(), &key);
        GetCapturedStdout();
        ASSERT_EQ(ok, fits ? mdbTrue : mdbFalse) << "step " << step;
        if (ok) {
          // A new face may reuse a freed key but not one that a living face holds.
          ASSERT_EQ(model.faces.count(key), 0u);
          model.add(vts, across, key);
        }
      } else {
        auto it = model.faces.begin();
        std::advance(it, rng() % model.faces.size());
        const mdbFace f1 = it->first;
        if (op < 8) {
          mdbDeleteFace(m, f1);
          model.erase(f1);
        } else {
          // A neighbour of f1 when it has one, else any face (refused).
          mdbFace f2 = -1;
          for (const auto& e : it->second)
            if (e.second != -1) f2 = e.second;
          if (f2 == -1) f2 = std::next(model.faces.begin(), rng() % model.faces.size())->first;
          if (f2 == f1) continue;
          // Adjacent: each names the other across one of its sides.
          const auto names = [&](mdbFace f, mdbFace g) {
            const Record& r = model.faces.at(f);
            return std::any_of(r.begin(), r.end(), [&](const auto& e) { return e.second == g; });
          };
          const Record r1 = model.faces.at(f1);
          // Because links can be one-sided or stale, a merge is expected only if both faces exist
          // and each names the other.
          const bool adjacent = model.faces.count(f2) && names(f1, f2) && names(f2, f1);
          mdbFace key = -7;
          CaptureStdout();
          const mdbBoolean ok = mdbMerge2Faces(m, f1, f2, &key);
          GetCapturedStdout();
          if (!adjacent) {
            ASSERT_EQ(ok, mdbFalse) << "step " << step;
          } else {
            const Record r2 = model.faces.at(f2);
            std::vector<mdbVt> merged;
            for (const Record* r : {&r1, &r2}) {
              // Each face leaves out the corner where its side towards the other starts, so sizes
              // n1 and n2 merge into n1 + n2 - 2 corners. Two faces of 11 give 20, more than an
              // add ever supplies.
              const mdbFace other = r == &r1 ? f2 : f1;
              int start = 0;
              while ((*r)[start].second != other) ++start;
              for (std::size_t k = 1; k < r->size(); ++k)
                merged.push_back((*r)[(start + k) % r->size()].first);
            }
            // Both faces must be out of the model before fits is asked, or the merged ring would
            // conflict with their own sides. If it still does not fit, they stay removed, and the
            // comparison after the step expects the same of the mesh.
            model.erase(f1);
            model.erase(f2);
            std::vector<mdbFace> across;
            const bool fits = model.fits(merged, across);
            ASSERT_EQ(ok, fits ? mdbTrue : mdbFalse) << "step " << step;
            if (ok) model.add(merged, across, key);
          }
        }
      }
      for (const auto& [v, list] : model.around) most_faces = std::max(most_faces, list.size());
      for (const auto& [f, r] : model.faces) most_corners = std::max(most_corners, r.size());
      expect_same(m, model, pool, step);
      // A failed ASSERT inside expect_same returns from that helper alone, so the loop has to ask
      // for it and stop.
      if (testing::Test::HasFatalFailure()) break;
    }
    // The run went through the storage beyond the records' own room.
    EXPECT_GT(most_faces, static_cast<std::size_t>(MDB_FEW_FACES));
    EXPECT_GT(most_corners, static_cast<std::size_t>(MDB_FEW_CORNERS));
    mdbClearMesh(m);
    EXPECT_EQ(mdbNumVts(m), 0);
    mdbFreeMesh(&m);
  }
}

}  // namespace
