// The STAGS page commands: the node-set commands, "Write COUPLER File",
// "Read COUPLER response set", "Write Nodes File" and the side code of a
// crack node.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Ait/ait_analysis.h"
#include "Ait/ait_cplr.h"
#include "Dgb/dgb_runstags.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_stags.h"
#include "Gbl/gbl_state.h"
#include "Odcp/odc.h"
#include "Ugn/ugn_filebox.h"
#include "support/ait_models.h"
#include "support/geo_models.h"
#include "support/stags_models.h"
#include "support/tmpdir.h"

namespace {

// The set commands keep their picks in the global stags_inp_data, which outlives a test. The sets
// name vertices and faces of the model, so they are cleared before the base class tears down.
class GblStags : public kt::AitTest {
 protected:
  void TearDown() override {
    gbl_stags_clear_sets();
    kt::AitTest::TearDown();
  }
};

struct Outcome {
  // Starts at -1, which differs from both answers the commands give here, 0 and 1.
  int result = -1;
  std::string out;
};

// Runs f with standard output gathered, so that a test can compare both the answer and the printed
// text. GoogleTest allows one capture at a time, so f must not start another.
template <class F>
Outcome captured(F f) {
  Outcome o;
  testing::internal::CaptureStdout();
  o.result = f();
  o.out = testing::internal::GetCapturedStdout();
  return o;
}

// The dialog's answer is laid down before the command that asks for it. The local run lives until
// the command has returned, so the address handed over stays valid throughout.
Outcome establish() {
  const DgbRunSTAGS run = kt::stags_run();
  DgbSetRunSTAGSAnswer(1, &run);
  return captured([] { return gbl_establish_STAGS(); });
}

bool exists(const std::string& path) {
  FILE* fp = std::fopen(path.c_str(), "r");
  if (fp) std::fclose(fp);
  return fp != nullptr;
}

// The two collections hold bare pointers into the vectors of the same object. They are filled in
// last, because push_back may move the storage, and a copied Picks would still point into the
// original, so it is passed by reference.
struct Picks {
  std::vector<VtData> vts;
  std::vector<_FaceData> faces;
  gblVtCollection vc{};
  _gblFaceCollection fc{};
  Picks(const std::vector<Vertex*>& v, const std::vector<Face*>& f) {
    for (Vertex* x : v) vts.push_back({x, 3});
    for (Face* x : f) faces.push_back({x, 3});
    vc = {int(vts.size()), vts.data()};
    fc = {int(faces.size()), faces.data()};
  }
};

TEST_F(GblStags, RunningASetCommandAgainReplacesTheSet) {
  ASSERT_TRUE(kt::stags_plate(2, 1).ok);
  const std::vector<Vertex*> v = kt::ait_mesh_vertices();
  const std::vector<Face*> f = kt::ait_mesh_faces();
  ASSERT_GE(v.size(), 3u);
  ASSERT_EQ(f.size(), 2u);
  Picks first({v[0], v[1]}, {f[0]});
  Picks second({v[2]}, {f[1]});
  // The commands take different arguments, so each is wrapped in a lambda without captures, which
  // converts to a plain function pointer. The other members are addresses inside the global
  // record, so every check reads its current state; vts has a second level of pointer because a
  // run may put another array in place.
  struct Case {
    const char* name;
    int (*run)(Picks&);
    int* flag;
    int* count;
    VtData** vts;
  };
  STAGSInpData& s = stags_inp_data;
  const Case cases[] = {
      {"free", [](Picks& p) { return gbl_free_bef_estsh_STAGS(&p.vc, &p.fc); }, &s.free,
       &s.num_free_vts, &s.vt_free_data},
      {"master", [](Picks& p) { return gbl_master_bef_estsh_STAGS(&p.vc, &p.fc); },
       &s.master_slave, &s.num_master_vts, &s.vt_master_data},
      {"crack", [](Picks& p) { return gbl_crack_bef_estsh_STAGS(&p.vc, &p.fc); }, &s.crack,
       &s.num_crack_vts, &s.vt_crack_data},
      {"symmetric", [](Picks& p) { return gbl_scrk_bef_estsh_STAGS(&p.vc); }, &s.symcrack,
       &s.num_scrk_vts, &s.vt_scrk_data},
      {"close", [](Picks& p) { return gbl_closecrk_bef_estsh_STAGS(&p.vc); }, &s.close,
       &s.num_close_vts, &s.vt_close_data},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.run(first), 1);
    EXPECT_EQ(*c.flag, 1);
    ASSERT_EQ(*c.count, 2);
    EXPECT_EQ((*c.vts)[1].vt, v[1]);
    EXPECT_EQ((*c.vts)[1].v_type, 0);  // the level is not kept
    EXPECT_EQ(c.run(second), 1);
    // Two vertices were stored and one is given now: appending would make 3, replacing makes 1.
    ASSERT_EQ(*c.count, 1);
    EXPECT_EQ((*c.vts)[0].vt, v[2]);
  }
  // Only the free and crack commands have their face lists checked here. Both runs pass one face,
  // so the count rules out appending and f[1] shows that the second run's face is the one held.
  EXPECT_EQ(s.num_free_faces, 1);
  EXPECT_EQ(s.free_face_data[0].face, f[1]);
  EXPECT_EQ(s.num_faces_oneside, 1);
  EXPECT_EQ(s.face_crack_data[0].face, f[1]);
}

