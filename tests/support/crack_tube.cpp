/*
 * Builds the block, splits its two x = 0.5 side edges at y = 0.5, and joins the new vertices by a
 * wire edge that becomes the crack front. A face is then added on that wire and torn into a crack.
 * The order matters, since the wire needs both split vertices and the face needs the wire as one
 * of its sides. Each step reports its own refusal and returns the result with ok still false.
 */
#include "support/crack_tube.h"

#include <gtest/gtest.h>

#include <vector>

#include "Gbl/gbl_facecol.h"
#include "Red/red_addcrk.h"
#include "Red/red_chk.h"
#include "Red/red_split.h"
#include "Red/red_wire.h"
#include "support/crack_models.h"
#include "support/red_fixtures.h"
#include "support/red_if_fixtures.h"

namespace kt {

namespace {

Edge* edge_between(GeoPoint p, GeoPoint q) {
  Vertex* a = red_geo_vertex_at(p);
  Vertex* b = red_geo_vertex_at(q);
  Edge* e = nullptr;
  int n = 0;
  Face* f = nullptr;
  if (a && b) red_chk_ev(a, b, &e, &n, &f);
  return e;
}

// Splits the block edge x = 0.5 of the side z at y = 0.5.
bool split_at(float z) {
  // The block edge must still run whole from y = 0 to y = 1 here. The split leaves a vertex at
  // (0.5, 0.5, z), which the front edge later takes as an end.
  Edge* e = edge_between({0.5f, 0, z}, {0.5f, 1, z});
  if (e == nullptr) return false;
  EdgPnt ep{e, GEO_MODEL, 0.5f, 0.5f, z, 0.5f};
  Edge* ne = nullptr;
  Vertex* nv = nullptr;
  return red_spt_ge(&ep, &ne, &nv) == 1;
}

// Callers write "return fail(...), c": the comma operator drops the false and returns c, whose ok
// has not been set.
bool fail(const char* what) {
  ADD_FAILURE() << "crk_through_region_block: " << what;
  return false;
}

}  // namespace

CrkBlockCrack crk_through_region_block(bool ahead) {
  CrkBlockCrack c;
  const CrkBlock block = crk_block();
  if (!block.ok) return c;
  if (!split_at(0) || !split_at(1)) return fail("a side edge was not split"), c;
  // The front: a wire edge across the block's region (the one after the
  // model's outer region).
  red_setmodel(GEO_MODEL);
  Region* inside = curr_model->mr_ptr->mr_next;
  Vertex* v0 = red_geo_vertex_at({0.5f, 0.5f, 0});
  Vertex* v1 = red_geo_vertex_at({0.5f, 0.5f, 1});
  Map_pnt pts[2] = {};
  // Map_pnt starts zeroed, so only the second point needs a z; the two points are (0.5, 0.5, 0)
  // and (0.5, 0.5, 1).
  pts[0].x = pts[0].y = pts[1].x = pts[1].y = 0.5f;
  pts[1].z = 1;
  pts[0].vt = v0;
  pts[1].vt = v1;
  pts[0].c_tol = pts[1].c_tol = 1e-4f;
  int found[2] = {1, 1};
  Edge* wire = nullptr;
  if (!v0 || !v1 || red_a_nm_ge(GEO_MODEL, inside, found, 2, pts, &v0, &v1, &wire) != 1)
    return fail("the front edge was refused"), c;
  Face* f = nullptr;
  red_setmodel(GEO_MODEL);
  // The face's last two corners are the ends of the front, and only the far side moves: y = 0
  // normally, y = 1 with ahead.
  const float far_y = ahead ? 1.0f : 0.0f;
  if (red_add_interface(0, {{0.5f, far_y, 0}, {0.5f, far_y, 1}, {0.5f, 0.5f, 1}, {0.5f, 0.5f, 0}},
                        &f, inside) != 1 ||
      f == nullptr)
    return fail("the crack face was refused"), c;
  c.crack = crk_new_threed();
  std::vector<_FaceData> data{{f, 0}};
  _gblFaceCollection col{1, data.data()};
  red_setmodel(GEO_MODEL);
  if (red_ncl_crack(c.crack, &col) != 1) return fail("the crack was not made"), c;
  // The front lists are filled only once the tear has succeeded, since they describe the fronts of
  // the finished crack.
  OdcSendMsg(c.crack, "fillFrontLists");
  red_setmodel(GEO_MODEL);
  c.ok = true;
  return c;
}

}  // namespace kt
