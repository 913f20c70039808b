// The generic operators on a torn crack: an edge or a loop drawn on a
// crack face, an edge split, merged or deleted, a vertex deleted and a
// face cleaned, each on both crack sheets at once (or on every member of
// a branch ring), with the codes and mate links of what they make, and
// the refusals that leave the model as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Att/att.h"
#include "Gas/gas.h"
#include "Gbl/gbl_facecol.h"
#include "Red/red_addcrk.h"
#include "Red/red_addmanif.h"
#include "Red/red_chk.h"
#include "Red/red_genadd.h"
#include "Red/red_gensplit.h"
#include "Red/red_ops.h"
#include "Red/red_supcrk_links.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_msg.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/crack_models.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"
#include "support/red_o3t_fixtures.h"
#include "red_write_db.h"

namespace {

// The pointer is untyped, so kind must name its real type. A kind other than FACE or EDGE is read
// as a vertex, and a mismatch compiles without a warning.
Attr_ptr block_of(Desc_type kind, void* x) {
  return kind == FACE   ? static_cast<Face*>(x)->a_ptr
         : kind == EDGE ? static_cast<Edge*>(x)->a_ptr
                        : static_cast<Vertex*>(x)->a_ptr;
}
// Asks the entity's parameter block for its code. In these tests the two sheets differ in the high
// digits: 0x0101 on the main sheet pairs with 0x1001 on the other, and 0x0102 along the mouth
// pairs with 0x1002.
int code_of(Desc_type kind, void* x) {
  return static_cast<int>(red_sas_msg(kind, 0, GET_FRAC_CODE, block_of(kind, x), 0, 0, 0));
}
// The message reply carries the mate as a plain value that is cast back to D, so kind and D must
// agree. Callers compare the result with nullptr before they use it.
template <class D>
D* mate_of(Desc_type kind, D* x) {
  return reinterpret_cast<D*>(red_sas_msg(kind, 0, GET_CRK_MATE, block_of(kind, x), 0, 0, 0));
}

// The tolerance is applied to each axis on its own, which absorbs float rounding yet stays far
// below the spacing of the points used here, such as 0.25 between split points.
bool near(GeoPoint a, GeoPoint b) {
  return std::fabs(a.x - b.x) < 1e-5 && std::fabs(a.y - b.y) < 1e-5 && std::fabs(a.z - b.z) < 1e-5;
}

// The vertex of f's loops at p.
Vertex* vertex_on(Face* f, GeoPoint p) {
  // Both sheets lie at the same position, so a search by point alone could return either member of
  // a pair. Walking the loops of one face picks the vertex of that face's sheet.
  for (Vertex* v : kt::red_loop_vertices(f))
    if (near(kt::red_xyz(v), p)) return v;
  return nullptr;
}

// The main-side vertex of the current model at p.
Vertex* main_vertex_at(GeoPoint p) {
  // The code test selects the main member of a coincident pair. It also means that a vertex with
  // another code, such as 0x0102 on the mouth, is not found here even when the position matches.
  for (Vertex* v : kt::red_level_vertices(4))
    if (near(kt::red_xyz(v), p) && code_of(VERTEX, v) == 0x0101) return v;
  return nullptr;
}

// The structure checks and the whole-level checks after an operation.
#define EXPECT_LEVEL_SOUND(level)                        \
  do {                                                   \
    EXPECT_MODEL_SOUND();                                \
    red_setmodel(level);                                 \
    EXPECT_EQ(red_chk_homogregions(level), 1);           \
  } while (0)

// Shared setup for the tests: SetUp makes one crack, and torn_half opens it on half A and fills
// h_, f_ and fm_. Tests that run several cases on fresh models call kt::geo_init and then
// torn_half again, so the face pointers are renewed for each case.
class CrackGenOps : public GeoTest {
 protected:
  // The base fixture is set up first, then the crack module, and only then is the crack made.
  // TearDown goes the other way and frees the cracks before the base fixture is torn down.
  void SetUp() override {
    GeoTest::SetUp();
    gas_InitCRK();
    crk_ = kt::crk_new_crack();
  }
  void TearDown() override {
    kt::crk_free_cracks();
    GeoTest::TearDown();
  }
  // Half A torn open; the MSH model selected; f the MSH face of A (main
  // side), fm its mate.
  bool torn_half() {
    // Returns false as soon as a step fails, so tests wrap the call in ASSERT_TRUE and never go on
    // with null faces. On success MSH_MODEL is left as the selected model.
    h_ = kt::crk_halves();
    if (!h_.ok) return false;
    std::vector<_FaceData> data = {{h_.a, 0}};
    _gblFaceCollection col{1, data.data()};
    if (red_ncl_crack(crk_, &col) != 1) return false;
    // Looked up after the tear, so that f_ is the level 4 face of the torn model. The mate link
    // read below exists only once the sheets have been separated.
    f_ = kt::red_face_at(h_.a, 4);
    red_setmodel(MSH_MODEL);
    fm_ = mate_of(FACE, f_);
    return f_ != nullptr && fm_ != nullptr;
  }
  OdcObject crk_ = 0;
  kt::CrkHalves h_;
  Face* f_ = nullptr;
  Face* fm_ = nullptr;
};

// Corners of A's MSH face: u runs along z, v along y.
const GeoPoint kTip0{0.5f, 0.5f, 0.0f};     // front vertex, (u, v) (0, 0.5)
const GeoPoint kTip1{0.5f, 0.5f, 1.0f};     // (1, 0.5)
// After the tear there are two vertices at each mouth position, one for each sheet, while each
// front position has a single vertex that both sheets share. The tests therefore look mouth
// corners up through a particular face.
const GeoPoint kMouth0{0.5f, 0.0f, 0.0f};   // torn corner, (0, 0)
const GeoPoint kMouth1{0.5f, 0.0f, 1.0f};   // (1, 0)

// Results of one red_a_manife call. The status starts at -1, so a call that was never made cannot
// be mistaken for a refusal, which returns 0.
struct ManifEdge {
  int status = -1;
  Edge* newe = nullptr;
  Orient dir = UNSPECIFIED;
  Face* cf = nullptr;
  Face* newf = nullptr;
  Vertex* verts[2] = {};
};

// A vertex that is passed in is flagged as already found for its end, and a null one is flagged as
// not found. The point and the vertex of an end are given separately, which lets a test pair a
// point with a vertex that does not belong to it.
ManifEdge add_edge(Map_pnt a, Map_pnt b, Vertex* va = nullptr, Vertex* vb = nullptr) {
  ManifEdge r;
  Map_pnt c[2] = {a, b};
  int found[2] = {va != nullptr, vb != nullptr};
  r.verts[0] = va;
  r.verts[1] = vb;
  r.status = red_a_manife(c, &r.newe, &r.dir, found, r.verts, &r.cf, &r.newf);
  return r;
}

// A mesh edge between two points of a face (the mesh-level caller of the
// manifold-edge add, which gives what it makes its level blocks).
int mesh_edge(Map_pnt a, Map_pnt b) {
  MapLine line{a, b};
  return red_a_me(&line);
}

// Results of a loop add. Both numbers start at -1 so that a test can tell a count of 0 written by
// the operation from a count that was never written.
struct GenLoop {
  int status = -1;
  int num_constf = -1;
  Face* newf = nullptr;
  std::vector<Face*> constf;
  std::vector<Vertex*> bdry;
};

// The vertex list is brought to the number of points: missing entries become null, so a test need
// only name the vertices it cares about. The edge, vertex and flag arrays need one slot for each
// point.
GenLoop add_loop(std::vector<Map_pnt> pts, std::vector<Vertex*> bdry = {}) {
  const size_t n = pts.size();
  bdry.resize(n, nullptr);
  std::vector<Vertex*> verts(n);
  std::vector<Edge*> edges(n);
  std::vector<int> fe(n), fv(n);
  GenLoop r;
  // At least one slot is kept, so data() has storage behind it even for an empty point list.
  r.constf.assign(n > 0 ? n : 1, nullptr);
  r.status = red_a_genloop(static_cast<int>(n), pts.data(), bdry.data(), edges.data(), fe.data(),
                           verts.data(), fv.data(), r.constf.data(), &r.num_constf, &r.newf);
  // The array is copied back after the call because the operation fills in vertices it found:
  // LoopOfExistingEdgesMakesNothing passes nulls and reads a corner from bdry[0].
  r.bdry = bdry;
  return r;
}

// An element face through the points (the mesh-level caller of the loop
// add).
GenLoop mesh_face(std::vector<Map_pnt> pts, Face* msh_face) {
  // red_a_mf takes the face that the mesh face maps to, not the mesh face itself, hence the
  // GET_M_V_PTR query. Only status and bdry are filled in; newf and constf stay empty, so a caller
  // that needs the new face has to search the level for it.
  const size_t n = pts.size();
  std::vector<Vertex*> bdry(n, nullptr);
  auto* sdv = reinterpret_cast<Face*>(
      red_sas_msg(FACE, MSH_MODEL, GET_M_V_PTR, msh_face->a_ptr, 0, 0, 0));
  GenLoop r;
  r.status = red_a_mf(static_cast<int>(n), pts.data(), bdry.data(), sdv);
  r.bdry = bdry;
  return r;
}

// The report of an information-level refusal as the error package prints it.
std::string report(const char* mnemonic, const char* first, const char* second,
                   char level = 'I') {
  // The spacing is part of the comparison: a leading newline, three blanks after the mnemonic, two
  // between the texts and one before the closing newline. A mnemonic X with texts a and b gives
  // "RED-I-X   a  b " between the newlines.
  return std::string("\nRED-") + level + "-" + mnemonic + "   " + first + "  " + second + " \n";
}

// Null means either that no edge joins the two vertices or that more than one does, so a result
// that is not null is unambiguous.
Edge* edge_between(Vertex* a, Vertex* b) {
  Edge* e = nullptr;
  int n = 0;
  Face* f = nullptr;
  red_chk_ev(a, b, &e, &n, &f);
  return n == 1 ? e : nullptr;
}

// Both ends of e.
std::vector<Vertex*> ends_of(Edge* e) {
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(e, &a, &b);
  return {a, b};
}

bool has_end(Edge* e, Vertex* v) {
  std::vector<Vertex*> x = ends_of(e);
  return x[0] == v || x[1] == v;
}

TEST_F(CrackGenOps, EdgeFromAMouthCornerToAFrontVertexSplitsBothSheets) {
  struct Case {
    const char* name;
    bool other_sheet;  // points and vertices given on the mate face
  } cases[] = {{"main sheet", false}, {"other sheet", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The drawn edge changes the model, so each case starts again from a fresh torn half.
    kt::geo_init();
    ASSERT_TRUE(torn_half());
    const kt::RedCounts before = kt::red_counts(4);
    // The operation works on the selected model, so MSH_MODEL is selected again here rather than
    // relying on what the counting helper left current.
    red_setmodel(MSH_MODEL);
    Face* on = c.other_sheet ? fm_ : f_;
    Vertex* corner = vertex_on(on, kMouth0);
    Vertex* tip = vertex_on(on, kTip1);
    ASSERT_NE(corner, nullptr);
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(mesh_edge(kt::red_msh_point(on, corner), kt::red_msh_point(on, tip)), 1);
    EXPECT_LEVEL_SOUND(MSH_MODEL);
    red_setmodel(MSH_MODEL);
    // Looked up through f_ in both cases, even when the points were given on the mate face, to
    // show that the result does not depend on the sheet the caller used.
    Vertex* main_corner = vertex_on(f_, kMouth0);
    Vertex* tip_v = vertex_on(f_, kTip1);
    // The corner found through f_ belongs to the main sheet alone, so the edge from it to the
    // shared front vertex must be the main copy. The other copy starts at the corner's mate.
    Edge* newe = edge_between(main_corner, tip_v);
    ASSERT_NE(newe, nullptr);  // drawn on the main sheet
    Edge* me = mate_of(EDGE, newe);
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(mate_of(EDGE, me), newe);
    EXPECT_EQ(code_of(EDGE, newe), 0x0101);
    EXPECT_EQ(code_of(EDGE, me), 0x1001);
    // The front vertex is one vertex for both sheets; the corner pair
    // holds one end each.
    EXPECT_TRUE(has_end(me, mate_of(VERTEX, main_corner)));
    EXPECT_TRUE(has_end(me, tip_v));
    // Both sheets are cut in two: the new face and the cut one are pairs.
    Face* newf = nullptr;
    // Only one face is torn, so any main-side face other than f_ must be the part that was cut
    // off.
    for (Face* f : kt::red_level_faces(4))
      if (f != f_ && code_of(FACE, f) == 0x0101) newf = f;
    ASSERT_NE(newf, nullptr);
    Face* mf = mate_of(FACE, newf);
    ASSERT_NE(mf, nullptr);
    EXPECT_EQ(mate_of(FACE, mf), newf);
    EXPECT_EQ(code_of(FACE, mf), 0x1001);
    EXPECT_EQ(mate_of(FACE, f_), fm_);
    EXPECT_EQ(mate_of(FACE, fm_), f_);
    EXPECT_EQ(code_of(FACE, f_), 0x0101);
    EXPECT_EQ(code_of(FACE, fm_), 0x1001);
    const kt::RedCounts now = kt::red_counts(4);
    // One cut on each sheet adds a face and an edge there, hence 2 of each. The ends already
    // existed, so no vertex is added, and the four corners of each sheet are divided into two
    // triangles that share the diagonal.
    EXPECT_EQ(now.faces, before.faces + 2);
    EXPECT_EQ(now.edges, before.edges + 2);
    EXPECT_EQ(now.vertices, before.vertices);
    // Each sheet's two faces are triangles.
    for (Face* f : {f_, newf, fm_, mf}) EXPECT_EQ(kt::red_loop_vertices(f).size(), 3u);
  }
}

TEST_F(CrackGenOps, EdgeInsideTheFaceMakesVertexPairsAndIsCleanedAway) {
  ASSERT_TRUE(torn_half());
  const kt::RedCounts before = kt::red_counts(4);
  red_setmodel(MSH_MODEL);
  const Map_pnt ends[2] = {kt::red_face_point(f_, 0.3f, 0.2f), kt::red_face_point(f_, 0.6f, 0.3f)};
  ASSERT_EQ(mesh_edge(ends[0], ends[1]), 1);
  EXPECT_LEVEL_SOUND(MSH_MODEL);
  red_setmodel(MSH_MODEL);
  EXPECT_EQ(kt::red_counts(4).faces, before.faces);
  // Two new ends on each of two sheets make 4 vertices, and one edge on each sheet makes 2. The
  // edge touches no boundary, so it cannot divide the face and the face count stays.
  EXPECT_EQ(kt::red_counts(4).vertices, before.vertices + 4);
  EXPECT_EQ(kt::red_counts(4).edges, before.edges + 2);
  const float uv[2][2] = {{0.3f, 0.2f}, {0.6f, 0.3f}};
  for (int i = 0; i < 2; ++i) {
    Vertex* v = main_vertex_at({ends[i].x, ends[i].y, ends[i].z});
    ASSERT_NE(v, nullptr);
    Vertex* m = mate_of(VERTEX, v);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(mate_of(VERTEX, m), v);
    EXPECT_EQ(code_of(VERTEX, v), 0x0101);
    EXPECT_EQ(code_of(VERTEX, m), 0x1001);
    // Both members of the pair must carry the same surface parameters on every use, because the
    // two sheets share one parametrisation of the face.
    for (Vertex* x : {v, m})
      for (Vertexuse* vu : kt::red_uses_of(x)) {
        EXPECT_FLOAT_EQ(kt::red_uv_of(vu).first, uv[i][0]);
        EXPECT_FLOAT_EQ(kt::red_uv_of(vu).second, uv[i][1]);
      }
  }
  // Cleaning the face removes the dangling edge and its vertices on both
  // sheets.
  EXPECT_EQ(red_homogface(f_), 1);
  EXPECT_LEVEL_SOUND(MSH_MODEL);
  const kt::RedCounts now = kt::red_counts(4);
  EXPECT_EQ(now.vertices, before.vertices);
  EXPECT_EQ(now.edges, before.edges);
  EXPECT_EQ(now.faces, before.faces);
}

TEST_F(CrackGenOps, DanglingEdgeWhoseTipHasNoMateIsLeftAlone) {
  ASSERT_TRUE(torn_half());
  red_setmodel(MSH_MODEL);
  Vertex* tip = vertex_on(f_, kTip0);
  const Map_pnt end = kt::red_face_point(f_, 0.4f, 0.3f);
  ASSERT_EQ(mesh_edge(kt::red_msh_point(f_, tip), end), 1);
  EXPECT_LEVEL_SOUND(MSH_MODEL);
  red_setmodel(MSH_MODEL);
  Vertex* loose = main_vertex_at({end.x, end.y, end.z});
  ASSERT_NE(loose, nullptr);
  // Clears the mate link of the loose end, so the dangling edge can no longer be removed as a
  // pair. The snapshot is taken after this step; taken before it, the cleared link itself would
  // count as a change.
  red_sas_msg(VERTEX, 0, SET_MATE, loose->a_ptr, 0, 0, 0);
  const std::string before = write_db(0);
  red_setmodel(MSH_MODEL);
  // Zero is the refusal, and the written model must match the snapshot exactly: removing the edge
  // from one sheet alone would leave the sheets unequal.
  EXPECT_EQ(red_homogface(f_), 0);
  EXPECT_TRUE(write_db(0) == before) << "the model sections changed";
  EXPECT_MODEL_SOUND();
}

TEST_F(CrackGenOps, RefusedEdgesAndLoopsChangeNothing) {
  ASSERT_TRUE(torn_half());
  red_setmodel(MSH_MODEL);
  Vertex* c0 = vertex_on(f_, kMouth0);
  Vertex* c1 = vertex_on(f_, kMouth1);
  // The face lies in the plane x = 0.5, so this vertex at the origin cannot be on it. Two cases
  // use it as a vertex that contradicts its point.
  Vertex* far_corner = kt::red_msh_vertex_at({0, 0, 0});
  ASSERT_NE(far_corner, nullptr);
  const Map_pnt inside = kt::red_face_point(f_, 0.3f, 0.2f);
  const Map_pnt inside2 = kt::red_face_point(f_, 0.6f, 0.3f);
  struct Case {
    const char* mnemonic;
    const char* first;
    const char* second;
    char level;
    bool loop;
  } cases[] = {
      {"NO_AMNFE_SELFLOOP", "red_a_manife : Cannot add self-loop edge and face;",
       "two end points at same position.", 'I', false},
      {"NOT_AMNFE_SAMEFACE", "red_a_manife : Cannot add edge, end points are not",
       "on the same face.", 'I', false},
      {"EXIST_AMNFE_EDGE", "red_a_manife : Cannot add edge, there exist an",
       "edge between two found vertices.", 'I', false},
      {"TOO_AMNFE_CLOSEEDGE", "red_a_manife : Cannot add edge; end point is too",
       "close to another edge.", 'I', false},
      {"LESS_AGL_3_EDGES", "red_a_genloop : Cannot add loop, number of edges",
       "is less than three.", 'W', true},
      {"NO_AGL_FACEFOUND", "red_a_genloop : Cannot add loop, no face was found",
       "on the location surface.", 'I', true},
  };
  // Index into the switch below. The order of the table and of the case labels must stay in step,
  // or a report is compared with the wrong call.
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mnemonic);
    const std::string before = write_db(0);
    red_setmodel(MSH_MODEL);
    int status = -1;
    int num_constf = -1;
    std::string out = printed([&] {
      switch (k) {
        case 0: {
          // Coincident ends outside every face: refused before the face
          // search.
          Map_pnt p = inside;
          // The face covers u from 0 to 1 and v from 0 to 0.5, so (7, 7) is outside it. Getting
          // the self-loop report rather than a face report shows which check comes first.
          p.u = p.v = 7.0f;
          status = add_edge(p, p).status;
          break;
        }
        // The second point is on the face but its vertex is not, so the refusal comes from the
        // vertex and not from the coordinates.
        case 1: status = add_edge(inside, kt::red_msh_point(f_, c0), nullptr, far_corner).status; break;
        case 2:
          status =
              add_edge(kt::red_msh_point(f_, c0), kt::red_msh_point(f_, c1), c0, c1).status;
          break;
        // The point (0.5, 0) lies halfway along the mouth edge and is passed without a vertex, so
        // it falls on an existing edge instead of at one of its ends.
        case 3: status = add_edge(inside, kt::red_face_point(f_, 0.5f, 0.0f)).status; break;
        case 4: {
          GenLoop g = add_loop({inside, inside2});
          status = g.status;
          num_constf = g.num_constf;
          break;
        }
        default: {
          Map_pnt third = kt::red_face_point(f_, 0.5f, 0.4f);
          // All three points are inside the face; only the vertex given for the third is foreign,
          // and that alone leaves the loop without a face.
          GenLoop g = add_loop({inside, inside2, third}, {nullptr, nullptr, far_corner});
          status = g.status;
          num_constf = g.num_constf;
          break;
        }
      }
    });
    ++k;
    EXPECT_EQ(status, 0);
    if (c.loop) {
      // The count must have been set to 0 by the refusal itself, since it started at -1.
      EXPECT_EQ(num_constf, 0);
    }
    EXPECT_EQ(out, report(c.mnemonic, c.first, c.second, c.level));
    EXPECT_TRUE(write_db(0) == before) << "the model sections changed";
    EXPECT_LEVEL_SOUND(MSH_MODEL);
  }
}