// The sets point into the topology: a reset (and so every model read)
// clears them, and a later "Write COUPLER File" on another model releases
// nothing of the old one.
TEST_F(GblStags, AResetClearsTheSetsBeforeTheNextCouplerModel) {
  ASSERT_TRUE(kt::stags_plate(2, 1).ok);
  {
    // The picked arrays end with this block while the sets are still held, so everything after it
    // runs without the caller's arrays.
    Picks p(kt::ait_mesh_vertices(), kt::ait_mesh_faces());
    gbl_free_bef_estsh_STAGS(&p.vc, &p.fc);
    gbl_master_bef_estsh_STAGS(&p.vc, &p.fc);
    gbl_closecrk_bef_estsh_STAGS(&p.vc);
  }
  // The topology goes first, so the reset has to drop the sets when the vertices they name are
  // already cleared.
  kt::geo_clear();
  gbl_kalvreset();
  EXPECT_EQ(stags_inp_data.free, 0);
  EXPECT_EQ(stags_inp_data.master_slave, 0);
  EXPECT_EQ(stags_inp_data.close, 0);
  EXPECT_EQ(stags_inp_data.vt_free_data, nullptr);
  EXPECT_EQ(stags_inp_data.num_master_vts, 0);

  ASSERT_TRUE(kt::stags_plate(3, 1).ok);
  kt::TempDir dir;
  kt::ScopedChdir cd(dir.path());
  gbl_set_cur_file_name("after");
  const Outcome o = establish();
  ASSERT_EQ(o.result, 1) << o.out;
  // A plate of 3 by 1 elements has (3 + 1) * (1 + 1) = 8 nodes and 3 elements, the two numbers of
  // the record that are not zero.
  const std::vector<std::string> h1 =
      kt::stags_records(kt::read_file("after.new.cplr"), "(H-1)");
  EXPECT_EQ(h1, std::vector<std::string>{
                    "   8,    0,    0,    0,    3, 0, 0  $ (H-1) Element unit summary."});
}

TEST_F(GblStags, CrackSetAndSymmetricCrackSetTogetherFail) {
  ASSERT_TRUE(kt::stags_plate(2, 1).ok);
  // The same vertex goes into both sets. The clash is looked for in the answer and output of the
  // establish step, not in those of the set commands.
  Picks p({kt::ait_mesh_vertices()[0]}, {});
  gbl_crack_bef_estsh_STAGS(&p.vc, &p.fc);
  gbl_scrk_bef_estsh_STAGS(&p.vc);
  kt::TempDir dir;
  // Objects are destroyed in reverse order, so cd ends before the directory it points to does.
  kt::ScopedChdir cd(dir.path());
  const Outcome o = establish();
  EXPECT_EQ(o.result, 0);
  EXPECT_NE(o.out.find("WARNING: Failed to define the stags-model.\n"
                       "Special Crack cannot combined with regular cracks.\n"),
            std::string::npos);
  EXPECT_NE(o.out.find("Failed to define the coupler-model.\n"), std::string::npos);
}

TEST_F(GblStags, ACurrentNameWithTwoDotsIsCutAtTheFirst) {
  ASSERT_TRUE(kt::stags_plate(2, 1).ok);
  kt::TempDir dir;
  kt::ScopedChdir cd(dir.path());
  gbl_set_cur_file_name("wing.v2.fys");
  const Outcome o = establish();
  ASSERT_EQ(o.result, 1) << o.out;
  // A cut at the last dot would leave "wing.v2". The shortened name must also reach the analysis
  // record and the names of all four files.
  EXPECT_EQ(std::string(gbl_get_cur_file_name()), "wing");
  EXPECT_EQ(std::string(AitAnalysisRec(AitAO())->anl.fs_model), "wing");
  for (const char* f : {"wing.new.cplr", "wing.pts", "wing.cplr.fys", "wing.rqst.cplr"})
    EXPECT_TRUE(exists(f)) << f;
  EXPECT_NE(OdcSendMsg(AitAO(), "fsTag"), 0);
}

