// The Line class.
#include "qem/Gobj/line.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "Utl/utl_mem.h"
#include "qem/Gobj/qemrec.h"

// Implements the straight segment as a class driven by messages on top of GeoObject, whose part
// holds the two ends and the name. The line's own part caches the midpoint as centroid and carries
// a flag for octree membership. Creation and the transforms refresh the centroid, while reNew and
// fineTuneGeometry change the ends alone. The methods that move the ends call qem_geometry_changed
// before they touch the coordinates. Selector tables at the end route the messages, one for
// instances and one for the factory.
static LineRec* rec(OdcObject h) { return reinterpret_cast<LineRec*>(OdcObjectAddress(h)); }

// Linear interpolation from c[0]; u is not clamped, so values outside 0 to 1 extend the line. For
// ends (0,0,0) and (4,2,0), u = 0.5 gives (2,1,0).
static GeoCoord eval(const GeoCoord* c, float u) {
  return {c[0].x + (c[1].x - c[0].x) * u, c[0].y + (c[1].y - c[0].y) * u,
          c[0].z + (c[1].z - c[0].z) * u};
}

// Must follow a change of the ends wherever the centroid is to move with them, since getCentroid
// and the centroid picks read the stored value.
static void set_centroid(LineRec* l) { l->line.centroid = eval(l->gobj.coords, 0.5f); }

int qem_snap_end(GeoCoord* p0, GeoCoord* p1, const GeoCoord* x, float tol) {
  // The small addition lets an end that differs only by rounding match even when tol is 0. The
  // test is per component: with tol 0.01 an offset of (0.009, 0.009, 0.009) matches, although its
  // length is about 0.0156.
  tol += 1e-6f;
  auto near = [&](const GeoCoord* p) {
    return std::fabs(p->x - x->x) <= tol && std::fabs(p->y - x->y) <= tol &&
           std::fabs(p->z - x->z) <= tol;
  };
  // P0 is tested first and ends the search, so on a line shorter than the tolerance only P0 moves
  // and the line does not collapse onto x.
  if (near(p0)) {
    *p0 = *x;
    return 1;
  }
  if (near(p1)) {
    *p1 = *x;
    return 1;
  }
  return 0;
}

// Message arguments are integer-sized, so the coordinates are packed with qem_float_arg and
// unpacked by qem_arg_float in ln_fine_tune. The order x, y, z, tol must match there.
OdcReturnVal qem_send_fine_tune(OdcObject curve, GeoCoord x, float* tol) {
  return OdcSendMsg(curve, "fineTuneGeometry", qem_float_arg(x.x), qem_float_arg(x.y),
                    qem_float_arg(x.z), OdcPtrArg(tol));
}

static ODC_METHOD(ln_re_new) {
  qem_geometry_changed(self);
  GeoCoord* c = rec(self)->gobj.coords;
  c[0] = *OdcPtrResult<GeoCoord>(a1);
  c[1] = *OdcPtrResult<GeoCoord>(a2);
  return self;
}

static ODC_METHOD(ln_get_centroid) {
  *OdcPtrResult<GeoCoord>(a1) = rec(self)->line.centroid;
  return self;
}

// The flag is only stored here; setting or clearing it does not put the line into a tree or take
// it out.
static ODC_METHOD(ln_is_in_oct_tree) { return rec(self)->line.added_to_oct_tree; }

static ODC_METHOD(ln_set_in_oct_tree) {
  rec(self)->line.added_to_oct_tree = 1;
  return self;
}

static ODC_METHOD(ln_clear_in_oct_tree) {
  rec(self)->line.added_to_oct_tree = 0;
  return self;
}

static ODC_METHOD(ln_evaluate) {
  *OdcPtrResult<GeoCoord>(a2) = eval(rec(self)->gobj.coords, *OdcPtrResult<float>(a1));
  return self;
}

static ODC_METHOD(ln_length) {
  const GeoCoord* c = rec(self)->gobj.coords;
  *OdcPtrResult<float>(a1) = GeoDist(&c[0], &c[1]);
  return self;
}

// The parameter in a1 is not read, because the direction is the same along the whole line. Ends
// (0,0,0) and (0,3,4) have length 5 and give (0, 0.6, 0.8).
static ODC_METHOD(ln_tangent) {
  const GeoCoord* c = rec(self)->gobj.coords;
  GeoPoint d = {c[1].x - c[0].x, c[1].y - c[0].y, c[1].z - c[0].z};
  float len = GeoVecLen(&d);
  auto* out = OdcPtrResult<GeoCoord>(a2);
  *out = len > 0.0f ? GeoCoord{d.x / len, d.y / len, d.z / len} : GeoCoord{0, 0, 0};
  return self;
}

static ODC_METHOD(ln_get_reference) {
  *OdcPtrResult<GeoCoord>(a1) = rec(self)->gobj.coords[0];
  return self;
}

