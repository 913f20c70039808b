// The front (a doubly linked list of faces ordered by use level), the
// polyhedron list, the record pools, the candidate heap, the element array
// and the volume and edge measures of a tetrahedron.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Msh3D/msh3d.h"
#include "Msh3D/vomex_tree.h"
#include "Utl/utl_mem.h"

using namespace msh3d;

namespace {

constexpr int kPoolBlock = 5000;
constexpr double kTau = 1e-12;

// A pool of records with a `next` link: blocks of 5000 from the program
// heap; the first record of a block links the block chain, the other 4999
// go onto the free list.
template <class T>
struct Pool {
  // Null means the next alloc must take a new block.
  T* free = nullptr;
  // Newest block first. Record 0 of a block only carries this chain and is never handed out.
  T* block_ptr = nullptr;
  long live = 0;  // records handed out and not given back

  // Hands out a zeroed record, so its pointers start null and its counts at 0. The memset must
  // come after r->next is read, or the rest of the free list would be lost.
  T* alloc() {
    if (!free) {
      auto* blk = static_cast<T*>(utl_calloc(kPoolBlock, sizeof(T)));
      blk[0].next = block_ptr;
      block_ptr = blk;
      // Counting down leaves record 1 on top, so a fresh block is handed out in rising address
      // order.
      for (int i = kPoolBlock - 1; i >= 1; --i) {
        blk[i].next = free;
        free = &blk[i];
      }
    }
    T* r = free;
    free = r->next;
    std::memset(static_cast<void*>(r), 0, sizeof(T));
    ++live;
    return r;
  }
  // Overwrites the record's next link at once, so a caller walking a list has to read next before
  // giving the record back.
  void release(T* r) {
    r->next = free;
    free = r;
    --live;
  }
  // With no record in use, the free list is laid again in address order
  // within each block, as a fresh block lays it: records given back one by
  // one come out in the reverse of their release, scattered in memory.
  void rewind() {
    if (live != 0) return;
    free = nullptr;
    // The chain runs from the newest block to the oldest, so the oldest block ends up on top of
    // the free list and is used first.
    for (T* blk = block_ptr; blk; blk = blk[0].next)
      for (int i = kPoolBlock - 1; i >= 1; --i) {
        blk[i].next = free;
        free = &blk[i];
      }
  }
  // Frees the blocks whole, including records still in use, so pointers to them must be dropped by
  // the caller.
  void free_all() {
    while (block_ptr) {
      T* next = block_ptr->next;
      utl_free(block_ptr);
      block_ptr = next;
    }
    free = nullptr;
    live = 0;
  }
};

Pool<Msh3DBdryFaceRec> bdry_pool;
Pool<Msh3DBdryFaceRec> test_pool;
Pool<Msh3DPolyFaceRec> poly_pool;
Pool<Msh3DAdjFaceRec> adj_pool;
Pool<Msh3DAdjIniFaceRec> adj_ini_pool;
Pool<Msh3DAdjElemRec> adj_elem_pool;

// The faces linked into the front, each at its front_place - 1.
std::vector<Msh3DBdryFace> front_faces;

// A min-heap: the smallest value sits at position 0, and heap_last is the index of the last entry,
// -1 when empty.
Msh3DHeap the_heap = nullptr;
int alloced_size = 0;
int heap_last = -1;

using vec::cross;
using vec::dot;
using vec::len;
using vec::sub;

// Links face into the front after `after` (at the head when null).
void link_after(Msh3DBdryFace after, Msh3DBdryFace face) {
  face->prev = after;
  face->next = after ? after->next : bdry_stack;
  if (face->next) face->next->prev = face;
  else bdry_tail = face;
  if (after) after->next = face;
  else bdry_stack = face;
  ++bdry_count;
  front_faces.push_back(face);
  // Places count from 1, so the 0 of a zeroed record means the face is not in the front.
  face->front_place = static_cast<int>(front_faces.size());
}

void link_before(Msh3DBdryFace before, Msh3DBdryFace face) { link_after(before->prev, face); }

// The face must be linked, as its front_place is used as an index. The walk cursor steps on if it
// stood here, but bdry_use1, bdry_use2 and bdry_last are left to the callers.
void unlink(Msh3DBdryFace face) {
  if (face->prev) face->prev->next = face->next;
  else bdry_stack = face->next;
  if (face->next) face->next->prev = face->prev;
  else bdry_tail = face->prev;
  if (bdry_cursor == face) bdry_cursor = face->next;
  face->next = face->prev = nullptr;
  --bdry_count;
  // The last face takes its place in front_faces.
  Msh3DBdryFace last = front_faces.back();
  // Removal in constant time: with places 1, 2, 3 and place 1 leaving, the third face moves to
  // slot 0 and gets place 1. When face is itself the last, the same steps write it onto itself,
  // which is why its place is zeroed only at the end.
  front_faces[static_cast<size_t>(face->front_place - 1)] = last;
  last->front_place = face->front_place;
  front_faces.pop_back();
  face->front_place = 0;
}

// Looks only behind face, so it has to run before unlink clears face->next.
Msh3DBdryFace next_of_level(Msh3DBdryFace face, int use) {
  for (Msh3DBdryFace f = face->next; f; f = f->next)
    if (f->use == use) return f;
  return nullptr;
}

}  // namespace

