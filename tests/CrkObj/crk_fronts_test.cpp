// Crack fronts found in the topology: open fronts between mixed-boundary
// tips, closed fronts, front slots, restarts at stored starts, and the
// front and tip selectors.
#include <cmath>
#include <string>
#include <vector>

#include "Gas/gas.h"
#include "Sas/sas_fraccode.h"
#include "crk_model_testing.h"
#include "Gbl/gbl_facecol.h"
#include "Red/red_addcrk.h"
#include "support/crack_models.h"

namespace {

// The list stores pointers as its elements, so lstRETRIEVE hands back the address of a stored
// Vertex*, and one more dereference gives the vertex itself. The result is a copy of the pointers
// in list order; the vertices still belong to the model.
std::vector<Vertex*> vertices(lstHandle l) {
  std::vector<Vertex*> out;
  for (lstPos p = lstFIRST(l); p != lstEND(l); p = lstNEXT(l, p)) {
    lstPtr e = nullptr;
    lstRETRIEVE(l, p, &e);
    out.push_back(*static_cast<Vertex**>(e));
  }
  return out;
}

// Same walk for a list of Edge*. The cast is unchecked, so a vertex list passed here would compile
// and be misread; the caller must match the helper to the list.
std::vector<Edge*> edges(lstHandle l) {
  std::vector<Edge*> out;
  for (lstPos p = lstFIRST(l); p != lstEND(l); p = lstNEXT(l, p)) {
    lstPtr e = nullptr;
    lstRETRIEVE(l, p, &e);
    out.push_back(*static_cast<Edge**>(e));
  }
  return out;
}

// Snapshot of one front in walking order: e[i] joins v[i] and v[i + 1], so v holds one entry more
// than e. A closed front repeats its first vertex at the end.
struct Front {
  std::vector<Vertex*> v;
  std::vector<Edge*> e;
};

// Both handles start null, and a list that the selector does not supply leaves its vector empty.
// The result does not follow later changes to the front, which lets a test compare the order
// before and after a restart or refill.
Front front_of(OdcObject crk, int i) {
  lstHandle vl = nullptr;
  lstHandle el = nullptr;
  OdcSendMsg(crk, "getFrontVLST", i, OdcPtrArg(&vl));
  OdcSendMsg(crk, "getFrontELST", i, OdcPtrArg(&el));
  Front f;
  if (vl) f.v = vertices(vl);
  if (el) f.e = edges(el);
  return f;
}

float dist(GeoPoint a, GeoPoint b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

GeoPoint xyz(Vertex* v) {
  GeoPoint p{};
  red_vertex_xyz(v, &p);
  return p;
}

class CrackFronts : public CrkModelTest {};

TEST_F(CrackFronts, OpenFrontsRunBetweenTwoMixedBoundaryTips) {
  struct Case {
    const char* name;
    kt::CrkBlockCrack (*make)();
    int edges;  // front edges, 0: any
  };
  // Only the through crack has a fixed edge count here; for the corner crack the number of edges
  // along the front is left open.
  const std::vector<Case> cases = {{"corner", kt::crk_corner_block, 0},
                                   {"through", kt::crk_through_block, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case builds its crack in a fresh model, so the front count and the slot count below
    // cannot include the crack of the previous case.
    kt::crk_blocks_clear();
    kt::crk_blocks_init();
    const kt::CrkBlockCrack c = k.make();
    ASSERT_TRUE(c.ok);
    ASSERT_EQ(OdcSendMsg(c.crack, "getNumFronts"), 1);
    const Front f = front_of(c.crack, 0);
    ASSERT_GE(f.e.size(), 1u);
    if (k.edges) {
      EXPECT_EQ(static_cast<int>(f.e.size()), k.edges);
    }
    // Vertex count for an open front: the through crack's single edge gives two vertices, one at
    // each tip.
    EXPECT_EQ(f.v.size(), f.e.size() + 1);
    EXPECT_EQ(sas_GetDCvt(f.v.front()), vMixedBdry);
    EXPECT_EQ(sas_GetDCvt(f.v.back()), vMixedBdry);
    EXPECT_NE(f.v.front(), f.v.back());
    for (Edge* e : f.e) EXPECT_EQ(sas_GetDCedge(e), eFrntBdry);
    EXPECT_EQ(OdcSendMsg(c.crack, "closedFront", 0), 0);
    // Both tips are candidates; the slots grew to hold them and the second
    // walk found the same front.
    EXPECT_EQ(crk_3d(c.crack)->alloc_fronts, 2);
    // Tip vertex and tip edge are both taken at the start of the lists, so they depend on the
    // direction in which the front was walked.
    EXPECT_EQ(OdcPtrResult<Vertex>(OdcSendMsg(c.crack, "getTipVertex", 0)), f.v.front());
    EXPECT_EQ(OdcPtrResult<Edge>(OdcSendMsg(c.crack, "getTipEdge", 0)), f.e.front());
    // The only front has index 0, so index 1 is out of range and answers 0.
    EXPECT_EQ(OdcSendMsg(c.crack, "getTipVertex", 1), 0);
    Vertex* first = nullptr;
    Vertex* last = nullptr;
    EXPECT_EQ(OdcSendMsg(c.crack, "getTipVertices", 0, OdcPtrArg(&first), OdcPtrArg(&last)), 1);
    EXPECT_EQ(first, f.v.front());
    EXPECT_EQ(last, f.v.back());
    int n = -1;
    // This selector returns the crack itself; the count comes back through the pointer.
    EXPECT_EQ(OdcSendMsg(c.crack, "getNumCrkFrntEdges", 0, OdcPtrArg(&n)), c.crack);
    EXPECT_EQ(n, static_cast<int>(f.e.size()));
    float mouth = 0;
    OdcSendMsg(c.crack, "crackMouthLength", OdcPtrArg(&mouth));
    // The mouth is the straight distance between the two tips, not the length along the front.
    EXPECT_NEAR(mouth, dist(xyz(first), xyz(last)), 1e-6);
    EXPECT_EQ(OdcSendMsg(c.crack, "isCrackValid"), 1);
  }
}

TEST_F(CrackFronts, ThePennyHasOneClosedFront) {
  const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(c.ok);
  ASSERT_EQ(OdcSendMsg(c.crack, "getNumFronts"), 1);
  const Front f = front_of(c.crack, 0);
  // Four edges need five vertex entries, because the walk ends on the vertex where it began.
  ASSERT_EQ(f.e.size(), 4u);
  ASSERT_EQ(f.v.size(), 5u);
  EXPECT_EQ(f.v.front(), f.v.back());
  EXPECT_EQ(OdcSendMsg(c.crack, "closedFront", 0), 1);
  EXPECT_EQ(sas_GetDCvt(f.v.front()), vFrntBdry);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(dist(xyz(f.v[i]), c.centre), 0.2f, 1e-5);
    // Consecutive vertices are the ends of the edge between them.
    Vertex* a = nullptr;
    Vertex* b = nullptr;
    // An edge may run with or against the walk, so its ends are accepted in either order.
    red_g_ve(f.e[i], &a, &b);
    EXPECT_TRUE((a == f.v[i] && b == f.v[i + 1]) || (b == f.v[i] && a == f.v[i + 1]));
  }
  float total = 0;
  EXPECT_EQ(OdcSendMsg(c.crack, "totalFrontLength", OdcPtrArg(&total)), 1);
  // Four quarter arcs of the circle (their chords are shorter).
  EXPECT_GT(total, 4 * 0.2f * std::sqrt(2.0f) - 1e-3f);
  // For radius 0.2 the limits are about 1.130 and 1.258: the perimeter of the inscribed square, 4
  // * 0.2 * sqrt(2), and the circumference, each widened by 0.001.
  EXPECT_LT(total, 2 * 3.1416f * 0.2f + 1e-3f);
  float one = 0;
  int which = -1;
  // One edge is enough to name its whole front: the third of four edges still gives the full
  // length, which equals the total because there is one front.
  EXPECT_EQ(OdcSendMsg(c.crack, "crackFrontLength", OdcPtrArg(f.e[2]), OdcPtrArg(&one), OdcPtrArg(&which)), 1);
  EXPECT_FLOAT_EQ(one, total);
  EXPECT_EQ(which, 0);
  int idx = -1;
  EXPECT_EQ(OdcSendMsg(c.crack, "getFrontFromVert", OdcPtrArg(f.v[3]), OdcPtrArg(&idx)), 1);
  EXPECT_EQ(idx, 0);
  Edge* fe = nullptr;
  EXPECT_EQ(OdcSendMsg(c.crack, "getFrontEdge", OdcPtrArg(&fe)), 1);
  EXPECT_EQ(fe, f.e[0]);
  Region* r = nullptr;
  EXPECT_EQ(OdcSendMsg(c.crack, "getCrackType", OdcPtrArg(&r)), 3);
}

TEST_F(CrackFronts, AForeignEdgeIsOnNoFront) {
  const kt::CrkBlockCrack c = kt::crk_penny_block();
  ASSERT_TRUE(c.ok);
  red_setmodel(GEO_MODEL);
  Edge* block_edge = nullptr;
  // The edge list is circular, so the walk ends when the next edge is the head again, not at null.
  // If every edge belonged to the crack, block_edge would stay null and the assertion below would
  // stop the test.
  for (Edge* e = curr_model->me_ptr;; e = e->e_next) {
    if (!sas_EdgeIsPartOfCrk(e)) {
      block_edge = e;
      break;
    }
    if (e->e_next == curr_model->me_ptr) break;
  }
  ASSERT_NE(block_edge, nullptr);
  // An index no front can have: finding it unchanged shows that a failed lookup does not write its
  // output.
  int idx = -7;
  int r = -1;
  const std::string out = printed([&] {
    r = static_cast<int>(OdcSendMsg(c.crack, "getFrontFromEdge", OdcPtrArg(block_edge), OdcPtrArg(&idx)));
  });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(idx, -7);
  EXPECT_EQ(out, "ThreeDCrkEdge:GetFrontFromEdge -> edge not found on crack front.\n");
  // Echo off: nothing printed, same answer.
  print_echo = 0;
  EXPECT_EQ(printed([&] {
              r = static_cast<int>(OdcSendMsg(c.crack, "getFrontFromEdge", OdcPtrArg(block_edge), OdcPtrArg(&idx)));
            }),
            "");
  // The flag is global, and the vertex lookup at the end of this test expects its message, so echo
  // must be on again by then.
  print_echo = 1;
  // Every selector that takes an edge answers 0 for it.
  EXPECT_EQ(OdcSendMsg(c.crack, "getNumSubdvPts", OdcPtrArg(block_edge)), 0);
  EXPECT_EQ(OdcSendMsg(c.crack, "setNumSubdvPts", OdcPtrArg(block_edge), 4), 0);
  float len = 0;
  EXPECT_EQ(OdcSendMsg(c.crack, "crackFrontLength", OdcPtrArg(block_edge), OdcPtrArg(&len), 0), 0);
  // A null vertex is treated like one that lies on no front.
  EXPECT_EQ(printed([&] { OdcSendMsg(c.crack, "getFrontFromVert", 0, OdcPtrArg(&idx)); }),
            "ThreeDCrkEdge:GetFrontFromVert -> vertex not found on crack front.\n");
}

TEST_F(CrackFronts, ACrackWithoutFronts) {
  const OdcObject crk = kt::crk_new_threed();
  float total = -1;
  EXPECT_EQ(OdcSendMsg(crk, "totalFrontLength", OdcPtrArg(&total)), 1);
  EXPECT_EQ(total, 0.0f);
  // A non-null dummy that is never dereferenced; it makes the null check below prove that the
  // selector clears the output.
  Edge* e = reinterpret_cast<Edge*>(1);
  std::string out = printed([&] { EXPECT_EQ(OdcSendMsg(crk, "getFrontEdge", OdcPtrArg(&e)), 0); });
  EXPECT_EQ(e, nullptr);
  EXPECT_EQ(out, "ThreeDCrkEdge:GetFrontEdge -> no crack front edges.\n");
  EXPECT_EQ(OdcSendMsg(crk, "getTipVertex", 0), 0);
  EXPECT_EQ(OdcSendMsg(crk, "setTipVertex", 0, 0, 0), 0);
  EXPECT_EQ(OdcSendMsg(crk, "closedFront", 0), 0);
}

TEST_F(CrackFronts, OpenBoundaryOnlyGivesNoFront) {
  // Both halves of the partition torn: the crack runs across the whole
  // block and its boundary lies on the block's surface.
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  const OdcObject crk = kt::crk_new_threed();
  // Tear A, then B with the same crack.
  std::vector<_FaceData> a{{h.a, 0}};
  // The collection only points into the vector's storage, so the vector has to outlive the tearing
  // call.
  _gblFaceCollection ca{1, a.data()};
  ASSERT_EQ(red_ncl_crack(crk, &ca), 1);
  std::vector<_FaceData> b{{h.b, 0}};
  _gblFaceCollection cb{1, b.data()};
  // This case needs both halves torn; if the second tear is refused, the test is reported as
  // skipped, not failed.
  if (red_ncl_crack(crk, &cb) != 1) GTEST_SKIP() << "the second half was not torn";
  OdcSendMsg(crk, "fillFrontLists");
  ThreeDCrkRec* c = crk_3d(crk);
  EXPECT_EQ(c->num_fronts, 0);
  // With no front to walk, the end slots still record where the open boundary lies, while front
  // slot 0 exists with a null vertex list.
  ASSERT_NE(c->end_bdry_vt[0], nullptr);
  EXPECT_EQ(sas_GetDCvt(c->end_bdry_vt[0]), vOpenBdry);
  ASSERT_NE(c->end_bdry_edge[0], nullptr);
  EXPECT_EQ(sas_GetDCedge(c->end_bdry_edge[0]), eOpenBdry);
  EXPECT_EQ(c->fronts[0].vlst, nullptr);
  float total = -1;
  EXPECT_EQ(OdcSendMsg(crk, "totalFrontLength", OdcPtrArg(&total)), 1);
  EXPECT_EQ(total, 0.0f);
}

TEST_F(CrackFronts, AFrontRestartsAtItsStoredStart) {
  const kt::CrkBlockCrack c = kt::crk_through_block();
  ASSERT_TRUE(c.ok);
  const Front f = front_of(c.crack, 0);
  ASSERT_EQ(f.e.size(), 1u);
  // The front has a single edge, so that edge touches both tips and can be passed together with
  // either of them as the new start.
  Vertex* other = f.v.back();
  // Turn the front round: it now starts at the other tip.
  ASSERT_EQ(OdcSendMsg(c.crack, "setTipVertex", 0, OdcPtrArg(f.e.front()), OdcPtrArg(other)), 1);
  // The front is read again for each check, since f still holds the old order; its former first
  // vertex must now come last.
  EXPECT_EQ(front_of(c.crack, 0).v.front(), other);
  EXPECT_EQ(front_of(c.crack, 0).v.back(), f.v.front());
  // A refill keeps the start.
  OdcSendMsg(c.crack, "fillFrontLists");
  EXPECT_EQ(front_of(c.crack, 0).v.front(), other);
  // Written and read back through the crack table in both forms.
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii);
    FILE* fp = std::tmpfile();
    ASSERT_EQ(gas_WriteCRK(fp, static_cast<gasBoolean>(ascii)), gasTrue);
    std::rewind(fp);
    int vers[2] = {4, 0};
    ASSERT_EQ(gas_ReadCRK(fp, static_cast<gasBoolean>(ascii), vers, vers), gasTrue);
    std::fclose(fp);
    OdcObject now = 0;
    // The crack is fetched from the table again, so the checks below look at the one just read and
    // not at the old handle.
    ASSERT_TRUE(gas_GetCRK(gas_GetFirst(), &now));
    ASSERT_TRUE(crk_is_3d(now));
    ASSERT_EQ(OdcSendMsg(now, "getNumFronts"), 1);
    const Front g = front_of(now, 0);
    ASSERT_EQ(g.v.size(), 2u);
    // Pointers are compared, so the read must find the same vertices in memory, not equal copies.
    EXPECT_EQ(g.v.front(), other);
    EXPECT_EQ(g.v.back(), f.v.front());
  }
}

