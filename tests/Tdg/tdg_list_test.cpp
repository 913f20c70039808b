// The display list without a window: segments, default structures,
// attribute blocks, normals; clipping; the polygon list of the renderer and
// the Warnock subdivision on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Tdg/tdg.h"
#include "Tdg/tdg_fixture.h"
#include "Utl/utl_mem.h"

namespace {

// A context with no window: drawing calls change nothing on screen.
struct ListCtx {
  TdgContext c{};
  ListCtx() {
    tdg_listonly_ctx(&c);
    batch_mode = 1;  // no redraws: there is nothing to draw on
  }
  ~ListCtx() {
    tdg_free_list(&c);
    batch_mode = 0;
  }
  std::vector<TdgXStructRef*> Refs() const {
    std::vector<TdgXStructRef*> r;
    for (TdgXStructNode* n = c.struct_head; n; n = n->next) r.push_back(reinterpret_cast<TdgXStructRef*>(n));
    return r;
  }
};

void AddLine(TdgContext* c, float x0, float x1) {
  TdgVertex v[2] = {{x0, 0, 0}, {x1, 0, 0}};
  int n = 2;
  TdgVector(c, &n, v, nullptr, nullptr);
}

TEST(TdgList, SegmentsComeInPairsHiddenUntilSwitchedOn) {
  ListCtx l;
  TdgSegment a = TdgOpenSegment(&l.c, nullptr);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(TdgOpenSegment(&l.c, nullptr), nullptr);  // one open at a time
  AddLine(&l.c, 0, 1);
  AddLine(&l.c, 1, 2);
  TdgCloseSegment(&l.c);
  TdgSegment b = TdgOpenSegment(&l.c, nullptr);
  AddLine(&l.c, 2, 3);
  TdgCloseSegment(&l.c);

  auto refs = l.Refs();
  ASSERT_EQ(refs.size(), 6u);
  EXPECT_EQ(refs[0], l.c.def_vect);
  EXPECT_EQ(refs[1], l.c.def_poly);
  EXPECT_EQ(refs[2], a->vect_ref);
  EXPECT_EQ(refs[3], a->poly_ref);
  EXPECT_EQ(refs[4], b->vect_ref);
  EXPECT_EQ(refs[5], b->poly_ref);
  EXPECT_EQ(a->vect_ref->on, 0);
  // Both lines of a are in its vector structure, in order, none in the default.
  auto* first = reinterpret_cast<TdgXStructVect*>(a->vect_ref->structure);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->coords[1].x, 1.0f);
  auto* second = reinterpret_cast<TdgXStructVect*>(first->hdr.next);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->coords[1].x, 2.0f);
  EXPECT_EQ(second->hdr.next, nullptr);
  EXPECT_EQ(l.c.def_vect->structure, nullptr);

  TdgOnSegment(&l.c, a);
  EXPECT_EQ(a->vect_ref->on, 1);
  EXPECT_EQ(a->poly_ref->on, 1);
  // Reopening empties and hides.
  EXPECT_EQ(TdgOpenSegment(&l.c, a), a);
  EXPECT_EQ(a->vect_ref->on, 0);
  EXPECT_EQ(a->vect_ref->structure, nullptr);
  AddLine(&l.c, 5, 6);
  TdgCloseSegment(&l.c);
  EXPECT_NE(a->vect_ref->structure, nullptr);

  // Freeing keeps the list in pairs and the last pointer right.
  TdgFreeSegment(&l.c, a);
  refs = l.Refs();
  ASSERT_EQ(refs.size(), 4u);
  EXPECT_EQ(refs[2], b->vect_ref);
  EXPECT_EQ(refs[3], b->poly_ref);
  TdgFreeSegment(&l.c, b);
  EXPECT_EQ(l.c.reference_last, &l.c.def_poly->hdr);
  TdgFreeSegment(&l.c, nullptr);
  TdgOffSegment(&l.c, nullptr);
}

