// Parent queries up the levels, and the boundary-element numbering of
// sub-domains and element edge codes.
#include "Sas/sas_bem.h"
#include "Sas/sas_hierarchy.h"
#include "sas_testing.h"

using st::b;

namespace {

// Builds small entity graphs by hand and checks what the parent queries, the region numbering and
// the edge-code lookup report about them. The level helpers come first in each test: they add the
// level to the GEO make code, so those codes must run in the same order as the level constants.
// The tests then either set the upward links through the attribute calls or wire regions, shells,
// face-uses and loops pointer by pointer. The numbering and edge-code tests also install their
// model with red_setup_model before querying.
Region* level_region(int level) {
  Region* r = st::region();
  sas_region(MAKE_GEO_REGION + level, b(r));
  return r;
}
Face* level_face(int level) {
  Face* f = st::face();
  sas_face(MAKE_GEO_FACE + level, b(f));
  return f;
}
Edge* level_edge(int level) {
  Edge* e = st::edge();
  sas_edge(MAKE_GEO_EDGE + level, b(e));
  return e;
}
Vertex* level_vertex(int level) {
  Vertex* v = st::vertex();
  sas_vertex(MAKE_GEO_VERTEX + level, b(v));
  return v;
}

}  // namespace

TEST_F(SasTest, ParentQueriesClimbThroughTheLevelsAndWidenTheKind) {
  // GEO region, face, edge; a chain of regions; an edge and vertex chain.
  Region* gr = level_region(GEO);
  Edge* ge = level_edge(GEO);
  Region* dr = level_region(SDM);
  Region* sr = level_region(SRG);
  Region* vr = level_region(SDV);
  Region* mr = level_region(MSH);
  // Each region points only to the one a level above, so the mesh region reaches gr only by
  // climbing through vr, sr and dr.
  sas_sdm_region(SET_D_G_PTR, b(dr), sas_w(gr));
  sas_srg_region(SET_S_D_PTR, b(sr), sas_w(dr));
  sas_sdv_region(SET_V_S_PTR, b(vr), sas_w(sr));
  sas_msh_region(SET_M_V_PTR, b(mr), sas_w(vr));

  // The second chain changes kind on the way: mv sits on a vertex, vv on an edge. From mv the
  // answer is therefore VERTEX at SDV but EDGE at SRG and GEO.
  Edge* de = level_edge(SDM);
  sas_sdm_edge(SET_D_UPPTR, b(de), EDGE, sas_w(ge));
  Edge* se = level_edge(SRG);
  sas_srg_edge(SET_S_UPPTR, b(se), EDGE, sas_w(de));
  Vertex* vv = level_vertex(SDV);
  sas_sdv_vertex(SET_V_UPPTR, b(vv), EDGE, sas_w(se));
  Vertex* mv = level_vertex(MSH);
  sas_msh_vertex(SET_M_UPPTR, b(mv), VERTEX, sas_w(vv));

  // An SDM face made inside the GEO region.
  Face* df = level_face(SDM);
  // Skips from FACE straight to REGION, so the GEO answer has a wider kind than the entity asked
  // about.
  sas_sdm_face(SET_D_UPPTR, b(df), REGION, sas_w(gr));

  struct Case {
    const char* what;
    void (*query)(void*, int, sasTopEntity*);
    void* entity;
    int parent;
    void* want;
    Desc_type kind;
  };
  // Captureless lambdas convert to plain function pointers, which lets queries with different
  // entity types share one table. Each cast must match the entity given in its row.
  auto mv_q = [](void* x, int p, sasTopEntity* t) { sas_GetMshVtParentEntity(static_cast<Vertex*>(x), p, t); };
  auto mr_q = [](void* x, int p, sasTopEntity* t) { sas_GetMshRegionParentEntity(static_cast<Region*>(x), p, t); };
  auto df_q = [](void* x, int p, sasTopEntity* t) { sas_GetSdmFaceParentEntity(static_cast<Face*>(x), p, t); };
  auto se_q = [](void* x, int p, sasTopEntity* t) { sas_GetSrgEdgeParentEntity(static_cast<Edge*>(x), p, t); };
  // Level 9 is none of the levels used here, and its row expects the same edge as the GEO row.
  const Case cases[] = {
      {"mesh vertex on a GEO edge, to GEO", mv_q, mv, GEO, ge, EDGE},
      {"mesh vertex to SDV", mv_q, mv, SDV, vv, VERTEX},
      {"mesh vertex to SRG", mv_q, mv, SRG, se, EDGE},
      {"mesh vertex, any other level", mv_q, mv, 9, ge, EDGE},
      {"mesh region to SDV", mr_q, mr, SDV, vr, REGION},
      {"mesh region to SDM", mr_q, mr, SDM, dr, REGION},
      {"mesh region to GEO", mr_q, mr, GEO, gr, REGION},
      {"SDM face inside a region", df_q, df, GEO, gr, REGION},
      {"SDM face at its own level", df_q, df, SDM, df, FACE},
      {"SRG edge to GEO", se_q, se, GEO, ge, EDGE},
  };
  for (const Case& c : cases) {
    sasTopEntity top{};
    c.query(c.entity, c.parent, &top);
    // The pointer is read through r even when the parent is an edge or vertex, so only the type
    // check below tells the kinds apart.
    EXPECT_EQ(top.top.r, c.want) << c.what;
    EXPECT_EQ(top.type, c.kind) << c.what;
  }
}

