// Wing searches at a vertex of a face and at an edge, the faces on either
// side of an edge on one surface, and averaged normals.
#include <cmath>
#include <set>

#include "red_chk_testing.h"

namespace {

class Wing : public RedTest {
 protected:
  void SetUp() override {
    RedTest::SetUp();
    ct::install_crack_hooks();
  }
};

std::string error_line(const char* mnemonic, const char* t1, const char* t2) {
  return std::string("RED-I-") + mnemonic + "   " + t1 + "  " + t2;
}

// The square 0 .. 4 in z = 0 (u along x, v along y) with a strut from the
// corner (0, 0) to (1, 1) inside the face.
struct Strut {
  ot::Solid s;
  Face* f;
  Edge* strut;
  Vertex* tip;
  Fgeomdesc_attr* surface;
};

Strut strut_square(Region* r) {
  Strut q;
  q.s = ot::solid(r, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {{0, 1, 2, 3}});
  q.f = q.s.f[0];
  EXPECT_EQ(red_mm_ev(q.s.v[0], q.s.e(0, 1), CW, q.f, SAME, &q.strut, &q.tip), 1);
  kt::fake_set_xyz(q.tip, {1, 1, 0});
  q.surface = ct::plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
  kt::fake_put_on(q.f, q.surface);
  return q;
}

// The edge-uses of f's face-use of that orientation that start at v, in
// v's use ring order.
std::vector<Edgeuse*> leaving(Vertex* v, Face* f, Orient orient) {
  std::vector<Edgeuse*> out;
  Vertexuse* vu = v->vvu_ptr;
  do {
    if (vu->upptr == EDGEUSE && vu->up.vueu_ptr->upptr == LOOPUSE) {
      Edgeuse* eu = vu->up.vueu_ptr;
      Faceuse* fu = eu->up.eulu_ptr->lufu_ptr;
      if (fu->fuf_ptr == f && fu->orientation == orient) out.push_back(eu);
    }
    vu = vu->vu_next;
  } while (vu != v->vvu_ptr);
  return out;
}

TEST_F(Wing, EdgeWingTurnsToTheNearestEdgeInTheAskedSense) {
  Region* r;
  ct::new_model(&r);
  Strut q = strut_square(r);
  EXPECT_SOUND();
  for (Orient orient : {q.f->ffu_ptr->orientation, q.f->ffu_ptr->fufu_mate_ptr->orientation}) {
    SCOPED_TRACE(orient);
    std::vector<Edgeuse*> out = leaving(q.s.v[0], q.f, orient);
    ASSERT_EQ(out.size(), 2u);
    Edgeuse* boundary_out = out[0]->eue_ptr == q.strut ? out[1] : out[0];
    struct Case {
      Direction dir;
      float u, v;
      bool strut;  // the wing is the strut's use, else the boundary's
    };
    const Case cases[] = {
        {CW, 3, 1, true},    // the strut lies 27 degrees clockwise-first
        {CW, 2, 2, false},   // along the strut: 2 pi for the strut
        {CCW, 1, 3, true},   // the strut lies 27 degrees back
        {CCW, 3, 1, false},  // the strut lies 333 degrees back
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.dir << " towards " << c.u << ", " << c.v);
      Map_pnt p = ct::mapped(q.f, c.u, c.v, 0.01f);
      Edge* e = nullptr;
      Edgeuse* eu = nullptr;
      Loop* l = nullptr;
      ASSERT_EQ(red_chk_ewing(q.s.v[0], q.f, orient, c.dir, &p, &e, &eu, &l), 1);
      ASSERT_NE(eu, nullptr);
      EXPECT_EQ(e, eu->eue_ptr);
      EXPECT_EQ(l, eu->up.eulu_ptr->lul_ptr);
      EXPECT_EQ(e == q.strut, c.strut);
      EXPECT_EQ(eu->up.eulu_ptr->lufu_ptr->orientation, orient);
      if (c.dir == CW) {
        EXPECT_EQ(eu->euvu_ptr->vuv_ptr, q.s.v[0]);  // leaving the vertex
        if (!c.strut) {
          EXPECT_EQ(eu, boundary_out);
        }
      } else {
        EXPECT_EQ(eu->eueu_mate_ptr->euvu_ptr->vuv_ptr, q.s.v[0]);  // arriving
      }
    }
  }
}

