// The modeller's GeoObject class and the string-code table.
#include "qem/Gobj/gobj.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "Utl/utl_mem.h"
#include "qem/Gobj/qemhash.h"

// ------------------------------------------------------------ string codes

// made at the first code and kept for the whole run
static QemHashTable* scode_table = nullptr;
// Indexed by code. The entries point at names held by the hash nodes, so those nodes have to
// outlive this table. Slot 0 is not filled, as ScodeToString answers code 0 itself.
static const char** scodeToStringTable = nullptr;
// The number of slots allocated, not the number of codes given out.
static unsigned maxScodes = 0;
// Codes start at 1 because 0 means no string, and in an attribute list it marks an empty slot.
static Scode nextScode = 1;
static const char nullString[] = "NULL";

enum { SCODE_STEP = 600 };

// Equal texts get the same code for the whole run, so codes can be compared in place of strings. A
// null name gives 0.
Scode StringToScode(const char* name) {
  if (!name) return 0;
  if (!scode_table) scode_table = NewHashTbl();
  if (QemHashNode* n = QemHashFind(scode_table, name)) return n->object;
  QemHashNode* n = QemHashEnter(scode_table, name, nextScode);
  // The first code finds no slots and gets 600, which serves codes 1 to 599; code 600 raises the
  // size to 1200.
  if (nextScode >= maxScodes) {
    maxScodes += SCODE_STEP;
    scodeToStringTable = static_cast<const char**>(
        utl_realloc(scodeToStringTable, maxScodes * unsigned(sizeof(const char*))));
  }
  scodeToStringTable[nextScode] = n->name;
  return nextScode++;
}

// Code 0 gives the text "NULL", but a code that was not handed out gives a null pointer, which a
// caller must not print.
const char* ScodeToString(Scode scode) {
  if (scode == 0) return nullString;
  return scode < nextScode ? scodeToStringTable[scode] : nullptr;
}

// ------------------------------------------------------------------ helpers

unsigned long qem_indexed_geometry_epoch = 0;

// Raises the global counter when an indexed object is edited or freed. An edit may count more than
// once: translating an indexed BzaPatch adds 2, because the patch's method and the base method
// both call this.
void qem_geometry_changed(OdcObject handle) {
  // called by the geometric classes' own selectors, so handle is one of them
  if (OdcObjectAddress(handle) && qem_gobj(handle)->indexed) ++qem_indexed_geometry_epoch;
}

// Valid just for records that begin with the object core followed by a GeoObjectPart, as
// BzaPatchRec does. The handle's class is not checked.
GeoObjectPart* qem_gobj(OdcObject handle) {
  return &reinterpret_cast<GeoObjectRec*>(OdcObjectAddress(handle))->gobj;
}

// The caller owns the copy. A null name stays null, which is how an unnamed object is represented.
char* qem_copy_name(const char* name) {
  if (!name) return nullptr;
  std::size_t len = std::strlen(name) + 1;
  auto* copy = static_cast<char*>(utl_malloc(static_cast<unsigned>(len)));
  std::memcpy(copy, name, len);
  return copy;
}

// A null source gives a zeroed array to be filled later, which BzaPatch's make() depends on; a
// count of 0 gives a null pointer.
static GeoCoord* copy_coords(unsigned n, const GeoCoord* coords) {
  if (n == 0) return nullptr;
  auto* copy = static_cast<GeoCoord*>(utl_calloc(n, sizeof(GeoCoord)));
  if (coords) std::memcpy(copy, coords, n * sizeof(GeoCoord));
  return copy;
}

// Rotation by angle, in radians, about the direction n, which must have unit length. For n = (0,
// 0, 1) and a quarter turn, the first column is (0, 1, 0): the x axis turns onto the y axis.
void qem_rotation_matrix(GeoPoint n, float angle, float m[3][3]) {
  const float c = std::cos(angle), s = std::sin(angle), v = 1.0f - c;
  const float x = n.x, y = n.y, z = n.z;
  const float r[3][3] = {{x * x + (1 - x * x) * c, x * y * v - z * s, x * z * v + y * s},
                         {x * y * v + z * s, y * y + (1 - y * y) * c, y * z * v - x * s},
                         {x * z * v - y * s, y * z * v + x * s, z * z + (1 - z * z) * c}};
  std::memcpy(m, r, sizeof(r));
}

