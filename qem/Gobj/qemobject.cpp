// The QemObject class: naming, adding, group ids, and the model's matching
// and proximity questions.
#include "qem/Gobj/qemobject.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "qem/Gobj/line.h"
#include "qem/Gobj/octtree.h"
#include "qem/Gobj/patch.h"
#include "qem/Gobj/qemconstruct.h"
#include "qem/Gobj/qemdupindex.h"
#include "qem/Main/qemselect.h"
#include "qem/Gobj/qemfile.h"

// Answers the messages of a model that holds points, curves, surfaces and groups. Typed adds enter
// the item's name in the hash table, then pass the item to the container superclass, whose item
// table is the record of what the model holds. Duplicate questions go through a spatial index
// built at the first query, extended by adds and rebuilt once it no longer fits the table or the
// tolerance. Most other questions walk a copy of the item table, and several pass themselves on to
// nested groups. While model_from_file is nonzero, duplicate tests answer 0 and adds mark an
// existing index stale. The factory's "new" sets up the names, buffers and tree that the other
// handlers rely on.
int model_from_file = 0;

static QemObjectRec* rec(OdcObject h) {
  return reinterpret_cast<QemObjectRec*>(OdcObjectAddress(h));
}
static QemObjectPart& qem(OdcObject h) { return rec(h)->qem; }

// The items directly in the model, in table order (with their keys).
static std::vector<gcmItem> model_items(OdcObject self, std::vector<tblKey>* keys = nullptr) {
  // The records are copied, so a caller may send messages that add or delete items while it loops;
  // the copy does not show those changes.
  std::vector<gcmItem> out;
  tblHandle t = rec(self)->gcm.itemTBL;
  tblPtr p;
  tblKey key;
  for (tblBoolean ok = tblFIRST(t, &p, &key); ok; ok = tblNEXT(t, &p, &key)) {
    out.push_back(*static_cast<gcmItem*>(p));
    // Keys are appended in step with the items, so for a vector passed in empty keys[i] belongs to
    // out[i].
    if (keys) keys->push_back(key);
  }
  return out;
}

static GeoPoint location(OdcObject point) {
  GeoPoint p = {0, 0, 0};
  OdcSendMsg(point, "location", OdcPtrArg(&p));
  return p;
}

// The parameter travels by address, as does the result. Callers here take 0 as the start, 0.5 as
// the middle and 1 as the end of a curve.
static GeoPoint curve_at(OdcObject curve, float u) {
  GeoPoint p = {0, 0, 0};
  OdcSendMsg(curve, "evaluate", OdcPtrArg(&u), OdcPtrArg(&p));
  return p;
}

static const char* item_name(OdcObject obj) {
  return reinterpret_cast<const char*>(OdcSendMsg(obj, "name"));
}

// A box test, not a distance: each axis may differ by up to t inclusive, so points about 1.7 t
// apart along a diagonal still pass. A NaN coordinate fails.
static bool near_axes(const GeoPoint& a, const GeoPoint& b, float t) {
  return std::fabs(a.x - b.x) <= t && std::fabs(a.y - b.y) <= t && std::fabs(a.z - b.z) <= t;
}

