// The GeomComp class.
#include "qem/Gobj/geomcomp.h"

#include <cstddef>
#include <cstring>
#include <iterator>
#include <vector>

#include "Utl/utl_mem.h"
#include "qem/Main/qemclassify.h"

// Holds geometric items of four kinds in a table and passes drawing, picking and other messages on
// to them. The add methods store an entry with its kind; the later methods mostly take a copy of
// the entries through items() and send each object its message. Display and picking first compare
// the kind with a bit mask from the caller. Picks build a line or six planes once and let the
// items do the geometry. Box picks return a static list that all containers share.
static GeomCompPart& gcm(OdcObject h) {
  return reinterpret_cast<GeomCompRec*>(OdcObjectAddress(h))->gcm;
}

int qem_item_kind(OdcObject obj) { return QemClassify(obj); }

// The bits are not a plain shift of the kind: surface 3 gives 4, but group 4 gives 16, because 8
// is the normals bit. An unknown kind gives 0 and so fails any mask.
static int kind_bit(int kind) {
  switch (kind) {
    case GCM_POINT: return GCM_BIT_POINTS;
    case GCM_CURVE: return GCM_BIT_CURVES;
    case GCM_SURFACE: return GCM_BIT_SURFACES;
    case GCM_GROUP: return GCM_BIT_GROUPS;
  }
  return 0;
}

static const GeoColor& kind_color(const GeomCompPart& g, int kind) {
  switch (kind) {
    case GCM_POINT: return g.point_color;
    case GCM_CURVE: return g.curve_color;
    case GCM_SURFACE: return g.surface_color;
    default: return g.group_color;
  }
}

// With a step of 100 and 100 full slots, the step stays 100 and the table goes to 200. When those
// are full the step becomes 200 and the table goes to 400.
tblKey qem_table_add(tblHandle table, const void* record) {
  // a full table grows by its own size: filling it copies O(n) bytes; fresh
  // slots are chained in increasing order whatever the step, so the keys
  // handed out are those of the fixed step
  if (table->first_free_slot == -1 && table->alloc_size < table->cur_alloc)
    table->alloc_size = table->cur_alloc;
  tblKey key;
  tblADD(table, record, &key);
  return key;
}

// Does not look for an earlier entry, so an object added twice has two. The entry copies the
// container's colour at this moment, while gc_display reads the container's colours directly.
static void add_item(OdcObject self, OdcObject item, int kind) {
  GeomCompPart& g = gcm(self);
  gcmItem entry = {kind, item, 0, kind_color(g, kind)};
  qem_table_add(g.itemTBL, &entry);
}

// The items in slot order.
static std::vector<gcmItem> items(OdcObject self) {
  // The entries are copied out so that callers can send messages without keeping a table walk
  // open; a handler that adds or deletes items cannot disturb the loop.
  std::vector<gcmItem> out;
  tblHandle t = gcm(self).itemTBL;
  tblPtr p;
  tblKey key;
  for (tblBoolean ok = tblFIRST(t, &p, &key); ok; ok = tblNEXT(t, &p, &key))
    out.push_back(*static_cast<gcmItem*>(p));
  return out;
}

// Items are freed while the table still lists them, then the table, then the container itself,
// whose memory holds the table handle.
static ODC_METHOD(gc_free) {
  for (const gcmItem& it : items(self)) OdcSendMsg(it.obj, "free");
  tblFREE(&gcm(self).itemTBL);
  return OdcSendSuper(self, GeomCompClass, "free");
}

static ODC_METHOD(gc_valid_data_exists) { return tblSIZE(gcm(self).itemTBL) > 0 ? 1 : 0; }

// An object of none of the item classes is not added, and the answer is 0.
static ODC_METHOD(gc_add) {
  OdcObject item = static_cast<OdcObject>(a1);
  int kind = qem_item_kind(item);
  if (!kind) return 0;
  add_item(self, item, kind);
  return a1;
}