TEST(TdgList, DefaultStructureSwitchesOnAndEraseStartsAnew) {
  ListCtx l;
  EXPECT_EQ(l.c.def_vect->on, 1);
  AddLine(&l.c, 0, 1);
  EXPECT_EQ(l.c.def_vect->on, 1);
  TdgErase(&l.c);
  EXPECT_EQ(l.c.def_vect->on, 0);
  EXPECT_EQ(l.c.def_vect->structure, nullptr);
  AddLine(&l.c, 0, 1);
  EXPECT_EQ(l.c.def_vect->on, 1);
  EXPECT_NE(l.c.def_vect->structure, nullptr);
  int zero = 0;
  TdgVertex v{};
  TdgVector(&l.c, &zero, &v, nullptr, nullptr);
  EXPECT_EQ(l.c.def_vect->structure->next, nullptr);
}

TEST(TdgList, AttributeFlagsChooseClientOrDefaultFields) {
  ListCtx l;
  TdgVectAtts mine{};
  mine.vect_color = {0.1f, 0.2f, 0.3f};
  mine.vect_conn = TdgMDDD;
  mine.shade = 0.5f;
  struct Case {
    TdgFlags flags;
    TdgColor color;
    TdgVecCon conn;
    float shade;
  } cases[] = {
      {0, {0.95f, 0.6f, 0.01f}, TdgMDMD, -1.0f},
      {0x02, {0.1f, 0.2f, 0.3f}, TdgMDMD, -1.0f},
      {0x08, {0.95f, 0.6f, 0.01f}, TdgMDDD, -1.0f},
      {0x1f, {0.1f, 0.2f, 0.3f}, TdgMDDD, 0.5f},
  };
  TdgColor keep = TdgVectAttsDefault()->vect_color;
  TdgColor def = {0.95f, 0.6f, 0.01f};
  _TdgSetVectAttsDef(&def);
  for (const Case& k : cases) {
    TdgErase(&l.c);
    TdgVertex v[2] = {};
    int n = 2;
    TdgFlags f = k.flags;
    TdgVector(&l.c, &n, v, &mine, &f);
    auto* node = reinterpret_cast<TdgXStructVect*>(l.c.def_vect->structure);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(std::memcmp(&node->color_tdg, &k.color, sizeof(TdgColor)), 0) << k.flags;
    EXPECT_EQ(node->draw_mode, k.conn) << k.flags;
    EXPECT_EQ(node->shade, k.shade) << k.flags;
  }
  _TdgSetVectAttsDef(&keep);
}

TEST(TdgList, GraphStoresHeadThenTail) {
  ListCtx l;
  TdgVertex v[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  TdgEdge e[2] = {{0, 1}, {2, 0}};
  int nv = 3, ne = 2;
  TdgGraph(&l.c, &nv, &ne, e, v, nullptr, nullptr);
  auto* node = reinterpret_cast<TdgXStructVect*>(l.c.def_vect->structure);
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(node->num_vert, 4);
  EXPECT_EQ(node->draw_mode, TdgMDMD);
  float want[4] = {1, 0, 0, 2};
  for (int i = 0; i < 4; i++) EXPECT_EQ(node->coords[i].x, want[i]) << i;
}

TEST(TdgList, NormalSkipsCollinearStartAndIsZeroForALine) {
  struct Case {
    std::vector<TdgVertex> v;
    TdgVertex want;
  } cases[] = {
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 0, 1}},
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 3}}, {0, 1, 0}},  // first three collinear
      {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, {0, 0, 0}},
      {{{0, 0, 0}, {1, 0, 0}}, {0, 0, 0}},
  };
  for (const Case& k : cases) {
    TdgVertex n;
    _TdgComputeNormal(static_cast<int>(k.v.size()), k.v.data(), &n);
    EXPECT_NEAR(std::fabs(n.x), std::fabs(k.want.x), 1e-6);
    EXPECT_NEAR(std::fabs(n.y), std::fabs(k.want.y), 1e-6);
    EXPECT_NEAR(std::fabs(n.z), std::fabs(k.want.z), 1e-6);
  }
}

// --- clipping ----------------------------------------------------------------

