#pragma once
// k-d tree of axis-aligned boxes, each tagged with an integer id, for
// finding the boxes near a point without testing every box.
//
// Cuts cycle through x, y and z. Boxes are not split: a box straddling a
// cut goes to one side, so sibling bounds may overlap. A set that its cut
// cannot divide (boxes that all overlap along that axis) stays one leaf,
// larger than the leaf capacity.
//
// Every entry takes the next number of one process-wide serial counter
// (continuing across trees); the capacity given to the last kdtree_create
// is module state too. Not re-entrant.
#include <vector>

#include "Geo/geo.h"

// Cut types.
enum { LEFT_RIGHT = 0, BOTTOM_TOP = 1, BACK_FRONT = 2 };

typedef struct _KDTreeData {
  int id;
  GeoPoint min, max;
} KDTreeData;

typedef struct _KDTreeEntry {
  int num_pnts;          // boxes held here; 0 in an inner entry
  KDTreeData* pnts;      // owned, null when num_pnts is 0
  _KDTreeEntry* lchild;  // both null in a leaf
  _KDTreeEntry* rchild;
  int cutType;           // the cut type the entry was made under
  GeoPoint leaf_bnd[2];  // min and max corner of all boxes below
  int leaf_id;           // serial number
} KDTreeEntry;

// A tree is held in two blocks: its entries in depth-first order (an
// entry, its left subtree, its right subtree; the root first) and the
// boxes of all leaves in the same order. The queries walk a compact copy
// of the entries' bounds kept in the first block, made with the tree: the
// entries are not to be changed once built.
//
// Builds the tree of npts boxes with at most npl boxes per leaf (when they
// can be divided); *root is null for no boxes. pts is reordered.
void kdtree_create(int npts, KDTreeData* pts, int npl, KDTreeEntry** root);
// Copies of the boxes containing pt within *tol (min - tol <= p <= max +
// tol), in a new heap array (utl_free) in *rpts, their number in *nrpts;
// 0 and null when none. The walk enters only children whose bound holds
// pt without the tolerance, so a box within tol of a point outside its
// leaf's bound is not found. A null tree finds nothing.
void kdtree_point_query(KDTreeEntry* root, GeoPoint pt, const float* tol, int* nrpts,
                        KDTreeData** rpts);
// The same search giving, for each box found and in the same order, its
// position in the tree's box block (see kdtree_boxes).
void kdtree_point_query_slots(const KDTreeEntry* root, GeoPoint pt, const float* tol,
                              std::vector<int>* slots);
// The tree's box block in depth-first leaf order (owned by the tree) and
// its length; 0 and null for a null tree.
void kdtree_boxes(const KDTreeEntry* root, int* n, const KDTreeData** boxes);
void kdtree_free(KDTreeEntry* root);
