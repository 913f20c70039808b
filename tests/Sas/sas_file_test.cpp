// The attribute section: a five-level model with links in every direction,
// crack pairs, a branch ring and every kind of geometry, written, read and
// written again; short blocks; damaged sections.
#include <cstring>

#include "Gsw/gsw_dsp.h"
#include "Sas/sas_testing.h"

namespace {

using st::b;

// Sizes the per-level arrays and bounds the loops over them. The same index is added to the GEO
// message numbers, so MAKE_GEO_MODEL + 2 has to be the SRG message: the five numbers must be
// consecutive in level order.
constexpr int kLevels = 5;

// The entities of one level. Links between levels join equal indexes: f[0] to f[0], e[k] to e[k],
// v[0] to v[0].
struct Level {
  Model* m;
  Region* r;
  Face* f[2];    // a crack pair: f[0] main side, f[1] other side
  Edge* e[3];    // a branch ring at GEO
  Vertex* v[2];  // a crack pair
};

// What build_five hands back. The pointers serve until the model is read again; after that the
// tests find entities by id.
struct Five {
  Level l[kLevels];
  Region* extra_r;  // an SRG vertex's region parent
  Vertexuse* vu;
  Edgeuse* eu;
};

// Points handed by address to the geometry calls. All but poly hold zeros until fill_points has
// run.
float grid[16][3];
float tri[10][3];
float curve[5][3];
float poly[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

// Fills grid as four rows of four points, so point (i, j) is at j * 4 + i: i = 2, j = 1 gives
// index 6 with the coordinates (2, 2, 0.2).
void fill_points() {
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      grid[j * 4 + i][0] = static_cast<float>(i);
      grid[j * 4 + i][1] = static_cast<float>(j) * 2.0f;
      grid[j * 4 + i][2] = 0.1f * static_cast<float>(i * j);
    }
  // Runs through rows of 4, 3, 2 and 1 points, 10 in all, which is exactly the length of tri.
  int k = 0;
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; j <= 3 - i; ++j) {
      tri[k][0] = static_cast<float>(i);
      tri[k][1] = static_cast<float>(j);
      tri[k][2] = 0.0f;
      ++k;
    }
  for (int i = 0; i < 5; ++i) {
    curve[i][0] = static_cast<float>(i);
    curve[i][1] = static_cast<float>(i * i) * 0.1f;
    curve[i][2] = 0.0f;
  }
}

// The accessors of each kind by level (0 GEO .. 4 MSH).
const Sas_accessor face_acc[kLevels] = {sas_geo_face, sas_sdm_face, sas_srg_face, sas_sdv_face,
                                        sas_msh_face};
const Sas_accessor edge_acc[kLevels] = {sas_geo_edge, sas_sdm_edge, sas_srg_edge, sas_sdv_edge,
                                        sas_msh_edge};
const Sas_accessor vert_acc[kLevels] = {sas_geo_vertex, sas_sdm_vertex, sas_srg_vertex,
                                        sas_sdv_vertex, sas_msh_vertex};

