// Point tree and range tree of the mesher. Both share one k-d tree core:
// the point tree is the case where an item's box is its point. Walks use
// explicit stacks, so a tree made deep by many insertions cannot exhaust
// the call stack.
#include "Msh3D/vomex_tree.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "Utl/utl_clib.h"

namespace {

constexpr int kBlock = 1000;
constexpr int kResultStep = 5000;
// A bulk-built tree is laid out in clusters of four levels (fifteen
// entries): a query waits on memory once per four levels it goes down, and
// asks for a cluster's 480 bytes (points) or 960 (ranges) at once.
constexpr int kClusterLevels = 4;
constexpr int kClusterSpan = (1 << kClusterLevels) - 1;
// Trees of more entries than this outgrow the caches: a query asks for a
// whole cluster of the tree when it enters one.
constexpr int kBigTree = 1 << 15;

// The walk's copy of a tree of kHugeRun bytes or more lies on huge pages.
constexpr std::size_t kHugeRun = std::size_t{8} << 20;
template <class T>
using WalkAlloc = UtlBlockAlloc<T, kHugeRun>;

// ---- Median and split over an indexable set of items ----

// Exchanges the points and client data at positions i and j.
void PointSwap(int i, int j, PointCoord* pts, int* cd) {
  if (i == j) return;
  for (int a = 0; a < 3; ++a) std::swap(pts[i][a], pts[j][a]);
  std::swap(cd[i], cd[j]);
}

// Points with client data, from position base on.
struct PointItems {
  PointCoord* pts;
  int* cd;
  double key(int i, int k) const { return pts[i][k]; }
  void swap(int i, int j) { PointSwap(i, j, pts, cd); }
};

// The items of a build: each key (a point, or a box's centre) with its
// item's client data, moved as one record; a box build moves each item's
// box with it in a parallel array. Splits and entries then read the items
// in runs of memory rather than wherever the caller keeps them.
struct BuildKey {
  double k[3];
  int c_data;
};
struct BuildBox {
  double min[3], max[3];
};
// Exchanges the points (keys) and client data of a point build at
// positions i and j.
void PointSwap(int i, int j, BuildKey* keys) { std::swap(keys[i], keys[j]); }
// Exchanges the centres (keys), client data, minima and maxima of a box
// build at positions i and j.
void RangeSwap(int i, int j, BuildKey* keys, BuildBox* boxes) {
  std::swap(keys[i], keys[j]);
  std::swap(boxes[i], boxes[j]);
}
// The items of a point build, each its own box.
struct BuildItems {
  BuildKey* keys;
  double key(int i, int k) const { return keys[i].k[k]; }
  void swap(int i, int j) { PointSwap(i, j, keys); }
  BuildItems from(int d) const { return {keys + d}; }
};
// The items of a box build: the keys and, position for position, the boxes.
struct BuildBoxItems : BuildItems {
  BuildBox* boxes;
  void swap(int i, int j) { RangeSwap(i, j, keys, boxes); }
  BuildBoxItems from(int d) const { return {{keys + d}, boxes + d}; }
};

// A key of one axis and the position of its item, for the median search.
struct AxisKey {
  double v;
  int i;
};

// The key records of a build, kept from build to build: the trees are
// rebuilt often, at much the same size, and fresh room would be cleared and
// faulted in each time.
std::vector<BuildKey> build_keys;

std::vector<BuildBox> build_boxes;

template <class T>
T* room_for(std::vector<T>& v, int n) {
  if (v.size() < static_cast<size_t>(n)) v.resize(static_cast<size_t>(n));
  return v.data();
}

template <class Keys>
int median(int n, int k, const Keys& it) {
  if (n == 1) return 0;
  // Scratch kept from call to call: a build asks for a median at every
  // entry. It only grows: a vector shrunk and grown again would clear the
  // room it grows into, at every median of a build. The first round reads
  // the items themselves and keeps the keys it goes on with in one run of
  // memory, which each further round narrows in place, keeping their order.
  static std::vector<AxisKey> cand;
  if (cand.size() < static_cast<size_t>(n)) cand.resize(static_cast<size_t>(n));
  AxisKey* c = cand.data();
  int m = n, below = 0;
  const int half = n / 2;
  // One round over the m keys at(0) .. at(m - 1): 0 when it settles the
  // median at c[0], else 1 with the keys of the side it lies in moved to
  // the front of c.
  auto round = [&](auto at) {
    double v = (at(0).v + at(m / 2).v + at(m - 1).v) / 3.0;
    int less = 0, eq = 0;
    for (int i = 0; i < m; ++i) {
      double x = at(i).v;
      less += x < v;
      eq += x == v;
    }
    if (less + eq == 0 || less == m || eq == m) {
      c[0] = at(0);
      return false;
    }
    // Each key is written, and the count of those kept moves on only past
    // a kept one: the side a key falls on takes no branch. Narrowing c in
    // place writes no key before it has been read.
    auto keep = [&](auto side) {
      int kept = 0;
      for (int i = 0; i < m; ++i) {
        const AxisKey x = at(i);
        c[kept] = x;
        kept += side(x.v);
      }
      return kept;
    };
    if (below + less > half) {
      m = keep([v](double x) { return x < v; });
    } else if (below + less + eq > half) {
      m = keep([v](double x) { return x == v; });
      below += less;
    } else {
      m = keep([v](double x) { return x > v; });
      below += less + eq;
    }
    return true;
  };
  auto item = [&](int i) { return AxisKey{it.key(i, k), i}; };
  auto kept = [&](int i) { return c[i]; };
  if (m > 2) {
    if (!round(item)) return c[0].i;
    while (m > 2)
      if (!round(kept)) return c[0].i;
  } else {
    c[0] = item(0);
    c[1] = item(1);
  }
  if (m == 1) return c[0].i;
  if (c[0].v > c[1].v) std::swap(c[0], c[1]);
  return below + 2 > half + 1 ? c[0].i : c[1].i;
}

// The median of a box build's centres.
int RangeMedian(int n, int k, const BuildBoxItems& it) { return median(n, k, it); }
template <class Keys>
int item_median(int n, int k, const Keys& it) {
  return median(n, k, it);
}
int item_median(int n, int k, const BuildBoxItems& it) { return RangeMedian(n, k, it); }

template <class Items>
int split(int n, int k, Items& it) {
  if (n == 1) return 0;
  it.swap(0, item_median(n, k, it));
  const double v = it.key(0, k);
  auto key = [&](int i) { return it.key(i, k); };
  int l = 0, r = n;
  while (l < r) {
    ++l;
    --r;
    while (key(l) < v && l < r) ++l;
    while (key(r) > v && l <= r) --r;
    if (l < r) it.swap(l, r);
  }
  it.swap(r, 0);
  int d = r;
  int balance = n - 2 * d - 1;
  if (balance > 1) {
    l = d;
    r = n;
    while (l < r && balance > 1) {
      ++l;
      --r;
      while (key(l) <= v && l < r) {
        if (key(l) == v) {
          ++d;
          balance -= 2;
        }
        ++l;
      }
      while (key(r) != v && l < r) --r;
      if (l < r && balance > 1) {
        it.swap(l, r);
        ++d;
        balance -= 2;
      }
    }
  }
  if (balance < -1) {
    l = -1;
    r = d;
    while (l < r && balance < -1) {
      ++l;
      --r;
      while (key(l) != v && l < r) ++l;
      while (key(r) >= v && l < r) {
        if (key(r) == v) {
          --d;
          balance += 2;
        }
        --r;
      }
      if (l < r && balance < -1) {
        it.swap(l, r);
        --d;
        balance += 2;
      }
    }
  }
  return d;
}

// ---- Node access: an item's own box and key ----

inline const double* lo(const PointNodeRec* e) { return e->pt; }
inline const double* hi(const PointNodeRec* e) { return e->pt; }
inline double key(const PointNodeRec* e, int k) { return e->pt[k]; }
inline const double* lo(const RangeNodeRec* e) { return e->min; }
inline const double* hi(const RangeNodeRec* e) { return e->max; }
inline double key(const RangeNodeRec* e, int k) { return e->mid[k]; }

// An item in transit: its box, centre and client data.
struct Item {
  double min[3], max[3], mid[3];
  int c_data;
};

inline void put(PointNodeRec* e, const Item& x) {
  std::memcpy(e->pt, x.mid, sizeof e->pt);
  e->c_data = x.c_data;
}
inline void put(RangeNodeRec* e, const Item& x) {
  std::memcpy(e->min, x.min, sizeof e->min);
  std::memcpy(e->max, x.max, sizeof e->max);
  std::memcpy(e->mid, x.mid, sizeof e->mid);
  e->c_data = x.c_data;
}
inline Item take(const PointNodeRec* e) {
  Item x;
  std::memcpy(x.min, e->pt, sizeof x.min);
  std::memcpy(x.max, e->pt, sizeof x.max);
  std::memcpy(x.mid, e->pt, sizeof x.mid);
  x.c_data = e->c_data;
  return x;
}
inline Item take(const RangeNodeRec* e) {
  Item x;
  std::memcpy(x.min, e->min, sizeof x.min);
  std::memcpy(x.max, e->max, sizeof x.max);
  std::memcpy(x.mid, e->mid, sizeof x.mid);
  x.c_data = e->c_data;
  return x;
}

// ---- The query walk's own copy of the tree ----
// A query reads, at each entry it enters, the entry's item box and its
// children's boxes; the walk's copy keeps just these: range items in
// single precision, points and subtree boxes as codes (below), children as
// indices. Rounding to nearest keeps order (a <= b gives f(a) <= f(b)), so
// f(a) < f(b) proves a < b for any two doubles, whether or not they are
// floats; items and query corners are both rounded so. Beyond the float
// range a value becomes an infinity, which keeps order too. A float test
// whose comparisons are all strict therefore settles the double test either
// way; only where two rounded values tie (or a NaN stands) does the walk
// read the double entry. The answers and their order are those of the
// double walk.
inline float to_float(double x) {
  if (x > FLT_MAX) return HUGE_VALF;
  if (x < -FLT_MAX) return -HUGE_VALF;
  return static_cast<float>(x);
}
inline void to_float3(float* f, const double* d) {
  for (int k = 0; k < 3; ++k) f[k] = to_float(d[k]);
}

// Subtree boxes and points are held coarser still: as 16-bit codes along
// each axis, over the box of the whole tree when the codes were last set.
// The code of x is a non-decreasing function of x, so a strict comparison
// of two codes proves the same strict comparison of the values: a box
// whose codes miss the query's codes misses the query, and a walk that
// enters a subtree its codes do not rule out reads nothing false, only
// more. A NaN codes as 0 in a low corner and as the top code in a high
// one, which rules out nothing.
constexpr int kCodeTop = 65535;

struct AxisCode {
  double least = 0.0;  // the value of code 0
  double scale = 0.0;  // codes per unit; 0 codes every value as 0
};

inline int axis_code(const AxisCode& a, double x) {
  const double t = (x - a.least) * a.scale;
  return t > 0.0 ? (t < kCodeTop ? static_cast<int>(t) : kCodeTop) : 0;
}
inline int low_code(const AxisCode& a, double x) { return std::isnan(x) ? 0 : axis_code(a, x); }
inline int high_code(const AxisCode& a, double x) {
  return std::isnan(x) ? kCodeTop : axis_code(a, x);
}

// The codes of the box mn .. mx: low corner, then high corner.
inline void code_box(std::uint16_t* c, const AxisCode* axis, const double* mn, const double* mx) {
  for (int k = 0; k < 3; ++k) {
    c[k] = static_cast<std::uint16_t>(low_code(axis[k], mn[k]));
    c[k + 3] = static_cast<std::uint16_t>(high_code(axis[k], mx[k]));
  }
}

// False when the codes of a box prove that it misses the query, whose
// codes q hold the low corner, then the high one.
inline bool may_overlap(const std::uint16_t* c, const int* q) {
  return !(q[3] < c[0] || c[3] < q[0] || q[4] < c[1] || c[4] < q[1] || q[5] < c[2] ||
           c[5] < q[2]);
}

// may_overlap of both children's boxes of a range walk record at once, for
// the query whose codes q the walk made into a KidQuery once. Codes and
// query values are unsigned 16-bit values, and x <= y exactly when the
// saturating difference x - y is 0: the lanes of a record's twelve codes
// hold c <= q for a low corner (q the query's high corner) and q <= c for a
// high corner (q its low corner); a lane on the other side compares against
// the top code (x - 65535 = 0) or against 0 (0 - x = 0), which always holds,
// as do the lanes past the twelfth, loaded as 0. A child may meet the query
// exactly when its six lanes hold: the answers of may_overlap.
struct KidQuery {
#ifdef __SSE2__
  __m128i hi1, lo1, hi2, lo2;
#else
  int q[6];
#endif
};
inline KidQuery kid_query(const int* q) {
  KidQuery kq;
#ifdef __SSE2__
  auto u = [](int x) { return static_cast<short>(static_cast<std::uint16_t>(x)); };
  const short top = u(kCodeTop);
  kq.hi1 = _mm_setr_epi16(u(q[3]), u(q[4]), u(q[5]), top, top, top, u(q[3]), u(q[4]));
  kq.lo1 = _mm_setr_epi16(0, 0, 0, u(q[0]), u(q[1]), u(q[2]), 0, 0);
  kq.hi2 = _mm_setr_epi16(u(q[5]), top, top, top, 0, 0, 0, 0);
  kq.lo2 = _mm_setr_epi16(0, u(q[0]), u(q[1]), u(q[2]), 0, 0, 0, 0);
#else
  std::copy_n(q, 6, kq.q);
#endif
  return kq;
}
inline void kids_may_overlap(const std::uint16_t (*box)[6], const KidQuery& kq, bool& in0,
                             bool& in1) {
#ifdef __SSE2__
  const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&box[0][0]));
  const __m128i v2 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&box[1][2]));
  const __m128i bad1 = _mm_or_si128(_mm_subs_epu16(v1, kq.hi1), _mm_subs_epu16(kq.lo1, v1));
  const __m128i bad2 = _mm_or_si128(_mm_subs_epu16(v2, kq.hi2), _mm_subs_epu16(kq.lo2, v2));
  const __m128i zero = _mm_setzero_si128();
  // Two mask bits a lane: child 0's lanes give bits 0..11, child 1's bits
  // 12..23.
  const unsigned ok = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(bad1, zero))) |
                      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(bad2, zero))) << 16;
  in0 = (ok & 0x000FFFu) == 0x000FFFu;
  in1 = (ok & 0xFFF000u) == 0xFFF000u;
