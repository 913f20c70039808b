// Interior faces through the levels: adding them at GEO and SDM, deleting
// them, deleting GEO faces by surface, and clearing a region's subdomain
// interfaces.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Msh/msh.h"
#include "Red/red_addedge.h"
#include "Red/red_intf.h"
#include "Red/red_ops.h"
#include "Red/red_subdiv.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "Uik/uikglobal.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"
#include "support/red_if_fixtures.h"

namespace {

// Builds small box models, adds or deletes interior faces in them, and checks entity counts,
// region links and reports on the five model levels. The fixture routes global messages into a
// shared list and empties the record of mesh deletions, so a test can compare what an operation
// said and did. Tests that undo or refuse an operation compare snapshots taken around it. Counts
// read faces, edges, vertices, regions, with the free region included, so a plain cube is {6, 12,
// 8, 2}. Region links are walked separately, because equal counts do not show that the levels
// still point at each other.
class Interfaces : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    red_catch_reports();
    // The list is static and outlives the fixture object, so entries from an earlier test would
    // still be in it.
    messages().clear();
    // The lambda captures nothing and reaches the list through the static messages(). Each entry
    // becomes "level:text", for example "0:Deleting ...", which is the form the expectations below
    // spell out.
    uikglobal.gbl_message = [](int level, const char* text) {
      messages().push_back(std::to_string(level) + ":" + text);
    };
    msh3d_delete_calls_clear();
  }
  void TearDown() override {
    // The hook is global state, so it is put back before the base class tears down; otherwise
    // messages from teardown or a later test would still land in the list.
    uikglobal.gbl_message = UikNoMessage;
    msh3d_delete_calls_clear();
    GeoTest::TearDown();
  }
  static std::vector<std::string>& messages() {
    static std::vector<std::string> list;
    return list;
  }
};

// Low and high bound per axis, in the order x, y, z.
const std::vector<float> kUnitBox = {0, 1, 0, 1, 0, 1};

// Live descriptors of every kind and the entities of every level: what a
// refused operation must leave as it was.
struct Snapshot {
  // Descriptor totals sit beside the level counts so that a descriptor left allocated but no
  // longer linked into a level still makes two snapshots differ.
  std::vector<int> used;
  std::vector<kt::RedCounts> levels;
  // Equality is by number, not by identity: a model whose entities were deleted and made anew
  // compares equal if the totals match.
  bool operator==(const Snapshot& o) const { return used == o.used && levels == o.levels; }
};

Snapshot snapshot() { return {kt::red_used_kinds(), kt::red_all_counts()}; }

// Parent of a region that lives on the given level, which must be 1 to 4. Entry 0 of the table is
// a filler, as GEO has no level above it.
Region* region_up(Region* r, int level) {
  static const int up[5] = {0, GET_D_G_PTR, GET_S_D_PTR, GET_V_S_PTR, GET_M_V_PTR};
  return reinterpret_cast<Region*>(kt::red_lv(REGION, GEO_MODEL + level, up[level], r->a_ptr));
}

// Child of a region that lives on the given level, which must be 0 to 3: the table has four
// entries and the last level has nothing below it.
Region* region_down(Region* r, int level) {
  static const int down[4] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};
  return reinterpret_cast<Region*>(kt::red_lv(REGION, GEO_MODEL + level, down[level], r->a_ptr));
}

// The regions of the two sides of a face.
std::pair<Region*, Region*> sides(Face* f) {
  Region *a = nullptr, *b = nullptr;
  red_g_rf(f, &a, &b);
  return {a, b};
}

// Every level's solid regions (all but the free first one) linked down and
// up to the same solid of the neighbouring level, in model order, each with
// the box of its GEO region's chain.
void expect_region_chains(const std::vector<std::vector<float>>& boxes) {
  std::vector<Region*> geo = kt::red_level_regions(0);
  // A failed ASSERT here returns from this helper only, so the calling test carries on. The extra
  // one is the free region at index 0.
  ASSERT_EQ(geo.size(), boxes.size() + 1);
  for (size_t i = 0; i < boxes.size(); ++i) {
    Region* r = geo[i + 1];
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(testing::Message() << "region " << i << " level " << k);
      EXPECT_EQ(kt::red_region_box(r), boxes[i]);
      // The box is checked on five levels but there are only four links between them, so the last
      // level stops before looking down.
      if (k == 4) break;
      Region* below = region_down(r, k);
      ASSERT_NE(below, nullptr);
      // Going down and up again must end at the same region. This holds for the first subdomain of
      // a solid, the one its down pointer names.
      EXPECT_EQ(region_up(below, k + 1), r);
      r = below;
    }
  }
}

