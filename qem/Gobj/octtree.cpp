// The OctTree class.
#include "qem/Gobj/octtree.h"

#include <cstddef>
#include <iterator>

// Keeps object handles in the cells of a cube divided by eights, so that a search by position
// reads a single leaf. A cell has either no children or all eight, and adding and searching share
// one descent, so equal positions reach the same leaf. setSize has to come before refine and
// before objects are added, because the descent and the cell sizes start from its values. A kind
// number tells objects apart: 1 for those locatePoint finds, 2 for those findCurve finds. Freeing
// cells leaves the objects themselves alone.
static OctTreeRec* rec(OdcObject h) { return reinterpret_cast<OctTreeRec*>(OdcObjectAddress(h)); }

// Each axis adds its bit when p lies below the centre: 4 for x, 2 for y, 1 for z. A coordinate
// equal to the centre counts as above, so centre (5,5,5) and p (2,7,5) give 4.
int qem_oct_child(const GeoPoint* c, const GeoPoint* p) {
  return 4 * (p->x < c->x) + 2 * (p->y < c->y) + (p->z < c->z);
}

static QemOctTreeRec* new_cell(QemOctTreeRec* parent, float size) {
  auto* cell = new QemOctTreeRec{};
  cell->parent = parent;
  cell->size = size;
  // The root has depth 1, the same count that refine levels and QEM_OCT_MAX_DEPTH are compared
  // with.
  cell->depth = parent ? parent->depth + 1 : 1;
  return cell;
}

// Frees a cell and everything below it (children before their parents).
static void free_cells(QemOctTreeRec* top) {
  if (!top) return;
  std::vector<QemOctTreeRec*> stack = {top}, order;
  while (!stack.empty()) {
    QemOctTreeRec* c = stack.back();
    stack.pop_back();
    order.push_back(c);
    for (QemOctTreeRec* k : c->child)
      if (k) stack.push_back(k);
  }
  // The stack puts a parent into order before its children, so walking backwards deletes the
  // children first.
  for (auto it = order.rbegin(); it != order.rend(); ++it) delete *it;
}

static void split(QemOctTreeRec* cell) {
  // All eight children are made together; find_cell tests only child[0] to tell a leaf from an
  // inner cell.
  for (auto& k : cell->child) k = new_cell(cell, cell->size * 0.5f);
}

static QemOctTreeRec* find_cell(const OctTreePart& t, const GeoPoint* p, float* s) {
  QemOctTreeRec* cell = t.root;
  GeoPoint c = t.origin;
  float h = t.root_cell_size;
  while (cell->child[0]) {
    h *= 0.5f;
    int k = qem_oct_child(&c, p);
    c.x += (k & 4) ? -h : h;
    c.y += (k & 2) ? -h : h;
    c.z += (k & 1) ? -h : h;
    cell = cell->child[k];
  }
  // h was halved once per level, so a root of size 8 gives 2 for a leaf two levels down.
  if (s) *s = h;
  return cell;
}

static GeoPoint centroid_of(OdcObject obj) {
  GeoPoint c = {0, 0, 0};
  OdcSendMsg(obj, "getCentroid", OdcPtrArg(&c));
  return c;
}

static QemOctTreeRec* add_obj(OctTreePart& t, OdcObject obj, const GeoPoint* where, int kind,
                              int num) {
  QemOctTreeRec* leaf = find_cell(t, where, nullptr);
  leaf->objs.push_back(obj);
  leaf->objs_type.push_back(kind);
  leaf->num_objs++;
  // With num = 2 the third object splits the leaf. At the depth limit a leaf keeps growing
  // instead, which ends the recursion when many objects share one position.
  if (leaf->num_objs > num && leaf->depth < QEM_OCT_MAX_DEPTH) {
    split(leaf);
    std::vector<OdcObject> objs;
    std::vector<int> types;
    // The lists are emptied before objects are added again, because the cell is now an inner one.
    // nearestPoints takes a cell with num_objs = 0 as one to descend into.
    objs.swap(leaf->objs);
    types.swap(leaf->objs_type);
    leaf->num_objs = 0;
    for (std::size_t i = 0; i < objs.size(); i++) {
      // Objects are placed again by their current centroid, not by the position once passed in, so
      // that position should be the centroid as well.
      GeoPoint c = centroid_of(objs[i]);
      add_obj(t, objs[i], &c, types[i], num);
    }
  }
  return leaf;
}