#else
  in0 = may_overlap(box[0], kq.q);
  in1 = may_overlap(box[1], kq.q);
#endif
}

// A point entry's walk record: the codes of its own subtree's box and of
// its point, whether the point is listed by codes, by the exact entry (a
// NaN coordinate) or never (inactive), the walk indices of its children
// (-1 for none) and its client data; 32 bytes, two to a cache line. Codes
// strictly inside the query's prove that the point lies inside, codes
// strictly outside that it lies outside; only a tie sends the walk to the
// exact entry. The walk reads a child's record to learn whether it
// enters that child's subtree: a record holding both children's boxes
// would be half as large again, and at a million entries the larger copy
// costs more misses than the children it spares.
struct PointBucket;
struct alignas(32) PointWalk {
  static constexpr bool kOwnBox = true;
  using Bucket = PointBucket;
  static constexpr int kBucket = 15;
  std::uint16_t box[6];  // low corner, then high corner
  std::uint16_t pt[3];
  std::uint16_t state;  // kGone, kCoded or kExact
  int kid[2];
  int c_data;
};
static_assert(sizeof(PointWalk) == 32, "two point records to a cache line");
constexpr std::uint16_t kGone = 0, kCoded = 1, kExact = 2;
// The bottom of each tree is held in buckets: each subtree of at most 15
// entries that a build made (below the root) is one record of whole cache
// lines, with the codes of its members' items in pre-order, axis by axis,
// and whether each member is listed by its codes, by its exact entry (a
// NaN coordinate) or never (inactive, or no member). A member's codes
// prove that it meets the query or misses it just as an entry's do; a tie
// sends the walk to the exact entry. The bucket's entries are made one
// after another in pre-order, so member i is entry first + i. Testing each
// member of a bucket in turn lists what the walk of its subtree lists, in
// the same order: the boxes inside it only pass over members whose own
// test turns them away. An insertion that goes down into a bucket first
// gives its entries records of their own (the bucket is then left unused
// until the next build); any other change rewrites the members it touches
// in place. A bucket also holds its members' client data, which a walk
// asks for with the codes. A bulk-built tree of a million items then has
// 65535 records and 65536 buckets: 2 + 12.6 MB (points: records, buckets)
// against 32 MB for a record each, and 4.2 + 16.8 MB for boxes against 64
// MB.
constexpr int kLanes = PointWalk::kBucket + 1;  // a multiple of 8
static_assert(kLanes % 8 == 0, "buckets are tested eight members at a time");
// An entry in a bucket is named by the bucket and its member index, in
// kMemberBits bits.
constexpr int kMemberBits = 4;
static_assert(kLanes <= 1 << kMemberBits, "member indices fit their bits");
using LaneMask = std::conditional_t<kLanes <= 8, std::uint8_t, std::uint16_t>;
// A point tree's bucket, three lines: the codes of its box and of its
// members' points, and their client data.
struct alignas(64) PointBucket {
  // Axis by axis, the members' point codes less 32768: as signed values
  // they keep the order of the codes, which SSE2 compares.
  std::int16_t pt[3][kLanes];
  std::uint16_t box[6];
  LaneMask coded;  // bit i: member i is listed by its codes
  LaneMask exact;  // bit i: member i is listed by its exact entry
  int c_data[PointWalk::kBucket];
};
static_assert(sizeof(PointBucket) % 64 == 0, "buckets start on cache lines");
// Where a bucket's members are: the index of its first entry and their
// number; read only by a member's exact test and by insertions.
struct BucketPlace {
  int first;
  int count;
};
// A range entry's walk record: its item box in floats, the codes of both
// children's subtree boxes, the walk indices of its children and its
// client data. The walk decides both children from the one record it has
// read, and a child whose box misses the query is never touched. An
// inactive entry's box lies inside out at +infinity: a float test never
// proves that it overlaps, and turns it away unless the query reaches that
// far, where the double test does. Of 60 bytes, the record is padded to a
// cache line and starts on one: a query reads one line per entry, not two.
struct RangeBucket;
struct alignas(64) RangeWalk {
  static constexpr bool kOwnBox = false;
  using Bucket = RangeBucket;
  static constexpr int kBucket = 15;
  std::uint16_t box[2][6];  // child s: low corner box[s][0..2], high corner box[s][3..5]
  float min[3], max[3];
  int kid[2];
  int c_data;
};
static_assert(offsetof(RangeWalk, kid) == offsetof(RangeWalk, max) + sizeof(float[3]),
              "16 bytes from a range record's max are the record's own");
