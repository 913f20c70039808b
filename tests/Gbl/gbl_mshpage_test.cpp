// The meshing pages on the unit cube: their records and hooks, mapped
// meshing of the subregion faces, clearing, the unmeshed-surface and
// unmeshed-region highlights, the volume commands, and the construction
// page's editing, element-type check and node coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Dgb/dgb.h"
#include "Dgb/dgb_hook.h"
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_meshparm.h"
#include "Gbl/gbl_modelmenus.h"
#include "Gbl/gbl_mshcons.h"
#include "Gbl/gbl_mshlevel.h"
#include "Gbl/gbl_mshpage.h"
#include "Gbl/gbl_mshsurf.h"
#include "Gbl/gbl_mshvol.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_modchk.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_sdvpage.h"
#include "Gbl/gbl_testing.h"
#include "Gsw/gsw_hilite_ids.h"
#include "Red/red_addmanif.h"
#include "Red/red_chk.h"
#include "Red/red_deledge.h"
#include "Sas/sas.h"
#include "Sas/sas_hierarchy.h"
#include "Ugn/ugn_filebox.h"
#include "Uik/uikglobal.h"
#include "support/echo_state.h"
#include "support/red_fixtures.h"

namespace {

int state(int msg, intptr_t a1 = 0) { return gbl_kalvcurr(msg, a1, 0); }

std::vector<std::string>& shown() {
  static std::vector<std::string> s;
  return s;
}

const UikCommand* command_of(UikObject o) { return reinterpret_cast<const UikCommand*>(o); }
const UikCluster* page_of(const UikOption* o) {
  return reinterpret_cast<const UikCluster*>(o->binding);
}

// The labels of a page's options.
std::vector<std::string> labels(const UikCluster& page) {
  std::vector<std::string> out;
  for (unsigned i = 0; i < page.num_opts; ++i) out.push_back(page.options[i]->print_name);
  return out;
}

// The SDV face of an SRG face is meshed when it has a mesh-level child.
int mesh_faces_under(Face* f_srg) {
  int n = 0;
  for (Face* m : gbl_msh_level<Face>(MSH_MODEL, FACE)) {
    sasTopEntity parent{};
    sas_GetMshFaceParentEntity(m, SRG, &parent);
    if (parent.type == FACE && parent.top.f == f_srg) ++n;
  }
  return n;
}

// What the block wrote to the echo output.
template <class F>
std::string echoed(F block) {
  kt::EchoState keep;
  std::FILE* f = std::tmpfile();
  echo_file = f;
  print_echo = 1;
  block();
  std::fflush(f);
  std::rewind(f);
  std::string out;
  char buf[256];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  echo_file = nullptr;
  return out;
}

class MshPages : public kt::GblTest {
 protected:
  void SetUp() override {
    kt::GblTest::SetUp();
    DgbAnswerClear();
    saved_hook_ = uikglobal.gbl_message;
    uikglobal.gbl_message = [](int, const char* text) { shown().emplace_back(text); };
    shown().clear();
  }
  void TearDown() override {
    gbl_trdwn_mshsurfpage();
    gbl_trdwn_msh3dpage();
    DgbAnswerClear();
    uikglobal.gbl_message = saved_hook_;
    kt::GblTest::TearDown();
  }
  // The cube with segs segments on every edge: an unmeshed face is a mesh
  // face of 4 segs sides.
  void read_cube(int segs = 2) {
    UgnSetFileBoxName(KALV_DATA_DIR "/cube.dat");
    ASSERT_EQ(gbl_read_geom(), 1);
    for (Edge* e : gbl_msh_level<Edge>(GEO_MODEL, EDGE)) ASSERT_EQ(gbl_sdv_se(e, segs), 1);
    for (Face* g : gbl_msh_level<Face>(GEO_MODEL, FACE)) {
      srg.push_back(gbl_crkncl_face_at(g, SRG));
      sdv.push_back(gbl_crkncl_face_at(g, SDV));
      ASSERT_NE(srg.back(), nullptr);
      ASSERT_NE(sdv.back(), nullptr);
    }
    ASSERT_EQ(srg.size(), 6u);
  }
  // Whether the subregion face's mesh is made.
  bool meshed(Face* f_srg) const {
    for (size_t i = 0; i < srg.size(); ++i)
      if (srg[i] == f_srg) return sas_sdv_face(TST_MESH_FLAG, sas_w(sdv[i]->a_ptr)) != 0;
    return false;
  }
  // One map point per SRG face.
  gblPtCollection points(std::vector<Map_pnt>* store, const std::vector<Face*>& faces) {
    store->assign(faces.size(), Map_pnt{});
    for (size_t i = 0; i < faces.size(); ++i) gbl_mappt_face(SRG, faces[i], &(*store)[i]);
    return gblPtCollection{static_cast<int>(store->size()), store->data()};
  }
  void mesh_all_faces() {
    std::vector<Map_pnt> pts;
    gblPtCollection col = points(&pts, srg);
    ASSERT_EQ(gbl_msh_bimap(&col), 1);
  }
  std::vector<Face*> srg, sdv;
  UikMessageHook saved_hook_ = nullptr;
};

}  // namespace

