// Vertex-use parameters after a surface changed, edge curves rebuilt at
// equal arc length, re-subdivision of crack edges (on the five levels of
// the real schema), and the reversal of faces and edges on all five
// levels.
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <tuple>

#include "Gbl/gbl_facecol.h"
#include "Gbl/gbl_state.h"
#include "Red/red_editops.h"
#include "Red/red_upkeep.h"
#include "red_geo_testing.h"
#include "red_ops_testing.h"
#include "red_sdv_testing.h"
#include "support/red_check.h"

namespace {

// A test surface on z = 0: (u, v) = (sign x + shift, y); reversing it
// flips the sign. It records the faces whose vertices it projects.
struct Flat {
  // Turns negative on each odd reversal, so x = 1 maps to u = -1 after one reversal and back to 1
  // after two.
  float sign = 1.0f;
  float shift = 0.0f;
  int reversals = 0;
  // Kept in call order, so a test can tell which face was handled first and which last.
  std::vector<Face*> projected;
};

Flat& flat_of(Fgeomdesc_attr* d) { return *static_cast<Flat*>(d->data); }

// The face is recorded before the tolerance test, so misses are listed too. On a miss u and v stay
// as the caller set them: a corner at z = 0.5 with c_tol 0.01 returns 0.
int flat_prox(Fgeomdesc_attr* d, Map_pnt* mp) {
  flat_of(d).projected.push_back(mp->face);
  if (std::fabs(mp->z) > mp->c_tol) return 0;
  mp->u = flat_of(d).sign * mp->x + flat_of(d).shift;
  mp->v = mp->y;
  mp->z = 0.0f;
  return 1;
}

int flat_reverse(Fgeomdesc_attr* d) {
  flat_of(d).sign = -flat_of(d).sign;
  ++flat_of(d).reversals;
  return 1;
}

// Value initialisation leaves all the other entries null, so an operation under test may reach a
// surface through these two functions alone.
const facegeomfunc flat_table = [] {
  facegeomfunc t{};
  t.proxmty_func = flat_prox;
  t.reverse_func = flat_reverse;
  return t;
}();

// desc.data points into this same object, so a Surface must not be copied or moved and has to
// outlive the faces put on its descriptor.
struct Surface {
  Flat flat;
  Fgeomdesc_attr desc{};
  // The reference count is the caller's choice and is not counted up by put_on; the tests vary it
  // to decide whether a reversal is accepted.
  explicit Surface(int ref_cnt) {
    desc.geo_type = BSPL_FACE;
    desc.geo_func = &flat_table;
    desc.ref_cnt = ref_cnt;
    desc.data = &flat;
  }
};

// Faces answer their parameter box and descriptor from here.
struct FaceInfo {
  // Ordered u_min, u_max, v_min, v_max, as put_on fills it.
  float box[4];
  Fgeomdesc_attr* desc;
};
std::map<Attr_ptr, FaceInfo> face_info;
// The box goes out through data and the answer is still 0; the descriptor comes back as the return
// value. For an unregistered face data stays untouched and the 0 reads as a null descriptor.
intptr_t face_accessor(int message, Attr_ptr a, void* data) {
  auto it = face_info.find(a);
  if (it == face_info.end()) return 0;
  if (message == GET_FACE_BOX) std::memcpy(data, it->second.box, sizeof it->second.box);
  if (message == GET_F_GEOMDESC) return reinterpret_cast<intptr_t>(it->second.desc);
  return 0;
}

// The vertex-uses of both sides of a face.
std::vector<Vertexuse*> uses_of(Face* f) {
  // Follows the first loop of each side, so a triangle gives 6 uses and a square 8, each vertex
  // appearing once per side.
  std::vector<Vertexuse*> out;
  for (Faceuse* fu : {f->ffu_ptr, f->ffu_ptr->fufu_mate_ptr}) {
    Edgeuse* first = fu->fulu_ptr->dwn.lueu_ptr;
    Edgeuse* eu = first;
    do {
      out.push_back(eu->euvu_ptr);
      eu = eu->fwd.lueu_cw;
    } while (eu != first);
  }
  return out;
}

// Gives every vertex-use of f a block of its own holding (x, y) and f the
// parameter box and the surface.
void put_on(Face* f, Fgeomdesc_attr* desc) {
  // The inverted limits let the first vertex set all four values.
  float box[4] = {1e30f, -1e30f, 1e30f, -1e30f};
  for (Vertexuse* vu : uses_of(f)) {
    // A separate block for each use means the two sides start out unshared, so sharing found later
    // must come from the code under test.
    vu->a_ptr = sas_p<void>(sas_vertexuse(INSTANCE));
    GeoPoint p;
    red_vertex_xyz(vu->vuv_ptr, &p);
    float uv[2] = {p.x, p.y};
    sas_vertexuse(SET_UV, sas_w(vu->a_ptr), sas_w(uv));
    box[0] = std::min(box[0], p.x);
    box[1] = std::max(box[1], p.x);
    box[2] = std::min(box[2], p.y);
    box[3] = std::max(box[3], p.y);
  }
  FaceInfo& fi = face_info[f->a_ptr];
  std::memcpy(fi.box, box, sizeof box);
  fi.desc = desc;
}

GeoSurfPar uv_of(Vertexuse* vu) {
  GeoSurfPar p{0, 0};
  red_vu_uv(vu, &p.u, &p.v);
  return p;
}

// A constant length keeps edge measurements out of these tests.
float one_len(Edge*) { return 1.0f; }

// The unit square from x = x0 in z = 0 (corner bits as in box_corners).
std::vector<GeoPoint> square(float x0) {
  // Bit 0 of the index picks x and bit 1 picks y, so the outline runs 0, 1, 3, 2; the order 0, 1,
  // 2, 3 would cross the square diagonally.
  return {{x0, 0, 0}, {x0 + 1, 0, 0}, {x0, 1, 0}, {x0 + 1, 1, 0}};
}

// One lamina per level, faces and edges linked down the levels.
struct Levels {
  // Both arrays are indexed by the level itself, which starts at 1, so slot 0 stays empty.
  Model* m[6] = {};
  ot::Solid s[6];
};

// The down-link setters and the level accessors of faces and edges.
const int set_down[5] = {0, SET_G_D_PTR, SET_D_S_PTR, SET_S_V_PTR, SET_V_M_PTR};
// Indexed by the upper level of a link, like set_down; the lowest level has no entry because
// nothing lies below it.
const Sas_accessor face_level[5] = {nullptr, sas_geo_face, sas_sdm_face, sas_srg_face, sas_sdv_face};
const Sas_accessor edge_level[5] = {nullptr, sas_geo_edge, sas_sdm_edge, sas_srg_edge, sas_sdv_edge};

// Builds the same solid once per level, then links in a second pass, because a down link needs the
// child on the next level to exist already. The models end at top, which therefore gets no down
// links.
Levels levels(const std::vector<GeoPoint>& pos, const std::vector<std::vector<int>>& faces,
              int top = MSH_MODEL) {
  Levels L;
  for (int level = GEO_MODEL; level <= top; ++level) {
    Region* r;
    red_m_mr(&L.m[level], &r);
    kt::red_fake_set_level(L.m[level], static_cast<M_sub_type>(level));
    L.s[level] = ot::solid(r, pos, faces);
    // Relies on the creation messages of successive levels being consecutive numbers: level 1
    // gives MAKE_GEO_FACE itself, level 2 the one after it.
    for (Face* f : L.s[level].f) sas_face(MAKE_GEO_FACE + level - 1, sas_w(f->a_ptr));
    for (auto& [key, e] : L.s[level].edges) sas_edge(MAKE_GEO_EDGE + level - 1, sas_w(e->a_ptr));
  }
  for (int level = GEO_MODEL; level < top; ++level) {
    Sas_accessor face_acc = face_level[level];
    Sas_accessor edge_acc = edge_level[level];
    // Faces pair up by position and edges by map key, which works because every level was built
    // from the same corner and face lists; at() throws if a key has no partner.
    for (size_t k = 0; k < L.s[level].f.size(); ++k)
      face_acc(set_down[level], sas_w(L.s[level].f[k]->a_ptr), sas_w(L.s[level + 1].f[k]), 0, 0);
    for (auto& [key, e] : L.s[level].edges)
      edge_acc(set_down[level], sas_w(e->a_ptr), sas_w(L.s[level + 1].edges.at(key)), 0, 0);
  }
  return L;
}

// Gives -1 when no model is current, so a comparison with a real level fails instead of reading
// through null.
int model_level() {
  Model* m = nullptr;
  red_getcurrmodel(&m);
  return m != nullptr ? red_model_level(m) : -1;
}

class UpkeepTest : public RedTest {
 protected:
  // The hooks are replaced after the base set-up so that nothing it does can overwrite them. The
  // face map is emptied because its keys are addresses, which a later test may get again.
  void SetUp() override {
    RedTest::SetUp();
    face_info.clear();
    red_sas_face = face_accessor;
    // A null attribute is answered with 0 here and never reaches sas_vertexuse.
    red_sas_vertexuse = [](int message, Attr_ptr a, void* data) -> intptr_t {
      return a ? sas_vertexuse(message, sas_w(a), sas_w(data)) : 0;
    };
    red_edge_len = one_len;
  }
  void TearDown() override {
    RedTest::TearDown();
  }
};

TEST_F(UpkeepTest, LevelLinksReachTheChildren) {
  Levels L = levels(square(0.0f), {{0, 1, 3, 2}});
  Face* f = L.s[GEO_MODEL].f[0];
  for (int level = GEO_MODEL; level < MSH_MODEL; ++level) {
    f = static_cast<Face*>(red_child_of(FACE, f, level));
    EXPECT_EQ(f, L.s[level + 1].f[0]) << level;
  }
  // The lowest level ends the chain with null.
  EXPECT_EQ(red_child_of(FACE, f, MSH_MODEL), nullptr);
}

TEST_F(UpkeepTest, ResetProjectsTrianglesAndSwapsSeamsOfQuadrilaterals) {
  Model* m;
  Region* r;
  red_m_mr(&m, &r);
  kt::red_fake_set_level(m, GEO_MODEL);
  // A triangle with one corner lifted off the surface, and a square.
  ot::Solid tri = ot::solid(r, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0.5f}}, {{0, 1, 2}});
  ot::Solid sq = ot::solid(r, square(3.0f), {{0, 1, 3, 2}});
  Surface s(5);
  // The shift tells the two methods apart: a projected corner gets u = x + 10, while the square,
  // whose u runs from 3 to 4, has its ends swapped, so x = 3 gets 4 and shows no shift.
  s.flat.shift = 10.0f;
  put_on(tri.f[0], &s.desc);
  put_on(sq.f[0], &s.desc);
  // Far below the 0.5 by which the third corner is lifted, so that corner misses the surface and
  // falls back to u_min, here 0, keeping its own v.
  float tol = 0.01f;
  red_reset_uvcoords(tri.f[0], &s.desc, &tol);
  red_reset_uvcoords(sq.f[0], &s.desc, &tol);

  struct Want {
    Face* f;
    GeoPoint at;
    float u, v;
  };
  const Want want[] = {
      {tri.f[0], {0, 0, 0}, 10, 0},  {tri.f[0], {1, 0, 0}, 11, 0},
      {tri.f[0], {0, 1, 0.5f}, 0, 1},  // not on the surface: (u_min, 1)
      {sq.f[0], {3, 0, 0}, 4, 0},    {sq.f[0], {4, 0, 0}, 3, 0},
      {sq.f[0], {4, 1, 0}, 3, 1},    {sq.f[0], {3, 1, 0}, 4, 1},
  };
  for (const Want& w : want) {
    int seen = 0;
    for (Vertexuse* vu : uses_of(w.f)) {
      GeoPoint p;
      red_vertex_xyz(vu->vuv_ptr, &p);
      if (GeoDist(&p, &w.at) > 1e-6f) continue;
      ++seen;
      EXPECT_FLOAT_EQ(uv_of(vu).u, w.u) << w.at.x << " " << w.at.y;
      EXPECT_FLOAT_EQ(uv_of(vu).v, w.v) << w.at.x << " " << w.at.y;
    }
    EXPECT_EQ(seen, 2);  // one use on each side
  }
  // Both sides share one block per vertex.
  for (Face* f : {tri.f[0], sq.f[0]})
    for (Vertexuse* vu : uses_of(f)) {
      // Counts the other uses at the same vertex holding the same block. The one expected is the
      // use on the opposite side; 0 would mean the separate blocks from put_on had survived.
      int sharing = 0;
      for (Vertexuse* w : uses_of(f))
        if (w != vu && w->vuv_ptr == vu->vuv_ptr && w->a_ptr == vu->a_ptr) ++sharing;
      EXPECT_EQ(sharing, 1);
    }
  // A vertex and a face it is not on: only the position.
  Map_pnt mp{};
  // Marker values that show whether u and v were written at all.
  mp.u = 7.0f;
  mp.v = 8.0f;
  red_GetUVCoords_VonF(tri.v[1], sq.f[0], &mp);
  EXPECT_EQ(mp.x, 1.0f);
  EXPECT_EQ(mp.u, 7.0f);
  // On its own face the same vertex returns the stored u, 1 + 10 from the projection above.
  red_GetUVCoords_VonF(tri.v[1], tri.f[0], &mp);
  EXPECT_EQ(mp.u, 11.0f);
}

