// Block sizes and file layouts, the defaults of new blocks, the hooks of
// the topology and the messages nobody answers.
#include <unistd.h>

#include <algorithm>

#include "Gbl/gbl_state.h"
#include "Gsw/gsw_dsp.h"
#include "Sas/sas_testing.h"

namespace {

using st::b;

// The 32-bit layout sizes of every kind; 0 where the stored size stands.
constexpr int kSizes[SAS_NUM_KINDS] = {12, 36, 1,  48, 1,  40, 44, 1,  1,  4,  12, 52, 0, 12,
                                       16, 8,  12, 4,  60, 12, 12, 12, 16, 56, 24, 24, 8, 16,
                                       48, 24, 24, 16, 12, 0,  32, 12, 56, 32, 8,  20, 0};

TEST_F(SasTest, BlockSizesAndFileImagesFollowThe32BitLayouts) {
  for (int kind = 0; kind < SAS_NUM_KINDS; ++kind) {
    EXPECT_EQ(sas_b_size(kind), kSizes[kind]) << kind;
    const AttItemDesc* desc = nullptr;
    // The size of 64 matters only for GENERIC_ATTR, whose description is built from the size
    // given; the other kinds have fixed layouts.
    sas_getdesc(kind, 64, &desc);
    ASSERT_NE(desc, nullptr) << kind;
    // Kinds that are never created have empty lists.
    int image = AttBinSize(desc);
    // Where the table holds a real size, the file image has to match it, or blocks would be read
    // back out of step. EDGEUSE_ATTR is set apart with an image of 4, and the kinds with size 0 or
    // 1 write nothing, except the generic block with its 64 bytes.
    if (kSizes[kind] > 1 && kind != EDGEUSE_ATTR)
      EXPECT_EQ(image, kSizes[kind]) << kind;
    else
      EXPECT_EQ(image, kind == EDGEUSE_ATTR ? 4 : kind == GENERIC_ATTR ? 64 : 0) << kind;
  }
  for (int kind : {-1, 41, 1000}) {
    EXPECT_EQ(sas_b_size(kind), 0);
    // The pointer starts at a real description, so the null found afterwards proves that
    // sas_getdesc clears it for an unknown kind.
    const AttItemDesc* desc = AttInt_desc;
    sas_getdesc(kind, 12, &desc);
    EXPECT_EQ(desc, nullptr);
  }
  const AttItemDesc* generic = nullptr;
  // A generic block is described as floats: 40 bytes become 10 records of 4 bytes from offset 0.
  // The entry of type 0 after it ends the list.
  sas_getdesc(GENERIC_ATTR, 40, &generic);
  EXPECT_EQ(generic[0].type, ATT_FLOAT_TYPE);
  EXPECT_EQ(generic[0].offset, 0);
  EXPECT_EQ(generic[0].record_count, 10);
  EXPECT_EQ(generic[0].record_size, 4);
  EXPECT_EQ(generic[1].type, 0);
}

TEST_F(SasTest, NewBlocksHaveTheirDefaultsAndNoLevelUntilMade) {
  Face* f = st::face();
  Edge* e = st::edge();
  Region* r = st::region();
  Vertex* v = st::vertex();
  EXPECT_EQ(st::fa(f)->sub_type, 0);
  EXPECT_EQ(st::fa(f)->data, nullptr);
  // The block points back to its face, so code that is handed only the block can reach the
  // topology.
  EXPECT_EQ(st::fa(f)->f_ptr, f);
  EXPECT_EQ(st::fa(f)->dsp_func, gsw_dsp_planarface);
  EXPECT_EQ(st::ea(e)->dsp_func, gsw_dsp_lineedge);
  EXPECT_EQ(st::va(v)->dsp_func, gsw_dsp_vert);
  EXPECT_EQ(static_cast<R_attrib*>(r->a_ptr)->data, nullptr);

  // The make message answers with the address of the new level block, the same one the entity now
  // holds.
  auto* gf = sas_p<Geof_attr>(sas_face(MAKE_GEO_FACE, b(f)));
  ASSERT_EQ(gf, st::data<Geof_attr>(f));
  EXPECT_EQ(st::fa(f)->sub_type, GEO_FACE);
  EXPECT_EQ(gf->crk_num, -1);
  EXPECT_EQ(gf->rivet_ort_num, -1);
  EXPECT_EQ(gf->gp_num, -1);  // no geometric property set yet
  EXPECT_EQ(gf->num_bc, 0);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(gf->bc_num[k], -1);

  // An SRG edge starts as one segment with the minimum-subdivision flag on and expects an edge as
  // its parent.
  auto* se = sas_p<Srge_attr>(sas_edge(MAKE_SRG_EDGE, b(e)));
  EXPECT_EQ(se->n_seg, 1);
  EXPECT_EQ(se->minsubdv, 1);
  EXPECT_EQ(se->ratio, 0.0f);
  EXPECT_EQ(se->upptr, EDGE);
  auto* dr = sas_p<Sdmr_attr>(sas_region(MAKE_SDM_REGION, b(r)));
  // The two domain numbers start differently: 0 for the BEM domain, -1 for the FEM domain.
  EXPECT_EQ(dr->bemdomain_num, 0);
  EXPECT_EQ(dr->femdomain_num, -1);

  // A later level replaces the earlier block.
  int before = att_store.num_nodes;
  // An entity holds one level block at a time. The GEO block is released as the SDM block is made,
  // so the count stays equal, and pointers to the old block such as gf must not be used after
  // this.
  auto* df = sas_p<Sdmf_attr>(sas_face(MAKE_SDM_FACE, b(f)));
  EXPECT_EQ(st::fa(f)->sub_type, SDM_FACE);
  EXPECT_EQ(df->upptr, FACE);
  EXPECT_EQ(att_store.num_nodes, before);
  sas_vertex(MAKE_SDV_VERTEX, b(v));
  EXPECT_EQ(st::va(v)->dsp_func, gsw_dsp_sdvvert);
  // Only the GEO model has a level block.
  Model* m = st::model();
  EXPECT_NE(sas_model(MAKE_GEO_MODEL, b(m)), 0);
  // The answer 0 is no failure: the SDM model gets no block of its own, but its level is recorded
  // and both queries below report it.
  EXPECT_EQ(sas_model(MAKE_SDM_MODEL, b(m)), 0);
  EXPECT_EQ(sas_model(CHK_MODEL_TYPE, b(m)), SDM_MODEL);
  EXPECT_EQ(red_model_level(m), SDM_MODEL);
}

TEST_F(SasTest, EveryMakeAndKillOfAnyKindTellsTheProgramState) {
  // The loop counts through the enumerators from MODEL to VERTEXUSE, so a new kind placed between
  // them is tested too.
  for (int kind = MODEL; kind <= VERTEXUSE; ++kind) {
    st::messages.clear();
    void* d = red_make(static_cast<Desc_type>(kind));
    // This second clearing drops whatever red_make itself reported, so the list afterwards holds
    // only the message of the direct att_instance call.
    st::messages.clear();
    Attr_ptr a = att_instance(static_cast<Desc_type>(kind), d);
    EXPECT_EQ(st::messages, std::vector<int>{SET_CHANGES_MADE}) << kind;
    bool has_block = kind == MODEL || kind == REGION || kind == FACE || kind == EDGE ||
                     kind == VERTEX;
    EXPECT_EQ(a != nullptr, has_block) << kind;
    st::messages.clear();
    // For kinds without a block, a is null here, and the deletion must still report the change.
    att_delete(static_cast<Desc_type>(kind), a);
    EXPECT_EQ(st::messages, std::vector<int>{SET_CHANGES_MADE}) << kind;
  }
  EXPECT_EQ(att_store.num_nodes, 0);
}

TEST_F(SasTest, TopologyPrimitivesGiveEntitiesTheirBlocks) {
  Model* m;
  Region* r;
  ASSERT_EQ(red_m_mr(&m, &r), 1);
  Shell* s;
  Vertex* v;
  ASSERT_EQ(red_m_sv(r, &s, &v), 1);
  Edge* e;
  Vertex* w;
  ASSERT_EQ(red_m_ev(v, r, &e, &w), 1);
  EXPECT_EQ(att_get_type(m->a_ptr), MODEL_ATTR);
  EXPECT_EQ(att_get_type(r->a_ptr), REGION_ATTR);
  EXPECT_EQ(att_get_type(e->a_ptr), EDGE_ATTR);
  EXPECT_EQ(st::va(w)->v_ptr, w);
  EXPECT_EQ(s->a_ptr, nullptr);
  EXPECT_EQ(e->eeu_ptr->a_ptr, nullptr);
  int blocks = att_store.num_nodes;
  // The five blocks belong to the model, the region, two vertices and the edge. The shell and the
  // edge's use carry none.
  EXPECT_EQ(blocks, 5);
  Loop* l = nullptr;
  Shell* news = nullptr;
  st::messages.clear();
  ASSERT_EQ(red_k_e(e, v, nullptr, &l, &news), 1);
  EXPECT_EQ(att_store.num_nodes, blocks - 1);  // the edge's block went with it
  // Killing the edge may report more than one change, so the test asks only that the message came
  // at least once.
  EXPECT_NE(std::count(st::messages.begin(), st::messages.end(), SET_CHANGES_MADE), 0);
}

// The accessors print on standard output; death tests read stderr.
void to_stderr() {
  // Text still buffered has to leave before the descriptor changes, or it would turn up in the
  // stderr that the death test compares. The redirection happens inside the EXPECT_DEATH
  // statement, so only the child process is affected.
  std::fflush(stdout);
  dup2(2, 1);
}

TEST_F(SasTest, UnansweredMessagesStopTheProgram) {
  Face* f = st::face();
  Region* r = st::region();
  sas_region(MAKE_SDM_REGION, b(r));
  EXPECT_DEATH((to_stderr(), sas_face(9999, b(f))), "^Invalid message passed to class : sas_face \n$");
  EXPECT_DEATH((to_stderr(), sas_geomdesc(GET_STEPSIZE, 0)),
               "^Invalid message passed to class : sas_geomdesc \n$");
  // The region accessor does not know this message and hands it to its base, so the report names
  // sas_sdm and not sas_sdm_region.
  EXPECT_DEATH((to_stderr(), sas_sdm_region(SET_MESH_FLAG, b(r))),
               "^Invalid message passed to class : sas_sdm \n$");
  // INSTANCE sent to the base itself ends in a different report, since only the accessors of
  // particular entities can make blocks.
  EXPECT_DEATH((to_stderr(), sas_sdm(INSTANCE, 0)),
               "^A subclass of the class sas_sdmmust have method for message INSTANCE$");
  EXPECT_DEATH((to_stderr(), sas_msh(INSTANCE, 0)),
               "^A subclass of the class sas_mshmust have method for message INSTANCE$");
  // The mesh-region element type is accepted and answers 0.
  sas_region(MAKE_MSH_REGION, b(r));
  EXPECT_EQ(sas_msh_region(SET_M_R_TYPE, b(r), 4), sas_w(st::data<Mshr_attr>(r)));
  EXPECT_EQ(sas_msh_region(GET_M_R_TYPE, b(r)), 0);
}

TEST_F(SasTest, ProgramInitialisationInstallsTheSchema) {
  // Both hooks are emptied first, so the block and the change flag seen below can only come from
  // what gbl_kalvinit installs.
  att_instance = nullptr;
  red_kalvcurr = nullptr;
  gbl_kalvinit();
  Face* f = st::face();
  EXPECT_EQ(att_get_type(f->a_ptr), FACE_ATTR);
  EXPECT_EQ(gbl_kalvcurr(TST_CHANGES_MADE, 0, 0), 1);
  gbl_kalvcurr(CLR_CHANGES_MADE, 0, 0);
  // The hook is global, so the recording dispatcher is put back in place of the program's own one.
  red_kalvcurr = st::recording_dispatcher;
}

}  // namespace