TEST_F(Wing, EqualAnglesTakeTheLaterUse) {
  Region* r;
  ct::new_model(&r);
  Strut q = strut_square(r);
  // On the face-use whose boundary edge leaves (0, 0) towards (4, 0), put
  // the strut's far end in the same direction.
  Orient orient = UNSPECIFIED;
  for (Orient o : {q.f->ffu_ptr->orientation, q.f->ffu_ptr->fufu_mate_ptr->orientation})
    for (Edgeuse* eu : leaving(q.s.v[0], q.f, o))
      if (eu->eue_ptr == q.s.e(0, 1)) orient = o;
  ASSERT_NE(orient, UNSPECIFIED);
  Vertexuse* vu = q.tip->vvu_ptr;
  do {
    kt::fake_set_uv(vu, 2.0f, 0.0f);
    vu = vu->vu_next;
  } while (vu != q.tip->vvu_ptr);
  std::vector<Edgeuse*> out = leaving(q.s.v[0], q.f, orient);
  ASSERT_EQ(out.size(), 2u);
  Map_pnt p = ct::mapped(q.f, 3, 1, 0.01f);
  Edge* e = nullptr;
  Edgeuse* eu = nullptr;
  Loop* l = nullptr;
  ASSERT_EQ(red_chk_ewing(q.s.v[0], q.f, orient, CW, &p, &e, &eu, &l), 1);
  EXPECT_EQ(eu, out[1]);
}