TEST_F(Interfaces, FloatingSquareInABoxComesAndGoes) {
  ASSERT_TRUE(kt::red_unit_cube().ok);
  const Snapshot before = snapshot();
  Face* f = nullptr;
  ASSERT_EQ(kt::red_add_interface(0, kt::red_square_at_x(0.5f, 0.25f, 0.75f), &f), 1);
  ASSERT_NE(f, nullptr);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    // The cube's 6 faces, 12 edges and 8 vertices plus the square's 1, 4 and 4. The square closes
    // no volume, so there are still two regions.
    EXPECT_EQ(kt::red_counts(k), (kt::RedCounts{7, 16, 12, 2}));
  }
  // The face lies inside the solid on both of its sides.
  Region* solid = kt::red_level_regions(0)[1];
  EXPECT_EQ(sides(f), std::make_pair(solid, solid));
  EXPECT_EQ(kt::red_face_surface(kt::red_child(f, 0)), kt::red_face_surface(f));

  ASSERT_EQ(red_d_gintf(f), 1);
  EXPECT_MODEL_SOUND();
  // Deleting as an interface takes the square's own edges and vertices too, unlike deletion by
  // surface with red_d_gf, which leaves them.
  EXPECT_EQ(snapshot(), before);
  expect_region_chains({kUnitBox});
  EXPECT_TRUE(red_reports().empty());
}

TEST_F(Interfaces, ClosingSquareSplitsTheRegionOnEveryLevelAndGoesBack) {
  kt::RedSplitBox box = kt::red_split_box();
  ASSERT_TRUE(box.ok);
  EXPECT_MODEL_SOUND();
  const Snapshot before = snapshot();
  Face* f = nullptr;
  ASSERT_EQ(kt::red_add_interface(0, kt::red_square_at_x(0.5f), &f), 1);
  ASSERT_NE(f, nullptr);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    // The square's four edges and corners were there already.
    EXPECT_EQ(kt::red_counts(k), (kt::RedCounts{11, 20, 12, 3}));
  }
  std::vector<Region*> geo = kt::red_level_regions(0);
  const auto [a, b] = sides(f);
  EXPECT_NE(a, b);
  EXPECT_NE(a, geo[0]);
  EXPECT_NE(b, geo[0]);
  const std::vector<float> left = {0, 0.5f, 0, 1, 0, 1}, right = {0.5f, 1, 0, 1, 0, 1};
  // Either half may come first in model order, so the expected boxes follow whichever one is found
  // at index 1.
  if (kt::red_region_box(geo[1]) == left)
    expect_region_chains({left, right});
  else
    expect_region_chains({right, left});
  // Each half of a side faces the region on its side of the square.
  EXPECT_EQ(sides(box.lo[0]).first == geo[0] ? sides(box.lo[0]).second : sides(box.lo[0]).first,
            kt::red_region_box(a) == left ? a : b);

  ASSERT_EQ(red_d_gintf(f), 1);
  EXPECT_MODEL_SOUND();
  // The four edges at x = 0.5 join faces of different surfaces: they stay.
  EXPECT_EQ(snapshot(), before);
  expect_region_chains({kUnitBox});
  EXPECT_TRUE(red_reports().empty());
}

TEST_F(Interfaces, SdmInterfaceClosingAVolumeDividesOnlyTheSubdomains) {
  ASSERT_TRUE(kt::red_split_box().ok);
  const Snapshot before = snapshot();
  Region* solid = kt::red_level_regions(0)[1];
  // Taken before the interface exists, to show below that the division leaves the solid's down
  // pointer on this same subdomain.
  Region* first_sdm = region_down(solid, 0);
  Face* f = nullptr;
  ASSERT_EQ(kt::red_add_interface(1, kt::red_square_at_x(0.5f), &f), 1);
  ASSERT_NE(f, nullptr);
  EXPECT_MODEL_SOUND();
  // The GEO level must not notice an interface that was added one level below it.
  EXPECT_EQ(kt::red_counts(0), before.levels[0]);
  for (int k = 1; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    EXPECT_EQ(kt::red_counts(k), (kt::RedCounts{11, 20, 12, 3}));
  }
  // Two subdomains, one GEO parent, which still points down to the first.
  std::vector<Region*> sdm = kt::red_level_regions(1);
  EXPECT_EQ(region_up(sdm[1], 1), solid);
  EXPECT_EQ(region_up(sdm[2], 1), solid);
  EXPECT_EQ(region_down(solid, 0), first_sdm);
  // The new face has no GEO face above it. Its parent is the region it lies in, so both the
  // parent's kind and the parent itself are checked.
  EXPECT_EQ(kt::red_lv(FACE, SDM_MODEL, GET_D_UPPTR, f->a_ptr), REGION);
  EXPECT_EQ(reinterpret_cast<Region*>(kt::red_lv(FACE, SDM_MODEL, GET_D_G_PTR, f->a_ptr)), solid);
  const auto [a, b] = sides(f);
  EXPECT_NE(a, b);

  ASSERT_EQ(red_d_dintf(f), 1);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(snapshot(), before);
  expect_region_chains({kUnitBox});
  // Whichever of the two subdomains survives the merge, it must still name the solid as its
  // parent.
  EXPECT_EQ(region_up(kt::red_level_regions(1)[1], 1), solid);
  EXPECT_TRUE(red_reports().empty());
}