TEST(TdgClip, VectorClipperAcceptsRejectsAndCutsOnThePlane) {
  const float a = 4.0f / 3.0f;
  struct Case {
    TdgHVertex p, q;
    int accept;
  } cases[] = {
      {{0, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 1}, 1},
      {{-2, 0, 0, 1}, {-3, 0.5f, 0, 1}, 0},    // both left
      {{0, 0, 0, 1}, {0, 0, 3, 1}, 1},         // crosses the front plane
      {{-3, 0, 0, 1}, {3, 0, 0, 1}, 1},        // crosses left and right
      {{-3, 3, 0, 1}, {-2, 2.5f, 0, 1}, 0},    // left and top, apart
  };
  for (const Case& k : cases) {
    TdgHVertex p = k.p, q = k.q;
    ASSERT_EQ(_TdgVectClipper(&p, &q, a), k.accept);
    if (!k.accept) continue;
    EXPECT_EQ(_TdgClassifyPt(&p, a), 0);
    EXPECT_EQ(_TdgClassifyPt(&q, a), 0);
  }
  TdgHVertex p{0, 0, 0, 1}, q{0, 0, 3, 1};
  _TdgVectClipper(&p, &q, a);
  EXPECT_EQ(q.z, q.w);  // exactly on the front plane
  TdgHVertex l{-3, 0, 0, 1}, r{3, 0, 0, 1};
  _TdgVectClipper(&l, &r, a);
  EXPECT_EQ(l.x, -a * l.w);
  EXPECT_EQ(r.x, a * r.w);
}

TEST(TdgClip, PolygonClipKeepsInsideAndAddsCuts) {
  const float a = 1.0f;
  std::vector<TdgHVertex> out;
  // Triangle with one corner past the right plane: four points.
  TdgHVertex tri[3] = {{0, 0, 0, 1}, {2, 0, 0, 1}, {0, 0.5f, 0, 1}};
  ASSERT_EQ(_TdgClipPolygon(tri, 3, &out, a), 4);
  for (auto& p : out) EXPECT_EQ(_TdgClassifyPt(&p, a), 0);
  // Wholly outside: nothing.
  TdgHVertex far[3] = {{0, 0, -5, 1}, {0.1f, 0, -5, 1}, {0, 0.1f, -5, 1}};
  EXPECT_EQ(_TdgClipPolygon(far, 3, &out, a), 0);
  // A square larger than the view in x and y: a corner per plane, 4 points.
  TdgHVertex big[4] = {{-5, -5, 0, 1}, {5, -5, 0, 1}, {5, 5, 0, 1}, {-5, 5, 0, 1}};
  EXPECT_EQ(_TdgClipPolygon(big, 4, &out, a), 4);
  // A diamond cut by all four sides: 8 points.
  TdgHVertex dia[4] = {{0, -1.5f, 0, 1}, {1.5f, 0, 0, 1}, {0, 1.5f, 0, 1}, {-1.5f, 0, 0, 1}};
  EXPECT_EQ(_TdgClipPolygon(dia, 4, &out, a), 8);
}

// --- polygon list ---------------------------------------------------------------

std::vector<TdgVertex> Square(float cx, float cy, float r, float z) {
  return {{cx - r, cy - r, z}, {cx + r, cy - r, z}, {cx + r, cy + r, z}, {cx - r, cy + r, z}};
}

TdgResources Res(int q) {
  TdgResources r{};
  r.cur_quantum = q;
  return r;
}

std::vector<uint32_t> Order() {
  std::vector<uint32_t> o;
  TdgDrawOrder(&o);
  return o;
}

TEST(TdgPolyList, FartherFirstAndFrontPlaneLast) {
  ListCtx l;
  TdgResources res = Res(20);
  TdgPolyChain ch;
  ch.Add(Square(0, 0, 0.3f, 1.0f));    // on the front plane: min_z 1, bucket 9
  ch.Add(Square(0, 0, 0.5f, 0.5f));    // nearer
  ch.Add(Square(0, 0, 0.5f, -0.5f));   // farther
  ch.Add(Square(0, 0, 0.5f, -5.0f));   // behind the back plane: dropped
  ASSERT_EQ(_TdgBuildPolyList(&l.c, ch.first(), &res, 0), 3);
  EXPECT_EQ(Order(), (std::vector<uint32_t>{2, 1, 0}));
  int n;
  const TdgPolyDescr* p = TdgPolyList(&n);
  EXPECT_NEAR(p[0].min_z, 1.0f, 1e-6);
  EXPECT_GT(p[1].min_z, p[2].min_z);
}