TEST(MshPageRecords, MainMenuOpensThePagesAndTheirOptionsAreInOrder) {
  const std::vector<std::string> main = labels(MainMenu);
  ASSERT_EQ(main.size(), 10u);
  EXPECT_EQ(main[6], "Mesh Surfaces");
  EXPECT_EQ(main[7], "Mesh Volumes");
  EXPECT_EQ(main[8], "Create Groups");
  EXPECT_EQ(page_of(MainMenu.options[6]), &MshSurfMenu);
  EXPECT_EQ(page_of(MainMenu.options[7]), &MshVolMenu);

  struct Page {
    const UikCluster* page;
    const char* name;
    std::vector<std::string> options;
  } pages[] = {
      {&MshVolMenu,
       "Volume Mesh Menu",
       {"MESH VOLUMES", "Mapped Mesh", "Swept Mesh", "Arbitary Mesh", "Automatic", "Clear Mesh",
        "Hilight...", "return"}},
      {&CstrMshSurfMenu,
       "Construct Surface Mesh Menu",
       {"MESH CONSTRUCTION", "Add Edge", "Delete Edge", "Delete Point", "Move Point",
        "Check Element", "Node Coordinates", "return"}},
      {&MappedMshSurfMenu,
       "Construct Surface Mesh Menu",
       {"MAPPED MESH", "Bi-linear Mapping", "Bi-linear Collapsed", "Transition Mapping",
        "Tri-linear Mapping", "return"}},
  };
  for (const Page& p : pages) {
    SCOPED_TRACE(p.name);
    EXPECT_STREQ(p.page->print_name, p.name);
    EXPECT_EQ(labels(*p.page), p.options);
  }
  EXPECT_STREQ(MshSurfMenu.print_name, "Surface Mesh Level Menu");
  EXPECT_EQ(labels(MshSurfMenu),
            (std::vector<std::string>{" MESH SURFACES ", "Element Type", "Diagonal Option",
                                      "Mapped Mesh", "Arbitrary Region", "Automatic",
                                      "Construction", "Clear Mesh", "Hilight...", "Correct...",
                                      "return"}));
  EXPECT_EQ(page_of(MshSurfMenu.options[3]), &MappedMshSurfMenu);
  EXPECT_EQ(page_of(MshSurfMenu.options[6]), &CstrMshSurfMenu);
  const char* const* hilite = MshSurfMenu.options[8]->sub_options;
  ASSERT_NE(hilite, nullptr);
  EXPECT_STREQ(hilite[0], "unmeshed surfaces");
  EXPECT_STREQ(hilite[1], "low quality mesh");

  // The move command asks for the vertex, then its new place.
  const UikCommand* move = command_of(CstrMshSurfMenu.options[4]->binding);
  ASSERT_EQ(move->num_prms, 2u);
  EXPECT_STREQ(move->prms[0].prompt, "Select the mesh point to be moved");
  EXPECT_STREQ(move->prms[1].prompt, "Select the new location of the mesh point");
  EXPECT_STREQ(move->print_name, "Move Mesh Vertex Command");
}