// ---- Front ----

Msh3DBdryFace Msh3DFaceAlloc() { return bdry_pool.alloc(); }
void Msh3DBdryFree(Msh3DBdryFace face) { bdry_pool.release(face); }

void Msh3DFaceFreeAll() {
  bdry_pool.free_all();
  Msh3DBdryForgetAll();
}

// Drops the list without giving the records back to the pool.
void Msh3DBdryForgetAll() {
  bdry_stack = bdry_tail = bdry_cursor = bdry_try = bdry_last = bdry_use1 = bdry_use2 = nullptr;
  bdry_count = 0;
  front_faces.clear();
}

// The array is not in list order, because unlink fills gaps with the last face. The pointer holds
// only until the next change to the front, as linking may move the vector's storage.
Msh3DBdryFace const* Msh3DFrontFaces(int* count) {
  *count = static_cast<int>(front_faces.size());
  return front_faces.data();
}

Msh3DBdryFace Msh3DPushBdryFace(Msh3DBdryNodeList nodes, int a, int b, int c, int use,
                                int layer) {
  Msh3DBdryFace f = Msh3DMakeBdryFace(nodes, a, b, c, use, layer);
  if (push_version == 0) Msh3DBdryPushSmall(f);
  else Msh3DBdryPushCorre(f);
  return f;
}

// Builds a face without linking it. With a, b, c at (0,0,0), (1,0,0), (0,1,0), r_x_s is (0,0,1)
// and the area 0.5: the normal's length is twice the area, and its direction follows the order of
// the corners.
Msh3DBdryFace Msh3DMakeBdryFace(Msh3DBdryNodeList nodes, int a, int b, int c, int use,
                                int layer) {
  Msh3DBdryFace f = Msh3DFaceAlloc();
  f->verts[0] = a;
  f->verts[1] = b;
  f->verts[2] = c;
  f->use = use;
  f->layer = layer;
  f->rgn[0] = f->rgn[1] = -1;
  const double* pa = nodes[a].coord;
  const double* pb = nodes[b].coord;
  const double* pc = nodes[c].coord;
  for (int k = 0; k < 3; ++k) {
    f->center[k] = (pa[k] + pb[k] + pc[k]) / 3.0;
    f->max[k] = std::fmax(pa[k], std::fmax(pb[k], pc[k]));
    f->min[k] = std::fmin(pa[k], std::fmin(pb[k], pc[k]));
  }
  sub(pb, pa, f->r);
  sub(pc, pa, f->s);
  sub(pc, pb, f->t);
  cross(f->r, f->s, f->r_x_s);
  // The plane's offset: a point p lies in the face's plane when dot(r_x_s, p) equals this value.
  f->rs_dot_v1 = dot(f->r_x_s, pa);
  f->area = len(f->r_x_s) / 2.0;
  return f;
}

// Keeps the list rising by area, so that Msh3DBdryPop takes the smallest face first. A face with a
// nonzero layer is kept ahead of the first face of a higher use level when that marker is set.
void Msh3DBdryPushSmall(Msh3DBdryFace face) {
  face->key = face->area;
  const double key = face->key;
  Msh3DBdryFace limit = nullptr;
  if (face->layer != 0) limit = bdry_use1 ? bdry_use1 : bdry_use2;
  bdry_try = limit;
  // The part of the list the insertion works on: after the version-0
  // marker (when set) and before the limit (when it is not the head).
  Msh3DBdryFace before = (vomex_version == 0 && bdry_last) ? bdry_last : nullptr;
  Msh3DBdryFace first = before ? before->next : bdry_stack;
  Msh3DBdryFace last = (limit && limit != bdry_stack) ? limit->prev : bdry_tail;
  bool empty = !first || (limit && limit != bdry_stack && first == limit);
  if (empty) {
    // Nothing lies between marker and limit: the face goes right after the marker, or to the head
    // when there is none.
    link_after(before, face);
  } else if (first->key > key || std::fabs(first->key - key) < kTau) {
    link_before(first, face);
  } else if (key > last->key || std::fabs(key - last->key) < kTau) {
    link_after(last, face);
  } else {
    bool placed = false;
    // With keys 1, 2, 4 a new key 3 goes after 2, while a new key 2 goes before the old one, since
    // a tie is met first.
    for (Msh3DBdryFace g = first; g != last; g = g->next) {
      if (std::fabs(g->key - key) < kTau) {
        link_before(g, face);
        placed = true;
        break;
      }
      if (g->next && g->key < key && g->next->key > key) {
        link_after(g, face);
        placed = true;
        break;
      }
    }
    // With finite keys the walk must find a place, as first is below key and last above it. Only
    // an infinite or NaN key brings control here.
    if (!placed) link_after(last, face);
  }
  // Keeps the marker on the first face of its level when the new face lands just before it. The
  // null test stops a face at the tail, whose next is null, from matching an unset marker.
  if (face->layer == 1) {
    if (face->use == 1 && face->next == bdry_use1 && bdry_use1) bdry_use1 = face;
    if (face->use == 2 && face->next == bdry_use2 && bdry_use2) bdry_use2 = face;
  }
}

