/*
 * Builds the crack models the tests run on, from a fresh unit block or, for the through crack,
 * from the halves model. Each builder takes a new crack object from crk_new_threed(), puts faces
 * into it with GEO selected, and hands the outcome to finish(), which sets ok and has the fronts
 * filled. If the block itself fails, a builder returns the default record with ok false and no
 * crack object. Nothing here initialises the database, so crk_blocks_init() has to run before a
 * builder does.
 */
#include "support/crack_blocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Gas/gas.h"
#include "Gbl/gbl_facecol.h"
#include "Red/red_addcrk.h"
#include "Red/red_chk.h"
#include "Red/red_gensurf.h"
#include "Utl/utl_mem.h"
#include "support/crack_models.h"
#include "support/geo_models.h"
#include "support/red_fixtures.h"

namespace kt {

namespace {

// The result stays null when either vertex is missing, so crk_corner_block can look up all its
// edges first and test them in one loop.
Edge* edge_between(Vertex* a, Vertex* b) {
  Edge* e = nullptr;
  int n = 0;
  Face* f = nullptr;
  if (a && b) red_chk_ev(a, b, &e, &n, &f);
  return e;
}

// On failure the returned record still carries the crack object, which stays in existence until
// the crack table is cleared. The front lists are requested only for a crack that was made.
CrkBlockCrack finish(CrkBlockCrack c, bool made, const char* what) {
  c.ok = made;
  if (!made) {
    ADD_FAILURE() << what << ": the crack was not made";
    return c;
  }
  OdcSendMsg(c.crack, "fillFrontLists");
  // Selecting GEO again keeps the header's promise whatever the message did to the selection.
  red_setmodel(GEO_MODEL);
  return c;
}

}  // namespace

void crk_blocks_init() {
  geo_init();
  red_set_qlevel(0);
  gas_InitCRK();
  crk_RegisterClasses();
}

void crk_blocks_clear() {
  crk_free_cracks();
  geo_clear();
}

bool crk_box(float size) {
  bool ok = true;
  for (std::vector<GeoPoint> f : red_unit_cube_faces()) {
    for (GeoPoint& p : f) p = {p.x * size, p.y * size, p.z * size};
    // The call stands before ok so that the remaining faces are still tried after one fails; with
    // ok first, && would skip them.
    ok = red_plane_face(f) == 1 && ok;
  }
  return ok;
}

// Slots whose lookup fails are passed over, so the result can be shorter than the table's count.
std::vector<OdcObject> crk_table_cracks() {
  std::vector<OdcObject> out;
  int n = 0;
  gas_GetNumCRKs(&n);
  for (int slot = 0; slot < n; slot++) {
    OdcObject c = 0;
    if (gas_GetCRK(gas_CrknumOfSlot(slot), &c)) out.push_back(c);
  }
  return out;
}

OdcObject crk_new_threed() {
  return static_cast<OdcObject>(OdcSendFactoryMsg(&ThreeDCrkClassRec, "new", CRK_TYPE_THREED, 0));
}

CrkBlockCrack crk_penny_block(float r) {
  CrkBlockCrack c;
  if (!crk_block().ok) return c;
  c.crack = crk_new_threed();
  c.centre = {0.25f, 0.5f, 0.5f};
  c.radius = r;
  c.normal = {1, 0, 0};
  float ctr[3] = {0.25f, 0.5f, 0.5f};
  // Four rim points a quarter turn apart, in the order +y, +z, -y, -z; r = 0.2 starts at (0.25,
  // 0.7, 0.5).
  float pts[12] = {0.25f, 0.5f + r, 0.5f, 0.25f, 0.5f, 0.5f + r,
                   0.25f, 0.5f - r, 0.5f, 0.25f, 0.5f, 0.5f - r};
  red_setmodel(GEO_MODEL);
  return finish(c, red_ncl_intrpennycrk(c.crack, 1e-5, ctr, pts) == 1, "crk_penny_block");
}

CrkBlockCrack crk_penny_fan_block(int n, float r, int rings) {
  CrkBlockCrack c;
  if (n < 3 || rings < 1 || !crk_block().ok) return c;
  c.crack = crk_new_threed();
  c.centre = {0.25f, 0.5f, 0.5f};
  c.radius = r;
  c.normal = {1, 0, 0};
  // The angle uses i % n, so the last facet closes on exactly the same floats as the first: with n
  // = 8, i = 8 gives angle 0 again. Ring k has radius r k / rings, e.g. 0.1 for r = 0.2, k = 1,
  // rings = 2.
  auto rim = [&](int k, int i) {
    const double t = 2.0 * 3.14159265358979 * (i % n) / n;
    const float rk = r * static_cast<float>(k) / static_cast<float>(rings);
    return GeoPoint{0.25f, 0.5f + rk * static_cast<float>(std::cos(t)), 0.5f + rk * static_cast<float>(std::sin(t))};
  };
  auto insert = [&](std::vector<GeoPoint> p) {
    // Both records point straight into p, which is read as consecutive floats, so they are valid
    // only during this call.
    Tplgy_pts vts{static_cast<int>(p.size()), &p[0].x};
    Intrp_pts net{static_cast<int>(p.size()) - 1, 0, &p[0].x};
    red_setmodel(GEO_MODEL);
    return red_a_crk(c.crack, 1e-4, PLAN_FACE, &vts, &net) == 1;
  };
  // The loops stop at the first refused face. With n = 8 and rings = 3 they insert 8 triangles and
  // then 16 quadrilaterals.
  bool made = true;
  for (int i = 0; i < n && made; ++i) made = insert({c.centre, rim(1, i), rim(1, i + 1)});
  for (int k = 1; k < rings && made; ++k)
    for (int i = 0; i < n && made; ++i) made = insert({rim(k, i), rim(k + 1, i), rim(k + 1, i + 1), rim(k, i + 1)});
  return finish(c, made, "crk_penny_fan_block");
}

CrkBlockCrack crk_strip_block(const std::vector<float>& behind, const std::vector<float>& along) {
  CrkBlockCrack c;
  if (behind.size() < 2 || along.size() < 2 || !crk_block().ok) return c;
  c.crack = crk_new_threed();
  c.centre = {0.5f, 0.5f, 0.5f * (along.front() + along.back())};
  c.normal = {1, 0, 0};
  // Distances behind the front side run towards smaller y: 0, 0.1 and 0.3 give y = 0.5, 0.4 and
  // 0.2.
  auto at = [&](size_t i, size_t k) { return GeoPoint{0.5f, 0.5f - behind[i], along[k]}; };
  bool made = true;
  for (size_t i = 0; i + 1 < behind.size() && made; ++i)
    for (size_t k = 0; k + 1 < along.size() && made; ++k) {
      std::vector<GeoPoint> p = {at(i, k), at(i, k + 1), at(i + 1, k + 1), at(i + 1, k)};
      Tplgy_pts vts{4, &p[0].x};
      Intrp_pts net{3, 0, &p[0].x};
      red_setmodel(GEO_MODEL);
      made = red_a_crk(c.crack, 1e-5, PLAN_FACE, &vts, &net) == 1;
    }
  return finish(c, made, "crk_strip_block");
}

CrkBlockCrack crk_corner_block() {
  CrkBlockCrack c;
  if (!crk_block().ok) return c;
  c.crack = crk_new_threed();
  // Five points in path order give four edges. The three vertices between the ends go into inner,
  // and v[2] is the block corner (0, 0, 1).
  const std::vector<GeoPoint> run = {{0.5f, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0.5f, 0, 1}, {1, 0, 1}};
  std::vector<Vertex*> v;
  for (const GeoPoint& p : run) v.push_back(red_geo_vertex_at(p));
  std::vector<Edge*> e;
  for (std::size_t i = 0; i + 1 < v.size(); ++i) e.push_back(edge_between(v[i], v[i + 1]));
  for (Edge* x : e)
    if (!x) return finish(c, false, "crk_corner_block (block edges)");
  std::vector<Vertex*> inner(v.begin() + 1, v.end() - 1);
  GeoPoint tip1 = run[4], tip0 = run[0], mid{0.3f, 0.6f, 0.6f};
  float tol = 1e-5f;
  Intrp_pts front{0, 0, nullptr};
  if (red_gen_circrkfrnt(&tip1, &tip0, &mid, &tol, &front) != 1)
    return finish(c, false, "crk_corner_block (front)");
  red_setmodel(GEO_MODEL);
  const int made = red_ncl_pennysurfcrk(c.crack, 4, e.data(), inner.data(), v[0], v[4], v[2], &front);
  // The front's points were allocated by the generator and are released here whether or not the
  // insertion succeeded.
  utl_free(front.points);
  return finish(c, made == 1, "crk_corner_block");
}

CrkBlockCrack crk_through_block() {
  CrkBlockCrack c;
  const CrkHalves h = crk_halves();
  if (!h.ok) return c;
  c.crack = crk_new_threed();
  std::vector<_FaceData> data{{h.a, 0}};
  _gblFaceCollection col{1, data.data()};
  red_setmodel(GEO_MODEL);
  // The existing face h.a becomes the crack, so centre, radius and normal keep their zero
  // defaults; code that scales by the radius has to allow for that.
  return finish(c, red_ncl_crack(c.crack, &col) == 1, "crk_through_block");
}

}  // namespace kt