// The SDM child of a GEO face.
Face* sdm_of(Face* f) { return kt::red_child(f, 0); }

TEST_F(Interfaces, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    // Builds the model and answers the operation to refuse.
    std::function<std::function<int()>()> setup;
    const char* mnemonic;
    const char* text1;
    const char* text2;
  };
  const char* whole1 = "red_delnonmanif : Cannot delete face, this interface has been";
  const char* whole2 = "split into more faces.";
  const Case cases[] = {
      {"SDM interface outside every region",
       [] {
         // The setup lambdas return a value, and gtest's ASSERT macros need a void function, so
         // EXPECT is used here.
         EXPECT_TRUE(kt::red_unit_cube().ok);
         return std::function<int()>([] {
           Face* f = nullptr;
           // The unit cube ends at x = 1, so a square at x = 5 lies wholly in the free region. The
           // output face must stay null.
           const int r = kt::red_add_interface(1, kt::red_square_at_x(5.0f), &f);
           EXPECT_EQ(f, nullptr);
           return r;
         });
       },
       "FREE_REGION", "red_addnonmanif : Cannot add an interface in the external,",
       "infinite, free region."},
      {"SDM face of a GEO face",
       [] {
         kt::RedCube c = kt::red_unit_cube();
         Face* child = sdm_of(c.f[0]);
         // The pointer is captured by value because the returned function runs after the setup's
         // locals are gone.
         return std::function<int()>([child] { return red_d_dintf(child); });
       },
       "CHILD_FACE", "red_delnonmanif : Cannot delete face, this face has an",
       "instance at a higher level."},
      {"GEO face sharing its surface with a neighbour",
       [] {
         kt::RedSplitBox b = kt::red_split_box();
         kt::red_share_surface(b.lo[0], b.hi[0]);
         Face* f = b.lo[0];
         return std::function<int()>([f] { return red_d_gintf(f); });
       },
       "NOT_WHOLE_SURFACE", whole1, whole2},
      {"SDM interface sharing its surface with a neighbour",
       [] {
         kt::RedSplitBox b = kt::red_split_box();
         Face* f = nullptr;
         EXPECT_EQ(kt::red_add_interface(1, kt::red_square_at_x(0.5f), &f), 1);
         Face* side = sdm_of(b.lo[0]);
         // Leaves the interface and the SDM child of a side with one surface between them, so the
         // interface is no longer the whole of its surface.
         sas_face(CPY_F_GEOTYPE, sas_w(side->a_ptr), sas_w(f->a_ptr));
         return std::function<int()>([f] { return red_d_dintf(f); });
       },
       "NOT_WHOLE_SURFACE", whole1, whole2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from a fresh model, since the setups build their own box and alter its
    // surfaces.
    kt::geo_clear();
    kt::geo_init();
    std::function<int()> op = c.setup();
    // Must come after the setup and before the operation, which is why a setup returns the
    // operation instead of running it.
    const Snapshot before = snapshot();
    red_reports().clear();
    EXPECT_EQ(op(), 0);
    EXPECT_EQ(red_reports(), std::vector<std::string>{red_info_report("RED", c.mnemonic, c.text1, c.text2)});
    EXPECT_EQ(snapshot(), before);
    EXPECT_MODEL_SOUND();
  }
}