// Builds the model the tests below write out. Order matters: entities get their level before links
// between levels are set, and the mates are in place before geometry is given to a main side,
// because links and geometry reach the other side through the mate.
Five build_five() {
  fill_points();
  Five x{};
  for (int l = 0; l < kLevels; ++l) {
    Level& L = x.l[l];
    L.m = st::model();
    sas_model(MAKE_GEO_MODEL + l, b(L.m));
    L.r = st::region();
    sas_region(MAKE_GEO_REGION + l, b(L.r));
    for (Face*& f : L.f) f = st::face();
    for (Edge*& e : L.e) e = st::edge();
    for (Vertex*& v : L.v) v = st::vertex();
    // Crack pairs on every level.
    sas_face(SET_FRAC_CODE, b(L.f[0]), 0x101);
    // The low digit is the category, 0x100 the main side and 0x1000 the other side. So 0x101 and
    // 0x1001 are the two sides of one crack in category 1, and the vertices below do the same in
    // category 2.
    sas_face(SET_FRAC_CODE, b(L.f[1]), 0x1001);
    sas_vertex(SET_FRAC_CODE, b(L.v[0]), 0x102);
    sas_vertex(SET_FRAC_CODE, b(L.v[1]), 0x1002);
    sas_face(SET_CRK_MATE, b(L.f[1]), sas_w(L.f[0]));
    sas_vertex(SET_CRK_MATE, b(L.v[1]), sas_w(L.v[0]));
    // The main side gives its mate the level.
    sas_face(MAKE_GEO_FACE + l, b(L.f[0]));
    // No MAKE call names f[1] or v[1]; they get their level through the main side, which is why
    // the codes telling the sides apart are set first.
    sas_vertex(MAKE_GEO_VERTEX + l, b(L.v[0]));
    sas_face(SET_CRK_MATE, b(L.f[0]), sas_w(L.f[1]));
    sas_vertex(SET_CRK_MATE, b(L.v[0]), sas_w(L.v[1]));
    for (Edge* e : L.e) sas_edge(MAKE_GEO_EDGE + l, b(e));
    for (int k = 0; k < 2; ++k) {
      // Differs for each level and side, for example (3, 1, 0.5) for v[1] at SDV, so a mixed-up
      // vertex would change the written file.
      float xyz[3] = {static_cast<float>(l), static_cast<float>(k), 0.5f};
      sas_vertex(SET_XYZ, b(L.v[k]), sas_w(xyz));
    }
    // The last number runs from 3 at GEO to 7 at MSH, which keeps the five boxes different.
    float box[6] = {0, 1, 0, 2, 0, 3 + static_cast<float>(l)};
    sas_region(SET_REGION_BOX, b(L.r), sas_w(box));
  }
  Level& G = x.l[0];
  Level& D = x.l[1];
  Level& S = x.l[2];
  Level& V = x.l[3];
  Level& M = x.l[4];
  // Down links and up links between the levels.
  for (int l = 0; l + 1 < kLevels; ++l) {
    Level& up = x.l[l];
    Level& dn = x.l[l + 1];
    // Indexed by the upper level of a pair. Five levels have four gaps, so the loop stops at l =
    // 3, where SDV is linked to MSH.
    static const int down_msg[4] = {SET_G_D_PTR, SET_D_S_PTR, SET_S_V_PTR, SET_V_M_PTR};
    // The call names f[0] alone, yet the round-trip test expects gf1 to point at df1 as well:
    // linking the main sides also links their mates.
    face_acc[l](down_msg[l], b(up.f[0]), sas_w(dn.f[0]), 0, 0);
    for (int k = 0; k < 3; ++k) edge_acc[l](down_msg[l], b(up.e[k]), sas_w(dn.e[k]), 0, 0);
    vert_acc[l](down_msg[l], b(up.v[0]), sas_w(dn.v[0]), 0, 0);
  }
  // Regions have no crack mates, so both directions are set by plain calls, one accessor per
  // level.
  sas_geo_region(SET_G_D_PTR, b(G.r), sas_w(D.r));
  sas_sdm_region(SET_D_S_PTR, b(D.r), sas_w(S.r));
  sas_sdm_region(SET_D_G_PTR, b(D.r), sas_w(G.r));
  sas_srg_region(SET_S_V_PTR, b(S.r), sas_w(V.r));
  sas_srg_region(SET_S_D_PTR, b(S.r), sas_w(D.r));
  sas_sdv_region(SET_V_M_PTR, b(V.r), sas_w(M.r));
  sas_sdv_region(SET_V_S_PTR, b(V.r), sas_w(S.r));
  sas_msh_region(SET_M_V_PTR, b(M.r), sas_w(V.r));

  // The up link carries the kind of its parent, because a parent may have a higher dimension than
  // the entity itself.
  sas_sdm_face(SET_D_UPPTR, b(D.f[0]), FACE, sas_w(G.f[0]));
  sas_sdm_edge(SET_D_UPPTR, b(D.e[0]), EDGE, sas_w(G.e[0]));
  // This edge lies inside a region of the level above, so the stored kind is REGION and not EDGE.
  sas_sdm_edge(SET_D_UPPTR, b(D.e[1]), REGION, sas_w(G.r));
  sas_sdm_vertex(SET_D_UPPTR, b(D.v[0]), VERTEX, sas_w(G.v[0]));
  sas_srg_face(SET_S_D_PTR, b(S.f[0]), sas_w(D.f[0]));
  sas_srg_edge(SET_S_UPPTR, b(S.e[0]), EDGE, sas_w(D.e[0]));
  sas_srg_edge(SET_S_UPPTR, b(S.e[2]), FACE, sas_w(D.f[0]));
  sas_srg_vertex(SET_S_UPPTR, b(S.v[0]), VERTEX, sas_w(D.v[0]));
  // An SRG vertex under a region: the kind is kept, the stale link is not
  // saved.
  sas_srg_vertex(SET_S_UPPTR, b(S.v[1]), VERTEX, sas_w(D.v[1]));
  // Changes the kind to REGION while up still holds D.v[1] from the call before. The round-trip
  // test finds that old pointer in memory after writing and a null pointer after reading.
  sas_srg_vertex(SET_S_UPPTR, b(S.v[1]), REGION, sas_w(S.r));
  sas_sdv_face(SET_V_S_PTR, b(V.f[0]), sas_w(S.f[0]));
  sas_sdv_edge(SET_V_S_PTR, b(V.e[0]), sas_w(S.e[0]));
  // A vertex under an edge, the third kind of parent; the test looks for both the edge and the
  // kind EDGE after reading.
  sas_sdv_vertex(SET_V_UPPTR, b(V.v[0]), EDGE, sas_w(S.e[1]));
  sas_msh_face(SET_M_UPPTR, b(M.f[0]), FACE, sas_w(V.f[0]));
  sas_msh_edge(SET_M_UPPTR, b(M.e[0]), EDGE, sas_w(V.e[0]));
  sas_msh_vertex(SET_M_UPPTR, b(M.v[0]), VERTEX, sas_w(V.v[0]));
  // Split records.
  sas_geo_vertex(SET_SPLIT_GV, b(G.v[0]), sas_w(G.e[0]), sas_w(G.e[1]));
  sas_sdm_edge(SET_SPLIT_DE, b(D.e[0]), sas_w(D.f[0]), 0);
  sas_srg_vertex(SET_SPLIT_SV, b(S.v[0]), sas_w(S.e[0]), sas_w(S.e[2]));
  // Plain values.
  sas_geo_face(ADD_BC, b(G.f[0]), 3);
  // The nonzero tmpl and retain give the short-block test something to lose: it must find 0 in
  // both after reading, with the boundary number 3 still there.
  sas_geo_face(SET_TMPL, b(G.f[0]), 9);
  sas_geo_face(SET_RETAIN, b(G.f[0]), 1);
  sas_geo_model(ADD_BC, b(G.m), 4);
  sas_geo_region(SET_MATNUM, b(G.r), 2);
  float ratio = 2.5f;
  sas_srg_edge(SET_SUBDV_SE, b(S.e[0]), 0, 4, sas_w(&ratio));
  sas_sdm_region(SET_BEMDOMAIN_NUM, b(D.r), 3);
  sas_msh_face(SET_M_F_TYPE, b(M.f[0]), 3);
  sas_msh_face(SET_BEMELEM_NUM, b(M.f[0]), 17);
  sas_msh_edge(SET_MIDSIDE_ME, b(M.e[0]));
  sas_msh_vertex(SET_NODE_NUM, b(M.v[0]), 41);
  // A branch ring of three at GEO.
  sas_EdgeSetBranchMates(3, G.e);
  // Geometry: a plane shared by the GEO crack pair (a crack surface), a
  // B-spline patch shared by the SDM pair, a Bezier patch, line and spline
  // edges, a line shared by two edges.
  Tplgy_pts pg{3, &poly[0][0]};
  // Only the main side is named, but the descriptor is shared with G.f[1], so its ref_cnt is 2.
  sas_face(SET_F_GEOTYPE, b(G.f[0]), PLAN_FACE, 0, sas_w(&pg));
  sas_face(SET_CRK_SURF, b(G.f[0]));
  // The two counts are intervals, not points: 3 x 3 intervals use 4 x 4 = 16 points, the whole
  // grid.
  Intrp_pts net{3, 3, &grid[0][0]};
  sas_face(SET_F_GEOTYPE, b(D.f[0]), BSPL_FACE, sas_w(&net), sas_w(&pg));
  // The Bezier patch takes a fixed ten points, so the counts are left at 0.
  Intrp_pts tri_net{0, 0, &tri[0][0]};
  sas_face(SET_F_GEOTYPE, b(S.f[0]), BZIE_FACE, sas_w(&tri_net), 0);
  sas_edge(SET_E_GEOTYPE, b(G.e[0]), LINE_EDGE, 0);
  // Four intervals, that is the five points of curve.
  Intrp_pts crv{4, 0, &curve[0][0]};
  sas_edge(SET_E_GEOTYPE, b(G.e[1]), BSPL_EDGE, sas_w(&crv));
  // Copying shares the line descriptor of G.e[0] instead of making a second one.
  sas_edge(CPY_E_GEOTYPE, b(G.e[2]), b(G.e[0]));
  // A vertex use with parameters and an edge use with a mark.
  x.vu = static_cast<Vertexuse*>(red_make(VERTEXUSE));
  // The attribute block has to be attached by hand before SET_UV can store parameters in it.
  x.vu->a_ptr = sas_p<void>(sas_vertexuse(INSTANCE));
  float uv[2] = {0.25f, 0.75f};
  sas_vertexuse(SET_UV, b(x.vu), sas_w(uv));
  x.eu = static_cast<Edgeuse*>(red_make(EDGEUSE));
  sas_msh_edgeuse(SET_MARK, sas_w(&x.eu->a_ptr), 7);
  return x;
}