// This and the next three methods take the kind on the caller's word, without classifying the
// object. Display and picking later choose their messages by that kind.
static ODC_METHOD(gc_add_point) {
  add_item(self, static_cast<OdcObject>(a1), GCM_POINT);
  return a1;
}

static ODC_METHOD(gc_add_curve) {
  add_item(self, static_cast<OdcObject>(a1), GCM_CURVE);
  return a1;
}

static ODC_METHOD(gc_add_surface) {
  add_item(self, static_cast<OdcObject>(a1), GCM_SURFACE);
  return a1;
}

static ODC_METHOD(gc_add_group) {
  add_item(self, static_cast<OdcObject>(a1), GCM_GROUP);
  return a1;
}

static ODC_METHOD(gc_delete) {
  tblHandle t = gcm(self).itemTBL;
  tblPtr p;
  tblKey key;
  for (tblBoolean ok = tblFIRST(t, &p, &key); ok; ok = tblNEXT(t, &p, &key))
    if (static_cast<gcmItem*>(p)->obj == static_cast<OdcObject>(a1)) {
      // The walk must end here, because the key it would continue from has just been deleted.
      // Later entries of the same object remain.
      tblDELETE(t, key);
      break;
    }
  return self;
}

static ODC_METHOD(gc_for_all) {
  const char* sel = OdcPtrResult<const char>(a1);
  // The loop runs over a copy, so an item deleted from the container by a handler still receives
  // the message, and one added meanwhile does not.
  for (const gcmItem& it : items(self)) OdcSendMsg(it.obj, sel, a2);
  return self;
}

static ODC_METHOD(gc_item_list) {
  std::vector<gcmItem> all = items(self);
  // The extra slot is zeroed by the allocation and ends the list. An empty container therefore
  // yields a list holding just the 0, not a null pointer.
  auto* list = static_cast<OdcObject*>(utl_calloc(unsigned(all.size() + 1), sizeof(OdcObject)));
  for (std::size_t i = 0; i < all.size(); i++) list[i] = all[i].obj;
  return OdcPtrArg(list);
}

// Joins the boxes of the items, then sends the window the centre and the largest half extent. For
// a box from (0, 0, 0) to (10, 4, 2) the centre is (5, 2, 1) and the size 5.
static ODC_METHOD(gc_set_disp_scale) {
  std::vector<gcmItem> all = items(self);
  if (all.empty()) return self;
  GeoPoint hi{}, lo{};
  for (std::size_t i = 0; i < all.size(); i++) {
    // A GeoObject without coordinates leaves these untouched, so it counts as a point at the
    // origin.
    GeoPoint mx{}, mn{};
    OdcSendMsg(all[i].obj, "maxAndMin", OdcPtrArg(&mx), OdcPtrArg(&mn));
    // The first box seeds the result. Starting from zeros would draw the origin into every view.
    if (i == 0) {
      hi = mx;
      lo = mn;
      continue;
    }
    if (mx.x > hi.x) hi.x = mx.x;
    if (mx.y > hi.y) hi.y = mx.y;
    if (mx.z > hi.z) hi.z = mx.z;
    if (mn.x < lo.x) lo.x = mn.x;
    if (mn.y < lo.y) lo.y = mn.y;
    if (mn.z < lo.z) lo.z = mn.z;
  }
  GeoPoint c = {(hi.x + lo.x) / 2, (hi.y + lo.y) / 2, (hi.z + lo.z) / 2};
  GeoPoint h = {hi.x - c.x, hi.y - c.y, hi.z - c.z};
  float s = h.x;
  if (h.y > s) s = h.y;
  if (h.z > s) s = h.z;
  // A box without extent, such as a single point, has no size to offer, so the largest coordinate
  // is used: a point at (3, 7, 1) gives 7.
  if (s == 0.0f) {
    s = hi.x;
    if (hi.y > s) s = hi.y;
    if (hi.z > s) s = hi.z;
  }
  float angle = 35.0f;
  OdcSendMsg(static_cast<OdcObject>(a1), "resetView", OdcPtrArg(&c), OdcPtrArg(&s),
             OdcPtrArg(&angle));
  return self;
}

