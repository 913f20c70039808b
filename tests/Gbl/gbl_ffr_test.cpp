// Finite-element results files (".ffr") read back: the record forms and
// their refusals, the response set over the FE mesh (boxes, crack-face
// elements, later load cases), the analysis model's node responses and the
// menu commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Ait/ait_cond.h"
#include "Ait/ait_query.h"
#include "Gas/gas.h"
#include "Gbl/gbl_abaqus.h"
#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_ffr.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_testing.h"
#include "Pos/resp_codes.h"
#include "Red/red.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Ugn/ugn_filebox.h"
#include "support/abaqus_fil.h"
#include "support/fem_models.h"
#include "support/tmpdir.h"

namespace {

// ---------------------------------------------------------------------------
// The record forms, on a table of three nodes.

struct ReadCase {
  const char* what;
  const char* text;
  // Expected return of gbl_fem_read_results. With 1 the rows are compared node by node; with 0
  // they stay empty and must not be indexed.
  int result;
  std::vector<std::vector<float>> rows;  // per node: dx dy dz temp sxx syy szz sxy sxz syz
  const char* out;                       // text expected in standard output ("" none at all)
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label in place of the
// raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

// Flattens a record in the order the rows use. A change of order here has to be made in every row
// of the cases as well.
std::vector<float> row(const FemNodeResultRec& r) {
  return {r.dx, r.dy, r.dz, r.temp, r.sxx, r.syy, r.szz, r.sxy, r.sxz, r.syz};
}

// The row of a node that no accepted record has written to.
const std::vector<float> Z(10, 0.0f);

class FfrRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FfrRead, RecordsStoredOrRefused) {
  const ReadCase& c = GetParam();
  kt::TempDir dir;
  const std::string path = dir.write("r.ffr", c.text);
  FILE* fp = std::fopen(path.c_str(), "r");
  ASSERT_NE(fp, nullptr);
  // The reader takes its bound for node ids from this global, so it must match the size of the
  // table below. The old value goes back before the first check that follows, so a failed case
  // can't leave 3 behind for later tests.
  const int saved = num_global_nodes;
  num_global_nodes = 3;
  // The records start at zero, so a node without a line in the text compares equal to Z.
  std::vector<FemNodeResultRec> t(3, FemNodeResultRec{});
  testing::internal::CaptureStdout();
  const int r = gbl_fem_read_results(fp, t.data(), "r.ffr");
  const std::string out = testing::internal::GetCapturedStdout();
  num_global_nodes = saved;
  std::fclose(fp);
  EXPECT_EQ(r, c.result) << out;
  // Silence needs a branch of its own: searching for an empty text succeeds in any output, so the
  // find below would let unexpected messages pass.
  if (std::string(c.out).empty())
    EXPECT_EQ(out, "");
  else
    EXPECT_NE(out.find(c.out), std::string::npos) << out;
  if (c.result == 1) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(row(t[std::size_t(i)]), c.rows[std::size_t(i)]) << i;
  }
}