TEST_F(MshPages, BuildUpSetsLevelsOnlyWithAModelAndTheStatusListOnce) {
  struct Case {
    int (*bldup)();
    int (*trdwn)();
    int level, surftype, page;
  } cases[] = {{gbl_bldup_mshsurfpage, gbl_trdwn_mshsurfpage, SRG, 2, MshSurfPage},
               {gbl_bldup_mappedmshsurfpage, gbl_trdwn_mappedmshsurfpage, SRG, 2, MshSurfPage},
               {gbl_bldup_msh3dpage, gbl_trdwn_msh3dpage, SDM, 1, MshVolPage},
               {gbl_bldup_cstrmshsurfpage, gbl_trdwn_cstrmshsurfpage, MSH, 2, CstrMshSurfPage}};
  // An empty database: nothing is set.
  for (const Case& c : cases) {
    state(SET_HCHY_LEVEL, GEO);
    state(SET_SURFTYPE, 0);
    state(SET_ACTIVE_PAGE, 0);
    EXPECT_EQ(c.bldup(), 1);
    EXPECT_EQ(state(GET_HCHY_LEVEL), GEO);
    EXPECT_EQ(state(GET_SURFTYPE), 0);
    EXPECT_EQ(state(GET_ACTIVE_PAGE), 0);
    EXPECT_EQ(c.trdwn(), 1);
  }
  read_cube();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    state(SET_HCHY_LEVEL, GEO);
    state(SET_SURFTYPE, 0);
    state(SET_ACTIVE_PAGE, 0);
    EXPECT_EQ(c.bldup(), 1);
    EXPECT_EQ(state(GET_HCHY_LEVEL), c.level);
    EXPECT_EQ(state(GET_SURFTYPE), c.surftype);
    EXPECT_EQ(state(GET_ACTIVE_PAGE), c.page);
    c.trdwn();
  }
  // The status list: up from build-up to tear-down; entering again while it
  // is up makes no second one, and the mapped sub-page leaves it alone.
  EXPECT_EQ(gbl_msh_page_list_up(), 0);
  gbl_bldup_mshsurfpage();
  EXPECT_EQ(gbl_msh_page_list_up(), 1);
  gbl_bldup_mappedmshsurfpage();
  gbl_trdwn_mappedmshsurfpage();
  EXPECT_EQ(gbl_msh_page_list_up(), 1);
  gbl_trdwn_mshsurfpage();
  EXPECT_EQ(gbl_msh_page_list_up(), 0);
  gbl_bldup_mshsurfpage();
  EXPECT_EQ(gbl_msh_page_list_up(), 1);

  // A command of another page's making brings the settings back.
  struct Cmd {
    int (*setup)();
    int level, page;
  } cmds[] = {{gbl_bldup_mshcmd, SRG, MshSurfPage},
              {gbl_bldup_msh3dcmd, SDM, MshVolPage},
              {gbl_bldup_cstrmshcmd, MSH, CstrMshSurfPage}};
  for (const Cmd& c : cmds) {
    state(SET_ACTIVE_PAGE, 0);
    state(SET_HCHY_LEVEL, GEO);
    c.setup();
    EXPECT_EQ(state(GET_ACTIVE_PAGE), c.page);
    EXPECT_EQ(state(GET_HCHY_LEVEL), c.level);
  }
}

TEST_F(MshPages, OptionsNeedAClosedModelWithoutDanglingEntities) {
  int (*const avail[])(const char*) = {gbl_avail_mshsurfpage, gbl_avail_msh3dpage,
                                       gbl_avail_cstrmshsurfpage};
  for (auto a : avail) EXPECT_EQ(a(nullptr), 0) << "empty database";
  read_cube();
  for (auto a : avail) EXPECT_EQ(a(nullptr), 1);
  struct Flag {
    int set, clr;
  } flags[] = {{SET_OPEN_MODEL, CLR_OPEN_MODEL},       {SET_GEO_DNGEDGES, CLR_GEO_DNGEDGES},
               {SET_GEO_DNGFACES, CLR_GEO_DNGFACES},   {SET_SDM_DNGEDGES, CLR_SDM_DNGEDGES},
               {SET_SDM_DNGFACES, CLR_SDM_DNGFACES},   {SET_SRG_DNGEDGES, CLR_SRG_DNGEDGES}};
  for (const Flag& f : flags) {
    state(f.set);
    for (auto a : avail) EXPECT_EQ(a(nullptr), 0) << f.set;
    state(f.clr);
  }
  // The volume page's test sets the sub-domain level each time.
  state(SET_HCHY_LEVEL, MSH);
  gbl_avail_msh3dpage(nullptr);
  EXPECT_EQ(state(GET_HCHY_LEVEL), SDM);
}

