#pragma once
// The mesher's two search trees: a k-d tree of points with integer client
// data (which points lie in a box) and a k-d tree of boxes keyed by their
// centres (which boxes overlap a box). A node at depth k splits on axis
// k mod 3; every node keeps the box of its subtree. Removal only marks an
// entry inactive; the trees are rebuilt, never rebalanced. One tree of each
// kind per program, held in module state; not re-entrant. Entries come
// from blocks of 1000 of the C allocator; running out of memory ends the
// program with status 1. Cleaning a tree keeps its blocks for the next
// build of that tree, which gives back the blocks it does not need.
// Queries walk a compact copy of each tree (range items in single
// precision, points and subtree boxes as 16-bit codes over the tree's
// box; the small subtrees at the bottom of a build as buckets of codes
// tested together), kept in step by every build, insertion and removal;
// what they list, and its order, are those of the exact tests on the
// entries.

typedef double PointCoord[3];
typedef double RangeCoord[3];

typedef struct PointNode_ {
  PointNode_* llink;
  PointNode_* rlink;
  int c_data;
  int active;
  PointCoord pt;
  PointCoord gmin, gmax;
} PointNodeRec, *PointNode;

typedef struct PointNodeCache_ {
  PointNodeCache_* next;
  PointNodeRec entries[1000];
} PointNodeCacheRec, *PointNodeCache;

typedef struct RangeNode_ {
  RangeNode_* llink;
  RangeNode_* rlink;
  int c_data;
  int active;
  RangeCoord min, max;
  RangeCoord mid;
  RangeCoord gmin, gmax;
} RangeNodeRec, *RangeNode;

typedef struct RangeNodeCache_ {
  RangeNodeCache_* next;
  RangeNodeRec entries[1000];
} RangeNodeCacheRec, *RangeNodeCache;

// ---- Point tree ----
// Builds a new tree from copies of n >= 1 points and their client data.
void InitPointTree(int n, const PointCoord* pts, const int* c_data);
void CleanPointTree();
// Inserts the point unless an entry on its path (or a child of one) already
// holds the client data, active or not.
void AddToPointTree(const PointCoord pt, int c_data);
// 1 when an entry with the client data was found where the point lies and
// made inactive, else 0.
int RemoveFromPointTree(const PointCoord pt, int c_data);
// Client data of the active points inside the closed box, in pre-order;
// the array stays valid until the next query, QueryCleanPointTree or a
// new build.
int* QueryPointTree(const PointCoord imin, const PointCoord imax, int* count);
void QueryCleanPointTree();
// The root entry (null when no tree is built), for checks.
PointNode PointTreeRoot();

// Index of the entry at sorted position n/2 along axis k.
int PointMedian(int n, int k, const PointCoord* pts);
// Places the median entry at the returned position d: entries before it
// have keys <= its key, entries after it keys >= it, the two parts balanced
// by moving equal keys across.
int PointSplitList(int n, int k, PointCoord* pts, int* c_data);

// ---- Range tree ----
void InitRangeTree(int n, const RangeCoord* mins, const RangeCoord* maxs, const int* c_data);
void CleanRangeTree();
// Inserts the box; client data already present is inserted again.
void AddToRangeTree(const RangeCoord min, const RangeCoord max, int c_data);
// Makes the entry with the client data inactive: first along the key path
// of the box's centre, then, when that misses, wherever the boxes of the
// subtrees contain the item's box.
void RemoveFromRangeTree(const RangeCoord min, const RangeCoord max, int c_data);
// Client data of the active boxes overlapping the closed query box
// (touching counts), in pre-order.
int* QueryRangeTree(const RangeCoord imin, const RangeCoord imax, int* count);
// Hands the client data QueryRangeTree would list to visit, in its order,
// without listing them; stops at the first call returning 0 and then
// returns 0, else 1. visit must neither search nor change the range tree.
int VisitRangeTree(const RangeCoord imin, const RangeCoord imax, int (*visit)(int, void*),
                   void* data);
void QueryCleanRangeTree();
RangeNode RangeTreeRoot();