static ODC_METHOD(ln_get_num_segments) { return 1; }

static ODC_METHOD(ln_display) {
  OdcSendMsg(static_cast<OdcObject>(a1), "addVectors", 1, 2, OdcPtrArg(rec(self)->gobj.coords));
  return self;
}

// The superclass makes the copy and the line's own fields are filled in here. The flag starts at 0
// because the new handle has not been added to a tree, whatever the state of the original.
static ODC_METHOD(ln_duplicate) {
  OdcObject copy = static_cast<OdcObject>(OdcSendSuper(self, LineClass, "duplicate", a1));
  rec(copy)->line.centroid = rec(self)->line.centroid;
  rec(copy)->line.added_to_oct_tree = 0;
  return copy;
}

// translate, rotateAxis and mirror move both ends, then the centroid.
static ODC_METHOD(ln_transform) {
  qem_geometry_changed(self);
  // msg is the selector that arrived, so one method serves all three transforms and the superclass
  // runs the matching one. The centroid is computed afterwards, from the moved ends.
  OdcSendSuper(self, LineClass, msg, a1, a2, a3);
  set_centroid(rec(self));
  return self;
}

static ODC_METHOD(ln_script) {
  FILE* fd = OdcPtrResult<FILE>(a1);
  const GeoObjectPart& g = rec(self)->gobj;
  const GeoCoord* c = g.coords;
  // Nine significant digits are enough to read a float back unchanged. The newline waits until the
  // superclass has appended the attributes to the same line.
  std::fprintf(fd, "define line %s = {{ %16.9g %16.9g %16.9g } { %16.9g %16.9g %16.9g }}",
               g.name, double(c[0].x), double(c[0].y), double(c[0].z), double(c[1].x),
               double(c[1].y), double(c[1].z));
  OdcSendSuper(self, LineClass, "script", a1);
  std::fputs("\n", fd);
  return self;
}

static ODC_METHOD(ln_hit_test) {
  const GeoCoord* c = rec(self)->gobj.coords;
  return qem_pick_segment(OdcPtrResult<GeoPickRec>(a1), &c[0], &c[1], OdcPtrResult<float>(a2));
}

static ODC_METHOD(ln_hit_centroid) {
  return qem_pick_near(OdcPtrResult<GeoPickRec>(a1), &rec(self)->line.centroid, 3.0f,
                       OdcPtrResult<float>(a2));
}

static ODC_METHOD(ln_hit_box) {
  const auto* planes = OdcPtrResult<const float[4]>(a1);
  LineRec* l = rec(self);
  // A nonzero pick type tests the centroid alone. Otherwise both ends must be inside, so a line
  // that merely passes through the box is not picked.
  if (a2 != 0) return qem_in_box(planes, &l->line.centroid);
  return qem_in_box(planes, &l->gobj.coords[0]) && qem_in_box(planes, &l->gobj.coords[1]);
}

static ODC_METHOD(ln_intersect_plane) {
  const auto* pl = OdcPtrResult<GeoPlanEqn>(a1);
  const GeoCoord* c = rec(self)->gobj.coords;
  double a = pl->a, b = pl->b, cc = pl->c, d = pl->d;
  double q0 = a * c[0].x + b * c[0].y + cc * c[0].z + d;
  double q1 = a * c[1].x + b * c[1].y + cc * c[1].z + d;
  // Opposite signs are required, so an end on the plane, a parallel line and a NaN all give 0.
  // This also keeps the divisor below, which equals q1 - q0, away from zero.
  if (!(q0 * q1 < 0.0)) return 0;
  // For the plane z - 1 = 0 and ends at z = 0 and z = 4, q0 = -1 and q1 = 3, so t = 1/4 and the
  // point lies at z = 1. The plane's scale cancels out.
  double t = -q0 / (a * (double(c[1].x) - c[0].x) + b * (double(c[1].y) - c[0].y) +
                    cc * (double(c[1].z) - c[0].z));
  *OdcPtrResult<GeoCoord>(a2) = {float(c[0].x + t * (double(c[1].x) - c[0].x)),
                                 float(c[0].y + t * (double(c[1].y) - c[0].y)),
                                 float(c[0].z + t * (double(c[1].z) - c[0].z))};
  return 1;
}

static ODC_METHOD(ln_find_parameter) {
  const GeoCoord* c = rec(self)->gobj.coords;
  const GeoCoord* p = OdcPtrResult<GeoCoord>(a1);
  float len = GeoDist(&c[1], &c[0]);
  if (len == 0.0f) return 0;
  *OdcPtrResult<float>(a2) = GeoDist(p, &c[0]) / len;
  return 1;
}

// Equal steps in u already cover equal lengths on a straight line.
static ODC_METHOD(ln_uniform_param) { return self; }