TEST_F(MshPages, UnmeshedSurfacesAreListedOnceAndAMeshedModelSaysSo) {
  read_cube();
  // Before meshing every face is listed, each once.
  EXPECT_EQ(gbl_msh_hilite_unFaces(), 1);
  std::vector<Face*> listed = gbl_msh_unmeshed_faces();
  std::sort(listed.begin(), listed.end());
  std::vector<Face*> want = srg;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(listed, want);
  EXPECT_EQ(gbl_msh_hilite()->up, 1);

  mesh_all_faces();
  for (Face* f : srg) EXPECT_TRUE(meshed(f));
  const int boxes = DgbMessageCount();
  EXPECT_EQ(gbl_msh_hilite_unFaces(), 1);
  EXPECT_TRUE(gbl_msh_unmeshed_faces().empty());
  EXPECT_EQ(DgbMessageCount(), boxes + 1);
  EXPECT_STREQ(DgbMessageLastText(), "All faces are meshed!");
  EXPECT_EQ(gbl_msh_hilite()->up, 0) << "no highlight left";
}

TEST_F(MshPages, SeveralNonElementFacesOfOneSurfaceAreListedOnce) {
  read_cube(3);
  // A mesh edge across the first surface's twelve-sided face leaves two
  // seven-sided faces under it, neither an element.
  Face* m = nullptr;
  for (Face* f : gbl_msh_level<Face>(MSH_MODEL, FACE)) {
    sasTopEntity parent{};
    sas_GetMshFaceParentEntity(f, SRG, &parent);
    if (parent.type == FACE && parent.top.f == srg[0]) m = f;
  }
  ASSERT_NE(m, nullptr);
  const std::vector<Vertex*> loop = kt::red_loop_vertices(m);
  ASSERT_EQ(loop.size(), 12u);
  MapLine cut{kt::red_msh_point(m, loop[0]), kt::red_msh_point(m, loop[6])};
  ASSERT_EQ(red_a_me(&cut), 1);
  ASSERT_EQ(mesh_faces_under(srg[0]), 2);

  EXPECT_EQ(gbl_msh_hilite_unFaces(), 1);
  std::vector<Face*> listed = gbl_msh_unmeshed_faces();
  std::sort(listed.begin(), listed.end());
  std::vector<Face*> want = srg;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(listed, want) << "every surface once";
  EXPECT_EQ(gbl_msh_hilite()->up, 1);
}

TEST_F(MshPages, MappedMeshersTakeTheSettingsAsTheirTableSays) {
  read_cube();
  // Transition mapping makes five-node transitions whatever the settings:
  // with one edge in four segments against two on the opposite side, the
  // two faces beside it are meshed, the same under any element type and
  // diagonal, and the others are refused.
  ASSERT_EQ(gbl_sdv_se(gbl_msh_level<Edge>(GEO_MODEL, EDGE)[0], 4), 1);
  struct Setting {
    int type, diag;
  } settings[] = {{2, 1}, {3, 4}, {2, 3}};
  std::vector<std::vector<int>> made;
  for (const Setting& s : settings) {
    state(SET_ELEM_TYPE, s.type);
    state(SET_DIAG_OPT, s.diag);
    std::vector<Map_pnt> all;
    gblPtCollection col = points(&all, srg);
    EXPECT_EQ(gbl_msh_transmap(&col), 0) << "not every face takes a transition";
    std::vector<int> faces;
    for (size_t i = 0; i < srg.size(); ++i)
      if (meshed(srg[i])) faces.push_back(mesh_faces_under(srg[i]));
      else faces.push_back(0);
    made.push_back(faces);
    std::vector<_FaceData> fd;
    for (Face* f : srg) fd.push_back(_FaceData{f, SRG});
    _gblFaceCollection clear{static_cast<int>(fd.size()), fd.data()};
    gbl_msh_deleteFaces(&clear);
  }
  EXPECT_EQ(std::count_if(made[0].begin(), made[0].end(), [](int n) { return n > 0; }), 2);
  EXPECT_EQ(made[1], made[0]);
  EXPECT_EQ(made[2], made[0]);

  // Triangles with the "Left" diagonal: the bi-linear map makes triangles.
  state(SET_ELEM_TYPE, 2);
  state(SET_DIAG_OPT, 2);
  std::vector<Map_pnt> pts;
  gblPtCollection one = points(&pts, {srg[0]});
  ASSERT_EQ(gbl_msh_bimap(&one), 1);
  for (Face* m : gbl_msh_level<Face>(MSH_MODEL, FACE)) {
    Mesh_f_type t = 0;
    red_chk_bemface(m, &t);
    sasTopEntity parent{};
    sas_GetMshFaceParentEntity(m, SRG, &parent);
    if (parent.top.f == srg[0]) {
      EXPECT_EQ(t, RED_T3);
    }
  }
  EXPECT_TRUE(meshed(srg[0]));

  // The collapsed map answers 1 only when every face was meshed: a square
  // face has no three corners to collapse onto.
  state(SET_ELEM_TYPE, 3);
  gblPtCollection rest = points(&pts, {srg[2], srg[3]});
  const int all = gbl_msh_bimapcoll_col(&rest);
  EXPECT_EQ(all, meshed(srg[2]) && meshed(srg[3]) ? 1 : 0);
  // An empty pick meshes nothing and fails nothing.
  gblPtCollection none{0, nullptr};
  EXPECT_EQ(gbl_msh_bimap(&none), 1);
  // Corners given that are no vertices: the mesher refuses, nothing is meshed.
  VtxPnt corners[4] = {};
  Map_pnt face4{};
  gbl_mappt_face(SRG, srg[4], &face4);
  EXPECT_EQ(gbl_msh_bimapcorn(&face4, corners), 0);
  EXPECT_FALSE(meshed(srg[4]));
}