// Node ids count from 0, so with three nodes 2 is the last valid id and 3 the first one past the
// end. In the mixed case node 0 first gets 1.5 -2 300, then 4 5 6 from its second D line; the
// stresses of node 1 land in places 4 to 9 and the temperature of node 2 in place 3. The suite
// names its cases by index because the labels hold spaces and punctuation, which test names can't.
INSTANTIATE_TEST_SUITE_P(
    Forms, FfrRead,
    ::testing::Values(
        ReadCase{"empty file: zeros", "", 1, {Z, Z, Z}, ""},
        ReadCase{"D S T mixed, later overwrites, extra values ignored",
                 "S 1 1 2 3 4 5 6\nD 0 1.5 -2 3e2 9 9 9\nT 2 7\nD 0 4 5 6\n", 1,
                 {{4, 5, 6, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 2, 3, 4, 5, 6},
                  {0, 0, 0, 7, 0, 0, 0, 0, 0, 0}},
                 ""},
        ReadCase{"D at the node count skipped silently", "D 3 1 1 1\nD 2 1 1 1\n", 1,
                 {Z, Z, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0}}, ""},
        ReadCase{"negative D skipped silently", "D -1 1 1 1\n", 1, {Z, Z, Z}, ""},
        ReadCase{"S at the node count: message, skipped", "S 3 1 2 3 4 5 6\n", 1, {Z, Z, Z},
                 "node id in .dsp file is beyond range for model"},
        ReadCase{"negative T: message, skipped", "T -1 5\n", 1, {Z, Z, Z},
                 "node id in .dsp file is beyond range for model"},
        ReadCase{"plain form from a first plain line", "2 1 2 3\n0 4 5 6\n", 1,
                 {{4, 5, 6, 0, 0, 0, 0, 0, 0, 0}, Z, {1, 2, 3, 0, 0, 0, 0, 0, 0, 0}}, ""},
        ReadCase{"plain node at the count fails", "0 1 2 3\n3 1 2 3\n", 0, {}, "r.ffr, line 2"},
        ReadCase{"a plain line later makes the D lines unreadable", "D 0 1 2 3\n1 4 5 6\n", 0, {},
                 "r.ffr, line 1"},
        ReadCase{"D with a field that does not convert", "D 0 1 x 3\n", 0, {}, "r.ffr, line 1"},
        ReadCase{"S with too few stresses", "D 0 1 2 3\nS 1 1 2 3\n", 0, {}, "r.ffr, line 2"},
        ReadCase{"T without a value", "T 1\n", 0, {}, "r.ffr, line 1"},
        ReadCase{"lower case tag is a plain line", "d 0 1 2 3\n", 0, {}, "r.ffr, line 1"}),
    [](const testing::TestParamInfo<ReadCase>& i) { return "case" + std::to_string(i.index); });

// ---------------------------------------------------------------------------
// Whole reads on the 2 x 2 x 2 quadratic bricks of the box [0, 2]^3.

class FfrModel : public kt::GblTest {
 protected:
  void SetUp() override {
    kt::GblTest::SetUp();
    gbl_kalvreset();
    gas_InitMSH();
    F = kt::fem_meshed_boxes({{{0, 0, 0}, {2, 2, 2}, {2, 2, 2}}}, kt::FemSolid::Brick);
    ASSERT_TRUE(F.ok);
    gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
    // The model as saved: reads build the FE data once and keep them.
    gbl_kalvcurr(CLR_CHANGES_MADE, 0, 0);
    // The FE tables must exist before the first read, since field() takes its node count and
    // coordinates from them to write the text.
    ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
  }
  void TearDown() override {
    // The file name outlives the fixture object, so it is cleared here; otherwise a later command
    // would find the name of a file in a removed directory.
    UgnSetFileBoxName(nullptr);
    gbl_fem_done();
    gas_InitMSH();
    kt::GblTest::TearDown();
  }
  // Reads text as the results of load case lc; stdout is kept in out.
  int read(const std::string& text, int lc, const char* name = "cube.ffr") {
    const std::string path = dir.write(name, text);
    FILE* fp = std::fopen(path.c_str(), "r");
    EXPECT_NE(fp, nullptr);
    testing::internal::CaptureStdout();
    // The path goes in beside the open stream because a successful read records it as the analysis
    // file name, which anal_file() hands back.
    const int r = gbl_input_fem_results(path.c_str(), fp, lc, 0);
    out = testing::internal::GetCapturedStdout();
    std::fclose(fp);
    return r;
  }
  // "D n ..." for every FE node with u = (x, 2y, -z) and stresses.
  static std::string field() {
    std::string s;
    char line[200];
    for (int i = 0; i < num_global_nodes; ++i) {
      const FemNode& n = global_nodes[i];
      // A node at (1, 2, 1) gets displacements 1 4 -1, stresses 2 0 0 1 0 0 and temperature 101.
      // The three displacements scale the coordinates differently, so swapped components or
      // mixed-up nodes show in the checks.
      std::snprintf(line, sizeof line, "D %d %g %g %g\nS %d 2 0 0 1 0 0\nT %d %g\n", i, n.x,
                    2 * n.y, -n.z, i, i, n.x + 100);
      s += line;
    }
    return s;
  }
  static std::string anal_file() {
    char buf[80] = {};
    gbl_kalvcurr(GET_ANAL_FILENAME, reinterpret_cast<intptr_t>(buf), 0);
    return buf;
  }
  // The MSH face whose corners all lie in the plane x = x0.
  static Face* msh_face_at_x(float x0) {
    // The face walk runs over the current model. MSH is made current just for the search, and the
    // pop at the end gives the caller its own model back.
    redPushModel();
    red_setmodel(MSH_MODEL);
    Face* found = nullptr;
    for (void* p = red_g_b(FIRST, FACE); p && !found; p = red_g_b(NEXT, FACE)) {
      auto* f = static_cast<Face*>(p);
      int nv = 0;
      red_g_nvf(f, &nv);
      // At least one place is reserved so that data() points at real storage even for a face
      // without vertices. Such a face is not chosen, because "on" then starts false.
      std::vector<Vertex*> vs(std::size_t(nv > 0 ? nv : 1));
      red_g_vflist(f, vs.data(), nv);
      bool on = nv > 0;
      for (int i = 0; i < nv; ++i) {
        float xyz[3] = {0, 0, 0};
        sas_vertex(GET_XYZ, sas_w(vs[std::size_t(i)]->a_ptr), sas_w(xyz));
        if (std::fabs(xyz[0] - x0) > 1e-6f) on = false;
      }
      if (on) found = f;
    }
    redPopModel();
    return found;
  }