TEST_F(GblStags, CancelledDialogAndFailedReadAreReported) {
  ASSERT_TRUE(kt::stags_plate(2, 1).ok);
  DgbSetRunSTAGSAnswer(0, nullptr);
  const Outcome cancelled = captured([] { return gbl_establish_STAGS(); });
  EXPECT_EQ(cancelled.result, 0);
  EXPECT_EQ(cancelled.out, "Failed to write the stags-coupler model.\n");

  // The hooks are global, so they are saved as a whole and put back right after the call, before
  // any check.
  const AitCplrHooks saved = ait_cplr_hooks;
  ait_cplr_hooks.choose_response = [](std::string*) { return false; };
  const Outcome none = captured([] { return gbl_map_STAGS(); });
  ait_cplr_hooks = saved;
  EXPECT_EQ(none.result, 0);
  EXPECT_EQ(none.out, "Failed to map solution of STAGS analysis model into KALVERN.\n");
}

TEST_F(GblStags, ReadCouplerResponseSetReadsTheChosenFile) {
  ASSERT_TRUE(kt::stags_plate(2, 1).ok);
  kt::TempDir dir;
  kt::ScopedChdir cd(dir.path());
  gbl_set_cur_file_name("plate");
  // The coupler model must be written first, because the response file below opens with the tag
  // this step leaves in the analysis object.
  ASSERT_EQ(establish().result, 1);
  const int tag = int(OdcSendMsg(AitAO(), "fsTag"));
  std::string text = std::to_string(tag) + " DspBEGIN load1 6\n";
  // The 2 by 1 plate has 3 * 2 = 6 nodes, matching the 6 in the header. Each row is a node number
  // followed by six values.
  for (int n = 1; n <= 6; ++n) text += std::to_string(n) + " 1 2 3 4 5 6\n";
  dir.write("plate.rsp.load1.cplr", text + "cpEND\n");
  const AitCplrHooks saved = ait_cplr_hooks;
  // The hook gives the name without the ".cplr" ending that the file on disk has.
  ait_cplr_hooks.choose_response = [](std::string* name) {
    *name = "plate.rsp.load1";
    return true;
  };
  const Outcome o = captured([] { return gbl_map_STAGS(); });
  ait_cplr_hooks = saved;
  EXPECT_EQ(o.result, 1) << o.out;
  char buf[80] = {};
  gbl_kalvcurr(GET_ANAL_FILENAME, reinterpret_cast<intptr_t>(buf), 0);
  // The stored name joins the model name "plate" and the response set "load1" from the chosen file
  // name.
  EXPECT_EQ(std::string(buf), "FS:plate;CP:load1");
}

TEST_F(GblStags, NodesFileOfACrackFreeMesh) {
  ASSERT_TRUE(kt::stags_plate(2, 1).ok);
  kt::TempDir dir;
  const std::string path = dir.file("n.pts");
  FILE* fp = std::fopen(path.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  ASSERT_EQ(gbl_write_nodes3(fp), 1);
  std::fclose(fp);
  // The first line is the node count, 6 for this plate; the rows must follow in the order of
  // ait_mesh_vertices, since the whole text is compared.
  std::string want = "6\n";
  for (Vertex* v : kt::ait_mesh_vertices()) {
    const GeoPoint p = kt::ait_xyz(v);
    char line[128];
    std::snprintf(line, sizeof line, "%d\t0\t%f\t%f\t%f\t\n", kt::ait_vertex_node(v), double(p.x),
                  double(p.y), double(p.z));
    want += line;
  }
  EXPECT_EQ(kt::read_file(path), want);

  // The command: the current name twice, then the same list.
  gbl_set_cur_file_name("plate");
  UgnSetFileBoxName(dir.file("cmd.pts").c_str());
  gbl_write_nodes();
  EXPECT_EQ(kt::read_file(dir.file("cmd.pts")), "plate\nplate\n" + want);
  // A cancelled file box writes nothing.
  UgnSetFileBoxName(nullptr);
  gbl_write_nodes();
}

TEST_F(GblStags, SideOfACrackNodeFollowsTheTangent) {
  ASSERT_TRUE(kt::stags_plate(2, 1).ok);
  ASSERT_EQ(AitInitialize(aitGET), 1);
  // The node at (0.5, 0): the plane through it spanned by z and +-x.
  int node = 0;
  for (Vertex* v : kt::ait_mesh_vertices()) {
    const GeoPoint p = kt::ait_xyz(v);
    // Exact comparison works because 0.5 and 0 have exact float forms. If no vertex matched, node
    // would stay 0 and the assertion below would stop the test.
    if (p.x == 0.5f && p.y == 0.0f) node = kt::ait_vertex_node(v);
  }
  ASSERT_NE(node, 0);
  const float normal[3] = {0, 0, 1};
  const float plus_x[3] = {1, 0, 0}, minus_x[3] = {-1, 0, 0};
  const int a = NodeOnLeftSide(node, normal, plus_x);
  const int b = NodeOnLeftSide(node, normal, minus_x);
  // Turning the tangent round must swap the side. Comparing sets demands one 1 and one 2 without
  // fixing which direction gets which.
  EXPECT_EQ(std::set<int>({a, b}), std::set<int>({1, 2}));
}

}  // namespace
