// The symmetry-plane crack: creation, initiation from picked boundary
// entities, the refusing growth selectors, deletion and the model record.
#include <cmath>
#include <string>
#include <vector>

#include "CrkObj/jint.h"
#include "Gas/gas.h"
#include "Red/red_ops.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mem.h"
#include "crk_model_testing.h"
#include "support/crack_models.h"
#include "support/tmpdir.h"
#include "support/red_fixtures.h"
#include "support/red_o3t_fixtures.h"

namespace {

// The block's GEO face y = 0, x <= 0.5, its edge on x = 0.5 (the front) and
// its other three edges (the crack-edge line).
struct SymPicks {
  // Stays null when no GEO face has all its loop vertices on the half plane; initiated() checks
  // this before it builds the pick lists.
  Face* face = nullptr;
  Edge* front = nullptr;
  std::vector<Edge*> line;
};

// Vertices of the front itself, at x = 0.5, pass as well because of the 1e-5 slack. An edge along
// the front therefore satisfies this test at both ends and has to be split off separately.
bool on_half(GeoPoint p) { return std::fabs(p.y) < 1e-5 && p.x < 0.5f + 1e-5; }

// Leaves GEO_MODEL as the current model, so callers go on at the GEO level.
SymPicks sym_picks() {
  SymPicks s;
  red_setmodel(GEO_MODEL);
  for (Face* f : kt::red_level_faces(0)) {
    bool all = true;
    // Each vertex has to match: the neighbouring face on y = 0 beyond x = 0.5 shares the front's
    // vertices, so a single hit would not tell the two apart.
    for (Vertex* v : kt::red_loop_vertices(f)) all = all && on_half(kt::red_xyz(v));
    if (all) s.face = f;
  }
  for (Edge* e : kt::red_level_edges(0)) {
    Vertex* a = nullptr;
    Vertex* b = nullptr;
    red_g_ve(e, &a, &b);
    const GeoPoint p = kt::red_xyz(a), q = kt::red_xyz(b);
    if (!on_half(p) || !on_half(q)) continue;
    // Both ends must lie at x = 0.5. An edge running from x = 0 to x = 0.5 has just one end there
    // and goes to the line instead.
    if (std::fabs(p.x - 0.5f) < 1e-5 && std::fabs(q.x - 0.5f) < 1e-5) {
      s.front = e;
    } else {
      s.line.push_back(e);
    }
  }
  return s;
}

// The list holds a raw pointer into items, so a Picks has to outlive the message it is sent with,
// and items must not grow after construction.
struct Picks {
  std::vector<CrkPickItem> items;
  CrkPickList list{0, nullptr};
  explicit Picks(const std::vector<void*>& entities) {
    for (void* e : entities) items.push_back({e, nullptr});
    // No entities gives a count of 0 with a null pointer, the form the empty-list test sends.
    list = {static_cast<int>(items.size()), items.empty() ? nullptr : items.data()};
  }
};

class SymCrack : public CrkModelTest {
 protected:
  // A symmetry crack in the crack table of a block model.
  static OdcObject new_sym_in_block() {
    // EXPECT rather than ASSERT, because a fatal gtest assertion returns without a value and
    // cannot stand in a function that returns an object.
    EXPECT_TRUE(kt::crk_block().ok);
    return new_sym();
  }
  static OdcObject new_sym() {
    return static_cast<OdcObject>(OdcSendFactoryMsg(&SymCrkClassRec, "new"));
  }
  // A block with the symmetry crack on its face y = 0, x <= 0.5.
  OdcObject initiated(SymPicks* picks) {
    EXPECT_TRUE(kt::crk_block().ok);
    *picks = sym_picks();
    EXPECT_NE(picks->face, nullptr);
    EXPECT_NE(picks->front, nullptr);
    // The face has four edges; with the front taken out, those on x = 0 and on its two z sides
    // remain.
    EXPECT_EQ(picks->line.size(), 3u);
    const OdcObject crk = new_sym();
    Picks faces({picks->face});
    Picks edges(std::vector<void*>(picks->line.begin(), picks->line.end()));
    Picks front({picks->front});
    // The argument order is faces, crack-edge line, front.
    EXPECT_EQ(OdcSendMsg(crk, "initiate", OdcPtrArg(&faces.list), OdcPtrArg(&edges.list),
                         OdcPtrArg(&front.list)),
              1);
    return crk;
  }
  // Counts at how many of the five model levels the counterpart of a GEO face carries this crack:
  // 5 means all of them, 0 means none.
  static int codes_on_levels(Face* geo, OdcObject crk) {
    int n = 0;
    for (int k = 0; k < 5; ++k) {
      red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k));
      Face* f = kt::red_face_at(geo, k);
      // A level without a counterpart face adds nothing, so a result of 5 also shows that a face
      // was found on each level.
      if (f && sas_FaceIsPartOfCrkObj(f, crk)) ++n;
    }
    // The current model is global state, so the loop's last level must not leak into the caller.
    red_setmodel(GEO_MODEL);
    return n;
  }
};

