// Splitting a GEO edge at a point, on GEO and on every level below.
#include "Red/red_split.h"
#include "Red/red_sqzspt_local.h"

int red_spt_ge(EdgPnt* edge_pt, Edge** edge, Vertex** vsplit) {
  return red_sqzspt::split_level(GEO_MODEL, edge_pt, edge, vsplit);
}
