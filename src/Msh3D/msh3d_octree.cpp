// Boundary octree: every boundary face refines the cells on the path to
// its centroid until a cell is small compared with the face; the tree is
// then balanced so that neighbouring regions differ by at most one level
// across a face. The wanted element size at a point is the edge of the
// empty slot (leaf region) that holds it.
#include <cmath>
#include <vector>

#include "Msh3D/msh3d.h"
#include "Utl/utl_mem.h"

using namespace msh3d;
using vec::cross;
using vec::len;
using vec::sub;

namespace {

constexpr int kOctBlock = 100;

// Directions: 0 +x, 1 +y, 2 +z, 3 -x, 4 -y, 5 -z.
struct Tables {
  // Directions that leave the parent from slot i, one per axis. Slot 5 (high x, low y, high z) has
  // 0, 4 and 2.
  int direct[8][3];
  // 1 when a step from slot i in direction d leaves the parent, 0 when it ends in a sibling:
  // dir[5][0] is 1, dir[5][3] is 0.
  int dir[8][6];
  // Slot i with the bit of d's axis flipped: the sibling on that axis, and also the facing slot
  // inside a neighbouring cell.
  int mirror[8][6];
  Tables() {
    for (int i = 0; i < 8; ++i) {
      for (int k = 0; k < 3; ++k) direct[i][k] = (i >> k & 1) ? k : k + 3;
      for (int d = 0; d < 6; ++d) {
        int axis = d % 3;
        bool set = i >> axis & 1;
        dir[i][d] = (d < 3) ? (set ? 1 : 0) : (set ? 0 : 1);
        mirror[i][d] = i ^ (1 << axis);
      }
    }
  }
};
const Tables tbl;

// Cells come from blocks of 100; the first record of a block links the
// blocks.
Msh3DOctTree oct_blocks = nullptr;
// Starting as if a block were full makes the first allocation fetch one.
int oct_next = kOctBlock;

// Bit k of slot picks the upper half along axis k. Msh3DBdryOct and Msh3DOctSize choose slots by
// the same midpoint, so the three must agree.
void slot_box(int slot, const double max[3], const double min[3], double smax[3],
              double smin[3]) {
  for (int k = 0; k < 3; ++k) {
    double m = (max[k] + min[k]) * 0.5;
    if (slot >> k & 1) {
      smin[k] = m;
      smax[k] = max[k];
    } else {
      smin[k] = min[k];
      smax[k] = m;
    }
  }
}

// The cell must have a parent; callers rule out the root first.
int slot_in_parent(Msh3DOctTree cell) {
  for (int i = 0; i < 8; ++i)
    if (cell->parent->child[i] == cell) return i;
  return 0;
}

}  // namespace

Msh3DOctTree Msh3DOctAlloc() {
  if (oct_next >= kOctBlock) {
    auto* blk = static_cast<Msh3DOctTree>(utl_calloc(kOctBlock, sizeof(Msh3DOctTreeRec)));
    blk[0].parent = oct_blocks;
    oct_blocks = blk;
    // Record 0 holds the link, so a block yields 99 cells.
    oct_next = 1;
  }
  Msh3DOctTree c = &oct_blocks[oct_next++];
  for (auto& ch : c->child) ch = nullptr;
  c->parent = nullptr;
  c->flags = 0;
  c->marks = 0;
  return c;
}

// Invalidates every cell handed out, which is why root is cleared as well.
void Msh3DOctFreeAll() {
  while (oct_blocks) {
    Msh3DOctTree next = oct_blocks[0].parent;
    utl_free(oct_blocks);
    oct_blocks = next;
  }
  oct_next = kOctBlock;
  root = nullptr;
}