namespace {

// The front being built by Msh3DBdryPushSmallAll: a treap ordered by list
// position, each node knowing its subtree's size and largest key.
struct OrderTreap {
  struct Node {
    // Children are indices into t, -1 for none. A new node counts as a tree of one.
    int left = -1, right = -1, size = 1;
    unsigned prio = 0;
    double key = 0, max = 0;
  };
  std::vector<Node> t;
  int root = -1;
  unsigned long long seed = 0x9e3779b97f4a7c15ULL;

  int size(int n) const { return n < 0 ? 0 : t[n].size; }
  // Recomputes size and max from the children, so it must run after each change of a child link,
  // lower nodes first.
  void pull(int n) {
    Node& x = t[n];
    x.size = 1 + size(x.left) + size(x.right);
    x.max = x.key;
    if (x.left >= 0) x.max = std::fmax(x.max, t[x.left].max);
    if (x.right >= 0) x.max = std::fmax(x.max, t[x.right].max);
  }
  // Splits into the first `pos` nodes and the rest.
  void split(int n, int pos, int& a, int& b) {
    if (n < 0) {
      a = b = -1;
      return;
    }
    if (size(t[n].left) < pos) {
      split(t[n].right, pos - size(t[n].left) - 1, t[n].right, b);
      a = n;
    } else {
      split(t[n].left, pos, a, t[n].left);
      b = n;
    }
    pull(n);
  }
  // Puts all of a before all of b. The larger priority becomes the root, and random priorities
  // keep the expected depth logarithmic.
  int merge(int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    if (t[a].prio > t[b].prio) {
      t[a].right = merge(t[a].right, b);
      pull(a);
      return a;
    }
    t[b].left = merge(a, t[b].left);
    pull(b);
    return b;
  }
  // Adds node id (its key set) at list position pos.
  void insert(int id, int pos) {
    // A xorshift step, which needs a nonzero seed because zero would stay zero. The fixed start
    // makes runs repeatable.
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    t[id].prio = static_cast<unsigned>(seed >> 32);
    t[id].max = t[id].key;
    int a, b;
    split(root, pos, a, b);
    root = merge(merge(a, id), b);
  }
  // Follows one side down to the first or last node. The tree must not be empty.
  double end_key(bool last) const {
    int n = root;
    while ((last ? t[n].right : t[n].left) >= 0) n = last ? t[n].right : t[n].left;
    return t[n].key;
  }
  // Position of the first node whose key passes `pass` (monotone in the
  // key: a larger key passes when a smaller one does).
  template <class Pass>
  int first_passing(Pass pass) const {
    int n = root, pos = 0;
    while (n >= 0) {
      int l = t[n].left;
      if (l >= 0 && pass(t[l].max)) {
        n = l;
      } else if (pass(t[n].key)) {
        return pos + size(l);
      } else {
        pos += size(l) + 1;
        n = t[n].right;
      }
    }
    return pos;
  }
  void in_order(int n, std::vector<int>& out) const {
    // Explicit stack: the treap's depth is only expected to be logarithmic.
    std::vector<int> stack;
    while (n >= 0 || !stack.empty()) {
      while (n >= 0) {
        stack.push_back(n);
        n = t[n].left;
      }
      n = stack.back();
      stack.pop_back();
      out.push_back(n);
      n = t[n].right;
    }
  }
};

}  // namespace

// Gives the same list as calling Msh3DBdryPushSmall on the faces in turn, but finds each place by
// tree descent instead of a list walk. The shortcut needs an empty front, layer 0 and finite
// areas; otherwise the faces are pushed singly.
void Msh3DBdryPushSmallAll(Msh3DBdryFace* faces, int n) {
  bool plain = bdry_stack == nullptr && push_version == 0 && !(vomex_version == 0 && bdry_last);
  for (int i = 0; i < n && plain; ++i)
    plain = faces[i]->layer == 0 && std::isfinite(faces[i]->area);
  if (!plain) {
    for (int i = 0; i < n; ++i) Msh3DBdryPushSmall(faces[i]);
    return;
  }
  // Into a list of layer-0 faces with no marker, a face goes before the
  // first face whose key is not below its own by τ or more (the head and
  // walk cases), or after the tail when its key is above the tail's or
  // within τ of it.
  OrderTreap tr;
  // Sized once, before any split or merge holds references into it.
  tr.t.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double key = faces[i]->key = faces[i]->area;
    tr.t[static_cast<size_t>(i)].key = key;
    auto passes = [key](double k) { return k > key || std::fabs(k - key) < kTau; };
    int pos;
    // The head is tested before the tail, as in the single push, because ties at the two ends go
    // opposite ways. Areas 2, 1, 2 give the second face, then the first, then the third.
    if (tr.root < 0 || passes(tr.end_key(false))) {
      pos = 0;
    } else {
      double tail = tr.end_key(true);
      if (key > tail || std::fabs(key - tail) < kTau) pos = tr.size(tr.root);
      else pos = tr.first_passing(passes);
    }
    tr.insert(i, pos);
  }
  std::vector<int> order;
  order.reserve(static_cast<size_t>(n));
  tr.in_order(tr.root, order);
  Msh3DBdryFace prev = nullptr;
  for (int id : order) {
    link_after(prev, faces[id]);
    prev = faces[id];
  }
  // A single push of a layer-0 face leaves bdry_try null too.
  bdry_try = nullptr;
}

