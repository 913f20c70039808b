// Faces made on the five levels at once, and the mesh-level edge and
// element-face operators.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Red/red_addmanif.h"
#include "Red/red_chk.h"
#include "Red/red_editops.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"

namespace {

using AddFaces = GeoTest;

std::vector<float> region_box(Region* r) {
  std::vector<float> b(6);
  sas_region(GET_REGION_BOX, sas_w(r->a_ptr), sas_w(b.data()));
  return b;
}

TEST_F(AddFaces, UnitCubeOnEveryLevel) {
  auto faces = kt::red_unit_cube_faces();
  for (size_t i = 0; i < faces.size(); ++i) {
    Face* f = nullptr;
    ASSERT_EQ(kt::red_plane_face(faces[i], &f), 1) << "face " << i;
    ASSERT_NE(f, nullptr);
    EXPECT_MODEL_SOUND();
  }
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    kt::RedCounts c = kt::red_counts(k);
    EXPECT_EQ(c.faces, 6);
    EXPECT_EQ(c.edges, 12);
    EXPECT_EQ(c.vertices, 8);
    EXPECT_EQ(c.regions, 2);
    Model* m = kt::red_level_model(k);
    Region* solid = m->mr_ptr->mr_next;
    EXPECT_EQ(region_box(solid), (std::vector<float>{0, 1, 0, 1, 0, 1}));
  }
}

// Live descriptors of every kind and the entities of every level: what a
// refused operation must leave as it was.
struct Snapshot {
  std::vector<int> used;
  std::vector<kt::RedCounts> levels;
  bool operator==(const Snapshot& o) const { return used == o.used && levels == o.levels; }
};

Snapshot snapshot() {
  Snapshot s;
  s.used = kt::red_used_kinds();
  s.levels = kt::red_all_counts();
  return s;
}

int frac_code(Desc_type kind, Attr_ptr a) {
  switch (kind) {
    case FACE: return static_cast<int>(sas_face(GET_FRAC_CODE, sas_w(a), 0, 0, 0));
    case EDGE: return static_cast<int>(sas_edge(GET_FRAC_CODE, sas_w(a), 0, 0, 0));
    default: return static_cast<int>(sas_vertex(GET_FRAC_CODE, sas_w(a), 0, 0, 0));
  }
}

int elem_type(Face* f) { return kt::red_elem_type(f); }
Face* msh_parent(Face* f) { return sas_p<Face>(sas_msh_face(GET_M_V_PTR, sas_w(f->a_ptr), 0, 0, 0)); }
int mesh_flag(Face* sdv) { return kt::red_mesh_flag(sdv); }

// The MSH faces, in the model's order.
std::vector<Face*> msh_faces() { return kt::red_level_faces(4); }

// A face that holds a use of every listed vertex.
bool face_has(Face* f, std::initializer_list<Vertex*> vs) {
  for (Vertex* v : vs) {
    Vertexuse* vu = nullptr;
    if (!red_chk_vuonface(v, f, &vu)) return false;
  }
  return true;
}

TEST_F(AddFaces, NeighbourReusesVerticesAndEdges) {
  ASSERT_EQ(kt::red_plane_face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), 1);
  EXPECT_MODEL_SOUND();
  // Its corners differ from the first face's by less than the tolerance.
  ASSERT_EQ(kt::red_plane_face({{1.00005f, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1.00005f, 0}}), 1);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    kt::RedCounts c = kt::red_counts(k);
    EXPECT_EQ(c.faces, 2) << k;
    EXPECT_EQ(c.edges, 7) << k;
    EXPECT_EQ(c.vertices, 6) << k;
    EXPECT_EQ(c.regions, 1) << k;
  }
}

