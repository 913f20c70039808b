// The Group class.
#include "qem/Gobj/group.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "qem/Gobj/geomcomp.h"
#include "qem/Gobj/patch.h"
#include "qem/Gobj/qemobject.h"

// One entry of a group's item table.
typedef struct _GroupItem {
  // Chosen when the item is added; the methods below go by this value, not by the object's class,
  // to decide which messages the item gets.
  int obj_type;  // GCM_POINT ... GCM_GROUP
  OdcObject obj;
} GroupItem;

// The group's own fields inside the object record, as a reference, so assignments through it
// change the object itself.
static GroupPart& grp(OdcObject h) { return reinterpret_cast<GroupRec*>(OdcObjectAddress(h))->grp; }

// The items in slot order, entries without an object left out.
static std::vector<GroupItem> items(OdcObject self) {
  // The result is a separate list, so a loop over it is not upset when a message to an item
  // changes the table. It holds handles only: an item freed during such a loop would still be
  // listed. A group without a table gives an empty list.
  std::vector<GroupItem> out;
  tblHandle t = grp(self).itemTBL;
  if (!t) return out;
  tblPtr p;
  tblKey key;
  for (tblBoolean ok = tblFIRST(t, &p, &key); ok; ok = tblNEXT(t, &p, &key)) {
    const GroupItem& it = *static_cast<GroupItem*>(p);
    if (it.obj) out.push_back(it);
  }
  return out;
}

// The point is preset, so an object that leaves it untouched yields the origin.
static GeoPoint location(OdcObject point) {
  GeoPoint p = {0, 0, 0};
  OdcSendMsg(point, "location", OdcPtrArg(&p));
  return p;
}

// Evaluates at parameter u, where 0 and 1 give the two ends and 0.5 the point used as the middle
// in the duplicate test.
static GeoPoint curve_at(OdcObject curve, float u) {
  GeoPoint p = {0, 0, 0};
  OdcSendMsg(curve, "evaluate", OdcPtrArg(&u), OdcPtrArg(&p));
  return p;
}

// Compares axis by axis, not by distance: with t = 1 an offset of (0.9, 0.9, 0.9) passes although
// the points are about 1.56 apart. The limit is inclusive, so t = 0 still accepts identical
// coordinates.
static bool near_axes(const GeoPoint& a, const GeoPoint& b, float t) {
  return std::fabs(a.x - b.x) <= t && std::fabs(a.y - b.y) <= t && std::fabs(a.z - b.z) <= t;
}

// Neither the kind nor an earlier entry for the same object is checked here; adding an object
// twice leads to two add calls.
static void add_item(OdcObject self, OdcObject item, int kind) {
  GroupItem entry = {kind, item};
  qem_table_add(grp(self).itemTBL, &entry);
}

// The group owns its items: each is freed before the table that lists them. The superclass comes
// last because the group's fields live in the object it releases.
static ODC_METHOD(gr_free) {
  GroupPart& g = grp(self);
  if (g.itemTBL) {
    for (const GroupItem& it : items(self)) OdcSendMsg(it.obj, "free");
    tblFREE(&g.itemTBL);
  }
  if (g.name) utl_free(g.name);
  g.name = nullptr;
  return OdcSendSuper(self, GroupClass, "free");
}

// Looks up the kind itself. An object of kind 0 is not stored, yet the argument is returned either
// way, so the result does not tell whether it was added.
static ODC_METHOD(gr_add) {
  OdcObject item = static_cast<OdcObject>(a1);
  int kind = qem_item_kind(item);
  if (kind) add_item(self, item, kind);
  return a1;
}

// This and the next three skip the kind lookup and trust the caller. A wrong kind would later send
// the item messages meant for another class, such as "location" to a curve.
static ODC_METHOD(gr_add_point) {
  add_item(self, static_cast<OdcObject>(a1), GCM_POINT);
  return a1;
}
static ODC_METHOD(gr_add_curve) {
  add_item(self, static_cast<OdcObject>(a1), GCM_CURVE);
  return a1;
}
static ODC_METHOD(gr_add_surface) {
  add_item(self, static_cast<OdcObject>(a1), GCM_SURFACE);
  return a1;
}
static ODC_METHOD(gr_add_group) {
  add_item(self, static_cast<OdcObject>(a1), GCM_GROUP);
  return a1;
}

