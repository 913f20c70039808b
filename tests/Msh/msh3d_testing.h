#pragma once
// Fixture of the volume-meshing tests: the real attribute schema, an empty
// mesh table, the error reports caught, and look-ups of what a region's
// volume mesh left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Att/tbl.h"
#include "Gas/gas.h"
#include "Gas/gas_local.h"
#include "Msh/msh.h"
#include "Red/red_geo_testing.h"
#include "Red/red_ops_reports.h"
#include "Sas/sas.h"
#include "support/mesh_check_volume.h"
#include "support/msh_block_fixtures.h"
#include "support/msh_models.h"
#include "support/red_fixtures.h"

class VolumeMeshTest : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    gas_InitMSH();
    red_catch_reports();
    msh3d_delete_calls_clear();
  }
  void TearDown() override {
    gas_InitMSH();
    GeoTest::TearDown();
  }

  // The numbers of the mesh table's records, in order.
  static std::vector<int> mesh_numbers() {
    std::vector<int> out;
    tblPtr p;
    tblKey k;
    for (tblBoolean more = tblFIRST(gas_live.mshTB, &p, &k); more; more = tblNEXT(gas_live.mshTB, &p, &k))
      out.push_back(static_cast<int>(k));
    return out;
  }
  static const gasMsh* mesh_entry(int num) {
    tblPtr p;
    tblKey k;
    for (tblBoolean more = tblFIRST(gas_live.mshTB, &p, &k); more; more = tblNEXT(gas_live.mshTB, &p, &k))
      if (static_cast<int>(k) == num) return static_cast<const gasMsh*>(p);
    return nullptr;
  }
  static int femdomain(Region* r_sdm) {
    return static_cast<int>(sas_sdm_region(GET_FEMDOMAIN_NUM, sas_w(r_sdm->a_ptr)));
  }
  static Region* sdv_region(const kt::MbModel& M) { return M.lv[3].regions[1]; }
  static int region_flag(Region* r_sdv) {
    return static_cast<int>(sas_sdv_region(TST_MESH_FLAG, sas_w(r_sdv->a_ptr)));
  }
  // The stored mesh of a region, null when it has none.
  static mshMesh3dHandle mesh_of(Region* r_sdm) {
    mshMesh3dHandle h = nullptr;
    return gas_GetMSH(femdomain(r_sdm), &h) ? h : nullptr;
  }
  // Expects the region's stored mesh to hold the counts of elements and
  // nodes, to conform, to be right-handed and to fill the volume (within
  // tol).
  static void expect_sound_mesh(Region* r_sdm, int elems, int nodes, double volume, double tol) {
    const mshMesh3dHandle m = mesh_of(r_sdm);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->num_elems, elems);
    EXPECT_EQ(m->num_nodes, nodes);
    const kt::VolumeCheck chk = kt::check_volume_mesh(*m);
    EXPECT_EQ(chk.error, "");
    EXPECT_EQ(chk.nonpositive, 0);
    EXPECT_NEAR(chk.volume, volume, tol);
  }
  // The MSH quadrilaterals as loops of vertex ids.
  static std::vector<std::vector<int>> msh_quads() {
    std::vector<std::vector<int>> out;
    for (Face* f : kt::red_level_faces(4)) {
      std::vector<int> ids;
      for (Vertex* v : kt::red_loop_vertices(f)) ids.push_back(v->cnt);
      out.push_back(ids);
    }
    return out;
  }
  static std::string report(const char* mnemonic, const char* t1, const char* t2) {
    return red_info_report("MSH3D", mnemonic, t1, t2);
  }
};