// Takes the axis direction from the object's tangent at parameter 0 and a point on it from its
// reference. The direction goes into the matrix without being normalized.
void qem_axis_rotation(OdcObject axis, const float* angle, QemAxisRotation* rot) {
  float par = 0.0f;
  GeoPoint dir = {0, 0, 0};
  rot->ref = {0, 0, 0};
  OdcSendMsg(axis, "tangent", OdcPtrArg(&par), OdcPtrArg(&dir));
  OdcSendMsg(axis, "getReference", OdcPtrArg(&rot->ref));
  qem_rotation_matrix(dir, *angle, rot->m);
}

// Turns the offset from the reference point, then adds the point back. With the reference at (1,
// 0, 0) and a quarter turn about z, (2, 0, 0) has offset (1, 0, 0), which becomes (0, 1, 0),
// giving (1, 1, 0).
GeoPoint qem_rotate(const QemAxisRotation* rot, GeoPoint p) {
  GeoPoint d = {p.x - rot->ref.x, p.y - rot->ref.y, p.z - rot->ref.z}, rd;
  GeoProdMatrVec(rot->m, &d, &rd);
  return {rot->ref.x + rd.x, rot->ref.y + rd.y, rot->ref.z + rd.z};
}

// Adding twice the distance to the plane reflects the coordinate: for value 5 and coordinate 3,
// delta is 4 and the result 7. An axis other than 0, 1 or 2 changes nothing.
void qem_mirror_point(GeoPoint* p, int axis, float value, int* on_plane) {
  float* c = axis == 0 ? &p->x : axis == 1 ? &p->y : axis == 2 ? &p->z : nullptr;
  if (!c) return;
  float delta = 2.0f * (value - *c);
  // The flag is cleared here but not set, so the caller has to start it at 1. It then stays 1 over
  // a run of points if none of them moved.
  if (delta != 0.0f) *on_plane = 0;
  *c += delta;
}

int qem_pick_near(const GeoPickRec* pick, const GeoPoint* p, float factor, float* t) {
  GeoPoint clst;
  GeoPointPar par;
  GeoClstPtLine(&pick->vector, p, &clst, &par);
  // Blends the tolerances of the two ends at the closest point. With 0.1 and 0.3 and par 0.5 the
  // tolerance is 0.2, and a factor of 5 allows a distance of 1. par may lie outside 0 to 1, so
  // callers check it.
  float tol = pick->tol[0] + (pick->tol[1] - pick->tol[0]) * par;
  if (GeoDist(p, &clst) > factor * tol) return 0;
  *t = par;
  return 1;
}

int qem_pick_segment(const GeoPickRec* pick, const GeoPoint* p0, const GeoPoint* p1, float* t) {
  GeoLine seg, perp;
  GeoGenLine(p0, p1, &seg);
  float s, tr, w;
  // Parallel lines have no single common perpendicular, so they count as a miss.
  if (GeoPerpLine(&seg, &pick->vector, &perp, &s, &tr, &w) == GeoInvalid) return 0;
  // w is a parameter along the perpendicular, so it takes the length of the direction vector to
  // turn it into a distance.
  float gap = std::fabs(w) * GeoVecLen(&perp.e);
  float tol = (1.0f - tr) * pick->tol[0] + tr * pick->tol[1];
  // Written as a negated condition so that a NaN in gap or s also counts as a miss. s must lie on
  // the segment, while the position along the pick line is not limited here.
  if (!(gap <= tol && s >= 0.0f && s <= 1.0f)) return 0;
  *t = tr;
  return 1;
}

// The planes must have outward normals, as gc_hit_box builds them. A point exactly on a face gives
// 0 and counts as inside.
int qem_in_box(const float planes[6][4], const GeoPoint* p) {
  for (int k = 0; k < 6; k++)
    if (planes[k][0] * p->x + planes[k][1] * p->y + planes[k][2] * p->z + planes[k][3] > 0.0f)
      return 0;
  return 1;
}

// ---------------------------------------------------------------- methods