// Compares all pairs of the group's own points by squared distance, which orders them as the
// distance would. With points at x = 0, 5 and 6 the squares are 25, 36 and 1, so the last two are
// returned. Nested groups are not searched, and with fewer than two points the caller's pair stays
// as it was.
static ODC_METHOD(gr_nearest_points) {
  std::vector<GroupItem> all = items(self);
  std::vector<std::pair<OdcObject, GeoPoint>> pts;
  for (const GroupItem& it : all)
    if (it.obj_type == GCM_POINT) pts.push_back({it.obj, location(it.obj)});
  OdcObject* pair = OdcPtrResult<OdcObject>(a1);
  float best = 1.0e30f;
  for (std::size_t i = 0; i < pts.size(); ++i)
    for (std::size_t k = 0; k < pts.size(); ++k) {
      if (i == k) continue;
      const GeoPoint& a = pts[i].second;
      const GeoPoint& b = pts[k].second;
      const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
      const float d = dx * dx + dy * dy + dz * dz;
      // Strictly less, so among equal distances the first pair found is kept.
      if (d < best) {
        best = d;
        pair[0] = pts[i].first;
        pair[1] = pts[k].first;
      }
    }
  return self;
}

// Changes nothing: a group only prints the message.
static ODC_METHOD(gr_make_points_equal) {
  utl_echo("Ungroup before performing equivalence!\n");
  return self;
}

// Widens the caller's box, lows in box[0..2] and highs in box[3..5]. It must hold starting values,
// since these are compared and not reset; that also lets nested groups extend the same box. Only
// points count, so a curve bulging past them does not enlarge it.
static ODC_METHOD(gr_oct_tree_bnd_box) {
  float* box = OdcPtrResult<float>(a1);
  for (const GroupItem& it : items(self)) {
    if (it.obj_type == GCM_GROUP) {
      OdcSendMsg(it.obj, "octTreeBndBox", a1);
      continue;
    }
    if (it.obj_type != GCM_POINT) continue;
    const GeoPoint p = location(it.obj);
    const float c[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) {
      if (c[k] < box[k]) box[k] = c[k];
      if (c[k] > box[3 + k]) box[3 + k] = c[k];
    }
  }
  return self;
}

// Enters points and curves at their centroids and descends into nested groups; surfaces are passed
// over. The argument a2 is handed on unchanged.
static ODC_METHOD(gr_insert_in_oct_tree) {
  for (const GroupItem& it : items(self)) {
    if (it.obj_type == GCM_GROUP) {
      OdcSendMsg(it.obj, "insertInOctTree", a1, a2);
      continue;
    }
    if (it.obj_type != GCM_POINT && it.obj_type != GCM_CURVE) continue;
    // An item already marked is skipped, so a repeated call, or an item reached by two routes,
    // does not enter it twice. The mark is set only after the item has been handed to the tree.
    if (OdcSendMsg(it.obj, "isInOctTree")) continue;
    GeoPoint c = {0, 0, 0};
    OdcSendMsg(it.obj, "getCentroid", OdcPtrArg(&c));
    OdcSendMsg(static_cast<OdcObject>(a1), "addQemObj", it.obj, OdcPtrArg(&c), it.obj_type, a2);
    OdcSendMsg(it.obj, "setInOctTree");
  }
  return 0;
}

