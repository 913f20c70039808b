// k-d tree of boxes: build by repeated sorting and splitting, point query.
#include "Geo/kdtree.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Utl/utl_mem.h"

namespace {

int max_in_leaf = 0;  // leaf capacity of the last build
int id = 0;           // serial number of the next entry, across all trees

typedef int (*KDTreeCmp)(const KDTreeData* a, const KDTreeData* b);

// -1 when a lies wholly before b along the axis, else 1 (also for boxes
// that overlap or touch, in both orders). Not a strict weak ordering: the
// merge below fixes the resulting order.
int LeftToRightCmp(const KDTreeData* a, const KDTreeData* b) {
  return b->min.x > a->max.x ? -1 : 1;
}
int BottomToTopCmp(const KDTreeData* a, const KDTreeData* b) {
  return b->min.y > a->max.y ? -1 : 1;
}
int BackToFrontCmp(const KDTreeData* a, const KDTreeData* b) {
  return b->min.z > a->max.z ? -1 : 1;
}

KDTreeCmp comparator(int cut) {
  switch (cut) {
    case BOTTOM_TOP: return BottomToTopCmp;
    case BACK_FRONT: return BackToFrontCmp;
    default: return LeftToRightCmp;
  }
}

KDTreeData* new_boxes(int n) {
  return static_cast<KDTreeData*>(utl_malloc(static_cast<unsigned>(n) * sizeof(KDTreeData)));
}

// Merges the sorted runs [l, m] and [m + 1, r]: the left head goes first
// only when it compares below the right head.
void kdtree_merge(KDTreeData* a, KDTreeData* tmp, int l, int m, int r, KDTreeCmp cmp) {
  int i = l, j = m + 1, k = 0;
  while (i <= m && j <= r) tmp[k++] = cmp(&a[i], &a[j]) < 0 ? a[i++] : a[j++];
  while (i <= m) tmp[k++] = a[i++];
  while (j <= r) tmp[k++] = a[j++];
  std::memcpy(a + l, tmp, static_cast<std::size_t>(k) * sizeof(KDTreeData));
}

// Top-down merge sort of [l, r], split at the midpoint.
void kdtree_msort(KDTreeData* a, KDTreeData* tmp, int l, int r, KDTreeCmp cmp) {
  if (l >= r) return;
  int m = l + (r - l) / 2;
  kdtree_msort(a, tmp, l, m, cmp);
  kdtree_msort(a, tmp, m + 1, r, cmp);
  kdtree_merge(a, tmp, l, m, r, cmp);
}

void kdtree_merge_sort(int n, KDTreeData* a, KDTreeCmp cmp) {
  if (n < 2) return;
  KDTreeData* tmp = new_boxes(n);
  kdtree_msort(a, tmp, 0, n - 1, cmp);
  utl_free(tmp);
}

// The number of boxes that lie wholly before the pivot.
int count_before(const KDTreeData* pivot, int n, const KDTreeData* pts, KDTreeCmp cmp) {
  int count = 0;
  for (int i = 0; i < n; ++i)
    if (cmp(&pts[i], pivot) < 0) ++count;
  return count;
}

// Copies the boxes lying wholly before the pivot to a new left array and
// all others (the pivot itself included) to a new right array, in order.
void kdtree_split_point_set(const KDTreeData* pivot, int n, const KDTreeData* pts, int* nL,
                            KDTreeData** pL, int* nR, KDTreeData** pR, KDTreeCmp cmp) {
  *nL = count_before(pivot, n, pts, cmp);
  *nR = n - *nL;
  *pL = *nL ? new_boxes(*nL) : nullptr;
  *pR = *nR ? new_boxes(*nR) : nullptr;
  int l = 0, r = 0;
  for (int i = 0; i < n; ++i) {
    if (cmp(&pts[i], pivot) < 0)
      (*pL)[l++] = pts[i];
    else
      (*pR)[r++] = pts[i];
  }
}

void kdtree_fill_leaf_bnd(int n, const KDTreeData* pts, KDTreeEntry* entry) {
  GeoPoint lo = pts[0].min, hi = pts[0].max;
  for (int i = 1; i < n; ++i) {
    lo.x = std::min(lo.x, pts[i].min.x);
    lo.y = std::min(lo.y, pts[i].min.y);
    lo.z = std::min(lo.z, pts[i].min.z);
    hi.x = std::max(hi.x, pts[i].max.x);
    hi.y = std::max(hi.y, pts[i].max.y);
    hi.z = std::max(hi.z, pts[i].max.z);
  }
  entry->leaf_bnd[0] = lo;
  entry->leaf_bnd[1] = hi;
}

void kdtree_fill_leaf_pts(int n, const KDTreeData* pts, KDTreeEntry* entry) {
  entry->num_pnts = n;
  entry->pnts = new_boxes(n);
  std::memcpy(entry->pnts, pts, static_cast<std::size_t>(n) * sizeof(KDTreeData));
  kdtree_fill_leaf_bnd(n, pts, entry);
}

KDTreeEntry* kdtree_new_entry(int n, const KDTreeData* pts, int cut) {
  auto* e = static_cast<KDTreeEntry*>(utl_calloc(1, sizeof(KDTreeEntry)));
  e->cutType = cut;
  e->leaf_id = id++;
  if (n > 0) kdtree_fill_leaf_pts(n, pts, e);
  return e;
}

int next_cut(int cut) {
  return cut == LEFT_RIGHT ? BOTTOM_TOP : cut == BOTTOM_TOP ? BACK_FRONT : LEFT_RIGHT;
}

// Sorts the n boxes along the cut and splits them at a pivot: the middle
// box first; when nothing lies before it (or everything does), a box a
// third of the way in from that side. False, with nothing allocated, when
// one side would be empty.
bool split_on(int n, KDTreeData* pts, int cut, int* nL, KDTreeData** pL, int* nR,
              KDTreeData** pR) {
  KDTreeCmp cmp = comparator(cut);
  kdtree_merge_sort(n, pts, cmp);
  const int before = count_before(&pts[n / 2], n, pts, cmp);
  int pivot = n / 2;
  if (before == 0 && n > max_in_leaf)
    pivot = n / 3;
  else if (before == n && before > max_in_leaf)
    pivot = static_cast<int>(2LL * n / 3);
  const int left = count_before(&pts[pivot], n, pts, cmp);
  if (left == 0 || left == n) return false;
  kdtree_split_point_set(&pts[pivot], n, pts, nL, pL, nR, pR, cmp);
  return true;
}

// A set still to be built into *slot. owned: pts is a scratch array to be
// released once the set is split or stored.
struct BuildTask {
  int n;
  KDTreeData* pts;
  int cut;
  KDTreeEntry** slot;
  bool owned;
};

// Builds the tree depth first with an explicit stack (a tree over boxes
// that divide badly can be as deep as the set is large). Entries get their
// serial numbers in the order a recursive build would give them.
KDTreeEntry* kdtree_build(int n, KDTreeData* pts, int cut) {
  KDTreeEntry* root = nullptr;
  std::vector<BuildTask> stack{{n, pts, cut, &root, false}};
  while (!stack.empty()) {
    BuildTask t = stack.back();
    stack.pop_back();
    if (t.n == 0) {
      *t.slot = nullptr;
    } else if (t.n <= max_in_leaf) {
      *t.slot = kdtree_new_entry(t.n, t.pts, t.cut);
    } else {
      KDTreeEntry* entry = kdtree_new_entry(0, nullptr, t.cut);
      *t.slot = entry;
      // A set its cut cannot divide (boxes that all overlap along that
      // axis) stays one leaf.
      int nL = 0, nR = 0;
      KDTreeData *pL = nullptr, *pR = nullptr;
      split_on(t.n, t.pts, t.cut, &nL, &pL, &nR, &pR);
      if (nL == 0 || nR == 0) {
        kdtree_fill_leaf_pts(t.n, t.pts, entry);
      } else {
        kdtree_fill_leaf_bnd(t.n, t.pts, entry);
        const int child_cut = next_cut(t.cut);
        BuildTask left{nL, pL, child_cut, &entry->lchild, true};
        BuildTask right{nR, pR, child_cut, &entry->rchild, true};
        if (nR <= max_in_leaf && nL > max_in_leaf) {
          entry->rchild = kdtree_new_entry(nR, pR, child_cut);
          utl_free(pR);
          stack.push_back(left);
        } else {
          stack.push_back(right);
          stack.push_back(left);
        }
      }
    }
    if (t.owned) utl_free(t.pts);
  }
  return root;
}

// What the point walk reads of one inner entry: the bounds of both
// children side by side in 16-bit codes, and where the children lie. Two
// nodes share a cache line, an entry's node being next to its left
// child's. Nodes in the same depth-first order as the entry block: the left
// child of node i is node i + 1. The build gives every inner entry two
// children and no boxes of its own, and the box block holds each subtree's
// boxes in one run, so a walk that knows the run of an entry's subtree
// knows its children's runs from the first slot of the right one: a leaf
// child's boxes are read without reading a node of its own. A leaf's node
// is not read.
//
// A code is an increasing function of the value: an axis's values are
// shifted by the tree's least value along it, scaled to 0 .. 65534 and cut
// to an integer (infinities go to the ends). x <= y therefore gives
// code(x) <= code(y), and code(x) < code(y) proves x < y. A child whose
// codes hold the point's codes with every comparison strict holds the
// point; one whose codes miss the point's misses the point. Only where a
// code ties does the walk read the child entry's own bound. Codes are
// computed by one function, for bounds and query points alike.
//
// An axis along which every bound has the same value (a plane plate's
// thickness) codes every bound 1 (lower end) to 3 (upper end), and a point
// 2 when it equals that value, 0 or 4 when it lies below or above. A NaN in a child's bound codes that axis
// inside out (lo 65535, hi 0: never holding anything, as the comparisons
// of the NaN are all false); a NaN point coordinate codes -1, below every
// bound.
struct alignas(32) WalkNode {
  std::uint16_t lo[2][3], hi[2][3];  // [0] the left child's bound, [1] the right's
  int right;  // the right child's node; -1 - it when that child is a leaf
  int mid;    // the right subtree's first box slot; -1 - it when the left child is a leaf
};
static_assert(sizeof(WalkNode) == 32, "two walk nodes per cache line");

constexpr int kCodeTop = 65534;

// The coding of one axis (see WalkNode).
struct AxisCode {
  float least;  // the least finite bound value along the axis
  float scale;  // > 0 and finite
  int flat;     // every bound value along the axis is `least`
};

// Kept in front of a tree's entry block: where its walk nodes and box block
// lie, and the coding of the walk nodes' bounds. The root is the first
// entry after it.
struct TreeHead {
  const WalkNode* walk;
  const KDTreeData* boxes;
  int num_boxes;
  int root_is_leaf;
  AxisCode axis[3];
};
constexpr std::size_t kHeadBytes = 64;
static_assert(sizeof(TreeHead) <= kHeadBytes && kHeadBytes % alignof(KDTreeEntry) == 0,
              "the head fits in front of the entries");

const TreeHead& head_of(const KDTreeEntry* root) {
  return *reinterpret_cast<const TreeHead*>(reinterpret_cast<const char*>(root) - kHeadBytes);
}

// The code of x along an axis; x is not NaN. Not inlined: bounds and
// points must go through the same arithmetic.
[[gnu::noinline]] int axis_code(const AxisCode& a, float x) {
  if (a.flat) return x < a.least ? 0 : x > a.least ? 4 : 2;
  const float t = (x - a.least) * a.scale;
  return t > 0.0f ? (t < static_cast<float>(kCodeTop) ? static_cast<int>(t) : kCodeTop) : 0;
}

float coord(const GeoPoint& p, int k) { return k == 0 ? p.x : k == 1 ? p.y : p.z; }

// The coding of each axis, from the bounds of every entry.
void axis_codes(const KDTreeEntry* entries, std::size_t n, AxisCode axis[3]) {
  for (int k = 0; k < 3; ++k) {
    float least = HUGE_VALF, most = -HUGE_VALF;
    bool all_same = true, seen = false;
    float first = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
      for (const GeoPoint& c : entries[i].leaf_bnd) {
        const float x = coord(c, k);
        if (std::isnan(x)) continue;
        if (!seen) first = x, seen = true;
        all_same = all_same && x == first;
        if (std::isfinite(x)) least = std::min(least, x), most = std::max(most, x);
      }
    AxisCode& a = axis[k];
    a.flat = seen && all_same && std::isfinite(first);
    a.least = least <= most ? least : 0.0f;
    const double span = least < most ? static_cast<double>(most) - least : 0.0;
    // Kept within the floats (a span of a few subnormal steps would ask for
    // more); the codes then cover less than their range, which costs
    // nothing but resolution.
    const double scale = span > 0.0 ? kCodeTop / span : 1.0;
    a.scale = static_cast<float>(std::clamp(scale, static_cast<double>(FLT_MIN),
                                            static_cast<double>(FLT_MAX)));
  }
}

// The codes of a child's bound along each axis.
void code_bound(const AxisCode axis[3], const GeoPoint bnd[2], std::uint16_t lo[3],
                std::uint16_t hi[3]) {
  for (int k = 0; k < 3; ++k) {
    const float l = coord(bnd[0], k), h = coord(bnd[1], k);
    if (std::isnan(l) || std::isnan(h)) {
      lo[k] = 65535, hi[k] = 0;
    } else if (axis[k].flat) {
      lo[k] = 1, hi[k] = 3;
    } else {
      lo[k] = static_cast<std::uint16_t>(axis_code(axis[k], l));
      hi[k] = static_cast<std::uint16_t>(axis_code(axis[k], h));
    }
  }
}

// Moves a built tree into two blocks, the entries in depth-first order
// (an entry, its left subtree, then its right subtree) and all leaf boxes
// in the same order, so that a walk down the tree and the boxes of
// neighbouring leaves lie close together in memory; the entry block also
// holds the walk nodes (after the entries) and, in front, the head. The
// entries are moved unchanged (serial numbers, bounds, box order). Only
// leaves hold boxes.
KDTreeEntry* kdtree_compact(KDTreeEntry* root) {
  std::size_t n_entries = 0, n_boxes = 0;
  std::vector<const KDTreeEntry*> count{root};
  while (!count.empty()) {
    const KDTreeEntry* e = count.back();
    count.pop_back();
    ++n_entries;
    n_boxes += static_cast<std::size_t>(e->num_pnts);
    if (e->rchild) count.push_back(e->rchild);
    if (e->lchild) count.push_back(e->lchild);
  }
  const std::size_t entry_bytes = n_entries * sizeof(KDTreeEntry);
  const std::size_t walk_bytes = n_entries * sizeof(WalkNode);
  char* block = static_cast<char*>(
      utl_calloc(1, static_cast<unsigned>(kHeadBytes + entry_bytes + alignof(WalkNode) + walk_bytes)));
  auto* entries = reinterpret_cast<KDTreeEntry*>(block + kHeadBytes);
  const std::uintptr_t walk_at = reinterpret_cast<std::uintptr_t>(block + kHeadBytes + entry_bytes);
  auto* walk = reinterpret_cast<WalkNode*>((walk_at + alignof(WalkNode) - 1) &
                                           ~std::uintptr_t(alignof(WalkNode) - 1));
  KDTreeData* boxes = n_boxes > 0 ? new_boxes(static_cast<int>(n_boxes)) : nullptr;
  // An entry still to move and the child pointer of its moved parent.
  struct Move {
    KDTreeEntry* old;
    KDTreeEntry** parent_slot;
  };
  std::vector<Move> stack{{root, nullptr}};
  std::size_t next = 0, next_box = 0;
  while (!stack.empty()) {
    const Move m = stack.back();
    stack.pop_back();
    KDTreeEntry* e = &entries[next++];
    *e = *m.old;
    if (m.parent_slot) *m.parent_slot = e;
    if (e->num_pnts > 0) {
      std::memcpy(boxes + next_box, e->pnts, static_cast<std::size_t>(e->num_pnts) * sizeof(KDTreeData));
      utl_free(e->pnts);
      e->pnts = boxes + next_box;
      next_box += static_cast<std::size_t>(e->num_pnts);
    }
    utl_free(m.old);
    if (e->rchild) stack.push_back({e->rchild, &e->rchild});
    if (e->lchild) stack.push_back({e->lchild, &e->lchild});
  }
  auto* head = reinterpret_cast<TreeHead*>(block);
  axis_codes(entries, n_entries, head->axis);
  // The first box slot of each entry's subtree: its own first box, or its
  // left child's subtree's (children come after their parent).
  std::vector<int> first(n_entries);
  for (std::size_t i = n_entries; i-- > 0;) {
    const KDTreeEntry& e = entries[i];
    first[i] = e.lchild ? first[i + 1] : e.num_pnts > 0 ? static_cast<int>(e.pnts - boxes) : 0;
  }
  for (std::size_t i = 0; i < n_entries; ++i) {
    const KDTreeEntry& e = entries[i];
    if (!e.lchild) continue;
    WalkNode& w = walk[i];
    code_bound(head->axis, e.lchild->leaf_bnd, w.lo[0], w.hi[0]);
    code_bound(head->axis, e.rchild->leaf_bnd, w.lo[1], w.hi[1]);
    const int right = static_cast<int>(e.rchild - entries);
    w.right = e.rchild->lchild ? right : -1 - right;
    w.mid = e.lchild->lchild ? first[static_cast<std::size_t>(right)]
                             : -1 - first[static_cast<std::size_t>(right)];
  }
  head->walk = walk;
  head->boxes = boxes;
  head->num_boxes = static_cast<int>(n_boxes);
  head->root_is_leaf = entries[0].lchild ? 0 : 1;
  return entries;
}

bool kdtree_in_leaf(const GeoPoint& p, const GeoPoint& lo, const GeoPoint& hi) {
  return lo.x <= p.x && p.x <= hi.x && lo.y <= p.y && p.y <= hi.y && lo.z <= p.z && p.z <= hi.z;
}

bool point_in_box(const GeoPoint& p, const KDTreeData& b, float tol) {
  return b.min.x - tol <= p.x && p.x <= b.max.x + tol && b.min.y - tol <= p.y &&
         p.y <= b.max.y + tol && b.min.z - tol <= p.z && p.z <= b.max.z + tol;
}

struct QueryResult {
  int count = 0;
  int capacity = 0;
  KDTreeData* boxes = nullptr;
};

// Appends the boxes in slots first .. end - 1 that hold the point within
// tol, growing the result first when it could overflow.
void kdtree_point_in_entry(int first, int end, const KDTreeData* boxes, const GeoPoint& p,
                           float tol, QueryResult* r) {
  if (end - first + r->count >= r->capacity) {
    r->capacity = end - first + r->count + r->capacity + 100;
    r->boxes = static_cast<KDTreeData*>(
        utl_realloc(r->boxes, static_cast<unsigned>(r->capacity) * sizeof(KDTreeData)));
  }
  for (int i = first; i < end; ++i)
    if (point_in_box(p, boxes[i], tol)) r->boxes[r->count++] = boxes[i];
}

// A subtree still to walk: inner entry `node` (or, when node is -1, a leaf)
// and the box slots first .. end - 1 of the subtree.
struct WalkStep {
  int node;
  int first;
  int end;
};

// The walk's stack, kept between queries so that a query allocates
// nothing once it has grown to the trees' depth (walks do not nest).
std::vector<WalkStep>& walk_stack() {
  static std::vector<WalkStep> stack;
  stack.clear();
  return stack;
}

// Whether child k of walk node w (entry `child`) holds the point: by the
// codes where they settle it, else by the entry's bound.
inline bool child_holds(const WalkNode& w, int k, const int q[3], const KDTreeEntry* entries,
                        int child, const GeoPoint& p) {
  const std::uint16_t* lo = w.lo[k];
  const std::uint16_t* hi = w.hi[k];
  if (q[0] < lo[0] || q[0] > hi[0] || q[1] < lo[1] || q[1] > hi[1] || q[2] < lo[2] ||
      q[2] > hi[2])
    return false;
  if (lo[0] < q[0] && q[0] < hi[0] && lo[1] < q[1] && q[1] < hi[1] && lo[2] < q[2] &&
      q[2] < hi[2])
    return true;
  const KDTreeEntry& e = entries[child];
  return kdtree_in_leaf(p, e.leaf_bnd[0], e.leaf_bnd[1]);
}

// Walks the tree depth first, left before right, entering each child whose
// bound holds the point; the leaves reached give their runs of box slots to
// collect(first, end), in that order.
template <class Collect>
void kdtree_point_query_rec(const KDTreeEntry* root, const GeoPoint& p, Collect collect) {
  const TreeHead& head = head_of(root);
  if (head.root_is_leaf) {
    collect(0, head.num_boxes);
    return;
  }
  const WalkNode* walk = head.walk;
  int q[3];
  for (int k = 0; k < 3; ++k) {
    const float x = coord(p, k);
    q[k] = std::isnan(x) ? -1 : axis_code(head.axis[k], x);
  }
  std::vector<WalkStep>& stack = walk_stack();
  stack.push_back({0, 0, head.num_boxes});
  while (!stack.empty()) {
    const WalkStep s = stack.back();
    stack.pop_back();
    if (s.node < 0) {
      collect(s.first, s.end);
      continue;
    }
    const WalkNode& w = walk[s.node];
    const bool left_leaf = w.mid < 0, right_leaf = w.right < 0;
    const int mid = left_leaf ? -1 - w.mid : w.mid;
    const int right = right_leaf ? -1 - w.right : w.right;
    const bool into_left = child_holds(w, 0, q, root, s.node + 1, p);
    if (child_holds(w, 1, q, root, right, p)) {
      // The right subtree waits for the left one: its first node (or
      // box) is fetched meanwhile.
      if (into_left)
        __builtin_prefetch(right_leaf ? static_cast<const void*>(&head.boxes[mid])
                                      : static_cast<const void*>(&walk[right]));
      stack.push_back({right_leaf ? -1 : right, mid, s.end});
    }
    if (into_left) stack.push_back({left_leaf ? -1 : s.node + 1, s.first, mid});
  }
}

}  // namespace