TEST_F(UpkeepTest, OrientationTableAndFaceUsesSwapBack) {
  const Orient table[5][2] = {{UNSPECIFIED, UNSPECIFIED}, {SAME, OPPOSITE}, {OPPOSITE, SAME},
                              {INSIDE, OUTSIDE}, {OUTSIDE, INSIDE}};
  for (const auto& row : table) {
    Orient o = row[0];
    red_reverse_orient(&o);
    EXPECT_EQ(o, row[1]);
    red_reverse_orient(&o);
    EXPECT_EQ(o, row[0] == UNSPECIFIED ? UNSPECIFIED : row[0]);
  }
  // A value outside the enumeration comes back as UNSPECIFIED instead of being passed through.
  Orient bad = static_cast<Orient>(9);
  red_reverse_orient(&bad);
  EXPECT_EQ(bad, UNSPECIFIED);

  ot::Lamina l = ot::lamina();
  Faceuse* fu = l.f->ffu_ptr;
  Faceuse* mate = fu->fufu_mate_ptr;
  Orient o0 = fu->orientation, o1 = mate->orientation;
  EXPECT_EQ(red_reverse_fu(l.f), 1);
  EXPECT_EQ(l.f->ffu_ptr, mate);
  // The loop is shared by both sides, so its pointer back to a loop-use has to follow the side
  // that is now first.
  EXPECT_EQ(fu->fulu_ptr->lul_ptr->llu_ptr, mate->fulu_ptr);
  EXPECT_EQ(fu->orientation, o1);
  red_reverse_fu(l.f);
  EXPECT_EQ(l.f->ffu_ptr, fu);
  EXPECT_EQ(fu->orientation, o0);
  EXPECT_EQ(mate->orientation, o1);
  EXPECT_EQ(fu->fulu_ptr->lul_ptr->llu_ptr, fu->fulu_ptr);
  EXPECT_SOUND();
}