static_assert(RangeWalk::kBucket == PointWalk::kBucket, "both trees' buckets have kLanes lanes");
// A range tree's bucket: the codes of its members' boxes and their client
// data, four lines. The box of the whole bucket is in its parent's record,
// like any child's.
struct alignas(64) RangeBucket {
  // Axis by axis, the codes of the members' low and high corners less
  // 32768.
  std::int16_t lo[3][kLanes];
  std::int16_t hi[3][kLanes];
  LaneMask coded;
  LaneMask exact;
  int c_data[RangeWalk::kBucket];
};
static_assert(sizeof(RangeBucket) == 256, "a range bucket takes four lines");

// Writes member i of a bucket from its entry record e: codes and state
// and, for a point bucket's top member, the box of the whole bucket.
inline void set_member(PointBucket& k, int i, const PointNodeRec* e, const AxisCode* axis) {
  bool nan = false;
  for (int a = 0; a < 3; ++a) {
    k.pt[a][i] = static_cast<std::int16_t>(low_code(axis[a], e->pt[a]) - 32768);
    nan = nan || std::isnan(e->pt[a]);
  }
  const unsigned bit = 1u << i;
  k.coded = static_cast<LaneMask>((k.coded & ~bit) | (e->active && !nan ? bit : 0));
  k.exact = static_cast<LaneMask>((k.exact & ~bit) | (e->active && nan ? bit : 0));
  if (i == 0) code_box(k.box, axis, e->gmin, e->gmax);
}
inline void set_member(RangeBucket& k, int i, const RangeNodeRec* e, const AxisCode* axis) {
  bool nan = false;
  for (int a = 0; a < 3; ++a) {
    k.lo[a][i] = static_cast<std::int16_t>(low_code(axis[a], e->min[a]) - 32768);
    k.hi[a][i] = static_cast<std::int16_t>(high_code(axis[a], e->max[a]) - 32768);
    nan = nan || std::isnan(e->min[a]) || std::isnan(e->max[a]);
  }
  const unsigned bit = 1u << i;
  k.coded = static_cast<LaneMask>((k.coded & ~bit) | (e->active && !nan ? bit : 0));
  k.exact = static_cast<LaneMask>((k.exact & ~bit) | (e->active && nan ? bit : 0));
}

// What a box change alone rewrites: a point record holds its own subtree's
// box, a range record its children's; a point bucket holds the box of its
// top member's subtree, a range bucket none (its box is in its parent's
// record).
inline void set_own_box(PointWalk& c, const PointNodeRec* e, const AxisCode* axis) {
  code_box(c.box, axis, e->gmin, e->gmax);
}
inline void set_own_box(RangeWalk&, const RangeNodeRec*, const AxisCode*) {}
inline void set_kid_box(PointWalk&, int, const PointNodeRec*, const AxisCode*) {}
inline void set_kid_box(RangeWalk& c, int s, const RangeNodeRec* kid, const AxisCode* axis) {
  code_box(c.box[s], axis, kid->gmin, kid->gmax);
}
// Sets all the subtree box codes walk entry c holds from its entry record
// e: its own box, or the boxes of the children it has.
inline void set_boxes(PointWalk& c, const PointNodeRec* e, const AxisCode* axis) {
  set_own_box(c, e, axis);
}
inline void set_boxes(RangeWalk& c, const RangeNodeRec* e, const AxisCode* axis) {
  const RangeNodeRec* kids[2] = {e->llink, e->rlink};
  for (int s = 0; s < 2; ++s)
    if (kids[s]) set_kid_box(c, s, kids[s], axis);
}
inline void set_member_box(PointBucket& k, int i, const PointNodeRec* e, const AxisCode* axis) {
  if (i == 0) code_box(k.box, axis, e->gmin, e->gmax);
}
inline void set_member_box(RangeBucket&, int, const RangeNodeRec*, const AxisCode*) {}

inline void set_item(PointWalk& w, const PointNodeRec* e, const AxisCode* axis) {
  bool nan = false;
  for (int k = 0; k < 3; ++k) {
    w.pt[k] = static_cast<std::uint16_t>(low_code(axis[k], e->pt[k]));
    nan = nan || std::isnan(e->pt[k]);
  }
  w.state = !e->active ? kGone : nan ? kExact : kCoded;
}
inline void set_item(RangeWalk& w, const RangeNodeRec* e, const AxisCode*) {
  if (e->active) {
    to_float3(w.min, e->min);
    to_float3(w.max, e->max);
  } else {
    std::fill_n(w.min, 3, HUGE_VALF);
    std::fill_n(w.max, 3, -HUGE_VALF);
  }
}

// Written out axis by axis: the query's corners then stay in registers.
inline bool overlaps_f(const float* mn, const float* mx, const float* qmin, const float* qmax) {
  return !(qmax[0] < mn[0] || mx[0] < qmin[0] || qmax[1] < mn[1] || mx[1] < qmin[1] ||
           qmax[2] < mn[2] || mx[2] < qmin[2]);
}

// After overlaps_f passed an item: true when no rounded values tie, which
// proves that the double boxes overlap too. (With SSE2, item_hit_f makes
// the same comparisons packed.)
[[maybe_unused]] inline bool overlap_sure_f(const float* mn, const float* mx,
                                            const float* qmin, const float* qmax) {
  return qmax[0] > mn[0] && mx[0] > qmin[0] && qmax[1] > mn[1] && mx[1] > qmin[1] &&
         qmax[2] > mn[2] && mx[2] > qmin[2];
}

// The query's corners in floats, as a range walk tests records' items
// against them: made once a walk.
struct ItemQuery {
  float qmin[3], qmax[3];
#ifdef __SSE2__
  __m128 lo, hi;  // the corners in lanes 0..2; lane 3 is never looked at
#endif
};
inline ItemQuery item_query(const float* qmin, const float* qmax) {
  ItemQuery iq;
  std::copy_n(qmin, 3, iq.qmin);
  std::copy_n(qmax, 3, iq.qmax);
#ifdef __SSE2__
  iq.lo = _mm_setr_ps(qmin[0], qmin[1], qmin[2], 0.0f);
  iq.hi = _mm_setr_ps(qmax[0], qmax[1], qmax[2], 0.0f);
#endif
  return iq;
}

// 1 when the float box mn .. mx surely meets the query, 0 when it surely
// misses it, -1 when only the exact entry can tell: overlaps_f, then
// overlap_sure_f. With SSE2 the six comparisons of each are made at once:
// lane k of a packed comparison is the IEEE comparison of the two lanes k,
// the same as the scalar one (a NaN makes it false in both), and lanes 0
// .. 2 hold axes 0 .. 2. So lanes 0 .. 2 of cmplt(hi, mn) | cmplt(mx, lo)
// are the terms overlaps_f negates, and those of cmplt(mn, hi) &
// cmplt(lo, mx) the terms overlap_sure_f takes; lane 3 (past the box's
// three floats, whatever the memory after them holds) is masked off. Both
// answers are those of the scalar tests for every input.
// mn and mx must each have 16 readable bytes.
inline int item_hit_f(const float* mn, const float* mx, const ItemQuery& iq) {
#ifdef __SSE2__
  const __m128 a = _mm_loadu_ps(mn);
  const __m128 b = _mm_loadu_ps(mx);
  const int out = _mm_movemask_ps(_mm_or_ps(_mm_cmplt_ps(iq.hi, a), _mm_cmplt_ps(b, iq.lo)));
  if (out & 7) return 0;
  const int in = _mm_movemask_ps(_mm_and_ps(_mm_cmplt_ps(a, iq.hi), _mm_cmplt_ps(iq.lo, b)));
  return (in & 7) == 7 ? 1 : -1;
#else
  if (!overlaps_f(mn, mx, iq.qmin, iq.qmax)) return 0;
  return overlap_sure_f(mn, mx, iq.qmin, iq.qmax) ? 1 : -1;
#endif
}

