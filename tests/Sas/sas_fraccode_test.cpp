// Fracture codes, mates and branch rings.
#include "Sas/sas_testing.h"
#include "Utl/utl_mem.h"

namespace {

using st::b;

// A code joins a category in the low digits with a side bit, 0x100 main or 0x1000 other. A
// category without a side bit means a symmetry boundary, and both bits together give no side. An
// edge counts as part of a crack if either half is set.
TEST_F(SasTest, FractureCodeCategoriesAndSides) {
  Edge* e = st::edge();
  Face* f = st::face();
  struct Case {
    const char* what;
    int code;
    int dc_edge;
    DSentity ds;
    bool part;
  };
  for (Case c : {Case{"none", 0, 0, sNot, false}, Case{"main surface", 0x101, 1, sMain, true},
                 Case{"other front", 0x1003, 3, sOther, true},
                 Case{"symmetry boundary", 0x2, 2, sSymm, true},
                 Case{"side without category", 0x100, 0, sMain, true},
                 Case{"both side bits", 0x1101, 1, sNot, true},
                 Case{"category out of range", 0x105, 0, sMain, true}}) {
    sas_edge(SET_FRAC_CODE, b(e), c.code);
    EXPECT_EQ(sas_GetDCedge(e), c.dc_edge) << c.what;
    EXPECT_EQ(sas_GetDSedge(e), c.ds) << c.what;
    EXPECT_EQ(sas_EdgeIsPartOfCrk(e), c.part) << c.what;
  }
  // Setters keep the other half and refuse values out of range.
  sas_edge(SET_FRAC_CODE, b(e), 0);
  sas_SetDSedge(e, sMain);
  EXPECT_EQ(sas_edge(GET_FRAC_CODE, b(e)), 0x100);
  // Adds category 3 to the main bit already there: 0x100 becomes 0x103.
  sas_SetDCedge(e, 3);
  EXPECT_EQ(sas_edge(GET_FRAC_CODE, b(e)), 0x103);
  // Edge categories end below 5, so the call is ignored and the code stays 0x103.
  sas_SetDCedge(e, 5);
  EXPECT_EQ(sas_edge(GET_FRAC_CODE, b(e)), 0x103);
  // The new side replaces the old one; were the main bit kept, the result would be 0x1103.
  sas_SetDSedge(e, sOther);
  EXPECT_EQ(sas_edge(GET_FRAC_CODE, b(e)), 0x1003);
  sas_SetDSedge(e, 7);
  EXPECT_EQ(sas_edge(GET_FRAC_CODE, b(e)), 0x1003);
  // Symmetry has no bit of its own: both side bits are cleared and category 3 remains.
  sas_SetDSedge(e, sSymm);
  EXPECT_EQ(sas_edge(GET_FRAC_CODE, b(e)), 0x3);
  // With no category to keep, clearing the side leaves 0, and the edge is no longer part of a
  // crack.
  sas_edge(SET_FRAC_CODE, b(e), 0x100);
  sas_SetDSedge(e, sSymm);
  EXPECT_EQ(sas_edge(GET_FRAC_CODE, b(e)), 0);
  EXPECT_FALSE(sas_EdgeIsPartOfCrk(e));
  // Faces accept category 1 but refuse 2, which edges accept.
  sas_SetDCface(f, 2);
  EXPECT_EQ(sas_face(GET_FRAC_CODE, b(f)), 0);
  sas_SetDCface(f, 1);
  sas_SetDSface(f, sMain);
  EXPECT_EQ(sas_GetDCface(f), fSurf);
  EXPECT_EQ(sas_face(GET_FRAC_CODE, b(f)), 0x101);
  Vertex* v = st::vertex();
  sas_SetDCvt(v, vMixedBdry);
  EXPECT_TRUE(sas_VtIsTip(v));
  sas_SetDCvt(v, 7);
  EXPECT_EQ(sas_GetDCvt(v), vMixedBdry);
}

// A mate pointer alone is not enough: a mate whose cnt is 0 does not count.
TEST_F(SasTest, VertexMateCountsOnlyWithAnId) {
  Vertex* v = st::vertex();
  Vertex* w = st::vertex();
  Face* f = st::face();
  Face* g = st::face();
  EXPECT_FALSE(sas_VtHasMate(v));
  sas_SetMateVt(v, w);
  EXPECT_TRUE(sas_VtHasMate(v));
  EXPECT_EQ(sas_GetMateVt(v), w);
  int id = w->cnt;
  // Simulates a mate without an id; the pointer in v is untouched, and the id is put back before
  // the mate is removed.
  w->cnt = 0;
  EXPECT_FALSE(sas_VtHasMate(v));
  w->cnt = id;
  sas_RemoveMateVt(v);
  EXPECT_EQ(sas_GetMateVt(v), nullptr);
  sas_face(SET_MATE, b(f), sas_w(g));
  EXPECT_TRUE(sas_FaceHasMate(f));
  sas_RemoveMateFace(f);
  EXPECT_FALSE(sas_FaceHasMate(f));
}

// Building a ring links each vertex to the next and the last to the first, and gives them a common
// first branch.
TEST_F(SasTest, BranchRingsOfThree) {
  Vertex* v[4];
  for (Vertex*& x : v) x = st::vertex();
  // Set so that the test can see the ring clear an ordinary mate.
  sas_SetMateVt(v[0], v[3]);
  sas_VtSetBranchMates(3, v);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sas_NumVtBranchMates(v[i]), 3);
    EXPECT_EQ(sas_GetFirstBranchVt(v[i]), v[0]);
    EXPECT_EQ(sas_vertex(GET_BRANCH_MATE_PTR, b(v[i])), sas_w(v[(i + 1) % 3]));
    EXPECT_TRUE(sas_VtHasBranchMate(v[i]));
  }
  EXPECT_EQ(sas_GetMateVt(v[0]), nullptr);  // building the ring cleared the mate
  EXPECT_TRUE(sas_VtIsFirstBranch(v[0]));
  EXPECT_FALSE(sas_VtIsFirstBranch(v[1]));
  EXPECT_EQ(sas_NumVtBranchMates(v[3]), 0);
  // A ring of one counts 1, unlike a vertex without a ring, which counts 0.
  Vertex* one[1] = {v[3]};
  sas_VtSetBranchMates(1, one);
  EXPECT_EQ(sas_NumVtBranchMates(v[3]), 1);
}

