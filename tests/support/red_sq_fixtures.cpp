/*
 * Grows a wire edge from an existing vertex on each level in turn, following the vertex's down
 * links, and links the new edges and end vertices between levels once all five exist.
 */
#include "support/red_sq_fixtures.h"

#include "Red/red_genadd.h"
#include "Sas/sas.h"
#include "support/red_fixtures.h"

namespace kt {

bool red_wire_edge_from(Vertex* v, GeoPoint far) {
  static const int set_down[] = {SET_G_D_PTR, SET_D_S_PTR, SET_S_V_PTR, SET_V_M_PTR};
  Edge* e[5] = {};
  Vertex* w[5] = {};
  for (int k = 0; k < 5; ++k) {
    if (v == nullptr) return false;
    red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k));
    Model* m = red_level_model(k);
    GeoPoint p = red_xyz(v);
    Map_pnt pts[2] = {};
    pts[0].x = p.x;
    pts[0].y = p.y;
    pts[0].z = p.z;
    pts[0].vt = v;
    pts[1].x = far.x;
    pts[1].y = far.y;
    pts[1].z = far.z;
    // The first end is the existing vertex v, the second has to be created at far.
    int found[2] = {1, 0};
    Vertex* v0 = v;
    if (red_a_nmanif_e(0, m->mr_ptr, found, 2, pts, &v0, &w[k], &e[k]) != 1) return false;
    sas_edge(MAKE_GEO_EDGE + k, sas_w(e[k]->a_ptr), 0, 0, 0);
    sas_vertex(MAKE_GEO_VERTEX + k, sas_w(w[k]->a_ptr), 0, 0, 0);
    if (k < 4) v = red_child(v, k);
  }
  // A down link needs the child's address, so linking waits for the loop above; a failure there
  // leaves the levels already made without these links.
  for (int k = 0; k < 4; ++k) {
    red_lv(EDGE, GEO_MODEL + k, set_down[k], e[k]->a_ptr, sas_w(e[k + 1]));
    red_lv(VERTEX, GEO_MODEL + k, set_down[k], w[k]->a_ptr, sas_w(w[k + 1]));
    red_link_up(EDGE, k + 1, e[k + 1]->a_ptr, EDGE, e[k]);
    red_link_up(VERTEX, k + 1, w[k + 1]->a_ptr, VERTEX, w[k]);
  }
  return true;
}

}  // namespace kt