template <class T>
T* by_id(T* d, Desc_type kind) {
  return static_cast<T*>(red_get_address(d->cnt, kind));
}

// The parameter is the file form passed to write_model and read_model: 0 binary, 1 text.
class SasFile : public SasTest, public testing::WithParamInterface<int> {};

// Writes the model, reads it back and writes it again. Equal bytes show that what the writer saves
// survives the reading; the checks after that cover what is rebuilt in memory, such as pointers,
// function tables and the surface list.
TEST_P(SasFile, FiveLevelModelRoundTripsByteForByte) {
  const int ascii = GetParam();
  Five x = build_five();
  // Ids of the entities checked after reading.
  Level ids[kLevels];
  // Despite the name this copies pointers. They are used for taking the numbers below and for the
  // two checks between writing and reading, not afterwards.
  for (int l = 0; l < kLevels; ++l) ids[l] = x.l[l];
  // Reads cnt through a Face pointer whatever the entity is, which relies on cnt having the same
  // place in Face, Edge, Vertex and the other topology types.
  auto id = [](void* d) { return static_cast<Face*>(d)->cnt; };
  int gf0 = id(ids[0].f[0]), gf1 = id(ids[0].f[1]), df0 = id(ids[1].f[0]), df1 = id(ids[1].f[1]);
  int sf0 = id(ids[2].f[0]), vf0 = id(ids[3].f[0]), mf0 = id(ids[4].f[0]);
  int ge[3] = {id(ids[0].e[0]), id(ids[0].e[1]), id(ids[0].e[2])};
  int se1 = id(ids[2].e[1]), sv1 = id(ids[2].v[1]), vv0 = id(ids[3].v[0]);
  int vu_id = x.vu->cnt;
  int surfaces = 0;
  Fgeomdesc_attr* first = sas_g_surf(FIRST);
  // The surface list is a ring, so the walk ends when next leads back to the first member. It
  // needs at least one member, since an empty list gives a null first.
  for (Fgeomdesc_attr* d = first;; d = d->next) {
    ++surfaces;
    if (d->next == first) break;
  }
  // The plane at GEO, the B-spline patch at SDM and the Bezier patch at SRG. A crack pair adds one
  // descriptor, not two.
  ASSERT_EQ(surfaces, 3);

  std::string once = st::write_model(ascii);
  // Writing leaves the model as it was.
  EXPECT_EQ(st::data<Srgv_attr>(ids[2].v[1])->up, ids[1].v[1]);
  EXPECT_EQ(st::data<Sdme_attr>(ids[1].e[1])->up, ids[0].r);
  ASSERT_EQ(st::read_model(once, ascii), 1);
  EXPECT_EQ(st::write_model(ascii), once);

  // From here on entities are looked up by id and kind, since reading has replaced the model.
  auto F = [](int i) { return static_cast<Face*>(red_get_address(i, FACE)); };
  auto E = [](int i) { return static_cast<Edge*>(red_get_address(i, EDGE)); };
  auto Vx = [](int i) { return static_cast<Vertex*>(red_get_address(i, VERTEX)); };
  // Links down, up and across the crack.
  EXPECT_EQ(st::data<Geof_attr>(F(gf0))->df_ptr, F(df0));
  EXPECT_EQ(st::data<Geof_attr>(F(gf1))->df_ptr, F(df1));
  EXPECT_EQ(st::data<Sdmf_attr>(F(df0))->up, F(gf0));
  EXPECT_EQ(st::data<Sdmf_attr>(F(df0))->sf_ptr, F(sf0));
  EXPECT_EQ(st::data<Srgf_attr>(F(sf0))->df_ptr, F(df0));
  EXPECT_EQ(st::data<Sdvf_attr>(F(vf0))->sf_ptr, F(sf0));
  EXPECT_EQ(st::data<Sdvf_attr>(F(vf0))->mf_ptr, F(mf0));
  EXPECT_EQ(st::data<Mshf_attr>(F(mf0))->up, F(vf0));
  EXPECT_EQ(st::fa(F(gf0))->crk_mate, F(gf1));
  EXPECT_EQ(st::fa(F(gf1))->crk_mate, F(gf0));
  EXPECT_EQ(st::data<Sdvv_attr>(Vx(vv0))->up, E(se1));
  EXPECT_EQ(st::data<Sdvv_attr>(Vx(vv0))->upptr, EDGE);
  // An SRG vertex under a region: kind kept, link empty.
  EXPECT_EQ(st::data<Srgv_attr>(Vx(sv1))->upptr, REGION);
  EXPECT_EQ(st::data<Srgv_attr>(Vx(sv1))->up, nullptr);
  // The branch ring.
  EXPECT_EQ(sas_NumEdgeBranchMates(E(ge[1])), 3);
  // The ring runs ge[0], ge[1], ge[2] and back, so the last member points at the first, while
  // branch_fst names ge[0] from inside the ring.
  EXPECT_EQ(st::ea(E(ge[2]))->branch_ptr, E(ge[0]));
  EXPECT_EQ(st::ea(E(ge[1]))->branch_fst, E(ge[0]));
  // Geometry: shared descriptors, tables and display functions installed
  // again, the surface list and the crack-surface flag rebuilt.
  EXPECT_EQ(st::fa(F(gf0))->geo_ptr, st::fa(F(gf1))->geo_ptr);
  EXPECT_EQ(st::fa(F(gf0))->geo_ptr->ref_cnt, 2);
  // An address saved in a file would mean nothing to another process, so the reader has to choose
  // the table from the kind of geometry.
  EXPECT_EQ(st::fa(F(gf0))->geo_ptr->geo_func, &planeface_func);
  EXPECT_EQ(st::fa(F(df0))->geo_ptr->geo_func, &bsplineface_func);
  EXPECT_EQ(st::fa(F(sf0))->geo_ptr->geo_func, &bezierface_func);
  EXPECT_EQ(st::fa(F(df0))->dsp_func, gsw_dsp_splquaface);
  EXPECT_EQ(st::fa(F(sf0))->dsp_func, gsw_dsp_spltriface);
  EXPECT_EQ(st::ea(E(ge[1]))->dsp_func, gsw_dsp_splcrv);
  EXPECT_EQ(st::ea(E(ge[1]))->geo_ptr->geo_func, &bsplineedge_func);
  EXPECT_EQ(st::ea(E(ge[0]))->geo_ptr, st::ea(E(ge[2]))->geo_ptr);
  EXPECT_EQ(st::ea(E(ge[0]))->geo_ptr->geo_func, &lineedge_func);
  EXPECT_EQ(st::va(Vx(vv0))->dsp_func, gsw_dsp_sdvvert);
  EXPECT_EQ(st::fa(F(gf0))->geo_ptr->crk_flag, 1);
  EXPECT_EQ(sas_chk_crksurf(), 1);
  int after = 0;
  first = sas_g_surf(FIRST);
  // The same walk as before writing: reading must relink the ring with the same number of members.
  for (Fgeomdesc_attr* d = first;; d = d->next) {
    ++after;
    if (d->next == first) break;
  }
  EXPECT_EQ(after, surfaces);
  // Plain values.
  auto* spl = static_cast<Spl_crv*>(st::ea(E(ge[1]))->geo_ptr->data);
  // Four intervals were given and n comes out as 6, two more than the intervals.
  EXPECT_EQ(spl->n, 6);
  EXPECT_FLOAT_EQ(spl->step_size, 1.0f);
  float uv[2];
  sas_vertexuse(GET_UV, b(static_cast<Vertexuse*>(red_get_address(vu_id, VERTEXUSE))), sas_w(uv));
  EXPECT_FLOAT_EQ(uv[1], 0.75f);
}