TEST(TdgPolyList, EqualFarthestPointLargerNearestDrawnLater) {
  ListCtx l;
  TdgResources res = Res(20);
  TdgPolyChain ch;
  // Both reach back to z -0.5; the first tilts forward to 0.5.
  ch.Add({{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}});
  ch.Add(Square(0, 0, 0.4f, -0.5f));
  ASSERT_EQ(_TdgBuildPolyList(&l.c, ch.first(), &res, 0), 2);
  EXPECT_EQ(Order(), (std::vector<uint32_t>{1, 0}));
}

TEST(TdgPolyList, EqualKeysKeepTheOrderThePartitionLeaves) {
  // Two flat squares at one depth and a nearer one between them in the
  // list, all in one bucket: the pivot is the nearer square; the first
  // partition pass swaps the ends and the second puts the nearer square
  // last, so the second far square is drawn before the first.
  struct Case {
    std::vector<float> z;
    std::vector<uint32_t> order;
  };
  const Case cases[] = {
      {{-0.3f, -0.29f, -0.3f}, {2, 0, 1}},
      {{-0.3f, -0.3f, -0.29f, -0.3f}, {3, 1, 0, 2}},
      {{-0.3f, -0.3f, -0.3f}, {0, 1, 2}},  // all equal: left as listed
      {{-0.29f, -0.3f}, {1, 0}},
  };
  for (const Case& c : cases) {
    ListCtx l;
    TdgResources res = Res(20);
    TdgPolyChain ch;
    for (float z : c.z) ch.Add(Square(0, 0, 0.3f, z));
    ASSERT_EQ(_TdgBuildPolyList(&l.c, ch.first(), &res, 0), int(c.z.size()));
    int n;
    const TdgPolyDescr* p = TdgPolyList(&n);
    for (int i = 1; i < n; ++i)
      ASSERT_EQ(int((p[i].min_z + 1.0) / 0.2f), int((p[0].min_z + 1.0) / 0.2f))
          << "one bucket: " << p[i].min_z << " " << p[0].min_z;
    EXPECT_EQ(Order(), c.order) << c.z.size();
  }
}

TEST(TdgPolyList, ManyTiedDepthsComeOutSorted) {
  ListCtx l;
  TdgResources res = Res(20);
  TdgPolyChain ch;
  // Tilted and flat squares over a few depths, many keys repeated.
  unsigned s = 12345;
  auto next = [&s] { return (s = s * 1103515245u + 12345u) >> 16; };
  for (int i = 0; i < 400; ++i) {
    const float z = -0.9f + 0.05f * float(next() % 30);
    const float tilt = 0.02f * float(next() % 3);
    ch.Add({{-0.3f, -0.3f, z}, {0.3f, -0.3f, z}, {0.3f, 0.3f, z + tilt}, {-0.3f, 0.3f, z + tilt}});
  }
  ASSERT_EQ(_TdgBuildPolyList(&l.c, ch.first(), &res, 0), 400);
  int n;
  const TdgPolyDescr* p = TdgPolyList(&n);
  const std::vector<uint32_t> o = Order();
  ASSERT_EQ(o.size(), 400u);
  std::vector<bool> seen(400);
  for (size_t k = 0; k < o.size(); ++k) {
    ASSERT_FALSE(seen[o[k]]);
    seen[o[k]] = true;
    if (k == 0) continue;
    const TdgPolyDescr& a = p[o[k - 1]];
    const TdgPolyDescr& b = p[o[k]];
    EXPECT_TRUE(a.min_z < b.min_z || (a.min_z == b.min_z && a.max_z <= b.max_z)) << k;
  }
}

TEST(TdgPolyList, ManyVerticesAllKept) {
  ListCtx l;
  TdgResources res = Res(20);
  TdgPolyChain ch;
  std::vector<TdgVertex> circle;
  for (int i = 0; i < 300; i++) {
    double t = 2 * M_PI * i / 300;
    circle.push_back({static_cast<float>(0.5 * std::cos(t)), static_cast<float>(0.5 * std::sin(t)), 0});
  }
  ch.Add(circle);
  // Most of a larger circle is cut away by the right plane; what clipping
  // adds is kept as well.
  std::vector<TdgVertex> big;
  for (int i = 0; i < 300; i++) {
    double t = 2 * M_PI * i / 300;
    big.push_back({static_cast<float>(2.0 + 1.5 * std::cos(t)), static_cast<float>(0.3 * std::sin(t)), 0});
  }
  ch.Add(big);
  ASSERT_EQ(_TdgBuildPolyList(&l.c, ch.first(), &res, 0), 2);
  int n;
  const TdgPolyDescr* p = TdgPolyList(&n);
  EXPECT_EQ(p[0].num_vert, 300u);
  EXPECT_EQ(p[0].complex, 0);
  EXPECT_GT(p[1].num_vert, 2u);
  EXPECT_LE(p[1].max_x, 400);
}