  kt::FemModel F;
  kt::TempDir dir;
  // Overwritten by each call of read(), so it has to be looked at before the next one.
  std::string out;
};

TEST_F(FfrModel, ValuesReachTheResponseSetAndTheAnalysisNodes) {
  ASSERT_EQ(read(field(), 0), 1) << out;
  elcHandle* m = nullptr;
  ASSERT_EQ(gbl_fem_get_mrp(&m), 1);
  EXPECT_EQ(gbl_fem_mrp_exists(), 1);
  ASSERT_EQ(m->num_nodes, num_global_nodes);
  // Two bricks along each axis give 3 * 3 * 3 = 27 corners. Each direction has 2 * 3 * 3 = 18
  // element edges, so the three directions add 54 mid-side nodes.
  EXPECT_EQ(num_global_nodes, 81);  // quadratic: 27 corners, 54 mid-side nodes
  EXPECT_EQ(m->num_elems, 8);
  EXPECT_EQ(m->num_fvs_per_node, 4);
  EXPECT_EQ(std::vector<int>(m->node_resp_code, m->node_resp_code + 4),
            (std::vector<int>{DISPL_X, DISPL_Y, DISPL_Z, TEMPERATURE}));
  EXPECT_EQ(m->num_crk_elems, 0);
  EXPECT_EQ(m->kdtree_created, 1);
  for (int i = 0; i < m->num_nodes; ++i) {
    const FemNode& n = global_nodes[i];
    const float* v = m->node_resp[i].resp_value;
    ASSERT_EQ(m->node_resp[i].real_resp, 1);
    ASSERT_FLOAT_EQ(v[0], n.x);
    ASSERT_FLOAT_EQ(v[1], 2 * n.y);
    ASSERT_FLOAT_EQ(v[2], -n.z);
    ASSERT_FLOAT_EQ(v[3], n.x + 100);
  }
  // Boxes: every brick spans one unit cube.
  for (int e = 0; e < m->num_elems; ++e) {
    const elcElemInfo& el = m->elem_info[e];
    // Element numbers start at 1, while the places in elem_info start at 0.
    EXPECT_EQ(el.elem_num, e + 1);
    EXPECT_EQ(el.num_nodes, 20);
    // Comparing extents and not positions keeps the check independent of the order of the
    // elements. It also shows that the boxes are stored without a margin.
    EXPECT_FLOAT_EQ(el.max.x - el.min.x, 1);
    EXPECT_FLOAT_EQ(el.max.y - el.min.y, 1);
    EXPECT_FLOAT_EQ(el.max.z - el.min.z, 1);
  }

  // Analysis nodes: displacements, stresses and principal stresses of
  // (xx 2, xy 1): 1 +- sqrt 2 and 0, the largest as SIGMA_1.
  int type = -1;
  gbl_kalvcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(anal_file(), dir.file("cube.ffr"));
  // Without this check an empty map would let the loop below pass without testing anything.
  ASSERT_GT(fem_node_cnt, 0);
  int n_ait = 0;
  AitGetNumNodes(&n_ait);
  EXPECT_EQ(fem_node_cnt, n_ait);
  for (int i = 0; i < fem_node_cnt; ++i) {
    const FemAitNodeMapRec& map = fem_ait_node_map[i];
    ASSERT_GE(map.fem_node, 0);
    // The analysis model numbers its nodes on its own, so expected values come from the FE node
    // named by the map, not from the loop index.
    const FemNode& n = global_nodes[map.fem_node];
    float* v = nullptr;
    int* code = nullptr;
    ASSERT_EQ(AitGetNodeResponse(map.ait_node, &v, &code), AIT_OK);
    EXPECT_FLOAT_EQ(v[0], n.x);
    EXPECT_FLOAT_EQ(v[2], -n.z);
    EXPECT_FLOAT_EQ(v[3], 0);
    EXPECT_FLOAT_EQ(v[6], 2);
    EXPECT_FLOAT_EQ(v[9], 1);
    // In the xy plane the mean stress is (2 + 0) / 2 = 1 and the radius sqrt(1 * 1 + 1 * 1) = sqrt
    // 2, which gives about 2.414 and -0.414. The zero zz stress lies between them, so it takes the
    // middle place.
    EXPECT_NEAR(v[12], 1 + std::sqrt(2.0), 1e-5);
    EXPECT_NEAR(v[13], 0, 1e-5);
    EXPECT_NEAR(v[14], 1 - std::sqrt(2.0), 1e-5);
    EXPECT_FLOAT_EQ(v[15], n.x + 100);
    // The vertex of the analysis node is the FE node's mesh vertex.
    EXPECT_EQ(map.vt->cnt, n.ent_id);
  }
}