// Looks for a surface equal to the given patch, nested groups included, and stops at the first.
// The result is stored only on success. The tolerance is the given patch's own, not that of the
// candidate.
static ODC_METHOD(gr_duplicate_patch) {
  if (!OdcObjectAddress(static_cast<OdcObject>(a1))) return 0;
  OdcObject patch = static_cast<OdcObject>(a1);
  const QemPatchShape n = qem_patch_shape(patch);
  float tol = 0.0f;
  OdcSendMsg(patch, "tolerance", OdcPtrArg(&tol));
  for (const GroupItem& it : items(self)) {
    if (it.obj_type == GCM_GROUP) {
      if (OdcSendMsg(it.obj, "duplicatePatch", a1, a2)) return 1;
      continue;
    }
    // The class is compared first, so shapes are taken and compared only for patches of the same
    // class.
    if (it.obj_type != GCM_SURFACE || OdcObjectAddress(it.obj)->class_ != n.cls) continue;
    if (!qem_patch_duplicates(n, qem_patch_shape(it.obj), tol)) continue;
    *OdcPtrResult<OdcObject>(a2) = it.obj;
    return 1;
  }
  return 0;
}

// Tests run from coarse to fine: middle point, then end points, then points along the curve.
// Nested groups repeat the search with the same arguments, and the first match ends it.
static ODC_METHOD(gr_duplicate_curve) {
  if (!OdcObjectAddress(static_cast<OdcObject>(a1))) return 0;
  OdcObject curve = static_cast<OdcObject>(a1);
  const float tol = *OdcPtrResult<float>(a2);
  const GeoPoint mid = curve_at(curve, 0.5f);
  const GeoPoint ends[2] = {curve_at(curve, 0.0f), curve_at(curve, 1.0f)};
  for (const GroupItem& it : items(self)) {
    if (it.obj_type == GCM_GROUP) {
      if (OdcSendMsg(it.obj, "duplicateCurve", a1, a2, a3)) return 1;
      continue;
    }
    if (it.obj_type != GCM_CURVE) continue;
    const GeoPoint m = curve_at(it.obj, 0.5f);
    // Strict, so a tolerance of 0 matches nothing, not even an identical curve. Written as a
    // negation, it also rejects a distance that is not a number.
    if (!(GeoDist(&m, &mid) < tol)) continue;
    const GeoPoint cur[2] = {curve_at(it.obj, 0.0f), curve_at(it.obj, 1.0f)};
    // Filled by the end point test and passed on to the curve comparison, so these two must stay
    // in this order.
    int dir = 0;
    if (!TestEndPoints(ends, cur, &dir)) continue;
    if (!TestCurvePoints(curve, it.obj, dir)) continue;
    *OdcPtrResult<OdcObject>(a3) = it.obj;
    return 1;
  }
  return 0;
}

// Takes the first entry for the object out of the table without freeing the object, which from
// then on is no longer released with the group. The receiver is returned even when nothing
// matched.
static ODC_METHOD(gr_delete) {
  tblHandle t = grp(self).itemTBL;
  tblPtr p;
  tblKey key;
  for (tblBoolean ok = tblFIRST(t, &p, &key); ok; ok = tblNEXT(t, &p, &key))
    if (static_cast<GroupItem*>(p)->obj == static_cast<OdcObject>(a1)) {
      // The loop must end here, as stepping on would start from the entry just deleted.
      tblDELETE(t, key);
      break;
    }
  return self;
}

// Joins the boxes of all items, nested groups through their own answer. An empty group leaves the
// caller's values untouched.
static ODC_METHOD(gr_max_and_min) {
  GeoPoint* mx = OdcPtrResult<GeoPoint>(a1);
  GeoPoint* mn = OdcPtrResult<GeoPoint>(a2);
  bool first = true;
  for (const GroupItem& it : items(self)) {
    GeoPoint imx = {0, 0, 0}, imn = {0, 0, 0};
    OdcSendMsg(it.obj, "maxAndMin", OdcPtrArg(&imx), OdcPtrArg(&imn));
    // The first box is copied rather than merged, so whatever the caller's points held before
    // cannot widen the result.
    if (first) {
      *mx = imx;
      *mn = imn;
      first = false;
      continue;
    }
    mx->x = std::fmax(mx->x, imx.x), mx->y = std::fmax(mx->y, imx.y), mx->z = std::fmax(mx->z, imx.z);
    mn->x = std::fmin(mn->x, imn.x), mn->y = std::fmin(mn->y, imn.y), mn->z = std::fmin(mn->z, imn.z);
  }
  return self;
}

