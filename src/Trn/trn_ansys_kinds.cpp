// ANSYS element kinds: which types are taken, which shape each element
// really has (repeated and zero nodes), the node-order flavour and the
// linear element in the program's order.
#include <algorithm>

#include "Msh3D/msh3d.h"
#include "Trn/trn_ansys_parts.h"
#include "Utl/utl_echo.h"

namespace {

// Works out the shape of each element from its ANSYS type number, node count and repeated nodes,
// then its orientation from the node coordinates. check_element_type sets the kind and packs the
// nodes of collapsed shapes, element_flavor reads the kind to set the flavour, and
// reorder_eleminfo uses both to reduce solids to their corners, so they must run in that order. A
// solid's kind is its number of nodes, while 1 and 2 stand for triangular and quadrilateral
// shells.
const int solid_linear[] = {45, 185};
const int solid_quadratic[] = {90, 95, 186};
const int solid_tetra[] = {87, 92, 187};
const int shell_types[] = {2,  25, 35, 42, 53, 55, 56, 63,  67,  74, 75,
                           76, 78, 82, 83, 84, 88, 93, 152, 154, 200};

template <size_t N>
bool listed(const int (&list)[N], int t) {
  return std::find(std::begin(list), std::end(list), t) != std::end(list);
}

enum Family { NONE, LINEAR, QUADRATIC, TETRA };

// Positions dst.. take the nodes at the listed positions.
void take(ElemInfo* e, int dst, std::initializer_list<int> from) {
  int v[20];
  int k = 0;
  // Source and target positions can overlap, as when 4, 5, 6 move to 3, 4, 5, so all are read
  // before any is written.
  for (int p : from) v[k++] = e->n[p];
  for (int i = 0; i < k; ++i) e->n[dst + i] = v[i];
}

// A first guess from the node count alone. 0 means a quadratic solid whose shape must be found
// from its repeated nodes, -1 that no shape fits the count.
int first_kind(Family f, int c) {
  if (f == LINEAR && c == 8) return 8;
  if (f == QUADRATIC && c == 20) return 20;
  if (f == LINEAR && c == 6) return 6;
  if (f == QUADRATIC && c == 15) return 15;
  if (f == LINEAR && c == 4) return 4;
  if (f == TETRA && (c == 10 || c == 9)) return 10;
  if (f == QUADRATIC && c == 10) return 10;
  if (f == LINEAR && c == 5) return 5;
  if (f == QUADRATIC && c == 13) return 13;
  if (f == QUADRATIC && c > 8) return 0;
  return -1;
}

double flavor_of(const ElemInfo& e, const NodeInfo* nodes, int a, int b, int c) {
  const NodeInfo& p0 = nodes[e.n[0]];
  auto diff = [&](int k, double* r) {
    const NodeInfo& p = nodes[e.n[k]];
    r[0] = p.x - p0.x;
    r[1] = p.y - p0.y;
    r[2] = p.z - p0.z;
  };
  double r1[3], r2[3], r3[3], cr[3], d = 0;
  diff(a, r1);
  diff(b, r2);
  diff(c, r3);
  VectCross(r1, r2, cr);
  VectDot(cr, r3, &d);
  // The sign of the triple product of three edges from the first node. Edges along x, y and z give
  // 1, and swapping the first two gives 2. A flat element, with product 0, also gets 2.
  return d > 0 ? 1 : 2;
}

}  // namespace

int check_element_type(int etype, ElemInfo* elems, int index) {
  ElemInfo* e = &elems[index];
  int* n = e->n;
  if (listed(shell_types, etype)) {
    e->type = n[2] == n[3] ? 1 : 2;
    return 1;
  }
  Family f = listed(solid_linear, etype)      ? LINEAR
             : listed(solid_quadratic, etype) ? QUADRATIC
             : listed(solid_tetra, etype)     ? TETRA
                                              : NONE;
  if (f == NONE) {
    utl_echo("Element type %d not translated \n", etype);
    return 0;
  }
  const int c = std::clamp(e->ncnt, 0, 20);
  int kind = first_kind(f, c);
  for (int i = 0; i < c; ++i)
    if (n[i] == 0) {
      // A zero node overrides the guess from the count, and the branch below then picks a linear
      // shape.
      kind = 0;
      utl_echo("collapsed element %d\n", e->num);
      break;
    }
  // Read as a brick, e23 closes the base to a triangle and top shrinks the upper face to a point.
  // Both together make a tetrahedron, top alone a pyramid, and e23 with n[6] == n[7] a wedge.
  const bool e23 = n[2] == n[3], top = n[4] == n[5] && n[5] == n[6] && n[6] == n[7];
  if (kind == 0) {
    // The tetrahedron is tested first because it would also pass the pyramid test. Mid-side nodes
    // are given up in these branches.
    if (f == QUADRATIC && e23 && top) {
      kind = 4;
      n[3] = n[4];
    } else if (f == QUADRATIC && top) {
      kind = 5;
    } else if (f == QUADRATIC && e23 && n[6] == n[7]) {
      kind = 6;
      take(e, 3, {4, 5, 6});
    } else if (f == QUADRATIC) {
      kind = 8;
    } else if (f == TETRA) {
      kind = 4;
    }
  } else if (c == 8 && e23 && top) {
    kind = 4;
    n[3] = n[4];
  } else if (c >= 10 && e23 && top && n[18] == n[19]) {
    kind = 10;
    // The apex moves to position 3 and six mid-side nodes follow. Position 10 is skipped because
    // it belongs to the collapsed edge between 2 and 3.
    take(e, 3, {4, 8, 9, 11, 16, 17, 18});
  } else if (c == 8 && !e23 && top) {
    kind = 5;
  } else if (c >= 13 && !e23 && top) {
    kind = 13;
    // The apex is already at 4. Positions 12 to 15 are dropped, since the upper edges they belong
    // to have shrunk to the apex.
    take(e, 5, {8, 9, 10, 11, 16, 17, 18, 19});
  } else if (c == 8 && e23 && n[6] == n[7]) {
    kind = 6;
    take(e, 3, {4, 5, 6});
  } else if (c > 14 && e23 && n[6] == n[7]) {
    kind = 15;
    // Leaves out 10 and 14, on the collapsed edges, and 19, whose upright edge coincides with that
    // of 18.
    take(e, 3, {4, 5, 6, 8, 9, 11, 12, 13, 15, 16, 17, 18});
  }
  e->type = kind;
  // 1 means only that the type number is accepted. The kind may still be 0 or -1, which
  // element_flavor reports as an error.
  return 1;
}