// The split of a bulk build's items: a box build's by RangeSplitList.
int RangeSplitList(int n, int k, BuildBoxItems& it) { return split(n, k, it); }
template <class Items>
int split_list(int n, int k, Items& it) {
  return split(n, k, it);
}
int split_list(int n, int k, BuildBoxItems& it) { return RangeSplitList(n, k, it); }

// A new entry of the point tree or of the range tree holding the item.
template <class T>
PointNodeRec* NewPointNode(T& tree, const Item& x, bool record) {
  return tree.make_node(x, record);
}
template <class T>
RangeNodeRec* NewRangeNode(T& tree, const Item& x, bool record) {
  return tree.make_node(x, record);
}

// Sets an entry's subtree box from its children's boxes (left alone when
// it has no child).
template <class Node>
void child_bounds_of(Node* e) {
  Node* a = e->llink;
  Node* b = e->rlink;
  if (a && b) {
    for (int k = 0; k < 3; ++k) {
      e->gmin[k] = a->gmin[k] < b->gmin[k] ? a->gmin[k] : b->gmin[k];
      e->gmax[k] = a->gmax[k] > b->gmax[k] ? a->gmax[k] : b->gmax[k];
    }
  } else if (a || b) {
    Node* c = a ? a : b;
    std::memcpy(e->gmin, c->gmin, sizeof e->gmin);
    std::memcpy(e->gmax, c->gmax, sizeof e->gmax);
  }
}
void ChildPointBounds(PointNodeRec* e) { child_bounds_of(e); }
void ChildRangeBounds(RangeNodeRec* e) { child_bounds_of(e); }

template <class Node, class Cache, class Walk>
struct Tree {
  Node* root = nullptr;
  Cache* CacheList = nullptr;  // blocks in use, newest first
  Cache* spare = nullptr;      // blocks of the last tree, kept for the next one
  int used = kBlock;           // entries handed out from the newest block
  int* result = nullptr;
  int result_size = 0;
  int alloca_size = 0;
  bool big = false;          // built from more than kBigTree items
  // Clusters start at the levels l with l % kClusterLevels == phase (and
  // at the root), so that the last cluster of a bulk build ends just
  // above the buckets.
  int phase = 0;
  int height = 0;            // levels of the tree; a walk's stack holds at most one more
  float root_box[6] = {};    // the root's box in floats, low corner then high
  // The coding of the walk's subtree boxes: over the box coded_min ..
  // coded_max, set when the tree held coded_at entries.
  AxisCode axis[3];
  double coded_min[3] = {}, coded_max[3] = {};
  size_t coded_at = 0;
  // The walk's copy: a record for each entry above the buckets, in the
  // order the entries were made, so a bulk-built tree keeps its cluster
  // layout, and the buckets. The root's record is record 0. A record names
  // a child by its record index, -2 - b for bucket b, -1 for none.
  using Bucket = typename Walk::Bucket;
  std::vector<Walk, WalkAlloc<Walk>> copy;
  std::vector<Bucket, WalkAlloc<Bucket>> buckets;
  std::vector<BucketPlace> places;  // of each bucket
  std::vector<int> owner;  // the entry index of each record
  // By entry index w: the record, its children's entry indices (-1 for
  // none) and where its walk copy is (a record index, or
  // -1 - (b << kMemberBits | i) for member i of bucket b).
  std::vector<Node*> nodes;
  std::vector<std::array<int, 2>> links;
  std::vector<int> where;
  // By entry index: 1 when the entry's box may differ from what refresh
  // would set from its children's boxes and its own item (an entry that
  // took an item by widening its box, or an entry made inactive, whose box
  // then leaves its item out); 0 when refresh would leave it as it is.
  // Refreshing the entries above a change can stop where a box did not
  // change and none of the entries further up is loose: each of those
  // would be refreshed to the box it has, and its walk record left alone.
  std::vector<std::uint8_t> loose;
  struct Visit {
    int w;
    int depth;
  };
  std::vector<Visit> stack;  // the query walk's, kept between queries
  // The first round's notes: an item's client data (bucket < 0) or a
  // bucket to test; kept likewise.
  struct Event {
    int bucket;
    int c_data;
  };
  std::vector<Event> events;
  // Walks below name an entry by its index w alone: its record is
  // nodes[w].
  std::vector<int> path;  // an insertion's path, kept likewise
  struct Frame {
    int w;
    int stage;
    int k;
  };
  std::vector<Frame> frames;  // the removal searches' walk, kept likewise

  // Entries are handed out in ascending address order within a block, so
  // the entries made one after another lie in one run of memory.
  // The entry gets a walk record of its own unless it is to be a bucket's.
  Node* new_node(const Item& x, bool record = true) {
    if constexpr (std::is_same_v<Node, PointNodeRec>)
      return NewPointNode(*this, x, record);
    else
      return NewRangeNode(*this, x, record);
  }
  Node* make_node(const Item& x, bool record) {
    if (used == kBlock) {
      Cache* c = spare;
      if (c)
        spare = c->next;
      else
        c = static_cast<Cache*>(utl_c_realloc(nullptr, sizeof(Cache)));
      c->next = CacheList;
      CacheList = c;
      used = 0;
    }
    Node* e = &CacheList->entries[used++];
    std::memset(e, 0, sizeof *e);
    put(e, x);
    std::memcpy(e->gmin, lo(e), sizeof e->gmin);
    std::memcpy(e->gmax, hi(e), sizeof e->gmax);
    e->active = 1;
    nodes.push_back(e);
    links.push_back({-1, -1});
    where.push_back(-1);
    loose.push_back(0);
    if (record) own_record(last());
    return e;
  }
  int last() const { return static_cast<int>(nodes.size()) - 1; }
  void own_record(int w) {
    where[static_cast<size_t>(w)] = static_cast<int>(copy.size());
    copy.push_back(Walk{});
    owner.push_back(w);
  }
  // How a record names the walk copy of entry w (-1 for none): w is a
  // bucket's top member when it is in one.
  int ref(int w) const {
    if (w < 0) return -1;
    const int r = where[static_cast<size_t>(w)];
    return r >= 0 ? r : -2 - ((-1 - r) >> kMemberBits);
  }

  // Brings walk entry w in step with its entry record after a change of
  // the record's box, item, active flag or children, or of its children's
  // boxes. Every change of a box is followed by the sync (or, when only
  // boxes changed, sync_boxes) of the entry and of its parent, whichever
  // of them holds the box; the root's box is also kept apart.
  void sync(int w) {
    const Node* e = nodes[static_cast<size_t>(w)];
    const int r = where[static_cast<size_t>(w)];
    if (r >= 0) {
      Walk& c = copy[static_cast<size_t>(r)];
      set_boxes(c, e, axis);
      set_item(c, e, axis);
      c.c_data = e->c_data;
      for (int s = 0; s < 2; ++s) c.kid[s] = ref(links[static_cast<size_t>(w)][s]);
    } else {
      const size_t b = static_cast<size_t>((-1 - r) >> kMemberBits);
      const int i = (-1 - r) & ((1 << kMemberBits) - 1);
      set_member(buckets[b], i, e, axis);
      buckets[b].c_data[i] = e->c_data;
    }
    if (w == 0) {
      to_float3(root_box, e->gmin);
      to_float3(root_box + 3, e->gmax);
    }
  }
  int kid(int w, int side) const { return links[static_cast<size_t>(w)][side]; }

  static void free_chain(Cache* c) {
    while (c) {
      Cache* next = c->next;
      std::free(c);
      c = next;
    }
  }

  // Codes the walk's subtree boxes over the box mn .. mx, for a tree of n
  // entries; an axis without a finite, positive extent codes every value
  // as 0.
  void set_codes(const double* mn, const double* mx, size_t n) {
    for (int k = 0; k < 3; ++k) {
      AxisCode& a = axis[k];
      const double w = mx[k] - mn[k];
      a.least = std::isfinite(mn[k]) ? mn[k] : 0.0;
      a.scale = std::isfinite(mn[k]) && w > 0.0 ? kCodeTop / w : 0.0;
      if (!std::isfinite(a.scale)) a.scale = 0.0;
      coded_min[k] = mn[k];
      coded_max[k] = mx[k];
    }
    coded_at = n;
  }
  // After an insertion of the item x: once x lies outside the coded box
  // and the tree has doubled since it was coded, codes every entry over
  // the root's box, so that a tree grown far beyond where it was built
  // keeps boxes that tell its subtrees apart. Amortised, a constant cost
  // per insertion.
  void recode_for(const Item& x) {
    bool outside = false;
    for (int k = 0; k < 3; ++k)
      outside = outside || x.min[k] < coded_min[k] || x.max[k] > coded_max[k];
    if (!outside || nodes.size() < 2 * coded_at) return;
    set_codes(root->gmin, root->gmax, nodes.size());
    for (size_t w = 0; w < nodes.size(); ++w) sync(static_cast<int>(w));
  }