// The smallest surface tolerance, but at most 0.01: surfaces with 0.02 and 0.004 give 0.004, one
// with 0.02 alone gives 0.01. Nested groups are not asked.
static ODC_METHOD(gr_tolerance) {
  float tol = 0.01f;
  for (const GroupItem& it : items(self)) {
    if (it.obj_type != GCM_SURFACE) continue;
    // Preset to the current minimum, so a surface that stores nothing does not alter the result.
    float t = tol;
    OdcSendMsg(it.obj, "tolerance", OdcPtrArg(&t));
    if (t < tol) tol = t;
  }
  *OdcPtrResult<float>(a1) = tol;
  return self;
}

static ODC_METHOD(gr_item_list) {
  std::vector<GroupItem> all = items(self);
  // One entry more than there are items, and zeroed, so the list ends with a null handle and an
  // empty group gives just that. The group keeps no pointer to the list; it is the caller's to
  // release.
  auto* list = static_cast<OdcObject*>(utl_calloc(unsigned(all.size() + 1), sizeof(OdcObject)));
  for (std::size_t i = 0; i < all.size(); ++i) list[i] = all[i].obj;
  return OdcPtrArg(list);
}

static ODC_METHOD(gr_display) {
  for (const GroupItem& it : items(self)) OdcSendMsg(it.obj, "display", a1, a2, a3, a4);
  return self;
}

// Writes the items between a start and an end line, so nested groups come out as nested blocks.
static ODC_METHOD(gr_script) {
  FILE* fd = OdcPtrResult<FILE>(a1);
  const char* name = grp(self).name;
  if (name && *name)
    std::fprintf(fd, "group start %s\n", name);
  else
    std::fputs("group start\n", fd);
  for (const GroupItem& it : items(self)) OdcSendMsg(it.obj, "script", a1);
  std::fputs("group end\n", fd);
  // The stream's error flag persists, so a failure during any item's output is still seen here.
  return std::ferror(fd) ? 0 : self;
}

// Sets up a fresh object as an empty group whose table grows by grow.
static OdcObject init_group(OdcObject h, int grow) {
  GroupPart& g = grp(h);
  // Clears the whole part first; in a duplicate this also drops whatever the superclass left in
  // these fields. Calling this on a group in use would lose its table and name without releasing
  // them.
  g = GroupPart{};
  tblINIT(&g.itemTBL, int(sizeof(GroupItem)), grow);
  // The identifier is the object's own handle, so a copy gets a different one from its source.
  g.grp_id = int(h);
  return h;
}

// A deep copy: each item is duplicated under its own name and keeps its kind. The copy refers to
// the same enclosing group, but is not added to that group's table here.
static ODC_METHOD(gr_duplicate) {
  OdcObject copy = init_group(OdcObject(OdcSendSuper(self, GroupClass, "duplicate", a1)), 100);
  grp(copy).group = grp(self).group;
  for (const GroupItem& it : items(self)) {
    OdcReturnVal nm = OdcSendMsg(it.obj, "name");
    OdcObject dup = static_cast<OdcObject>(OdcSendMsg(it.obj, "duplicate", nm));
    // An item that returns no duplicate is left out, so the copy can hold fewer items.
    if (dup) add_item(copy, dup, it.obj_type);
  }
  return copy;
}

static ODC_METHOD(gr_translate) {
  for (const GroupItem& it : items(self)) OdcSendMsg(it.obj, "translate", a1);
  return self;
}

static ODC_METHOD(gr_rotate_axis) {
  for (const GroupItem& it : items(self)) OdcSendMsg(it.obj, "rotateAxis", a1, a2);
  return self;
}

// The caller's flag can only be cleared here. Each item works on its own copy of it, so an item
// that sets its flag to 1 cannot hide that an earlier one moved.
static ODC_METHOD(gr_mirror) {
  int* caller = OdcPtrResult<int>(a3);
  for (const GroupItem& it : items(self)) {
    int flag = *caller;
    OdcSendMsg(it.obj, "mirror", a1, a2, OdcPtrArg(&flag));
    if (!flag) *caller = 0;
  }
  return self;
}