TEST(TdgPolyList, ShadeMapsToRampIndex) {
  ListCtx l;
  TdgResources res = Res(20);
  float keep_frac[3] = {light_frac[0], light_frac[1], light_frac[2]};
  float keep_amb = ambient_frac;
  light_frac[0] = light_frac[1] = light_frac[2] = 0.0f;
  struct Case {
    float ambient;
    int k;
  } cases[] = {{1.0f, 0}, {0.0f, 19}, {0.5f, 10}, {2.0f, 0}};
  for (const Case& k : cases) {
    ambient_frac = k.ambient;
    TdgPolyChain ch;
    ch.Add(Square(0, 0, 0.3f, 0), 40);
    ASSERT_EQ(_TdgBuildPolyList(&l.c, ch.first(), &res, 0), 1);
    int n;
    EXPECT_EQ(TdgPolyList(&n)[0].indx, 40 + k.k) << k.ambient;
  }
  // With the lights: a face towards the viewer is lit by all three.
  light_frac[0] = 0.4f;
  light_frac[1] = light_frac[2] = 0.25f;
  ambient_frac = 0.1f;
  TdgPolyChain ch;
  ch.Add(Square(0, 0, 0.3f, 0));
  _TdgBuildPolyList(&l.c, ch.first(), &res, 0);
  int n;
  float s = TdgPolyList(&n)[0].shade;
  EXPECT_GT(s, 0.5f);
  EXPECT_LE(s, 1.0f);
  std::copy(keep_frac, keep_frac + 3, light_frac);
  ambient_frac = keep_amb;
}

TEST(TdgPolyList, ConcaveAndHoledFacesAreComplex) {
  ListCtx l;
  TdgResources res = Res(20);
  TdgPolyChain ch;
  ch.Add(Square(0, 0, 0.3f, 0));
  ch.Add({{-0.3f, -0.3f, 0}, {0.3f, -0.3f, 0}, {0.3f, 0, 0}, {0, 0, 0}, {0, 0.3f, 0}, {-0.3f, 0.3f, 0}});  // L
  // A square with a square hole, joined by a bridge edge.
  ch.Add({{-0.4f, -0.4f, 0}, {0.4f, -0.4f, 0}, {0.4f, 0.4f, 0}, {-0.4f, 0.4f, 0}, {-0.4f, -0.4f, 0},
          {-0.2f, -0.2f, 0}, {-0.2f, 0.2f, 0}, {0.2f, 0.2f, 0}, {0.2f, -0.2f, 0}, {-0.2f, -0.2f, 0}});
  ASSERT_EQ(_TdgBuildPolyList(&l.c, ch.first(), &res, 0), 3);
  int n;
  const TdgPolyDescr* p = TdgPolyList(&n);
  EXPECT_EQ(p[0].complex, 0);
  EXPECT_EQ(p[1].complex, 1);
  EXPECT_EQ(p[2].complex, 1);
}

// --- Warnock ----------------------------------------------------------------------

struct Fills {
  std::vector<int> poly;
  std::vector<std::vector<XPoint>> outline;
};

void Record(const XPoint* pts, int n, int poly, void* data) {
  auto* f = static_cast<Fills*>(data);
  f->poly.push_back(poly);
  f->outline.emplace_back(pts, pts + n);
}