static ODC_METHOD(gc_set_surface_type) {
  gcm(self).surf_type = static_cast<int>(a1);
  return self;
}

static ODC_METHOD(gc_display) {
  const int what = static_cast<int>(a1);
  const OdcObject win = static_cast<OdcObject>(a2);
  GeomCompPart& g = gcm(self);
  OdcSendMsg(win, "startBatch");
  // seg starts as -1, and the number that openSeg answers is kept, so the next display passes the
  // same segment back.
  g.seg = static_cast<int>(OdcSendMsg(win, "openSeg", g.seg));
  OdcSendMsg(win, "setPointFactor", g.vt_factor);
  const GeoColor* current = nullptr;  // the colour last sent
  auto set_color = [&](const GeoColor& c) {
    // Compares addresses, not colour values. This works because the colours passed in are members
    // of this container; a temporary or an entry's own copy would defeat the test.
    if (current == &c) return;
    current = &c;
    float r = c.red, gr = c.green, b = c.blue;
    OdcSendMsg(win, "setVectorColor", OdcPtrArg(&r), OdcPtrArg(&gr), OdcPtrArg(&b));
  };
  // These become the flags that surfaces and groups receive: whether to draw the surface and
  // whether to draw the normals.
  const int surface = (what & GCM_BIT_SURFACES) ? 1 : 0, norms = (what & GCM_BIT_NORMALS) ? 1 : 0;
  for (const gcmItem& it : items(self)) {
    switch (it.obj_type) {
      case GCM_POINT:
      case GCM_CURVE:
        if (!(what & kind_bit(it.obj_type))) break;
        set_color(it.obj_type == GCM_POINT ? g.point_color : g.curve_color);
        OdcSendMsg(it.obj, "display", a2);
        break;
      case GCM_SURFACE:
        // A mask with the normals bit alone still reaches the surface, which then gets surface 0
        // and norms 1.
        if (!(what & (GCM_BIT_SURFACES | GCM_BIT_NORMALS))) break;
        set_color(OdcSendMsg(it.obj, "getInteriorFlag") ? g.inter_surface_color
                                                        : g.surface_color);
        OdcSendMsg(it.obj, "display", a2, surface, norms, g.surf_type);
        break;
      case GCM_GROUP:
        // Groups depend on their own bit alone; the surface and normals bits are merely passed
        // down to them.
        if (!(what & GCM_BIT_GROUPS)) break;
        set_color(g.group_color);
        OdcSendMsg(it.obj, "display", a2, surface, norms, g.surf_type);
        break;
    }
  }
  // The segment is closed before it is turned on, and the batch opened at the top is released
  // last.
  OdcSendMsg(win, "closeSeg");
  OdcSendMsg(win, "onSeg", g.seg);
  OdcSendMsg(win, "releaseBatch");
  return self;
}

// The line runs from p0 to p1, so t is 0 at p0 and 1 at p1. The two tolerances belong to those
// ends, and qem_pick_near blends between them.
static GeoPickRec pick_of(const TdgPickVector* tpv) {
  GeoPickRec pick;
  GeoGenLine(&tpv->p0, &tpv->p1, &pick.vector);
  pick.tol[0] = tpv->t0;
  pick.tol[1] = tpv->t1;
  return pick;
}

static ODC_METHOD(gc_hit_test) {
  const int what = static_cast<int>(a1);
  GeoPickRec pick = pick_of(OdcPtrResult<TdgPickVector>(a2));
  OdcObject* hit = OdcPtrResult<OdcObject>(a3);
  float* dist = OdcPtrResult<float>(a4);
  int found = 0;
  for (const gcmItem& it : items(self)) {
    if (!(what & kind_bit(it.obj_type))) continue;
    float t = 0.0f;
    if (!OdcSendMsg(it.obj, "hitTest", OdcPtrArg(&pick), OdcPtrArg(&t))) continue;
    if (t < 0.0f || t > 1.0f) continue;
    // The smallest t wins, and on a tie the later item does: with 0.4, 0.7 and 0.4, the third is
    // returned. The caller's distance is not read until a first hit has filled it.
    if (!found || t <= *dist) {
      *hit = it.obj;
      *dist = t;
      found = 1;
    }
  }
  return found;
}