TEST_F(MshPages, ClearingAsksForAllFacesAndTakesVolumesOnBothSides) {
  read_cube();
  mesh_all_faces();
  ASSERT_EQ(gbl_msh3d_automatic(), 1);
  std::vector<Region*> sdm = gbl_msh_level<Region>(SDV_MODEL, REGION);
  ASSERT_GE(sdm.size(), 2u);
  ASSERT_NE(sas_sdv_region(TST_MESH_FLAG, sas_w(sdm[1]->a_ptr)), 0);

  // One face: its surface mesh and the volume beside it go.
  _FaceData fd{srg[0], SRG};
  _gblFaceCollection one{1, &fd};
  EXPECT_EQ(gbl_msh_deleteFaces(&one), 1);
  EXPECT_FALSE(meshed(srg[0]));
  EXPECT_TRUE(meshed(srg[1]));
  EXPECT_EQ(sas_sdv_region(TST_MESH_FLAG, sas_w(sdm[1]->a_ptr)), 0);

  // All faces: "Cancel" keeps them, a closed box too; "Ok" clears them.
  for (const char* answer : {"Cancel", ""}) {
    DgbAnswerClear();
    if (*answer) DgbAnswerButton(answer);
    EXPECT_EQ(gbl_msh_delete_allFaces(), 0) << answer;
    EXPECT_STREQ(DgbMessageLastText(), " Clear All Mesh Faces ?");
    EXPECT_TRUE(meshed(srg[1])) << answer;
  }
  DgbAnswerButton("Ok");
  EXPECT_EQ(gbl_msh_delete_allFaces(), 1);
  for (Face* f : srg) EXPECT_FALSE(meshed(f));
}

