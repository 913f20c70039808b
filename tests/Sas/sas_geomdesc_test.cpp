// Geometry descriptors: the surface list, sharing and release, the data of
// each kind of geometry and the crack-surface flag.
#include "Gsw/gsw_dsp.h"
#include "Sas/sas_testing.h"

namespace {

using st::b;

// Starts as zeros; the Bezier test fills in the x values.
float tri[10][3];
float crv[4][3] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}};
float quad[3][3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};

// Makes a triangle descriptor that no face holds, so the test deletes it by hand. The local pg may
// go out of scope because the points are copied into the descriptor.
Fgeomdesc_attr* plane() {
  Tplgy_pts pg{3, &quad[0][0]};
  return sas_p<Fgeomdesc_attr>(sas_geomdesc(INSTANCE, PLAN_FACE, 0, sas_w(&pg)));
}

// Follows the cursor of sas_g_surf through insertion and deletion. FIRST and LAST place it, NEXT
// and PREVIOUS move it, and both directions wrap around.
TEST_F(SasTest, SurfaceListIsARingWithACursorThatSurvivesDeletion) {
  EXPECT_EQ(printed([] { EXPECT_EQ(sas_g_surf(FIRST), nullptr); }), "dll_query : empty list\n");
  Fgeomdesc_attr* a = plane();
  // A single member is its own neighbour on both sides, so NEXT returns it again.
  EXPECT_EQ(a->next, a);
  EXPECT_EQ(a->last, a);
  EXPECT_EQ(sas_g_surf(FIRST), a);
  EXPECT_EQ(sas_g_surf(NEXT), a);
  Fgeomdesc_attr* c = plane();
  Fgeomdesc_attr* d = plane();
  // New descriptors go in front.
  EXPECT_EQ(sas_g_surf(FIRST), d);
  // The ring is now d, c, a; the third NEXT passes from a back to d.
  EXPECT_EQ(sas_g_surf(NEXT), c);
  EXPECT_EQ(sas_g_surf(NEXT), a);
  EXPECT_EQ(sas_g_surf(NEXT), d);
  EXPECT_EQ(sas_g_surf(LAST), a);
  EXPECT_EQ(sas_g_surf(PREVIOUS), c);
  // Deleting the descriptor at the cursor leaves the cursor on a member.
  sas_geomdesc(DELETE, sas_w(c));
  // The cursor stood on c. That NEXT gives a, and not d, shows it had stepped back to d when c was
  // deleted.
  EXPECT_EQ(sas_g_surf(NEXT), a);
  EXPECT_EQ(sas_g_surf(NEXT), d);
  sas_geomdesc(DELETE, sas_w(d));
  sas_geomdesc(DELETE, sas_w(a));
  EXPECT_EQ(printed([] { EXPECT_EQ(sas_g_surf(NEXT), nullptr); }), "dll_query : empty list\n");
  EXPECT_EQ(att_store.num_nodes, 0);
}

// The descriptor counts the faces that use it and is released with the last one, together with its
// polygon and points.
TEST_F(SasTest, SharedFaceGeometryLivesUntilItsLastFace) {
  Face* f = st::face();
  Face* g = st::face();
  Tplgy_pts pg{3, &quad[0][0]};
  sas_face(SET_F_GEOTYPE, b(f), PLAN_FACE, 0, sas_w(&pg));
  sas_face(CPY_F_GEOTYPE, b(g), b(f));
  Fgeomdesc_attr* d = st::fa(f)->geo_ptr;
  EXPECT_EQ(st::fa(g)->geo_ptr, d);
  EXPECT_EQ(d->ref_cnt, 2);
  EXPECT_EQ(st::fa(g)->geo_type, PLAN_FACE);
  auto* poly = static_cast<GeoPoly*>(d->data);
  EXPECT_EQ(poly->n_verts, 3);
  // The polygon has its own copy of the points, so the caller's array may change or go away.
  EXPECT_NE(static_cast<void*>(poly->verts), static_cast<void*>(quad));
  EXPECT_EQ(poly->verts[1].x, 2.0f);
  int blocks = att_store.num_nodes;
  att_delete(FACE, f->a_ptr);
  EXPECT_EQ(d->ref_cnt, 1);
  EXPECT_EQ(sas_g_surf(FIRST), d);
  // One block less: the attribute of f is gone, and the shared geometry stays for g.
  EXPECT_EQ(att_store.num_nodes, blocks - 1);
  att_delete(FACE, g->a_ptr);
  EXPECT_EQ(att_store.num_nodes, 0);  // descriptor, polygon and points went
}