// Squared, to spare the root in pair loops; compare it with a squared tolerance, or take the root
// once at the end.
static float dist2(const GeoPoint& a, const GeoPoint& b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// ------------------------------------------------------------ plain tests

int TestEndPoints(const GeoPoint test_points[2], const GeoPoint cur_points[2], int* direction) {
  // The tolerance is a thousandth of the distance between the test points: for points 5 apart,
  // each end must lie closer than 0.005. The comparisons are strict, so two equal test points give
  // 0 and match nothing.
  const float t = GeoDist(&test_points[0], &test_points[1]) / 1000.0f;
  // The same order is tried first, then the reversed one; direction is written only on a match.
  if (t > GeoDist(&test_points[0], &cur_points[0]) && t > GeoDist(&test_points[1], &cur_points[1])) {
    *direction = 0;
    return 1;
  }
  if (t > GeoDist(&test_points[0], &cur_points[1]) && t > GeoDist(&test_points[1], &cur_points[0])) {
    *direction = 1;
    return 1;
  }
  return 0;
}

// Compares the curves at 21 equally spaced parameters. With direction 1 the existing curve is read
// backwards: i = 3 pairs 0.15 on the new curve with 0.85 on the existing one. Points are compared
// at equal parameters, so the same path traced at another pace can fail.
int TestCurvePoints(OdcObject new_curve, OdcObject existing_curve, int direction) {
  const GeoPoint n0 = curve_at(new_curve, 0.0f), n1 = curve_at(new_curve, 1.0f);
  const float t = GeoDist(&n0, &n1) / 1000.0f;
  for (int i = 0; i <= 20; ++i) {
    const GeoPoint a = curve_at(new_curve, float(i) / 20.0f);
    const GeoPoint b = curve_at(existing_curve, float(direction ? 20 - i : i) / 20.0f);
    // Inclusive, unlike TestEndPoints: with a tolerance of 0, samples that coincide exactly still
    // pass.
    if (GeoDist(&a, &b) > t) return 0;
  }
  return 1;
}

// ------------------------------------------------------------ naming

static char name_buffer[132];

// Prefix "A", part "Point" and counter 7 give "A_Point_7" and leave the counter at 8; an empty
// prefix gives "Point_7". Both texts must be non-null. The result lies in the one shared buffer,
// so the next call overwrites it, and text beyond 131 characters is cut off. The name table is not
// consulted: distinct names rest on the counter alone.
static const char* unique_name(const char* prefix, const char* part, int* counter) {
  std::snprintf(name_buffer, sizeof(name_buffer), "%s%s%s%s%d", prefix, *prefix ? "_" : "", part,
                *part ? "_" : "", *counter);
  (*counter)++;
  return name_buffer;
}

// Asking uses up a number, whether or not the caller then gives the name to an item.
static ODC_METHOD(qo_unique_point_name) {
  QemObjectPart& q = qem(self);
  return OdcPtrArg(unique_name(q.name_prefix, q.point_name, &q.cur_point));
}
static ODC_METHOD(qo_unique_curve_name) {
  QemObjectPart& q = qem(self);
  return OdcPtrArg(unique_name(q.name_prefix, q.curve_name, &q.cur_curve));
}
static ODC_METHOD(qo_unique_surface_name) {
  QemObjectPart& q = qem(self);
  return OdcPtrArg(unique_name(q.name_prefix, q.surface_name, &q.cur_surface));
}

// A null text is stored as an empty string, which unique_name needs since it reads the first
// character. The old text is freed before the copy is made, so text must not point into the field
// being replaced.
static void replace_text(char** field, const char* text) {
  if (*field) utl_free(*field);
  *field = qem_copy_name(text ? text : "");
}

static ODC_METHOD(qo_set_name_prefix) {
  replace_text(&qem(self).name_prefix, OdcPtrResult<const char>(a1));
  return self;
}

static ODC_METHOD(qo_set_item_name) {
  QemObjectPart& q = qem(self);
  // The selector a1 is 1 for points, 2 for curves and 3 for surfaces; other values change nothing.
  char** field = a1 == 1 ? &q.point_name : a1 == 2 ? &q.curve_name : a1 == 3 ? &q.surface_name
                                                                             : nullptr;
  if (field) replace_text(field, OdcPtrResult<const char>(a2));
  return self;
}

// Sets the number that the next generated name will carry: after a2 = 10 the next one ends in 10,
// then 11. The kinds are numbered as in qo_set_item_name.
static ODC_METHOD(qo_set_item_number) {
  QemObjectPart& q = qem(self);
  int* counter = a1 == 1 ? &q.cur_point : a1 == 2 ? &q.cur_curve : a1 == 3 ? &q.cur_surface
                                                                           : nullptr;
  if (counter) *counter = int(a2);
  return self;
}

static ODC_METHOD(qo_set_version) {
  qem(self).version = int(a1);
  return self;
}

// ------------------------------------------------------------ adding

static void enter_name(OdcObject self, OdcObject item) {
  // An item whose name is already in the table takes over that entry, so getObject then finds the
  // newer one.
  HashObject(qem(self).hash_tbl, item_name(item), item);
}

static void note_added(OdcObject self, tblKey key, OdcObject obj, int kind);

// The container's add, with the duplicate index told of the new item.
static OdcReturnVal super_add(OdcObject self, const char* sel, OdcArg a1, int kind) {
  // The key has to be read before the send, because the superclass's add uses it up; note_added
  // then files the item in the index under that same key.
  const tblKey key = qem_table_next_key(rec(self)->gcm.itemTBL);
  const OdcReturnVal r = OdcSendSuper(self, QemObjectClass, sel, a1);
  // A refused add is not reported, since the index must count only items that are in the table.
  if (r) note_added(self, key, OdcObject(a1), kind);
  return r;
}

// The general add works out the kind from the object itself. It neither enters a name nor asks for
// duplicates, unlike the typed adds below.
static ODC_METHOD(qo_add) {
  qem(self).boundingbox_set = 0;
  return super_add(self, "add", a1, qem_item_kind(OdcObject(a1)));
}

static ODC_METHOD(qo_add_point) {
  if (!a1) return 0;  // no object to ask
  // The bounding box is measured from points, so a new point makes the next "octTreeBndBox"
  // measure again.
  qem(self).boundingbox_set = 0;
  enter_name(self, OdcObject(a1));
  return super_add(self, "addPoint", a1, GCM_POINT);
}

static ODC_METHOD(qo_add_curve) {
  if (!a1) return 0;  // no object to ask
  float tol = 0.0f;
  OdcSendMsg(OdcObject(a1), "tolerance", OdcPtrArg(&tol));
  OdcObject dup = 0;
  // Asked before the name is entered, so a refused curve cannot take over the name entry of one
  // already held. The curve is not freed on refusal and stays with the caller; the handle of its
  // match is dropped.
  if (OdcSendMsg(self, "duplicateCurve", a1, OdcPtrArg(&tol), OdcPtrArg(&dup))) return 0;
  enter_name(self, OdcObject(a1));
  return super_add(self, "addCurve", a1, GCM_CURVE);
}

// No duplicate test is made here; a caller that wants one sends "duplicatePatch" first.
static ODC_METHOD(qo_add_surface) {
  if (!a1) return 0;  // no object to ask
  enter_name(self, OdcObject(a1));
  return super_add(self, "addSurface", a1, GCM_SURFACE);
}

static ODC_METHOD(qo_add_group) {
  QemObjectPart& q = qem(self);
  // The id list grows by one record per group. Ids are not checked for repeats, and qo_get_group
  // returns the earliest group with the id.
  q.grp_id = static_cast<_Grp*>(utl_realloc(q.grp_id, unsigned(q.num_grp + 1) * unsigned(sizeof(_Grp))));
  q.grp_id[q.num_grp++] = {int(a2), OdcObject(a1)};
  return super_add(self, "addGroup", a1, GCM_GROUP);
}

static ODC_METHOD(qo_get_group) {
  const QemObjectPart& q = qem(self);
  for (int i = 0; i < q.num_grp; ++i)
    if (q.grp_id[i].id == int(a1)) return q.grp_id[i].obj;
  // An unknown id gives the model itself rather than 0, so a caller must compare the answer with
  // the model to notice a miss.
  return self;
}

static ODC_METHOD(qo_add_unique_point) {
  if (!a1) return 0;  // no object to ask
  const GeoPoint p = location(OdcObject(a1));
  // Only points directly in the model are compared, not those inside groups. The test is strict,
  // so with a tolerance of 0 even a coinciding point is added.
  const double tol = qem(self).add_tol;
  for (const gcmItem& it : model_items(self)) {
    if (it.obj_type != GCM_POINT) continue;
    const GeoPoint q = location(it.obj);
    if (double(GeoDist(&p, &q)) < tol) return 0;
  }
  qo_add_point(self, msg, a1, 0, 0, 0, 0, 0);
  return 1;
}

static ODC_METHOD(qo_set_add_tol) {
  // a double by value arrives in one word (its bit pattern)
  double d;
  static_assert(sizeof(OdcArg) >= sizeof(double));
  // The bytes are copied because a cast would convert the word's integer value to a double instead
  // of restoring the number it encodes.
  std::memcpy(&d, &a1, sizeof(double));
  qem(self).add_tol = d;
  return self;
}

static ODC_METHOD(qo_get_object) {
  return FetchObject(qem(self).hash_tbl, OdcPtrResult<const char>(a1));
}

// A group counts as one item of its own kind; what it holds is not counted.
static int count_kind(OdcObject self, int kind) {
  int n = 0;
  for (const gcmItem& it : model_items(self)) n += it.obj_type == kind;
  return n;
}

static ODC_METHOD(qo_number_of_surfaces) {
  *OdcPtrResult<int>(a1) = count_kind(self, GCM_SURFACE);
  return self;
}
static ODC_METHOD(qo_number_of_curves) {
  *OdcPtrResult<int>(a1) = count_kind(self, GCM_CURVE);
  return self;
}
static ODC_METHOD(qo_number_of_points) {
  *OdcPtrResult<int>(a1) = count_kind(self, GCM_POINT);
  return self;
}

static ODC_METHOD(qo_set_display_type) {
  qem(self).dsp_type = long(a1);
  return self;
}
static ODC_METHOD(qo_get_display_type) { return OdcReturnVal(qem(self).dsp_type); }
// The stored display type is put in front, so the caller's first argument reaches the superclass
// as the second.
static ODC_METHOD(qo_display) {
  return OdcSendSuper(self, QemObjectClass, "display", OdcArg(qem(self).dsp_type), a1);
}
// The mode and the current material set below are read together by iges_rule when a new patch lies
// on an existing one.
static ODC_METHOD(qo_set_iges_mode) {
  qem(self).iges_mode = int(a1);
  return self;
}
static ODC_METHOD(qo_set_cur_material) {
  qem(self).cur_material = int(a1);
  return self;
}

// ------------------------------------------------------------ matching

static OdcObject duplicate_point(OdcObject self, const GeoPoint& p, float tol) {
  // The first point closer than tol in table order wins, even if a later one is nearer. Points
  // inside groups are not looked at.
  for (const gcmItem& it : model_items(self)) {
    if (it.obj_type != GCM_POINT) continue;
    const GeoPoint q = location(it.obj);
    if (GeoDist(&p, &q) < tol) return it.obj;
  }
  return 0;
}

static ODC_METHOD(qo_duplicate_point) {
  OdcObject d = duplicate_point(self, *OdcPtrResult<GeoPoint>(a1), *OdcPtrResult<float>(a2));
  // On a miss the caller's a3 is left untouched.
  if (!d) return 0;
  *OdcPtrResult<OdcObject>(a3) = d;
  return 1;
}

// ---- the walk of the whole table, which the index must agree with

static bool curve_duplicates(OdcObject curve, const GeoPoint& mid, const GeoPoint ends[2],
                             float tol, OdcObject item) {
  // The tests run from cheap to costly: class, middle, ends, then samples along the curve. Classes
  // are compared by identity, so a line and a curve of another class never match, even with the
  // same shape.
  const OdcClassRec* cls = OdcObjectAddress(curve)->class_;
  if (OdcObjectAddress(item)->class_ != cls) return false;
  const GeoPoint m = curve_at(item, 0.5f);
  // Written as a negated "less than" so that a NaN distance rejects the item.
  if (!(GeoDist(&m, &mid) < tol)) return false;
  const GeoPoint cur[2] = {curve_at(item, 0.0f), curve_at(item, 1.0f)};
  int dir = 0;
  if (!TestEndPoints(ends, cur, &dir)) return false;
  // Two lines with matching ends need no samples. For other curves dir must be passed on, or a
  // match running the opposite way would be compared from the wrong end.
  return cls == LineClass || TestCurvePoints(curve, item, dir);
}

// Answers with the first match in table order, a group being asked at its own place in that order.
// This plain walk defines the answer that qo_duplicate_curve has to reproduce.
int qem_scan_duplicate_curve(OdcObject self, OdcObject curve, float* tolp, OdcObject* dup) {
  if (!curve || model_from_file) return 0;
  const float tol = *tolp;
  const GeoPoint mid = curve_at(curve, 0.5f);
  const GeoPoint ends[2] = {curve_at(curve, 0.0f), curve_at(curve, 1.0f)};
  for (const gcmItem& it : model_items(self)) {
    if (it.obj_type == GCM_GROUP) {
      // The group writes its own match into dup, so there is nothing to store here.
      if (OdcSendMsg(it.obj, "duplicateCurve", curve, OdcPtrArg(tolp), OdcPtrArg(dup))) return 1;
      continue;
    }
    if (it.obj_type == GCM_CURVE && curve_duplicates(curve, mid, ends, tol, it.obj)) {
      *dup = it.obj;
      return 1;
    }
  }
  return 0;
}

// The IGES rule for a patch e found to lie on the new one: 1 (a duplicate)
// outside IGES mode or of the current material, else e becomes interior
// and 0 (the new patch is added beside it).
static int iges_rule(const QemObjectPart& q, OdcObject e, OdcObject* dup) {
  if (!q.iges_mode || int(OdcSendMsg(e, "getMaterial")) == q.cur_material) {
    *dup = e;
    return 1;
  }
  // With mode on, current material 3 and e of material 2, e is flagged and the answer is 0. Both
  // callers return that at once, so later patches on the same spot are not examined.
  OdcSendMsg(e, "setInteriorFlag", 1);
  return 0;
}

int qem_scan_duplicate_patch(OdcObject self, OdcObject patch, OdcObject* dup) {
  if (!patch || model_from_file) return 0;
  // The new patch's shape is worked out once and reused for every comparison.
  const QemPatchShape n = qem_patch_shape(patch);
  float tol = 0.0f;
  OdcSendMsg(patch, "tolerance", OdcPtrArg(&tol));
  for (const gcmItem& it : model_items(self)) {
    if (it.obj_type == GCM_GROUP) {
      if (OdcSendMsg(it.obj, "duplicatePatch", patch, OdcPtrArg(dup))) return 1;
      continue;
    }
    // The class is checked before the shape is taken, which spares evaluating patches that could
    // not match.
    if (it.obj_type != GCM_SURFACE || OdcObjectAddress(it.obj)->class_ != n.cls) continue;
    if (qem_patch_duplicates(n, qem_patch_shape(it.obj), tol)) return iges_rule(qem(self), it.obj, dup);
  }
  return 0;
}

// ---- the index

static GeoPoint patch_centre(OdcObject patch) {
  GeoPoint c = {0, 0, 0};
  // Each parameter has its own variable because both are passed by address. The point found is
  // where the index files the patch, and it must be the same place as the centre in QemPatchShape,
  // around which qo_duplicate_patch searches.
  float half = 0.5f, half2 = 0.5f;
  OdcSendMsg(patch, "evaluate", OdcPtrArg(&half), OdcPtrArg(&half2), OdcPtrArg(&c));
  return c;
}

static bool is_geo_object(OdcObject obj) {
  return OdcSendMsg(obj, "isKindOf", OdcPtrArg(GeoObjectClass)) != 0;
}

// Enters an item added to the table at key (points and other kinds only
// count).
static void index_item(QemDupIndex& ix, tblKey key, OdcObject obj, int kind) {
  // Every kind is counted, so that comparing the count with the table's size reveals items added
  // or removed without the index being told.
  ix.entries++;
  if (kind == GCM_GROUP) {
    // The map is ordered by key, which lets the queries ask groups in table order and stop early.
    ix.groups[key] = obj;
    return;
  }
  if (kind != GCM_CURVE && kind != GCM_SURFACE) return;
  // an object that does not report its moves is kept where every query
  // sees it (and verifies it afresh)
  const bool tracked = is_geo_object(obj);
  // Marks the object as one whose stored place the index depends on; a changed
  // qem_indexed_geometry_epoch makes dup_index measure all places again.
  if (tracked) qem_gobj(obj)->indexed = 1;
  const float inf = INFINITY;
  const GeoPoint at = !tracked ? GeoPoint{inf, inf, inf}
                      : kind == GCM_CURVE ? curve_at(obj, 0.5f)
                                          : patch_centre(obj);
  (kind == GCM_CURVE ? ix.curves : ix.patches).add({key, obj, at});
}

// The index of the model, current and with cells of at least tol / 4 (a
// new index takes cells of 2 tol: a query then looks into 8 cells mostly).
static QemDupIndex& dup_index(OdcObject self, float tol) {
  QemObjectPart& q = qem(self);
  if (!q.dup_index) q.dup_index = new QemDupIndex;
  QemDupIndex& ix = *q.dup_index;
  tblHandle t = rec(self)->gcm.itemTBL;
  const bool usable_tol = tol > 0.0f && std::isfinite(tol);
  // With cells of 0.02 a tolerance of 0.05 is still served, being under 0.08; 0.1 is not, and the
  // index is rebuilt with cells of 0.2. Without this a large tolerance would have to visit very
  // many small cells.
  const bool coarse = usable_tol && double(tol) > 4.0 * ix.curves.cell();
  // The index is reused only while it is marked valid, no indexed geometry has moved, the table
  // has the size it counted, and the cells are not too small.
  if (ix.valid && ix.epoch == qem_indexed_geometry_epoch && ix.entries == tblSIZE(t) && !coarse)
    return ix;
  // A rebuild caused only by moved geometry or a changed count keeps the cell size, as does an
  // unusable tolerance such as 0 or infinity.
  const double h = usable_tol && (!ix.valid || coarse) ? 2.0 * double(tol) : ix.curves.cell();
  // Both grids get the same cell size, which is why asking the curve grid above speaks for the
  // patches too.
  ix.curves.clear(h);
  ix.patches.clear(h);
  ix.groups.clear();
  ix.entries = 0;
  tblPtr p;
  tblKey key;
  for (tblBoolean ok = tblFIRST(t, &p, &key); ok; ok = tblNEXT(t, &p, &key)) {
    const gcmItem& it = *static_cast<gcmItem*>(p);
    index_item(ix, key, it.obj, it.obj_type);
  }
  ix.valid = true;
  ix.epoch = qem_indexed_geometry_epoch;
  return ix;
}

// Keeps the index in step with an item just added at key; while a model
// file is read the index is only marked stale.
static void note_added(OdcObject self, tblKey key, OdcObject obj, int kind) {
  QemDupIndex* ix = qem(self).dup_index;
  // No index is built on an add; a model that is never asked about duplicates never pays for one.
  if (!ix || !ix->valid) return;
  // The item is already in the table here: if 7 entries were counted, the size must now be 8. Any
  // other size means a change the index did not see.
  if (model_from_file || ix->epoch != qem_indexed_geometry_epoch ||
      ix->entries + 1 != tblSIZE(rec(self)->gcm.itemTBL)) {
    // The rebuild waits for the next query, so a long run of adds costs one rebuild and not one
    // each.
    ix->valid = false;
    return;
  }
  index_item(*ix, key, obj, kind);
}

// The entry is still the table's record at its key.
static bool live(OdcObject self, const QemGridEntry& e) {
  // Equal counts do not prove the table unchanged, since a removal and an add made elsewhere can
  // cancel out. The key is checked before it is read, and the handle is compared in case the key
  // now belongs to another item.
  tblPtr p;
  tblHandle t = rec(self)->gcm.itemTBL;
  return tblVALIDKEY(t, e.key) && tblGET(t, e.key, &p) && static_cast<gcmItem*>(p)->obj == e.obj;
}

static ODC_METHOD(qo_duplicate_curve) {
  if (!a1) return 0;  // no object to ask
  if (model_from_file) return 0;
  OdcObject curve = OdcObject(a1);
  float* tolp = OdcPtrResult<float>(a2);
  const float tol = *tolp;
  const GeoPoint mid = curve_at(curve, 0.5f);
  const GeoPoint ends[2] = {curve_at(curve, 0.0f), curve_at(curve, 1.0f)};
  QemDupIndex& ix = dup_index(self, tol);
  std::vector<QemGridEntry> near;
  // The grid only proposes candidates around the middle point; curve_duplicates makes the real
  // decision with the same tolerance.
  ix.curves.near(mid, tol, &near);
  // The first hit is taken as the earliest in the table, which needs the grid to list entries in
  // key order. The pointer refers into near, so near must not change while it is in use.
  const QemGridEntry* first = nullptr;
  for (const QemGridEntry& e : near)
    if (live(self, e) && curve_duplicates(curve, mid, ends, tol, e.obj)) {
      first = &e;
      break;
    }
  // the groups before it in the table are asked first, in table order
  const std::map<tblKey, OdcObject> groups = ix.groups;  // a group's answer may change the model
  for (const auto& [key, group] : groups) {
    // If the curve found has key 12 and there are groups at 5 and 20, group 5 is asked and may
    // answer first, while 20 is not asked. That gives the same answer as the walk of the table.
    if (first && key > first->key) break;
    if (OdcSendMsg(group, "duplicateCurve", a1, a2, a3)) return 1;
  }
  if (!first) return 0;
  *OdcPtrResult<OdcObject>(a3) = first->obj;
  return 1;
}

static ODC_METHOD(qo_duplicate_patch) {
  if (!a1) return 0;  // no object to ask
  if (model_from_file) return 0;
  OdcObject patch = OdcObject(a1);
  // Follows the same course as qo_duplicate_curve, except that the tolerance comes from the patch
  // itself.
  const QemPatchShape n = qem_patch_shape(patch);
  float tol = 0.0f;
  OdcSendMsg(patch, "tolerance", OdcPtrArg(&tol));
  QemDupIndex& ix = dup_index(self, tol);
  std::vector<QemGridEntry> near;
  ix.patches.near(n.centre, tol, &near);
  const QemGridEntry* first = nullptr;
  for (const QemGridEntry& e : near)
    if (live(self, e) && qem_patch_duplicates(n, qem_patch_shape(e.obj), tol)) {
      first = &e;
      break;
    }
  const std::map<tblKey, OdcObject> groups = ix.groups;
  for (const auto& [key, group] : groups) {
    if (first && key > first->key) break;
    if (OdcSendMsg(group, "duplicatePatch", a1, a2)) return 1;
  }
  if (!first) return 0;
  // The IGES rule is applied only after the earlier groups have said no, as in the plain walk, so
  // a patch is not turned interior when a group already holds a duplicate.
  return iges_rule(qem(self), first->obj, OdcPtrResult<OdcObject>(a2));
}

static ODC_METHOD(qo_locate_point) {
  GeoPoint* p = OdcPtrResult<GeoPoint>(a1);
  // The tree is asked first and its answer taken as it is; the tolerance in a2 matters only for
  // the walk that follows a miss.
  if (OdcReturnVal h = OdcSendMsg(qem(self).oct_tree, "locatePoint", OdcPtrArg(p))) return h;
  return duplicate_point(self, *p, *OdcPtrResult<float>(a2));
}

static ODC_METHOD(qo_find_curve) {
  GeoPoint* pts = OdcPtrResult<GeoPoint>(a1);
  const float tol = *OdcPtrResult<float>(a2);
  int dir = 0;
  auto ends_match = [&](OdcObject c) {
    const GeoPoint cur[2] = {curve_at(c, 0.0f), curve_at(c, 1.0f)};
    // The caller's array holds the middle point in pts[0] and the two ends in pts[1] and pts[2].
    // Either direction will do, so dir is not used further.
    return TestEndPoints(&pts[1], cur, &dir) != 0;
  };
  OdcObject c = OdcObject(OdcSendMsg(qem(self).oct_tree, "findCurve", OdcPtrArg(pts)));
  // The tree's answer counts only if the ends agree too; otherwise the walk looks for another
  // curve.
  if (c && ends_match(c)) return c;
  for (const gcmItem& it : model_items(self)) {
    if (it.obj_type != GCM_CURVE) continue;
    const GeoPoint m = curve_at(it.obj, 0.5f);
    // The caller's tolerance applies to the middle only. The ends are held to a thousandth of the
    // distance between them.
    if (GeoDist(&m, &pts[0]) < tol && ends_match(it.obj)) return it.obj;
  }
  return 0;
}

// Looks for a curve joining the two places in either direction; the path between the ends is not
// compared.
static ODC_METHOD(qo_joining_curve) {
  const GeoPoint c0 = *OdcPtrResult<GeoPoint>(a1), c1 = *OdcPtrResult<GeoPoint>(a2);
  const float t = GeoDist(&c0, &c1) / 1000.0f;
  for (const gcmItem& it : model_items(self)) {
    if (it.obj_type == GCM_GROUP) {
      if (OdcSendMsg(it.obj, "joiningCurve", a1, a2, a3)) return 1;
      continue;
    }
    if (it.obj_type != GCM_CURVE) continue;
    const GeoPoint s = curve_at(it.obj, 0.0f), e = curve_at(it.obj, 1.0f);
    // Once the start matches c0, the reversed pairing need not be tried: distinct c0 and c1 are
    // 1000 t apart, so the start cannot be near both.
    const bool hit = near_axes(s, c0, t) ? near_axes(e, c1, t)
                                         : (near_axes(s, c1, t) && near_axes(e, c0, t));
    if (hit) {
      *OdcPtrResult<OdcObject>(a3) = it.obj;
      return 1;
    }
  }
  return 0;
}

static ODC_METHOD(qo_end_points) {
  if (!a1) return 0;  // no object to ask
  OdcObject curve = OdcObject(a1);
  const GeoPoint s = curve_at(curve, 0.0f), e = curve_at(curve, 1.0f);
  const float t = GeoDist(&s, &e) / 1000.0f;
  // The references write straight into the caller's variables, so an answer of 0 may still have
  // filled one of them.
  OdcObject& p0 = *OdcPtrResult<OdcObject>(a2);
  OdcObject& p1 = *OdcPtrResult<OdcObject>(a3);
  bool f0 = false, f1 = false;
  for (const gcmItem& it : model_items(self)) {
    if (it.obj_type == GCM_GROUP) {
      if (OdcSendMsg(it.obj, "endPoints", a1, a2, a3)) return 1;
      continue;
    }
    if (it.obj_type != GCM_POINT) continue;
    const GeoPoint p = location(it.obj);
    // The found flags keep the first match for each end, so later points at the same place do not
    // replace it.
    if (!f0 && near_axes(p, s, t)) p0 = it.obj, f0 = true;
    if (!f1 && near_axes(p, e, t)) p1 = it.obj, f1 = true;
    if (f0 && f1) return 1;
  }
  return 0;
}

// The curves among the items whose start or end lies per-axis within
// tol / 2 of p, in item order.
static std::vector<OdcObject> joined_curves(const std::vector<gcmItem>& items, const GeoPoint& p,
                                            float tol) {
  // With a tolerance of 0.1 an end must lie within 0.05 of p on each axis.
  const float h = tol / 2.0f;
  std::vector<OdcObject> out;
  for (const gcmItem& it : items) {
    if (it.obj_type != GCM_CURVE) continue;
    // One test covers both ends, so a closed curve that starts and ends at p is listed once.
    if (near_axes(curve_at(it.obj, 0.0f), p, h) || near_axes(curve_at(it.obj, 1.0f), p, h))
      out.push_back(it.obj);
  }
  return out;
}

static ODC_METHOD(qo_obtain_joined_curves) {
  const GeoPoint p = {qem_arg_float(a1), qem_arg_float(a2), qem_arg_float(a3)};
  std::vector<OdcObject> found = joined_curves(model_items(self), p, *OdcPtrResult<float>(a5));
  // The room is a multiple of 5 and at least 5: none or 5 curves give 5 slots, 6 give 10. The list
  // therefore exists even when nothing is found.
  unsigned room = 5;
  while (room < found.size()) room += 5;
  // The unused slots stay zero. Nothing here keeps the list, so releasing it falls to the caller;
  // the count is the return value.
  auto* list = static_cast<OdcObject*>(utl_calloc(room, sizeof(OdcObject)));
  std::copy(found.begin(), found.end(), list);
  *OdcPtrResult<OdcObject*>(a4) = list;
  return OdcReturnVal(found.size());
}

static ODC_METHOD(qo_nearest_points) {
  std::vector<OdcObject> pts;
  std::vector<GeoPoint> at;
  for (const gcmItem& it : model_items(self)) {
    // Points inside a group are left out of the search, hence the notice, given once for each
    // group.
    if (it.obj_type == GCM_GROUP) utl_echo("Ungroup before attempting equivalence!\n");
    if (it.obj_type != GCM_POINT) continue;
    pts.push_back(it.obj);
    at.push_back(location(it.obj));
  }
  // With fewer than two points the pair is not written and the distance reported is the root of
  // this start value, about 1e15.
  float best = 1e30f;
  auto* pair = OdcPtrResult<OdcObject>(a1);
  for (std::size_t a = 0; a < pts.size(); ++a)
    for (std::size_t b = 0; b < pts.size(); ++b) {
      if (a == b) continue;
      const float d = dist2(at[a], at[b]);
      // Each pair comes up in both orders; the strict test keeps the order met first, and likewise
      // the first of equally close pairs.
      if (d < best) {
        best = d;
        pair[0] = pts[a];
        pair[1] = pts[b];
      }
    }
  *OdcPtrResult<float>(a2) = std::sqrt(best);
  return self;
}

// For every point (by item index) the other points closer than sqrt(s),
// in item order, found through a grid of cells of twice the tolerance;
// the same lists as the scan of every pair. A point not at a finite place
// is near nothing.
static std::vector<std::vector<std::size_t>> close_points(const std::vector<gcmItem>& items,
                                                          const std::vector<GeoPoint>& at,
                                                          float tol, float s) {
  std::vector<std::vector<std::size_t>> close(items.size());
  if (!(tol > 0.0f) || !std::isfinite(tol)) return close;  // nothing is closer than 0
  QemPointGrid grid;
  grid.clear(2.0 * double(tol));
  auto finite = [&](std::size_t i) {
    return std::isfinite(at[i].x) && std::isfinite(at[i].y) && std::isfinite(at[i].z);
  };
  // Here the grid's key is the item's index and not its table key, which is why it can be turned
  // back into an index below.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].obj_type == GCM_POINT && finite(i)) grid.add({tblKey(i), items[i].obj, at[i]});
  std::vector<QemGridEntry> near;
  for (std::size_t a = 0; a < items.size(); ++a) {
    if (items[a].obj_type != GCM_POINT || !finite(a)) continue;
    grid.near(at[a], tol, &near);
    for (const QemGridEntry& e : near) {
      const std::size_t b = std::size_t(e.key);
      // The grid also returns the point itself, so it is left out; the squared distance then
      // decides strictly.
      if (a != b && dist2(at[a], at[b]) < s) close[a].push_back(b);
    }
  }
  return close;
}

static ODC_METHOD(qo_make_points_equal) {
  float* tolp = OdcPtrResult<float>(a1);
  const float tol = *tolp;
  const float s = tol * tol;
  std::vector<tblKey> keys;
  std::vector<gcmItem> items = model_items(self, &keys);
  // the first entry of each handle: what the container's "delete" removes
  std::unordered_map<OdcObject, std::size_t> first;
  // emplace keeps the entry already present, so a handle listed twice maps to its first index.
  for (std::size_t i = 0; i < items.size(); ++i) first.emplace(items[i].obj, i);
  // The arrays run parallel to items. Entries of other kinds keep the origin, which is never used
  // because the kind is tested first.
  std::vector<GeoPoint> at(items.size(), GeoPoint{0, 0, 0});
  std::vector<char> gone(items.size(), 0);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].obj_type == GCM_POINT) at[i] = location(items[i].obj);
  // The lists are made once from the starting places; points merged away later are passed over by
  // means of gone.
  const std::vector<std::vector<std::size_t>> close = close_points(items, at, tol, s);
  std::vector<gcmItem> curves;
  for (const gcmItem& it : items)
    if (it.obj_type == GCM_CURVE) curves.push_back(it);
  for (std::size_t a = 0; a < items.size(); ++a) {
    // A point already merged draws in no others. With points at 0, 0.8 and 1.6 on a line and a
    // tolerance of 1, the first absorbs the second, and the third stays because it is 1.6 from the
    // first.
    if (gone[a]) continue;
    if (items[a].obj_type == GCM_GROUP) {
      OdcSendMsg(items[a].obj, "makePointsEqual", a1);
      continue;
    }
    if (items[a].obj_type != GCM_POINT) continue;
    for (std::size_t b : close[a]) {
      if (gone[b]) continue;
      // the moved curves are selected, so that the command can highlight them
      for (OdcObject c : joined_curves(curves, at[b], tol)) {
        // The curves are evaluated afresh for each merged point, so ends moved by an earlier merge
        // are seen where they are now.
        qem_send_fine_tune(c, at[a], tolp);
        QemSelectAdd(select_info, c);
      }
      // the container's "delete", without its search of the table
      tblDELETE(rec(self)->gcm.itemTBL, keys[first[items[b].obj]]);
      // The record leaves the table before the object is freed, so the table does not hold a dead
      // handle. The keys were collected before the first removal, so removing one record must
      // leave the keys of the others valid.
      OdcSendMsg(items[b].obj, "free");
      gone[b] = 1;
    }
  }
  return self;
}

