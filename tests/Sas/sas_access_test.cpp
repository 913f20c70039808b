// The accessors: boundary-condition lists, copying attributes, changes on
// the main crack side reaching the mate, up links with their kinds, edge
// subdivision and the midside nodes of mesh edges.
#include "Sas/sas_testing.h"

namespace {

using st::b;

// The result always has six entries, one per slot, and an empty slot reads as -1. Comparing the
// whole list therefore shows the order, the count and whether a deletion left a gap.
std::vector<int> bcs(Face* f) {
  std::vector<int> out;
  for (int i = 0; i < 6; ++i) out.push_back(static_cast<int>(sas_geo_face(GET_BC, b(f), i)));
  return out;
}

// Two faces, edges or vertices made a crack pair on a level: a on the main
// side, m its mate.
template <class T>
void pair(Sas_accessor acc, T* a, T* m, int make) {
  // The code 0x101 is what TST_MAIN_CRKSIDE accepts and 0x1001 what TST_OTHR_CRKSIDE accepts, so
  // from here on a counts as the main side and m as the other.
  acc(SET_FRAC_CODE, b(a), 0x101, 0, 0);
  acc(SET_FRAC_CODE, b(m), 0x1001, 0, 0);
  acc(SET_MATE, b(m), sas_w(a), 0, 0);
  acc(SET_CRK_MATE, b(a), sas_w(m), 0, 0);
  // The make message goes to a alone, and after both links are set. The level block of m has to
  // come from forwarding, which the tests below check on its sub_type.
  acc(make, b(a), 0, 0, 0);
}

TEST_F(SasTest, BoundaryConditionListsHoldSixNumbersInOrder) {
  Face* f = st::face();
  sas_face(MAKE_GEO_FACE, b(f));
  // Six slots are the limit. Each of the first six adds answers nonzero, and the seventh answers 0
  // and leaves the list and its count as they were.
  for (int n = 1; n <= 6; ++n) EXPECT_NE(sas_geo_face(ADD_BC, b(f), n), 0);
  EXPECT_EQ(sas_geo_face(ADD_BC, b(f), 7), 0);
  EXPECT_EQ(sas_geo_face(GET_NUMBC, b(f)), 6);
  EXPECT_EQ(bcs(f), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // CLEAR_BC answers 0 even when it has cleared a full list, so its answer says nothing about
  // success.
  EXPECT_EQ(sas_geo_face(CLEAR_BC, b(f)), 0);
  EXPECT_EQ(bcs(f), std::vector<int>(6, -1));
  // Deleting from the middle closes the gap: 3, 5, 7 without 5 becomes 3, 7 with the 7 moved down
  // to slot 1, and the count drops to 2.
  for (int n : {3, 5, 7}) sas_geo_face(ADD_BC, b(f), n);
  sas_geo_face(DEL_BC, b(f), 5);
  EXPECT_EQ(bcs(f), (std::vector<int>{3, 7, -1, -1, -1, -1}));
  EXPECT_EQ(sas_geo_face(GET_NUMBC, b(f)), 2);
  sas_geo_face(DEL_BC, b(f), 3);
  EXPECT_EQ(bcs(f), (std::vector<int>{7, -1, -1, -1, -1, -1}));
  // Duplicates are accepted. The list is now 7, 7, 2, and one DEL_BC of 7 removes both entries and
  // moves the 2 to the front.
  sas_geo_face(ADD_BC, b(f), 7);
  sas_geo_face(ADD_BC, b(f), 2);
  sas_geo_face(DEL_BC, b(f), 7);  // both copies
  EXPECT_EQ(bcs(f), (std::vector<int>{2, -1, -1, -1, -1, -1}));
  // An index outside 0 to 5 answers -1, the same as an empty slot, so a caller cannot tell the two
  // apart by the value.
  EXPECT_EQ(sas_geo_face(GET_BC, b(f), -1), -1);
  EXPECT_EQ(sas_geo_face(GET_BC, b(f), 6), -1);
  // The model, edges and vertices keep the same kind of list.
  Model* m = st::model();
  // The level block must be made through the general accessor before the level accessor can keep a
  // list in it.
  sas_model(MAKE_GEO_MODEL, b(m));
  sas_geo_model(ADD_BC, b(m), 8);
  EXPECT_EQ(sas_geo_model(GET_BC, b(m), 0), 8);
  Vertex* v = st::vertex();
  sas_vertex(MAKE_GEO_VERTEX, b(v));
  sas_geo_vertex(ADD_BC, b(v), 9);
  EXPECT_EQ(sas_geo_vertex(GET_NUMBC, b(v)), 1);
}

TEST_F(SasTest, CopyAttributeTakesPropertiesButNotTheLocalSystem) {
  Face* f = st::face();
  Face* g = st::face();
  sas_face(MAKE_GEO_FACE, b(f));
  sas_face(MAKE_GEO_FACE, b(g));
  // The numbers set on g differ from the -1 that a new GEO face holds for its property, crack and
  // rivet numbers, so finding them on f later proves the copy.
  sas_geo_face(SET_GPNUM, b(g), 4);
  sas_geo_face(SET_CRKNUM, b(g), 2);
  sas_geo_face(ADD_BC, b(g), 11);
  sas_geo_face(SET_RIVET_ORTNUM, b(g), 6);
  sas_geo_face(SET_OPPOSITE, b(g), 1);
  float ang = 30.0f;
  // The angle travels by address in the message word. GET_ROTANG below uses the same convention
  // and writes its answer through the pointer.
  sas_geo_face(SET_ROTANG, b(g), sas_w(&ang));
  sas_geo_face(SET_TMPL, b(g), 1);
  sas_geo_face(SET_RETAIN, b(g), 1);
  // The receiver comes first: f takes the values of g. Both faces need their GEO block by now.
  sas_geo_face(CPY_ATTRIBUTE, b(f), b(g));
  EXPECT_EQ(sas_geo_face(GET_GPNUM, b(f)), 4);
  EXPECT_EQ(sas_geo_face(GET_CRKNUM, b(f)), 2);
  EXPECT_EQ(bcs(f), (std::vector<int>{11, -1, -1, -1, -1, -1}));
  EXPECT_EQ(sas_geo_face(GET_RIVET_ORTNUM, b(f)), 6);
  EXPECT_EQ(sas_geo_face(GET_OPPOSITE, b(f)), 0);
  // Starting from -1 shows that the accessor really wrote the 0, so the angle on f is the default
  // and not the 30 degrees of g.
  float got = -1.0f;
  sas_geo_face(GET_ROTANG, b(f), sas_w(&got));
  EXPECT_EQ(got, 0.0f);
  EXPECT_EQ(sas_geo_face(GET_TMPL, b(f)), 0);
  EXPECT_EQ(sas_geo_face(GET_RETAIN, b(f)), 0);
}

TEST_F(SasTest, MainSideChangesReachTheMateAndOthersDoNot) {
  Face* f = st::face();
  Face* m = st::face();
  // Only f receives the make message; m is reached through the crack link.
  pair<Face>(sas_face, f, m, MAKE_GEO_FACE);
  EXPECT_EQ(st::fa(m)->sub_type, GEO_FACE);
  // The mate has a block of its own and does not share that of f. A change therefore arrives only
  // if its message is forwarded, and the two sides can drift apart.
  EXPECT_NE(st::fa(m)->data, st::fa(f)->data);
  sas_geo_face(ADD_BC, b(f), 5);
  EXPECT_EQ(sas_geo_face(GET_BC, b(m), 0), 5);
  // Adding is forwarded but clearing is not: f ends with 0 conditions while m still holds the 5 it
  // was passed.
  sas_geo_face(CLEAR_BC, b(f));
  EXPECT_EQ(sas_geo_face(GET_NUMBC, b(f)), 0);
  EXPECT_EQ(sas_geo_face(GET_NUMBC, b(m)), 1);
  // The other side changes only itself.
  sas_geo_face(ADD_BC, b(m), 6);
  // The 6 added on m stays there, because forwarding runs from the main side only.
  EXPECT_EQ(sas_geo_face(GET_NUMBC, b(f)), 0);
  float box[4] = {0, 1, 2, 3}, got[4];
  // The box is set on f and read from m; its last number, 3, shows that the array came across.
  sas_face(SET_FACE_BOX, b(f), sas_w(box));
  sas_face(GET_FACE_BOX, b(m), sas_w(got));
  EXPECT_EQ(got[3], 3.0f);
  // A link reaches the mate as the mate of the entity linked.
  Face* df = st::face();
  Face* dm = st::face();
  pair<Face>(sas_face, df, dm, MAKE_SDM_FACE);
  // Passing df on unchanged would tie m to the wrong side. The forwarded link is translated to the
  // mate of df, so f to df becomes m to dm. Both pairs must be linked before this message.
  sas_geo_face(SET_G_D_PTR, b(f), sas_w(df));
  EXPECT_EQ(sas_geo_face(GET_G_D_PTR, b(m)), sas_w(dm));
  // The same translation works upward: df gets f as its parent, and dm gets m.
  sas_sdm_face(SET_D_UPPTR, b(df), FACE, sas_w(f));
  EXPECT_EQ(sas_sdm_face(GET_D_G_PTR, b(dm)), sas_w(m));
  // A region parent is not passed on.
  Region* r = st::region();
  // A region has no mate to translate to. Only df changes its kind to REGION, and dm keeps the
  // FACE parent it was given before.
  sas_sdm_face(SET_D_UPPTR, b(df), REGION, sas_w(r));
  EXPECT_EQ(sas_sdm_face(GET_D_UPPTR, b(df)), REGION);
  EXPECT_EQ(sas_sdm_face(GET_D_UPPTR, b(dm)), FACE);
  // Vertices: a position is not passed on.
  Vertex* v = st::vertex();
  Vertex* w = st::vertex();
  pair<Vertex>(sas_vertex, v, w, MAKE_GEO_VERTEX);
  // The -1 in q makes the read visible: w answers 0, its own position, rather than the 1 stored in
  // v.
  float p[3] = {1, 2, 3}, q[3] = {-1, -1, -1};
  sas_vertex(SET_XYZ, b(v), sas_w(p));
  sas_vertex(GET_XYZ, b(w), sas_w(q));
  EXPECT_EQ(q[0], 0.0f);
  // Forwarding to a mate that is not set does nothing.
  Face* lone = st::face();
  // The main code is set but no mate is linked, so both the make and the add have to cope with an
  // empty link and still do their work on the face itself.
  sas_face(SET_FRAC_CODE, b(lone), 0x101);
  sas_face(MAKE_GEO_FACE, b(lone));
  EXPECT_NE(sas_geo_face(ADD_BC, b(lone), 1), 0);
}

TEST_F(SasTest, APairWithBothSidesMainForwardsNothing) {
  Face* f = st::face();
  Face* g = st::face();
  // Both faces carry the main code and name each other as mate, so neither is a proper other side.
  // The make on f must stop there, which leaves g without a level.
  for (Face* x : {f, g}) sas_face(SET_FRAC_CODE, b(x), 0x101);
  sas_face(SET_MATE, b(f), sas_w(g));
  sas_face(SET_MATE, b(g), sas_w(f));
  sas_face(MAKE_GEO_FACE, b(f));
  EXPECT_EQ(st::fa(f)->sub_type, GEO_FACE);
  EXPECT_EQ(st::fa(g)->sub_type, 0);
}

TEST_F(SasTest, MateCompletionSharesGeometryOnlyFromTheMainSide) {
  float quad[3][3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
  Tplgy_pts pg{3, &quad[0][0]};
  Face* f = st::face();
  Face* m = st::face();
  // The face gets its block and plane before its crack code, so the geometry has one holder when
  // the mate is linked.
  sas_face(MAKE_SDM_FACE, b(f));
  sas_face(SET_F_GEOTYPE, b(f), PLAN_FACE, 0, sas_w(&pg));
  sas_face(SET_FRAC_CODE, b(f), 0x101);
  sas_face(SET_FRAC_CODE, b(m), 0x1001);
  // The other side only stores the link.
  sas_face(SET_CRK_MATE, b(m), sas_w(f));
  EXPECT_EQ(st::fa(f)->geo_ptr->ref_cnt, 1);
  // From the main side the same message also completes the mate: m gets the SDM level and points
  // to the same geometry, whose count rises from 1 to 2. Each holder must be counted, since the
  // geometry is shared and not copied.
  sas_face(SET_CRK_MATE, b(f), sas_w(m));
  EXPECT_EQ(st::fa(m)->sub_type, SDM_FACE);
  EXPECT_EQ(st::fa(m)->geo_ptr, st::fa(f)->geo_ptr);
  EXPECT_EQ(st::fa(f)->geo_ptr->ref_cnt, 2);
}

TEST_F(SasTest, SideTestsAndSymmetryByKind) {
  Face* f = st::face();
  Edge* e = st::edge();
  Vertex* v = st::vertex();
  struct Case {
    int code, main, other, symm_face, symm_edge;
  };
  // Code 0x1 is symmetric for all three kinds, but 0x2 only for edges and vertices. The last case,
  // 0x1101, joins the bits of 0x101 and 0x1001 and counts as neither side, so the side tests do
  // not look at single bits alone.
  for (Case c : {Case{0x101, 1, 0, 0, 0}, Case{0x1001, 0, 1, 0, 0}, Case{0x1, 0, 0, 1, 1},
                 Case{0x2, 0, 0, 0, 1}, Case{0x3, 0, 0, 0, 0}, Case{0x1101, 0, 0, 0, 0}}) {
    sas_face(SET_FRAC_CODE, b(f), c.code);
    sas_edge(SET_FRAC_CODE, b(e), c.code);
    sas_vertex(SET_FRAC_CODE, b(v), c.code);
    EXPECT_EQ(sas_face(TST_MAIN_CRKSIDE, b(f)), c.main) << c.code;
    EXPECT_EQ(sas_edge(TST_OTHR_CRKSIDE, b(e)), c.other) << c.code;
    EXPECT_EQ(sas_face(TST_SYMM_CRKSIDE, b(f)), c.symm_face) << c.code;
    EXPECT_EQ(sas_edge(TST_SYMM_CRKSIDE, b(e)), c.symm_edge) << c.code;
    // Vertices follow the edge column, not the face column.
    EXPECT_EQ(sas_vertex(TST_SYMM_CRKSIDE, b(v)), c.symm_edge) << c.code;
  }
}

TEST_F(SasTest, UpLinksKeepTheirKindAndBasesGiveThePlainLinks) {
  Edge* se = st::edge();
  Edge* de = st::edge();
  Face* df = st::face();
  Region* r = st::region();
  sas_edge(MAKE_SRG_EDGE, b(se));
  // SET_S_UPPTR stores two things, the kind of the parent and the link. GET_S_D_PTR returns the
  // link whatever its kind, so a reader needs GET_S_UPPTR to know what it points to.
  sas_srg_edge(SET_S_UPPTR, b(se), EDGE, sas_w(de));
  EXPECT_EQ(sas_srg_edge(GET_S_D_PTR, b(se)), sas_w(de));
  sas_srg_edge(SET_S_UPPTR, b(se), FACE, sas_w(df));
  EXPECT_EQ(sas_srg_edge(GET_S_D_PTR, b(se)), sas_w(df));
  // A region is no parent of an SRG edge: the kind changes, the link stays.
  sas_srg_edge(SET_S_UPPTR, b(se), REGION, sas_w(r));
  // After this step the kind says REGION while the link still names the face, so the link must not
  // be used as a region.
  EXPECT_EQ(sas_srg_edge(GET_S_UPPTR, b(se)), REGION);
  EXPECT_EQ(sas_srg_edge(GET_S_D_PTR, b(se)), sas_w(df));
  // The base sets the link without touching the kind.
  sas_srg_edge(SET_S_D_PTR, b(se), sas_w(de));
  EXPECT_EQ(sas_srg_edge(GET_S_UPPTR, b(se)), REGION);
  EXPECT_EQ(sas_srg_edge(GET_S_D_PTR, b(se)), sas_w(de));
  // SDV: 1300 sets the link up, 1301 the link down.
  Face* vf = st::face();
  Face* sf = st::face();
  Face* mf = st::face();
  sas_face(MAKE_SDV_FACE, b(vf));
  sas_sdv_face(SET_V_S_PTR, b(vf), sas_w(sf));
  sas_sdv_face(SET_V_M_PTR, b(vf), sas_w(mf));
  // The fields are read straight from the block, because a swapped pair of setter and getter would
  // still agree with each other.
  EXPECT_EQ(st::data<Sdvf_attr>(vf)->sf_ptr, sf);
  EXPECT_EQ(st::data<Sdvf_attr>(vf)->mf_ptr, mf);
  EXPECT_EQ(sas_sdv_face(GET_V_S_PTR, b(vf)), sas_w(sf));
  // A level message to an entity of another level changes nothing.
  EXPECT_EQ(sas_geo_face(SET_GPNUM, b(vf), 3), 0);
}

TEST_F(SasTest, SubdivisionAndMeshFlagsReachTheMate) {
  Edge* e = st::edge();
  Edge* m = st::edge();
  pair<Edge>(sas_edge, e, m, MAKE_SRG_EDGE);
  float ratio = 2.5f;
  // The arguments are the minimum-subdivision flag, the number of segments and the address of the
  // ratio. A new SRG edge has 1 segment and ratio 0, so 4 and 2.5 on the mate can only come from
  // forwarding.
  sas_srg_edge(SET_SUBDV_SE, b(e), 1, 4, sas_w(&ratio));
  for (Edge* x : {e, m}) {
    EXPECT_EQ(sas_srg_edge(GET_NSEG_SE, b(x)), 4);
    EXPECT_EQ(sas_srg_edge(TST_MINSUBDV_SE, b(x)), 1);
    // GET_RATIO_SE answers with the address of the ratio, not its value, so the word is turned
    // back into a pointer and read.
    EXPECT_EQ(*sas_p<float>(sas_srg_edge(GET_RATIO_SE, b(x))), 2.5f);
  }
  Face* f = st::face();
  Face* g = st::face();
  pair<Face>(sas_face, f, g, MAKE_SDV_FACE);
  sas_sdv_face(SET_MESH_FLAG, b(f));
  EXPECT_EQ(sas_sdv_face(TST_MESH_FLAG, b(g)), 1);
  // A mesh face passes its element type on only under a face parent.
  Face* mf = st::face();
  Face* mg = st::face();
  pair<Face>(sas_face, mf, mg, MAKE_MSH_FACE);
  Region* r = st::region();
  // Under a region parent the type 3 stays on mf, and mg still reads 0.
  sas_msh_face(SET_M_UPPTR, b(mf), REGION, sas_w(r));
  sas_msh_face(SET_M_F_TYPE, b(mf), 3);
  EXPECT_EQ(sas_msh_face(GET_M_F_TYPE, b(mg)), 0);
  // With the face f as parent, the link reaches mg as g, the mate of f, and the next type, 2, is
  // passed on as well.
  sas_msh_face(SET_M_UPPTR, b(mf), FACE, sas_w(f));
  sas_msh_face(SET_M_F_TYPE, b(mf), 2);
  EXPECT_EQ(sas_msh_face(GET_M_F_TYPE, b(mg)), 2);
  EXPECT_EQ(sas_msh_face(GET_M_V_PTR, b(mg)), sas_w(g));
}

TEST_F(SasTest, MidsideNodeTakesTheQuarterPointNextToACrackFront) {
  Model* mdl;
  Region* r;
  // This builds the smallest model with an edge: a model with a region, a shell with one vertex,
  // then an edge to a second vertex.
  ASSERT_EQ(red_m_mr(&mdl, &r), 1);
  Shell* s;
  Vertex* a;
  ASSERT_EQ(red_m_sv(r, &s, &a), 1);
  Edge* e;
  Vertex* z;
  ASSERT_EQ(red_m_ev(a, r, &e, &z), 1);
  Vertex *first, *second;
  // The edge decides which end comes first, and it need not be a. Positions and crack codes below
  // follow this order, so x runs from 0 at first to 1 at second.
  red_g_ve(e, &first, &second);
  float p0[3] = {0, 0, 0}, p1[3] = {1, 0, 0};
  sas_vertex(SET_XYZ, b(first), sas_w(p0));
  sas_vertex(SET_XYZ, b(second), sas_w(p1));
  sas_edge(MAKE_MSH_EDGE, b(e));
  float xyz[3] = {-9, -9, -9};
  // Until SET_MIDSIDE_ME marks the edge, the answer is 0 and the caller's buffer is left alone, as
  // the -9 shows.
  EXPECT_EQ(sas_msh_edge(GET_MIDSIDE_COORD, b(e), sas_w(xyz)), 0);
  EXPECT_EQ(xyz[0], -9.0f);
  sas_msh_edge(SET_MIDSIDE_ME, b(e));
  struct Case {
    int code_first, code_second;
    float x;
  };
  // A code of 0x103 or 0x104 at exactly one end pulls the node to the quarter point beside that
  // end: 0.25 for the first, 0.75 for the second. With such codes at both ends or at neither, it
  // stays at 0.5, and 0x101 does not count as one.
  for (Case c : {Case{0x104, 0, 0.25f}, Case{0, 0x104, 0.75f}, Case{0x103, 0, 0.25f},
                 Case{0x104, 0x104, 0.5f}, Case{0x103, 0x104, 0.5f}, Case{0, 0, 0.5f},
                 Case{0x101, 0, 0.5f}}) {
    sas_vertex(SET_FRAC_CODE, b(first), c.code_first);
    sas_vertex(SET_FRAC_CODE, b(second), c.code_second);
    EXPECT_EQ(sas_msh_edge(GET_MIDSIDE_COORD, b(e), sas_w(xyz)), 1);
    EXPECT_FLOAT_EQ(xyz[0], c.x) << c.code_first << " " << c.code_second;
  }
}

TEST_F(SasTest, VertexUseBlocksAreSharedAndEdgeUseMarksMadeOnDemand) {
  auto* u = static_cast<Vertexuse*>(red_make(VERTEXUSE));
  auto* w = static_cast<Vertexuse*>(red_make(VERTEXUSE));
  // The target comes first. With no block on the source u, the copy answers 0 and w stays without
  // one.
  EXPECT_EQ(sas_vertexuse(CPY_VU_ATTR, sas_w(w), sas_w(u)), 0);
  EXPECT_EQ(w->a_ptr, nullptr);
  u->a_ptr = sas_p<void>(sas_vertexuse(INSTANCE));
  float uv[2] = {0.5f, 0.25f};
  sas_vertexuse(SET_UV, b(u), sas_w(uv));
  // The copy shares the block rather than duplicating it, so a later SET_UV through either use
  // would be seen by both.
  sas_vertexuse(CPY_VU_ATTR, sas_w(w), sas_w(u));
  EXPECT_EQ(w->a_ptr, u->a_ptr);
  // This gives up the hold of u only. The block lives on for w, which still reads 0.25, and the
  // second delete empties the store.
  att_delete(VERTEXUSE, u->a_ptr);
  float got[2];
  sas_vertexuse(GET_UV, b(w), sas_w(got));
  EXPECT_EQ(got[1], 0.25f);
  att_delete(VERTEXUSE, w->a_ptr);
  EXPECT_EQ(att_store.num_nodes, 0);

  auto* eu = static_cast<Edgeuse*>(red_make(EDGEUSE));
  // The address of the a_ptr field is passed, not its value, because even a read makes the block
  // when there is none and has to store it in the edge use. A fresh mark reads 0.
  EXPECT_EQ(sas_msh_edgeuse(GET_MARK, sas_w(&eu->a_ptr)), 0);
  EXPECT_NE(eu->a_ptr, nullptr);
  sas_msh_edgeuse(SET_MARK, sas_w(&eu->a_ptr), 42);
  EXPECT_EQ(sas_msh_edgeuse(GET_MARK, sas_w(&eu->a_ptr)), 42);
  att_delete(EDGEUSE, eu->a_ptr);
  EXPECT_EQ(att_store.num_nodes, 0);
}

}  // namespace