static ODC_METHOD(ln_fine_tune) {
  qem_geometry_changed(self);
  GeoCoord x = {qem_arg_float(a1), qem_arg_float(a2), qem_arg_float(a3)};
  GeoCoord* c = rec(self)->gobj.coords;
  qem_snap_end(&c[0], &c[1], &x, *OdcPtrResult<float>(a4));
  return self;
}

static ODC_METHOD(ln_xdr_write) {
  auto* r = OdcPtrResult<QemCurveClass_>(a1);
  LineRec* l = rec(self);
  qem_rec_name(r->name, l->gobj.name);
  r->curve_type = QEM_CURVE_LINE;
  r->num_coord = 2;
  // The record gets its own array, so it does not point into the line's coordinates.
  r->coords = static_cast<GeoCoord*>(utl_calloc(2, sizeof(GeoCoord)));
  std::memcpy(r->coords, l->gobj.coords, 2 * sizeof(GeoCoord));
  r->group = static_cast<int>(a2);
  r->centroid = l->line.centroid;
  return self;
}

static ODC_METHOD(ln_free) { return OdcSendSuper(self, LineClass, "free"); }

static ODC_METHOD(ln_factory_new) {
  // The superclass takes a count and one array, so the two separate ends are gathered first.
  GeoCoord ends[2] = {*OdcPtrResult<GeoCoord>(a1), *OdcPtrResult<GeoCoord>(a2)};
  OdcObject h = static_cast<OdcObject>(OdcSendSuper(self, &_LineClassRec, "new", 2,
                                                    OdcPtrArg(ends), a3));
  set_centroid(rec(h));
  rec(h)->line.added_to_oct_tree = 0;
  return h;
}

static ODC_METHOD(ln_factory_xdr_read) {
  auto* r = OdcPtrResult<QemCurveClass_>(a1);
  // A record that does not hold exactly two coordinates is refused with 0 before anything is
  // created.
  if (r->num_coord != 2 || !r->coords) return 0;
  // The extra zeroed byte ends the string even when the name fills the whole field of the record.
  char name[QEM_REC_NAME + 1] = {};
  std::memcpy(name, r->name, QEM_REC_NAME);
  OdcObject h = static_cast<OdcObject>(OdcSendMsg(self, "new", OdcPtrArg(&r->coords[0]),
                                                  OdcPtrArg(&r->coords[1]), OdcPtrArg(name)));
  const GeoCoord& c = r->centroid;
  // An all-zero centroid counts as not recorded, and the midpoint set by "new" stays. A line from
  // (-1,0,0) to (1,0,0) has its midpoint there anyway.
  if (c.x != 0.0f || c.y != 0.0f || c.z != 0.0f) rec(h)->line.centroid = c;
  return h;
}

static const OdcSelEntry ln_selectors[] = {
    {"reNew", ln_re_new},
    {"getCentroid", ln_get_centroid},
    {"isInOctTree", ln_is_in_oct_tree},
    {"setInOctTree", ln_set_in_oct_tree},
    {"clearInOctTree", ln_clear_in_oct_tree},
    {"evaluate", ln_evaluate},
    {"length", ln_length},
    {"tangent", ln_tangent},
    {"getReference", ln_get_reference},
    {"getNumSegments", ln_get_num_segments},
    {"display", ln_display},
    {"duplicate", ln_duplicate},
    {"translate", ln_transform},
    {"rotateAxis", ln_transform},
    {"mirror", ln_transform},
    {"script", ln_script},
    {"hitTest", ln_hit_test},
    {"hitCentroid", ln_hit_centroid},
    {"hitBox", ln_hit_box},
    {"intersectPlane", ln_intersect_plane},
    {"findParameter", ln_find_parameter},
    {"uniformParam", ln_uniform_param},
    {"fineTuneGeometry", ln_fine_tune},
    {"xDR_Write", ln_xdr_write},
    {"free", ln_free},
};

// An item's offset counts from the start of the whole record: the offset of the line part plus
// that of the field within it.
#define LN_ITEM(f) {#f, int(offsetof(LineRec, line) + offsetof(LinePart, f))}
static const OdcInstItem ln_items[] = {LN_ITEM(centroid), LN_ITEM(added_to_oct_tree)};
#undef LN_ITEM

static const OdcSelEntry ln_factory_selectors[] = {{"new", ln_factory_new},
                                                   {"xDR_Read", ln_factory_xdr_read}};

OdcClassRec _LineClassRec = {&_OdcObjectClassRec, &_GeoObjectClassRec, "Line Factory",
                             sizeof(OdcObjectRec), ln_factory_selectors,
                             unsigned(std::size(ln_factory_selectors)), 0, 0, nullptr};

OdcClassRec LineClassRec = {&_LineClassRec, &GeoObjectClassRec, "Line", sizeof(LineRec),
                            ln_selectors, unsigned(std::size(ln_selectors)), 0,
                            unsigned(std::size(ln_items)), ln_items};

OdcClassRec* LineClass = &LineClassRec;
