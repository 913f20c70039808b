// The SplCrv class.
#include "qem/Gobj/splcrv.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <vector>

#include "Spl/spl.h"
#include "Utl/utl_mem.h"
#include "qem/Gobj/line.h"
#include "qem/Gobj/qemrec.h"

// Implements a spline curve through given points as a class driven by message selectors. A curve
// keeps those points in coord_list and, derived from them, a net in gobj.coords with knots in u;
// evaluation reads only the net and knots, so build_net must run before a new curve is evaluated.
// Methods that move the curve carry points and centroid along with the net, while those that
// replace the ends rebuild the net and then respace it by length. Saving writes coord_list, and
// reading goes back through the factory's new.
static SplCrvRec* rec(OdcObject h) { return reinterpret_cast<SplCrvRec*>(OdcObjectAddress(h)); }

// u runs from 0 to 1 over the whole curve and is scaled by the number of segments: with 4
// segments, u = 0.5 is evaluated at t = 2. It is not clamped.
GeoCoord qem_splcrv_eval(const SplCrvRec* c, float u) {
  Spl_bdy_cond bc = FREE_END_NET;
  float t = float(c->scrv.num_segs) * u;
  GeoCoord out = {0, 0, 0};
  spl_evl_crv(&bc, &t, c->scrv.u, c->gobj.coords, &c->scrv.extnd_segs, &out);
  return out;
}

// Net and knots through points (n + 1 of them).
static void build_net(SplCrvRec* c, const GeoCoord* points) {
  // The library takes a pointer to the count, so it gets a copy and num_segs cannot change. The
  // arrays for net and knots must already have their full size.
  int n = c->scrv.num_segs;
  spl_get_crv_net(&n, points, c->scrv.u, c->gobj.coords);
}

