/*
 * Finds edges and cuts faces on the top of the crack block by position, so that tests can name
 * surface chains by coordinates. Both functions select the GEO model and leave it selected; a test
 * that needs MSH afterwards must select it itself.
 */
#include "support/crack_models_loop.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Red/red_addedge.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "support/red_fixtures.h"

namespace kt {

namespace {

Vertex* vertex_at(GeoPoint p) {
  Vertex* v = nullptr;
  int found = 0;
  red_chk_verts(1e-5, 1, &p, &v, &found);
  return found ? v : nullptr;
}

}  // namespace

std::vector<Edge*> crk_edges_through(const std::vector<GeoPoint>& points) {
  red_setmodel(GEO_MODEL);
  std::vector<Edge*> out;
  // Writing the bound as i + 1 < size() keeps an empty list from wrapping the unsigned size, so
  // zero or one point gives an empty result.
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    Vertex* a = vertex_at(points[i]);
    Vertex* b = vertex_at(points[i + 1]);
    Edge* e = nullptr;
    int n = 0;
    Face* f = nullptr;
    if (a != nullptr && b != nullptr) red_chk_ev(a, b, &e, &n, &f);
    if (e == nullptr) ADD_FAILURE() << "crk_edges_through: no edge after point " << i;
    // A missing edge still takes its slot as null, which keeps out[i] the edge from point i to
    // point i + 1.
    out.push_back(e);
  }
  return out;
}

bool crk_cut_top_diagonal() {
  red_setmodel(GEO_MODEL);
  const GeoPoint p{0, 0, 1}, q{0.5f, 1, 1};
  // The top half face x <= 0.5: the face of the edge along y = 0 there
  // whose corners all lie at z = 1.
  Face* top = nullptr;
  for (Face* f : red_level_faces(0)) {
    const std::vector<Vertex*> vs = red_loop_vertices(f);
    bool flat = !vs.empty();
    float xmax = 0;
    for (Vertex* v : vs) {
      const GeoPoint c = red_xyz(v);
      flat = flat && std::fabs(c.z - 1) < 1e-5f;
      xmax = std::fmax(xmax, c.x);
    }
    // Both top halves are flat at z = 1, so the largest x tells them apart: 0.5 for the wanted
    // half, 1 for the other.
    if (flat && xmax < 0.5f + 1e-5f) top = f;
  }
  if (top == nullptr) {
    ADD_FAILURE() << "crk_cut_top_diagonal: no top half face";
    return false;
  }
  MapLine c{red_plane_point_at(top, p), red_plane_point_at(top, q)};
  Edge* e = nullptr;
  Face* nf = nullptr;
  return red_a_ge(&c, &e, &nf) == 1;
}

}  // namespace kt