static OdcObject locate(const OctTreePart& t, const GeoPoint* p, int kind) {
  QemOctTreeRec* leaf = find_cell(t, p, nullptr);
  for (int i = 0; i < leaf->num_objs; i++) {
    if (leaf->objs_type[i] != kind) continue;
    GeoPoint c = centroid_of(leaf->objs[i]);
    // The match is exact, without a tolerance, and only the one leaf is searched. The first match
    // in insertion order wins; 0 means none.
    if (c.x == p->x && c.y == p->y && c.z == p->z) return leaf->objs[i];
  }
  return 0;
}

static ODC_METHOD(ot_max_level) { return rec(self)->oct.max_level; }

static ODC_METHOD(ot_set_size) {
  const float* box = OdcPtrResult<float>(a1);
  OctTreePart& t = rec(self)->oct;
  // box holds the three minima and then the three maxima. One range serves all axes: (0,0,0) to
  // (10,4,2) gives mn = 0 and mx = 10, then bounds -0.01 and 10.01, size 10.02 and origin (5,5,5).
  float mn = box[0], mx = box[3];
  for (int i = 1; i < 3; i++) {
    if (box[i] < mn) mn = box[i];
    if (box[3 + i] > mx) mx = box[3 + i];
  }
  float span = mx - mn;
  t.bnd_min = mn - 0.001f * span;
  t.bnd_max = mx + 0.001f * span;
  t.root_cell_size = t.bnd_max - t.bnd_min;
  // Only the root's size is updated; cells already below it keep theirs.
  t.root->size = t.root_cell_size;
  float m = 0.5f * (mx + mn);
  t.origin = {m, m, m};
  return self;
}

static ODC_METHOD(ot_refine) {
  int level = static_cast<int>(a1);
  OctTreePart& t = rec(self)->oct;
  // Level 1 empties the root's lists and creates no cells, since the root already has depth 1.
  if (level == 1) {
    t.root->objs.clear();
    t.root->objs_type.clear();
    t.root->num_objs = 0;
  }
  std::vector<QemOctTreeRec*> stack = {t.root};
  while (!stack.empty()) {
    QemOctTreeRec* c = stack.back();
    stack.pop_back();
    // Children are added until the depth equals level, so level 3 on a bare root gives 1 + 8 + 64
    // cells. Existing children are kept, and objects already held are not moved down.
    if (c->depth >= level) continue;
    for (auto& k : c->child) {
      if (!k) k = new_cell(c, c->size * 0.5f);
      stack.push_back(k);
    }
  }
  return self;
}

static ODC_METHOD(ot_find_cell) {
  return OdcPtrArg(find_cell(rec(self)->oct, OdcPtrResult<GeoPoint>(a1), OdcPtrResult<float>(a2)));
}

static ODC_METHOD(ot_locate_point) { return locate(rec(self)->oct, OdcPtrResult<GeoPoint>(a1), 1); }
static ODC_METHOD(ot_find_curve) { return locate(rec(self)->oct, OdcPtrResult<GeoPoint>(a1), 2); }

static ODC_METHOD(ot_add_qem_obj) {
  return OdcPtrArg(add_obj(rec(self)->oct, static_cast<OdcObject>(a1),
                           OdcPtrResult<GeoPoint>(a2), static_cast<int>(a3),
                           static_cast<int>(a4)));
}