// Adds to the caller's counter without resetting it, so nested groups can count into the same
// variable. Kind 0 means everything except groups: two points plus a nested group with one curve
// make 3 objects, the group itself not counted.
static void count_into(OdcObject self, const char* sel, int* n, int kind) {
  std::vector<GroupItem> all = items(self);
  for (const GroupItem& it : all)
    if (it.obj_type == GCM_GROUP) OdcSendMsg(it.obj, sel, OdcPtrArg(n));
  for (const GroupItem& it : all)
    if (kind ? it.obj_type == kind : it.obj_type != GCM_GROUP) ++*n;
}

static ODC_METHOD(gr_number_of_objects) {
  count_into(self, "numberOfObjects", OdcPtrResult<int>(a1), 0);
  return self;
}
static ODC_METHOD(gr_number_of_surfaces) {
  count_into(self, "numberOfSurfaces", OdcPtrResult<int>(a1), GCM_SURFACE);
  return self;
}
static ODC_METHOD(gr_number_of_curves) {
  count_into(self, "numberOfCurves", OdcPtrResult<int>(a1), GCM_CURVE);
  return self;
}
static ODC_METHOD(gr_number_of_points) {
  count_into(self, "numberOfPoints", OdcPtrResult<int>(a1), GCM_POINT);
  return self;
}

// Sorts surfaces into exterior and interior lists, appending at the caller's counts. Both arrays
// must have room for all surfaces, since no limit is passed. The group's own surfaces are listed
// before those of nested groups.
static ODC_METHOD(gr_add_surface_to_red) {
  int* n_ext = OdcPtrResult<int>(a1);
  OdcObject* ext = OdcPtrResult<OdcObject>(a2);
  int* n_int = OdcPtrResult<int>(a3);
  OdcObject* inter = OdcPtrResult<OdcObject>(a4);
  std::vector<GroupItem> all = items(self);
  for (const GroupItem& it : all) {
    if (it.obj_type != GCM_SURFACE) continue;
    if (OdcSendMsg(it.obj, "getInteriorFlag") == 0)
      ext[(*n_ext)++] = it.obj;
    else
      inter[(*n_int)++] = it.obj;
  }
  for (const GroupItem& it : all)
    if (it.obj_type == GCM_GROUP) OdcSendMsg(it.obj, "addSurfaceToRED", a1, a2, a3, a4);
  return 1;
}

// Every item is tried, because the nearest hit along the ray is wanted and table order says
// nothing about it. The ray parameter is stored only on a hit.
static ODC_METHOD(gr_hit_test) {
  int hit = 0;
  float best = 0.0f;
  for (const GroupItem& it : items(self)) {
    float t = 0.0f;
    if (!OdcSendMsg(it.obj, "hitTest", a1, OdcPtrArg(&t))) continue;
    if (!hit || t < best) best = t;
    hit = 1;
  }
  if (hit) *OdcPtrResult<float>(a2) = best;
  return hit;
}

// The model's centroid pick reaches groups too: 1 when the centroid of any
// item is hit, with the smallest ray parameter of those hits.
static ODC_METHOD(gr_hit_centroid) {
  int hit = 0;
  float best = 0.0f;
  for (const GroupItem& it : items(self)) {
    float t = 0.0f;
    if (!OdcSendMsg(it.obj, "hitCentroid", a1, OdcPtrArg(&t))) continue;
    if (!hit || t < best) best = t;
    hit = 1;
  }
  if (hit) *OdcPtrResult<float>(a2) = best;
  return hit;
}

// All items must lie in the box; the first that does not ends the test. An empty group therefore
// counts as inside.
static ODC_METHOD(gr_hit_box) {
  for (const GroupItem& it : items(self))
    if (!OdcSendMsg(it.obj, "hitBox", a1, a2)) return 0;
  return 1;
}