static ODC_METHOD(qo_congruent_edges) {
  const int num = int(a1);
  const OdcObject* edges = OdcPtrResult<const OdcObject>(a2);
  const GeoPoint p = location(OdcObject(a3));
  for (int i = 0; i < num; ++i) {
    GeoPoint s = curve_at(edges[i], 0.0f), e = curve_at(edges[i], 1.0f);
    // The end nearer to p is moved onto it and the other stays: at distances 1 from the start and
    // 9 from the end, the start becomes p. If both are equally far, the end moves.
    if (GeoDist(&e, &p) > GeoDist(&s, &p))
      s = p;
    else
      e = p;
    OdcSendMsg(edges[i], "reNew", OdcPtrArg(&s), OdcPtrArg(&e));
  }
  return self;
}

static ODC_METHOD(qo_insert_in_oct_tree) {
  OdcObject tree = qem(self).oct_tree;
  const int m = int(OdcSendMsg(tree, "maxLevel"));
  const int n = count_kind(self, GCM_POINT) + count_kind(self, GCM_CURVE);
  // Up to 200 points and curves use level 1; up to 1000, one level per full 200, so 450 gives 2;
  // beyond that the tree's maximum.
  const int level = n > 1000 ? m : n > 200 ? n / 200 : 1;
  OdcSendMsg(tree, "refine", level, n);
  for (const gcmItem& it : model_items(self)) {
    if (it.obj_type == GCM_GROUP) {
      OdcSendMsg(it.obj, "insertInOctTree", tree, n);
      continue;
    }
    if (it.obj_type != GCM_POINT && it.obj_type != GCM_CURVE) continue;
    // Objects already in the tree are skipped, so a repeated call enters only what is new. The
    // flag is set after the object has been entered.
    if (OdcSendMsg(it.obj, "isInOctTree")) continue;
    GeoPoint c = {0, 0, 0};
    OdcSendMsg(it.obj, "getCentroid", OdcPtrArg(&c));
    OdcSendMsg(tree, "addQemObj", it.obj, OdcPtrArg(&c), it.obj_type, n);
    OdcSendMsg(it.obj, "setInOctTree");
  }
  return self;
}