// Orders by use level instead of area: level 0 goes ahead of the level-1 marker and level 1 ahead
// of the level-2 marker, with the tail as the fallback. The markers themselves are not set here.
void Msh3DBdryPushCorre(Msh3DBdryFace face) {
  if (face->use == 0 && bdry_use1 && bdry_use1 != bdry_tail) link_before(bdry_use1, face);
  else if (face->use == 1 && bdry_use2 && bdry_use2 != bdry_tail) link_before(bdry_use2, face);
  else link_after(bdry_tail, face);
}

void Msh3DBdryPush(Msh3DBdryFace face) { link_after(bdry_tail, face); }

// Moves a level marker on before unlinking, while face->next still leads to the rest of the list.
// The caller then holds the record and gives it back with Msh3DBdryFree.
Msh3DBdryFace Msh3DBdryPop() {
  Msh3DBdryFace f = bdry_stack;
  if (!f) return nullptr;
  if (f == bdry_use1) bdry_use1 = next_of_level(f, 1);
  else if (f == bdry_use2) bdry_use2 = next_of_level(f, 2);
  unlink(f);
  return f;
}

// Takes a face from any place in the list without releasing it, and leaves the level markers as
// they are.
Msh3DBdryFace Msh3DBdryPopCorre(Msh3DBdryFace face) {
  unlink(face);
  return face;
}

// Markers are moved first, since both unlink and the release overwrite the links they are read
// from.
void Msh3DBdryDelete(Msh3DBdryFace face) {
  if (face == bdry_use1) bdry_use1 = next_of_level(face, 1);
  if (face == bdry_use2) bdry_use2 = next_of_level(face, 2);
  // The version-0 marker must not point into the pool: the faces before a
  // closed marker face are still the ones waiting.
  if (face == bdry_last) bdry_last = face->prev;
  unlink(face);
  Msh3DBdryFree(face);
}

Msh3DBdryFace Msh3DBdryReset() {
  bdry_cursor = bdry_stack;
  return bdry_stack;
}

// The cursor is already past the face returned, so that face may be deleted during the walk. After
// Msh3DBdryReset the first call returns the head again.
Msh3DBdryFace Msh3DBdryNext() {
  Msh3DBdryFace f = bdry_cursor;
  if (f) bdry_cursor = f->next;
  return f;
}

// ---- Polyhedron list ----

Msh3DPolyFace Msh3DPolyFaceAlloc() { return poly_pool.alloc(); }
void Msh3DPolyFree(Msh3DPolyFace entry) { poly_pool.release(entry); }

void Msh3DPolyPush(Msh3DPolyFace entry) {
  entry->next = nullptr;
  entry->prev = poly_tail;
  if (poly_tail) poly_tail->next = entry;
  else poly_stack = entry;
  poly_tail = entry;
}

Msh3DPolyFace Msh3DPushPolyFace(Msh3DBdryFace face) {
  Msh3DPolyFace e = Msh3DPolyFaceAlloc();
  e->face = face;
  Msh3DPolyPush(e);
  return e;
}

// Only looks at the head. The entry stays until Msh3DPolyDelete is called with its face, so a loop
// that does not delete gets the same entry again.
Msh3DPolyFace Msh3DPolyPop() { return poly_stack; }

// Removes the first entry for the face and stops; a second entry for it would stay, and an
// unlisted face changes nothing.
void Msh3DPolyDelete(Msh3DBdryFace face) {
  for (Msh3DPolyFace e = poly_stack; e; e = e->next) {
    if (e->face != face) continue;
    if (e->prev) e->prev->next = e->next;
    else poly_stack = e->next;
    if (e->next) e->next->prev = e->prev;
    else poly_tail = e->prev;
    // Must happen before the release, which turns e->next into a free-list link.
    if (poly_cursor == e) poly_cursor = e->next;
    Msh3DPolyFree(e);
    return;
  }
}

Msh3DPolyFace Msh3DPolyReset() {
  poly_cursor = poly_stack;
  return poly_stack;
}

Msh3DPolyFace Msh3DPolyNext() {
  Msh3DPolyFace e = poly_cursor;
  if (e) poly_cursor = e->next;
  return e;
}

// Clears the front's markers as well, though the faces in the front stay linked.
void Msh3DPolyFaceFreeAll() {
  poly_pool.free_all();
  poly_stack = poly_tail = poly_cursor = nullptr;
  bdry_last = bdry_use1 = bdry_use2 = nullptr;
}

