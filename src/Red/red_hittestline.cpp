// The pick test of a straight edge.
#include "Red/red_edge.h"

// Tests the chord between the edge's two end vertices against viewline. clst_pt and ratio are
// written only on a hit, and a missing edge or end vertex counts as no hit.
int red_hittestline(Attr_ptr e_att, GeoLine* viewline, float toler[2], float* viewline_val,
                    GeoPoint* clst_pt, float* ratio) {
  Edge* e = red_att_edge(e_att);
  if (e == nullptr) return 0;
  Vertex *v0 = nullptr, *v1 = nullptr;
  red_g_ve(e, &v0, &v1);
  if (v0 == nullptr || v1 == nullptr) return 0;
  GeoPoint p0, p1;
  red_vertex_xyz(v0, &p0);
  red_vertex_xyz(v1, &p1);
  GeoLine line;
  GeoGenLine(&p0, &p1, &line);
  float t;
  if (!red_hitchord(&line, viewline, toler, viewline_val, &t)) return 0;
  GeoEvalLine(&t, &line, clst_pt);
  *ratio = t;
  return 1;
}
