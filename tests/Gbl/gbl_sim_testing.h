#pragma once
// The simulation attribute pages under test: a model read from a geometry
// file, dialogs answered through the queued-answer hook, pick lists
// answered in advance, and the texts of the message hook gathered.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_message.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_testing.h"
#include "Men/uik_frames.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Uik/uikglobal.h"
#include "Ugn/ugn_filebox.h"
#include "Ugn/ugn_results.h"

namespace kt {

inline std::vector<std::string>& sim_messages() {
  static std::vector<std::string> m;
  return m;
}

class SimTest : public GblTest {
 protected:
  void SetUp() override {
    GblTest::SetUp();
    DgbAnswerClear();
    DgbJournalClear();
    saved_hook_ = uikglobal.gbl_message;
    uikglobal.gbl_message = [](int, const char* text) { sim_messages().push_back(text); };
    sim_messages().clear();
  }
  void TearDown() override {
    while (num_root > 0) UikInterpRmv(root_list[0]);
    OffHilightingMP();
    OffHilightingGP();
    OffAllRivetLoc();
    OffHilightingCohSurf();
    gbl_trdwn_cohsurfpage();
    active_cohsurf_num = -1;
    EXPECT_EQ(DgbAnswersLeft(), 0) << DgbJournal();
    DgbAnswerClear();
    uikglobal.gbl_message = saved_hook_;
    UgnSetFileBoxName(nullptr);
    GblTest::TearDown();
  }
  static void read_cube() {
    UgnSetFileBoxName(KALV_DATA_DIR "/cube.dat");
    ASSERT_EQ(gbl_read_geom(), 1);
  }
  static ClsterFrame* open(UikCluster* page) {
    UikInterpClster(page, nullptr, nullptr);
    return root_list[num_root - 1];
  }
  // Queues the item edits of one dialog, then a press of the button.
  static void answer(std::vector<std::pair<int, std::string>> items,
                     const char* button = "Accept") {
    for (const auto& [item, text] : items) DgbAnswerItem(item, text.c_str());
    DgbAnswerButton(button);
  }
  static bool said(const std::string& text) {
    for (const std::string& m : sim_messages())
      if (m == text) return true;
    return false;
  }
  static bool journal_has(const std::string& text) {
    return DgbJournal().find(text) != std::string::npos;
  }

 private:
  UikMessageHook saved_hook_ = nullptr;
};

// A geometry vertex's position.
using SimPoint = std::array<float, 3>;
inline SimPoint sim_xyz(Vertex* v) {
  SimPoint p{};
  sas_vertex(GET_XYZ, sas_w(v->a_ptr), sas_w(p.data()));
  return p;
}

// The edges of a geometry face; the current model is left as it was.
inline std::vector<Edge*> sim_face_edges(Face* f) {
  redPushModel();
  red_setmodel(GEO_MODEL);
  int n = 0;
  red_g_nef(f, &n);
  std::vector<Edge*> e(static_cast<size_t>(std::max(n, 0)));
  if (n > 0) red_g_eflist(f, e.data(), n);
  redPopModel();
  return e;
}

// A rivet orientation on face f from the parallel edge a and the
// perpendicular edge b, as the picks hand them over.
inline int sim_orient_rivet(Face* f, Edge* a, Edge* b) {
  Map_pnt pt{};
  pt.face = f;
  EdgPnt pa{};
  pa.edge = a;
  EdgPnt pb{};
  pb.edge = b;
  return gbl_sim_GPOrientRivet(&pt, &pa, &pb);
}

// The reference materials' names in table order.
inline std::vector<std::string> material_names() {
  std::vector<std::string> names;
  int n = 0;
  gas_GetNumMPs(&n);
  for (int p = 1; p <= n; ++p) {
    int key = -1;
    gas_GetMatnumMPs(p, &key);
    gasMatProps m{};
    gas_GetMPs(key, &m);
    names.emplace_back(m.name);
  }
  return names;
}

}  // namespace kt
