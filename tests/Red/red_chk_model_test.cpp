// Checks of a level model: closed models and regions, dangling and stray
// entities, solid regions and crack voids, deleted descriptors, element
// codes of mesh faces and the orientation repair after a face split the
// free region.
#include <cmath>

#include "Gbl/gbl_state.h"
#include "red_chk_testing.h"

namespace {

class ChkModel : public RedTest {
 protected:
  void SetUp() override {
    RedTest::SetUp();
    ct::install_crack_hooks();
    ct::record_messages();
  }
  void TearDown() override {
    uikglobal.gbl_message = UikNoMessage;
    RedTest::TearDown();
  }
};

const char empty_model[] =
    "RED-I-EMPTY_MODEL   red_chk : cannot query for topological descriptor;  model is empty.";

TEST_F(ChkModel, EmptyDatabase) {
  ASSERT_EQ(red_i_emptydb(), 1);
  EXPECT_EQ(red_chk_homogregions(GEO_MODEL), 1);
  EXPECT_EQ(red_chk_homogfaces(GEO_MODEL), 1);
  EXPECT_EQ(red_chk_nonmanifold(GEO_MODEL), 0);
  int r = -1;
  std::string out = printed([&] { r = red_chk_closemodel(); });
  EXPECT_EQ(r, 0);
  EXPECT_NE(out.find(empty_model), std::string::npos) << out;
  out = printed([&] { r = red_chk_closeregion(); });
  EXPECT_EQ(r, 0);
  EXPECT_NE(out.find(empty_model), std::string::npos) << out;
}

TEST_F(ChkModel, ClosedCube) {
  Region* r;
  ct::new_model(&r);
  ct::cube(r, {0, 0, 0}, {2, 2, 2});
  EXPECT_EQ(red_chk_closemodel(), 1);
  EXPECT_EQ(red_chk_closeregion(), 1);
  EXPECT_EQ(red_chk_nonmanifold(GEO_MODEL), 1);
  EXPECT_EQ(red_chk_homogregions(GEO_MODEL), 1);
  EXPECT_EQ(red_chk_homogfaces(GEO_MODEL), 1);
}

// Each defect fails exactly the checks it belongs to.
TEST_F(ChkModel, DefectsFailTheirChecks) {
  struct Case {
    const char* name;
    int homogregions, homogfaces, nonmanifold, closemodel;
  };
  const Case cases[] = {
      // wire edges only: no face, only the free region
      {"wire", 1, 1, 0, 0},
      // a lamina: its face has the free region on both sides
      {"lamina", 0, 1, 0, 0},
      // a cube with an edge from a corner into a face: the face lies on
      // both sides of that edge
      {"cube+strut", 1, 0, 0, 1},
      // a cube with a wire edge hanging from a corner
      {"cube+wire", 0, 1, 0, 0},
      // a cube and a lone vertex
      {"cube+lone", 0, 1, 0, 0},
      // a cube with a vertex loop on a face
      {"cube+vloop", 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::red_fake_clear();
    Region* r;
    ct::new_model(&r);
    std::string name = c.name;
    if (name == "wire") {
      Shell* s;
      Vertex *a, *b, *d;
      Edge *e1, *e2;
      red_m_sv(r, &s, &a);
      red_m_ev(a, r, &e1, &b);
      red_m_ev(b, r, &e2, &d);
    } else if (name == "lamina") {
      ot::solid(r, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    } else {
      ot::Solid b = ct::cube(r, {0, 0, 0}, {2, 2, 2});
      Edge* e;
      Vertex* v;
      Shell* s;
      Loop* l;
      if (name == "cube+wire") red_m_ev(b.v[7], r, &e, &v);
      if (name == "cube+lone") red_m_sv(r, &s, &v);
      if (name == "cube+vloop") red_m_vl(b.f[0], &v, &l);
      if (name == "cube+strut") {
        ASSERT_EQ(red_mm_ev(b.v[0], b.e(0, 4), CW, b.f[0], SAME, &e, &v), 1);
        kt::fake_set_xyz(v, {0, 1, 1});
      }
    }
    EXPECT_SOUND();
    EXPECT_EQ(red_chk_homogregions(GEO_MODEL), c.homogregions);
    EXPECT_EQ(red_chk_homogfaces(GEO_MODEL), c.homogfaces);
    EXPECT_EQ(red_chk_nonmanifold(GEO_MODEL), c.nonmanifold);
    EXPECT_EQ(red_chk_closemodel(), c.closemodel);
  }
}

// The vertex-loop test is skipped at the subregion level only.
TEST_F(ChkModel, VertexLoopAtEachLevel) {
  for (M_sub_type level : {SDM_MODEL, SRG_MODEL}) {
    Region* r;
    ct::new_model(&r, level);
    ot::Solid b = ct::cube(r, {0, 0, 0}, {2, 2, 2});
    Vertex* v;
    Loop* l;
    red_m_vl(b.f[2], &v, &l);
  }
  EXPECT_EQ(red_chk_homogfaces(SDM_MODEL), 0);
  EXPECT_EQ(red_model_level(curr_model), SDM_MODEL);
  EXPECT_EQ(red_chk_homogfaces(SRG_MODEL), 1);
  EXPECT_EQ(red_model_level(curr_model), SRG_MODEL);
  EXPECT_EQ(red_chk_nonmanifold(SRG_MODEL), 0);
  EXPECT_EQ(red_chk_homogregions(SDM_MODEL), 1);
}

// Gives the first face-use of each shell of r the crack side and the
// orientation.
void mark_void(Region* r, int side, Orient orient) {
  Shell* s = r->rs_ptr;
  do {
    Faceuse* fu = s->dwn.sfu_ptr;
    ct::cracks.side[fu->fuf_ptr] = side;
    fu->orientation = orient;
    fu->fufu_mate_ptr->orientation = orient == OUTSIDE ? INSIDE : OUTSIDE;
    s = s->rs_next;
  } while (s != r->rs_ptr);
}

TEST_F(ChkModel, CrackVoidsAreNotSolidRegions) {
  struct Case {
    int side;
    Orient orient;
    int is_crack;
  };
  const Case cases[] = {
      {RED_SMAIN, OUTSIDE, 1}, {RED_SOTHER, OUTSIDE, 1}, {RED_SNOT, OUTSIDE, 0},
      {RED_SSYMM, OUTSIDE, 0}, {RED_SMAIN, INSIDE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.side << " " << c.orient);
    kt::red_fake_clear();
    ct::install_crack_hooks();
    Region* r;
    ct::new_model(&r);
    Region* block = ct::cube(r, {0, 0, 0}, {2, 2, 2}).closed;
    Region* crack = ct::cube(r, {5, 0, 0}, {7, 2, 2}).closed;
    mark_void(crack, c.side, c.orient);
    EXPECT_EQ(red_chk_reg_is_crk(block), 0);
    EXPECT_EQ(red_chk_reg_is_crk(crack), c.is_crack);
    int n = -1;
    Region* only = nullptr;
    EXPECT_EQ(red_chk_num_regions(&n, &only), 1);
    std::vector<Region*> ring = ct::walk_all<Region>(REGION);
    ASSERT_EQ(ring.size(), 3u);
    if (c.is_crack) {
      EXPECT_EQ(n, 1);
      EXPECT_EQ(only, block);
    } else {
      EXPECT_EQ(n, 2);
      EXPECT_EQ(only, ring[2]);  // the later one in ring order
    }
  }
}

TEST_F(ChkModel, NoSolidRegionLeavesTheCallersRegion) {
  Region* r;
  ct::new_model(&r);
  int n = -1;
  Region* only = reinterpret_cast<Region*>(&n);
  EXPECT_EQ(red_chk_num_regions(&n, &only), 1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(only, reinterpret_cast<Region*>(&n));
}

// Read from the GEO region block through the schema's own hook.
TEST_F(ChkModel, TemplateFlagOfARegion) {
  Region* r;
  ct::new_model(&r);
  ASSERT_NE(r->a_ptr, nullptr);
  sas_region(MAKE_GEO_REGION, sas_w(r->a_ptr));
  EXPECT_EQ(red_chk_reg_is_crkfrt(r), 0);
  sas_geo_region(SET_TMPL, sas_w(r->a_ptr), 1);
  EXPECT_NE(red_chk_reg_is_crkfrt(r), 0);
}

TEST_F(ChkModel, DeletedDescriptor) {
  Region* r;
  ct::new_model(&r);
  Shell* s;
  Vertex* v;
  red_m_sv(r, &s, &v);
  EXPECT_EQ(red_chk_deldesc(reinterpret_cast<Gendesc*>(v)), 0);
  Face* f = nullptr;
  ASSERT_EQ(red_k_v(v, &f), 1);
  EXPECT_EQ(red_chk_deldesc(reinterpret_cast<Gendesc*>(v)), 1);
}

int shell_model = 0;

TEST_F(ChkModel, ElementCodeOfMeshFaces) {
  red_kalvcurr = [](int message, intptr_t, intptr_t) {
    return message == TST_SHELL_TOPOLOGY ? shell_model : 0;
  };
  struct Case {
    int corners;
    int shell;
    Mesh_f_type code;
  };
  const Case cases[] = {{3, 0, RED_T3}, {4, 0, RED_Q4}, {5, 0, RED_NO_ELEMENT}, {5, 1, RED_QT5},
                        {6, 1, RED_NO_ELEMENT}, {3, 1, RED_T3}, {4, 1, RED_Q4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.corners << " corners, shell " << c.shell);
    kt::red_fake_clear();
    shell_model = c.shell;
    Region* r;
    ct::new_model(&r, MSH_MODEL);
    std::vector<GeoPoint> pts;
    std::vector<int> loop;
    for (int i = 0; i < c.corners; ++i) {
      float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(c.corners);
      pts.push_back({std::cos(a), std::sin(a), 0});
      loop.push_back(i);
    }
    ot::Solid s = ot::solid(r, pts, {loop});
    Mesh_f_type code = -1;
    red_chk_bemface(s.f[0], &code);
    EXPECT_EQ(code, c.code);
    // A second loop (a vertex loop) makes any face unclassified.
    Vertex* v;
    Loop* l;
    red_m_vl(s.f[0], &v, &l);
    red_chk_bemface(s.f[0], &code);
    EXPECT_EQ(code, RED_NO_ELEMENT);
  }
}

const std::vector<std::pair<int, std::string>> caution = {
    {UIK_MSG_CAUTION, "A new region was created from the FREE region with.\n"},
    {UIK_MSG_CAUTION, "the addition of this face.  Please check that the surface\n"},
    {UIK_MSG_CAUTION, "normals of any added faces point outwards from the model.\n"},
};

struct Orients {
  std::vector<Orient> o;
  bool operator==(const Orients&) const = default;
};

Orients orients_of(const std::vector<Face*>& faces) {
  Orients out;
  for (Face* f : faces) {
    out.o.push_back(f->ffu_ptr->orientation);
    out.o.push_back(f->ffu_ptr->fufu_mate_ptr->orientation);
  }
  return out;
}

TEST_F(ChkModel, FaceOrientRepairsTheFreeRegionsShell) {
  Region* r;
  ct::new_model(&r);
  ot::Solid b = ct::cube(r, {0, 0, 0}, {2, 2, 2});
  // Four lower-level copies of each cube face (faces of cubes of another
  // model).
  Region* r2;
  ct::new_model(&r2, SDM_MODEL);
  std::vector<Face*> copies;
  for (int i = 0; i < 4; ++i) {
    ot::Solid c = ct::cube(r2, {10.0f * static_cast<float>(i + 1), 0, 0},
                           {10.0f * static_cast<float>(i + 1) + 1, 1, 1});
    copies.insert(copies.end(), c.f.begin(), c.f.end());
  }
  red_setmodel(GEO_MODEL);
  for (Face* c : copies) {
    c->ffu_ptr->orientation = SAME;
    c->ffu_ptr->fufu_mate_ptr->orientation = OPPOSITE;
  }
  for (size_t i = 0; i < 6; ++i) {
    void* x = b.f[i];
    for (int level = 0; level < 4; ++level) {
      ct::cracks.child[x] = copies[static_cast<size_t>(level) * 6 + i];
      x = ct::cracks.child[x];
    }
  }
  // The cube's face-uses in the free region's shell: two of them SAME.
  Shell* outer = r->rs_ptr;
  std::vector<Faceuse*> fus;
  Faceuse* fu = outer->dwn.sfu_ptr;
  do {
    fus.push_back(fu);
    fu = fu->sfu_next;
  } while (fu != outer->dwn.sfu_ptr);
  ASSERT_EQ(fus.size(), 6u);
  for (Faceuse* x : fus) {
    x->orientation = OUTSIDE;
    x->fufu_mate_ptr->orientation = INSIDE;
  }
  Faceuse* bad[2] = {fus[1], fus[4]};
  for (Faceuse* x : bad) {
    x->orientation = SAME;
    x->fufu_mate_ptr->orientation = OPPOSITE;
  }
  Face* untouched = fus[0]->fuf_ptr;

  // Neither region free: nothing shown, nothing changed.
  Orients before = orients_of(copies);
  red_chk_faceorient(b.closed, b.closed, untouched);
  EXPECT_TRUE(ct::shown.empty());
  EXPECT_EQ(bad[0]->orientation, SAME);
  EXPECT_EQ(orients_of(copies), before);

  red_chk_faceorient(b.closed, r, untouched);
  EXPECT_EQ(ct::shown, caution);
  for (Faceuse* x : fus) {
    EXPECT_EQ(x->orientation, OUTSIDE);
    EXPECT_EQ(x->fufu_mate_ptr->orientation, INSIDE);
  }
  // The children of each repaired face, and only those, were set.
  for (size_t i = 0; i < 6; ++i) {
    Face* f = b.f[i];
    bool repaired = f == bad[0]->fuf_ptr || f == bad[1]->fuf_ptr;
    void* x = f;
    for (int level = 0; level < 4; ++level) {
      x = ct::cracks.child[x];
      auto* c = static_cast<Face*>(x);
      SCOPED_TRACE(testing::Message() << "face " << i << " level " << level);
      EXPECT_EQ(c->ffu_ptr->orientation, repaired ? OUTSIDE : SAME);
      EXPECT_EQ(c->ffu_ptr->fufu_mate_ptr->orientation, repaired ? INSIDE : OPPOSITE);
    }
  }

  // Nothing left to repair: the three lines are still shown.
  ct::shown.clear();
  red_chk_faceorient(r, b.closed, untouched);
  EXPECT_EQ(ct::shown, caution);
}

}  // namespace

#include "red_chk_torus.h"

namespace {

TEST_F(ChkModel, TorusMeshIsClosedAndManifold) {
  tor::Torus t = tor::torus(5, 3, GEO_MODEL, true);
  EXPECT_SOUND();
  for (int i = 0; i < 5; ++i)  // the test's geometry records answer positions
    for (int j = 0; j < 3; ++j) kt::fake_set_xyz(t.v[static_cast<size_t>(i * 3 + j)], tor::torus_point(5, 3, i, j));
  EXPECT_EQ(red_chk_nonmanifold(GEO_MODEL), 1);
  EXPECT_EQ(red_chk_closemodel(), 1);
  int n = 0;
  Region* only = nullptr;
  red_chk_num_regions(&n, &only);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(only, t.solid);
  Mesh_f_type code = 0;
  red_chk_bemface(t.f[7], &code);
  EXPECT_EQ(code, RED_Q4);
  GeoPoint p = tor::torus_point(5, 3, 2, 1);
  p.x += 0.001f;
  Vertex* v = nullptr;
  int found = 0;
  red_chk_verts(0.01, 1, &p, &v, &found);
  EXPECT_EQ(v, t.v[2 * 3 + 1]);
}

}  // namespace