TEST_F(Wing, EdgeWingRefusals) {
  Region* r;
  ct::new_model(&r);
  Strut q = strut_square(r);
  Vertex* vl;
  Loop* loop;
  red_m_vl(q.f, &vl, &loop);
  kt::fake_set_xyz(vl, {3, 3, 0});
  kt::fake_put_on(q.f, q.surface);
  ot::Solid other = ot::solid(r, {{10, 0, 0}, {11, 0, 0}, {10, 1, 0}}, {{0, 1, 2}});
  Orient orient = q.f->ffu_ptr->orientation;
  Map_pnt p = ct::mapped(q.f, 2, 1, 1.0f);
  Edge* e = reinterpret_cast<Edge*>(&p);
  Edgeuse* eu = reinterpret_cast<Edgeuse*>(&p);
  Loop* l = nullptr;
  // A vertex loop's vertex gives its loop at once.
  EXPECT_EQ(red_chk_ewing(vl, q.f, orient, CW, &p, &e, &eu, &l), 1);
  EXPECT_EQ(l, loop);
  EXPECT_EQ(e, nullptr);
  EXPECT_EQ(eu, nullptr);

  const std::string not_on = error_line("NOT_CHKEW_ONFACE",
                                        "red_chk_ewing : could not find a wing edge; given vertex",
                                        "was not on the construction face.");
  const std::string same = error_line("SAME_CHKEW_POSITION",
                                      "red_chk_ewing : could not find a wing edge; given location",
                                      "point was too close to given vertex.");
  struct Case {
    Vertex* v;
    Face* f;
    float u, v_par;
    int result;
    std::string message;
  };
  const Case cases[] = {
      {vl, other.f[0], 2, 1, 0, not_on},
      {other.v[0], q.f, 2, 1, 0, not_on},
      {q.s.v[0], q.f, 0.0009f, -0.001f, 0, same},  // within 0.001 of the tolerances
      {q.s.v[0], q.f, 0.0011f, 0.0f, 1, ""},
      {q.s.v[0], q.f, 0.0f, 0.0011f, 1, ""},
  };
  for (const Case& c : cases) {
    Map_pnt m = ct::mapped(q.f, c.u, c.v_par, 1.0f);
    int result = -1;
    std::string out = printed([&] { result = red_chk_ewing(c.v, c.f, orient, CW, &m, &e, &eu, &l); });
    EXPECT_EQ(result, c.result);
    if (c.message.empty())
      EXPECT_EQ(out, "");
    else
      EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
}

// The walk around the edge meets one use of each face, the first face's
// in the start side's region and the second's in the other: whatever the
// new face's direction, the wing in each region is the face met there,
// and the two regions give the two faces.
TEST_F(Wing, FaceWingAtACubeEdge) {
  Region* r;
  ct::new_model(&r);
  ot::Solid b = ct::cube(r, {0, 0, 0}, {2, 2, 2});
  Edge* e = b.e(0, 4);  // along z at x = 0, y = 0: faces x = 0 and y = 0
  Vertex* tail = b.v[0];
  std::set<Face*> all;
  for (Region* reg : {b.closed, r}) {
    std::set<Face*> got, got_in;
    for (int step = 0; step < 36; ++step) {
      float a = 0.0872665f * (2.0f * static_cast<float>(step) + 1.0f);  // 5, 15, ... degrees
      float n[3] = {std::cos(a), std::sin(a), 0};
      Face* f = nullptr;
      Orient side = UNSPECIFIED;
      Shell* s = nullptr;
      ASSERT_EQ(red_chk_fwing(e, tail, n, reg, &f, &side, &s), 1);
      ASSERT_TRUE(f == b.f[0] || f == b.f[2]);
      EXPECT_EQ(s->sr_ptr, reg);
      Faceuse* fu = nullptr;
      Shell* fs = nullptr;
      ASSERT_EQ(red_i_fr(f, reg, &fu, &fs), 1);
      EXPECT_EQ(side, fu->orientation);
      got.insert(f);
      // An interior face towards a centroid in that direction.
      GeoPoint centroid{std::cos(a), std::sin(a), 1};
      ASSERT_EQ(red_chk_in_fwing(e, tail, n, &centroid, reg, &f, &side, &s), 1);
      EXPECT_EQ(n[0], -std::cos(a));  // the caller's normal is negated
      ASSERT_TRUE(f == b.f[0] || f == b.f[2]);
      got_in.insert(f);
    }
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(got_in, got);
    all.insert(got.begin(), got.end());
  }
  EXPECT_EQ(all, (std::set<Face*>{b.f[0], b.f[2]}));
}

TEST_F(Wing, FaceWingRefusalsAndWireEdges) {
  Region* r;
  ct::new_model(&r);
  ot::Solid b = ct::cube(r, {0, 0, 0}, {2, 2, 2});
  Vertex* wv;
  Edge* wire;
  red_m_ev(b.v[7], r, &wire, &wv);
  kt::fake_set_xyz(wv, {3, 3, 3});
  Face* f = nullptr;
  Orient side = SAME;
  Shell* s = nullptr;
  float n[3] = {0, 0, 1};
  EXPECT_EQ(red_chk_fwing(wire, b.v[7], n, r, &f, &side, &s), 1);
  EXPECT_EQ(side, UNSPECIFIED);
  EXPECT_EQ(s, wire->eeu_ptr->up.eus_ptr);
  EXPECT_EQ(f, nullptr);
  GeoPoint centroid{3, 3, 0};
  side = SAME;
  EXPECT_EQ(red_chk_in_fwing(wire, b.v[7], n, &centroid, r, &f, &side, &s), 1);
  EXPECT_EQ(side, UNSPECIFIED);

  const std::string samereg = error_line("NOT_CHKFW_SAMEREG",
                                         "red_chk_fwing : could not find a wing face; given edge",
                                         "was not on the construction region.");
  const std::string bad = error_line("BAD_CHKFW_CONSTRNOR",
                                     "red_chk_fwing : could not find a wing face; a bad",
                                     "construction normal was given.");
  struct Case {
    Edge* e;
    Vertex* tail;
    float n[3];
    Region* reg;
    std::string message;
  };
  const Case cases[] = {
      {wire, b.v[7], {0, 0, 1}, b.closed, samereg},
      {b.e(0, 4), b.v[0], {0, 0, 1}, r, bad},              // along the edge
      {b.e(0, 4), b.v[4], {0, 0.0009f, -2}, b.closed, bad},  // nearly along it
  };
  for (const Case& c : cases) {
    for (bool interior : {false, true}) {
      float nn[3] = {c.n[0], c.n[1], c.n[2]};
      int result = -1;
      std::string out = printed([&] {
        result = interior ? red_chk_in_fwing(c.e, c.tail, nn, &centroid, c.reg, &f, &side, &s)
                          : red_chk_fwing(c.e, c.tail, nn, c.reg, &f, &side, &s);
      });
      EXPECT_EQ(result, 0);
      EXPECT_NE(out.find(c.message), std::string::npos) << out;
      EXPECT_EQ(nn[2], interior ? -c.n[2] : c.n[2]);  // negated, also on failure
    }
  }
}

// Two faces of one plane meeting at the edge x = 2 (a seam).
struct Seam {
  ot::Solid s;
  Edge* e;
};

Seam seam(Region* r, bool flip_second) {
  Seam q;
  q.s = ot::solid(r, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 2, 0}, {0, 2, 0}},
                  {{0, 1, 4, 5}, {1, 2, 3, 4}});
  Fgeomdesc_attr* plane = ct::plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
  kt::fake_put_on(q.s.f[0], plane);
  kt::fake_put_on(q.s.f[1], flip_second ? ct::plane({0, 0, 0}, {0, 0, -1}, {1, 0, 0}) : plane);
  q.e = q.s.e(1, 4);
  return q;
}