// ---- Adjacency records and release ----

Msh3DAdjFace Msh3DAdjFaceAlloc() { return adj_pool.alloc(); }
void Msh3DAdjFree(Msh3DAdjFace entry) { adj_pool.release(entry); }
void Msh3DAdjFreeAll() { adj_pool.free_all(); }

// Adds at the head of the node's list without looking for a duplicate.
void Msh3DAdjAdd(int node, Msh3DBdryFace f) {
  Msh3DAdjFace a = Msh3DAdjFaceAlloc();
  a->face = f;
  a->next = node_list[node].faces;
  node_list[node].faces = a;
}

void Msh3DAdjRemove(int node, Msh3DBdryFace f) {
  // p points at the link leading to the entry, so the first entry needs no special case.
  for (Msh3DAdjFace* p = &node_list[node].faces; *p; p = &(*p)->next) {
    if ((*p)->face == f) {
      Msh3DAdjFace dead = *p;
      *p = dead->next;
      Msh3DAdjFree(dead);
      return;
    }
  }
}

// Matches corners in cyclic order: a face stored as (b, n, a) is found, one stored as (b, a, n) is
// not, since it faces the other way.
Msh3DBdryFace Msh3DAdjFaceFrom(Msh3DBdryNodeList nodes, int a, int b, int n) {
  for (Msh3DAdjFace e = nodes[a].faces; e; e = e->next) {
    const int* v = e->face->verts;
    for (int r = 0; r < 3; ++r)
      if (v[r] == a && v[(r + 1) % 3] == b && v[(r + 2) % 3] == n) return e->face;
  }
  return nullptr;
}
Msh3DAdjIniFace Msh3DAdjIniFaceAlloc() { return adj_ini_pool.alloc(); }
void Msh3DAdjIniFreeAll() { adj_ini_pool.free_all(); }
Msh3DAdjElem Msh3DAdjElemAlloc() { return adj_elem_pool.alloc(); }
void Msh3DAdjElemFree(Msh3DAdjElem entry) { adj_elem_pool.release(entry); }
void Msh3DAdjElemFreeAll() { adj_elem_pool.free_all(); }
void Msh3DAdjElemRewind() { adj_elem_pool.rewind(); }

// Frees the node array only; the adjacency records hanging from it belong to their pools.
void Msh3DAdjNodeFreeAll() {
  if (node_list) utl_free(node_list);
  node_list = nullptr;
}

void Msh3DNodeFreeAll() {
  if (node_list) Msh3DAdjNodeFreeAll();
}

void Msh3DRangeFreeAll() {
  if (adtreehash) utl_free(adtreehash);
  adtreehash = nullptr;
  adtreesize = 0;
  CleanRangeTree();
  Msh3DCheckValidForget();
}

void Msh3DPointFreeAll() { CleanPointTree(); }

void Msh3DTestFreeAll() { test_pool.free_all(); }

// ---- Candidate heap ----
// Position 0 has the single child 1; position i >= 1 the children 2i, 2i+1.

void Msh3DHeapInit(int size) {
  if (size < 1) size = 1;
  if (size > alloced_size) {
    if (the_heap) utl_free(the_heap);
    the_heap = static_cast<Msh3DHeap>(utl_calloc(static_cast<unsigned>(size), sizeof(Msh3DHeapEntry)));
    alloced_size = size;
  }
  heap_last = -1;
}

// Moves larger parents down and writes the new entry once, at its final place. Inserting 3, 1, 2
// leaves 1, 2, 3 in positions 0, 1, 2.
void Msh3DHeapInsert(double value, int indx) {
  int i = ++heap_last;
  while (i > 0) {
    int p = i / 2;
    if (!(value < the_heap[p].value)) break;
    the_heap[i] = the_heap[p];
    i = p;
  }
  the_heap[i].value = value;
  the_heap[i].indx = indx;
}

// Returns the index of the smallest entry, or -1 with *value untouched when empty. From 1, 2, 3 it
// takes 1, then sinks the last entry, 3, from the top: 2 moves up to position 0 and 3 lands in
// position 1.
int Msh3DHeapExtract(double* value) {
  if (heap_last < 0) return -1;
  Msh3DHeapEntry top = the_heap[0];
  Msh3DHeapEntry e = the_heap[heap_last--];
  int i = 0;
  for (;;) {
    // Doubling 0 would give 0 again, hence the separate case for the top.
    int c = i == 0 ? 1 : 2 * i;
    if (c > heap_last) break;
    if (i > 0 && c + 1 <= heap_last && the_heap[c + 1].value < the_heap[c].value) ++c;
    if (!(e.value > the_heap[c].value)) break;
    the_heap[i] = the_heap[c];
    i = c;
  }
  // Skipped when the entry just taken was the only one.
  if (heap_last >= 0) the_heap[i] = e;
  *value = top.value;
  return top.indx;
}