TEST_F(UpkeepTest, FaceOfItsOwnSurfaceTurnsOverOnAllLevels) {
  Levels L = levels(square(0.0f), {{0, 1, 3, 2}});
  // The descriptor counts five references, one for the face on each of the five levels.
  Surface s(5);
  std::vector<Faceuse*> first_before;
  for (int level = GEO_MODEL; level <= MSH_MODEL; ++level) {
    put_on(L.s[level].f[0], &s.desc);
    // Saved beforehand because the reversal changes which side ffu_ptr names.
    first_before.push_back(L.s[level].f[0]->ffu_ptr);
  }
  Face* ft = L.s[GEO_MODEL].f[0];
  EXPECT_EQ(red_rev_geoface(ft), 1);
  // Five faces lie on this surface, yet it may turn over once only: a second reversal would cancel
  // the first.
  EXPECT_EQ(s.flat.reversals, 1);
  EXPECT_EQ(model_level(), MSH_MODEL);
  for (int level = GEO_MODEL; level <= MSH_MODEL; ++level) {
    Face* f = L.s[level].f[0];
    EXPECT_EQ(f->ffu_ptr, first_before[level - 1]->fufu_mate_ptr) << level;
    // The seam corners swapped u_min and u_max.
    for (Vertexuse* vu : uses_of(f)) {
      GeoPoint p;
      red_vertex_xyz(vu->vuv_ptr, &p);
      // With u running from 0 to 1 the swap gives 1 - x: the corner at x = 0 gets 1 and the one at
      // x = 1 gets 0.
      EXPECT_FLOAT_EQ(uv_of(vu).u, 1.0f - p.x) << level;
    }
  }
  EXPECT_SOUND();
}

