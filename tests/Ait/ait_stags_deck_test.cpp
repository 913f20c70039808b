// The STAGS decks: the solution-control deck, and the model deck of a flat
// plate, of a strip of a triangle, a quadrilateral and a five-node element,
// of a riveted two-layer plate, with surface loads and with released node
// sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Ait/ait_analysis.h"
#include "Ait/ait_cplr.h"
#include "Ait/ait_stags.h"
#include "Gas/gas.h"
#include "Odcp/odc.h"
#include "Red/red.h"
#include "Sas/sas.h"
#include "support/ait_models.h"
#include "support/stags_models.h"
#include "support/tmpdir.h"

namespace {

using AitStagsDeck = kt::AitTest;

// Counts the records stags_records picks out for a search text, so a record that must be absent is
// checked as a count of 0.
int count_with(const std::string& text, const std::string& what) {
  return int(kt::stags_records(text, what).size());
}

// The model deck written with stdout captured.
struct Deck {
  // Starts at -1 so that a result the writer never stored matches neither 1, the value of a
  // finished deck, nor 0, the value of a refused one.
  int result = -1;
  std::string text, out;
};
// Writes one model deck and keeps three things apart: the writer's result, the deck text and
// whatever was printed. The capture encloses only the writer call and is closed before returning,
// because googletest allows one stdout capture at a time. Null sets means a deck without node
// sets; model also serves as a path prefix when a symmetric crack writes its second file.
Deck model_deck(const DgbRunSTAGS& run, const STAGSInpData* sets = nullptr,
                const char* model = "plate") {
  Deck d;
  testing::internal::CaptureStdout();
  d.text = kt::stags_inp_text(run, sets, &d.result, model);
  d.out = testing::internal::GetCapturedStdout();
  return d;
}

// A uniform condition of component comp on every geometry face.
void load_every_face(int comp, float value, bool force = true) {
  std::vector<Face*> faces;
  // The faces are collected with the geometry model current, and the pop puts the caller's model
  // back before any condition is attached.
  redPushModel();
  red_setmodel(GEO_MODEL);
  void* first = red_g_b(FIRST, FACE);
  // The face list is walked as a ring: stepping on from the last face yields the first again,
  // which ends the loop. The null test covers a model without faces.
  for (void* f = first; f != nullptr;) {
    faces.push_back(static_cast<Face*>(f));
    f = red_g_b(NEXT, FACE);
    if (f == first) break;
  }
  redPopModel();
  gasFaceBCs l{};
  l.cs_num = -1;
  l.mrp_num = -1;
  for (int k = 0; k < 6; ++k) l.force[k] = force ? 1u : (k == comp ? 0u : 1u);
  l.unif_val[comp] = value;
  int num = -1;
  gas_NewFaceBCs("load", 1, &num);
  gas_SetFaceBCs(num, 0, &l);
  // One condition record is made and its number is attached to every collected face, so the faces
  // share it rather than owning copies.
  for (Face* f : faces) sas_geo_face(ADD_BC, sas_w(f->a_ptr), num);
}

TEST_F(AitStagsDeck, SolutionControlDeckForLinearAndNonlinearRuns) {
  struct Case {
    int solution, corotation;
    std::vector<std::string> lines;
  };
  // Between the two runs B-1 goes from 0, 1, 1, 1 to 3, 1, 1, 2, C-1 from a single factor to three
  // values, and D-1 gets numbers only in the second run. The list of lines is compared whole, so
  // an extra or missing line fails as well.
  const Case cases[] = {
      {0, 1,
       {"plate.bin : KALVERN generated.", "0, 1, 1, 1, 0, 0, 0, -1  $ (B-1)", "1.0  $ (C-1)",
        "$ (D-x)", "0  $ (ET-1)"}},
      {1, 2,
       {"plate.bin : KALVERN generated.", "3, 1, 1, 2, 0, 0, 0, -1  $ (B-1)",
        "5.0000e-03 1.0000e-02 1.0000e+00 $ (C-1)", "0 0 40 -20 $ (D-1)", "0  $ (ET-1)"}},
  };
  for (const Case& c : cases) {
    // Each case starts from fresh run settings, so nothing set for the linear run reaches the
    // nonlinear one.
    DgbRunSTAGS run = kt::stags_run();
    run.solution = c.solution;
    run.corotation = c.corotation;
    EXPECT_EQ(kt::stags_lines(kt::stags_bin_text(run)), c.lines) << c.solution;
  }
}

TEST_F(AitStagsDeck, FlatPlateWithoutRivetsCracksOrSets) {
  // Two by one quadrilaterals have 3 × 2 = 6 vertices, which is where the counts of 6 nodes and 2
  // elements below come from.
  ASSERT_TRUE(kt::stags_plate(2, 1).ok);
  const Deck d = model_deck(kt::stags_run());
  ASSERT_EQ(d.result, 1);
  const std::vector<std::string> lines = kt::stags_lines(d.text);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "plate.inp : KALVERN generated.");
  EXPECT_EQ(lines[1], "Comment: SUMMARY AND CONTROL PARAMETERS");
  EXPECT_EQ(lines[2], "0, 0, 0  $ (B-1)");
  EXPECT_EQ(lines[3], "0, 1, 0, 0, 0, 0, 0, 0, 0  $ (B-2)");
  EXPECT_EQ(count_with(d.text, "(G-"), 0);
  // The first field is the node count, 6, and the fifth counts the two elements; the fields
  // between them stay 0 because the plate has no springs.
  EXPECT_EQ(kt::stags_records(d.text, "(H-1)"),
            std::vector<std::string>{
                "   6,    0,    0,    0,    2, 0, 0  $ (H-1) Element unit summary."});
  EXPECT_EQ(count_with(d.text, "(T-1"), 0);
  EXPECT_EQ(count_with(d.text, "(I-4"), 0);
  EXPECT_EQ(count_with(d.text, "$ (S-1)"), 6);
  EXPECT_EQ(count_with(d.text, "   410,   1, 0.0, 0.000000000e+00  1 0 0 0 1 $ (T-4A)"), 2);
  // One wall of the plate's thickness on its material (the second slot).
  EXPECT_EQ(kt::stags_records(d.text, "(K-2)"),
            std::vector<std::string>{"  2, 1.000000015e-01, 0.0, 1  $ (K-2)"});
  EXPECT_EQ(kt::stags_records(d.text, "(U-1)"), std::vector<std::string>{"1, 0, 0  $ (U-1)"});
  // The load count record is still written when there are no surface loads, with a count of 0.
  EXPECT_EQ(kt::stags_records(d.text, "(U-2)"), std::vector<std::string>{"1    0, 0  $ (U-2)"});
  EXPECT_EQ(lines.back(), "0 0 0 0 0 0 0  $ (V-1), print no element unit data");
  // A user point: number, position, all six degrees of freedom free.
  EXPECT_EQ(count_with(d.text, ", 111 111, 0  $ (S-1)"), 6);
}