TEST_F(CrackGenOps, LoopOfExistingEdgesMakesNothing) {
  ASSERT_TRUE(torn_half());
  red_setmodel(MSH_MODEL);
  std::vector<Map_pnt> pts;
  // The four corners in order round the face, so each consecutive pair, including the last with
  // the first, is already joined by an edge.
  for (GeoPoint p : {kMouth0, kTip0, kTip1, kMouth1}) pts.push_back(kt::red_msh_point(f_, vertex_on(f_, p)));
  const kt::RedCounts before = kt::red_counts(4);
  red_setmodel(MSH_MODEL);
  GenLoop g = add_loop(pts);
  EXPECT_EQ(g.status, 1);
  // With no edge to draw, the operation still succeeds: the one face it considered and the
  // resulting face are both f_ itself.
  EXPECT_EQ(g.num_constf, 1);
  EXPECT_EQ(g.constf[0], f_);
  EXPECT_EQ(g.newf, f_);
  EXPECT_EQ(g.bdry[0], vertex_on(f_, kMouth0));
  const kt::RedCounts now = kt::red_counts(4);
  EXPECT_EQ(now.vertices, before.vertices);
  EXPECT_EQ(now.edges, before.edges);
  EXPECT_EQ(now.faces, before.faces);
  EXPECT_LEVEL_SOUND(MSH_MODEL);
}