static ODC_METHOD(qo_oct_tree_bnd_box) {
  QemObjectPart& q = qem(self);
  if (!q.boundingbox_set) {
    // The tree is emptied before its size changes, and each point's flag is cleared below so that
    // "insertInOctTree" will enter it again.
    OdcSendMsg(q.oct_tree, "removeAllCells");
    BndBox& b = q.boundingbox;
    for (const gcmItem& it : model_items(self)) {
      if (it.obj_type == GCM_GROUP) {
        OdcSendMsg(it.obj, "octTreeBndBox", OdcPtrArg(&b));
        continue;
      }
      if (it.obj_type != GCM_POINT) continue;
      const GeoPoint p = location(it.obj);
      OdcSendMsg(it.obj, "clearInOctTree");
      const float c[3] = {p.x, p.y, p.z};
      for (int k = 0; k < 3; ++k) {
        // The box is extended from its present limits rather than started anew, so it never
        // shrinks here. fmin and fmax ignore a NaN coordinate when the limit is a number.
        b.min[k] = std::fmin(b.min[k], c[k]);
        b.max[k] = std::fmax(b.max[k], c[k]);
      }
    }
  }
  // Sent even when the box was not measured again.
  OdcSendMsg(q.oct_tree, "setSize", OdcPtrArg(&q.boundingbox));
  q.boundingbox_set = 1;
  return self;
}