// Finds a curve between two positions, in either direction, looking in nested groups too. The
// allowance is a thousandth of their distance, so positions 50 apart accept offsets up to 0.05 per
// axis. Equal positions give an allowance of 0 and need exact coordinates.
static ODC_METHOD(gr_joining_curve) {
  const GeoPoint c0 = *OdcPtrResult<GeoPoint>(a1), c1 = *OdcPtrResult<GeoPoint>(a2);
  const float t = GeoDist(&c0, &c1) / 1000.0f;
  for (const GroupItem& it : items(self)) {
    if (it.obj_type == GCM_GROUP) {
      if (OdcSendMsg(it.obj, "joiningCurve", a1, a2, a3)) return 1;
      continue;
    }
    if (it.obj_type != GCM_CURVE) continue;
    const GeoPoint s = curve_at(it.obj, 0.0f), e = curve_at(it.obj, 1.0f);
    if ((near_axes(s, c0, t) && near_axes(e, c1, t)) || (near_axes(s, c1, t) && near_axes(e, c0, t))) {
      *OdcPtrResult<OdcObject>(a3) = it.obj;
      return 1;
    }
  }
  return 0;
}

// Finds the group's own points at the start and end of a curve, within a thousandth of the
// distance between its ends. Each is stored as soon as it is found, so one output may be set even
// when the result is 0.
static ODC_METHOD(gr_end_points) {
  if (!OdcObjectAddress(static_cast<OdcObject>(a1))) return 0;
  OdcObject curve = static_cast<OdcObject>(a1);
  const GeoPoint s = curve_at(curve, 0.0f), e = curve_at(curve, 1.0f);
  const float t = GeoDist(&s, &e) / 1000.0f;
  bool f0 = false, f1 = false;
  for (const GroupItem& it : items(self)) {
    if (it.obj_type != GCM_POINT) continue;
    const GeoPoint p = location(it.obj);
    // The two tests are independent, so on a closed curve one point can serve as both ends. Once
    // an end is found, later points do not replace it.
    if (!f0 && near_axes(p, s, t)) *OdcPtrResult<OdcObject>(a2) = it.obj, f0 = true;
    if (!f1 && near_axes(p, e, t)) *OdcPtrResult<OdcObject>(a3) = it.obj, f1 = true;
    if (f0 && f1) return 1;
  }
  return 0;
}

// Records the enclosing group only; neither that group's table nor this one's is changed.
static ODC_METHOD(gr_set_group) {
  grp(self).group = static_cast<OdcObject>(a1);
  return self;
}
static ODC_METHOD(gr_get_group) { return grp(self).group; }
// The group's own text, not a copy: it becomes invalid with the next "setName" or "free".
static ODC_METHOD(gr_name) { return OdcPtrArg(grp(self).name); }
static ODC_METHOD(gr_set_name) {
  GroupPart& g = grp(self);
  // Copied before the old text is released, so passing the group's own name back in works.
  char* copy = qem_copy_name(OdcPtrResult<const char>(a1));
  if (g.name) utl_free(g.name);
  g.name = copy;
  return self;
}

// The array holds 100 records at first and doubles whenever it is full, so
// that filling it with n records copies O(n) bytes.
static bool qem_desc_full(int count) {
  // Capacity is not stored but derived from the count: 100, 200, 400 and so on. A count of 200 is
  // full; 150 lies below 200 and is not. This holds only if the array was grown here, one record
  // at a time.
  long long room = 100;
  while (room < count) room *= 2;
  return room == count;
}

// Returns the slot for record number count, and the caller raises the count afterwards. The
// pointer holds only until the same array grows again, since growing may move it.
void* qem_desc_grow(void** array, int count, unsigned record_size) {
  // A count of 0 starts afresh, so an array still there from earlier use is released rather than
  // continued.
  if (count == 0 || !*array) {
    if (*array) utl_free(*array);
    *array = utl_calloc(100, record_size);
  } else if (qem_desc_full(count)) {
    *array = utl_realloc(*array, unsigned(2 * count) * record_size);
    // The added half is cleared so that new records start zeroed like the first 100. At a count of
    // 100 the array grows to 200 and records 100 to 199 are cleared.
    std::memset(static_cast<char*>(*array) + std::size_t(count) * record_size, 0,
                std::size_t(count) * record_size);
  }
  return static_cast<char*>(*array) + std::size_t(count) * record_size;
}