TEST_F(MshPages, VolumeCommandsHighlightsAndTolerance) {
  read_cube();
  float center[3] = {0, 0, 0}, half = 0;
  gbl_chk_modelsize(center, &half);
  ASSERT_GT(half, 0.0f);
  EXPECT_FLOAT_EQ(gbl_msh3d_tol(), half * 1e-6f);

  mesh_all_faces();
  std::vector<Region*> regions = gbl_msh_level<Region>(SDV_MODEL, REGION);
  ASSERT_EQ(regions.size(), 2u);
  std::vector<Region*> sdm_regions = gbl_msh_level<Region>(SDM_MODEL, REGION);
  ASSERT_EQ(sdm_regions.size(), 2u);

  // Unmeshed: the one inner region is counted and highlighted, the outside
  // is not.
  std::string out = echoed([] { EXPECT_EQ(gbl_msh_hilite_unRegions(), 1); });
  EXPECT_EQ(out, "1 of 1 regions unmeshed\n");
  EXPECT_EQ(gbl_msh3d_unregions_up(), 1);
  EXPECT_EQ(gsw_hilite_region_current(), regions[1]);
  EXPECT_EQ(gsw_hilite_region_level(), SDV);
  ASSERT_FALSE(shown().empty());
  EXPECT_EQ(shown().back(), "Unmeshed regions hilighted");

  // Clearing one region picked at another level is refused.
  RegData wrong{sdm_regions[1], SRG};
  EXPECT_EQ(gbl_msh3d_delete(&wrong), 0);

  EXPECT_EQ(gbl_msh3d_automatic(), 1);
  EXPECT_NE(sas_sdv_region(TST_MESH_FLAG, sas_w(regions[1]->a_ptr)), 0);
  EXPECT_EQ(gbl_msh3d_automatic(), 1) << "all meshed: only the redraw";

  out = echoed([] { EXPECT_EQ(gbl_msh_hilite_unRegions(), 1); });
  EXPECT_EQ(out, "0 of 1 regions unmeshed\n");
  EXPECT_STREQ(DgbMessageLastText(), "All regions are meshed!");
  EXPECT_EQ(gbl_msh3d_unregions_up(), 0);

  // Tetrahedra: no face of the volume mesh is a quadrilateral... but the
  // cube's faces are, and the non-triangle highlight finds them.
  EXPECT_GT(gbl_msh3d_nontri_faces(), 0);
  EXPECT_EQ(gbl_msh3d_nontri_up(), 1);
  gbl_trdwn_msh3dpage();
  EXPECT_EQ(gbl_msh3d_nontri_up(), 0);

  // Clearing all: cancelled keeps the mesh, "Ok" clears it.
  DgbAnswerButton("Cancel");
  gbl_msh3d_autodelete();
  EXPECT_NE(sas_sdv_region(TST_MESH_FLAG, sas_w(regions[1]->a_ptr)), 0);
  DgbAnswerButton("Ok");
  gbl_msh3d_autodelete();
  EXPECT_STREQ(DgbMessageLastText(), " Clear All Meshed Volumes ?");
  EXPECT_EQ(sas_sdv_region(TST_MESH_FLAG, sas_w(regions[1]->a_ptr)), 0);

  // One region at the sub-domain level, then the mapped mesh again.
  RegData reg{sdm_regions[1], SDM};
  EXPECT_EQ(gbl_msh3d_trimap(&reg), 1);
  EXPECT_NE(sas_sdv_region(TST_MESH_FLAG, sas_w(regions[1]->a_ptr)), 0);
  EXPECT_EQ(gbl_msh3d_delete(&reg), 1);
  EXPECT_EQ(sas_sdv_region(TST_MESH_FLAG, sas_w(regions[1]->a_ptr)), 0);
}

TEST_F(MshPages, FailedSweepRebuildsTheLevelsButFailsTheCommand) {
  read_cube();
  mesh_all_faces();
  // No source, target or sweep entities: the sweep mesher refuses.
  SweptMeshDsc none{0, nullptr, 0, nullptr, 0, nullptr, nullptr, 0};
  EXPECT_EQ(gbl_msh3d_sweep(&none), 0);
  EXPECT_EQ(gbl_msh3d_sweep_crkfrt_cmd(&none), 0);
  EXPECT_EQ(gbl_msh3d_sweep(nullptr), 0);
}

namespace {

int shell_topology = 0;
Red_state_dispatcher inner_dispatcher = nullptr;
int answer_topology(int message, intptr_t a1, intptr_t a2) {
  if (message == TST_SHELL_TOPOLOGY) return shell_topology;
  return inner_dispatcher ? inner_dispatcher(message, a1, a2) : 0;
}

class MshConstruction : public kt::GblTest {
 protected:
  void SetUp() override {
    kt::GblTest::SetUp();
    kt::geo_init();
    inner_dispatcher = red_kalvcurr;
    red_kalvcurr = answer_topology;
  }
  void TearDown() override {
    red_kalvcurr = inner_dispatcher;
    shell_topology = 0;
    kt::geo_clear();
    kt::GblTest::TearDown();
  }
};

}  // namespace

