// Materials: the dialog conversion per kind, temperature rows, deleting
// with re-pointing, the region highlight and the batch setter.
#include <string>
#include <vector>

#include "Gbl/gbl_sim_local.h"
#include "Gbl/gbl_sim_testing.h"
#include "Sas/sas.h"
#include "Utl/utl_mem.h"

namespace {

using SimMP = kt::SimTest;

// Fetches the record afresh on each call and hands out its handle. The tests write through this
// pointer and see the values in a later call, so it must not be freed here; fetch it again after
// an edit instead of keeping the old pointer.
mpHandle* active() {
  gasMatProps m{};
  gas_GetMPs(gbl_sim_CurrMP(), &m);
  return m.mp_handle;
}

int rows_of(const char* name) {
  gasMatProps probe{};
  gas_CopyName(probe.name, name);
  int n = 0;
  gasMatProps* rows = nullptr;
  gas_GetMPs_Temp(probe, &n, &rows);
  utl_free(rows);
  return n;
}

// Gives the active material n temperature rows.
void give_rows(int n) {
  gasMatProps m{};
  gas_GetMPs(gbl_sim_CurrMP(), &m);
  std::vector<gasMatProps> rows(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    mpInit(&rows[size_t(i)].mp_handle);
    // A value of 1 marks a temperature row, 0 the reference record. Type and name are copied from
    // the active material so that the rows go with it; the temperatures become 100, 200 and 300
    // for n = 3.
    rows[size_t(i)].mp_handle->ref_mat = 1;
    rows[size_t(i)].mp_handle->mat_type = m.mp_handle->mat_type;
    rows[size_t(i)].mp_handle->ref_temp = 100.0f * float(i + 1);
    gas_CopyName(rows[size_t(i)].name, m.name);
  }
  gas_SetMPs(&m, n, rows.data(), gbl_sim_CurrMP());
}

// "Edit Material" / "Select From List" on the material at position pos.
void edit_from_list(ClsterFrame* page, int pos) {
  // The answer must be in place before the action, because the list is opened inside it. Positions
  // count from 1, and 0 stands for "cancel". The last argument 1 picks the second choice of option
  // 2, since choice 0 is "Select A Region".
  gbl_sim_SetSelectorAnswer(pos);
  UikClsterAction(2, page, 1);
}

TEST_F(SimMP, IsotropicEditStoresNoCoordinateSystem) {
  read_cube();
  ClsterFrame* page = open(&SimMPMenu);
  active()->cs_num = 4;
  answer({{2, "2.5e7"}, {4, "0.25"}});
  edit_from_list(page, 1);
  EXPECT_EQ(active()->cs_num, 0);
  EXPECT_FLOAT_EQ(active()->E11, 2.5e7f);
  EXPECT_FLOAT_EQ(active()->v12, 0.25f);
  EXPECT_TRUE(journal_has("dialog Elastic Isotropic Material")) << DgbJournal();
}

TEST_F(SimMP, OrthotropicEditKeepsTheFieldsTheDialogDoesNotStore) {
  read_cube();
  ClsterFrame* page = open(&SimMPMenu);
  mpHandle* m = active();
  // The kind stored here decides which dialog the edit opens. The thermal and enthalpy fields
  // below get differing values, so a field that is reset or mixed up with another shows in the
  // checks.
  m->mat_type = 2;
  m->cs_num = 3;
  m->alpha22 = 2.0f;
  m->alpha33 = 3.0f;
  m->therm_cond22 = 22.0f;
  m->therm_cond33 = 33.0f;
  m->enthalpy = 7.0f;
  // A system of the table, picked from the list the button opens.
  gasCoordSys cs{};
  gas_DefaultCS(&cs);
  gas_CopyName(cs.name, "ply axes");
  int cs_num = -1;
  gas_AddCS(&cs, &cs_num);
  int n_cs = 0;
  gas_GetNumCS(&n_cs);
  // Scroll list answers count from 0, so the system just added, at the end of the table, is at the
  // count minus 1.
  UgnSetScrollListAnswer(n_cs - 1);
  // E22 is item 4; the button item 34 opens the list.
  answer({{4, "123"}, {DGB_LE_ORTHO_CS_BUTTON, ""}});
  edit_from_list(page, 1);
  m = active();
  EXPECT_FLOAT_EQ(m->E22, 123.0f);
  EXPECT_EQ(m->cs_num, cs_num);
  // The label showed the record's system, then the picked one.
  EXPECT_TRUE(journal_has("  [34] default global sys\n  [34] ply axes")) << DgbJournal();
  EXPECT_FLOAT_EQ(m->alpha22, 2.0f);
  EXPECT_FLOAT_EQ(m->alpha33, 3.0f);
  EXPECT_FLOAT_EQ(m->therm_cond22, 22.0f);
  EXPECT_FLOAT_EQ(m->therm_cond33, 33.0f);
  EXPECT_FLOAT_EQ(m->enthalpy, 7.0f);
}

TEST_F(SimMP, TemperatureRowsComeThroughTheDialogUnchanged) {
  read_cube();
  give_rows(3);
  ASSERT_EQ(rows_of("steel"), 3);
  answer({{2, "1e9"}});
  ASSERT_EQ(gbl_sim_MPAlterActive(), 1);
  EXPECT_FLOAT_EQ(active()->E11, 1e9f);
  EXPECT_EQ(rows_of("steel"), 3);
  int total = 0;
  gas_GetNumMPsTotal(&total);
  // One reference record plus three rows; the total counts both, unlike gas_GetNumMPs.
  EXPECT_EQ(total, 4);
  // The rows keep their values through the dialog (in table order).
  gasMatProps probe{};
  gas_CopyName(probe.name, "steel");
  int n = 0;
  gasMatProps* rows = nullptr;
  gas_GetMPs_Temp(probe, &n, &rows);
  ASSERT_EQ(n, 3);
  float sum = 0;
  for (int i = 0; i < n; ++i) {
    sum += rows[i].mp_handle->ref_temp;
    EXPECT_EQ(rows[i].mp_handle->ref_mat, 1);
    EXPECT_NE(rows[i].mp_handle->E11, 1e9f);
  }
  // The sum does not depend on the row order: 100 + 200 + 300 = 600.
  EXPECT_FLOAT_EQ(sum, 600.0f);
  utl_free(rows);
}

TEST_F(SimMP, CancelledAddChangesNothing) {
  read_cube();
  // Adding takes two dialogs: name and kind, then the values. Pass 0 cancels the first and pass 1
  // the second, where a name was already accepted, so nothing may be added before both are
  // accepted.
  for (int cancelled_dialog : {0, 1}) {
    if (cancelled_dialog == 0) {
      answer({}, "Cancel");
    } else {
      answer({{2, "new one"}}, "Elast Iso");
      answer({}, "Cancel");
    }
    EXPECT_EQ(gbl_sim_MPAddEntry(), 0);
    EXPECT_EQ(kt::material_names(), std::vector<std::string>{"steel"});
    EXPECT_EQ(gbl_sim_CurrMP(), 0);
  }
  // Accepted, the new material becomes active with its kind.
  answer({{2, "alloy"}}, "Plast Iso");
  answer({{6, "500"}});
  ASSERT_EQ(gbl_sim_MPAddEntry(), 1);
  EXPECT_EQ(std::string(gbl_sim_MPBoxLine()), "alloy");
  EXPECT_EQ(active()->mat_type, 1);
  EXPECT_FLOAT_EQ(active()->sigma_eff, 500.0f);
  EXPECT_EQ(active()->harden_num, gas_ValidSpdSheetNum());
}

TEST_F(SimMP, DeletingTheActiveMaterialRepointsRegionsAndLayers) {
  read_cube();
  answer({}, "Elast Iso");
  answer({});
  ASSERT_EQ(gbl_sim_MPAddEntry(), 1);
  const int mat2 = gbl_sim_CurrMP();
  const std::vector<Region*> regions = gbl_sim_local::geo_regions();
  ASSERT_EQ(regions.size(), 2u);
  for (Region* r : regions) sas_geo_region(SET_MATNUM, sas_w(r->a_ptr), mat2);
  int gp = -1;
  gas_NewGPs("shell", 1, &gp);
  gasLP lp{};
  gas_GetGPs(gp, 0, &lp);
  // A layer holds its own material number apart from the regions. lp is a copy, hence the write
  // back with gas_SetGPs and the second gas_GetGPs after the deletion.
  lp.mp_num = mat2;
  gas_SetGPs(gp, 0, &lp);
  Face* face = gbl_sim_local::geo_faces().at(0);
  sas_geo_face(SET_GPNUM, sas_w(face->a_ptr), gp);

  ClsterFrame* page = open(&SimMPMenu);
  EXPECT_EQ(std::string(gbl_sim_MPBoxLine()), "mat_2");
  gbl_sim_SetSelectorAnswer(2);
  UikClsterAction(4, page, 0);  // "Delete Material"
  EXPECT_EQ(kt::material_names(), std::vector<std::string>{"steel"});
  EXPECT_EQ(std::string(gbl_sim_MPBoxLine()), "steel");
  const int steel = gbl_sim_CurrMP();
  for (Region* r : regions) EXPECT_EQ(int(sas_geo_region(GET_MATNUM, sas_w(r->a_ptr))), steel);
  gas_GetGPs(gp, 0, &lp);
  EXPECT_EQ(lp.mp_num, steel);
  // The last material stays.
  UikClsterAction(4, page, 0);
  EXPECT_TRUE(said("Cannot delete the last remaining active material property entry."));
}

TEST_F(SimMP, ShowingRegionsNeverHighlightsTheExterior) {
  read_cube();
  const std::vector<Region*> regions = gbl_sim_local::geo_regions();
  for (Region* r : regions) sas_geo_region(SET_MATNUM, sas_w(r->a_ptr), 0);
  ClsterFrame* page = open(&SimMPMenu);
  gbl_sim_SetSelectorAnswer(1);
  UikClsterAction(5, page, 0);
  // Both regions hold material 0, yet the count is 1: the first one in the list is the exterior
  // and is passed over.
  ASSERT_EQ(gbl_sim_HilitedCount(), 1);
  EXPECT_EQ(gbl_sim_Hilited(0), regions[1]);
  // A list closed with "cancel" leaves no highlight.
  gbl_sim_SetSelectorAnswer(0);
  UikClsterAction(5, page, 0);
  EXPECT_EQ(gbl_sim_HilitedCount(), 0);
}

TEST_F(SimMP, AttachingFromTheListMakesTheMaterialActive) {
  read_cube();
  answer({}, "Elast Iso");
  answer({});
  ASSERT_EQ(gbl_sim_MPAddEntry(), 1);
  const int mat2 = gbl_sim_CurrMP();
  Region* r = gbl_sim_local::geo_regions().at(1);
  RegData reg{r, 0};
  const int first = 1, none = 0;  // list positions
  // The add made mat_2 active, so a current number of 0 afterwards shows that attaching position 1
  // switched back to "steel".
  EXPECT_EQ(gbl_sim_MPAttachFromList(&first, &reg), 1);
  EXPECT_EQ(gbl_sim_CurrMP(), 0);
  EXPECT_EQ(int(sas_geo_region(GET_MATNUM, sas_w(r->a_ptr))), 0);
  EXPECT_EQ(gbl_sim_MPAttachFromList(nullptr, &reg), 0);  // nothing chosen
  EXPECT_EQ(gbl_sim_MPAttachFromList(&none, &reg), 0);
  EXPECT_EQ(gbl_sim_CurrMP(), 0);
  // Editing by region makes the region's material active.
  sas_geo_region(SET_MATNUM, sas_w(r->a_ptr), mat2);
  answer({});
  EXPECT_EQ(gbl_sim_MPSetActiveMatchRegion(&reg), 1);
  EXPECT_EQ(gbl_sim_CurrMP(), mat2);
}

TEST_F(SimMP, BatchSetterOverwritesTheActiveMaterialAndDropsItsRows) {
  read_cube();
  give_rows(2);
  const float t = 20, e = 2.1e11f, nu = 0.3f, rho = 7850;
  // Number 0 is the existing "steel", so the call renames it rather than adding a second one. The
  // total falls from 3, the reference and two rows, to 1.
  gbl_sim_SetMP(0, "s355", &t, &e, &nu, &rho);
  EXPECT_EQ(kt::material_names(), std::vector<std::string>{"s355"});
  int total = 0;
  gas_GetNumMPsTotal(&total);
  EXPECT_EQ(total, 1);
  EXPECT_FLOAT_EQ(active()->E11, e);
  EXPECT_FLOAT_EQ(active()->density, rho);
  EXPECT_EQ(active()->ref_mat, 0);
}

TEST_F(SimMP, RecordOfMoreThanTwentyRowsIsRefused) {
  read_cube();
  gasMatProps m{};
  gas_GetMPs(gbl_sim_CurrMP(), &m);
  dgbMP d{};
  MapGasToDgbMP(&m, 0, nullptr, &d);
  const float e = m.mp_handle->E11;
  // The dialog value now differs from the stored modulus, so an unchanged E11 proves that the
  // refusal comes before the modulus is written to m.
  d.le_iso.ref_mat.young_modulus = 1.0f;
  gasMatProps rows[DGB_MAX_TEMP_ROWS] = {};
  int n = -1;
  d.le_iso.num_temp = DGB_MAX_TEMP_ROWS + 1;
  EXPECT_EQ(MapDgbToGasMP(&d, &n, rows, &m), 0);
  EXPECT_EQ(n, 0);
  EXPECT_FLOAT_EQ(m.mp_handle->E11, e);
  EXPECT_EQ(rows[0].mp_handle, nullptr);
  EXPECT_TRUE(said("A material holds at most 20 temperature rows; the material is not stored."));
  // Twenty are taken.
  d.le_iso.num_temp = DGB_MAX_TEMP_ROWS;
  EXPECT_EQ(MapDgbToGasMP(&d, &n, rows, &m), 1);
  EXPECT_EQ(n, DGB_MAX_TEMP_ROWS);
  EXPECT_EQ(rows[19].mp_handle->ref_mat, 1);
  // The accepted conversion gave the rows handles of their own, released here by count; the dialog
  // record's temp_data is separate and is freed and set to null by FreeDgbTempData.
  gbl_sim_FreeMPRows(n, rows);
  FreeDgbTempData(&d);
  EXPECT_EQ(d.le_iso.temp_data, nullptr);
}

}  // namespace