void Msh3DHeapDelete() {
  if (the_heap) utl_free(the_heap);
  the_heap = nullptr;
  alloced_size = 0;
  heap_last = -1;
}

namespace {

// The angle between the planes (a, r) and (r, b) through the edge r, by the
// cosine of their normals clamped to [-1, 1].
double edge_angle(const double a[3], const double b[3], const double r[3]) {
  double u[3], w[3];
  cross(a, r, u);
  cross(r, b, w);
  double c = dot(u, w) / (len(u) * len(w));
  // Rounding can push the cosine slightly past 1, where acos would return NaN.
  if (c > 1.0) c = 1.0;
  if (c < -1.0) c = -1.0;
  return std::acos(c);
}

// Whether the corner between a and b turns against the unit normal m: the
// dihedral angle is then π - θ, else π + θ.
bool turns_with(const double a[3], const double b[3], const double m[3]) {
  double ba[3];
  cross(b, a, ba);
  return dot(ba, m) > 0.0;
}

// l is the side of the equilateral triangle with this area, and the result is about 0.9014 of it.
// An area of 0.4330 gives l = 1.
double ideal_height(double area) {
  double l = std::sqrt(4.0 * area / 1.7320508076);
  return l * 3.6055512755 / 4.0;
}

}  // namespace

// The inner angle at edge r. When a and b lie in one plane on opposite sides of r, θ is 0 and the
// result π; when they coincide, θ is π and the result 0.
double Msh3DHeapSolidEdge(const double a[3], const double b[3], const double r[3],
                          const double m[3]) {
  double theta = edge_angle(a, b, r);
  return turns_with(a, b, m) ? M_PI - theta : M_PI + theta;
}

// Works out all that does not depend on the point, so one record serves many calls of
// Msh3DSolidAngleFaceKey. The order of v0, v1, v2 sets the direction of m. Coordinates are copied,
// but the face is kept by pointer and must outlive the record.
void Msh3DSolidAngleFaceMake(Msh3DSolidAngleFace* s, Msh3DBdryFace face, Msh3DBdryNodeList nodes,
                             int v0, int v1, int v2) {
  const double* P[3] = {nodes[v0].coord, nodes[v1].coord, nodes[v2].coord};
  double e1[3], e2[3];
  sub(P[1], P[0], e1);
  sub(P[2], P[0], e2);
  cross(e1, e2, s->m);
  double lm = len(s->m);
  if (lm > 0.0)
    for (double& x : s->m) x /= lm;
  s->low = ideal_height(face->area) / 10.0;
  s->face = face;
  s->normal_len = len(face->r_x_s);
  for (int i = 0; i < 3; ++i) {
    std::memcpy(s->p[i], P[i], sizeof s->p[i]);
    // At corner i, a runs to the previous corner and b to the next.
    sub(P[(i + 2) % 3], P[i], s->a[i]);
    sub(P[(i + 1) % 3], P[i], s->b[i]);
    s->turns[i] = turns_with(s->a[i], s->b[i], s->m);
  }
}

double Msh3DSolidAngleFaceKey(const Msh3DSolidAngleFace* s, const double pq[3]) {
  const Msh3DBdryFace face = s->face;
  double qc[3];
  sub(pq, face->center, qc);
  double nN = s->normal_len;
  double delta = nN > 0.0 ? std::fabs(dot(qc, face->r_x_s)) / nN : 0.0;
  // A point nearer to the plane than a tenth of the ideal height scores 0, and so does any point
  // for a face without area, as its delta is 0.
  if (delta <= s->low) return 0.0;
  double sum = 0.0;
  for (int i = 0; i < 3; ++i) {
    double r[3];
    sub(s->p[i], pq, r);
    double theta = edge_angle(s->a[i], s->b[i], r);
    sum += s->turns[i] ? M_PI - theta : M_PI + theta;
  }
  // The solid angle of a three-sided corner is the sum of its dihedral angles less π: three right
  // angles give 3π/2 - π = π/2, an eighth of the sphere.
  double omega = sum - M_PI;
  double p2q[3];
  sub(s->p[2], pq, p2q);
  // Negative for a point on the side m points away from.
  if (dot(s->m, p2q) > 0.0) omega = -omega;
  return omega;
}

double Msh3DHeapSolidAngle(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int v0, int v1, int v2,
                           int q) {
  Msh3DSolidAngleFace s;
  Msh3DSolidAngleFaceMake(&s, face, nodes, v0, v1, v2);
  return Msh3DSolidAngleFaceKey(&s, nodes[q].coord);
}

// ---- Elements and measures ----