TEST_F(AitStagsDeck, TrianglesComeBeforeQuadrilateralsInElementsAndLoads) {
  ASSERT_TRUE(kt::stags_mixed_strip());
  // Loading must come before the deck is written. Component 2 with a non-zero value gives each of
  // the three elements a pressure record, so the order of the loads can be compared with that of
  // the elements.
  load_every_face(2, 3.0f);
  const Deck d = model_deck(kt::stags_run());
  ASSERT_EQ(d.result, 1);
  // The strip's elements in analysis order: quadrilateral 1, triangle 2,
  // five-node element 3; STAGS numbers the triangle first.
  const std::vector<std::string> elems = [&] {
    std::vector<std::string> out;
    // Both tags are gathered in a single pass over the deck. Fetching them tag by tag would lose
    // the order between the triangle and the other elements, which is what is being tested.
    for (const std::string& l : kt::stags_lines(d.text))
      if (l.find("(T-3A)") != std::string::npos || l.find("(T-4A)") != std::string::npos)
        out.push_back(l);
    return out;
  }();
  ASSERT_EQ(elems.size(), 3u);
  EXPECT_NE(elems[0].find("320,"), std::string::npos);
  EXPECT_NE(elems[1].find("510,"), std::string::npos);
  EXPECT_NE(elems[2].find("410,"), std::string::npos);
  // The fifth node of the five-node element: the corner at (5, 0), where
  // the loop runs straight on.
  const std::vector<std::string> t4b = kt::stags_records(d.text, "(T-4B)");
  ASSERT_EQ(t4b.size(), 1u);
  int fifth = 0;
  // The three leading zeros are literal text in the format, so a return of 1 proves that they were
  // there and that the fourth number was read. That number is the fifth node.
  ASSERT_EQ(std::sscanf(t4b[0].c_str(), " 0 0 0 %d 0", &fifth), 1);
  Ait3DVect c{};
  // The node is identified by its position rather than by a fixed number, so the check does not
  // depend on how the strip's nodes are numbered.
  ASSERT_EQ(AitGetCoord(fifth, &c), 1);
  EXPECT_FLOAT_EQ(c.x, 5.0f);
  EXPECT_FLOAT_EQ(c.y, 0.0f);
  // One pressure record per element, in STAGS order 1, 2, 3.
  const std::vector<std::string> loads = kt::stags_records(d.text, " 5,  2, 0, ");
  ASSERT_EQ(loads.size(), 3u);
  // Records are compared in deck order against element numbers 1, 2, 3, so loads written in
  // analysis order, 2, 1, 3, would fail.
  for (int i = 0; i < 3; ++i) {
    char want[64];
    std::snprintf(want, sizeof want, "3.000000000e+00, 5,  2, 0, %4d, 1  $ (U-3)", i + 1);
    EXPECT_EQ(loads[size_t(i)], want);
  }
  EXPECT_EQ(kt::stags_records(d.text, "(U-2)"), std::vector<std::string>{"1    3, 0  $ (U-2)"});
}