TEST_F(FfrModel, LaterLoadCaseKeepsTheMeshAndRefreshesTheValues) {
  ASSERT_EQ(read(field(), 0), 1) << out;
  elcHandle* m0 = nullptr;
  gbl_fem_get_mrp(&m0);
  // These pointers are kept to compare identity: a later load case has to reuse the same elements,
  // search tree and node map, not build equal copies.
  elcElemInfo* elems = m0->elem_info;
  KDTreeEntry* tree = m0->kdtree;
  FemAitNodeMapRec* map = fem_ait_node_map;
  ASSERT_EQ(read("D 0 7 8 9\n", 1, "lc2.ffr"), 1) << out;
  elcHandle* m1 = nullptr;
  gbl_fem_get_mrp(&m1);
  EXPECT_EQ(m1, m0);
  EXPECT_EQ(m1->elem_info, elems);
  EXPECT_EQ(m1->kdtree, tree);
  EXPECT_EQ(fem_ait_node_map, map);
  EXPECT_FLOAT_EQ(m1->node_resp[0].resp_value[0], 7);
  EXPECT_FLOAT_EQ(m1->node_resp[1].resp_value[0], 0);  // not in this file: 0
  EXPECT_EQ(anal_file(), dir.file("lc2.ffr"));
  // Load case 0 again builds a fresh set.
  ASSERT_EQ(read("D 0 1 1 1\n", 0), 1) << out;
  // The set is reached through the global here, because m0 and m1 may point at the one just
  // replaced.
  EXPECT_FLOAT_EQ(fem_dsp_mrp->node_resp[0].resp_value[0], 1);
}

