#pragma once
// The 1 x 1 x 2 bar of data/bar.afys (mapped bricks, pulled on both ends)
// and the bar meshed again by the program's own meshers: tetrahedra, tetrahedra
// with pyramids on quadrilateral faces, swept wedges. Shared by the tests
// that hand the bar's FE data to outside programs' decks.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Dgb/dgb_hook.h"
#include "Gas/gas.h"
#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_fem_out.h"
#include "Gbl/gbl_meshcmd.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_mshlevel.h"
#include "Gbl/gbl_mshpage.h"
#include "Gbl/gbl_mshvol.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_testing.h"
#include "Msh/msh3d.h"
#include "Msh/msh_face.h"
#include "Sas/sas.h"
#include "Ugn/ugn_filebox.h"
#include "support/msh_models.h"
#include "support/red_fixtures.h"

namespace kt {

class BarMeshTest : public GblTest {
 protected:
  void SetUp() override {
    GblTest::SetUp();
    gbl_kalvreset();
    int version[2] = {0, 0};
    ASSERT_EQ(gbl_read_fys(KALV_DATA_DIR "/bar.afys", version, 1), 1);
    if (!(version[0] == 3 && version[1] == 2) && (version[0] == 2 || version[0] == 3)) {
      ASSERT_EQ(Reestablish_Consistency(version), 1);
    }
    gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  }
  void TearDown() override {
    UgnClearFileBoxNames();
    gbl_fem_done();
    GblTest::TearDown();
  }

  // The neutral file base + ".fem" of linear FE data built afresh; 1, or 0
  // when the data cannot be built or the file written.
  static int write_linear_fem(const std::string& base) {
    gbl_fem_done();
    gbl_kalvcurr(CLR_CHANGES_MADE, 0, 0);
    if (gbl_fem_initialize(0, 0) != 1) return 0;
    FILE* fp = std::fopen((base + ".fem").c_str(), "w");
    if (fp == nullptr) return 0;
    const int r = gbl_write_femFmt(fp, base.c_str(), 1, 0, nullptr, 0, nullptr);
    return std::fclose(fp) == 0 ? r : 0;
  }

  // Every face load made a normal pressure p (a negative one pulls); the
  // conditions as they were, to be put back.
  static std::vector<std::pair<int, gasFaceBCs>> loads_as_pressure(float p) {
    std::vector<std::pair<int, gasFaceBCs>> saved;
    int n = 0, num = -1;
    gas_GetNumFaceBCs(&n);
    gas_GetFirstFaceBC(&num);
    for (int i = 0; i < n && num >= 0; ++i) {
      if (i > 0) {
        const int before = num;
        gas_GetNextFaceBC(&num);
        if (num == before) break;
      }
      gasFaceBCs bc{};
      gas_GetFaceBCs(num, 0, &bc);
      if (!bc.force[0] && !bc.force[1] && !bc.force[2]) continue;
      saved.emplace_back(num, bc);
      bc.local = 1;
      for (int k = 0; k < 6; ++k) {  // every component a load (none a motion)
        bc.force[k] = 1;
        bc.unif_val[k] = k == 0 ? p : 0;
      }
      gas_SetFaceBCs(num, 0, &bc);
    }
    return saved;
  }
  static void restore(std::vector<std::pair<int, gasFaceBCs>> saved) {
    for (auto& [num, bc] : saved) gas_SetFaceBCs(num, 0, &bc);
  }

  // The bar meshed again: its surfaces with triangles or quadrilaterals,
  // its volume by the automatic meshers (the trilinear map first,
  // tetrahedra where it fails) or by the tetrahedral mesher alone.
  static void remesh(bool triangles, bool pyramids) {
    gbl_msh3d_autodelete();
    DgbAnswerButton("Ok");
    ASSERT_EQ(gbl_msh_delete_allFaces(), 1);
    gbl_set_elemtype(triangles ? 0 : 1);
    ASSERT_EQ(gbl_msh_auto(), 1);
    if (pyramids) {  // the tetrahedral mesher, quadrilaterals capped with pyramids
      float tol = gbl_msh3d_tol();
      redPushModel();
      int meshed = 0;
      for (Region* r : gbl_msh_level<Region>(SDM_MODEL, REGION)) {
        red_setmodel(SDM_MODEL);
        Shell* sh = r->rs_ptr;
        if (sh == nullptr || sh->downptr != FACEUSE || sh->dwn.sfu_ptr == nullptr ||
            sh->dwn.sfu_ptr->orientation == OUTSIDE)
          continue;
        meshed += msh3d_sdm_arbmesh(&tol, r, 1, 1);
      }
      redPopModel();
      ASSERT_EQ(meshed, 1);
    }
    ASSERT_EQ(gbl_msh3d_automatic(), 1);
  }

  // The bar swept with wedges: its end z = 0 meshed with triangles by the
  // mapped face mesher, then the sweep mesher from there to the end z = 2
  // (which meshes the sides and the other end itself).
  static void sweep_wedges() {
    gbl_msh3d_autodelete();
    DgbAnswerButton("Ok");
    ASSERT_EQ(gbl_msh_delete_allFaces(), 1);
    Face* src = nullptr;
    Face* tgt = nullptr;
    for (Face* f : gbl_msh_level<Face>(SRG_MODEL, FACE)) {
      int n = 0;
      red_g_nvf(f, &n);
      std::vector<Vertex*> vs(std::size_t(n > 0 ? n : 1), nullptr);
      red_g_vflist(f, vs.data(), n);
      bool low = n > 0, high = n > 0;
      for (int i = 0; i < n; ++i) {
        const GeoPoint p = red_xyz(vs[std::size_t(i)]);
        low = low && p.z == 0.0f;
        high = high && p.z == 2.0f;
      }
      if (low) src = f;
      if (high) tgt = f;
    }
    ASSERT_TRUE(src && tgt);
    Map_pnt rec = msh_face_record(src);
    int given = 0, type = 3, opt = 0;
    Vertex* corners[4] = {};
    ASSERT_EQ(msh_srg_bimap(&rec, &given, &type, &opt, corners), 1);
    Edge* line = msh_srg_edge(msh_srg_vertex_at({0, 0, 0}), msh_srg_vertex_at({0, 0, 2}));
    ASSERT_NE(line, nullptr);
    Face* s[1] = {sas_p<Face>(sas_srg_face(GET_S_D_PTR, sas_w(src->a_ptr)))};
    Face* t[1] = {sas_p<Face>(sas_srg_face(GET_S_D_PTR, sas_w(tgt->a_ptr)))};
    Edge* e[1] = {sas_p<Edge>(sas_srg_edge(GET_S_D_PTR, sas_w(line->a_ptr)))};
    float tol = gbl_msh3d_tol();
    redPushModel();
    red_setmodel(SDM_MODEL);
    const int swept = msh3d_sdm_sweep(&tol, 1, s, 1, t, 1, e, nullptr, 0);
    redPopModel();
    ASSERT_EQ(swept, 1);
  }
};

}  // namespace kt