TEST_F(AitStagsDeck, ElementMapsNumberTrianglesFirstAndRefuseOtherNumbers) {
  ASSERT_TRUE(kt::stags_mixed_strip());
  // This test calls AitSTAGInitialize itself instead of going through the deck writer, so it first
  // sets the interpolation order, 0 for linear, and the analysis type, 2.
  AitSetGblAnalParams(0, 2);
  ASSERT_EQ(AitSTAGInitialize(aitGET), 1);
  struct Case {
    int elem, stags;
  };
  // Each pair is asked in both directions. The triangle is analysis element 2 and takes number 1,
  // the quadrilateral ahead of it moves from 1 to 2, and the five-node element keeps 3.
  for (const Case& c : {Case{1, 2}, Case{2, 1}, Case{3, 3}}) {
    int s = -1, e = -1;
    EXPECT_EQ(OdcSendMsg(AitAO(), "mapStagElNum", c.elem, OdcPtrArg(&s)), 1);
    EXPECT_EQ(s, c.stags) << c.elem;
    EXPECT_EQ(OdcSendMsg(AitAO(), "mapAitElNum", c.stags, OdcPtrArg(&e)), 1);
    EXPECT_EQ(e, c.elem) << c.stags;
  }
  // Valid numbers run from 1 to 3, so these lie just below, below zero, one past the end and far
  // past it. A refused number answers 0 and leaves the output argument alone, which the starting
  // value of -7 shows.
  for (int bad : {0, -1, 4, 1 << 30}) {
    int e = -7;
    EXPECT_EQ(OdcSendMsg(AitAO(), "mapAitElNum", bad, OdcPtrArg(&e)), 0) << bad;
    EXPECT_EQ(e, -7);
  }
  // The maps last only until AitSTAGDone: number 1, accepted a moment ago, is refused afterwards.
  AitSTAGDone();
  int e = -7;
  EXPECT_EQ(OdcSendMsg(AitAO(), "mapAitElNum", 1, OdcPtrArg(&e)), 0);
}