TEST_F(FfrModel, FaceOnTheSecondCrackSideFlagsItsElement) {
  Face* side2 = msh_face_at_x(0);
  Face* side1 = msh_face_at_x(2);
  ASSERT_NE(side2, nullptr);
  ASSERT_NE(side1, nullptr);
  // The sides have to be marked before the read, since the crack elements are worked out from the
  // faces while the response set is built.
  sas_SetDSface(side2, sOther);
  sas_SetDSface(side1, sMain);
  ASSERT_EQ(read("", 0), 1) << out;
  elcHandle* m = fem_dsp_mrp;
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->num_crk_elems, 2);
  std::vector<int> flags(m->crk_elem_flags, m->crk_elem_flags + 2);
  // Sorted so that the check doesn't depend on the order in which the two elements were found.
  std::sort(flags.begin(), flags.end());
  EXPECT_EQ(flags, (std::vector<int>{3, 4}));
  // crk_elems and crk_elem_flags run in parallel, and the entries of crk_elems index elem_info.
  // Flag 4 must belong to the element touching x = 0, marked sOther, and flag 3 to the one
  // touching x = 2, marked sMain.
  for (int k = 0; k < 2; ++k) {
    const elcElemInfo& el = m->elem_info[m->crk_elems[k]];
    if (m->crk_elem_flags[k] == 4)
      EXPECT_FLOAT_EQ(el.min.x, 0);
    else
      EXPECT_FLOAT_EQ(el.max.x, 2);
  }
}

TEST_F(FfrModel, FailedReadLeavesEverythingAsItWas) {
  ASSERT_EQ(read(field(), 0), 1) << out;
  elcHandle* m0 = fem_dsp_mrp;
  // Node 5 is watched because the first line of both bad texts is well formed and names it. Values
  // stored before the whole file had been accepted would show up here.
  const float before = m0->node_resp[5].resp_value[0];
  float* v = nullptr;
  int* code = nullptr;
  ASSERT_EQ(AitGetNodeResponse(fem_ait_node_map[3].ait_node, &v, &code), AIT_OK);
  const float ait_before = v[0];
  for (const char* bad : {"D 5 1 1 1\nD 6 zz 1 1\n", "5 1 1 1\n999 1 1 1\n"}) {
    // Case 0 builds a new response set and a later case refreshes the existing one, so a failure
    // has to be harmless on both ways.
    for (int lc : {0, 1}) {
      EXPECT_EQ(read(bad, lc, "bad.ffr"), 0) << bad;
      EXPECT_NE(out.find("bad.ffr, line 2"), std::string::npos) << out;
      EXPECT_EQ(fem_dsp_mrp, m0);
      EXPECT_FLOAT_EQ(fem_dsp_mrp->node_resp[5].resp_value[0], before);
      EXPECT_EQ(anal_file(), dir.file("cube.ffr"));
      ASSERT_EQ(AitGetNodeResponse(fem_ait_node_map[3].ait_node, &v, &code), AIT_OK);
      EXPECT_FLOAT_EQ(v[0], ait_before);
    }
  }
}

TEST_F(FfrModel, ChangedModelIsBuiltAgainBeforeTheRead) {
  ASSERT_EQ(read(field(), 0), 1) << out;
  // Undoes the saved state that SetUp declared, so the read can't rely on the FE data already
  // built.
  gbl_kalvcurr(SET_CHANGES_MADE, 0, 0);
  ASSERT_EQ(read("D 0 1 2 3\n", 0), 1) << out;
  EXPECT_EQ(gbl_fem_initialized, 1);
  EXPECT_FLOAT_EQ(fem_dsp_mrp->node_resp[0].resp_value[2], 3);
}

