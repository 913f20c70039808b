// The crack variants of the generic add operators. No crack can be made
// yet: they change nothing and refuse.
#include "Red/red_genadd.h"

int red_acrk_manife(Map_pnt* /*coords*/, Edge** newe, Orient* /*edge_dir*/, int* /*found_verts*/,
                    Vertex** /*verts*/, Face** /*const_face*/, Face** newf) {
  *newe = nullptr;
  *newf = nullptr;
  return 0;
}

int red_acrk_genloop(int /*num_verts*/, Map_pnt* /*coords*/, Vertex** /*bdry_vts*/,
                     Edge** /*edges*/, int* /*found_edges*/, Vertex** /*verts*/,
                     int* /*found_verts*/, Face** /*constf*/, int* num_constf, Face** newf) {
  *num_constf = 0;
  *newf = nullptr;
  return 0;
}