TEST_F(CrackGenOps, LoopInsideTheFaceIsDrawnOnBothSheets) {
  ASSERT_TRUE(torn_half());
  red_setmodel(MSH_MODEL);
  const kt::RedCounts before = kt::red_counts(4);
  red_setmodel(MSH_MODEL);
  // The points run round in the sense of the face's loop.
  GenLoop g = mesh_face({kt::red_face_point(f_, 0.5f, 0.4f), kt::red_face_point(f_, 0.8f, 0.1f),
                         kt::red_face_point(f_, 0.2f, 0.1f)},
                        f_);
  ASSERT_EQ(g.status, 1);
  // mesh_face does not return the new face, so it is found by its main-side code, as the face
  // other than f_.
  for (Face* f : kt::red_level_faces(4))
    if (f != f_ && code_of(FACE, f) == 0x0101) g.newf = f;
  EXPECT_LEVEL_SOUND(MSH_MODEL);
  red_setmodel(MSH_MODEL);
  const kt::RedCounts now = kt::red_counts(4);
  // Three corners and three sides on each of two sheets give 6 vertices and 6 edges. The closed
  // loop also cuts out one face on each sheet, hence 2 faces.
  EXPECT_EQ(now.vertices, before.vertices + 6);
  EXPECT_EQ(now.edges, before.edges + 6);
  EXPECT_EQ(now.faces, before.faces + 2);
  ASSERT_NE(g.newf, nullptr);
  Face* mf = mate_of(FACE, g.newf);
  ASSERT_NE(mf, nullptr);
  EXPECT_EQ(code_of(FACE, g.newf), 0x0101);
  EXPECT_EQ(code_of(FACE, mf), 0x1001);
  EXPECT_EQ(kt::red_loop_vertices(g.newf).size(), 3u);
  EXPECT_EQ(kt::red_loop_vertices(mf).size(), 3u);
  for (Vertex* v : g.bdry) {
    Vertex* m = mate_of(VERTEX, v);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(code_of(VERTEX, v), 0x0101);
    EXPECT_EQ(code_of(VERTEX, m), 0x1001);
  }
  // The cut faces keep a hole each.
  int loops = 0;
  // The outer boundary and the hole left by the triangle make two loops on each cut face.
  red_g_nlf(f_, &loops);
  EXPECT_EQ(loops, 2);
  red_g_nlf(fm_, &loops);
  EXPECT_EQ(loops, 2);
}