TEST_F(Interfaces, FacesOfOneSurfaceGoTogetherWhenTheySeparateTheSameRegions) {
  kt::RedSplitBox b = kt::red_split_box();
  ASSERT_TRUE(b.ok);
  kt::red_share_surface(b.lo[0], b.hi[0]);
  // Both halves separate the solid from the free region, so asking for one deletes the two of
  // them.
  ASSERT_EQ(red_d_gf(b.hi[0]), 1);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(messages(),
            std::vector<std::string>{"0:Deleting all faces which use the found geometric descriptor.\n"});
  // The box is open: one region per level, every edge kept.
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    // Ten faces less the two halves. With the side gone the solid runs into the free region,
    // leaving one region.
    EXPECT_EQ(kt::red_counts(k), (kt::RedCounts{8, 20, 12, 1}));
  }
}

TEST_F(Interfaces, FacesOfOneSurfaceBetweenDifferentRegionsStay) {
  kt::RedSplitBox b = kt::red_split_box();
  ASSERT_TRUE(b.ok);
  Face* f = nullptr;
  ASSERT_EQ(kt::red_add_interface(0, kt::red_square_at_x(0.5f), &f), 1);
  // The interface lies between two solids while the side lies between a solid and the free region,
  // so the shared surface has no single pair of regions.
  kt::red_share_surface(f, b.lo[0]);
  const Snapshot before = snapshot();
  // This refusal is told through the global message hook, not as a report, hence the empty report
  // list at the end.
  EXPECT_EQ(red_d_gf(f), 0);
  EXPECT_EQ(messages(),
            (std::vector<std::string>{"0:Deleting all faces which use the found geometric descriptor.\n",
                                      "0:Cannot delete the found faces; regions are different.\n"}));
  EXPECT_EQ(snapshot(), before);
  EXPECT_MODEL_SOUND();
  EXPECT_TRUE(red_reports().empty());
}

TEST_F(Interfaces, WholeSurfaceByDescriptorKeepsItsEdges) {
  ASSERT_TRUE(kt::red_unit_cube().ok);
  Face* f = nullptr;
  ASSERT_EQ(kt::red_add_interface(0, kt::red_square_at_x(0.5f, 0.25f, 0.75f), &f), 1);
  ASSERT_EQ(red_d_gf(f), 1);
  EXPECT_MODEL_SOUND();
  // With a single face on the surface there is no notice about deleting several.
  EXPECT_TRUE(messages().empty());
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    // The square's face is gone, but its 4 edges and 4 vertices remain beside the cube's 12 and 8.
    EXPECT_EQ(kt::red_counts(k), (kt::RedCounts{6, 16, 12, 2}));
  }
  expect_region_chains({kUnitBox});
}

TEST_F(Interfaces, AGeoInterfaceClearsTheSubdomainInterfacesOfItsRegion) {
  ASSERT_TRUE(kt::red_split_box().ok);
  ASSERT_EQ(kt::red_add_interface(1, kt::red_square_at_x(0.5f), nullptr), 1);
  // Free region and two subdomains: proves the SDM interface is in place before the GEO one is
  // added.
  ASSERT_EQ(kt::red_counts(1).regions, 3);
  Face* f = nullptr;
  ASSERT_EQ(kt::red_add_interface(0, kt::red_square_at_x(0.25f, 0.25f, 0.75f), &f), 1);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    // The split box's 10, 20 and 12 plus the floating square's 1, 4 and 4. A surviving SDM
    // interface would show as 12 faces and 3 regions from level 1 down.
    EXPECT_EQ(kt::red_counts(k), (kt::RedCounts{11, 24, 16, 2}));
  }
  expect_region_chains({kUnitBox});
}