TEST_F(FfrModel, AbaqusSolidCommandsOnTheCube) {
  // The input file: the neutral file written beside it, then converted.
  UgnSetFileBoxName(dir.file("cube.inp").c_str());
  ASSERT_EQ(write_abaqusSOLIDinp(), 1);
  const std::string fem = kt::read_file(dir.file("cube.fem"));
  const std::string inp = kt::read_file(dir.file("cube.inp"));
  EXPECT_NE(fem.find("#CNT"), std::string::npos);
  EXPECT_NE(inp.find("** NUMBER OF NODES: 81\n** NUMBER OF ELEMENTS: 8\n"), std::string::npos) << inp;
  // The keyword is counted by searching on from one character past the last hit. The eight hits
  // match the eight bricks.
  std::size_t n = 0;
  for (std::size_t at = inp.find("TYPE=C3D20"); at != std::string::npos; at = inp.find("TYPE=C3D20", at + 1)) ++n;
  EXPECT_EQ(n, 8u);
  // Results: without a translation an old ".ffr" beside the ".fil" is not read.
  dir.write("cube.fil", "results\n");
  // This old file is valid on purpose: if the command fell back to it, the read would succeed and
  // fem_dsp_mrp would no longer be null.
  dir.write("cube.ffr", "D 0 5 5 5\n");
  UgnSetFileBoxName(dir.file("cube.fil").c_str());
  testing::internal::CaptureStdout();
  EXPECT_EQ(read_abaqusSOLIDfil(), 0);
  const std::string o = testing::internal::GetCapturedStdout();
  EXPECT_NE(o.find("could not be translated"), std::string::npos) << o;
  EXPECT_EQ(fem_dsp_mrp, nullptr);
  // A results file of every node is translated and read: FE node k is
  // the file's node k + 1.
  std::string recs;
  // The x displacement carries the node number, which exposes a shift by one: file node 5 holds
  // 0.005 and must arrive at FE node 4, and file node 81 at FE node 80.
  for (int n = 1; n <= 81; ++n) recs += kt::fil_node_record(101, n, {0.001 * n, -0.5, 0});
  dir.write("cube.fil", kt::fil_lines(recs));
  UgnSetFileBoxName(dir.file("cube.fil").c_str());
  testing::internal::CaptureStdout();
  const int solid = read_abaqusSOLIDfil();
  const std::string read = testing::internal::GetCapturedStdout();
  EXPECT_EQ(solid, 1) << read;
  ASSERT_NE(fem_dsp_mrp, nullptr) << read;
  EXPECT_FLOAT_EQ(fem_dsp_mrp->node_resp[4].resp_value[0], 0.005f);
  EXPECT_FLOAT_EQ(fem_dsp_mrp->node_resp[80].resp_value[1], -0.5f);
  // One naming a node past the model's is refused.
  dir.write("cube.fil", kt::fil_lines(kt::fil_node_record(101, 82, {1, 1, 1})));
  UgnSetFileBoxName(dir.file("cube.fil").c_str());
  testing::internal::CaptureStdout();
  EXPECT_EQ(read_abaqusSOLIDfil(), 0);
  const std::string past = testing::internal::GetCapturedStdout();
  EXPECT_NE(past.find("names nodes past the model's 81"), std::string::npos) << past;
}

TEST_F(FfrModel, AnalysisNodeWithoutAnFENodeIsReported) {
  // The vertex-to-node table emptied: no analysis node finds its FE node.
  HashGlobalCntFree(node_cnt_hash);
  // A fresh empty table replaces the freed one, so lookups still have a table to search and simply
  // find nothing.
  node_cnt_hash = NewHashGlobalCntTable();
  ASSERT_EQ(read(field(), 0), 1) << out;
  int n_ait = 0;
  AitGetNumNodes(&n_ait);
  ASSERT_GT(n_ait, 0);
  // An analysis node without a partner still gets its entry in the map, with -1 as its FE node.
  // Code that walks the map has to test for that before indexing global_nodes.
  EXPECT_EQ(fem_node_cnt, n_ait);
  EXPECT_NE(out.find("analysis node 1 has no FE node"), std::string::npos) << out;
  EXPECT_EQ(fem_ait_node_map[0].fem_node, -1);
  float* v = nullptr;
  int* code = nullptr;
  ASSERT_EQ(AitGetNodeResponse(1, &v, &code), AIT_OK);
  // field() gives every FE node an xx stress of 2, so a zero here can't have come from the file.
  EXPECT_FLOAT_EQ(v[6], 0);  // nothing stored for it
}

TEST_F(FfrModel, CommandsReportTheRead) {
  dir.write("good.ffr", "D 0 1 2 3\n");
  dir.write("bad.ffr", "D 0 1 2\n");
  // A null name is what the command sees when the file box is cancelled; it then returns 0, just
  // as it does for a failed read.
  UgnSetFileBoxName(nullptr);
  EXPECT_EQ(gbl_input_fem(), 0);  // cancelled
  UgnSetFileBoxName(dir.file("good.ffr").c_str());
  EXPECT_EQ(gbl_input_fem(), 1);
  EXPECT_FLOAT_EQ(fem_dsp_mrp->node_resp[0].resp_value[2], 3);
  UgnSetFileBoxName(dir.file("bad.ffr").c_str());
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_input_fem(), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("bad.ffr, line 1"), std::string::npos);
}

}  // namespace