static ODC_METHOD(gobj_tolerance) {
  // The tolerance is a thousandth of the distance between the first two coordinates: points 50
  // apart give 0.05. With fewer than two there is no distance, and the answer is 0.
  GeoObjectPart* g = qem_gobj(self);
  *OdcPtrResult<float>(a1) = g->num_c < 2 ? 0.0f : 0.001f * GeoDist(&g->coords[0], &g->coords[1]);
  return self;
}

static ODC_METHOD(gobj_translate) {
  qem_geometry_changed(self);
  GeoObjectPart* g = qem_gobj(self);
  // Copied before the loop, so the shift stays the same even if a1 points at one of the
  // coordinates being moved.
  const GeoPoint v = *OdcPtrResult<GeoPoint>(a1);
  for (unsigned i = 0; i < g->num_c; i++) {
    g->coords[i].x += v.x;
    g->coords[i].y += v.y;
    g->coords[i].z += v.z;
  }
  return self;
}

static ODC_METHOD(gobj_rotate_axis) {
  qem_geometry_changed(self);
  QemAxisRotation rot;
  // The axis is asked before any point moves, so all points turn about the same line.
  qem_axis_rotation(static_cast<OdcObject>(a1), OdcPtrResult<float>(a2), &rot);
  GeoObjectPart* g = qem_gobj(self);
  for (unsigned i = 0; i < g->num_c; i++) g->coords[i] = qem_rotate(&rot, g->coords[i]);
  return self;
}

static ODC_METHOD(gobj_hit_test) {
  const GeoPickRec* pick = OdcPtrResult<GeoPickRec>(a1);
  GeoObjectPart* g = qem_gobj(self);
  for (unsigned i = 0; i < g->num_c; i++) {
    float t;
    // Stops at the first coordinate within tolerance and within the pick's length, which need not
    // be the nearest one.
    if (qem_pick_near(pick, &g->coords[i], 1.0f, &t) && t >= 0.0f && t <= 1.0f) {
      *OdcPtrResult<float>(a2) = t;
      return 1;
    }
  }
  return 0;
}

static ODC_METHOD(gobj_hit_box) {
  const auto* planes = OdcPtrResult<const float[4]>(a1);
  GeoObjectPart* g = qem_gobj(self);
  // Every coordinate has to be inside. An object without coordinates passes, as there is nothing
  // to reject.
  for (unsigned i = 0; i < g->num_c; i++)
    if (!qem_in_box(planes, &g->coords[i])) return 0;
  return 1;
}