TEST_F(UpkeepTest, SharedSurfacesAreRefusedUntouched) {
  struct Case {
    int ref_cnt;
    bool mate;
  };
  // Without a crack mate the counts 1, 4 and 10 are refused, and with a mate so is 6. Each refusal
  // must leave both the surface and the order of the face's sides as they were.
  const Case cases[] = {{1, false}, {4, false}, {10, false}, {6, true}};
  for (const Case& c : cases) {
    ot::Lamina l = ot::lamina();
    ot::Lamina other = ot::lamina();
    Surface s(c.ref_cnt);
    put_on(l.f, &s.desc);
    if (c.mate) kt::fake_set_crack(l.f, 1, other.f);
    Faceuse* fu = l.f->ffu_ptr;
    EXPECT_EQ(red_rev_geoface(l.f), 0) << c.ref_cnt;
    EXPECT_EQ(s.flat.reversals, 0);
    EXPECT_EQ(l.f->ffu_ptr, fu);
  }
}

TEST_F(UpkeepTest, CrackPairResetsBothFacesSideOneFirst) {
  Model* m;
  Region* r;
  red_m_mr(&m, &r);
  kt::red_fake_set_level(m, GEO_MODEL);
  ot::Solid a = ot::solid(r, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  ot::Solid b = ot::solid(r, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 2, 1}});
  // Ten references go with a pair of crack faces on one surface; the same count on a face without
  // a mate is refused in the test above.
  Surface s(10);
  put_on(a.f[0], &s.desc);
  put_on(b.f[0], &s.desc);
  kt::fake_set_crack(a.f[0], 1, b.f[0]);
  kt::fake_set_crack(b.f[0], 2, a.f[0]);
  Faceuse* fa = a.f[0]->ffu_ptr;
  Faceuse* fb = b.f[0]->ffu_ptr;
  // Called on the side-two face on purpose: the projections must still begin with the side-one
  // face.
  EXPECT_EQ(red_rev_geoface(b.f[0]), 1);
  EXPECT_EQ(s.flat.reversals, 1);
  ASSERT_FALSE(s.flat.projected.empty());
  EXPECT_EQ(s.flat.projected.front(), a.f[0]);
  EXPECT_EQ(s.flat.projected.back(), b.f[0]);
  // Unlike a face with a surface of its own, neither face of the pair swaps its sides; the
  // parameters alone change.
  EXPECT_EQ(a.f[0]->ffu_ptr, fa);
  EXPECT_EQ(b.f[0]->ffu_ptr, fb);
  for (Face* f : {a.f[0], b.f[0]})
    for (Vertexuse* vu : uses_of(f)) {
      GeoPoint p;
      red_vertex_xyz(vu->vuv_ptr, &p);
      // Both triangles are projected onto the surface after its sign has flipped, and the shift is
      // 0, so u = -x.
      EXPECT_FLOAT_EQ(uv_of(vu).u, -p.x);
    }

  // A collection with one refused face reverses the others and answers 0.
  Surface lone(5), shared(3);
  ot::Lamina l1 = ot::lamina();
  ot::Lamina l2 = ot::lamina();
  put_on(l1.f, &lone.desc);
  put_on(l2.f, &shared.desc);
  // The refused face stands first, so the other is reversed only if the loop carries on after a
  // refusal.
  _FaceData data[2] = {{l2.f, 1}, {l1.f, 1}};
  _gblFaceCollection col{2, data};
  int r2 = 9;
  printed([&] { r2 = red_rev_face(&col); });  // no lower levels to select
  EXPECT_EQ(r2, 0);
  EXPECT_EQ(lone.flat.reversals, 1);
  EXPECT_EQ(shared.flat.reversals, 0);
}