TEST_F(SasTest, AnUpKindTheLevelDoesNotAllowLeavesTheRecord) {
  Region* gr = level_region(GEO);
  Edge* se = level_edge(SRG);
  sas_srg_edge(SET_S_UPPTR, b(se), REGION, sas_w(gr));  // kind kept, link refused
  sasTopEntity top{};
  // Preset with the very region whose link was refused, but with a kind that does not fit it. Had
  // the query stored gr as a REGION, the pointer would look unchanged and the kind would give it
  // away.
  top.top.r = gr;
  top.type = VERTEX;
  EXPECT_EQ(printed([&] { sas_GetSrgEdgeParentEntity(se, GEO, &top); }),
            "\nERROR: upptr. not set correctly in sas_GetSrgEdgeParentEntity\n");
  EXPECT_EQ(top.top.r, gr);
  EXPECT_EQ(top.type, VERTEX);
}

namespace {

// Hand-linked topology of the sub-domain and mesh levels: regions with one
// shell whose first face-use says whether the region is the outer one.
struct Bem {
  Model* sdm = nullptr;
  Model* msh = nullptr;
};

Region* linked_region(Model* m, int level, bool outer) {
  Region* r = level_region(level);
  r->rm_ptr = m;
  // The first region forms a ring of one; later ones go in before the head, which is the tail of
  // the ring. List order is thus creation order, which the numbering test depends on.
  if (m->mr_ptr == nullptr) {
    m->mr_ptr = r->mr_next = r->mr_last = r;
  } else {
    Region* head = m->mr_ptr;
    r->mr_last = head->mr_last;
    r->mr_next = head;
    // Must precede the next line, which overwrites the old tail still needed here.
    head->mr_last->mr_next = r;
    head->mr_last = r;
  }
  auto* s = static_cast<Shell*>(red_make(SHELL));
  s->sr_ptr = r;
  s->rs_next = s->rs_last = s;
  r->rs_ptr = s;
  auto* fu = static_cast<Faceuse*>(red_make(FACEUSE));
  fu->fus_ptr = s;
  fu->sfu_next = fu->sfu_last = fu;
  fu->orientation = outer ? OUTSIDE : INSIDE;
  s->downptr = FACEUSE;
  s->dwn.sfu_ptr = fu;
  return r;
}

Model* level_model(int level) {
  Model* m = st::model();
  sas_model(MAKE_GEO_MODEL + level, b(m));
  return m;
}

// A mesh face between the shells of two regions, its face-uses looping
// over edges with the given fracture codes.
Face* mesh_face(Region* r1, Region* r2, const std::vector<int>& codes) {
  Face* f = level_face(MSH);
  auto* fu = static_cast<Faceuse*>(red_make(FACEUSE));
  auto* mate = static_cast<Faceuse*>(red_make(FACEUSE));
  // Both regions need their shells already. The first region owns the face-use that the face
  // points to and the second owns its mate, so argument order decides which side is met first.
  fu->fus_ptr = r1->rs_ptr;
  mate->fus_ptr = r2->rs_ptr;
  fu->fufu_mate_ptr = mate;
  mate->fufu_mate_ptr = fu;
  fu->fuf_ptr = mate->fuf_ptr = f;
  f->ffu_ptr = fu;
  // Each side gets its own loop and its own edges, with the codes in the same order on both.
  for (Faceuse* use : {fu, mate}) {
    auto* lu = static_cast<Loopuse*>(red_make(LOOPUSE));
    lu->lufu_ptr = use;
    lu->fulu_next = lu->fulu_last = lu;
    lu->downptr = EDGEUSE;
    use->fulu_ptr = lu;
    std::vector<Edgeuse*> eus;
    for (int c : codes) {
      auto* eu = static_cast<Edgeuse*>(red_make(EDGEUSE));
      Edge* e = level_edge(MSH);
      sas_edge(SET_FRAC_CODE, b(e), c);
      eu->eue_ptr = e;
      eu->upptr = LOOPUSE;
      eu->up.eulu_ptr = lu;
      eus.push_back(eu);
    }
    // With three edge-uses, number 0 gets 1 as its clockwise and 2 as its counterclockwise
    // neighbour. Adding size - 1 keeps the unsigned index from wrapping below zero.
    for (size_t i = 0; i < eus.size(); ++i) {
      eus[i]->fwd.lueu_cw = eus[(i + 1) % eus.size()];
      eus[i]->bck.lueu_ccw = eus[(i + eus.size() - 1) % eus.size()];
    }
    // The loop is entered at the first code. An empty code list is not allowed, since eus[0] is
    // read regardless.
    lu->dwn.lueu_ptr = eus[0];
  }
  return f;
}

}  // namespace