TEST_F(Wing, SeamFillsBothSides) {
  Region* r;
  ct::new_model(&r);
  Seam q = seam(r, false);
  Face* f0 = q.s.f[0];
  Orient orient = f0->ffu_ptr->orientation;
  Face *rf, *lf;
  Loop *rl, *ll;
  ASSERT_EQ(red_chk_surffe(q.e, f0, orient, nullptr, &rf, &lf, &rl, &ll), 1);
  EXPECT_NE(rf, nullptr);
  EXPECT_NE(lf, nullptr);
  EXPECT_NE(rf, lf);
  std::map<Vertex*, Face*> right_of;
  for (Vertex* tail : {q.s.v[1], q.s.v[4]}) {
    ASSERT_EQ(red_chk_surffe(q.e, f0, orient, tail, &rf, &lf, &rl, &ll), 1);
    ASSERT_NE(rf, nullptr);
    ASSERT_NE(lf, nullptr);
    EXPECT_NE(rf, lf);
    // Seen on the face-use of that orientation, the right face's edge
    // runs away from the tail.
    Faceuse* fu = rf->ffu_ptr->orientation == orient ? rf->ffu_ptr : rf->ffu_ptr->fufu_mate_ptr;
    Edgeuse* eu = nullptr;
    Loopuse* lu = nullptr;
    ASSERT_EQ(red_i_eufu(tail, q.e, rf, fu->orientation, UNSPECIFIED, &eu, &lu, &fu), 1);
    EXPECT_EQ(rl, lu->lul_ptr);
    right_of[tail] = rf;
  }
  EXPECT_NE(right_of[q.s.v[1]], right_of[q.s.v[4]]);

  // A face of another surface is not on the side; the square has none.
  Seam other = seam(r, true);
  ASSERT_EQ(red_chk_surffe(other.e, other.s.f[0], orient, nullptr, &rf, &lf, &rl, &ll), 1);
  EXPECT_EQ(rf, other.s.f[0]);
  EXPECT_EQ(lf, nullptr);
  // A wire edge has no sides.
  Vertex* wv;
  Edge* wire;
  red_m_ev(q.s.v[0], r, &wire, &wv);
  EXPECT_EQ(red_chk_surffe(wire, f0, orient, nullptr, &rf, &lf, &rl, &ll), 0);
  EXPECT_EQ(rf, nullptr);
  EXPECT_EQ(lf, nullptr);
}

TEST_F(Wing, NormalsAtCornersAndEdges) {
  Region* r;
  ct::new_model(&r);
  ot::Solid b = ct::cube(r, {0, 0, 0}, {2, 2, 2});
  const float s3 = 1.0f / std::sqrt(3.0f), s2 = 1.0f / std::sqrt(2.0f);
  struct Case {
    Vertex* v;
    Edge* e;
    double ratio;
    GeoPoint n;
  };
  const Case cases[] = {
      {b.v[0], nullptr, 0, {-s3, -s3, -s3}}, {b.v[7], nullptr, 0, {s3, s3, s3}},
      {b.v[5], nullptr, 0, {s3, -s3, s3}},   {nullptr, b.e(0, 1), 0.5, {0, -s2, -s2}},
      {nullptr, b.e(6, 7), 0.25, {0, s2, s2}}, {nullptr, b.e(3, 7), 1.0, {s2, s2, 0}},
  };
  for (const Case& c : cases) {
    GeoPoint n{9, 9, 9};
    EXPECT_EQ(c.v ? red_chk_vnormal(c.v, &n) : red_chk_enormal(c.e, c.ratio, &n), 1);
    EXPECT_NEAR(n.x, c.n.x, 1e-6);
    EXPECT_NEAR(n.y, c.n.y, 1e-6);
    EXPECT_NEAR(n.z, c.n.z, 1e-6);
  }
  // Faces of the other crack side do not count.
  ct::cracks.side[b.f[0]] = RED_SOTHER;
  GeoPoint n;
  EXPECT_EQ(red_chk_vnormal(b.v[0], &n), 1);
  EXPECT_NEAR(n.x, 0.0, 1e-6);
  EXPECT_NEAR(n.y, -s2, 1e-6);
}