TEST_F(UpkeepTest, FreeRegionOfSameUsesIsOnlyRelabelled) {
  Levels L = levels(ot::box_corners({0, 0, 0}, {1, 1, 1}), ot::box_faces);
  for (int level = GEO_MODEL; level <= MSH_MODEL; ++level) {
    // The region inquiry below reads the current model, so the level has to be selected first.
    red_setmodel(static_cast<M_sub_type>(level));
    auto* free_r = static_cast<Region*>(red_g_b(FIRST, REGION));
    Faceuse* first = free_r->rs_ptr->dwn.sfu_ptr;
    Faceuse* fu = first;
    do {
      fu->orientation = SAME;
      fu->fufu_mate_ptr->orientation = OPPOSITE;
      fu = fu->sfu_next;
    } while (fu != first);
  }
  EXPECT_EQ(red_sup_SetOutsideFU(), 1);
  EXPECT_EQ(model_level(), MSH_MODEL);
  for (int level = GEO_MODEL; level <= MSH_MODEL; ++level)
    for (Face* f : L.s[level].f) {
      Faceuse* fu = f->ffu_ptr;
      // Region numbers tell which side faces the free region. That side must end up OUTSIDE and
      // its mate INSIDE, whichever of the two is first on the face.
      bool outer = fu->fus_ptr->sr_ptr->cnt == L.m[level]->mr_ptr->cnt;
      Faceuse* out = outer ? fu : fu->fufu_mate_ptr;
      EXPECT_EQ(out->orientation, OUTSIDE) << level;
      EXPECT_EQ(out->fufu_mate_ptr->orientation, INSIDE) << level;
    }
}