INSTANTIATE_TEST_SUITE_P(Forms, SasFile, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& p) {
                           return p.param ? "Ascii" : "Binary";
                         });

// ---------------------------------------------------------------------------
// Blocks of the binary section

struct Blk {
  // Header words used by these tests: the size at byte 0, the reference count at 4, the kind at 8
  // and the size once more at 12.
  size_t head;  // offset of the 20-byte block header
  int type;
  int size;
  size_t data;  // offset of the block's bytes
};

// Copies the bytes because an offset in the string need not be aligned for an int. The value is in
// the byte order of the machine, and at + 4 must not pass the end.
int get32(const std::string& s, size_t at) {
  int v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}
// Overwrites in place, so the offsets found by blocks stay valid.
void put32(std::string& s, size_t at, int v) { std::memcpy(&s[at], &v, 4); }

// Writes the topology alone. Its length is the offset where the attribute section starts in a
// binary file of the same model, so it must be called before that model changes.
std::string topology_section() {
  char* buf = nullptr;
  size_t len = 0;
  FILE* fp = open_memstream(&buf, &len);
  att_mark();
  EXPECT_EQ(red_mem_write(fp, 0), 1);
  // The buffer and its length are reliable only once the stream is flushed or closed; the buffer
  // then belongs to the caller, who frees it.
  std::fclose(fp);
  std::string out(buf, len);
  std::free(buf);
  return out;
}