void Msh3DAddElem(int* num_elems, int** elements, Msh3DBdryFace face, int node_indx) {
  // Capacity runs 5000, 10000, 15000, 22500. The array may move, so a copy of *elements taken
  // earlier is stale after this call.
  if (*num_elems >= num_elem_alloced) {
    // Grown by half its size (5000 at least): each growth copies the whole
    // array, so a fixed step would copy it over and over as it grows.
    num_elem_alloced =
        num_elem_alloced == 0 ? 5000 : num_elem_alloced + std::max(5000, num_elem_alloced / 2);
    *elements = static_cast<int*>(
        utl_realloc(*elements, sizeof(int) * 4u * static_cast<unsigned>(num_elem_alloced)));
  }
  int* e = *elements + 4 * (*num_elems);
  e[0] = face->verts[0];
  e[1] = face->verts[1];
  e[2] = face->verts[2];
  e[3] = node_indx;
  ++*num_elems;
  // Comes after the four nodes are written and the count raised, so the element passed on is
  // complete.
  if (ElemAdjActive()) ElemAdjAdd(*elements, *num_elems - 1);
}

// Signed: positive when the node lies on the side r_x_s points to. For the unit corner, a·(b×c) is
// 1 and the volume 1/6.
double Msh3DVolumTetra(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int node_indx) {
  const double* p0 = nodes[face->verts[0]].coord;
  const double* p1 = nodes[face->verts[1]].coord;
  const double* p2 = nodes[face->verts[2]].coord;
  const double* q = nodes[node_indx].coord;
  double a[3], b[3], c[3], x[3];
  sub(p1, p0, a);
  sub(p2, p1, b);
  sub(q, p1, c);
  cross(b, c, x);
  return dot(a, x) * 0.1666666667;
}

// The signed volume between the origin and the triangle; base may be any point of its plane. Alone
// it depends on where the origin lies, but over a closed surface that cancels.
double Msh3DVolumFace(Msh3DBdryNodeList nodes, int base, int n0, int n1, int n2) {
  const double* x = nodes[n0].coord;
  const double* y = nodes[n1].coord;
  const double* z = nodes[n2].coord;
  double xy[3], yz[3], zx[3], s[3];
  cross(x, y, xy);
  cross(y, z, yz);
  cross(z, x, zx);
  for (int k = 0; k < 3; ++k) s[k] = xy[k] + yz[k] + zx[k];
  return dot(s, nodes[base].coord) / 6.0;
}

double Msh3DVolum(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int q) {
  // The base is taken as (a, c, b), reversed, so that all four faces point outward when q is on
  // the positive side. The sum then has the sign of Msh3DVolumTetra.
  int a = face->verts[0], b = face->verts[1], c = face->verts[2];
  return Msh3DVolumFace(nodes, a, a, c, b) + Msh3DVolumFace(nodes, a, a, b, q) +
         Msh3DVolumFace(nodes, b, b, c, q) + Msh3DVolumFace(nodes, c, c, a, q);
}

double Msh3DSrmsEdge(Msh3DBdryNodeList nodes, int n0, int n1) {
  double d[3];
  sub(nodes[n0].coord, nodes[n1].coord, d);
  return dot(d, d) * 0.1666666667;
}

// Each edge adds a sixth of its squared length, so the root is the root mean square edge: six
// edges of length 2 give 2.
double Msh3DSrms(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int q) {
  int a = face->verts[0], b = face->verts[1], c = face->verts[2];
  double s = Msh3DSrmsEdge(nodes, a, b) + Msh3DSrmsEdge(nodes, b, c) +
             Msh3DSrmsEdge(nodes, c, a) + Msh3DSrmsEdge(nodes, a, q) +
             Msh3DSrmsEdge(nodes, b, q) + Msh3DSrmsEdge(nodes, c, q);
  return std::sqrt(s);
}

// Accepts q when its volume is at least that of a point a tenth of the ideal height above the
// face. Faces with a nonzero use pass untested.
int Msh3DCheckVolum(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int q) {
  if (face->use != 0) return 1;
  double v = Msh3DVolumTetra(face, nodes, q);
  double keep[3], ref[3];
  std::memcpy(keep, nodes[q].coord, sizeof keep);
  Msh3DFindNode(face, 10, ref);
  // The node's coordinates are replaced for one volume call, because that takes its point by
  // index, and are put back right after.
  std::memcpy(nodes[q].coord, ref, sizeof ref);
  double vref = Msh3DVolumTetra(face, nodes, q);
  std::memcpy(nodes[q].coord, keep, sizeof keep);
  return std::fabs(vref) > std::fabs(v) ? 0 : 1;
}

// ---- Candidate nodes ----

void Msh3DTreeNode(Msh3DBdryFace face, int debug, double node[3]) {
  double tc[3];
  int level = 0;
  double size = Msh3DOptimalNodes(face->center, tc, &level);
  double nN = len(face->r_x_s);
  for (int k = 0; k < 3; ++k)
    node[k] = nN > 0.0 ? face->center[k] + (size / debug) * face->r_x_s[k] / nN : face->center[k];
}

// Like Msh3DTreeNode, but the height comes from the face's own area instead of the surrounding
// size.
void Msh3DFindNode(Msh3DBdryFace face, int debug, double node[3]) {
  double h = ideal_height(face->area);
  double nN = len(face->r_x_s);
  for (int k = 0; k < 3; ++k)
    node[k] = nN > 0.0 ? face->center[k] + (h / debug) * face->r_x_s[k] / nN : face->center[k];
}

