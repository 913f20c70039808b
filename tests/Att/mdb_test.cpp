// Face-vertex mesh database: linking, refusal of inconsistent faces,
// merging, deleting, the orientation check and centroid smoothing.
#include "Att/mdb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

typedef std::vector<std::pair<mdbVt, mdbFace>> Record;  // (tail, rt_face) in order

lstHandle info_of(mdbMesh m, mdbFace f) {
  tblPtr data;
  if (!tblVALIDKEY(m->faceTB, f) || !tblGET(m->faceTB, f, &data)) return nullptr;
  return static_cast<mdbFTBEntry*>(data)->face_info;
}

Record record(mdbMesh m, mdbFace f) {
  Record out;
  lstHandle info = info_of(m, f);
  if (!info) return out;
  for (lstPos p = lstFIRST(info); p != lstEND(info); p = lstNEXT(info, p)) {
    lstPtr e;
    lstRETRIEVE(info, p, &e);
    auto* s = static_cast<mdbFaceStruct*>(e);
    out.push_back({s->tail, s->rt_face});
  }
  return out;
}

std::vector<mdbFace> faces_of(mdbMesh m, mdbVt v) {
  std::vector<mdbFace> out;
  lstHandle list;
  if (!mdbVtPresent(m, v, &list)) return out;
  for (lstPos p = lstFIRST(list); p != lstEND(list); p = lstNEXT(list, p)) {
    lstPtr e;
    lstRETRIEVE(list, p, &e);
    out.push_back(*static_cast<mdbFace*>(e));
  }
  return out;
}

mdbFace add(mdbMesh m, std::vector<mdbVt> vts) {
  mdbFace f = -7;
  EXPECT_EQ(mdbAddFace(m, static_cast<int>(vts.size()), vts.data(), &f), mdbTrue);
  return f;
}

std::string report(const char* routine, const char* message) {
  return std::string("\nError occurred in mdb file, routine: ") + routine +
         "().\n\tFailing message: " + message + "\n";
}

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
        int k = j * n + i;
        add(m, {k, k + 1, k + n + 1, k + n});
      }
  }
};

TEST_F(Mdb, NeighboursAcrossASharedEdgeNameEachOther) {
  mdbFace f1 = add(m, {1, 2, 3});
  mdbFace f2 = add(m, {3, 2, 4});
  EXPECT_EQ(record(m, f1), (Record{{1, -1}, {2, f2}, {3, -1}}));
  EXPECT_EQ(record(m, f2), (Record{{3, f1}, {2, -1}, {4, -1}}));
  EXPECT_EQ(mdbNumFaces(m), 2);
  EXPECT_EQ(mdbNumVts(m), 4);
  EXPECT_EQ(faces_of(m, 2), (std::vector<mdbFace>{f1, f2}));
  EXPECT_EQ(faces_of(m, 4), (std::vector<mdbFace>{f2}));
  EXPECT_TRUE(faces_of(m, 5).empty());
  EXPECT_EQ(mdbNumVtsOnFace(m, f1), 3);
  EXPECT_EQ(mdbNumVtsOnFace(m, -1), 0);

  lstPos pos;
  ASSERT_EQ(mdbVtAdjFace(m, 3, f2, &pos), mdbTrue);
  EXPECT_EQ(lstSLOT(info_of(m, f2), pos), 1);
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
  EXPECT_EQ(record(m, q), (Record{{3, -1}, {1, -1}, {2, -1}, {4, c}}));
  EXPECT_EQ(record(m, c), (Record{{3, q}, {4, -1}, {5, -1}}));
  EXPECT_EQ(mdbNumFaces(m), 2);
  EXPECT_EQ(mdbNumVts(m), 5);
  for (mdbFace old : {a, b}) {
    if (old != q) {
      EXPECT_EQ(mdbNumVtsOnFace(m, old), 0);
    }
  }
  EXPECT_EQ(faces_of(m, 2), (std::vector<mdbFace>{q}));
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
  EXPECT_EQ(mdbNumVts(m), 5);
  EXPECT_EQ(faces_of(m, 3), (std::vector<mdbFace>{a, c}));
  mdbDeleteFace(m, a);
  EXPECT_EQ(mdbNumVts(m), 3);
  lstHandle list;
  EXPECT_EQ(mdbVtPresent(m, 1, &list), mdbFalse);
  EXPECT_EQ(mdbVtPresent(m, 2, &list), mdbFalse);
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
  add(m, {2, 3, 4});  // no longer conflicts
  EXPECT_EQ(mdbNumVts(m), 3);
}