// Compares only points that share a cell and reports the squared distance: (0,0,0) and (3,4,0)
// give 25. When no cell holds two points, the pair stays 0 and the distance 1.0e30.
static ODC_METHOD(ot_nearest_points) {
  OdcObject* pair = OdcPtrResult<OdcObject>(a1);
  float* dist = OdcPtrResult<float>(a2);
  *dist = 1.0e30f;
  pair[0] = pair[1] = 0;
  std::vector<QemOctTreeRec*> stack = {rec(self)->oct.root};
  std::vector<GeoPoint> cents;
  while (!stack.empty()) {
    QemOctTreeRec* c = stack.back();
    stack.pop_back();
    if (!c) continue;
    if (c->num_objs == 0) {
      // Pushed from last to first so that child 0 is visited first. A leaf pushes null children,
      // which the check after the pop discards.
      for (int k = 7; k >= 0; k--) stack.push_back(c->child[k]);
      continue;
    }
    cents.resize(c->num_objs);
    // Each centroid is fetched once per cell rather than once per pair. Slots of other kinds are
    // not filled, and the loops below skip them.
    for (int i = 0; i < c->num_objs; i++)
      if (c->objs_type[i] == 1) cents[i] = centroid_of(c->objs[i]);
    for (int i = 0; i < c->num_objs; i++) {
      if (c->objs_type[i] != 1) continue;
      for (int j = i + 1; j < c->num_objs; j++) {
        if (c->objs_type[j] != 1) continue;
        float dx = cents[i].x - cents[j].x, dy = cents[i].y - cents[j].y,
              dz = cents[i].z - cents[j].z;
        float d2 = dx * dx + dy * dy + dz * dz;
        // The strict comparison keeps the first pair found among equally close ones.
        if (d2 < *dist) {
          *dist = d2;
          pair[0] = c->objs[i];
          pair[1] = c->objs[j];
        }
      }
    }
  }
  return self;
}

static ODC_METHOD(ot_remove_all_cells) {
  OctTreePart& t = rec(self)->oct;
  free_cells(t.root);
  // A new root is needed at once, because setSize and find_cell use it without a null check. Its
  // size is 0 until setSize is sent again.
  t.root = new_cell(nullptr, 0.0f);
  return self;
}

static ODC_METHOD(ot_free) {
  OctTreePart& t = rec(self)->oct;
  free_cells(t.root);
  t.root = nullptr;
  return OdcSendSuper(self, OctTreeClass, "free");
}

static ODC_METHOD(ot_factory_new) {
  OdcObject h = static_cast<OdcObject>(OdcSendSuper(self, &_OctTreeClassRec, "new"));
  OctTreePart& t = rec(h)->oct;
  // Clears the whole part before the root and the default level are set.
  t = OctTreePart{};
  t.root = new_cell(nullptr, 0.0f);
  t.max_level = 3;
  return h;
}

static const OdcSelEntry ot_selectors[] = {
    {"maxLevel", ot_max_level},       {"setSize", ot_set_size},
    {"refine", ot_refine},            {"findCell", ot_find_cell},
    {"locatePoint", ot_locate_point}, {"findCurve", ot_find_curve},
    {"addQemObj", ot_add_qem_obj},    {"nearestPoints", ot_nearest_points},
    {"removeAllCells", ot_remove_all_cells}, {"free", ot_free},
};

#define OT_ITEM(f) {#f, int(offsetof(OctTreeRec, oct) + offsetof(OctTreePart, f))}
static const OdcInstItem ot_items[] = {OT_ITEM(bnd_min), OT_ITEM(bnd_max),
                                       OT_ITEM(root),    OT_ITEM(root_cell_size),
                                       OT_ITEM(origin),  OT_ITEM(max_level)};
#undef OT_ITEM

static const OdcSelEntry ot_factory_selectors[] = {{"new", ot_factory_new}};

OdcClassRec _OctTreeClassRec = {&_OdcObjectClassRec, &_OdcObjectClassRec, "OctTree Factory",
                                sizeof(OdcObjectRec), ot_factory_selectors,
                                unsigned(std::size(ot_factory_selectors)), 0, 0, nullptr};

OdcClassRec OctTreeClassRec = {&_OctTreeClassRec, &OdcObjectClassRec, "OctTree",
                               sizeof(OctTreeRec), ot_selectors, unsigned(std::size(ot_selectors)),
                               0, unsigned(std::size(ot_items)), ot_items};

OdcClassRec* OctTreeClass = &OctTreeClassRec;