// Returns the subtree, created if it was null, so the caller can store it back in its slot. With
// factor 1, area 3 and a box of edge 8, cells of edge 8, 4 and 2 are made; at edge 1 the test 1 <
// 3 stops and the slot stays as it was.
Msh3DOctTree Msh3DBdryOct(Msh3DOctTree tree, Msh3DOctTree parent, double area,
                          const double coord[3], const double max[3], const double min[3],
                          double factor, int this_level, int* min_level) {
  double L = max[0] - min[0];
  if (L * L * factor < area) {
    // Keeps the smallest depth at which a face stopped; 0 means none recorded yet.
    if (min_level && (*min_level == 0 || this_level - 1 < *min_level)) *min_level = this_level - 1;
    return tree;
  }
  if (!tree) {
    tree = Msh3DOctAlloc();
    tree->parent = parent;
    tree->marks = 0;
  }
  int slots[2];
  int nslot = 1;
  slots[0] = 0;
  int second = 0;
  bool on_mid = false;
  for (int k = 0; k < 3; ++k) {
    double m = (max[k] + min[k]) * 0.5;
    if (coord[k] >= m) slots[0] |= 1 << k;
    if (coord[k] > m) second |= 1 << k;
    if (coord[k] == m) on_mid = true;
  }
  // A centroid exactly on a midplane refines both sides: slots[0] takes the upper half on each
  // tied axis, second the lower.
  if (on_mid) slots[nslot++] = second;
  for (int j = 0; j < nslot; ++j) {
    double smax[3], smin[3];
    slot_box(slots[j], max, min, smax, smin);
    tree->child[slots[j]] = Msh3DBdryOct(tree->child[slots[j]], tree, area, coord, smax, smin,
                                         factor, this_level + 1, min_level);
  }
  return tree;
}

// Climbs until a step in direction d stays within a parent, then descends through mirrored slots.
// Returns 0 with the neighbour cell of equal depth, or 1 with cousin and cchild naming a coarser
// empty slot, or a null cousin outside the root box. Entered with the cell's level less one, level
// ends as the level of cousin.
int Msh3DOctNeighbor(Msh3DOctTree cell, int child, int d, Msh3DOctTree* cousin, int* cchild,
                     int* level) {
  --*level;
  if (!cell->parent) {
    *cousin = nullptr;
    return 1;
  }
  int ci = slot_in_parent(cell);
  if (tbl.dir[ci][d] == 0) {
    *cousin = cell->parent;
    *cchild = tbl.mirror[ci][d];
    ++*level;
  } else if (Msh3DOctNeighbor(cell->parent, child, d, cousin, cchild, level) == 1) {
    return 1;
  }
  int m = tbl.mirror[ci][d];
  if ((*cousin)->child[m]) {
    *cousin = (*cousin)->child[m];
    *cchild = m;
    ++*level;
    return 0;
  }
  *cchild = m;
  return 1;
}

// Only outward directions are tested, since inward neighbours are siblings of the same size or
// finer. Cells never move in memory, so adding some during the walk keeps tree valid.
void Msh3DTransOct(Msh3DOctTree tree, int level) {
  for (int i = 0; i < 8; ++i) {
    if (tree->child[i]) {
      Msh3DTransOct(tree->child[i], level + 1);
      continue;
    }
    for (int j = 0; j < 3; ++j) {
      int d = tbl.direct[i][j];
      Msh3DOctTree cousin = nullptr;
      int cchild = 0;
      int c = level - 1;
      Msh3DOctNeighbor(tree, i, d, &cousin, &cchild, &c);
      // The neighbouring empty region is more than one level coarser than
      // slot i: it is divided, and the new cell balanced in turn.
      if (cousin && level - c > 1 && !cousin->child[cchild]) {
        Msh3DOctTree cell = Msh3DOctAlloc();
        cell->parent = cousin;
        cousin->child[cchild] = cell;
        Msh3DTransOct(cell, c + 1);
      }
    }
  }
}