TEST_F(SasTest, SubDomainsAreNumberedInRegionOrderWithoutTheOuterRegion) {
  Model* sdm = level_model(SDM);
  red_setup_model(sdm);
  Region* outer = linked_region(sdm, SDM, true);
  Region* a = linked_region(sdm, SDM, false);
  Region* c = linked_region(sdm, SDM, false);
  // The second round shows that numbering again starts over instead of counting on from 2.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(sas_zam_NumbRegions(), 2);
    EXPECT_EQ(sas_sdm_region(GET_BEMDOMAIN_NUM, b(outer)), 0);
    EXPECT_EQ(sas_sdm_region(GET_BEMDOMAIN_NUM, b(a)), 1);
    EXPECT_EQ(sas_sdm_region(GET_BEMDOMAIN_NUM, b(c)), 2);
  }

  // A mesh face between the meshes of the two sub-domains.
  Region* m[2];
  Region* sd[2] = {a, c};
  for (int i = 0; i < 2; ++i) {
    Region* sr = level_region(SRG);
    Region* vr = level_region(SDV);
    m[i] = level_region(MSH);
    sas_srg_region(SET_S_D_PTR, b(sr), sas_w(sd[i]));
    sas_sdv_region(SET_V_S_PTR, b(vr), sas_w(sr));
    sas_msh_region(SET_M_V_PTR, b(m[i]), sas_w(vr));
    // The shell's back pointer leads from a face-use to its mesh region, and the links set above
    // lead on to the numbered sub-domain.
    auto* s = static_cast<Shell*>(red_make(SHELL));
    s->sr_ptr = m[i];
    m[i]->rs_ptr = s;
  }
  // Passing m[1] first makes the expected numbers 2 and 1, so a result sorted by number or by
  // creation would fail.
  Face* f = mesh_face(m[1], m[0], {1, 2, 3});
  int i1 = -1, i2 = -1;
  Region *r1 = nullptr, *r2 = nullptr;
  EXPECT_EQ(sas_zam_face_reg(f, &i1, &i2, &r1, &r2), 1);
  EXPECT_EQ(r1, m[1]);
  EXPECT_EQ(r2, m[0]);
  EXPECT_EQ(i1, 2);
  EXPECT_EQ(i2, 1);
}

TEST_F(SasTest, ElementEdgeCodesFollowTheFaceUseTaken) {
  Model* msh = level_model(MSH);
  red_setup_model(msh);
  Region* outer = linked_region(msh, MSH, true);
  Region* outer2 = linked_region(msh, MSH, true);
  Region* solid = linked_region(msh, MSH, false);
  Region* solid2 = linked_region(msh, MSH, false);

  struct Case {
    const char* what;
    Region* r1;
    Region* r2;
    int result;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"between two solids: the mate's loop in order", solid, solid2, 1, {1, 2, 3}},
      {"on the outside: the face-use's loop reversed", solid, outer, 1, {3, 2, 1}},
      {"both outer: nothing", outer, outer2, 0, {-7, -7, -7}},
  };
  for (const Case& c : cases) {
    Face* f = mesh_face(c.r1, c.r2, {1, 2, 3});
    // The filler -7 is no code in use, so it reveals both a write past the third entry and a write
    // in the refused case.
    int code[8] = {-7, -7, -7, -7, -7, -7, -7, -7};
    DSentity side = static_cast<DSentity>(-5);
    EXPECT_EQ(sas_bem_GetElemEdgeFracCodes(f, code, &side), c.result) << c.what;
    EXPECT_EQ(std::vector<int>(code, code + 3), c.codes) << c.what;
    EXPECT_EQ(code[3], -7) << c.what;
  }

  // A face of nine edge-uses would not fit an element's array.
  Face* big = mesh_face(solid, solid2, {1, 1, 1, 1, 1, 1, 1, 1, 1});
  int code[8] = {};
  DSentity side;
  EXPECT_EQ(sas_bem_GetElemEdgeFracCodes(big, code, &side), 0);
}