  // Forgets the tree. Its blocks are kept for the next tree, so that
  // rebuilding a tree of the same size asks the C library for nothing and
  // touches no fresh pages; trim_spare gives back what a build left over.
  void clean() {
    release_result();
    while (CacheList) {
      Cache* next = CacheList->next;
      CacheList->next = spare;
      spare = CacheList;
      CacheList = next;
    }
    root = nullptr;
    big = false;
    height = 0;
    used = kBlock;
    copy.clear();
    owner.clear();
    buckets.clear();
    nodes.clear();
    links.clear();
    where.clear();
    loose.clear();
    places.clear();
  }

  // Room in the walk's copy for a build of n entries, asked for at once
  // rather than grown step by step.
  void reserve(int n) {
    const size_t all = static_cast<size_t>(n);
    // A build's buckets hold about kBucket / 2 entries or more each, and
    // there are about as many records as buckets; a guess that falls short
    // only makes the vectors grow.
    constexpr size_t per = (Walk::kBucket - 1) / 2;
    const size_t some = all / per + 2;
    copy.reserve(some);
    owner.reserve(some);
    buckets.reserve(some);
    places.reserve(buckets.capacity());
    nodes.reserve(all);
    links.reserve(all);
    where.reserve(all);
    loose.reserve(all);
  }

  // Also gives back the copy's room when the tree now built needs less
  // than half of it.
  void trim_spare() {
    free_chain(spare);
    spare = nullptr;
    if (nodes.capacity() > 2 * nodes.size()) {
      copy.shrink_to_fit();
      owner.shrink_to_fit();
      buckets.shrink_to_fit();
      nodes.shrink_to_fit();
      links.shrink_to_fit();
      where.shrink_to_fit();
      loose.shrink_to_fit();
      places.shrink_to_fit();
    }
  }

  static void child_bounds(Node* e) {
    if constexpr (std::is_same_v<Node, PointNodeRec>)
      ChildPointBounds(e);
    else
      ChildRangeBounds(e);
  }
  static void widen(Node* e, const double* mn, const double* mx) {
    for (int k = 0; k < 3; ++k) {
      if (mn[k] < e->gmin[k]) e->gmin[k] = mn[k];
      if (mx[k] > e->gmax[k]) e->gmax[k] = mx[k];
    }
  }
  static void refresh(Node* e) {
    child_bounds(e);
    widen(e, lo(e), hi(e));
  }
  // An entry's subtree box, to tell afterwards whether it changed (bit for
  // bit: a box set again to the same values needs no sync).
  struct SavedBox {
    double b[6];
    explicit SavedBox(const Node* e) {
      std::memcpy(b, e->gmin, sizeof e->gmin);
      std::memcpy(b + 3, e->gmax, sizeof e->gmax);
    }
    bool differs(const Node* e) const {
      return std::memcmp(b, e->gmin, sizeof e->gmin) != 0 ||
             std::memcmp(b + 3, e->gmax, sizeof e->gmax) != 0;
    }
  };
  // Refreshes the box of entry w on the way up from a change below it;
  // below_changed tells whether the box of its child on that way changed.
  // A walk record holds the boxes of the entry's children (a range entry)
  // or its own (a point entry, and the root's kept apart), so it is synced
  // when either changed; otherwise it already holds what a sync would
  // write. Returns whether w's box changed.
  // Only the boxes changed, so only they are written: the entry's item,
  // active flag, client data and children are those its walk copy holds
  // (refreshing changes none of them), and so is the box of its other
  // child, which the change did not reach.
  bool refresh_up(int w, int below, bool below_changed) {
    Node* e = nodes[static_cast<size_t>(w)];
    const SavedBox before(e);
    refresh(e);
    loose[static_cast<size_t>(w)] = 0;
    const bool changed = before.differs(e);
    if (changed || below_changed) sync_boxes(w, below, changed, below_changed);
    return changed;
  }
  // Brings walk entry w in step after a change of its own box (own) or of
  // the box of its child below (kid), with nothing else of it changed:
  // what sync would write, of which the rest is already in place.
  void sync_boxes(int w, int below, bool own, bool kid) {
    const Node* e = nodes[static_cast<size_t>(w)];
    const int r = where[static_cast<size_t>(w)];
    if (r >= 0) {
      Walk& c = copy[static_cast<size_t>(r)];
      if (own) set_own_box(c, e, axis);
      if (kid) {
        const int s = links[static_cast<size_t>(w)][0] == below ? 0 : 1;
        set_kid_box(c, s, nodes[static_cast<size_t>(below)], axis);
      }
    } else if (own) {
      const size_t b = static_cast<size_t>((-1 - r) >> kMemberBits);
      set_member_box(buckets[b], (-1 - r) & ((1 << kMemberBits) - 1), e, axis);
    }
    if (w == 0 && own) {
      to_float3(root_box, e->gmin);
      to_float3(root_box + 3, e->gmax);
    }
  }
  // Refreshes the boxes of the entries at on[0 .. n - 1] (a path down
  // from the root, the first shallowest) from the bottom up, after a
  // change at bottom, the child of on[n - 1] on the path, that changed its
  // box when changed.
  // The walk up stops once a box is unchanged and no entry above is loose:
  // from there up each refresh would find its children's boxes and its
  // own item as they were when its box was last set by refresh, and set
  // the same box again, bit for bit (refresh is a function of those
  // alone, and setting a box from itself and an item it holds leaves it).
  template <class At>
  void refresh_path(int n, int bottom, bool changed, At on) {
    int top = n;  // the shallowest loose entry on the path (n: none)
    for (int i = 0; i < n; ++i)
      if (loose[static_cast<size_t>(on(i))]) {
        top = i;
        break;
      }
    for (int i = n; i-- > 0;) {
      if (!changed && i < top) break;
      changed = refresh_up(on(i), i + 1 < n ? on(i + 1) : bottom, changed);
    }
  }

  // Builds the subtree of the n items of it, whose top is at the given
  // level, in clusters of kClusterLevels levels: a cluster's entries side by
  // side, breadth first, so that a node's two children are neighbours and a
  // query can ask for the whole cluster at once; then the clusters below
  // it, left to right, each followed by those below it. A part small enough
  // for a bucket becomes one, and ends the cluster there. The splits are
  // those of a plain recursive build: each works on its own part of the
  // items, so their order does not matter. Boxes are set from the bottom
  // up. Returns the index of the top entry; recursion depth
  // (log n) / kClusterLevels.
  template <class Items>
  int build(int n, int level, Items it) {
    if (bucketed(n, level)) return make_bucket(n, level, it);
    struct Part {
      Items it;
      int n, depth, d;  // d < 0: a bucket
      int w;
    };
    Part part[kClusterSpan];
    int m = 0;
    part[m++] = {it, n, 0, 0, -1};
    for (int i = 0; i < m; ++i) {
      Part& p = part[i];
      if (bucketed(p.n, level + p.depth)) {
        p.d = -1;
        continue;
      }
      p.d = split_list(p.n, (level + p.depth) % 3, p.it);
      height = std::max(height, level + p.depth + 1);
      if (starts_cluster(level + p.depth + 1)) continue;
      if (p.d > 0) part[m++] = {p.it, p.d, p.depth + 1, 0, -1};
      if (p.d + 1 < p.n) part[m++] = {p.it.from(p.d + 1), p.n - p.d - 1, p.depth + 1, 0, -1};
    }
    // The cluster's entries are made once its splits are done (a split
    // moves only items of its own part, never one an entry above it took).
    for (int i = 0; i < m; ++i) {
      Part& p = part[i];
      if (p.d < 0) {
        p.w = make_bucket(p.n, level + p.depth, p.it);
      } else {
        new_node(item_at(p.it, p.d));
        p.w = last();
      }
    }
    // Children inside the cluster follow in the order they were added above.
    int next = 1;
    for (int i = 0; i < m; ++i) {
      Part& p = part[i];
      if (p.d < 0) continue;
      const int below = level + p.depth + 1;
      const bool inside = !starts_cluster(below);
      int a = -1, b = -1;
      if (p.d > 0) a = inside ? part[next++].w : build(p.d, below, p.it);
      if (p.d + 1 < p.n) b = inside ? part[next++].w : build(p.n - p.d - 1, below, p.it.from(p.d + 1));
      link(p.w, a, b);
    }
    for (int i = m; i-- > 0;) {
      if (part[i].d < 0) continue;
      refresh(nodes[static_cast<size_t>(part[i].w)]);
      sync(part[i].w);
    }
    return part[0].w;
  }
  bool starts_cluster(int level) const { return level % kClusterLevels == phase; }
  // Sets the phase for a bulk build of n items: the buckets begin at the
  // level where the largest part holds at most Walk::kBucket items.
  void set_phase(int n) {
    int level = 0;
    for (; n > Walk::kBucket; n /= 2) ++level;
    phase = level % kClusterLevels;
  }
  // Whether a build makes the subtree of n items at the level a bucket.
  static bool bucketed(int n, int level) { return level > 0 && n <= Walk::kBucket; }
  // The bucket of the subtree of the n items of it at the level: its
  // entries made in pre-order, boxes set, and the bucket written.
  template <class Items>
  int make_bucket(int n, int level, Items it) {
    const int first = static_cast<int>(nodes.size());
    const int b = static_cast<int>(buckets.size());
    buckets.push_back(Bucket{});
    places.push_back({first, n});
    preorder_build(n, level, it);
    for (int i = 0; i < n; ++i) where[static_cast<size_t>(first + i)] = -1 - (b << kMemberBits | i);
    for (int i = 0; i < n; ++i) sync(first + i);
    return first;
  }
  // The subtree of the n items of it at the level, its entries made in
  // pre-order and without walk records; returns its top entry.
  template <class Items>
  int preorder_build(int n, int level, Items it) {
    const int d = split_list(n, level % 3, it);
    height = std::max(height, level + 1);
    new_node(item_at(it, d), false);
    const int w = last();
    const int a = d > 0 ? preorder_build(d, level + 1, it) : -1;
    const int b = d + 1 < n ? preorder_build(n - d - 1, level + 1, it.from(d + 1)) : -1;
    link(w, a, b);
    refresh(nodes[static_cast<size_t>(w)]);
    return w;
  }
  // Gives the members of the bucket whose top entry is top records of
  // their own, and points its parent's record at them.
  void unbucket(int top, int parent) {
    const int count = places[static_cast<size_t>((-1 - where[static_cast<size_t>(top)]) >> kMemberBits)].count;
    for (int i = 0; i < count; ++i) own_record(top + i);
    for (int i = 0; i < count; ++i) sync(top + i);
    sync(parent);
  }
  // Sets the children of entry w in its record and in the walk's links;
  // its walk copy follows at its next sync.
  void link(int w, int a, int b) {
    Node* e = nodes[static_cast<size_t>(w)];
    e->llink = a < 0 ? nullptr : nodes[static_cast<size_t>(a)];
    e->rlink = b < 0 ? nullptr : nodes[static_cast<size_t>(b)];
    links[static_cast<size_t>(w)] = {a, b};
  }
  static Item item_at(const BuildItems& it, int d) {
    const BuildKey& b = it.keys[d];
    return item_of(b, b.k, b.k);
  }
  static Item item_at(const BuildBoxItems& it, int d) {
    return item_of(it.keys[d], it.boxes[d].min, it.boxes[d].max);
  }
  static Item item_of(const BuildKey& b, const double* mn, const double* mx) {
    Item x;
    std::memcpy(x.mid, b.k, sizeof x.mid);
    std::memcpy(x.min, mn, sizeof x.min);
    std::memcpy(x.max, mx, sizeof x.max);
    x.c_data = b.c_data;
    return x;
  }