// Finds the neighbour across edge fid-sid by searching both nodes' face lists for a common face.
// The first one found decides.
Msh3DBdryFace Msh3DFindFace(Msh3DBdryFace face, int fid, int sid) {
  for (Msh3DAdjFace a = node_list[fid].faces; a; a = a->next) {
    for (Msh3DAdjFace b = node_list[sid].faces; b; b = b->next) {
      if (a->face != b->face || a->face == face) continue;
      Msh3DBdryFace g = a->face;
      int q = g->verts[0];
      for (int v : g->verts)
        if (v != fid && v != sid) q = v;
      double d[3];
      sub(node_list[q].coord, face->center, d);
      // A neighbour whose third node lies behind the face's plane is refused; one exactly in the
      // plane is accepted.
      return dot(d, face->r_x_s) < 0.0 ? nullptr : g;
    }
  }
  return nullptr;
}

// Takes the node slot the flag asks for and fills it at p.
static int new_node_at(Msh3DBdryFace face, int* n, int* a, const double p[3]) {
  // 1 asks for a new slot and turns into 2, so later calls with the same flag move that node
  // instead of adding another. Growth may move node_list, so node pointers held by callers go
  // stale.
  if (*a == 1) {
    ++*n;
    ++nintnode;
    if (*n >= node_alloc) {
      // By half its size, a quantum at least: see Msh3DAddElem.
      node_alloc += std::max(node_quantum, node_alloc / 2);
      node_list = static_cast<Msh3DBdryNodeList>(
          utl_realloc(node_list, sizeof(Msh3DBdryNodeRec) * static_cast<unsigned>(node_alloc)));
    }
    *a = 2;
  }
  int idx = *n - 1;
  Msh3DBdryNode nd = &node_list[idx];
  nd->real_id = int_offset + idx;
  std::memcpy(nd->coord, p, sizeof nd->coord);
  nd->active_flag = 1;
  // The slot starts with no adjacency; records still hanging from it would be lost to their pools
  // until those are freed whole.
  nd->faces = nullptr;
  nd->ifaces = nullptr;
  nd->elems = nullptr;
  double d[3];
  sub(p, face->center, d);
  // 1 only if the point lies strictly on the side the normal points to.
  return dot(d, face->r_x_s) > 0.0 ? 1 : 0;
}

int Msh3DInsertNewNodesBar(Msh3DBdryFace face, int* n, int debug, int* a, int) {
  double p[3];
  Msh3DTreeNode(face, debug, p);
  return new_node_at(face, n, a, p);
}

// Averages the face's own ideal point with those of its accepted neighbours, one to four points in
// all, which pulls the node toward a place that suits them together.
int Msh3DInsertNewNodesAdj(Msh3DBdryFace face, int* n, int debug, int* a, int, int) {
  double sum[3], p[3];
  Msh3DFindNode(face, debug, sum);
  int count = 1;
  for (int i = 0; i < 3; ++i) {
    Msh3DBdryFace g = Msh3DFindFace(face, face->verts[i], face->verts[(i + 1) % 3]);
    if (!g) continue;
    Msh3DFindNode(g, debug, p);
    for (int k = 0; k < 3; ++k) sum[k] += p[k];
    ++count;
  }
  for (double& x : sum) x /= count;
  return new_node_at(face, n, a, sum);
}

int Msh3DInsertNewNodesPol(Msh3DBdryFace face, int* n, int debug, int* a, int, int) {
  double sum[3] = {0, 0, 0}, p[3];
  int count = 0;
  for (Msh3DPolyFace e = poly_stack; e; e = e->next) {
    // With debug 0 the mean is over corners, and a node shared by several faces counts once for
    // each: faces (a,b,c) and (a,c,d) weigh a and c twice in a sum of 6.
    if (debug == 0) {
      for (int v : e->face->verts)
        for (int k = 0; k < 3; ++k) sum[k] += node_list[v].coord[k];
      count += 3;
    } else {
      Msh3DFindNode(e->face, debug, p);
      for (int k = 0; k < 3; ++k) sum[k] += p[k];
      ++count;
    }
  }
  if (count == 0) {
    // An empty polyhedron list gives no mean: the face's own point stands.
    Msh3DFindNode(face, debug > 0 ? debug : 1, sum);
    count = 1;
  }
  for (double& x : sum) x /= count;
  new_node_at(face, n, a, sum);
  // Reports success whichever side of the face the mean falls on, unlike the other two insertions.
  return 1;
}

// Tries node_indx first, then next_indx. A node qualifies if the face's centre is above the plane
// of each initial face at it, so one with no initial faces qualifies at once; -1 means neither
// did.
int Msh3DDetNode(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int node_indx, int next_indx) {
  auto qualifies = [&](int v) {
    for (Msh3DAdjIniFace e = nodes[v].ifaces; e; e = e->next)
      if (!PtAboveHalfPlane(e->verts[0], e->r_x_s, face->center)) return false;
    return true;
  };
  if (qualifies(node_indx)) return node_indx;
  if (qualifies(next_indx)) return next_indx;
  return -1;
}