// Walks the section: a 32-bit block count, then header and data back to back without padding. With
// start = 100 the first header is at 104 and its data at 124; if that holds 60 bytes, the next
// header is at 184.
std::vector<Blk> blocks(const std::string& s, size_t start) {
  std::vector<Blk> out;
  int count = get32(s, start);
  size_t at = start + 4;
  for (int k = 0; k < count; ++k) {
    Blk x{at, get32(s, at + 8), get32(s, at), at + 20};
    out.push_back(x);
    at = x.data + static_cast<size_t>(x.size);
  }
  return out;
}

// Returns a reference into the list, which must outlive it. If the kind is missing the test is
// marked as failed and an empty static block is returned, so that the reference stays valid.
const Blk& first_of(const std::vector<Blk>& list, int type) {
  for (const Blk& x : list)
    if (x.type == type) return x;
  static Blk none{};
  ADD_FAILURE() << "no block of kind " << type;
  return none;
}

// A block shorter than its present type must still load: the bytes present are kept and the rest
// is zero.
TEST_F(SasTest, GeoFaceBlockWrittenShortReadsBackZeroFilled) {
  Five x = build_five();
  Face* gf = x.l[0].f[0];
  int gf_id = gf->cnt;
  std::string file = st::write_model(0);
  size_t start = topology_section().size();
  std::vector<Blk> list = blocks(file, start);
  // The blocks as an older program wrote them: 48 bytes, without tmpl and
  // retain (from the end, so that the offsets stay).
  int shortened = 0;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->type != GEO_FACE_ATTR) continue;
    ASSERT_EQ(it->size, 60);
    // The size stands in two header words and both must agree with the 48 bytes left.
    put32(file, it->head, 48);
    put32(file, it->head + 12, 48);
    // Removes bytes 48 to 59 of the block, the difference between 60 and 48.
    file.erase(it->data + 48, 12);
    ++shortened;
  }
  // Both sides of the GEO crack pair have such a block.
  EXPECT_EQ(shortened, 2);
  ASSERT_EQ(st::read_model(file, 0), 1);
  auto* f = static_cast<Face*>(red_get_address(gf_id, FACE));
  ASSERT_NE(f, nullptr);
  // In memory the block has its full size again, so the fields past byte 48 can be used.
  EXPECT_EQ(att_get_size(st::fa(f)->data) >= 60, true);
  EXPECT_EQ(st::data<Geof_attr>(f)->tmpl, 0);
  EXPECT_EQ(st::data<Geof_attr>(f)->retain, 0);
  EXPECT_EQ(st::data<Geof_attr>(f)->bc_num[0], 3);
  EXPECT_EQ(sas_geo_face(GET_NUMBC, b(f)), 1);
}

