// The attribute commands whose first parameter is chosen from a list: a
// cancelled list ends the command before anything is picked, a chosen
// entry reaches the application function with the picks, and Rubout never
// brings the list back.
#include <string>
#include <vector>

#include "Col/col.h"
#include "Gbl/gbl_sim_loads_testing.h"

namespace {

using SimListCommands = kt::SimLoads;

CmdFrame* command_frame(ClsterFrame* page, unsigned opt) {
  auto* g = static_cast<GenericFrame*>(*UikClsterSlot(page, opt));
  return g && g->type == Command ? reinterpret_cast<CmdFrame*>(g) : nullptr;
}

// The collector running for the current parameter of a command.
ColObj running(CmdFrame* cmd) { return UikCmdCollectors(cmd)[cmd->param_cur - 1]; }

// How each list is answered: the BC lists are scroll lists (0-based line),
// the material and property lists selectors with "cancel" first.
void scroll_answer(int line) { UgnSetScrollListAnswer(line); }
void selector_answer(int line) { gbl_sim_SetSelectorAnswer(line); }

struct ListCommand {
  const char* what;
  UikCluster* page;
  unsigned option;
  int label;
  void (*answer)(int);
  int cancel;  // the answer that closes the list without a choice
  const char* prompt;
};

const ListCommand list_commands[] = {
    {"Attach entry to face", &SimBCMenu, 6, 1, scroll_answer, -1, "Specify Face BC Set."},
    {"Attach entry to edge", &SimBCMenu, 6, 2, scroll_answer, -1, "Specify Edge BC Set."},
    {"Attach entry to vertex", &SimBCMenu, 6, 3, scroll_answer, -1, "Specify Vertex BC Set."},
    {"Attach entry to crack faces", &SimBCMenu, 6, 4, scroll_answer, -1,
     "Specify Face BC Set."},
    {"Attach material from list", &SimMPMenu, 3, 1, selector_answer, 0,
     "Specify Material Set."},
    {"Attach property from list", &SimGPMenu, 3, 1, selector_answer, 0,
     "Specify Geometric Property Set."},
};

TEST_F(SimListCommands, CancelledListEndsTheCommandBeforeAnyPick) {
  face_bc("load");
  edge_bc("support");
  vert_bc("pin");
  for (const ListCommand& c : list_commands) {
    SCOPED_TRACE(c.what);
    ClsterFrame* page = open(c.page);
    c.answer(c.cancel);
    kt::sim_messages().clear();
    UikClsterAction(int(c.option), page, c.label);
    EXPECT_EQ(command_frame(page, c.option), nullptr);
    // The list's prompt is the last word: no later collector was started.
    ASSERT_FALSE(kt::sim_messages().empty());
    EXPECT_EQ(kt::sim_messages().back(), c.prompt);
    UikInterpRmv(page);
  }
  for (Face* f : faces()) EXPECT_TRUE(held(f).empty());
  for (Edge* e : edges()) EXPECT_TRUE(held(e).empty());
  for (Vertex* v : vertices()) EXPECT_TRUE(held(v).empty());
}

TEST_F(SimListCommands, ChosenEntryReachesTheApplicationWithThePicks) {
  face_bc("other face bc");
  const int fbc = face_bc("load");
  edge_bc("other edge bc");
  const int ebc = edge_bc("support");
  vert_bc("other vertex bc");
  const int vbc = vert_bc("pin");
  ClsterFrame* page = open(&SimBCMenu);

  Face* f = faces().at(2);
  _FaceData fd{f, 0};
  _gblFaceCollection fcol{1, &fd};
  EdgeData ed{edges().at(5), 0};
  gblEdgeCollection ecol{1, &ed};
  Vertex* v = vertices().at(7);
  VtData vd{v, 0};
  gblVtCollection vcol{1, &vd};
  struct Case {
    int label;
    void* picks;
    std::vector<int> (*held)();
    int bc;
  } cases[] = {
      {1, &fcol, [] { return held(faces().at(2)); }, fbc},
      {2, &ecol, [] { return held(edges().at(5)); }, ebc},
      {3, &vcol, [] { return held(vertices().at(7)); }, vbc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    scroll_answer(1);  // the second entry
    UikClsterAction(6, page, c.label);
    CmdFrame* cmd = command_frame(page, 6);
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(cmd->param_cur, 2u) << "the list is done, the picks are collected";
    ColDeliver(running(cmd), c.picks);
    EXPECT_EQ(command_frame(page, 6), nullptr);
    EXPECT_EQ(c.held(), std::vector<int>{c.bc});
  }
}

TEST_F(SimListCommands, RuboutOnThePicksNeverBringsTheListBack) {
  ClsterFrame* page = open(&SimGPMenu);
  selector_answer(1);  // "geom_set_1"
  UikClsterAction(3, page, 1);
  CmdFrame* cmd = command_frame(page, 3);
  ASSERT_NE(cmd, nullptr);
  ASSERT_EQ(cmd->param_cur, 2u);
  kt::sim_messages().clear();
  UikCmdRubout(cmd);
  // Nothing picked, and the list before it is passed over: the faces are
  // collected again.
  ASSERT_EQ(command_frame(page, 3), cmd);
  EXPECT_EQ(cmd->param_cur, 2u);
  for (const std::string& m : kt::sim_messages())
    EXPECT_NE(m, "Specify Geometric Property Set.");
  Face* f = faces().at(4);
  _FaceData fd{f, 0};
  _gblFaceCollection fcol{1, &fd};
  ColDeliver(running(cmd), &fcol);
  EXPECT_EQ(command_frame(page, 3), nullptr);
  EXPECT_EQ(int(sas_geo_face(GET_GPNUM, sas_w(f->a_ptr))), gbl_sim_CurrGP());
}

}  // namespace