// A surface load is written when its mean is non-zero either way, and
// U-2 counts exactly the records written.
TEST_F(AitStagsDeck, SurfaceLoadsOfEitherSignAreWrittenAndCounted) {
  struct Case {
    float value;
    int records;
    const char* first;
  };
  // The plate has two elements, hence two records for a load of either sign. The load of 1e-7 is
  // small enough to count as zero, so it gives no record and has no first line to compare.
  const Case cases[] = {
      {4.0f, 2, "4.000000000e+00, 5,  2, 0,    1, 1  $ (U-3)"},
      {-4.0f, 2, "-4.000000000e+00, 5,  2, 0,    1, 1  $ (U-3)"},
      {1e-7f, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ASSERT_TRUE(kt::stags_plate(2, 1).ok);
    load_every_face(2, c.value);
    const Deck d = model_deck(kt::stags_run());
    ASSERT_EQ(d.result, 1);
    const std::vector<std::string> loads = kt::stags_records(d.text, "(U-3)");
    ASSERT_EQ(int(loads.size()), c.records);
    // Skips the tiny load, whose record list is empty and has no element 0.
    if (c.first) {
      EXPECT_EQ(loads[0], c.first);
    }
    char u2[32];
    // The count is padded to four places, so two records read as "1    2, 0  $ (U-2)".
    std::snprintf(u2, sizeof u2, "1 %4d, 0  $ (U-2)", c.records);
    EXPECT_EQ(kt::stags_records(d.text, "(U-2)"), std::vector<std::string>{u2});
    // The fixture is torn down and set up again by hand so that the next value starts without this
    // plate and its load. The last SetUp is matched by the TearDown googletest runs after the test
    // body, and an assertion that leaves the loop early also leaves a fixture that is set up.
    TearDown();
    SetUp();
  }
}

// A prescribed surface displacement is no surface load STAGS takes: it is
// reported and left out.
TEST_F(AitStagsDeck, PrescribedSurfaceMotionIsReportedAndLeftOut) {
  ASSERT_TRUE(kt::stags_plate(2, 1).ok);
  // The false argument clears the force flag of component 2, so 0.5 is a displacement and not a
  // pressure.
  load_every_face(2, 0.5f, false);
  const Deck d = model_deck(kt::stags_run());
  // The unsupported condition does not fail the deck: the result is still 1, and only the printed
  // message tells of the omission.
  ASSERT_EQ(d.result, 1);
  EXPECT_EQ(count_with(d.text, "(U-3)"), 0);
  EXPECT_NE(d.out.find("Error relates to: at least one component is specified nonzero "
                       "displacement"),
            std::string::npos);
}

TEST_F(AitStagsDeck, RivetPatternsAndSpringTables) {
  struct Case {
    int option;
    bool pattern_springs;  // H-1 adds the pattern nodes
  };
  // Options 0 and 1 give each pattern node a spring element of its own. Option 2 adds no such
  // springs and writes U-8a records instead, with their number reported in U-1.
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE(c.option);
    const kt::StagsRivets rv = kt::stags_riveted_plate(1);
    ASSERT_TRUE(rv.plate.ok);
    DgbRunSTAGS run = kt::stags_run();
    run.rivet_pattern = 1;
    run.rivet_ptn_opt = c.option;
    const Deck d = model_deck(run);
    ASSERT_EQ(d.result, 1);
    // These counts are read after the deck has been written, because writing it builds the rivet
    // model. Requiring a positive pattern count matters: with 0 pattern nodes the H-1 record would
    // look the same with and without pattern springs.
    int springs = 0, pattern = 0, least = 0;
    AitGetNumSpringElements(&springs);
    AitGetTotalRivetPatternNds(&pattern);
    AitGetNumLeastSquare(&least);
    ASSERT_EQ(springs, 6);
    ASSERT_GT(pattern, 0);
    char h1[96];
    // The second field counts spring elements: the 6 rivet springs plus the pattern nodes under
    // options 0 and 1, and the 6 alone under option 2. The last count is the plate's 24 shell
    // elements.
    std::snprintf(h1, sizeof h1, "%4d, %4d, %4d, %4d, %4d, 0, 0  $ (H-1) Element unit summary.",
                  ait_num_nodes, springs + (c.pattern_springs ? pattern : 0), 0, 0, 24);
    EXPECT_EQ(kt::stags_records(d.text, "(H-1)"), std::vector<std::string>{h1});
    // One rivet configuration: six tables, B-3 counts them.
    EXPECT_NE(d.text.find("  2, 0,   2, 0,     6  $ (B-3)"), std::string::npos);
    EXPECT_EQ(count_with(d.text, "(I-4A)"), 6);
    EXPECT_EQ(count_with(d.text, "1.000000e-03, 2.000000e-03, 3.000000e-03 $ (I-4B)"), 6);
    // Every rivet spring names the six tables of its configuration.
    EXPECT_EQ(count_with(d.text, "130 /     1     2     3     4     5     6 2 3 2 3 2 3 $ (T-1C)"),
              6);
    // Option 0 writes pattern springs with a stiffness directly in T-1B, while option 1 writes
    // T-1C records that refer to tables 1 to 6. Under option 2 the T-1C text is searched for too
    // and must not turn up.
    const int pattern_records =
        c.option == 0 ? count_with(d.text, "120 / 1.0e6 $ (T-1B)")
                      : count_with(d.text, "1  2  3  4  5  6  3 3 3 3 3 3 $ (T-1C)");
    EXPECT_EQ(pattern_records, c.pattern_springs ? pattern : 0);
    if (c.option == 2) {
      char u1[64];
      std::snprintf(u1, sizeof u1, "1, 0, 0, 0, 0, 0, %5d  $ (U-1)", least);
      EXPECT_EQ(kt::stags_records(d.text, "(U-1)"), std::vector<std::string>{u1});
      EXPECT_EQ(count_with(d.text, "(U-8a)"), 12);  // each rivet and its lower node
    } else {
      EXPECT_EQ(kt::stags_records(d.text, "(U-1)"), std::vector<std::string>{"1, 0, 0  $ (U-1)"});
      EXPECT_EQ(count_with(d.text, "(U-8"), 0);
    }
    TearDown();
    SetUp();
  }
}