// A damaged section is refused with a message naming the problem, and
// nothing of it stays.
struct Damage {
  const char* name;
  int type;     // block kind to damage
  int field;    // 32-bit word of the block; -1: the header's kind, -2 its count
  int value;
  // Looked for as a part of the printed text, so other output around it does no harm.
  const char* message;
};

// Runs once for each row of the damage table below.
class SasDamage : public SasTest, public testing::WithParamInterface<Damage> {};

// Changes one 32-bit word of a good file. Since the rest is intact, the refusal and its message
// come from that word.
TEST_P(SasDamage, SectionIsRefusedAndNothingStays) {
  const Damage& d = GetParam();
  build_five();
  std::string file = st::write_model(0);
  size_t start = topology_section().size();
  std::vector<Blk> list = blocks(file, start);
  // Only the first block of the kind is changed; others of the same kind stay as written.
  const Blk& x = first_of(list, d.type);
  if (d.field == -1)
    put32(file, x.head + 8, d.value);
  else if (d.field == -2)
    put32(file, x.head + 4, d.value);
  else
    put32(file, x.data + 4 * static_cast<size_t>(d.field), d.value);
  // The read runs while its output is captured, so the result and the message are checked from one
  // call.
  std::string out = printed([&] { EXPECT_EQ(st::read_model(file, 0), 0); });
  EXPECT_NE(out.find(d.message), std::string::npos) << out;
  // No attribute block is left, and the lookup below shows that the topology has gone too.
  EXPECT_EQ(att_store.num_nodes, 0);
  EXPECT_EQ(red_get_address(1, FACE), nullptr);
  // Asking an empty surface list for its first member returns null and prints a line, so this
  // output is captured as well.
  EXPECT_EQ(printed([] { EXPECT_EQ(sas_g_surf(FIRST), nullptr); }), "dll_query : empty list\n");
}