TEST_F(SasTest, BezierAndSplineEdgeDataAndSharedEdgeGeometry) {
  int k = 0;
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; j <= 3 - i; ++j) tri[k++][0] = static_cast<float>(i + j);
  Intrp_pts net{0, 0, &tri[0][0]};
  auto* bz = sas_p<Fgeomdesc_attr>(sas_geomdesc(INSTANCE, BZIE_FACE, sas_w(&net), 0));
  auto* t = static_cast<Spl_tri*>(bz->data);
  // Ten control points of three 4-byte floats, 120 bytes.
  EXPECT_EQ(att_get_size(t->coords), 10 * 12);
  EXPECT_EQ(t->step_size, 0.33333334f);
  EXPECT_EQ(bz->geo_func, &bezierface_func);

  Edge* e = st::edge();
  Edge* g = st::edge();
  Intrp_pts pts{3, 0, &crv[0][0]};
  sas_edge(SET_E_GEOTYPE, b(e), BSPL_EDGE, sas_w(&pts));
  Egeomdesc_attr* d = st::ea(e)->geo_ptr;
  // Three intervals, given by four points, lead to n = 5.
  EXPECT_EQ(d->data->n, 5);
  EXPECT_EQ(d->data->step_size, 1.0f);
  EXPECT_EQ(d->data->bound_cond, FREE_END_NET);
  EXPECT_EQ(st::ea(e)->geo_type, BSPL_EDGE);
  // A shared spline edge survives the release of one edge.
  sas_edge(CPY_E_GEOTYPE, b(g), b(e));
  int blocks = att_store.num_nodes;
  att_delete(EDGE, e->a_ptr);
  // Again just the edge's own block is released, since g still uses the spline.
  EXPECT_EQ(att_store.num_nodes, blocks - 1);
  EXPECT_EQ(st::ea(g)->geo_ptr->data->n, 5);
  att_delete(EDGE, g->a_ptr);
  // A line edge has no data.
  Edge* l = st::edge();
  sas_edge(SET_E_GEOTYPE, b(l), LINE_EDGE, 0);
  EXPECT_EQ(st::ea(l)->geo_ptr->data, nullptr);
  EXPECT_EQ(st::ea(l)->geo_ptr->geo_func, &lineedge_func);
  // Kinds without a descriptor return 0 instead of making an empty one.
  EXPECT_EQ(sas_geomdesc(INSTANCE, FREE_GEOT, 0, 0), 0);
  EXPECT_EQ(sas_geomdesc(INSTANCE, 6, 0, 0), 0);
}

// Checks the step sizes first on their own and then as stored in a face.
TEST_F(SasTest, SplinePatchStepsFollowTheNetSides) {
  // A 3 x 1 net of points (n = 3 intervals along u, m = 1 along v): rows
  // of length 6, columns of length 1.
  float net_pts[8][3];
  for (int j = 0; j <= 1; ++j)
    for (int i = 0; i <= 3; ++i) {
      net_pts[j * 4 + i][0] = 2.0f * static_cast<float>(i);
      net_pts[j * 4 + i][1] = static_cast<float>(j);
      net_pts[j * 4 + i][2] = 0.0f;
    }
  Intrp_pts net{3, 1, &net_pts[0][0]};
  GeoSurfPar step;
  red_gen_bsplstepsize(nullptr, &net, &step);
  EXPECT_FLOAT_EQ(step.u, 1.0f);
  // The longer side gets step 1. Points are 2 apart along u and 1 apart along v, so v gets 1/2,
  // here written as the length ratio 1/6 times the 3 intervals along u.
  EXPECT_FLOAT_EQ(step.v, (1.0f / 6.0f) * 3.0f);
  // Two points per row and four rows make v the longer side, so the step of 1 moves to v.
  Intrp_pts tall{1, 3, &net_pts[0][0]};  // the same points read as 1 x 3
  red_gen_bsplstepsize(nullptr, &tall, &step);
  EXPECT_FLOAT_EQ(step.v, 1.0f);

  Face* f = st::face();
  // The patch can be made without boundary points: a count of 0 and a null pointer.
  Tplgy_pts none{0, nullptr};
  sas_face(SET_F_GEOTYPE, b(f), BSPL_FACE, sas_w(&net), sas_w(&none));
  auto* q = static_cast<Spl_qua*>(st::fa(f)->geo_ptr->data);
  // Two more than the intervals in each direction: 3 + 2 and 1 + 2.
  EXPECT_EQ(q->n, 5);
  EXPECT_EQ(q->m, 3);
  EXPECT_FLOAT_EQ(q->step_size_u, 1.0f);
  EXPECT_FLOAT_EQ(q->step_size_v, 0.5f);
  EXPECT_EQ(st::fa(f)->dsp_func, gsw_dsp_splquaface);
  EXPECT_EQ(st::fa(f)->geo_type, BSPL_FACE);
}

// Two states are involved: the flag of a single descriptor and the overall answer of
// sas_chk_crksurf, which outlasts the first until sas_surf_reset.
TEST_F(SasTest, CrackSurfaceFlagStaysUntilReset) {
  Face* f = st::face();
  Face* g = st::face();
  Tplgy_pts pg{3, &quad[0][0]};
  sas_face(SET_F_GEOTYPE, b(f), PLAN_FACE, 0, sas_w(&pg));
  sas_face(CPY_F_GEOTYPE, b(g), b(f));
  // Sharing a surface does not make it a crack surface while the faces have no codes and mates.
  EXPECT_EQ(sas_chk_crksurf(), 0);
  printed([] { EXPECT_EQ(sas_chk_crksexist(), 0); });
  // The main side of a pair sharing its surface makes it a crack surface.
  sas_face(SET_FRAC_CODE, b(f), 0x101);
  sas_face(SET_FRAC_CODE, b(g), 0x1001);
  sas_face(SET_MATE, b(f), sas_w(g));
  sas_face(SET_MATE, b(g), sas_w(f));
  sas_face(MAKE_GEO_FACE, b(f));
  Fgeomdesc_attr* d = st::fa(f)->geo_ptr;
  EXPECT_EQ(d->crk_flag, 1);
  // The level comes from the MAKE call on the main side, 0 being GEO.
  EXPECT_EQ(d->level, 0);
  EXPECT_EQ(sas_chk_crksurf(), 1);
  EXPECT_EQ(st::fa(g)->sub_type, GEO_FACE);  // the mate got its level too
  // Clears the flag of this descriptor alone; the overall answer remains 1.
  sas_face(CLR_CRK_SURF, b(f));
  EXPECT_EQ(d->crk_flag, 0);
  EXPECT_EQ(sas_chk_crksurf(), 1);
  sas_surf_reset();
  EXPECT_EQ(sas_chk_crksurf(), 0);
}

}  // namespace