// Edge crack sides and mates for the subdivision test.
std::map<Edge*, int> edge_sides;
// The hooks are plain function pointers and their lambdas capture nothing, so what they answer has
// to live at namespace scope.
std::map<Edge*, Edge*> edge_mates;
int minsubdv_answer = 3;

// The SDV pieces under an SRG edge.
int pieces_under(Edge* e_srg) {
  // Leaves the SDV model current, so a caller has to select its own level again before the next
  // operation.
  red_setmodel(SDV_MODEL);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  // Walks the whole ring of edges and counts those whose up link names e_srg; pieces left over
  // from an earlier subdivision would be counted as well.
  int n = 0;
  Edge* x = m->me_ptr;
  do {
    if (kt::red_lv(EDGE, SDV_MODEL, GET_V_S_PTR, x->a_ptr) == sas_w(e_srg)) ++n;
    x = x->e_next;
  } while (x != m->me_ptr);
  return n;
}

// The subdivision an SRG edge records: flag, segments, ratio.
std::tuple<int, int, float> subdivision_of(Edge* e_srg) {
  // The ratio is answered as an address carried in an integer, hence the cast and the read through
  // it, while the flag and the segment count are plain values.
  return {static_cast<int>(kt::red_lv(EDGE, SRG_MODEL, TST_MINSUBDV_SE, e_srg->a_ptr)),
          static_cast<int>(kt::red_lv(EDGE, SRG_MODEL, GET_NSEG_SE, e_srg->a_ptr)),
          *reinterpret_cast<float*>(kt::red_lv(EDGE, SRG_MODEL, GET_RATIO_SE, e_srg->a_ptr))};
}

// A triangle on the five levels of the real schema; crack sides and mates
// of its SRG edges come from the maps above.
using UpkeepFiveLevels = GeoTest;