  // Insertion; with check_dup an entry on the path (or its child) holding
  // the client data stops it.
  void add(const Item& x, bool check_dup) {
    if (!root) {
      set_codes(x.min, x.max, 1);
      root = new_node(x);
      sync(0);
      height = 1;
      return;
    }
    // The entries passed, by level: the path goes no deeper than the
    // tree's levels.
    if (path.size() < static_cast<size_t>(height)) path.resize(static_cast<size_t>(height));
    int* const on = path.data();
    int w = 0;
    int level = 0;
    int k = 0;             // the axis of the level
    bool changed = false;  // whether the box of the entry last refreshed changed
    for (;;) {
      Node* e = nodes[static_cast<size_t>(w)];
      if (check_dup && (e->c_data == x.c_data || (e->llink && e->llink->c_data == x.c_data) ||
                        (e->rlink && e->rlink->c_data == x.c_data)))
        return;
      if (e->llink && e->rlink) {
        on[level] = w;
        const int c = kid(w, key(e, k) > x.mid[k] ? 0 : 1);
        if (where[static_cast<size_t>(c)] < 0) unbucket(c, w);
        w = c;
        ++level;
        k = k == 2 ? 0 : k + 1;
        continue;
      }
      const SavedBox before(e);
      bool left_took = false;  // whether the left child took the new item
      if (!e->llink) {
        if (x.mid[k] < key(e, k)) {
          new_node(x);
          link(w, last(), kid(w, 1));
        } else {
          Node* leaf = new_node(take(e));
          leaf->active = e->active;
          link(w, last(), kid(w, 1));
          put(e, x);
          e->active = 1;
        }
      } else {
        Node* L = e->llink;
        if (x.mid[k] >= key(e, k)) {
          new_node(x);
          link(w, kid(w, 0), last());
        } else {
          Node* leaf = new_node(take(e));
          leaf->active = e->active;
          link(w, kid(w, 0), last());
          if (x.mid[k] > key(L, k)) {
            put(e, x);
            e->active = 1;
          } else {
            put(e, take(L));
            e->active = L->active;
            put(L, x);
            L->active = 1;
            // The left child's box must cover its new item, or queries and
            // removals above it would miss that item.
            widen(L, lo(L), hi(L));
            loose[static_cast<size_t>(kid(w, 0))] = 1;
            left_took = true;
          }
        }
      }
      height = std::max(height, level + 2);
      refresh(e);
      loose[static_cast<size_t>(w)] = 0;
      // The entry, its new leaf and a left child that took the new item;
      // the other child is as it was, and so is its walk copy.
      sync(w);
      sync(last());
      if (left_took) sync(kid(w, 0));
      changed = before.differs(e);
      break;
    }
    refresh_path(level, w, changed, [on](int i) { return on[i]; });
    recode_for(x);
  }

  static bool box_holds(const Node* e, const double* mn, const double* mx) {
    for (int k = 0; k < 3; ++k)
      if (e->gmin[k] > mn[k] || mx[k] > e->gmax[k]) return false;
    return true;
  }

  // Marks the found entry inactive and refreshes the boxes on the path of
  // the walk down to it (every frame below the last).
  void deactivate(int w) {
    Node* found = nodes[static_cast<size_t>(w)];
    const SavedBox before(found);
    found->active = 0;
    child_bounds(found);
    if (found->llink || found->rlink) loose[static_cast<size_t>(w)] = 1;
    sync(w);
    refresh_path(static_cast<int>(frames.size()) - 1, w, before.differs(found),
                 [this](int i) { return frames[static_cast<size_t>(i)].w; });
  }

  // Search by boxes: a child is entered when its box contains the item's
  // box, left child first.
  bool remove_full(const Item& x) {
    if (!root) return false;
    std::vector<Frame>& st = frames;
    st.assign(1, {0, 0, 0});
    while (!st.empty()) {
      Frame& f = st.back();
      Node* e = nodes[static_cast<size_t>(f.w)];
      if (f.stage == 0) {
        if (e->c_data == x.c_data) {
          deactivate(f.w);
          return true;
        }
        f.stage = 1;
        if (e->llink && box_holds(e->llink, x.min, x.max)) {
          st.push_back({kid(f.w, 0), 0, 0});
          continue;
        }
      }
      if (f.stage == 1) {
        f.stage = 2;
        if (e->rlink && box_holds(e->rlink, x.min, x.max)) {
          st.push_back({kid(f.w, 1), 0, 0});
          continue;
        }
      }
      st.pop_back();
    }
    return false;
  }

  // Search along the key path of the item's centre.
  bool remove_cheap(const Item& x) {
    if (!root) return false;
    std::vector<Frame>& st = frames;
    st.assign(1, {0, 0, 0});
    while (!st.empty()) {
      Frame& f = st.back();
      Node* e = nodes[static_cast<size_t>(f.w)];
      int k = f.k;
      if (f.stage == 0) {
        if (e->c_data == x.c_data) {
          deactivate(f.w);
          return true;
        }
        f.stage = 1;
        if (e->llink && key(e, k) >= x.mid[k]) {
          st.push_back({kid(f.w, 0), 0, (k + 1) % 3});
          continue;
        }
      }
      if (f.stage == 1) {
        f.stage = 2;
        if (e->rlink && x.mid[k] >= key(e, k)) {
          st.push_back({kid(f.w, 1), 0, (k + 1) % 3});
          continue;
        }
      }
      st.pop_back();
    }
    return false;
  }

  // Asks for the cache line at p. In a large tree (far) the line is to
  // come into the second-level cache, not the first: a scattered query
  // there asks for 30 to 40 lines from memory (its clusters, buckets and
  // their client data), more than the first level has room to wait on at
  // once, and the lines asked for hold up those the walk waits on. A small
  // tree stays in the caches: a line asked for into the first level is
  // there when the walk comes to it.
  // This and the helpers below are always inlined: GCC's mod/ref analysis
  // takes a function whose only effect is a prefetch for one without
  // effect and drops the calls to it, and the walk then asks for nothing.
  [[gnu::always_inline]] static void ask(const void* p, bool far) {
    if (far)
      __builtin_prefetch(p, 0, 1);
    else
      __builtin_prefetch(p, 0, 3);
  }

  // Asks for the cache lines of the cluster that starts at e. An entry made
  // by a later insertion starts no cluster; asking for the memory after it
  // is only wasted.
  [[gnu::always_inline]] static void ask_cluster(const Walk* e) {
    auto at = reinterpret_cast<std::uintptr_t>(e);
    for (std::uintptr_t off = 0; off < kClusterSpan * sizeof(Walk); off += 64)
      ask(reinterpret_cast<const void*>(at + off), true);
  }