TEST_F(SymCrack, NewGivesTypeFourAndItsName) {
  const OdcObject crk = new_sym_in_block();
  // Fatal, since the object's address is dereferenced below.
  ASSERT_NE(crk, 0);
  EXPECT_EQ(OdcSendMsg(crk, "typeOf"), CRK_TYPE_SYM);
  EXPECT_EQ(std::string(OdcPtrResult<char>(OdcSendMsg(crk, "nameOf"))), "SymCrack_0");
  EXPECT_EQ(OdcObjectAddress(crk)->class_, &SymCrkClassRec);
}

TEST_F(SymCrack, EmptyPickListsBuildEmptyFronts) {
  const OdcObject crk = new_sym_in_block();
  // One empty list can serve for all three arguments. Empty input is accepted with result 1 and
  // simply leaves no fronts.
  Picks none({});
  EXPECT_EQ(OdcSendMsg(crk, "initiate", OdcPtrArg(&none.list), OdcPtrArg(&none.list),
                       OdcPtrArg(&none.list)),
            1);
  EXPECT_EQ(OdcSendMsg(crk, "getNumFronts"), 0);
}

TEST_F(SymCrack, InitiateMarksFaceAndFindsTheFront) {
  SymPicks picks;
  const OdcObject crk = initiated(&picks);
  EXPECT_EQ(codes_on_levels(picks.face, crk), 5);
  EXPECT_EQ(OdcSendMsg(crk, "isCrackValid"), 1);
  ASSERT_EQ(OdcSendMsg(crk, "getNumFronts"), 1);
  // Starts at -1 so that the 0 expected below must have been written by the call.
  int front = -1;
  EXPECT_EQ(OdcSendMsg(crk, "getFrontFromEdge", OdcPtrArg(picks.front), OdcPtrArg(&front)), 1);
  EXPECT_EQ(front, 0);
}

TEST_F(SymCrack, GrowthSelectorsRefuseAndChangeNothing) {
  SymPicks picks;
  const OdcObject crk = initiated(&picks);
  const struct {
    const char* selector;
    const char* line;
  } cases[] = {
      {"propagateFront", "SymCrk: Unable to propagate symmetry crack.\n"},
      {"showNewFront", "SymCrk: Unable to show new front for symmetry crack.\n"},
      {"growCrack", "SymCrk: Unable to grow symmetry crack.\n"},
      {"tearMoreFaces", "SymCrk: Unable to tear more faces for symmetry crack.\n"},
      {"merge", "SymCrk: Unable to merge symmetry cracks together.\n"},
  };
  // The ASCII record and the entity counts are the baseline: a refused selector that altered the
  // crack or the model would show up as a difference.
  const std::string record = written(crk, 1);
  const size_t faces = kt::red_level_faces(0).size(), edges = kt::red_level_edges(0).size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selector);
    int r = 0;
    EXPECT_EQ(printed([&] { r = static_cast<int>(OdcSendMsg(crk, c.selector, 0, 0, 0)); }),
              c.line);
    // The result is 1 although nothing grew, so a caller cannot recognise the refusal from the
    // return value.
    EXPECT_EQ(r, 1);
    // With print_echo at 0 the same refusal must be silent. It goes back to 1 before the next
    // case, which expects its message again.
    print_echo = 0;
    EXPECT_EQ(printed([&] { r = static_cast<int>(OdcSendMsg(crk, c.selector)); }), "");
    EXPECT_EQ(r, 1);
    print_echo = 1;
    EXPECT_EQ(written(crk, 1), record);
    red_setmodel(GEO_MODEL);
    EXPECT_EQ(kt::red_level_faces(0).size(), faces);
    EXPECT_EQ(kt::red_level_edges(0).size(), edges);
  }
}

TEST_F(SymCrack, DeleteRemovesTheCodes) {
  SymPicks picks;
  const OdcObject crk = initiated(&picks);
  // Taken after initiation, so the comparison isolates what the deletion does.
  const size_t faces = kt::red_level_faces(0).size();
  EXPECT_EQ(OdcSendMsg(crk, "deleteCrack", OdcPtrArg(picks.front)), 1);
  EXPECT_EQ(codes_on_levels(picks.face, crk), 0);
  // No face was glued back or removed at the GEO level.
  red_setmodel(GEO_MODEL);
  EXPECT_EQ(kt::red_level_faces(0).size(), faces);
}

TEST_F(SymCrack, RecordReadsBackAsSymmetryCrack) {
  SymPicks picks;
  const OdcObject crk = initiated(&picks);
  ThreeDCrkRec* c = crk_3d(crk);
  // Both values are set by hand and compared exactly after reading. 0.02 has no exact binary form,
  // so the ASCII record needs enough digits to restore the same float.
  c->area = 0.5f;
  c->tolerance = 0.02f;
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii);
    int r = 0;
    const std::string bytes = written(crk, ascii, &r);
    ASSERT_EQ(r, 1);
    int ok = 0;
    const OdcObject back = read_back(bytes, ascii, &ok, nullptr, &SymCrkClassRec);
    ASSERT_EQ(ok, 1);
    ASSERT_NE(back, 0);
    EXPECT_EQ(OdcObjectAddress(back)->class_, &SymCrkClassRec);
    ThreeDCrkRec* b = crk_3d(back);
    EXPECT_EQ(b->crack.my_type, CRK_TYPE_SYM);
    EXPECT_STREQ(b->crack.name, c->crack.name);
    EXPECT_EQ(b->area, 0.5f);
    EXPECT_EQ(b->tolerance, 0.02f);
    EXPECT_EQ(b->end_bdry_vt[0], c->end_bdry_vt[0]);
    EXPECT_EQ(b->end_bdry_edge[0], c->end_bdry_edge[0]);
    // Each pass makes its own object, which is released before the other format is tried.
    OdcSendMsg(back, "free");
  }
}