// Every corner of a new face keeps one parameter block for its uses on
// the two sides of the face, holding the corner's (u, v) on the plane.
TEST_F(AddFaces, CornerParametersSharedByBothSides) {
  Face* f = nullptr;
  ASSERT_EQ(kt::red_plane_face({{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, &f), 1);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    Edgeuse* first = f->ffu_ptr->fulu_ptr->dwn.lueu_ptr;
    Edgeuse* eu = first;
    int n = 0;
    do {
      Vertexuse* a = eu->euvu_ptr;
      Vertexuse* b = eu->bck.lueu_ccw->eueu_mate_ptr->euvu_ptr;
      EXPECT_EQ(b->vuv_ptr, a->vuv_ptr);
      ASSERT_NE(a->a_ptr, nullptr);
      EXPECT_EQ(a->a_ptr, b->a_ptr);
      eu = eu->fwd.lueu_cw;
      ++n;
    } while (eu != first);
    EXPECT_EQ(n, 3);
    if (k < 4) f = kt::red_face_child(f, k);
  }
  // The parameters are lengths on the plane: the corners lie 2 and 1 apart
  // from the first along the edges.
  Map_pnt p0 = kt::red_msh_point(f, kt::red_msh_vertex_at({0, 0, 0}));
  Map_pnt p1 = kt::red_msh_point(f, kt::red_msh_vertex_at({2, 0, 0}));
  Map_pnt p2 = kt::red_msh_point(f, kt::red_msh_vertex_at({0, 1, 0}));
  EXPECT_NEAR(std::hypot(p1.u - p0.u, p1.v - p0.v), 2.0, 1e-5);
  EXPECT_NEAR(std::hypot(p2.u - p0.u, p2.v - p0.v), 1.0, 1e-5);
}

TEST_F(AddFaces, CornerOffPlaneMakesNothing) {
  // On the empty database not even the level models are made.
  printed([] { EXPECT_EQ(kt::red_plane_face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0.1f}, {0, 1, 0}}), 0); });
  EXPECT_EQ(red_i_emptydb(), 1);
  auto faces = kt::red_unit_cube_faces();
  for (int i = 0; i < 5; ++i) ASSERT_EQ(kt::red_plane_face(faces[i]), 1);
  Snapshot before = snapshot();
  std::vector<GeoPoint> off = faces[5];
  off[2].z += 0.1f;
  std::string out = printed([&] { EXPECT_EQ(kt::red_plane_face(off), 0); });
  EXPECT_NE(out.find("NON_PLANAR_POLYGON"), std::string::npos) << out;
  EXPECT_TRUE(snapshot() == before);
  EXPECT_MODEL_SOUND();
  ASSERT_EQ(kt::red_plane_face(faces[5]), 1);
  EXPECT_EQ(kt::red_counts(4).regions, 2);
}

TEST_F(AddFaces, MeshedSquareHasOneQuad) {
  kt::RedMeshedSquare s = kt::red_meshed_square();
  ASSERT_TRUE(s.ok);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(elem_type(s.quad), 3);
  EXPECT_EQ(msh_parent(s.quad), s.sdv);
  EXPECT_EQ(mesh_flag(s.sdv), 1);
  kt::RedCounts c = kt::red_counts(4);
  EXPECT_EQ(c.faces, 1);
  EXPECT_EQ(c.edges, 4);
  EXPECT_EQ(c.vertices, 4);
}

TEST_F(AddFaces, MeshEdgeCornerToCornerMakesTwoTriangles) {
  kt::RedMeshedSquare s = kt::red_meshed_square();
  ASSERT_TRUE(s.ok);
  MapLine line{kt::red_msh_point(s.quad, s.corner[0]), kt::red_msh_point(s.quad, s.corner[2])};
  ASSERT_EQ(red_a_me(&line), 1);
  EXPECT_MODEL_SOUND();
  std::vector<Face*> faces = msh_faces();
  ASSERT_EQ(faces.size(), 2u);
  for (Face* f : faces) {
    EXPECT_EQ(elem_type(f), 2);
    EXPECT_EQ(msh_parent(f), s.sdv);
    EXPECT_TRUE(face_has(f, {s.corner[0], s.corner[2]}));
  }
  EXPECT_EQ(mesh_flag(s.sdv), 1);
  EXPECT_EQ(kt::red_counts(4).edges, 5);
}