// Two plates whose rivets use different springs: a configuration each, in
// the order their first rivet nodes come (the second plate's here), six
// tables each, and every rivet names the six tables of its own spring
// (the second spring: stresses 1e3 and types 3 2 3 2 3 2).
TEST_F(AitStagsDeck, SecondRivetConfigurationHasTablesSevenToTwelve) {
  ASSERT_TRUE(kt::stags_two_rivet_configurations().plate.ok);
  const Deck d = model_deck(kt::stags_run());
  ASSERT_EQ(d.result, 1) << d.out;
  const std::vector<std::string> b3 = kt::stags_records(d.text, "(B-3)");
  ASSERT_EQ(b3.size(), 1u);
  EXPECT_NE(b3[0].find(",    12  $ (B-3)"), std::string::npos) << b3[0];
  const std::vector<std::string> heads = kt::stags_records(d.text, "(I-4A)");
  const std::vector<std::string> stresses = kt::stags_records(d.text, "(I-4D)");
  ASSERT_EQ(heads.size(), 12u);
  ASSERT_EQ(stresses.size(), 12u);
  // Tables are numbered from 1 and the record lists from 0, hence t - 1. Tables 1 to 6 carry the
  // stresses starting at 1e3 and tables 7 to 12 those starting at 1e2, so the change at t = 7
  // shows where the second configuration begins.
  for (int t = 1; t <= 12; ++t) {
    char head[48];
    std::snprintf(head, sizeof head, " %5d,   3, 1  $ (I-4A) ", t);
    EXPECT_EQ(heads[size_t(t - 1)], head);
    EXPECT_EQ(stresses[size_t(t - 1)], t <= 6 ? "1.000000e+03, 2.000000e+03, 3.000000e+03 $ (I-4D)"
                                              : "1.000000e+02, 2.000000e+02, 3.000000e+02 $ (I-4D)")
        << t;
  }
  EXPECT_EQ(count_with(d.text, "130 /     1     2     3     4     5     6 3 2 3 2 3 2 $ (T-1C)"),
            6);
  EXPECT_EQ(count_with(d.text, "130 /     7     8     9    10    11    12 2 3 2 3 2 3 $ (T-1C)"),
            6);
  // Six records for each configuration add up to 12, so no rivet spring names a mixture of the two
  // groups of tables.
  EXPECT_EQ(count_with(d.text, "(T-1C)"), 12);
}

