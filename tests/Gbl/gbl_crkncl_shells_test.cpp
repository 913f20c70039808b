// The shells of a front region: a region left with a second shell hands
// that shell to the region outside it, on every level of the hierarchy.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Gas/gas.h"
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_testing.h"
#include "Red/red.h"
#include "Red/red_ops.h"
#include "Red/red_ring.h"
#include "support/geo_models.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"
#include "support/red_meshbuild.h"

namespace {

class FrontRegionShells : public kt::GblModelTest {
 protected:
  static std::vector<Shell*> shells(Region* r) {
    return r != nullptr ? red_ring_list(r->rs_ptr, &Shell::rs_next) : std::vector<Shell*>{};
  }
  // The faces reached through a shell's face uses.
  static std::vector<Face*> faces_of(Shell* s) {
    std::vector<Face*> out;
    if (s == nullptr || s->downptr != FACEUSE) return out;
    for (Faceuse* fu : red_ring_list(s->dwn.sfu_ptr, &Faceuse::sfu_next)) out.push_back(fu->fuf_ptr);
    std::sort(out.begin(), out.end());
    return out;
  }
};

// The box [0, 3]^3 closes a region that the box [1, 2]^3 inside it leaves
// with two shells: its outer boundary and the boundary of the inner box.
// Relinking hands the inner boundary to the free region on all five
// levels; the outer shell and the inner box's own region stay.
TEST_F(FrontRegionShells, SecondShellGoesToTheOutsideRegionOnEveryLevel) {
  const kt::MbPiecePlan outer = kt::mb_box({0, 0, 0}, {3, 3, 3}, 0);
  const kt::MbPiecePlan inner = kt::mb_box({1, 1, 1}, {2, 2, 2}, 1);
  kt::MbModel M = kt::mb_build({{{outer, inner}, {outer, inner}, {outer, inner}, {outer, inner},
                                 {outer, inner}}});
  ASSERT_TRUE(M.ok);
  for (int l = 0; l < 5; ++l) {
    ASSERT_EQ(M.lv[l].regions.size(), 3u) << l;
    ASSERT_EQ(shells(M.lv[l].regions[1]).size(), 2u) << l;
  }
  Region* tube = M.lv[0].regions[1];
  Region* outside = M.lv[0].regions[0];
  // The tube's own shell: the one holding the outer box's faces.
  red_setmodel(GEO_MODEL);
  Shell* own = nullptr;
  std::vector<Face*> outer_faces(M.lv[0].pieces[0].f.begin(), M.lv[0].pieces[0].f.end());
  std::sort(outer_faces.begin(), outer_faces.end());
  for (Shell* s : shells(tube))
    if (faces_of(s) == outer_faces) own = s;
  ASSERT_NE(own, nullptr);
  // Before: per level, the shells of the free region and the stray shell's
  // faces.
  std::vector<std::size_t> outside_before(5);
  std::vector<std::vector<Face*>> stray_faces(5);
  for (int l = 0; l < 5; ++l) {
    red_setmodel(static_cast<M_sub_type>(GEO_MODEL + l));
    outside_before[l] = shells(M.lv[l].regions[0]).size();
    std::vector<Face*> inner_faces(M.lv[l].pieces[1].f.begin(), M.lv[l].pieces[1].f.end());
    std::sort(inner_faces.begin(), inner_faces.end());
    for (Shell* s : shells(M.lv[l].regions[1]))
      if (faces_of(s) == inner_faces) stray_faces[l] = inner_faces;
    ASSERT_FALSE(stray_faces[l].empty()) << l;
  }

  red_setmodel(SRG_MODEL);
  Model* const current = curr_model;
  EXPECT_EQ(gbl_crkncl_relink_shells(tube, own, outside), 1);
  // The level that was current is current again.
  EXPECT_EQ(curr_model, current);

  for (int l = 0; l < 5; ++l) {
    SCOPED_TRACE(l);
    red_setmodel(static_cast<M_sub_type>(GEO_MODEL + l));
    const std::vector<Shell*> left = shells(M.lv[l].regions[1]);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NE(faces_of(left[0]), stray_faces[l]);
    const std::vector<Shell*> got = shells(M.lv[l].regions[0]);
    EXPECT_EQ(got.size(), outside_before[l] + 1);
    bool moved = false;
    for (Shell* s : got) {
      moved = moved || faces_of(s) == stray_faces[l];
      EXPECT_EQ(s->sr_ptr, M.lv[l].regions[0]);
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(shells(M.lv[l].regions[2]).size(), 1u);
  }
  EXPECT_EQ(kt::red_check_invariants(), "");
  EXPECT_EQ(kt::red_check_level_links(), "");
}

// A region of one shell is left alone.
TEST_F(FrontRegionShells, OneShellStays) {
  const kt::MbPiecePlan box = kt::mb_box({0, 0, 0}, {1, 1, 1}, 0);
  kt::MbModel M = kt::mb_build({{{box}, {box}, {box}, {box}, {box}}});
  ASSERT_TRUE(M.ok);
  Region* region = M.lv[0].regions[1];
  red_setmodel(GEO_MODEL);
  const std::vector<Shell*> before = shells(region);
  ASSERT_EQ(before.size(), 1u);
  const std::size_t free_before = shells(M.lv[0].regions[0]).size();
  EXPECT_EQ(gbl_crkncl_relink_shells(region, before[0], M.lv[0].regions[0]), 1);
  red_setmodel(GEO_MODEL);
  EXPECT_EQ(shells(region), before);
  EXPECT_EQ(shells(M.lv[0].regions[0]).size(), free_before);
  EXPECT_EQ(kt::red_check_invariants(), "");
}

}  // namespace
