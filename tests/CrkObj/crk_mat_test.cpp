// The material at a crack-front edge: own values, temperature tables
// evaluated at the finite-element temperature, interface means,
// orthotropic constants and their axes.
#include <gtest/gtest.h>

#include <string>

#include "CrkObj/crk_sif.h"
#include "Elc/elc.h"
#include "Gbl/gbl_femio.h"
#include "Red/red_ops.h"
#include "crk_capture.h"
#include "crk_sif_testing.h"
#include "support/mrp_query_form.h"

namespace {

using crk_sif_test::add_material;
using crk_sif_test::MatSpec;

// Results of one Crk_MatProps call. The starting values of ok, mtype and temp differ from what a
// successful call gives, so an output the call left alone shows up in the checks.
struct Props {
  int ok = 0;
  int mtype = -1;
  float emod[3] = {}, nu[3] = {}, gmod[3] = {}, kic[3] = {}, angles[3] = {};
  float temp = -1.0f;
};

// Evaluates at the first vertex of a crack-front edge. Every call starts from a fresh Props, so
// nothing carries over from an earlier query in the same test.
Props props_at_front(OdcObject crack) {
  Props p;
  Edge* e = crk_sif_test::front_edge(crack);
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(e, &a, &b);
  GeoPoint pt{};
  red_vertex_xyz(a, &pt);
  p.ok = Crk_MatProps(crack, e, pt, &p.mtype, p.emod, p.nu, p.gmod, p.kic, p.angles, &p.temp);
  return p;
}

// Finite-element results over the unit block holding a uniform temperature
// (code 200) next to the three displacements.
void hold_temperature(float t) {
  elc_Init();
  // Releases results held from an earlier call before the pointer is overwritten; the temperature
  // loop below calls this once per case.
  gbl_fem_dsp_mrp_done();
  // Four values per node: indices 0 to 2 are the displacements, all zero, and index 3 is the
  // temperature, tagged with its code below.
  fem_dsp_mrp = qform::grid(2, 0.5, 9, 4, [t](double, double, double, int j) {
    return j == 3 ? double(t) : 0.0;
  });
  fem_dsp_mrp->node_resp_code[3] = 200;
}

class CrkMatProps : public crk_sif_test::CrkSifProgram {};

TEST_F(CrkMatProps, IsotropicMaterialGivesItsOwnValuesWithOrWithoutResults) {
  const kt::CrkBlockCrack c = kt::crk_penny_block();
  ASSERT_TRUE(c.ok);
  MatSpec s;
  s.E[0] = 1000.0f, s.nu[0] = 0.25f, s.kic = 7.0f;
  crk_sif_test::set_all_regions(add_material("iso", s));
  Props p = props_at_front(c.crack);
  ASSERT_EQ(p.ok, 1);
  EXPECT_EQ(p.mtype, 0);
  EXPECT_FLOAT_EQ(p.emod[0], 1000.0f);
  EXPECT_FLOAT_EQ(p.nu[0], 0.25f);
  EXPECT_FLOAT_EQ(p.kic[0], 7.0f);
  EXPECT_EQ(p.emod[1], 0.0f);
  EXPECT_EQ(p.gmod[0], 0.0f);
  // Zero, not the -1 set beforehand: the call writes the temperature even when it used none.
  EXPECT_EQ(p.temp, 0.0f);
  // Results held, but no temperature records: the same.
  hold_temperature(300.0f);
  p = props_at_front(c.crack);
  ASSERT_EQ(p.ok, 1);
  EXPECT_FLOAT_EQ(p.emod[0], 1000.0f);
  EXPECT_EQ(p.temp, 0.0f);
}

// The records hold E = 100 at 20, 200 at 200 and 300 at 400 degrees. At 300 the result is halfway
// between the last two, 250; at 110 it is (110 - 20) / 180 = 0.5 of the way from 100 to 200, so
// 150. Outside the table the end record is used: 10 gives 100 and 500 gives 300.
TEST_F(CrkMatProps, TemperatureRecordsAreInterpolatedAtTheResultTemperature) {
  const kt::CrkBlockCrack c = kt::crk_penny_block();
  ASSERT_TRUE(c.ok);
  MatSpec base;
  base.E[0] = 999.0f;
  // This base material carries the value 999, which no record has, so a result shows whether it
  // came from the base or from the table.
  crk_sif_test::set_all_regions(add_material("hot", base));
  // Added out of order; 200 twice (the repeat brackets nothing).
  const float temps[] = {400, 20, 200, 200};
  const float young[] = {300, 100, 200, 200};
  for (int i = 0; i < 4; ++i) {
    MatSpec r;
    r.E[0] = young[i];
    // Poisson's ratio and toughness are linear in E, so they can be checked from the expected E
    // alone: at E = 250 they are 0.35 and 25.
    r.nu[0] = 0.1f + young[i] / 1000.0f;
    r.kic = young[i] / 10.0f;
    r.ref_mat = 1;
    r.ref_temp = temps[i];
    add_material("hot", r);
  }
  // Without finite-element results the table is not used.
  Props p = props_at_front(c.crack);
  ASSERT_EQ(p.ok, 1);
  EXPECT_FLOAT_EQ(p.emod[0], 999.0f);
  EXPECT_EQ(p.temp, 0.0f);
  struct Case {
    float t, E;
  };
  for (const Case& k : {Case{300, 250}, Case{10, 100}, Case{500, 300}, Case{20, 100},
                        Case{200, 200}, Case{110, 150}}) {
    hold_temperature(k.t);
    p = props_at_front(c.crack);
    ASSERT_EQ(p.ok, 1) << k.t;
    EXPECT_EQ(p.mtype, 0);
    EXPECT_NEAR(p.emod[0], k.E, 1e-3f) << k.t;
    EXPECT_NEAR(p.nu[0], 0.1f + k.E / 1000.0f, 1e-5f) << k.t;
    EXPECT_NEAR(p.kic[0], k.E / 10.0f, 1e-4f) << k.t;
    // The temperature found is reported as it is, even where the properties stop at the end of the
    // table: 500 stays 500.
    EXPECT_FLOAT_EQ(p.temp, k.t);
  }
}

TEST_F(CrkMatProps, MoreTemperatureRecordsThanTheOldTableHeld) {
  const kt::CrkBlockCrack c = kt::crk_penny_block();
  ASSERT_TRUE(c.ok);
  crk_sif_test::set_all_regions(add_material("many", MatSpec{}));
  // Adds 25 records from 240 degrees down to 0, so they arrive in reverse order. At 235 the
  // neighbours are 230 with E = 330 and 240 with E = 340, which gives 335; both are among the
  // first records added.
  for (int i = 24; i >= 0; --i) {
    MatSpec r;
    r.E[0] = 100.0f + 10.0f * i;
    r.ref_mat = 1;
    r.ref_temp = 10.0f * i;
    add_material("many", r);
  }
  hold_temperature(235.0f);
  const Props p = props_at_front(c.crack);
  ASSERT_EQ(p.ok, 1);
  EXPECT_NEAR(p.emod[0], 335.0f, 1e-3f);
}

TEST_F(CrkMatProps, CrackOnAnInterfaceTakesTheMeanOfTheTwoMaterials) {
  const kt::CrkBlockCrack c = kt::crk_through_block();
  ASSERT_TRUE(c.ok);
  MatSpec a, b;
  a.E[0] = 100.0f, a.nu[0] = 0.2f, a.kic = 10.0f;
  b.E[0] = 300.0f, b.nu[0] = 0.4f, b.kic = 30.0f;
  const int na = add_material("a", a), nb = add_material("b", b);
  red_setmodel(GEO_MODEL);
  Face* crack_face = nullptr;
  // The face list is a ring, so the walk ends when the next face is the first again; the null test
  // covers a model without faces.
  for (Face* f = curr_model->mf_ptr; f; f = f->f_next) {
    if (sas_FaceIsPartOfCrkObj(f, c.crack) && sas_GetDSface(f) == sMain) crack_face = f;
    if (f->f_next == curr_model->mf_ptr) break;
  }
  ASSERT_NE(crack_face, nullptr);
  // The regions inside the crack face and inside its mate.
  Region* r1 = nullptr;
  Region* r2 = nullptr;
  // The two crack sides face different regions. Giving each its own material makes the crack an
  // interface, and the check below that the regions differ keeps the test from passing on a single
  // material.
  GetInsideRegion(crack_face, &r1);
  ASSERT_NE(sas_GetMateFace(crack_face), nullptr);
  GetInsideRegion(sas_GetMateFace(crack_face), &r2);
  ASSERT_TRUE(r1 && r2 && r1 != r2);
  sas_geo_region(SET_MATNUM, sas_w(r1->a_ptr), na);
  sas_geo_region(SET_MATNUM, sas_w(r2->a_ptr), nb);
  hold_temperature(300.0f);  // no temperature lookup on an interface
  const Props p = props_at_front(c.crack);
  ASSERT_EQ(p.ok, 1);
  EXPECT_EQ(p.mtype, 0);
  // Plain means of both sides: (100 + 300) / 2 = 200, (0.2 + 0.4) / 2 = 0.3 and (10 + 30) / 2 =
  // 20. The temperature stays 0 although results at 300 are held.
  EXPECT_FLOAT_EQ(p.emod[0], 200.0f);
  EXPECT_FLOAT_EQ(p.nu[0], 0.3f);
  EXPECT_FLOAT_EQ(p.kic[0], 20.0f);
  EXPECT_EQ(p.temp, 0.0f);
}

TEST_F(CrkMatProps, OrthotropicMaterialGivesNineConstantsAndItsAxes) {
  const kt::CrkBlockCrack c = kt::crk_penny_block();
  ASSERT_TRUE(c.ok);
  MatSpec s;
  s.type = 2;
  const float E[3] = {150000, 10000, 12000}, nu[3] = {0.3f, 0.4f, 0.25f},
              G[3] = {5000, 3500, 4500};
  // All nine constants differ in value within their group, so a swapped index would show.
  for (int i = 0; i < 3; ++i) s.E[i] = E[i], s.nu[i] = nu[i], s.G[i] = G[i];
  const int plain = add_material("fibre", s);
  crk_sif_test::set_all_regions(plain);
  Props p = props_at_front(c.crack);
  ASSERT_EQ(p.ok, 1);
  EXPECT_EQ(p.mtype, 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(p.emod[i], E[i]);
    EXPECT_FLOAT_EQ(p.nu[i], nu[i]);
    EXPECT_FLOAT_EQ(p.gmod[i], G[i]);
    EXPECT_EQ(p.angles[i], 0.0f);
    EXPECT_EQ(p.kic[i], 0.0f);
  }
  // With a coordinate system the material axes come with it.
  gasCoordSys cs{};
  gas_DefaultCS(&cs);
  // Three different angles, one of them negative, so that a changed order or a lost sign would be
  // noticed.
  cs.cs_handle->rot[0] = 10.0f, cs.cs_handle->rot[1] = 30.0f, cs.cs_handle->rot[2] = -5.0f;
  int cs_num = -1;
  gas_AddCS(&cs, &cs_num);
  s.cs_num = cs_num;
  // Type 3 goes in together with the coordinate system, yet the material type reported below is
  // still 2, the same as without one.
  s.type = 3;
  crk_sif_test::set_all_regions(add_material("fibre turned", s));
  p = props_at_front(c.crack);
  ASSERT_EQ(p.ok, 1);
  EXPECT_EQ(p.mtype, 2);
  EXPECT_FLOAT_EQ(p.angles[0], 10.0f);
  EXPECT_FLOAT_EQ(p.angles[1], 30.0f);
  EXPECT_FLOAT_EQ(p.angles[2], -5.0f);
  EXPECT_FLOAT_EQ(p.emod[1], E[1]);
}

TEST_F(CrkMatProps, EdgeWithoutACrackFaceIsRefused) {
  const kt::CrkBlockCrack c = kt::crk_penny_block();
  ASSERT_TRUE(c.ok);
  red_setmodel(GEO_MODEL);
  // A block edge: no face of the crack on it.
  Edge* outside = nullptr;
  // Stops at the first edge that is not part of a crack, or after one full turn of the ring; the
  // assertion below catches the case where none was found.
  for (Edge* e = curr_model->me_ptr; e; e = e->e_next) {
    if (!sas_EdgeIsPartOfCrk(e)) {
      outside = e;
      break;
    }
    if (e->e_next == curr_model->me_ptr) break;
  }
  ASSERT_NE(outside, nullptr);
  Props p;
  // A marker that the refused call must clear, so a caller never goes on with old constants.
  p.emod[0] = 5.0f;
  std::string text;
  // The edge was found on the geometry level; switching to the mesh level first makes it visible
  // whether the call puts back the level it was entered with, even on failure.
  red_setmodel(MSH_MODEL);
  {
    crk_test::EchoCapture echo;
    p.ok = Crk_MatProps(c.crack, outside, GeoPoint{0, 0, 0}, &p.mtype, p.emod, p.nu, p.gmod,
                        p.kic, p.angles, &p.temp);
    // Copied out while the capture is still alive, since the echo object ends with this block.
    text = echo.text();
  }
  EXPECT_EQ(p.ok, 0);
  EXPECT_EQ(text, "Crk_MatProps -> no crack face adjacent to edge\n");
  EXPECT_EQ(p.emod[0], 0.0f);
  // The caller's level is back.
  EXPECT_EQ(red_model_level(curr_model), MSH_MODEL);
}

}  // namespace