static double dist(const GeoCoord& a, const GeoCoord& b) {
  double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Chords, not samples: 9999 chords need 10000 samples, and the last one falls exactly on u = 1.
enum { UNIFORM_CHORDS = 9999 };

// Respaces the curve by length: it is measured as a fine polyline, n - 1 inner points are picked
// at equal shares of the total, and the net is rebuilt through them. With 4 segments and a total
// of 8, they are the first samples at or past 2, 4 and 6.
static void uniform_param(SplCrvRec* c) {
  const int n = c->scrv.num_segs;
  std::vector<GeoCoord> samples(UNIFORM_CHORDS + 1);
  for (int j = 0; j <= UNIFORM_CHORDS; j++)
    samples[j] = qem_splcrv_eval(c, j == 0 ? 0.0f : float(j) / float(UNIFORM_CHORDS));
  double total = 0.0;
  for (int j = 1; j <= UNIFORM_CHORDS; j++) total += dist(samples[j - 1], samples[j]);
  std::vector<GeoCoord> pts(n + 1);
  pts[0] = samples[0];
  double sum = 0.0;
  int i = 1;
  for (int j = 1; j <= UNIFORM_CHORDS && i < n; j++) {
    sum += dist(samples[j - 1], samples[j]);
    // At most one point is taken from a sample, and the end point is left to the line after the
    // walks.
    if (sum >= double(i) * total / n) pts[i++] = samples[j];
  }
  // A walk that stops short (rounding) leaves the last sample for the rest.
  for (; i < n; i++) pts[i] = samples[UNIFORM_CHORDS];
  pts[n] = samples[UNIFORM_CHORDS];
  // Only the net and knots change; coord_list keeps the points the curve was given.
  build_net(c, pts.data());
}

// Puts the curve between two new end points and leaves the inner points of coord_list where they
// are.
static ODC_METHOD(sc_re_new) {
  qem_geometry_changed(self);
  SplCrvRec* c = rec(self);
  c->scrv.coord_list[0] = *OdcPtrResult<GeoCoord>(a1);
  c->scrv.coord_list[c->scrv.num_coord - 1] = *OdcPtrResult<GeoCoord>(a2);
  // Has to come before uniform_param, which samples the current net and would otherwise respace
  // the old curve.
  build_net(c, c->scrv.coord_list);
  uniform_param(c);
  return self;
}

static ODC_METHOD(sc_get_num_segments) { return rec(self)->scrv.num_segs; }
static ODC_METHOD(sc_is_in_oct_tree) { return rec(self)->scrv.added_to_oct_tree; }

static ODC_METHOD(sc_set_in_oct_tree) {
  rec(self)->scrv.added_to_oct_tree = 1;
  return self;
}

static ODC_METHOD(sc_clear_in_oct_tree) {
  rec(self)->scrv.added_to_oct_tree = 0;
  return self;
}

static ODC_METHOD(sc_get_centroid) {
  *OdcPtrResult<GeoCoord>(a1) = rec(self)->scrv.centroid;
  return self;
}

static ODC_METHOD(sc_evaluate) {
  *OdcPtrResult<GeoCoord>(a2) = qem_splcrv_eval(rec(self), *OdcPtrResult<float>(a1));
  return self;
}

// Adds up 100 chords whatever the number of segments, so a bent curve comes out slightly short.
static ODC_METHOD(sc_length) {
  SplCrvRec* c = rec(self);
  GeoCoord prev = qem_splcrv_eval(c, 0.0f);
  float len = 0.0f;
  for (int i = 1; i <= 100; i++) {
    GeoCoord p = qem_splcrv_eval(c, float(i) / 100.0f);
    len += GeoDist(&prev, &p);
    prev = p;
  }
  *OdcPtrResult<float>(a1) = len;
  return self;
}

static ODC_METHOD(sc_display) {
  SplCrvRec* c = rec(self);
  // Four samples per segment, ends included. A curve has at least one segment, so m is at least 4
  // and the divisor m - 1 at least 3.
  int m = 4 * c->scrv.num_segs;
  auto* pts = static_cast<GeoCoord*>(utl_calloc(unsigned(m), sizeof(GeoCoord)));
  for (int i = 0; i < m; i++) pts[i] = qem_splcrv_eval(c, float(i) / float(m - 1));
  OdcSendMsg(static_cast<OdcObject>(a1), "addVectors", 1, m, OdcPtrArg(pts));
  utl_free(pts);
  return self;
}

// The copy gets its own points and knots, because sc_free releases them for each object and shared
// arrays would be freed twice.
static ODC_METHOD(sc_duplicate) {
  OdcObject copy = static_cast<OdcObject>(OdcSendSuper(self, SplCrvClass, "duplicate", a1));
  const SplCrvPart& from = rec(self)->scrv;
  SplCrvPart& to = rec(copy)->scrv;
  to.num_coord = from.num_coord;
  if (from.num_coord > 0) {
    to.coord_list = static_cast<GeoCoord*>(utl_calloc(unsigned(from.num_coord), sizeof(GeoCoord)));
    std::memcpy(to.coord_list, from.coord_list, from.num_coord * sizeof(GeoCoord));
  }
  to.num_segs = from.num_segs;
  to.extnd_segs = from.extnd_segs;
  // The same size as in the factory, where count + 4 equals num_segs + 5.
  unsigned nk = unsigned(from.num_segs + 5);
  to.u = static_cast<float*>(utl_calloc(nk, sizeof(float)));
  std::memcpy(to.u, from.u, nk * sizeof(float));
  to.centroid = from.centroid;
  // The flag belongs to the original; the copy has not been added itself.
  to.added_to_oct_tree = 0;
  return copy;
}

static ODC_METHOD(sc_translate) {
  qem_geometry_changed(self);
  OdcSendSuper(self, SplCrvClass, "translate", a1);
  const GeoPoint v = *OdcPtrResult<GeoPoint>(a1);
  // Points and centroid follow by the same vector. A net shifted as a whole shifts its curve
  // alike, so the knots stay valid and nothing is rebuilt.
  SplCrvPart& s = rec(self)->scrv;
  auto move = [&](GeoCoord& p) { p = {p.x + v.x, p.y + v.y, p.z + v.z}; };
  for (int i = 0; i < s.num_coord; i++) move(s.coord_list[i]);
  move(s.centroid);
  return self;
}

static ODC_METHOD(sc_rotate_axis) {
  qem_geometry_changed(self);
  QemAxisRotation rot;
  qem_axis_rotation(static_cast<OdcObject>(a1), OdcPtrResult<float>(a2), &rot);
  SplCrvRec* c = rec(self);
  // The net is turned here and not through a super call as in translate and mirror; adding one
  // that also turned it would rotate the curve twice.
  for (unsigned i = 0; i < c->gobj.num_c; i++) c->gobj.coords[i] = qem_rotate(&rot, c->gobj.coords[i]);
  for (int i = 0; i < c->scrv.num_coord; i++)
    c->scrv.coord_list[i] = qem_rotate(&rot, c->scrv.coord_list[i]);
  c->scrv.centroid = qem_rotate(&rot, c->scrv.centroid);
  return self;
}

static ODC_METHOD(sc_mirror) {
  qem_geometry_changed(self);
  OdcSendSuper(self, SplCrvClass, "mirror", a1, a2, a3);
  int axis = static_cast<int>(a1);
  float value = *OdcPtrResult<float>(a2);
  int* on_plane = OdcPtrResult<int>(a3);
  // The super call does not know these fields, so the points and the centroid are mirrored here
  // with the same plane and the same on_plane result.
  SplCrvPart& s = rec(self)->scrv;
  for (int i = 0; i < s.num_coord; i++) qem_mirror_point(&s.coord_list[i], axis, value, on_plane);
  qem_mirror_point(&s.centroid, axis, value, on_plane);
  return self;
}

static ODC_METHOD(sc_script) {
  FILE* fd = OdcPtrResult<FILE>(a1);
  SplCrvRec* c = rec(self);
  const int n = c->scrv.num_segs;
  std::fprintf(fd, "define curve %s = {\n", c->gobj.name);
  for (int i = 0; i <= n; i++) {
    // The points come from the curve and not from coord_list, so they show any respacing: n + 1 of
    // them at equal steps of u, both ends included.
    GeoCoord p = qem_splcrv_eval(c, float(i) / float(n));
    std::fprintf(fd, "\t{ %16.9g %16.9g %16.9g }", double(p.x), double(p.y), double(p.z));
    std::fputs(i == n ? "\n\t}" : "\n", fd);
  }
  OdcSendSuper(self, SplCrvClass, "script", a1);
  std::fputs("\n", fd);
  return self;
}

static ODC_METHOD(sc_hit_test) {
  const GeoPickRec* pick = OdcPtrResult<GeoPickRec>(a1);
  SplCrvRec* c = rec(self);
  // Uses the samples of sc_display, so a pick tests the very chords that are drawn: 3 segments
  // give 12 points and 11 chords. The first chord hit ends the search.
  int m = 4 * c->scrv.num_segs;
  GeoCoord prev = qem_splcrv_eval(c, 0.0f);
  for (int i = 1; i < m; i++) {
    GeoCoord cur = qem_splcrv_eval(c, float(i) / float(m - 1));
    if (qem_pick_segment(pick, &prev, &cur, OdcPtrResult<float>(a2))) return 1;
    prev = cur;
  }
  return 0;
}

static ODC_METHOD(sc_hit_centroid) {
  return qem_pick_near(OdcPtrResult<GeoPickRec>(a1), &rec(self)->scrv.centroid, 4.0f,
                       OdcPtrResult<float>(a2));
}

static ODC_METHOD(sc_hit_box) {
  const auto* planes = OdcPtrResult<const float[4]>(a1);
  SplCrvRec* c = rec(self);
  // A nonzero a2 asks for the centroid alone; otherwise both ends of the curve must lie in the
  // box.
  if (a2 != 0) return qem_in_box(planes, &c->scrv.centroid);
  GeoCoord p0 = qem_splcrv_eval(c, 0.0f), p1 = qem_splcrv_eval(c, 1.0f);
  return qem_in_box(planes, &p0) && qem_in_box(planes, &p1);
}

// Halves the interval of u, each time dropping the end that is farther from the point; on a tie
// the lower end moves. From a width of 1 it takes 14 halvings to get below 0.0001, and the last
// midpoint is the result.
static ODC_METHOD(sc_find_parameter) {
  SplCrvRec* c = rec(self);
  const GeoCoord* p = OdcPtrResult<GeoCoord>(a1);
  float a = 0.0f, b = 1.0f, m = 0.0f;
  GeoCoord ca = qem_splcrv_eval(c, a), cb = qem_splcrv_eval(c, b);
  float da = GeoDist(p, &ca), db = GeoDist(p, &cb);
  while (std::fabs(a - b) > 0.0001f) {
    m = 0.5f * (a + b);
    GeoCoord cm = qem_splcrv_eval(c, m);
    float dm = GeoDist(p, &cm);
    if (db > da) {
      b = m;
      db = dm;
    } else {
      a = m;
      da = dm;
    }
  }
  *OdcPtrResult<float>(a2) = m;
  return 1;
}

static ODC_METHOD(sc_uniform_param) {
  qem_geometry_changed(self);
  uniform_param(rec(self));
  return self;
}

// Only the first and last points are offered to qem_snap_end for adjustment. The net is then
// rebuilt and respaced as in sc_re_new, in the same order.
static ODC_METHOD(sc_fine_tune) {
  qem_geometry_changed(self);
  SplCrvRec* c = rec(self);
  GeoCoord x = {qem_arg_float(a1), qem_arg_float(a2), qem_arg_float(a3)};
  SplCrvPart& s = c->scrv;
  qem_snap_end(&s.coord_list[0], &s.coord_list[s.num_coord - 1], &x, *OdcPtrResult<float>(a4));
  build_net(c, s.coord_list);
  uniform_param(c);
  return self;
}

static ODC_METHOD(sc_xdr_write) {
  auto* r = OdcPtrResult<QemCurveClass_>(a1);
  SplCrvRec* c = rec(self);
  qem_rec_name(r->name, c->gobj.name);
  r->curve_type = QEM_CURVE_SPLINE;
  r->num_coord = c->scrv.num_coord;
  // The record owns this copy, which qem_free_desc later releases. The net and knots are not
  // saved, since the factory derives them again from the points.
  r->coords = static_cast<GeoCoord*>(utl_calloc(unsigned(c->scrv.num_coord), sizeof(GeoCoord)));
  std::memcpy(r->coords, c->scrv.coord_list, c->scrv.num_coord * sizeof(GeoCoord));
  r->group = static_cast<int>(a2);
  r->centroid = c->scrv.centroid;
  return self;
}

// The super call comes last, because the fields above must be released while the record still
// exists. Pointers and count are cleared so that nothing refers to the freed arrays.
static ODC_METHOD(sc_free) {
  SplCrvPart& s = rec(self)->scrv;
  if (s.u) utl_free(s.u);
  s.u = nullptr;
  if (s.num_coord != 0) utl_free(s.coord_list);
  s.coord_list = nullptr;
  s.num_coord = 0;
  return OdcSendSuper(self, SplCrvClass, "free");
}

// Returns 0 for fewer than two points or a null array, before anything is allocated. For 5 points
// it asks super for 7 net points and sets 4 segments, an extnd_segs of 6 and 9 knots.
static ODC_METHOD(sc_factory_new) {
  int count = static_cast<int>(a1);
  const GeoCoord* points = OdcPtrResult<GeoCoord>(a2);
  if (count < 2 || !points) return 0;
  OdcObject h =
      static_cast<OdcObject>(OdcSendSuper(self, &_SplCrvClassRec, "new", count + 2, 0, a3));
  SplCrvRec* c = rec(h);
  c->scrv.num_coord = count;
  c->scrv.coord_list = static_cast<GeoCoord*>(utl_calloc(unsigned(count), sizeof(GeoCoord)));
  // The points are copied, so the caller keeps its own array.
  std::memcpy(c->scrv.coord_list, points, count * sizeof(GeoCoord));
  c->scrv.num_segs = count - 1;
  c->scrv.extnd_segs = count + 1;
  c->scrv.u = static_cast<float*>(utl_calloc(unsigned(count + 4), sizeof(float)));
  build_net(c, c->scrv.coord_list);
  // The centroid is the curve at half its parameter, not an average of the points, so it needs the
  // finished net.
  c->scrv.centroid = qem_splcrv_eval(c, 0.5f);
  c->scrv.added_to_oct_tree = 0;
  return h;
}

static ODC_METHOD(sc_factory_xdr_read) {
  auto* r = OdcPtrResult<QemCurveClass_>(a1);
  // One byte more than the field, zero filled, so the name is terminated even if the record uses
  // all of its characters.
  char name[QEM_REC_NAME + 1] = {};
  std::memcpy(name, r->name, QEM_REC_NAME);
  OdcObject h = static_cast<OdcObject>(
      OdcSendMsg(self, "new", r->num_coord, OdcPtrArg(r->coords), OdcPtrArg(name)));
  const GeoCoord& c = r->centroid;
  // A centroid of all zeros counts as not given and leaves the one computed by new. The test of h
  // covers a record that new refused.
  if (h && (c.x != 0.0f || c.y != 0.0f || c.z != 0.0f)) rec(h)->scrv.centroid = c;
  return h;
}

static const OdcSelEntry sc_selectors[] = {
    {"reNew", sc_re_new},
    {"getNumSegments", sc_get_num_segments},
    {"isInOctTree", sc_is_in_oct_tree},
    {"setInOctTree", sc_set_in_oct_tree},
    {"clearInOctTree", sc_clear_in_oct_tree},
    {"getCentroid", sc_get_centroid},
    {"evaluate", sc_evaluate},
    {"length", sc_length},
    {"display", sc_display},
    {"duplicate", sc_duplicate},
    {"translate", sc_translate},
    {"rotateAxis", sc_rotate_axis},
    {"mirror", sc_mirror},
    {"script", sc_script},
    {"hitTest", sc_hit_test},
    {"hitCentroid", sc_hit_centroid},
    {"hitBox", sc_hit_box},
    {"findParameter", sc_find_parameter},
    {"uniformParam", sc_uniform_param},
    {"fineTuneGeometry", sc_fine_tune},
    {"xDR_Write", sc_xdr_write},
    {"free", sc_free},
};

// Offsets count from the start of the whole record, so the part's own offset is added to that of
// the field within it.
#define SC_ITEM(f) {#f, int(offsetof(SplCrvRec, scrv) + offsetof(SplCrvPart, f))}
static const OdcInstItem sc_items[] = {SC_ITEM(num_coord), SC_ITEM(coord_list), SC_ITEM(u),
                                       SC_ITEM(num_segs),  SC_ITEM(extnd_segs), SC_ITEM(centroid),
                                       SC_ITEM(added_to_oct_tree)};
#undef SC_ITEM

// These answer to the factory object, which has no curve data yet; xDR_Read therefore reaches new
// by a message to self.
static const OdcSelEntry sc_factory_selectors[] = {{"new", sc_factory_new},
                                                   {"xDR_Read", sc_factory_xdr_read}};

// The factory's class record. Its instance size is that of a bare object, and sc_factory_new names
// this record for its super call where the instance methods name SplCrvClass.
OdcClassRec _SplCrvClassRec = {&_OdcObjectClassRec, &_GeoObjectClassRec, "SplCrv Factory",
                               sizeof(OdcObjectRec), sc_factory_selectors,
                               unsigned(std::size(sc_factory_selectors)), 0, 0, nullptr};

// The class of the curves themselves, tied to its factory by the first field; the size covers the
// whole SplCrvRec.
OdcClassRec SplCrvClassRec = {&_SplCrvClassRec, &GeoObjectClassRec, "SplCrv", sizeof(SplCrvRec),
                              sc_selectors, unsigned(std::size(sc_selectors)), 0,
                              unsigned(std::size(sc_items)), sc_items};

OdcClassRec* SplCrvClass = &SplCrvClassRec;
