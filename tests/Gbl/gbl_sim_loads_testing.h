/*
 * Gives the load page tests a fresh cube model and short ways to fill and read its tables.
 * Boundary conditions are made directly in the tables and attached by number, so a test can set up
 * a case without going through the pages. The held functions then read back which numbers an
 * entity carries. All of it works on the global model and tables, so the helpers are of use only
 * between SetUp and TearDown.
 */
#pragma once
// The load pages under test: the cube model, boundary conditions made
// straight in the tables, and the attachment lists of its entities.
#include <string>
#include <vector>

#include "Gbl/gbl_sim_loads.h"
#include "Gbl/gbl_sim_local.h"
#include "Gbl/gbl_sim_testing.h"
#include "Sas/sas.h"

namespace kt {

class SimLoads : public SimTest {
 protected:
  // The load state is cleared before the cube is read, so nothing from an earlier test meets the
  // new model.
  void SetUp() override {
    SimTest::SetUp();
    gbl_sim_ResetLoadsState();
    read_cube();
  }
  // The displays are switched off and the load state reset before the base class tears down its
  // part.
  void TearDown() override {
    OffFaceBCs();
    OffEdgeBCs();
    OffVertexBCs();
    OffDisplay();
    OffOneTcs();
    off_face_systems();
    off_edge_systems();
    gbl_sim_ResetLoadsState();
    SimTest::TearDown();
  }
  static std::vector<Face*> faces() { return gbl_sim_local::geo_faces(); }
  static std::vector<Edge*> edges() { return gbl_sim_local::geo_edges(); }
  static std::vector<Vertex*> vertices() { return gbl_sim_local::geo_vertices(); }

  // The numbers on an entity's attachment list, in order.
  template <class T>
  static std::vector<int> held(Sas_accessor acc, T* entity) {
    // The accessor is called through a parameter, where default arguments do not apply, so unused
    // places are filled with 0. The order of the list is kept and duplicates stay visible.
    std::vector<int> l;
    const Sas_word b = sas_w(entity->a_ptr);
    for (int i = 0, n = int(acc(GET_NUMBC, b, 0, 0, 0)); i < n; ++i)
      l.push_back(int(acc(GET_BC, b, i, 0, 0)));
    return l;
  }
  static std::vector<int> held(Face* f) { return held(sas_geo_face, f); }
  static std::vector<int> held(Edge* e) { return held(sas_geo_edge, e); }
  static std::vector<int> held(Vertex* v) { return held(sas_geo_vertex, v); }
  static std::vector<int> model_held() {
    // The push and pop put back whichever model was current; the pointer is taken before the pop.
    redPushModel();
    red_setmodel(GEO_MODEL);
    Model* m = nullptr;
    red_getcurrmodel(&m);
    redPopModel();
    return held(sas_geo_model, m);
  }
  static void attach(Face* f, int bc) { sas_geo_face(ADD_BC, sas_w(f->a_ptr), bc); }
  static void attach(Edge* e, int bc) { sas_geo_edge(ADD_BC, sas_w(e->a_ptr), bc); }
  static void attach(Vertex* v, int bc) { sas_geo_vertex(ADD_BC, sas_w(v->a_ptr), bc); }

  static int face_bc(const char* name, int layers = 1) {
    // Stays -1 if the call hands back no number.
    int num = -1;
    gas_NewFaceBCs(name, layers, &num);
    return num;
  }
  static int edge_bc(const char* name, int layers = 1) {
    int num = -1;
    gas_NewEdgeBCs(name, layers, &num);
    return num;
  }
  static int vert_bc(const char* name, int layers = 1) {
    int num = -1;
    gas_NewVertBCs(name, layers, &num);
    return num;
  }
  static int model_bc(const char* name) {
    int num = -1;
    gas_NewModelBCs(name, &num);
    return num;
  }
  static int count(void (*num)(int*)) {
    int n = 0;
    num(&n);
    return n;
  }
  // The messages shown since the count was taken, and the last one.
  static std::string last_message() { return DgbMessageLastText(); }
};

}  // namespace kt