// ------------------------------------------------------------ life

static ODC_METHOD(qo_free) {
  QemObjectPart& q = qem(self);
  for (char* t : {q.name_prefix, q.point_name, q.curve_name, q.surface_name})
    if (t) utl_free(t);
  if (q.cut_buf) {
    // The list goes before the record that points to it.
    if (q.cut_buf->list) utl_free(q.cut_buf->list);
    utl_free(q.cut_buf);
  }
  if (q.grp_id) utl_free(q.grp_id);
  q.num_grp = 0;
  if (q.hash_tbl) FreeHashTbl(q.hash_tbl);
  if (q.oct_tree) OdcSendMsg(q.oct_tree, "free");
  delete q.dup_index;
  // Clears the pointers just released before the superclass gets the record; the handle must not
  // be used after that send.
  q = QemObjectPart{};
  return OdcSendSuper(self, QemObjectClass, "free");
}

static ODC_METHOD(qo_factory_new) {
  OdcObject h = static_cast<OdcObject>(OdcSendSuper(self, &_QemObjectClassRec, "new"));
  QemObjectPart& q = qem(h);
  q = QemObjectPart{};
  // The names are heap copies and not literals because replace_text and qo_free release them with
  // utl_free.
  q.name_prefix = qem_copy_name("");
  q.point_name = qem_copy_name("Point");
  q.curve_name = qem_copy_name("Curve");
  q.surface_name = qem_copy_name("Surface");
  q.plane_seg = -1;
  q.cut_buf = static_cast<ObjBuf>(utl_calloc(1, sizeof(ObjBufRec)));
  // The stated capacity must equal the number of slots allocated on the next line.
  q.cut_buf->num_alloced = 10;
  q.cut_buf->list = static_cast<OdcObject*>(utl_calloc(10, sizeof(OdcObject)));
  q.hash_tbl = NewHashTbl();
  q.dsp_type = 0xFFFF;
  // Each model has a tree of its own, which qo_free releases.
  q.oct_tree = static_cast<OdcObject>(OdcSendFactoryMsg(OctTreeClass, "new"));
  return h;
}