TEST_F(Wing, CancellingNormalsGiveTheSum) {
  Region* r;
  ct::new_model(&r);
  Seam q = seam(r, true);
  GeoPoint n{9, 9, 9};
  EXPECT_EQ(red_chk_vnormal(q.s.v[1], &n), 0);
  EXPECT_EQ(n.x, 0.0f);
  EXPECT_EQ(n.y, 0.0f);
  EXPECT_EQ(n.z, 0.0f);
  n = {9, 9, 9};
  EXPECT_EQ(red_chk_enormal(q.e, 0.5, &n), 0);
  EXPECT_EQ(n.z, 0.0f);
  // A lone vertex and a wire edge leave the normal as it was.
  Shell* s;
  Vertex *lone, *wv;
  Edge* wire;
  red_m_sv(r, &s, &lone);
  red_m_ev(lone, r, &wire, &wv);
  Shell* s2;
  Vertex* lone2;
  red_m_sv(r, &s2, &lone2);
  n = {9, 9, 9};
  EXPECT_EQ(red_chk_vnormal(lone2, &n), 0);
  EXPECT_EQ(red_chk_enormal(wire, 0.5, &n), 0);
  EXPECT_EQ(n.x, 9.0f);
}

}  // namespace

namespace {

// A face with a ring of edges bounding a face of its own: at a ring edge
// both faces meet the same next ring edge, and only the side of the edge
// each face lies on tells them apart. Seen from a centroid above or below
// the plane they lie half a turn apart about the edge, and the wing turns
// over to the other face when the centroid or the edge's sense does.
TEST_F(Wing, InteriorWingTellsARingFaceFromItsSurroundingFace) {
  ot::Holed h = ot::holed();
  ASSERT_NE(h.inner, nullptr);
  Fgeomdesc_attr* plane = ct::plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
  kt::fake_put_on(h.f, plane);
  kt::fake_put_on(h.inner, plane);
  Region* reg = h.f->ffu_ptr->fus_ptr->sr_ptr;
  int ne = 0;
  red_g_nef(h.inner, &ne);
  ASSERT_EQ(ne, 4);
  std::vector<Edge*> ring(4);
  red_g_eflist(h.inner, ring.data(), 4);
  for (Edge* e : ring) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    GeoPoint p, q;
    red_vertex_xyz(a, &p);
    red_vertex_xyz(b, &q);
    Face* picked[2][2] = {};  // [tail is b][centroid below]
    for (int t = 0; t < 2; ++t)
      for (int below = 0; below < 2; ++below) {
        SCOPED_TRACE(testing::Message() << t << " " << below);
        Vertex* tail = t == 0 ? a : b;
        GeoPoint centroid{0.5f * (p.x + q.x), 0.5f * (p.y + q.y), below ? -0.5f : 0.5f};
        float angle[2] = {-1, -1};
        Face* both[2] = {h.inner, h.f};
        for (int k = 0; k < 2; ++k) {
          float n[3] = {0, 0, 1};
          ASSERT_EQ(red_chk_fwing_angle(e, tail, n, &centroid, reg, both[k], &angle[k]), 1);
        }
        EXPECT_NEAR(std::fabs(angle[0] - angle[1]), 3.14159f, 1e-3f);
        float n[3] = {0, 0, 1};
        Orient side = UNSPECIFIED;
        Shell* s = nullptr;
        ASSERT_EQ(red_chk_in_fwing(e, tail, n, &centroid, reg, &picked[t][below], &side, &s), 1);
        EXPECT_TRUE(picked[t][below] == h.inner || picked[t][below] == h.f);
      }
    EXPECT_NE(picked[0][0], picked[0][1]);
    EXPECT_NE(picked[0][0], picked[1][0]);
    EXPECT_EQ(picked[0][0], picked[1][1]);
  }
}

}  // namespace