TEST_F(SymCrack, FailedWriteIsReported) {
  const OdcObject crk = new_sym_in_block();
  kt::TempDir dir;
  // The file exists but is empty, so opening it for reading succeeds. Output to a read-only stream
  // then fails whatever the file's permissions are.
  const std::string path = dir.write("ro", "");
  for (int ascii : {0, 1}) {
    FILE* fp = std::fopen(path.c_str(), "r");
    ASSERT_NE(fp, nullptr);
    int r = -1;
    // The text printed during the write is captured and dropped; the result alone is checked.
    printed([&] { r = static_cast<int>(OdcSendMsg(crk, "write", OdcPtrArg(fp), ascii)); });
    std::fclose(fp);
    EXPECT_EQ(r, 0) << ascii;
  }
}

}  // namespace

namespace {

DgbCrkJIntOpt sym_jint_preset, sym_jint_answer;
// Plays the J-integral dialog: it records the options it was offered, then replaces them with the
// prepared answer. The copy must come first, or the preset would be lost.
int sym_answer_jint(DgbCrkJIntOpt* o) {
  sym_jint_preset = *o;
  *o = sym_jint_answer;
  return 1;
}

// Half rosettes at the geometry points, on the modelled side of the plane.
TEST_F(SymCrack, FemRosettesAreHalvesOnTheModelledSide) {
  SymPicks picks;
  const OdcObject crk = initiated(&picks);
  // The dialog table is global, so it is kept here and put back once both calls are done.
  const CrkJIntDialogs keep = crk_jint_dialogs;
  crk_jint_dialogs = {nullptr, nullptr, sym_answer_jint};
  ThreeDCrkRec* c = crk_3d(crk);
  ASSERT_NE(c, nullptr);
  OdcSendMsg(crk, "setCrackTolerance");
  sym_jint_answer = {CRK_JINT_AT_MESH_NODES, 4, 0.05f, 0, 1};
  int n = -1;
  JPts* jp = nullptr;
  const int got = static_cast<int>(OdcSendMsg(crk, "getFEMJIntegralPts", OdcPtrArg(picks.front),
                                              OdcPtrArg(&n), OdcPtrArg(&jp)));
  // An edge on no front fails.
  int none = -1;
  JPts* none_pts = nullptr;
  const int missing = static_cast<int>(OdcSendMsg(crk, "getFEMJIntegralPts",
                                                  OdcPtrArg(static_cast<Edge*>(nullptr)),
                                                  OdcPtrArg(&none), OdcPtrArg(&none_pts)));
  // Put back ahead of the checks on the results, because a failing ASSERT below leaves the test at
  // once.
  crk_jint_dialogs = keep;
  jint_SetPlnMode(0);  // the mode the rest of the run expects
  ASSERT_EQ(got, 1);
  EXPECT_EQ(missing, 0);
  // The count started at -1, so the failing call still sets it to 0.
  EXPECT_EQ(none, 0);
  EXPECT_FLOAT_EQ(sym_jint_preset.radius, c->tolerance);
  EXPECT_EQ(sym_jint_preset.pln_mode, 1);
  ASSERT_EQ(n, 5);  // geometry points whatever the location asked for
  ASSERT_NE(jp, nullptr);
  for (int i = 0; i < n; ++i) {
    // Entry 0 is the rosette's centre and lies on the front at x = 0.5.
    EXPECT_NEAR(jp[i].pts[0].x, 0.5f, 1e-5) << i;
    // A half rosette fills entries 0 to 14. None may fall below y = 0 beyond rounding, and entries
    // 15 to 26 must stay exactly zero.
    for (int k = 1; k < 15; ++k) EXPECT_GE(jp[i].pts[k].y, -1e-5f) << i << " " << k;
    EXPECT_GT(jp[i].pts[8].y, 0.04f) << i;  // 270 degrees: off the plane
    EXPECT_LT(jp[i].pts[6].x, 0.5f) << i;   // the crack face behind
    EXPECT_GT(jp[i].pts[10].x, 0.5f) << i;  // ahead of the front
    for (int k = 15; k < 27; ++k)
      EXPECT_EQ(jp[i].pts[k].x == 0 && jp[i].pts[k].y == 0 && jp[i].pts[k].z == 0, true) << k;
  }
  // The array of points belongs to the caller, who releases it with utl_free.
  utl_free(jp);
}

}  // namespace