static ODC_METHOD(gobj_max_and_min) {
  GeoObjectPart* g = qem_gobj(self);
  // Nothing is written for an object without coordinates, so callers should set the two results
  // beforehand.
  if (g->num_c == 0) return self;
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

// The copy gets its own coordinate array and takes its name from a1, not from the source; a null
// a1 leaves it unnamed.
static ODC_METHOD(gobj_duplicate) {
  OdcObject copy = static_cast<OdcObject>(OdcSendSuper(self, GeoObjectClass, "duplicate", a1));
  GeoObjectPart* from = qem_gobj(self);
  GeoObjectPart* to = qem_gobj(copy);
  to->num_c = from->num_c;
  to->coords = copy_coords(from->num_c, from->coords);
  // The copy starts as not indexed, so editing it does not raise the epoch.
  to->indexed = 0;
  if (to->name) utl_free(to->name);
  to->name = qem_copy_name(OdcPtrResult<const char>(a1));
  return copy;
}

static ODC_METHOD(gobj_mirror) {
  qem_geometry_changed(self);
  GeoObjectPart* g = qem_gobj(self);
  int axis = static_cast<int>(a1);
  float value = *OdcPtrResult<float>(a2);
  // The flag starts at 1 and qem_mirror_point clears it for any coordinate that moves. An object
  // without coordinates therefore reports 1.
  int* on_plane = OdcPtrResult<int>(a3);
  *on_plane = 1;
  for (unsigned i = 0; i < g->num_c; i++) qem_mirror_point(&g->coords[i], axis, value, on_plane);
  return self;
}

// The attribute list is written as braced pairs of words and read back as
// such: a name or value with no characters, or with white space, braces or
// a comment mark, would change what is read back, so it is refused.
static bool att_word(const char* text) {
  if (!text || !*text) return false;
  for (const char* c = text; *c; c++) {
    // Through unsigned char, bytes of 128 and above compare as large values. As negative chars
    // they would fall under the control character test and be refused.
    unsigned char u = static_cast<unsigned char>(*c);
    // The first comparison covers space, tab, newline and the other control characters; 127 is the
    // one control character above them.
    if (u <= ' ' || u == 127 || u == '{' || u == '}' || u == '#') return false;
  }
  return true;
}

static ODC_METHOD(gobj_set_string_att) {
  const char* name = OdcPtrResult<const char>(a1);
  const char* value = OdcPtrResult<const char>(a2);
  // Tested before the words get codes, because a code once made is kept for the whole run.
  if (!att_word(name) || !att_word(value)) return 0;
  Scode name_code = StringToScode(name), value_code = StringToScode(value);
  GeoObjectPart* g = qem_gobj(self);
  int entry = -1;
  if (g->num_atts == 0) {
    if (g->num_alloc == 0) {
      g->attributes = static_cast<AttsList*>(utl_calloc(GOBJ_ATT_STEP, sizeof(AttsList)));
      g->num_alloc = GOBJ_ATT_STEP;
    }
    entry = 0;
  } else {
    int empty = -1;
    for (int i = 0; i < g->num_atts; i++) {
      if (g->attributes[i].att_name == name_code) {
        entry = i;
        break;
      }
      // The first empty slot is only remembered, since the name itself may still turn up further
      // on and must not be entered twice.
      if (empty < 0 && g->attributes[i].att_name == 0) empty = i;
    }
    if (entry < 0) entry = empty;
    if (entry < 0) {
      // Grows just when appending to a full array; an overwrite or a reused slot needs no room.
      if (g->num_alloc <= g->num_atts) {
        g->num_alloc += GOBJ_ATT_STEP;
        g->attributes = static_cast<AttsList*>(
            utl_realloc(g->attributes, unsigned(g->num_alloc) * unsigned(sizeof(AttsList))));
      }
      entry = g->num_atts;
    }
  }
  // The reference is taken after the possible reallocation, which can move the array.
  AttsList& a = g->attributes[entry];
  a.att_name = name_code;
  a.att_type = GOBJ_ATT_STRING;
  a.value.att_str = value_code;
  // The count rises for an append alone. With 3 entries and slot 1 empty, slot 1 is used and the
  // count stays 3; with none empty, entry is 3 and the count becomes 4.
  if (entry >= g->num_atts) g->num_atts++;
  return self;
}

// Writes the attributes on one line without a newline: a name of colour with value red gives {
// {colour red} }. An object with no entries writes nothing.
static ODC_METHOD(gobj_script) {
  FILE* fd = OdcPtrResult<FILE>(a1);
  GeoObjectPart* g = qem_gobj(self);
  if (g->num_atts == 0) return self;
  std::fputs("{ ", fd);
  for (int i = 0; i < g->num_atts; i++) {
    const AttsList& a = g->attributes[i];
    // Code 0 marks an empty slot, which would otherwise be printed as "NULL".
    if (a.att_name == 0) continue;
    std::fprintf(fd, "{%s %s} ", ScodeToString(a.att_name), ScodeToString(a.value.att_str));
  }
  std::fputs("}", fd);
  return self;
}

static ODC_METHOD(gobj_free) {
  // Must come before the part is cleared, since the indexed flag read here would then be 0 and the
  // change would go uncounted.
  qem_geometry_changed(self);
  GeoObjectPart* g = qem_gobj(self);
  if (g->coords) utl_free(g->coords);
  if (g->name) utl_free(g->name);
  if (g->attributes) utl_free(g->attributes);
  *g = GeoObjectPart{};
  return OdcSendSuper(self, GeoObjectClass, "free");
}

// Hands out the object's own string, which is valid until the object is freed and is null for an
// unnamed one.
static ODC_METHOD(gobj_name) { return OdcPtrArg(qem_gobj(self)->name); }

// Stores the handle alone; freeing the object does not free its group.
static ODC_METHOD(gobj_set_group) {
  qem_gobj(self)->group = static_cast<OdcObject>(a1);
  return self;
}

static ODC_METHOD(gobj_get_group) { return qem_gobj(self)->group; }

static ODC_METHOD(gobj_factory_new) {
  OdcObject h = static_cast<OdcObject>(OdcSendSuper(self, &_GeoObjectClassRec, "new"));
  GeoObjectPart* g = qem_gobj(h);
  // A zero or negative count makes an object without coordinates. When a2 is null, num_c zeroed
  // coordinates are allocated for a subclass to fill.
  g->num_c = a1 > 0 ? static_cast<unsigned>(a1) : 0;
  g->coords = copy_coords(g->num_c, OdcPtrResult<const GeoCoord>(a2));
  g->name = qem_copy_name(OdcPtrResult<const char>(a3));
  g->num_atts = g->num_alloc = 0;
  g->attributes = nullptr;
  g->group = 0;
  return h;
}

// Subclasses replace an entry by listing the same name in their own table, as BzaPatch does with
// "hitTest", and can still reach this one through OdcSendSuper.
static const OdcSelEntry gobj_selectors[] = {
    {"tolerance", gobj_tolerance},   {"translate", gobj_translate},
    {"rotateAxis", gobj_rotate_axis}, {"hitTest", gobj_hit_test},
    {"hitBox", gobj_hit_box},         {"maxAndMin", gobj_max_and_min},
    {"duplicate", gobj_duplicate},   {"mirror", gobj_mirror},
    {"setStringAtt", gobj_set_string_att}, {"script", gobj_script},
    {"free", gobj_free},             {"name", gobj_name},
    {"setGroup", gobj_set_group},    {"getGroup", gobj_get_group},
};

// Offsets count from the start of GeoObjectRec, so they include the object core before the part.
#define GOBJ_ITEM(f) {#f, int(offsetof(GeoObjectRec, gobj) + offsetof(GeoObjectPart, f))}
static const OdcInstItem gobj_items[] = {GOBJ_ITEM(name),      GOBJ_ITEM(num_c),
                                         GOBJ_ITEM(coords),    GOBJ_ITEM(num_atts),
                                         GOBJ_ITEM(num_alloc), GOBJ_ITEM(attributes),
                                         GOBJ_ITEM(group)};
#undef GOBJ_ITEM

static const OdcSelEntry gobj_factory_selectors[] = {{"new", gobj_factory_new}};

OdcClassRec _GeoObjectClassRec = {&_OdcObjectClassRec,
                                  &_OdcObjectClassRec,
                                  "GeoObject Factory",
                                  sizeof(OdcObjectRec),
                                  gobj_factory_selectors,
                                  unsigned(std::size(gobj_factory_selectors)),
                                  0,
                                  0,
                                  nullptr};

// The size is that of a plain GeoObject; a subclass gives its own larger record size, which begins
// with this same layout.
OdcClassRec GeoObjectClassRec = {&_GeoObjectClassRec,
                                 &OdcObjectClassRec,
                                 "GeoObject",
                                 sizeof(GeoObjectRec),
                                 gobj_selectors,
                                 unsigned(std::size(gobj_selectors)),
                                 0,
                                 unsigned(std::size(gobj_items)),
                                 gobj_items};

OdcClassRec* GeoObjectClass = &GeoObjectClassRec;

// Carries the bit pattern of the float, because a plain conversion would cut 1.5 down to 1. As an
// IEEE single, 1.0 travels as 0x3F800000. memcpy does this without breaking the aliasing rules.
OdcArg qem_float_arg(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return static_cast<OdcArg>(bits);
}

// The inverse of qem_float_arg: the low 32 bits are read back as a float and higher bits of the
// word are dropped.
float qem_arg_float(OdcArg a) {
  auto bits = static_cast<std::uint32_t>(a);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// The result starts at the origin, which is what the caller gets if the object does not fill it
// in.
GeoPoint qem_location(OdcObject point) {
  GeoPoint p = {0, 0, 0};
  OdcSendMsg(point, "location", OdcPtrArg(&p));
  return p;
}

// u is passed by address, as the "evaluate" message expects; it is this function's own copy, so
// the caller's value cannot change.
GeoPoint qem_curve_at(OdcObject curve, float u) {
  GeoPoint p = {0, 0, 0};
  OdcSendMsg(curve, "evaluate", OdcPtrArg(&u), OdcPtrArg(&p));
  return p;
}