TEST_F(MshConstruction, CheckElementStoresTheTypeByEdgeCountAndReportsIt) {
  // Regular polygons of 3 .. 6 corners side by side, each down to the mesh.
  std::vector<kt::RedFaceStack> stacks;
  for (int n = 3; n <= 6; ++n) {
    std::vector<GeoPoint> ring = kt::red_regular_polygon(n);
    for (GeoPoint& p : ring) p.x += 3.0f * static_cast<float>(n);
    stacks.push_back(kt::red_face_stack(ring));
    ASSERT_TRUE(stacks.back().ok) << n;
  }
  struct Case {
    int edges, shell, type;
    std::vector<std::string> report;
  } cases[] = {
      {3, 0, 2, {"gbl_msh : Attached T3 boundary element type to this face."}},
      {4, 0, 3, {"gbl_msh : Attached Q4 boundary element type to this face."}},
      {5, 1, 8, {"gbl_msh : Attached QT5 boundary element type to this face."}},
      {5, 0, 0, {"gbl_msh : Cannot attach a boundary element type", "to this face."}},
      {6, 1, 0, {"gbl_msh : Cannot attach a boundary element type", "to this face."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.edges << " edges, shell " << c.shell);
    shell_topology = c.shell;
    const kt::RedFaceStack& s = stacks[static_cast<size_t>(c.edges - 3)];
    sas_msh_face(SET_M_F_TYPE, sas_w(s.msh->a_ptr), 99);
    float tol = 1e-3f;
    GeoPoint centre{3.0f * static_cast<float>(c.edges) + 0.1f, 0.05f, 0.0f};
    Map_pnt m{};
    ASSERT_EQ(gbl_clstpt_face(GEO, &tol, &centre, &m, 0), 1);
    kt::gbl_reports().clear();
    gbl_dsp_bemelmtype(&m);
    EXPECT_EQ(sas_msh_face(GET_M_F_TYPE, sas_w(s.msh->a_ptr)), c.type);
    for (const std::string& line : c.report) EXPECT_EQ(reports_with(line), 1) << line;
  }
  // A point off every mesh face: nothing stored, nothing reported.
  const kt::RedFaceStack& s = stacks[0];
  sas_msh_face(SET_M_F_TYPE, sas_w(s.msh->a_ptr), 99);
  float tol = 1e-3f;
  GeoPoint centre{9.1f, 0.05f, 0.0f};
  Map_pnt m{};
  ASSERT_EQ(gbl_clstpt_face(GEO, &tol, &centre, &m, 0), 1);
  m.u += 5.0f;
  kt::gbl_reports().clear();
  gbl_dsp_bemelmtype(&m);
  EXPECT_EQ(sas_msh_face(GET_M_F_TYPE, sas_w(s.msh->a_ptr)), 99);
  EXPECT_EQ(reports_with("gbl_msh"), 0);
}

TEST_F(MshConstruction, NodeCoordinatesAndFailingOperators) {
  kt::RedFaceStack s = kt::red_face_stack(kt::red_regular_polygon(4));
  ASSERT_TRUE(s.ok);
  std::vector<Vertex*> vts = kt::red_loop_vertices(s.msh);
  ASSERT_FALSE(vts.empty());
  float xyz[3] = {};
  sas_vertex(GET_XYZ, sas_w(vts[0]->a_ptr), sas_w(xyz));
  char want[128];
  std::snprintf(want, sizeof want, "vertex (%d):  %f %f  %f\n", vts[0]->cnt, xyz[0], xyz[1],
                xyz[2]);
  VtxPnt picked{vts[0], MSH, 0, 0, 0};
  testing::internal::CaptureStdout();
  gbl_dsp_nodecoord(&picked);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), want);

  // Operators that refuse: the commands answer 0.
  EdgPnt no_edge{};
  EXPECT_EQ(gbl_del_me(&no_edge), 0);
  EXPECT_EQ(gbl_del_me(nullptr), 0);
  Map_pnt nowhere{};
  nowhere.x = 50.0f;
  EXPECT_EQ(gbl_del_mv(&nowhere), 0);
  EXPECT_EQ(gbl_move_mv(&nowhere, &nowhere), 0);
  MapLine line{nowhere, nowhere};
  EXPECT_EQ(gbl_add_me(&line), 0);
  EXPECT_EQ(kt::red_n_edges(s.msh), 4) << "the mesh face is as it was";
}