TEST(MdbKeys, NegativeVertexKeysFindTheirBuckets) {
  mdbMesh m;
  mdbNewMesh(&m, 2, 7);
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
  for (int k = 0; k + 2 < n; ++k)
    strip.push_back(k % 2 == 0 ? add(m, {k, k + 1, k + 2}) : add(m, {k, k + 2, k + 1}));
  EXPECT_EQ(mdbNumVts(m), n + 3);
  EXPECT_EQ(faces_of(m, 5000), (std::vector<mdbFace>{far}));
  EXPECT_EQ(faces_of(m, huge), (std::vector<mdbFace>{far}));
  EXPECT_EQ(faces_of(m, 1500), (std::vector<mdbFace>{strip[1498], strip[1499], strip[1500]}));
  mdbFace g = add(m, {huge, 5000, 7000});
  EXPECT_EQ(record(m, far), (Record{{5000, g}, {huge, -1}, {-5, -1}}));
  EXPECT_EQ(record(m, g), (Record{{huge, far}, {5000, -1}, {7000, -1}}));
  mdbFace dup;
  const mdbVt repeat[3] = {5000, huge, 8000};
  CaptureStdout();
  EXPECT_EQ(mdbAddFace(m, 3, repeat, &dup), mdbFalse);
  EXPECT_EQ(GetCapturedStdout(), report("mdbAddFace", "Adding inconsistently oriented face."));
  mdbDeleteFace(m, far);
  lstHandle list;
  EXPECT_EQ(mdbVtPresent(m, -5, &list), mdbFalse);
  EXPECT_EQ(faces_of(m, 5000), (std::vector<mdbFace>{g}));
  EXPECT_EQ(mdbNumVts(m), n + 3);
  // 5000 came into the array when it grew past it: its last face gone, it
  // is gone, with nothing of it left aside.
  mdbDeleteFace(m, g);
  EXPECT_EQ(mdbVtPresent(m, 5000, &list), mdbFalse);
  EXPECT_EQ(mdbVtPresent(m, 7000, &list), mdbFalse);
  EXPECT_EQ(mdbNumVts(m), n);
  mdbClearMesh(m);
  EXPECT_EQ(mdbVtPresent(m, 5000, &list), mdbFalse);
  EXPECT_EQ(mdbVtPresent(m, 1500, &list), mdbFalse);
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
    mdbAddFace(m, 3, bad_first ? cw : ccw, &f);
    mdbAddFace(m, 3, bad_first ? ccw : cw, &f);
    EXPECT_EQ(mdbConsistent(m, pts), mdbFalse) << bad_first;
  }
}

TEST_F(Mdb, OrientationCheckFailsAFaceWithoutPoints) {
  point(0, 0);
  point(1, 0);
  add(m, {0, 1, 42});
  CaptureStdout();
  mdbBoolean ok = mdbConsistent(m, pts);
  GetCapturedStdout();
  EXPECT_EQ(ok, mdbFalse);
}

TEST_F(Mdb, SmoothingPullsADisplacedVertexBack) {
  grid(5);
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
    move(4, 1.3f, 0.8f);
    set_type(4, c.type);
    mdbCentroidSmooth(m, pts, c.semiflag);
    mdbPt p = at(4);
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
  c.vt = &tag;
  tblREPLACE(pts, &c, 4);
  move(0, -0.8f, 0.0f);  // a corner: not joined to the centre by an edge
  mdbCentroidSmooth(m, pts, 0);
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
    set_type(c.odd, 1);
  }
}

}  // namespace