void kdtree_create(int npts, KDTreeData* pts, int npl, KDTreeEntry** root) {
  max_in_leaf = npl;
  *root = npts > 0 ? kdtree_compact(kdtree_build(npts, pts, LEFT_RIGHT)) : nullptr;
}

void kdtree_point_query(KDTreeEntry* root, GeoPoint pt, const float* tol, int* nrpts,
                        KDTreeData** rpts) {
  *nrpts = 0;
  *rpts = nullptr;
  if (!root) return;
  QueryResult r;
  r.capacity = 50;
  r.boxes = new_boxes(r.capacity);
  const float tol_value = *tol;
  const KDTreeData* boxes = head_of(root).boxes;
  kdtree_point_query_rec(root, pt, [&](int first, int end) {
    kdtree_point_in_entry(first, end, boxes, pt, tol_value, &r);
  });
  if (r.count == 0) {
    utl_free(r.boxes);
    return;
  }
  *nrpts = r.count;
  *rpts = r.boxes;
}

void kdtree_boxes(const KDTreeEntry* root, int* n, const KDTreeData** boxes) {
  *n = 0;
  *boxes = nullptr;
  if (!root) return;
  *n = head_of(root).num_boxes;
  *boxes = head_of(root).boxes;
}

void kdtree_point_query_slots(const KDTreeEntry* root, GeoPoint pt, const float* tol,
                              std::vector<int>* slots) {
  slots->clear();
  if (!root) return;
  const KDTreeData* boxes = head_of(root).boxes;
  const float tol_value = *tol;
  kdtree_point_query_rec(root, pt, [&](int first, int end) {
    for (int i = first; i < end; ++i)
      if (point_in_box(pt, boxes[i], tol_value)) slots->push_back(i);
  });
}

// Releases the blocks of kdtree_compact: the boxes, and the head with the
// entries and walk nodes.
static void kdtree_free_rec(KDTreeEntry* root) {
  if (head_of(root).boxes) utl_free(const_cast<KDTreeData*>(head_of(root).boxes));
  utl_free(reinterpret_cast<char*>(root) - kHeadBytes);
}

void kdtree_free(KDTreeEntry* root) {
  if (!root) return;
  kdtree_free_rec(root);
}