TEST_F(CrackGenOps, LoopFailingAtALaterEdgeLeavesNothingOnEitherSheet) {
  // The second closing edge is looked for in the part the first one cut
  // off, which the fourth point is not on: one of the two turns fails.
  const GeoPoint orders[2][3] = {{kTip0, kTip1, kMouth0}, {kTip1, kTip0, kMouth1}};
  int failed = 0;
  for (const auto& o : orders) {
    kt::geo_init();
    ASSERT_TRUE(torn_half());
    red_setmodel(MSH_MODEL);
    auto pt = [&](GeoPoint p) { return kt::red_msh_point(f_, vertex_on(f_, p)); };
    // The two orders mirror each other in u: corners at u = 0 and u = 1 change places while the
    // middle point (0.5, 0.25) stays. Together they cover both turning senses of the same loop.
    std::vector<Map_pnt> pts = {pt(o[0]), kt::red_face_point(f_, 0.5f, 0.25f), pt(o[1]), pt(o[2])};
    const std::vector<int> before = kt::red_used_kinds();
    red_setmodel(MSH_MODEL);
    GenLoop g;
    std::string out = printed([&] { g = add_loop(pts); });
    // The order that succeeds is not examined further. The count after the loop demands that
    // exactly one order fails, so the test cannot pass by skipping both.
    if (g.status != 0) continue;
    ++failed;
    EXPECT_EQ(g.num_constf, 1) << out;
    EXPECT_EQ(g.constf[0], f_);
    EXPECT_EQ(g.newf, nullptr);
    // The first edges had already been drawn when the later one failed, so equal entity lists show
    // that they were taken out again on both sheets.
    EXPECT_EQ(kt::red_used_kinds(), before);
    EXPECT_LEVEL_SOUND(MSH_MODEL);
  }
  EXPECT_EQ(failed, 1);
}