  // Asks for what the walk will read of child c of a record (a record
  // index, -2 - b for bucket b, -1 for none): a bucket, or, when ahead,
  // the cluster the child starts.
  [[gnu::always_inline]] static void ask_child(const Walk* t, const Bucket* bk, int c, bool far,
                                               bool ahead) {
    if (c <= -2) {
      ask_lines(bk + (-2 - c), far);
    } else if (ahead && c >= 0) {
      ask_cluster(t + c);
    }
  }

  // The codes of all members of a bucket tested at once, for members whose
  // low corners have the codes lo and high corners hi (a point's both
  // its own): bit i of in tells whether the codes of member i may meet the
  // query q, of sure whether they prove it.
  static void lanes_in(const std::int16_t (*lo)[kLanes], const std::int16_t (*hi)[kLanes],
                       const int* q, unsigned& in, unsigned& sure) {
#ifdef __SSE2__
    __m128i qlo[3], qhi[3];
    for (int a = 0; a < 3; ++a) {
      qlo[a] = _mm_set1_epi16(static_cast<short>(q[a] - 32768));
      qhi[a] = _mm_set1_epi16(static_cast<short>(q[a + 3] - 32768));
    }
    for (int g = 0; g < kLanes / 8; ++g) {
      __m128i may = _mm_set1_epi16(-1), inside = may;
      for (int a = 0; a < 3; ++a) {
        const __m128i cl = _mm_load_si128(reinterpret_cast<const __m128i*>(lo[a] + 8 * g));
        const __m128i ch = _mm_load_si128(reinterpret_cast<const __m128i*>(hi[a] + 8 * g));
        const __m128i out = _mm_or_si128(_mm_cmpgt_epi16(cl, qhi[a]), _mm_cmpgt_epi16(qlo[a], ch));
        may = _mm_andnot_si128(out, may);
        inside = _mm_and_si128(inside, _mm_and_si128(_mm_cmpgt_epi16(qhi[a], cl), _mm_cmpgt_epi16(ch, qlo[a])));
      }
      const __m128i zero = _mm_setzero_si128();
      in |= static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(may, zero))) << (8 * g);
      sure |= static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(inside, zero))) << (8 * g);
    }
#else
    for (int i = 0; i < kLanes; ++i) {
      bool may = true, inside = true;
      for (int a = 0; a < 3; ++a) {
        const int cl = lo[a][i] + 32768, ch = hi[a][i] + 32768;
        may = may && cl <= q[a + 3] && q[a] <= ch;
        inside = inside && cl < q[a + 3] && q[a] < ch;
      }
      in |= unsigned{may} << i;
      sure |= unsigned{inside} << i;
    }
#endif
  }
  static void lanes_in(const PointBucket& k, const int* q, unsigned& in, unsigned& sure) {
    lanes_in(k.pt, k.pt, q, in, sure);
  }
  static void lanes_in(const RangeBucket& k, const int* q, unsigned& in, unsigned& sure) {
    lanes_in(k.lo, k.hi, q, in, sure);
  }
  template <class T>
  [[gnu::always_inline]] static void ask_lines(const T* p, bool far) {
    for (std::size_t off = 0; off < sizeof(T); off += 64)
      ask(reinterpret_cast<const char*>(p) + off, far);
  }
  // 1 when the walk record's item surely meets the query, 0 when it surely
  // does not, -1 when only the exact entry can tell. A coded point proves
  // either by strict comparisons of codes.
  static int point_hit(const std::uint16_t* pt, int state, const int* q) {
    if (state != kCoded) return state == kGone ? 0 : -1;
    bool sure = true;
    for (int k = 0; k < 3; ++k) {
      const int c = pt[k];
      if (c < q[k] || q[k + 3] < c) return 0;
      sure = sure && q[k] < c && c < q[k + 3];
    }
    return sure ? 1 : -1;
  }
  static int item_hit(const PointWalk& e, const int* q, const ItemQuery&) {
    return point_hit(e.pt, e.state, q);
  }
  // A record's max is followed by its children: 16 bytes from either
  // corner are the record's own.
  static int item_hit(const RangeWalk& e, const int*, const ItemQuery& iq) {
    return item_hit_f(e.min, e.max, iq);
  }

  void push_result(int c) {
    if (result_size == alloca_size) {
      alloca_size += kResultStep;
      result = static_cast<int*>(utl_c_realloc(result, sizeof(int) * alloca_size));
    }
    result[result_size++] = c;
  }

  static bool overlaps(const double* mn, const double* mx, const double* imin,
                       const double* imax) {
    for (int k = 0; k < 3; ++k)
      if (imax[k] < mn[k] || mx[k] < imin[k]) return false;
    return true;
  }

  // Active items whose box overlaps the closed query box, in pre-order. A
  // subtree is skipped when its box misses the query box: every box covers
  // its subtree, so this finds what the walk of every entry finds.
  // The answer array keeps its size from query to query; a query that
  // needs more grows it.
  int* query(const double* imin, const double* imax, int* count) {
    if (!result) {
      alloca_size = kResultStep;
      result = static_cast<int*>(utl_c_realloc(nullptr, sizeof(int) * alloca_size));
    }
    result_size = 0;
    walk(imin, imax, [this](int c) {
      push_result(c);
      return true;
    });
    *count = result_size;
    return result;
  }

  // The query's walk, handing each item found to fn in the same order; it
  // stops when fn returns false. false when it was stopped.
  template <class Fn>
  bool walk(const double* imin, const double* imax, Fn fn) {
    return big ? walk_in<true>(imin, imax, fn) : walk_in<false>(imin, imax, fn);
  }
  // The walk of a large tree (kBig: it asks for whole clusters, into the
  // second-level cache) or of a small one, each compiled on its own.
  template <bool kBig, class Fn>
  bool walk_in(const double* imin, const double* imax, Fn fn) {
    float qmin[3], qmax[3];
    to_float3(qmin, imin);
    to_float3(qmax, imax);
    // A pop pushes at most two entries, one level down, so the stack never
    // holds more than one entry more than the tree has levels.
    if (stack.size() < static_cast<size_t>(height) + 1) stack.resize(static_cast<size_t>(height) + 1);
    Visit* st = stack.data();
    size_t top = 0;
    const bool clusters = kBig;
    const Walk* t = copy.data();
    int q[6];
    for (int k = 0; k < 3; ++k) {
      q[k] = low_code(axis[k], imin[k]);
      q[k + 3] = high_code(axis[k], imax[k]);
    }
    const KidQuery kq = kid_query(q);
    const ItemQuery iq = item_query(qmin, qmax);
    if (root && overlaps_f(root_box, root_box + 3, qmin, qmax)) st[top++] = {0, 0};
    const Bucket* bk = buckets.data();
    // A large tree's walk goes in two rounds. The first walks the records
    // and notes, in pre-order, the items they list and the buckets they
    // reach, asking for each bucket as soon as its parent is read; the
    // second lists the items noted and tests the buckets. A query's buckets
    // are then fetched together rather than one after another. A small
    // tree stays in the caches: its walk lists each item and tests each
    // bucket as soon as it comes to it, in the same order, and stops
    // where fn stops it without walking the rest first.
    // A walk notes each record and each bucket at most once: room for
    // that many notes is made before it starts, and noting takes no test
    // of the room left.
    Event* notes = nullptr;
    size_t noted = 0;
    if constexpr (kBig) {
      const size_t most = copy.size() + buckets.size();
      if (events.size() < most) events.resize(std::max(most, 2 * events.size()));
      notes = events.data();
    }
    // Lists an item (bucket < 0) or tests a bucket; false when fn stopped
    // the walk.
    auto settle = [&](int bucket, int c_data) {
      if (bucket < 0) return fn(c_data);
      // A bucket: its box, then the codes of all its members at once,
      // then the members whose codes do not rule them out, in pre-order.
      const Bucket& k = bk[bucket];
      if constexpr (Walk::kOwnBox)
        if (!may_overlap(k.box, q)) return true;
      unsigned in = 0, sure = 0;
      lanes_in(k, q, in, sure);
      // Members past the count, and gone ones, are never listed; a
      // member with a NaN is left to its exact entry.
      sure &= k.coded;
      in = (in & k.coded) | k.exact;
      for (; in != 0; in &= in - 1) {
        const int i = __builtin_ctz(in);
        if (sure >> i & 1) {
          if (!fn(k.c_data[i])) return false;
        } else {
          const Node* n = nodes[static_cast<size_t>(places[static_cast<size_t>(bucket)].first + i)];
          if (n->active && overlaps(lo(n), hi(n), imin, imax) && !fn(n->c_data)) return false;
        }
      }
      return true;
    };
    // Notes an item or a bucket for the second round of a large tree's
    // walk, or settles it at once in a small tree's; false when fn stopped
    // the walk.
    auto note = [&](int bucket, int c_data) {
      if constexpr (kBig) {
        notes[noted++] = {bucket, c_data};
        return true;
      } else {
        return settle(bucket, c_data);
      }
    };
    while (top > 0) {
      Visit v = st[--top];
      if (v.w < 0) {
        if (!note(-2 - v.w, 0)) return false;
        continue;
      }
      const Walk& e = t[v.w];
      const int a = e.kid[0];
      const int b = e.kid[1];
      // The children start clusters of their own, each in one run of
      // memory, when the next level starts a cluster: the walk asks for the
      // clusters it will read, whole, before it waits on the first. Inside
      // a cluster the entries were asked for with it, and a small tree
      // stays in the caches, so no other entry is asked for ahead.
      const bool ahead = clusters && starts_cluster(v.depth + 1);
      bool enter_b = false, enter_a = false;
      if constexpr (Walk::kOwnBox) {
        // Each child's box is in the child's record, tested after the
        // item so that the child's cluster, asked for now, has time to come.
        // A bucket child is always entered: its own test settles it.
        ask_child(t, bk, b, clusters, ahead);
        ask_child(t, bk, a, clusters, ahead);
      } else {
        // The children's boxes are in this record: only a child entered is
        // asked for.
        bool in_a, in_b;
        kids_may_overlap(e.box, kq, in_a, in_b);
        enter_b = b != -1 && in_b;
        enter_a = a != -1 && in_a;
        ask_child(t, bk, enter_b ? b : -1, clusters, ahead);
        ask_child(t, bk, enter_a ? a : -1, clusters, ahead);
      }
      const int hit = item_hit(e, q, iq);
      if (hit > 0) {
        if (!note(-1, e.c_data)) return false;
      } else if (hit < 0) {
        const Node* n = nodes[static_cast<size_t>(owner[static_cast<size_t>(v.w)])];
        if (n->active && overlaps(lo(n), hi(n), imin, imax) && !note(-1, n->c_data)) return false;
      }
      if constexpr (Walk::kOwnBox) {
        enter_b = b <= -2 || (b >= 0 && may_overlap(t[b].box, q));
        enter_a = a <= -2 || (a >= 0 && may_overlap(t[a].box, q));
      }
      // Only a large tree's walk asks for memory by depth.
      const int below = kBig ? v.depth + 1 : 0;
      if (enter_b) st[top++] = {b, below};
      if (enter_a) st[top++] = {a, below};
    }
    for (size_t j = 0; j < noted; ++j)
      if (!settle(notes[j].bucket, notes[j].c_data)) return false;
    return true;
  }

  // The answer array is kept for the next query; clean() gives it back.
  void query_clean() { result_size = 0; }
  void release_result() {
    std::free(result);
    result = nullptr;
    result_size = 0;
    alloca_size = 0;
  }
};