TEST_F(UpkeepFiveLevels, CrackEdgeIsSubdividedThroughItsSideOneMate) {
  st::Five F = st::five_levels({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, true);
  ASSERT_TRUE(F.ok);
  Edge* geo = F.e[GEO_MODEL - 1][0];
  Edge* child = F.e[SRG_MODEL - 1][0];
  Edge* mate = F.e[SRG_MODEL - 1][1];
  edge_sides = {{child, 2}, {mate, 1}};
  edge_mates = {{child, mate}, {mate, child}};
  red_edge_crack_side = [](void* e) { return edge_sides[static_cast<Edge*>(e)]; };
  red_edge_crack_mate = [](Edge* e) { return edge_mates.count(e) ? edge_mates[e] : nullptr; };
  red_edge_minsubdv = [](Edge*, int* n) {
    *n = minsubdv_answer;
    return 0;
  };
  // Reports six segments when asked for their number and 1 for any other message.
  red_kalvcurr = [](int message, intptr_t, intptr_t) { return message == GET_NUM_SEGS ? 6 : 1; };
  struct Case {
    int side, minsubdv;
    Edge* subdivided;
    int n;
  };
  // Side 2 passes the work to the mate, side 1 keeps it on the edge itself. A minimum of 3 gives 3
  // pieces; a minimum of 8 exceeds the six segments reported, so 6 result. The second case
  // subdivides the mate again: stale pieces would make the count 3 + 6 = 9.
  const Case cases[] = {{2, 3, mate, 3}, {2, 8, mate, 6}, {1, 3, child, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << ", minimum " << c.minsubdv);
    edge_sides[child] = c.side;
    minsubdv_answer = c.minsubdv;
    red_setmodel(GEO_MODEL);
    EXPECT_EQ(red_SubdivGeoEdge(geo), 1);
    EXPECT_EQ(model_level(), GEO_MODEL);
    EXPECT_EQ(subdivision_of(c.subdivided), std::make_tuple(1, c.n, 1.0f));
    EXPECT_EQ(pieces_under(c.subdivided), c.n);
    EXPECT_EQ(kt::red_check_invariants(), "");
    EXPECT_EQ(kt::red_check_level_links(), "");
  }

  // Reversing the edge: squeezes (clearing the area of the face around
  // it), the curve, then the subdivision.
  static int reversed;
  // Set here and not in the declaration, since a static keeps its value if the test runs again in
  // the same process.
  reversed = 0;
  red_edge_reverse = [](Edge*) { return ++reversed; };
  // The last case left the child on side 1, so the new subdivision into two pieces is expected on
  // the child and not on its mate.
  minsubdv_answer = 2;
  EXPECT_EQ(red_rev_edge(geo), 1);
  EXPECT_EQ(reversed, 1);
  EXPECT_EQ(subdivision_of(child), std::make_tuple(1, 2, 1.0f));
  EXPECT_EQ(pieces_under(child), 2);
  EXPECT_EQ(kt::red_check_invariants(), "");
  EXPECT_EQ(kt::red_check_level_links(), "");
}

// What the edge accessor was told.
std::vector<int> edge_messages;
std::vector<GeoPoint> curve_points;
// Poses as a line edge when asked for its type. When a curve is set it copies the points out, so
// the checks do not depend on how long the caller keeps its buffer.
intptr_t line_edge_accessor(int message, Attr_ptr, intptr_t a2, intptr_t a3) {
  edge_messages.push_back(message);
  if (message == GET_E_GEOTYPE) return LINE_EDGE;
  if (message == SET_E_GEOTYPE) {
    EXPECT_EQ(a2, BSPL_EDGE);
    auto* ip = reinterpret_cast<Intrp_pts*>(a3);
    auto* p = reinterpret_cast<GeoPoint*>(ip->points);
    // n counts the intervals, so there is one point more: n = 4 copies 5 points.
    curve_points.assign(p, p + ip->n + 1);
  }
  return 0;
}

TEST_F(UpkeepTest, CurvesRebuiltAtEqualArcLength) {
  ot::Lamina l = ot::lamina();
  kt::fake_set_xyz(l.v[0], {0, 0, 0});
  kt::fake_set_xyz(l.v[1], {10, 0, 0});
  red_sas_edge = line_edge_accessor;
  // The edge may run either way between the two vertices, so its actual start and end are read
  // back and distances are taken from pa.
  Vertex *a, *b;
  red_g_ve(l.e01, &a, &b);
  GeoPoint pa, pb;
  red_vertex_xyz(a, &pa);
  red_vertex_xyz(b, &pb);
  // Each pair is the count asked for and the number of points expected: 1 and 9 give five times as
  // many, 10 and 49 three times, 50 gives 100, and 400 still gives 100.
  const int counts[][2] = {{1, 5}, {9, 45}, {10, 30}, {49, 147}, {50, 100}, {400, 100}};
  for (const auto& c : counts) {
    // Emptied each time so that a call which sets no curve fails the size check instead of passing
    // on the previous points.
    curve_points.clear();
    EXPECT_EQ(red_reparm_spl(l.e01, c[0]), 1);
    ASSERT_EQ(static_cast<int>(curve_points.size()), c[1]) << c[0];
    // n points leave n - 1 gaps: 5 points on the length of 10 lie 2.5 apart.
    const float spacing = 10.0f / static_cast<float>(c[1] - 1);
    for (int i = 0; i < c[1]; ++i)
      EXPECT_NEAR(std::fabs(curve_points[i].x - pa.x), i * spacing, 10.0f / 999.0f + 1e-4f) << i;
    // The ends are held tighter than the inner points, which may be off by about 0.01: the first
    // must match exactly and the last to 1e-5.
    EXPECT_EQ(curve_points.front().x, pa.x);
    EXPECT_NEAR(curve_points.back().x, pb.x, 1e-5f);
  }

  // A line edge keeps its geometry.
  edge_messages.clear();
  EXPECT_EQ(red_rev_edge_geom(l.e01), 1);
  // A single inquiry about the type and no set message: the reversal stops once it learns that the
  // edge is a line, and still answers 1.
  EXPECT_EQ(edge_messages, std::vector<int>{GET_E_GEOTYPE});
}

}  // namespace