TEST_F(Interfaces, SubdomainInterfacesOfARegionAreDeletedWholeOrWhereTheyTouchAFace) {
  struct Case {
    const char* name;
    // The captureless lambdas in the table convert to this plain function pointer, so a case gets
    // its model through the arguments.
    int (*op)(const kt::RedSplitBox& b, Region* solid, Region* free);
    bool deleted;
    bool mesh_deleted;  // the volume mesh of the solid's subdomain
  };
  const Case cases[] = {
      {"all of the region", [](const kt::RedSplitBox&, Region* s, Region*) { return red_d_sdmregion(s); },
       true, false},
      {"all of another region",
       [](const kt::RedSplitBox&, Region*, Region* f) { return red_d_sdmregion(f); }, false, false},
      {"touching a side it meets",
       [](const kt::RedSplitBox& b, Region* s, Region*) { return red_d_locsdmregion(b.lo[2], s); },
       true, true},
      {"touching a face it does not meet",
       [](const kt::RedSplitBox& b, Region* s, Region*) { return red_d_locsdmregion(b.x_low, s); },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::geo_clear();
    kt::geo_init();
    kt::RedSplitBox b = kt::red_split_box();
    ASSERT_TRUE(b.ok);
    std::vector<Region*> geo = kt::red_level_regions(0);
    // Fetched before the interface divides the solid; the recorded mesh deletions are compared
    // with this pointer later.
    Region* own_sdm = region_down(geo[1], 0);
    const Snapshot before = snapshot();
    ASSERT_EQ(kt::red_add_interface(1, kt::red_square_at_x(0.5f), nullptr), 1);
    const Snapshot with = snapshot();
    // Drops whatever adding the interface recorded, so the list holds the calls of the operation
    // alone.
    msh3d_delete_calls_clear();
    // The answer is 1 even where no interface is deleted; only the snapshot tells the cases apart.
    EXPECT_EQ(c.op(b, geo[1], geo[0]), 1);
    EXPECT_MODEL_SOUND();
    EXPECT_TRUE(snapshot() == (c.deleted ? before : with));
    EXPECT_EQ(kt::red_counts(1).regions, c.deleted ? 2 : 3);
    EXPECT_EQ(msh3d_delete_calls(),
              c.mesh_deleted ? std::vector<Region*>{own_sdm} : std::vector<Region*>{});
  }
}

TEST_F(Interfaces, SidesCutByEdgesJoinAgainWhenTheInterfaceGoes) {
  // The unit box open at z = 1; three sides cut at x = 0.5 by an edge each
  // (which splits the box's edges there), then closed by z-high as two
  // halves meeting at x = 0.5.
  const auto cube = kt::red_unit_cube_faces();
  Face* side[3] = {};
  ASSERT_EQ(kt::red_plane_face(cube[0]), 1);
  ASSERT_EQ(kt::red_plane_face(cube[1]), 1);
  // Each side is one face when made, so the halves cut from it below share a surface. That is what
  // lets them join again later.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(kt::red_plane_face(cube[2 + i], &side[i]), 1);
  const GeoPoint cut[3][2] = {{{0.5f, 0, 0}, {0.5f, 0, 1}},   // y-low
                              {{0.5f, 1, 0}, {0.5f, 1, 1}},   // y-high
                              {{0.5f, 0, 0}, {0.5f, 1, 0}}};  // z-low
  for (int i = 0; i < 3; ++i) {
    // The cut's ends are given in space and turned into points on the side's own plane, the form
    // red_a_ge takes.
    MapLine c{kt::red_plane_point_at(side[i], cut[i][0]), kt::red_plane_point_at(side[i], cut[i][1])};
    Edge* e = nullptr;
    Face* nf = nullptr;
    ASSERT_EQ(red_a_ge(&c, &e, &nf), 1) << i;
  }
  ASSERT_EQ(kt::red_plane_face({{0, 0, 1}, {0.5f, 0, 1}, {0.5f, 1, 1}, {0, 1, 1}}), 1);
  ASSERT_EQ(kt::red_plane_face({{0.5f, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0.5f, 1, 1}}), 1);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    EXPECT_EQ(kt::red_counts(k), (kt::RedCounts{10, 20, 12, 2}));
  }
  Face* f = nullptr;
  ASSERT_EQ(kt::red_add_interface(0, kt::red_square_at_x(0.5f), &f), 1);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    EXPECT_EQ(kt::red_counts(k), (kt::RedCounts{11, 20, 12, 3}));
  }

  ASSERT_EQ(red_d_gintf(f), 1);
  EXPECT_MODEL_SOUND();
  // The three cut sides are whole again and the split vertices on z = 0
  // went with their edges; z-high keeps its two halves and the vertices
  // on z = 1.
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    // Faces: five whole sides and two z-high halves. Vertices: 8 corners and 2 on z = 1. Edges:
    // the cube's 12, one more for each of two split edges, and the one between the halves.
    EXPECT_EQ(kt::red_counts(k), (kt::RedCounts{7, 15, 10, 2}));
  }
  for (Vertex* v : kt::red_level_vertices(0)) {
    const GeoPoint p = kt::red_xyz(v);
    EXPECT_TRUE(p.x != 0.5f || p.z == 1.0f) << p.x << " " << p.y << " " << p.z;
  }
  expect_region_chains({kUnitBox});
  EXPECT_TRUE(red_reports().empty());
}