// Appends a record for the group and one for each item to the shared description. Items get the id
// passed in, which ties them to this group.
static ODC_METHOD(gr_xdr_write) {
  auto* d = OdcPtrResult<Qem_ClassDesc_>(a1);
  const int id = int(a2);
  const GroupPart& g = grp(self);
  auto* gr = static_cast<QemGroupClass_*>(
      qem_desc_grow(reinterpret_cast<void**>(&d->groups), d->num_groups, sizeof(QemGroupClass_)));
  if (g.name) {
    qem_rec_name(gr->name, g.name);
  } else {
    char buf[QEM_REC_NAME];
    std::snprintf(buf, sizeof(buf), "Group_%d", id);
    qem_rec_name(gr->name, buf);
  }
  // The enclosing group is written as a plain handle number, which "xDR_Read" turns back into a
  // handle.
  gr->group = int(g.group);
  gr->grp_id = g.grp_id;
  // Counted before the items are written, as a nested group appends to the same array and would
  // otherwise take this slot. That may also move the array, so gr must not be used after this
  // point.
  d->num_groups++;
  for (const GroupItem& it : items(self)) {
    switch (it.obj_type) {
      case GCM_POINT: {
        void* r = qem_desc_grow(reinterpret_cast<void**>(&d->points), d->num_points,
                                sizeof(QemPointClass_));
        OdcSendMsg(it.obj, "xDR_Write", OdcPtrArg(r), id);
        d->num_points++;
        break;
      }
      case GCM_CURVE: {
        void* r = qem_desc_grow(reinterpret_cast<void**>(&d->curves), d->num_curves,
                                sizeof(QemCurveClass_));
        OdcSendMsg(it.obj, "xDR_Write", OdcPtrArg(r), id);
        d->num_curves++;
        break;
      }
      case GCM_SURFACE: {
        void* r = qem_desc_grow(reinterpret_cast<void**>(&d->patches), d->num_patches,
                                sizeof(QemPatchClass_));
        OdcSendMsg(it.obj, "xDR_Write", OdcPtrArg(r), id);
        d->num_patches++;
        break;
      }
      // A nested group receives the whole description rather than a record, and its own handle as
      // the id for its items.
      case GCM_GROUP: OdcSendMsg(it.obj, "xDR_Write", a1, it.obj); break;
    }
  }
  return self;
}

// Reports exterior surfaces in pass 0 and interior ones in pass 1, so the caller runs both to
// cover all. A nested group that fails ends the output at once.
static ODC_METHOD(gr_print_fsys_file) {
  FILE* fd = OdcPtrResult<FILE>(a1);
  int* first = OdcPtrResult<int>(a3);
  const int pass = int(a4);
  for (const GroupItem& it : items(self)) {
    if (it.obj_type == GCM_GROUP) {
      if (!OdcSendMsg(it.obj, "printFSYSFile", a1, a2, a3, a4)) return 0;
      continue;
    }
    if (it.obj_type != GCM_SURFACE) continue;
    const bool interior = OdcSendMsg(it.obj, "getInteriorFlag") != 0;
    if (pass == 0 && !interior) {
      // The very first exterior surface is reported with 0 in place of a2. The flag belongs to the
      // caller and is handed to nested groups, so this happens once over the whole tree.
      if (*first) {
        *first = 0;
        OdcSendMsg(it.obj, "report", a1, 0);
      } else {
        OdcSendMsg(it.obj, "report", a1, a2);
      }
    } else if (pass == 1 && interior) {
      OdcSendMsg(it.obj, "report", a1, a2);
    }
  }
  return std::ferror(fd) ? 0 : self;
}

// Shared by "new" and "xDR_Read", so both start from the same empty state.
static OdcObject new_group(OdcObject factory) {
  return init_group(OdcObject(OdcSendSuper(factory, &_GroupClassRec, "new")), 10);
}

static ODC_METHOD(gr_factory_new) { return new_group(self); }