// Screen rectangles as descriptors and vertices.
struct Rects {
  std::vector<TdgPolyDescr> d;
  std::vector<XPoint> v;
  void Add(int x0, int y0, int x1, int y1, float min_z, float max_z) {
    TdgPolyDescr p{};
    p.vert_ptr = static_cast<uint32_t>(v.size());
    p.num_vert = 4;
    p.min_x = static_cast<int16_t>(x0);
    p.max_x = static_cast<int16_t>(x1);
    p.min_y = static_cast<int16_t>(y0);
    p.max_y = static_cast<int16_t>(y1);
    p.min_z = min_z;
    p.max_z = max_z;
    p.indx = static_cast<int16_t>(d.size());
    for (XPoint q : {XPoint{static_cast<short>(x0), static_cast<short>(y0)},
                     XPoint{static_cast<short>(x1), static_cast<short>(y0)},
                     XPoint{static_cast<short>(x1), static_cast<short>(y1)},
                     XPoint{static_cast<short>(x0), static_cast<short>(y1)}})
      v.push_back(q);
    d.push_back(p);
  }
  Fills Run(TdgContext* c) {
    Fills f;
    _TdgWarnock(c, nullptr, 0, nullptr, d.data(), v.data(), static_cast<int>(d.size()), Record, &f);
    return f;
  }
};

bool Covers(const std::vector<XPoint>& o, int x, int y) {
  int minx = 1 << 20, maxx = -1, miny = 1 << 20, maxy = -1;
  for (auto& p : o) {
    minx = std::min(minx, static_cast<int>(p.x));
    maxx = std::max(maxx, static_cast<int>(p.x));
    miny = std::min(miny, static_cast<int>(p.y));
    maxy = std::max(maxy, static_cast<int>(p.y));
  }
  return x >= minx && x <= maxx && y >= miny && y <= maxy;
}

TEST(TdgWarnock, OneCoveringPolygonIsOneFill) {
  TdgContext c{};
  c.width = 40;
  c.height = 30;
  Rects r;
  r.Add(-10, -10, 100, 100, 0, 0);
  Fills f = r.Run(&c);
  ASSERT_EQ(f.poly.size(), 1u);
  EXPECT_EQ(f.poly[0], 0);
  EXPECT_TRUE(Covers(f.outline[0], 0, 0));
  EXPECT_TRUE(Covers(f.outline[0], 39, 29));
  EXPECT_FALSE(Covers(f.outline[0], 40, 30));  // clipped to the window
}

TEST(TdgWarnock, ThreeOverOnePixelLeaveItBackground) {
  TdgContext c{};
  c.width = 16;
  c.height = 16;
  Rects r;
  r.Add(0, 0, 8, 8, 0, 0);
  r.Add(8, 8, 15, 15, 0, 0);
  r.Add(8, 0, 15, 8, 0, 0);  // all three meet pixel (8, 8)
  Fills f = r.Run(&c);
  EXPECT_FALSE(f.poly.empty());
  for (auto& o : f.outline) EXPECT_FALSE(Covers(o, 8, 8));
  bool corner = false;
  for (auto& o : f.outline) corner |= Covers(o, 1, 1);
  EXPECT_TRUE(corner);
}

TEST(TdgWarnock, SecondWinsOnlyWhenItsNearestPassesTheFirstsFarthest) {
  struct Case {
    float a_min, a_max, b_min, b_max;
    int want;
  } cases[] = {{0.0f, 0.1f, 0.2f, 0.3f, 1}, {0.5f, 0.6f, 0.1f, 0.2f, 0}};
  for (const Case& k : cases) {
    TdgContext c{};
    c.width = 20;
    c.height = 20;
    Rects r;
    r.Add(0, 0, 19, 19, k.a_min, k.a_max);
    r.Add(0, 0, 19, 19, k.b_min, k.b_max);
    Fills f = r.Run(&c);
    ASSERT_EQ(f.poly.size(), 1u);
    EXPECT_EQ(f.poly[0], k.want);
  }
}

TEST(TdgWarnock, NarrowWindowSplitsIntoOneAndTwo) {
  TdgContext c{};
  c.width = 3;
  c.height = 2;
  Rects r;
  for (int i = 0; i < 3; i++) r.Add(0, 0, 2, 1, 0, 0);
  r.d[2].min_x = 2;  // the third only meets column 2
  r.v[8].x = r.v[11].x = 2;
  Fills f = r.Run(&c);
  // Split into widths 1 and 2: column 0 (two one-pixel windows) has two
  // polygons and is filled; the two-wide windows still meet three and, one
  // pixel high, stay background.
  ASSERT_EQ(f.poly.size(), 2u);
  for (auto& o : f.outline)
    for (auto& p : o) EXPECT_EQ(p.x, 0);
}

}  // namespace