TEST_F(Interfaces, AGeoFaceItsOwnDeletionRefusesKeepsEveryLevel) {
  // A floating interface with an edge from a corner into the face, which
  // dangles in it on every level, and an SDM edge across it that clearing
  // the face's SDM area would delete.
  ASSERT_TRUE(kt::red_unit_cube().ok);
  Face* f = nullptr;
  ASSERT_EQ(kt::red_add_interface(0, kt::red_square_at_x(0.5f, 0.25f, 0.75f), &f), 1);
  // Starts at a corner and ends inside the face, so it divides nothing and no new face comes back.
  MapLine c{kt::red_plane_point_at(f, {0.5f, 0.25f, 0.25f}), kt::red_plane_point_at(f, {0.5f, 0.4f, 0.3f})};
  Edge* e = nullptr;
  Face* nf = nullptr;
  ASSERT_EQ(red_a_ge(&c, &e, &nf), 1);
  ASSERT_EQ(nf, nullptr);
  Face* sdm = sdm_of(f);
  // This diagonal runs corner to corner and does split the SDM face. Along it y + z = 1, while the
  // dangling edge ends at 0.4 + 0.3 = 0.7, so the two never meet.
  MapLine d{kt::red_plane_point_at(sdm, {0.5f, 0.75f, 0.25f}), kt::red_plane_point_at(sdm, {0.5f, 0.25f, 0.75f})};
  ASSERT_EQ(red_a_de(&d, &e, &nf), 1);
  ASSERT_NE(nf, nullptr);
  EXPECT_MODEL_SOUND();
  const Snapshot before = snapshot();
  // Both ways of deleting are expected to end in this same report.
  const std::string dangle =
      red_info_report("RED", "FOUND_DGF_DANGEDGE", "red_d_genf : Cannot delete face; a dangling edge was",
                      "found on face.");
  struct Case {
    const char* name;
    int (*op)(Face*);
  };
  const Case cases[] = {{"interface", red_d_gintf}, {"by surface", red_d_gf}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    red_reports().clear();
    EXPECT_EQ(k.op(f), 0);
    EXPECT_EQ(red_reports(), std::vector<std::string>{dangle});
    // The SDM diagonal is part of these counts, so a refusal that came only after the SDM area was
    // cleared would fail here.
    EXPECT_EQ(snapshot(), before);
    EXPECT_MODEL_SOUND();
  }
}

TEST_F(Interfaces, SdmInterfaceOnASubdividedEdgeResetsItFirst) {
  kt::RedSplitBox b = kt::red_split_box();
  ASSERT_TRUE(b.ok);
  // The SRG edge below the SDM edge (0.5, 0, 0)-(0.5, 0, 1) in three.
  Edge* srg = nullptr;
  for (Edge* e : kt::red_level_edges(2)) {
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(e, &v0, &v1);
    const GeoPoint p = kt::red_xyz(v0), q = kt::red_xyz(v1);
    // Both ends at x = 0.5 and y = 0 leaves just the edge running along z, as the other edges at x
    // = 0.5 have an end at y = 1.
    if (p.x == 0.5f && q.x == 0.5f && p.y == 0.0f && q.y == 0.0f) srg = e;
  }
  ASSERT_NE(srg, nullptr);
  red_setmodel(SRG_MODEL);
  float ratio = 1.0f;
  ASSERT_EQ(red_sdv_ve(srg, 3, &ratio, 0), 1);
  // Taken after the subdivision, so it already includes the two inner points and the two extra
  // edges.
  const kt::RedCounts sdv_before = kt::red_counts(3);

  Face* f = nullptr;
  ASSERT_EQ(kt::red_add_interface(1, kt::red_square_at_x(0.5f), &f), 1);
  EXPECT_MODEL_SOUND();
  for (int k = 1; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    const kt::RedCounts c = kt::red_counts(k);
    EXPECT_EQ(c.faces, 11);
    EXPECT_EQ(c.regions, 3);
  }
  // Every edge of the face is back at its minimum subdivision: the split
  // edge lost its two inner points, and no edge was made twice.
  int n_min = 1;
  red_edge_minsubdv(srg, &n_min);
  // An edge cut into n_min pieces has n_min - 1 inner points and as many extra edges, for each of
  // the square's four sides. With n_min = 2 that is 4 more of both; with 1 it is none.
  const int extra = n_min > 1 ? 4 * (n_min - 1) : 0;
  EXPECT_EQ(kt::red_counts(3).vertices, sdv_before.vertices - 2 + extra);
  EXPECT_EQ(kt::red_counts(3).edges, sdv_before.edges - 2 + extra);
}

}  // namespace