TEST_F(AitStagsDeck, StiffRivetSpringsCarryTheirScale) {
  const kt::StagsRivets rv = kt::stags_riveted_plate(0);
  ASSERT_TRUE(rv.plate.ok);
  const Deck d = model_deck(kt::stags_run());
  ASSERT_EQ(d.result, 1);
  const std::vector<std::string> t1b = kt::stags_records(d.text, "(T-1B)");
  ASSERT_EQ(t1b.size(), 6u);
  for (const std::string& l : t1b) {
    int node = 0, conn = 0;
    // The first two numbers of a T-1B record are the spring's own node and the node it connects
    // to. The first is used to ask the analysis model for the partner, which must equal the
    // second.
    ASSERT_EQ(std::sscanf(l.c_str(), "%d %d", &node, &conn), 2) << l;
    EXPECT_EQ(AitNodeRivetOpt(node), 2);
    int want = 0;
    AitGetSpringConnNode(node, &want);
    EXPECT_EQ(conn, want);
    EXPECT_NE(l.find("  1  120 / 2.500000e+00 $ (T-1B)"), std::string::npos) << l;
  }
  // These springs are described by a single scale, so the deck holds neither table references nor
  // tables.
  EXPECT_EQ(count_with(d.text, "(T-1C)"), 0);
  EXPECT_EQ(count_with(d.text, "(I-4A)"), 0);
}