// Restores the name and enclosing group of a record; items are not added here. The identifier
// stays that of the new object, not the recorded one.
static ODC_METHOD(gr_factory_xdr_read) {
  const auto* r = OdcPtrResult<const QemGroupClass_>(a1);
  OdcObject h = new_group(self);
  // One character longer than the record's field and zeroed, so the text is terminated even when
  // the name fills the field.
  char name[QEM_REC_NAME + 1] = {};
  std::memcpy(name, r->name, QEM_REC_NAME);
  grp(h).name = qem_copy_name(name);
  grp(h).group = static_cast<OdcObject>(r->group);
  return h;
}

// Declared here so that the selector table below can refer to them.
ODC_METHOD(qem_group_sweep);
ODC_METHOD(qem_group_sweep_axis);

// Maps message names to handlers. A method can be reached by message only through its row here,
// and the text must match what senders use, capitals included.
static const OdcSelEntry gr_selectors[] = {
    {"free", gr_free},
    {"add", gr_add},
    {"addPoint", gr_add_point},
    {"addCurve", gr_add_curve},
    {"addSurface", gr_add_surface},
    {"addGroup", gr_add_group},
    {"nearestPoints", gr_nearest_points},
    {"makePointsEqual", gr_make_points_equal},
    {"octTreeBndBox", gr_oct_tree_bnd_box},
    {"insertInOctTree", gr_insert_in_oct_tree},
    {"duplicatePatch", gr_duplicate_patch},
    {"duplicateCurve", gr_duplicate_curve},
    {"delete", gr_delete},
    {"maxAndMin", gr_max_and_min},
    {"tolerance", gr_tolerance},
    {"itemList", gr_item_list},
    {"display", gr_display},
    {"script", gr_script},
    {"duplicate", gr_duplicate},
    {"translate", gr_translate},
    {"rotateAxis", gr_rotate_axis},
    {"mirror", gr_mirror},
    {"numberOfObjects", gr_number_of_objects},
    {"numberOfSurfaces", gr_number_of_surfaces},
    {"numberOfCurves", gr_number_of_curves},
    {"numberOfPoints", gr_number_of_points},
    {"addSurfaceToRED", gr_add_surface_to_red},
    {"hitTest", gr_hit_test},
    {"hitCentroid", gr_hit_centroid},
    {"hitBox", gr_hit_box},
    {"joiningCurve", gr_joining_curve},
    {"endPoints", gr_end_points},
    {"setGroup", gr_set_group},
    {"getGroup", gr_get_group},
    {"name", gr_name},
    {"setName", gr_set_name},
    {"xDR_Write", gr_xdr_write},
    {"printFSYSFile", gr_print_fsys_file},
    {"sweep", qem_group_sweep},
    {"sweepAxis", qem_group_sweep_axis},
};

// Each offset is that of the part within the record plus that of the field within the part, so
// reordering fields needs no change here.
static const OdcInstItem gr_items[] = {
    {"name", int(offsetof(GroupRec, grp) + offsetof(GroupPart, name))},
    {"itemTBL", int(offsetof(GroupRec, grp) + offsetof(GroupPart, itemTBL))},
    {"group", int(offsetof(GroupRec, grp) + offsetof(GroupPart, group))},
    {"grp_id", int(offsetof(GroupRec, grp) + offsetof(GroupPart, grp_id))},
};

static const OdcSelEntry gr_factory_selectors[] = {{"new", gr_factory_new},
                                                   {"xDR_Read", gr_factory_xdr_read}};

// The class that answers "new" and "xDR_Read". Its own record is a bare object; the size of a
// group comes from the class record below.
OdcClassRec _GroupClassRec = {&_OdcObjectClassRec, &_OdcObjectClassRec, "Group Factory",
                              sizeof(OdcObjectRec), gr_factory_selectors,
                              unsigned(std::size(gr_factory_selectors)), 0, 0, nullptr};

// Table lengths are taken from the arrays, so adding a row needs no separate count.
OdcClassRec GroupClassRec = {&_GroupClassRec, &OdcObjectClassRec, "Group", sizeof(GroupRec),
                             gr_selectors, unsigned(std::size(gr_selectors)), 0,
                             unsigned(std::size(gr_items)), gr_items};

// The methods pass this to OdcSendSuper to name the class whose superclass should answer.
OdcClassRec* GroupClass = &GroupClassRec;
