// Arbitrary 3D cracks from picked faces on the block models of
// support/crack_models.h and support/crack_blocks.h: the refusals and
// classification messages, the branch segments and the refused stray face.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Gas/gas.h"
#include "Gbl/gbl_crk3d.h"
#include "Red/red_ops.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uikglobal.h"
#include "support/crack_blocks_ait.h"
#include "support/crack_models.h"
#include "support/echo_state.h"

namespace {

// The static inside a function is built on first use, and the message hook, a lambda without
// captures, can reach it.
std::vector<std::string>& shown() {
  static std::vector<std::string> s;
  return s;
}

// col points into data, so a Pick must not be copied: the copy's col would still refer to the
// first one's faces.
struct Pick {
  std::vector<_FaceData> data;
  _gblFaceCollection col{0, nullptr};
  explicit Pick(const std::vector<Face*>& faces) {
    for (Face* f : faces) data.push_back(_FaceData{f, 0});
    // Set only after the last push_back, because growing the vector may move the storage that col
    // points to.
    col = _gblFaceCollection{static_cast<int>(data.size()), data.data()};
  }
};

// Compared before and after a call to show whether a crack object was created.
int crack_count() {
  int n = 0;
  gas_GetNumCRKs(&n);
  return n;
}

// The count is asked first to size the list, and a face with no edges gives an empty vector
// without asking for a list.
std::vector<Edge*> edges_of(Face* f) {
  int n = 0;
  red_g_nef(f, &n);
  std::vector<Edge*> out(static_cast<size_t>(n));
  if (n > 0) red_g_eflist(f, out.data(), n);
  return out;
}

// A GEO face sharing no edge with any of the given faces.
Face* face_apart_from(const std::vector<Face*>& faces) {
  std::vector<Edge*> taken;
  for (Face* f : faces)
    for (Edge* e : edges_of(f)) taken.push_back(e);
  // The walk below goes through curr_model, so the geometry level has to be selected first.
  red_setmodel(GEO_MODEL);
  for (Face* f = curr_model->mf_ptr; f; f = f->f_next) {
    if (std::find(faces.begin(), faces.end(), f) != faces.end()) continue;
    bool apart = true;
    for (Edge* e : edges_of(f))
      apart = apart && std::find(taken.begin(), taken.end(), e) == taken.end();
    // Only edges are compared, so a face that touches the others at a single vertex still counts
    // as apart. When no face qualifies the result is null, which the caller must check.
    if (apart) return f;
  }
  return nullptr;
}

class Crk3D : public ::testing::Test {
 protected:
  void SetUp() override {
    kt::crk_program_init();
    shown().clear();
    // Set after the program's start-up, so messages are collected only from here on.
    uikglobal.gbl_message = [](int, const char* text) { shown().emplace_back(text); };
  }
  void TearDown() override {
    uikglobal.gbl_message = UikNoMessage;
    kt::crk_program_clear();
  }
};

TEST_F(Crk3D, FacesAlreadyOnACrackAreRefused) {
  const kt::CrkBlockCrack through = kt::crk_through_block();
  ASSERT_TRUE(through.ok);
  red_setmodel(GEO_MODEL);
  Face* torn = nullptr;
  for (Face* f = curr_model->mf_ptr; f && !torn; f = f->f_next)
    if (sas_FaceIsPartOfCrk(f)) torn = f;
  ASSERT_NE(torn, nullptr);
  Pick p({torn});
  const int before = crack_count();
  // The echo is compared as a whole, so nothing else may be printed. This refusal goes to the
  // console only and the message hook stays silent.
  const std::string out = kt::echoed([&] { EXPECT_EQ(gbl_ncl_3Dcrk(&p.col), 0); });
  EXPECT_EQ(out, "A collected face is already part of a crack surface.\n");
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(crack_count(), before);
  Pick none({});
  // An empty pick is refused as well.
  EXPECT_EQ(gbl_ncl_3Dcrk(&none.col), 0);
}

TEST_F(Crk3D, FacesOnTheFrontOnlyExtendTheCrack) {
  const kt::CrkBlockCrack through = kt::crk_through_block();
  ASSERT_TRUE(through.ok);
  // Face B meets the crack only along its front edge.
  red_setmodel(GEO_MODEL);
  Face* b = nullptr;
  Edge* front = nullptr;
  ASSERT_TRUE(OdcSendMsg(through.crack, "getFrontEdge", OdcPtrArg(&front)));
  for (Face* f = curr_model->mf_ptr; f && !b; f = f->f_next) {
    if (sas_FaceIsPartOfCrk(f)) continue;
    std::vector<Edge*> es = edges_of(f);
    if (std::find(es.begin(), es.end(), front) == es.end()) continue;
    // The front edge may be the only crack edge of the face. A second one would mean that the face
    // meets the crack elsewhere too.
    bool only_front = true;
    for (Edge* e : es) only_front = only_front && (e == front || !sas_EdgeIsPartOfCrk(e));
    if (only_front) b = f;
  }
  ASSERT_NE(b, nullptr);
  Pick p({b});
  const int before = crack_count();
  const std::string out = kt::echoed([&] { EXPECT_EQ(gbl_ncl_3Dcrk(&p.col), 1); });
  EXPECT_NE(out.find("Propagating crack front\n"), std::string::npos) << out;
  ASSERT_FALSE(shown().empty());
  EXPECT_EQ(shown()[0], "Propagating crack front");
  // The existing crack is extended, so the number of crack objects stays the same.
  EXPECT_EQ(crack_count(), before);
}

TEST_F(Crk3D, MergingIsRefusedAndChangesNothing) {
  const std::string out = kt::echoed([&] {
    Pick p({});
    EXPECT_EQ(gbl_merge_3Dcrk(nullptr, &p.col), 0);
  });
  // The same text goes out twice, on the console with a line end and through the message hook
  // without one.
  EXPECT_EQ(out, "Cannot merge crack objects yet\n");
  EXPECT_EQ(shown(), std::vector<std::string>{"Cannot merge crack objects yet"});
}

TEST_F(Crk3D, ThreeFacesOnOneEdgeMakeThreeSegments) {
  kt::CrkBranchLine line = kt::crk_branch_line();
  ASSERT_TRUE(line.ok);
  Face* a = line.h.a;
  Face* b = line.h.b;
  Face* c = line.c;
  Pick p({a, b, c});
  // The count is the number of picked faces that meet at the edge. Three or more make a branch;
  // the other edges of face a have at most one.
  EXPECT_EQ(gbl_branch_count(line.h.shared, &p.col), 3);
  for (Edge* e : edges_of(a)) {
    if (e != line.h.shared) {
      EXPECT_LE(gbl_branch_count(e, &p.col), 1);
    }
  }
  // Each wing is a segment of its own: the fill does not cross the branch
  // edge.
  Edge* branch[] = {line.h.shared};
  for (Face* f : {a, b, c}) {
    std::vector<Face*> seg;
    // The fill starts at f and spreads over common edges, except those in the branch list. The
    // only edge the wings have in common is listed, so each fill ends with its own face.
    gbl_GetAdjBranchFaces(f, &p.col, branch, 1, &seg);
    EXPECT_EQ(seg, std::vector<Face*>{f});
  }
  // Without the branch edge the fill takes all three.
  std::vector<Face*> all;
  gbl_GetAdjBranchFaces(a, &p.col, nullptr, 0, &all);
  EXPECT_EQ(all.size(), 3u);

  const int before = crack_count();
  const std::string out = kt::echoed([&] { gbl_ncl_3Dcrk(&p.col); });
  EXPECT_NE(out.find("New branching crack!\n"), std::string::npos) << out;
  ASSERT_FALSE(shown().empty());
  EXPECT_EQ(shown()[0], "New branching crack");
  // The three wings become one branched crack, not three separate ones.
  EXPECT_EQ(crack_count(), before + 1);
}

TEST_F(Crk3D, AStrayFaceLeavesTheBranchedCrackUncreated) {
  kt::CrkBranchLine line = kt::crk_branch_line();
  ASSERT_TRUE(line.ok);
  Face* stray = face_apart_from({line.h.a, line.h.b, line.c});
  ASSERT_NE(stray, nullptr);
  // The stray face has no edge in common with the wings, so it falls in none of their segments. It
  // goes last, at index 3, which the final check relies on.
  Pick p({line.h.a, line.h.b, line.c, stray});
  const int before = crack_count();
  int result = -1;
  const std::string out = kt::echoed([&] { result = gbl_ncl_3Dcrk(&p.col); });
  EXPECT_EQ(result, 0);
  EXPECT_NE(out.find("Face does not belong to a single branch segment of the crack.\n"),
            std::string::npos)
      << out;
  // The refusal must leave no half-made crack behind.
  EXPECT_EQ(crack_count(), before);
  // The caller's pick is left as it was.
  EXPECT_EQ(p.data[3].face, stray);
}

}  // namespace
