/*
 * Computes node positions for the result displays, adding the scaled displacement to a local copy,
 * so the caller's point is written only on success.
 */
#include "Gsw/gsw_nodepos.h"

#include "Ait/Ait.h"

namespace {

int Displace(int node, float factor, Ait3DVect* c) {
  float* u = nullptr;
  int* codes = nullptr;
  // Three components are read below, so an analysis with fewer responses per node counts as having
  // no displacement.
  if (AitGetNodeResponse(node, &u, &codes) != AIT_OK || !u || ait_num_node_resp < 3) return 0;
  c->x += factor * u[0];
  c->y += factor * u[1];
  c->z += factor * u[2];
  return 1;
}

}  // namespace

int gsw_NodePosition(int node, int deformed, float factor, GeoPoint* p) {
  Ait3DVect c{};
  if (AitGetDiscreteCoord(node, &c) != AIT_OK) return 0;
  if (deformed && !Displace(node, factor, &c)) return 0;
  *p = {c.x, c.y, c.z};
  return 1;
}

int gsw_NodeDeformedCoord(int node, float factor, GeoPoint* p) {
  Ait3DVect c{};
  if (AitGetCoord(node, &c) != AIT_OK || !Displace(node, factor, &c)) return 0;
  *p = {c.x, c.y, c.z};
  return 1;
}