Tree<PointNodeRec, PointNodeCacheRec, PointWalk> point_tree;
Tree<RangeNodeRec, RangeNodeCacheRec, RangeWalk> range_tree;

}  // namespace

// The box of n items' boxes mins[i] .. maxs[i], NaNs left out.
static void bounds_of(int n, const double (*mins)[3], const double (*maxs)[3], double* mn,
                      double* mx) {
  for (int k = 0; k < 3; ++k) {
    mn[k] = HUGE_VAL;
    mx[k] = -HUGE_VAL;
  }
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) {
      if (mins[i][k] < mn[k]) mn[k] = mins[i][k];
      if (maxs[i][k] > mx[k]) mx[k] = maxs[i][k];
    }
}

// ---- Point tree ----

int PointMedian(int n, int k, const PointCoord* pts) {
  PointItems it{const_cast<PointCoord*>(pts), nullptr};
  return median(n, k, it);
}

int PointSplitList(int n, int k, PointCoord* pts, int* c_data) {
  PointItems it{pts, c_data};
  return split(n, k, it);
}

// The tree of the n items of a point build, from level 0.
static void BuildInitialPointTree(int n, BuildKey* keys) {
  point_tree.build(n, 0, BuildItems{keys});
}

void InitPointTree(int n, const PointCoord* pts, const int* c_data) {
  point_tree.clean();
  if (n < 1) {
    point_tree.trim_spare();
    return;
  }
  BuildKey* keys = room_for(build_keys, n);
  for (int i = 0; i < n; ++i) keys[i] = {{pts[i][0], pts[i][1], pts[i][2]}, c_data[i]};
  double mn[3], mx[3];
  bounds_of(n, pts, pts, mn, mx);
  point_tree.set_codes(mn, mx, static_cast<size_t>(n));
  point_tree.reserve(n);
  point_tree.set_phase(n);
  BuildInitialPointTree(n, keys);
  point_tree.root = point_tree.nodes[0];
  point_tree.big = n > kBigTree;
  point_tree.trim_spare();
}

void CleanPointTree() { point_tree.clean(); }

static Item point_item(const PointCoord pt, int c_data) {
  Item x;
  for (int k = 0; k < 3; ++k) x.min[k] = x.max[k] = x.mid[k] = pt[k];
  x.c_data = c_data;
  return x;
}

// The walks of the point tree: an insertion down the tree, the search of
// a removal and the query.
static void AddToPointTreeRec(const Item& x) { point_tree.add(x, true); }
static bool RemoveFromPointTreeRec(const Item& x) { return point_tree.remove_full(x); }
static int* QueryPointTreeRec(const PointCoord imin, const PointCoord imax, int* count) {
  return point_tree.query(imin, imax, count);
}

void AddToPointTree(const PointCoord pt, int c_data) { AddToPointTreeRec(point_item(pt, c_data)); }

int RemoveFromPointTree(const PointCoord pt, int c_data) {
  return RemoveFromPointTreeRec(point_item(pt, c_data)) ? 1 : 0;
}

int* QueryPointTree(const PointCoord imin, const PointCoord imax, int* count) {
  return QueryPointTreeRec(imin, imax, count);
}

void QueryCleanPointTree() { point_tree.query_clean(); }

PointNode PointTreeRoot() { return point_tree.root; }

// ---- Range tree ----

static Item range_item(const RangeCoord min, const RangeCoord max, int c_data) {
  Item x;
  for (int k = 0; k < 3; ++k) {
    x.min[k] = min[k];
    x.max[k] = max[k];
    x.mid[k] = (min[k] + max[k]) * 0.5;
  }
  x.c_data = c_data;
  return x;
}

// The tree of the n items of a box build, from level 0.
static void BuildInitialRangeTree(int n, BuildKey* keys, BuildBox* boxes) {
  range_tree.build(n, 0, BuildBoxItems{{keys}, boxes});
}

void InitRangeTree(int n, const RangeCoord* mins, const RangeCoord* maxs, const int* c_data) {
  range_tree.clean();
  if (n < 1) {
    range_tree.trim_spare();
    return;
  }
  BuildKey* keys = room_for(build_keys, n);
  BuildBox* boxes = room_for(build_boxes, n);
  for (int i = 0; i < n; ++i) {
    BuildKey& b = keys[i];
    for (int k = 0; k < 3; ++k) b.k[k] = (mins[i][k] + maxs[i][k]) * 0.5;
    b.c_data = c_data[i];
    std::memcpy(boxes[i].min, mins[i], sizeof boxes[i].min);
    std::memcpy(boxes[i].max, maxs[i], sizeof boxes[i].max);
  }
  double mn[3], mx[3];
  bounds_of(n, mins, maxs, mn, mx);
  range_tree.set_codes(mn, mx, static_cast<size_t>(n));
  range_tree.reserve(n);
  range_tree.set_phase(n);
  BuildInitialRangeTree(n, keys, boxes);
  range_tree.root = range_tree.nodes[0];
  range_tree.big = n > kBigTree;
  range_tree.trim_spare();
}

void CleanRangeTree() { range_tree.clean(); }

// The walks of the range tree: an insertion down the tree, the two
// searches of a removal (along the path the item's centre gives, then
// through every subtree whose box holds the item) and the query.
static void AddToRangeTreeRec(const Item& x) { range_tree.add(x, false); }
static bool RemoveFromRangeTreeRecCheap(const Item& x) { return range_tree.remove_cheap(x); }
static bool RemoveFromRangeTreeRecFull(const Item& x) { return range_tree.remove_full(x); }
static int* QueryRangeTreeRec(const RangeCoord imin, const RangeCoord imax, int* count) {
  return range_tree.query(imin, imax, count);
}

void AddToRangeTree(const RangeCoord min, const RangeCoord max, int c_data) {
  AddToRangeTreeRec(range_item(min, max, c_data));
}

void RemoveFromRangeTree(const RangeCoord min, const RangeCoord max, int c_data) {
  Item x = range_item(min, max, c_data);
  if (!RemoveFromRangeTreeRecCheap(x)) RemoveFromRangeTreeRecFull(x);
}

int* QueryRangeTree(const RangeCoord imin, const RangeCoord imax, int* count) {
  return QueryRangeTreeRec(imin, imax, count);
}

void QueryCleanRangeTree() { range_tree.query_clean(); }

int VisitRangeTree(const RangeCoord imin, const RangeCoord imax, int (*visit)(int, void*),
                   void* data) {
  return range_tree.walk(imin, imax, [&](int c) { return visit(c, data) != 0; }) ? 1 : 0;
}

RangeNode RangeTreeRoot() { return range_tree.root; }
