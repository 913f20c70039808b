// Quadtree cells, point location, neighbour search and balancing.
#include "Geo/qtree.h"

#include <vector>

#include "Utl/utl_mem.h"

namespace {

qtCell child_toward(qtCell cell, int direc) {
  switch (direc) {
    case NWdirec: return cell->NW;
    case NEdirec: return cell->NE;
    case SWdirec: return cell->SW;
    case SEdirec: return cell->SE;
    default: return nullptr;
  }
}

// The son flags met on the way up from a cell: the common short paths
// stay on the stack, a path through a very deep tree goes on in a vector.
struct FlagPath {
  static constexpr int kInline = 64;
  int near[kInline];
  std::vector<int> far;
  int size = 0;

  void push(int flag) {
    if (size < kInline)
      near[size] = flag;
    else
      far.push_back(flag);
    ++size;
  }
  int top() const { return size <= kInline ? near[size - 1] : far.back(); }
  void pop() {
    if (size > kInline) far.pop_back();
    --size;
  }
};

}  // namespace

qtCell qtNewCell(qtCell parent, qtCell nw, qtCell ne, qtCell sw, qtCell se) {
  auto* c = static_cast<qtCell>(utl_malloc(sizeof(qtCellStruct)));
  c->parent = parent;
  c->NW = nw;
  c->NE = ne;
  c->SW = sw;
  c->SE = se;
  return c;
}

qtCell qtMakeRoot() { return qtNewCell(nullptr, nullptr, nullptr, nullptr, nullptr); }

qtBoolean qtLeaf(qtCell cell) { return cell->NW == nullptr; }

void qtDivide(qtCell cell) {
  cell->NW = qtNewCell(cell, nullptr, nullptr, nullptr, nullptr);
  cell->NE = qtNewCell(cell, nullptr, nullptr, nullptr, nullptr);
  cell->SW = qtNewCell(cell, nullptr, nullptr, nullptr, nullptr);
  cell->SE = qtNewCell(cell, nullptr, nullptr, nullptr, nullptr);
}

void qtFreeSelf(qtCell cell) {
  if (!cell) return;
  // Trees made by repeated division can be arbitrarily deep.
  std::vector<qtCell> todo{cell};
  while (!todo.empty()) {
    qtCell c = todo.back();
    todo.pop_back();
    if (!qtLeaf(c)) todo.insert(todo.end(), {c->SE, c->SW, c->NE, c->NW});
    utl_free(c);
  }
}

qtCell qtFindCell(const g2dPt* pt, qtCell cell, g2dPt* origin, float* size) {
  while (!qtLeaf(cell)) {
    *size /= 2.0f;
    bool east = pt->x >= origin->x + *size;
    bool north = pt->y >= origin->y + *size;
    if (east) origin->x += *size;
    if (north) origin->y += *size;
    cell = north ? (east ? cell->NE : cell->NW) : (east ? cell->SE : cell->SW);
  }
  return cell;
}

void qtEnforceSmallerThanGivenSize(qtCell cell, const float* cell_size, const float* given_size) {
  if (!(*given_size > 0.0f) || *given_size >= *cell_size) return;
  if (qtLeaf(cell)) qtDivide(cell);
  float half = *cell_size / 2.0f;
  for (qtCell c : {cell->NW, cell->NE, cell->SW, cell->SE})
    qtEnforceSmallerThanGivenSize(c, &half, given_size);
}

qtCell qtParent(qtCell cell, int* flag) {
  qtCell p = cell->parent;
  if (p->NW == cell)
    *flag = NW;
  else if (p->NE == cell)
    *flag = NE;
  else if (p->SW == cell)
    *flag = SW;
  else
    *flag = SE;
  return p;
}

int qtMirror(int axis, int flag) {
  if (axis == NS_AXIS) {
    switch (flag) {
      case NW: return NEdirec;
      case NE: return NWdirec;
      case SW: return SEdirec;
      case SE: return SWdirec;
    }
  } else if (axis == EW_AXIS) {
    switch (flag) {
      case NW: return SWdirec;
      case NE: return SEdirec;
      case SW: return NWdirec;
      case SE: return NEdirec;
    }
  }
  return 0;
}

qtCell qtFindNbr(qtCell root, qtCell cell, int level, int direc, int* nbr_level) {
  if (cell == root) return nullptr;
  int mask, axis;
  switch (direc) {
    case Ndirec: mask = SW | SE, axis = EW_AXIS; break;
    case Sdirec: mask = NW | NE, axis = EW_AXIS; break;
    case Edirec: mask = NW | SW, axis = NS_AXIS; break;
    case Wdirec: mask = NE | SE, axis = NS_AXIS; break;
    default: return nullptr;
  }
  // Climb to the first ancestor that has the neighbour's region below it,
  // keeping the son flags; the most recent one is the path's top.
  FlagPath path;
  qtCell ancestor = cell;
  for (;;) {
    if (!ancestor->parent) return nullptr;  // cell is not below root
    int flag;
    qtCell parent = qtParent(ancestor, &flag);
    path.push(flag);
    if (flag & mask) {
      ancestor = parent;
      break;
    }
    if (parent == root) return nullptr;
    ancestor = parent;
  }
  // Descend along the mirrored path as far as the tree goes.
  qtCell nbr = ancestor;
  while (path.size > 0 && !qtLeaf(nbr)) {
    nbr = child_toward(nbr, qtMirror(axis, path.top()));
    path.pop();
  }
  *nbr_level = level - path.size;
  return nbr;
}

void qtRefineToGivenLevelDiff(qtCell root, qtCell cell, int level, int max_diff) {
  // A frame per cell still being balanced. A leaf settles its sides in the
  // order north, south, east, west. The neighbour on a side is looked up
  // when that side is settled, and looked up again after each division it
  // causes has been balanced through: divisions made meanwhile may have
  // replaced it, and one division may leave its child on that side still
  // too shallow. Neighbours deeper than the leaf are not its concern.
  struct Frame {
    qtCell cell;
    int level;
    int side;  // -1 until the cell is known to be a leaf
  };
  static const int sides[] = {Ndirec, Sdirec, Edirec, Wdirec};
  std::vector<Frame> stack{{cell, level, -1}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.side < 0) {
      if (!qtLeaf(f.cell)) {
        qtCell c = f.cell;
        int child_level = f.level + 1;
        stack.pop_back();
        for (qtCell k : {c->SE, c->SW, c->NE, c->NW}) stack.push_back({k, child_level, -1});
        continue;
      }
      f.side = 0;
    }
    if (f.side == 4) {
      stack.pop_back();
      continue;
    }
    int n_level;
    qtCell n = qtFindNbr(root, f.cell, f.level, sides[f.side], &n_level);
    if (n && qtLeaf(n) && f.level - n_level > max_diff) {
      qtDivide(n);
      stack.push_back({n, n_level, -1});
    } else {
      ++f.side;
    }
  }
}