// A handler is reached by message only through its row here, and the text must equal the selector
// that senders use.
static const OdcSelEntry qo_selectors[] = {
    {"add", qo_add},
    {"addPoint", qo_add_point},
    {"addCurve", qo_add_curve},
    {"addSurface", qo_add_surface},
    {"addGroup", qo_add_group},
    {"addUniquePoint", qo_add_unique_point},
    {"octTreeBndBox", qo_oct_tree_bnd_box},
    {"insertInOctTree", qo_insert_in_oct_tree},
    {"nearestPoints", qo_nearest_points},
    {"makePointsEqual", qo_make_points_equal},
    {"obtainJoinedCurves", qo_obtain_joined_curves},
    {"locatePoint", qo_locate_point},
    {"findCurve", qo_find_curve},
    {"getGroup", qo_get_group},
    {"duplicatePatch", qo_duplicate_patch},
    {"duplicateCurve", qo_duplicate_curve},
    {"duplicatePoint", qo_duplicate_point},
    {"setAddTol", qo_set_add_tol},
    {"getObject", qo_get_object},
    {"setVersionNumber", qo_set_version},
    {"setNamePrefix", qo_set_name_prefix},
    {"setItemNumber", qo_set_item_number},
    {"setItemName", qo_set_item_name},
    {"uniquePointName", qo_unique_point_name},
    {"uniqueCurveName", qo_unique_curve_name},
    {"uniqueSurfaceName", qo_unique_surface_name},
    {"addPatchByCorners", qem_model_add_patch_by_corners},
    {"addPatchByCurves", qem_model_add_patch_by_curves},
    {"addPatchByCurvesAndCorners", qem_model_add_patch_by_data},
    {"addPlanarPolygon", qem_model_add_planar_polygon},
    {"sweep", qem_model_sweep},
    {"sweepAxis", qem_model_sweep_axis},
    {"translate", qem_model_translate},
    {"translateAxis", qem_model_translate_axis},
    {"mirror", qem_model_mirror},
    {"createCurve", qem_model_create_curve},
    {"numberOfSurfaces", qo_number_of_surfaces},
    {"numberOfCurves", qo_number_of_curves},
    {"numberOfPoints", qo_number_of_points},
    {"congruentEdges", qo_congruent_edges},
    {"addSurfaceToRED", qem_model_add_surface_to_red},
    {"joiningCurve", qo_joining_curve},
    {"endPoints", qo_end_points},
    {"setDisplayType", qo_set_display_type},
    {"getDisplayType", qo_get_display_type},
    {"display", qo_display},
    {"setIgesMode", qo_set_iges_mode},
    {"setCurMaterial", qo_set_cur_material},
    {"script", qem_model_script},
    {"scriptPts", qem_model_script_pts},
    {"printFSYSFile", qem_model_print_fsys_file},
    {"xDR_Write", qem_model_xdr_write},
    {"xDR_Read", qem_model_xdr_read},
    {"free", qo_free},
};

static const OdcSelEntry qo_factory_selectors[] = {{"new", qo_factory_new}};

// The factory record answers "new" and has the superclass's factory as its parent, so
// qo_factory_new can send "new" onward.
OdcClassRec _QemObjectClassRec = {&_OdcObjectClassRec, &_GeomCompClassRec, "QemObject Factory",
                                  sizeof(OdcObjectRec), qo_factory_selectors,
                                  unsigned(std::size(qo_factory_selectors)), 0, 0, nullptr};

// Instances take their size from QemObjectRec, and selectors not listed for them fall to the
// container class.
OdcClassRec QemObjectClassRec = {&_QemObjectClassRec, &GeomCompClassRec, "QemObject",
                                 sizeof(QemObjectRec), qo_selectors, unsigned(std::size(qo_selectors)),
                                 0, 0, nullptr};

OdcClassRec* QemObjectClass = &QemObjectClassRec;