// The distinct parameter blocks of a vertex's uses.
size_t blocks_of(Vertex* v) {
  // Blocks are compared by address, so several uses that share one block count once.
  std::vector<Attr_ptr> seen;
  for (Vertexuse* vu : kt::red_uses_of(v))
    if (std::find(seen.begin(), seen.end(), vu->a_ptr) == seen.end()) seen.push_back(vu->a_ptr);
  return seen.size();
}

TEST_F(CrackGenOps, SplitEdgesGetPairsOfTheirKindAndMergeBack) {
  struct Case {
    const char* name;
    bool diagonal;  // split the surface edge drawn from the mouth to the front
    int main_code;
    int other_code;
    size_t blocks;  // parameter blocks of the new vertex's uses
    GeoPoint at;
    float uv[2];
  } cases[] = {
      {"mouth edge", false, 0x0102, 0x1002, 2, {0.5f, 0.0f, 0.25f}, {0.25f, 0.0f}},
      {"surface edge", true, 0x0101, 0x1001, 1, {0.5f, 0.25f, 0.5f}, {0.5f, 0.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::geo_init();
    ASSERT_TRUE(torn_half());
    red_setmodel(MSH_MODEL);
    Vertex* c0 = vertex_on(f_, kMouth0);
    Vertex* far = vertex_on(f_, c.diagonal ? kTip1 : kMouth1);
    if (c.diagonal) {
      ASSERT_EQ(mesh_edge(kt::red_msh_point(f_, c0), kt::red_msh_point(f_, far)), 1);
      red_setmodel(MSH_MODEL);
    }
    Edge* e = edge_between(c0, far);
    ASSERT_NE(e, nullptr);
    // Counted after the diagonal has been drawn, so the differences below belong to the split
    // alone.
    const kt::RedCounts before = kt::red_counts(4);
    red_setmodel(MSH_MODEL);
    Edge* newe = nullptr;
    Vertex* newv = nullptr;
    // The share of the edge measured from c0. On the mouth edge 0.25 gives (u, v) = (0.25, 0); on
    // the diagonal from (0, 0) to (1, 0.5) the half gives (0.5, 0.25). These must agree with the
    // at and uv columns of the table.
    const float r = c.diagonal ? 0.5f : 0.25f;
    ASSERT_EQ(red_genesplit(e, c0, PtCoord{c.at.x, c.at.y, c.at.z}, r, &newe, &newv), 1);
    EXPECT_EQ(kt::red_check_invariants(), "");
    ASSERT_NE(newe, nullptr);
    ASSERT_NE(newv, nullptr);
    EXPECT_TRUE(has_end(newe, c0));
    EXPECT_TRUE(has_end(newe, newv));
    EXPECT_TRUE(near(kt::red_xyz(newv), c.at));
    Edge* me = mate_of(EDGE, newe);
    Vertex* mv = mate_of(VERTEX, newv);
    ASSERT_NE(me, nullptr);
    ASSERT_NE(mv, nullptr);
    EXPECT_EQ(mate_of(EDGE, me), newe);
    EXPECT_EQ(mate_of(VERTEX, mv), newv);
    EXPECT_TRUE(has_end(me, mate_of(VERTEX, c0)));
    EXPECT_TRUE(has_end(me, mv));
    EXPECT_TRUE(near(kt::red_xyz(mv), c.at));
    EXPECT_EQ(code_of(EDGE, newe), c.main_code);
    EXPECT_EQ(code_of(VERTEX, newv), c.main_code);
    EXPECT_EQ(code_of(EDGE, me), c.other_code);
    EXPECT_EQ(code_of(VERTEX, mv), c.other_code);
    EXPECT_EQ(kt::red_counts(4).vertices, before.vertices + 2);
    EXPECT_EQ(kt::red_counts(4).edges, before.edges + 2);
    // The mouth vertex keeps two distinct parameter blocks among its uses and the vertex inside
    // the crack surface one, and its mate must match it.
    EXPECT_EQ(blocks_of(newv), c.blocks);
    EXPECT_EQ(blocks_of(mv), c.blocks);
    Map_pnt m = kt::red_msh_point(f_, newv);
    EXPECT_FLOAT_EQ(m.u, c.uv[0]);
    EXPECT_FLOAT_EQ(m.v, c.uv[1]);
    Map_pnt mm = kt::red_msh_point(fm_, mv);
    EXPECT_FLOAT_EQ(mm.u, c.uv[0]);
    EXPECT_FLOAT_EQ(mm.v, c.uv[1]);
    // Merged back at the corner on both sheets.
    red_setmodel(MSH_MODEL);
    // c0 is the end that stays and the split vertex goes. The counts then return to those before
    // the split, which shows that the mate was merged as well.
    ASSERT_EQ(red_genemerge(newe, c0), 1);
    EXPECT_EQ(kt::red_check_invariants(), "");
    const kt::RedCounts now = kt::red_counts(4);
    EXPECT_EQ(now.vertices, before.vertices);
    EXPECT_EQ(now.edges, before.edges);
  }
}

TEST_F(CrackGenOps, MergeAtAVertexOfThreeEdgesChangesNothing) {
  ASSERT_TRUE(torn_half());
  red_setmodel(MSH_MODEL);
  Vertex* c0 = vertex_on(f_, kMouth0);
  Vertex* c1 = vertex_on(f_, kMouth1);
  Edge* mouth = edge_between(c0, c1);
  ASSERT_NE(mouth, nullptr);
  const std::string before = write_db(0);
  red_setmodel(MSH_MODEL);
  // The merge is asked for at c1, so c0 is the end that would have to disappear. That would leave
  // its other edges without an end, hence the refusal.
  EXPECT_EQ(red_genemerge(mouth, c1), 0);  // c0 has three edges
  EXPECT_TRUE(write_db(0) == before) << "the model sections changed";
  EXPECT_LEVEL_SOUND(MSH_MODEL);
}

TEST_F(CrackGenOps, BranchEdgeSplitsIntoOneRingOfEdgesAndOneOfVertices) {
  kt::RedCube cube = kt::red_unit_cube();
  ASSERT_TRUE(cube.ok);
  red_setmodel(GEO_MODEL);
  Vertex* v = kt::red_level_vertices(0).front();
  std::vector<Edge*> ring(3);
  int ne = 0;
  red_g_nev(v, &ne);
  ASSERT_EQ(ne, 3);
  red_g_evlist(v, ring.data(), 3);
  // Each edge gets code 4 before the three are linked into a ring, and the edges made by the split
  // are later expected to carry the same code.
  for (Edge* e : ring) red_sas_msg(EDGE, 0, SET_FRAC_CODE, e->a_ptr, 4, 0, 0);
  ASSERT_EQ(sas_EdgeSetBranchMates(3, ring.data()), 1);
  // A vertex ring of two members beside a ring of three edges is refused.
  Vertex* other = kt::red_level_vertices(0).back();
  Vertex* pair[2] = {v, other};
  sas_VtSetBranchMates(2, pair);
  std::string before = write_db(0);
  red_setmodel(GEO_MODEL);
  Edge* newe = nullptr;
  Vertex* newv = nullptr;
  const GeoPoint p0 = kt::red_xyz(v);
  // The split is asked for at the position of v with a share of 0, so the new vertex coincides
  // with v and the new edge has no length.
  EXPECT_EQ(red_genesplit(ring[0], v, PtCoord{p0.x, p0.y, p0.z}, 0.0, &newe, &newv), 0);
  EXPECT_TRUE(write_db(0) == before) << "the model sections changed";
  for (Vertex* x : pair) {
    // Both the ring pointer and the first-member mark are cleared on each of the two vertices.
    // Otherwise the same call would be refused again below.
    red_sas_msg(VERTEX, 0, SET_BRANCH_MATE_PTR, x->a_ptr, 0, 0, 0);
    red_sas_msg(VERTEX, 0, SET_BRANCH_MATE_FST, x->a_ptr, 0, 0, 0);
  }
  const kt::RedCounts counts = kt::red_counts(0);
  red_setmodel(GEO_MODEL);
  ASSERT_EQ(red_genesplit(ring[0], v, PtCoord{p0.x, p0.y, p0.z}, 0.0, &newe, &newv), 1);
  EXPECT_EQ(kt::red_check_invariants(), "");
  red_setmodel(GEO_MODEL);
  // One new edge and one new vertex for each of the three members of the edge ring, although only
  // ring[0] was passed in.
  EXPECT_EQ(kt::red_counts(0).edges, counts.edges + 3);
  EXPECT_EQ(kt::red_counts(0).vertices, counts.vertices + 3);
  const std::vector<Edge*> er = red_edge_branch_ring(newe);
  const std::vector<Vertex*> vr = red_vertex_branch_ring(newv);
  ASSERT_EQ(er.size(), 3u);
  ASSERT_EQ(vr.size(), 3u);
  EXPECT_EQ(er.front(), newe);
  EXPECT_EQ(vr.front(), newv);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(code_of(EDGE, er[i]), 0x0004) << i;
    EXPECT_EQ(code_of(VERTEX, vr[i]), 0x0005) << i;
    // The new edges all start at v, and edge i ends at vertex i, so the two rings must run in the
    // same order as well as have the same length.
    EXPECT_TRUE(has_end(er[i], v)) << i;
    EXPECT_TRUE(has_end(er[i], vr[i])) << i;
  }
}

TEST_F(CrackGenOps, DeletedEdgesGoOnBothSheetsAndFrontVerticesStay) {
  ASSERT_TRUE(torn_half());
  red_setmodel(MSH_MODEL);
  // Counted once for both cases. The second case runs on the model the first one restored, so an
  // incomplete deletion in the first shows up in the second too.
  const kt::RedCounts before = kt::red_counts(4);
  red_setmodel(MSH_MODEL);
  Vertex* c0 = vertex_on(f_, kMouth0);
  Vertex* t1 = vertex_on(f_, kTip1);
  Vertex* t0 = vertex_on(f_, kTip0);
  struct Case {
    const char* name;
    bool dangling;
    int f_deleted;
  } cases[] = {{"edge across the face", false, 1}, {"dangling edge from the front", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    red_setmodel(MSH_MODEL);
    const Map_pnt inner = kt::red_face_point(f_, 0.4f, 0.3f);
    if (c.dangling)
      ASSERT_EQ(mesh_edge(kt::red_msh_point(f_, t0), inner), 1);
    else
      ASSERT_EQ(mesh_edge(kt::red_msh_point(f_, c0), kt::red_msh_point(f_, t1)), 1);
    red_setmodel(MSH_MODEL);
    // The inner end is looked up by its main code, because its mate lies at the same point and
    // would lead to the edge of the other sheet.
    Edge* e = c.dangling ? edge_between(t0, main_vertex_at({inner.x, inner.y, inner.z}))
                         : edge_between(c0, t1);
    ASSERT_NE(e, nullptr);
    red_setmodel(MSH_MODEL);
    int f_deleted = -1;
    ASSERT_EQ(red_d_genev(e, f_, &f_deleted), 1);
    // An edge across the face separates two faces, so removing it takes one away and reports 1. A
    // dangling edge has the same face on both sides and reports 0.
    EXPECT_EQ(f_deleted, c.f_deleted);
    EXPECT_LEVEL_SOUND(MSH_MODEL);
    const kt::RedCounts now = kt::red_counts(4);
    EXPECT_EQ(now.vertices, before.vertices);
    EXPECT_EQ(now.edges, before.edges);
    EXPECT_EQ(now.faces, before.faces);
    red_setmodel(MSH_MODEL);
    // The same vertex must still be found from both faces: the front vertices are shared by the
    // sheets and must survive the removal of an edge that ended there.
    EXPECT_EQ(vertex_on(f_, kTip0), t0);
    EXPECT_EQ(vertex_on(fm_, kTip0), t0);
    EXPECT_EQ(vertex_on(f_, kTip1), t1);
  }
}

TEST_F(CrackGenOps, DeletedVertexGoesWithItsMateAndTheFaceIsCleaned) {
  ASSERT_TRUE(torn_half());
  red_setmodel(MSH_MODEL);
  const kt::RedCounts before = kt::red_counts(4);
  red_setmodel(MSH_MODEL);
  const Map_pnt a = kt::red_face_point(f_, 0.3f, 0.2f);
  const Map_pnt b = kt::red_face_point(f_, 0.6f, 0.3f);
  ASSERT_EQ(mesh_edge(a, b), 1);
  red_setmodel(MSH_MODEL);
  Vertex* v = main_vertex_at({a.x, a.y, a.z});
  ASSERT_NE(v, nullptr);
  Face* surv = nullptr;
  // Deleting one end also removes its edge, and the far end at b is then cleaned away. With the
  // mates that makes 4 vertices and 2 edges, which brings the counts back to those before the edge
  // was drawn.
  ASSERT_EQ(red_d_genv(v, &surv), 1);
  EXPECT_EQ(surv, f_);
  EXPECT_LEVEL_SOUND(MSH_MODEL);
  const kt::RedCounts now = kt::red_counts(4);
  EXPECT_EQ(now.vertices, before.vertices);
  EXPECT_EQ(now.edges, before.edges);
  red_setmodel(MSH_MODEL);
  // The faces must still point at each other after the cleaning, since later operations reach the
  // second sheet through these links.
  EXPECT_EQ(mate_of(FACE, f_), fm_);
  EXPECT_EQ(mate_of(FACE, fm_), f_);
}

}  // namespace
