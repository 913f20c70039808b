// The GeoObject class.
#include "Geo/geo_object.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "Geo/geo_vec.h"
#include "Utl/utl_mem.h"

// Defines a class of named point sets for the message-passing object runtime: selector tables map
// message names to the functions here, which unpack their untyped arguments and work on the
// instance part found by part(). The factory's "new" fills that part with heap copies of the
// caller's points and name, "duplicate" makes fresh copies for the second object, and "free"
// releases them before passing on to the superclass. In between, the geometric methods read or
// change the points in place.
static GeoObjectPart* part(OdcObject self) {
  return &reinterpret_cast<GeoObjectRec*>(OdcObjectAddress(self))->geo_object;
}

// Heap copies owned by the object; null stays null.
static char* copy_name(const char* name) {
  if (!name) return nullptr;
  std::size_t len = std::strlen(name);
  auto* copy = static_cast<char*>(utl_malloc(static_cast<unsigned>(len + 1)));
  // The extra byte carries the terminator.
  std::memcpy(copy, name, len + 1);
  return copy;
}

static GeoCoordList copy_coords(unsigned n, const GeoPoint* coords) {
  if (n == 0) return nullptr;
  auto* copy = static_cast<GeoPoint*>(utl_calloc(n, sizeof(GeoPoint)));
  // With null coords the array is still allocated for n points but nothing is copied into it.
  if (coords) std::memcpy(copy, coords, n * sizeof(GeoPoint));
  return copy;
}

// Gives a tolerance relative to the object's size, taken from its first two points alone: 5 units
// apart gives 0.0005. Fewer than two points give 0.
static ODC_METHOD(geo_tolerance) {
  GeoObjectPart* g = part(self);
  float* tol = OdcPtrResult<float>(a1);
  *tol = g->num_c < 2 ? 0.0f : GeoDist(&g->coords[0], &g->coords[1]) * 1.0e-4f;
  return self;
}

static ODC_METHOD(geo_translate) {
  GeoObjectPart* g = part(self);
  // Copied by value, so the shift stays the same even if the argument points into this object's
  // own coordinates.
  const GeoPoint trans = *OdcPtrResult<GeoPoint>(a1);
  for (unsigned i = 0; i < g->num_c; i++) g->coords[i] = geo_add(g->coords[i], trans);
  return self;
}

static ODC_METHOD(geo_rotate) {
  std::printf("not implemented yet\n");
  std::fflush(stdout);
  return self;
}

static ODC_METHOD(geo_rotate_axis) {
  OdcObject line = static_cast<OdcObject>(a1);
  // The line is any object answering both messages; otherwise 0 is returned and the points are
  // left unchanged.
  if (!OdcSendMsg(line, "respondsTo", OdcPtrArg("tangent")) ||
      !OdcSendMsg(line, "respondsTo", OdcPtrArg("getReference")))
    return 0;
  float par = 0.0f;
  GeoPoint t, ref;
  OdcSendMsg(line, "tangent", OdcPtrArg(&par), OdcPtrArg(&t));
  OdcSendMsg(line, "getReference", OdcPtrArg(&ref));
  // This angle is in radians, unlike the degrees taken by GeoRotateAxis.
  const float angle = *OdcPtrResult<float>(a2);
  const float c = std::cos(angle), s = std::sin(angle), v = 1.0f - c;
  const float x = t.x, y = t.y, z = t.z;
  // The tangent is used without normalising, so it must be unit for this to be a pure rotation.
  const float r[3][3] = {{x * x + (1 - x * x) * c, x * y * v - z * s, x * z * v + y * s},
                         {x * y * v + z * s, y * y + (1 - y * y) * c, y * z * v - x * s},
                         {x * z * v - y * s, y * z * v + x * s, z * z + (1 - z * z) * c}};
  GeoObjectPart* g = part(self);
  for (unsigned i = 0; i < g->num_c; i++) {
    // Rotation is about the line, not the origin, so each point is taken relative to ref and moved
    // back afterwards. About a Z-directed line through (1,0,0), a quarter turn takes (2,0,0) to
    // (1,1,0). The result needs its own variable because GeoProdMatrVec cannot work in place.
    GeoPoint d = geo_sub(g->coords[i], ref), rd;
    GeoProdMatrVec(r, &d, &rd);
    g->coords[i] = geo_add(ref, rd);
  }
  return self;
}

// Tests the stored points only, not the segments between them, and reports the first hit in array
// order, which need not be the nearest along the pick line. The parameter is written to a2 only on
// a hit.
static ODC_METHOD(geo_hit_test) {
  const GeoPickRec* pick = OdcPtrResult<GeoPickRec>(a1);
  GeoObjectPart* g = part(self);
  for (unsigned i = 0; i < g->num_c; i++) {
    GeoPoint clst;
    GeoPointPar t;
    GeoClstPtLine(&pick->vector, &g->coords[i], &clst, &t);
    // Written as a negated range test so that a NaN parameter, as from a pick line of zero length,
    // is skipped too.
    if (!(t >= 0.0f && t <= 1.0f)) continue;
    float dist = GeoDist(&g->coords[i], &clst);
    // The pick radius varies linearly along the line: tolerances 1 and 3 at t = 0.25 allow 1.5.
    float allowed = pick->tol[0] + t * (pick->tol[1] - pick->tol[0]);
    if (allowed >= dist) {
      *OdcPtrResult<float>(a2) = t;
      return 1;
    }
  }
  return 0;
}