// The caller passes the addresses of both the list and its count, since the call may replace the
// list and updates n.
TEST_F(SasTest, CollectingCopiesGrowsTheListAsNeeded) {
  Edge* e[5];
  for (Edge*& x : e) x = st::edge();
  // An edge with a mate and no ring: the edge, the new edge, the mate; a
  // mate that is the new edge is listed once.
  sas_SetMateEdge(e[0], e[1]);
  int n = 1;
  // Allocated with utl_calloc because the callee may have to enlarge it; room for one edge is too
  // little on purpose.
  auto** list = static_cast<Edge**>(utl_calloc(1, sizeof(Edge*)));
  sas_EdgeGetBranchMates(e[0], e[2], &n, &list);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(list[0], e[0]);
  EXPECT_EQ(list[1], e[2]);
  EXPECT_EQ(list[2], e[1]);
  // Reset before the next call, where n again states the length on entry.
  n = 1;
  sas_EdgeGetBranchMates(e[0], e[1], &n, &list);
  EXPECT_EQ(n, 2);
  // A ring of four collected from a list with room for one.
  Edge* ring[4] = {e[1], e[2], e[3], e[4]};
  sas_EdgeSetBranchMates(4, ring);
  n = 1;
  sas_EdgeGetBranchMates(e[3], nullptr, &n, &list);
  ASSERT_EQ(n, 4);
  // The edge asked about comes first, then the others from the start of the ring: e[3], e[1],
  // e[2], e[4]. Following the ring from e[3] would put e[4] second.
  EXPECT_EQ(list[0], e[3]);
  EXPECT_EQ(list[1], e[1]);
  EXPECT_EQ(list[3], e[4]);
  utl_free(list);
}

// A crack number missing from the crack table is stored as key -1, and the face then belongs to no
// crack object. A lookup that finds nothing returns 0 and sets the object to -1.
TEST_F(SasTest, CrackMembershipNeedsAKeyOfTheCrackTable) {
  Face* f = st::face();
  sas_face(MAKE_GEO_FACE, b(f));
  sas_face(SET_FRAC_CODE, b(f), 0x101);
  OdcObject obj = 0;
  EXPECT_EQ(sas_GetCrkGeoFace(f, &obj), 0);
  EXPECT_EQ(obj, static_cast<OdcObject>(-1));
  sas_SetCrkGeoFace(f, 12);  // not in the table: key -1
  EXPECT_EQ(sas_geo_face(GET_CRKNUM, b(f)), -1);
  EXPECT_FALSE(sas_FaceIsPartOfCrkObj(f, 12));
}

}  // namespace