// Released node sets: extra nodes numbered after the analysis nodes, the
// elements of the set's faces rewired to them, and their G records.
TEST_F(AitStagsDeck, NodeSetsAddExtraNodesAndTheirRecords) {
  ASSERT_TRUE(kt::stags_plate(2, 1).ok);
  // The mesh is numbered once ahead of the decks because the sets are picked by mesh vertex and
  // mesh face, and the expected records need the node number of the chosen vertex.
  AitSetGblAnalParams(0, 2);
  ASSERT_EQ(AitSTAGInitialize(aitGET), 1);
  AitSTAGDone();
  // The middle vertex on y = 0, and the mesh face at x 0..0.5.
  Vertex* mid = nullptr;
  for (Vertex* v : kt::ait_mesh_vertices()) {
    const GeoPoint p = kt::ait_xyz(v);
    // Exact comparison works here because 0.5 and 0 have exact float values.
    if (p.x == 0.5f && p.y == 0.0f) mid = v;
  }
  ASSERT_NE(mid, nullptr);
  const int master = kt::ait_vertex_node(mid);
  Face* left = nullptr;
  for (Face* f : kt::ait_mesh_faces())
    if (AitGetMSHFace(kt::ait_face_elem(f)) == f && kt::ait_face_elem(f) == 1) left = f;
  ASSERT_NE(left, nullptr);
  // The sets below hold pointers to this vertex record and to the face record after it, so both
  // must outlive every deck written from them.
  VtData vt{mid, 0};
  FaceData face{left, 0};

  struct Case {
    const char* name;
    STAGSInpData sets;
    std::vector<std::string> records;  // whole lines that must be present
  };
  STAGSInpData free_set{};
  free_set.free = 1;
  free_set.num_free_vts = 1;
  free_set.vt_free_data = &vt;
  free_set.num_free_faces = 1;
  free_set.free_face_data = &face;
  STAGSInpData master_set{};
  master_set.master_slave = 1;
  master_set.num_master_vts = 1;
  master_set.vt_master_data = &vt;
  master_set.num_slave_faces = 1;
  master_set.slave_face_data = &face;
  STAGSInpData crack_set{};
  crack_set.crack = 1;
  crack_set.num_crack_vts = 1;
  crack_set.vt_crack_data = &vt;
  crack_set.num_faces_oneside = 1;
  crack_set.face_crack_data = &face;
  crack_set.close = 1;
  crack_set.num_close_vts = 1;
  crack_set.vt_close_data = &vt;
  char g2[64], g6[64];
  // The plate has 6 analysis nodes, so the one extra node is number 7. It is paired with the
  // master's number in the expected G-2 and G-6 records.
  std::snprintf(g2, sizeof g2, "1, %4d, 0, 0, 1, %4d, 0, 0 $ (G-2)", master, 7);
  std::snprintf(g6, sizeof g6, "0 1 %d %d 1 0 1 7 7 1 0 $(G-6) ", master, master);
  // The kinds of set show up in B-2: the free set leaves it as for a plain plate, master and slave
  // put a 1 in the fifth field, and the crack kept closed puts a 1 in the ninth.
  const Case cases[] = {
      {"free", free_set, {"0, 1, 0, 0, 0, 0, 0, 0, 0  $ (B-2)"}},
      {"master-slave", master_set, {"0, 1, 0, 0, 1, 0, 0, 0, 0  $ (B-2)", g2}},
      {"crack kept closed",
       crack_set,
       {"0, 1, 0, 0, 0, 0, 0, 0, 1  $ (B-2)", "1 1 0 0 6.0 0 $(G-5) ", g6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Deck d = model_deck(kt::stags_run(), &c.sets);
    ASSERT_EQ(d.result, 1);
    const std::vector<std::string> lines = kt::stags_lines(d.text);
    for (const std::string& want : c.records)
      EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want;
    EXPECT_EQ(kt::stags_records(d.text, "(H-1)"),
              std::vector<std::string>{
                  "   7,    0,    0,    0,    2, 0, 0  $ (H-1) Element unit summary."});
    // The extra node 7 stands where its master stands.
    const std::vector<std::string> pts = kt::stags_records(d.text, "$ (S-1)");
    ASSERT_EQ(pts.size(), 7u);
    // Forty characters cover the number, the three zeros and the x and y coordinates; the rest of
    // the record is not compared.
    EXPECT_EQ(pts[6].substr(0, 40), "   7, 0 0 0, 5.0000000e-01 0.0000000e+00");
    // The element on the set's face uses the extra node, the other the master.
    const std::vector<std::string> el = kt::stags_records(d.text, "(T-4A)");
    ASSERT_EQ(el.size(), 2u);
    auto nodes_of = [](const std::string& l) {
      int n[4] = {};
      std::sscanf(l.c_str(), "%d %d %d %d", &n[0], &n[1], &n[2], &n[3]);
      return std::vector<int>(n, n + 4);
    };
    const std::vector<int> a = nodes_of(el[0]), b = nodes_of(el[1]);
    // Both elements met at the middle vertex. After the rewiring exactly one reference is to node
    // 7 and one to the master. Summing over the two records makes the check independent of which
    // element is written first.
    EXPECT_EQ(std::count(a.begin(), a.end(), 7) + std::count(b.begin(), b.end(), 7), 1);
    EXPECT_EQ(std::count(a.begin(), a.end(), master) + std::count(b.begin(), b.end(), master), 1);
  }
}

TEST_F(AitStagsDeck, SymmetricCrackWritesTheEquivalenceFile) {
  ASSERT_TRUE(kt::stags_plate(2, 1).ok);
  AitSetGblAnalParams(0, 2);
  ASSERT_EQ(AitSTAGInitialize(aitGET), 1);
  AitSTAGDone();
  std::vector<Vertex*> vts = kt::ait_mesh_vertices();
  // The vertices on y = 0 are kept in walk order, and the extra nodes 7, 8 and 9 are expected in
  // that same order in the equivalence file.
  std::vector<VtData> set;
  for (Vertex* v : vts)
    if (kt::ait_xyz(v).y == 0.0f) set.push_back({v, 0});
  ASSERT_EQ(set.size(), 3u);
  STAGSInpData sets{};
  sets.symcrack = 1;
  sets.num_scrk_vts = 3;
  sets.vt_scrk_data = set.data();
  kt::TempDir dir;
  // The deck's name is a path in a temporary directory because the equivalence file is written
  // next to it, under that name with .equiv.cplr added.
  const std::string model = dir.file("sym");
  const Deck d = model_deck(kt::stags_run(), &sets, model.c_str());
  ASSERT_EQ(d.result, 1);
  EXPECT_EQ(count_with(d.text, "1 3 0 0 6.0 0 $(G-5) "), 1);
  EXPECT_EQ(count_with(d.text, "$(G-6)"), 3);
  EXPECT_EQ(count_with(d.text, "3 1 "), 3);  // open/close code 3 of a symmetric crack
  std::string eq = kt::read_file(model + ".equiv.cplr");
  // The expected file starts with the number of pairs, followed by a line per vertex with its
  // analysis node, two spaces, its extra node and a trailing space; a first vertex with node 1
  // would give "1  7 ".
  std::string want = "3\n";
  for (int i = 0; i < 3; ++i)
    want += std::to_string(kt::ait_vertex_node(set[size_t(i)].vt)) + "  " + std::to_string(7 + i) +
            " \n";
  EXPECT_EQ(eq, want);
  // An equivalence file that cannot be written fails the deck.
  const Deck bad = model_deck(kt::stags_run(), &sets, (dir.path() + "/no/such/dir/sym").c_str());
  EXPECT_EQ(bad.result, 0);
  EXPECT_NE(bad.out.find("WARNING: Failed to write equivalent file for sym. crack.\n"),
            std::string::npos);
}

TEST_F(AitStagsDeck, CrackSetAndSymmetricCrackSetCannotBeCombined) {
  ASSERT_TRUE(kt::stags_plate(2, 1).ok);
  // The same vertex is put in both sets; the refusal is for having both kinds at once, and it
  // comes before any deck text is produced.
  VtData vt{kt::ait_mesh_vertices()[0], 0};
  STAGSInpData sets{};
  sets.crack = 1;
  sets.num_crack_vts = 1;
  sets.vt_crack_data = &vt;
  sets.symcrack = 1;
  sets.num_scrk_vts = 1;
  sets.vt_scrk_data = &vt;
  const Deck d = model_deck(kt::stags_run(), &sets);
  EXPECT_EQ(d.result, 0);
  EXPECT_EQ(d.text, "");
  EXPECT_EQ(d.out,
            "WARNING: Failed to define the stags-model.\n"
            "Special Crack cannot combined with regular cracks.\n");
}

TEST(AitStagsChecks, ParamsAreAnalysisTypeZeroAndElementType410) {
  int anal_type = -1, elem_type = -1;
  GetSTAGSParams(&anal_type, &elem_type);
  EXPECT_EQ(anal_type, 0);
  EXPECT_EQ(elem_type, 410);
}

TEST(AitStagsChecks, ConditionChecksRefuseARecordOfAnotherLength) {
  // Only component 0 is a force and non-zero; the zeroed record leaves the other five kinematic
  // with no value. That is why the checks for one kinematic component and for non-zero values
  // answer 1, and those for all kinematic and all force answer 0.
  aitBC bc{};
  bc.num_comp = 6;
  bc.force[0] = aitTrue;
  bc.non_zero[0] = aitTrue;
  struct Case {
    const char* name;
    int (*check)(const aitBC*, int);
    int six;  // answer for the record as it is
  };
  const Case cases[] = {{"NonZero", ChkBCNonZero, 1},   {"NonZeroTr", ChkBCNonZeroTr, 1},
                        {"AllKin", ChkBCAllKin, 0},     {"OneKin", ChkBCOneKin, 1},
                        {"AllForce", ChkBCAllForce, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.check(&bc, 6), c.six) << c.name;
    testing::internal::CaptureStdout();
    // Asking for 3 components of a record of 6 answers 0 even where the right length gave 1.
    // AllKin and AllForce answer 0 in both cases, so for them only the printed message shows the
    // refusal.
    EXPECT_EQ(c.check(&bc, 3), 0) << c.name;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Error relates to: number of components in ait_bc != num specified for "
                       "check"),
              std::string::npos)
        << c.name;
  }
}

}  // namespace