void Msh3DOctSize(Msh3DOctTree tree, const double max[3], const double min[3],
                  const double p[3], double tree_coord[3], int* tree_level, double* size) {
  double bmax[3] = {max[0], max[1], max[2]};
  double bmin[3] = {min[0], min[1], min[2]};
  int level = 0;
  for (;;) {
    int slot = 0;
    // A point on a midplane goes to the lower half, as second does in Msh3DBdryOct, so looking up
    // a face centroid follows a path that face refined.
    for (int k = 0; k < 3; ++k)
      if (p[k] > (bmax[k] + bmin[k]) * 0.5) slot |= 1 << k;
    double smax[3], smin[3];
    slot_box(slot, bmax, bmin, smax, smin);
    ++level;
    if (tree->child[slot]) {
      tree = tree->child[slot];
      for (int k = 0; k < 3; ++k) {
        bmax[k] = smax[k];
        bmin[k] = smin[k];
      }
      continue;
    }
    // A set flag bit gives size 0 and the point itself instead of the region's centre.
    if (tree->flags >> slot & 1) {
      *size = 0.0;
      for (int k = 0; k < 3; ++k) tree_coord[k] = p[k];
    } else {
      *size = smax[0] - smin[0];
      for (int k = 0; k < 3; ++k) tree_coord[k] = (smax[k] + smin[k]) * 0.5;
    }
    if (tree_level) *tree_level = level;
    return;
  }
}

// Without a tree the size is 0 and tree_level is left untouched.
double Msh3DOptimalNodes(const double face_center[3], double tree_center[3], int* tree_level) {
  if (!root) {
    for (int k = 0; k < 3; ++k) tree_center[k] = face_center[k];
    return 0.0;
  }
  double size = 0.0;
  Msh3DOctSize(root, gmax, gmin, face_center, tree_center, tree_level, &size);
  return size;
}

int Msh3DInternalNodes(int num_org_nodes, int num_org_faces, double** nodes, int** faces, int*,
                       double**) {
  // The octree of an earlier run is replaced, never reused.
  Msh3DOctFreeAll();
  double lo[3], hi[3];
  for (int k = 0; k < 3; ++k) lo[k] = hi[k] = num_org_nodes > 0 ? nodes[0][k] : 0.0;
  for (int i = 1; i < num_org_nodes; ++i)
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::fmin(lo[k], nodes[i][k]);
      hi[k] = std::fmax(hi[k], nodes[i][k]);
    }
  double e[3], C[3];
  for (int k = 0; k < 3; ++k) {
    e[k] = hi[k] - lo[k];
    C[k] = (hi[k] + lo[k]) * 0.5;
  }
  // The box is widened to a cube of the largest extent because cell sizes are measured along x
  // alone.
  double E = (e[0] >= e[1] && e[0] >= e[2]) ? e[0] : (e[1] >= e[2] ? e[1] : e[2]);
  for (int k = 0; k < 3; ++k) {
    gmin[k] = C[k] - E / 2;
    gmax[k] = C[k] + E / 2;
  }
  Msh3DOctTree tree = nullptr;
  int min_level = 0;
  for (int f = 0; f < num_org_faces; ++f) {
    const double* a = nodes[faces[f][0]];
    const double* b = nodes[faces[f][1]];
    const double* c = nodes[faces[f][2]];
    double cen[3], r[3], s[3], n[3];
    for (int k = 0; k < 3; ++k) cen[k] = (a[k] + b[k] + c[k]) / 3.0;
    sub(b, a, r);
    sub(c, a, s);
    cross(r, s, n);
    double area = len(n) / 2.0;
    tree = Msh3DBdryOct(tree, nullptr, area, cen, gmax, gmin, ref_factor, 1, &min_level);
  }
  // No face may have asked for a cell; an empty root still gives lookups a size, half the cube's
  // edge.
  if (!tree) tree = Msh3DOctAlloc();
  // Levels count from 0 at the root here, but from 1 in Msh3DBdryOct.
  Msh3DTransOct(tree, 0);
  root = tree;
  return 1;
}