// Every refusal reports its registered texts and leaves all levels as
// they were.
TEST_F(AddFaces, RefusalsLeaveTheModelUnchanged) {
  struct Case {
    const char* name;
    std::function<void()> setup;  // builds the model
    std::function<int()> op;      // the refused operation
    const char* report;
  };
  auto square = [] { ASSERT_EQ(kt::red_plane_face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), 1); };
  static kt::RedMeshedSquare sq;
  auto meshed = [] { sq = kt::red_meshed_square(); ASSERT_TRUE(sq.ok); };
  auto diagonal = [] {
    sq = kt::red_meshed_square();
    ASSERT_TRUE(sq.ok);
    MapLine l{kt::red_msh_point(sq.quad, sq.corner[0]), kt::red_msh_point(sq.quad, sq.corner[2])};
    ASSERT_EQ(red_a_me(&l), 1);
  };
  const Case cases[] = {
      {"mesh edge between coincident points", meshed,
       [] {
         Map_pnt p = kt::red_face_point(sq.quad, 0.5f, 0.5f);
         MapLine l{p, p};
         l.pt1.u += 0.00005f;
         return red_a_me(&l);
       },
       "RED-I-NO_AMNFE_SELFLOOP   red_a_manife : Cannot add self-loop edge and face;  two end "
       "points at same position. \n"},
      {"mesh edge along an edge", meshed,
       [] {
         MapLine l{kt::red_msh_point(sq.quad, sq.corner[0]), kt::red_msh_point(sq.quad, sq.corner[1])};
         return red_a_me(&l);
       },
       "RED-I-EXIST_AMNFE_EDGE   red_a_manife : Cannot add edge, there exist an  edge between two "
       "found vertices. \n"},
      {"mesh edge ending in the other triangle", diagonal,
       [] {
         // From the corner (1,0,0) to a point beyond the diagonal: the
         // midpoint lies in the corner's triangle, the end in the other.
         Face* f = nullptr;
         for (Face* x : msh_faces())
           if (face_has(x, {sq.corner[1]})) f = x;
         Map_pnt a = kt::red_msh_point(f, sq.corner[1]);
         float du = 0, dv = 0;
         {
           Map_pnt b0 = kt::red_msh_point(f, sq.corner[0]);
           Map_pnt b2 = kt::red_msh_point(f, sq.corner[2]);
           // (0.1, 0.7) in the square's corner frame.
           du = b0.u + 0.1f * (a.u - b0.u) + 0.7f * (b2.u - a.u);
           dv = b0.v + 0.1f * (a.v - b0.v) + 0.7f * (b2.v - a.v);
         }
         MapLine l{a, kt::red_face_point(f, du, dv)};
         return red_a_me(&l);
       },
       "RED-I-NOT_AMNFE_SAMEFACE   red_a_manife : Cannot add edge, end points are not  on the "
       "same face. \n"},
      {"face along an edge of two faces",
       [] {
         ASSERT_EQ(kt::red_plane_face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), 1);
         ASSERT_EQ(kt::red_plane_face({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}), 1);
       },
       [] { return kt::red_plane_face({{1, 0, 0}, {0, 0, 0}, {0, -1, -1}, {1, -1, -1}}); },
       "RED-I-BAD_AGEF_DATA   red_a_genextf : cannot add face, addition of this face  would "
       "cause a non-manifold topology. \n"},
      {"face along a wire edge",
       [] {
         red_a_mr();
         red_setmodel(GEO_MODEL);
         Model* m = kt::red_level_model(0);
         Map_pnt pts[2] = {};
         pts[1].x = 1;
         int found[2] = {0, 0};
         Vertex *v0 = nullptr, *v1 = nullptr;
         Edge* e = nullptr;
         ASSERT_EQ(red_a_nmanif_e(0, m->mr_ptr, found, 2, pts, &v0, &v1, &e), 1);
         sas_edge(MAKE_GEO_EDGE, sas_w(e->a_ptr), 0, 0, 0);
         for (Vertex* v : {v0, v1}) sas_vertex(MAKE_GEO_VERTEX, sas_w(v->a_ptr), 0, 0, 0);
       },
       [] { return kt::red_plane_face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}); },
       "RED-I-WIRE_AGEF_EDGE   red_a_genextf : cannot add face, a wireframe edge  was found in "
       "the existing graph. \n"},
      {"face whose edge bounds two faces on SDM only",
       [&square] {
         square();
         // A second SDM face on the edge (0,0,0)-(1,0,0), inside the GEO
         // region, made at SDM alone.
         red_setmodel(SDM_MODEL);
         Model* m = kt::red_level_model(1);
         Region* geo_r = kt::red_level_model(0)->mr_ptr;
         std::vector<Map_pnt> c(4);
         const GeoPoint pts[4] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
         for (int i = 0; i < 4; ++i) {
           c[i].x = pts[i].x;
           c[i].y = pts[i].y;
           c[i].z = pts[i].z;
           c[i].c_tol = 1e-4f;
         }
         std::vector<Edge*> e(4);
         std::vector<Vertex*> v(4);
         std::vector<int> fe(4), fv(4);
         Face* f = nullptr;
         Region* nr = nullptr;
         Shell *cs = nullptr, *ns = nullptr;
         ASSERT_EQ(red_a_genextf(4, c.data(), m->mr_ptr, e.data(), fe.data(), v.data(), fv.data(),
                                 &f, &nr, &cs, &ns),
                   1);
         auto up = [&](Sas_accessor acc, Attr_ptr a) {
           acc(SET_D_UPPTR, sas_w(a), REGION, sas_w(geo_r), 0);
         };
         sas_face(MAKE_SDM_FACE, sas_w(f->a_ptr), 0, 0, 0);
         up(sas_sdm_face, f->a_ptr);
         for (int i = 0; i < 4; ++i) {
           if (!fe[i]) {
             sas_edge(MAKE_SDM_EDGE, sas_w(e[i]->a_ptr), 0, 0, 0);
             up(sas_sdm_edge, e[i]->a_ptr);
           }
           if (!fv[i]) {
             sas_vertex(MAKE_SDM_VERTEX, sas_w(v[i]->a_ptr), 0, 0, 0);
             up(sas_sdm_vertex, v[i]->a_ptr);
           }
         }
       },
       [] { return kt::red_plane_face({{1, 0, 0}, {0, 0, 0}, {0, -1, -1}, {1, -1, -1}}); },
       "RED-I-BAD_AGEF_DATA   red_a_genextf : cannot add face, addition of this face  would "
       "cause a non-manifold topology. \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::geo_clear();
    kt::geo_init();
    c.setup();
    if (HasFatalFailure()) return;
    ASSERT_EQ(kt::red_check_level_links(), "");
    Snapshot before = snapshot();
    int result = -1;
    std::string out = printed([&] { result = c.op(); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(out, std::string("\n") + c.report);
    EXPECT_TRUE(snapshot() == before);
    EXPECT_MODEL_SOUND();
  }
}

// On a symmetry-plane face (category 1, no side) the edge, the vertex and
// the face a mesh edge makes get fracture code 1.
TEST_F(AddFaces, SymmetryFaceGivesCodeOne) {
  kt::RedMeshedSquare s = kt::red_meshed_square();
  ASSERT_TRUE(s.ok);
  sas_face(SET_FRAC_CODE, sas_w(s.quad->a_ptr), 1, 0, 0);
  MapLine diag{kt::red_msh_point(s.quad, s.corner[0]), kt::red_msh_point(s.quad, s.corner[2])};
  ASSERT_EQ(red_a_me(&diag), 1);
  EXPECT_MODEL_SOUND();
  Edge* e = nullptr;
  int n = 0;
  Face* f = nullptr;
  red_chk_ev(s.corner[0], s.corner[2], &e, &n, &f);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(frac_code(EDGE, e->a_ptr), 1);
  for (Face* x : msh_faces()) EXPECT_EQ(frac_code(FACE, x->a_ptr), 1);
  // A dangling edge from a corner into its triangle: its new end too.
  Face* tri = nullptr;
  for (Face* x : msh_faces())
    if (face_has(x, {s.corner[1]})) tri = x;
  ASSERT_NE(tri, nullptr);
  Map_pnt a = kt::red_msh_point(tri, s.corner[1]);
  Map_pnt c = kt::red_msh_point(tri, s.corner[2]);
  Map_pnt b0 = kt::red_msh_point(tri, s.corner[0]);
  MapLine dangling{a, kt::red_face_point(tri, (a.u + b0.u + c.u) / 3, (a.v + b0.v + c.v) / 3)};
  ASSERT_EQ(red_a_me(&dangling), 1);
  EXPECT_MODEL_SOUND();
  Vertex* inner = kt::red_msh_vertex_at({dangling.pt1.x, dangling.pt1.y, dangling.pt1.z});
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(frac_code(VERTEX, inner->a_ptr), 1);
  // The corners existed before: their codes stay.
  EXPECT_EQ(frac_code(VERTEX, s.corner[1]->a_ptr), 0);
}

// A face on a crack side is handed to the crack variants: a face with no
// crack mate gets their refusals and nothing changes.
TEST_F(AddFaces, CrackFaceGoesToTheCrackVariants) {
  kt::RedMeshedSquare s = kt::red_meshed_square();
  ASSERT_TRUE(s.ok);
  sas_face(SET_FRAC_CODE, sas_w(s.quad->a_ptr), 0x101, 0, 0);
  Snapshot before = snapshot();
  std::string out = printed([&] {
    Map_pnt p = kt::red_face_point(s.quad, 0.5f, 0.5f);
    MapLine same{p, p};
    EXPECT_EQ(red_a_me(&same), 0);  // NO_AMNFE_SELFLOOP otherwise
    MapLine diag{kt::red_msh_point(s.quad, s.corner[0]), kt::red_msh_point(s.quad, s.corner[2])};
    EXPECT_EQ(red_a_me(&diag), 0);
    Map_pnt two[2] = {p, p};
    Vertex* bdry[2] = {nullptr, nullptr};
    EXPECT_EQ(red_a_mf(2, two, bdry, s.sdv), 0);  // LESS_AGL_3_EDGES otherwise
  });
  for (const char* m : {"NO_AMNFE_SELFLOOP", "NOT_AMNFE_SAMEFACE", "LESS_AGL_3_EDGES"})
    EXPECT_NE(out.find(m), std::string::npos) << m << "\n" << out;
  EXPECT_TRUE(snapshot() == before);
  EXPECT_MODEL_SOUND();
}

// A hexagon element on every other corner of a 12-gon is drawn in six
// faces in turn: the list of faces drawn in needs six entries.
TEST_F(AddFaces, HexagonOnTwelveGon) {
  kt::RedFaceStack t = kt::red_face_stack(kt::red_regular_polygon(12));
  ASSERT_TRUE(t.ok);
  Face* sdv = t.sdv;
  Face* mf = t.msh;
  // Every other corner, in the order of the loop of the face's first use.
  const std::vector<Vertex*>& loop = t.loop;
  ASSERT_EQ(loop.size(), 12u);
  std::vector<Map_pnt> pts;
  std::vector<Vertex*> bdry;
  for (int i = 0; i < 12; i += 2) {
    pts.push_back(kt::red_msh_point(mf, loop[i]));
    bdry.push_back(nullptr);
  }
  ASSERT_EQ(red_a_mf(6, pts.data(), bdry.data(), sdv), 1);
  EXPECT_MODEL_SOUND();
  std::vector<Face*> faces = msh_faces();
  ASSERT_EQ(faces.size(), 7u);
  int triangles = 0, others = 0;
  for (Face* f : faces) {
    EXPECT_EQ(msh_parent(f), sdv);
    if (elem_type(f) == 2) ++triangles;
    else ++others;
  }
  EXPECT_EQ(triangles, 6);
  EXPECT_EQ(others, 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bdry[i], loop[2 * i]);
  EXPECT_EQ(mesh_flag(sdv), 1);
}

}  // namespace