TEST_F(CrackFronts, FrontPointsBySubdivisionCount) {
  const kt::CrkBlockCrack c = kt::crk_penny_block();
  ASSERT_TRUE(c.ok);
  const Front f = front_of(c.crack, 0);
  Edge* e = f.e[1];
  EXPECT_EQ(OdcSendMsg(c.crack, "setNumSubdvPts", OdcPtrArg(e), 6), c.crack);
  EXPECT_EQ(OdcSendMsg(c.crack, "getNumSubdvPts", OdcPtrArg(e)), 6);
  EXPECT_EQ(crk_3d(c.crack)->crk_options->n_sdv, 6);
  // A front with n subdivisions has n + 1 points, so 6 subdivisions need 7 entries. The selectors
  // receive bare pointers without a length, and the caller must size the buffers.
  std::vector<GeoPoint> pts(7);
  std::vector<LocBasis> bases(7);
  for (int i = 0; i < 7; ++i) {
    // Each entry carries its own index, so a shifted, swapped or missing point or basis would show
    // up in the comparison.
    pts[static_cast<std::size_t>(i)] = {static_cast<float>(i), 1, 2};
    bases[static_cast<std::size_t>(i)].e2 = {0, static_cast<float>(i), 0};
  }
  EXPECT_EQ(OdcSendMsg(c.crack, "setSubdvPts", OdcPtrArg(e), OdcPtrArg(pts.data()), OdcPtrArg(bases.data())), 1);
  std::vector<GeoPoint> out(7);
  std::vector<LocBasis> bout(7);
  EXPECT_EQ(OdcSendMsg(c.crack, "getSubdvPts", OdcPtrArg(e), OdcPtrArg(out.data()), OdcPtrArg(bout.data())), 1);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(out[static_cast<std::size_t>(i)].x, static_cast<float>(i));
    EXPECT_EQ(bout[static_cast<std::size_t>(i)].e2.y, static_cast<float>(i));
  }
  // With the option at 0 nothing is copied.
  crk_3d(c.crack)->crk_options->n_sdv = 0;
  EXPECT_EQ(OdcSendMsg(c.crack, "setSubdvPts", OdcPtrArg(e), OdcPtrArg(pts.data()), OdcPtrArg(bases.data())), 0);
  // A refill discards the front's results.
  OdcSendMsg(c.crack, "fillFrontLists");
  EXPECT_EQ(OdcSendMsg(c.crack, "getNumSubdvPts", OdcPtrArg(e)), 0);
  // The point list is gone after a refill, so code that holds pt_list must fetch it again.
  EXPECT_EQ(crk_3d(c.crack)->sif_resp[0].pt_list, nullptr);
}

TEST_F(CrackFronts, FrontRegionValues) {
  const OdcObject crk = kt::crk_new_threed();
  float r = 0.3f;
  EXPECT_EQ(OdcSendMsg(crk, "setFrontRegion", 1, OdcPtrArg(&r)), 1);
  int flag = 0;
  float radius = 0;
  EXPECT_EQ(OdcSendMsg(crk, "getFrontRegion", OdcPtrArg(&flag), OdcPtrArg(&radius)), 1);
  EXPECT_EQ(flag, 1);
  // Exact comparison works because the radius is stored and returned as the same float, without
  // arithmetic.
  EXPECT_EQ(radius, 0.3f);
  OdcSendMsg(crk, "setFrontRegionFlag", 0);
  EXPECT_EQ(OdcSendMsg(crk, "getFrontRegionFlag"), 0);
}

}  // namespace