static ODC_METHOD(geo_max_and_min) {
  GeoObjectPart* g = part(self);
  // An empty object leaves both outputs unwritten, though it still returns self.
  if (g->num_c == 0) return self;
  // Starting from the first point rather than zero keeps the origin out of the box.
  GeoPoint hi = g->coords[0], lo = g->coords[0];
  for (unsigned i = 1; i < g->num_c; i++) {
    const GeoPoint& p = g->coords[i];
    hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
    lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
  }
  *OdcPtrResult<GeoPoint>(a1) = hi;
  *OdcPtrResult<GeoPoint>(a2) = lo;
  return self;
}

static ODC_METHOD(geo_print_coords) {
  FILE* fd = OdcPtrResult<FILE>(a1);
  GeoObjectPart* g = part(self);
  for (unsigned i = 0; i < g->num_c; i++) {
    const GeoPoint& p = g->coords[i];
    std::fprintf(fd, "\t{ %g, %g, %g }", p.x, p.y, p.z);
    // The comma goes between points, so the last one ends with a bare newline.
    std::fputs(i + 1 < g->num_c ? ",\n" : "\n", fd);
  }
  return self;
}

static ODC_METHOD(geo_duplicate) {
  OdcObject copy = static_cast<OdcObject>(OdcSendSuper(self, GeoObjectClass, "duplicate",
                                                       OdcPtrArg("")));
  // Count, points and name are all set anew, with separate heap copies, so freeing one object does
  // not release the other's memory. The name comes from the argument, not from the original; null
  // leaves the copy unnamed.
  GeoObjectPart* from = part(self);
  GeoObjectPart* to = part(copy);
  to->num_c = from->num_c;
  to->coords = copy_coords(from->num_c, from->coords);
  to->name = copy_name(OdcPtrResult<const char>(a1));
  return copy;
}

static ODC_METHOD(geo_free) {
  // The owned arrays are released before the superclass handles "free", while the instance part is
  // still in use here.
  GeoObjectPart* g = part(self);
  if (g->coords) utl_free(g->coords);
  if (g->name) utl_free(g->name);
  g->coords = nullptr;
  g->name = nullptr;
  g->num_c = 0;
  return OdcSendSuper(self, GeoObjectClass, "free");
}

// Returns the object's own string, not a copy; it is released by "free" and may be null.
static ODC_METHOD(geo_name) { return OdcPtrArg(part(self)->name); }

static ODC_METHOD(geo_factory_new) {
  OdcObject self_new = static_cast<OdcObject>(OdcSendSuper(self, &_GeoObjectClassRec, "new"));
  GeoObjectPart* g = part(self_new);
  // A negative count is treated as 0, which gives a null coords pointer and keeps the loops over
  // num_c from running.
  g->num_c = a1 > 0 ? static_cast<unsigned>(a1) : 0;
  g->coords = copy_coords(g->num_c, OdcPtrResult<const GeoPoint>(a2));
  g->name = copy_name(OdcPtrResult<const char>(a3));
  return self_new;
}

static const OdcSelEntry geo_object_selectors[] = {
    {"tolerance", geo_tolerance},       {"translate", geo_translate},
    {"rotate", geo_rotate},             {"rotateAxis", geo_rotate_axis},
    {"hitTest", geo_hit_test},          {"maxAndMin", geo_max_and_min},
    {"printCoords", geo_print_coords},  {"duplicate", geo_duplicate},
    {"free", geo_free},                 {"name", geo_name},
};

// Each offset is counted from the start of the whole record, hence the sum of the part's offset
// and the field's offset within it.
static const OdcInstItem geo_object_items[] = {
    {"name", offsetof(GeoObjectRec, geo_object) + offsetof(GeoObjectPart, name)},
    {"num_c", offsetof(GeoObjectRec, geo_object) + offsetof(GeoObjectPart, num_c)},
    {"coords", offsetof(GeoObjectRec, geo_object) + offsetof(GeoObjectPart, coords)},
};

static const OdcSelEntry geo_object_factory_selectors[] = {{"new", geo_factory_new}};

// Here self is the factory, so only "new" is listed; the instance messages belong to the record
// below.
OdcClassRec _GeoObjectClassRec = {&_OdcObjectClassRec,
                                  &_OdcObjectClassRec,
                                  "GeoObject Factory",
                                  sizeof(OdcObjectRec),
                                  geo_object_factory_selectors,
                                  unsigned(std::size(geo_object_factory_selectors)),
                                  0,
                                  0,
                                  nullptr};

// The size must cover the whole GeoObjectRec, since part() reaches into it. The table lengths come
// from std::size, so a new entry needs no separate count.
OdcClassRec GeoObjectClassRec = {&_GeoObjectClassRec,
                                 &OdcObjectClassRec,
                                 "GeoObject",
                                 sizeof(GeoObjectRec),
                                 geo_object_selectors,
                                 unsigned(std::size(geo_object_selectors)),
                                 0,
                                 unsigned(std::size(geo_object_items)),
                                 geo_object_items};

OdcClassRec* GeoObjectClass = &GeoObjectClassRec;