int Find8NodeFlavor(int i, ElemInfo* el, NodeInfo* nd) { return flavor_of(el[i], nd, 1, 3, 4); }
int Find6NodeFlavor(int i, ElemInfo* el, NodeInfo* nd) { return flavor_of(el[i], nd, 1, 2, 4); }
int Find5NodeFlavor(int i, ElemInfo* el, NodeInfo* nd) { return flavor_of(el[i], nd, 1, 2, 4); }
int Find4NodeFlavor(int i, ElemInfo* el, NodeInfo* nd) { return flavor_of(el[i], nd, 1, 2, 3); }

int element_flavor(int num_elem, ElemInfo* elems, NodeInfo* nodes) {
  int bricks = 0, wedges = 0, tets = 0, pyramids = 0, quads = 0, tris = 0;
  int result = 1;
  for (int i = 0; i < num_elem; ++i) {
    ElemInfo& e = elems[i];
    if (e.mat == -1) continue;
    switch (e.type) {
      case 8: case 20: e.flavor = Find8NodeFlavor(i, elems, nodes); ++bricks; break;
      case 6: case 15: e.flavor = Find6NodeFlavor(i, elems, nodes); ++wedges; break;
      case 5: case 13: e.flavor = Find5NodeFlavor(i, elems, nodes); ++pyramids; break;
      case 4: case 10: e.flavor = Find4NodeFlavor(i, elems, nodes); ++tets; break;
      case 2: ++quads; break;
      case 1: ++tris; break;
      default:
        utl_echo("ERROR: element %d of type (%d)\n", e.num, e.type);
        result = 0;
    }
    // Stops at the first bad element; the totals below then cover only those before it.
    if (result == 0) break;
  }
  utl_echo("%d bricks, %d wedges, %d tetrahedra, %d pyramids\n", bricks, wedges, tets, pyramids);
  utl_echo("%d quadrilaterals, %d triangles\n", quads, tris);
  return result;
}

// The corner order of the linear element, by kind and flavour; null for a
// kind without one. Shared with the neutral mesh and response writers.
const int* trn_linear_order(int kind, int flavor, int* count) {
  static const int b1[] = {0, 3, 2, 1, 4, 7, 6, 5}, b2[] = {0, 1, 2, 3, 4, 5, 6, 7};
  static const int w1[] = {0, 2, 1, 3, 5, 4}, w2[] = {0, 1, 2, 3, 4, 5};
  static const int p1[] = {0, 3, 2, 1, 4}, p2[] = {0, 1, 2, 3, 4};
  static const int t0[] = {0, 2, 1, 3}, t1[] = {0, 1, 2, 3};
  switch (kind) {
    // Quadratic kinds share the order of their linear shape, which relies on the corners standing
    // before the mid-side nodes.
    case 8: case 20: *count = 8; return flavor == 1 ? b1 : b2;
    case 6: case 15: *count = 6; return flavor == 1 ? w1 : w2;
    case 5: case 13: *count = 5; return flavor == 1 ? p1 : p2;
    case 4: case 10: *count = 4; return flavor == 0 ? t0 : t1;
    default: *count = 0; return nullptr;
  }
}

int reorder_eleminfo(int num_elem, ElemInfo* elems) {
  for (int i = 0; i < num_elem; ++i) {
    ElemInfo& e = elems[i];
    if (e.mat == -1 || e.type == 1 || e.type == 2) continue;
    int count = 0;
    const int* order = trn_linear_order(e.type, e.flavor, &count);
    if (order == nullptr) {
      utl_echo("ERROR: element %d of type (%d)\n", e.num, e.type);
      // Elements before this one have already been reordered, so after a failure the array is
      // partly changed.
      return 0;
    }
    int v[8];
    for (int k = 0; k < count; ++k) v[k] = e.n[order[k]];
    for (int k = 0; k < count; ++k) e.n[k] = v[k];
    e.ncnt = count;
    // The kind becomes the linear one, for example 20 turns into 8. Running this twice would turn
    // flavour 1 elements back to their former order.
    e.type = count;
  }
  return 1;
}
