/*
 * Builds boxes with plane faces inside them for tests, passing corner lists to the face operators
 * and reading regions and surfaces back through attribute messages. The walls go up first, then
 * interior faces are added, whose regions can be listed and measured. All of it acts on one shared
 * database, which must be initialised beforehand.
 */
#include "support/red_if_fixtures.h"

#include <gtest/gtest.h>

#include "Red/red_intf.h"
#include "Sas/sas.h"
#include "support/red_fixtures.h"

namespace kt {

RedSplitBox red_split_box() {
  RedSplitBox b;
  const float h = 0.5f;
  // Sides listed counterclockwise seen from outside, split at x = 0.5.
  const std::vector<std::vector<GeoPoint>> lo = {
      {{0, 0, 0}, {h, 0, 0}, {h, 0, 1}, {0, 0, 1}},
      {{0, 1, 0}, {0, 1, 1}, {h, 1, 1}, {h, 1, 0}},
      {{0, 0, 0}, {0, 1, 0}, {h, 1, 0}, {h, 0, 0}},
      {{0, 0, 1}, {h, 0, 1}, {h, 1, 1}, {0, 1, 1}}};
  const std::vector<std::vector<GeoPoint>> hi = {
      {{h, 0, 0}, {1, 0, 0}, {1, 0, 1}, {h, 0, 1}},
      {{h, 1, 0}, {h, 1, 1}, {1, 1, 1}, {1, 1, 0}},
      {{h, 0, 0}, {h, 1, 0}, {1, 1, 0}, {1, 0, 0}},
      {{h, 0, 1}, {1, 0, 1}, {1, 1, 1}, {h, 1, 1}}};
  const auto cube = red_unit_cube_faces();
  // The call stands left of && b.ok below, so a refused face does not stop the later ones from
  // being tried, and one refusal still leaves ok false.
  b.ok = red_plane_face(cube[0], &b.x_low) == 1;
  for (int i = 0; i < 4; ++i) {
    b.ok = red_plane_face(lo[i], &b.lo[i]) == 1 && b.ok;
    b.ok = red_plane_face(hi[i], &b.hi[i]) == 1 && b.ok;
  }
  b.ok = red_plane_face(cube[1], &b.x_high) == 1 && b.ok;
  if (!b.ok) ADD_FAILURE() << "red_split_box: a face was refused";
  return b;
}

std::vector<GeoPoint> red_square_at_x(float x0, float a, float b) {
  return {{x0, a, a}, {x0, b, a}, {x0, b, b}, {x0, a, b}};
}

int red_add_interface(int top, const std::vector<GeoPoint>& corners, Face** f, Region* r) {
  std::vector<GeoPoint> pts = corners;
  const int n = static_cast<int>(pts.size());
  Tplgy_pts vts{n, &pts[0].x};
  // Both structures point at the same coordinates, so pts must be non-empty and outlive the call.
  // A square gives 4 vertices and a net of {3, 0}.
  Intrp_pts net{n - 1, 0, &pts[0].x};
  std::vector<int> fe(pts.size(), 0), fv(pts.size(), 0);
  std::vector<Edge*> el(pts.size(), nullptr);
  std::vector<Vertex*> vl(pts.size(), nullptr);
  Face* made = nullptr;
  auto add = top == 0 ? red_a_gintf : red_a_dintf;
  const int res = add(1e-4, PLAN_FACE, &vts, &net, r, &made, 0, fe.data(), el.data(), fv.data(),
                      vl.data());
  if (f != nullptr) *f = made;
  return res;
}

std::vector<Region*> red_level_regions(int level) {
  Model* m = red_level_model(level);
  return m != nullptr ? red_ring(m->mr_ptr, &Region::mr_next) : std::vector<Region*>{};
}

std::vector<float> red_region_box(Region* r) {
  std::vector<float> b(6);
  sas_region(GET_REGION_BOX, sas_w(r->a_ptr), sas_w(b.data()));
  return b;
}

void* red_face_surface(Face* f) { return sas_p<void>(sas_face(GET_F_GEOMDESC, sas_w(f->a_ptr))); }

void red_share_surface(Face* from, Face* to) {
  // k is the level of both faces. The step down happens for k 0 to 3 only, and a missing child on
  // either side ends the copying.
  for (int k = 0; k < 5 && from != nullptr && to != nullptr; ++k) {
    sas_face(CPY_F_GEOTYPE, sas_w(to->a_ptr), sas_w(from->a_ptr));
    if (k < 4) {
      from = red_child(from, k);
      to = red_child(to, k);
    }
  }
}

}  // namespace kt
