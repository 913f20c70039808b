// Two-dimensional mapped generators: transfinite interpolation of a
// four-sided or collapsed patch, triangular blending of a triangle.
#include <cmath>
#include <initializer_list>

#include "Msh/msh_transfin.h"

namespace {

// Turns an ordered loop of boundary nodes into a grid of nodes and a list of elements. Each
// generator copies the loop onto the grid's sides, blends the interior from them and then writes
// records to Conn, each a node count followed by grid ids. The caller provides pt and Conn and
// should run msh_gen2d_check and the two size functions beforehand, since the generators test
// nothing themselves. Types 6 and 8 walk the grid in steps of 2, with element corners at even
// indices and mid-side nodes between them.
inline int step_of(int elem_type) { return (elem_type == 6 || elem_type == 8) ? 2 : 1; }

// The grid of a patch: node (i, j) at i + stride * j.
struct Grid {
  GeoPnt* pt;
  int stride;
  GeoPnt& at(int i, int j) const { return pt[i + stride * j]; }
  int id(int i, int j) const { return i + stride * j; }
};

// A null vt marks a generated node; boundary nodes are copied whole from def_nds instead.
inline void set_node(GeoPnt& p, double x, double y) {
  p.x = static_cast<float>(x);
  p.y = static_cast<float>(y);
  p.vt = nullptr;
}

inline void midpoint(GeoPnt& p, const GeoPnt& a, const GeoPnt& b) {
  set_node(p, (static_cast<double>(a.x) + b.x) / 2, (static_cast<double>(a.y) + b.y) / 2);
}

// Appends one record of n nodes.
struct Emit {
  int* c;
  void rec(std::initializer_list<int> ids) {
    *c++ = static_cast<int>(ids.size());
    for (int k : ids) *c++ = k;
  }
};

// Transfinite interpolation of the interior corner nodes, then the
// quadratic mid-side nodes (step 2).
void coons(const Grid& g, int nn, int nm, int s) {
  const GeoPnt &p00 = g.at(0, 0), &p10 = g.at(nn - 1, 0), &p01 = g.at(0, nm - 1),
               &p11 = g.at(nn - 1, nm - 1);
  // The bounds leave out the four sides, which must be filled already because the blend reads
  // them.
  for (int i = s; i < nn - s; i += s) {
    const double r = static_cast<double>(i) / (nn - 1);
    for (int j = s; j < nm - s; j += s) {
      const double q = static_cast<double>(j) / (nm - 1);
      const GeoPnt &l = g.at(0, j), &rt = g.at(nn - 1, j), &b = g.at(i, 0), &t = g.at(i, nm - 1);
      // Both side-to-side blends are added, and the bilinear corner part, then counted twice, is
      // taken off once. On a unit square at r = q = 0.5, x is 0.5 + 0.5 - 0.5 = 0.5.
      double x = (1 - r) * l.x + r * rt.x + (1 - q) * b.x + q * t.x - (1 - r) * (1 - q) * p00.x -
                 r * (1 - q) * p10.x - (1 - r) * q * p01.x - r * q * p11.x;
      double y = (1 - r) * l.y + r * rt.y + (1 - q) * b.y + q * t.y - (1 - r) * (1 - q) * p00.y -
                 r * (1 - q) * p10.y - (1 - r) * q * p01.y - r * q * p11.y;
      set_node(g.at(i, j), x, y);
    }
  }
  if (s != 2) return;
  // Needs the corner nodes from above. Nodes with both indices odd are not set here: emit_cell
  // places them for type 6, and type 8 does not refer to them.
  for (int i = 2; i < nn - 2; i += 2)
    for (int j = 1; j < nm - 1; j += 2) midpoint(g.at(i, j), g.at(i, j - 1), g.at(i, j + 1));
  for (int i = 1; i < nn - 1; i += 2)
    for (int j = 2; j < nm - 2; j += 2) midpoint(g.at(i, j), g.at(i - 1, j), g.at(i + 1, j));
}

inline double dist(const GeoPnt& a, const GeoPnt& b) {
  double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// The elements of the cell whose upper-right index pair is (i, j) in the
// step-1 sense (corners (i-1, j-1) .. (i-1+s, j-1+s)). d_fixed is the
// diagonal of options 1 and 2 (0 for per-cell options).
void emit_cell(const Grid& g, Emit& out, int i, int j, int s, int elem_type, int itri_opt, int d_fixed) {
  const int LL = g.id(i - 1, j - 1), LR = g.id(i - 1 + s, j - 1), UR = g.id(i - 1 + s, j - 1 + s),
            UL = g.id(i - 1, j - 1 + s);
  int D = d_fixed;
  if (elem_type == 3 || elem_type == 6) {
    // Option 3 alternates like a chessboard: with s = 1, cell (1, 1) gives 4 % 4 = 0 and D = 1,
    // while (2, 1) gives 2 and D = 2. With s = 2 the first cell gets D = 2. Option 4 cuts along
    // the shorter diagonal, with D = 1 on a tie.
    if (itri_opt == 3)
      D = ((2 / s) * (i + j)) % 4 == 0 ? 1 : 2;
    else if (itri_opt == 4)
      D = static_cast<float>(dist(g.pt[LL], g.pt[UR])) <= static_cast<float>(dist(g.pt[UL], g.pt[LR])) ? 1 : 2;
    if (D != 1 && D != 2) D = 1;
  }
  switch (elem_type) {
    case 3:
      // D = 1 cuts from LL to UR, D = 2 from LR to UL; either way the nodes run counterclockwise
      // in the index plane.
      if (D == 1) {
        out.rec({LL, UR, UL});
        out.rec({LL, LR, UR});
      } else {
        out.rec({LL, LR, UL});
        out.rec({LR, UR, UL});
      }
      break;
    case 4:
      out.rec({LL, LR, UR, UL});
      break;
    case 6: {
      const int B = g.id(i, j - 1), R = g.id(i + 1, j), T = g.id(i, j + 1), L = g.id(i - 1, j),
                C = g.id(i, j);
      if (D == 1) {
        // The cell centre serves as mid-side node of the chosen diagonal, so it cannot be placed
        // before D is known.
        midpoint(g.pt[C], g.pt[LL], g.pt[UR]);
        out.rec({LL, C, UR, T, UL, L});
        out.rec({LL, B, LR, R, UR, C});
      } else {
        midpoint(g.pt[C], g.pt[UL], g.pt[LR]);
        out.rec({LL, B, LR, C, UL, L});
        out.rec({UL, C, LR, R, UR, T});
      }
      break;
    }
    case 8: {
      const int B = g.id(i, j - 1), R = g.id(i + 1, j), T = g.id(i, j + 1), L = g.id(i - 1, j);
      out.rec({LL, B, LR, R, UR, T, UL, L});
      break;
    }
    default:
      break;
  }
}

// The collapsed patch passes swapped, which exchanges options 1 and 2; 0 leaves the choice to
// emit_cell.
int fixed_diagonal(int itri_opt, bool swapped) {
  if (itri_opt == 1) return swapped ? 2 : 1;
  if (itri_opt == 2) return swapped ? 1 : 2;
  return 0;
}

}  // namespace

// def_nds is a closed loop of 2 * nn + 2 * nm - 4 nodes, no corner repeated. For nn = 4 and nm =
// 3, entries 0 to 2 go to the bottom, 3 and 4 up the right side, 5 to 7 back along the top, 8 and
// 9 down the left side.
void msh_transfin(const GeoPnt* def_nds, int nn, int nm, int elem_type, int itri_opt, GeoPnt* pt,
                  int* Conn) {
  const Grid g{pt, nn};
  const int s = step_of(elem_type);
  for (int i = 0; i <= nn - 2; ++i) g.at(i, 0) = def_nds[i];
  for (int j = 0; j <= nm - 2; ++j) g.at(nn - 1, j) = def_nds[nn - 1 + j];
  for (int i = 1; i <= nn - 1; ++i) g.at(i, nm - 1) = def_nds[2 * nn + nm - 3 - i];
  for (int j = 1; j <= nm - 1; ++j) g.at(0, j) = def_nds[2 * nn + 2 * nm - 4 - j];
  coons(g, nn, nm, s);
  Emit out{Conn};
  const int d = fixed_diagonal(itri_opt, false);
  for (int i = 1; i <= nn - s; i += s)
    for (int j = 1; j <= nm - s; j += s) emit_cell(g, out, i, j, s, elem_type, itri_opt, d);
}

// Row 0 is collapsed: its nn slots all receive def_nds[0], so one point has nn ids. The loop has
// nn + 2 * nm - 3 entries; for nn = 4 and nm = 3, entry 1 is on the right side, 2 to 4 on the top,
// 5 and 6 on the left.
void msh_trsfncoll(const GeoPnt* def_nds, int nn, int nm, int elem_type, int itri_opt, GeoPnt* pt,
                   int* Conn) {
  const Grid g{pt, nn};
  const int s = step_of(elem_type);
  for (int i = 0; i <= nn - 2; ++i) g.at(i, 0) = def_nds[0];
  for (int j = 0; j <= nm - 2; ++j) g.at(nn - 1, j) = def_nds[j];
  for (int i = 1; i <= nn - 1; ++i) g.at(i, nm - 1) = def_nds[nn + nm - 2 - i];
  for (int j = 1; j <= nm - 1; ++j) g.at(0, j) = def_nds[nn + 2 * nm - 3 - j];
  coons(g, nn, nm, s);
  Emit out{Conn};
  const int d = fixed_diagonal(itri_opt, true);
  for (int i = 1; i <= nn - s; i += s) {
    // A cell touching row 0 has a side of zero length, so it yields a single triangle whatever the
    // element type; the loop below starts one cell higher.
    if (s == 1) {
      out.rec({g.id(i - 1, 0), g.id(i, 1), g.id(i - 1, 1)});
    } else {
      midpoint(g.at(i, 1), g.at(i - 1, 0), g.at(i + 1, 2));
      out.rec({g.id(i - 1, 0), g.id(i, 1), g.id(i + 1, 2), g.id(i, 2), g.id(i - 1, 2), g.id(i - 1, 1)});
    }
    for (int j = s + 1; j <= nm - s; j += s) emit_cell(g, out, i, j, s, elem_type, itri_opt, d);
  }
}

// Only slots with i + j <= n - 1 are used, so the ids have gaps. The loop has 3 * n - 3 entries;
// for n = 4, 0 to 3 are the bottom, 4 and 5 the slanted side, 6 to 8 the left side.
void msh_trimap(const GeoPnt* def_nds, int no_node, int elem_type, GeoPnt* pt, int* Conn) {
  const int n = no_node;
  const Grid g{pt, n};
  const int s = step_of(elem_type);
  for (int i = 0; i <= n - 1; ++i) g.at(i, 0) = def_nds[i];
  for (int i = 1; i <= n - 2; ++i) g.at(i, n - 1 - i) = def_nds[2 * n - 2 - i];
  for (int j = 1; j <= n - 1; ++j) g.at(0, j) = def_nds[3 * n - 3 - j];
  const double e = n - 1;
  for (int i = s; i < n - s - 1; i += s)
    for (int j = s; i + j <= n - 1 - s; j += s) {
      // i, j and w add up to n - 1 and are all at least s here, so no divisor is 0. The three
      // lines through the node parallel to the sides are each interpolated, the linear corner part
      // is subtracted and the rest halved. For n = 4, i = j = 1 and x equal to i, that is 0.5 * (1
      // + 1 + 1 - 1) = 1.
      const double a = n - 1 - j, b = i + j, c = n - 1 - i, w = n - 1 - i - j;
      const GeoPnt *row_r = &g.at(n - 1 - j, j), *row_l = &g.at(0, j), *ad_b = &g.at(i + j, 0),
                   *ad_l = &g.at(0, i + j), *col_b = &g.at(i, 0), *col_t = &g.at(i, n - 1 - i),
                   *c0 = &g.at(0, 0), *c1 = &g.at(n - 1, 0), *c2 = &g.at(0, n - 1);
      double xy[2];
      for (int k = 0; k < 2; ++k) {
        auto v = [k](const GeoPnt* p) { return static_cast<double>(k == 0 ? p->x : p->y); };
        xy[k] = 0.5 * (i / a * v(row_r) + w / a * v(row_l) + i / b * v(ad_b) + j / b * v(ad_l) +
                       w / c * v(col_b) + j / c * v(col_t) - w / e * v(c0) - i / e * v(c1) -
                       j / e * v(c2));
      }
      set_node(g.at(i, j), xy[0], xy[1]);
    }
  if (s == 2) {
    for (int i = 2; i < n - 2; i += 2)
      for (int j = 1; i + j < n; j += 2) midpoint(g.at(i, j), g.at(i, j - 1), g.at(i, j + 1));
    for (int i = 1; i < n - 1; i += 2)
      for (int j = 2; i + j < n; j += 2) midpoint(g.at(i, j), g.at(i - 1, j), g.at(i + 1, j));
    // Stops at n - 3 because i + j = n - 1 is the slanted side, which holds given nodes.
    for (int i = 1; i < n - 1; i += 2)
      for (int j = 1; i + j <= n - 3; j += 2) midpoint(g.at(i, j), g.at(i + 1, j - 1), g.at(i - 1, j + 1));
  }
  Emit out{Conn};
  for (int i = 0; i < n - s; i += s) {
    // Ends where a whole cell no longer fits under the slanted side; the triangle after the loop
    // closes the column. For n = 4 and s = 1 the columns have 2, 1 and 0 cells.
    for (int j = 0; j < n - i - s - 1; j += s) {
      const int LL = g.id(i, j), LR = g.id(i + s, j), UL = g.id(i, j + s), UR = g.id(i + s, j + s);
      switch (elem_type) {
        case 3:
          out.rec({LL, LR, UL});
          out.rec({UL, LR, UR});
          break;
        case 4:
          out.rec({LL, LR, UR, UL});
          break;
        case 6: {
          const int B = g.id(i + 1, j), C = g.id(i + 1, j + 1), L = g.id(i, j + 1), R = g.id(i + 2, j + 1),
                    T = g.id(i + 1, j + 2);
          out.rec({LL, B, LR, C, UL, L});
          out.rec({UL, C, LR, R, UR, T});
          break;
        }
        case 8: {
          const int B = g.id(i + 1, j), L = g.id(i, j + 1), R = g.id(i + 2, j + 1), T = g.id(i + 1, j + 2);
          out.rec({LL, B, LR, R, UR, T, UL, L});
          break;
        }
        default:
          break;
      }
    }
    if (s == 1)
      out.rec({g.id(i, n - 2 - i), g.id(i + 1, n - 2 - i), g.id(i, n - 1 - i)});
    else
      out.rec({g.id(i, n - 3 - i), g.id(i + 1, n - 3 - i), g.id(i + 2, n - 3 - i), g.id(i + 1, n - 2 - i),
               g.id(i, n - 1 - i), g.id(i, n - 2 - i)});
  }
}

int msh_gen2d_check(MshGen2dKind kind, int nn, int nm, int elem_type) {
  if (elem_type != 3 && elem_type != 4 && elem_type != 6 && elem_type != 8) return 0;
  const bool quad = elem_type == 6 || elem_type == 8;
  // Steps of 2 must land on the last node, so quadratic counts are odd: 5 passes, 4 is refused.
  auto ok = [quad](int n) { return n >= 2 && (!quad || (n >= 3 && n % 2 == 1)); };
  if (!ok(nn)) return 0;
  if (kind != MSH_GEN2D_TRIMAP && !ok(nm)) return 0;
  return 1;
}

namespace {
// Elements of full length and short triangle records.
void counts(MshGen2dKind kind, int nn, int nm, int elem_type, long* full, long* shorts) {
  const int s = step_of(elem_type);
  const bool tri = elem_type == 3 || elem_type == 6;
  *full = *shorts = 0;
  if (kind == MSH_GEN2D_BIMAP) {
    long cells = static_cast<long>((nn - 1) / s) * ((nm - 1) / s);
    *full = tri ? 2 * cells : cells;
  } else if (kind == MSH_GEN2D_COLL) {
    // For nn = 4, nm = 3 and type 4 this gives 3 triangles at the collapsed side and 3
    // quadrilaterals above them.
    long cols = (nn - 1) / s;
    long cells = cols * ((nm - 1) / s - 1);
    if (tri) *full = cols + 2 * cells;
    else {
      *full = cells;
      *shorts = cols;
    }
  } else {
    long m = (nn - 1) / s;
    if (tri) *full = m * m;
    else {
      *full = m * (m - 1) / 2;
      *shorts = m;
    }
  }
}
}  // namespace

int msh_gen2d_num_elems(MshGen2dKind kind, int nn, int nm, int elem_type) {
  long full = 0, shorts = 0;
  counts(kind, nn, nm, elem_type, &full, &shorts);
  return static_cast<int>(full + shorts);
}

int msh_gen2d_conn_size(MshGen2dKind kind, int nn, int nm, int elem_type) {
  long full = 0, shorts = 0;
  counts(kind, nn, nm, elem_type, &full, &shorts);
  // A short record is a triangle plus its count, 3 + 1 or 6 + 1 entries. Three quadrilaterals and
  // three triangles of type 4 need 3 * 5 + 3 * 4 = 27.
  const int short_len = elem_type == 4 ? 4 : 7;
  return static_cast<int>(full * (elem_type + 1) + shorts * short_len);
}