static ODC_METHOD(gc_hit_centroid) {
  const int what = static_cast<int>(a1);
  GeoPickRec pick = pick_of(OdcPtrResult<TdgPickVector>(a2));
  OdcObject* hit = OdcPtrResult<OdcObject>(a3);
  // On entry the caller's hit names an object to pass over, so it must hold a valid value or 0.
  // The first match in slot order is returned, not the nearest: with A, B and C under the pick,
  // feeding the answer back gives A, then B, then A.
  const OdcObject skip = *hit;
  for (const gcmItem& it : items(self)) {
    if (!(what & kind_bit(it.obj_type)) || it.obj == skip) continue;
    float t = 0.0f;
    if (!OdcSendMsg(it.obj, "hitCentroid", OdcPtrArg(&pick), OdcPtrArg(&t))) continue;
    if (t < 0.0f || t > 1.0f) continue;
    *hit = it.obj;
    *OdcPtrResult<float>(a4) = t;
    return 1;
  }
  return 0;
}

// The box-pick result, shared by all containers.
static OdcObject* hit_box_list = nullptr;
// Capacity in handles, with the closing 0 counted in.
static int hit_box_alloc = 0;
enum { HIT_BOX_STEP = 10 };

// The normal is the cross product of the two edges from p0, and the constant makes the expression
// zero at p0. For (0, 0, 2), (1, 0, 2), (0, 1, 2) the plane is (0, 0, 1, -2), and a point at z = 3
// gives 1, on the positive side.
static void plane_eqn(const GeoPoint& p0, const GeoPoint& p1, const GeoPoint& p2, float out[4]) {
  GeoPoint u = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
  GeoPoint v = {p2.x - p0.x, p2.y - p0.y, p2.z - p0.z};
  GeoPoint n;
  GeoCrossProd(&u, &v, &n);
  out[0] = n.x;
  out[1] = n.y;
  out[2] = n.z;
  out[3] = -(n.x * p0.x + n.y * p0.y + n.z * p0.z);
}

static ODC_METHOD(gc_hit_box) {
  const int what = static_cast<int>(a1);
  const GeoPickBoxRec& b = *OdcPtrResult<GeoPickBoxRec>(a2);
  float planes[6][4];
  // The order is left, bottom, right, top, front, back. The three corners of each are listed so
  // that the normal points out of the box, because qem_in_box rejects points on the positive side;
  // exchanging two corners would turn the test round.
  plane_eqn(b.bll, b.fll, b.bul, planes[0]);
  plane_eqn(b.blr, b.flr, b.bll, planes[1]);
  plane_eqn(b.bur, b.fur, b.blr, planes[2]);
  plane_eqn(b.bul, b.ful, b.bur, planes[3]);
  plane_eqn(b.fll, b.flr, b.ful, planes[4]);
  plane_eqn(b.bur, b.blr, b.bul, planes[5]);
  // Allocated before the search, so a pick that hits nothing still has room for the closing 0.
  if (!hit_box_list) {
    hit_box_alloc = HIT_BOX_STEP;
    hit_box_list = static_cast<OdcObject*>(utl_calloc(HIT_BOX_STEP, sizeof(OdcObject)));
  }
  int n = 0;
  for (const gcmItem& it : items(self)) {
    if (!(what & kind_bit(it.obj_type))) continue;
    if (!OdcSendMsg(it.obj, "hitBox", OdcPtrArg(planes), a3)) continue;
    // Room is needed for this handle and the closing 0. With 10 slots, the ninth hit still fits,
    // and the tenth (n = 9) first grows the list to 20.
    if (n + 2 > hit_box_alloc) {
      hit_box_alloc += HIT_BOX_STEP;
      hit_box_list = static_cast<OdcObject*>(
          utl_realloc(hit_box_list, unsigned(hit_box_alloc) * unsigned(sizeof(OdcObject))));
    }
    hit_box_list[n++] = it.obj;
  }
  // The list still holds handles from earlier picks, so the end has to be marked anew.
  hit_box_list[n] = 0;
  return OdcPtrArg(hit_box_list);
}