// Fields count 32-bit words from the start of the data: FaceIdNamesNothing writes 999 into bytes 8
// to 11 of the first face block. The rows with -1 and -2 change the header and leave the data
// alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, SasDamage,
    testing::Values(
        Damage{"KindAbove40", FACE_ATTR, -1, 41, "no descriptor"},
        Damage{"NegativeKind", EDGE_ATTR, -1, -3, "no descriptor"},
        Damage{"FaceIdNamesNothing", FACE_ATTR, 2, 999, "field f_ptr"},
        Damage{"MateIdNamesNothing", VERTEX_ATTR, 7, 12345, "field crk_mate"},
        Damage{"LevelBlockSerialNamesNothing", EDGE_ATTR, 6, 99999, "field data"},
        Damage{"LevelBlockOfAnotherKind", FACE_ATTR, 10, 1, "field data"},
        Damage{"LevelOutOfRange", REGION_ATTR, 0, 9, "field sub_type"},
        Damage{"UpLinkOfAllowedKindNamesNothing", SDM_FACE_ATTR, 1, 777, "field up"},
        Damage{"DownLinkNamesNothing", GEO_REGION_ATTR, 0, 55, "field dr_ptr"},
        Damage{"BoundaryCountAboveSix", GEO_FACE_ATTR, 3, 7, "field num_bc"},
        Damage{"FaceGeometryKind", FACE_ATTR, 1, 9, "field geo_type"},
        Damage{"CurveLongerThanItsArrays", SPL_CRV_ATTR, 1, 500, "field u"},
        Damage{"PatchLongerThanItsArrays", SPL_QUA_ATTR, 1, 40, "field u"},
        Damage{"PolygonLongerThanItsPoints", PLAN_SURF_ATTR, 12, 9, "field verts"},
        Damage{"SurfaceListBroken", F_GEOM_DESC_ATTR, 2, 0, "one list"},
        Damage{"ArrayForDescriptor", F_GEOM_DESC_ATTR, 7, 1, "field data"},
        Damage{"SurfaceCountedWrong", F_GEOM_DESC_ATTR, 4, 5, "another number of faces"},
        Damage{"LevelBlockCountedTwice", SDM_EDGE_ATTR, -2, 2, "counted more than once"},
        Damage{"EdgeGeometryCountedWrong", E_GEOM_DESC_ATTR, -2, 7, "another number of edges"}),
    [](const testing::TestParamInfo<Damage>& p) { return p.param.name; });

// The topology is whole in each cut, so the refusal comes from the attribute section.
TEST_F(SasTest, TruncatedSectionsAreRefused) {
  build_five();
  std::string file = st::write_model(0);
  size_t start = topology_section().size();
  // The cuts fall inside the 4-byte block count, 6 bytes past the first header (4 + 20 + 6 = 30),
  // halfway through the section, and 3 bytes before the end.
  for (size_t cut : {start + 2, start + 30, file.size() / 2 + start / 2, file.size() - 3}) {
    std::string part = file.substr(0, cut);
    std::string out = printed([&] { EXPECT_EQ(st::read_model(part, 0), 0) << cut; });
    EXPECT_FALSE(out.empty());
    EXPECT_EQ(att_store.num_nodes, 0);
    // Puts a full model back, so the next refused read again has something to clear away.
    build_five();
  }
}

}  // namespace
