#include "support/crack_models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

#include "Red/red_addedge.h"
#include "support/red_fixtures.h"
#include "support/red_if_fixtures.h"

namespace kt {

namespace {

// Each coordinate is compared on its own with a tolerance of 1e-5, far below the 0.5 spacing of
// the points looked up here.
bool near(GeoPoint a, GeoPoint b) {
  return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f &&
         std::fabs(a.z - b.z) < 1e-5f;
}

Vertex* geo_vertex_at(GeoPoint p) {
  for (Vertex* v : red_level_vertices(0))
    if (near(red_xyz(v), p)) return v;
  return nullptr;
}

Edge* geo_edge_between(GeoPoint p, GeoPoint q) {
  for (Edge* e : red_level_edges(0)) {
    Edgeuse* eu = e->eeu_ptr;
    // The end points are read from an edge use and its mate, so an edge lacking either cannot be
    // compared and is skipped. Both directions count as a match.
    if (eu == nullptr || eu->eueu_mate_ptr == nullptr) continue;
    const GeoPoint a = red_xyz(eu->euvu_ptr->vuv_ptr);
    const GeoPoint b = red_xyz(eu->eueu_mate_ptr->euvu_ptr->vuv_ptr);
    if ((near(a, p) && near(b, q)) || (near(a, q) && near(b, p))) return e;
  }
  return nullptr;
}

// Compares bounding boxes only; the first region with the six given limits is returned.
Region* geo_region_with_box(const std::vector<float>& box) {
  for (Region* r : red_level_regions(0)) {
    const std::vector<float> b = red_region_box(r);
    bool same = true;
    for (int i = 0; i < 6; ++i) same = same && std::fabs(b[i] - box[i]) < 1e-5f;
    if (same) return r;
  }
  return nullptr;
}

// An edge on GEO face f from p to q with red_a_ge.
bool cut_face(Face* f, GeoPoint p, GeoPoint q) {
  // Accepting null lets callers pass a face lookup straight in and have a missing face reported as
  // a refused cut.
  if (f == nullptr) return false;
  MapLine c{red_plane_point_at(f, p), red_plane_point_at(f, q)};
  Edge* e = nullptr;
  Face* nf = nullptr;
  return red_a_ge(&c, &e, &nf) == 1;
}

}  // namespace

// The GEO face whose corners span the box {x0, x1, y0, y1, z0, z1}.
Face* geo_face_spanning(const std::vector<float>& box) {
  for (Face* f : red_level_faces(0)) {
    const std::vector<Vertex*> vs = red_loop_vertices(f);
    if (vs.empty()) continue;
    GeoPoint lo = red_xyz(vs[0]);
    GeoPoint hi = lo;
    for (Vertex* v : vs) {
      const GeoPoint p = red_xyz(v);
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // The box is made from the corners, so a face in the plane x = 0.5 has equal x limits: {0.5,
    // 0.5, 0, 0.5, 0, 1} matches corners from (0.5, 0, 0) to (0.5, 0.5, 1).
    if (near(lo, {box[0], box[2], box[4]}) && near(hi, {box[1], box[3], box[5]})) return f;
  }
  return nullptr;
}

CrkBlock crk_block() {
  CrkBlock b;
  b.ok = red_split_box().ok;
  // The region is looked up by its box, and ok needs both the split and this lookup to succeed.
  b.region = geo_region_with_box({0, 1, 0, 1, 0, 1});
  b.ok = b.ok && b.region != nullptr;
  if (!b.ok) ADD_FAILURE() << "crk_block: the block was not made";
  return b;
}

CrkHalves crk_halves() {
  CrkHalves h;
  if (!crk_block().ok) return h;
  Face* f = nullptr;
  if (red_add_interface(0, red_square_at_x(0.5f), &f) != 1 || f == nullptr) {
    ADD_FAILURE() << "crk_halves: the interior face was refused";
    return h;
  }
  if (!cut_face(f, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 1})) {
    ADD_FAILURE() << "crk_halves: the edge across the interior face was refused";
    return h;
  }
  // Looked up after the cut, because the cut divides the face and f alone does not tell which half
  // it now is. A has y from 0 to 0.5, B from 0.5 to 1.
  h.a = geo_face_spanning({0.5f, 0.5f, 0, 0.5f, 0, 1});
  h.b = geo_face_spanning({0.5f, 0.5f, 0.5f, 1, 0, 1});
  h.shared = geo_edge_between({0.5f, 0.5f, 0}, {0.5f, 0.5f, 1});
  h.a_surface[0] = geo_edge_between({0.5f, 0, 0}, {0.5f, 0, 1});
  h.a_surface[1] = geo_edge_between({0.5f, 0, 0}, {0.5f, 0.5f, 0});
  h.a_surface[2] = geo_edge_between({0.5f, 0, 1}, {0.5f, 0.5f, 1});
  h.a_outer[0] = geo_vertex_at({0.5f, 0, 0});
  h.a_outer[1] = geo_vertex_at({0.5f, 0, 1});
  h.shared_end[0] = geo_vertex_at({0.5f, 0.5f, 0});
  h.shared_end[1] = geo_vertex_at({0.5f, 0.5f, 1});
  h.low = geo_region_with_box({0, 0.5f, 0, 1, 0, 1});
  h.high = geo_region_with_box({0.5f, 1, 0, 1, 0, 1});
  // The two faces and the two regions must also differ, so a split that did not take place is not
  // accepted.
  h.ok = h.a != nullptr && h.b != nullptr && h.a != h.b && h.shared != nullptr &&
         h.low != nullptr && h.high != nullptr && h.low != h.high;
  for (int i = 0; i < 3; ++i) h.ok = h.ok && h.a_surface[i] != nullptr;
  for (int i = 0; i < 2; ++i) h.ok = h.ok && h.a_outer[i] != nullptr && h.shared_end[i] != nullptr;
  if (!h.ok) ADD_FAILURE() << "crk_halves: an entity of the model was not found";
  return h;
}

// Needs the model of crk_halves: the faces looked up here end at x = 0.5, which the block's
// surface has only after the interior face divided it.
Face* crk_add_face_c() {
  // C's three edges on the block's surface, x >= 0.5.
  const float h = 0.5f;
  // The cuts run as a chain, (0.5, 0.5, 0) to (1, 0.5, 0) to (1, 0.5, 1) to (0.5, 0.5, 1), and
  // stop at the first refusal. The fourth side of C is the edge the halves already share.
  bool ok = cut_face(geo_face_spanning({h, 1, 0, 1, 0, 0}), {h, h, 0}, {1, h, 0});
  ok = ok && cut_face(geo_face_spanning({1, 1, 0, 1, 0, 1}), {1, h, 0}, {1, h, 1});
  ok = ok && cut_face(geo_face_spanning({h, 1, 0, 1, 1, 1}), {h, h, 1}, {1, h, 1});
  if (!ok) {
    ADD_FAILURE() << "crk_add_face_c: an edge on the surface was refused";
    return nullptr;
  }
  const std::vector<GeoPoint> corners = {{h, h, 0}, {1, h, 0}, {1, h, 1}, {h, h, 1}};
  Face* c = nullptr;
  if (red_add_interface(0, corners, &c) != 1 || c == nullptr) {
    ADD_FAILURE() << "crk_add_face_c: face C was refused";
    return nullptr;
  }
  return c;
}

CrkBranchLine crk_branch_line() {
  CrkBranchLine m;
  m.h = crk_halves();
  if (!m.h.ok) return m;
  m.c = crk_add_face_c();
  m.ok = m.c != nullptr;
  return m;
}

namespace {

// The header must stay the first member, because the object's address is cast directly to this
// type.
struct StandInCrk {
  OdcObjectRec hdr;
  char name[40];
  int type;  // the gasCrkType it was made with
};

// Declared ahead of its definition because standin_free names the class, while the class's
// selector table names standin_free.
extern OdcClassRec StandInCrkClassRec;
int freed = 0;

StandInCrk* crk_rec(OdcObject o) { return reinterpret_cast<StandInCrk*>(OdcObjectAddress(o)); }

// The pointer leads into the object itself, so it is valid only while the crack exists.
ODC_METHOD(standin_name) { return OdcPtrArg(crk_rec(self)->name); }

// The crack classes' type code: 0 shell, 1 three-dimensional, 2 surface,
// 3 internal, 4 symmetric (the gasCrkType values).
ODC_METHOD(standin_type) { return crk_rec(self)->type; }

ODC_METHOD(standin_free) {
  ++freed;
  // The table entry goes first, while self is still a live object; the superclass's free ends it.
  gas_RemoveCRK(self);
  return OdcSendSuper(self, &StandInCrkClassRec, "free");
}

// A stand-in has no fronts: no tip edge or vertex.
ODC_METHOD(standin_no_tip) { return 0; }

const OdcSelEntry standin_selectors[] = {
    {"nameOf", standin_name},
    {"typeOf", standin_type},
    {"getTipEdge", standin_no_tip},
    {"getTipVertex", standin_no_tip},
    {"free", standin_free},
};

OdcClassRec _StandInCrkClassRec = {&_OdcObjectClassRec, &_OdcObjectClassRec,
                                   "CrkStandIn Factory", sizeof(OdcObjectRec), nullptr, 0, 0,
                                   0, nullptr};
// Instances are given the size of StandInCrk so that name and type have room, and the selector
// count is taken from the table so the two stay in step.
OdcClassRec StandInCrkClassRec = {&_StandInCrkClassRec, &OdcObjectClassRec, "CrkStandIn",
                                  sizeof(StandInCrk), standin_selectors,
                                  unsigned(std::size(standin_selectors)), 0, 0, nullptr};

}  // namespace

OdcObject crk_new_crack(gasCrkType type, const char* name) {
  auto o = static_cast<OdcObject>(OdcSendFactoryMsg(&StandInCrkClassRec, "new"));
  // Names longer than 39 characters are cut to fit the buffer with its terminator.
  std::snprintf(crk_rec(o)->name, sizeof crk_rec(o)->name, "%s", name);
  crk_rec(o)->type = static_cast<int>(type);
  // Added last, when name and type are set, so the table receives a finished object.
  gas_AddCRK(type, o);
  return o;
}

void crk_free_cracks() {
  // Each "free" takes the crack out of the table.
  int n = 0;
  gas_GetNumCRKs(&n);
  for (int i = 0; i < n; ++i) {
    OdcObject o = 0;
    // The first crack is fetched on every pass because the one before it has left the table;
    // stepping through positions would skip cracks. The count taken at the start bounds the loop.
    if (!gas_GetCRK(gas_GetFirst(), &o) || o == 0) break;
    OdcSendMsg(o, "free");
  }
}

int crk_freed() { return freed; }
void crk_reset_freed() { freed = 0; }

}  // namespace kt