static ODC_METHOD(gc_factory_new) {
  OdcObject h = static_cast<OdcObject>(OdcSendSuper(self, &_GeomCompClassRec, "new"));
  GeomCompPart& g = gcm(h);
  tblINIT(&g.itemTBL, int(sizeof(gcmItem)), 100);
  g.pt_num = g.line_num = g.crv_num = g.group_num = 0;
  // -1 stands for no segment yet; gc_display replaces seg with the number the window answers.
  g.seg = g.vertex_seg = g.edge_seg = g.surf_seg = g.group_seg = -1;
  g.vt_factor = 1;
  g.point_color = {0.95f, 0.6f, 0.0f};
  g.curve_color = {0.8f, 0.0f, 0.0f};
  g.surface_color = {0.0f, 0.5f, 0.8f};
  g.inter_surface_color = {0.6f, 0.6f, 0.3f};
  g.group_color = {0.0f, 0.5f, 0.5f};
  g.surf_type = 0;
  return h;
}

static const OdcSelEntry gc_selectors[] = {
    {"free", gc_free},
    {"validDataExists", gc_valid_data_exists},
    {"add", gc_add},
    {"addPoint", gc_add_point},
    {"addCurve", gc_add_curve},
    {"addSurface", gc_add_surface},
    {"addGroup", gc_add_group},
    {"delete", gc_delete},
    {"forAll", gc_for_all},
    {"itemList", gc_item_list},
    {"setDispScale", gc_set_disp_scale},
    {"setSurfaceType", gc_set_surface_type},
    {"display", gc_display},
    {"hitTest", gc_hit_test},
    {"hitCentroid", gc_hit_centroid},
    {"hitBox", gc_hit_box},
};

// Adds the part's offset to the field's, giving positions from the start of GeomCompRec.
#define GC_ITEM(f) {#f, int(offsetof(GeomCompRec, gcm) + offsetof(GeomCompPart, f))}
static const OdcInstItem gc_items[] = {
    GC_ITEM(itemTBL),   GC_ITEM(pt_num),        GC_ITEM(line_num),      GC_ITEM(crv_num),
    GC_ITEM(group_num), GC_ITEM(seg),           GC_ITEM(vertex_seg),    GC_ITEM(edge_seg),
    GC_ITEM(surf_seg),  GC_ITEM(group_seg),     GC_ITEM(vt_factor),     GC_ITEM(point_color),
    GC_ITEM(curve_color), GC_ITEM(surface_color), GC_ITEM(inter_surface_color),
    GC_ITEM(group_color), GC_ITEM(surf_type)};
#undef GC_ITEM

static const OdcSelEntry gc_factory_selectors[] = {{"new", gc_factory_new}};

OdcClassRec _GeomCompClassRec = {&_OdcObjectClassRec, &_OdcObjectClassRec, "GeomComp Factory",
                                 sizeof(OdcObjectRec), gc_factory_selectors,
                                 unsigned(std::size(gc_factory_selectors)), 0, 0, nullptr};

// Derives directly from the root class, so a container has no name, coordinates or attributes of
// the GeoObject kind.
OdcClassRec GeomCompClassRec = {&_GeomCompClassRec, &OdcObjectClassRec, "GeomComp",
                                sizeof(GeomCompRec), gc_selectors, unsigned(std::size(gc_selectors)),
                                0, unsigned(std::size(gc_items)), gc_items};

OdcClassRec* GeomCompClass = &GeomCompClassRec;
